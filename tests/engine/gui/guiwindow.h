#pragma once
// What the interface tests share: one 320 x 240 window with a graphics owner and a display
// window over it (the mouse check needs one), a log that records its lines, a mouse whose
// position and left button the test sets, and probe widgets that record what reaches them.
// A probe owns a flat 2D object whose hit the test decides, coupled to it as a collision
// observer, so the graphics owner reports it under the mouse like any drawn widget.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/graphicssettings.h"
#include "engine/frame/guisettings.h"
#include "engine/frame/inputevent.h"
#include "engine/frame/mouse.h"
#include "engine/frame/platformsystem.h"
#include "engine/graphics/displaywindow.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/object2d.h"
#include "engine/gui/gui.h"
#include "engine/gui/guiobject.h"
#include "platform/d3d9/prefs.h"
#include "platform/shell/sdlbackend.h"
#include "platform/win32/debug.h"
#include "platform/win32/window.h"

namespace guitest
{
constexpr int kWidth = 320, kHeight = 240;

class CRecordingLogger : public CLogger
{
public:
  void Log(int, CString const&, int, CString const& text) override { lines.push_back(text.GetStdString()); }
  int Count(std::string const& part) const
  {
    int count = 0;
    for (std::string const& line : lines)
      count += line.find(part) != std::string::npos ? 1 : 0;
    return count;
  }
  std::vector<std::string> lines;
};

class CTestSettings : public CGraphicsSettings
{
public:
  CTestSettings()
  {
    SetFullscreen(false);
    SetSize(CPoint<int>(kWidth, kHeight));
    _nMultisampling = 0;
  }
};

// The mouse at the position the test sets, with the left button as the test holds it.
class CTestMouse : public CNullMouse
{
public:
  bool IsPressedLeft() override { return left; }
  CPoint<int> GetAbsPos() override { return at; }
  CPoint<int> at{0, 0};
  bool left = false;
};

// A flat object over the whole screen that the mouse hits when the test says so.
class CFlat : public C2dObject
{
public:
  CFlat() : C2dObject(CVector2<unsigned short>(kWidth, kHeight)) { Activate(); }
  void Render(CGraphics*, Windows::IDirect3DDevice9*, CMatrix4<float> const&, float, unsigned short,
              Windows::IDirect3DTexture9*) override
  {
  }
  float IntersectDistance(CVector2<float>, CMatrix4<float> const&, CVector3<float>, CVector3<float>&, bool) override
  {
    return hit ? 1.0f : 0.0f;
  }
  bool hit = false;
};

// A widget that writes "<name> <what>" to the shared journal for every event, update and
// focus change; it takes the key events of its key (0: none) and the mouse events while
// takesMouse, and runs onInput (when set) for every event it is offered, before deciding.
class CProbe : public CGuiObject
{
public:
  CProbe(CGui& gui, CGraphics& graphics, std::string name, std::vector<std::string>& journal)
    : CGuiObject(nullptr, &gui), m_Graphics(graphics), m_Name(std::move(name)), m_Journal(journal)
  {
    m_pFlat = new CFlat;
    m_Graphics.AppendToOrigo(m_pFlat);
    m_Graphics.Attach2dCollisionObserver(m_pFlat, *this);
  }
  ~CProbe() override
  {
    m_Graphics.Detach2dCollisionObserver(m_pFlat, *this);
    m_Graphics.Delete2dObject(m_pFlat, false);
    if (onDelete)
      onDelete();
  }
  bool ProcessInput(CInputEvent& event, CMouse*) override
  {
    bool const key = event.GetType() == CInputEvent::KEY_EVENT;
    m_Journal.push_back(m_Name + (key ? " key " + std::to_string(event.GetKeyEvent().GetKey())
                                      : " mouse " + std::to_string(event.GetMouseType())));
    if (onInput)
      onInput(event);
    if (event.IsTaken())
      return true;
    if ((key && takesKey != 0 && event.GetKeyEvent().GetKey() == takesKey) || (!key && takesMouse))
    {
      event.Take();
      return true;
    }
    return false;
  }
  void Update(CMouse*) override { m_Journal.push_back(m_Name + " update"); }
  void Show() override { SetVisible(true); }
  void Hide() override { SetVisible(false); }
  CString GetName() const override { return CString(m_Name.c_str()); }
  bool CanTakeFocus() override { return focusable; }
  void GiveFocus() override { m_Journal.push_back(m_Name + " gets focus"); }
  void RemoveFocus() override { m_Journal.push_back(m_Name + " loses focus"); }

  CFlat& Flat() { return *m_pFlat; }

  int takesKey = 0;
  bool takesMouse = false;
  bool focusable = false;
  std::function<void(CInputEvent&)> onInput;
  std::function<void()> onDelete;

private:
  CGraphics& m_Graphics;
  std::string m_Name;
  std::vector<std::string>& m_Journal;
  CFlat* m_pFlat;
};

// The window and graphics owner for the whole program; a fresh interface object per test.
class GuiWindow : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    Halvik::setLayerLogPath(TEST_BINARY_DIR "/qldx-gui.txt");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    Halvik::Prefs::me().setDefaultsFilename(PROJECT_SOURCE_DIR "/platform/d3d9/defaults.plist");
    Halvik::Prefs::me().setUserPreferencesFilename(TEST_BINARY_DIR "/no-such-preferences.plist");
    Halvik::InstallWindowBackend(&Backend());
    std::filesystem::current_path(PROJECT_SOURCE_DIR "/data");
    CSystem::SetInstance(new CMSWIN_DX_System);
    sWindow = Windows::CreateWindowExA(0, "test", "Interface test", Windows::WS_VISIBLE, 0, 0, kWidth, kHeight,
                                       nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(sWindow, nullptr);
    sSettings = new CTestSettings();
    sGraphics = new CGraphics(sWindow, *sSettings);
  }
  static void TearDownTestSuite()
  {
    delete sGraphics;
    sGraphics = nullptr;
    delete sSettings;
    Windows::DestroyWindow(sWindow);
    Halvik::InstallWindowBackend(nullptr);
    CSystem::Destroy();
  }
  void SetUp() override
  {
    logger = new CRecordingLogger;
    CLogger::SetInstance(logger);  // owned by the log from here
    graphics = sGraphics;
    graphics->CreateDisplayWindow(CRect<unsigned short>(0, 0, kWidth, kHeight), CVector3<float>(0, 0, -10),
                                  CVector3<float>(0, 0, 0), CVector3<float>(0, 1, 0), false, 0.8f,
                                  float(kWidth) / kHeight, 0.1f, 100.0f, false)
        ->GetCamera()
        .Activate();
    countBefore = gui_obj_count;
    gui = std::make_unique<CGui>(*graphics, guiSettings);
  }
  void TearDown() override
  {
    gui.reset();
    EXPECT_EQ(gui_obj_count, countBefore) << "every widget is deleted with the interface object";
    graphics->Clear2dCollisionObservers();
    while (!graphics->GetDisplayWindows().IsEmpty())
      graphics->DeleteDisplayWindow(graphics->GetDisplayWindows().GetHeadData());
    CLogger::SetInstance(nullptr);
  }
  static Halvik::CSdlWindowBackend& Backend()
  {
    static Halvik::CSdlWindowBackend backend{std::function<void(const SDL_Event&)>()};
    return backend;
  }

  // A shown probe at the front of the list.
  CProbe* Probe(std::string const& name)
  {
    CProbe* probe = new CProbe(*gui, *graphics, name, journal);
    probe->Show();
    gui->AddGuiObject(probe);
    return probe;
  }
  // The mouse over the probes whose flats are hit: the graphics finds them at the next check.
  void Hover(std::vector<CProbe*> const& hit)
  {
    for (CGuiObject* object : gui->GetObjects())
      if (CProbe* probe = dynamic_cast<CProbe*>(object))
        probe->Flat().hit = false;
    for (CProbe* probe : hit)
      probe->Flat().hit = true;
    graphics->CheckMouseOver(CVector2<float>(float(mouse.at.x), float(mouse.at.y)));
    graphics->Render2dObjectsToScreen(true);
  }
  void Pass(CList<CInputEvent>& events) { gui->HandelInput(&mouse, nullptr, events); }
  // One pass over key events (character messages) of the codes, then the journal, emptied.
  std::vector<std::string> Keys(std::vector<int> const& codes)
  {
    CList<CInputEvent> events;
    for (int code : codes)
      events.Append(CInputEvent(CKeyEvent(code, CKeyEvent::CHAR_MESSAGE)));
    Pass(events);
    return TakeJournal();
  }
  std::vector<std::string> TakeJournal()
  {
    std::vector<std::string> taken;
    taken.swap(journal);
    return taken;
  }
  // The journal lines that hold the part.
  std::vector<std::string> Only(std::vector<std::string> const& lines, std::string const& part)
  {
    std::vector<std::string> kept;
    for (std::string const& line : lines)
      if (line.find(part) != std::string::npos)
        kept.push_back(line);
    return kept;
  }
  // The text read as a layout file named name.
  CReader* ReaderOf(std::string const& text)
  {
    blob = std::make_unique<CBlob>();
    blob->Append(text.data(), static_cast<unsigned long>(text.size()));
    return new CReader(new CTextLexer(new CMemoryFile(blob.get(), false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
  }

  inline static Windows::HWND sWindow = nullptr;
  inline static CTestSettings* sSettings = nullptr;
  inline static CGraphics* sGraphics = nullptr;
  CGraphics* graphics = nullptr;
  CGUISettings guiSettings;
  CRecordingLogger* logger = nullptr;
  CTestMouse mouse;
  std::unique_ptr<CGui> gui;
  std::vector<std::string> journal;
  std::unique_ptr<CBlob> blob;
  int countBefore = 0;
};
} // namespace guitest
