// The national comparison chapter in the game's program on a new game of 1500.1.1 as Vardemark:
// page 0 lists the countries the player knows with their shields and standing, the player's
// stability and inflation those of the headless game's report; page 1 their technology levels,
// the player's the report's; pages 4 and 5 every landed country's men and ships as the report
// counts them; the relations chapter marks Ossmeria's alliance, Kelvar's royal marriage and
// Tirenza's truce, and a hostile header icon answers its tooltip; a click on Ossmeria's row
// centres the map on its capital and closes the ledger. On a save, page 2 lists the advisors of
// its pools and courts and page 27 its war. Every printed text is read back from the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <regex>
#include <thread>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/game/app/gamerun.h"
#include "tests/game/app/ocr.h"
#include "tests/game/ingame/gamewindow.h"
#include "tests/game/ingame/ledgerrun.h"

namespace
{
using namespace gamerun;
using namespace gamewindow;
using namespace ledgerrun;

// The report's "key value" and "key=value" words of the country's line.
std::map<std::string, std::string> ReportWords(std::string const& report, std::string const& tag)
{
  std::map<std::string, std::string> words;
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("country " + tag + " ", 0) == 0)
    {
      std::istringstream in(line);
      std::string previous;
      for (std::string word; in >> word; previous = word)
      {
        size_t const equals = word.find('=');
        if (equals != std::string::npos)
          words.emplace(word.substr(0, equals), word.substr(equals + 1));  // the levels, before the progress
        else if (!previous.empty() && !words.count(previous))
          words[previous] = word;
      }
    }
  return words;
}

// The report's units: per landed country (its "provinces" above 0), by name, the men of its
// armies and the ships of its fleets.
struct SForces
{
  int men = 0, ships = 0;
};
std::map<std::string, SForces> ReportForces(std::string const& report)
{
  std::map<std::string, std::string> names;  // tag to name, from the units' tooltips
  std::map<std::string, SForces> byTag;
  std::istringstream lines(report);
  std::smatch m;
  std::regex const landed("^country ([A-Z]{3}) .* provinces ([0-9]+)$"), named("tooltip @([A-Z]{3})\\(([^)]*)\\)");
  std::regex const men("\\(Men: ([0-9,]+) / ([0-9,]+) / ([0-9,]+)\\)"),
      ships("\\(Ships: ([0-9]+) / ([0-9]+) / ([0-9]+) / ([0-9]+)\\)");
  auto number = [](std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    return std::stoi(text);
  };
  std::string tag;
  for (std::string line; std::getline(lines, line);)
  {
    if (std::regex_search(line, m, landed) && std::stoi(m[2]) > 0)
      byTag[m[1]];
    if (line.rfind("unit ", 0) == 0)
      tag = line.substr(5, 3);
    if (std::regex_search(line, m, named))
      names[m[1]] = m[2];
    if (std::regex_search(line, m, men))
      byTag[tag].men += number(m[1]) + number(m[2]) + number(m[3]);
    if (std::regex_search(line, m, ships))
      byTag[tag].ships += number(m[1]) + number(m[2]) + number(m[3]) + number(m[4]);
  }
  std::map<std::string, SForces> byName;
  for (auto const& [letters, forces] : byTag)
    byName[names.count(letters) ? names.at(letters) : letters] = forces;
  return byName;
}

TEST(LedgerWorld, TheComparisonPagesListTheKnownCountries)
{
  CGameRun game([](fs::path const&) {});
  std::string const fullReport =
      HeadlessOutput("--player VAR --start 1500.1.1 --days 0 --report '" + game.data.string() + "'");
  std::map<std::string, std::string> const report = ReportWords(fullReport, "VAR");
  std::map<std::string, SForces> const forces = ReportForces(fullReport);
  ASSERT_TRUE(report.count("stability") && report.count("inflation") && report.count("land_tech"));
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--positions", "--trace"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame", 180)) << game.Output() << ReadAll(game.root / "stderr.txt");
  ASSERT_TRUE(game.WaitFor("widget ledger_button ", 60)) << game.Output();
  SPoint const window = WindowPlace();
  ASSERT_GE(window.x, 0);
  CLedgerRun ledger(game);

  size_t mark = game.Output().size();
  ledger.Click("ledger_button");
  ASSERT_TRUE(WaitPast(game, mark, "ledger open page 0", 60)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, mark, "ledger: text", 30));
  SPrint const standing = LastPrint(game.Output().substr(mark));
  std::vector<std::string> keys;
  for (SRow const& row : standing.rows)
    keys.push_back(row.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"Ossmeria", "Tirenza", "Vardemark"})) << "the known countries, by name";
  ASSERT_EQ(standing.texts.size(), 7u + 7u * keys.size());
  for (int column = 0; column < 7; ++column)
    EXPECT_FALSE(standing.texts[size_t(column)].text.empty());
  SRow const& player = standing.rows.back();
  EXPECT_EQ(Cell(standing, 2, player.y), "2.0") << "stability " << report.at("stability");
  EXPECT_EQ(Cell(standing, 3, player.y), std::to_string(int(std::stod(report.at("inflation")))) + "%");
  ExpectPrintRead(game, standing, window, "standing.xwd");
  // A shield before each name: the cell's own colours left of its text.
  SScreenshot const shot = TakeScreenshot(game.root / "shields.xwd");
  for (SRow const& row : standing.rows)
  {
    int const textX = standing.texts[7].x;
    int shield = 0;
    for (int y = row.y + 4; y < row.y + row.h - 4; ++y)
      for (int x = row.x; x < textX - 2; ++x)
      {
        std::array<int, 3> const p = Pixel(shot, window, x, y);
        shield += std::abs(p[0] - kBackground[0]) + std::abs(p[1] - kBackground[1]) + std::abs(p[2] - kBackground[2]) > 60;
      }
    EXPECT_GT(shield, 40) << row.key;
  }
  std::vector<ocr::SWord> words = ReadWindow(game, window, "standingwords.xwd");
  EXPECT_TRUE(ocr::RawKeys(words).empty()) << ocr::Text(words);

  // The technology levels, the player's the report's.
  mark = game.Output().size();
  ledger.Click("next_button");
  ASSERT_TRUE(WaitPast(game, mark, "ledger page 1", 60)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, mark, "ledger: text", 30));
  SPrint const levels = LastPrint(game.Output().substr(mark));
  ASSERT_EQ(levels.rows.size(), 3u);
  ASSERT_EQ(levels.texts.size(), 6u + 6u * 3u);
  int const y = levels.rows.back().y;
  char const* const tables[] = {"land_tech", "naval_tech", "trade_tech", "production_tech", "government_tech"};
  for (int k = 0; k < 5; ++k)
    EXPECT_EQ(Cell(levels, k + 1, y), report.at(tables[k])) << tables[k];
  ExpectPrintRead(game, levels, window, "levels.xwd");
  words = ReadWindow(game, window, "levelwords.xwd");
  EXPECT_TRUE(ocr::RawKeys(words).empty()) << ocr::Text(words);

  // The leaders: VAR's general of the start, his skills as the save's leader block gives them.
  ASSERT_TRUE(ledger.Expect("ledger page 2", [&] { ledger.Click("next_button"); }));
  mark = game.Output().size();
  ledger.Click("next_button");
  ASSERT_TRUE(WaitPast(game, mark, "ledger page 3", 60)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, mark, "ledger: text", 30));
  SPrint const leaders = LastPrint(game.Output().substr(mark));
  ASSERT_EQ(leaders.rows.size(), 1u) << game.Output().substr(mark);
  EXPECT_EQ(leaders.rows[0].key, "Eirik Stone");
  std::vector<std::string> skills;
  for (int column = 3; column < 8; ++column)
    skills.push_back(Cell(leaders, column, leaders.rows[0].y));
  EXPECT_EQ(skills, (std::vector<std::string>{"2", "3", "3", "1", "9"}));
  // Every text read back but the lone "9" of the total, which tesseract reads as nothing at any
  // enlargement or mode: that one is checked to be drawn, white, in its box.
  SText const total = leaders.texts.back();
  ASSERT_EQ(total.text, "9");
  SPrint shownLeaders = leaders;
  shownLeaders.texts.erase(std::remove_if(shownLeaders.texts.begin(), shownLeaders.texts.end(),
                                          [](SText const& t) { return t.text.empty(); }),
                           shownLeaders.texts.end());
  shownLeaders.texts.pop_back();
  ExpectPrintRead(game, shownLeaders, window, "leaders.xwd");
  SScreenshot const leaderShot = TakeScreenshot(game.root / "total.xwd");
  EXPECT_GT(leaderShot.CountWhite(window.x + total.x, window.y + total.y, window.x + total.x + total.w,
                                  window.y + total.y + total.h),
            5);

  // The armies and the fleets: a row per landed country, its men and ships the report's.
  for (int page : {4, 5})
  {
    mark = game.Output().size();
    ledger.Click("next_button");
    ASSERT_TRUE(WaitPast(game, mark, "ledger page " + std::to_string(page), 60)) << game.Output().substr(mark);
    ASSERT_TRUE(WaitPast(game, mark, "ledger: text", 30));
    SPrint const print = LastPrint(game.Output().substr(mark));
    std::vector<std::string> names;
    for (SRow const& row : print.rows)
    {
      names.push_back(row.key);
      ASSERT_TRUE(forces.count(row.key)) << row.key;
      SForces const& f = forces.at(row.key);
      EXPECT_EQ(Cell(print, 5, row.y), page == 4 ? std::to_string(f.men) + ".0" : std::to_string(f.ships))
          << "page " << page << " " << row.key;
    }
    EXPECT_EQ(names.size(), forces.size()) << "page " << page;
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end())) << "by name";
    ExpectPrintRead(game, print, window, page == 4 ? "armies.xwd" : "navies.xwd");
    words = ReadWindow(game, window, page == 4 ? "armywords.xwd" : "navywords.xwd");
    EXPECT_TRUE(ocr::RawKeys(words).empty()) << ocr::Text(words);
  }

  // The relations chapter: Ossmeria's alliance and Kelvar's royal marriage in their columns, in
  // the friendly mark's colour; then Tirenza's truce on the hostile page.
  auto marked = [&](SScreenshot const& s, SRow const& row, int left, std::array<int, 3> colour) {
    return CountAround(s, window, SPoint{row.x + left + 10, row.y + 12}, 3, [&](std::array<int, 3> p) {
             return std::abs(p[0] - colour[0]) < 12 && std::abs(p[1] - colour[1]) < 12 && std::abs(p[2] - colour[2]) < 12;
           }) > 0;
  };
  std::array<int, 3> const friendly{40, 150, 60}, truce{160, 160, 160};
  size_t at = game.Output().size();
  ledger.Click("ledger_relations");
  ASSERT_TRUE(WaitPast(game, at, "ledger page 25", 60)) << game.Output().substr(at);
  ASSERT_TRUE(WaitPast(game, at, "ledger: text", 30));
  SPrint const friends = LastPrint(game.Output().substr(at));
  ASSERT_EQ(friends.rows.size(), 2u) << game.Output().substr(at);
  EXPECT_EQ(friends.rows[0].key, "Kelvar");
  EXPECT_EQ(friends.rows[1].key, "Ossmeria");
  SScreenshot const marks = TakeScreenshot(game.root / "friends.xwd");
  EXPECT_TRUE(marked(marks, friends.rows[0], 225, friendly)) << "Kelvar's royal marriage";
  EXPECT_FALSE(marked(marks, friends.rows[0], 150, friendly)) << "no alliance with Kelvar";
  EXPECT_TRUE(marked(marks, friends.rows[1], 150, friendly)) << "Ossmeria's alliance";
  EXPECT_FALSE(marked(marks, friends.rows[1], 225, friendly));
  ExpectPrintRead(game, friends, window, "friendtexts.xwd");
  at = game.Output().size();
  ledger.Click("next_button");
  ASSERT_TRUE(WaitPast(game, at, "ledger page 26", 60)) << game.Output().substr(at);
  ASSERT_TRUE(WaitPast(game, at, "ledger: text", 30));
  SPrint const hostile = LastPrint(game.Output().substr(at));
  ASSERT_EQ(hostile.rows.size(), 1u) << game.Output().substr(at);
  EXPECT_EQ(hostile.rows[0].key, "Tirenza");
  SScreenshot const truces = TakeScreenshot(game.root / "hostile.xwd");
  EXPECT_TRUE(marked(truces, hostile.rows[0], 475, truce)) << "the truce mark";
  words = ReadWindow(game, window, "hostilewords.xwd");
  EXPECT_TRUE(ocr::FindPhrase(words, "Hostile relations")) << ocr::Text(words);
  EXPECT_TRUE(ocr::RawKeys(words).empty()) << ocr::Text(words);
  // Resting on the first casus belli icon: its tooltip.
  {
    std::string const output = game.Output().substr(at);
    int x = 0, y = 0, w = 0, h = 0;
    size_t const header = output.rfind("ledger: header 1 ");
    ASSERT_NE(header, std::string::npos) << output;
    ASSERT_EQ(std::sscanf(output.c_str() + header, "ledger: header 1 %d %d %d %d", &x, &y, &w, &h), 4);
    // The icon stands at the header's top left corner.
    std::vector<ocr::SWord> const tip = RestOn(game, window, x + 10, y + 10, "cbtooltip.xwd");
    EXPECT_TRUE(ocr::FindPhrase(tip, "Casus belli held") || ocr::FindPhrase(tip, "casus belli against"))
        << ocr::Text(tip);
    EXPECT_TRUE(ocr::RawKeys(tip).empty()) << ocr::Text(tip);
  }

  // Ossmeria's row: the map to its capital, the ledger closed, no order.
  at = game.Output().size();
  ledger.Click("ledger_national_comparison");
  ASSERT_TRUE(WaitPast(game, at, "ledger page 0", 60)) << game.Output().substr(at);
  ASSERT_TRUE(WaitPast(game, at, "ledger: text", 30));
  SPrint const again = LastPrint(game.Output().substr(at));
  SRow const& ossmeria = again.rows.front();
  ASSERT_EQ(ossmeria.key, "Ossmeria");
  mark = game.Output().size();
  ledger.ClickAt(ossmeria.x + 60, ossmeria.y + ossmeria.h / 2);
  EXPECT_TRUE(WaitPast(game, mark, "ledger click 0 Ossmeria column 0", 60)) << game.Output().substr(mark);
  EXPECT_TRUE(WaitPast(game, mark, "ingame: camera", 30)) << game.Output().substr(mark);
  EXPECT_TRUE(WaitPast(game, mark, "ledger closed", 30)) << game.Output().substr(mark);
  EXPECT_EQ(game.Output().substr(mark).find("order "), std::string::npos) << game.Output().substr(mark);
}
}  // namespace

namespace
{
TEST(LedgerWorld, TheWarsPageListsTheSavesWarWithItsSides)
{
  CGameRun game([](fs::path const&) {});
  game.Start("", {"--load", "save games/alerts.qrv", "VAR", "--positions", "--trace"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame", 180)) << game.Output() << ReadAll(game.root / "stderr.txt");
  ASSERT_TRUE(game.WaitFor("widget ledger_button ", 60)) << game.Output();
  SPoint const window = WindowPlace();
  ASSERT_GE(window.x, 0);
  CLedgerRun ledger(game);
  ASSERT_TRUE(ledger.Expect("ledger open page 0", [&] { ledger.Click("ledger_button"); })) << game.Output();
  // The advisors: those of the save's pools and of its courts, each under his name.
  {
    std::string const save = ReadAll(game.data / "save games" / "alerts.qrv");
    std::map<std::string, std::string> names;  // id to name, from the advisors' blocks
    std::regex const block("advisor=\\{\\s*name=\"([^\"]*)\"[^}]*?id=\\{\\s*id=([0-9]+)");
    for (std::sregex_iterator i(save.begin(), save.end(), block), end; i != end; ++i)
      names[(*i)[2]] = (*i)[1];
    std::set<std::string> expected;
    std::regex const serving("advisor=\\{\\s*id=([0-9]+)\\s*idtype=39");
    for (std::sregex_iterator i(save.begin(), save.end(), serving), end; i != end; ++i)
      if (names.count((*i)[1]))
        expected.insert(names.at((*i)[1]));
    ASSERT_FALSE(expected.empty());
    ASSERT_TRUE(ledger.Expect("ledger page 1", [&] { ledger.Click("next_button"); }));
    size_t const at = game.Output().size();
    ledger.Click("next_button");
    ASSERT_TRUE(WaitPast(game, at, "ledger page 2", 60)) << game.Output().substr(at);
    ASSERT_TRUE(WaitPast(game, at, "ledger: text", 30));
    SPrint const advisors = LastPrint(game.Output().substr(at));
    // The rows in view are the first by name.
    std::vector<std::string> shown, first;
    for (SRow const& row : advisors.rows)
      shown.push_back(row.key);
    for (std::string const& name : expected)
      if (first.size() < shown.size())
        first.push_back(name);
    EXPECT_GE(shown.size(), std::min<size_t>(expected.size(), 10));
    EXPECT_EQ(shown, first);
    ExpectPrintRead(game, advisors, window, "advisors.xwd");
    std::vector<ocr::SWord> const words = ReadWindow(game, window, "advisorwords.xwd");
    EXPECT_TRUE(ocr::FindPhrase(words, "Advisors")) << ocr::Text(words);
    EXPECT_TRUE(ocr::RawKeys(words).empty()) << ocr::Text(words);
  }
  ASSERT_TRUE(ledger.Expect("ledger page 25", [&] { ledger.Click("ledger_relations"); }));
  ASSERT_TRUE(ledger.Expect("ledger page 26", [&] { ledger.Click("next_button"); }));
  size_t const mark = game.Output().size();
  ledger.Click("next_button");
  ASSERT_TRUE(WaitPast(game, mark, "ledger page 27", 60)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, mark, "ledger: text", 30));
  SPrint const wars = LastPrint(game.Output().substr(mark));
  ASSERT_EQ(wars.rows.size(), 1u) << game.Output().substr(mark);
  EXPECT_EQ(wars.rows[0].key, "Vardish-Solmarin War");
  EXPECT_EQ(Cell(wars, 3, wars.rows[0].y), "0") << "the score";
  ExpectPrintRead(game, wars, window, "wars.xwd");
  // Flags in the attackers' and the defenders' cells.
  SScreenshot const shot = TakeScreenshot(game.root / "warflags.xwd");
  SRow const& row = wars.rows[0];
  for (int left : {200, 400})
  {
    int flag = 0;
    for (int y = row.y + 2; y < row.y + row.h - 2; ++y)
      for (int x = row.x + left; x < row.x + left + 60; ++x)
      {
        std::array<int, 3> const p = Pixel(shot, window, x, y);
        flag += std::abs(p[0] - kBackground[0]) + std::abs(p[1] - kBackground[1]) + std::abs(p[2] - kBackground[2]) > 60;
      }
    EXPECT_GT(flag, 40) << "flags at " << left;
  }
  std::vector<ocr::SWord> const words = ReadWindow(game, window, "warwords.xwd");
  EXPECT_TRUE(ocr::FindPhrase(words, "Current wars")) << ocr::Text(words);
  EXPECT_TRUE(ocr::RawKeys(words).empty()) << ocr::Text(words);
}
}  // namespace
