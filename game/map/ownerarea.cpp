#include "game/map/ownerarea.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "game/country/country.h"
#include "game/map/alliedarea.h"
#include "game/map/controllerchanges.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/state/gamestate.h"

namespace
{
// Every live area, in order of creation (so of serial). A second game in the process starts
// from none.
std::vector<std::unique_ptr<COwnerArea>>& Areas()
{
  static std::vector<std::unique_ptr<COwnerArea>> areas;
  return areas;
}

CProvince* ProvinceOf(int id)
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr && id >= 0 && id < state->GetMaxNumberOfProvinces() ? state->GetProvince(id) : nullptr;
}

CCountry* CountryOf(CCountryTag const& tag)
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr && tag.IsCountry() && tag.GetIndex() < state->GetMaxNumberOfCountries()
             ? state->GetCountryAt(tag.GetIndex())
             : nullptr;
}

int ControllerOf(CProvince const* province)
{
  return province->GetAreaController().GetIndex();
}

// Calls visit with each neighbour of the province in adjacency order (ids that name no
// province are left out).
template <class Visit>
void ForEachNeighbour(CProvince const* province, Visit visit)
{
  CProvinceTemplate const* shape = province->GetTemplate();
  if (shape == nullptr)
    return;
  for (int i = 0; i < shape->GetNumberOfAdjacencies(); ++i)
    if (CProvince* neighbour = ProvinceOf(shape->GetNeighbour(i)))
      visit(neighbour);
}
} // namespace

// ---- the set of all areas

COwnerArea* COwnerArea::Create(CCountry* owner)
{
  static unsigned long long s_nSerials = 0;
  Areas().push_back(std::make_unique<COwnerArea>());
  COwnerArea* area = Areas().back().get();
  area->m_nSerial = ++s_nSerials;
  NoteLayoutChange();
  area->m_pListedBy = owner;
  if (owner != nullptr)
    owner->AddOwnerArea(area);
  CAlliedArea::NoteOwnerAreasChanged();
  return area;
}

void COwnerArea::Destroy(COwnerArea* area)
{
  // The list that holds the area, not the one its tag names now: a tag exchange swaps the
  // countries under their tags while the provinces move one by one.
  if (area->m_pListedBy != nullptr)
    area->m_pListedBy->RemoveOwnerArea(area);
  CAlliedArea::NoteOwnerAreasChanged();
  NoteLayoutChange();
  if (area->m_pAlliedArea != nullptr)
    area->m_pAlliedArea->RemoveLandArea(area);
  for (CProvince* province : area->m_Provinces)
    if (province->GetOwnerArea() == area)
      province->SetOwnerArea(nullptr);
  // Every list, not only those of the area's own neighbours: a mod's one-way adjacency can
  // leave an entry the area itself does not mirror, and none may outlive it.
  auto& areas = Areas();
  for (std::unique_ptr<COwnerArea> const& kept : areas)
    std::erase_if(kept->m_Neighbours, [area](SNeighbourArea const& entry) { return entry.pArea == area; });
  auto const found =
      std::find_if(areas.begin(), areas.end(), [area](std::unique_ptr<COwnerArea> const& kept) { return kept.get() == area; });
  if (found != areas.end())
    areas.erase(found);
  CAlliedArea::ForgetProvinceLists();
}

void COwnerArea::InitAllOwnerAreas()
{
  CleanupAllOwnerAreas();
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  if (state == nullptr)
    return;
  for (int index = 0; index < state->GetMaxNumberOfCountries(); ++index)
  {
    CCountry* country = state->GetCountryAt(index);
    if (country == nullptr || !country->GetTag().IsCountry())
      continue;
    for (int id : country->GetControlledProvinces())
    {
      CProvince* province = ProvinceOf(id);
      if (province == nullptr || province->GetOwnerArea() != nullptr)
        continue;
      // A besieged province counts for the besieger, whose list takes its area.
      CCountryTag const controller = province->GetAreaController();
      if (!controller.IsCountry())
        continue;
      COwnerArea* area = Create(CountryOf(controller));
      area->Fill(province, controller.GetIndex(), nullptr);
      area->CalculateBestPort();
    }
  }
  for (std::unique_ptr<COwnerArea> const& area : Areas())
    area->BuildNeighbourList();
}

void COwnerArea::CleanupAllOwnerAreas()
{
  CAlliedArea::CleanupAllAlliedAreas();
  if (CCurrentGameState const* state = CCurrentGameState::GetInstance())
  {
    for (int index = 0; index < state->GetMaxNumberOfCountries(); ++index)
      if (CCountry* country = state->GetCountryAt(index))
        country->GetOwnerAreaList().RemoveAll();
    for (int id = 0; id < state->GetMaxNumberOfProvinces(); ++id)
      if (CProvince* province = state->GetProvince(id))
        province->SetOwnerArea(nullptr);
  }
  // The areas of a world already gone point at its provinces: they are dropped unread.
  Areas().clear();
  CAlliedArea::NoteOwnerAreasChanged();
  NoteLayoutChange();
  if (s_pCleanupListener != nullptr)
    s_pCleanupListener();
  CControllerChanges::StartRound();
  CAlliedArea::ForgetProvinceLists();
}

bool COwnerArea::IsLive(COwnerArea const* area, unsigned long long serial)
{
  // The areas stand in order of creation, which is the order of their serials: the one area
  // that had the serial is found by halving, and is live where it was kept.
  auto const& areas = Areas();
  auto const found = std::lower_bound(areas.begin(), areas.end(), serial,
                                      [](std::unique_ptr<COwnerArea> const& kept, unsigned long long wanted) {
                                        return kept->m_nSerial < wanted;
                                      });
  return found != areas.end() && found->get() == area && (*found)->m_nSerial == serial;
}

std::vector<COwnerArea*> COwnerArea::GetAllAreas()
{
  std::vector<COwnerArea*> areas;
  areas.reserve(Areas().size());
  for (std::unique_ptr<COwnerArea> const& area : Areas())
    areas.push_back(area.get());
  return areas;
}

void COwnerArea::RecalculateAllBestPorts()
{
  for (std::unique_ptr<COwnerArea> const& area : Areas())
    area->CalculateBestPort();
}

// ---- following the controllers

void COwnerArea::NotifyControllerChanged(CProvince* province, CCountryTag const& now, CCountryTag const& before)
{
  if (province == nullptr)
    return;
  // Before the test of the index: readers weigh the letters too.
  CControllerChanges::Record(province->GetID());
  COwnerArea* left = province->GetOwnerArea();
  if (now.GetIndex() == before.GetIndex() && left != nullptr)
    return;

  if (left != nullptr)
  {
    left->CountBordersOf(province, -1);
    left->RemoveMember(province);
    province->SetOwnerArea(nullptr);
    if (left->m_Provinces.IsEmpty())
      Destroy(left);
    else
    {
      // Split by the controller the rest still counts for (the one before, unless a caller
      // named another).
      if (left->m_Provinces.GetSize() > 1)
        left->Split(left->GetOwner().GetIndex());
      left->CalculateBestPort();
    }
  }
  if (!now.IsCountry())
    return;

  // The province joins the areas of its new controller that it borders: the largest (the
  // first on a tie) takes the others in.
  // Only areas in that country's list count: while a tag exchange moves the provinces of
  // two swapped records one by one, both sets briefly carry the same tag.
  CCountry* const country = CountryOf(now);
  COwnerArea* joined = nullptr;
  ForEachNeighbour(province, [&](CProvince* neighbour) {
    COwnerArea* area = neighbour->GetOwnerArea();
    if (area == nullptr || area == joined || ControllerOf(neighbour) != now.GetIndex() || area->m_pListedBy != country)
      return;
    if (joined == nullptr)
    {
      joined = area;
      return;
    }
    COwnerArea* survivor = joined->GetSize() >= area->GetSize() ? joined : area;
    COwnerArea* taken = survivor == joined ? area : joined;
    survivor->Join(*taken);
    Destroy(taken);
    joined = survivor;
  });
  if (joined == nullptr)
    joined = Create(country);
  joined->AppendMember(province);
  province->SetOwnerArea(joined);
  joined->CountBordersOf(province, 1);
  joined->CalculateBestPort();
}

void COwnerArea::Fill(CProvince* start, int controller, std::vector<bool> const* only)
{
  // Depth first in adjacency order, as a recursion would visit them, without its depth.
  auto const take = [&](CProvince* province) {
    if (province == nullptr || province->GetOwnerArea() != nullptr || ControllerOf(province) != controller)
      return false;
    if (only != nullptr && !(*only)[static_cast<std::size_t>(province->GetID())])
      return false;
    AppendMember(province);
    province->SetOwnerArea(this);
    return true;
  };
  if (!take(start))
    return;
  std::vector<std::pair<CProvince*, int>> stack{{start, 0}};
  while (!stack.empty())
  {
    CProvince* const province = stack.back().first;
    int const next = stack.back().second++;
    CProvinceTemplate const* shape = province->GetTemplate();
    if (shape == nullptr || next >= shape->GetNumberOfAdjacencies())
      stack.pop_back();
    else if (CProvince* neighbour = ProvinceOf(shape->GetNeighbour(next)); take(neighbour))
      stack.emplace_back(neighbour, 0);
  }
}

void COwnerArea::Split(int controller)
{
  // Only the provinces that were in the area are sorted out again.
  std::vector<CProvince*> members;
  for (CProvince* province : m_Provinces)
    members.push_back(province);
  // Marked by province id; the neighbours looked at are the game state's provinces.
  std::size_t size = static_cast<std::size_t>(CCurrentGameState::AccessInstance().GetMaxNumberOfProvinces());
  for (CProvince const* province : members)
    size = std::max(size, static_cast<std::size_t>(province->GetID()) + 1);
  std::vector<bool> member(size);
  for (CProvince* province : members)
  {
    province->SetOwnerArea(nullptr);
    member[static_cast<std::size_t>(province->GetID())] = true;
  }

  // What still hangs on the first province stays, found breadth first.
  std::vector<CProvince*> reached{members.front()};
  members.front()->SetOwnerArea(this);
  for (std::size_t i = 0; i < reached.size(); ++i)
    ForEachNeighbour(reached[i], [&](CProvince* neighbour) {
      if (neighbour->GetOwnerArea() == nullptr && ControllerOf(neighbour) == controller &&
          member[static_cast<std::size_t>(neighbour->GetID())])
      {
        neighbour->SetOwnerArea(this);
        reached.push_back(neighbour);
      }
    });

  // Every other part, in the area's order, moves out into an area of its own.
  for (CProvince* seed : members)
  {
    if (seed->GetOwnerArea() != nullptr)
      continue;
    COwnerArea* part = Create(m_pListedBy);
    part->Fill(seed, controller, &member);
    for (CProvince* moved : part->m_Provinces)
    {
      RemoveMember(moved);
      // Each border of a moved province with a third area passes from this area to the part.
      ForEachNeighbour(moved, [&](CProvince* neighbour) {
        COwnerArea* third = neighbour->GetOwnerArea();
        if (third == nullptr || third == part || third == this)
          return;
        part->ModifyNeighbourCount(third, 1);
        third->ModifyNeighbourCount(part, 1);
        ModifyNeighbourCount(third, -1);
        third->ModifyNeighbourCount(this, -1);
      });
    }
    part->CalculateBestPort();
  }
}

void COwnerArea::Join(COwnerArea& other)
{
  for (CProvince* province : other.m_Provinces)
  {
    AppendMember(province);
    province->SetOwnerArea(this);
  }
  other.ClearMembers();
  other.m_nBestPort = 0;
  other.m_bLandlocked = true;
  // The other area's borders become ours, on both sides.
  for (SNeighbourArea const& entry : std::vector<SNeighbourArea>(other.m_Neighbours))
  {
    COwnerArea* const third = entry.pArea;
    if (third == this)
      continue;
    ModifyNeighbourCount(third, entry.nBorders);
    SNeighbourArea const* back = third->FindNeighbour(&other);
    int const theirs = back != nullptr ? back->nBorders : 0;
    third->ModifyNeighbourCount(this, theirs);
    third->ModifyNeighbourCount(&other, -theirs);
  }
  other.m_Neighbours.clear();
  NoteLayoutChange();
  std::erase_if(m_Neighbours, [&other](SNeighbourArea const& entry) { return entry.pArea == &other; });
}

void COwnerArea::CountBordersOf(CProvince const* province, int delta)
{
  ForEachNeighbour(province, [&](CProvince* neighbour) {
    COwnerArea* other = neighbour->GetOwnerArea();
    if (other == nullptr || other == this)
      return;
    ModifyNeighbourCount(other, delta);
    other->ModifyNeighbourCount(this, delta);
  });
}

// ---- one area

void COwnerArea::AddProvince(CProvince* province)
{
  if (province == nullptr || m_Provinces.Contains(province))
    return;
  AppendMember(province);
  CalculateBestPort();
}

bool COwnerArea::RemoveProvince(CProvince* province)
{
  if (!m_Provinces.Contains(province))
    return false;
  RemoveMember(province);
  CalculateBestPort();
  return true;
}

void COwnerArea::AppendMember(CProvince* province)
{
  if (m_Provinces.IsEmpty())
  {
    NoteLayoutChange();
    m_pHead = province;
  }
  m_Provinces.Append(province);
  m_ProvinceArray.push_back(province);
  CAlliedArea::ForgetProvinceLists();
}

void COwnerArea::RemoveMember(CProvince* province)
{
  // As the list's Remove: the first entry of the province goes.
  if (!m_Provinces.IsEmpty() && m_Provinces.GetHeadData() == province)
    NoteLayoutChange();
  m_Provinces.Remove(province);
  m_pHead = m_Provinces.IsEmpty() ? nullptr : m_Provinces.GetHeadData();
  if (auto const found = std::find(m_ProvinceArray.begin(), m_ProvinceArray.end(), province); found != m_ProvinceArray.end())
    m_ProvinceArray.erase(found);
  CAlliedArea::ForgetProvinceLists();
}

void COwnerArea::ClearMembers()
{
  m_Provinces.RemoveAll();
  m_ProvinceArray.clear();
  m_pHead = nullptr;
  NoteLayoutChange();
  CAlliedArea::ForgetProvinceLists();
}

SNeighbourArea const* COwnerArea::FindNeighbour(COwnerArea const* area) const
{
  auto const found =
      std::find_if(m_Neighbours.begin(), m_Neighbours.end(), [area](SNeighbourArea const& entry) { return entry.pArea == area; });
  return found != m_Neighbours.end() ? &*found : nullptr;
}

int COwnerArea::ModifyNeighbourCount(COwnerArea* area, int delta)
{
  if (area == nullptr || area == this)
    return 0;
  auto const found =
      std::find_if(m_Neighbours.begin(), m_Neighbours.end(), [area](SNeighbourArea const& entry) { return entry.pArea == area; });
  if (found == m_Neighbours.end())
  {
    if (delta < 1)
      return 0;
    m_Neighbours.push_back({area, delta});
    NoteLayoutChange();
    return delta;
  }
  found->nBorders += delta;
  if (found->nBorders > 0)
    return found->nBorders;
  m_Neighbours.erase(found);
  NoteLayoutChange();
  return 0;
}

void COwnerArea::BuildNeighbourList()
{
  m_Neighbours.clear();
  NoteLayoutChange();
  for (CProvince const* province : m_Provinces)
    ForEachNeighbour(province, [&](CProvince* neighbour) { ModifyNeighbourCount(neighbour->GetOwnerArea(), 1); });
}

bool COwnerArea::IsWarZone() const
{
  CCountry const* owner = CountryOf(GetOwner());
  if (owner == nullptr)
    return false;
  // The row's war bit, side by side for every tag, in place of each status's record.
  auto const atWarWith = [owner](CCountryTag const& other) { return other.IsCountry() && owner->HoldsWarWith(other); };
  for (SNeighbourArea const& entry : m_Neighbours)
    if (atWarWith(entry.pArea->GetOwner()))
      return true;
  for (CProvince const* province : m_ProvinceArray)
    if (atWarWith(province->GetOwner()))
      return true;
  return false;
}

CCountryTag COwnerArea::GetOwner() const
{
  return m_pHead == nullptr ? CCountryTag() : m_pHead->GetAreaController();
}

void COwnerArea::CalculateBestPort()
{
  m_nBestPort = m_pHead == nullptr ? 0 : m_pHead->GetID();
  m_bLandlocked = true;
  int best = 0;
  for (CProvince const* province : m_ProvinceArray)
  {
    if (province->HasPort())
      m_bLandlocked = false;
    int const score = province->HasPort() ? province->GetBaseTax().GetTruncated() : 1;
    if (score > best)
    {
      best = score;
      m_nBestPort = province->GetID();
    }
  }
}
