#pragma once
// Effects on the numbers of the scope's country: treasury, prestige, stability, inflation,
// badboy, manpower, army and navy tradition, war exhaustion, the five envoy pools and the size
// of its loans, each one "key = value" line; and the two lines whose key is a rule name: a
// policy (moves the slider by the value) and a technology table (invests the value in it).
// Each acts on the scope's country (the null country for a scope without one) and ignores the
// province; the country keeps its numbers in their bounds. A `this` or `from` value is 0.
//
//   treasury       income (> 0) or expense (<= 0) booked as an event, on the treasury at once
//   stability      whole steps through IncreaseStability / DecreaseStability
//   colonists, merchants, missionaries, spies, diplomats   envoys added to that pool
//   loan_size      the new size of the country's loans, the value truncated

#include "game/country/envoy.h"
#include "game/script/effectleaves.h"

class CPolicyDefinition;
class CTechnologyTable;

#define DECLARE_COUNTRY_EFFECT(Class, Base)      \
  class Class : public Base                      \
  {                                              \
  public:                                        \
    void Execute(CEventScope& scope) override;   \
    CString GetDesc(CEventScope& scope) override; \
  };

DECLARE_COUNTRY_EFFECT(CTreasuryEffect, CValueEffect)
DECLARE_COUNTRY_EFFECT(CPrestigeEffect, CValueEffect)
DECLARE_COUNTRY_EFFECT(CStabilityEffect, CIntEffect)
DECLARE_COUNTRY_EFFECT(CInflationEffect, CValueEffect)
DECLARE_COUNTRY_EFFECT(CBadboyEffect, CValueEffect)
DECLARE_COUNTRY_EFFECT(CManpowerEffect, CValueEffect)
DECLARE_COUNTRY_EFFECT(CArmyTraditionEffect, CValueEffect)
DECLARE_COUNTRY_EFFECT(CNavyTraditionEffect, CValueEffect)
DECLARE_COUNTRY_EFFECT(CWarexhaustionEffect, CValueEffect)
DECLARE_COUNTRY_EFFECT(CLoanSizeEffect, CIntEffect)

#undef DECLARE_COUNTRY_EFFECT

// Envoys added to the pool of one type.
class CEnvoyEffect : public CIntEffect
{
public:
  explicit CEnvoyEffect(EnvoyType type) : m_eType(type) {}
  void Execute(CEventScope& scope) override;
  CString GetDesc(CEventScope& scope) override;
  EnvoyType GetType() const { return m_eType; }

private:
  EnvoyType m_eType;
};

class CColonistsEffect : public CEnvoyEffect
{
public:
  CColonistsEffect() : CEnvoyEffect(ENVOY_COLONIST) {}
};
class CMerchantsEffect : public CEnvoyEffect
{
public:
  CMerchantsEffect() : CEnvoyEffect(ENVOY_MERCHANT) {}
};
class CMissionariesEffect : public CEnvoyEffect
{
public:
  CMissionariesEffect() : CEnvoyEffect(ENVOY_MISSIONARY) {}
};
class CSpiesEffect : public CEnvoyEffect
{
public:
  CSpiesEffect() : CEnvoyEffect(ENVOY_SPY) {}
};
class CDiplomatsEffect : public CEnvoyEffect
{
public:
  CDiplomatsEffect() : CEnvoyEffect(ENVOY_DIPLOMAT) {}
};

// A policy name as key: the slider moves by the value (kept within -5..5 by the country).
class CPolicyEffect : public CIntEffect
{
public:
  explicit CPolicyEffect(CPolicyDefinition const* policy) : m_pPolicy(policy) {}
  void Execute(CEventScope& scope) override;
  // Steps towards the slider's left end (a negative value) or its right end, never negative.
  CString GetDesc(CEventScope& scope) override;
  CPolicyDefinition const* GetPolicy() const { return m_pPolicy; }

private:
  CPolicyDefinition const* m_pPolicy; // in the policy database; not owned
};

// A technology table name as key: the value is invested in the table; one execution gains at
// most one level and keeps the rest of the points invested.
class CTechnologyInvestmentEffect : public CIntEffect
{
public:
  explicit CTechnologyInvestmentEffect(CTechnologyTable const* table) : m_pTable(table) {}
  void Execute(CEventScope& scope) override;
  CString GetDesc(CEventScope& scope) override;
  CTechnologyTable const* GetTable() const { return m_pTable; }

private:
  CTechnologyTable const* m_pTable; // in the technology database; not owned
};
