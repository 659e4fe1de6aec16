// Two game programs on one display, each over its own data copy, set up a network game through
// their menus over 127.0.0.1 only, driven by real clicks and keys (xdotool): the host opens the
// saved-game tab and picks forces.qrv; the joined program receives it chunk by chunk, its row's
// progress showing yellow while it runs and green once it has loaded, and both hold one game
// state. Run again with that file already in the joined program's folder: it loads its own copy
// and accepts no chunk.
#include <gtest/gtest.h>

#include <random>

#include "tests/game/app/gamewindow.h"

namespace
{
using namespace gamerun;

constexpr SColour kYellow{255, 220, 0}, kGreen{40, 220, 40};
// The main menu's multiplayer button, as the front end's program test places it.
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

// The data of one machine: its player's name remembered, and its saves.
std::function<void(fs::path const&)> Machine(std::string const& name, bool holdsSave)
{
  return [name, holdsSave](fs::path const& data) {
    WriteAll(data / "settings.txt",
             Replaced(ReadAll(data / "settings.txt"), "lastplayer=\"\"", "lastplayer=\"" + name + "\""));
    fs::path const save = data / "save games" / "forces.qrv";
    if (holdsSave)
      WriteAll(save, PaddedSave());
    else
      fs::remove(save);
  };
}

// The xdotool commands on the window of the game's process ($id), raised over the other one.
bool XOn(CGameRun& game, std::string const& commands)
{
  std::string const line = "id=$(xdotool search --all --pid " + std::to_string(game.pid) +
                           " --name '^QRV$' | head -n1) && xdotool windowraise $id && sleep 0.3 && " + commands;
  return std::system(line.c_str()) == 0;
}

bool ClickOn(CGameRun& game, int x, int y)
{
  return XOn(game, "xdotool mousemove --window $id " + std::to_string(x) + " " + std::to_string(y) +
                       " && sleep 0.4 && xdotool mousedown 1 && sleep 0.3 && xdotool mouseup 1");
}

// Clicks until the output past the mark holds the text; a loaded machine may drop a click.
bool ClickOnUntil(CGameRun& game, SPlace at, std::string const& text)
{
  size_t const mark = game.Output().size();
  for (int attempt = 0; attempt < 4; ++attempt)
  {
    ClickOn(game, at.x, at.y);
    if (game.WaitPast(mark, text, 20))
      return true;
  }
  return false;
}

// A "<prefix>widget NAME X Y W H" line's rectangle, the last one printed; w = 0 until then.
struct SRect
{
  int x = 0, y = 0, w = 0, h = 0;
  SPlace Centre() const { return {x + w / 2, y + h / 2}; }
};
SRect WidgetRect(CGameRun& game, std::string const& prefix, std::string const& name, int seconds = 60)
{
  SRect rect;
  for (int i = 0; i < seconds * 10 && rect.w == 0; ++i)
  {
    for (std::string const& line : LinesAfter(game.Output(), prefix + "widget " + name + " "))
      std::sscanf(line.c_str(), "%d %d %d %d", &rect.x, &rect.y, &rect.w, &rect.h);
    if (rect.w == 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return rect;
}

// Clicks the widget where it was last printed until the output past the mark holds the text.
bool ClickWidgetUntil(CGameRun& game, std::string const& prefix, std::string const& name, std::string const& text)
{
  size_t const mark = game.Output().size();
  for (int attempt = 0; attempt < 4; ++attempt)
  {
    // A window placed afresh prints its widgets again: the last place counts.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    SRect const rect = WidgetRect(game, prefix, name);
    if (rect.w == 0)
      return false;
    ClickOn(game, rect.Centre().x, rect.Centre().y);
    if (game.WaitPast(mark, text, 20))
      return true;
  }
  return false;
}

// The window of the game's process on the display.
SPlace WindowOf(CGameRun& game)
{
  SPlace place{-1, -1};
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

// Pixels of the rectangle within 40 of the colour in every channel.
int Near(SScreenshot const& shot, SRect const& rect, SColour c)
{
  int count = 0;
  for (int y = rect.y; y < rect.y + rect.h && y < shot.height; ++y)
    for (int x = rect.x; x < rect.x + rect.w && x < shot.width; ++x)
    {
      int const* p = &shot.rgb[(size_t(y) * shot.width + x) * 3];
      count += std::abs(p[0] - c.r) <= 40 && std::abs(p[1] - c.g) <= 40 && std::abs(p[2] - c.b) <= 40;
    }
  return count;
}

// Shots of the game's window, raised, until one shows enough of the colour in the rectangle.
bool ShowsColour(CGameRun& game, SRect const& rect, SColour colour, int seconds)
{
  for (int i = 0; i < seconds; ++i)
  {
    XOn(game, "true");
    SScreenshot const shot = Window(TakeScreenshot(game.root / "shot.xwd"), WindowOf(game));
    if (!shot.rgb.empty() && Near(shot, rect, colour) >= 8)
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  return false;
}

// From the main menu through the multiplayer menu to the setup page: the host hosts, the other
// joins 127.0.0.1 by address.
void ToSetup(CGameRun& game, bool host)
{
  ASSERT_TRUE(game.WaitFor("frontend: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  ASSERT_TRUE(ClickOnUntil(game, {kMultiplayerX, kMultiplayerY}, "frontend: page 4")) << game.Output();
  ASSERT_TRUE(ClickWidgetUntil(game, "menu: ", host ? "host" : "join_direct", "menu: widget ok_host_button"))
      << game.Output();
  if (!host)
  {
    // The address box has the focus: whatever it remembers goes, then the address.
    ASSERT_TRUE(XOn(game, "xdotool key --window $id End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace "
                          "BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace "
                          "BackSpace && sleep 0.3 && xdotool type --delay 120 --window $id 127.0.0.1"));
  }
  ASSERT_TRUE(ClickWidgetUntil(game, "menu: ", "ok_host_button", "frontend: page 3")) << game.Output();
}

// The two programs in the setup page of one game, the host's saved-game tab open at forces.
struct SSetup
{
  CGameRun host{Machine("first", true)};
  CGameRun joined;
  explicit SSetup(bool joinedHoldsSave) : joined(Machine("second", joinedHoldsSave)) {}

  void Start()
  {
    host.Start("", {"--bind", "127.0.0.1", "--trace"});
    joined.Start("", {"--trace"});
    ToSetup(host, true);
    if (testing::Test::HasFatalFailure())
      return;
    ToSetup(joined, false);
    if (testing::Test::HasFatalFailure())
      return;
    ASSERT_TRUE(host.WaitFor("setup: player second", 60)) << host.Output();
    ASSERT_TRUE(ClickWidgetUntil(host, "setup: ", "savedgame_tab", "setup: widget save_forces ")) << host.Output();
  }
  void PickForces()
  {
    ASSERT_TRUE(ClickWidgetUntil(host, "setup: ", "save_forces", "setup: message TRANSERING_SAVE")) << host.Output();
  }
  // The progress box of the joined program's own row on its page: the one beside its name.
  SRect JoinedProgress()
  {
    for (int i = 0; i < 600; ++i)
    {
      std::vector<std::string> const names = LinesAfter(joined.Output(), "setup: player second ");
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
} // namespace
