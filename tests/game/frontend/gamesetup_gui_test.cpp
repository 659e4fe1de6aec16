// The game setup page alone, on the front end over a window of its own: every choice is a
// command that the application's session executes at its next update, and the page follows
// what executed. The date widget's steps and limits, the bookmarks' dates and shortcut shields,
// the country choice, the start conditions and their tooltip, the panel's texts, the shield
// rows, the new-game tab over a saved game, and the start that launches a game whose state is
// the headless game's with the same seed.
#include <cstdio>

#include "engine/gui/icon.h"
#include "engine/gui/textbox.h"
#include "engine/session/session.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/map/province.h"
#include "game/state/statedigest.h"
#include "game/state/controlcommands.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/country/monarch.h"
#include "game/frontend/gamesetupbookmark.h"
#include "engine/gui/buttonstandard.h"
#include "tests/game/frontend/frontendwindow.h"

namespace
{
// Starts each test on the setup page, entered through the main menu as a single player. Tests act
// on the page or post commands to the session, call Run, and then compare the game's state with
// what the page shows.
class GameSetup : public FrontEnd
{
protected:
  void SetUp() override
  {
    FrontEnd::SetUp();
    // Belongs to the front end built for this test, so it is fetched anew each time and must not
    // be used after the base TearDown.
    setup = dynamic_cast<CGameSetup*>(frontEnd->GetPage(CFrontEndView::VIEW_GAMESETUP));
    ASSERT_NE(setup, nullptr);
    Menu().SinglePlayer();
    Run();
  }
  void TearDown() override
  {
    // A test that launched a game leaves the application with a session of another name. The
    // application is shared, so the next test would start on that session; a local one with the
    // usual name takes its place. Tests that did not launch keep the session they had.
    if (sApplication->GetSession()->GetName() != CString("InitialSession"))
      sApplication->SetNewSession(new CSession(CString("InitialSession"), CString("NoAdress"), SESSION_BASIC_LOCAL,
                                               666, 32, 0, 0, CVersion()));
    FrontEnd::TearDown();
  }
  // Frames of the page: the session executes what was posted, the page follows.
  void Run(int frames = 3)
  {
    for (int i = 0; i < frames; ++i)
    {
      sApplication->Update();
      setup->Update();
    }
  }
  CFixedWindow* Sub(char const* name) const { return setup->GetWindow()->GetSubWindow(CString(name)); }
  TButton* DateButton(char const* name) const { return Sub("datewidget")->GetButton(CString(name)); }
  // Looks for an instant text box first and falls back to an ordinary one, so tests need not know
  // which kind the interface file uses. The name has to exist as one of the two.
  CString Text(CFixedWindow* window, char const* name) const
  {
    if (CInstantTextBox* box = window->GetInstantTextBox(CString(name)))
      return box->GetString();
    return window->GetTextBox(CString(name))->GetText();
  }
  // Posts the date straight to the session, past the page's buttons, so the page learns of it from
  // the game. Unlike a date button this leaves a chosen bookmark selected.
  void GoTo(char const* date)
  {
    sApplication->GetSession()->Post(new CSetHistoryDate(CQRVDate(CString(date))));
    Run();
  }
  // Counts through the list from 0. Gives null when the index is past the end or the item is not a
  // bookmark entry, and the callers use the result unchecked, so the index has to exist.
  CBookmarkEntry* Row(int index) const
  {
    CStandardlistbox* list = Sub("bookmarks")->GetListbox(CString("bookmarks_list"));
    int n = 0;
    for (auto it = list->GetItems().GetHead(); it.IsValid(); ++it, ++n)
      if (n == index)
        return dynamic_cast<CBookmarkEntry*>(*it);
    return nullptr;
  }
  // Finds the first province by id whose owner has this tag. Ownership follows the game's current
  // date, so call GoTo first; a country that owns nothing at that date gives null.
  static CProvince* ProvinceOf(char const* tag)
  {
    CCurrentGameState& state = CCurrentGameState::AccessInstance();
    for (int id = 1; id < state.GetMaxNumberOfProvinces(); ++id)
      if (CProvince* province = state.GetProvince(id); province != nullptr && province->GetOwner().GetString() == tag)
        return province;
    return nullptr;
  }
  static CCountryTag Tag(char const* letters) { return CCountryDataBase::AccessInstance()->GetTag(CString(letters)); }
  // Reads the game's state, not the page, so it shows what the commands really did. With no human
  // in the game it gives an empty tag.
  static CCountryTag Player()
  {
    CList<CHuman> const& humans = CCurrentGameState::AccessInstance().GetHumans();
    return humans.IsEmpty() ? CCountryTag() : humans.GetHeadData().GetCountry();
  }

  CGameSetup* setup = nullptr;
};

TEST_F(GameSetup, EnteringAloneShowsTheNewGameTabAtTheEarliestDateWithNoCountry)
{
  EXPECT_TRUE(setup->IsShown());
  for (char const* shown : {"bookmarks", "datewidget", "no_player"})
    EXPECT_TRUE(Sub(shown)->IsVisible()) << shown;
  for (char const* hidden : {"multiplayer", "singleplayer", "save_games"})
    EXPECT_FALSE(Sub(hidden)->IsVisible()) << hidden;
  EXPECT_FALSE(setup->GetWindow()->GetListbox(CString("chatlog"))->IsVisible());
  CList<CHuman> const& humans = CCurrentGameState::AccessInstance().GetHumans();
  ASSERT_EQ(humans.GetSize(), 1);
  EXPECT_EQ(humans.GetHeadData().GetName(), CString("MrHuman"));
  EXPECT_EQ(CLobbyInterface::Find(), static_cast<CLobbyInterface*>(setup)) << "registered, also after the id reset";
  EXPECT_EQ(CCurrentGameState::AccessInstance().GetDate().GetQrvString(), CString("1453.5.30"));
  // The division is by years of 365 days: 1453 * 365 = 530,345, which leaves 149. January to April
  // take 31 + 28 + 31 + 30 = 120 of these, and the remaining 29, counted from 0, give 30 May.
  EXPECT_EQ(Text(Sub("datewidget"), "year"), CString("1453")) << "530,494 days / 365";
  EXPECT_EQ(Text(Sub("datewidget"), "daymonth"), CString("30 May"));
  // No country is chosen yet, so the start is refused, the button is disabled and its tooltip has
  // a reason to give.
  EXPECT_FALSE(setup->CanStart());
  EXPECT_EQ(setup->GetWindow()->GetButton(CString("play_button"))->GetState(), BUTTON_DISABLED);
  EXPECT_FALSE(setup->GetToolTip(setup->GetWindow()->GetButton(CString("play_button"))).m_Instant.IsEmpty())
      << "NOT_SELECT";
  // The rows: one per bookmark, with the bookmark's name.
  EXPECT_EQ(Text(Row(0)->GetWindow(), "title"), CBookmarkDatabase::AccessInstance()->GetBookmarks().GetHeadData().GetName());
}

TEST_F(GameSetup, TheDateButtonsStepTheGamesDateWithinItsLimits)
{
  struct SCase
  {
    char const* from;
    char const* button;
    char const* to;
  };
  // The year buttons 1, 2 and 3 step by 100, 10 and 1 years. Months and days carry into the next
  // unit: 1500.12.15 plus a month is 1501.1.15. A step beyond a limit ends on the limit: 1460 less
  // 100 years would be 1360 and gives 1453.5.30, the earliest date, while 1821.1.2 is the latest
  // and stays put.
  SCase const cases[] = {
      {"1500.12.15", "month_up", "1501.1.15"},   {"1500.1.15", "month_down", "1499.12.15"},
      {"1500.1.1", "year_up1", "1600.1.1"},      {"1600.3.4", "year_down2", "1590.3.4"},
      {"1500.1.1", "year_up3", "1501.1.1"},      {"1500.12.31", "day_up", "1501.1.1"},
      {"1821.1.2", "year_up1", "1821.1.2"},      {"1800.1.1", "year_up2", "1810.1.1"},
      {"1453.5.30", "day_down", "1453.5.30"},    {"1460.1.1", "year_down1", "1453.5.30"},
  };
  for (SCase const& c : cases)
  {
    GoTo(c.from);
    ASSERT_EQ(setup->GetDate().GetQrvString(), CString(c.from)) << "the page follows the game's date";
    // A bookmark chosen first: every date button clears it, also at a limit.
    Row(0)->OnSelected();
    Run();
    // Choosing the bookmark moved the game to the bookmark's date, so the case's own date is set
    // again. The check after it makes sure the bookmark is still selected, as otherwise the later
    // check that the button clears it would prove nothing.
    GoTo(c.from);
    ASSERT_FALSE(setup->GetBookMarkNameSelected().IsEmpty());
    setup->ChangeDate(DateButton(c.button));
    // ChangeDate has only posted its commands at this point; the page's date moves once Run has
    // executed them.
    EXPECT_EQ(setup->GetDate().GetQrvString(), CString(c.from)) << "nothing changes before the commands execute";
    Run();
    EXPECT_EQ(CCurrentGameState::AccessInstance().GetDate().GetQrvString(), CString(c.to)) << c.from << " " << c.button;
    EXPECT_EQ(setup->GetDate().GetQrvString(), CString(c.to));
    EXPECT_TRUE(setup->GetBookMarkNameSelected().IsEmpty()) << c.from << " " << c.button;
    EXPECT_TRUE(setup->GetShortcutShields().IsEmpty());
  }
  // The year texts follow.
  GoTo("1700.7.4");
  EXPECT_EQ(Text(Sub("datewidget"), "year"), CString("1700"));
  EXPECT_EQ(Text(Sub("datewidget"), "daymonth"), CString("4 July"));
  // The label holds the year within a longer text, so it is searched and not compared whole.
  EXPECT_NE(Text(setup->GetWindow(), "year_label").GetStdString().find("1700"), std::string::npos);
}

TEST_F(GameSetup, ABookmarksDateIsClampedAndItsCountriesBecomeShortcutShields)
{
  CList<CBookmark> const& bookmarks = CBookmarkDatabase::AccessInstance()->GetBookmarks();
  ASSERT_EQ(bookmarks.GetSize(), 3);
  // In the order of the rows. The second and third are the limits that the date buttons stop at as
  // well.
  char const* const dates[3] = {"1500.1.1", "1453.5.30", "1821.1.2"};
  CPoint<int> const screen = sGraphics->GetResolution();
  for (int index = 0; index < 3; ++index)
  {
    CBookmark const& bookmark = Row(index)->GetBookmark();
    Row(index)->OnSelected();
    Run();
    EXPECT_EQ(CCurrentGameState::AccessInstance().GetDate().GetQrvString(), CString(dates[index])) << index;
    EXPECT_EQ(setup->GetBookMarkNameSelected(), bookmark.GetName());
    EXPECT_EQ(Text(setup->GetWindow(), "scenario_description"), bookmark.GetText());
    // The row centred x0 right of the middle, y0 below the bottom: (-250, -120) and (56, 0).
    int const count = bookmark.GetCountries().GetSize();
    // Must hold before the loop below, which moves through the bookmark's countries in step with
    // the shields and would otherwise run past the end.
    ASSERT_EQ(setup->GetShortcutShields().GetSize(), count);
    // Half the row's width is taken off its centre. At a width of 320 with two countries this is
    // -250 + 160 - 56 = -146, so a shield may lie outside this small window; only its position is
    // compared.
    int x = -250 + screen.x / 2 - 56 * count / 2;
    auto tag = bookmark.GetCountries().GetHead();
    for (CButtonStandard* shield : setup->GetShortcutShields())
    {
      EXPECT_EQ(shield->GetPosition().x, x);
      EXPECT_EQ(shield->GetPosition().y, screen.y - 120);
      // The shield carries its country's index, so the order of the shields is checked against the
      // order of the countries.
      EXPECT_EQ(shield->GetCustomValue(), (*tag).GetIndex());
      EXPECT_EQ(setup->GetToolTip(shield).m_Instant.GetStdString(), "Play " + (*tag).GetName().GetStdString());
      x += 56;
      ++tag;
    }
  }
  // The first bookmark's shield picks its country.
  Row(0)->OnSelected();
  Run();
  // The loop above ended on the third bookmark, so the first one is chosen again, and its shields
  // are read only after Run has let the page follow.
  setup->OnShortcutSelected(setup->GetShortcutShields().GetHeadData());
  Run();
  EXPECT_EQ(Player(), Tag("VAR"));
}

TEST_F(GameSetup, AProvinceClickChoosesItsOwnerAndTheStartWaitsForACountryThatExists)
{
  GoTo("1500.1.1");
  // Looked up after GoTo, since the owners are those of 1500.
  CProvince* var = ProvinceOf("VAR");
  CProvince* oss = ProvinceOf("OSS");
  ASSERT_TRUE(var != nullptr && oss != nullptr);
  // Two clicks before either executes: the second names as previous the country held at its
  // click (none), so the first country stays with the player's machine.
  setup->OnProvinceClicked(var);
  setup->OnProvinceClicked(oss);
  Run();
  EXPECT_EQ(Player(), Tag("OSS"));
  // Both commands named no previous country, so neither of them released VAR, although the player
  // now holds OSS.
  EXPECT_EQ(CCurrentGameState::AccessInstance().GetController(Tag("VAR")), CGameState::CONTROLLER_LOCAL);
  // One more click hands the country held back to the computer.
  setup->OnProvinceClicked(var);
  Run();
  EXPECT_EQ(Player(), Tag("VAR"));
  // By the time of the third click OSS was the player's country, so that command named it as the
  // previous one and it went to the computer.
  EXPECT_EQ(CCurrentGameState::AccessInstance().GetController(Tag("OSS")), CGameState::CONTROLLER_AI);
  EXPECT_TRUE(setup->CanStart());
  EXPECT_NE(setup->GetWindow()->GetButton(CString("play_button"))->GetState(), BUTTON_DISABLED);
  EXPECT_TRUE(setup->GetToolTip(setup->GetWindow()->GetButton(CString("play_button"))).m_Instant.IsEmpty());

  // A country with no province at the date can be chosen, but not started.
  CCountryTag landless;
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  // Index 0 is skipped, and the loop ends at the first real country that owns no province at the
  // current date.
  for (int index = 1; index < state.GetMaxNumberOfCountries() && !landless.IsCountry(); ++index)
    if (CCountry* country = state.GetCountryAt(index);
        country != nullptr && country->GetTag().IsCountry() && country->GetOwnedProvinces().IsEmpty())
      landless = country->GetTag();
  ASSERT_TRUE(landless.IsCountry());
  // A landless country has no province to click, so the command is posted directly. It takes the
  // country to play, the country held until now and the session's id.
  sApplication->GetSession()->Post(new CSetCountryControllerCommand(
      landless, state.GetPlayer(), static_cast<int>(sApplication->GetSession()->GetInternalSessionID())));
  Run();
  EXPECT_EQ(Player(), landless);
  EXPECT_FALSE(setup->CanStart());
  EXPECT_EQ(setup->GetWindow()->GetButton(CString("play_button"))->GetState(), BUTTON_DISABLED);
  EXPECT_EQ(setup->GetToolTip(setup->GetWindow()->GetButton(CString("play_button"))).m_Instant.GetStdString(),
            landless.GetName().GetStdString() + " does not exist at this date");
}

TEST_F(GameSetup, TheChosenCountrysPanelShowsItsNameRulerStatusAndShields)
{
  GoTo("1500.1.1");
  setup->OnProvinceClicked(ProvinceOf("VAR"));
  Run();
  CFixedWindow* panel = Sub("singleplayer");
  EXPECT_TRUE(panel->IsVisible());
  EXPECT_FALSE(Sub("no_player")->IsVisible());
  CCountry* var = CCurrentGameState::AccessInstance().GetCountry(Tag("VAR"));
  EXPECT_EQ(Text(panel, "selected_nation_label"), Tag("VAR").GetName());
  EXPECT_EQ(panel->GetButton(CString("player_shield"))->GetCustomValue(), Tag("VAR").GetIndex());
  // Stops the test before the ruler's name and skills are read through this pointer.
  ASSERT_NE(var->GetCurrentMonarch(), nullptr);
  EXPECT_EQ(Text(panel, "selected_ruler").GetStdString(), "Ruler: " + var->GetCurrentMonarch()->GetName().GetStdString());
  // The rating is scaled to a frame in integer arithmetic, with 6 as the full 100: a rating of 3
  // gives frame 50, and 5 gives 500 / 6 = 83.
  EXPECT_EQ(panel->GetIcon(CString("difficultybar"))->GetFrame(), var->GetDifficultyRating() * 100 / 6);
  // The ruler's tooltip: the three skills, administration first.
  CMonarch const* king = var->GetCurrentMonarch();
  EXPECT_EQ(setup->GetToolTip(panel->GetInstantTextBox(CString("selected_ruler"))).m_Instant.GetStdString(),
            "Administration " + std::to_string(king->GetAdministrativeSkill()) + " Diplomacy " +
                std::to_string(king->GetDiplomaticSkill()) + " Military " + std::to_string(king->GetMilitarySkill()));
  // The panel's shield moves the map to the capital.
  frontEnd->GetCamera().Set2dPosition(CVector2<float>(10.0f, 10.0f));
  setup->OnShieldClick();
  // There is no fixed position to compare with, so the test first checks that the camera left its
  // starting point. It then starts from the same point again, centres on the capital through the
  // front end, and expects both ways to end at the same place.
  CVector2<float> const atCapital = frontEnd->GetCamera().Get2dPosition();
  EXPECT_FALSE(atCapital.x == 10.0f && atCapital.y == 10.0f);
  frontEnd->GetCamera().Set2dPosition(CVector2<float>(10.0f, 10.0f));
  frontEnd->CenterToProvince(var->GetCapitalLocation());
  EXPECT_EQ(frontEnd->GetCamera().Get2dPosition().x, atCapital.x);
  EXPECT_EQ(frontEnd->GetCamera().Get2dPosition().y, atCapital.y);
  // Allied with Ossmeria since 1440, at peace: one ally shield, centred on the screen's width
  // less 102, a step of 52.
  EXPECT_EQ(Text(panel, "wars_label"), CString("At peace"));
  EXPECT_EQ(Text(panel, "allies_label"), CString("Allied with:"));
  EXPECT_TRUE(setup->GetEnemyShields().IsEmpty());
  ASSERT_EQ(setup->GetAllyShields().GetSize(), 1);
  CQRIcon* ally = setup->GetAllyShields().GetHeadData();
  EXPECT_EQ(ally->GetCustomValue(), Tag("OSS").GetIndex());
  // 26 is half the step of 52, as the row holds a single shield: at a width of 320 its x is 320 -
  // 102 - 26 = 192. The y is measured from the top and does not depend on the height.
  EXPECT_EQ(ally->GetPosition().x, sGraphics->GetResolution().x - 102 - 26);
  EXPECT_EQ(ally->GetPosition().y, 446);
  EXPECT_EQ(setup->GetToolTip(ally).m_Instant, Tag("OSS").GetName());
  // Solmarine at war with Kelvar in 1458: an enemy shield.
  GoTo("1458.1.1");
  // Moves the player from VAR to SOL; VAR is named as the country given up.
  sApplication->GetSession()->Post(new CSetCountryControllerCommand(
      Tag("SOL"), Tag("VAR"), static_cast<int>(sApplication->GetSession()->GetInternalSessionID())));
  Run();
  EXPECT_EQ(Text(panel, "wars_label"), CString("At war with:"));
  ASSERT_EQ(setup->GetEnemyShields().GetSize(), 1);
  EXPECT_EQ(setup->GetEnemyShields().GetHeadData()->GetCustomValue(), Tag("KEL").GetIndex());
  EXPECT_EQ(setup->GetToolTip(setup->GetEnemyShields().GetHeadData()).m_Instant, Tag("KEL").GetName());
  // Back to no country: the panel empties.
  sApplication->GetSession()->Post(new CSetCountryControllerCommand(
      CCountryTag(), Tag("SOL"), static_cast<int>(sApplication->GetSession()->GetInternalSessionID())));
  // The command just posted has an empty tag as its new country, which takes SOL from the player
  // without giving another.
  Run();
  EXPECT_FALSE(panel->IsVisible());
  EXPECT_TRUE(setup->GetEnemyShields().IsEmpty());
  EXPECT_TRUE(Sub("no_player")->IsVisible());
  // With no country the bar rests at its middle frame, not at 0.
  EXPECT_EQ(panel->GetIcon(CString("difficultybar"))->GetFrame(), 50);
  EXPECT_TRUE(Text(panel, "selected_nation_label").IsEmpty());
}

TEST_F(GameSetup, TheStatusNamesTheOverlordOrTheUnionsLordAndItsRuler)
{
  // In 1460 Kelwood is Ossmeria's vassal and Solmark the junior partner of Tirnland's union.
  GoTo("1460.1.1");
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  // Gives the ruler's name at the current date, or "--" when the country or its ruler is missing,
  // which is then the text expected after "Ruler: " on the panel.
  auto monarch = [&state](char const* tag) {
    CCountry* country = state.GetCountry(Tag(tag));
    return country != nullptr && country->GetCurrentMonarch() != nullptr
               ? country->GetCurrentMonarch()->GetName().GetStdString()
               : std::string("--");
  };
  struct SCase
  {
    char const* tag;
    std::string status, ruler;
  };
  // Built after the change of date, because the rulers depend on it. The vassal KEL is shown with
  // a ruler of its own, whereas SOL, as the junior partner, is shown with the ruler of TIR.
  SCase const cases[] = {{"KEL", "Vassal of " + Tag("OSS").GetName().GetStdString(), monarch("KEL")},
                         {"SOL", "In union under " + Tag("TIR").GetName().GetStdString(), monarch("TIR")},
                         {"VAR", "Independent", monarch("VAR")}};
  for (SCase const& c : cases)
  {
    // Names the country of the case before as the one given up, so the player holds one country at
    // a time.
    sApplication->GetSession()->Post(new CSetCountryControllerCommand(
        Tag(c.tag), state.GetPlayer(), static_cast<int>(sApplication->GetSession()->GetInternalSessionID())));
    Run();
    ASSERT_EQ(Player(), Tag(c.tag));
    EXPECT_EQ(Text(Sub("singleplayer"), "selected_nation_status_label").GetStdString(), c.status) << c.tag;
    EXPECT_EQ(Text(Sub("singleplayer"), "selected_ruler").GetStdString(), "Ruler: " + c.ruler) << c.tag;
  }
}

TEST_F(GameSetup, OnAJoinedMachineTheDateButtonsTheSavedGameTabAndTheBookmarkRowsAreDisabled)
{
  struct SCase
  {
    CFrontEndView::ELobbyState state;
    bool disabled;
  };
  // The same steps run for a joined machine and for the host, so the second case shows that the
  // controls are disabled by the role and not by network play as such.
  for (SCase const c : {SCase{CFrontEndView::LOBBY_CLIENT, true}, SCase{CFrontEndView::LOBBY_HOST, false}})
  {
    // The page is left first, then the lobby state is changed, and only then is the page reset and
    // entered again, so that it comes up under the new state.
    setup->Back();
    CFrontEndView::SetState(c.state);
    frontEnd->ResetScreen(CFrontEndView::VIEW_GAMESETUP);
    frontEnd->ChangeState(CFrontEndView::VIEW_GAMESETUP);
    Run();
    // Comparing the two truth values checks both directions: disabled for the client, and not
    // disabled for the host.
    for (char const* name : CGameSetup::DATE_BUTTON_NAMES)
      EXPECT_EQ(DateButton(name)->GetState() == BUTTON_DISABLED, c.disabled) << name << " " << c.state;
    EXPECT_EQ(setup->GetWindow()->GetButton(CString("savedgame_tab"))->GetState() == BUTTON_DISABLED, c.disabled);
    EXPECT_EQ(Row(0)->GetButton()->GetState() == BUTTON_DISABLED, c.disabled);
    EXPECT_FALSE(Sub("singleplayer")->IsVisible());
    EXPECT_FALSE(Sub("no_player")->IsVisible());
    // One player is too few for a network game.
    setup->OnProvinceClicked(ProvinceOf("VAR"));
    Run();
    // The player has a country with provinces here, which would be enough to start alone.
    EXPECT_FALSE(setup->CanStart());
    EXPECT_EQ(setup->GetToolTip(setup->GetWindow()->GetButton(CString("play_button"))).m_Instant,
              CString("A network game needs two players"));
  }
  // The lobby state is static and outlives this front end, so it is put back.
  CFrontEndView::SetState(CFrontEndView::LOBBY_SINGLEPLAYER);
}

// Needs no window or front end, since ShieldRow is a static calculation from a centre, a step and
// a count to the x of each shield.
TEST(ShieldRow, AWideRowHalvesItsStepUntilItFitsAndAStepOfNothingPlacesNone)
{
  struct SCase
  {
    int step, count, first, last;
  };
  // 20 shields of 32: 256 / 32 = 8 and 256 / 16 = 16 are fewer than 20, 256 / 8 = 32 is not.
  SCase const cases[] = {{32, 20, 1000 - 80, 1000 - 80 + 19 * 8}, {52, 3, 1000 - 78, 1000 - 78 + 104},
                         {40, 1, 980, 980}, {3, 300, 1000 - 150, 1000 - 150 + 299}};
  for (SCase const& c : cases)
  {
    std::vector<int> const xs = CGameSetup::ShieldRow(1000, c.step, c.count);
    // Checked before front and back are used, which are undefined on an empty vector.
    ASSERT_EQ(static_cast<int>(xs.size()), c.count) << c.step;
    EXPECT_EQ(xs.front(), c.first) << c.step;
    EXPECT_EQ(xs.back(), c.last) << c.step;
  }
  // A step of zero or less cannot place anything, so the result is empty whatever the count.
  EXPECT_TRUE(CGameSetup::ShieldRow(1000, 0, 5).empty());
  EXPECT_TRUE(CGameSetup::ShieldRow(1000, -4, 5).empty());
}

TEST_F(GameSetup, TheNewGameTabResetsALoadedSavedGameOnce)
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  ASSERT_TRUE(state.Load(CString("save games/forces.qrv")));
  // Confirms that the loaded file counts as a saved game, as the reset below depends on that.
  ASSERT_TRUE(state.IsSaveGame());
  setup->ViewCalender();
  Run();
  EXPECT_FALSE(state.IsSaveGame());
  EXPECT_EQ(state.GetDate().GetQrvString(), CString(CQRVApplication::START_DATE));
  // Moves away from the start date, so that a second reset would show. With no saved game loaded
  // any more, opening the tab has to leave 1600 alone.
  GoTo("1600.1.1");
  setup->ViewCalender();
  Run();
  EXPECT_EQ(state.GetDate().GetQrvString(), CString("1600.1.1")) << "no saved game: nothing posted";
}

// No frame is run after Back, so the player is gone and the menu is back at once, not at the next
// update.
TEST_F(GameSetup, BackRemovesThePlayerAndReturnsToTheMenu)
{
  setup->Back();
  EXPECT_EQ(frontEnd->GetViewState(), CFrontEndView::VIEW_MAINMENU);
  EXPECT_TRUE(CCurrentGameState::AccessInstance().GetHumans().IsEmpty());
  EXPECT_FALSE(setup->IsShown());
}

// The start: the seed and the start command; once they have executed the page launches on a
// fresh local session, and the game the front end hands over is the headless game's.
TEST_F(GameSetup, TheStartLaunchesTheHeadlessGameOfTheSameSeed)
{
  // The bookmark's date, a year later and back: the history replayed on the way and the
  // knowledge refreshed at each date leave no trace in the started game.
  Row(0)->OnSelected();
  Run();
  setup->ChangeDate(DateButton("year_up3"));
  Run();
  setup->ChangeDate(DateButton("year_down3"));
  Run();
  ASSERT_EQ(setup->GetDate().GetQrvString(), CString("1500.1.1"));
  setup->OnProvinceClicked(ProvinceOf("VAR"));
  Run();
  ASSERT_TRUE(setup->CanStart());
  setup->Start();
  EXPECT_FALSE(frontEnd->IsLaunching()) << "nothing before the commands execute";
  // One frame is enough: the application executes the seed and the start command, and the page
  // then sees the result and launches.
  Run(1);
  // Nothing has been drawn since the seed was set. The headless game starts from the same point,
  // so the number of draws is part of the comparison.
  EXPECT_EQ(CSystem::_nRandomCount, 0);
  // The seed was chosen during the start, so it is read back here and passed on to the headless
  // game.
  int const seed = CSystem::_nSeed;
  EXPECT_TRUE(frontEnd->ReadyForGameStart());
  EXPECT_TRUE(frontEnd->IsLaunching());
  EXPECT_EQ(sApplication->GetSession()->GetName(), CString("Launch"));
  // Hands the launched game to the application as its next idler, which the test can see through
  // GetPendingIdler.
  frontEnd->UpdateStuff();
  ASSERT_NE(dynamic_cast<CInGameIdler*>(sApplication->GetPendingIdler()), nullptr);
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  char window[128];
  // The text expected in the headless game's output: date, seed, number of draws and the digest as
  // eight hex digits. A difference in the state that the digest covers shows up here as a
  // different digest.
  std::snprintf(window, sizeof window, "start date %s seed %d draws %d digest %08x",
                state.GetDate().GetQrvString().GetCharPtr(), seed, static_cast<int>(CSystem::_nRandomCount),
                GameStateDigest(state));
  // With 0 days the headless game reports its state at the start. It reads the same copy of the
  // data, whose path is quoted for the shell, and its error output is dropped.
  std::string const command = std::string(TEST_BINARY_DIR) + "/tools/headlessgame --player VAR --start 1500.1.1 --seed " +
                              std::to_string(seed) + " --days 0 '" + (sFolder / "data").string() + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[512];
  // Reads to the end before the pipe is closed, so the child can finish writing and its exit
  // status can be checked.
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
    output += buffer;
  ASSERT_EQ(pclose(pipe), 0) << output;
  // A search and not a comparison, since the program may print other text around this.
  EXPECT_NE(output.find(window), std::string::npos) << window << "\n" << output;
  // Drops the in-game idler while the front end still exists; the base TearDown destroys the front
  // end before it clears the idler.
  sApplication->SetIdler(nullptr);
}
} // namespace
