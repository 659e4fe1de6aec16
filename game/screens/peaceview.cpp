#include "game/screens/peaceview.h"

#include "game/ingame/ingameidler.h"

CPeaceView::CPeaceView(CInGameIdler* idler) : m_Window(idler, CString("peace_view")) {}
