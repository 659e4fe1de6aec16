#pragma once
// One battle or siege in one province. CCombat is the frame the kinds share: it owns its two
// sides, binds units and the province to itself, checks itself against the diplomatic
// situation, announces itself to the player and saves itself. The combat manager is the only
// place combats are created and ended; it holds each by a shared pointer, units and provinces
// only weak ones, so a combat lives exactly as long as the manager lists it.
//
// The daily step of land and naval battles (combatday.cpp), the sides (combatant.h), the save
// form (combatsave.cpp) and the names (combattext.cpp) have files of their own.

#include <memory>

#include "engine/foundation/list.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"
#include "game/country/countrytag.h"
#include "game/country/messagevalue.h"

class CCombatant;
class CProvince;
class CQRVIdler;
class CSubUnit;
class CTerrain;
class CUnit;

enum CombatType : int
{
  COMBAT_LAND = 1,
  COMBAT_NAVAL = 2,
  COMBAT_SIEGE = 3,
};

// "land combat", "naval combat" or "siege combat", as the log lines of the save name a kind.
char const* CombatKindName(CombatType kind);

enum CombatPhase : int
{
  PHASE_FIRE = 0,
  PHASE_SHOCK = 1,
};

// One term of a side's daily roll: `dice`, `shock`, `fire`, `terrain` or `crossing`.
class CCombatModifier
{
public:
  CCombatModifier() = default;
  CCombatModifier(CString const& key, int value) : m_Key(key), m_nValue(value) {}
  CString const& GetKey() const { return m_Key; }
  int GetValue() const { return m_nValue; }
  // The localised text of the key.
  CString GetName() const;

private:
  CString m_Key;
  int m_nValue = 0;
};

// What a settled battle hands its report, taken before its record is turned to the war's sides:
// each side's final losses and the sum of what it engaged.
struct SBattleSums
{
  int m_nAttackerLosses = 0;
  int m_nDefenderLosses = 0;
  int m_nAttackerEngaged = 0;
  int m_nDefenderEngaged = 0;
};

// The countries' names in order, the last of two or more after the localised "and".
CString GetParticipantString(CCountryList const& countries);

class CCombat : public CPersistent
{
public:
  CCombat();
  // Deletes both sides; the units' weak links to it expire.
  ~CCombat() override;
  CCombat(CCombat const&) = delete;
  CCombat& operator=(CCombat const&) = delete;

  // --- persistence (combatsave.cpp)
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  // Binds the units and the province; a combat read with no fitting province binds nothing and
  // is marked for the manager to drop.
  void InitPostRead() override;
  bool IsDropped() const { return m_bDropped; }
  // A combat being read stays dropped until its read ends well.
  void SetDropped(bool dropped) { m_bDropped = dropped; }

  // Makes the two sides of the kind; the combat must already be in the manager's list.
  virtual void CreateCombatants() {}
  virtual int GetToken() const = 0;
  virtual CombatType GetCombatType() const = 0;
  virtual void OnStart();
  virtual void OnEnd();
  // One day of fighting; true when the combat is over.
  virtual bool DailyUpdate(CQRVIdler* idler);
  // Stores the province and draws the battle's terrain from its pixels.
  virtual void SetLocation(CProvince* province);
  // Takes the unit on the side of those it is not hostile to, if exactly one side fits.
  virtual bool TryToJoin(CUnit* unit);

  CCombatant* GetAttacker() const { return m_pAttacker.get(); }
  CCombatant* GetDefender() const { return m_pDefender.get(); }
  CProvince* GetLocation() const { return m_pLocation; }
  CTerrain* GetTerrain() const { return m_pTerrain; }
  CombatPhase GetPhase() const { return m_ePhase; }
  int GetDay() const { return m_nDay; }

  void AddAttacker(CUnit* unit);
  void AddDefender(CUnit* unit);
  // The unit leaves; the last unit of a side leaving settles the battle against that side.
  // Without `retreat` the unit hears that its combat ended.
  void Remove(CUnit* unit, bool retreat);
  // A spent sub-unit is about to be deleted: both sides let go of it.
  void OnDelete(CSubUnit* subUnit);
  // The unit is about to be deleted: both sides drop it without settling anything.
  void ForgetUnit(CUnit* unit);
  bool IsValid() const;
  void UpdateWar();
  // Settles the outcome once; the argument is true when the attacker lost. A siege only marks
  // itself settled.
  void SetupResults(bool attackerLost);
  bool HasResults() const { return m_bResultsRecorded; }

  // --- texts (combattext.cpp)
  CString GetName() const;
  CString GetPhaseName() const;

  // --- the battle report (combatreport.cpp)
  // The values of the report the local player gets of this settled battle, in order; empty when
  // the player's country fought on neither side. `captured` are the ships taken in this battle.
  CList<CMessageValue> GetReportValues(bool attackerLost, SBattleSums const& sums,
                                       CList<CSubUnit*> const& captured) const;

  // The manager's shared pointer to this combat; empty when it is not listed.
  std::weak_ptr<CCombat> GetPointer();

protected:
  // Binds the unit's battle or siege link to this combat.
  void Bind(CUnit* unit);
  // Binds the province's battle or siege link to this combat.
  void BindProvince();
  void Announce();
  // The record, tradition and prestige of a battle both of whose sides have countries.
  SBattleSums SettleBattle(bool attackerLost);
  // Tells the local player of the settled battle, when its country fought in it.
  void ReportBattle(bool attackerLost, SBattleSums const& sums) const;
  // The winner of a naval battle takes ships of the loser, each examined ship one draw.
  void CaptureShips(bool attackerLost);
  void SetSides(std::unique_ptr<CCombatant> attacker, std::unique_ptr<CCombatant> defender);

  std::unique_ptr<CCombatant> m_pAttacker;
  std::unique_ptr<CCombatant> m_pDefender;
  CProvince* m_pLocation;
  int m_nDay;
  CombatPhase m_ePhase;
  CTerrain* m_pTerrain;
  bool m_bResultsRecorded;
  bool m_bDropped;
  CList<CSubUnit*> m_CapturedShips; // in order of capture while an outcome is settled; not owned
};

class CLandCombat : public CCombat
{
public:
  void CreateCombatants() override;
  int GetToken() const override;
  CombatType GetCombatType() const override { return COMBAT_LAND; }
  // Both battlefields are arranged before the announcement.
  void OnStart() override;
};

class CNavalCombat : public CCombat
{
public:
  void CreateCombatants() override;
  int GetToken() const override;
  CombatType GetCombatType() const override { return COMBAT_NAVAL; }
  // Both sides take their opening positions before the announcement.
  void OnStart() override;
};
