// Keys and texts that must do and show only what they name, in the game's program driven by
// real key and mouse events: Insert with Shift or Control, over the map or in the save name
// box, leaves the game's speed alone while the keypad's "+" raises it once; the message
// settings page draws each row's name inside its box, so that it reads without its
// neighbours' letters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

#include "tests/game/app/gamerun.h"
#include "tests/game/app/ocr.h"

namespace
{
using namespace gamerun;
using namespace gamerun::x11;

constexpr int kWidth = 1024, kHeight = 768;

struct SWidget
{
  int x = -1, y = -1, w = 0, h = 0;
  int CentreX() const { return x + std::max(w, 2) / 2; }
  int CentreY() const { return y + std::max(h, 2) / 2; }
};

// Every "widget NAME X Y W H" line of the name, in order.
std::vector<SWidget> Widgets(std::string const& output, std::string const& name)
{
  std::vector<SWidget> found;
  for (std::string const& line : LinesAfter(output, "widget " + name + " "))
  {
    SWidget widget;
    if (std::sscanf(line.c_str(), "%d %d %d %d", &widget.x, &widget.y, &widget.w, &widget.h) == 4)
      found.push_back(widget);
  }
  return found;
}

SWidget Widget(std::string const& output, std::string const& name)
{
  std::vector<SWidget> const all = Widgets(output, name);
  return all.empty() ? SWidget() : all.back();
}

size_t Count(std::string const& text, std::string const& part)
{
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// Letters only, lower case: what OCR and the table are compared by.
std::string Letters(std::string const& text)
{
  std::string letters;
  for (unsigned char c : text)
    if (std::isalpha(c))
      letters += static_cast<char>(std::tolower(c));
  return letters;
}

// The English names of the message types' settings rows ("<TYPE>_SETUP" keys).
std::vector<std::string> SetupNames()
{
  std::vector<std::string> names;
  for (char const* file : {"menu.csv", "messages.csv", "messagetypes.csv"})
  {
    std::ifstream csv(std::string(PROJECT_SOURCE_DIR) + "/data/localisation/" + file);
    for (std::string line; std::getline(csv, line);)
    {
      size_t const key = line.find("_SETUP;");
      if (key == std::string::npos || line.find(';') != key + 6)
        continue;
      size_t const end = line.find(';', key + 7);
      names.push_back(line.substr(key + 7, end == std::string::npos ? std::string::npos : end - key - 7));
    }
  }
  return names;
}
} // namespace

TEST(SpecialKeys, ShiftOrControlInsertOverTheMapAndInTheSaveBoxLeaveTheSpeedAsItWas)
{
  CGameRun game([](fs::path const&) {});
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--positions", "--trace"});
  ASSERT_TRUE(game.WaitFor("widget menu_button ")) << game.Output() << ReadAll(game.root / "stderr.txt");
  std::this_thread::sleep_for(std::chrono::seconds(1));

  // Over the map: the special keys first, then the keypad's "+", whose one order shows that
  // every key before it has been read.
  size_t mark = game.Output().size();
  ASSERT_EQ(Keys("shift+Insert ctrl+Insert Insert shift+Delete End KP_Add"), 0);
  ASSERT_TRUE(game.WaitPast(mark, "post increase_game_speed")) << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  std::string keys = game.Output().substr(mark);
  EXPECT_EQ(Count(keys, "post increase_game_speed"), 1u) << "the keypad's \"+\" once:\n" << keys;
  EXPECT_EQ(Count(keys, "decrease_game_speed"), 0u) << keys;

  // In the save page's name box: pasted and copied, or nothing, but never the speed.
  SWidget const menuButton = Widget(game.Output(), "menu_button");
  mark = game.Output().size();
  ASSERT_EQ(Click(menuButton.CentreX(), menuButton.CentreY()), 0);
  ASSERT_TRUE(game.WaitPast(mark, "widget menu_save_button ")) << game.Output().substr(mark);
  SWidget const saveButton = Widget(game.Output(), "menu_save_button");
  mark = game.Output().size();
  ASSERT_EQ(Click(saveButton.CentreX(), saveButton.CentreY()), 0);
  ASSERT_TRUE(game.WaitPast(mark, "menu save page")) << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  mark = game.Output().size();
  ASSERT_EQ(Keys("ctrl+Insert shift+Insert Insert ctrl+Insert shift+Insert"), 0);
  // F11 is taken before any widget: once its picture is written the keys before it are read.
  ASSERT_EQ(Keys("F11"), 0);
  ASSERT_TRUE(game.WaitPast(mark, "ingame: screenshot ")) << game.Output().substr(mark);
  keys = game.Output().substr(mark);
  EXPECT_EQ(Count(keys, "_game_speed"), 0u) << keys;
}

// Characters whose codes equal navigation keys' ('.' Delete, '$' Home, '#' End, '%' the left
// arrow) and the keypad's digits, typed by real key presses into the save page's name box: the
// box shows them in the order typed, and the game is saved under that name.
TEST(SpecialKeys, PunctuationAndKeypadDigitsAreTypedIntoTheSaveBoxAsTheyRead)
{
  CGameRun game([](fs::path const&) {});
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--positions", "--trace"});
  ASSERT_TRUE(game.WaitFor("widget menu_button ")) << game.Output() << ReadAll(game.root / "stderr.txt");
  std::this_thread::sleep_for(std::chrono::seconds(1));
  SWidget const menuButton = Widget(game.Output(), "menu_button");
  size_t mark = game.Output().size();
  ASSERT_EQ(Click(menuButton.CentreX(), menuButton.CentreY()), 0);
  ASSERT_TRUE(game.WaitPast(mark, "widget menu_save_button ")) << game.Output().substr(mark);
  SWidget const saveButton = Widget(game.Output(), "menu_save_button");
  mark = game.Output().size();
  ASSERT_EQ(Click(saveButton.CentreX(), saveButton.CentreY()), 0);
  ASSERT_TRUE(game.WaitPast(mark, "menu save page")) << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::seconds(1));

  // The proposed name taken away, then the characters typed one key at a time.
  std::string erase = "End";
  for (int i = 0; i < 48; ++i)
    erase += " BackSpace";
  ASSERT_EQ(Keys(erase), 0);
  // The point typed between two letters: as a Delete it would take the letter after it.
  ASSERT_EQ(Keys("W X Left period Right dollar Y numbersign Z percent Q KP_1 KP_2 KP_7"), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  std::string const typed = "W.X$Y#Z%Q127";

  // The name box: 384 x 28 at (8, 40) of the page (its own line gives no size).
  SWidget const pageAt = Widget(game.Output(), "menu_save");
  ASSERT_GE(pageAt.x, 0) << game.Output().substr(mark);
  SWidget const box{pageAt.x + 8, pageAt.y + 40, 384, 28};
  SScreenshot const page = WindowShot(game.root / "typed.xwd", kWidth, kHeight);
  ASSERT_GT(page.width, 0);
  std::string read = ocr::Text(ocr::ReadWords(page, {box.x, box.y, box.x + box.w, box.y + box.h}, ocr::Scaled(4)));
  read.erase(std::remove(read.begin(), read.end(), ' '), read.end());
  // The small font's '$' reads as an 'S'.
  std::string shown = typed;
  std::replace(shown.begin(), shown.end(), '$', 'S');
  std::replace(read.begin(), read.end(), '$', 'S');
  EXPECT_NE(read.find(shown), std::string::npos) << "the box reads \"" << read << "\"";

  // Saved under the name as typed.
  SWidget const save = Widget(game.Output(), "save");
  ASSERT_GT(save.w, 0);
  mark = game.Output().size();
  ASSERT_EQ(Click(save.CentreX(), save.CentreY()), 0);
  ASSERT_TRUE(game.WaitPast(mark, "save written ")) << game.Output().substr(mark);
  std::string const written = LinesAfter(game.Output().substr(mark), "save written ").front();
  EXPECT_TRUE(written.find("/" + typed + ".") != std::string::npos || written.find("\\" + typed + ".") != std::string::npos)
      << written;
}

TEST(SpecialKeys, TheMessageSettingsRowsDrawTheirNamesInsideTheirBoxes)
{
  CGameRun game([](fs::path const&) {});
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--positions", "--trace"});
  ASSERT_TRUE(game.WaitFor("widget menu_button ")) << game.Output() << ReadAll(game.root / "stderr.txt");
  size_t mark = game.Output().size();
  SWidget const menuButton = Widget(game.Output(), "menu_button");
  ASSERT_EQ(Click(menuButton.CentreX(), menuButton.CentreY()), 0);
  ASSERT_TRUE(game.WaitPast(mark, "widget menu_message_button ")) << game.Output().substr(mark);
  mark = game.Output().size();
  SWidget const pageButton = Widget(game.Output(), "menu_message_button");
  ASSERT_EQ(Click(pageButton.CentreX(), pageButton.CentreY()), 0);
  ASSERT_TRUE(game.WaitPast(mark, "menu message settings")) << game.Output().substr(mark);
  ASSERT_TRUE(game.WaitPast(mark, "widget messageicon_pause ")) << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  SScreenshot const page = WindowShot(game.root / "page.xwd", kWidth, kHeight);
  ASSERT_GT(page.width, 0);

  // The rows' name boxes ("text" of "message_entry": 140 x 16), the rows 28 apart.
  std::vector<SWidget> boxes;
  for (SWidget const& box : Widgets(game.Output().substr(mark), "text"))
    if (box.x >= 0 && box.y >= 0 && box.x + 150 < kWidth && box.y + 28 < kHeight)
      boxes.push_back(box);
  ASSERT_GE(boxes.size(), 3u) << game.Output().substr(mark);
  std::vector<std::string> names = SetupNames();
  ASSERT_FALSE(names.empty());
  auto pixel = [&](int x, int y) {
    int const* p = &page.rgb[(size_t(y) * page.width + x) * 3];
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  auto unlike = [&](int left, int top, int right, int bottom, std::array<int, 3> colour) {
    int count = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
      {
        std::array<int, 3> const p = pixel(x, y);
        count += std::abs(p[0] - colour[0]) + std::abs(p[1] - colour[1]) + std::abs(p[2] - colour[2]) > 60;
      }
    return count;
  };
  int read = 0;
  for (SWidget const& box : boxes)
  {
    SCOPED_TRACE("box at " + std::to_string(box.x) + " " + std::to_string(box.y));
    // The row's own colour just right of the box, before the settings button at 144.
    std::array<int, 3> const background = pixel(box.x + 142, box.y + 20);
    EXPECT_EQ(unlike(box.x + 140, box.y, box.x + 144, box.y + 16, background), 0) << "nothing right of the box";
    EXPECT_EQ(unlike(box.x, box.y + 16, box.x + 140, box.y + 22, background), 0) << "nothing below the box";
    EXPECT_GT(unlike(box.x, box.y, box.x + 140, box.y + 16, background), 10) << "the name inside it";

    // The name as read: the start of one row's name (cut at the box), no letter of another.
    std::string const words = Letters(ocr::Text(ocr::ReadWords(page, {box.x, box.y - 2, box.x + 144, box.y + 20})));
    bool const own = !words.empty() && std::any_of(names.begin(), names.end(), [&](std::string const& name) {
      std::string const letters = Letters(name);
      return letters.compare(0, words.size(), words) == 0 || (words.size() > 3 && letters.find(words.substr(0, words.size() - 1)) == 0);
    });
    EXPECT_TRUE(own) << "read \"" << words << "\"";
    read += own;
  }
  EXPECT_GE(read, 3);
}

// A layout whose windows nest 16,000 deep (1.2 MB) in the interface folder: the game starts
// without the record and says where it stands.
TEST(SpecialKeys, AGameWithALayoutNestedSixteenThousandDeepStartsWithoutItAndSaysWhere)
{
  CGameRun game([](fs::path const& data) {
    std::string text = "guitypes = {\n";
    for (int level = 0; level < 16000; ++level)
      text += "windowType = { name = \"deep" + std::to_string(level) + "\" position = { x = 1 y = 1 } size = { x = 10 y = 10 }\n";
    text += std::string(16000, '}') + "\n}\n";
    WriteAll(data / "interface" / "zz_deep.gui", text);
  });
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--frames", "40"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  EXPECT_EQ(game.Wait(), 0) << ReadAll(game.root / "stderr.txt");
  std::string logs;
  for (fs::directory_entry const& file : fs::directory_iterator(game.LogFolder()))
    logs += ReadAll(file.path());
  size_t const at = logs.find("a block nested deeper than 64 levels, near line: 65");
  ASSERT_NE(at, std::string::npos) << logs.substr(0, 4000);
  EXPECT_NE(logs.find("zz_deep.gui", at), std::string::npos);
}
