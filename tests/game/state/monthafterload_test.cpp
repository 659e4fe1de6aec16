// A game saved in the middle of a month and loaded goes on as the game that was saved: run to the
// month's end and past its monthly pass, both give the same digest and the same save. A save does
// not keep the synchronised generator, so the loaded game is given the saved game's seed and
// draw count; the countries' global modifiers come from the save.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/foundation/system.h"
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

SHeadlessOptions Options(std::string const& load = std::string())
{
  SHeadlessOptions options;
  options.dataFolder = PROJECT_SOURCE_DIR "/data";
  options.seed = 7;
  options.load = load;
  return options;
}

void ExpectSameText(std::string const& straight, std::string const& loaded)
{
  if (straight == loaded)
    return;
  std::size_t at = 0;
  while (at < straight.size() && at < loaded.size() && straight[at] == loaded[at])
    ++at;
  std::size_t const from = at > 300 ? at - 300 : 0;
  ADD_FAILURE() << "the saves differ at byte " << at << ":\nstraight: " << straight.substr(from, 600)
                << "\nloaded:   " << loaded.substr(from, 600);
}
} // namespace

TEST(MonthAfterLoad, AGameSavedOnThe20thGoesOnAsItWouldHaveWithoutTheLoad)
{
  fs::path const scratch = fs::temp_directory_path() / ("monthafterload_" + std::to_string(::getpid()));
  fs::create_directories(scratch);
  fs::path const previous = fs::current_path();
  // 1453.5.30 to 1453.6.20, then to the 2nd of July: past the monthly pass of the month's end.
  int const toThe20th = 21;
  int const toTheMonthsEnd = 12;
  std::string straightSummary, loadedSummary;
  int seed = 0, draws = 0;
  {
    CHeadlessGame game(Options());
    ASSERT_TRUE(game.Start()) << game.Error();
    game.RunDays(toThe20th);
    ASSERT_NE(CCurrentGameState::AccessInstance().GetDate().GetQrvString().GetStdString().find(".6.20"),
              std::string::npos)
        << CCurrentGameState::AccessInstance().GetDate().GetQrvString().GetStdString();
    ASSERT_TRUE(game.Save((scratch / "the20th.qrv").string()));
    seed = CSystem::_nSeed;
    draws = CSystem::_nRandomCount;
    game.RunDays(toTheMonthsEnd);
    straightSummary = game.Summary();
    ASSERT_TRUE(game.Save((scratch / "straight.qrv").string()));
  }
  {
    CHeadlessGame game(Options((scratch / "the20th.qrv").string()));
    ASSERT_TRUE(game.Start()) << game.Error();
    game.SetGenerator(seed, draws);
    game.RunDays(toTheMonthsEnd);
    loadedSummary = game.Summary();
    ASSERT_TRUE(game.Save((scratch / "loaded.qrv").string()));
  }
  EXPECT_EQ(loadedSummary, straightSummary);
  ExpectSameText(ReadFile(scratch / "straight.qrv"), ReadFile(scratch / "loaded.qrv"));
  fs::current_path(previous);
  fs::remove_all(scratch);
}
