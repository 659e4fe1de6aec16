// Advisor types and advisors over the sample rules: the type file, the record's reading and
// writing with its ids, exclusivity, costs and hiring, random generation and death.
#include "tests/game/rules/advisorworld.h"

#include <algorithm>
#include <vector>

#include "game/state/gameplaysettings.h"

namespace
{
class AdvisorTest : public AdvisorWorldTest
{
protected:
  // The settings are set as one array, so every other setting becomes 0 along with the change.
  // Mode 1 is the historical mode; the tests use 0 for the ordinary one.
  static void SetMode(int mode)
  {
    CArray<int> values;
    for (int i = 0; i < 13; ++i)
      values.Add(i == CGamePlaySettings::ADVISOR ? mode : 0);
    State().GetGamePlaySettings().SetValues(values);
  }
};
} // namespace

TEST_F(AdvisorTest, TheSampleTypesFollowTheNullTypeAndAreLoggedFromZero)
{
  CAdvisorTypeDataBase* types = CAdvisorTypeDataBase::AccessInstance();
  // The null type at index 0 plus the three of the sample file, which therefore count from 1.
  ASSERT_EQ(types->GetSize(), 4);
  EXPECT_FALSE(types->GetAdvisorType(0)->IsValid());
  EXPECT_EQ(types->GetAdvisorType(0)->GetKey(), CString("noAdvisorType"));
  char const* const names[] = {"treasurer", "theologian", "quartermaster"};
  for (int i = 1; i <= 3; ++i)
  {
    CAdvisorType* type = types->GetAdvisorType(CString(names[i - 1]));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetIndex(), i);
    EXPECT_TRUE(type->IsValid());
  }
  EXPECT_EQ(types->GetAdvisorType(CString("Treasurer")), nullptr);  // case counts
  EXPECT_EQ(CountLines("AdvisorType #0 tag = noAdvisorType"), 1);
  // No text database here: the names show their keys.
  EXPECT_EQ(CountLines("AdvisorType #3 tag = quartermaster name = quartermaster"), 1);
  EXPECT_EQ(CountLines("AdvisorTypeDatabase Initialized"), 1);
  // The description's key is the type's key with "_desc" added, shown as it is for want of a text.
  EXPECT_EQ(types->GetAdvisorType(1)->GetDesc(), CString("treasurer_desc"));
  EXPECT_EQ(types->GetAdvisorType(1)->GetValue(MT_global_tax_modifier), CFixedPoint(0.02f));
}

TEST_F(AdvisorTest, TheModifierIsTheTypeTimesTheSkillAsOneSourceNamedAfterTheAdvisor)
{
  CAdvisor* advisor = MakeAdvisor(1, "1450.1.1", 3);
  advisor->SetName("Ilsa");
  advisor->CalculateModifier();
  // The type gives 0.02 tax and 0.05 inflation reduction for each point of skill, so skill 3 makes
  // 0.06 and 0.15.
  EXPECT_EQ(advisor->GetModifier().GetValue(MT_global_tax_modifier), CFixedPoint(0.06f));
  EXPECT_EQ(advisor->GetModifier().GetValue(MT_inflation_reduction), CFixedPoint(0.15f));
  EXPECT_TRUE(advisor->GetModifier().GetSources().empty());
  EXPECT_EQ(advisor->GetModifier().GetName(), CString("Ilsa"));
  // An advisor that was never given a type must get through the calculation and end with nothing.
  CAdvisor plain;
  plain.CalculateModifier();
  EXPECT_EQ(plain.GetModifier().GetValue(MT_global_tax_modifier), CFixedPoint());
}

TEST_F(AdvisorTest, ADeadAdvisorKeepsNoSetUntilItIsComputedAgain)
{
  CAdvisor* advisor = MakeAdvisor(1, "1450.1.1", 3);
  advisor->SetName("Ilsa");
  advisor->CalculateModifier();
  // Death empties the values of the set but leaves its name, so the set gives nothing from then on
  // even if something still adds it up.
  advisor->OnDeath(CCountryTag());
  EXPECT_EQ(advisor->GetModifier().GetValue(MT_global_tax_modifier), CFixedPoint());
  EXPECT_EQ(advisor->GetModifier().GetName(), CString("Ilsa"));
  // What the history keeps of it is untouched.
  EXPECT_EQ(advisor->GetSkill(), 3);
  EXPECT_EQ(advisor->GetDate(), CQRVDate(CString("1450.1.1")));
  // Type and skill outlive the death, so computing again brings back 0.02 * 3. Whoever
  // recalculates a dead advisor revives its effects.
  advisor->CalculateModifier();
  EXPECT_EQ(advisor->GetModifier().GetValue(MT_global_tax_modifier), CFixedPoint(0.06f));
}

TEST_F(AdvisorTest, AnAdvisorsSetFollowsItsTypeAndSkillWhenEitherChanges)
{
  CAdvisorTypeDataBase* types = CAdvisorTypeDataBase::AccessInstance();
  // Both advisors start with the same type and skill. The first is changed again and again while
  // the second is computed once and left alone, so any values shared between advisors of one type
  // would show.
  CAdvisor* advisor = MakeAdvisor(1, "1450.1.1", 2);
  CAdvisor* other = MakeAdvisor(1, "1450.1.1", 2);
  other->CalculateModifier();
  struct SCase
  {
    int type;
    int skill;
  } const cases[] = {{3, 2}, {1, 4}, {2, 1}, {0, 3}, {3, 6}};
  // One advisor goes through all the cases, so each calculation must replace the values of the
  // case before instead of adding to them. The null type is among them, with a skill of 3.
  for (SCase const& test : cases)
  {
    advisor->SetType(types->GetAdvisorType(test.type));
    advisor->SetSkill(test.skill);
    advisor->CalculateModifier();
    // The expected set is built apart from the advisor: the type added to an empty set, then
    // multiplied by the skill.
    CModifier expected;
    expected += *types->GetAdvisorType(test.type);
    expected *= CFixedPoint(test.skill);
    // Comparing every kind of modifier, not just those the type has, also catches values left over
    // from the previous type.
    for (int kind = 0; kind < CModifier::GetNumberOfDefinitions(); ++kind)
      EXPECT_EQ(advisor->GetModifier().GetValue(static_cast<ModifierType>(kind)),
                expected.GetValue(static_cast<ModifierType>(kind)))
          << "type " << test.type << " skill " << test.skill << " kind " << kind;
    EXPECT_TRUE(advisor->GetModifier().GetSources().empty());
    // Another advisor of the first type keeps its own values.
    EXPECT_EQ(other->GetModifier().GetValue(MT_global_tax_modifier), CFixedPoint(0.04f));
    EXPECT_EQ(other->GetModifier().GetValue(MT_inflation_reduction), CFixedPoint(0.1f));
  }
  // A court's sum of both.
  CModifier court;
  // The loop leaves the first advisor as type 3 with skill 6. It brings land morale of 0.05 * 6
  // and no tax, so the tax in the sum is the other advisor's 0.02 * 2.
  court += advisor->GetModifier();
  court += other->GetModifier();
  EXPECT_EQ(court.GetValue(MT_land_morale), CFixedPoint(0.05f) * CFixedPoint(6));
  EXPECT_EQ(court.GetValue(MT_global_tax_modifier), CFixedPoint(0.04f));
}

TEST_F(AdvisorTest, AnAdvisorIsTheOwnersForItsFirst365DaysAndEverybodysAfterwards)
{
  Give(1, "AAA");
  CAdvisor* advisor = MakeAdvisor(1, "1600.5.1");
  CAdvisor* homeless = MakeAdvisor(2, "1600.5.1");  // province 2 has no owner
  // A record read from a file counts its days from the date it read.
  CAdvisor read;
  // The date is given twice on purpose. Counted from the first one, the 365 days would have run
  // out long before 1600, so the exclusive cases below would fail.
  ReadText(read, "location = 1 date = \"1450.1.1\" date = \"1600.5.1\"");
  struct SCase
  {
    char const* today;
    // From 1600.5.1, the day 1601.4.30 is 364 days on and still exclusive; 1601.5.1 is 365 days on
    // and no longer is.
    bool exclusive;
  } const cases[] = {{"1600.5.1", true}, {"1601.4.30", true}, {"1601.5.1", false}};
  for (SCase const& test : cases)
  {
    State().SetDate(CQRVDate(CString(test.today)));
    EXPECT_EQ(advisor->IsExclusive(), test.exclusive) << test.today;
    EXPECT_EQ(read.IsExclusive(), test.exclusive) << test.today;
    EXPECT_EQ(read.Availiable(Tag("BBB")), !test.exclusive) << test.today;
    EXPECT_TRUE(advisor->Availiable(Tag("AAA"))) << test.today;
    EXPECT_EQ(advisor->Availiable(Tag("BBB")), !test.exclusive) << test.today;
    // With no owner at home there is nobody to favour, so during the exclusive days neither
    // country can have this advisor.
    EXPECT_EQ(homeless->Availiable(Tag("BBB")), !test.exclusive) << test.today;
    EXPECT_EQ(homeless->Availiable(Tag("AAA")), !test.exclusive) << test.today;
  }
}

TEST_F(AdvisorTest, HumansPayBySkillAndAgeComputersNothingAndTheTreasuryMustExceedThePrice)
{
  Give(1, "AAA");
  // Only AAA is played by a human. BBB stays with the computer, which is why its costs below are
  // 0.
  State().SetController(Tag("AAA"), CGameState::CONTROLLER_LOCAL);
  CAdvisor* advisor = MakeAdvisor(1, "1453.1.1", 3);
  EXPECT_EQ(advisor->GetMonthlyCost(Tag("AAA")), CFixedPoint(0.3f));
  // The same advisor costs 9 five months after its date and 3 after twenty-one years.
  EXPECT_EQ(advisor->GetPurchaseCost(Tag("AAA"), CQRVDate(CString("1453.6.1"))), CFixedPoint(9));
  EXPECT_EQ(advisor->GetPurchaseCost(Tag("AAA"), CQRVDate(CString("1474.6.1"))), CFixedPoint(3));
  EXPECT_EQ(advisor->GetMonthlyCost(Tag("BBB")), CFixedPoint());
  EXPECT_EQ(advisor->GetPurchaseCost(Tag("BBB"), CQRVDate(CString("1453.6.1"))), CFixedPoint());

  State().SetDate(CQRVDate(CString("1453.6.1")));
  // ChangeTreasury takes a difference, so the present sum is subtracted to land on exactly 9, the
  // price on this day. Having just the price is not enough.
  Country("AAA").ChangeTreasury(CFixedPoint(9) - Country("AAA").GetTreasury());
  EXPECT_FALSE(advisor->CanHire(Tag("AAA")));
  // One raw unit is 0.001, so a treasury of 9.001 is the smallest that can pay 9.
  Country("AAA").ChangeTreasury(CFixedPoint::FromRaw(1));
  EXPECT_TRUE(advisor->CanHire(Tag("AAA")));
  // BBB would pay nothing, so the refusal comes from the exclusive days alone.
  EXPECT_FALSE(advisor->CanHire(Tag("BBB")));  // exclusive to the owner
}

TEST_F(AdvisorTest, TermsGatheredForAWalkOverAPoolAnswerAsCanHireForEveryCountryDayAndTreasury)
{
  Give(1, "AAA");
  Give(3, "CCC");
  State().SetController(Tag("AAA"), CGameState::CONTROLLER_LOCAL);  // pays; the others do not
  // Three situations: one advisor exclusive to its home's owner until 1454, one free to all for
  // years, and one whose home has no owner.
  CAdvisor* young = MakeAdvisor(1, "1453.1.1", 3);
  CAdvisor* old = MakeAdvisor(3, "1440.1.1", 2);
  CAdvisor* homeless = MakeAdvisor(2, "1453.1.1");
  // The cases sit on the edges: a treasury at the price of 9 and just above it, the last exclusive
  // day and the day after, and a home that changes hands between two cases on the same day.
  struct SCase
  {
    char const* today;
    int treasury;  // in thousandths
    char const* homeOwner;  // of the young advisor's home, from then on
  } const cases[] = {{"1453.6.1", 0, "AAA"},   {"1453.6.1", 9000, "AAA"}, {"1453.6.1", 9001, "AAA"},
                     {"1453.6.1", 1, "BBB"},   {"1453.6.1", 1, "AAA"},    {"1453.12.31", 1, "AAA"},
                     {"1454.1.1", 1, "AAA"},   {"1475.3.1", 3001, "CCC"}};
  // A pool's walk meets the hireable in list order, passing over empty entries.
  CAdvisorPool pool;
  // Empty entries stand in front and in the middle, so the walk has to pass over them both at its
  // start and between two advisors.
  for (CAdvisor* advisor : {static_cast<CAdvisor*>(nullptr), young, old, static_cast<CAdvisor*>(nullptr), homeless})
    pool.Append(advisor);
  int hired = 0;
  for (SCase const& test : cases)
  {
    State().SetDate(CQRVDate(CString(test.today)));
    // The owner changes while the advisor is already in the pool, so what the pool keeps for
    // hiring must not go on answering for the former owner.
    Give(1, test.homeOwner);
    for (char const* letters : {"AAA", "BBB", "CCC"})
    {
      CCountry& country = Country(letters);
      country.ChangeTreasury(CFixedPoint::FromRaw(test.treasury) - country.GetTreasury());
      // Gathered only after day, owner and treasury are set, so the terms describe this case and
      // not the one before.
      CAdvisor::SHireTerms const terms = CAdvisor::SHireTerms::Of(Tag(letters));
      std::vector<CAdvisor*> expected;
      for (CAdvisor* advisor : {young, old, homeless})
      {
        EXPECT_EQ(advisor->CanHire(terms), advisor->CanHire(Tag(letters)))
            << test.today << " " << letters << " " << advisor->GetLocation() << " " << test.treasury;
        hired += advisor->CanHire(terms) ? 1 : 0;
        if (advisor->CanHire(Tag(letters)))
          expected.push_back(advisor);
      }
      std::vector<CAdvisor::SHireEntry> const& entries = pool.GetHireEntries();
      CAdvisor::SHireEntry const* const end = entries.data() + entries.size();
      std::vector<CAdvisor*> walked;
      // FindHireable gives the first hireable entry from its start on, or the end. The step past
      // the entry just found is needed, or the walk would meet the same advisor forever.
      for (auto at = terms.FindHireable(entries.data(), end); at != end; at = terms.FindHireable(++at, end))
        walked.push_back(at->advisor);
      EXPECT_EQ(walked, expected) << test.today << " " << letters << " " << test.treasury;
    }
  }
  // Eight cases, three countries and three advisors make 72 answers. Some must be yes and some no,
  // otherwise the two ways of asking could agree without being tested.
  EXPECT_GT(hired, 0);
  EXPECT_LT(hired, 72);
  // A tag that names no country hires nobody.
  EXPECT_FALSE(old->CanHire(CAdvisor::SHireTerms::Of(CCountryTag())));
}

TEST_F(AdvisorTest, DeathTakesADrawFromTwentyYearsInOtherModesAndTheDeathDateInHistoricalMode)
{
  CAdvisor* advisor = MakeAdvisor(1, "1400.1.1");
  struct SCase
  {
    char const* date;
    int draws;
  } const cases[] = {{"1419.6.1", 0}, {"1420.6.1", 1}};
  // Nineteen years after its date the advisor is not yet at risk and no draw is taken; at twenty
  // each question costs one. The number matters because an extra draw would shift every later
  // result of the generator.
  for (SCase const& test : cases)
  {
    int const before = Draws();
    EXPECT_FALSE(advisor->ShouldDie(CQRVDate(CString(test.date)))) << test.date;  // n = 0 never dies
    EXPECT_EQ(Draws() - before, test.draws) << test.date;
  }
  // 21 years past: a draw whose remainder is 0 kills.
  NextDrawIs(356 * 3);
  EXPECT_TRUE(advisor->ShouldDie(CQRVDate(CString("1421.1.1"))));
  NextDrawIs(1);
  EXPECT_FALSE(advisor->ShouldDie(CQRVDate(CString("1421.1.1"))));

  SetMode(1);
  int const before = Draws();
  // With no death date set the advisor lives until the end of time, which is 9999.1.1.
  EXPECT_FALSE(advisor->ShouldDie(CQRVDate(CString("9998.12.31"))));
  EXPECT_TRUE(advisor->ShouldDie(CQRVDate(CString("9999.1.1"))));
  advisor->SetDeathDate(CQRVDate(CString("1450.3.1")));
  EXPECT_FALSE(advisor->ShouldDie(CQRVDate(CString("1450.2.28"))));
  // The death date itself already counts, the day before does not.
  EXPECT_TRUE(advisor->ShouldDie(CQRVDate(CString("1450.3.1"))));
  // None of the four questions in historical mode took a draw.
  EXPECT_EQ(Draws(), before);
}

TEST_F(AdvisorTest, GenerationDrawsATypeSkillAndNameForTheProvinceToday)
{
  Give(3, "BBB");
  State().SetDate(CQRVDate(CString("1460.2.3")));
  CAdvisor advisor;
  NextDrawIs(1000);  // 1000 mod 3 = 1: type index 2
  int const before = Draws();
  advisor.GeneratedRandom(m_Provinces[3]);
  EXPECT_EQ(advisor.GetType()->GetKey(), CString("theologian"));
  EXPECT_GE(advisor.GetSkill(), 1);
  EXPECT_LE(advisor.GetSkill(), 6);
  // The type and 1 to 5 skill draws (the country has no names to draw).
  EXPECT_GE(Draws() - before, 2);
  EXPECT_LE(Draws() - before, 6);
  // One draw is for the type. Skill 1 takes one more, skill 3 three more, and skills 5 and 6 both
  // take five, as 6 is the top and needs no further draw.
  EXPECT_EQ(Draws() - before, 1 + std::min(advisor.GetSkill(), 5));
  EXPECT_EQ(advisor.GetLocation(), 3);
  EXPECT_EQ(advisor.GetDate(), State().GetDate());
  // No death date is drawn; in the ordinary mode chance alone decides.
  EXPECT_EQ(advisor.GetDeathDate(), CQRVDate::EndOfTime());
}

TEST_F(AdvisorTest, TheRecordKeepsItsIdsAndWritesTheDeathDateOnlyInHistoricalMode)
{
  // Starting below 500 shows that reading an id lifts the index to one above it, here from 100 to
  // 501.
  CAdvisor::SetHistoricalAdvisorIndex(100);
  CAdvisor read;
  ReadText(read, "name = \"Oda\" type = quartermaster skill = 2 location = 4 date = \"1450.2.1\" "
                 "death_date = \"1470.1.1\" id = { id = 500 type = 39 }");
  EXPECT_TRUE(read.IsCreated());
  EXPECT_EQ(read.GetID().GetNumber(), 500u);
  EXPECT_EQ(CAdvisor::GetHistoricalAdvisorIndex(), 501);
  EXPECT_EQ(read.GetDeathDate(), CQRVDate(CString("1470.1.1")));
  // The death date was read and is kept, but in this mode it is not written.
  std::string const normal = Written(read);
  EXPECT_EQ(normal.find("death_date"), std::string::npos) << normal;
  EXPECT_NE(normal.find("type=quartermaster"), std::string::npos) << normal;
  SetMode(1);
  EXPECT_NE(Written(read).find("death_date=\"1470.1.1\""), std::string::npos);
  SetMode(0);

  // A record written without a death date reads the end of time back.
  CAdvisor again;
  ReadText(again, "name = \"Oda\" type = quartermaster skill = 2 location = 4 date = \"1450.2.1\"");
  EXPECT_EQ(again.GetDeathDate(), CQRVDate::EndOfTime());
  // A record without an id block stays without an id until one is given to it.
  EXPECT_FALSE(again.IsCreated());

  // An unknown type keeps the one before; an id past the int range is refused.
  CAdvisor odd;
  // 4294967295 is the largest unsigned 32-bit number, well above the largest int, 2147483647.
  // Refusing it leaves the index at 501 instead of lifting it past its range.
  ReadText(odd, "type = treasurer type = jester id = { id = 4294967295 type = 39 }");
  EXPECT_EQ(odd.GetType()->GetKey(), CString("treasurer"));
  EXPECT_EQ(CountLines("unknown advisortype 'jester'"), 1);
  EXPECT_FALSE(odd.IsCreated());
  EXPECT_EQ(CountLines("out of range"), 1);
  EXPECT_EQ(CAdvisor::GetHistoricalAdvisorIndex(), 501);
  // The record whose id was refused can still be given one, and gets the number the index stands
  // at.
  odd.SetHistoricalID();
  EXPECT_EQ(odd.GetID().GetNumber(), 501u);
}

TEST_F(AdvisorTest, AFreshIdPassesOverANumberAFileGaveAnotherAdvisor)
{
  CAdvisor::SetHistoricalAdvisorIndex(700);
  CAdvisor fixed;
  ReadText(fixed, "id = { id = 700 type = 39 }");  // lifts the index to 701
  // Set back so that the next number to give is the one already taken by the first advisor, which
  // must stay alive for the clash to happen.
  CAdvisor::SetHistoricalAdvisorIndex(700);
  CAdvisor fresh;
  fresh.SetHistoricalID();
  EXPECT_EQ(fresh.GetID().GetNumber(), 701u);
}
