#pragma once
// CQRVCamera is the world map's camera. Its 3D eye never moves sideways: it sits at
// (0, height, 0) looking at a fixed point ahead and below, and the map is drawn relative to a
// 2D map position the camera keeps. Update pans that position with the arrow keys and by
// pushing the mouse against the screen edges, zooms the height with the wheel between 20 and
// 200, and wraps x around the map's width. The culling window says how many map pixels
// around the position can be seen at the current height.
//
// The upper y limit is 700 for maps below 1,000 rows and the map height - 300 on taller maps,
// so the far north of a large world can be reached.

#include "engine/foundation/list.h"
#include "engine/foundation/vector.h"
#include "engine/graphics/camera.h"

class CDisplayWindow;

class CClock;
class CGraphics;
class CInputEvent;
class CKeyBoard;
class CMouse;

class CQRVCamera : public CCamera
{
public:
  // The camera over the graphics object's screen.
  explicit CQRVCamera(CGraphics& graphics);
  // The camera over a screen of that resolution (no device needed).
  explicit CQRVCamera(CPoint<int> const& resolution);
  ~CQRVCamera() override;
  CQRVCamera(CQRVCamera const&) = delete;
  CQRVCamera& operator=(CQRVCamera const&) = delete;

  CCamera& GetCamera() { return *this; }

  // The map point under the camera; no limits and no wrap.
  CVector2<float> const& Get2dPosition() const { return _v2dPosition; }
  void Set2dPosition(CVector2<float> const& position) { _v2dPosition = position; }
  // Puts the looked-at point over p: position = (p.x, p.y - 20).
  void Set2dFocus(CVector2<float> const& p);

  float GetHeight() const { return _vHeight; }
  // Any height, no limits.
  void SetHeight(float height);
  int GetMinHeight() const { return _nMinHeight; }
  int GetMaxHeight() const { return _nMaxHeight; }
  // One fifth of the height down or up, within the limits.
  void ZoomIn();
  void ZoomOut();
  // Lets the wheel zoom in the next Update (the idler asks every frame it wants that).
  void UpdateZoom();
  // Unlocking also asks for a zoom.
  void LockZoom(bool locked);
  void LockPan(bool locked) { _bPanLocked = locked; }
  // A screen of a new size: the edges that scroll and the aspect follow it, and so do the
  // viewport and the projection of the display window the map is seen through.
  void SetScreen(CPoint<int> const& resolution, CDisplayWindow& view);
  bool IsPanLocked() const { return _bPanLocked; }
  bool IsZoomLocked() const { return _bZoomLocked; }
  // A wheel turn asked for a zoom the next update reads.
  bool IsZoomRequested() const { return _bZoomRequest; }

  // Map pixels around the position that quads are culled against.
  int GetCullingWidth() const;
  int GetCullingHeight() const;

  // The upper y limit of panning on a map of that many rows.
  static float GetUpperYLimit(int mapHeight);

  // One frame: pans by keys and screen edges, zooms by the wheel, wraps x by the map width
  // (no wrap while mapWidth is 0). frameTime is in seconds; a negative one moves nothing.
  void Update(CKeyBoard* keyboard, CMouse* mouse, int mapWidth, int mapHeight,
              CList<CInputEvent>& events, float frameTime);

private:
  void UpdateEye();

  CVector3<float> _vEye{0.0f, 110.0f, 0.0f};
  CVector3<float> _vLookAt{0.0f, -8.0f, 30.0f};
  CClock* _pClock = nullptr;           // owned; started at construction
  CGraphics* _pGraphics = nullptr;     // gives the screen; null for a bare resolution
  CVector3<float> _vPanMax{500000.0f, 700.0f, 700.0f};   // x limit in x, y limit in z
  CVector3<float> _vPanMin{-500000.0f, -600.0f, 0.0f};
  int _ScreenRect[4];                  // left, top, right, bottom: the edges that scroll
  CVector2<float> _v2dPosition{400.0f, 200.0f};
  float _vHeight = 110.0f;
  int _nMinHeight = 20;
  int _nMaxHeight = 200;
  bool _bZoomRequest = false;
  bool _bZoomLocked = false;
  bool _bPanLocked = false;
  float _vAspect;                      // screen width / height
};
