/*
 * Owns the map's graphics sets and draws them in a fixed order around the provinces, which it
 * leaves to _ProvinceManager. The constructor loads the provinces and installs the helpers that
 * make shields, unit figures and constructions; the destructor withdraws them in an order that
 * lets each give its objects back first. In a frame, Update passes on the force flag, PreRender
 * prepares the shadow texture and Render draws. Objects placed on the map are hung under a
 * province's object by AttachToProvince, with offsets relative to that province.
 */
#include "game/worldmap/graphicalmap.h"

#include "engine/frame/graphicssettings.h"
#include "engine/frame/settings.h"
#include "engine/graphics/light.h"
#include "engine/graphics/graphicalobject.h"
#include "game/map/map.h"
#include "game/country/countrydatabase.h"
#include "game/map/provincetemplate.h"
#include "game/map/stackunit.h"
#include "game/worldmap/provinceinterface.h"
#include "game/worldmap/provinceobject.h"
#include "game/worldmap/qrvcamera.h"
#include "game/worldmap/qrvgraphics.h"
#include "game/worldmap/shields.h"
#include "platform/d3d9/d3d9.h"

using namespace Windows;

// The manager works on this map's own sets. The two sets in the loop below each get a light of
// their own.
CQRVGraphicalMap::CQRVGraphicalMap(CQRVGraphics& graphics, CMap& map, CQRVMapCache* cache)
    : _Graphics(graphics), _Map(map), _ProvinceManager(graphics, map, _ObjectSet, _ArrowSet, _ProvinceMeshSet)
{
  for (CGraphicsSet* set : {&_ObjectSet, &_OverlaySet})
    if (CLight* light = graphics.CreateLight(CString("MapSetLight"), *set))
    {
      light->Activate();
      _ProvinceManager.SetLightDirection(light->GetDirection());
    }
  _ProvinceManager.SetGraphicalMap(this);
  // Installed before the load: the templates take the graphics that make their units' shields
  // and read the ground under their stacks while the provinces' graphics are made.
  TTemplateGraphics::SetInstance(&_TemplateGraphics);
  // A constructor that throws never reaches its destructor, so the handler does the undoing
  // itself. The templates release their graphics while _TemplateGraphics is still installed; then
  // the pointer to this dying member is withdrawn and the exception passed on.
  try
  {
    _ProvinceManager.Load(graphics.GetFont(CString("Loading_Font")), cache);
  }
  catch (...)
  {
    for (CProvinceInterface* province : _ProvinceManager.GetProvinces())
      if (province != nullptr && province->GetTemplate() != nullptr)
        province->GetTemplate()->ReleaseGraphics();
    TTemplateGraphics::SetInstance(nullptr);
    throw;
  }
  _nWidth = map.GetWidth();
  _nHeight = map.GetHeight();
  _ObjectSet.MaintainConstraints();
  // The map, the unit graphics and the construction figures are published only after a successful
  // load, so the handler above has only the template graphics to withdraw.
  _pQRVGraphicalMap = this;
  TUnitGraphics::SetInstance(&_UnitGraphics);
  CConstruction::SetFigures(&_ConstructionFigures);
}

// Each global pointer is cleared only if it still points to this map's member. If another map was
// constructed before this one is destroyed, its installed helpers stay in place.
CQRVGraphicalMap::~CQRVGraphicalMap()
{
  _pMouseOverProvince = nullptr;
  if (_pQRVGraphicalMap == this)
    _pQRVGraphicalMap = nullptr;
  // The units' figures hang under the province objects: they go first, and their units forget them.
  _UnitGraphics.DeleteAll();
  if (TUnitGraphics::AccessInstance() == &_UnitGraphics)
    TUnitGraphics::SetInstance(nullptr);
  _ConstructionFigures.DeleteAll();
  if (CConstruction::GetFigures() == &_ConstructionFigures)
    CConstruction::SetFigures(nullptr);
  // The units' shields live in the flag set: every template gives them back while this map's
  // template graphics are still installed.
  for (CProvinceInterface* province : _ProvinceManager.GetProvinces())
    if (province != nullptr && province->GetTemplate() != nullptr)
      province->GetTemplate()->ReleaseGraphics();
  if (TTemplateGraphics::AccessInstance() == &_TemplateGraphics)
    TTemplateGraphics::SetInstance(nullptr);
  _ProvinceManager.RemoveAllProvinces();
  // The sets are emptied last because the steps above still use them; DeleteShield, for example,
  // takes its object out of _FlagSet.
  for (CGraphicsSet* set : {&_ObjectSet, &_FarObjectSet, &_ArrowSet, &_OverlaySet, &_FlagSet, &_ProvinceMeshSet,
                            &_ParticleSet})
    set->DeleteAndRemoveAll();
}

void CQRVGraphicalMap::ClearVisibleLists()
{
  for (CGraphicsSet* set : {&_ObjectSet, &_FarObjectSet, &_ArrowSet, &_OverlaySet, &_FlagSet, &_ParticleSet,
                            &_FrontParticleSet, &_ProvinceMeshSet})
    set->ClearVisibleList();
}

// A forced update lasts for one call. The flag is cleared after the manager returns, so a request
// made during its update is dropped as well.
void CQRVGraphicalMap::Update(CQRVCamera const& camera, CDisplayWindow* window)
{
  _ProvinceManager.Update(camera, window, _bForceUpdate);
  _bForceUpdate = false;
}

// Sets no colours itself: it brings back the cities and hides the trade goods, undoing what
// SetEconomicalMapMode shows. The other colour modes call it last for that reason.
void CQRVGraphicalMap::SetTerrainColors()
{
  _ProvinceManager.ShowCities();
  _ProvinceManager.HideTradeGoods();
}

void CQRVGraphicalMap::SetCountryColors()
{
  _ProvinceManager.SetCountryColors();
  SetTerrainColors();
}

void CQRVGraphicalMap::SetFrontendColors()
{
  _ProvinceManager.SetFrontendColors();
  SetTerrainColors();
}

void CQRVGraphicalMap::SetEmpireColors()
{
  _ProvinceManager.SetEmpireColors();
  SetTerrainColors();
}

// The only mode here that swaps cities for trade goods, so it does not end in SetTerrainColors.
void CQRVGraphicalMap::SetEconomicalMapMode()
{
  _ProvinceManager.SetTradeColors();
  _ProvinceManager.HideCities();
  _ProvinceManager.ShowTradeGoods();
  _bForceUpdate = true;
}

void CQRVGraphicalMap::SetReligionColors()
{
  _ProvinceManager.SetReligionColors();
  SetTerrainColors();
}

void CQRVGraphicalMap::SetAllyColors()
{
  _ProvinceManager.SetAllyColors();
  SetTerrainColors();
}

// The shadow texture is made under the same conditions as the RenderShadows call in Render: camera
// below CUTOFF_HEIGHT, shadows on in the graphics settings and the option bit set. A change to one
// test belongs in the other too.
void CQRVGraphicalMap::PreRender(CQRVCamera const& camera, CDisplayWindow* window)
{
  CMapRenderingOptions const* options = CSettings::AccessInstance()->GetMapRenderOptions();
  CGraphicsSettings const* settings = _Graphics.GetSettings();
  if (camera.GetHeight() < CUTOFF_HEIGHT && settings != nullptr && settings->UseShadows() &&
      (options->GetOptions() & OPTION_SHADOWS) != 0)
  {
    float const range = static_cast<float>(camera.GetMaxHeight() - camera.GetMinHeight());
    // The camera's 2D y becomes z, since the ground is the x-z plane. The last argument is the
    // height as a share of the camera's range: 200 between 100 and 500 gives 0.25. An empty range
    // gives 0 instead of a division by zero.
    _Graphics.RenderShadowTexture(window, _ObjectSet,
                                  CVector3<float>(camera.Get2dPosition().x, 0.0f, camera.Get2dPosition().y),
                                  range > 0.0f ? (camera.GetHeight() - static_cast<float>(camera.GetMinHeight())) / range
                                               : 0.0f);
  }
}

// Needs a device and the settings instance, as both are used without a test.
void CQRVGraphicalMap::Render(CQRVCamera const& camera, CDisplayWindow* window, double seconds)
{
  CMapRenderingOptions const* options = CSettings::AccessInstance()->GetMapRenderOptions();
  unsigned int const bits = options->GetOptions();
  _ProvinceManager.Render(camera, window, static_cast<int>(options->GetMode()), bits, options->UseSimpleWater(),
                          seconds);
  // Id 0 means that no province is selected.
  if (_nSelectedProvince != 0)
    _ProvinceManager.RenderOneProvince(_nSelectedProvince, true);
  IDirect3DDevice9* device = _Graphics.GetDevice();
  device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  _Graphics.Render(window, _OverlaySet, false);
  // Records which sets this call drew: 1 objects, 2 flags, 4 particles, 8 far objects, 16 front
  // particles. A near view with objects and particles on ends at 23, a far view at 8. A camera
  // exactly at CUTOFF_HEIGHT counts as far.
  _nSetsDrawn = 0;
  bool const near = camera.GetHeight() < CUTOFF_HEIGHT;
  if (near)
  {
    if ((bits & OPTION_OBJECTS) != 0)
    {
      _Graphics.Render(window, _ObjectSet, false);
      _Graphics.Render(window, _FlagSet, false);
      _nSetsDrawn |= 1u | 2u;
    }
    if ((bits & OPTION_PARTICLES) != 0)
    {
      _Graphics.Render(window, _ParticleSet, false);
      _nSetsDrawn |= 4u;
    }
  }
  else
  {
    // Without the depth test the terrain cannot hide the far objects. It is switched on again at
    // once for what follows.
    device->SetRenderState(D3DRS_ZENABLE, 0);
    _Graphics.Render(window, _FarObjectSet, false);
    device->SetRenderState(D3DRS_ZENABLE, 1);
    _nSetsDrawn |= 8u;
  }
  CGraphicsSettings const* settings = _Graphics.GetSettings();
  if (near && settings != nullptr && settings->UseShadows() && (bits & OPTION_SHADOWS) != 0)
    _ProvinceManager.RenderShadows(camera, window);
  if (near && (bits & OPTION_PARTICLES) != 0)
  {
    // Clearing the depth lets the front particles cover everything already drawn. This has to stay
    // the last step, because anything drawn later would no longer be hidden by the ground.
    _Graphics.ClearScenesZBuffer();
    _Graphics.Render(window, _FrontParticleSet, false);
    _nSetsDrawn |= 16u;
  }
}

// Draws the province and then each of its neighbours, none of them as selected. An id without a
// province or template draws nothing.
void CQRVGraphicalMap::RenderOneProvince(int id)
{
  CProvinceInterface const* province = _ProvinceManager.GetProvince(id);
  if (province == nullptr || province->GetTemplate() == nullptr)
    return;
  _ProvinceManager.RenderOneProvince(id, false);
  CProvinceTemplate const* provinceTemplate = province->GetTemplate();
  for (int n = 0; n < provinceTemplate->GetNumberOfAdjacencies(); ++n)
    _ProvinceManager.RenderOneProvince(provinceTemplate->GetNeighbour(n), false);
}

// The object's own translation is taken as an offset from the province's origin. Origin (100, 200)
// in x and z with offset (3.5, -2) samples the ground at pixel (103, 198). With placeOnGround that
// height replaces the object's y; otherwise its y is kept. If the province, its object or its
// template is missing, nothing changes.
void CQRVGraphicalMap::AttachToProvince(CProvinceInterface* province, CGraphicalObject* object, bool placeOnGround)
{
  if (province == nullptr || object == nullptr || province->GetProvinceObject() == nullptr ||
      province->GetTemplate() == nullptr)
    return;
  CGraphicalObject* parent = province->GetProvinceObject();
  CVector3<float> const origin = parent->GetRelativeMatrix().GetTranslation();
  CMatrix4<float> world = object->GetRelativeMatrix();
  int const x = static_cast<int>(origin.x + world.m[3][0]);
  int const y = static_cast<int>(origin.z + world.m[3][2]);
  float const height = GetTopology(static_cast<float>(x), static_cast<float>(y));
  if (placeOnGround)
  {
    world.m[3][1] = height;
    object->SetWorldMatrix(world);
  }
  // The absolute matrix is the object's matrix times the parent's, in that order because
  // translations sit in row 3. Detaching first takes the object off its former parent.
  object->SetAbsoluteMatrix(object->GetRelativeMatrix() * parent->GetAbsoluteMatrix());
  object->Detach();
  object->AttachTo(parent);
  _bForceUpdate = true;
}

// The reverse of the sum in AttachToProvince: place (103.5, 198) with origin (100, 200) gives
// (3.5, -2). The height is dropped, so the caller sets it or has the object placed on the ground.
CVector3<float> CQRVGraphicalMap::OffsetInProvince(CProvinceInterface const& province, CVector3<float> const& place)
{
  // The object stands at its origin in map pixels: a land province's mean pixel, a sea's centre.
  CGraphicalObject const* object = province.GetProvinceObject();
  CVector3<float> const origin = object != nullptr ? object->GetRelativeMatrix().GetTranslation() : CVector3<float>();
  return CVector3<float>(place.x - origin.x, 0.0f, place.z - origin.z);
}

void CQRVGraphicalMap::AttachToProvince(int id, CGraphicalObject* object, bool placeOnGround)
{
  AttachToProvince(GetProvince(id), object, placeOnGround);
}

// Averages the 3 x 3 pixels around the truncated position, which softens single peaks: one pixel
// of 9 among zeros gives 1. At the map's edge it also asks CMap for pixels outside.
float CQRVGraphicalMap::GetTopology(float x, float y) const
{
  int const px = static_cast<int>(x), py = static_cast<int>(y);
  float sum = 0.0f;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      sum += _Map.GetTopology(CPixel(px + dx, py + dy));
  return sum / 9.0f;
}

// Reads one pixel without smoothing and rounds to the nearest: x = 10.7 reads column 11, where
// GetTopology centres on column 10.
float CQRVGraphicalMap::GetExactTopology(float x, float y) const
{
  return _Map.GetTopology(CPixel(static_cast<int>(x + 0.5f), static_cast<int>(y + 0.5f)));
}

// Here _Map is the graphical map, not the CMap. The shield's 3D object goes into _FlagSet and is
// hung under the province with its own height kept; the returned wrapper must come back through
// DeleteShield, which frees both.
TStackShield* CQRVGraphicalMap::CMapTemplateGraphics::CreateShield(CProvinceTemplate& province, TStackUnit& unit)
{
  auto* shield = new CShield3dObject(_Map._Graphics, _Map._Graphics.GetFlagTexturemap(), nullptr, true);
  _Map._FlagSet.Add3dObject(shield);
  shield->SetRenderMask(2);
  shield->SetCountryTag(CCountryDataBase::AccessInstance()->GetTag(unit.GetCountryTag()));
  shield->Activate();
  _Map.AttachToProvince(province.GetID(), shield, false);
  return new CMapStackShield(shield);
}

void CQRVGraphicalMap::CMapTemplateGraphics::DeleteShield(TStackShield* shield)
{
  // A null or a shield of another type fails the cast, so no 3D object is deleted for it; the
  // wrapper is deleted either way, and deleting null does nothing.
  if (auto* mapShield = dynamic_cast<CMapStackShield*>(shield))
    _Map._Graphics.Delete3dObject(mapShield->GetObject(), _Map._FlagSet);
  delete shield;
}
