// The interface tooltip chain of the running game over real widgets: the widgets of a small
// layout file carry the names and scopes the chain tests, the sample world's VAR is the player,
// and every text with named values echoes its key and values ("KEY{NAME=value}"), so each case
// reads which branch answered and with what. A key without values echoes itself.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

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
#include "engine/frame/startupservices.h"
#include "engine/graphics/displaywindow.h"
#include "engine/gui/button.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/icon.h"
#include "engine/session/commandfactory.h"
#include "engine/session/session.h"
#include "engine/frame/version.h"
#include "game/app/launchgame.h"
#include "game/app/qrvapplication.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/distributionsetting.h"
#include "game/country/envoy.h"
#include "game/country/leader.h"
#include "game/country/ledger.h"
#include "game/map/province.h"
#include "game/military/unitorders.h"
#include "game/rules/culture.h"
#include "game/rules/defines.h"
#include "game/rules/staticmodifier.h"
#include "game/rules/timedmodifier.h"
#include "game/rules/triggeredmodifier.h"
#include "game/screens/provinceview.h"
#include "game/script/event.h"
#include "game/script/eventmanager.h"
#include "game/script/eventscope.h"
#include "game/diplomacy/war.h"
#include "game/rules/ideas.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/qrvgui.h"
#include "game/ingame/tooltips.h"
#include "game/map/province.h"
#include "game/military/combat.h"
#include "game/military/combatmanager.h"
#include "game/military/siegecombat.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/military/unitlist.h"
#include "game/screens/countryview.h"
#include "game/screens/economyview.h"
#include "game/screens/eventwindowview.h"
#include "game/screens/peaceview.h"
#include "game/screens/siegeview.h"
#include "game/screens/unitview.h"
#include "game/rules/defines.h"
#include "game/rules/ruledatabases.h"
#include "game/rules/subunitdefinition.h"
#include "game/state/commandinit.h"
#include "game/state/gamestate.h"
#include "game/state/statedigest.h"
#include "game/worldmap/qrvgraphics.h"
#include "platform/d3d9/prefs.h"
#include "platform/shell/sdlbackend.h"
#include "platform/win32/debug.h"
#include "platform/win32/window.h"
#include "tools/headless/samplebattles.h"

namespace
{
namespace fs = std::filesystem;
// The placement cases are worked out from this height: the box changes sides at 0.8 of it, which
// is 192 of 240. A change of kHeight therefore also needs new numbers where the first test hovers
// at y 192 and 193.
constexpr int kWidth = 320, kHeight = 240;

// Display settings of a plain window at the test size, without multisampling. The graphics are
// built from this object by reference, so the fixture keeps it on the heap and deletes it after
// them.
class CTestSettings : public CGraphicsSettings
{
public:
  CTestSettings()
  {
    SetFullscreen(false);
    SetSize(CPoint<int>(kWidth, kHeight));
    _nMultisampling = 0;
  }
};

// The texts of the keys with named values, echoing them.
char const kEchoTable[] =
    "STAB_IRO;STAB_IRO{VALUE=$VALUE$}\n"
    "MANPOWER_IRO;MANPOWER_IRO{CURRENT=$CURRENT$ MAX=$MAX$ USED=$USED$ NEED=$NEED$}\n"
    "MANPOWER_DRO;MANPOWER_DRO{BASE=$BASE$}\n"
    "PRIMARYCULTURE;PRIMARYCULTURE{CULTURE=$CULTURE$ GROUP=$GROUP$}\n"
    "BOOST_BUTTON;BOOST_BUTTON{COST=$COST$ EFFECT=$EFFECT$}\n"
    "TAKE_BANK_LOAN;TAKE_BANK_LOAN{AMOUNT=$AMOUNT$ SUPPORT=$SUPPORT$}\n"
    "WARTAX_TIP_DELAYED;WARTAX_TIP_DELAYED{TIME=$TIME$}\n"
    "CITYSIZE;CITYSIZE{WHERE=$WHERE$}\n"
    "DIPLOMAT_IRO;DIPLOMAT_IRO{CURRENT=$CURRENT$}\n"
    "RECRUIT_ADMIRAL_IRO;RECRUIT_ADMIRAL_IRO{COST=$COST$}\n"
    "RECRUIT_CANT_AFFORD;RECRUIT_CANT_AFFORD{COST=$COST$}\n"
    "DISCIPLINE_SHORT;DISCIPLINE_SHORT{DISC=$DISC$}\n";

// The cases share one running world, built once for the suite and held in static members. What a
// case changes and doesn't put back is seen by the cases after it, which is why many of them
// restore wars, owners, envoys or the player. Views and leaders that live on a case's stack must
// be unregistered before the case ends, as the shared idler or unit would keep pointing at them.
class Tooltips : public ::testing::Test
{
protected:
  // Builds the services, then the window, the graphics, the interface, the rules, the game and
  // last the idler, since the later steps take the earlier objects as arguments. A failed ASSERT
  // returns from here at once and leaves the remaining pointers null, which the teardown has to
  // cope with.
  static void SetUpTestSuite()
  {
    // mkdtemp writes the folder's final name over the X's, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/tooltipsXXXXXX";
    sFolder = mkdtemp(pattern);
    // The game runs on a scratch copy of the data, so whatever it writes beside its data stays out
    // of the source tree. The recursive option is needed because the files read below lie in
    // subfolders such as interface.
    fs::copy(fs::path(PROJECT_SOURCE_DIR) / "data", sFolder / "data", fs::copy_options::recursive);
    sPrevious = fs::current_path();
    // The interface files below are named relative to the data folder, so the working directory
    // has to change before the first of them is read. The folder left here is kept in sPrevious
    // for the teardown.
    fs::current_path(sFolder / "data");
    Halvik::setLayerLogPath(TEST_BINARY_DIR "/qldx-tooltips.txt");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    Halvik::Prefs::me().setDefaultsFilename(PROJECT_SOURCE_DIR "/platform/d3d9/defaults.plist");
    Halvik::Prefs::me().setUserPreferencesFilename(TEST_BINARY_DIR "/no-such-preferences.plist");
    Halvik::InstallWindowBackend(&Backend());
    CSystem::Destroy();
    CSystem::SetInstance(new CMSWIN_DX_System);
    CLogger::SetInstance(new CNullLogger);
    CDirectorySettings::Init();
    CBlob echo;
    // The size is that of the array less one, which leaves out the literal's closing zero byte. A
    // row is a key, a semicolon and the text with its $NAME$ places, so a hover shows both the key
    // chosen and the values put in.
    echo.Append(kEchoTable, static_cast<unsigned long>(sizeof kEchoTable - 1));
    CTextDatabase::InitFromBlob(echo, STextFormatCondition::ENGLISH);
    InitOrders();
    sWindow = Windows::CreateWindowExA(0, "test", "Tooltips", Windows::WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr,
                                       nullptr, nullptr, nullptr);
    ASSERT_NE(sWindow, nullptr);
    sGraphicsSettings = new CTestSettings();
    // The graphics draw into the window made above and take their size from the test settings. The
    // .gfx files are read into them next, and InitGraphics runs once the four are in.
    sGraphics = new CQRVGraphics(sWindow, *sGraphicsSettings);
    for (char const* file : {"interface/bitmapfonts.gfx", "interface/gallery.gfx", "interface/ingame.gfx", "interface/military.gfx"})
    {
      CReader reader(new CTextLexer(CString(file)), "UNNAMED_SESSION");
      sGraphics->Read(reader);
    }
    sGraphics->InitGraphics();
    sGui = new CQRVGui(*sGraphics, sGuiSettings);
    // The probe's layout isn't part of the copied data, so it is named through the source folder.
    // The string must outlive the loop below, which holds a bare pointer to its characters.
    std::string const probe = PROJECT_SOURCE_DIR "/tests/game/ingame/fixtures/tooltips.gui";
    for (char const* file : {"interface/gallery.gui", "interface/dialogs.gui", "interface/ingame.gui", "interface/military.gui", probe.c_str()})
    {
      CReader reader(new CTextLexer(CString(file)), "UNNAMED_SESSION");
      sGui->Read(reader);
      // Unlike the .gfx files, a layout with a parse error stops the suite here with the file's
      // name and the reader's errors, before cases could fail on widgets that were not read.
      ASSERT_TRUE(reader.IsOk()) << file << ": " << reader.GetErrors().GetStdString();
    }
    sGui->InitGUI();
    sSettings = new CSettings;
    sApplication = new CQRVApplication(nullptr, *sSettings);
    // The defines and rule databases are loaded before the game is reset and launched, because the
    // launch looks VAR up in the country database. The cases read the same defines to build the
    // texts they expect.
    LoadDefines();
    sApplication->LoadDatabases();
    sApplication->ResetGame(true);
    CString error;
    // The world stands on 1 January 1500 with VAR as the player. Dates used by the cases, such as
    // the modifiers ending in 1501 and 1502, are chosen later than this day.
    ASSERT_TRUE(LaunchGame(*sApplication, CQRVDate(CString("1500.1.1")),
                           CCountryDataBase::AccessInstance()->GetTag(CString("VAR")), 1, error))
        << error.GetStdString();
    CMultiplayerConfiguration configuration;
    sIdler = new CInGameIdler(*sGraphics, *sGui, *sApplication, false, configuration);
    sIdler->RestoreDeviceObjects();
    // The probe is created in the idler's own set of windows, so the idler has to exist first. The
    // fixture keeps the pointer for finding widgets and doesn't delete the window itself.
    sProbe = sGui->CreateFixedWindow(CString("tooltip_probe"), sIdler->GetSet());
    ASSERT_NE(sProbe, nullptr);
    // Set once the world is up: from here on the hovers run with random draws forbidden. The
    // battle case lifts the ban while its days are fought and sets it again before it hovers.
    CRandom::SetForBidden(true);
  }
  static void TearDownTestSuite()
  {
    // The teardown also runs after a setup that stopped halfway. Deleting a null pointer does
    // nothing, but calling a method on one is not allowed, hence the test here and not at the
    // deletes.
    if (sIdler != nullptr)
      sIdler->FreeDeviceObjects();
    delete sIdler;
    // Objects go in the reverse order of their making: the idler refers to the application, the
    // interface and the graphics, and the interface was built on the graphics.
    delete sApplication;
    delete sSettings;
    delete sGui;
    delete sGraphics;
    delete sGraphicsSettings;
    Windows::DestroyWindow(sWindow);
    Halvik::InstallWindowBackend(nullptr);
    DeInitOrders();
    CDirectorySettings::Deinit();
    CLexer::DestroyTokens();
    CTextDatabase::SetInstance(nullptr);
    CLogger::SetInstance(nullptr);
    // The working directory leaves the scratch copy before that copy is removed.
    fs::current_path(sPrevious);
    fs::remove_all(sFolder);
  }
  static Halvik::CSdlWindowBackend& Backend()
  {
    // A local static is made at the first call and lasts until the process ends, so the installed
    // pointer stays good until the teardown installs null. The empty function means that SDL
    // events are handed to nobody.
    static Halvik::CSdlWindowBackend backend{std::function<void(const SDL_Event&)>()};
    return backend;
  }

  // The probe's widget of that name, with the scope, its window at y.
  CGuiObject* Widget(char const* name, char const* scope = "", short y = 10)
  {
    // The window stays where the last call put it, so a move and a redraw are needed just when y
    // differs. After a hover at y 193 the next one with the default moves it back to 10, and the
    // many hovers at 10 in a row cost no drawing.
    if (sProbe->GetPosition().y != y)
    {
      sProbe->MoveTo(CVector2<short>(20, y));
      Draw();  // a widget's place on the screen is where it was drawn last
    }
    // Buttons are searched before icons, so a button would win if the layout had both under one
    // name.
    CGuiObject* widget = sProbe->GetButton(CString(name));
    if (widget == nullptr)
      widget = sProbe->GetIcon(CString(name));
    // EXPECT reports the missing widget but lets the case go on, so the null has to be caught here
    // and once more in Hover, which then returns an empty tooltip.
    EXPECT_NE(widget, nullptr) << name;
    if (widget != nullptr)
      widget->SetScope(CString(scope));
    return widget;
  }
  // Draws one whole frame of the interface, the ordinary objects first and those in front after
  // them. Widget needs it after a move, as the chain would otherwise place the box by the old
  // position.
  static void Draw()
  {
    sGraphics->BeginScene(true);
    sGraphics->Render2dObjectsToScreen(false);
    sGraphics->RenderAlwaysInFrontObjectsToScreen(false);
    sGraphics->EndScene();
  }
  // Sets up the widget and asks the idler the way a resting mouse would. The scope is written on
  // each call, so the default "" also wipes what an earlier hover left on the same widget.
  CToolTip Hover(char const* name, char const* scope = "", short y = 10)
  {
    CGuiObject* widget = Widget(name, scope, y);
    return widget != nullptr ? sIdler->GetInterfaceToolTip(widget) : CToolTip();
  }
  // Looks the player up anew at each call. After SetPlayer, as in the recruit case, it gives the
  // new country, while a reference taken before still means the old one.
  static CCountry& Player() { return *CCurrentGameState::AccessInstance().GetPlayer().GetCountry(); }
  // The immediate text of a tooltip. The text shown after a delay is m_Delayed and is compared
  // separately where it matters.
  static std::string Instant(CToolTip const& tooltip) { return tooltip.m_Instant.GetStdString(); }

  inline static fs::path sFolder, sPrevious;
  inline static Windows::HWND sWindow = nullptr;
  inline static CTestSettings* sGraphicsSettings = nullptr;
  inline static CQRVGraphics* sGraphics = nullptr;
  inline static CGUISettings sGuiSettings;
  inline static CQRVGui* sGui = nullptr;
  inline static CSettings* sSettings = nullptr;
  inline static CQRVApplication* sApplication = nullptr;
  inline static CInGameIdler* sIdler = nullptr;
  inline static CFixedWindow* sProbe = nullptr;
};

// Which row answers a widget, what it says, and where the box goes.
TEST_F(Tooltips, TheFirstMatchingRowAnswersAndTheBoxIsPlacedAgainstTheWidget)
{
  // The placement cases count on a display window of the test's height. Without these two checks a
  // wrong height would look like a fault in the 192 and 193 cases further down.
  ASSERT_NE(sIdler->GetDisplayWindow(), nullptr);
  ASSERT_EQ(sIdler->GetDisplayWindow()->GetHeight(), static_cast<unsigned>(kHeight));
  struct
  {
    char const* name;
    char const* scope;
    std::string instant, delayed;
  } const rows[] = {
      {"closebutton", "", "CLOSE", ""},
      {"closebutton", "hre_window", "CLOSE", ""},  // the close row comes before the empire's
      {"remove_unit_from_selection_button", "", "CLOSE", ""},
      {"closebutton", "outliner", "", ""},         // the outliner's row comes first
      {"shield", "", "", ""},                      // not a chat player: nothing further takes it
      {"ledger_button", "", "M_LEDGER_BUTTON", ""},
      {"hre_button", "", "M_HRE_BUTTON", ""},      // second half
      {"disbandbutton", "", "DISBAND_UNIT", "DISBAND_UNIT_DRO"},
      {"newunitbutton", "", "NEW_UNIT", "NEW_UNIT_DRO"},
      {"mergebutton", "", "MERGE_UNITS", "MERGE_UNITS_DRO"},
      {"reinforcebutton", "", "REINFORCE_UNITS", "REINFORCE_UNITS_DRO"},
      {"transferbutton", "", "TRANSFER_SUB", "TRANSFER_SUB_DRO"},
      {"menu_button", "", "M_MENU_BUTTON", ""},
      {"vatican_button", "", "M_VATICAN_BUTTON", ""},
      {"leader_maneuever", "", "MANEUEVER", ""},
      {"maneuver_icon", "", "MANEUEVER", ""},  // the same text in the second half
      {"leader_siege", "", "SIEGE", ""},
      {"consolidate_button", "", "CONSOLIDATE_BUTTON", ""},
      {"siege_town", "", "", ""},   // no siege window open: through to the end
      {"button_home", "", "M_HOME_BUTTON", ""},
      {"button_goto", "", "M_GOTO_BUTTON", ""},
      {"newunitbuttonremove_unit_from_selection_button", "", "", ""},
      {"no_such_row", "", "", ""},
      {"no_such_row", "ledger_temple", "", "ledger_temple"},  // a building cell: the scope's own text
      {"no_such_row", "ledger_fortress", "", "ledger_fortress"},  // any building of the rules
      {"no_such_row", "ledger_royal_court", "", "ledger_royal_court"},
      {"no_such_row", "ledger_fort", "", ""},                     // no such building
      {"no_such_row", "leader_view", "", ""},                // the leaders page, not registered
      {"button_speedup", "", "", ""},  // alone: no speed tooltip
      {"button_speeddown", "", "", ""},
  };
  for (auto const& row : rows)
  {
    CToolTip const tooltip = Hover(row.name, row.scope);
    EXPECT_EQ(Instant(tooltip), row.instant) << row.name << " " << row.scope;
    EXPECT_EQ(tooltip.m_Delayed.GetStdString(), row.delayed) << row.name << " " << row.scope;
    // The probe stands at x 20 and y 10, and a box hung below a widget is 64 further down, so the
    // expected corner is 20, 74. Flag 1 goes with a box below the widget, flag 0 with one at the
    // widget's own height.
    EXPECT_EQ(tooltip.m_nX, 20) << row.name;
    EXPECT_EQ(tooltip.m_nY, 10 + 64) << row.name << ": placed below, empty or not";
    EXPECT_EQ(tooltip.m_nFlags, 1) << row.name;
    // The inner call asks for the same place and scope again, so nothing is moved or redrawn and
    // it just returns the widget. The check also runs for rows that give no text.
    EXPECT_EQ(sIdler->GetTooltipObject(), Widget(row.name, row.scope)) << "remembered before any test";
  }

  // 0.8 x 240 = 192: at the line the box hangs 64 below, one pixel lower it stands above.
  CToolTip at = Hover("closebutton", "", 192);
  EXPECT_EQ(at.m_nY, 192 + 64);
  EXPECT_EQ(at.m_nFlags, 1);
  CToolTip lower = Hover("closebutton", "", 193);
  EXPECT_EQ(lower.m_nY, 193);
  EXPECT_EQ(lower.m_nFlags, 0);

  // The chat's shield is the chat's own tooltip, not placed.
  CToolTip const chat = Hover("shield", "chatplayer", 100);
  EXPECT_EQ(chat.m_nX, 0);
  EXPECT_EQ(chat.m_nY, 0);
  EXPECT_EQ(chat.m_nFlags, 1);

  // While the peace window is shown its rows answer every widget the earlier rows leave.
  CPeaceView peace(sIdler);
  // The window is shown and registered, then hidden while still registered. The ledger button
  // answers again after Hide alone, so it is being visible that counts and not the registration.
  peace.Show();
  sIdler->AccessTooltipOwners().peace = &peace;
  EXPECT_EQ(Instant(Hover("ledger_button")), "");
  EXPECT_EQ(Instant(Hover("hre_button")), "") << "the second half is not reached";
  EXPECT_EQ(Instant(Hover("closebutton")), "CLOSE") << "an earlier row still answers";
  peace.Hide();
  EXPECT_EQ(Instant(Hover("ledger_button")), "M_LEDGER_BUTTON");
  // The view lives on this case's stack. The pointer must be cleared before the case returns, or
  // the next hover would read a destroyed window.
  sIdler->AccessTooltipOwners().peace = nullptr;
}

TEST_F(Tooltips, TheTopBarReadsThePlayerAndTheForecastLeavesNoTrace)
{
  CCountry& player = Player();
  // Stability exactly 0: the plain delayed text, no breakdown.
  player.DecreaseStability(player.GetStability());
  ASSERT_EQ(player.GetStability(), CFixedPoint());
  CToolTip const calm = Hover("icon_stability");
  // Finding the text from the back with start position 0 can match just at the beginning, so this
  // is a "starts with" test. Whatever follows the first part is left open and is printed when the
  // check fails.
  EXPECT_EQ(Instant(calm).rfind("STAB_IRO{VALUE=+0}", 0), 0u) << Instant(calm);
  EXPECT_EQ(calm.m_Delayed.GetStdString(), "STAB_DRO");
  player.IncreaseStability(CFixedPoint(1));
  CToolTip const content = Hover("icon_stability");
  EXPECT_EQ(Instant(content).rfind("STAB_IRO{VALUE=+1}", 0), 0u) << Instant(content);
  EXPECT_NE(content.m_Delayed.GetStdString(), "STAB_DRO");
  player.DecreaseStability(CFixedPoint(1));

  // Pools in thousands of men, and the forecast leaves the state as it found it.
  CGameState& state = CCurrentGameState::AccessInstance();
  // One unit of the pool is a thousand men: 12.5 shows as 12,500 and 0.5 as 500, while 150 is
  // shortened to 150K. The blank after each number comes from the echo text before MAX, and it
  // stops CURRENT=500 from also matching 5000.
  struct
  {
    float pool;
    char const* shown;
  } const pools[] = {{150.0f, "CURRENT=150K "}, {12.5f, "CURRENT=12,500 "}, {0.5f, "CURRENT=500 "}, {0.0f, "CURRENT=0 "}};
  for (auto const& pool : pools)
  {
    player.SetManpower(CFixedPoint(pool.pool));
    // The digest is taken after the pool was set, so the test's own change isn't counted and a
    // difference can come from the hover alone. The pool is compared as well, which names the
    // likeliest culprit directly.
    uint32_t const before = GameStateDigest(state);
    CToolTip const manpower = Hover("icon_manpower");
    EXPECT_NE(Instant(manpower).find(pool.shown), std::string::npos) << Instant(manpower);
    EXPECT_EQ(player.GetManpower(), CFixedPoint(pool.pool));
    EXPECT_EQ(GameStateDigest(state), before) << "a hover changes nothing";
  }
  ASSERT_FALSE(player.GetUnits()->IsEmpty()) << "VAR starts with forces";
  EXPECT_EQ(Instant(Hover("icon_diplomat")).rfind("DIPLOMAT_IRO{CURRENT=", 0), 0u);
}

// A country without units needs nothing; an army on a fleet needs men but draws none now.
TEST_F(Tooltips, TheForecastCountsNeedOfEveryUnitAndUsageOfArmiesAshore)
{
  CCountry& player = Player();
  CCountry* empty = nullptr;
  CGameState& state = CCurrentGameState::AccessInstance();
  // The search takes the first country that exists but has no forces, starting at slot 1. The
  // ledger case further down expects slot 0 to name no country.
  for (int i = 1; i < state.GetMaxNumberOfCountries() && empty == nullptr; ++i)
    if (CCountry* country = state.GetCountryAt(i); country != nullptr && country->GetUnits()->IsEmpty())
      empty = country;
  ASSERT_NE(empty, nullptr);
  // With no unit to walk through, both sums must come out as exact zeros.
  tooltips::SManpowerForecast const none = tooltips::ForecastManpower(*empty);
  EXPECT_EQ(none.need, 0.0f);
  EXPECT_EQ(none.used, 0.0f);

  CArmy* army = nullptr;
  CNavy* navy = nullptr;
  // Takes the first army and the first fleet of the player. The casts are allowed because IsArmy
  // and IsNavy were asked just before.
  for (CUnit* unit : *player.GetUnits())
  {
    if (army == nullptr && unit->IsArmy())
      army = static_cast<CArmy*>(unit);
    if (navy == nullptr && unit->IsNavy())
      navy = static_cast<CNavy*>(unit);
  }
  ASSERT_NE(army, nullptr);
  ASSERT_NE(navy, nullptr);
  // Half-strength regiments need men.
  for (CSubUnit* regiment : *army)
    regiment->SetStrength(CFixedPoint(0.5f));
  // A pool of 100 stands for 100,000 men. With an empty pool there might be nothing to draw, and
  // the comparison of used men ashore and aboard would say nothing.
  player.SetManpower(CFixedPoint(100));
  tooltips::SManpowerForecast const ashore = tooltips::ForecastManpower(player);
  EXPECT_GT(ashore.used, 0.0f);
  // Puts the army on the fleet for one forecast and takes it off again before the results are
  // compared, so a failed check can't leave it aboard.
  army->SetLoadedOn(navy);
  tooltips::SManpowerForecast const aboard = tooltips::ForecastManpower(player);
  army->SetLoadedOn(nullptr);
  // Being at sea doesn't change what the regiments lack, just what they may draw now. The second
  // check asks for less and not for zero, since the player's other armies may still be drawing
  // ashore.
  EXPECT_EQ(aboard.need, ashore.need);
  EXPECT_LT(aboard.used, ashore.used);
}

TEST_F(Tooltips, ScopesThatNameNothingAnswerNothing)
{
  // Column three is the frame of the icon, which is what leader_type goes by: 1 is a general, 4 an
  // explorer, and 0 and 5 give no text. The other rows leave it at 0 and depend on the scope.
  struct
  {
    char const* name;
    char const* scope;
    int frame;
    std::string instant;
  } const rows[] = {
      {"leader_type", "", 1, "GENERAL"},
      {"leader_type", "", 4, "EXPLORER"},
      {"leader_type", "", 5, ""},
      {"leader_type", "", 0, ""},
      {"actual_slider", "foo", 0, ""},
      {"button_war_overview_item", "waroverview_0", 0, "WAR_OVERVIEW_SHORT"},
      {"button_war_overview_item", "waroverview_2", 0, "WAR_OVERVIEW_SHORT"},  // no war with it
      {"button_war_overview_item", "waroverview_99999", 0, "WAR_OVERVIEW_SHORT"},
      {"waroverview_value", "ZZZ", 0, ""},
      {"NewColSendButton", "", 0, ""},
      {"NewColSendButton", "-4", 0, ""},
      {"NewColSendButton", "999999", 0, ""},
      {"Days_Text_Value", "0", 0, ""},
  };
  for (auto const& row : rows)
  {
    // Widget is used and not Hover, because the frame has to be set between finding the widget and
    // asking for the tooltip.
    CGuiObject* widget = Widget(row.name, row.scope);
    // A leader_type row sets its frame even when it is 0. The row before it left the icon at 5, so
    // without this the last of the four would test 5 a second time.
    if (row.frame != 0 || std::string(row.name) == "leader_type")
      widget->SetFrame(row.frame);
    EXPECT_EQ(Instant(sIdler->GetInterfaceToolTip(widget)), row.instant) << row.name << " " << row.scope << " " << row.frame;
  }
}

TEST_F(Tooltips, TheBudgetSliderNamesItsSliderAndWithoutIncomeHasShareNothing)
{
  CEconomyView economy(CString("domesticpanel_economy"), *sIdler);
  // The sliders are looked up in the registered economy page, so the page has to be in its slot
  // before the hover. It is a local object, and the slot is emptied at the end of the case.
  sIdler->AccessTooltipOwners().pages[STooltipOwners::PAGE_ECONOMY] = &economy;
  EXPECT_FALSE(Hover("actual_slider", "stability").m_Instant.IsEmpty());
  EXPECT_EQ(Instant(Hover("actual_slider", "foo")), "") << "no slider of that name";
  // Without income the share is nothing, not a quotient by zero.
  struct
  {
    float position, income;
    int32_t raw;
  } const shares[] = {{10.0f, 0.0f, 0}, {0.0f, 0.0f, 0}, {10.0f, 20.0f, 500}, {-3.0f, 0.0f, 0}};
  for (auto const& share : shares)
    EXPECT_EQ(tooltips::SliderShare(share.position, share.income).GetRaw(), share.raw) << share.position << " " << share.income;
  sIdler->AccessTooltipOwners().pages[STooltipOwners::PAGE_ECONOMY] = nullptr;
}

// The overview and economy pages' read-outs, always about the player.
TEST_F(Tooltips, TheOverviewAndEconomyReadOutsReadThePlayer)
{
  CCountry& player = Player();
  CFixedPoint const badboy = player.GetBadboy();
  // A value with a fraction shows that two decimals are printed: 3.5 must appear as 3.50. Both
  // hovers are taken while it is set, and the old value is back before the first comparison.
  player.SetBadboy(CFixedPoint(3.5f));
  std::string const limit = tooltips::Format("%.2f", player.GetBadboyLimit().Get()).GetStdString();
  CToolTip const reputation = Hover("domestictext_reputation");
  CToolTip const label = Hover("label_reputation");
  player.SetBadboy(badboy);
  EXPECT_EQ(Instant(reputation), "3.50/" + limit);
  EXPECT_EQ(Instant(label), "3.50/" + limit);
  EXPECT_EQ(label.m_Delayed.GetStdString(), "");
  // Both coloured parts, whatever the descriptions hold.
  CModifier const& global = player.GetGlobalModifier();
  // The byte A7 opens a colour code, Y for the coloured part and W to end it. A hex escape in a
  // literal takes in as many hex digits as follow, which works here because neither letter is one.
  EXPECT_EQ(reputation.m_Delayed.GetStdString(),
            "BADBOY_DRO_1\xA7Y" + global.GetDescriptionFor(MT_badboy, CFixedPoint(1)).GetStdString() +
                "\xA7WBADBOY_DRO_2\xA7Y" + global.GetDescriptionFor(MT_badboy_limit, CFixedPoint(1)).GetStdString() +
                "\xA7W");

  CToolTip const inflation = Hover("domestictext_inflation");
  CToolTip const value = Hover("domestictext_inflation_value");
  // The heading and the number beside it are separate widgets that must give the same two texts,
  // so the second is compared with the first.
  EXPECT_EQ(inflation.m_Instant, player.GetInflationDescription());
  EXPECT_EQ(value.m_Instant, inflation.m_Instant);
  EXPECT_EQ(value.m_Delayed, inflation.m_Delayed);

  // Cost and effect are fixed numbers here and not read from the player, unlike the loan's amount
  // and interest below.
  EXPECT_EQ(Instant(Hover("boost_button")), "BOOST_BUTTON{COST=200 EFFECT=100}");
  CToolTip const loan = Hover("button_take_loan");
  EXPECT_EQ(Instant(loan), "TAKE_BANK_LOAN{AMOUNT=" + std::to_string(player.GetLoanSize()) +
                               " SUPPORT=5}\nINTEREST: " + std::to_string(player.GetBankLoanInterest()) + " %");
  EXPECT_EQ(loan.m_Delayed.GetStdString(), "");
}

TEST_F(Tooltips, TheCultureTooltipListsTheAcceptedCulturesByTheirKeys)
{
  CCountry& player = Player();
  CCulture const* primary = player.GetPrimaryCulture();
  ASSERT_NE(primary, nullptr);
  ASSERT_NE(primary->GetGroup(), nullptr);
  std::string const instant = "PRIMARYCULTURE{CULTURE=" + primary->GetTag().GetStdString() +
                              " GROUP=" + primary->GetGroup()->GetTag().GetStdString() + "}";
  // This is a copy of the list and not a reference, since the cases empty and refill the player's
  // own list. It is assigned back once they are done.
  CList<CCulture const*> const accepted = player.GetAcceptedCultures();
  // Two further cultures of the primary one's group are enough to show that the list has one line
  // for each and keeps their order.
  std::vector<CCulture*> others;
  for (CCulture* culture : primary->GetGroup()->GetCultures())
    if (culture != primary && others.size() < 2)
      others.push_back(culture);
  ASSERT_EQ(others.size(), 2u) << "the sample group holds three cultures";
  // Without accepted cultures the delayed text is the heading alone, with no line break after it.
  // With two, each adds a line break, a blank and its key.
  struct
  {
    std::vector<CCulture*> accepted;
    std::string delayed;
  } const cases[] = {
      {{}, "SECONDARYCULTURE"},
      {others, "SECONDARYCULTURE\n " + others[0]->GetTag().GetStdString() + "\n " + others[1]->GetTag().GetStdString()},
  };
  for (auto const& c : cases)
  {
    player.GetAcceptedCultures().RemoveAll();
    for (CCulture* culture : c.accepted)
      player.GetAcceptedCultures().Append(culture);
    CToolTip const culture = Hover("domestictext_culture");
    EXPECT_EQ(Instant(culture), instant);
    EXPECT_EQ(culture.m_Delayed.GetStdString(), c.delayed);
  }
  player.GetAcceptedCultures() = accepted;
  // A culture outside every group leaves the group out rather than reading through nothing.
  CCulture orphan(nullptr, CString("tooltip_orphan_culture"));
  // The orphan has a null group and lives on the stack. The real culture is put back right after
  // the hover, before any check, so the player isn't left pointing at an object that ends with
  // this case.
  player.SetPrimaryCulture(&orphan, false);
  std::string const orphaned = Instant(Hover("domestictext_culture"));
  player.SetPrimaryCulture(primary, false);
  // What stands after GROUP= is left open here. The next check adds that the old group's key
  // appears nowhere in the text.
  EXPECT_EQ(orphaned.rfind("PRIMARYCULTURE{CULTURE=tooltip_orphan_culture GROUP=", 0), 0u) << orphaned;
  EXPECT_EQ(orphaned.find(primary->GetGroup()->GetTag().GetStdString()), std::string::npos) << orphaned;
}

namespace
{
// Gives the static modifier database's slot to the test, to run a mod's data without a role.
struct SStaticModifierSlot : CRuleDataBaseInstance<CStaticModifierDataBase>
{
  // Returns a reference to the owning pointer itself, so that a caller can move the database out,
  // put another in and move the first one back.
  static std::unique_ptr<CStaticModifierDataBase>& Slot() { return _pInstance; }
};
}  // namespace

TEST_F(Tooltips, TheWarTaxButtonTellsTheStateAndAlwaysTheEffects)
{
  // Being allowed to take the taxes decides first, at war or not. After that peace comes before
  // taxes already raised, so not at war but still taxed gives WT_NOT_AT_WAR. At war, untaxed and
  // still not allowed has no key at all.
  struct
  {
    bool canTake, atWar, hasTaxes;
    char const* key;
  } const keys[] = {
      {true, true, false, "WARTAX_TIP"},  {false, true, true, "WT_HAS_TAX"},    {false, true, false, nullptr},
      {false, false, false, "WT_NOT_AT_WAR"}, {true, false, false, "WARTAX_TIP"}, {false, false, true, "WT_NOT_AT_WAR"},
  };
  for (auto const& k : keys)
  {
    char const* key = tooltips::WarTaxKey(k.canTake, k.atWar, k.hasTaxes);
    // Both sides turn null into an empty text. EXPECT_STREQ holds null and "" to be different, and
    // the failure message would have no text to print.
    EXPECT_STREQ(key != nullptr ? key : "", k.key != nullptr ? k.key : "") << k.canTake << k.atWar << k.hasTaxes;
  }

  CCountry& player = Player();
  ASSERT_FALSE(player.IsAtWar());
  CStaticModifier const* taxes = CStaticModifierDataBase::AccessInstance()->GetRole(SM_war_taxes);
  ASSERT_NE(taxes, nullptr);
  // The number of months is printed without decimals, as the tooltip does, and comes from the
  // defines, so a change of the rule data doesn't break the case.
  std::string const months =
      "WARTAX_TIP_DELAYED{TIME=" + CString(CDefines::AccessInstance()->GetValue(ECONOMY_WAR_TAX_MONTHS), 0).GetStdString() + "}";
  std::string const effects = taxes->GetFullDescription().GetStdString() + "\n" + months;
  // If the modifier had no description, the comparisons of the delayed text would still pass
  // without showing that the effects are listed. This stops the case first.
  ASSERT_NE(taxes->GetFullDescription().GetStdString(), "");
  CToolTip const peace = Hover("button_raise_war_taxes");
  EXPECT_EQ(Instant(peace), "WT_NOT_AT_WAR");
  EXPECT_EQ(peace.m_Delayed.GetStdString(), effects);

  CGameState& state = CCurrentGameState::AccessInstance();
  CCountry* enemy = CCountryDataBase::AccessInstance()->GetTag(CString("OSS")).GetCountry();
  ASSERT_NE(enemy, nullptr);
  // The war is put together by hand: into the state's list, then a party on each side. The
  // country's own war status isn't expected to follow by itself, so UpdateWarStatus is called
  // after the change.
  CWar* war = new CWar();
  war->SetName("War");
  state.GetCurrentWars().Append(war);
  war->AddAttacker(player.GetTag(), false, false);
  war->AddDefender(enemy->GetTag(), false, false);
  player.UpdateWarStatus();
  CToolTip const war_ = Hover("button_raise_war_taxes");
  // Data without the war tax modifier (a mod's) leaves its effects out.
  std::unique_ptr<CStaticModifierDataBase> kept = std::move(SStaticModifierSlot::Slot());
  SStaticModifierSlot::Slot() = std::make_unique<CStaticModifierDataBase>();
  CToolTip const modded = Hover("button_raise_war_taxes");
  SStaticModifierSlot::Slot() = std::move(kept);
  // The war is dissolved, then taken off the state's list and then deleted, as the list would
  // otherwise hold a dead pointer. Both countries are refreshed afterwards, and the checks wait
  // until the world is at peace again.
  war->Disband();
  state.GetCurrentWars().Remove(war);
  delete war;
  player.UpdateWarStatus();
  enemy->UpdateWarStatus();
  EXPECT_EQ(Instant(war_), "WARTAX_TIP");
  EXPECT_EQ(war_.m_Delayed.GetStdString(), effects);
  EXPECT_EQ(Instant(modded), "WARTAX_TIP");
  EXPECT_EQ(modded.m_Delayed.GetStdString(), months);
}

// A modifier icon names a triggered modifier first, then the player's last timed modifier of
// the name; a province icon the shown province's.
TEST_F(Tooltips, ModifierIconsShowTheTriggeredOneOrTheLastTimedOneOfTheName)
{
  CCountry& player = Player();
  CStaticModifierDataBase* statics = CStaticModifierDataBase::AccessInstance();
  CStaticModifier const* harvest = statics->GetStaticModifier(CString("good_harvest"));
  CStaticModifier const* plague = statics->GetStaticModifier(CString("plague"));
  ASSERT_NE(harvest, nullptr);
  ASSERT_NE(plague, nullptr);
  CTriggeredModifier const* press = CTriggeredModifierDataBase::AccessInstance()->GetTriggeredModifier(CString("printing_press"));
  ASSERT_NE(press, nullptr);
  // The icon's first answer depends on the triggered modifier holding for the player. If it
  // didn't, the timed one of the same name could answer and the check below would fail for the
  // wrong reason.
  ASSERT_TRUE(press->IsValid(player.GetTag())) << "the player meets it at the start";
  // A timed modifier of the triggered one's name.
  CStaticModifier pressTimed(CString("printing_press"));
  CQRVDate const early(CString("1501.3.4")), late(CString("1502.6.7"));
  CList<CTimedModifier*>& timed = player.GetTemporaryModifiers();
  // The good_harvest entries end in 1501 and 1502 with plague between them. The later one stands
  // behind the earlier in the list, so a search that stopped at the first would show 1501.3.4 and
  // fail.
  timed.Append(new CTimedModifier(&pressTimed, early));
  timed.Append(new CTimedModifier(harvest, early));
  timed.Append(new CTimedModifier(plague, early));
  timed.Append(new CTimedModifier(harvest, late));

  // Two modifiers have this name now. The text expected is the triggered one's, which has a
  // bracketed remark where a timed one would show its end date.
  EXPECT_EQ(Hover("modifier_icon", "printing_press").m_Instant,
            press->GetName() + CString("\n(TODO: trigger explained here)\n") + press->GetFullDescription());
  std::string const later = (harvest->GetName() + CString("\n(") + late.GetQrvString() + CString(")\n") +
                             harvest->GetFullDescription()).GetStdString();
  EXPECT_EQ(Instant(Hover("modifier_icon", "good_harvest")), later) << "the later of two";
  EXPECT_NE(later.find("(1502.6.7)\n"), std::string::npos);
  EXPECT_EQ(Hover("modifier_icon", "good_harvest").m_Delayed.GetStdString(), "");
  // One call has to clear both entries of that modifier, as the hover after it must find neither
  // the later nor the earlier one.
  player.RemoveTemporaryModifier(harvest);
  EXPECT_EQ(Instant(Hover("modifier_icon", "good_harvest")), "") << "expired since the icon was drawn";
  EXPECT_EQ(Instant(Hover("modifier_icon", "no_such_modifier")), "");
  player.RemoveTemporaryModifier(plague);
  player.RemoveTemporaryModifier(&pressTimed);

  // The province icon reads the shown province; the triggered modifiers are not asked.
  CProvince* province = ProvinceInWorld(player.GetCapital());
  ASSERT_NE(province, nullptr);
  // The end date is worked out by the province from the 30 days, so the expected text reads it
  // back from the entry just added at the tail of the list.
  province->AddTemporaryModifier(plague, 30);
  std::string const struck = (plague->GetName() + CString("\n(") +
                              (*province->GetTemporaryModifiers().GetTail())->GetEndDate().GetQrvString() + CString(")\n") +
                              plague->GetFullDescription()).GetStdString();
  EXPECT_EQ(Instant(Hover("province_modifier", "plague")), "") << "no province view";
  CProvinceView view(sIdler, nullptr);
  view.ChangeProvince(province);
  sIdler->AccessTooltipOwners().province = &view;
  EXPECT_EQ(Instant(Hover("province_modifier", "plague")), struck);
  // The player meets printing_press, and the player's icon showed it above. The province's icon
  // must still stay empty, as it looks just at what lies on the province.
  EXPECT_EQ(Instant(Hover("province_modifier", "printing_press")), "");
  province->RemoveTemporaryModifier(plague);
  EXPECT_EQ(Instant(Hover("province_modifier", "plague")), "");
  // The view is local to this case and its pointer must not stay registered after it.
  sIdler->AccessTooltipOwners().province = nullptr;
}

// An option button's scope is "event_option_seed_province", as the event window writes it.
TEST_F(Tooltips, AnEventOptionDescribesItsEffectsFromItsOwnStoredSeed)
{
  CCountry& player = Player();
  CEvent const* harvest = CEventManager::AccessInstance()->FindEvent(1001);
  ASSERT_NE(harvest, nullptr);
  ASSERT_EQ(harvest->GetOptions().GetSize(), 3);
  // The count and the state of the shared generator are noted before the first hover. In a joint
  // game the machines must draw alike, so a tooltip seen on one of them may not draw from it.
  int const count = CSystem::_nRandomCount;
  uint32_t const state = CRandom::_Random;
  // The third option picks one of the player's provinces with the scope's generator.
  std::string const first = Instant(Hover("EventOptionButton", "1001_2_12345_0"));
  std::string const second = Instant(Hover("EventOptionButton", "1001_2_12345_0"));
  EXPECT_NE(first, "");
  EXPECT_EQ(first, second) << "the same stored seed, the same picks";
  // The same scope built by hand, as a second way to the text. The generator is reset after the
  // seed is set, so that its picks start from 12345 like those of the button.
  CEventScope scope;
  scope.SetCountry(player.GetTag());
  scope.SetSeed(12345);
  scope.ResetRandom();
  EXPECT_EQ(first, harvest->GetEffectDescription(scope, 2).GetStdString());
  // The seed decides the pick: some other seed picks another province.
  bool differs = false;
  // Two seeds may pick the same province by chance, so no particular one is required to differ.
  // The loop stops at the first of the 16 that does.
  for (int seed = 1; seed <= 16 && !differs; ++seed)
    differs = Instant(Hover("EventOptionButton", ("1001_2_" + std::to_string(seed) + "_0").c_str())) != first;
  EXPECT_TRUE(differs) << first;
  EXPECT_EQ(CSystem::_nRandomCount, count) << "the synchronised generator is not drawn";
  EXPECT_EQ(CRandom::_Random, state);
  // The button stores seed 7 while the scope used for comparison still carries 12345. That works
  // as long as the first option's description doesn't depend on the seed.
  EXPECT_EQ(Instant(Hover("EventOptionButtonX", "1001_0_7_0")), harvest->GetEffectDescription(scope, 0).GetStdString())
      << "any name that begins so";
  EXPECT_NE(Instant(Hover("EventOptionButtonX", "1001_0_7_0")), "");

  // What the event window writes reads back whole, the extreme seeds included.
  tooltips::SEventOptionScope parsed;
  // The scope is written by the event window's own function and read by the tooltip's, so the two
  // formats can't drift apart unnoticed. A negative seed gives a text like "2001_1_-1_7", where
  // the minus sign must not upset the splitting.
  for (int32_t seed : {INT32_MIN, -1, 0, 41, INT32_MAX})
  {
    ASSERT_TRUE(tooltips::ParseEventOptionScope(CEventWindowView::OptionScope(2001, 1, seed, 7), parsed)) << seed;
    EXPECT_EQ(parsed.event, 2001);
    EXPECT_EQ(parsed.option, 1);
    EXPECT_EQ(parsed.seed, seed);
    EXPECT_EQ(parsed.province, 7);
  }

  // A province event's scope is the province alone.
  ASSERT_TRUE(tooltips::ParseEventOptionScope(CString("2001_1_-5_") + CString(player.GetCapital()), parsed));
  EXPECT_EQ(parsed.event, 2001);
  EXPECT_EQ(parsed.option, 1);
  EXPECT_EQ(parsed.seed, -5);
  EXPECT_EQ(parsed.province, player.GetCapital());
  // A province other than 0 makes the scope a province alone, without the country. With province
  // 0, set a few lines below, the player's tag is used instead.
  CEventScope const provincial = tooltips::EventOptionScope(&player, parsed);
  EXPECT_FALSE(provincial.GetCountry().IsCountry());
  EXPECT_EQ(provincial.GetProvince(), player.GetCapital());
  EXPECT_EQ(provincial.GetSeed(), -5);
  parsed.province = 0;
  EXPECT_EQ(tooltips::EventOptionScope(&player, parsed).GetCountry(), player.GetTag());
  std::string const own = "2001_0_5_" + std::to_string(player.GetCapital());
  EXPECT_NE(Instant(Hover("EventOptionButton", own.c_str())), "");

  // Scopes that name no option answer nothing; a shorter name is no option button.
  std::string const outside = "2001_0_5_" + std::to_string(CCurrentGameState::AccessInstance().GetMaxNumberOfProvinces());
  // In turn: too few parts, a letter for a number, an empty part at the end or start, a letter
  // after a number, a blank, a seed too large for 32 bits, an unknown event, option 3 where 0 to 2
  // exist, a negative option, and provinces below and past the range.
  char const* const broken[] = {"", "1001", "1001_2_5", "1001_x_5_0", "1001_2_5_", "_2_5_0", "1001_2_5_0x",
                                "1001_ 2_5_0", "1001_2_99999999999_0", "9999_0_5_0", "1001_3_5_0", "1001_-1_5_0",
                                "2001_0_5_-3", outside.c_str()};
  for (char const* scope : broken)
    EXPECT_EQ(Instant(Hover("EventOptionButton", scope)), "") << scope;
  EXPECT_EQ(Instant(Hover("EventOptionButto", "1001_2_12345_0")), "");
  EXPECT_EQ(CSystem::_nRandomCount, count);
}

TEST_F(Tooltips, LedgerHeadingsChaptersAndFlags)
{
  // A column's key usually gets _S for the immediate and _L for the delayed text. The left embargo
  // column takes _T instead of _S, and the truce column goes by a key of its own. A scope that
  // matches no column or building leaves both texts empty.
  struct
  {
    char const* scope;
    std::string instant, delayed;
  } const columns[] = {
      {"ARMY_REGIMENTSLEDGER_O-SHOCK", "ARMY_REGIMENTSLEDGER_O-SHOCK_S", "ARMY_REGIMENTSLEDGER_O-SHOCK_L"},
      {"BUILDINGSLEDGER_BUILDINGS_CUSTOMS_HOUSE", "BUILDINGSLEDGER_BUILDINGS_CUSTOMS_HOUSE_S",
       "BUILDINGSLEDGER_BUILDINGS_CUSTOMS_HOUSE_L"},
      {"HOSTILE_RELATIONLEDGER_EMBARGO_LEFT", "HOSTILE_RELATIONLEDGER_EMBARGO_LEFT_T", "HOSTILE_RELATIONLEDGER_EMBARGO_LEFT_L"},
      {"HOSTILE_RELATIONLEDGER_EMBARGO_RIGHT", "HOSTILE_RELATIONLEDGER_EMBARGO_RIGHT_S",
       "HOSTILE_RELATIONLEDGER_EMBARGO_RIGHT_L"},
      {"HOSTILE_RELATIONLEDGER_TRUCE", "LEDGER_TRUCE_S", "LEDGER_TRUCE_L"},
      {"COTLEDGER_COT_MERCHANT_ENROUTE", "COTLEDGER_COT_MERCHANT_ENROUTE_S", "COTLEDGER_COT_MERCHANT_ENROUTE_L"},
      {"BUILDINGSLEDGER_BUILDINGS_FORT", "", ""},  // no such column
      // The buildings overview's other columns: a building of the rules by its name in capitals.
      {"BUILDINGSLEDGER_BUILDINGS_DOCKYARD", "BUILDINGSLEDGER_BUILDINGS_DOCKYARD_S", "BUILDINGSLEDGER_BUILDINGS_DOCKYARD_L"},
      {"BUILDINGSLEDGER_BUILDINGS_ROYAL_COURT", "BUILDINGSLEDGER_BUILDINGS_ROYAL_COURT_S",
       "BUILDINGSLEDGER_BUILDINGS_ROYAL_COURT_L"},
      {"BUILDINGSLEDGER_BUILDINGS_ROYAL", "", ""},
  };
  for (auto const& column : columns)
  {
    CToolTip const tooltip = Hover("ledger_column", column.scope);
    EXPECT_EQ(Instant(tooltip), column.instant) << column.scope;
    EXPECT_EQ(tooltip.m_Delayed.GetStdString(), column.delayed) << column.scope;
  }
  for (char const* chapter : {"ledger_national_stastistics", "ledger_national_comparison", "ledger_economics",
                              "ledger_military_statistics", "ledger_relations"})
  {
    CToolTip const tooltip = Hover(chapter);
    // The chapter's text key is the widget's name in capitals, letter for letter, so the odd
    // spelling in the first name has to stay the same in both.
    std::string key = chapter;
    for (char& c : key)
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(Instant(tooltip), key);
    EXPECT_EQ(tooltip.m_Delayed.GetStdString(), "") << chapter;
  }

  CGameState& state = CCurrentGameState::AccessInstance();
  CCountry* oss = CCountryDataBase::AccessInstance()->GetTag(CString("OSS")).GetCountry();
  // The flag button stores a country by its slot and not by its tag, so the slot of OSS is
  // searched for. A result of 0 or -1 stops the case, as those stand for no country in the rows
  // below.
  int index = -1;
  for (int i = 0; i < state.GetMaxNumberOfCountries(); ++i)
    if (state.GetCountryAt(i) == oss)
      index = i;
  ASSERT_GT(index, 0);
  CCountry& player = Player();
  CFixedPoint const merchants = player.GetAmountOfEnvoys(ENVOY_MERCHANT);
  // AddEnvoy adds to what is there, so the difference is passed: with 0.4 in hand and 0.9 wanted,
  // it adds 0.5. The same lambda puts the first amount back at the end.
  auto setMerchants = [&player](CFixedPoint amount) {
    player.AddEnvoy(ENVOY_MERCHANT, amount - player.GetAmountOfEnvoys(ENVOY_MERCHANT));
  };
  std::string const send = "LEDGER_CLICK_TO_SEND_MERCHANT";
  // Page 21 adds the hint to send a merchant, and a second line when less than one whole merchant
  // is there: 0.9 gives two lines, 1.0 just one. A slot that names no country leaves the name
  // empty but doesn't suppress the hint, as the last row shows.
  struct
  {
    int country, page;
    float merchants;
    std::string instant, delayed;
  } const flags[] = {
      {index, 3, 0.0f, oss->GetName().GetStdString(), ""},
      {0, 3, 0.0f, "", ""},
      {-1, 3, 0.0f, "", ""},
      {state.GetMaxNumberOfCountries(), 3, 0.0f, "", ""},
      {index, 21, 0.9f, oss->GetName().GetStdString(), send + "\n" + send + "2"},
      {index, 21, 1.0f, oss->GetName().GetStdString(), send},
      {0, 21, 0.0f, "", send + "\n" + send + "2"},
  };
  TButton* flag = sProbe->GetButton(CString("ledger_flag"));
  ASSERT_NE(flag, nullptr);
  for (auto const& f : flags)
  {
    flag->SetScope(CString("ledger_flags"));
    // The country travels in the button's custom value and not in its scope. It is read back so
    // that a value the button can't hold, such as -1 or the maximum, would stop the case here.
    flag->SetCustomValue(f.country);
    ASSERT_EQ(flag->GetCustomValue(), f.country);
    sIdler->CloseStatisticsLedger(f.page);  // the page the ledger was left at
    setMerchants(CFixedPoint(f.merchants));
    CToolTip const tooltip = sIdler->GetInterfaceToolTip(flag);
    EXPECT_EQ(Instant(tooltip), f.instant) << f.country << " " << f.page << " " << f.merchants;
    EXPECT_EQ(tooltip.m_Delayed.GetStdString(), f.delayed) << f.country << " " << f.page << " " << f.merchants;
  }
  setMerchants(merchants);
  // Page 0 is left behind, so a later hover on a flag isn't taken to be on the merchants' page.
  sIdler->CloseStatisticsLedger(0);
}

TEST_F(Tooltips, UnitPanelsReadTheUnitOfTheirOwnPanel)
{
  CCountry& player = Player();
  CArmy* army = nullptr;
  CNavy* navy = nullptr;
  for (CUnit* unit : *player.GetUnits())
  {
    if (army == nullptr && unit->IsArmy())
      army = static_cast<CArmy*>(unit);
    if (navy == nullptr && unit->IsNavy())
      navy = static_cast<CNavy*>(unit);
  }
  ASSERT_NE(army, nullptr);
  ASSERT_NE(navy, nullptr);
  // This view is built on the fleet and has a window of its own. Its widgets have the same names
  // as those of the other panel and of the probe, so the unit has to be found by the panel the
  // widget sits in.
  CUnitView navyView(navy, sIdler);
  ASSERT_NE(navyView.GetWindow(), nullptr);
  CGuiObject* strength = navyView.GetWindow()->GetGuiObject(CString("unitstrength"));
  ASSERT_NE(strength, nullptr);
  EXPECT_EQ(Instant(sIdler->GetInterfaceToolTip(strength)), "") << "no panel registered, no unit";
  // Until the view is in this list the widget answers nothing, as the check before shows. The list
  // holds plain pointers to local views and is cleared before they go.
  sIdler->AccessTooltipOwners().unitViews.push_back(&navyView);
  ASSERT_EQ(sIdler->GetUnitForToolTip(strength), navy);
  EXPECT_EQ(sIdler->GetUnitForToolTip(Widget("unitstrength")), nullptr) << "a widget of the same name elsewhere";
  // With regiments aboard, the text would end in their count, as the later fleet case expects, and
  // the check on the last two characters would fail.
  ASSERT_TRUE(navy->GetUnitsOnBoard().IsEmpty());
  std::string const ships = Instant(sIdler->GetInterfaceToolTip(strength));
  EXPECT_EQ(ships.rfind(" (UV_SHIPS ", 0), 0u) << ships;
  EXPECT_EQ(ships.substr(ships.size() - 2), ")\n") << ships;

  CUnitView armyView(army, sIdler);
  // Both panels are registered from here on. The army's widgets must now give men and regiments,
  // although the fleet's panel stands before it in the list.
  sIdler->AccessTooltipOwners().unitViews.push_back(&armyView);
  std::string const men = Instant(sIdler->GetInterfaceToolTip(armyView.GetWindow()->GetGuiObject(CString("unitstrength"))));
  EXPECT_EQ(men.rfind(" (UV_MANPOWER ", 0), 0u) << men;
  EXPECT_NE(men.find(")\n (UV_REGIMENTS "), std::string::npos) << men;
  std::string const morale = Instant(sIdler->GetInterfaceToolTip(armyView.GetWindow()->GetIcon(CString("unit_morale"))));
  EXPECT_NE(morale.find('/'), std::string::npos) << morale;

  // The leader's own tooltip, both texts, placed at the read-out; none without a leader.
  CGuiObject* leaderIcon = armyView.GetWindow()->GetGuiObject(CString("unitleader"));
  army->SetLeader(nullptr);
  EXPECT_EQ(Instant(sIdler->GetInterfaceToolTip(leaderIcon)), "");
  // The leader lives on the stack and belongs to the army just for the two tooltips. It is taken
  // off again before the checks, so the army isn't left with a pointer to it.
  CLeader leader;
  leader.SetName(CString("Erik"));
  leader.SetFire(3);
  army->SetLeader(&leader);
  ASSERT_TRUE(army->HasLeader());
  CToolTip const own = leader.GetTooltip();
  CToolTip const shown = sIdler->GetInterfaceToolTip(leaderIcon);
  army->SetLeader(nullptr);
  EXPECT_FALSE(own.m_Instant.IsEmpty());
  EXPECT_EQ(Instant(shown), Instant(own));
  EXPECT_EQ(shown.m_Delayed, own.m_Delayed);
  // The leader's tooltip comes with a position of its own, and the read-out's place on the screen
  // is added to it. It isn't set 64 below the widget like those of the chain.
  EXPECT_EQ(shown.m_nX, own.m_nX + leaderIcon->GetPositionAtScreen().x);
  sIdler->AccessTooltipOwners().unitViews.clear();

  // Reorganising takes at most two units.
  // Three armies in the selection, whoever's: the count is what matters.
  CList<CSelectable*> picked;
  CGameState& state = CCurrentGameState::AccessInstance();
  for (int i = 1; i < state.GetMaxNumberOfCountries(); ++i)
    if (CCountry* country = state.GetCountryAt(i))
      for (CUnit* unit : *country->GetUnits())
        if (picked.GetSize() < 3 && unit->IsArmy())
        {
          sIdler->GetSelection().Select(unit);
          picked.Append(unit);
        }
  ASSERT_EQ(sIdler->GetAmountSelected(), 3);
  // Three is one above the limit. The refusal changes the immediate text alone, while the delayed
  // one stays the usual explanation.
  CToolTip const three = Hover("reorganizebutton");
  EXPECT_EQ(Instant(three), "NO_REORGANISE_UNITS");
  EXPECT_EQ(three.m_Delayed.GetStdString(), "REORGANISE_UNITS_DRO");
  sIdler->GetSelection().DeSelect(*picked.GetHead());
  // Two is the largest number allowed, so the button must offer the action again here.
  ASSERT_EQ(sIdler->GetAmountSelected(), 2);
  EXPECT_EQ(Instant(Hover("reorganizebutton")), "REORGANISE_UNITS");
  // The selection belongs to the shared idler, so it is emptied for the cases that follow.
  sIdler->GetSelection().DeselectAll();
}

TEST_F(Tooltips, RecruitButtonsTestTheEnvoyAndThePriceInclusively)
{
  CCountry& player = Player();
  CFixedPoint const price = CLeader::GetRecruitPrice(LEADER_ADMIRAL, player.GetTag());
  auto setDiplomats = [&player](CFixedPoint amount) {
    player.AddEnvoy(ENVOY_DIPLOMAT, amount - player.GetAmountOfEnvoys(ENVOY_DIPLOMAT));
  };
  // Adds the difference, so the treasury holds exactly the price. Having just enough must count as
  // enough.
  player.ChangeTreasury(price - player.GetTreasury());
  ASSERT_EQ(player.GetTreasury(), price);
  // A raw value of 999 is 0.999, the largest amount below one whole diplomat. It must be refused
  // although the money is there, and 1 must be accepted.
  setDiplomats(CFixedPoint::FromRaw(999));
  ASSERT_EQ(player.GetAmountOfEnvoys(ENVOY_DIPLOMAT), CFixedPoint::FromRaw(999));
  EXPECT_EQ(Instant(Hover("button_recruit_admiral")), "RECRUIT_NO_DIPLOMATS");
  setDiplomats(CFixedPoint(1));
  CToolTip const hire = Hover("button_recruit_admiral");
  EXPECT_EQ(Instant(hire).rfind("RECRUIT_ADMIRAL_IRO{COST=", 0), 0u) << Instant(hire);
  EXPECT_EQ(hire.m_Delayed.GetStdString(), "RECRUIT_ADMIRAL_DRO");
  // Takes away the smallest amount there is, 0.001. With the diplomat still there, the price alone
  // now decides.
  player.ChangeTreasury(-CFixedPoint::FromRaw(1));
  EXPECT_EQ(Instant(Hover("button_recruit_admiral")).rfind("RECRUIT_CANT_AFFORD{COST=", 0), 0u);

  // The idea decides before the colonists: a country without an exploring idea is told so
  // however many colonists it has; one with the idea but no colonist is told that.
  auto mayExplore = [](CCountry& country) {
    for (CIdea const* idea : country.GetIdeas())
      if (idea != nullptr && idea->MayExplore())
        return true;
    return false;
  };
  CGameState& state = CCurrentGameState::AccessInstance();
  CCountryTag const var = state.GetPlayer();
  CCountry* explorer = nullptr;
  CCountry* homebody = nullptr;
  for (int i = 1; i < state.GetMaxNumberOfCountries(); ++i)
    if (CCountry* country = state.GetCountryAt(i); country != nullptr && country->GetTag().IsReal())
      (mayExplore(*country) ? explorer : homebody) = country;
  ASSERT_NE(explorer, nullptr);
  ASSERT_NE(homebody, nullptr);
  // The tooltips speak about the state's player, so the case plays each of the two countries in
  // turn. The first player's tag was kept and is set again at the end.
  state.SetPlayer(homebody->GetTag());
  // With three colonists in hand, a lack of them can't be the reason for the refusal. The answer
  // must name the missing idea.
  homebody->AddEnvoy(ENVOY_COLONIST, CFixedPoint(3));
  EXPECT_EQ(Instant(Hover("button_recruit_explorer")), "RECRUIT_NO_IDEA");
  EXPECT_EQ(Instant(Hover("button_recruit_conquistador")), "RECRUIT_NO_IDEA");
  state.SetPlayer(explorer->GetTag());
  // Adding the negative of what is there leaves exactly none, so the idea is met and just the
  // colonists are missing.
  explorer->AddEnvoy(ENVOY_COLONIST, -explorer->GetAmountOfEnvoys(ENVOY_COLONIST));
  EXPECT_EQ(Instant(Hover("button_recruit_explorer")), "RECRUIT_NO_COLONISTS");
  state.SetPlayer(var);
}

// A fleet names the regiments it carries; a war row its score against the player and the
// enemy side.
TEST_F(Tooltips, ANavyCountsTheRegimentsAboardAndAWarRowShowsTheScore)
{
  CGameState& state = CCurrentGameState::AccessInstance();
  CCountry& player = Player();
  CNavy* navy = nullptr;
  for (CUnit* unit : *player.GetUnits())
    if (navy == nullptr && unit->IsNavy())
      navy = static_cast<CNavy*>(unit);
  ASSERT_NE(navy, nullptr);
  // Two armies of whatever country will do, because the fleet's text counts what is loaded and not
  // whose it is. Empty armies are passed over, as they would add nothing to the sum.
  std::vector<CUnit*> armies;
  for (int i = 1; i < state.GetMaxNumberOfCountries() && armies.size() < 2; ++i)
    if (CCountry* country = state.GetCountryAt(i))
      for (CUnit* unit : *country->GetUnits())
        if (armies.size() < 2 && unit->IsArmy() && unit->GetNumSubUnits() > 0)
          armies.push_back(unit);
  ASSERT_EQ(armies.size(), 2u);
  int const regiments = armies[0]->GetNumSubUnits() + armies[1]->GetNumSubUnits();
  CUnitView view(navy, sIdler);
  sIdler->AccessTooltipOwners().unitViews.push_back(&view);
  CGuiObject* strength = view.GetWindow()->GetGuiObject(CString("unitstrength"));
  // The armies are loaded for a single hover and taken off again before anything is compared.
  for (CUnit* army : armies)
    navy->Load(army);
  std::string const aboard = Instant(sIdler->GetInterfaceToolTip(strength));
  for (CUnit* army : armies)
    navy->UnLoad(army);
  sIdler->AccessTooltipOwners().unitViews.clear();
  // Regiments are counted and not armies: two armies of 3 and 2 regiments must give the ending ")
  // - #5".
  std::string const ending = ") - #" + std::to_string(regiments) + "\n";
  // The sizes are unsigned, so subtracting a longer ending from a shorter text would wrap round to
  // a huge start for substr. The check stops the case before that.
  ASSERT_GE(aboard.size(), ending.size());
  EXPECT_EQ(aboard.substr(aboard.size() - ending.size()), ending) << aboard;

  // A score below zero is red with its minus sign. Zero already counts as good and is green.
  EXPECT_EQ(tooltips::WarScoreText(-12).GetStdString(), " - \xA7R-12%");
  EXPECT_EQ(tooltips::WarScoreText(0).GetStdString(), " - \xA7G0%");
  // A neighbour with cities of its own: a fresh war stands even.
  CCountry* enemy = CCountryDataBase::AccessInstance()->GetTag(CString("OSS")).GetCountry();
  ASSERT_NE(enemy, nullptr);
  int index = -1;
  for (int i = 0; i < state.GetMaxNumberOfCountries(); ++i)
    if (state.GetCountryAt(i) == enemy)
      index = i;
  std::string const row = "waroverview_" + std::to_string(index);
  EXPECT_EQ(Instant(Hover("button_war_overview_item", row.c_str())), "WAR_OVERVIEW_SHORT") << "at peace";
  CWar* war = new CWar();
  war->SetName("War");
  state.GetCurrentWars().Append(war);
  war->AddAttacker(player.GetTag(), false, false);
  war->AddDefender(enemy->GetTag(), false, false);
  player.UpdateWarStatus();
  enemy->UpdateWarStatus();
  // The row's scope names the enemy by slot, while the score's value goes by the country's tag.
  // The texts are all read while the war lasts, and the checks follow once it has been removed.
  std::string const atWar = Instant(Hover("button_war_overview_item", row.c_str()));
  std::string const score = Instant(Hover("waroverview_value", enemy->GetTag().GetTag()));
  std::string const described = war->GetWarScoreDesc(player.GetTag(), enemy->GetTag()).GetStdString();
  std::string const unknown = Instant(Hover("waroverview_value", "ZZZ"));
  war->Disband();
  state.GetCurrentWars().Remove(war);
  delete war;
  player.UpdateWarStatus();
  enemy->UpdateWarStatus();
  EXPECT_EQ(atWar.rfind("WAR_OVERVIEW_SHORT - \xA7G0%\n\xA7Y", 0), 0u) << atWar;
  // The text above ends with the yellow colour code. Being longer than that means something is
  // written after it.
  EXPECT_GT(atWar.size(), std::string("WAR_OVERVIEW_SHORT - \xA7G0%\n\xA7Y").size()) << "the enemies are named";
  EXPECT_EQ(score, described) << "the war's own score description";
  EXPECT_EQ(unknown, "") << "no such country, no war";
}

// Alone, or hosting, the speed buttons say nothing; a joined machine is told who sets the speed.
TEST_F(Tooltips, OnlyAJoinedMachineIsToldThatTheHostSetsTheSpeed)
{
  EXPECT_EQ(Instant(Hover("button_speedup")), "") << "alone";
  // The answer depends on two things: that the game is played by several machines, and that this
  // one doesn't host. They are switched one after the other, so that each silence has its own
  // reason.
  sIdler->SetMultiplayerStatus(true);
  ASSERT_TRUE(sApplication->GetSession()->IsHost()) << "the local session hosts";
  EXPECT_EQ(Instant(Hover("button_speedup")), "") << "hosting";
  // Puts a client's session in place of the local one, which is all that makes this machine a
  // joined one. A local session is set again below before the multiplayer status is taken back.
  sApplication->SetNewSession(new CSession(CString("client"), CString("127.0.0.1"), SESSION_BASIC_CLIENT, 1632, 0, 0,
                                           0, CVersion()));
  EXPECT_EQ(Instant(Hover("button_speedup")), "ONLY_HOST_SPEED");
  EXPECT_EQ(Instant(Hover("button_speeddown")), "ONLY_HOST_SPEED");
  sApplication->SetNewSession(new CSession(CString("InitialSession"), CString("NoAdress"), SESSION_BASIC_LOCAL, 666, 32,
                                           0, 0, CVersion()));
  sIdler->SetMultiplayerStatus(false);
}

// The tax line alone; a tribute paid last month after it in red with its minus sign; a harbour
// line once this month has harbour fees, with last month's amount.
TEST_F(Tooltips, TheTaxBreakdownAddsTheLinesLastMonthHad)
{
  // The ledger is emptied first, so amounts booked by earlier cases can't add lines. The tax line
  // is there even when it is 0.00.
  CLedger& ledger = Player().GetLedger();
  ledger.Clear();
  std::string const tax = CLedger::GetIncomeName(INCOME_TAX).GetStdString() + " \xA7G0.00\xA7W\n";
  EXPECT_EQ(Instant(Hover("domestictext_taxes_modifier")), tax);
  ledger.AddExpense(EXPENSE_TRIBUTE, CFixedPoint(2.5f));
  ledger.AddIncome(INCOME_HARBOR_FEES, CFixedPoint(1.25f));
  // Closes the month, which turns the two bookings above into last month's amounts. This month
  // then has no harbour fees, so that line stays away although last month had some.
  ledger.UpdateMonth();
  std::string const tribute = CLedger::GetExpenseName(EXPENSE_TRIBUTE).GetStdString() + " \xA7R-2.50\xA7W\n";
  EXPECT_EQ(Instant(Hover("domestictext_taxes_modifier")), tax + tribute) << "no harbour fees this month yet";
  // The 0.5 booked now just brings the line up. The amount shown is last month's 1.25.
  ledger.AddIncome(INCOME_HARBOR_FEES, CFixedPoint(0.5f));
  std::string const harbour = CLedger::GetIncomeName(INCOME_HARBOR_FEES).GetStdString() + " \xA7G1.25\xA7W\n";
  EXPECT_EQ(Instant(Hover("domestictext_taxes_modifier")), tax + tribute + harbour);
  ledger.Clear();
}

TEST(TooltipTexts, TheManpowerBaseLeavesOutADivisorOfNothingOrLess)
{
  // The cases follow 50 / (1 + modifier) in thousands of men for a maximum of 100: 0.25 gives 50 /
  // 1.25 = 40, shown as 40,000, and -0.5 gives 50 / 0.5 = 100, shown as 100K. At -1 the divisor is
  // 0 and below it negative, and the text is empty.
  struct
  {
    float modifier;
    std::string base;
  } const cases[] = {{0.0f, "50,000"}, {0.25f, "40,000"}, {-0.5f, "100K"}, {-1.0f, ""}, {-1.5f, ""}};
  for (auto const& c : cases)
    EXPECT_EQ(tooltips::ManpowerBase(CFixedPoint(100), CFixedPoint(c.modifier)).GetStdString(), c.base) << c.modifier;
}

// A sub-unit's id as a battle marker writes it ("regiment.T.N") or a unit panel entry ("T_N").
std::string MarkerScope(CID const& id)
{
  return "regiment." + std::to_string(id.GetType()) + "." + std::to_string(id.GetNumber());
}
// For type 43 and number 7 this gives "43_7", where the marker's form above is "regiment.43.7".
// The two widgets split their scopes at different characters, so the forms can't be swapped.
std::string EntryScope(CID const& id)
{
  return std::to_string(id.GetType()) + "_" + std::to_string(id.GetNumber());
}

// The markers of a battle fought in Ossgard: a regiment that has not fought yet, one that has,
// and scopes that name nothing or something else than a sub-unit.
TEST_F(Tooltips, ABattleMarkerDescribesItsRegimentAndWhomItLastFought)
{
  // Both units are made in the same province, the rebels against its defenders, so that the
  // arrival reported below starts a battle.
  CUnit* defenders = NewSampleUnit("OSS", 2, {{"pikemen", 3}}, false);
  CUnit* rebels = NewSampleUnit("REB", 2, {{"militia", 3}}, false);
  ASSERT_NE(defenders, nullptr);
  ASSERT_NE(rebels, nullptr);
  ASSERT_GT(defenders->GetNumSubUnits(), 0);
  CCombatManager& manager = CCurrentGameState::AccessInstance().GetCombatManager();
  manager.NewUnitArrived(rebels, rebels->GetLocation());
  ASSERT_NE(rebels->GetLocation()->GetCombat(), nullptr) << "a battle began";
  CSubUnit* first = nullptr;
  for (CSubUnit* regiment : *defenders)
    first = first == nullptr ? regiment : first;
  // Read before a day of the battle has passed. A regiment without a last target shows dashes
  // after the arrow.
  std::string const fresh = Instant(Hover("counter", MarkerScope(first->GetID()).c_str()));
  EXPECT_EQ(fresh, first->GetDescription().GetStdString() + "\n==> ---") << "not fought yet";

  // The days of the battle draw, as every machine does; the interface only reads.
  CRandom::SetForBidden(false);
  CSubUnit* fought = nullptr;
  // Which regiment strikes, and when, depends on the draws, so the days run until one of the
  // defenders has a target. The loop also ends after 20 days or when the battle is over, and the
  // check below then tells that nobody struck.
  for (int day = 0; day < 20 && fought == nullptr && rebels->GetLocation()->GetCombat() != nullptr; ++day)
  {
    manager.DailyUpdate(nullptr);
    for (CSubUnit* regiment : *defenders)
      if (fought == nullptr && regiment->GetLastTarget() != nullptr)
        fought = regiment;
  }
  // The ban is back before the next hover, so the tooltip itself is still tested under it.
  CRandom::SetForBidden(true);
  ASSERT_NE(fought, nullptr) << "no regiment struck within 20 days";
  EXPECT_EQ(Instant(Hover("counter", MarkerScope(fought->GetID()).c_str())),
            fought->GetDescription().GetStdString() + "\n==> " + fought->GetLastTarget()->GetName().GetStdString());

  // A regiment that died since the window was drawn, a unit (it shares the sub-units' id
  // type), and scopes short of pieces or numbers.
  auto* gone = new CRegiment();
  gone->Create(CUnit::GetNextID(), "");
  std::string const died = MarkerScope(gone->GetID());
  delete gone;
  std::string const unit = MarkerScope(defenders->GetID());
  for (std::string const& scope : {died, unit, std::string("regiment.0.0"), std::string("regiment.43"),
                                   std::string("regiment"), std::string(""), std::string("regiment.x.y"),
                                   std::string("regiment.-1.-1")})
  {
    CToolTip const tooltip = Hover("counter", scope.c_str());
    EXPECT_EQ(Instant(tooltip), "") << scope;
    EXPECT_EQ(tooltip.m_nY, 10 + 64) << "placed all the same";
  }
  EXPECT_EQ(Instant(Hover("counter", "combat_view")), "") << "the battle window's own row, none open";
}

TEST_F(Tooltips, TheBattleRollAndTheSiegeReadOutsSpeakOnlyWhereTheyBelong)
{
  EXPECT_EQ(Instant(Hover("dice")), "COMBAT_DICE");
  EXPECT_EQ(Instant(Hover("dice", "some_window")), "COMBAT_DICE");
  EXPECT_EQ(Instant(Hover("fire")), "COMBAT_FIRE");
  EXPECT_EQ(Instant(Hover("dice", "combat_view")), "") << "the battle window answers its own icons";

  // Without a window showing a siege the read-outs go on down the chain: a ledger building's
  // scope then answers.
  auto siege = std::make_shared<CSiegeCombat>();
  CSiegeView empty(nullptr, sIdler);
  // Covers two states: no window registered, and a window that shows no siege. The cast gives the
  // null the pointer type that the list's other entry has.
  for (CSiegeView* view : {static_cast<CSiegeView*>(nullptr), &empty})
  {
    sIdler->AccessTooltipOwners().siege = view;
    for (char const* name : {"siege_town", "has_breach"})
    {
      CToolTip const tooltip = Hover(name, "ledger_temple");
      EXPECT_EQ(Instant(tooltip), "") << name;
      EXPECT_EQ(tooltip.m_Delayed.GetStdString(), "ledger_temple") << name << ": a later row answered";
    }
  }
  CSiegeView open(siege.get(), sIdler);
  sIdler->AccessTooltipOwners().siege = &open;
  // Same widget and scope as in the loop before, but a siege is shown now. The earlier row
  // answers, so the building's delayed text is gone.
  EXPECT_EQ(Instant(Hover("has_breach", "ledger_temple")), "CRBBREACH");
  EXPECT_EQ(Hover("has_breach", "ledger_temple").m_Delayed.GetStdString(), "");
  // Results 1 and 2 share a stage, and 6 and above share the last one.
  struct
  {
    int result;
    char const* key;
  } const stages[] = {{0, "CRBSIEGE1"}, {1, "CRBSIEGE2"}, {2, "CRBSIEGE2"}, {3, "CRBSIEGE3"}, {4, "CRBSIEGE4"},
                      {5, "CRBSIEGE5"}, {6, "CRBSIEGE6"}, {14, "CRBSIEGE6"}};
  for (auto const& stage : stages)
  {
    // ChangeResults adds to the present result, so the difference is passed: going from 6 to 14
    // adds 8.
    siege->ChangeResults(stage.result - siege->GetSiegeResult());
    ASSERT_EQ(siege->GetSiegeResult(), stage.result);
    EXPECT_EQ(Instant(Hover("siege_town")), stage.key) << stage.result;
  }
  sIdler->AccessTooltipOwners().siege = nullptr;
  // Values below and above those of the table fall to the first and the last stage, so no result
  // is without a text.
  EXPECT_STREQ(tooltips::SiegeStageKey(-1), "CRBSIEGE1");
  EXPECT_STREQ(tooltips::SiegeStageKey(15), "CRBSIEGE6");
}

TEST(TooltipTexts, ASubUnitCostsItsShareOfTheYearlyUpkeepAMonth)
{
  // The cost is upkeep / 12 x strength x build cost, times the mercenary factor if there is one: 6
  // / 12 x 0.25 x 3 = 0.375, shown as 0.38. An empty factor leaves the cost as it is, and a
  // strength of 0 costs nothing even with 1.5.
  struct
  {
    float upkeep, strength, cost;
    std::optional<CFixedPoint> mercenary;
    std::string shown;
  } const cases[] = {{12.0f, 1.0f, 10.0f, std::nullopt, "10.00"},
                     {12.0f, 0.5f, 10.0f, std::nullopt, "5.00"},
                     {12.0f, 1.0f, 10.0f, CFixedPoint(1.5f), "15.00"},
                     {12.0f, 0.0f, 10.0f, CFixedPoint(1.5f), "0.00"},
                     {6.0f, 0.25f, 3.0f, std::nullopt, "0.38"}};
  for (auto const& c : cases)
    EXPECT_EQ(CString(tooltips::SubUnitMaintenance(CFixedPoint(c.upkeep), CFixedPoint(c.strength), CFixedPoint(c.cost),
                                                   c.mercenary),
                      2)
                  .GetStdString(),
              c.shown)
        << c.upkeep << " " << c.strength << " " << c.cost;
}

// A regiment's and a ship's entry of the player's forces, read through every widget of the entry.
TEST_F(Tooltips, ASubUnitEntryShowsItsTypesValuesAndItsUpkeep)
{
  CCountry& player = Player();
  CSubUnit* regiment = nullptr;
  CSubUnit* ship = nullptr;
  for (CUnit* unit : *player.GetUnits())
    for (CSubUnit* subUnit : *unit)
    {
      if (regiment == nullptr && subUnit->IsRegiment())
        regiment = subUnit;
      if (ship == nullptr && subUnit->IsShip())
        ship = subUnit;
    }
  ASSERT_NE(regiment, nullptr);
  ASSERT_NE(ship, nullptr);
  CDefines const& defines = *CDefines::AccessInstance();
  // Works out the expected cost from the sub-unit's strength at the time of the call, so it must
  // be called after SetStrength. The formula itself is tested apart from this in the case above.
  auto upkeep = [&](CSubUnit const& subUnit, EconomyDefines define, std::optional<CFixedPoint> mercenary) {
    CFixedPoint const cost = player.GetBuildCost(subUnit.GetSubUnitType()->GetType(), false);
    return CString(tooltips::SubUnitMaintenance(defines.GetValue(define), subUnit.GetStrength(), cost, mercenary), 2)
        .GetStdString();
  };
  CSubUnitDefinition const& type = *regiment->GetSubUnitType();
  auto const n = [](int value) { return std::to_string(value); };
  // The labels don't share one punctuation: the first is followed directly by its number, the next
  // ones by a blank, and the last two by a colon and a blank. The text is compared whole, so these
  // details count.
  std::string const values = "OFFENSIVE_FIRE" + n(type.GetOffensiveFire()) + "\nDEFENSIVE_FIRE " +
                             n(type.GetDefensiveFire()) + "\nOFFENSIVE_SHOCK " + n(type.GetOffensiveShock()) +
                             "\nDEFENSIVE_SHOCK " + n(type.GetDefensiveShock()) + "\nOFFENSIVE_MORALE " +
                             n(type.GetOffensiveMorale()) + "\nDEFENSIVE_MORALE " + n(type.GetDefensiveMorale()) +
                             "\nMANEUVER: " + n(type.GetManeuver()) + "\nMAINTENANCE: ";
  std::string const scope = EntryScope(regiment->GetID());
  regiment->SetStrength(CFixedPoint(0.5f));
  std::string const own = values + upkeep(*regiment, ECONOMY_LAND_UPKEEP, std::nullopt) + "MAINTENANCE_DUC";
  // An entry is made of several widgets, and the mouse may rest on any of these four. They must
  // give the same text.
  for (char const* widget : {"subunit_entry", "subunit_name", "band_regiment", "band_mercenary_regiment"})
  {
    CToolTip const tooltip = Hover(widget, scope.c_str());
    EXPECT_EQ(Instant(tooltip), own) << widget;
    EXPECT_EQ(tooltip.m_Delayed.GetStdString(), "") << widget;
  }
  regiment->SetMercenary(true);
  // The same regiment at the same half strength, so the mercenary factor is the one thing that
  // differs from the text before.
  std::string const hired =
      values + upkeep(*regiment, ECONOMY_LAND_UPKEEP, defines.GetValue(MILITARY_MERCENARY_UPKEEP)) + "MAINTENANCE_DUC";
  EXPECT_EQ(Instant(Hover("subunit_entry", scope.c_str())), hired);
  regiment->SetMercenary(false);
  regiment->SetStrength(CFixedPoint(1));

  // A ship opens with its kind's name and never pays the mercenary factor.
  CSubUnitDefinition const& hull = *ship->GetSubUnitType();
  std::string const shipScope = EntryScope(ship->GetID());
  std::string const vessel = hull.GetTypeName().GetStdString() + "\nCANNONS: " + n(hull.GetBaseCannons()) +
                             "\nHULLSIZE: " + n(hull.GetHullSize()) + "\nSAILSPEED: " + n(hull.GetSailSpeed()) +
                             "\nMAINTENANCE: " + upkeep(*ship, ECONOMY_NAVAL_UPKEEP, std::nullopt) + "MAINTENANCE_DUC";
  EXPECT_EQ(Instant(Hover("subunit_entry", shipScope.c_str())), vessel);
  // The flag is set on the ship as well, and the text must stay exactly the same, cost included.
  ship->SetMercenary(true);
  EXPECT_EQ(Instant(Hover("subunit_entry", shipScope.c_str())), vessel);
  ship->SetMercenary(false);

  // Scopes naming no sub-unit: no "_", nothing registered, a unit's id of the same type.
  CUnit* unit = regiment->GetUnit();
  ASSERT_NE(unit, nullptr);
  // The unit's id has the right form and the right type but belongs to no sub-unit. That one, and
  // "43_999999", must be refused by the lookup, the others already for their form.
  for (std::string const& wrong :
       {std::string("12"), std::string(""), std::string("_"), std::string("43_999999"), EntryScope(unit->GetID()),
        std::string("x_y"), std::to_string(regiment->GetID().GetType())})
    EXPECT_EQ(Instant(Hover("subunit_entry", wrong.c_str())), "") << wrong;

  // The peace window takes only what the rows above leave.
  CPeaceView peace(sIdler);
  peace.Show();
  sIdler->AccessTooltipOwners().peace = &peace;
  // The entry's row stands before those of the peace window, so it still answers while that window
  // is shown.
  EXPECT_EQ(Instant(Hover("subunit_name", scope.c_str())).rfind("OFFENSIVE_FIRE", 0), 0u);
  sIdler->AccessTooltipOwners().peace = nullptr;
}

TEST_F(Tooltips, TheMenuBarButtonsNameWhatTheyDoWhateverIsOn)
{
  // The last two rows use known buttons with the scope of the empire window and of the outliner.
  // Those scopes are claimed by other rows, so the button's own text must not appear.
  struct
  {
    char const* name;
    char const* scope;
    std::string instant;
  } const rows[] = {{"mapmode_1", "", "MAPMODE_TER"}, {"mapmode_4", "", "MAPMODE_EMP"},
                    {"mapmode_6", "", "MAPMODE_DIP"}, {"zoom_in", "", "ZOOM_IN"},
                    {"zoom_out", "", "ZOOM_OUT"},     {"zoom_in", "some_window", "ZOOM_IN"},
                    {"zoom_in", "hre_window", ""},    {"mapmode_4", "outliner", ""}};
  for (int mode : {0, 3})
  {
    sIdler->SetMapMode(mode);  // the empire's mode on or off: the same texts
    for (auto const& row : rows)
    {
      CToolTip const tooltip = Hover(row.name, row.scope);
      EXPECT_EQ(Instant(tooltip), row.instant) << row.name << " " << row.scope << " mode " << mode;
      EXPECT_EQ(tooltip.m_Delayed.GetStdString(), "") << row.name;
    }
  }
  // The map mode belongs to the shared idler and is set back to 0 for the cases after this one.
  sIdler->SetMapMode(0);
}

// While the peace window is open it answers the camera buttons (nothing) and its war score.
TEST_F(Tooltips, ThePeaceWindowAnswersForTheHomeButtonAndTellsTheWarScore)
{
  CGameState& state = CCurrentGameState::AccessInstance();
  CCountry& player = Player();
  // The enemy is given a second city for the war, so that holding it is a score, not a
  // complete victory.
  CCountry* enemy = CCountryDataBase::AccessInstance()->GetTag(CString("OSS")).GetCountry();
  ASSERT_NE(enemy, nullptr);
  CProvince* held = nullptr;
  // Looks for a city of a third country which that country also controls. The last condition
  // matters for the way back: setting owner and controller to the same tag then restores the
  // province exactly.
  for (int id = 1; id < state.GetMaxNumberOfProvinces() && held == nullptr; ++id)
    if (CProvince* province = state.GetProvince(id); province != nullptr && province->IsCity() &&
                                                     province->GetOwner().IsReal() &&
                                                     province->GetOwner() != player.GetTag() &&
                                                     province->GetOwner() != enemy->GetTag() &&
                                                     province->GetController() == province->GetOwner())
      held = province;
  ASSERT_NE(held, nullptr);
  CCountryTag const owner = held->GetOwner();
  CPeaceView peace(sIdler);
  peace.SetTarget(enemy->GetTag());
  peace.Show();
  sIdler->AccessTooltipOwners().peace = &peace;
  // The window is open with its target set, but without a war there is nothing to describe. The
  // war is made after this check.
  EXPECT_EQ(Instant(Hover("warscore")), "") << "at peace: no score";
  CWar* war = new CWar();
  war->SetName("War");
  state.GetCurrentWars().Append(war);
  war->AddAttacker(player.GetTag(), false, false);
  war->AddDefender(enemy->GetTag(), false, false);
  player.UpdateWarStatus();
  enemy->UpdateWarStatus();
  // One of the enemy's provinces held by the player gives the score a line.
  held->SetOwner(enemy->GetTag(), state.GetDate(), false);
  held->SetController(player.GetTag(), state.GetDate(), false);
  CToolTip const score = Hover("warscore");
  CToolTip const home = Hover("button_home");
  CToolTip const go = Hover("button_goto");
  std::string const described = war->GetWarScoreDesc(player.GetTag(), enemy->GetTag()).GetStdString();
  // Gives the province back while the war still stands, and then removes the war. The expected
  // description was read before, since it would no longer be the same afterwards.
  held->SetController(owner, state.GetDate(), false);
  held->SetOwner(owner, state.GetDate(), false);
  war->Disband();
  state.GetCurrentWars().Remove(war);
  delete war;
  player.UpdateWarStatus();
  enemy->UpdateWarStatus();
  // If both texts were empty the comparison below would pass without showing a score.
  EXPECT_FALSE(described.empty());
  EXPECT_EQ(Instant(score), described);
  // Below the war score's place on the screen (the probe's copies of the menu bar's captioned
  // buttons make its drawn rows stand apart from its record's).
  EXPECT_EQ(score.m_nY, sProbe->GetButton(CString("warscore"))->GetPositionAtScreen().y + 64) << "placed by the chain";
  EXPECT_EQ(Instant(home), "");
  EXPECT_EQ(Instant(go), "");
  peace.Hide();
  // Hidden but still registered, the window must let the camera button through to its usual text.
  CToolTip const hidden = Hover("button_home");
  EXPECT_EQ(Instant(hidden), "M_HOME_BUTTON");
  EXPECT_EQ(hidden.m_Delayed.GetStdString(), "");
  EXPECT_EQ(Instant(Hover("warscore")), "") << "hidden, no row takes it";
  sIdler->AccessTooltipOwners().peace = nullptr;
}
}  // namespace
