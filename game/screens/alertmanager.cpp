#include "game/screens/alertmanager.h"

#include "engine/gui/gui.h"

CAlertManager::CAlertManager(CQRVIdler* idler, CGui& gui, CQRVGraphics&)
  : m_pIdler(idler), m_Window(gui, gui.GetNullGraphicsSet(), CString("alert_window"))
{
}
