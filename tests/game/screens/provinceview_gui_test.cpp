// The province panel over a window of its own, on a copy of the sample data with a game
// launched for Vardemark on 1500.1.1 and the game's own idler: what the panel shows for each
// kind of owner, which page it keeps, what it feeds the town view, the core shields and
// modifier icons it lays out, the texts of its overview page, and the confirmations' texts
// and the one order each posts. The orders are read as the session sees them posted.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/blob.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/loggers.h"
#include "engine/foundation/random.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textdatabase.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/directorysettings.h"
#include "engine/frame/graphicssettings.h"
#include "engine/frame/guisettings.h"
#include "engine/frame/platformsystem.h"
#include "engine/frame/settings.h"
#include "engine/frame/sound.h"
#include "engine/frame/startupservices.h"
#include "engine/graphics/light.h"
#include "engine/gui/button.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/icon.h"
#include "engine/gui/instanttextbox.h"
#include "game/diplomacy/diplomacystatus.h"
#include "engine/gui/positiontype.h"
#include "engine/gui/textbox.h"
#include "engine/session/command.h"
#include "engine/session/commandfactory.h"
#include "engine/session/session.h"
#include "engine/session/sessiontiming.h"
#include "game/app/launchgame.h"
#include "game/app/qrvapplication.h"
#include "game/country/centeroftrade.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/multiplayerconfiguration.h"
#include "game/ingame/qrvgui.h"
#include "game/map/graphicalculture.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/rules/building.h"
#include "game/rules/defines.h"
#include "game/rules/ideas.h"
#include "game/rules/religion.h"
#include "game/rules/staticmodifier.h"
#include "game/rules/culture.h"
#include "game/rules/timedmodifier.h"
#include "game/ingame/ingamepanels.h"
#include "game/rules/ruledatabases.h"
#include "game/screens/colonyview.h"
#include "game/screens/cotview.h"
#include "game/screens/diplomacyview.h"
#include "game/screens/provinceconfirm.h"
#include "game/screens/provinceoverview.h"
#include "game/screens/provinceview.h"
#include "game/screens/subprovinceview.h"
#include "game/state/colonyorders.h"
#include "game/state/constructionorders.h"
#include "game/messages/message.h"
#include "game/messages/messagehandler.h"
#include "game/country/messagevalue.h"
#include "game/screens/buildingsview.h"
#include "game/screens/confirmbuilding.h"
#include "engine/gui/buttonstandard.h"
#include "game/country/construction.h"
#include "game/rules/technologystatus.h"
#include "game/state/commandinit.h"
#include "game/state/gamestate.h"
#include "game/state/realmorders.h"
#include "game/state/startupdata.h"
#include "game/state/statecraftorders.h"
#include "game/state/tradeorders.h"
#include "game/worldmap/cityview.h"
#include "game/worldmap/qrvgraphics.h"
#include "platform/d3d9/prefs.h"
#include "platform/shell/sdlbackend.h"
#include "platform/win32/debug.h"
#include "platform/win32/window.h"
#include "tests/game/screens/launchedwindow.h"

namespace
{
namespace fs = std::filesystem;
// Both suite set-ups open the window at this size, and the dialog cases derive the expected centre
// from the same numbers: a dialog of width w must stand at 1024 / 2 - w / 2.
constexpr int kWidth = 1024, kHeight = 768;
using launchedwindow::SLaunchedWindow;
// Ids of the tests' own choosing. SetUpTestSuite ties them to the sound names, so that a start
// recorded by CTestSound can be told by its number. The two must differ from each other.
constexpr int BUILD_BUILDING_SOUND = 41, ENEMY_PROVINCE_SOUND = 42;

// A sound player that tells which ids it started and answers what the test says it plays.
class CTestSound : public CNullSound
{
public:
  using CNullSound::Play;
  // Notes the id and plays nothing. The using-declaration above keeps the base's other Play
  // overloads visible, which this one would otherwise hide.
  void Play(int id) override { started.push_back(id); }
  // Gives the same answer for whatever id is asked, so a test that sets playing makes every sound
  // look busy until it clears the flag.
  bool IsPlaying(int) override { return playing; }
  std::vector<int> started;
  bool playing = false;
};

// The province orders posted: "KEYWORD TAG province N".
std::vector<std::string> gPosted;

// Installed as the command stage trace by SetUp. It turns each posted command of a known kind into
// one line of gPosted, so a test can compare the whole list and notice an extra order as well as a
// missing one.
void RecordPost(char const* stage, CCommand& command)
{
  // The trace passes other stages too. Letting them through would record one order several times
  // and break the comparisons that expect exactly one line.
  if (std::string(stage) != "post")
    return;
  // Construction is tried before the country orders and has a shape of its own, without a tag and
  // with the building's key at the end: "constructbuilding province 1 royal_court". A command
  // without a building ends in "-" instead of dereferencing null.
  if (auto* building = dynamic_cast<CConstructBuildingCommand*>(&command))
  {
    gPosted.push_back("constructbuilding province " + std::to_string(building->GetProvinceId()) + " " +
                      (building->GetBuilding() != nullptr ? building->GetBuilding()->GetKey().GetStdString() : "-"));
    return;
  }
  // Commands that are no country orders are dropped here, so whatever else the session posts does
  // not disturb the lists the tests compare.
  auto* order = dynamic_cast<CCountryOrder*>(&command);
  if (order == nullptr)
    return;
  int province = -1;
  // Each family of orders keeps its province behind its own accessor, hence the chain of casts. A
  // kind that is not listed returns unrecorded, so an empty gPosted speaks for the listed kinds
  // alone; a test of a new order needs a branch here first.
  if (auto* envoy = dynamic_cast<CEnvoyOrder*>(&command))
    province = envoy->GetProvinceId();
  else if (auto* trade = dynamic_cast<CTradeOrder*>(&command))
  {
    province = trade->GetProvinceId();
    // The priority order is a trade order as well, but the tests need the value it carries. It
    // writes its own line and returns, or the general line below would be added for the same
    // command.
    if (auto* priority = dynamic_cast<CChangePriorityInCotCommand*>(&command))
    {
      gPosted.push_back(std::string("change_cot_priority ") + order->GetActingCountry().GetTag() + " province " +
                        std::to_string(province) + " priority " + std::to_string(priority->GetPriority()));
      return;
    }
  }
  else if (auto* discover = dynamic_cast<CDiscoverCommand*>(&command))
    province = discover->GetProvinceId();
  else if (auto* capital = dynamic_cast<CMoveCapitalCommand*>(&command))
    province = capital->GetProvinceId();
  else
    return;
  // The keyword comes from the lexer's name for the command's token, so the text follows the token
  // table: a missionary for Vardholm reads "send_missionary VAR province 1".
  gPosted.push_back(CLexer::GetString(static_cast<int>(command.GetTokenType())).GetStdString() + " " +
                    order->GetActingCountry().GetTag() + " province " + std::to_string(province));
}

// Base of all fixtures here. The window and its loaded data live in sWin for a whole suite, while
// the game, idler, town and panel are made again for each case. Fixtures that inherit
// SetUpTestSuite open their own window through it; CentreOfTradePage replaces it but keeps the
// tear-down.
class ProvincePanel : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    sWin.width = kWidth;
    sWin.height = kHeight;
    sWin.graphicalCultures = true;
    // A culture alone in its group, for the culture row.
    sWin.Open("provincepanel",
              [](fs::path const& data) {
                // Opened in append mode so the sample's cultures stay. The group "island" holds
                // "islander" alone, which the culture row's test needs to see an empty list of
                // related cultures.
                std::ofstream(data / "common" / "cultures.txt", std::ios::app) << "\nisland = {\n\tislander\n}\n";
              },
              {"interface/bitmapfonts.gfx", "interface/gallery.gfx", "interface/ingame.gfx", "interface/map.gfx",
               "interface/messages.gfx", "interface/provinceview.gfx", "interface/cityview.gfx", "interface/realm.gfx"},
              {"interface/gallery.gui", "interface/dialogs.gui", "interface/ingame.gui", "interface/messages.gui",
               "interface/military.gui", "interface/provinceview.gui"});
    sWin.application->ResetGame(true);
    // The panel's sounds are told apart by these numbers in CTestSound::started; the paging case
    // counts the first and the ownership case the second.
    CSound::AddNameIdRelation(CString("build_building"), BUILD_BUILDING_SOUND);
    CSound::AddNameIdRelation(CString("click_enemyprovince"), ENEMY_PROVINCE_SOUND);
  }
  static void TearDownTestSuite() { sWin.Close(); }

  // A fresh game for each case, the idler over it and a panel of the test's own.
  void SetUp() override
  {
    CString error;
    // A failed launch ends the set-up with the loader's own message, and the test body is then not
    // run, as nothing below would have a game to work on.
    ASSERT_TRUE(LaunchGame(*sWin.application, CQRVDate(CString("1500.1.1")), Tag("VAR"), 1, error)) << error.GetStdString();
    CMultiplayerConfiguration configuration;
    m_pIdler = std::make_unique<CInGameIdler>(*sWin.graphics, *sWin.gui, *sWin.application, false, configuration);
    // Paired with FreeDeviceObjects in TearDown, which has to come before the idler is destroyed.
    m_pIdler->RestoreDeviceObjects();
    // The fixture keeps a plain pointer just to read and set the recorder's fields. It does not
    // delete the object; TearDown merely takes it out of CSound.
    m_pSound = new CTestSound;
    CSound::SetInstance(m_pSound);
    // A few updates let the launched game settle before anything is recorded. The list is cleared
    // and the trace installed after them, so orders posted during the start do not show up in a
    // test's expectations.
    for (int i = 0; i < 5; ++i)
      sWin.application->Update();
    gPosted.clear();
    SetCommandStageTrace(&RecordPost);
    // The town is made before the panel because the panel receives it, and the idler, as raw
    // pointers. Both must outlive the view.
    m_pCity = std::make_unique<CCityView>(sWin.graphics);
    m_pView = std::make_unique<CProvinceView>(m_pIdler.get(), m_pCity.get());
    CRandom::SetForBidden(true);
  }
  void TearDown() override
  {
    // The trace goes first, so nothing the destruction below might post reaches gPosted. The rest
    // is taken down against the order of construction: the view before the town and the idler it
    // points to.
    SetCommandStageTrace(nullptr);
    m_pView.reset();
    m_pCity.reset();
    m_pIdler->FreeDeviceObjects();
    m_pIdler.reset();
    CSound::SetInstance(nullptr);
    // Defines are global and SetDefines overwrites them, so the data's own file is read again
    // here. Without this a case would inherit the costs and bounds set by the one before it.
    CDefines::AccessInstance()->Init(GetRuleFilePath("defines.txt"));
    // One case moves the game to 1520 to date a building. The global date is put back so that the
    // next launch does not start from it.
    CCurrentGameState::AccessInstance().SetDate(CQRVDate(CString("1400.1.1")));
  }

  static CCountryTag Tag(char const* tag) { return CCountryDataBase::AccessInstance()->GetTag(CString(tag)); }
  static CProvince* Province(int id) { return CCurrentGameState::AccessInstance().GetProvince(id); }
  static CCountry& Vardemark() { return *Tag("VAR").GetCountry(); }
  // Replaces a province's cores by the given tags, in the given order. The order matters to
  // callers: the shield tests compare the icon at index i with tag i. An empty list leaves the
  // province without any core.
  static void SetCores(CProvince& province, std::vector<char const*> const& tags)
  {
    // The tags are copied out first, because RemoveAsCore changes the very list that the loop
    // would be walking.
    std::vector<CCountryTag> old;
    for (CCountryTag const& core : province.GetCores())
      old.push_back(core);
    for (CCountryTag const& core : old)
      province.RemoveAsCore(core, false);
    for (char const* tag : tags)
      province.AddAsCore(Tag(tag), false);
  }
  // Economy and country defines at the built-in values but for those given.
  static void SetDefines(std::map<int, double> const& economy, std::map<int, double> const& country = {})
  {
    // Each call writes the file anew from the built-in defaults, not from the sample's file or
    // from an earlier call. A test that needs two values at once must pass both together, and a
    // value left out falls back to its default.
    fs::path const file = sWin.folder / "defines-case.txt";
    std::ofstream out(file);
    out << "country = {\n";
    // The values are written without keys, so the position of a line is all that ties it to its
    // define. The loop must therefore run over the complete enum in order. Three decimals are
    // kept, which lets tests move a bound by a single thousandth.
    for (int i = 0; i < COUNTRY_DEFINES_COUNT; ++i)
      out << (country.count(i) ? CString(static_cast<float>(country.at(i)), 3)
                               : CDefines::GetDefault(static_cast<CountryDefines>(i)).ToText()).GetStdString()
          << "\n";
    out << "}\neconomy = {\n";
    for (int i = 0; i < ECONOMY_DEFINES_COUNT; ++i)
      out << (economy.count(i) ? CString(static_cast<float>(economy.at(i)), 3)
                               : CDefines::GetDefault(static_cast<EconomyDefines>(i)).ToText()).GetStdString()
          << "\n";
    out << "}\n";
    // Closed before Init reads the path; otherwise the last values could still sit in the stream's
    // buffer.
    out.close();
    CDefines::AccessInstance()->Init(CString(file.string()));
  }

  // As the idler opens it for a selected province, and its first frame.
  void Open(int id)
  {
    // The province is set before the panel is shown, since Show acts on it, for instance by
    // posting a discover order for an unknown capital. The update then stands for the first frame.
    m_pView->ChangeProvince(Province(id));
    m_pView->Show();
    m_pView->Update(0.0f);
  }
  // Looked up on each call rather than stored, as the window belongs to the view and goes with it
  // when a test rebuilds the view.
  CFixedWindow* Panel() const { return m_pView->GetWindow(); }
  CFixedWindow* Info() const { return Panel()->GetSubWindow(CString("province_info_window")); }
  TButton* InfoButton(char const* name) const { return Info()->GetButton(CString(name)); }
  CString Text(char const* box) const { return Info()->GetTextBox(CString(box))->GetText(); }
  // A missing widget counts as not shown. That keeps negative checks simple, but it also means
  // that EXPECT_FALSE(Shown(...)) passes for a name that does not exist, so spell widget names
  // with care.
  bool Shown(CGuiObject* widget) const { return widget != nullptr && widget->IsVisible(); }
  bool InfoButtonsHidden() const
  {
    // The six buttons that act on a province of the player's. The centre-of-trade button is not
    // among them; it follows its own rule and is checked separately.
    for (char const* name : {"create_cot", "destroy_cot", "build_merc_button", "build_navy_button",
                             "build_landunit_button", "build_building_button"})
      if (Shown(InfoButton(name)))
        return false;
    return true;
  }
  // Pages are numbered: 0 the overview, 1 the centre of trade, 2 the buildings, 3 the army, 5 the
  // navy. The cast is dereferenced unchecked, so page 0 has to be of this type.
  CProvinceOverview& Overview() const { return *dynamic_cast<CProvinceOverview*>(m_pView->GetPage(0)); }
  // The dialogs the idler holds, of the kind.
  template <class T>
  std::vector<T*> Open() const
  {
    // Shares its name with Open(int) and is told apart by the template argument, as in
    // Open<CConfirmMissionary>(). The pointers found stay the idler's; after UpdateDialogs has
    // dropped an answered dialog they must not be used, so tests ask again.
    std::vector<T*> found;
    for (CUpdateable* updateable : m_pIdler->GetUpdateables())
      if (auto* dialog = dynamic_cast<T*>(updateable))
        found.push_back(dialog);
    return found;
  }
  // The idler's pass over its short-lived objects: the answered and invalid dialogs go.
  void UpdateDialogs() { m_pIdler->CQRVWindowIdler::Idle(); }
  static CString DialogText(CQRVDialog const& dialog, char const* box)
  {
    return dialog.GetWindow()->GetTextBox(CString(box))->GetText();
  }

  // An inline static of the base, hence one object for all fixtures derived from it. Suites run
  // one after another and each opens and closes it in turn.
  inline static SLaunchedWindow sWin;
  // The three members are declared in order of dependence. Even without TearDown, C++ would
  // destroy them in reverse: the view, then the town, then the idler.
  std::unique_ptr<CInGameIdler> m_pIdler;
  std::unique_ptr<CCityView> m_pCity;
  std::unique_ptr<CProvinceView> m_pView;
  CTestSound* m_pSound = nullptr;
};

// Walks through the kinds of owner in one game: the player's capital (1), another own province
// (6), a foreign one (5) and, last, 6 again with its owner removed. The order counts, as the
// recruiting cases need 6 while it still belongs to Vardemark.
TEST_F(ProvincePanel, TheOwnerDecidesWhatThePanelShows)
{
  // Made hidden, its pages with it.
  EXPECT_FALSE(m_pView->IsShown());
  EXPECT_FALSE(Shown(Panel()));
  EXPECT_FALSE(Shown(Info()));

  // The player's capital: the overview, the capital's mark in place of the move button.
  Open(1);
  EXPECT_TRUE(m_pView->IsShown());
  EXPECT_EQ(m_pView->GetCurrentPage(), 0);
  EXPECT_TRUE(Shown(Panel()->GetIcon(CString("have_captial"))));
  EXPECT_FALSE(Shown(Panel()->GetButton(CString("move_captial"))));
  EXPECT_FALSE(m_pView->GetColonyView()->IsShown());
  EXPECT_FALSE(m_pView->GetDiplomacyView()->IsShown());
  EXPECT_EQ(Text("provincetext_capital_value"), CString("Vardholm"));

  // Recruiting by the cores of an own province.
  struct SCores
  {
    // With Vardemark's core both buttons are on. With a foreign core alone the land units stay
    // available and the navy is off. Without any core both are off.
    std::vector<char const*> cores;
    int land, navy;
  } const cases[] = {{{"VAR"}, BUTTON_UP, BUTTON_UP}, {{"SOL"}, BUTTON_UP, BUTTON_DISABLED}, {{}, BUTTON_DISABLED, BUTTON_DISABLED}};
  for (SCores const& row : cases)
  {
    // The cores change before ChangeProvince, which is what sets the button states. The panel need
    // not be shown again for it.
    SetCores(*Province(6), row.cores);
    m_pView->ChangeProvince(Province(6));
    EXPECT_EQ(InfoButton("build_landunit_button")->GetState(), row.land) << row.cores.size();
    EXPECT_EQ(InfoButton("build_navy_button")->GetState(), row.navy) << row.cores.size();
  }

  // A foreign owner whose capital the player does not know: one discover order per Show, the
  // diplomacy panel all the same; none once the capital is known.
  CProvince& capital = *Province(5);
  // The capital is hidden from the player by hand. The game is not updated between the two
  // openings below, so the posted order has not changed anything and the second Show posts it
  // again.
  capital.SetDiscoveredBy(Tag("VAR"), false);
  Open(5);
  Open(5);
  EXPECT_EQ(gPosted, (std::vector<std::string>{"discovercommand VAR province 5", "discovercommand VAR province 5"}));
  EXPECT_TRUE(m_pView->GetDiplomacyView()->IsShown());
  EXPECT_TRUE(InfoButtonsHidden());
  EXPECT_FALSE(Shown(Info()->GetSubWindow(CString("send_missionary_window"))));
  EXPECT_FALSE(m_pCity->IsShown());
  capital.SetDiscoveredBy(Tag("VAR"), true);
  gPosted.clear();
  Open(5);
  EXPECT_TRUE(gPosted.empty());
  EXPECT_TRUE(m_pView->GetDiplomacyView()->IsShown());
  // Several openings came before, so just the presence of the sound is checked. The list is then
  // cleared to give the next check a clean count.
  EXPECT_NE(std::count(m_pSound->started.begin(), m_pSound->started.end(), ENEMY_PROVINCE_SOUND), 0);
  m_pSound->started.clear();
  // From here the player claims that the sound is still running, so opening the same foreign
  // province must not start it a second time.
  m_pSound->playing = true;
  Open(5);
  EXPECT_EQ(std::count(m_pSound->started.begin(), m_pSound->started.end(), ENEMY_PROVINCE_SOUND), 0)
      << "not again while it plays";

  // Unowned land: the colony window, no info buttons, no town.
  CProvince& free = *Province(6);
  // An empty tag stands for no country. Owner and controller are separate fields and both are
  // cleared, or the land would still be held by somebody.
  free.SetOwner(CCountryTag(), CCurrentGameState::AccessInstance().GetDate(), false);
  free.SetController(CCountryTag(), CCurrentGameState::AccessInstance().GetDate(), false);
  Open(6);
  EXPECT_TRUE(m_pView->GetColonyView()->IsShown());
  EXPECT_TRUE(InfoButtonsHidden());
  EXPECT_FALSE(m_pCity->IsShown());
  EXPECT_FALSE(m_pView->GetDiplomacyView()->IsShown());
  EXPECT_FALSE(Shown(InfoButton("Center_of_trade_button")));
  EXPECT_EQ(InfoButton("Center_of_trade_button")->GetState(), BUTTON_DISABLED) << "no owner, no centre to visit";
  EXPECT_EQ(InfoButton("Center_of_trade_button")->GetString(), CString());
  EXPECT_FALSE(Shown(Info()->GetTextBox(CString("provincetext_capital_value"))));
  // The expected text is built from the province's own value with two decimals, so it does not
  // depend on the sample's number.
  EXPECT_EQ(Text("provincetext_tax_value"), CString(free.GetBaseTax(), 2));
}

// The diplomacy view's idea icons are made on a set of the view's own and go with the view:
// views made and destroyed on the panel's sub-window leave no icon behind, attached or listed.
TEST_F(ProvincePanel, TheIdeaIconsGoWithTheirDiplomacyView)
{
  // The test's views are built on the same sub-window that the panel's own diplomacy view already
  // uses. Its widgets are therefore part of the counts taken here, and the checks compare
  // differences rather than absolute numbers.
  CFixedWindow* diplomacy = Panel()->GetSubWindow(CString("diplomacy"));
  ASSERT_NE(diplomacy, nullptr);
  size_t const attached = diplomacy->GetAttachedNames().size();
  int const widgets = sWin.gui->GetObjectCount();
  // The second round starts from what the first left behind, so a leftover name or widget would
  // show in it even if a single round passed.
  for (int round = 0; round < 2; ++round)
  {
    auto view = std::make_unique<CDiplomacyView>(m_pIdler.get(), m_pView.get(), diplomacy);
    ASSERT_EQ(view->GetIdeaIcons().size(), 12u);
    // One graphics set holds the twelve icons, and it must not be the idler's: icons made on the
    // shared set would outlive the view that made them.
    CGraphicsSet* const own = view->GetIdeaIcons().front()->GetGraphicsSet();
    EXPECT_NE(own, &m_pIdler->GetSet());
    for (CQRIcon* icon : view->GetIdeaIcons())
      EXPECT_EQ(icon->GetGraphicsSet(), own);
    EXPECT_EQ(diplomacy->GetAttachedNames().size(), attached + 12);
    // Destroying the view ends the life of the icons and of the set behind the pointer own, so
    // neither may be touched below. Both registers are then checked: the window's attached names
    // and the interface's object count.
    view.reset();
    EXPECT_EQ(diplomacy->GetAttachedNames().size(), attached) << round;
    EXPECT_EQ(sWin.gui->GetObjectCount(), widgets) << round;
  }
  // The panel's own view keeps its icons and fills them: Ossmeria's one idea, then empty slots
  // (disabled), the icons past its slots among them.
  Open(2);
  ASSERT_TRUE(m_pView->GetDiplomacyView()->IsShown());
  std::vector<CQRIcon*> const& icons = m_pView->GetDiplomacyView()->GetIdeaIcons();
  ASSERT_EQ(icons.size(), 12u);
  CArray<CIdea const*> const& ideas = Tag("OSS").GetCountry()->GetIdeas();
  for (size_t i = 0; i < icons.size(); ++i)
  {
    // The index is tested before the array is read, since there are more icons than ideas. An idea
    // slot that exists but is not valid counts as empty too.
    bool const real = static_cast<int>(i) < ideas.GetSize() && ideas[static_cast<int>(i)]->IsValid();
    EXPECT_EQ(icons[i]->GetState() != BUTTON_DISABLED, real) << i;
    EXPECT_NE(icons[i]->GetSprite(), nullptr) << i;
  }
  // The loop above would also pass for a country without any idea. This line makes sure that at
  // least one icon is really filled.
  EXPECT_NE(icons[0]->GetState(), BUTTON_DISABLED) << "the historical idea";
}

// Follows the page number through changes of province. A page survives a change to another own
// province with the player's core; a foreign province, a hide or a change made from the trade page
// brings back page 0.
TEST_F(ProvincePanel, PagesAreKeptOnlyForAnotherOwnCoreProvince)
{
  // Without this core province 6 might not qualify, and the page would not be kept for the reason
  // under test.
  SetCores(*Province(6), {"VAR"});
  Open(1);
  m_pView->ShowBuildNavyView();
  EXPECT_EQ(m_pView->GetCurrentPage(), 5);
  Open(6);
  EXPECT_EQ(m_pView->GetCurrentPage(), 5) << "another own core province";
  Open(5);
  EXPECT_EQ(m_pView->GetCurrentPage(), 0) << "a foreign one";
  // The page is moved off 0 on purpose before the hide. Otherwise the check after it would hold
  // without the hide having reset anything.
  m_pView->ShowBuildNavyView();
  m_pView->PreformHide();
  EXPECT_FALSE(m_pView->IsShown());
  Open(1);
  EXPECT_EQ(m_pView->GetCurrentPage(), 0) << "after a hide";

  // The buildings page: given the province, shown, its sound once; the camps shown first.
  m_pView->ShowBuildBuildingsView();
  EXPECT_EQ(m_pView->GetCurrentPage(), 2);
  EXPECT_EQ(m_pView->GetPage(2)->GetProvince(), Province(1));
  EXPECT_TRUE(m_pView->GetPage(2)->IsShown());
  EXPECT_FALSE(m_pView->GetPage(0)->IsShown());
  // Exactly one start is expected, so showing the page must not play its sound again through the
  // province being handed to it.
  EXPECT_EQ(std::count(m_pSound->started.begin(), m_pSound->started.end(), BUILD_BUILDING_SOUND), 1);
  m_pView->ShowBuildArmyView();
  EXPECT_EQ(m_pView->GetCurrentPage(), 3);
  EXPECT_TRUE(m_pView->GetPage(3)->IsShown());
  EXPECT_FALSE(m_pView->GetPage(2)->IsShown());

  // Back without a return province: the overview of the same province.
  m_pView->Back();
  EXPECT_EQ(m_pView->GetCurrentPage(), 0);
  EXPECT_EQ(m_pView->GetProvince(), Province(1));

  // The centre-of-trade page shows the centre's seat and returns to where it came from; another
  // province selected meanwhile opens on the overview.
  CCenterOfTrade const* centre = Province(1)->GetCenterOfTrade();
  // A province always answers with some centre object, possibly the null one, so it is tested for
  // being real before its seat is read.
  ASSERT_TRUE(IsRealCenter(centre));
  m_pView->ShowCotView();
  EXPECT_EQ(m_pView->GetCurrentPage(), 1);
  // The panel itself moves to the centre's seat here, which may be a foreign province. That is why
  // the province it came from is kept separately for Back.
  EXPECT_EQ(m_pView->GetProvince(), centre->GetLocation());
  EXPECT_EQ(m_pView->GetReturnProvince(), Province(1));
  m_pView->Back();
  EXPECT_EQ(m_pView->GetCurrentPage(), 0);
  EXPECT_EQ(m_pView->GetProvince(), Province(1));
  m_pView->ShowCotView();
  // Choosing another province while the trade page is open must drop the remembered one; otherwise
  // a later Back would jump to a province the player has left.
  Open(6);
  EXPECT_EQ(m_pView->GetCurrentPage(), 0);
  EXPECT_EQ(m_pView->GetReturnProvince(), nullptr);
  EXPECT_FALSE(m_pView->GetPage(1)->IsShown());
}

// Checks what the panel hands to the town view for Vardholm: culture, buildings, ocean, activity,
// seed, fort size and light. The province is first brought to a known state so the expected
// numbers can be worked out by hand.
TEST_F(ProvincePanel, AnOwnProvinceFeedsItsTown)
{
  CProvince& vardholm = *Province(1);
  CBuildingDataBase& buildings = *CBuildingDataBase::AccessInstance();
  // Adds each building just where it is missing, since the sample may already have it. The loop
  // further down then expects these two to be active and every other building in the database not
  // to be.
  for (char const* name : {"temple", "marketplace"})
    if (!vardholm.HasBuilding(buildings.GetBuilding(CString(name))))
      vardholm.AddBuilding(buildings.GetBuilding(CString(name)), false);
  // States the sample's facts the later checks rest on: there is no port, yet the ocean is
  // expected to be active, and the fort size of 1 comes from the fort level.
  ASSERT_FALSE(vardholm.HasPort());
  ASSERT_EQ(vardholm.GetFortLevel(), 1);
  vardholm.SetCitySize(CFixedPoint(5000), false, true);
  Open(1);
  EXPECT_EQ(m_pCity->GetCurrentCulture(), Vardemark().GetGraphicalCulture()->GetIndex());
  EXPECT_EQ(Vardemark().GetGraphicalCulture()->GetKey(), CString("northgfx"));
  for (CBuilding* building : buildings.GetBuildings())
  {
    // The building list can contain empty entries, so they are skipped before the key is read.
    if (building == nullptr)
      continue;
    bool const built = building->GetKey() == CString("temple") || building->GetKey() == CString("marketplace");
    EXPECT_EQ(m_pCity->IsBuildingActive(building->GetKey()), built ? 1 : 0) << building->GetKey().GetStdString();
  }
  EXPECT_TRUE(m_pCity->IsOceanActive());
  // The activity is the city size over 40000: 5000 / 40000 = 0.125. The table at the end of this
  // test covers the half, the full value and the cap.
  EXPECT_FLOAT_EQ(m_pCity->GetActivityLevel(), 0.125f);
  EXPECT_EQ(m_pCity->GetActivitySeed(), 1);
  EXPECT_EQ(m_pCity->GetFortSize(), 1);
  EXPECT_TRUE(m_pCity->IsShown());

  // The light blends the three city lights by the province's own numbers: the same each time.
  CSimpleRandom random;
  // Pins the generator's first two numbers for the seed 1 apart from the light. If the colours
  // below change while these hold, the blending has changed and not the random sequence.
  random.Seed(1);
  EXPECT_NEAR(random.GetNumber(), 0.001278, 1e-6);
  EXPECT_NEAR(random.GetNumber(), 0.5636, 1e-4);
  // The town holds the view's own working light, not a copy of it, so the view has to stay alive
  // as long as the town uses that light.
  ASSERT_EQ(m_pCity->GetLight(), m_pView->GetWorkingLight());
  ASSERT_NE(m_pCity->GetLight(), nullptr);
  // Taken by value, because opening another province rewrites the same light object. A reference
  // would compare the light with itself.
  Windows::D3DLIGHT9 const first = m_pCity->GetLight()->GetLight();
  EXPECT_NEAR(first.Diffuse.r, 0.8873, 1e-3);
  EXPECT_NEAR(first.Diffuse.g, 0.8936, 1e-3);
  EXPECT_NEAR(first.Diffuse.b, 0.9344, 1e-3);
  EXPECT_NEAR(first.Diffuse.a, 1.0, 1e-6);
  // Going through another province and back forces the light to be computed again. The comparison
  // is exact, as the same seed has to give the same floats.
  Open(6);
  Open(1);
  Windows::D3DLIGHT9 const again = m_pCity->GetLight()->GetLight();
  EXPECT_EQ(again.Diffuse.r, first.Diffuse.r);
  EXPECT_EQ(again.Direction.x, first.Direction.x);

  // 20000 gives 20000 / 40000 = 0.5, 40000 gives 1, and 80000 would give 2 but is held at 1.
  for (auto [size, level] : {std::pair{40000, 1.0f}, std::pair{20000, 0.5f}, std::pair{80000, 1.0f}})
  {
    vardholm.SetCitySize(CFixedPoint(size), false, true);
    Open(1);
    EXPECT_FLOAT_EQ(m_pCity->GetActivityLevel(), level) << size;
  }
}

TEST_F(ProvincePanel, CoreShieldsAndModifierIconsFollowTheProvince)
{
  // Start positions are read from the interface files rather than written down here, so moving the
  // row in the data does not break the test.
  CPoint<int> const start = dynamic_cast<CPositionType*>(sWin.gui->GetGuiType(CString("core_pos")))->GetPosition();
  struct SRow
  {
    std::vector<char const*> cores;
    // Pixels between neighbours. Up to five shields as in the first row stand 28 apart, the last
    // at 4 * 28 = 112; six are drawn closer at 15, the last at 5 * 15 = 75, so the row does not
    // grow with the count.
    int step;
  } const rows[] = {{{"VAR", "OSS", "KEL", "TIR", "SOL"}, 28}, {{"VAR", "OSS", "KEL", "TIR", "SOL", "PAP"}, 15}};
  for (SRow const& row : rows)
  {
    SetCores(*Province(1), row.cores);
    Open(1);
    // Fetched after Open, because the icons are made again when the row is laid out.
    std::vector<CQRIcon*> const& shields = Overview().GetCoreShields();
    ASSERT_EQ(shields.size(), row.cores.size());
    for (size_t i = 0; i < shields.size(); ++i)
    {
      // Each shield is attached to the info window under "core_" and its tag, so it can be found
      // by name; it must be the same object as the one in the page's list.
      EXPECT_EQ(Info()->GetGuiObject(CString((std::string("core_") + row.cores[i]).c_str())), shields[i]);
      EXPECT_EQ(shields[i]->GetPosition().x - shields[0]->GetPosition().x, static_cast<int>(i) * row.step);
    }
    EXPECT_EQ(shields[0]->GetPosition().x, start.x);
  }
  // A core appended: both rows anew at the next update.
  CQRIcon* before = Overview().GetCoreShields().front();
  Province(1)->AddAsCore(Tag("PIR"), false);
  // An update alone has to notice the change of cores, without the province being set again.
  m_pView->Update(0.0f);
  EXPECT_EQ(Overview().GetCoreShields().size(), 7u);
  EXPECT_NE(Overview().GetCoreShields().front(), before);

  // Timed modifiers: a row from its start by the offset's x, named by their place in it.
  CPoint<int> const first = dynamic_cast<CPositionType*>(sWin.gui->GetGuiType(CString("province_modifier_start")))->GetPosition();
  int const step = dynamic_cast<CPositionType*>(sWin.gui->GetGuiType(CString("province_modifier_offset")))->GetPosition().x;
  CStaticModifierDataBase const& modifiers = *CStaticModifierDataBase::AccessInstance();
  std::vector<CStaticModifier*> kinds;
  // Takes the first two entries that exist, whatever they are. The layout does not depend on the
  // kind of modifier, so the test is not tied to names in the data.
  for (CStaticModifier* kind : modifiers.GetStaticModifiers())
    if (kind != nullptr && kinds.size() < 2)
      kinds.push_back(kind);
  ASSERT_EQ(kinds.size(), 2u);
  for (CStaticModifier* kind : kinds)
    Province(1)->AddTemporaryModifier(kind, 30);
  m_pView->Update(0.0f);
  std::vector<CQRIcon*> const& icons = Overview().GetModifierIcons();
  ASSERT_EQ(icons.size(), 2u);
  for (int i = 0; i < 2; ++i)
  {
    EXPECT_EQ(Info()->GetGuiObject(CString(("modifier_icon" + std::to_string(i)).c_str())), icons[static_cast<size_t>(i)]);
    // Only x advances from icon to icon; the next line makes sure that they share one height.
    EXPECT_EQ(icons[static_cast<size_t>(i)]->GetPosition().x - icons[0]->GetPosition().x, i * step);
    EXPECT_EQ(icons[static_cast<size_t>(i)]->GetPosition().y, icons[0]->GetPosition().y);
  }
  EXPECT_EQ(icons[0]->GetPosition().x, first.x);
}

TEST_F(ProvincePanel, TheOverviewsTextsFollowTheProvince)
{
  CProvince& vardholm = *Province(1);
  // Growth as shown is the define plus what the province's modifiers add. The modifier is read
  // first, so each row can set the define to the difference and arrive at the wanted total.
  float const modifier = vardholm.GetModifier().GetValue(MT_population_growth).Get();
  struct SGrowth
  {
    // Wanted total growth as a fraction. 0.03 is shown as a signed percentage in brackets,
    // "(+3%)"; zero carries no sign.
    double growth;
    char const* shown;
  } const rows[] = {{0.0, "(0%)"}, {0.03, "(+3%)"}, {-0.02, "(-2%)"}};
  for (SGrowth const& row : rows)
  {
    SetDefines({}, {{COUNTRY_CITY_BASE_GROWTH, row.growth - modifier}});
    Open(1);
    EXPECT_EQ(Text("provincetext_growth"), CString(row.shown)) << row.growth;
  }
  // Searching backwards from position 0 can match just the start of the text, so a result of 0
  // means that it begins with this word. The number after it is left open. The same idiom is used
  // for prefixes throughout.
  EXPECT_EQ(Text("provincetext_generalinfo").GetStdString().rfind("Population: ", 0), 0u);
  // With no inhabitants the row has no population and no growth to tell: one text is replaced and
  // the other emptied.
  vardholm.SetCitySize(CFixedPoint(0), false, false);
  m_pView->Update(0.0f);
  EXPECT_EQ(Text("provincetext_generalinfo"), CString("No settlement"));
  EXPECT_EQ(Text("provincetext_growth"), CString());

  // Occupation: the occupier's name, a new one at the next update, hidden once control is back.
  CQRVDate const today = CCurrentGameState::AccessInstance().GetDate();
  // Control passes to another country while the owner stays Vardemark, which is what counts as an
  // occupation here.
  vardholm.SetController(Tag("SOL"), today, false);
  Open(1);
  CTextBox* siege = Info()->GetTextBox(CString("siege_text"));
  EXPECT_EQ(siege->GetText(), CString("Occupied by ") + Tag("SOL").GetName());
  EXPECT_TRUE(Shown(siege));
  vardholm.SetController(Tag("OSS"), today, false);
  // The panel is not opened again. The text box fetched above is the same widget throughout, so
  // the update must both rewrite it and, once control is back, hide it.
  m_pView->Update(0.0f);
  EXPECT_EQ(siege->GetText(), CString("Occupied by ") + Tag("OSS").GetName());
  vardholm.SetController(Tag("VAR"), today, false);
  m_pView->Update(0.0f);
  EXPECT_FALSE(Shown(siege));
}

// Follows each confirmation from the button to its end: asked, declined, agreed, and made invalid
// before any answer. The defines set at the start stay in force, so the cost lines in the dialogs
// further down use them too.
TEST_F(ProvincePanel, TheConfirmationsPostOneOrderOnAgreeAndNoneOnDecline)
{
  // Cost texts from the defines: 27 built in, 26, 30 and 31 set.
  SetDefines({{ECONOMY_CAPITAL_MOVE_STABILITY, -1.5}, {ECONOMY_COT_FOUND_COST, 500}, {ECONOMY_COT_DESTROY_PRESTIGE, 0.25}});
  // The stability of -1.5 is cut towards zero to -1, and the 1000.0 is the built-in price. In the
  // last of the three lines the prestige is shown in hundredths: 0.25 becomes 25.
  EXPECT_EQ(ProvinceConfirmTexts::CapitalCost(), CString("It costs 1000.0 and -1 stability."));
  EXPECT_EQ(ProvinceConfirmTexts::CreateCoTCost(), CString("It costs 500.0\xA4."));
  EXPECT_EQ(ProvinceConfirmTexts::DestroyCoTCost(), CString("It costs 25 prestige."));

  // Money and a foreign faith are the two things that let Vardholm receive a missionary. Without
  // them the order would not be on offer.
  Vardemark().ChangeTreasury(CFixedPoint(5000));
  Province(1)->SetReligion(CReligionDataBase::AccessInstance()->GetReligion(CString("starwatch")), false);
  Open(1);
  TButton* envoy = Info()->GetSubWindow(CString("send_missionary_window"))->GetButton(CString("send_envoy_button"));
  // Declined: nothing posted, the button free again.
  Overview().Convert();
  // The button is switched off as soon as the question is open, so a second click cannot ask
  // again.
  EXPECT_EQ(envoy->GetState(), BUTTON_DISABLED);
  std::vector<CConfirmMissionary*> asked = Open<CConfirmMissionary>();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(DialogText(*asked[0], "Title"), CString("Send a missionary?"));
  CVector2<short> const size = asked[0]->GetWindow()->GetSize();
  EXPECT_EQ(asked[0]->GetPosition(), CVector2<short>(static_cast<short>(kWidth / 2 - size.x / 2),
                                                      static_cast<short>(kHeight / 2 - size.y / 2)));
  // Answering marks the dialog as done. It stays in the idler's list until the pass in
  // UpdateDialogs removes it, which is why the count is taken after that call.
  asked[0]->OnDecline();
  UpdateDialogs();
  EXPECT_TRUE(Open<CConfirmMissionary>().empty());
  EXPECT_TRUE(gPosted.empty());
  EXPECT_NE(envoy->GetState(), BUTTON_DISABLED);
  // Agreed: one order for Vardemark and the province, the dialog gone.
  Overview().Convert();
  Open<CConfirmMissionary>()[0]->OnAccept();
  UpdateDialogs();
  EXPECT_EQ(gPosted, std::vector<std::string>{"send_missionary VAR province 1"});
  EXPECT_TRUE(Open<CConfirmMissionary>().empty());
  EXPECT_EQ(envoy->GetState(), BUTTON_DISABLED) << "until the page is given a province again";

  // The capital's confirmation: its title and its text, the button off meanwhile.
  gPosted.clear();
  // Province 6 is own land but not the capital, so it offers the move button that Vardholm
  // replaces by its mark.
  Open(6);
  Overview().MoveCapital();
  EXPECT_EQ(Panel()->GetButton(CString("move_captial"))->GetState(), BUTTON_DISABLED);
  std::vector<CConfirmMoveCapital*> capital = Open<CConfirmMoveCapital>();
  ASSERT_EQ(capital.size(), 1u);
  EXPECT_EQ(DialogText(*capital[0], "Title"), CString("Move the capital?"));
  // The second line is the very text checked through ProvinceConfirmTexts above, so the dialog and
  // the helper have to agree.
  EXPECT_EQ(DialogText(*capital[0], "Description"),
            CString("Move the capital to Eastmarch?\nIt costs 1000.0 and -1 stability."));
  capital[0]->OnAccept();
  UpdateDialogs();
  EXPECT_EQ(gPosted, std::vector<std::string>{"move_capital VAR province 6"});

  // A centre to found that can no longer be founded: gone, nothing posted.
  gPosted.clear();
  m_pView->CreateCot();
  std::vector<CConfirmCreateCoT*> found = Open<CConfirmCreateCoT>();
  ASSERT_EQ(found.size(), 1u);
  // ChangeTreasury adds its argument; adding zero minus the current balance leaves exactly
  // nothing. The founding cost of 500 can then no longer be paid.
  Vardemark().ChangeTreasury(CFixedPoint(0) - Vardemark().GetTreasury());
  // The dialog judges itself by the present state of the game. The idler's pass drops it for being
  // invalid, although nobody has answered it.
  EXPECT_FALSE(found[0]->IsValid());
  UpdateDialogs();
  EXPECT_TRUE(Open<CConfirmCreateCoT>().empty());
  EXPECT_TRUE(gPosted.empty());
}
} // namespace

namespace
{
// The game's text for a key, read under the current language setting. Expectations built with it
// follow the text files, and just sentences with values filled in are written out in the tests.
std::string English(char const* key)
{
  return CCreateText(__FILE__, __LINE__)(CString(key)).GetString(CSettings::AccessInstance()->GetTextFormatCondition()).GetStdString();
}


// Adds short ways to a widget's tooltip, which has two parts: an instant and a delayed text. The
// questions go through the panel, so they also test that it hands the widget on to the right page
// or sub-view.
class ProvinceTooltips : public ProvincePanel
{
protected:
  CToolTip Tip(CGuiObject* widget) const { return m_pView->GetToolTip(widget); }
  std::string Instant(CGuiObject* widget) const { return Tip(widget).m_Instant.GetStdString(); }
  std::string Delayed(CGuiObject* widget) const { return Tip(widget).m_Delayed.GetStdString(); }
};

TEST_F(ProvinceTooltips, TheCapitalsMarkAndItsButtonExplainThemselves)
{
  Open(1);
  EXPECT_EQ(Instant(Panel()->GetIcon(CString("have_captial"))), English("MOVE_CAPITAL_CURRENT"));
  // Eastmarch without Vardemark's core: the core is wanting; with too little money, the money.
  SetDefines({{ECONOMY_CAPITAL_MOVE_STABILITY, 1.0}, {ECONOMY_CAPITAL_MOVE_COST, 100.0}});
  // Solenmark's core replaces whatever stood there, so Vardemark holds none in the province it
  // wants to move to.
  SetCores(*Province(6), {"SOL"});
  Open(6);
  TButton* move = Panel()->GetButton(CString("move_captial"));
  // Appended to each of the three answers below, whichever reason comes before it. The define is a
  // plain 1.0 here and the tooltip gives it as a loss of 1.
  std::string const cost = " It costs 100\xA4 and -1 stability.";
  // Adding the difference to the present balance sets the treasury to exactly 500, whatever the
  // sample starts with.
  Vardemark().ChangeTreasury(CFixedPoint(500) - Vardemark().GetTreasury());
  EXPECT_EQ(Instant(move), English("MOVE_CAPITAL_SHORT_CORE") + cost);
  EXPECT_EQ(Delayed(move), English("MOVE_CAPITAL_LONG"));
  // The core is still missing here, yet the answer names the money: the cost is judged before the
  // core.
  Vardemark().ChangeTreasury(CFixedPoint(50) - Vardemark().GetTreasury());
  EXPECT_EQ(Instant(move), "Moving the capital needs 100\xA4 and stability above -1." + cost);
  // The panel is not opened again after the change. A tooltip is worked out when it is asked for,
  // so it sees the new core and treasury at once.
  SetCores(*Province(6), {"VAR"});
  Vardemark().ChangeTreasury(CFixedPoint(500) - Vardemark().GetTreasury());
  EXPECT_EQ(Instant(move), English("MOVE_CAPITAL_SHORT") + cost);
}

// Removes one obstacle after another from the two centre buttons and expects the next reason each
// time. A change to the order in which the page tests its conditions will show here.
TEST_F(ProvinceTooltips, TheOverviewsButtonsGiveTheFirstReasonWhyNot)
{
  // Founding a centre: in a province another controls, that comes first.
  Open(1);
  TButton* create = InfoButton("create_cot");
  TButton* destroy = InfoButton("destroy_cot");
  // Vardemark still owns the province; just its control is taken away, and given back below so
  // that the later reasons can be reached.
  Province(1)->SetController(Tag("SOL"), CCurrentGameState::AccessInstance().GetDate(), false);
  EXPECT_EQ(Instant(create), English("CCOT_NOT_CONTROLLED"));
  EXPECT_EQ(Instant(destroy), English("DCOT_NOT_CONTROLLED"));
  Province(1)->SetController(Tag("VAR"), CCurrentGameState::AccessInstance().GetDate(), false);
  // Vardholm is no seat: nothing to dissolve; the centre's seat (Ossgard) is not ours.
  EXPECT_EQ(Instant(destroy), English("DCOT_ALREADY"));
  CCenterOfTrade const* centre = Province(1)->GetCenterOfTrade();
  ASSERT_TRUE(IsRealCenter(centre));
  // A centre worth less than define 28: its value and the seat.
  SetDefines({{ECONOMY_COT_FOUND_VALUE, 10000.0}});
  // The current value is formatted here the way the tooltip does it, with one decimal, because the
  // sample's exact figure is of no interest to the test.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.1f\xA4", static_cast<double>(centre->GetTotalValue().Get()));
  EXPECT_EQ(Instant(create), "The centre in " + centre->GetLocation()->GetName().GetStdString() +
                                 " must be worth 10000.0\xA4 first (now " + buffer + ").");
  // SetDefines starts from the defaults each time, so the required value has to be set to 0 again
  // explicitly. That clears the reason above and lets the price of 500 against a treasury of 100
  // be the first one left.
  SetDefines({{ECONOMY_COT_FOUND_VALUE, 0.0}, {ECONOMY_COT_FOUND_COST, 500.0}});
  Vardemark().ChangeTreasury(CFixedPoint(100) - Vardemark().GetTreasury());
  EXPECT_EQ(Instant(create), "Founding a centre of trade costs 500.0\xA4.");

  // The recruiting buttons say why they are off.
  SetCores(*Province(1), {});
  // Opened again so that the button state follows the missing core. The tooltip then explains a
  // button that the page itself has switched off.
  Open(1);
  TButton* land = InfoButton("build_landunit_button");
  ASSERT_EQ(land->GetState(), BUTTON_DISABLED);
  EXPECT_EQ(Instant(land), English("TIP_CONSTR_UNIT"));
  EXPECT_EQ(Delayed(land), English("ARMY_CORE_ONLY"));
  SetCores(*Province(1), {"VAR"});
  Open(1);
  EXPECT_EQ(Delayed(land), "");
  // Switched off by hand. The tooltip goes by the button's state here, and it has no delayed
  // reason to give.
  InfoButton("build_building_button")->SetState(BUTTON_DISABLED);
  EXPECT_EQ(Instant(InfoButton("build_building_button")), English("TIP_CONSTR_BUILD"));
  EXPECT_EQ(Delayed(InfoButton("build_building_button")), "");

  // The growth row's terms start with the base.
  EXPECT_EQ(Instant(Info()->GetTextBox(CString("provincetext_growth"))).rfind(English("BASE") + " \xA7G+", 0), 0u);
}

TEST_F(ProvinceTooltips, CoreShieldsTellWhoHoldsTheCore)
{
  // One country that owns land and one that does not, which are the two cases a shield's text
  // tells apart.
  SetCores(*Province(1), {"VAR", "PAP"});
  Open(1);
  std::vector<CQRIcon*> const& shields = Overview().GetCoreShields();
  ASSERT_EQ(shields.size(), 2u);
  EXPECT_EQ(Instant(shields[0]), "Vardemark holds a core here." + English("CORE_HAS_CONTROL").substr(0));
  EXPECT_EQ(Delayed(shields[0]).rfind("A core not held for", 0), 0u);
  // A country without land may rise: no delayed text.
  ASSERT_LE(Tag("PAP").GetCountry()->GetOwnedProvinces().GetSize(), 0) << "the sample's papacy holds no land";
  EXPECT_NE(Instant(shields[1]).find(English("CORE_IS_REVOLTER")), std::string::npos);
  EXPECT_EQ(Delayed(shields[1]), "");
}

// The town speaks in names, not in widgets: hovering and clicking pass a string to the panel. A
// building's key is resolved to its texts, while a name that is no building, here "fountain", has
// to be handled without one.
TEST_F(ProvinceTooltips, TheTownsHoverAndClickNameTheBuilding)
{
  Open(1);
  CBuilding* temple = CBuildingDataBase::AccessInstance()->GetBuilding(CString("temple"));
  ASSERT_NE(temple, nullptr);
  // Clickable means that the name is a building's key; the same test decides whether a hover
  // counts as one.
  EXPECT_TRUE(m_pView->IsClickale(CString("temple")));
  EXPECT_FALSE(m_pView->IsClickale(CString("fountain")));
  m_pView->SetMouseOver(CString("temple"));
  EXPECT_TRUE(m_pView->IsMouseOver());
  EXPECT_EQ(m_pView->GetToolTip().m_Instant, temple->GetName());
  EXPECT_EQ(m_pView->GetToolTip().m_Delayed, temple->GetFullDescription());
  m_pView->SetMouseOver(CString("fountain"));
  EXPECT_FALSE(m_pView->IsMouseOver());
  // For an unknown name the tooltip falls back to the name itself, with nothing in the delayed
  // part.
  EXPECT_EQ(m_pView->GetToolTip().m_Instant, CString("fountain"));
  EXPECT_EQ(m_pView->GetToolTip().m_Delayed, CString());
  m_pView->ResetMouseOver();
  EXPECT_EQ(m_pView->GetToolTip().m_Instant, CString());

  CFixedWindow* info = Panel()->GetSubWindow(CString("building_info_window"));
  // A click swaps the two sub-windows: the building's page takes the place of the province info
  // until ResetCityView turns them round again.
  m_pView->BuildingClicked(CString("temple"));
  EXPECT_TRUE(Shown(info));
  EXPECT_FALSE(Shown(Info()));
  EXPECT_EQ(info->GetTextBox(CString("name"))->GetText(), temple->GetName());
  EXPECT_EQ(info->GetTextBox(CString("build_year"))->GetText().GetStdString(), English("BEFORE_START"));
  m_pView->ResetCityView();
  EXPECT_FALSE(Shown(info));
  EXPECT_TRUE(Shown(Info()));
  // An unknown name still takes the province info away but opens no building page, so both windows
  // end up hidden.
  m_pView->BuildingClicked(CString("fountain"));
  EXPECT_FALSE(Shown(info));
  EXPECT_FALSE(Shown(Info()));

  // A building the province's history records in a year of the game: that year.
  CCurrentGameState::AccessInstance().SetDate(CQRVDate(CString("1520.3.1")));
  // The date is moved before the building is added, since that is the date the entry gets. The
  // second argument is true here, unlike in the other tests, because the entry has to reach the
  // province's history for the year to be found.
  Province(1)->AddBuilding(CBuildingDataBase::AccessInstance()->GetBuilding(CString("fortress")), true);
  m_pView->BuildingClicked(CString("fortress"));
  EXPECT_TRUE(Shown(info));
  EXPECT_NE(info->GetTextBox(CString("build_year"))->GetText().GetStdString().find("1520"), std::string::npos)
      << info->GetTextBox(CString("build_year"))->GetText().GetStdString();
  EXPECT_NE(info->GetTextBox(CString("build_year"))->GetText().GetStdString(), English("BEFORE_START"));
}
} // namespace

namespace
{
// Starts each case with province 6 unowned, so opening it leads to the colony window instead of
// the town.
class ColonyWindow : public ProvincePanel
{
protected:
  // Eastmarch nobody's land, still known to Vardemark.
  void SetUp() override
  {
    // The base must run first: the date and the provinces used below exist just once the game is
    // launched.
    ProvincePanel::SetUp();
    CQRVDate const today = CCurrentGameState::AccessInstance().GetDate();
    Province(6)->SetOwner(CCountryTag(), today, false);
    Province(6)->SetController(CCountryTag(), today, false);
  }
  CFixedWindow* Colony() const { return m_pView->GetColonyView()->GetWindow(); }
  // Hides the base's Text on purpose. In this fixture a box name is looked up in the colony
  // window, not in the province info.
  CString Text(char const* box) const { return Colony()->GetTextBox(CString(box))->GetText(); }
};

TEST_F(ColonyWindow, UnownedLandOffersAColonistAndItsTerms)
{
  Vardemark().ChangeTreasury(CFixedPoint(5000));
  Open(6);
  CColonyView& colony = *m_pView->GetColonyView();
  ASSERT_TRUE(colony.IsShown());
  EXPECT_TRUE(Shown(Colony()));
  EXPECT_EQ(Text("province_name"), Province(6)->GetName());
  // Nobody has settled here yet, so there is no size to report. The other colony test covers the
  // text for a province with settlers.
  EXPECT_EQ(Text("label_colony"), CString());
  EXPECT_EQ(Text("label_basetax_value"), CString(Province(6)->GetBaseTax()));
  CCountry& country = Vardemark();
  // The chance is a fraction and the window cuts it to whole percent without rounding: 0.347
  // becomes 34.
  EXPECT_EQ(Text("label_colony_chance_value"),
            CString((country.GetColonistChance(Province(6)) * 100).GetTruncated()) + CString(" %"));
  EXPECT_EQ(Text("label_colony_cost_value"), CString(country.GetColonistCost(Province(6)), 1));
  // The sea icon depends on the map alone: it shows if the province's template names a sea zone
  // for a port, and 0 means that it has none.
  bool const port = Province(6)->GetTemplate()->GetSeaZoneForPort() != 0;
  EXPECT_EQ(Shown(Colony()->GetIcon(CString("colony_sea"))), port);
  EXPECT_EQ(colony.GetToolTip(Colony()->GetTextBox(CString("province_name"))).m_Instant, CString())
      << "a widget the window does not explain";

  // One colonist order, the button off; the next frame frees it while another may go.
  ASSERT_TRUE(country.CanPlaceColonist(Province(6))) << country.GetNoColonistReason(Province(6)).GetStdString();
  TButton* button = Colony()->GetButton(CString("colonize_button"));
  EXPECT_EQ(colony.GetToolTip(button).m_Instant.GetStdString(), English("SENDCOLONIST"));
  colony.Colonize();
  EXPECT_EQ(gPosted, std::vector<std::string>{"send_colonist VAR province 6"});
  // Switching the button off at once keeps a second click from posting another order in the same
  // frame. The order has merely been posted, so the next update finds the land unchanged and
  // offers the colonist again.
  EXPECT_EQ(button->GetState(), BUTTON_DISABLED);
  m_pView->Update(0.0f);
  EXPECT_EQ(button->GetState(), BUTTON_UP);

  // The same values again rebuild nothing.
  int const refreshes = colony.GetRefreshCount();
  // The refresh count goes up when the window is built anew, so an update with unchanged values
  // must leave it as it is.
  m_pView->Update(0.0f);
  EXPECT_EQ(colony.GetRefreshCount(), refreshes);
}

TEST_F(ColonyWindow, TheColonyShowsItsSizeAndACityGoesBackToItsTown)
{
  CQRVDate const today = CCurrentGameState::AccessInstance().GetDate();
  Province(6)->SetOwner(Tag("VAR"), today, false);
  Province(6)->SetController(Tag("VAR"), today, false);
  // Vardemark now owns the land, but 250 settlers leave it a colony. The colony window therefore
  // shows for own land as well, not just for land without an owner.
  Province(6)->SetCitySize(CFixedPoint(250), false, false);
  ASSERT_TRUE(Province(6)->IsColony());
  Open(6);
  EXPECT_EQ(Text("label_colony"), CString("A colony of 250 settlers"));
  EXPECT_TRUE(m_pView->GetColonyView()->IsShown());
  // Grown into a city while shown: the town's panel, once.
  Province(6)->SetCitySize(CFixedPoint(1500), false, true);
  // The size at which a colony becomes a city belongs to the data. If 1500 is not enough there,
  // the test is skipped instead of failing for a reason that has nothing to do with the panel.
  if (!Province(6)->IsCity())
    GTEST_SKIP() << "the sample's colony size does not make a city of 1500";
  // No call to Open here: the panel must notice by itself, during an update, that the colony
  // window no longer fits the province.
  m_pView->Update(0.0f);
  EXPECT_FALSE(m_pView->GetColonyView()->IsShown());
  EXPECT_TRUE(m_pView->IsShown());
}
} // namespace

namespace
{
TEST_F(ProvinceTooltips, TheCentreButtonTheMissionaryAndTheStraitsExplainThemselves)
{
  // Vardholm's centre sits in Ossgard, open to Vardemark: its seat and its owner.
  Open(1);
  TButton* centre = InfoButton("Center_of_trade_button");
  CCenterOfTrade const* cot = Province(1)->GetCenterOfTrade();
  ASSERT_TRUE(IsRealCenter(cot));
  // Whether the market is open to Vardemark depends on the game's state. The button shows it, so
  // the expected text is chosen by the button and both outcomes stay covered.
  if (centre->GetState() != BUTTON_DISABLED)
    EXPECT_EQ(Instant(centre), "The centre of trade in " + cot->GetLocation()->GetName().GetStdString() + " (" +
                                   cot->GetLocation()->GetOwner().GetName().GetStdString() + ").");
  else
    EXPECT_EQ(Instant(centre), English("MARKETCLOSED"));

  // The missionary: the offer while one may go, else the reason, unchanged.
  TButton* envoy = Info()->GetSubWindow(CString("send_missionary_window"))->GetButton(CString("send_envoy_button"));
  EXPECT_EQ(Tip(envoy).m_Instant, Vardemark().GetNoMissionaryChance(Province(1))) << "Vardholm shares its faith";
  Vardemark().ChangeTreasury(CFixedPoint(5000));
  // The shared faith was the obstacle in the check above. Changing it, with the money already
  // there, turns the reason into an offer.
  Province(1)->SetReligion(CReligionDataBase::AccessInstance()->GetReligion(CString("starwatch")), false);
  ASSERT_TRUE(Vardemark().CanPlaceMissionary(Province(1)));
  EXPECT_EQ(Instant(envoy).rfind("Send a missionary for " +
                                     CString(Vardemark().GetMissionaryCost(Province(1)), 1).GetStdString() + ":", 0),
            0u)
      << Instant(envoy);

  // Ossgard's straits, one line each, and what a strait is.
  Open(2);
  CQRIcon* strait = Info()->GetIcon(CString("strait_indicator"));
  std::string const lines = Instant(strait);
  size_t const count = static_cast<size_t>(Province(2)->GetStraits().GetSize());
  // Each strait ends its line with a line break, so counting the breaks counts the straits.
  EXPECT_EQ(static_cast<size_t>(std::count(lines.begin(), lines.end(), '\n')), count) << lines;
  ASSERT_GE(count, 1u) << "Ossgard's strait to Tirena";
  EXPECT_NE(lines.find("A strait to Tirena across the "), std::string::npos) << lines;
  EXPECT_EQ(Delayed(strait), English("STRAITSDESC"));
}
} // namespace

namespace
{
TEST_F(ColonyWindow, TheWindowIsBuiltAnewOnlyWhenItsShownChanceChanges)
{
  // Enough money that the chance is the one thing changing between the steps of this test.
  Vardemark().ChangeTreasury(CFixedPoint(5000));
  CCountry& country = Vardemark();
  // The chance is the define and what the country and the land add to it.
  int const added = country.GetColonistChance(Province(6)).GetRaw() -
                    CDefines::AccessInstance()->GetValue(ECONOMY_COLONISATION_CHANCE).GetRaw();
  // Sets the define so that the total lands on the wanted number of thousandths. If the country
  // and the land added 47, chance(347) would write 0.300. The file keeps three decimals, so no
  // step is lost.
  auto chance = [added](int thousandths) {
    SetDefines({{ECONOMY_COLONISATION_CHANCE, (thousandths - added) / 1000.0}});
  };
  chance(347);
  // Makes sure the sum really lands where the steps below assume before any text is compared.
  ASSERT_EQ(country.GetColonistChance(Province(6)).GetRaw(), 347);
  Open(6);
  CColonyView& colony = *m_pView->GetColonyView();
  TTextBox* value = Colony()->GetTextBox(CString("label_colony_chance_value"));
  EXPECT_EQ(Text("label_colony_chance_value"), CString("34 %"));
  CToolTip const tip = colony.GetToolTip(value);
  EXPECT_EQ(tip.m_Instant.GetStdString(), "Chance of success: 34%");
  // The delayed text opens with the base share, which is the define alone in whole percent; the
  // additions of the country and the land follow after it and are not fixed here.
  std::string const base =
      English("BASE") + "\xA7Y" +
      CString(CDefines::AccessInstance()->GetValue(ECONOMY_COLONISATION_CHANCE).Get() * 100.0f, 0).GetStdString();
  EXPECT_EQ(tip.m_Delayed.GetStdString().rfind(base, 0), 0u) << tip.m_Delayed.GetStdString();

  struct SStep
  {
    // Refreshes are counted from the first showing, not from the step before. 349 still reads 34 %
    // and rebuilds nothing, 351 reads 35 % and rebuilds once, and 351 again leaves the count at 1.
    int chance, refreshes;
    char const* shown;
  } const steps[] = {{349, 0, "34 %"}, {351, 1, "35 %"}, {351, 1, "35 %"}};
  int const before = colony.GetRefreshCount();
  for (SStep const& step : steps)
  {
    chance(step.chance);
    m_pView->Update(0.0f);
    EXPECT_EQ(colony.GetRefreshCount() - before, step.refreshes) << step.chance;
    EXPECT_EQ(Text("label_colony_chance_value"), CString(step.shown)) << step.chance;
  }
}

TEST_F(ProvinceTooltips, TheCultureRowListsTheRestOfItsGroup)
{
  Open(1);
  TTextBox* culture = Info()->GetTextBox(CString("provincetext_culture_value"));
  // Vardic with the other highland cultures, below the group's heading.
  EXPECT_EQ(Delayed(culture), English("same_culture_group") + "\n  " +
                                  CCultureDataBase::AccessInstance()->GetCulture(CString("ossmeri"))->GetName().GetStdString() +
                                  "\n  " +
                                  CCultureDataBase::AccessInstance()->GetCulture(CString("kelvan"))->GetName().GetStdString());
  // The culture added in SetUpTestSuite. Its group has no other member, so the delayed text stays
  // empty, without even the heading.
  CCulture* alone = CCultureDataBase::AccessInstance()->GetCulture(CString("islander"));
  ASSERT_NE(alone, nullptr);
  Province(1)->SetCulture(alone, false);
  EXPECT_EQ(Delayed(culture), "");
  EXPECT_NE(Instant(culture).find(alone->GetName().GetStdString()), std::string::npos) << Instant(culture);
}

TEST_F(ProvinceTooltips, AModifierIconReadsTheChainsTextAndThePageTellsItsEnd)
{
  std::vector<CStaticModifier*> kinds;
  for (CStaticModifier* kind : CStaticModifierDataBase::AccessInstance()->GetStaticModifiers())
    if (kind != nullptr && kinds.size() < 2)
      kinds.push_back(kind);
  ASSERT_EQ(kinds.size(), 2u);
  // Two different lengths, 30 and 60, give the icons different end dates. An answer with the
  // neighbour's date would then fail.
  Province(1)->AddTemporaryModifier(kinds[0], 30);
  Province(1)->AddTemporaryModifier(kinds[1], 60);
  // The idler's own panel, as a player opens it.
  m_pIdler->SetCityView(Province(1));
  // This is the panel inside the idler, not the fixture's m_pView. GetInterfaceToolTip is asked of
  // the idler, so the icons have to belong to the panel it holds.
  CProvinceView& panel = *m_pIdler->GetPanels()->provinceView;
  panel.Update(0.0f);
  auto& page = *dynamic_cast<CProvinceOverview*>(panel.GetPage(0));
  std::vector<CQRIcon*> const icons = page.GetModifierIcons();
  ASSERT_EQ(icons.size(), 2u);
  // The end dates are read back from the province in its own order, which has to match the order
  // of the icons and of kinds.
  std::vector<CQRVDate> ends;
  for (CTimedModifier const* timed : Province(1)->GetTemporaryModifiers())
    ends.push_back(timed->GetEndDate());
  ASSERT_EQ(ends.size(), 2u);

  // The interface's chain answers the icon by its modifier, with the end date: what the player
  // reads. The page's own answer names the end in the delayed text.
  m_pIdler->GetCurrentTooltip();
  for (size_t i = 0; i < 2; ++i)
  {
    CToolTip const shown = m_pIdler->GetInterfaceToolTip(icons[i]);
    EXPECT_EQ(shown.m_Instant, kinds[i]->GetName() + CString("\n(") + ends[i].GetQrvString() + CString(")\n") +
                                   kinds[i]->GetFullDescription())
        << i;
    // Asked directly, the page leaves the date out of the instant text and puts it into the
    // delayed one, so the two answers are compared against different strings.
    CToolTip const own = page.GetToolTip(icons[i]);
    EXPECT_EQ(own.m_Instant, kinds[i]->GetName() + CString("\n") + kinds[i]->GetFullDescription()) << i;
    std::string const expires = "Ends on " + ends[i].GetLongQRVString().GetStdString() + ".";
    EXPECT_NE(own.m_Delayed.GetStdString().find(expires), std::string::npos) << own.m_Delayed.GetStdString();
  }
}
} // namespace

namespace
{
TEST_F(ColonyWindow, TheInterfaceAsksTheColonyWindowForItsWidgets)
{
  Vardemark().ChangeTreasury(CFixedPoint(5000));
  m_pIdler->SetCityView(Province(6));
  CProvinceView& panel = *m_pIdler->GetPanels()->provinceView;
  panel.Update(0.0f);
  CFixedWindow* colony = panel.GetColonyView()->GetWindow();
  ASSERT_TRUE(Shown(colony));
  m_pIdler->GetCurrentTooltip();
  TTextBox* chance = colony->GetTextBox(CString("label_colony_chance_value"));
  // The scope is the name under which a widget's questions find their way to the colony window.
  EXPECT_EQ(chance->GetScope(), CString("colony_view"));
  EXPECT_EQ(m_pIdler->GetInterfaceToolTip(chance).m_Instant, panel.GetColonyView()->GetToolTip(chance).m_Instant);
  // Two empty texts would also be equal, so the line above proves something just together with
  // this one.
  EXPECT_FALSE(m_pIdler->GetInterfaceToolTip(chance).m_Instant.IsEmpty());
}
} // namespace

namespace
{
// Adds access to page 2 by building key. A test names a building, and the helpers find its button,
// overlay and tooltip through the position it has on the page.
class BuildingsPage : public ProvincePanel
{
protected:
  // The page is opened from the overview, as a click would do it, and then updated once so that
  // states and overlays are filled in before a test reads them.
  void OpenPage(int id)
  {
    Open(id);
    m_pView->ShowBuildBuildingsView();
    m_pView->Update(0.0f);
  }
  CBuildBuildingsView& Page() const { return *dynamic_cast<CBuildBuildingsView*>(m_pView->GetPage(2)); }
  static CBuilding* Building(char const* key) { return CBuildingDataBase::AccessInstance()->GetBuilding(CString(key)); }
  // The position of the building's button (the fort button for a fort level).
  size_t PositionOf(char const* key) const
  {
    // The fort levels share one button, which changes the building it offers. Any fort key
    // therefore finds that position, so "fortress" still leads to it while the citadel is on
    // offer.
    for (size_t n = 0; n < Page().GetButtons().size(); ++n)
      if (Page().BuildingAt(n) == Building(key) ||
          (Building(key)->IsFort() && Page().BuildingAt(n) != nullptr && Page().BuildingAt(n)->IsFort()))
        return n;
    // Means that the building has no button. The helpers below index with the result unchecked, so
    // pass them just keys that the page shows.
    return SIZE_MAX;
  }
  int Overlay(char const* key) const { return Page().GetOverlays()[PositionOf(key)]->GetFrame(); }
  CButtonStandard* Button(char const* key) const { return Page().GetButtons()[PositionOf(key)]; }
  std::string Instant(char const* key) const { return Page().GetToolTip(Button(key)).m_Instant.GetStdString(); }
  std::string Delayed(char const* key) const { return Page().GetToolTip(Button(key)).m_Delayed.GetStdString(); }
  static void SetTreasury(double amount)
  {
    // The balance is set by adding the difference. The amount passes through a float, so a test
    // that needs the exact price works with CFixedPoint directly.
    Vardemark().ChangeTreasury(CFixedPoint(static_cast<float>(amount)) - Vardemark().GetTreasury());
  }
  static std::string Money(CFixedPoint value)
  {
    char buffer[64];
    // Two decimals, as the page writes its prices.
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value.Get()));
    return buffer;
  }
};

TEST_F(BuildingsPage, TheButtonsStandByKindInRowsAndTheFortsShareOne)
{
  OpenPage(1);
  CFixedWindow* window = Page().GetWindow();
  // Ordinary buildings (temple, marketplace, dockyard, admiralty, royal court), the forts'
  // button, then the manufactories (weavery, mint).
  struct SPlace
  {
    // Widget name, the position type its row starts from, and its place in the row. Three buttons
    // fill a row, and the manufactories begin a new one even where the row before is full.
    char const* name;
    char const* row;
    int column;
  } const places[] = {{"build_building_button_1", "buildingbutton_row_1", 0},
                      {"build_building_button_2", "buildingbutton_row_1", 1},
                      {"build_building_button_5", "buildingbutton_row_1", 2},
                      {"build_building_button_6", "buildingbutton_row_2", 0},
                      {"build_building_button_7", "buildingbutton_row_2", 1},
                      {"build_building_button_fort", "buildingbutton_row_2", 2},
                      {"build_building_button_manifacture8", "buildingbutton_row_3", 0},
                      {"build_building_button_manifacture9", "buildingbutton_row_3", 1}};
  ASSERT_EQ(Page().GetButtons().size(), std::size(places));
  ASSERT_EQ(Page().GetOverlays().size(), std::size(places));
  // The offset has an x and a y, and both are multiplied by the column. A button in column 2
  // stands at row.x + 2 * step.x and row.y + 2 * step.y.
  CPoint<int> const step =
      dynamic_cast<CPositionType*>(sWin.gui->GetGuiType(CString("buildingbutton_horizontal_offset")))->GetPosition();
  char const* const buildings[] = {"temple", "marketplace", "dockyard", "admiralty", "royal_court", "fortress",
                                   "weavery", "mint"};
  for (size_t n = 0; n < std::size(places); ++n)
  {
    CGuiObject* button = window->GetGuiObject(CString(places[n].name));
    EXPECT_EQ(button, Page().GetButtons()[n]) << places[n].name;
    EXPECT_EQ(window->GetGuiObject(CString(("build_building_overlay_" + std::to_string(n)).c_str())),
              Page().GetOverlays()[n]);
    CPoint<int> const row = dynamic_cast<CPositionType*>(sWin.gui->GetGuiType(CString(places[n].row)))->GetPosition();
    EXPECT_EQ(Page().GetButtons()[n]->GetPosition(),
              CVector2<short>(static_cast<short>(row.x + places[n].column * step.x),
                              static_cast<short>(row.y + places[n].column * step.y)))
        << places[n].name;
    EXPECT_EQ(Page().GetOverlays()[n]->GetPosition(), Page().GetButtons()[n]->GetPosition()) << n;
    EXPECT_EQ(Page().BuildingAt(n), Building(buildings[n])) << n;
    // The picture is chosen by frame, and the frame is the building's index in the database. A
    // change in the order of the buildings therefore also changes which picture is shown.
    EXPECT_EQ(Page().GetButtons()[n]->GetFrame(), Building(buildings[n])->GetIndex()) << n;
  }
  // Shown in the owner's culture, the overlays laid over the buttons.
  std::string const culture = Vardemark().GetGraphicalCulture()->GetKey().GetStdString();
  for (CButtonStandard* button : Page().GetButtons())
    EXPECT_EQ(button->GetSpriteName().GetStdString(), "GFX_building_" + culture);
  // The overlays must be the last eight names attached, in order, so that they lie over the
  // buttons. The size is asserted first because the subtraction below is unsigned and would wrap
  // round.
  std::vector<CString> const& names = window->GetAttachedNames();
  ASSERT_GE(names.size(), 8u);
  for (size_t i = 0; i < 8; ++i)
    EXPECT_EQ(names[names.size() - 8 + i].GetStdString(), "build_building_overlay_" + std::to_string(i));

  // The fort button offers the next level: the citadel once the fortress stands.
  Province(1)->AddBuilding(Building("fortress"), false);
  m_pView->Update(0.0f);
  EXPECT_EQ(Page().BuildingAt(5), Building("citadel"));
  EXPECT_EQ(Page().GetButtons()[5]->GetFrame(), Building("citadel")->GetIndex());
  // With both levels built there is nothing left to offer. The button stays on the last one,
  // switched off and marked as built.
  Province(1)->AddBuilding(Building("citadel"), false);
  m_pView->Update(0.0f);
  EXPECT_EQ(Page().BuildingAt(5), Building("citadel")) << "every level built: the last";
  EXPECT_EQ(Page().GetButtons()[5]->GetState(), BUTTON_DISABLED);
  EXPECT_EQ(Page().GetOverlays()[5]->GetFrame(), 2);
  EXPECT_EQ(Instant("citadel"), Building("citadel")->GetName().GetStdString() + "\n" + English("ALLREADYTHERE"));
}

TEST_F(BuildingsPage, OverlaysAndTooltipsTellTheFirstReasonWhyNot)
{
  OpenPage(1);
  CBuilding* fortress = Building("fortress");
  std::string const name = fortress->GetName().GetStdString() + "\n";
  ASSERT_TRUE(Vardemark().IsBuildingAllowed(fortress, Province(1))) << "Vardholm may have its fortress";
  // The price is asked from the country, as the page does, so the texts compared below hold
  // whatever modifiers the country has.
  CFixedPoint const cost = Vardemark().GetBuildCost(fortress);
  std::string const costText = "It costs " + Money(cost) + "\xA4 and takes " +
                               std::to_string(Vardemark().GetBuildTimeInMonth(fortress)) + " months.";
  EXPECT_EQ(ConfirmBuildingTexts::CostMonths(Vardemark(), fortress).GetStdString(), costText);

  // Enough money: the cost; exactly the cost: enabled, yet the price text; less: too dear.
  SetTreasury(cost.Get() + 100.0);
  m_pView->Update(0.0f);
  EXPECT_EQ(Button("fortress")->GetState(), BUTTON_UP);
  // Frame 4 marks a building that may be built and stays so when the money is missing; the
  // button's state tells that. In this test frame 1 stands for missing technology, 2 for already
  // built and 3 for a work under way.
  EXPECT_EQ(Overlay("fortress"), 4);
  EXPECT_EQ(Instant("fortress"), name + costText);
  EXPECT_EQ(Delayed("fortress"), fortress->GetFullDescription().GetStdString());
  // Worked out in fixed point, so the treasury equals the price to the last thousandth. At this
  // bound the button and the tooltip differ: the button is still on while the text already speaks
  // of the price.
  Vardemark().ChangeTreasury(cost - Vardemark().GetTreasury());
  m_pView->Update(0.0f);
  EXPECT_EQ(Button("fortress")->GetState(), BUTTON_UP);
  EXPECT_EQ(Instant("fortress"), name + "It costs " + Money(cost) + "\xA4: more than the treasury holds.");
  SetTreasury(0.0);
  m_pView->Update(0.0f);
  EXPECT_EQ(Button("fortress")->GetState(), BUTTON_DISABLED);
  EXPECT_EQ(Overlay("fortress"), 4);

  // Built at the start: the temple.
  ASSERT_TRUE(Province(1)->HasBuilding(Building("temple")));
  EXPECT_EQ(Overlay("temple"), 2);
  EXPECT_EQ(Instant("temple"), Building("temple")->GetName().GetStdString() + "\n" + English("ALLREADYTHERE"));
  // The overlay of a position answers as its button.
  size_t const temple = PositionOf("temple");
  // The overlay lies over the button and is what the mouse meets, so it has to give the button's
  // answer.
  EXPECT_EQ(Page().GetToolTip(Page().GetOverlays()[temple]).m_Instant, Page().GetToolTip(Page().GetButtons()[temple]).m_Instant);

  // A blocker present: the citadel alone keeps the fortress out; a prerequisite missing.
  Province(1)->AddBuilding(Building("citadel"), false);
  m_pView->Update(0.0f);
  // The citadel was added without the fortress, so the lowest missing level is still the one on
  // offer and its button can name what stands in the way.
  ASSERT_EQ(Page().BuildingAt(PositionOf("fortress")), fortress);
  EXPECT_EQ(Instant("fortress"), name + "It cannot stand beside the " + Building("citadel")->GetName().GetStdString());
  EXPECT_EQ(Delayed("fortress"), fortress->GetFullDescription().GetStdString());
  // Whether the sample's technology allows the admiralty is not fixed. The check runs just if the
  // dockyard is the one thing missing; otherwise another reason would come first.
  if (Vardemark().GetTechnologyStatus()->IsBuildingAvailable(Building("admiralty")) &&
      !Province(1)->HasBuilding(Building("dockyard")))
  {
    EXPECT_EQ(Instant("admiralty"), Building("admiralty")->GetName().GetStdString() + "\nIt needs the " +
                                        Building("dockyard")->GetName().GetStdString());
    EXPECT_NE(Delayed("admiralty").find("It costs "), std::string::npos) << Delayed("admiralty");
  }

  // Capital only outside the capital; the back button.
  Vardemark().ChangeTreasury(CFixedPoint(100000));
  OpenPage(6);
  // Either the building is known and the place is wrong, or the technology is still missing. Both
  // are legitimate for the sample, and each has its own text.
  if (Vardemark().GetTechnologyStatus()->IsBuildingAvailable(Building("royal_court")))
  {
    EXPECT_EQ(Instant("royal_court"), "The " + Building("royal_court")->GetName().GetStdString() +
                                          " can only be built in the capital.");
    EXPECT_EQ(Delayed("royal_court"), "");
  }
  else
  {
    EXPECT_EQ(Overlay("royal_court"), 1);
    EXPECT_NE(Instant("royal_court").find("It comes with level "), std::string::npos) << Instant("royal_court");
  }
  TButton* back = Page().GetWindow()->GetButton(CString("Back_Button"));
  EXPECT_EQ(Page().GetToolTip(back).m_Instant.GetStdString(), English("BACK_TO_MAIN"));

  // A work under way: every building lacking, known and affordable is marked so, with the
  // work's end date.
  OpenPage(1);
  // Handed over to the province as a raw pointer; the test does not delete it.
  auto* work = new CBuildingConstruction();
  work->SetBuilding(Building("royal_court"));
  CQRVDate const today = CCurrentGameState::AccessInstance().GetDate();
  CQRVDate finish = today;
  finish.AddMonths(6);
  work->SetDates(today, finish);
  Province(1)->AddConstruction(work);
  m_pView->Update(0.0f);
  ASSERT_TRUE(Province(1)->HasNonMilitaryConstruction());
  // The citadel added earlier still stands in this province, yet the work under way is named
  // first. It outranks the blocker in the order of reasons.
  EXPECT_EQ(Overlay("fortress"), 3);
  EXPECT_EQ(Instant("fortress"), name + English("ONGOINGBUILD"));
  EXPECT_NE(Delayed("fortress").find("That work is done on "), std::string::npos) << Delayed("fortress");
}

TEST_F(BuildingsPage, AClickOrdersTheBuildingOrAsksFirst)
{
  Vardemark().ChangeTreasury(CFixedPoint(100000));
  OpenPage(1);
  // No button under the mouse: nothing.
  Page().Build();
  // Build takes its building from the button under the mouse. With none there it has to end
  // without an order and without a question.
  EXPECT_TRUE(gPosted.empty());
  EXPECT_TRUE(Open<CConfirmBuilding>().empty());

  // A building without a confirmation: the order at once.
  CBuilding* court = Building("royal_court");
  // Whether a building asks first is set in its data. This line and the one for the fortress make
  // sure that the sample still holds one of each kind.
  ASSERT_FALSE(court->Confirm());
  Page().Order(court->GetIndex());
  EXPECT_EQ(gPosted, std::vector<std::string>{"constructbuilding province 1 royal_court"});
  gPosted.clear();

  // The fortress asks first: Decline posts nothing, Agree the one order.
  CBuilding* fortress = Building("fortress");
  ASSERT_TRUE(fortress->Confirm());
  Page().Order(fortress->GetIndex());
  std::vector<CConfirmBuilding*> asked = Open<CConfirmBuilding>();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(DialogText(*asked[0], "Title").GetStdString(), English("CONFIRMBUILDTITLE"));
  std::string const fort = fortress->GetName().GetStdString();
  // The building's name appears twice, once in the question and once after it on the same line;
  // the cost and the time follow on the next.
  EXPECT_EQ(DialogText(*asked[0], "Description").GetStdString(),
            "Build the " + fort + " in " + Province(1)->GetName().GetStdString() + "? " + fort + "\n" +
                ConfirmBuildingTexts::CostMonths(Vardemark(), fortress).GetStdString());
  CVector2<short> const size = asked[0]->GetWindow()->GetSize();
  EXPECT_EQ(asked[0]->GetPosition(), CVector2<short>(static_cast<short>(kWidth / 2 - size.x / 2),
                                                     static_cast<short>(kHeight / 2 - size.y / 2)));
  asked[0]->OnDecline();
  UpdateDialogs();
  EXPECT_TRUE(gPosted.empty());
  Page().Order(fortress->GetIndex());
  // Asked for again, because the declined dialog is gone and the old pointers with it.
  asked = Open<CConfirmBuilding>();
  ASSERT_EQ(asked.size(), 1u);
  asked[0]->OnAccept();
  UpdateDialogs();
  EXPECT_EQ(gPosted, std::vector<std::string>{"constructbuilding province 1 fortress"});
  // A confirmation without a building or without a province must call itself invalid instead of
  // failing, so the idler can drop it.
  EXPECT_FALSE(CConfirmBuilding(m_pIdler.get(), nullptr, Province(1)).IsValid());
  EXPECT_FALSE(CConfirmBuilding(m_pIdler.get(), fortress, nullptr).IsValid());

  // Back to the overview.
  m_pView->Back();
  EXPECT_EQ(m_pView->GetCurrentPage(), 0);
}
} // namespace

namespace
{
TEST_F(BuildingsPage, ABuildingMessageOpensThePageOfThePlayersProvince)
{
  // The type is looked up by its key and must exist, since the message is built on it.
  CMessageType const* type = CMessageHandler::AccessInstance()->GetMessageType(CString("BUILDING_DONE"));
  ASSERT_NE(type, nullptr);
  CProvinceView& panel = *m_pIdler->GetPanels()->provinceView;
  struct SCase
  {
    int province;
    // The page expected after the message: the buildings page for Vardholm, the overview for the
    // foreign province 2.
    int page;
  } const cases[] = {{1, 2}, {2, 0}};
  for (SCase const& row : cases)
  {
    // Clears the selection of the case before, so that the province found selected was selected by
    // this message.
    m_pIdler->DeselectAll();
    m_pIdler->OnMessageAction(CMessage(type, CList<CMessageValue>(), Tag("VAR"), Province(row.province), Tag("VAR")));
    EXPECT_TRUE(Province(row.province)->IsSelected()) << row.province;
    EXPECT_EQ(panel.GetProvince(), Province(row.province)) << row.province;
    EXPECT_EQ(panel.GetCurrentPage(), row.page) << row.province;
  }
}
} // namespace

namespace
{
// Tests the two value bounds at equality, where a change from "less" to "less or equal" would
// show. It relies on SetDefines keeping thousandths.
TEST_F(ProvinceTooltips, ACentreWorthExactlyTheBoundsPassesTheValueCases)
{
  CCenterOfTrade const* centre = Province(1)->GetCenterOfTrade();
  ASSERT_TRUE(IsRealCenter(centre));
  // The raw number counts thousandths, so dividing by 1000 gives the value without the rounding
  // that the shown text has.
  double const value = centre->GetTotalValue().GetRaw() / 1000.0;
  Vardemark().ChangeTreasury(CFixedPoint(100000));
  // Founding: worth exactly define 28 is enough, a thousandth more is not.
  Open(1);
  TButton* create = InfoButton("create_cot");
  SetDefines({{ECONOMY_COT_FOUND_VALUE, value}});
  // Just the value's reason is excluded. Another text may well follow, as the remaining conditions
  // for founding are not arranged here.
  EXPECT_EQ(Instant(create).rfind("The centre in ", 0), std::string::npos) << Instant(create);
  SetDefines({{ECONOMY_COT_FOUND_VALUE, value + 0.001}});
  EXPECT_EQ(Instant(create).rfind("The centre in ", 0), 0u) << Instant(create);

  // Dissolving in the seat, made Vardemark's: worth exactly define 29 may go, a thousandth
  // more is protected.
  CProvince& seat = *centre->GetLocation();
  CQRVDate const today = CCurrentGameState::AccessInstance().GetDate();
  // The seat has to be owned and controlled by the player, or the reasons that come before the
  // protected value would answer instead.
  seat.SetOwner(Tag("VAR"), today, false);
  seat.SetController(Tag("VAR"), today, false);
  Open(seat.GetID());
  TButton* destroy = InfoButton("destroy_cot");
  SetDefines({{ECONOMY_COT_PROTECTED_VALUE, value}});
  EXPECT_EQ(Instant(destroy), English("DCOT_DOIT"));
  // Lowering the bound by a thousandth leaves the centre worth more than it, and that is what
  // protects the centre.
  SetDefines({{ECONOMY_COT_PROTECTED_VALUE, value - 0.001}});
  EXPECT_NE(Instant(destroy), English("DCOT_DOIT"));
}
} // namespace

namespace
{
// The centre-of-trade page on Ossgard's centre (Vardholm's), with sixteen landless countries
// more than the sample's, so that rows can show ten and fifteen countries.
constexpr int EXTRA_COUNTRIES = 16;

// Adds helpers for page 1 as seen from Vardholm, whose centre sits in province 2. Its data differs
// from the base fixture's, so it opens a window of its own.
class CentreOfTradePage : public ProvincePanel
{
protected:
  // Hides the base's version, so the culture and the sound ids set there do not exist in this
  // suite. The inherited TearDownTestSuite closes the window.
  static void SetUpTestSuite()
  {
    sWin.width = kWidth;
    sWin.height = kHeight;
    sWin.graphicalCultures = true;
    sWin.Open("cotpage",
              [](fs::path const& data) {
                std::ofstream list(data / "common" / "countries.txt", std::ios::app);
                for (int i = 0; i < EXTRA_COUNTRIES; ++i)
                {
                  // Gives the tags XAA to XAP. Each gets a list entry and a copy of an existing
                  // country file, so the loader finds a complete country behind every tag.
                  std::string const tag = std::string("XA") + static_cast<char>('A' + i);
                  list << "\n" << tag << " = \"countries/" << tag << ".txt\"\n";
                  fs::copy_file(data / "common" / "countries" / "Kelvar.txt", data / "common" / "countries" / (tag + ".txt"));
                }
              },
              {"interface/bitmapfonts.gfx", "interface/gallery.gfx", "interface/ingame.gfx", "interface/map.gfx",
               "interface/messages.gfx", "interface/provinceview.gfx", "interface/cityview.gfx"},
              {"interface/gallery.gui", "interface/dialogs.gui", "interface/ingame.gui", "interface/messages.gui",
               "interface/provinceview.gui"});
    sWin.application->ResetGame(true);
  }

  // Looked up anew on each call, because every case launches a new game with centres of its own.
  static CCenterOfTrade& Centre() { return *Province(2)->GetCenterOfTrade(); }
  CCenterOfTradeView& Page() const { return *dynamic_cast<CCenterOfTradeView*>(m_pView->GetPage(1)); }
  CFixedWindow* Market() const { return Panel()->GetSubWindow(CString("marketplace")); }
  // Vardholm's panel, then its centre's page and one frame of it.
  void OpenPage()
  {
    Open(1);
    m_pView->ShowCotView();
    m_pView->Update(0.0f);
  }
  // A panel made anew, after a change of the defines.
  void Rebuild()
  {
    // The old panel goes before the new one is made. Assigning directly would build the second
    // while the first still has its widgets in the interface.
    m_pView.reset();
    m_pView = std::make_unique<CProvinceView>(m_pIdler.get(), m_pCity.get());
  }
  static void SetLevels(std::vector<std::pair<char const*, int>> const& levels)
  {
    // All merchants are set to 0 first, so the list passed in describes the centre completely. The
    // total is worked out at the end, because the free places are taken from it and not from the
    // single levels.
    for (auto const& [index, merchant] : Centre().GetMerchants())
      Centre().AccessMerchant(merchant.GetCountry())->SetLevel(0);
    for (auto const& [tag, level] : levels)
      Centre().AccessMerchant(Tag(tag))->SetLevel(level);
    Centre().CalculateTotalLevel();
  }
  static char const* Extra(int i)
  {
    // The strings live in a static vector that is filled once and not changed afterwards, so the
    // returned pointers stay valid for the whole run.
    static std::vector<std::string> tags;
    if (tags.empty())
      for (int k = 0; k < EXTRA_COUNTRIES; ++k)
        tags.push_back(std::string("XA") + static_cast<char>('A' + k));
    return tags[static_cast<size_t>(i)].c_str();
  }
  int ShownIn(int row) const
  {
    int shown = 0;
    for (CQRIcon* shield : Page().GetRow(row))
      shown += Shown(shield) ? 1 : 0;
    return shown;
  }
  // A widget of the page by the name it was made or attached under.
  CQRIcon* Icon(std::string const& name) const
  {
    // Null if the name is unknown or belongs to another kind of widget. Shown takes null as
    // hidden, so a positive check fails cleanly.
    return dynamic_cast<CQRIcon*>(Market()->GetGuiObject(CString(name.c_str())));
  }
  CString Field(char const* box) const { return Market()->GetInstantTextBox(CString(box))->GetString(); }
  CToolTip Tip(CGuiObject* widget) const { return m_pView->GetToolTip(widget); }
};

TEST_F(CentreOfTradePage, TheRowsAndEnrouteIconsFollowTheDefines)
{
  // The sample's monopoly at 5 of 20 places, then the built-in 6.
  struct SCase
  {
    bool builtIn;
    // The top row has one shield for the monopoly; below it a row for level n holds 20 / n
    // shields, cut to whole numbers. With five rows that is 20/4 = 5, 20/3 = 6, 20/2 = 10 and 20;
    // a monopoly at 6 adds 20/5 = 4.
    std::vector<size_t> rows;
    char const* lastOfRow1;
  } const cases[] = {{false, {1, 5, 6, 10, 20}, "merchants_4_4"}, {true, {1, 4, 5, 6, 10, 20}, "merchants_5_3"}};
  for (SCase const& c : cases)
  {
    if (c.builtIn)
    {
      SetDefines({});
      // The rows are made together with the view, so a new monopoly level takes effect just in a
      // panel built after it.
      Rebuild();
    }
    CCenterOfTradeView& page = Page();
    ASSERT_EQ(page.GetRowCount(), static_cast<int>(c.rows.size()));
    for (size_t r = 0; r < c.rows.size(); ++r)
    {
      EXPECT_EQ(page.GetRow(static_cast<int>(r)).size(), c.rows[r]) << r;
      for (CQRIcon* shield : page.GetRow(static_cast<int>(r)))
        EXPECT_FALSE(Shown(shield));
    }
    // Three names from two schemes: the top shield is named by its row, the others by level and
    // place. Row 1 of five is level 4, so its last is "merchants_4_4"; with six rows it is level 5
    // and "merchants_5_3".
    EXPECT_EQ(Icon("merchants_level_0_0"), page.GetRow(0)[0]);
    EXPECT_EQ(Icon(c.lastOfRow1), page.GetRow(1).back());
    EXPECT_EQ(Icon("merchants_1_19"), page.GetRow(page.GetRowCount() - 1).back());
    // The merchants on the way: one icon per level, stepped from the start, hidden.
    ASSERT_EQ(page.GetEnrouteIcons().size(), c.rows.size());
    for (size_t j = 0; j < page.GetEnrouteIcons().size(); ++j)
    {
      CQRIcon* icon = page.GetEnrouteIcons()[j];
      EXPECT_EQ(Icon("enroute_" + std::to_string(j)), icon);
      // The first stands at x = 394 and each further one 20 to the right, so the fifth is at 394 +
      // 4 * 20 = 474.
      EXPECT_EQ(icon->GetPosition().x, 394 + 20 * static_cast<int>(j));
      EXPECT_EQ(icon->GetPosition().y, 268);
      EXPECT_FALSE(Shown(icon));
    }
  }
}

TEST_F(CentreOfTradePage, TheSampleCentreShowsWhoHoldsItAndWhatTheNextMerchantCosts)
{
  OpenPage();
  EXPECT_EQ(m_pView->GetCurrentPage(), 1);
  EXPECT_EQ(m_pView->GetProvince(), Province(2));
  CCenterOfTradeView& page = Page();
  // OSS at level 3, VAR at level 1, as the sample's start places them.
  ASSERT_EQ(page.GetRowCountries(2).size(), 1u);
  EXPECT_EQ(page.GetRowCountries(2)[0], Tag("OSS"));
  EXPECT_TRUE(Shown(Icon("merchants_3_0")));
  ASSERT_EQ(page.GetRowCountries(4).size(), 1u);
  EXPECT_EQ(page.GetRowCountries(4)[0], Tag("VAR"));
  EXPECT_TRUE(Shown(Icon("merchants_1_0")));
  EXPECT_FALSE(Shown(Icon("merchants_1_1")));
  CText free = CCreateText(__FILE__, __LINE__)(CString("COT_FREE_SLOT"));
  // Twenty places less the levels 3 and 1 leave 16.
  free.Set(CString("NUM"), CString("16"));
  EXPECT_EQ(Field("free_slots"), free.GetString(CSettings::AccessInstance()->GetTextFormatCondition()));
  CCountry& var = Vardemark();
  EXPECT_EQ(Field("totalvalueoftrade_value"), CString(Centre().GetTotalValue(), 2));
  EXPECT_EQ(Field("valueofourtrade_value"), CString(Centre().GetMerchant(Tag("VAR"))->GetValue(), 2));
  EXPECT_EQ(Field("merchant_cost"), CString(var.GetMerchantCost(&Centre()), 2));
  EXPECT_EQ(Field("merchant_successchance"), CString(CFixedPoint(var.GetPlacementChance(&Centre())), 2) + CString("%"));
  TButton* send = Market()->GetButton(CString("send_merchant_button"));
  EXPECT_EQ(send->GetState() != BUTTON_DISABLED, var.CanPlaceMerchant(&Centre()));
  // The button's frames begin at 1 while priorities begin at 0, hence the added one.
  EXPECT_EQ(Market()->GetButton(CString("autosend_priorities"))->GetFrame(),
            Centre().GetMerchant(Tag("VAR"))->GetPriority() + 1);

  // The free places are written again only when the total level changes.
  int const writes = page.GetFreeSlotWrites();
  // Nothing has changed since the frame before, so this update must not write the text again.
  m_pView->Update(0.0f);
  EXPECT_EQ(page.GetFreeSlotWrites(), writes);
  SetLevels({{"OSS", 3}, {"VAR", 1}, {"KEL", 4}, {"TIR", 2}, {"SOL", 3}});
  m_pView->Update(0.0f);
  EXPECT_EQ(page.GetFreeSlotWrites(), writes + 1);
  // The levels now add up to 3 + 1 + 4 + 2 + 3 = 13, which leaves 7 of 20.
  free.Set(CString("NUM"), CString("7"));
  EXPECT_EQ(Field("free_slots"), free.GetString(CSettings::AccessInstance()->GetTextFormatCondition()));
  EXPECT_EQ(page.GetRowCountries(2), (std::vector<CCountryTag>{Tag("OSS"), Tag("SOL")})) << "ascending index";
}

TEST_F(CentreOfTradePage, RowsShowOneMonopolyAndNoMoreThanTheirShieldsAtTheirSpacing)
{
  OpenPage();
  CCenterOfTradeView& page = Page();
  // Two monopolies and one past it: the first in index order holds the top row; level 0 none.
  SetLevels({{"OSS", 5}, {"KEL", 7}, {"VAR", 0}});
  m_pView->Update(0.0f);
  EXPECT_EQ(page.GetRowCountries(0), (std::vector<CCountryTag>{Tag("OSS")}));
  EXPECT_EQ(ShownIn(0), 1);
  // The second monopolist is left out altogether; it does not slip into a lower row.
  for (int row = 1; row < page.GetRowCount(); ++row)
    EXPECT_EQ(ShownIn(row), 0) << row;

  // Rows of 10 (level 2), 3 (level 3) and 15 (level 1) countries; 20 at level 1 of 21 fill
  // the row and the rest are skipped.
  struct SRow
  {
    int level;
    int countries;
    int shown;
    // Distance between shields by the number of countries shown: 3 are set wide, 10 medium and 15
    // or more narrow, so that a full row still fits.
    int step;
  } const rows[] = {{2, 10, 10, CCenterOfTradeView::MEDIUM_STEP},
                    {3, 3, 3, CCenterOfTradeView::LARGE_STEP},
                    {1, 15, 15, CCenterOfTradeView::SMALL_STEP},
                    {1, 21, 20, CCenterOfTradeView::SMALL_STEP}};
  char const* const sample[] = {"VAR", "OSS", "KEL", "TIR", "SOL"};
  for (SRow const& r : rows)
  {
    std::vector<std::pair<char const*, int>> levels;
    // The five sample countries come first and the added ones fill up. The largest case needs 21 -
    // 5 = 16 of them, exactly EXTRA_COUNTRIES; a bigger case would need more.
    for (int i = 0; i < r.countries; ++i)
      levels.push_back({i < 5 ? sample[i] : Extra(i - 5), r.level});
    SetLevels(levels);
    m_pView->Update(0.0f);
    int const row = page.GetRowCount() - r.level;
    EXPECT_EQ(ShownIn(row), r.shown) << r.countries;
    // The start is looked up by row, not by level, and read from the interface files.
    CPositionType* start = dynamic_cast<CPositionType*>(sWin.gui->GetGuiType(CString(("merchants_level_" + std::to_string(row)).c_str())));
    ASSERT_NE(start, nullptr);
    std::vector<CQRIcon*> const& shields = page.GetRow(row);
    // Goes over the whole row, hidden shields included: the spacing is applied to each of them and
    // not just to those in use.
    for (size_t j = 0; j < shields.size(); ++j)
      EXPECT_EQ(shields[j]->GetPosition().x, start->GetPosition().x + r.step * static_cast<int>(j)) << r.countries << " " << j;
  }
}

TEST_F(CentreOfTradePage, ShieldsTellWhoHoldsThemAndThePlayersChanceToPushThemOut)
{
  OpenPage();
  CCenterOfTradeView& page = Page();
  CQRIcon* ours = Icon("merchants_1_0");
  CQRIcon* rival = Icon("merchants_3_0");
  std::string const instant = Tip(ours).m_Instant.GetStdString();
  EXPECT_EQ(instant.rfind("Vardemark\n", 0), 0u) << instant;
  // Compares just the first twelve characters of the text, the part ahead of anything that depends
  // on the centre.
  EXPECT_NE(instant.find(English("MERCHANT_SHIELD").substr(0, 12)), std::string::npos) << instant;
  EXPECT_TRUE(Tip(ours).m_Delayed.IsEmpty());
  CToolTip const oss = Tip(rival);
  EXPECT_EQ(oss.m_Instant.GetStdString().rfind("Ossmeria\n", 0), 0u);
  std::string const delayed = oss.m_Delayed.GetStdString();
  // The player's chance against this rival, coloured and with two decimals. The following check
  // expects the rival's name in brackets at the end of a line.
  EXPECT_NE(delayed.find(": \xA7G" "50.00%\xA7W\n"), std::string::npos) << delayed;
  EXPECT_NE(delayed.find("(Ossmeria)\n"), std::string::npos) << delayed;
  // A hidden shield past the row's countries: nothing.
  EXPECT_TRUE(Tip(Icon("merchants_1_1")).m_Instant.IsEmpty());

  // The seat's owner embargoes Vardemark: the shield stays, disabled, with the embargo alone.
  Tag("OSS").GetCountry()->GetRelation(Tag("VAR"))->SetEmbargoing(true);
  // The embargo is set on the relation directly, and the update carries it to the shields. The
  // country keeps its level and its row; just the look and the texts change.
  m_pView->Update(0.0f);
  EXPECT_TRUE(Shown(ours));
  EXPECT_EQ(ours->GetState(), BUTTON_DISABLED);
  EXPECT_EQ(rival->GetState(), BUTTON_UP);
  EXPECT_EQ(Tip(ours).m_Instant.GetStdString(), "Vardemark");
  EXPECT_EQ(Tip(ours).m_Delayed.GetStdString(), English("COTEMBARGO"));
  EXPECT_EQ(page.GetRowCountries(4)[0], Tag("VAR"));
}

TEST_F(CentreOfTradePage, TheButtonsPostTheirOrdersAndTheMerchantsOnTheWayShow)
{
  OpenPage();
  CCenterOfTradeView& page = Page();
  TButton* send = Market()->GetButton(CString("send_merchant_button"));
  // Allowed: one order; the tooltip the order and its cost.
  Vardemark().ChangeTreasury(CFixedPoint(100000));
  m_pView->Update(0.0f);
  // If the model refuses, the message carries its reason, as the checks below would otherwise fail
  // without saying why.
  ASSERT_TRUE(Vardemark().CanPlaceMerchant(&Centre())) << Vardemark().GetNoMerchantReason(&Centre()).GetStdString();
  EXPECT_NE(send->GetState(), BUTTON_DISABLED);
  EXPECT_EQ(Tip(send).m_Instant.GetStdString().rfind(English("SEND_MERCHANT") + "(", 0), 0u);
  EXPECT_EQ(Tip(send).m_Delayed.GetStdString().rfind(English("MERCHANT_PLACEMENT_CHANCE") + ": ", 0), 0u);
  // One level short of the monopoly without the technology for one: the model keeps the button
  // off; where it is on all the same (the frame before the next update), no chance line.
  ASSERT_FALSE(Vardemark().GetTechnologyStatus()->MayHaveMonopoly());
  // Level 4 where the monopoly is 5. The next merchant would reach the monopoly, which the
  // technology does not allow yet.
  SetLevels({{"OSS", 3}, {"VAR", page.GetRowCount() - 1}});
  m_pView->Update(0.0f);
  EXPECT_EQ(send->GetState(), BUTTON_DISABLED);
  // Set by hand to reach a state that lasts a single frame in play. The text must cope with it and
  // leave the chance out.
  send->SetState(BUTTON_UP);
  EXPECT_EQ(Tip(send).m_Instant.GetStdString().rfind(English("SEND_MERCHANT") + "(", 0), 0u);
  EXPECT_TRUE(Tip(send).m_Delayed.IsEmpty()) << Tip(send).m_Delayed.GetStdString();
  // Back to the levels of the start, so that the merchant may be sent again.
  SetLevels({{"OSS", 3}, {"VAR", 1}});
  m_pView->Update(0.0f);
  page.SendMerchant();
  EXPECT_EQ(gPosted, (std::vector<std::string>{"send_merchant VAR province 2"}));
  // Not allowed: nothing, and the tooltip the reason alone.
  gPosted.clear();
  // Far more than was added, so the treasury is deep in debt and the cost cannot be met.
  Vardemark().ChangeTreasury(CFixedPoint(-200000));
  m_pView->Update(0.0f);
  ASSERT_FALSE(Vardemark().CanPlaceMerchant(&Centre()));
  EXPECT_EQ(send->GetState(), BUTTON_DISABLED);
  // Called past the disabled button: SendMerchant checks the permission itself and does not rely
  // on the button being off.
  page.SendMerchant();
  EXPECT_TRUE(gPosted.empty());
  EXPECT_EQ(Tip(send).m_Instant, Vardemark().GetNoMerchantReason(&Centre()));
  EXPECT_TRUE(Tip(send).m_Delayed.IsEmpty());

  // The priority steps 4 -> 1 and 2 -> 3 and posts the new one less one.
  TButton* priority = Market()->GetButton(CString("autosend_priorities"));
  // The frames run from 1 to 4 and start over. From 4 the next is 1, posted as priority 0; from 2
  // it is 3, posted as 2.
  priority->SetFrame(4);
  page.ChangePriority();
  EXPECT_EQ(priority->GetFrame(), 1);
  priority->SetFrame(2);
  page.ChangePriority();
  EXPECT_EQ(priority->GetFrame(), 3);
  EXPECT_EQ(gPosted, (std::vector<std::string>{"change_cot_priority VAR province 2 priority 0",
                                                "change_cot_priority VAR province 2 priority 2"}));

  // Five merchants on the way: five icons, the label, an arrival date each; none: all hidden.
  CInstantTextBox* label = Market()->GetInstantTextBox(CString("merchantsenroute_label"));
  EXPECT_FALSE(Shown(label));
  CCoTMerchant& var = *Centre().AccessMerchant(Tag("VAR"));
  // Arrivals on the first of the months 2 to 6 of 1500, in rising order. The icon at index 2
  // therefore stands for the third, 1500.4.1.
  for (int k = 0; k < 5; ++k)
    var.AddEnroute(CQRVDate(CString(("1500." + std::to_string(k + 2) + ".1").c_str())));
  m_pView->Update(0.0f);
  for (CQRIcon* icon : page.GetEnrouteIcons())
    EXPECT_TRUE(Shown(icon));
  EXPECT_TRUE(Shown(label));
  std::string const third = Tip(page.GetEnrouteIcons()[2]).m_Instant.GetStdString();
  EXPECT_NE(third.find(CQRVDate(CString("1500.4.1")).GetLongQRVString().GetStdString()), std::string::npos) << third;
  EXPECT_NE(Tip(Market()->GetIcon(CString("icon_enroute_merchant"))).m_Instant.GetStdString().find('5'), std::string::npos);
  // Leaves two merchants, so the icon at index 3 has no arrival behind it any more and must answer
  // with nothing instead of reading past the list.
  while (var.GetNumberEnroute() > 2)
    var.DeleteEnroute();
  m_pView->Update(0.0f);
  EXPECT_TRUE(Tip(page.GetEnrouteIcons()[3]).m_Instant.IsEmpty()) << "past the list's end";
  while (var.GetNumberEnroute() > 0)
    var.DeleteEnroute();
  m_pView->Update(0.0f);
  for (CQRIcon* icon : page.GetEnrouteIcons())
    EXPECT_FALSE(Shown(icon));
  EXPECT_FALSE(Shown(label));

  // The fixed texts.
  EXPECT_EQ(Tip(Market()->GetButton(CString("Back_Button"))).m_Instant.GetStdString(), English("MERCHANT_BACK"));
  CToolTip const ledger = Tip(Market()->GetButton(CString("ledger_shortcut")));
  EXPECT_EQ(ledger.m_Instant.GetStdString(), English("LEDGER_SHORTCUT_SHORT") + "\n");
  EXPECT_EQ(ledger.m_Delayed.GetStdString(), English("LEDGER_SHORTCUT_LONG") + "\n");
}

TEST_F(CentreOfTradePage, TheValueListsItsProvincesHighestFirstAndSumsTheRest)
{
  OpenPage();
  CGuiObject* total = Market()->GetInstantTextBox(CString("totalvalueoftrade_value"));
  // A reference to the centre's live list, because the test lengthens it below. Each case launches
  // a new game, so the added entries do not reach another one.
  CList<CProvince*>& provinces = Centre().GetProvinces();
  ASSERT_FALSE(provinces.IsEmpty());
  CProvince* first = *provinces.GetHead();
  // Counts how often a piece of text occurs, moving on by one character after each find.
  auto count = [](std::string const& text, std::string const& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
      ++n;
    return n;
  };
  // Pads the list with its first province until it has the wanted size and then asks for the
  // tooltip. It can just grow, so the sizes have to be asked for in rising order.
  auto lines = [&](int size) {
    while (provinces.GetSize() < size)
      provinces.Append(first);
    return Tip(total).m_Instant.GetStdString();
  };
  // The sample's provinces in value order.
  std::string text = Tip(total).m_Instant.GetStdString();
  EXPECT_EQ(count(text, "\n"), static_cast<size_t>(provinces.GetSize()));
  // The lowest trade value among the sample's provinces, taken before the list is padded. The last
  // line of the test expects it to be above zero.
  float last = 1e9f;
  for (auto it = provinces.GetHead(); it.IsValid(); ++it)
    last = std::min(last, (*it)->GetTradeValue().Get());
  text = lines(24);
  // With 24 entries each still has its own line, and there is no line for the rest.
  EXPECT_EQ(count(text, "\n"), 24u);
  EXPECT_EQ(count(text, English("OTHERS_IN_COT")), 0u);
  text = lines(30);
  // With 30 entries the first 20 are listed and the other 10 share one closing line, which makes
  // 21 lines.
  EXPECT_EQ(count(text, "\n"), 21u);
  EXPECT_NE(text.find("- #10 " + English("OTHERS_IN_COT") + "\n"), std::string::npos) << text;
  EXPECT_GT(last, 0.0f);
}

TEST_F(CentreOfTradePage, ADissolvedCentreTakesThePanelBack)
{
  OpenPage();
  ASSERT_EQ(m_pView->GetCurrentPage(), 1);
  CCenterOfTrade* centre = Province(2)->GetCenterOfTrade();
  // The seat gets the null centre, as when a centre is dissolved while the player looks at it. The
  // page must not rely on the centre it was opened with.
  Province(2)->SetCenterOfTrade(CNullCenter::GetNullCenter());
  // Asked before the next update, while the page still stands open without a centre; even the back
  // button has no text then.
  EXPECT_TRUE(Tip(Market()->GetButton(CString("Back_Button"))).m_Instant.IsEmpty());
  m_pView->Update(0.0f);
  EXPECT_EQ(m_pView->GetCurrentPage(), 0);
  // The update leaves by itself for the province remembered when the page was opened, the same way
  // Back does.
  EXPECT_EQ(m_pView->GetProvince(), Province(1));
  EXPECT_FALSE(Page().IsShown());
  // The centre is put back into its seat, so the game is taken down in the state in which it was
  // built.
  Province(2)->SetCenterOfTrade(centre);
}
} // namespace
