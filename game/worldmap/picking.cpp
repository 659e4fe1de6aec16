// What lies under a point of the map window: the province (its land mesh, else the ground
// pixel) and the thing to select there.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/graphics/displaywindow.h"
#include "engine/graphics/graphicalobject.h"
#include "game/country/centeroftrade.h"
#include "game/country/construction.h"
#include "game/map/map.h"
#include "game/map/port.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/military/selectable.h"
#include "game/military/unit.h"
#include "game/rules/terrain.h"
#include "game/state/gamestate.h"
#include "game/worldmap/graphicalmap.h"
#include "game/worldmap/provinceinterface.h"
#include "game/worldmap/provincemanager.h"
#include "game/worldmap/provinceobject.h"
#include "game/worldmap/qrvcamera.h"
#include "game/worldmap/qrvgraphics.h"
#include "game/worldmap/unitavatars.h"
#include "platform/d3d9/d3d9.h"

using namespace Windows;

namespace
{
constexpr int OFF_MAP_COLOUR = 255;
// How near to its place, in map units, a unit without a figure is picked.
constexpr float UNIT_PICK_RADIUS = 2.0f;

D3DXMATRIX ToD3D(CMatrix4<float> const& matrix)
{
  D3DXMATRIX out;
  std::memcpy(static_cast<void*>(out.m), matrix.m, sizeof out.m);
  return out;
}

// The view-space ray through a window point.
CVector3<float> PickingRay(CDisplayWindow const& window, CVector2<float> const& point)
{
  CMatrix4<float> const& p = window.GetCamera().GetProjectionMatrix();
  float const w = static_cast<float>(window.GetWidth()), h = static_cast<float>(window.GetHeight());
  return CVector3<float>((2.0f * point.x / w - 1.0f) / p.m[0][0], -(2.0f * point.y / h - 1.0f) / p.m[1][1], 1.0f);
}

CCountryTag PlayerTag()
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  return state != nullptr ? state->GetPlayer() : CCountryTag();
}

bool GameStarted()
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  return state != nullptr && state->HasGameStarted();
}

// A construction's figure on the drawn map is itself a graphical object.
CGraphicalObject const* FigureObject(CConstruction const& construction)
{
  return dynamic_cast<CGraphicalObject const*>(construction.GetFigure());
}

CProvince* GameProvince(CMap& map, CProvinceInterface const* interface)
{
  if (interface == nullptr || interface->GetTemplate() == nullptr)
    return nullptr;
  int const id = interface->GetTemplate()->GetID();
  return id >= 0 && id < map.GetMaxNumberOfProvinces() ? map.GetProvince(id) : nullptr;
}
}  // namespace

CProvinceInterface* CProvinceManager::GetProvince(CVector2<float> const& point, CDisplayWindow* window,
                                                  bool& offMap) const
{
  if (_pQRVCamera == nullptr || window == nullptr || _pQuads == nullptr)
    return nullptr;
  // The land meshes of the visible quads; the nearest hit wins, as the line may pass through
  // a hill of one province before it meets the ground it shows.
  CProvinceInterface* nearest = nullptr;
  float nearestDistance = 0.0f;
  for (int q : _VisibleQuads)
    for (CProvinceInterface* province : _pQuads[static_cast<std::size_t>(q)].provinces)
      if (province != nullptr && province != nearest && province->GetProvinceObject() != nullptr)
      {
        float const distance = _Graphics.IntersectDistanceOfObject(province->GetProvinceObject(), point, window);
        if (distance > 0.0f && (nearest == nullptr || distance < nearestDistance))
          nearest = province, nearestDistance = distance;
      }
  if (nearest != nullptr)
    return nearest;
  // The ground under the point.
  D3DXMATRIX const view = ToD3D(window->GetCamera().GetViewMatrix());
  D3DXMATRIX const projection = ToD3D(window->GetCamera().GetProjectionMatrix());
  D3DVIEWPORT9 const viewport = window->GetViewport();
  SMapView mapView;
  mapView.view = &view;
  mapView.projection = &projection;
  mapView.viewport = &viewport;
  mapView.cameraPosition = _pQRVCamera->Get2dPosition();
  CVector3<float> const ground = _Map.ScreenToMap(point, mapView);
  if (!std::isfinite(ground.x) || !std::isfinite(ground.z) || std::abs(ground.x) > 1e9f || std::abs(ground.z) > 1e9f)
    return nullptr;
  int const width = _Map.GetWidth(), height = _Map.GetHeight();
  int x = static_cast<int>(ground.x), y = static_cast<int>(ground.z);
  if (x < 0)
    x += width;
  if (x >= width)
    x -= width;
  if (y < 0 || y >= height || x < 0 || x >= width)
    return nullptr;
  CTerrain const* terrain = _Map.GetTerrain(CPixel(x, y));
  if (terrain == nullptr || (terrain->GetColors().GetSize() > 0 && terrain->GetColors()[0] == OFF_MAP_COLOUR))
  {
    offMap = true;
    return nullptr;
  }
  CProvinceTemplate const* province = _Map.GetTemplateAt(x, y);
  if (province == nullptr)
    return nullptr;
  return GetProvince(province->GetID());
}

CProvinceInterface* CQRVGraphicalMap::MouseOverProvince(CVector2<float> const& point, CDisplayWindow* window,
                                                        bool& offMap)
{
  if (_pMouseOverProvince != nullptr && window != nullptr && _pMouseOverProvince->GetProvinceObject() != nullptr &&
      _Graphics.IntersectDistanceOfObject(_pMouseOverProvince->GetProvinceObject(), point, window) > 0.0f)
    return _pMouseOverProvince;
  _pMouseOverProvince = _ProvinceManager.GetProvince(point, window, offMap);
  return _pMouseOverProvince;
}

CSelectable* CQRVGraphicalMap::GetSelectable(CVector2<float> const& point, CSelectionList const& selection,
                                             bool& offMap)
{
  CProvinceInterface* interface = MouseOverProvince(point, _pDisplayWindow, offMap);
  if (interface == nullptr)
    return nullptr;
  CProvince* province = GameProvince(_Map, interface);
  if (CSelectable* found = GetActualSelectableInsideProvince(interface, point, selection))
    return found;
  // Objects of a neighbour can stand over this province's ground.
  CProvinceTemplate const* provinceTemplate = interface->GetTemplate();
  for (int i = 0; i < provinceTemplate->GetNumberOfAdjacencies(); ++i)
    if (CProvinceInterface* neighbour = GetProvince(provinceTemplate->GetNeighbour(i)))
      if (CSelectable* found = GetActualSelectableInsideProvince(neighbour, point, selection))
        return found;
  if (province == nullptr)
    return nullptr;
  if (!GameStarted() || province->IsDiscovered(PlayerTag()))
    return province;
  return nullptr;
}

CSelectable* CQRVGraphicalMap::GetActualSelectableInsideProvince(CProvinceInterface* interface,
                                                                 CVector2<float> const& point,
                                                                 CSelectionList const& selection)
{
  CProvince* province = GameProvince(_Map, interface);
  if (province == nullptr || _pDisplayWindow == nullptr || interface->GetProvinceObject() == nullptr ||
      !province->IsDiscovered(PlayerTag()))
    return nullptr;
  CMatrix4<float> const& view = _pDisplayWindow->GetCamera().GetViewMatrix();
  CVector3<float> const ray = PickingRay(*_pDisplayWindow, point);
  CSelectable* selectedUnit = nullptr;
  if (selection.GetSize() == 1)
  {
    CSelectable* only = *selection.GetHead();
    if (only != nullptr && (only->GetType() == CSelectable::SELECTABLE_ARMY ||
                            only->GetType() == CSelectable::SELECTABLE_NAVY))
      selectedUnit = only;
  }
  CCountryTag const selectedOwner =
      selectedUnit != nullptr ? static_cast<CUnit*>(selectedUnit)->GetCountry() : CCountryTag();
  bool const fog = province->HasFOW();
  std::vector<CUnit*> candidates;
  CUnit* lastActive = nullptr;
  CGraphicalObject* first = interface->GetProvinceObject()->GetChildLink();
  for (CGraphicalObject* child = first; child != nullptr;)
  {
    CGraphicalObject* next = child->GetSiblingsLink();
    next = next == child ? nullptr : next;
    CVector3<float> hit;
    if (child->IntersectDistance(point, view, ray, hit, _pDisplayWindow->IsOrthogonal()) <= 0.0f)
    {
      child = next;
      continue;
    }
    if (!fog)
      for (CUnit* unit : province->GetVisibleUnits())
      {
        if (unit == nullptr || unit->GetAvatar() != child)
          continue;
        if (selectedUnit != nullptr)
        {
          if (unit->GetCountry() == selectedOwner)
          {
            candidates.push_back(unit);
            if (child->IsActive())
              lastActive = unit;
          }
          continue;
        }
        if (child->IsActive())
          return unit;
      }
    if (child->IsActive())
    {
      // The marker answers for the centre even while a unit stands behind it.
      if (child == interface->GetCenterOfTrade())
        return province->GetCenterOfTrade();
      if (!fog)
      {
        if (child == interface->GetPort())
          return province->GetPort();
        for (CConstruction* construction : province->GetConstructions())
          if (construction != nullptr && FigureObject(*construction) == child)
            return construction;
        for (CQRVMovingSmallAvatar* avatar : province->GetMovingAvatars())
          if (avatar != nullptr && static_cast<CGraphicalObject*>(avatar) == child)
            return avatar->GetConstruction();
      }
    }
    child = next;
  }
  // A unit is also hit within two map units of its place: a figure is small, and a unit
  // without one (a fleet in port, an army on its fleet) has nothing else to click.
  if (!fog && _pCamera != nullptr)
  {
    D3DXMATRIX const viewMatrix = ToD3D(view);
    D3DXMATRIX const projection = ToD3D(_pDisplayWindow->GetCamera().GetProjectionMatrix());
    D3DVIEWPORT9 const viewport = _pDisplayWindow->GetViewport();
    SMapView mapView;
    mapView.view = &viewMatrix;
    mapView.projection = &projection;
    mapView.viewport = &viewport;
    mapView.cameraPosition = _pCamera->Get2dPosition();
    CVector3<float> const ground = _Map.GetCoordinatesFromMouse(point, &mapView);
    for (CUnit* unit : province->GetVisibleUnits())
    {
      if (unit == nullptr || std::find(candidates.begin(), candidates.end(), unit) != candidates.end())
        continue;
      CVector3<float> const at = unit->GetPositionFor(province);
      float const dx = at.x - ground.x, dz = at.z - ground.z;
      if (dx * dx + dz * dz > UNIT_PICK_RADIUS * UNIT_PICK_RADIUS)
        continue;
      if (selectedUnit == nullptr)
        return unit;
      if (unit->GetCountry() == selectedOwner)
      {
        candidates.push_back(unit);
        lastActive = unit;
      }
    }
  }
  if (fog || selectedUnit == nullptr)
    return nullptr;
  // Selecting a unit brings it to the front of the shown stack, and only the front figure is
  // hit: in the order of the province's units, which selection does not change, each click goes
  // on to the next unit of the stack instead of back to the one before.
  CUnitList const& units = province->GetUnits();
  auto const rank = [&units](CUnit* unit) {
    int index = 0;
    for (CUnit const* standing : units)
    {
      if (standing == unit)
        return index;
      ++index;
    }
    return index;
  };
  std::stable_sort(candidates.begin(), candidates.end(), [&](CUnit* a, CUnit* b) { return rank(a) < rank(b); });
  for (std::size_t i = 0; i < candidates.size(); ++i)
    if (candidates[i] == selectedUnit)
      return candidates[(i + 1) % candidates.size()];
  return lastActive;
}
