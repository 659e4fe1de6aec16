/*
 * Starts gfxview as a child process whose stdout and stderr go to two files, which a test follows
 * by rereading them. A test checks spawned, waits for a line with WaitFor, then calls Stop for the
 * exit status. The destructor deletes the folder, so output needed later must be read before then.
 */
#pragma once
// One gfxview run on the virtual display with its output in a temporary folder, shared by
// gfxview's window tests.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tools/commandoutput.h"

extern char** environ;

namespace gfxviewrun
{
inline std::string const kGfxview = std::string(TEST_BINARY_DIR) + "/tools/gfxview";

inline std::string ReadAll(std::string const& path)
{
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// One gfxview run with its output in a temporary folder; ended by SIGTERM, which the window
// layer turns into a quit.
class CGfxview
{
public:
  explicit CGfxview(std::vector<std::string> arguments)
  {
    char pattern[] = "/tmp/gfxviewXXXXXX";
    folder = mkdtemp(pattern);
    arguments.insert(arguments.begin(), kGfxview);
    std::vector<char*> argv;
    // The pointers lead into the strings of arguments, so that vector must stay unchanged until
    // posix_spawn has returned.
    for (auto& argument : arguments)
      argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
      env.push_back(*e);
    // A value the caller has set is kept; otherwise the suppressions reach the child alone, as
    // only this copy of the environment gains them.
    if (!std::getenv("LSAN_OPTIONS"))
      env.push_back(std::string("LSAN_OPTIONS=suppressions=") + PROJECT_SOURCE_DIR + "/tests/lsan.supp");
    std::vector<char*> envp;
    for (auto& entry : env)
      envp.push_back(entry.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, (folder + "/stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, (folder + "/stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    spawned = posix_spawn(&pid, kGfxview.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~CGfxview()
  {
    // Once Stop has reaped the child its pid may belong to another process, so it must not be
    // signalled again.
    if (pid > 0 && !exited)
    {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    std::system(("rm -rf '" + folder + "'").c_str());
  }
  std::string Output() const { return ReadAll(folder + "/stdout.txt"); }
  std::string Errors() const { return ReadAll(folder + "/stderr.txt"); }
  // Waits until the output holds the text.
  bool WaitFor(std::string const& text, int seconds = 60) const
  {
    // Ten polls a second: the default 60 seconds make 600 reads of the whole file.
    for (int i = 0; i < seconds * 10; ++i)
    {
      if (Output().find(text) != std::string::npos)
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  int Stop()
  {
    kill(pid, SIGTERM);
    for (int i = 0; i < 300; ++i)
    {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid)
      {
        exited = true;
        // Death by a signal stays distinct from a clean 0: an unhandled SIGTERM (15) gives 143.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // Still running after 300 polls, about 30 seconds; exited stays false, so the destructor kills
    // it.
    return -1;
  }

  pid_t pid = -1;
  bool spawned = false, exited = false;
  std::string folder;
};

} // namespace gfxviewrun
