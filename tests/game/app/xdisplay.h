#pragma once
// A virtual display of a size of its own for a window test (Xvfb started by the test, so that
// several screen sizes run in one program), and the game window's rectangle on it.
#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace gamerun
{
// A virtual display of the size, DISPLAY pointing at it while the object lives.
class CDisplay
{
public:
  CDisplay(int width, int height)
  {
    int fds[2];
    if (pipe(fds) != 0)
      return;
    std::string const screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::string const fd = std::to_string(fds[1]);
    pid = fork();
    if (pid == 0)
    {
      close(fds[0]);
      int const null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    char number[32] = {};
    ssize_t const got = read(fds[0], number, sizeof number - 1);
    close(fds[0]);
    if (got <= 0)
      return;
    char const* old = std::getenv("DISPLAY");
    if (old != nullptr)
      previous = old;
    name = ":" + std::string(number, std::strcspn(number, "\n"));
    setenv("DISPLAY", name.c_str(), 1);
  }
  ~CDisplay()
  {
    if (pid > 0)
    {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
    if (!name.empty())
    {
      if (previous.empty())
        unsetenv("DISPLAY");
      else
        setenv("DISPLAY", previous.c_str(), 1);
    }
  }
  bool Ready() const { return !name.empty(); }

  pid_t pid = -1;
  std::string name, previous;
};

// The game window's rectangle on the display, asked again for up to five seconds while the
// display is busy; a width of 0 when none.
struct SRect
{
  int x = -1, y = -1, width = 0, height = 0;
};
inline SRect WindowRectOnce(pid_t pid = -1)
{
  SRect rect;
  // By its title, else by the process that made it.
  std::string const search = pid > 0 ? "--pid " + std::to_string(pid) : std::string("--name '^QRV$'");
  std::string const command = "xdotool search " + search + " getwindowgeometry --shell 2>/dev/null";
  if (FILE* pipe = popen(command.c_str(), "r"))
  {
    char line[128];
    while (std::fgets(line, sizeof line, pipe) != nullptr)
    {
      std::sscanf(line, "X=%d", &rect.x);
      std::sscanf(line, "Y=%d", &rect.y);
      std::sscanf(line, "WIDTH=%d", &rect.width);
      std::sscanf(line, "HEIGHT=%d", &rect.height);
    }
    pclose(pipe);
  }
  return rect;
}
inline SRect WindowRect(pid_t pid = -1)
{
  SRect rect = WindowRectOnce();
  for (int i = 0; i < 200 && rect.width <= 0; ++i)
  {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    rect = WindowRectOnce(i % 2 == 1 ? pid : -1);
  }
  return rect;
}

} // namespace gamerun
