#include "game/country/mercenarypool.h"

#include <algorithm>

#include "engine/foundation/random.h"
#include "game/country/country.h"
#include "game/map/province.h"
#include "game/rules/technology.h"
#include "game/state/gamestate.h"

namespace
{
constexpr EDebugRandom RANDOM_MERCENARIES = EDebugRandom(22);

int NumberOfGroups()
{
  return CTechnologyDataBase::HasInstance() ? CTechnologyDataBase::AccessInstance()->GetNumberOfGroups() : 0;
}

// The index of the group whose offers a province of the owner joins: the owner's technology
// group when it is one of the pool's and the owner's infantry is of that group; else -1.
int OfferedGroup(CCountry const* owner, size_t groups)
{
  CTechnologyGroup const* group = owner != nullptr ? owner->GetTechnologyGroup() : nullptr;
  int const index = group != nullptr ? group->GetIndex() : -1;
  if (index < 1 || static_cast<size_t>(index) >= groups ||
      owner->GetSubunitTypePreferred(SUBUNIT_INFANTRY)->GetTechnologyGroup() != group)
    return -1;
  return index;
}
} // namespace

std::unique_ptr<CMercenaryGenerator> CMercenaryGenerator::_pInstance;

CMercenaryGenerator* CMercenaryGenerator::AccessInstance()
{
  if (!_pInstance)
    _pInstance.reset(new CMercenaryGenerator());
  return _pInstance.get();
}

CMercenaryGenerator::CMercenaryGenerator() : m_Offers(static_cast<size_t>(NumberOfGroups())), m_bChanged(true) {}

std::vector<CProvince*>* CMercenaryGenerator::OffersOf(CTechnologyGroup const* group)
{
  int const index = group != nullptr ? group->GetIndex() : -1;
  return index >= 0 && static_cast<size_t>(index) < m_Offers.size() ? &m_Offers[static_cast<size_t>(index)] : nullptr;
}

std::vector<CProvince*> const* CMercenaryGenerator::OffersOf(CTechnologyGroup const* group) const
{
  return const_cast<CMercenaryGenerator*>(this)->OffersOf(group);
}

int CMercenaryGenerator::Score(CFixedPoint manpower, CFixedPoint baseTax, int draw)
{
  CFixedPoint const w = manpower / baseTax * CFixedPoint(100) + CFixedPoint(1);
  int const whole = w.GetTruncated();
  int const k = whole > 0 ? draw % whole : 0;
  return (w / CFixedPoint(4) + CFixedPoint(k)).GetTruncated();
}

void CMercenaryGenerator::Update()
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  if (state != nullptr && !state->IsTutorial())
  {
    size_t const groups = m_Offers.size();
    bool anyOpen = false;
    for (size_t g = 1; g < groups; ++g)
      anyOpen = anyOpen || m_Offers[g].size() < static_cast<size_t>(OFFER_LIMIT);
    if (anyOpen)
    {
      // One pass over the map sorts the provinces that may offer by their owner's group; the
      // groups then draw in index order, each over its provinces in map order, as a pass per
      // group would.
      m_Candidates.resize(groups);
      for (std::vector<CProvince*>& list : m_Candidates)
        list.clear();
      // The group a province's owner offers for depends on the owner alone: read once per
      // country, not once per province.
      m_GroupOfOwner.resize(static_cast<size_t>(std::max(0, state->GetMaxNumberOfCountries())));
      // Only a group below the limit draws, and only a country of the table offers for one
      // (an owner outside it is no country): with none offering for such a group, no
      // province could be a candidate that draws, and the map is not looked at.
      bool offering = false;
      for (size_t index = 0; index < m_GroupOfOwner.size(); ++index)
      {
        int const group = OfferedGroup(state->GetCountryAt(static_cast<int>(index)), groups);
        m_GroupOfOwner[index] = group;
        offering = offering || (group >= 1 && m_Offers[static_cast<size_t>(group)].size() < static_cast<size_t>(OFFER_LIMIT));
      }
      CFixedPoint const minimumTax = CFixedPoint::FromRaw(1);
      // The provinces lie scattered: each is fetched a few ahead of its look.
      constexpr int AHEAD = 8;
      for (int id = 0; offering && id < state->GetMaxNumberOfProvinces(); ++id)
      {
        if (id + AHEAD < state->GetMaxNumberOfProvinces())
          if (CProvince const* ahead = state->GetProvince(id + AHEAD))
            ahead->PrefetchOwnerAndTax();
        CProvince* province = state->GetProvince(id);
        if (province == nullptr || !province->GetOwner().IsCountry() || !(province->GetBaseTax() > minimumTax))
          continue;
        int const owner = province->GetOwner().GetIndex();
        int const index = owner >= 0 && static_cast<size_t>(owner) < m_GroupOfOwner.size()
                              ? m_GroupOfOwner[static_cast<size_t>(owner)]
                              : OfferedGroup(state->GetCountry(province->GetOwner()), groups);
        if (index < 1)
          continue;
        m_Candidates[static_cast<size_t>(index)].push_back(province);
      }
      for (size_t g = 1; g < groups; ++g)
      {
        if (m_Offers[g].size() >= static_cast<size_t>(OFFER_LIMIT))
          continue;
        CProvince* best = nullptr;
        int bestScore = 0;
        for (CProvince* province : m_Candidates[g])
        {
          int const score = Score(province->GetManpower(), province->GetBaseTax(), CRandom::GetInteger(RANDOM_MERCENARIES));
          if (score > bestScore)
          {
            best = province;
            bestScore = score;
          }
        }
        if (best != nullptr)
          m_Offers[g].push_back(best);
      }
    }
  }
  m_bChanged = true;
}

int CMercenaryGenerator::GetNoAvailableSubunit(CTechnologyGroup const* group) const
{
  std::vector<CProvince*> const* offers = OffersOf(group);
  return offers != nullptr ? static_cast<int>(offers->size()) : 0;
}

CProvince* CMercenaryGenerator::GetProvince(CTechnologyGroup const* group) const
{
  std::vector<CProvince*> const* offers = OffersOf(group);
  return offers != nullptr && !offers->empty() ? offers->front() : nullptr;
}

CSubUnitDefinition const* CMercenaryGenerator::GetBuildableSubUnit(CTechnologyGroup const* group, SubUnitType type) const
{
  CProvince const* province = GetProvince(group);
  CCountry const* owner = province != nullptr ? province->GetOwner().GetCountry() : nullptr;
  return owner != nullptr ? owner->GetSubunitTypePreferred(type) : nullptr;
}

void CMercenaryGenerator::CreateMerc(CCountryTag const& tag)
{
  CCountry const* country = tag.GetCountry();
  if (std::vector<CProvince*>* offers = country != nullptr ? OffersOf(country->GetTechnologyGroup()) : nullptr;
      offers != nullptr && !offers->empty())
    offers->erase(offers->begin());
  m_Recruiters.Remove(tag);
  m_bChanged = true;
}

void CMercenaryGenerator::AddRecruiter(CCountryTag const& tag)
{
  if (!m_Recruiters.Contains(tag))
    m_Recruiters.Append(tag);
  m_bChanged = true;
}

bool CMercenaryGenerator::IsRecruiting(CCountryTag const& tag) const
{
  return m_Recruiters.Contains(tag);
}

bool CMercenaryGenerator::HasChanged()
{
  bool const changed = m_bChanged;
  m_bChanged = false;
  return changed;
}

void CMercenaryGenerator::Clear()
{
  m_Recruiters.RemoveAll();
  m_Offers.assign(static_cast<size_t>(NumberOfGroups()), {});
  m_Candidates.clear();
  m_bChanged = true;
}
