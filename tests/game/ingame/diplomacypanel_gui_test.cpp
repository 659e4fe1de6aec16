// The diplomacy panel of a foreign province in the real program, by real clicks (xdotool),
// its texts read back by OCR: Ossgard's panel names its owner, its status towards the player
// and the actions the player may send; a row opens its confirmation with the chance of
// acceptance, Agree posts one diplomatic order that every machine executes, and the rows stay
// disabled while the diplomat travels; a confirmation left open goes with the closed panel unposted.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/game/app/gamerun.h"
#include "tests/game/app/ocr.h"
#include "tests/game/ingame/gamewindow.h"
#include "tests/game/ingame/provincepanelrun.h"

using namespace gamerun;
using namespace gamewindow;
using namespace provincepanelrun;

namespace
{
// The diplomacy sub-window on the panel: the owner's values at the left, the action list at
// their right with the ties, the technology and the court below it, the ideas in a row along
// the bottom; a confirmation of 320 x 160 in the window's centre.
constexpr int DIPLO_LEFT = 0, DIPLO_RIGHT = 520;
constexpr int LIST_LEFT = DIPLO_LIST_LEFT, SEND_X = DIPLO_SEND_X;
constexpr int TOGGLE_X = LIST_LEFT + 60, SORT_X = LIST_LEFT + 124 + 60, BUTTONS_Y = DIPLO_TOP + 2 + 12;
constexpr int DIALOG_LEFT = 352, DIALOG_TOP = 304, DIALOG_RIGHT = 672, DIALOG_BOTTOM = 464;
// Where the pictures are read: the middle of each advisor seat, of each idea icon.
constexpr int SEAT_X = 418, SEAT_STEP = 40, SEAT_Y = DIPLO_TOP + 164;
// An empty idea slot shows the empty picture's disabled frame, grey.
constexpr int IDEA_X = 30, IDEA_STEP = 42, IDEA_Y = DIPLO_TOP + 199;
constexpr std::array<int, 3> EMPTY_SEAT{144, 168, 200}, EMPTY_IDEA{70, 70, 70};
// The ties list's scroll bar at the list's right, its end buttons' colour, the panel's ground.
constexpr int TIES_BAR_X = LIST_LEFT + 172;
constexpr std::array<int, 3> BAR_BUTTON{70, 80, 110}, PANEL_GROUND{40, 32, 26};

bool Near(std::array<int, 3> p, std::array<int, 3> want)
{
  return std::abs(p[0] - want[0]) < 16 && std::abs(p[1] - want[1]) < 16 && std::abs(p[2] - want[2]) < 16;
}

std::string Rgb(std::array<int, 3> p)
{
  return std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + std::to_string(p[2]);
}

// Ossmeria with two advisors at court (a treasurer and a theologian of Ossgard) and fourteen
// ideas: nine more ideas in a group of the test's own, each drawn with a picture of the
// sample's, and fourteen allowed from the first level on.
void WithCourtAndIdeas(fs::path const& data)
{
  std::string group = "\nfixture = {\n", pictures, names = "historical_ideas = { divine_mandate bureaucracy tolerant_crown sea_charts liberators";
  for (int i = 1; i <= 9; ++i)
  {
    std::string const key = "court_idea_" + std::to_string(i);
    group += "\t" + key + " = {\n\t\tglobal_tax_modifier = 0.01\n\t}\n";
    pictures += "\tspriteType = { name = \"GFX_idea_" + key + "\" textureFile = \"gfx/interface/idea_bureaucracy.tga\" noOfFrames = 4 }\n";
    names += " " + key;
  }
  WriteAll(data / "common" / "ideas.txt", ReadAll(data / "common" / "ideas.txt") + group + "}\n");
  std::string realm = ReadAll(data / "interface" / "realm.gfx");
  size_t const line = realm.find('\n', realm.find("GFX_idea_liberators"));
  WriteAll(data / "interface" / "realm.gfx", realm.insert(line + 1, pictures));
  fs::path const technology = data / "common" / "technologies" / "government.txt";
  std::string levels = ReadAll(technology);
  for (char const* allowed : {"allowed_ideas = 1\n", "allowed_ideas = 2\n", "allowed_ideas = 3\n"})
    levels = Replaced(levels, allowed, "allowed_ideas = 14\n");
  WriteAll(technology, levels);
  fs::path const country = data / "common" / "countries" / "Ossmeria.txt";
  WriteAll(country, Replaced(ReadAll(country), "historical_ideas = { divine_mandate", names));
  fs::path const advisors = data / "history" / "advisors" / "sample.txt";
  WriteAll(advisors, ReadAll(advisors) +
                       "\nadvisor = {\n\tname = \"Corvin Hale\"\n\ttype = treasurer\n\tskill = 5\n\tlocation = 2\n"
                       "\tdate = 1480.1.1\n\tdeath_date = 1560.1.1\n}\n"
                       "\nadvisor = {\n\tname = \"Ysolde Marr\"\n\ttype = theologian\n\tskill = 4\n\tlocation = 2\n"
                       "\tdate = 1481.1.1\n\tdeath_date = 1560.1.1\n}\n");
}

// OCR of a region, read again on fresh screenshots until the phrase shows (frames come slowly
// on a loaded machine); the last reading.
std::vector<ocr::SWord> ReadUntil(CGameRun& game, ocr::SRegion region, std::string const& phrase)
{
  std::vector<ocr::SWord> words;
  for (int i = 0; i < 8; ++i)
  {
    SScreenshot const shot = TakeScreenshot(game.root / "shot.xwd");
    words = ocr::ReadWords(shot, region);
    if (ocr::FindPhrase(words, phrase))
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
  }
  return words;
}

// OCR's reading of a number: the letters it takes for a zero mapped back, the rest dropped.
std::string Digits(std::string const& read)
{
  std::string digits;
  for (char c : read)
    if (c == 'O' || c == 'o' || c == 'Q' || c == 'D')
      digits += '0';
    else if ((c >= '0' && c <= '9') || c == '-')
      digits += c;
  return digits;
}

bool AnyOf(std::vector<ocr::SWord> const& words, std::vector<char const*> const& phrases)
{
  for (char const* phrase : phrases)
    if (ocr::FindPhrase(words, phrase))
      return true;
  return false;
}
} // namespace

TEST(DiplomacyPanel, ShowsTheOwnerAndSendsAConfirmedAction)
{
  CGameRun game([](fs::path const& data) { WithoutRandomPopUps(data); });
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--positions", "--trace"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  std::map<int, SPoint> const provinces = Positions(game.Output(), "province");
  ASSERT_TRUE(provinces.count(1) && provinces.count(2)) << game.Output();
  SPoint const window = WindowPlace();
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));

  size_t mark = game.Output().size();
  ASSERT_TRUE(ClickProvince(game, provinces.at(2), 2)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, mark, "provinceview show 2 foreign", 10)) << game.Output().substr(mark);
  X("xdotool mousemove --window $id 900 300");
  ocr::SRegion const panel = InWindow(window, DIPLO_LEFT, DIPLO_TOP, LIST_LEFT, DIPLO_BOTTOM);
  std::vector<ocr::SWord> words = ReadUntil(game, panel, "Ossmeria");
  // The top band: Ossmeria's ties wrapped a line a row, its land and naval levels, its three
  // empty advisor seats and its twelve empty idea slots, each in its picture's colour.
  SScreenshot const band = TakeScreenshot(game.root / "band.xwd");
  std::vector<ocr::SWord> const top = ocr::ReadWords(band, InWindow(window, LIST_LEFT, DIPLO_TOP + 104, DIPLO_RIGHT, DIPLO_TOP + 164));
  // The ties list's bar (24 wide at 370) stands in its own width: its track, 16 wide, draws
  // nothing beside it, where the panel's dark ground runs to the levels at 444.
  EXPECT_TRUE(Near(Pixel(band, window, TIES_BAR_X + 12, DIPLO_TOP + 110), BAR_BUTTON))
    << "the bar shows: " << Rgb(Pixel(band, window, TIES_BAR_X + 12, DIPLO_TOP + 110));
  int const beside = CountAround(band, window, {TIES_BAR_X + 48, DIPLO_TOP + 136}, 6, [](std::array<int, 3> p) {
    return !Near(p, PANEL_GROUND);
  });
  EXPECT_EQ(beside, 0) << "pixels beside the bar off the panel's ground";
  EXPECT_TRUE(ocr::FindPhrase(words, "Diplomacy")) << ocr::Text(words);
  for (char const* line : {"Allied with", "Vardemark.", "Market opened to", "Land: 1", "Naval: 1"})
    EXPECT_TRUE(ocr::FindPhrase(top, line)) << line << " in: " << ocr::Text(top);
  EXPECT_TRUE(ocr::RawKeys(top).empty()) << ocr::Text(top);
  for (int seat = 0; seat < 3; ++seat)
  {
    std::array<int, 3> const p = Pixel(band, window, SEAT_X + SEAT_STEP * seat, SEAT_Y);
    EXPECT_TRUE(Near(p, EMPTY_SEAT)) << "seat " << seat << ": " << Rgb(p);
  }
  // Ossmeria's historical idea in the first slot; the slots from the third on empty (the second
  // holds whatever it adopts on the first day).
  std::array<int, 3> const mandate = Pixel(band, window, IDEA_X, IDEA_Y);
  EXPECT_FALSE(Near(mandate, EMPTY_IDEA)) << "idea 0: " << Rgb(mandate);
  for (int slot = 2; slot < 12; ++slot)
  {
    std::array<int, 3> const p = Pixel(band, window, IDEA_X + IDEA_STEP * slot, IDEA_Y);
    EXPECT_TRUE(Near(p, EMPTY_IDEA)) << "idea " << slot << ": " << Rgb(p);
  }
  EXPECT_TRUE(ocr::FindPhrase(words, "Ossmeria")) << ocr::Text(words);
  EXPECT_TRUE(ocr::FindPhrase(words, "Our ally")) << ocr::Text(words);
  EXPECT_TRUE(ocr::FindPhrase(words, "Opinion: 200")) << ocr::Text(words);
  for (char const* line : {"Theocracy", "High Priest Berengar", "Dawnfaith", "Stability: +1", "Spotless"})
    EXPECT_TRUE(ocr::FindPhrase(words, line)) << line << " in: " << ocr::Text(words);
  EXPECT_TRUE(ocr::RawKeys(words).empty()) << ocr::Text(words);
  // Rank and prestige: the days run on, and prestige with them, so the numbers are read for
  // their form: "#" and a place among the nine countries (read with the panel), a whole number
  // within -100 to 100 (read alone and large).
  SScreenshot const values = TakeScreenshot(game.root / "values.xwd");
  std::string const prestige = Digits(ocr::Text(ocr::ReadWords(values, InWindow(window, 154, DIPLO_TOP + 141, 194, DIPLO_TOP + 161), ocr::Line("-0123456789"))));
  bool ranked = false;
  for (char place = '1'; place <= '9'; ++place)
    ranked = ranked || ocr::FindPhrase(words, std::string("#") + place);
  EXPECT_TRUE(ranked) << ocr::Text(words);
  ASSERT_TRUE(!prestige.empty() && prestige != "-") << prestige;
  int const points = std::stoi(prestige);
  EXPECT_TRUE(points >= -100 && points <= 100) << prestige;
  // The ruler's stars, a colour per picture from grey to gold: Berengar's administration and
  // diplomacy of 5 give frame 3 (the third picture), his military of 4 frame 2.
  struct
  {
    int x;
    std::array<int, 3> colour;
  } const stars[] = {{142, {136, 123, 67}}, {164, {136, 123, 67}}, {186, {108, 101, 74}}};
  for (auto const& star : stars)
  {
    std::array<int, 3> const p = Pixel(values, window, star.x, DIPLO_TOP + 176);
    EXPECT_TRUE(std::abs(p[0] - star.colour[0]) < 16 && std::abs(p[1] - star.colour[1]) < 16 &&
                std::abs(p[2] - star.colour[2]) < 16)
      << star.x << ": " << p[0] << " " << p[1] << " " << p[2];
  }
  // Each star row names its skill and value where the mouse rests on it.
  std::map<std::string, SWidgetPlace> const shown = WidgetPlaces(game.Output());
  for (auto const& [icon, tip] : std::map<std::string, std::string>{
         {"administration_stars", "Administration 5"}, {"diplomacy_stars", "Diplomacy 5"}, {"warfare_stars", "Military 4"}})
  {
    ASSERT_TRUE(shown.count(icon)) << icon;
    size_t const before = game.Output().size();
    SRest const rest = RestOn(game, window, shown.at(icon), "stars.xwd");
    EXPECT_EQ(TracedTooltip(game, before), tip) << icon;
    EXPECT_TRUE(ocr::FindPhrase(rest.words, tip)) << icon << ": " << ocr::Text(rest.words);
  }
  X("xdotool mousemove --window $id 900 300");

  // The owner's shield in Ossmeria's blue and white.
  int const blue = CountAround(values, window, {166, DIPLO_TOP + 40}, 14, [](std::array<int, 3> p) {
    return p[2] > 150 && p[0] < 90 && p[1] < 130;
  });
  EXPECT_GT(blue, 100) << "the shield";
  ocr::SRegion const list = InWindow(window, LIST_LEFT, DIPLO_TOP, DIPLO_RIGHT, DIPLO_LIST_BOTTOM);
  std::vector<ocr::SWord> const rows = ocr::ReadWords(TakeScreenshot(game.root / "rows.xwd"), list);
  EXPECT_TRUE(ocr::FindPhrase(rows, "Declare war")) << ocr::Text(rows);
  EXPECT_TRUE(ocr::FindPhrase(rows, "Break the alliance")) << ocr::Text(rows);
  EXPECT_TRUE(ocr::FindPhrase(rows, "Send")) << ocr::Text(rows);

  // The toggle: the owner's opinions of the countries it knows, lowest first, then the actions
  // again, then the opinions highest first (their rows are lower than the actions': all four show).
  ClickAt(TOGGLE_X, BUTTONS_Y);
  std::vector<ocr::SWord> const lowest = ReadUntil(game, list, "Vardemark");
  EXPECT_TRUE(ocr::FindPhrase(lowest, "Vardemark")) << ocr::Text(lowest);
  EXPECT_FALSE(ocr::FindPhrase(lowest, "Ossmeria")) << ocr::Text(lowest);
  EXPECT_FALSE(ocr::FindPhrase(lowest, "Declare war")) << ocr::Text(lowest);
  ClickAt(TOGGLE_X, BUTTONS_Y);
  std::vector<ocr::SWord> const closed = ReadUntil(game, list, "Declare war");
  EXPECT_TRUE(ocr::FindPhrase(closed, "Declare war")) << ocr::Text(closed);
  ClickAt(TOGGLE_X, BUTTONS_Y);
  std::vector<ocr::SWord> const highest = ReadUntil(game, list, "Vardemark");
  // The ally stands first among the highest, last among the lowest.
  ocr::SWord ally, allyBefore;
  ASSERT_TRUE(ocr::FindPhrase(highest, "Vardemark", &ally)) << ocr::Text(highest);
  ASSERT_TRUE(ocr::FindPhrase(lowest, "Vardemark", &allyBefore)) << ocr::Text(lowest);
  EXPECT_LT(ally.top, allyBefore.top) << ocr::Text(lowest) << " / " << ocr::Text(highest);

  // By name: Z to A, then A to Z (the first three names).
  for (bool const zToA : {true, false})
  {
    ClickAt(SORT_X, BUTTONS_Y);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    std::vector<ocr::SWord> const names = ocr::ReadWords(TakeScreenshot(game.root / "names.xwd"), list);
    std::vector<int> tops;
    // The flag before a name may take its first letter: the rest of each name, A to Z.
    for (char const* name : {"elvar", "olmarine", "irenza", "ardemark"})
      for (ocr::SWord const& word : names)
        if (word.text.find(name) != std::string::npos)
        {
          tops.push_back(word.top);
          break;
        }
    ASSERT_GE(tops.size(), 2u) << ocr::Text(names);
    for (size_t i = 1; i < tops.size(); ++i)
      EXPECT_EQ(tops[i] < tops[i - 1], zToA) << ocr::Text(names);
  }
  ClickAt(TOGGLE_X, BUTTONS_Y);
  ReadUntil(game, list, "Declare war");

  // A confirmation left open goes with the panel, closed, posting nothing.
  ocr::SWord embargo;
  ASSERT_TRUE(FindActionRow(game, window, "Embargo", embargo));
  mark = game.Output().size();
  ClickAt(SEND_X, embargo.CentreY() - window.y);
  ASSERT_TRUE(WaitPast(game, mark, "widget AgreeButton", 10)) << game.Output().substr(mark);
  ClickAt(440 + 32, 80 + 4 + 12);  // the panel's close button
  ASSERT_TRUE(WaitPast(game, mark, "provinceview hidden", 10)) << game.Output().substr(mark);
  X("xdotool mousemove --window $id 900 300");
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  std::vector<ocr::SWord> const left = ocr::ReadWords(TakeScreenshot(game.root / "left.xwd"),
                                                      InWindow(window, DIALOG_LEFT, DIALOG_TOP, DIALOG_RIGHT, DIALOG_BOTTOM));
  EXPECT_FALSE(ocr::FindPhrase(left, "Embargo")) << ocr::Text(left);
  EXPECT_EQ(game.Output().find("post diplomaticactioncommand", mark), std::string::npos) << game.Output().substr(mark);
  mark = game.Output().size();
  ASSERT_TRUE(ClickProvince(game, provinces.at(2), 2)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, mark, "provinceview show 2 foreign", 10)) << game.Output().substr(mark);
  X("xdotool mousemove --window $id 900 300");
  std::this_thread::sleep_for(std::chrono::milliseconds(800));

  // A request that asks for acceptance: its confirmation with its title and chance.
  ocr::SWord row;
  ASSERT_TRUE(FindActionRow(game, window, "Propose a trade agreement", row));
  mark = game.Output().size();
  ClickAt(SEND_X, row.CentreY() - window.y);
  ASSERT_TRUE(WaitPast(game, mark, "widget AgreeButton", 10)) << game.Output().substr(mark);
  X("xdotool mousemove --window $id 900 300");
  ocr::SRegion const dialog = InWindow(window, DIALOG_LEFT, DIALOG_TOP, DIALOG_RIGHT, DIALOG_BOTTOM);
  std::vector<ocr::SWord> const asked = ReadUntil(game, dialog, "Propose a trade agreement");
  EXPECT_TRUE(ocr::FindPhrase(asked, "Propose a trade agreement")) << ocr::Text(asked);
  EXPECT_TRUE(AnyOf(asked, {"They will refuse", "Very unlikely", "Unlikely to accept", "They may accept",
                            "Likely to accept", "Very likely"}))
    << ocr::Text(asked);
  EXPECT_TRUE(ocr::RawKeys(asked).empty()) << ocr::Text(asked);

  std::map<std::string, SWidgetPlace> const buttons = WidgetPlaces(game.Output().substr(mark));
  ASSERT_TRUE(buttons.count("AgreeButton")) << game.Output().substr(mark);
  SWidgetPlace const agree = buttons.at("AgreeButton");
  mark = game.Output().size();
  ClickAt(agree.x + agree.w / 2, agree.y + agree.h / 2);
  ASSERT_TRUE(WaitPast(game, mark, "execute diplomaticactioncommand tradeagreementaction type 0 VAR OSS", 20))
    << game.Output().substr(mark);
  EXPECT_EQ(Count(game.Output().substr(mark), "post diplomaticactioncommand tradeagreementaction type 0 VAR OSS"), 1u)
    << game.Output().substr(mark);

  // The diplomat travels: a second click on a row opens nothing.
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  mark = game.Output().size();
  ClickAt(SEND_X, row.CentreY() - window.y);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_EQ(game.Output().find("widget AgreeButton", mark), std::string::npos) << game.Output().substr(mark);

}

// A court of two and fourteen ideas: the two filled seats show their types' frames, the third
// the empty one; the twelve icons show the first twelve ideas' pictures, none the empty one.
TEST(DiplomacyPanel, ShowsTheCourtAndTheFirstTwelveIdeas)
{
  CGameRun game([](fs::path const& data) {
    WithoutRandomPopUps(data);
    WithCourtAndIdeas(data);
  });
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--positions", "--trace"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  std::map<int, SPoint> const provinces = Positions(game.Output(), "province");
  ASSERT_TRUE(provinces.count(2)) << game.Output();
  SPoint const window = WindowPlace();
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  size_t const mark = game.Output().size();
  ASSERT_TRUE(ClickProvince(game, provinces.at(2), 2)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, mark, "provinceview show 2 foreign", 10)) << game.Output().substr(mark);
  X("xdotool mousemove --window $id 900 300");
  ReadUntil(game, InWindow(window, DIPLO_LEFT, DIPLO_TOP, LIST_LEFT, DIPLO_BOTTOM), "Ossmeria");
  SScreenshot const shot = TakeScreenshot(game.root / "court.xwd");
  std::array<int, 3> seats[3];
  for (int seat = 0; seat < 3; ++seat)
    seats[seat] = Pixel(shot, window, SEAT_X + SEAT_STEP * seat, SEAT_Y);
  EXPECT_FALSE(Near(seats[0], EMPTY_SEAT)) << "the treasurer: " << Rgb(seats[0]);
  EXPECT_FALSE(Near(seats[1], EMPTY_SEAT)) << "the theologian: " << Rgb(seats[1]);
  EXPECT_FALSE(Near(seats[0], seats[1])) << "two types, two frames: " << Rgb(seats[0]) << " / " << Rgb(seats[1]);
  EXPECT_TRUE(Near(seats[2], EMPTY_SEAT)) << "the empty seat: " << Rgb(seats[2]);
  // Slot 1 holds the bureaucracy, whose picture the nine ideas of the test's own share: the
  // last seven icons show it; none shows the empty slot's grey.
  std::array<int, 3> const bureaucracy = Pixel(shot, window, IDEA_X + IDEA_STEP, IDEA_Y);
  for (int slot = 0; slot < 12; ++slot)
  {
    std::array<int, 3> const p = Pixel(shot, window, IDEA_X + IDEA_STEP * slot, IDEA_Y);
    EXPECT_FALSE(Near(p, EMPTY_IDEA)) << "idea " << slot << ": " << Rgb(p);
    if (slot >= 5)
    {
      EXPECT_TRUE(Near(p, bureaucracy)) << "idea " << slot << ": " << Rgb(p) << ", the bureaucracy's " << Rgb(bureaucracy);
    }
  }
}
