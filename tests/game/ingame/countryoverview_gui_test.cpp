// The country screen in the running game (grandstrategy --new-game 1500.1.1 VAR), read from the
// screen by OCR: the player's shield opens the overview, the sort buttons reorder the relations,
// the reputation read-out explains itself, a landless Tirenza is released on Tirena through its
// confirmation, and the leaders page recruits a general. The saved game holds both results.
//
// The data copy gives Tirena (province 4) to Vardemark, so Tirenza is landless with its core and
// capital in Vardemark's hands. Vardemark has discovered the capitals of Ossmeria and Tirenza
// only; the two "discover" lines add Kelvar's and Solmarine's, so the relation list holds
// Ossmeria (about 200), Kelvar (about 0.15) and Solmarine (about -0.11).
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

// The page windows stand at this place of the game window (the layouts' centred 600 x 440).
struct SArea
{
  int left, top, right, bottom;
};

// The top of the first word that holds the name; -1 when none does.
int TopOf(std::vector<ocr::SWord> const& words, std::string const& name)
{
  for (ocr::SWord const& word : words)
    if (word.text.find(name) != std::string::npos)
      return word.top;
  return -1;
}

// Whether the names stand top to bottom in this order.
::testing::AssertionResult InColumn(std::vector<ocr::SWord> const& words, std::vector<std::string> const& names)
{
  int last = -1;
  for (std::string const& name : names)
  {
    int const top = TopOf(words, name);
    if (top < 0)
      return ::testing::AssertionFailure() << name << " not read in: " << ocr::Text(words);
    if (top <= last)
      return ::testing::AssertionFailure() << name << " out of order in: " << ocr::Text(words);
    last = top;
  }
  return ::testing::AssertionSuccess();
}

bool Grey(SScreenshot const& shot, int x, int y)
{
  int const* p = &shot.rgb[(size_t(y) * shot.width + x) * 3];
  return std::abs(p[0] - p[1]) <= 12 && std::abs(p[1] - p[2]) <= 12 && p[0] > 90;
}

class CountryScreen : public ::testing::Test
{
protected:
  void SetUp() override
  {
    game = std::make_unique<CGameRun>([](fs::path const& data) {
      fs::path const file = data / "history" / "provinces" / "4 - Tirena.txt";
      std::string text = ReadAll(file);
      ASSERT_NE(text.find("owner = TIR\ncontroller = TIR\n"), std::string::npos) << text;
      WriteAll(file, Replaced(text, "owner = TIR\ncontroller = TIR\n", "owner = VAR\ncontroller = VAR\n"));
    });
  }

  // The window's place on the display and the widgets' latest places.
  SPlace Widget(std::string const& name)
  {
    std::map<std::string, SPlace> widgets = WidgetPlaces(game->Output());
    return widgets.count(name) != 0 ? widgets[name] : SPlace();
  }

  // Clicks a widget once its place is printed after the mark.
  void Click(size_t mark, std::string const& name)
  {
    ASSERT_TRUE(game->WaitPast(mark, "widget " + name + " ", 30)) << name << "\n" << game->Output().substr(mark);
    ASSERT_NO_FATAL_FAILURE(ClickAt(Widget(name), 1));
  }

  SScreenshot Shot(char const* name)
  {
    // Two frames at least after the last click.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    return TakeScreenshot(fs::path(TEST_BINARY_DIR) / name);
  }

  std::vector<ocr::SWord> Read(SScreenshot const& shot, SArea area)
  {
    return ocr::ReadWords(shot, {wx + area.left, wy + area.top, wx + area.right, wy + area.bottom});
  }

  std::unique_ptr<CGameRun> game;
  int wx = -1, wy = -1;
};

TEST_F(CountryScreen, TheOverviewSortsReleasesAVassalAndTheLeadersPageRecruits)
{
  fs::path const save = game->root / "end.qrv";
  game->Start("", {"--new-game", "1500.1.1", "VAR", "--console", "cash", "--console", "diplomat", "--console",
                   "discover 3", "--console", "discover 5", "--positions", "--trace", "--save", save.string(),
                   "--frames", "4000"});
  ASSERT_TRUE(game->WaitFor("widget player_shield ")) << game->Output() << ReadAll(game->root / "stderr.txt");
  std::tie(wx, wy) = GameWindowAt();
  ASSERT_GE(wx, 0);

  // 1. The shield opens the overview.
  size_t mark = game->Output().size();
  ASSERT_NO_FATAL_FAILURE(Click(0, "player_shield"));
  ASSERT_TRUE(game->WaitPast(mark, "countryview tab 0", 30)) << game->Output().substr(mark);
  ASSERT_TRUE(game->WaitPast(mark, "widget domesticpanel_relation_entry ", 30));
  SPlace const page = Widget("domesticpanel_overview_bg");
  ASSERT_EQ(page.w, 600) << game->Output().substr(mark);
  // The tabs' panel above the page is 50 wider on each side.
  SArea const whole{page.x - 50, page.y - 40, page.x + page.w + 50, page.y + page.h};
  SArea const relations{page.x + 320, page.y + 140, page.x + 590, page.y + 360};
  SScreenshot const overview = Shot("countryoverview-page.xwd");
  std::vector<ocr::SWord> const words = Read(overview, whole);
  std::string const text = ocr::Text(words);
  for (char const* phrase : {"Overview", "Vardemark", "Ruled by Ingrid", "Vardic", "Prestige", "Rank", "Reputation", "Spotless"})
    EXPECT_TRUE(ocr::FindPhrase(words, phrase)) << phrase << " in: " << text;
  EXPECT_TRUE(std::regex_search(text, std::regex("Prestige [0-9]+"))) << text;
  EXPECT_TRUE(std::regex_search(text, std::regex("#[0-9]"))) << text;
  EXPECT_TRUE(ocr::RawKeys(words).empty()) << text;
  std::vector<ocr::SWord> const byValue = Read(overview, relations);
  EXPECT_TRUE(InColumn(byValue, {"Ossmeria", "Kelvar", "Solmarine"}));
  // About 200, shown truncated: 199 or 200 as the opponents' first days move it.
  EXPECT_TRUE(std::regex_search(ocr::Text(byValue), std::regex("Ossmeria (199|200)\\b"))) << ocr::Text(byValue);
  // Vardemark is emperor in the sample history: the emperor's shield shows.
  SPlace const shield = Widget("shield_hre");
  std::array<int, 3> const emperor = TexturePixel(game->data / "gfx" / "interface" / "realm_shield_hre.tga", 20, 20);
  EXPECT_TRUE(ShowsIn(overview, wx + shield.x + 10, wy + shield.y + 10, 20, 20, emperor));

  // 2. By name, Z to A then A to Z; by relation, lowest first.
  mark = game->Output().size();
  ASSERT_NO_FATAL_FAILURE(Click(0, "sortby_nation_button"));
  EXPECT_TRUE(InColumn(Read(Shot("countryoverview-za.xwd"), relations), {"Solmarine", "Ossmeria", "Kelvar"}));
  ASSERT_NO_FATAL_FAILURE(Click(0, "sortby_nation_button"));
  EXPECT_TRUE(InColumn(Read(Shot("countryoverview-az.xwd"), relations), {"Kelvar", "Ossmeria", "Solmarine"}));
  ASSERT_NO_FATAL_FAILURE(Click(0, "sortby_relation_button"));
  EXPECT_TRUE(InColumn(Read(Shot("countryoverview-low.xwd"), relations), {"Solmarine", "Kelvar", "Ossmeria"}));

  // 3. The mouse rests on the reputation: the badboy against the limit, then the breakdown.
  SPlace const reputation = Widget("domestictext_reputation");
  mark = game->Output().size();
  X("xdotool mousemove --window $id " + std::to_string(reputation.x + 20) + " " + std::to_string(reputation.y + 8));
  ASSERT_TRUE(game->WaitPast(mark, "tooltip ", 30)) << game->Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  bool twoDecimals = false;
  for (std::string const& line : LinesAfter(game->Output().substr(mark), "tooltip "))
    twoDecimals = twoDecimals || std::regex_match(line, std::regex("[0-9]+\\.[0-9]{2}/[0-9]+\\.[0-9]{2}"));
  EXPECT_TRUE(twoDecimals) << game->Output().substr(mark);
  std::vector<ocr::SWord> const breakdown =
      Read(Shot("countryoverview-reputation.xwd"),
           {reputation.x - 200, reputation.y + 10, reputation.x + 400, std::min(reputation.y + 400, 760)});
  EXPECT_TRUE(ocr::FindPhrase(breakdown, "distrusts")) << "the delayed text: " << ocr::Text(breakdown);
  X("xdotool mousemove --window $id 900 40");

  // 4. Tirenza is released on Tirena.
  mark = game->Output().size();
  ASSERT_NO_FATAL_FAILURE(Click(0, "vassalls_button"));
  ASSERT_TRUE(game->WaitPast(mark, "widget vassal_selection_button ", 30)) << game->Output().substr(mark);
  std::vector<ocr::SWord> const selection = Read(Shot("countryoverview-vassals.xwd"), whole);
  EXPECT_TRUE(ocr::FindPhrase(selection, "Tirenza")) << ocr::Text(selection);
  EXPECT_NE(ocr::Text(selection).find("Tirena"), std::string::npos) << ocr::Text(selection);
  mark = game->Output().size();
  ASSERT_NO_FATAL_FAILURE(Click(0, "vassal_selection_button"));
  ASSERT_TRUE(game->WaitPast(mark, "widget AgreeButton ", 30)) << game->Output().substr(mark);
  SPlace const dialog = Widget("DefaultDiplomacyDialog_bg");
  SPlace const left = Widget("LeftShield"), right = Widget("RightShield");
  std::array<int, 3> const flag = FlagColour(game->data, "TIR");
  SScreenshot const asked = ScreenshotWhen(fs::path(TEST_BINARY_DIR) / "countryoverview-dialog.xwd", [&](SScreenshot const& s) {
    return ShowsIn(s, wx + left.x, wy + left.y, left.w, left.h, flag);
  });
  std::vector<ocr::SWord> const question = Read(asked, {dialog.x, dialog.y, dialog.x + dialog.w, dialog.y + dialog.h});
  EXPECT_TRUE(ocr::FindPhrase(question, "Release a vassal")) << ocr::Text(question);
  EXPECT_TRUE(ocr::FindPhrase(question, "1")) << ocr::Text(question);
  EXPECT_TRUE(ShowsIn(asked, wx + left.x, wy + left.y, left.w, left.h, flag)) << "Tirenza on the left shield";
  EXPECT_TRUE(ShowsIn(asked, wx + right.x, wy + right.y, right.w, right.h, flag)) << "and on the right";
  mark = game->Output().size();
  ASSERT_NO_FATAL_FAILURE(Click(0, "AgreeButton"));
  ASSERT_TRUE(game->WaitPast(mark, "execute createvassal from TIR to VAR", 60)) << game->Output().substr(mark);
  EXPECT_EQ(Count(game->Output().substr(mark), "post createvassal from TIR to VAR"), 1) << game->Output().substr(mark);
  SPlace const vassals = Widget("vassalls_button");
  SScreenshot const released = Shot("countryoverview-released.xwd");
  EXPECT_TRUE(Grey(released, wx + vassals.x + 4, wy + vassals.y + 4)) << "the button shows its disabled frame";

  // 5. The leaders page: Eirik Stone, the traditions, the buttons; a general is recruited.
  mark = game->Output().size();
  ASSERT_NO_FATAL_FAILURE(Click(0, "tab_leaders"));
  ASSERT_TRUE(game->WaitPast(mark, "countryview tab 6", 30)) << game->Output().substr(mark);
  ASSERT_TRUE(game->WaitPast(mark, "widget leader_list_entry ", 30)) << game->Output().substr(mark);
  SScreenshot const leaders = Shot("countryoverview-leaders.xwd");
  std::vector<ocr::SWord> const roster = Read(leaders, whole);
  std::string const rosterText = ocr::Text(roster);
  for (char const* phrase : {"Eirik Stone", "---", "Navy", "Army", "Discipline", "Recruit general",
                             "Recruit admiral", "Recruit explorer", "Recruit conquistador", "Ruler to general"})
    EXPECT_TRUE(ocr::FindPhrase(roster, phrase)) << phrase << " in: " << rosterText;
  // Over the whole page tesseract may read a label's two words apart; the label on its own reads whole.
  SPlace const army = Widget("landtradition_label");
  std::vector<ocr::SWord> const armyLabel =
      ocr::ReadWords(leaders, {wx + army.x, wy + army.y - 2, wx + army.x + 170, wy + army.y + 22}, ocr::Line());
  EXPECT_TRUE(ocr::FindPhrase(armyLabel, "Army tradition")) << ocr::Text(armyLabel);
  // The two traditions and the discipline, as shares.
  int const shares = static_cast<int>(std::count_if(roster.begin(), roster.end(), [](ocr::SWord const& word) {
    return std::regex_match(word.text, std::regex("[0-9]+%"));
  }));
  EXPECT_EQ(shares, 3) << rosterText;
  EXPECT_TRUE(ocr::RawKeys(roster).empty()) << rosterText;
  SPlace const ruler = Widget("button_makerulergeneral");
  EXPECT_TRUE(Grey(leaders, wx + ruler.x + 4, wy + ruler.y + 4)) << "Ingrid I may not lead an army";
  std::array<int, 3> const up = {40, 80, 160};
  for (char const* name : {"button_recruit_explorer", "button_recruit_conquistador"})
  {
    SPlace const button = Widget(name);
    EXPECT_TRUE(Near(leaders, wx + button.x + 4, wy + button.y + 4, up)) << name << " is enabled";
  }
  mark = game->Output().size();
  ASSERT_NO_FATAL_FAILURE(Click(0, "button_recruit_general"));
  ASSERT_TRUE(game->WaitPast(mark, "execute create_leader VAR type 0", 60)) << game->Output().substr(mark);
  EXPECT_EQ(Count(game->Output().substr(mark), "post create_leader VAR type 0"), 1);
  std::vector<ocr::SWord> const two = Read(Shot("countryoverview-recruited.xwd"), whole);
  int dashes = 0;
  for (ocr::SWord const& word : two)
    dashes += word.text.find("---") != std::string::npos ? 1 : 0;
  EXPECT_EQ(dashes, 2) << "two rows, neither leader in command: " << ocr::Text(two);

  // 6. The save holds Tirenza on Tirena and Vardemark's two leaders.
  ASSERT_EQ(game->Wait(300), 0) << ReadAll(game->root / "stderr.txt");
  ASSERT_TRUE(game->WaitFor("ingame: save written")) << game->Output();
  std::string const report =
      HeadlessOutput("--load '" + save.string() + "' --player VAR --days 0 --report '" + game->data.string() + "'");
  std::smatch tirenza, vardemark;
  ASSERT_TRUE(std::regex_search(report, tirenza, std::regex("country TIR [^\n]*"))) << report;
  EXPECT_NE(tirenza.str().find("capital 4 "), std::string::npos) << tirenza.str();
  EXPECT_NE(tirenza.str().find("provinces 1"), std::string::npos) << tirenza.str();
  ASSERT_TRUE(std::regex_search(report, vardemark, std::regex("country VAR [^\n]*"))) << report;
  EXPECT_TRUE(std::regex_search(vardemark.str(), std::regex("leaders \"Eirik Stone\" \"[^\"]+\" provinces"))) << vardemark.str();
}
} // namespace
