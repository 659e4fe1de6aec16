// devtool rules [data folder]: loads the rule files of a data folder in the start-up order and
// prints what they gave: the modifier definitions, the game constants (marking the values the
// defines file overrides), the numbered static modifiers with their values, the triggered
// modifiers, the religions, and last the technology of both phases: groups, tables with their
// modifier kinds and levels, and the unit types the levels enable. Data errors go to standard error; the exit status is 1 when there were any.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/foundation/exception.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/log.h"
#include "game/country/policy.h"
#include "game/rules/building.h"
#include "game/rules/culture.h"
#include "game/rules/defines.h"
#include "game/rules/government.h"
#include "game/rules/ideas.h"
#include "game/rules/gamelog.h"
#include "game/rules/modifier.h"
#include "game/rules/ruledatabases.h"
#include "game/rules/religion.h"
#include "game/rules/staticmodifier.h"
#include "game/rules/tradegoods.h"
#include "game/rules/subunitdefinition.h"
#include "game/rules/technology.h"
#include "game/rules/triggeredmodifier.h"
#include "tools/devtool/devcommand.h"
#include "tools/devtool/devrun.h"

namespace
{
// Returns the text by value. The callers take GetCharPtr() from this temporary inside the same
// statement, where it still exists; a pointer kept for a later statement would outlive its text.
CString Number(CFixedPoint value)
{
  return value.ToText();
}

// The number in front of each definition is its type, the same index with which Values() looks up
// a modifier's keyword, so this list serves as the key to the sets printed later.
void PrintDefinitions()
{
  std::printf("modifier definitions: %d\n", CModifier::GetNumberOfDefinitions());
  for (int type = 0; type < CModifier::GetNumberOfDefinitions(); ++type)
  {
    CModifierDefinition const* definition = CModifier::GetDefinition(type);
    // The keyword is held as a lexer token and needs CLexer::GetString to become text, while the
    // key is text already.
    std::printf("  %3d %-34s %-34s %-7s %s\n", type, CLexer::GetString(definition->GetKeyword()).GetCharPtr(),
                definition->GetKey().GetCharPtr(), definition->IsPercent() ? "percent" : "plain",
                definition->IsPositiveGood() ? "positive is good" : "positive is bad");
  }
}

// E appears in no parameter, so the caller must name it; it selects which group of constants
// GetValue and GetDefault read. The count has to belong to the same enum, because every index from
// 0 to count - 1 is cast to E without a further check.
template <class E>
void PrintSection(char const* name, int count)
{
  CDefines const* defines = CDefines::AccessInstance();
  std::printf("  %s:\n", name);
  for (int i = 0; i < count; ++i)
  {
    CFixedPoint value = defines->GetValue(static_cast<E>(i));
    CFixedPoint byDefault = CDefines::GetDefault(static_cast<E>(i));
    // The test compares values, not where they came from: a constant that the file sets to exactly
    // its default is printed as if the file had not named it.
    if (value == byDefault)
      std::printf("    %2d = %s\n", i, Number(value).GetCharPtr());
    else
      std::printf("    %2d = %s (file; default %s)\n", i, Number(value).GetCharPtr(), Number(byDefault).GetCharPtr());
  }
}

// Each enum is paired with its own count. A new group of constants needs a line of its own here,
// or it stays out of the listing.
void PrintDefines()
{
  std::printf("game constants:\n");
  PrintSection<CountryDefines>("country", COUNTRY_DEFINES_COUNT);
  PrintSection<EconomyDefines>("economy", ECONOMY_DEFINES_COUNT);
  PrintSection<MilitaryDefines>("military", MILITARY_DEFINES_COUNT);
  PrintSection<DiplomacyDefines>("diplomacy", DIPLOMACY_DEFINES_COUNT);
}

// "key = value" for every value that is not 0, and the icon when it is set.
std::string Values(CModifier const& set)
{
  // Every entry starts with a blank, so callers put the result straight after a colon, and an
  // empty result means there is nothing to show. A set with icon 3 and no values gives " icon =
  // 3".
  std::string text;
  if (set.GetIcon() != 0)
    text += " icon = " + std::to_string(set.GetIcon());
  for (int type = 0; type < set.GetNumberOfEntries(); ++type)
  {
    CFixedPoint value = set.GetValue(static_cast<ModifierType>(type));
    // A modifier that the data sets to 0 is skipped like one it never mentions, so the two look
    // the same in the output.
    if (value == CFixedPoint())
      continue;
    text += std::string(" ") + CLexer::GetString(CModifier::GetDefinition(type)->GetKeyword()).GetCharPtr() +
            " = " + Number(value).GetCharPtr();
  }
  return text;
}

// Prints the modifiers by their position in the array, then checks the roles from the other side:
// a role with no modifier behind it would not show up in the first list.
void PrintStaticModifiers()
{
  CStaticModifierDataBase const* base = CStaticModifierDataBase::AccessInstance();
  CArray<CStaticModifier*> const& all = base->GetStaticModifiers();
  std::printf("static modifiers: %d\n", all.GetSize());
  for (int i = 0; i < all.GetSize(); ++i)
    std::printf("  #%d %s:%s\n", i, all[i]->GetKey().GetCharPtr(), Values(*all[i]).c_str());
  int unbound = 0;
  for (int role = 0; role < SM_ROLE_COUNT; ++role)
  {
    // A null role means that no modifier is bound to it. Only these are listed by name, and the
    // bound ones are worked out by subtraction: with 40 roles and 2 unbound the last line says 38
    // of 40.
    if (base->GetRole(static_cast<EStaticModifierRole>(role)) != nullptr)
      continue;
    ++unbound;
    std::printf("  role %s: unbound\n", CStaticModifierDataBase::GetRoleName(static_cast<EStaticModifierRole>(role)));
  }
  // The subtraction already gives an int, but the bare enumerator is cast so that its type is
  // certain to match %d in a variable argument list.
  std::printf("  roles bound: %d of %d\n", SM_ROLE_COUNT - unbound, static_cast<int>(SM_ROLE_COUNT));
}

void PrintTriggeredModifiers()
{
  CArray<CTriggeredModifier*> const& all = CTriggeredModifierDataBase::AccessInstance()->GetTriggeredModifiers();
  std::printf("triggered modifiers: %d\n", all.GetSize());
  for (int i = 0; i < all.GetSize(); ++i)
    std::printf("  #%d %s (%d conditions):%s\n", i, all[i]->GetKey().GetCharPtr(), all[i]->GetTrigger().GetSize(),
                Values(*all[i]).c_str());
}

// A policy carries three separate modifier sets: one general and one for each side. They share one
// line, divided by bars, and a set without values leaves its label with nothing after it.
void PrintPolicies()
{
  CArray<CPolicyDefinition*> const& all = CPolicyDataBase::AccessInstance()->GetPolicies();
  std::printf("policies: %d\n", all.GetSize());
  for (CPolicyDefinition const* policy : all)
    std::printf("  #%d %s:%s | left:%s | right:%s\n", policy->GetIndex(), policy->GetTag().GetCharPtr(),
                Values(policy->GetGeneral()).c_str(), Values(policy->GetLeftSpecific()).c_str(),
                Values(policy->GetRightSpecific()).c_str());
}

// Each group's line is put together from several printf calls, so the newline comes only after the
// last culture; a group without cultures still gets its line.
void PrintCultures()
{
  CArray<CCultureGroup*> const& groups = CCultureDataBase::AccessInstance()->GetGroups();
  std::printf("culture groups: %d\n", groups.GetSize());
  for (CCultureGroup const* group : groups)
  {
    std::printf("  #%d %s:", group->GetIndex(), group->GetTag().GetCharPtr());
    for (CCulture const* culture : group->GetCultures())
      std::printf(" %s", culture->GetTag().GetCharPtr());
    std::printf("\n");
  }
}

// Has the same shape as the result of Values(), with a blank before each name, which is why the
// callers' formats have no blank before %s.
std::string Names(CList<CBuilding const*> const& buildings)
{
  std::string text;
  for (CBuilding const* building : buildings)
    text += std::string(" ") + building->GetTag().GetCharPtr();
  return text;
}

void PrintBuildings()
{
  CArray<CBuilding*> const& all = CBuildingDataBase::AccessInstance()->GetBuildings();
  std::printf("buildings: %d\n", all.GetSize());
  for (CBuilding const* b : all)
  {
    std::printf("  #%d %s: cost %s, %d months%s%s%s%s%s%s%s\n", b->GetIndex(), b->GetTag().GetCharPtr(),
                Number(b->GetBaseCost()).GetCharPtr(), b->GetBaseTimeInMonths(), b->IsOnlyInCapital() ? ", capital" : "",
                b->IsOnlyInPort() ? ", port" : "", b->IsManufactory() ? ", manufactory" : "", b->IsFort() ? ", fort" : "",
                b->IsMilitary() ? ", military" : "", b->IsEconomical() ? ", economical" : "", b->Confirm() ? ", confirm" : "");
    // Prerequisites, blockers and bonus goods get a line only when there are some, so a plain
    // building takes up a single line.
    if (b->GetPreRequisites().GetSize() > 0)
      std::printf("      needs%s\n", Names(b->GetPreRequisites()).c_str());
    if (b->GetBlockers().GetSize() > 0)
      std::printf("      not with%s\n", Names(b->GetBlockers()).c_str());
    if (b->GetBonusGoods().GetSize() > 0)
    {
      std::printf("      bonus goods");
      for (CTradeGoods const* goods : b->GetBonusGoods())
        std::printf(" %s", goods->GetTag().GetCharPtr());
      std::printf("\n");
    }
    std::string const values = Values(*b);
    if (!values.empty())
      std::printf("      values:%s\n", values.c_str());
  }
}

// Every good with its rules, then its price for a sample month: no production, every building
// standing once in the world and one war going on.
void PrintTradeGoods()
{
  // Unlike the other printers this one writes to the databases: it replaces the buildings' world
  // counts and the goods' production with sample figures and leaves them so. None of the tables
  // printed afterwards reads those figures.
  CTradeGoodsDataBase* goodsBase = CTradeGoodsDataBase::AccessInstance();
  CArray<CTradeGoods*> const& all = goodsBase->GetTradeGoodsArray();
  std::printf("trade goods: %d\n", all.GetSize());
  for (CBuilding* building : CBuildingDataBase::AccessInstance()->GetBuildings())
  {
    // Clearing before increasing makes the count exactly one, whatever it was before; increasing
    // alone would add to an earlier count.
    building->ClearTotalCountInWorld();
    building->IncreaseTotalCountInWorld();
  }
  // Production has to be cleared before the monthly update, or amounts already recorded would
  // enter the sample month.
  for (CTradeGoods* goods : all)
    goods->ClearTotalProduced();
  // The argument is the number of wars going on. The update must come before the loop below, which
  // prints the supply, demand and price it leaves in each good.
  goodsBase->MonthlyUpdate(1);
  for (CTradeGoods const* g : all)
  {
    std::printf("  #%d %s: base %s, demand %s..%s, war %s%s%s%s; sample month: supply %s demand %s price %s\n",
                g->GetIndex(), g->GetTag().GetCharPtr(), Number(g->GetBasePrice()).GetCharPtr(),
                Number(g->GetMinDemand()).GetCharPtr(), Number(g->GetMaxDemand()).GetCharPtr(),
                Number(g->GetWarDemand()).GetCharPtr(), g->IsGoldType() ? ", gold" : "",
                g->IsPlantation() ? ", plantation" : "", g->IsPlantationDemand() ? ", plantation demand" : "",
                Number(g->GetSupply()).GetCharPtr(), Number(g->GetDemand()).GetCharPtr(),
                Number(g->GetCurrentPrice()).GetCharPtr());
    for (CWeightedBuilding const& weighted : g->GetWeightedBuildings())
      std::printf("      %s weighs %s\n", weighted.GetBuilding()->GetTag().GetCharPtr(),
                  Number(weighted.GetValue()).GetCharPtr());
  }
}

// Each government is tested against the whole list, itself included, so n governments take n times
// n checks. Only the allowed targets are printed, each with its cost modifier.
void PrintGovernments()
{
  CArray<CGovernment*> const& all = CGovernmentDataBase::AccessInstance()->GetGovernments();
  std::printf("governments: %d\n", all.GetSize());
  for (CGovernment const* g : all)
  {
    std::printf("  #%d %s: administrative years %d%s%s%s", g->GetIndex(), g->GetTag().GetCharPtr(),
                g->GetAdministrativeYears(), g->IsReligious() ? ", religious" : "",
                g->IsRepublicanName() ? ", republican names" : "", g->AllowRoyalMarriage() ? ", royal marriages" : "");
    // The limiting policy is optional, and an invalid one stands for no limit. The position is a
    // ceiling or a floor depending on IsMaxPolicy(): position 2 reads "at most 2" or "at least 2".
    if (g->GetLimitingPolicy()->IsValid())
      std::printf(", %s %s %d", g->GetLimitingPolicy()->GetTag().GetCharPtr(), g->IsMaxPolicy() ? "at most" : "at least",
                  g->GetLimitingPosition());
    // The line above is still open here, because the limit may have been added to it, so this text
    // starts with the newline. With no allowed target the words stand alone.
    std::printf("\n      may become");
    for (CGovernment const* target : all)
      if (g->IsConversionAllowed(target))
        std::printf(" %s (%s)", target->GetTag().GetCharPtr(), Number(g->GetConversionCostModifier(target)).GetCharPtr());
    std::printf("\n");
    std::string const values = Values(*g);
    if (!values.empty())
      std::printf("      values:%s\n", values.c_str());
  }
}

// Ideas are listed under their groups but numbered by their own index, and the heading takes the
// number of ideas from the database instead of adding up the groups.
void PrintIdeas()
{
  CIdeaDataBase const* base = CIdeaDataBase::AccessInstance();
  std::printf("idea groups: %d, ideas: %d\n", base->GetGroups().GetSize(), base->GetIdeaCount());
  for (CIdeaGroup const* group : base->GetGroups())
  {
    std::printf("  %s\n", group->GetTag().GetCharPtr());
    for (CIdea const* idea : group->GetIdeas())
      std::printf("    #%d %s%s%s%s%s (%d conditions):%s\n", idea->GetIndex(), idea->GetTag().GetCharPtr(),
                  idea->MayExplore() ? ", may explore" : "", idea->MayAttackReligiousEnemies() ? ", religious enemies" : "",
                  idea->MayAttackGovernmentEnemies() ? ", government enemies" : "",
                  idea->NoReligionPenalty() ? ", no religion penalty" : "", idea->GetTrigger().GetSize(),
                  Values(*idea).c_str());
  }
}

// Buildings are printed before trade goods, whose sample month changes the buildings' counts.
void PrintRuleTables()
{
  PrintPolicies();
  PrintCultures();
  PrintBuildings();
  PrintTradeGoods();
  PrintGovernments();
  PrintIdeas();
}

// The walk goes group by group, so the number shown is the religion's own index and need not rise
// from line to line.
void PrintReligions()
{
  CReligionDataBase const* base = CReligionDataBase::AccessInstance();
  std::printf("religions: %d (with the null religion)\n", base->GetNumberOfReligions());
  for (CReligionGroup const* group : base->GetGroups())
    for (CReligion const* religion : group->GetReligions())
    {
      std::string conversions;
      for (CReligion const* to : religion->GetConversionList())
        conversions += std::string(" ") + to->GetKey().GetCharPtr();
      // A religion that is not yet enabled shows " from " and its historical date. The two
      // conditional arguments must test the same thing, so that an enabled religion fills both
      // places with empty text.
      std::printf("  #%d %s (group %s)%s%s%s converts to:%s\n", religion->GetIndex(), religion->GetKey().GetCharPtr(),
                  group->GetKey().GetCharPtr(), religion->IsEnabled() ? "" : " from " ,
                  religion->IsEnabled() ? "" : religion->GetHistoricalDate().GetQrvString().GetCharPtr(),
                  religion->CanPlayWithPapacy() ? " papacy" : "", conversions.c_str());
    }
}

// Prints groups, then tables with their levels, then all unit types. A unit can therefore appear
// twice: by key under a level that makes it available, and in full at the end.
void PrintTechnology()
{
  CTechnologyDataBase const* base = CTechnologyDataBase::AccessInstance();
  std::printf("technology groups: %d\n", base->GetNumberOfGroups());
  for (CTechnologyGroup const* group : base->GetGroups())
    std::printf("  #%d %s modifier %s\n", group->GetIndex(), group->GetKey().GetCharPtr(),
                Number(group->GetModifier()).GetCharPtr());
  std::printf("technology tables: %d\n", base->GetNumberOfTechnologies());
  for (CTechnologyTable const* table : base->GetTables())
  {
    std::printf("  #%d %s: kinds %d and %d, %d levels\n", table->GetIndex(), table->GetKey().GetCharPtr(),
                table->GetSpeedModifier(), table->GetCostModifier(), table->GetNumberOfLevels());
    // Levels count from 0, and the printed number is the index given to GetTech(). The word
    // "units" is added only when the level makes some available.
    for (int level = 0; level < table->GetNumberOfLevels(); ++level)
    {
      CTechnology const* tech = table->GetTech(level);
      std::string units;
      for (CSubUnitDefinition const* unit : tech->GetAvailableSubUnits())
        units += std::string(" ") + unit->GetKey().GetCharPtr();
      std::printf("    %d: year %d%s%s\n", level, tech->GetAverageYear(), units.empty() ? "" : ", units",
                  units.c_str());
    }
  }
  CArray<CSubUnitDefinition*> const& units = CSubUnitDataBase::AccessInstance()->GetSubUnits();
  std::printf("unit types: %d\n", units.GetSize());
  // A unit is tied to a technology group only when that group is valid; otherwise both conditional
  // arguments are empty. The pointer is followed before the test, so a unit without a group must
  // still point to an invalid one, not to null.
  for (CSubUnitDefinition const* unit : units)
    std::printf("  #%d %s %s%s%s\n", unit->GetIndex(), unit->GetKey().GetCharPtr(),
                CSubUnitDefinition::GetTypeKeyword(unit->GetType()),
                unit->GetTechnologyGroup()->IsValid() ? ", only " : "",
                unit->GetTechnologyGroup()->IsValid() ? unit->GetTechnologyGroup()->GetKey().GetCharPtr() : "");
}

// Leaves the arguments, the data folder and the exit status to RunOverDataFolder and supplies only
// the work and the function that unloads the databases.
int Run(std::vector<std::string> const& arguments)
{
  DevRunOptions options;
  options.m_Usage = "[data folder]";
  return RunOverDataFolder("rules", arguments, options, nullptr,
                           []
                           {
                             // All three loading steps come before the first printer, because the
                             // printers reach the databases through AccessInstance() and show what
                             // is there at that moment. Keep the loading order, which is that of
                             // the start-up.
                             LoadDefines();
                             LoadRuleDataBases();
                             LoadRuleDataBasesAfterMap();
                             PrintDefinitions();
                             PrintDefines();
                             PrintStaticModifiers();
                             PrintTriggeredModifiers();
                             PrintRuleTables();
                             PrintReligions();
                             PrintTechnology();
                           },
                           &UnloadRuleDataBases);
}

// Nothing else here calls Run: the command is reached through this static object, which is built
// at program start with the name, the help text and the function.
DevCommand s_Rules("rules", "load the sample rules and print definitions, constants and modifiers", &Run);
}
