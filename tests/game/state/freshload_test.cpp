// A saved game gives the same game whatever the process did before: loaded by a fresh process
// (the headless driver) and loaded here after a new game with history and after another save,
// the saves written next are the same bytes, with each option that makes history arrive during
// play. (The generated large world passes the same check, but takes minutes under the sanitizers.)
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/state/gameplaysettings.h"
#include "game/state/gamestate.h"
#include "tools/headless/headlessgame.h"

namespace
{
namespace fs = std::filesystem;

std::string ReadFile(fs::path const& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

SHeadlessOptions World(fs::path const& data, fs::path const& load = fs::path())
{
  SHeadlessOptions options;
  options.dataFolder = data.string();
  options.load = load.string();
  return options;
}

// A game after some days, saved; historyOption >= 0 turns that history option on first.
void MakeSave(fs::path const& data, fs::path const& path, int seed, int days, int historyOption)
{
  SHeadlessOptions options = World(data);
  options.seed = seed;
  CHeadlessGame game(options);
  ASSERT_TRUE(game.Start()) << game.Error();
  if (historyOption >= 0)
  {
    CArray<int> values;
    for (int i = 0; i < 3; ++i)
      values.Add(i == historyOption ? 1 : 0);
    CCurrentGameState::AccessInstance().GetGamePlaySettings().SetValues(values);
  }
  game.RunDays(days);
  ASSERT_TRUE(game.Save(path.string()));
}

void ExpectSameBytes(fs::path const& fresh, fs::path const& here)
{
  std::string const a = ReadFile(fresh), b = ReadFile(here);
  ASSERT_FALSE(a.empty()) << fresh;
  if (a == b)
    return;
  std::size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at])
    ++at;
  std::size_t const from = at > 200 ? at - 200 : 0;
  ADD_FAILURE() << here.filename() << " differs at byte " << at << ":\nfresh: " << a.substr(from, 400)
                << "\nhere:  " << b.substr(from, 400);
}

// Each save of `saves`: the fresh process's load-and-save against this process's, after a new
// game of 20 days and after loading the save before it.
void CheckSaves(fs::path const& data, fs::path const& scratch, std::vector<fs::path> const& saves)
{
  for (std::size_t i = 0; i < saves.size(); ++i)
  {
    fs::path const& save = saves[i];
    fs::path const fresh = scratch / ("fresh_" + save.filename().string());
    std::string const command = std::string("'") + TEST_BINARY_DIR "/tools/headlessgame' --days 0 --load '" +
                                save.string() + "' --save '" + fresh.string() + "' '" + data.string() +
                                "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    {
      CHeadlessGame game(World(data));
      ASSERT_TRUE(game.Start()) << game.Error();
      game.RunDays(20);
    }
    {
      CHeadlessGame game(World(data, saves[(i + saves.size() - 1) % saves.size()]));
      ASSERT_TRUE(game.Start()) << game.Error();
    }
    fs::path const here = scratch / ("here_" + save.filename().string());
    {
      CHeadlessGame game(World(data, save));
      ASSERT_TRUE(game.Start()) << game.Error();
      ASSERT_TRUE(game.Save(here.string()));
    }
    ExpectSameBytes(fresh, here);
  }
}

class FreshLoad : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_Previous = fs::current_path();
    m_Scratch = fs::temp_directory_path() / ("freshload_" + std::to_string(::getpid()));
    fs::create_directories(m_Scratch);
  }
  void TearDown() override
  {
    fs::current_path(m_Previous);
    fs::remove_all(m_Scratch);
  }
  fs::path m_Previous, m_Scratch;
};
} // namespace

TEST_F(FreshLoad, SampleSavesLoadedAfterOtherGamesAreWrittenAsAFreshProcessWritesThem)
{
  fs::path const data = PROJECT_SOURCE_DIR "/data";
  std::vector<fs::path> saves;
  int const options[] = {-1, CGamePlaySettings::MONARCH, CGamePlaySettings::LEADER, CGamePlaySettings::ADVISOR};
  for (int i = 0; i < 4; ++i)
  {
    saves.push_back(m_Scratch / ("sample" + std::to_string(i) + ".qrv"));
    MakeSave(data, saves.back(), 3 + i, 60 + 40 * i, options[i]);
  }
  CheckSaves(data, m_Scratch, saves);
}

// Playing on from a save: the same save loaded twice in one process and played for the same
// days is saved as the same bytes with the same digest.
TEST_F(FreshLoad, ASaveLoadedAgainInOneProcessPlaysOnAsTheFirstTime)
{
  fs::path const data = PROJECT_SOURCE_DIR "/data";
  fs::path const save = data / "save games" / "forces.qrv";
  std::string summaries[2];
  for (int run = 0; run < 2; ++run)
  {
    CHeadlessGame game(World(data, save));
    ASSERT_TRUE(game.Start()) << game.Error();
    game.RunDays(62);
    summaries[run] = game.Summary();
    ASSERT_TRUE(game.Save((m_Scratch / ("run" + std::to_string(run) + ".qrv")).string()));
  }
  EXPECT_EQ(summaries[0], summaries[1]);
  ExpectSameBytes(m_Scratch / "run0.qrv", m_Scratch / "run1.qrv");
}
