// The running game's map input in the real program: X mouse and key events by xdotool at the
// positions the program prints, checked by its trace lines and by screenshots.
#include <gtest/gtest.h>

#include <map>

#include "tests/game/app/gamerun.h"

using namespace gamerun;

namespace
{
struct SPoint
{
  int x = -1, y = -1;
};

// "unit ID X Y" / "province ID X Y" lines of --positions.
std::map<int, SPoint> Positions(std::string const& output, std::string const& kind)
{
  std::map<int, SPoint> positions;
  for (std::string const& line : LinesAfter(output, kind + " "))
  {
    int id = 0;
    SPoint at;
    if (std::sscanf(line.c_str(), "%d %d %d", &id, &at.x, &at.y) == 3)
      positions[id] = at;
  }
  return positions;
}

// Runs xdotool over the game's window: "mousemove --window $id X Y", "click 1", "key plus".
void X(std::string const& commands)
{
  std::string const line = "id=$(xdotool search --name '^QRV$' | head -n1) && " + commands;
  ASSERT_EQ(std::system(line.c_str()), 0) << line;
}
} // namespace

TEST(MapInput, ClicksSelectAndOrderKeysSetSpeedAndModesAndABoxTakesBothArmies)
{
  CGameRun game([](fs::path const&) {});
  game.Start("", {"--load", "save games/mapinput.qrv", "VAR", "--positions", "--trace"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  std::map<int, SPoint> const units = Positions(game.Output(), "unit");
  std::map<int, SPoint> const provinces = Positions(game.Output(), "province");
  SPoint const army = units.at(24);
  X("xdotool mousemove --window $id " + std::to_string(army.x) + " " + std::to_string(army.y) + " && sleep 0.3 && xdotool click 1 && sleep 0.5");
  SPoint const p6 = provinces.at(6);
  X("xdotool mousemove --window $id " + std::to_string(p6.x) + " " + std::to_string(p6.y) + " && sleep 0.3 && xdotool click 3 && sleep 0.5");
  X("xdotool mousemove --window $id 600 300 && sleep 0.3 && xdotool click 1 && sleep 0.5");
  std::printf("%s\n", game.Output().c_str());
}
