#pragma once
// CProvinceInterface is the drawn map's companion of one province: its template, its province
// object (the parent of whatever stands on the province) and the two map-mode colours the
// colour rules write. The province manager keeps one per province id.

class CCountryTag;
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

  // The frame's work of a province the player knows (the objects standing on the province
  // are not made yet, so there is none so far).
  void Update(CGraphics&, CGraphicsSet&, CQRVGraphicalMap&, bool /*zoomedOut*/) {}
  // The flag and the city, port and trade-goods models; none are made yet.
  void SetFlag(CCountryTag const&, CQRVGraphicalMap&) {}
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
  CGraphicalObject* _pCity = nullptr;           // belongs to the object set
  CGraphicalObject* _pTradeGoods = nullptr;
};
