/*
 * Hands out the installed graphics, or one shared headless object while none is installed.
 */
#include "game/military/unitgraphics.h"

TUnitGraphics* TUnitGraphics::_pInstance = nullptr;

TUnitGraphics* TUnitGraphics::AccessInstance()
{
  static CHeadlessUnitGraphics headless;
  return _pInstance != nullptr ? _pInstance : &headless;
}
