#pragma once
// A plan: an agent pursuing one goal, ranked by its value. Plans may nest: a plan created under
// another plan shares the outermost plan (its root) for its priority and its rejected units.
// Each plan answers a kind from a fixed table of 84, whose keys name it.

#include "game/ai/aiagent.h"
#include "game/state/qrvdate.h"

class CAIRequest;
class CAIMilitaryPlan;
class CAIExplorePlan;
class COwnerArea;

class CAIPlan : public CAIPeon
{
public:
  static constexpr int PLAN_KINDS = 84;
  static constexpr int REQUEST_KINDS = 8;

  explicit CAIPlan(CAIKing& king);

  // The key of a plan kind; the undefined plan's key outside 0 to 83.
  static char const* GetPlanKey(int kind);

  virtual int GetPlanType() const = 0;
  virtual bool IsMilitaryPlan() const { return false; }
  virtual CAIMilitaryPlan* GetMilitaryPlan() { return nullptr; }
  virtual bool IsExplorePlan() const { return false; }
  virtual CAIExplorePlan* GetExplorePlan() { return nullptr; }
  // The default value: 1.
  virtual void Evaluate() { m_fValue = 1.0f; }
  // 1 when the other plan's priority is below this one's, else 0.
  virtual float Compare(CAIPlan& other);

  // A plan under a plan takes that plan's root as its own.
  void Create(CAIAgent& parent) override;
  // The king gives up the plan's requests and holdings first.
  void Kill() override;
  void Start() override;
  CArmy* TrySplitArmy(CArmy& army) override { return &army; }
  CNavy* TrySplitFleet(CNavy& navy) override { return &navy; }
  // By kind, so that plans splitting armies and fleets apart need only override those two.
  CUnit* TrySplitUnit(CUnit& unit) override;
  bool IsPlan() const override { return true; }
  CAIPlan* GetPlan() override { return this; }
  CString GetName() const override;
  void NotifyAgentCanceled(CAIAgent& child) override;
  // Nested plans keep their rejections in their root plan.
  void RejectUnit(CUnit& unit) override;
  void ClearRejectionList() override;
  bool HasRejectedUnit(CUnit& unit) override;
  void RemoveRejection(CUnit& unit) override;
  void AddRejection(CUnit& unit) override;

  CAIPlan* GetRootPlan() const { return m_pRootPlan; }
  float GetValue() const { return m_fValue; }
  void SetValue(float value) { m_fValue = value; }
  // The root plan's value.
  float GetPriority() const { return m_pRootPlan->m_fValue; }
  CQRVDate const& GetStartDate() const { return m_StartDate; }
  CAIRequest* GetRequest(int kind) const { return kind >= 0 && kind < REQUEST_KINDS ? m_Requests[kind] : nullptr; }
  void SetRequest(int kind, CAIRequest* request)
  {
    if (kind >= 0 && kind < REQUEST_KINDS)
      m_Requests[kind] = request;
  }

protected:
  float m_fValue = 0.0f;

private:
  CAIPlan* m_pRootPlan;  // this plan, or the root of the plan it was created under
  CQRVDate m_StartDate;
  CAIRequest* m_Requests[REQUEST_KINDS] = {};  // the king's; not owned
  CString m_Name;
};

// A plan aimed at one province.
class CAIMilitaryPlan : public CAIPlan
{
public:
  using CAIPlan::CAIPlan;

  bool IsMilitaryPlan() const override { return true; }
  CAIMilitaryPlan* GetMilitaryPlan() override { return this; }
  virtual bool Construct(CAIKing&) { return false; }
  using CAIPlan::Evaluate;
  // Value 1 and the province becomes the target; the area is not weighed.
  virtual void Evaluate(CProvince& province, COwnerArea* area);
  void Kill() override { CAIPlan::Kill(); }
  void Start() override { CAIPlan::Start(); }
  void Finish() override { CAIAgent::Finish(); }
  void Cancel() override { CAIAgent::Cancel(); }

  CProvince* GetTarget() const { return m_pTarget; }
  void SetTarget(CProvince* province) { m_pTarget = province; }
  // 0 without a target.
  int GetProvinceID() const;

private:
  CProvince* m_pTarget = nullptr;  // not owned
};
