#pragma once
// CTerrainSet is the map's terrain types: read from the terrain definition file in file order
// and owned here, and the 256 terrain slots, one per palette index of the terrain bitmap,
// through which a pixel finds its terrain. A type takes every index it lists; a later type
// listing an index takes it over (logged).

#include "engine/foundation/array.h"
#include "engine/foundation/list.h"
#include "engine/foundation/string.h"

class CReader;
class CTerrain;

class CTerrainSet
{
public:
  static constexpr int NUMBER_OF_SLOTS = 256;

  CTerrainSet();
  ~CTerrainSet();
  CTerrainSet(CTerrainSet const&) = delete;
  CTerrainSet& operator=(CTerrainSet const&) = delete;

  // Reads the statements of a terrain definition file to its end: one type per block.
  void Read(CReader& reader);

  // The terrain of a palette index; null for an index outside 0..255 or one no type claims.
  CTerrain* GetTerrain(int index) const;
  // The first terrain in slot order with the tag; null when none.
  CTerrain* GetTerrain(CString const& tag) const;
  // The distinct terrains of the slots, in slot order of first appearance.
  CList<CTerrain*> GetTerrainList() const;
  int GetNumberOfTerrains() const { return GetTerrainList().GetSize(); }
  int GetNumberOfTerrainColors() const { return NUMBER_OF_SLOTS; }
  // Every type read, in file order (also those that lost all their indices).
  CArray<CTerrain*> const& GetDefinitions() const { return m_Terrains; }
  // The tree density (0 to 4) of a palette index; 0 where no terrain claims it.
  int GetTreeDensity(int index) const;

private:
  CArray<CTerrain*> m_Terrains; // owned, file order
  CTerrain* m_Slots[NUMBER_OF_SLOTS];
};
