/*
 * Evaluates script conditions about one country and writes the matching tool tip lines. Loading
 * comes first: the registered factories make a trigger by keyword and Assign stores its operand.
 * Evaluate then looks up the scope's country on each call and compares, keeping nothing between
 * calls. The counting triggers are stamped out by one macro that pairs a test with its text, and
 * the name, flag and modifier triggers are written by hand. Negation only selects the wording in
 * GetToolTip; Evaluate always gives the plain answer.
 */
#include "game/script/countrycounttriggers.h"

#include <cstdint>

#include "engine/foundation/keywords.h"
#include "game/country/country.h"
#include "game/country/leader.h"
#include "game/country/monarch.h"
#include "game/rules/gamelog.h"
#include "game/rules/staticmodifier.h"
#include "game/script/eventscope.h"
#include "game/script/scriptworld.h"
#include "game/script/triggerfamilies.h"
#include "game/script/triggertext.h"

namespace
{
// Joins the text for the chosen key, the number and the suffix. The number is passed in separately
// from the test, so a line can show something other than the value compared.
CString CountLine(bool negated, char const* negative, char const* positive, int shown, char const* suffix)
{
  return TriggerText(negated ? negative : positive) + CString(shown) + suffix;
}

// An envoy stock against a whole number of envoys, compared on raw values in 64 bits.
bool HasEnvoys(CCountry* country, EnvoyType type, int value)
{
  // The count leaves pass the country on unchecked, so the missing one is handled here.
  if (country == nullptr)
    return false;
  // Raw stocks hold thousandths, so a value of 3 asks for 3000 and a raw 2999 fails. Widening
  // before the multiplication matters: in 32 bits a value above 2147483 would overflow.
  return static_cast<int64_t>(country->GetAmountOfEnvoys(type).GetRaw()) >= static_cast<int64_t>(value) * 1000;
}

int Leaders(CCountry* country, LeaderType type)
{
  // Zero without a country lets the leader leaves use this in both the test and the shown number
  // without a check of their own.
  return country == nullptr ? 0 : country->GetNumOfLeaders(type);
}
}

// Count leaves: the test, the keys, the number shown, the suffix.
#define COUNT_LEAF(Class, Test, Negative, Positive, Shown, Suffix)                        \
  bool Class::Evaluate(CEventScope& scope) const                                          \
  {                                                                                        \
    [[maybe_unused]] CCountry* country = GetScopeCountry(scope);                          \
    return Test;                                                                           \
  }                                                                                        \
  CString Class::GetToolTip(CEventScope& scope, bool negated, int) const                   \
  {                                                                                        \
    [[maybe_unused]] CCountry* country = GetScopeCountry(scope);                          \
    return CountLine(negated, Negative, Positive, Shown, Suffix);                         \
  }

// The macro pastes its arguments into the method bodies, so a test or shown number may use the
// local `country` and the trigger's own m_nValue. Where a test reads the country directly, the
// null check must stay first, as && then stops before the call. The comparison sign is part of
// each leaf: with a value of 2, loans hold from 2 on, monopolies from 3 on.
COUNT_LEAF(CNumberOfLoansTrigger, country != nullptr && country->GetCurrentNumberOfBankLoans() >= m_nValue,
           "HAVE_LESS_LOANS_THAN", "HAVE_MORE_LOANS_THAN", m_nValue, TRIGGER_LINE_END)
COUNT_LEAF(CMonopolyTrigger, country != nullptr && country->GetNumOfMonopolies() > m_nValue, "HAVE_LESS_MONOPOLS_THAN",
           "HAVE_MORE_MONOPOLS_THAN", m_nValue, TRIGGER_LINE_END)
COUNT_LEAF(COwnedCotTrigger, country != nullptr && country->GetNumOfCots() > m_nValue, "HAVE_LESS_COT_THAN",
           "HAVE_MORE_COT_THAN", m_nValue, TRIGGER_LINE_END)
COUNT_LEAF(CTotalIdeasTrigger, country != nullptr && country->GetCurrentAmountOfIdeas() >= m_nValue,
           "HAVE_LESS_IDEAS_THAN", "HAVE_MORE_IDEAS_THAN", m_nValue, TRIGGER_LINE_END)
COUNT_LEAF(CFreeIdeasTrigger, country != nullptr && country->GetFreeIdeasSlots() >= m_nValue, "HAVE_LESS_IDEAS_THAN",
           "HAVE_MORE_IDEAS_THAN", m_nValue, TRIGGER_LINE_END)
// The line ends with a percent sign although it shows a count, as the texts expect.
COUNT_LEAF(CTotalMerchantsTrigger, country != nullptr && country->GetNumOfPlacedMerchants() >= m_nValue,
           "HAVE_LESS_MERCHANTS_THAN", "HAVE_MORE_MERCHANTS_THAN", m_nValue, TRIGGER_PERCENT)
COUNT_LEAF(CNumberOfColoniesTrigger, country != nullptr && country->GetNumOfColonies() >= m_nValue,
           "HAVE_LESS_COLONIES_THAN", "HAVE_MORE_COLONIES_THAN", m_nValue, TRIGGER_LINE_END)
COUNT_LEAF(CMerchantsTrigger, HasEnvoys(country, ENVOY_MERCHANT, m_nValue), "NUMBER_OF_MERCHANTS_ENVYOS_LESS_THAN",
           "NUMBER_OF_MERCHANTS_ENVYOS_MORE_THAN", m_nValue, TRIGGER_LINE_END)
COUNT_LEAF(CColonistsTrigger, HasEnvoys(country, ENVOY_COLONIST, m_nValue), "NUMBER_OF_COLONISTS_ENVYOS_LESS_THAN",
           "NUMBER_OF_COLONISTS_ENVYOS_MORE_THAN", m_nValue, TRIGGER_LINE_END)
COUNT_LEAF(CMissionariesTrigger, HasEnvoys(country, ENVOY_MISSIONARY, m_nValue),
           "NUMBER_OF_MISSIONARIES_ENVYOS_LESS_THAN", "NUMBER_OF_MISSIONARIES_ENVYOS_MORE_THAN", m_nValue,
           TRIGGER_LINE_END)
COUNT_LEAF(CSpiesTrigger, HasEnvoys(country, ENVOY_SPY, m_nValue), "NUMBER_OF_SPY_ENVYOS_LESS_THAN",
           "NUMBER_OF_SPY_ENVYOS_MORE_THAN", m_nValue, TRIGGER_LINE_END)
COUNT_LEAF(CDiplomatsTrigger, HasEnvoys(country, ENVOY_DIPLOMAT, m_nValue), "NUMBER_OF_DIPLOMAT_ENVYOS_LESS_THAN",
           "NUMBER_OF_DIPLOMAT_ENVYOS_MORE_THAN", m_nValue, TRIGGER_LINE_END)
// The leader kinds show the country's current number, not the value.
COUNT_LEAF(CNumOfGeneralsTrigger, Leaders(country, LEADER_GENERAL) >= m_nValue, "HAVE_LESS_GENERALS_THAN",
           "HAVE_MORE_GENERALS_THAN", Leaders(country, LEADER_GENERAL), TRIGGER_LINE_END)
COUNT_LEAF(CNumOfAdmiralsTrigger, Leaders(country, LEADER_ADMIRAL) >= m_nValue, "HAVE_LESS_ADMIRALS_THAN",
           "HAVE_MORE_ADMIRALS_THAN", Leaders(country, LEADER_ADMIRAL), TRIGGER_LINE_END)
COUNT_LEAF(CNumOfConquistadorsTrigger, Leaders(country, LEADER_CONQUISTADOR) >= m_nValue,
           "HAVE_LESS_CONQUISTADORS_THAN", "HAVE_MORE_CONQUISTADORS_THAN", Leaders(country, LEADER_CONQUISTADOR),
           TRIGGER_LINE_END)
COUNT_LEAF(CNumOfExplorersTrigger, Leaders(country, LEADER_EXPLORER) >= m_nValue, "HAVE_LESS_EXPLORERS_THAN",
           "HAVE_MORE_EXPLORERS_THAN", Leaders(country, LEADER_EXPLORER), TRIGGER_LINE_END)
#undef COUNT_LEAF

bool CPlacedMerchantsTrigger::Evaluate(CEventScope& scope) const
{
  // Province 0 means the scope has no province, so there is nothing to look up.
  if (scope.GetProvince() == 0)
    return false;
  // A province outside every centre of trade has no merchants to count: false.
  std::optional<int> const placed = CScriptWorld::GetPlacedMerchants(scope.GetProvince(), scope.GetParentTargetCountry());
  // An absent count differs from a count of zero: for a value of 0, a centre of trade with no
  // merchants placed holds, while no centre at all does not. The presence test must come before
  // the dereference.
  return placed.has_value() && *placed >= m_nValue;
}

CString CPlacedMerchantsTrigger::GetToolTip(CEventScope&, bool negated, int) const
{
  // Shows the value asked for, not the number placed, so neither the province nor the country is
  // needed.
  return CountLine(negated, "HAVE_LESS_MERCHANTS_THAN", "HAVE_MORE_MERCHANTS_THAN", m_nValue, TRIGGER_LINE_END);
}

bool CHasRulerTrigger::Evaluate(CEventScope& scope) const
{
  CCountry* country = GetScopeCountry(scope);
  // The null monarch stands in when there is no country, so the comparison below always has an
  // object to read in that case. The answer then depends on that monarch's name instead of being
  // false outright.
  CMonarch const* ruler = country != nullptr ? country->GetCurrentMonarch() : CNullMonarch::GetNullMonarch();
  return ruler->GetName() == m_Value;
}

CString CHasRulerTrigger::GetToolTip(CEventScope&, bool negated, int) const
{
  return TriggerText(negated ? "THE_RULER_IS_NOT" : "THE_RULER_IS") + m_Value + TRIGGER_LINE_END;
}

bool CHasLeaderTrigger::Evaluate(CEventScope& scope) const
{
  CCountry* country = GetScopeCountry(scope);
  if (country == nullptr)
    return false;
  // Stops at the first active leader of that name; a second one with the same name makes no
  // difference, and an empty list gives false.
  for (CLeader const* leader : country->GetActiveLeaders())
    if (leader->GetName() == m_Value)
      return true;
  return false;
}

CString CHasLeaderTrigger::GetToolTip(CEventScope&, bool negated, int) const
{
  return TriggerText(negated ? "HAVE_NOT_THE_LEADER" : "HAVE_THE_LEADER") + m_Value + TRIGGER_LINE_END;
}

void CHasCountryFlagTrigger::Assign(CToken const& token)
{
  // The token's own length bounds the text.
  m_Flag = CString(token.GetString(), token.GetLength());
}

bool CHasCountryFlagTrigger::Evaluate(CEventScope& scope) const
{
  CCountry* country = GetScopeCountry(scope);
  // The flag is looked up by name on every call, so a change made by an effect shows at the next
  // evaluation.
  return country != nullptr && country->GetFlags().IsFlagSet(m_Flag);
}

CString CHasCountryFlagTrigger::GetToolTip(CEventScope&, bool negated, int) const
{
  return TriggerText(negated ? "HAVE_NOT_COUNTRY_FLAG" : "HAVE_COUNTRY_FLAG") + m_Flag + TRIGGER_LINE_END;
}

void CHasCountryModifierTrigger::Assign(CToken const& token)
{
  m_Name = CString(token.GetString(), token.GetLength());
  // Looking the name up here leaves Evaluate with a pointer to pass on instead of a name to search
  // for. It also means that the static modifiers must be in the database before scripts using this
  // trigger are read.
  m_pModifier = CStaticModifierDataBase::AccessInstance()->GetStaticModifier(m_Name);
  // An unknown name does not stop the reading: the trigger stays in place with a null pointer, and
  // the error goes to the log once per Assign, not at every evaluation.
  if (m_pModifier == nullptr)
    Log(__FILE__, __LINE__, LOG_ERROR) << "Unknown modifier '" << m_Name
                                       << "' referred to in has_country_modifier trigger." << std::endl;
}

bool CHasCountryModifierTrigger::Evaluate(CEventScope& scope) const
{
  // Without this an unbound trigger would ask the country about a null modifier.
  if (m_pModifier == nullptr)
    return false;
  CCountry* country = GetScopeCountry(scope);
  return country != nullptr && country->HasModifier(m_pModifier);
}

CString CHasCountryModifierTrigger::GetToolTip(CEventScope&, bool negated, int) const
{
  // The written name is kept for this case, so the line still tells the reader which modifier the
  // script meant.
  CString const name = m_pModifier != nullptr ? m_pModifier->GetName() : m_Name;
  return TriggerText(negated ? "DONT_HAVE_THE_MODIFIER" : "HAVE_THE_MODIFIER") + name + TRIGGER_LINE_END;
}

// Ties each keyword to a factory that makes a new trigger on every call, so two uses of a keyword
// never share an operand. A new trigger class needs its own entry here to be created by keyword.
// Keyword and class name can differ: num_of_cots makes COwnedCotTrigger, and general makes the
// count of generals.
void RegisterCountryCountTriggers(CScriptKeywordTable<CTrigger>& table)
{
  table.Register(KW_number_of_loans, [] { return new CNumberOfLoansTrigger(); });
  table.Register(KW_num_of_monopolys, [] { return new CMonopolyTrigger(); });
  table.Register(KW_num_of_cots, [] { return new COwnedCotTrigger(); });
  table.Register(KW_total_ideas, [] { return new CTotalIdeasTrigger(); });
  table.Register(KW_free_ideas, [] { return new CFreeIdeasTrigger(); });
  table.Register(KW_total_merchants, [] { return new CTotalMerchantsTrigger(); });
  table.Register(KW_placed_merchants, [] { return new CPlacedMerchantsTrigger(); });
  table.Register(KW_number_of_colonies, [] { return new CNumberOfColoniesTrigger(); });
  table.Register(KW_merchants, [] { return new CMerchantsTrigger(); });
  table.Register(KW_colonists, [] { return new CColonistsTrigger(); });
  table.Register(KW_missionaries, [] { return new CMissionariesTrigger(); });
  table.Register(KW_spies, [] { return new CSpiesTrigger(); });
  table.Register(KW_diplomats, [] { return new CDiplomatsTrigger(); });
  table.Register(KW_general, [] { return new CNumOfGeneralsTrigger(); });
  table.Register(KW_admiral, [] { return new CNumOfAdmiralsTrigger(); });
  table.Register(KW_conquistador, [] { return new CNumOfConquistadorsTrigger(); });
  table.Register(KW_explorer, [] { return new CNumOfExplorersTrigger(); });
  table.Register(KW_has_ruler, [] { return new CHasRulerTrigger(); });
  table.Register(KW_has_leader, [] { return new CHasLeaderTrigger(); });
  table.Register(KW_has_country_flag, [] { return new CHasCountryFlagTrigger(); });
  table.Register(KW_has_country_modifier, [] { return new CHasCountryModifierTrigger(); });
}
