// The war overview, the war subsidy dialog and the spy view in the real program, by real clicks
// (xdotool), read back by OCR and pixels. The sample save "save games/siege.qrv" played as
// Vardemark, at war with Tirenza in the Border War; the console gives it spies and diplomats,
// and the test's copy of the save an estimated monthly income of 20 (the shipped one has none,
// so any share of it would be nothing).
//   - Tirenza's shield above the menu bar opens the overview: the war's name and start, both
//     countries' rows, the battle of Tirena won 10000 against 6000, the totals, and the score's
//     marker where the score puts it; the same shield closes it again.
//   - Ossgard's diplomacy panel grants war subsidies: two decreases give 60 months, Agree posts
//     the sum the dialog showed, and the grant runs.
//   - The panel's spy button lists the spy actions with their costs and chances; the one the
//     player can afford is sent against Ossgard after its confirmation.
//   - The saved game holds the subsidies and one spy fewer.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "tests/game/app/ocr.h"
#include "tests/game/ingame/gamewindow.h"
#include "tests/game/ingame/provincepanelrun.h"
#include "tests/game/ingame/requestrun.h"

using namespace gamerun;

namespace
{
using provincepanelrun::ClickProvince;
using requestrun::ClickAt;
using requestrun::Count;
using requestrun::ShowsIn;
using requestrun::SPlace;

// The marker's colour (the band of the mercenary regiments, flat gold).
constexpr std::array<int, 3> kMarker{220, 170, 40};

void IncomeOfTwenty(fs::path const& data)
{
  WithoutRandomPopUps(data);
  fs::path const save = data / "save games" / "siege.qrv";
  std::string text = ReadAll(save);
  size_t const block = text.find("\nVAR={");
  ASSERT_NE(block, std::string::npos);
  std::string const line = "estimated_monthly_income=0.000";
  size_t const at = text.find(line, block);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, line.size(), "estimated_monthly_income=20.000");
  WriteAll(save, text);
}

// The widget's place from the lines after the mark, the first printed.
SPlace PlaceAfter(CGameRun& game, size_t mark, std::string const& name)
{
  std::map<std::string, SWidgetPlace> const places = WidgetPlaces(game.Output().substr(mark));
  auto const found = places.find(name);
  return found != places.end() ? found->second : SPlace{};
}

// OCR of a region, read again on fresh screenshots until the phrase shows; the last reading.
std::vector<ocr::SWord> ReadUntil(CGameRun& game, ocr::SRegion region, std::string const& phrase)
{
  std::vector<ocr::SWord> words;
  for (int i = 0; i < 8; ++i)
  {
    words = ocr::ReadWords(TakeScreenshot(game.root / "shot.xwd"), region);
    if (ocr::FindPhrase(words, phrase))
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
  }
  return words;
}

// OCR's digits of a reading, its letters taken for a zero mapped back.
std::string Digits(std::string const& read)
{
  std::string digits;
  for (char c : read)
    if (c == 'O' || c == 'o')
      digits += '0';
    else if ((c >= '0' && c <= '9') || c == '-')
      digits += c;
  return digits;
}

int MarkerX(int score)
{
  return static_cast<int>(static_cast<float>(score + 100) / 200.0f * 450.0f);
}
} // namespace

TEST(WarOverview, OverviewSubsidiesAndSpiesInTheRunningGame)
{
  CGameRun game(IncomeOfTwenty);
  fs::path const save = game.root / "end.qrv";
  game.Start("", {"--load", "save games/siege.qrv", "VAR", "--console", "spy", "--console", "diplomat", "--positions",
                  "--trace", "--save", save.string(), "--frames", "4500"});
  ASSERT_TRUE(game.WaitFor("widget button_war_overview_item ", 120)) << game.Output() << ReadAll(game.root / "stderr.txt");
  auto const [wx, wy] = GameWindowAt();
  ASSERT_GE(wx, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(800));

  // 1. Tirenza's shield: the overview of the Border War.
  SPlace const shield = PlaceAfter(game, 0, "button_war_overview_item");
  size_t mark = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(shield, 1));
  ASSERT_TRUE(game.WaitPast(mark, " shown\n", 30)) << game.Output().substr(mark);
  int tirenza = 0;
  for (std::string const& line : LinesAfter(game.Output().substr(mark), "waroverview "))
    std::sscanf(line.c_str(), "%d shown", &tirenza);
  EXPECT_GT(tirenza, 0) << game.Output().substr(mark);
  ASSERT_TRUE(game.WaitPast(mark, "widget waroverview_bg ", 30)) << game.Output().substr(mark);
  SPlace const bg = PlaceAfter(game, mark, "waroverview_bg");
  SPlace const value = PlaceAfter(game, mark, "waroverview_value");
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  ocr::SRegion const window{wx + bg.x, wy + bg.y, wx + bg.x + 560, wy + bg.y + 580};
  std::vector<ocr::SWord> const words = ReadUntil(game, window, "Border War");
  std::string const text = ocr::Text(words);
  for (char const* phrase : {"The Border War, started in 1450", "Tirenza", "Vardemark", "Tirena", "Won",
                             "10000 vs 6000", "Infantry", "Cavalry", "Transports", "Our side", "Enemies"})
    EXPECT_TRUE(ocr::FindPhrase(words, phrase)) << phrase << " in: " << text;
  EXPECT_TRUE(ocr::RawKeys(words).empty()) << text;
  // The score as OCR reads it, and the marker's gold where that score puts it.
  SScreenshot const shot = TakeScreenshot(fs::path(TEST_BINARY_DIR) / "waroverview-open.xwd");
  std::string const read = Digits(ocr::ReadLine(shot, {wx + value.x - 2, wy + value.y - 2, wx + value.x + 60, wy + value.y + 20},
                                                "-0123456789%"));
  ASSERT_FALSE(read.empty() || read == "-") << text;
  int const score = std::stoi(read);
  EXPECT_EQ(value.x - bg.x, MarkerX(score) + 34) << score;
  EXPECT_TRUE(ShowsIn(shot, wx + bg.x + MarkerX(score) + 24, wy + bg.y + 392, 4, 20, kMarker)) << score;
  EXPECT_FALSE(ShowsIn(shot, wx + bg.x + MarkerX(score) + 60, wy + bg.y + 392, 4, 20, kMarker)) << score;
  // Both sides' infantry and cavalry in men.
  for (int column : {150, 300})
    for (int line : {448, 466})
    {
      std::string const men = Digits(ocr::ReadLine(shot, {wx + bg.x + column - 2, wy + bg.y + line - 2, wx + bg.x + column + 100,
                                                          wy + bg.y + line + 18}, "0123456789"));
      EXPECT_FALSE(men.empty()) << column << " " << line << " in: " << text;
    }

  mark = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(shield, 1));
  ASSERT_TRUE(game.WaitPast(mark, "waroverview hidden", 30)) << game.Output().substr(mark);

  // 2. Ossgard's diplomacy panel: the war subsidy row, scrolled to, opens the dialog.
  std::map<int, gamewindow::SPoint> const provinces = gamewindow::Positions(game.Output(), "province");
  ASSERT_TRUE(provinces.count(2)) << game.Output();
  mark = game.Output().size();
  ASSERT_TRUE(ClickProvince(game, provinces.at(2), 2)) << game.Output().substr(mark);
  ASSERT_TRUE(game.WaitPast(mark, "provinceview show 2 foreign", 20)) << game.Output().substr(mark);
  ocr::SWord row;
  ASSERT_TRUE(provincepanelrun::FindActionRow(game, gamewindow::SPoint{wx, wy}, "Grant war subsidies", row));
  mark = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(SPlace{198 + 252, row.CentreY() - wy - 12, 64, 24}, 1));
  ASSERT_TRUE(game.WaitPast(mark, "widget decrease_duration_button ", 20)) << game.Output().substr(mark);
  SPlace const less = PlaceAfter(game, mark, "decrease_duration_button");
  SPlace const dialog = PlaceAfter(game, mark, "WarSubsidyDialog_bg");
  SPlace const agree = PlaceAfter(game, mark, "AgreeButton");
  ASSERT_GT(agree.w, 0) << game.Output().substr(mark);
  ASSERT_NO_FATAL_FAILURE(ClickAt(less, 1));
  ASSERT_NO_FATAL_FAILURE(ClickAt(less, 1));
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  SScreenshot const terms = TakeScreenshot(fs::path(TEST_BINARY_DIR) / "waroverview-subsidy.xwd");
  std::vector<ocr::SWord> const asked = ocr::ReadWords(terms, {wx + dialog.x, wy + dialog.y, wx + dialog.x + 360, wy + dialog.y + 200});
  EXPECT_TRUE(ocr::FindPhrase(asked, "Grant war subsidies")) << ocr::Text(asked);
  EXPECT_TRUE(ocr::FindPhrase(asked, "60 months")) << ocr::Text(asked);
  EXPECT_TRUE(ocr::RawKeys(asked).empty()) << ocr::Text(asked);
  // Both shields: Vardemark's flag left, Ossmeria's right.
  for (auto const& [tag, x] : {std::pair<char const*, int>{"VAR", 10}, {"OSS", 302}})
    EXPECT_TRUE(ShowsIn(terms, wx + dialog.x + x, wy + dialog.y + 30, 48, 40, requestrun::FlagColour(game.data, tag))) << tag;
  std::string const sum = Digits(ocr::ReadLine(terms, {wx + dialog.x + 290, wy + dialog.y + 92, wx + dialog.x + 352, wy + dialog.y + 112},
                                               "0123456789"));
  ASSERT_FALSE(sum.empty()) << ocr::Text(asked);
  EXPECT_EQ(sum, "10") << "half of 20";
  mark = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(agree, 1));
  std::string const grant = "diplomaticactioncommand warsubsidy type 0 VAR OSS amount " + sum + " duration 60";
  ASSERT_TRUE(game.WaitPast(mark, "execute " + grant, 30)) << game.Output().substr(mark);
  EXPECT_EQ(Count(game.Output().substr(mark), "post " + grant), 1) << game.Output().substr(mark);

  // 3. The spy button: every action with its cost and chance; the free one sent to Ossgard.
  SPlace const spy = PlaceAfter(game, 0, "send_spy_button");
  ASSERT_GT(spy.w, 0);
  mark = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(spy, 1));
  ocr::SRegion const spies{wx + 0, wy + 450, wx + 460, wy + 640};
  std::vector<ocr::SWord> const actions = ReadUntil(game, spies, "Spread Rumours");
  TakeScreenshot(fs::path(TEST_BINARY_DIR) / "waroverview-spies.xwd");
  std::string const listed = ocr::Text(actions);
  for (char const* phrase : {"Burn the Harbour", "Incite the Court", "Spread Rumours", "Cost", "Chance", "Ossgard"})
    EXPECT_TRUE(ocr::FindPhrase(actions, phrase)) << phrase << " in: " << listed;
  for (char const* cost : {"50.0", "80.0", "0.0"})
    EXPECT_TRUE(provincepanelrun::HasWord(actions, cost)) << cost << " in: " << listed;
  EXPECT_TRUE(provincepanelrun::HasWord(actions, "%")) << listed;
  EXPECT_TRUE(ocr::RawKeys(actions).empty()) << listed;
  ocr::SWord rumours;
  ASSERT_TRUE(ocr::FindPhrase(actions, "Spread Rumours", &rumours)) << listed;
  mark = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(SPlace{rumours.CentreX() - wx, rumours.CentreY() - wy, 0, 0}, 1));
  ASSERT_TRUE(game.WaitPast(mark, "widget DefaultSpyDialog_bg ", 20)) << game.Output().substr(mark);
  SPlace const confirm = PlaceAfter(game, mark, "AgreeButton");
  SPlace const spyDialog = PlaceAfter(game, mark, "DefaultSpyDialog_bg");
  std::vector<ocr::SWord> const asking =
      ReadUntil(game, {wx + spyDialog.x, wy + spyDialog.y, wx + spyDialog.x + 360, wy + spyDialog.y + 240}, "Spread Rumours");
  EXPECT_TRUE(ocr::FindPhrase(asking, "Spread Rumours")) << ocr::Text(asking);
  EXPECT_TRUE(ocr::RawKeys(asking).empty()) << ocr::Text(asking);
  mark = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(confirm, 1));
  ASSERT_TRUE(game.WaitPast(mark, "execute send_spy VAR spread_rumours province 2", 30)) << game.Output().substr(mark);
  EXPECT_EQ(Count(game.Output().substr(mark), "post send_spy VAR spread_rumours province 2"), 1)
      << game.Output().substr(mark);

  // 4. The saved game: the subsidies granted, one spy spent.
  ASSERT_EQ(game.Wait(600), 0) << ReadAll(game.root / "stderr.txt");
  std::string const saved = ReadAll(save);
  size_t const subsidies = saved.find("subsidies={");
  ASSERT_NE(subsidies, std::string::npos);
  std::string const relation = saved.substr(subsidies, saved.find('}', saved.find("duration", subsidies)) - subsidies);
  EXPECT_NE(relation.find("\"VAR\""), std::string::npos) << relation;
  EXPECT_NE(relation.find("\"OSS\""), std::string::npos) << relation;
  EXPECT_NE(relation.find("amount=" + sum), std::string::npos) << relation;
  EXPECT_NE(relation.find("duration=60"), std::string::npos) << relation;
  size_t const vardemark = saved.find("\nVAR={");
  ASSERT_NE(vardemark, std::string::npos);
  size_t const spiesLine = saved.find("spies=", vardemark);
  ASSERT_NE(spiesLine, std::string::npos);
  EXPECT_EQ(saved.substr(spiesLine, 11), "spies=4.000");
}
