// The papacy window over a window of its own, on the shipped layouts and a game launched for
// Vardemark on 1500.1.1 (the college holds its seven cardinals, Tirenza controls the curia):
// the cardinal windows' places, their texts, the bribe buttons' states and tooltips, a bribe's
// one order and the rebuild after it, and shields of countries with and without a capital.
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
#include "engine/gui/instanttextbox.h"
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
#include "game/rules/papacy.h"
#include "game/screens/papacyview.h"
#include "game/state/gamestate.h"
#include "tests/game/screens/realmwindow.h"

namespace
{
using namespace realmwindow;

// Gives the number with exactly the decimals asked for, so the cost label (one decimal) and the
// tooltips (none) can be checked from the same price. The output is cut at the 32 bytes of the
// buffer.
std::string Fixed(float value, int decimals)
{
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
  return text;
}

// ChangeTreasury takes a difference, so the present sum is subtracted first: with 30 in hand,
// asking for 100000 passes 99970. The result does not depend on what an earlier step left there.
void SetTreasury(CFixedPoint amount)
{
  CCountry& country = *Tag("VAR").GetCountry();
  country.ChangeTreasury(amount - country.GetTreasury());
}

class PapacyWindow : public CRealmWindowTest
{
protected:
  static void SetUpTestSuite() { OpenWindow("papacy"); }

  CPapacyView& Papacy() { return *m_pIdler->GetPanels()->papacy; }
  // Copies the pointers in the college's own order. The tests match cardinal i to window i, so
  // this order must not be changed by sorting or filtering.
  static std::vector<CCardinal*> Cardinals()
  {
    std::vector<CCardinal*> cardinals;
    for (CCardinal* cardinal : CCurrentGameState::AccessInstance().GetPapacy().GetCardinals())
      cardinals.push_back(cardinal);
    return cardinals;
  }
  // Bribe, OpenDiplomacy and GetToolTip take the widget itself, so the tests hand them the button
  // straight from its window instead of moving a mouse. The shields are found as buttons too.
  static CGuiObject* Widget(CFixedWindow* window, char const* name)
  {
    return static_cast<CGuiObject*>(window->GetButton(CString(name)));
  }
};

// The first place lies half the row's length before the start: seven places 40 apart span 240, so
// 300 becomes 180. Two places 45 apart give 277.5, which is cut to 277. One place, or a step of 0,
// leaves the start as it is.
TEST(PapacyRow, AHorizontalRowIsCentredOnTheStart)
{
  struct SCase
  {
    int x, count, step, first;
  } const cases[] = {{300, 7, 40, 180}, {300, 1, 40, 300}, {300, 2, 45, 277}, {20, 7, 0, 20}};
  for (SCase const& c : cases)
    EXPECT_EQ(CPapacyView::CentredStart(c.x, c.count, c.step), c.first) << c.count << " x " << c.step;
}

TEST_F(PapacyWindow, TheCollegeShowsEachCardinalWithHisTextsAndTheBribeButtonsFollowTheTreasury)
{
  std::vector<CCardinal*> const cardinals = Cardinals();
  ASSERT_EQ(cardinals.size(), 7u);
  CCountryTag const player = Tag("VAR");
  // Done before the window is shown, so window 0 stands for a cardinal already ours while window 1
  // serves as another country's.
  cardinals[0]->SetNewController(player);
  // Far above a bribe's price, so a disabled button in the first checks cannot come from lack of
  // cash.
  SetTreasury(CFixedPoint(100000));
  m_pIdler->ShowPapacy();
  CPapacyView& papacy = Papacy();
  ASSERT_TRUE(papacy.IsShown());
  std::vector<CFixedWindow*> const windows = papacy.GetCardinalWindows();
  ASSERT_EQ(windows.size(), 7u);
  // Reads the places from the loaded layout, so the expectations follow the layout. The name must
  // belong to a position type there.
  auto const place = [](char const* name) {
    return dynamic_cast<CPositionType*>(sWin.gui->GetGuiType(CString(name)))->GetPosition();
  };
  CPoint<int> const start = place("cardinal_shield_position"), step = place("cardinal_shield_offset");
  // The cardinal windows' positions include that of the papacy window, so it is subtracted before
  // comparing with the layout's offsets.
  CVector2<short> const origin = papacy.GetWindow()->GetPosition();
  for (size_t i = 0; i < windows.size(); ++i)
  {
    // Only the horizontal start is centred. The vertical one below is the layout's start plus i
    // steps.
    EXPECT_EQ(windows[i]->GetPosition().x - origin.x, CPapacyView::CentredStart(start.x, 7, step.x) + int(i) * step.x) << i;
    EXPECT_EQ(windows[i]->GetPosition().y - origin.y, start.y + int(i) * step.y) << i;
    EXPECT_EQ(Box(windows[i], "cardinal_name"), cardinals[i]->GetName().GetStdString());
    EXPECT_EQ(Box(windows[i], "cardinal_chance"), std::to_string(cardinals[i]->GetBribeChance(player)) + "%");
    // The sign after the price is the single byte A4, not a two-byte UTF-8 sequence.
    EXPECT_EQ(Box(windows[i], "cardinal_cost"), Fixed(cardinals[i]->GetBribePrice(player).Get(), 1) + "\xA4");
    EXPECT_EQ(windows[i]->GetButton(CString("cardinal_vote_shield"))->GetCustomValue(),
              cardinals[i]->GetController().GetIndex());
  }
  CCountryTag const controller = CCurrentGameState::AccessInstance().GetPapacy().GetCuriaController();
  EXPECT_EQ(Box(papacy.GetWindow(), "curia_label"), Filled("CURR_CURIA_CONTROLLER", {{"WHO", controller.GetName().GetStdString()}}));

  // Ours: disabled; another's with the cash: enabled, with the prestige at stake.
  papacy.Update();
  EXPECT_EQ(windows[0]->GetButton(CString("bribe_button"))->GetState(), BUTTON_DISABLED);
  EXPECT_EQ(papacy.GetToolTip(Widget(windows[0], "bribe_button")).m_Instant.GetStdString(), Filled("CARDINAL_ALREADY_OURS", {}));
  EXPECT_NE(windows[1]->GetButton(CString("bribe_button"))->GetState(), BUTTON_DISABLED);
  // Taken once and expected in both the offer and the refusal, so the price must not change when
  // the treasury is emptied.
  std::string const price = Fixed(cardinals[1]->GetBribePrice(player).Get(), 0);
  CToolTip const offer = papacy.GetToolTip(Widget(windows[1], "bribe_button"));
  EXPECT_EQ(offer.m_Instant.GetStdString(), Filled("BRIBE_CARDINAL", {{"CASH", price}}, true));
  EXPECT_EQ(offer.m_Delayed.GetStdString(), Filled("CARDINAL_BRIBE_DESC", {{"GAIN", "2.0"}, {"LOSS", "1.0"}}));
  // Without the cash: disabled, the price named.
  SetTreasury(CFixedPoint());
  papacy.Update();
  // Only the treasury changed since this button was enabled, so the new state comes from the cash
  // alone.
  EXPECT_EQ(windows[1]->GetButton(CString("bribe_button"))->GetState(), BUTTON_DISABLED);
  EXPECT_EQ(papacy.GetToolTip(Widget(windows[1], "bribe_button")).m_Instant.GetStdString(),
            Filled("CANT_AFFORD_BRIBE", {{"CASH", price}}, true));
  EXPECT_EQ(papacy.GetToolTip(Widget(windows[1], "cardinal_vote_shield")).m_Instant.GetStdString(),
            Filled("PAPAPCY_CARDINAL", {{"WHO", cardinals[1]->GetController().GetName().GetStdString()}}));

  // A bribe: one order; once it ran the shown window is built again.
  SetTreasury(CFixedPoint(100000));
  papacy.Bribe(Widget(windows[1], "bribe_button"));
  // The close button belongs to no cardinal, so this call must post nothing. The comparison of the
  // whole order list below would show a second order.
  papacy.Bribe(Widget(papacy.GetWindow(), "close_button"));
  for (int i = 0; i < 4; ++i)
    Frame();
  // Posting and executing are separate stages, and the frames above let the posted order run. Both
  // entries must come from the one bribe of cardinal 1.
  EXPECT_EQ(gOrders, (std::vector<std::string>{"post bribe_cardinal", "execute bribe_cardinal"}));
  EXPECT_EQ(papacy.GetCardinalWindows().size(), 7u);
  // The vector still holds the pointers from before the bribe. After the rebuild they may only be
  // compared, not followed.
  EXPECT_NE(papacy.GetCardinalWindows()[1], windows[1]) << "rebuilt";
  EXPECT_TRUE(papacy.IsShown());
  m_pIdler->HidePapacy();
}

TEST_F(PapacyWindow, AShieldSelectsItsCountrysCapitalAndAShieldOfNoCapitalSelectsNothing)
{
  std::vector<CCardinal*> const cardinals = Cardinals();
  ASSERT_FALSE(cardinals.empty());
  // The shield leads to the capital of the cardinal's controller, so with the player as controller
  // the expected province is known.
  cardinals[0]->SetNewController(Tag("VAR"));
  m_pIdler->ShowPapacy();
  CPapacyView& papacy = Papacy();
  papacy.OpenDiplomacy(Widget(papacy.GetCardinalWindows()[0], "cardinal_vote_shield"));
  ASSERT_EQ(m_pIdler->GetAmountSelected(), 1) << "the player's own capital";
  EXPECT_TRUE(Tag("VAR").GetCountry()->GetCapitalLocation()->IsSelected());
  // No controller: the null tag, no capital; nothing selected, nothing moved.
  m_pIdler->DeselectAll();
  {
    // As a saved game gives it.
    fs::path const file = fs::temp_directory_path() / ("papacy-" + std::to_string(getpid()) + ".txt");
    // The temporary stream is closed at the end of this statement, so the text is complete on disk
    // before the lexer opens it. The process id in the name keeps parallel runs apart.
    std::ofstream(file) << "controller = \"---\"\n";
    CReader reader(new CTextLexer(CString(file.string().c_str())), "UNNAMED_SESSION");
    reader.ReadMembers(CCurrentGameState::AccessInstance().GetPapacy());
    fs::remove(file);
  }
  // Makes sure the dashes were read as a tag without a country. Otherwise the checks below would
  // pass or fail for another reason.
  ASSERT_FALSE(CCurrentGameState::AccessInstance().GetPapacy().GetCuriaController().IsCountry());
  // The controller was changed in the game state while the window was open. Hiding and showing it
  // makes the window take up the new one.
  papacy.Hide();
  papacy.Show();
  EXPECT_EQ(papacy.GetWindow()->GetButton(CString("controller_shield"))->GetCustomValue(), CCountryTag().GetIndex());
  EXPECT_EQ(Box(papacy.GetWindow(), "curia_label"), Filled("CURR_CURIA_CONTROLLER", {{"WHO", CCountryTag().GetName().GetStdString()}}));
  papacy.OpenDiplomacy(Widget(papacy.GetWindow(), "controller_shield"));
  // The selection was emptied before, so a count of 0 proves that the click on this shield added
  // nothing.
  EXPECT_EQ(m_pIdler->GetAmountSelected(), 0);
  EXPECT_EQ(papacy.GetToolTip(Widget(papacy.GetWindow(), "controller_shield")).m_Instant.GetStdString(),
            Filled("PAPACY_CONTROLLER", {{"NAME", CCountryTag().GetName().GetStdString()}}));
  m_pIdler->HidePapacy();
}
} // namespace
