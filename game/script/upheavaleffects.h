#pragma once
// Effects that set armed trouble loose in the scope's province or hand it to another country:
// natives, pirates and rebels rise, a running siege moves, the controller changes, the province
// secedes or is colonised. Each acts on the province of the scope's id and changes nothing when
// the id names no province of the world. The armies, sieges and colonists are the work of
// their own classes, reached through CEffectOperations (game/script/effectoperations.h).

#include "game/script/effectleaves.h"

#define DECLARE_UPHEAVAL_EFFECT(Class, Base)    \
  class Class : public Base                     \
  {                                             \
  public:                                       \
    void Execute(CEventScope& scope) override;  \
    CString GetDesc(CEventScope& scope) override; \
  };

// The value as the natives' strength factor.
DECLARE_UPHEAVAL_EFFECT(CCreateNativeEffect, CIntEffect)
// The value is not used.
DECLARE_UPHEAVAL_EFFECT(CCreatePirateEffect, CIntEffect)
// Rebels per manpower: the army has value x the province's manpower regiments, truncated, and
// never fewer than one.
DECLARE_UPHEAVAL_EFFECT(CCreateRevoltEffect, CIntEffect)
// Moves a running siege by the value; nothing without a siege.
DECLARE_UPHEAVAL_EFFECT(CChangeSiegeEffect, CIntEffect)
// The province passes whole (control and ownership) to the country of the value.
DECLARE_UPHEAVAL_EFFECT(CSecedeProvinceEffect, CDiplomaticEffect)
// The number of colonists of the country owning the parent scope's province, each completed at
// once in the scope's province.
DECLARE_UPHEAVAL_EFFECT(CCreateColonyEffect, CIntEffect)

#undef DECLARE_UPHEAVAL_EFFECT

// Control passes to a tag, or through the parent scope: `this` its country (or the owner of its
// province when it has none), `from` its from-country (or the owner of its from-province).
class CChangeControllerEffect : public CEffect
{
public:
  void Assign(CToken const& token) override;
  void Execute(CEventScope& scope) override;
  CString GetDesc(CEventScope& scope) override;
  CCountryTag GetTarget(CEventScope& scope) const;
  CCountryTag const& GetTag() const { return m_Tag; }

private:
  CCountryTag m_Tag;  // "---" until read, and for an unknown tag
};
