// The policies page in the running game (grandstrategy --new-game 1500.1.1 VAR), read from the
// screen by OCR and pixels: Vardemark starts with bureaucracy and sea_charts in its two slots
// (government technology 1), policies 2 0 0 and a stability of 2. The page's ends, the
// government's name, the idea pictures and the disabled slots, a disabled slot's tooltip; an
// idea replaced after its confirmation; the trade policy moved by its arrow and then locked;
// the theocracy adopted; and the save the clicks left, read by the headless game.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <regex>
#include <string>
#include <vector>

#include "tests/game/app/ocr.h"
#include "tests/game/ingame/requestrun.h"

namespace
{
using namespace requestrun;

// The idea pictures' colours, as the sample textures draw them.
std::array<int, 3> IdeaColour(fs::path const& data, char const* key)
{
  return TexturePixel(data / "gfx" / "interface" / (std::string("idea_") + key + ".tga"), 50, 18);
}

TEST(Policies, TheSlidersIdeasAndGovernmentShowAndEachChoicePostsItsOrder)
{
  CGameRun game([](fs::path const&) {});
  std::string const data = "'" + game.data.string() + "'";
  fs::path const save = game.root / "end.qrv";
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--positions", "--trace", "--save", save.string(), "--frames", "4000"});
  ASSERT_TRUE(game.WaitFor("widget player_shield ")) << game.Output() << ReadAll(game.root / "stderr.txt");
  auto const [wx, wy] = GameWindowAt();
  ASSERT_GE(wx, 0);
  auto widget = [&](std::string const& name) { return WidgetPlaces(game.Output())[name]; };
  auto shoot = [&](char const* file) {
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    return TakeScreenshot(fs::path(TEST_BINARY_DIR) / file);
  };
  auto words = [&](SScreenshot const& shot, SPlace const& area) {
    return ocr::ReadWords(shot, {wx + area.x, wy + area.y, wx + area.x + area.w, wy + area.y + area.h});
  };

  // 1. The page: the six ends, the government, the pictures and the disabled slots.
  ASSERT_NO_FATAL_FAILURE(ClickAt(widget("player_shield"), 1));
  ASSERT_TRUE(game.WaitFor("countryview tab 0", 30)) << game.Output();
  size_t mark = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(widget("tab_policies"), 1));
  ASSERT_TRUE(game.WaitPast(mark, "countryview tab 1", 30)) << game.Output().substr(mark);
  ASSERT_TRUE(game.WaitPast(mark, "widget domesticpanel_policies_bg ", 30)) << game.Output().substr(mark);
  SPlace const page = widget("domesticpanel_policies_bg");
  ASSERT_EQ(page.w, 600) << game.Output().substr(mark);
  auto const slot = [&](int k) { return SPlace{page.x + 20 + (k % 4) * 110, page.y + 250 + (k / 4) * 44, 100, 36}; };
  SScreenshot const opened = shoot("policies-page.xwd");
  std::vector<ocr::SWord> const read = words(opened, page);
  std::string const text = ocr::Text(read);
  for (char const* end : {"Decentralised", "Centralised", "Mercantilism", "Free trade", "Land", "Naval", "Monarchy"})
    EXPECT_TRUE(ocr::FindPhrase(read, end)) << end << " in: " << text;
  EXPECT_TRUE(ocr::RawKeys(read).empty()) << text;
  struct SSlot
  {
    int k;
    std::array<int, 3> colour;
  } const slots[] = {{0, IdeaColour(game.data, "bureaucracy")}, {1, IdeaColour(game.data, "sea_charts")},
                     {2, {70, 70, 70}}, {11, {70, 70, 70}}};
  for (SSlot const& s : slots)
    EXPECT_TRUE(Near(opened, wx + slot(s.k).x + 50, wy + slot(s.k).y + 18, s.colour)) << "slot " << s.k;
  // The monarchy's upper limit on centralization: the mark's frame 2 (blue) on slider 0.
  EXPECT_TRUE(ShowsIn(opened, wx + page.x + 180 + 115, wy + page.y + 40, 115, 24, {40, 80, 230})) << "the limit's mark";
  mark = game.Output().size();
  X("xdotool mousemove --window $id " + std::to_string(slot(5).x + 50) + " " + std::to_string(slot(5).y + 18) +
    " && sleep 1.2");
  ASSERT_TRUE(game.WaitPast(mark, "tooltip Government technology level 2 opens this slot (we have level 1).", 20))
      << game.Output().substr(mark);
  X("xdotool mousemove --window $id 900 40 && sleep 0.3");

  // 2. Slot 0's choice: the five ideas in two columns; divine_mandate replaces bureaucracy.
  mark = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(slot(0), 1));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  SScreenshot const choice = shoot("policies-ideas.xwd");
  std::vector<ocr::SWord> const ideas = words(choice, page);
  for (char const* name : {"Bureaucracy", "Divine", "Tolerant", "Sea", "Liberators"})
    EXPECT_NE(ocr::Text(ideas).find(name), std::string::npos) << name << " in: " << ocr::Text(ideas);
  // The held ideas' entries in their disabled look, not their pictures' colours; the others in theirs.
  EXPECT_FALSE(ShowsIn(choice, wx + page.x + 20, wy + page.y + 70, 100, 36, IdeaColour(game.data, "bureaucracy")));
  EXPECT_FALSE(ShowsIn(choice, wx + page.x + 140, wy + page.y + 70, 100, 36, IdeaColour(game.data, "sea_charts")));
  EXPECT_TRUE(ShowsIn(choice, wx + page.x + 20, wy + page.y + 114, 100, 36, IdeaColour(game.data, "divine_mandate")));
  EXPECT_TRUE(ShowsIn(choice, wx + page.x + 140, wy + page.y + 114, 100, 36, IdeaColour(game.data, "liberators")));
  mark = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(SPlace{page.x + 20, page.y + 70 + 44, 100, 36}, 1));
  ASSERT_TRUE(game.WaitPast(mark, "widget AgreeButton ", 30)) << game.Output().substr(mark);
  SPlace const dialog = widget("DefaultConfirm_bg").w > 0 ? widget("DefaultConfirm_bg") : page;
  std::vector<ocr::SWord> const asked = words(shoot("policies-idea-confirm.xwd"), dialog);
  EXPECT_TRUE(ocr::FindPhrase(asked, "Adopt a national idea")) << ocr::Text(asked);
  EXPECT_NE(ocr::Text(asked).find("Bureaucracy"), std::string::npos) << ocr::Text(asked);
  EXPECT_NE(ocr::Text(asked).find("Divine"), std::string::npos) << ocr::Text(asked);
  EXPECT_NE(ocr::Text(asked).find("costs 3"), std::string::npos) << ocr::Text(asked);
  mark = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(widget("AgreeButton"), 1));
  ASSERT_TRUE(game.WaitPast(mark, "execute changeidea VAR value 0 idea divine_mandate", 60)) << game.Output().substr(mark);
  EXPECT_EQ(Count(game.Output().substr(mark), "post changeidea VAR value 0 idea divine_mandate"), 1);
  SScreenshot const replaced = shoot("policies-replaced.xwd");
  EXPECT_TRUE(Near(replaced, wx + slot(0).x + 50, wy + slot(0).y + 18, IdeaColour(game.data, "divine_mandate")));

  // 3. The trade policy's increment ("ds_downButton", the bar's right end): one order, then
  // every arrow locked with the next date in its delayed text.
  SPlace const increment{page.x + 20 + 160 + 230 - 12, page.y + 40 + 56, 12, 24};
  mark = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(increment, 1));
  ASSERT_TRUE(game.WaitPast(mark, "execute changepolicies VAR data 2 1 0", 60)) << game.Output().substr(mark);
  EXPECT_EQ(Count(game.Output().substr(mark), "post changepolicies"), 1) << game.Output().substr(mark);
  X("xdotool mousemove --window $id " + std::to_string(increment.x + 6) + " " + std::to_string(increment.y + 12) +
    " && sleep 3");
  std::vector<ocr::SWord> const locked = ocr::ReadWords(shoot("policies-locked.xwd"), {wx, wy, wx + 1024, wy + 768});
  EXPECT_TRUE(ocr::FindPhrase(locked, "allowed on")) << ocr::Text(locked);
  X("xdotool mousemove --window $id 900 40 && sleep 0.3");

  // 4. The government: the theocracy at a cost of 6, adopted; the button then names it.
  mark = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(widget("FOG_button"), 1));
  ASSERT_TRUE(game.WaitPast(mark, "widget fog_selection_button ", 30)) << game.Output().substr(mark);
  SPlace const row = widget("fog_selection_button");
  std::vector<ocr::SWord> const list = words(shoot("policies-governments.xwd"), SPlace{row.x, row.y - 4, 560, 30});
  EXPECT_NE(ocr::Text(list).find("Theocracy"), std::string::npos) << ocr::Text(list);
  EXPECT_NE(ocr::Text(list).find("6"), std::string::npos) << ocr::Text(list);
  mark = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(row, 1));
  ASSERT_TRUE(game.WaitPast(mark, "widget AgreeButton ", 30)) << game.Output().substr(mark);
  mark = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(widget("AgreeButton"), 1));
  ASSERT_TRUE(game.WaitPast(mark, "execute changefog VAR government theocracy", 60)) << game.Output().substr(mark);
  EXPECT_EQ(Count(game.Output().substr(mark), "post changefog"), 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  std::vector<ocr::SWord> const retitled = words(shoot("policies-theocracy.xwd"), widget("FOG_button"));
  EXPECT_NE(ocr::Text(retitled).find("Theocracy"), std::string::npos) << ocr::Text(retitled);
  ASSERT_EQ(game.Wait(300), 0) << ReadAll(game.root / "stderr.txt");

  // 5. The save: 2 - 3 - 1 - 6, held at the bottom of the scale.
  std::string const report = HeadlessOutput("--load '" + save.string() + "' --player VAR --days 0 --report " + data);
  std::smatch line;
  ASSERT_TRUE(std::regex_search(report, line, std::regex("country VAR [^\n]*"))) << report;
  std::string const var = line.str();
  EXPECT_NE(var.find(" government theocracy "), std::string::npos) << var;
  EXPECT_NE(var.find(" ideas divine_mandate sea_charts policies 2 1 0 "), std::string::npos) << var;
  EXPECT_NE(var.find(" stability -3.000 "), std::string::npos) << var;
}
} // namespace
