// The developer console over a small game: its 16 lines and history, exact command words, the
// refusal in a multiplayer game, the player's cheats, the tag lookup, events, investment and
// dummy humans, and the screen's side reached through the idler. Its lines go to a record.
#include "tests/game/country/ruleworld.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/country/distributionsetting.h"
#include "game/country/envoy.h"
#include "game/rules/technology.h"
#include "game/script/event.h"
#include "game/script/eventmanager.h"
#include "game/script/eventwindow.h"
#include "game/state/console.h"
#include "game/state/human.h"
#include "tests/engine/foundation/scriptfixture.h"

namespace
{
// Builds the key for the IsFired lookup; fields other than event and country keep their defaults.
CEventManager::SFiring Firing(int event, CCountryTag const& country)
{
  CEventManager::SFiring firing;
  firing.event = event;
  firing.country = country;
  return firing;
}

// Plays both the idler and the screen, which is why the fixture passes the same object twice to
// CConsole. Calls to the screen become text in m_Screen in the order they arrive, so a test can
// compare the whole sequence at once.
class CConsoleIdler : public CMessageRecordingIdler, public CConsoleScreen
{
public:
  bool IsMultiplayer() const override { return m_bMultiplayer; }
  // The request is recorded before it is answered, so a refused window leaves an entry too. Only
  // "known_window" succeeds, which gives the console both outcomes.
  bool OpenWindow(CString const& layout) override
  {
    m_Screen.push_back("open " + layout.GetStdString());
    return layout == CString("known_window");
  }
  void CloseWindow() override { m_Screen.push_back("close"); }
  void ReloadInterfaceFile(CString const& path) override { m_Screen.push_back("reload " + path.GetStdString()); }
  void ToggleFullscreen() override { m_Screen.push_back("fullscreen"); }
  // Takes ownership of the window: its event number and country tag are copied into the record
  // first, then it is deleted.
  void AddEventWindow(CEventWindow* window) override
  {
    m_Screen.push_back("event window " + std::to_string(window->GetEvent()->GetNumber()) + " " +
                       window->GetScope().GetCountry().GetTag());
    delete window;
  }

  bool m_bMultiplayer = false;
  std::vector<std::string> m_Screen;
};

class ConsoleTest : public RuleWorldTest
{
protected:
  // The base set-up must come first, since the session, provinces and countries used here come
  // from it. AAA gets province 1 as its capital and becomes the player, the country the cheats act
  // on.
  void SetUp() override
  {
    RuleWorldTest::SetUp();
    m_Console.m_pSession = m_pSession.get();
    State().SetGraphicsOwner(&m_Console);
    m_Provinces[1]->SetOwner(Tag("AAA"), State().GetDate(), false);
    Country("AAA").SetCapital(1);
    State().SetPlayer(Tag("AAA"));
    m_pConsole = std::make_unique<CConsole>(&m_Console, &m_Console);
    m_pConsole->SetListener([this](CString const& line) { m_Printed.push_back(line.GetStdString()); });
  }
  void TearDown() override
  {
    // The console goes before the world it works on, and before m_Printed, which its listener
    // writes to and which is declared later and so would be destroyed first.
    m_pConsole.reset();
    // The last text is static and outlives the console, so it is cleared to keep it out of the
    // next test.
    CConsole::ClearLastConsoleText();
    State().SetPlayer(CCountryTag());
    RuleWorldTest::TearDown();
  }

  // What typing the line printed.
  std::vector<std::string> Type(std::string const& line)
  {
    // Clearing first means the result holds only what this one line printed.
    m_Printed.clear();
    m_pConsole->HandleInput(CString(line.c_str()));
    return m_Printed;
  }
  // The parentheses of this call keep the commas of a braced list from splitting the arguments of
  // EXPECT_EQ.
  static std::vector<std::string> Lines(std::initializer_list<char const*> lines)
  {
    return std::vector<std::string>(lines.begin(), lines.end());
  }

  CConsoleIdler m_Console;
  std::unique_ptr<CConsole> m_pConsole;
  std::vector<std::string> m_Printed;
};

TEST_F(ConsoleTest, SixteenLinesAndSixteenEntriesOfHistoryNewestFirst)
{
  for (int i = 0; i < 17; ++i)
    m_pConsole->AddLine(CString(i));
  ASSERT_EQ(m_pConsole->GetLines().size(), 16u);
  EXPECT_EQ(m_pConsole->GetLines().front(), CString(1));
  EXPECT_EQ(CConsole::GetLastConsoleText(), CString(16));

  // The padding of spaces and a tab must be gone from the history. As with the lines, word0 is
  // pushed out, but here the newest entry is at the head.
  for (int i = 0; i < 17; ++i)
    Type("  word" + std::to_string(i) + " \t");
  CList<CString> const& history = m_pConsole->GetHistory();
  ASSERT_EQ(history.GetSize(), 16);
  EXPECT_EQ(history.GetHeadData(), CString("word16"));
  EXPECT_EQ(history.GetTailData(), CString("word1"));
  EXPECT_EQ(m_pConsole->GetHistoryPosition(), -1);
  // A blank line prints nothing, yet it still enters the history as an empty string.
  EXPECT_TRUE(Type("   ").empty());
  EXPECT_EQ(m_pConsole->GetHistory().GetHeadData(), CString());
}

TEST_F(ConsoleTest, CommandsAreExactAndActOnThePlayersCountry)
{
  CCountry& player = Country("AAA");
  // Lowers stability beforehand so that the 3 expected at the end is the work of the command.
  player.DecreaseStability(CFixedPoint(6));
  CFixedPoint const treasury = player.GetTreasury();
  CFixedPoint const prestige = player.GetPrestige();
  struct SCase
  {
    char const* line;
    std::vector<std::string> printed;
  };
  // The cases share one console and one country, so their order matters: the first "fow 2" turns
  // the fog on and the same line again turns it off. An empty list means only that nothing was
  // printed; "fullscreen" is silent but still reaches the screen.
  SCase const cases[] = {
      {"Cash", {}},
      {"cash", Lines({"Now we have cash!"})},
      {"stability", Lines({"Stability for the people!"})},
      {"prestige", Lines({"Glory to us!"})},
      {"spy", Lines({"Spies added!"})},
      {"colonist", Lines({"Colonists added!"})},
      {"crash", {}},
      {"fow 2", Lines({"Fog Of War turned on."})},
      {"fow 2", Lines({"Fog Of War turned off."})},
      {"fow 99999", {}},
      {"revolt -1", {}},
      {"tag", {}},
      {"tag  AAA", {}},  // two spaces: an empty argument
      {"tag aaa", {}},
      {"tag XXX", {}},
      {"die ZZZ", {}},
      {"view AAA", Lines({"Which?"})},
      {"window", Lines({"Valid commands are: open  close"})},
      {"window open", Lines({"Valid commands are: open <windowName> close"})},
      {"window open nowhere", Lines({"Couldn't find that window."})},
      {"window open known_window", {}},
      {"window close", {}},
      {"reload", Lines({"Valid arguments are: file.gui"})},
      {"reload nothing.gui", Lines({"File interface\\nothing.gui doesn't exist."})},
      {"fullscreen", {}},
      {"invest nosuchtable", Lines({"Invalid technology."})},
      {"event 424242 XXX", Lines({"There is no event with ID #424242"})},
  };
  for (SCase const& c : cases)
    EXPECT_EQ(Type(c.line), c.printed) << c.line;
  // Exactly one payment of 5000: had "Cash" been accepted as well as "cash", the difference would
  // be 10000.
  EXPECT_EQ(player.GetTreasury(), treasury + CFixedPoint(5000));
  EXPECT_EQ(player.GetStability(), CFixedPoint(3));
  EXPECT_EQ(player.GetPrestige(), prestige + CFixedPoint::FromRaw(175));
  EXPECT_EQ(player.GetAmountOfEnvoys(ENVOY_SPY), CFixedPoint(5));
  // The missing file of "reload nothing.gui" is reported without a call to the screen, so no
  // reload entry appears.
  EXPECT_EQ(m_Console.m_Screen, Lines({"open nowhere", "open known_window", "close", "fullscreen"}));
  // Only the first three characters of the argument count as the tag, so AAAXYZ selects AAA,
  // whereas the lower-case "aaa" above selected nothing.
  EXPECT_EQ(Type("tag AAAXYZ"), std::vector<std::string>{"Now Playing - " + Tag("AAA").GetName().GetStdString()});
}

TEST_F(ConsoleTest, AMultiplayerGameRefusesEveryCommandButKeepsTheHistory)
{
  m_Console.m_bMultiplayer = true;
  CFixedPoint const treasury = Country("AAA").GetTreasury();
  EXPECT_EQ(Type("cash"), Lines({"No cheats in MP"}));
  EXPECT_EQ(Country("AAA").GetTreasury(), treasury);
  EXPECT_EQ(m_pConsole->GetHistory().GetHeadData(), CString("cash"));
}

TEST_F(ConsoleTest, InvestmentHumansAndEvents)
{
  Country("AAA").SetTechnologyGroup(CTechnologyDataBase::AccessInstance()->GetGroup(CString("western")), false);
  CTechnologyTable const* table = CTechnologyDataBase::AccessInstance()->GetTable(0);
  std::string const name = table->GetKey().GetStdString();
  CDistributionSetting* slider = nullptr;
  // Finds the slider whose tag is the key of the first technology table, so that the effect of
  // investing in that table can be measured.
  for (CDistributionSetting* setting : Country("AAA").GetDistribution())
    if (setting->GetTag() == table->GetKey())
      slider = setting;
  ASSERT_NE(slider, nullptr) << name;
  ASSERT_FALSE(slider->IsMaxed()) << name;
  slider->SetValue(CFixedPoint(1));  // the slider spends its share of what it receives
  // Pairs compare by level first and by progress only when levels are equal, so an investment that
  // raises the level counts as growth even if progress falls: (4, 10) is greater than (3, 90).
  auto const before = std::make_pair(slider->GetLevel(), slider->GetProgress());
  // Without an amount the command invests 500. The expected text is built with CString from a
  // float, so it follows that class's number format.
  EXPECT_EQ(Type("invest " + name), std::vector<std::string>{"Invested " + CString(500.0f).GetStdString() + " in " + name});
  EXPECT_GT(std::make_pair(slider->GetLevel(), slider->GetProgress()), before);
  EXPECT_EQ(Type("invest " + name + " 2.5"), std::vector<std::string>{"Invested " + CString(2.5f).GetStdString() + " in " + name});

  EXPECT_TRUE(Type("morehumans 3").empty());
  std::vector<std::pair<std::string, int>> humans;
  // Three humans are made, named by their index from "0", with session IDs counting up from 10.
  for (CHuman const& human : State().GetHumans())
    humans.emplace_back(human.GetName().GetStdString(), human.GetSessionID());
  EXPECT_EQ(humans, (std::vector<std::pair<std::string, int>>{{"0", 10}, {"1", 11}, {"2", 12}}));

  // The console finds the event manager's events; the player's test window is for a firing
  // the window's answer may consume.
  std::filesystem::path const events =
      std::filesystem::temp_directory_path() / ("console_events_" + std::to_string(::getpid()) + ".txt");
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // manager reads it.
  std::ofstream(events) << "country_event = { id = 4711 title = \"T\" desc = \"D\" option = { name = \"A\" } }\n";
  CEventManager* manager = CEventManager::AccessInstance();
  manager->ReadEventFile(CString(events.string().c_str()));
  std::filesystem::remove(events);
  EXPECT_EQ(Type("event 4712"), Lines({"There is no event with ID #4712"}));
  // The event is looked up before the tag: "event 424242 XXX" earlier complained of the event,
  // while here 4711 exists and the bad tag is reported.
  EXPECT_EQ(Type("event 4711 XXX"), Lines({"Target tag is invalid."}));
  std::vector<std::string> const printed = Type("event 4711");
  // Calling back() on an empty vector is undefined, so the test stops here if nothing was printed.
  // Only the final line is compared; others may precede it.
  ASSERT_FALSE(printed.empty());
  EXPECT_EQ(printed.back(), "Executed #4711");
  // With no tag given the event goes to the player's country. The single entry also shows that the
  // two refused lines opened no window.
  EXPECT_EQ(m_Console.m_Screen, Lines({"event window 4711 AAA"}));
  ASSERT_EQ(manager->GetFirings().size(), 1u);
  EXPECT_TRUE(manager->IsFired(Firing(4711, Country("AAA").GetTag())));
  // The manager is a shared instance, so it is dropped to keep event 4711 and its firing from
  // reaching later tests.
  CEventManager::UninitialiseInstance();
}
} // namespace
