// The views at the bottom of the running game's screen that follow the selection: the province
// view, one siege view, one combat view, a small panel per selected unit with the single- or
// multi-unit panel, and the row of request icons that stands on whichever of them is open.
#include <string>

#include "engine/gui/fixedwindow.h"
#include "engine/gui/positiontype.h"
#include "engine/gui/standardlistbox.h"
#include "engine/gui/textbox.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/ingamepanels.h"
#include "game/ingame/panelrules.h"
#include "game/ingame/qrvgui.h"
#include "game/map/province.h"
#include "game/military/combat.h"
#include "game/military/combatmanager.h"
#include "game/military/siegecombat.h"
#include "game/military/unit.h"
#include "game/screens/combatview.h"
#include "game/screens/hreview.h"
#include "game/screens/papacyview.h"
#include "game/screens/provinceview.h"
#include "game/screens/reorgpanel.h"
#include "game/screens/siegeview.h"
#include "game/screens/singleunitpanel.h"
#include "game/screens/unitview.h"
#include "game/screens/waroverview.h"
#include "game/state/gamestate.h"
#include "game/worldmap/qrvgraphics.h"

namespace
{
// The chat list's x while unit panels are open.
constexpr short CHAT_LIST_BESIDE_UNITS = 350;

// A null window counts as hidden, so the result of a GetSubWindow lookup can be passed in without
// a test of its own.
bool Shown(CFixedWindow const* window)
{
  return window != nullptr && window->IsVisible();
}

// The chat's lines stand in the menu bar itself, so that they show with the chat closed.
CStandardlistbox* ChatList(CFixedWindow* menuBar)
{
  // Null without a menu bar, so callers take the result in an if and leave the list alone when it
  // is null.
  return menuBar != nullptr ? menuBar->GetListbox(CString("chat_list")) : nullptr;
}

// Reads a named position from the interface layout. A name that is missing or belongs to another
// kind of entry gives (0, 0) and no error, so a missing step entry would put the unit panels on
// top of each other.
CPoint<int> LayoutPosition(CQRVGui& gui, char const* name)
{
  auto* type = dynamic_cast<CPositionType*>(gui.GetGuiType(CString(name)));
  return type != nullptr ? type->GetPosition() : CPoint<int>(0, 0);
}

// A view keeps a plain pointer to its battle or siege: once the combat is over the view
// must go before anything reads through it.
bool StillFought(CCombat const* combat)
{
  // The combat is looked up through the manager and not read here, so a pointer kept from an
  // earlier frame may be passed in. Sieges take the same test as field battles.
  return combat != nullptr && CCurrentGameState::AccessInstance().GetCombatManager().GetCombatPointer(combat) != nullptr;
}

// "2 Armies": the count and the kind of the unit.
CString UnitCountText(size_t count, CUnit const* unit)
{
  // A null unit reads as navies, because the army test fails first. The key does not depend on the
  // count: one army gives "1 " and the same ARMIES text as three.
  CString const kind = PanelText(unit != nullptr && unit->IsArmy() ? "ARMIES" : "NAVIES");
  return CString((std::to_string(count) + " ").c_str()) + kind;
}
} // namespace

// ---- the request icons

void CInGameIdler::PlaceRequestIconsAtBottom(bool logOrChat)
{
  // The flag decides whether an open chat lifts the row too. With false, a chat that is open while
  // the log is hidden is ignored and the row goes to the screen's bottom edge.
  if (m_pRequestIconsWindow == nullptr)
    return;
  // Positions are top left corners, so the row's own height is taken off to make its lower edge
  // touch what lies below. With a log at y 700 and a row 40 high, the row goes to y 660.
  short const height = m_pRequestIconsWindow->GetSize().y;
  CFixedWindow* log = m_pMenuBar != nullptr ? m_pMenuBar->GetSubWindow(CString("messagelog_window")) : nullptr;
  CFixedWindow* chat = m_pMenuBar != nullptr ? m_pMenuBar->GetSubWindow(CString("chat_window")) : nullptr;
  // The chat stands where the log stands: the log's place counts for both.
  if (log != nullptr && (Shown(log) || (logOrChat && Shown(chat))))
  {
    CVector2<short> const at = log->GetPositionAtScreen();
    m_pRequestIconsWindow->MoveTo(CVector2<short>(at.x, static_cast<short>(at.y - height)));
    return;
  }
  // With nothing to stand on, the row sits in the bottom left corner: a screen 768 high and a row
  // 40 high give y 728.
  m_pRequestIconsWindow->MoveTo(CVector2<short>(0, static_cast<short>(m_Graphics.GetResolution().y - height)));
}

// Puts the row to the right of an open combat or siege view, at the same height it would have
// above the log or at the bottom. A null view leaves the row where it is.
void CInGameIdler::PlaceRequestIconsBeside(CFixedWindow* view)
{
  if (m_pRequestIconsWindow == nullptr || view == nullptr)
    return;
  short const height = m_pRequestIconsWindow->GetSize().y;
  CFixedWindow* log = m_pMenuBar != nullptr ? m_pMenuBar->GetSubWindow(CString("messagelog_window")) : nullptr;
  CFixedWindow* chat = m_pMenuBar != nullptr ? m_pMenuBar->GetSubWindow(CString("chat_window")) : nullptr;
  // The log's left edge is used as the view's left edge as well. Without a log that edge is taken
  // as 0.
  CVector2<short> const at = log != nullptr ? log->GetPositionAtScreen() : CVector2<short>(0, 0);
  // An open chat lifts the row here without a flag, unlike in PlaceRequestIconsAtBottom.
  short const base = log != nullptr && (Shown(log) || Shown(chat)) ? at.y : static_cast<short>(m_Graphics.GetResolution().y);
  // A view 400 wide with the log shown at (10, 700) and a row 40 high puts the row at (410, 660).
  m_pRequestIconsWindow->MoveTo(
      CVector2<short>(static_cast<short>(view->GetSize().x + at.x), static_cast<short>(base - height)));
}

// Stands the row on the province view's upper edge. The window's position is read at the moment of
// the call, so a view that moves later needs another call.
void CInGameIdler::PlaceRequestIconsAboveProvinceView()
{
  SInGamePanels* panels = m_pPanels.get();
  if (m_pRequestIconsWindow == nullptr || panels == nullptr || panels->provinceView == nullptr)
    return;
  CFixedWindow* view = panels->provinceView->GetWindow();
  if (view == nullptr)
    return;
  CVector2<short> const at = view->GetPositionAtScreen();
  m_pRequestIconsWindow->MoveTo(CVector2<short>(at.x, static_cast<short>(at.y - m_pRequestIconsWindow->GetSize().y)));
}

// ---- the province and its siege

void CInGameIdler::SetCityView(int province)
{
  // Only turns the number into a province. The rules for null and for province 0 are kept by the
  // overload below.
  SetCityView(CCurrentGameState::AccessInstance().GetProvince(province));
}

// Opens the siege view or the province view for a selected province. Null or province 0 opens
// nothing but still closes an open siege view, because that happens before the test. The combat
// view is not touched here.
void CInGameIdler::SetCityView(CProvince* province)
{
  SInGamePanels* panels = m_pPanels.get();
  if (panels == nullptr)
    return;
  // The old siege view goes first, so there is at most one, and the row that stood beside it is
  // put back at the bottom before a new view claims it.
  if (panels->siegeView != nullptr)
  {
    panels->siegeView.reset();
    PlaceRequestIconsAtBottom(true);
  }
  if (province == nullptr || province->GetID() == 0)
    return;
  bool const siege = WantsSiegeView(*province, GetPlayer());
  // The province view gets the province in both cases, even when the siege view is what shows.
  // GetShownProvince therefore has to test visibility as well.
  panels->provinceView->ChangeProvince(province);
  Trace("cityview province %d %s", province->GetID(), siege ? "siege" : "province");
  if (!siege)
  {
    ShowProvinceView();
    return;
  }
  // The view receives a plain pointer and does not keep the siege alive. DropEndedCombatViews is
  // what removes the view once the siege is over.
  panels->siegeView = std::make_unique<CSiegeView>(dynamic_cast<CSiegeCombat*>(province->GetSiege().get()), this);
  ShowCombatOrSiegeView(panels->siegeView->GetWindow());
}

// The common last step for a new combat or siege view: raises its window and clears away the
// screens that would compete with it. A null window still closes those screens, but the icons then
// stay put.
void CInGameIdler::ShowCombatOrSiegeView(CFixedWindow* window)
{
  SInGamePanels* panels = m_pPanels.get();
  if (window != nullptr)
    window->MoveToFront();
  panels->provinceView->PreformHide();
  CloseCountryView();
  panels->empire->Hide();
  HidePapacy();
  CloseMenuForPanel();
  // Comes last so that the place beside the view is the one that stands after the other screens
  // have closed.
  PlaceRequestIconsBeside(window);
}

// Null while the view is hidden, although it may still hold a province, for example behind a siege
// view.
CProvince const* CInGameIdler::GetShownProvince() const
{
  SInGamePanels const* panels = m_pPanels.get();
  if (panels == nullptr || panels->provinceView == nullptr || !panels->provinceView->IsShown())
    return nullptr;
  return panels->provinceView->GetProvince();
}

// Hides the province view, and closes the siege view only when the player controls the besieged
// place. A siege of a place controlled by somebody else stays open, so deselecting the province
// does not end it.
void CInGameIdler::HideCityView()
{
  SInGamePanels* panels = m_pPanels.get();
  if (panels == nullptr)
    return;
  panels->provinceView->PreformHide();
  // The diplomatic colours follow the player again.
  if (m_nMapMode == 5)
    SetMapMode(5);
  if (panels->siegeView == nullptr)
    return;
  CSiegeCombat const* siege = panels->siegeView->GetSiege();
  // The siege must be known to be still fought before its location is read; the view's pointer may
  // have outlived it. An ended siege gives a null place and is left for DropEndedCombatViews.
  CProvince const* place = StillFought(siege) ? siege->GetLocation() : nullptr;
  if (place != nullptr && place->GetController() == GetPlayer())
  {
    panels->siegeView.reset();
    PlaceRequestIconsAtBottom(true);
  }
}

// Shows the province view after clearing the war overview, the empire and the papacy screens. It
// shows whatever province the view was last given, so SetCityView calls ChangeProvince first.
void CInGameIdler::ShowProvinceView()
{
  SInGamePanels* panels = m_pPanels.get();
  if (panels == nullptr)
    return;
  if (m_pWarOverview != nullptr)
    m_pWarOverview->Hide();
  panels->empire->Hide();
  HidePapacy();
  // The ledger is not closed here; the flag only asks for it.
  panels->closeLedgerRequested = true;
  panels->provinceView->Show();
  // Must follow Show, because the row is placed from the window's position on the screen.
  PlaceRequestIconsAboveProvinceView();
  // By now GetShownProvince answers with the new province, so the diplomatic mode is set again
  // after the view is up, not before.
  if (m_nMapMode == 5)
    SetMapMode(5);
}

// Unlike HideCityView, this sends the icon row to the bottom and leaves an open siege view alone.
void CInGameIdler::HideProvinceView()
{
  SInGamePanels* panels = m_pPanels.get();
  if (panels == nullptr)
    return;
  panels->provinceView->PreformHide();
  PlaceRequestIconsAtBottom(false);
  if (m_nMapMode == 5)
    SetMapMode(5);
}

void CInGameIdler::ForceCoTView(CProvince* province)
{
  SInGamePanels* panels = m_pPanels.get();
  if (panels == nullptr)
    return;
  // The centre's province is selected in its place, which opens its view.
  if (province != nullptr && !province->IsSelected())
    Select(province);
  // Needed when the province was already selected but its view is hidden, or when the province is
  // null: in both cases Select has not run.
  if (!panels->provinceView->IsShown())
    panels->provinceView->Show();
  panels->provinceView->ShowCotView();
  // Selecting a besieged province can have opened the siege view through SetCityView. It is
  // dropped so that the trade page is what remains.
  if (panels->siegeView != nullptr)
    panels->siegeView.reset();
}

// ---- the selected units

void CInGameIdler::AddUnitView(CUnit* unit)
{
  SInGamePanels* panels = m_pPanels.get();
  if (panels == nullptr || unit == nullptr)
    return;
  // The list moves sideways and keeps its stored height. The target is absolute, so repeating this
  // for further units does not push it further.
  if (CStandardlistbox* chat = ChatList(m_pMenuBar))
    chat->MoveTo(CVector2<short>(CHAT_LIST_BESIDE_UNITS, panels->chatListPosition.y));
  // Added before the count is taken, so the tests below see the new total. A unit added twice gets
  // two panels.
  panels->unitViews.push_back(std::make_unique<CUnitView>(unit, this));
  AlignUnitViews();
  size_t const count = panels->unitViews.size();
  // Tested for exactly two: that is the step at which the panel becomes needed, and it stays shown
  // for the third unit and beyond.
  if (count == 2 && m_pMultiUnitPanel != nullptr)
    m_pMultiUnitPanel->Show();
  if (count == 1)
  {
    panels->singleUnitPanel->SetUnit(unit);
    panels->singleUnitPanel->Show();
  }
  else
    panels->singleUnitPanel->Hide();
  if (panels->reorgPanel->IsShown())
    panels->reorgPanel->Hide();
  // Comes after the single unit panel has been shown, because it hides that panel again when the
  // unit is in a battle or siege that gets a view. In the other order both would show.
  UpdateCombatView();
  if (m_pMultiUnitPanel != nullptr)
    if (CTextBox* desc = m_pMultiUnitPanel->GetTextBox(CString("desc")))
    {
      // The kind comes from the unit just added, whereas RemoveUnitView takes it from the first
      // one left.
      desc->ChangeString(UnitCountText(count, unit));
      Trace("unitdesc %s", UnitCountText(count, unit).GetCharPtr());
    }
  Trace("unitviews %zu single %d multi %d", count, panels->singleUnitPanel->IsShown() ? 1 : 0,
        Shown(m_pMultiUnitPanel) ? 1 : 0);
}

// Takes a unit's panels out of the row and brings the shared panels back in line with the number
// left. The unit is only compared by address, never read. One that has no panel leaves the list
// unchanged, but the rest is still refreshed.
void CInGameIdler::RemoveUnitView(CUnit* unit)
{
  SInGamePanels* panels = m_pPanels.get();
  if (panels == nullptr)
    return;
  std::erase_if(panels->unitViews, [unit](std::unique_ptr<CUnitView> const& view) { return view->GetUnit() == unit; });
  AlignUnitViews();
  size_t const count = panels->unitViews.size();
  if (count <= 1 && m_pMultiUnitPanel != nullptr)
    m_pMultiUnitPanel->Hide();
  if (count == 1)
  {
    // With one unit left the single panel must be pointed at it, since it last held another unit
    // or the one removed.
    panels->singleUnitPanel->SetUnit(panels->unitViews.front()->GetUnit());
    panels->singleUnitPanel->Show();
  }
  else
    panels->singleUnitPanel->Hide();
  if (panels->reorgPanel->IsShown())
    panels->reorgPanel->Hide();
  UpdateCombatView();
  // The chat list returns to its stored place only when the last panel is gone. Otherwise the
  // count is rewritten, and the list is then not empty, so its first entry can be read.
  if (count == 0)
  {
    if (CStandardlistbox* chat = ChatList(m_pMenuBar))
      chat->MoveTo(panels->chatListPosition);
  }
  else if (m_pMultiUnitPanel != nullptr)
    if (CTextBox* desc = m_pMultiUnitPanel->GetTextBox(CString("desc")))
      desc->ChangeString(UnitCountText(count, panels->unitViews.front()->GetUnit()));
  Trace("unitviews %zu single %d multi %d", count, panels->singleUnitPanel->IsShown() ? 1 : 0,
        Shown(m_pMultiUnitPanel) ? 1 : 0);
}

// Lays the panels out in list order, and also shows and updates them, so a new panel becomes
// visible here. With a start of (10, 500) and a step of (120, 0) the third panel lands at (250,
// 500).
void CInGameIdler::AlignUnitViews()
{
  SInGamePanels* panels = m_pPanels.get();
  if (panels == nullptr)
    return;
  CPoint<int> at = LayoutPosition(GetGui(), "unitlist_start");
  CPoint<int> const step = LayoutPosition(GetGui(), "unitlist_offset");
  for (std::unique_ptr<CUnitView> const& view : panels->unitViews)
  {
    if (CFixedWindow* window = view->GetWindow())
    {
      window->MoveTo(CVector2<short>(static_cast<short>(at.x), static_cast<short>(at.y)));
      window->Show();
    }
    view->Update();
    // The step is taken even for a panel without a window, so its place in the row stays empty.
    at = CPoint<int>(at.x + step.x, at.y + step.y);
  }
}

// Removes the views whose battle or siege has ended. It has to run before anything reads through
// the pointers those views hold.
void CInGameIdler::DropEndedCombatViews()
{
  SInGamePanels* panels = m_pPanels.get();
  if (panels == nullptr)
    return;
  if (panels->combatView != nullptr && !StillFought(panels->combatView->GetCombat()))
  {
    panels->combatView.reset();
    PlaceRequestIconsAtBottom(true);
  }
  if (panels->siegeView != nullptr && !StillFought(panels->siegeView->GetSiege()))
  {
    panels->siegeView.reset();
    PlaceRequestIconsAtBottom(true);
  }
}

// Brings the combat and siege views in line with the selected units: ended views go, the units'
// battles and sieges are collected, ChooseCombatViews picks one of each kind or none, and only
// what differs is rebuilt.
void CInGameIdler::UpdateCombatView()
{
  SInGamePanels* panels = m_pPanels.get();
  if (panels == nullptr)
    return;
  // First, so that the two pointers taken below belong to fights that still go on.
  DropEndedCombatViews();
  SCombatViews shown;
  shown.combat = panels->combatView != nullptr ? panels->combatView->GetCombat() : nullptr;
  shown.siege = panels->siegeView != nullptr ? panels->siegeView->GetSiege() : nullptr;
  std::vector<SEngagement> units;
  for (std::unique_ptr<CUnitView> const& view : panels->unitViews)
    if (CUnit const* unit = view->GetUnit())
      units.push_back(SEngagement{unit->GetCombat().get(), unit->GetSiege().get()});
  SCombatViews const chosen = ChooseCombatViews(shown, units);

  // An unchanged choice keeps its view object; without this test the window would be built anew on
  // each change of selection.
  if (chosen.combat != shown.combat)
  {
    if (panels->combatView != nullptr)
    {
      panels->combatView.reset();
      PlaceRequestIconsAtBottom(true);
    }
    if (chosen.combat != nullptr)
    {
      panels->combatView = std::make_unique<CCombatView>(chosen.combat, this);
      ShowCombatOrSiegeView(panels->combatView->GetWindow());
      Trace("combatview province %d", chosen.combat->GetLocation() != nullptr ? chosen.combat->GetLocation()->GetID() : 0);
    }
  }
  if (chosen.siege != shown.siege)
  {
    if (panels->siegeView != nullptr)
    {
      panels->siegeView.reset();
      // An open combat view already has the row beside it, so the row goes to the bottom only when
      // neither view is left.
      if (panels->combatView == nullptr)
        PlaceRequestIconsAtBottom(true);
    }
    // The choice is held as a general combat, and the siege view needs the siege type. A null
    // choice fails the cast as well and leaves no siege view.
    if (auto* siege = dynamic_cast<CSiegeCombat*>(chosen.siege))
    {
      panels->siegeView = std::make_unique<CSiegeView>(siege, this);
      ShowCombatOrSiegeView(panels->siegeView->GetWindow());
      Trace("siegeview province %d", siege->GetLocation() != nullptr ? siege->GetLocation()->GetID() : 0);
    }
  }
  // A battle or siege view replaces the single unit panel. Once both are gone and exactly one unit
  // is selected, the panel returns, still holding that unit.
  if (panels->combatView != nullptr || panels->siegeView != nullptr)
    panels->singleUnitPanel->Hide();
  else if (panels->unitViews.size() == 1 && !panels->singleUnitPanel->IsShown())
    panels->singleUnitPanel->Show();
}
