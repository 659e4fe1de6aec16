#include "game/worldmap/provinceinterface.h"

CProvinceInterface::CProvinceInterface(CProvinceTemplate* provinceTemplate, CProvinceCollisionObject* object)
    : _pTemplate(provinceTemplate), _pProvinceObject(object)
{
}
