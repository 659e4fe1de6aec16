// What a selected unit shows on the map besides its figure: the movement arrow along its path
// and the marker on the ground under it, and the brief images a move order lays on its target.
// The unit computes the arrow's legs and the places; the installed unit graphics draw them.
#include <cstdlib>

#include "game/map/map.h"
#include "game/map/mapgeometry.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/map/visiblepath.h"
#include "game/military/unit.h"
#include "game/state/gamestate.h"
#include "game/state/qrvidler.h"

namespace
{
float HeightAt(CPixel const& pixel)
{
  return CMap::_pMap != nullptr ? CMap::_pMap->GetTopology(pixel) : 0.0f;
}

CVector3<float> PointOf(CPixel const& pixel)
{
  return CVector3<float>(static_cast<float>(pixel.x), HeightAt(pixel), static_cast<float>(pixel.y));
}

CProvince* ProvinceOf(int id)
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  return state != nullptr ? state->GetProvince(id) : nullptr;
}
} // namespace

// ---- selection

void CUnit::OnSelect(CSelectionList*)
{
  if (m_pGraphicsOwner == nullptr)
    return;
  if (m_pLocation != nullptr)
    m_pLocation->ToggleFriendlyInStack(this);
  BuildArrows();
  TUnitGraphics* graphics = TUnitGraphics::AccessInstance();
  if (m_pSelectionMarker != nullptr)
    graphics->DeleteMarker(*this, m_pSelectionMarker);
  m_pSelectionMarker = nullptr;
  if (m_pLocation != nullptr)
    m_pSelectionMarker =
        graphics->CreateProjection(this, *m_pLocation, CString("selection_projection"), GetMarkerPlace(*m_pLocation));
  m_pGraphicsOwner->AddUnitView(this);
  m_pGraphicsOwner->PlaySoundOnce(IsNavy() ? "boat_click" : "army_click");
}

void CUnit::OnDeSelect()
{
  TUnitGraphics* graphics = TUnitGraphics::AccessInstance();
  // The arrow's progress is kept for the next selection.
  if (m_pMovementArrow != nullptr)
    m_nArrowState = graphics->GetArrowState(m_pMovementArrow);
  DestroyArrows();
  if (m_pSelectionMarker != nullptr)
    graphics->DeleteMarker(*this, m_pSelectionMarker);
  m_pSelectionMarker = nullptr;
  if (m_pGraphicsOwner != nullptr)
    m_pGraphicsOwner->RemoveUnitView(this);
}

CVector3<float> CUnit::GetMarkerPlace(CProvince const& province) const
{
  if (IsNavy() && province.IsLand())
    return GetPositionFor(&province);
  return GetAvatarPlace(province);
}

void CUnit::AttachProjectionObjectToProvince(CProvince* province, CString const& type)
{
  if (m_pGraphicsOwner == nullptr || province == nullptr)
    return;
  TUnitGraphics::AccessInstance()->CreateProjection(nullptr, *province, type, GetPositionFor(province));
}

// ---- the movement arrow

SArrowLegs CUnit::GetArrowLegs() const
{
  SArrowLegs arrow;
  if (m_pLocation == nullptr || m_pLocation->GetTemplate() == nullptr || m_Path.IsEmpty())
    return arrow;
  TMapGeometry const* map = TMapGeometry::AccessInstance();
  int const width = map != nullptr ? map->GetWidth() : 0;
  CProvince const* destination = GetFinalDestination();
  bool const atSea = !m_pLocation->IsLand();
  if (IsArmy() && (atSea || (destination != nullptr && !destination->IsLand())))
  {
    // Boarding or sailing with a fleet: one straight part from the unit to its destination.
    CProvinceTemplate const* from = m_pLocation->GetTemplate();
    CProvinceTemplate const* to = destination != nullptr ? destination->GetTemplate() : nullptr;
    if (to == nullptr)
      return arrow;
    CPixel const start = from->GetUnitPoint();
    CPixel const end = atSea ? to->GetUnitPoint() : to->GetCenter();
    CList<CVector3<float>> points;
    for (float share : {0.0f, 0.15f, 0.5f, 1.0f})
    {
      CPixel const at(start.x + static_cast<int>(share * static_cast<float>(end.x - start.x)),
                      start.y + static_cast<int>(share * static_cast<float>(end.y - start.y)));
      points.Append(PointOf(at));
    }
    arrow.legs.Append(points);
    arrow.starts = points;
    arrow.provinces.push_back(m_pLocation);
    arrow.amphibious = true;
    return arrow;
  }
  CProvince const* from = m_pLocation;
  for (int id : m_Path)
  {
    CProvince const* next = ProvinceOf(id);
    CProvinceTemplate const* shape = from->GetTemplate();
    int const index = next != nullptr && shape != nullptr ? shape->GetNeighbourIndex(next->GetID()) : -1;
    CVisiblePath const* path = index >= 0 && index < shape->GetNumberOfVisiblePaths() ? shape->GetVisiblePath(index)
                                                                                      : nullptr;
    if (path == nullptr || path->GetPixels().IsEmpty())
      break;
    CArray<CPixel> const& pixels = path->GetPixels();
    CPixel const first = pixels[0];
    CList<CVector3<float>> points;
    for (int i = 0; i < pixels.GetSize(); ++i)
    {
      CVector3<float> point = PointOf(pixels[i]);
      // A leg across the seam keeps to the first pixel's side of it: a pixel more than half
      // the map away lies beyond the seam (a fixed margin would shift every pixel of a narrow map).
      int const apart = pixels[i].x - first.x;
      if (i > 0 && width > 0 && 2 * apart > width)
        point.x -= static_cast<float>(width);
      else if (i > 0 && width > 0 && -2 * apart > width)
        point.x += static_cast<float>(width);
      points.Append(point);
    }
    arrow.legs.Append(points);
    arrow.starts.Append(first.GetSpacePos());
    arrow.provinces.push_back(from);
    from = next;
  }
  return arrow;
}

void CUnit::BuildArrows()
{
  if (m_pGraphicsOwner == nullptr || m_Path.IsEmpty())
    return;
  DestroyArrows();
  SArrowLegs const legs = GetArrowLegs();
  if (legs.legs.IsEmpty() || legs.starts.IsEmpty())
    return;
  TUnitGraphics* graphics = TUnitGraphics::AccessInstance();
  m_pMovementArrow = graphics->CreateArrow(*this, legs);
  if (m_pMovementArrow == nullptr)
    return;
  graphics->AdvanceArrow(m_pMovementArrow, TakeArrowAdvance());
  graphics->ShowArrow(m_pMovementArrow);
}

void CUnit::DestroyArrows()
{
  if (m_pMovementArrow != nullptr)
    TUnitGraphics::AccessInstance()->DeleteArrow(*this, m_pMovementArrow);
  m_pMovementArrow = nullptr;
}
