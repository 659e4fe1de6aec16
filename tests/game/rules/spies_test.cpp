// Spy actions: reading "spies.txt" (unknown keys passed over, blocks whole), the cost, success
// and discovery chances against real countries and provinces, the placement rules, the
// conditions, the dialog text, and whether a country may send a spy; asking draws nothing and
// changes nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/foundation/system.h"
#include "engine/foundation/textdatabase.h"
#include "game/country/envoy.h"
#include "game/rules/spies.h"
#include "game/rules/timedmodifier.h"
#include "game/state/gameplaysettings.h"
#include "game/state/statedigest.h"
#include "tests/game/country/ruleworld.h"

namespace
{
// Builds a fixed-point value from thousandths, so Thousandths(-250) is the -0.25 of a script and
// Thousandths(24900) is 24.9.
CFixedPoint Thousandths(int32_t raw)
{
  return CFixedPoint::FromRaw(raw);
}

// Each test starts with the seven actions that SetUp reads over the sample ones. A further Read
// replaces the list instead of adding to it: the first test finds three actions after its own
// Read, not ten.
class SpyActionTest : public RuleWorldTest
{
protected:
  void SetUp() override
  {
    // The base set-up has to come first, since the lines below use its provinces, countries and
    // state. Its log also holds the loading of the sample rules, which one test searches.
    RuleWorldTest::SetUp();
    // AAA acts from province 1; BBB owns and controls 2 (its capital, a port) and 3.
    m_Provinces[1]->SetOwner(Tag("AAA"), State().GetDate(), false);
    for (int id : {2, 3})
    {
      // Owner and controller are set separately because the rules ask different ones: the capital
      // rule looks at the owner, while defence and discovery look at the controller.
      m_Provinces[id]->SetOwner(Tag("BBB"), State().GetDate(), false);
      m_Provinces[id]->SetController(Tag("BBB"), State().GetDate(), false);
    }
    // Province 2 is the harbour and province 3 is not, so one action can be tried on both sides of
    // the port rule.
    m_Provinces[2]->SetPortFor(7);
    Country("BBB").SetCapital(2);
    // The keys left out matter too: "easy" shows the defaults, and "harbour" has no difficulty, so
    // only its placement can lower the chance.
    Read("plain = { difficulty = 3 cost = 50 }\n"
         "hard = { difficulty = 10 }\n"
         "easy = { }\n"
         "court = { capital = yes difficulty = 2 }\n"
         "harbour = { port = yes }\n"
         "cheap = { cost = 25 trigger = { stability = -2 } }\n"
         "picky = { trigger = { stability = 3 } ai_will_do = { stability = 3 } }\n");
  }

  void TearDown() override
  {
    // The last test makes AAA a local player. Handing control back here covers a test that stops
    // early, as gtest runs TearDown even after a fatal failure.
    for (char const* tag : {"AAA", "BBB"})
      State().SetController(Tag(tag), CCurrentGameState::CONTROLLER_AI);
    RuleWorldTest::TearDown();
  }

  static void Read(std::string const& text)
  {
    // The memory file is given a pointer to this blob, so the blob is declared before the reader
    // and is destroyed after it.
    CBlob blob;
    blob.Append(text.data(), static_cast<unsigned long>(text.size()));
    CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
    CSpyActionDataBase::AccessInstance()->InitFromFile(&reader);
  }

  static CSpyAction& Action(char const* name)
  {
    CSpyAction* action = CSpyActionDataBase::AccessInstance()->GetSpyAction(name);
    // ASSERT cannot be used in a function that returns a value, so callers must name an action
    // that has been read. Where a name was given twice, the later action comes back.
    EXPECT_NE(action, nullptr) << name;
    return *action;
  }

  // A country holds a modifier of these values for a year.
  void Give(CCountry& country, std::string const& name, std::string const& values)
  {
    // The entry must be in the database before the country can take it by name. The recalculation
    // comes last, so that the chances and costs asked next include it.
    AddStaticModifiers(name + " = { " + values + " }\n");
    country.AddTemporaryModifier(name.c_str(), 365);
    country.CalculateModifier();
  }

  CProvince& Province(int id) { return *m_Provinces[id]; }
};

TEST_F(SpyActionTest, UnknownKeysArePassedOverWithBlocksWhole)
{
  // The world's set-up may have logged such lines already, so only the growth counts. The missing
  // first letter lets the search match both "Unknown" and "unknown".
  int const errors = CountLines("nknown");
  Read("first = {\n"
       "  cost = 10\n"
       "  colour = blue\n"
       "  notes = { difficulty = 9 cost = 99 nested = { port = yes } }\n"
       "  difficulty = 2\n"
       "  port = no\n"
       "  capital = maybe\n"
       "}\n"
       "second = { port = yes capital = yes prestige = -0.25 badboy = 3 }\n"
       "first = { cost = 7 }\n");
  EXPECT_EQ(CountLines("nknown"), errors);
  CArray<CSpyAction*> const& actions = CSpyActionDataBase::AccessInstance()->GetSpyActions();
  ASSERT_EQ(actions.GetSize(), 3);
  CSpyAction const& first = *actions[0];
  // The skipped "notes" block holds difficulty 9 and cost 99. Reading 10 and 2 here shows that
  // nothing inside it, at either depth, reached the action.
  EXPECT_EQ(first.GetBaseCost(), 10);
  EXPECT_EQ(first.GetDifficulty(), 2);
  EXPECT_FALSE(first.IsOnlyInPort());
  // A word that is neither yes nor no, here "maybe", leaves the flag off.
  EXPECT_FALSE(first.IsOnlyInCapital());
  CSpyAction const& second = *actions[1];
  EXPECT_TRUE(second.IsOnlyInPort() && second.IsOnlyInCapital());
  EXPECT_EQ(second.GetPrestigeCost(), Thousandths(-250));
  EXPECT_EQ(second.GetBadboy(), 3);
  // The name given twice makes two actions; the later is found.
  EXPECT_EQ(Action("first").GetBaseCost(), 7);
  // Numbers count from 0 and the repeated name gets its own, so the third block is #2.
  EXPECT_EQ(CountLines("SpyAction #2 tag = first name = first"), 1);
  EXPECT_EQ(CSpyActionDataBase::AccessInstance()->GetSpyAction("third"), nullptr);
}

TEST_F(SpyActionTest, TheSampleActionsLoadAfterTheTriggeredModifiers)
{
  int triggered = -1;
  int spies = -1;
  int line = 0;
  for (auto const& entry : m_pLogger->m_Lines)
  {
    // There is no break, so each variable ends up with the last matching line.
    if (entry.second.find("Triggered Modifiers Initialized") != std::string::npos)
      triggered = line;
    if (entry.second.find("SpyActionDatabase Initialized") != std::string::npos)
      spies = line;
    ++line;
  }
  // Without this check a missing triggered line would stay at -1, and the comparison below would
  // pass for any spy line.
  EXPECT_GE(triggered, 0);
  EXPECT_GT(spies, triggered);
  // The fixture's own Read also reports a #0, which is "plain"; the tag tells the two reports
  // apart.
  EXPECT_EQ(CountLines("SpyAction #0 tag = burn_harbour"), 1);
  EXPECT_EQ(CountLines("SpyAction #1 tag = incite_court"), 1);
}

TEST_F(SpyActionTest, SuccessFollowsDifficultyDefenceAndPlacement)
{
  struct SCase
  {
    char const* action;
    int province;
    int chance;
  };
  // Each point of difficulty takes 10 from 100: 3 gives 70 and 2 gives 80. The result is held
  // between 1 and 99, so difficulty 10 gives 1 and difficulty 0 gives 99. A breach of placement
  // gives a flat 0, outside that range.
  SCase const plain[] = {
      {"plain", 3, 70}, {"hard", 3, 1}, {"easy", 3, 99},
      // Only the owner's capital; a province whose owner has none, or no owner at all.
      {"court", 3, 0}, {"court", 2, 80}, {"court", 1, 0}, {"court", 5, 0},
      // Only a harbour.
      {"harbour", 3, 0}, {"harbour", 2, 99},
  };
  for (SCase const& entry : plain)
    EXPECT_EQ(Action(entry.action).GetSuccessChance(Tag("AAA"), Province(entry.province)), entry.chance)
        << entry.action << " in " << entry.province;
  // A defence below 0 (the controller's -0.3, the province's own -0.2) helps the spy.
  Give(Country("BBB"), "lax_guards", "global_spy_defence = -0.3");
  AddStaticModifiers("open_gates = { local_spy_defence = -0.2 }\n");
  Province(3).AddTemporaryModifier(new CTimedModifier(CStaticModifierDataBase::AccessInstance()->GetStaticModifier("open_gates"),
                                                      CQRVDate(CString("1460.1.1"))));
  Province(3).CalculateModifier();
  // Confirms that the province's own share arrived before the sums below depend on it.
  ASSERT_EQ(Province(3).GetModifier().GetValue(MT_local_spy_defence), Thousandths(-200));
  EXPECT_EQ(Action("easy").GetSuccessChance(Tag("AAA"), Province(3)), 99);
  EXPECT_EQ(Action("plain").GetSuccessChance(Tag("AAA"), Province(3)), 99);
  // The two defences add 50 to 100 - 100, giving 50. The limits apply after the sum; raising the 0
  // to 1 first would give 51.
  EXPECT_EQ(Action("hard").GetSuccessChance(Tag("AAA"), Province(3)), 50);
}

TEST_F(SpyActionTest, DiscoveryWeighsBothSidesSpyEfficiency)
{
  CSpyAction const& plain = Action("plain");
  EXPECT_EQ(plain.GetDiscoverChance(Tag("AAA"), Province(3)), 50);
  Give(Country("AAA"), "sharp_agents", "spy_efficiency = 0.6");
  // The actor's 0.6 takes 60 from the base of 50, and -10 is raised to 1.
  EXPECT_EQ(plain.GetDiscoverChance(Tag("AAA"), Province(3)), 1);
  Give(Country("BBB"), "sharper_agents", "spy_efficiency = 1.2");
  // The controller's 1.2 adds 120 to that unlimited -10, and 110 is cut to 99.
  EXPECT_EQ(plain.GetDiscoverChance(Tag("AAA"), Province(3)), 99);
  // The controller counts, not the owner: CCC holds 3 now.
  Province(3).SetController(Tag("CCC"), State().GetDate(), false);
  EXPECT_EQ(plain.GetDiscoverChance(Tag("AAA"), Province(3)), 1);
}

TEST_F(SpyActionTest, CostScalesWithSpiesCostUnlessSpiesAreFree)
{
  Give(Country("AAA"), "dear_agents", "spies_cost = 0.25");
  // 50 * 1.25 is 62.5, and the fraction is dropped.
  EXPECT_EQ(Action("plain").GetCost(Tag("AAA")), 62);
  EXPECT_EQ(Action("plain").GetCost(Tag("BBB")), 50);
  // The settings take one value per option in a single list, so all are filled in and only SPY is
  // switched to 1.
  CArray<int> options;
  for (int i = 0; i < CGamePlaySettings::OPTION_COUNT; ++i)
    options.Add(i == CGamePlaySettings::SPY ? 1 : 0);
  State().GetGamePlaySettings().SetValues(options);
  EXPECT_EQ(Action("plain").GetCost(Tag("AAA")), 0);
}

TEST_F(SpyActionTest, ConditionsAreAskedOfTheActorAndAnEmptyOneHolds)
{
  // Only BBB gets the stability that "picky" asks for. AAA is refused in BBB's own province, so
  // the condition is not asked of the target's owner.
  Country("BBB").IncreaseStability(CFixedPoint(3));
  EXPECT_TRUE(Action("easy").CanDo(Tag("AAA"), Province(3)));
  EXPECT_TRUE(Action("easy").GoodForAI(Tag("AAA"), Province(3)));
  EXPECT_FALSE(Action("picky").CanDo(Tag("AAA"), Province(3)));
  EXPECT_FALSE(Action("picky").GoodForAI(Tag("AAA"), Province(3)));
  EXPECT_TRUE(Action("picky").CanDo(Tag("BBB"), Province(3)));
}

TEST_F(SpyActionTest, TheDialogTextTellsCostAndChances)
{
  std::ifstream file(PROJECT_SOURCE_DIR "/data/localisation/spies.csv", std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  std::string const tables = bytes.str();
  CBlob blob;
  blob.Append(tables.data(), static_cast<unsigned long>(tables.size()));
  CTextDatabase::InitFromBlob(blob, 1);
  // The action's name must be the one in the text table, since the description is found through
  // it.
  Read("burn_harbour = { cost = 50 difficulty = 3 port = yes }\n");
  std::string const text = Action("burn_harbour").GetDesc(Tag("AAA"), Province(2)).GetStdString();
  // The text database is shared by the whole process. It is removed before the comparison, so
  // later tests get keys such as "SEND_SPY" again.
  CTextDatabase::SetInstance(nullptr);
  EXPECT_EQ(text, "Our agents set fire to the ships and stores of the harbour.\n\n\n"
                  "Cost: 50 ducats\nChance of success: 70%\nChance of discovery: 50%");
}

TEST_F(SpyActionTest, ACountrySendsASpyOnlyWithASpyMoneyAndAnAllowedTarget)
{
  CCountry& country = Country("AAA");
  State().SetController(Tag("AAA"), CCurrentGameState::CONTROLLER_LOCAL);
  CSpyAction* cheap = &Action("cheap");
  // Adding the difference sets the store to exactly 0.990, whatever the world gave. Less than one
  // whole spy is not enough.
  country.AddEnvoy(ENVOY_SPY, Thousandths(990) - country.GetAmountOfEnvoys(ENVOY_SPY));
  EXPECT_FALSE(country.CanSendSpy(&Action("easy"), &Province(3)));
  EXPECT_EQ(country.CanSendSpyDescription(cheap, &Province(3)).GetStdString(), "NO_SPIES_TO_SEND");
  country.AddEnvoy(ENVOY_SPY, Thousandths(10));
  // 24.9 is just short of the cost of 25; the 0.1 added below makes it exactly enough, so an equal
  // amount passes.
  country.ChangeTreasury(Thousandths(24900) - country.GetTreasury());
  EXPECT_FALSE(country.CanSendSpy(cheap, &Province(3)));
  EXPECT_EQ(country.CanSendSpyDescription(cheap, &Province(3)).GetStdString(), "NOT_ENOUGH_FORSPYCOST");
  country.ChangeTreasury(Thousandths(100));
  EXPECT_TRUE(country.CanSendSpy(cheap, &Province(3)));
  EXPECT_EQ(country.CanSendSpyDescription(cheap, &Province(3)).GetStdString(), "SEND_SPY");
  EXPECT_FALSE(country.CanSendSpy(&Action("court"), &Province(3)));
  EXPECT_EQ(country.CanSendSpyDescription(&Action("court"), &Province(3)).GetStdString(), "NO_SPIES_CAPITAL");
  EXPECT_FALSE(country.CanSendSpy(&Action("harbour"), &Province(3)));
  EXPECT_EQ(country.CanSendSpyDescription(&Action("harbour"), &Province(3)).GetStdString(), "NO_SPIES_PORT");
  EXPECT_TRUE(country.CanSendSpy(&Action("harbour"), &Province(2)));
  EXPECT_FALSE(country.CanSendSpy(&Action("picky"), &Province(3)));
  EXPECT_EQ(country.CanSendSpyDescription(&Action("picky"), &Province(3)).GetStdString(), "Not Possible");

  // The computer's empty treasury is no bar, though the text still names the cost.
  State().SetController(Tag("AAA"), CCurrentGameState::CONTROLLER_AI);
  country.ChangeTreasury(-country.GetTreasury());
  // Both readings are taken after the last change to the treasury, so any difference at the end
  // comes from the questions asked in between.
  uint32_t const digest = GameStateDigest(State());
  int const draws = CSystem::_nRandomCount;
  EXPECT_TRUE(country.CanSendSpy(cheap, &Province(3)));
  EXPECT_EQ(country.CanSendSpyDescription(cheap, &Province(3)).GetStdString(), "NOT_ENOUGH_FORSPYCOST");
  // GetDesc works out cost and both chances, so running it for every action covers those paths
  // too.
  for (CSpyAction* action : CSpyActionDataBase::AccessInstance()->GetSpyActions())
    action->GetDesc(Tag("AAA"), Province(2));
  EXPECT_EQ(CSystem::_nRandomCount, draws);
  EXPECT_EQ(GameStateDigest(State()), digest);
}
} // namespace
