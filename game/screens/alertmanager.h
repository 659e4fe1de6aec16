#pragma once
// The alert bar of the running game: warnings of the player's country as a row of icons along
// the top of the screen. Every three seconds of system time (also while paused) each alert's
// condition is evaluated on the player's country; an alert that starts to hold gets an icon at
// the end of the row, one that stops holding loses its icon and the row closes the gap. Each
// icon's tooltip explains the alert; a click asks the idler to open the screen where the player
// can act. The evaluation is local to one machine: it draws nothing from the synchronised
// generator and changes no game state.

#include <array>

#include "engine/foundation/list.h"
#include "engine/foundation/string.h"
#include "engine/gui/buttonobserver.h"
#include "game/country/countrytag.h"
#include "game/state/tooltip.h"

class CFixedWindow;
class CGui;
class CGuiObject;
class CProvince;
class CQRVGraphics;
class CQRVIdler;
class CCountry;

class CAlertManager
{
public:
  enum ALERT
  {
    ALERT_DEFICITS = 0,
    ALERT_LOW_MAINTENANCE = 1,
    ALERT_CAN_CHANGE_SLIDER = 2,
    ALERT_IDEA_SLOT = 3,
    ALERT_ADVISOR_SLOT = 4,
    ALERT_LOAN_DUE = 5,
    ALERT_COUNTRY_AT_WAR = 6,
    ALERT_CASUS_BELLI_WILL_EXPIRE = 7,
    ALERT_TRUCE_WILL_EXPIRE = 8,
    ALERT_ARMY_TRADITION_HIGH_NO_GENERAL = 9,
    ALERT_NAVY_TRADITION_HIGH_NO_ADMIRAL = 10,
    ALERT_DIPLO_ANNEXING = 11,
    ALERT_BUILD_PROVINCE_IMPROVEMENT = 12,
    ALERT_TROOPS_IN_FOREIGN_TERRITORY = 13,
    ALERT_REVOLTRISK_IN_PROVINCES = 14,
    ALERT_COUNT = 15
  };

  struct SAlert
  {
    int x = 0, y = 0;                  // the icon's screen position while shown
    CFixedWindow* window = nullptr;    // the icon's window; set exactly while shown
    CToolTip tooltip;
    CString name;                      // icon name, stem of the text keys, the idler's action
  };

  // Seconds between two evaluations.
  static constexpr double EVALUATION_PERIOD = 3.0;

  CAlertManager(CQRVIdler* idler, CGui& gui, CQRVGraphics& graphics);
  ~CAlertManager();
  CAlertManager(CAlertManager const&) = delete;
  CAlertManager& operator=(CAlertManager const&) = delete;

  // Called every frame; evaluates the alerts at most once every EVALUATION_PERIOD seconds.
  void Update();
  // The icons' click handler: the idler's alert action for the alert the object belongs to.
  void Click(CGuiObject* object);
  // The tooltip of the alert the object (icon or banner) belongs to; empty for none.
  CToolTip GetToolTip(CGuiObject* object) const;

  bool IsShown(ALERT alert) const { return m_Alerts[alert].window != nullptr; }
  SAlert const& GetAlert(ALERT alert) const { return m_Alerts[alert]; }
  int GetNextX() const { return m_nNextX; }
  int GetStep() const { return m_nStep; }

private:
  void InitAlert(ALERT alert, CString const& name);
  void AddAlert(ALERT alert);
  void RemoveAlert(ALERT alert);
  // Hides and destroys the icon window of the slot, if the interface still holds it.
  void CloseIcon(SAlert& alert);
  // Adds or removes the alert's icon by whether its condition holds.
  void Show(ALERT alert, bool holds);
  void UpdateTooltipList(ALERT alert, CString const& list);
  void UpdateTooltipCountryList(ALERT alert);
  // The alert the object belongs to: its icon's frame, or a shown alert's banner.
  int AlertOf(CGuiObject* object) const;

  // One evaluation of every alert, in the bar's evaluation order.
  void Evaluate();
  void EvaluateDeficits(CCountry& country);
  void EvaluateLowMaintenance(CCountry& country);
  void EvaluateAdvisorSlot(CCountry& country);
  void EvaluateLoanDue(CCountry& country);
  void EvaluateAtWar(CCountry& country);
  void EvaluateCasusBelli(CCountry& country);
  void EvaluateTruce(CCountry& country);
  void EvaluateAnnexing(CCountry& country);
  void EvaluateImprovements(CCountry& country);
  void EvaluateForeignTroops(CCountry& country);
  void EvaluateRevoltRisk(CCountry& country);

  int m_nNextX = 0;
  int m_nRowY = 0;
  int m_nStep = 0;
  CGui& m_Gui;
  CQRVGraphics& m_Graphics;
  CQRVIdler* m_pIdler;
  std::array<SAlert, ALERT_COUNT> m_Alerts;
  double m_NextEvaluation = 0.0;
  CButtonObserverGlue<CAlertManager> m_ClickGlue;

  // What the evaluation remembers for its change checks.
  std::array<CList<CCountryTag>, ALERT_COUNT> m_Countries;
  CString m_LoanText;
  CString m_ImprovementText;
  CList<CProvince*> m_ForeignTroopProvinces;
  CString m_ProvinceText;
};
