#include "game/country/distributionsetting.h"

#include "game/country/country.h"
#include "game/country/countrytext.h"
#include "game/rules/technology.h"
#include "game/rules/technologystatus.h"

CString CDistributeTreasury::GetName() const
{
  return GetLocalisedText("TECH_TRESURY_TITLE");
}

bool CDistributeStability::IsMaxed() const
{
  return m_pCountry->GetStability() >= CFixedPoint(3);
}

CString CDistributeStability::GetName() const
{
  return GetLocalisedText("TECH_STABILITY_TITLE");
}

bool CDistributeTechnology::IsMaxed() const
{
  return m_pCountry->GetTechnologyStatus()->IsMaxed(m_pTable);
}

CString CDistributeTechnology::GetTag() const
{
  return m_pTable->GetKey();
}

int CDistributeTechnology::GetLevel() const
{
  return m_pCountry->GetTechnologyStatus()->GetLevel(m_pTable);
}

CString CDistributeTechnology::GetName() const
{
  return GetLocalisedText("TECH_" + GetTag() + "_TITLE");
}
