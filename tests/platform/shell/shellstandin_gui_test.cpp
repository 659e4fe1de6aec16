// Starts the stand-in game in a real window on a virtual X display, drives it with real input
// through xdotool and checks the Win32 messages its window procedure received, and how the
// process ends.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

const std::string kStandin = std::string(TEST_BINARY_DIR) + "/tools/shellstandin";

std::string Run(const std::string& command) {
  std::string out;
  if (std::FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  return out;
}

void Xdotool(const std::string& arguments) {
  ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << arguments;
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

// One run of the stand-in with its message log in a temporary folder.
class CStandin {
 public:
  explicit CStandin(std::vector<std::string> environment = {}) {
    char pattern[] = "/tmp/shellstandinXXXXXX";
    folder = mkdtemp(pattern);
    log = folder + "/messages.txt";
    std::vector<std::string> arguments = {kStandin, "--log", log};
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      bool dropped = false;
      for (const std::string& change : environment)
        dropped |= entry.rfind(change.substr(0, change.find('=') + 1), 0) == 0 ||
                   entry.rfind(change + "=", 0) == 0;
      if (!dropped) env.push_back(entry);
    }
    for (const std::string& change : environment)
      if (change.find('=') != std::string::npos) env.push_back(change);
    // Mesa and the X libraries keep allocations to the end; the leak checker is told so. Their
    // stacks are unwound whole, so that a library the shell has unloaded by the check is still
    // named and its suppression applies.
    if (!std::getenv("LSAN_OPTIONS"))
      env.push_back(std::string("LSAN_OPTIONS=suppressions=") + PROJECT_SOURCE_DIR + "/tests/lsan.supp");
    bool unwinding = false;
    for (std::string& entry : env)
      if (entry.rfind("ASAN_OPTIONS=", 0) == 0) {
        entry += ":fast_unwind_on_malloc=0";
        unwinding = true;
      }
    if (!unwinding) env.push_back("ASAN_OPTIONS=fast_unwind_on_malloc=0");
    std::vector<char*> envp;
    for (auto& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, (folder + "/stderr.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    spawned = posix_spawn(&pid, kStandin.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~CStandin() {
    if (pid > 0 && !exited) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    std::system(("rm -rf '" + folder + "'").c_str());
  }
  bool WaitReady() {
    for (int i = 0; i < 100; ++i) {
      for (const std::string& line : ReadLines(log))
        if (line.rfind("ready", 0) == 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  // The exit status, or -1 when the process did not end within the time.
  int Wait(int seconds = 20) {
    for (int i = 0; i < seconds * 10; ++i) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        exited = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return -1;
  }
  std::vector<std::string> Messages() const { return ReadLines(log); }
  std::string Stderr() const {
    std::ifstream file(folder + "/stderr.txt");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  pid_t pid = -1;
  bool spawned = false, exited = false;
  std::string folder, log;
  std::vector<std::string> env;
};

// Focuses the stand-in's window and answers the screen position of its client area.
std::string FocusWindow(int& x, int& y) {
  std::string id = Run("xdotool search --sync --name 'Shell stand-in' | head -n1");
  while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
  if (id.empty()) return id;
  std::system(("xdotool windowfocus --sync " + id).c_str());
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const std::string geometry = Run("xdotool getwindowgeometry --shell " + id);
  std::sscanf(geometry.c_str() + geometry.find("X="), "X=%d", &x);
  std::sscanf(geometry.c_str() + geometry.find("Y="), "Y=%d", &y);
  return id;
}

// The messages other than mouse moves, which the one-second mouse watch also posts.
std::vector<std::string> WithoutMoves(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& line : lines)
    if (line.rfind("msg ", 0) == 0 && line.rfind("msg 512 ", 0) != 0) out.push_back(line.substr(4));
  return out;
}

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  for (const std::string& l : lines)
    if (l == line) return true;
  return false;
}

}  // namespace

TEST(ShellStandin, RealInputBecomesWin32MessagesInOrder) {
  CStandin standin;
  ASSERT_TRUE(standin.spawned);
  ASSERT_TRUE(standin.WaitReady()) << standin.Stderr();
  int x = 0, y = 0;
  ASSERT_FALSE(FocusWindow(x, y).empty());

  Xdotool("mousemove --sync " + std::to_string(x + 10) + " " + std::to_string(y + 20));
  Xdotool("click 1");
  Xdotool("click 3");
  Xdotool("click 2");
  Xdotool("click 4");
  Xdotool("click 5");
  Xdotool("key a");
  Xdotool("key shift+a");
  Xdotool("key Escape");
  ASSERT_EQ(standin.Wait(), 0) << standin.Stderr();

  const std::vector<std::string> lines = standin.Messages();
  EXPECT_TRUE(Contains(lines, "msg 512 0 14000a")) << "the move to client point (10, 20)";
  EXPECT_TRUE(Contains(lines, "msg 512 1 14000a")) << "the move before the left press";
  const std::vector<std::string> messages = WithoutMoves(lines);
  const std::vector<std::string> expected = {
      "513 1 14000a",  "514 0 14000a", "516 2 14000a", "517 0 14000a", "519 10 14000a",
      "520 0 14000a",  "522 140000 0", "522 ffec0000 0",
      // The typed character is the text event after its key press: key down, then character.
      "256 41 0",      "258 61 0",     "257 41 0",
      "256 10 0",      "256 41 0",     "258 41 0"};
  ASSERT_GE(messages.size(), expected.size() + 4);
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(messages[i], expected[i]) << i;
  // The releases of Shift+A, in whichever order the keys came up.
  EXPECT_EQ((std::set<std::string>{messages[expected.size()], messages[expected.size() + 1]}),
            (std::set<std::string>{"257 41 0", "257 10 0"}));
  EXPECT_EQ(messages[expected.size() + 2], "258 1b 0");
  EXPECT_EQ(messages[expected.size() + 3], "256 1b 0");
  EXPECT_TRUE(Contains(lines, "msg 18 0 0"));
  EXPECT_EQ(lines.back(), "shutdown") << "a quit from the game runs its shut-down";
}

TEST(ShellStandin, TheDesktopQuitEndsAtOnceWithoutTheShutDown) {
  CStandin standin;
  ASSERT_TRUE(standin.WaitReady()) << standin.Stderr();
  int x = 0, y = 0;
  ASSERT_FALSE(FocusWindow(x, y).empty());
  Xdotool("key super+q");
  ASSERT_EQ(standin.Wait(), 0) << standin.Stderr();
  const std::vector<std::string> lines = standin.Messages();
  EXPECT_FALSE(Contains(lines, "shutdown"));
  EXPECT_FALSE(Contains(lines, "msg 258 71 0")) << "Super+Q is the desktop's, not the game's";
}

TEST(ShellStandin, WithoutADisplayItSaysSoOnOneLineAndFails) {
  CStandin standin({"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
  ASSERT_TRUE(standin.spawned);
  const int status = standin.Wait();
  EXPECT_GT(status, 0);
  EXPECT_LT(status, 128) << "an exit, not a crash";
  const std::string text = standin.Stderr();
  EXPECT_NE(text.find("no display"), std::string::npos) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
}
