// The tutorial's hold on the running game's interface, and the record of open event windows
// the idler answers from: both are asked through the idler by screens and the model.
#include <algorithm>
#include <memory>

#include "game/country/country.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/ingamepanels.h"
#include "game/ingame/tutorialsteps.h"
#include "game/map/province.h"
#include "game/military/unit.h"
#include "game/military/unitorders.h"
#include "game/screens/hreview.h"
#include "game/screens/outliner.h"
#include "game/screens/provinceview.h"
#include "game/screens/tutorial.h"
#include "game/script/eventmanager.h"
#include "game/script/eventscope.h"
#include "game/script/eventwindow.h"
#include "game/state/gamestate.h"
#include "game/worldmap/qrvcamera.h"

// The old selection is dropped first, so an unknown province leaves nothing selected. Only units
// of the player's own country are picked, not others standing in the same province.
void TutorialSteps::SelectOwnUnits(CQRVIdler& idler, int province)
{
  idler.DeselectAll();
  CProvince* place = ProvinceInWorld(province);
  if (place == nullptr)
    return;
  CCountryTag const player = idler.GetPlayer();
  // A copy: a selection may change the province's list.
  std::vector<CUnit*> units;
  // All pointers are gathered before the first Select. Null entries are copied too and skipped in
  // the second loop.
  for (CUnit* unit : place->GetUnits())
    units.push_back(unit);
  for (CUnit* unit : units)
    if (unit != nullptr && player.IsCountry() && unit->GetCountry() == player)
      idler.Select(unit);
}

// Clears the selection even if the number names no province, as SelectOwnUnits does.
void TutorialSteps::SelectProvince(CQRVIdler& idler, int province)
{
  idler.DeselectAll();
  if (CProvince* place = ProvinceInWorld(province))
    idler.Select(place);
}

// Chapters count from 1 and the index from 0: chapter 3 gives 2, and 0 or a negative number gives
// 0 like chapter 1.
int TutorialSteps::ChapterIndex(int chapter)
{
  return std::max(chapter, 1) - 1;
}

// Opens the event for the player as of today's date. The window is passed on as a unique_ptr, so
// the event manager owns it and the idler keeps no pointer to it.
void CInGameIdler::AddEventInWindow(CEvent* event)
{
  if (event == nullptr)
    return;
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CEventScope scope;
  scope.SetCountry(GetPlayer());
  scope.SetDate(state.GetDate());
  CEventManager::AccessInstance()->KeepEventWindow(std::make_unique<CEventWindow>(event, scope, state.GetDate()));
}

void CInGameIdler::RemoveEventInWindow(CEvent* event)
{
  if (CEventManager::HasInstance())
    CEventManager::AccessInstance()->DropEventWindow(event);
}

// With no event manager there are no open windows, so the answer is false and the manager is not
// touched.
bool CInGameIdler::IsEventInWindow(CEvent* event) const
{
  return CEventManager::HasInstance() && CEventManager::AccessInstance()->IsEventInWindow(event);
}

// The old tutorial is destroyed before anything else, so switching on while one runs starts the
// chapter afresh, and switching off needs no further step.
void CInGameIdler::SetTutorial(bool on, int chapter)
{
  m_pTutorial.reset();
  if (!on)
    return;
  m_pTutorial = std::make_unique<CTutorial>();
  m_pTutorial->StartChapter(TutorialSteps::ChapterIndex(chapter));
}

// Turns a tutorial step's words into calls on the interface. What the arguments and the number
// mean depends on the action: the number is a province for units and province, and a camera height
// for zoom. An unknown action is traced and otherwise ignored.
void CInGameIdler::TutorialAction(CString const& action, CString const& argument, CString const& argument2,
                                  int number)
{
  Trace("tutorial action %s %s %s %d", action.GetCharPtr(), argument.GetCharPtr(), argument2.GetCharPtr(), number);
  SInGamePanels* panels = m_pPanels.get();
  if (action == "close_all")
  {
    // Each panel is tested before it is hidden, because the tutorial may ask for this before the
    // panels exist.
    DeselectAll();
    if (panels != nullptr && panels->outliner != nullptr && panels->outliner->IsShown())
      panels->outliner->Hide();
    HideCityView();
    if (panels != nullptr && panels->empire != nullptr)
      panels->empire->Hide();
    HidePeace();
    HidePapacy();
    // The log and the country view are closed by the calls that also open them, so each runs only
    // while its window is open. Without the test, closing everything would bring up a closed log:
    // the message_log action opens it with this same OpenLog.
    if (IsLogOpen())
      OpenLog();
    if (IsCountryViewOpen())
      ToggleCountry();
  }
  else if (action == "overview")
    ViewOverview();
  else if (action == "economy")
    ViewEconomy();
  else if (action == "policies")
    ViewPolicies();
  else if (action == "military")
    ViewMilitary();
  else if (action == "court")
    ViewCourt();
  else if (action == "religion")
    ViewReligion();
  else if (action == "leader")
    ViewLeader();
  else if (action == "hre")
    ShowHRE();
  else if (action == "papacy")
    ShowPapacy();
  else if (action == "peace")
    ShowPeace();
  else if (action == "outliner")
  {
    if (panels != nullptr && panels->outliner != nullptr)
      panels->outliner->Show();
  }
  else if (action == "ledger")
    OpenStatisticsLedgerPage(-1);
  else if (action == "message_log")
    OpenLog();
  else if (action == "units")
    TutorialSteps::SelectOwnUnits(*this, number);
  else if (action == "province")
  {
    // Open and close need no panel pointer, but a tab can only be switched on an existing province
    // view. The second argument names the tab, and an unknown name leaves the view as it is.
    if (argument == "open")
      TutorialSteps::SelectProvince(*this, number);
    else if (argument == "close")
      HideCityView();
    else if (argument == "tab" && panels != nullptr && panels->provinceView != nullptr)
    {
      CProvinceView& view = *panels->provinceView;
      if (argument2 == "build_buildings")
        view.ShowBuildBuildingsView();
      else if (argument2 == "build_army")
        view.ShowBuildArmyView();
      else if (argument2 == "build_merc")
        view.ShowBuildMercView();
      else if (argument2 == "build_navy")
        view.ShowBuildNavyView();
      else if (argument2 == "cot")
        view.ShowCotView();
      else if (argument2 == "send_spies")
        view.ShowSendSpies();
    }
  }
  else if (action == "zoom")
    m_pCamera->SetHeight(static_cast<float>(number));
  else if (action == "mapmode")
  {
    // A name's place in the list is the mode number given to SetMapMode, so "trade" sets mode 4.
    // Reordering the names would switch to the wrong modes, and the loop's bound must follow the
    // list's length.
    static char const* const MODES[] = {"terrain", "political", "religion", "empire", "trade", "diplomacy"};
    for (int mode = 0; mode < 6; ++mode)
      if (argument == MODES[mode])
        SetMapMode(mode);
  }
  else if (action == "exclusive")
  {
    // Yes holds the camera's panning and no releases it; any other word leaves the lock unchanged.
    // The close_all action does not release it, so a step that locks the camera needs a later one
    // that says no.
    if (argument == "yes")
      m_pCamera->LockPan(true);
    else if (argument == "no")
      m_pCamera->LockPan(false);
  }
}
