#pragma once
// The religion minister of a computer country: every two to four days it sends missionaries
// to its provinces of other faiths (one plan per missionary, a new one only when none is
// pending, and only at peace), claims the defender of the faith title when it may, bribes
// cardinals at peace, keeps its tolerance at +5 for the faiths it holds provinces of and -5
// for the others, and converts when a clearly better faith is allowed.

#include <optional>

#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/list.h"
#include "game/ai/aiplan.h"
#include "game/ai/aiweighteddraw.h"
#include "game/rules/papacy.h"

class CCountry;
class CProvince;

class CAISendMissionaryPlan : public CAIPlan
{
public:
  // The colonist plan's kind: the religion minister knows its plans by it.
  static constexpr int KIND = 23;

  using CAIPlan::CAIPlan;
  int GetPlanType() const override { return KIND; }
  void Create(CAIAgent& parent, CProvince* province);
  using CAIPlan::Create;
  void Start() override;
  void Finish() override { CAIAgent::Finish(); }
  void Cancel() override { CAIAgent::Cancel(); }

  // trunc(the missionary's cost) + 1.
  int GetCost() const;
  // Sends once a whole missionary and the money are there; cancels when the province can no
  // longer take one.
  void CheckForExecute();
  CProvince* GetProvince() const { return m_pProvince; }

private:
  CProvince* m_pProvince = nullptr;  // not owned
};

class CAIReligionMinister : public CAIPlan
{
public:
  static constexpr int KIND = 52;

  using CAIPlan::CAIPlan;
  int GetPlanType() const override { return KIND; }
  CString GetName() const override { return CString("Religion Minister"); }
  void Start() override;
  void NotifyTick() override;
  void Finish() override;
  // A missionary that could not be sent only drops its plan: the minister goes on (a plan
  // would cancel itself with its child, and the country would lose its religious affairs).
  void NotifyAgentCanceled(CAIAgent& child) override { CAIAgent::NotifyAgentCanceled(child); }

  void StartMissionaryPlan();
  void EvaluateList();
  // -1 where no missionary may go; else base tax x chance / cost + 1 (a cost of 0 or below
  // counts as 1).
  float EvaluateMissionaryTo(CProvince* province) const;
  void SendMissionary(CProvince* province);
  void GetCardinals();
  // A price no bribe of the cardinals listed falls below for the terms (the cheaper base times
  // the factor, a 25th of it), or none where a step of the price could wrap or turn about
  // (a negative term or change of controller, or sums past the fixed-point range).
  static std::optional<CFixedPoint> LeastBribePrice(CCardinal::SBribeTerms const& terms,
                                                    CList<CCardinal*> const& cardinals);
  void SetTolerance();
  void ChangeReligion();

  CAIWeightedDraw const& GetTargets() const { return m_Targets; }

private:
  CCountry* Country() const;

  CAIWeightedDraw m_Targets;
};
