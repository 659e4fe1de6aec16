// The interface's text buffer: wrapping texts of 250, 2,000 and 10,000 characters to a box
// (targets: 10,000 characters under 1 ms), and a paste of a long clipboard into an edit box's
// buffer that already holds 249 of its 250 characters (target: under 50 µs), whose excess must
// be refused at once rather than written and taken back character by character.
// A full screen of the gallery's records at 1024 x 768 (run under xvfb-run): BM_Screen, about
// 500 widgets (windows, buttons, text and instant boxes, icons, a 50-row list with its bar),
// and BM_Screen200, a typical screen of about 200; a frame is one input pass with one mouse
// move (the offers and the update of every widget) and the 2D render. Target: under 1 ms of
// the calling thread's CPU a frame for 200 widgets. BM_AddRows: 100 rows added one by one to
// a list whose view is already full.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/benchgraphics.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/guisettings.h"
#include "engine/frame/inputevent.h"
#include "engine/frame/mouse.h"
#include "engine/graphics/displaywindow.h"
#include "engine/gui/buttonstandard.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/gui.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/instanttextboxtype.h"
#include "engine/gui/listboxtype.h"
#include "engine/gui/standardlistbox.h"
#include "engine/gui/textbox.h"

#include "engine/graphics/font.h"
#include "engine/gui/clipboard.h"
#include "engine/gui/textbuffer.h"

namespace
{
// A proportional font measured character by character, as the glyph fonts are.
class CTableFont : public CFont
{
public:
  CTableFont()
  {
    for (int c = 0; c < 256; ++c)
      m_Widths[c] = 5 + (c * 7) % 6;
  }
  Windows::IDirect3DTexture9* RenderToTexture(Windows::IDirect3DTexture9*, CVector2<int>&, CVector2<int>&,
                                              CString const&, Windows::IDirect3DTexture9*, unsigned int,
                                              unsigned int, CVector2<unsigned int> const&, FontFormatting, bool,
                                              unsigned int, bool) override
  {
    return nullptr;
  }
  CVector2<int> RenderToScreen(CString const&, FontFormatting, EGuiOrientation, CRect<int>, CVector2<int>,
                               CVector2<int>&) override
  {
    return {};
  }
  int GetHeightOfString(CString const&) const override { return 16; }
  int GetWidthOfString(CString const& text) override
  {
    int width = 0;
    for (char c : text.GetStdString())
      width += m_Widths[static_cast<unsigned char>(c)];
    return width;
  }
  int GetHeight() const override { return 16; }
  void SetColor(CColor const&) override {}
  CColor GetColor() const override { return CColor(); }
  void ResetColor() override {}
  int GetPaddingWidth() override { return 4; }

private:
  int m_Widths[256];
};

// Words of 1 to 11 letters, a line feed now and then.
std::string Prose(int length)
{
  std::string text;
  unsigned seed = 12345;
  while (static_cast<int>(text.size()) < length)
  {
    seed = seed * 1103515245u + 12345u;
    int const word = 1 + static_cast<int>((seed >> 16) % 11);
    text.append(static_cast<std::size_t>(word), static_cast<char>('a' + (seed >> 8) % 26));
    text += (seed >> 20) % 40 == 0 ? '\n' : ' ';
  }
  text.resize(static_cast<std::size_t>(length));
  return text;
}

void BM_Wrap(benchmark::State& state)
{
  CTableFont font;
  CClipboard clipboard;
  CTextBuffer buffer(clipboard, &font);
  buffer.SetPixelSize(300, 2000);
  CString const text(Prose(static_cast<int>(state.range(0))));
  std::size_t rows = 0;
  for (auto _ : state)
  {
    std::vector<CRow> const wrapped = buffer.GetWrappedTextAsRows(text);
    rows = wrapped.size();
    benchmark::DoNotOptimize(rows);
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_Wrap)->Arg(250)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_PasteIntoFullBox(benchmark::State& state)
{
  CTableFont font;
  CClipboard clipboard;
  clipboard.SetText(CString(Prose(2000)));
  CTextBuffer buffer(clipboard, &font);
  // An edit box's buffer: 250 characters, what does not fit taken back; wide enough for 249.
  buffer.SetMaxChars(250);
  buffer.SetPixelSize(3000, 64);
  buffer.SetAllowVerticalScroll(false);
  CString const held(Prose(249));
  int length = 0;
  for (auto _ : state)
  {
    state.PauseTiming();
    buffer.SetString(held);
    state.ResumeTiming();
    buffer.Paste();
    length = buffer.GetString().GetSize();
    benchmark::DoNotOptimize(length);
  }
  state.counters["length"] = length;
}
BENCHMARK(BM_PasteIntoFullBox)->Unit(benchmark::kMicrosecond);

using CCountedGraphics = TCountedGraphics<CDrawCountingDevice>;

constexpr int kWidth = 1024, kHeight = 768;
CPoint<int> const kMouse(250, 150);

class CStillMouse : public CNullMouse
{
public:
  CPoint<int> GetAbsPos() override { return kMouse; }
};

// The graphics with the gallery's sprites and the interface object with its layouts.
struct SScreen : TBenchGraphics<CCountedGraphics>
{
  std::unique_ptr<CGUISettings> settings;
  std::unique_ptr<CGui> gui;
  CStillMouse mouse;

  SScreen() : TBenchGraphics(kWidth, kHeight) {}

  bool Open()
  {
    if (!OpenGraphics("gui_bench"))
      return false;
    CReader sprites(new CTextLexer(CString("interface/gallery.gfx")), "UNNAMED_SESSION");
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
    CReader layouts(new CTextLexer(CString("interface/gallery.gui")), "UNNAMED_SESSION");
    gui->Read(layouts);
    gui->InitGUI();
    return true;
  }

  // A list of the gallery's list record with rows of its row layout.
  CStandardlistbox* List(int rows)
  {
    auto* record = dynamic_cast<CListboxType*>(gui->GetGuiType(CString("list_demo")));
    if (record == nullptr)
      return nullptr;
    CStandardlistbox* box = record->InstantiateStandardListbox(*graphics, *gui);
    AddRows(*box, rows);
    box->Show();
    return box;
  }

  void AddRows(CStandardlistbox& box, int rows)
  {
    for (int i = 0; i < rows; ++i)
      box.Add(new CStandardlistboxItem(*gui, gui->GetNullGraphicsSet(), CString("list_demo_row")), true);
  }

  // The list, then windows, buttons, text boxes, instant boxes and windows with icons in turn
  // until the interface holds the count; false when a record is missing.
  bool Fill(int widgets)
  {
    gui->ClearObjects();
    if (List(50) == nullptr)
      return false;
    auto* instant = dynamic_cast<CInstantTextBoxType*>(gui->GetGuiType(CString("gallery_value")));
    if (instant == nullptr)
      return false;
    for (int i = 0; gui->GetObjectCount() < widgets; ++i)
    {
      short const x = static_cast<short>(i * 37 % 900), y = static_cast<short>(i * 53 % 700);
      CGuiObject* made = nullptr;
      switch (i % 5)
      {
      case 0:
        made = gui->CreateFixedWindow(CString("window_demo"));
        break;
      case 1:
        if (CButtonStandard* button = gui->CreateButtonStandard(CString("button_demo")))
        {
          button->MoveTo(CVector2<short>(x, y));
          made = button;
        }
        break;
      case 2:
        made = gui->CreateTextBox(CString("gallery_label"));
        break;
      case 3:
        made = instant->Instantiate(*gui, nullptr, CVector2<int>(kWidth, kHeight));
        gui->AddGuiObject(made);
        break;
      default:
        made = gui->CreateFixedWindow(CString("checks_demo"));
        break;
      }
      if (made == nullptr)
        return false;
      made->Show();
    }
    return true;
  }

  void Frame()
  {
    CList<CInputEvent> events;
    events.Append(CInputEvent(&mouse, CInputEvent::MOUSE_MOVED, CInputEvent::MOUSE_NO_BUTTON));
    gui->HandelInput(&mouse, nullptr, events);
    graphics->CheckMouseOver(CVector2<float>(float(kMouse.x), float(kMouse.y)));
    graphics->BeginScene(false);
    graphics->ClearScene();
    graphics->Render2dObjectsToScreen(false);
    graphics->EndScene();
  }
};

SScreen* Screen()
{
  static SScreen* screen = nullptr;
  static bool tried = false;
  if (!tried)
  {
    tried = true;
    screen = new SScreen();
    if (!screen->Open())
    {
      std::fprintf(stderr, "gui_bench: no display or device (run under xvfb-run)\n");
      screen = nullptr;
    }
  }
  return screen;
}

void ScreenOf(benchmark::State& state, int widgets)
{
  SScreen* screen = Screen();
  if (screen == nullptr || !screen->Fill(widgets))
  {
    state.SkipWithError("no device or no gallery records");
    return;
  }
  screen->Frame();
  long const before = screen->graphics->counter->draws;
  for (auto _ : state)
    screen->Frame();
  state.counters["widgets"] = screen->gui->GetObjectCount();
  state.counters["draws"] =
      benchmark::Counter(double(screen->graphics->counter->draws - before), benchmark::Counter::kAvgIterations);
}

void BM_Screen(benchmark::State& state)
{
  ScreenOf(state, 500);
}
BENCHMARK(BM_Screen)->Unit(benchmark::kMicrosecond);

void BM_Screen200(benchmark::State& state)
{
  ScreenOf(state, 200);
}
BENCHMARK(BM_Screen200)->Unit(benchmark::kMicrosecond);

void BM_AddRows(benchmark::State& state)
{
  SScreen* screen = Screen();
  if (screen == nullptr)
  {
    state.SkipWithError("no device");
    return;
  }
  screen->gui->ClearObjects();
  CStandardlistbox* box = screen->List(50);
  if (box == nullptr)
  {
    state.SkipWithError("no list record");
    return;
  }
  for (auto _ : state)
  {
    screen->AddRows(*box, 100);
    state.PauseTiming();
    box->DeleteAndRemoveAll();
    screen->AddRows(*box, 50);
    state.ResumeTiming();
  }
  state.counters["rows"] = box->GetItems().GetSize();
}
BENCHMARK(BM_AddRows)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
