// The game's program started without options on the virtual display, driven by real input
// (xdotool): it opens on the main menu over the map, the screenshot key writes numbered PNG
// files at the window's size with a cooldown, the credits page opens and its back button
// returns, and the exit button ends the program with status 0 and the settings written. On a
// generated world the menu stands over map colours, and a country clicked on the setup page's
// map is started. On the sample data a game alone is set up by clicks (date steps, a bookmark,
// a country's shortcut shield) and starts as the headless game of its date, country and seed.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/game/app/gamewindow.h"
#include "tests/game/app/ocr.h"

namespace
{
using namespace gamerun;

// The sample textures' flat colours: the menu's buttons (up), its panel and the pages' panel.
constexpr SColour kButton{200, 150, 40};
SColour const kMenuPanel = PanelColour("frontend_menu.tga"), kPage = PanelColour("frontend_page.tga");
// The main menu's layout: the panel at (412, 180), its buttons 160 x 32 at x = 20.
constexpr int kMenuX = 412, kMenuY = 180, kButtonX = 20;
struct SButton
{
  char const* name;
  int y;
};
constexpr SButton kButtons[] = {{"single_player_button", 20}, {"multi_player_button", 64}, {"tutorial_button", 108},
                                {"settings_button", 152},     {"credits_button", 196},     {"nudge_button", 240},
                                {"exit_button", 284}};
// The pages' windows: 400 x 300 at (312, 184), the back button at (8, 268), the setup page's
// start button at (328, 268).
constexpr int kPageX = 312;
// The credits page's panel, below the rows that scroll above it.
constexpr int kCreditsPanelY = 584;

// The light (near white) pixels of a rectangle: how many, and the centre of their box.
struct SLight
{
  int count = 0;
  SPlace centre{-1, -1};
};
SLight LightPixels(SScreenshot const& shot, int left, int top, int right, int bottom)
{
  SLight light;
  int minX = right, maxX = left - 1, minY = bottom, maxY = top - 1;
  for (int y = top; y < bottom && y < shot.height; ++y)
    for (int x = left; x < right && x < shot.width; ++x)
    {
      int const* p = &shot.rgb[(size_t(y) * shot.width + x) * 3];
      if (p[0] < 200 || p[1] < 200 || p[2] < 200)
        continue;
      ++light.count;
      minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
  if (light.count > 0)
    light.centre = {(minX + maxX) / 2, (minY + maxY) / 2};
  return light;
}

// Lit terrain and water.
int MapPixels(SScreenshot const& shot)
{
  int count = 0;
  for (size_t at = 0; at + 2 < shot.rgb.size(); at += 3)
  {
    int const r = shot.rgb[at], g = shot.rgb[at + 1], b = shot.rgb[at + 2];
    count += (b > 100 && b > r + 50 && b > g + 40) || (g > r + 30 && g > b + 30);
  }
  return count;
}

// The width and height of a PNG file's header; (0, 0) when it is none.
SPlace PngSize(fs::path const& file)
{
  std::string const bytes = ReadAll(file);
  if (bytes.size() < 24 || bytes.substr(1, 3) != "PNG")
    return {0, 0};
  return {int(BigEndian(bytes, 16)), int(BigEndian(bytes, 20))};
}

TEST(FrontEndProgram, OpensOnTheMenuTakesScreenshotsShowsTheCreditsAndExits)
{
  CGameRun game([](fs::path const&) {});
  game.Start("");
  ASSERT_TRUE(game.WaitFor("frontend: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  EXPECT_EQ(game.Output().find("ingame: first frame"), std::string::npos) << "no game without the menu";
  MouseAway();
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  SPlace const place = WindowPlace();
  SScreenshot const menu = Window(TakeScreenshot(game.root / "menu.xwd"), place);
  ASSERT_FALSE(menu.rgb.empty()) << "the window at " << place.x << ", " << place.y;
  // Every button but the nudge button in its up colour at its rectangle, on the panel, its
  // caption's light text centred on it.
  for (SButton const& button : kButtons)
  {
    int const left = kMenuX + kButtonX, top = kMenuY + button.y;
    double const share = Share(menu, left + 2, top + 2, left + 158, top + 30, kButton);
    SLight const caption = LightPixels(menu, left, top, left + 160, top + 32);
    if (std::string(button.name) == "nudge_button")
    {
      EXPECT_LT(share, 0.01) << "the nudge button is never shown";
      EXPECT_EQ(caption.count, 0) << "nor its caption";
      continue;
    }
    EXPECT_GT(share, 0.7) << button.name;
    EXPECT_GT(caption.count, 40) << button.name << "'s caption";
    EXPECT_NEAR(caption.centre.x, left + 80, 6) << button.name;
    EXPECT_NEAR(caption.centre.y, top + 16, 5) << button.name;
  }
  EXPECT_GT(Share(menu, kMenuX + 4, kMenuY + 4, kMenuX + 18, kMenuY + 332, kMenuPanel), 0.95) << "the panel beside the buttons";
  EXPECT_LT(Share(menu, 0, 0, 400, 700, kButton) + Share(menu, 0, 0, 400, 700, kMenuPanel), 0.01);
  // The panel is framed: its left edge draws the sprite's frame, not the ground beside it.
  std::array<int, 3> const frame = SpriteTexel("frontend_menu.tga", 1, 12);
  EXPECT_GT(Share(menu, kMenuX + 1, kMenuY + 8, kMenuX + 2, kMenuY + 328, {frame[0], frame[1], frame[2]}), 0.9)
      << "the frame";
  EXPECT_LT(Share(menu, kMenuX + 1, kMenuY + 8, kMenuX + 2, kMenuY + 328, kMenuPanel), 0.05) << "the frame";
  // What a player reads: the six captions, and no localisation key drawn raw.
  std::vector<ocr::SWord> const words = ocr::ReadWords(menu, {kMenuX, kMenuY, kMenuX + 200, kMenuY + 336});
  for (char const* caption : {"Single player", "Multiplayer", "Tutorial", "Settings", "Credits", "Exit"})
    EXPECT_TRUE(ocr::FindPhrase(words, caption)) << caption << " in: " << ocr::Text(words);
  EXPECT_TRUE(ocr::RawKeys(words).empty()) << ocr::Text(words);

  // F11 on two frames in a row writes one file; once more well after the cooldown, the next.
  Keys("F11 F11");
  ASSERT_TRUE(game.WaitFor("frontend: screenshot Screenshots\\QRV_1.png", 60)) << game.Output();
  std::this_thread::sleep_for(std::chrono::seconds(3));
  Keys("F11");
  ASSERT_TRUE(game.WaitFor("frontend: screenshot Screenshots\\QRV_2.png", 60)) << game.Output();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(Count(game.Output(), "frontend: screenshot "), 2) << game.Output();
  for (char const* file : {"QRV_1.png", "QRV_2.png"})
  {
    SPlace const size = PngSize(game.data / "Screenshots" / file);
    EXPECT_EQ(size.x, 1024) << file;
    EXPECT_EQ(size.y, 768) << file;
  }
  EXPECT_FALSE(fs::exists(game.data / "Screenshots" / "QRV_3.png"));
  KeepScreenshot(game.data / "Screenshots" / "QRV_1.png", "main_menu.png");

  // The credits page and back.
  ASSERT_TRUE(ClickUntil(game, kMenuX + kButtonX + 80, kMenuY + 196 + 16, "frontend: page 7")) << game.Output();
  MouseAway();
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  SScreenshot const credits = Window(TakeScreenshot(game.root / "credits.xwd"), place);
  // The credits' panel under the rows, with its back button.
  EXPECT_GT(Share(credits, kPageX + 80, kCreditsPanelY + 4, kPageX + 390, kCreditsPanelY + 36, kPage), 0.95);
  EXPECT_LT(Share(credits, kMenuX, kMenuY, kMenuX + 200, kMenuY + 336, kMenuPanel), 0.01) << "the menu hidden";
  for (int attempt = 0; attempt < 3 && Count(game.Output(), "frontend: page 0") < 2; ++attempt)
  {
    Click(kPageX + 8 + 32, kCreditsPanelY + 8 + 12);
    for (int i = 0; i < 300 && Count(game.Output(), "frontend: page 0") < 2; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(Count(game.Output(), "frontend: page 0"), 2) << game.Output();

  // Exit: status 0, the settings written by the game (the hand-written comment gone).
  for (int attempt = 0; attempt < 3 && game.Wait(0) < 0; ++attempt)
  {
    Click(kMenuX + kButtonX + 80, kMenuY + 284 + 16);
    game.Wait(30);
  }
  ASSERT_EQ(game.Wait(), 0) << ReadAll(game.root / "stderr.txt");
  EXPECT_NE(game.Output().find("frontend: quit"), std::string::npos);
  std::string const settings = ReadAll(game.data / "settings.txt");
  EXPECT_FALSE(settings.empty());
  EXPECT_EQ(settings.find("# written by hand"), std::string::npos);
}

TEST(FrontEndProgram, OnAGeneratedWorldTheMenuStandsOverTheMapAndASinglePlayersGameStarts)
{
  char pattern[] = "/tmp/frontendworldXXXXXX";
  fs::path const world = fs::path(mkdtemp(pattern)) / "world";
  std::string const command = std::string("'") + TEST_BINARY_DIR + "/tools/worldgen' world '" + world.string() +
                              "' 7 > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  {
    CGameRun game([](fs::path const&) {}, world);
    game.Start("");
    ASSERT_TRUE(game.WaitFor("frontend: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
    MouseAway();
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    SScreenshot const menu = Window(TakeScreenshot(game.root / "menu.xwd"), WindowPlace());
    ASSERT_FALSE(menu.rgb.empty());
    EXPECT_GT(MapPixels(menu), 100000) << "map colours around the menu";
    EXPECT_GT(Share(menu, kMenuX + kButtonX + 2, kMenuY + 22, kMenuX + 178, kMenuY + 50, kButton), 0.7)
        << "the first button, its caption over its up colour";

    // Single player: the setup page over the map, at the earliest date. A click on the land
    // left of the page (the generated world's large inland country) chooses its owner, and
    // the start opens the game with it.
    ASSERT_TRUE(ClickUntil(game, kMenuX + kButtonX + 80, kMenuY + 20 + 16, "frontend: page 3")) << game.Output();
    ASSERT_TRUE(game.WaitFor("setup: date 1453.5.30", 60)) << game.Output();
    ASSERT_TRUE(ClickUntil(game, 300, 450, "setup: country ")) << game.Output();
    std::vector<std::string> const chosen = LinesAfter(game.Output(), "setup: country ");
    ASSERT_EQ(chosen.size(), 1u) << game.Output();
    EXPECT_NE(chosen.front(), "---");
    // Every left press also reaches the page's map, the press on the start button too: while the
    // camera still glides to the chosen capital, the province under the button may be another
    // country's, and that choice is the one the game starts with.
    ASSERT_TRUE(ClickUntil(game, 612 + 338 + 32, 608 + 12, "ingame: first frame 1453.5.30 "))
        << game.Output() << ReadAll(game.root / "stderr.txt");
    std::string const output = game.Output();
    std::vector<std::string> const choices = LinesAfter(output.substr(0, output.find("frontend: launched")), "setup: country ");
    ASSERT_FALSE(choices.empty());
    EXPECT_NE(choices.back(), "---");
    EXPECT_EQ(LinesAfter(output, "ingame: first frame ").front(), "1453.5.30 " + choices.back() + " paused 1");
    EXPECT_NE(game.Log("game.log").find("[[ Launching SINGLEPLAYER-game ]]"), std::string::npos);
    // The world ships what its data names: no log of the start holds an error line (the music
    // picks its first track at the first frames).
    std::this_thread::sleep_for(std::chrono::seconds(2));
    for (char const* log : {"system.log", "system_error.log", "error.log", "game.log"})
    {
      std::istringstream lines(game.Log(log));
      for (std::string line; std::getline(lines, line);)
        EXPECT_EQ(line.find("Error["), std::string::npos) << log << ": " << line;
    }
  }
  std::error_code error;
  fs::remove_all(world.parent_path(), error);
}
// A "setup: widget NAME X Y W H" line's centre; (-1, -1) until the page has printed it.
SPlace WidgetCentre(CGameRun& game, std::string const& name)
{
  // The last line: a widget is printed again where it moves.
  SPlace centre{-1, -1};
  for (std::string const& line : LinesAfter(game.Output(), "setup: widget " + name + " "))
  {
    int x = 0, y = 0, w = 0, h = 0;
    if (std::sscanf(line.c_str(), "%d %d %d %d", &x, &y, &w, &h) == 4)
      centre = {x + w / 2, y + h / 2};
  }
  return centre;
}

SPlace WaitForWidget(CGameRun& game, std::string const& name)
{
  for (int i = 0; i < 600; ++i)
  {
    SPlace const at = WidgetCentre(game, name);
    if (at.x >= 0)
      return at;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return {-1, -1};
}

// The share of the rectangle's pixels within 40 of the colour in every channel.
// The colours of a 32-bit flag file, its middle texel's first.
std::vector<SColour> FlagColours(fs::path const& file)
{
  std::string const bytes = ReadAll(file);
  std::vector<SColour> colours;
  if (bytes.size() < 18)
    return colours;
  auto byte = [&](size_t at) { return int(uint8_t(bytes[at])); };
  int const width = byte(12) | byte(13) << 8, height = byte(14) | byte(15) << 8;
  auto texel = [&](size_t i) { return SColour{byte(18 + i * 4 + 2), byte(18 + i * 4 + 1), byte(18 + i * 4)}; };
  size_t const count = std::min(size_t(width) * height, (bytes.size() - 18) / 4);
  colours.push_back(texel(size_t(height / 2) * width + width / 2));
  for (size_t i = 0; i < count; ++i)
  {
    SColour const c = texel(i);
    if (std::none_of(colours.begin(), colours.end(), [&](SColour o) { return o.r == c.r && o.g == c.g && o.b == c.b; }))
      colours.push_back(c);
  }
  return colours;
}

double Near(SScreenshot const& shot, int left, int top, int right, int bottom, SColour c)
{
  int inside = 0, total = 0;
  for (int y = top; y < bottom && y < shot.height; ++y)
    for (int x = left; x < right && x < shot.width; ++x)
    {
      int const* p = &shot.rgb[(size_t(y) * shot.width + x) * 3];
      ++total;
      inside += std::abs(p[0] - c.r) <= 40 && std::abs(p[1] - c.g) <= 40 && std::abs(p[2] - c.b) <= 40;
    }
  return total > 0 ? double(inside) / total : 0.0;
}

TEST(FrontEndProgram, AGameAloneIsSetUpByClicksAndStartsAsTheHeadlessGame)
{
  // The test's texts: the year line and the bookmark's description in green.
  constexpr SColour kGreen{40, 220, 40};
  CGameRun game([](fs::path const& data) {
    fs::path const setup = data / "localisation" / "gamesetup.csv";
    WriteAll(setup, Replaced(ReadAll(setup), "WORLD_YEAR;The world", "WORLD_YEAR;\xA7GThe world"));
    fs::path const bookmarks = data / "localisation" / "bookmarks.csv";
    WriteAll(bookmarks, Replaced(ReadAll(bookmarks), "BM_TWO_CROWNS_DESC;", "BM_TWO_CROWNS_DESC;\xA7G"));
  });
  game.Start("");
  ASSERT_TRUE(game.WaitFor("frontend: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  ASSERT_TRUE(ClickUntil(game, kMenuX + kButtonX + 80, kMenuY + 20 + 16, "frontend: page 3")) << game.Output();
  ASSERT_TRUE(game.WaitFor("setup: date 1453.5.30", 60)) << game.Output();
  SPlace const place = WindowPlace();
  // The lobby's year line and description, at (622, 292) and (622, 166) of the 412-wide page.
  auto greenIn = [](SScreenshot const& shot, int top, int bottom) { return Near(shot, 622, top, 1014, bottom, kGreen); };
  MouseAway();
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  SScreenshot const entered = Window(TakeScreenshot(game.root / "entered.xwd"), place);
  ASSERT_FALSE(entered.rgb.empty());
  EXPECT_GT(greenIn(entered, 292, 312), 0.01) << "the year line";
  EXPECT_EQ(greenIn(entered, 166, 202), 0.0) << "no bookmark, no description";

  // A year on and back with the date widget.
  SPlace const up = WaitForWidget(game, "year_up3"), down = WaitForWidget(game, "year_down3");
  ASSERT_GE(down.x, 0) << game.Output();
  ASSERT_TRUE(ClickUntil(game, up.x, up.y, "setup: date 1454.5.30")) << game.Output();
  for (int attempt = 0; attempt < 3 && Count(game.Output(), "setup: date 1453.5.30") < 2; ++attempt)
  {
    Click(down.x, down.y);
    for (int i = 0; i < 300 && Count(game.Output(), "setup: date 1453.5.30") < 2; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_EQ(Count(game.Output(), "setup: date 1453.5.30"), 2) << game.Output();

  // Each stepper says what it steps: its caption, and its tooltip under the pointer.
  MouseAway();
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  SScreenshot const steppers = Window(TakeScreenshot(game.root / "steppers.xwd"), place);
  std::vector<ocr::SWord> const captions = ocr::ReadWords(steppers, {up.x - 170, up.y - 14, up.x + 240, down.y + 14});
  for (char const* caption : {"+100", "+10", "+1", "+Mon", "+Day", "-100", "-10", "-Mon", "-Day"})
    EXPECT_TRUE(ocr::FindPhrase(captions, caption)) << caption << " in: " << ocr::Text(captions);
  x11::OnWindow("xdotool mousemove --window $id " + std::to_string(up.x) + " " + std::to_string(up.y));
  std::vector<ocr::SWord> tip;
  ScreenshotWhen(game.root / "tip.xwd", [&](SScreenshot const& shot) {
    SScreenshot const window = Window(shot, place);
    tip = window.rgb.empty() ? std::vector<ocr::SWord>()
                             : ocr::ReadWords(window, {up.x - 40, up.y + 10, up.x + 300, up.y + 110});
    return ocr::FindPhrase(tip, "A year later");
  }, 10);
  EXPECT_TRUE(ocr::FindPhrase(tip, "A year later")) << ocr::Text(tip);

  // The bookmark row: its date and its description.
  SPlace const row = WaitForWidget(game, "bookmark_BM_TWO_CROWNS");
  ASSERT_GE(row.x, 0) << game.Output();
  ASSERT_TRUE(ClickUntil(game, row.x, row.y, "setup: date 1500.1.1")) << game.Output();
  MouseAway();
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  SScreenshot const chosen = Window(TakeScreenshot(game.root / "bookmark.xwd"), place);
  EXPECT_GT(greenIn(chosen, 166, 202), 0.01) << "the description";
  EXPECT_GT(greenIn(chosen, 292, 312), 0.01) << "the year line";

  // VAR's shortcut shield: the panel with VAR's shield where "no_player" stood.
  SPlace const shield = WaitForWidget(game, "shield_VAR");
  ASSERT_GE(shield.x, 0) << game.Output();
  ASSERT_TRUE(ClickUntil(game, shield.x, shield.y, "setup: country VAR")) << game.Output();
  SPlace const own = WaitForWidget(game, "player_shield");
  ASSERT_GE(own.x, 0) << game.Output();
  MouseAway();
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  SScreenshot const panel = Window(TakeScreenshot(game.root / "panel.xwd"), place);
  EXPECT_GT(Share(chosen, own.x - 20, own.y - 16, own.x + 20, own.y + 16, kPage), 0.6) << "no shield before";
  EXPECT_LT(Share(panel, own.x - 20, own.y - 16, own.x + 20, own.y + 16, kPage), 0.3) << "the shield";
  // Vardemark's flag, its middle's colour, and none of the colours of Ossmeria's it lacks.
  std::vector<SColour> const var = FlagColours(game.data / "gfx" / "flags" / "VAR.tga"),
                             oss = FlagColours(game.data / "gfx" / "flags" / "OSS.tga");
  ASSERT_FALSE(var.empty());
  EXPECT_GT(Near(panel, own.x - 20, own.y - 16, own.x + 20, own.y + 16, var.front()), 0.15);
  int ossOnly = 0;
  for (SColour const c : oss)
    if (std::none_of(var.begin(), var.end(), [&](SColour v) {
          return std::abs(v.r - c.r) <= 80 && std::abs(v.g - c.g) <= 80 && std::abs(v.b - c.b) <= 80;
        }))
    {
      ++ossOnly;
      EXPECT_LT(Near(panel, own.x - 20, own.y - 16, own.x + 20, own.y + 16, c), 0.02);
    }
  EXPECT_GT(ossOnly, 0) << "Ossmeria's flag has a colour Vardemark's lacks";

  // Start: the running game on that date with that country.
  SPlace const play = WaitForWidget(game, "play_button");
  ASSERT_TRUE(ClickUntil(game, play.x, play.y, "ingame: first frame 1500.1.1 VAR")) << game.Output();
  std::string const log = game.Log("game.log");
  EXPECT_NE(log.find("[[ Launching SINGLEPLAYER-game ]]"), std::string::npos) << log;
  EXPECT_NE(log.find("Start-date: 1500.1.1"), std::string::npos);
  EXPECT_NE(log.find("Country: Vardemark"), std::string::npos);
  size_t const seedAt = log.find("Random seed ");
  ASSERT_NE(seedAt, std::string::npos) << log;
  int const seed = std::atoi(log.c_str() + seedAt + 12);
  std::vector<std::string> const launched = LinesAfter(game.Output(), "frontend: launched ");
  ASSERT_EQ(launched.size(), 1u) << game.Output();

  std::string const command = std::string(TEST_BINARY_DIR) + "/tools/headlessgame --player VAR --start 1500.1.1 --seed " +
                              std::to_string(seed) + " --days 0 '" + game.data.string() +
                              "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
    output += buffer;
  ASSERT_EQ(pclose(pipe), 0) << output;
  EXPECT_NE(output.find(launched.front()), std::string::npos) << launched.front() << "\n" << output;
}
} // namespace
