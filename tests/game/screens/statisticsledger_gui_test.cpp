// The ledger window over a window of its own at 1024 x 768, in a game launched for Vardemark
// with the game's own idler: tables the test fills, read through the table element and driven
// by mouse events through the interface's pass: their geometry, the click edges and the wheel,
// the header sort and its memory, Update keeping scroll and order, the ring, the chapters and
// the page frames, the check box's guard, and the row clicks with the orders they post.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/lexer.h"
#include "engine/foundation/random.h"
#include "engine/frame/inputevent.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/icon.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/scrollbar.h"
#include "engine/session/command.h"
#include "engine/session/sessiontiming.h"
#include "game/app/launchgame.h"
#include "game/country/centeroftrade.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/envoy.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/ingamepanels.h"
#include "game/ingame/multiplayerhandler.h"
#include "game/map/province.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/rules/building.h"
#include "game/screens/confirmbuilding.h"
#include "game/screens/graphicaltableledger.h"
#include "game/screens/ledgerbuildings.h"
#include "game/screens/ledgergraph.h"
#include "game/screens/ledgergraphpages.h"
#include "engine/graphics/lineobject.h"
#include <algorithm>
#include "game/screens/ledgertablepage.h"
#include "game/screens/provinceview.h"
#include "game/screens/statisticsledger.h"
#include "game/state/gamestate.h"
#include "game/state/graphstatistics.h"
#include "engine/gui/graphledgerdata.h"
#include "tests/game/screens/gamewindow.h"

namespace
{
// Reads the file in binary mode, so the text comes back byte for byte with its line ends. The path
// is relative, so it counts on the data folder that the suite makes current. A file that can't be
// opened gives an empty string.
std::string ReadText(char const* path)
{
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The screen's centre is therefore (512, 384), the point from which the expected table offsets
// below are worked out.
constexpr int kWidth = 1024, kHeight = 768;

// The pointer as the test sets it, with the wheel's last steps.
class CWheelMouse : public gamewindow::CPointerMouse
{
public:
  // The steps stay as set until a test puts them back to 0, however often the interface reads
  // them.
  int GetRelMouseWheel() override { return wheel; }
  int wheel = 0;
};

// The orders posted, as "KEYWORD".
std::vector<std::string> gPosted;
// Keeps just the "post" stage, so one order gives one entry even if the trace also reports other
// stages. The keyword comes from the command's token type through the lexer, which lets the tests
// compare plain strings.
void RecordPost(char const* stage, CCommand& command)
{
  if (std::string(stage) == "post")
    gPosted.push_back(CLexer::GetString(static_cast<int>(command.GetTokenType())).GetStdString());
}

// The ledger with its row clicks counted before they act.
class CCountingLedger : public CStatisticsLedger
{
public:
  using CStatisticsLedger::CStatisticsLedger;
  // The key is noted before the base class acts, so a test can tell a press that reached a row
  // from one that hit no click area, whatever the page then does with it.
  void KeyHasBeenClicked(CTableLedgerItem item, CMouse* mouse) override
  {
    clicked.push_back(item.GetKey().GetStdString());
    CStatisticsLedger::KeyHasBeenClicked(item, mouse);
  }
  std::vector<std::string> clicked;
};

// The window, the launched game and the idler are static and shared by the suite, while each test
// gets its own ledger and mouse. A change to the game's state therefore outlives its test, which
// is why the tests put back flags, envoys, series and buildings.
class StatisticsLedger : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    // The interface files are named relative to the data folder, so it becomes the current
    // directory for the whole suite. The old one is kept for the teardown.
    sPrevious = std::filesystem::current_path();
    std::filesystem::current_path(PROJECT_SOURCE_DIR "/data");
    sOpen = sWin.Open("Ledger", (std::string(TEST_BINARY_DIR) + "/qldx-statisticsledger.txt").c_str(), kWidth, kHeight,
                      {"interface/bitmapfonts.gfx", "interface/gallery.gfx", "interface/ingame.gfx",
                       "interface/messages.gfx", "interface/map.gfx", "interface/ledger.gfx",
                       "interface/provinceview.gfx", "interface/cityview.gfx"},
                      {"interface/gallery.gui", "interface/dialogs.gui", "interface/ingame.gui", "interface/messages.gui",
                       "interface/outliner.gui", "interface/ledger.gui", "interface/provinceview.gui"});
    // Without a window there is nothing to launch into. The idler stays null, sOpen stays false
    // and SetUp then skips each test.
    if (!sOpen)
      return;
    sWin.application->ResetGame(true);
    CString error;
    sOpen = LaunchGame(*sWin.application, CQRVDate(CString("1500.1.1")), Tag("VAR"), 1, error);
    if (!sOpen)
      return;
    CMultiplayerConfiguration configuration;
    // The idler is given the window's graphics, interface and application, so it has to be deleted
    // before the window closes.
    sIdler = new CInGameIdler(*sWin.graphics, *sWin.gui, *sWin.application, false, configuration);
    sIdler->RestoreDeviceObjects();
    CRandom::SetForBidden(true);
  }
  static void TearDownTestSuite()
  {
    // The idler is null when the window or the launch failed, so Deinitialize needs the check,
    // while delete accepts a null pointer.
    if (sIdler != nullptr)
      sIdler->Deinitialize();
    delete sIdler;
    sIdler = nullptr;
    // Closed after the idler is gone, because the idler was built on this window's objects.
    sWin.Close();
    std::filesystem::current_path(sPrevious);
  }
  void SetUp() override
  {
    // A machine that can't open the window or launch the game skips the tests and doesn't fail
    // them.
    if (!sOpen)
      GTEST_SKIP() << "no window: " << sWin.error;
    gPosted.clear();
    SetCommandStageTrace(&RecordPost);
    // The game state remembers a sort column and a direction for each page. An empty name wipes
    // what an earlier test's header clicks left, so the tables start in their default order
    // whatever order the tests run in.
    for (int page = 0; page < LEDGER_PAGE_COUNT; ++page)
      State().SetLastSortColumn(page, CString(), false);
    // Row clicks only raise this flag, and nothing in the fixture acts on it. It would stay up
    // from one test to the next if it weren't cleared here.
    sIdler->GetPanels()->closeLedgerRequested = false;
  }
  void TearDown() override
  {
    // The ledger goes first, while the interface still lives, and the pass at the end lets the
    // interface work through what the ledger left behind before the next test starts.
    m_pLedger.reset();
    SetCommandStageTrace(nullptr);
    Pass();
  }

  static CCountryTag Tag(char const* tag) { return CCountryDataBase::AccessInstance()->GetTag(CString(tag)); }
  static CGameState& State() { return CCurrentGameState::AccessInstance(); }
  static CCountry& Player() { return *State().GetPlayer().GetCountry(); }

  // Replaces the ledger with a new one at the given page. The reference holds until the next Open
  // or the teardown.
  CCountingLedger& Open(int page)
  {
    // The old ledger is dropped and a pass is run before the new one is made. Assigning the new
    // one directly would construct it while the old one still existed, leaving two ledgers in one
    // interface.
    m_pLedger.reset();
    Pass();
    m_pLedger = std::make_unique<CCountingLedger>(sWin.gui.get(), sWin.graphics.get(), &sIdler->GetSet(), sIdler, page);
    m_pLedger->Open();
    Pass();
    return *m_pLedger;
  }
  // The interface's pass over the events at the pointer, after a draw that finds what lies
  // under it.
  void Pass(CList<CInputEvent>& events)
  {
    // The position is read from the mouse once for the whole pass, so a test must set m_Mouse.at
    // before it calls Pass.
    CPoint<int> const at = m_Mouse.GetAbsPos();
    sWin.graphics->CheckMouseOver(CVector2<float>(float(at.x), float(at.y)));
    sWin.graphics->Render2dObjectsToScreen(true);
    sWin.graphics->CheckMouseOver(CVector2<float>(float(at.x), float(at.y)));
    sWin.gui->HandelInput(&m_Mouse, nullptr, events);
  }
  // A pass without events still draws and handles the pointer. The tests use it to let a scroll, a
  // rebuilt table or a moved pointer take effect before they read the result.
  void Pass()
  {
    CList<CInputEvent> none;
    Pass(none);
  }
  // Plays a full left click as three steps: a pass that only moves the pointer there, one with the
  // button down and one with it up. The first is needed so that the object under the pointer is
  // known when the button goes down.
  void Press(int x, int y)
  {
    m_Mouse.at = CPoint<int>(x, y);
    Pass();
    for (bool down : {true, false})
    {
      // The button's state and the event must agree in each pass, so both are taken from the same
      // value, first true and then false.
      m_Mouse.left = down;
      CList<CInputEvent> events;
      events.Append(CInputEvent(&m_Mouse, down ? CInputEvent::MOUSE_DOWN : CInputEvent::MOUSE_UP, CInputEvent::MOUSE_LEFT));
      Pass(events);
    }
    // The pointer is parked near the left edge of the screen, so that a widget just pressed
    // doesn't remain the one under the pointer in later checks.
    m_Mouse.at = CPoint<int>(2, 300);
    Pass();
  }
  // Turns the wheel once over a point. The interface sees a wheel turn as a MOUSE_DOWN of the
  // wheel button, and the number of steps comes from the mouse, not from the event.
  void Wheel(int x, int y, int steps)
  {
    m_Mouse.at = CPoint<int>(x, y);
    m_Mouse.wheel = steps;
    Pass();
    CList<CInputEvent> events;
    events.Append(CInputEvent(&m_Mouse, CInputEvent::MOUSE_DOWN, CInputEvent::MOUSE_WHEEL));
    Pass(events);
    // The steps are cleared before the next pass, so that they can't be counted a second time.
    m_Mouse.wheel = 0;
    Pass();
  }
  // Presses the middle of a named button of the ledger's window. A missing button fails the test
  // but returns from this helper only, so the caller goes on.
  void Click(char const* button)
  {
    TButton* widget = m_pLedger->GetWindow()->GetButton(CString(button));
    ASSERT_NE(widget, nullptr) << button;
    CVector2<short> const at = widget->GetPositionAtScreen(), size = widget->GetSize();
    Press(at.x + size.x / 2, at.y + size.y / 2);
  }
  // The text counts pages from 1 while GetPage counts from 0, so page 27 reads "28".
  std::string PageNumber() const
  {
    return m_pLedger->GetWindow()->GetInstantTextBox(CString("page_number"))->GetString().GetStdString();
  }
  // Looks the name up as an icon, then as a check box, then as a sub window, and the first match
  // answers. A name found as none of them counts as not shown.
  bool Shown(char const* name) const
  {
    CFixedWindow* window = m_pLedger->GetWindow();
    if (CGuiObject* icon = window->GetIcon(CString(name)))
      return icon->IsVisible();
    if (CGuiObject* box = window->GetCheckbox(CString(name)))
      return box->IsVisible();
    CFixedWindow* sub = window->GetSubWindow(CString(name));
    return sub != nullptr && sub->IsVisible();
  }

  // A table of the rows the test gives, on the ledger's current page: column "Name" of texts,
  // "Size" of integers, "Pic" a picture header, the last column "Note"; the frame 30 pixels
  // shorter per row taken off.
  static SLedgerTableDefinition Table(int rows, int shorterRows = 0)
  {
    SLedgerTableDefinition table;
    table.titleKey = "LEDGER_LOANS";
    table.columns = ExtentColumns({{"Name", {0, 150}}, {"Size", {150, 250}}, {"MarketShield", {250, 350}},
                                   {"Note", {350, 450}}});
    table.columns[2].picture = true;
    // Each row taken off costs the frame 30 pixels, so two rows make it 60 shorter.
    table.shorter = 30 * shorterRows;
    // The row count is captured by value, because the ledger calls this after Table has returned.
    table.fill = [rows](CTableLedgerData& data) {
      for (int i = 0; i < rows; ++i)
      {
        char name[16];
        // Two digits keep the order of the texts equal to the order of the numbers, so "row05"
        // comes before "row10". The name also serves as the row's key, which lets a test match a
        // click to its row.
        std::snprintf(name, sizeof name, "row%02d", i);
        CTableLedgerData::Row row;
        row.Add(CTableLedgerItem::TextAndPicture(CString(name), CString()));
        // 7 and 10 are chosen because they sort differently as numbers and as texts: as texts,
        // "10" would come before "7".
        row.Add(CTableLedgerItem::Integer(i % 2 == 0 ? 7 : 10));
        // The cell has a picture and no text, so a sort of this column can only go by the
        // picture's name. Of six rows, 0 and 3 get "a" and the other four get "b".
        row.Add(CTableLedgerItem::TextAndPicture(CString(), CString(i % 3 == 0 ? "a" : "b")));
        row.Add(CTableLedgerItem::TextAndPicture(CString("note"), CString()));
        data.AddDataByKey(CString(name), row, true);
      }
    };
    return table;
  }
  // Puts the test's table in place of the one on the current page. The old windows are killed
  // first, so references to an earlier table must not be used after a second Build.
  CGraphicalTableLedger& Build(SLedgerTableDefinition const& table)
  {
    m_pLedger->KillWindows();
    EXPECT_TRUE(m_pLedger->BuildTablePage(table));
    Pass();
    return *m_pLedger->GetTable();
  }
  // Gives the first column's texts in sorted order and for the whole table, not just for the rows
  // scrolled into view.
  std::vector<std::string> FirstColumn() const
  {
    std::vector<std::string> names;
    for (CTableLedgerData::Row const& row : m_pLedger->GetTableData()->GetSortedRows())
      names.push_back(row[0].GetData().GetStdString());
    return names;
  }

  inline static gamewindow::SGameWindow sWin;
  inline static bool sOpen = false;
  inline static CInGameIdler* sIdler = nullptr;
  inline static std::filesystem::path sPrevious;
  // Destroyed in TearDown and not with the fixture, so that a pass can still follow it.
  std::unique_ptr<CCountingLedger> m_pLedger;
  CWheelMouse m_Mouse;
};

TEST_F(StatisticsLedger, ATableScrollsByItsRowsAndTheWheelHoldsToItsRange)
{
  Open(20);
  // 40 rows, 12 of them fit (the frame 450 high less two rows, less the header).
  CGraphicalTableLedger& table = Build(Table(40, 2));
  // The frame is 450 - 60 = 390 pixels high. Twelve rows of 30 take 360, and the 30 left can't
  // hold both the header and another row.
  EXPECT_EQ(table.GetVisibleRows(), 12);
  CScrollbar* bar = table.GetScrollbar();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->IsVisible());
  EXPECT_EQ(bar->GetMin(), 0.0f);
  // The bar's value is the index of the first row in view, so its highest is 40 rows - 12 visible
  // = 28.
  EXPECT_EQ(bar->GetMax(), 28.0f);
  EXPECT_EQ(table.GetRowAreas().size(), 12u);
  // A value between two rows goes to the nearest: 27.6 shows row 28, where cutting off the
  // fraction would give 27. Rows 28 to 39 then fill the twelve places exactly.
  bar->SetValue(27.6f, true);
  Pass();
  EXPECT_EQ(table.GetFirstRow(), 28);
  EXPECT_EQ(table.GetRowAreas().size(), 12u);
  EXPECT_EQ(table.GetRowAreas().front().second.GetKey(), CString("row28"));
  // The wheel: value - steps x step, held to the range.
  CVector2<int> const offset = table.GetOffset();
  // With a step of 1, three steps down from 10 give 10 + 3 = 13 and three up give 7. The last two
  // cases run past the ends: 1 - 3 = -2 is held at 0, and 27 + 3 = 30 at 28.
  struct
  {
    float from;
    int steps;
    float to;
  } const wheels[] = {{10.0f, -3, 13.0f}, {10.0f, 3, 7.0f}, {1.0f, 3, 0.0f}, {27.0f, -3, 28.0f}};
  for (auto const& w : wheels)
  {
    bar->SetValue(w.from, true);
    Pass();
    // The offset is the table's top left corner on the screen, so this point lies over the rows
    // and not over the scroll bar.
    Wheel(offset.x + 40, offset.y + 100, w.steps);
    EXPECT_EQ(bar->GetValue(), w.to) << w.from << " " << w.steps;
    EXPECT_EQ(table.GetFirstRow(), static_cast<int>(w.to));
  }
  // The table's frame follows the screen's centre, halves truncated: ledger_UL is (360, 255).
  std::optional<SLedgerFrame> const odd = LedgerFrame(*sWin.gui, CPoint<int>(1025, 768), Table(0));
  ASSERT_TRUE(odd);
  // 1025 / 2 is 512 in whole numbers, so a screen one pixel wider leaves the table where it was,
  // at x = 152.
  EXPECT_EQ(odd->offset.x, 512 - 360);
  EXPECT_EQ(offset.x, 512 - 360);
  EXPECT_EQ(offset.y, 384 - 255);
}

TEST_F(StatisticsLedger, ShortAndEmptyTablesHaveNoScrollBarAndAnEmptyOneTakesNoClick)
{
  Open(0);
  CGraphicalTableLedger& short_ = Build(Table(5));
  EXPECT_FALSE(short_.GetScrollbar()->IsVisible());
  // With all rows in view the hidden bar keeps a highest value of 1, not 0.
  EXPECT_EQ(short_.GetScrollbar()->GetMax(), 1.0f);
  // Copied now, because the next Build kills the table that short_ refers to.
  CVector2<int> const offset = short_.GetOffset();
  CGraphicalTableLedger& empty = Build(Table(0));
  EXPECT_FALSE(empty.GetScrollbar()->IsVisible());
  // An empty table still has its four headers. Only its cells and click areas are missing.
  EXPECT_EQ(empty.GetHeaderTexts().size(), 4u);
  EXPECT_TRUE(empty.GetCellTexts().empty());
  EXPECT_TRUE(empty.GetRowAreas().empty());
  // The point is just below the header, where a filled table has rows.
  Press(offset.x + 40, offset.y + 45);
  EXPECT_TRUE(m_pLedger->clicked.empty());
  EXPECT_FALSE(sIdler->GetPanels()->closeLedgerRequested) << "page 0 closes on a row click only";
  // The wheel over a table without a scroll bar moves nothing.
  Wheel(offset.x + 40, offset.y + 45, -3);
  EXPECT_EQ(empty.GetScrollbar()->GetValue(), 0.0f);
}

TEST_F(StatisticsLedger, HeadersSortTheTableTheOrderStaysForThePageAndEdgesHitNothing)
{
  Open(20);
  CGraphicalTableLedger& table = Build(Table(6));
  // The icon header's text box is out of sight; its column is named by the icon.
  EXPECT_EQ(table.GetHeaderTexts()[2]->GetPositionAtScreen(), CVector2<short>(-10000, -10000));
  EXPECT_EQ(m_pLedger->GetTableData()->GetColumnHeader(2), CString("MarketShield"));
  // The rectangles are x, y for the top left corner and z, w for the bottom right. They are copied
  // once and used for several clicks, since a sort moves rows and not headers.
  std::vector<CVector4<int>> const headers = table.GetRealHeaderPosition();
  ASSERT_EQ(headers.size(), 4u);
  auto clickHeader = [&](int column) {
    CVector4<int> const& h = headers[size_t(column)];
    Press((h.x + h.z) / 2, (h.y + h.w) / 2);
  };
  // From the default order: descending, then ascending; the page's slot holds the last.
  clickHeader(1);
  EXPECT_EQ(m_pLedger->GetTableData()->GetSortColumn(), CString("Size"));
  EXPECT_FALSE(m_pLedger->GetTableData()->IsAscending());
  EXPECT_EQ(m_pLedger->GetTableData()->GetSortedRows()[0][1].GetInteger(), 10);
  // The page's number is the index of its slot in the game state. That is how the order outlives
  // the table and even the ledger.
  EXPECT_EQ(State().GetLastSortColumn(20), CString("Size"));
  EXPECT_FALSE(State().GetLastSortOrder(20));
  clickHeader(1);
  EXPECT_TRUE(m_pLedger->GetTableData()->IsAscending());
  // The column compares its cells as numbers. Compared as texts, the row with 10 would be first
  // here.
  EXPECT_EQ(m_pLedger->GetTableData()->GetSortedRows()[0][1].GetInteger(), 7) << "7 before 10";
  EXPECT_TRUE(State().GetLastSortOrder(20));
  // The icon column sorts by its pictures' names; a new column also reverses the order.
  clickHeader(2);
  // The direction is one switch for the whole table: it was ascending after the second click on
  // "Size", so the first click on another column turns it to descending.
  EXPECT_EQ(m_pLedger->GetTableData()->GetSortColumn(), CString("MarketShield"));
  EXPECT_FALSE(m_pLedger->GetTableData()->IsAscending());
  // Descending by picture name puts "b" before "a", though the text of each of these cells is
  // empty.
  EXPECT_EQ(m_pLedger->GetTableData()->GetSortedRows()[0][2].GetPicture(), CString("b"));
  // The next build of the page sorts as the player left it.
  Build(Table(6));
  EXPECT_EQ(m_pLedger->GetTableData()->GetSortColumn(), CString("MarketShield"));
  EXPECT_FALSE(m_pLedger->GetTableData()->IsAscending());
  // A remembered column that names no header: column 0, in the remembered direction.
  State().SetLastSortColumn(20, CString("Gone"), false);
  // With "Gone" matching no header, the table sorts by its first column. The remembered direction
  // is descending, so the last of the six names, "row05", comes first.
  Build(Table(6));
  EXPECT_EQ(FirstColumn().front(), "row05");

  // Edges: a header's or a row's edge hits nothing; the last column lies outside the row.
  CGraphicalTableLedger& again = *m_pLedger->GetTable();
  // The order is noted before the presses on the edges. If one of them counted as a header click,
  // the direction would flip and the list would differ.
  std::vector<std::string> const before = FirstColumn();
  CVector4<int> const h = again.GetRealHeaderPosition()[0];
  Press(h.x, (h.y + h.w) / 2);
  Press((h.x + h.z) / 2, h.y);
  EXPECT_EQ(FirstColumn(), before) << "no sort from an edge";
  // The first click area belongs to the first row in sorted order, so its key is compared below
  // with the first name noted.
  CVector4<int> const row = again.GetRowAreas().front().first;
  Press(row.x, (row.y + row.w) / 2);
  Press((row.x + row.z) / 2, row.w);
  // Twenty pixels past the row's right edge is still inside the table, in its last column, but
  // outside the click area.
  Press(row.z + 20, (row.y + row.w) / 2);
  EXPECT_TRUE(m_pLedger->clicked.empty());
  // The same height as the presses before, now 20 pixels inside the left edge: it is the only one
  // to reach the ledger.
  Press(row.x + 20, (row.y + row.w) / 2);
  ASSERT_EQ(m_pLedger->clicked.size(), 1u);
  EXPECT_EQ(m_pLedger->clicked.front(), again.GetRowAreas().empty() ? "" : before.front());
}

TEST_F(StatisticsLedger, ShieldListsSpreadOverTheirCellAndGiveNoClickArea)
{
  Open(20);
  // Six shields of 20 pixels need 120, more than the cell's 100, so they move closer together and
  // overlap: 90 / 7 is about 12.86 pixels apart.
  EXPECT_FLOAT_EQ(CGraphicalTableLedger::ShieldSpacing(20, 6, 100), 90.0f / 7.0f);
  // Six shields of 10 need only 60 of the 100 pixels, so they stand side by side at their own
  // width.
  EXPECT_FLOAT_EQ(CGraphicalTableLedger::ShieldSpacing(10, 6, 100), 10.0f);
  SLedgerTableDefinition table;
  table.titleKey = "LEDGER_LOANS";
  table.columns = ExtentColumns({{"Allies", {0, 100}}, {"Enemies", {100, 200}}});
  table.fill = [](CTableLedgerData& data) {
    CArray<int> six, none;
    for (int i = 1; i <= 6; ++i)
      six.Add(i);
    CTableLedgerData::Row row;
    row.Add(CTableLedgerItem::Flags(six));
    // An empty list of flags is a valid cell. It adds no widget, so the six counted below all come
    // from the first column.
    row.Add(CTableLedgerItem::Flags(none));
    data.AddDataByKey(CString("only"), row, true);
  };
  CGraphicalTableLedger& shields = Build(table);
  EXPECT_TRUE(shields.GetRowAreas().empty());
  EXPECT_TRUE(shields.GetCellTexts().empty());
  ASSERT_EQ(shields.GetCellWidgets().size(), 6u);
  auto* first = dynamic_cast<CQRIcon*>(shields.GetCellWidgets().front());
  ASSERT_NE(first, nullptr);
  // The width is read from the real icon, so the expected places follow the shield's picture and
  // need no fixed size.
  int const width = first->GetSize().x;
  float const spacing = CGraphicalTableLedger::ShieldSpacing(width, 6, 100);
  float advance = 0.0f;
  for (size_t i = 0; i < 6; ++i)
  {
    auto* icon = dynamic_cast<CQRIcon*>(shields.GetCellWidgets()[i]);
    // Each shield carries the country index it was given, in the order of the list, here 1 to 6.
    EXPECT_EQ(icon->GetCustomValue(), int(i) + 1);
    EXPECT_EQ(icon->GetScope(), CString("ledger_flags"));
    EXPECT_EQ(icon->GetPositionAtScreen().x - shields.GetOffset().x, static_cast<int>(advance)) << i;
    // The fraction is dropped after each shield and not once at the end. With a spacing of 12.86
    // the places are 0, 12, 24 and 36, while cutting off only the final product would give 0, 12,
    // 25 and 38.
    advance = std::trunc(advance + spacing);
  }
}

// The table's click area lies over its icons: the pointer on a header icon or a shield finds
// that icon, for its tooltip; elsewhere the table.
TEST_F(StatisticsLedger, HeaderIconsAndShieldsAreUnderThePointerThroughTheClickArea)
{
  Open(20);
  SLedgerTableDefinition table;
  table.titleKey = "LEDGER_LOANS";
  // The header icon's scope is this text followed by the column's name, all in capitals, as the
  // check further down shows.
  table.scope = CString("Hostile_relation");
  table.columns = ExtentColumns({{"LEDGER_COUNTRY", {0, 150}}, {"ledger_CB_left", {150, 250}}});
  table.columns[1].picture = true;
  table.fill = [](CTableLedgerData& data) {
    CTableLedgerData::Row row;
    row.Add(CTableLedgerItem::FlagWithText(Tag("OSS").GetIndex(), CString("Ossmeria")));
    row.Add(CTableLedgerItem::TextAndPicture(CString(" "), CString()));
    data.AddDataByKey(CString("Ossmeria"), row, true);
  };
  CGraphicalTableLedger& built = Build(table);
  ASSERT_EQ(built.GetHeaderIcons().size(), 1u);
  // Only the flag makes a widget. The second cell has a blank text and no picture.
  ASSERT_EQ(built.GetCellWidgets().size(), 1u);
  // Moves the pointer to the middle of the widget, runs a pass and gives what the interface then
  // finds there. It returns a value, so it can only use EXPECT. The size falls back to the
  // position if the widget isn't an icon, which keeps the lambda going.
  auto under = [&](CGuiObject* widget) {
    auto* icon = dynamic_cast<CQRIcon*>(widget);
    EXPECT_NE(icon, nullptr);
    CVector2<short> const at = widget->GetPositionAtScreen(), size = icon != nullptr ? icon->GetSize() : at;
    m_Mouse.at = CPoint<int>(at.x + size.x / 2, at.y + size.y / 2);
    Pass();
    return sWin.gui->GetObjectUnderMouse();
  };
  CGuiObject* icon = built.GetHeaderIcons().front();
  EXPECT_EQ(under(icon), icon);
  EXPECT_EQ(icon->GetScope(), CString("HOSTILE_RELATIONLEDGER_CB_LEFT"));
  CGuiObject* shield = built.GetCellWidgets().front();
  EXPECT_EQ(under(shield), shield);
  EXPECT_EQ(shield->GetScope(), CString("ledger_flags"));
  // Right of the icon, in its header: the table.
  CVector2<short> const at = icon->GetPositionAtScreen();
  // The header is 100 pixels wide, and 60 pixels from the icon's left edge is past the picture but
  // still in that column.
  m_Mouse.at = CPoint<int>(at.x + 60, at.y + 5);
  Pass();
  EXPECT_EQ(sWin.gui->GetObjectUnderMouse(), &built);
  m_Mouse.at = CPoint<int>(2, 300);
  Pass();
}

TEST_F(StatisticsLedger, UpdateKeepsTheScrollAndTheOrder)
{
  Open(19);
  CGraphicalTableLedger* table = m_pLedger->GetTable();
  ASSERT_NE(table, nullptr);
  // The test needs more rows than fit, or the bar could not be set to 4 below.
  ASSERT_EQ(m_pLedger->GetTableData()->GetRows().size(), 24u);
  // Column 1 of this page is "Last year". One click from the default order sorts it descending.
  CVector4<int> const h = table->GetRealHeaderPosition()[1];
  Press((h.x + h.z) / 2, (h.y + h.w) / 2);
  table->GetScrollbar()->SetValue(4.0f, true);
  Pass();
  std::vector<std::string> const order = FirstColumn();
  m_pLedger->Update();
  Pass();
  // From here on the table is asked for again and not read through the earlier pointer, which may
  // refer to a table that Update has replaced.
  ASSERT_NE(m_pLedger->GetTable(), nullptr);
  EXPECT_NE(m_pLedger->GetTable(), nullptr);
  EXPECT_EQ(m_pLedger->GetTable()->GetScrollbar()->GetValue(), 4.0f);
  EXPECT_EQ(m_pLedger->GetTable()->GetFirstRow(), 4);
  EXPECT_EQ(m_pLedger->GetTableData()->GetSortColumn(), CString("Last year"));
  EXPECT_FALSE(m_pLedger->GetTableData()->IsAscending());
  EXPECT_EQ(FirstColumn(), order);
}

TEST_F(StatisticsLedger, TheRingTheChaptersAndThePagesFrames)
{
  // A year of each series, so that the graph pages have their frame.
  for (CGraphStatistics* series : {&State().GetIncomeStatistics(), &State().GetNationSizeStatistics(),
                                   &State().GetInflationStatistics()})
    series->AddDataByKey(CString("VAR"), 5, 1499);
  // Page 27 is the last, so the next button wraps to page 0 and the previous button wraps back
  // again.
  Open(27);
  Click("next_button");
  EXPECT_EQ(m_pLedger->GetPage(), 0);
  EXPECT_EQ(PageNumber(), "1");
  Click("previous_button");
  EXPECT_EQ(m_pLedger->GetPage(), 27);
  EXPECT_EQ(PageNumber(), "28");
  std::vector<int> pages;
  for (char const* chapter : {"ledger_national_stastistics", "ledger_national_comparison", "ledger_economics",
                              "ledger_military_statistics", "ledger_relations"})
  {
    Click(chapter);
    pages.push_back(m_pLedger->GetPage());
  }
  // A chapter button jumps to the first page of its chapter, whatever page is open. The chapters
  // don't follow the buttons' order: the first button leads to page 7 and the second to page 0.
  EXPECT_EQ(pages, (std::vector<int>{7, 0, 18, 14, 25}));
  struct
  {
    int page;
    bool overlay, small, graph;
  } const frames[] = {{9, false, true, false}, {13, false, false, false}, {6, false, false, true},
                      {22, false, false, true}, {23, false, false, true}, {18, true, false, false},
                      {0, true, false, false}};
  // A page has at most one of the three frames. Page 13 has none, so moving to it must also hide
  // the small frame that page 9 showed before it.
  for (auto const& f : frames)
  {
    m_pLedger->SetCurrentLedger(f.page);
    EXPECT_EQ(Shown("ledger_overlay"), f.overlay) << f.page;
    EXPECT_EQ(Shown("ledger_overlay_small"), f.small) << f.page;
    EXPECT_EQ(Shown("graph_background"), f.graph) << f.page;
  }
  m_pLedger->SetCurrentLedger(22);
  CInstantTextBox* label = m_pLedger->GetWindow()->GetSubWindow(CString("graph_background"))->GetInstantTextBox(CString("graph_label"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetString(), LedgerText("LEDGER_NEIGHBOUR"));
  // Opened at a graph page: the notice of no data stays hidden.
  Open(23);
  EXPECT_TRUE(Shown("graph_background"));
  EXPECT_FALSE(Shown("no_graph_data"));
  EXPECT_FALSE(Shown("ledger_overlay"));
  for (CGraphStatistics* series : {&State().GetIncomeStatistics(), &State().GetNationSizeStatistics(),
                                   &State().GetInflationStatistics()})
    series->Clear();
  // Without a series: stepping to a graph page shows the notice in the frame's place; opening
  // at one shows neither.
  Open(5);
  Click("next_button");
  EXPECT_EQ(m_pLedger->GetPage(), 6);
  EXPECT_TRUE(Shown("no_graph_data"));
  EXPECT_FALSE(Shown("graph_background"));
  Open(6);
  EXPECT_FALSE(Shown("no_graph_data"));
  EXPECT_FALSE(Shown("graph_background"));
}

TEST_F(StatisticsLedger, TheGraphButtonsStepTheKeySetThroughItsRing)
{
  // A graph page shows its frame only when its series has data, and the buttons pressed below sit
  // in that frame.
  State().GetIncomeStatistics().AddDataByKey(CString("VAR"), 5, 1499);
  Open(22);
  std::vector<int> sets;
  for (int i = 0; i < 4; ++i)
  {
    // The button is looked up again before each press, so the loop doesn't depend on the window
    // keeping the same widget.
    TButton* button = m_pLedger->GetWindow()->GetSubWindow(CString("graph_background"))->GetButton(CString("prev_graph_button"));
    ASSERT_NE(button, nullptr);
    CVector2<short> const at = button->GetPositionAtScreen(), size = button->GetSize();
    Press(at.x + size.x / 2, at.y + size.y / 2);
    sets.push_back(m_pLedger->GetGraphSet());
  }
  // The "prev" button counts up: from set 0 to 1, 2 and 3, then round to 0. The "next" button
  // counts down, so one press on it from 0 gives 3.
  EXPECT_EQ(sets, (std::vector<int>{1, 2, 3, 0}));
  TButton* back = m_pLedger->GetWindow()->GetSubWindow(CString("graph_background"))->GetButton(CString("next_graph_button"));
  CVector2<short> const at = back->GetPositionAtScreen(), size = back->GetSize();
  Press(at.x + size.x / 2, at.y + size.y / 2);
  EXPECT_EQ(m_pLedger->GetGraphSet(), 3);
  CInstantTextBox* label = m_pLedger->GetWindow()->GetSubWindow(CString("graph_background"))->GetInstantTextBox(CString("graph_label"));
  EXPECT_EQ(label->GetString(), LedgerText("LEDGER_ENEMIES"));
  // The player's curve first, in white.
  ASSERT_NE(m_pLedger->GetGraphData(), nullptr);
  ASSERT_GE(m_pLedger->GetGraphData()->GetCurves().GetSize(), 1);
  EXPECT_EQ(m_pLedger->GetGraphData()->GetCurves()[0].GetName(), Player().GetName());
  // A new window starts with the neighbours.
  Open(22);
  // The chosen set belongs to the ledger window, unlike the sort order, which the game state
  // keeps.
  EXPECT_EQ(m_pLedger->GetGraphSet(), 0);
  State().GetIncomeStatistics().Clear();
}

TEST_F(StatisticsLedger, KeySetsChooseThePlayerThenTheirCountriesInListOrder)
{
  CCountry& player = Player();
  // Turns a tag into the country's index, which is the order the lists are compared by below.
  auto index = [](CString const& tag) { return Tag(tag.GetCharPtr()).GetIndex(); };
  for (int set = 0; set < 4; ++set)
  {
    std::vector<SLedgerGraphKey> const keys = LedgerGraphKeys(set);
    ASSERT_FALSE(keys.empty()) << set;
    EXPECT_EQ(keys.front().first, CString(player.GetTag().GetTag())) << set;
    EXPECT_EQ(keys.front().second, player.GetName()) << set;
    // The player's own key takes the first of the eight places, which leaves at most seven for
    // other countries.
    EXPECT_LE(keys.size(), 8u) << set;
    // Starts at 1 because key 0 is the player, who is there without meeting the set's condition.
    for (size_t k = 1; k < keys.size(); ++k)
    {
      CCountry* country = Tag(keys[k].first.GetCharPtr()).GetCountry();
      ASSERT_NE(country, nullptr) << keys[k].first.GetStdString();
      EXPECT_EQ(keys[k].second, country->GetName());
      CDiplomacyStatus* relation = player.GetRelation(country->GetTag());
      if (set == 0)
      {
        EXPECT_TRUE(player.IsNeighbour(country->GetTag())) << keys[k].first.GetStdString();
      }
      if (set == 1)
      {
        EXPECT_TRUE(country->GetCapitalLocation()->IsDiscovered(player.GetTag()));
        // The player stands first whatever its size, so the order by size is only checked from the
        // second other country on.
        if (k > 1)
        {
          CCountry* before = Tag(keys[k - 1].first.GetCharPtr()).GetCountry();
          int const a = before->GetOwnedProvinces().GetSize(), b = country->GetOwnedProvinces().GetSize();
          // More provinces come first, and between equals the higher index. Two countries of five
          // provinces with the indexes 9 and 12 are listed as 12, then 9, the reverse of the list
          // order of the other sets.
          EXPECT_TRUE(a > b || (a == b && index(keys[k - 1].first) > index(keys[k].first))) << "largest first";
        }
      }
      if (set == 2)
      {
        EXPECT_TRUE(relation != nullptr && relation->HasFriendlyAgreement());
      }
      if (set == 3)
      {
        EXPECT_TRUE(relation != nullptr && relation->GetWar() != nullptr);
      }
      if (set != 1 && k > 1)
      {
        // The remaining sets go by rising index, so when there are too many countries, the ones
        // with low indexes are kept.
        EXPECT_LT(index(keys[k - 1].first), index(keys[k].first)) << "list order";
      }
    }
  }
  // Neighbours: every neighbour of the list is there while fewer than eight are.
  int neighbours = 0;
  for (int i = 0; i < State().GetMaxNumberOfCountries(); ++i)
    if (CCountry* c = State().GetCountryAt(i); c != nullptr && c != &player && player.IsNeighbour(c->GetTag()))
      ++neighbours;
  // The player adds one and the total stops at eight: 3 neighbours give 4 keys, and 12 give 8.
  EXPECT_EQ(LedgerGraphKeys(0).size(), std::min<size_t>(8, 1 + size_t(neighbours)));
  // With no neighbour at all, the checks on set 0 would pass without having tested a country.
  EXPECT_GT(neighbours, 0) << "the sample gives the player neighbours";
}

TEST_F(StatisticsLedger, TheLegendBreaksAtItsFifthEntryAndItsBoxesHideAndShowTheirCurves)
{
  // Eight countries with a series each, all neighbours' key set replaced by the series' own
  // keys: the graph is drawn from the data the test fills.
  Open(22);
  CFixedWindow* background = m_pLedger->GetWindow()->GetSubWindow(CString("graph_background"));
  ASSERT_NE(background, nullptr);
  CGraphLedgerData data(640, 400);
  CGraphStatistics series;
  std::vector<std::pair<CString, CString>> keys;
  for (int k = 0; k < 8; ++k)
  {
    std::string const tag = "K" + std::to_string(k) + "X";
    for (int year = 1453; year <= 1460; ++year)
      series.AddDataByKey(CString(tag.c_str()), 4 * k + year - 1453, year);
    keys.emplace_back(CString(tag.c_str()), CString(("Land " + std::to_string(k)).c_str()));
  }
  FillLedgerGraph(data, series, keys, m_pLedger->GetPalette());
  // The interface owns the graph: killed, its next pass deletes it.
  CGraphLedgerGraphics& graph = *new CGraphLedgerGraphics(&data, *sWin.gui, *sWin.graphics, CVector2<int>(640, 380),
                                                          CVector2<int>(152, 319), background, m_pLedger.get());
  graph.Show();
  Pass();
  Pass();
  ASSERT_EQ(graph.GetLegendEntries().size(), 8u);
  EXPECT_EQ(graph.GetCurveLines().size(), 8u);
  // The band's top is 380 / 2 = 190 pixels above the y handed to the graph: 319 - 190 = 129. The x
  // is used as it is.
  EXPECT_EQ(graph.GetBandTopLeft(), CVector2<int>(152, 129));
  std::vector<CVector2<short>> places;
  for (CFixedWindow* entry : graph.GetLegendEntries())
    places.push_back(entry->GetPosition());
  CVector2<short> const template_ = background->GetSubWindow(CString("graph_entry"))->GetPosition();
  short const width = background->GetSubWindow(CString("graph_entry"))->GetSize().x;
  short const height = background->GetSubWindow(CString("graph_entry"))->GetSize().y;
  // Four entries fill a row. The fifth, i = 4, starts the second row: 4 % 4 = 0 puts it back in
  // the first column, one template height lower. The seventh, i = 6, is two widths to the right of
  // it.
  for (size_t i = 0; i < 8; ++i)
    EXPECT_EQ(places[i], CVector2<short>(static_cast<short>(template_.x + 10 + width * static_cast<short>(i % 4)),
                                         static_cast<short>(template_.y + (i < 4 ? 0 : height))))
        << i;
  // Each sample: 30 pixels ending 5 left of its label.
  for (size_t i = 0; i < 8; ++i)
    EXPECT_EQ(graph.GetLegendLines()[i]->GetPointCount(), 2) << i;
  // A real click on the second entry's box hides its curve; a second brings it back.
  CCheckBox* box = graph.GetLegendEntries()[1]->GetCheckbox(CString("checkbox"));
  ASSERT_NE(box, nullptr);
  // Both presses use this one place, so the entry and its box must stay where they are while the
  // curve goes and comes back.
  CVector2<short> const at = box->GetPositionAtScreen(), size = box->GetSize();
  Press(at.x + size.x / 2, at.y + size.y / 2);
  EXPECT_EQ(graph.GetCurveLines().size(), 7u);
  EXPECT_EQ(std::count(graph.GetVisibleNames().begin(), graph.GetVisibleNames().end(), CString("Land 1")), 0);
  Press(at.x + size.x / 2, at.y + size.y / 2);
  EXPECT_EQ(graph.GetCurveLines().size(), 8u);
  // The graph was given the address of data, which lives only as long as this test. It is killed
  // and a pass is run here, so that the interface has let it go before the data disappears.
  graph.KillObject();
  Pass();
  EXPECT_EQ(background->GetSubWindow(CString("Land 1")), nullptr) << "the entries go with the graph";
}

TEST_F(StatisticsLedger, TheAutoSendBoxShowsTheFlagAndAClickTogglesItOnce)
{
  CCountry& player = Player();
  bool const flag = player.GetAutoSendingMerchants();
  for (bool set : {false, true})
  {
    // The flag is set before the ledger opens, because the box takes its state from it at that
    // time.
    player.SetAutoSendingMerchants(set);
    Open(21);
    CCheckBox* box = m_pLedger->GetWindow()->GetCheckbox(CString("checkbox_autosend"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->IsDown(), set);
    // Putting the box in its first state must not run the click's action, or opening the page
    // would flip the player's flag.
    EXPECT_EQ(player.GetAutoSendingMerchants(), set) << "setting the box leaves the flag";
    EXPECT_TRUE(box->IsVisible());
    CVector2<short> const at = box->GetPositionAtScreen(), size = box->GetSize();
    Press(at.x + size.x / 2, at.y + size.y / 2);
    // Press sends a down and an up event, and only one of the two may count. Two toggles would
    // leave the flag as it was.
    EXPECT_EQ(player.GetAutoSendingMerchants(), !set) << "one click, one toggle";
  }
  player.SetAutoSendingMerchants(flag);
  Open(20);
  EXPECT_FALSE(Shown("checkbox_autosend"));
}

TEST_F(StatisticsLedger, RowClicksSelectCentreOpenAndPostAsTheirPageSays)
{
  CCountry& player = Player();
  CProvince* capital = player.GetCapitalLocation();
  ASSERT_NE(capital, nullptr);
  // Gives the numbers of the selected provinces and passes over anything else selected.
  auto selected = [] {
    std::vector<int> ids;
    for (CSelectable* s : sIdler->GetSelection())
      if (auto* province = dynamic_cast<CProvince*>(s))
        ids.push_back(province->GetID());
    return ids;
  };
  // Calls the row's handler directly on a given page, with no table click behind it. The selection
  // and the close flag are cleared after opening, so what the checks find comes from this one
  // call. The default x of -1 lies left of the screen.
  auto click = [&](int page, CString const& key, int x = -1) {
    Open(page);
    sIdler->GetSelection().DeselectAll();
    sIdler->GetPanels()->closeLedgerRequested = false;
    CTableLedgerItem item = CTableLedgerItem::TextAndPicture(key, CString());
    // The handler goes by the item's key and not by its text, so the key has to be set as well.
    item.SetKey(key);
    m_Mouse.at = CPoint<int>(x, 200);
    m_pLedger->KeyHasBeenClicked(item, &m_Mouse);
  };
  // Page 0: a name no country has closes without selecting.
  click(0, CString("Nowhere"));
  EXPECT_TRUE(selected().empty());
  EXPECT_TRUE(sIdler->GetPanels()->closeLedgerRequested);
  // The player's own name: its capital selected, and closed.
  click(0, player.GetName());
  EXPECT_EQ(selected(), std::vector<int>{capital->GetID()});
  EXPECT_TRUE(sIdler->GetPanels()->closeLedgerRequested);
  // Page 7: the province selected, its view open, closed.
  click(7, CString(std::to_string(capital->GetID()).c_str()));
  // Page 7 names its rows by province number written as text, while page 0 uses the country's
  // name.
  EXPECT_EQ(selected(), std::vector<int>{capital->GetID()});
  EXPECT_TRUE(sIdler->GetPanels()->provinceView->IsShown());
  EXPECT_TRUE(sIdler->GetPanels()->closeLedgerRequested);
  // Pages 14 and 15: a key of no unit of the player does nothing.
  for (int page : {14, 15})
  {
    click(page, CString("999999"));
    EXPECT_FALSE(sIdler->GetPanels()->closeLedgerRequested) << page;
  }
  // Page 21 over a table: the priority column steps the player's priority, another column
  // sends a merchant when one may be sent.
  CProvince* seat = nullptr;
  // Takes the first province that holds a centre of trade. Numbers without a province give null
  // and are passed over.
  for (int id = 1; id < 4096 && seat == nullptr; ++id)
    if (CProvince* p = State().GetProvince(id); p != nullptr && p->GetCenterOfTrade() != nullptr)
      seat = p;
  ASSERT_NE(seat, nullptr) << "a centre of trade on the sample map";
  CCenterOfTrade* centre = seat->GetCenterOfTrade();
  CCoTMerchant* merchant = centre->AccessMerchant(State().GetPlayer());
  ASSERT_NE(merchant, nullptr);
  int const priority = merchant->GetPriority();
  // The priority is set to a known value, with the old one kept for the end of the test.
  merchant->SetPriority(3);
  CString const key(std::to_string(seat->GetID()).c_str());
  auto onTable = [&](int column) {
    Open(21);
    CGraphicalTableLedger& table = Build(Table(1));
    // A column of -1 becomes the largest size_t, so the size check fails and an empty rectangle is
    // used. The pointer is then at x = 0, left of the table, which begins at 152.
    CVector4<int> const h = table.GetRealHeaderPosition().size() > size_t(column) ? table.GetRealHeaderPosition()[size_t(column)]
                                                                                  : CVector4<int>(0, 0, 0, 0);
    CTableLedgerItem item = CTableLedgerItem::TextAndPicture(key, CString());
    item.SetKey(key);
    gPosted.clear();
    // The handler learns the column from the pointer's x, so the pointer is set to the middle of
    // that header. The height doesn't need to match a row here, because the handler is called
    // directly.
    m_Mouse.at = CPoint<int>((h.x + h.z) / 2, 200);
    m_pLedger->KeyHasBeenClicked(item, &m_Mouse);
  };
  // The test table has four columns: the priority column is the fifth of the real page, so
  // the fourth real rectangle's neighbour is laid on for it.
  {
    Open(21);
    SLedgerTableDefinition five = Table(1);
    five.columns = ExtentColumns({{"A", {0, 100}}, {"B", {100, 200}}, {"C", {200, 300}}, {"D", {300, 400}},
                                  {"E", {400, 500}}});
    CGraphicalTableLedger& table = Build(five);
    CVector4<int> const h = table.GetRealHeaderPosition()[4];
    CTableLedgerItem item = CTableLedgerItem::TextAndPicture(key, CString());
    item.SetKey(key);
    gPosted.clear();
    m_Mouse.at = CPoint<int>((h.x + h.z) / 2, 200);
    m_pLedger->KeyHasBeenClicked(item, &m_Mouse);
    EXPECT_EQ(gPosted, std::vector<std::string>{"change_cot_priority"});
    EXPECT_FALSE(sIdler->GetPanels()->closeLedgerRequested);
  }
  CFixedPoint const merchants = player.GetAmountOfEnvoys(ENVOY_MERCHANT);
  // AddEnvoy adds to what is there, so the difference brings the count to 5: a player with 2
  // merchants gets 3 more.
  player.AddEnvoy(ENVOY_MERCHANT, CFixedPoint(5) - merchants);
  ASSERT_TRUE(player.CanPlaceMerchant(centre));
  onTable(0);
  EXPECT_EQ(gPosted, std::vector<std::string>{"send_merchant"});
  // Adding the negative of the present count brings it to 0, so the same click as before now has
  // no merchant to send.
  player.AddEnvoy(ENVOY_MERCHANT, -player.GetAmountOfEnvoys(ENVOY_MERCHANT));
  ASSERT_FALSE(player.CanPlaceMerchant(centre));
  onTable(0);
  EXPECT_TRUE(gPosted.empty()) << "no merchant to send";
  // Outside every column: nothing.
  onTable(-1);
  EXPECT_TRUE(gPosted.empty());
  // Adds the kept count less the present one, which restores the player's merchants for the tests
  // that follow.
  player.AddEnvoy(ENVOY_MERCHANT, merchants - player.GetAmountOfEnvoys(ENVOY_MERCHANT));
  merchant->SetPriority(priority);
  // Orders from page 21 leave the ledger open, unlike the clicks on pages 0 and 7 above.
  EXPECT_FALSE(sIdler->GetPanels()->closeLedgerRequested);
}

TEST_F(StatisticsLedger, ALayoutWithoutTheFrameKeepsTheTitleAndShowsNoTable)
{
  // A copy of the ledger's layout without "ledger_LR", read by an interface of its own.
  std::string layout = ReadText("interface/ledger.gui");
  size_t const line = layout.find("positionType = { name = \"ledger_LR\"");
  ASSERT_NE(line, std::string::npos);
  // Erases from the entry to the end of its line and leaves the line break, so the entry must
  // stand on one line for the rest of the layout to stay readable.
  layout.erase(line, layout.find('\n', line) - line);
  std::filesystem::path const copy = std::filesystem::temp_directory_path() / "ledger_without_lr.gui";
  // The stream is a temporary that closes at the end of this statement, so the copy is complete on
  // disk before the interface reads it.
  std::ofstream(copy) << layout;
  {
    CQRVGui gui(*sWin.graphics, sWin.guiSettings);
    for (std::string const& file : {std::string("interface/gallery.gui"), copy.string()})
    {
      CReader reader(new CTextLexer(CString(file.c_str())), "UNNAMED_SESSION");
      gui.Read(reader);
    }
    // Comes after both files are read, so the ledger's layout and the gallery it may draw on are
    // in place.
    gui.InitGUI();
    {
      // The inner braces end the ledger before the interface it was built on.
      CStatisticsLedger ledger(&gui, sWin.graphics.get(), &sIdler->GetSet(), sIdler, 18);
      ledger.Open();
      EXPECT_EQ(ledger.GetTable(), nullptr);
      // The rows are filled even though there is no frame to show them in, so the data exists
      // without a table.
      EXPECT_NE(ledger.GetTableData(), nullptr);
      ASSERT_NE(ledger.GetWindow(), nullptr);
      EXPECT_EQ(ledger.GetWindow()->GetInstantTextBox(CString("header"))->GetString(),
                LedgerText("LEDGER_INCOME_OVERVIEW"));
    }
  }
  std::filesystem::remove(copy);
  // The game's interface object is the program's again.
  CGui::_pGui = sWin.gui.get();
}
}  // namespace

namespace
{
TEST_F(StatisticsLedger, BuildingButtonsChooseTheirTypeAndTellWhyTheyCannot)
{
  std::vector<CBuilding*> const types = LedgerButtonBuildings();
  ASSERT_EQ(types.size(), 6u);
  CBuilding* temple = types[0];
  CBuilding* fortress = types[2];
  // Vardholm without its temple: the temple may go there as the fortress may.
  CProvince* vardholm = State().GetProvince(1);
  // The test must find the temple here, because it puts one back at the end.
  ASSERT_TRUE(vardholm->HasBuilding(temple));
  vardholm->RemoveBuilding(temple, false);
  ASSERT_EQ(LedgerBuildingIconFrame(&Player(), temple), LEDGER_ICON_BUILDABLE);
  ASSERT_EQ(LedgerBuildingIconFrame(&Player(), fortress), LEDGER_ICON_BUILDABLE);

  Open(9);
  // The lists are read afresh on each call, since a press on a button replaces all of them.
  auto buttons = [this] {
    std::vector<CButton*> out;
    for (CButton* button : m_pLedger->GetBuildingButtons())
      out.push_back(button);
    return out;
  };
  auto icons = [this] {
    std::vector<CQRIcon*> out;
    for (CQRIcon* icon : m_pLedger->GetBuildingIcons())
      out.push_back(icon);
    return out;
  };
  auto frames = [&] {
    std::vector<int> out;
    for (CQRIcon* icon : icons())
      out.push_back(icon->GetFrame());
    return out;
  };
  auto header = [this] { return m_pLedger->GetWindow()->GetInstantTextBox(CString("header"))->GetString().GetStdString(); };
  auto headers = [this] {
    std::vector<std::string> out;
    for (CTableLedgerData::SHeader const& h : m_pLedger->GetTableData()->GetHeaders())
      out.push_back(h.text.GetStdString());
    return out;
  };
  // The marks as the player's technology and provinces have them; the temple selected.
  std::vector<int> expected;
  for (CBuilding* type : types)
    expected.push_back(LedgerBuildingIconFrame(&Player(), type));
  // The selected mark takes the place of the buildable one, so a selected type doesn't show that
  // it could also be built.
  expected[0] = LEDGER_ICON_SELECTED;
  EXPECT_EQ(frames(), expected);
  std::vector<CButton*> shown = buttons();
  for (size_t n = 0; n < shown.size(); ++n)
  {
    EXPECT_EQ(shown[n]->GetFrame(), types[n]->GetIndex());
    // A button is disabled in just two cases: the technology is missing, or no province can take
    // the building.
    EXPECT_EQ(shown[n]->GetState() == BUTTON_DISABLED, expected[n] == LEDGER_ICON_NO_TECHNOLOGY || expected[n] == LEDGER_ICON_NOWHERE);
    EXPECT_EQ(shown[n]->GetScope().GetStdString(), "ledger_" + types[n]->GetKey().GetStdString());
    // The buttons stand 44 pixels apart in the order of the types, so the third is 88 to the right
    // of the first.
    EXPECT_EQ(shown[n]->GetPositionAtScreen().x, shown[0]->GetPositionAtScreen().x + 44 * int(n));
  }
  // On opening, the temple is marked as selected but the table is still the general one. The
  // economic table comes only with the press below.
  EXPECT_EQ(m_pLedger->GetBuildingCategory(), LEDGER_BUILDINGS_OTHER);

  // Real presses on two buttons, one after the other: each kills itself in its own click.
  auto press = [&](size_t n) {
    CVector2<short> const at = buttons()[n]->GetPositionAtScreen(), size = buttons()[n]->GetSize();
    Press(at.x + size.x / 2, at.y + size.y / 2);
  };
  press(0);
  EXPECT_EQ(m_pLedger->GetSelectedBuilding(), temple->GetIndex());
  EXPECT_EQ(m_pLedger->GetBuildingCategory(), LEDGER_BUILDINGS_ECONOMIC);
  EXPECT_EQ(headers(), (std::vector<std::string>{"Province", "Tax", "Output", "Risk", "Culture", "Religion"}));
  EXPECT_NE(header().find(temple->GetName().GetStdString()), std::string::npos) << header();
  // The pointers in shown are from before the press, so they are only compared here and not
  // followed.
  EXPECT_NE(buttons()[0], shown[0]) << "built anew";
  press(2);
  EXPECT_EQ(m_pLedger->GetSelectedBuilding(), fortress->GetIndex());
  EXPECT_EQ(m_pLedger->GetBuildingCategory(), LEDGER_BUILDINGS_MILITARY);
  EXPECT_EQ(headers(), (std::vector<std::string>{"Province", "Tax", "Men", "Culture", "Religion", "Ft."}));
  EXPECT_NE(header().find(fortress->GetName().GetStdString()), std::string::npos) << header();
  // Choosing the fortress gives the temple its buildable mark back. Only one type is selected at a
  // time.
  expected[0] = LEDGER_ICON_BUILDABLE;
  expected[2] = LEDGER_ICON_SELECTED;
  EXPECT_EQ(frames(), expected);
  // Choosing a type only changes the table. An order is posted later, when the dialog is accepted.
  EXPECT_TRUE(gPosted.empty());

  // Tooltips: under the pointer, the cost and months; elsewhere the asked one's reason.
  CVector2<short> const at = buttons()[2]->GetPositionAtScreen();
  m_Mouse.at = CPoint<int>(at.x + 20, at.y + 20);
  Pass();
  Pass();
  std::string const cost = fortress->GetName().GetStdString() + "\n" +
                           ConfirmBuildingTexts::CostMonths(Player(), fortress).GetStdString() + "\n" +
                           fortress->GetFullDescription().GetStdString();
  // The answer depends on where the pointer is as well as on the icon asked about: with the
  // pointer on this button it is the cost, and with the pointer away the same icon gives a reason.
  EXPECT_EQ(m_pLedger->GetToolTipForBuildings(icons()[2]).GetStdString(), cost);
  m_Mouse.at = CPoint<int>(2, 300);
  Pass();
  Pass();
  for (size_t n = 0; n < types.size(); ++n)
  {
    std::string const said = m_pLedger->GetToolTipForBuildings(icons()[n]).GetStdString();
    if (expected[n] == LEDGER_ICON_NO_TECHNOLOGY)
      EXPECT_EQ(said, LedgerText("LEDGER_CANT_BUILD_THIS_TECH").GetStdString()) << n;
    else if (expected[n] == LEDGER_ICON_NOWHERE)
      EXPECT_EQ(said, LedgerText("LEDGER_CANT_BUILD_THIS_FULL").GetStdString()) << n;
    else
      EXPECT_EQ(said, LedgerText("LEDGER_CANT_BUILD_THIS").GetStdString()) << n;
  }
  EXPECT_EQ(m_pLedger->GetToolTipForBuildings(nullptr), LedgerText("LEDGER_CANT_BUILD_THIS"));

  // A row asks for the fortress there; Agree posts once.
  size_t const before = sIdler->GetUpdateables().GetSize();
  CTableLedgerItem item = CTableLedgerItem::TextAndPicture(CString("1"), CString());
  // The key is the province's number, here 1 for Vardholm. The building comes from the type
  // selected on the page.
  item.SetKey(CString("1"));
  m_pLedger->KeyHasBeenClicked(item, &m_Mouse);
  // The click itself posts nothing. It adds a dialog at the end of the idler's list, which is
  // where the next line looks for it.
  ASSERT_EQ(sIdler->GetUpdateables().GetSize(), int(before) + 1);
  auto* dialog = dynamic_cast<CConfirmBuilding*>(sIdler->GetUpdateables().GetTailData());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetBuilding(), fortress);
  EXPECT_EQ(dialog->GetProvince(), vardholm);
  dialog->OnAccept();
  // A second accept, as from a quick double click, must not post the order again.
  dialog->OnAccept();
  EXPECT_EQ(gPosted, std::vector<std::string>{"constructbuilding"});

  // Another page hides them; page 9 shows them again.
  m_pLedger->NextLedger();
  // On another page the buttons and icons still exist but are hidden.
  for (CButton* button : buttons())
    EXPECT_FALSE(button->IsVisible());
  for (CQRIcon* icon : icons())
    EXPECT_FALSE(icon->IsVisible());
  m_pLedger->LastLedger();
  ASSERT_EQ(buttons().size(), 6u);
  EXPECT_TRUE(buttons()[0]->IsVisible());
  EXPECT_TRUE(icons()[0]->IsVisible());
  m_pLedger.reset();
  Pass();
  // Puts the temple back, since the game is shared with the tests that follow.
  vardholm->AddBuilding(temple, false);
}
}  // namespace

namespace
{
TEST_F(StatisticsLedger, AShieldOnTheOpenCentresPageOffersToSendAMerchant)
{
  // The page the idler keeps is not the page shown: the open ledger's page decides.
  sIdler->CloseStatisticsLedger(3);
  sIdler->GetPanels()->closeLedgerRequested = false;
  Open(21);  // Ossgard's centre, under its owner's shield
  STooltipOwners& owners = sIdler->AccessTooltipOwners();
  // The idler's own pointer is kept and put back at the end, because the test's ledger is
  // destroyed in TearDown and must not stay behind as the owner.
  CStatisticsLedger* const kept = owners.ledger;
  owners.ledger = m_pLedger.get();
  CGuiObject* shield = nullptr;
  // The loop runs to the end, so with several shields on the page the last one is used.
  for (CGuiObject* widget : m_pLedger->GetTable()->GetCellWidgets())
    if (widget->GetScope() == CString("ledger_flags"))
      shield = widget;
  ASSERT_NE(shield, nullptr);
  std::string const offer = LedgerText("LEDGER_CLICK_TO_SEND_MERCHANT").GetStdString();
  // Searching backwards from position 0 finds the offer only at the very start, so this checks how
  // the tooltip begins and lets more text follow.
  EXPECT_EQ(sIdler->GetInterfaceToolTip(shield).m_Delayed.GetStdString().rfind(offer, 0), 0u);
  // Hidden, it is as good as closed: the kept page answers.
  m_pLedger->Hide();
  // The same shield gives an empty text now, because the kept page 3 is not the centres' page and
  // makes no offer.
  EXPECT_EQ(sIdler->GetInterfaceToolTip(shield).m_Delayed.GetStdString(), "");
  owners.ledger = kept;
  sIdler->CloseStatisticsLedger(0);
  sIdler->GetPanels()->closeLedgerRequested = false;
}
}  // namespace
