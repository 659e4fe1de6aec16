// The country's capital, faith, ideas, policies and government: the tests its screens make and
// the orders that change them, as peers' bytes may carry them.
#include "ruleworld.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/writer.h"
#include "engine/session/commandfactory.h"
#include "game/rules/technology.h"
#include "game/rules/technologystatus.h"
#include "game/country/countrytext.h"
#include "game/country/countryhistory.h"
#include "game/country/empire.h"
#include "game/country/policy.h"
#include "game/diplomacy/diplomacy.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/relation.h"
#include "game/rules/defines.h"
#include "game/rules/government.h"
#include "game/rules/ideas.h"
#include "game/rules/religion.h"
#include "game/state/commandinit.h"
#include "game/state/realmorders.h"

namespace
{
// Gives each test the same small world: AAA holds provinces 1 and 2 with its capital in 1, BBB
// holds 3 and 4 with its capital in 3, and CCC is given nothing. Most tests then send orders as
// text through Run and look at the country afterwards.
class RealmTest : public RuleWorldTest
{
protected:
  void SetUp() override
  {
    RuleWorldTest::SetUp();
    // The daily tick stands for the whole set of orders: if its prototype is registered, the
    // others are taken to be so too, and they are not registered twice.
    if (CCommandFactory::FindPrototype(CCommand::CKey(KW_daily_tick)) == nullptr)
      InitOrders();
    for (int id = 1; id <= 4; ++id)
      Give(id, id <= 2 ? "AAA" : "BBB");
    Country("AAA").SetCapital(1, false);
    Country("BBB").SetCapital(3, false);
  }
  void TearDown() override
  {
    DeInitOrders();
    RuleWorldTest::TearDown();
  }

  // Makes the country owner, controller and core holder at once. Tests that need one of these
  // without the others call the province's setters themselves.
  void Give(int id, char const* tag)
  {
    m_Provinces[id]->SetOwner(Tag(tag), State().GetDate(), false);
    m_Provinces[id]->SetController(Tag(tag), State().GetDate(), false);
    m_Provinces[id]->AddAsCore(Tag(tag), false);
  }

  static void SetStability(CCountry& country, int stability)
  {
    // The country offers a change, not a setter, so the distance to the wanted value is passed:
    // from 3 to -1 it is -4.
    country.IncreaseStability(CFixedPoint(stability) - country.GetStability());
  }
  // Countries count as computer players until this is called. The difference matters in many
  // tests, as several orders ask a human for more conditions or a higher price.
  static void Human(char const* tag) { State().SetController(Tag(tag), CGameState::CONTROLLER_REMOTE); }

  // An order as a peer's bytes carry it; the caller owns it.
  static CCommand* ReadOrder(std::string const& text)
  {
    // Declared before the reader, which works on a file over this blob, so that the blob is
    // destroyed after it.
    CBlob blob;
    blob.Append(text.data(), static_cast<unsigned long>(text.size()));
    CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
    return CCommandFactory::ReadCommand(reader);
  }
  // Whether the order of the text is valid now; it executes when it is.
  static bool Run(std::string const& text)
  {
    std::unique_ptr<CCommand> order(ReadOrder(text));
    EXPECT_NE(order, nullptr) << text;
    // Text that gives no order has already failed the test above, so a test that expects a refusal
    // cannot pass on a misspelt order.
    if (order == nullptr || !order->IsValid())
      return false;
    order->Execute();
    return true;
  }

  static std::string Written(CCommand& order)
  {
    // The writer lives in the inner block only, so it is gone before the blob is turned into a
    // string.
    CBlob blob;
    {
      CWriter writer(new CMemoryFile(&blob, true, FILE_TYPE_TEXT));
      writer.Write(order.GetSpecificTokenType(), order);
    }
    return std::string(blob.GetData(), blob.GetSize());
  }

  static CGovernment const* Government(char const* name)
  {
    return CGovernmentDataBase::AccessInstance()->GetGovernment(name);
  }
  // Not const, unlike the two other lookups, because tests set the defender on the religion
  // itself.
  static CReligion* Religion(char const* name) { return CReligionDataBase::AccessInstance()->GetReligion(name); }
  static CIdea const* Idea(char const* name) { return CIdeaDataBase::AccessInstance()->GetIdea(name); }

  static void Relate(CRelation* relation, char const* first, char const* second)
  {
    // The relation gets its two countries first, then joins the active list, and is enabled last.
    // Tests look at both results: the list and the status each country keeps about the other.
    relation->Init(Tag(first), Tag(second), State().GetDate());
    State().GetDiplomacy().AddActive(relation);
    relation->OnEnable();
  }
};
} // namespace

TEST_F(RealmTest, ACountryWithoutACapitalTakesItsBestCoreAndRecordsIt)
{
  CCountry& country = Country("CCC");
  // Owned but no core. Its base tax of 250 against 3 would win on tax alone, so the choice of
  // province 6 shows that a core weighs more.
  m_Provinces[5]->SetOwner(Tag("CCC"), State().GetDate(), false);
  m_Provinces[5]->SetBaseTax(CFixedPoint(250), false);
  Give(6, "CCC");
  m_Provinces[6]->SetBaseTax(CFixedPoint(3), false);
  country.ValidateCapital();
  EXPECT_EQ(country.GetCapital(), 6) << "the core: 400 against 251";
  EXPECT_EQ(CountLines("CCC has NO capital defined."), 1);
  EXPECT_TRUE(country.GetHistory()->HasEntries());
  // A capital it lost moves without a log line; one it holds stays.
  m_Provinces[6]->SetOwner(Tag("AAA"), State().GetDate(), false);
  // Province 6 is still a core of CCC but now belongs to AAA, which leaves 5 as the only province
  // CCC owns.
  country.ValidateCapital();
  EXPECT_EQ(country.GetCapital(), 5);
  EXPECT_EQ(CountLines("has NO capital defined."), 1);
  // PROVINCES is the first id past the last province; the country keeps 0 in its place.
  country.SetCapital(PROVINCES, true);
  EXPECT_EQ(country.GetCapital(), 0) << "beyond the map";
}

TEST_F(RealmTest, MovingTheCapitalNeedsACoreAtPeaceStabilityAboveOneAndTheTreasury)
{
  CCountry& country = Country("AAA");
  country.ChangeTreasury(CFixedPoint(1000));
  struct SCase
  {
    int stability;
    int province;
    bool allowed;
  } const cases[] = {{1, 2, false}, {2, 2, true}, {2, 1, false} /* the capital */, {3, 3, false} /* no core */};
  // Each refused case breaks one condition and meets the others. The treasury holds exactly the
  // 1000 needed, so the second case also shows that the exact sum is enough.
  for (SCase const& test : cases)
  {
    SetStability(country, test.stability);
    EXPECT_EQ(country.CanMoveCapital(m_Provinces[test.province]), test.allowed) << test.stability << " " << test.province;
  }
  // One raw unit is a thousandth, the smallest step below the price.
  country.ChangeTreasury(CFixedPoint::FromRaw(-1));
  EXPECT_FALSE(country.CanMoveCapital(m_Provinces[2])) << "999.999 in the treasury";
}

TEST_F(RealmTest, TheMoveCapitalOrderRefusesIdsOffTheMapAndHumansTheScreenRefuses)
{
  CCountry& country = Country("AAA");
  for (int id : {0, -1, PROVINCES, 100000})
    EXPECT_FALSE(Run("move_capital = { country = \"AAA\" location = " + std::to_string(id) + " }")) << id;
  EXPECT_EQ(country.GetCapital(), 1);
  // A computer moves free at any stability; the move costs 4 stability, kept within -3.
  SetStability(country, -3);
  EXPECT_TRUE(Run("move_capital = { country = \"AAA\" location = 2 }"));
  EXPECT_EQ(country.GetCapital(), 2);
  EXPECT_EQ(country.GetStability(), CFixedPoint(-3));
  EXPECT_EQ(country.GetLedger().GetThisMonthsExpense(EXPENSE_MOVE_CAPITAL), CFixedPoint());
  // A human needs what the screen tests: the treasury too.
  Human("AAA");
  // At stability 3 only the treasury is left to refuse the first order. Once it is filled the move
  // takes all of it, 1000 - 1000 = 0, and stability falls to 3 - 4 = -1.
  SetStability(country, 3);
  EXPECT_FALSE(Run("move_capital = { country = \"AAA\" location = 1 }")) << "an empty treasury";
  country.ChangeTreasury(CFixedPoint(1000));
  EXPECT_TRUE(Run("move_capital = { country = \"AAA\" location = 1 }"));
  EXPECT_EQ(country.GetTreasury(), CFixedPoint());
  EXPECT_EQ(country.GetStability(), CFixedPoint(-1));
}

TEST_F(RealmTest, ConversionNeedsStabilityZeroPeaceAndAnAllowedFaith)
{
  CCountry& country = Country("AAA");
  country.SetReligion(Religion("dawnfaith"), false);
  struct SCase
  {
    int stability;
    char const* religion;
    char const* refusal;
  } const cases[] = {
      {0, "starwatch", ""},
      {-1, "starwatch", "CONVREL_STAB"},
      {3, "dawnfaith", "CONVREL_SAME"},
  };
  for (SCase const& test : cases)
  {
    SetStability(country, test.stability);
    // An empty refusal marks the allowed case: its first character is the terminator, so the
    // comparison gives true.
    EXPECT_EQ(country.CanConvertToReligion(Religion(test.religion)), *test.refusal == 0) << test.stability;
    EXPECT_EQ(country.CanConvertToReligionDescription(Religion(test.religion)).GetStdString(),
              GetLocalisedText(test.refusal).GetStdString());
  }
  // Starwatch lists no way back to dusk.
  country.SetReligion(Religion("starwatch"), false);
  // Stability is still 3 from the last case, so only the faith can be the reason for the refusal
  // here and below.
  EXPECT_FALSE(country.CanConvertToReligion(Religion("duskfaith")));
  country.SetReligion(Religion("dawnfaith"), false);
  Religion("dawnfaith")->SetDefender(Tag("AAA"));
  EXPECT_FALSE(country.CanConvertToReligion(Religion("starwatch"))) << "the defender of its faith";
  // The defender is kept on the religion, not on the country, so a default tag is put back before
  // the test ends.
  Religion("dawnfaith")->SetDefender(CCountryTag());
}

TEST_F(RealmTest, ConvertingCostsFiveStabilityEndsEveryAllianceAndIsRecorded)
{
  CCountry& country = Country("AAA");
  country.SetReligion(Religion("dawnfaith"), false);
  SetStability(country, 3);
  // AAA is the second partner on purpose: the alliance must end whichever side of it the
  // converting country is on.
  Relate(new CAlliance(), "BBB", "AAA");
  EXPECT_FALSE(Run("convert = { country = \"AAA\" religion = \"no_such_faith\" }"));
  EXPECT_TRUE(Run("convert = { country = \"AAA\" religion = \"starwatch\" }"));
  EXPECT_EQ(country.GetReligion(), Religion("starwatch"));
  // 3 - 5 = -2, inside the limits, so the full price shows. AAA is a computer player and pays it
  // all the same.
  EXPECT_EQ(country.GetStability(), CFixedPoint(-2));
  EXPECT_FALSE(country.GetRelation(Tag("BBB"))->HasAlliance());
  EXPECT_FALSE(Country("BBB").GetRelation(Tag("AAA"))->HasAlliance());
  EXPECT_TRUE(State().GetDiplomacy().GetActiveRelations().IsEmpty());
  EXPECT_TRUE(country.GetHistory()->HasEntries());
}

TEST_F(RealmTest, TheDefenderOfTheFaithIsFreeForTheComputerAndCostsAHuman)
{
  Country("AAA").SetReligion(Religion("dawnfaith"), false);
  // Each religion has a defender of its own, so with different faiths the computer and the human
  // can both claim the title in one test.
  Country("BBB").SetReligion(Religion("starwatch"), false);
  Human("BBB");
  for (char const* tag : {"AAA", "BBB"})
    Country(tag).ChangeTreasury(CFixedPoint(5000));
  EXPECT_TRUE(Run("claimdefender = { country = \"AAA\" }"));
  EXPECT_FALSE(Run("claimdefender = { country = \"CCC\" }")) << "no treasury, no faith";
  EXPECT_TRUE(Run("claimdefender = { country = \"BBB\" }"));
  EXPECT_EQ(Religion("dawnfaith")->GetDefender().GetIndex(), Tag("AAA").GetIndex());
  EXPECT_EQ(Country("AAA").GetTreasury(), CFixedPoint(5000));
  EXPECT_EQ(Country("BBB").GetTreasury(), CFixedPoint(5000) - Country("BBB").GetDefenderOfFaithCost());
  EXPECT_FALSE(Run("claimdefender = { country = \"BBB\" }")) << "the faith has its defender";
  Religion("dawnfaith")->SetDefender(CCountryTag());
  Religion("starwatch")->SetDefender(CCountryTag());
}

TEST_F(RealmTest, ToleranceTakesOneValuePerReligion)
{
  CCountry& country = Country("AAA");
  int const religions = CReligionDataBase::AccessInstance()->GetNumberOfReligions();
  ASSERT_EQ(country.GetTolerance().GetSize(), religions);
  std::string values;
  // Builds " 1.5 2.5 ..." with one value per religion. The last one is the number of religions
  // plus a half, which is compared below as 500 thousandths.
  for (int i = 0; i < religions; ++i)
    values += " " + std::to_string(i + 1) + ".5";
  EXPECT_FALSE(Run("changetolerance = { country = \"AAA\" data = { 1 } }"));
  EXPECT_TRUE(Run("changetolerance = { country = \"AAA\" data = {" + values + " } }"));
  EXPECT_EQ(country.GetTolerance()[religions - 1], CFixedPoint(religions) + CFixedPoint::FromRaw(500));
}

TEST_F(RealmTest, AnIdeaFillsAFreeSlotFreelyAndAReplacementCostsThreeStabilityAndARevoltCheck)
{
  CCountry& country = Country("AAA");
  int const slots = country.GetIdeas().GetSize();
  // Slot 1 is used below and has to exist, or that refusal would come from the slot number and not
  // from the idea.
  ASSERT_GT(slots, 1);
  // One below the first slot, one past the last, and a name that finds no idea.
  for (std::string const& bad : {std::string("value = -1 idea = \"bureaucracy\""),
                                 "value = " + std::to_string(slots) + " idea = \"bureaucracy\"",
                                 std::string("value = 0 idea = \"no_such_idea\"")})
    EXPECT_FALSE(Run("changeidea = { country = \"AAA\" " + bad + " }")) << bad;
  SetStability(country, 1);
  EXPECT_TRUE(Run("changeidea = { country = \"AAA\" value = 0 idea = \"bureaucracy\" }"));
  EXPECT_EQ(country.GetStability(), CFixedPoint(1));
  EXPECT_FALSE(Run("changeidea = { country = \"AAA\" value = 1 idea = \"bureaucracy\" }")) << "held already";
  // Slot 0 is taken now, so this is a replacement: 1 - 3 = -2.
  EXPECT_TRUE(Run("changeidea = { country = \"AAA\" value = 0 idea = \"sea_charts\" }"));
  EXPECT_EQ(country.GetIdeas()[0], Idea("sea_charts"));
  EXPECT_EQ(country.GetStability(), CFixedPoint(-2));
  // The check's bonus: the whole points by which stability - 3 lies below zero.
  std::pair<int, int> const bonuses[] = {{3, 0}, {1, 2}, {-3, 6}};
  // For stability 1 the sum is 1 - 3 = -2, which gives a bonus of 2. At 3 it is 0 and there is no
  // bonus.
  for (auto const& [stability, bonus] : bonuses)
    EXPECT_EQ(CChangeIdea::ReplacementRevoltBonus(CFixedPoint(stability)), bonus) << stability;
}

TEST_F(RealmTest, PoliciesTakeOnePositionEachClampedAndWaitTheGovernmentsYears)
{
  CCountry& country = Country("AAA");
  country.SetGovernment(Government("monarchy"), false);  // 1.5 years: one
  Human("AAA");
  SetStability(country, 2);
  int const policies = country.GetPolicies().GetSize();
  ASSERT_EQ(policies, 3);
  // The lists of wrong length come before the accepted one. That one sets the waiting date, and
  // afterwards the date alone would refuse them.
  EXPECT_FALSE(Run("changepolicies = { country = \"AAA\" data = { 1 2 } }"));
  EXPECT_FALSE(Run("changepolicies = { country = \"AAA\" data = { 1 2 3 4 } }"));
  EXPECT_TRUE(Run("changepolicies = { country = \"AAA\" data = { 7 -2 0 } }"));
  EXPECT_EQ(country.GetPolicies()[0]->GetPosition(), 5);
  EXPECT_EQ(country.GetPolicies()[1]->GetPosition(), -2);
  EXPECT_EQ(country.GetStability(), CFixedPoint(1)) << "a human pays 1";
  CQRVDate due = State().GetDate();
  // The date counts in seconds, so one year is added as 365 days of them. The half year of the
  // government's 1.5 is dropped.
  due += 365 * CQRVDate::nMySecondsInDay;
  EXPECT_EQ(country.GetLastPolicyChange(), due);
  EXPECT_FALSE(Run("changepolicies = { country = \"AAA\" data = { 0 0 0 } }")) << "before the date";
}

TEST_F(RealmTest, AGovernmentChangeCostsTwiceItsFactorAtLeastOneAndARepublicEndsEveryMarriage)
{
  CCountry& country = Country("AAA");
  country.SetGovernment(Government("monarchy"), false);
  SetStability(country, 3);
  // AAA is the first partner in one marriage and the second in the other. The third is between two
  // other countries and must outlast the change.
  Relate(new CRoyalMarriage(), "AAA", "BBB");
  Relate(new CRoyalMarriage(), "CCC", "AAA");
  Relate(new CRoyalMarriage(), "BBB", "CCC");
  EXPECT_FALSE(Run("changefog = { country = \"AAA\" government = \"no_such_form\" }"));
  EXPECT_FALSE(Run("changefog = { country = \"AAA\" government = \"monarchy\" }")) << "no conversion to itself";
  // The republic waits for government technology 2.
  CTechnologyStatus& technology = *country.GetTechnologyStatus();
  CTechnologyTable const* government = CTechnologyDataBase::AccessInstance()->GetTable(CString("government_tech"));
  ASSERT_NE(government, nullptr);
  technology.SetLevel(government, 0, false);
  // The effects are rebuilt after each change of level: the old ones are cleared, then those of
  // the level just set are applied. The order below is refused or allowed by what this leaves.
  technology.ClearEffects();
  technology.ApplyAllTechnologies();
  EXPECT_FALSE(Run("changefog = { country = \"AAA\" government = \"republic\" }")) << "not at level 0";
  EXPECT_EQ(country.GetGovernment(), Government("monarchy"));
  technology.SetLevel(government, 2, false);
  technology.ClearEffects();
  technology.ApplyAllTechnologies();
  EXPECT_TRUE(Run("changefog = { country = \"AAA\" government = \"republic\" }"));
  EXPECT_EQ(country.GetGovernment(), Government("republic"));
  EXPECT_EQ(country.GetStability(), CFixedPoint(2)) << "a computer pays 1";
  EXPECT_FALSE(country.GetRelation(Tag("BBB"))->HasRoyalMarriage());
  EXPECT_FALSE(country.GetRelation(Tag("CCC"))->HasRoyalMarriage());
  EXPECT_TRUE(Country("BBB").GetRelation(Tag("CCC"))->HasRoyalMarriage()) << "not this country's";
  EXPECT_FALSE(Run("changefog = { country = \"AAA\" government = \"theocracy\" }")) << "not from a republic";

  // A human's cost: 2 x the factor, at least 1, whole points.
  std::string const forms = "frugal = { allowed_conversion = { lavish = 0.4 } }\n"
                            "lavish = { allowed_conversion = { frugal = 1.6 } }\n";
  CBlob blob;
  blob.Append(forms.data(), static_cast<unsigned long>(forms.size()));
  CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
  // The country lets go of its government before the database that holds it is loaded again.
  country.SetGovernment(nullptr, false);
  CGovernmentDataBase::AccessInstance()->InitFromFile(&reader);
  CGovernment const& frugal = *Government("frugal");
  CGovernment const& lavish = *Government("lavish");
  // The factor is the one the present government lists for the new one. 2 x 0.4 = 0.8 is raised to
  // 1, and 2 x 1.6 = 3.2 is cut to 3. The last argument marks a computer player, who pays 1 for
  // the same change.
  EXPECT_EQ(CChangeFoG::StabilityCost(frugal, lavish, false), 1);
  EXPECT_EQ(CChangeFoG::StabilityCost(lavish, frugal, false), 3);
  EXPECT_EQ(CChangeFoG::StabilityCost(lavish, frugal, true), 1);
}

TEST_F(RealmTest, OnlyACountryThatMayDismantleTheEmpireDoesAndGainsFullPrestige)
{
  CEmpire& empire = State().GetEmpire();
  empire.SetEmperor(Tag("BBB"), false);
  m_Provinces[1]->AddToEmpire(false);
  EXPECT_FALSE(Run("dismantleHRE = { country = \"AAA\" }"));
  EXPECT_EQ(empire.GetEmperor().GetIndex(), Tag("BBB").GetIndex());
  // Province 3 is the emperor's capital. Control of it is all that changes between the refusal and
  // the success; BBB remains its owner.
  m_Provinces[3]->SetController(Tag("AAA"), State().GetDate(), false);
  Country("AAA").AddPrestige(CFixedPoint::FromRaw(500));
  EXPECT_TRUE(Run("dismantleHRE = { country = \"AAA\" }"));
  EXPECT_EQ(empire.GetEmperor().GetIndex(), 0);
  EXPECT_FALSE(m_Provinces[1]->IsInEmpire());
  // Prestige ends at exactly 1, not at the 0.5 it had plus 1.
  EXPECT_EQ(Country("AAA").GetPrestige(), CFixedPoint(1));
}

// Reads each order, writes it, reads that text again and writes it once more. The two written
// texts are compared, not the literal, whose spacing need not match the writer's. The orders are
// neither validated nor run, so two tolerance values will do here although the order needs one per
// religion to be valid.
TEST_F(RealmTest, EveryOrderSavesAndReadsBackItsFields)
{
  char const* const orders[] = {
      "convert = { country = \"AAA\" religion = \"starwatch\" }",
      "changeidea = { country = \"AAA\" value = 1 idea = \"bureaucracy\" }",
      "changepolicies = { country = \"AAA\" data = { 1 -2 3 } }",
      "changefog = { country = \"AAA\" government = \"republic\" }",
      "changetolerance = { country = \"AAA\" data = { 1.000 2.500 } }",
      "move_capital = { country = \"AAA\" location = 2 }",
      "claimdefender = { country = \"AAA\" }",
      "dismantleHRE = { country = \"AAA\" }",
  };
  for (char const* text : orders)
  {
    std::unique_ptr<CCommand> order(ReadOrder(text));
    ASSERT_NE(order, nullptr) << text;
    std::string const written = Written(*order);
    std::unique_ptr<CCommand> again(ReadOrder(written));
    ASSERT_NE(again, nullptr) << written;
    EXPECT_EQ(Written(*again), written) << text;
    // The cast is unchecked and relies on each order in the list being a game command. A new entry
    // of another kind must not be added here.
    EXPECT_EQ(static_cast<CGameCommand*>(again.get())->GetActingCountry().GetIndex(), Tag("AAA").GetIndex()) << text;
  }
}
