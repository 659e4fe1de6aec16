// The country screen's military page over a window of its own, on the shipped layouts and a copy
// of the sample data whose naval upkeep modifier is empty, with a game launched for Vardemark on
// 1500.1.1: the morale frames and the slider rounding, the maintenance that follows a slider,
// the page protocol through the idler's tab handlers and its first-open rule, the type lists by
// the button under the mouse and by technology group, a chosen type shown once its order has
// run, and the tooltips of the page and of its list's rows.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/foundation/lexer.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/text.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/settings.h"
#include "engine/gui/button.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/icon.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/scrollbar.h"
#include "engine/gui/standardlistbox.h"
#include "engine/session/command.h"
#include "engine/session/sessiontiming.h"
#include "game/app/launchgame.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/ingamepanels.h"
#include "game/ingame/multiplayerconfiguration.h"
#include "game/rules/subunitdefinition.h"
#include "game/rules/technologystatus.h"
#include "game/screens/militaryview.h"
#include "game/state/constructionorders.h"
#include "game/state/countryorders.h"
#include "game/state/gamestate.h"
#include "tests/engine/gui/testsprites.h"
#include "tests/game/screens/launchedwindow.h"

namespace
{
using namespace launchedwindow;

// One window and application serve the whole suite; the helpers below and the fixture reach them
// here, so a test must leave them fit for the next one.
inline SLaunchedWindow sWin;
// Owns a copy of each command caught at its post. Clearing it frees the commands, so the pointers
// that Posted returns die with it.
inline std::vector<std::unique_ptr<CCommand>> gPosted;

// Given to SetCommandStageTrace by SetUp and taken off again by TearDown.
void RecordPost(char const* stage, CCommand& command)
{
  // The trace names a stage with each call; the other stages are passed over, so one order counts
  // once however far it gets. A clone is kept because tests read, and in one case execute, the
  // command long after this call has returned.
  if (std::string(stage) == "post")
    gPosted.emplace_back(command.Clone(CString("copy")));
}

// Picks the recorded orders of one type, in the order they were posted. The pointers are borrowed
// from gPosted and hold until its next clear.
template <class T>
std::vector<T*> Posted()
{
  std::vector<T*> orders;
  for (auto const& command : gPosted)
    if (auto* order = dynamic_cast<T*>(command.get()))
      orders.push_back(order);
  return orders;
}

// The expected text goes through the same localisation and format condition as the interface, so
// no wording is written into the tests.
CString Localised(char const* key)
{
  return CCreateText(__FILE__, __LINE__)(CString(key)).GetString(CSettings::AccessInstance()->GetTextFormatCondition());
}

// Looked up anew on each call rather than kept, as SetUp launches a game for every test. The
// result is dereferenced unchecked, so a game with this tag must be running.
CCountry& Vardemark()
{
  return *CCountryDataBase::AccessInstance()->GetTag(CString("VAR")).GetCountry();
}

// Searches what the country's technology makes available, without a look at its technology group;
// that is how a type missing from the page's list can still be found. Null when no type has both
// this category and this key.
CSubUnitDefinition const* Type(SubUnitType category, char const* key)
{
  for (CSubUnitDefinition const* type : Vardemark().GetTechnologyStatus()->GetAvailableSubUnits())
    if (type->GetType() == category && type->GetKey() == key)
      return type;
  return nullptr;
}

// A value of Vardemark's record, as a saved game gives it.
void SetSaved(char const* key, char const* value)
{
  // The process id in the name keeps test processes running side by side off each other's file.
  fs::path const file = fs::temp_directory_path() / ("militaryview-" + std::to_string(getpid()) + ".txt");
  // The stream is a temporary, gone at the end of the statement, so the line is flushed and the
  // file closed before the reader opens it.
  std::ofstream(file) << key << " = " << value << "\n";
  {
    // The inner block ends the reader's life before the file is removed.
    CReader reader(new CTextLexer(CString(file.string().c_str())), "UNNAMED_SESSION");
    reader.ReadMembers(Vardemark());
  }
  fs::remove(file);
}

CString Text(CFixedWindow* window, char const* box)
{
  CInstantTextBox* text = window != nullptr ? window->GetInstantTextBox(CString(box)) : nullptr;
  return text != nullptr ? text->GetString() : CString("<none>");
}

// Null when the page has no window; the tests use the result unchecked, so they must have a page
// with its window loaded.
CScrollbar* Bar(CMilitaryView& page, char const* name)
{
  return page.GetWindow() != nullptr ? static_cast<CFixedWindow*>(page.GetWindow())->GetScrollbar(CString(name))
                                     : nullptr;
}

// Gathers the rows now in the list for choosing a type. A row of another class stays in as null
// and a missing list box gives an empty vector, so a wrong list shows up in the comparison. The
// rows belong to the list.
std::vector<CSelectNewUnitType*> Rows(CMilitaryView& page)
{
  std::vector<CSelectNewUnitType*> rows;
  if (CStandardlistbox* list = page.GetSelectWindow()->GetListbox(CString("domesticpanel_unit_select_list")))
    for (CStandardlistboxItem* item : list->GetItems())
      rows.push_back(dynamic_cast<CSelectNewUnitType*>(item));
  return rows;
}

// A null row or a row without a type becomes "?", which keeps its place in the list and fails an
// exact comparison.
std::vector<std::string> Keys(std::vector<CSelectNewUnitType*> const& rows)
{
  std::vector<std::string> keys;
  for (CSelectNewUnitType* row : rows)
    keys.push_back(row != nullptr && row->GetType() != nullptr ? row->GetType()->GetKey().GetStdString() : "?");
  return keys;
}

// The window is opened once for the suite, while each test gets a fresh game, idler and order
// record. A test either builds a page of its own over the idler or, after RestoreIdler, works
// through the idler's page.
class MilitaryPage : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    // The function passed here edits the data copy before the game's files are used; the two lists
    // name the sprite and layout files to load.
    sWin.Open("militaryview",
              [](fs::path const& data) {
                fs::path const file = data / "common" / "static_modifiers.txt";
                std::stringstream text;
                text << std::ifstream(file).rdbuf();
                std::string modifiers = text.str();
                // Must match the file to the letter, tab and line breaks included.
                std::string const naval = "naval_maintenance = {\n\tnaval_morale = 1\n}";
                size_t const at = modifiers.find(naval);
                // Stops the edit if the sample data has changed: replace with npos as its position
                // would throw.
                ASSERT_NE(at, std::string::npos);
                // The modifier keeps its name and loses its content, which is what the tooltip
                // test needs for its red nought.
                modifiers.replace(at, naval.size(), "naval_maintenance = {\n}");
                std::ofstream(file, std::ios::binary) << modifiers;
              },
              {"interface/bitmapfonts.gfx", "interface/gallery.gfx", "interface/ingame.gfx", "interface/map.gfx",
               "interface/realm.gfx", "interface/military.gfx"},
              {"interface/gallery.gui", "interface/dialogs.gui", "interface/ingame.gui", "interface/realm.gui",
               "interface/military.gui"});
  }
  static void TearDownTestSuite() { sWin.Close(); }

  void SetUp() override
  {
    CString error;
    ASSERT_TRUE(LaunchGame(*sWin.application, CQRVDate(CString("1500.1.1")),
                           CCountryDataBase::AccessInstance()->GetTag(CString("VAR")), 1, error))
        << error.GetStdString();
    m_pIdler = std::make_unique<CInGameIdler>(*sWin.graphics, *sWin.gui, *sWin.application, false, m_Configuration);
    m_pIdler->InitInput(&m_Mouse, nullptr);
    // Set after the launch and the idler's making, so neither is recorded.
    SetCommandStageTrace(&RecordPost);
    for (int i = 0; i < 5; ++i)
      Frame();
    // Whatever the first five frames posted is dropped, so the counts in the tests start from
    // nought.
    gPosted.clear();
  }
  void TearDown() override
  {
    // The trace comes off first, so nothing is recorded while the idler is taken down.
    SetCommandStageTrace(nullptr);
    gPosted.clear();
    m_pIdler.reset();
    m_bIdlerDraws = false;
    CList<CInputEvent> none;
    // The interface outlives the test, so it gets one input pass without events after the idler is
    // gone.
    sWin.gui->HandelInput(&m_Mouse, nullptr, none);
    CCurrentGameState::AccessInstance().SetDate(CQRVDate(CString("1400.1.1")));
  }
  // Draws and passes the mouse without events, then updates the application. A test that must see
  // an order still waiting makes no call to this between the post and its check.
  void Frame()
  {
    CList<CInputEvent> none;
    guitest::DrawAndPass(*sWin.graphics, *sWin.gui, m_Mouse, none, kWidth, kHeight);
    sWin.application->Update();
  }
  // The idler's own display window stands while it draws; the test's frame would take it away.
  void RestoreIdler()
  {
    m_pIdler->RestoreDeviceObjects();
    m_bIdlerDraws = true;
  }
  void FreeIdler()
  {
    m_pIdler->FreeDeviceObjects();
    m_bIdlerDraws = false;
  }
  // Slot 4 is the military page, the same number the reopening test writes to currentTab. Ask
  // again after each RestoreIdler, because the page is replaced. Null while there are no panels.
  CMilitaryView* IdlerPage()
  {
    SInGamePanels* panels = m_pIdler->GetPanels();
    return panels != nullptr ? dynamic_cast<CMilitaryView*>(panels->countryViews[4].get()) : nullptr;
  }
  // A press and release over the button's middle: its click runs while the mouse is over it.
  void Click(CMilitaryView& page, char const* button)
  {
    TButton* target = static_cast<CFixedWindow*>(page.GetWindow())->GetButton(CString(button));
    // A fatal failure leaves just this function; the caller needs ASSERT_NO_FATAL_FAILURE to stop
    // as well.
    ASSERT_NE(target, nullptr) << button;
    // Drawn once before the position is read, so that the button stands where the layout puts it.
    Frame();
    CVector2<short> const at = target->GetPositionAtScreen();
    // The offset is from the button's top left corner and fits the type buttons; a smaller button
    // could be missed.
    m_Mouse.at = CPoint<int>(at.x + 20, at.y + 12);
    // A frame with the mouse already in place comes before the press, so the button is under the
    // mouse when the events arrive.
    Frame();
    // Press and release go in separate passes, each with the mouse's button state matching its
    // event.
    for (bool down : {true, false})
    {
      m_Mouse.left = down;
      CList<CInputEvent> events;
      events.Append(CInputEvent(&m_Mouse, down ? CInputEvent::MOUSE_DOWN : CInputEvent::MOUSE_UP, CInputEvent::MOUSE_LEFT));
      guitest::DrawAndPass(*sWin.graphics, *sWin.gui, m_Mouse, events, kWidth, kHeight);
    }
    // The mouse leaves for the corner, so a later UnitChange finds it over neither type button.
    m_Mouse.at = CPoint<int>(2, 2);
    Frame();
  }

  CMultiplayerConfiguration m_Configuration;
  std::unique_ptr<CInGameIdler> m_pIdler;
  bool m_bIdlerDraws = false;
  // The idler gets this mouse's address in InitInput. Members die in reverse order, so the mouse
  // would go before the idler if TearDown did not reset the idler first.
  CTestMouse m_Mouse;
};

TEST_F(MilitaryPage, MoraleFramesAndSliderPositions)
{
  struct SMorale
  {
    // Raw values are thousandths, so 8000 is a morale of 8. Morale 8 and 10 share frame 6, the
    // highest here, and 0.5 still shows frame 0.
    int raw, frame;
  } const morale[] = {{8000, 6}, {7000, 5}, {10000, 6}, {500, 0}, {0, 0}};
  for (SMorale const& c : morale)
    EXPECT_EQ(CMilitaryView::MoraleFrame(CFixedPoint::FromRaw(c.raw)), c.frame) << c.raw;
  struct SPosition
  {
    // A slider runs from 0 to 100 and the country keeps a fraction in thousandths: 37 becomes
    // 0.37, raw 370. A result one off, such as 369, would mean the float was cut instead of
    // rounded.
    float value;
    int raw;
  } const positions[] = {{37.0f, 370}, {100.0f, 1000}, {0.0f, 0}, {1.0f, 10}, {99.0f, 990}};
  for (SPosition const& c : positions)
    EXPECT_EQ(CMilitaryView::Position(c.value).GetRaw(), c.raw) << c.value;
}

TEST_F(MilitaryPage, TheMaintenanceFollowsASliderAndLeavingPostsBothPositions)
{
  CMilitaryView page(CString("domesticpanel_military"), *m_pIdler);
  ASSERT_NE(page.GetWindow(), nullptr);
  page.Show();
  auto* window = static_cast<CFixedWindow*>(page.GetWindow());
  EXPECT_EQ(Bar(page, "land_slider")->GetValue(), 100.0f);
  // Whole division drops the fraction of the force limit, as the page does.
  EXPECT_EQ(Text(window, "domestic_military_maximum_value").GetStdString(),
            std::to_string(Vardemark().GetLandForceLimit().GetRaw() / 1000));
  EXPECT_EQ(Text(window, "domestic_military_land_label"), Localised("MVIEW_LAND"));
  EXPECT_EQ(Text(window, "domestic_military_land_label_naval"), Localised("MVIEW_NAVAL"));

  Bar(page, "land_slider")->SetValue(37.0f, true);
  // The figure comes from the slider's place, 37 or raw 370, while the country itself still holds
  // 1000.
  page.Update();
  char expected[32];
  std::snprintf(expected, sizeof expected, "%.1f",
                static_cast<double>(Vardemark().GetLandMaintenance(CFixedPoint::FromRaw(370)).Get()));
  EXPECT_EQ(Text(window, "domestic_military_maintenance_value").GetStdString(), expected);
  EXPECT_EQ(Vardemark().GetLandMaintenanceSlider().GetRaw(), 1000) << "the country's only at the leave";
  EXPECT_TRUE(gPosted.empty());

  // Leaving sends one order with both positions, so the untouched naval slider goes along at its
  // full 1000.
  page.AtClose();
  std::vector<CChangeMaintenanceCommand*> const orders = Posted<CChangeMaintenanceCommand>();
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(orders[0]->GetLand().GetRaw(), 370);
  EXPECT_EQ(orders[0]->GetNaval().GetRaw(), 1000);
}

TEST_F(MilitaryPage, EveryLeavePostsOnceAndAPageNeverShownPostsNothing)
{
  // Counts since the last clear, so the expected numbers below add up from step to step.
  auto maintenance = [] { return Posted<CChangeMaintenanceCommand>().size(); };
  // The idler's panels, and with them its pages, are needed before a tab can be viewed.
  RestoreIdler();
  m_pIdler->ViewMilitary();
  ASSERT_NE(IdlerPage(), nullptr);
  EXPECT_TRUE(IdlerPage()->IsShown());
  m_pIdler->ViewMilitary();
  // The first view posted nothing; choosing the tab again counts as leaving the page and makes the
  // one.
  EXPECT_EQ(maintenance(), 1u) << "the same tab again";
  m_pIdler->ViewOverview();
  EXPECT_EQ(maintenance(), 2u) << "another page";
  m_pIdler->ViewMilitary();
  Bar(*IdlerPage(), "naval_slider")->SetValue(25.0f, true);
  m_pIdler->ToggleCountry();
  // Coming back from the overview added nothing, so the third order is the one from closing, with
  // the naval slider at 25 sent as raw 250.
  ASSERT_EQ(maintenance(), 3u) << "the screen closed";
  EXPECT_EQ(Posted<CChangeMaintenanceCommand>().back()->GetNaval().GetRaw(), 250);
  // Opened again on the remembered page, which was shown: its sliders' values, then the page.
  m_pIdler->ToggleCountry();
  EXPECT_EQ(maintenance(), 4u);
  EXPECT_TRUE(IdlerPage()->IsShown());
  m_pIdler->ToggleCountry();
  // Closing has just posted once more; the record is emptied so that the new page is counted from
  // nought.
  gPosted.clear();

  // After a device restore the page is new: opening the screen on it, remembered as current,
  // posts nothing.
  FreeIdler();
  RestoreIdler();
  // Set by hand, so the screen opens straight on the military page without a tab being chosen.
  m_pIdler->GetPanels()->currentTab = 4;
  m_pIdler->ToggleCountry();
  EXPECT_EQ(maintenance(), 0u);
  EXPECT_TRUE(IdlerPage()->IsShown());
  m_pIdler->ToggleCountry();
  // Having been shown once, the page now posts when it is left.
  EXPECT_EQ(maintenance(), 1u);
  FreeIdler();
}

TEST_F(MilitaryPage, TheButtonUnderTheMouseChoosesTheListAndTheGroupFiltersIt)
{
  CMilitaryView page(CString("domesticpanel_military"), *m_pIdler);
  page.Show();
  // Made visible by hand, since this page is not run by the idler and the click has to find its
  // button.
  page.GetWindow()->Show();
  ASSERT_NO_FATAL_FAILURE(Click(page, "cavalry_type_button"));
  // The click went through the button's own handler, which saw the mouse over the cavalry button
  // and listed that category alone.
  EXPECT_EQ(Keys(Rows(page)), std::vector<std::string>{"knights"});
  EXPECT_TRUE(page.GetSelectWindow()->IsVisible());
  EXPECT_FALSE(page.GetWindow()->IsVisible());
  page.BackFromUnitChange();
  EXPECT_TRUE(page.GetWindow()->IsVisible());
  EXPECT_FALSE(page.GetSelectWindow()->IsVisible());

  // Over neither button: infantry. The western levy is Vardemark's group's; militia no group's.
  Frame();
  page.UnitChange();
  std::vector<std::string> const western = Keys(Rows(page));
  EXPECT_NE(std::find(western.begin(), western.end(), "western_levy"), western.end());
  EXPECT_NE(std::find(western.begin(), western.end(), "militia"), western.end());
  // Of the eastern group, the levy stays available by technology but is never listed, and an
  // order for it is refused when it runs.
  SetSaved("technology_group", "eastern");
  // The list is built anew on each call, so the changed group takes effect without reopening the
  // page.
  page.UnitChange();
  std::vector<std::string> const eastern = Keys(Rows(page));
  EXPECT_EQ(std::find(eastern.begin(), eastern.end(), "western_levy"), eastern.end());
  EXPECT_NE(std::find(eastern.begin(), eastern.end(), "militia"), eastern.end());
  // Found although the list leaves it out, which shows that the group and not the technology hides
  // it.
  CSubUnitDefinition const* levy = Type(SUBUNIT_INFANTRY, "western_levy");
  ASSERT_NE(levy, nullptr);
  EXPECT_FALSE(CChangePreferedUnit(levy, Vardemark().GetTag()).IsValid());
  SetSaved("technology_group", "western");
}

TEST_F(MilitaryPage, AChosenTypeShowsOnceItsOrderHasRun)
{
  CMilitaryView page(CString("domesticpanel_military"), *m_pIdler);
  page.Show();
  page.UnitChange();
  CSelectNewUnitType* militia = nullptr;
  for (CSelectNewUnitType* row : Rows(page))
    if (row->GetType()->GetKey() == "militia")
      militia = row;
  ASSERT_NE(militia, nullptr);
  // If militia were already preferred, the order would change nothing and the return to the page
  // would prove nothing.
  ASSERT_NE(Vardemark().GetSubunitTypePreferred(SUBUNIT_INFANTRY), militia->GetType());
  militia->Select();
  militia->Select();
  std::vector<CChangePreferedUnit*> const orders = Posted<CChangePreferedUnit>();
  ASSERT_EQ(orders.size(), 2u) << "two clicks, two orders";
  EXPECT_EQ(orders[0]->GetType(), militia->GetType());
  // No frame has run since the clicks, so the posted orders have not been carried out and the
  // preferred type is still the old one.
  page.Update();
  EXPECT_TRUE(page.GetSelectWindow()->IsVisible()) << "the list stays until the order runs";

  ASSERT_TRUE(orders[0]->IsValid());
  // The recorded copy is executed directly, in place of a session run; the next Update sees the
  // new preferred type and puts the page back.
  orders[0]->Execute();
  page.Update();
  EXPECT_FALSE(page.GetSelectWindow()->IsVisible());
  EXPECT_TRUE(page.GetWindow()->IsVisible());
  TButton* button = static_cast<CFixedWindow*>(page.GetWindow())->GetButton(CString("infantry_type_button"));
  EXPECT_EQ(button->GetString(), Localised("militia"));
}

TEST_F(MilitaryPage, ThePageAndItsRowsExplainThemselves)
{
  CMilitaryView page(CString("domesticpanel_military"), *m_pIdler);
  page.Show();
  auto* window = static_cast<CFixedWindow*>(page.GetWindow());
  auto tip = [&](CGuiObject* widget) { return page.GetToolTip(widget); };

  EXPECT_EQ(tip(window->GetInstantTextBox(CString("ship2_type_label"))).m_Instant, Localised("SMALLSHIP"));
  CText number = CCreateText(__FILE__, __LINE__)(CString("MIL_VIEW_NUMBER"));
  number.Set(CString("TYPE"), CCreateText(__FILE__, __LINE__)(CString("SMALLSHIP")));
  // The expected number is read from the country's own units, so the test does not depend on how
  // many ships the sample data gives.
  number.Set(CString("NO"), CCreateText(__FILE__, __LINE__)(CString(Vardemark().GetUnits()->GetCount(SUBUNIT_LIGHT_SHIP))));
  EXPECT_EQ(tip(window->GetInstantTextBox(CString("ship2_count"))).m_Instant,
            number.GetString(CSettings::AccessInstance()->GetTextFormatCondition()));
  // Both morale values explain themselves with the land text.
  EXPECT_EQ(tip(window->GetIcon(CString("domestic_military_morale_value_naval"))).m_Delayed,
            Localised("MIL_VIEW_LAND_DESCR"));
  // The naval upkeep modifier of this data is empty: its name and a red nought in its place.
  CToolTip const naval = tip(window->GetInstantTextBox(CString("domestic_military_maintenance_value_naval")));
  EXPECT_EQ(naval.m_Delayed, Localised("NAVAL_MORALE") + "\x3A\xA7" "R 0%\xA7" "W");
  CToolTip const land = tip(window->GetInstantTextBox(CString("domestic_military_maintenance_value")));
  EXPECT_FALSE(land.m_Delayed.IsEmpty());
  // The land modifier was left as it is, so its tooltip has content and must lack the red mark
  // that follows the name of an empty one.
  EXPECT_EQ(land.m_Delayed.GetStdString().find(Localised("LAND_MORALE").GetStdString() + ":\xA7R"), std::string::npos);

  // A category with only the null type: its button disabled, its own refusal (none for infantry).
  struct SNull
  {
    SubUnitType category;
    char const* button;
    char const* key;
  } const nulls[] = {{SUBUNIT_CAVALRY, "cavalry_type_button", "NO_HORSE"},
                     {SUBUNIT_ARTILLERY, "artillery_type_button", "NO_CANNON"},
                     {SUBUNIT_INFANTRY, "infantry_type_button", nullptr}};
  for (SNull const& c : nulls)
  {
    CSubUnitDefinition const* kept = Vardemark().GetSubunitTypePreferred(c.category);
    // Set on the country directly, without an order, so the next Update shows it at once.
    Vardemark().SetSubunitTypePreferred(c.category, nullptr);
    page.Update();
    TButton* button = window->GetButton(CString(c.button));
    EXPECT_EQ(button->GetState(), BUTTON_DISABLED) << c.button;
    CToolTip const refusal = tip(button);
    // Infantry expects an empty instant text, while the delayed description is the same for the
    // three buttons.
    EXPECT_EQ(refusal.m_Instant, c.key != nullptr ? Localised(c.key) : CString()) << c.button;
    EXPECT_EQ(refusal.m_Delayed, Localised("MIL_VIEW_TYPE_DESCR"));
    // Put back within the loop, so each case has one category without a type; the button must then
    // come alive again.
    Vardemark().SetSubunitTypePreferred(c.category, kept);
    page.Update();
    EXPECT_NE(button->GetState(), BUTTON_DISABLED) << c.button;
  }

  // The militia's row: offensive fire 0 and defensive fire 1 as frames 1 and 2, its ratings in
  // seven lines, each icon's own text; the row's button has none.
  page.UnitChange();
  CSelectNewUnitType* militia = nullptr;
  for (CSelectNewUnitType* row : Rows(page))
    if (row->GetType()->GetKey() == "militia")
      militia = row;
  ASSERT_NE(militia, nullptr);
  CFixedWindow* entry = militia->GetWindow();
  EXPECT_EQ(entry->GetIcon(CString("fire_offensive"))->GetFrame(), 1);
  EXPECT_EQ(entry->GetIcon(CString("fire_defensive"))->GetFrame(), 2);
  EXPECT_EQ(entry->GetIcon(CString("morale_defensive"))->GetFrame(), 3);
  CToolTip const fire = tip(entry->GetIcon(CString("fire_offensive")));
  CText offense = CCreateText(__FILE__, __LINE__)(CString("OFFENSEFIRE"));
  offense.Set(CString("VALUE"), CCreateText(__FILE__, __LINE__)(CString("0")));
  EXPECT_EQ(fire.m_Instant, offense.GetString(CSettings::AccessInstance()->GetTextFormatCondition()));
  // The comparison above would also hold if the text had no place for VALUE; this makes sure the
  // rating is really in it.
  EXPECT_NE(fire.m_Instant.GetStdString().find("0"), std::string::npos) << fire.m_Instant.GetStdString();
  EXPECT_EQ(fire.m_Delayed, Localised("FIREDESCR"));
  EXPECT_EQ(tip(entry->GetIcon(CString("fire_defensive"))).m_Delayed, Localised("FIREDESCR"));
  EXPECT_EQ(tip(entry->GetIcon(CString("shock_defensive"))).m_Delayed, Localised("SHOCKDESCR"));
  std::string const lines = tip(entry->GetInstantTextBox(CString("name"))).m_Instant.GetStdString();
  // Six breaks make seven lines, so the last one ends without a break and the check of the text's
  // tail can work.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 6) << lines;
  std::string const last = Localised("MANEUVER").GetStdString() + ": 1";
  // Without this, a shorter text would make the subtraction wrap around and substr throw.
  ASSERT_GE(lines.size(), last.size());
  EXPECT_EQ(lines.substr(lines.size() - last.size()), last) << lines;
  // The two extra characters are the space and the digit of the rating.
  EXPECT_EQ(lines.substr(0, Localised("OFFENSIVE_FIRE").GetStdString().size() + 2),
            Localised("OFFENSIVE_FIRE").GetStdString() + " 0");
  EXPECT_EQ(tip(entry->GetInstantTextBox(CString("name"))).m_Delayed, militia->GetType()->GetDescription());
  CToolTip const none = tip(entry->GetButton(CString("unit_selection_button")));
  EXPECT_TRUE(none.m_Instant.IsEmpty() && none.m_Delayed.IsEmpty());

  // The idler's chain asks the page even while its list stands in for its window.
  RestoreIdler();
  m_pIdler->ViewMilitary();
  CMilitaryView* shown = IdlerPage();
  ASSERT_NE(shown, nullptr);
  shown->UnitChange();
  // The chain is worth asking only in this state, with the page's window hidden and the list in
  // its place.
  ASSERT_FALSE(shown->GetWindow()->IsVisible());
  std::vector<CSelectNewUnitType*> const rows = Rows(*shown);
  ASSERT_FALSE(rows.empty());
  CGuiObject* name = rows[0]->GetWindow()->GetInstantTextBox(CString("name"));
  m_pIdler->GetCurrentTooltip();  // takes in the pages the chain asks
  EXPECT_EQ(m_pIdler->GetViewStateToolTip(name).m_Delayed, rows[0]->GetType()->GetDescription());
  m_pIdler->ToggleCountry();
  FreeIdler();
}
} // namespace
