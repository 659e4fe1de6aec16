#pragma once
// What the running game's side views, country screen and realm panels are made of: the views
// the idler owns with its interface, the glue of their buttons and the state that decides which
// of them is open. The idler's operations on them live in sideviews.cpp, realmpanels.cpp and
// topbar.cpp.

#include <array>
#include <memory>
#include <vector>

#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"
#include "engine/gui/buttonobserver.h"
#include "game/ingame/panelrules.h"

class CCountryView;
class CCombatView;
class CHREView;
class CInGameIdler;
class COutLiner;
class CPapacyView;
class CPeaceView;
class CProvinceView;
class CReorgPanel;
class CSiegeView;
class CSingleUnitPanel;
class CStatisticsLedger;
class CUnitView;

struct SInGamePanels
{
  SInGamePanels();
  ~SInGamePanels();
  SInGamePanels(SInGamePanels const&) = delete;
  SInGamePanels& operator=(SInGamePanels const&) = delete;

  static constexpr int TABS = 7;

  // The country screen: its pages in tab order, the page shown last, whether it is open, and
  // the page's refresh asked for by a dialog.
  std::array<std::unique_ptr<CCountryView>, TABS> countryViews;
  int currentTab = 0;
  bool countryViewOpen = false;
  bool resetViewRequested = false;
  // Where the chat list stood when the interface was built.
  CVector2<short> chatListPosition{0, 0};

  std::unique_ptr<CHREView> empire;
  std::unique_ptr<CPapacyView> papacy;
  std::unique_ptr<CPeaceView> peace;
  std::unique_ptr<COutLiner> outliner;
  std::unique_ptr<CProvinceView> provinceView;

  // The statistics ledger while open, the page it reopens on, the request to close it at the
  // next frame's end, and whether the game was paused when it opened.
  std::unique_ptr<CStatisticsLedger> ledger;
  int ledgerPage = 0;
  bool closeLedgerRequested = false;
  SLedgerPause ledgerPause;

  // The views of the selection.
  std::unique_ptr<CSiegeView> siegeView;
  std::unique_ptr<CCombatView> combatView;
  std::vector<std::unique_ptr<CUnitView>> unitViews;
  std::unique_ptr<CSingleUnitPanel> singleUnitPanel;
  std::unique_ptr<CReorgPanel> reorgPanel;

  // The top bar's previous values: stability and the five kinds of envoys, valid after the
  // first pass; and the date shown last.
  std::array<int, 6> previousTopValues{-1, -1, -1, -1, -1, -1};
  bool previousTopValuesValid = false;
  long long shownDay = -1;
  // The tooltip's text the trace named last.
  CString tracedTooltip;

  // The buttons' glue, one per operation.
  std::vector<std::unique_ptr<CButtonObserverGlue<CInGameIdler>>> glue;
};
