// The game's program started into its menu on the sample data, on a generated world and on the
// large world: the world map stands behind the main menu in its countries' colours, not black,
// and on the sample data a province clicked on the setup page's map chooses its owner, as the
// owner's shield does: the page's panel names the country and the game starts with it.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "tests/game/app/gamewindow.h"
#include "tests/game/app/ocr.h"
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
SBehindMenu BehindMenu(SScreenshot const& shot)
{
  SBehindMenu result;
  std::map<int, int> colours;
  int total = 0, drawn = 0;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x)
    {
      if (x >= kMenuLeft && x < kMenuRight && y >= kMenuTop && y < kMenuBottom)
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

TEST(FrontEndMap, TheMenuStandsOverTheMapOnTheSampleTheGeneratedAndTheLargeWorld)
{
  char pattern[] = "/tmp/frontendmapXXXXXX";
  fs::path const root = mkdtemp(pattern);
  struct SWorld
  {
    char const* name;
    char const* generator;  // the worldgen kind; none for the sample data
  };
  for (SWorld const world : {SWorld{"sample", nullptr}, SWorld{"world", "world"}, SWorld{"large", "large"}})
  {
    SCOPED_TRACE(world.name);
    fs::path source = fs::path(PROJECT_SOURCE_DIR) / "data";
    if (world.generator != nullptr)
    {
      source = root / world.name;
      std::string const command = std::string("'") + TEST_BINARY_DIR + "/tools/worldgen' " + world.generator + " '" +
                                  source.string() + "' 7 > /dev/null";
      ASSERT_EQ(std::system(command.c_str()), 0);
    }
    CGameRun game([](fs::path const&) {}, source);
    game.Start("");
    ASSERT_TRUE(game.WaitFor("frontend: first frame", 300)) << game.Output() << ReadAll(game.root / "stderr.txt");
    MouseAway();
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    SScreenshot const menu = Window(TakeScreenshot(game.root / "menu.xwd"), WindowPlace());
    ASSERT_FALSE(menu.rgb.empty());
    SBehindMenu const behind = BehindMenu(menu);
    // The sample map is smaller than any screen's ground: bands above and below it stay black.
    EXPECT_GT(behind.drawn, 0.7) << "the map around the menu, not black";
    EXPECT_GE(behind.colours, 3) << "land of several countries, or land and water";
    std::vector<ocr::SWord> const words = ocr::ReadWords(menu, {kMenuLeft, kMenuTop, kMenuRight, kMenuBottom});
    EXPECT_TRUE(ocr::FindPhrase(words, "Single player")) << ocr::Text(words);
    EXPECT_EQ(game.Log("error.log").find("rror"), std::string::npos) << game.Log("error.log");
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
