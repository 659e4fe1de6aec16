#pragma once
// The advisors waiting to be hired, one pool per technology group (pool 0 is the null group's,
// for advisors of provinces whose owner has none). CAdvisorManagement is owned by the game
// state and saved as `active_advisors`: per group its keyword and a block of `advisor` ids.
// Each month advisors of pool 0 move to their owners' pools, the dead leave, and (outside
// historical mode) every group is topped up to 3 advisors plus 3 per country of the group
// that owns land, courts included; in historical mode deaths are also checked daily.
//
// The pools are made once the technology groups are read (the first call that needs them);
// they point to advisors without owning them.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/foundation/array.h"
#include "engine/foundation/id.h"
#include "engine/foundation/list.h"
#include "engine/foundation/persistent.h"
#include "game/country/countrytag.h"
#include "game/rules/advisor.h"

class CAdvisor;
class CProvince;
class CTechnologyGroup;

// The list is changed only through the pool, which keeps the hiring entries in step with it.
class CAdvisorPool : public CPersistent, private CList<CAdvisor*>
{
  using List = CList<CAdvisor*>;

public:
  using List::begin;
  using List::Contains;
  using List::end;
  using List::GetHead;
  using List::GetSize;
  using List::IsEmpty;
  using Iterator = List::Iterator;

  void Append(CAdvisor* advisor);
  // The first entry of the advisor.
  bool Remove(CAdvisor* advisor);
  bool Remove(Iterator position);
  void RemoveAll();
  // The advisors' hiring entries in list order, as CAdvisor::HireEntryOf gives them now: remade
  // after an advisor's date or home changed, their owners read again after a province's owner
  // changed.
  std::vector<CAdvisor::SHireEntry> const& GetHireEntries();

  void WriteMembers(CWriter& writer) override;
  // `advisor` ids; other keys are passed over.
  void ReadMember(CReader& reader, int token) override;
  // The ids read resolve now when every one does; otherwise they wait for ResolveSaved.
  void InitPostRead() override;
  // Appends the advisors of the ids read, in file order, with their modifiers computed; ids
  // that name no advisor are dropped.
  void ResolveSaved();

private:
  std::vector<std::pair<CID, CAdvisor*>> m_Saved;  // ids read, and what they named then
  // Host-only working data, never saved.
  std::vector<CAdvisor::SHireEntry> m_HireEntries;
  uint64_t m_nHireFactEdits = 0;  // the advisors' edit count the entries were made at
  int m_nOwnerVersion = 0;        // the provinces' owner version their owners were read at
};

class CAdvisorManagement : public CPersistent
{
public:
  // Pools to be wanted per group, and per country of the group that owns land.
  static constexpr int WANTED_PER_GROUP = 3;
  static constexpr int WANTED_PER_COUNTRY = 3;

  CAdvisorManagement() = default;
  ~CAdvisorManagement() override;
  CAdvisorManagement(CAdvisorManagement const&) = delete;
  CAdvisorManagement& operator=(CAdvisorManagement const&) = delete;

  // The pool of the country's technology group; null (logged) when the group has no pool.
  CAdvisorPool* GetAvailable(CCountryTag const& country);
  // The pool at a group index; null (logged) outside the groups.
  CAdvisorPool* GetAvailable(int index);
  int GetNumberOfPools();

  // Appends the advisor to the pool of its home province owner's group (no duplicate test).
  void AddAdvisor(CAdvisor* advisor);
  // Removes the first entry of the advisor from every pool.
  void RemoveAdvisor(CAdvisor* advisor);
  bool IsAvailable(CAdvisor* advisor);

  // Advisors of pool 0 whose province's owner now has a group move to that group's pool.
  void MigrateAdvisors();
  // At a new game's start: advisors past (country define 1) years (none in historical mode)
  // or past their death date leave the pools, silently.
  void CutOfOldAdvisors();
  // Each advisor of each pool is asked whether it dies today; the dead leave silently.
  void CheckDeaths();
  // A province of an owner of the group, weighted 1 + trunc(base tax); one draw (code 3).
  // Null when no province qualifies (nothing is drawn).
  CProvince* DetermineLocation(CTechnologyGroup const* group);
  // "ADVISOR_ARRIVED_PROV" to the player owning the home province, "ADVISOR_ARRIVED_TECH" to a
  // player of the owner's group.
  void ShowMessageForNewAdvisor(CAdvisor* advisor);

  void DailyUpdate() { CheckDeaths(); }
  void MonthlyUpdate();
  // Empties every pool and lets the pools go (the next use makes them for the groups then
  // read); the advisors stay, but for those no history took over.
  void Clear();
  // After a load: the ids of the pools that waited for advisors read later.
  void ResolveSaved();

  void WriteMembers(CWriter& writer) override;
  // A technology group's name reads that group's pool; a block of an unknown group is skipped.
  void ReadMember(CReader& reader, int token) override;

private:
  // Makes the pools when the technology groups are known; false while there are none.
  bool EnsurePools();
  // The candidate provinces of a group and their running weights, for one month's top-up.
  struct SLocations
  {
    std::vector<CProvince*> provinces;
    std::vector<int> ends;  // running total of the weights up to and including each
  };
  static SLocations CollectLocations(CTechnologyGroup const* group);
  static CProvince* DrawLocation(SLocations const& locations);
  void TopUp(int index, int wanted);

  CArray<CAdvisorPool*> m_Pools;  // by technology group index; owned
  // Generated advisors no province history took over (a world without histories).
  std::vector<std::unique_ptr<CAdvisor>> m_Unrecorded;
};
