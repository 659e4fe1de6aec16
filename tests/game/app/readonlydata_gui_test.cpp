// The game started on a data folder made read-only, as an installed one is: it reaches the main
// menu (its six captions read from the screen), a real click on Exit ends it with status 0, and
// its logs are in the user's folder, none in the data folder. The game may write into the data
// folder only settings.txt at its exit and the animated models' caches; where the process may
// write anyway (a test run as root), anything else it changed there is a failure.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <map>

#include "tests/game/app/gamewindow.h"
#include "tests/game/app/ocr.h"

namespace
{
using namespace gamerun;

// The main menu's panel at 1024 x 768 (as the front end's test finds it), with a margin.
constexpr ocr::SRegion kMenu{312, 120, 712, 560};

// Every file below the folder with its size and change time.
std::map<std::string, std::pair<uintmax_t, long long>> Files(fs::path const& folder)
{
  std::map<std::string, std::pair<uintmax_t, long long>> files;
  for (fs::directory_entry const& entry : fs::recursive_directory_iterator(folder))
  {
    struct stat info;
    if (!entry.is_regular_file() || ::stat(entry.path().c_str(), &info) != 0)
      continue;
    files[fs::relative(entry.path(), folder).string()] = {uintmax_t(info.st_size),
                                                          info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec};
  }
  return files;
}

// Every folder and file of the tree without (or again with) the write permission.
void SetWritable(fs::path const& folder, bool writable)
{
  auto const change = writable ? fs::perm_options::add : fs::perm_options::remove;
  fs::permissions(folder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write, change);
  for (fs::directory_entry const& entry : fs::recursive_directory_iterator(folder))
    fs::permissions(entry.path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write, change);
}

TEST(ReadOnlyData, TheMenuOpensExitQuitsAndTheLogsAreInTheUsersFolder)
{
  CGameRun game([](fs::path const&) {});
  auto const before = Files(game.data);
  SetWritable(game.data, false);
  struct SRestore
  {
    fs::path folder;
    ~SRestore() { SetWritable(folder, true); }
  } const restore{game.data};

  game.Start("");
  ASSERT_TRUE(game.WaitFor("frontend: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  MouseAway();
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  SScreenshot const menu = Window(TakeScreenshot(game.root / "menu.xwd"), WindowPlace());
  ASSERT_FALSE(menu.rgb.empty());
  std::vector<ocr::SWord> const words = ocr::ReadWords(menu, kMenu);
  for (char const* caption : {"Single player", "Multiplayer", "Tutorial", "Settings", "Credits", "Exit"})
    EXPECT_TRUE(ocr::FindPhrase(words, caption)) << caption << " in: " << ocr::Text(words);
  EXPECT_TRUE(ocr::RawKeys(words).empty()) << ocr::Text(words);

  // A real click on the caption read as "Exit".
  ocr::SWord exit;
  ASSERT_TRUE(ocr::FindPhrase(words, "Exit", &exit)) << ocr::Text(words);
  for (int attempt = 0; attempt < 3 && game.Wait(0) < 0; ++attempt)
  {
    Click(exit.CentreX(), exit.CentreY());
    game.Wait(30);
  }
  ASSERT_EQ(game.Wait(), 0) << ReadAll(game.root / "stderr.txt");
  EXPECT_NE(game.Output().find("frontend: quit"), std::string::npos);

  // The eleven logs in the user's folder, the start-up's lines in them; none in the data folder.
  for (char const* name : {"game.log", "ai.log", "setup.log", "error.log", "system.log", "memory.log", "time.log",
                           "message.log", "text.log", "random.log", "system_error.log"})
    EXPECT_TRUE(fs::exists(game.LogFolder() / name)) << name;
  EXPECT_NE(game.Log("system.log").find("Qrv Version"), std::string::npos) << game.Log("system.log");
  EXPECT_FALSE(fs::exists(game.data / "logs"));
  // Beside settings.txt, the animated models' caches (the model's name plus "b") are written
  // next to their models when the folder lets them; a read-only folder reads the models' text.
  auto const mayWrite = [](std::string const& name) {
    return name == "settings.txt" || (name.size() > 6 && name.compare(name.size() - 6, 6, ".mvlab") == 0);
  };
  std::string changed;
  for (auto const& [name, file] : Files(game.data))
    if (!mayWrite(name) && (before.count(name) == 0 || before.at(name) != file))
      changed += name + "\n";
  EXPECT_EQ(changed, "") << "written into the data folder";
  // The log lines name their source files inside the project, never the build machine's folders.
  std::string const setup = game.Log("setup.log") + game.Log("system.log") + game.Log("system_error.log");
  EXPECT_NE(setup.find("Kernel Release[engine/frame/"), std::string::npos) << setup;
  EXPECT_EQ(setup.find("[/"), std::string::npos) << setup;
  EXPECT_EQ(setup.find("[../"), std::string::npos) << setup;
}
} // namespace
