// The sample bitmap font at 1024 x 768 (run under xvfb-run).
// BM_RenderToScreen/cached:1: 40 texts of about 30 characters a frame, each found in the
// layout cache and drawn with one call; cached:0 empties the cache first, so every text is laid
// out, stored and drawn again. Prints the draw calls a text.
// BM_FillVertexBuffer: 300 province names of 20 characters into one caller's array (target:
// under 1 ms); prints the vertices written.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/benchgraphics.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textlexer.h"
#include "engine/graphics/bitmapfont.h"
#include "platform/d3d9/device.h"
#include "platform/d3dxmath/d3dxmath.h"

namespace
{
using namespace Windows;
constexpr int kWidth = 1024, kHeight = 768, kTexts = 40, kNames = 300;

using CCountedGraphics = TCountedGraphics<CDrawCountingDevice>;

struct SScene : TBenchGraphics<CCountedGraphics>
{
  CBitmapFont* font = nullptr;

  SScene() : TBenchGraphics(kWidth, kHeight) {}

  // False as well when the font is missing, is of another type (the cast gives null) or reports no
  // line height, so a scene that opened has a usable font.
  bool Open()
  {
    if (!OpenGraphics("bitmapfont_bench"))
      return false;
    // The relative path resolves only because OpenGraphics has already moved the working folder to
    // the sample data.
    CReader reader(new CTextLexer(CString("interface/bitmapfonts.gfx")), "UNNAMED_SESSION");
    graphics->Read(reader);
    graphics->InitGraphics();
    font = dynamic_cast<CBitmapFont*>(graphics->GetFont("Sample_BitmapFont"));
    return font != nullptr && font->GetLineHeight() > 0;
  }
};

// Both benchmarks share one window and device. The first call opens them and later calls return
// the same result; a failure is remembered too, so null comes back without a second attempt and
// each caller must check for it.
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
      std::fprintf(stderr, "bitmapfont_bench: no display, device or sample font (run under xvfb-run)\n");
      scene = nullptr;
    }
  }
  return scene;
}

void BM_RenderToScreen(benchmark::State& state)
{
  SScene* scene = Scene();
  if (scene == nullptr)
  {
    state.SkipWithError("no device");
    return;
  }
  bool const cached = state.range(0) != 0;
  CBitmapFont& font = *scene->font;
  std::vector<CString> texts;
  // The numbers make all 40 texts different, so no text can reuse the layout of another in the
  // same frame.
  for (int i = 0; i < kTexts; ++i)
    texts.push_back(CString("\xA7YIncome " + std::to_string(100 + i) + "\xA7W ducats in month " + std::to_string(i)));
  IDirect3DDevice9* device = scene->graphics->GetDevice();
  D3DXMATRIX identity, projection;
  D3DXMatrixIdentity(&identity);
  D3DXMatrixOrthoLH(&projection, float(kWidth), float(kHeight), -2.0f, 2.0f);
  // Starts every run with an empty cache: with cached:1 the first frame fills it, so over 100
  // frames at most 3960 of 4000 texts hit, 0.99 a text.
  font.OnLostDevice();
  long draws = 0, drawnTexts = 0, hits = 0;
  for (auto _ : state)
  {
    // Inside the timed loop, so the cost of emptying the cache is part of the cached:0 time.
    if (!cached)
      font.OnLostDevice();
    scene->graphics->BeginScene(false);
    scene->graphics->ClearScene();
    device->SetTransform(D3DTS_WORLD, &identity);
    device->SetTransform(D3DTS_VIEW, &identity);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    device->SetRenderState(D3DRS_ZENABLE, 0);
    // The device's counter is never reset, so the frame's share is a difference, taken after the
    // clear to cover the texts alone.
    long before = scene->graphics->counter->draws;
    CVector2<int> screen;
    for (int i = 0; i < kTexts; ++i)
    {
      // Two columns, 20 rows: text 39 goes to x = 20 + 1 * 500 = 520, y = 20 + 19 * 36 = 704,
      // still inside the window.
      font.RenderToScreen(texts[i], FONT_FORMAT_LEFT, GUI_UPPER_LEFT, CRect<int>(20 + i % 2 * 500, 20 + i / 2 * 36, 400, 30),
                          CVector2<int>(0, 0), screen);
      hits += font.GetLastScreenStats().cacheHit;
    }
    draws += scene->graphics->counter->draws - before;
    drawnTexts += kTexts;
    scene->graphics->EndScene();
    scene->graphics->PresentScene();
  }
  // Avoids a division by zero when no frame ran.
  double n = drawnTexts > 0 ? double(drawnTexts) : 1.0;
  state.counters["draw_calls_a_text"] = double(draws) / n;
  state.counters["cache_hits_a_text"] = double(hits) / n;
  state.counters["texts"] = kTexts;
}
BENCHMARK(BM_RenderToScreen)->ArgName("cached")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_FillVertexBuffer(benchmark::State& state)
{
  SScene* scene = Scene();
  if (scene == nullptr)
  {
    state.SkipWithError("no device");
    return;
  }
  CBitmapFont& font = *scene->font;
  std::vector<CString> names;
  for (int i = 0; i < kNames; ++i)
  {
    std::string name = "Province of Nr" + std::to_string(1000 + i) + " Ost";
    // Cuts 22 characters to exactly 20, "Province of Nr1000 O"; the array size below relies on
    // that length.
    name.resize(20, 'a');
    names.push_back(CString(name));
  }
  // Six vertices a character, 36000 in all; the names are packed one after another from the start.
  std::vector<SBitmapVertex> vertices(size_t(kNames) * 20 * 6);
  CVector3<float> up(0, 0, 1), right(1, 0, 0);
  long written = 0;
  for (auto _ : state)
  {
    // Every pass overwrites the same array, so the counter reports one pass and not the sum.
    written = 0;
    for (int i = 0; i < kNames; ++i)
      written += font.FillVertexBuffer(vertices.data() + written, names[i], CVector3<float>(float(i) * 30.0f, 0.5f, 40.0f),
                                       up, right, 1.5f);
    // Keeps the compiler from dropping the writes as unused.
    benchmark::DoNotOptimize(vertices.data());
  }
  state.counters["vertices"] = double(written);
  state.counters["names"] = kNames;
}
BENCHMARK(BM_FillVertexBuffer)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
