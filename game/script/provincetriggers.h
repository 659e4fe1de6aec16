#pragma once
// Conditions on the state of the scope's province: colony, siege, centre-of-trade seat, port,
// membership of the empire, script flags, timed modifiers, buildings, trade good, continent,
// natives, city size, revolt risks, and its id. A scope without a province fails the yes/no,
// size and risk conditions at once; the named ones examine the world's placeholder province
// instead. Sizes and risks compare strictly: `citysize = 1000` needs more than 1000.
//
// The named ones bind their entry once, when read. A name that binds nothing is shown as
// written; `has_building` and `trade_goods` are then false everywhere, `continent` holds where
// a province lies on no continent, and `has_province_modifier` logs the name and never holds.

#include "game/script/triggerleaf.h"

class CBuilding;
class CContinent;
class CStaticModifier;
class CTradeGoods;

DECLARE_TRIGGER_LEAF(CIsColonyTrigger, CBoolTrigger)
DECLARE_TRIGGER_LEAF(CHasSiegeTrigger, CBoolTrigger)
// The province is the seat of its centre of trade; lying in a centre's area is not enough.
DECLARE_TRIGGER_LEAF(CHasCotTrigger, CBoolTrigger)
DECLARE_TRIGGER_LEAF(CPortTrigger, CBoolTrigger)
DECLARE_TRIGGER_LEAF(CHRETrigger, CBoolTrigger)

DECLARE_TRIGGER_LEAF(CNativeSizeTrigger, CFixedIntTrigger)
DECLARE_TRIGGER_LEAF(CNativeFerocityTrigger, CIntTrigger)
DECLARE_TRIGGER_LEAF(CNativeHostilenessTrigger, CIntTrigger)
DECLARE_TRIGGER_LEAF(CCitySizeTrigger, CFixedIntTrigger)
DECLARE_TRIGGER_LEAF(CPureRevoltRiskTrigger, CFixedIntTrigger)
DECLARE_TRIGGER_LEAF(CRevoltRiskTrigger, CFixedIntTrigger)
// The scope's province id itself; `this` and `from` read as 0 (no province).
DECLARE_TRIGGER_LEAF(CProvinceIdTrigger, CIntTrigger)

// A set flag of the province's flags; a question never enters the name.
class CHasProvinceFlagTrigger : public CTrigger
{
public:
  void Assign(CToken const& token) override;
  bool Evaluate(CEventScope& scope) const override;
  CString GetToolTip(CEventScope& scope, bool negated, int indent) const override;

private:
  CString m_Flag;
};

// The named entries, each with the name as written for a line when it bound nothing.
class CHasProvinceModifierTrigger : public CTrigger
{
public:
  void Assign(CToken const& token) override;
  bool Evaluate(CEventScope& scope) const override;
  CString GetToolTip(CEventScope& scope, bool negated, int indent) const override;

private:
  CStaticModifier const* m_pModifier = nullptr;
  CString m_Name;
};

class CHasBuildingTrigger : public CTrigger
{
public:
  void Assign(CToken const& token) override;
  bool Evaluate(CEventScope& scope) const override;
  CString GetToolTip(CEventScope& scope, bool negated, int indent) const override;

private:
  CBuilding const* m_pBuilding = nullptr;
  CString m_Name;
};

class CTradeGoodsTrigger : public CTrigger
{
public:
  void Assign(CToken const& token) override;
  bool Evaluate(CEventScope& scope) const override;
  CString GetToolTip(CEventScope& scope, bool negated, int indent) const override;

private:
  CTradeGoods const* m_pGoods = nullptr;
  CString m_Name;
};

// Continent tags compare exactly, letter case included.
class CContinentTrigger : public CTrigger
{
public:
  void Assign(CToken const& token) override;
  bool Evaluate(CEventScope& scope) const override;
  CString GetToolTip(CEventScope& scope, bool negated, int indent) const override;

private:
  CContinent const* m_pContinent = nullptr;
  CString m_Name;
};
