// What the window tests of two game programs set up through the multiplayer menu share: the
// places the programs print, real clicks and keys there, the menu's hosting and joining.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "tests/game/app/gamerun.h"
#include "tests/game/ingame/gamewindow.h"

namespace menuwindow
{
using namespace gamerun;
using namespace gamewindow;

// The main menu's multiplayer button, as the layout places it.
constexpr int kMultiplayerX = 412 + 20 + 80, kMultiplayerY = 180 + 64 + 16;

// The centre of the last "PREFIX NAME X Y W H" line; -1 until printed.
inline SPoint Centre(CGameRun& game, std::string const& prefix, std::string const& name)
{
  SPoint centre;
  for (std::string const& line : LinesAfter(game.Output(), prefix + name + " "))
  {
    int x = 0, y = 0, w = 0, h = 0;
    if (std::sscanf(line.c_str(), "%d %d %d %d", &x, &y, &w, &h) == 4)
      centre = {x + w / 2, y + h / 2};
  }
  return centre;
}

inline SPoint WaitCentre(CGameRun& game, std::string const& prefix, std::string const& name, int seconds = 120)
{
  for (int i = 0; i < seconds * 10; ++i)
  {
    SPoint const at = Centre(game, prefix, name);
    if (at.x >= 0 || game.Ended())
      return at;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return {};
}

// Clicks the place on the game's window until its output past the click holds the text; a
// click a loaded machine's frame missed is given again.
inline bool ClickOn(CGameRun& game, SPoint at, std::string const& text, int seconds = 60)
{
  for (int attempt = 0; attempt < 3; ++attempt)
  {
    size_t const mark = game.Output().size();
    XOn(game, "xdotool mousemove --window $id " + At(at) + " && sleep 0.3 && xdotool click 1");
    if (WaitPast(game, mark, text, seconds))
      return true;
  }
  return false;
}

inline void Type(CGameRun& game, SPoint field, std::string const& text)
{
  XOn(game, "xdotool mousemove --window $id " + At(field) + " && sleep 0.3 && xdotool click 1 && sleep 0.3 && xdotool type --delay 120 '" +
                text + "'");
}

// The program started on loopback with its trace; both machines load at once.
inline void StartOnLoopback(CGameRun& game, std::vector<std::string> options)
{
  options.insert(options.end(), {"--bind", "127.0.0.1", "--trace"});
  game.Start("", options);
}

// The started program in its menu, the multiplayer page open and the player's name typed.
inline void OpenMultiplayer(CGameRun& game, std::string const& name)
{
  ASSERT_TRUE(game.WaitFor("frontend: first frame", 300)) << game.Output() << ReadAll(game.root / "stderr.txt");
  ASSERT_TRUE(ClickOn(game, {kMultiplayerX, kMultiplayerY}, "frontend: page 4")) << game.Output();
  SPoint const field = WaitCentre(game, "menu: widget ", "playername");
  ASSERT_GE(field.x, 0) << game.Output();
  Type(game, field, name);
}

inline void HostTest(CGameRun& a, std::string const& player = "alpha")
{
  ASSERT_TRUE(ClickOn(a, WaitCentre(a, "menu: widget ", "host"), "menu: naming ")) << a.Output();
  Type(a, WaitCentre(a, "menu: widget ", "edit"), "test");
  ASSERT_TRUE(ClickOn(a, WaitCentre(a, "menu: widget ", "ok_host_button"), "frontend: page 3")) << a.Output();
  ASSERT_TRUE(a.WaitFor("setup: player " + player + " ", 60)) << a.Output();
}

inline void JoinByAddress(CGameRun& b, std::string const& address, std::string const& expect)
{
  ASSERT_TRUE(ClickOn(b, WaitCentre(b, "menu: widget ", "join_direct"), "menu: naming ")) << b.Output();
  SPoint const edit = WaitCentre(b, "menu: widget ", "edit");
  XOn(b, "xdotool mousemove --window $id " + At(edit) + " && xdotool click 1 && xdotool key --delay 60 End " +
             "BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace");
  Type(b, edit, address);
  ASSERT_TRUE(ClickOn(b, WaitCentre(b, "menu: widget ", "ok_host_button"), expect, 120)) << b.Output();
}

} // namespace menuwindow
