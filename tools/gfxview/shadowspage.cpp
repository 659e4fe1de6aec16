/*
 * Casts the shadows of three cubes onto a flat slab and prints the colour inside one shadow and
 * beside it. The cubes and the slab live in separate sets that share one light. Each frame renders
 * the cubes into the shadow texture, draws both sets normally, then draws the slab again with the
 * shadow effect. The printed points are worked out once from the light's direction and turned into
 * pixels with ScreenOf.
 */
#include "tools/gfxview/shadowspage.h"

#include <cstdio>
#include <cstring>

#include "engine/frame/graphicssettings.h"
#include "engine/graphics/displaywindow.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/graphicsset.h"
#include "engine/graphics/light.h"
#include "platform/d3dxmath/d3dxmath.h"
#include "tools/gfxview/frameloop.h"
#include "tools/gfxview/framepixels.h"

using namespace Windows;

namespace
{
// The shadow pass looks at the light's box around (0, 0, 30); the scene stands there.
constexpr float kCentreZ = 30.0f;
constexpr float kGround = -1.0f;

// The sample cube's model lies at x 9 to 11, y and z -1 to 1: the world matrix of a box of
// the half sizes centred at the point.
CMatrix4<float> Box(CVector3<float> centre, CVector3<float> half)
{
  CMatrix4<float> m;
  m.m[0][0] = half.x;
  m.m[1][1] = half.y;
  m.m[2][2] = half.z;
  // Scaling also moves the model's centre from x 10 to 10 * half.x, which is subtracted here. For
  // the slab, half.x 12 stretches 9 to 11 into 108 to 132, and the offset of -120 brings that to
  // -12 to 12.
  m.SetTranslation(CVector3<float>(centre.x - 10.0f * half.x, centre.y, centre.z));
  return m;
}

D3DXMATRIX ToD3dx(CMatrix4<float> const& m)
{
  D3DXMATRIX result;
  // Copies the sixteen floats as they lie, without transposing, so both types must keep the same
  // row order.
  std::memcpy(result.m, m.m, sizeof result.m);
  return result;
}
} // namespace

int RunShadowsPage(CGraphics& graphics, int frames)
{
  // Switched on before the textures are created; the test below then tells whether the device gave
  // both the textures and the effect.
  graphics.GetSettings()->UseShadows(true);
  graphics.CreateShadowTextures();
  if (!graphics.AreShadowsAvailable() || graphics.GetShadowEffect() == nullptr)
  {
    std::fprintf(stderr, "gfxview: no shadows on this device\n");
    return 0;
  }
  CPoint<int> size = graphics.GetResolution();
  // A near plane of 0.5 instead of the default 0.1 cuts the far to near ratio from 1000 to 200,
  // which leaves more depth precision across the scene.
  CDisplayWindow* window = OpenPageWindow(graphics, CVector3<float>(0, 14, kCentreZ - 12), CVector3<float>(0, kGround, kCentreZ), false, 0.5f);

  // The casters and the receiver in sets of their own: the ground must not shadow itself.
  CGraphicsSet casters, ground;
  CVector3<float> const cubes[] = {{0, 3, kCentreZ}, {-5, 2, kCentreZ + 3}, {5, 4, kCentreZ - 2}};
  char const* const types[] = {"RedCube", "BlueCube", "RedCube"};
  for (int i = 0; i < 3; ++i)
  {
    CGraphicalObject* cube = graphics.CreateVisible3dObj(types[i], casters);
    if (cube == nullptr)
    {
      std::fprintf(stderr, "gfxview: no mesh type %s\n", types[i]);
      graphics.DeleteDisplayWindow(window);
      return 0;
    }
    cube->SetWorldMatrix(Box(cubes[i], CVector3<float>(1, 1, 1)));
    cube->Activate();
  }
  CGraphicalObject* slab = graphics.CreateVisible3dObj("BlueCube", ground);
  if (slab == nullptr)
  {
    graphics.DeleteDisplayWindow(window);
    return 0;
  }
  // Centre and half height put the slab at y -1.1 to -1, so its top is exactly kGround, the height
  // the sampled points use.
  slab->SetWorldMatrix(Box(CVector3<float>(0, kGround - 0.05f, kCentreZ), CVector3<float>(12, 0.05f, 12)));
  slab->Activate();
  CLight* light = graphics.CreateLight("MapSetLight", casters);
  if (light == nullptr)
  {
    std::fprintf(stderr, "gfxview: no light type MapSetLight\n");
    graphics.DeleteDisplayWindow(window);
    return 0;
  }
  light->Activate();
  // The light was created in the casters' set; the ground needs it too, and both sets drop it at
  // the end.
  ground.AddLight(light);

  // The first cube's shadow: its centre carried along the light onto the ground.
  CVector3<float> d = light->GetDirection();
  // The number of light directions that span the drop, which needs a light pointing down (d.y
  // below 0). The cube's centre is 4 above the ground, so a d.y of -0.8 gives 5, and a d.x of 0.6
  // would then move the shadow 3 along x.
  float along = (cubes[0].y - kGround) / -d.y;
  CVector3<float> shadow(cubes[0].x + d.x * along, kGround, cubes[0].z + d.z * along);
  CVector3<float> beside(cubes[0].x - 3.0f, kGround, cubes[0].z - 3.0f);

  auto update = [&](int) {
    for (CGraphicsSet* set : {&casters, &ground})
    {
      set->MaintainConstraints();
      set->AddAllToVisibleList();
    }
    window->UpdateFrustum();
  };
  auto draw = [&](int before) {
    // Filled from the casters before the scene begins, as the shadow pass later in the same frame
    // draws with it.
    graphics.RenderShadowTexture(window, casters, CVector3<float>(), 0.0f);
    graphics.BeginScene(false);
    graphics.ClearScene();
    graphics.Render(window, ground, false);
    graphics.Render(window, casters, false);
    // When this answers false the frame keeps its plain picture, and RenderShadowEnd is skipped
    // with the pass.
    if (graphics.RenderShadowBegin(&window->GetCamera(), light))
    {
      // Draws just the ground a second time, over the normal picture, so the cubes themselves
      // receive no shadows.
      graphics.RenderSet(ground, ToD3dx(window->GetCamera().GetViewMatrix()),
                         ToD3dx(window->GetCamera().GetProjectionMatrix()), graphics.GetShadowEffect(), false);
      graphics.RenderShadowEnd();
    }
    graphics.EndScene();
    if (before == 0)
    {
      std::printf("shadows page ready: shadow %06X beside %06X\n",
                  PixelAt(graphics.GetDevice(), size, ScreenOf(*window, size, shadow)),
                  PixelAt(graphics.GetDevice(), size, ScreenOf(*window, size, beside)));
      std::fflush(stdout);
    }
    graphics.PresentScene();
  };
  int const drawn = RunFrames(graphics, frames, {.update = update, .draw = draw});
  casters.RemoveLights();
  ground.RemoveLights();
  graphics.DeleteDisplayWindow(window);
  return drawn;
}
