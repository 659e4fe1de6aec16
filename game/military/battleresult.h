#pragma once
// The lasting record of one land or naval battle of a war: where it was fought, its name, what
// each side brought and lost, and whether the attacker won. The war keeps these for its war
// score and history, so they come back from saved games and from the history files of wars.

#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"
#include "game/rules/subunitdefinition.h"

class CProvince;

class CBattleSide : public CPersistent
{
public:
  int GetEngaged(SubUnitType type) const { return m_Engaged[type]; }
  void SetEngaged(SubUnitType type, int value) { m_Engaged[type] = value; }
  int GetTotalEngaged() const;
  int GetLosses() const { return m_nLosses; }
  void SetLosses(int losses) { m_nLosses = losses; }
  // Losses over the sum of the engaged numbers; 0 when that sum is 0 or less.
  CFixedPoint GetLossRatio() const;

  // The engaged numbers above 0 (cavalry, galley, light_ship, big_ship, artillery, infantry,
  // transport), then always `losses`.
  void WriteMembers(CWriter& writer) override;
  // Outside a saved game `losses` is a percentage of what was engaged so far.
  void ReadMember(CReader& reader, int token) override;

private:
  int m_Engaged[SUBUNIT_TYPE_COUNT] = {};
  int m_nLosses = 0;
};

class CBattleResult : public CPersistent
{
public:
  CBattleSide& GetAttacker() { return m_Attacker; }
  CBattleSide& GetDefender() { return m_Defender; }
  CBattleSide const& GetAttacker() const { return m_Attacker; }
  CBattleSide const& GetDefender() const { return m_Defender; }
  bool WasWin() const { return m_bAttackerWon; }
  void SetWin(bool won) { m_bAttackerWon = won; }
  CProvince* GetLocation() const { return m_pLocation; }
  void SetLocation(CProvince* province) { m_pLocation = province; }
  CString const& GetName() const { return m_Name; }
  void SetName(CString const& name) { m_Name = name; }
  // Exchanges the sides and negates the outcome; name and location stay.
  void Invert();

  // `name`, `location` (only when there is one), `result`, `attacker`, `defender`.
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;

private:
  CBattleSide m_Attacker;
  CBattleSide m_Defender;
  bool m_bAttackerWon = false;
  CProvince* m_pLocation = nullptr; // not owned
  CString m_Name;
};
