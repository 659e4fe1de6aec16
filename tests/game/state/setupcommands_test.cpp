// The setup, session and player commands: what each changes on the game state and tells the
// screens, who may give it, and that each survives both encodings and the replay list.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/blob.h"
#include "engine/foundation/keywords.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/writer.h"
#include "engine/frame/settings.h"
#include "engine/session/server.h"
#include "game/state/bookmark.h"
#include "game/state/controlcommands.h"
#include "game/state/frontendcommands.h"
#include "game/state/historydatabase.h"
#include "game/state/ingamempcommands.h"
#include "game/state/lobbyinterface.h"
#include "stateworld.h"
#include "tests/engine/foundation/scriptfixture.h"

namespace
{
// The screen in front, as the front end and the in-game idler answer the setup commands.
class CSetupIdler : public CRecordingIdler
{
public:
  void ApplyBookmark(CBookmark const& bookmark) override
  {
    m_Events.push_back("bookmark " + bookmark.GetDate().GetQrvString().GetStdString());
  }
  void ClearBookmark() override { m_Events.push_back("clear bookmark"); }
  void AddSave(CBlob* save) override { m_Saves.emplace_back(save); }
  void NotifyLoadStart() override { m_Events.push_back("load start"); }
  void PreformeGameStart() override { m_Events.push_back("start"); }
  void Pause(bool forced, CString const& name) override
  {
    m_bPaused = !m_bPaused;
    m_Events.push_back(std::string(forced ? "forced " : "") + "pause " + name.GetStdString());
  }
  bool IsPaused() override { return m_bPaused; }
  void Autosave(bool start) override { m_Events.push_back(start ? "autosave due" : "autosave done"); }
  void UseFrontendMapColours() override { m_Events.push_back("frontend colours"); }

  bool m_bPaused = false;
  std::vector<std::unique_ptr<CBlob> > m_Saves;
};

// The setup screen and the in-game lobby as the registry holds them.
class CLobbyRecorder : public CReferenceObject, public CLobbyInterface, public CIngameLobbyInterface
{
public:
  explicit CLobbyRecorder(CID const& id) { Create(id, CString()); }
  void HumanAdded(CHuman& human) override { Note("added", human); }
  void HumanRemoved(CHuman& human) override { Note("removed", human); }
  void ContollerSet(CHuman& human) override { Note("controller", human); }
  void ResetGame(bool clear) override { m_Events.push_back(clear ? "reset clear" : "reset"); }
  void PlayerArrived(CString const& name, int machine) override
  {
    m_Events.push_back("arrived " + name.GetStdString() + " " + std::to_string(machine));
  }
  void PlayerLeft(CString const& name, int machine) override
  {
    m_Events.push_back("left " + name.GetStdString() + " " + std::to_string(machine));
  }
  void Note(char const* what, CHuman const& human)
  {
    m_Events.push_back(std::string(what) + " " + human.GetName().GetStdString() + " " + human.GetCountry().GetTag());
  }
  std::vector<std::string> m_Events;
};

// A world whose screen in front is the setup idler; the local machine is machine 1.
class CSetupWorld : public CStateWorld
{
public:
  CSetupWorld()
  {
    if (!CReferenceObject::IsInited())
      CReferenceObject::TotalInit(0, 1);
    m_Setup.m_pSession = m_pSession.get();
    State().SetGraphicsOwner(&m_Setup);
  }
  ~CSetupWorld()
  {
    State().SetGraphicsOwner(&m_Idler);
    CHistoryDataBase::UninitialiseInstance();
  }

  // Runs a command as the session does when it comes due: checked, then executed.
  static bool Run(CCommand&& command)
  {
    if (!command.IsValid())
      return false;
    command.Execute();
    return true;
  }
  void Seat(char const* name, int machine) { Run(CAddPlayer(CString(name), machine, true)); }
  void Take(int machine, char const* country, char const* other = "---")
  {
    Run(CSetCountryControllerCommand(Tag(country), Tag(other), machine));
  }
  CGameState::ControllerType Controller(char const* country) { return State().GetController(Tag(country)); }

  CSetupIdler m_Setup;
};

std::string BinaryBytes(CCommand& command)
{
  std::unique_ptr<CBlob> blob(CServer::SerializeCommand(command));
  return std::string(blob->GetData(), blob->GetSize());
}

std::string TextBytes(CCommand& command)
{
  CBlob blob;
  {
    CWriter writer(new CMemoryFile(&blob, true, FILE_TYPE_TEXT));
    writer.Write(command.GetSpecificTokenType(), static_cast<CPersistent&>(command));
  }
  return std::string(blob.GetData(), blob.GetSize());
}

CBookmark MakeBookmark()
{
  SScriptInput input("name = \"BM_TEST\" desc = \"BM_TEST_DESC\" date = \"1500.1.1\" country = AAA country = BBB }");
  auto reader = input.TextReader();
  CBookmark bookmark;
  bookmark.Read(*reader);
  return bookmark;
}

TEST(SetupCommands, EachSurvivesBothEncodingsDefaultAndFilledAndIsReplayedAsListed)
{
  CSetupWorld world;
  CBlob save;
  save.Append("date = 1500.1.1", 15);
  CArray<int> options;
  for (int i = 0; i < 13; ++i)
    options.Add(i % 3);
  struct SCase
  {
    CCommand* filled;
    bool synch;
  };
  SCase const cases[] = {
      {new CSelectBookmark(MakeBookmark()), true},
      {new CClearBookmark(), true},
      {new CSetGamePlayOptions(options), true},
      {new CLoadGame(&save), true},
      {new CLoadGameStart(), true},
      {new CStartGame(), true},
      {new CResetGame(true), true},
      {new CQuit(), true},
      {new CSetHistoryDate(CQRVDate(CString("1500.2.3"))), true},
      {new CAddPlayer(CString("Anna"), 4, false), true},
      {new CSetCountryControllerCommand(world.Tag("AAA"), world.Tag("BBB"), 3), true},
      {new CClearAllControllersCommand(), true},
      {new CStartAICommand(world.Tag("CCC")), false},
      {new CPlayerConnected(CString("Anna"), 4, false, nullptr), true},
      {new CSetRandomSeed(99, 5), true},
      {new CPauseGame(CString("Anna"), true, true), true},
      {new CAutosave(true), false},
  };
  CValueAssociativeArray<CString, void const*> context;
  for (SCase const& c : cases)
  {
    int const token = c.filled->GetSpecificTokenType();
    CCommand* prototype = CCommandFactory::FindPrototype(CCommand::CKey(static_cast<uint32_t>(token)));
    ASSERT_NE(prototype, nullptr) << token;
    EXPECT_EQ(prototype->MustSynch(), c.synch) << token;
    EXPECT_EQ(c.filled->MustSynch(), c.synch) << token;
    for (CCommand* command : {prototype, c.filled})
    {
      std::string const binary = BinaryBytes(*command);
      std::unique_ptr<CCommand> back(CServer::ReadCommand(binary.data(), static_cast<uint32_t>(binary.size()), context,
                                                          CString("game")));
      ASSERT_NE(back, nullptr) << token;
      EXPECT_EQ(BinaryBytes(*back), binary) << token;
      std::string const text = TextBytes(*command);
      SScriptInput input(text);
      auto reader = input.TextReader();
      std::unique_ptr<CCommand> fromText(CCommandFactory::ReadCommand(*reader));
      ASSERT_NE(fromText, nullptr) << text;
      EXPECT_EQ(TextBytes(*fromText), text) << token;
      EXPECT_EQ(BinaryBytes(*fromText), binary) << token;
    }
    delete c.filled;
  }
}

TEST(SetupCommands, TwoHumansTakingOneCountry)
{
  struct SCase
  {
    int firstMachine, lastMachine;
    bool shared;
    CGameState::ControllerType controller;
  };
  // Machine 1 is this machine, the host: its player may join another on a country, and the
  // country is local then. A joined machine's player never joins one, though both choices
  // passed the host's check on arrival (one batch): the second is refused when it runs.
  for (SCase const c : {SCase{2, 1, true, CGameState::CONTROLLER_LOCAL}, SCase{1, 2, false, CGameState::CONTROLLER_LOCAL},
                        SCase{3, 2, false, CGameState::CONTROLLER_REMOTE}})
  {
    CSetupWorld world;
    world.Seat("first", c.firstMachine);
    world.Seat("last", c.lastMachine);
    EXPECT_TRUE(CSetupWorld::Run(CSetCountryControllerCommand(world.Tag("AAA"), CCountryTag(), c.firstMachine)));
    EXPECT_EQ(CSetupWorld::Run(CSetCountryControllerCommand(world.Tag("AAA"), CCountryTag(), c.lastMachine)), c.shared);
    CHuman const& first = world.State().GetHuman(c.firstMachine);
    CHuman const& last = world.State().GetHuman(c.lastMachine);
    EXPECT_TRUE(first.IsPrimaryLocal());
    EXPECT_FALSE(last.IsPrimaryLocal());
    EXPECT_EQ(first.GetCountry(), world.Tag("AAA"));
    EXPECT_EQ(last.GetCountry().IsCountry(), c.shared);
    EXPECT_EQ(world.Controller("AAA"), c.controller);
  }
}

TEST(SetupCommands, GivingUpACountryHandsItToTheComputerOnlyWhenNobodyElsePlaysIt)
{
  CSetupWorld world;
  CLobbyRecorder lobby(METASERVER_LOBBYHANDLER);
  world.Seat("one", 1);
  world.Seat("two", 2);
  world.Take(2, "AAA");
  world.Take(1, "AAA");
  // One still plays AAA when two moves on to BBB: AAA keeps the controller one's command gave.
  world.Take(2, "BBB", "AAA");
  EXPECT_EQ(world.Controller("AAA"), CGameState::CONTROLLER_LOCAL);
  EXPECT_FALSE(world.m_pLogger->Contains("AI will control "));
  world.Take(1, "CCC", "AAA");
  EXPECT_EQ(world.Controller("AAA"), CGameState::CONTROLLER_AI);
  EXPECT_EQ(world.Controller("CCC"), CGameState::CONTROLLER_LOCAL);
  EXPECT_EQ(world.State().GetPlayer(), world.Tag("CCC"));
  EXPECT_TRUE(world.m_pLogger->Contains("AI will control ", LogCategory::AI));
  EXPECT_TRUE(world.m_pLogger->Contains("Local player will control ", LogCategory::AI));
  EXPECT_TRUE(world.m_pLogger->Contains("Remote player will control ", LogCategory::AI));
  std::vector<std::string> const expected = {"added one ---",     "added two ---",     "controller two AAA",
                                             "controller one AAA", "controller two BBB", "controller one CCC"};
  EXPECT_EQ(lobby.m_Events, expected);
}

TEST(SetupCommands, ControllerForNoCountryOrForAMachineWithoutHuman)
{
  CSetupWorld world;
  world.Seat("one", 1);
  world.Take(1, "AAA");
  // "XXX" names no country: the command is skipped whole, AAA is not released.
  CSetCountryControllerCommand unnamed(CCountryTag("XXX", 0), world.Tag("AAA"), 1);
  EXPECT_FALSE(unnamed.IsValid());
  EXPECT_EQ(world.Controller("AAA"), CGameState::CONTROLLER_LOCAL);
  // A machine without human: the country given up is released (one still plays AAA, which
  // stays), then the error stops it.
  world.State().SetController(world.Tag("CCC"), CGameState::CONTROLLER_REMOTE);
  world.Take(7, "BBB", "CCC");
  world.Take(7, "BBB", "AAA");
  EXPECT_EQ(world.Controller("CCC"), CGameState::CONTROLLER_AI);
  EXPECT_EQ(world.Controller("AAA"), CGameState::CONTROLLER_LOCAL);
  EXPECT_EQ(world.Controller("BBB"), CGameState::CONTROLLER_AI);
  EXPECT_TRUE(world.m_pLogger->Contains("Attempted to assign BBB to nonextistant human 7", LogCategory::GAME_ERROR));
}

// The host's step for a lost player: no country ("---") for his human, his country to the
// computer unless another human plays it too.
TEST(SetupCommands, ALostPlayersHumanKeepsNoCountryAndHisCountryGoesToTheComputer)
{
  CSetupWorld world;
  CLobbyRecorder lobby(METASERVER_LOBBYHANDLER);
  world.Seat("one", 1);
  world.Seat("two", 2);
  world.Seat("three", 3);
  world.Take(2, "BBB");
  world.Take(3, "CCC");
  world.Take(1, "CCC");
  EXPECT_TRUE(CSetupWorld::Run(CSetCountryControllerCommand(CCountryTag(), world.Tag("BBB"), 2)));
  EXPECT_TRUE(CSetupWorld::Run(CSetCountryControllerCommand(CCountryTag(), world.Tag("CCC"), 3)));
  EXPECT_FALSE(world.State().GetHuman(2).GetCountry().IsCountry());
  EXPECT_FALSE(world.State().GetHuman(3).GetCountry().IsCountry());
  EXPECT_EQ(world.Controller("BBB"), CGameState::CONTROLLER_AI);
  EXPECT_EQ(world.Controller("CCC"), CGameState::CONTROLLER_LOCAL) << "one still plays it";
  EXPECT_EQ(world.State().GetHumans().GetSize(), 3);
  EXPECT_EQ(lobby.m_Events.back(), "controller three ---");
}

TEST(SetupCommands, PlayersJoinAndLeave)
{
  CSetupWorld world;
  EXPECT_FALSE(CAddPlayer(CString(), 2, true).IsValid());
  EXPECT_FALSE(CAddPlayer(CString("nobody"), -1, true).IsValid());
  EXPECT_TRUE(CAddPlayer(CString("nobody"), -1, false).IsValid());
  world.Seat("one", 1);
  world.Seat("two", 2);
  // No second player of a name; a machine may name its own player again.
  EXPECT_FALSE(CAddPlayer(CString("one"), 3, true).IsValid());
  EXPECT_TRUE(CAddPlayer(CString("two"), 2, true).IsValid());
  // A kick of one who never arrived (id -1, as another awaited player's) removes that one alone.
  world.State().AddHuman(CHuman(CString("late"), -1));
  world.State().AddHuman(CHuman(CString("later"), -1));
  CSetupWorld::Run(CAddPlayer(CString("later"), -1, false));
  ASSERT_EQ(world.State().GetHumans().GetSize(), 3);
  EXPECT_EQ(world.State().GetHumans().GetTail()->GetName(), CString("late"));
  CSetupWorld::Run(CAddPlayer(CString("late"), -1, false));
  ASSERT_EQ(world.State().GetHumans().GetSize(), 2);
  world.Take(2, "BBB");
  CSetupWorld::Run(CAddPlayer(CString("two"), 2, false));
  ASSERT_EQ(world.State().GetHumans().GetSize(), 1);
  EXPECT_EQ(world.State().GetHumans().GetHead()->GetName(), CString("one"));
  world.Take(1, "AAA");
  CSetupWorld::Run(CClearAllControllersCommand());
  EXPECT_EQ(world.Controller("AAA"), CGameState::CONTROLLER_AI);
  EXPECT_FALSE(world.State().GetHuman(1).GetCountry().IsCountry());
  EXPECT_TRUE(world.State().GetHuman(1).IsPrimaryLocal());
}

TEST(SetupCommands, StartDateToTheGameDateAppliesNoHistoryYetRefreshesTheMap)
{
  CSetupWorld world;
  CSettings::AccessInstance()->GetMapRenderOptions()->SetMapOptions(0);
  CSetupWorld::Run(CSetHistoryDate(world.State().GetDate()));
  EXPECT_FALSE(world.m_pLogger->Contains("Executing History from"));
  EXPECT_EQ(world.m_Setup.m_Events, std::vector<std::string>{"frontend colours"});
  EXPECT_EQ(CSettings::AccessInstance()->GetMapRenderOptions()->GetMode(), CMapRenderingOptions::MODE_POLITICAL);
  CSetupWorld::Run(CSetHistoryDate(CQRVDate(CString("1500.1.1"))));
  EXPECT_EQ(world.State().GetDate().GetQrvString(), CString("1500.1.1"));
  EXPECT_TRUE(world.m_pLogger->Contains("Executing History from 1453.5.30 to  1500.1.1"));
  CSettings::UninitialiseInstance();
}

TEST(SessionCommands, SeedWithCountIsTheSeedAdvancedByThatManyDrawsAndClearsTheChecks)
{
  CSetupWorld world;
  CSystem::_nSeed = 4321;
  CSystem::_nRandomCount = 0;
  CRandom::SynchronisedSeed();
  std::vector<int> drawn;
  for (int i = 0; i < 7; ++i)
    drawn.push_back(CRandom::GetInteger(RANDOM_UNSPECIFIED));
  CSetupWorld::Run(CSetRandomSeed(4321, 5));
  EXPECT_EQ(CSystem::_nSeed, 4321);
  EXPECT_EQ(CSystem::_nRandomCount, 5);
  EXPECT_EQ(world.State().GetStoredSeed(), 4321);
  EXPECT_EQ(world.State().GetStoredRandomCount(), 5);
  EXPECT_EQ(CRandom::GetInteger(RANDOM_UNSPECIFIED), drawn[5]);
  EXPECT_EQ(CRandom::GetInteger(RANDOM_UNSPECIFIED), drawn[6]);
}

TEST(SessionCommands, PauseAutosaveAndTheLobby)
{
  CSetupWorld world;
  CSetupWorld::Run(CPauseGame(CString("Anna"), false, true));
  CSetupWorld::Run(CPauseGame(CString("Anna"), false, true));
  EXPECT_TRUE(world.m_Setup.m_bPaused);
  CSetupWorld::Run(CPauseGame(CString("Anna"), false, false));
  EXPECT_FALSE(world.m_Setup.m_bPaused);
  CSetupWorld::Run(CAutosave(false));
  std::vector<std::string> const expected = {"pause Anna", "pause Anna", "autosave done"};
  EXPECT_EQ(world.m_Setup.m_Events, expected);

  CPlayerConnected gone(CString("Anna"), 2, true, nullptr);
  EXPECT_FALSE(gone.IsValid());
  CLobbyRecorder lobby(INGAMELOBBY);
  EXPECT_TRUE(CSetupWorld::Run(CPlayerConnected(CString("Anna"), 2, true, &lobby)));
  EXPECT_TRUE(CSetupWorld::Run(CPlayerConnected(CString("Anna"), 2, false, &lobby)));
  EXPECT_EQ(lobby.m_Events, (std::vector<std::string>{"arrived Anna 2", "left Anna 2"}));
}

TEST(SetupCommands, SavedGamesBookmarksResetAndQuitReachTheScreens)
{
  CSetupWorld world;
  EXPECT_FALSE(CLoadGame(nullptr).IsValid());
  CBlob save;
  save.Append("saved", 5);
  CLoadGame load(&save);
  CSetupWorld::Run(std::move(load));
  CLoadGame again(&save);
  CSetupWorld::Run(std::move(again));
  ASSERT_EQ(world.m_Setup.m_Saves.size(), 2u);
  EXPECT_NE(world.m_Setup.m_Saves[0].get(), world.m_Setup.m_Saves[1].get());
  EXPECT_EQ(std::string(world.m_Setup.m_Saves[1]->GetData(), world.m_Setup.m_Saves[1]->GetSize()), "saved");

  // A whole list of thirteen values, each inside its row, reaches the settings.
  CArray<int> options;
  for (int value : {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1})
    options.Add(value);
  CSetupWorld::Run(CSetGamePlayOptions(options));
  EXPECT_EQ(world.State().GetGamePlaySettings().GetValue(1), 2);
  EXPECT_EQ(world.State().GetGamePlaySettings().GetValue(12), 1);

  CSetupWorld::Run(CResetGame(true)); // nobody to tell
  CSetupWorld::Run(CQuit());
  CSetupWorld::Run(CSelectBookmark(MakeBookmark()));
  CSetupWorld::Run(CClearBookmark());
  CSetupWorld::Run(CLoadGameStart());
  CSetupWorld::Run(CStartGame());
  std::vector<std::string> const expected = {"bookmark 1500.1.1", "clear bookmark", "load start", "start"};
  EXPECT_EQ(world.m_Setup.m_Events, expected);
  CLobbyRecorder lobby(METASERVER_LOBBYHANDLER);
  CSetupWorld::Run(CResetGame(true));
  EXPECT_EQ(lobby.m_Events, std::vector<std::string>{"reset clear"});
}

TEST(SetupCommands, WhoMayGiveThem)
{
  CSetupWorld world;
  CHuman dropped("dropped", 3);
  dropped.SetCountry(world.Tag("BBB"));
  world.State().AddHuman(dropped);
  struct SCase
  {
    char const* what;
    CCommand* command;
    bool fromHost, fromTwo, fromThree;
  };
  SCase const cases[] = {
      {"start", new CStartGame(), true, false, false},
      {"bookmark", new CSelectBookmark(), true, false, false},
      {"start date", new CSetHistoryDate(), true, false, false},
      {"seed", new CSetRandomSeed(1, 0), true, false, false},
      {"autosave", new CAutosave(true), true, false, false},
      {"clear controllers", new CClearAllControllersCommand(), true, false, false},
      {"player of machine 2", new CAddPlayer(CString("two"), 2, true), true, true, false},
      {"controller of machine 3", new CSetCountryControllerCommand(world.Tag("AAA"), CCountryTag(), 3), true, false,
       true},
      // A joined machine chooses only a country no other human plays, and never none.
      {"controller of machine 2 for the dropped player's country",
       new CSetCountryControllerCommand(world.Tag("BBB"), CCountryTag(), 2), true, false, false},
      {"controller of machine 3 for no country", new CSetCountryControllerCommand(CCountryTag(), world.Tag("AAA"), 3),
       true, false, false},
      {"player of machine 2 under the dropped player's name", new CAddPlayer(CString("dropped"), 2, true), false, false,
       false},
      // As the chat shows a name: trimmed, without colour codes, in any case.
      {"player of machine 2 as \"Dropped\"", new CAddPlayer(CString("Dropped"), 2, true), false, false, false},
      {"player of machine 2 as \" dropped \"", new CAddPlayer(CString(" dropped "), 2, true), false, false, false},
      {"player of machine 2 as \"dropped\xA7W\"", new CAddPlayer(CString("dropped\xA7W"), 2, true), false, false,
       false},

      {"lobby arrival of machine 2", new CPlayerConnected(CString("two"), 2, true, nullptr), true, true, false},
      // A pause only for the sender's own human, and never forced (that one is local only).
      {"pause of machine 3's player", new CPauseGame(CString("dropped"), false, false), false, false, true},
      {"pause of no player", new CPauseGame(), false, false, false},
      {"forced pause of machine 3's player", new CPauseGame(CString("dropped"), true, false), false, false, false},
      // BBB's player is still listed though his machine dropped: the host hands it over.
      {"computer for BBB", new CStartAICommand(world.Tag("BBB")), true, false, true},
  };
  for (SCase const& c : cases)
  {
    EXPECT_EQ(c.command->IsAllowedFrom(1), c.fromHost) << c.what;
    EXPECT_EQ(c.command->IsAllowedFrom(2), c.fromTwo) << c.what;
    EXPECT_EQ(c.command->IsAllowedFrom(3), c.fromThree) << c.what;
    delete c.command;
  }
  EXPECT_EQ(CAddPlayer::ComparableName(CString("  \xC4NGEL\xA7R \xD7 ")), CString("\xE4ngel \xD7"));
  // Once the game has started, only the host gives a controller.
  world.State().MarkStartExecuted();
  CSetCountryControllerCommand late(world.Tag("AAA"), CCountryTag(), 2);
  EXPECT_TRUE(late.IsAllowedFrom(1));
  EXPECT_FALSE(late.IsAllowedFrom(2));
  // A player who leaves the running game with a country leaves as a lost machine: his own
  // removal is not taken (the host lets his machine go); the host's removal is.
  CAddPlayer leaving(CString("dropped"), 3, false);
  EXPECT_FALSE(leaving.IsAllowedFrom(3));
  EXPECT_TRUE(leaving.IsAllowedFrom(1));
  // Every setup page posts the date; the host drops the others' copies without a line.
  EXPECT_FALSE(CSetHistoryDate().IsRefusalLogged());
  EXPECT_TRUE(CStartGame().IsRefusalLogged());
}
} // namespace
