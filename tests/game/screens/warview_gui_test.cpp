// The war overview, the war subsidy dialog and the spy view over a window of their own, on the
// sample save "save games/siege.qrv" (Vardemark attacks Tirenza in the Border War and won the
// battle of Tirena, 10000 against 6000), Vardemark's estimated monthly income set to 7.9:
// the sides, score, marker, rows and totals as attacker and as defender, naval battles left
// out, a shield selecting its capital (and nothing without one); the subsidy's sum, Agree
// disabled at nothing, its order and the ending with the panel; the spy rows, their tooltips,
// and a confirmation that keeps the province it was opened for.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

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
#include "game/country/countrytext.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/diplomaticactioncommand.h"
#include "game/diplomacy/moneyactions.h"
#include "game/diplomacy/war.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/ingamepanels.h"
#include "game/ingame/multiplayerconfiguration.h"
#include "game/map/province.h"
#include "game/military/battleresult.h"
#include "game/military/unitlist.h"
#include "game/rules/spies.h"
#include "game/screens/diplomacyview.h"
#include "game/screens/provinceview.h"
#include "game/screens/spyview.h"
#include "game/screens/waroverview.h"
#include "game/screens/warsubsidydialog.h"
#include "game/state/gamestate.h"
#include "game/state/spyorders.h"
#include "tests/game/screens/launchedwindow.h"

namespace
{
using namespace launchedwindow;

// One window serves the whole suite: it is opened before the first test and closed after the last,
// while every test launches its own game over it.
inline SLaunchedWindow sWin;
// Holds copies of the posted commands in the order they were posted. Launch and TearDown empty it,
// and a test with several phases clears it between them. Pointers taken out of an entry, such as
// the action inside a command, end with that clear.
inline std::vector<std::unique_ptr<CCommand>> gPosted;

// Installed by Launch as the command trace. It stores a clone, so the list owns its entries and
// does not depend on how long the traced command lives.
void RecordPost(char const* stage, CCommand& command)
{
  // Calls for other stages are ignored, so the size of gPosted counts posts alone.
  if (std::string(stage) == "post")
    gPosted.emplace_back(command.Clone(CString("copy")));
}

CCountryTag Tag(char const* tag)
{
  return CCountryDataBase::AccessInstance()->GetTag(CString(tag));
}

CCurrentGameState& State()
{
  return CCurrentGameState::AccessInstance();
}

std::string TextOf(CFixedWindow* window, char const* name)
{
  CInstantTextBox* box = window != nullptr ? window->GetInstantTextBox(CString(name)) : nullptr;
  return box != nullptr ? box->GetString().GetStdString() : "<none>";
}

// The text without its colour codes (the byte 0xA7 and its letter).
std::string Plain(std::string const& text)
{
  std::string plain;
  // The cast matters where char is signed: there the byte 0xA7 reads as a negative number and
  // would never equal 0xA7. The marker and the letter after it are both skipped, so 0xA7, 'Y',
  // "12", 0xA7, '!' gives "12". A marker at the very end just ends the loop.
  for (size_t i = 0; i < text.size(); ++i)
    if (static_cast<unsigned char>(text[i]) == 0xA7)
      ++i;
    else
      plain += text[i];
  return plain;
}

// Gives the windows of the list's items in list order, or nothing when the window or the list is
// missing. The pointers still belong to the items, so fetch them again after the list is rebuilt.
// Assert the size before indexing.
std::vector<CFixedWindow*> Rows(CFixedWindow* window, char const* list)
{
  std::vector<CFixedWindow*> rows;
  if (CStandardlistbox* box = window != nullptr ? window->GetListbox(CString(list)) : nullptr)
    for (CStandardlistboxItem* item : box->GetItems())
      rows.push_back(item->GetWindow());
  return rows;
}

// Passed to the window's Open, which hands it the data directory, so the save is changed before
// any test launches it. It returns void because the fatal assertion inside requires that.
void SeventyNinetenths(fs::path const& data)
{
  fs::path const save = data / "save games" / "siege.qrv";
  std::ifstream in(save, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The inner search finds the start of Vardemark's block, the leading newline keeping it to the
  // beginning of a line, and the outer one takes the first income after it. If the block is
  // missing, the search starts at npos and gives npos too, so the one assertion below covers both
  // failures.
  size_t const at = text.find("estimated_monthly_income=0.000", text.find("\nVAR={"));
  ASSERT_NE(at, std::string::npos);
  // The old text is 30 characters long, 25 up to and including the equals sign and 5 for the
  // number. The new one is equally long, so nothing after it moves.
  text.replace(at, 30, "estimated_monthly_income=7.900");
  std::ofstream(save, std::ios::binary) << text;
}

class WarViews : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    sWin.Open("warview", SeventyNinetenths,
              {"interface/bitmapfonts.gfx", "interface/gallery.gfx", "interface/ingame.gfx", "interface/map.gfx",
               "interface/military.gfx", "interface/realm.gfx"},
              {"interface/gallery.gui", "interface/dialogs.gui", "interface/ingame.gui", "interface/military.gui",
               "interface/provinceview.gui"});
  }
  static void TearDownTestSuite() { sWin.Close(); }

  // Called by each test rather than from SetUp, because the tests play different countries. A
  // fatal assertion in here leaves only this method, so callers wrap it in ASSERT_NO_FATAL_FAILURE
  // to stop the test as well.
  void Launch(char const* player)
  {
    CString error;
    ASSERT_TRUE(LaunchSavedGame(*sWin.application, CString("save games/siege.qrv"), Tag(player), 1, error))
        << error.GetStdString();
    m_pIdler = std::make_unique<CInGameIdler>(*sWin.graphics, *sWin.gui, *sWin.application, false, m_Configuration);
    m_pIdler->InitInput(&m_Mouse, nullptr);
    m_pIdler->RestoreDeviceObjects();  // builds the panels
    // The trace starts after the launch and the building of the panels, so whatever those might
    // post stays out of the record.
    SetCommandStageTrace(&RecordPost);
    gPosted.clear();
  }
  void TearDown() override
  {
    // The trace goes first, so nothing is recorded during the teardown. The idler may be null when
    // the launch failed, and its device objects are freed while it still exists.
    SetCommandStageTrace(nullptr);
    gPosted.clear();
    if (m_pIdler != nullptr)
      m_pIdler->FreeDeviceObjects();
    m_pIdler.reset();
    // The game state is a singleton that outlives the test, so a test that played Tirenza must not
    // leave it as the player.
    State().SetPlayer(Tag("VAR"));
  }
  // Looks the war up through the relation between the two countries, so it works whichever of them
  // is played. Null when they have no relation or are not at war.
  CWar* BorderWar() const
  {
    CDiplomacyStatus* status = State().GetCountry(Tag("VAR"))->GetRelation(Tag("TIR"));
    return status != nullptr ? status->GetWar() : nullptr;
  }
  // Follows the idler's panels without a check, so it needs a successful Launch, and tests assert
  // GetPanels() before they use it.
  CProvinceView* Panel() const { return m_pIdler->GetPanels()->provinceView.get(); }

  CMultiplayerConfiguration m_Configuration;
  std::unique_ptr<CInGameIdler> m_pIdler;
  // Declared after the idler, the mouse would be destroyed before it. TearDown resets the idler
  // explicitly, so the idler never outlives the mouse it was given.
  CTestMouse m_Mouse;
};
} // namespace

TEST_F(WarViews, TheAttackersOverviewShowsItsSidesScoreBattlesAndTotals)
{
  ASSERT_NO_FATAL_FAILURE(Launch("VAR"));
  CWar* war = BorderWar();
  ASSERT_NE(war, nullptr);
  CWarOverview& overview = *m_pIdler->GetWarOverview();
  overview.Show(0);
  EXPECT_FALSE(overview.IsShown()) << "no country";
  overview.Show(Tag("OSS").GetIndex());
  EXPECT_FALSE(overview.IsShown()) << "no war with the ally";
  overview.Show(Tag("TIR").GetIndex());
  ASSERT_TRUE(overview.IsShown());
  CFixedWindow* window = overview.GetWindow();

  int const score = war->GetWarScore(Tag("VAR"), Tag("TIR"));
  EXPECT_EQ(TextOf(window, "waroverview_value"), std::to_string(score) + "%");
  // Positions are compared relative to the window's own origin, so the place where the window
  // opens does not matter. Icon and value share the score's offset: at any score the text stands
  // 10 pixels right of the icon (34 against 24) and 15 below it (405 against 390).
  CVector2<short> const origin = window->GetPositionAtScreen();
  CVector2<short> const icon = window->GetIcon(CString("waroverview_icon"))->GetPositionAtScreen();
  CVector2<short> const value = window->GetInstantTextBox(CString("waroverview_value"))->GetPositionAtScreen();
  EXPECT_EQ(icon.x - origin.x, WarScoreMarkerX(score) + 24);
  EXPECT_EQ(icon.y - origin.y, 390);
  EXPECT_EQ(value.x - origin.x, WarScoreMarkerX(score) + 34);
  EXPECT_EQ(value.y - origin.y, 405);
  EXPECT_EQ(TextOf(window, "nameofwar"), "The Border War, started in 1450");

  std::vector<CFixedWindow*> const them = Rows(window, "them"), us = Rows(window, "us");
  ASSERT_EQ(them.size(), 1u);
  ASSERT_EQ(us.size(), 1u);
  EXPECT_EQ(Plain(TextOf(them[0], "CountryName")), "Tirenza");
  EXPECT_EQ(Plain(TextOf(us[0], "CountryName")), "Vardemark");
  // The shield carries its country's index as its custom value, and OpenDiplomacy reads the
  // country from there.
  EXPECT_EQ(them[0]->GetButton(CString("shield"))->GetCustomValue(), Tag("TIR").GetIndex());
  // Exhaustion with two decimals, blockade as a percentage, stability whole.
  CCountry* tirenza = State().GetCountry(Tag("TIR"));
  EXPECT_EQ(Plain(TextOf(them[0], "warExhaustionValue")), std::string(CString(tirenza->GetWarExhaustion().Get(), 2).GetStdString()));
  EXPECT_EQ(Plain(TextOf(them[0], "StabilityValue")), std::to_string(tirenza->GetStability().GetTruncated()));
  EXPECT_EQ(Plain(TextOf(them[0], "blockadeValue")).back(), '%');

  std::vector<CFixedWindow*> const battles = Rows(window, "battles");
  ASSERT_EQ(battles.size(), 1u);
  EXPECT_EQ(TextOf(battles[0], "BattleName"), "Tirena");
  EXPECT_EQ(TextOf(battles[0], "WinOrLoose"), GetLocalisedText(CString("WON")).GetStdString());
  // The player's own number stands first: 10000 for Vardemark here, while Tirenza reads the same
  // battle as "6000 vs 10000".
  EXPECT_EQ(Plain(TextOf(battles[0], "Numbers")), "10000 vs 6000");

  // The totals: regiments in men, ships by count, each side its own.
  struct
  {
    // The end of the text box's name, joined to the side's prefix: "our" and "inf" give "ourinf".
    // Seven columns for two sides make 14 boxes.
    char const* box;
    SubUnitType kind;
    bool men;
  } const columns[] = {{"inf", SUBUNIT_INFANTRY, true},     {"cav", SUBUNIT_CAVALRY, true},
                       {"art", SUBUNIT_ARTILLERY, true},    {"small", SUBUNIT_LIGHT_SHIP, false},
                       {"big", SUBUNIT_BIG_SHIP, false},    {"gal", SUBUNIT_GALLEY, false},
                       {"trans", SUBUNIT_TRANSPORT, false}};
  for (auto const& [prefix, tag] : {std::pair<char const*, char const*>{"our", "VAR"}, {"enemy", "TIR"}})
    for (auto const& column : columns)
    {
      CFixedPoint const total = State().GetCountry(Tag(tag))->GetUnits()->GetTotal(column.kind);
      // The raw value of a regiment total is already the number of men, so no factor is applied.
      // Ships are cut to whole ones.
      int const expected = column.men ? total.GetRaw() : total.GetTruncated();
      EXPECT_EQ(TextOf(window, (std::string(prefix) + column.box).c_str()), std::to_string(expected)) << prefix << column.box;
    }
  // The loop would also pass if both the box and the country's total were zero. This shows that a
  // real army was counted.
  EXPECT_NE(TextOf(window, "ourinf"), "0") << "Vardemark's army besieges Tirena";

  overview.Close();
  EXPECT_FALSE(overview.IsShown());
  EXPECT_EQ(overview.GetWindow(), nullptr);
  // Closing dropped the window, so the pointers taken before it, the rows included, are not used
  // again and the window is fetched anew.
  overview.Show(Tag("TIR").GetIndex());
  EXPECT_EQ(Rows(overview.GetWindow(), "them").size(), 1u) << "fresh rows, not added to the old";
}

TEST_F(WarViews, TheDefenderReadsTheNegatedScoreAndTheLostBattle)
{
  ASSERT_NO_FATAL_FAILURE(Launch("TIR"));
  CWar* war = BorderWar();
  ASSERT_NE(war, nullptr);
  CWarOverview& overview = *m_pIdler->GetWarOverview();
  overview.Show(Tag("VAR").GetIndex());
  ASSERT_TRUE(overview.IsShown());
  CFixedWindow* window = overview.GetWindow();
  // The score is asked from Vardemark's side and negated for the player: 25 for the attacker would
  // read "-25%" here.
  EXPECT_EQ(TextOf(window, "waroverview_value"), std::to_string(-war->GetWarScore(Tag("VAR"), Tag("TIR"))) + "%");
  EXPECT_EQ(Plain(TextOf(Rows(window, "them")[0], "CountryName")), "Vardemark");
  std::vector<CFixedWindow*> const battles = Rows(window, "battles");
  ASSERT_EQ(battles.size(), 1u);
  EXPECT_EQ(TextOf(battles[0], "WinOrLoose"), GetLocalisedText(CString("LOST")).GetStdString());
  EXPECT_EQ(Plain(TextOf(battles[0], "Numbers")), "6000 vs 10000");
  overview.Close();

  // A battle at sea is not listed.
  CBattleResult* battle = war->GetBattleResults()[0];
  // The battle belongs to the running war, so its real location is kept and put back at the end of
  // the test.
  CProvince* const land = battle->GetLocation();
  CProvince* sea = nullptr;
  // Takes the first province that is not land, starting at id 1 and passing over ids without a
  // province.
  for (int id = 1; id < State().GetMaxNumberOfProvinces() && sea == nullptr; ++id)
    if (CProvince* province = State().GetProvince(id); province != nullptr && !province->IsLand())
      sea = province;
  ASSERT_NE(sea, nullptr);
  // The location changes while the overview is closed, because Show is what builds the battle
  // rows.
  battle->SetLocation(sea);
  overview.Show(Tag("VAR").GetIndex());
  EXPECT_TRUE(Rows(overview.GetWindow(), "battles").empty());
  battle->SetLocation(land);
}

TEST_F(WarViews, AShieldSelectsItsCountrysCapitalAndNothingWithoutOne)
{
  ASSERT_NO_FATAL_FAILURE(Launch("VAR"));
  CWarOverview& overview = *m_pIdler->GetWarOverview();
  overview.Show(Tag("TIR").GetIndex());
  ASSERT_TRUE(overview.IsShown());
  TButton* shield = Rows(overview.GetWindow(), "them")[0]->GetButton(CString("shield"));
  CProvince* capital = State().GetCountry(Tag("TIR"))->GetCapitalLocation();
  ASSERT_NE(capital, nullptr);
  overview.OpenDiplomacy(shield);
  EXPECT_TRUE(capital->IsSelected());
  // Clears the capital's selection, so that a size of zero below proves the next calls selected
  // nothing.
  m_pIdler->DeselectAll();
  // The rebels have no capital.
  ASSERT_EQ(State().GetCountry(Tag("REB"))->GetCapitalLocation(), nullptr);
  // The same button is given another country instead of looking for a second shield. This works
  // because the handler reads the custom value at each call.
  shield->SetCustomValue(Tag("REB").GetIndex());
  overview.OpenDiplomacy(shield);
  EXPECT_EQ(m_pIdler->GetSelection().GetSize(), 0);
  shield->SetCustomValue(0);
  overview.OpenDiplomacy(shield);
  EXPECT_EQ(m_pIdler->GetSelection().GetSize(), 0);
}

TEST_F(WarViews, TheSubsidyPostsTheSumShownAndEndsWithThePanel)
{
  ASSERT_NO_FATAL_FAILURE(Launch("VAR"));
  ASSERT_NE(m_pIdler->GetPanels(), nullptr);
  ASSERT_NE(Panel(), nullptr);
  CDiplomacyView* view = Panel()->GetDiplomacyView();
  ASSERT_NE(view, nullptr);
  // The subsidy dialog lives only while this view is shown, so the view has to be open before the
  // dialog's first update.
  view->Show();
  ASSERT_TRUE(view->IsShown());
  // The grant is only the starting point: the dialog puts in the sum and duration chosen there,
  // and the posted order is checked for both.
  CWarSubsidy const grant(Tag("VAR"), Tag("OSS"), DiplomacyToday(), true, 0, 0);
  CWarSubsidyDialog dialog(m_pIdler.get(), grant, view);
  ASSERT_NE(dialog.GetWindow(), nullptr);
  CScrollbar* slider = dialog.GetWindow()->GetScrollbar(CString("money_slider"));
  ASSERT_NE(slider, nullptr);
  TButton* agree = dialog.GetAgreeButton();
  ASSERT_NE(agree, nullptr);
  EXPECT_EQ(TextOf(dialog.GetWindow(), "duration_value"), "12 " + GetLocalisedText(CString("MONTHS")).GetStdString());

  // Nothing a month: Agree is disabled and posts nothing.
  slider->SetValue(0.0f, true);
  EXPECT_TRUE(dialog.Update());
  EXPECT_EQ(TextOf(dialog.GetWindow(), "money_value"), "0");
  EXPECT_EQ(agree->GetState(), BUTTON_DISABLED);
  // Called directly, past the disabled button, so it is the dialog's own refusal of an empty sum
  // that is tested.
  dialog.OnAccept();
  EXPECT_TRUE(gPosted.empty());
  EXPECT_TRUE(dialog.Update()) << "still open";

  // Half of 7.9 is 3; two decreases from 12 give 60.
  slider->SetValue(50.0f, true);
  EXPECT_TRUE(dialog.Update());
  EXPECT_EQ(TextOf(dialog.GetWindow(), "money_value"), "3");
  EXPECT_NE(agree->GetState(), BUTTON_DISABLED);
  // Decreasing from 12 months goes round to the long end instead of stopping. The duration's text
  // changes at once, without an Update.
  dialog.DecreaseDuration();
  dialog.DecreaseDuration();
  EXPECT_EQ(TextOf(dialog.GetWindow(), "duration_value"), "60 " + GetLocalisedText(CString("MONTHS")).GetStdString());
  dialog.OnAccept();
  ASSERT_EQ(gPosted.size(), 1u);
  auto* command = dynamic_cast<CDiplomaticActionCommand*>(gPosted[0].get());
  ASSERT_NE(command, nullptr);
  auto const* posted = dynamic_cast<CWarSubsidy const*>(command->GetAction());
  ASSERT_NE(posted, nullptr);
  EXPECT_EQ(posted->GetAmount(), 3);
  EXPECT_EQ(posted->GetDuration(), 60);
  EXPECT_EQ(posted->GetType(), 0);
  EXPECT_TRUE(posted->GetValue());
  EXPECT_FALSE(dialog.Update()) << "answered";

  // A dialog whose panel is hidden ends at its next update, posting nothing.
  gPosted.clear();
  CWarSubsidyDialog left(m_pIdler.get(), grant, view);
  view->Hide();
  EXPECT_FALSE(left.Update());
  left.OnAccept();
  EXPECT_TRUE(gPosted.empty());
}

TEST_F(WarViews, SpyRowsAndAConfirmationThatKeepsItsProvince)
{
  ASSERT_NO_FATAL_FAILURE(Launch("VAR"));
  CCountry* vardemark = State().GetCountry(Tag("VAR"));
  // Gives Vardemark spies to send, so that rows can be enabled. The last part of the test uses
  // them up again.
  vardemark->AddEnvoy(ENVOY_SPY, CFixedPoint(5));
  ASSERT_NE(m_pIdler->GetPanels(), nullptr);
  CProvinceView* panel = Panel();
  ASSERT_NE(panel, nullptr);
  CProvince* ossgard = State().GetProvince(2);
  ASSERT_NE(ossgard, nullptr);
  // The panel's province is the target of the spy view, so it is set first, then the view's
  // country, and only then are the rows shown.
  panel->ChangeProvince(ossgard);
  CSpyView* view = panel->GetSpyView();
  view->SetCountry(ossgard->GetOwner());
  view->Show();
  ASSERT_TRUE(view->IsShown());
  EXPECT_EQ(TextOf(view->GetWindow(), "label_sendspyto"), "Send a spy to Ossgard, Ossmeria");

  // One row per action in the rules' order, enabled exactly when the spy may go.
  CArray<CSpyAction*> const& actions = CSpyActionDataBase::AccessInstance()->GetSpyActions();
  CStandardlistbox* list = view->GetWindow()->GetListbox(CString("spies_action_list"));
  ASSERT_NE(list, nullptr);
  // The equal count also guards the loop below, which steps through the actions alongside the
  // rows.
  ASSERT_EQ(list->GetNumberOfItems(), actions.GetSize());
  CSpyActionItem* free = nullptr;
  int index = 0;
  for (CStandardlistboxItem* item : list->GetItems())
  {
    auto* row = dynamic_cast<CSpyActionItem*>(item);
    ASSERT_NE(row, nullptr);
    CSpyAction* action = actions[index++];
    EXPECT_EQ(row->GetAction(), action);
    // The row is compared with the rule itself and not with a fixed list, so the test holds when
    // the actions or their conditions change.
    EXPECT_EQ(row->IsEnabled(), vardemark->CanSendSpy(action, ossgard)) << action->GetKey().GetStdString();
    TButton* button = row->GetWindow()->GetButton(CString("button_diploaction"));
    EXPECT_EQ(button->GetState() == BUTTON_DISABLED, !row->IsEnabled());
    EXPECT_EQ(TextOf(row->GetWindow(), "Cost"), SpyCostText(static_cast<float>(action->GetCost(Tag("VAR")))).GetStdString());
    // The button's tooltip through the view: why it may go, then what it does.
    CToolTip const tip = view->GetToolTip(button);
    EXPECT_EQ(tip.m_Instant.GetStdString(), vardemark->CanSendSpyDescription(action, ossgard).GetStdString());
    EXPECT_EQ(tip.m_Delayed.GetStdString(), action->GetDescriptionOfEffect(Tag("VAR"), *ossgard).GetStdString());
    if (row->IsEnabled() && free == nullptr)
      free = row;
  }
  ASSERT_NE(free, nullptr) << "spreading rumours costs nothing";
  // The action comes from the database's list, as the loop has checked, so the pointer stays
  // usable after its row is gone.
  CSpyAction* const rumours = free->GetAction();  // the rows go with every rebuild
  EXPECT_TRUE(view->GetToolTip(view->GetWindow()->GetInstantTextBox(CString("label_sendspyto"))).m_Instant.IsEmpty());

  // The confirmation keeps Ossgard while the panel moves on.
  CStandadSpyDialogue dialog(m_pIdler.get(), rumours, view);
  CProvince* other = State().GetProvince(4);
  ASSERT_NE(other, nullptr);
  panel->ChangeProvince(other);
  EXPECT_TRUE(dialog.Update());
  dialog.OnAccept();
  ASSERT_EQ(gPosted.size(), 1u);
  auto* spy = dynamic_cast<CSpyCommand*>(gPosted[0].get());
  ASSERT_NE(spy, nullptr);
  EXPECT_EQ(spy->GetTargetId(), 2);
  EXPECT_EQ(spy->GetAction(), rumours);
  EXPECT_EQ(spy->GetActingCountry(), Tag("VAR"));
  EXPECT_FALSE(view->IsShown()) << "hidden once sent";
  EXPECT_FALSE(dialog.Update());

  // Declining rebuilds the rows as the game stands: without spies every row is disabled. A
  // dialog whose spy can no longer go ends unposted.
  gPosted.clear();
  // Accepting hid the view and the panel stands on another province, so both are set up again
  // before the next dialogs open.
  panel->ChangeProvince(ossgard);
  view->SetCountry(ossgard->GetOwner());
  view->Show();
  CStandadSpyDialogue declined(m_pIdler.get(), rumours, view);
  CStandadSpyDialogue stale(m_pIdler.get(), rumours, view);
  // Shows that the dialog was still valid while there were spies, so its end further down comes
  // from their loss.
  EXPECT_TRUE(stale.Update());
  // Envoys are a fixed-point amount, so a fraction such as 0.5 may remain. The loop stops once
  // there is less than one whole spy.
  while (vardemark->GetAmountOfEnvoys(ENVOY_SPY) >= CFixedPoint(1))
    vardemark->UseEnvoy(ENVOY_SPY);
  declined.OnDecline();
  EXPECT_FALSE(declined.Update());
  // The list box itself survives the rebuild, but its items do not, so they are read anew here and
  // the earlier row pointers are not touched.
  for (CStandardlistboxItem* item : list->GetItems())
    EXPECT_FALSE(dynamic_cast<CSpyActionItem*>(item)->IsEnabled());
  EXPECT_FALSE(stale.Update());
  stale.OnAccept();
  // Covers both dialogs: neither the declined one nor the stale one has posted anything since the
  // record was cleared.
  EXPECT_TRUE(gPosted.empty());
}
