// The peace window over a window of its own, on the shipped layouts and a game launched for
// Vardemark on 1500.1.1, at war beside Ossmeria with Solmarine: the estimate and its bands,
// the forced conditions' boxes, the rows and their shares, the send and gold buttons, the
// colours and the region of the small map, what is posted, and the closing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/color.h"
#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "engine/gui/button.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/icon.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/standardlistbox.h"
#include "engine/gui/textbox.h"
#include "engine/session/command.h"
#include "engine/session/sessiontiming.h"
#include "game/app/launchgame.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/diplomaticactioncommand.h"
#include "game/diplomacy/war.h"
#include "game/diplomacy/waractions.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/ingamepanels.h"
#include "game/ingame/multiplayerconfiguration.h"
#include "game/map/map.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/rules/government.h"
#include "game/screens/peaceterms.h"
#include "game/screens/peaceview.h"
#include "game/state/gamestate.h"
#include "game/worldmap/mapwidget.h"
#include "tests/game/screens/launchedwindow.h"

namespace
{
using namespace launchedwindow;

// One window serves both suites: each opens it with its own data before its first test and closes
// it after its last.
inline SLaunchedWindow sWin;
// What was posted: the order's keyword and, for a peace request, a copy of it.
inline std::vector<std::string> gOrders;
// Being a copy, it can be read whatever becomes of the posted command. It holds only the latest
// request, as each new one replaces it.
inline std::unique_ptr<CRequestPeaceAction> gRequest;

// Set as the trace of command stages. Each call adds the stage and the command's keyword, such as
// "post diplomaticactioncommand". The request is copied at the "post" stage only, so later stages
// of the same command leave it alone.
void Record(char const* stage, CCommand& command)
{
  gOrders.push_back(std::string(stage) + " " + CLexer::GetString(static_cast<int>(command.GetTokenType())).GetStdString());
  if (auto* order = dynamic_cast<CDiplomaticActionCommand*>(&command); order != nullptr && std::string(stage) == "post")
    if (auto* request = dynamic_cast<CRequestPeaceAction*>(order->GetAction()))
      gRequest = std::make_unique<CRequestPeaceAction>(*request);
}

CCountryTag Tag(char const* tag)
{
  return CCountryDataBase::AccessInstance()->GetTag(CString(tag));
}

CGameState& State()
{
  return CCurrentGameState::AccessInstance();
}

// Renders the key under the current text format condition, as the expected texts need. Nothing is
// filled in, so a text with a variable has to set it before rendering, as the succession label
// does.
std::string Key(char const* key)
{
  return CCreateText(__FILE__, __LINE__)(CString(key)).GetString(CSettings::AccessInstance()->GetTextFormatCondition()).GetStdString();
}

// Packs an opaque colour into the integer form that the map's colour array holds, so colours can
// be compared exactly.
unsigned int Colour(float r, float g, float b)
{
  return CColor(r, g, b, 1.0f).GetD3dColor();
}

// A key names the lowest score of its band: 40 to 69 gives PO_PD_40, and -25 to -6 gives
// PO_PD_NEG_25. A positive score is halved first when the enemy's capacity is 100: 75 becomes 37
// and falls into PO_PD_10, while at a capacity of 99 it stays in PO_PD_70. A score of 100 with the
// right to annex is not halved.
TEST(PeaceEstimate, TheScoreIsBandedAndHalvedAgainstAnEnemyWhoseArmiesStand)
{
  struct SCase
  {
    int score;
    // Matters at a score of 100 only: with 99 and the right to annex the answer is still PO_PD_70.
    bool mayAnnex;
    int capacity;
    char const* key;
    // True in just the rows where the score was halved, so the window can add its remark about the
    // enemy's standing armies.
    bool notBroken;
  } const cases[] = {
    {100, true, 100, "PO_PD_100", false}, {100, false, 100, "PO_PD_40", true}, {75, false, 100, "PO_PD_10", true},
    {75, false, 99, "PO_PD_70", false},   {70, false, 0, "PO_PD_70", false},   {69, false, 0, "PO_PD_40", false},
    {10, false, 0, "PO_PD_10", false},    {9, false, 0, "PO_PD_NEG_5", false}, {-5, false, 0, "PO_PD_NEG_5", false},
    {-6, false, 0, "PO_PD_NEG_25", false}, {-26, false, 0, "PO_PD_NEG_60", false}, {-61, false, 0, "PO_PD_NEG_99", false},
    {-99, false, 0, "PO_PD_NEG_99", false}, {-100, false, 0, "PO_PD_NEG_100", false},
    // A losing score is never halved, whatever the enemy's capacity.
    {-40, false, 100, "PO_PD_NEG_60", false}, {99, true, 0, "PO_PD_70", false}};
  for (SCase const& c : cases)
  {
    CPeaceView::SEstimate const estimate = CPeaceView::Estimate(c.score, c.mayAnnex, c.capacity);
    EXPECT_EQ(std::string(estimate.key), c.key) << c.score << " " << c.capacity;
    EXPECT_EQ(estimate.notBroken, c.notBroken) << c.score << " " << c.capacity;
  }
}

// A war value of 5 costs 10 when occupied and 20 when not. Half of a claim's value is rounded
// down: 7 gives 3, and 1 gives 0, so a claim on the cheapest province adds nothing to the score.
TEST(PeaceShares, AProvinceCostsTwiceItsWarValueOccupiedAndFourTimesFreeAClaimHalf)
{
  EXPECT_EQ(CSecedeProvinceItem::Share(5, true), 10);
  EXPECT_EQ(CSecedeProvinceItem::Share(5, false), 20);
  EXPECT_EQ(CRenounceCoreItem::Share(7), 3);
  EXPECT_EQ(CRenounceCoreItem::Share(1), 0);
}

// The window is opened once for the suite, but each test launches its own game and builds its own
// idler. Wars, owners and capitals changed by one test are therefore set up on a newly launched
// game in the next.
class PeaceWindow : public ::testing::Test
{
protected:
  // The window over a copy of the data, changed first; the game launched for the player.
  static void OpenOn(char const* name, std::function<void(fs::path const&)> const& change, char const* player)
  {
    // Kept in a static because SetUp runs later, once for each test, and launches the game for
    // this country. Each suite sets it anew, so the order of the suites does not matter.
    sPlayer = player;
    // The size has to be set before Open, which makes the window.
    sWin.width = 1024;
    sWin.height = 768;
    sWin.Open(name, change,
              {"interface/bitmapfonts.gfx", "interface/gallery.gfx", "interface/ingame.gfx", "interface/map.gfx",
               "interface/military.gfx"},
              {"interface/gallery.gui", "interface/dialogs.gui", "interface/ingame.gui", "interface/military.gui"});
  }
  static void SetUpTestSuite() { OpenOn("peace", [](fs::path const&) {}, "VAR"); }
  static void TearDownTestSuite() { sWin.Close(); }

  void SetUp() override
  {
    CString error;
    // The player's tag is looked up here and not when the suite is set up, so it is read afresh
    // for each launch.
    ASSERT_TRUE(LaunchGame(*sWin.application, CQRVDate(CString("1500.1.1")), Tag(sPlayer), 1, error)) << error.GetStdString();
    m_pIdler = std::make_unique<CInGameIdler>(*sWin.graphics, *sWin.gui, *sWin.application, false, m_Configuration);
    m_pIdler->InitInput(&m_Mouse, nullptr);
    SetCommandStageTrace(&Record);
    m_pIdler->RestoreDeviceObjects();
    // Some frames let the new panels settle. Whatever was posted during them is cleared below, so
    // a test sees only its own orders.
    for (int i = 0; i < 3; ++i)
      Frame();
    gOrders.clear();
    gRequest.reset();
  }
  void TearDown() override
  {
    // The trace is taken off first, so nothing that happens while the idler is torn down reaches
    // the records.
    SetCommandStageTrace(nullptr);
    gRequest.reset();
    // The device objects are freed while the idler that made them still exists.
    m_pIdler->FreeDeviceObjects();
    m_pIdler.reset();
    CList<CInputEvent> none;
    sWin.gui->HandelInput(&m_Mouse, nullptr, none);
    // The game state is a single instance that outlives the test. Its date goes back to before the
    // launch date of 1500.1.1.
    State().SetDate(CQRVDate(CString("1400.1.1")));
  }
  // Runs one frame without any input, so what changes comes from the windows' own updating. The
  // master volume is -1 during Idle only and is put back at once, so the player's setting
  // survives.
  void Frame()
  {
    CList<CInputEvent> none;
    sWin.gui->HandelInput(&m_Mouse, nullptr, none);
    float const volume = CSettings::AccessInstance()->GetMasterVolume();
    CSettings::AccessInstance()->SetMasterVolume(-1.0f);
    m_pIdler->Idle();
    CSettings::AccessInstance()->SetMasterVolume(volume);
  }

  // The attackers against the defenders, in that order (the first of each leads).
  static CWar* War(std::initializer_list<char const*> attackers, std::initializer_list<char const*> defenders)
  {
    // The war is handed to the game's list of current wars and is not deleted here. The returned
    // pointer serves only to change the war during the test.
    CWar* war = new CWar();
    war->SetName("War");
    State().GetCurrentWars().Append(war);
    // The order of the names matters, as the first country added leads its side and the succession
    // rules depend on that.
    for (char const* tag : attackers)
      war->AddAttacker(Tag(tag), false, false);
    for (char const* tag : defenders)
      war->AddDefender(Tag(tag), false, false);
    return war;
  }
  CPeaceView& View() { return *m_pIdler->GetPanels()->peace; }
  // The target is set before showing, so the window is built for the right enemy. The same view
  // comes back on each call, so a reference from an earlier call now shows the new target.
  CPeaceView& Opened(char const* target)
  {
    CPeaceView& view = View();
    view.SetTarget(Tag(target));
    view.Show();
    return view;
  }
  CFixedWindow* Negotiation() { return View().GetPeaceWindow(); }
  CCheckBox* Box(char const* name) { return Negotiation()->GetCheckbox(CString(name)); }
  // Checkboxes have their own state values, apart from those of the buttons tested below.
  bool BoxEnabled(char const* name) { return Box(name)->GetState() != CCheckBox::STATE_DISABLED; }
  bool Enabled(char const* name) { return Negotiation()->GetButton(CString(name))->GetState() != BUTTON_DISABLED; }
  std::string Instant(CFixedWindow* window, char const* name)
  {
    return window->GetInstantTextBox(CString(name))->GetString().GetStdString();
  }
  // The pointers belong to the list box. Changing the tab fills the list again, so a test must
  // call this anew after a change.
  std::vector<CStandardlistboxItem*> Rows()
  {
    std::vector<CStandardlistboxItem*> rows;
    for (CStandardlistboxItem* row : Negotiation()->GetListbox(CString("peace_list"))->GetItems())
      rows.push_back(row);
    return rows;
  }
  // Calls the handler directly with the tab's button, so the list changes at once and no frame is
  // needed.
  void Tab(char const* name) { View().TabChange(Negotiation()->GetButton(CString(name))); }
  static CProvince* Province(int id) { return State().GetProvince(id); }

  static inline char const* sPlayer = "VAR";
  // Declared before the idler, which is built on it, so it also outlives the idler.
  CMultiplayerConfiguration m_Configuration;
  std::unique_ptr<CInGameIdler> m_pIdler;
  CTestMouse m_Mouse;
};

TEST_F(PeaceWindow, TheFirstStageTellsTheEstimateWhoLeadsAndTheScore)
{
  War({"VAR", "OSS"}, {"SOL"});
  CPeaceView& view = Opened("SOL");
  ASSERT_TRUE(view.IsShow());
  CFixedWindow* first = view.GetPrePeaceWindow();
  ASSERT_TRUE(first->IsVisible());
  EXPECT_FALSE(Negotiation()->IsVisible());
  // The war is found through the relation between the two countries, and the score is seen from
  // Vardemark's side.
  int const score = State().GetCountry(Tag("VAR"))->GetRelation(Tag("SOL"))->GetWar()->GetWarScore(Tag("VAR"), Tag("SOL"));
  int const capacity = State().GetCountry(Tag("SOL"))->CalcCapacityForWar();
  // Annexing is passed as false, which makes no difference below a score of 100.
  CPeaceView::SEstimate const estimate = CPeaceView::Estimate(score, false, capacity);
  std::string const desc = first->GetTextBox(CString("desc"))->GetText().GetStdString();
  // Vardemark and Solmarine are each named first on their side, so both sentences about leading
  // are expected. The remark that the enemy is not broken comes only when the score was halved.
  EXPECT_EQ(desc, Key(estimate.key) + (estimate.notBroken ? Key("NOT_BROKEN") : "") + "\n\n" + Key("PO_WELEAD") + Key("PO_THEYLEAD"));
  EXPECT_EQ(Instant(first, "warscore"), std::to_string(score) + "%");
  // Annexing follows the model's rule on each frame.
  view.Update();
  bool const mayAnnex = State().GetCountry(Tag("VAR"))->CanAnnexFromWar(Tag("SOL"));
  // Compared with the model's own answer, not a fixed one, so the check holds whatever the
  // launched game allows.
  EXPECT_EQ(first->GetButton(CString("annex_button"))->GetState() != BUTTON_DISABLED, mayAnnex);
  for (CFixedWindow* window : {first, Negotiation()})
  {
    EXPECT_EQ(window->GetIcon(CString("player_shield"))->GetCustomValue(), Tag("VAR").GetIndex());
    EXPECT_EQ(window->GetIcon(CString("opponent_shield"))->GetCustomValue(), Tag("SOL").GetIndex());
  }
  view.Hide();
}

TEST_F(PeaceWindow, TheForcedConditionsFollowReligionSuccessionAndTheMode)
{
  CWar* war = War({"VAR", "OSS"}, {"SOL"});
  CCountry* enemy = State().GetCountry(Tag("SOL"));
  // Solmarine's duskfaith may turn to Vardemark's dawnfaith, but not under its theocracy.
  ASSERT_TRUE(enemy->GetGovernment()->IsReligious());
  CPeaceView& view = Opened("SOL");
  view.Demand();
  EXPECT_FALSE(BoxEnabled("force_religion_checkbox"));
  // Under a monarchy it may.
  enemy->SetGovernment(CGovernmentDataBase::AccessInstance()->GetGovernment(CString("monarchy")), false);
  // Demanding again makes the window work out the boxes for the changed government.
  view.Demand();
  EXPECT_TRUE(view.IsDemandMode());
  EXPECT_TRUE(view.GetTerms().IsDemanding());
  EXPECT_TRUE(BoxEnabled("force_religion_checkbox"));
  EXPECT_TRUE(BoxEnabled("force_vassal_checkbox"));
  // Without a succession target there is nobody to name, so the label is empty and the box is
  // disabled.
  EXPECT_EQ(Instant(Negotiation(), "force_union_label"), "");
  EXPECT_FALSE(BoxEnabled("force_union_checkbox"));
  // A succession war: the label names its target; both leaders lead, so the box may be ticked.
  war->SetSuccessionTarget(Tag("TIR"));
  // The window is already open, so it must be reset to take up the new target. It goes on
  // demanding, as the enabled union box below shows.
  view.Reset();
  CText label = CCreateText(__FILE__, __LINE__)(CString("PEACE_FORCE_UNION"));
  label.Set(CString("NATION"), Tag("TIR").GetName());
  EXPECT_EQ(Instant(Negotiation(), "force_union_label"), label.GetString(CSettings::AccessInstance()->GetTextFormatCondition()).GetStdString());
  EXPECT_TRUE(BoxEnabled("force_union_checkbox"));
  // Offered terms carry no forced condition.
  view.Offer();
  EXPECT_FALSE(view.GetTerms().IsDemanding());
  for (char const* name : {"force_vassal_checkbox", "force_religion_checkbox", "force_union_checkbox"})
    EXPECT_FALSE(BoxEnabled(name)) << name;
  // The war still has its succession target here, so the empty label comes from offering and not
  // from the war.
  EXPECT_EQ(Instant(Negotiation(), "force_union_label"), "");
  view.Hide();

  // Kelvar shares Vardemark's faith; Ossmeria, not leading its side, makes the union unavailable.
  CWar* second = War({"KEL"}, {"OSS", "VAR"});
  // Ossmeria is named first among the defenders and so leads them, which leaves the player as a
  // mere ally.
  second->SetSuccessionTarget(Tag("TIR"));
  CPeaceView& again = Opened("KEL");
  again.Demand();
  EXPECT_FALSE(BoxEnabled("force_religion_checkbox"));
  // The label needs only a target, while the box also needs both leaders at the table. The name is
  // therefore shown although the box stays disabled.
  EXPECT_NE(Instant(Negotiation(), "force_union_label"), "");
  EXPECT_FALSE(BoxEnabled("force_union_checkbox"));
  again.Hide();
}

TEST_F(PeaceWindow, RowsKeepTheirTicksAcrossTabsSendFollowsTheTermsAndTheMapTheirColours)
{
  War({"VAR", "OSS"}, {"SOL"});
  // Eastmarch, Solmarine's again, held by Vardemark: a province to cede, at its occupied share.
  CQRVDate const today = State().GetDate();
  CProvince* eastmarch = Province(6);
  eastmarch->SetOwner(Tag("SOL"), today, false);
  // Owner and controller differ, which is what makes the province occupied and gives it the lower
  // share.
  eastmarch->SetController(Tag("VAR"), today, false);
  CPeaceView& view = Opened("SOL");
  EXPECT_FALSE(view.IsMapReady()) << "no map before it is coloured";
  view.Demand();
  EXPECT_TRUE(view.IsMapReady());
  // The chosen tab's button is disabled, which marks it as chosen.
  EXPECT_FALSE(Negotiation()->GetButton(CString("secede_provinces"))->GetState() != BUTTON_DISABLED) << "the tab chosen";
  std::vector<CStandardlistboxItem*> rows = Rows();
  ASSERT_EQ(rows.size(), 1u);
  CFixedWindow* row = rows[0]->GetWindow();
  EXPECT_EQ(row->GetTextBox(CString("text"))->GetText().GetStdString(), eastmarch->GetName().GetStdString());
  EXPECT_EQ(Instant(row, "score"), std::to_string(CSecedeProvinceItem::Share(eastmarch->GetWarValue(), true)) + "%");
  EXPECT_FALSE(row->GetCheckbox(CString("select"))->IsDown());

  // Nothing transferred: send disabled; the row ticked: enabled on the next frame.
  Frame();
  EXPECT_FALSE(Enabled("send"));
  // Taking gold away at 0 has to leave 0, never a negative sum.
  view.DecCash();
  EXPECT_EQ(view.GetTerms().GetGold(), 0);
  // The tick reaches the terms at once, but the send button follows on the next frame. That is why
  // the terms are checked before the frame and the button after it.
  row->GetCheckbox(CString("select"))->SetDown();
  EXPECT_TRUE(view.GetTerms().ContainsProvince(eastmarch));
  Frame();
  EXPECT_TRUE(Enabled("send"));
  EXPECT_EQ(Instant(Negotiation(), "offer_score"), std::to_string(view.GetTerms().GetPeaceScore()));

  // Another tab and back: ticked again, and the map keeps it bright green.
  Tab("release_nations");
  Tab("secede_provinces");
  // The tab change filled the list again, so the old row pointers are no longer used.
  rows = Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(rows[0]->GetWindow()->GetCheckbox(CString("select"))->IsDown());
  // Ticking the rebuilt row from the terms must not add its province a second time.
  EXPECT_EQ(view.GetTerms().GetProvinces().GetSize(), 1);
  CArray<unsigned int> const& colours = view.GetColours();
  // The colours are indexed by province id, so this guards the reads below, which go up to 8.
  ASSERT_GE(colours.GetSize(), 10);
  struct
  {
    int id;
    unsigned int colour;
  } const expected[] = {{1, Colour(0, 0.7f, 0)},     {2, Colour(0, 0.7f, 0)},    {3, Colour(0.7f, 0.7f, 0.7f)},
                        {4, Colour(0.7f, 0.7f, 0.7f)}, {5, Colour(0.8f, 0, 0)},   {6, Colour(0, 1, 0)},
                        {7, Colour(0, 0.5f, 1)},       {8, Colour(0, 0.5f, 1)}};
  for (auto const& e : expected)
    EXPECT_EQ(colours[e.id], e.colour) << e.id;
  // Unticked: the giver's red again; gold alone enables send.
  rows[0]->GetWindow()->GetCheckbox(CString("select"))->SetUp();
  // The map is recoloured as soon as the box is cleared, without a frame in between.
  EXPECT_EQ(view.GetColours()[6], Colour(0.8f, 0, 0));
  EXPECT_TRUE(view.GetTerms().GetProvinces().IsEmpty());
  view.IncCash();
  Frame();
  // One step of gold is 25.
  EXPECT_EQ(Instant(Negotiation(), "cash"), "25");
  EXPECT_TRUE(Enabled("send"));
  view.Hide();
}

TEST_F(PeaceWindow, TheMapFramesBothSidesOnTheirCapitalsContinentsOrElseTheWholeMap)
{
  War({"VAR", "OSS"}, {"SOL"});
  CPeaceView& view = Opened("SOL");
  view.Demand();
  // Vardholm, Ossgard and Solmara; Eastmarch lies off Vardemark's continent.
  CPeaceView::SArea const area = CPeaceView::TermsArea(view.GetTerms());
  // The area is found first, then its place and size in map pixels, on which the widget's numbers
  // below are based.
  EXPECT_TRUE(area.found);
  EXPECT_EQ(area.left, 0);
  EXPECT_EQ(area.top, 8);
  EXPECT_EQ(area.width, 54);
  EXPECT_EQ(area.height, 10);
  CMapWidget const* widget = view.GetMapWidget();
  ASSERT_NE(widget, nullptr);
  // The area is centred in a widget 375 wide: 0 - (375 - 54) / 2 is -160 with the half cut off.
  EXPECT_EQ(widget->GetOriginX(), -160);
  // Rows run toward smaller y, so the origin starts from the area's last row: 8 + 10 - 1 is 17,
  // and (301 - 10) / 2 adds 145, which gives 162.
  EXPECT_EQ(widget->GetOriginY(), 162);
  // The width decides: 375 / 54 is about 6.94, while the height would allow 301 / 10, or 30.1. The
  // 0.05 taken off keeps the area slightly inside the widget, at about 6.89.
  EXPECT_NEAR(widget->GetZoom(), 375.0f / 54.0f - 0.05f, 1e-4f);

  // Without a capital nothing qualifies: the whole map of 64 x 32.
  for (char const* tag : {"VAR", "OSS", "SOL"})
    State().GetCountry(Tag(tag))->SetCapital(0);
  int const redraws = widget->GetRedraws();
  // Changing the tab makes the view frame the map again, now with no capital to go by.
  Tab("give_up_cores");
  EXPECT_FALSE(CPeaceView::TermsArea(view.GetTerms()).found);
  // The same centring over the whole map: (375 - 64) / 2 is 155, and for y below, 31 + 134 is 165.
  EXPECT_EQ(widget->GetOriginX(), -(375 - 64) / 2);
  EXPECT_EQ(widget->GetOriginY(), 32 - 1 + (301 - 32) / 2);
  EXPECT_NEAR(widget->GetZoom(), 375.0f / 64.0f - 0.05f, 1e-4f);
  EXPECT_GT(widget->GetRedraws(), redraws);
  // Frames alone redraw nothing.
  int const after = widget->GetRedraws();
  // The counter was read after the tab change, so any rise would come from these frames alone.
  Frame();
  Frame();
  EXPECT_EQ(widget->GetRedraws(), after);
  view.Hide();
}

TEST_F(PeaceWindow, SendPostsTheTermsAnnexAnnexesAndTheEndOfTheWarCloses)
{
  CWar* war = War({"VAR", "OSS"}, {"SOL"});
  // Solmarine's claim to the province is what puts a row on the tab of cores to give up.
  State().GetProvince(6)->AddAsCore(Tag("SOL"), false);
  CPeaceView& view = Opened("SOL");
  view.Demand();
  Tab("give_up_cores");
  std::vector<CStandardlistboxItem*> const rows = Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(Instant(rows[0]->GetWindow(), "score"), std::to_string(CRenounceCoreItem::Share(Province(6)->GetWarValue())) + "%");
  rows[0]->GetWindow()->GetCheckbox(CString("select"))->SetDown();
  view.IncCash();
  Frame();
  // Copied by value, since the view's own terms are empty when it opens again.
  CPeaceOffer const composed = view.GetTerms();
  view.SendOffer();
  EXPECT_FALSE(view.IsShow());
  EXPECT_FALSE(Negotiation()->IsVisible());
  // No frame has run since the offer was sent, so the order is posted but not yet executed.
  ASSERT_EQ(gOrders, (std::vector<std::string>{"post diplomaticactioncommand"}));
  ASSERT_NE(gRequest, nullptr);
  EXPECT_EQ(gRequest->GetType(), 0);
  EXPECT_EQ(gRequest->GetActor(), Tag("VAR"));
  EXPECT_EQ(gRequest->GetRecipient(), Tag("SOL"));
  EXPECT_TRUE(gRequest->GetDate() == State().GetDate());
  EXPECT_TRUE(gRequest->GetPeaceTerms().HasSameTerms(composed));
  EXPECT_EQ(gRequest->GetPeaceTerms().GetGold(), 25);
  EXPECT_EQ(gRequest->GetPeaceTerms().GetCoreClaims().GetSize(), 1);

  // Opened again: empty terms. Annex: demanded and annexing.
  gOrders.clear();
  Opened("SOL");
  // Nothing is carried over from the offer sent before: terms without any condition count as a
  // white peace.
  EXPECT_TRUE(view.GetTerms().IsWhitePeace());
  view.Annex();
  // Record puts the request of each post in place of the one before, so the annexing is read from
  // here.
  ASSERT_NE(gRequest, nullptr);
  EXPECT_TRUE(gRequest->GetPeaceTerms().IsDemanding());
  EXPECT_TRUE(gRequest->GetPeaceTerms().IsAnnex());
  EXPECT_FALSE(view.IsShow());

  // The war ends while the window is open: it closes on the next frame.
  Opened("SOL").Demand();
  // A frame during the war must leave the window open. Only then does the closing below show that
  // the end of the war caused it.
  Frame();
  EXPECT_TRUE(view.IsShow());
  // Solmarine is the only defender, so without it the war no longer stands between the two
  // countries.
  war->RemoveDefender(Tag("SOL"), false);
  Frame();
  EXPECT_FALSE(view.IsShow());
  EXPECT_FALSE(Negotiation()->IsVisible());
}

// The generated world: the first country at war with the second.
class PeaceOnAGeneratedWorld : public PeaceWindow
{
protected:
  // Hides the base's function of the same name, so this suite opens the window on its own data.
  // The closing is inherited.
  static void SetUpTestSuite()
  {
    OpenOn("peaceworld",
           [](fs::path const& data) {
             // The copied data is removed whole, so nothing of it mixes with the world that the
             // generator writes to the same path.
             fs::remove_all(data);
             // The quotes keep paths with spaces in one piece.
             std::string const command = std::string("'") + WORLDGEN_PATH + "' world '" + data.string() + "' > /dev/null";
             // A failed assertion returns from this lambda only, and the opening goes on after it.
             ASSERT_EQ(std::system(command.c_str()), 0) << command;
           },
           "AAA");
  }
};

TEST_F(PeaceOnAGeneratedWorld, TheMapCentresOnBothSidesLand)
{
  War({"AAA"}, {"BBB"});
  CPeaceView& view = Opened("BBB");
  view.Demand();
  CPeaceView::SArea const area = CPeaceView::TermsArea(view.GetTerms());
  ASSERT_TRUE(area.found);
  CMap const* map = CMap::_pMap;
  ASSERT_NE(map, nullptr);
  // The generated map differs in size from the small one, so the area is checked against the map's
  // own bounds and not against fixed numbers.
  EXPECT_GE(area.left, 0);
  EXPECT_GE(area.top, 0);
  EXPECT_LE(area.left + area.width, map->GetWidth());
  EXPECT_LE(area.top + area.height, map->GetHeight());
  // Every land province of both sides on its owner's capital's continent lies in the area.
  for (char const* tag : {"AAA", "BBB"})
  {
    CCountry* country = State().GetCountry(Tag(tag));
    CProvince const* capital = State().GetProvince(country->GetCapital());
    // The continent of the capital decides which provinces count, so without a capital the loop
    // below would have nothing to compare with.
    ASSERT_NE(capital, nullptr) << tag;
    for (int id : country->GetOwnedProvinces())
      if (CProvince const* province = State().GetProvince(id);
          province->IsLand() && province->GetTemplate() != nullptr && province->GetContinent() == capital->GetContinent())
      {
        // The whole bounding box must fit, not just one point of the province, so that no land is
        // cut off at the edge.
        EXPECT_GE(province->GetTemplate()->GetBoundingBoxTopLeft().x, area.left) << id;
        EXPECT_GE(province->GetTemplate()->GetBoundingBoxTopLeft().y, area.top) << id;
        EXPECT_LE(province->GetTemplate()->GetBoundingBoxBottomRight().x, area.left + area.width) << id;
        EXPECT_LE(province->GetTemplate()->GetBoundingBoxBottomRight().y, area.top + area.height) << id;
      }
  }
  // The widget's middle pixel shows a map row and column of the area (rows run toward smaller y).
  CMapWidget const* widget = view.GetMapWidget();
  // Turns the origin back into the map point under the middle of the widget. With the small map's
  // numbers, row 162 - 150 is 12, within 8 to 17, and column -160 + 187 is 27, within 0 to 53.
  int const row = widget->GetOriginY() - CPeaceView::MAP_HEIGHT / 2, column = widget->GetOriginX() + CPeaceView::MAP_WIDTH / 2;
  EXPECT_GE(row, area.top);
  EXPECT_LT(row, area.top + area.height);
  EXPECT_GE(column, area.left);
  EXPECT_LT(column, area.left + area.width);
  // Fitting by width alone would give less than 1 for an area wider than 357 pixels (375 / 358 -
  // 0.05 is about 0.997), yet the zoom must not go under 1.
  EXPECT_GE(widget->GetZoom(), 1.0f);
  view.Hide();
}
} // namespace
