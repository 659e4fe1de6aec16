// The end-of-game screen in the real program: the game of 1500.1.1 started as a country,
// resigned from the in-game menu, and the screen read back by OCR: the country's name, its
// reputation and prestige, each reign's header (the monarch and the first and last day) and the
// reign's paragraph; no raw key. Its picture in the colour of the country's look, the shields
// drawn, and Exit back to the main menu.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

#include "tests/game/app/gamewindow.h"
#include "tests/game/app/ocr.h"

namespace
{
using namespace gamerun;

constexpr int kWidth = 1024, kHeight = 768;
// The main menu's panel at (412, 180) and its first button's up colour, as the sample draws them.
constexpr int kMenuX = 412, kMenuY = 180;
SColour const kMenuPanel = PanelColour("frontend_menu.tga");
constexpr SColour kMenuButton{200, 150, 40};

// The centre of the last "widget NAME X Y W H" line past the mark.
SPlace WidgetCentre(std::string const& output, std::string const& name)
{
  SPlace centre{-1, -1};
  for (std::string const& line : LinesAfter(output, "widget " + name + " "))
  {
    int x = 0, y = 0, w = 0, h = 0;
    if (std::sscanf(line.c_str(), "%d %d %d %d", &x, &y, &w, &h) == 4)
      centre = {x + std::max(w, 2) / 2, y + std::max(h, 2) / 2};
  }
  return centre;
}

// Clicks the widget at its last place in the output until the output past the click holds the
// text.
bool Press(CGameRun& game, std::string const& name, std::string const& text)
{
  for (int attempt = 0; attempt < 3; ++attempt)
  {
    SPlace at{-1, -1};
    for (int i = 0; i < 600 && at.x < 0; ++i)
    {
      at = WidgetCentre(game.Output(), name);
      if (at.x < 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (at.x < 0)
      return false;
    size_t const before = game.Output().size();
    Click(at.x, at.y);
    if (game.WaitPast(before, text, 30))
      return true;
  }
  return false;
}

// The share of the rectangle's pixels within 40 of the colour in every channel.
double ColourShare(SScreenshot const& shot, int left, int top, int right, int bottom, int r, int g, int b)
{
  int near = 0, all = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x, ++all)
    {
      int const* p = &shot.rgb[(size_t(y) * shot.width + x) * 3];
      near += std::abs(p[0] - r) < 40 && std::abs(p[1] - g) < 40 && std::abs(p[2] - b) < 40;
    }
  return all > 0 ? double(near) / all : 0.0;
}

// The game as the country, resigned; the end-of-game screen shot once it has settled.
SScreenshot Resign(CGameRun& game, char const* country, size_t& mark)
{
  game.Start("", {"--new-game", "1500.1.1", country, "--positions", "--trace"});
  EXPECT_TRUE(game.WaitFor(std::string("ingame: first frame 1500.1.1 ") + country)) << game.Output();
  EXPECT_TRUE(Press(game, "menu_button", "menu open")) << game.Output();
  EXPECT_TRUE(Press(game, "menu_resign_button", "menu resign")) << game.Output();
  size_t const asked = game.Output().size();
  EXPECT_TRUE(Press(game, "AgreeButton", std::string("backend: shown ") + country)) << game.Output().substr(asked);
  // The screen's own lines follow its "shown" line.
  mark = std::min(game.Output().find("backend: shown", asked), game.Output().size());
  MouseAway();
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  return Window(TakeScreenshot(game.root / "backend.xwd"), WindowPlace(), kWidth, kHeight);
}

bool HasRawKey(std::vector<ocr::SWord> const& words)
{
  for (ocr::SWord const& word : words)
    if (std::regex_search(word.text, std::regex("^[A-Z0-9]+(_[A-Z0-9]+)+$")))
      return true;
  return false;
}
} // namespace

TEST(ChronicleScreen, VardemarkResignedShowsItsReignsAndReturnsToTheMenu)
{
  CGameRun game(WithoutRandomPopUps);
  size_t mark = 0;
  SScreenshot const shot = Resign(game, "VAR", mark);
  ASSERT_FALSE(shot.rgb.empty());
  std::vector<ocr::SWord> const header = ocr::ReadWords(shot, {0, 0, 660, 110});
  std::vector<ocr::SWord> const list = ocr::ReadWords(shot, {0, 110, 660, 690});
  std::string const text = ocr::Text(header) + " " + ocr::Text(list);
  // The prestige band moves with the days the game ran before the resign.
  for (char const* phrase : {"Vardemark", "Reputation: Spotless", "Prestige:"})
    EXPECT_TRUE(ocr::FindPhrase(header, phrase, nullptr)) << phrase << ": " << ocr::Text(header);
  EXPECT_EQ(text.find("bg_"), std::string::npos) << text;
  // The font's "I" reads as "l" or "|": the monarchs are found by their names.
  for (char const* phrase : {"Harald", "1 March, 1400", "12 July, 1460", "Ingrid", "The Border War", "Eastmarch"})
    EXPECT_TRUE(ocr::FindPhrase(list, phrase, nullptr)) << phrase << ": " << ocr::Text(list);
  EXPECT_FALSE(HasRawKey(header) || HasRawKey(list)) << text;
  // The picture of Vardemark's northern look, and its shields drawn over the panel.
  EXPECT_GT(ColourShare(shot, 670, 130, 900, 300, 50, 110, 190), 0.8);
  SColour const panel = PanelColour("ingame_dialog.tga");
  EXPECT_LT(ColourShare(shot, 440, 24, 470, 54, panel.r, panel.g, panel.b), 0.9) << "the left shield";
  EXPECT_LT(ColourShare(shot, 940, 24, 970, 54, panel.r, panel.g, panel.b), 0.9) << "the right shield";

  ASSERT_TRUE(Press(game, "Exit", "frontend: first frame")) << game.Output().substr(mark);
  EXPECT_TRUE(game.WaitPast(mark, "frontend: page 0")) << game.Output().substr(mark);
  // The main menu as a player meets it: its panel and buttons in their colours, their captions
  // read.
  MouseAway();
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  SScreenshot const menu = Window(TakeScreenshot(game.root / "menu.xwd"), WindowPlace(), kWidth, kHeight);
  ASSERT_FALSE(menu.rgb.empty());
  EXPECT_GT(Share(menu, kMenuX + 4, kMenuY + 4, kMenuX + 18, kMenuY + 332, kMenuPanel), 0.95) << "the menu's panel";
  EXPECT_GT(Share(menu, kMenuX + 22, kMenuY + 22, kMenuX + 178, kMenuY + 50, kMenuButton), 0.7) << "its first button";
  std::vector<ocr::SWord> const captions = ocr::ReadWords(menu, {kMenuX, kMenuY, kMenuX + 200, kMenuY + 336});
  for (char const* caption : {"Single player", "Multiplayer", "Credits", "Exit"})
    EXPECT_TRUE(ocr::FindPhrase(captions, caption, nullptr)) << caption << " in: " << ocr::Text(captions);
}

TEST(ChronicleScreen, SolmarineTakesTheLatinLook)
{
  CGameRun game(WithoutRandomPopUps);
  size_t mark = 0;
  SScreenshot const shot = Resign(game, "SOL", mark);
  ASSERT_FALSE(shot.rgb.empty());
  EXPECT_GT(ColourShare(shot, 670, 130, 900, 300, 190, 60, 50), 0.8);
  std::vector<ocr::SWord> const list = ocr::ReadWords(shot, {0, 110, 660, 690});
  EXPECT_TRUE(ocr::FindPhrase(list, "Maren", nullptr)) << ocr::Text(list);
  EXPECT_EQ(game.Log("error.log").find("rror"), std::string::npos) << game.Log("error.log");
}

// Fixture histories: Vardemark's first monarch inaugurated in 1250 (no rows of his), a regent
// stored as "[Ulf]" between Harald and Ingrid; the rows as the screen adds them.
TEST(ChronicleScreen, RowsOfEachReign)
{
  CGameRun game([](fs::path const& data) {
    WithoutRandomPopUps(data);
    WriteAll(data / "history" / "countries" / "VAR - Vardemark.txt", R"(government = monarchy
primary_culture = vardic
religion = dawnfaith
technology_group = western
capital = 1
1250.1.1 = { monarch = { name = "Sven I" DIP = 3 ADM = 3 MIL = 3 } }
1400.3.1 = { monarch = { name = "Harald II" DIP = 4 ADM = 5 MIL = 6 } }
1460.7.12 = { monarch = { name = "[Ulf]" DIP = 3 ADM = 3 MIL = 3 regent = yes } }
1470.1.1 = { monarch = { name = "Ingrid I" DIP = 6 ADM = 4 MIL = 3 female = yes } }
)");
  });
  size_t mark = 0;
  SScreenshot const shot = Resign(game, "VAR", mark);
  ASSERT_FALSE(shot.rgb.empty());
  std::vector<std::string> rows;
  for (std::string const& row : LinesAfter(game.Output(), "backend: row "))
    rows.push_back(row);
  std::vector<std::string> headers;
  for (std::string const& row : rows)
  {
    if (row.rfind("king_entry ", 0) == 0)
      headers.push_back(row.substr(11));
    if (row.rfind("text ", 0) == 0)
    {
      // No empty, blank or one-character rows.
      EXPECT_GT(row.size(), 6u) << row;
      EXPECT_NE(row.find_first_not_of(' ', 5), std::string::npos) << row;
    }
  }
  EXPECT_EQ(headers, (std::vector<std::string>{"Harald II|1 March, 1400|12 July, 1460", "Ulf|12 July, 1460|1 January, 1470",
                                               "Ingrid I|1 January, 1470|-"}));
  // Each header is followed by its spacer row, then its text rows.
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].rfind("king_entry ", 0) == 0)
    {
      ASSERT_LT(i + 2, rows.size());
      EXPECT_EQ(rows[i + 1], "king_entry2");
      EXPECT_EQ(rows[i + 2].rfind("text ", 0), 0u) << rows[i + 2];
    }
  std::vector<ocr::SWord> const list = ocr::ReadWords(shot, {0, 110, 660, 690});
  EXPECT_TRUE(ocr::FindPhrase(list, "Ulf", nullptr)) << ocr::Text(list);
  EXPECT_EQ(ocr::Text(list).find("[Ulf"), std::string::npos) << ocr::Text(list);
  EXPECT_EQ(ocr::Text(list).find("Sven"), std::string::npos) << ocr::Text(list);
}

// Tirenza: no monarch of its history (no rows) and a look without a picture of its own (the
// layout's picture stays).
TEST(ChronicleScreen, NoInaugurationAndALookWithoutItsPicture)
{
  CGameRun game([](fs::path const& data) {
    WithoutRandomPopUps(data);
    std::ofstream(data / "common" / "graphicalculturetype.txt", std::ios::app) << "eastgfx\n";
    std::string tirenza = ReadAll(data / "common" / "countries" / "Tirenza.txt");
    WriteAll(data / "common" / "countries" / "Tirenza.txt", Replaced(tirenza, "southgfx", "eastgfx"));
  });
  size_t mark = 0;
  SScreenshot const shot = Resign(game, "TIR", mark);
  ASSERT_FALSE(shot.rgb.empty());
  EXPECT_EQ(game.Output().find("backend: row "), std::string::npos) << game.Output().substr(mark);
  EXPECT_GT(ColourShare(shot, 670, 130, 900, 300, 90, 90, 90), 0.8) << "the layout's own picture";
  std::vector<ocr::SWord> const header = ocr::ReadWords(shot, {0, 0, 660, 110});
  EXPECT_TRUE(ocr::FindPhrase(header, "Tirenza", nullptr)) << ocr::Text(header);
}
