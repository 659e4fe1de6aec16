#pragma once
// A terrain type says which palette indices of the terrain bitmap are its own and carries what
// movement, combat and the drawn map read of those pixels: the movement cost of one pixel,
// water and inland sea, the defence value, the tree kind, whether it has a ground texture and
// the map objects scattered over it. The map's terrain definition file holds one block per
// type, keyed by the type's tag (CTerrainSet reads it).
//
// The order of a type's colour indices is its tree density: the first listed index carries
// density 4, the second 3, down to 0 from the fifth on.

#include <functional>

#include "engine/foundation/array.h"
#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"

class CReader;

class CTerrain : public CPersistent
{
public:
  // A map object the drawn map scatters over the type's pixels, tried in list order.
  struct SMapObject
  {
    CString name;
    float chance = 0.0f; // placed when a fresh number in [0, 1] is not above it
  };

  // The smallest movement cost of a pixel; a smaller one in the file is raised to it.
  static CFixedPoint const MinimumMovementCost;

  explicit CTerrain(CString const& tag);

  // The keys of a terrain block; other keys are passed over without a word.
  void ReadMember(CReader& reader, int token) override;

  // The localised text of the tag.
  virtual CString GetName() const;
  virtual CString GetTag() const { return m_Tag; }

  CArray<int> const& GetColors() const { return m_Colors; }
  CFixedPoint GetMovementCost() const { return m_MovementCost; }
  float GetAltitude() const { return m_fAltitude; }
  bool IsWater() const { return m_bIsWater; }
  bool HasTexture() const { return m_bHasTexture; }
  CString const& GetTree() const { return m_Tree; }
  int GetDefender() const { return m_nDefender; }
  bool IsInlandSea() const { return m_bInlandSea; }
  CArray<SMapObject> const& GetMapObjects() const { return m_MapObjects; }

  // 4 minus the index's position in the colour list, never below 0; 0 for an index the type
  // does not list.
  int GetTreeDensity(int colorIndex) const;

private:
  void ReadColors(CReader& reader);
  void ReadMapObjects(CReader& reader);

  CString m_Tag;
  CArray<int> m_Colors;           // palette indices 0 to 255, in file order
  CFixedPoint m_MovementCost;     // per pixel; 0 unless the file gives it
  float m_fAltitude = 0.0f;       // stored; nothing reads it
  bool m_bIsWater = false;
  bool m_bHasTexture = true;
  CString m_Tree;                 // a tree kind's name; empty plants none
  int m_nDefender = 0;
  bool m_bInlandSea = false;
  CArray<SMapObject> m_MapObjects;
};

// Reads the tokens of a block up to its "}" (which it consumes) as integers by the C atoi
// rule (a token that is no number reads as 0) and appends them. A nested block is
// passed over whole. The reader's value must be the block's "{".
void ReadAtoiBlock(CReader& reader, CArray<int>& values);

// Reads the top-level statements of a definition file (the terrain and continent files) to its
// end: for each statement whose value is a block, readBlock gets the label and reads the block
// from the reader; any other statement is reported as malformed.
void ReadDefinitionBlocks(CReader& reader, std::function<void(CString const& label)> const& readBlock);
