// The message settings window over a window of its own, on a copy of the sample data: its
// check boxes show the type's switches (read back from the frame), a press on a box and on
// "ok_button" writes them into the type and the player's types file, "cancel_button" keeps
// both, and an unwritable file leaves the switches and the old file and opens a notice. The
// window idler stands in for the pop-ups with a log line.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textdatabase.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/directorysettings.h"
#include "engine/frame/graphicssettings.h"
#include "engine/frame/guisettings.h"
#include "engine/frame/mouse.h"
#include "engine/frame/platformsystem.h"
#include "engine/frame/startupservices.h"
#include "engine/graphics/displaywindow.h"
#include "engine/gui/button.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/instanttextbox.h"
#include "game/country/countrydatabase.h"
#include "game/ingame/qrvgui.h"
#include "game/ingame/qrvwindowidler.h"
#include "game/messages/messagehandler.h"
#include "game/screens/messagesettingwindow.h"
#include "game/screens/qrvdialog.h"
#include "game/state/gamestate.h"
#include "game/worldmap/qrvgraphics.h"
#include "platform/d3d9/prefs.h"
#include "platform/shell/sdlbackend.h"
#include "platform/win32/debug.h"
#include "platform/win32/window.h"
#include "tests/engine/foundation/capturelogger.h"
#include "tests/engine/gui/testsprites.h"
#include "tools/gfxview/framepixels.h"

namespace
{
namespace fs = std::filesystem;
// The graphics settings, the display window, the test window and the pixel reads share this size,
// so a widget's screen position can be used directly as a pixel position in the frame.
constexpr int kWidth = 320, kHeight = 240;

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

// A mouse whose state is two plain fields the fixture writes. The events built by Left carry a
// pointer to this object, so the fields must be set before the event is passed on.
class CTestMouse : public CNullMouse
{
public:
  bool IsPressedLeft() override { return left; }
  CPoint<int> GetAbsPos() override { return at; }
  CPoint<int> at{0, 0};
  bool left = false;
};

// The least window idler the settings window can run under: no session and no clock, empty
// tooltips, and a display window of its own. It keeps only a reference to the graphics, so the
// graphics must outlive it.
class CTestIdler : public CQRVWindowIdler
{
public:
  CTestIdler(CQRVGui& gui, CGraphics& graphics) : CQRVWindowIdler(gui), m_Graphics(graphics) {}
  CSession* GetSession() override { return nullptr; }
  CGraphicsSet& GetSet() override { return m_Set; }
  CGraphics* GetGraphics() override { return &m_Graphics; }
  CToolTip GetCurrentTooltip() override { return CToolTip(); }
  CClock* GetClock() override { return nullptr; }
  CDisplayWindow* GetDisplayWindow() override { return &window; }
  CToolTip GetInterfaceToolTip(CGuiObject*) override { return CToolTip(); }

  CDisplayWindow window{CVector2<int>(kWidth, kHeight)};

private:
  CGraphics& m_Graphics;
  CGraphicsSet m_Set;
};

// A file that cannot be opened gives an empty string, the same as an empty file. Tests that care
// about the difference ask fs::exists.
std::string Slurp(fs::path const& path)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The block of one type in a types file.
std::string EntryOf(std::string const& file, std::string const& name)
{
  // The leading newline ties the name to the start of a line, so TECH cannot match the tail of a
  // longer name. An entry at the very start of the file has no newline before it and is not found
  // this way.
  size_t const start = file.find("\n" + name + "={");
  // The text runs from the name up to, but without, the first closing brace. With the newline at
  // 10 and the brace at 50, it takes 39 characters, 11 to 49.
  return start == std::string::npos ? std::string() : file.substr(start + 1, file.find('}', start) - start - 1);
}

class MessageSettings : public ::testing::Test
{
protected:
  // Builds once what all the tests share. The order matters: the working directory moves into the
  // copy before any relative "interface/..." path is opened, the window exists before the graphics
  // that take it, and the graphics before the interface built on them.
  static void SetUpTestSuite()
  {
    // mkdtemp writes the folder's real name over the X characters, so this has to be a writable
    // array and not a pointer to a literal.
    char pattern[] = "/tmp/messagesguiXXXXXX";
    sFolder = mkdtemp(pattern);
    fs::copy(fs::path(PROJECT_SOURCE_DIR) / "data", sFolder / "data", fs::copy_options::recursive);
    sPrevious = fs::current_path();
    fs::current_path(sFolder / "data");
    Halvik::setLayerLogPath(TEST_BINARY_DIR "/qldx-messages.txt");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    Halvik::Prefs::me().setDefaultsFilename(PROJECT_SOURCE_DIR "/platform/d3d9/defaults.plist");
    Halvik::Prefs::me().setUserPreferencesFilename(TEST_BINARY_DIR "/no-such-preferences.plist");
    Halvik::InstallWindowBackend(&Backend());
    CSystem::Destroy();
    CSystem::SetInstance(new CMSWIN_DX_System);
    // One logger serves the whole suite, so a test that counts lines must look for text that no
    // other test causes to be logged.
    sLogger = new CCaptureLogger;
    CLogger::SetInstance(sLogger);
    CDirectorySettings::Init();
    CBlob tables;
    if (JoinLocalisationTables(tables) > 0)
      CTextDatabase::InitFromBlob(tables, STextFormatCondition::ENGLISH);
    sWindow = Windows::CreateWindowExA(0, "test", "Message settings test", Windows::WS_VISIBLE, 0, 0, kWidth, kHeight,
                                       nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(sWindow, nullptr);
    sGraphicsSettings = new CTestSettings();
    sGraphics = new CQRVGraphics(sWindow, *sGraphicsSettings);
    // All sprite and font files are read before the single InitGraphics call, and in the same way
    // all layouts are read before InitGUI.
    for (char const* file : {"interface/bitmapfonts.gfx", "interface/gallery.gfx", "interface/core.gfx"})
    {
      CReader reader(new CTextLexer(CString(file)), "UNNAMED_SESSION");
      sGraphics->Read(reader);
    }
    sGraphics->InitGraphics();
    sGui = new CQRVGui(*sGraphics, sGuiSettings);
    for (char const* file : {"interface/gallery.gui", "interface/dialogs.gui", "interface/messages.gui"})
    {
      CReader reader(new CTextLexer(CString(file)), "UNNAMED_SESSION");
      sGui->Read(reader);
      ASSERT_TRUE(reader.IsOk()) << file << ": " << reader.GetErrors().GetStdString();
    }
    sGui->InitGUI();
    // The window idler's frame asks for the player's country.
    CBlob countries;
    // A single made-up country is enough here. The blob is declared before the reader, so it is
    // destroyed after it and the memory file's address stays valid throughout the read.
    std::string const list = "AAA = { }\n";
    countries.Append(list.data(), static_cast<unsigned long>(list.size()));
    CReader reader(new CTextLexer(new CMemoryFile(&countries, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
    CCountryDataBase::AccessInstance()->InitFromFile(&reader);
  }
  // Takes things down roughly in reverse: the interface before the graphics it refers to, then the
  // settings and the window the graphics were made with, and the window backend only after the
  // window is destroyed.
  static void TearDownTestSuite()
  {
    CMessageHandler::UninitialiseInstance();
    CCountryDataBase::AccessInstance()->ReleaseCountries();
    CCountryDataBase::UninitialiseInstance();
    delete sGui;
    delete sGraphics;
    delete sGraphicsSettings;
    Windows::DestroyWindow(sWindow);
    Halvik::InstallWindowBackend(nullptr);
    CDirectorySettings::Deinit();
    CLexer::DestroyTokens();
    CTextDatabase::SetInstance(nullptr);
    CLogger::SetInstance(nullptr);
    // Step out of the copied folder before deleting it, since the process is still standing inside
    // it.
    fs::current_path(sPrevious);
    fs::remove_all(sFolder);
  }
  // The backend is installed by address, so it is a function-local static: made at the first call
  // and alive past the teardown that uninstalls it. The empty function means that no event handler
  // is supplied.
  static Halvik::CSdlWindowBackend& Backend()
  {
    static Halvik::CSdlWindowBackend backend{std::function<void(const SDL_Event&)>()};
    return backend;
  }

  void SetUp() override
  {
    // remove_all because a folder may stand here: the unwritable-file test makes one. This and the
    // saved file go before the types are loaded, so nothing an earlier test wrote is on disk by
    // then.
    fs::remove_all("interface/messagetypes_custom.txt.tmp");
    fs::remove("interface/messagetypes_custom.txt");
    // Dropping the handler discards switches changed by the previous test. Type pointers are
    // therefore fetched anew in each test and not kept across tests.
    CMessageHandler::UninitialiseInstance();
    LoadMessageTypes();
    m_pIdler = std::make_unique<CTestIdler>(*sGui, *sGraphics);
    CCurrentGameState::AccessInstance().SetGraphicsOwner(m_pIdler.get());
  }
  // The game state holds a plain pointer to the idler, so it is cleared first. The last Frame
  // still calls Idle on the idler and so has to come before the reset.
  void TearDown() override
  {
    CCurrentGameState::AccessInstance().SetGraphicsOwner(nullptr);
    m_pIdler->Deinitialize();
    Frame();
    m_pIdler.reset();
  }

  // Returns null when no type has this name. Open hands the result on unchecked, so the name given
  // there must be a registered one.
  static CMessageType* Type(char const* name)
  {
    for (CMessageType* type : CMessageHandler::AccessInstance()->GetTypes())
      if (type->GetName() == name)
        return type;
    return nullptr;
  }
  // The window goes into the idler's updateables and the tests never delete it. Treat the returned
  // pointer as dead once OK or cancel has been clicked.
  CMessageSettingWindow* Open(char const* name)
  {
    auto* window = new CMessageSettingWindow(m_pIdler.get(), CString("MessageSettingWindow"), Type(name));
    m_pIdler->AddUpdateable(window);
    return window;
  }

  // One frame: the events to the interface, the updateables' pass, the 2D objects drawn.
  void Frame(CList<CInputEvent>& events)
  {
    guitest::DrawAndPass(*sGraphics, *sGui, m_Mouse, events, kWidth, kHeight);
    // The idler runs after the events have been passed, so windows update with this frame's clicks
    // already delivered, and before the scene is drawn.
    m_pIdler->Idle();
    sGraphics->BeginScene(true);
    sGraphics->Render2dObjectsToScreen(false);
    sGraphics->RenderAlwaysInFrontObjectsToScreen(false);
    sGraphics->EndScene();
  }
  void Frame()
  {
    CList<CInputEvent> none;
    Frame(none);
  }
  // Sets the button state and sends the matching event together, so that polling the mouse and
  // reading the event agree. Each call runs a whole frame, which puts press and release in
  // separate frames.
  void Left(CPoint<int> at, bool down)
  {
    m_Mouse.at = at;
    m_Mouse.left = down;
    CList<CInputEvent> events;
    events.Append(CInputEvent(&m_Mouse, down ? CInputEvent::MOUSE_DOWN : CInputEvent::MOUSE_UP, CInputEvent::MOUSE_LEFT));
    Frame(events);
  }
  // A press and release over the middle of the window's widget, then the mouse away.
  void Click(CMessageSettingWindow& window, char const* name)
  {
    Frame();  // a window opened this frame is placed by its first pass
    CPoint<int> const at = Middle(window, name);
    m_Mouse.at = at;
    Frame();  // the pointer arrives before it presses
    Left(at, true);
    Left(at, false);
    // Moving off the widget keeps the pointer from affecting the pixel DrawnTicked reads later.
    // The frame after it also gives a window that closes at its next update the pass it needs, so
    // tests can check the updateables as soon as Click returns.
    m_Mouse.at = CPoint<int>(2, 2);
    Frame();
  }
  // Looks for a check box first and then for a button. The button is used without a null test, so
  // the name must be one or the other in the window's layout. Halves round down: a box at 100 with
  // width 21 gives 110.
  static CPoint<int> Middle(CMessageSettingWindow& window, char const* name)
  {
    CFixedWindow* fixed = window.GetWindow();
    if (CCheckBox* box = fixed->GetCheckbox(CString(name)))
    {
      CVector2<short> const at = box->GetPositionAtScreen();
      CVector2<short> const size = box->GetSize();
      return CPoint<int>(at.x + size.x / 2, at.y + size.y / 2);
    }
    TButton* object = fixed->GetButton(CString(name));
    CVector2<short> const at = object->GetPositionAtScreen();
    CVector2<short> const size = object->GetSize();
    return CPoint<int>(at.x + size.x / 2, at.y + size.y / 2);
  }
  // Whether the box's middle is drawn in the ticked frame's gold.
  bool DrawnTicked(CMessageSettingWindow& window, char const* name)
  {
    // Draws first, so the pixel shows the state after the last click and not an older frame.
    Frame();
    unsigned int const pixel = PixelAt(sGraphics->GetDevice(), CPoint<int>(kWidth, kHeight), Middle(window, name));
    int const r = (pixel >> 16) & 0xff, g = (pixel >> 8) & 0xff, b = pixel & 0xff;
    // Gold has much more red and green than blue. A pixel of 0xC8A040 gives 200, 160 and 64, and
    // passes as 200 > 124 and 160 > 94; any grey or white has equal parts and fails.
    return r > b + 60 && g > b + 30;
  }

  inline static fs::path sFolder, sPrevious;
  inline static Windows::HWND sWindow = nullptr;
  inline static CTestSettings* sGraphicsSettings = nullptr;
  inline static CQRVGraphics* sGraphics = nullptr;
  inline static CGUISettings sGuiSettings;
  inline static CQRVGui* sGui = nullptr;
  inline static CCaptureLogger* sLogger = nullptr;
  std::unique_ptr<CTestIdler> m_pIdler;
  CTestMouse m_Mouse;
  // A relative path, resolved at each use against the working directory, so it names the file in
  // the copied data and not the one in the project.
  fs::path const m_Custom = "interface/messagetypes_custom.txt";
};
} // namespace

TEST_F(MessageSettings, TheBoxesShowTheSwitchesAndOkWritesThemToTheTypeAndTheFile)
{
  CMessageType* tech = Type("TECH");
  ASSERT_NE(tech, nullptr);
  // The starting switches matter: the checks after OK only show that pausepopup alone was changed
  // if log was on and both popup switches were off before.
  ASSERT_TRUE(tech->IsLog() && !tech->IsPopup() && !tech->IsPausePopup());
  CMessageSettingWindow* window = Open("TECH");
  ASSERT_NE(window->GetWindow(), nullptr);
  EXPECT_EQ(window->GetWindow()->GetInstantTextBox(CString("title_text"))->GetString(), "Technology");
  EXPECT_TRUE(DrawnTicked(*window, "log_button"));
  EXPECT_FALSE(DrawnTicked(*window, "popup_button"));
  EXPECT_FALSE(DrawnTicked(*window, "pause_button"));

  // Only the pause box pressed down, then OK: a pausing type without the popup switch.
  Click(*window, "pause_button");
  EXPECT_TRUE(DrawnTicked(*window, "pause_button"));
  EXPECT_FALSE(tech->IsPausePopup()) << "nothing changes before OK";
  Click(*window, "ok_button");
  EXPECT_TRUE(tech->IsPausePopup());
  EXPECT_FALSE(tech->IsPopup());
  EXPECT_TRUE(tech->IsLog());
  EXPECT_FALSE(tech->IsIdle());
  EXPECT_FALSE(tech->IsOption());
  EXPECT_TRUE(m_pIdler->GetUpdateables().IsEmpty()) << "the window closes at its next update";
  std::string const file = Slurp(m_Custom);
  // EntryOf stops before the closing brace, so the expected text ends with the newline of its last
  // switch.
  EXPECT_EQ(EntryOf(file, "TECH"),
            "TECH={\n    log=yes\n    onmap=no\n    popup=no\n    idle=no\n    option=no\n    pausepopup=yes\n");
  // Position 0 means this entry opens the file; a missing entry would give npos and fail as well.
  EXPECT_EQ(file.find("ACCEPTEDCULTUREGAINED={"), 0u) << "in registration order";

  // Its messages open a pop-up, which the window idler notes until pop-ups are drawn.
  CMessage message(tech, CList<CMessageValue>(), CCountryTag(), nullptr, CCountryTag());
  CMessageHandler::AccessInstance()->DoMessage(message);
  int popups = 0;
  for (auto const& line : sLogger->m_Lines)
    popups += line.second.find("pop-up TECH") != std::string::npos ? 1 : 0;
  EXPECT_EQ(popups, 1);

  // OK without a change still writes the file.
  fs::remove(m_Custom);
  window = Open("REVOLT");
  Click(*window, "ok_button");
  EXPECT_TRUE(fs::exists(m_Custom));
}

TEST_F(MessageSettings, CancelKeepsTheTypeAndTheFile)
{
  CMessageType* revolt = Type("REVOLT");
  ASSERT_NE(revolt, nullptr);
  CMessageSettingWindow* window = Open("REVOLT");
  EXPECT_TRUE(DrawnTicked(*window, "onmap_button"));
  Click(*window, "onmap_button");
  Click(*window, "popup_button");
  Click(*window, "log_button");
  // Shows that the presses reached the boxes; otherwise the unchanged type below would prove
  // nothing about cancel.
  EXPECT_FALSE(DrawnTicked(*window, "onmap_button"));
  Click(*window, "cancel_button");
  EXPECT_TRUE(revolt->IsOnMap());
  EXPECT_FALSE(revolt->IsPopup());
  EXPECT_TRUE(revolt->IsLog());
  // SetUp removed the file, so finding it here would mean that cancel had written one.
  EXPECT_FALSE(fs::exists(m_Custom));
  EXPECT_TRUE(m_pIdler->GetUpdateables().IsEmpty());
}

TEST_F(MessageSettings, AnUnwritableFileKeepsTheSwitchesAndTheOldFileAndSaysSo)
{
  // Puts a complete file on disk first, so there is old content for the failed save to leave
  // alone.
  ASSERT_TRUE(CMessageHandler::AccessInstance()->SaveTypes());
  std::string const before = Slurp(m_Custom);
  // The temporary file cannot be made: a folder stands in its place.
  fs::create_directories(m_Custom.string() + ".tmp");
  CMessageType* tech = Type("TECH");
  CMessageSettingWindow* window = Open("TECH");
  Click(*window, "popup_button");
  Click(*window, "ok_button");
  EXPECT_TRUE(tech->IsPopup()) << "the switches stay in memory";
  EXPECT_EQ(Slurp(m_Custom), before) << "the old file whole";
  // Exactly one entry means that the settings window has closed and only the notice is left. It is
  // an ASSERT because the next line reads the head of the list.
  ASSERT_EQ(m_pIdler->GetUpdateables().GetSize(), 1) << "the notice";
  auto* notice = dynamic_cast<CQRVDialog*>(m_pIdler->GetUpdateables().GetHeadData());
  ASSERT_NE(notice, nullptr);
  ASSERT_NE(notice->GetWindow(), nullptr) << "the DefaultInfoDialog layout";
}
