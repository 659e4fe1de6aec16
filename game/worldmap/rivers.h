#pragma once
// CRiverManager draws the map's rivers. At construction it traces every river of the river
// bitmap from each river start (value 0) along river pixels (2 to 12, the width code being
// value - 2) to the sea or a junction (value 1) with another river, smooths the traced pixels
// with a cardinal spline into a ribbon of vertex pairs on the ground and keeps one triangle
// strip and one bounding rectangle per river. A frame draws the rivers whose rectangle meets
// the camera's view; the map wraps east-west, so a river near the seam is drawn a map's width
// east or west of its place where the view reaches across the seam (once for each copy of it
// the view holds).
//
// Tracing never steps onto a pixel it has already used (so a loop of river pixels ends) and
// reads no river outside the bitmap. The spline's jitter comes from the manager's own
// generator seeded 42, so the same map gives the same rivers on every start.
//
// Without graphics (tools, tests) the traced pixels and the ribbons' vertices are kept instead
// of meshes.

#include <deque>
#include <memory>
#include <vector>

#include "engine/foundation/matrix.h"
#include "engine/foundation/random.h"
#include "game/map/pixel.h"

class CBorderManager;
class CDisplayWindow;
class CMap;
class CPrimitivesContainer;
class CQRVCamera;
class CQRVGraphics;
class CQRVMapCache;
namespace Windows {
struct ID3DXEffect;
}

struct SRiverPixel
{
  CPixel pixel;
  int width = 0;  // the width code, 0 to 10
  bool operator==(SRiverPixel const&) const = default;
};

struct SRiverVertex
{
  float x, y, z;  // x and z in map pixels, y the height
  float u0, v0;
  float u1, v1;
};
static_assert(sizeof(SRiverVertex) == 28);
constexpr unsigned int RIVER_VERTEX_FORMAT = 0x202;

// The east-west shifts (0, a map's width east, or west) at which a river's rectangle meets the
// view on the wrapped map, in that order; edges touching count.
std::vector<int> RiverWrapShifts(CRect<int> const& view, CRect<int> const& box, int mapWidth);

class CRiverManager
{
public:
  static constexpr float WATER_HEIGHT = 0.15f;

  // The border manager lends its direction texture to the river effect; it may be null.
  CRiverManager(CQRVGraphics* graphics, CMap const& map, CQRVMapCache const& cache, CBorderManager const* borders);
  ~CRiverManager();
  CRiverManager(CRiverManager const&) = delete;
  CRiverManager& operator=(CRiverManager const&) = delete;

  void Render(CQRVCamera const* camera, CDisplayWindow* window, float time);

  void FindRivers();
  // Traces one river onward from its last pixel; `used` holds a bit per map pixel.
  void FindOneRiver(std::deque<SRiverPixel>& river, std::vector<bool>& used) const;
  int CreateRivers();
  void CreateOneRiver(int index);

  std::deque<std::deque<SRiverPixel>> const& GetRivers() const { return _Rivers; }
  std::vector<std::vector<SRiverVertex>> const& GetVertices() const { return _Vertices; }
  std::vector<CRect<int>> const& GetBoxes() const { return _Boxes; }
  int GetNumRivers() const { return static_cast<int>(_Boxes.size()); }
  // Draws of the last Render (a river drawn on both sides of the seam counts twice).
  int GetRiversDrawn() const { return _nDrawn; }

private:
  int RiverAt(int x, int y) const;
  bool IsWater(int x, int y) const;
  std::size_t Bit(int x, int y) const;

  CQRVGraphics* _pGraphics;
  CMap const& _Map;
  CQRVMapCache const& _Cache;
  CBorderManager const* _pBorders;
  std::deque<std::deque<SRiverPixel>> _Rivers;
  std::vector<std::unique_ptr<CPrimitivesContainer>> _Meshes;
  std::vector<std::vector<SRiverVertex>> _Vertices;  // kept without graphics
  std::vector<CRect<int>> _Boxes;
  Windows::ID3DXEffect* _pEffect = nullptr;  // owned by the effect handler
  std::unique_ptr<CSimpleRandom> _pRandom;
  int _nWaterColourTexture = -1, _nRiverBodyTexture = -1, _nRiverMovementTexture = -1;
  int _nDrawn = 0;
};
