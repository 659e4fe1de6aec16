// Whether a country's units may enter a province (with the friendships it keeps for that), its
// links through the connected areas of provinces it controls, and how desperate a war has made
// it.
#include "game/country/country.h"

#include <cassert>
#include <cstring>

#include "game/country/controlserial.h"
#include "game/country/friendserial.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/map/ownerarea.h"
#include "game/map/province.h"
#include "game/state/gamestate.h"

namespace
{
// The tag's letters end in their NUL within their four bytes, so comparing the four with those
// of a three-letter text compares the texts: in place, no call for each province asked.
bool HasLetters(CCountryTag const& tag, char const (&letters)[4])
{
  return std::memcmp(tag.GetTag(), letters, 4) == 0;
}

// At war, the empire's land is open to the emperor and to the emperor's enemies. Out of line:
// the common refusal never comes here and keeps its registers.
[[gnu::noinline]] bool EmperorOpensTo(CCountry const& country)
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  CCountryTag const emperor = state != nullptr ? state->GetEmperor() : CCountryTag();
  return emperor.IsCountry() && (emperor == country.GetTag() || country.IsEnemy(emperor));
}
} // namespace

bool CCountry::StatusHoldsWarWith(CCountryTag tag) const
{
  CDiplomacyStatus const* status = GetRelation(tag);
  return status != nullptr && status->GetWar() != nullptr;
}

// Two areas neighbour when one counts a border with the other.
bool CCountry::AreNeighbouringAreas(COwnerArea const* first, COwnerArea const* second)
{
  return first != nullptr && second != nullptr && first->IsAdjacent(*second);
}

bool CCountry::IsFriend(CCountryTag tag)
{
  if (tag == m_Tag)
    return true;
  // The paths ask this of every province they try, of a few tags over and over, while the
  // statuses it reads change a few times a day: the kept answer is read here (in place in
  // HaveAccess), everything else out of line.
  int const index = tag.GetIndex();
  int const own = m_Tag.GetIndex();
  auto const at = static_cast<std::size_t>(index);
  if (index >= 0 && own >= 0 && m_nFriendControl == ControlSerial::Get() && at < m_FriendAnswers.size())
    if (std::uint64_t const kept = m_FriendAnswers[at]; kept != 0 && FriendSerial::Stands(kept >> 1, own, index))
    {
      assert(((kept & 1) != 0) == IsFriendAfresh(tag));
      return (kept & 1) != 0;
    }
  return FindFriendAnswer(tag);
}

[[gnu::noinline]] bool CCountry::FindFriendAnswer(CCountryTag tag)
{
  int const index = tag.GetIndex();
  int const own = m_Tag.GetIndex();
  if (index < 0 || own < 0)
    return IsFriendAfresh(tag);
  if (m_nFriendControl != ControlSerial::Get())
  {
    m_FriendAnswers.assign(static_cast<std::size_t>(m_Diplomacy.GetSize()), 0);
    m_nFriendControl = ControlSerial::Get();
  }
  // Sized to the statuses when last forgotten; the table only grows, and its growth makes
  // every answer found before it stand no longer.
  auto const at = static_cast<std::size_t>(index);
  if (at >= m_FriendAnswers.size())
    return IsFriendAfresh(tag);
  bool const friendly = IsFriendAfresh(tag);
  m_FriendAnswers[at] = FriendSerial::Get() << 1 | (friendly ? 1 : 0);
  return friendly;
}

// Flattened: the kept friendships and the war bits are read in place.
[[gnu::flatten]] bool CCountry::HaveAccess(CProvince const* province)
{
  if (province == nullptr)
    return false;
  CCountryTag const owner = province->GetOwner();
  CCountryTag const controller = province->GetController();
  // Our own land, or land we hold, is open whatever else holds: each rule below lets us in to
  // a country that is ourselves.
  if (owner == m_Tag || controller == m_Tag)
    return true;
  // Both rules read a tag by its index alone: a province its owner controls, most of those
  // asked, asks each about the one tag.
  if (owner == controller)
  {
    if (HoldsWarWith(owner) || !province->IsLand() || IsFriend(owner))
      return true;
  }
  else if (HoldsWarWith(owner) || HoldsWarWith(controller) || !province->IsLand() || IsFriend(controller) ||
           IsFriend(owner))
    return true;
  if (m_bAtWar && province->IsInEmpire() && EmperorOpensTo(*this))
    return true;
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
