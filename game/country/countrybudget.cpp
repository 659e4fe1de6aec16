// Booking money and envoys: every sum that enters or leaves the country passes AddIncome or
// AddExpense, which move the treasury (or the month's shareable income) and the book at once.
#include "game/country/country.h"

#include "engine/frame/sound.h"
#include "game/state/qrvai.h"

namespace
{
// Incomes of these types are the month's income, spread over the budget sliders.
bool IsSharedIncome(IncomeType type)
{
  switch (type)
  {
  case INCOME_TAX:
  case INCOME_TRADE:
  case INCOME_MANUFACTORY:
  case INCOME_GOLD:
  case INCOME_PRODUCTION:
  case INCOME_VASSAL:
  case INCOME_EXPORT_DUTIES:
  case INCOME_HARBOR_FEES:
    return true;
  default:
    return false;
  }
}

void PlayUnlessPlaying(char const* name)
{
  int const id = CSound::GetIdFromName(name, false);
  CSound* sound = CSound::AccessInstance();
  if (!sound->IsPlaying(id))
    sound->Play(id);
}
} // namespace

void CCountry::AddIncome(IncomeType type, CFixedPoint amount)
{
  if (IsSharedIncome(type))
    m_CurrentIncome += amount;
  else
    ChangeTreasury(amount);
  m_Ledger.AddIncome(type, amount);
  if (IsLocalPlayer())
    PlayUnlessPlaying("moneyin");
}

void CCountry::AddExpense(ExpenseType type, CFixedPoint amount)
{
  m_Ledger.AddExpense(type, amount);
  ChangeTreasury(-amount);
  if (IsLocalPlayer())
    PlayUnlessPlaying("moneyout");
}

CFixedPoint CCountry::GetAmountOfEnvoys(EnvoyType type) const
{
  return type >= 0 && type < m_Envoys.GetSize() ? m_Envoys[type]->GetAmount() : CFixedPoint();
}

void CCountry::AddEnvoy(EnvoyType type, CFixedPoint amount)
{
  if (type >= 0 && type < m_Envoys.GetSize())
    m_Envoys[type]->AddAmount(amount);
}

void CCountry::UseEnvoy(EnvoyType type)
{
  AddEnvoy(type, CFixedPoint(-1));
}

void CCountry::ChangeTreasury(CFixedPoint amount)
{
  // The treasury may go below 0.
  m_Treasury += amount;
  if (m_pAI != nullptr)
    m_pAI->ChangeTreasury(amount.Get());
}
