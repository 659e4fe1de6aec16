// Centres of trade in a small game: arrivals and their draws, competition, income, founding,
// removal and attachment, the saved form, and the trade orders.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textlexer.h"
#include "engine/foundation/writer.h"
#include "game/country/centeroftrade.h"
#include "game/country/envoy.h"
#include "game/country/ledger.h"
#include "game/country/trademanagement.h"
#include "game/diplomacy/diplomacy.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/rules/defines.h"
#include "game/rules/technology.h"
#include "game/rules/technologystatus.h"
#include "game/rules/tradegoods.h"
#include "game/state/tradeorders.h"
#include "tests/game/country/tradeattachment.h"
#include "tests/game/state/stateworld.h"

namespace
{
// The order of these tags must match TAGS below, because the fixture pairs the i-th tag with
// province i + 1 and the tests name owners on that basis.
char const* const COUNTRIES = "AAA = { }\nBBB = { }\nCCC = { }\nDDD = { }\nEEE = { }\nFFF = { }\nGGG = { }\n";
char const* const TAGS[] = {"AAA", "BBB", "CCC", "DDD", "EEE", "FFF", "GGG"};

// The memory file works on the caller's blob by address, so the blob must outlive the returned
// reader. The caller owns the reader.
CReader* ReaderOver(std::string const& text, CBlob& blob)
{
  blob.Append(text.data(), static_cast<unsigned long>(text.size()));
  return new CReader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
}

void ReadInto(CPersistent& object, std::string const& text)
{
  CBlob blob;
  // Declared after the blob so that it is destroyed first, while the text it reads from still
  // exists.
  std::unique_ptr<CReader> reader(ReaderOver(text, blob));
  object.Read(*reader);
}

std::string WriteOut(CPersistent& object)
{
  CBlob blob;
  {
    // The inner block ends the writer's life before the blob is turned into a string, so nothing
    // is still being written when the size is taken.
    CWriter writer(new CMemoryFile(&blob, true, FILE_TYPE_TEXT));
    object.WriteMembers(writer);
  }
  return std::string(static_cast<char const*>(blob.GetData()), blob.GetSize());
}

// A running count of random numbers drawn. Its absolute value means nothing here; tests note it
// before a pass and compare the difference afterwards.
int Draws()
{
  return CSystem::_nRandomCount;
}
} // namespace

// The world has nine provinces, 0 to 8. AAA to GGG own and control provinces 1 to 7, all on the
// same trade good, so that unless a test changes something the countries differ only in tag and
// order.
class TradeTest : public ::testing::Test
{
protected:
  TradeTest() : m_World(COUNTRIES, 9), m_Goods(CString("grain"), 0)
  {
    // This price is behind the trade value of 20 a province that the income test works with; one
    // place out of 20 is then worth exactly 1.
    ReadInto(m_Goods, "base_price = 20\n");
    ReadInto(m_Permissions, "merchants = yes trade_efficiency = 1\n");
    ReadInto(m_Monopoly, "monopoly = yes merchants = yes trade_efficiency = 1\n");
    CQRVDate const today = State().GetDate();
    // Province i + 1 belongs to the i-th country; 8 is unowned.
    for (int i = 0; i < 7; ++i)
    {
      CProvince* province = Province(i + 1);
      province->SetOwner(Tag(TAGS[i]), today, false);
      province->SetController(Tag(TAGS[i]), today, false);
      province->SetTradeGoods(&m_Goods, false);
      // Each country knows its own province only. A test that needs a country to know a foreign
      // seat has to call Discover itself.
      province->Discover(Tag(TAGS[i]), today, false, false);
      // Everybody starts with the monopoly technology, so tests can set levels of 6 without
      // further preparation.
      Allow(TAGS[i], true);
    }
  }

  ~TradeTest() override
  {
    // The destructor body runs before the members are destroyed, so the centres go while the world
    // and the trade goods still exist.
    State().GetTradeManagement().Clear();
    // Drops the instance that SetEconomy writes to, so that changed values do not reach the next
    // test.
    CDefines::UninitialiseInstance();
  }

  static CCurrentGameState& State() { return CStateWorld::State(); }
  static CCountryTag Tag(char const* letters) { return CStateWorld::Tag(letters); }
  static CCountry* Country(char const* letters) { return CStateWorld::Country(letters); }
  CProvince* Province(int id) { return State().GetProvince(id); }
  CTradeManagement& Trade() { return State().GetTradeManagement(); }

  void Allow(char const* letters, bool monopoly)
  {
    CTechnologyStatus* status = Country(letters)->GetTechnologyStatus();
    // Effects are cleared first because the constructor has already applied the monopoly
    // technology; without this, passing false would leave its permission in place.
    status->ClearEffects();
    status->ApplyTechnology(monopoly ? &m_Monopoly : &m_Permissions);
  }

  // Economy defines from position 0 to the last one given; the others keep their defaults.
  static void SetEconomy(std::initializer_list<std::pair<EconomyDefines, char const*>> values)
  {
    std::string list = "economy = {";
    for (int i = 0; i < ECONOMY_DEFINES_COUNT; ++i)
    {
      // Starts from the default and not from the current value, so each call replaces the whole
      // table: a define set by an earlier call and not repeated goes back to its default. Every
      // position has to be written because the list is read by position, without names.
      std::string value = CDefines::GetDefault(EconomyDefines(i)).ToText().GetStdString();
      for (auto const& entry : values)
        if (entry.first == i)
          value = entry.second;
      list += " " + value;
    }
    ReadInto(*CDefines::AccessInstance(), list + " }\n");
  }

  // Looks the new centre up again by its seat and returns that pointer. Tests that depend on the
  // other provinces' attachment call AssignAll afterwards.
  CCenterOfTrade* Found(int id)
  {
    Trade().AddCenter(Province(id), false);
    return Trade().FindCenter(Province(id));
  }

  // Changes only the countries named; the others keep the level they had, which lets a test build
  // one case on top of the previous one. The total is recalculated once, after all levels are in
  // place.
  static void SetLevels(CCenterOfTrade* center, std::initializer_list<std::pair<char const*, int>> levels)
  {
    for (auto const& entry : levels)
      center->AccessMerchant(Tag(entry.first))->SetLevel(entry.second);
    center->CalculateTotalLevel();
  }

  void ReadDiplomacy(std::string const& text) { ReadInto(State().GetDiplomacy(), text); }

  // Must stay the first member: members are built in declaration order, and the constructor body
  // reaches countries and provinces through this world.
  CStateWorld m_World;
  CTradeGoods m_Goods;
  CTechnology m_Permissions{0};
  CTechnology m_Monopoly{1};
};

// A country that never traded in a centre reads as a blank entry (its tag, nothing placed,
// under way or prioritised) and gets a record of its own only when its entry changes; a tag
// beyond the database has no entry. Exchanging two tags moves a stake to a blank side; the
// record left blank is dropped when the month's income is paid.
TEST_F(TradeTest, ACountryWithoutARecordReadsBlankUntilItsEntryChanges)
{
  CCenterOfTrade* center = Found(3);
  CCenterOfTrade::MerchantRecords const& records = center->GetMerchants();
  EXPECT_TRUE(records.empty());
  // Asks the centre again on every call and keeps no pointer, so the same check works for a
  // country without a record and after a tag change has moved its stake.
  auto stake = [&](char const* letters) {
    CCoTMerchant const* entry = center->GetMerchant(Tag(letters));
    EXPECT_NE(entry, nullptr) << letters;
    EXPECT_STREQ(entry->GetCountry().GetTag(), letters);
    return std::vector<int>{entry->GetLevel(), entry->GetNumberEnroute(), entry->GetPriority(),
                            entry->GetValue().GetRaw()};
  };
  std::vector<int> const blank{0, 0, 0, 0};
  EXPECT_EQ(stake("DDD"), blank);
  EXPECT_FALSE(center->GetMerchant(Tag("DDD"))->NeedsSaving());
  EXPECT_FALSE(center->HasAMonopoly());
  // The daily and monthly passes also look at merchants, so they are run here to show that they
  // create no records either.
  Trade().DailyUpdate();
  center->ProcessMonthlyIncome();
  EXPECT_TRUE(records.empty()) << "reading makes no record";
  // Index 1000 lies far beyond the seven countries. Even AccessMerchant, which otherwise makes a
  // record on demand, must return null for it.
  CCountryTag const beyond("ZZZ", 1000);
  EXPECT_EQ(center->GetMerchant(beyond), nullptr);
  EXPECT_EQ(center->AccessMerchant(beyond), nullptr);

  CCoTMerchant* made = center->AccessMerchant(Tag("DDD"));
  ASSERT_NE(made, nullptr);
  // Once the record exists, all lookups lead to the same object. FindMerchant differs for a
  // country without a record: it returns null where GetMerchant gives a blank entry.
  EXPECT_EQ(center->GetMerchant(Tag("DDD")), made);
  EXPECT_EQ(center->FindMerchant(Tag("DDD")), made);
  EXPECT_EQ(center->FindMerchant(Tag("EEE")), nullptr);
  made->SetLevel(2);
  made->SetPriority(3);
  made->AddEnroute(CQRVDate(CString("1500.1.1")));
  // EEE has no record at this point, so the exchange has to make one. The full stake (level 2, one
  // under way, priority 3) moves over, and DDD keeps an emptied record, which is why two records
  // are counted below.
  State().ChangeTags(Tag("DDD"), Tag("EEE"));
  EXPECT_EQ(stake("EEE"), (std::vector<int>{2, 1, 3, 0}));
  EXPECT_EQ(stake("DDD"), blank);
  EXPECT_EQ(records.size(), 2u);
  center->ProcessMonthlyIncome();
  ASSERT_EQ(records.size(), 1u);
  // Records are keyed by the country's index, so this shows that the survivor is the one of EEE
  // and not the emptied one.
  EXPECT_EQ(records.begin()->first, Tag("EEE").GetIndex());
  EXPECT_EQ(stake("DDD"), blank);
  EXPECT_EQ(stake("EEE")[0], 2);
}

TEST_F(TradeTest, AMerchantArrivingTodayIsProcessedAndOneArrivingTomorrowWaits)
{
  CCenterOfTrade* center = Found(1);
  CQRVDate tomorrow = State().GetDate();
  // One day ahead is the closest date that must not be processed yet, so the pair tests the exact
  // boundary of the date comparison.
  tomorrow.AddDay();
  center->AccessMerchant(Tag("BBB"))->AddEnroute(State().GetDate());
  center->AccessMerchant(Tag("CCC"))->AddEnroute(tomorrow);
  int const before = Draws();
  center->DailyUpdate();
  // Nobody holds a place: no rival to search, one placement roll.
  EXPECT_EQ(Draws() - before, 1);
  EXPECT_EQ(center->GetMerchant(Tag("BBB"))->GetNumberEnroute(), 0);
  EXPECT_EQ(center->GetMerchant(Tag("CCC"))->GetNumberEnroute(), 1);
  // The stagnation is set by the arrival itself, whether or not the placement roll succeeds. The
  // roll is left to chance here, so the level of BBB is deliberately not checked.
  EXPECT_EQ(center->GetStagnation(), CDefines::AccessInstance()->GetValue(ECONOMY_MERCHANT_STAGNATION));
}

TEST_F(TradeTest, ASixthCountryAtNineteenMerchantsPlacesWithoutCompeting)
{
  SetEconomy({{ECONOMY_MERCHANT_PLACEMENT_CHANCE, "1"}});
  CCenterOfTrade* center = Found(1);
  // These add up to 4 * 4 + 3 = 19 merchants, leaving one of the 20 places free. Five countries
  // are already present, yet the sixth still takes the free place without having to beat a rival.
  SetLevels(center, {{"AAA", 4}, {"BBB", 4}, {"CCC", 4}, {"DDD", 4}, {"EEE", 3}});
  center->AccessMerchant(Tag("FFF"))->AddEnroute(State().GetDate());
  int const before = Draws();
  center->DailyUpdate();
  EXPECT_EQ(Draws() - before, 6);  // one per rival, one for the placement
  EXPECT_EQ(center->GetMerchant(Tag("FFF"))->GetLevel(), 1);
  // Recounted from the levels after the pass. With 20 in total, 1 for FFF and 4 for each of the
  // four rivals checked below, EEE must still have its 3.
  center->CalculateTotalLevel();
  EXPECT_EQ(center->GetTotalLevel(), 20);
  for (char const* rival : {"AAA", "BBB", "CCC", "DDD"})
    EXPECT_EQ(center->GetMerchant(Tag(rival))->GetLevel(), 4) << rival;
}

TEST_F(TradeTest, AFullCentreOfTradePartnersFailsAtOnceWithoutADraw)
{
  CCenterOfTrade* center = Found(1);
  // Four times 5 fills all 20 places, so a newcomer could get in only by displacing somebody.
  SetLevels(center, {{"AAA", 5}, {"BBB", 5}, {"CCC", 5}, {"DDD", 5}});
  // Every holder of a place gets an agreement with FFF, which leaves no rival to compete with. A
  // single holder without one would be a possible target and lead to draws.
  for (char const* rival : {"AAA", "BBB", "CCC", "DDD"})
    ReadDiplomacy(std::string("trade_agreement = { first = ") + rival + " second = FFF }\n");
  // Makes sure the text was understood before relying on it; without agreements the draw count
  // below would fail for a different reason.
  ASSERT_TRUE(Country("AAA")->GetRelation(Tag("FFF"))->HasTradeAgreement());
  center->AccessMerchant(Tag("FFF"))->AddEnroute(State().GetDate());
  int const before = Draws();
  center->DailyUpdate();
  EXPECT_EQ(Draws() - before, 0);
  EXPECT_EQ(center->GetMerchant(Tag("FFF"))->GetLevel(), 0);
  // The merchant is used up by the failed attempt and does not stay under way to try again the
  // next day.
  EXPECT_EQ(center->GetMerchant(Tag("FFF"))->GetNumberEnroute(), 0);
}

TEST_F(TradeTest, WinningAgainstAMonopolyTakesOneMerchantAndGivesOneWithinTheTechnology)
{
  // One row per case: the level of CCC before the arrival and the one expected after a certain
  // win. Five is the limit without the technology; the sixth merchant makes a monopoly.
  struct SCase
  {
    char const* name;
    bool monopolyTechnology;
    int before;
    int after;
  } const cases[] = {
      {"without the technology 4 goes to 5", false, 4, 5},
      {"without the technology 5 stays", false, 5, 5},
      {"with the technology 5 goes to 6", true, 5, 6},
  };
  // The arriving merchant always wins.
  SetEconomy({{ECONOMY_MERCHANT_COMPETE_CHANCE, "1"}});
  for (SCase const& c : cases)
  {
    // Each case needs a new centre, since the levels and the lost merchant of the previous case
    // would otherwise carry over.
    Trade().Clear();
    CCenterOfTrade* center = Found(1);
    Allow("CCC", c.monopolyTechnology);
    // In the first case 6 + 4 = 10 merchants leave half the places empty, and still the arrival
    // has to compete, because the free places count as the monopoly holder's. BBB may stand at 6
    // since it kept the technology from the constructor.
    SetLevels(center, {{"BBB", 6}, {"CCC", c.before}});
    center->AccessMerchant(Tag("CCC"))->AddEnroute(State().GetDate());
    int const before = Draws();
    center->DailyUpdate();
    EXPECT_EQ(Draws() - before, 3) << c.name;  // two searches of one rival, one roll
    // The loser drops from 6 to 5 in every case, including the one in which CCC is at its limit
    // and gains nothing from winning.
    EXPECT_EQ(center->GetMerchant(Tag("BBB"))->GetLevel(), 5) << c.name;
    EXPECT_EQ(center->GetMerchant(Tag("CCC"))->GetLevel(), c.after) << c.name;
    // The number of monopolies is part of what a country refreshes about itself, so both countries
    // are refreshed before it is read.
    Country("BBB")->RefreshKnowledge();
    Country("CCC")->RefreshKnowledge();
    EXPECT_EQ(Country("BBB")->GetNumOfMonopolies(), 0) << c.name;
    EXPECT_EQ(Country("CCC")->GetNumOfMonopolies(), c.after == 6 ? 1 : 0) << c.name;
  }
}

TEST_F(TradeTest, IncomeCountsAMonopolysFreePlacesAndAnEmbargoPaysTheController)
{
  CCenterOfTrade* center = Found(1);
  // The levels sum to 15. The 5 free places are credited to the monopoly holder, giving AAA 6 + 5
  // = 11, while BBB and CCC earn for their own merchants only.
  SetLevels(center, {{"AAA", 6}, {"BBB", 5}, {"CCC", 4}});
  // Trade value 20, efficiency 1: the monopoly holder earns as 11 of 20 merchants.
  EXPECT_EQ(center->GetTradeIncome(Province(1), center->GetMerchant(Tag("AAA"))), CFixedPoint(11));
  EXPECT_EQ(center->GetTradeIncome(Province(1), center->GetMerchant(Tag("BBB"))), CFixedPoint(5));
  EXPECT_EQ(center->GetTradeIncomeForOneShare(Province(1), center->GetMerchant(Tag("CCC"))), CFixedPoint(1));

  // AAA controls province 1, the seat, so its embargo is the one that counts when this province
  // pays BBB.
  Country("AAA")->GetRelation(Tag("BBB"))->SetEmbargoing(true);
  CFixedPoint const controllerBefore = Country("AAA")->GetCurrentIncome();
  CFixedPoint const merchantBefore = Country("BBB")->GetCurrentIncome();
  EXPECT_EQ(center->ProcessMonthlyIncome(), 3);
  EXPECT_EQ(center->GetMerchant(Tag("BBB"))->GetValue(), CFixedPoint());
  EXPECT_EQ(Country("BBB")->GetCurrentIncome(), merchantBefore);
  // Its own 11 / 12 and the denied 5 / 12 at its efficiency of 1.
  EXPECT_EQ(Country("AAA")->GetCurrentIncome() - controllerBefore, CFixedPoint(11) / CFixedPoint(12) + CFixedPoint(5) / CFixedPoint(12));
  // Written as a product of a quotient because the month's share is rounded before it is scaled
  // back: in thousandths 4 / 12 is 0.333, and twelve times that is 3.996, not 4.
  EXPECT_EQ(center->GetMerchant(Tag("CCC"))->GetValue(), CFixedPoint(12) * (CFixedPoint(4) / CFixedPoint(12)));
  // The embargo redirects a payment but takes nothing from the total, which still includes the
  // share denied to BBB.
  EXPECT_EQ(center->GetTotalValue(), CFixedPoint(20));
}

// The month's income books for every country what each member province pays each merchant,
// a twelfth of its trade income (to the controller at its efficiency where the controller
// embargoes the merchant's country), as trade or, from a province of gold, as gold.
TEST_F(TradeTest, TheMonthsIncomeIsWhatEachProvincePaysEachMerchant)
{
  // A local object to which two provinces will point, so the end of the test has to give them
  // another trade good before it goes out of scope.
  CTradeGoods gold(CString("gold"), 1);
  ReadInto(gold, "base_price = 30\ngoldtype = yes\n");
  for (int id : {2, 5})
    Province(id)->SetTradeGoods(&gold, false);
  CCenterOfTrade* center = Found(1);
  Trade().AssignAll();
  ASSERT_EQ(center->GetProvinces().GetSize(), 7);
  struct SCase
  {
    char const* name;
    std::initializer_list<std::pair<char const*, int>> levels;
    std::initializer_list<std::pair<char const*, char const*>> embargoes;  // embargoer, embargoed
  };
  // The cases build on each other, as neither levels nor embargoes are reset. In the third, 6 + 5
  // + 4 + 2 = 17 merchants leave 3 free places to AAA, which earns as 9; in the last, BBB has
  // left, 12 remain, and AAA earns as 14.
  SCase const cases[] = {
      {"three merchants", {{"AAA", 3}, {"BBB", 2}, {"CCC", 1}}, {}},
      {"a monopoly", {{"AAA", 6}, {"BBB", 5}, {"CCC", 4}}, {}},
      {"embargoes on a merchant", {{"DDD", 2}}, {{"AAA", "BBB"}, {"EEE", "BBB"}, {"BBB", "CCC"}}},
      {"a merchant withdrawn", {{"BBB", 0}}, {}},
  };
  for (SCase const& c : cases)
  {
    SetLevels(center, c.levels);
    for (auto const& [embargoer, embargoed] : c.embargoes)
      Country(embargoer)->GetRelation(Tag(embargoed))->SetEmbargoing(true);
    // Worked out before the income is processed, from the same levels and embargoes that the pass
    // will see.
    std::map<std::string, std::array<CFixedPoint, 2>> expected;  // trade, gold
    for (CProvince* province : center->GetProvinces())
    {
      int const booking = province->GetTradeGoods()->IsGoldType() ? 1 : 0;
      // Payment follows the controller and not the owner, as only the controller's embargo can
      // redirect it.
      CCountry* controller = Country(province->GetController().GetTag());
      for (char const* letters : TAGS)
      {
        CCoTMerchant const* merchant = center->GetMerchant(Tag(letters));
        // Blank entries and withdrawn merchants earn nothing; skipping them leaves their countries
        // without an expected amount.
        if (merchant == nullptr || merchant->GetLevel() < 1)
          continue;
        // The division is done for each province and merchant before adding up. Dividing a sum
        // instead would round differently and break the exact comparisons below.
        CFixedPoint const monthly = center->GetTradeIncome(province, merchant) / CFixedPoint(12);
        if (controller->GetRelation(Tag(letters))->IsEmbargoing())
          expected[controller->GetTag().GetTag()][booking] += monthly * controller->GetTradeEfficiency();
        else
          expected[letters][booking] += monthly;
      }
    }
    // The ledgers keep growing from case to case, so each case compares differences against this
    // snapshot.
    std::map<std::string, std::array<CFixedPoint, 3>> before;  // trade, gold, current
    for (char const* letters : TAGS)
    {
      CLedger const& ledger = Country(letters)->GetLedger();
      before[letters] = {ledger.GetThisMonthsIncome(INCOME_TRADE), ledger.GetThisMonthsIncome(INCOME_GOLD),
                         Country(letters)->GetCurrentIncome()};
    }
    center->ProcessMonthlyIncome();
    for (char const* letters : TAGS)
    {
      CLedger const& ledger = Country(letters)->GetLedger();
      // The lookup makes a zero pair for a country with no expected income, so such countries are
      // also checked to have received nothing.
      std::array<CFixedPoint, 2> const booked = expected[letters];
      EXPECT_EQ(ledger.GetThisMonthsIncome(INCOME_TRADE) - before[letters][0], booked[0]) << c.name << ", " << letters;
      EXPECT_EQ(ledger.GetThisMonthsIncome(INCOME_GOLD) - before[letters][1], booked[1]) << c.name << ", " << letters;
      EXPECT_EQ(Country(letters)->GetCurrentIncome() - before[letters][2], booked[0] + booked[1])
          << c.name << ", " << letters;
    }
    // Guards against a case that passes because nothing was expected at all; AAA holds merchants
    // in every case.
    EXPECT_GT(expected["AAA"][0] + expected["AAA"][1], CFixedPoint()) << c.name;
  }
  // Takes the provinces off the local gold object before it is destroyed.
  for (int id : {2, 5})
    Province(id)->SetTradeGoods(&m_Goods, false);
}

TEST_F(TradeTest, RemovingTheOnlyCentreLeavesItsMembersWithoutOne)
{
  CCenterOfTrade* center = Found(1);
  Trade().AssignAll();
  EXPECT_EQ(center->GetProvinces().GetSize(), 7);
  EXPECT_EQ(Province(8)->GetCenterOfTrade(), nullptr);  // unowned: never attached
  EXPECT_TRUE(Province(1)->IsCenterOfTradeLocation());
  EXPECT_EQ(Province(1)->GetHarborFees(), CFixedPoint());
  // The fees follow the merchants present: nothing while the centre is empty, 9 once three
  // merchants of BBB stand in the seat of AAA.
  SetLevels(center, {{"BBB", 3}});
  EXPECT_EQ(Province(1)->GetHarborFees(), CFixedPoint(9));
  Trade().RemoveCenter(Province(1), false);
  EXPECT_TRUE(Trade().GetCenters().IsEmpty());
  // With no other centre to go to, the former members must hold null and not the address of the
  // removed one.
  for (int id = 1; id <= 7; ++id)
    EXPECT_EQ(Province(id)->GetCenterOfTrade(), nullptr) << id;
  EXPECT_FALSE(Province(1)->IsCenterOfTradeLocation());
}

// A removed centre's seat, founded again, attaches the provinces as the first time, and
// removing another centre leaves its members alone.
TEST_F(TradeTest, ARemovedCentresSeatFoundedAgainAttachesAlike)
{
  // Only compares addresses, so the centre is never dereferenced. The ids come out in ascending
  // order, which lets two results be compared directly.
  auto members = [&](CCenterOfTrade const* center) {
    std::vector<int> ids;
    for (int id = 1; id <= 8; ++id)
      if (Province(id)->GetCenterOfTrade() == center)
        ids.push_back(id);
    return ids;
  };
  CCenterOfTrade const* center = Found(1);
  Trade().AssignAll();
  std::vector<int> const first = members(center);
  EXPECT_EQ(first.size(), 7u);

  Trade().RemoveCenter(Province(1), false);
  // The centre founded again is a new object, so its members are looked up by the new pointer.
  CCenterOfTrade const* again = Found(1);
  Trade().AssignAll();
  EXPECT_EQ(members(again), first);

  ASSERT_NE(Found(5), nullptr);
  Trade().AssignAll();
  Trade().RemoveCenter(Province(5), false);
  EXPECT_EQ(Trade().FindCenter(Province(5)), nullptr);
  // No AssignAll follows the second removal, so RemoveCenter alone must leave all seven provinces
  // with the remaining centre.
  EXPECT_EQ(members(again), first);
}

// The attachment is the first centre of the highest attraction through discoveries, relations
// and the equal attractions of a world without distances, where a province that a change took
// from the first centre goes back to it once the change is undone.
TEST_F(TradeTest, EveryProvinceAttachesToTheFirstCentreOfTheHighestAttraction)
{
  // Reassigns everything and then lets the shared helper check every attachment; the step text
  // tells which change a failure belongs to.
  auto const assign = [&](char const* step) {
    Trade().AssignAll();
    ExpectAttachedToTheFirstOfHighestAttraction(State(), step);
  };
  // The founding order 1, 3, 5 matters, since it decides which centre wins among equal
  // attractions.
  CCenterOfTrade* first = Found(1);
  CCenterOfTrade* third = Found(3);
  Found(5);
  assign("each seat known to its owner only");
  // Includes province 8, which has no owner, so that from here on knowledge no longer separates
  // the centres.
  for (char const* letters : TAGS)
    for (int id = 1; id <= 8; ++id)
      Province(id)->Discover(Tag(letters), State().GetDate(), false, false);
  assign("every seat known to everybody");
  EXPECT_EQ(Province(2)->GetCenterOfTrade(), first);
  // The checks on province 2 are about breaking ties, so they mean something only if both
  // attractions really are equal.
  ASSERT_EQ(Trade().GetAttraction(Province(2), first), Trade().GetAttraction(Province(2), third));
  // BBB owns province 2 and AAA the first seat. The embargo runs from the province's owner against
  // the seat's owner and makes the next centre in order, the one in province 3, win.
  CDiplomacyStatus* embargo = Country("BBB")->GetRelation(Tag("AAA"));
  embargo->SetEmbargoing(true);
  assign("an embargo on the first seat");
  EXPECT_EQ(Province(2)->GetCenterOfTrade(), third);
  embargo->SetEmbargoing(false);
  assign("the embargo lifted");
  EXPECT_EQ(Province(2)->GetCenterOfTrade(), first) << "equal attractions: the first centre";
  Province(7)->SetOwner(Tag("EEE"), State().GetDate(), false);
  // Knowledge is taken away in both directions: DDD, owner of province 4, no longer knows the
  // first seat, and AAA, owner of that seat, no longer knows province 4.
  Province(1)->UnDiscover(Tag("DDD"));
  Province(4)->UnDiscover(Tag("AAA"));
  assign("a seat's owner's own province, and a seat and a province unknown to each other");
}

TEST_F(TradeTest, TheMonthlyPassFoundsOneCentreAtTheBestCandidate)
{
  // Seven valid provinces, one centre per two.
  SetEconomy({{ECONOMY_PROVINCES_PER_COT, "2"}});
  for (int id = 1; id <= 7; ++id)
    Province(id)->AddAsCore(Province(id)->GetOwner(), false);
  // Seven provinces at two per centre make 3.5, which is rounded down.
  EXPECT_EQ(Trade().GetCentersNeeded(), 3);
  // The best candidate is the head of the sorted list, among equal weights and after one grows.
  auto const expectHead = [&](char const* step) {
    // The list is rebuilt on each call, because the city size changes between steps and the order
    // has to reflect the current weights.
    Trade().CreateSortedProvinceList();
    ASSERT_FALSE(Trade().GetCandidates().IsEmpty()) << step;
    EXPECT_EQ(Trade().GetBestCandidate(), Trade().GetCandidates().GetHeadData().province) << step;
  };
  expectHead("equal weights");
  CFixedPoint const size = Province(6)->GetCitySize();
  Province(6)->SetCitySize(CFixedPoint(100000), false, false);
  // Confirms that the larger city really raises the importance; otherwise the step would only
  // repeat the case of equal weights.
  ASSERT_GT(Province(6)->GetTradeImportance(), Province(1)->GetTradeImportance());
  expectHead("a later province weighs more");
  EXPECT_EQ(Trade().GetBestCandidate(), Province(6));
  Province(6)->SetCitySize(size, false, false);
  expectHead("equal again");
  // Three centres are needed but a single pass founds just one.
  Trade().MonthlyUpdate();
  ASSERT_EQ(Trade().GetCenters().GetSize(), 1);
  // Equal importance: the lowest id; its owner places one merchant at once.
  CCenterOfTrade* center = Trade().GetCenters().GetHeadData();
  EXPECT_EQ(center->GetLocation(), Province(1));
  EXPECT_EQ(center->GetMerchant(Tag("AAA"))->GetLevel(), 1);
  // The test never calls AssignAll, so the monthly pass itself attaches the provinces to the new
  // centre.
  EXPECT_EQ(center->GetProvinces().GetSize(), 7);
  // Two of these three passes bring the number to the 3 needed, and the last must add none.
  Trade().MonthlyUpdate();
  Trade().MonthlyUpdate();
  Trade().MonthlyUpdate();
  EXPECT_EQ(Trade().GetCenters().GetSize(), 3);
}

TEST_F(TradeTest, StagnatedCentresAreRemovedAndTheirSeatsRemembered)
{
  // Every arrival sets a stagnation that removes the centre at the month's turn.
  SetEconomy({{ECONOMY_MERCHANT_STAGNATION, "100"}, {ECONOMY_PROVINCES_PER_COT, "1000"}});
  CCenterOfTrade* first = Found(1);
  CCenterOfTrade* second = Found(2);
  first->SetStagnation(CFixedPoint(100));
  second->SetStagnation(CFixedPoint(100));
  // At 1000 provinces per centre, seven provinces need none, so nothing is founded in place of the
  // two removed in this pass.
  Trade().MonthlyUpdate();
  EXPECT_TRUE(Trade().GetCenters().IsEmpty());
  ASSERT_EQ(Trade().GetStagnated().GetSize(), 2);
  // The remembered seats keep the order of the centres, with the first one at the head.
  EXPECT_EQ(Trade().GetStagnated().GetHeadData(), Province(1));
}

TEST_F(TradeTest, TheSavedFormRoundTripsAndDropsSeatsOutsideTheMap)
{
  CCenterOfTrade* center = Found(3);
  // Each country gets a different kind of entry: AAA a placed merchant, BBB a priority alone, CCC
  // one under way. The centre in province 5 stays without any, so that an empty centre is saved
  // too.
  SetLevels(center, {{"AAA", 2}});
  center->AccessMerchant(Tag("BBB"))->SetPriority(1);
  CQRVDate arrival(CString("1453.7.1"));
  center->AccessMerchant(Tag("CCC"))->AddEnroute(arrival);
  Trade().AddCenter(Province(5), false);
  std::string const saved = WriteOut(Trade());
  // Only the entries with something in them, the priority-only one included.
  EXPECT_NE(saved.find("AAA"), std::string::npos);
  EXPECT_NE(saved.find("BBB"), std::string::npos);
  EXPECT_EQ(saved.find("DDD"), std::string::npos);

  Trade().Clear();
  // Only messages from the reading below are to be counted.
  m_World.m_pLogger->m_Lines.clear();
  // Of the three additions only seat 4 is on the map of provinces 0 to 8. The centre at 900 and
  // the seat -2 are each dropped with one message.
  ReadInto(Trade(), saved + "cot = { location = 900 level = 3 }\nstagnated = 4\nstagnated = -2\n");
  EXPECT_EQ(Trade().GetCenters().GetSize(), 2);
  ASSERT_EQ(Trade().GetStagnated().GetSize(), 1);
  int logged = 0;
  for (auto const& line : m_World.m_pLogger->m_Lines)
    if (line.second.find("outside the map") != std::string::npos)
      ++logged;
  EXPECT_EQ(logged, 2);
  Trade().AssignAll();
  // The centre in province 3 was founded first and must be at the head again after reading, as the
  // order of centres decides between equal attractions.
  EXPECT_EQ(Province(3)->GetCenterOfTrade(), Trade().GetCenters().GetHeadData());
  // Writing again must give the same text to the byte, followed by the one added seat that was
  // accepted.
  EXPECT_EQ(WriteOut(Trade()), saved + "stagnated=4\n");
}

TEST_F(TradeTest, AutomaticSendingWithEveryPriorityAtZeroPostsNothing)
{
  CCenterOfTrade* center = Found(2);
  // The seat belongs to BBB, and AAA knows only its own province until now.
  Province(2)->Discover(Tag("AAA"), State().GetDate(), false, false);
  Trade().AssignAll();
  ReadDiplomacy("open_market = { first = BBB second = AAA }\nopen_market = { first = AAA second = BBB }\n");
  CCountry* country = Country("AAA");
  country->AddEnvoy(ENVOY_MERCHANT, CFixedPoint(2));
  country->AddIncome(INCOME_EVENT, CFixedPoint(100));
  // With money, merchants, knowledge and open markets in place, the zero priority is the only
  // thing left that can stop the sending.
  ASSERT_TRUE(country->CanPlaceMerchant(center));
  country->AttemptAutoSendMerchant();
  // Sending only posts an order, which the session carries out when updated. Without this call the
  // number under way would prove nothing.
  m_World.m_pSession->Update();
  EXPECT_EQ(center->GetMerchant(Tag("AAA"))->GetNumberEnroute(), 0);
  center->AccessMerchant(Tag("AAA"))->SetPriority(1);
  country->AttemptAutoSendMerchant();
  m_World.m_pSession->Update();
  EXPECT_EQ(center->GetMerchant(Tag("AAA"))->GetNumberEnroute(), 1);
  EXPECT_EQ(country->GetAmountOfEnvoys(ENVOY_MERCHANT), CFixedPoint(1));
}

TEST_F(TradeTest, TradeOrdersRecheckTheCentreAndHoldThePriority)
{
  CCenterOfTrade* center = Found(2);
  Province(2)->Discover(Tag("AAA"), State().GetDate(), false, false);
  ReadDiplomacy("open_market = { first = AAA second = BBB }\n");
  CCountry* country = Country("AAA");
  // Raw values are thousandths, so this gives 1.9 merchants: enough for one order, with less than
  // a whole one left afterwards.
  country->AddEnvoy(ENVOY_MERCHANT, CFixedPoint::FromRaw(1900));
  CFixedPoint const cost = country->GetMerchantCost(center);
  EXPECT_EQ(cost, CFixedPoint::FromRaw(12500));  // a foreign seat
  // Exactly the price of one merchant, so the order must be valid with nothing to spare and leave
  // the treasury at zero.
  country->AddIncome(INCOME_EVENT, cost);

  // A province that seats no centre, and one outside the map, are no destination.
  CSendMerchantCommand noCentre(Tag("AAA"), nullptr);
  EXPECT_FALSE(noCentre.IsValid());
  CSendMerchantCommand send(Tag("AAA"), center);
  ASSERT_TRUE(send.IsValid());
  send.Execute();
  EXPECT_EQ(country->GetTreasury(), CFixedPoint());
  EXPECT_EQ(center->GetMerchant(Tag("AAA"))->GetNumberEnroute(), 1);
  EXPECT_FALSE(send.IsValid());  // 0.9 merchants left

  // Priorities are held between 0 and 3: 7 becomes 3, -1 becomes 0, and 2 is kept. Each result
  // differs from the one before, so an order without effect would be noticed.
  for (auto const& [asked, held] : {std::pair{7, 3}, std::pair{-1, 0}, std::pair{2, 2}})
  {
    CChangePriorityInCotCommand priority(Tag("AAA"), center, asked);
    priority.Execute();
    EXPECT_EQ(center->GetMerchant(Tag("AAA"))->GetPriority(), held) << asked;
  }
  CChangePriorityInCotCommand nowhere(Tag("AAA"), nullptr, 1);
  EXPECT_FALSE(nowhere.IsValid());
}

TEST_F(TradeTest, FoundingAndDestroyingFollowTheirRules)
{
  Province(1)->SetCitySize(CFixedPoint(2000), false, false);
  CCountry* country = Country("AAA");
  EXPECT_FALSE(country->CanCreateCoT(Province(1)));  // no money yet
  // Founding takes 500 of these 600, which leaves the 100 checked after the order is executed.
  country->AddIncome(INCOME_EVENT, CFixedPoint(600));
  EXPECT_TRUE(country->CanCreateCoT(Province(1)));
  EXPECT_FALSE(country->CanCreateCoT(Province(2)));  // another's province
  CCreateCoTCommand create(Tag("AAA"), Province(1));
  create.Execute();
  ASSERT_EQ(Trade().GetCenters().GetSize(), 1);
  EXPECT_EQ(country->GetTreasury(), CFixedPoint(100));
  // Province 2 belongs to another country and is attached right away, so the order itself
  // reassigns the provinces.
  EXPECT_EQ(Province(2)->GetCenterOfTrade(), Trade().GetCenters().GetHeadData());
  EXPECT_FALSE(Country("BBB")->CanDestroyCoT(Province(1)));
  EXPECT_TRUE(country->CanDestroyCoT(Province(1)));
  Province(1)->SetController(Tag("BBB"), State().GetDate(), false);
  EXPECT_FALSE(country->CanDestroyCoT(Province(1)));  // occupied
  // Control goes back to the owner, since the centre cannot be destroyed while the province is
  // occupied.
  Province(1)->SetController(Tag("AAA"), State().GetDate(), false);
  CDestroyCoTCommand destroy(Tag("AAA"), Province(1));
  destroy.Execute();
  EXPECT_TRUE(Trade().GetCenters().IsEmpty());
}

// Uses no fixture because it needs a much larger world of its own, reached through the same static
// state.
TEST(TradeWorld, SevenHundredValidProvincesNeedTwentyCentres)
{
  CStateWorld world(COUNTRIES, 702);
  CCurrentGameState& state = CStateWorld::State();
  CQRVDate const today = state.GetDate();
  // Province 0 counts like any other; 701 stays unowned.
  for (int id = 0; id < 700; ++id)
    state.GetProvince(id)->SetOwner(CStateWorld::Tag(TAGS[id % 7]), today, false);
  // The default of 35 provinces per centre gives 700 / 35 = 20 exactly, so losing a single
  // province is enough to change the result.
  EXPECT_EQ(state.GetTradeManagement().GetCentersNeeded(), 20);
  // Province 0 is the one given up, which shows that the lowest id was counted: 699 / 35 is 19.97
  // and rounds down to 19.
  state.GetProvince(0)->SetOwner(CCountryTag(), today, false);
  EXPECT_EQ(state.GetTradeManagement().GetCentersNeeded(), 19);
}

TEST_F(TradeTest, PlacementSucceedsAtAboutItsChance)
{
  int placed = 0;
  for (int i = 0; i < 100; ++i)
  {
    // Starting over keeps the rounds independent; a merchant placed earlier would add a rival and
    // raise the level that is summed below.
    Trade().Clear();
    CCenterOfTrade* center = Found(1);
    center->AccessMerchant(Tag("BBB"))->AddEnroute(State().GetDate());
    center->DailyUpdate();
    // The level is 1 after a success and 0 after a failure, so the sum counts the successes.
    placed += center->GetMerchant(Tag("BBB"))->GetLevel();
  }
  // 35 in 100 by default.
  EXPECT_GT(placed, 20);
  // From 21 to 49 successes are accepted. Around an expected 35 the standard deviation is about
  // 4.8, so a correct placement leaves this range only rarely.
  EXPECT_LT(placed, 50);
}

// A centre's daily pass skips its records while nobody is due and no merchant was made since
// the last pass: day after day, merchants sent to it or read into one of its entries arrive on
// their day as the full pass has them, and one sent to another centre changes nothing of it.
TEST_F(TradeTest, MerchantsArriveOnTheirDayWhateverWasSentInBetween)
{
  CCenterOfTrade* centre = Found(1);
  CCenterOfTrade* other = Found(3);
  CQRVDate const start = State().GetDate();
  // Counts from the date on which the test began, so the dates stay fixed while the state's date
  // moves on.
  auto const day = [&start](int days) {
    CQRVDate date = start;
    for (int i = 0; i < days; ++i)
      date.AddDay();
    return date;
  };
  auto const send = [this, centre](char const* tag, CQRVDate const& arrival) {
    centre->AccessMerchant(Tag(tag))->AddEnroute(arrival);
  };
  struct SDay
  {
    char const* what;
    std::function<void()> before; // the day's sending, before the pass
    bool arrives;                 // someone arrives: the centre rolls for him
    int underWay;                 // left after the pass
  };
  // A row's position is its day, counted from 0. BBB and CCC, sent on day 2, are therefore due in
  // rows 4 and 6, and the quiet rows between them are those in which the centre can skip its
  // records.
  SDay const days[] = {
      {"nobody", [] {}, false, 0},
      {"nobody again", [] {}, false, 0},
      {"two sent for days 4 and 6", [&] { send("BBB", day(4)); send("CCC", day(6)); }, false, 2},
      {"none due", [] {}, false, 2},
      {"the first due", [] {}, true, 1},
      {"one read in for today",
       [&] {
         std::string const date = day(5).GetQrvString().GetStdString();
         // Reads the date straight into the record and does not go through AddEnroute, so the
         // centre has to notice a merchant that arrived by this way as well.
         ReadInto(*centre->AccessMerchant(Tag("DDD")), "enroute = { date = " + date + " }\n");
       },
       true, 1},
      {"the second due, one sent elsewhere", [&] { other->AccessMerchant(Tag("EEE"))->AddEnroute(day(6)); }, true, 0},
      {"nobody left", [] {}, false, 0},
      {"one sent for today", [&] { send("FFF", day(8)); }, true, 0},
  };
  for (int i = 0; i < static_cast<int>(std::size(days)); ++i)
  {
    SDay const& today = days[i];
    // The date moves before the day's sending, so that a merchant sent for today is due in the
    // pass that follows.
    State().SetDate(day(i));
    today.before();
    int const before = Draws();
    centre->DailyUpdate();
    // Only asks whether anything was drawn, because the exact number depends on the rivals
    // present, and so on how earlier placement rolls fell.
    EXPECT_EQ(Draws() != before, today.arrives) << today.what;
    int underWay = 0;
    for (auto const& [index, merchant] : centre->GetMerchants())
      underWay += merchant.GetNumberEnroute();
    EXPECT_EQ(underWay, today.underWay) << today.what;
    // Runs after the draws were compared, so that the arrival of EEE in the other centre is not
    // mistaken for one in this centre.
    other->DailyUpdate();
  }
  EXPECT_EQ(other->GetMerchant(Tag("EEE"))->GetNumberEnroute(), 0);
}
