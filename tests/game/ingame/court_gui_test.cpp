// The court page in the running game (grandstrategy --new-game 1500.1.1 VAR), read from the
// screen by OCR and pixels, on a copy of the data with two historical advisors alive in 1500
// (one at Vardholm, who starts in Vardemark's court, one at Tirena) and no inflation at the
// start, so that a cost is 0.12 a skill point a month and 30 months of that to hire: the ruler
// and the seats, a seat's candidates best first with their costs, the gold icon and the
// exclusive overlay, the hiring confirmation and its one order, a dismissal, and the treasury
// the save keeps. The start draws the generated candidates with the window's own seed, so their
// names and skills are taken from the game's save at the end (the game stays paused on its first
// day: nobody else hires, nobody is born or dies while the test clicks).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/game/app/ocr.h"
#include "tests/game/ingame/requestrun.h"

namespace
{
using namespace requestrun;

// The two advisors the copy adds: the first serves Vardemark from the start, the second
// Tirenza's court.
char const kAddedAdvisors[] = R"(
advisor = {
	name = "Halvard Brenn"
	type = treasurer
	skill = 4
	location = 1
	date = 1499.9.1
	death_date = 1540.1.1
}

advisor = {
	name = "Tomas Reive"
	type = quartermaster
	skill = 2
	location = 4
	date = 1490.1.1
	death_date = 1540.1.1
}
)";

void Fixture(fs::path const& data)
{
  fs::path const advisors = data / "history" / "advisors" / "sample.txt";
  WriteAll(advisors, ReadAll(advisors) + kAddedAdvisors);
  // The country defines up to the start inflation, which is 0 here (the others as built).
  fs::path const defines = data / "common" / "defines.txt";
  std::string const pool = "\t28\t# years after which an advisor leaves the pool\n";
  std::string text = ReadAll(defines);
  ASSERT_NE(text.find(pool), std::string::npos);
  WriteAll(defines, Replaced(text, pool, pool + "\t0.1\n\t0.2\n\t10\n\t30\n\t0\n"));
}

struct SAdvisor
{
  std::string name;
  int skill = 0;
  int location = 0;
  std::string id;
  std::string Surname() const { return name.substr(name.rfind(' ') + 1); }
};

// Every advisor record of a saved game, by id.
std::map<std::string, SAdvisor> AdvisorsOf(std::string const& save)
{
  std::map<std::string, SAdvisor> advisors;
  std::regex const record(
      "advisor=\\{\\s*name=\"([^\"]*)\"\\s*type=\\w+\\s*skill=(\\d+)\\s*location=(\\d+)\\s*date=\"[^\"]*\"\\s*"
      "(?:death_date=\"[^\"]*\"\\s*)?id=\\{\\s*id=(\\d+)");
  for (size_t at = save.find("advisor={"); at != std::string::npos; at = save.find("advisor={", at + 1))
  {
    std::smatch match;
    std::string const block = save.substr(at, 400);
    if (std::regex_search(block, match, record) && match.position(0) == 0)
      advisors[match[4]] = SAdvisor{match[1], std::stoi(match[2]), std::stoi(match[3]), match[4]};
  }
  return advisors;
}

// The western pool's ids, in pool order.
std::vector<std::string> WesternPool(std::string const& save)
{
  std::vector<std::string> ids;
  size_t const pools = save.find("active_advisors={");
  size_t const from = pools == std::string::npos ? pools : save.find("western={", pools);
  if (from == std::string::npos)
    return ids;
  std::string const block = save.substr(from, save.find("\n    }", from) - from);
  std::regex const id("id=(\\d+)");
  for (std::sregex_iterator it(block.begin(), block.end(), id), end; it != end; ++it)
    ids.push_back((*it)[1]);
  return ids;
}

std::string Fixed(double value, int decimals)
{
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// Whether the read text holds the amount and then the word, at most one short read-in token
// apart: the letters can pick up a stray mark beside a number (seen as "10.80 CP now").
bool AmountBefore(std::string const& text, std::string const& amount, std::string const& word)
{
  for (std::size_t at = text.find(amount); at != std::string::npos; at = text.find(amount, at + 1))
  {
    std::size_t const after = at + amount.size();
    std::size_t const next = text.find(" " + word, after);
    if (next != std::string::npos && next - after <= 4)
      return true;
  }
  return false;
}

// VAR's treasury in a --report line.
double Treasury(std::string const& report)
{
  std::smatch match;
  return std::regex_search(report, match, std::regex("country VAR treasury ([0-9.]+)")) ? std::stod(match[1]) : -1.0;
}

// The places of every widget of that name printed after the mark, top first.
std::vector<SPlace> PlacesOf(std::string const& output, std::string const& name)
{
  std::vector<SPlace> places;
  for (std::string const& line : LinesAfter(output, "widget " + name + " "))
  {
    SPlace place;
    if (std::sscanf(line.c_str(), "%d %d %d %d", &place.x, &place.y, &place.w, &place.h) == 4)
      places.push_back(place);
  }
  std::stable_sort(places.begin(), places.end(), [](SPlace const& a, SPlace const& b) { return a.y < b.y; });
  return places;
}

int Occurrences(std::string const& text, std::string const& part)
{
  return Count(text, part);
}

// A star icon's frame colour: the frames step from grey to gold over 7 frames.
std::array<int, 3> StarFrame(int frame)
{
  return {80 + (250 - 80) * frame / 6, 80 + (210 - 80) * frame / 6, 80 + (40 - 80) * frame / 6};
}

TEST(Court, TheCourtShowsItsSeatsAndHiresAndDismissesAfterAConfirmation)
{
  CGameRun game(Fixture);
  std::string const data = "'" + game.data.string() + "'";
  fs::path const save = game.root / "end.qrv";
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--console", "cash", "--positions", "--trace", "--save",
                  save.string(), "--frames", "4000"});
  ASSERT_TRUE(game.WaitFor("widget player_shield ")) << game.Output() << ReadAll(game.root / "stderr.txt");
  auto const [wx, wy] = GameWindowAt();
  ASSERT_GE(wx, 0);
  auto widget = [&](std::string const& name) { return WidgetPlaces(game.Output())[name]; };
  auto read = [&](char const* file, SPlace const& area) {
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    SScreenshot const shot = TakeScreenshot(fs::path(TEST_BINARY_DIR) / file);
    return std::make_pair(shot, ocr::ReadWords(shot, {wx + area.x, wy + area.y, wx + area.x + area.w, wy + area.y + area.h}));
  };

  // 1. The court: the ruler, Halvard Brenn in seat 0 at 0.5 a month, two empty seats.
  ASSERT_NO_FATAL_FAILURE(ClickAt(widget("player_shield"), 1));
  ASSERT_TRUE(game.WaitFor("countryview tab 0", 30)) << game.Output();
  size_t mark = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(widget("tab_court"), 1));
  ASSERT_TRUE(game.WaitPast(mark, "countryview tab 3", 30)) << game.Output().substr(mark);
  ASSERT_TRUE(game.WaitPast(mark, "widget greatmen_button ", 30)) << game.Output().substr(mark);
  SPlace const page = widget("domesticpanel_court_bg");
  ASSERT_EQ(page.w, 600) << game.Output().substr(mark);
  auto const seatArea = [&](int seat) { return SPlace{page.x + 20, page.y + 110 + 100 * seat, 560, 90}; };
  auto const [court, words] = read("court-seats.xwd", page);
  std::string const text = ocr::Text(words);
  for (char const* phrase : {"Queen", "Ingrid", "1460"})
    EXPECT_TRUE(ocr::FindPhrase(words, phrase)) << phrase << " in: " << text;
  std::vector<std::string> seats;
  for (int seat = 0; seat < 3; ++seat)
  {
    SPlace const area = seatArea(seat);
    seats.push_back(ocr::Text(ocr::ReadWords(court, {wx + area.x, wy + area.y, wx + area.x + area.w, wy + area.y + area.h})));
  }
  EXPECT_NE(seats[0].find("Brenn"), std::string::npos) << seats[0];
  EXPECT_NE(seats[0].find("0.5"), std::string::npos) << seats[0];
  EXPECT_NE(seats[0].find("a month"), std::string::npos) << seats[0];
  EXPECT_NE(seats[1].find("Empty seat"), std::string::npos) << seats[1];
  EXPECT_NE(seats[2].find("Empty seat"), std::string::npos) << seats[2];
  EXPECT_TRUE(ocr::RawKeys(words).empty()) << text;
  std::array<int, 3> const gold = TexturePixel(game.data / "gfx" / "interface" / "icon_gold.tga", 7, 7);
  EXPECT_TRUE(ShowsIn(court, wx + seatArea(0).x + 60, wy + seatArea(0).y + 44, 200, 20, gold)) << "seat 0's cost";
  // Ingrid I's skills 4, 6 and 3 set the star icons' states 2, 4 and 1; a state n above 0 draws
  // the sprite's frame n - 1, each frame 24 pixels wide at the layout's places.
  struct SStar
  {
    char const* icon;
    int x;
    int state;
  } const stars[] = {{"administration_skill", 380, 2}, {"diplomatic_skill", 440, 4}, {"military_skill", 500, 1}};
  for (SStar const& star : stars)
    EXPECT_TRUE(Near(court, wx + page.x + star.x + 12, wy + page.y + 16 + 12, StarFrame(star.state - 1)))
        << star.icon << " state " << star.state;

  // 2. Seat 1's candidates: each visible row read, with the gold icon after the monthly cost
  // and the exclusive overlay (all of them are dated today at Vardemark's provinces).
  std::vector<SPlace> const seatButtons = PlacesOf(game.Output().substr(mark), "greatmen_button");
  ASSERT_EQ(seatButtons.size(), 3u) << game.Output().substr(mark);
  mark = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(seatButtons[1], 1));
  ASSERT_TRUE(game.WaitPast(mark, "widget domesticpanel_greatmen_selection_entry ", 30)) << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::vector<SPlace> const rows = PlacesOf(game.Output().substr(mark), "greatmen_button");
  SPlace const list{page.x + 20, page.y + 110, 560, 280};
  auto const [menu, listed] = read("court-candidates.xwd", list);
  std::vector<std::string> rowTexts;
  std::array<int, 3> const overlay{230, 60, 160};
  for (SPlace const& place : rows)
  {
    if (place.y + 70 > list.y + list.h)
      break;  // past the list's visible height
    rowTexts.push_back(ocr::Text(ocr::ReadWords(menu, {wx + place.x, wy + place.y, wx + place.x + 560, wy + place.y + 70})));
    EXPECT_TRUE(ShowsIn(menu, wx + place.x + 270, wy + place.y, 280, 20, gold)) << "gold after the cost: " << rowTexts.back();
    EXPECT_TRUE(ShowsIn(menu, wx + place.x + 28, wy + place.y, 12, 12, overlay)) << "exclusive: " << rowTexts.back();
  }
  ASSERT_GE(rowTexts.size(), 2u) << game.Output().substr(mark);
  EXPECT_TRUE(ocr::RawKeys(listed).empty()) << ocr::Text(listed);

  // 3. The first row's confirmation, Agree: one order for seat 1 and that candidate.
  mark = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(rows[0], 1));
  ASSERT_TRUE(game.WaitPast(mark, "widget AgreeButton ", 30)) << game.Output().substr(mark);
  SPlace const dialog = widget("DefaultConfirm_bg").w > 0 ? widget("DefaultConfirm_bg") : page;
  auto const [asked, question] = read("court-confirm.xwd", dialog);
  std::string const askedText = ocr::Text(question);
  EXPECT_TRUE(ocr::FindPhrase(question, "Hire an advisor")) << askedText;
  mark = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(widget("AgreeButton"), 1));
  ASSERT_TRUE(game.WaitPast(mark, "execute change_advisor VAR index 1 advisor ", 60)) << game.Output().substr(mark);
  std::vector<std::string> const hires = LinesAfter(game.Output().substr(mark), "post change_advisor VAR index 1 advisor ");
  ASSERT_EQ(hires.size(), 1u) << game.Output().substr(mark);
  EXPECT_EQ(Occurrences(game.Output().substr(mark), "post change_advisor"), 1) << game.Output().substr(mark);
  std::string const hiredId = hires[0];
  auto const [after, hiredWords] = read("court-hired.xwd", seatArea(1));
  std::string const hiredSeat = ocr::Text(hiredWords);

  // 4. Seat 0's dismissal: one order with no advisor.
  mark = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(seatButtons[0], 1));
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  mark = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(widget("dismiss_button"), 1));
  ASSERT_TRUE(game.WaitPast(mark, "widget AgreeButton ", 30)) << game.Output().substr(mark);
  auto const [sack, sackWords] = read("court-dismiss.xwd", dialog);
  EXPECT_TRUE(ocr::FindPhrase(sackWords, "Dismiss an advisor")) << ocr::Text(sackWords);
  EXPECT_NE(ocr::Text(sackWords).find("Brenn"), std::string::npos) << ocr::Text(sackWords);
  mark = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(widget("AgreeButton"), 1));
  ASSERT_TRUE(game.WaitPast(mark, "execute change_advisor VAR index 0\n", 60)) << game.Output().substr(mark);
  EXPECT_EQ(Occurrences(game.Output().substr(mark), "post change_advisor"), 1) << game.Output().substr(mark);
  EXPECT_EQ(Occurrences(game.Output().substr(mark), "post change_advisor VAR index 0\n"), 1) << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  SScreenshot const left = TakeScreenshot(fs::path(TEST_BINARY_DIR) / "court-dismissed.xwd");
  std::vector<std::string> now;
  for (int seat = 0; seat < 3; ++seat)
  {
    SPlace const area = seatArea(seat);
    now.push_back(ocr::Text(ocr::ReadWords(left, {wx + area.x, wy + area.y, wx + area.x + area.w, wy + area.y + area.h})));
  }
  ASSERT_EQ(game.Wait(300), 0) << ReadAll(game.root / "stderr.txt");

  // What was read, against the save: the candidates are the western pool's advisors at
  // Vardemark's provinces (Vardholm 1, Eastmarch 6), Halvard Brenn back among them, and the
  // hired one, who led the list.
  std::string const saved = ReadAll(save);
  std::map<std::string, SAdvisor> const advisors = AdvisorsOf(saved);
  ASSERT_EQ(advisors.count(hiredId), 1u) << hiredId;
  SAdvisor const best = advisors.at(hiredId);
  std::vector<SAdvisor> candidates{best};
  for (std::string const& id : WesternPool(saved))
    if (auto it = advisors.find(id); it != advisors.end() && it->second.name != "Halvard Brenn" &&
                                     (it->second.location == 1 || it->second.location == 6))
      candidates.push_back(it->second);
  std::stable_sort(candidates.begin() + 1, candidates.end(),
                   [](SAdvisor const& a, SAdvisor const& b) { return a.skill > b.skill; });
  ASSERT_GE(candidates.size(), rowTexts.size());
  EXPECT_GE(best.skill, candidates[1].skill) << "the best first";
  for (size_t i = 0; i < rowTexts.size(); ++i)
  {
    SAdvisor const& candidate = candidates[i];
    double const monthly = 0.12 * candidate.skill;
    EXPECT_NE(rowTexts[i].find(candidate.Surname()), std::string::npos) << candidate.name << " in row " << i << ": " << rowTexts[i];
    EXPECT_NE(rowTexts[i].find(Fixed(monthly, 1) + " "), std::string::npos) << candidate.name << ": " << rowTexts[i];
    EXPECT_NE(rowTexts[i].find(Fixed(30 * monthly, 1)), std::string::npos) << candidate.name << ": " << rowTexts[i];
  }
  double const monthly = 0.12 * best.skill;
  EXPECT_TRUE(AmountBefore(askedText, Fixed(30 * monthly, 2), "now")) << askedText;
  EXPECT_NE(askedText.find(Fixed(monthly, 2) + " a month"), std::string::npos) << askedText;
  EXPECT_NE(hiredSeat.find(best.Surname()), std::string::npos) << best.name << " in: " << hiredSeat;
  EXPECT_NE(now[0].find(best.Surname()), std::string::npos) << now[0];
  for (std::string const& seat : now)
    EXPECT_EQ(seat.find("Brenn"), std::string::npos) << seat;
  EXPECT_NE(now[1].find("Empty seat"), std::string::npos) << now[1];
  EXPECT_NE(now[2].find("Empty seat"), std::string::npos) << now[2];

  // 5. The save's treasury is a fresh start's less the purchase cost.
  std::string const loaded = HeadlessOutput("--load '" + save.string() + "' --player VAR --days 0 --report " + data);
  std::string const fresh = HeadlessOutput("--start 1500.1.1 --player VAR --console cash --days 0 --report " + data);
  ASSERT_GT(Treasury(fresh), 0.0) << fresh;
  EXPECT_NEAR(Treasury(fresh) - Treasury(loaded), 30 * monthly, 0.0015) << loaded;
}
} // namespace
