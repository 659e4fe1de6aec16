#pragma once
// A unit's movement arrow on the drawn map: the engine's multi-part arrow whose strips follow
// the map's smoothed ground.
#include "engine/graphics/multipartarrow.h"

class CQRVGraphicalMap;

class CQRVMultipartArrow : public CMultipartArrow
{
public:
  // Builds the parts at once (paths and origins are read here only).
  CQRVMultipartArrow(CArrowType* type, CGraphics& graphics, CGraphicsSet& set,
                     CList<CList<CVector3<float>>> const& paths, int firstSpan, CQRVGraphicalMap const& map,
                     CList<CVector3<float>> const& origins, bool keepLastWhole);
  // The map's mean height around the ground position.
  float GetHeight(float x, float z) override;

private:
  CQRVGraphicalMap const& m_Map;
};
