// How a unit shows itself to the player: its tooltip, its figure on the map (which model, which
// pose, where it stands and which way it faces) and the advance its movement arrow is rebuilt
// with. None of it changes the game; the installed unit graphics draw the figure.
#include <cmath>

#include "engine/foundation/text.h"
#include "game/country/country.h"
#include "game/country/countrytext.h"
#include "game/country/leader.h"
#include "game/map/graphicalculture.h"
#include "game/map/mapgeometry.h"
#include "game/map/natives.h"
#include "game/map/port.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/military/unitgraphics.h"
#include "game/rules/technologystatus.h"

namespace
{
// The men of every regiment of the type together, as a regiment writes its men.
CString Men(CUnit const& army, SubUnitType type)
{
  return CRegiment::GetVisualStrength(army.GetTotal(type));
}

CString Counts(CUnit const& unit, SubUnitType const* types, int count)
{
  CString text;
  for (int i = 0; i < count; ++i)
  {
    if (i > 0)
      text += " / ";
    text += CString(unit.GetCount(types[i]));
  }
  return text;
}

// One unit's block of the tooltip.
CString Describe(CUnit const& unit)
{
  CString text = CString("@") + unit.GetCountry().GetString() + "(" + unit.GetCountry().GetName() + ") - " +
                 unit.GetName() + " (" + unit.GetLeader()->GetName() + ")\n";
  if (CNavy const* navy = unit.GetNavy())
  {
    constexpr SubUnitType SHIPS[] = {SUBUNIT_BIG_SHIP, SUBUNIT_LIGHT_SHIP, SUBUNIT_GALLEY, SUBUNIT_TRANSPORT};
    text += CString(" (") + GetLocalisedText("UV_SHIPS") + " " + Counts(unit, SHIPS, 4);
    if (navy->HasTroopsOn())
      text += CString(") - #") + CString(navy->GetUnitsOnBoard().GetTotalNumOfRegiments()) + "\n";
    else
      text += ")\n";
  }
  else
  {
    constexpr SubUnitType REGIMENTS[] = {SUBUNIT_CAVALRY, SUBUNIT_INFANTRY, SUBUNIT_ARTILLERY};
    text += CString(" (") + GetLocalisedText("UV_MANPOWER") + " " + Men(unit, SUBUNIT_CAVALRY) + " / " +
            Men(unit, SUBUNIT_INFANTRY) + " / " + Men(unit, SUBUNIT_ARTILLERY) + ")\n";
    text += CString(" (") + GetLocalisedText("UV_REGIMENTS") + " " + Counts(unit, REGIMENTS, 3) + ")\n";
  }
  CProvince const* next = unit.GetNextTarget();
  if (unit.IsMoving() && !unit.InCombat() && next != nullptr)
  {
    CText arrival = CCreateText(__FILE__, __LINE__)("ESTIMATE_ARIVAL");
    arrival.Set("DATE", unit.GetEstimatedArrival().GetLongQRVString());
    arrival.Set("PROV", next->GetName());
    text += FinishText(arrival) + "\n";
  }
  return text;
}

CString SpriteName(CCountry const* country)
{
  if (country == nullptr)
    return CString();
  CGraphicalCultureType const* culture = country->GetGraphicalCulture();
  int const level = country->GetTechnologyStatus() != nullptr ? country->GetTechnologyStatus()->GetSpriteLevel() : 0;
  return (culture != nullptr ? culture->GetKey() : CString()) + "_" + CString(level);
}
} // namespace

CToolTip CUnit::GetTooltip(CProvince*)
{
  CToolTip tooltip;
  if (m_pLocation == nullptr)
    return tooltip;
  bool const atSea = !m_pLocation->IsLand();
  // A fleet in harbour lists the harbour's fleets; any other unit those standing with it.
  CPort const* port = IsNavy() && !atSea ? m_pLocation->GetPort() : nullptr;
  CUnitList const& listed = port != nullptr ? *port : m_pLocation->GetUnits();
  for (CUnit const* unit : listed)
  {
    if (unit->IsArmy() && atSea)
      continue;
    if (unit->IsNavy() && IsArmy() && !atSea)
      continue;
    tooltip.m_Instant += Describe(*unit);
  }
  return tooltip;
}

CVector3<float> CUnit::GetPositionFor(CProvince const* province) const
{
  CProvinceTemplate const* shape = province != nullptr ? province->GetTemplate() : nullptr;
  if (shape == nullptr)
    return {};
  CPixel const& point = shape->GetUnitPoint();
  return CVector3<float>(static_cast<float>(point.x), 0.0f, static_cast<float>(point.y));
}

CVector3<float> CNavy::GetPositionFor(CProvince const* province) const
{
  // A fleet in a harbour lies at the port.
  if (province != nullptr && province->IsLand() && province->GetTemplate() != nullptr)
  {
    CMapPoint const& port = province->GetTemplate()->GetPortPosition();
    return CVector3<float>(port.x, 0.0f, port.y);
  }
  return CUnit::GetPositionFor(province);
}

CString CUnit::GetAvatarModelName() const
{
  if (IsNavy())
    return GetShipCategoryName();
  CCountry const* owner = m_Country.GetCountry();
  if (m_Country.GetString() == "REB" && m_pLocation != nullptr && m_pLocation->GetOwner().IsReal())
    return SpriteName(m_pLocation->GetOwner().GetCountry());
  if (m_Country.GetString() == "NAT" && m_pLocation != nullptr)
  {
    CProvinceTemplate const* shape = m_pLocation->GetTemplate();
    CNativeType const* natives = shape != nullptr ? shape->GetNativeType() : nullptr;
    CGraphicalCultureType const* look = natives != nullptr ? natives->GetGraphicsType() : nullptr;
    return (look != nullptr ? look->GetKey() : CString()) + "_1";
  }
  return SpriteName(owner);
}

CString CUnit::GetAvatarTextureName() const
{
  CCountry const* owner = m_Country.GetCountry();
  int const level = owner != nullptr && owner->GetTechnologyStatus() != nullptr
                        ? owner->GetTechnologyStatus()->GetSpriteLevel()
                        : 0;
  return m_Country.GetString() + "_" + CString(level);
}

namespace
{
constexpr float STANDING_ARMY_HEADING = 3.1415927f;
constexpr float STANDING_NAVY_HEADING = 3.926991f;
} // namespace

void CUnit::InitialiseAvatar()
{
  TUnitGraphics* graphics = TUnitGraphics::AccessInstance();
  if (m_pAvatar != nullptr)
  {
    graphics->Show(m_pAvatar, false);
    graphics->DeleteFigure(*this, m_pAvatar);
    m_pAvatar = nullptr;
  }
  if (m_pGraphicsOwner == nullptr)
    return;
  m_pAvatar = graphics->CreateFigure(*this);
  if (m_pAvatar != nullptr)
    SetAvatarYRotate(IsNavy() ? STANDING_NAVY_HEADING : STANDING_ARMY_HEADING);
}

void CUnit::PlaceAvatar(CProvince const& province)
{
  CProvinceTemplate const* shape = province.GetTemplate();
  if (shape == nullptr)
    return;
  TUnitGraphics* graphics = TUnitGraphics::AccessInstance();
  // A selected unit's marker follows it.
  if (m_pSelectionMarker != nullptr)
    graphics->PlaceMarker(m_pSelectionMarker, province, GetMarkerPlace(province));
  if (m_pAvatar == nullptr)
    return;
  if (IsNavy() && province.IsLand())
  {
    graphics->Place(m_pAvatar, province, GetAvatarPlace(province));
    graphics->Show(m_pAvatar, false);
    return;
  }
  if (IsArmy() && !IsMoving() && !province.IsLand())
    graphics->Show(m_pAvatar, false);
  graphics->Place(m_pAvatar, province, GetAvatarPlace(province));
}

CVector3<float> CUnit::GetAvatarPlace(CProvince const& province) const
{
  CProvinceTemplate const* shape = province.GetTemplate();
  if (shape == nullptr)
    return {};
  if (IsNavy() && province.IsLand())
    return GetPositionFor(&province);
  // The stack places are kept relative to the province's reference pixel.
  CVector3<float> place = shape->GetUnitPosition(IsMoving() ? STACK_MOVING : STACK_STANDING);
  place.x += static_cast<float>(shape->GetCenter().x);
  place.z += static_cast<float>(shape->GetCenter().y);
  return place;
}

void CUnit::SetMovementSprite()
{
  if (m_pGraphicsOwner == nullptr)
    return;
  if (m_pAvatar != nullptr)
  {
    TUnitGraphics::AccessInstance()->SetAnimation(m_pAvatar, CString("walk"));
    if (m_pLocation != nullptr && !(IsNavy() && m_pLocation->IsLand()))
      PlaceAvatar(*m_pLocation);
  }
  PlaceMarkerUnlessPlaced();
  SetAvatarMovementDirection();
  if (IsSelected())
    BuildArrows();
  if (m_pLocation != nullptr && m_pLocation->GetTemplate() != nullptr)
    m_pLocation->GetTemplate()->ChangeStack(this);
}

void CUnit::PlaceMarkerUnlessPlaced()
{
  // PlaceAvatar took the marker along unless there is no figure or the fleet keeps its port.
  bool const placed = m_pAvatar != nullptr && m_pLocation != nullptr && !(IsNavy() && m_pLocation->IsLand());
  if (m_pSelectionMarker != nullptr && m_pLocation != nullptr && !placed)
    TUnitGraphics::AccessInstance()->PlaceMarker(m_pSelectionMarker, *m_pLocation, GetMarkerPlace(*m_pLocation));
}

void CUnit::SetStandingSprite()
{
  if (m_pGraphicsOwner == nullptr)
    return;
  if (m_pAvatar != nullptr)
  {
    TUnitGraphics::AccessInstance()->SetAnimation(m_pAvatar, CString("idle"));
    if (m_pLocation != nullptr && !(IsNavy() && m_pLocation->IsLand()))
      PlaceAvatar(*m_pLocation);
  }
  PlaceMarkerUnlessPlaced();
  SetAvatarYRotate(IsNavy() ? STANDING_NAVY_HEADING : STANDING_ARMY_HEADING);
  if (m_pLocation != nullptr && m_pLocation->GetTemplate() != nullptr)
    m_pLocation->GetTemplate()->ChangeStack(this);
}

void CUnit::SetAvatarMovementDirection()
{
  CProvince const* next = GetNextTarget();
  if (m_pLocation == nullptr || next == nullptr)
    return;
  CVector3<float> const a = GetPositionFor(m_pLocation);
  CVector3<float> b = GetPositionFor(next);
  // Across the map's east-west seam the next province lies on the far side.
  TMapGeometry const* map = TMapGeometry::AccessInstance();
  float const width = map != nullptr ? static_cast<float>(map->GetWidth()) : 0.0f;
  if (width > 0.0f)
  {
    if (a.x - b.x > width)
      b.x += width;
    else if (a.x - b.x < -width)
      b.x -= width;
  }
  SetAvatarYRotate(TUnitGraphics::AccessInstance()->GetHeading(a, b));
}

void CUnit::SetAvatarYRotate(float angle)
{
  m_fAvatarTargetRotation = angle;
  if (IsArmy())
    m_fAvatarRotation = angle;
  if (m_pAvatar != nullptr)
    TUnitGraphics::AccessInstance()->SetYRotate(m_pAvatar, angle);
}

void CUnit::UpdateAvatar(float, bool zoomedOut)
{
  if (m_pAvatar != nullptr)
    TUnitGraphics::AccessInstance()->Update(*this, zoomedOut);
}

void CNavy::UpdateAvatar(float seconds, bool zoomedOut)
{
  if (zoomedOut)
  {
    CUnit::UpdateAvatar(seconds, zoomedOut);
    return;
  }
  // The ship turns at one radian a second and stops once within a frame's turn of its heading.
  float const gap = m_fAvatarTargetRotation - m_fAvatarRotation;
  if (std::fabs(gap) > seconds)
    m_fAvatarRotation += gap > 0.0f ? seconds : -seconds;
  m_fAvatarClock += seconds;
  CUnit::UpdateAvatar(seconds, zoomedOut);
}

int CUnit::TakeArrowAdvance()
{
  int advance = m_nArrowAdvance;
  if (advance == 0)
  {
    while (m_nArrowState >= 100)
      m_nArrowState -= 100;
    advance = m_nArrowState;
  }
  m_nArrowState = 0;
  return advance;
}
