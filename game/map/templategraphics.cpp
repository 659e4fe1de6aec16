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
  return new CHeadlessShield(unit.GetCountryLetters());
}

CHeadlessShield::CHeadlessShield(char const* countryLetters)
{
  // At most three letters are copied, so the zeroed fourth char ends the string.
  for (int i = 0; i < 3 && countryLetters[i] != '\0'; ++i)
    m_CountryLetters[i] = countryLetters[i];
}
