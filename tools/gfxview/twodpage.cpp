/*
 * Builds a fixed set of interface pieces once, then draws them unchanged each frame with two texts
 * written over them. Pieces made through the local helper are recorded for deletion after the
 * frame loop, and one that cannot be created is left out while the page carries on.
 */
#include "tools/gfxview/twodpage.h"

#include <cstdio>
#include <vector>

#include "engine/graphics/font.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/lineobject.h"
#include "tools/gfxview/frameloop.h"

int Run2dPage(CGraphics& graphics, int frames)
{
  std::vector<CGraphicalObject*> shown;
  auto show = [&](char const* type, int x, int y) -> CGraphicalObject* {
    CString noText;
    CGraphicalObject* object = graphics.CreateVisible2dObj(type, nullptr, false, noText);
    if (object == nullptr)
      return nullptr;
    object->Activate();
    object->MoveTo(CPoint<int>(x, y));
    shown.push_back(object);
    return object;
  };
  // The button in the states up, down, over and disabled.
  for (unsigned short state = 1; state <= 4; ++state)
    if (CGraphicalObject* button = show("GFX_sample_button", 40 + (state - 1) * 48, 40))
    {
      // States 1 to 4 stand at x 40, 88, 136 and 184. The technique is updated after the state is
      // set.
      button->SetState(state);
      button->UpdateTechnique();
    }
  show("GFX_tile_window", 40, 100);
  if (CGraphicalObject* large = show("GFX_tile_window", 240, 100))
    large->SetSize(CVector2<short>(300, 180));
  C2dLineObject* line = graphics.Create2dLineObject(nullptr);
  line->Activate();
  // Eleven points make a zigzag from (40, 360) over (90, 320) to (540, 360).
  for (int i = 0; i <= 10; ++i)
    line->AddPoint(40 + i * 50, i % 2 == 0 ? 360 : 320);
  line->SetColor(CColor(1.0f, 0.85f, 0.2f, 1.0f));
  CFont* text = graphics.GetFont("Arial18");
  CFont* title = graphics.GetFont("TitleFont");

  auto draw = [&](int before) {
    graphics.BeginScene(false);
    graphics.ClearScene();
    graphics.Render2dObjectsToScreen(false);
    CVector2<int> parent(0, 0);
    // The texts are written after the 2D objects, or the large tile window would cover the second
    // one.
    if (title != nullptr)
      title->RenderToScreen("Interface pieces", FONT_FORMAT_LEFT, GUI_UPPER_LEFT, CRect<int>(240, 36, 400, 40),
                            CVector2<int>(0, 0), parent);
    if (text != nullptr)
      text->RenderToScreen("A tile window keeps its corners at any size; the texts wrap inside their box.",
                           FONT_FORMAT_CENTRE, GUI_UPPER_LEFT, CRect<int>(250, 120, 280, 160), CVector2<int>(0, 0),
                           parent);
    graphics.EndScene();
    graphics.PresentScene();
    if (before == 0)
      std::printf("2d page ready\n");
    std::fflush(stdout);
  };
  int const drawn = RunFrames(graphics, frames, {.draw = draw});
  for (CGraphicalObject* object : shown)
    graphics.Delete2dObject(object, false);
  // The line was not made through show, so the list above does not hold it.
  graphics.Delete2dObject(line, false);
  return drawn;
}
