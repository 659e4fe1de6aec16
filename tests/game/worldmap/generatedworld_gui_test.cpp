// The game's program on a generated world (worldgen world, seed 7) on the virtual display: it
// reaches the stand-in's first frame with the world's province count, a screenshot of it is
// saved, the first start calculates the map's data cache and the second reads map.bin back.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// POSIX leaves this declaration to the program. Run copies the list into the environment of the
// game it starts.
extern char** environ;

namespace
{
namespace fs = std::filesystem;

// A file that is missing or can't be opened gives an empty string rather than an error, so a
// search in the result simply finds nothing. Run relies on that while it polls the output.
std::string ReadAll(fs::path const& path)
{
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class CGeneratedWorld : public ::testing::Test
{
protected:
  // Runs once for the suite, so both starts of the game share one world, user folder and cache
  // folder. The second start can therefore find what the first one wrote.
  static void SetUpTestSuite()
  {
    // mkdtemp writes the chosen name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/generatedworldXXXXXX";
    sRoot = mkdtemp(pattern);
    std::string const command = std::string("'") + TEST_BINARY_DIR + "/tools/worldgen' world '" +
                                (sRoot / "world").string() + "' 7";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string settings = ReadAll(sRoot / "world" / "settings.txt");
    // The 14 characters of "fullScreen=yes" give way to the 13 of "fullScreen=no". Settings
    // without that text are written back unchanged.
    std::size_t const at = settings.find("fullScreen=yes");
    if (at != std::string::npos)
      settings.replace(at, 14, "fullScreen=no");
    std::ofstream(sRoot / "world" / "settings.txt", std::ios::binary) << settings;
    fs::create_directories(sRoot / "user" / "grandstrategy");
    std::ofstream(sRoot / "user" / "grandstrategy" / "preferences.plist", std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
           "\t<key>QLDXShowSettingsDialogAgain</key>\n\t<false/>\n</dict>\n</plist>\n";
  }
  static void TearDownTestSuite()
  {
    // With an error code remove_all reports a failure there instead of throwing out of the
    // teardown.
    std::error_code error;
    fs::remove_all(sRoot, error);
  }

  // Starts the game on the world, waits for its first in-game frame and lets it end after its
  // frames; the standard output of the run.
  std::string Run(char const* screenshot)
  {
    // An inherited ASAN_OPTIONS is left out of the copy, so the value appended below is the only
    // one the child sees.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
      if (std::string(*e).rfind("ASAN_OPTIONS=", 0) != 0)
        env.push_back(*e);
    env.push_back("XDG_DATA_HOME=" + (sRoot / "user").string());
    env.push_back("XDG_CACHE_HOME=" + (sRoot / "cache").string());
    env.push_back("QLDX_ANSWER_ALERTS=1");
    env.push_back("SDL_AUDIODRIVER=dummy");
    // Mesa's own caches would be reported as leaks once SDL unloads the driver.
    env.push_back("ASAN_OPTIONS=detect_leaks=0");
    // These pointers refer to the strings inside env, so env must not grow or change from here
    // until the spawn. The null entry ends the list.
    std::vector<char*> envp;
    for (auto& entry : env)
      envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = std::string(TEST_BINARY_DIR) + "/game/app/grandstrategy", folder = (sRoot / "world").string();
    std::string frames = "--frames", count = "40";
    char* argv[] = {program.data(), folder.data(), frames.data(), count.data(), nullptr};
    fs::path const output = sRoot / "stdout.txt";
    // The child opens its own standard output and error files. O_TRUNC empties what the previous
    // run left, otherwise the second run would find the first run's frame line at once.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, (sRoot / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    bool framed = false, exited = false;
    int status = -1;
    // At least 4800 x 50 ms, so about 240 seconds, for the frame line to appear. An early exit
    // ends the wait too, and its status is kept because a child can be reaped only once.
    for (int i = 0; i < 240 * 20 && !framed && !exited; ++i)
    {
      framed = ReadAll(output).find("ingame: first frame") != std::string::npos;
      int result = 0;
      if (!framed && waitpid(pid, &result, WNOHANG) == pid)
      {
        exited = true;
        // A death by signal becomes 128 plus its number, as in a shell: signal 11 gives 139.
        status = WIFEXITED(result) ? WEXITSTATUS(result) : 128 + WTERMSIG(result);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(framed) << ReadAll(output) << ReadAll(sRoot / "stderr.txt");
    if (framed)
    {
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      // The shot goes to the build folder and not under sRoot, so it outlasts the teardown.
      fs::path const shot = fs::path(TEST_BINARY_DIR) / screenshot;
      EXPECT_EQ(std::system(("xwd -root -silent > '" + shot.string() + "'").c_str()), 0);
      EXPECT_GT(fs::file_size(shot), 100000u) << "a screenshot of the display";
      // The frame line comes before the end of the 40 frames, so the exit is awaited separately,
      // for about 120 seconds.
      for (int i = 0; i < 120 * 20 && !exited; ++i)
      {
        int result = 0;
        if (waitpid(pid, &result, WNOHANG) == pid)
        {
          exited = true;
          status = WIFEXITED(result) ? WEXITSTATUS(result) : 128 + WTERMSIG(result);
        }
        else
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
    }
    // A run that hangs is killed and then reaped with a blocking wait. Its status stays -1, so the
    // check below fails.
    if (!exited)
    {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    EXPECT_EQ(status, 0) << ReadAll(sRoot / "stderr.txt");
    return ReadAll(output);
  }

  static int ProvinceCount()
  {
    std::string const map = ReadAll(sRoot / "world" / "map" / "default.map");
    // The text searched for is 16 characters long, hence the offset to the digits, and atoi stops
    // at the line's end. Without the entry the result is -1, which fails the test's lower bound.
    std::size_t const at = map.find("max_provinces = ");
    return at == std::string::npos ? -1 : std::atoi(map.c_str() + at + 16);
  }

  static inline fs::path sRoot;
};
} // namespace

TEST_F(CGeneratedWorld, StartsOnItsProvincesAndReadsTheMapCacheAtTheSecondStart)
{
  int const provinces = ProvinceCount();
  ASSERT_GT(provinces, 400);
  ASSERT_LT(provinces, 600);
  std::string const first = Run("generatedworld-ingame.xwd");
  EXPECT_NE(first.find("ingame: first frame "), std::string::npos) << first;
  std::string const setup = ReadAll(sRoot / "user" / "grandstrategy" / "logs" / "setup.log");
  EXPECT_NE(setup.find("map.bin calculated, written to"), std::string::npos) << setup;
  EXPECT_EQ(ReadAll(sRoot / "user" / "grandstrategy" / "logs" / "error.log").find("Terrain bitmap has invalid color"), std::string::npos);

  std::string const second = Run("generatedworld-ingame-2.xwd");
  EXPECT_NE(second.find("ingame: first frame "), std::string::npos) << second;
  // The same log is read again. It must no longer hold the first start's "calculated" line, so
  // this also requires that the second start begins the log anew.
  std::string const again = ReadAll(sRoot / "user" / "grandstrategy" / "logs" / "setup.log");
  EXPECT_NE(again.find("map.bin read from"), std::string::npos) << again;
  EXPECT_EQ(again.find("map.bin calculated"), std::string::npos);
}
