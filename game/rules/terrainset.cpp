/*
 * Builds the table that leads from a palette index to its terrain. Read creates one terrain per
 * block, stores it in the owning array and then enters it in the slot of each colour it lists. The
 * lookups go through the slots and not through the array, so a terrain whose indices were all
 * taken over is still owned and listed as a definition but is no longer found by tag.
 */
#include "game/rules/terrainset.h"

#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "game/rules/terrain.h"
#include "game/rules/gamelog.h"

CTerrainSet::CTerrainSet()
{
  // The array has no initial values of its own, and both the lookups and the overlap test in Read
  // rely on null meaning unclaimed.
  for (CTerrain*& slot : m_Slots)
    slot = nullptr;
}

CTerrainSet::~CTerrainSet()
{
  // Deletes through the owning array: a terrain can stand in several slots or in none.
  for (CTerrain* terrain : m_Terrains)
    delete terrain;
}

void CTerrainSet::Read(CReader& reader)
{
  ReadDefinitionBlocks(reader, [this, &reader](CString const& tag) {
    CTerrain* terrain = new CTerrain(tag);
    m_Terrains.Add(terrain);
    terrain->Read(reader);

    CString const name = terrain->GetName();
    if (terrain->GetColors().IsEmpty())
      Log(__FILE__, __LINE__, LOG_ERROR) << "Terrain <" << name << "> has no colors assigned to it." << std::endl;
    for (int index : terrain->GetColors())
    {
      // Indices are 0..255 by the terrain's reading.
      if (m_Slots[index] != nullptr)
        Log(__FILE__, __LINE__, LOG_ERROR) << "Terrain <" << name << "> attempts to use index (" << index
                                           << "), which is already used." << std::endl;
      m_Slots[index] = terrain;
    }
    Log(__FILE__, __LINE__, LOG_SETUP) << "Terrain #" << m_Terrains.GetSize() - 1 << " name = " << name << " with "
                                       << terrain->GetColors().GetSize() << " colors assigned." << std::endl;
  });
}

CTerrain* CTerrainSet::GetTerrain(int index) const
{
  if (index < 0 || index >= NUMBER_OF_SLOTS)
    return nullptr;
  return m_Slots[index];
}

CTerrain* CTerrainSet::GetTerrain(CString const& tag) const
{
  for (CTerrain* terrain : m_Slots)
    if (terrain != nullptr && terrain->GetTag() == tag)
      return terrain;
  return nullptr;
}

CList<CTerrain*> CTerrainSet::GetTerrainList() const
{
  CList<CTerrain*> list;
  for (CTerrain* terrain : m_Slots)
    if (terrain != nullptr && !list.Contains(terrain))
      list.Append(terrain);
  return list;
}

int CTerrainSet::GetTreeDensity(int index) const
{
  CTerrain const* terrain = GetTerrain(index);
  // The position in the present slot holder's list counts. If index 7 was second in one terrain
  // and a later one lists it first, the result is 4, not 3.
  return terrain != nullptr ? terrain->GetTreeDensity(index) : 0;
}
