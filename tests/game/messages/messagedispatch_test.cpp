/*
 * Sends messages through the message handler with a recording idler in place of the screen, and
 * checks what arrives there. The fixture installs the recorder as the state's graphics owner, and
 * Run updates the session so that posted orders take effect before the journal is compared.
 * Journal entries stay in the order of the calls, so the tests check sequence as well as content.
 * Further tests run the actions attached to messages, look up their owners after these are gone,
 * and call the handler's select and centre actions directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/logcategories.h"
#include "engine/foundation/referenceobject.h"
#include "game/diplomacy/war.h"
#include "game/messages/messagehandler.h"
#include "game/military/unit.h"
#include "game/state/commandinit.h"
#include "game/state/human.h"
#include "engine/session/commandfactory.h"
#include "tests/game/country/ruleworld.h"

namespace
{
// Records what the handler asks of the screen: pop-ups (kept, to click later), map texts, log
// lines, pauses, centring and dialogs.
class CScreenRecorder : public CMessageRecordingIdler
{
public:
  void ShowMessagePopup(CMessage* message) override
  {
    // The recorder takes ownership of the pop-up, so a test can run its action long after
    // DoMessage has returned.
    m_Popups.emplace_back(message);
    m_Journal.push_back("popup " + message->GetType()->GetName().GetStdString());
  }
  void AddMapText(CProvince const* province, CString const& text) override
  {
    m_Journal.push_back("map " + std::to_string(province->GetID()) + " " + text.GetStdString());
  }
  void LogMessage(CMessage const& message) override
  {
    // The log passes a reference, so a clone is kept. Running the action from m_Log therefore also
    // tests that Clone carries the action along.
    m_Log.emplace_back(message.Clone());
    m_Journal.push_back("log " + message.GetType()->GetName().GetStdString());
  }
  void Pause(bool forced, CString const& name) override
  {
    // The forced flag becomes part of the text, so an expected "pause MrHuman" also states that
    // the pause was not forced.
    m_Journal.push_back("pause " + name.GetStdString() + (forced ? " forced" : ""));
  }
  bool IsPaused() override { return m_bPaused; }
  bool IsMultiplayer() const override { return m_bMultiplayer; }
  void CenterToProvince(CProvince const* province) const override
  {
    // The interface makes this method const, so the journal is reached through a cast. That is
    // valid because the recorder in the fixture is not itself a const object.
    const_cast<CScreenRecorder*>(this)->m_Journal.push_back("centre " + std::to_string(province->GetID()));
  }
  void ShowInfoDialog(CString const& layout, CString const&, CString const&) override
  {
    m_Journal.push_back("dialog " + layout.GetStdString());
  }

  std::vector<std::string> m_Journal;
  std::vector<std::unique_ptr<CMessage>> m_Popups, m_Log;
  bool m_bPaused = false;
  bool m_bMultiplayer = false;
};

// An owner that the registry names by id and that may die before its log line.
class CMortalOwner : public CReferenceObject
{
public:
  explicit CMortalOwner(int& calls) : m_nCalls(calls) { Create(); }
  bool OnMessage(CMessage const&)
  {
    ++m_nCalls;
    return true;
  }
  // Refers to a counter in the test, which can still be read once the owner has been deleted.
  int& m_nCalls;
};

// Sets up a world with one human, the recorder as its screen and a capital for AAA at province 3,
// which is where "map 3" and "centre 3" in the expected journals come from.
class MessageDispatch : public RuleWorldTest
{
protected:
  void SetUp() override
  {
    RuleWorldTest::SetUp();
    // The registry of reference objects is process-wide and may already be running from an earlier
    // test, so it is started once.
    if (!CReferenceObject::IsInited())
      CReferenceObject::TotalInit(0, 1);
    // One known key serves as the probe for whether the orders are registered. TearDown removes
    // them again, so the next test registers them anew.
    if (CCommandFactory::FindPrototype(CCommand::CKey(597)) == nullptr)
      InitOrders();
    // The human is added under the session's own id; the switch test relies on GetLocalHuman
    // returning this one.
    State().AddHuman(CHuman(CString("MrHuman"), static_cast<int>(m_pSession->GetInternalSessionID())));
    m_Screen.m_pSession = m_pSession.get();
    State().SetGraphicsOwner(&m_Screen);
    Country("AAA").SetCapital(3, false);
    m_pHandler = CMessageHandler::AccessInstance();
  }
  void TearDown() override
  {
    // m_Screen is a member and outlives TearDown, so the messages it holds are released here,
    // while the world and their types still exist.
    m_Screen.m_Popups.clear();
    m_Screen.m_Log.clear();
    RuleWorldTest::TearDown();
    DeInitOrders();
  }

  // A type of the switches: L log, M map, P popup, Z pausepopup.
  CMessageType& Switches(std::string const& on)
  {
    // Messages keep a pointer to their type, so the types live as long as the fixture. Holding
    // them by unique_ptr keeps the returned reference valid when the vector grows.
    m_Types.push_back(std::make_unique<CMessageType>(CString("TESTTYPE")));
    m_Types.back()->SetSwitches(on.find('L') != std::string::npos, on.find('M') != std::string::npos,
                                on.find('P') != std::string::npos, on.find('Z') != std::string::npos);
    return *m_Types.back();
  }
  CMessage Message(CMessageType const& type, char const* one, CProvince const* province = nullptr,
                   char const* two = "---")
  {
    return CMessage(&type, CList<CMessageValue>(), Tag(one), province, Tag(two));
  }
  // The posted orders executed as the session does.
  std::vector<std::string> Run()
  {
    // The result is the whole journal, including what DoMessage wrote directly before the update,
    // so a test that wants one message's effects clears it first.
    m_pSession->Update();
    return m_Screen.m_Journal;
  }
  int GameLogLines() const
  {
    // The captured lines pile up over a test, so callers compare the count before and after a
    // message.
    int count = 0;
    for (auto const& line : m_pLogger->m_Lines)
      count += line.first == LogCategory::GAME && line.second.find("TESTTYPE_LOG") != std::string::npos ? 1 : 0;
    return count;
  }

  CScreenRecorder m_Screen;
  CMessageHandler* m_pHandler = nullptr;
  std::vector<std::unique_ptr<CMessageType>> m_Types;
};
} // namespace

// Each case posts one message of a fresh type. Z alone brings a pop-up, and a pause after it if
// the game is neither paused nor multiplayer; a disabled handler yields nothing, even with LMPZ.
TEST_F(MessageDispatch, EachSwitchReachesItsPlaceAndPausesOnlyARunningGameAlone)
{
  struct Case
  {
    char const* switches;
    char const* one;
    bool paused, multiplayer, disabled;
    std::vector<std::string> journal;
  };
  std::string const human = State().GetLocalHuman().GetName().GetStdString();
  ASSERT_EQ(human, "MrHuman");
  std::vector<Case> const cases = {
      {"L", "AAA", false, false, false, {"log TESTTYPE"}},
      {"LMPZ", "AAA", false, false, true, {}},
      {"Z", "AAA", false, false, false, {"popup TESTTYPE", "pause " + human}},
      {"Z", "AAA", true, false, false, {"popup TESTTYPE"}},
      {"Z", "AAA", false, true, false, {"popup TESTTYPE"}},
      {"P", "AAA", false, false, false, {"popup TESTTYPE"}},
      // Map text at the first country's capital; nothing without any anchor.
      {"M", "AAA", false, false, false, {"map 3 TESTTYPE_MAP"}},
      {"M", "---", false, false, false, {}},
      {"M", "BBB", false, false, false, {}},
  };
  for (Case const& c : cases)
  {
    m_Screen.m_Journal.clear();
    m_Screen.m_bPaused = c.paused;
    m_Screen.m_bMultiplayer = c.multiplayer;
    c.disabled ? m_pHandler->Disable() : m_pHandler->Enable();
    int const before = GameLogLines();
    m_pHandler->DoMessage(Message(Switches(c.switches), c.one));
    EXPECT_EQ(Run(), c.journal) << c.switches << " " << c.one << (c.paused ? " paused" : "")
                                << (c.multiplayer ? " multiplayer" : "");
    // The L switch governs the screen's log, not this one: a type with just P still adds one line
    // here.
    EXPECT_EQ(GameLogLines() - before, c.disabled ? 0 : 1) << "the game log has every message while enabled";
  }
  m_pHandler->Enable();

  // Without an idler nothing at all happens.
  State().SetGraphicsOwner(nullptr);
  m_pHandler->DoMessage(Message(Switches("LMPZ"), "AAA"));
  State().SetGraphicsOwner(&m_Screen);
  m_Screen.m_Journal.clear();
  EXPECT_TRUE(Run().empty());
}

TEST_F(MessageDispatch, TheMapTextTakesTheMessagesValuesAndProvince)
{
  CList<CMessageValue> values;
  values.Append(CMessageValue("NAME", "nothing to look up"));
  CMessageType const& type = Switches("M");
  m_pHandler->DoMessage(CMessage(&type, values, Tag("---"), State().GetProvince(5), Tag("AAA")));
  // The journal is read without Run, because the map text is written during DoMessage itself.
  ASSERT_EQ(m_Screen.m_Journal.size(), 1u);
  // AAA, the second country here, has its capital at 3, so a 5 can come only from the message's
  // province.
  EXPECT_EQ(m_Screen.m_Journal[0].substr(0, 6), "map 5 ") << "the message's own province comes first";
}

// Log line and pop-up each carry the action, so running both gives two calls. After the owner is
// deleted, neither the old line nor a new clone of it may add a third.
TEST_F(MessageDispatch, ALogLineRunsItsOwnersActionOnlyWhileTheOwnerLives)
{
  CMessageType const& type = Switches("LP");
  int calls = 0;
  auto* owner = new CMortalOwner(calls);
  m_pHandler->DoMessage(Message(type, "AAA"), owner, &CMortalOwner::OnMessage);
  ASSERT_EQ(m_Screen.m_Log.size(), 1u);
  ASSERT_EQ(m_Screen.m_Popups.size(), 1u);
  m_Screen.m_Log[0]->DoMessageFunction();
  m_Screen.m_Popups[0]->DoMessageFunction();
  EXPECT_EQ(calls, 2);
  delete owner;
  m_Screen.m_Log[0]->DoMessageFunction();
  std::unique_ptr<CMessage>(m_Screen.m_Log[0]->Clone())->DoMessageFunction();
  EXPECT_EQ(calls, 2) << "a dead owner's line does nothing";

  // A clone keeps the object id and drops the text argument.
  CMessage withText(&type, CList<CMessageValue>(), Tag("AAA"), nullptr, Tag("---"), CString("land_tech"),
                    CID(44, 9));
  int kept = 0;
  CMortalOwner alive(kept);
  // The action is built directly here, without the handler, so that its Clone can be checked field
  // by field.
  CFunctionMessage<CMortalOwner> action(&alive, &CMortalOwner::OnMessage, withText);
  std::unique_ptr<CMessage> copy(action.Clone());
  EXPECT_EQ(copy->GetID(), CID(44, 9));
  EXPECT_TRUE(copy->GetText().IsEmpty());
  copy->DoMessageFunction();
  EXPECT_EQ(kept, 1);

  // A plain message's line does nothing when clicked.
  m_pHandler->DoMessage(Message(type, "AAA"));
  // The newest line is taken, since m_Log still holds the one from the first message.
  m_Screen.m_Log.back()->DoMessageFunction();
}

// A message owner is looked up again at each Get, so a pointer to something that has since gone
// comes back as null.
TEST_F(MessageDispatch, OwnersWithoutIdsAreFoundByWhatNamesThemInTheGame)
{
  CWar* war = new CWar();
  war->SetName("Test War");
  State().GetCurrentWars().Append(war);
  CMessageOwner<CWar> warOwner(war);
  CMessageOwner<CCountry> countryOwner(&Country("BBB"));
  CMessageOwner<CProvince> provinceOwner(State().GetProvince(4));
  CMessageOwner<CMessageHandler> handlerOwner(m_pHandler);
  CMessageOwner<CQRVIdler> idlerOwner(&m_Screen);
  EXPECT_EQ(warOwner.Get(), war);
  EXPECT_EQ(countryOwner.Get(), &Country("BBB"));
  EXPECT_EQ(provinceOwner.Get(), State().GetProvince(4));
  EXPECT_EQ(handlerOwner.Get(), m_pHandler);
  EXPECT_EQ(idlerOwner.Get(), &m_Screen);

  // The war leaves the current wars before it is deleted, so the state never lists a freed object.
  State().GetCurrentWars().Remove(war);
  delete war;
  EXPECT_EQ(warOwner.Get(), nullptr) << "a deleted war is not called";
  State().SetGraphicsOwner(nullptr);
  // The idler is found through the state's graphics owner, so clearing that is enough to lose it,
  // though m_Screen still exists.
  EXPECT_EQ(idlerOwner.Get(), nullptr);
  State().SetGraphicsOwner(&m_Screen);
}

TEST_F(MessageDispatch, TheNudgeCountsToTenAndStartsAgain)
{
  std::vector<int> nudges;
  for (int i = 0; i < 12; ++i)
    nudges.push_back(m_pHandler->GetNextNudge());
  // The cycle has eleven values, not ten: the tenth call gives 10, the eleventh 0 and the twelfth
  // 1 again.
  EXPECT_EQ(nudges, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 1}));
}

TEST_F(MessageDispatch, MessageActionsSelectAndCentreOrChangeNothing)
{
  CMessageType const& type = Switches("L");
  // A province message selects and centres; without a place there is nothing to do.
  EXPECT_TRUE(m_pHandler->SelectProvince(Message(type, "---", State().GetProvince(2))));
  // This message has no province, so the place falls back to the capital of AAA, giving "centre
  // 3".
  EXPECT_TRUE(m_pHandler->ZoomToProvince(Message(type, "AAA")));
  EXPECT_EQ(m_Screen.m_Journal, (std::vector<std::string>{"centre 2", "centre 3"}));
  EXPECT_TRUE(m_pHandler->SelectProvince(Message(type, "---")));

  // The second button sends no colonist where none may go, and closes the pop-up.
  State().SetPlayer(Tag("AAA"));
  CMessage colony = Message(type, "---", State().GetProvince(4));
  colony.SetDoSecondButtonAction(true);
  m_Screen.m_Journal.clear();
  // False is the result that closes the pop-up; the empty journal after Run shows that no order
  // reached the screen either.
  EXPECT_FALSE(m_pHandler->SelectProvince(colony));
  EXPECT_TRUE(Run().empty());

  // SelectUnit: the empty id, an unknown id and a unit queued for deletion change nothing.
  m_Screen.DeselectAll();
  auto* army = new CArmy();
  army->Create(CUnit::GetNextID(), "");
  Country("AAA").AddUnit(army);
  army->SetLocation(State().GetProvince(1));
  CID const id = army->GetID();
  // The second id has the army's type but a number 1000 higher, so the look-up must compare the
  // number as well.
  for (CID const& gone : {CID(), CID(id.GetType(), id.GetNumber() + 1000)})
  {
    EXPECT_FALSE(m_pHandler->SelectUnit(CMessage(&type, CList<CMessageValue>(), Tag("AAA"), nullptr, Tag("---"),
                                                 CString(), gone)));
  }
  // The army still exists at this point and its id is valid; being queued for deletion is enough
  // to refuse the selection.
  State().DeleteUnitNextUpdate(army);
  EXPECT_FALSE(m_pHandler->SelectUnit(
      CMessage(&type, CList<CMessageValue>(), Tag("AAA"), nullptr, Tag("---"), CString(), id)));
  EXPECT_TRUE(m_Screen.GetSelection().IsEmpty());
  EXPECT_TRUE(m_Screen.m_Journal.empty());
  State().DeleteQueuedUnits();
}
