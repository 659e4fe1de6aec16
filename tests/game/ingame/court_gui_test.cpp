// The court page in the running game (grandstrategy --new-game 1500.1.1 VAR), read from the
// screen by OCR: the ruler and three empty seats, a seat's candidates with their monthly cost
// drawn with the gold icon, the hiring confirmation and its one order, and the hired advisor in
// the court afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/game/app/ocr.h"
#include "tests/game/ingame/requestrun.h"

namespace
{
using namespace requestrun;

// The words of the topmost line of the words read.
std::vector<ocr::SWord> TopLine(std::vector<ocr::SWord> words)
{
  std::sort(words.begin(), words.end(), [](ocr::SWord const& a, ocr::SWord const& b) { return a.top < b.top; });
  std::vector<ocr::SWord> line;
  for (ocr::SWord const& word : words)
    if (line.empty() || std::abs(word.CentreY() - line.front().CentreY()) < 8)
      line.push_back(word);
  std::sort(line.begin(), line.end(), [](ocr::SWord const& a, ocr::SWord const& b) { return a.left < b.left; });
  return line;
}

TEST(Court, TheCourtShowsItsSeatsAndAConfirmedHireTakesTheBestCandidate)
{
  CGameRun game([](fs::path const&) {});
  fs::path const save = game.root / "end.qrv";
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--console", "cash", "--positions", "--trace", "--save",
                  save.string(), "--frames", "2500"});
  ASSERT_TRUE(game.WaitFor("widget player_shield ")) << game.Output() << ReadAll(game.root / "stderr.txt");
  auto const [wx, wy] = GameWindowAt();
  ASSERT_GE(wx, 0);
  auto widget = [&](std::string const& name) {
    std::map<std::string, SPlace> places = WidgetPlaces(game.Output());
    return places[name];
  };
  auto read = [&](char const* file, SPlace const& area) {
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    SScreenshot const shot = TakeScreenshot(fs::path(TEST_BINARY_DIR) / file);
    return std::make_pair(shot, ocr::ReadWords(shot, {wx + area.x, wy + area.y, wx + area.x + area.w, wy + area.y + area.h}));
  };

  // 1. The court: the ruler and three empty seats.
  ASSERT_NO_FATAL_FAILURE(ClickAt(widget("player_shield"), 1));
  ASSERT_TRUE(game.WaitFor("countryview tab 0", 30)) << game.Output();
  size_t mark = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(widget("tab_court"), 1));
  ASSERT_TRUE(game.WaitPast(mark, "countryview tab 3", 30)) << game.Output().substr(mark);
  ASSERT_TRUE(game.WaitPast(mark, "widget greatmen_button ", 30)) << game.Output().substr(mark);
  SPlace const page = widget("domesticpanel_court_bg");
  ASSERT_EQ(page.w, 600) << game.Output().substr(mark);
  auto const [court, words] = read("court-seats.xwd", page);
  std::string const text = ocr::Text(words);
  for (char const* phrase : {"Queen", "Ingrid", "1460"})
    EXPECT_TRUE(ocr::FindPhrase(words, phrase)) << phrase << " in: " << text;
  int seats = 0;
  for (size_t at = text.find("Empty seat"); at != std::string::npos; at = text.find("Empty seat", at + 1))
    ++seats;
  EXPECT_EQ(seats, 3) << text;
  EXPECT_TRUE(ocr::RawKeys(words).empty()) << text;

  // 2. A seat's candidates, each monthly cost drawn with the gold icon.
  mark = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(widget("greatmen_button"), 1));
  ASSERT_TRUE(game.WaitPast(mark, "widget domesticpanel_greatmen_selection_entry ", 30)) << game.Output().substr(mark);
  SPlace const list{page.x + 20, page.y + 110, 560, 280};
  auto const [menu, candidates] = read("court-candidates.xwd", list);
  std::string const listed = ocr::Text(candidates);
  EXPECT_NE(listed.find("a month"), std::string::npos) << listed;
  EXPECT_TRUE(std::regex_search(listed, std::regex("[0-9]+\\.[0-9]"))) << listed;
  std::array<int, 3> const gold = TexturePixel(game.data / "gfx" / "interface" / "icon_gold.tga", 7, 7);
  EXPECT_TRUE(ShowsIn(menu, wx + list.x, wy + list.y, list.w, list.h, gold)) << "the gold icon after the cost";
  // The best candidate's surname: the last word of letters before his cost on the top line.
  std::string best;
  for (ocr::SWord const& word : TopLine(candidates))
  {
    if (std::regex_search(word.text, std::regex("[0-9]")))
      break;
    if (std::regex_match(word.text, std::regex("[A-Za-z]{3,}")))
      best = word.text;
  }
  ASSERT_FALSE(best.empty()) << listed;

  // 3. The best candidate's button: the confirmation, one order, then the court with him.
  std::vector<SPlace> rows;
  for (std::string const& line : LinesAfter(game.Output().substr(mark), "widget greatmen_button "))
  {
    SPlace place;
    std::sscanf(line.c_str(), "%d %d %d %d", &place.x, &place.y, &place.w, &place.h);
    rows.push_back(place);
  }
  ASSERT_FALSE(rows.empty());
  SPlace const first = *std::min_element(rows.begin(), rows.end(), [](SPlace const& a, SPlace const& b) { return a.y < b.y; });
  mark = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(first, 1));
  ASSERT_TRUE(game.WaitPast(mark, "widget AgreeButton ", 30)) << game.Output().substr(mark);
  SPlace const dialog = widget("DefaultConfirm_bg").w > 0 ? widget("DefaultConfirm_bg") : SPlace{page.x, page.y, 600, 440};
  auto const [asked, question] = read("court-confirm.xwd", dialog);
  EXPECT_TRUE(ocr::FindPhrase(question, "Hire an advisor")) << ocr::Text(question);
  EXPECT_TRUE(std::regex_search(ocr::Text(question), std::regex("[0-9]+\\.[0-9]{2}"))) << ocr::Text(question);
  mark = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(widget("AgreeButton"), 1));
  ASSERT_TRUE(game.WaitPast(mark, "execute change_advisor VAR index ", 60)) << game.Output().substr(mark);
  EXPECT_EQ(Count(game.Output().substr(mark), "post change_advisor VAR index "), 1)
      << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  auto const [after, seated] = read("court-hired.xwd", page);
  EXPECT_NE(ocr::Text(seated).find(best), std::string::npos) << best << " in: " << ocr::Text(seated);
  ASSERT_EQ(game.Wait(300), 0) << ReadAll(game.root / "stderr.txt");
}
} // namespace
