// What the budget sliders tell the economy screen: how far each destination has come and, at
// a given share, when it reaches its next level. Interface texts only: nothing here changes
// the game or draws from the generator.
#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "game/country/country.h"
#include "game/country/countrytext.h"
#include "game/country/distributionsetting.h"
#include "game/rules/technology.h"
#include "game/rules/technologystatus.h"
#include "game/state/gamestate.h"

namespace
{
// The file and line passed on are this helper's own, the same for every text made here, not the
// caller's.
CText Text(char const* key)
{
  return CCreateText(__FILE__, __LINE__)(key);
}

// The sum arrives already formatted because the callers differ in decimals: stability passes none,
// technology one.
CString MonthlyInto(CString const& cash)
{
  CText text = Text("MONTHLY_INTO");
  text.Set("CASH", cash);
  return FinishText(text);
}
} // namespace

CString CDistributionSetting::GetExpectedDateText(CFixedPoint remaining, CFixedPoint rate)
{
  if (rate < CFixedPoint())
    return "???";
  // A sum already met or passed still counts as 1: a cost of 100 with 120 invested leaves -20,
  // which becomes 1.
  if (remaining < CFixedPoint(1))
    remaining = CFixedPoint(1);
  // With 50 remaining at a rate of 20 this is 1 + 2.5 = 3.5, and truncation moves the date 3
  // months on.
  CFixedPoint const months = CFixedPoint(1) + remaining / rate;
  CQRVDate date = CCountry::GetToday();
  date.AddMonths(months.GetTruncated());
  return date.GetString("mw w y", CSettings::AccessInstance()->GetTextFormatCondition());
}

CToolTip CDistributeTreasury::GetProgressDescription(CFixedPoint share) const
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  // The budget share adds to inflation when the INFLATION setting is 0, and also when there is no
  // game state to ask. Under other settings BUDGET still shows the share but TOTAL leaves it out.
  bool const budgetInflates =
      state == nullptr || state->GetGamePlaySettings().GetValue(CGamePlaySettings::INFLATION) == 0;
  CFixedPoint const gold = m_pCountry->GetInflationFromGold();
  CFixedPoint const reduction = m_pCountry->GetInflationReduction();
  CText text = Text("TREASURY_DISTRIBUTION");
  text.Set("BUDGET", CString(share, 2));
  // A share of 0.40 with gold 0.10 and reduction 0.05 gives 0.45, or 0.05 when the budget does not
  // inflate.
  text.Set("TOTAL", CString((budgetInflates ? share : CFixedPoint()) + gold - reduction, 2));
  text.Set("GOLD", CString(gold, 2));
  text.Set("REDUCTION", CString(reduction, 2));
  CToolTip tip;
  tip.m_Instant = FinishText(text);
  return tip;
}

CFixedPoint CDistributeStability::GetProgress() const
{
  // 150 invested towards a cost of 600 gives 0.25.
  return m_pCountry->GetCurrentStabilityInvestment() / m_pCountry->GetStabilityCost();
}

CToolTip CDistributeStability::GetProgressDescription(CFixedPoint share) const
{
  CFixedPoint const cost = m_pCountry->GetStabilityCost();
  CFixedPoint const investment = m_pCountry->GetCurrentStabilityInvestment();
  // Only the slider's part of the estimated income. The modifier joins it for the date below and
  // gets its own description in the delayed text, so adding it here would count it twice.
  CFixedPoint const monthly = m_pCountry->GetEstimatedMonthlyIncome() * share;
  CModifier const& modifier = m_pCountry->GetGlobalModifier();
  CToolTip tip;
  if (IsMaxed())
    tip.m_Instant = GetLocalisedText("MAXED_OUT");
  else
  {
    CText text = Text("CURRENT_STAB_ETA");
    text.Set("NAME", CString(m_pCountry->GetStability() + CFixedPoint(1), 0));
    // Apply invests the same two terms each month, so the date follows what is really put in,
    // apart from the income being an estimate.
    text.Set("DATE", GetExpectedDateText(cost - investment, monthly + modifier.GetValue(MT_stability_investment)));
    tip.m_Instant = FinishText(text);
  }
  // At the maximum the cost stands on both sides of the slash, so the line reads as full whatever
  // is invested.
  tip.m_Delayed = (IsMaxed() ? CString(cost) : CString(investment, 1)) + " / " + CString(cost) + "\n" +
                  MonthlyInto(CString(monthly, 0)) + modifier.GetDescriptionFor(MT_stability_investment, CFixedPoint(1));
  return tip;
}

CFixedPoint CDistributeTechnology::GetProgress() const
{
  CTechnologyStatus const* status = m_pCountry->GetTechnologyStatus();
  return status->GetProgress(m_pTable) / status->GetCost(m_pTable, -1);
}

CToolTip CDistributeTechnology::GetProgressDescription(CFixedPoint share) const
{
  CToolTip tip;
  // Leaves before anything about a next level is worked out, since a full table has none to name
  // or date.
  if (IsMaxed())
  {
    tip.m_Instant = GetLocalisedText("MAXED_OUT");
    return tip;
  }
  CTechnologyStatus const* status = m_pCountry->GetTechnologyStatus();
  int const level = status->GetLevel(m_pTable);
  CFixedPoint const cost = status->GetCost(m_pTable, -1);
  CFixedPoint const progress = status->GetProgress(m_pTable);
  CFixedPoint const monthly = m_pCountry->GetEstimatedMonthlyIncome() * share;
  CModifier const& modifier = m_pCountry->GetGlobalModifier();
  ModifierType const speed = m_pTable->GetSpeedModifier();
  CText text = Text("CURRENT_ETA");
  text.Set("NAME", m_pTable->GetName() + " (" + CString(level + 1) + ")");
  text.Set("DATE", GetExpectedDateText(cost - progress, monthly + modifier.GetValue(speed)));
  tip.m_Instant = FinishText(text) + "\n" + CString(progress, 0) + " / " + CString(cost, 0) + "\n" +
                  MonthlyInto(CString(monthly, 1)) + modifier.GetDescriptionFor(speed, CFixedPoint(1));
  if (int const ahead = status->GetYearsAhead(m_pTable, level); ahead > 0)
  {
    CText years = Text("TIME_AHEAD");
    years.Set("NUMBER", ahead);
    tip.m_Instant += "\n" + FinishText(years);
  }
  // Levels are indexed from 0, so with 10 levels the last is 9 and no tech 10 is asked for; the
  // delayed text then stays empty.
  if (level + 1 < m_pTable->GetNumberOfLevels())
    tip.m_Delayed = m_pTable->GetTech(level + 1)->GetEffectDesc(m_pCountry->GetTag());
  return tip;
}
