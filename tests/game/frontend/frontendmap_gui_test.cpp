// The game's program started into its menu on the sample data, on a generated world and on the
// large world: the world map stands behind the main menu in its countries' colours, not black,
// in the sample window and full screen on larger screens; and on the sample data a province clicked on the setup page's map chooses its owner, as the
// owner's shield does: the page's panel names the country and the game starts with it.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "tests/game/app/gamewindow.h"
#include "tests/game/app/ocr.h"
#include "tests/game/app/xdisplay.h"
#include "tests/game/frontend/landpatches.h"

namespace
{
using namespace gamerun;

// The main menu's panel (the rest of the window is the map's) and its first button.
constexpr int kMenuLeft = 412, kMenuTop = 180, kMenuRight = 612, kMenuBottom = 516;
constexpr int kSinglePlayerX = 412 + 20 + 80, kSinglePlayerY = 180 + 20 + 16;
using landpatches::kSetupLeft;

bool IsBlack(int const* p)
{
  return p[0] <= 24 && p[1] <= 24 && p[2] <= 24;
}

// Outside the menu's panel: the share of pixels that are not black, and the colours (32 levels
// a channel) that each cover a hundredth of it.
struct SBehindMenu
{
  double drawn = 0;
  int colours = 0;
};
// The menu's panel stands at its 1024 x 768 place moved by (dx, dy): the front end is centred.
SBehindMenu BehindMenu(SScreenshot const& shot, int dx = 0, int dy = 0)
{
  int const menuLeft = kMenuLeft + dx, menuTop = kMenuTop + dy, menuRight = kMenuRight + dx, menuBottom = kMenuBottom + dy;
  SBehindMenu result;
  std::map<int, int> colours;
  int total = 0, drawn = 0;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x)
    {
      if (x >= menuLeft && x < menuRight && y >= menuTop && y < menuBottom)
        continue;
      int const* p = &shot.rgb[(size_t(y) * shot.width + x) * 3];
      ++total;
      if (IsBlack(p))
        continue;
      ++drawn;
      ++colours[(p[0] / 32) * 64 + (p[1] / 32) * 8 + p[2] / 32];
    }
  result.drawn = total > 0 ? double(drawn) / total : 0.0;
  for (auto const& [colour, count] : colours)
    result.colours += count * 100 >= total;
  return result;
}

struct SWorld
{
  char const* name;
  char const* generator;  // the worldgen kind; none for the sample data
  // The share of the screen around the menu the map covers at least: the sample map is smaller
  // than any screen's ground, so bands above and below it stay black.
  double drawn;
};
constexpr SWorld kWorlds[] = {{"sample", nullptr, 0.7}, {"world", "world", 0.97}, {"large", "large", 0.97}};

// The world's data folder: the sample's, or one worldgen writes under the root (once).
fs::path WorldData(fs::path const& root, SWorld const& world)
{
  if (world.generator == nullptr)
    return fs::path(PROJECT_SOURCE_DIR) / "data";
  fs::path const folder = root / world.name;
  if (!fs::exists(folder))
  {
    std::string const command = std::string("'") + TEST_BINARY_DIR + "/tools/worldgen' " + world.generator + " '" +
                                folder.string() + "' 7 > /dev/null";
    if (std::system(command.c_str()) != 0)
      return {};
  }
  return folder;
}

TEST(FrontEndMap, TheMenuStandsOverTheMapOnTheSampleTheGeneratedAndTheLargeWorld)
{
  char pattern[] = "/tmp/frontendmapXXXXXX";
  fs::path const root = mkdtemp(pattern);
  for (SWorld const& world : kWorlds)
  {
    SCOPED_TRACE(world.name);
    fs::path const source = WorldData(root, world);
    ASSERT_FALSE(source.empty());
    CGameRun game([](fs::path const&) {}, source);
    game.Start("");
    ASSERT_TRUE(game.WaitFor("frontend: first frame", 300)) << game.Output() << ReadAll(game.root / "stderr.txt");
    MouseAway();
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    SScreenshot const menu = Window(TakeScreenshot(game.root / "menu.xwd"), WindowPlace());
    ASSERT_FALSE(menu.rgb.empty());
    SBehindMenu const behind = BehindMenu(menu);
    EXPECT_GT(behind.drawn, world.drawn) << "the map around the menu, not black";
    EXPECT_GE(behind.colours, 3) << "land of several countries, or land and water";
    std::vector<ocr::SWord> const words = ocr::ReadWords(menu, {kMenuLeft, kMenuTop, kMenuRight, kMenuBottom});
    EXPECT_TRUE(ocr::FindPhrase(words, "Single player")) << ocr::Text(words);
    EXPECT_EQ(game.Log("error.log").find("rror"), std::string::npos) << game.Log("error.log");
  }
  std::error_code error;
  fs::remove_all(root, error);
}

// Full screen on larger screens (each a display of its own): the front end's camera frames the
// map for the screen's shape, so the map stands behind the centred menu as in the window.
TEST(FrontEndMap, FullScreenOnLargerScreensTheMapStandsBehindTheMenu)
{
  char pattern[] = "/tmp/frontendmapXXXXXX";
  fs::path const root = mkdtemp(pattern);
  struct SSize
  {
    int width, height;
  };
  for (SWorld const& world : kWorlds)
  {
    fs::path const source = WorldData(root, world);
    ASSERT_FALSE(source.empty()) << world.name;
    for (SSize const size : {SSize{1280, 1024}, SSize{1920, 1080}, SSize{2560, 1440}})
    {
      SCOPED_TRACE(std::string(world.name) + " " + std::to_string(size.width) + "x" + std::to_string(size.height));
      CDisplay display(size.width, size.height);
      ASSERT_TRUE(display.Ready());
      CGameRun game([](fs::path const& data) {
        WriteAll(data / "settings.txt", Replaced(ReadAll(data / "settings.txt"), "fullScreen=no", "fullScreen=yes"));
      }, source);
      game.Start("");
      ASSERT_TRUE(game.WaitFor("frontend: first frame", 300)) << game.Output() << ReadAll(game.root / "stderr.txt");
      SRect const window = WindowRect(game.pid);
      ASSERT_EQ(window.width, size.width);
      ASSERT_EQ(window.height, size.height);
      std::system("xdotool mousemove 0 0");
      int const dx = (size.width - 1024) / 2, dy = (size.height - 768) / 2;
      // Asked again while a loaded machine has not drawn the menu over its map yet.
      SBehindMenu behind;
      SScreenshot const shot = ScreenshotWhen(game.root / "menu.xwd", [&](SScreenshot const& taken) {
        behind = BehindMenu(taken, dx, dy);
        return behind.drawn > world.drawn && behind.colours >= 3;
      }, 60);
      ASSERT_EQ(shot.width, size.width);
      EXPECT_GT(behind.drawn, world.drawn) << "the map around the menu, not black";
      EXPECT_GE(behind.colours, 3) << "land of several countries, or land and water";
      std::printf("%s %dx%d: %.3f of the screen around the menu drawn, %d colours\n", world.name, size.width,
                  size.height, behind.drawn, behind.colours);
      std::vector<ocr::SWord> const words =
          ocr::ReadWords(shot, {kMenuLeft + dx, kMenuTop + dy, kMenuRight + dx, kMenuBottom + dy});
      EXPECT_TRUE(ocr::FindPhrase(words, "Single player")) << ocr::Text(words);
      EXPECT_EQ(game.Log("error.log").find("rror"), std::string::npos) << game.Log("error.log");
    }
  }
  std::error_code error;
  fs::remove_all(root, error);
}

// The last "setup: country TAG" line's tag.
std::string ChosenCountry(CGameRun& game)
{
  std::vector<std::string> const lines = LinesAfter(game.Output(), "setup: country ");
  return lines.empty() ? std::string() : lines.back();
}

// The English name of the country from the data's country texts.
std::string CountryName(fs::path const& data, std::string const& tag)
{
  std::istringstream texts(ReadAll(data / "localisation" / "countries.csv"));
  for (std::string line; std::getline(texts, line);)
    if (line.rfind(tag + ";", 0) == 0)
      return line.substr(tag.size() + 1, line.find(';', tag.size() + 1) - tag.size() - 1);
  return {};
}

TEST(FrontEndMap, AProvinceClickedOnTheSetupPageChoosesItsOwnerAndTheGameStartsWithIt)
{
  CGameRun game([](fs::path const&) {});
  game.Start("");
  ASSERT_TRUE(game.WaitFor("frontend: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  ASSERT_TRUE(ClickUntil(game, kSinglePlayerX, kSinglePlayerY, "frontend: page 3")) << game.Output();
  ASSERT_TRUE(game.WaitFor("setup: date 1453.5.30", 60)) << game.Output();
  MouseAway();
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  SPlace const place = WindowPlace();
  SScreenshot const page = Window(TakeScreenshot(game.root / "page.xwd"), place);
  ASSERT_FALSE(page.rgb.empty());
  std::vector<landpatches::SPatch> const patches = landpatches::LandPatches(page);
  ASSERT_GE(patches.size(), 2u) << "two countries' land left of the page";

  // Each of two patches chooses a country of its own; the first again chooses its country again.
  std::vector<std::string> chosen;
  for (landpatches::SPatch const at : {patches[0], patches[1], patches[0]})
  {
    size_t const mark = game.Output().size();
    std::string const before = ChosenCountry(game);
    for (int attempt = 0; attempt < 3 && ChosenCountry(game) == before; ++attempt)
    {
      Click(at.x, at.y);
      game.WaitPast(mark, "setup: country ", 20);
    }
    chosen.push_back(ChosenCountry(game));
    SCOPED_TRACE(chosen.back());
    ASSERT_FALSE(chosen.back().empty()) << "a click at " << at.x << ", " << at.y << "\n" << game.Output();
    EXPECT_NE(chosen.back(), "---");
    EXPECT_NE(chosen.back(), before) << "the click at " << at.x << ", " << at.y << " changed the choice";
  }
  EXPECT_NE(chosen[0], chosen[1]);
  EXPECT_EQ(chosen[2], chosen[0]);

  // The page's panel names the country, as after its shield; the game starts with it.
  MouseAway();
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  SScreenshot const panel = Window(TakeScreenshot(game.root / "panel.xwd"), place);
  std::vector<ocr::SWord> const words = ocr::ReadWords(panel, {kSetupLeft, 0, 1024, 768});
  EXPECT_TRUE(ocr::RawKeys(words).empty()) << ocr::Text(words);
  std::string const name = CountryName(game.data, chosen[0]);
  ASSERT_FALSE(name.empty()) << chosen[0];
  EXPECT_TRUE(ocr::FindPhrase(words, name)) << name << " in: " << ocr::Text(words);
  std::vector<std::string> const play = LinesAfter(game.Output(), "setup: widget play_button ");
  ASSERT_FALSE(play.empty());
  int x = 0, y = 0, w = 0, h = 0;
  ASSERT_EQ(std::sscanf(play.back().c_str(), "%d %d %d %d", &x, &y, &w, &h), 4);
  ASSERT_TRUE(ClickUntil(game, x + w / 2, y + h / 2, "ingame: first frame ")) << game.Output();
  EXPECT_EQ(LinesAfter(game.Output(), "ingame: first frame ").front(), "1453.5.30 " + chosen[0] + " paused 1");
}
} // namespace
