/*
 * Lays a movement arrow along a three-leg route over rolling ground, sets gun smoke, a fire and a
 * panel beside it, and runs them through RunFrames. The setup fills one graphics set, which the
 * two lambdas given to the loop share by reference: the update moves the arrow and queues the set,
 * the draw renders it. The flag announced links them, since the draw raises it after printing the
 * first frame's colours and the update then changes from a half-leg jump to single steps.
 */
#include "tools/gfxview/effectspage.h"

#include <cmath>
#include <cstdio>

#include "engine/graphics/arrowtype.h"
#include "engine/graphics/displaywindow.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/graphicsset.h"
#include "engine/graphics/multipartarrow.h"
#include "engine/graphics/panelobject.h"
#include "engine/graphics/particleobject.h"
#include "platform/d3d9/d3d9.h"
#include "tools/gfxview/frameloop.h"
#include "tools/gfxview/framepixels.h"

using namespace Windows;

namespace
{
// Ground that rolls along x.
float Ground(float x, float)
{
  return 0.4f * std::sin(x * 0.9f);
}

// Feeds Ground to the multipart arrow through the GetHeight override, so the arrow and the points
// sampled in the draw step rest on the same surface.
class CRollingArrow : public CMultipartArrow
{
public:
  CRollingArrow(CArrowType* type, CGraphics& graphics, CGraphicsSet& set, CList<CList<CVector3<float>>> const& paths,
                CList<CVector3<float>> const& origins)
      : CMultipartArrow(type, graphics, set, paths, origins, 0, false)
  {
    // Virtual calls made from this body reach the GetHeight below; made while the base constructor
    // runs, they would not.
    Initialise();
  }
  float GetHeight(float x, float z) override { return Ground(x, z); }
};

}  // namespace

int RunEffectsPage(CGraphics& graphics, int frames)
{
  CPoint<int> size = graphics.GetResolution();
  CDisplayWindow* window = OpenPageWindow(graphics, CVector3<float>(4, 9, -6), CVector3<float>(4, 0, 1), false);
  CGraphicsSet set;

  // Three legs from x 0 to 9, wavering in z; each part placed at its origin.
  CList<CList<CVector3<float>>> paths;
  CList<CVector3<float>> origins;
  for (int leg = 0; leg < 3; ++leg)
  {
    CList<CVector3<float>> path;
    for (int i = 0; i <= 3; ++i)
    {
      // The last point of a leg is also the first of the next: leg 0 covers x 0 to 3, leg 1 x 3 to
      // 6 and leg 2 x 6 to 9, so the route has no gaps.
      float x = static_cast<float>(leg * 3 + i);
      path.Append(CVector3<float>(x, 0.0f, 0.8f * std::sin(x * 0.5f)));
    }
    paths.Append(path);
    origins.Append(path.GetHeadData());
  }
  auto* type = dynamic_cast<CArrowType*>(graphics.GetType("MoveArrow"));
  if (type == nullptr)
  {
    std::fprintf(stderr, "gfxview: no arrow type MoveArrow\n");
    graphics.DeleteDisplayWindow(window);
    return 0;
  }
  // Declared after the set it is built on, so it is destroyed before it.
  CRollingArrow arrow(type, graphics, set, paths, origins);
  for (CArrowPart* part : arrow.GetParts())
    part->SetWorldMatrix(0, 0, 0, part->GetOrigin());
  arrow.Activate();

  auto particles = [&](char const* name, CParticleObject::EEffectType effect, int count, CVector3<float> at) {
    // A name that gives no particle object ends as null and the page goes on without it, so later
    // uses of the result test for null.
    auto* object = dynamic_cast<CParticleObject*>(graphics.CreateParticle(name, set));
    if (object != nullptr)
    {
      object->CreateParticles(effect, count, CMatrix4<float>());
      object->SetWorldMatrix(0, 0, 0, at);
      object->Activate();
    }
    return object;
  };
  CParticleObject* smoke = particles("gun_smoke", CParticleObject::EFFECT_GUN_SMOKE, 60, CVector3<float>(2, 1, 3));
  CParticleObject* fire = particles("fire", CParticleObject::EFFECT_FIRE, 60, CVector3<float>(6, 0.5f, 3));
  if (fire != nullptr)
    fire->SetPercentageToShow(0.8f);
  auto* panel = dynamic_cast<CPanelObject*>(graphics.CreateVisible3dObj("WhitePanel", set));
  if (panel != nullptr)
    panel->Activate();
  CMatrix4<float> panelPlace;
  panelPlace.SetTranslation(CVector3<float>(9, 1, 3));

  bool announced = false;
  // Advance takes a relative amount: the state climbs by 1 a frame, and at 300 it is given -300,
  // which brings it back to 0 for another round.
  auto update = [&](int) {
    // Half of the first part walked when the page is announced, then on around the route.
    if (!announced)
      arrow.Advance(50);
    else
      arrow.Advance(arrow.GetState() >= 300 ? -arrow.GetState() : 1);
    // Starts the smoke again when as many restart indices as sprites are listed; until then the
    // running effect is left alone.
    if (smoke != nullptr && smoke->GetRestartIndices().size() == smoke->GetSprites().size())
      smoke->RestartEffect();
    set.MaintainConstraints();
    if (panel != nullptr)
      panel->SetAbsoluteWorldMatrix(panelPlace);
    set.AddAllToVisibleList();
    window->UpdateFrustum();
  };
  auto draw = [&](int) {
    graphics.BeginScene(false);
    graphics.ClearScene();
    graphics.Render(window, set, false);
    graphics.EndScene();
    if (!announced)
    {
      // The middles of the first and third legs, 0.6 above the ground. The z repeats the path
      // loop's formula, 0.8 * sin(x * 0.5): x 1.5 gives sin(0.75) and x 7.5 gives sin(3.75), so a
      // change to the route must be made here too.
      CPoint<int> walked = ScreenOf(*window, size, CVector3<float>(1.5f, Ground(1.5f, 0) + 0.6f, 0.8f * std::sin(0.75f)));
      CPoint<int> ahead = ScreenOf(*window, size, CVector3<float>(7.5f, Ground(7.5f, 0) + 0.6f, 0.8f * std::sin(3.75f)));
      std::printf("effects page ready: walked %06X ahead %06X\n", PixelAt(graphics.GetDevice(), size, walked),
                  PixelAt(graphics.GetDevice(), size, ahead));
      std::fflush(stdout);
      announced = true;
    }
    graphics.PresentScene();
  };
  int const drawn = RunFrames(graphics, frames, {.update = update, .draw = draw});
  graphics.DeleteDisplayWindow(window);
  return drawn;
}
