// The running game's large panels: the country screen with its seven pages, the empire, the
// papacy, the peace and the war overview, the go-to box, the outliner and the statistics
// ledger. Opening one closes the others; the ledger holds the game paused while it is open.
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "engine/gui/button.h"
#include "engine/gui/buttonobserver.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/icon.h"
#include "engine/gui/standardlistbox.h"
#include "engine/gui/textbox.h"
#include "game/country/country.h"
#include "game/ingame/ingameidler.h"
#include "game/app/qrvapplication.h"
#include "game/ingame/ingamepanels.h"
#include "game/ingame/panelrules.h"
#include "game/ingame/qrvgui.h"
#include "game/map/province.h"
#include "game/screens/combatview.h"
#include "game/screens/countryview.h"
#include "game/screens/economyview.h"
#include "game/screens/courtview.h"
#include "game/screens/gotobox.h"
#include "game/screens/hreview.h"
#include "game/screens/leadersview.h"
#include "game/screens/militaryview.h"
#include "game/screens/outliner.h"
#include "game/screens/overviewview.h"
#include "game/screens/papacyview.h"
#include "game/screens/peaceview.h"
#include "game/screens/policyview.h"
#include "game/screens/provinceview.h"
#include "game/screens/religionview.h"
#include "game/screens/reorgpanel.h"
#include "game/screens/siegeview.h"
#include "game/screens/singleunitpanel.h"
#include "game/screens/statisticsledger.h"
#include "game/screens/unitview.h"
#include "game/screens/waroverview.h"
#include "game/state/gamestate.h"
#include "game/worldmap/qrvgraphics.h"

namespace
{
// One page of the country screen: the window its view is built on, its tab button in the domestic
// panel, and the text key of its heading.
struct STab
{
  char const* window;
  char const* button;
  char const* header;
};

// A row's position is the page number. BuildPanels fills countryViews in the same order and
// currentTab indexes both, so a row moved here must move there too.
STab const TABS[SInGamePanels::TABS] = {
    {"domesticpanel_overview", "tab_overview", "HEADER_OVERVIEW"},
    {"domesticpanel_policies", "tab_policies", "HEADER_POLICIES"},
    {"domesticpanel_economy", "tab_economy", "HEADER_ECONOMY"},
    {"domesticpanel_court", "tab_court", "HEADER_COURT"},
    {"domesticpanel_military", "tab_military", "HEADER_MILITARY"},
    {"domesticpanel_religion", "tab_religion", "HEADER_RELIGION"},
    {"domesticpanel_leaders", "tab_leaders", "HEADER_LEADER"},
};
// The order the tab buttons are reset in.
constexpr int RESET_ORDER[SInGamePanels::TABS] = {3, 5, 0, 1, 4, 2, 6};
// The chat list stands this far left of the country panel's right edge while it is open.
constexpr int CHAT_LIST_INSET = 80;
// "waroverview_" before the country's number.
constexpr size_t WAR_SCOPE_PREFIX = 12;

// The chat's lines stand in the menu bar itself, so that they show with the chat closed.
CStandardlistbox* ChatList(CFixedWindow* menuBar)
{
  // Null without a menu bar, and callers test the result, so a layout lacking the list simply
  // skips the chat steps.
  return menuBar != nullptr ? menuBar->GetListbox(CString("chat_list")) : nullptr;
}
} // namespace

SInGamePanels::SInGamePanels() = default;
SInGamePanels::~SInGamePanels() = default;

// ---- made with the interface

void CInGameIdler::BuildPanels()
{
  // Assigning a new set destroys any earlier one, with its views and button glue.
  m_pPanels = std::make_unique<SInGamePanels>();
  SInGamePanels& panels = *m_pPanels;
  panels.countryViews[0] = std::make_unique<COverviewView>(CString(TABS[0].window), *this);
  panels.countryViews[1] = std::make_unique<CPoliciesView>(CString(TABS[1].window), *this);
  panels.countryViews[2] = std::make_unique<CEconomyView>(CString(TABS[2].window), *this);
  panels.countryViews[3] = std::make_unique<CCourtView>(CString(TABS[3].window), *this);
  panels.countryViews[4] = std::make_unique<CMilitaryView>(CString(TABS[4].window), *this);
  panels.countryViews[5] = std::make_unique<CReligionView>(CString(TABS[5].window), *this);
  panels.countryViews[6] = std::make_unique<CLeadersView>(CString(TABS[6].window), *this);
  panels.empire = std::make_unique<CHREView>(*this);
  panels.papacy = std::make_unique<CPapacyView>(*this);
  panels.peace = std::make_unique<CPeaceView>(this);
  panels.peace->Hide();
  panels.outliner = std::make_unique<COutLiner>();
  panels.provinceView = std::make_unique<CProvinceView>(this, m_Graphics.GetCityView());
  panels.singleUnitPanel = std::make_unique<CSingleUnitPanel>(this);
  panels.reorgPanel = std::make_unique<CReorgPanel>(this);
  // The list's home position, taken before anything moves it. ViewTab computes the shifted place
  // from it and CloseCountryView puts the list back there.
  if (CStandardlistbox* chat = ChatList(m_pMenuBar))
    panels.chatListPosition = chat->GetPosition();

  using Glue = CButtonObserverGlue<CInGameIdler>;
  // Makes one observer for a click (and perhaps a right click) and hangs it on the named button. A
  // missing window or button is skipped, but the observer is made all the same.
  auto bind = [this, &panels](CFixedWindow* window, char const* name, void (CInGameIdler::*click)(),
                              void (CInGameIdler::*rightClick)(CGuiObject*) = nullptr) {
    // The button receives a plain pointer while the vector owns the glue. Each glue is its own
    // allocation, so later push_backs that grow the vector leave the attached pointers valid.
    panels.glue.push_back(
        std::make_unique<Glue>(*this, click, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, rightClick, nullptr));
    if (window != nullptr)
      if (TButton* button = window->GetButton(CString(name)))
        button->Attach(panels.glue.back().get());
  };
  bind(m_pTopBar, "player_shield", &CInGameIdler::ToggleCountry);
  bind(m_pTopBar, "button_outliner", &CInGameIdler::ToggleOutliner, &CInGameIdler::ShowOutlinerConfig);
  bind(m_pDomesticPanel, "tab_overview", &CInGameIdler::ViewOverview);
  bind(m_pDomesticPanel, "tab_policies", &CInGameIdler::ViewPolicies);
  bind(m_pDomesticPanel, "tab_economy", &CInGameIdler::ViewEconomy);
  bind(m_pDomesticPanel, "tab_court", &CInGameIdler::ViewCourt);
  bind(m_pDomesticPanel, "tab_military", &CInGameIdler::ViewMilitary);
  bind(m_pDomesticPanel, "tab_religion", &CInGameIdler::ViewReligion);
  bind(m_pDomesticPanel, "tab_leaders", &CInGameIdler::ViewLeader);
  bind(m_pMenuBar, "hre_button", &CInGameIdler::ShowHRE);
  bind(m_pMenuBar, "vatican_button", &CInGameIdler::ShowPapacy);
  bind(m_pMenuBar, "button_goto", &CInGameIdler::GotoButton);
  bind(m_pMenuBar, "ledger_button", &CInGameIdler::OpenStatisticsLedger);
  bind(m_pMultiUnitPanel, "mergebutton", &CInGameIdler::Merge);
  bind(m_pMultiUnitPanel, "reorganizebutton", &CInGameIdler::Reorg);
  // Reinforcing has its glue but no button.
  bind(nullptr, "", &CInGameIdler::Reinforce);
}

void CInGameIdler::FreePanels()
{
  // Takes the views, the ledger and the button glue with it. The methods here that reach into the
  // panels test m_pPanels first and do nothing once it is null.
  m_pPanels.reset();
}

CHREView* CInGameIdler::GetHREView() const
{
  return m_pPanels != nullptr ? m_pPanels->empire.get() : nullptr;
}

bool CInGameIdler::IsCountryViewOpen() const
{
  return m_pPanels != nullptr && m_pPanels->countryViewOpen;
}

int CInGameIdler::GetCurrentTab() const
{
  // Closing the screen leaves currentTab as it was, so this can name a page that is not showing;
  // IsCountryViewOpen tells the two cases apart.
  return m_pPanels != nullptr ? m_pPanels->currentTab : 0;
}

// ---- the country screen

void CInGameIdler::ResetTabs()
{
  // Comes before the panel test, so the click sounds even when there are no tabs to reset.
  PlaySoundOnce(CString("court_click"));
  if (m_pDomesticPanel == nullptr)
    return;
  // Frame 1 is the unselected look. ViewTab gives the chosen button frame 2 afterwards, so the
  // reset has to run before that.
  for (int tab : RESET_ORDER)
    if (TButton* button = m_pDomesticPanel->GetButton(CString(TABS[tab].button)))
      button->SetFrame(1);
}

// Opens the screen on a page or switches to another one. An index outside the table is refused,
// which keeps currentTab usable as an index into TABS and countryViews. Asking for the page
// already showing closes and shows it again.
void CInGameIdler::ViewTab(int tab)
{
  SInGamePanels* panels = m_pPanels.get();
  if (panels == nullptr || tab < 0 || tab >= SInGamePanels::TABS)
    return;
  if (m_pDomesticPanel != nullptr)
  {
    m_pDomesticPanel->Show();
    m_pDomesticPanel->MoveToFront();
  }
  // Raised after the domestic panel, so that the top bar ends up above it.
  if (m_pTopBar != nullptr)
    m_pTopBar->MoveToFront();
  HidePeace();
  ResetTabs();
  // The old page is closed before currentTab changes, since currentTab is what finds it. This also
  // happens when the screen was closed, so AtClose and Hide can reach a page that is not showing.
  CCountryView& current = *panels->countryViews[static_cast<size_t>(panels->currentTab)];
  current.AtClose();
  current.Hide();
  panels->currentTab = tab;
  panels->countryViews[static_cast<size_t>(tab)]->Show();
  if (m_pDomesticPanel != nullptr)
  {
    if (CTextBox* header = m_pDomesticPanel->GetTextBox(CString("domestictext_menuname")))
      header->ChangeString(PanelText(TABS[tab].header));
    if (TButton* button = m_pDomesticPanel->GetButton(CString(TABS[tab].button)))
      button->SetFrame(2);
  }
  // The chat list moves beside the screen as it opens.
  if (!panels->countryViewOpen)
    if (CStandardlistbox* chat = ChatList(m_pMenuBar))
    {
      // Measured from the saved home position rather than the present one, so repeated openings do
      // not add up. With a background 400 wide and a home x of 100, the list goes to 400 + 100 -
      // 80 = 420. Without a background the width counts as 0.
      CQRIcon* background = m_pDomesticPanel != nullptr ? m_pDomesticPanel->GetIcon(CString("domesticpanel_bg")) : nullptr;
      int const width = background != nullptr ? background->GetSize().x : 0;
      chat->MoveTo(CVector2<short>(static_cast<short>(width + panels->chatListPosition.x - CHAT_LIST_INSET),
                                   panels->chatListPosition.y));
      Trace("chat_list %d %d", chat->GetPosition().x, chat->GetPosition().y);
    }
  // Set after the chat list has moved, because the test above uses the old value to tell an
  // opening from a change of page.
  panels->countryViewOpen = true;
  Trace("countryview tab %d", tab);
}

// Does nothing when the screen is closed, so the other panels can call it without asking first.
// currentTab survives, and ToggleCountry reopens on that page.
void CInGameIdler::CloseCountryView()
{
  SInGamePanels* panels = m_pPanels.get();
  if (panels == nullptr || !panels->countryViewOpen)
    return;
  CCountryView& current = *panels->countryViews[static_cast<size_t>(panels->currentTab)];
  current.AtClose();
  current.Hide();
  if (m_pDomesticPanel != nullptr)
    m_pDomesticPanel->Hide();
  panels->countryViewOpen = false;
  if (CStandardlistbox* chat = ChatList(m_pMenuBar))
  {
    chat->MoveTo(panels->chatListPosition);
    Trace("chat_list %d %d", chat->GetPosition().x, chat->GetPosition().y);
  }
  Trace("countryview closed");
}

void CInGameIdler::ToggleCountry()
{
  SInGamePanels* panels = m_pPanels.get();
  if (panels == nullptr)
    return;
  // Nothing stays selected behind the country screen, in either direction.
  CQRVIdler::DeselectAll();
  // Clearing the list destroys the unit windows. The qualified call above runs the base class's
  // DeselectAll directly, passing by any override.
  panels->unitViews.clear();
  if (panels->countryViewOpen)
  {
    CloseCountryView();
    return;
  }
  if (m_pDomesticPanel != nullptr)
    m_pDomesticPanel->Show();
  HidePeace();
  // Reopens the page last used, falling back to the first for an index outside the table: 3 gives
  // 3, while 7 or -1 gives 0.
  ViewTab(panels->currentTab >= 1 && panels->currentTab < SInGamePanels::TABS ? panels->currentTab : 0);
  DeselectAll();
  panels->empire->Hide();
  HidePapacy();
  CloseMenuForPanel();
  // Only a request: the ledger stays alive until MaintainPanels releases it and settles the pause.
  panels->closeLedgerRequested = true;
}

void CInGameIdler::ReShowCurrentView()
{
  // Calls Show on the page without AtClose or Hide before it; ResetView is the way to have the
  // page closed first.
  if (m_pPanels != nullptr && m_pDomesticPanel != nullptr && m_pDomesticPanel->IsVisible())
    m_pPanels->countryViews[static_cast<size_t>(m_pPanels->currentTab)]->Show();
}

void CInGameIdler::ResetView()
{
  // Carried out by UpdateCountryScreen after the page's own update. Asked for while the screen is
  // closed, it stays pending until the first such pass with the screen open.
  if (m_pPanels != nullptr)
    m_pPanels->resetViewRequested = true;
}

// Covers the country screen, the papacy, the menu and the empire. The peace view, the war
// overview, the outliner and the ledger are left as they are.
void CInGameIdler::HideAll()
{
  if (m_pPanels == nullptr)
    return;
  CloseCountryView();
  HidePapacy();
  CloseMenuForPanel();
  m_pPanels->empire->Hide();
}

void CInGameIdler::CloseMenuForPanel()
{
  if (m_pMenu != nullptr)
    m_pMenu->Hide();
}

// ---- the realm panels

void CInGameIdler::OnCardinalBribed()
{
  if (m_pPanels == nullptr || !m_pPanels->papacy->IsShown())
    return;
  // Hiding and showing makes the view start afresh. The view is called directly, as HidePapacy
  // would write a "papacy hidden" trace for a panel that stays open.
  m_pPanels->papacy->Hide();
  m_pPanels->papacy->Show();
  Trace("papacy rebuilt");
}

void CInGameIdler::ShowPapacy()
{
  SInGamePanels* panels = m_pPanels.get();
  if (panels == nullptr)
    return;
  // The button is a toggle: a second press closes the panel and leaves the others alone.
  if (panels->papacy->IsShown())
  {
    HidePapacy();
    return;
  }
  if (m_pWarOverview != nullptr)
    m_pWarOverview->Hide();
  panels->papacy->Show();
  panels->empire->Hide();
  panels->closeLedgerRequested = true;
  DeselectAll();
  CloseCountryView();
  CloseMenuForPanel();
  Trace("papacy shown");
}

void CInGameIdler::HidePapacy()
{
  if (m_pPanels != nullptr && m_pPanels->papacy->IsShown())
  {
    m_pPanels->papacy->Hide();
    Trace("papacy hidden");
  }
}

void CInGameIdler::ShowHRE()
{
  SInGamePanels* panels = m_pPanels.get();
  if (panels == nullptr)
    return;
  // Tested before anything else is closed, so pressing the button on an open empire panel changes
  // nothing but that panel.
  if (panels->empire->IsShown())
  {
    panels->empire->Hide();
    Trace("empire hidden");
    return;
  }
  if (m_pWarOverview != nullptr)
    m_pWarOverview->Hide();
  panels->empire->Show();
  HidePapacy();
  panels->closeLedgerRequested = true;
  DeselectAll();
  CloseCountryView();
  CloseMenuForPanel();
  // With the interface's live widgets: a showing replaces the widgets of the one before.
  int live = 0;
  // Killed objects can still be in the list and count as 0: 120 objects with 20 of them killed are
  // traced as 100.
  for (CGuiObject* object : GetGui().GetObjects())
    live += object->IsKilled() ? 0 : 1;
  Trace("empire shown %d", live);
}

void CInGameIdler::ShowPeace()
{
  SInGamePanels* panels = m_pPanels.get();
  // The province window supplies the other side of the peace, so it must be showing.
  if (panels == nullptr || !panels->provinceView->IsShown())
    return;
  // Peace is made with the owner of the province shown; an unowned one has nobody to ask.
  CProvince const* province = panels->provinceView->GetProvince();
  if (province == nullptr || !province->GetOwner().IsCountry())
    return;
  // The owner is handed over while the province window still shows its province; the deselection
  // and the hiding come after, and the peace view opens with its target set.
  panels->peace->SetTarget(province->GetOwner());
  GetSelection().DeselectAll();
  HideProvinceView();
  panels->peace->Show();
}

void CInGameIdler::HidePeace()
{
  if (m_pPanels == nullptr)
    return;
  // Read before hiding, so that the trace appears just when a visible panel went away. Hide itself
  // runs either way.
  bool const shown = m_pPanels->peace->IsShown();
  m_pPanels->peace->Hide();
  if (shown)
    Trace("peace hidden");
}

void CInGameIdler::WarOverviewButton(CGuiObject* button)
{
  SInGamePanels* panels = m_pPanels.get();
  if (panels == nullptr || button == nullptr || m_pWarOverview == nullptr)
    return;
  if (m_pWarOverview->IsShown())
  {
    m_pWarOverview->Hide();
    Trace("waroverview hidden");
    return;
  }
  // The scope names the country the player is at war with; anything else opens nothing.
  std::string const scope = button->GetScope().GetStdString();
  // A scope of twelve characters or fewer has no room for a number after the prefix:
  // "waroverview_" alone stops here, "waroverview_7" goes on.
  if (scope.size() <= WAR_SCOPE_PREFIX)
    return;
  char* end = nullptr;
  long const country = std::strtol(scope.c_str() + WAR_SCOPE_PREFIX, &end, 10);
  // The number must fill the rest of the scope. "waroverview_12" parses to 12 with end on the
  // terminator; "waroverview_12x" leaves end on the x and "waroverview_x" leaves it at the start,
  // so both are refused.
  if (end == scope.c_str() + WAR_SCOPE_PREFIX || *end != '\0')
    return;
  CCountryTag const player = GetPlayer();
  CCountry* own = player.IsCountry() ? player.GetCountry() : nullptr;
  // Checked against the wars of this moment, so a button left from a war that has ended opens
  // nothing. Without a player country there is no list to match and the result stays false.
  bool atWar = false;
  if (own != nullptr)
    for (CCountryTag const& enemy : own->GetCurrentAtWarWith())
      atWar = atWar || enemy.GetIndex() == country;
  if (!atWar)
    return;
  HidePapacy();
  panels->closeLedgerRequested = true;
  DeselectAll();
  CloseCountryView();
  CloseMenuForPanel();
  panels->empire->Hide();
  m_pWarOverview->Show(static_cast<int>(country));
  Trace("waroverview %ld shown", country);
}

void CInGameIdler::GotoButton()
{
  // The box stands apart from the large panels: opening it closes none of them and leaves the
  // selection alone.
  if (m_pGotoBox == nullptr)
    return;
  if (m_pGotoBox->IsShown())
  {
    m_pGotoBox->Hide();
    Trace("goto hidden");
  }
  else
  {
    m_pGotoBox->Show();
    Trace("goto shown");
  }
}

COutLiner* CInGameIdler::GetOutliner() const
{
  return m_pPanels != nullptr ? m_pPanels->outliner.get() : nullptr;
}

void CInGameIdler::ToggleOutliner()
{
  if (m_pPanels == nullptr)
    return;
  if (m_pPanels->outliner->IsShown())
    m_pPanels->outliner->Hide();
  else
    m_pPanels->outliner->Show();
}

void CInGameIdler::ShowOutlinerConfig(CGuiObject*)
{
  // The right click on the outliner button. It opens the configuration whether or not the outliner
  // is showing.
  if (m_pPanels != nullptr)
    m_pPanels->outliner->ShowConfig();
}

// ---- the statistics ledger

void CInGameIdler::OpenStatisticsLedgerPage(int page)
{
  SInGamePanels* panels = m_pPanels.get();
  if (panels == nullptr)
    return;
  // -1 keeps the remembered page. After page 5 was asked for, a call with -1 opens on 5 again.
  if (page != -1)
    panels->ledgerPage = page;
  if (m_pWarOverview != nullptr)
    m_pWarOverview->Hide();
  panels->provinceView->PreformHide();
  CloseCountryView();
  HidePapacy();
  panels->empire->Hide();
  if (panels->ledger == nullptr)
  {
    // ledgerPause decides from the multiplayer and paused states whether PauseGameSpeed has to be
    // called. Its Close in MaintainPanels is the other half, so the ledger must not be released
    // without it while the game runs on.
    if (panels->ledgerPause.Open(IsMultiplayer(), m_bPaused))
      PauseGameSpeed();
    panels->ledger = std::make_unique<CStatisticsLedger>(&GetGui(), &m_Graphics, &m_Set, this, panels->ledgerPage);
    panels->ledger->Open();
    Trace("ledger open page %d", panels->ledgerPage);
    return;
  }
  // The button closes an open ledger.
  panels->closeLedgerRequested = true;
  // Read back while the ledger still exists, so the next opening returns to the page the player
  // had reached. This replaces a page passed in for this call.
  panels->ledgerPage = panels->ledger->GetPage();
}

void CInGameIdler::CloseStatisticsLedger(int page)
{
  if (m_pPanels == nullptr)
    return;
  // The ledger object outlives this call, which matters if the request comes from one of its own
  // methods; MaintainPanels destroys it later.
  m_pPanels->closeLedgerRequested = true;
  m_pPanels->ledgerPage = page;
}

bool CInGameIdler::WritesPositions() const
{
  return m_Application.GetLaunchOptions().positions;
}

void CInGameIdler::UpdateStatisticsLedger()
{
  // A ledger whose closing has been requested is still updated until MaintainPanels has run.
  if (m_pPanels != nullptr && m_pPanels->ledger != nullptr)
    m_pPanels->ledger->Update();
}

// ---- the frame's passes

void CInGameIdler::UpdateSideViews()
{
  SInGamePanels* panels = m_pPanels.get();
  if (panels == nullptr)
    return;
  DropEndedCombatViews();
  if (panels->empire->IsShown())
    panels->empire->Update();
  if (panels->peace->IsShown())
    panels->peace->Update();
  if (panels->papacy->IsShown())
    panels->papacy->Update();
  // An Update that answers false means the panel is finished. It is merely hidden and can be shown
  // again, whereas the combat and siege views below are destroyed.
  if (panels->reorgPanel->IsShown() && !panels->reorgPanel->Update())
    panels->reorgPanel->Hide();
  // The single-unit panel is for exactly one unit window, and gives way while a siege view exists.
  if (panels->unitViews.size() == 1 && panels->siegeView == nullptr)
    panels->singleUnitPanel->Update(true);
  if (!panels->unitViews.empty())
    UpdateCombatView();
  if (panels->combatView != nullptr && !panels->combatView->Update())
  {
    // Closed: the window goes first, then the selection that held it.
    panels->combatView.reset();
    CQRVIdler::DeselectAll();
  }
  if (panels->siegeView != nullptr && !panels->siegeView->Update())
  {
    // A closed window asks for the selection to go; its unit windows go with it, after it.
    bool const closed = panels->siegeView->WasClosed();
    // The answer of WasClosed is saved above because the reset destroys the view. A siege view
    // that ends without being closed by the player leaves the selection in place.
    panels->siegeView.reset();
    PlaceRequestIconsAtBottom(true);
    if (closed)
      CQRVIdler::DeselectAll();
  }
  if (m_pMultiUnitPanel != nullptr)
    if (TButton* reorganise = m_pMultiUnitPanel->GetButton(CString("reorganizebutton")))
    {
      // Reorganising works between two units, so one or three selected disable the button.
      // UpdateCountryScreen sets the same button by whether the units can merge, and the pass that
      // runs later in the frame decides.
      if (GetAmountSelected() == 2)
        reorganise->Enable();
      else
        reorganise->Disable();
    }
  panels->provinceView->Update(static_cast<float>(GetClock()->GetTime()));
}

void CInGameIdler::UpdateCountryScreen()
{
  SInGamePanels* panels = m_pPanels.get();
  if (panels == nullptr)
    return;
  if (panels->countryViewOpen)
  {
    CCountryView& current = *panels->countryViews[static_cast<size_t>(panels->currentTab)];
    current.Update();
    // Comes after Update, so a reset the page asks for during its own update is done in the same
    // pass. currentTab and the tab buttons stay as they are, and no click sounds.
    if (panels->resetViewRequested)
    {
      current.AtClose();
      current.Hide();
      current.Show();
      panels->resetViewRequested = false;
    }
    return;
  }
  // The units shown: merge and reorganise only for units the country can merge.
  std::vector<CUnit*> units;
  // By index: a view's update may add views (a split unit), which moves the list.
  for (std::size_t i = 0; i < panels->unitViews.size(); ++i)
  {
    // The pointer stays good if the list grows during Update, since the list holds owning pointers
    // and the views themselves do not move. The size is read again each round, so added views are
    // updated in this pass too.
    CUnitView* const view = panels->unitViews[i].get();
    view->Update();
    // Asked after the update, so a view left without a unit adds nothing to the merge test.
    if (view->GetUnit() != nullptr)
      units.push_back(view->GetUnit());
  }
  if (m_pMultiUnitPanel == nullptr)
    return;
  CCountryTag const player = GetPlayer();
  CCountry* country = player.IsCountry() ? player.GetCountry() : nullptr;
  // No country or no units gives false, which disables both buttons; CanMergeUnits is then not
  // asked.
  bool const mergeable = country != nullptr && !units.empty() && country->CanMergeUnits(std::span<CUnit* const>(units));
  for (char const* name : {"mergebutton", "reorganizebutton"})
    if (TButton* button = m_pMultiUnitPanel->GetButton(CString(name)))
      mergeable ? button->Enable() : button->Disable();
}

void CInGameIdler::MaintainPanels()
{
  SInGamePanels* panels = m_pPanels.get();
  if (panels == nullptr)
    return;
  // The province window depends on the selection: once no selected object is a province, a window
  // still showing is closed.
  bool provinceSelected = false;
  for (CSelectable* selected : GetSelection())
    provinceSelected = provinceSelected || selected->GetType() == CSelectable::SELECTABLE_PROVINCE;
  if (!provinceSelected && panels->provinceView->IsShown())
    HideCityView();
  if (panels->siegeView != nullptr && GetSelection().IsEmpty())
    SetCityView(0);
  if (panels->closeLedgerRequested)
  {
    if (panels->ledger != nullptr)
    {
      panels->ledger.reset();
      Trace("ledger closed");
      // Reached just when a ledger was really released. The panels that open also raise the
      // request with no ledger there, and that must leave the game's speed alone.
      if (panels->ledgerPause.Close(m_bPaused))
        PauseGameSpeed();
    }
    // Cleared even when there was no ledger, or the old request would close the next one opened.
    panels->closeLedgerRequested = false;
  }
}
