#pragma once
// The screens the interface tooltips ask for the widgets they own. The idler registers each
// screen here when it builds it and removes it when it goes; a screen not registered answers
// nothing, so its widgets show no tooltip.

#include <array>
#include <vector>

class CAlertManager;
class CCombatView;
class CCountryView;
class CDiplomessageHandler;
class CFixedWindow;
class CHREView;
class COutLiner;
class CPapacyView;
class CPeaceView;
class CProvinceView;
class CSiegeView;
class CStatisticsLedger;
class CUnitView;

struct STooltipOwners
{
  // The country screen's pages, in tab order.
  enum EPage
  {
    PAGE_OVERVIEW,
    PAGE_POLICIES,
    PAGE_ECONOMY,
    PAGE_COURT,
    PAGE_MILITARY,
    PAGE_RELIGION,
    PAGE_LEADERS,
    PAGE_COUNT
  };

  std::vector<CUnitView*> unitViews;  // the open unit panels, in the order they opened
  std::array<CCountryView*, PAGE_COUNT> pages{};
  CProvinceView* province = nullptr;
  CCombatView* combat = nullptr;  // the open battle window
  CSiegeView* siege = nullptr;    // the open siege window
  CHREView* empire = nullptr;
  CPapacyView* papacy = nullptr;
  COutLiner* outliner = nullptr;
  CDiplomessageHandler* requests = nullptr;
  CStatisticsLedger* ledger = nullptr;
  CPeaceView* peace = nullptr;
};
