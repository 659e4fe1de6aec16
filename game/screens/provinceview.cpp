#include "game/screens/provinceview.h"

#include "game/ingame/ingameidler.h"

CProvinceView::CProvinceView(CInGameIdler* idler, CCityView*) : m_Window(idler, CString("province_view")) {}
