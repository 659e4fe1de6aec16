// What the drawn map shows of a selected unit besides its figure: the movement arrow along its
// route, the marker on the ground under it, and the brief images a move order lays on its goal.
#include <cmath>

#include "game/rules/gamelog.h"
#include "engine/graphics/arrowtype.h"
#include "engine/graphics/graphicsset.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/military/unit.h"
#include "game/worldmap/graphicalmap.h"
#include "game/worldmap/projection.h"
#include "game/worldmap/provinceinterface.h"
#include "game/worldmap/provinceobject.h"
#include "game/worldmap/qrvgraphics.h"
#include "game/worldmap/qrvmultipartarrow.h"
#include "game/worldmap/unitfigures.h"


// Replaces the unit's arrow, if it has one, and returns the new one hidden; ShowArrow brings it
// up. Without the arrow type the old arrow is gone all the same and the result is null.
CMultipartArrow* CMapUnitGraphics::CreateArrow(CUnit& unit, SArrowLegs const& legs)
{
  // The count keeps operator[] from entering a null arrow for a unit that has none.
  DeleteArrow(unit, m_Arrows.count(&unit) ? m_Arrows[&unit] : nullptr);
  CQRVGraphics& graphics = m_Map.GetGraphics();
  auto* type = dynamic_cast<CArrowType*>(graphics.GetType(CString("moveArrow")));
  if (type == nullptr)
  {
    if (!m_bNoArrowTypeLogged)
      Log(__FILE__, __LINE__, LOG_ERROR) << "No arrowType \"moveArrow\" in the interface files" << std::endl;
    // Set once for this object, so repeated move orders do not fill the log with the same line.
    m_bNoArrowTypeLogged = true;
    return nullptr;
  }
  auto* arrow = new CQRVMultipartArrow(type, graphics, m_Map.GetArrowSet(), legs.legs, 0, m_Map, legs.starts,
                                       legs.amphibious);
  // Part i belongs to leg i (the unit sends no empty leg): hung on the province the leg starts in.
  std::size_t leg = 0;
  CList<CVector3<float>>::Iterator start = legs.starts.GetHead();
  // Parts, provinces and starts are walked in step, and the shortest list ends the walk. With
  // three parts but two provinces, the third part is attached to nothing.
  for (CArrowPart* part : arrow->GetParts())
  {
    if (leg >= legs.provinces.size() || !start.IsValid())
      break;
    CProvince const* province = legs.provinces[leg++];
    CProvinceInterface* shown = province != nullptr ? m_Map.GetProvince(province->GetID()) : nullptr;
    if (shown != nullptr && province->GetTemplate() != nullptr)
    {
      part->SetTranslation(CQRVGraphicalMap::OffsetInProvince(*shown, *start));
      m_Map.AttachToProvince(shown, part, false);
    }
    // Moves on even when the leg's province is not drawn, as leg++ did above; otherwise the later
    // parts would take the wrong start.
    ++start;
  }
  arrow->Deactivate();
  m_Arrows[&unit] = arrow;
  return arrow;
}

// Erases the entry before the arrow itself. The unit is not told, so its own pointer is the
// caller's concern; DeleteAll is the one that makes units forget.
void CMapUnitGraphics::DeleteArrow(CUnit& unit, CMultipartArrow* arrow)
{
  auto found = m_Arrows.find(&unit);
  // Only an arrow made here, and still shown, is deleted.
  if (arrow == nullptr || found == m_Arrows.end() || found->second != arrow)
    return;
  m_Arrows.erase(found);
  delete arrow;
}

void CMapUnitGraphics::AdvanceArrow(CMultipartArrow* arrow, int steps)
{
  if (arrow != nullptr)
    arrow->Advance(steps);
}

void CMapUnitGraphics::ShowArrow(CMultipartArrow* arrow)
{
  if (arrow != nullptr)
    arrow->Activate();
}

// No arrow reads as state 0.
int CMapUnitGraphics::GetArrowState(CMultipartArrow const* arrow) const
{
  return arrow != nullptr ? arrow->GetState() : 0;
}

void CMapUnitGraphics::TakeDownArrowPart(CMultipartArrow* arrow)
{
  if (arrow != nullptr)
    arrow->DeactivateNextPart();
}

// With an owner the projection becomes that unit's one marker. Without an owner it is not entered
// in m_Markers, so DeleteMarker and DeleteAll do not reach it.
CGraphicalObject* CMapUnitGraphics::CreateProjection(CUnit* owner, CProvince const& province, CString const& type,
                                                     CVector3<float> const& position)
{
  if (owner != nullptr)
  {
    // The old marker goes before the checks below, so a null result also means that the owner has
    // no marker left.
    auto found = m_Markers.find(owner);
    if (found != m_Markers.end())
      DeleteMarker(*owner, found->second);
  }
  CProvinceInterface* shown = m_Map.GetProvince(province.GetID());
  if (shown == nullptr || shown->GetProvinceObject() == nullptr || province.GetTemplate() == nullptr)
    return nullptr;
  CProjectionObject* projection =
      m_Map.GetGraphics().CreateProjectionObject(m_Map.GetArrowSet(), type, shown->GetProvinceObject());
  if (projection == nullptr)
    return nullptr;
  projection->Activate();
  projection->SetTranslation(CQRVGraphicalMap::OffsetInProvince(*shown, position));
  m_Map.AttachToProvince(shown, projection, false);
  if (owner != nullptr)
    m_Markers[owner] = projection;
  return projection;
}

// Moves an existing projection instead of making a new one. If any check fails, it stays on its
// former province.
void CMapUnitGraphics::PlaceMarker(CGraphicalObject* marker, CProvince const& province, CVector3<float> const& position)
{
  auto* projection = dynamic_cast<CProjectionObject*>(marker);
  CProvinceInterface* shown = m_Map.GetProvince(province.GetID());
  if (projection == nullptr || shown == nullptr || shown->GetProvinceObject() == nullptr ||
      province.GetTemplate() == nullptr)
    return;
  // The projection is cast on this object, so it has to change along with the province; the offset
  // and the attachment alone would leave it cast on the old ground.
  projection->SetCollisionObject(shown->GetProvinceObject());
  projection->SetTranslation(CQRVGraphicalMap::OffsetInProvince(*shown, position));
  m_Map.AttachToProvince(shown, projection, false);
}

// The pointer must be the one entered for this unit. It is passed by value, so it outlives the
// erased entry, and the object is deleted from the arrow set it was made in.
void CMapUnitGraphics::DeleteMarker(CUnit& unit, CGraphicalObject* marker)
{
  auto found = m_Markers.find(&unit);
  if (marker == nullptr || found == m_Markers.end() || found->second != marker)
    return;
  m_Markers.erase(found);
  marker->Deactivate();
  m_Map.GetGraphics().Delete3dObject(marker, m_Map.GetArrowSet());
}
