/*
 * Turns the blocks of a definition file into terrain values. ReadDefinitionBlocks walks the
 * top-level statements and hands each block to a callback; ReadMember then takes one key at a time
 * and passes the colour and object lists to their own readers. They share one CReader and work by
 * its position, so each must leave it just past what it has read, or the next key is taken from
 * the wrong place. Malformed entries are reported and passed over, and the reading goes on.
 */
#include "game/rules/terrain.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "game/rules/gamelog.h"

CFixedPoint const CTerrain::MinimumMovementCost = CFixedPoint::FromRaw(10);

namespace
{
// Passes over the rest of a block whose "{" has been read, nested blocks included.
void SkipNestedBlock(CReader& reader)
{
  // Starts at 1 for the brace already read. For "a { b } c }" the depth runs 1, 2, 1, 0 and the
  // loop stops on the outer brace; a file that ends early stops it too, through token 0.
  int depth = 1;
  while (depth > 0 && reader.ReadToken() != 0)
  {
    if (reader.GetLast()->Match(TOKEN_OPEN_BRACE))
      ++depth;
    else if (reader.GetLast()->Match(TOKEN_CLOSE_BRACE))
      --depth;
  }
}
}

void ReadAtoiBlock(CReader& reader, CArray<int>& values)
{
  if (!reader.GetValue().Match(TOKEN_OPEN_BRACE))
  {
    reader.ReportMalformed();
    return;
  }
  while (!reader.IsAtListEnd())
  {
    reader.ReadToken();
    CToken const* token = reader.GetLast();
    if (token->Match(TOKEN_OPEN_BRACE))
    {
      reader.ReportMalformed();
      SkipNestedBlock(reader);
      continue;
    }
    values.Add(CString(token->GetString()).GetInt());
  }
  // The loop stops in front of the closing brace; this takes it, so the caller goes on behind the
  // block.
  reader.ReadToken();
}

void ReadDefinitionBlocks(CReader& reader, std::function<void(CString const& label)> const& readBlock)
{
  while (!reader.IsAtFileEnd())
  {
    reader.ReadSimpleStatement();
    if (!reader.IsStatementComplete())
      continue;
    if (!reader.GetValue().Match(TOKEN_OPEN_BRACE))
    {
      reader.ReportMalformed();
      continue;
    }
    // The callback has to read the block to its end, otherwise the rest of it would be taken for
    // top-level statements.
    readBlock(CString(reader.GetKey().GetString()));
  }
}

CTerrain::CTerrain(CString const& tag) : m_Tag(tag)
{
}

CString CTerrain::GetName() const
{
  return CCreateText(__FILE__, __LINE__)(m_Tag).GetString(CSettings::AccessInstance()->GetTextFormatCondition());
}

int CTerrain::GetTreeDensity(int colorIndex) const
{
  // The first match decides, so an index listed twice keeps its higher density. With the list 10,
  // 20, 30, 40, 50, index 10 gives 4, index 40 gives 1 and index 50 gives 0.
  for (int i = 0; i < m_Colors.GetSize(); ++i)
    if (m_Colors[i] == colorIndex)
      return i < 4 ? 4 - i : 0;
  return 0;
}

void CTerrain::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_color: ReadColors(reader); break;
  case KW_objects: ReadMapObjects(reader); break;
  case KW_movement_cost:
    reader.Read(m_MovementCost);
    // The floor is applied when the key is read; a block without the key keeps the member's
    // initial cost.
    if (m_MovementCost <= MinimumMovementCost)
    {
      m_MovementCost = MinimumMovementCost;
      Log(__FILE__, __LINE__, LOG_ERROR) << "WARNING: Terrain with movement_cost < 0.01 " << m_Tag << std::endl;
    }
    break;
  case KW_altitude: reader.Read(m_fAltitude); break;
  case KW_is_water: reader.Read(m_bIsWater); break;
  case KW_has_texture: reader.Read(m_bHasTexture); break;
  case KW_tree: reader.Read(m_Tree); break;
  case KW_defender: reader.Read(m_nDefender); break;
  case KW_inland_sea: reader.Read(m_bInlandSea); break;
  default: reader.SkipToken(); break;
  }
}

void CTerrain::ReadColors(CReader& reader)
{
  CArray<int> values;
  ReadAtoiBlock(reader, values);
  // The map has 256 terrain slots, one per palette index; anything else names no pixel.
  for (int value : values)
  {
    if (value < 0 || value > 255)
    {
      Log(__FILE__, __LINE__, LOG_ERROR) << "Terrain <" << m_Tag << "> lists color index " << value
                                         << " outside 0..255 in " << reader.GetFileName() << "; ignored." << std::endl;
      continue;
    }
    // A rejected index takes no position: from "300 7" only 7 is kept, and it gets density 4.
    // CTerrainSet::Read indexes its slots with these values unchecked, so the range test above
    // must stay.
    m_Colors.Add(value);
  }
}

void CTerrain::ReadMapObjects(CReader& reader)
{
  if (!reader.GetValue().Match(TOKEN_OPEN_BRACE))
  {
    reader.ReportMalformed();
    return;
  }
  while (!reader.IsAtListEnd())
  {
    reader.ReadSimpleStatement();
    if (!reader.IsStatementComplete())
      continue;
    SMapObject object;
    object.name = CString(reader.GetKey().GetString());
    reader.Read(object.chance);
    m_MapObjects.Add(object);
  }
  reader.ReadToken();
}
