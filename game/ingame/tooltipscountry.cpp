// The country screen's values and buttons that the chain answers itself: leader kinds, the
// state religion, morale, the budget sliders, discipline, moving the capital and the tax
// breakdown.
#include "game/country/country.h"
#include "game/country/distributionsetting.h"
#include "game/country/ledger.h"
#include "game/ingame/tooltips.h"
#include "game/rules/defines.h"
#include "game/rules/modifier.h"
#include "game/rules/religion.h"
#include "game/rules/staticmodifier.h"
#include "game/rules/technology.h"
#include "game/rules/technologystatus.h"
#include "game/screens/countryview.h"
#include "game/screens/economyview.h"
#include "game/state/gamestate.h"

namespace tooltips
{
CToolTip LeaderKind(int frame)
{
  static char const* const kinds[] = {"GENERAL", "ADMIRAL", "CONQUISTADOR", "EXPLORER"};
  // Frames count from 1 while the table counts from 0: frame 1 is "GENERAL" and frame 4
  // "EXPLORER". Frame 0 or 5 gives an empty tooltip.
  return frame >= 1 && frame <= 4 ? Keys(kinds[frame - 1]) : CToolTip();
}

CToolTip StateReligion(CCountry* player)
{
  CToolTip tooltip;
  CReligion const* religion = player != nullptr ? player->GetReligion() : nullptr;
  if (religion == nullptr)
    return tooltip;
  tooltip.m_Instant = religion->GetName();
  // The religion's country-wide effects come first, then its local ones.
  tooltip.m_Delayed = religion->GetGlobalModifier().GetFullDescription() + religion->GetLocalModifier().GetFullDescription();
  return tooltip;
}

// The two parts show different figures: the instant text has the country's own morale, the delayed
// text the morale from its technology status, followed by what the global modifier adds. The flag
// has to pick the same branch for keys, values and modifier type, or land and naval figures would
// mix.
CToolTip Morale(CCountry* player, bool naval)
{
  CToolTip tooltip;
  if (player == nullptr)
    return tooltip;
  CText instant = Text(naval ? "NAVALMORALE_IRO" : "LANDMORALE_IRO");
  SetText(instant, "CURRENT", Format("%.2f", (naval ? player->GetNavalMorale() : player->GetLandMorale()).Get()));
  tooltip.m_Instant = Finish(instant);
  CText delayed = Text(naval ? "NAVALMORALE_DRO" : "LANDMORALE_DRO");
  if (CTechnologyStatus const* technology = player->GetTechnologyStatus())
    SetText(delayed, "CURRENT",
            Format("%.2f", (naval ? technology->GetNavalMorale() : technology->GetLandMorale()).Get()));
  tooltip.m_Delayed = Finish(delayed) + player->GetGlobalModifier().GetDescriptionFor(
                                            naval ? MT_naval_morale : MT_land_morale, CFixedPoint(1));
  return tooltip;
}

CToolTip BudgetSlider(CCountry* player, CEconomyView* economy, CString const& scope)
{
  if (player == nullptr || economy == nullptr)
    return CToolTip();
  // Stays -1 for a scope that is neither a fixed name nor a technology table, and the range check
  // below then rejects it.
  int index = -1;
  if (scope == CString("treasury"))
    index = 0;
  else if (scope == CString("stability"))
    index = 1;
  else if (CTechnologyTable const* table = CTechnologyDataBase::AccessInstance()->GetTable(scope))
    index = table->GetIndex() + 2;
  // The order of this array fixes the numbering above: treasury 0, stability 1, then the
  // technology tables from 2, so the table with index 3 uses slider 5. The economy view's slider
  // positions are read with the same index.
  CArray<CDistributionSetting*>& sliders = player->GetDistribution();
  if (index < 0 || index >= sliders.GetSize() || sliders[index] == nullptr)
    return CToolTip();
  return sliders[index]->GetProgressDescription(
      SliderShare(economy->GetSliderPosition(index), player->GetEstimatedMonthlyIncome().Get()));
}

// The quotient is taken in float and then converted: position 50 with an income of 200 gives 0.25.
CFixedPoint SliderShare(float position, float income)
{
  // No income yet: every share is nothing rather than a quotient by zero.
  return income != 0.0f ? CFixedPoint(position / income) : CFixedPoint();
}

CToolTip Discipline(CCountry* player)
{
  CToolTip tooltip;
  if (player == nullptr)
    return tooltip;
  CText text = Text("DISCIPLINE_SHORT");
  // Discipline is held as a fraction and shown in percent without decimals: 1.05 reads 105.
  text.Set(CString("DISC"), CString(player->GetDiscipline() * CFixedPoint(100), 0));
  tooltip.m_Instant = Finish(text) + player->GetGlobalModifier().GetDescriptionFor(MT_discipline, CFixedPoint(1));
  tooltip.m_Delayed = Say("DISCIPLINE_LONG");
  return tooltip;
}

CToolTip MoveCapital()
{
  CDefines const* defines = CDefines::AccessInstance();
  CText cost = Text("MOVE_CAPITAL_COSTTABILITY");
  // A one-character string with its terminator. The cast is needed because 0xA4 does not fit a
  // signed char, and a braced initialiser refuses such a narrowing.
  char const currency[] = {static_cast<char>(0xA4), '\0'};
  cost.Set(CString("COST"), CString(defines->GetValue(ECONOMY_CAPITAL_MOVE_COST).Get(), 0) + CString(currency));
  cost.Set(CString("STABILITY"), CString(defines->GetValue(ECONOMY_CAPITAL_MOVE_STABILITY).GetTruncated()));
  CToolTip tooltip;
  tooltip.m_Instant = Say("MOVE_CAPITAL_LONG") + Finish(cost);
  tooltip.m_Delayed = Say("MOVE_CAPITAL_SHORT");
  return tooltip;
}

namespace
{
// The sign is a string of its own, so an expense is passed as a positive amount with "-": 3.5 in
// 'R' reads "-3.50" in red. The closing 'W' ends the colour before the next line's name.
CString LedgerLine(CString const& name, char colour, char const* sign, CFixedPoint amount)
{
  return name + CString(" ") + Colour(colour) + CString(sign) + CString(amount, 2) + Colour('W') + CString("\n");
}

CString IncomeLine(CLedger const& ledger, IncomeType type)
{
  return LedgerLine(CLedger::GetIncomeName(type), 'G', "", ledger.GetLastMonthsIncome(type));
}
}  // namespace

// Builds the instant text line by line from the ledger. The tax line is there even at zero; the
// other kinds appear when their amount is above zero.
CToolTip TaxBreakdown(CCountry* player)
{
  CToolTip tooltip;
  if (player == nullptr)
    return tooltip;
  CLedger const& ledger = player->GetLedger();
  tooltip.m_Instant = IncomeLine(ledger, INCOME_TAX);
  // Tribute paid and vassal income share one place: when last month had tribute, the vassal line
  // is left out even if there was such income.
  if (ledger.GetLastMonthsExpense(EXPENSE_TRIBUTE) > CFixedPoint())
    tooltip.m_Instant += LedgerLine(CLedger::GetExpenseName(EXPENSE_TRIBUTE), 'R', "-",
                                    ledger.GetLastMonthsExpense(EXPENSE_TRIBUTE));
  else if (ledger.GetLastMonthsIncome(INCOME_VASSAL) > CFixedPoint())
    tooltip.m_Instant += IncomeLine(ledger, INCOME_VASSAL);
  // This month's income of the kind decides whether its line shows; the line gives last month's.
  if (ledger.GetThisMonthsIncome(INCOME_HARBOR_FEES) > CFixedPoint())
    tooltip.m_Instant += IncomeLine(ledger, INCOME_HARBOR_FEES);
  // Tested like the harbour fees: 0 this month and 4 last month gives no line, while 2 this month
  // and 0 last month gives a line reading 0.00.
  if (ledger.GetThisMonthsIncome(INCOME_EXPORT_DUTIES) > CFixedPoint())
    tooltip.m_Instant += IncomeLine(ledger, INCOME_EXPORT_DUTIES);
  return tooltip;
}
}  // namespace tooltips
