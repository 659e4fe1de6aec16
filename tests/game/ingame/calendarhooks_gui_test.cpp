// The calendar's hooks in the real program, driven by real clicks on the top bar: at the turn
// of the month the tax texts of the player's provinces are made and the autosave of the
// monthly interval is written, a save the headless game loads.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "tests/game/app/gamerun.h"

using namespace gamerun;

namespace
{
// Clicks a button of the top bar and waits for its trace line.
void ClickButton(CGameRun& game, char const* name, char const* trace)
{
  SWidgetPlace const button = WidgetPlaces(game.Output())[name];
  ASSERT_GT(button.w, 0) << name << "\n" << game.Output();
  size_t const mark = game.Output().size();
  ASSERT_EQ(x11::Click(button.x + button.w / 2, button.y + button.h / 2), 0);
  ASSERT_TRUE(WaitForAfter(game, mark, trace)) << game.Output().substr(mark);
}

}  // namespace

TEST(CalendarHooks, TheMonthsTurnRaisesTaxTextsAndWritesTheMonthlyAutosaveThatLoads)
{
  CGameRun game([](fs::path const& data) {
    std::string settings = ReadAll(data / "settings.txt");
    size_t const at = settings.find("autosave=");
    ASSERT_NE(at, std::string::npos);
    settings.replace(at, settings.find('\n', at) - at, "autosave=\"MONTHLY\"");
    WriteAll(data / "settings.txt", settings);
  });
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--positions", "--trace", "--until", "1500.2.1"});
  ASSERT_TRUE(game.WaitFor("widget button_pause ")) << game.Output() << ReadAll(game.root / "stderr.txt");

  // The fastest speed, then the game runs.
  for (int step = 0; step < 4; ++step)
    ASSERT_NO_FATAL_FAILURE(ClickButton(game, "button_speedup", "post "));
  size_t const mark = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickButton(game, "button_pause", "paused 0"));
  ASSERT_TRUE(WaitForAfter(game, mark, "ingame: paused on 1500.2.1", 240)) << game.Output().substr(mark);
  std::string const output = game.Output();
  size_t const turn = output.find("ingame: date 1500.2.1", mark);
  ASSERT_NE(turn, std::string::npos);
  // Vardemark's two provinces, each with a "+" and a twelfth of its tax, at the turn only.
  EXPECT_EQ(output.find("map text ", mark), output.find("map text ProvinceTaxText 1 +", mark));
  EXPECT_NE(output.find("map text ProvinceTaxText 6 +", mark), std::string::npos) << output.substr(mark);
  EXPECT_GT(output.find("map text ", mark), output.rfind("ingame: date 1500.1.31", turn));

  // The month's turn asked for the autosave of the monthly interval; the frame writes it.
  fs::path const autosave = game.data / "save games" / "autosave.qrv";
  for (int i = 0; i < 1200 && !fs::exists(autosave); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(fs::exists(autosave)) << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  std::string const headless = std::string("timeout 150 '") + TEST_BINARY_DIR +
                               "/tools/headlessgame' --days 1 --load 'save games/autosave.qrv' '" +
                               game.data.string() + "' > '" + (game.root / "headless.txt").string() + "' 2>&1";
  ASSERT_EQ(std::system(("cd '" + game.data.string() + "' && " + headless).c_str()), 0)
      << ReadAll(game.root / "headless.txt");
  EXPECT_NE(ReadAll(game.root / "headless.txt").find("1500.2."), std::string::npos) << ReadAll(game.root / "headless.txt");
}
