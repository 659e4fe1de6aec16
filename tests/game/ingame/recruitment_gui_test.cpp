// Raising regiments and ships from the province panel in the real program, by real clicks
// (xdotool) at the places it prints: Vardholm's recruit button opens the regiments' page, whose
// rows OCR reads with their costs (the gold icon after each) and days; the first row's banner
// posts and executes the recruit, the queue shows it with its date and count, and its button
// cancels it; Eastmarch's shipyard lists the four ship types the script made preferred, and
// the cog's banner orders one. The saved game has the ship under way and nothing in Vardholm.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <string>
#include <vector>

#include "tests/game/app/gamerun.h"
#include "tests/game/app/ocr.h"
#include "tests/game/ingame/gamewindow.h"
#include "tests/game/ingame/requestrun.h"
#include "tests/game/ingame/unitclicks.h"

using namespace gamerun;
using namespace gamewindow;
using namespace unitclicks;

namespace
{
// Clicks near the province's printed centre until it is selected.
bool ClickProvince(CGameRun& game, SPoint at, int id)
{
  SPoint const tries[] = {{0, 0}, {29, -24}, {-21, -8}, {15, -12}, {-10, -20}, {40, -30}};
  for (SPoint const& offset : tries)
  {
    size_t const mark = game.Output().size();
    X("xdotool mousemove --window $id " + At(SPoint{at.x + offset.x, at.y + offset.y}) + " && sleep 0.3 && xdotool click 1");
    if (game.WaitPast(mark, "select province " + std::to_string(id) + "\n", 3))
      return true;
  }
  return false;
}
} // namespace

TEST(Recruitment, RegimentsAndShipsAreRaisedFromTheProvincePanelAndARaisedOneIsCancelled)
{
  CGameRun game([](fs::path const& data) { WithoutRandomPopUps(data); });
  fs::path const save = game.root / "end.qrv";
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--console", "cash", "--script",
                  (game.data / "scripts" / "recruitment.txt").string(), "--positions", "--trace", "--save", save.string(),
                  "--frames", std::to_string(FRAMES_BEFORE_SAVE)});
  ASSERT_TRUE(game.WaitFor("ingame: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  std::map<int, SPoint> const provinces = Positions(game.Output(), "province");
  ASSERT_TRUE(provinces.count(1) && provinces.count(6)) << game.Output();
  ASSERT_GE(WindowPlace().x, 0);
  std::array<int, 3> const gold = requestrun::TexturePixel(game.data / "gfx" / "interface" / "icon_gold.tga", 7, 7);

  // Vardholm's regiments: the rows' names, costs with the gold icon, and days.
  size_t mark = game.Output().size();
  ASSERT_TRUE(ClickProvince(game, provinces.at(1), 1)) << game.Output().substr(mark);
  ASSERT_TRUE(game.WaitPast(mark, "widget build_landunit_button ", 10)) << game.Output().substr(mark);
  SWidgetPlace recruit;
  ASSERT_TRUE(WidgetAfter(game, mark, "build_landunit_button", recruit));
  mark = game.Output().size();
  ClickAt(recruit);
  ASSERT_TRUE(game.WaitPast(mark, "widget build_unit_banner ", 10)) << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  std::vector<SWidgetPlace> const rows = AllAfter(game, mark, "build_unit_banner");
  ASSERT_FALSE(rows.empty()) << game.Output().substr(mark);
  SScreenshot const page = x11::WindowShot(fs::path(TEST_BINARY_DIR) / "recruitment-regiments.xwd", 1024, 768);
  for (SWidgetPlace const& row : rows)
  {
    std::vector<ocr::SWord> const words = ocr::ReadWords(page, {row.x, row.y, row.x + row.w, row.y + row.h});
    std::string const text = ocr::Text(words);
    EXPECT_TRUE(std::regex_search(text, std::regex("[A-Za-z]{4,}"))) << "a type's name: " << text << " at " << row.x << "," << row.y << " " << row.w << "x" << row.h;
    EXPECT_TRUE(std::regex_search(text, std::regex("[0-9]+[.,][0-9]"))) << "a cost: " << text;
    EXPECT_NE(text.find("days"), std::string::npos) << text;
    EXPECT_TRUE(ocr::RawKeys(words).empty()) << text;
    EXPECT_TRUE(requestrun::ShowsIn(page, row.x + 400, row.y, 100, 28, gold)) << "the gold icon after the cost";
  }

  // The first row's banner: the recruit, then the queue's row with its date and the count.
  // The banner where no icon nor text lies on it.
  auto banner = [](SWidgetPlace const& row) { return SWidgetPlace{row.x + 140, row.y + 36, 20, 16}; };
  mark = game.Output().size();
  ClickAt(banner(rows.front()));
  ASSERT_TRUE(game.WaitPast(mark, "post buildunit ", 10)) << game.Output().substr(mark);
  std::smatch posted;
  std::string const afterRecruit = game.Output().substr(mark);
  ASSERT_TRUE(std::regex_search(afterRecruit, posted, std::regex("post buildunit ([a-z_]+) province 1 mercenary -1\n")))
      << afterRecruit;
  std::string const type = posted[1].str();
  ASSERT_TRUE(game.WaitPast(mark, "execute buildunit " + type + " province 1", 10)) << game.Output().substr(mark);
  ASSERT_TRUE(game.WaitPast(mark, "widget qband_regiment ", 10)) << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  SWidgetPlace cancel;
  ASSERT_TRUE(WidgetAfter(game, mark, "qband_regiment", cancel));
  SScreenshot const queued = x11::WindowShot(fs::path(TEST_BINARY_DIR) / "recruitment-queued.xwd", 1024, 768);
  std::vector<ocr::SWord> const queue = ocr::ReadWords(queued, {cancel.x, cancel.y - 26, cancel.x + 500, cancel.y + 26});
  EXPECT_TRUE(std::regex_search(ocr::Text(queue), std::regex("15[0-9][0-9]"))) << "the completion date: " << ocr::Text(queue);
  EXPECT_TRUE(ocr::FindPhrase(queue, "Being raised: 1")) << ocr::Text(queue);
  EXPECT_TRUE(ocr::RawKeys(queue).empty()) << ocr::Text(queue);

  // Its button cancels it: the queue is empty again.
  mark = game.Output().size();
  ClickAt(cancel);
  ASSERT_TRUE(game.WaitPast(mark, "post cancel_unit VAR province 1 " + type, 10) ||
              game.Output().find("post cancel_unit", mark) != std::string::npos)
      << game.Output().substr(mark);
  EXPECT_NE(game.Output().find("cancel_unit " + type + " province 1 count 0", mark), std::string::npos)
      << game.Output().substr(mark);
  ASSERT_TRUE(game.WaitPast(mark, "execute cancel_unit", 10)) << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  SScreenshot const emptied = x11::WindowShot(fs::path(TEST_BINARY_DIR) / "recruitment-emptied.xwd", 1024, 768);
  std::vector<ocr::SWord> const none = ocr::ReadWords(emptied, {cancel.x, cancel.y - 26, cancel.x + 500, cancel.y + 26});
  EXPECT_TRUE(ocr::FindPhrase(none, "Being raised: 0")) << ocr::Text(none);

  // Back to the overview; Eastmarch's shipyard: the four preferred types in order; the cog's
  // banner orders one.
  SWidgetPlace back;
  ASSERT_TRUE(WidgetAfter(game, 0, "back_button", back));
  mark = game.Output().size();
  ClickAt(back);
  ASSERT_TRUE(game.WaitPast(mark, "provinceview page 0", 10)) << game.Output().substr(mark);
  mark = game.Output().size();
  ASSERT_TRUE(ClickProvince(game, provinces.at(6), 6)) << game.Output().substr(mark);
  ASSERT_TRUE(game.WaitPast(mark, "widget build_navy_button ", 10)) << game.Output().substr(mark);
  SWidgetPlace shipyard;
  ASSERT_TRUE(WidgetAfter(game, mark, "build_navy_button", shipyard));
  mark = game.Output().size();
  ClickAt(shipyard);
  ASSERT_TRUE(game.WaitPast(mark, "widget build_unit_banner ", 10)) << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  std::vector<SWidgetPlace> const ships = AllAfter(game, mark, "build_unit_banner");
  ASSERT_EQ(ships.size(), 4u) << game.Output().substr(mark);
  SScreenshot const yard = x11::WindowShot(fs::path(TEST_BINARY_DIR) / "recruitment-shipyard.xwd", 1024, 768);
  char const* const names[] = {"Carrack", "Caravel", "Galley", "Cog"};
  for (size_t i = 0; i < ships.size(); ++i)
  {
    SWidgetPlace const& row = ships[i];
    std::vector<ocr::SWord> const words = ocr::ReadWords(yard, {row.x, row.y, row.x + 240, row.y + 28});
    EXPECT_TRUE(ocr::FindPhrase(words, names[i])) << names[i] << " in: " << ocr::Text(words);
  }
  mark = game.Output().size();
  ClickAt(banner(ships[3]));
  ASSERT_TRUE(game.WaitPast(mark, "post buildunit cog province 6 mercenary -1", 10)) << game.Output().substr(mark);
  ASSERT_TRUE(game.WaitPast(mark, "execute buildunit cog province 6", 10)) << game.Output().substr(mark);

  // The saved game: the cog under way in Eastmarch, nothing raised in Vardholm.
  std::string const report = SavedReport(game, save);
  auto lower = [](std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
  };
  std::vector<std::string> works;
  for (std::string const& line : LinesAfter(report, "construction "))
    works.push_back(lower(line));
  EXPECT_TRUE(std::any_of(works.begin(), works.end(),
                          [](std::string const& w) { return w.rfind("6 ", 0) == 0 && w.find("cog") != std::string::npos; }))
      << report;
  EXPECT_TRUE(std::none_of(works.begin(), works.end(), [](std::string const& w) { return w.rfind("1 ", 0) == 0; })) << report;
}
