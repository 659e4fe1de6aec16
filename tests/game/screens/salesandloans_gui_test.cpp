// The province sale and the loan offer over a window of their own, on a copy of the sample data
// with a game launched for Vardemark and a stand-in for the diplomacy panel that opened them
// (shown or not, counting its refreshes): the sale lists the provinces but the capital in byte
// order, one ticked at most, prices them from the slider and the highest price, and sends only a
// province still Vardemark's; the loan's amount follows the slider and the treasury, its interest
// and months turn round at their ends, and nothing is lent for nothing; both end unsent with the
// panel.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/text.h"
#include "engine/foundation/wellknownids.h"
#include "engine/frame/settings.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/scrollbar.h"
#include "engine/gui/textbox.h"
#include "game/country/country.h"
#include "game/map/province.h"
#include "game/rules/defines.h"
#include "game/rules/ruledatabases.h"
#include "game/screens/diplomacyview.h"
#include "game/screens/offerloandialog.h"
#include "game/screens/sellprovincedialog.h"
#include "tests/game/screens/replywindow.h"

namespace
{
using namespace replywindow;

// Looks the key up in the text database with the settings' current format condition, so the
// expected strings follow the language in use instead of being spelled out here.
CString Localised(char const* key)
{
  return CCreateText(__FILE__, __LINE__)(CString(key)).GetString(CSettings::AccessInstance()->GetTextFormatCondition());
}

// The diplomacy panel as the dialogs see it.
class CStandInPanel : public CDiplomacyPanelLink
{
public:
  bool IsShown() const override { return shown; }
  // A count rather than a flag, so that a test can tell one refresh from two for the same order.
  void RefreshActionList() override { ++refreshed; }
  bool shown = true;
  int refreshed = 0;
};

// The diplomatic orders posted, whole.
std::vector<std::unique_ptr<CDiplomaticAction>> gSent;

// Runs as the command stage trace and keeps the diplomatic orders that reach "post". A command of
// another type gives null in the dynamic_cast and is passed over. The action is cloned, so a test
// can read it whatever becomes of the command afterwards.
void RecordSent(char const* stage, CCommand& command)
{
  // The std::string makes this a comparison of the characters; two char pointers would compare by
  // address.
  if (std::string(stage) == "post")
    if (auto* diplomacy = dynamic_cast<CDiplomaticActionCommand*>(&command))
      gSent.emplace_back(diplomacy->GetAction()->Clone());
}

// One window serves the suite, while SetUp and TearDown put the shared state right around each
// test. A test opens a dialog through OpenSale or OpenLoan, drives it with clicks and slider moves
// that end in a frame, then reads the widgets, gSent and the panel's refresh count. The trace
// takes a plain function, which cannot reach the fixture, and so gSent is global.
class SalesAndLoans : public CReplyWindowTest
{
protected:
  static void SetUpTestSuite() { OpenWindow("salesandloans"); }
  static void TearDownTestSuite() { CloseWindow(); }
  void SetUp() override
  {
    // The base goes first, and gSent is emptied after it, so that nothing posted during the base's
    // set-up counts as sent by the test.
    CReplyWindowTest::SetUp();
    gSent.clear();
    SetCommandStageTrace(&RecordSent);
  }
  void TearDown() override
  {
    gSent.clear();
    // The defines are global and would carry over into the next test. With 1000 a slider at 80
    // stands for a price of 800, which tests that set no highest price rely on.
    SetHighestPrice("1000");
    for (auto const& [id, name] : m_Renamed)
      Province(id).SetName(name);
    CReplyWindowTest::TearDown();
  }

  static CCountry& Vardemark() { return *Tag("VAR").GetCountry(); }
  static CProvince& Province(int id) { return *CCurrentGameState::AccessInstance().GetProvince(id); }
  static void SetTreasury(float amount)
  {
    // The treasury is moved by a difference: to go from 500 to 123.9 the change is -376.1. This
    // works for a negative target too.
    Vardemark().ChangeTreasury(CFixedPoint(amount) - Vardemark().GetTreasury());
  }
  // Economy define 17, the others as the sample gives them.
  static void SetHighestPrice(char const* price)
  {
    // Seventeen values come before the price, which makes it number 17 counted from 0. The stream
    // is a temporary that closes at the end of this statement, so the file is complete when Init
    // reads it below.
    std::ofstream("sale_defines.txt") << "economy = { 0.12 -0.02 5 20 100 35 0.4 0.003 5 12 5 0.1 0.025 10 0.25 0.35 "
                                         "0.5 "
                                      << price << " }\n";
    CDefines::AccessInstance()->Init(CString("sale_defines.txt"));
  }
  void Rename(int id, char const* name)
  {
    // The old name has to be stored before SetName, or TearDown would put the new one back.
    m_Renamed.emplace_back(id, Province(id).GetName());
    Province(id).SetName(CString(name));
  }
  // May be called while a dialog is open; the tests then run a frame before they look at what the
  // dialog makes of the new owner.
  static void GiveTo(int id, char const* tag) { Province(id).Conquer(Tag(tag), Today(), false); }

  // The two -1 are the price and the province, not chosen yet. The result is null unless exactly
  // one sale is open after the frame, so a test has to close one sale before it opens the next.
  CSellProvinceDialog* OpenSale()
  {
    CSellProvince sale(Tag("VAR"), Tag("OSS"), Today(), -1, -1);
    auto* dialog = new CSellProvinceDialog(m_pIdler.get(), sale, &m_Panel);
    m_pIdler->AddUpdateable(dialog);
    Frame();
    return Open<CSellProvinceDialog>().size() == 1 ? dialog : nullptr;
  }
  // Amount, interest and months go in as 0; the dialog puts its own starting terms in their place,
  // 10 % for 6 months. As with the sale, null comes back unless exactly one loan dialog is open.
  CRequestLoanDialog* OpenLoan()
  {
    COfferLoan offer(Tag("VAR"), Tag("OSS"), 0, 0, 0, Today());
    auto* dialog = new CRequestLoanDialog(m_pIdler.get(), offer, &m_Panel);
    m_pIdler->AddUpdateable(dialog);
    Frame();
    return Open<CRequestLoanDialog>().size() == 1 ? dialog : nullptr;
  }

  // The layout may make a named box an instant text box or a plain one, so both kinds are tried.
  // The name must exist as one of them, since the second lookup is used without a check.
  static CString Text(CQRVDialog const& dialog, char const* box)
  {
    if (CInstantTextBox* instant = dialog.GetWindow()->GetInstantTextBox(CString(box)))
      return instant->GetString();
    return dialog.GetWindow()->GetTextBox(CString(box))->GetText();
  }
  // Any state other than disabled counts, so a button under the mouse or pressed is still enabled.
  static bool AgreeEnabled(CQRVDialog const& dialog) { return dialog.GetAgreeButton()->GetState() != BUTTON_DISABLED; }
  // Reads the names from the rows' own text boxes in list order, so it checks what the player sees
  // rather than the provinces behind it.
  static std::vector<std::string> Rows(CSellProvinceDialog const& dialog)
  {
    std::vector<std::string> names;
    for (CStandardlistboxItem* item : dialog.GetProvinceList()->GetItems())
      names.push_back(item->GetWindow()->GetInstantTextBox(CString("info_text"))->GetString().GetStdString());
    return names;
  }
  // Rows count from 0, and the row must exist because the iterator is not checked against the end.
  // The cast relies on the list holding CProvinceItem entries.
  static CCheckBox& Box(CSellProvinceDialog const& dialog, int row)
  {
    auto it = dialog.GetProvinceList()->GetItems().GetHead();
    for (int i = 0; i < row; ++i)
      ++it;
    return *static_cast<CProvinceItem*>(*it)->GetCheckBox();
  }
  // A press and release over the middle of a widget, as the player clicks it.
  void ClickOn(CVector2<short> at, CVector2<short> size)
  {
    // The halves are whole numbers: a box at x 100 and 21 wide is clicked at 110.
    m_Mouse.at = CPoint<int>(at.x + size.x / 2, at.y + size.y / 2);
    // One frame with the mouse already over the widget and no button down, before the press
    // arrives.
    Frame();
    // Press and release go in separate frames, each with the mouse state and the event in
    // agreement.
    for (bool down : {true, false})
    {
      m_Mouse.left = down;
      CList<CInputEvent> events;
      events.Append(CInputEvent(&m_Mouse, down ? CInputEvent::MOUSE_DOWN : CInputEvent::MOUSE_UP, CInputEvent::MOUSE_LEFT));
      Frame(events);
    }
    // The mouse is parked in the corner so that it does not stay over the widget and colour what
    // the next step reads.
    m_Mouse.at = CPoint<int>(2, 2);
    Frame();
  }
  // The position is taken at the moment of the click, so it holds wherever the row is then. A
  // second tick on the same row unticks it.
  void Tick(CSellProvinceDialog const& dialog, int row) { ClickOn(Box(dialog, row).GetPositionAtScreen(), Box(dialog, row).GetSize()); }
  void Press(CQRVDialog const& dialog, char const* button) { Click(*dialog.GetWindow()->GetButton(CString(button))); }
  // The frame gives the dialog its turn to take up the new value before a test reads the amount or
  // the texts.
  void Slide(CScrollbar& slider, float value)
  {
    slider.SetValue(value, true);
    Frame();
  }
  // Builds the expected offer line from the localisation key and its three fields, so a test pins
  // the province and the price but not the wording.
  static CString Summary(char const* province, int price)
  {
    CText text = CCreateText(__FILE__, __LINE__)(CString("SELLPROV_OFFDESC"));
    text.Set(CString("RECIPIENT"), Tag("OSS").GetName());
    text.Set(CString("PROV"), CString(province));
    text.Set(CString("PRICE"), CString(price));
    return text.GetString(CSettings::AccessInstance()->GetTextFormatCondition());
  }

  // The dialogs are given its address, so it is a member that lasts for the whole test rather than
  // a local of OpenSale or OpenLoan.
  CStandInPanel m_Panel;
  // Province ids with the names they had before Rename, for TearDown to put back.
  std::vector<std::pair<int, CString>> m_Renamed;
};

TEST_F(SalesAndLoans, TheSaleListsTheProvincesButTheCapitalInByteOrder)
{
  // Vardholm is the capital: Eastmarch alone.
  CSellProvinceDialog* dialog = OpenSale();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Rows(*dialog), std::vector<std::string>{"Eastmarch"});
  EXPECT_EQ(Text(*dialog, "Title"), Localised("SELLPROVTITLE"));
  EXPECT_EQ(Shields(*dialog), std::make_pair(Tag("VAR").GetIndex(), Tag("OSS").GetIndex()));
  // Nothing ticked: nothing to agree to, no summary, no chance.
  EXPECT_FALSE(AgreeEnabled(*dialog));
  EXPECT_EQ(Text(*dialog, "info_text"), CString());
  EXPECT_EQ(Text(*dialog, "chance_string"), CString());
  EXPECT_EQ(Text(*dialog, "money_value"), CString("0"));
  // Closing this sale is also what allows the second OpenSale below to find a single dialog.
  Press(*dialog, "DeclineButton");
  EXPECT_TRUE(Open<CSellProvinceDialog>().empty());
  EXPECT_TRUE(gSent.empty()) << "declining sends nothing";
  // The refresh goes with a sent order, so declining leaves the count at 0.
  EXPECT_EQ(m_Panel.refreshed, 0);

  // Upper case before lower case; equal names would keep the country's order.
  for (int id : {3, 4, 5})
    GiveTo(id, "VAR");
  Rename(3, "Zeta");
  Rename(4, "alpha");
  Rename(5, "Beta");
  dialog = OpenSale();
  ASSERT_NE(dialog, nullptr);
  // The first bytes decide: B is 66, E 69, Z 90 and a 97. An order that ignored case would put
  // alpha first.
  EXPECT_EQ(Rows(*dialog), (std::vector<std::string>{"Beta", "Eastmarch", "Zeta", "alpha"}));
}

TEST_F(SalesAndLoans, OnlyTheCapitalLeavesNothingToSell)
{
  // Province 6 is Eastmarch, the one province Vardemark holds besides its capital.
  GiveTo(6, "OSS");
  CSellProvinceDialog* dialog = OpenSale();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(Rows(*dialog).empty());
  // The price needs no province: 80 % of 1000 shows as 800 with an empty list, yet Agree stays
  // disabled.
  Slide(*dialog->GetSlider(), 80.0f);
  EXPECT_EQ(Text(*dialog, "money_value"), CString("800"));
  EXPECT_FALSE(AgreeEnabled(*dialog));
}

TEST_F(SalesAndLoans, TheSliderPricesAShareOfTheHighestPrice)
{
  // The price is cut to a whole number, not rounded: half of 333 is 166.5 and gives 166. The ends
  // of the slider give the full price and 0.
  struct
  {
    char const* highest;
    float slider;
    int price;
  } const cases[] = {{"1000", 50.0f, 500}, {"333", 50.0f, 166}, {"1000", 100.0f, 1000}, {"333", 0.0f, 0}};
  for (auto const& c : cases)
  {
    // The new highest price is in place before the dialog opens, and the decline at the end of the
    // round leaves room for the next one.
    SetHighestPrice(c.highest);
    CSellProvinceDialog* dialog = OpenSale();
    ASSERT_NE(dialog, nullptr);
    Slide(*dialog->GetSlider(), c.slider);
    EXPECT_EQ(dialog->GetPrice(), c.price) << c.highest << " at " << c.slider;
    EXPECT_EQ(Text(*dialog, "money_value"), CString(c.price)) << c.highest << " at " << c.slider;
    Press(*dialog, "DeclineButton");
  }
}

TEST_F(SalesAndLoans, OneTickedProvinceMakesTheOfferAndAgreeSendsIt)
{
  GiveTo(3, "VAR");  // Kelwood, a second province to choose
  CSellProvinceDialog* dialog = OpenSale();
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(Rows(*dialog), (std::vector<std::string>{"Eastmarch", "Kelwood"}));
  Slide(*dialog->GetSlider(), 50.0f);
  Tick(*dialog, 0);
  // Row 0 is Eastmarch, whose id is 6; Kelwood in row 1 is 3.
  EXPECT_EQ(dialog->GetProvince(), 6);
  EXPECT_TRUE(Box(*dialog, 0).IsDown());
  EXPECT_TRUE(AgreeEnabled(*dialog));
  EXPECT_EQ(Text(*dialog, "info_text"), Summary("Eastmarch", 500));
  // An action with the same terms must give the same acceptance, so the chance shown is checked
  // against the rule itself and not a fixed word.
  CSellProvince same(Tag("VAR"), Tag("OSS"), Today(), 500, 6);
  EXPECT_EQ(Text(*dialog, "chance_string"), Localised(DiplomaticChanceKey(same.GetAIAcceptance())));
  // Without this the line above would also pass if both texts were empty.
  EXPECT_FALSE(Text(*dialog, "chance_string").IsEmpty());

  // The second row takes the choice; the first box goes up unasked.
  Tick(*dialog, 1);
  EXPECT_EQ(dialog->GetProvince(), 3);
  EXPECT_FALSE(Box(*dialog, 0).IsDown());
  EXPECT_TRUE(Box(*dialog, 1).IsDown());
  // The list's own selection has to agree with the boxes, not just the province the dialog
  // reports.
  EXPECT_EQ(dialog->GetProvinceList()->GetSelected().GetSize(), 1);
  EXPECT_EQ(Text(*dialog, "info_text"), Summary("Kelwood", 500));

  // Unticked: no province, nothing to agree to, both lines empty.
  Tick(*dialog, 1);
  EXPECT_EQ(dialog->GetProvince(), -1);
  EXPECT_FALSE(AgreeEnabled(*dialog));
  EXPECT_EQ(Text(*dialog, "info_text"), CString());
  EXPECT_EQ(Text(*dialog, "chance_string"), CString());

  // Kelwood taken meanwhile: Agree waits and says why; Eastmarch, still ours, may go.
  Tick(*dialog, 1);
  ASSERT_TRUE(AgreeEnabled(*dialog));
  // The province changes hands while its row is ticked. The dialog has to look at the owner again
  // in the next frame, as no click tells it.
  GiveTo(3, "OSS");
  Frame();
  EXPECT_FALSE(AgreeEnabled(*dialog));
  EXPECT_EQ(Text(*dialog, "info_text"), Localised("SELL_PROV_OWN"));
  Tick(*dialog, 0);
  EXPECT_TRUE(AgreeEnabled(*dialog));
  EXPECT_EQ(Text(*dialog, "info_text"), Summary("Eastmarch", 500));

  Press(*dialog, "AgreeButton");
  EXPECT_TRUE(Open<CSellProvinceDialog>().empty());
  ASSERT_EQ(gSent.size(), 1u);
  // The recorder keeps the base type; the cast shows that the order is a sale and gives access to
  // its price and province.
  auto const* sent = dynamic_cast<CSellProvince const*>(gSent.front().get());
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->GetType(), CDiplomaticAction::REQUEST);
  EXPECT_EQ(sent->GetActor(), Tag("VAR"));
  EXPECT_EQ(sent->GetRecipient(), Tag("OSS"));
  EXPECT_EQ(sent->GetDate(), Today());
  // The slider was set before the first tick, and the price has held through the changes of choice
  // since.
  EXPECT_EQ(sent->GetPrice(), 500);
  EXPECT_EQ(sent->GetProvince(), 6);
  EXPECT_EQ(m_Panel.refreshed, 1);
}

TEST_F(SalesAndLoans, TheLoanStartsAtTenPercentForSixMonthsAndTurnsRoundAtItsEnds)
{
  SetTreasury(300.0f);
  CRequestLoanDialog* dialog = OpenLoan();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Text(*dialog, "intrest_value"), CString("10 %"));
  EXPECT_EQ(Text(*dialog, "duration_value"), CString("6 ") + Localised("MONTHS"));
  // The starting position is read from the slider instead of assumed, so the layout may change it.
  // The amount is that percentage of 300 with the fraction cut: a start at 50 would give 150.
  float const start = dialog->GetSlider()->GetValue();
  EXPECT_EQ(dialog->GetAmount(), static_cast<int>(start / 100.0f * 300.0f));
  EXPECT_EQ(Text(*dialog, "money_value"), CString(dialog->GetAmount()));
  EXPECT_EQ(Text(*dialog, "Title"), Localised("OFFERLOANTITLE"));
  EXPECT_EQ(Shields(*dialog), std::make_pair(Tag("VAR").GetIndex(), Tag("OSS").GetIndex()));

  // Each row goes on from the state the row before left. Interest climbs from 10 to 20, its top,
  // turns round to 1 and goes back to 20. The months fall from 6 to 1, turn round to 25, and one
  // step up gives 1 again. The other value must stay as it was.
  struct
  {
    char const* button;
    int times;
    int interest;
    int duration;
  } const steps[] = {{"increase_intrest_button", 10, 20, 6},  {"increase_intrest_button", 1, 1, 6},
                     {"decrease_intrest_button", 1, 20, 6},   {"decrease_duration_button", 5, 20, 1},
                     {"decrease_duration_button", 1, 20, 25}, {"increase_duration_button", 1, 20, 1}};
  for (auto const& step : steps)
  {
    for (int i = 0; i < step.times; ++i)
      Press(*dialog, step.button);
    EXPECT_EQ(dialog->GetInterest(), step.interest) << step.button;
    EXPECT_EQ(dialog->GetDuration(), step.duration) << step.button;
    EXPECT_EQ(Text(*dialog, "intrest_value"), CString(step.interest) + CString(" %")) << step.button;
    EXPECT_EQ(Text(*dialog, "duration_value"), CString(step.duration) + CString(" ") + Localised("MONTHS"));
  }
}

TEST_F(SalesAndLoans, TheAmountFollowsTheSliderAndTheTreasury)
{
  // Fractions are cut towards zero: half of 123.9 is 61.95 and gives 61, the whole gives 123. A
  // debt is not raised to 0, so half of -10 shows as -5. Agree needs an amount above 0.
  struct
  {
    float treasury;
    float slider;
    int amount;
    bool agree;
  } const cases[] = {{123.9f, 50.0f, 61, true}, {123.9f, 100.0f, 123, true}, {0.0f, 50.0f, 0, false},
                     {123.9f, 0.0f, 0, false}, {-10.0f, 50.0f, -5, false}};
  SetTreasury(500.0f);
  CRequestLoanDialog* dialog = OpenLoan();
  ASSERT_NE(dialog, nullptr);
  for (auto const& c : cases)
  {
    // The treasury moves under the open dialog: the next frame follows it, no click needed.
    SetTreasury(c.treasury);
    Slide(*dialog->GetSlider(), c.slider);
    EXPECT_EQ(dialog->GetAmount(), c.amount) << c.treasury << " at " << c.slider;
    EXPECT_EQ(Text(*dialog, "money_value"), CString(c.amount)) << c.treasury;
    EXPECT_EQ(AgreeEnabled(*dialog), c.agree) << c.treasury << " at " << c.slider;
    // No stepper has been pressed, so the terms are still the starting 10 % and 6 months.
    COfferLoan same(Tag("VAR"), Tag("OSS"), c.amount, 10, 6, Today());
    // A loan without an id, made just for the calculation. Mind the order of the arguments: CLoan
    // takes the interest before the amount, COfferLoan the amount first.
    CLoan loan(Tag("VAR"), NOID, 10, c.amount, 6, false);
    EXPECT_EQ(dialog->GetAcceptance(), same.GetTempAIAcceptance(&loan)) << c.treasury;
    EXPECT_EQ(Text(*dialog, "chance_string"), Localised(DiplomaticChanceKey(dialog->GetAcceptance())));
  }
  // Agree with a debt to lend sends nothing.
  Press(*dialog, "AgreeButton");
  // The last case left the amount at -5, so the press must neither post an order nor close the
  // dialog.
  EXPECT_EQ(Open<CRequestLoanDialog>().size(), 1u);
  EXPECT_TRUE(gSent.empty());
}

TEST_F(SalesAndLoans, AcceptingTheLoanSendsTheTermsShown)
{
  SetTreasury(400.0f);
  CRequestLoanDialog* dialog = OpenLoan();
  ASSERT_NE(dialog, nullptr);
  // A quarter of 400 is the amount of 100 checked below.
  Slide(*dialog->GetSlider(), 25.0f);
  Press(*dialog, "increase_intrest_button");
  // Six steps down from 6 pass 1 and turn round to 25, so the order is also shown to carry a value
  // reached over the end.
  for (int i = 0; i < 6; ++i)
    Press(*dialog, "decrease_duration_button");
  ASSERT_EQ(dialog->GetAmount(), 100);
  Press(*dialog, "AgreeButton");
  EXPECT_TRUE(Open<CRequestLoanDialog>().empty());
  ASSERT_EQ(gSent.size(), 1u);
  auto const* sent = dynamic_cast<COfferLoan const*>(gSent.front().get());
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->GetType(), CDiplomaticAction::REQUEST);
  EXPECT_EQ(sent->GetActor(), Tag("VAR"));
  EXPECT_EQ(sent->GetRecipient(), Tag("OSS"));
  EXPECT_EQ(sent->GetDate(), Today());
  EXPECT_EQ(sent->GetAmount(), 100);
  EXPECT_EQ(sent->GetIntrest(), 11);
  EXPECT_EQ(sent->GetDuration(), 25);
  EXPECT_FALSE(sent->GetLoanID().IsNull()) << "a sent offer names its loan";
  EXPECT_EQ(m_Panel.refreshed, 1);

  // Declined, the next offer sends nothing and refreshes nothing.
  gSent.clear();
  dialog = OpenLoan();
  ASSERT_NE(dialog, nullptr);
  Press(*dialog, "DeclineButton");
  EXPECT_TRUE(Open<CRequestLoanDialog>().empty());
  EXPECT_TRUE(gSent.empty());
  // Still the 1 from the offer that was sent; the declined one adds nothing.
  EXPECT_EQ(m_Panel.refreshed, 1);
}

TEST_F(SalesAndLoans, BothEndUnsentWithThePanel)
{
  SetTreasury(400.0f);
  CSellProvinceDialog* sale = OpenSale();
  ASSERT_NE(sale, nullptr);
  // A ticked province makes the sale ready to send, so its ending unsent is the panel's doing and
  // not for want of a choice.
  Tick(*sale, 0);
  ASSERT_TRUE(AgreeEnabled(*sale));
  CRequestLoanDialog* loan = OpenLoan();
  ASSERT_NE(loan, nullptr);
  // The dialogs ask the panel whether it is shown, and a single frame is enough to close both.
  m_Panel.shown = false;
  Frame();
  EXPECT_TRUE(Open<CSellProvinceDialog>().empty());
  EXPECT_TRUE(Open<CRequestLoanDialog>().empty());
  EXPECT_TRUE(gSent.empty());
  EXPECT_EQ(m_Panel.refreshed, 0);

  // A panel gone first, at the game's end, ends them as well.
  auto panel = std::make_unique<CStandInPanel>();
  CSellProvince offer(Tag("VAR"), Tag("OSS"), Today(), -1, -1);
  // Built by hand because OpenSale would pass m_Panel, which is hidden by now, while this new
  // panel starts shown.
  m_pIdler->AddUpdateable(new CSellProvinceDialog(m_pIdler.get(), offer, panel.get()));
  Frame();
  ASSERT_EQ(Open<CSellProvinceDialog>().size(), 1u);
  // The dialog was given a plain pointer to this panel, so it has to learn of the panel's end
  // without reading through that pointer in the next frame.
  panel.reset();
  Frame();
  EXPECT_TRUE(Open<CSellProvinceDialog>().empty());
}
} // namespace
