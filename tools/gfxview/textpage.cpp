/*
 * Shows a cube with a text rising over it and two text sprites on top, and on the first frame
 * counts coloured pixels as evidence that both kinds of text were drawn. An update step advances
 * the rising text and replaces it when it finishes; a draw step renders the scene, then the
 * sprites. Both steps use the function's locals by reference, so the clean-up waits until the
 * frame loop has returned.
 */
#include "tools/gfxview/textpage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/graphics/animatedmaptext.h"
#include "engine/graphics/displaywindow.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/graphicsset.h"
#include "engine/graphics/light.h"
#include "platform/d3d9/d3d9.h"
#include "tools/gfxview/frameloop.h"

using namespace Windows;

namespace
{
// Edges in pixels; right and bottom lie just outside the region.
struct SRegion
{
  int left, top, right, bottom;
};

// Pixels of the shown frame within 40 of the colour in every channel, in the region.
int CountColour(IDirect3DDevice9* device, CPoint<int> size, SRegion region, int r, int g, int b)
{
  IDirect3DSurface9* copy = nullptr;
  if (FAILED(device->CreateOffscreenPlainSurface(static_cast<UINT>(size.x), static_cast<UINT>(size.y), D3DFMT_A8R8G8B8,
                                                 D3DPOOL_SYSTEMMEM, &copy, nullptr)) ||
      copy == nullptr)
    return 0;
  int count = 0;
  D3DLOCKED_RECT locked{};
  if (SUCCEEDED(device->GetFrontBufferData(0, copy)) && SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY)) &&
      locked.pBits != nullptr)
  {
    // Clamping keeps the reads inside the surface when a region reaches past the screen.
    for (int y = std::max(region.top, 0); y < std::min(region.bottom, size.y); ++y)
      for (int x = std::max(region.left, 0); x < std::min(region.right, size.x); ++x)
      {
        unsigned char const* p =
          static_cast<unsigned char const*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch + x * 4;
        // A8R8G8B8 lies in memory as blue, green, red, alpha, so p[2] is red. For 255, 220, 0 a
        // pixel passes with red from 215, green from 180 and blue up to 40.
        count += std::abs(p[2] - r) <= 40 && std::abs(p[1] - g) <= 40 && std::abs(p[0] - b) <= 40;
      }
    copy->UnlockRect();
  }
  copy->Release();
  return count;
}
} // namespace

int RunTextPage(CGraphics& graphics, int frames)
{
  CPoint<int> size = graphics.GetResolution();
  CDisplayWindow* window = OpenPageWindow(graphics, CVector3<float>(0, 1, -8), CVector3<float>(0, 0, 2), true);
  CGraphicsSet set;
  CGraphicalObject* cube = graphics.CreateVisible3dObj("RedCube", set);
  if (cube != nullptr)
  {
    cube->SetWorldMatrix(0, 0, 0, CVector3<float>(-10.0f, -1.5f, 0.0f));
    cube->Activate();
  }
  if (CLight* light = graphics.CreateLight("MapSetLight", set))
    light->Activate();
  auto* risingType = dynamic_cast<CAnimatedMapTextType*>(graphics.GetType("SampleRisingText"));
  // A text rising from just above the cube; the set owns it.
  auto makeRising = [&]() -> CAnimatedMapText* {
    // Without the sample type the page runs on with no rising text; update tests for null.
    if (risingType == nullptr)
      return nullptr;
    auto* text = new CAnimatedMapText(graphics, set, risingType->GetTextBlock(), risingType, window, 0.0f, 2.0f);
    text->SetWorldMatrix(0, 0, 0, CVector3<float>(0.0f, -0.5f, 0.0f));
    text->SetRenderMask(2);
    text->Activate();
    set.Add3dObject(text);
    return text;
  };
  CAnimatedMapText* rising = makeRising();

  CVector2<unsigned int> border(8, 6);
  // The literal is split before Bblue because a hex escape takes every hex digit that follows it:
  // unsplit, the B and b would become part of the character code.
  CGraphicalObject* label = graphics.CreateTextSprite(
    "GFX_sample_label", "\xA7Rred \xA7Ggreen \xA7" "Bblue \xA7Wwhite", "Sample_BitmapFont", "", 0, 0, border, nullptr,
    FONT_FORMAT_LEFT, false);
  CGraphicalObject* box = graphics.CreateTextSprite(
    "GFX_sample_label", "A fixed box wraps its text and cuts what does not fit with dots at the end of it all.",
    "Sample_BitmapFont", "", 220, 60, border, nullptr, FONT_FORMAT_CENTRE, true);
  std::vector<CGraphicalObject*> sprites = {label, box};
  // A missing sprite takes no row, so the label, being first, stands at (20, 20) whenever it
  // exists. The red count in draw relies on that position.
  int row = 20;
  for (CGraphicalObject* sprite : sprites)
    if (sprite != nullptr)
    {
      sprite->Activate();
      sprite->MoveTo(CPoint<int>(20, row));
      row += 80;
    }

  auto update = [&](int drawn) {
    if (rising != nullptr)
    {
      // Rises over 100 frames, then starts again; held near the middle of its rise for the
      // first frame's count.
      rising->AdvanceTime(1.0f);
      if (rising->IsTextFinished())
      {
        // rising is captured by reference and replaced in the same step, so no later frame sees
        // the deleted text.
        set.DeleteObject(rising);
        delete rising;
        rising = makeRising();
      }
      if (drawn == 0 && rising != nullptr)
        rising->SetTime(30.0f);
    }
    set.MaintainConstraints();
    set.AddAllToVisibleList();
    window->UpdateFrustum();
  };
  auto draw = [&](int before) {
    graphics.BeginScene(false);
    graphics.ClearScene();
    graphics.Render(window, set, false);
    graphics.Render2dObjectsToScreen(false);
    graphics.EndScene();
    graphics.PresentScene();
    if (before == 0 && label != nullptr)
    {
      CVector2<short> labelSize = label->GetSize();
      int red = CountColour(graphics.GetDevice(), size, {20, 20, 20 + labelSize.x, 20 + labelSize.y}, 255, 40, 40);
      // The region spans the full width from the top to 20 rows below the middle: rows 0 to 319 at
      // a height of 600.
      int yellow = CountColour(graphics.GetDevice(), size, {0, 0, size.x, size.y / 2 + 20}, 255, 220, 0);
      std::printf("text page ready: label %dx%d red %d yellow %d\n", labelSize.x, labelSize.y, red, yellow);
    }
    std::fflush(stdout);
  };
  int const drawn = RunFrames(graphics, frames, {.update = update, .draw = draw});
  for (CGraphicalObject* sprite : sprites)
    if (sprite != nullptr)
      graphics.Delete2dObject(sprite, false);
  set.RemoveLights();
  graphics.DeleteDisplayWindow(window);
  return drawn;
}
