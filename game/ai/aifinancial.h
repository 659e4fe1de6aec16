#pragma once
// The financial minister of a computer country places its merchants: every two to four days,
// at war and at peace, it pushes its one pending merchant plan or, with none, draws a centre
// of trade (centres with room first, weighted by value, chance, cost, faith and our own seat)
// and opens a plan for it. The plan sends a merchant once one is in stock and the king's
// spendable money covers the cost; a placement refused when due cancels it.

#include "game/ai/aiplan.h"
#include "game/ai/aiweighteddraw.h"

class CCenterOfTrade;
class CCountry;
class CProvince;

class CAISendMerchantPlan : public CAIPlan
{
public:
  static constexpr int KIND = 24;

  using CAIPlan::CAIPlan;
  int GetPlanType() const override { return KIND; }
  void Create(CAIAgent& parent, CProvince* province);
  using CAIPlan::Create;
  void Start() override;
  void Finish() override { CAIAgent::Finish(); }
  void Cancel() override { CAIAgent::Cancel(); }

  // trunc(the merchant's cost + 1).
  int GetCost() const;
  void CheckForExecute();
  CProvince* GetProvince() const { return m_pProvince; }

private:
  // The centre seated in the province, or null once there is none.
  CCenterOfTrade* Center() const;

  CProvince* m_pProvince = nullptr;  // not owned; the seat of the target centre
};

class CAIFinancialMinister : public CAIMinister
{
public:
  using CAIMinister::CAIMinister;
  CString GetName() const override { return CString("Financial Minister"); }
  void Start() override;
  void NotifyTick() override;
  void Finish() override;
  void NotifyMerchantSent(int) override;
  void NotifyMerchantNotSent(int) override;

  void StartMerchantPlan();
  // The centres with 2 or more free places (weight x 5); only when none has, every centre.
  void EvaluateList();
  // -1 where no merchant may go; else the centre's worth to us held to 1 ... 10,000.
  float EvaluateMerchantTo(CProvince* province) const;
  void SendMerchant(CProvince* province);

  CAIWeightedDraw const& GetTargets() const { return m_Targets; }

private:
  CCountry* Country() const;

  CAIWeightedDraw m_Targets;
};
