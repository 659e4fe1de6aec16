#pragma once
// The statistics ledger on one of its pages.
// Until its contents exist it is its titled, empty window "statistics_ledger", hidden.

#include "engine/foundation/string.h"
#include "game/state/tooltip.h"
#include "game/screens/standinwindow.h"

class CGuiObject;
class CGraphics;
class CGraphicsSet;
class CGui;
class CInGameIdler;
class CQRVIdler;

class CStatisticsLedger
{
public:
  CStatisticsLedger(CGui* gui, CGraphics* graphics, CGraphicsSet* set, CInGameIdler* idler, int page);

  bool IsShown() const { return m_Window.IsShown(); }
  void Show() { m_Window.Show(); }
  void Hide() { m_Window.Hide(); }
  void Open() { Show(); }
  void Update() {}
  int GetPage() const { return m_nPage; }
  // The text of a building cell; empty until the pages have cells.
  CString GetToolTipForBuildings(CGuiObject*) const { return CString(); }

private:
  int m_nPage;
  CStandInWindow m_Window;
};
