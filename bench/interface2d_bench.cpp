// The interface's 2D pieces at 1024 x 768 (run under xvfb-run).
// BM_Frame: one frame of 500 sprites of the sample button (in runs of equal state, so of equal
// technique) and 50 tile windows of mixed sizes (the shared geometry is rebuilt whenever the
// size changes); prints the draw calls and the effect begins a frame (one per run of equal
// effect and technique in the 2D list, one per tile drawn through the effect).
// BM_RequiredSize: cutting a text of 2,000 characters to a box of three lines, by trying every
// length from the longest down (plain) and by the font's bisection (quick); both find the same cut.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/benchgraphics.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textlexer.h"
#include "engine/graphics/d3dfont.h"
#include "platform/d3d9/device.h"

namespace
{
using namespace Windows;
constexpr int kWidth = 1024, kHeight = 768, kSprites = 500, kTiles = 50;

using CCountedGraphics = TCountedGraphics<CDrawCountingDevice>;

struct SScene : TBenchGraphics<CCountedGraphics>
{
  int tilesWithEffect = 0;

  SScene() : TBenchGraphics(kWidth, kHeight) {}

  bool Open()
  {
    if (!OpenGraphics("interface2d_bench"))
      return false;
    CReader reader(new CTextLexer(CString("interface/interface2d.gfx")), "UNNAMED_SESSION");
    graphics->Read(reader);
    graphics->InitGraphics();
    CString noText;
    for (int i = 0; i < kSprites; ++i)
    {
      CGraphicalObject* sprite = graphics->CreateVisible2dObj("GFX_sample_button", nullptr, false, noText);
      if (sprite == nullptr)
        return false;
      sprite->SetState(static_cast<unsigned short>(1 + i * 4 / kSprites));
      sprite->UpdateTechnique();
      sprite->Activate();
      sprite->MoveTo(CPoint<int>(i % 30 * 34, i / 30 * 34));
    }
    for (int i = 0; i < kTiles; ++i)
    {
      CGraphicalObject* tile = graphics->CreateVisible2dObj("GFX_tile_window", nullptr, false, noText);
      if (tile == nullptr)
        return false;
      tile->SetSize(CVector2<short>(static_cast<short>(100 + i % 5 * 40), static_cast<short>(60 + i % 3 * 30)));
      tile->SetState(static_cast<unsigned short>(i % 2));  // every other one through the effect
      tilesWithEffect += i % 2;
      tile->Activate();
      tile->MoveTo(CPoint<int>(i % 10 * 100, 400 + i / 10 * 70));
    }
    return true;
  }
};

SScene* Scene()
{
  static SScene* scene = nullptr;
  static bool tried = false;
  if (!tried)
  {
    tried = true;
    scene = new SScene();
    if (!scene->Open())
    {
      std::fprintf(stderr, "interface2d_bench: no display or device (run under xvfb-run)\n");
      scene = nullptr;
    }
  }
  return scene;
}

// Runs of equal effect and technique in the frame's 2D list, as the list begins them.
long EffectRuns(CGraphics& graphics)
{
  long runs = 0;
  ID3DXEffect* current = nullptr;
  CString technique;
  CList<CGraphicalObject*> const& list = graphics.Get2dRenderList();
  for (CList<CGraphicalObject*>::Iterator it = list.GetHead(); it.IsValid(); ++it)
  {
    ID3DXEffect* effect = (*it)->GetEffect();
    if (effect != nullptr && (effect != current || !((*it)->GetTechnique() == technique)))
      ++runs;
    current = effect;
    technique = effect != nullptr ? (*it)->GetTechnique() : CString();
  }
  return runs;
}

void BM_Frame(benchmark::State& state)
{
  SScene* scene = Scene();
  if (scene == nullptr)
  {
    state.SkipWithError("no device");
    return;
  }
  CCountedGraphics& graphics = *scene->graphics;
  graphics.counter->draws = 0;
  long frames = 0;
  for (auto _ : state)
  {
    graphics.BeginScene(false);
    graphics.ClearScene();
    graphics.Render2dObjectsToScreen(false);
    graphics.EndScene();
    graphics.PresentScene();
    ++frames;
  }
  double n = frames > 0 ? double(frames) : 1.0;
  state.counters["draw_calls"] = double(graphics.counter->draws) / n;
  state.counters["effect_begins"] = double(EffectRuns(graphics) + scene->tilesWithEffect);
  state.counters["sprites"] = kSprites;
  state.counters["tiles"] = kTiles;
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RequiredSize(benchmark::State& state)
{
  SScene* scene = Scene();
  if (scene == nullptr)
  {
    state.SkipWithError("no device");
    return;
  }
  auto* font = dynamic_cast<CD3dFont*>(scene->graphics->GetFont("Arial12"));
  std::string text;
  for (int i = 0; text.size() < 2000; ++i)
    text += "word" + std::to_string(i % 97) + " ";
  text.resize(2000);
  CString whole(text);
  CVector2<unsigned int> border(4, 2);
  int height = 3 * font->GetHeightOfString("Ag") + 6;
  CString quick, plain;
  font->GetRequiredSize(whole, quick, 300, height, border);
  font->GetRequiredSizeBySearch(whole, plain, 300, height, border);
  if (!(quick == plain))
  {
    state.SkipWithError("the quick cut differs from the plain search");
    return;
  }
  bool bisect = state.range(0) != 0;
  for (auto _ : state)
  {
    CString shortened;
    if (bisect)
      font->GetRequiredSize(whole, shortened, 300, height, border);
    else
      font->GetRequiredSizeBySearch(whole, shortened, 300, height, border);
    benchmark::DoNotOptimize(shortened);
  }
  state.counters["cut_length"] = quick.GetSize();
}
BENCHMARK(BM_RequiredSize)->ArgName("quick")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
