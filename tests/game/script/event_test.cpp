// Events and the event manager: what an events file makes, which countries and provinces get
// which candidates, which days test which kind and how often they draw, the computer
// opponent's option roll, the option order's checks and the event window's road.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textlexer.h"
#include "engine/foundation/writer.h"
#include "game/map/province.h"
#include "game/rules/gamelog.h"
#include "game/script/event.h"
#include "game/script/eventmanager.h"
#include "game/script/eventoptioncommand.h"
#include "game/script/eventsave.h"
#include "game/script/eventwindow.h"
#include "game/state/human.h"
#include "tests/game/map/testmap.h"
#include "tests/game/script/conditionworld.h"

namespace
{
//   map:  .2.      1, 2, 3 and 4 are land, 5 the sea; AAA owns 1 and 3, BBB owns 2
//         314
//         .5.
class EventTest : public ::testing::Test
{
protected:
  // Four land provinces with mixed ownership: 1 and 3 go to AAA and 2 to BBB, while 4 stays
  // without an owner, so that a test can tell unowned land from the sea province 5.
  EventTest() : m_Map({".2.", "314", ".5."}, "012345", 5)
  {
    // The process id in the name keeps test processes that run side by side out of each other's
    // folder.
    m_Folder = std::filesystem::temp_directory_path() / ("events_" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_Folder);
    CCountryTag const aaa = CConditionWorld::Tag("AAA");
    Province(1).SetOwner(aaa, State().GetDate(), false);
    Province(3).SetOwner(aaa, State().GetDate(), false);
    Province(2).SetOwner(CConditionWorld::Tag("BBB"), State().GetDate(), false);
  }
  ~EventTest() override
  {
    // The manager instance and the seed source are static and outlive the fixture, so both are put
    // back here; otherwise the events, candidates and firings of one test would show up in the
    // next. A destructor's body runs before its members go, so the world and the map still stand
    // at this point.
    CEventManager::UninitialiseInstance();
    CEventManager::SetOptionSeedSource(nullptr);
    std::filesystem::remove_all(m_Folder);
  }

  static CCurrentGameState& State() { return CConditionWorld::State(); }
  static CProvince& Province(int id) { return *State().GetProvince(id); }
  static CEventManager& Manager() { return *CEventManager::AccessInstance(); }

  // Writes the file into the scratch folder and reads it.
  std::string Read(std::string const& text, std::string const& name = "events.txt")
  {
    std::filesystem::path const path = m_Folder / name;
    // The unnamed stream dies at the end of this statement, which closes the file before the
    // manager opens it. A second Read under another name adds its events to those already loaded.
    std::ofstream(path) << text;
    Manager().ReadEventFile(CString(path.string().c_str()));
    return path.string();
  }

  static CEvent* Event(int number) { return Manager().FindEvent(number); }
  // Keeps the order of the list, because the tests compare the order of candidates as well as
  // their numbers.
  static std::vector<int> Numbers(std::vector<CEvent*> const& events)
  {
    std::vector<int> numbers;
    for (CEvent const* event : events)
      numbers.push_back(event->GetNumber());
    return numbers;
  }
  static void SetDay(char const* date)
  {
    State().SetDate(CQRVDate(CString(date)));
  }
  // The draws of the daily test on 1453.6.1 and 1453.6.2: [the country day, the province day].
  static std::array<int, 2> DrawsOverTwoDays()
  {
    // The two dates are consecutive, so their day numbers differ in parity: the odd one fills slot
    // 0 and the even one slot 1, whichever comes first. A slot left at -1 would mean that its kind
    // of day was not run.
    std::array<int, 2> drawn{-1, -1};
    for (char const* date : {"1453.6.1", "1453.6.2"})
    {
      SetDay(date);
      // The draw counter is global and keeps counting, so the difference around ProcessDaily alone
      // is taken and earlier draws do not matter.
      int const before = CSystem::_nRandomCount;
      Manager().ProcessDaily();
      drawn[State().GetDate().GetJulianDay() % 2 != 0 ? 0 : 1] = CSystem::_nRandomCount - before;
    }
    return drawn;
  }

  // Members are built in this order and destroyed in reverse: the world is there before the map is
  // made and goes after it. Swapping the two would turn that round.
  CConditionWorld m_World;
  CTestMap m_Map;
  std::filesystem::path m_Folder;
};

// The weights add up to 100. Option A alone has an effect, so a rise in prestige shows that option
// 0 was the one run.
char const* const OPTION_EVENT = "country_event = { id = 7 title = \"T\" desc = \"D\" "
                                 "option = { name = \"A\" ai_chance = { factor = 10 } prestige = 0.1 } "
                                 "option = { name = \"B\" ai_chance = { factor = 20 } } "
                                 "option = { name = \"C\" ai_chance = { factor = 70 } } }\n";
} // namespace

TEST_F(EventTest, ReadingKeepsTheFileOrderAndItsRules)
{
  // Event 1 repeats two keys that are handled differently: the later title replaces the earlier
  // one, while both trigger blocks are kept and give the two conditions counted below. The key
  // mean_time_to_hapen, as spelt here, sets no period, which is why the chance further down is 1.
  std::string const path = Read(
      "country_event = { id = 1 title = \"FIRST\" title = \"SECOND\" desc = \"D\" trigger = { tag = AAA } "
      "trigger = { stability = 1 } is_triggered_only = no mean_time_to_hapen = { months = 1 } "
      "option = { name = \"A\" ai_chance = { factor = 0 } treasury = 5 } "
      "option = { name = \"B\" ai_chance = { factor = 40 modifier = { factor = 2 tag = BBB } } } "
      "option = { name = \"C\" } }\n"
      "country_event = { id = 2 is_triggered_only = yes }\n"
      "bogus_event = { id = 3 }\n"
      "province_event = { id = 4 title = \"P\" desc = \"Q\" option = { } }\n");
  CEvent* first = Event(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetTitle(), CString("SECOND"));
  EXPECT_EQ(first->GetTrigger().GetSize(), 2);
  EXPECT_FALSE(first->IsTriggeredOnly());
  EXPECT_TRUE(Event(2)->IsTriggeredOnly());
  ASSERT_EQ(first->GetOptions().GetSize(), 3);
  EXPECT_EQ(first->GetOptions()[0]->GetName(), CString("A"));
  EXPECT_EQ(first->GetOptions()[2]->GetName(), CString("C"));
  EXPECT_EQ(first->GetOptions()[0]->GetEffects().GetSize(), 1);
  // Weights: factor 0 weighs 0, the modifiers nothing, no block 1.
  CEventScope scope = CConditionWorld::Scope("BBB");
  EXPECT_EQ(first->GetOptions()[0]->GetAIChance(scope), 0.0f);
  // The modifier's condition tag = BBB holds for this scope, and the weight is still 40, not 40 *
  // 2 = 80.
  EXPECT_EQ(first->GetOptions()[1]->GetAIChance(scope), 40.0f);
  EXPECT_EQ(first->GetOptions()[2]->GetAIChance(scope), 1.0f);
  // Without a period the chance is certain.
  EXPECT_EQ(first->GetChance(scope, 2), 1.0f);

  EXPECT_TRUE(Manager().IsProvinceEvent(Event(4)));
  EXPECT_FALSE(Manager().IsProvinceEvent(first));
  // Event 2 lacks title, desc and options, which brings three error lines but does not cost it its
  // place in this list. The unknown bogus_event is passed over and reading goes on to event 4, so
  // the file counts three events: 1, 2 and 4.
  EXPECT_EQ(Manager().GetCountryEvents().GetSize(), 2);
  CCaptureLogger const& log = *m_World.m_pLogger;
  EXPECT_TRUE(log.Contains("Event #2 is missing a title in " + path, LOG_ERROR));
  EXPECT_TRUE(log.Contains("Event #2 is missing a desc in " + path, LOG_ERROR));
  EXPECT_TRUE(log.Contains("Event #2 has no options in " + path, LOG_ERROR));
  EXPECT_FALSE(log.Contains("Event #1 is missing"));
  EXPECT_TRUE(log.Contains("Corrupt Event Table Entry - bogus_event in " + path, LOG_ERROR));
  EXPECT_TRUE(log.Contains("Events loaded " + path + "' #3", LOG_SETUP));

  // Execute outside the options does nothing.
  CEventScope aaa = CConditionWorld::Scope("AAA");
  CFixedPoint const treasury = CConditionWorld::Country("AAA")->GetTreasury();
  // The options are numbered 0 to 2, so -1 and 3 are the nearest indices outside at either end.
  first->Execute(aaa, -1);
  first->Execute(aaa, 3);
  EXPECT_EQ(CConditionWorld::Country("AAA")->GetTreasury(), treasury);
  // Option 0 weighs 0 and still runs when asked for by its index: Execute does not look at the
  // weight.
  first->Execute(aaa, 0);
  EXPECT_EQ(CConditionWorld::Country("AAA")->GetTreasury(), treasury + CFixedPoint(5));
  EXPECT_TRUE(first->GetEffectDescription(aaa, 7).IsEmpty());
}

TEST_F(EventTest, FilesAreReadByTheirLowerCaseNamesAndModsReplaceOrExtend)
{
  // Of these names c.txt.bak is listed and notes.md is not, so .txt counts even when it is not the
  // end of the name. In the mod folder a.TXT is listed too, whatever the case of its ending.
  for (char const* name : {"b.txt", "A.txt", "c.txt.bak", "notes.md"})
    std::ofstream(m_Folder / name) << "";
  std::filesystem::create_directories(m_Folder / "mod");
  for (char const* name : {"a.TXT", "z.txt"})
    std::ofstream(m_Folder / "mod" / name) << "";
  std::string const base = m_Folder.string();
  std::string const mod = (m_Folder / "mod").string();
  auto names = [](std::vector<CString> const& paths) {
    std::vector<std::string> list;
    for (CString const& path : paths)
      list.push_back(path.GetStdString());
    return list;
  };
  EXPECT_EQ(names(CEventManager::ListEventFiles(CString(base.c_str()), CString(), 0)),
            (std::vector<std::string>{base + "/A.txt", base + "/b.txt", base + "/c.txt.bak"}));
  // Extend: the mod's a.TXT replaces A.txt, and the mod's files come after the base's.
  EXPECT_EQ(names(CEventManager::ListEventFiles(CString(base.c_str()), CString(mod.c_str()), 2)),
            (std::vector<std::string>{base + "/b.txt", base + "/c.txt.bak", mod + "/a.TXT", mod + "/z.txt"}));
  // In mode 1 the mod's files stand alone: even b.txt, which has no counterpart in the mod, is
  // gone, whereas mode 2 above keeps it.
  EXPECT_EQ(names(CEventManager::ListEventFiles(CString(base.c_str()), CString(mod.c_str()), 1)),
            (std::vector<std::string>{mod + "/a.TXT", mod + "/z.txt"}));
}

TEST_F(EventTest, TheMonthBuildsCandidatesForLandedCountriesAndOwnedLandProvinces)
{
  // Event 1 is open to all and 2 to AAA. Event 3 is loaded but waits to be triggered, and 4 has
  // neither title, desc nor option; both stay out of the monthly lists below.
  Read("country_event = { id = 1 title = \"T\" desc = \"D\" option = { } }\n"
       "country_event = { id = 2 title = \"T\" desc = \"D\" trigger = { tag = AAA } option = { } }\n"
       "country_event = { id = 3 is_triggered_only = yes option = { } }\n"
       "country_event = { id = 4 }\n"
       "province_event = { id = 5 title = \"T\" desc = \"D\" option = { } }\n");
  Manager().ProcessMonthly();
  EXPECT_EQ(Numbers(Manager().GetCountryCandidates(CConditionWorld::Tag("AAA").GetIndex())), (std::vector<int>{1, 2}));
  EXPECT_EQ(Numbers(Manager().GetCountryCandidates(CConditionWorld::Tag("BBB").GetIndex())), (std::vector<int>{1}));
  // CCC owns nothing.
  EXPECT_TRUE(Manager().GetCountryCandidates(CConditionWorld::Tag("CCC").GetIndex()).empty());
  EXPECT_EQ(Numbers(Manager().GetProvinceCandidates(1)), (std::vector<int>{5}));
  EXPECT_EQ(Numbers(Manager().GetProvinceCandidates(2)), (std::vector<int>{5}));
  EXPECT_TRUE(Manager().GetProvinceCandidates(4).empty());  // no owner
  EXPECT_TRUE(Manager().GetProvinceCandidates(5).empty());  // the sea
  // ClearGame drops the month's candidates but not the events read from files; the save tests rely
  // on this when they load a record straight after it without reading the events again.
  Manager().ClearGame();
  EXPECT_TRUE(Manager().GetProvinceCandidates(1).empty());
}

TEST_F(EventTest, DaysTestOneKindAndDrawOncePerCandidateWhoseTriggerHolds)
{
  // A period so long nothing fires; 2 holds only for AAA, the province event everywhere.
  Read("country_event = { id = 1 title = \"T\" desc = \"D\" mean_time_to_happen = { years = 90000 } option = { } }\n"
       "country_event = { id = 2 title = \"T\" desc = \"D\" mean_time_to_happen = { years = 90000 } "
       "trigger = { has_country_flag = chosen } option = { } }\n"
       "province_event = { id = 3 title = \"T\" desc = \"D\" mean_time_to_happen = { years = 90000 } option = { } }\n");
  // The flag has to be set before ProcessMonthly, since the monthly pass checks the trigger when
  // it lists candidates. Set later, event 2 would not be in AAA's list, and the daily check of a
  // lapsed trigger would go untested.
  CConditionWorld::Country("AAA")->GetFlags().SetFlag(CString("chosen"));
  Manager().ProcessMonthly();
  EXPECT_EQ(Numbers(Manager().GetCountryCandidates(CConditionWorld::Tag("AAA").GetIndex())), (std::vector<int>{1, 2}));
  // 2 stops holding after the month: it stays a candidate but draws nothing.
  CConditionWorld::Country("AAA")->GetFlags().ClearFlag(CString("chosen"));
  std::array<int, 2> const drawn = DrawsOverTwoDays();
  // Country day: event 1 for AAA and BBB; province day: provinces 1, 2 and 3.
  EXPECT_EQ(drawn[0], 2);
  EXPECT_EQ(drawn[1], 3);
  // A draw is counted whether or not it leads to a firing, so the two counts above hold although
  // nothing fired.
  EXPECT_TRUE(Manager().GetFirings().empty());
}

TEST_F(EventTest, DaysDrawOnlyForListedCandidatesWhoseHolderStillQualifies)
{
  // Ownership changed after the month: a holder without candidates draws nothing whatever it
  // gained, one with candidates draws only while it still owns land (a country) or has an
  // owner (a province).
  Read("country_event = { id = 1 title = \"T\" desc = \"D\" mean_time_to_happen = { years = 90000 } option = { } }\n"
       "province_event = { id = 3 title = \"T\" desc = \"D\" mean_time_to_happen = { years = 90000 } option = { } }\n");
  CCountryTag const aaa = CConditionWorld::Tag("AAA");
  CCountryTag const bbb = CConditionWorld::Tag("BBB");
  CCountryTag const ccc = CConditionWorld::Tag("CCC");
  // Province 0 stands for no change. When 2 loses BBB, BBB keeps its list but has no land, so AAA
  // alone draws (1), and provinces 1 and 3 are left (2). When AAA takes 2 instead, BBB is landless
  // again (1), but the province still has an owner and draws (3). CCC gains land but has no list
  // until the next month, and neither has province 4, so the counts stay 2 and 3.
  struct SCase
  {
    char const* what;
    int province;
    CCountryTag owner;
    int countryDraws;
    int provinceDraws;
  } const cases[] = {
      {"nothing changed", 0, CCountryTag(), 2, 3},
      {"CCC takes the ownerless 4", 4, ccc, 2, 3},
      {"2 loses its owner BBB", 2, CCountryTag(), 1, 2},
      {"AAA takes BBB's only province", 2, aaa, 1, 3},
  };
  for (SCase const& c : cases)
  {
    // The case before may have moved a province, so all four land owners are set afresh before the
    // monthly pass builds its lists from them.
    Province(1).SetOwner(aaa, State().GetDate(), false);
    Province(2).SetOwner(bbb, State().GetDate(), false);
    Province(3).SetOwner(aaa, State().GetDate(), false);
    Province(4).SetOwner(CCountryTag(), State().GetDate(), false);
    Manager().ProcessMonthly();
    // The change comes after ProcessMonthly; made before it, the lists would already reflect the
    // new owner and the daily check would have nothing to catch.
    if (c.province != 0)
      Province(c.province).SetOwner(c.owner, State().GetDate(), false);
    std::array<int, 2> const drawn = DrawsOverTwoDays();
    EXPECT_EQ(drawn[0], c.countryDraws) << c.what;
    EXPECT_EQ(drawn[1], c.provinceDraws) << c.what;
  }
  EXPECT_TRUE(Manager().GetFirings().empty());
}

TEST_F(EventTest, AnEventWithoutAPeriodFiresAtItsFirstTestDay)
{
  Read("country_event = { id = 1 title = \"T\" desc = \"D\" trigger = { tag = BBB } option = { } }\n");
  Manager().ProcessMonthly();
  // One of two consecutive days tests countries and the other provinces, so the country event gets
  // exactly one test whichever day comes first. Its chance is 1, so that test fires, and the
  // firing stays listed because nobody answers it.
  for (char const* date : {"1453.6.1", "1453.6.2"})
  {
    SetDay(date);
    Manager().ProcessDaily();
  }
  ASSERT_EQ(Manager().GetFirings().size(), 1U);
  EXPECT_EQ(Manager().GetFirings()[0].country, CConditionWorld::Tag("BBB"));
}

TEST_F(EventTest, TheOptionRollTakesTheFirstShareThatReachesIt)
{
  // The roll is held against running sums of the shares. For 10, 20, 70 the sums are 10, 30 and
  // 100: a roll of 10 still takes option 0, 11 to 30 take option 1, and 31 takes option 2. Seven
  // equal weights fit shares cut to whole numbers: 7 * 14 = 98, so 98 takes the last option, while
  // 99 is reached by none and falls back to option 0. Zero weights and an empty list also give 0.
  struct SCase
  {
    std::vector<float> weights;
    int roll;
    int option;
  } const cases[] = {
      {{10, 20, 70}, 0, 0},  {{10, 20, 70}, 10, 0}, {{10, 20, 70}, 11, 1}, {{10, 20, 70}, 30, 1},
      {{10, 20, 70}, 31, 2}, {{10, 20, 70}, 99, 2}, {{1, 1, 1, 1, 1, 1, 1}, 98, 6}, {{1, 1, 1, 1, 1, 1, 1}, 99, 0},
      {{0, 0, 0}, 50, 0},    {{}, 5, 0},
  };
  for (SCase const& c : cases)
    EXPECT_EQ(CEventManager::ChooseOption(c.weights, c.roll), c.option) << c.roll << " of " << c.weights.size();
}

TEST_F(EventTest, TheOptionOrderIsValidOnlyOnceForAFiringOfItsScope)
{
  Read(OPTION_EVENT);
  CEvent* event = Event(7);
  ASSERT_NE(event, nullptr);
  CEventScope scope = CConditionWorld::Scope("BBB");
  scope.SetSeed(99);
  CSelectEventOptionCommand order(event, scope, 0);
  EXPECT_EQ(order.GetActingCountry(), CConditionWorld::Tag("BBB"));
  // A scope points at its outermost scope, and a plain copy goes on pointing at its source. The
  // order outlives the scope it was made from, so its own copy must point at itself, or the
  // pointer would dangle.
  EXPECT_EQ(order.GetScope().GetParent(), &order.GetScope());
  EXPECT_FALSE(order.IsValid());  // nothing fired

  // The order was made before the event fired and becomes valid now: IsValid asks the manager for
  // its present firings and does not keep an answer from construction.
  Manager().TriggerEvent(event, scope);
  EXPECT_TRUE(order.IsValid());
  for (int option : {-1, 3})
    EXPECT_FALSE(CSelectEventOptionCommand(event, scope, option).IsValid()) << option;
  CEventScope far = scope;
  far.SetProvince(4000);
  EXPECT_FALSE(CSelectEventOptionCommand(event, far, 0).IsValid());
  // CCC has no firing of this event; the one on record belongs to BBB, and a firing can be
  // answered for its own country alone.
  EXPECT_FALSE(CSelectEventOptionCommand(event, CConditionWorld::Scope("CCC"), 0).IsValid());
  // Without an event the order must report itself invalid and not reach through the null pointer.
  EXPECT_FALSE(CSelectEventOptionCommand(nullptr, scope, 0).IsValid());

  // A copy through the wire keeps event, option and scope.
  std::unique_ptr<CCommand> copy(order.Clone(CString("test")));
  auto* sent = dynamic_cast<CSelectEventOptionCommand*>(copy.get());
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->GetScope().GetParent(), &sent->GetScope());
  // The seed has to travel with the order, because effects draw from the scope's own generator and
  // a different seed could give different results on another machine.
  EXPECT_EQ(sent->GetScope().GetSeed(), 99);

  CFixedPoint const prestige = CConditionWorld::Country("BBB")->GetPrestige();
  // Executing the copy applies option 0's prestige and removes the firing from the manager. The
  // original order looks up the same firing, so it turns invalid as well.
  sent->Execute();
  EXPECT_GT(CConditionWorld::Country("BBB")->GetPrestige(), prestige);
  // The first answer consumed the firing.
  EXPECT_FALSE(order.IsValid());
}

TEST_F(EventTest, ThePlayersEventOpensOneWindowThatAnswersOptionZeroAfterFourMonths)
{
  Read(OPTION_EVENT);
  CEvent* event = Event(7);
  // The human, the local flag and the player's country are all set before the event is triggered,
  // so that AAA counts as the player by then and gets a window.
  CHuman human(CString("me"), static_cast<int>(State().GetSession()->GetInternalSessionID()));
  human.SetCountry(CConditionWorld::Tag("AAA"));
  human.SetPrimaryLocal(true);
  State().AddHuman(human);
  State().SetPlayer(CConditionWorld::Tag("AAA"));
  CEventScope scope = CConditionWorld::Scope("AAA");
  Manager().TriggerEvent(event, scope);
  // The second trigger has the same event and the same scope while the first window is still open,
  // and it adds no second window.
  Manager().TriggerEvent(event, scope);
  ASSERT_EQ(Manager().GetEventWindows().size(), 1U);
  EXPECT_TRUE(Manager().IsEventInWindow(event));
  CEventWindow& window = *Manager().GetEventWindows()[0];
  EXPECT_EQ(window.GetOptionCount(), 3);
  EXPECT_EQ(window.GetScope().GetParent(), &window.GetScope());

  CQRVDate day = State().GetDate();
  // The limit itself still belongs to the player: exactly four months on, Update returns nothing,
  // and one day later it returns the order for option 0.
  day.AddMonths(4);
  EXPECT_EQ(window.Update(day), nullptr);
  day += CQRVDate::nMySecondsInDay;
  // The caller owns the command that Update hands back, hence the unique_ptr around it.
  std::unique_ptr<CCommand> answer(window.Update(day));
  auto* order = dynamic_cast<CSelectEventOptionCommand*>(answer.get());
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(order->GetOption(), 0);
  EXPECT_TRUE(window.IsClosed());
  // A closed window returns nothing more, so repeated updates cannot send a second answer for one
  // event.
  EXPECT_EQ(window.Update(day), nullptr);
}

namespace
{
std::string WriteRecord()
{
  CBlob blob;
  {
    // The inner block ends the writer's life before the blob is read below, so the text is
    // complete by then.
    CWriter writer(new CMemoryFile(&blob, true, FILE_TYPE_TEXT));
    CEventGameRecord record(*CEventManager::AccessInstance());
    record.WriteMembers(writer);
  }
  return std::string(blob.GetData(), blob.GetSize());
}

// Takes bare members without enclosing braces, the form WriteRecord produces, so that a written
// record can be fed straight back.
void ReadRecord(std::string const& text)
{
  CBlob blob;
  blob.Append(text.data(), static_cast<unsigned long>(text.size()));
  CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
  CEventGameRecord record(*CEventManager::AccessInstance());
  record.Read(reader);
}
} // namespace

TEST_F(EventTest, TheCandidatesAndTheUnansweredFiringsSaveAndLoadAlike)
{
  Read(OPTION_EVENT);
  Read("country_event = { id = 1 title = \"T\" desc = \"D\" trigger = { tag = AAA } option = { } }\n"
       "province_event = { id = 5 title = \"T\" desc = \"D\" option = { } }\n",
       "more.txt");
  // The record looks at the manager and holds no snapshot: the same object is empty here and no
  // longer empty once candidates and firings exist.
  CEventGameRecord const empty(Manager());
  EXPECT_TRUE(empty.IsEmpty());
  Manager().ProcessMonthly();
  CEventScope scope = CConditionWorld::Scope("BBB");
  Manager().TriggerEvent(Event(7), scope);
  CEventScope province;
  province.SetProvince(2);
  Manager().TriggerEvent(Event(5), province);
  EXPECT_FALSE(empty.IsEmpty());

  std::string const saved = WriteRecord();
  EXPECT_NE(saved.find("country=\"AAA\""), std::string::npos) << saved;
  int const aaa = CConditionWorld::Tag("AAA").GetIndex();
  std::vector<int> const aaaCandidates = Numbers(Manager().GetCountryCandidates(aaa));
  // Candidates follow the order in which the events were read, not their numbers: 7 came with the
  // first file and 1 with the second.
  EXPECT_EQ(aaaCandidates, (std::vector<int>{7, 1}));
  // Plain auto makes a copy here, which is needed because ClearGame empties the manager's own list
  // before the comparison.
  auto const firings = Manager().GetFirings();
  ASSERT_EQ(firings.size(), 2U);

  Manager().ClearGame();
  ReadRecord(saved);
  EXPECT_EQ(Numbers(Manager().GetCountryCandidates(aaa)), aaaCandidates);
  EXPECT_EQ(Numbers(Manager().GetProvinceCandidates(2)), (std::vector<int>{5}));
  EXPECT_EQ(Manager().GetFirings(), firings);
  EXPECT_EQ(WriteRecord(), saved);
  // The loaded firing answers once.
  EXPECT_TRUE(CSelectEventOptionCommand(Event(7), scope, 1).IsValid());

  // Unknown events, a province event among a country's, unknown countries and provinces out of
  // the land go, each with a line; what is known stays.
  m_World.m_pLogger->m_Lines.clear();
  ReadRecord("country_event={ country=\"AAA\" id={7 77 5 1 } }\n"
             "country_event={ country=\"ZZZ\" id={7 } }\n"
             "province_event={ province=5 id={5 } }\n"
             "province_event={ province=1 id={5 7 } }\n"
             "select_event_option={ id=77 country=\"BBB\" province=0 }\n"
             "select_event_option={ id=7 country=\"BBB\" province=-3 }\n"
             "select_event_option={ id=5 province=1 }\n");
  // From 7 77 5 1 the unknown 77 and the province event 5 drop out, and the rest keep their saved
  // order.
  EXPECT_EQ(Numbers(Manager().GetCountryCandidates(aaa)), (std::vector<int>{7, 1}));
  EXPECT_EQ(Numbers(Manager().GetProvinceCandidates(1)), (std::vector<int>{5}));
  EXPECT_TRUE(Manager().GetProvinceCandidates(5).empty());
  // Two firings stood from the load before and nothing cleared them, yet one is left: reading
  // replaces the firings and does not add to them. Of the three in the text, 77 is unknown and
  // province -3 does not exist.
  ASSERT_EQ(Manager().GetFirings().size(), 1U);
  EXPECT_EQ(Manager().GetFirings()[0].event, 5);
  CCaptureLogger const& log = *m_World.m_pLogger;
  for (char const* line : {"Saved country event 77 is unknown", "Saved country event 5 is unknown",
                           "Saved event country ZZZ is unknown", "Saved event province 5 is unknown",
                           "Saved province event 7 is unknown", "Saved event firing 77 is unknown",
                           "Saved event firing's province -3 is unknown"})
    EXPECT_TRUE(log.Contains(line, LOG_ERROR)) << line;
}

TEST_F(EventTest, AGameLoadedMidMonthTestsAndFiresAsTheGamePlayedThrough)
{
  // Short periods, so that a hundred days fire a few times over; no option changes what a
  // trigger asks.
  Read("country_event = { id = 11 title = \"T\" desc = \"D\" mean_time_to_happen = { days = 20 } "
       "option = { ai_chance = { factor = 1 } } option = { ai_chance = { factor = 3 } } }\n"
       "province_event = { id = 12 title = \"T\" desc = \"D\" mean_time_to_happen = { days = 30 } option = { } }\n"
       "country_event = { id = 13 title = \"T\" desc = \"D\" trigger = { tag = BBB } "
       "mean_time_to_happen = { days = 10 } option = { } }\n");
  // A fixed seed source makes the option rolls repeat, so that the replay's records can match
  // those of the first run word for word.
  CEventManager::SetOptionSeedSource([] { return 5U; });
  SetDay("1453.6.1");
  Manager().ProcessMonthly();
  struct SDay
  {
    int draws;
    std::string record;
  };
  // One day: the month's candidates on its first day, then the daily tests.
  auto play = [](CQRVDate& day) {
    // The day is taken by reference, so each call moves the caller's date on by one before it
    // plays.
    day += CQRVDate::nMySecondsInDay;
    State().SetDate(day);
    int const before = CSystem::_nRandomCount;
    // Days of the month count from 0, so this is the first. The lists are rebuilt before the daily
    // test, which then already works on the new month's candidates.
    if (day.GetDayOfMonth() == 0)
      Manager().ProcessMonthly();
    Manager().ProcessDaily();
    // Braced initialisers are evaluated from left to right, so the draws are counted before the
    // record is written.
    return SDay{CSystem::_nRandomCount - before, WriteRecord()};
  };
  constexpr int SAVED_ON = 10;
  constexpr int DAYS = 100;
  std::vector<SDay> through;
  std::string saved;
  uint32_t generator = 0;
  CQRVDate day = State().GetDate();
  // Day i ends up in through[i - 1]. Day 10 is 1453.6.11, in the middle of a month, so the
  // candidates must come from the record and not from a fresh monthly pass.
  for (int i = 1; i <= SAVED_ON + DAYS; ++i)
  {
    through.push_back(play(day));
    if (i == SAVED_ON)
    {
      saved = through.back().record;
      generator = CRandom::_Random;
    }
  }
  int firings = 0;
  // Counts days, not separate firings: an unanswered firing stays in the record and is seen again
  // on later days. All that matters is that the count is not 0, or the comparison below would
  // prove little.
  for (SDay const& d : through)
    firings += d.draws > 0 && d.record.find("select_event_option") != std::string::npos;
  EXPECT_GT(firings, 0);

  // The saved record, and the synchronised generator the saved game carries, on day 10.
  Manager().ClearGame();
  ReadRecord(saved);
  EXPECT_EQ(WriteRecord(), saved);
  // Put back just before the replay, since the record does not restore the generator and the draws
  // must continue from where day 10 left them.
  CRandom::_Random = generator;
  day = CQRVDate(CString("1453.6.1"));
  day += static_cast<long long>(SAVED_ON) * CQRVDate::nMySecondsInDay;
  // play moves the date on first, so i = 10 replays day 11 and is compared with through[10], the
  // eleventh entry.
  for (int i = SAVED_ON; i < SAVED_ON + DAYS; ++i)
  {
    SDay const loaded = play(day);
    EXPECT_EQ(loaded.draws, through[i].draws) << "day " << i + 1;
    EXPECT_EQ(loaded.record, through[i].record) << "day " << i + 1;
  }
}
