#include "game/ai/aiexpansion.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <span>
#include <vector>

#include "game/ai/aichildplans.h"
#include "game/ai/aicolonycandidates.h"
#include "game/ai/aiinboundneighbours.h"
#include "game/ai/aiking.h"
#include "game/ai/ailandowners.h"
#include "game/country/construction.h"
#include "game/country/country.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/rules/defines.h"
#include "game/rules/modifiertypes.h"
#include "game/rules/religion.h"
#include "game/state/colonyorders.h"
#include "game/state/gamestate.h"
#include "game/state/qrvai.h"

namespace
{
CCountry* CountryOfTag(CCountryTag const& tag)
{
  return tag.GetIndex() > 0 ? tag.GetCountry() : nullptr;
}

// The tests of a colonist's destination that do not depend on who sends him, the cheapest
// first: what fails them is no destination for anybody.
bool MayTakeAnyColonist(CProvince const& province)
{
  if (!province.IsLand() || province.HasSiege())
    return false;
  CCountryTag const& owner = province.GetOwner();
  if (owner.IsCountry() &&
      (province.IsCity() || (province.GetController().IsCountry() && province.GetController() != owner)))
    return false;
  return !province.HasNonMilitaryConstruction();
}

// The land next to our cities by province id while a list is drawn up; all 0 in between.
std::vector<unsigned char>& NextToOurCityMarks()
{
  static std::vector<unsigned char> marks;
  return marks;
}

// The listed land next to our cities while a list is drawn up, by id.
std::vector<int>& NearOurCities()
{
  static std::vector<int> near;
  return near;
}

#ifndef NDEBUG
// The ids the plain walk over every candidate weighs: beside a city of ours (among `near`) or,
// with ports at home, with a port.
std::vector<int> EveryCandidateWeighed(SAIColonyCandidateList const& candidates, std::vector<int> const& near,
                                       std::span<int const> overSea)
{
  std::vector<int> plain;
  for (SAIColonyCandidate const& candidate : candidates.all)
    if ((!overSea.empty() && candidate.port) || std::binary_search(near.begin(), near.end(), candidate.id))
      plain.push_back(candidate.id);
  return plain;
}
#endif

// Whether a neighbour (any kind of adjacency) is ours or holds a construction of ours.
bool BordersUs(CProvince const& province, CCountryTag const& tag)
{
  CProvinceTemplate const* shape = province.GetTemplate();
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  if (shape == nullptr || state == nullptr)
    return false;
  for (int i = 0; i < shape->GetNumberOfAdjacencies(); ++i)
  {
    CProvince const* neighbour = state->GetProvince(shape->GetNeighbour(i));
    if (neighbour == nullptr)
      continue;
    if (neighbour->GetOwner() == tag)
      return true;
    for (CConstruction const* construction : neighbour->GetConstructions())
      if (construction != nullptr && construction->GetCountry() == tag)
        return true;
  }
  return false;
}
} // namespace

// --- the colonist plan

void CAISendColonistPlan::Create(CAIAgent& parent, CProvince* province)
{
  m_pProvince = province;
  CAIPlan::Create(parent);
}

void CAISendColonistPlan::Start()
{
  CAIPlan::Start();
  m_fValue = 85.0f;
  m_nCost = GetCost();
}

int CAISendColonistPlan::GetCost() const
{
  CCountry const* country = CountryOfTag(GetCountry());
  return country != nullptr ? (country->GetColonistCost(m_pProvince) + CFixedPoint(1)).GetTruncated() : 1;
}

void CAISendColonistPlan::CheckForExecute()
{
  CCountry* country = CountryOfTag(GetCountry());
  if (country == nullptr || !IsStarted())
    return;
  if (country->GetAmountOfEnvoys(ENVOY_COLONIST) < CFixedPoint(1) ||
      static_cast<float>(GetCost()) > country->GetTreasury().Get())
    return;
  Post(new CSendColonistCommand(GetCountry(), m_pProvince));
  Finish();
}

// --- the minister

CCountry* CAIExpansionMinister::Country() const
{
  return CountryOfTag(GetCountry());
}

void CAIExpansionMinister::Start()
{
  CAIAgent::Start();
  StartColonistPlan();
  Tick(1);
}

void CAIExpansionMinister::Finish()
{
  m_Targets.Clear();
  CAIAgent::Finish();
}

void CAIExpansionMinister::NotifyTick()
{
  Tick(CQRVAI::Rand() % 7 + 7);
  if (!IsStarted())
    return;
  if (GetNumberOfChildren() > 0)
  {
    for (CAISendColonistPlan* plan : ChildPlansOfKind<CAISendColonistPlan>(*this, CAISendColonistPlan::KIND))
      if (!plan->IsCancelled() && !plan->IsFinished())
        plan->CheckForExecute();
  }
  else
    StartColonistPlan();
}

void CAIExpansionMinister::StartColonistPlan()
{
  CCountry* country = Country();
  if (country == nullptr)
    return;
  if (country->GetAmountOfEnvoys(ENVOY_COLONIST) < CFixedPoint(1) &&
      !(country->GetGlobalModifier().GetValue(MT_colonists) > CFixedPoint()))
    return;
  if (country->GetOwnedProvinces().IsEmpty() || country->GetReligion() == nullptr ||
      country->GetReligion()->CanBeAnnexed())
    return;
  float const m = country->GetInlandSeaRatio().Get() > 0.7f ? 5.0f : 2.0f;
  if (country->GetDirectTaxes().Get() < CDefines::AccessInstance()->GetValue(ECONOMY_COLONIST_COST).Get() * m)
    return;
  if (country->GetLedger().GetExpense(EXPENSE_INTEREST).Get() > country->GetEstimatedMonthlyIncome().Get() / 3.0f)
    return;
  EvaluateList();
  if (CProvince* target = m_Targets.Draw())
    SendColonist(target);
}

void CAIExpansionMinister::EvaluateList()
{
  m_Targets.Clear();
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  CCountry const* country = Country();
  if (state == nullptr || country == nullptr)
    return;
  CCountryTag const& tag = GetCountry();
  auto const provinces = static_cast<std::size_t>(state->GetMaxNumberOfProvinces());
  std::span<int const> const ours = CAILandOwners::Of(*state).GetOwnedBy(tag.GetIndex());
  CAIInboundNeighbours const& neighbours = CAIInboundNeighbours::Of(*state);
  // The land nobody else owns that we have discovered, in id order (kept while no owner and
  // none of our discoveries change). A destination without a port on the sea, or of a country
  // without ports at home, must border a city of ours (CCountry::IsPotentialColonistDestination):
  // where it does not, the evaluation could only refuse it. So the destinations weighed are the
  // listed ones beside our cities and, with ports at home, the listed ones with a port: both
  // in id order, merged.
  SAIColonyCandidateList const candidates = CAIColonyCandidates::Of(*state, tag);
  std::vector<unsigned char>& nextToCity = NextToOurCityMarks();
  if (nextToCity.size() != provinces)
    nextToCity.assign(provinces, 0);
  // The listed provinces that name a city of ours among their neighbours (any kind of
  // adjacency), each once: the marks are set for the walk only.
  std::vector<int>& near = NearOurCities();
  near.clear();
  for (int id : ours)
    if (CProvince const* province = state->GetProvince(id); province != nullptr && province->IsCity())
      for (int namer : neighbours.GetNamers(id))
        if (unsigned char& mark = nextToCity[static_cast<std::size_t>(namer)]; mark == 0 && candidates.Lists(namer))
        {
          mark = 1;
          near.push_back(namer);
        }
  std::sort(near.begin(), near.end());
  for (int id : near)
    nextToCity[static_cast<std::size_t>(id)] = 0;
  std::span<int const> const overSea = country->GetNumOfPorts() != 0 ? candidates.ports : std::span<int const>();
#ifndef NDEBUG
  std::vector<int> weighed;
#endif
  auto weigh = [&](int id) {
#ifndef NDEBUG
    weighed.push_back(id);
#endif
    // The tests only read: the cheapest and most selective come first.
    CProvince* province = state->GetProvince(id);
    if (!MayTakeAnyColonist(*province))
      return;
    float const value = EvaluateColonistTo(province);
    if (value >= 1.0f)
      m_Targets.Add(province, CAIWeightedDraw::ToWeight(value));
  };
  std::size_t n = 0;
  std::size_t p = 0;
  while (n < near.size() || p < overSea.size())
  {
    bool const takeNear = p == overSea.size() || (n < near.size() && near[n] <= overSea[p]);
    int const id = takeNear ? near[n] : overSea[p];
    if (takeNear && p < overSea.size() && overSea[p] == id)
      ++p;
    n += takeNear ? 1 : 0;
    p += takeNear ? 0 : 1;
    weigh(id);
  }
  assert(weighed == EveryCandidateWeighed(candidates, near, overSea));
}

float CAIExpansionMinister::EvaluateColonistTo(CProvince* province) const
{
  CCountry const* country = Country();
  if (country == nullptr || !country->IsPotentialColonistDestination(province))
    return -1.0f;
  float distance = country->GetEffectiveDistanceFromCapital(province).Get();
  if (distance <= 0.0f)
    distance = 1.0f;
  float value = province->GetBaseTax().Get() / (distance / 100.0f) * country->GetColonistChance(province).Get();
  if (!(value > 1.0f))
    value = 1.0f;
  if (province->GetOwner() == GetCountry())
  {
    value *= 5000.0f;
    if (province->IsColony())
      value *= static_cast<float>(province->GetColonyLevel() + 1);
  }
  else if (BordersUs(*province, GetCountry()))
    value *= 1000.0f;
  return value;
}

void CAIExpansionMinister::SendColonist(CProvince* province)
{
  CAIKing* king = GetKing();
  if (king == nullptr)
    return;
  auto* plan = new CAISendColonistPlan(*king);
  plan->Create(*this, province);
  AddAgent(*plan);
  plan->Start();
}
