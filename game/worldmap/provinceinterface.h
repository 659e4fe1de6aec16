#pragma once
// CProvinceInterface is the drawn map's companion of one province: its template, its province
// object (the parent of whatever stands on the province) and the two map-mode colours the
// colour rules write. The province manager keeps one per province id.

class CProvinceCollisionObject;
class CProvinceTemplate;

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

private:
  unsigned int _nPrimaryColor = 0;
  unsigned int _nSecondaryColor = 0;
  CProvinceTemplate* _pTemplate;                // not owned
  CProvinceCollisionObject* _pProvinceObject;   // belongs to its graphics set
};
