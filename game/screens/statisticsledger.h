#pragma once
// The statistics ledger: the window "ledger" showing one of 28 pages at a time, grouped in five
// chapters; next and previous step through the pages in a ring. The window owns the page's
// table (its data and its element), tears the old page down and has the page's builder (a
// Setup member, named by the page table of ledgerpages.cpp) build the new one. Row clicks on a
// few pages act on the game through the idler: select, centre, open the province view, or post
// a trade order; the automatic-merchant check box sets the player's country's flag directly.

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "engine/foundation/color.h"
#include "engine/foundation/list.h"
#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"
#include "engine/gui/buttonobserver.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/piechartdata.h"
#include "engine/gui/tableledgerdata.h"

class CButton;
class CFixedWindow;
class CGraphLedgerData;
class CGraphStatistics;
class CGraphicalTableLedger;
class CGraphics;
class CGraphicsSet;
class CGui;
class CGuiObject;
class CInGameIdler;
class CMouse;
class CQRIcon;
struct SLedgerTableDefinition;

// What the table element reaches of the window.
class TStatisticsLedger
{
public:
  virtual ~TStatisticsLedger() = default;
  // A row of the current table was clicked: the item is a copy of the row's first cell (its
  // key is the row's), the mouse gives the click's place.
  virtual void KeyHasBeenClicked(CTableLedgerItem item, CMouse* mouse) = 0;
  // The navigation buttons in front of the page's widgets.
  virtual void MoveKeysToFront() = 0;
};

// The ledger's pages.
enum ELedgerType : int
{
  LEDGER_FIRST_PAGE = 0,
  LEDGER_PAGE_COUNT = 28,
};

// The graph pages' key sets.
enum ELDEDGER_GRAPH_SETTINGS : int
{
  LEDGER_GRAPH_NEIGHBOURS = 0,
  LEDGER_GRAPH_LARGEST = 1,
  LEDGER_GRAPH_FRIENDS = 2,
  LEDGER_GRAPH_ENEMIES = 3,
};

// The building categories of the structure building page.
enum EBUILDING_SETTINGS : int
{
  LEDGER_BUILDINGS_OTHER = 0,
  LEDGER_BUILDINGS_ECONOMIC = 1,
  LEDGER_BUILDINGS_MILITARY = 2,
};

class CStatisticsLedger : public TStatisticsLedger
{
public:
  // The window over the interface, graphics and set given (null: the idler's), at the page.
  CStatisticsLedger(CGui* gui, CGraphics* graphics, CGraphicsSet* set, CInGameIdler* idler, int page);
  ~CStatisticsLedger() override;
  CStatisticsLedger(CStatisticsLedger const&) = delete;
  CStatisticsLedger& operator=(CStatisticsLedger const&) = delete;

  bool IsShown() const;
  void Show();
  void Hide();
  // Shows the window and the page's elements once after construction.
  void Open();
  // Rebuilds the current page, keeping the table's scroll value and sort.
  void Update();
  int GetPage() const { return m_nPage; }
  // The tooltip of a building button of page 9 (or of its icon): the cost and months of the
  // button under the mouse or pressed, else why the one asked about cannot be built.
  CString GetToolTipForBuildings(CGuiObject* widget) const;

  void SetCurrentLedger(int page);
  void NextLedger();
  void LastLedger();
  void ChapterNationalStastistics();
  void ChapterNationalComparison();
  void ChapterEconomics();
  void ChapterMilitaryStatistics();
  void ChapterRelations();
  void ExitLedger();
  void KillWindows();
  void ChangeAutoMerchant();

  void KeyHasBeenClicked(CTableLedgerItem item, CMouse* mouse) override;
  void MoveKeysToFront() override;
  // The page's sort: the column and order the player last chose on this page, else the default
  // column ascending.
  void SortByLastIfSet(CTableLedgerData* data, CString const& column, bool order);
  // True when the point's x lies strictly between the rectangle's left and right edges.
  static bool WithInXZ(CPoint<int> const& point, CVector4<int> const& rect);

  // The graph pages' key set and its label (ledgergraphpages.cpp): "prev_graph_button" steps
  // forward, "next_graph_button" back, each rebuilding the page.
  void UpdateGraphLabel();
  void SetGraph(int set);
  void NextGraph();
  void LastGraph();
  // The structure building page's building buttons, by the category of the clicked one: it
  // becomes the selection and the page is built again (which kills the button inside its own
  // click: the interface deletes it after the pass).
  void MiscBuildings(CGuiObject* button);
  void EconomicalBuilding(CGuiObject* button);
  void MilitaryBuildings(CGuiObject* button);
  // The clicked button becomes the selection; every enabled one's icon is the buildable mark.
  void HighLightAndSetText(CGuiObject* button);
  CList<CButton*> const& GetBuildingButtons() const { return m_BuildingButtons; }
  CList<CQRIcon*> const& GetBuildingIcons() const { return m_BuildingIcons; }
  int GetBuildingCategory() const { return m_nBuildingCategory; }
  int GetSelectedBuilding() const { return m_nSelectedBuilding; }

  // The page builders, one per page (ledgerpages.cpp names them).
  void SetupCountry();
  void SetupCountryTechLevel();
  void SetupAdvisors();
  void SetupLeaders();
  void SetupAllArmies();
  void SetupAllNavies();
  void SetupGraphOverNationsSize();
  void SetupCountryOverView();
  void SetupPreviousRulers();
  void SetupStructureBuilding(int category);
  void SetupStructureBuildingPage() { SetupStructureBuilding(m_nBuildingCategory); }
  void SetupStructures();
  void SetupColony();
  void SetupCountryPieChart();
  void SetupRows();
  void SetupArmies();
  void SetupNavies();
  void SetupArmyRegiments();
  void SetupShips();
  void SetupIncomeOverView();
  void SetupCostOverView();
  void SetupLoans();
  void SetupCOTOverView();
  void SetupGraphOverTest();
  void SetupGraphOverInflation();
  // The player and the countries of the current key set: (tag letters, name).
  std::vector<std::pair<CString, CString>> GetKeysForCurrentGraph() const;
  CGraphLedgerData* GetGraphData() const { return m_pGraphData.get(); }
  void SetupTradeGoods();
  void SetupFriendlyRelation();
  void SetupHostileRelation();
  void SetupWar();

  // A table page by its definition: title, data filled by the row filler, sort, the table
  // element in the common frame. False (logged) when the layout lacks the frame's types; the
  // page then keeps its title and shows no table.
  bool BuildTablePage(SLedgerTableDefinition const& definition);
  // "header" shows the page's localised title.
  void SetTitle(CString const& text);
  // A page whose contents come later: its title over an empty frame.
  void SetTitleOnly();

  CFixedWindow* GetWindow() const { return m_pWindow; }
  CGraphicalTableLedger* GetTable() const { return m_pTable; }
  CTableLedgerData* GetTableData() const { return m_pTableData.get(); }
  CInGameIdler* GetIdler() const { return m_pIdler; }
  CGui& GetGui() const { return m_Gui; }
  std::vector<CColor> const& GetPalette() const { return m_Palette; }
  int GetGraphSet() const { return m_nGraphSet; }
  bool IsCheckBoxGuarded() const { return m_bGuard; }
  // A line of --trace output through the idler.
  void Trace(char const* format, ...) const;
  bool WritesPositions() const;

private:
  void Show(char const* name, bool shown);
  void ShowElements();
  // The overlays, the check box and the graph frame as the page has them.
  void ShowPageFrames();
  void Attach(CString const& name, CButtonObserverGlue<CStatisticsLedger>& glue, CFixedWindow* in = nullptr);
  void Detach(CString const& name, CButtonObserverGlue<CStatisticsLedger>& glue, CFixedWindow* in = nullptr);
  void OpenChapter(int page);
  // A graph page over the series: its title, its frame or the notice of no data, its curves.
  void BuildGraphPage(char const* titleKey, CGraphStatistics& series);
  // Page 9's building buttons and their icons: made anew, killed, shown or hidden.
  void BuildBuildingButtons();
  void KillBuildingButtons();
  void ShowBuildingButtons(bool shown);
  void ChooseBuilding(CGuiObject* button, int category);

  int m_nPage;
  CGui& m_Gui;
  CFixedWindow* m_pWindow = nullptr;  // "ledger", the interface's
  CGraphicsSet& m_Set;
  CGraphics& m_Graphics;
  CGraphicalTableLedger* m_pTable = nullptr;  // the interface's; killed at the next switch
  std::unique_ptr<CTableLedgerData> m_pTableData;
  std::unique_ptr<CGraphLedgerData> m_pGraphData;
  CGuiObject* m_pGraph = nullptr;              // the graph element, the interface's
  CGuiObject* m_pRows = nullptr;               // the row element, the interface's
  std::array<CGuiObject*, 4> m_Pies{};         // the pie chart elements, the interface's
  std::array<std::unique_ptr<CPieChartData>, 4> m_PieData;  // their slices, freed with them
  CButtonObserverGlue<CStatisticsLedger> m_NextGlue, m_PreviousGlue, m_CloseGlue, m_NextGraphGlue, m_LastGraphGlue;
  CButtonObserverGlue<CStatisticsLedger> m_MiscGlue, m_EconomicGlue, m_MilitaryGlue;
  CCheckBoxObserverGlue<CStatisticsLedger> m_AutoSendGlue;
  std::vector<CColor> m_Palette;
  CInGameIdler* m_pIdler;
  int m_nGraphSet = LEDGER_GRAPH_NEIGHBOURS;
  CButtonObserverGlue<CStatisticsLedger> m_NationalStatisticsGlue, m_NationalComparisonGlue, m_EconomicsGlue,
      m_MilitaryStatisticsGlue, m_RelationsGlue;
  CList<CButton*> m_BuildingButtons;
  CList<CQRIcon*> m_BuildingIcons;
  int m_nBuildingCategory = LEDGER_BUILDINGS_OTHER;
  CString m_SelectedBuilding;
  int m_nSelectedBuilding = 1;
  int m_nSelectedButton = 0;
  bool m_bGuard = false;
};
