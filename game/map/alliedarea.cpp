#include "game/map/alliedarea.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/foundation/log.h"
#include "game/country/country.h"
#include "game/map/ownerarea.h"
#include "game/rules/gamelog.h"
#include "game/state/gamestate.h"

namespace
{
// Every live allied area. A second game in the process starts from none. Never destroyed:
// at the process's exit the countries they name may be gone already.
std::vector<std::unique_ptr<CAlliedArea>>& AlliedAreas()
{
  static auto* areas = new std::vector<std::unique_ptr<CAlliedArea>>();
  return *areas;
}

// Counts the changes that may alter a country's provinces of its allied areas.
unsigned long long s_nMembersVersion = 1;

// What the last rebuild walked: the game state and its countries by index. While no owner area
// or allied area changed since, a rebuild over the same countries keeps everything.
struct SLastRebuild
{
  bool changed = true;
  CCurrentGameState const* state = nullptr;
  std::vector<CCountry*> countries;
};

SLastRebuild& LastRebuild()
{
  static auto* last = new SLastRebuild();
  return *last;
}

bool SameCountries(CCurrentGameState const& state, std::vector<CCountry*> const& countries)
{
  if (static_cast<int>(countries.size()) != state.GetMaxNumberOfCountries())
    return false;
  for (int index = 0; index < state.GetMaxNumberOfCountries(); ++index)
    if (state.GetCountryAt(index) != countries[static_cast<std::size_t>(index)])
      return false;
  return true;
}

// A country's provinces of its allied areas, as taken at a version.
struct SKeptProvinces
{
  CCountry const* country = nullptr;
  unsigned long long version = 0;
  std::vector<CProvince*> provinces;
};

void ReadProvinces(CCountry& country, std::vector<CProvince*>& provinces)
{
  provinces.clear();
  for (CAlliedArea const* allied : country.GetAlliedAreaList())
    for (COwnerArea const* member : allied->GetAreas())
      provinces.insert(provinces.end(), member->GetProvinceArray().begin(), member->GetProvinceArray().end());
}

// A kept list that differs from a fresh read would walk other provinces.
void CheckKeptProvinces([[maybe_unused]] CCountry& country, [[maybe_unused]] std::vector<CProvince*> const& kept)
{
#ifndef NDEBUG
  std::vector<CProvince*> fresh;
  ReadProvinces(country, fresh);
  if (fresh != kept)
  {
    Log(__FILE__, __LINE__, LOG_ERROR) << "the kept allied area provinces of " << country.GetTag().GetTag()
                                       << " differ from their areas" << std::endl;
    std::abort();
  }
#endif
}
} // namespace

void CAlliedArea::RebuildAlliedAreas()
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  if (state == nullptr)
  {
    CleanupAllAlliedAreas();
    BuildAlliedAreas();
    return;
  }
  SLastRebuild& last = LastRebuild();
  if (!last.changed && last.state == state && SameCountries(*state, last.countries))
  {
    CheckNothingToRebuild(*state);
    return;
  }
  // What destroying every allied area and building them again gives, reached by keeping
  // those that are as the build would make them. An owner area points at an allied area
  // exactly while that one lists it, and an allied area lists only its one area: one that
  // lists a single area and belongs to the country whose list holds that area is kept, any
  // other area gets a new one, and the country's list is written again only when it differs.
  static unsigned s_nPass = 0;
  unsigned const pass = ++s_nPass;
  static std::vector<CAlliedArea*> s_Wanted;
  for (int index = 0; index < state->GetMaxNumberOfCountries(); ++index)
  {
    CCountry* country = state->GetCountryAt(index);
    if (country == nullptr)
      continue;
    s_Wanted.clear();
    for (COwnerArea* area : country->GetOwnerAreaList())
    {
      CAlliedArea* allied = area->GetAlliedArea();
      // Taken already in this pass (a list that holds an area twice): the build passes it by.
      if (allied != nullptr && allied->m_nPass == pass)
        continue;
      if (allied == nullptr || allied->m_pCountry != country || allied->m_Areas.GetSize() != 1)
      {
        auto& areas = AlliedAreas();
        areas.push_back(std::make_unique<CAlliedArea>());
        allied = areas.back().get();
        allied->m_pCountry = country;
        allied->m_Areas.Append(area);
        area->SetAlliedArea(allied);
      }
      allied->m_nPass = pass;
      s_Wanted.push_back(allied);
    }
    CList<CAlliedArea*>& listed = country->GetAlliedAreaList();
    bool same = listed.GetSize() == static_cast<int>(s_Wanted.size());
    size_t position = 0;
    for (auto it = listed.GetHead(); same && it.IsValid(); ++it, ++position)
      same = *it == s_Wanted[position];
    if (same)
      continue;
    listed.RemoveAll();
    for (CAlliedArea* allied : s_Wanted)
      country->AddAlliedArea(*allied);
  }
  // The allied areas no country wanted go, as every one not built again would.
  std::erase_if(AlliedAreas(), [pass](std::unique_ptr<CAlliedArea> const& allied) {
    if (allied->m_nPass == pass)
      return false;
    for (COwnerArea* area : allied->m_Areas)
      if (area->GetAlliedArea() == allied.get())
        area->SetAlliedArea(nullptr);
    allied->m_Areas.RemoveAll();
    allied->m_pCountry = nullptr;
    return true;
  });
  ForgetProvinceLists();
  last.changed = false;
  last.state = state;
  last.countries.resize(static_cast<std::size_t>(state->GetMaxNumberOfCountries()));
  for (int index = 0; index < state->GetMaxNumberOfCountries(); ++index)
    last.countries[static_cast<std::size_t>(index)] = state->GetCountryAt(index);
}

void CAlliedArea::NoteOwnerAreasChanged()
{
  LastRebuild().changed = true;
}

void CAlliedArea::CheckNothingToRebuild([[maybe_unused]] CCurrentGameState const& state)
{
#ifndef NDEBUG
  // Every listed area is the one area of its own allied area, the countries list exactly
  // those, and no other allied area lives.
  std::vector<CAlliedArea const*> wanted;
  bool kept = true;
  for (int index = 0; kept && index < state.GetMaxNumberOfCountries(); ++index)
  {
    CCountry* country = state.GetCountryAt(index);
    if (country == nullptr)
      continue;
    std::vector<CAlliedArea const*> own;
    for (COwnerArea const* area : country->GetOwnerAreaList())
    {
      CAlliedArea const* allied = area->GetAlliedArea();
      if (std::find(own.begin(), own.end(), allied) != own.end())
        continue;
      kept = kept && allied != nullptr && allied->m_pCountry == country && allied->m_Areas.GetSize() == 1;
      own.push_back(allied);
    }
    std::vector<CAlliedArea const*> listed;
    for (CAlliedArea const* allied : country->GetAlliedAreaList())
      listed.push_back(allied);
    kept = kept && listed == own;
    wanted.insert(wanted.end(), own.begin(), own.end());
  }
  kept = kept && wanted.size() == AlliedAreas().size();
  if (!kept)
  {
    Log(__FILE__, __LINE__, LOG_ERROR) << "a rebuild of the allied areas was left out while it had work" << std::endl;
    std::abort();
  }
#endif
}

void CAlliedArea::BuildAlliedAreas()
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  if (state == nullptr)
    return;
  for (int index = 0; index < state->GetMaxNumberOfCountries(); ++index)
  {
    CCountry* country = state->GetCountryAt(index);
    if (country == nullptr)
      continue;
    for (COwnerArea* area : country->GetOwnerAreaList())
      if (area->GetAlliedArea() == nullptr)
        BuildAlliedArea(*country, *area);
  }
}

CAlliedArea* CAlliedArea::BuildAlliedArea(CCountry& country, COwnerArea& area)
{
  NoteOwnerAreasChanged();
  auto& areas = AlliedAreas();
  areas.push_back(std::make_unique<CAlliedArea>());
  CAlliedArea* allied = areas.back().get();
  allied->m_pCountry = &country;
  area.SetAlliedArea(allied);
  country.AddAlliedArea(*allied);
  allied->m_Areas.Append(&area);
  ForgetProvinceLists();
  return allied;
}

void CAlliedArea::CleanupAllAlliedAreas()
{
  // Neither the members' provinces nor the countries are asked: when the world is already
  // gone, only the owner areas (still alive, they are cleaned up after) are touched.
  NoteOwnerAreasChanged();
  auto& areas = AlliedAreas();
  for (std::unique_ptr<CAlliedArea> const& allied : areas)
  {
    for (COwnerArea* area : allied->m_Areas)
      if (area->GetAlliedArea() == allied.get())
        area->SetAlliedArea(nullptr);
    allied->m_Areas.RemoveAll();
    allied->m_pCountry = nullptr;
  }
  areas.clear();
  if (CCurrentGameState const* state = CCurrentGameState::GetInstance())
    for (int index = 0; index < state->GetMaxNumberOfCountries(); ++index)
      if (CCountry* country = state->GetCountryAt(index))
        country->GetAlliedAreaList().RemoveAll();
  ForgetProvinceLists();
}

void CAlliedArea::ForgetProvinceLists()
{
  ++s_nMembersVersion;
}

std::vector<CProvince*> const& CAlliedArea::ProvincesOf(CCountry& country)
{
  // By index; never destroyed, as the allied areas.
  static auto* keptLists = new std::vector<SKeptProvinces>();
  auto const index = static_cast<std::size_t>(std::max(country.GetTag().GetIndex(), 0));
  if (index >= keptLists->size())
    keptLists->resize(index + 1);
  SKeptProvinces& kept = (*keptLists)[index];
  if (kept.country != &country || kept.version != s_nMembersVersion)
  {
    ReadProvinces(country, kept.provinces);
    kept.country = &country;
    kept.version = s_nMembersVersion;
  }
  else
    CheckKeptProvinces(country, kept.provinces);
  return kept.provinces;
}

int CAlliedArea::GetNumberOfAlliedAreas()
{
  return static_cast<int>(AlliedAreas().size());
}

void CAlliedArea::Reset()
{
  NoteOwnerAreasChanged();
  for (COwnerArea* area : m_Areas)
  {
    if (m_pCountry != nullptr)
      m_pCountry->RemoveAlliedArea(*this);
    if (area->GetAlliedArea() == this)
      area->SetAlliedArea(nullptr);
  }
  m_Areas.RemoveAll();
  ForgetProvinceLists();
}

void CAlliedArea::RemoveLandArea(COwnerArea* area)
{
  if (!m_Areas.Remove(area))
    return;
  NoteOwnerAreasChanged();
  // Also when the allied area goes on: its members changed.
  ForgetProvinceLists();
  if (area->GetAlliedArea() == this)
    area->SetAlliedArea(nullptr);
  if (!m_Areas.IsEmpty())
    return;
  if (m_pCountry != nullptr)
    m_pCountry->RemoveAlliedArea(*this);
  auto& areas = AlliedAreas();
  auto const found = std::find_if(areas.begin(), areas.end(),
                                  [this](std::unique_ptr<CAlliedArea> const& kept) { return kept.get() == this; });
  if (found != areas.end())
    areas.erase(found);  // destroys this allied area
}

bool CAlliedArea::IsPart(COwnerArea const* area) const
{
  return m_Areas.Contains(const_cast<COwnerArea*>(area));
}

int CAlliedArea::GetSize() const
{
  int size = 0;
  for (COwnerArea const* area : m_Areas)
    size += area->GetSize();
  return size;
}

void CAlliedArea::BuildProvinceList(CList<CProvince*>& list) const
{
  list.RemoveAll();
  for (COwnerArea const* area : m_Areas)
    for (CProvince* province : area->GetProvinces())
      list.Append(province);
}
