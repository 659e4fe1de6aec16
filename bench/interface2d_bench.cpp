// The interface's 2D pieces at 1024 x 768 (run under xvfb-run).
// BM_Frame: one frame of 500 sprites of the sample button (in runs of equal state, so of equal
// technique) and 50 tile windows of mixed sizes (the shared geometry is rebuilt whenever the
// size changes); prints the draw calls and the effect begins a frame (one per run of equal
// effect and technique in the 2D list, one per tile drawn through the effect).
// BM_RequiredSize: cutting a text of 2,000 characters to a box of three lines, by trying every
// length from the longest down (plain) and by the font's bisection (quick); both find the same cut.

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/graphicssettings.h"
#include "engine/frame/platformsystem.h"
#include "engine/graphics/d3dfont.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/graphicsprobe.h"
#include "platform/d3d9/device.h"
#include "platform/d3d9/prefs.h"
#include "platform/shell/sdlbackend.h"
#include "platform/win32/debug.h"
#include "platform/win32/window.h"
#include "tests/engine/graphics/forwardingdevice.h"

namespace
{
using namespace Windows;
constexpr int kWidth = 1024, kHeight = 768, kSprites = 500, kTiles = 50;

class CCountingDevice : public CForwardingDevice
{
public:
  using CForwardingDevice::CForwardingDevice;
  HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT start, UINT count) override
  {
    ++draws;
    return m_pInner->DrawPrimitive(type, start, count);
  }
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT count, const void* data, UINT stride) override
  {
    ++draws;
    return m_pInner->DrawPrimitiveUP(type, count, data, stride);
  }
  long draws = 0;
};

class CCountedGraphics : public CGraphics
{
public:
  CCountedGraphics(HWND window, CGraphicsSettings& settings) : CGraphics(window, settings)
  {
    m_pReal = m_pDevice;
    counter = new CCountingDevice(m_pDevice);
    m_pDevice = counter;
  }
  ~CCountedGraphics() override
  {
    m_pDevice = m_pReal;
    delete counter;
  }
  CCountingDevice* counter;

private:
  IDirect3DDevice9* m_pReal;
};

class CWindowedSettings : public CGraphicsSettings
{
public:
  CWindowedSettings()
  {
    SetFullscreen(false);
    SetSize(CPoint<int>(kWidth, kHeight));
    _nMultisampling = 0;
  }
};

struct SScene
{
  Halvik::CSdlWindowBackend backend{std::function<void(SDL_Event const&)>()};
  HWND window = nullptr;
  CWindowedSettings settings;
  CCountedGraphics* graphics = nullptr;
  int tilesWithEffect = 0;

  bool Open()
  {
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
      return false;
    Halvik::setLayerLogPath("interface2d_bench_layer.txt");
    Halvik::Prefs::me().setDefaultsFilename(PROJECT_SOURCE_DIR "/platform/d3d9/defaults.plist");
    Halvik::InstallWindowBackend(&backend);
    std::filesystem::current_path(PROJECT_SOURCE_DIR "/data");
    CSystem::SetInstance(new CMSWIN_DX_System);
    window = CreateWindowExA(0, "bench", "interface2d_bench", WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr,
                             nullptr, nullptr);
    CD3dGraphicsProbe probe;
    CGraphicsSettings::SetProbe(&probe);
    settings.Init();
    CGraphicsSettings::SetProbe(nullptr);
    try
    {
      graphics = new CCountedGraphics(window, settings);
    }
    catch (CGraphicsDeviceError const&)
    {
      return false;
    }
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
