// One frame of the 3D pass at 1024 x 768 (run under xvfb-run): 1,000 cubes of the sample model
// over 10 textures, drawn through the static-mesh effect and through the fixed pipeline. Each
// frame is the set's matrix walk, the visible list, the pass through one display window and the
// present. Prints per frame the draw calls, the texture binds (stage 0 set to a texture), and
// the effect passes (draws issued inside an effect pass: a block draws once per pass).
// Targets: 10 texture binds a frame, under 16 ms a frame.
// ShadowFrame adds the shadow passes to the frame with the effect: the cubes drawn from the light
// into the shadow map (sizes 1024 and 2048), then once more as receivers over the scene.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "bench/benchgraphics.h"
#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textlexer.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/displaywindow.h"
#include "engine/graphics/graphicsset.h"
#include "engine/graphics/light.h"
#include "platform/d3d9/device.h"
#include "platform/d3d9/texturestages.h"
#include "platform/d3dxmath/d3dxtypes.h"
#include "tests/engine/graphics/forwardingdevice.h"

namespace
{
using namespace Windows;
constexpr int kWidth = 1024, kHeight = 768, kCubes = 1000, kTextures = 10;

// Counts what the frame asks of the device on its way to the real one.
class CCountingDevice : public CForwardingDevice
{
public:
  using CForwardingDevice::CForwardingDevice;
  HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override
  {
    if (stage == 0 && texture != nullptr)
      ++binds;
    return m_pInner->SetTexture(stage, texture);
  }
  HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT base, UINT minIndex, UINT count, UINT start,
                               UINT primitives) override
  {
    ++draws;
    if (static_cast<Halvik::IDirect3DDeviceImp*>(m_pInner)->Stages().EffectInControl() != nullptr)
      ++passes;
    return m_pInner->DrawIndexedPrimitive(type, base, minIndex, count, start, primitives);
  }
  long draws = 0, binds = 0, passes = 0;
};

// The owner with the counting device in front of the real one; the types are prepared after
// the swap, so their meshes draw through it too.
class CCountedGraphics : public TCountedGraphics<CCountingDevice>
{
public:
  CCountedGraphics(HWND window, CGraphicsSettings& settings) : TCountedGraphics(window, settings)
  {
    // Effects are compiled on the real device; the types then find this one by name.
    m_EffectHandler.AddEffect("gfx/FX/staticmesh.fx", "gfx/FX/staticmesh.fx", RealDevice());
  }
};

// The cube types: Tint0 .. Tint9 with the effect, Plain0 .. Plain9 without.
std::string Definitions()
{
  std::string text = "objectTypes = {\n";
  for (int i = 0; i < kTextures; ++i)
  {
    std::string texture = "\ttextureFile = \"gfx/models/tint_" + std::to_string(i) + ".dds\"\n";
    text += "meshType = {\n\tname = \"Tint" + std::to_string(i) +
            "\"\n\txFile = \"gfx/models/cube_text.x\"\n\teffectFile = \"gfx/FX/staticmesh.fx\"\n" + texture + "}\n";
    text += "meshType = {\n\tname = \"Plain" + std::to_string(i) + "\"\n\txFile = \"gfx/models/cube_text.x\"\n" +
            texture + "}\n";
  }
  return text + "}\n";
}

struct SScene : TBenchGraphics<CCountedGraphics>
{
  CDisplayWindow* view = nullptr;
  CGraphicsSet sets[2];  // with the effect, without

  SScene() : TBenchGraphics(kWidth, kHeight) {}

  bool Open()
  {
    if (!OpenGraphics("render_bench"))
      return false;
    for (char const* file : {"interface/core.gfx"})
    {
      CReader reader(new CTextLexer(CString(file)), "UNNAMED_SESSION");
      graphics->Read(reader);
    }
    std::string text = Definitions();
    CBlob blob;
    blob.Append(text.data(), static_cast<unsigned long>(text.size()));
    CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
    graphics->Read(reader);
    graphics->InitGraphics();
    view = graphics->CreateDisplayWindow(CRect<unsigned short>(0, 0, kWidth, kHeight), CVector3<float>(0, 0, -100),
                                         CVector3<float>(0, 0, 0), CVector3<float>(0, 1, 0), false, 0.8f,
                                         float(kWidth) / kHeight, 1.0f, 500.0f, false);
    view->GetCamera().CalculateViewMatrix();
    // 40 x 25 cubes, neighbours of one row on different textures.
    for (int s = 0; s < 2; ++s)
    {
      for (int i = 0; i < kCubes; ++i)
      {
        std::string type = (s == 0 ? "Tint" : "Plain") + std::to_string(i % kTextures);
        CGraphicalObject* cube = graphics->CreateVisible3dObj(type.c_str(), sets[s]);
        if (cube == nullptr)
          return false;
        cube->SetWorldMatrix(0, 0, 0, CVector3<float>(-10.0f + 2.5f * float(i % 40 - 20), 2.5f * float(i / 40 - 12), 0));
        cube->Activate();
      }
      if (CLight* light = graphics->CreateLight("MapSetLight", sets[s]))
        light->Activate();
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
      std::fprintf(stderr, "render_bench: no display or device (run under xvfb-run)\n");
      scene = nullptr;
    }
  }
  return scene;
}

void Frame(benchmark::State& state)
{
  SScene* scene = Scene();
  if (scene == nullptr)
  {
    state.SkipWithError("no device");
    return;
  }
  CGraphicsSet& set = scene->sets[state.range(0) != 0 ? 0 : 1];
  CCountingDevice& counter = *scene->graphics->counter;
  counter.draws = counter.binds = counter.passes = 0;
  long frames = 0;
  for (auto _ : state)
  {
    set.MaintainConstraints();
    set.AddAllToVisibleList();
    scene->graphics->BeginScene(false);
    scene->graphics->ClearScene();
    scene->graphics->Render(scene->view, set, false);
    scene->graphics->EndScene();
    scene->graphics->PresentScene();
    ++frames;
  }
  double n = frames > 0 ? double(frames) : 1.0;
  state.counters["draw_calls"] = double(counter.draws) / n;
  state.counters["texture_binds"] = double(counter.binds) / n;
  state.counters["effect_passes"] = double(counter.passes) / n;
  state.counters["cubes"] = kCubes;
}
BENCHMARK(Frame)->ArgName("effect")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void ShadowFrame(benchmark::State& state)
{
  SScene* scene = Scene();
  if (scene == nullptr)
  {
    state.SkipWithError("no device");
    return;
  }
  CCountedGraphics& graphics = *scene->graphics;
  scene->settings.UseShadows(true);
  scene->settings.SetShadowSize(static_cast<int>(state.range(0)));
  graphics.CreateShadowTextures();
  if (!graphics.AreShadowsAvailable() || graphics.GetShadowEffect() == nullptr)
  {
    state.SkipWithError("no shadows on this device");
    return;
  }
  CGraphicsSet& set = scene->sets[0];
  CLight* light = set.GetLightList().GetSize() > 0 ? set.GetLightList()[0] : nullptr;
  CCamera& camera = scene->view->GetCamera();
  D3DXMATRIX view, projection;
  std::memcpy(view.m, camera.GetViewMatrix().m, sizeof view.m);
  std::memcpy(projection.m, camera.GetProjectionMatrix().m, sizeof projection.m);
  CCountingDevice& counter = *graphics.counter;
  counter.draws = counter.binds = counter.passes = 0;
  long frames = 0;
  for (auto _ : state)
  {
    set.MaintainConstraints();
    set.AddAllToVisibleList();
    graphics.RenderShadowTexture(scene->view, set, CVector3<float>(), 0.0f);
    graphics.BeginScene(false);
    graphics.ClearScene();
    graphics.Render(scene->view, set, false);
    if (graphics.RenderShadowBegin(&camera, light))
    {
      graphics.RenderSet(set, view, projection, graphics.GetShadowEffect(), false);
      graphics.RenderShadowEnd();
    }
    graphics.EndScene();
    graphics.PresentScene();
    ++frames;
  }
  graphics.ReleaseShadowTextures();
  scene->settings.UseShadows(false);
  double n = frames > 0 ? double(frames) : 1.0;
  state.counters["draw_calls"] = double(counter.draws) / n;
  state.counters["shadow_size"] = double(state.range(0));
}
BENCHMARK(ShadowFrame)->ArgName("shadow_size")->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond)->MinTime(2.0);
} // namespace

BENCHMARK_MAIN();
