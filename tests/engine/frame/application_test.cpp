// The application frame over a recording window backend and recording players: the window it
// makes, the order of a main-loop pass, the idler swap, the routing of window messages into
// devices and input events, the volumes and the quit message.
#include "engine/frame/application.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/frame/graphicssettings.h"
#include "engine/frame/idler.h"
#include "engine/frame/inputevent.h"
#include "engine/frame/keyboard.h"
#include "engine/frame/mouse.h"
#include "engine/frame/music.h"
#include "engine/frame/platformsystem.h"
#include "engine/frame/sound.h"
#include "engine/frame/systemsettings.h"
#include "platform/win32/messagequeue.h"
#include "tests/platform/win32/fakewindowbackend.h"

// The game's window procedure, as start-up defines it.
Windows::LRESULT gameWindProc(Windows::HWND hwnd, Windows::UINT message, Windows::WPARAM wParam,
                              Windows::LPARAM lParam)
{
  return MsgProc(hwnd, message, wParam, lParam);
}

namespace {

// Shared by every test here, so SetUp empties it. Volume calls land between the idler calls, which
// is why most tests compare IdlerCalls() instead of this list.
std::vector<std::string> gCalls;  // every idler, sound and music call, in order

// Life-cycle calls go to the global list under the idler's name, so their order can still be
// checked after the idler is deleted. Input events go to the object's own list and can be read
// only while the idler is alive.
class CRecordingIdler : public CIdler
{
public:
  // The application is needed only for handing over m_pNext from Idle. With a null app, m_pNext is
  // ignored.
  explicit CRecordingIdler(std::string name, CApplication* app = nullptr) : m_Name(std::move(name)), m_pApp(app) {}
  ~CRecordingIdler() override { gCalls.push_back(m_Name + " deleted"); }

  void Idle() override
  {
    gCalls.push_back(m_Name + " idle");
    // The request is made while this object's own Idle is still running, so the application must
    // not delete the idler before Idle has returned. The move leaves m_pNext null, so the request
    // is made once.
    if (m_pApp && m_pNext) m_pApp->SetIdler(std::move(m_pNext));
  }
  void InitInput(CMouse* mouse, CKeyBoard* keyboard) override
  {
    gCalls.push_back(m_Name + " input");
    m_pMouse = mouse;
    m_pKeyBoard = keyboard;
  }
  void RestoreDeviceObjects() override { gCalls.push_back(m_Name + " restore"); }
  void FreeDeviceObjects() override { gCalls.push_back(m_Name + " free"); }
  void PostGraphicsInit() override { gCalls.push_back(m_Name + " post"); }
  void QueueInput(CInputEvent const& event) override
  {
    // A key event is written as key code, then message, such as "key 97 258"; a mouse event as
    // type, then button, such as "mouse 3 1". An event from a mouse other than the one given to
    // InitInput gets a suffix, so an exact comparison fails.
    if (event.GetType() == CInputEvent::KEY_EVENT)
      events.push_back("key " + std::to_string(event.GetKeyEvent().GetKey()) + " " +
                       std::to_string(event.GetKeyEvent().GetMessage()));
    else
      events.push_back("mouse " + std::to_string(event.GetMouseType()) + " " +
                       std::to_string(event.GetMouseButton()) +
                       (event.GetMouse() == m_pMouse ? "" : " (another mouse)"));
  }

  // Replaces itself with this idler during its next Idle.
  std::unique_ptr<CIdler> m_pNext;
  // Grows until a test clears it; a pass does not empty it.
  std::vector<std::string> events;
  CMouse* m_pMouse = nullptr;
  CKeyBoard* m_pKeyBoard = nullptr;

private:
  std::string m_Name;
  CApplication* m_pApp;
};

class CRecordingSound : public CNullSound
{
public:
  using CNullSound::Volume;
  // This override alone would hide the base class's other Volume overloads; the using line keeps
  // them callable. std::to_string writes six decimals, so 0.5 is recorded as "effects 0.500000".
  void Volume(float fraction) override { gCalls.push_back("effects " + std::to_string(fraction)); }
  void Update(float time) override { lastTime = time; ++updates; }
  // Starts below zero, so a test can tell that Update has delivered a time.
  float lastTime = -1.0f;
  int updates = 0;
};

class CRecordingMusic : public CNullMusic
{
public:
  using CNullMusic::SetVolume;
  bool SetVolume(float fraction) override
  {
    gCalls.push_back("music " + std::to_string(fraction));
    return true;
  }
};

class CDeviceState : public TGraphicsDeviceState
{
public:
  bool IsDeviceOK() const override
  {
    ++asked;
    return ok;
  }
  bool ok = true;
  // Mutable because the count goes up inside a const method.
  mutable int asked = 0;
};

// DeviceSource is a plain function without an object behind it, so the device and the counters are
// globals. They keep their values from test to test, and a test that counts must zero them first.
CDeviceState gDevice;
int gSourceAsked = 0;
TGraphicsDeviceState* DeviceSource()
{
  ++gSourceAsked;
  return &gDevice;
}

// Gives each test a fake window backend, recording players and 800 by 600 windowed settings. The
// application is not made here, so a test can still change the settings that the window is built
// from.
class Frame : public ::testing::Test
{
protected:
  void SetUp() override
  {
    gCalls.clear();
    CSystem::SetInstance(new CMSWIN_DX_System);
    // The raw pointer is kept so that tests can read the update count after the player has been
    // installed.
    sound = new CRecordingSound;
    CSound::SetInstance(sound);
    CMusic::SetInstance(new CRecordingMusic);
    settings.GetGraphicsSettings().SetSize(CPoint<int>(800, 600));
    settings.GetGraphicsSettings().SetFullscreen(false);
  }
  void TearDown() override
  {
    // The application goes first, while the players and the system object it works with are still
    // installed.
    app.reset();
    // The queue is not part of the application, so a message left by one test could reach the
    // first pass of the next. PM_REMOVE is what lets the loop end: a peek that leaves the message
    // in place would find it again and again.
    while (Windows::PeekMessageA(nullptr, nullptr, 0, 0, Windows::PM_REMOVE)) {
    }
    CSound::SetInstance(nullptr);
    CMusic::SetInstance(nullptr);
    // The source is set on the class, not on an object, so it would stay in force for the next
    // test.
    CApplication::SetGraphicsSource(nullptr);
    CSystem::Destroy();
  }
  // Settings that shape the window must be set before this call, since the constructor already
  // makes the window.
  void Start()
  {
    app = std::make_unique<CApplication>(nullptr, settings, "Frame test", "1.0");
    app->Init();
    app->PreRun();
  }
  // Installs a recording idler through a first pass and forgets the calls so far.
  CRecordingIdler* Install(std::string const& name)
  {
    auto idler = std::make_unique<CRecordingIdler>(name, app.get());
    // Taken before the move below empties the unique_ptr. It is valid until a later pass replaces
    // this idler or the application is destroyed.
    CRecordingIdler* raw = idler.get();
    app->SetIdler(std::move(idler));
    // SetIdler only files the request; the idler is installed at the end of this pass. The first
    // pass also reports the volumes, and the clear below drops those calls too.
    app->MidRun();
    gCalls.clear();
    return raw;
  }
  // Only queues the message. Nothing sees it until the next MidRun pumps the queue, so several
  // posts can be handled in one pass, in the order posted.
  static void Post(Windows::UINT message, Windows::WPARAM wParam = 0, Windows::LPARAM lParam = 0)
  {
    Windows::addWindowMessage(Windows::GameWindowPseudoHandle(), message, wParam, lParam);
  }
  std::vector<std::string> IdlerCalls() const
  {
    std::vector<std::string> calls;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // An idler whose own name began with "music" or "effects" would be filtered out as well.
    for (std::string const& call : gCalls)
      if (call.rfind("effects", 0) != 0 && call.rfind("music", 0) != 0) calls.push_back(call);
    return calls;
  }

  CFakeWindowBackend backend;
  CSystemSettings settings;
  CRecordingSound* sound = nullptr;
  std::unique_ptr<CApplication> app;
};

using Calls = std::vector<std::string>;

}  // namespace

TEST_F(Frame, MakesAHiddenWindowFromTheSettingsAndShowsItWithTheRealDevices)
{
  // Start() is not used, because the state between the constructor and Init is what is checked
  // first.
  app = std::make_unique<CApplication>(nullptr, settings, "Frame test", "1.0");
  ASSERT_NE(app->GetHandle(), nullptr);
  ASSERT_NE(backend.lastWindow, nullptr);
  EXPECT_EQ(backend.lastName, "Frame test");
  EXPECT_EQ(backend.lastWindow->width, 800);
  EXPECT_EQ(backend.lastWindow->height, 600);
  EXPECT_FALSE(backend.lastWindow->wantVisible) << "the system cursor is hidden";
  EXPECT_TRUE(backend.lastWindow->calls.empty()) << "not shown before Init";
  EXPECT_EQ(_pApplicationInstance, app.get());
  CApplication::SWindowClass const& record = app->GetWindowClass();
  EXPECT_EQ(record.cbSize, 48u);
  EXPECT_EQ(record.style, 0x48u);
  EXPECT_EQ(record.lpfnWndProc, &MsgProc);
  EXPECT_STREQ(record.lpszClassName, "Frame test");
  // Init replaces these null devices with other objects, so a device pointer fetched before Init
  // is not the device in use afterwards.
  EXPECT_NE(dynamic_cast<CNullMouse*>(app->AccessMouse()), nullptr);
  EXPECT_NE(dynamic_cast<CNullKeyBoard*>(app->AccessKeyBoard()), nullptr);

  app->Init();
  EXPECT_EQ(backend.lastWindow->calls, (Calls{"show"}));
  auto* mouse = dynamic_cast<CWindowsMouse*>(app->AccessMouse());
  ASSERT_NE(mouse, nullptr);
  EXPECT_NE(dynamic_cast<CWindowsKeyBoard*>(app->AccessKeyBoard()), nullptr);
  // The limit is inclusive: the position ends on 800, 600 and not on 799, 599.
  mouse->SetAbsolutePosition(CPoint<int>(5000, 5000));
  EXPECT_EQ(mouse->GetTrackedPos(), CPoint<int>(800, 600)) << "constrained to the window";
  EXPECT_EQ(app->GetSecondVersion().GetName(), CString("Qrv 1.1"));
  EXPECT_EQ(app->GetSecondVersion().GetData(), 667);
  EXPECT_EQ(app->GetSecondVersion().GetExecutableValue(), 668);
  EXPECT_EQ(app->AccessVersion().GetName(), CString("1.0"));

  app.reset();
  EXPECT_EQ(Halvik::getGameWindowWrapper(), nullptr) << "the window goes with the application";
  EXPECT_EQ(_pApplicationInstance, nullptr);
}

TEST_F(Frame, AFullScreenWindowIsAVisiblePopUpEightPixelsTaller)
{
  // Must come before the constructor, which reads the setting when it makes the window. The height
  // then becomes 600 + 8 = 608, while the width stays 800.
  settings.GetGraphicsSettings().SetFullscreen(true);
  app = std::make_unique<CApplication>(nullptr, settings, "Frame test", "1.0");
  ASSERT_NE(backend.lastWindow, nullptr);
  EXPECT_EQ(backend.lastWindow->width, 800);
  EXPECT_EQ(backend.lastWindow->height, 608);
  app->Init();
  EXPECT_TRUE(dynamic_cast<CWindowsMouse*>(app->AccessMouse())->IsFullScreen());
  EXPECT_TRUE(app->IsFullScreen());
}

TEST_F(Frame, ARequestedIdlerIsInstalledAtTheEndOfThePassAfterTheOldOnesLastFrame)
{
  Start();
  CRecordingIdler* first = Install("A");
  ASSERT_EQ(first->m_pMouse, app->AccessMouse());
  ASSERT_EQ(first->m_pKeyBoard, app->AccessKeyBoard());

  // The next pass deletes the idler behind first, so the pointer must not be used after it. The
  // old idler is freed and deleted before the new one receives its devices.
  first->m_pNext = std::make_unique<CRecordingIdler>("B");
  EXPECT_TRUE(app->MidRun());
  EXPECT_EQ(IdlerCalls(), (Calls{"A idle", "A free", "A deleted", "B input", "B restore", "B post"}));
  gCalls.clear();
  EXPECT_TRUE(app->MidRun());
  EXPECT_EQ(IdlerCalls(), (Calls{"B idle"}));
}

TEST_F(Frame, TheFirstIdlerGetsItsDevicesAndDeviceObjectsBeforeItsFirstFrame)
{
  Start();
  app->SetIdler(std::make_unique<CRecordingIdler>("A"));
  app->MidRun();
  // A pass runs the current idler before it swaps, so A has no "idle" entry yet although it is
  // fully set up.
  EXPECT_EQ(IdlerCalls(), (Calls{"A input", "A restore", "A post"}))
    << "the null idler's frame ran first, unseen";
  gCalls.clear();
  app->MidRun();
  EXPECT_EQ(IdlerCalls(), (Calls{"A idle"}));
}

TEST_F(Frame, OfTwoRequestsBeforeAPassOnlyTheSecondIsInstalled)
{
  Start();
  Install("A");
  app->SetIdler(std::make_unique<CRecordingIdler>("B"));
  app->SetIdler(std::make_unique<CRecordingIdler>("C"));
  // B was never installed, so it is deleted at once without a "free". C shows nothing yet, because
  // it is still waiting for the end of a pass.
  EXPECT_EQ(IdlerCalls(), (Calls{"B deleted"}));
  gCalls.clear();
  app->MidRun();
  EXPECT_EQ(IdlerCalls(), (Calls{"A idle", "A free", "A deleted", "C input", "C restore", "C post"}));
}

TEST_F(Frame, MouseMessagesRefreshTheMouseAndQueueOneEventEach)
{
  Start();
  CRecordingIdler* idler = Install("A");
  CMouse* mouse = app->AccessMouse();
  // A mouse message packs x into the low 16 bits and y into the high 16, so this is the point 10,
  // 20.
  const Windows::LPARAM at = 10 | (20 << 16);
  struct SCase
  {
    Windows::UINT message;
    char const* event;
    bool leftAfter;
  };
  // Messages 513 to 521 go through down, up and double click (types 3, 4, 5) for buttons 1, 2 and
  // 3 in turn; the wheel comes as type 3 with button 4. All rows use the same mouse, so its state
  // carries over: 513 presses the left button, 514 releases it, and the double click 515 leaves it
  // released.
  const SCase cases[] = {
    {513, "mouse 3 1", true},  {514, "mouse 4 1", false}, {515, "mouse 5 1", false},
    {516, "mouse 3 2", false}, {517, "mouse 4 2", false}, {518, "mouse 5 2", false},
    {519, "mouse 3 3", false}, {520, "mouse 4 3", false}, {521, "mouse 5 3", false},
    {522, "mouse 3 4", false},
    // The window frame's twins queue the same events; the desktop mouse ignores them.
    {161, "mouse 3 1", false}, {162, "mouse 4 1", false}, {163, "mouse 5 1", false},
    {164, "mouse 3 2", false}, {166, "mouse 5 2", false}, {167, "mouse 3 3", false},
    {169, "mouse 5 3", false},
  };
  for (SCase const& c : cases)
  {
    idler->events.clear();
    // The wheel delta travels in the high 16 bits of wParam, hence the shift.
    Post(c.message, c.message == 522 ? (120u << 16) : 0, at);
    app->MidRun();
    EXPECT_EQ(idler->events, std::vector<std::string>{c.event}) << c.message;
    EXPECT_EQ(mouse->IsPressedLeft(), c.leftAfter) << c.message;
  }
  // The total is 13 after all rows, so the button messages did not move the wheel.
  EXPECT_EQ(mouse->GetAbsMouseWheel(), 12 + 1) << "one wheel turn of 120";

  idler->events.clear();
  Post(512, 0, at);  // movement is polled, never taken from messages
  // A key-up does not become an event for the idler either.
  Post(257, 65, 0);
  Post(0x0F);        // any other message: default processing
  app->MidRun();
  EXPECT_TRUE(idler->events.empty());
}

TEST_F(Frame, KeyDownsReachTheIdlerOnlyWhenSpecialOrWithControlAndCharactersOnlyWithout)
{
  Start();
  CRecordingIdler* idler = Install("A");
  CKeyBoard* keyboard = app->AccessKeyBoard();

  Post(256, 65);  // A, a plain letter: nothing at all
  Post(258, 97);  // its character
  Post(256, 9);   // Tab: special
  Post(258, 9);   // its character is dropped
  Post(256, 27);  // Escape
  Post(258, 27);  // Escape's character is no special key
  app->MidRun();
  EXPECT_EQ(idler->events, (std::vector<std::string>{"key 97 258", "key 9 256", "key 27 256", "key 27 258"}));
  EXPECT_FALSE(keyboard->IsKeyPressed(65)) << "the plain key-down was not passed on";
  // The keyboard state is indexed by the code the message carries. The character message for a
  // therefore marks 97, while 65, the code of its key-down, stays unmarked.
  EXPECT_TRUE(keyboard->IsKeyPressed(97));
  EXPECT_TRUE(keyboard->IsKeyPressed(9));
  EXPECT_TRUE(keyboard->IsKeyPressed(27));

  idler->events.clear();
  // The key-down is passed to the keyboard device as it is pumped, so Control already counts as
  // held when the next two messages are handled in the same pass.
  Post(256, 17);  // Control goes down
  Post(258, 1);   // Control+A types its control character: dropped
  Post(256, 65);  // the key-down is queued now
  app->MidRun();
  EXPECT_EQ(idler->events, (std::vector<std::string>{"key 17 256", "key 65 256"}));
  EXPECT_TRUE(keyboard->IsControlDown());
  EXPECT_TRUE(keyboard->IsKeyPressed(65));
  // The dropped character is kept from the keyboard device as well as from the idler.
  EXPECT_FALSE(keyboard->IsKeyPressed(1));

  // The poll finds Control released (the platform holds nothing); letters are plain again.
  keyboard->Refresh();
  idler->events.clear();
  Post(256, 66);
  Post(258, 98);
  app->MidRun();
  EXPECT_EQ(idler->events, std::vector<std::string>{"key 98 258"});
}

TEST_F(Frame, ActivationSlowsThePassAndAMinimisedWindowsCodeChangesNothing)
{
  Start();
  Install("A");
  struct SCase
  {
    Windows::WPARAM wParam;
    bool active;
  };
  // Code 3 is tried in both states because it must keep the one it finds: after 0 the window stays
  // inactive, after 2 it stays active.
  for (SCase c : {SCase{0, false}, SCase{3, false}, SCase{1, true}, SCase{0, false}, SCase{2, true},
                  SCase{3, true}})
  {
    Post(6, c.wParam);
    // An inactive window does not end the main loop; the pass still returns true.
    EXPECT_TRUE(app->MidRun());
    EXPECT_EQ(app->IsActive(), c.active) << c.wParam;
  }
}

TEST_F(Frame, TheQuitMessageEndsThePassBeforeSoundAndIdler)
{
  Start();
  Install("A");
  const int updates = sound->updates;
  // Queued ahead of the quit message, to show that waiting input does not earn the idler another
  // frame.
  Post(513);
  Windows::PostQuitMessage(0);
  EXPECT_FALSE(app->MidRun());
  EXPECT_TRUE(IdlerCalls().empty()) << "no last frame";
  EXPECT_EQ(sound->updates, updates);
  // The queue no longer supplies the quit message here, so the application has to remember that it
  // came.
  EXPECT_FALSE(app->MidRun()) << "every later pass ends the loop too";
  gCalls.clear();
  app->PostRun();
  // PostRun frees the idler's device objects but does not delete the idler, so "A deleted" is
  // absent at this point.
  EXPECT_EQ(IdlerCalls(), (Calls{"A free"}));
}

TEST_F(Frame, TheDestroyMessagePostsTheQuitMessage)
{
  Start();
  Install("A");
  Post(2);
  EXPECT_FALSE(app->MidRun()) << "the quit message is pumped in the same pass";
}

TEST_F(Frame, InputQueuedBehindTheQuitMessageDoesNotHideIt)
{
  Start();
  CRecordingIdler* idler = Install("A");
  // The pump must neither stop at the quit message nor let the result of a later message replace
  // it.
  Windows::PostQuitMessage(0);
  Post(257, 27);  // the key-up of the key that quit
  Post(513);
  EXPECT_FALSE(app->MidRun());
  EXPECT_TRUE(IdlerCalls().empty());
  EXPECT_EQ(idler->events, std::vector<std::string>{"mouse 3 1"}) << "the rest is still pumped";
}

TEST_F(Frame, VolumesReachThePlayersOnlyWhenTheyChange)
{
  settings.SetMasterVolume(50);
  settings.SetEffectsVolume(100);
  settings.SetMusicVolume(40);
  Start();
  app->MidRun();
  // Each player gets its own volume scaled by the master volume: 50% of 100% is 0.5 for effects,
  // 50% of 40% is 0.2 for music. No recording idler is installed, so the whole list can be
  // compared.
  EXPECT_EQ(gCalls, (Calls{"effects 0.500000", "music 0.200000"}));
  gCalls.clear();
  app->MidRun();
  EXPECT_TRUE(gCalls.empty()) << "unchanged settings, no calls";
  settings.SetMusicVolume(100);
  app->MidRun();
  // Music is now 50% of 100%. The effects product is still 0.5, so that player is not called.
  EXPECT_EQ(gCalls, (Calls{"music 0.500000"}));
  EXPECT_EQ(sound->updates, 3) << "sound is updated every pass";
  EXPECT_GE(sound->lastTime, 0.0f);
}

TEST_F(Frame, MouseSpeedBecomesTheTruncatedSensitivity)
{
  Start();
  struct SCase
  {
    float speed;
    int sensitivity;
  };
  // The expected values follow speed / 25 + 1, cut to an integer: 24 gives 1.96 and so 1, 25 gives
  // 2, 99 gives 4.96 and so 4. The order matters for 100, whose refused 5 leaves the 4 set by the
  // row before it.
  for (SCase c : {SCase{0, 1}, SCase{50, 3}, SCase{99, 4}, SCase{100, 4}, SCase{24, 1}, SCase{25, 2}})
  {
    settings.SetMouseSpeed(c.speed);
    app->MidRun();
    EXPECT_EQ(app->AccessMouse()->GetSensitivity(), c.sensitivity)
      << c.speed << " (5, from speed 100, is refused and the last value stays)";
  }
}

TEST_F(Frame, TheGraphicsDeviceIsFetchedOnceAndAskedEveryPass)
{
  gSourceAsked = 0;
  gDevice.asked = 0;
  CApplication::SetGraphicsSource(DeviceSource);
  Start();
  app->MidRun();
  app->MidRun();
  EXPECT_EQ(gSourceAsked, 1);
  // One question for each of the two passes, both put to the same cached device.
  EXPECT_EQ(gDevice.asked, 2);
  app->PreRun();  // clears the cached object
  app->MidRun();
  EXPECT_EQ(gSourceAsked, 2);
}

TEST_F(Frame, SetCursorMessagesReapplyTheCurrentCursor)
{
  Start();
  CRecordingIdler* idler = Install("A");
  Post(32);
  Post(28);
  // Neither message ends the loop, and neither becomes an input event.
  EXPECT_TRUE(app->MidRun());
  EXPECT_EQ(app->AccessMouse()->GetCursor(), CMouse::CURSOR_NORMAL);
  EXPECT_TRUE(idler->events.empty());
}

TEST_F(Frame, TheNameReadFromTheScriptFormatRenamesTheWindow)
{
  Start();
  CBlob blob;
  // The name stands between an unrelated value and a braced block, so the reader has to skip both
  // kinds of entry to get through the text.
  const std::string text = "colour = 3\nname = \"Renamed\"\nsize = { 1 2 }\n";
  blob.Append(text.data(), static_cast<unsigned long>(text.size()));
  // The blob is declared before the reader and is therefore destroyed after it, so the memory
  // file's data outlasts the reading.
  CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
  app->Read(reader);
  EXPECT_EQ(app->GetName(), CString("Renamed")) << "other keys are skipped";
  EXPECT_EQ(backend.lastName, "Renamed");
  // Since Read makes the window again, code that needs the handle must ask GetHandle afresh
  // afterwards.
  EXPECT_EQ(Halvik::getGameWindowWrapper(), reinterpret_cast<Halvik::TGameWindow*>(app->GetHandle()))
    << "the one window is made again under the new name";
}
