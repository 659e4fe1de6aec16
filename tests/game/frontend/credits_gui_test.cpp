// The credits page in the real program started without options: the main menu's credits
// button opens it ("frontend: page 7"), the lines of interface/credits.txt scroll up into view
// (a bold first line in the bold font, read back by OCR), the back button returns to the menu,
// and entering again starts from the first line.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/app/gamewindow.h"
#include "tests/game/app/ocr.h"

namespace
{
using namespace gamerun;

constexpr int kMenuX = 412, kMenuY = 180, kButtonX = 20;
constexpr int kCreditsX = kMenuX + kButtonX + 80, kCreditsY = kMenuY + 196 + 16;
constexpr int kBackX = 312 + 8 + 32, kBackY = 584 + 8 + 12;

// 40 lines: a bold first line, an empty line, a lone section sign (an empty bold row) and a
// line of 200 bytes, whose first 126 are its row (the words past them are not shown).
std::string CreditLines()
{
  std::string longLine = "Long line start";
  longLine.resize(126, ' ');
  longLine += "Overflowing words";
  longLine.resize(200, ' ');
  std::string text = "\xA7" "Bold Heading First\n\nSecond Line Plain\n\xA7\n" + longLine + "\n";
  for (int i = 6; i <= 40; ++i)
    text += "Credit line " + std::to_string(i) + "\n";
  return text;
}

// The share of the word's box in the text's white: bold strokes cover more of it.
double InkShare(SScreenshot const& shot, ocr::SWord const& word)
{
  int ink = 0, all = 0;
  for (int y = word.top; y < word.top + word.height; ++y)
    for (int x = word.left; x < word.left + word.width; ++x, ++all)
    {
      int const* p = &shot.rgb[(size_t(y) * shot.width + x) * 3];
      ink += p[0] > 200 && p[1] > 200 && p[2] > 200;
    }
  return all > 0 ? double(ink) / all : 0.0;
}
} // namespace

// Clicks until the output past the click holds the text; false after three tries.
bool ClickUntilPast(CGameRun& game, int x, int y, std::string const& text)
{
  for (int attempt = 0; attempt < 3; ++attempt)
  {
    size_t const before = game.Output().size();
    Click(x, y);
    if (game.WaitPast(before, text, 30))
      return true;
  }
  return false;
}

void SleepUntil(std::chrono::steady_clock::time_point start, int seconds)
{
  std::this_thread::sleep_until(start + std::chrono::seconds(seconds));
}

TEST(CreditsPage, TheLinesScrollUpAndTheBackButtonReturns)
{
  CGameRun game([](fs::path const& data) { WriteAll(data / "interface" / "credits.txt", CreditLines()); });
  game.Start("");
  ASSERT_TRUE(game.WaitFor("frontend: page 0")) << game.Output() << ReadAll(game.root / "stderr.txt");
  std::this_thread::sleep_for(std::chrono::seconds(1));
  ASSERT_TRUE(ClickUntilPast(game, kCreditsX, kCreditsY, "frontend: page 7")) << game.Output();
  auto const opened = std::chrono::steady_clock::now();
  MouseAway();
  SPlace const place = WindowPlace();
  // Rows start 40 pixels under the line they show above and rise 20 pixels a second: after four
  // seconds the first line shows; after ten the first has risen 200 pixels and the lines to the
  // sixth show.
  SleepUntil(opened, 4);
  SScreenshot const first = Window(TakeScreenshot(game.root / "first.xwd"), place);
  SleepUntil(opened, 10);
  SScreenshot const later = Window(TakeScreenshot(game.root / "later.xwd"), place);

  size_t const left = game.Output().size();
  ASSERT_TRUE(ClickUntilPast(game, kBackX, kBackY, "frontend: page 0")) << game.Output().substr(left);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  ASSERT_TRUE(ClickUntilPast(game, kCreditsX, kCreditsY, "frontend: page 7")) << game.Output().substr(left);
  auto const again = std::chrono::steady_clock::now();
  MouseAway();
  SleepUntil(again, 4);
  SScreenshot const restart = Window(TakeScreenshot(game.root / "again.xwd"), place);

  std::vector<ocr::SWord> const top = ocr::ReadWords(first, {0, 0, 1024, 230});
  EXPECT_TRUE(ocr::FindPhrase(top, "Bold Heading First", nullptr)) << ocr::Text(top);
  EXPECT_EQ(ocr::Text(top).find("Credit line"), std::string::npos) << ocr::Text(top);
  std::vector<ocr::SWord> const page = ocr::ReadWords(first, {300, 570, 724, 640});
  EXPECT_TRUE(ocr::FindPhrase(page, "Back", nullptr)) << ocr::Text(page);
  EXPECT_TRUE(ocr::RawKeys(page).empty()) << ocr::Text(page);

  std::vector<ocr::SWord> const moved = ocr::ReadWords(later, {0, 0, 1024, 230});
  ocr::SWord bold, plain;
  EXPECT_TRUE(ocr::FindPhrase(moved, "Bold Heading First", &bold)) << ocr::Text(moved);
  EXPECT_TRUE(ocr::FindPhrase(moved, "Second Line Plain", &plain)) << ocr::Text(moved);
  EXPECT_TRUE(ocr::FindPhrase(moved, "Credit line 6", nullptr)) << ocr::Text(moved);
  EXPECT_TRUE(ocr::FindPhrase(moved, "Long line start", nullptr)) << ocr::Text(moved);
  EXPECT_EQ(ocr::Text(moved).find("Overflow"), std::string::npos) << "the line's bytes past 126: " << ocr::Text(moved);
  if (bold.width > 0 && plain.width > 0)
  {
    EXPECT_GT(InkShare(later, bold), InkShare(later, plain)) << "the bold font's heavier strokes";
  }

  std::vector<ocr::SWord> const back = ocr::ReadWords(restart, {0, 0, 1024, 230});
  EXPECT_TRUE(ocr::FindPhrase(back, "Bold Heading First", nullptr)) << ocr::Text(back);
  EXPECT_EQ(ocr::Text(back).find("Credit line"), std::string::npos) << ocr::Text(back);
}
