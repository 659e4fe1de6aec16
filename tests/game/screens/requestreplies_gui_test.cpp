// The reply dialogs of diplomatic requests and the request icons over a window of their own, on
// a copy of the sample data with a game launched for Vardemark on its local session: requests
// executed on the session reach the row as icons of their kind with the sender's flag (none for
// a cancellation, nor for a human who is not the primary local player); a click on an icon opens
// the dialog and Agree posts one answer, a right click one decline; dialogs decline themselves
// once the request lapses or can no longer be; the window grows for a long text; Enter does not
// agree and Escape declines; the notification never restarts a playing sound; an icon blinks,
// stands still and declines by its days; the succession war backs the claimant chosen.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/random.h"
#include "engine/frame/inputevent.h"
#include "engine/frame/keyboard.h"
#include "engine/frame/sound.h"
#include "engine/graphics/displaywindow.h"
#include "engine/graphics/spritetype.h"
#include "engine/gui/button.h"
#include "engine/gui/buttonstandard.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/textbox.h"
#include "engine/session/command.h"
#include "engine/session/session.h"
#include "engine/session/sessiontiming.h"
#include "game/app/launchgame.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/diplomaticactioncommand.h"
#include "game/diplomacy/moneyactions.h"
#include "game/diplomacy/subjectactions.h"
#include "game/diplomacy/tradeactions.h"
#include "game/diplomacy/treatyactions.h"
#include "game/diplomacy/war.h"
#include "game/ingame/qrvwindowidler.h"
#include "game/map/province.h"
#include "game/screens/diplomacydialogs.h"
#include "game/screens/diplomessagehandler.h"
#include "game/screens/diplomessages.h"
#include "game/state/gamestate.h"
#include "game/state/reofferedanswers.h"
#include "tests/engine/gui/testsprites.h"
#include "tests/game/screens/launchedwindow.h"
#include "tests/game/screens/replywindow.h"

namespace
{
using namespace replywindow;

class RequestReplies : public CReplyWindowTest
{
protected:
  // The game's date the days after the date.
  static void SetDaysAfter(CQRVDate date, int days)
  {
    for (int i = 0; i < days; ++i)
      date.AddDay();
    CCurrentGameState::AccessInstance().SetDate(date);
  }
  static void SetUpTestSuite() { OpenWindow("requestreplies"); }
  static void TearDownTestSuite() { CloseWindow(); }
};

TEST_F(RequestReplies, EachKindOfRequestGetsItsIconAndACancellationNone)
{
  CQRVDate const today = Today();
  CCountryTag const var = Tag("VAR"), tir = Tag("TIR"), oss = Tag("OSS"), sol = Tag("SOL"), kel = Tag("KEL");
  struct SCase
  {
    CDiplomaticAction* request;
    int frame;  // 0: no icon
  } const cases[] = {
      {new CRoyalMarriageAction(oss, var, today, true), 1},
      {new CRoyalMarriageAction(oss, var, today, false), 0},
      {new CAllianceAction(tir, var, today), 3},
      {new CTradeAgreementAction(sol, var, today), 4},
      {new CDemandAnnexationAction(kel, var, today), 5},
      {new CVassalAction(kel, var, today), 6},
      {new CMilitaryAccessAction(kel, var, today), 7},
      {new COfferMilitaryAccessAction(oss, var, today), 8},
      {new CSellProvince(sol, var, today, 150, 5), 11},
      {new CMarkedOpenedAction(sol, var, today, true), 13},
      {new CMarkedOpenedAction(sol, var, today, false), 0},
  };
  for (SCase const& c : cases)
  {
    std::unique_ptr<CDiplomaticAction> request(c.request);
    size_t const before = Row().GetCount();
    request->CreateDiplomaticDialog(*m_pIdler);
    ASSERT_EQ(Row().GetCount(), before + (c.frame != 0 ? 1 : 0)) << c.frame;
    if (c.frame == 0)
      continue;
    CDiploIcon const& icon = *Row().GetIcons().back();
    EXPECT_EQ(icon.GetIndex(), c.frame);
    ASSERT_NE(icon.GetButton(), nullptr);
    EXPECT_EQ(icon.GetButton()->GetFrame(), c.frame);
    auto const* flag = dynamic_cast<CInstantTextBox const*>(icon.GetFlag());
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->GetString(), CString("@") + CString(request->GetActor().GetTag()));
    ASSERT_NE(icon.GetDialog(), nullptr);
    ASSERT_NE(icon.GetDialog()->GetWindow(), nullptr);
    EXPECT_FALSE(icon.GetDialog()->GetWindow()->IsVisible()) << "hidden behind its icon";
    EXPECT_EQ(icon.GetDialog()->GetWindow()->GetTextBox(CString("Title"))->GetText(), request->GetName());
  }
  // A cleared sale still asks (its kind has no second form); the same request twice makes two
  // icons.
  std::unique_ptr<CSellProvince> sale(new CSellProvince(sol, var, today, 150, 5));
  sale->SetValue(false);
  size_t const before = Row().GetCount();
  sale->CreateDiplomaticDialog(*m_pIdler);
  EXPECT_EQ(Row().GetCount(), before + 1);
  CAllianceAction again(tir, var, today);
  again.CreateDiplomaticDialog(*m_pIdler);
  again.CreateDiplomaticDialog(*m_pIdler);
  ASSERT_EQ(Row().GetCount(), 12u);

  // The icons stand left to right in arrival order, the gap apart, in the row.
  Frame();
  std::vector<CDiploIcon*> const& icons = Row().GetIcons();
  for (size_t i = 1; i < icons.size(); ++i)
    if (icons[i]->IsPlaced())
    {
      EXPECT_EQ(icons[i]->GetWindow()->GetPosition().x - icons[i - 1]->GetWindow()->GetPosition().x, 36 + 4) << i;
    }
  // The eleventh starts at 400, the row's width, and still stands; the twelfth waits hidden.
  EXPECT_TRUE(icons[10]->IsPlaced());
  EXPECT_FALSE(icons[11]->IsPlaced());
  EXPECT_FALSE(icons[11]->GetWindow()->IsVisible());
}

TEST_F(RequestReplies, AnIconsTooltipNamesTheKindTheSenderAndTheLastDay)
{
  CAllianceAction request(Tag("TIR"), Tag("VAR"), Today());
  request.CreateDiplomaticDialog(*m_pIdler);
  ASSERT_EQ(Row().GetCount(), 1u);
  CDiploIcon const& icon = *Row().GetIcons().front();
  std::string const tip = Row().GetTooltip(icon.GetButton()).m_Instant.GetStdString();
  EXPECT_EQ(tip, "Alliance from " + Tag("TIR").GetName().GetStdString() + ", until " +
                     icon.GetExpiryDate().GetLongQRVString().GetStdString());
  EXPECT_EQ(Row().GetTooltip(icon.GetFlag()).m_Instant.GetStdString(), tip);
  EXPECT_TRUE(Row().GetTooltip(icon.GetWindow()).m_Instant.IsEmpty()) << "only the button and the flag";
  EXPECT_TRUE(Row().GetTooltip(nullptr).m_Instant.IsEmpty());
}

TEST_F(RequestReplies, ASaleNamesTheProvinceAndItsPrice)
{
  CRequestDialog* dialog = Opened(new CSellProvince(Tag("SOL"), Tag("VAR"), Today(), 150, 5), 11);
  ASSERT_NE(dialog, nullptr);
  CString const text = dialog->GetWindow()->GetTextBox(CString("Description"))->GetText();
  std::string const description = text.GetStdString();
  EXPECT_NE(description.find("150"), std::string::npos) << description;
  EXPECT_NE(description.find(CCurrentGameState::AccessInstance().GetProvince(5)->GetName().GetStdString()),
            std::string::npos)
      << description;
  EXPECT_NE(description.find(Tag("SOL").GetName().GetStdString()), std::string::npos) << description;
}

TEST_F(RequestReplies, OnlyThePrimaryLocalPlayerGetsIcons)
{
  CGameState& state = CCurrentGameState::AccessInstance();
  CHuman* human = state.FindHuman(state.GetLocalHuman().GetSessionID());
  ASSERT_NE(human, nullptr);
  human->SetPrimaryLocal(false);
  CAllianceAction request(Tag("TIR"), Tag("VAR"), Today());
  request.CreateDiplomaticDialog(*m_pIdler);
  EXPECT_EQ(Row().GetCount(), 0u);
  human->SetPrimaryLocal(true);
}

TEST_F(RequestReplies, AnAcceptedAllianceIsAnsweredOnceAndNeverDeclinedAfter)
{
  Post(new CAllianceAction(Tag("TIR"), Tag("VAR"), Today()));
  Run();
  ASSERT_EQ(Row().GetCount(), 1u) << "the executed request reaches the row";
  CDiploIcon* icon = Row().GetIcons().front();
  ASSERT_NE(icon->GetButton(), nullptr);
  Click(*icon->GetButton());
  EXPECT_EQ(Row().GetCount(), 0u) << "the clicked icon leaves the row";
  std::vector<CAskAlliance*> dialogs = Open<CAskAlliance>();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_TRUE(dialogs.front()->GetWindow()->IsVisible());

  Click(*dialogs.front()->GetAgreeButton());
  EXPECT_TRUE(Open<CAskAlliance>().empty()) << "gone after its answer";
  for (int i = 0; i < 10; ++i)
    Frame();
  EXPECT_EQ(CountPosted("allianceaction 2 TIR"), 1);
  EXPECT_EQ(CountPosted("allianceaction 1 TIR"), 0) << "no decline once the alliance stands";
  CDiplomacyStatus const* status = Tag("TIR").GetCountry()->GetRelation(Tag("VAR"));
  ASSERT_NE(status, nullptr);
  EXPECT_NE(status->GetAlliance(), nullptr);
}

TEST_F(RequestReplies, ARightClickDeclinesWithoutShowingTheDialog)
{
  Post(new CRoyalMarriageAction(Tag("OSS"), Tag("VAR"), Today(), true));
  Run();
  ASSERT_EQ(Row().GetCount(), 1u);
  CDiploIcon* icon = Row().GetIcons().front();
  CQRVDialogGui* window = icon->GetDialog()->GetWindow();
  ASSERT_NE(window, nullptr);
  Click(*icon->GetButton(), CInputEvent::MOUSE_RIGHT);
  EXPECT_EQ(Row().GetCount(), 0u);
  EXPECT_TRUE(Open<CAskRoyalMarriage>().empty()) << "never shown";
  EXPECT_EQ(CountPosted("royal_marriage 1 OSS"), 1);
}

TEST_F(RequestReplies, ADialogDeclinesItselfOnceTheRequestLapsesOrCannotBe)
{
  CQRVDate lastDay = Today();
  lastDay.AddMonths(-2);  // the request of two months ago may still be answered today
  CQRVDate lapsed = lastDay;
  lapsed += -static_cast<long long>(CGregorianDate::nMySecondsInDay);
  struct SCase
  {
    CDiplomaticAction* request;
    int index;
    bool stays;
    char const* decline;
  } const cases[] = {
      {new CRoyalMarriageAction(Tag("OSS"), Tag("VAR"), lastDay, true), 1, true, "royal_marriage 1 OSS"},
      {new CRoyalMarriageAction(Tag("KEL"), Tag("VAR"), lapsed, true), 1, false, "royal_marriage 1 KEL"},
      // Ossmeria is Vardemark's ally already.
      {new CAllianceAction(Tag("OSS"), Tag("VAR"), Today()), 3, false, "allianceaction 1 OSS"},
  };
  for (SCase const& c : cases)
  {
    gPosted.clear();
    CRequestDialog* dialog = Opened(c.request, c.index);
    ASSERT_NE(dialog, nullptr);
    Frame();
    Frame();
    EXPECT_EQ(Open<CRequestDialog>().size(), c.stays ? 1u : 0u) << c.decline;
    EXPECT_EQ(CountPosted(c.decline), c.stays ? 0 : 1) << c.decline;
    m_pIdler->Deinitialize();
  }

  // A copy that was never a pending request: its error line, no answer, gone at once.
  CAllianceAction answered(Tag("TIR"), Tag("VAR"), Today());
  answered.SetType(CDiplomaticAction::ACCEPTED);
  gPosted.clear();
  ASSERT_NE(Opened(answered.Clone(), 3), nullptr);
  Frame();
  EXPECT_TRUE(Open<CRequestDialog>().empty());
  EXPECT_TRUE(gPosted.empty());
}

TEST_F(RequestReplies, TheWindowGrowsOnlyPastItsLimit)
{
  CRequestDialog* dialog = Opened(new CRoyalMarriageAction(Tag("OSS"), Tag("VAR"), Today(), true), 1);
  ASSERT_NE(dialog, nullptr);
  CQRVDialogGui& window = *dialog->GetWindow();
  int const total = window.GetTextBox(CString("Title"))->GetSize().y + window.GetTextBox(CString("Description"))->GetSize().y;
  ASSERT_GT(total, 0);
  CVector2<short> const size = window.GetSize();
  CVector2<short> const agree = window.GetButton(CString("AgreeButton"))->GetPosition();
  CVector2<short> const decline = window.GetButton(CString("DeclineButton"))->GetPosition();
  // At the limit nothing changes; one pixel past it the window and both buttons grow by
  // the text's height less 170.
  dialog->FitToText(total);
  EXPECT_EQ(window.GetSize(), size);
  dialog->FitToText(total - 1);
  short const growth = static_cast<short>(total - 170);
  EXPECT_EQ(window.GetSize(), CVector2<short>(size.x, static_cast<short>(size.y + growth)));
  EXPECT_EQ(window.GetButton(CString("AgreeButton"))->GetPosition(), CVector2<short>(agree.x, static_cast<short>(agree.y + growth)));
  EXPECT_EQ(window.GetButton(CString("DeclineButton"))->GetPosition(),
            CVector2<short>(decline.x, static_cast<short>(decline.y + growth)));
}

TEST_F(RequestReplies, EnterNeverAgreesAndEscapeDeclines)
{
  ASSERT_NE(Opened(new CRoyalMarriageAction(Tag("OSS"), Tag("VAR"), Today(), true), 1), nullptr);
  Frame();
  Key("ENTER");
  EXPECT_EQ(Open<CAskRoyalMarriage>().size(), 1u);
  EXPECT_TRUE(gPosted.empty());
  Key("ESCAPE");
  EXPECT_TRUE(Open<CAskRoyalMarriage>().empty());
  EXPECT_EQ(CountPosted("royal_marriage 1 OSS"), 1);
}

TEST_F(RequestReplies, TheNotificationStartsOnlyASoundNotPlaying)
{
  struct SCase
  {
    bool playing, fading, started;
  } const cases[] = {{false, false, true}, {true, false, false}, {true, true, true}};
  for (SCase const& c : cases)
  {
    m_pSound->started.clear();
    m_pSound->playing = c.playing;
    m_pSound->fading = c.fading;
    CAllianceAction request(Tag("TIR"), Tag("VAR"), Today());
    request.CreateDiplomaticDialog(*m_pIdler);
    EXPECT_EQ(m_pSound->started, c.started ? std::vector<int>{7} : std::vector<int>{}) << c.playing << c.fading;
  }
}

TEST_F(RequestReplies, AnIconBlinksThroughItsLastWeekAndDeclinesOnTheThirtySecondDay)
{
  CGameState& state = CCurrentGameState::AccessInstance();
  CQRVDate const arrival = state.GetDate();
  Post(new CRoyalMarriageAction(Tag("OSS"), Tag("VAR"), arrival, true));
  Run();
  gPosted.clear();
  ASSERT_EQ(Row().GetCount(), 1u);
  auto* button = dynamic_cast<CButtonStandard*>(Row().GetIcons().front()->GetButton());
  ASSERT_NE(button, nullptr);
  auto day = [&](int n) { SetDaysAfter(arrival, n); };
  // At 2.0 seconds the icon is dimmed (20 tenths), at 2.1 lit.
  struct SCase
  {
    int day;
    double seconds;
    float alpha;
  } const cases[] = {{24, 2.0, 1.0f}, {25, 2.0, 0.1f}, {25, 2.1, 1.0f}, {30, 2.0, 0.1f}, {31, 2.1, 0.1f}};
  for (SCase const& c : cases)
  {
    day(c.day);
    Row().Update(c.seconds);
    ASSERT_EQ(Row().GetCount(), 1u) << c.day;
    auto const* sprite = dynamic_cast<CSprite const*>(button->AccessSprite());
    ASSERT_NE(sprite, nullptr);
    EXPECT_FLOAT_EQ(sprite->GetAlpha(), c.alpha) << c.day << " " << c.seconds;
  }
  EXPECT_TRUE(gPosted.empty());
  day(32);
  Row().Update(3.0);
  EXPECT_EQ(Row().GetCount(), 0u);
  EXPECT_EQ(CountPosted("royal_marriage 1 OSS"), 1);
  state.SetDate(arrival);
}

// A loaded game's request still pending: the first frame offers it once more, and its icon
// counts its days from the day the request arrived, not from the load.
TEST_F(RequestReplies, ALoadedGamesRequestComesBackOnceAndCountsItsDaysFromItsArrival)
{
  CGameState& state = CCurrentGameState::AccessInstance();
  CQRVDate const arrival = Today();
  Post(new CAllianceAction(Tag("TIR"), Tag("VAR"), arrival));
  Run();
  ASSERT_EQ(Row().GetCount(), 1u);
  auto day = [&](int n) { SetDaysAfter(arrival, n); };
  // As a load leaves it: no icon, the request pending, nine days on.
  m_pIdler->handler = std::make_unique<CDiplomessageHandler>(*m_pIdler, m_pIdler->row, 0.0);
  day(9);
  CReofferedAnswers::Arm(true);
  Frame();
  Frame();
  ASSERT_EQ(Row().GetCount(), 1u) << "offered once";
  EXPECT_EQ(Row().GetIcons().front()->GetIndex(), 3);
  day(31);
  Row().Update(3.0);
  EXPECT_EQ(Row().GetCount(), 1u);
  EXPECT_EQ(CountPosted("allianceaction 1 TIR"), 0) << ::testing::PrintToString(gPosted);
  day(32);
  Row().Update(3.0);
  EXPECT_EQ(Row().GetCount(), 0u);
  EXPECT_EQ(CountPosted("allianceaction 1 TIR"), 1);
  state.SetDate(arrival);
}

TEST_F(RequestReplies, TheSuccessionWarBacksTheClaimantChosenAndClosesOnceFought)
{
  CCountryTag const var = Tag("VAR"), oss = Tag("OSS"), tir = Tag("TIR");
  struct SCase
  {
    bool agree;
    CCountryTag leader, other;
  } const cases[] = {{true, oss, tir}, {false, tir, oss}};
  for (SCase const& c : cases)
  {
    if (!c.agree)
    {
      TearDown();
      SetUp();
    }
    var.GetCountry()->CreateRegent();
    m_pSound->started.clear();
    m_pIdler->AddUpdateable(new CSetupSuccessionWar(m_pIdler.get(), oss, tir));
    Frame();
    std::vector<CSetupSuccessionWar*> dialogs = Open<CSetupSuccessionWar>();
    ASSERT_EQ(dialogs.size(), 1u);
    CQRVDialogGui& window = *dialogs.front()->GetWindow();
    EXPECT_TRUE(window.IsVisible()) << "shown at once";
    EXPECT_TRUE(m_pSound->started.empty()) << "and silent";
    TButton& button = *window.GetButton(CString(c.agree ? "AgreeButton" : "DeclineButton"));
    EXPECT_EQ(button.GetString(), (c.agree ? oss : tir).GetName());
    // Two clicks in one frame post twice; the second order finds the war and starts none.
    int const wars = CCurrentGameState::AccessInstance().GetCurrentWars().GetSize();
    button.NotifyClicked();
    button.NotifyClicked();
    Run();
    EXPECT_EQ(CCurrentGameState::AccessInstance().GetCurrentWars().GetSize(), wars + 1);
    CDiplomacyStatus const* status = c.leader.GetCountry()->GetRelation(c.other);
    ASSERT_NE(status, nullptr);
    ASSERT_NE(status->GetWar(), nullptr) << c.agree;
    CWar* war = status->GetWar();
    EXPECT_EQ(war->GetAttackers().GetHeadData().GetIndex(), c.leader.GetIndex());
    bool backed = false;
    for (CCountryTag const& attacker : war->GetAttackers())
      backed = backed || attacker.GetIndex() == var.GetIndex();
    EXPECT_TRUE(backed) << "the player's country fights for the claimant chosen";
    EXPECT_TRUE(Open<CSetupSuccessionWar>().empty()) << "closed once the war exists";
  }
}
} // namespace
