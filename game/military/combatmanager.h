#pragma once
// The registry of every running combat: land battles, naval battles and sieges. It lives in the
// game state for the length of a game and is saved with it (the `combat` block). Units report
// to it whenever they enter a province; it joins them to a combat there, starts a battle
// against a hostile unit, or lets an army take an unfortified hostile land province. Once a day
// it advances every combat by one day, in list order, and ends those that are over.

#include <memory>

#include "engine/foundation/list.h"
#include "engine/foundation/persistent.h"

class CCombat;
class CCountry;
class CProvince;
class CQRVIdler;
class CUnit;

// A list of combats; with the ownership flag set, destroying it ends every combat it holds.
class CCombatList : public CList<std::shared_ptr<CCombat>>
{
public:
  CCombatList() = default;
  virtual ~CCombatList();
  void SetOwnership(bool owns) { m_bOwnership = owns; }

private:
  bool m_bOwnership = false;
};

class CCombatManager : public CPersistent
{
public:
  CCombatManager() = default;
  ~CCombatManager() override;
  CCombatManager(CCombatManager const&) = delete;
  CCombatManager& operator=(CCombatManager const&) = delete;

  // One block per combat, keyed by its kind, in list order.
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;

  void NewUnitArrived(CUnit* unit, CProvince* province);
  // The kind of the combat the unit joined there; 0 none.
  int TryToJoinCombat(CProvince* province, CUnit* unit);
  // The kind of the combat the unit picked; 0 none.
  int TryToPickAFight(CProvince* province, CUnit* unit);
  // 3 when the unit may besiege the province; creates nothing.
  int TryToSiege(CProvince* province, CUnit* unit);
  // Kinds other than 1, 2 and 3 create nothing; null when nothing was created.
  std::shared_ptr<CCombat> CreateCombat(CProvince* province, int kind, CUnit* attacker, CUnit* defender);
  void DailyUpdate(CQRVIdler* idler);
  // Ends the combat and lets the units left in its province look for new fights.
  void EndCombat(std::shared_ptr<CCombat> combat);
  void RemoveCombat(std::shared_ptr<CCombat> combat);
  void RemoveUnit(std::shared_ptr<CCombat> combat, CUnit* unit);
  // The unit is about to be deleted: no combat keeps it.
  void ForgetUnit(CUnit* unit);
  // The country's war status changed: ends combats that no longer hold and lets its idle units
  // look for fights.
  void DiplomaticRelationChanged(CCountry* country);
  std::shared_ptr<CCombat> GetCombatPointer(CCombat const* combat) const;
  // Drops every combat without ending it.
  void Clear();

  CList<std::shared_ptr<CCombat>> const& GetCombats() const { return m_Combats; }

private:
  std::shared_ptr<CCombat> MakeCombat(int kind);

  CList<std::shared_ptr<CCombat>> m_Combats;
};

// The game's combat manager; null while no game state exists.
CCombatManager* GetCombatManager();
