/*
 * Turns a centre of trade worth having into a merchant order. The minister's tick pushes the plans
 * it has open or, with none, scores the centres into m_Targets, draws one seat and opens a plan
 * for it. The plan then waits over several ticks until CheckForExecute finds a merchant in stock
 * and enough spendable money with the king, and posts the order. Scores and plans hold the seat's
 * province, not the centre, so the centre is looked up anew whenever it is needed.
 */
#include "game/ai/aifinancial.h"

#include "game/ai/aichildplans.h"
#include "game/ai/aiking.h"
#include "game/country/centeroftrade.h"
#include "game/country/country.h"
#include "game/country/trademanagement.h"
#include "game/map/province.h"
#include "game/rules/defines.h"
#include "game/rules/modifiertypes.h"
#include "game/rules/religion.h"
#include "game/rules/technology.h"
#include "game/rules/technologystatus.h"
#include "game/rules/tradegoods.h"
#include "game/state/gamestate.h"
#include "game/state/qrvai.h"
#include "game/state/tradeorders.h"

namespace
{
CCountry* CountryOfTag(CCountryTag const& tag)
{
  return tag.GetIndex() > 0 ? tag.GetCountry() : nullptr;
}

CCenterOfTrade* ValidCenter(CProvince const* province)
{
  CCenterOfTrade* center = province != nullptr ? province->GetCenterOfTrade() : nullptr;
  return center != nullptr && center->IsValid() ? center : nullptr;
}

// The places of a centre still free: trunc(the define) less the merchants placed.
int FreePlaces(CCenterOfTrade const& center)
{
  // Zero or below when the centre is full; callers test for that instead of expecting a clamp.
  return CDefines::AccessInstance()->GetValue(ECONOMY_MERCHANT_PLACES).GetTruncated() - center.GetTotalLevel();
}

CReligionGroup const* GroupOf(CCountry const* country)
{
  // Null for an unowned seat or a country without religion, so callers must rule out null before
  // comparing two groups.
  return country != nullptr && country->GetReligion() != nullptr ? country->GetReligion()->GetGroup() : nullptr;
}
} // namespace

// --- the merchant plan

void CAISendMerchantPlan::Create(CAIAgent& parent, CProvince* province)
{
  m_pProvince = province;
  CAIPlan::Create(parent);
}

void CAISendMerchantPlan::Start()
{
  CAIPlan::Start();
  m_fValue = 85.0f;
}

CCenterOfTrade* CAISendMerchantPlan::Center() const
{
  return ValidCenter(m_pProvince);
}

int CAISendMerchantPlan::GetCost() const
{
  CCountry* country = CountryOfTag(GetCountry());
  CCenterOfTrade* center = Center();
  // Adding 1 before truncating puts the price above the true cost: 4.0 and 4.7 both give 5. A
  // vanished centre gives 1, so a plan with little money still reaches the check that cancels it.
  return country != nullptr && center != nullptr ? (country->GetMerchantCost(center) + CFixedPoint(1)).GetTruncated() : 1;
}

void CAISendMerchantPlan::CheckForExecute()
{
  CCountry* country = CountryOfTag(GetCountry());
  CAIKing* king = GetKing();
  if (country == nullptr || king == nullptr || !IsStarted())
    return;
  // Too few merchants or too little money leaves the plan open, to be tried again at a later tick.
  if (country->GetAmountOfEnvoys(ENVOY_MERCHANT) < CFixedPoint(1) ||
      static_cast<float>(GetCost()) > king->GetSpendableMoney())
    return;
  // The centre may have been destroyed since the plan was made.
  CCenterOfTrade* center = Center();
  if (center != nullptr && country->CanPlaceMerchant(center))
  {
    king->UseSpendableMoney(static_cast<float>(GetCost()));
    Post(new CSendMerchantCommand(GetCountry(), center));
    Finish();
  }
  else
    Cancel();
}

// --- the minister

CCountry* CAIFinancialMinister::Country() const
{
  return CountryOfTag(GetCountry());
}

void CAIFinancialMinister::Start()
{
  CAIAgent::Start();
  StartMerchantPlan();
  Tick(1);
}

void CAIFinancialMinister::Finish()
{
  m_Targets.Clear();
  CAIAgent::Finish();
}

// Either outcome of an order opens the next plan at once, without waiting for the tick.
void CAIFinancialMinister::NotifyMerchantSent(int)
{
  if (IsStarted())
    StartMerchantPlan();
}

void CAIFinancialMinister::NotifyMerchantNotSent(int)
{
  if (IsStarted())
    StartMerchantPlan();
}

void CAIFinancialMinister::NotifyTick()
{
  // Asked for before the started test, so a minister not yet started goes on ticking. The
  // remainder 0 to 2 gives 2 to 4 days.
  Tick(CQRVAI::Rand() % 3 + 2);
  if (!IsStarted())
    return;
  if (GetNumberOfChildren() > 0)
  {
    for (CAISendMerchantPlan* plan : ChildPlansOfKind<CAISendMerchantPlan>(*this, CAISendMerchantPlan::KIND))
      if (!plan->IsCancelled() && !plan->IsFinished())
        plan->CheckForExecute();
  }
  else
    StartMerchantPlan();
}

void CAIFinancialMinister::StartMerchantPlan()
{
  CCountry* country = Country();
  if (country == nullptr)
    return;
  // An empty stock is no obstacle while the country gains merchants: the plan can wait for one.
  if (country->GetAmountOfEnvoys(ENVOY_MERCHANT) < CFixedPoint(1) &&
      !(country->GetGlobalModifier().GetValue(MT_merchants) > CFixedPoint()))
    return;
  CTechnologyStatus const* technology = country->GetTechnologyStatus();
  if (technology == nullptr || !technology->MayPlaceMerchants() || country->GetOwnedProvinces().IsEmpty())
    return;
  EvaluateList();
  CProvince* target = m_Targets.Draw();
  // The list serves this draw alone: kept, every country's would hold room for every centre.
  m_Targets = CAIWeightedDraw();
  if (target != nullptr)
    SendMerchant(target);
}

void CAIFinancialMinister::EvaluateList()
{
  m_Targets.Clear();
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  if (state == nullptr || Country() == nullptr)
    return;
  CList<CCenterOfTrade*> const& centers = state->GetTradeManagement().GetCenters();
  for (CCenterOfTrade* center : centers)
  {
    if (center == nullptr || FreePlaces(*center) < 2)
      continue;
    // A refusal of -1 becomes -5 and still fails the test; an allowed centre scores at least 5.
    float const value = 5.0f * EvaluateMerchantTo(center->GetLocation());
    if (value >= 1.0f)
      m_Targets.Add(center->GetLocation(), CAIWeightedDraw::ToWeight(value));
  }
  // The second pass also runs when centres with room exist but all were refused.
  if (m_Targets.GetSize() > 0)
    return;
  for (CCenterOfTrade* center : centers)
  {
    if (center == nullptr)
      continue;
    float const value = EvaluateMerchantTo(center->GetLocation());
    if (value >= 1.0f)
      m_Targets.Add(center->GetLocation(), CAIWeightedDraw::ToWeight(value));
  }
}

float CAIFinancialMinister::EvaluateMerchantTo(CProvince* province) const
{
  CCountry* country = Country();
  CCenterOfTrade* center = ValidCenter(province);
  if (country == nullptr || center == nullptr || !country->IsPotentialMerchantDestination(province))
    return -1.0f;
  CProvince const* capital = country->GetCapitalLocation();
  // Without a capital every centre counts as overseas.
  bool const otherContinent = capital == nullptr || capital->GetContinent() != province->GetContinent();
  CTechnologyGroup const* group = country->GetTechnologyGroup();
  float const techFactor = group != nullptr ? group->GetModifier().Get() : 0.0f;
  // A missing technology group counts as 0 and so keeps the country to its own continent.
  if (techFactor < 0.8f && otherContinent)
    return -1.0f;
  float value = center->GetTotalValue().Get();
  if (center->GetTotalValue() == CFixedPoint())
    value = province->GetTradeGoods() != nullptr ? province->GetTradeGoods()->GetCurrentPrice().Get() : 0.0f;
  float const cost = country->GetMerchantCost(center).Get();
  // Costs of 1 or less are not divided by, which also keeps a zero cost out of the division.
  if (cost > 1.0f)
    value /= cost;
  value = value * static_cast<float>(country->GetPlacementChance(center)) * 0.01f;
  int const free = FreePlaces(*center);
  // Five free places give x 1.5; a full centre keeps x 1 and is then cut to a tenth.
  value *= 1.0f + 0.1f * static_cast<float>(free);
  if (free <= 0)
    value /= 10.0f;
  CCountry const* seatOwner = CountryOfTag(province->GetOwner());
  CReligionGroup const* ours = GroupOf(country);
  // Within our religion group our own presence attracts more: a merchant of level 2 gives x 3.
  if (ours != nullptr && GroupOf(seatOwner) == ours)
  {
    CCoTMerchant const* merchant = center->GetMerchant(GetCountry());
    value *= static_cast<float>((merchant != nullptr ? merchant->GetLevel() : 0) + 1);
  }
  else
  {
    // Another faith halves the worth, and overseas it drops to 0. That is no refusal: the floor at
    // the end lifts it to 1, so the centre stays in the draw with the least weight.
    value *= 0.5f;
    if (otherContinent)
      value = 0.0f;
  }
  if (province->GetOwner() == GetCountry())
    value *= 500.0f;
  // A worth of 30 at our own seat becomes 15,000 and is held to 10,000.
  if (value > 10000.0f)
    return 10000.0f;
  return value > 1.0f ? value : 1.0f;
}

void CAIFinancialMinister::SendMerchant(CProvince* province)
{
  CAIKing* king = GetKing();
  if (king == nullptr)
    return;
  auto* plan = new CAISendMerchantPlan(*king);
  plan->Create(*this, province);
  AddAgent(*plan);
  plan->Start();
}
