#pragma once
// One side of a combat: its units, the countries fighting on it, its die, its daily modifiers
// and its losses. CLandCombatant lays its regiments out on a battlefield of a front row, a back
// row and a reserve; CNavalCombatant has no rows but a positioning that grows day by day.

#include <memory>

#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/list.h"
#include "engine/foundation/persistent.h"
#include "game/country/countrytag.h"
#include "game/military/combat.h"
#include "game/military/unitlist.h"
#include "game/rules/subunitdefinition.h"

class CLeader;
class CQRVIdler;
class CProvince;
class CSubUnit;

class CCombatant : public CPersistent
{
public:
  CCombatant(std::weak_ptr<CCombat> combat, CombatType kind, bool attacker);
  ~CCombatant() override;
  CCombatant(CCombatant const&) = delete;
  CCombatant& operator=(CCombatant const&) = delete;

  // False when no side of any combat lists the unit; true when one may (a walk over the
  // combats tells).
  static bool MayListUnit(CUnit const* unit);

  // `dice`, `unit` per unit, `losses`, the total sizes above 0.
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;

  virtual bool IsNavy() const { return false; }
  virtual void AddUnit(CUnit* unit);
  virtual void RemoveUnit(CUnit* unit, bool retreat);
  virtual void OnDelete(CSubUnit*) {}
  // The side's strikes of the day against the enemy; they only collect damage.
  virtual void DailyUpdate(CCombatant* enemy, CombatPhase phase) = 0;
  virtual bool WillLose() const;
  virtual bool IsValidOpponent(CUnit const* unit) const { return m_Units.IsValidOpponent(unit); }

  // Every unit lets go of this combat; the participating countries stay.
  void RemoveAll();
  // Deletes every unit of the side.
  void KillAll();
  // The leader of the first unit that has one; null when none.
  CLeader const* GetHighestCommander() const;

  bool IsAttacker() const { return m_bAttacker; }
  std::shared_ptr<CCombat> GetCombat() const { return m_Combat.lock(); }
  CombatType GetCombatType() const { return m_eKind; }
  CUnitList const& GetUnits() const { return m_Units; }
  CCountryList const& GetParticipatingCountries() const { return m_Participants; }
  // A country takes part when one of the participants has its country index.
  bool HasParticipant(CCountryTag const& tag) const;
  CList<CCombatModifier> const& GetModifers() const { return m_Modifiers; }
  int GetDiceRoll() const { return m_nDice; }
  void SetDiceRoll(int dice) { m_nDice = dice; }
  CFixedPoint GetTotalSize(SubUnitType type) const { return m_TotalSize[type]; }
  CFixedPoint GetAccumulatedLosses(SubUnitType type) const { return m_AccumulatedLosses[type]; }
  CFixedPoint GetLosses() const { return m_Losses; }
  void AddLosses(CFixedPoint losses) { m_Losses += losses; }
  bool IsOverRun() const { return m_bOverRun; }

  // --- texts (combattext.cpp)
  // The day's loss as it is to float over the battle on the map of a player who fights in it:
  // "-" and its whole part; nothing below 1.
  static CString GetLossesText(CFixedPoint loss);
  // How far the side's number is shifted along both horizontal axes, so the two do not overlap.
  float GetLossesTextShift() const { return m_bAttacker ? -0.8f : 0.8f; }
  // Floats the day's loss over the province through the idler (which draws it when it has a
  // map); nothing below 1. A drawing only: no draw, no order, no game state.
  void ShowLossesText(CProvince const* province, CQRVIdler* idler, CFixedPoint loss) const;

  void GainTradition(CFixedPoint amount, CombatType type);
  void GainPrestige(CFixedPoint amount, CombatType type);

  // --- the battle day (combatday.cpp)
  void DetermineGlobalModifiers(CombatPhase phase, CCombatant const* enemy);
  // The modifiers but the die.
  int GetTotalModifiers() const;
  // The damage of a roll: the table at roll + 2, held to 0 .. 14.
  static CFixedPoint GetDamage(int roll);
  // Applies the day's damage; the strength lost (0 in a naval battle, which counts ships sunk).
  CFixedPoint ApplyDamage();
  // Drops the sub-units left without strength (an army in battle keeps its own).
  void DeleteEmptySubUnits();
  void SetOverRun();
  // Sends every unit towards its retreat province, or deletes it when it has none.
  void Retreat();

protected:
  void RebuildParticipants();

  CList<CCombatModifier> m_Modifiers;
  bool m_bAttacker;
  std::weak_ptr<CCombat> m_Combat;
  CombatType m_eKind;
  CUnitList m_Units;
  int m_nDice;
  CCountryList m_Participants;
  CFixedPoint m_TotalSize[SUBUNIT_TYPE_COUNT];
  CFixedPoint m_Losses;
  CFixedPoint m_AccumulatedLosses[SUBUNIT_TYPE_COUNT];
  bool m_bOverRun;
};

class CLandCombatant : public CCombatant
{
public:
  static constexpr int SLOTS = 32;
  static constexpr int LAST_SLOT = 30;
  static constexpr int POSITIONS = 30;

  CLandCombatant(std::weak_ptr<CCombat> combat, CombatType kind, bool attacker);

  // The slot of battle position i (0 .. 29), from the centre outwards: 16, 15, 17, 14, ...
  static int Position(int i);

  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;

  void AddUnit(CUnit* unit) override;
  void RemoveUnit(CUnit* unit, bool retreat) override;
  void OnDelete(CSubUnit* subUnit) override;
  void DailyUpdate(CCombatant* enemy, CombatPhase phase) override;
  bool WillLose() const override;

  CSubUnit* GetFrontLine(int slot) const { return slot >= 0 && slot <= LAST_SLOT ? m_Front[slot] : nullptr; }
  CSubUnit* GetBack(int slot) const { return slot >= 0 && slot <= LAST_SLOT ? m_Back[slot] : nullptr; }
  CList<CSubUnit*> const& GetReserve() const { return m_Reserve; }
  bool IsArranged() const { return m_bArranged; }
  void ArrangeBattlefield(CCombatant const* enemy);
  void FillEmpty(CCombatant const* enemy);
  CSubUnit* GetBestReserve() const;
  CSubUnit* GetEnemy(CLandCombatant const* enemy, int slot, int reach) const;

private:
  void EmptySlotsOf(CSubUnit* subUnit);
  CProvince* Location() const;
  // In a siege: the computer opponents' areas hear of a change of the province's area controller.
  void NotifyAreaController(CProvince* province, CCountryTag const& before) const;
  // Moves the best reserve into back slot p for every position whose test holds; false once the
  // reserve has nobody left who can fight.
  template <class Test>
  void FillBackFromReserve(Test test);

  CSubUnit* m_Front[SLOTS];
  CSubUnit* m_Back[SLOTS];
  CList<CSubUnit*> m_Reserve;
  bool m_bArranged;
};

// The fort's side of a siege: it holds no units; the enemies of the province's controller are
// its opponents.
class CFortressCombatant : public CLandCombatant
{
public:
  explicit CFortressCombatant(std::weak_ptr<CCombat> combat) : CLandCombatant(std::move(combat), COMBAT_SIEGE, false) {}
  bool IsValidOpponent(CUnit const* unit) const override;
};

class CNavalCombatant : public CCombatant
{
public:
  // The enemy ships a ship may pick from; further ships can be hit only as kept targets.
  static constexpr int MAX_TARGETS = 1024;

  CNavalCombatant(std::weak_ptr<CCombat> combat, bool attacker);

  // After the side's keys: `positioning`, then a `target` block per ship holding a target.
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;

  bool IsNavy() const override { return true; }
  void AddUnit(CUnit* unit) override;
  void DailyUpdate(CCombatant* enemy, CombatPhase phase) override;

  CFixedPoint GetPositioning() const { return m_Positioning; }
  void SetPositioning(CFixedPoint positioning) { m_Positioning = positioning; }
  void DetermineInitialPositioning();

private:
  CFixedPoint m_Positioning;
};
