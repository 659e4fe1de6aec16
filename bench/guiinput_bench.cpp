// The interface object's input pass at 1024 x 768 (run under xvfb-run).
// BM_InputPass: 2,000 live standard buttons of the sample button sprite, 200 of them stacked
// under the mouse, and 1, 5 or 20 mouse events a pass (moves, which no button takes, so each
// is offered to all 200); the pass as the idler runs it each frame: the mouse check, the
// offers, the update of every button. Target: under 0.5 ms a pass.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/benchgraphics.h"
#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/guisettings.h"
#include "engine/frame/inputevent.h"
#include "engine/frame/mouse.h"
#include "engine/graphics/displaywindow.h"
#include "engine/gui/buttonstandard.h"
#include "engine/gui/gui.h"

namespace
{
constexpr int kWidth = 1024, kHeight = 768, kButtons = 2000, kUnderMouse = 200;
CPoint<int> const kMouse(520, 400);

class CStillMouse : public CNullMouse
{
public:
  CPoint<int> GetAbsPos() override { return kMouse; }
};

struct SPage : TBenchGraphics<CGraphics>
{
  std::unique_ptr<CGUISettings> settings;
  std::unique_ptr<CGui> gui;
  CStillMouse mouse;

  SPage() : TBenchGraphics(kWidth, kHeight) {}

  bool Open()
  {
    if (!OpenGraphics("guiinput_bench"))
      return false;
    CReader sprites(new CTextLexer(CString("interface/interface2d.gfx")), "UNNAMED_SESSION");
    graphics->Read(sprites);
    graphics->InitGraphics();
    graphics
        ->CreateDisplayWindow(CRect<unsigned short>(0, 0, kWidth, kHeight), CVector3<float>(0, 0, -10),
                              CVector3<float>(0, 0, 0), CVector3<float>(0, 1, 0), false, 0.8f,
                              float(kWidth) / kHeight, 0.1f, 100.0f, false)
        ->GetCamera()
        .Activate();
    settings = std::make_unique<CGUISettings>();
    gui = std::make_unique<CGui>(*graphics, *settings);
    std::string const records =
        "guitypes = { guiButtonType = { name = \"bench_button\" quadTextureSprite = \"GFX_sample_button\" } }\n";
    CBlob blob;
    blob.Append(records.data(), static_cast<unsigned long>(records.size()));
    CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
    gui->Read(reader);
    gui->InitGUI();
    for (int i = 0; i < kButtons; ++i)
    {
      CButtonStandard* button = gui->CreateButtonStandard(CString("bench_button"));
      if (button == nullptr || button->AccessSprite() == nullptr)
        return false;
      // The first ones stacked under the mouse, the rest in a grid beside it.
      button->MoveTo(i < kUnderMouse ? CVector2<short>(static_cast<short>(kMouse.x - 10), static_cast<short>(kMouse.y - 10))
                                     : CVector2<short>(static_cast<short>(i % 30 * 16), static_cast<short>(i / 30 * 5)));
      button->Show();
    }
    // Drawn once with the mouse where it stays: the pass's check reads what the frame found.
    graphics->CheckMouseOver(CVector2<float>(float(kMouse.x), float(kMouse.y)));
    graphics->BeginScene(false);
    graphics->ClearScene();
    graphics->Render2dObjectsToScreen(false);
    graphics->EndScene();
    return true;
  }
};

SPage* Page()
{
  static SPage* page = nullptr;
  static bool tried = false;
  if (!tried)
  {
    tried = true;
    page = new SPage();
    if (!page->Open())
    {
      std::fprintf(stderr, "guiinput_bench: no display or device (run under xvfb-run)\n");
      page = nullptr;
    }
  }
  return page;
}

void BM_InputPass(benchmark::State& state)
{
  SPage* page = Page();
  if (page == nullptr)
  {
    state.SkipWithError("no device");
    return;
  }
  int const events = static_cast<int>(state.range(0));
  long under = 0;
  for (auto _ : state)
  {
    state.PauseTiming();
    CList<CInputEvent> list;
    for (int i = 0; i < events; ++i)
      list.Append(CInputEvent(&page->mouse, CInputEvent::MOUSE_MOVED, CInputEvent::MOUSE_NO_BUTTON));
    state.ResumeTiming();
    page->gui->HandelInput(&page->mouse, nullptr, list);
    under = list.GetSize();
  }
  long over = 0;
  for (CGuiObject* object : page->gui->GetObjects())
    over += static_cast<TButton*>(static_cast<CButtonStandard*>(object))->GetState() == BUTTON_OVER ? 1 : 0;
  state.counters["buttons"] = page->gui->GetObjectCount();
  state.counters["over"] = double(over);
  state.counters["untaken"] = double(under);
}
BENCHMARK(BM_InputPass)->ArgName("events")->Arg(1)->Arg(5)->Arg(20)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
