// The country's quantities and states that conditions, modifiers and screens read: the badboy
// limit, the efficiencies, war taxes and bankruptcy in force, ideas adopted and free, and the
// timed modifiers it carries. Each is computed for the present moment and changes nothing.
#include "game/country/country.h"

#include "game/rules/defines.h"
#include "game/rules/ideas.h"
#include "game/rules/technologystatus.h"
#include "game/rules/timedmodifier.h"

namespace
{
// Efficiencies never fall below one hundredth.
CFixedPoint AtLeastOneHundredth(CFixedPoint value)
{
  CFixedPoint const floor = CFixedPoint::FromRaw(10);
  return value < floor ? floor : value;
}
}

CFixedPoint CCountry::GetBadboyLimit()
{
  return CDefines::AccessInstance()->GetValue(COUNTRY_BASE_BADBOY_LIMIT) + m_GlobalModifier.GetValue(MT_badboy_limit);
}

CFixedPoint CCountry::GetProductionEfficiency()
{
  CFixedPoint const technology =
      m_pTechnology != nullptr ? m_pTechnology->GetValue(CTechnology::VALUE_PRODUCTION_EFFICIENCY) : CFixedPoint();
  return AtLeastOneHundredth(technology + m_GlobalModifier.GetValue(MT_production_efficiency));
}

CFixedPoint CCountry::GetTradeEfficiency()
{
  CFixedPoint const technology =
      m_pTechnology != nullptr ? m_pTechnology->GetValue(CTechnology::VALUE_TRADE_EFFICIENCY) : CFixedPoint();
  return AtLeastOneHundredth(technology + m_GlobalModifier.GetValue(MT_trade_efficiency));
}

bool CCountry::HasWartaxes()
{
  if (!IsAtWar())
    return false;
  CQRVDate end = m_WarTaxDate;
  end.AddMonths(CDefines::AccessInstance()->GetValue(ECONOMY_WAR_TAX_MONTHS).GetTruncated());
  return GetToday() <= end;
}

bool CCountry::IsDuringBankruptcy()
{
  CQRVDate end = m_LastBankrupt;
  long long const days = static_cast<long long>(CDefines::AccessInstance()->GetValue(ECONOMY_BANKRUPTCY_YEARS).GetTruncated()) * 365;
  end += days * CQRVDate::nMySecondsInDay;
  return GetToday() <= end;
}

int CCountry::GetCurrentAmountOfIdeas() const
{
  int count = 0;
  for (int i = 0; i < m_Ideas.GetSize(); ++i)
    if (m_Ideas[i] != nullptr && m_Ideas[i]->IsValid())
      ++count;
  return count;
}

int CCountry::GetFreeIdeasSlots() const
{
  int const allowed = m_pTechnology != nullptr ? m_pTechnology->GetAllowedIdeas() : 0;
  return allowed - GetCurrentAmountOfIdeas();
}

bool CCountry::HasModifier(CStaticModifier const* modifier)
{
  for (CTimedModifier const* timed : m_TemporaryModifiers)
    if (timed->GetModifier() == modifier)
      return true;
  return false;
}
