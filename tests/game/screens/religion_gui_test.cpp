// The religion page over a window of its own, on the shipped layouts and a game launched for
// Vardemark on 1500.1.1 (dawnfaith; its group solar with duskfaith; the group sky with
// starwatch): the rows and their convert buttons, the sliders' budget a frame at a time, the
// table posted on leaving, the tooltips, the defender's area and the conversion's confirmation.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/reader.h"
#include "engine/foundation/text.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/settings.h"
#include "engine/gui/button.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/buttondrag.h"
#include "engine/gui/buttonstandard.h"
#include "engine/gui/icon.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/scrollbar.h"
#include "engine/gui/textbox.h"
#include "engine/gui/positiontype.h"
#include "engine/session/command.h"
#include "engine/session/sessiontiming.h"
#include "game/app/launchgame.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/ingamepanels.h"
#include "game/ingame/multiplayerconfiguration.h"
#include "game/map/province.h"
#include "game/rules/religion.h"
#include "game/screens/religionview.h"
#include "game/state/realmorders.h"
#include "game/state/gamestate.h"
#include "tests/game/screens/realmwindow.h"

namespace
{
using namespace realmwindow;

// The tolerance order's values, one per religion.
std::string ToleranceValues(CCommand& command)
{
  // An order of another type yields the empty string, so its recorded line stays bare, as "post
  // convert" and "post claimdefender" do below.
  std::string values;
  if (auto* tolerance = dynamic_cast<CChangeTolerance*>(&command))
    for (CFixedPoint value : tolerance->GetValues())
      values += " " + std::to_string(value.Get());
  // Each value brings its own leading space, so the result can be put straight behind the order's
  // name, as in "post changetolerance 0.000000 1.000000".
  return values;
}

// Holds lookups only. The window is opened once for the suite, and each test fetches page and rows
// again after ViewReligion and a frame.
class ReligionPage : public CRealmWindowTest
{
protected:
  static void SetUpTestSuite()
  {
    OrderDetail = &ToleranceValues;
    OpenWindow("religion");
  }

  // Fetched from the panels on every call. Slot 5 of countryViews has to hold the religion view,
  // since the cast's result is dereferenced at once.
  CReligionView& Page() { return *dynamic_cast<CReligionView*>(m_pIdler->GetPanels()->countryViews[5].get()); }
  // Copies the entry pointers in the page's order, so tests can index them. The copy doesn't
  // follow a rebuild of the page; after one, read the entries again.
  static std::vector<CEntryForReligion*> Rows(CReligionView& page)
  {
    std::vector<CEntryForReligion*> rows;
    for (CEntryForReligion* entry : page.GetEntries())
      rows.push_back(entry);
    return rows;
  }
  // Slider positions, not tolerances: position 5 stands for tolerance 0, so 6 is 1 and 7 is 2. The
  // cast drops fractions, which costs nothing while sliders move in whole steps.
  static std::vector<int> Values(CReligionView& page)
  {
    std::vector<int> values;
    for (CEntryForReligion* entry : page.GetEntries())
      values.push_back(static_cast<int>(entry->GetValue()));
    return values;
  }
  static CReligion* Religion(char const* key) { return CReligionDataBase::AccessInstance()->GetReligion(CString(key)); }
  static std::string Instant(CReligionView& page, CGuiObject* widget) { return page.GetToolTip(widget).m_Instant.GetStdString(); }
};

TEST_F(ReligionPage, TheRowsStandForTheGroupsReligionsAndTheOtherGroupsWithTheirConvertButtons)
{
  m_pIdler->ViewReligion();
  Frame();
  CReligionView& page = Page();
  std::vector<CEntryForReligion*> const rows = Rows(page);
  // An assertion that stops the test, because the lines below index rows 0 to 2.
  ASSERT_EQ(rows.size(), 3u);
  CFixedWindow* window = dynamic_cast<CFixedWindow*>(page.GetWindow());
  EXPECT_EQ(window->GetSubWindow(CString("MyReligion")), rows[0]->GetWindow());
  EXPECT_EQ(window->GetSubWindow(CString("Religion0")), rows[1]->GetWindow());
  EXPECT_EQ(window->GetSubWindow(CString("Religion1")), rows[2]->GetWindow());
  EXPECT_EQ(rows[0]->GetReligion(), Religion("dawnfaith"));
  EXPECT_EQ(rows[1]->GetReligion(), Religion("duskfaith"));
  EXPECT_EQ(rows[2]->GetReligion(), Religion("starwatch"));
  int const religions = CReligionDataBase::AccessInstance()->GetNumberOfReligions();
  // Religion indexes stay below the count, so count + 1 can't coincide with the icon of a single
  // religion; it marks a row that stands for a whole group.
  EXPECT_EQ(rows[2]->GetWindow()->GetIcon(CString("domestic_religion_icon"))->GetFrame(), religions + 1);
  EXPECT_EQ(Box(rows[2]->GetWindow(), "religion_type"), Religion("starwatch")->GetGroup()->GetName().GetStdString());
  EXPECT_EQ(rows[1]->GetWindow()->GetIcon(CString("domestic_religion_icon"))->GetFrame(), Religion("duskfaith")->GetIndex());
  // Only duskfaith, in dawnfaith's conversion list and of its group, offers a conversion.
  auto button = [](CEntryForReligion* row) { return row->GetWindow()->GetButton(CString("button")); };
  EXPECT_FALSE(button(rows[0])->IsVisible());
  EXPECT_TRUE(button(rows[1])->IsVisible());
  // Compared with the country's own rule, so the check holds whether or not the conversion is
  // allowed at the start.
  EXPECT_EQ(button(rows[1])->GetState() != BUTTON_DISABLED, Tag("VAR").GetCountry()->CanConvertToReligion(Religion("duskfaith")));
  EXPECT_FALSE(button(rows[2])->IsVisible());
  CText mine = CCreateText(__FILE__, __LINE__)(CString("MYRELIGION"));
  mine.Set(CString("RELIGION"), CCreateText(__FILE__, __LINE__)(Religion("dawnfaith")->GetName()));
  EXPECT_EQ(Box(window, "domestictext_ourreligion"), mine.GetString(CSettings::AccessInstance()->GetTextFormatCondition()).GetStdString());
}

TEST_F(ReligionPage, UntouchedSlidersAbsorbWhatATouchedOneMovedInWholeStepsAFrameAtATime)
{
  m_pIdler->ViewReligion();
  Frame();
  CReligionView& page = Page();
  std::vector<CEntryForReligion*> const rows = Rows(page);
  ASSERT_EQ(rows.size(), 3u);
  // The start's frames balance the table to 5 x 3 + 5 = 20 over the three rows.
  for (int i = 0; i < 3; ++i)
    Frame();
  std::vector<int> const settled = Values(page);
  // Only the sum is pinned here; how the 20 is split among the rows is left open and printed on
  // failure.
  EXPECT_EQ(settled[0] + settled[1] + settled[2], 20) << settled[0] << " " << settled[1] << " " << settled[2];
  struct SCase
  {
    // Has to add up to 20, or the first update would shift the rows before one is touched.
    std::vector<int> before;  // balanced
    int touched, by;
    std::vector<int> after;
    std::vector<int> next;  // one frame later, nothing touched
  } const cases[] = {
      {{6, 7, 7}, 0, 2, {8, 6, 6}, {8, 6, 6}},   // up 2: each free row down 1
      {{9, 5, 6}, 0, -3, {6, 7, 8}, {5, 7, 8}},  // 3 over 2: 2 and 2, then the first back 1
  };
  for (SCase const& c : cases)
  {
    for (size_t i = 0; i < 3; ++i)
      rows[i]->SetValue(static_cast<float>(c.before[i]));
    page.UpdateSliders();
    ASSERT_EQ(Values(page), c.before) << "balanced already";
    CEntryForReligion* row = rows[static_cast<size_t>(c.touched)];
    // Touching goes through the slider with true as second argument. In the second case 9 becomes
    // 6, the sum falls to 17, and the two free rows share the missing 3 as 2 each, giving 21.
    row->GetSlider()->SetValue(row->GetValue() + static_cast<float>(c.by), true);
    page.UpdateSliders();
    EXPECT_EQ(Values(page), c.after) << c.before[0] << " " << c.before[1] << " " << c.before[2];
    // The touch lasts for one update only. The surplus of 1 from the second case is now taken from
    // the first row, the one just moved, so 6, 7, 8 ends as 5, 7, 8 and the sum is 20 again.
    page.UpdateSliders();
    EXPECT_EQ(Values(page), c.next) << c.before[0] << " " << c.before[1] << " " << c.before[2];
  }
  // A row near its minimum takes only what fits, and says so.
  rows[1]->SetValue(1.0f);
  // The return value is the movement achieved, not the one asked for: from 1, a step of -3 stops
  // at 0 and reports -1.
  EXPECT_EQ(page.ModifySlider(rows[1], -3.0f), -1.0f);
  EXPECT_EQ(rows[1]->GetValue(), 0.0f);
  EXPECT_EQ(page.ModifySlider(rows[1], 0.7f), 0.0f) << "whole steps only";
  // Every row touched: nothing moves.
  for (CEntryForReligion* row : rows)
    row->GetSlider()->SetValue(3.0f, true);
  // The sum is 9, 11 short of the budget, yet it stays so because no untouched row is left to
  // absorb the difference.
  page.UpdateSliders();
  EXPECT_EQ(Values(page), (std::vector<int>{3, 3, 3}));
}

TEST_F(ReligionPage, LeavingPostsTheWholeTableAndAPageNeverShownPostsNothing)
{
  // A second page object beside the panels' own, closed without ever having been shown.
  CReligionView unseen(CString("domesticpanel_religion"), *m_pIdler);
  unseen.AtClose();
  EXPECT_TRUE(gOrders.empty());

  m_pIdler->ViewReligion();
  Frame();
  std::vector<CEntryForReligion*> const rows = Rows(Page());
  // 6, 7 and 7 already make 20, so balancing has no reason to alter them before they are posted.
  for (size_t i = 0; i < rows.size(); ++i)
    rows[i]->SetValue(static_cast<float>(std::vector<int>{6, 7, 7}[i]));
  // Switching to another view is what closes the religion page and posts its table.
  m_pIdler->ViewCourt();
  ASSERT_FALSE(gOrders.empty());
  // One value per religion index: each row's tolerance, the sky group's religions alike, the
  // null religion 0.
  std::vector<std::string> expected(static_cast<size_t>(CReligionDataBase::AccessInstance()->GetNumberOfReligions()), "0.000000");
  // Formats through std::to_string like the recorded values, so both sides carry six decimals and
  // can be compared as text.
  auto put = [&](char const* key, int value) { expected[static_cast<size_t>(Religion(key)->GetIndex())] = std::to_string(float(value)); };
  // Position less 5: the rows at 6, 7 and 7 post 1, 2 and 2.
  put("dawnfaith", 1);
  put("duskfaith", 2);
  for (CReligion* member : Religion("starwatch")->GetGroup()->GetReligions())
    expected[static_cast<size_t>(member->GetIndex())] = std::to_string(2.0f);
  std::string line = "post changetolerance";
  for (std::string const& value : expected)
    line += " " + value;
  EXPECT_EQ(gOrders[0], line);
}

TEST_F(ReligionPage, TheTooltipsNameTheStepsTheDefenderAndAConversionPostsAfterItsConfirmation)
{
  m_pIdler->ViewReligion();
  Frame();
  CReligionView& page = Page();
  std::vector<CEntryForReligion*> rows = Rows(page);
  // Position 7 is tolerance 2, hence 1.00 for a step down, 3.00 for a step up and 2.00 as the
  // current value below.
  rows[1]->SetValue(7.0f);
  rows[2]->SetValue(7.0f);
  CScrollbar* own = rows[1]->GetSlider();
  CScrollbar* other = rows[2]->GetSlider();
  EXPECT_EQ(Instant(page, own->GetDecButton()), Filled("DECTOL", {{"VALUE", "1.00"}}, true));
  EXPECT_EQ(page.GetToolTip(own->GetDecButton()).m_Delayed.GetStdString(), "");
  // The row for a whole group adds a delayed text, which the row of a single religion leaves
  // empty.
  EXPECT_EQ(page.GetToolTip(other->GetDecButton()).m_Delayed.GetStdString(), Filled("DECTOLGROUPDESC", {}));
  EXPECT_EQ(Instant(page, other->GetIncButton()), Filled("INCTOL", {{"VALUE", "3.00"}}, true));
  std::string const current = Instant(page, own->GetSliderButton());
  // Searching backwards from position 0 can match only at the start, so this is a prefix test and
  // the tooltip may go on. The hex escapes end at Y and W because these aren't hex digits; a
  // letter from A to F there would be read into the escape.
  EXPECT_EQ(current.rfind(Filled("CURTOL", {{"VALUE", "\xA7Y2.00\xA7W"}}, true), 0), 0u) << current;

  // No living defender: the claim, its price in its tooltip.
  CFixedWindow* window = dynamic_cast<CFixedWindow*>(page.GetWindow());
  // The claim button and the hidden defender window checked next depend on this.
  ASSERT_FALSE(Religion("dawnfaith")->HasDefender());
  EXPECT_FALSE(window->GetSubWindow(CString("defender_window"))->IsVisible());
  EXPECT_TRUE(window->GetButton(CString("defender_of_the_faith_button"))->IsVisible());
  char cost[32];
  // %g drops trailing zeros, so a cost of 500.0 would read "500".
  std::snprintf(cost, sizeof cost, "%g", static_cast<double>(Tag("VAR").GetCountry()->GetDefenderOfFaithCost().Get()));
  EXPECT_EQ(Instant(page, window->GetButton(CString("defender_of_the_faith_button"))), Filled("DEFENDER_DESC", {{"VALUE", cost}}, true));
  page.ClaimDefender();
  ASSERT_EQ(gOrders.size(), 1u);
  EXPECT_EQ(gOrders[0], "post claimdefender");
  // Emptied so that the conversion's order is the first entry again.
  gOrders.clear();

  // duskfaith's button: the confirmation, then one order; once it ran the page is rebuilt.
  page.Convert(rows[1]->GetWindow()->GetButton(CString("button")));
  CConfirmConversion* dialog = nullptr;
  // Convert hands back no dialog, so it is found by type among the idler's updateables.
  for (CUpdateable* updateable : m_pIdler->GetUpdateables())
    if (auto* found = dynamic_cast<CConfirmConversion*>(updateable))
      dialog = found;
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetWindow()->GetTextBox(CString("Description"))->GetText().GetStdString(),
            Filled("CONFIRMCONVERSIONTEXT", {{"NAME", Religion("duskfaith")->GetName().GetStdString()}}));
  dialog->OnAccept();
  // Accepting only sends the order; these frames give it time to run and the page time to rebuild.
  for (int i = 0; i < 4; ++i)
    Frame();
  ASSERT_FALSE(gOrders.empty());
  EXPECT_EQ(gOrders[0], "post convert");
  // The order may be refused by the rules, so the new first row is checked only if the country did
  // convert.
  if (Tag("VAR").GetCountry()->GetReligion() == Religion("duskfaith"))
  {
    // Read through Page() and not from rows, whose pointers date from before the rebuild.
    EXPECT_EQ(Page().GetEntries().GetHeadData()->GetReligion(), Religion("duskfaith"));
  }
}
} // namespace
