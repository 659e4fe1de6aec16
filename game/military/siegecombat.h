#pragma once
// The siege of a fortified province by armies of an enemy of its controller. The besiegers are
// the attacking side; the fort is the defending side, held by the province's garrison and a
// defender morale. Every 30 days a roll decides what befalls the defenders (shortages, a
// breach, desertion, surrender); in assault mode the besiegers storm the fort day by day
// instead. A won siege hands the province's control to the first besieging country.

#include "engine/foundation/fixedpoint.h"
#include "game/military/combat.h"

class CSiegeCombat : public CCombat
{
public:
  // The siege roll's highest and the script effects' highest siege result.
  static constexpr int MAX_ROLL_RESULT = 8;
  static constexpr int MAX_RESULT = 14;
  // The days between siege rolls.
  static constexpr int ROLL_DAYS = 30;
  // The days a siege counts at most, far past any game's length: the count stops there.
  static constexpr int MAX_TOTAL_DAYS = 1000000;

  CSiegeCombat();

  void CreateCombatants() override;
  int GetToken() const override;
  CombatType GetCombatType() const override { return COMBAT_SIEGE; }
  // The base announcement, then the controller it besieges is remembered.
  void OnStart() override;
  bool DailyUpdate(CQRVIdler* idler) override;
  // The base terrain, then the defenders' morale from the controller's land morale.
  void SetLocation(CProvince* province) override;
  // An enemy of the controller who besieges nothing else and stands still joins the besiegers.
  bool TryToJoin(CUnit* unit) override;

  // After the base keys: `morale`, `breach`, `total`, `result`, `assault` when on.
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  void InitPostRead() override;

  // Switches the storming on or off: the assault dice are rolled afresh and the besiegers told.
  void SetAssault(bool assault);
  bool IsAssault() const { return m_bAssault; }
  bool HasBreach() const { return m_nBreach > 0; }
  int GetBreach() const { return m_nBreach; }
  CString const& GetSiegeStatus() const { return m_Status; }
  int GetSiegeResult() const { return m_nResult; }
  CFixedPoint GetDefenderMorale() const { return m_DefenderMorale; }
  int GetTotalDays() const { return m_nTotalDays; }
  CCountryTag const& GetBesiegedController() const { return m_BesiegedController; }
  // The province's garrison in whole men.
  int GetGarrison() const;
  // Adds to the siege result, held to 0 .. 14.
  void ChangeResults(int change);
  // The besiegers' storming strength over the garrison's; 1000 against an empty fort.
  CFixedPoint GetAssaultOdds() const;

private:
  // One day of storming; true when the fort fell.
  bool AssaultDay();
  // The 30-day roll; true when the fort surrendered.
  bool SiegeRoll();
  void TellSiegeOver(bool byAssault) const;

  int m_nBreach;
  int m_nResult;
  CFixedPoint m_DefenderMorale;
  bool m_bAssault;
  CString m_Status;                   // not saved
  CCountryTag m_BesiegedController;   // not saved: "---" after a load
  int m_nTotalDays;
};
