#pragma once
// The outliner's rows of battles and sieges the player's country takes part in, one per
// province: a land battle (CCombatMember), a naval battle (CNavalCombatMember), a siege the
// player's units lay (CSiegeMember) and a siege of a province the player controls
// (CEnemySiegeMember).
//
// A battle row shows the province's name and both sides' forces, attacker first, the player's
// side green and the other red (the sides fixed when the row is made); a click selects the
// player's first unit in the battle. A siege row shows the siege's progress in percent, green
// (at most 100) for the player's own siege and red for a siege of the player's province; a
// click centres the map on the province and selects the player's first besieging unit.
//
// The rows keep no reference to the combat or the siege: they lock the province's weak one
// for each use. Once the combat or the siege has ended, the text keeps its last value and the
// tooltip is empty until the panel drops the row at its next pass.

#include "game/screens/outlinermember.h"

class CCombat;
class CCombatant;

class CCombatRowBase : public CProvinceKeyedMember
{
public:
  void Update() override;
  bool HasGuiObject(CGuiObject* object) const override;
  // Selects the player's first unit in the battle, preferring the attacking side.
  void OnClick() override;
  bool PlayerAttacks() const { return m_bPlayerAttacks; }

protected:
  explicit CCombatRowBase(CProvince* province);
  // Made by the derived row once its values are known.
  void Start();
  // Both sides' values as the row shows them.
  virtual void Values(CCombat const& combat, float& attacker, float& defender) const = 0;
  // A value as the status text writes it.
  virtual CString Number(float value) const = 0;
  // The attacker's colour then the defender's: the player's side green.
  char const* PlayerColour(bool attackerSide) const;
  CString StatusText() const;

  bool m_bPlayerAttacks = false;
  float m_fAttacker = 0.0f;
  float m_fDefender = 0.0f;
};

class CCombatMember : public CCombatRowBase
{
public:
  explicit CCombatMember(CProvince* province);
  EOutLinerMemberType GetType() const override { return OUTLINER_COMBAT; }
  // Each side's heading, countries, commander (when any) and men of the three arms.
  CToolTip GetTooltip(CGuiObject* object) const override;

protected:
  void Values(CCombat const& combat, float& attacker, float& defender) const override;
  CString Number(float value) const override { return VisualStrengthOf(value); }

private:
  CString SideLines(CCombatant const& side, char const* heading, char const* colour) const;
};

class CNavalCombatMember : public CCombatRowBase
{
public:
  explicit CNavalCombatMember(CProvince* province);
  EOutLinerMemberType GetType() const override { return OUTLINER_NAVAL_COMBAT; }
  // The battle's name, then each side's commander (when any) and the ships shown.
  CToolTip GetTooltip(CGuiObject* object) const override;

protected:
  void Values(CCombat const& combat, float& attacker, float& defender) const override;
  CString Number(float value) const override { return CString(value); }
};

class CSiegeRowBase : public CProvinceKeyedMember
{
public:
  void Update() override;
  bool HasGuiObject(CGuiObject* object) const override;
  // The siege's name, latest outcome, breach and progress.
  CToolTip GetTooltip(CGuiObject* object) const override;
  void OnClick() override;

  // The progress of a result in percent, 12.5 a point, rounded half to even.
  static CString OwnPercent(int result);
  static CString EnemyPercent(int result);

protected:
  explicit CSiegeRowBase(CProvince* province);
  // Made by the derived row: the result and its percentage.
  void Start();
  virtual CString PercentText(int result) const = 0;

  int m_nResult = 0;
};

class CSiegeMember : public CSiegeRowBase
{
public:
  explicit CSiegeMember(CProvince* province);
  EOutLinerMemberType GetType() const override { return OUTLINER_SIEGE; }

protected:
  CString PercentText(int result) const override { return OwnPercent(result); }
};

class CEnemySiegeMember : public CSiegeRowBase
{
public:
  explicit CEnemySiegeMember(CProvince* province);
  EOutLinerMemberType GetType() const override { return OUTLINER_ENEMY_SIEGE; }

protected:
  CString PercentText(int result) const override { return EnemyPercent(result); }
};
