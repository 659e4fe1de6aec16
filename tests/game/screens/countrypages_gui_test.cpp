// The country screen's overview and leaders pages over a window of their own, on the shipped
// layouts and a copy of the sample data that gives Tirena (province 4) to Vardemark, with a game
// launched for Vardemark on 1500.1.1: the relation order and its ties, the modifier icons'
// places, the colour a wrapped summary line carries, the vassal rows' texts and tooltips, the
// release dialog and its order, and the leader rows' frames.
#include <gtest/gtest.h>

#include <fstream>
#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/foundation/list.h"
#include "engine/foundation/random.h"
#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "engine/gui/button.h"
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
#include "game/country/leader.h"
#include "game/country/monarch.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/ingamepanels.h"
#include "game/ingame/multiplayerconfiguration.h"
#include "game/map/province.h"
#include "game/country/empire.h"
#include "game/rules/advisorpool.h"
#include "game/rules/advisortype.h"
#include "game/rules/government.h"
#include "game/rules/papacy.h"
#include "game/rules/religion.h"
#include "game/rules/staticmodifier.h"
#include "game/rules/timedmodifier.h"
#include "game/screens/advisorselection.h"
#include "game/screens/countryview.h"
#include "game/screens/courtview.h"
#include "game/screens/leadersview.h"
#include "game/screens/overviewview.h"
#include "game/screens/relationsort.h"
#include "game/screens/vassalrelease.h"
#include "game/state/gamestate.h"
#include "game/state/courtorders.h"
#include "game/state/leaderorders.h"
#include "tests/engine/gui/testsprites.h"
#include "tests/game/screens/launchedwindow.h"

namespace
{
using namespace launchedwindow;

// One launched window serves the whole suite: SetUpTestSuite opens it and TearDownTestSuite closes
// it. Each test then launches a new game into sWin.application, so what a test changes has to live
// in the game or in the fixture, not in the window.
inline SLaunchedWindow sWin;
// The orders seen since the last clear, one line each. It is a global because the trace callbacks
// that fill it have no fixture to write to. SetUp empties it, and tests that count orders a second
// time clear it themselves.
inline std::vector<std::string> gPosted;

// The trace reports a command together with the name of its stage. Only "post" is kept, so one
// order gives one line, however many stages it passes. Hiring into seat 1 gives "change_advisor
// index 1 advisor <id>", and dismissing from seat 0 gives just "change_advisor index 0".
void RecordPost(char const* stage, CCommand& command)
{
  if (std::string(stage) != "post")
    return;
  std::string line = CLexer::GetString(static_cast<int>(command.GetTokenType())).GetStdString();
  // An advisor order names its seat and the advisor (none for a dismissal).
  if (auto* court = dynamic_cast<CChangeAdvisorCommand*>(&command))
  {
    line += " index " + std::to_string(court->GetIndex());
    if (!(court->GetAdvisorRef().GetID() == NOID))
      line += " advisor " + std::to_string(court->GetAdvisorRef().GetID().GetNumber());
  }
  gPosted.push_back(line);
}

// Expected texts are resolved through the same key and text format condition as the interface
// uses, so most checks hold when the wording of a localisation changes.
CString Localised(char const* key)
{
  return CCreateText(__FILE__, __LINE__)(CString(key)).GetString(CSettings::AccessInstance()->GetTextFormatCondition());
}

CCountryTag Tag(char const* tag)
{
  return CCountryDataBase::AccessInstance()->GetTag(CString(tag));
}

CString Text(CFixedWindow* window, char const* box)
{
  CInstantTextBox* text = window != nullptr ? window->GetInstantTextBox(CString(box)) : nullptr;
  return text != nullptr ? text->GetString() : CString("<none>");
}

// Plain strings make a failed list comparison print the countries' letters.
std::vector<std::string> Letters(std::vector<CCountryTag> const& tags)
{
  std::vector<std::string> letters;
  for (CCountryTag const& tag : tags)
    letters.emplace_back(tag.GetTag());
  return letters;
}

// Every test gets its own game and its own idler, and only the window is shared. Pages built
// inside a test belong to that test and not to the idler, so the test has to call their Update
// itself. Tests that need the idler's own pages call RestoreIdler first and FreeIdler last.
class CountryPages : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    // The callback edits the province history inside the data folder it is handed, which gives
    // Vardemark a province that is Tirenza's core. Without that there would be no vassal to
    // release, and the vassal tests would have nothing to work on.
    sWin.Open("countrypages",
              [](fs::path const& data) {
                fs::path const file = data / "history" / "provinces" / "4 - Tirena.txt";
                std::stringstream text;
                // The input stream is a temporary and closes at the end of this statement, before
                // the same file is opened again for writing.
                text << std::ifstream(file).rdbuf();
                std::string history = text.str();
                size_t const at = history.find("owner = TIR\ncontroller = TIR\n");
                // Inside the lambda a failed ASSERT returns from the lambda only. The file then
                // stays unedited, and the message shows the text that was searched.
                ASSERT_NE(at, std::string::npos) << history;
                // 29 is the length of the text searched for: 12 characters for the owner line and
                // 17 for the controller line, newlines included. Whoever changes the searched text
                // has to change this count with it.
                history.replace(at, 29, "owner = VAR\ncontroller = VAR\n");
                std::ofstream(file, std::ios::binary) << history;
              },
              {"interface/bitmapfonts.gfx", "interface/gallery.gfx", "interface/ingame.gfx", "interface/map.gfx",
               "interface/realm.gfx"},
              {"interface/gallery.gui", "interface/dialogs.gui", "interface/ingame.gui", "interface/realm.gui"});
  }
  static void TearDownTestSuite() { sWin.Close(); }

  void SetUp() override
  {
    CString error;
    // A failed launch is fatal here, so gtest skips the test's body but still runs TearDown, which
    // copes with an idler that was never made.
    ASSERT_TRUE(LaunchGame(*sWin.application, CQRVDate(CString("1500.1.1")), Tag("VAR"), 1, error))
        << error.GetStdString();
    m_pIdler = std::make_unique<CInGameIdler>(*sWin.graphics, *sWin.gui, *sWin.application, false, m_Configuration);
    m_pIdler->InitInput(&m_Mouse, nullptr);
    gPosted.clear();
    // The trace goes in before the first frames and the list is cleared again after them. Orders
    // posted while the new game settles are thus carried out but not counted, and each test starts
    // with an empty gPosted.
    SetCommandStageTrace(&RecordPost);
    for (int i = 0; i < 5; ++i)
      Frame();
    gPosted.clear();
  }
  void TearDown() override
  {
    // The trace comes off before the idler goes, so nothing posted while it is torn down reaches
    // gPosted.
    SetCommandStageTrace(nullptr);
    m_pIdler.reset();
    // A test that ends early on a failed ASSERT never reaches FreeIdler, so the flag is put back
    // here as well.
    m_bIdlerDraws = false;
    CList<CInputEvent> none;
    sWin.gui->HandelInput(&m_Mouse, nullptr, none);
    CRandom::SetForBidden(true);
    // The game state is a singleton that outlives the test, and several tests move its date.
    // Setting it here keeps such a date from leaking into whatever runs next.
    CCurrentGameState::AccessInstance().SetDate(CQRVDate(CString("1400.1.1")));
  }

  // Draws, passes empty input and updates the application, which is what carries posted orders
  // out. It does not run the idler's Idle: short-lived dialogs and the idler's current page do not
  // move on here. Use IdleFrame for those.
  void Frame()
  {
    CList<CInputEvent> none;
    guitest::DrawAndPass(*sWin.graphics, *sWin.gui, m_Mouse, none, kWidth, kHeight);
    sWin.application->Update();
  }
  // The idler's own display window: while it stands the idler draws the frame itself, and the
  // test's frame, which replaces every display window with its own, must not take it away.
  void RestoreIdler()
  {
    m_pIdler->RestoreDeviceObjects();
    m_bIdlerDraws = true;
  }
  // Pairs with RestoreIdler. After it the test's own drawing takes over again in IdleFrame.
  void FreeIdler()
  {
    m_pIdler->FreeDeviceObjects();
    m_bIdlerDraws = false;
  }
  // A frame of the game screen: the idler's pass (the session, its short-lived objects, the
  // page shown) with the drawing; the sound off, as this window has no sound.
  void IdleFrame()
  {
    CList<CInputEvent> none;
    if (m_bIdlerDraws)
      sWin.gui->HandelInput(&m_Mouse, nullptr, none);
    else
      guitest::DrawAndPass(*sWin.graphics, *sWin.gui, m_Mouse, none, kWidth, kHeight);
    // The volume is changed only around Idle and then put back, so the shared settings look the
    // same to the next frame and the next test.
    float const volume = CSettings::AccessInstance()->GetMasterVolume();
    CSettings::AccessInstance()->SetMasterVolume(-1.0f);
    m_pIdler->Idle();
    CSettings::AccessInstance()->SetMasterVolume(volume);
  }

  static CCountry& Vardemark() { return *Tag("VAR").GetCountry(); }
  static CProvince& Province(int id) { return *CCurrentGameState::AccessInstance().GetProvince(id); }
  // Discovery is what lets a country into the relation list. A page already shown does not list
  // the newcomer until it is shown again.
  static void Discover(int province) { Province(province).SetDiscoveredBy(Tag("VAR"), true); }

  CMultiplayerConfiguration m_Configuration;
  // The idler is handed the address of m_Mouse, which is declared later and would therefore be
  // destroyed earlier. TearDown's reset ends the idler while the mouse and the configuration still
  // stand.
  std::unique_ptr<CInGameIdler> m_pIdler;
  // True between RestoreIdler and FreeIdler. IdleFrame reads it to choose between passing input
  // alone and drawing the test's own frame.
  bool m_bIdlerDraws = false;
  CTestMouse m_Mouse;
};

// A page that writes down what the idler asks of it.
class CRecordingPage : public CCountryView
{
public:
  // The journal is held by reference, so two pages given the same one write into a single list and
  // the order of calls between the pages can be seen. It has to outlive every Show, Hide and
  // AtClose the pages receive.
  CRecordingPage(CInGameIdler& idler, std::string name, std::vector<std::string>& journal)
    : CCountryView(idler), m_Name(std::move(name)), m_Journal(journal)
  {
  }
  void Show() override { m_Journal.push_back(m_Name + " Show"); }
  void Hide() override { m_Journal.push_back(m_Name + " Hide"); }
  void AtClose() override { m_Journal.push_back(m_Name + " AtClose"); }
  void Update() override {}
  CString GetName() const override { return CString(m_Name.c_str()); }

private:
  std::string m_Name;
  std::vector<std::string>& m_Journal;
};

TEST_F(CountryPages, TheIdlerLeavesAPageBeforeItShowsTheNextAndEveryPageHasItsName)
{
  RestoreIdler();
  SInGamePanels* panels = m_pIdler->GetPanels();
  ASSERT_NE(panels, nullptr);
  std::vector<std::string> names;
  for (auto const& page : panels->countryViews)
    names.push_back(page->GetName().GetStdString());
  // The order matters as much as the names: tests reach pages by index, such as countryViews[0]
  // for the overview and countryViews[3] for the court. A page inserted in the middle would shift
  // those indices.
  EXPECT_EQ(names, (std::vector<std::string>{"OVERVIEW", "POLICIES", "ECONOMY", "COURT", "MILITARY", "RELIGION", "LEADER"}));

  std::vector<std::string> journal;
  // Two real pages are replaced in place, so the idler drives the recorders through its normal
  // path without knowing the difference.
  panels->countryViews[0] = std::make_unique<CRecordingPage>(*m_pIdler, "overview", journal);
  panels->countryViews[3] = std::make_unique<CRecordingPage>(*m_pIdler, "court", journal);
  m_pIdler->ViewCourt();
  // Showing the court was only the way to a starting point, so its entries are dropped before the
  // change of page that is tested.
  journal.clear();
  m_pIdler->ViewOverview();
  // The old page is closed and hidden before the new one shows. With the order reversed, two pages
  // would be up at the same time.
  EXPECT_EQ(journal, (std::vector<std::string>{"court AtClose", "court Hide", "overview Show"}));
  journal.clear();
  // ResetView only asks for the change. The next Idle closes the current page and shows the same
  // one afresh, which is why the journal is still empty right after the call.
  m_pIdler->ResetView();
  EXPECT_TRUE(journal.empty()) << "not before the next frame";
  m_pIdler->Idle();
  EXPECT_EQ(journal, (std::vector<std::string>{"overview AtClose", "overview Hide", "overview Show"}));
  FreeIdler();
}

TEST_F(CountryPages, TheOverviewWritesTheRealmAndShowsTheShieldsOfTheTitlesHeld)
{
  CCountry& country = Vardemark();
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  // The title is given before Show, because Show is what sets the shields.
  state.GetEmpire().SetEmperor(country.GetTag(), false);
  COverviewView page(CString("domesticpanel_overview"), *m_pIdler);
  page.Show();
  CFixedWindow* window = dynamic_cast<CFixedWindow*>(page.GetWindow());
  STextFormatCondition const condition = CSettings::AccessInstance()->GetTextFormatCondition();
  CText government = CCreateText(__FILE__, __LINE__)(CString("CV_GOVTTYPE"));
  government.Set(CString("COUNTRY"), country.GetName());
  // The government's name is itself a text key, so it is resolved before it goes into the
  // sentence.
  government.Set(CString("GOVT"), CCreateText(__FILE__, __LINE__)(country.GetGovernment()->GetName()));
  EXPECT_EQ(Text(window, "domestictext_typeofgov").GetStdString(), government.GetString(condition).GetStdString());
  EXPECT_NE(Text(window, "domestictext_ruler").GetStdString().find("Ingrid I"), std::string::npos);
  EXPECT_EQ(window->GetIcon(CString("overview_religion_icon"))->GetFrame(), country.GetReligion()->GetIndex());
  EXPECT_EQ(Text(window, "domestictext_ranking").GetStdString(), "#" + std::to_string(country.CalculateCurrentRank()));
  EXPECT_TRUE(window->GetIcon(CString("shield_hre"))->IsVisible());
  // Who controls the curia comes from the loaded data, so the shield is checked against the rule
  // and not against a fixed answer.
  EXPECT_EQ(window->GetIcon(CString("shield_vatican"))->IsVisible(),
            state.GetPapacy().GetCuriaController().GetIndex() == country.GetTag().GetIndex());
  CToolTip const shield = page.GetToolTip(window->GetIcon(CString("shield_hre")));
  EXPECT_NE(shield.m_Instant.GetStdString().find(country.GetName().GetStdString()), std::string::npos);
  // Unchanged values are not written again by the frame's update.
  window->GetInstantTextBox(CString("domestictext_ranking"))->ChangeString(CString("kept"));
  // A marker was written straight into the box. If Update rewrote an unchanged rank, the marker
  // would be gone, so finding it again proves that the box was left alone.
  page.Update();
  EXPECT_EQ(Text(window, "domestictext_ranking").GetStdString(), "kept");
  // A title lost hides its shield at the next Show.
  state.GetEmpire().SetEmperor(Tag("OSS"), false);
  page.Show();
  EXPECT_FALSE(window->GetIcon(CString("shield_hre"))->IsVisible());
}

TEST_F(CountryPages, AReleaseThatLandedOrWasRefusedFreesTheButtonAndLandFirstEndsTheDialog)
{
  COverviewView page(CString("domesticpanel_overview"), *m_pIdler);
  page.Show();
  // The country gains land before the answer: the dialog ends unanswered, nothing is posted.
  {
    // The dialog lives in a block of its own, so it is gone before the province is handed back
    // below.
    CVassalCreateionDialogDialogue dialog(m_pIdler.get(), &page, Tag("TIR"), Tag("VAR"));
    EXPECT_TRUE(dialog.Update());
    // Tirenza now holds land, so there is nothing left to release. The dialog notices in its own
    // Update, without an answer from the player.
    Province(4).SetOwner(Tag("TIR"), CCurrentGameState::AccessInstance().GetDate(), false);
    EXPECT_FALSE(dialog.Update()) << "the idler deletes it";
    // A few frames give an order posted by mistake the time to show up before gPosted is checked.
    for (int i = 0; i < 3; ++i)
      Frame();
    EXPECT_TRUE(gPosted.empty());
  }
  Province(4).SetOwner(Tag("VAR"), CCurrentGameState::AccessInstance().GetDate(), false);
  // A release refused when it ran: once Tirenza is no longer releasable the button follows
  // the rule again.
  page.SetVassalPending(Tag("TIR"));
  Province(4).SetOwner(Tag("OSS"), CCurrentGameState::AccessInstance().GetDate(), false);
  // With the province in Ossgard's hands Vardemark holds none of Tirenza's cores, which stands in
  // for a release that failed when it was carried out.
  ASSERT_FALSE(Vardemark().GetPossibleVassals().Contains(Tag("TIR")));
  page.Update();
  // Index 0 means that no release is pending. Were the mark kept, the button would stay disabled
  // although no order is under way.
  EXPECT_EQ(page.GetPendingVassal().GetIndex(), 0);
  Province(4).SetOwner(Tag("VAR"), CCurrentGameState::AccessInstance().GetDate(), false);
  page.Update();
  CFixedWindow* window = dynamic_cast<CFixedWindow*>(page.GetWindow());
  // The button is compared with the country's own rule, so this shows that the pending mark no
  // longer has a say.
  EXPECT_EQ(window->GetButton(CString("vassalls_button"))->GetState() != BUTTON_DISABLED, Vardemark().MayReleaseVassals());
}

TEST_F(CountryPages, TheCourtShowsItsSeatsAndASeatsCandidatesBestFirstAndAHirePostsOneOrder)
{
  CCourtView page(CString("domesticpanel_court"), *m_pIdler);
  page.Show();
  CFixedWindow* window = dynamic_cast<CFixedWindow*>(page.GetWindow());
  EXPECT_NE(Text(window, "domestictext_rulername").GetStdString().find("Ingrid I"), std::string::npos);
  CMonarch const& ruler = *Vardemark().GetCurrentMonarch();
  EXPECT_EQ(window->GetIcon(CString("administration_skill"))->GetFrame(),
            CInGameIdler::GetStars(ruler.GetAdministrativeSkill() + 1));
  // The sample court is empty: three empty seats.
  ASSERT_TRUE(Vardemark().GetCourt().IsEmpty());
  for (int seat = 0; seat < 3; ++seat)
  {
    CFixedWindow* slot = page.GetSlot(seat)->GetWindow();
    EXPECT_EQ(Text(slot, "domestictext_greatmen_name").GetStdString(), Localised("NO_ADVISOR").GetStdString());
    EXPECT_TRUE(Text(slot, "domestictext_greatmen_value").IsEmpty());
    EXPECT_FALSE(slot->GetIcon(CString("greatman_skill"))->IsVisible());
  }
  // A seat's sub-menu: no one to dismiss, the candidates by skill, ties in pool order.
  page.OpenSubMenuFor(1);
  CFixedWindow* menu = page.GetSubMenu();
  EXPECT_EQ(menu->GetButton(CString("dismiss_button"))->GetState(), BUTTON_DISABLED);
  CStandardlistbox* list = menu->GetListbox(CString("domesticpanel_court_select_slider"));
  ASSERT_GT(list->GetNumberOfItems(), 0);
  EXPECT_FALSE(menu->GetInstantTextBox(CString("no_advisors_label"))->IsVisible());
  std::vector<CAdvisor*> pool;
  // The expected list repeats the page's rule: the country's pool in its own order, without the
  // advisors it may not hire.
  for (CAdvisor* advisor : *CCurrentGameState::AccessInstance().GetAdvisorManagement().GetAvailable(Tag("VAR")))
    if (advisor->Availiable(Tag("VAR")))
      pool.push_back(advisor);
  // The sort has to be stable. Advisors of equal skill must keep their pool order, and a plain
  // sort could order them differently from the list on screen.
  std::stable_sort(pool.begin(), pool.end(), [](CAdvisor* a, CAdvisor* b) { return a->GetSkill() > b->GetSkill(); });
  std::vector<CAdvisor*> rows;
  for (CStandardlistboxItem* item : list->GetItems())
    rows.push_back(dynamic_cast<CSelectNewAdvisor*>(item)->GetAdvisor());
  EXPECT_EQ(rows, pool);
  // Hiring the best into seat 1 of an empty court: one order with that seat, then the court view.
  auto* best = dynamic_cast<CSelectNewAdvisor*>(list->GetItems().GetHeadData());
  Vardemark().ChangeTreasury(CFixedPoint(5000));
  // The row reads the treasury in its Update, so the button does not react to the new money before
  // this call.
  best->Update();
  EXPECT_NE(best->GetWindow()->GetButton(CString("greatmen_button"))->GetState(), BUTTON_DISABLED);
  // rfind with position 0 asks whether the text starts with the key's wording. An exact match
  // would be too strict, as a candidate who is still exclusive has a second line with a date.
  EXPECT_EQ(page.GetToolTip(best->GetWindow()->GetButton(CString("greatmen_button"))).m_Instant.GetStdString().rfind(
                Localised("RECRUIT_ADVISOR").GetStdString(), 0),
            0u);
  CAdvisor* hired = best->GetAdvisor();
  {
    // The dialog is answered and destroyed before the frames run. The order is posted by OnAccept
    // and no longer needs it.
    CConfirmNewAdvisor dialog(m_pIdler.get(), hired, 1, nullptr);
    EXPECT_EQ(dialog.GetWindow()->GetTextBox(CString("Title"))->GetText().GetStdString(),
              Localised("CONFIRMGMTITLE").GetStdString());
    EXPECT_TRUE(dialog.IsValid());
    dialog.OnAccept();
  }
  for (int i = 0; i < 10; ++i)
    Frame();
  ASSERT_EQ(gPosted.size(), 1u);
  // Only the start is compared, because the advisor's number depends on the loaded pool.
  EXPECT_EQ(gPosted[0].rfind("change_advisor index 1 advisor ", 0), 0u) << gPosted[0];
  page.Update();
  // The order named seat 1, but the court was empty. The hired advisor becomes the first entry of
  // the court's list, and the slots follow that list, so he appears in slot 0.
  EXPECT_EQ(page.GetSlot(0)->GetAdvisor(), hired) << "the court's first entry";
  EXPECT_EQ(Text(page.GetSlot(0)->GetWindow(), "domestictext_greatmen_name").GetStdString(), hired->GetName().GetStdString());
  // The hired one is gone from the pools: a dialog for him ends without posting.
  CConfirmNewAdvisor again(m_pIdler.get(), hired, 2, nullptr);
  EXPECT_FALSE(again.IsValid());
}

// The court fixture: advisors of Vardemark's pool made to order (skill, date, home), the others
// taken out of the pools so that the candidates are exactly those asked for.
CAdvisorManagement& Pools()
{
  return CCurrentGameState::AccessInstance().GetAdvisorManagement();
}

// Returns a copy of the pool. Callers take advisors out of the pools while they walk this vector,
// which they could not do on the live list.
std::vector<CAdvisor*> VardemarkPool()
{
  std::vector<CAdvisor*> pool;
  for (CAdvisor* advisor : *Pools().GetAvailable(Tag("VAR")))
    pool.push_back(advisor);
  return pool;
}

// The first advisors of the pool with these skills, dated today at Vardholm; the rest leave the pools.
std::vector<CAdvisor*> Candidates(std::vector<int> const& skills)
{
  // Without inflation the costs carry no "advisor_cost".
  CCountry& country = *Tag("VAR").GetCountry();
  country.AddInflation(-country.GetInflation());
  // Setting inflation to zero is not enough by itself: the country's modifiers are worked out
  // again so that the costs see the change.
  country.CalculateModifier();
  std::vector<CAdvisor*> pool = VardemarkPool();
  // EXPECT and not ASSERT, because gtest's ASSERT only works in functions that return void. A pool
  // that is too short is reported and the function carries on.
  EXPECT_GE(pool.size(), skills.size() + 2);
  std::vector<CAdvisor*> made;
  for (size_t i = 0; i < pool.size(); ++i)
  {
    // The first advisors take the skills in the order given, so the result is in pool order too.
    // Tests rely on this for ties: of two equal candidates the one with the lower index stands
    // first.
    if (i >= skills.size())
    {
      Pools().RemoveAdvisor(pool[i]);
      continue;
    }
    pool[i]->SetSkill(skills[i]);
    // The date decides the hiring cost and how long a candidate stays exclusive, and the location
    // decides whether Vardemark may use him. Fixing both makes the numbers in the tests exact.
    pool[i]->SetDate(CCurrentGameState::AccessInstance().GetDate());
    pool[i]->SetLocation(1);
    made.push_back(pool[i]);
  }
  return made;
}

// Seats the advisors in Vardemark's court, in order.
void Seat(std::vector<CAdvisor*> const& advisors)
{
  for (CAdvisor* advisor : advisors)
  {
    // The advisor leaves the pools before he joins the court, otherwise he would be offered as a
    // candidate for the seats beside his own.
    Pools().RemoveAdvisor(advisor);
    Tag("VAR").GetCountry()->AddAdvisor(advisor);
  }
}

// The candidates from top to bottom as the sub-menu holds them now. The sub-menu must have been
// opened for a seat first.
std::vector<CAdvisor*> Rows(CCourtView const& page)
{
  std::vector<CAdvisor*> rows;
  for (CStandardlistboxItem* item : page.GetSubMenu()->GetListbox(CString("domesticpanel_court_select_slider"))->GetItems())
    rows.push_back(dynamic_cast<CSelectNewAdvisor*>(item)->GetAdvisor());
  return rows;
}

// Gives null past the end of the list. The pointer lasts only until the list is rebuilt, so fetch
// the row again after the pool has changed.
CSelectNewAdvisor* Row(CCourtView const& page, int index)
{
  int i = 0;
  for (CStandardlistboxItem* item : page.GetSubMenu()->GetListbox(CString("domesticpanel_court_select_slider"))->GetItems())
    if (i++ == index)
      return dynamic_cast<CSelectNewAdvisor*>(item);
  return nullptr;
}

// The hiring or dismissal dialog the idler holds, if any.
CConfirmNewAdvisor* Confirmation(CInGameIdler& idler)
{
  // The idler owns the dialog and deletes it once it has ended. Look it up again after each frame
  // instead of keeping the pointer.
  for (CUpdateable* updateable : idler.GetUpdateables())
    if (auto* dialog = dynamic_cast<CConfirmNewAdvisor*>(updateable))
      return dialog;
  return nullptr;
}

std::string DialogText(CConfirmNewAdvisor& dialog, char const* box)
{
  return dialog.GetWindow()->GetTextBox(CString(box))->GetText().GetStdString();
}

void SetTreasury(CFixedPoint amount)
{
  CCountry& country = *Tag("VAR").GetCountry();
  // ChangeTreasury adds to what is there, so the difference is passed. Going from 5000 to 10 adds
  // -4990 and lands on 10 whatever the country held before.
  country.ChangeTreasury(amount - country.GetTreasury());
}

TEST_F(CountryPages, ACourtOfTwoFillsTwoSeatsAndTheCostsFollowTheAdvisorsDate)
{
  // The first two are seated and the third stays in the pool as the only candidate.
  std::vector<CAdvisor*> const advisors = Candidates({3, 2, 3});
  Seat({advisors[0], advisors[1]});
  SetTreasury(CFixedPoint(5000));
  CCourtView page(CString("domesticpanel_court"), *m_pIdler);
  page.Show();
  std::string const perMonth = "\xA4 " + Localised("COUVIEW_MCOST").GetStdString();
  CFixedWindow* first = page.GetSlot(0)->GetWindow();
  EXPECT_EQ(Text(first, "domestictext_greatmen_name").GetStdString(), advisors[0]->GetName().GetStdString());
  EXPECT_EQ(Text(first, "domestictext_greatmen_value").GetStdString(), "0.4" + perMonth) << "0.12 x 3";
  // A month costs 0.12 for each point of skill: 0.12 x 2 = 0.24, shown as 0.2, while the seat
  // above has 0.36, shown as 0.4.
  EXPECT_EQ(Text(page.GetSlot(1)->GetWindow(), "domestictext_greatmen_value").GetStdString(), "0.2" + perMonth);
  EXPECT_TRUE(first->GetIcon(CString("greatman_skill"))->IsVisible());
  CFixedWindow* empty = page.GetSlot(2)->GetWindow();
  EXPECT_EQ(Text(empty, "domestictext_greatmen_name").GetStdString(), Localised("NO_ADVISOR").GetStdString());
  for (char const* box : {"domestictext_greatmen_effect", "domestictext_greatmen_value", "domestictext_greatmen_desc"})
    EXPECT_TRUE(Text(empty, box).IsEmpty()) << box;
  EXPECT_FALSE(empty->GetIcon(CString("greatman_skill"))->IsVisible());
  EXPECT_EQ(empty->GetButton(CString("greatmen_button"))->GetFrame(), 4) << "past the three types and the null one";

  // A filled seat's sub-menu can dismiss; the empty one's cannot.
  page.OpenSubMenuFor(0);
  EXPECT_NE(page.GetSubMenu()->GetButton(CString("dismiss_button"))->GetState(), BUTTON_DISABLED);
  page.OpenSubMenuFor(2);
  EXPECT_EQ(page.GetSubMenu()->GetButton(CString("dismiss_button"))->GetState(), BUTTON_DISABLED);

  // The candidate's costs: dated today 30 months of 0.36, a year and a half later 29.
  struct SCase
  {
    char const* dated;
    char const* today;
    char const* row;
    char const* now;
  } const cases[] = {{"1500.1.1", "1500.1.1", "10.8", "10.80"}, {"1499.1.1", "1500.7.20", "10.4", "10.44"}};
  // The row rounds to one decimal and the dialog keeps two: 30 x 0.36 = 10.80 gives "10.8" and
  // "10.80", and 29 x 0.36 = 10.44 gives "10.4" and "10.44".
  for (SCase const& c : cases)
  {
    advisors[2]->SetDate(CQRVDate(CString(c.dated)));
    CCurrentGameState::AccessInstance().SetDate(CQRVDate(CString(c.today)));
    // Opening the sub-menu again builds the row anew, so its cost follows the dates just set.
    page.OpenSubMenuFor(2);
    ASSERT_EQ(Rows(page), std::vector<CAdvisor*>{advisors[2]}) << c.dated;
    EXPECT_EQ(Text(Row(page, 0)->GetWindow(), "purchase_cost").GetStdString(), c.row) << c.dated;
    CConfirmNewAdvisor dialog(m_pIdler.get(), advisors[2], 2, nullptr);
    std::string const asked = DialogText(dialog, "Description");
    // These two checks look for the English wording around the numbers, so editing the dialog's
    // description text can break them even though the cost is right.
    EXPECT_NE(asked.find(std::string(c.now) + " now"), std::string::npos) << asked;
    EXPECT_NE(asked.find("0.36 a month"), std::string::npos) << asked;
    EXPECT_NE(asked.find(advisors[2]->GetName().GetStdString()), std::string::npos) << asked;
  }
}

TEST_F(CountryPages, CandidatesStandBestFirstAndTheListFollowsThePoolAndTheTreasury)
{
  std::vector<CAdvisor*> const advisors = Candidates({2, 4, 3, 4});
  SetTreasury(CFixedPoint(5000));
  CCourtView page(CString("domesticpanel_court"), *m_pIdler);
  page.Show();
  // Goes through the slot's own button handler instead of OpenSubMenuFor, so the path a click
  // takes is covered as well.
  page.GetSlot(0)->Change();
  EXPECT_FALSE(page.GetSlot(0)->GetWindow()->IsVisible()) << "the seats give way to the sub-menu";
  // Skills 2, 4, 3, 4 give the order 4, 4, 3, 2. The two with skill 4 keep their pool order, so
  // index 1 comes before index 3.
  EXPECT_EQ(Rows(page), (std::vector<CAdvisor*>{advisors[1], advisors[3], advisors[2], advisors[0]}));

  // A candidate hired away while the list is open: rebuilt the next frame without him; a new
  // hireable advisor: rebuilt with him.
  CFixedWindow* before = Row(page, 0)->GetWindow();
  // The pool is changed behind the page's back, with no order and no call to the page. Its Update
  // has to notice by comparing the pool with its rows.
  Pools().RemoveAdvisor(advisors[3]);
  page.Update();
  EXPECT_EQ(Rows(page), (std::vector<CAdvisor*>{advisors[1], advisors[2], advisors[0]}));
  Pools().AddAdvisor(advisors[3]);
  page.Update();
  EXPECT_EQ(Rows(page), (std::vector<CAdvisor*>{advisors[1], advisors[3], advisors[2], advisors[0]}));
  // The old window pointer is only compared and never used, as its row has been replaced by now.
  EXPECT_NE(Row(page, 0)->GetWindow(), before) << "new rows";
  page.Update();
  CFixedWindow* kept = Row(page, 0)->GetWindow();
  page.Update();
  // Rebuilding on each frame would replace the button under the player's mouse, so the same row
  // window must come through an update with nothing changed.
  EXPECT_EQ(Row(page, 0)->GetWindow(), kept) << "an unchanged pool keeps its rows";

  // Dearer than the treasury: disabled, the cost at one decimal; enabled once it is covered.
  SetTreasury(CFixedPoint(10));
  page.Update();
  CSelectNewAdvisor* best = Row(page, 0);
  TButton* hire = best->GetWindow()->GetButton(CString("greatmen_button"));
  // Skill 4 costs 4 x 0.12 = 0.48 a month, and 30 months make 14.40. A treasury of 10 does not
  // cover that, but 15 below does.
  EXPECT_EQ(hire->GetState(), BUTTON_DISABLED) << "14.40 to pay";
  CText afford = CCreateText(__FILE__, __LINE__)(CString("RECRUIT_CANT_AFFORD"));
  afford.Set(CString("COST"), CString("14.4"));
  EXPECT_EQ(page.GetToolTip(hire).m_Instant.GetStdString(),
            afford.GetString(CSettings::AccessInstance()->GetTextFormatCondition()).GetStdString());
  SetTreasury(CFixedPoint(15));
  page.Update();
  // The same button pointer still holds: the pool did not change, so the row stayed and only its
  // state was refreshed.
  EXPECT_NE(hire->GetState(), BUTTON_DISABLED);

  // Its home changing hands while the list is open: the row says it serves another.
  advisors[1]->SetLocation(2);
  // No Update comes between the move and this call, so the tooltip has to work out its text when
  // it is asked for and not when the row was built.
  EXPECT_EQ(page.GetToolTip(hire).m_Instant.GetStdString(), Localised("RECRUIT_CANT_USE").GetStdString());
  advisors[1]->SetLocation(1);

  // The last candidate gone: the label tells there is none.
  for (CAdvisor* advisor : advisors)
    Pools().RemoveAdvisor(advisor);
  page.Update();
  EXPECT_TRUE(Rows(page).empty());
  EXPECT_TRUE(page.GetSubMenu()->GetInstantTextBox(CString("no_advisors_label"))->IsVisible());
}

TEST_F(CountryPages, AnExclusiveCandidateShowsTheOverlayAndItsLastDayAndTheRulersSkillsTheirTexts)
{
  std::vector<CAdvisor*> const advisors = Candidates({4, 3});
  // Exclusivity lasts a year from the advisor's date. From 1499.9.1 it runs to 1500.9.1, so on
  // 1500.2.2 the first candidate is still exclusive, while for the second, dated 1490.1.1, it
  // ended long ago.
  advisors[0]->SetDate(CQRVDate(CString("1499.9.1")));
  advisors[1]->SetDate(CQRVDate(CString("1490.1.1")));
  CCurrentGameState::AccessInstance().SetDate(CQRVDate(CString("1500.2.2")));
  SetTreasury(CFixedPoint(5000));
  CCourtView page(CString("domesticpanel_court"), *m_pIdler);
  page.Show();
  page.OpenSubMenuFor(0);
  ASSERT_EQ(Rows(page), (std::vector<CAdvisor*>{advisors[0], advisors[1]}));
  CFixedWindow* exclusive = Row(page, 0)->GetWindow();
  EXPECT_TRUE(exclusive->GetIcon(CString("great_men_exclusive_overlay"))->IsVisible());
  EXPECT_FALSE(Row(page, 1)->GetWindow()->GetIcon(CString("great_men_exclusive_overlay"))->IsVisible());
  CText until = CCreateText(__FILE__, __LINE__)(CString("ADV_EXCLUSIVE"));
  until.Set(CString("DATE"), CQRVDate(CString("1500.9.1")).GetLongQRVString());
  STextFormatCondition const condition = CSettings::AccessInstance()->GetTextFormatCondition();
  // The overlay lies on top of the button, so both have to give the same tooltip. The casts are
  // there because the braced list needs one common pointer type.
  for (CGuiObject* hovered : {static_cast<CGuiObject*>(exclusive->GetButton(CString("greatmen_button"))),
                               static_cast<CGuiObject*>(exclusive->GetIcon(CString("great_men_exclusive_overlay")))})
  {
    std::string const widget = hovered->GetName().GetStdString();
    CToolTip const tip = page.GetToolTip(hovered);
    EXPECT_EQ(tip.m_Instant.GetStdString(),
              Localised("RECRUIT_ADVISOR").GetStdString() + "\n(" + until.GetString(condition).GetStdString() + ")")
        << widget;
    CAdvisorType const* type = advisors[0]->GetType();
    EXPECT_EQ(tip.m_Delayed.GetStdString(), (type->GetName() + "\n" + type->GetDesc()).GetStdString()) << widget;
  }
  // Compared whole and not just by its start, which proves that no line with a date follows once
  // the exclusive year is over.
  EXPECT_EQ(page.GetToolTip(Row(page, 1)->GetWindow()->GetButton(CString("greatmen_button"))).m_Instant.GetStdString(),
            Localised("RECRUIT_ADVISOR").GetStdString())
      << "no longer exclusive";

  // The ruler's skill icons: the value in the text, the monarch's description delayed.
  CMonarch& ruler = *Vardemark().GetCurrentMonarch();
  CFixedWindow* window = dynamic_cast<CFixedWindow*>(page.GetWindow());
  struct SSkill
  {
    char const* icon;
    char const* key;
    int value;
    CString delayed;
  } const skills[] = {{"administration_skill", "COURT_ADM", ruler.GetAdministrativeSkill(), ruler.GetAdmDescription()},
                      {"diplomatic_skill", "COURT_DIP", ruler.GetDiplomaticSkill(), ruler.GetDipDescription()},
                      {"military_skill", "COURT_MIL", ruler.GetMilitarySkill(), ruler.GetMilDescription()}};
  // Pins one value of the loaded monarch, so the loop below cannot pass merely because the skills
  // all read as zero.
  EXPECT_EQ(skills[0].value, 4) << "Ingrid I";
  for (SSkill const& skill : skills)
  {
    CText text = CCreateText(__FILE__, __LINE__)(CString(skill.key));
    text.Set(CString("VALUE"), skill.value);
    CToolTip const tip = page.GetToolTip(window->GetIcon(CString(skill.icon)));
    EXPECT_EQ(tip.m_Instant.GetStdString(), text.GetString(condition).GetStdString()) << skill.icon;
    EXPECT_EQ(tip.m_Delayed.GetStdString(), skill.delayed.GetStdString()) << skill.icon;
    EXPECT_FALSE(tip.m_Delayed.IsEmpty()) << skill.icon;
  }
}

TEST_F(CountryPages, HiringIntoTheThirdSeatAndDismissingTheFirstPostOneOrderEachAndDeclinePostsNothing)
{
  std::vector<CAdvisor*> const advisors = Candidates({3, 2, 4});
  Seat({advisors[0], advisors[1]});
  SetTreasury(CFixedPoint(5000));
  RestoreIdler();
  // Unlike the other court tests this one uses the idler's own page. Accepting, declining and
  // going back then run through the idler's frames, as they do in the game.
  auto* page = dynamic_cast<CCourtView*>(m_pIdler->GetPanels()->countryViews[3].get());
  ASSERT_NE(page, nullptr);
  m_pIdler->ViewCourt();
  IdleFrame();
  auto const id = [](CAdvisor* advisor) { return std::to_string(advisor->GetID().GetNumber()); };

  // Seat 2's candidate: the hiring dialog names him; declined, nothing is posted and the
  // sub-menu stays.
  page->GetSlot(2)->Change();
  ASSERT_EQ(Rows(*page), std::vector<CAdvisor*>{advisors[2]});
  // Selecting the row does not post anything. It makes the dialog and leaves it with the idler,
  // and only OnAccept sends the order.
  Row(*page, 0)->Select();
  CConfirmNewAdvisor* dialog = Confirmation(*m_pIdler);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(DialogText(*dialog, "Title"), Localised("CONFIRMGMTITLE").GetStdString());
  std::string const asked = DialogText(*dialog, "Description");
  EXPECT_NE(asked.find(advisors[2]->GetName().GetStdString()), std::string::npos) << asked;
  // Seat 2 is empty, so the question must be about the candidate alone and name neither of the
  // seated advisors.
  for (CAdvisor* seated : {advisors[0], advisors[1]})
    EXPECT_EQ(asked.find(seated->GetName().GetStdString()), std::string::npos) << asked;
  dialog->OnDecline();
  // These frames let the idler remove the declined dialog and would bring out an order posted by
  // mistake.
  for (int i = 0; i < 3; ++i)
    IdleFrame();
  EXPECT_TRUE(gPosted.empty());
  EXPECT_EQ(Confirmation(*m_pIdler), nullptr);
  EXPECT_TRUE(page->GetSubMenu()->IsVisible()) << "declining keeps the sub-menu";

  // Accepted: one order for seat 2 and him; the next frame the court shows him there.
  Row(*page, 0)->Select();
  // The dialog is looked up again, since the one declined above no longer exists.
  Confirmation(*m_pIdler)->OnAccept();
  for (int i = 0; i < 5; ++i)
    IdleFrame();
  EXPECT_EQ(gPosted, std::vector<std::string>{"change_advisor index 2 advisor " + id(advisors[2])});
  EXPECT_EQ(Vardemark().GetCourt().GetSize(), 3);
  EXPECT_FALSE(page->GetSubMenu()->IsVisible());
  // With two advisors seated the third entry of the court is index 2, so here the slot matches the
  // seat in the order.
  EXPECT_EQ(page->GetSlot(2)->GetAdvisor(), advisors[2]);
  EXPECT_TRUE(page->GetSlot(2)->GetWindow()->IsVisible());

  // Seat 0's dismissal: its own dialog, declined and then accepted; the court keeps its
  // length with the empty advisor at its end.
  gPosted.clear();
  page->GetSlot(0)->Change();
  page->Sack();
  dialog = Confirmation(*m_pIdler);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(DialogText(*dialog, "Title"), Localised("CONFIRMSACKGMTITLE").GetStdString());
  CText sack = CCreateText(__FILE__, __LINE__)(CString("CONFIRMSACKGMDESC"));
  sack.Set(CString("NAME"), CCreateText(__FILE__, __LINE__)(advisors[0]->GetName()));
  EXPECT_EQ(DialogText(*dialog, "Description"),
            sack.GetString(CSettings::AccessInstance()->GetTextFormatCondition()).GetStdString());
  dialog->OnDecline();
  IdleFrame();
  EXPECT_TRUE(gPosted.empty());
  EXPECT_TRUE(page->GetSubMenu()->IsVisible());
  page->Sack();
  Confirmation(*m_pIdler)->OnAccept();
  for (int i = 0; i < 5; ++i)
    IdleFrame();
  // An order without an advisor is a dismissal. The list was cleared beforehand, so this is the
  // only order since the hiring.
  EXPECT_EQ(gPosted, std::vector<std::string>{"change_advisor index 0"});
  std::vector<CAdvisor*> court;
  for (CAdvisor* seated : Vardemark().GetCourt())
    court.push_back(seated);
  // The others move up one place and the null advisor fills the end, so the court still has three
  // entries. A seat's index is therefore not fixed to one advisor: after this dismissal seat 0
  // belongs to the one who had seat 1.
  EXPECT_EQ(court, (std::vector<CAdvisor*>{advisors[1], advisors[2], CNullAdvisor::GetNullAdvisor()}));
  EXPECT_EQ(Text(page->GetSlot(2)->GetWindow(), "domestictext_greatmen_name").GetStdString(),
            Localised("NO_ADVISOR").GetStdString());

  // "back_button": the court again at the next frame.
  page->GetSlot(2)->Change();
  // Back only asks for the court, and the idler's next frame closes the sub-menu. The handler thus
  // returns while the window it was called from still stands.
  page->Back();
  EXPECT_TRUE(page->GetSubMenu()->IsVisible()) << "not before the next frame";
  IdleFrame();
  EXPECT_FALSE(page->GetSubMenu()->IsVisible());
  EXPECT_TRUE(page->GetSlot(0)->GetWindow()->IsVisible());

  // The last advisors die: the next update draws empty seats.
  for (CAdvisor* seated : {advisors[1], advisors[2]})
    Vardemark().RemoveAdvisor(seated);
  page->Update();
  EXPECT_EQ(Text(page->GetSlot(0)->GetWindow(), "domestictext_greatmen_name").GetStdString(),
            Localised("NO_ADVISOR").GetStdString());
  FreeIdler();
}

TEST_F(CountryPages, AHiringDialogEndsUnansweredWhenAnotherCountryHiresTheCandidate)
{
  std::vector<CAdvisor*> const advisors = Candidates({3});
  SetTreasury(CFixedPoint(5000));
  RestoreIdler();
  // The idler takes the dialog over and deletes it when its Update tells it to, so the test must
  // not delete it.
  m_pIdler->AddUpdateable(new CConfirmNewAdvisor(m_pIdler.get(), advisors[0], 0, nullptr));
  IdleFrame();
  ASSERT_NE(Confirmation(*m_pIdler), nullptr);
  Pools().RemoveAdvisor(advisors[0]);
  // Puts the candidate straight into Ossgard's court, the state another country's hiring leaves
  // behind. Vardemark posts nothing, so a line in gPosted could only come from the dialog.
  Tag("OSS").GetCountry()->AddAdvisor(advisors[0]);
  IdleFrame();
  EXPECT_EQ(Confirmation(*m_pIdler), nullptr) << "gone the next frame";
  for (int i = 0; i < 3; ++i)
    IdleFrame();
  EXPECT_TRUE(gPosted.empty());
  FreeIdler();
}

TEST_F(CountryPages, RelationsSortByValueWithTiesInIndexOrderAndByNameEitherWay)
{
  CList<CRelationSort> records;
  // Records go in one at a time with InsertSorted, so the place of equal records depends on the
  // comparison and on the order of insertion. The first flag of the comparison turns it to
  // descending, and the second sorts by name instead of value.
  auto sorted = [](std::vector<CRelationSort> const& input, CRelationCompare compare) {
    CList<CRelationSort> list;
    for (CRelationSort const& record : input)
      list.InsertSorted(record, compare);
    std::vector<int> order;
    for (CRelationSort const& record : list)
      order.push_back(record.country.GetIndex());
    return order;
  };
  auto at = [](int index, float value) { return CRelationSort{CCountryDataBase::AccessInstance()->IDToTag(index), value}; };
  std::vector<CRelationSort> const values = {at(3, 50), at(5, -20), at(7, 50)};
  // Countries 3 and 7 share the value 50 and 5 has -20. Descending gives 3, 7, 5 and ascending
  // gives 5, 3, 7: the tied pair stays in index order both ways, so ascending is not simply the
  // reverse.
  EXPECT_EQ(sorted(values, {true, false}), (std::vector<int>{3, 7, 5}));
  EXPECT_EQ(sorted(values, {false, false}), (std::vector<int>{5, 3, 7}));

  std::vector<CRelationSort> names;
  // All values are 0 here, so only the names can decide the order.
  for (char const* tag : {"KEL", "OSS", "SOL", "TIR"})
    names.push_back({Tag(tag), 0});
  auto index = [](char const* tag) { return Tag(tag).GetIndex(); };
  EXPECT_EQ(sorted(names, {true, true}), (std::vector<int>{index("TIR"), index("SOL"), index("OSS"), index("KEL")}));
  EXPECT_EQ(sorted(names, {false, true}), (std::vector<int>{index("KEL"), index("OSS"), index("SOL"), index("TIR")}));
}

TEST_F(CountryPages, TheRelationListHoldsTheKnownLandedCountriesAndTheSortsTurnIt)
{
  COverviewView page(CString("domesticpanel_overview"), *m_pIdler);
  page.Show();
  // Vardemark itself, landless Tirenza and the undiscovered Kelvar and Solmarine stay out.
  EXPECT_EQ(Letters(page.GetListedCountries()), (std::vector<std::string>{"OSS"}));
  // Provinces 3 and 5 make Kelvar and Solmarine known. The list is built in Show, so the page is
  // shown again.
  Discover(3);
  Discover(5);
  page.Show();
  EXPECT_EQ(Letters(page.GetListedCountries()), (std::vector<std::string>{"OSS", "KEL", "SOL"}));
  // The list already stands from highest to lowest, so the first press turns it round. The exact
  // reversal also tells that the three relations differ, since ties would have kept their order.
  page.SortByRelation();
  EXPECT_EQ(Letters(page.GetListedCountries()), (std::vector<std::string>{"SOL", "KEL", "OSS"}));
  // The first press on the nation button sorts from the end of the alphabet and the second one
  // turns it round.
  page.SortByNation();
  EXPECT_EQ(Letters(page.GetListedCountries()), (std::vector<std::string>{"SOL", "OSS", "KEL"}));
  page.SortByNation();
  EXPECT_EQ(Letters(page.GetListedCountries()), (std::vector<std::string>{"KEL", "OSS", "SOL"}));
  // The rows the sorts made answer through the page.
  CFixedWindow* window = dynamic_cast<CFixedWindow*>(page.GetWindow());
  for (CStandardlistboxItem* row : window->GetListbox(CString("domestictext_relationlist"))->GetItems())
  {
    auto* relation = dynamic_cast<CRelationEntry*>(row);
    ASSERT_NE(relation, nullptr);
    CGuiObject* value = row->GetWindow()->GetInstantTextBox(CString("value"));
    EXPECT_EQ(value->GetScope().GetStdString(), "country_overview");
    // The mouse finds the text box and not the row, so the page has to trace the box back to its
    // row and pass on that row's tooltip. This must still work for rows created by a sort.
    EXPECT_EQ(page.GetToolTip(value).m_Instant, relation->GetToolTip().m_Instant);
  }
  // Showing again lists by value, highest first.
  page.Hide();
  page.Show();
  EXPECT_EQ(Letters(page.GetListedCountries()), (std::vector<std::string>{"OSS", "KEL", "SOL"}));
  EXPECT_TRUE(page.GetToolTip(window->GetButton(CString("sortby_nation_button"))).m_Instant.IsEmpty());
}

TEST_F(CountryPages, ModifierIconsStandCentredAndARemovedModifierRebuildsThem)
{
  // The arguments are the centre, the step and the number of icons. The first icon stands half the
  // row's span left of the centre: for three, 300 - 40 x 2 / 2 = 260, and for two, 300 - 40 / 2 =
  // 280. With none or one it is the centre itself.
  EXPECT_EQ(COverviewView::FirstIconX(300, 40, 0), 300);
  EXPECT_EQ(COverviewView::FirstIconX(300, 40, 1), 300);
  EXPECT_EQ(COverviewView::FirstIconX(300, 40, 3), 260);
  EXPECT_EQ(COverviewView::FirstIconX(300, 40, 2), 280);

  CCountry& country = Vardemark();
  // The list holds plain pointers, so each modifier is deleted before the list is emptied.
  // Temporary and triggered modifiers are both cleared, so that the row starts empty and the count
  // below is exact.
  for (CTimedModifier* timed : country.GetTemporaryModifiers())
    delete timed;
  country.GetTemporaryModifiers().RemoveAll();
  country.GetTriggeredModifiers().RemoveAll();
  CStaticModifier const* modifier = CStaticModifierDataBase::AccessInstance()->GetRole(SM_emperor);
  ASSERT_NE(modifier, nullptr);
  COverviewView page(CString("domesticpanel_overview"), *m_pIdler);
  page.Show();
  EXPECT_TRUE(page.GetModifierIcons().empty());
  // The same modifier three times over: the page gives each timed entry an icon of its own and
  // does not merge them.
  for (int i = 0; i < 3; ++i)
    country.GetTemporaryModifiers().Append(new CTimedModifier(modifier, CQRVDate(CString("1501.6.1"))));
  page.Update();
  std::vector<SStaticModifierContainer> const icons = page.GetModifierIcons();
  ASSERT_EQ(icons.size(), 3u);
  CFixedWindow* window = dynamic_cast<CFixedWindow*>(page.GetWindow());
  EXPECT_EQ(window->GetAttachedNames(),
            (std::vector<CString>{CString("modifier_icon0"), CString("modifier_icon1"), CString("modifier_icon2")}));
  // Three icons round a centre of 300 stand at 260, 300 and 340, which matches FirstIconX above.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(icons[i].icon->GetPosition().x, 260 + 40 * i) << i;
  CToolTip const tip = page.GetToolTip(icons[0].icon);
  EXPECT_EQ(tip.m_Instant.GetStdString(), (modifier->GetName() + "\n" + modifier->GetFullDescription()).GetStdString());
  EXPECT_NE(tip.m_Delayed.GetStdString().find(CQRVDate(CString("1501.6.1")).GetLongQRVString().GetStdString()),
            std::string::npos)
      << tip.m_Delayed.GetStdString();
  // One runs out: the next update rebuilds the row.
  delete country.GetTemporaryModifiers().GetTailData();
  country.GetTemporaryModifiers().RemoveTail();
  page.Update();
  EXPECT_EQ(page.GetModifierIcons().size(), 2u);
  // The two entries left were made by this test, so it frees them and leaves the country with an
  // empty list.
  for (CTimedModifier* timed : country.GetTemporaryModifiers())
    delete timed;
  country.GetTemporaryModifiers().RemoveAll();
}

TEST_F(CountryPages, AWrappedLineWithoutAColourTakesTheColourOfTheLineBefore)
{
  // What carries over depends on the line before: after yellow the next line turns yellow, and
  // after white or red it turns white. If no colour has appeared yet, nothing is added. An empty
  // text still gives one empty line.
  struct SCase
  {
    char const* wrapped;
    std::vector<std::string> lines;
  } const cases[] = {
      {"", {""}},
      {"plain\nline", {"plain", "line"}},
      {"\xA7Yyellow and\nbroken off\n\xA7Wwhite\nagain", {"\xA7Yyellow and", "\xA7Y" "broken off", "\xA7Wwhite", "\xA7W" "again"}},
      {"\xA7Rred is no yellow\nnext", {"\xA7Rred is no yellow", "\xA7Wnext"}},
  };
  for (SCase const& c : cases)
  {
    std::vector<std::string> lines;
    for (CString const& line : COverviewView::CarryColours(CString(c.wrapped)))
      lines.push_back(line.GetStdString());
    EXPECT_EQ(lines, c.lines) << c.wrapped;
  }
}

TEST_F(CountryPages, AVassalRowNamesTheHeldCoresAndItsDialogPostsTheRelease)
{
  COverviewView page(CString("domesticpanel_overview"), *m_pIdler);
  page.Show();
  CCountryTag const tirenza = Tag("TIR");
  // A reference to the country's live list, so the cores appended below count at once for the rows
  // built after them.
  CList<int>& cores = tirenza.GetCountry()->GetCoreProvinces();
  ASSERT_TRUE(cores.Contains(4));
  {
    // A row builds its texts when it is made. Each change of ownership or cores below therefore
    // needs a new row, and each stands in a block of its own.
    CVassalEntry row(m_pIdler.get(), tirenza, &page);
    EXPECT_EQ(Text(row.GetWindow(), "name").GetStdString(), "Tirenza");
    EXPECT_EQ(Text(row.GetWindow(), "provinces").GetStdString(), (Localised("VASSALPROV") + " Tirena").GetStdString());
    EXPECT_EQ(row.GetWindow()->GetButton(CString("vassal_selection_button"))->GetCustomValue(), tirenza.GetIndex());
    CText select = CCreateText(__FILE__, __LINE__)(CString("VASSALSELECT"));
    select.Set(CString("NAME"), CString("Tirenza"));
    EXPECT_EQ(row.GetToolTip().m_Instant.GetStdString(),
              (select.GetString(CSettings::AccessInstance()->GetTextFormatCondition()) + " Tirena").GetStdString());
  }
  // Occupied by an enemy: neither listed nor counted.
  Province(4).SetController(Tag("OSS"), CCurrentGameState::AccessInstance().GetDate(), false);
  {
    CVassalEntry row(m_pIdler.get(), tirenza, &page);
    EXPECT_EQ(Text(row.GetWindow(), "provinces").GetStdString(), Localised("VASSALPROV").GetStdString());
    EXPECT_TRUE(row.GetProvinces().IsEmpty());
  }
  Province(4).SetController(Tag("VAR"), CCurrentGameState::AccessInstance().GetDate(), false);
  // Three held cores are named; four are counted.
  for (int id : {1, 6})
    cores.Append(id);
  {
    CVassalEntry row(m_pIdler.get(), tirenza, &page);
    EXPECT_EQ(Text(row.GetWindow(), "provinces").GetStdString(),
              (Localised("VASSALPROV") + " Tirena, " + Province(1).GetName() + ", " + Province(6).GetName()).GetStdString());
  }
  // Province 2 belongs to Ossgard, and a core counts only when Vardemark both owns and controls
  // it, so both are set.
  Province(2).SetOwner(Tag("VAR"), CCurrentGameState::AccessInstance().GetDate(), false);
  Province(2).SetController(Tag("VAR"), CCurrentGameState::AccessInstance().GetDate(), false);
  cores.Append(2);
  {
    CVassalEntry row(m_pIdler.get(), tirenza, &page);
    CText number = CCreateText(__FILE__, __LINE__)(CString("VASSALPROVNUM"));
    number.Set(CString("NUMBER"), CString("4"));
    EXPECT_EQ(Text(row.GetWindow(), "provinces").GetStdString(),
              number.GetString(CSettings::AccessInstance()->GetTextFormatCondition()).GetStdString());
    // The row shows only the number four, but its tooltip still names each province.
    EXPECT_NE(row.GetToolTip().m_Instant.GetStdString().find(Province(2).GetName().GetStdString()), std::string::npos);
  }
}

TEST_F(CountryPages, AcceptingTheReleasePostsItOnceAndHoldsTheButtonUntilTheVassalHasLand)
{
  COverviewView page(CString("domesticpanel_overview"), *m_pIdler);
  page.Show();
  CFixedWindow* window = dynamic_cast<CFixedWindow*>(page.GetWindow());
  TButton* vassals = window->GetButton(CString("vassalls_button"));
  // The button takes its state from the rule in Update, so it is checked only after this call.
  page.Update();
  ASSERT_TRUE(Vardemark().MayReleaseVassals());
  EXPECT_NE(vassals->GetState(), BUTTON_DISABLED);
  EXPECT_EQ(page.GetToolTip(vassals).m_Instant.GetStdString(), Localised("LIBERATE_VASSAL").GetStdString());
  page.ShowCreateVassal();
  CStandardlistbox* list =
      window->GetSubWindow(CString("domesticpanel_vassal_select"))->GetListbox(CString("domesticpanel_vassal_select_list"));
  ASSERT_EQ(list->GetNumberOfItems(), 1);
  auto* row = dynamic_cast<CVassalEntry*>(list->GetItems().GetHeadData());
  ASSERT_NE(row, nullptr);
  // The row's tooltip reaches the page while the sub-window stands in for it.
  CGuiObject* name = row->GetWindow()->GetInstantTextBox(CString("name"));
  // The tooltip is asked of the page and not of the sub-window, as the game does, so the page has
  // to look into the open sub-window's list.
  EXPECT_EQ(page.GetToolTip(name).m_Instant.GetStdString(), row->GetToolTip().m_Instant.GetStdString());

  CVassalCreateionDialogDialogue dialog(m_pIdler.get(), &page, Tag("TIR"), Tag("VAR"));
  CQRVDialogGui* gui = dialog.GetWindow();
  ASSERT_NE(gui, nullptr);
  EXPECT_EQ(gui->GetTextBox(CString("Title"))->GetText().GetStdString(), Localised("CREATEVASSAL").GetStdString());
  auto const* layout = dynamic_cast<CWindowType*>(sWin.gui->GetGuiType(CString("DefaultDiplomacyDialog")));
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(dialog.GetPosition().x, kWidth / 2 - 160 - 15);
  EXPECT_TRUE(dialog.IsValid());
  dialog.OnAccept();
  // Checked before a single frame has run. The order is posted but not yet carried out, and a
  // button still enabled would let the player post the same release twice.
  EXPECT_EQ(vassals->GetState(), BUTTON_DISABLED) << "disabled at once";
  EXPECT_EQ(page.GetToolTip(vassals).m_Instant.GetStdString(), Localised("VASSALPENDING").GetStdString());
  // Frame carries the order out, but this page does not belong to the idler, so its Update is
  // called by hand after each frame.
  for (int i = 0; i < 10; ++i)
  {
    Frame();
    page.Update();
  }
  EXPECT_EQ(gPosted, (std::vector<std::string>{"createvassal"}));
  EXPECT_FALSE(Tag("TIR").GetCountry()->GetOwnedProvinces().IsEmpty()) << "Tirenza holds Tirena";
  // Tirenza now has land, so the same dialog could not be accepted a second time.
  EXPECT_FALSE(dialog.IsValid());
  // Released: nothing further to release, so the button stays off, now by the rule.
  EXPECT_EQ(vassals->GetState(), BUTTON_DISABLED);
  // The tooltip has changed from the pending text to the one for no vassals. This tells that the
  // pending mark was cleared, which the disabled button alone would not show.
  EXPECT_EQ(page.GetToolTip(vassals).m_Instant.GetStdString(), Localised("NOVASSALS").GetStdString());
}

TEST_F(CountryPages, LeaderRowsShowTypeSkillsAndCommandAndTheButtonsPostTheirTypes)
{
  struct SCase
  {
    float share;
    char const* text;
  } const shares[] = {{0.456f, "46%"}, {0.0f, "0%"}, {1.05f, "105%"}};
  // Shares are rounded to whole percent, so 0.456 is 45.6 and reads "46%". They are not capped at
  // 100: 1.05 reads "105%".
  for (SCase const& c : shares)
    EXPECT_EQ(CLeadersView::Percent(c.share).GetStdString(), c.text) << c.share;

  CLeadersView page(CString("domesticpanel_leaders"), *m_pIdler);
  page.Show();
  CFixedWindow* window = dynamic_cast<CFixedWindow*>(page.GetWindow());
  CStandardlistbox* list = window->GetListbox(CString("leaderlist"));
  ASSERT_EQ(list->GetNumberOfItems(), Vardemark().GetActiveLeaders().GetSize());
  ASSERT_GE(list->GetNumberOfItems(), 1);
  auto* row = dynamic_cast<CLeaderEntry*>(list->GetItems().GetHeadData());
  CLeader* leader = row->GetLeader();
  ASSERT_NE(leader, nullptr);
  CFixedWindow* cells = row->GetWindow();
  EXPECT_EQ(Text(cells, "leader_name").GetStdString(), leader->GetName().GetStdString());
  EXPECT_EQ(Text(cells, "leader_assignment").GetStdString(), "---");
  // The frames count from 1, while types and skills count from 0, so a leader with no fire skill
  // shows frame 1.
  EXPECT_EQ(cells->GetIcon(CString("leader_types"))->GetFrame(), leader->GetType() + 1);
  EXPECT_EQ(cells->GetIcon(CString("leader_fire"))->GetFrame(), leader->GetFire() + 1);
  EXPECT_EQ(cells->GetIcon(CString("leader_maneuever"))->GetFrame(), leader->GetManuever() + 1);
  EXPECT_EQ(page.GetToolTip(cells->GetIcon(CString("leader_types"))).m_Instant.GetStdString(),
            leader->GetTypeName().GetStdString());
  EXPECT_TRUE(page.GetToolTip(cells->GetInstantTextBox(CString("leader_name"))).m_Instant.IsEmpty());
  EXPECT_EQ(page.GetToolTip(window->GetIcon(CString("siege_icon"))).m_Instant.GetStdString(),
            Localised("SIEGE").GetStdString());

  // The ruler is a woman: no general; the others may be recruited with the cash given.
  Vardemark().ChangeTreasury(CFixedPoint(5000));
  page.Update();
  // This button stays disabled although the treasury now covers the cost, so the reason lies with
  // the ruler and not with the money.
  EXPECT_EQ(window->GetButton(CString("button_makerulergeneral"))->GetState(), BUTTON_DISABLED);
  for (char const* name : {"button_recruit_general", "button_recruit_admiral", "button_recruit_explorer",
                           "button_recruit_conquistador"})
    EXPECT_NE(window->GetButton(CString(name))->GetState(), BUTTON_DISABLED) << name;
  std::vector<std::string> types;
  // Replaces RecordPost for the rest of this test, because that one writes nothing about a
  // leader's type. TearDown takes off whichever trace is set.
  SetCommandStageTrace([](char const* stage, CCommand& command) {
    if (std::string(stage) == "post")
      if (auto* order = dynamic_cast<CCreateLeaderCommand*>(&command))
        gPosted.push_back("create_leader " + std::to_string(order->GetLeaderType()));
  });
  page.RecruitGeneral();
  page.RecruitAdmiral();
  page.RecruitExplorer();
  page.RecruitConquistador();
  // The types follow the leaders' own numbering and not the order of the buttons: the explorer is
  // 3 and the conquistador 2, so the last two numbers are meant to stand this way round.
  EXPECT_EQ(gPosted, (std::vector<std::string>{"create_leader 0", "create_leader 1", "create_leader 3", "create_leader 2"}));
  // Taken before the frames run. The orders are posted by now but not carried out, so the list
  // still has its old length.
  int const before = list->GetNumberOfItems();
  for (int i = 0; i < 10; ++i)
    Frame();
  page.Update();
  EXPECT_EQ(list->GetNumberOfItems(), Vardemark().GetActiveLeaders().GetSize());
  // The line above compares the list with the country, and this one makes sure that leaders were
  // really added. It asks only for growth, not for a fixed number.
  EXPECT_GT(list->GetNumberOfItems(), before) << "the hired leaders are listed at the next update";
}
} // namespace
