/*
 * Builds continents from tagged blocks and turns their id lists into a table with one slot per
 * province. Reading comes first; Assign then walks the continents in reading order, and that order
 * alone decides who gets a province listed twice. The set owns the continents, so the pointers it
 * hands out are valid only while it exists.
 */
#include "game/rules/continent.h"

#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "game/rules/gamelog.h"
#include "game/rules/terrain.h"

CContinent::CContinent(CString const& tag)
    : m_Tag(tag),
      m_Name(CCreateText(__FILE__, __LINE__)(tag).GetString(CSettings::AccessInstance()->GetTextFormatCondition()))
{
}

void CContinent::Read(CReader& reader)
{
  CArray<int> ids;
  ReadAtoiBlock(reader, ids);
  for (int id : ids)
    Append(id);
}

CContinentSet::~CContinentSet()
{
  for (CContinent* continent : m_Continents)
    delete continent;
}

void CContinentSet::Read(CReader& reader)
{
  ReadDefinitionBlocks(reader, [this, &reader](CString const& tag) {
    CContinent* continent = new CContinent(tag);
    // Added before its block is read, so the set's destructor already covers it. It also makes
    // GetSize() - 1 this continent's position: the first is logged as #0.
    m_Continents.Add(continent);
    continent->Read(reader);
    Log(__FILE__, __LINE__, LOG_SETUP) << "Continent #" << m_Continents.GetSize() - 1 << " name = "
                                       << continent->GetName() << " with " << continent->GetSize()
                                       << "province assigned." << std::endl;
  });
}

CContinent* CContinentSet::GetContinent(CString const& tag) const
{
  for (CContinent* continent : m_Continents)
    if (continent->GetTag() == tag)
      return continent;
  return nullptr;
}

CArray<CContinent*> CContinentSet::Assign(int provinces) const
{
  CArray<CContinent*> assigned;
  // A negative count gives an empty table, so every listed id is then reported as out of range.
  assigned.SetSize(provinces > 0 ? provinces : 0, nullptr);
  for (CContinent* continent : m_Continents)
    for (auto it = continent->GetHead(); it.IsValid(); ++it)
    {
      int const id = *it;
      if (id < 0 || id >= assigned.GetSize())
      {
        Log(__FILE__, __LINE__, LOG_ERROR) << "Continent <" << continent->GetTag() << "> lists province " << id
                                           << ", which does not exist; skipped." << std::endl;
        continue;
      }
      // An id repeated within one block lands here too.
      if (assigned[id] != nullptr)
      {
        Log(__FILE__, __LINE__, LOG_ERROR) << "Province #" << id << " assigned to multiple continents." << std::endl;
        continue;
      }
      assigned[id] = continent;
    }
  return assigned;
}
