#include "game/map/templategraphics.h"

#include "game/map/stackunit.h"

TTemplateGraphics* TTemplateGraphics::_pInstance = nullptr;

TTemplateGraphics* TTemplateGraphics::AccessInstance()
{
  static CHeadlessTemplateGraphics headless;
  return _pInstance != nullptr ? _pInstance : &headless;
}

TStackShield* CHeadlessTemplateGraphics::CreateShield(CProvinceTemplate&, TStackUnit& unit)
{
  return new CHeadlessShield(unit.GetCountryTag());
}
