// What the window tests of the online lobby share: a real lobbyhost over a fresh SQLite file
// on 127.0.0.1 at the lobby port, and the clicks and keys on a game program's lobby page at
// the places its "lobby: widget" (or "menu: widget") lines printed.
#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "tests/game/app/gamerun.h"
#include "tests/game/frontend/menuwindow.h"
#include "tests/game/ingame/gamewindow.h"

namespace lobbywindow
{
using namespace gamerun;
using namespace gamewindow;

using menuwindow::kMultiplayerX;
using menuwindow::kMultiplayerY;
inline std::string const kHost = std::string(TEST_BINARY_DIR) + "/lobbyhost/lobbyhost";
inline std::string const kAdmin = std::string(TEST_BINARY_DIR) + "/lobbyhost/lobbyadmin";
inline std::string const kPeer = std::string(TEST_BINARY_DIR) + "/tools/lobbypeer";

// The centre of the last "PREFIX NAME X Y W H" line; -1 until printed.
inline SPoint CentreOf(CGameRun& game, std::string const& prefix, std::string const& name)
{
  return menuwindow::Centre(game, prefix, name);
}

// The lobby page's widget, else the menu's of that name.
inline SPoint Centre(CGameRun& game, std::string const& name)
{
  SPoint const lobby = CentreOf(game, "lobby: widget ", name);
  return lobby.x >= 0 ? lobby : CentreOf(game, "menu: widget ", name);
}

inline SPoint WaitCentre(CGameRun& game, std::string const& name, int seconds = 60,
                         std::string const& prefix = std::string())
{
  for (int i = 0; i < seconds * 10; ++i)
  {
    SPoint const at = prefix.empty() ? Centre(game, name) : CentreOf(game, prefix, name);
    if (at.x >= 0 || game.Ended())
      return at;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return {};
}

// Clicks the place until the output past the click holds the text, clicking again as a loaded
// machine's frame may miss a click.
inline bool ClickOn(CGameRun& game, SPoint at, std::string const& text, int seconds = 30)
{
  return menuwindow::ClickOn(game, at, text, seconds);
}

// The field emptied by keys, then the text typed.
inline void Type(CGameRun& game, SPoint field, std::string const& text)
{
  XOn(game, "xdotool mousemove --window $id " + At(field) +
              " && sleep 0.3 && xdotool click 1 && sleep 0.3 && xdotool key --delay 40 End BackSpace BackSpace "
              "BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace && xdotool type --delay 120 '" +
              text + "'");
}

// The game's window raised, the pointer out of the way, its pixels.
inline SScreenshot Shot(CGameRun& game, char const* name)
{
  XOn(game, "xdotool mousemove --window $id 5 5");
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  return x11::WindowShot(game.root / name, 1024, 768);
}

// A program's settings pointing its lobby at 127.0.0.1.
inline void LocalLobby(fs::path const& data)
{
  std::string const settings = ReadAll(data / "settings.txt");
  WriteAll(data / "settings.txt",
           Replaced(settings, "serveradress=\"lobby.grandstrategy.invalid\"", "serveradress=\"127.0.0.1\""));
}

// The program from its main menu through the multiplayer menu to the lobby page, logged in.
inline void LogIn(CGameRun& game, std::string const& user, std::string const& password)
{
  ASSERT_TRUE(game.WaitFor("frontend: first frame", 300)) << game.Output() << ReadAll(game.root / "stderr.txt");
  ASSERT_TRUE(ClickOn(game, {kMultiplayerX, kMultiplayerY}, "frontend: page 4")) << game.Output();
  ASSERT_TRUE(ClickOn(game, WaitCentre(game, "metaserver"), "frontend: page 5")) << game.Output();
  SPoint const name = WaitCentre(game, "LoginNameEditbox"), secret = WaitCentre(game, "LoginPassEditbox");
  ASSERT_GE(secret.x, 0) << game.Output();
  Type(game, name, user);
  Type(game, secret, password);
  ASSERT_TRUE(ClickOn(game, WaitCentre(game, "LoginButton"), "lobby: login 1")) << game.Output();
}

inline std::string Command(std::string const& command)
{
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r"))
  {
    char line[256];
    while (std::fgets(line, sizeof line, pipe) != nullptr)
      out += line;
    pclose(pipe);
  }
  return out;
}

// A lobbyhost over a fresh SQLite file with the users' accounts (name and password each),
// serving until the object goes.
using SAccounts = std::vector<std::pair<std::string, std::string>>;
struct SLobby
{
  explicit SLobby(SAccounts const& users, std::string const& extra = std::string())
  {
    char pattern[] = "/tmp/lobbywindowXXXXXX";
    folder = mkdtemp(pattern);
    WriteAll(folder / "host.txt", "name = \"hostA\"\naddress = \"127.0.0.1\"\nport = 1636\ngame = \"grandstrategy\"\n"
                                  "motd = \"Welcome\"\nchannellist = { channel = { name = \"GENERAL\" type = 1 } "
                                  "channel = { name = \"Trade\" type = 1 } }\ndatabase = \"" +
                                    (folder / "lobby.sqlite").string() + "\"\ndatafolder = \"" PROJECT_SOURCE_DIR
                                  "/data\"\n" + extra);
    std::string const config = " --config " + (folder / "host.txt").string();
    std::string const in = "cd " + folder.string() + " && ";
    ok = std::system((in + kHost + config + " --init-db >init.txt 2>&1").c_str()) == 0;
    for (auto const& [user, password] : users)
      ok = ok && std::system((in + "echo '" + password + "' | " + kAdmin + config + " add-user " + user +
                              " >>admin.txt 2>&1").c_str()) == 0;
    FILE* pipe = popen((in + "(" + kHost + config + " >host-output.txt 2>&1 & echo $!)").c_str(), "r");
    if (pipe != nullptr)
    {
      if (std::fscanf(pipe, "%d", &pid) != 1)
        pid = 0;
      pclose(pipe);
    }
    for (int i = 0; i < 600 && ReadAll(folder / "host-output.txt").find("lobbyhost: listening") == std::string::npos; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ok = ok && ReadAll(folder / "host-output.txt").find("lobbyhost: listening") != std::string::npos;
  }
  ~SLobby()
  {
    if (pid > 0)
    {
      kill(pid, SIGTERM);
      for (int i = 0; i < 100 && kill(pid, 0) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::error_code error;
    fs::remove_all(folder, error);
  }
  // The database's answer to the query, one row a line.
  std::string Query(std::string const& sql) const
  {
    return Command("sqlite3 " + (folder / "lobby.sqlite").string() + " \"" + sql + "\"");
  }
  std::string Output() const { return ReadAll(folder / "host-output.txt"); }
  fs::path folder;
  int pid = 0;
  bool ok = false;
};
} // namespace lobbywindow
