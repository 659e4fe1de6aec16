#pragma once
// An army or a navy: an ordered stack of sub-units (regiments or ships) standing in one
// province, owned by one country, with at most one leader, a path of provinces still to enter,
// and at most one battle and one siege. CArmy and CNavy are its two kinds; a navy carries
// armies, which keep their own location and move with it.
//
// A country owns its units (its unit list) and updates them daily and monthly; a unit owns its
// sub-units and deletes those it still holds. Units are never deleted in the middle of an
// update: they are queued with CGameState::DeleteUnitNextUpdate. Units are registered objects
// of id type 43; commands and saves name them by id.
//
// Movement (unitmovement), attrition and morale (unitattrition), the rule queries and combat
// hooks (unitactions) and the avatar, arrows and tooltip (unitavatar.cpp) each have a file of their
// own; what is not built yet answers a neutral value (unitpending.cpp).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/list.h"
#include "engine/foundation/prefetch.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"
#include "game/country/countryforces.h"
#include "game/country/countrytag.h"
#include "game/map/path.h"
#include "game/map/stackunit.h"
#include "game/military/attritiontally.h"
#include "game/military/selectable.h"
#include "game/military/unitgraphics.h"
#include "game/military/unitlist.h"
#include "game/rules/subunitdefinition.h"
#include "game/state/qrvdate.h"

class CAIAgent;
class CArmy;
class CCombat;
class CCountry;
class CGraphicalObject;
class CLeader;
class CMultipartArrow;
class CNavy;
class CProvince;
class CProvinceTemplate;
class CQRVIdler;
class CSubUnit;
struct SUnitMonthTerms;

class CUnit : public CSelectable, public CList<CSubUnit*>, public CReferenceObject, public TStackUnit
{
public:
  static constexpr uint32_t ID_TYPE = 43;

  CUnit();
  // Deletes the sub-units it holds and leaves its province.
  ~CUnit() override;

  // The next id of the unit counter (units and sub-units share it; saved games keep it).
  static CID GetNextID();

  // --- the selectable object
  int GetType() const override = 0;
  bool IsSelectable() const override;
  CToolTip GetTooltip(CProvince* province) override;
  void OnSelect(CSelectionList* selection) override;
  void OnDeSelect() override;
  // A right-click on a province; `append` while Shift is held.
  void PerformAction(CProvince* province, bool append) override;
  CString GetName() const override { return m_Name; }
  // The name without a copy, for walks that compare many.
  CString const& ViewName() const { return m_Name; }
  void SetName(CString const& name)
  {
    m_Name = name;
    ForgetNameNumbers();
  }
  // The country's numbered names remember here which number this name is (see
  // CCountry::GenerateUnitName), for army and for navy names: the key of the lookup and its
  // answer. A new name forgets both.
  struct SNameNumber
  {
    uint64_t key = 0;
    int number = 0;
  };
  SNameNumber& NameNumberMemo(bool navy) const { return m_NameNumbers[navy ? 1 : 0]; }
  void ForgetNameNumbers() { m_NameNumbers[0] = m_NameNumbers[1] = SNameNumber(); }

  // --- persistence (see unitsave.cpp)
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  // Registers under the read id and places the unit in its location.
  void InitPostRead() override;

  // --- kinds
  virtual CArmy* GetArmy() { return nullptr; }
  virtual CNavy* GetNavy() { return nullptr; }
  CArmy const* GetArmy() const { return const_cast<CUnit*>(this)->GetArmy(); }
  CNavy const* GetNavy() const { return const_cast<CUnit*>(this)->GetNavy(); }
  bool IsArmy() const override { return false; }
  bool IsNavy() const override { return false; }
  // As GetNavy() != nullptr, without the virtual call: the daily walk asks it of every unit.
  bool IsFleet() const { return m_bFleet; }

  virtual void SetGraphicsOwner(CQRVIdler* owner) { m_pGraphicsOwner = owner; }
  CQRVIdler* GetGraphicsOwner() const { return m_pGraphicsOwner; }
  // Where the unit stands in a province: its unit position (a navy in port: the port's).
  virtual CVector3<float> GetPositionFor(CProvince const* province) const;
  virtual CString GetAttritionDescription() const = 0;
  // The manpower used; nothing changes unless `apply`.
  virtual CFixedPoint ReinforceAndRepair(bool apply) = 0;
  virtual CFixedPoint GetManpowerUsage() = 0;
  virtual CFixedPoint GetManpowerNeed() const = 0;
  virtual CFixedPoint GetNonMercManpowerNeed() const = 0;
  virtual CFixedPoint GetAttritionLevel() const;
  virtual bool HaveAccess(CProvince const* province) const;
  virtual void UpdateAvatar(float seconds, bool zoomedOut);
  virtual CString GetVisualStrength() const = 0;
  virtual CFixedPoint GetStrengthFactor(bool morale, bool notReduced, CProvince* province, bool reduce) const;

  // --- accessors
  CAIAgent* GetAgent() const { return m_pAgent; }
  void SetAgent(CAIAgent* agent) { m_pAgent = agent; }
  // The agents that refused the unit (working values of the hosting machine's opponents).
  CList<CAIAgent*> const& GetRejectingAgents() const { return m_RejectingAgents; }
  void AddRejectingAgent(CAIAgent* agent) { m_RejectingAgents.Append(agent); }
  void RemoveRejectingAgent(CAIAgent* agent) { m_RejectingAgents.Remove(agent); }
  CProvince* GetLocation() const { return m_pLocation; }
  CProvince* GetPrevious() const { return m_pPrevious; }
  void SetPrevious(CProvince* province) { m_pPrevious = province; }
  CLeader const* GetLeader() const { return m_pLeader; }
  CLeader* AccessLeader() const { return m_pLeader; }
  bool HasLeader() const;
  CList<CSubUnit*> const& GetSubUnits() const { return *this; }
  int GetNumSubUnits() const { return GetSize(); }
  int GetWeight() const { return GetSize(); }
  // The unit's forces by kind (see SCountryForces), kept until one of its sub-units changes:
  // a country's total adds these up without reading every sub-unit.
  SCountryForces const& GetForces(CFixedPoint mercenaryWeight);
  // A sub-unit of the unit changed, joined or left: the unit's kept forces, strength and
  // transport capacity and the country's serial move on.
  void ForcesChanged();
  // The serial of the country's sum that counts the unit since its last change (see
  // CForcesSerial): 0 none, FORCES_COUNTED_TWICE where that sum counts it more than once. A
  // move between two units the current sum counts once each leaves that sum as it is.
  static constexpr uint64_t FORCES_COUNTED_TWICE = UINT64_MAX;
  uint64_t GetForcesCounted() const { return m_nForcesCounted; }
  void SetForcesCounted(uint64_t serial) { m_nForcesCounted = serial; }
  // The opponent's working view of the unit's sub-units (see SetAICounts).
  CList<CSubUnit*> const& GetAISubUnits() const { return m_bAIViewShared ? GetSubUnits() : m_AISubUnits; }
  int GetNumAISubUnits() const { return GetAISubUnits().GetSize(); }
  // The view is still the unit's own list: no copy was made, no sub-unit names the unit.
  bool IsAIViewShared() const { return m_bAIViewShared; }
  CPath const& GetPath() const { return m_Path; }
  bool IsMoving() const override { return !m_Path.IsEmpty(); }
  CProvince* GetNextTarget() const;
  CProvince* GetFinalDestination() const;
  CFixedPoint GetMovementProgress() const { return m_MovementProgress; }
  int GetLegPercentage() const { return m_nLegPercentage; }
  int GetArrowState() const { return m_nArrowState; }
  bool IsRetreating() const override { return m_bRetreating; }
  void SetRetreat(bool retreating) { m_bRetreating = retreating; }
  bool IsExiled() const { return m_bExiled; }
  // Kept only for real countries; any other owner is never exiled.
  void SetExiled(bool exiled);
  bool InCombat() const override { return !m_Combat.expired(); }
  bool InSiege() const { return !m_Siege.expired(); }
  std::shared_ptr<CCombat> GetCombat() const { return m_Combat.lock(); }
  std::shared_ptr<CCombat> GetSiege() const { return m_Siege.lock(); }
  void SetCombat(std::weak_ptr<CCombat> combat) { m_Combat = std::move(combat); }
  void SetSiege(std::weak_ptr<CCombat> siege) { m_Siege = std::move(siege); }
  void ResetCombat() { m_Combat.reset(); }
  void ResetSiege() { m_Siege.reset(); }
  CGraphicalObject* GetAvatar() const { return m_pAvatar; }
  void UpdateSprite() { m_bAvatarRefresh = true; }
  bool NeedsAvatarRefresh() const { return m_bAvatarRefresh; }

  // --- the stack shown on the province
  bool IsAttacker() const override;
  CProvinceTemplate const* GetLocationTemplate() const override;
  char const* GetCountryLetters() const override { return m_Country.GetTag(); }

  // --- sub-unit queries
  int GetCount(SubUnitType type) const;
  CFixedPoint GetTotal(SubUnitType type) const;
  // These two are kept between the changes ForcesChanged hears of; the strengths' sum wraps,
  // so any order gives it.
  CFixedPoint GetTotalStrength() const;
  int GetTPC() const;
  CFixedPoint GetAverageMorale() const;
  CFixedPoint GetAverageSailSpeed() const;
  CFixedPoint GetMercenaryFraction() const;
  CFixedPoint ApplyDamage(SubUnitType type);
  CFixedPoint ApplyDamage();
  bool IsSubUnit(CSubUnit* subUnit) const { return Contains(subUnit); }
  CFixedPoint GetTotalAIStrength() const;
  void AddAISubUnit(CSubUnit* subUnit);
  void RemoveAISubUnit(CSubUnit* subUnit);
  // The counted sub-units no longer name this unit, so none keeps a unit that may go.
  void ClearAICounts();
  // The view starts as the unit's sub-units. While no sub-unit is counted anywhere, it shares
  // the unit's own list, and the copy is made (and its sub-units told) only before the view or
  // the unit's list first changes: most units are only read by the opponent's day.
  void SetAICounts();
  // Both over many units in order (a country's, see CCountry::UnitsInOrder), each record
  // fetched a few units ahead of its turn.
  static void ClearAICounts(std::vector<CUnit*> const& units);
  static void SetAICounts(std::vector<CUnit*> const& units);

  // --- membership
  // Appends the sub-unit and gives it this unit and its owner.
  void AddSubUnit(CSubUnit* subUnit);
  // The caller keeps the sub-unit.
  void RemoveSubUnit(CSubUnit* subUnit);
  // The other unit's RemoveSubUnit and then this AddSubUnit, with the list node moved rather
  // than freed and made again.
  void TakeSubUnit(CUnit& from, CSubUnit* subUnit);
  // TakeSubUnit of each of the other unit's sub-units from its head, until it holds none;
  // nothing when the other is this unit.
  void TakeAllSubUnits(CUnit& from);
  // Deletes the sub-units that can no longer fight; an army in a battle keeps them all.
  void DeleteEmptySubUnits(bool inBattle);

  // --- leader
  bool CanSetLeader(CLeader const* leader) const;
  // The null leader removes the leader; callers ask CanSetLeader.
  void SetLeader(CLeader* leader);
  // Drops the leader without telling it (the leader itself moves on).
  void ForgetLeader();

  // --- owner
  CCountryTag const& GetCountry() const { return m_Country; }
  void SetCountry(CCountryTag const& tag);

  // --- updates, called by the owner country
  void DailyUpdate();
  // The country's pass keeps what its armies' attrition weighs in the tally, and gives the
  // owner's terms it looked up once (gathered here when not given or not the unit's owner's).
  void MonthlyUpdate(CAttritionTally* tally = nullptr, SUnitMonthTerms const* terms = nullptr);
  // A memory hint for a walk over many units (reads and changes nothing): the record's lines
  // the daily pass reads. In line: the walk asks it of every unit, and its span is fixed.
  void PrefetchDailyPass() const
  {
    // The base record from its head to its first flags (the march's state only for the few
    // units that move); a fleet's own part after it is read by few. One hint a line, and the
    // span's last byte for a record that does not start a line.
    char const* const head = reinterpret_cast<char const*>(this);
    char const* const end = reinterpret_cast<char const*>(&m_bAvatarRefresh + 1);
    for (char const* line = head; line < end; line += CACHE_LINE_BYTES)
      __builtin_prefetch(line);
    __builtin_prefetch(end - 1);
  }

  // --- movement
  void AddMovement(CPath const& path, bool replace);
  void CancelMovement();
  void ProgressMovementOneDay();
  CFixedPoint GetMovementSpeed() const;
  CFixedPoint GetNextTargetCost() const;
  CQRVDate GetEstimatedArrival() const;
  int GetEstimatedMovementTime(CProvince* from, CProvince* to) const;
  bool CanMove() const;
  bool CanMoveTo(CProvince const* province) const;
  // Leaves the old province's lists and joins the new one's; a navy takes its armies along.
  void SetLocation(CProvince* province);
  // The province is going away: the unit no longer points to it.
  void LeaveProvince(CProvince const* province);
  CProvince* GetRetreatProvince() const;

  // --- attrition, reinforcement and morale
  // An army weighs its province as the tally keeps it, if one is given.
  void ApplyAttrition(CAttritionTally* tally = nullptr);
  bool HasSupply() const;
  bool CanLoot() const;
  void Loot();
  void AdjustMorale();

  // --- rule queries and combat hooks
  bool IsValidOpponent(CUnit const* other) const;
  bool CanSiege() const;
  bool MayBlockade(CProvince const* province) const;
  CSubUnit* GetMostDamagedSubUnitAI() const;
  CSubUnit* GetLeastNeededSubUnitAI() const;
  void OnCombatStart(bool attacker);
  void OnCombatEnd();
  void OnAssaultStart();
  void OnAssaultEnd();
  void AttachProjectionObjectToProvince(CProvince* province, CString const& type);

  // --- avatar, arrows and tooltip
  void InitialiseAvatar();
  void SetAvatarYRotate(float angle);
  void SetAvatarMovementDirection();
  void SetMovementSprite();
  // The standing look: idling at the standing place (a fleet in port keeps its port place),
  // facing its resting heading.
  void SetStandingSprite();
  // The drawn map took the figure down with its objects: the unit no longer owns it.
  void ForgetAvatar() { m_pAvatar = nullptr; }
  // Stands the figure in the province: at the port for a fleet in port (hidden, the harbour
  // shows it), else at the moving or the standing place; an army on its fleet is hidden.
  void PlaceAvatar(CProvince const& province);
  // Where the figure stands in the province: map position (x, height, y).
  CVector3<float> GetAvatarPlace(CProvince const& province) const;
  void BuildArrows();
  void DestroyArrows();
  // The legs of the arrow along the path from the location (none without a path).
  SArrowLegs GetArrowLegs() const;
  CMultipartArrow* GetMovementArrow() const { return m_pMovementArrow; }
  CGraphicalObject* GetSelectionMarker() const { return m_pSelectionMarker; }
  // Where the selection marker lies in the province: map position (x, height, y).
  CVector3<float> GetMarkerPlace(CProvince const& province) const;
  // The drawn map took the arrow and the marker down with its objects.
  // The marker to the unit's place when no figure took it along (none, or a fleet in port).
  void PlaceMarkerUnlessPlaced();
  void ForgetArrowAndMarker()
  {
    m_pMovementArrow = nullptr;
    m_pSelectionMarker = nullptr;
  }
  // The model of the unit's avatar: a navy's ship category; rebels wear the look of the
  // province's owner, natives their type's ("_1"), any other army its owner's culture and
  // sprite level ("westerngfx_2").
  CString GetAvatarModelName() const;
  // The texture of an ordinary army's avatar: the owner's tag and sprite level.
  CString GetAvatarTextureName() const;
  float GetAvatarRotation() const { return m_fAvatarRotation; }
  float GetAvatarTargetRotation() const { return m_fAvatarTargetRotation; }
  // How far a rebuilt arrow is advanced: the march's advance, else the stored state below 100;
  // the stored state is spent.
  int TakeArrowAdvance();
  void SetArrowState(int state) { m_nArrowState = state; }
  // The type name of the ship with the most cannons; "cog" without any.
  CString GetShipCategoryName() const;
  // How the units' log names the unit: "VAR army 12".
  CString GetLogName() const;

protected:

  // A sub-unit moved between the unit and another the country's current sum counts once, as
  // the unit is: the unit's own sums are dropped, the country's total and serial stand.
  void ForcesMoved();
  bool InCountrySum() const;
  // Drops both units' sums before sub-units move from `from` to the unit.
  void MovedFrom(CUnit& from);
  // An army's attrition level from its province's terms.
  CFixedPoint GetLandAttritionLevel(CAttritionTally::STerms const& terms) const;
  // The month's steps with the owner's terms of the pass.
  void ApplyAttrition(CAttritionTally* tally, SUnitMonthTerms const& terms);
  bool HasSupply(CCountry* owner) const;
  void AdjustMorale(SUnitMonthTerms const& terms);
  // Writes every member this kind adds after the unit's own.
  void WriteUnitMembers(CWriter& writer);
  // A navy checks its ship category after a change of its ships.
  virtual void OnShipsChanged() {}
  // A navy moves its armies on board with it.
  virtual void OnPlaced(CProvince*) {}
  // The daily march's steps (unitmovement.cpp). Each false ends the day before the discovery
  // message.
  bool MarchOneDay(std::vector<CProvince*>& discovered);
  bool Arrive(CProvince* next, std::vector<CProvince*>& discovered);
  void Explore(CProvince* next, bool player, CQRVDate const& today, std::vector<CProvince*>& discovered);
  // A retreat's weight of a land neighbour without enemies: by who owns and controls it.
  CFixedPoint RetreatWeight(CProvince const& province) const;
  // A shared view becomes the copy the eager count would have made.
  void CopyAIView();
  // A memory hint: the lines of the opponent's view (reads and changes nothing).
  void PrefetchAIView() const;
  // The step on each unit in order, the view of one a few units ahead fetched meanwhile.
  template <class Step>
  static void EachViewFetchedAhead(std::vector<CUnit*> const& units, Step step);
  // Appends the unit's sub-units to the view's copy, each naming the unit.
  void CountOwnSubUnits();

  // The members come in the order the day's walks read them, so that each walk touches few
  // lines of the record. Right after the bases: what the daily pass (from m_AISubUnits to
  // m_bAvatarRefresh, see PrefetchDailyPass) and the opponent's day read of every unit; the
  // view, its flag, the location and the combats also serve the opponent's walks over armies.
  CList<CSubUnit*> m_AISubUnits;       // not owned, not saved
  CProvince* m_pLocation;
  CCountryTag m_Country;
  CPath m_Path;
  std::weak_ptr<CCombat> m_Combat;      // held by the combat manager
  std::weak_ptr<CCombat> m_Siege;
  bool m_bRetreating;
  bool m_bExiled;
  bool m_bAvatarRefresh;
  bool m_bAIViewShared;                 // the view is the unit's own list (m_AISubUnits empty)
  bool m_bForcesKept = false;           // m_Forces holds for m_ForcesWeight
  // The sums of the sub-units' strengths and transport capacities, forgotten with the kept
  // forces.
  mutable bool m_bStrengthKept = false;
  mutable bool m_bTPCKept = false;
  bool m_bFleet = false;                // set by CNavy alone; the kind never changes
  // Next: what the opponent's walks and the monthly pass read besides, then the kept forces.
  CAIAgent* m_pAgent;                   // not owned
  CLeader* m_pLeader;                   // never null: the null leader
  CFixedPoint m_ForcesWeight;
  mutable CFixedPoint m_KeptStrength;
  mutable int m_nKeptTPC = 0;
  SCountryForces m_Forces;
  uint64_t m_nForcesCounted = 0;        // see GetForcesCounted
  // The march, read only for moving units.
  CProvince* m_pPrevious;
  CFixedPoint m_MovementProgress;
  int m_nLegPercentage;
  int m_nArrowAdvance;
  int m_nArrowState;
  CList<CAIAgent*> m_RejectingAgents;   // not owned
  // Cold: the figure, the arrow and the names, read by the interface, the saves and the logs.
  float m_fAvatarRotation;
  float m_fAvatarTargetRotation;
  CQRVIdler* m_pGraphicsOwner;          // not owned
  CGraphicalObject* m_pAvatar;          // owned
  CGraphicalObject* m_pSelectionMarker; // owned
  CMultipartArrow* m_pMovementArrow;    // owned
  float m_BattlePosition[3];
  CString m_Name;
  mutable SNameNumber m_NameNumbers[2]; // not saved
  CString m_ShipCategory;
  int m_nReadLocation;                  // the saved location's id until the read is placed
};

class CArmy : public CUnit
{
public:
  CArmy();

  int GetType() const override { return SELECTABLE_ARMY; }
  CArmy* GetArmy() override { return this; }
  bool IsArmy() const override { return true; }

  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;

  CString GetAttritionDescription() const override;
  CFixedPoint ReinforceAndRepair(bool apply) override;
  CFixedPoint GetManpowerUsage() override;
  CFixedPoint GetManpowerNeed() const override;
  CFixedPoint GetNonMercManpowerNeed() const override;
  bool HaveAccess(CProvince const* province) const override;
  CString GetVisualStrength() const override;
  CFixedPoint GetMonthlyManpowerForReinforcement() const;
  CFixedPoint GetMonthlyManpowerForReinforcement(SUnitMonthTerms const& terms) const;
  // ReinforceAndRepair with the owner's terms of the pass.
  CFixedPoint Reinforce(bool apply, SUnitMonthTerms const& terms);

  CNavy* GetLoadedOn() const { return m_pLoadedOn; }
  void SetLoadedOn(CNavy* navy) { m_pLoadedOn = navy; }
  bool IsLoaded() const { return m_pLoadedOn != nullptr; }
  int GetStagingProvince() const { return m_nStagingProvince; }
  void SetStagingProvince(int id) { m_nStagingProvince = id; }
  int GetTarget() const { return m_nTarget; }
  void SetTarget(int id) { m_nTarget = id; }
  bool IsInvasion() const { return m_bInvasion; }
  void SetInvasion(bool invasion) { m_bInvasion = invasion; }

private:
  int m_nStagingProvince;
  int m_nTarget;
  bool m_bInvasion;
  CNavy* m_pLoadedOn; // not owned
};

class CNavy : public CUnit
{
public:
  CNavy();
  // Forgets the armies on board without deleting them.
  ~CNavy() override;

  int GetType() const override { return SELECTABLE_NAVY; }
  CNavy* GetNavy() override { return this; }
  bool IsNavy() const override { return true; }

  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;

  void SetGraphicsOwner(CQRVIdler* owner) override;
  CVector3<float> GetPositionFor(CProvince const* province) const override;
  CString GetAttritionDescription() const override;
  CFixedPoint ReinforceAndRepair(bool apply) override;
  CFixedPoint GetManpowerUsage() override { return CFixedPoint(); }
  CFixedPoint GetManpowerNeed() const override { return CFixedPoint(); }
  CFixedPoint GetNonMercManpowerNeed() const override { return CFixedPoint(); }
  CFixedPoint GetAttritionLevel() const override;
  bool HaveAccess(CProvince const* province) const override;
  void UpdateAvatar(float seconds, bool zoomedOut) override;
  // Seconds of the ship's rocking.
  float GetAvatarClock() const { return m_fAvatarClock; }
  // The number of ships.
  CString GetVisualStrength() const override { return CString(GetNumSubUnits()); }

  // Checks nothing: callers ask CanLoad.
  void Load(CUnit* army);
  void UnLoad(CUnit* army);
  // Same owner, in no battle, and room for the army's regiments beside those on board.
  bool CanLoad(CUnit const* army) const;
  bool CanUnLoad(CProvince* province) const;
  void RemoveOverload();

  CUnitList const& GetUnitsOnBoard() const { return m_UnitsOnBoard; }
  bool HasTroopsOn() const { return !m_UnitsOnBoard.IsEmpty(); }
  int GetUsedTPC() const { return m_UnitsOnBoard.GetTotalWeight(); }
  bool IsGoodAtBlockade() const { return true; }
  int GetMonthsAtSea() const { return m_nMonthsAtSea; }
  void SetMonthsAtSea(int months) { m_nMonthsAtSea = months; }

protected:
  void OnShipsChanged() override;
  void OnPlaced(CProvince* province) override;

private:
  CUnitList m_UnitsOnBoard; // not owned
  float m_fAvatarClock;
  int m_nMonthsAtSea;
};

// Reads a unit's block; a unit that names no location is logged, deleted and false returned.
bool ReadUnitBlock(CUnit& unit, CReader& reader);
