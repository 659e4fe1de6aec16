#pragma once
// The builder spends a computer country's money on buildings: once a day, with no plan under
// way, it picks the one best building the country may put up anywhere and opens a building
// plan for it; the plan waits until the king's money covers the cost, pays from the long-term
// money first and posts the construction order. A war cancels the plan. No chance is drawn.

#include "game/ai/aiplan.h"

class CBuilding;
class CCountry;
class CProvince;

class CAIBuildBuildingPlan : public CAIPlan
{
public:
  static constexpr int KIND = 26;

  using CAIPlan::CAIPlan;
  int GetPlanType() const override { return KIND; }
  void Create(CAIAgent& parent, CProvince* province, CBuilding* building);
  using CAIPlan::Create;
  void Start() override;
  void Cleanup() override;
  void Finish() override;
  void Cancel() override { CAIAgent::Cancel(); }
  void NotifyWar(CCountry& a, CCountry& b) override;

  // 0 at war; 55,555 for a building that is neither a fortification nor a manufactory, else 100.
  void DefinePriority();
  // Pays and builds when the money covers the cost (true), else waits or, when the building
  // is no longer allowed there, cancels (false).
  bool CheckForExecute();

  CBuilding* GetBuilding() const { return m_pBuilding; }
  CProvince* GetLocation() const { return m_pLocation; }

private:
  CCountry* Country() const;

  CBuilding* m_pBuilding = nullptr;  // not owned
  CProvince* m_pLocation = nullptr;  // not owned
};

class CAIBuilder : public CAIMinister
{
public:
  using CAIMinister::CAIMinister;
  CString GetName() const override { return CString("Builder"); }
  void Start() override;
  void NotifyTick() override;
  void Finish() override { CAIAgent::Finish(); }

  // The best building and where, by AI quality per cost (a manufactory's also per one more
  // than the country owns); whether one was found.
  bool ChooseBuilding(CProvince*& province, CBuilding*& building, float& value);
  // Opens a plan for the best building unless a pending plan is worth as much.
  void StartBuildPlan();
};
