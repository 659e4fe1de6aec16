// The province view's explanations of production income, tax income, supply limit, revolt risk
// and maximum attrition, line by line, each following the calculation of its value and read
// from the same values. They format the model and change nothing.
#include <cstdio>

#include "game/country/country.h"
#include "game/country/countrytext.h"
#include "game/map/province.h"
#include "game/rules/building.h"
#include "game/rules/modifierdefinition.h"
#include "game/rules/tradegoods.h"

namespace
{
// The gold a goldtype province yields per unit of production size.
constexpr int GOLD_PER_PRODUCTION_SIZE = 40;
// Nationalism lasts thirty calendar years after the change of owner.
constexpr long long NATIONALISM_DAYS = 30 * 365;

CString Text(char const* key)
{
  return GetLocalisedText(CString(key));
}

// Money with two decimals, in yellow, followed by the money sign.
CString Money(CFixedPoint amount)
{
  return " \xA7Y" + CString(amount, 2) + "\xA4\xA7W\n";
}

// A set's value of the key explained by the sets it was summed from.
CString Explain(CModifier const& set, ModifierType type)
{
  return set.GetDescriptionFor(type, CFixedPoint(1));
}

CString ExplainGlobal(CCountry const* country, ModifierType type)
{
  return country != nullptr ? Explain(country->GetGlobalModifier(), type) : CString();
}

CString Percent(float value)
{
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  return CString(text);
}
} // namespace

CString CProvince::GetProductionIncomeDescription() const
{
  CString text;
  if (m_pTradeGoods->IsGoldType())
    text = Text("PROV_PROD_GOLD") + Money(GetProductionSize() * CFixedPoint(GOLD_PER_PRODUCTION_SIZE));
  else
  {
    text = Text("PROV_PROD_GOODS") + Money(GetTradeValue());
    CCountry* controller = CountryOf(m_Controller);
    CFixedPoint const efficiency = controller != nullptr ? controller->GetProductionEfficiency() : CFixedPoint();
    CText line = CCreateText(__FILE__, __LINE__)("PROV_PROD_EFF");
    line.Set("VALUE", "\xA7G" + Percent(efficiency.Get() * 100.0f) + "\xA7W");
    text += FinishText(line) + "\n";
  }
  CFixedPoint total = GetProductionIncome();
  CFixedPoint const manufactory = GetManufactoryIncome();
  if (manufactory > CFixedPoint())
  {
    total += manufactory;
    // Only the first manufactory earns, and only it is named.
    for (int i = 0; i < m_Buildings.GetSize(); ++i)
      if (m_Buildings[i]->IsValid() && m_Buildings[i]->IsManufactory())
      {
        text += m_Buildings[i]->GetName() + Money(manufactory);
        break;
      }
  }
  return text + Text("PROV_PROD_TOTAL") + Money(total);
}

CString CProvince::GetCurrentTaxIncomeDescription() const
{
  CCountry const* controller = CountryOf(m_Controller);
  CString text = Text("BASE") + " " + CString(m_BaseTax.GetTruncated()) + "\n";
  text += Explain(m_Modifier, MT_tax_income) + "\n";
  // The tax factor starts from nothing.
  text += Text("BASE") + " \xA7Y" + "0%\xA7W\n";
  text += Explain(m_Modifier, MT_local_tax_modifier) + "\n";
  if (IsTaxedOverseas())
    text += ExplainGlobal(controller, MT_overseas_income) + "\n";
  text += ExplainGlobal(controller, MT_global_tax_modifier) + "\n";
  CFixedPoint const direct = m_Modifier.GetValue(MT_direct_tax_percentage);
  text += Text("DIRECT_TAX") + " \xA7G" + CString(direct.Get() * 100.0f, 1) + "%\xA7W " + Text("DIRECT_TAX2") + "\n";
  return text + Explain(m_Modifier, MT_direct_tax_percentage) + "\n";
}

CString CProvince::GetSupplyLimitDescription(CCountryTag const& tag) const
{
  CString text = Text("BASE") + " " + CString((CFixedPoint(1) + m_Modifier.GetValue(MT_supply_limit)).Get(), 1) + "\n";
  char const* key = nullptr;
  int const factor = GetSupplyAccess(tag, &key);
  if (key != nullptr)
    text += Text(key) + " x" + CString(factor) + "\n";
  return text + Text("FROM_TECHNOLOGY") + ": x" + CString(CFixedPoint(1) + GetTechnologySupplyLimit(tag), 2) + "\n";
}

CString CProvince::GetRevoltRiskDescription() const
{
  CString text;
  if (m_BaseRevoltRisk > CFixedPoint())
    text = Text("BASE") + "\xA7R+" + CString(m_BaseRevoltRisk, 2) + "\xA7W\n";
  // The province's own lines start on a line of their own after any global ones.
  CString const global = ExplainGlobal(CountryOf(m_Controller), MT_global_revolt_risk);
  text += global;
  if (!global.IsEmpty())
    text += "\n";
  text += Explain(m_Modifier, MT_local_revolt_risk);
  int const nationalism = GetNationalism();
  if (nationalism != 0)
  {
    CQRVDate ends = FindLastOwnerChange(&GetHistory(), m_Owner);
    ends += NATIONALISM_DAYS * CQRVDate::nMySecondsInDay;
    text += "\n(" + Text("NATIONALISM_LASTS") + " " + ends.GetLongQRVString() + ")";
  }
  if (nationalism > 0)
    text += "\n";
  CModifierDefinition const* minimum = CModifier::GetDefinition(MT_minimum_revolt_risk);
  return text + (minimum != nullptr ? minimum->GetName() : CString()) + ": \xA7Y" +
         CString(m_Modifier.GetValue(MT_minimum_revolt_risk), 2) + "%\xA7W\n";
}

CString CProvince::GetMaxAttritionDescription() const
{
  return Explain(m_Modifier, MT_max_attrition);
}
