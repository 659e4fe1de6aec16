// How far a country's colonists, missionaries and merchants travel on the sample map, and what
// its merchants earn on another continent: both follow the owner areas its provinces form.
// AAA holds 1 to 3 (the port Ossgard, 2, the best of its area) with its capital 1, BBB holds 4
// to 6 (the port Solmara, 5, the best of its area).
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textlexer.h"
#include "game/country/centeroftrade.h"
#include "game/country/trademanagement.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/map/map.h"
#include "game/map/ownerarea.h"
#include "game/rules/defines.h"
#include "game/rules/technology.h"
#include "game/rules/technologystatus.h"
#include "game/rules/tradegoods.h"
#include "tests/game/country/tradeattachment.h"
#include "tests/game/military/militaryworld.h"

namespace
{
void ReadInto(CPersistent& object, std::string const& text)
{
  CBlob blob;
  blob.Append(text.data(), static_cast<unsigned long>(text.size()));
  CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
  object.Read(reader);
}

class EffectiveDistanceTest : public ::testing::Test
{
protected:
  EffectiveDistanceTest() { StartGame(); }
  ~EffectiveDistanceTest() override { CDefines::UninitialiseInstance(); }

  // A new game of the fixture's world: the ports' taxes stand before the areas are built.
  static void StartGame()
  {
    CMilitaryWorld::State().Clear();
    for (int id = 1; id <= 6; ++id)
      Give(id, id <= 3 ? "AAA" : "BBB");
    Province(2)->SetBaseTax(CFixedPoint(3), false);
    Province(5)->SetBaseTax(CFixedPoint(3), false);
    CMilitaryWorld::Country("AAA")->SetCapital(1);
    CMilitaryWorld::Country("BBB")->SetCapital(4);
    COwnerArea::InitAllOwnerAreas();
  }

  static CProvince* Province(int id) { return CMilitaryWorld::State().GetProvince(id); }
  static CFixedPoint Land(int from, int to) { return CMap::_pMap->GetDistance(from, to); }
  static CFixedPoint Sea(int from, int to) { return CMap::_pMap->GetNavalDistance(from, to); }

  // The province passes to the country ("---": to nobody), as a war or a release would do it.
  static void Give(int id, char const* letters)
  {
    CCountryTag const tag = CString(letters) == CString("---") ? CCountryTag() : CMilitaryWorld::Tag(letters);
    Province(id)->SetOwner(tag, CMilitaryWorld::State().GetDate(), false);
    Province(id)->SetController(tag, CMilitaryWorld::State().GetDate(), false);
  }

  CMilitaryWorld m_World;
};

TEST_F(EffectiveDistanceTest, OverLandWithinAnAreaAndBySeaFromItsBestPort)
{
  CFixedPoint const unreachable(2000);
  CFixedPoint const toPort = Land(1, 2);
  struct SCase
  {
    char const* what;
    char const* changes;  // "id:TAG ..." applied before the distance is taken
    int from;
    int to;
    CFixedPoint distance;
    CFixedPoint cost;  // of a colonist from the capital: 50 within 400, three times that beyond 1200
  } const cases[] = {
      {"the same area: the straight distance", "", 1, 3, Land(1, 3), CFixedPoint(50)},
      {"overseas, owned inland: to our best port, by sea to theirs", "", 1, 4, toPort + Sea(2, 5), CFixedPoint(50)},
      {"overseas, a port: by sea all the way to it", "", 1, 6, toPort + Sea(2, 6), CFixedPoint(50)},
      {"from a port: no walk to it first", "", 2, 5, Sea(2, 5), CFixedPoint(50)},
      {"an empty coast beside our port: landed from it", "4:---", 1, 4, toPort + Land(2, 4), CFixedPoint(50)},
      {"an empty coast: the first neighbour of ours lands it", "4:--- 5:AAA", 1, 4, toPort + Sea(2, 5) + Land(5, 4),
       CFixedPoint(50)},
      {"no port in the source's territory", "2:BBB", 1, 5, unreachable, CFixedPoint(150)},
      {"the target's area has no port", "5:--- 6:---", 1, 4, unreachable, CFixedPoint(150)},
      {"an empty province with no neighbour of ours", "", 1, 9, unreachable, CFixedPoint(150)},
  };
  for (SCase const& c : cases)
  {
    StartGame();
    std::string const changes = c.changes;
    for (std::size_t at = 0; at < changes.size(); at = changes.find(' ', at) == std::string::npos ? changes.size()
                                                                                                  : changes.find(' ', at) + 1)
      Give(std::stoi(changes.substr(at)), changes.substr(changes.find(':', at) + 1, 3).c_str());
    CCountry const& country = *CMilitaryWorld::Country("AAA");
    EXPECT_EQ(country.GetEffectiveDistance(Province(c.from), Province(c.to)), c.distance) << c.what;
    if (c.from == 1)
    {
      EXPECT_EQ(country.GetColonistCost(Province(c.to)), c.cost) << c.what;
    }
  }
}

// The capital's province is the game state's province of the id; an id outside the world (a
// negative one too) names none, quietly: the lookup that would log it is never asked.
TEST_F(EffectiveDistanceTest, TheCapitalIsTheProvinceOfItsIdAndNoneOutsideTheWorld)
{
  CCountry& country = *CMilitaryWorld::Country("AAA");
  int const provinces = CMilitaryWorld::State().GetMaxNumberOfProvinces();
  ASSERT_GT(provinces, 2);
  for (int const id : {0, 1, 4, provinces - 1, provinces, provinces + 1, -1, -provinces, INT_MIN, INT_MAX})
  {
    country.SetCapital(id);
    std::size_t const lines = m_World.m_pLogger->m_Lines.size();
    CProvince const* plain = id > 0 && id < provinces ? CMilitaryWorld::State().GetProvince(id) : nullptr;
    EXPECT_EQ(country.GetCapitalLocation(), plain) << id;
    EXPECT_EQ(m_World.m_pLogger->m_Lines.size(), lines) << id;
  }
  EXPECT_NE(Province(provinces - 1), nullptr);
  country.SetCapital(1);
}

// Home areas that border each other (1 touches 6, and the strait joins 2 and 4) put the
// capitals at their map distance; once they part, the way is the effective distance.
TEST_F(EffectiveDistanceTest, TheDiplomaticDistanceOfNeighboursIsTheWayBetweenTheirCapitals)
{
  CCountry& ours = *CMilitaryWorld::Country("AAA");
  CCountryTag const theirs = CMilitaryWorld::Tag("BBB");
  ASSERT_TRUE(Province(1)->GetOwnerArea()->IsAdjacent(*Province(4)->GetOwnerArea()));
  EXPECT_EQ(ours.GetDiplomaticDistance(theirs), Land(1, 4));
  EXPECT_EQ(CMilitaryWorld::Country("BBB")->GetDiplomaticDistance(CMilitaryWorld::Tag("AAA")), Land(4, 1));

  Give(4, "---");
  Give(6, "---");
  CMilitaryWorld::Country("BBB")->SetCapital(5);
  ASSERT_FALSE(Province(1)->GetOwnerArea()->IsAdjacent(*Province(5)->GetOwnerArea()));
  EXPECT_EQ(ours.GetDiplomaticDistance(theirs), Land(1, 2) + Sea(2, 5));
  // A country whose capital is held by nobody has no home area: the effective distance too.
  Give(1, "---");
  EXPECT_EQ(ours.GetDiplomaticDistance(theirs), ours.GetEffectiveDistanceFromCapital(Province(5)));
}

// The trade attachment measures a province's distance to a seat from the mean pixels it keeps:
// as the map measures every pair (across the map's east-west seam too), and as without a map
// once the map is gone.
TEST_F(EffectiveDistanceTest, TheTradeAttachmentMeasuresDistancesAsTheMap)
{
  CTradeManagement const& trade = CMilitaryWorld::State().GetTradeManagement();
  int const provinces = CMilitaryWorld::State().GetMaxNumberOfProvinces();
  int pairs = 0;
  for (int from = 0; from < provinces; ++from)
    for (int to = 0; to < provinces; ++to)
      if (Province(from) != nullptr && Province(to) != nullptr)
      {
        EXPECT_EQ(trade.SeatDistance(Province(from), Province(to)), Province(from)->GetDistance(Province(to)))
            << from << " to " << to;
        ++pairs;
      }
  EXPECT_GE(pairs, 36);
  ASSERT_GT(Land(1, 6), CFixedPoint(1));
  CMap* const map = CMap::_pMap;
  CMap::_pMap = nullptr;
  EXPECT_EQ(trade.SeatDistance(Province(1), Province(6)), CFixedPoint());
  CMap::_pMap = map;
  EXPECT_EQ(trade.SeatDistance(Province(1), Province(6)), Land(1, 6));
}

// Over the map's distances too the attachment is the first centre of the highest attraction.
TEST_F(EffectiveDistanceTest, TheTradeAttachmentWeighsTheMapsDistances)
{
  CTradeManagement& trade = CMilitaryWorld::State().GetTradeManagement();
  for (int seat : {2, 5, 6})
  {
    trade.AddCenter(Province(seat), false);
    trade.AssignAll();
    ExpectAttachedToTheFirstOfHighestAttraction(CMilitaryWorld::State(), "another centre");
  }
  for (int id = 1; id <= 6; ++id)
    Province(id)->Discover(CMilitaryWorld::Tag(id <= 3 ? "BBB" : "AAA"), CMilitaryWorld::State().GetDate(), false, false);
  trade.AssignAll();
  ExpectAttachedToTheFirstOfHighestAttraction(CMilitaryWorld::State(), "every seat known");
  trade.Clear();
}

// The monthly attachment scores the seats by rising distance and stops where no farther seat
// can beat the best: through discoveries, embargoes and moved seats that make a farther seat
// the winner, each step's attachment is still the one every centre's fresh attraction gives.
TEST_F(EffectiveDistanceTest, TheAttachmentStopsOnlyWhereNoFartherSeatCanWin)
{
  CTradeManagement& trade = CMilitaryWorld::State().GetTradeManagement();
  CCountry* const aaa = CMilitaryWorld::Country("AAA");
  CCountry* const bbb = CMilitaryWorld::Country("BBB");
  CQRVDate const today = CMilitaryWorld::State().GetDate();
  struct SStep
  {
    char const* name;
    std::function<void()> change;
  };
  SStep const steps[] = {
      {"seats at both ends, unknown to both", [&] {
         trade.AddCenter(Province(1), false);
         trade.AddCenter(Province(6), false);
       }},
      {"a seat between them", [&] { trade.AddCenter(Province(4), false); }},
      {"every seat known", [&] {
         for (int id = 1; id <= 6; ++id)
           for (char const* letters : {"AAA", "BBB"})
             Province(id)->Discover(CMilitaryWorld::Tag(letters), today, false, false);
       }},
      {"an embargo on one country's seats", [&] { bbb->GetRelation(CMilitaryWorld::Tag("AAA"))->SetEmbargoing(true); }},
      {"a far seat unknown", [&] { Province(6)->UnDiscover(CMilitaryWorld::Tag("AAA")); }},
      {"the embargo turned round", [&] {
         Province(6)->Discover(CMilitaryWorld::Tag("AAA"), today, false, false);
         bbb->GetRelation(CMilitaryWorld::Tag("AAA"))->SetEmbargoing(false);
         aaa->GetRelation(CMilitaryWorld::Tag("BBB"))->SetEmbargoing(true);
       }},
      {"a seat moved", [&] {
         trade.RemoveCenter(Province(4), false);
         trade.AddCenter(Province(3), false);
       }},
  };

  for (SStep const& step : steps)
  {
    step.change();
    trade.AssignAll();
    ExpectAttachedToTheFirstOfHighestAttraction(CMilitaryWorld::State(), step.name);
  }
  trade.Clear();
}

// The distances the monthly attachment keeps follow every change of the seats and of the map:
// each step's attachment is the one every centre's fresh attraction gives.
TEST_F(EffectiveDistanceTest, TheKeptSeatDistancesFollowTheSeatsAndTheMap)
{
  CTradeManagement& trade = CMilitaryWorld::State().GetTradeManagement();
  CMap* const map = CMap::_pMap;
  struct SStep
  {
    char const* name;
    std::function<void()> change;
  };
  SStep const steps[] = {
      {"two seats", [&] { trade.AddCenter(Province(2), false); trade.AddCenter(Province(5), false); }},
      {"the same seats again", [] {}},
      {"a third seat", [&] { trade.AddCenter(Province(6), false); }},
      {"the map gone", [] { CMap::_pMap = nullptr; }},
      {"the map back", [map] { CMap::_pMap = map; }},
      {"a seat removed", [&] { trade.RemoveCenter(Province(5), false); }},
      {"another seat in its place", [&] {
         trade.RemoveCenter(Province(6), false);
         trade.AddCenter(Province(4), false);
       }},
      {"the same seats in another order", [&] {
         trade.RemoveCenter(Province(2), false);
         trade.AddCenter(Province(2), false);
       }},
      {"the game cleared and its seats founded again", [&] {
         trade.Clear();
         trade.AddCenter(Province(6), false);
         trade.AddCenter(Province(2), false);
       }},
  };
  for (SStep const& step : steps)
  {
    step.change();
    trade.AssignAll();
    ExpectAttachedToTheFirstOfHighestAttraction(CMilitaryWorld::State(), step.name);
  }
  CMap::_pMap = map;
  trade.Clear();
}

TEST_F(EffectiveDistanceTest, TradeOnAnotherContinentPaysThroughThePortsOfTheHomeArea)
{
  CTradeGoods goods(CString("grain"), 0);
  ReadInto(goods, "base_price = 20\n");
  CTechnology trade(0);
  ReadInto(trade, "merchants = yes trade_efficiency = 1\n");
  CCountry& country = *CMilitaryWorld::Country("AAA");
  ASSERT_NE(country.GetTechnologyStatus(), nullptr);
  country.GetTechnologyStatus()->ApplyTechnology(&trade);
  for (int id : {1, 5})
    Province(id)->SetTradeGoods(&goods, false);
  CCenterOfTrade center(Province(5));
  CCoTMerchant* merchant = center.AccessMerchant(CMilitaryWorld::Tag("AAA"));
  merchant->SetLevel(1);
  center.CalculateTotalLevel();

  // A share of 1 of 20 of a value of 20 at an efficiency of 1: 1, overseas as at home while
  // the home area has its port.
  ASSERT_NE(Province(1)->GetContinent(), Province(5)->GetContinent());
  country.RefreshKnowledge();
  EXPECT_EQ(country.GetNumOfPorts(), 1);
  EXPECT_EQ(center.GetTradeIncome(Province(1), merchant), CFixedPoint(1));
  EXPECT_EQ(center.GetTradeIncome(Province(5), merchant), CFixedPoint(1));
  // The port lost, the home area has none: trade overseas pays nothing, trade at home the same.
  Give(2, "BBB");
  country.RefreshKnowledge();
  EXPECT_EQ(country.GetNumOfPorts(), 0);
  EXPECT_EQ(center.GetTradeIncome(Province(1), merchant), CFixedPoint(1));
  EXPECT_EQ(center.GetTradeIncome(Province(5), merchant), CFixedPoint());
  for (int id : {1, 5})
    Province(id)->SetTradeGoods(nullptr, false);
  country.GetTechnologyStatus()->ClearEffects();
}
} // namespace
