// A country's money rules: the yearly tax base and the monthly production income, production
// power, war taxes, the three terms of inflation, stability with its cost and investment,
// bankruptcy, and the estimate of the monthly balance. Fixed point throughout, except the
// estimated balance, which is single precision and feeds only the deficit test.
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <vector>

#include "engine/foundation/log.h"
#include "engine/foundation/random.h"
#include "engine/frame/sound.h"
#include "game/country/country.h"
#include "game/country/countrytext.h"
#include "game/country/loan.h"
#include "game/country/provincewalk.h"
#include "game/map/province.h"
#include "game/messages/messagehandler.h"
#include "game/rules/defines.h"
#include "game/rules/gamelog.h"
#include "game/rules/technologystatus.h"
#include "game/rules/tradegoods.h"
#include "game/state/countryorders.h"
#include "game/state/gamestate.h"
#include "game/state/qrvai.h"

namespace
{
// Without a game state the option reads 0, which leaves both the budget and the gold inflation
// rules switched on.
int InflationOption()
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr ? state->GetGamePlaySettings().GetValue(CGamePlaySettings::INFLATION) : 0;
}

// A country's sum taken in one hold of the opponents' orders; hold 0 is none.
struct SHeldSum
{
  // A new slot holds 0, so it matches no real hold and is filled on first use.
  uint64_t hold = 0;
  // Kept because slots are found by tag index: a different country object under the same index
  // must not receive the old sum.
  CCountry const* country = nullptr;
  CFixedPoint sum;
};

#ifndef NDEBUG
// A kept sum that differs from a fresh one would change the opponents' choices in silence.
void CheckHeldSum(CFixedPoint kept, CFixedPoint fresh, CCountryTag const& tag, char const* what)
{
  if (kept == fresh)
    return;
  Log(__FILE__, __LINE__, LOG_ERROR) << "the held " << what << " of " << tag.GetTag() << " differs from a fresh one"
                                     << std::endl;
  std::abort();
}
#endif

// While the opponents' orders are held the state stands still, and the ministers ask for the
// same countries' sums many times a day: each is taken once a hold.
template <class Fresh>
CFixedPoint HeldSum(std::vector<SHeldSum>& held, CCountry const* country, CCountryTag const& tag, Fresh fresh,
                    [[maybe_unused]] char const* what)
{
  int const index = tag.GetIndex();
  // Outside a hold the state may change between two calls, so nothing is kept. A negative index
  // has no slot and is also summed afresh.
  if (!CQRVAI::IsHoldingOrders() || index < 0)
    return fresh();
  auto const at = static_cast<std::size_t>(index);
  if (at >= held.size())
    held.resize(at + 1);
  uint64_t const hold = CQRVAI::GetHoldSerial();
  // A new hold serial makes older slots stale by itself, so the vector is never cleared.
  if (held[at].hold != hold || held[at].country != country)
    held[at] = SHeldSum{hold, country, fresh()};
#ifndef NDEBUG
  // Debug builds take the sum again on each held call, so the saving only shows in release builds.
  CheckHeldSum(held[at].sum, fresh(), tag, what);
#endif
  return held[at].sum;
}

void PlayUnlessPlaying(char const* name)
{
  int const id = CSound::GetIdFromName(name, false);
  CSound* sound = CSound::AccessInstance();
  // A sound already running is left alone, so several changes close together do not restart it.
  if (!sound->IsPlaying(id))
    sound->Play(id);
}
} // namespace

CProvince* CCountry::FindOwnProvince(int id) const
{
  CProvince* province = FindProvince(id);
  // Null means either that no such province exists or that another country owns it; callers can't
  // tell the two apart.
  return province != nullptr && province->GetOwner().GetIndex() == m_Tag.GetIndex() ? province : nullptr;
}

CFixedPoint CCountry::GetTaxIncome()
{
  CFixedPoint sum;
  CHolderRecords const records(m_Tag);
  auto const add = [this, &records, &sum](CProvince const* province) {
    // The list holds controlled provinces, so two groups drop out: foreign land under occupation
    // fails this test, and own land held by another is not in the list.
    if (province->GetOwner().GetIndex() == m_Tag.GetIndex())
      sum += province->GetCurrentTaxIncome(records.Of(province->GetOwner()), records.Of(province->GetController()));
  };
  // A vassal's provinces are met here first in its overlord's month.
  WalkProvincesAhead(m_ControlledProvinces, EProvinceHints::RECORDS_AND_VALUES, add);
  return sum;
}

CFixedPoint CCountry::SumPotentialBaseTax() const
{
  CFixedPoint sum;
  // The opponents ask for it once a day, each province's record and values waited for in turn
  // as ForEachOwnProvince would: the walk asks for them a stretch ahead, in the same order.
  WalkProvincesAhead(m_ControlledProvinces, EProvinceHints::RECORDS_AND_VALUES, [this, &sum](CProvince const* province) {
    // Adds the tax modifier to the base tax as an amount, not as a factor.
    if (province->GetOwner().GetIndex() == m_Tag.GetIndex())
      sum += province->GetBaseTax() + province->GetModifier().GetValue(MT_tax_income);
  });
  return sum;
}

CFixedPoint CCountry::GetPotentialBaseTax()
{
  // One vector serves all countries, one slot per tag index. Each kind of sum needs its own
  // vector, or two sums would overwrite each other.
  static std::vector<SHeldSum> held;
  return HeldSum(held, this, m_Tag, [this] { return SumPotentialBaseTax(); }, "potential base tax");
}

CFixedPoint CCountry::SumDirectTaxes() const
{
  CFixedPoint sum;
  // As SumPotentialBaseTax: its own provinces in the list's order, asked for ahead.
  WalkProvincesAhead(m_ControlledProvinces, EProvinceHints::RECORDS_AND_VALUES, [this, &sum](CProvince const* province) {
    // Each province's tax is weighted by its own percentage before adding, so the result can't be
    // had from GetTaxIncome and one average.
    if (province->GetOwner().GetIndex() == m_Tag.GetIndex())
      sum += province->GetCurrentTaxIncome() * province->GetModifier().GetValue(MT_direct_tax_percentage);
  });
  return sum;
}

CFixedPoint CCountry::GetDirectTaxes()
{
  static std::vector<SHeldSum> held;
  return HeldSum(held, this, m_Tag, [this] { return SumDirectTaxes(); }, "direct taxes");
}

void CCountry::ProcessProductionIncome()
{
  CFixedPoint const months(12);
  CHolderRecords const records(m_Tag);
  auto const book = [this, &records, months](CProvince const* province) {
    // A province without trade goods is booked as ordinary production. Gold is kept apart because
    // GetInflationFromGold reads that income by itself.
    bool const gold = province->GetTradeGoods() != nullptr && province->GetTradeGoods()->IsGoldType();
    AddIncome(gold ? INCOME_GOLD : INCOME_PRODUCTION,
              province->GetProductionIncome(records.Of(province->GetController())) / months);
    AddIncome(INCOME_MANUFACTORY, province->GetManufactoryIncome() / months);
  };
  // The yearly manpower's walk over the same list asked for the values.
  WalkProvincesAhead(m_ControlledProvinces, EProvinceHints::RECORDS, book);
}

CFixedPoint CCountry::CalcProductionPower()
{
  // Starts from a small fixed part, adds production efficiency, then a part for tax per city.
  CFixedPoint power = CFixedPoint::FromRaw(10) + CFixedPoint::FromRaw(400) * GetProductionEfficiency();
  // Tax income of 40 over 8 cities gives 6 / 8 = 0.75, which adds raw 375 below. The share is
  // capped at 1, so rich cities add at most raw 500.
  CFixedPoint share = (GetTaxIncome() * 0.15f) / CFixedPoint(m_nCities);
  if (share > CFixedPoint(1))
    share = CFixedPoint(1);
  power += CFixedPoint::FromRaw(500) * share;
  return power > CFixedPoint(1) ? CFixedPoint(1) : power;
}

void CCountry::TakeWartaxes()
{
  // Writes no field itself, only posts the order; the date and the war exhaustion are set in
  // EnableWartaxes.
  PostOrder(new CTakeWartaxesCommand(m_Tag));
}

void CCountry::ChangeMaintenanceSliders(CFixedPoint land, CFixedPoint naval)
{
  PostOrder(new CChangeMaintenanceCommand(m_Tag, land, naval));
}

void CCountry::EnableWartaxes()
{
  m_WarTaxDate = GetToday();
  // Each call adds a full point and nothing here tests CanTakeWartaxes, so the caller has to ask
  // first.
  m_WarExhaustion += CFixedPoint(1);
  TellPlayer("WARTAX", "WARTAX_OTHER", GetStandardMessageList());
}

bool CCountry::CanTakeWartaxes()
{
  return IsAtWar() && !HasWartaxes();
}

CFixedPoint CCountry::GetInflationFromBudget()
{
  int const option = InflationOption();
  // Options 1 and 2 both switch off inflation from the budget; only 2 also stops gold inflation
  // and AddInflation.
  return option == 1 || option == 2 ? CFixedPoint() : GetDistributionForTreasury();
}

CFixedPoint CCountry::GetInflationFromGold()
{
  CFixedPoint const gold = m_Ledger.GetIncome(INCOME_GOLD);
  // Only these four incomes form the total. Manufactories, vassals and the rest do not dilute the
  // share of gold.
  CFixedPoint const total =
      gold + m_Ledger.GetIncome(INCOME_TAX) + m_Ledger.GetIncome(INCOME_PRODUCTION) + m_Ledger.GetIncome(INCOME_TRADE);
  // The test on the total also keeps the division below from dividing by zero.
  if (InflationOption() == 2 || total <= CFixedPoint())
    return CFixedPoint();
  CDefines const* defines = CDefines::AccessInstance();
  // Only the part above the threshold counts: gold 30 of 100 with a threshold of 0.2 leaves 0.1,
  // which is then multiplied by the inflation define.
  CFixedPoint const excess = gold / total - defines->GetValue(ECONOMY_GOLD_INFLATION_SHARE);
  return excess > CFixedPoint() ? defines->GetValue(ECONOMY_GOLD_INFLATION) * excess : CFixedPoint();
}

CFixedPoint CCountry::GetInflationReduction()
{
  int const provinces = m_ControlledProvinces.GetSize();
  // The local modifier is spread over the controlled provinces: a value of 2 over 10 provinces
  // gives 0.2. The country-wide modifier is added undivided.
  CFixedPoint const local =
      provinces != 0 ? m_GlobalModifier.GetValue(MT_inflation_reduction_local) / CFixedPoint(provinces) : CFixedPoint();
  return local + m_GlobalModifier.GetValue(MT_inflation_reduction);
}

void CCountry::AddInflation(CFixedPoint amount)
{
  if (InflationOption() == 2)
    return;
  // A negative amount lowers inflation, which stops at zero; there is no upper bound.
  m_Inflation += amount;
  if (m_Inflation < CFixedPoint())
    m_Inflation = CFixedPoint();
}

CString CCountry::GetInflationDescription()
{
  return m_Components[COMPONENT_INFLATION].GetFullDescription();
}

CFixedPoint CCountry::GetStabilityCost()
{
  CFixedPoint cost = m_GlobalModifier.GetValue(MT_stability_cost) *
                     (CFixedPoint(1) + m_GlobalModifier.GetValue(MT_stability_cost_modifier));
  // The higher step must be tested first. A cost of 110 stays 110 below stability 1, is 220 from 1
  // and 330 from 2.
  if (m_Stability >= CFixedPoint(2))
    cost *= CFixedPoint(3);
  else if (m_Stability >= CFixedPoint(1))
    cost *= CFixedPoint(2);
  return cost;
}

void CCountry::InvestInStability(CFixedPoint amount)
{
  m_StabilityInvestment += amount;
  CFixedPoint const cost = GetStabilityCost();
  // At most one point is bought per call and the rest is kept: 180 invested plus 50 against a cost
  // of 200 leaves 30. A larger surplus waits for the next call.
  if (m_StabilityInvestment >= cost)
  {
    m_StabilityInvestment -= cost;
    IncreaseStability(CFixedPoint(1));
  }
}

void CCountry::IncreaseStability(CFixedPoint amount)
{
  CFixedPoint const old = m_Stability;
  m_Stability += amount;
  CFixedPoint const top(3);
  // Tested before the clamp, so a rise from 3 to 4 plays no sound and sends no message, though the
  // value ends at 3.
  bool const inRange = m_Stability >= -top && m_Stability <= top;
  if (amount != CFixedPoint() && m_Stability != old && inRange && IsLocalPlayer())
  {
    bool const down = amount < CFixedPoint();
    PlayUnlessPlaying(down ? "stabilitydown" : "stabilityup");
    TellPlayer(down ? "STABDROP" : "STABINCREASE", nullptr, GetStandardMessageList());
  }
  if (m_Stability > top)
    m_Stability = top;
  if (m_Stability < -top)
    m_Stability = -top;
  // Runs after the clamp, so the modifier is worked out from the final stability.
  CalculateModifier();
}

void CCountry::DecreaseStability(CFixedPoint amount)
{
  IncreaseStability(-amount);
}

void CCountry::GoBankrupt()
{
  m_LastBankrupt = GetToday();
  // The drop is clamped as usual: stability 1 would fall to -2, and -1 stops at -3.
  DecreaseStability(CFixedPoint(3));
  m_pTechnology->ResetResearch(CFixedPoint::FromRaw(500));
  AddPrestige(CFixedPoint::FromRaw(-1500));
  // One point of inflation per loan, which is why this must come before the loans are deleted.
  m_Inflation += CFixedPoint(m_Loans.GetSize());
  // The line above bypasses AddInflation, so the option that forbids inflation has to be applied
  // here again.
  if (InflationOption() == 2)
    m_Inflation = CFixedPoint();
  DeleteLoans();  // the lenders get nothing
  ReturnCourtToPool();
  // DecreaseStability already recalculated once, but inflation, loans and court have changed since
  // then.
  CalculateModifier();
  DisbandMercenaries();
  // A country down to one province takes on that province's culture and religion where they
  // differ. Without a capital location both stay as they are.
  if (m_OwnedProvinces.GetSize() == 1)
    if (CProvince* capital = GetCapitalLocation())
    {
      if (capital->GetCulture() != m_pPrimaryCulture)
        SetPrimaryCulture(capital->GetCulture(), true);
      if (capital->GetReligion() != m_pReligion)
        SetReligion(capital->GetReligion(), true);
    }
  m_Treasury = CFixedPoint();
  DoRevoltCheck();
  TellPlayer("BANKRUPT", "BANKRUPT_OTHER", GetStandardMessageList());
  CalcMaxManpower();
}

float CCountry::CalcEstimatedMonthlyBalance()
{
  // Both helpers read last month's ledger, so the estimate does not shift while the current month
  // is being booked.
  auto income = [this](IncomeType type) { return m_Ledger.GetLastMonthsIncome(type).Get(); };
  auto expense = [this](ExpenseType type) { return m_Ledger.GetLastMonthsExpense(type).Get(); };
  // Single precision sums depend on their order; regrouping these terms can change the last digits
  // and tip a close deficit test.
  float gained = income(INCOME_TAX) + income(INCOME_VASSAL) + income(INCOME_HARBOR_FEES) + income(INCOME_EXPORT_DUTIES) +
                 income(INCOME_MANUFACTORY);
  gained = gained + income(INCOME_GOLD);
  gained = gained + income(INCOME_PRODUCTION);
  gained = gained + income(INCOME_TRADE);
  float const spent = expense(EXPENSE_ADVISOR_UPKEEP) + expense(EXPENSE_ARMY_MAINTENANCE) +
                      expense(EXPENSE_FLEET_MAINTENANCE) + expense(EXPENSE_INTEREST);
  // Whatever share of income does not go to the treasury counts as spent: with a treasury share of
  // 0.25 and income of 40, that is 30.
  float const invested = (1.0f - GetDistributionForTreasury().Get()) * m_EstimatedMonthlyIncome.Get();
  return (income(INCOME_SUBSIDIES) - expense(EXPENSE_SUBSIDIES)) + ((gained - spent) - invested);
}

bool CCountry::IsDeficient(float reserve)
{
  float const balance = CalcEstimatedMonthlyBalance();
  // A surplus or a tiny loss is no deficit. Passing this test also makes the divisor below
  // positive and not zero.
  if (!(balance < -0.05f))
    return false;
  float const treasury = m_Treasury.Get();
  // Already at or below the reserve: the money runs out now, whatever the months say.
  if (treasury <= reserve)
    return true;
  // Whole months until the reserve is reached: 100 in the treasury, a reserve of 20 and a loss of
  // 10 a month give 8.
  int const months = static_cast<int>((treasury - reserve) / -balance);
  CQRVDate const today = GetToday();
  CQRVDate end = today;
  end.AddMonths(months);
  // Only the year is compared. Eight months from March end in the same year, so the country is
  // deficient; from June they end in the next, so it is not.
  return YearNumber(end) == YearNumber(today);
}
