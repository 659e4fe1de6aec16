// The top bar's values (stability, manpower, treasury, envoys), its speed buttons and the menu
// bar's buttons.
#include "game/country/country.h"
#include "game/country/distributionsetting.h"
#include "game/country/envoy.h"
#include "game/country/ledger.h"
#include "game/ingame/tooltips.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/military/unitlist.h"
#include "game/rules/advisor.h"
#include "game/rules/modifier.h"
#include "game/rules/staticmodifier.h"

namespace tooltips
{
namespace
{
// Manpower is counted in thousands here, and this uses the same GetVisualStrength as the direct
// calls below, so every manpower figure in a tooltip reads alike.
CString Men(float thousands)
{
  return CRegiment::GetVisualStrength(CFixedPoint(thousands));
}

// The general modifier's effects come first, then the name and effects of the modifier for the
// current sign. The general one appears without its name.
CString Breakdown(CStaticModifier const& general, CStaticModifier const& signed_)
{
  return general.GetFullDescription() + CString("\n") + signed_.GetName() + CString("\n") + signed_.GetFullDescription();
}
}  // namespace

// The instant text is the signed value followed by the progress text of the second slider. The
// delayed text explains the value by its sign, with a fixed text at exactly zero.
CToolTip Stability(CCountry* player)
{
  CToolTip tooltip;
  if (player == nullptr)
    return tooltip;
  CFixedPoint const stability = player->GetStability();
  CText text = Text("STAB_IRO");
  // The format ends in d, so Format cuts the fraction: 1.7 shows as +1 and -0.5 as +0. The sign
  // tests below use the uncut value, so -0.5 still gets the negative breakdown.
  SetText(text, "VALUE", Format("%+d", stability.Get()));
  tooltip.m_Instant = Finish(text);
  CArray<CDistributionSetting*>& sliders = player->GetDistribution();
  // The slider is taken by its fixed position, so the size is tested before the index and the
  // pointer before the call.
  if (sliders.GetSize() > 1 && sliders[1] != nullptr)
    tooltip.m_Instant += sliders[1]->GetProgressDescription(sliders[1]->GetValue()).m_Instant;
  if (stability > CFixedPoint())
    tooltip.m_Delayed = Breakdown(player->GetStabilityModifier(), player->GetPosStabilityModifier());
  else if (stability < CFixedPoint())
    tooltip.m_Delayed = Breakdown(player->GetStabilityModifier(), player->GetNegStabilityModifier());
  else
    tooltip.m_Delayed = Say("STAB_DRO");
  return tooltip;
}

// Works out what the units need and use as if the next month's manpower had already arrived. The
// country is changed for the length of the loop and put back before returning, so an early return
// added inside would leave the extra month in the pool.
SManpowerForecast ForecastManpower(CCountry& player)
{
  SManpowerForecast forecast;
  float const monthly = player.GetMonthlyManpower().Get();
  // The pool is restored by value: AddManpower clamps at zero, so undoing by subtraction could
  // leave a different pool behind.
  CFixedPoint const pool = player.GetManpower();
  // The month is added before the units are asked, so a unit's figure that depends on the
  // country's pool is computed with next month's manpower.
  player.AddManpower(CFixedPoint(monthly));
  for (CUnit* unit : *player.GetUnits())
  {
    if (unit == nullptr)
      continue;
    // Need is summed over every unit, fleets and loaded armies included, while usage counts only
    // armies that are not aboard ships.
    forecast.need += unit->GetNonMercManpowerNeed().Get();
    if (unit->IsArmy() && !static_cast<CArmy*>(unit)->IsLoaded())
      forecast.usage += unit->GetManpowerUsage().Get();
  }
  // The pool has to be restored before it is read again below, or the month would count twice.
  // With a pool of 5 and a gain of 0.5, available is 5.5, not 6.
  player.SetManpower(pool);
  float const available = player.GetManpower().Get() + monthly;
  // Units cannot draw more than there is: with 2 available and a usage of 3 the result is 2, with
  // a usage of 1 it is 1.
  forecast.used = available < forecast.usage ? available : forecast.usage;
  return forecast;
}

CToolTip Manpower(CCountry* player)
{
  CToolTip tooltip;
  if (player == nullptr)
    return tooltip;
  SManpowerForecast const forecast = ForecastManpower(*player);
  CText text = Text("MANPOWER_IRO");
  SetText(text, "CURRENT", CRegiment::GetVisualStrength(player->GetManpower()));
  SetText(text, "MAX", CRegiment::GetVisualStrength(player->GetMaxManpower()));
  SetText(text, "YEARLY", CRegiment::GetVisualStrength(player->GetMonthlyManpower()));
  SetText(text, "USED", Men(forecast.used));
  SetText(text, "NEED", Men(forecast.need));
  tooltip.m_Instant = Finish(text);

  CModifier const& modifier = player->GetGlobalModifier();
  CText delayed = Text("MANPOWER_DRO");
  // The base is worked back from the maximum and the percentage modifier. It comes back empty when
  // that cannot be done, and then BASE is left unset.
  CString const base = ManpowerBase(player->GetMaxManpower(), modifier.GetValue(MT_global_manpower_modifier));
  if (!base.IsEmpty())
    SetText(delayed, "BASE", base);
  tooltip.m_Delayed = Finish(delayed) + modifier.GetDescriptionFor(MT_global_manpower, CFixedPoint(1)) +
                      modifier.GetDescriptionFor(MT_global_manpower_modifier, CFixedPoint(1));
  return tooltip;
}

// Undoes the percentage modifier and takes half of the result: a maximum of 30 with a modifier of
// 0.5 gives 30 * 0.5 / 1.5 = 10, shown as men.
CString ManpowerBase(CFixedPoint maximum, CFixedPoint modifier)
{
  // A modifier of -100 % or below would divide by zero or turn the base negative.
  float const divisor = 1.0f + modifier.Get();
  return divisor > 0.0f ? Men(maximum.Get() * 0.5f / divisor) : CString();
}

// The monthly balance mixes last month's ledger entries with current figures: the advisors' cost
// and the estimated income are asked for now, the rest is what was booked.
CToolTip Treasury(CCountry* player)
{
  CToolTip tooltip;
  if (player == nullptr)
    return tooltip;
  CLedger const& ledger = player->GetLedger();
  auto income = [&ledger](IncomeType type) { return ledger.GetLastMonthsIncome(type).Get(); };
  auto expense = [&ledger](ExpenseType type) { return ledger.GetLastMonthsExpense(type).Get(); };
  // Subsidies are left out of this sum because they are netted against the subsidies paid, further
  // down.
  float const incomes = income(INCOME_TAX) + income(INCOME_VASSAL) + income(INCOME_HARBOR_FEES) +
                        income(INCOME_EXPORT_DUTIES) + income(INCOME_MANUFACTORY) + income(INCOME_GOLD) +
                        income(INCOME_PRODUCTION) + income(INCOME_TRADE);
  float advisors = 0.0f;
  for (CAdvisor* advisor : player->GetCourt())
    if (advisor != nullptr)
      advisors += advisor->GetMonthlyCost(player->GetTag()).Get();
  float const upkeep =
      advisors + expense(EXPENSE_ARMY_MAINTENANCE) + expense(EXPENSE_FLEET_MAINTENANCE) + expense(EXPENSE_INTEREST);
  // The part of the estimated income that the sliders do not send to the treasury counts as spent.
  // With an estimate of 20 and a treasury share of 0.25, 15 is spent.
  float const spent = player->GetEstimatedMonthlyIncome().Get() * (1.0f - player->GetDistributionForTreasury().Get());
  // Incomes of 30, upkeep of 12, 15 spent, and subsidies of 2 received against 5 paid give 30 - 12
  // - 15 - 3 = 0.
  float const monthly = incomes - upkeep - spent + (income(INCOME_SUBSIDIES) - expense(EXPENSE_SUBSIDIES));
  CText text = Text("CASH_IRO");
  SetText(text, "CURRENT", Format("%.1f", player->GetTreasury().Get()));
  SetText(text, "MONTHLY", Format("%.2f", monthly));
  SetText(text, "YEARLY", CString(player->GetDirectTaxes(), 1));
  tooltip.m_Instant = Finish(text);
  tooltip.m_Delayed = Say("CASH_DRO");
  return tooltip;
}

CToolTip Envoys(CCountry* player, int envoyType)
{
  struct SRow
  {
    char const* key;
    ModifierType modifier;
  };
  // The table is indexed directly by envoy type, so the rows must stay in the order of the
  // EnvoyType values. A swapped row would show one envoy's count under another's text and
  // modifier.
  static SRow const rows[ENVOY_TYPE_COUNT] = {{"SETTLER_IRO", MT_colonists},
                                              {"MERCHANT_IRO", MT_merchants},
                                              {"MISSIONARY_IRO", MT_missionaries},
                                              {"SPIES_IRO", MT_spies},
                                              {"DIPLOMAT_IRO", MT_diplomats}};
  CToolTip tooltip;
  // The type arrives as a plain int, so its range is tested before it is used as an index and cast
  // to the enum.
  if (player == nullptr || envoyType < 0 || envoyType >= ENVOY_TYPE_COUNT)
    return tooltip;
  SRow const& row = rows[envoyType];
  CModifier const& modifier = player->GetGlobalModifier();
  CText text = Text(row.key);
  SetText(text, "CURRENT", Format("%.2f", player->GetAmountOfEnvoys(static_cast<EnvoyType>(envoyType)).Get()));
  SetText(text, "YEARLY", Format("%+.2f", modifier.GetValue(row.modifier).Get()));
  tooltip.m_Instant = Finish(text);
  tooltip.m_Delayed = modifier.GetDescriptionFor(row.modifier, CFixedPoint(1));
  return tooltip;
}

// Only a player who joined another's game gets a text, as the speed is the host's to set.
// Otherwise the tooltip is empty.
CToolTip Speed(bool joined)
{
  return joined ? Keys("ONLY_HOST_SPEED") : CToolTip();
}
}  // namespace tooltips
