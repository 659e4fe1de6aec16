#pragma once
// Effects between the scope's country and another: casus belli, opinion, war, alliances and
// royal marriages, the revolution's target, inheritance and released countries, a new tag,
// merchants sent to or withdrawn from the scope province's centre of trade, and further events.
// A treaty or a war is a diplomatic action built, executed at once and deleted, so its own rules
// apply without a request or an answer. What needs a class not built yet goes through
// CEffectOperations (game/script/effectoperations.h).

#include "game/country/countrytag.h"
#include "engine/foundation/fixedpoint.h"
#include "game/script/effect.h"
#include "game/script/effectleaves.h"

// A country named by a tag, `this` or `from`, both marks read through the outermost scope:
// `this` its country (the owner of its province when it has none), `from` its from-country
// (the owner of its from-province when that is none).
class CCountryTargetEffect : public CEffect
{
public:
  void Assign(CToken const& token) override;
  CCountryTag GetTarget(CEventScope& scope) const;
  CCountryTag const& GetTag() const { return m_Tag; }

protected:
  CCountryTag m_Tag;
};

// The scope's country gains a casus belli on the target (none on itself).
class CCasusBelliEffect : public CDiplomaticEffect
{
public:
  void Execute(CEventScope& scope) override;
  CString GetDesc(CEventScope& scope) override;
};

// The target gains a casus belli on the scope's country.
class CReversedCasusBelliEffect : public CDiplomaticEffect
{
public:
  void Execute(CEventScope& scope) override;
  CString GetDesc(CEventScope& scope) override;
};

// The scope's country takes the target over.
class CInheritEffect : public CDiplomaticEffect
{
public:
  void Execute(CEventScope& scope) override;
  CString GetDesc(CEventScope& scope) override;
};

// The target becomes independent with its cores the scope's country owns; nothing without one.
class CReleaseEffect : public CDiplomaticEffect
{
public:
  void Execute(CEventScope& scope) override;
  CString GetDesc(CEventScope& scope) override;
};

// A block: `who` (a tag, `this` or `from`) and `value`. The target's opinion of the scope's
// country plus the value becomes the opinion of both of each other, within -200..200.
class CRelationEffect : public CCountryTargetEffect
{
public:
  void ReadMember(CReader& reader, int token) override;
  void Execute(CEventScope& scope) override;
  CString GetDesc(CEventScope& scope) override;
  CFixedPoint GetValue() const { return m_Value; }

private:
  CFixedPoint m_Value;
};

// War on the target, without the declarer's stability cost.
class CWarEffect : public CCountryTargetEffect
{
public:
  void Execute(CEventScope& scope) override;
  CString GetDesc(CEventScope& scope) override;
};

// An alliance with the target, as an accepted proposal: no answer is asked.
class CCreateAllianceEffect : public CCountryTargetEffect
{
public:
  void Execute(CEventScope& scope) override;
  CString GetDesc(CEventScope& scope) override;
};

// A royal marriage with the target, as an accepted proposal.
class CCreateMarriageEffect : public CCountryTargetEffect
{
public:
  void Execute(CEventScope& scope) override;
  CString GetDesc(CEventScope& scope) override;
};

// The target becomes the revolution's target, with its history entry.
class CSetRevolutionTargetEffect : public CCountryTargetEffect
{
public:
  void Execute(CEventScope& scope) override;
  CString GetDesc(CEventScope& scope) override;
};

// A possible vassal (a tag, `this`, `from`, or `random`: one of the scope country's possible
// vassals, one draw from the scope's generator; a tag of no country reads as `random`) released
// as the scope country's vassal. A country that is no possible vassal is left alone.
class CReleaseVassalEffect : public CEffect
{
public:
  void Assign(CToken const& token) override;
  CCountryTag GetTarget(CEventScope& scope) const;
  void Execute(CEventScope& scope) override;
  CString GetDesc(CEventScope& scope) override;
  bool IsRandom() const { return m_bRandom; }
  CCountryTag const& GetTag() const { return m_Tag; }

private:
  CCountryTag m_Tag;
  bool m_bRandom = false;
};

// The scope's country continues under the new tag.
class CChangeTagEffect : public CEffect
{
public:
  void Assign(CToken const& token) override;
  void Execute(CEventScope& scope) override;
  CString GetDesc(CEventScope& scope) override;
  CCountryTag const& GetTag() const { return m_Tag; }

private:
  CCountryTag m_Tag;
};

// `this`, `from`, or `random`: among the placed merchants of the scope province's centre of
// trade, one of a country that is neither the parent target nor the from-country (one draw
// from the scope's generator); "---" otherwise.
class CMerchantEffect : public CEffect
{
public:
  void Assign(CToken const& token) override;
  CCountryTag GetTarget(CEventScope& scope) const;

protected:
  bool m_bRandom = false;
};

// The target's merchant record in the centre gets a merchant under way, arriving today.
class CSendMerchantEffect : public CMerchantEffect
{
public:
  void Execute(CEventScope& scope) override;
  CString GetDesc(CEventScope& scope) override;
};

// The target's merchant record in the centre loses one merchant (never below none).
class CRemoveMerchantEffect : public CMerchantEffect
{
public:
  void Execute(CEventScope& scope) override;
  CString GetDesc(CEventScope& scope) override;
};

// The event of the id fired on a new scope: the scope's country (or province), and as "from"
// the outermost scope's country, or its province when it has no country.
class CCountryEventEffect : public CIntEffect
{
public:
  void Execute(CEventScope& scope) override;
  CString GetDesc(CEventScope& scope) override;
};

class CProvinceEventEffect : public CIntEffect
{
public:
  void Execute(CEventScope& scope) override;
  CString GetDesc(CEventScope& scope) override;
};
