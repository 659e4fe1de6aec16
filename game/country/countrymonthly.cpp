// The country's monthly and yearly bookkeeping, in the fixed order of its steps: the sliders
// are settled, cultures, cores and the modifier refreshed, the month's incomes and expenses
// booked, prestige, badboy, war exhaustion and inflation moved, interest, advisors and upkeep
// paid, the income spread over the sliders and the month closed; the hosting machine then
// posts a bank loan or a bankruptcy for a country in debt. Nothing here draws from the
// synchronised generator.
#include "engine/foundation/random.h"
#include "game/country/country.h"
#include "game/country/distributionsetting.h"
#include "game/country/loan.h"
#include "game/country/provincewalk.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/relation.h"
#include "game/map/province.h"
#include "game/map/revolts.h"
#include "game/rules/defines.h"
#include "game/rules/technology.h"
#include "game/rules/technologystatus.h"
#include "game/state/countryorders.h"
#include "game/state/gamestate.h"

namespace
{
// The largest whole amount a fixed-point value holds.
constexpr int MAX_WHOLE_MONEY = 2147483;

CFixedPoint Monthly(CFixedPoint yearly)
{
  return yearly / CFixedPoint(12);
}

int Option(CGamePlaySettings::EOption option)
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  // Without a game state an option reads as 0, so callers cannot tell that case from an option set
  // to 0.
  return state != nullptr ? state->GetGamePlaySettings().GetValue(option) : 0;
}
} // namespace

// The order of the steps carries meaning. The modifier is rebuilt before anything reads it,
// incomes and expenses are booked before DistributeIncome spends and clears the month's income,
// and borrowing comes after that, when the treasury holds the result.
void CCountry::MonthlyUpdate()
{
  SettleMaxedSliders();
  NormaliseShares();
  UpdateCultures(false);
  UpdateCores(false);
  // Runs before the new estimate is made further down, so the aid is based on last month's income.
  AidComputerResearch();
  BookSubsidies();
  MaintainTriggeredModifiers();
  CalculateModifier();
  // The steps up to the gathering book money only: the manpower they see stays the same.
  CFixedPoint const yearlyManpower = GetYearlyManpower();
  CalcMaxManpower(yearlyManpower);
  CalcBlockadedPercent();
  BookTaxes();
  ProcessProductionIncome();
  BookDutiesAndFees();
  GatherManpower(Monthly(yearlyManpower));
  MoveReputation();
  MoveInflation();
  PayInterest();
  PayAdvisors();
  PayMaintenance();
  // Has to be taken before DistributeIncome sets the income back to zero. The lower limit of raw
  // 1, which is 0.001, keeps the estimate above zero.
  m_EstimatedMonthlyIncome = m_CurrentIncome < CFixedPoint::FromRaw(1) ? CFixedPoint::FromRaw(1) : m_CurrentIncome;
  // Noted before the income is spread, because spending on technology can raise the level. The
  // sprites are updated only if it did.
  int const spriteLevel = m_pTechnology->GetSpriteLevel();
  DistributeIncome();
  m_Ledger.UpdateMonth();
  if (m_pTechnology->GetSpriteLevel() > spriteLevel)
    UpdateUnitSprites();
  BorrowOrGoBankrupt();
  AccrueEnvoys();
  DriftRelations();
  UpdateUnitsMonthly();
  UpdateRevolts();
  SettleMaxedSliders();
}

void CCountry::YearlyUpdate()
{
  AddIncome(INCOME_DIRECT_TAX, GetDirectTaxes());
  m_Ledger.UpdateYear();
  CFixedPoint const one(1);
  // The year's gain is added before the decay, so it decays too. With a tradition of 20, a gain of
  // 1 and a decay of 0.05 the result is 21 * 0.95 = 19.95. The navy follows the same rule.
  SetArmyTradition((m_ArmyTradition + m_GlobalModifier.GetValue(MT_army_tradition)) *
                   (one - m_GlobalModifier.GetValue(MT_army_tradition_decay)));
  SetNavyTradition((m_NavyTradition + m_GlobalModifier.GetValue(MT_navy_tradition)) *
                   (one - m_GlobalModifier.GetValue(MT_navy_tradition_decay)));
}

void CCountry::SettleMaxedSliders()
{
  if (m_Distribution.IsEmpty())
    return;
  // The first slider is the treasury's. Shares of maxed sliders move there, so the total stays the
  // same: 0.2 in the treasury and 0.3 in a maxed slider become 0.5 and 0.
  CDistributionSetting* treasury = m_Distribution[0];
  for (int i = 1; i < m_Distribution.GetSize(); ++i)
    if (m_Distribution[i]->IsMaxed())
    {
      treasury->SetValue(m_Distribution[i]->GetValue() + treasury->GetValue());
      m_Distribution[i]->SetValue(CFixedPoint());
    }
}

// Limits the shares from first to last so that none is negative and together they do not exceed 1.
// Shares of 0.6, 0.5 and -0.1 become 0.6, 0.4 and 0, so earlier sliders take precedence. A sum
// below 1 is not filled up.
void CCountry::NormaliseShares()
{
  CFixedPoint sum;
  CFixedPoint const one(1);
  for (CDistributionSetting* slider : m_Distribution)
  {
    CFixedPoint share = slider->GetValue();
    if (share < CFixedPoint())
      share = CFixedPoint();
    if (share > one - sum)
      share = one - sum;
    slider->SetValue(share);
    sum += share;
  }
}

void CCountry::AidComputerResearch()
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  if (state == nullptr || !state->IsControllerAI(m_Tag))
    return;
  CTechnologyDataBase const* technologies = CTechnologyDataBase::AccessInstance();
  int const tables = technologies->GetNumberOfTechnologies();
  // The technology sliders start at index 2 in the order of the tables. The second condition ends
  // the loop when there are fewer sliders than tables.
  for (int t = 0; t < tables && 2 + t < m_Distribution.GetSize(); ++t)
  {
    CTechnologyTable const* table = technologies->GetTable(t);
    // No aid goes to a table that is complete or whose next level lies a year or more ahead of its
    // time.
    if (m_pTechnology->IsMaxed(table) ||
        m_pTechnology->GetYearsAhead(table, m_pTechnology->GetLevel(table) + 1) >= 1)
      continue;
    // With an estimate of 12, a group modifier of 0.5 and four tables, each table that qualifies
    // gets 12 * 0.5 * 0.25 = 1.5. The share of a skipped table is not passed on to the others.
    CFixedPoint const aid =
        m_EstimatedMonthlyIncome * m_pTechnologyGroup->GetModifier() * (CFixedPoint(1) / CFixedPoint(tables));
    CDistributionSetting* slider = m_Distribution[2 + t];
    CFixedPoint const share = slider->GetValue();
    // The share is set to 1 for the moment so that the whole aid goes to this table, and put back
    // afterwards. The month's own income is not touched.
    slider->SetValue(CFixedPoint(1));
    slider->Apply(aid);
    slider->SetValue(share);
  }
}

void CCountry::BookSubsidies()
{
  // The row's bits say which statuses hold subsidies; the others are not opened. Booking
  // changes neither the row nor the statuses. The first of the pair to pass books both sides:
  // its relation drift, later in its pass, ends subsidies whose receiver is at peace, and the
  // other side would find none.
  SRelationCell const* const cells = m_RelationRow.GetCells();
  int const count = m_Diplomacy.GetSize();
  // Months are counted in total rather than within the year, so the same month of another year is
  // not taken for one already booked.
  int const month = GetToday().GetTotalMonths();
  for (int index = 0; index < count; ++index)
    if (CSubsidies* subsidies =
            cells[index].Holds(SRelationCell::SUBSIDIES) ? m_Diplomacy[index]->GetSubsidies() : nullptr)
    {
      if (subsidies->GetBookedMonth() == month)
        continue;
      // Marked before the checks below, so a subsidy they reject is not looked at again this month
      // from the other side.
      subsidies->SetBookedMonth(month);
      CCountry* payer = FindCountryOf(subsidies->GetFirst());
      CCountry* receiver = FindCountryOf(subsidies->GetSecond());
      int const amount = subsidies->GetAmount();
      // An amount beyond what a fixed-point value holds (a damaged save) would wrap.
      if (payer == nullptr || receiver == nullptr || payer == receiver || amount <= 0 || amount > MAX_WHOLE_MONEY)
        continue;
      payer->AddExpense(EXPENSE_SUBSIDIES, CFixedPoint(amount));
      receiver->AddIncome(INCOME_SUBSIDIES, CFixedPoint(amount));
    }
}

void CCountry::BookTaxes()
{
  CFixedPoint const taxes = Monthly(GetTaxIncome());
  // A vassal books its full taxes as income and half of them as tribute: 10 a month give an
  // expense of 5. The overlord works out its half below from the vassal's tax income, not from
  // this expense, so both formulas have to change together.
  if (m_Overlord.IsCountry() && m_bVassal)
    AddExpense(EXPENSE_TRIBUTE, taxes / CFixedPoint(2));
  AddIncome(INCOME_TAX, taxes);
  for (CCountryTag const& vassal : m_VassalList)
    if (CCountry* country = vassal.GetCountry())
      AddIncome(INCOME_VASSAL, Monthly(country->GetTaxIncome()) / CFixedPoint(2));
}

void CCountry::BookDutiesAndFees()
{
  CFixedPoint duties;
  CFixedPoint fees;
  CHolderRecords const records(m_Tag);
  // Duties count for each owned province, harbour fees just where the province is an own centre of
  // trade. Both are summed as yearly figures and divided by twelve once, after the walk.
  auto const book = [this, &records, &duties, &fees](CProvince const* province) {
    duties += province->GetExportDuties(records.Of(province->GetOwner()));
    if (IsOwnCentreOfTrade(*province))
      fees += province->GetHarborFees();
  };
  WalkProvincesAhead(m_OwnedProvinces, EProvinceHints::RECORDS, book);
  AddIncome(INCOME_EXPORT_DUTIES, Monthly(duties));
  AddIncome(INCOME_HARBOR_FEES, Monthly(fees));
}

void CCountry::GatherManpower(CFixedPoint gain)
{
  // The gain is cut to the room that is left: with a maximum of 10 and 9.5 in hand, a gain of 2
  // becomes 0.5. If manpower already exceeds the maximum the room is negative, and the test below
  // then leaves it unchanged.
  if (gain > m_MaxManpower - m_Manpower)
    gain = m_MaxManpower - m_Manpower;
  if (gain > CFixedPoint())
    m_Manpower += gain;
}

void CCountry::MoveReputation()
{
  // Decay comes first, so the prestige gained this month is not reduced yet. A yearly decay of
  // 0.12 takes 0.01 a month and turns 50 into 49.5.
  m_Prestige *= CFixedPoint(1) - Monthly(m_GlobalModifier.GetValue(MT_prestige_decay));
  AddPrestige(Monthly(m_GlobalModifier.GetValue(MT_prestige)));
  AddBadboy(Monthly(m_GlobalModifier.GetValue(MT_badboy)));
  // War exhaustion is added whole, without the division by twelve used for prestige and badboy,
  // and is then held between zero and the country's maximum.
  m_WarExhaustion += m_GlobalModifier.GetValue(MT_war_exhaustion);
  if (m_WarExhaustion < CFixedPoint())
    m_WarExhaustion = CFixedPoint();
  CFixedPoint const most = m_GlobalModifier.GetValue(MT_max_war_exhaustion);
  if (m_WarExhaustion > most)
    m_WarExhaustion = most;
}

void CCountry::MoveInflation()
{
  CFixedPoint added = Monthly(GetInflationFromBudget()) + Monthly(GetInflationFromGold());
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  // For a computer-controlled country at a difficulty above 1 the increase shrinks to 0.33 of
  // itself. The reduction subtracted below is not scaled.
  if (state != nullptr && state->IsControllerAI(m_Tag) && Option(CGamePlaySettings::DIFFICULTY) > 1)
    added *= CFixedPoint::FromRaw(330);
  m_Inflation += added;
  m_Inflation -= Monthly(GetInflationReduction());
  if (m_Inflation < CFixedPoint())
    m_Inflation = CFixedPoint();
  if (m_Inflation > CFixedPoint(1000))
    m_Inflation = CFixedPoint(1000);
  // Comes last because this setting holds inflation at zero whatever the steps above produced.
  if (Option(CGamePlaySettings::INFLATION) == 2)
    m_Inflation = CFixedPoint();
}

void CCountry::PayInterest()
{
  for (CLoan* loan : m_Loans)
  {
    // The rate is in percent a year, hence 12 * 100. A loan of 200 at 6 costs 6 / 1200 = 0.005 of
    // its amount, which is 1 a month.
    CFixedPoint const interest = CFixedPoint(loan->GetInterest()) / CFixedPoint(1200) * CFixedPoint(loan->GetAmount());
    AddExpense(EXPENSE_INTEREST, interest);
    // Interest on a bank loan reaches no country. Otherwise the lender books the same amount that
    // the borrower pays.
    if (!loan->IsBankLoan())
      if (CCountry* lender = loan->GetLender().GetCountry())
        lender->AddIncome(INCOME_LOAN, interest);
  }
}

void CCountry::DistributeIncome()
{
  CFixedPoint total;
  for (CDistributionSetting* slider : m_Distribution)
    total += slider->Apply(m_CurrentIncome);
  ChangeTreasury(total);
  // The next month's bookings start from zero; otherwise this income would be spread again.
  m_CurrentIncome = CFixedPoint();
}

void CCountry::BorrowOrGoBankrupt()
{
  if (!IsCalendarMachine() || m_OwnedProvinces.IsEmpty())
    return;
  bool const forbidden = CRandom::IsForbidden();
  // Random draws are forbidden during this step, because it runs only on the calendar machine and
  // a draw would put its generator out of step with the others. The former setting is restored at
  // the end rather than simply switched off.
  CRandom::SetForBidden(true);
  // In the month with index 0 a country in debt neither borrows nor goes bankrupt.
  if (m_Treasury < CFixedPoint() && m_Tag.IsReal() && GetToday().GetMonthOfYear() != 0)
  {
    if (CanTakeBankLoan())
      TakeBankLoan();
    else
      PostOrder(new CGoBankruptCommand(m_Tag));
  }
  CRandom::SetForBidden(forbidden);
}

void CCountry::AccrueEnvoys()
{
  // The order must match the envoy types, as the same index picks the modifier here and the envoy
  // in m_Envoys. A yearly value of 12 adds 1 a month.
  ModifierType const kinds[ENVOY_TYPE_COUNT] = {MT_colonists, MT_merchants, MT_missionaries, MT_spies, MT_diplomats};
  for (int type = 0; type < ENVOY_TYPE_COUNT; ++type)
    m_Envoys[type]->AddAmount(Monthly(m_GlobalModifier.GetValue(kinds[type])));
}

CFixedPoint CCountry::GetYearlyManpower() const
{
  CFixedPoint yearly;
  CHolderRecords const records(m_Tag);
  auto const add = [this, &records, &yearly](CProvince const* province) {
    // The walk covers controlled provinces, so this test leaves out foreign ones under occupation.
    // Own provinces held by someone else are not in the list at all, and neither kind gives
    // manpower.
    if (province->GetOwner().GetIndex() == m_Tag.GetIndex())
      yearly += province->GetCurrentManpowerIncome(records.Of(province->GetOwner()));
  };
  // The first walk of the month to read the provinces' values.
  WalkProvincesAhead(m_ControlledProvinces, EProvinceHints::RECORDS_AND_VALUES, add);
  // The country's global manpower is a yearly amount added once, not per province.
  return yearly + m_GlobalModifier.GetValue(MT_global_manpower);
}

void CCountry::CalcMaxManpower()
{
  // Walks the provinces again for the yearly figure. MonthlyUpdate already has it and calls the
  // other overload directly.
  CalcMaxManpower(GetYearlyManpower());
}

void CCountry::CalcMaxManpower(CFixedPoint yearly)
{
  m_MaxManpower = yearly * CDefines::AccessInstance()->GetValue(MILITARY_MAX_MANPOWER_FACTOR);
  // The maximum does not fall below 1, so a country without manpower income can still gather a
  // little.
  if (m_MaxManpower < CFixedPoint(1))
    m_MaxManpower = CFixedPoint(1);
}

CFixedPoint CCountry::GetMonthlyManpower()
{
  // Each call walks the provinces anew, and the result is not yet limited by the maximum as
  // GatherManpower limits it.
  return Monthly(GetYearlyManpower());
}

void CCountry::UpdateRevolts()
{
  CRevoltManager::AccessInstance()->MonthlyUpdate(this);
}

void CCountry::DoRevoltCheck()
{
  DoRevoltCheck(0);
}

void CCountry::DoRevoltCheck(int bonus)
{
  CRevoltManager::AccessInstance()->DoRevoltCheck(this, bonus);
}
