// Whether a country's units may enter a province, its links through the connected areas of
// provinces it controls, and how desperate a war has made it.
#include "game/country/country.h"

#include <cstring>

#include "game/diplomacy/diplomacystatus.h"
#include "game/map/ownerarea.h"
#include "game/map/province.h"
#include "game/state/gamestate.h"

namespace
{
// Three letters: the tag's end in their NUL within its four bytes, so comparing all four
// compares the text, in place, with no text made for each province asked.
bool HasLetters(CCountryTag const& tag, char const (&letters)[4])
{
  return std::memcmp(tag.GetTag(), letters, 4) == 0;
}
} // namespace

bool CCountry::HoldsWarWith(CCountryTag tag) const
{
  // The row's war bit is set exactly while the status holds a war, and the row lies side by
  // side: the paths ask this of every province they try.
  if (SRelationCell const* cell = GetRelationCell(tag))
    return cell->Holds(SRelationCell::WAR);
  CDiplomacyStatus const* status = GetRelation(tag);
  return status != nullptr && status->GetWar() != nullptr;
}

// Two areas neighbour when one counts a border with the other.
bool CCountry::AreNeighbouringAreas(COwnerArea const* first, COwnerArea const* second)
{
  return first != nullptr && second != nullptr && first->IsAdjacent(*second);
}

bool CCountry::HaveAccess(CProvince const* province)
{
  if (province == nullptr)
    return false;
  CCountryTag const owner = province->GetOwner();
  CCountryTag const controller = province->GetController();
  // Both answers go by the tag's index: an owner that controls its land is asked once.
  bool const occupied = controller != owner;
  if (HoldsWarWith(owner) || (occupied && HoldsWarWith(controller)))
    return true;
  if (!province->IsLand() || IsFriend(controller) || (occupied && IsFriend(owner)))
    return true;
  if (m_bAtWar && province->IsInEmpire())
  {
    CCurrentGameState const* state = CCurrentGameState::GetInstance();
    CCountryTag const emperor = state != nullptr ? state->GetEmperor() : CCountryTag();
    if (emperor.IsCountry() && (emperor == m_Tag || IsEnemy(emperor)))
      return true;
  }
  return owner.GetIndex() == 0 || HasLetters(owner, "XXX") || HasLetters(m_Tag, "REB");
}

bool CCountry::HaveAreaPath(CProvince const* from, CProvince const* to)
{
  if (from == nullptr || to == nullptr || from->GetOwnerArea() == nullptr || to->GetOwnerArea() == nullptr)
    return false;
  return from->GetOwnerArea() == to->GetOwnerArea() || AreNeighbouringAreas(from->GetOwnerArea(), to->GetOwnerArea());
}

COwnerArea* CCountry::GetHomeArea()
{
  CProvince const* capital = GetCapitalLocation();
  return capital != nullptr ? capital->GetOwnerArea() : nullptr;
}

void CCountry::AddOwnerArea(COwnerArea* area)
{
  m_OwnerAreas.Append(area);
}

void CCountry::RemoveOwnerArea(COwnerArea* area)
{
  m_OwnerAreas.Remove(area);
}

CFixedPoint CCountry::CalcDesperation()
{
  if (!m_bAtWar)
    return CFixedPoint();
  COwnerArea const* home = GetHomeArea();
  CFixedPoint total;
  CFixedPoint held;
  for (int id : m_CoreProvinces)
  {
    CProvince const* province = FindProvince(id);
    if (province == nullptr || province->GetOwnerArea() == nullptr || province->GetOwner() != m_Tag)
      continue;
    COwnerArea const* area = province->GetOwnerArea();
    if (area != home && !AreNeighbouringAreas(home, area))
      continue;
    total += CFixedPoint(province->GetWarValue());
    if (province->GetController() == m_Tag)
      held += CFixedPoint(province->GetWarValue());
  }
  if (total <= CFixedPoint())
    total = CFixedPoint(1);
  CFixedPoint desperation = CFixedPoint(1) - held / total;
  if (CProvince const* capital = GetCapitalLocation(); capital != nullptr && capital->GetController() != m_Tag)
    desperation += CFixedPoint::FromRaw(100);
  return desperation;
}
