#pragma once
// CQRVMinimap is the icon whose picture shows the whole world in small. It marks the part of
// the map the map camera looks at with a rectangle, and a left click inside it moves the
// camera there. The interface updates it every frame and offers it input like any widget.
//
// The rectangle is drawn again only when the camera's focus or height or the icon's place
// changed since the last frame.

#include "engine/foundation/vector.h"
#include "engine/gui/icon.h"

class C2dLineObject;
class CGraphics;
class CGraphicsSet;
class CGui;
class CQRIconType;
class CQRVCamera;

class CQRVMinimap : public CQRIcon
{
public:
  // How much of the camera's culling extent one minimap pixel stands for.
  static constexpr float FRAME_SCALE = 0.4f;

  // The rectangle's five points (closed) in screen pixels: centre from the focus over the map
  // size, half sides from the culling extent.
  struct SFrame
  {
    CPoint<int> points[5];
  };
  static SFrame FrameFor(CVector2<float> focus, CVector2<float> mapSize, CVector2<float> screenPosition,
                         CVector2<short> size, int cullingWidth, int cullingHeight);
  // The camera focus of a click at (dx, dy) pixels from the icon's top-left corner; false for
  // a click on the edge rows and columns or outside, and for an icon too small to click.
  static bool FocusOfClick(int dx, int dy, CVector2<short> size, int mapWidth, int mapHeight,
                           CVector2<float>& focus);

  CQRVMinimap(CQRIconType* type, CGraphics& graphics, CGui& gui, CGraphicsSet& set);
  ~CQRVMinimap() override;

  bool ProcessInput(CInputEvent& event, CMouse* mouse) override;
  void Update(CMouse* mouse) override;

  // Frame rebuilds so far (the test's seam).
  int GetFrameBuilds() const { return m_nFrameBuilds; }

private:
  CQRVCamera* Camera() const;

  CGraphics& m_Graphics;
  CVector2<float> m_LastFocus{-1.0f, -1.0f};
  float m_fLastHeight = -1.0f;
  CVector2<float> m_LastScreenPosition{-1.0f, -1.0f};
  bool m_bFrameBuilt = false;
  CVector2<float> m_MapSize;
  C2dLineObject* m_pFrame = nullptr;  // the graphics' object, deleted through it
  int m_nFrameBuilds = 0;
};
