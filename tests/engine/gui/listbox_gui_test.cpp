// List boxes on a real window: rows scrolled by whole rows and by pixels, the wheel, the
// maximum row count of pixel mode (the dropped row is deleted), everything fitting, anchoring,
// flat rows, a row handler that rebuilds its own list inside the input pass, and list boxes
// as window children with their records' inheritance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/fixedwindow.h"
#include "engine/gui/listboxtype.h"
#include "engine/gui/overlappingelementsbox.h"
#include "engine/gui/scrollbar.h"
#include "engine/gui/standardlistbox.h"
#include "guiwindow.h"
#include "testsprites.h"

namespace
{
using namespace guitest;

// The screen is 320 x 240. Rows are windows without a background, as high as their record.
std::string const kRecords = R"(guitypes = {
  scrollbarType = {
    name = "rows_bar"
    slider = "thumb" track = "strip" leftButton = "less" rightButton = "more"
    size = { x = 24 y = 100 } maxValue = 1 stepSize = 1 horizontal = 0
    guiButtonType = { name = "thumb" quadTextureSprite = "GFX_test_button" }
    guiButtonType = { name = "strip" quadTextureSprite = "GFX_test_strip" }
    guiButtonType = { name = "less" quadTextureSprite = "GFX_test_button" }
    guiButtonType = { name = "more" quadTextureSprite = "GFX_test_button" }
  }
  windowType = { name = "row20" position = { x = 1 y = 1 } size = { x = 100 y = 20 } }
  windowType = { name = "row30" position = { x = 1 y = 1 } size = { x = 100 y = 30 } }
  windowType = { name = "row0" position = { x = 1 y = 1 } size = { x = 100 y = 0 } }
  listBoxType = { name = "list" position = { x = 10 y = 10 } size = { x = 150 y = 100 } scrollbarType = "rows_bar"
                  borderSize = { x = 4 y = 4 } }
  listBoxType = { name = "flush" position = { x = 10 y = 10 } size = { x = 150 y = 100 } scrollbarType = "rows_bar" }
  listBoxType = { name = "barless" position = { x = 10 y = 10 } size = { x = 150 y = 100 } }
  listBoxType = { name = "corner" position = { x = -200 y = -100 } size = { x = 150 y = 100 } orientation = "LOWER_RIGHT" }
  listBoxType = { name = "lower" position = { x = -200 y = -100 } size = { x = 150 y = 100 } orientation = "lower_right" }
  listBoxType = { name = "child" parent = "list" step = 7 orientation = "CENTER" }
  listBoxType = { name = "grandchild" parent = "child" }
  windowType = { name = "tile50" position = { x = 1 y = 1 } size = { x = 50 y = 20 }
                 guiButtonType = { name = "tile_face" quadTextureSprite = "GFX_test_button" } }
  OverlappingElementsBoxType = { name = "row_left" position = { x = 5 y = 150 } size = { x = 200 y = 40 } format = left spacing = 1 }
  OverlappingElementsBoxType = { name = "row_right" size = { x = 200 y = 40 } format = right spacing = 1 }
  OverlappingElementsBoxType = { name = "row_centre" size = { x = 200 y = 40 } format = centre spacing = 1 }
  OverlappingElementsBoxType = { name = "row_center" size = { x = 200 y = 40 } format = center spacing = 1 }
  OverlappingElementsBoxType = { name = "row_wide" size = { x = 400 y = 40 } spacing = 10 }
  windowType = {
    name = "holder"
    position = { x = 5 y = 5 } size = { x = 300 y = 200 }
    listBoxType = { name = "games" position = { x = 10 y = 10 } size = { x = 150 y = 100 } scrollbarType = "rows_bar" }
    OverlappingElementsBoxType = { name = "hand" position = { x = 10 y = 120 } size = { x = 200 y = 40 } }
  }
}
)";

// Counts destructors run by CRow, so a test can tell a row that was really deleted from one merely
// removed. SetUp sets it back to 0 for each test.
int gRowsDeleted = 0;

// A row that counts its deletions and may run a handler of its own.
class CRow : public CStandardlistboxItem
{
public:
  // The index is a tag given by the test and stays with the row. It differs from the row's place
  // in the list once earlier rows are gone.
  CRow(CGui& gui, char const* layout, int index) : CStandardlistboxItem(gui, gui.GetNullGraphicsSet(), CString(layout)), index(index) {}
  ~CRow() override { ++gRowsDeleted; }
  int index;
  int clicks = 0;
};

// A mouse whose wheel the test turns.
class CWheelMouse : public CTestMouse
{
public:
  int GetRelMouseWheel() override { return wheel; }
  int wheel = 0;
};

// Reads the records into a new interface for each test and builds list boxes from them. Wheel
// turns go straight to one box; only the tests that call Pass or DrawAndPass run a whole input
// pass.
class Listboxes : public GuiWindow
{
protected:
  // Hides the base's static function of the same name, so the base has to be called by hand. It
  // goes first because the sprites are read into the shared graphics.
  static void SetUpTestSuite()
  {
    GuiWindow::SetUpTestSuite();
    ReadTestSpritesAndStrip(*sGraphics);
  }
  void SetUp() override
  {
    GuiWindow::SetUp();
    // Reset after the base's SetUp, so the count starts from 0 whatever was deleted before.
    gRowsDeleted = 0;
    std::unique_ptr<CReader> reader(ReaderOf(kRecords));
    gui->Read(*reader);
    ASSERT_TRUE(reader->IsOk()) << reader->GetErrors().GetCharPtr();
    gui->InitGUI();
  }
  // Gives null when the name belongs to a record of another kind, since the cast then fails.
  CListboxType* Record(char const* name) { return dynamic_cast<CListboxType*>(gui->GetGuiType(CString(name))); }
  // A shown list box of the record with rows of the layout.
  CStandardlistbox* List(char const* record, char const* layout, int rows)
  {
    // The name has to be that of a list box record: EXPECT_NE only reports a null and the function
    // goes on to use the pointer.
    CListboxType* type = Record(record);
    EXPECT_NE(type, nullptr);
    CStandardlistbox* box = type->InstantiateStandardListbox(*graphics, *gui);
    box->Show();
    for (int i = 0; i < rows; ++i)
      box->Add(new CRow(*gui, layout, i), true);
    return box;
  }
  // Here the index is the place in the list, counted from 0, and not CRow::index. Gives null past
  // the end. The cast relies on every row of these boxes being a CRow.
  static CRow* Row(CStandardlistbox* box, int index)
  {
    int i = 0;
    for (CStandardlistboxItem* item : box->GetItems())
      if (i++ == index)
        return static_cast<CRow*>(item);
    return nullptr;
  }
  // "index@y" for every shown row, in order.
  static std::vector<std::string> Shown(CStandardlistbox* box)
  {
    // Each entry is the row's tag, then its x and y: "2@4,24" is the row tagged 2 at x 4, y 24.
    // Hidden rows are left out, so the length is also the number of rows shown.
    std::vector<std::string> shown;
    for (CStandardlistboxItem* item : box->GetItems())
      if (item->IsShown())
        shown.push_back(std::to_string(static_cast<CRow*>(item)->index) + "@" +
                        std::to_string(item->GetPosition().x) + "," + std::to_string(item->GetPosition().y));
    return shown;
  }
  bool Wheel(CStandardlistbox* box, int turn)
  {
    // The turn is set before the event is built, because the event and the box both get this mouse
    // and the turn is read from it. Each call also checks that the returned answer and the event's
    // own taken mark agree.
    wheel.wheel = turn;
    CInputEvent event(&wheel, CInputEvent::MOUSE_DOWN, CInputEvent::MOUSE_WHEEL);
    bool const taken = box->ProcessInput(event, &wheel);
    EXPECT_EQ(taken, event.IsTaken());
    return taken;
  }
  CWheelMouse wheel;
};

TEST_F(Listboxes, RowScrollingShowsAWindowOfRowsAndTheWheelStepsWholeRows)
{
  CStandardlistbox* box = List("list", "row20", 8);
  CScrollbar* bar = box->GetScrollbar();
  ASSERT_NE(bar, nullptr);
  // 100 / 20 = 5: the border of 4 is not taken off the height, as 92 / 20 would leave only 4 rows.
  // The bar counts first rows, so its maximum is 8 - 5 = 3.
  EXPECT_EQ(box->GetVisibleCount(), 5);
  EXPECT_EQ(bar->GetMin(), 0.0f);
  EXPECT_EQ(bar->GetMax(), 3.0f);
  EXPECT_TRUE(bar->IsVisible());

  bar->SetValue(2.0f, true);
  // Value 2 makes the row tagged 2 the first one shown. It stands at the border, and the fifth at
  // 4 + 4 x 20 = 84.
  EXPECT_EQ(Shown(box), (std::vector<std::string>{"2@4,4", "3@4,24", "4@4,44", "5@4,64", "6@4,84"}));

  // A positive turn scrolls towards the first row, one row a unit; a real notch is 3.
  struct Case
  {
    // The new value is start minus turn, held within 0 to 3: 2 - 3 = -1 becomes 0, and 1 + 3 = 4
    // becomes 3.
    int turn;
    float start, after;
  } const cases[] = {{1, 2.0f, 1.0f}, {3, 2.0f, 0.0f}, {-1, 2.0f, 3.0f}, {-3, 1.0f, 3.0f}};
  for (Case const& c : cases)
  {
    bar->SetValue(c.start, true);
    EXPECT_TRUE(Wheel(box, c.turn));
    EXPECT_EQ(bar->GetValue(), c.after) << "turn " << c.turn << " from " << c.start;
  }
  EXPECT_EQ(Shown(box).front(), "3@4,4");

  // Anything but the wheel is left for others.
  CInputEvent click(&wheel, CInputEvent::MOUSE_DOWN, CInputEvent::MOUSE_LEFT);
  EXPECT_FALSE(box->ProcessInput(click, &wheel));

  // A row let go of keeps the range until the next add.
  CRow* last = Row(box, 7);
  // The row must survive this call, as it is added again below. Seven rows would give a maximum of
  // 7 - 5 = 2, yet the bar stays at 3 until an add works the range out again.
  box->Remove(last, true);
  EXPECT_EQ(bar->GetMax(), 3.0f);
  box->Add(last, true);
  EXPECT_EQ(bar->GetMax(), 3.0f);
}

TEST_F(Listboxes, PixelScrollingHidesRowsAboveAndRowsThatWouldStickOut)
{
  CStandardlistbox* box = List("flush", "row30", 0);
  // The mode is chosen while the list is still empty, so every row is laid out by pixels from the
  // first add.
  box->UseVariableSizeItems();
  for (int i = 0; i < 5; ++i)
    box->Add(new CRow(*gui, "row30", i), true);
  CScrollbar* bar = box->GetScrollbar();
  // In this mode the value is a fraction of the overflow, not a row number. Five rows of 30 make
  // 150, which is 50 more than the box, so 0 to 1 stands for offsets 0 to 50.
  EXPECT_EQ(bar->GetMax(), 1.0f);
  EXPECT_EQ(bar->GetStep(), 0.01f);
  EXPECT_EQ(bar->GetValue(), 0.0f);
  // The fourth row reaches 120 > 100 and is hidden again.
  EXPECT_EQ(Shown(box), (std::vector<std::string>{"0@0,0", "1@0,30", "2@0,60"}));
  EXPECT_TRUE(bar->IsVisible());

  bar->SetValue(1.0f, true);  // offset 50
  // Row 1 covers 30 to 60 and begins above offset 50, so it is hidden. Row 2 is the first to begin
  // below the offset and is put at y 0, not at 60 - 50 = 10. Row 4 then ends at 90 and still fits.
  EXPECT_EQ(Shown(box), (std::vector<std::string>{"2@0,0", "3@0,30", "4@0,60"}));

  // The wheel moves by the turn over the number of rows.
  EXPECT_TRUE(Wheel(box, 3));
  // Five rows: 1 - 3 / 5 = 0.4.
  EXPECT_FLOAT_EQ(bar->GetValue(), 0.4f);
}

TEST_F(Listboxes, PixelModeWithAMaximumKeepsOneMoreRowAndDeletesTheOldest)
{
  CStandardlistbox* box = List("flush", "row30", 0);
  box->UseVariableSizeItems();
  box->SetMaxNumberOfElements(10);
  // Taken after the box and its bar exist, so the difference at the end is the rows' windows
  // alone.
  int const widgetsBefore = gui_obj_count;
  for (int i = 0; i < 12; ++i)
    box->Add(new CRow(*gui, "row30", i), true);
  // A maximum of 10 leaves 11 rows: the eleventh add drops nothing, the twelfth drops the row
  // tagged 0. That row object is deleted at once, before any pass, while its window waits for one.
  EXPECT_EQ(box->GetNumberOfItems(), 11);
  EXPECT_EQ(box->GetNumberOfElements(), 11);
  EXPECT_EQ(gRowsDeleted, 1);
  EXPECT_EQ(Row(box, 0)->index, 1);
  // The dropped row's window is killed: the next pass deletes it.
  CList<CInputEvent> none;
  Pass(none);
  EXPECT_EQ(gui_obj_count, widgetsBefore + 11);
}

TEST_F(Listboxes, WhenEverythingFitsTheBarIsHiddenAndRowsStartAtTheBorder)
{
  CStandardlistbox* box = List("list", "row20", 3);
  EXPECT_FALSE(box->GetScrollbar()->IsVisible());
  EXPECT_EQ(Shown(box), (std::vector<std::string>{"0@4,4", "1@4,24", "2@4,44"}));

  CStandardlistbox* pixels = List("list", "row20", 0);
  // The same three rows by pixels. 3 x 20 = 60 fits into 100, so both modes must give the same
  // places and hide the bar.
  pixels->UseVariableSizeItems();
  for (int i = 0; i < 3; ++i)
    pixels->Add(new CRow(*gui, "row20", i), true);
  EXPECT_FALSE(pixels->GetScrollbar()->IsVisible());
  EXPECT_EQ(Shown(pixels), (std::vector<std::string>{"0@4,4", "1@4,24", "2@4,44"}));

  // Without a bar the first rows that fit show and the wheel is not taken.
  CStandardlistbox* plain = List("barless", "row20", 8);
  EXPECT_EQ(plain->GetScrollbar(), nullptr);
  EXPECT_EQ(Shown(plain).size(), 5u);
  EXPECT_FALSE(Wheel(plain, 1));
}

TEST_F(Listboxes, AnEmptyListTakesTheWheelAndNothingChanges)
{
  // With no rows there is nothing to divide the turn by or to scroll to, yet a list with a bar
  // still takes the event.
  CStandardlistbox* box = List("list", "row20", 0);
  float const before = box->GetScrollbar()->GetValue();
  EXPECT_TRUE(Wheel(box, -3));
  EXPECT_EQ(box->GetScrollbar()->GetValue(), before);
  EXPECT_EQ(box->GetNumberOfItems(), 0);
}

TEST_F(Listboxes, TheOrientationAnchorsByExactWords)
{
  struct Case
  {
    char const* record;
    // LOWER_RIGHT adds the record's negative position to the screen's far corner: 320 - 200 = 120
    // and 240 - 100 = 140. The lower-case word is not recognised, so that box falls back to the
    // upper left and keeps -200, -100 as it is.
    short x, y;
  } const cases[] = {{"corner", 320 - 200, 240 - 100}, {"lower", -200, -100}, {"list", 10, 10}};
  for (Case const& c : cases)
  {
    CStandardlistbox* box = List(c.record, "row20", 0);
    EXPECT_EQ(box->GetPosition().x, c.x) << c.record;
    EXPECT_EQ(box->GetPosition().y, c.y) << c.record;
  }
  EXPECT_EQ(StringToOrientation(CString("CENTER_DOWN")), CENTER_DOWN);
  EXPECT_EQ(StringToOrientation(CString("Center")), UPPER_LEFT);
}

TEST_F(Listboxes, AFlatRowCountsAsOnePixelWithOneLogLine)
{
  CStandardlistbox* box = List("list", "row0", 3);
  // A height of 0 is counted as 1, so 100 / 1 = 100 rows would fit. Three such rows still write a
  // single line.
  EXPECT_EQ(box->GetVisibleCount(), 100);
  EXPECT_EQ(logger->Count("counts as 1 pixel"), 1);
}

TEST_F(Listboxes, ARowHandlerMayRebuildItsListInsideThePass)
{
  CStandardlistbox* box = List("list", "row20", 8);
  CProbe* probe = Probe("clicker");
  probe->takesMouse = true;
  probe->onInput = [this, box](CInputEvent&) {
    CRow* row = Row(box, 2);
    // Rows made by this handler are tagged from 100, so a second call within the pass finds row
    // 102 and leaves. Without this check it would rebuild the list again and upset the count of
    // deleted rows.
    if (row == nullptr || row->index >= 100)
      return;
    box->DeleteAndRemoveAll();
    for (int i = 0; i < 4; ++i)
      box->Add(new CRow(*gui, "row20", 100 + i), true);
    // The pointer was fetched before the list was emptied. Inside a pass the row objects are kept
    // until its end, so a handler may go on using its own row, though the row has already lost its
    // window.
    ++row->clicks;  // the handler's row is still alive here
    EXPECT_EQ(row->GetWindow(), nullptr);
  };
  probe->Flat().hit = true;
  CList<CInputEvent> events;
  events.Append(CInputEvent(&mouse, CInputEvent::MOUSE_DOWN, CInputEvent::MOUSE_LEFT));
  DrawAndPass(*graphics, *gui, mouse, events, kWidth, kHeight);
  EXPECT_EQ(box->GetNumberOfItems(), 4);
  EXPECT_EQ(Row(box, 0)->index, 100);
  // The 8 old rows only; the 4 new ones are still in the list.
  EXPECT_EQ(gRowsDeleted, 8) << "deleted once the pass was over";
  EXPECT_EQ(Shown(box).size(), 4u);
  EXPECT_FALSE(box->GetScrollbar()->IsVisible());
}

TEST_F(Listboxes, SelectionsReachTheListsObservers)
{
  struct CCount : CChoiceObserver<CStandardlistboxItem>
  {
    void OnChange(TChoice<CStandardlistboxItem>*) override { ++changes; }
    int changes = 0;
  } count;
  CStandardlistbox* box = List("list", "row20", 3);
  box->SetSingleChoice(true);
  box->Attach(&count);
  // Two selections make two changes. Putting row 0 down when row 2 is picked adds no third.
  Row(box, 0)->Select();
  Row(box, 2)->Select();
  EXPECT_EQ(count.changes, 2);
  ASSERT_EQ(box->GetSelected().GetSize(), 1);
  EXPECT_EQ(static_cast<CRow*>(box->GetSelected().GetHeadData())->index, 2);
  EXPECT_TRUE(box->HasGUIObject(box));
  EXPECT_FALSE(box->HasGUIObject(box->GetScrollbar()));
  // The observer is a local and ends with this test, while the box still exists, so it has to be
  // detached first.
  box->Detach(&count);
}

TEST_F(Listboxes, WindowsMakeTheirListBoxesAndRecordsInheritButNeverTheStep)
{
  CFixedWindow* window = gui->CreateFixedWindow(CString("holder"));
  ASSERT_NE(window, nullptr);
  CStandardlistbox* box = window->GetListbox(CString("games"));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(window->GetListbox(CString("none")), nullptr);
  // Asked after the failed lookup above, so it also shows that looking for an unknown name logs no
  // such line.
  EXPECT_EQ(logger->Count("nexpected"), 0);
  window->Show();
  EXPECT_TRUE(box->IsVisible());
  box->Add(new CRow(*gui, "row20", 0), true);
  window->Hide();
  EXPECT_FALSE(box->IsVisible());

  CListboxType* grandchild = Record("grandchild");
  // Size and border come down two levels, from "list" through "child". The step of 7 and the
  // CENTER of "child" do not: "grandchild" is back at step 1 and UPPER_LEFT.
  EXPECT_EQ(grandchild->GetSize().x, 150);
  EXPECT_EQ(grandchild->GetBorderSize().x, 4);
  EXPECT_EQ(grandchild->GetStep(), 1);
  EXPECT_EQ(Record("child")->GetStep(), 7);
  EXPECT_EQ(Record("child")->GetOrientation(), CENTER);
  EXPECT_EQ(grandchild->GetOrientation(), UPPER_LEFT);
  EXPECT_NE(window->GetOverlappingElementsBox(CString("hand")), nullptr);
  window->KillWindow();
}

// ---- The overlapping elements box ----

// The x of every row of the box, in order.
std::vector<int> Xs(COverlappingElementsBox* box)
{
  // Unlike Shown, this takes hidden rows too.
  std::vector<int> xs;
  for (CStandardlistboxItem* item : box->GetItems())
    xs.push_back(item->GetPosition().x);
  return xs;
}

TEST_F(Listboxes, OverlappingRowsSqueezeIntoTheirWidthByTheirFormat)
{
  struct Case
  {
    char const* record;
    int rows;
    // Five tiles of 50 in 200 leave 150 for the steps, so they stand 30 apart. What remains is 200
    // - 5 x 30 = 50: right starts at all of it, centre at half, 25. In the wide box 350 / 3 is
    // more than 60, so the tile's width plus the spacing decides.
    std::vector<int> xs;
  } const cases[] = {
      {"row_left", 5, {0, 30, 60, 90, 120}},     // step min(150 / 5, 51)
      {"row_right", 5, {50, 80, 110, 140, 170}},
      {"row_centre", 5, {25, 55, 85, 115, 145}},
      {"row_center", 5, {0, 30, 60, 90, 120}},   // no keyword: left stays
      {"row_wide", 3, {0, 60, 120}},             // room to spare: 50 + 10 apart
  };
  for (Case const& c : cases)
  {
    COverlappingElementsBox* box = gui->CreateOverlappingElementsBox(CString(c.record));
    ASSERT_NE(box, nullptr) << c.record;
    box->Show();
    for (int i = 0; i < c.rows; ++i)
      box->Add(new CRow(*gui, "tile50", i), true);
    EXPECT_EQ(Xs(box), c.xs) << c.record;
    box->DeleteAndRemoveAll();
  }
  // A list box record is not accepted under this call, although the name exists.
  EXPECT_EQ(gui->CreateOverlappingElementsBox(CString("list")), nullptr);
}

TEST_F(Listboxes, TheHoveredOverlappingRowIsDrawnOverItsNeighbours)
{
  COverlappingElementsBox* box = gui->CreateOverlappingElementsBox(CString("row_left"));
  box->Show();
  std::vector<CRow*> rows;
  for (int i = 0; i < 3; ++i)
  {
    rows.push_back(new CRow(*gui, "tile50", i));
    box->Add(rows.back(), true);
  }
  EXPECT_EQ(box->GetPosition().x, 5);
  // The last child of the origin is drawn last, over the others.
  auto top = [box] {
    // Children hang on a chain of sibling links, so the last one is found by walking it to the
    // end.
    CGraphicalObject* last = box->GetOrigin()->GetChildLink();
    while (last != nullptr && last->GetSiblingsLink() != nullptr)
      last = last->GetSiblingsLink();
    return last;
  };
  EXPECT_EQ(top(), rows[2]->GetWindow()->GetOrigo());
  // The object under the mouse is a button inside the row's window, not the window itself; the box
  // must find the row it belongs to. The order changes in Update, so each change of the hovered
  // object is followed by one.
  gui->SetObjectUnderMouse(rows[1]->GetWindow()->GetGuiObject(CString("tile_face")));
  box->Update(nullptr);
  EXPECT_EQ(top(), rows[1]->GetWindow()->GetOrigo());
  gui->SetObjectUnderMouse(nullptr);
  box->Update(nullptr);
  EXPECT_EQ(top(), rows[2]->GetWindow()->GetOrigo());

  // Added without a layout: the old places stay until the next one.
  CRow* late = new CRow(*gui, "tile50", 3);
  box->Add(late, false);
  // Three rows stand min(150 / 3, 51) = 50 apart. The late row still has x 1 from its own record.
  EXPECT_EQ(Xs(box), (std::vector<int>{0, 50, 100, 1}));
  box->UpdateGraphics();
  // Four rows stand 150 / 4 = 37.5 apart. The fraction is kept and each place rounded by itself:
  // 37.5 gives 38 and 112.5 gives 113.
  EXPECT_EQ(Xs(box), (std::vector<int>{0, 38, 75, 113}));

  // One row selected at a time; the first is put down silently.
  rows[0]->Select();
  rows[2]->Select();
  EXPECT_FALSE(rows[0]->IsSelected());
  ASSERT_EQ(box->GetSelected().GetSize(), 1);
  EXPECT_EQ(box->GetSelected().GetHeadData(), rows[2]);
  box->DeleteAndRemoveAll();
  EXPECT_EQ(box->GetNumberOfItems(), 0);
}
} // namespace
