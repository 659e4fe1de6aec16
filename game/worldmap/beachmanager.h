#pragma once
// CBeachManager animates the surf along the coasts. The terrain build hands it the wave pieces
// of every quad; each piece names the water pixel it lies on, its kind (0 to 51, the shape of
// the surf there) and two corner offsets in x and z. So far it only keeps them per quad; the
// surf itself is drawn from these lists.

#include <vector>

#include "game/map/pixel.h"

class CQRVGraphics;

struct SWavePiece
{
  CPixel pixel; // the water pixel
  int kind = 0; // 0 to 51
  float offsetAX = 0.0f, offsetAZ = 0.0f, offsetBX = 0.0f, offsetBZ = 0.0f;

  bool operator==(SWavePiece const&) const = default;
};

class CBeachManager
{
public:
  // Quad size in map pixels and the quads across and down.
  CBeachManager(CQRVGraphics& graphics, int quadWidth, int quadHeight, int quadsX, int quadsY);

  // Appends a piece to the list of a quad; a quad index outside the grid is ignored.
  void AddWave(int quad, SWavePiece const& piece);
  // The pieces of a quad in the order they came; empty outside the grid.
  std::vector<SWavePiece> const& GetWaves(int quad) const;
  int GetNumQuads() const { return static_cast<int>(m_Waves.size()); }

private:
  CQRVGraphics& m_Graphics;
  int m_nQuadWidth, m_nQuadHeight;
  std::vector<std::vector<SWavePiece>> m_Waves; // per quad, row-major
};
