#pragma once
// An overland attack: a group of armies the king marches on one enemy province that no front
// reaches. Every 8 days the armies not yet there, and not busy moving, fighting or besieging,
// are ordered to the target again; the king asks every few days whether the attack should go
// on and ends it when not, and the armies then go back to the king.

#include "game/ai/aiplan.h"
#include "game/military/unitlist.h"

class CAILandAttackPlan : public CAIPlan
{
public:
  static constexpr int PLAN_KIND = 11;

  explicit CAILandAttackPlan(CAIKing& king) : CAIPlan(king) {}
  ~CAILandAttackPlan() override { m_Armies.RemoveAll(); }

  using CAIPlan::Create;
  void Create(CAIAgent& parent, int province);
  // The first tick tomorrow.
  void Start() override;
  void NotifyTick() override;
  // The armies go back to the parent.
  void Cleanup() override;
  CUnitList* GetArmyList() override { return &m_Armies; }
  bool AssignArmy(CArmy& army) override;
  void DetachArmy(CArmy& army) override;
  int GetPlanType() const override { return PLAN_KIND; }
  CString GetName() const override { return CString("Overland Attack"); }

  int GetTargetProvince() const { return m_nTarget; }
  // Armies left, at least the enemy's power in the target, and the target still held (or
  // besieged) by a country at war with us.
  bool ShouldGoOn();

private:
  CUnitList m_Armies;  // not owned
  int m_nTarget = 0;
};
