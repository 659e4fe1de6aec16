// Who answers a request in a network game, over 127.0.0.1 only: a headless host plays Tirenza
// and runs data/scripts/requests.txt at the pace of a window's game; a headless machine plays
// Solmarine and, the day after Tirenza's alliance went to Vardemark, accepts it in Vardemark's
// name; the game program joins and plays Vardemark. The host refuses the forged answer and the
// request stays pending: the joined player's real clicks on its icon and on Agree make the
// alliance, executed on the host and the joined machine. Then the joined program dies; once the
// host has handed Vardemark to the computer, the host's answer in Vardemark's name to Tirenza's
// call to arms is taken.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <csignal>
#include <string>
#include <vector>

#include "tests/game/ingame/requestrun.h"
#include "tests/tools/toolrun.h"

namespace
{
using namespace requestrun;

// A headless game run as a program of its own, its output in a file read as it grows.
class CHeadlessRun
{
public:
  CHeadlessRun(fs::path const& output, std::vector<std::string> arguments) : m_Output(output)
  {
    std::string const program = std::string(TEST_BINARY_DIR) + "/tools/headlessgame";
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
      argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (posix_spawn(&m_Pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
      m_Pid = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~CHeadlessRun()
  {
    if (m_Pid > 0 && m_Status < 0)
    {
      kill(m_Pid, SIGKILL);
      waitpid(m_Pid, nullptr, 0);
    }
  }
  CHeadlessRun(CHeadlessRun const&) = delete;
  CHeadlessRun& operator=(CHeadlessRun const&) = delete;

  bool Started() const { return m_Pid > 0; }
  std::string Output() const { return ReadAll(m_Output); }
  // Waits until the output holds the text (false when the run ended first or time ran out).
  bool WaitFor(std::string const& text, int seconds) { return WaitForOutput(*this, text, seconds); }
  // The exit status, or -1 when the run did not end in time.
  int Wait(int seconds)
  {
    for (int i = 0; i < seconds * 20 && !Ended(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return m_Status;
  }

  // Whether the run ended; its status kept once it did.
  bool Ended()
  {
    int result = 0;
    if (m_Status < 0 && waitpid(m_Pid, &result, WNOHANG) == m_Pid)
      m_Status = WIFEXITED(result) ? WEXITSTATUS(result) : 128 + WTERMSIG(result);
    return m_Status >= 0;
  }

private:
  fs::path m_Output;
  pid_t m_Pid = -1;
  int m_Status = -1;
};

// The rest of the line that follows the text in the output; empty when it is not there.
std::string LineAfter(std::string const& output, std::string const& text)
{
  size_t const at = output.find(text);
  if (at == std::string::npos)
    return "";
  size_t const begin = at + text.size();
  return output.substr(begin, output.find('\n', begin) - begin);
}

TEST(NetworkAnswers, OnlyTheJoinedPlayerAnswersForHisCountryUntilTheHostHandsItToTheComputer)
{
  int const port = FreeLoopbackPort();
  ASSERT_GT(port, 0);
  std::string const p = std::to_string(port);
  CGameRun game([](fs::path const&) {});
  fs::path const forgedScript = game.root / "forged.txt";
  WriteAll(forgedScript, "1453.6.2 = {\n  diplomaticactioncommand = { allianceaction = { type = 2 actor = \"TIR\" "
                         "recipient = \"VAR\" date = { year = 1453 month = 5 day = 0 } } }\n}\n");
  // Two seconds a day: the joined player has the icon's month of a minute to click, and the host
  // notices a lost machine within a few days.
  std::string const days = "36";
  CHeadlessRun host(game.root / "host.out",
                    {"--host", p, "--players", "3", "--country", "TIR", "--start", "1453.5.30", "--days", days,
                     "--speed", "1", "--peer-timeout", "3000", "--trace", "--idle-opponents", "--script",
                     (game.data / "scripts" / "requests.txt").string(), game.data.string()});
  ASSERT_TRUE(host.Started());
  ASSERT_TRUE(host.WaitFor("joined host machine 1", 120)) << host.Output();
  CHeadlessRun third(game.root / "third.out", {"--join", p, "--name", "third", "--country", "SOL", "--days", days,
                                               "--idle-opponents", "--script", forgedScript.string(),
                                               game.data.string()});
  ASSERT_TRUE(third.Started());
  ASSERT_TRUE(host.WaitFor("joined third machine ", 120)) << host.Output() << third.Output();
  std::string const forger = LineAfter(host.Output(), "joined third machine ");
  game.Start("", {"--join", p, "--name", "second", "--new-game", "1453.5.30", "VAR", "--speed", "1", "--positions",
                  "--trace"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame 1453.5.30 VAR", 300)) << game.Output() << host.Output();
  ASSERT_TRUE(host.WaitFor("\nsetup date 1453.5.30 ", 60)) << host.Output();
  EXPECT_NE(host.Output().find("second/" + LineAfter(host.Output(), "joined second machine ") + "/VAR/primary"),
            std::string::npos)
      << host.Output();

  // The forged answer, refused by the host before the joined player sees the icon's dialog.
  ASSERT_TRUE(game.WaitFor("request icon 3 TIR", 120)) << game.Output();
  ASSERT_TRUE(host.WaitFor("refused from machine " + forger + " (diplomaticactioncommand VAR)", 60)) << host.Output();
  EXPECT_EQ(host.Output().find("allianceaction TIR VAR type 2"), std::string::npos) << host.Output();

  // The joined player's real clicks: the icon opens the reply dialog, drawn over the map, and
  // Agree accepts.
  auto const [wx, wy] = GameWindowAt();
  ASSERT_GE(wx, 0);
  size_t const beforeClick = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(Icons(game.Output())["3 TIR"], 1));
  ASSERT_TRUE(game.WaitPast(beforeClick, "widget AgreeButton", 60)) << game.Output().substr(beforeClick);
  std::map<std::string, SPlace> const widgets = WidgetPlaces(game.Output().substr(beforeClick));
  ASSERT_EQ(widgets.count("DefaultDialog"), 1u) << game.Output().substr(beforeClick);
  SPlace const dialog = widgets.at("DefaultDialog");
  std::array<int, 3> const background = TexturePixel(game.data / "gfx" / "interface" / "ingame_dialog.tga", 8, 8);
  SScreenshot const opened = ScreenshotWhen(game.root / "dialog.xwd", [&](SScreenshot const& shot) {
    return Near(shot, wx + dialog.x + 315, wy + dialog.y + 70, background);
  });
  EXPECT_TRUE(Near(opened, wx + dialog.x + 315, wy + dialog.y + 70, background)) << "the reply dialog is drawn";
  ASSERT_NO_FATAL_FAILURE(ClickAt(widgets.at("AgreeButton"), 1));
  // Executed on the host (its journal prints the treaty) and on the joined machine.
  ASSERT_TRUE(host.WaitFor("allianceaction TIR VAR type 2", 90)) << host.Output();
  EXPECT_TRUE(game.WaitFor("execute diplomaticactioncommand allianceaction type 2 TIR VAR", 60)) << game.Output();
  // The host's order that shows Vardemark a sender's capital reaches the joined machine too.
  EXPECT_TRUE(game.WaitFor("execute discovercommand", 30)) << game.Output();
  std::string const accepted = host.Output();
  EXPECT_LT(accepted.find("refused from machine " + forger + " (diplomaticactioncommand VAR)"),
            accepted.find("allianceaction TIR VAR type 2"))
      << "the refusal left the request pending";

  // The joined program dies. The host hands Vardemark to the computer, which answers what waited
  // for the player: the host's decline of the call to arms in Vardemark's name is taken now.
  kill(game.pid, SIGKILL);
  ASSERT_GE(game.Wait(30), 0);
  ASSERT_TRUE(host.WaitFor(" of second lost", 60)) << host.Output();
  ASSERT_EQ(host.Wait(300), 0) << host.Output();
  ASSERT_EQ(third.Wait(60), 0) << third.Output();
  std::string const out = host.Output();
  size_t const dropped = out.find(" of second lost");
  size_t const declined = out.find("callaction TIR VAR type 1 ");
  EXPECT_NE(declined, std::string::npos) << out;
  EXPECT_GT(declined, dropped) << out;
  EXPECT_EQ(out.find("refused from machine 1 (diplomaticactioncommand VAR)"), std::string::npos) << out;
  EXPECT_EQ(out.find("refused from machine 1 (discovercommand VAR)"), std::string::npos) << out;
  EXPECT_EQ(Count(out, "allianceaction TIR VAR type 2"), 1) << out;
  EXPECT_EQ(LineAfter(out, "\nhumans "), "host/1/TIR third/" + forger + "/SOL second/" +
                                               LineAfter(out, "joined second machine ") + "/--- computer VAR")
      << out;
  // The machine that stayed ends in step with the host.
  EXPECT_EQ(LineAfter(third.Output(), "\nend "), LineAfter(out, "\nend ")) << third.Output();
}
} // namespace

namespace
{
// A host over other data: one history file differs by a comment. The game program's machine is
// told so at once and does not start, and the host never takes it.
TEST(NetworkAnswers, TheGameProgramDoesNotJoinAHostOverOtherData)
{
  int const port = FreeLoopbackPort();
  ASSERT_GT(port, 0);
  std::string const p = std::to_string(port);
  CGameRun game([](fs::path const&) {});
  fs::path const other = game.root / "other";
  fs::copy(game.data, other, fs::copy_options::recursive);
  fs::path const history = other / "history" / "countries" / "TIR - Tirenza.txt";
  WriteAll(history, ReadAll(history) + "# the host's own note\n");
  CHeadlessRun host(game.root / "host.out", {"--host", p, "--players", "2", "--country", "TIR", "--start", "1453.5.30",
                                             "--days", "1", other.string()});
  ASSERT_TRUE(host.Started());
  ASSERT_TRUE(host.WaitFor("joined host machine 1", 120)) << host.Output();
  game.Start("", {"--join", p, "--name", "second", "--new-game", "1453.5.30", "VAR", "--speed", "1"});
  ASSERT_TRUE(game.WaitFor("another version of the game or other data", 120)) << game.Output();
  EXPECT_NE(game.Wait(60), -1) << "the program ends";
  EXPECT_EQ(game.Output().find("ingame: first frame"), std::string::npos) << game.Output();
  EXPECT_EQ(host.Output().find("joined second machine"), std::string::npos) << host.Output();
}
} // namespace
