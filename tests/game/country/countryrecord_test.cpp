#include "ruleworld.h"

#include <functional>

#include "engine/foundation/writer.h"
#include "engine/session/command.h"
#include "game/country/countryhistory.h"
#include "game/country/distributionsetting.h"
#include "game/country/policy.h"
#include "game/messages/messagehandler.h"
#include "game/rules/government.h"
#include "game/rules/ideas.h"
#include "game/rules/subunitdefinition.h"
#include "game/rules/technology.h"
#include "game/rules/technologystatus.h"
#include "game/rules/timedmodifier.h"
#include "game/rules/triggeredmodifier.h"

namespace
{
std::string Text(CCountry& country)
{
  CBlob blob;
  {
    CWriter writer(new CMemoryFile(&blob, true, FILE_TYPE_TEXT));
    country.WriteMembers(writer);
  }
  return std::string(blob.GetData(), blob.GetSize());
}

void ReadBlock(CCountry& country, std::string const& text)
{
  CBlob blob;
  std::string const block = text + "}\n";
  blob.Append(block.data(), static_cast<unsigned long>(block.size()));
  CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
  reader.Read(country);
}

CTechnologyTable const* Table(char const* name)
{
  return CTechnologyDataBase::AccessInstance()->GetTable(name);
}

CFixedPoint Thousandths(int raw)
{
  return CFixedPoint::FromRaw(raw);
}

class CountryRecordTest : public RuleWorldTest
{
};

// An order that does nothing; the session takes it over.
class CIdleOrder : public CCommand
{
public:
  CIdleOrder() : CCommand(1) {}
  int GetSpecificTokenType() override { return 1; }
  bool MustSynch() override { return false; }
  CCommand* Clone(CString) override { return new CIdleOrder; }
  bool IsValid() override { return true; }
};
} // namespace

TEST_F(CountryRecordTest, ANewRecordHoldsNullRuleEntriesAndOneEqualSliderPerTablePlusTwo)
{
  CCountry& country = Country("AAA");
  for (int pass = 0; pass < 2; ++pass)  // as built, and after Clear
  {
    CArray<CDistributionSetting*>& sliders = country.GetDistribution();
    ASSERT_EQ(sliders.GetSize(), 7);
    EXPECT_EQ(sliders[0]->GetTag(), "treasury");
    EXPECT_EQ(sliders[1]->GetTag(), "stability");
    EXPECT_EQ(sliders[2]->GetTag(), "land_tech");
    EXPECT_EQ(sliders[6]->GetTechnologyTable(), Table("government_tech"));
    for (CDistributionSetting* slider : sliders)
      EXPECT_EQ(slider->GetValue(), Thousandths(143));
    EXPECT_EQ(country.GetPolicies().GetSize(), CPolicyDataBase::AccessInstance()->GetSize());
    ASSERT_NE(country.GetGovernment(), nullptr);
    EXPECT_FALSE(country.GetGovernment()->IsValid());
    ASSERT_NE(country.GetTechnologyGroup(), nullptr);
    EXPECT_FALSE(country.GetTechnologyGroup()->IsValid());
    ASSERT_NE(country.GetTechnologyStatus(), nullptr);
    EXPECT_EQ(country.GetIdeas().GetSize(), CIdeaDataBase::AccessInstance()->GetIdeaCount());
    for (CIdea const* idea : country.GetIdeas())
      EXPECT_FALSE(idea->IsValid());
    for (int type = 0; type < CCountry::PREFERRED_UNIT_TYPES; ++type)
      EXPECT_FALSE(country.GetSubunitTypePreferred(static_cast<SubUnitType>(type))->IsValid());
    country.GetDistribution()[3]->SetValue(CFixedPoint(1));
    country.AddTemporaryModifier("good_harvest", 10);
    country.Clear();
    EXPECT_TRUE(country.GetTemporaryModifiers().IsEmpty());
  }
}

TEST_F(CountryRecordTest, ASaveBlockKeepsGovernmentTechnologySlidersIdeasPoliciesAndTimedModifiers)
{
  CCountry& country = Country("BBB");
  CGovernment const* monarchy = CGovernmentDataBase::AccessInstance()->GetGovernment("monarchy");
  ASSERT_NE(monarchy, nullptr);
  CArray<CIdeaGroup*> const& groups = CIdeaDataBase::AccessInstance()->GetGroups();
  ASSERT_GT(groups.GetSize(), 1);
  CIdea const* idea = groups[1]->GetIdeas().GetHeadData();
  country.SetGovernment(monarchy, false);
  country.SetTechnologyGroup(CTechnologyDataBase::AccessInstance()->GetGroup("eastern"), false);
  country.GetTechnologyStatus()->SetLevel(Table("land_tech"), 2, false);
  country.GetTechnologyStatus()->SetProgress(Table("naval_tech"), CFixedPoint(40));
  country.GetDistribution()[0]->SetValue(Thousandths(500));
  country.GetDistribution()[5]->SetValue(Thousandths(25));
  country.AddIdea(idea, false);
  country.ChangePolicy(1, -3, false);
  country.AddTemporaryModifier("plague", 30);
  CSubUnitDefinition const* unit = CSubUnitDataBase::AccessInstance()->GetSubUnits()[0];
  country.SetSubunitTypePreferred(unit->GetType(), unit);

  std::string const written = Text(country);
  country.Clear();
  ReadBlock(country, written);
  EXPECT_EQ(Text(country), written);
  EXPECT_EQ(country.GetGovernment(), monarchy);
  EXPECT_EQ(country.GetTechnologyGroup()->GetKey(), "eastern");
  EXPECT_EQ(country.GetTechnologyStatus()->GetLevel(Table("land_tech")), 2);
  EXPECT_EQ(country.GetTechnologyStatus()->GetProgress(Table("naval_tech")), CFixedPoint(40));
  EXPECT_EQ(country.GetDistributionForTreasury(), Thousandths(500));
  EXPECT_EQ(country.GetDistribution()[5]->GetValue(), Thousandths(25));
  EXPECT_TRUE(country.HasIdea(idea));
  EXPECT_EQ(country.GetPolicy(1)->GetPosition(), -3);
  ASSERT_EQ(country.GetTemporaryModifiers().GetSize(), 1);
  EXPECT_EQ(country.GetTemporaryModifiers().GetHeadData()->GetModifier()->GetKey(), "plague");
  EXPECT_EQ(country.GetSubunitTypePreferred(unit->GetType()), unit);
}

TEST_F(CountryRecordTest, UnknownRuleNamesInASaveLeaveTheNullEntries)
{
  CCountry& country = Country("CCC");
  ReadBlock(country, "government = no_such_rule\ntechnology_group = nowhere\ninfantry = \"ghosts\"\n"
                     "modifier = { modifier = \"nothing_here\" date = \"1460.1.1\" }\n");
  EXPECT_FALSE(country.GetGovernment()->IsValid());
  EXPECT_FALSE(country.GetTechnologyGroup()->IsValid());
  EXPECT_FALSE(country.GetSubunitTypePreferred(SubUnitType(0))->IsValid());
  EXPECT_TRUE(country.GetTemporaryModifiers().IsEmpty());
}

TEST_F(CountryRecordTest, StabilityFeedsOnlyTheComponentOfItsSign)
{
  CCountry& country = Country("AAA");
  struct SCase
  {
    int stability;
    bool positive;
    bool negative;
  } const cases[] = {{0, false, false}, {2, true, false}, {-2, false, true}, {2, true, false}, {0, false, false}};
  for (SCase const& test : cases)
  {
    ReadBlock(country, "stability = " + std::to_string(test.stability) + "\n");
    country.CalculateModifier();
    auto holdsSomething = [](CStaticModifier const& part) {
      for (int type = 0; type < part.GetNumberOfEntries(); ++type)
        if (part.GetValue(static_cast<ModifierType>(type)) != CFixedPoint())
          return true;
      return false;
    };
    EXPECT_EQ(holdsSomething(country.GetPosStabilityModifier()), test.positive) << test.stability;
    EXPECT_EQ(holdsSomething(country.GetNegStabilityModifier()), test.negative) << test.stability;
    EXPECT_EQ(holdsSomething(country.GetStabilityModifier()), test.stability != 0) << test.stability;
  }
}

TEST_F(CountryRecordTest, AScaledPartFollowsItsFactorAndItsRuleReadAgain)
{
  CCountry& country = Country("AAA");
  CStaticModifier const* role = CStaticModifierDataBase::AccessInstance()->GetRole(SM_stability);
  ASSERT_NE(role, nullptr);
  CFixedPoint const each = role->GetValue(MT_global_revolt_risk);
  ASSERT_NE(each, CFixedPoint());
  auto const part = [&country] { return country.GetStabilityModifier().GetValue(MT_global_revolt_risk); };
  auto const listed = [&country] {
    int count = 0;
    for (CModifier const* source : country.GetGlobalModifier().GetSources())
      count += source->GetValue(MT_global_revolt_risk) != CFixedPoint() ? 1 : 0;
    return count;
  };
  ReadBlock(country, "stability = 2\n");
  country.CalculateModifier();
  EXPECT_EQ(part(), each * CFixedPoint(2));
  CFixedPoint const atTwo = country.GetGlobalModifier().GetValue(MT_global_revolt_risk);
  std::vector<CModifier const*> const sources = country.GetGlobalModifier().GetSources();
  // Rebuilt with the factor unchanged: the same values and sources.
  country.CalculateModifier();
  EXPECT_EQ(part(), each * CFixedPoint(2));
  EXPECT_EQ(country.GetGlobalModifier().GetValue(MT_global_revolt_risk), atTwo);
  EXPECT_EQ(country.GetGlobalModifier().GetSources(), sources);
  // The factor moves: the part follows, and the sum by the difference.
  ReadBlock(country, "stability = 1\n");
  country.CalculateModifier();
  EXPECT_EQ(part(), each);
  EXPECT_EQ(country.GetGlobalModifier().GetValue(MT_global_revolt_risk), atTwo - each);
  // The rule read again with another value: the kept copy is made anew at the same factor.
  int const before = listed();
  AddStaticModifiers("stability = { global_revolt_risk = -5 }\n");
  country.CalculateModifier();
  EXPECT_EQ(part(), CFixedPoint(-5));
  EXPECT_EQ(country.GetGlobalModifier().GetValue(MT_global_revolt_risk), atTwo - each * CFixedPoint(2) + CFixedPoint(-5));
  EXPECT_EQ(listed(), before);
}

TEST_F(CountryRecordTest, YearlyDiplomatsNeverFallBelowOne)
{
  CCountry& country = Country("AAA");
  country.CalculateModifier();
  CFixedPoint const sources = country.GetGlobalModifier().GetValue(MT_diplomats);
  // Timed modifiers that bring the sum to 0.3 and to 1.5.
  AddStaticModifiers("few_envoys = { diplomats = " + (Thousandths(300) - sources).ToText().GetStdString() +
                     " }\nmany_envoys = { diplomats = " + (Thousandths(1500) - sources).ToText().GetStdString() +
                     " }\n");
  struct SCase
  {
    char const* modifier;
    int expected;  // thousandths
  } const cases[] = {{"few_envoys", 1000}, {"many_envoys", 1500}};
  for (SCase const& test : cases)
  {
    country.Clear();
    country.AddTemporaryModifier(test.modifier, 100);
    EXPECT_EQ(country.GetGlobalModifier().GetValue(MT_diplomats), Thousandths(test.expected)) << test.modifier;
  }
}

TEST_F(CountryRecordTest, ATimedModifierCountsOnItsLastDayAndIsDroppedTheDayAfter)
{
  CCountry& country = Country("AAA");
  country.CalculateModifier();
  CFixedPoint const base = country.GetGlobalModifier().GetValue(MT_local_tax_modifier);
  country.AddTemporaryModifier("good_harvest", 0);
  CStaticModifier const* harvest = country.GetTemporaryModifiers().GetHeadData()->GetModifier();
  country.AddTemporaryModifier("good_harvest", 1);  // the same one twice: both count
  EXPECT_EQ(country.GetTemporaryModifiers().GetSize(), 2);
  EXPECT_EQ(country.GetGlobalModifier().GetValue(MT_local_tax_modifier), base + Thousandths(400));
  State().SetDate(CQRVDate(CString("1453.5.31")));
  country.CalculateModifier();
  EXPECT_EQ(country.GetTemporaryModifiers().GetSize(), 1);
  EXPECT_EQ(country.GetGlobalModifier().GetValue(MT_local_tax_modifier), base + Thousandths(200));
  EXPECT_TRUE(country.HasModifier(harvest));
  country.RemoveTemporaryModifier(harvest);
  EXPECT_FALSE(country.HasModifier(harvest));
}

TEST_F(CountryRecordTest, ResearchIsFasterForEveryLevelOthersOfTheGroupAreAhead)
{
  CTechnologyGroup const* western = CTechnologyDataBase::AccessInstance()->GetGroup("western");
  CTechnologyTable const* land = Table("land_tech");
  struct SOther
  {
    char const* tag;
    int level;
    bool ownsLand;
    CTechnologyGroup const* group;
  } const others[] = {
      {"BBB", 2, true, western},  // two levels ahead
      {"CCC", 1, true, western},  // one level ahead
      {"DDD", 2, false, western}, // owns no land: does not count
  };
  CCountry& country = Country("AAA");
  country.SetTechnologyGroup(western, false);
  int province = 1;
  for (SOther const& other : others)
  {
    CCountry& record = Country(other.tag);
    record.SetTechnologyGroup(other.group, false);
    record.GetTechnologyStatus()->SetLevel(land, other.level, false);
    if (other.ownsLand)
      record.AddOwnedProvince(province++);
  }
  country.CalculateModifier();
  EXPECT_EQ(country.GetGlobalModifier().GetValue(land->GetSpeedModifier()), Thousandths(375));
  EXPECT_EQ(country.GetGlobalModifier().GetValue(Table("naval_tech")->GetSpeedModifier()), CFixedPoint());

  // The levels are counted once for all countries: each change to what is counted shows at once.
  CTechnologyGroup const* eastern = CTechnologyDataBase::AccessInstance()->GetGroup("eastern");
  struct SChange
  {
    char const* change;
    std::function<void()> apply;
    int expected;
  } const changes[] = {
      {"a land owner falls back a level", [&] { Country("BBB").GetTechnologyStatus()->SetLevel(land, 1, false); }, 250},
      {"the country's own level rises", [&] { country.GetTechnologyStatus()->SetLevel(land, 1, false); }, 0},
      {"a country ahead gains land", [&] { Country("DDD").AddOwnedProvince(5); }, 125},
      {"it changes its group", [&] { Country("DDD").SetTechnologyGroup(eastern, false); }, 0},
      {"the country's levels reset", [&] { country.GetTechnologyStatus()->ResetLevels(); }, 250},
      {"a land owner loses its land", [&] { Country("CCC").RemoveOwnedProvince(2); }, 125},
  };
  for (SChange const& change : changes)
  {
    change.apply();
    country.CalculateModifier();
    EXPECT_EQ(country.GetGlobalModifier().GetValue(land->GetSpeedModifier()), Thousandths(change.expected))
        << change.change;
  }
}

TEST_F(CountryRecordTest, APolicyMovedToItsOwnPositionFilesAndRebuildsNothing)
{
  CCountry& country = Country("AAA");
  country.ChangePolicy(0, 2, false);
  country.CalculateModifier();
  CFixedPoint const before = country.GetGlobalModifier().GetValue(MT_global_revolt_risk);
  country.ChangePolicy(0, 2, true);
  EXPECT_FALSE(country.GetHistory()->HasEntries());
  EXPECT_EQ(country.GetGlobalModifier().GetValue(MT_global_revolt_risk), before);

  country.ChangePolicy(0, 4, true);
  EXPECT_TRUE(country.GetHistory()->HasEntries());
  EXPECT_EQ(country.GetGlobalModifier().GetValue(MT_global_revolt_risk), before + Thousandths(200));
  EXPECT_TRUE(country.CanChangePolicy());
  country.SetLastPolicyChange(CQRVDate(CString("1453.5.30")));
  EXPECT_TRUE(country.CanChangePolicy()) << "the stored day itself allows a change";
  country.SetLastPolicyChange(CQRVDate(CString("1453.5.31")));
  EXPECT_FALSE(country.CanChangePolicy());
}

TEST_F(CountryRecordTest, IdeasFillTheSlotsFromTheFrontAndRecordTheirChanges)
{
  CCountry& country = Country("AAA");
  CArray<CIdea const*> all;
  for (CIdeaGroup* group : CIdeaDataBase::AccessInstance()->GetGroups())
    for (CIdea const* idea : group->GetIdeas())
      if (idea->IsValid())
        all.Add(idea);
  ASSERT_EQ(all.GetSize(), country.GetIdeas().GetSize());
  for (CIdea const* idea : all)
    country.AddIdea(idea, false);
  EXPECT_EQ(country.GetCurrentAmountOfIdeas(), all.GetSize());
  country.RemoveIdea(all[0]);
  EXPECT_FALSE(country.GetIdeas()[0]->IsValid());
  country.AddIdea(all[1], false);  // held already: nothing
  EXPECT_FALSE(country.GetIdeas()[0]->IsValid());
  country.AddIdea(all[0], true);
  EXPECT_EQ(country.GetIdeas()[0], all[0]);
  // Putting an idea into a taken slot files the old one's removal too, in the same block of today.
  country.RemoveIdea(all[0]);
  country.AddIdea(all[0], 1, true);
  EXPECT_EQ(country.GetIdeas()[1], all[0]);
  EXPECT_FALSE(country.HasIdea(all[1]));
  ASSERT_EQ(country.GetHistory()->GetEntries().GetSize(), 1);
  EXPECT_EQ(country.GetHistory()->GetEntries().GetTailData()->GetEntries().GetSize(), 3);
}

TEST_F(CountryRecordTest, SettingUpAGameHoldsTriggeredModifiersAndTellsOnlyThePlayer)
{
  State().SetController(Tag("BBB"), CGameState::CONTROLLER_LOCAL);
  State().SetUpGame(true);
  CTriggeredModifier const* printing =
      CTriggeredModifierDataBase::AccessInstance()->GetTriggeredModifier("printing_press");
  ASSERT_NE(printing, nullptr);
  EXPECT_TRUE(Country("AAA").GetTriggeredModifiers().Contains(const_cast<CTriggeredModifier*>(printing)));
  EXPECT_GT(Country("AAA").GetGlobalModifier().GetValue(MT_production_efficiency), CFixedPoint());
  // The start's first month tells the player of other things too.
  int told = 0;
  for (std::string const& line : m_Idler.m_Messages)
    if (line.rfind("TRIGMOD ", 0) == 0)
    {
      EXPECT_EQ(line, "TRIGMOD BBB");
      ++told;
    }
  EXPECT_EQ(told, CTriggeredModifierDataBase::AccessInstance()->GetTriggeredModifiers().GetSize());

  // Before 1450 the condition fails: lost silently while the handler is off, told once it is on.
  m_Idler.m_Messages.clear();
  CCountry& player = Country("BBB");
  State().SetDate(CQRVDate(CString("1449.1.1")));
  CMessageHandler::AccessInstance()->Disable();
  player.MaintainTriggeredModifiers();
  EXPECT_FALSE(player.GetTriggeredModifiers().Contains(const_cast<CTriggeredModifier*>(printing)));
  EXPECT_TRUE(m_Idler.m_Messages.empty());
  CMessageHandler::AccessInstance()->Enable();
  player.GetTriggeredModifiers().Append(const_cast<CTriggeredModifier*>(printing));
  player.MaintainTriggeredModifiers();
  EXPECT_EQ(m_Idler.m_Messages, std::vector<std::string>{"TRIGMODLOST BBB"});
}

TEST_F(CountryRecordTest, AnOrderIsPostedThroughTheInterfaceOrLoggedAndDropped)
{
  CCountry& country = Country("AAA");
  EXPECT_TRUE(CCountry::IsCalendarMachine());
  EXPECT_TRUE(country.PostOrder(new CIdleOrder));
  State().SetGraphicsOwner(nullptr);
  EXPECT_FALSE(CCountry::IsCalendarMachine());
  EXPECT_FALSE(country.PostOrder(new CIdleOrder));  // no leak: deleted
  EXPECT_EQ(CountLines("no session to post an order to"), 1);
  // Clearing the game hands the interface to the countries again.
  State().SetGraphicsOwner(&m_Idler);
  State().Clear();
  EXPECT_EQ(country.GetGraphicsOwner(), &m_Idler);
}
