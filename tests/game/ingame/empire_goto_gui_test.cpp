// The empire window and the go-to box in the real program, driven by clicks and keys and read
// back from the screen: the shields where the layout centres them and in their countries'
// colours, the emperor's line and the relation values read by OCR, the dismantle button's
// tooltip, fifty openings leaving the interface as large as one, a prince's shield selecting
// its capital; the go-to box listing the names typed, Enter centring the map, a number out of
// range moving nothing. A second game, as Ossmeria holding the emperor's capital and Solmarine's,
// dismantles the empire, and the save it writes has no emperor left.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <string>

#include "tests/game/app/gamewindow.h"
#include "tests/game/app/ocr.h"

namespace
{
using namespace gamerun;

constexpr int kWidth = 1024, kHeight = 768;

struct SBox
{
  int x = -1, y = -1, w = 0, h = 0;
  SPlace Centre() const { return {x + std::max(w, 2) / 2, y + std::max(h, 2) / 2}; }
};

// The last "widget NAME X Y W H" line past the mark.
SBox WidgetAfter(std::string const& output, size_t mark, std::string const& name)
{
  SBox box;
  for (std::string const& line : LinesAfter(output.substr(std::min(mark, output.size())), "widget " + name + " "))
    std::sscanf(line.c_str(), "%d %d %d %d", &box.x, &box.y, &box.w, &box.h);
  return box;
}

// Waits for the widget's line past the mark.
SBox WaitWidget(CGameRun& game, size_t mark, std::string const& name)
{
  for (int i = 0; i < 300; ++i)
  {
    SBox const box = WidgetAfter(game.Output(), mark, name);
    if (box.x >= 0)
      return box;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return {};
}

// Clicks the widget (its last place) until the output past the click holds the text.
bool Press(CGameRun& game, std::string const& name, std::string const& text, size_t since = 0)
{
  for (int attempt = 0; attempt < 3; ++attempt)
  {
    SBox const box = WaitWidget(game, since, name);
    if (box.x < 0)
      return false;
    size_t const before = game.Output().size();
    Click(box.Centre().x, box.Centre().y);
    if (game.WaitPast(before, text, 20))
      return true;
  }
  return false;
}

// The numbers of the "empire shown N" lines.
std::vector<int> ShownCounts(std::string const& output)
{
  std::vector<int> counts;
  for (std::string const& line : LinesAfter(output, "empire shown "))
    counts.push_back(std::atoi(line.c_str()));
  return counts;
}

// The mean colour of a widget's middle (a shield's flag, inside its frame).
SColour MiddleColour(SScreenshot const& shot, SBox const& box)
{
  long sum[3] = {0, 0, 0}, n = 0;
  for (int y = box.y + box.h / 3; y < box.y + 2 * box.h / 3; ++y)
    for (int x = box.x + box.w / 3; x < box.x + 2 * box.w / 3; ++x, ++n)
      for (int c = 0; c < 3; ++c)
        sum[c] += shot.rgb[(size_t(y) * shot.width + x) * 3 + c];
  n = std::max(n, 1L);
  return {int(sum[0] / n), int(sum[1] / n), int(sum[2] / n)};
}

int Distance(SColour a, SColour b)
{
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

SScreenshot Shot(CGameRun& game, char const* name)
{
  MouseAway();
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  return Window(TakeScreenshot(game.root / name), WindowPlace(), kWidth, kHeight);
}

// The last camera line: "X Y height H".
std::string LastCamera(std::string const& output)
{
  std::vector<std::string> const lines = LinesAfter(output, "ingame: camera ");
  return lines.empty() ? std::string() : lines.back();
}

bool CameraPast(CGameRun& game, size_t mark, int seconds)
{
  return game.WaitPast(mark, "ingame: camera ", seconds);
}
} // namespace

TEST(EmpireAndGoto, VardemarkOpensTheEmpireAndGoesToProvinces)
{
  CGameRun game(WithoutRandomPopUps);
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--positions", "--trace"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame 1500.1.1 VAR")) << game.Output();

  // 1. The window: electors Kelvar and Solmarine around x 200 (60 apart), their votes under them,
  // the relation boxes on y 210; the princes Vardemark, Kelvar and Solmarine around x 200.
  size_t mark = game.Output().size();
  ASSERT_TRUE(Press(game, "hre_button", "empire shown ")) << game.Output().substr(mark);
  SBox const window = WaitWidget(game, mark, "hre_window");
  ASSERT_GE(window.x, 0) << game.Output().substr(mark);
  struct SPlaced
  {
    char const* name;
    int x, y;
  };
  for (SPlaced const& placed : {SPlaced{"Elector_0", 170, 120}, SPlaced{"Elector_1", 230, 120},
                                SPlaced{"Voter_0", 170, 170}, SPlaced{"Voter_1", 230, 170},
                                SPlaced{"relation_0", 170, 210}, SPlaced{"relation_1", 230, 210},
                                SPlaced{"Member_0", 170, 300}, SPlaced{"Member_1", 200, 300},
                                SPlaced{"Member_2", 230, 300}})
  {
    SBox const box = WaitWidget(game, mark, placed.name);
    EXPECT_EQ(box.x - window.x, placed.x) << placed.name;
    EXPECT_EQ(box.y - window.y, placed.y) << placed.name;
  }
  EXPECT_LT(WidgetAfter(game.Output(), mark, "Member_3").x, 0) << "three princes";
  SScreenshot const shown = Shot(game, "empire.xwd");
  ASSERT_FALSE(shown.rgb.empty());
  // The shields in their countries' colours: the emperor's is Vardemark's, as its prince's is;
  // each elector's is its own prince's; Kelvar's and Solmarine's differ from Vardemark's.
  SBox const emperor = WaitWidget(game, mark, "emperor_shield");
  SBox const members[] = {WaitWidget(game, mark, "Member_0"), WaitWidget(game, mark, "Member_1"),
                          WaitWidget(game, mark, "Member_2")};
  // The princes' shields overlap (30 apart, 48 wide): each is read on its own left part, and so
  // is every shield it is compared with (a flag's colours differ from part to part).
  auto left = [](SBox box) { return SBox{box.x, box.y, 30, box.h}; };
  SColour const var = MiddleColour(shown, left(emperor));
  SColour const kel = MiddleColour(shown, left(members[1]));
  SColour const sol = MiddleColour(shown, left(members[2]));
  EXPECT_LT(Distance(MiddleColour(shown, left(members[0])), var), 40);
  EXPECT_GT(Distance(kel, var), 60);
  EXPECT_GT(Distance(sol, var), 60);
  EXPECT_GT(Distance(kel, sol), 60);
  EXPECT_LT(Distance(MiddleColour(shown, left(WaitWidget(game, mark, "Elector_0"))), kel), 40) << "Kelvar the elector";
  EXPECT_LT(Distance(MiddleColour(shown, left(WaitWidget(game, mark, "Elector_1"))), sol), 40) << "Solmarine the elector";
  // What a player reads: the emperor's line, the two relation values, no raw key.
  std::vector<ocr::SWord> const label = ocr::ReadWords(shown, {window.x, window.y + 88, window.x + 400, window.y + 118});
  EXPECT_TRUE(ocr::FindPhrase(label, "Vardemark holds the imperial crown")) << ocr::Text(label);
  // Each relation value on its own, against the headless game's report of the same start (a
  // lone digit: OCR's round letters taken as the zero they stand for).
  std::string const report = HeadlessOutput("--player VAR --start 1500.1.1 --days 0 --report");
  std::string const line = report.substr(std::min(report.find("country VAR "), report.size()));
  for (auto const& [name, tag] : {std::pair<char const*, char const*>{"relation_0", "KEL"}, {"relation_1", "SOL"}})
  {
    size_t const at = line.find(std::string(" ") + tag + ":", line.find(" relations "));
    ASSERT_NE(at, std::string::npos) << report;
    int const whole = int(std::atof(line.c_str() + at + 5));
    SBox const box = WaitWidget(game, mark, name);
    std::vector<ocr::SWord> const value = ocr::ReadWords(shown, {box.x + 8, box.y + 25, box.x + 52, box.y + 48}, ocr::Scaled(4));
    std::string read = ocr::Text(value);
    for (char& c : read)
      c = std::string("OoQD").find(c) != std::string::npos ? '0' : c;
    EXPECT_NE(read.find(std::to_string(whole)), std::string::npos) << name << ": " << ocr::Text(value) << " for " << whole;
  }
  std::vector<ocr::SWord> const all = ocr::ReadWords(shown, {window.x, window.y, window.x + 400, window.y + 440});
  EXPECT_TRUE(ocr::RawKeys(all).empty()) << ocr::Text(all);
  EXPECT_TRUE(ocr::FindPhrase(all, "Dismantle")) << ocr::Text(all);
  // The dismantle button: the emperor may not.
  SBox const dismantle = WaitWidget(game, mark, "dismantel_button");
  mark = game.Output().size();
  RunXdotool("xdotool mousemove --window $id " + std::to_string(dismantle.Centre().x) + " " +
             std::to_string(dismantle.Centre().y));
  EXPECT_TRUE(game.WaitPast(mark, "tooltip The emperor cannot dismantle the empire\n", 20)) << game.Output().substr(mark);

  // 2. Fifty openings more (each closes and opens): the live widgets as after the first.
  SBox const button = WaitWidget(game, 0, "hre_button");
  mark = game.Output().size();
  RunXdotool("xdotool mousemove --window $id " + std::to_string(button.Centre().x) + " " +
             std::to_string(button.Centre().y) + " && sleep 0.3 && xdotool click --repeat 100 --delay 700 1");
  std::this_thread::sleep_for(std::chrono::seconds(2));
  std::vector<int> const counts = ShownCounts(game.Output());
  ASSERT_GE(counts.size(), 40u) << "openings lost";
  EXPECT_EQ(counts.back(), counts.front()) << game.Output().substr(mark, 2000);
  if (game.Output().rfind("empire hidden") > game.Output().rfind("empire shown"))
  {
    ASSERT_TRUE(Press(game, "hre_button", "empire shown "));
  }

  // 3. Kelvar's shield: its capital Kelwood selected, the map moved there.
  mark = game.Output().rfind("empire shown");
  SBox const kelvar = WaitWidget(game, mark, "Member_1");
  size_t const clicked = game.Output().size();
  Click(kelvar.x + 12, kelvar.Centre().y);
  EXPECT_TRUE(game.WaitPast(clicked, "select province 3\n", 20)) << game.Output().substr(clicked);
  EXPECT_TRUE(CameraPast(game, clicked, 20)) << game.Output().substr(clicked);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  std::string const kelwood = LastCamera(game.Output());
  if (game.Output().rfind("empire hidden") < game.Output().rfind("empire shown"))
    Press(game, "hre_button", "empire hidden");

  // 4. The go-to box: "o" lists Ossgard alone; Enter centres the map on it and closes the box.
  mark = game.Output().size();
  ASSERT_TRUE(Press(game, "button_goto", "goto shown")) << game.Output().substr(mark);
  SBox const box = WaitWidget(game, mark, "goto_box");
  ASSERT_GE(box.x, 0) << game.Output().substr(mark);
  Keys("o");
  SScreenshot const typed = Shot(game, "goto.xwd");
  std::vector<ocr::SWord> const list = ocr::ReadWords(typed, {box.x, box.y + 60, box.x + 340, box.y + 280});
  EXPECT_TRUE(ocr::FindPhrase(list, "Ossgard")) << ocr::Text(list);
  EXPECT_FALSE(ocr::FindPhrase(list, "Kelwood")) << ocr::Text(list);
  std::vector<ocr::SWord> const buttons = ocr::ReadWords(typed, {box.x, box.y + 280, box.x + 340, box.y + 312});
  EXPECT_TRUE(ocr::FindPhrase(buttons, "Cancel")) << ocr::Text(buttons);
  mark = game.Output().size();
  Keys("Return");
  EXPECT_TRUE(CameraPast(game, mark, 20)) << game.Output().substr(mark);
  SScreenshot const closed = Shot(game, "gone.xwd");
  EXPECT_FALSE(ocr::FindPhrase(ocr::ReadWords(closed, {box.x, box.y, box.x + 340, box.y + 320}), "Cancel"))
      << "the box closed";
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  std::string const ossgard = LastCamera(game.Output());
  EXPECT_NE(ossgard, kelwood);
  // The numbers: "3" goes where Kelvar's shield went, "2abc" where "o" went.
  for (auto const& [typed, camera] : {std::pair<char const*, std::string>{"3", kelwood}, {"2 a b c", ossgard}})
  {
    mark = game.Output().size();
    ASSERT_TRUE(Press(game, "button_goto", "goto shown")) << game.Output().substr(mark);
    Keys(typed);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Keys("Return");
    EXPECT_TRUE(CameraPast(game, mark, 20)) << typed << ": " << game.Output().substr(mark);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(LastCamera(game.Output()), camera) << typed;
  }

  // 5. A number beyond the provinces: the map does not move; the box closes.
  mark = game.Output().size();
  ASSERT_TRUE(Press(game, "button_goto", "goto shown")) << game.Output().substr(mark);
  Keys("9 9 9 9 9");
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  mark = game.Output().size();
  Keys("Return");
  EXPECT_FALSE(CameraPast(game, mark, 3)) << game.Output().substr(mark);
  SScreenshot const after = Shot(game, "none.xwd");
  EXPECT_FALSE(ocr::FindPhrase(ocr::ReadWords(after, {box.x, box.y, box.x + 340, box.y + 320}), "Cancel"))
      << "the box closed";
}

// Ossmeria holding (not owning) Vardholm, the emperor's capital, and Solmara, Solmarine's, with
// Kelvar its vassal: the game kept paused on its first day, where that control stands. The
// emperor's label of an empire without emperor is read in the screens' own test.
TEST(EmpireAndGoto, OssmeriaDismantlesTheEmpire)
{
  CGameRun game([](fs::path const& data) {
    WithoutRandomPopUps(data);
    for (char const* file : {"1 - Vardholm.txt", "5 - Solmara.txt"})
    {
      fs::path const path = data / "history" / "provinces" / file;
      std::string text = ReadAll(path);
      text = std::regex_replace(text, std::regex("controller = [A-Z]+"), "controller = OSS");
      // Ossmeria knows the emperor's seat: the menu bar offers the empire.
      WriteAll(path, text + "discovered_by = OSS\n");
    }
  });
  fs::path const save = game.root / "end.qrv";
  game.Start("", {"--new-game", "1500.1.1", "OSS", "--positions", "--trace", "--save", save.string(), "--frames",
                  "2500"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame 1500.1.1 OSS")) << game.Output();
  ASSERT_NE(game.Output().find("paused 1"), std::string::npos) << "the game starts paused";
  size_t mark = game.Output().size();
  ASSERT_TRUE(Press(game, "hre_button", "empire shown ")) << game.Output().substr(mark);
  SBox const dismantle = WaitWidget(game, mark, "dismantel_button");
  ASSERT_GE(dismantle.x, 0);
  // Enabled: its caption in the light text of an enabled button, its tooltip the permission.
  SScreenshot const shown = Shot(game, "allowed.xwd");
  std::vector<ocr::SWord> const caption =
      ocr::ReadWords(shown, {dismantle.x, dismantle.y, dismantle.x + dismantle.w, dismantle.y + dismantle.h});
  EXPECT_TRUE(ocr::FindPhrase(caption, "Dismantle")) << ocr::Text(caption);
  size_t const hovered = game.Output().size();
  RunXdotool("xdotool mousemove --window $id " + std::to_string(dismantle.Centre().x) + " " +
             std::to_string(dismantle.Centre().y));
  EXPECT_TRUE(game.WaitPast(hovered, "tooltip We may dismantle the empire\n", 20)) << game.Output().substr(hovered);
  mark = game.Output().size();
  Click(dismantle.Centre().x, dismantle.Centre().y);
  ASSERT_TRUE(game.WaitPast(mark, "post dismantleHRE", 20)) << game.Output().substr(mark);
  EXPECT_TRUE(game.WaitPast(mark, "execute dismantleHRE", 20)) << game.Output().substr(mark);
  // The button disabled by the next frame: its look changes.
  SScreenshot const done = Shot(game, "done.xwd");
  EXPECT_GT(Distance(MiddleColour(shown, dismantle), MiddleColour(done, dismantle)), 30) << "enabled, then disabled";
  // A second click: the button is disabled now, and an order would be refused.
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  size_t const again = game.Output().size();
  Click(dismantle.Centre().x, dismantle.Centre().y);
  std::this_thread::sleep_for(std::chrono::seconds(2));
  EXPECT_EQ(game.Output().find("execute dismantleHRE", again), std::string::npos) << game.Output().substr(again);
  // No elector left: the menu bar's empire button is disabled, the window stays as it was.
  mark = game.Output().size();
  Press(game, "hre_button", "empire hidden");
  std::this_thread::sleep_for(std::chrono::seconds(1));
  SBox const button = WaitWidget(game, 0, "hre_button");
  Click(button.Centre().x, button.Centre().y);
  std::this_thread::sleep_for(std::chrono::seconds(2));
  EXPECT_EQ(game.Output().find("empire shown", mark), std::string::npos) << game.Output().substr(mark);

  ASSERT_TRUE(game.WaitFor("ingame: save written", 300)) << game.Output().substr(mark);
  std::string const report = HeadlessOutput("--load '" + save.string() + "' --days 0 --report '" + game.data.string() + "'");
  EXPECT_NE(report.find("empire emperor --- "), std::string::npos) << report;
  EXPECT_EQ(report.find("electors KEL"), std::string::npos) << report;
}
