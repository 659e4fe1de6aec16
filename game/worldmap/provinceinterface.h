#pragma once
// CProvinceInterface is the drawn map's companion of one province: its template, its province
// object (the parent of whatever stands on the province) and the two map-mode colours the
// colour rules write, and the owner's banner. The province manager keeps one per province id.

#include "game/country/countrytag.h"

class CFlagObject;
class CGraphicalObject;
class CGraphics;
class CGraphicsSet;
class CProvince;
class CProvinceCollisionObject;
class CProvinceTemplate;
class CQRVGraphicalMap;

class CProvinceInterface
{
public:
  CProvinceInterface(CProvinceTemplate* provinceTemplate, CProvinceCollisionObject* object);

  CProvinceTemplate* GetTemplate() const { return _pTemplate; }
  CProvinceCollisionObject* GetProvinceObject() const { return _pProvinceObject; }

  // 0xAARRGGBB.
  unsigned int GetPrimaryColor() const { return _nPrimaryColor; }
  void SetPrimaryColor(unsigned int color) { _nPrimaryColor = color; }
  unsigned int GetSecondaryColor() const { return _nSecondaryColor; }
  void SetSecondaryColor(unsigned int color) { _nSecondaryColor = color; }

  // The frame's work of a province the player knows: so far the banner's ripple advances by
  // 0.1 (the other objects standing on the province are not made yet).
  void Update(CGraphics&, CGraphicsSet&, CQRVGraphicalMap&, bool /*zoomedOut*/);
  // The owner's banner ("StandardFlag") in the map's object set, at the city position on the
  // ground with the city nudge added; the old banner is deleted.
  void SetFlag(CCountryTag const& tag, CQRVGraphicalMap& map);
  CFlagObject* GetFlag() const { return _pFlag; }
  CCountryTag const& GetOwnerTag() const { return _OwnerTag; }
  // The city, port and trade-goods models; none are made yet.
  void UpdateCitySprite(CProvince const*, CQRVGraphicalMap&) {}
  void UpdatePortSprite(CProvince const*, CQRVGraphicalMap&) {}
  void UpdateTradeGoodsSprite(CProvince const*, CQRVGraphicalMap&) {}
  // The city and trade-goods models the map modes show and hide; null while there is none.
  CGraphicalObject* GetCity() const { return _pCity; }
  CGraphicalObject* GetTradeGoods() const { return _pTradeGoods; }

private:
  unsigned int _nPrimaryColor = 0;
  unsigned int _nSecondaryColor = 0;
  CProvinceTemplate* _pTemplate;                // not owned
  CProvinceCollisionObject* _pProvinceObject;   // belongs to its graphics set
  CFlagObject* _pFlag = nullptr;                // belongs to the object set
  CGraphicalObject* _pCity = nullptr;           // belongs to the object set
  CGraphicalObject* _pTradeGoods = nullptr;
  CCountryTag _OwnerTag;                        // whose banner is shown; "---" for none
};
