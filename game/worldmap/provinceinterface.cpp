#include "game/worldmap/provinceinterface.h"

#include "engine/graphics/graphicsset.h"
#include "game/map/provincetemplate.h"
#include "game/worldmap/flagobject.h"
#include "game/worldmap/graphicalmap.h"
#include "game/worldmap/qrvgraphics.h"

CProvinceInterface::CProvinceInterface(CProvinceTemplate* provinceTemplate, CProvinceCollisionObject* object)
    : _pTemplate(provinceTemplate), _pProvinceObject(object)
{
}

void CProvinceInterface::Update(CGraphics&, CGraphicsSet&, CQRVGraphicalMap&, bool)
{
  if (_pFlag != nullptr)
    _pFlag->AdvanceTime(0.1f);
}

void CProvinceInterface::SetFlag(CCountryTag const& tag, CQRVGraphicalMap& map)
{
  CGraphicsSet& set = map.GetObjectSet();
  auto* graphics = CQRVGraphics::_pQRVGraphics;
  if (_pFlag != nullptr && graphics != nullptr)
    graphics->Delete3dObject(_pFlag, set);
  _pFlag = nullptr;
  _OwnerTag = CCountryTag();
  if (graphics == nullptr || _pTemplate == nullptr)
    return;
  _pFlag = graphics->CreateOnMapFlag(tag, set, map.GetDisplayWindow(), CString(CQRVGraphics::_StandardFlagType));
  if (_pFlag == nullptr)
    return;
  _pFlag->Activate();
  _OwnerTag = tag;
  CMapPoint const& city = _pTemplate->GetCityPosition();
  CPixel const& centre = _pTemplate->GetMeanPixel();
  _pFlag->SetTranslation(CVector3<float>(city.x - static_cast<float>(centre.x), 0.0f,
                                         city.y - static_cast<float>(centre.y)));
  map.AttachToProvince(this, _pFlag, true);
  CMatrix4<float> world = _pFlag->GetRelativeMatrix();
  world.m[3][1] += _pTemplate->GetCityNudge();
  _pFlag->SetWorldMatrix(world);
}
