// The town of the province panel on a device (run under xvfb-run): one input event's picking
// over a town of 100 buildings (the target: under 0.2 ms), and one frame of the sample town.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/benchgraphics.h"
#include "engine/frame/inputevent.h"
#include "engine/frame/mouse.h"
#include "game/map/graphicalculture.h"
#include "game/worldmap/cityview.h"
#include "tests/engine/foundation/scriptfixture.h"

namespace
{
namespace fs = std::filesystem;

// The pointer stays at one point inside the 640 x 480 window, so every iteration does the same
// pick.
class CPlacedMouse : public CNullMouse
{
public:
  CPoint<int> GetAbsPos() override { return {250, 170}; }
};

// Every house a building, so that each is tested against the ray.
class CHousesHost : public CCityViewHost
{
public:
  bool IsClickale(CString const&) const override { return true; }
  void SetMouseOver(CString const&) override {}
  void ResetMouseOver() override {}
  void BuildingClicked(CString const&) override {}
  void ResetCityView() override {}
};

// Both benchmarks share one device, opened on the first call. The static initialiser runs once, so
// a failed opening is not retried; callers test the graphics pointer and skip.
TBenchGraphics<CGraphics>& Bench()
{
  static TBenchGraphics<CGraphics> bench(640, 480);
  static bool const open = [] {
    if (!bench.OpenGraphics("cityview_bench"))
      return false;
    SScriptInput cultures("latingfx northgfx southgfx\n");
    CGraphicalCultureTypeDataBase::AccessInstance()->InitFromFile(cultures.TextReader().release());
    return true;
  }();
  (void)open;
  return bench;
}

// A town of 10 x 10 houses in front of the overview camera, written beside the binary.
std::string HundredHouses()
{
  fs::path const folder = fs::path(BENCH_BINARY_DIR) / "cityview_town";
  fs::create_directories(folder / "scenes" / "hundred");
  fs::create_directories(folder / "objects" / "common");
  // Overwriting lets a second run reuse the folder; without it the copy would throw on the
  // existing file.
  fs::copy_file(PROJECT_SOURCE_DIR "/data/gfx/cityview/objects/common/generichouse.x",
                folder / "objects" / "common" / "generichouse.x", fs::copy_options::overwrite_existing);
  std::ofstream out(folder / "scenes" / "hundred" / "positions.x");
  out << "xof 0303txt 0032\nFrame SCENE_ROOT {\n";
  // Writes an identity rotation with the position in the last row. Z is negated on the way out, so
  // the camera's -900 is stored as 900.
  auto frame = [&out](std::string const& name, float x, float y, float z) {
    out << "Frame " << name << " { FrameTransformMatrix { 1,0,0,0,0,1,0,0,0,0,1,0," << x << "," << y << "," << -z
        << ",1;; } }\n";
  };
  frame("camera_main", 0, 100, -900);
  frame("target_main", 0, 0, 0);
  // The column is i % 10 and the row i / 10, divided as integers before the cast. Spaced by 60 and
  // shifted by 270, the grid is centred on the target: house 37 has x = 150 and z = -90, stored as
  // 90.
  for (int i = 0; i < 100; ++i)
    frame("generichouse_" + std::to_string(i), float(i % 10) * 60 - 270, 20, float(i / 10) * 60 - 270);
  out << "}\n";
  // The caller gets a folder prefix ending in a slash. The stream closes on return, so the
  // positions are on disk before the scene is created.
  return folder.string() + "/";
}

void BM_PickOverHundredBuildings(benchmark::State& state)
{
  if (Bench().graphics == nullptr)
  {
    state.SkipWithError("no device");
    return;
  }
  CCityView view(Bench().graphics);
  CHousesHost host;
  view.SetProvinceView(&host);
  view.CreateScene(CString(HundredHouses().c_str()), CString("hundred"), 2);
  view.SetCurrentCulture(2);
  view.ResetCamera();
  view.Show();
  // No frame is updated or drawn in this benchmark, so the constraints are maintained once by hand
  // before the first pick.
  view.GetCultureSet(2)->MaintainConstraints();
  CPlacedMouse mouse;
  for (auto _ : state)
  {
    // The event is built inside the loop, so its construction is part of the measured time.
    CInputEvent event(&mouse, CInputEvent::MOUSE_MOVED, CInputEvent::MOUSE_LEFT);
    view.ProcessInput(event, &mouse);
  }
  // Shows how many objects the picking really had, a check that the town was loaded.
  state.counters["objects"] = double(view.GetObjects(2)->size());
}
BENCHMARK(BM_PickOverHundredBuildings)->Unit(benchmark::kMicrosecond);

void BM_FrameOfTheSampleTown(benchmark::State& state)
{
  if (Bench().graphics == nullptr)
  {
    state.SkipWithError("no device");
    return;
  }
  CGraphics& graphics = *Bench().graphics;
  CCityView view(&graphics);
  view.CreateScene(CString("gfx\\cityview\\"), CString("northgfx"), 2);
  view.SetCurrentCulture(2);
  view.ResetCamera();
  view.Show();
  for (auto _ : state)
  {
    graphics.BeginScene(true);
    // A fixed step makes every frame advance the town equally, whatever time the previous one
    // took.
    view.Update(1.0f);
    view.Render();
    graphics.EndScene();
    // Presenting is timed too, so the result covers the whole frame and not just the drawing
    // calls.
    graphics.PresentScene();
  }
}
BENCHMARK(BM_FrameOfTheSampleTown)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
