/*
 * Moves the map position and the eye height from input, once per frame. Update turns held keys,
 * the mouse at a screen edge and the wheel into changes of both, wraps x, and rebuilds the eye
 * only when the height has changed. Wheel zoom works by request: UpdateZoom or an unlock sets a
 * flag that the next Update uses up. Scroll and zoom speeds are read from the system settings on
 * every Update, and the culling sizes are worked out from the height and aspect when asked for.
 */
#include "game/worldmap/qrvcamera.h"

#include <algorithm>

#include "engine/foundation/system.h"
#include "engine/frame/application.h"
#include "engine/frame/inputevent.h"
#include "engine/frame/keyboard.h"
#include "engine/frame/mouse.h"
#include "engine/frame/systemsettings.h"
#include "engine/graphics/displaywindow.h"
#include "engine/graphics/graphics.h"
#include "platform/win32/window.h"

namespace
{
constexpr float FIELD_OF_VIEW = 0.785f;
constexpr float NEAR_PLANE = 8.0f;
constexpr float FAR_PLANE = 250.0f;
constexpr int EDGE = 6;  // pixels from a screen edge that scroll the map
// The Win32 virtual key codes of the arrow keys.
constexpr unsigned int KEY_LEFT = 37, KEY_UP = 38, KEY_RIGHT = 39, KEY_DOWN = 40;
// The settings' defaults, used when no application is running (tools and tests).
constexpr float DEFAULT_SPEED = 50.0f;

float AspectOf(CPoint<int> const& resolution)
{
  // A screen of no height gets a square aspect instead of a division by zero.
  return resolution.y > 0 ? static_cast<float>(resolution.x) / static_cast<float>(resolution.y) : 1.0f;
}

float ScrollSpeed()
{
  return _pApplicationInstance ? _pApplicationInstance->AccessSystemSettings().GetScrollSpeed() : DEFAULT_SPEED;
}

float ZoomSpeed()
{
  return _pApplicationInstance ? _pApplicationInstance->AccessSystemSettings().GetZoomSpeed() : DEFAULT_SPEED;
}
}  // namespace

// The window's camera and this one are separate objects, so both are given the aspect. The stored
// aspect also feeds GetCullingWidth, and the rectangle feeds the edge tests in Update.
void CQRVCamera::SetScreen(CPoint<int> const& resolution, CDisplayWindow& view)
{
  view.Resize(CVector2<int>(resolution.x, resolution.y));
  view.GetCamera().SetAspect(AspectOf(resolution));
  view.GetCamera().SetOrthogonal(false, 0.0f, 0.0f);
  _ScreenRect[0] = _ScreenRect[1] = 0;
  _ScreenRect[2] = resolution.x;
  _ScreenRect[3] = resolution.y;
  _vAspect = AspectOf(resolution);
  SetAspect(_vAspect);
}

CQRVCamera::CQRVCamera(CGraphics& graphics) : CQRVCamera(graphics.GetResolution())
{
  _pGraphics = &graphics;
}

CQRVCamera::CQRVCamera(CPoint<int> const& resolution)
    : CCamera(false, FIELD_OF_VIEW, AspectOf(resolution), NEAR_PLANE, FAR_PLANE),
      _ScreenRect{0, 0, resolution.x, resolution.y},
      _vAspect(AspectOf(resolution))
{
  // Without a running system there is no clock and the pointer stays null, which the destructor's
  // delete accepts.
  if (CSystem* system = CSystem::AccessInstance()) {
    _pClock = system->CreateClock();
    if (_pClock)
      _pClock->Start();
  }
  SetOrientation(CVector3<float>(0.0f, 0.0f, 1.0f));
  LookAt(_vLookAt);
  SetPosition(_vEye);
  CalculateViewMatrix();
}

CQRVCamera::~CQRVCamera()
{
  delete _pClock;
}

void CQRVCamera::Set2dFocus(CVector2<float> const& p)
{
  // The looked-at z is 30, so p.y = 220 gives a position y of 200.
  _v2dPosition = CVector2<float>(p.x, p.y - _vLookAt.z + 10.0f);
}

void CQRVCamera::UpdateEye()
{
  _vEye = CVector3<float>(0.0f, _vHeight, 0.0f);
  LookAt(_vLookAt);
  SetPosition(_vEye);
}

void CQRVCamera::SetHeight(float height)
{
  _vHeight = height;
  UpdateEye();
}

void CQRVCamera::ZoomIn()
{
  // A step is a fifth of the current height, so in and out do not cancel: 100 goes down to 80,
  // then up to 96. From 22 the result 17.6 is held at 20.
  _vHeight = std::max(_vHeight - (_vHeight / 20.0f * 20.0f) * 0.2f, static_cast<float>(_nMinHeight));
  UpdateEye();
}

void CQRVCamera::ZoomOut()
{
  _vHeight = std::min(_vHeight + (_vHeight / 20.0f * 20.0f) * 0.2f, static_cast<float>(_nMaxHeight));
  UpdateEye();
}

void CQRVCamera::UpdateZoom()
{
  // A request made while zoom is locked is dropped, not kept for later.
  if (!_bZoomLocked)
    _bZoomRequest = true;
}

void CQRVCamera::LockZoom(bool locked)
{
  _bZoomLocked = locked;
  if (!locked)
    _bZoomRequest = true;
}

int CQRVCamera::GetCullingWidth() const
{
  // At aspect 4/3 the two widths are 104 and 280; a height of 90 over the span of 180 then gives
  // 104 + 0.5 * 176 = 192.
  int const a = static_cast<int>(_vAspect * 78.5f);
  int const b = static_cast<int>(_vAspect * 210.0f);
  float const span = static_cast<float>(_nMaxHeight - _nMinHeight);
  return static_cast<int>(static_cast<float>(a) + _vHeight / span * static_cast<float>(b - a));
}

int CQRVCamera::GetCullingHeight() const
{
  float const span = static_cast<float>(_nMaxHeight - _nMinHeight);
  return static_cast<int>(_vHeight / span * 90.0f + 130.0f);
}

float CQRVCamera::GetUpperYLimit(int mapHeight)
{
  // The two cases meet at 1,000 rows, where both give 700; 1,500 rows give 1,200.
  return mapHeight >= 1000 ? static_cast<float>(mapHeight - 300) : 700.0f;
}

// Pan steps grow with height, so the map moves faster when seen from afar. At speed 50, a frame of
// 0.02 s and height 110, the step is 0.01 * 10 * 110 / 40 = 0.275. The clamp caps a long frame at
// 27.5 for that height.
void CQRVCamera::Update(CKeyBoard* keyboard, CMouse* mouse, int mapWidth, int mapHeight,
                        CList<CInputEvent>& events, float frameTime)
{
  _vPanMax.z = GetUpperYLimit(mapHeight);
  // A clock set back gives a negative frame time: that moves nothing rather than backwards.
  float const step = std::clamp(ScrollSpeed() / 100.0f * frameTime, 0.0f, 1.0f) * 10.0f * _vHeight / 40.0f;
  float const zoomStep = ZoomSpeed() / 100.0f * 0.8f * 20.0f;
  CVector2<float> const start = _v2dPosition;
  float const startHeight = _vHeight;
  float& x = _v2dPosition.x;
  float& y = _v2dPosition.y;

  if (!_bPanLocked && Halvik::gIsGameFrontmost) {
    CPoint<int> const mousePos = mouse ? mouse->GetAbsPos() : CPoint<int>(_ScreenRect[2] / 2, _ScreenRect[3] / 2);
    // On a screen 768 high, rows 0 to 5 count as the top edge and 763 to 767 as the bottom.
    bool const atTop = mouse && mousePos.y < _ScreenRect[1] + EDGE;
    bool const atBottom = mouse && mousePos.y > _ScreenRect[3] - EDGE;
    bool const atLeft = mouse && mousePos.x < _ScreenRect[0] + EDGE;
    bool const atRight = mouse && mousePos.x > _ScreenRect[2] - EDGE;
    auto down = [keyboard](unsigned int key) { return keyboard && keyboard->IsKeyDown(key); };

    // Each key event that passes the test gives one step per held arrow key, so three such events
    // with Up held move y three steps. Which keys are down comes from the keyboard, not from the
    // event. The edge moves after the loop need no event and run once per frame.
    for (CInputEvent& event : events) {
      if (event.GetType() != CInputEvent::KEY_EVENT || !event.GetKeyEvent().IsEmpty())
        continue;
      if (down(KEY_UP) || atTop) {
        event.Take();
        if (y + step < _vPanMax.z)
          y += step;
      }
      if (down(KEY_DOWN) || atBottom) {
        event.Take();
        if (y - step > _vPanMin.z)
          y -= step;
      }
      if (down(KEY_LEFT) || atLeft) {
        event.Take();
        if (x + step > _vPanMin.x)
          x -= step;
      }
      if (down(KEY_RIGHT) || atRight) {
        event.Take();
        if (_vPanMax.x > x - step)
          x += step;
      }
    }
    // The limit tests use the single step, so y may end up to nine steps beyond a limit.
    if (atTop && y + step < _vPanMax.z)
      y += 10.0f * step;
    if (atBottom && y - step > _vPanMin.z)
      y -= 10.0f * step;
    if (atLeft && x + step > _vPanMin.x)
      x -= 10.0f * step;
    if (atRight && _vPanMax.x > x - step)
      x += 10.0f * step;
  }

  // The request is cleared even if the wheel did not turn, so it has to be made again before every
  // Update that should zoom. Only the wheel's sign counts: at speed 50 a turn changes the height
  // by 8, however far it went.
  if (_bZoomRequest) {
    int const wheel = mouse ? mouse->GetRelMouseWheel() : 0;
    if (!_bZoomLocked && wheel != 0 && Halvik::gIsGameFrontmost) {
      if (wheel > 0)
        _vHeight = std::max(_vHeight - zoomStep, static_cast<float>(_nMinHeight));
      else
        _vHeight = std::min(_vHeight + zoomStep, static_cast<float>(_nMaxHeight));
    }
    _bZoomRequest = false;
  }

  // Whole map widths come off x and its fraction stays; without a map there is nothing to wrap.
  if (mapWidth > 0 && (x != start.x || y != start.y)) {
    // With a map 1,000 wide, x = -3.25 gives t = -3 and r = 997, so x becomes -0.25 + 997 =
    // 996.75. Keeping the fraction stops the map from jumping as it wraps.
    int const t = static_cast<int>(x);
    int r = t % mapWidth;
    if (r < 0)
      r += mapWidth;
    x = x - static_cast<float>(t) + static_cast<float>(r);
  }

  if (_vHeight != startHeight)
    UpdateEye();
}
