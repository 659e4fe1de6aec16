// Hiring mercenaries and the map's province menu in the real program, by real clicks
// (xdotool) at the places it prints, read back by OCR: Vardholm's mercenary button opens the
// camp, whose rows offer the pool's infantry and cavalry in turn with their costs; a banner
// hires one at once, and the camp fills again from the pool. With nothing selected a right
// click on Vardholm opens the menu at the printed place, its rows labelled; a right click
// over no province leaves it as it is; the close row posts nothing, a land row recruits; the
// sea opens nothing. The saved game has the hired regiment in Vardholm and the recruit under
// way there.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/game/app/gamerun.h"
#include "tests/game/app/ocr.h"
#include "tests/game/ingame/gamewindow.h"
#include "tests/game/ingame/provincepanelrun.h"
#include "tests/game/ingame/unitclicks.h"

using namespace gamerun;
using namespace gamewindow;
using namespace unitclicks;

namespace
{
// A land unit type of the data: its English name and its kind.
struct SType
{
  std::string name, kind;
};

// Every land unit type of the data folder by key.
std::map<std::string, SType> LandTypes(fs::path const& data)
{
  std::map<std::string, std::string> names;
  std::ifstream csv(data / "localisation" / "units.csv");
  for (std::string line; std::getline(csv, line);)
  {
    size_t const first = line.find(';');
    if (first != std::string::npos)
      names[line.substr(0, first)] = line.substr(first + 1, line.find(';', first + 1) - first - 1);
  }
  std::map<std::string, SType> types;
  for (fs::directory_entry const& file : fs::directory_iterator(data / "common" / "units"))
  {
    std::string const text = ReadAll(file.path()), key = file.path().stem().string();
    for (char const* kind : {"infantry", "cavalry", "artillery"})
      if (text.find(std::string("type = ") + kind) != std::string::npos && names.count(key))
        types[key] = {names[key], kind};
  }
  return types;
}

// The key of the type whose name the words read, or empty.
std::string TypeRead(std::vector<ocr::SWord> const& words, std::map<std::string, SType> const& types)
{
  for (auto const& [key, type] : types)
    if (ocr::FindPhrase(words, type.name))
      return key;
  return std::string();
}

// The words whose middle lies in the band of rows [top, bottom).
std::vector<ocr::SWord> InBand(std::vector<ocr::SWord> const& words, int top, int bottom)
{
  std::vector<ocr::SWord> band;
  for (ocr::SWord const& word : words)
    if (word.CentreY() >= top && word.CentreY() < bottom)
      band.push_back(word);
  return band;
}

// The camp's rows as read: the key of each row's type ("" where none was read), the words of
// its name and those of its cost. The names and the costs are read apart, clear of the kind
// icons, which OCR takes for letters.
struct SCamp
{
  std::vector<std::string> types;
  std::vector<std::vector<ocr::SWord>> names, costs;
};

SCamp ReadCamp(std::vector<SWidgetPlace> const& rows, std::map<std::string, SType> const& types, char const* name)
{
  SCamp camp;
  SScreenshot const shot = x11::WindowShot(fs::path(TEST_BINARY_DIR) / (std::string("mercenaries-") + name), 1024, 768);
  int const top = rows.front().y, bottom = rows.back().y + rows.back().h;
  std::vector<ocr::SWord> const names = ocr::ReadWords(shot, {rows.front().x + 28, top, rows.front().x + 230, bottom});
  for (SWidgetPlace const& row : rows)
  {
    camp.names.push_back(InBand(names, row.y, row.y + row.h));
    // A lone number reads as a line of digits.
    camp.costs.push_back(ocr::ReadWords(shot, {row.x + 400, row.y, row.x + 500, row.y + 26}, ocr::Line("0123456789.")));
    camp.types.push_back(TypeRead(camp.names.back(), types));
  }
  return camp;
}
} // namespace

TEST(Mercenaries, TheCampHiresFromThePoolAndTheProvinceMenuOffersAndPostsItsOrders)
{
  CGameRun game([](fs::path const& data) { WithoutRandomPopUps(data); });
  fs::path const save = game.root / "end.qrv";
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--console", "cash", "--script",
                  (game.data / "scripts" / "mercenaries.txt").string(), "--speed", "4", "--until", "1500.3.1", "--positions", "--trace", "--save", save.string(), "--frames", std::to_string(FRAMES_BEFORE_SAVE)});
  ASSERT_TRUE(game.WaitFor("ingame: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  // The pool fills a little a day: two months give the western group, whose levy Vardemark
  // prefers by the script, its offers.
  ASSERT_TRUE(game.WaitFor("ingame: paused on 1500.3.1", 300)) << game.Output().substr(game.Output().size() - 2000);
  std::map<int, SPoint> const provinces = Positions(game.Output(), "province");
  ASSERT_TRUE(provinces.count(1) && provinces.count(7)) << game.Output();
  ASSERT_GE(WindowPlace().x, 0);
  std::map<std::string, SType> const types = LandTypes(game.data);

  // Vardholm's camp: infantry and cavalry in turn, the cost of each with its one decimal.
  size_t mark = game.Output().size();
  ASSERT_TRUE(provincepanelrun::ClickProvince(game, provinces.at(1), 1)) << game.Output().substr(mark);
  ASSERT_TRUE(game.WaitPast(mark, "widget build_merc_button ", 10)) << game.Output().substr(mark);
  SWidgetPlace button;
  ASSERT_TRUE(WidgetAfter(game, mark, "build_merc_button", button));
  mark = game.Output().size();
  ClickAt(button);
  ASSERT_TRUE(game.WaitPast(mark, "provinceview page 4 province 1", 10)) << game.Output().substr(mark);
  ASSERT_TRUE(game.WaitPast(mark, "widget build_unit_banner ", 10)) << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  std::vector<SWidgetPlace> const rows = AllAfter(game, mark, "build_unit_banner");
  ASSERT_GE(rows.size(), 2u) << game.Output().substr(mark);
  SCamp const camp = ReadCamp(rows, types, "camp.xwd");
  for (size_t i = 0; i < rows.size(); ++i)
  {
    std::string const text = ocr::Text(camp.names[i]), cost = ocr::Text(camp.costs[i]);
    ASSERT_FALSE(camp.types[i].empty()) << "row " << i << ": " << text;
    EXPECT_EQ(types.at(camp.types[i]).kind, i % 2 == 1 ? "cavalry" : "infantry") << "row " << i << ": " << text;
    EXPECT_TRUE(std::regex_search(cost, std::regex("[0-9]+[.,][0-9]"))) << "a cost: " << cost;
    EXPECT_TRUE(ocr::RawKeys(camp.names[i]).empty()) << text;
    if (i >= 2)
    {
      EXPECT_EQ(camp.types[i], camp.types[i - 2]) << "every offer is of the first offer's owner's types";
    }
  }

  // The first banner hires the infantry at once, from the pool's first offer; the camp then
  // shows the pool as the hire left it.
  mark = game.Output().size();
  ClickAt(SWidgetPlace{rows.front().x + 140, rows.front().y + 36, 20, 16});
  ASSERT_TRUE(game.WaitPast(mark, "post buildunit ", 10)) << game.Output().substr(mark);
  std::smatch hired;
  std::string const afterHire = game.Output().substr(mark);
  ASSERT_TRUE(std::regex_search(afterHire, hired, std::regex("post buildunit ([a-z_]+) province 1 mercenary ([0-9]+)\n")))
      << afterHire;
  EXPECT_EQ(hired[1].str(), camp.types.front());
  ASSERT_TRUE(game.WaitPast(mark, "execute buildunit " + hired[1].str() + " province 1 mercenary " + hired[2].str(), 10))
      << game.Output().substr(mark);
  EXPECT_EQ(Count(game.Output().substr(mark), "post buildunit"), 1u);
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  SCamp const refilled = ReadCamp({rows.front()}, types, "refilled.xwd");
  EXPECT_TRUE(!refilled.types.front().empty() || ocr::FindPhrase(refilled.names.front(), "None available"))
      << ocr::Text(refilled.names.front());

  // Escape leaves nothing selected; a right click on Vardholm opens its menu at the printed
  // place. The mouse waits on the top bar first, away from the province tooltip.
  mark = game.Output().size();
  X("xdotool key Escape");
  ASSERT_TRUE(game.WaitPast(mark, "deselect", 10)) << game.Output().substr(mark);
  // The menu's trace is read into `opened`, which the match points into.
  std::string opened;
  auto openMenu = [&](SPoint at, std::smatch& menu, SPoint& corner) {
    X("xdotool mousemove --window $id 300 30");
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    size_t const from = game.Output().size();
    X("xdotool mousemove --window $id " + At(at) + " && sleep 0.3 && xdotool click 3");
    ASSERT_TRUE(game.WaitPast(from, "menu at ", 10)) << game.Output().substr(from);
    opened = game.Output().substr(from);
    ASSERT_TRUE(std::regex_search(opened, menu, std::regex(R"(menu province 1 rows (\d+) size (\d+) (\d+): ([a-z ]+) close\n)")))
        << opened;
    std::smatch place;
    ASSERT_TRUE(std::regex_search(opened, place, std::regex(R"(menu at (\d+) (\d+)\n)"))) << opened;
    corner = {std::stoi(place[1]), std::stoi(place[2])};
  };
  std::smatch menu;
  SPoint corner;
  openMenu(provinces.at(1), menu, corner);
  if (HasFatalFailure())
    return;
  int const count = std::stoi(menu[1]), width = std::stoi(menu[2]), height = std::stoi(menu[3]);
  std::vector<std::string> kinds;
  std::istringstream list(menu[4].str());
  for (std::string kind; list >> kind;)
    kinds.push_back(kind);
  kinds.push_back("close");
  ASSERT_EQ(static_cast<int>(kinds.size()), count) << menu[0];
  EXPECT_EQ(kinds[0], "blank");
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), "land"), kinds.end()) << menu[0];
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "mercenary"), 2) << "the pool offers foot and horse: " << menu[0];
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  SScreenshot const shot = x11::WindowShot(fs::path(TEST_BINARY_DIR) / "mercenaries-menu.xwd", 1024, 768);
  std::vector<ocr::SWord> const words = ocr::ReadWords(shot, {corner.x, corner.y, corner.x + width, corner.y + height});
  EXPECT_TRUE(ocr::RawKeys(words).empty()) << ocr::Text(words);
  int const rowHeight = 20;
  int mercenaries = 0;
  for (int row = 0; row < count; ++row)
  {
    std::vector<ocr::SWord> const band = InBand(words, corner.y + rowHeight * row, corner.y + rowHeight * (row + 1));
    std::string const text = ocr::Text(band);
    if (kinds[row] == "blank")
      EXPECT_TRUE(band.empty()) << text;
    else if (kinds[row] == "land")
      EXPECT_FALSE(TypeRead(band, types).empty()) << "row " << row << ": " << text;
    else if (kinds[row] == "mercenary")
      EXPECT_TRUE(ocr::FindPhrase(band, mercenaries++ == 0 ? "Foot" : "Horse")) << "row " << row << ": " << text;
    else
      EXPECT_TRUE(ocr::FindPhrase(band, "Close")) << "row " << row << ": " << text;
  }

  // A right click over no province, beyond the map's far edge, leaves the menu as it was: no
  // new rows, no new place, and its close row stays where it was drawn.
  mark = game.Output().size();
  X("xdotool mousemove --window $id 300 180 && sleep 0.3 && xdotool click 3");
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  EXPECT_EQ(game.Output().find("menu ", mark), std::string::npos) << game.Output().substr(mark);

  // The close row: the menu closes and nothing is posted.
  auto choose = [&](int row) {
    X("xdotool mousemove --window $id " + At(SPoint{corner.x + 60, corner.y + rowHeight * row + rowHeight / 2}) +
      " && sleep 0.3 && xdotool click 1");
  };
  mark = game.Output().size();
  choose(count - 1);
  ASSERT_TRUE(game.WaitPast(mark, "menu closed", 10)) << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(game.Output().find("post ", mark), std::string::npos) << game.Output().substr(mark);

  // Again, and the first land row recruits in Vardholm.
  openMenu(provinces.at(1), menu, corner);
  if (HasFatalFailure())
    return;
  int const land = static_cast<int>(std::find(kinds.begin(), kinds.end(), "land") - kinds.begin());
  mark = game.Output().size();
  choose(land);
  ASSERT_TRUE(game.WaitPast(mark, "menu closed", 10)) << game.Output().substr(mark);
  ASSERT_TRUE(game.WaitPast(mark, "execute buildunit", 10)) << game.Output().substr(mark);
  std::string const recruited = game.Output().substr(mark);
  std::smatch raised;
  EXPECT_TRUE(std::regex_search(recruited, raised, std::regex("post buildunit ([a-z_]+) province 1 mercenary -1\n")))
      << recruited;
  EXPECT_EQ(Count(recruited, "post buildunit"), 1u) << recruited;

  // The sea: no menu, nothing drawn at the mouse.
  SPoint const printed = provinces.at(7);
  SPoint sea = printed;
  bool none = false;
  for (SPoint const offset : {SPoint{0, 0}, SPoint{0, 30}, SPoint{-30, 0}, SPoint{0, -30}, SPoint{30, 0}, SPoint{-40, 40}})
  {
    sea = SPoint{printed.x + offset.x, printed.y + offset.y};
    mark = game.Output().size();
    X("xdotool mousemove --window $id " + At(sea) + " && sleep 0.3 && xdotool click 3");
    ASSERT_TRUE(game.WaitPast(mark, "menu province ", 10)) << game.Output().substr(mark);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if ((none = game.Output().find("menu province 7 none", mark) != std::string::npos))
      break;
  }
  ASSERT_TRUE(none) << game.Output().substr(mark);
  EXPECT_EQ(game.Output().find("menu at ", mark), std::string::npos) << game.Output().substr(mark);
  X("xdotool mousemove --window $id 300 30");
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  SScreenshot const after = x11::WindowShot(game.root / "sea-after.xwd", 1024, 768);
  std::vector<ocr::SWord> const atSea = ocr::ReadWords(after, {sea.x, sea.y, std::min(1024, sea.x + width), std::min(768, sea.y + height)});
  EXPECT_FALSE(ocr::FindPhrase(atSea, "Close")) << ocr::Text(atSea);

  // The saved game: the hired regiment stands in Vardholm, the recruit is under way there.
  std::string const report = SavedReport(game, save);
  EXPECT_TRUE(std::regex_search(report, std::regex("\nunit VAR \"[^\"]*\" at 1:[^\n]*\\(hired\\)"))) << report;
  EXPECT_TRUE(std::regex_search(report, std::regex("\nconstruction 1 [^\n]*" + (raised.size() > 1 ? raised[1].str() : std::string("x")),
                                                   std::regex::icase)))
      << report;
}
