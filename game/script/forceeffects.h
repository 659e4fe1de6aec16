#pragma once
// Effects that give the scope's country people and forces or take them away: a regiment or a
// ship in an army or navy of its own, leaders with rolled or given abilities, a new ruler, and
// the death of a named leader or ruler or the leave of an advisor.

#include "engine/foundation/string.h"
#include "game/country/leadertype.h"
#include "game/rules/subunitdefinition.h"
#include "game/script/effect.h"
#include "game/script/effectleaves.h"

class CAdvisor;
class CAdvisorType;
class CLeader;
class CProvince;

// One regiment or ship of the country's preferred type of a kind, in a new army or navy of
// its own at the location: a province id, or `this` (the outermost scope's province), `from`
// (its from-province) or `current` (the scope's own province). No location, or no valid
// type, makes nothing.
class CAddSubUnitEffect : public CIntEffect
{
public:
  explicit CAddSubUnitEffect(SubUnitType kind) : m_eKind(kind) {}
  void Assign(CToken const& token) override;
  void Execute(CEventScope& scope) override;
  CString GetDesc(CEventScope& scope) override;

  // The province the unit stands up in, first match of id, `this`, `from`, `current`; null
  // for none.
  CProvince* GetLocation(CEventScope const& scope) const;
  // The scope country's preferred definition of the kind; the null definition without one.
  CSubUnitDefinition const* GetType(CEventScope const& scope) const;
  bool IsCurrent() const { return m_bCurrent; }

private:
  SubUnitType m_eKind;
  bool m_bCurrent = false;
};

// A leader of the kind whose abilities are rolled from the value as strength; named from the
// country's ruler names.
class CCreateLeaderEffect : public CIntEffect
{
public:
  explicit CCreateLeaderEffect(LeaderType kind) : m_eKind(kind) {}
  void Execute(CEventScope& scope) override;
  CString GetDesc(CEventScope& scope) override;

private:
  LeaderType m_eKind;
};

// A leader of the kind with the block's name, shock, fire, siege and "manuever".
class CLeaderEffect : public CEffect
{
public:
  explicit CLeaderEffect(LeaderType kind) : m_eKind(kind) {}
  void ReadMember(CReader& reader, int token) override;
  void Execute(CEventScope& scope) override;
  CString GetDesc(CEventScope& scope) override;

  // The leader made and handed to the scope's country; null without a country. With `adopt`
  // the country destroys it with the game, else the caller gives it an owner.
  CLeader* Create(CEventScope const& scope, bool adopt) const;
  CString const& GetName() const { return m_Name; }

private:
  LeaderType m_eKind;
  CString m_Name;
  int m_nShock = 0;
  int m_nFire = 0;
  int m_nSiege = 0;
  int m_nManuever = 0;
};

// A new ruler from the block's name, DIP, MIL, ADM (0 where missing), regency and female;
// with a "leader" block its general joins the country and becomes the ruler's.
class CDefineRulerEffect : public CEffect
{
public:
  CDefineRulerEffect() : m_Leader(LEADER_GENERAL) {}
  void ReadMember(CReader& reader, int token) override;
  void Execute(CEventScope& scope) override;
  CString GetDesc(CEventScope& scope) override;

private:
  bool m_bLeader = false;
  CLeaderEffect m_Leader;
  CString m_Name;
  int m_nDIP = 0;
  int m_nMIL = 0;
  int m_nADM = 0;
  bool m_bRegency = false;
  bool m_bFemale = false;
};

// Every active leader of that name leaves the country; the units they led get none.
class CKillLeaderEffect : public CStringEffect
{
public:
  void Execute(CEventScope& scope) override;
  CString GetDesc(CEventScope& scope) override;
};

// The ruler of that name is succeeded; with `this` the outermost scope's ruler, whatever his
// name.
class CKillRulerEffect : public CStringEffect
{
public:
  void Assign(CToken const& token) override;
  void Execute(CEventScope& scope) override;
  CString GetDesc(CEventScope& scope) override;
};

// The first advisor of the type in the court leaves it and dies; a name of no type takes one
// at random (one draw from the scope's generator, none from an empty court).
class CRemoveAdvisorEffect : public CEffect
{
public:
  void Assign(CToken const& token) override;
  void Execute(CEventScope& scope) override;
  CString GetDesc(CEventScope& scope) override;

  // The advisor the effect takes; null for none.
  CAdvisor* Choose(CEventScope& scope) const;

private:
  CAdvisorType const* m_pType = nullptr;
};
