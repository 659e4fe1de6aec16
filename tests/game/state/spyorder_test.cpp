// The spy order: the two draws (discovery, then success) against the action's chances, the
// penalties of a discovery, the effect of a success, the spy and the cost spent whatever the
// outcome, who is told, and the orders a peer may send that are refused.
#include "tests/game/rules/advisorworld.h"

#include "game/country/envoy.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/rules/spies.h"
#include "game/state/gameplaysettings.h"
#include "game/state/spyorders.h"
#include "tests/engine/foundation/scriptfixture.h"

namespace
{
class SpyOrderTest : public AdvisorWorldTest
{
protected:
  void SetUp() override
  {
    AdvisorWorldTest::SetUp();
    // AAA spies from 1 on BBB's 2 (its capital, a port) and 3.
    Give(1, "AAA");
    Give(2, "BBB");
    Give(3, "BBB");
    m_Provinces[2]->SetPortFor(7);
    Country("BBB").SetCapital(2);
    std::string const text = "unrest = { cost = 40 badboy = 2 prestige = -0.05 difficulty = 3 "
                             "effect = { stability = -1 } }\n"
                             "harbour = { port = yes }\n";
    CBlob blob;
    blob.Append(text.data(), static_cast<unsigned long>(text.size()));
    CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
    CSpyActionDataBase::AccessInstance()->InitFromFile(&reader);
    Country("AAA").AddEnvoy(ENVOY_SPY, CFixedPoint(2));
    Country("AAA").ChangeTreasury(CFixedPoint(500));
  }
  void TearDown() override
  {
    State().SetPlayer(CCountryTag());
    State().SetController(Tag("AAA"), CCurrentGameState::CONTROLLER_AI);
    AdvisorWorldTest::TearDown();
  }

  std::string Countries() const override { return AdvisorWorldTest::Countries() + "REB = { }\n"; }

  static CSpyAction* Action(char const* name) { return CSpyActionDataBase::AccessInstance()->GetSpyAction(name); }

  // Sets the generator so that the order's two draws come out as asked for these chances.
  static void NextOutcomesAre(bool discovered, bool succeeded, int discoverChance, int successChance)
  {
    for (int first = 0; first < 32768; ++first)
    {
      NextDrawIs(first);
      uint32_t const after = CRandom::Step(CRandom::_Random);
      int const second = static_cast<int>((CRandom::Step(after) >> 16) & 0x7FFFu);
      if ((first % 100 + 1 < discoverChance) == discovered && (second % 100 + 1 < successChance) == succeeded)
      {
        NextDrawIs(first);
        return;
      }
    }
    FAIL() << "no such draws";
  }

  // Runs the order with those outcomes; two draws each time.
  void Spy(bool discovered, bool succeeded, char const* action = "unrest", int target = 3)
  {
    CSpyCommand order(Action(action), Tag("AAA"), m_Provinces[target]);
    ASSERT_TRUE(order.IsValid());
    NextOutcomesAre(discovered, succeeded, Action(action)->GetDiscoverChance(Tag("AAA"), *m_Provinces[target]),
                    Action(action)->GetSuccessChance(Tag("AAA"), *m_Provinces[target]));
    int const draws = Draws();
    order.Execute();
    EXPECT_EQ(Draws() - draws, 2);
  }

  CFixedPoint Relation() const { return Country("BBB").GetRelation(Tag("AAA"))->GetValue(); }
};

TEST_F(SpyOrderTest, DiscoveryPenalisesSuccessActsAndTheSpyAndCostGoEitherWay)
{
  CSpyAction const& unrest = *Action("unrest");
  ASSERT_GT(unrest.GetDiscoverChance(Tag("AAA"), *m_Provinces[3]), 1);
  ASSERT_GT(unrest.GetSuccessChance(Tag("AAA"), *m_Provinces[3]), 1);
  CFixedPoint const treasury = Country("AAA").GetTreasury();
  CFixedPoint const prestige = Country("AAA").GetPrestige();
  CFixedPoint const badboy = Country("AAA").GetBadboy();
  CFixedPoint const relation = Relation();
  CFixedPoint const stability = Country("BBB").GetStability();

  // Failed and unseen: a spy and the cost, nothing else.
  Spy(false, false);
  EXPECT_EQ(Country("AAA").GetAmountOfEnvoys(ENVOY_SPY), CFixedPoint(1));
  EXPECT_EQ(Country("AAA").GetTreasury(), treasury - CFixedPoint(40));
  EXPECT_EQ(Country("AAA").GetPrestige(), prestige);
  EXPECT_EQ(Country("AAA").GetBadboy(), badboy);
  EXPECT_EQ(Relation(), relation);
  EXPECT_EQ(Country("BBB").GetStability(), stability);

  // Seen and successful: the penalties and the effect both.
  Spy(true, true);
  EXPECT_EQ(Country("AAA").GetAmountOfEnvoys(ENVOY_SPY), CFixedPoint());
  EXPECT_EQ(Country("AAA").GetTreasury(), treasury - CFixedPoint(80));
  EXPECT_EQ(Country("AAA").GetPrestige(), prestige - CFixedPoint::FromRaw(50));
  EXPECT_EQ(Country("AAA").GetBadboy(), badboy + CFixedPoint(2));
  EXPECT_EQ(Relation(), relation - CFixedPoint(25));
  EXPECT_EQ(Country("BBB").GetStability(), stability - CFixedPoint(1));

  // No spy left: refused, nothing charged.
  EXPECT_FALSE(CSpyCommand(Action("unrest"), Tag("AAA"), m_Provinces[3]).IsValid());
}

TEST_F(SpyOrderTest, TheOwnerIsAlwaysToldTheActorOnlyElsewhere)
{
  struct SCase
  {
    char const* player;
    bool discovered;
    char const* message;
  };
  for (SCase const& c : {SCase{"BBB", false, "SPY_FOUND REB"}, SCase{"BBB", true, "SPY_FOUND AAA"},
                         SCase{"AAA", false, "SPY_DONE AAA"}, SCase{"CCC", true, nullptr}})
  {
    m_Idler.m_Messages.clear();
    State().SetPlayer(Tag(c.player));
    Country("AAA").AddEnvoy(ENVOY_SPY, CFixedPoint(1));
    Spy(c.discovered, false);
    if (c.message == nullptr)
      EXPECT_TRUE(m_Idler.m_Messages.empty()) << c.player;
    else
      EXPECT_EQ(m_Idler.m_Messages, std::vector<std::string>{c.message}) << c.player;
  }
}

TEST_F(SpyOrderTest, AFreeSpyOptionLetsAnEmptyHumanTreasurySpyForNothing)
{
  State().SetController(Tag("AAA"), CCurrentGameState::CONTROLLER_LOCAL);
  Country("AAA").ChangeTreasury(CFixedPoint() - Country("AAA").GetTreasury());
  EXPECT_FALSE(CSpyCommand(Action("unrest"), Tag("AAA"), m_Provinces[3]).IsValid());
  CArray<int> options;
  for (int i = 0; i < CGamePlaySettings::OPTION_COUNT; ++i)
    options.Add(i == CGamePlaySettings::SPY ? 1 : 0);
  State().GetGamePlaySettings().SetValues(options);
  Spy(false, false);
  EXPECT_EQ(Country("AAA").GetTreasury(), CFixedPoint());
}

TEST_F(SpyOrderTest, WhatAPeerSendsIsResolvedWhenChecked)
{
  // The port rule broken: the success chance is 0, so it never succeeds, yet the order is refused
  // before: a port-only action is not sent to an inland province.
  EXPECT_FALSE(CSpyCommand(Action("harbour"), Tag("AAA"), m_Provinces[3]).IsValid());
  EXPECT_TRUE(CSpyCommand(Action("harbour"), Tag("AAA"), m_Provinces[2]).IsValid());

  struct SCase
  {
    char const* text;
    bool valid;
  };
  for (SCase const& c : {SCase{"country = AAA action = unrest target = 3", true},
                         SCase{"country = AAA action = nosuch target = 3", false},
                         SCase{"country = AAA action = unrest target = 99999", false},
                         SCase{"country = AAA action = unrest target = -4", false},
                         SCase{"country = ZZZ action = unrest target = 3", false}})
  {
    CSpyCommand order;
    SScriptInput input(c.text);
    order.Read(*input.TextReader());
    EXPECT_EQ(order.IsValid(), c.valid) << c.text;
    if (!c.valid)
      order.Execute();  // does nothing
  }
  // Written and read back alike.
  CSpyCommand order(Action("unrest"), Tag("AAA"), m_Provinces[3]);
  std::string const written = Written(order);
  EXPECT_NE(written.find("action=unrest"), std::string::npos) << written;
  CSpyCommand copy;
  ReadText(copy, written);
  EXPECT_EQ(Written(copy), written);
}
} // namespace
