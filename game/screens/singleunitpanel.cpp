#include "game/screens/singleunitpanel.h"

CSingleUnitPanel::CSingleUnitPanel(CQRVIdler* idler) : m_Window(idler, CString("singleunit_panel")) {}
