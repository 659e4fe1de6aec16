/*
 * Converts both ways between map coordinates and minimap pixels. Each update turns the camera's
 * focus and culling extent into a closed outline on the icon, and a left press turns the pointer's
 * position back into a focus for the camera. The two paths meet only in the camera: a click moves
 * it, and the next update sees the changed focus and rebuilds the outline. The conversions are
 * static and use nothing but their arguments.
 */
#include "game/worldmap/minimap.h"

#include <cstdio>

#include "engine/frame/inputevent.h"
#include "engine/frame/mouse.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/lineobject.h"
#include "engine/gui/gui.h"
#include "engine/gui/icontype.h"
#include "game/map/map.h"
#include "game/worldmap/graphicalmap.h"
#include "game/worldmap/qrvcamera.h"

namespace
{
// The smallest icon a click can land inside: the edge rows and columns never count.
constexpr short MIN_CLICKABLE_SIZE = 3;
}  // namespace

CQRVMinimap::SFrame CQRVMinimap::FrameFor(CVector2<float> focus, CVector2<float> mapSize,
                                          CVector2<float> screenPosition, CVector2<short> size, int cullingWidth,
                                          int cullingHeight)
{
  float const w = static_cast<float>(size.x), h = static_cast<float>(size.y);
  // A map size of zero would divide by zero; the ratio falls back to 0, which puts the centre on
  // the icon's left or bottom edge.
  float const rx = mapSize.x > 0.0f ? focus.x / mapSize.x : 0.0f;
  float const ry = mapSize.y > 0.0f ? focus.y / mapSize.y : 0.0f;
  // The map's y runs upward, the screen's downward.
  float const centreX = rx * w + screenPosition.x;
  // For an icon 100 pixels high at screen y 600, a focus a quarter of the way up the map gives 100
  // - 25 + 600 = 675.
  float const centreY = (h - h * ry) + screenPosition.y;
  // The factors make 0.04 pixel per unit of extent on each side of the centre: an extent of 500
  // gives 20, so a rectangle 40 pixels wide. The result is not clamped to the icon.
  float const halfWidth = static_cast<float>(cullingWidth) * 0.1f * FRAME_SCALE;
  float const halfHeight = static_cast<float>(cullingHeight) * 0.1f * FRAME_SCALE;
  int const left = static_cast<int>(centreX - halfWidth), right = static_cast<int>(centreX + halfWidth);
  int const top = static_cast<int>(centreY - halfHeight), bottom = static_cast<int>(centreY + halfHeight);
  return SFrame{{CPoint<int>(left, top), CPoint<int>(left, bottom), CPoint<int>(right, bottom),
                 CPoint<int>(right, top), CPoint<int>(left, top)}};
}

bool CQRVMinimap::FocusOfClick(int dx, int dy, CVector2<short> size, int mapWidth, int mapHeight,
                               CVector2<float>& focus)
{
  // The range test below is not enough for this: an icon 2 pixels wide would still accept dx = 1.
  if (size.x < MIN_CLICKABLE_SIZE || size.y < MIN_CLICKABLE_SIZE)
    return false;
  if (dx <= 0 || dy <= 0 || dx >= size.x || dy >= size.y)
    return false;
  float const w = static_cast<float>(size.x), h = static_cast<float>(size.y);
  // The first accepted column, dx = 1, maps to 0. With a map 5000 wide and an icon of 200, dx =
  // 101 gives 25 * 100 = 2500.
  focus.x = static_cast<float>(mapWidth) / w * static_cast<float>(dx - 1);
  // Flipped because map y grows upward: dy = 1 gives the full map height, and larger dy gives
  // smaller y.
  focus.y = static_cast<float>(mapHeight) / h * (h - static_cast<float>(dy - 1));
  return true;
}

CQRVMinimap::CQRVMinimap(CQRIconType* type, CGraphics& graphics, CGui& gui, CGraphicsSet& set)
    : CQRIcon(type, graphics, gui, type->GetSpriteName(), set,
              CVector3<float>(static_cast<float>(type->GetPosition().x), static_cast<float>(type->GetPosition().y),
                              0.0f),
              true, nullptr, 1.0f, type->GetOrientation(),
              CVector2<int>(graphics.GetResolution().x, graphics.GetResolution().y)),
      m_Graphics(graphics)
{
  m_pFrame = m_Graphics.Create2dLineObject(nullptr);
  m_pFrame->SetWidth(1.0f);
  m_pFrame->Activate();
  // Read once, so the map has to exist before the icon does; FrameFor depends on this size, while
  // clicks ask the graphical map for its own.
  if (CMap const* map = CMap::_pMap)
    m_MapSize = CVector2<float>(static_cast<float>(map->GetWidth()), static_cast<float>(map->GetHeight()));
}

CQRVMinimap::~CQRVMinimap()
{
  if (m_pFrame != nullptr)
    m_Graphics.Delete2dObject(m_pFrame, false);
  m_pFrame = nullptr;
}

// Looked up on each call and not stored, so callers must handle null, which is the result while
// there is no graphical map.
CQRVCamera* CQRVMinimap::Camera() const
{
  CQRVGraphicalMap const* map = CQRVGraphicalMap::_pQRVGraphicalMap;
  return map != nullptr ? map->GetQRVCamera() : nullptr;
}

void CQRVMinimap::Update(CMouse* mouse)
{
  CQRIcon::Update(mouse);
  CQRVCamera const* camera = Camera();
  if (camera == nullptr || m_pFrame == nullptr)
    return;
  CVector2<float> const focus = camera->Get2dPosition();
  float const height = camera->GetHeight();
  CVector2<float> const at = GetScreenPosition();
  // The flag forces the first build whatever the stored values are; after that, exact float
  // comparison is enough because the values are stored unchanged.
  if (m_bFrameBuilt && focus.x == m_LastFocus.x && focus.y == m_LastFocus.y && height == m_fLastHeight &&
      at.x == m_LastScreenPosition.x && at.y == m_LastScreenPosition.y)
    return;
  m_bFrameBuilt = true;
  m_LastFocus = focus;
  m_fLastHeight = height;
  m_LastScreenPosition = at;
  // The line object keeps its points between builds, so the old five must go before new ones are
  // added.
  m_pFrame->RemovePoints();
  SFrame const frame = FrameFor(focus, m_MapSize, at, GetSize(), camera->GetCullingWidth(), camera->GetCullingHeight());
  for (CPoint<int> const& point : frame.points)
    m_pFrame->AddPoint(point.x, point.y);
  ++m_nFrameBuilds;
}

bool CQRVMinimap::ProcessInput(CInputEvent& event, CMouse* mouse)
{
  // Whatever does not end in a camera move goes to the base icon, here and in the returns below;
  // the event is taken only once the focus is set.
  if (event.GetType() != CInputEvent::MOUSE_EVENT || !IsMouseOver() ||
      event.GetMouseType() != CInputEvent::MOUSE_DOWN || event.GetMouseButton() != CInputEvent::MOUSE_LEFT ||
      mouse == nullptr)
    return CQRIcon::ProcessInput(event, mouse);
  CQRVCamera* camera = Camera();
  CQRVGraphicalMap const* map = CQRVGraphicalMap::_pQRVGraphicalMap;
  if (camera == nullptr || map == nullptr)
    return CQRIcon::ProcessInput(event, mouse);
  CPoint<int> const pointer = mouse->GetAbsPos();
  CVector2<float> const at = GetScreenPosition();
  CVector2<float> focus;
  if (!FocusOfClick(pointer.x - static_cast<int>(at.x), pointer.y - static_cast<int>(at.y), GetSize(),
                    map->GetWidth(), map->GetHeight(), focus))
    return CQRIcon::ProcessInput(event, mouse);
  camera->Set2dPosition(focus);
  event.Take();
  return true;
}
