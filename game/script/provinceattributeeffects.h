#pragma once
// Effects on the scope's province: its cores, numbers (base tax, city size, revolt risk,
// manpower, natives), culture, trade goods, buildings, flags, timed modifiers, membership of the
// empire, its centre of trade and who has discovered it. The religion effect is the country's
// (countryidentityeffects.h), converting the province when the scope has one. Each effect acts
// on the province of the scope's id and changes nothing when that id names no province of the
// world (ids come from mod files and commands); every setter files its change, dated today, in
// the province's history. The province keeps its numbers in their bounds.

#include "game/script/countryidentityeffects.h"

class CBuilding;
class CProvince;
class CTradeGoods;

// A province id, or a mark: `this` (the core goes to the event's own country), `from` (the core
// is put on the scope's from-province) or `emperor` (the core goes to the emperor). Id 0 stands
// for the scope's province. A repeated core is logged by the province and changes nothing.
class CAddCoreEffect : public CEffect
{
public:
  void Assign(CToken const& token) override;
  void Execute(CEventScope& scope) override;
  CString GetDesc(CEventScope& scope) override;
  bool IsEmperor() const { return m_bEmperor; }
  int GetProvince() const { return m_nProvince; }

private:
  bool m_bEmperor = false;
  int m_nProvince = 0;
};

// With `this` the event's own country loses its core on the scope's province; otherwise the
// scope's country loses the one on the from-province (`from`) or on the province of the value.
class CRemCoreEffect : public CIntEffect
{
public:
  void Execute(CEventScope& scope) override;
  CString GetDesc(CEventScope& scope) override;
};

#define DECLARE_PROVINCE_EFFECT(Class, Base)    \
  class Class : public Base                     \
  {                                             \
  public:                                       \
    void Execute(CEventScope& scope) override;  \
    CString GetDesc(CEventScope& scope) override; \
  };

// Each adds its value to the province's number.
DECLARE_PROVINCE_EFFECT(CBaseTaxEffect, CIntEffect)
DECLARE_PROVINCE_EFFECT(CCitySizeEffect, CIntEffect)
DECLARE_PROVINCE_EFFECT(CRevoltRiskEffect, CValueEffect)
DECLARE_PROVINCE_EFFECT(CChangeManpowerEffect, CValueEffect)
DECLARE_PROVINCE_EFFECT(CNativeSizeEffect, CIntEffect)
DECLARE_PROVINCE_EFFECT(CNativeFerocityEffect, CIntEffect)
DECLARE_PROVINCE_EFFECT(CNativeHostilenessEffect, CIntEffect)
// The culture named, or with `this` the primary culture of the event's own country.
DECLARE_PROVINCE_EFFECT(CProvinceCultureEffect, CCultureEffect)
DECLARE_PROVINCE_EFFECT(CSetProvinceFlagEffect, CFlagEffect)
DECLARE_PROVINCE_EFFECT(CClrProvinceFlagEffect, CFlagEffect)
// Each execution appends one more timed modifier ending today plus the duration.
DECLARE_PROVINCE_EFFECT(CAddProvinceModifierEffect, CAddModifierEffect)
DECLARE_PROVINCE_EFFECT(CRemoveProvinceModifierEffect, CRemoveModifierEffect)
// yes joins the empire (or founds a centre of trade); no leaves it.
DECLARE_PROVINCE_EFFECT(CHREEffect, CBoolEffect)
DECLARE_PROVINCE_EFFECT(CCoTEffect, CBoolEffect)
// For the country of the scope's parent scope as it is stored (no owner stands in for it):
// yes discovers the province, no hides it again.
DECLARE_PROVINCE_EFFECT(CDiscoverEffect, CBoolEffect)

class CTradeGoodsEffect : public CEffect
{
public:
  void Assign(CToken const& token) override;
  void Execute(CEventScope& scope) override;
  CString GetDesc(CEventScope& scope) override;
  CTradeGoods* GetTradeGoods() const { return m_pGoods; }

private:
  CTradeGoods* m_pGoods = nullptr;  // not owned
};

// A building by name. Adding a building held already, or removing one the province lacks,
// still files a history entry.
class CBuildingEffect : public CEffect
{
public:
  void Assign(CToken const& token) override;
  CBuilding* GetBuilding() const { return m_pBuilding; }

protected:
  CBuilding* m_pBuilding = nullptr;  // not owned
};
DECLARE_PROVINCE_EFFECT(CAddBuildingEffect, CBuildingEffect)
DECLARE_PROVINCE_EFFECT(CRemoveBuildingEffect, CBuildingEffect)

#undef DECLARE_PROVINCE_EFFECT
