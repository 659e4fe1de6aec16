// The game's accept-or-decline dialogs over a window of their own, on a copy of the sample data
// with its flag atlas: the dialog layout reader (shields in order, from the parent layout, a
// second shield of one name, a window record in place of a dialog), the dialog window's shields
// and texts, the idler's walk over dialogs that answer once, and two overlapping request dialogs
// driven by real pointer events (xdotool): a press on the lower one's background raises it
// with its shields, a click on its Agree answers it once and its pixels go.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/foundation/blob.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textdatabase.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/directorysettings.h"
#include "engine/frame/graphicssettings.h"
#include "engine/frame/guisettings.h"
#include "engine/frame/inputevent.h"
#include "engine/frame/mouse.h"
#include "engine/frame/platformsystem.h"
#include "engine/frame/startupservices.h"
#include "engine/graphics/displaywindow.h"
#include "engine/gui/button.h"
#include "engine/gui/buttondrag.h"
#include "engine/gui/icon.h"
#include "engine/gui/textbox.h"
#include "game/country/countrydatabase.h"
#include "game/ingame/qrvgui.h"
#include "game/ingame/qrvwindowidler.h"
#include "game/ingame/updateable.h"
#include "game/screens/qrvdialog.h"
#include "game/screens/qrvdialoggui.h"
#include "game/state/gamestate.h"
#include "game/worldmap/qrvgraphics.h"
#include "platform/d3d9/prefs.h"
#include "platform/shell/sdlbackend.h"
#include "platform/win32/debug.h"
#include "platform/win32/window.h"
#include "tests/engine/foundation/capturelogger.h"
#include "tests/engine/gui/testsprites.h"
#include "tests/game/app/gamerun.h"
#include "tools/gfxview/framepixels.h"

namespace
{
namespace fs = std::filesystem;
// One size serves the native window, the graphics settings, the idler's display window and the
// pixel reads, so a window coordinate and a frame pixel name the same point.
constexpr int kWidth = 640, kHeight = 480;
// The last case finds the window by this title, which it puts between single quotes in a shell
// command, so the title must hold no apostrophe.
constexpr char const* kTitle = "Dialog test";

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

// The pointer as the desktop's events left it.
class CTestMouse : public CNullMouse
{
public:
  bool IsPressedLeft() override { return left; }
  CPoint<int> GetAbsPos() override { return at; }
  CPoint<int> at{0, 0};
  bool left = false;
};

// Gives dialogs the surroundings they ask an idler for: the suite's graphics, a display window of
// the test's size and an empty graphics set. There is no session and no clock, so code run through
// it here has to cope with null for both.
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

// A dialog that writes its answers, its updates and its end to a journal.
class CRecordingDialog : public CQRVDialog
{
public:
  // The journal is held by reference and the destructor still writes to it, so it must outlive the
  // dialog. Passing false for valid makes IsValid() refuse from the start.
  CRecordingDialog(CQRVIdler* idler, char const* layout, std::vector<std::string>& journal, std::string name,
                   bool valid = true)
    : CQRVDialog(idler, CString(layout)), m_Journal(journal), m_Name(std::move(name)), m_bValid(valid)
  {
  }
  // This entry is how the cases see when, and how many times, a dialog is deleted.
  ~CRecordingDialog() override { m_Journal.push_back(m_Name + " deleted"); }
  bool Update() override
  {
    // Written before onUpdate runs, so a dialog registered from inside the hook can only appear in
    // the journal after this one.
    m_Journal.push_back(m_Name + " updated");
    // Calling an empty std::function throws, and most dialogs here set no hook.
    if (onUpdate)
      onUpdate();
    // The base class decides the result, so the recorder changes nothing in how long a dialog
    // lives.
    return CQRVDialog::Update();
  }
  void OnAccept() override
  {
    m_Journal.push_back(m_Name + " accepted");
    CQRVDialog::OnAccept();
  }
  void OnDecline() override
  {
    m_Journal.push_back(m_Name + " declined");
    CQRVDialog::OnDecline();
  }
  bool IsValid() override { return m_bValid; }

  std::function<void()> onUpdate;

private:
  std::vector<std::string>& m_Journal;
  std::string m_Name;
  bool m_bValid;
};

// Layouts that show how records are read: shields out of the usual order and one declared
// twice, a layout taking its shield from its parent, one without shields or a description, and
// a window record where a dialog was meant.
char const* const kFixtureLayouts = R"(guitypes = {
  qrvdialogtype = {
    name = "ReversedShields"
    position = { x = 20 y = 20 }
    size = { x = 200 y = 100 }
    shieldtype = { name = "RightShield" spriteType = "GFX_shield" position = { x = 60 y = 10 } }
    shieldtype = { name = "LeftShield" spriteType = "GFX_shield" position = { x = 60 y = 10 } }
    shieldtype = { name = "LeftShield" spriteType = "GFX_shield" position = { x = 0 y = 0 } }
  }
  qrvdialogtype = {
    name = "ShieldParent"
    size = { x = 100 y = 100 }
    shieldtype = { name = "LeftShield" spriteType = "GFX_shield" orientation = "LOWER_RIGHT" position = { x = -64 y = -64 } }
  }
  qrvdialogtype = {
    name = "ShieldChild"
    parent = "ShieldParent"
    size = { x = 300 y = 200 }
  }
  qrvdialogtype = {
    name = "PlainDialog"
    size = { x = 200 y = 80 }
    textBoxType = { name = "Title" font = "Sample_BitmapFont" position = { x = 4 y = 4 } maxWidth = 190 maxHeight = 20 }
    guiButtonType = { name = "AgreeButton" quadTextureSprite = "GFX_gallery_button" position = { x = 10 y = 40 } }
  }
  windowType = {
    name = "WindowByMistake"
    size = { x = 50 y = 50 }
  }
}
)";

// Runs a shell command and returns all it printed, the final newline included, so a caller that
// needs a bare word must trim it. If the pipe can't be opened the result is empty.
std::string Output(std::string const& command)
{
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r"))
  {
    char buffer[256];
    // A line longer than 255 characters arrives in several pieces, which the appending joins
    // again.
    while (std::fgets(buffer, sizeof buffer, pipe))
      out += buffer;
    pclose(pipe);
  }
  return out;
}

// The colour in the middle of a flag file (0xRRGGBB).
unsigned int FlagColour(std::string const& tag)
{
  // The path is relative and resolves only while the current folder is the suite's copy of the
  // data. A file that can't be opened yields no bytes and ends in the size check below.
  std::ifstream in("gfx/flags/" + tag + ".tga", std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 18)
    return 0;
  // A TGA header is 18 bytes long and keeps width and height as little-endian pairs at 12 and 14:
  // the bytes 0x80 0x00 give 128.
  int const width = bytes[12] | bytes[13] << 8, height = bytes[14] | bytes[15] << 8;
  // Counts four bytes a pixel straight after the header, so it fits uncompressed 32-bit files
  // without an id field. For a 64 by 64 flag this is 18 + (32 * 64 + 32) * 4 = 8338.
  std::size_t const at = 18 + (static_cast<std::size_t>(height / 2) * width + width / 2) * 4;
  // The file stores blue, green, red, so the bytes are put together in reverse. An offset past the
  // end gives 0, the same value as black.
  return at + 3 < bytes.size() ? static_cast<unsigned int>(bytes[at + 2] << 16 | bytes[at + 1] << 8 | bytes[at]) : 0;
}

// Compares channel by channel, since a drawn flag may differ slightly from its file. With the
// default tolerance 0xFF8040 matches 0xF88848 (7, 8 and 8 apart) but not 0xFF8050, whose blue is
// 16 away.
bool Near(unsigned int colour, unsigned int expected, int tolerance = 10)
{
  // The shifts pick blue, green and red in turn. Both parts become int before the subtraction, as
  // an unsigned difference would wrap instead of going negative.
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>(colour >> shift & 0xFF) - static_cast<int>(expected >> shift & 0xFF)) > tolerance)
      return false;
  return true;
}

// The window, the graphics and the interface are built once for the suite and shared by its cases
// through static members. Each case gets its own idler and journal and starts with an empty log.
// What a case leaves in the shared interface is still there for the next, so cases kill their
// windows or let the idler end their dialogs.
class Dialogs : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    // mkdtemp writes the folder's final name over the X's, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/dialogguiXXXXXX";
    sFolder = mkdtemp(pattern);
    fs::copy(fs::path(PROJECT_SOURCE_DIR) / "data", sFolder / "data", fs::copy_options::recursive);
    // The fixture goes into the copy, leaving the source tree as it was. The temporary stream
    // closes at the end of the statement, so the file is complete before it is read below.
    std::ofstream(sFolder / "data" / "interface" / "dialogfixture.gui") << kFixtureLayouts;
    sPrevious = fs::current_path();
    // From here on the relative paths, such as "common/countries.txt" and "gfx/flags/", resolve
    // inside the copy.
    fs::current_path(sFolder / "data");
    Halvik::setLayerLogPath(TEST_BINARY_DIR "/qldx-dialogs.txt");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    Halvik::Prefs::me().setDefaultsFilename(PROJECT_SOURCE_DIR "/platform/d3d9/defaults.plist");
    Halvik::Prefs::me().setUserPreferencesFilename(TEST_BINARY_DIR "/no-such-preferences.plist");
    // Installed before the window is created, so that the window's pointer events come through the
    // handler in Backend().
    Halvik::InstallWindowBackend(&Backend());
    CSystem::Destroy();
    CSystem::SetInstance(new CMSWIN_DX_System);
    sLogger = new CCaptureLogger;
    CLogger::SetInstance(sLogger);
    CDirectorySettings::Init();
    CBlob tables;
    if (JoinLocalisationTables(tables) > 0)
      CTextDatabase::InitFromBlob(tables, STextFormatCondition::ENGLISH);
    CReader countries(new CTextLexer(CString("common/countries.txt")), "UNNAMED_SESSION");
    CCountryDataBase::AccessInstance()->InitFromFile(&countries);
    sWindow = Windows::CreateWindowExA(0, "test", kTitle, Windows::WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr,
                                       nullptr, nullptr);
    ASSERT_NE(sWindow, nullptr);
    sGraphicsSettings = new CTestSettings();
    sGraphics = new CQRVGraphics(sWindow, *sGraphicsSettings);
    // The sprite and font files are read before the layouts, which refer to their entries by name,
    // for example "GFX_shield".
    for (char const* file : {"interface/bitmapfonts.gfx", "interface/gallery.gfx", "interface/ingame.gfx", "interface/map.gfx"})
    {
      CReader reader(new CTextLexer(CString(file)), "UNNAMED_SESSION");
      sGraphics->Read(reader);
    }
    sGraphics->InitGraphics();
    fs::create_directories(sFolder / "cache");
    // Set before the flags load, so that the cache lands in the temporary folder and goes away
    // with it.
    sGraphics->GetFlagTexturemap().SetCacheFolder(CString((sFolder / "cache").string() + "/"));
    sGraphics->LoadFlagTextures();
    sGui = new CQRVGui(*sGraphics, sGuiSettings);
    for (char const* file : {"interface/gallery.gui", "interface/dialogs.gui", "interface/dialogfixture.gui"})
    {
      CReader reader(new CTextLexer(CString(file)), "UNNAMED_SESSION");
      sGui->Read(reader);
      // The fixture is in this list too: a shield declared twice or a window record among the
      // dialogs must not count as a read error.
      ASSERT_TRUE(reader.IsOk()) << file << ": " << reader.GetErrors().GetStdString();
    }
    sGui->InitGUI();
  }
  static void TearDownTestSuite()
  {
    CCountryDataBase::AccessInstance()->ReleaseCountries();
    CCountryDataBase::UninitialiseInstance();
    // Users go before what they use: the interface was built on the graphics, and the graphics on
    // the settings and the window.
    delete sGui;
    delete sGraphics;
    delete sGraphicsSettings;
    Windows::DestroyWindow(sWindow);
    Halvik::InstallWindowBackend(nullptr);
    CDirectorySettings::Deinit();
    CLexer::DestroyTokens();
    CTextDatabase::SetInstance(nullptr);
    CLogger::SetInstance(nullptr);
    // The process steps out of the temporary folder before that folder is removed.
    fs::current_path(sPrevious);
    fs::remove_all(sFolder);
  }
  // The desktop's pointer events become the test mouse's position and presses.
  static Halvik::CSdlWindowBackend& Backend()
  {
    // Built on the first call and kept until the program ends. The handler captures nothing,
    // because all it writes is static and shared by the cases.
    static Halvik::CSdlWindowBackend backend{[](SDL_Event const& event) {
      if (event.type == SDL_MOUSEMOTION)
        sMouse.at = CPoint<int>(event.motion.x, event.motion.y);
      else if ((event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) &&
               event.button.button == SDL_BUTTON_LEFT)
      {
        // A button event carries its own position, so a press lands where it happened even if no
        // motion event came before it.
        sMouse.at = CPoint<int>(event.button.x, event.button.y);
        sMouse.left = event.type == SDL_MOUSEBUTTONDOWN;
        // Each change of the button is queued, not just the latest state. A press and release that
        // arrive within one frame therefore both reach the interface.
        sPresses.push_back(sMouse.left);
        // Counts up over the whole suite and is not reset, so a waiting case compares it with the
        // value it noted beforehand.
        sReleases += sMouse.left ? 0 : 1;
      }
    }};
    return backend;
  }

  void SetUp() override
  {
    // Drops what the suite's set-up and earlier cases logged, so Logged() counts this case's lines
    // only.
    sLogger->m_Lines.clear();
    m_pIdler = std::make_unique<CTestIdler>(*sGui, *sGraphics);
  }
  void TearDown() override
  {
    // The idler is shut down first, then one more frame runs. Frame() calls the idler, so it can
    // only be released after that.
    m_pIdler->Deinitialize();
    Frame();
    m_pIdler.reset();
  }

  // Counts the lines that contain the text, not its occurrences: a line holding it twice adds one.
  int Logged(std::string const& text) const
  {
    int count = 0;
    for (auto const& line : sLogger->m_Lines)
      count += line.second.find(text) != std::string::npos;
    return count;
  }
  static CQRVDialogGuiType* Layout(char const* name)
  {
    // Null for an unknown name and also for a record of another kind, so "WindowByMistake" gives
    // null here although GetGuiType finds it.
    return dynamic_cast<CQRVDialogGuiType*>(sGui->GetGuiType(CString(name)));
  }

  // One frame: the desktop's events to the interface, the updateables' pass, the 2D objects
  // drawn and shown.
  void Frame()
  {
    // The frame's order matters: events, interface, idler, drawing. A click answers a dialog, the
    // idler deletes it in the same frame, and the drawing that follows no longer shows it.
    Backend().ProcessEventsForMs(20);
    CList<CInputEvent> events;
    for (bool down : sPresses)
      events.Append(CInputEvent(&sMouse, down ? CInputEvent::MOUSE_DOWN : CInputEvent::MOUSE_UP,
                                CInputEvent::MOUSE_LEFT));
    // Emptied so that each press or release reaches the interface in one frame only.
    sPresses.clear();
    guitest::DrawAndPass(*sGraphics, *sGui, sMouse, events, kWidth, kHeight);
    m_pIdler->Idle();
    // The scene is drawn but not presented. Pixel() reads it from the device, while a case that
    // takes a screenshot must call PresentScene() first.
    sGraphics->BeginScene(true);
    sGraphics->Render2dObjectsToScreen(false);
    sGraphics->RenderAlwaysInFrontObjectsToScreen(false);
    sGraphics->EndScene();
  }
  static unsigned int Pixel(CPoint<int> at) { return PixelAt(sGraphics->GetDevice(), CPoint<int>(kWidth, kHeight), at); }

  inline static fs::path sFolder, sPrevious;
  inline static Windows::HWND sWindow = nullptr;
  inline static CTestSettings* sGraphicsSettings = nullptr;
  inline static CQRVGraphics* sGraphics = nullptr;
  inline static CGUISettings sGuiSettings;
  inline static CQRVGui* sGui = nullptr;
  inline static CCaptureLogger* sLogger = nullptr;
  inline static CTestMouse sMouse;
  inline static std::vector<bool> sPresses;
  inline static int sReleases = 0;
  std::vector<std::string> m_Journal;  // outlives the dialogs TearDown ends
  // Declared after the journal and so destroyed before it, which keeps the journal alive for
  // whatever dialogs write as they end.
  std::unique_ptr<CTestIdler> m_pIdler;
};

TEST_F(Dialogs, LayoutsKeepTheirShieldsInOrderAndTakeThemFromTheParent)
{
  CQRVDialogGuiType* reversed = Layout("ReversedShields");
  ASSERT_NE(reversed, nullptr);
  // Three shield records give two names, in the order in which each name first appears.
  EXPECT_EQ(reversed->GetShieldNames(), (std::vector<CString>{CString("RightShield"), CString("LeftShield")}));
  EXPECT_EQ(Logged("the shield \"LeftShield\""), 0) << "read before this case's log";
  ASSERT_NE(Layout("DefaultDialog"), nullptr);
  EXPECT_EQ(Layout("DefaultDialog")->GetShieldNames(), (std::vector<CString>{CString("LeftShield"), CString("RightShield")}));
  EXPECT_EQ(sGui->GetGuiType(CString("WindowByMistake")) != nullptr, true);
  EXPECT_EQ(Layout("WindowByMistake"), nullptr);

  // The second "LeftShield" was skipped: the first one's place stands, each shield is one icon.
  CQRVDialogGui* window = sGui->CreateQRVDialog(CString("ReversedShields"), m_pIdler->GetSet());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetShieldNames(), reversed->GetShieldNames());
  CQRIcon* left = window->GetShield(CString("LeftShield"));
  CQRIcon* right = window->GetShield(CString("RightShield"));
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_NE(left, right);
  // The first "LeftShield" record says 60, 10 and the second 0, 0, so this value shows which one
  // was used. "RightShield" has the same position, which is why the two icons are told apart by
  // pointer above.
  EXPECT_EQ(left->GetPosition(), CVector2<short>(60, 10));
  EXPECT_FALSE(left->IsVisible()) << "hidden with the window";
  window->Show();
  EXPECT_TRUE(left->IsVisible() && right->IsVisible());
  window->Hide();
  EXPECT_FALSE(left->IsVisible() || right->IsVisible());
  window->KillWindow();
  // The pointers are read after KillWindow(), so the test relies on killed objects being marked
  // and not deleted on the spot.
  EXPECT_TRUE(left->IsKilled() && right->IsKilled() && window->IsKilled());

  // A layout without shields of its own shows its parent's, placed in its own size.
  CQRVDialogGui* child = sGui->CreateQRVDialog(CString("ShieldChild"), m_pIdler->GetSet());
  ASSERT_NE(child, nullptr);
  ASSERT_NE(child->GetShield(CString("LeftShield")), nullptr);
  // LOWER_RIGHT counts from the corner of the child's 300 by 200, which gives 236, 136. Measured
  // in the parent's 100 by 100 it would be 36, 36.
  EXPECT_EQ(child->GetShield(CString("LeftShield"))->GetPosition(), CVector2<short>(300 - 64, 200 - 64));
  child->KillWindow();

  // No shields: the window is a fixed window; what it lacks is logged once, not per call.
  CQRVDialogGui* plain = sGui->CreateQRVDialog(CString("PlainDialog"), m_pIdler->GetSet());
  ASSERT_NE(plain, nullptr);
  EXPECT_TRUE(plain->GetShieldNames().empty());
  plain->Show();
  EXPECT_TRUE(plain->IsVisible());
  EXPECT_TRUE(plain->GetButton(CString("AgreeButton"))->IsVisible());
  // Three rounds of the same calls: the single log line expected for each missing part below shows
  // that repeats stay quiet.
  for (int i = 0; i < 3; ++i)
  {
    plain->SetTitle(CString("title"));
    plain->SetDescription(CString("text"));
    plain->SetLeftCountry(CCountryDataBase::AccessInstance()->GetTag("VAR"));
    plain->SetAgreeButtonText(CString("Yes"));
    plain->SetDeclineButtonText(CString("No"));
  }
  EXPECT_EQ(Logged("Dialog layout \"PlainDialog\" has no \"Description\""), 1);
  EXPECT_EQ(Logged("Dialog layout \"PlainDialog\" has no \"LeftShield\""), 1);
  EXPECT_EQ(Logged("has no \"Title\""), 0);
  EXPECT_EQ(Logged("has no \"DeclineButton\""), 0) << "a missing caption's button is no fault";
  plain->KillWindow();
  Frame();
}

TEST_F(Dialogs, ADuplicateShieldIsLoggedWhenRead)
{
  // A second interface reads the fixture again, because the suite's own reading was logged before
  // SetUp() emptied the log.
  CQRVGui gui(*sGraphics, sGuiSettings);
  CReader reader(new CTextLexer(CString("interface/dialogfixture.gui")), "UNNAMED_SESSION");
  gui.Read(reader);
  EXPECT_EQ(Logged("Dialog layout \"ReversedShields\": the shield \"LeftShield\""), 1);
  // One line for the whole file: the shield that "ShieldChild" takes from its parent does not
  // count as a second declaration.
  EXPECT_EQ(Logged("declared twice"), 1);
}

TEST_F(Dialogs, AnUnknownLayoutGivesADialogWithoutAWindowThatEndsUnanswered)
{
  // The dialog below asks for the same name again, so the single log line expected at the end
  // covers both requests.
  EXPECT_EQ(sGui->CreateQRVDialog(CString("NoSuchLayout"), m_pIdler->GetSet()), nullptr);
  EXPECT_EQ(sGui->CreateQRVDialog(CString("WindowByMistake"), m_pIdler->GetSet()), nullptr);
  std::vector<std::string>& journal = m_Journal;
  auto* dialog = new CRecordingDialog(m_pIdler.get(), "NoSuchLayout", journal, "D");
  EXPECT_EQ(dialog->GetWindow(), nullptr);
  EXPECT_EQ(dialog->GetAgreeButton(), nullptr);
  // Nothing is checked on these four calls beyond their getting through without a window to act
  // on.
  dialog->SetTitle(CString("t"));
  dialog->SetLeftCountry(CCountryDataBase::AccessInstance()->GetTag("VAR"));
  dialog->Show();
  dialog->MoveToFront();
  // From here the idler's walk deletes the dialog, so the pointer must not be used after Idle().
  m_pIdler->AddUpdateable(dialog);
  m_pIdler->Idle();
  EXPECT_EQ(journal, (std::vector<std::string>{"D updated", "D deleted"}));
  EXPECT_EQ(Logged("No dialog layout \"NoSuchLayout\""), 1) << "once per name";
  EXPECT_EQ(Logged("No dialog layout \"WindowByMistake\""), 1);
}

TEST_F(Dialogs, TheIdlersWalkDeletesEachDialogOnceAfterItsOneAnswer)
{
  std::vector<std::string>& journal = m_Journal;
  auto click = [](CQRVDialog* dialog, char const* button) {
    // Clicks the button directly, without pointer or frame, so a case decides exactly which passes
    // lie between the clicks.
    dialog->GetWindow()->GetButton(CString(button))->NotifyClicked();
  };
  // Agree: one answer, deleted in the pass that sees it.
  auto* a = new CRecordingDialog(m_pIdler.get(), "DefaultDialog", journal, "A");
  m_pIdler->AddUpdateable(a);
  // A pass before any answer only updates the dialog. The pass after the click deletes it, and
  // from then on the pointer is stale.
  m_pIdler->Idle();
  click(a, "AgreeButton");
  m_pIdler->Idle();
  EXPECT_EQ(journal, (std::vector<std::string>{"A updated", "A accepted", "A updated", "A deleted"}));

  // Agree and Decline, and Agree again, before one pass: the first answer only.
  journal.clear();
  auto* b = new CRecordingDialog(m_pIdler.get(), "DefaultDialog", journal, "B");
  m_pIdler->AddUpdateable(b);
  click(b, "AgreeButton");
  click(b, "DeclineButton");
  click(b, "AgreeButton");
  m_pIdler->Idle();
  EXPECT_EQ(journal, (std::vector<std::string>{"B accepted", "B updated", "B deleted"}));

  // Invalid at registration: deleted by the first pass, no answer; registered twice, listed once.
  journal.clear();
  auto* c = new CRecordingDialog(m_pIdler.get(), "DefaultDialog", journal, "C", false);
  m_pIdler->AddUpdateable(c);
  // Listed twice, the dialog would be updated twice in the pass, and the journal below would show
  // it.
  m_pIdler->AddUpdateable(c);
  EXPECT_EQ(Logged("registered twice"), 1);
  m_pIdler->Idle();
  EXPECT_EQ(journal, (std::vector<std::string>{"C updated", "C deleted"}));

  // A notice stays until agreed; a dialog registered by another's update is updated in that walk.
  journal.clear();
  auto* notice = new CRecordingDialog(m_pIdler.get(), "DefaultInfoDialog", journal, "N");
  // The flag lives inside the lambda, which is mutable so that it can change it. It keeps its
  // value between updates, so "L" is registered on the first one only.
  notice->onUpdate = [&, added = false]() mutable {
    if (!added)
      m_pIdler->AddUpdateable(new CRecordingDialog(m_pIdler.get(), "DefaultConfirm", journal, "L"));
    added = true;
  };
  m_pIdler->AddUpdateable(notice);
  for (int i = 0; i < 3; ++i)
    m_pIdler->Idle();
  // In the first pass "N" registers "L" while the walk is under way, and "L" is still updated in
  // it. Neither is answered, so both come round in every later pass.
  EXPECT_EQ(journal, (std::vector<std::string>{"N updated", "L updated", "N updated", "L updated", "N updated",
                                               "L updated"}));
  EXPECT_EQ(m_pIdler->GetUpdateables().GetSize(), 2);
  journal.clear();
  click(notice, "AgreeButton");
  m_pIdler->Idle();
  // "N deleted" comes after "L updated": the walk finishes before the answered dialog is deleted.
  EXPECT_EQ(journal, (std::vector<std::string>{"N accepted", "N updated", "L updated", "N deleted"}));

  // Not registered: the click answers, nothing deletes it.
  journal.clear();
  // The unique_ptr owns this one. Registering it as well would give it a second owner, the idler's
  // walk.
  std::unique_ptr<CRecordingDialog> held(new CRecordingDialog(m_pIdler.get(), "DefaultDialog", journal, "H"));
  click(held.get(), "AgreeButton");
  m_pIdler->Idle();
  // "L" from the step above is still registered and unanswered, hence its update here. TearDown()
  // ends it.
  EXPECT_EQ(journal, (std::vector<std::string>{"H accepted", "L updated"}));
  EXPECT_TRUE(held->IsAnswered());
  held.reset();
  Frame();
}

TEST_F(Dialogs, TheShieldsShowTheCountriesFlags)
{
  CCountryDataBase* countries = CCountryDataBase::AccessInstance();
  CCountryTag const var = countries->GetTag("VAR"), oss = countries->GetTag("OSS");
  // With an unknown tag, or one country under both tags, the colour checks below would prove
  // nothing.
  ASSERT_TRUE(var.GetIndex() > 0 && oss.GetIndex() > 0 && var != oss);
  auto* dialog = new CQRVDialog(m_pIdler.get(), CString("DefaultDialog"));
  m_pIdler->AddUpdateable(dialog);
  CQRIcon* left = dialog->GetWindow()->GetShield(CString("LeftShield"));
  ASSERT_NE(left, nullptr);
  dialog->SetLeftCountry(var);
  EXPECT_EQ(left->GetCustomValue(), var.GetIndex());
  Frame();
  // A point inside the shield, 32 right and 30 down from its corner. Icon positions count from the
  // dialog's corner, so the dialog's own position is added.
  CPoint<int> const middle(dialog->GetPosition().x + left->GetPosition().x + 32,
                           dialog->GetPosition().y + left->GetPosition().y + 30);
  EXPECT_TRUE(Near(Pixel(middle), FlagColour("VAR"))) << std::hex << Pixel(middle);
  // The shield has already been drawn with the first flag, so this shows that a later change
  // reaches the screen too.
  dialog->SetLeftCountry(oss);
  EXPECT_EQ(left->GetCustomValue(), oss.GetIndex());
  Frame();
  EXPECT_TRUE(Near(Pixel(middle), FlagColour("OSS"))) << std::hex << Pixel(middle);
}

TEST_F(Dialogs, ThePressedDialogRisesWithItsShieldsAndItsAgreeAnswersOnce)
{
  CCountryDataBase* countries = CCountryDataBase::AccessInstance();
  std::vector<std::string>& journal = m_Journal;
  // The lower dialog shows VAR and OSS; the upper one, opened later, covers its right part.
  auto* lower = new CRecordingDialog(m_pIdler.get(), "DefaultDialog", journal, "lower");
  // The two dialogs show four different countries, so a colour tells which dialog and which shield
  // is on top at a point.
  lower->SetLeftCountry(countries->GetTag("VAR"));
  lower->SetRightCountry(countries->GetTag("OSS"));
  lower->MoveTo(CVector2<short>(40, 60));
  auto* upper = new CRecordingDialog(m_pIdler.get(), "DefaultDialog", journal, "upper");
  upper->SetLeftCountry(countries->GetTag("KEL"));
  upper->SetRightCountry(countries->GetTag("TIR"));
  upper->MoveTo(CVector2<short>(200, 100));
  m_pIdler->AddUpdateable(lower);
  m_pIdler->AddUpdateable(upper);
  CQRIcon* shield = lower->GetWindow()->GetShield(CString("RightShield"));
  // The right shield's place is taken from the layout through the icon. The upper dialog, which
  // starts at 200, 100, is expected to cover this point.
  CPoint<int> const ossAt(40 + shield->GetPosition().x + 32, 60 + shield->GetPosition().y + 30);
  // This gives 82, 120, left of the upper dialog's edge at 200, so the flag shows whichever dialog
  // is in front.
  CPoint<int> const varAt(40 + 10 + 32, 60 + 30 + 30);
  Frame();
  ASSERT_TRUE(Near(Pixel(varAt), FlagColour("VAR"))) << std::hex << Pixel(varAt);
  EXPECT_FALSE(Near(Pixel(ossAt), FlagColour("OSS"))) << "covered by the upper dialog";
  sGraphics->PresentScene();
  gamerun::TakeScreenshot(fs::path(TEST_BINARY_DIR) / "dialogs-opened.xwd");

  std::string id = Output(std::string("xdotool search --sync --name '") + kTitle + "' | head -n1");
  // The id goes into the middle of later shell commands, where a newline left at its end would cut
  // them in two.
  while (!id.empty() && (id.back() == '\n' || id.back() == ' '))
    id.pop_back();
  ASSERT_FALSE(id.empty());
  // The click's frames: until its release has arrived (slowly on a loaded machine), then two more.
  auto xdotool = [&](std::string const& arguments) {
    // Noted before the command runs. The events wait until Frame() fetches them, so the count can
    // only rise in the loop below.
    int const released = sReleases;
    // A failed ASSERT leaves only this lambda, so its callers wrap it in ASSERT_NO_FATAL_FAILURE
    // to stop the case as well.
    ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << arguments;
    // Each frame gives events 20 ms, so the wait ends after roughly five seconds, plus drawing, if
    // no release comes.
    for (int i = 0; i < 250 && sReleases == released; ++i)
      Frame();
    ASSERT_GT(sReleases, released) << "the click never arrived";
    for (int i = 0; i < 2; ++i)
      Frame();
  };
  // A press on the lower dialog's background where nothing covers it.
  ASSERT_NO_FATAL_FAILURE(xdotool("mousemove --window " + id + " 44 64 click 1"));
  // The press at 44, 64 was 4 pixels inside the lower dialog's corner at 40, 60, clear of the
  // upper one. The flag that was covered now shows, so the shields rose with the window.
  EXPECT_TRUE(Near(Pixel(ossAt), FlagColour("OSS"))) << std::hex << Pixel(ossAt);
  EXPECT_TRUE(Near(Pixel(varAt), FlagColour("VAR")));
  sGraphics->PresentScene();
  std::string const geometry = Output("xdotool getwindowgeometry " + id + " | grep Position");
  // The screenshot is indexed from the screen's corner, so the window's position there is added to
  // each point.
  int x0 = 0, y0 = 0;
  std::sscanf(geometry.c_str(), " Position: %d,%d", &x0, &y0);
  gamerun::SScreenshot const raised = gamerun::TakeScreenshot(fs::path(TEST_BINARY_DIR) / "dialogs-raised.xwd");
  ASSERT_GT(raised.width, 0);
  auto shotAt = [&](gamerun::SScreenshot const& shot, CPoint<int> at) {
    // Three ints a pixel, row by row. With a shot 1024 wide and the window at 10, 20, the point
    // 82, 120 starts at ((20 + 120) * 1024 + 10 + 82) * 3 = 430356.
    int const* p = &shot.rgb[(static_cast<size_t>(y0 + at.y) * shot.width + x0 + at.x) * 3];
    return static_cast<unsigned int>(p[0] << 16 | p[1] << 8 | p[2]);
  };
  EXPECT_TRUE(Near(shotAt(raised, ossAt), FlagColour("OSS"))) << std::hex << shotAt(raised, ossAt);
  EXPECT_TRUE(Near(shotAt(raised, varAt), FlagColour("VAR"))) << std::hex << shotAt(raised, varAt);
  // The press on the background was a full click, yet it must raise the dialog without answering
  // it.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "lower accepted"), 0);

  // A click on its Agree: one answer, and in the next frame its pixels are gone.
  TButton* agree = lower->GetAgreeButton();
  ASSERT_NE(agree, nullptr);
  CVector2<short> const size = agree->GetSize();
  // The button's centre in window coordinates: raising the dialog left it at 40, 60. The place is
  // worked out before the click, because the click's frames delete the dialog and its button,
  // shield and window pointers go stale with it.
  CPoint<int> const agreeAt(40 + agree->GetPosition().x + size.x / 2, 60 + agree->GetPosition().y + size.y / 2);
  ASSERT_NO_FATAL_FAILURE(xdotool("mousemove --window " + id + " " + std::to_string(agreeAt.x) + " " +
                                  std::to_string(agreeAt.y) + " click 1"));
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "lower accepted"), 1);
  // The frame that delivers the release also runs the idler, so the dialog is already gone when
  // the click's frames end.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "lower deleted"), 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "upper accepted"), 0);
  EXPECT_FALSE(Near(Pixel(varAt), FlagColour("VAR"))) << std::hex << Pixel(varAt);
  sGraphics->PresentScene();
  gamerun::SScreenshot const closed = gamerun::TakeScreenshot(fs::path(TEST_BINARY_DIR) / "dialogs-closed.xwd");
  ASSERT_GT(closed.width, 0);
  EXPECT_FALSE(Near(shotAt(closed, varAt), FlagColour("VAR"))) << std::hex << shotAt(closed, varAt);
  // The same offsets as for varAt, from the upper dialog's corner: 242, 160. Its flag shows that
  // only the answered dialog was closed.
  EXPECT_TRUE(Near(shotAt(closed, CPoint<int>(200 + 10 + 32, 100 + 30 + 30)), FlagColour("KEL")))
      << "the upper dialog stays";
}
} // namespace
