// The diplomatic map mode in the real program: played as Vardemark, allied to Ossmeria, the map
// colours the player's own provinces green and the ally's teal; while the province view shows a
// province of Ossmeria the colours follow Ossmeria, and they follow the player again once Escape
// closes the view.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>

#include "tests/game/app/gamerun.h"
#include "tests/game/app/ocr.h"

using namespace gamerun;
using gamerun::x11::SPoint;

namespace
{
constexpr int kWidth = 1024, kHeight = 768;

enum class EShade
{
  OTHER,
  GREEN,  // own: 0x00E500, lit
  TEAL,   // allied: 0x00B2B2, lit
};

// The map's colours are lit: a colour is told by its channels' proportions.
EShade ShadeOf(int const* p)
{
  int const r = p[0], g = p[1], b = p[2];
  if (g < 60 || r * 4 > g)
    return EShade::OTHER;
  if (b * 4 < g)
    return EShade::GREEN;
  if (std::abs(g - b) * 8 < g)
    return EShade::TEAL;
  return EShade::OTHER;
}

// The shade most of a box around the point shows (markers, names and figures stand on some of it).
EShade ShadeAround(SScreenshot const& window, SPoint at)
{
  int green = 0, teal = 0;
  for (int y = at.y - 12; y <= at.y + 12; ++y)
    for (int x = at.x - 12; x <= at.x + 12; ++x)
      if (x >= 0 && y >= 0 && x < window.width && y < window.height)
      {
        EShade const shade = ShadeOf(&window.rgb[(size_t(y) * window.width + x) * 3]);
        green += shade == EShade::GREEN;
        teal += shade == EShade::TEAL;
      }
  if (green > 100 && green > 3 * teal)
    return EShade::GREEN;
  if (teal > 100 && teal > 3 * green)
    return EShade::TEAL;
  return EShade::OTHER;
}

std::map<int, SPoint> ProvincePoints(std::string const& output)
{
  std::map<int, SPoint> points;
  for (std::string const& line : LinesAfter(output, "province "))
  {
    int id = 0, x = 0, y = 0;
    if (std::sscanf(line.c_str(), "%d %d %d", &id, &x, &y) == 3 && points.count(id) == 0)
      points[id] = SPoint{x, y};
  }
  return points;
}

// Shots until Vardemark's and Ossmeria's provinces show the shades; false after 20 s.
bool Shows(CGameRun& game, SPoint var, SPoint oss, EShade varShade, EShade ossShade, std::string& seen)
{
  for (int shot = 0; shot < 40; ++shot)
  {
    SScreenshot const window = x11::WindowShot(game.root / "map.xwd", kWidth, kHeight);
    if (window.width == 0)
      continue;
    EShade const v = ShadeAround(window, var), o = ShadeAround(window, oss);
    seen = "VAR " + std::to_string(int(v)) + " OSS " + std::to_string(int(o));
    if (v == varShade && o == ossShade)
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  return false;
}
}  // namespace

TEST(MapDiplomacy, TheDiplomaticColoursFollowTheShownProvincesOwnerAndThePlayerAgain)
{
  CGameRun game([](fs::path const& data) { WithoutRandomPopUps(data); });
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--positions", "--trace"});
  ASSERT_TRUE(game.WaitFor("widget mapmode_6 ")) << game.Output() << ReadAll(game.root / "stderr.txt");
  std::this_thread::sleep_for(std::chrono::seconds(1));
  std::map<int, SPoint> const points = ProvincePoints(game.Output());
  // Vardemark read at Eastmarch, which the open province panel at the lower left leaves in view.
  ASSERT_TRUE(points.count(6) && points.count(2)) << game.Output();
  SPoint const var = points.at(6), oss = points.at(2);

  std::map<std::string, SWidgetPlace> const widgets = WidgetPlaces(game.Output());
  SWidgetPlace const button = widgets.at("mapmode_6");
  size_t mark = game.Output().size();
  ASSERT_EQ(x11::Click(button.x + button.w / 2, button.y + button.h / 2), 0);
  ASSERT_TRUE(game.WaitPast(mark, "mapmode 5 MAPMODE_DIP")) << game.Output().substr(mark);
  std::string seen;
  EXPECT_TRUE(Shows(game, var, oss, EShade::GREEN, EShade::TEAL, seen)) << seen;
  SScreenshot const shot = x11::WindowShot(game.root / "name.xwd", kWidth, kHeight);
  if (widgets.count("mapmode_name"))
  {
    SWidgetPlace const name = widgets.at("mapmode_name");
    std::vector<ocr::SWord> const words = ocr::ReadWords(shot, {name.x - 10, name.y - 5, name.x + 250, name.y + 30});
    EXPECT_TRUE(ocr::FindPhrase(words, "Diplomacy")) << ocr::Text(words);
    EXPECT_TRUE(ocr::RawKeys(words).empty()) << ocr::Text(words);
  }
  else
  {
    std::vector<ocr::SWord> const words = ocr::ReadWords(shot, {400, 690, 900, 768});
    EXPECT_TRUE(ocr::FindPhrase(words, "Diplomacy")) << ocr::Text(words);
  }

  // A click on Ossmeria's province, beside the army that stands on its point, opens its view:
  // the colours follow Ossmeria.
  mark = game.Output().size();
  ASSERT_EQ(x11::Click(oss.x - 25, oss.y + 12), 0);
  ASSERT_TRUE(game.WaitPast(mark, "cityview province 2 province")) << game.Output().substr(mark);
  EXPECT_TRUE(Shows(game, var, oss, EShade::TEAL, EShade::GREEN, seen)) << seen;

  // Escape closes it: the player's colours again.
  ASSERT_EQ(x11::Keys("Escape"), 0);
  EXPECT_TRUE(Shows(game, var, oss, EShade::GREEN, EShade::TEAL, seen)) << seen;
}

// The running game's city view loads behind its own text at the bottom of the loading screen.
TEST(CityViewLoading, TheLoadingScreenShowsTheCityViewsTextAndTheLogItsTime)
{
  CGameRun game([](fs::path const&) {});
  game.Start("LOAD_CITY", {"--new-game", "1500.1.1", "VAR", "--frames", "30"});
  ASSERT_TRUE(game.WaitFor("load text: LOAD_CITY")) << game.Output() << ReadAll(game.root / "stderr.txt");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  SScreenshot const window = x11::WindowShot(game.root / "loading.xwd", kWidth, kHeight);
  ASSERT_GT(window.width, 0);
  std::vector<ocr::SWord> const words = ocr::ReadWords(window, {0, kHeight - 120, kWidth, kHeight});
  EXPECT_TRUE(ocr::FindPhrase(words, "Loading cities")) << ocr::Text(words);
  EXPECT_TRUE(ocr::RawKeys(words).empty()) << ocr::Text(words);
  EXPECT_EQ(game.Wait(), 0) << ReadAll(game.root / "stderr.txt");
  EXPECT_EQ(game.Log("error.log"), "");
}
