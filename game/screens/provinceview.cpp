#include "game/screens/provinceview.h"

#include "engine/gui/fixedwindow.h"
#include "engine/gui/gui.h"

#include "game/ingame/ingameidler.h"

CProvinceView::CProvinceView(CInGameIdler* idler, CCityView* cityView)
    : m_pCityView(cityView), m_Window(idler, CString("province_view"))
{
}

bool CProvinceView::IsMouseOver() const
{
  CFixedWindow* window = m_Window.GetWindow();
  CGuiObject* under = CGui::_pGui != nullptr ? CGui::_pGui->GetObjectUnderMouse() : nullptr;
  return IsShown() && under != nullptr && window != nullptr && (under == window || window->HasGUIObject(under));
}

CVector2<short> CProvinceView::GetMainWindowPosition() const
{
  CFixedWindow* window = m_Window.GetWindow();
  return window != nullptr ? window->GetPositionAtScreen() : CVector2<short>(0, 0);
}

int CProvinceView::GetMainWindowPositionSize() const
{
  CFixedWindow* window = m_Window.GetWindow();
  return window != nullptr ? window->GetSize().x : 0;
}
