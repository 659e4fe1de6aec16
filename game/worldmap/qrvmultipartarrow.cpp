#include "game/worldmap/qrvmultipartarrow.h"

#include <cmath>

#include "game/worldmap/graphicalmap.h"

CQRVMultipartArrow::CQRVMultipartArrow(CArrowType* type, CGraphics& graphics, CGraphicsSet& set,
                                       CList<CList<CVector3<float>>> const& paths, int firstSpan,
                                       CQRVGraphicalMap const& map, CList<CVector3<float>> const& origins,
                                       bool keepLastWhole)
    : CMultipartArrow(type, graphics, set, paths, origins, firstSpan, keepLastWhole), m_Map(map)
{
  // Only now is this class's GetHeight in force.
  Initialise();
}

float CQRVMultipartArrow::GetHeight(float x, float z)
{
  // A leg drawn across the seam asks beyond the map's edge: the ground there is the far side's.
  float const width = static_cast<float>(m_Map.GetWidth());
  if (width > 0.0f && (x < 0.0f || x >= width))
    x = std::fmod(std::fmod(x, width) + width, width);
  return m_Map.GetTopology(x, z);
}
