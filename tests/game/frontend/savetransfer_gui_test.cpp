// Two game programs on one display, each over its own data copy, set up a network game through
// their menus over 127.0.0.1 only, driven by real clicks and keys (xdotool): the host opens the
// saved-game tab and picks forces.qrv; the joined program receives it chunk by chunk, its row's
// progress showing yellow while it runs and green once it has loaded, and both hold one game
// state. Run again with that file already in the joined program's folder: it loads its own copy
// and accepts no chunk. A save chosen by the host, a country clicked on each machine's map and
// the host's start: both machines play the save, alike.
#include <gtest/gtest.h>

#include <random>

#include "tests/game/app/gamerun.h"
#include "tests/game/frontend/landpatches.h"
#include "tests/game/ingame/gamewindow.h"

namespace
{
using namespace gamerun;
using namespace gamewindow;

struct SColour
{
  int r, g, b;
};
constexpr SColour kYellow{255, 220, 0}, kGreen{40, 220, 40};
// The main menu's multiplayer button, as the layout places it.
constexpr int kMultiplayerX = 412 + 20 + 80, kMultiplayerY = 180 + 64 + 16;

// forces.qrv with a long comment of random digits behind it: the same game, packed into well
// over a hundred chunks, so that a transfer lasts long enough to be seen.
std::string PaddedSave()
{
  std::string save = ReadAll(fs::path(PROJECT_SOURCE_DIR) / "data" / "save games" / "forces.qrv");
  std::mt19937 draw(7);
  for (int line = 0; line < 3600; ++line)
  {
    save += "# ";
    for (int i = 0; i < 64; ++i)
      save += "0123456789abcdef"[draw() % 16];
    save += "\n";
  }
  return save;
}

// The saves of one machine: the padded forces.qrv, or none of that name.
std::function<void(fs::path const&)> Saves(bool holdsSave)
{
  return [holdsSave](fs::path const& data) {
    fs::path const save = data / "save games" / "forces.qrv";
    if (holdsSave)
      WriteAll(save, PaddedSave());
    else
      fs::remove(save);
  };
}

// A "<prefix>NAME X Y W H" line's rectangle, the last one printed; w = 0 until then.
struct SRect
{
  int x = 0, y = 0, w = 0, h = 0;
  SPoint Centre() const { return {x + w / 2, y + h / 2}; }
};
SRect WidgetRect(CGameRun& game, std::string const& prefix, int seconds = 120)
{
  SRect rect;
  for (int i = 0; i < seconds * 10 && rect.w == 0 && !game.Ended(); ++i)
  {
    for (std::string const& line : LinesAfter(game.Output(), prefix + " "))
      std::sscanf(line.c_str(), "%d %d %d %d", &rect.x, &rect.y, &rect.w, &rect.h);
    if (rect.w == 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return rect;
}

// Clicks the widget where it was last printed until the output past the click holds the
// text; a click a loaded machine's frame missed is given again, at the widget's newest place.
bool ClickUntil(CGameRun& game, std::string const& prefix, std::string const& text, int seconds = 60)
{
  for (int attempt = 0; attempt < 3; ++attempt)
  {
    SRect const rect = WidgetRect(game, prefix);
    if (rect.w == 0)
      return false;
    size_t const mark = game.Output().size();
    XOn(game, "xdotool mousemove --window $id " + At(rect.Centre()) + " && sleep 0.3 && xdotool click 1");
    if (WaitPast(game, mark, text, seconds))
      return true;
  }
  return false;
}

// Clicks into the box and types the text after deleting what it held.
void Type(CGameRun& game, std::string const& prefix, std::string const& text)
{
  SRect const box = WidgetRect(game, prefix);
  XOn(game, "xdotool mousemove --window $id " + At(box.Centre()) + " && sleep 0.3 && xdotool click 1 && " +
                "xdotool key --delay 60 End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace " +
                "BackSpace BackSpace BackSpace BackSpace BackSpace && xdotool type --delay 120 '" + text + "'");
}

// The window of the game's process on the display.
SPoint WindowOf(CGameRun& game)
{
  SPoint place;
  std::string const command = "xdotool search --all --pid " + std::to_string(game.pid) +
                              " --name '^QRV$' | head -n1 | xargs -I{} xdotool getwindowgeometry --shell {}";
  if (FILE* pipe = popen(command.c_str(), "r"))
  {
    char line[128];
    while (std::fgets(line, sizeof line, pipe) != nullptr)
    {
      std::sscanf(line, "X=%d", &place.x);
      std::sscanf(line, "Y=%d", &place.y);
    }
    pclose(pipe);
  }
  return place;
}

// Pixels of the window's rectangle within 40 of the colour in every channel.
int Near(SScreenshot const& shot, SPoint window, SRect const& rect, SColour c)
{
  int count = 0;
  for (int y = rect.y; y < rect.y + rect.h; ++y)
    for (int x = rect.x; x < rect.x + rect.w; ++x)
    {
      std::array<int, 3> const p = Pixel(shot, window, x, y);
      count += std::abs(p[0] - c.r) <= 40 && std::abs(p[1] - c.g) <= 40 && std::abs(p[2] - c.b) <= 40;
    }
  return count;
}

// Shots of the game's window, raised, until one shows enough of the colour in the rectangle.
bool ShowsColour(CGameRun& game, SRect const& rect, SColour colour, int seconds)
{
  for (int i = 0; i < seconds; ++i)
  {
    XOn(game, "xdotool mousemove --window $id 5 5");
    SPoint const window = WindowOf(game);
    SScreenshot const shot = TakeScreenshot(game.root / "shot.xwd");
    if (window.x >= 0 && shot.width >= window.x + 1024 && shot.height >= window.y + 768 &&
        Near(shot, window, rect, colour) >= 8)
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  return false;
}

// From the main menu through the multiplayer menu to the setup page: the host hosts "test",
// the other joins 127.0.0.1 by address.
void ToSetup(CGameRun& game, std::string const& name, bool host)
{
  ASSERT_TRUE(game.WaitFor("frontend: first frame", 300)) << game.Output() << ReadAll(game.root / "stderr.txt");
  SRect const menu{kMultiplayerX - 10, kMultiplayerY - 5, 20, 10};
  size_t const mark = game.Output().size();
  for (int attempt = 0; attempt < 3 && !WaitPast(game, mark, "frontend: page 4", 30); ++attempt)
    XOn(game, "xdotool mousemove --window $id " + At(menu.Centre()) + " && sleep 0.3 && xdotool click 1");
  ASSERT_NE(game.Output().find("frontend: page 4", mark), std::string::npos) << game.Output();
  Type(game, "menu: widget playername", name);
  ASSERT_TRUE(ClickUntil(game, host ? "menu: widget host" : "menu: widget join_direct", "menu: naming "))
      << game.Output();
  Type(game, "menu: widget edit", host ? "test" : "127.0.0.1");
  ASSERT_TRUE(ClickUntil(game, "menu: widget ok_host_button", "frontend: page 3", 120)) << game.Output();
}

// The two programs in the setup page of one game, the host's saved-game tab open.
struct SSetup
{
  CGameRun host{Saves(true)};
  CGameRun joined;
  explicit SSetup(bool joinedHoldsSave) : joined(Saves(joinedHoldsSave)) {}

  void Start()
  {
    host.Start("", {"--bind", "127.0.0.1", "--trace"});
    joined.Start("", {"--bind", "127.0.0.1", "--trace"});
    ToSetup(host, "alpha", true);
    if (testing::Test::HasFatalFailure())
      return;
    ASSERT_TRUE(host.WaitFor("setup: player alpha ", 60)) << host.Output();
    ToSetup(joined, "beta", false);
    if (testing::Test::HasFatalFailure())
      return;
    ASSERT_TRUE(host.WaitFor("setup: player beta ", 120)) << host.Output();
    ASSERT_TRUE(joined.WaitFor("setup: player beta ", 120)) << joined.Output();
    ASSERT_TRUE(ClickUntil(host, "setup: widget savedgame_tab", "setup: widget save_forces ")) << host.Output();
  }
  void PickForces()
  {
    ASSERT_TRUE(ClickUntil(host, "setup: widget save_forces", "setup: message TRANSERING_SAVE")) << host.Output();
  }
  // The progress box of the joined program's own row on its page: the one beside its name.
  SRect JoinedProgress()
  {
    for (int i = 0; i < 600; ++i)
    {
      std::vector<std::string> const names = LinesAfter(joined.Output(), "setup: player beta ");
      int nameX = 0, nameY = -1;
      if (!names.empty())
        std::sscanf(names.back().c_str(), "%d %d", &nameX, &nameY);
      SRect found;
      for (std::string const& line : LinesAfter(joined.Output(), "setup: widget save_progress_"))
      {
        SRect rect;
        int machine = 0;
        if (std::sscanf(line.c_str(), "%d %d %d %d %d", &machine, &rect.x, &rect.y, &rect.w, &rect.h) == 5 &&
            rect.y == nameY)
          found = rect;
      }
      if (found.w > 0)
        return found;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return {};
  }
};

std::string Digest(CGameRun& game)
{
  std::vector<std::string> const lines = LinesAfter(game.Output(), "setup: loaded digest ");
  return lines.empty() ? std::string() : lines.back();
}

TEST(SaveTransferWindows, TheHostsSaveGoesToTheJoinedProgramWhoseRowTurnsFromYellowToGreen)
{
  SSetup setup(false);
  setup.Start();
  if (HasFatalFailure())
    return;
  setup.PickForces();
  if (HasFatalFailure())
    return;
  ASSERT_TRUE(setup.joined.WaitFor("setup: message TRANSERING_SAVE", 60)) << setup.joined.Output();
  SRect const progress = setup.JoinedProgress();
  ASSERT_GT(progress.w, 0) << setup.joined.Output();
  SRect const box{progress.x, progress.y, 60, 18};
  EXPECT_TRUE(ShowsColour(setup.joined, box, kYellow, 60)) << "the row yellow while chunks arrive";
  ASSERT_TRUE(setup.joined.WaitFor("setup: message SAVE_TRANSFER_DONE", 240)) << setup.joined.Output();
  EXPECT_TRUE(ShowsColour(setup.joined, box, kGreen, 60)) << "green once it has loaded";
  ASSERT_TRUE(setup.host.WaitFor("setup: message SAVE_LOADED", 120)) << setup.host.Output();
  EXPECT_FALSE(Digest(setup.host).empty());
  EXPECT_EQ(Digest(setup.joined), Digest(setup.host)) << "one game state on both";
  EXPECT_GT(Count(setup.joined.Output(), "execute sendchunk"), 50);
  EXPECT_EQ(ReadAll(setup.joined.data / "save games" / "forces.qrv"), PaddedSave()) << "kept for the next time";
}

TEST(SaveTransferWindows, AJoinedProgramWithTheSameFileLoadsItsOwnCopy)
{
  SSetup setup(true);
  setup.Start();
  if (HasFatalFailure())
    return;
  setup.PickForces();
  if (HasFatalFailure())
    return;
  ASSERT_TRUE(setup.joined.WaitFor("setup: message LOADING_LOCAL_SAVE", 60)) << setup.joined.Output();
  ASSERT_TRUE(setup.host.WaitFor("setup: message SAVE_LOADED", 120)) << setup.host.Output();
  ASSERT_TRUE(setup.joined.WaitFor("setup: loaded digest", 60)) << setup.joined.Output();
  EXPECT_EQ(Digest(setup.joined), Digest(setup.host));
  // The host's first chunk goes out with the announcement; none is taken.
  EXPECT_LE(Count(setup.joined.Output(), "execute sendchunk"), 1) << setup.joined.Output();
  EXPECT_EQ(setup.joined.Output().find("setup: message TRANSERING_SAVE"), std::string::npos);
}

// The game's window cut out of a shot of the display, raised over the other program's first.
SScreenshot ShotOf(CGameRun& game, char const* file)
{
  XOn(game, "xdotool mousemove --window $id 900 60");
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  SPoint const place = WindowOf(game);
  return x11::Window(TakeScreenshot(game.root / file), x11::SPoint{place.x, place.y});
}

TEST(SaveTransferWindows, AStartAfterTheSaveIsLoadedPlaysTheSaveOnBothMachines)
{
  SSetup setup(false);
  setup.Start();
  if (HasFatalFailure())
    return;
  // alerts.qrv (1456.6.8), which both machines hold: the joined one loads its own copy.
  ASSERT_TRUE(ClickUntil(setup.host, "setup: widget save_alerts", "setup: message SAVE_LOADED", 120))
      << setup.host.Output();
  ASSERT_TRUE(setup.joined.WaitFor("setup: loaded digest", 120)) << setup.joined.Output();
  EXPECT_EQ(Digest(setup.joined), Digest(setup.host));

  // A country each, clicked on the setup page's map: two patches of different land.
  SScreenshot const page = ShotOf(setup.host, "page.xwd");
  ASSERT_FALSE(page.rgb.empty());
  std::vector<landpatches::SPatch> const patches = landpatches::LandPatches(page);
  ASSERT_GE(patches.size(), 2u);
  struct SChoice
  {
    CGameRun* game;
    landpatches::SPatch at;
  };
  for (SChoice const choice : {SChoice{&setup.host, patches[0]}, SChoice{&setup.joined, patches[1]}})
  {
    size_t const mark = choice.game->Output().size();
    for (int attempt = 0; attempt < 3 && !WaitPast(*choice.game, mark, "post set_controller", attempt == 0 ? 0 : 20);
         ++attempt)
      XOn(*choice.game, "xdotool mousemove --window $id " + std::to_string(choice.at.x) + " " +
                            std::to_string(choice.at.y) + " && sleep 0.3 && xdotool click 1");
    ASSERT_NE(choice.game->Output().find("post set_controller", mark), std::string::npos) << choice.game->Output();
  }
  ASSERT_TRUE(ClickUntil(setup.host, "setup: widget play_button", "frontend: launched ", 120)) << setup.host.Output();
  ASSERT_TRUE(setup.joined.WaitFor("frontend: launched ", 120)) << setup.joined.Output();
  std::vector<std::string> const host = LinesAfter(setup.host.Output(), "frontend: launched ");
  std::vector<std::string> const joined = LinesAfter(setup.joined.Output(), "frontend: launched ");
  ASSERT_EQ(host.size(), 1u);
  ASSERT_EQ(joined.size(), 1u);
  EXPECT_EQ(joined.front(), host.front()) << "one game on both";
  EXPECT_EQ(host.front().rfind("start date 1456.6.8 ", 0), 0u) << host.front();
  EXPECT_TRUE(setup.host.WaitFor("ingame: first frame 1456.6.8 ", 180)) << setup.host.Output();
  EXPECT_TRUE(setup.joined.WaitFor("ingame: first frame 1456.6.8 ", 180)) << setup.joined.Output();
}
} // namespace
