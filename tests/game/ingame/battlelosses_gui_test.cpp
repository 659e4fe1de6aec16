// A battle's day's losses in the real program: a saved game with Ossmeria defending province 2
// against rebels runs at full speed; each day's two numbers rise from the battle, seen by pixels
// on both sides of the province's point and read back by OCR. Played as another country, the
// same battle shows nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/game/app/gamerun.h"
#include "tests/game/app/ocr.h"

using namespace gamerun;

namespace
{
constexpr int kWidth = 1024, kHeight = 768;
constexpr std::array<int, 3> kLossColour{255, 40, 40};

int Pixels(SScreenshot const& window, std::array<int, 3> colour, int left, int top, int right, int bottom)
{
  int count = 0;
  for (int y = std::max(top, 0); y < std::min(bottom, window.height); ++y)
    for (int x = std::max(left, 0); x < std::min(right, window.width); ++x)
    {
      int const* p = &window.rgb[(size_t(y) * window.width + x) * 3];
      count += std::abs(p[0] - colour[0]) <= 40 && std::abs(p[1] - colour[1]) <= 40 && std::abs(p[2] - colour[2]) <= 40;
    }
  return count;
}

// The "map text CombatLoss" numbers of each day, in the order the trace gives them.
std::vector<std::vector<std::string>> LossDays(std::string const& output)
{
  std::vector<std::vector<std::string>> days;
  bool open = false;
  for (std::string const& line : LinesAfter(output, ""))
  {
    if (line.rfind("ingame: date ", 0) == 0)
      open = false;
    char number[32] = {};
    int province = 0;
    if (std::sscanf(line.c_str(), "map text CombatLoss %d %31s", &province, number) == 2 && province == 2)
    {
      if (!open)
        days.emplace_back();
      open = true;
      days.back().push_back(number);
    }
  }
  return days;
}

void Prepare(fs::path const& data)
{
  WithoutRandomPopUps(data);
}
}  // namespace

TEST(BattleLosses, EachDayOfThePlayersBattleRaisesBothSidesLossesOverItsProvince)
{
  CGameRun game(Prepare);
  // Paused until the camera is down, then the days run at the game's own speed: the battle
  // lasts long enough for the shots.
  game.Start("", {"--load", "save games/battles.qrv", "OSS", "--positions", "--trace"});
  ASSERT_TRUE(game.WaitFor("widget button_pause ")) << game.Output() << ReadAll(game.root / "stderr.txt");
  int px = 0, py = 0;
  for (std::string const& line : LinesAfter(game.Output(), "province 2 "))
    std::sscanf(line.c_str(), "%d %d", &px, &py);
  ASSERT_GT(px, 0);
  // The map draws its texts from close by: the wheel over the point brings the camera down.
  ASSERT_EQ(x11::OnWindow("xdotool mousemove --window $id " + std::to_string(px) + " " + std::to_string(py) +
                          " && sleep 0.3 && xdotool click --repeat 4 --delay 250 4 && sleep 1"),
            0);
  ASSERT_TRUE(ZoomDownTo(game, 100.0f)) << game.Output();
  SWidgetPlace const pause = WidgetPlaces(game.Output())["button_pause"];
  size_t const mark = game.Output().size();
  ASSERT_EQ(x11::Click(pause.x + pause.w / 2, pause.y + pause.h / 2), 0);
  ASSERT_TRUE(game.WaitPast(mark, "paused 0")) << game.Output().substr(mark);
  ASSERT_TRUE(game.WaitFor("map text CombatLoss 2 -", 120)) << game.Output();

  // Shots until one shows the numbers on both sides of the point and OCR reads the pair of the
  // last day traced before it.
  bool left = false, right = false, read = false;
  std::string seen;
  auto const until = std::chrono::steady_clock::now() + std::chrono::seconds(150);
  while (!(left && right && read) && std::chrono::steady_clock::now() < until)
  {
    SScreenshot const window = x11::WindowShot(game.root / "losses.xwd", kWidth, kHeight);
    if (window.width == 0)
      continue;
    std::vector<std::vector<std::string>> const days = LossDays(game.Output());
    left = left || Pixels(window, kLossColour, px - 160, py - 200, px, py + 20) >= 10;
    right = right || Pixels(window, kLossColour, px, py - 200, px + 160, py + 20) >= 10;
    if (read || days.empty() || days.back().size() != 2)
      continue;
    // Only the loss colour is read: dark on white, without the place names and the land behind.
    std::vector<int> red(window.rgb.size(), 255);
    for (size_t at = 0; at + 2 < window.rgb.size(); at += 3)
      if (window.rgb[at] >= 150 && window.rgb[at + 1] <= 110 && window.rgb[at + 2] <= 110)
        red[at] = red[at + 1] = red[at + 2] = 0;
    std::vector<ocr::SWord> const words =
        ocr::ReadWords(window.width, window.height, red, {px - 200, py - 220, px + 200, py + 40});
    EXPECT_TRUE(ocr::RawKeys(words).empty()) << ocr::Text(words);
    std::set<std::string> numbers;
    for (ocr::SWord const& word : words)
    {
      std::string digits;
      for (char c : word.text)
        if (c >= '0' && c <= '9')
          digits += c;
      numbers.insert(digits);
    }
    seen = ocr::Text(words) + " | day " + days.back()[0] + " " + days.back()[1];
    // The frame on screen may still show a day traced just before the last one.
    for (size_t back = 0; back < 4 && back < days.size() && !read; ++back)
    {
      std::vector<std::string> const& day = days[days.size() - 1 - back];
      read = day.size() == 2 && numbers.count(day[0].substr(1)) > 0 && numbers.count(day[1].substr(1)) > 0;
    }
  }
  EXPECT_TRUE(left) << "the attacker's number left of the point";
  EXPECT_TRUE(right) << "the defender's number right of the point";
  EXPECT_TRUE(read) << seen;

  // Every line is a loss of one whole unit or more; the days with both sides' numbers.
  std::vector<std::vector<std::string>> days;
  for (int i = 0; i < 600; ++i)
  {
    days = LossDays(game.Output());
    if (std::count_if(days.begin(), days.end(), [](auto const& day) { return day.size() == 2; }) >= 2)
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  int pairs = 0;
  for (std::vector<std::string> const& day : days)
  {
    EXPECT_LE(day.size(), 2u);
    pairs += day.size() == 2;
    for (std::string const& number : day)
      EXPECT_TRUE(number.size() >= 2 && number[0] == '-' && number[1] >= '1' && number[1] <= '9') << number;
  }
  EXPECT_GE(pairs, 2) << game.Output();
  EXPECT_EQ(game.Log("error.log").find("CombatLoss"), std::string::npos) << game.Log("error.log");
}

TEST(BattleLosses, TheSameBattlePlayedByAnotherCountryShowsNoNumber)
{
  CGameRun game(Prepare);
  game.Start("", {"--load", "save games/battles.qrv", "KEL", "--speed", "4", "--trace"});
  ASSERT_TRUE(game.WaitFor("ingame: date 1453.6.14", 180)) << game.Output() << ReadAll(game.root / "stderr.txt");
  EXPECT_EQ(game.Output().find("map text CombatLoss"), std::string::npos) << game.Output();
}
