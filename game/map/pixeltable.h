#pragma once
// CPixelTable is what the pixel searches read of every map pixel, in one 32-bit cell: the
// owning template's id plus one (0 for a pixel of no province), whether that template is land,
// and the pixel's terrain slot, whose terrain a 256-entry palette names. The world map keeps
// one as its pixel-to-template table; a map without one gets a table made from its queries.

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/foundation/largebuffer.h"

class CTerrain;
class TMapGeometry;

class CPixelTable
{
public:
  static constexpr uint32_t OWNER_MASK = 0x1FFFF;  // id + 1
  static constexpr uint32_t LAND_BIT = 1u << 17;
  static constexpr int TERRAIN_SHIFT = 24;

  // A width x height table of pixels of no province with terrain slot 0.
  void Resize(int width, int height);
  // A width x height table whose cells are not set: the caller fills every one (GetCellsToFill,
  // Set) before any is read. Spares the large map a pass over its cells.
  void Reshape(int width, int height);
  // Fills the table from the map's per-pixel queries. False when the map has more than 256
  // distinct terrains (the table then holds pixels of no province).
  bool Build(TMapGeometry const& map);

  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }
  bool IsEmpty() const { return m_nCells == 0; }
  // The pixel at (x, y) inside the table.
  uint32_t Get(int x, int y) const { return GetCells()[Index(x, y)]; }
  // Row by row, width cells a row.
  uint32_t const* GetCells() const { return reinterpret_cast<uint32_t const*>(m_Cells.Get()); }
  uint32_t* GetCellsToFill() { return reinterpret_cast<uint32_t*>(m_Cells.Get()); }
  void Set(int x, int y, int owner, bool land, int terrainSlot)
  {
    GetCellsToFill()[Index(x, y)] = Cell(owner, land, terrainSlot);
  }
  static uint32_t Cell(int owner, bool land, int terrainSlot)
  {
    return static_cast<uint32_t>(owner + 1) | (land ? LAND_BIT : 0u) | (static_cast<uint32_t>(terrainSlot) << TERRAIN_SHIFT);
  }
  void SetTerrainSlot(int slot, CTerrain* terrain) { m_Palette[static_cast<std::size_t>(slot)] = terrain; }
  CTerrain* GetTerrainOfSlot(int slot) const { return m_Palette[static_cast<std::size_t>(slot)]; }
  // Frees the cells.
  void Release();

  // A cell's owner id (-1 for none), land flag and terrain slot.
  static int Owner(uint32_t cell) { return static_cast<int>(cell & OWNER_MASK) - 1; }
  static bool IsLand(uint32_t cell) { return (cell & LAND_BIT) != 0; }
  static int TerrainSlot(uint32_t cell) { return static_cast<int>(cell >> TERRAIN_SHIFT); }

private:
  std::size_t Index(int x, int y) const
  {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_nWidth) + static_cast<std::size_t>(x);
  }

  int m_nWidth = 0;
  int m_nHeight = 0;
  std::size_t m_nCells = 0;
  CLargeBuffer m_Cells;
  std::array<CTerrain*, 256> m_Palette{};
};
