/*
 * Evaluates conditions on a country's numbers, states, ruler and year, and builds the line that
 * shows each one to the player. Three macros generate the leaves: fixed-point thresholds, yes/no
 * states and integer thresholds. Each expands to an Evaluate that reads the model through the
 * scope and a GetToolTip that uses only the leaf's own value and the negation. Evaluate never
 * looks at the negation; only the text does. The helpers at the top supply shares, the ruler and
 * the line layout, and the registration at the end ties script keys to the classes.
 */
#include "game/script/countryvaluetriggers.h"

#include <cstdint>
#include <optional>

#include "engine/foundation/keywords.h"
#include "game/country/country.h"
#include "game/country/monarch.h"
#include "game/script/eventscope.h"
#include "game/script/triggerfamilies.h"
#include "game/script/triggertext.h"
#include "game/state/gamestate.h"

namespace
{
// The line of a comparison leaf: the key by the negation, the value, the suffix. Two leaves
// put their keys' own characters into the line instead of looking them up.
CString ComparisonLine(bool negated, char const* negative, char const* positive, CString const& value,
                       char const* suffix, bool literalKeys = false)
{
  // The negation only chooses between the two keys; the value and the suffix are the same in both
  // lines.
  char const* key = negated ? negative : positive;
  // A literal key is copied into the line as written, so its characters are what the player sees.
  // The others are replaced by their text.
  return (literalKeys ? CString(key) : TriggerText(key)) + value + suffix;
}

// A yes/no leaf takes its negative key when its value equals the negation.
CString StateLine(bool value, bool negated, char const* negative, char const* positive)
{
  // Two negatives cancel: `yes` unnegated and `no` negated both give the positive key, while `yes`
  // negated and `no` unnegated give the negative one.
  return TriggerText(value == negated ? negative : positive) + TRIGGER_LINE_END;
}

// Manpower over its maximum, raw x 1000 / raw in 64 bits. A maximum that was never computed
// holds 0: the share is 0 then, not a division by zero.
CFixedPoint ManpowerShare(CCountry& country)
{
  // Kept in 64 bits so that the product below is computed in 64 bits too. A raw manpower of
  // 3,000,000 times 1000 is 3,000,000,000, which no longer fits a signed 32-bit integer.
  int64_t const maximum = country.GetMaxManpower().GetRaw();
  if (maximum == 0)
    return CFixedPoint();
  // Multiplying before dividing keeps three decimals that an integer division would otherwise
  // drop. With raw manpower 12500 and raw maximum 50000 this is 12500000 / 50000 = 250, the raw
  // form of 0.250. The remainder is cut off, not rounded.
  int64_t const share = static_cast<int64_t>(country.GetManpower().GetRaw()) * 1000 / maximum;
  return CFixedPoint::FromRaw(static_cast<int32_t>(share));
}

// Last month's income of one type over the sum of all fourteen; none when the sum is 0.
std::optional<CFixedPoint> IncomeShare(CCountry& country, IncomeType type)
{
  CLedger const& ledger = country.GetLedger();
  CFixedPoint total;
  // The requested type is part of this sum as well, so the result is its share of the whole and
  // not its ratio to the rest.
  for (int i = 0; i < INCOME_TYPE_COUNT; ++i)
    total += ledger.GetLastMonthsIncome(static_cast<IncomeType>(i));
  // Tested before the division below. The empty result differs from a share of 0: the leaf is then
  // false for every written value, while a share of 0 would still satisfy a threshold of 0.
  if (total == CFixedPoint())
    return std::nullopt;
  // With 5 from gold in a month that brought 20 in all, the gold share is 0.25.
  return ledger.GetLastMonthsIncome(type) / total;
}

// The null ruler also stands in while the country database holds no record.
CMonarch const& Ruler(CCountry* country)
{
  // Callers get a reference and test nothing, so GetCurrentMonarch has to return a monarch for
  // every country, the null monarch when there is no ruler.
  return country != nullptr ? *country->GetCurrentMonarch() : *CNullMonarch::GetNullMonarch();
}
}

// Fixed-point leaves: model value, keys, format, suffix.
#define VALUE_LEAF(Class, Model, Negative, Positive, Format, Suffix, Literal)                            \
  bool Class::Evaluate(CEventScope& scope) const                                                       \
  {                                                                                                     \
    CCountry* country = GetScopeCountry(scope);                                                        \
    if (country == nullptr)                                                                            \
      return false;                                                                                    \
    std::optional<CFixedPoint> const model = Model;                                                    \
    return model.has_value() && *model >= m_Value;                                                     \
  }                                                                                                     \
  CString Class::GetToolTip(CEventScope&, bool negated, int) const                                     \
  {                                                                                                     \
    return ComparisonLine(negated, Negative, Positive, FormatTriggerValue(m_Value, Format), Suffix, Literal); \
  }

// In each leaf of this group the model expression is evaluated only after the null test on the
// country, so it may dereference the pointer freely. Without a country record the leaf is false
// whatever its value, even for a negative threshold. The result goes into an optional so that
// plain getters and IncomeShare, which may have no answer, fit the same macro. The comparison
// includes equality: a treasury of exactly 100 satisfies the value 100. Format and suffix affect
// the tooltip only.
VALUE_LEAF(CTreasuryTrigger, country->GetTreasury(), "HAVE_LESS_THAN", "HAVE_MORE_THAN", TRIGGER_FORMAT_ONE_DECIMAL,
           TRIGGER_MONEY, false)
VALUE_LEAF(CPrestigeTrigger, country->GetPrestige(), "HAVE_PRESTIGE_LESS_THAN", "HAVE_PRESTIGE_MORE_THAN",
           TRIGGER_FORMAT_ONE_DECIMAL, TRIGGER_LINE_END, false)
VALUE_LEAF(CStabilityTrigger, country->GetStability(), "STABILITY_LESS_THAN", "STABILITY_MORE_THAN",
           TRIGGER_FORMAT_TRUNCATED, TRIGGER_LINE_END, false)
VALUE_LEAF(CInflationTrigger, country->GetInflation(), "INFLATION_LESS_THAN", "INFLATION_MORE_THAN",
           TRIGGER_FORMAT_ONE_DECIMAL, TRIGGER_PERCENT, false)
VALUE_LEAF(CWarexhaustionTrigger, country->GetWarExhaustion(), "WAR_EXHAUSTION_LESS_THAN", "WAR_EXHAUSTION_MORE_THAN",
           TRIGGER_FORMAT_ONE_DECIMAL, TRIGGER_LINE_END, false)
VALUE_LEAF(CBlockadeTrigger, country->GetBlockadedPercent(), "BLOCKADE_PENALTY_LESS_THAN", "BLOCKADE_PENALTY_MORE_THAN",
           TRIGGER_FORMAT_ONE_DECIMAL, TRIGGER_LINE_END, false)
VALUE_LEAF(CManpowerTrigger, country->GetManpower(), "HAVE_LESS_MANPOWER_THAN", "HAVE_MORE_MANPOWER_THAN",
           TRIGGER_FORMAT_ONE_DECIMAL, TRIGGER_LINE_END, false)
// The negated line takes the key with MORE, the positive one the key with LESS.
VALUE_LEAF(CMaxManpowerTrigger, country->GetMaxManpower(), "HAVE_MORE_MANPOWER_THEN_MAXIMUM_",
           "HAVE_LESS_MANPOWER_THEN_MAXIMUM_", TRIGGER_FORMAT_ONE_DECIMAL, TRIGGER_PERCENT, true)
VALUE_LEAF(CManpowerPercentTrigger, ManpowerShare(*country), "HAVE_LESS_MANPOWERPERCENT_THAN",
           "HAVE_MORE_MANPOWERPERCENT_THAN", TRIGGER_FORMAT_ONE_DECIMAL, TRIGGER_PERCENT, true)
VALUE_LEAF(CMaxManpowerGreaterThanTrigger, country->GetManpower(), "HAVE_MAX_MANPOWER_LESS_THAN",
           "HAVE_MAX_MANPOWER_GREATER_THAN", TRIGGER_FORMAT_ONE_DECIMAL, TRIGGER_LINE_END, false)
VALUE_LEAF(CLandMaintenanceTrigger, country->GetLandMaintenanceSlider(), "HAVE_LAND_MAINTENANCE_UNDER",
           "HAVE_LAND_MAINTENANCE_OVER", TRIGGER_FORMAT_ONE_DECIMAL, TRIGGER_PERCENT, false)
VALUE_LEAF(CNavalMaintenanceTrigger, country->GetNavalMaintenanceSlider(), "HAVE_NAVAL_MAINTENANCE_UNDER",
           "HAVE_NAVAL_MAINTENANCE_OVER", TRIGGER_FORMAT_ONE_DECIMAL, TRIGGER_PERCENT, false)
VALUE_LEAF(CArmyTraditionTrigger, country->GetArmyTradition(), "HAVE_ARMY_TRADITION_UNDER", "HAVE_ARMY_TRADITION_OVER",
           TRIGGER_FORMAT_ONE_DECIMAL, TRIGGER_PERCENT, false)
VALUE_LEAF(CNavyTraditionTrigger, country->GetNavyTradition(), "HAVE_NAVAL_TRADITION_UNDER",
           "HAVE_NAVAL_TRADITION_OVER", TRIGGER_FORMAT_ONE_DECIMAL, TRIGGER_PERCENT, false)
VALUE_LEAF(CBadboyTrigger, country->GetBadboy() / country->GetBadboyLimit(), "HAVE_LESS_BADBOY_THAN",
           "HAVE_MORE_BADBOY_THAN", TRIGGER_FORMAT_ONE_DECIMAL, TRIGGER_PERCENT, false)
VALUE_LEAF(CProductionEfficiencyTrigger, country->GetProductionEfficiency(), "HAVE_PRODUCTION_EFFICIENCY_UNDER",
           "HAVE_PRODUCTION_EFFICIENCY_OVER", TRIGGER_FORMAT_ONE_DECIMAL, TRIGGER_PERCENT, false)
VALUE_LEAF(CTradeEfficiencyTrigger, country->GetTradeEfficiency(), "HAVE_TRADE_EFFICIENCY_UNDER",
           "HAVE_TRADE_EFFICIENCY_OVER", TRIGGER_FORMAT_ONE_DECIMAL, TRIGGER_PERCENT, false)
VALUE_LEAF(CMonthlyIncomeTrigger, country->GetEstimatedMonthlyIncome(), "HAVE_LESS_MONEY_THAN", "HAVE_MORE_MONEY_THAN",
           TRIGGER_FORMAT_ONE_DECIMAL, TRIGGER_MONEY, false)
VALUE_LEAF(CGoldIncomePercentageTrigger, IncomeShare(*country, INCOME_GOLD), "HAVE_GOLD_INCOME_LESS_THAN",
           "HAVE_GOLD_INCOME_MORE_THAN", TRIGGER_FORMAT_ONE_DECIMAL, TRIGGER_PERCENT, false)
VALUE_LEAF(CTradeIncomePercentageTrigger, IncomeShare(*country, INCOME_TRADE), "HAVE_TRADE_INCOME_LESS_THAN",
           "HAVE_TRADE_INCOME_MORE_THAN", TRIGGER_FORMAT_HUNDREDFOLD, TRIGGER_PERCENT, false)
#undef VALUE_LEAF

// Yes/no leaves: the model state, compared with the value for equality.
#define STATE_LEAF(Class, Model, Negative, Positive)                \
  bool Class::Evaluate(CEventScope& scope) const                  \
  {                                                                \
    [[maybe_unused]] CCountry* country = GetScopeCountry(scope);  \
    return (Model) == m_bValue;                                   \
  }                                                                \
  CString Class::GetToolTip(CEventScope&, bool negated, int) const \
  {                                                                \
    return StateLine(m_bValue, negated, Negative, Positive);      \
  }

STATE_LEAF(CLuckTrigger, country != nullptr && country->IsLucky(), "ISNT_LUCKY", "IS_LUCKY")
STATE_LEAF(CWartaxesTrigger, country != nullptr && country->HasWartaxes(), "HAVNTWARTAXES", "HAVEWARTAXES")
STATE_LEAF(CAtWarTrigger, country != nullptr && country->IsAtWar(), "ATPEACE", "ATWAR")
STATE_LEAF(CBankruptTrigger, country != nullptr && country->IsDuringBankruptcy(), "IS_NOT_BANKRUPT", "IS_BANKRUPT")
STATE_LEAF(CRegencyTrigger, Ruler(country).IsRegent(), "HAVNT_REGENCY_COUNCIL", "HAVE_REGENCY_COUNCIL")
STATE_LEAF(CIsAiTrigger, CCurrentGameState::AccessInstance().IsControllerAI(scope.GetCountry()), "IS_NOT_AI", "IS_AI")
STATE_LEAF(CIsMonarchLeaderTrigger, Ruler(country).GetLeader() != nullptr, "HAVNT_MONARCH_AS_LEADER",
           "HAVE_MONARCH_AS_LEADER")
#undef STATE_LEAF

// Integer leaves: the model number at least the value; the line shows the value. They take
// `this` and `from` (the value is then 0) without reading the marks.
#define NUMBER_LEAF(Class, Model, Negative, Positive)                                              \
  bool Class::Evaluate(CEventScope& scope) const                                                 \
  {                                                                                               \
    [[maybe_unused]] CCountry* country = GetScopeCountry(scope);                                 \
    return (Model) >= m_nValue;                                                                  \
  }                                                                                               \
  CString Class::GetToolTip(CEventScope&, bool negated, int) const                                \
  {                                                                                               \
    return ComparisonLine(negated, Negative, Positive, CString(m_nValue), TRIGGER_LINE_END);      \
  }

NUMBER_LEAF(CYearTrigger, scope.GetDate().GetYear(), "THE_YEAR_IS_BEFORE", "THE_YEAR_IS_AFTER")
// `month` has always tested the year; scripts written for it rely on that.
NUMBER_LEAF(CMonthTrigger, scope.GetDate().GetYear(), "THE_YEAR_IS_BEFORE", "THE_YEAR_IS_AFTER")
NUMBER_LEAF(CADMTrigger, Ruler(country).GetAdministrativeSkill(), "HAVE_MONARCH_WITH_LOWER_AMD_THEN",
            "HAVE_MONARCH_WITH_HIGHER_AMD_THEN")
NUMBER_LEAF(CDIPTrigger, Ruler(country).GetDiplomaticSkill(), "HAVE_MONARCH_WITH_LOWER_DIP_THEN",
            "HAVE_MONARCH_WITH_HIGHER_DIP_THEN")
NUMBER_LEAF(CMILTrigger, Ruler(country).GetMilitarySkill(), "HAVE_MONARCH_WITH_LOWER_MIL_THEN",
            "HAVE_MONARCH_WITH_HIGHER_MIL_THEN")
#undef NUMBER_LEAF

void RegisterCountryValueTriggers(CScriptKeywordTable<CTrigger>& table)
{
  // Keys shared with the effects, such as treasury or prestige, do not clash, because triggers and
  // effects are registered in tables of different types. Each factory returns a new leaf, so two
  // lines with the same key hold separate values.
  table.Register(KW_treasury, [] { return new CTreasuryTrigger(); });
  table.Register(KW_prestige, [] { return new CPrestigeTrigger(); });
  table.Register(KW_stability, [] { return new CStabilityTrigger(); });
  table.Register(KW_inflation, [] { return new CInflationTrigger(); });
  table.Register(KW_war_exhaustion, [] { return new CWarexhaustionTrigger(); });
  table.Register(KW_blockade, [] { return new CBlockadeTrigger(); });
  table.Register(KW_manpower, [] { return new CManpowerTrigger(); });
  table.Register(KW_max_manpower, [] { return new CMaxManpowerTrigger(); });
  // This leaf compares a share, not a head count: the value 0.5 holds once manpower reaches half
  // of its maximum.
  table.Register(KW_manpower_percentage, [] { return new CManpowerPercentTrigger(); });
  table.Register(KW_max_manpower_greater_than, [] { return new CMaxManpowerGreaterThanTrigger(); });
  table.Register(KW_land_maintenance, [] { return new CLandMaintenanceTrigger(); });
  table.Register(KW_naval_maintenance, [] { return new CNavalMaintenanceTrigger(); });
  table.Register(KW_army_tradition, [] { return new CArmyTraditionTrigger(); });
  table.Register(KW_navy_tradition, [] { return new CNavyTraditionTrigger(); });
  // The threshold is a fraction of the country's limit: badboy 15 with a limit of 30 gives 0.5, so
  // the value 0.5 holds and 0.6 does not.
  table.Register(KW_badboy, [] { return new CBadboyTrigger(); });
  table.Register(KW_production_efficiency, [] { return new CProductionEfficiencyTrigger(); });
  table.Register(KW_trade_efficiency, [] { return new CTradeEfficiencyTrigger(); });
  table.Register(KW_monthly_income, [] { return new CMonthlyIncomeTrigger(); });
  // Both income shares come from last month's ledger, so income booked in the current month does
  // not move them yet.
  table.Register(KW_gold_income_percentage, [] { return new CGoldIncomePercentageTrigger(); });
  table.Register(KW_trade_income_percentage, [] { return new CTradeIncomePercentageTrigger(); });
  // From here to is_monarch_leader the leaves test equality, so `no` is a real condition that
  // holds when the state is absent. A missing country record counts as not lucky, not at war and
  // so on, which makes `no` true there, whereas the threshold leaves above are false. The macro
  // puts the model expression in parentheses because == binds tighter than &&; without them only
  // the last operand would be compared with the written value.
  table.Register(KW_luck, [] { return new CLuckTrigger(); });
  table.Register(KW_wartax, [] { return new CWartaxesTrigger(); });
  table.Register(KW_war, [] { return new CAtWarTrigger(); });
  table.Register(KW_is_bankrupt, [] { return new CBankruptTrigger(); });
  // Asks the ruler and not the country, so with no record the null monarch's answer is compared
  // with the written value.
  table.Register(KW_regency, [] { return new CRegencyTrigger(); });
  // Passes the scope's own country to the game state and does not need the country record, so this
  // leaf has no null test.
  table.Register(KW_ai, [] { return new CIsAiTrigger(); });
  // True for `yes` when the ruler has a leader attached; only the presence of that leader is
  // tested, not what it is doing.
  table.Register(KW_is_monarch_leader, [] { return new CIsMonarchLeaderTrigger(); });
  // The date comes from the scope, so no country is needed. The test is "at least": `year = 1500`
  // holds on every date in 1500 and in all later years, although the text speaks of after.
  table.Register(KW_year, [] { return new CYearTrigger(); });
  // Reads the year exactly as the leaf above does, so `month = 6` holds from year 6 on. Reading
  // the month here would change the result of existing scripts.
  table.Register(KW_month, [] { return new CMonthTrigger(); });
  // The three skill leaves have no early exit for a missing record: the null monarch's skill is
  // compared like any other, so the outcome there depends on the written value.
  table.Register(KW_ADM, [] { return new CADMTrigger(); });
  table.Register(KW_DIP, [] { return new CDIPTrigger(); });
  table.Register(KW_MIL, [] { return new CMILTrigger(); });
}
