// Calls to arms and peace offers over a window of their own, on a copy of the sample data with a
// game launched for Vardemark: a call says on which side the caller fights and why the player
// should join (what declaring would cost, or the tie that obliges); a peace offer says who leads
// each side and reads the terms from the side that takes; both are answered once, a peace offer
// declines itself when its war ends elsewhere, and the peace dialog grows past 200 pixels of
// text where the others wait for 400.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "engine/gui/textbox.h"
#include "game/country/country.h"
#include "game/diplomacy/diplomacy.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/relation.h"
#include "game/diplomacy/treatyactions.h"
#include "game/diplomacy/war.h"
#include "game/diplomacy/waractions.h"
#include "game/map/province.h"
#include "tests/game/screens/replywindow.h"

namespace
{
using namespace replywindow;

CString Text(char const* key, std::initializer_list<std::pair<char const*, CString>> values = {})
{
  CText text = CCreateText(__FILE__, __LINE__)(CString(key));
  for (auto const& [name, value] : values)
    text.Set(CString(name), value);
  return text.GetString(CSettings::AccessInstance()->GetTextFormatCondition());
}

class WarReplies : public CReplyWindowTest
{
protected:
  static void SetUpTestSuite()
  {
    OpenWindow("warreplies");
    CSound::AddNameIdRelation(CString("call_to_arms"), 8);
  }
  static void TearDownTestSuite() { CloseWindow(); }

  // A war of the sides, their first entries leading, as a declaration leaves it.
  static CWar* War(std::initializer_list<char const*> attackers, std::initializer_list<char const*> defenders)
  {
    auto* war = new CWar();
    CCurrentGameState::AccessInstance().GetCurrentWars().Append(war);
    for (char const* tag : attackers)
      war->AddAttacker(Tag(tag), true, false);
    for (char const* tag : defenders)
      war->AddDefender(Tag(tag), true, false);
    war->SetLastAction(Today());
    return war;
  }
  template <class R>
  static void Start(char const* first, char const* second)
  {
    R* relation = new R();
    relation->Init(Tag(first), Tag(second), Today());
    CCurrentGameState::AccessInstance().GetDiplomacy().AddActive(relation, false);
    relation->OnEnable();
  }
  static CString Description(CDiplomacyDialog const& dialog)
  {
    return dialog.GetWindow()->GetTextBox(CString("Description"))->GetText();
  }
  static CString Names(std::initializer_list<char const*> tags)
  {
    CList<CCountryTag> list;
    for (char const* tag : tags)
      list.Append(Tag(tag));
    return CCountry::GetCountryList(list, CList<CCountryTag>());
  }
  // Everything a test left behind ends with the next launch.
  void Relaunch()
  {
    TearDown();
    SetUp();
  }
};

TEST_F(WarReplies, ACallToArmsTellsTheCallersSideAndWhyToJoin)
{
  // The stability a declaration of Vardemark's own on the enemy would cost, less the cost of
  // having no casus belli (Vardemark has none).
  auto joiningCost = [](char const* enemy) {
    CDeclareWarAction const declaration(Tag("VAR"), Tag(enemy), false, Today());
    CString reason;
    declaration.GetStabilityHit(reason, true);
    return reason;
  };
  // Each case in a fresh game.
  struct SCall
  {
    char const* name;
    std::function<void()> setup;
    char const *caller, *enemy;
    std::function<CString()> appended;
    CString list;
  } const cases[] = {
      {"attacking ally", [] { War({"OSS"}, {"TIR", "SOL"}); }, "OSS", "TIR",
       [&] { return Text("WCRD_ATT") + "\n" + joiningCost("TIR"); }, Names({"TIR", "SOL"})},
      {"defending ally and vassal",
       [] {
         Start<CAlliance>("VAR", "TIR");
         Start<CVassal>("VAR", "TIR");
         War({"KEL"}, {"TIR"});
       },
       "TIR", "KEL", [] { return Text("WCRD_DEF"); }, Names({"KEL"})},
      {"defending vassal",
       [] {
         Start<CVassal>("VAR", "TIR");
         War({"KEL"}, {"TIR"});
       },
       "TIR", "KEL", [] { return Text("WCRD_VAS"); }, Names({"KEL"})},
      {"defending protege",
       [] {
         Start<CGuarantee>("VAR", "TIR");
         War({"KEL"}, {"TIR"});
       },
       "TIR", "KEL", [] { return Text("WCRD_GUA"); }, Names({"KEL"})},
      {"defending stranger", [] { War({"KEL"}, {"SOL"}); }, "SOL", "KEL",
       [] { return Text("WCRD_WARNING", {{"WHO", Tag("KEL").GetName()}}); }, Names({"KEL"})},
  };
  for (SCall const& c : cases)
  {
    Relaunch();
    c.setup();
    // The call arrives as a declaration's calls do: executed at once, for the player's list.
    CCallAllyAction call(Tag(c.caller), Tag("VAR"), Tag(c.enemy), Today());
    m_pSound->started.clear();
    call.CreateDiplomaticDialog(*m_pIdler);
    ASSERT_EQ(Row().GetCount(), 1u) << c.name;
    CDiploIcon const& icon = *Row().GetIcons().front();
    EXPECT_EQ(icon.GetIndex(), 9) << c.name;
    EXPECT_EQ(m_pSound->started, std::vector<int>{8}) << c.name << ": the call's own sound";
    auto* dialog = dynamic_cast<CAskJoinWar*>(icon.GetDialog());
    ASSERT_NE(dialog, nullptr) << c.name;
    CString const expected =
        Text("CALLREQDESC", {{"COUNTRY", Tag(c.caller).GetName()}, {"LIST", c.list}}) + c.appended();
    EXPECT_EQ(Description(*dialog).GetStdString(), expected.GetStdString()) << c.name;
    EXPECT_EQ(Shields(*dialog), std::make_pair(Tag(c.caller).GetIndex(), Tag("VAR").GetIndex())) << c.name;
  }
  // The cost of joining never counts the missing casus belli that a declaration of its own would.
  CDeclareWarAction const own(Tag("VAR"), Tag("TIR"), false, Today());
  CString withoutCause;
  own.GetStabilityHit(withoutCause, false);
  ASSERT_NE(withoutCause.GetStdString().find(Text("STABHIT_FROM_NO_CB").GetStdString()), std::string::npos);
  EXPECT_EQ(joiningCost("TIR").GetStdString().find(Text("STABHIT_FROM_NO_CB").GetStdString()), std::string::npos);
}

TEST_F(WarReplies, ACallFromAUnionPartnerIsAcceptedAndOneToAWarAlreadyFoughtIgnored)
{
  // Tirenza leads the union over Solmarine: Solmarine's call is accepted without asking.
  War({"SOL"}, {"KEL"});
  CCallAllyAction fromPartner(Tag("SOL"), Tag("TIR"), Tag("KEL"), Today());
  fromPartner.CreateDiplomaticDialog(*m_pIdler);
  Run();
  EXPECT_EQ(Row().GetCount(), 0u);
  EXPECT_EQ(CountPosted("callaction 2 SOL"), 1);
  // Vardemark fights in Ossmeria's war already: no icon, no answer.
  War({"OSS", "VAR"}, {"TIR"});
  gPosted.clear();
  CCallAllyAction fought(Tag("OSS"), Tag("VAR"), Tag("TIR"), Today());
  fought.CreateDiplomaticDialog(*m_pIdler);
  EXPECT_EQ(Row().GetCount(), 0u);
  EXPECT_TRUE(gPosted.empty());
}

TEST_F(WarReplies, APeaceOfferNamesTheLeadersAndReadsTheTermsFromTheTakersSide)
{
  struct SCase
  {
    bool demanding;
    std::initializer_list<char const*> attackers, defenders;
    char const* lead;  // the two lead texts, ours then theirs
    char const* theirs;
    bool occupied;  // Tirenza holds all of Vardemark: a war score of 100, and 40 gold is modest
  } const cases[] = {
      {true, {"TIR"}, {"VAR"}, "PO_WELEAD", "PO_THEYLEAD", false},
      {false, {"TIR"}, {"VAR"}, "PO_WELEAD", "PO_THEYLEAD", false},
      // Ossmeria leads the defence: Tirenza, the leader, offers peace to Vardemark.
      {true, {"TIR"}, {"OSS", "VAR"}, "PO_WENOTLEAD", "PO_THEYLEAD", false},
      {true, {"KEL", "TIR"}, {"OSS", "VAR"}, "PO_WENOTLEAD", "PO_THEYNOTLEAD", false},
      {true, {"TIR"}, {"VAR"}, "PO_WELEAD", "PO_THEYLEAD", true},
      // Offered terms are never marked milder.
      {false, {"TIR"}, {"VAR"}, "PO_WELEAD", "PO_THEYLEAD", true},
  };
  for (SCase const& c : cases)
  {
    Relaunch();
    CWar* war = War(c.attackers, c.defenders);
    if (c.occupied)
      for (int id : Tag("VAR").GetCountry()->GetOwnedProvinces())
        CCurrentGameState::AccessInstance().GetProvince(id)->SetController(Tag("TIR"), Today(), false);
    bool const better = c.occupied && c.demanding;
    ASSERT_EQ(war->GetWarScore(Tag("TIR"), Tag("VAR")) == 100, c.occupied);
    CPeaceOffer terms;
    terms.SetIsDemanding(c.demanding);
    terms.SetGold(40);
    CRequestDialog* dialog = Opened(new CRequestPeaceAction(Tag("TIR"), Tag("VAR"), terms, Today()), 2);
    ASSERT_NE(dynamic_cast<CAskPeaceOffer*>(dialog), nullptr);
    CString const described =
        c.demanding ? terms.CreateDescription(Tag("TIR"), Tag("VAR")) : terms.CreateDescription(Tag("VAR"), Tag("TIR"));
    CString const expected = Text("PEACEOFFERDESC", {{"COUNTRY", Tag("TIR").GetName()}}) + "\n" + Text(c.lead) +
                             Text(c.theirs) + "\n" + described + (better ? Text("PEACEBETTER") : CString());
    EXPECT_EQ(Description(*dialog).GetStdString(), expected.GetStdString()) << c.demanding << c.lead << c.theirs << c.occupied;
    EXPECT_NE(terms.CreateDescription(Tag("TIR"), Tag("VAR")), terms.CreateDescription(Tag("VAR"), Tag("TIR")))
        << "the order of the sides shows";
    EXPECT_EQ(Shields(*dialog), std::make_pair(Tag("TIR").GetIndex(), Tag("VAR").GetIndex()));
    // The answer carries the terms as they were sent.
    EXPECT_FALSE(static_cast<CRequestPeaceAction const&>(dialog->GetRequest()).GetPeaceTerms().IsBetter());
  }
}

TEST_F(WarReplies, APeaceAcceptedIsNeverDeclinedOnceItHasEndedTheWar)
{
  War({"TIR"}, {"VAR"});
  Post(new CRequestPeaceAction(Tag("TIR"), Tag("VAR"), CPeaceOffer(), Today()));
  Run();
  ASSERT_EQ(Row().GetCount(), 1u);
  EXPECT_EQ(Row().GetIcons().front()->GetIndex(), 2);
  Click(*Row().GetIcons().front()->GetButton());
  std::vector<CAskPeaceOffer*> dialogs = Open<CAskPeaceOffer>();
  ASSERT_EQ(dialogs.size(), 1u);
  Click(*dialogs.front()->GetAgreeButton());
  Run();
  EXPECT_EQ(Tag("TIR").GetCountry()->GetRelation(Tag("VAR"))->GetWar(), nullptr) << "the peace is made";
  EXPECT_EQ(CountPosted("requestpeace 2 TIR"), 1);
  EXPECT_EQ(CountPosted("requestpeace 1 TIR"), 0);

  // Answered, and the war over before its next check: still nothing more.
  War({"TIR"}, {"VAR"});
  gPosted.clear();
  CRequestDialog* answered = Opened(new CRequestPeaceAction(Tag("TIR"), Tag("VAR"), CPeaceOffer(), Today()), 2);
  ASSERT_NE(answered, nullptr);
  answered->OnAccept();
  Tag("TIR").GetCountry()->GetRelation(Tag("VAR"))->GetWar()->RemoveDefender(Tag("VAR"), false);
  Frame();
  EXPECT_EQ(gPosted, std::vector<std::string>{"requestpeace 2 TIR"});
}

TEST_F(WarReplies, APeaceOfferDeclinesItselfWhenItsWarEndsElsewhereOrItLapses)
{
  CQRVDate lapsed = Today();
  lapsed.AddMonths(-2);
  lapsed += -static_cast<long long>(CGregorianDate::nMySecondsInDay);
  CWar* war = War({"TIR"}, {"VAR"});
  CRequestDialog* dialog = Opened(new CRequestPeaceAction(Tag("TIR"), Tag("VAR"), CPeaceOffer(), Today()), 2);
  ASSERT_NE(dialog, nullptr);
  Frame();
  EXPECT_EQ(Open<CAskPeaceOffer>().size(), 1u) << "at war: it waits";
  EXPECT_TRUE(gPosted.empty());
  war->RemoveDefender(Tag("VAR"), false);
  Frame();
  EXPECT_TRUE(Open<CAskPeaceOffer>().empty());
  EXPECT_EQ(CountPosted("requestpeace 1 TIR"), 1);

  // Two months and a day after its date, the war still on.
  War({"KEL"}, {"VAR"});
  gPosted.clear();
  ASSERT_NE(Opened(new CRequestPeaceAction(Tag("KEL"), Tag("VAR"), CPeaceOffer(), lapsed), 2), nullptr);
  Frame();
  EXPECT_TRUE(Open<CAskPeaceOffer>().empty());
  EXPECT_EQ(CountPosted("requestpeace 1 KEL"), 1);

  // No war at all: the error line, nothing filled in, and the decline at the first check.
  gPosted.clear();
  CRequestDialog* stray = Opened(new CRequestPeaceAction(Tag("SOL"), Tag("VAR"), CPeaceOffer(), Today()), 2);
  ASSERT_NE(stray, nullptr);
  EXPECT_TRUE(Description(*stray).IsEmpty());
  Frame();
  EXPECT_TRUE(Open<CAskPeaceOffer>().empty());
  EXPECT_EQ(CountPosted("requestpeace 1 SOL"), 1);
}

TEST_F(WarReplies, ThePeaceDialogFitsItsTextPastTwoHundredPixelsACallToArmsPastFourHundred)
{
  War({"TIR"}, {"VAR"});
  War({"OSS"}, {"TIR"});
  CRequestDialog* peace = Opened(new CRequestPeaceAction(Tag("TIR"), Tag("VAR"), CPeaceOffer(), Today()), 2);
  CRequestDialog* arms = Opened(new CCallAllyAction(Tag("OSS"), Tag("VAR"), Tag("TIR"), Today()), 9);
  ASSERT_NE(peace, nullptr);
  ASSERT_NE(arms, nullptr);
  // The layout's text boxes hold 90 pixels: neither grew.
  CRequestDialog* plain = Opened(new CRoyalMarriageAction(Tag("OSS"), Tag("VAR"), Today(), true), 1);
  ASSERT_NE(plain, nullptr);
  short const base = plain->GetWindow()->GetSize().y;
  EXPECT_EQ(peace->GetWindow()->GetSize().y, base);
  EXPECT_EQ(arms->GetWindow()->GetSize().y, base);
  // A total of 201 pixels passes the peace dialog's limit and not the call's (the growth past a
  // limit itself is the request dialogs' own).
  EXPECT_EQ(peace->GetFitLimit(), 200);
  EXPECT_EQ(arms->GetFitLimit(), 400);
}
} // namespace
