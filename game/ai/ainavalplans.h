#pragma once
// Plans that run fleets on one errand each: a blockade keeps a fleet in a sea zone that matters
// in a war and calls for help when it is attacked; an exploration sends a fleet into a sea zone
// so that the country discovers the coasts around it. Both give their fleets back to the agent
// that made them when they end.

#include "game/ai/aiplan.h"
#include "game/ai/aiseacoasts.h"
#include "game/map/province.h"
#include "game/military/unitlist.h"

class CAINavalBlockadePlan : public CAIMilitaryPlan
{
public:
  using CAIMilitaryPlan::CAIMilitaryPlan;
  ~CAINavalBlockadePlan() override { m_Fleets.RemoveAll(); }

  void NotifyTick() override;
  void NotifyFleetInCombat(CNavy& navy) override;
  void Cleanup() override;
  void Start() override;
  CUnitList* GetFleetList() override { return &m_Fleets; }
  bool AcceptFleets() override { return true; }
  bool AssignFleet(CNavy& navy) override;
  void DetachFleet(CNavy& navy) override;
  int GetPlanType() const override { return 15; }

private:
  CUnitList m_Fleets;  // not owned
};

class CAIExplorePlan : public CAIPlan
{
public:
  using CAIPlan::CAIPlan;
  bool IsExplorePlan() const override { return true; }
  CAIExplorePlan* GetExplorePlan() override { return this; }
  using CAIPlan::Create;
  virtual void Create(CAIAgent& parent, int province);
  virtual int GetTargetProvince() const { return m_nTarget; }

private:
  int m_nTarget = 0;
};

class CAIExploreSeaZonePlan : public CAIExplorePlan
{
public:
  using CAIExplorePlan::CAIExplorePlan;
  ~CAIExploreSeaZonePlan() override { m_Fleets.RemoveAll(); }

  void NotifyTick() override;
  void Cleanup() override;
  void Start() override;
  CUnitList* GetFleetList() override { return &m_Fleets; }
  bool AcceptFleets() override { return true; }
  bool AssignFleet(CNavy& navy) override;
  void DetachFleet(CNavy& navy) override;
  int GetPlanType() const override { return 50; }

  // The sea zone's worth for exploring becomes the plan's value: 0 without an undiscovered
  // land neighbour, -1 at no distance from the capital. Draws once per undiscovered neighbour.
  CAIExploreSeaZonePlan* Evaluate(CProvince& sea);
  // The same for a sea already known to have undiscovered land beside it.
  CAIExploreSeaZonePlan* EvaluateBesideUndiscoveredLand(CProvince& sea);
  // Whether some land beside the sea is undiscovered to the country: a sea without is worth 0
  // and draws nothing.
  static bool BordersUndiscoveredLand(CProvince const& sea, CCountryTag const& tag);
  // The same with the coasts read once for a walk over many seas. Inline: it is asked of every
  // sea each day a target is sought.
  static bool BordersUndiscoveredLand(CProvince const& sea, CCountryTag const& tag, CAISeaCoasts const& coasts)
  {
    if (sea.GetTemplate() == nullptr)
      return false;
    for (CProvince const* land : coasts.GetLand(sea.GetID()))
      if (!land->IsDiscovered(tag))
        return true;
    return false;
  }
  using CAIPlan::Evaluate;
  bool AtDestination() const;

private:
  CUnitList m_Fleets;  // not owned
};
