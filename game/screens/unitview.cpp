#include "game/screens/unitview.h"

#include "game/ingame/ingameidler.h"

CUnitView::CUnitView(CUnit* unit, CInGameIdler* idler) : m_pUnit(unit), m_Window(idler, CString("unit_view"))
{
  m_Window.Show();
}
