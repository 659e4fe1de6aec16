// The sample events in the headless game on the sample world: a year of them with the
// diplomacy script, alike in two runs; the computer's answer pending at a save survives the
// load; the console fires an event by its id; devtool event describes the options' effects.

#include "toolrun.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace
{

std::vector<std::string> LinesStartingWith(std::string const& text, std::string const& start)
{
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(start, 0) == 0)
      lines.push_back(line);
  return lines;
}

// The output without the line naming the save, which differs between runs.
std::string Unsaved(std::string const& output)
{
  return output.substr(0, output.rfind("saved "));
}

std::string const DIPLOMACY = " --script '" PROJECT_SOURCE_DIR "/data/scripts/diplomacy.txt'";

class HeadlessEventsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_Folder = std::filesystem::temp_directory_path() / ("headless_events_" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_Folder);
  }
  void TearDown() override { std::filesystem::remove_all(m_Folder); }
  std::string Path(char const* name) const { return (m_Folder / name).string(); }

  std::filesystem::path m_Folder;
};
} // namespace

// A year of the sample world with the diplomacy script: once the script's marriage holds, the
// border quarrel fires by its mean time and its answer declares war, the ally is called and
// answers, treaties are made and one ended, opinion falls, and a white peace ends the war; two
// runs print the same lines.
TEST_F(HeadlessEventsTest, AYearOfTheSampleEventsAndTheDiplomacyScriptAlikeInTwoRuns)
{
  // With seed 1 the court intrigue of Kelvar comes only after the year.
  SRun const run = Headless("--days 400 --log --seed 2" + DIPLOMACY);
  SRun const twin = Headless("--days 400 --log --seed 2" + DIPLOMACY);
  ASSERT_EQ(run.nStatus, 0) << run.Output;
  EXPECT_EQ(run.Output, twin.Output) << "the same lines, draws and digest";
  auto has = [&](std::string const& part) { return run.Output.find(part) != std::string::npos; };
  // Each diplomatic sample event fires by itself (3002 from 3001's option) and is answered.
  for (char const* scope : {"event 3001 VAR/0 ", "event 3002 SOL/0 ", "event 3003 TIR/0 ", "event 3004 KEL/0 "})
  {
    EXPECT_EQ(LinesStartingWith(run.Output, std::string(scope) + "fired ").size(), 1u) << scope << "\n" << run.Output;
    EXPECT_EQ(LinesStartingWith(run.Output, std::string(scope) + "option 0 ").size(), 1u) << scope;
  }
  // The answer's war, with the -25.4 of the quarrel and the declaration's -100 in Solmarine's
  // opinion of Vardemark (drifted to +0.062 from the start's 0 by the day of the declaration);
  // the ally called and its answer.
  std::vector<std::string> const wars = LinesStartingWith(run.Output, "diplomacy ");
  auto line = [&](std::string const& part) {
    for (std::string const& entry : wars)
      if (entry.find(part) != std::string::npos)
        return entry;
    return std::string();
  };
  std::string const declaration = line(" declarewar SOL VAR type 0 ");
  EXPECT_NE(declaration.find(" relation -125.338 "), std::string::npos) << run.Output;
  EXPECT_NE(declaration.find(" attackers SOL defenders VAR"), std::string::npos) << declaration;
  EXPECT_FALSE(line(" callaction VAR OSS type 0 ").empty()) << run.Output;
  std::string const refused = line(" callaction VAR OSS type 1 ");
  std::string const joined = line(" callaction VAR OSS type 2 ");
  ASSERT_NE(refused.empty(), joined.empty()) << run.Output;
  // Treaties made by the script; the alliance of Vardemark and Ossmeria ends, by the refused
  // call or, once the war is over, by the script.
  EXPECT_FALSE(line(" guaranteeaction VAR TIR type 0 value yes treaties guarantee").empty());
  EXPECT_FALSE(line(" warningaction OSS KEL type 0 value yes treaties warning").empty());
  EXPECT_FALSE(line(" royal_marriage OSS VAR type 2 value yes treaties alliance royal_marriage").empty());
  EXPECT_FALSE(line(" royal_marriage TIR VAR type 1 ").empty()) << "Tirena lies out of reach";
  std::string const ended = joined.empty() ? refused : line(" allianceaction VAR OSS type 0 value no ");
  ASSERT_FALSE(ended.empty()) << run.Output;
  EXPECT_EQ(ended.find(" alliance "), std::string::npos) << ended;
  EXPECT_TRUE(has(" requestpeace SOL VAR type 2 ") || has(" requestpeace VAR SOL type 2 ")) << run.Output;
  EXPECT_TRUE(has("war ended \"Solmarin-Vardish War\"")) << run.Output;
  EXPECT_FALSE(has("Atempted to execute invalid order"));
}

// The computer's answer is an order for the next day: a game saved before it runs keeps it,
// loads and saves byte for byte, and the loaded game answers as the game played through does.
TEST_F(HeadlessEventsTest, AnAnswerPendingAtASaveIsRunByTheLoadedGame)
{
  ASSERT_EQ(Headless("--days 0 --console 'event 3001 VAR' --save '" + Path("pending.qrv") + "'").nStatus, 0);
  std::string const pending = Contents(Path("pending.qrv"));
  EXPECT_NE(pending.find("    select_event_option={\n        id=3001\n        country=\"VAR\"\n        province=0\n"
                         "        option=0\n        scope={\n            country=\"VAR\"\n            seed=41\n"),
            std::string::npos)
      << pending;
  ASSERT_EQ(Headless("--days 0 --load '" + Path("pending.qrv") + "' --save '" + Path("again.qrv") + "'").nStatus, 0);
  EXPECT_EQ(Contents(Path("again.qrv")), pending);

  // The day of the answer and its diplomacy. Later answers of the computer weigh the rulers of
  // that day, and a save does not keep the synchronised generator that chose them.
  auto events = [](SRun const& run) {
    std::vector<std::string> lines = LinesStartingWith(run.Output, "event 300");
    for (std::string const& line : LinesStartingWith(run.Output, "diplomacy 1453.5."))
      lines.push_back(line);
    return lines;
  };
  SRun const loaded = Headless("--days 3 --log --load '" + Path("pending.qrv") + "' --save '" + Path("loaded.qrv") + "'");
  SRun const twin = Headless("--days 3 --log --load '" + Path("pending.qrv") + "' --save '" + Path("twin.qrv") + "'");
  SRun const through = Headless("--days 3 --log --console 'event 3001 VAR'");
  ASSERT_EQ(loaded.nStatus, 0) << loaded.Output;
  EXPECT_EQ(Unsaved(loaded.Output), Unsaved(twin.Output));
  EXPECT_EQ(Contents(Path("loaded.qrv")), Contents(Path("twin.qrv")));
  std::vector<std::string> const answered = events(loaded);
  ASSERT_FALSE(answered.empty()) << loaded.Output;
  EXPECT_EQ(answered.front(), "event 3001 VAR/0 option 0 1453.5.30") << loaded.Output;
  // The game played through also names the firing, made before the save.
  std::vector<std::string> played = events(through);
  ASSERT_FALSE(played.empty()) << through.Output;
  EXPECT_EQ(played.front(), "event 3001 VAR/0 fired 1453.5.30");
  played.erase(played.begin());
  EXPECT_EQ(answered, played);
  std::string const after = Contents(Path("loaded.qrv"));
  EXPECT_EQ(after.find("id=3001\n        country=\"VAR\""), std::string::npos) << "the firing was answered";
  EXPECT_NE(after.find("border_quarrel"), std::string::npos);

  // A save whose answer names an option the event does not have keeps the firing alone.
  std::string forged = pending;
  std::size_t const option = forged.find("        option=0\n");
  ASSERT_NE(option, std::string::npos);
  forged.replace(option, 17, "        option=7\n");
  std::ofstream(Path("forged.qrv"), std::ios::binary) << forged;
  SRun const refused = Headless("--days 3 --log --load '" + Path("forged.qrv") + "'");
  ASSERT_EQ(refused.nStatus, 0) << refused.Output;
  EXPECT_NE(refused.Output.find("Saved event answer 3001 option 7 is unknown, dropped"), std::string::npos)
      << refused.Output;
  EXPECT_TRUE(LinesStartingWith(refused.Output, "event 3001 VAR/0 option").empty()) << refused.Output;
}

// The console fires an event by its id: a country the computer runs answers it at once, a
// player's test window is answered by its deadline four months later; an unknown id and a
// province outside the world are refused.
TEST_F(HeadlessEventsTest, TheConsoleFiresAnEventByItsId)
{
  SRun const computer = Headless("--days 2 --log --console 'event 3004 KEL' --console 'event 9999 VAR' "
                                 "--console 'event 2001 99999'");
  ASSERT_EQ(computer.nStatus, 0) << computer.Output;
  auto has = [](SRun const& run, std::string const& part) { return run.Output.find(part) != std::string::npos; };
  EXPECT_TRUE(has(computer, "console Executed #3004\n")) << computer.Output;
  EXPECT_TRUE(has(computer, "event 3004 KEL/0 fired 1453.5.30\nconsole Executed #3004\n")) << computer.Output;
  EXPECT_TRUE(has(computer, "event 3004 KEL/0 option 0 1453.5.30\n")) << computer.Output;
  EXPECT_TRUE(has(computer, "console There is no event with ID #9999\n"));
  EXPECT_TRUE(has(computer, "console Target tag is invalid.\n"));

  SRun const player = Headless("--player VAR --days 130 --log --console 'event 3001'");
  ASSERT_EQ(player.nStatus, 0) << player.Output;
  EXPECT_TRUE(has(player, "event 3001 VAR/0 fired 1453.5.30\nconsole Executed #3001\n")) << player.Output;
  std::vector<std::string> const answers = LinesStartingWith(player.Output, "event 3001 VAR/0 option ");
  ASSERT_EQ(answers.size(), 1u) << player.Output;
  EXPECT_EQ(answers.front(), "event 3001 VAR/0 option 0 1453.10.1");
}

// devtool event shows each sample event on the first country where it holds (else the first
// with land), each option with the description of its effects; --from names the country the
// chain came from.
TEST_F(HeadlessEventsTest, DevtoolDescribesTheSampleEventsOptions)
{
  std::string const data = " '" PROJECT_SOURCE_DIR "/data'";
  struct SCase
  {
    char const* arguments;
    char const* scope;
    char const* valid;
    std::vector<char const*> effects;
  };
  SCase const cases[] = {
      // The quarrel waits for the marriage to Tirenza's house.
      {"event 3001", "scope: country VAR ", "valid no\n",
       {"  effects: The relations of Solmarine with Vardemark change by -25.\nWe gain a casus belli against Solmarine.\n"
        "(Solmarine): This leads to: The Envoy at the Gates.\n"}},
      {"event 3002 --country SOL --from VAR", "scope: country SOL province 0 ", "valid yes\n",
       {"option 0: Answer with the sword (weight 100.000)\n  effects: We are at war with Vardemark.\n",
        "option 1: Seal a friendship by marriage (weight 0.000)\n  effects: We enter an alliance with Vardemark.\n"
        "Our dynasty marries into the house of Vardemark.\nThe relations of Vardemark with Solmarine change by 50.\n"}},
      {"event 3003", "scope: country TIR ", "valid yes\n", {"  effects: Alfonso III takes the throne."}},
      {"event 3004", "scope: country KEL ", "valid yes\n", {"  effects: A general of strength 40 joins us."}},
      // The chronicle's texts: the country's values, its court's advisors by their types (an
      // advisor type without one stays unfilled), the year of today's day number.
      {"event 1003 --country VAR", "scope: country VAR ", "valid yes\n",
       {"title text: The Chronicle of Vardemark in 1453\n",
        "desc text: Under Harald II of Vardemark the faith is Dawnfaith and the court sits in Vardholm.",
        "the treasurer Aldric Venn,", "the diplomat NO_TEXT_FOR_KEY DIPLOMAT"}},
      // No country in the scope: the province's controller's.
      {"event 1003 --province 2", "province 2 ", "valid yes\n", {"title text: The Chronicle of Ossmeria in 1453\n"}},
  };
  for (SCase const& entry : cases)
  {
    SRun const run = Devtool(std::string(entry.arguments) + data);
    ASSERT_EQ(run.nStatus, 0) << entry.arguments << "\n" << run.Output;
    EXPECT_NE(run.Output.find(entry.scope), std::string::npos) << entry.arguments << "\n" << run.Output;
    EXPECT_NE(run.Output.find(entry.valid), std::string::npos) << entry.arguments;
    for (char const* effect : entry.effects)
      EXPECT_NE(run.Output.find(effect), std::string::npos) << entry.arguments << ": " << effect << "\n" << run.Output;
  }
  EXPECT_EQ(Devtool("event 3002 --from ZZZ" + data).nStatus, 1);
}

// The player's window of an event left open at a save comes back with the load: the saved
// firing keeps its scope and the day the window opened, the loaded game answers option 0 on the
// day the game played through does, and a save, load and save writes the same bytes. A save
// written before windows were kept (no "opened") opens the window from the day it is loaded.
TEST_F(HeadlessEventsTest, APlayersOpenWindowComesBackWithItsDeadlineAfterALoad)
{
  std::string const game = " --player VAR --start 1453.5.30 --script '" PROJECT_SOURCE_DIR "/data/scripts/requests.txt'";
  std::string const window = game + " --console 'event 1001'";
  ASSERT_EQ(Headless(window + " --days 5 --save '" + Path("a.qrv") + "'").nStatus, 0);
  std::string const saved = Contents(Path("a.qrv"));
  std::string const firing = "    select_event_option={\n        id=1001\n        country=\"VAR\"\n        province=0\n"
                             "        opened=yes\n        date={\n            year=1453\n            month=4\n"
                             "            day=29\n        }\n        scope={\n            country=\"VAR\"\n"
                             "            seed=41\n        }\n    }\n";
  EXPECT_NE(saved.find(firing), std::string::npos) << saved.substr(saved.rfind("\nevent={"));
  SRun const again = Headless("--player VAR --days 0 --load '" + Path("a.qrv") + "' --save '" + Path("b.qrv") + "'");
  ASSERT_EQ(again.nStatus, 0) << again.Output;
  EXPECT_EQ(Contents(Path("b.qrv")), saved);

  auto answers = [](SRun const& run) { return LinesStartingWith(run.Output, "event 1001 VAR/0 option"); };
  SRun const through = Headless(window + " --days 135 --log");
  SRun const loaded = Headless("--player VAR --days 130 --log --load '" + Path("a.qrv") + "' --save '" + Path("c.qrv") + "'");
  ASSERT_EQ(loaded.nStatus, 0) << loaded.Output;
  ASSERT_EQ(answers(through), std::vector<std::string>{"event 1001 VAR/0 option 0 1453.10.1"}) << through.Output;
  EXPECT_EQ(answers(loaded), answers(through)) << loaded.Output;
  // The requests Vardemark has not answered reach its dialogs again on the first day.
  for (char const* request : {"\nreply dialog 3 allianceaction from TIR 1453.6.5", "\nreply dialog 9 callaction from TIR 1453.6.5"})
    EXPECT_NE(loaded.Output.find(request), std::string::npos) << request << "\n" << loaded.Output;
  EXPECT_EQ(Contents(Path("c.qrv")).find(firing), std::string::npos) << "answered";

  // The same save as written before: the firing alone. Its window counts from 1453.6.4.
  std::string old = saved;
  std::size_t const at = old.find(firing);
  ASSERT_NE(at, std::string::npos);
  old.replace(at, firing.size(), "    select_event_option={\n        id=1001\n        country=\"VAR\"\n        province=0\n    }\n");
  std::ofstream(Path("old.qrv"), std::ios::binary) << old;
  SRun const older = Headless("--player VAR --days 130 --log --load '" + Path("old.qrv") + "'");
  ASSERT_EQ(older.nStatus, 0) << older.Output;
  EXPECT_NE(older.Output.find("Saved event firing 1001 has no opening day, its window counts from 1453.6.4"),
            std::string::npos)
      << older.Output;
  EXPECT_EQ(answers(older), std::vector<std::string>{"event 1001 VAR/0 option 0 1453.10.5"}) << older.Output;
}
