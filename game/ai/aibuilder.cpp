/*
 * Turns a country's money into construction orders through two cooperating agents. The builder
 * scores the allowed pairs of building and province by AI quality per cost and hands the winner to
 * a plan, which it then asks daily whether the king's money suffices. A plan that can pay charges
 * the king first and posts its order in Finish; one whose building is no longer allowed, or whose
 * country enters a war, cancels itself. Once no child is left, the builder looks for the next
 * building in the same tick.
 */
#include "game/ai/aibuilder.h"

#include "game/ai/aichildplans.h"
#include "game/ai/aiking.h"
#include "game/country/country.h"
#include "game/map/province.h"
#include "game/rules/building.h"
#include "game/rules/modifiertypes.h"
#include "game/state/constructionorders.h"
#include "game/state/gamestate.h"

namespace
{
CCountry* CountryOfTag(CCountryTag const& tag)
{
  return tag.GetIndex() > 0 ? tag.GetCountry() : nullptr;
}

// A cost of 0 or below divides as 1.
float CostDivisor(CFixedPoint cost)
{
  // A zero cost would divide by zero, and a negative one would turn a good quality into a negative
  // worth.
  float const value = cost.Get();
  return value > 0.0f ? value : 1.0f;
}
} // namespace

// --- the plan

CCountry* CAIBuildBuildingPlan::Country() const
{
  return CountryOfTag(GetCountry());
}

void CAIBuildBuildingPlan::Create(CAIAgent& parent, CProvince* province, CBuilding* building)
{
  CAIPlan::Create(parent);
  m_pBuilding = building;
  m_pLocation = province;
}

void CAIBuildBuildingPlan::Start()
{
  CAIPlan::Start();
  DefinePriority();
  Subscribe(CAIRouter::NOTIFY_WAR);
}

void CAIBuildBuildingPlan::Cleanup()
{
  Unsubscribe(CAIRouter::NOTIFY_WAR);
  CAIAgent::Cleanup();
}

void CAIBuildBuildingPlan::Finish()
{
  // No money is taken here: CheckForExecute charges the king before it calls Finish.
  if (m_pBuilding != nullptr && m_pLocation != nullptr)
    Post(new CConstructBuildingCommand(m_pBuilding, m_pLocation->GetID()));
  CAIAgent::Finish();
}

void CAIBuildBuildingPlan::NotifyWar(CCountry& a, CCountry& b)
{
  if (IsStarted() && (a.GetTag() == GetCountry() || b.GetTag() == GetCountry()))
    Cancel();
}

void CAIBuildBuildingPlan::DefinePriority()
{
  CCountry const* country = Country();
  if (country == nullptr || country->IsAtWar() || m_pBuilding == nullptr)
  {
    m_fValue = 0.0f;
    return;
  }
  bool const fortification = m_pBuilding->GetValue(MT_fort_level) >= CFixedPoint(1);
  m_fValue = !fortification && !m_pBuilding->IsManufactory() ? 55555.0f : 100.0f;
}

bool CAIBuildBuildingPlan::CheckForExecute()
{
  DefinePriority();
  CCountry* country = Country();
  CAIKing* king = GetKing();
  if (country == nullptr || king == nullptr || m_pBuilding == nullptr)
    return false;
  float const cost = country->GetBuildCost(m_pBuilding).Get();
  // The comparison is strict: a cost of 100 with exactly 100 in the two pools together still
  // waits.
  if (!(cost < king->GetSpendableMoney() + king->GetLongtermMoney()))
    return false;
  if (!country->IsBuildingAllowed(m_pBuilding, m_pLocation))
  {
    Cancel();
    return false;
  }
  // The long-term pool may dip below zero for a moment, and the shortfall then moves to the
  // spendable one: a cost of 100 against 60 long-term and 80 spendable gives -40, so 40 is taken
  // from the spendable money, leaving 0 and 40.
  king->UseLongtermMoney(cost);
  if (king->GetLongtermMoney() < 0.0f)
  {
    king->UseSpendableMoney(-king->GetLongtermMoney());
    king->SetLongtermMoney(0.0f);
  }
  Finish();
  return true;
}

// --- the builder

void CAIBuilder::Start()
{
  CAIAgent::Start();
  StartBuildPlan();
  Tick(1);
}

void CAIBuilder::NotifyTick()
{
  if (IsStarted())
  {
    auto const check = [](CAIBuildBuildingPlan* plan) {
      if (!plan->IsCancelled() && !plan->IsFinished())
        plan->CheckForExecute();
    };
    // Nearly every day the builder holds one plan: it is asked in place, with no copy of a list
    // of one (it may leave the list only after it is asked).
    if (GetNumberOfChildren() == 1)
    {
      CAIAgent* child = GetChild(0);
      CAIPlan* plan = child != nullptr ? child->GetPlan() : nullptr;
      if (plan != nullptr && plan->GetPlanType() == CAIBuildBuildingPlan::KIND)
        check(static_cast<CAIBuildBuildingPlan*>(plan));
    }
    else
      for (CAIBuildBuildingPlan* plan : ChildPlansOfKind<CAIBuildBuildingPlan>(*this, CAIBuildBuildingPlan::KIND))
        check(plan);
    if (GetNumberOfChildren() == 0)
      StartBuildPlan();
  }
  Tick(1);
}

bool CAIBuilder::ChooseBuilding(CProvince*& province, CBuilding*& building, float& value)
{
  province = nullptr;
  building = nullptr;
  value = -100000000000.0f;
  CCountry* country = CountryOfTag(GetCountry());
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  if (country == nullptr || state == nullptr || !CBuildingDataBase::HasInstance())
    return false;
  CBuildingDataBase const* buildings = CBuildingDataBase::AccessInstance();
  int const types = buildings->GetSize();
  for (int id : country->GetOwnedProvinces())
  {
    CProvince* candidate = state->GetProvince(id);
    // An owned province under someone else's control is passed over.
    if (candidate == nullptr || candidate->GetController() != GetCountry())
      continue;
    for (int i = 0; i < types; ++i)
    {
      CBuilding* type = buildings->GetBuilding(i);
      if (type == nullptr || candidate->HasBuilding(type))
        continue;
      // A manufactory that names bonus goods is considered only where the province's trade goods
      // are among them; one that names none may stand wherever it is allowed.
      if (type->IsManufactory() && !type->GetBonusGoods().IsEmpty() && !type->IsBonus(candidate->GetTradeGoods()))
        continue;
      if (!country->IsBuildingAllowed(type, candidate))
        continue;
      // Quality 10 at cost 50 is worth 0.2; for a manufactory the country already has three of,
      // that falls to 0.2 / 4 = 0.05, which favours kinds it has fewer of.
      float worth = type->GetAIQuality() / CostDivisor(country->GetBuildCost(type));
      if (type->IsManufactory())
        worth /= static_cast<float>(country->GetNumOfBuildings(type) + 1);
      // Strictly greater, so of equal worths the first one met wins, in the order of the owned
      // provinces and then of the building types.
      if (worth > value)
      {
        value = worth;
        province = candidate;
        building = type;
      }
    }
  }
  return building != nullptr;
}

void CAIBuilder::StartBuildPlan()
{
  CProvince* province = nullptr;
  CBuilding* building = nullptr;
  float best = 0.0f;
  if (!ChooseBuilding(province, building, best))
    return;
  // Not null here, since ChooseBuilding fails without a country.
  CCountry* country = CountryOfTag(GetCountry());
  for (CAIBuildBuildingPlan* pending : ChildPlansOfKind<CAIBuildBuildingPlan>(*this, CAIBuildBuildingPlan::KIND))
  {
    if (!pending->IsStarted() || pending->GetBuilding() == nullptr)
      continue;
    float const quality = pending->GetBuilding()->GetQualityFor(pending->GetLocation()).Get() /
                          CostDivisor(country->GetBuildCost(pending->GetBuilding()));
    // The newcomer has to beat a pending plan by more than a tenth: a pending 0.20 counts as 0.22,
    // so a best of 0.21 opens nothing and 0.23 may.
    if (quality * 1.1f > best)
      return;
  }
  CAIKing* king = GetKing();
  if (king == nullptr)
    return;
  auto* plan = new CAIBuildBuildingPlan(*king);
  plan->Create(*this, province, building);
  AddAgent(*plan);
  plan->Start();
}
