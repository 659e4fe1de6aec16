// The national statistics chapter in the game's program on a new game of 1500.1.1 as Vardemark:
// the chapter's button opens the provinces page with a row for each province the headless
// game's save gives the player, every printed text read back from the screen; a click on a
// province's row selects it, opens its province view and closes the ledger; opened again, the
// ledger is back at the page, the next page lists the rulers with their reigns, the pie page
// draws the provinces' religions, goods, cultures and cores, and the technology page sets its
// groups out in two columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <chrono>
#include <cstdio>
#include <thread>
#include <regex>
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

// The ids of the provinces whose block in the save names the country as owner.
std::set<std::string> OwnedInSave(std::string const& save, std::string const& tag)
{
  std::set<std::string> owned;
  std::regex const block("^([0-9]+)=\\{$");
  std::istringstream lines(save);
  std::string id;
  for (std::string line; std::getline(lines, line);)
  {
    std::smatch match;
    if (std::regex_match(line, match, block))
      id = match[1];
    else if (!id.empty() && line == "    owner=\"" + tag + "\"")
      owned.insert(id);
  }
  return owned;
}

// The count the report's line of the country gives after the word.
int ReportCount(std::string const& report, std::string const& tag, std::string const& field)
{
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("country " + tag + " ", 0) == 0)
    {
      std::istringstream words(line);
      for (std::string word; words >> word;)
        if (word == field && words >> word)
          return std::stoi(word);
    }
  return -1;
}

// A field of a province block ("    key=value"), by province id.
std::map<std::string, std::map<std::string, std::string>> ProvinceFields(std::string const& save)
{
  std::map<std::string, std::map<std::string, std::string>> fields;
  std::regex const block("^([0-9]+)=\\{$"), field("^    ([a-z_]+)=\"?([^\"]*)\"?$");
  std::istringstream lines(save);
  std::string id;
  for (std::string line; std::getline(lines, line);)
  {
    std::smatch match;
    if (std::regex_match(line, match, block))
      id = match[1];
    else if (!id.empty() && std::regex_match(line, match, field) && !fields[id].count(match[1]))
      fields[id][match[1]] = match[2];
  }
  return fields;
}

// The pie page: each pie's slices in their colours at 60 % of the radius along their middle
// angles, from the printed centre (drawn from +x towards the top of the screen); the cultures'
// shares by base tax from the save; the headings and legends read back.
void ExpectPies(CGameRun& game, SPoint window, std::string const& save)
{
  ASSERT_TRUE(game.WaitFor("ledger: pie 3 ", 30)) << game.Output();
  std::string const output = game.Output();
  std::istringstream lines(output.substr(output.rfind("ledger page 12")));
  struct SPie
  {
    int cx = 0, cy = 0, rx = 0, ry = 0;
  };
  std::map<int, SPie> pies;
  SPrint texts;
  for (std::string line; std::getline(lines, line);)
  {
    SPie pie;
    int index = -1;
    SText text{};
    char rest[128] = {};
    if (std::sscanf(line.c_str(), "ledger: pie %d %d %d %d %d", &index, &pie.cx, &pie.cy, &pie.rx, &pie.ry) == 5)
      pies[index] = pie;
    else if (std::sscanf(line.c_str(), "ledger: text %d %d %d %d %127[^\n]", &text.x, &text.y, &text.w, &text.h, rest) == 5)
    {
      text.text = rest;
      texts.texts.push_back(text);
    }
  }
  ASSERT_EQ(pies.size(), 4u);
  // The cultures of VAR's provinces, weighed by base tax, largest first.
  std::map<std::string, double> weights;
  double total = 0;
  for (auto const& [id, f] : ProvinceFields(save))
    if (f.count("owner") && f.at("owner") == "VAR")
    {
      double const tax = std::stod(f.at("base_tax"));
      weights[f.at("culture")] += tax;
      total += tax;
    }
  std::vector<double> shares;
  for (auto const& [culture, weight] : weights)
    shares.push_back(std::trunc(weight / total * 100.0));
  std::sort(shares.rbegin(), shares.rend());
  auto at = [&](SScreenshot const& shot, SPie const& pie, double percent) {
    double const angle = percent / 100.0 * 2.0 * 3.14;
    return Pixel(shot, window, pie.cx + int(std::lround(0.6 * pie.rx * std::cos(angle))),
                 pie.cy - int(std::lround(0.6 * pie.ry * std::sin(angle))));
  };
  auto near = [](std::array<int, 3> p, int r, int g, int b) {
    return std::abs(p[0] - r) < 40 && std::abs(p[1] - g) < 40 && std::abs(p[2] - b) < 40;
  };
  auto drawn = [&](SScreenshot const& shot) { return near(at(shot, pies[3], 50), 255, 0, 0); };
  SScreenshot const shot = ScreenshotWhen(game.root / "pies.xwd", drawn, 20);
  for (double percent : {12.5, 37.5, 62.5, 87.5})
  {
    EXPECT_TRUE(near(at(shot, pies[0], percent), 230, 200, 60)) << "dawnfaith all round at " << percent;
    EXPECT_TRUE(near(at(shot, pies[1], percent), 255, 255, 255)) << "one good, white, at " << percent;
    EXPECT_TRUE(near(at(shot, pies[3], percent), 255, 0, 0)) << "every province a core at " << percent;
  }
  ASSERT_FALSE(shares.empty());
  EXPECT_TRUE(near(at(shot, pies[2], shares[0] / 2), 255, 0, 0)) << "the first culture red";
  if (shares.size() > 1) {
    EXPECT_TRUE(near(at(shot, pies[2], shares[0] + shares[1] / 2), 255, 255, 0)) << "the second yellow";
  }
  // The headings, then each legend with its colour mark 20 pixels left of its text.
  std::vector<std::string> headings;
  for (SText const& text : texts.texts)
    if (text.w == 240)
      headings.push_back(text.text);
  EXPECT_EQ(headings, (std::vector<std::string>{"Religions", "Trade goods", "Cultures", "Cores"}));
  for (SText const& text : texts.texts)
    if (text.text == "Other provinces")
    {
      EXPECT_TRUE(CountAround(shot, window, SPoint{text.x - 17, text.y + 8}, 3,
                              [&](std::array<int, 3> p) { return near(p, 0, 0, 255); }) > 0)
          << "the not-core slice's blue only as its mark";
    }
  ExpectPrintRead(game, texts, window, "pietexts.xwd");
  std::vector<ocr::SWord> const words = ReadWindow(game, window, "piewords.xwd");
  EXPECT_TRUE(ocr::FindPhrase(words, "Our realm in shares")) << ocr::Text(words);
  EXPECT_TRUE(ocr::RawKeys(words).empty()) << ocr::Text(words);
}

std::vector<std::string> Texts(SPrint const& print, size_t from, size_t count)
{
  std::vector<std::string> texts;
  for (size_t i = from; i < from + count && i < print.texts.size(); ++i)
    texts.push_back(print.texts[i].text);
  return texts;
}

TEST(LedgerNational, TheProvincesPageOpensTheChapterAndTheRulersPageFollows)
{
  CGameRun game([](fs::path const&) {});
  fs::path const save = game.root / "start.qrv";
  std::string const data = "'" + game.data.string() + "'";
  std::string const report = HeadlessOutput("--player VAR --start 1500.1.1 --days 0 --report " + data);
  HeadlessOutput("--player VAR --start 1500.1.1 --days 0 --save '" + save.string() + "' " + data);
  std::set<std::string> const owned = OwnedInSave(ReadAll(save), "VAR");
  ASSERT_EQ(static_cast<int>(owned.size()), ReportCount(report, "VAR", "provinces")) << report;
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--positions", "--trace"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame", 180)) << game.Output() << ReadAll(game.root / "stderr.txt");
  ASSERT_TRUE(game.WaitFor("widget ledger_button ", 60)) << game.Output();
  SPoint const window = WindowPlace();
  ASSERT_GE(window.x, 0);
  CLedgerRun ledger(game);

  ASSERT_TRUE(ledger.Expect("ledger open page 0", [&] { ledger.Click("ledger_button"); })) << game.Output();
  size_t mark = game.Output().size();
  ledger.Click("ledger_national_stastistics");
  ASSERT_TRUE(WaitPast(game, mark, "ledger page 7", 60)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, mark, "ledger: text", 30));
  SPrint const provinces = LastPrint(game.Output().substr(mark));
  ASSERT_EQ(provinces.rows.size(), owned.size()) << game.Output().substr(mark);
  ASSERT_EQ(provinces.texts.size(), 8u + 8u * owned.size());
  EXPECT_EQ(Texts(provinces, 0, 8),
            (std::vector<std::string>{"Province", "Tax", "Output", "Men", "Culture", "Religion", "Goods", "Ft."}));
  std::set<std::string> keys;
  std::vector<std::string> names;
  for (SRow const& row : provinces.rows)
  {
    keys.insert(row.key);
    names.push_back(Cell(provinces, 0, row.y));
  }
  EXPECT_EQ(keys, owned) << "a row per province of the save's owner fields";
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end())) << "by name";
  ExpectPrintRead(game, provinces, window, "provinces.xwd");
  std::vector<ocr::SWord> words = ReadWindow(game, window, "provincewords.xwd");
  EXPECT_TRUE(ocr::FindPhrase(words, "Our provinces")) << ocr::Text(words);
  EXPECT_TRUE(ocr::RawKeys(words).empty()) << ocr::Text(words);

  // Province 1's row: selected, its view open, the ledger closed.
  auto const first = std::find_if(provinces.rows.begin(), provinces.rows.end(), [](SRow const& r) { return r.key == "1"; });
  ASSERT_NE(first, provinces.rows.end());
  mark = game.Output().size();
  ledger.ClickAt(first->x + 40, first->y + first->h / 2);
  EXPECT_TRUE(WaitPast(game, mark, "ledger click 7 1 column 0", 60)) << game.Output().substr(mark);
  EXPECT_TRUE(WaitPast(game, mark, "select province 1", 30)) << game.Output().substr(mark);
  EXPECT_TRUE(WaitPast(game, mark, "cityview province 1 province", 30)) << game.Output().substr(mark);
  EXPECT_TRUE(WaitPast(game, mark, "ledger closed", 30)) << game.Output().substr(mark);

  // Opened again at the page it showed; the next page holds the rulers, by the start of reign.
  ASSERT_TRUE(ledger.Expect("ledger open page 7", [&] { ledger.Click("ledger_button"); })) << game.Output();
  mark = game.Output().size();
  ledger.Click("next_button");
  ASSERT_TRUE(WaitPast(game, mark, "ledger page 8", 60)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, mark, "ledger: text", 30));
  SPrint const rulers = LastPrint(game.Output().substr(mark));
  ASSERT_EQ(rulers.rows.size(), 2u) << game.Output().substr(mark);
  EXPECT_EQ(Texts(rulers, 0, 6), (std::vector<std::string>{"Name", "Adm", "Dip", "Mil", "From", "Until"}));
  EXPECT_EQ(Texts(rulers, 6, 12), (std::vector<std::string>{"Harald II", "5", "4", "6", "1400 March 1", "1460 July 12",
                                                            "Ingrid I", "4", "6", "3", "1460 July 12", ""}));
  SPrint shown = rulers;
  shown.texts.erase(std::remove_if(shown.texts.begin(), shown.texts.end(), [](SText const& t) { return t.text.empty(); }),
                    shown.texts.end());
  ExpectPrintRead(game, shown, window, "rulers.xwd");
  words = ReadWindow(game, window, "rulerwords.xwd");
  EXPECT_TRUE(ocr::RawKeys(words).empty()) << ocr::Text(words);

  // The technology page: five headings and their labels and values in two columns, each read
  // where its line places it.
  for (int page = 9; page <= 12; ++page)
    ASSERT_TRUE(ledger.Expect("ledger page " + std::to_string(page), [&] { ledger.Click("next_button"); }));
  ExpectPies(game, window, ReadAll(save));
  ASSERT_TRUE(ledger.Expect("ledger page 13", [&] { ledger.Click("next_button"); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  std::string const output = game.Output();
  SPrint technology;
  std::istringstream lines(output.substr(output.rfind("ledger page 13")));
  for (std::string line; std::getline(lines, line);)
  {
    SText text{};
    char rest[128] = {};
    if (std::sscanf(line.c_str(), "ledger: text %d %d %d %d %127[^\n]", &text.x, &text.y, &text.w, &text.h, rest) == 5)
    {
      text.text = rest;
      technology.texts.push_back(text);
    }
  }
  std::vector<std::string> headings;
  std::set<int> columns;
  for (SText const& text : technology.texts)
  {
    if (text.text.find("technology") != std::string::npos)
      headings.push_back(text.text);
    columns.insert(text.x);
    EXPECT_LE(text.x + text.w, kLeft + kWidth) << text.text << " inside the window";
    EXPECT_LE(text.y + text.h, kTop + kHeight - 40) << text.text << " above the window's buttons";
  }
  EXPECT_EQ(headings, (std::vector<std::string>{"Land technology", "Trade technology", "Naval technology",
                                                "Production technology", "Government technology"}));
  EXPECT_EQ(columns.size(), 4u) << "labels and values of two columns";
  ExpectPrintRead(game, technology, window, "technology.xwd");
  words = ReadWindow(game, window, "technologywords.xwd");
  EXPECT_TRUE(ocr::FindPhrase(words, "Our technology")) << ocr::Text(words);
  EXPECT_TRUE(ocr::RawKeys(words).empty()) << ocr::Text(words);
}
}  // namespace
