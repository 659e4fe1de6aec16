#include "game/worldmap/beachmanager.h"

#include <algorithm>
#include <cstddef>

CBeachManager::CBeachManager(CQRVGraphics& graphics, int quadWidth, int quadHeight, int quadsX, int quadsY)
    : m_Graphics(graphics), m_nQuadWidth(quadWidth), m_nQuadHeight(quadHeight),
      m_Waves(static_cast<std::size_t>(std::max(quadsX, 0)) * static_cast<std::size_t>(std::max(quadsY, 0)))
{
}

void CBeachManager::AddWave(int quad, SWavePiece const& piece)
{
  if (quad >= 0 && quad < GetNumQuads())
    m_Waves[static_cast<std::size_t>(quad)].push_back(piece);
}

std::vector<SWavePiece> const& CBeachManager::GetWaves(int quad) const
{
  static std::vector<SWavePiece> const none;
  return quad >= 0 && quad < GetNumQuads() ? m_Waves[static_cast<std::size_t>(quad)] : none;
}
