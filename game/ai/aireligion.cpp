#include "game/ai/aireligion.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <limits>

#include "engine/foundation/array.h"
#include "game/ai/aichildplans.h"
#include "game/ai/aiking.h"
#include "game/country/country.h"
#include "game/country/provincewalk.h"
#include "game/map/province.h"
#include "game/rules/defines.h"
#include "game/rules/government.h"
#include "game/rules/modifiertypes.h"
#include "game/rules/papacy.h"
#include "game/rules/religion.h"
#include "game/state/colonyorders.h"
#include "game/state/gamestate.h"
#include "game/state/papacyorders.h"
#include "game/state/qrvai.h"
#include "game/state/realmorders.h"

namespace
{
CCountry* CountryOfTag(CCountryTag const& tag)
{
  return tag.GetIndex() > 0 ? tag.GetCountry() : nullptr;
}

// A price or cost of 0 or below divides as 1.
float Divisor(float value)
{
  return value > 0.0f ? value : 1.0f;
}
} // namespace

// --- the missionary plan

void CAISendMissionaryPlan::Create(CAIAgent& parent, CProvince* province)
{
  m_pProvince = province;
  CAIPlan::Create(parent);
}

void CAISendMissionaryPlan::Start()
{
  CAIPlan::Start();
  m_fValue = 85.0f;
}

int CAISendMissionaryPlan::GetCost() const
{
  CCountry const* country = CountryOfTag(GetCountry());
  return country != nullptr ? country->GetMissionaryCost(m_pProvince).GetTruncated() + 1 : 1;
}

void CAISendMissionaryPlan::CheckForExecute()
{
  CCountry* country = CountryOfTag(GetCountry());
  CAIKing* king = GetKing();
  if (country == nullptr || king == nullptr)
    return;
  if (static_cast<float>(GetCost()) - king->GetSpendableMoney() > 0.01f ||
      country->GetAmountOfEnvoys(ENVOY_MISSIONARY) < CFixedPoint(1))
    return;
  if (country->CanPlaceMissionary(m_pProvince) &&
      king->GetSpendableMoney() >= country->GetMissionaryCost(m_pProvince).Get())
  {
    king->UseSpendableMoney(static_cast<float>(GetCost()));
    Post(new CSendMissionaryCommand(GetCountry(), m_pProvince));
    Finish();
  }
  else
    Cancel();
}

// --- the minister

CCountry* CAIReligionMinister::Country() const
{
  return CountryOfTag(GetCountry());
}

void CAIReligionMinister::Start()
{
  CAIPlan::Start();
  StartMissionaryPlan();
  m_fValue = 25.0f;
  Tick(1);
}

void CAIReligionMinister::Finish()
{
  m_Targets.Clear();
  CAIAgent::Finish();
}

void CAIReligionMinister::NotifyTick()
{
  Tick(CQRVAI::Rand() % 3 + 2);
  if (!IsStarted())
    return;
  CCountry* country = Country();
  if (country == nullptr)
    return;
  if (!country->IsAtWar())
  {
    if (GetNumberOfChildren() > 0)
    {
      for (CAISendMissionaryPlan* plan : ChildPlansOfKind<CAISendMissionaryPlan>(*this, CAISendMissionaryPlan::KIND))
        if (!plan->IsCancelled() && !plan->IsFinished())
          plan->CheckForExecute();
    }
    else
      StartMissionaryPlan();
  }
  if (country->CanClaimDefenderOfFaith())
    Post(new CClaimDefender(GetCountry()));
  if (!country->IsAtWar())
    GetCardinals();
  SetTolerance();
  ChangeReligion();
}

void CAIReligionMinister::StartMissionaryPlan()
{
  CCountry* country = Country();
  if (country == nullptr)
    return;
  if (country->GetAmountOfEnvoys(ENVOY_MISSIONARY) < CFixedPoint::FromRaw(250) &&
      !(country->GetGlobalModifier().GetValue(MT_missionaries) > CFixedPoint()))
    return;
  if (country->GetOwnedProvinces().IsEmpty())
    return;
  // The list only reads, and one that leaves nothing to draw sends nobody whatever the taxes:
  // it is drawn up first, and the taxes are summed only when it holds a target (rarely). A
  // realm of one faith lists nobody to convert.
  EvaluateList();
  if (m_Targets.GetTotal() <= 0)
    return;
  if (country->GetDirectTaxes() < CDefines::AccessInstance()->GetValue(ECONOMY_MISSIONARY_COST))
    return;
  if (CProvince* target = m_Targets.Draw())
    SendMissionary(target);
}

void CAIReligionMinister::EvaluateList()
{
  m_Targets.Clear();
  CCountry* country = Country();
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  if (country == nullptr || state == nullptr)
    return;
  // Every province of ours is read for its faith, most only for that: their records are
  // asked for a stretch ahead rather than waited for one by one.
  CReligion const* const ours = country->GetReligion();
  WalkProvincesAhead(country->GetOwnedProvinces(), EProvinceHints::RECORDS, [&](CProvince* province) {
    if (province->GetReligion() == ours)
      return;
    float const value = EvaluateMissionaryTo(province);
    if (value >= 1.0f)
      m_Targets.Add(province, CAIWeightedDraw::ToWeight(value));
  });
}

float CAIReligionMinister::EvaluateMissionaryTo(CProvince* province) const
{
  CCountry const* country = Country();
  if (country == nullptr || !country->IsPotentialMissionaryDestination(province))
    return -1.0f;
  return province->GetBaseTax().Get() * country->GetMissionaryChance(province).Get() /
             Divisor(country->GetMissionaryCost(province).Get()) +
         1.0f;
}

void CAIReligionMinister::SendMissionary(CProvince* province)
{
  CAIKing* king = GetKing();
  if (king == nullptr)
    return;
  auto* plan = new CAISendMissionaryPlan(*king);
  plan->Create(*this, province);
  AddAgent(*plan);
  plan->Start();
}

std::optional<CFixedPoint> CAIReligionMinister::LeastBribePrice(CCardinal::SBribeTerms const& terms,
                                                                CList<CCardinal*> const& cardinals)
{
  // CCardinal::GetBribePrice: (base + per change x changes) x factor, a 25th of it for a
  // controller outside the papacy. With nothing negative and no step past the raw range,
  // each step keeps the order of what it is given (the products truncate, never wrap), so
  // no price falls below the cheaper base's.
  int64_t const cheaper = std::min(terms.price.GetRaw(), terms.homePrice.GetRaw());
  int64_t const dearer = std::max(terms.price.GetRaw(), terms.homePrice.GetRaw());
  int64_t const perChange = terms.perChange.GetRaw();
  int64_t const factor = terms.factor.GetRaw();
  if (cheaper < 0 || perChange < 0 || factor < 0)
    return std::nullopt;
  int64_t most = 0;
  for (CCardinal const* cardinal : cardinals)
    if (cardinal != nullptr)
    {
      int64_t const changes = cardinal->GetControllerChanges();
      if (changes < 0)
        return std::nullopt;
      most = std::max(most, changes);
    }
  int64_t constexpr RAW_MAX = std::numeric_limits<int32_t>::max();
  if (most * 1000 > RAW_MAX || perChange * most > RAW_MAX || dearer + perChange * most > RAW_MAX ||
      (dearer + perChange * most) * factor / 1000 > RAW_MAX)
    return std::nullopt;
  return CFixedPoint::FromRaw(static_cast<int32_t>(cheaper)) * terms.factor / CFixedPoint(25);
}

void CAIReligionMinister::GetCardinals()
{
  CCountry* country = Country();
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  CAIKing* king = GetKing();
  if (country == nullptr || state == nullptr || king == nullptr || country->GetReligion() == nullptr ||
      !country->GetReligion()->CanPlayWithPapacy())
    return;
  CCountryTag const& tag = GetCountry();
  CFixedPoint const money(king->GetSpendableMoney());
  bool const missionaries = country->GetGlobalModifier().GetValue(MT_missionaries) > CFixedPoint();
  CCardinal* best = nullptr;
  CFixedPoint bestPrice;
  float bestScore = 0.0f;
  // Our share of the prices is read once: the walk changes nothing. Money at or below the
  // least price buys nobody (most days): the cardinals are not priced for nothing.
  CList<CCardinal*> const& cardinals = state->GetPapacy().GetCardinals();
  CCardinal::SBribeTerms const terms = CCardinal::GetBribeTerms(tag);
  if (std::optional<CFixedPoint> const least = LeastBribePrice(terms, cardinals); least && !(*least < money))
  {
#ifndef NDEBUG
    for (CCardinal const* cardinal : cardinals)
      assert(cardinal == nullptr || !(cardinal->GetBribePrice(terms) < money));
#endif
    return;
  }
  for (CCardinal* cardinal : cardinals)
  {
    if (cardinal == nullptr || cardinal->GetController() == tag)
      continue;
    CProvince const* home = cardinal->GetHome();
    bool const ours = home != nullptr && home->GetOwner() == tag;
    // Another country's cardinal is worth buying only with missionaries; the price and the
    // chance are not reckoned for the others, nor the chance for one we cannot pay.
    if (!ours && !missionaries)
      continue;
    CFixedPoint const price = cardinal->GetBribePrice(terms);
    assert(price == cardinal->GetBribePrice(tag));
    if (!(price < money))
      continue;
    int const chance = cardinal->GetBribeChance(tag);
    if (chance <= 32)
      continue;
    float const score = (ours ? 2.0f : 1.0f) * static_cast<float>(chance) / Divisor(price.Get());
    if (score > bestScore)
    {
      bestScore = score;
      best = cardinal;
      bestPrice = price;
    }
  }
  if (best == nullptr)
    return;
  king->UseSpendableMoney(bestPrice.Get());
  Post(new CBribeCardinalCommand(tag, best));
}

void CAIReligionMinister::SetTolerance()
{
  CCountry* country = Country();
  if (country == nullptr || !CReligionDataBase::HasInstance())
    return;
  CArray<CReligion*> const& religions = CReligionDataBase::AccessInstance()->GetReligions();
  auto wanted = [country](CReligion const* religion) { return country->GetNumOfReligionProvinces(religion) > 0 ? 5 : -5; };
  // Nearly always every tolerance is as wanted: the order's values are written only when not.
  bool differs = false;
  for (CReligion* religion : religions)
    if (country->GetTolerance(religion).GetTruncated() != wanted(religion))
    {
      differs = true;
      break;
    }
  if (!differs)
    return;
  CArray<CFixedPoint> values;
  for (CReligion* religion : religions)
    values.Append(CFixedPoint(wanted(religion)));
  Post(new CChangeTolerance(GetCountry(), values));
}

void CAIReligionMinister::ChangeReligion()
{
  CCountry* country = Country();
  if (country == nullptr || country->GetReligion() == nullptr)
    return;
  if (country->GetGovernment() != nullptr && country->GetGovernment()->IsReligious())
    return;
  CCountryTag const& tag = GetCountry();
  float const current = country->GetReligion()->GetQualityFor(tag).Get();
  CReligion* best = nullptr;
  float bestQuality = 0.0f;
  for (CReligion* religion : country->GetReligion()->GetConversionList())
  {
    if (religion == nullptr || !religion->IsEnabled())
      continue;
    float const quality = religion->GetQualityFor(tag).Get();
    if (quality > bestQuality)
    {
      bestQuality = quality;
      best = religion;
    }
  }
  if (best != nullptr && country->CanConvertToReligion(best) && bestQuality > 1.1f * current)
    Post(new CConvert(tag, best));
}
