#include "game/screens/statisticsledger.h"

#include "engine/gui/gui.h"
#include "game/ingame/ingameidler.h"

CStatisticsLedger::CStatisticsLedger(CGui* gui, CGraphics*, CGraphicsSet* set, CInGameIdler* idler, int page)
  : m_nPage(page),
    m_Window(gui != nullptr && set != nullptr ? CStandInWindow(*gui, *set, CString("statistics_ledger"))
                                              : CStandInWindow(idler, CString("statistics_ledger")))
{
}
