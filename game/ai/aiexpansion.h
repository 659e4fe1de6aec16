#pragma once
// The expansion minister of a computer country colonises: every 7 to 13 days, at war and at
// peace, it pushes its one pending colonist plan or, with none, draws a province to colonise,
// weighted towards its own colonies (the bigger the more) and then towards empty land next to
// its own. The plan sends the colonist once one is in stock and the treasury covers the cost;
// it never gives up (the order decides whether the province still takes a colonist).

#include "game/ai/aiplan.h"
#include "game/ai/aiweighteddraw.h"

class CCountry;
class CProvince;

class CAISendColonistPlan : public CAIPlan
{
public:
  static constexpr int KIND = 23;

  using CAIPlan::CAIPlan;
  int GetPlanType() const override { return KIND; }
  void Create(CAIAgent& parent, CProvince* province);
  using CAIPlan::Create;
  void Start() override;
  void Finish() override { CAIAgent::Finish(); }
  void Cancel() override { CAIAgent::Cancel(); }

  // trunc(the colonist's cost + 1).
  int GetCost() const;
  // Sends once a whole colonist is in stock and the treasury covers the cost; else waits.
  void CheckForExecute();
  float GetMoney() const { return m_fMoney; }
  void AddMoney(float amount)
  {
    m_fMoney += amount;
    CheckForExecute();
  }
  void RemoveMoney(float amount) { m_fMoney -= amount; }
  CProvince* GetProvince() const { return m_pProvince; }
  int GetNotedCost() const { return m_nCost; }

private:
  float m_fMoney = 0.0f;
  int m_nCost = 0;
  CProvince* m_pProvince = nullptr;  // not owned
};

class CAIExpansionMinister : public CAIMinister
{
public:
  using CAIMinister::CAIMinister;
  CString GetName() const override { return CString("Expansion Minister"); }
  void Start() override;
  void NotifyTick() override;
  void Finish() override;

  void StartColonistPlan();
  // Every land province we have discovered and nobody else owns, by id.
  void EvaluateList();
  // -1 where no colonist may go; else max(1, base tax / (distance / 100) x chance), a distance
  // of 0 or below counting as 1; x 5000 x (colony level + 1) for our own colony, x 1000 for
  // empty land next to ours or to our constructions.
  float EvaluateColonistTo(CProvince* province) const;
  void SendColonist(CProvince* province);

  CAIWeightedDraw const& GetTargets() const { return m_Targets; }

private:
  CCountry* Country() const;

  CAIWeightedDraw m_Targets;
};
