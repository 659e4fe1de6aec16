/*
 * Carries out the effects that change a country's numbers and builds those whose key is a policy
 * or technology table name. Each Execute resolves the scope to a country record through one shared
 * helper, does nothing when there is none, and hands its value to that record. Fixed keys reach
 * their classes through the table filled in RegisterCountryStandingEffects. Names that exist only
 * in the rule databases go through CreateRuleNameEffect instead.
 */
#include "game/script/countrystandingeffects.h"

#include "engine/foundation/keywords.h"
#include "game/country/country.h"
#include "game/country/policy.h"
#include "game/rules/technology.h"
#include "game/rules/technologystatus.h"
#include "game/script/effectfamilies.h"
#include "game/script/eventscope.h"

namespace
{
// The scope's country record; null only while the database holds none.
CCountry* Country(CEventScope const& scope)
{
  // Uses the triggers' own lookup, so a condition and an effect run on one scope mean the same
  // country.
  return CTrigger::GetScopeCountry(scope);
}
}

void CTreasuryEffect::Execute(CEventScope& scope)
{
  CCountry* country = Country(scope);
  if (country == nullptr)
    return;
  // The sign picks the ledger side and both calls get a magnitude: a value of -25 books an expense
  // of 25. Zero takes the expense branch and books 0.
  if (m_Value > CFixedPoint())
    country->AddIncome(INCOME_EVENT, m_Value);
  else
    country->AddExpense(EXPENSE_EVENTS, -m_Value);
}

// The signed value goes straight to the country, so a negative one lowers the number. The other
// plain Add effects below work the same way.
void CPrestigeEffect::Execute(CEventScope& scope)
{
  if (CCountry* country = Country(scope))
    country->AddPrestige(m_Value);
}

void CStabilityEffect::Execute(CEventScope& scope)
{
  CCountry* country = Country(scope);
  if (country == nullptr)
    return;
  // The two directions are separate calls that each take a magnitude, so -2 becomes
  // DecreaseStability(2).
  if (m_Value > CFixedPoint())
    country->IncreaseStability(m_Value);
  else
    country->DecreaseStability(-m_Value);
}

void CInflationEffect::Execute(CEventScope& scope)
{
  if (CCountry* country = Country(scope))
    country->AddInflation(m_Value);
}

void CBadboyEffect::Execute(CEventScope& scope)
{
  if (CCountry* country = Country(scope))
    country->AddBadboy(m_Value);
}

void CManpowerEffect::Execute(CEventScope& scope)
{
  if (CCountry* country = Country(scope))
    country->AddManpower(m_Value);
}

void CArmyTraditionEffect::Execute(CEventScope& scope)
{
  if (CCountry* country = Country(scope))
    country->AddArmyTradition(m_Value);
}

void CNavyTraditionEffect::Execute(CEventScope& scope)
{
  if (CCountry* country = Country(scope))
    country->AddNavyTradition(m_Value);
}

void CWarexhaustionEffect::Execute(CEventScope& scope)
{
  if (CCountry* country = Country(scope))
    country->AddWarExhaustion(m_Value);
}

// Replaces the loan size instead of adding to it.
void CLoanSizeEffect::Execute(CEventScope& scope)
{
  if (CCountry* country = Country(scope))
    country->SetLoanSize(m_Value.GetTruncated());
}

void CEnvoyEffect::Execute(CEventScope& scope)
{
  if (CCountry* country = Country(scope))
    country->AddEnvoy(m_eType, m_Value);
}

void CPolicyEffect::Execute(CEventScope& scope)
{
  CCountry* country = Country(scope);
  if (country == nullptr || m_pPolicy == nullptr)
    return;
  int const index = m_pPolicy->GetIndex();
  // ChangePolicy takes a target position, not a step, so the current one is read first: a slider
  // at 2 with the value -3 is sent to -1. A country without a slider at this index is left alone.
  if (CPolicy const* policy = country->GetPolicy(index))
    country->ChangePolicy(index, policy->GetPosition() + m_Value.GetTruncated(), true);
}

void CTechnologyInvestmentEffect::Execute(CEventScope& scope)
{
  CCountry* country = Country(scope);
  if (country == nullptr || country->GetTechnologyStatus() == nullptr)
    return;
  country->GetTechnologyStatus()->UpdateResearch(m_pTable, m_Value);
}

// ---- registration ----

CEffect* CreateRuleNameEffect(CString const& name)
{
  // Policies are asked first, so a name held by both databases becomes a policy effect. Null tells
  // the caller that the name is neither.
  if (CPolicyDefinition const* policy = CPolicyDataBase::AccessInstance()->GetPolicy(name))
    return new CPolicyEffect(policy);
  if (CTechnologyTable const* table = CTechnologyDataBase::AccessInstance()->GetTable(name))
    return new CTechnologyInvestmentEffect(table);
  return nullptr;
}

void RegisterCountryStandingEffects(CScriptKeywordTable<CEffect>& table)
{
  table.Register(KW_treasury, [] { return new CTreasuryEffect(); });
  table.Register(KW_prestige, [] { return new CPrestigeEffect(); });
  table.Register(KW_stability, [] { return new CStabilityEffect(); });
  table.Register(KW_inflation, [] { return new CInflationEffect(); });
  table.Register(KW_badboy, [] { return new CBadboyEffect(); });
  table.Register(KW_manpower, [] { return new CManpowerEffect(); });
  table.Register(KW_army_tradition, [] { return new CArmyTraditionEffect(); });
  table.Register(KW_navy_tradition, [] { return new CNavyTraditionEffect(); });
  table.Register(KW_war_exhaustion, [] { return new CWarexhaustionEffect(); });
  // The five envoy classes differ only in the pool type they pass to CEnvoyEffect, whose Execute
  // they share.
  table.Register(KW_colonists, [] { return new CColonistsEffect(); });
  table.Register(KW_merchants, [] { return new CMerchantsEffect(); });
  table.Register(KW_missionaries, [] { return new CMissionariesEffect(); });
  table.Register(KW_spies, [] { return new CSpiesEffect(); });
  table.Register(KW_diplomats, [] { return new CDiplomatsEffect(); });
  table.Register(KW_loan_size, [] { return new CLoanSizeEffect(); });
}
