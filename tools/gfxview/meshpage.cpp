/*
 * Shows two overlapping cubes over a gradient and reports which one the mouse is on. The event
 * step stores the mouse position, the update step runs the mouse check, and the observers answer
 * it by writing a cube's name into the shared variable picked. The draw step compares that name
 * with the previous drawn frame's and prints when it has changed to another cube. The backdrop and
 * the observers are locals known to the graphics object, so they are unhooked before the function
 * returns.
 */
#include "tools/gfxview/meshpage.h"

#include <cstdio>
#include <string>

#include "engine/graphics/collisionobject.h"
#include "engine/graphics/displaywindow.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/graphicsset.h"
#include "engine/graphics/light.h"
#include "engine/graphics/object2d.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/primitives.h"
#include "tools/gfxview/frameloop.h"
#include "tools/gfxview/framepixels.h"

using namespace Windows;

namespace
{
// A full-screen vertical gradient behind the scene.
class CBackdrop : public C2dObject
{
public:
  explicit CBackdrop(CVector2<unsigned short> screen) : C2dObject(screen) { Activate(); }
  void Render(CGraphics*, IDirect3DDevice9* device, CMatrix4<float> const&, float, unsigned short,
              IDirect3DTexture9*) override
  {
    struct SVertex
    {
      float x, y, z;
      DWORD colour;
    };
    // Half sizes, as the quad is centred on the origin: a 1024x768 screen gives corners at plus
    // and minus 512 and 384.
    float w = m_ScreenSize.x / 2.0f, h = m_ScreenSize.y / 2.0f;
    DWORD top = 0xFF203048u, bottom = 0xFF101010u;
    SVertex quad[4] = {{-w, h, 0, top}, {w, h, 0, top}, {-w, -h, 0, bottom}, {w, -h, 0, bottom}};
    CMatrix4<float> identity;
    device->SetTransform(D3DTS_WORLD, reinterpret_cast<D3DMATRIX const*>(&identity));
    // Takes the colour from the vertices alone, so a texture still bound to the stage has no
    // effect. Modulate is set again after the draw for whatever is drawn next.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SVertex));
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  }
};

// Remembers the cube the last mouse check picked.
class CPickObserver : public TCollisionObserver
{
public:
  // Keeps both pointers as they are: the name has to outlive the observer, which string literals
  // do, and so does the variable it writes to.
  CPickObserver(char const* name, char const** picked) : m_Name(name), m_pPicked(picked) {}
  bool OnCollideWithMouseLine() override
  {
    *m_pPicked = m_Name;
    return true;
  }
  bool ProcessInput(CInputEvent&, CMouse*) override { return false; }

private:
  char const* m_Name;
  char const** m_pPicked;
};

} // namespace

int RunMeshPage(CGraphics& graphics, int frames)
{
  CPoint<int> size = graphics.GetResolution();
  CDisplayWindow* window = OpenPageWindow(graphics, CVector3<float>(0, 1, -8), CVector3<float>(0, 0, 2), true);

  CGraphicsSet set;
  char const* picked = nullptr;
  CPickObserver red("RedCube", &picked), blue("BlueCube", &picked);
  // The model lies at x 9 to 11: the red cube in front, the blue one behind and to the right,
  // overlapping it on screen.
  struct
  {
    char const* type;
    // Added to the model's own x of 9 to 11: -10.7 puts the red cube at x -1.7 to 0.3, and -9 puts
    // the blue one at 0 to 2.
    CVector3<float> at;
    CPickObserver* observer;
  } const cubes[] = {{"RedCube", {-10.7f, 0, 0}, &red}, {"BlueCube", {-9.0f, 0.5f, 3.0f}, &blue}};
  for (auto const& c : cubes)
  {
    CGraphicalObject* cube = graphics.CreateVisible3dObj(c.type, set);
    if (cube == nullptr)
    {
      std::fprintf(stderr, "gfxview: no mesh type %s\n", c.type);
      return 0;
    }
    cube->SetWorldMatrix(0, 0, 0, c.at);
    cube->Activate();
    graphics.Attach3dCollisionObserver(cube, *c.observer);
  }
  if (CLight* light = graphics.CreateLight("MapSetLight", set))
    light->Activate();
  CBackdrop backdrop(CVector2<unsigned short>(static_cast<unsigned short>(size.x), static_cast<unsigned short>(size.y)));
  graphics.AppendToOrigo(&backdrop);

  // Negative until the first mouse motion; the update skips the mouse check until then.
  int mouseX = -1, mouseY = -1;
  std::string last;
  auto event = [&](SDL_Event const& polled) {
    if (polled.type == SDL_MOUSEMOTION)
      mouseX = polled.motion.x, mouseY = polled.motion.y;
  };
  auto update = [&](int) {
    // Cleared before each check, so a mouse that has left the cubes leaves null here instead of
    // the old name.
    picked = nullptr;
    if (mouseX >= 0)
      graphics.CheckMouseOver(CVector2<float>(float(mouseX), float(mouseY)));
    set.MaintainConstraints();
    set.AddAllToVisibleList();
    window->UpdateFrustum();
  };
  auto draw = [&](int before) {
    graphics.BeginScene(false);
    graphics.ClearScene();
    // The 2D pass comes first and the depth is cleared after it, so the cubes are drawn over the
    // backdrop.
    graphics.Render2dObjectsToScreen(false);
    graphics.ClearScenesZBuffer();
    graphics.Render(window, set, false);
    graphics.EndScene();
    std::string now = picked != nullptr ? picked : "";
    if (now != last && !now.empty())
      std::printf("picked %s at %d,%d: %06X\n", picked, mouseX, mouseY, PixelAt(graphics.GetDevice(), size, CPoint<int>(mouseX, mouseY)));
    // Stored even when empty, so returning to a cube counts as a new pick: red, red, nothing, red
    // prints on the first and the fourth frame.
    last = now;
    graphics.PresentScene();
    if (before == 0)
      std::printf("mesh page ready\n");
    std::fflush(stdout);
  };
  int const drawn = RunFrames(graphics, frames, {.update = update, .draw = draw, .event = event});
  // The observers point into this function's locals and must not be called after it returns.
  graphics.Clear3dCollisionObservers();
  // The graphics object was given the address of this local, so it is taken out before it is
  // destroyed.
  backdrop.Detach();
  set.RemoveLights();
  graphics.DeleteDisplayWindow(window);
  return drawn;
}
