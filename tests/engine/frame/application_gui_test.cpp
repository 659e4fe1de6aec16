// Real input through the whole road on a virtual display: xdotool makes X events, the desktop
// shell turns them into Win32 messages, the application's window procedure into device state
// and input events, and an idler records what it saw each frame. The game side runs in a
// child process (this program again, told so by its environment), since the shell ends its
// process itself when the game stops.
#include <epoxy/gl.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/foundation/system.h"
#include "engine/frame/application.h"
#include "engine/frame/graphicssettings.h"
#include "engine/frame/idler.h"
#include "engine/frame/inputevent.h"
#include "engine/frame/keyboard.h"
#include "engine/frame/mouse.h"
#include "engine/frame/platformsystem.h"
#include "engine/frame/systemsettings.h"
#include "platform/shell/application.h"
#include "platform/win32/messagequeue.h"
#include "platform/win32/window.h"

extern char** environ;

Windows::LRESULT gameWindProc(Windows::HWND hwnd, Windows::UINT message, Windows::WPARAM wParam,
                              Windows::LPARAM lParam)
{
  return MsgProc(hwnd, message, wParam, lParam);
}

namespace {

constexpr char const* kLogVariable = "FRAME_GUI_LOG";
constexpr char const* kTitle = "Frame input test";

// ---- The game side, in the child ----

std::FILE* gLog = nullptr;

void Line(std::string const& text)
{
  std::fprintf(gLog, "%s\n", text.c_str());
  std::fflush(gLog);
}

// Collects the frame's events as the idlers of the game do and writes down what it sees:
// every event with the device state of that moment, and the pointer whenever the poll
// finds it moved. Escape ends the game.
class CWatchingIdler : public CIdler
{
public:
  void InitInput(CMouse* mouse, CKeyBoard* keyboard) override
  {
    m_pMouse = mouse;
    m_pKeyBoard = keyboard;
  }
  void RestoreDeviceObjects() override { Line("restore"); }
  void FreeDeviceObjects() override { Line("free"); }
  void QueueInput(CInputEvent const& event) override
  {
    m_Events.push_back(event);
    if (event.GetType() == CInputEvent::MOUSE_EVENT)
      m_Buttons.push_back(std::to_string(m_pMouse->IsPressedLeft()) +
                          std::to_string(m_pMouse->IsPressedRight()) +
                          std::to_string(m_pMouse->IsPressedMiddle()));
  }
  void Idle() override
  {
    if (m_pMouse->Refresh())
    {
      const CPoint<int> at = m_pMouse->GetAbsPos();
      Line("moved " + std::to_string(at.x) + " " + std::to_string(at.y));
    }
    size_t button = 0;
    bool quit = false;
    for (CInputEvent const& event : m_Events)
    {
      if (event.GetType() == CInputEvent::MOUSE_EVENT)
      {
        Line("mouse " + std::to_string(event.GetMouseType()) + " " +
             std::to_string(event.GetMouseButton()) + " buttons " + m_Buttons[button++] +
             " wheel " + std::to_string(m_pMouse->GetAbsMouseWheel()));
        continue;
      }
      CKeyEvent const& key = event.GetKeyEvent();
      const bool pressed = key.GetKey() >= 0 && m_pKeyBoard->IsKeyPressed(key.GetKey());
      Line("key " + std::to_string(key.GetKey()) + " " + std::to_string(key.GetMessage()) +
           " pressed " + std::to_string(pressed) + " control " +
           std::to_string(m_pKeyBoard->IsControlDown()));
      if (key == CKeyEvent(27, 256)) quit = true;
    }
    m_Events.clear();
    m_Buttons.clear();
    m_pKeyBoard->Refresh();
    glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    Halvik::presentScreen();
    if (quit) Windows::PostQuitMessage(0);
  }

private:
  CMouse* m_pMouse = nullptr;
  CKeyBoard* m_pKeyBoard = nullptr;
  std::vector<CInputEvent> m_Events;
  std::vector<std::string> m_Buttons;  // the buttons held when each mouse event came
};

CSystemSettings* gSettings = nullptr;
CApplication* gApplication = nullptr;

int EntryPoint()
{
  CSystem::SetInstance(new CMSWIN_DX_System);
  gSettings = new CSystemSettings;
  gSettings->GetGraphicsSettings().SetFullscreen(false);
  gSettings->GetGraphicsSettings().SetSize(CPoint<int>(640, 480));
  gApplication = new CApplication(nullptr, *gSettings, kTitle, "1.0");
  // The graphics device opens the window on the display; this test stands in for it.
  Halvik::TGameWindow* window = Halvik::getGameWindowWrapper();
  if (!window || !window->OpenOnAdapter(0, 640, 480, 32, false))
  {
    Line("no window");
    std::exit(3);
  }
  gApplication->Init();
  gApplication->SetIdler(std::make_unique<CWatchingIdler>());
  gApplication->PreRun();
  Line("ready");
  return 0;
}

bool Tick()
{
  return gApplication->MidRun();
}

void Shutdown()
{
  gApplication->PostRun();
  delete gApplication;
  delete gSettings;
  CSystem::Destroy();
  Line("shutdown");
}

// ---- The test side ----

std::vector<std::string> ReadLines(std::string const& path)
{
  std::vector<std::string> lines;
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

bool Contains(std::vector<std::string> const& lines, std::string const& line)
{
  for (std::string const& l : lines)
    if (l == line) return true;
  return false;
}

std::string Output(std::string const& command)
{
  std::string out;
  if (std::FILE* pipe = popen(command.c_str(), "r"))
  {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  return out;
}

void Xdotool(std::string const& arguments)
{
  ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << arguments;
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

}  // namespace

// The game side; skipped unless this program was started as the child.
TEST(FrameInWindow, Child)
{
  char const* log = std::getenv(kLogVariable);
  if (!log) GTEST_SKIP() << "runs only as the child of the test below";
  gLog = std::fopen(log, "w");
  ASSERT_NE(gLog, nullptr);
  Halvik::SGameHooks hooks;
  hooks.systemInits = [] { return true; };
  hooks.mainEntryPoint = EntryPoint;
  hooks.mainTick = Tick;
  hooks.mainShutdown = Shutdown;
  char name[] = "frame_gui_child";
  char* argv[] = {name, nullptr};
  // Ends the process when the game stops.
  const int status = Halvik::CShellApplication::Run(1, argv, hooks);
  Line("shell failed " + std::to_string(status));
  std::_Exit(status);
}

TEST(FrameInWindow, RealInputReachesTheIdlerThroughMessagesAndDevices)
{
  if (std::getenv(kLogVariable)) GTEST_SKIP();
  char pattern[] = "/tmp/framegui_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string folder = pattern;
  const std::string log = folder + "/seen.txt";

  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.push_back(*e);
  env.push_back(std::string(kLogVariable) + "=" + log);
  // Mesa and the X libraries keep allocations to the end; the leak checker is told so. Their
  // stacks are unwound whole, so that a library the shell has unloaded by the check is still
  // named and its suppression applies.
  if (!std::getenv("LSAN_OPTIONS"))
    env.push_back(std::string("LSAN_OPTIONS=suppressions=") + PROJECT_SOURCE_DIR + "/tests/lsan.supp");
  bool unwinding = false;
  for (std::string& entry : env)
    if (entry.rfind("ASAN_OPTIONS=", 0) == 0)
    {
      entry += ":fast_unwind_on_malloc=0";
      unwinding = true;
    }
  if (!unwinding)
    env.push_back("ASAN_OPTIONS=fast_unwind_on_malloc=0");
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string self = "/proc/self/exe", filter = "--gtest_filter=FrameInWindow.Child";
  char* argv[] = {self.data(), filter.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, (folder + "/stdout.txt").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, (folder + "/stderr.txt").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  auto stderrText = [&folder] {
    std::ifstream file(folder + "/stderr.txt");
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  };

  bool ready = false;
  for (int i = 0; i < 150 && !ready; ++i)
  {
    ready = Contains(ReadLines(log), "ready");
    if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  int status = -1;
  if (ready)
  {
    std::string id = Output(std::string("xdotool search --sync --name '") + kTitle + "' | head -n1");
    while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
    EXPECT_FALSE(id.empty());
    std::system(("xdotool windowfocus --sync " + id).c_str());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::string geometry = Output("xdotool getwindowgeometry --shell " + id);
    int x = 0, y = 0;
    std::sscanf(geometry.c_str() + geometry.find("X="), "X=%d", &x);
    std::sscanf(geometry.c_str() + geometry.find("Y="), "Y=%d", &y);

    Xdotool("mousemove --sync " + std::to_string(x + 100) + " " + std::to_string(y + 50));
    Xdotool("click 1");
    Xdotool("click 3");
    Xdotool("click 4");
    Xdotool("key a");
    Xdotool("key ctrl+b");
    Xdotool("key Escape");
    for (int i = 0; i < 200; ++i)
    {
      int wstatus = 0;
      if (waitpid(pid, &wstatus, WNOHANG) == pid)
      {
        status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  if (status == -1)
  {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  const std::vector<std::string> seen = ReadLines(log);
  std::string all;
  for (std::string const& line : seen) all += line + "\n";
  std::system(("rm -rf '" + folder + "'").c_str());
  std::printf("what the idler saw:\n%s", all.c_str());

  ASSERT_TRUE(ready) << all << stderrText();
  EXPECT_EQ(status, 0) << all;
  EXPECT_TRUE(Contains(seen, "moved 100 50")) << "the poll finds the pointer\n" << all;
  // Each button message becomes one event while the device holds the button.
  EXPECT_TRUE(Contains(seen, "mouse 3 1 buttons 100 wheel 0")) << all;
  EXPECT_TRUE(Contains(seen, "mouse 4 1 buttons 000 wheel 0")) << all;
  EXPECT_TRUE(Contains(seen, "mouse 3 2 buttons 010 wheel 0")) << all;
  EXPECT_TRUE(Contains(seen, "mouse 4 2 buttons 000 wheel 0")) << all;
  // One wheel notch up: a delta of 20, three steps.
  EXPECT_TRUE(Contains(seen, "mouse 3 4 buttons 000 wheel 3")) << all;
  // A letter comes as its character; with Control held as its key-down.
  EXPECT_TRUE(Contains(seen, "key 97 258 pressed 1 control 0")) << all;
  EXPECT_FALSE(Contains(seen, "key 65 256 pressed 1 control 0")) << all;
  EXPECT_TRUE(Contains(seen, "key 17 256 pressed 1 control 1")) << all;
  EXPECT_TRUE(Contains(seen, "key 66 256 pressed 1 control 1")) << all;
  EXPECT_FALSE(Contains(seen, "key 2 258 pressed 1 control 1")) << "Control+B's character is dropped\n" << all;
  EXPECT_TRUE(Contains(seen, "key 27 256 pressed 1 control 0")) << all;
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[seen.size() - 2], "free") << "shut-down frees the idler's device objects\n" << all;
  EXPECT_EQ(seen.back(), "shutdown") << all;
}
