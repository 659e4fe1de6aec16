/*
 * Runs the ledger window from its wiring to its teardown. Page changes go through
 * SetCurrentLedger, which kills the old elements, frees their data, sets the frames and calls the
 * builder that LedgerPage names; its callers then show the new elements. The table element is
 * handed a raw pointer to m_pTableData, so elements have to die before the data. m_nPage decides
 * both what is built and how KeyHasBeenClicked reads a row's key. m_pWindow is null if the layout
 * could not be created, and the methods that use it test for that.
 */
#include "game/screens/statisticsledger.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/graphics/graphics.h"
#include "engine/gui/button.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/graphledgerdata.h"
#include "engine/gui/gui.h"
#include "engine/gui/icon.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/scrollbar.h"
#include "engine/session/session.h"
#include "game/country/centeroftrade.h"
#include "game/country/country.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/qrvgui.h"
#include "game/map/province.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/military/unitlist.h"
#include "game/rules/building.h"
#include "game/screens/confirmbuilding.h"
#include "game/screens/graphicaltableledger.h"
#include "game/screens/ledgerpages.h"
#include "game/screens/ledgertablepage.h"
#include "game/state/gamestate.h"
#include "game/state/tradeorders.h"

namespace
{
// Page numbers count from 0, while the window prints them from 1: page 9 reads as 10.
constexpr int kBuildingPage = 9;
constexpr int kRowsPage = 13;
constexpr int kCentresOfTradePage = 21;
constexpr int kBuildingsOverviewPage = 10;
constexpr int kTestGraphPage = 22;
// Counted from 0 and compared with the header index that KeyHasBeenClicked finds under the mouse.
constexpr int kPriorityColumn = 4;

// Indexed by m_nGraphSet, so the order has to follow ELDEDGER_GRAPH_SETTINGS.
char const* const kGraphLabels[] = {"LEDGER_NEIGHBOUR", "LEDGER_LARGEST", "LEDGER_FRIENDS", "LEDGER_ENEMIES"};

// These three dereference the idler when the first argument is null, so a null idler is allowed
// only if the interface, the graphics and the set are all given.
CGui& GuiOf(CGui* gui, CInGameIdler* idler) { return gui != nullptr ? *gui : idler->GetGui(); }
CGraphics& GraphicsOf(CGraphics* graphics, CInGameIdler* idler) { return graphics != nullptr ? *graphics : *idler->GetGraphics(); }
CGraphicsSet& SetOf(CGraphicsSet* set, CInGameIdler* idler) { return set != nullptr ? *set : idler->GetSet(); }

CCountry* PlayerCountry()
{
  CCountryTag const& player = CCurrentGameState::AccessInstance().GetPlayer();
  // Null when the player's tag is not a country; the callers test for it before acting.
  return player.IsCountry() ? player.GetCountry() : nullptr;
}

CString FirstBuildingName()
{
  CBuildingDataBase* buildings = CBuildingDataBase::AccessInstance();
  // Index 1 matches the starting value of m_nSelectedBuilding, so the selected name and the
  // selected number agree from the start. Without a database or such a building the name is an
  // empty string.
  CBuilding* building = buildings != nullptr ? buildings->GetBuildingChecked(1) : nullptr;
  return building != nullptr ? building->GetName() : CString();
}
}  // namespace

// Puts the member in the glue's first callback slot and leaves the others null. It uses "this", so
// it works only inside the class's own members, and it is undefined again after the constructor.
#define LEDGER_CLICK(member) \
  CButtonObserverGlue<CStatisticsLedger>(*this, &CStatisticsLedger::member, nullptr, nullptr, nullptr, nullptr, nullptr, \
                                         nullptr, nullptr, nullptr)
// The building buttons' observers take the click that carries the button.
#define LEDGER_CLICK_WITH(member) \
  CButtonObserverGlue<CStatisticsLedger>(*this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, \
                                         &CStatisticsLedger::member, nullptr, nullptr)

// A page outside 0 to 27 falls back to 0, so both -1 and 28 open the first page. Members are
// initialised in the order of their declaration, which is why the helpers take the idler parameter
// and not m_pIdler, a member declared later than the references.
CStatisticsLedger::CStatisticsLedger(CGui* gui, CGraphics* graphics, CGraphicsSet* set, CInGameIdler* idler, int page)
  : m_nPage(page >= 0 && page < LEDGER_PAGE_COUNT ? page : 0), m_Gui(GuiOf(gui, idler)), m_Set(SetOf(set, idler)),
    m_Graphics(GraphicsOf(graphics, idler)), m_NextGlue(LEDGER_CLICK(NextLedger)),
    m_PreviousGlue(LEDGER_CLICK(LastLedger)), m_CloseGlue(LEDGER_CLICK(ExitLedger)),
    m_NextGraphGlue(LEDGER_CLICK(NextGraph)), m_LastGraphGlue(LEDGER_CLICK(LastGraph)),
    m_MiscGlue(LEDGER_CLICK_WITH(MiscBuildings)), m_EconomicGlue(LEDGER_CLICK_WITH(EconomicalBuilding)),
    m_MilitaryGlue(LEDGER_CLICK_WITH(MilitaryBuildings)),
    m_AutoSendGlue(*this, nullptr, &CStatisticsLedger::ChangeAutoMerchant, &CStatisticsLedger::ChangeAutoMerchant,
                   nullptr),
    m_pIdler(idler), m_NationalStatisticsGlue(LEDGER_CLICK(ChapterNationalStastistics)),
    m_NationalComparisonGlue(LEDGER_CLICK(ChapterNationalComparison)), m_EconomicsGlue(LEDGER_CLICK(ChapterEconomics)),
    m_MilitaryStatisticsGlue(LEDGER_CLICK(ChapterMilitaryStatistics)), m_RelationsGlue(LEDGER_CLICK(ChapterRelations)),
    m_SelectedBuilding(FirstBuildingName())
{
  m_Palette = {CColor(1, 1, 1, 1),   CColor(1, 0, 0, 1),    CColor(1, 1, 0, 1),   CColor(0, 1, 1, 1),
               CColor(1, 0.6f, 0, 1), CColor(1, 0, 1, 1),    CColor(1, 1, 0.5f, 1), CColor(0, 1, 0.5f, 1),
               CColor(0.5f, 0.5f, 1, 1), CColor(1, 0, 0.5f, 1)};
  m_pWindow = m_Gui.CreateFixedWindow(CString("ledger"), m_Set);
  // Nothing is attached without a window, and the destructor leaves at the same test before it
  // detaches.
  if (m_pWindow == nullptr)
    return;
  Attach(CString("next_button"), m_NextGlue);
  Attach(CString("previous_button"), m_PreviousGlue);
  Attach(CString("close_button"), m_CloseGlue);
  if (CCheckBox* box = m_pWindow->GetCheckbox(CString("checkbox_autosend")))
    box->Attach(&m_AutoSendGlue);
  CFixedWindow* graph = m_pWindow->GetSubWindow(CString("graph_background"));
  if (graph != nullptr)
  {
    // Kept as the buttons were always wired: "prev" steps on, "next" steps back.
    Attach(CString("prev_graph_button"), m_NextGraphGlue, graph);
    Attach(CString("next_graph_button"), m_LastGraphGlue, graph);
  }
  Attach(CString("ledger_national_stastistics"), m_NationalStatisticsGlue);
  Attach(CString("ledger_national_comparison"), m_NationalComparisonGlue);
  Attach(CString("ledger_economics"), m_EconomicsGlue);
  Attach(CString("ledger_military_statistics"), m_MilitaryStatisticsGlue);
  Attach(CString("ledger_relations"), m_RelationsGlue);
  // Hidden before the first page is set, because SetCurrentLedger shows the graph frame again for
  // the pages that need it. Doing this afterwards would blank a ledger opened on a graph page.
  if (graph != nullptr)
  {
    graph->Hide();
    if (CFixedWindow* none = m_pWindow->GetSubWindow(CString("no_graph_data")))
      none->Hide();
  }
  // Builds the starting page but does not call ShowElements; Open does that once the object is
  // complete.
  SetCurrentLedger(m_nPage);
  if (m_nPage != kBuildingPage)
    Show("ledger_overlay_small", false);
}

#undef LEDGER_CLICK
#undef LEDGER_CLICK_WITH

CStatisticsLedger::~CStatisticsLedger()
{
  // KillWindows leaves page 9's buttons alone, so they are killed separately. The elements go
  // before the table and graph data they were built on.
  KillBuildingButtons();
  KillWindows();
  m_pTableData.reset();
  m_pGraphData.reset();
  if (m_pWindow == nullptr)
    return;
  // The glues are members of this object and die with it, so each is detached from its widget
  // before the window is killed.
  Detach(CString("next_button"), m_NextGlue);
  Detach(CString("previous_button"), m_PreviousGlue);
  Detach(CString("close_button"), m_CloseGlue);
  if (CCheckBox* box = m_pWindow->GetCheckbox(CString("checkbox_autosend")))
    box->Detach(&m_AutoSendGlue);
  if (CFixedWindow* graph = m_pWindow->GetSubWindow(CString("graph_background")))
  {
    Detach(CString("prev_graph_button"), m_NextGraphGlue, graph);
    Detach(CString("next_graph_button"), m_LastGraphGlue, graph);
  }
  Detach(CString("ledger_national_stastistics"), m_NationalStatisticsGlue);
  Detach(CString("ledger_national_comparison"), m_NationalComparisonGlue);
  Detach(CString("ledger_economics"), m_EconomicsGlue);
  Detach(CString("ledger_military_statistics"), m_MilitaryStatisticsGlue);
  Detach(CString("ledger_relations"), m_RelationsGlue);
  m_pWindow->KillWindow();
}

void CStatisticsLedger::Attach(CString const& name, CButtonObserverGlue<CStatisticsLedger>& glue, CFixedWindow* in)
{
  // Looks in the given sub-window, or in the ledger window if none is given. A name that the
  // layout lacks is passed over silently, so a missing button is simply not wired.
  CFixedWindow* window = in != nullptr ? in : m_pWindow;
  if (TButton* button = window != nullptr ? window->GetButton(name) : nullptr)
    button->Attach(&glue);
}

void CStatisticsLedger::Detach(CString const& name, CButtonObserverGlue<CStatisticsLedger>& glue, CFixedWindow* in)
{
  CFixedWindow* window = in != nullptr ? in : m_pWindow;
  if (TButton* button = window != nullptr ? window->GetButton(name) : nullptr)
    button->Detach(&glue);
}

bool CStatisticsLedger::IsShown() const { return m_pWindow != nullptr && m_pWindow->IsVisible(); }

void CStatisticsLedger::Show()
{
  if (m_pWindow != nullptr)
    m_pWindow->Show();
}

void CStatisticsLedger::Hide()
{
  if (m_pWindow != nullptr)
    m_pWindow->Hide();
  // The table and page 9's buttons are hidden by calls of their own, besides the window's.
  if (m_pTable != nullptr)
    m_pTable->Hide();
  ShowBuildingButtons(false);
}

// Icons, text boxes, check boxes and sub-windows of the window by name.
void CStatisticsLedger::Show(char const* name, bool shown)
{
  if (m_pWindow == nullptr)
    return;
  CString const key(name);
  // The kinds are tried in turn and the first match wins: icon, check box, text box, then any
  // other widget of that name. An unknown name does nothing.
  CGuiObject* widget = m_pWindow->GetIcon(key);
  if (widget == nullptr)
    widget = m_pWindow->GetCheckbox(key);
  if (widget == nullptr)
    widget = m_pWindow->GetInstantTextBox(key);
  if (widget == nullptr)
    widget = m_pWindow->GetGuiObject(key);
  if (widget != nullptr)
  {
    shown ? widget->Show() : widget->Hide();
    return;
  }
  // Sub-windows are looked up only for these two names, so another sub-window has to be added here
  // before it can be switched by name.
  if (key == "graph_background" || key == "no_graph_data")
    if (CFixedWindow* sub = m_pWindow->GetSubWindow(key))
      shown ? sub->Show() : sub->Hide();
}

void CStatisticsLedger::ShowPageFrames()
{
  // Derives the frames from the page number and its layout alone, without rebuilding anything, so
  // it can be called again after the window has been shown.
  ELedgerLayout const layout = LedgerPage(m_nPage).layout;
  Show("ledger_overlay", layout == ELedgerLayout::TABLE && m_nPage != kBuildingPage);
  Show("ledger_overlay_small", m_nPage == kBuildingPage);
  Show("checkbox_autosend", m_nPage == kCentresOfTradePage);
  Show("textbox_autosend", m_nPage == kCentresOfTradePage);
  // A graph page without a series shows neither its frame nor, at the opening, the notice.
  bool const graph = layout == ELedgerLayout::GRAPH && m_pGraphData != nullptr && m_pGraphData->GetCurves().GetSize() > 0;
  Show("graph_background", graph);
}

void CStatisticsLedger::Open()
{
  if (m_pWindow == nullptr)
    return;
  // The window shows every child: the page's frames are set again after it.
  Show();
  ShowPageFrames();
  ShowElements();
  ShowBuildingButtons(m_nPage == kBuildingPage);
  // Comes after ShowPageFrames, which does not touch the notice, so the notice that the window's
  // Show brought up is hidden here. The navigation buttons are raised last, above the elements
  // just shown.
  Show("no_graph_data", false);
  MoveKeysToFront();
}

// Tears down and rebuilds even if the page is the current one, which Update relies on. It does not
// call ShowElements: a caller has to do that afterwards.
void CStatisticsLedger::SetCurrentLedger(int page)
{
  if (m_pWindow == nullptr)
    return;
  m_pWindow->MoveToGuiFront();
  m_pWindow->MoveToFront();
  m_nPage = page >= 0 && page < LEDGER_PAGE_COUNT ? page : 0;
  if (CInstantTextBox* number = m_pWindow->GetInstantTextBox(CString("page_number")))
    number->ChangeString(CString(m_nPage + 1));
  // The elements are killed before the data is freed, since the table was given a bare pointer to
  // it.
  KillWindows();
  m_pTableData.reset();
  m_pGraphData.reset();
  // Sets the state of an ordinary table page first; the switch below then changes only what
  // differs for special pages.
  Show("ledger_overlay", true);
  Show("ledger_overlay_small", false);
  Show("textbox_autosend", false);
  Show("checkbox_autosend", false);
  // Page 9's buttons stay until its next build, out of sight elsewhere.
  ShowBuildingButtons(m_nPage == kBuildingPage);
  SLedgerPage const& entry = LedgerPage(m_nPage);
  switch (m_nPage)
  {
  case kBuildingPage:
    Show("ledger_overlay", false);
    Show("ledger_overlay_small", true);
    break;
  case kRowsPage:
    Show("ledger_overlay", false);
    Show("ledger_overlay_small", false);
    break;
  // The label and frame are set before the builder runs, and the overlays meant for tables are
  // taken away.
  case 6:
  case 23:
    UpdateGraphLabel();
    Show("graph_background", true);
    Show("ledger_overlay", false);
    Show("ledger_overlay_small", false);
    break;
  case kCentresOfTradePage:
    Show("checkbox_autosend", true);
    Show("textbox_autosend", true);
    if (CCheckBox* box = m_pWindow->GetCheckbox(CString("checkbox_autosend")))
    {
      // Setting the box may notify m_AutoSendGlue, and ChangeAutoMerchant flips the country's flag
      // on each notice. The guard makes it return at once, so that opening the page cannot change
      // the player's setting.
      m_bGuard = true;
      CCountry* player = PlayerCountry();
      player != nullptr && player->GetAutoSendingMerchants() ? box->SetDown() : box->SetUp();
      m_bGuard = false;
    }
    break;
  case kTestGraphPage:
    Show("ledger_overlay", false);
    Show("ledger_overlay_small", false);
    if (CFixedWindow* graph = m_pWindow->GetSubWindow(CString("graph_background")))
    {
      // A set outside 0 to 3 uses the first label, which keeps the index inside kGraphLabels.
      if (CInstantTextBox* label = graph->GetInstantTextBox(CString("graph_label")))
        label->ChangeString(LedgerText(kGraphLabels[m_nGraphSet >= 0 && m_nGraphSet < 4 ? m_nGraphSet : 0]));
      graph->Show();
    }
    break;
  default:
    break;
  }
  // The builder is called last because it reads m_nPage and expects the old table, graph and data
  // to be gone.
  Trace("ledger page %d", m_nPage);
  (this->*entry.build)();
  // Repeated after the builder, so the overlays end up hidden whatever it showed.
  if (m_nPage == kTestGraphPage)
  {
    Show("ledger_overlay", false);
    Show("ledger_overlay_small", false);
  }
}

void CStatisticsLedger::SetTitle(CString const& text)
{
  if (CInstantTextBox* header = m_pWindow != nullptr ? m_pWindow->GetInstantTextBox(CString("header")) : nullptr)
    header->ChangeString(text);
}

void CStatisticsLedger::SetTitleOnly()
{
  // The page table supplies the title here, whereas BuildTablePage takes it from the table's
  // definition. On table pages the graph frame and its notice are also cleared away.
  SetTitle(LedgerText(LedgerPage(m_nPage).titleKey));
  if (LedgerPage(m_nPage).layout == ELedgerLayout::TABLE && m_pWindow != nullptr &&
      m_pWindow->GetSubWindow(CString("graph_background")) != nullptr)
  {
    Show("graph_background", false);
    Show("no_graph_data", false);
  }
}

bool CStatisticsLedger::BuildTablePage(SLedgerTableDefinition const& definition)
{
  SetTitle(LedgerText(definition.titleKey));
  // The data is made and sorted before the element exists. If the frame is missing, m_pTableData
  // is filled but m_pTable stays null, which is why other methods test the two separately.
  m_pTableData = MakeLedgerTable(definition);
  int const sortColumn = definition.defaultSortColumn;
  SortByLastIfSet(m_pTableData.get(), m_pTableData->GetColumnHeader(sortColumn), true);
  std::optional<SLedgerFrame> const frame = LedgerFrame(m_Gui, m_Graphics.GetResolution(), definition);
  if (!frame)
    return false;
  // The two lists run in parallel: entry i of each belongs to column i.
  std::vector<CVector4<int>> headers, cells;
  for (SLedgerColumn const& column : definition.columns)
  {
    headers.push_back(column.headerRect);
    cells.push_back(column.cellRect);
  }
  // The end cell adds one entry to both lists, keeping them equally long. Its header keeps the
  // cell's left and right and takes 0 and 30 for the rest: (700, 40, 720, 60) gives (700, 0, 720,
  // 30).
  if (definition.endCell)
  {
    CVector4<int> const& end = *definition.endCell;
    headers.emplace_back(end.x, 0, end.z, 30);
    cells.push_back(end);
  }
  // The element keeps working on data owned by m_pTableData and reports back through the "this"
  // passed last. It is released with KillObject in KillWindows, not with delete.
  m_pTable = new CGraphicalTableLedger(m_pTableData.get(), m_Gui, m_Graphics, headers, cells, m_Set, frame->size,
                                       frame->offset, this);
  if (definition.smallScrollbar)
    m_pTable->SetScrollbarSmall();
  if (m_pWindow != nullptr && m_pWindow->GetSubWindow(CString("graph_background")) != nullptr)
  {
    Show("graph_background", false);
    Show("no_graph_data", false);
  }
  return true;
}

void CStatisticsLedger::ShowElements()
{
  if (m_pTable != nullptr)
    m_pTable->Show();
  if (m_pGraph != nullptr)
    m_pGraph->Show();
}

void CStatisticsLedger::NextLedger()
{
  if (m_pTable != nullptr)
    m_pTable->Hide();
  // Wraps at the end: from page 27 the sum is 28, which is not below the page count, so page 0
  // follows.
  SetCurrentLedger(m_nPage + 1 < LEDGER_PAGE_COUNT ? m_nPage + 1 : 0);
  ShowElements();
}

void CStatisticsLedger::LastLedger()
{
  // Wraps the other way: page 0 goes to 27.
  SetCurrentLedger(m_nPage > 0 ? m_nPage - 1 : LEDGER_PAGE_COUNT - 1);
  ShowElements();
}

void CStatisticsLedger::OpenChapter(int page)
{
  SetCurrentLedger(page);
  ShowElements();
}

// The index in each of these five has to match the order of kLedgerChapters; reordering that table
// would send the buttons to the wrong chapters.
void CStatisticsLedger::ChapterNationalStastistics() { OpenChapter(kLedgerChapters[0].page); }
void CStatisticsLedger::ChapterNationalComparison() { OpenChapter(kLedgerChapters[1].page); }
void CStatisticsLedger::ChapterEconomics() { OpenChapter(kLedgerChapters[2].page); }
void CStatisticsLedger::ChapterMilitaryStatistics() { OpenChapter(kLedgerChapters[3].page); }
void CStatisticsLedger::ChapterRelations() { OpenChapter(kLedgerChapters[4].page); }

void CStatisticsLedger::ExitLedger()
{
  // Closing is left to the idler, which gets the page number. KeyHasBeenClicked uses no member
  // after this call, and new code there should keep to that, as the idler may end the ledger's
  // life.
  if (m_pIdler != nullptr)
    m_pIdler->CloseStatisticsLedger(m_nPage);
}

void CStatisticsLedger::Update()
{
  // Scroll value, column and order are copied out first, because SetCurrentLedger destroys the
  // table and the data that hold them. Each has a plain default for pages without a table.
  float const scroll = m_pTable != nullptr && m_pTable->GetScrollbar() != nullptr ? m_pTable->GetScrollbar()->GetValue() : 0.0f;
  CString const column = m_pTableData != nullptr ? m_pTableData->GetSortColumn() : CString();
  bool const ascending = m_pTableData != nullptr && m_pTableData->IsAscending();
  SetCurrentLedger(m_nPage);
  ShowElements();
  if (m_pTable != nullptr && m_pTable->GetScrollbar() != nullptr)
    m_pTable->GetScrollbar()->SetValue(scroll, true);
  if (m_pTableData != nullptr)
  {
    // The rebuild has already sorted by the order remembered in the game state; this second sort
    // brings back the one the old table was actually showing.
    m_pTableData->SortByColumns(column, ascending);
    // The print of the sorted rows comes with the scroll bar's notice on the next update.
    if (m_pTable != nullptr)
      m_pTable->ScrollbarChange();
  }
}

void CStatisticsLedger::KillWindows()
{
  // Elements belong to the interface, so they are killed and not deleted. Every pointer is null
  // afterwards, so a second call does nothing. The table and graph data are left to the caller,
  // but the pie slices are freed here, once their charts are killed.
  if (m_pTable != nullptr)
    m_pTable->KillObject();
  for (CGuiObject*& pie : m_Pies)
    if (pie != nullptr)
    {
      pie->KillObject();
      pie = nullptr;
    }
  for (std::unique_ptr<CPieChartData>& data : m_PieData)
    data.reset();
  if (m_pGraph != nullptr)
    m_pGraph->KillObject();
  if (m_pRows != nullptr)
    m_pRows->KillObject();
  m_pTable = nullptr;
  m_pGraph = nullptr;
  m_pRows = nullptr;
}

void CStatisticsLedger::ChangeAutoMerchant()
{
  // Set while SetCurrentLedger copies the flag into the box; only a change made by the user should
  // pass.
  if (m_bGuard)
    return;
  CCountry* player = PlayerCountry();
  if (player == nullptr)
    return;
  // Flips the stored flag without reading the box. The two agree because the box is set from the
  // flag each time the page is built.
  player->SetAutoSendingMerchants(!player->GetAutoSendingMerchants());
  Trace("ledger autosend %d", player->GetAutoSendingMerchants() ? 1 : 0);
}

void CStatisticsLedger::MoveKeysToFront()
{
  if (m_pWindow == nullptr)
    return;
  for (char const* name : {"next_button", "previous_button", "close_button", "ledger_national_stastistics",
                           "ledger_national_comparison", "ledger_economics", "ledger_military_statistics",
                           "ledger_relations"})
    if (TButton* button = m_pWindow->GetButton(CString(name)))
    {
      button->MoveToGuiFront();
      button->MoveToFront();
    }
}

// The last parameter is unnamed and has no effect: without a remembered column the sort is
// ascending. The remembered choice is looked up by m_nPage, so the page number has to be set
// before this is called.
void CStatisticsLedger::SortByLastIfSet(CTableLedgerData* data, CString const& column, bool)
{
  if (data == nullptr)
    return;
  CGameState& state = CCurrentGameState::AccessInstance();
  CString const remembered = state.GetLastSortColumn(m_nPage);
  if (!remembered.IsEmpty())
    data->SortByColumns(remembered, state.GetLastSortOrder(m_nPage));
  else
    data->SortByColumns(column, true);
}

bool CStatisticsLedger::WithInXZ(CPoint<int> const& point, CVector4<int> const& rect)
{
  // The z field is the right edge, not a width. For edges 100 and 150, x values 101 to 149 hit,
  // while 100 and 150 miss; y is not looked at.
  return rect.x < point.x && point.x < rect.z;
}

// What the key means depends on the page: a country's name on page 0, a unit or sub-unit number on
// 14 to 17, and a province number on the other pages handled here. Clicks on the remaining pages
// are only traced.
void CStatisticsLedger::KeyHasBeenClicked(CTableLedgerItem item, CMouse* mouse)
{
  CGameState& state = CCurrentGameState::AccessInstance();
  CString const key = item.GetKey();
  // Stays -1 without a table or mouse, or when the click lies in no header's span. Testing x alone
  // is enough, since the key already identifies the row.
  int column = -1;
  if (m_pTable != nullptr && mouse != nullptr)
  {
    std::vector<CVector4<int>> const& headers = m_pTable->GetRealHeaderPosition();
    for (size_t i = 0; i < headers.size(); ++i)
      if (WithInXZ(mouse->GetAbsPos(), headers[i]))
      {
        column = static_cast<int>(i);
        break;
      }
  }
  Trace("ledger click %d %s column %d", m_nPage, key.GetCharPtr(), column);
  switch (m_nPage)
  {
  case 0:
  {
    CCountry* found = nullptr;
    // The loop runs to the end, so the last country with a matching name would win. The ledger
    // closes even if none is found.
    for (int i = 0; i < state.GetMaxNumberOfCountries(); ++i)
      if (CCountry* country = state.GetCountryAt(i); country != nullptr && country->GetName() == key)
        found = country;
    if (found != nullptr && m_pIdler != nullptr)
      if (CProvince* capital = found->GetCapitalLocation())
      {
        m_pIdler->Select(capital);
        m_pIdler->CenterToProvince(capital->GetID());
      }
    ExitLedger();
    break;
  }
  case 7:
  {
    // The key is converted with atoi, which gives 0 for text that does not start with a number.
    CProvince* province = state.GetProvince(std::atoi(key.GetCharPtr()));
    if (province != nullptr && m_pIdler != nullptr)
    {
      m_pIdler->Select(province);
      m_pIdler->CenterToProvince(province->GetID());
      m_pIdler->SetCityView(province->GetID());
    }
    ExitLedger();
    break;
  }
  case 14:
  case 15:
  case 16:
  case 17:
  {
    CCountry* player = PlayerCountry();
    if (player == nullptr)
      break;
    uint32_t const id = static_cast<uint32_t>(std::strtoul(key.GetCharPtr(), nullptr, 10));
    // Pages 16 and 17 name a regiment or ship: the unit holding it answers.
    bool const subUnits = m_nPage >= 16;
    // On pages 14 and 15 the key "42" matches the unit numbered 42; on 16 and 17 it matches the
    // unit that contains a sub-unit numbered 42.
    auto holds = [&](CUnit const& unit) {
      if (!subUnits)
        return unit.GetID().GetNumber() == id;
      for (CSubUnit const* sub : unit.GetSubUnits())
        if (sub != nullptr && sub->GetID().GetNumber() == id)
          return true;
      return false;
    };
    // Stops at the first match. The ledger closes even if that unit has no location to centre on,
    // but stays open when no unit matches.
    for (CUnit* unit : *player->GetUnits())
      if (unit != nullptr && holds(*unit))
      {
        if (m_pIdler != nullptr && unit->GetLocation() != nullptr)
          m_pIdler->CenterToProvince(unit->GetLocation());
        ExitLedger();
        break;
      }
    break;
  }
  case kCentresOfTradePage:
  {
    if (m_pTableData == nullptr || column < 0)
      break;
    CProvince* province = state.GetProvince(std::atoi(key.GetCharPtr()));
    CCenterOfTrade* centre = province != nullptr ? province->GetCenterOfTrade() : nullptr;
    CCountry* player = PlayerCountry();
    CSession* session = m_pIdler != nullptr ? m_pIdler->GetSession() : nullptr;
    if (centre == nullptr || player == nullptr || session == nullptr)
      break;
    CCountryTag const& tag = state.GetPlayer();
    // The priority column changes the merchant's priority; a click in any other column tries to
    // send a merchant. Both are posted to the session as commands and not applied to the centre
    // here.
    if (column == kPriorityColumn)
    {
      CCoTMerchant const* merchant = centre->GetMerchant(tag);
      // Steps through 0 to 3 in a ring: no merchant counts as 0 and gives 1, while 3 gives 4,
      // which turns into 0.
      int priority = (merchant != nullptr ? merchant->GetPriority() : 0) + 1;
      if (priority >= 4)
        priority = 0;
      session->Post(new CChangePriorityInCotCommand(tag, centre, priority), false);
    }
    else if (player->CanPlaceMerchant(centre))
      session->Post(new CSendMerchantCommand(tag, centre), false);
    break;
  }
  case kBuildingsOverviewPage:
  {
    // The row's first cell names the province; the clicked column's cell a buildable building.
    if (m_pTableData == nullptr || column < 0 || m_pIdler == nullptr || !CBuildingDataBase::HasInstance())
      break;
    auto const row = m_pTableData->GetRows().find(key);
    // The column comes from the headers on screen and may lie beyond the cells this row has, so it
    // is checked before it is used as an index.
    if (row == m_pTableData->GetRows().end() || column >= row->second.GetSize())
      break;
    // Only a positive number names a building. Text without a leading number becomes 0 and opens
    // nothing.
    int const index = std::atoi(row->second[column].GetKey().GetCharPtr());
    CBuilding* building = index > 0 ? CBuildingDataBase::AccessInstance()->GetBuildingChecked(index) : nullptr;
    CProvince* province = state.GetProvince(std::atoi(key.GetCharPtr()));
    // Null for a province whose owner is not a country, and the test below then opens no
    // confirmation. The cost has to be strictly below the treasury: a cost of 100 with exactly 100
    // in hand is refused.
    CCountry* owner = province != nullptr && province->GetOwner().IsCountry() ? province->GetOwner().GetCountry() : nullptr;
    // The treasury may have fallen since the page was built.
    if (building != nullptr && owner != nullptr && owner->GetBuildCost(building) < owner->GetTreasury())
      m_pIdler->AddUpdateable(new CConfirmBuilding(m_pIdler, building, province));
    break;
  }
  case kBuildingPage:
  {
    // A province's row: the confirmation of the selected building there.
    CProvince* province = state.GetProvince(std::atoi(key.GetCharPtr()));
    // HasInstance is asked before AccessInstance, and a selection of 0 or less counts as no
    // building.
    CBuilding* building = m_nSelectedBuilding > 0 && CBuildingDataBase::HasInstance()
                              ? CBuildingDataBase::AccessInstance()->GetBuildingChecked(m_nSelectedBuilding)
                              : nullptr;
    if (building != nullptr && province != nullptr && m_pIdler != nullptr)
      m_pIdler->AddUpdateable(new CConfirmBuilding(m_pIdler, building, province));
    break;
  }
  default:
    break;
  }
}

void CStatisticsLedger::Trace(char const* format, ...) const
{
  if (m_pIdler == nullptr)
    return;
  // Longer text is cut to 511 characters and the terminator. The finished line is passed on
  // through "%s", so a percent sign inside a traced key is not read as a format again.
  char line[512];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
  m_pIdler->Trace("%s", line);
}

bool CStatisticsLedger::WritesPositions() const
{
  // False without an idler.
  return m_pIdler != nullptr && m_pIdler->WritesPositions();
}
