// The D3DX font's costs on a real window (run it under xvfb-run):
//  - drawing a 200-character paragraph with word breaking (layout, quads, and the driver
//    finishing the frame), and measuring it with DT_CALCRECT alone;
//  - the search for the longest prefix of a long tooltip that, followed by "...", fits a
//    three-line box: every length tried through DrawTextA from the longest down, as the
//    engine's required-size search was written, against the font's fitting search. Both
//    report the length they found (the counter "prefix"), which must be the same;
//  - building a font (face lookup, 224 glyphs rasterised, the atlas uploaded).
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include "bench/benchwindow.h"
#include <epoxy/gl.h>

#include <cstdio>
#include <string>

#include "platform/d3d9/device.h"
#include "platform/d3d9/prefs.h"
#include "platform/d3dxfont/font.h"
#include "platform/win32/debug.h"
#include "platform/win32/window.h"

using namespace Windows;

namespace {

constexpr DWORD kRequiredSizeFormat = DT_CALCRECT | DT_WORDBREAK | DT_NOCLIP;

struct Scene : SBenchWindow {
  ID3DXFont* font = nullptr;

  bool Open() {
    if (!OpenDevice("D3DX font benchmark", "/tmp/qldx-d3dxfont-bench.txt", 640, 480)) return false;
    device->SetRenderState(D3DRS_LIGHTING, 0);
    return D3DXCreateFontA(device, 16, 0, 500, 0, 0, 204, 7, 4, 0, "Arial", &font) == 0;
  }
  Halvik::ID3DXFontImp* Font() const { return static_cast<Halvik::ID3DXFontImp*>(font); }
};

Scene& TheScene() {
  static Scene* scene = nullptr;
  if (!scene) {
    scene = new Scene;
    if (!scene->Open()) std::fprintf(stderr, "d3dxfont_bench: no window or font (run under xvfb-run)\n");
  }
  return *scene;
}

std::string Paragraph() {
  std::string text;
  while (text.size() < 200) text += "The merchants of the northern coast trade furs for grain and salt. ";
  text.resize(200);
  return text;
}

std::string LongTooltip() {
  std::string text;
  for (int i = 0; text.size() < 2000; ++i)
    text += "Province " + std::to_string(i) + " yields taxes, manpower and trade to its owner. ";
  text.resize(2000);
  return text;
}

void BM_DrawParagraph(benchmark::State& state) {
  Scene& s = TheScene();
  if (!s.font) return state.SkipWithError("no font");
  const std::string text = Paragraph();
  for (auto _ : state) {
    RECT rect{10, 10, 310, 400};
    s.font->DrawTextA(nullptr, text.c_str(), -1, &rect, DT_WORDBREAK, 0xFFFFFFFF);
    glFinish();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_DrawParagraph);

void BM_MeasureParagraph(benchmark::State& state) {
  Scene& s = TheScene();
  if (!s.font) return state.SkipWithError("no font");
  const std::string text = Paragraph();
  INT height = 0;
  for (auto _ : state) {
    RECT rect{10, 10, 310, 400};
    height = s.font->DrawTextA(nullptr, text.c_str(), -1, &rect, DT_CALCRECT | DT_WORDBREAK, 0xFFFFFFFF);
    benchmark::DoNotOptimize(height);
  }
  state.counters["height"] = height;
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_MeasureParagraph);

// The box of a 200-pixel tooltip with a 4-pixel border, three lines high.
struct Box {
  RECT rect;
  int32_t limit;
};
Box TooltipBox(const Scene& s) {
  const int32_t step = s.Font()->Atlas().lineHeight * 3 / 2;
  return {{4, 4, 200 - 8, 400}, 4 + s.Font()->Metrics().height['j'] + 2 * step};
}

void BM_RequiredSizeEveryLength(benchmark::State& state) {
  Scene& s = TheScene();
  if (!s.font) return state.SkipWithError("no font");
  const std::string text = LongTooltip();
  const Box box = TooltipBox(s);
  int32_t found = -1;
  std::string candidate;
  for (auto _ : state) {
    found = -1;
    for (int32_t n = int32_t(text.size()) - 2; n >= 2; --n) {
      candidate.assign(text, 0, size_t(n));
      candidate += "...";
      RECT rect = box.rect;
      s.font->DrawTextA(nullptr, candidate.c_str(), -1, &rect, kRequiredSizeFormat, 0xFF000000);
      if (rect.bottom <= box.limit) {
        found = n;
        break;
      }
    }
  }
  state.counters["prefix"] = found;
  state.counters["text_length"] = double(text.size());
}
BENCHMARK(BM_RequiredSizeEveryLength)->Unit(benchmark::kMillisecond);

void BM_RequiredSizeFittingSearch(benchmark::State& state) {
  Scene& s = TheScene();
  if (!s.font) return state.SkipWithError("no font");
  const std::string text = LongTooltip();
  const Box box = TooltipBox(s);
  int32_t found = -1;
  for (auto _ : state) {
    found = s.Font()->FittingPrefix(text, "...", box.rect, kRequiredSizeFormat, box.limit);
    benchmark::DoNotOptimize(found);
  }
  state.counters["prefix"] = found;
  state.counters["text_length"] = double(text.size());
}
BENCHMARK(BM_RequiredSizeFittingSearch)->Unit(benchmark::kMillisecond);

void BM_CreateFont(benchmark::State& state) {
  Scene& s = TheScene();
  if (!s.font) return state.SkipWithError("no font");
  for (auto _ : state) {
    ID3DXFont* font = nullptr;
    D3DXCreateFontA(s.device, 16, 0, 500, 0, 0, 204, 7, 4, 0, "Garamond", &font);
    if (font) font->Release();
  }
}
BENCHMARK(BM_CreateFont)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
