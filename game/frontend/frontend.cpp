// The front end's construction, its device objects, its pages and what the pages and the
// commands ask of it.
#include "game/frontend/frontend.h"

#include <cstdio>

#include "engine/foundation/log.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textdatabase.h"
#include "engine/frame/clock.h"
#include "engine/frame/directorysettings.h"
#include "engine/frame/mouse.h"
#include "engine/frame/music.h"
#include "engine/frame/settings.h"
#include "engine/frame/version.h"
#include "engine/graphics/displaywindow.h"
#include "engine/gui/button.h"
#include "engine/gui/buttonobserver.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/instanttextbox.h"
#include "game/app/qrvapplication.h"
#include "game/frontend/creditsscreen.h"
#include "game/frontend/frontendcamera.h"
#include "game/frontend/frontendsettingsscreen.h"
#include "game/frontend/frontendstate.h"
#include "game/frontend/gamesetup.h"
#include "game/frontend/metaserverinterface.h"
#include "game/frontend/multiplayermenuview.h"
#include "game/frontend/tutorialscreen.h"
#include "game/ingame/qrvgui.h"
#include "game/map/map.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/messages/messagehandler.h"
#include "game/rules/gamelog.h"
#include "game/state/bookmark.h"
#include "game/state/gamestate.h"
#include "game/worldmap/graphicalmap.h"
#include "game/worldmap/qrvcamera.h"
#include "game/worldmap/qrvgraphics.h"
#include "platform/win32/messagequeue.h"

namespace
{
// The display window's projection.
constexpr float FIELD_OF_VIEW = 0.785f;
constexpr float NEAR_PLANE = 8.0f;
constexpr float FAR_PLANE = 250.0f;
// Where the camera looks at the start and while the background is shown.
CVector2<float> const START_POSITION(1000.0f, 600.0f);
// This is also the ceiling: FrontEndView only tries lower heights, in steps of 0.5, when the map
// is too small for the screen, so ViewMap never puts the camera above 187.
constexpr float START_HEIGHT = 187.0f;
CVector2<float> const BACKGROUND_POSITION(960.0f, 530.0f);
// Every kind of map refresh, for every province.
constexpr unsigned int FULL_REFRESH = 31;
// The buttons EndGame disables.
char const* const MENU_BUTTONS[] = {"exit_button",  "settings_button", "single_player_button",
                                    "multi_player_button", "credits_button", "tutorial_button"};

// Without a text database the key itself comes back, so the loading text and the mod name still
// show something.
CString Localised(CString const& key)
{
  CString text(key);
  if (CTextDatabase* texts = CTextDatabase::AccessInstance())
    text = texts->CreateText(key).GetString(CSettings::AccessInstance()->GetTextFormatCondition());
  return text;
}

// A step of the front end's start, with the seconds since the program started (printed too:
// the timing category has no log file, and the start-up benchmark reads the steps).
void Timing(char const* line)
{
  double const since = CSystem::AccessInstance()->GetTime() - CQRVApplication::GetProgramStart();
  Log(__FILE__, __LINE__, LOG_TIMING) << line << " " << since << std::endl;
  std::printf("timing: frontend %s at %.3f\n", line, since);
}
} // namespace

// Both screenshot counters are static, so they carry over from one front end to the next until
// ResetScreenshotCounters clears them.
int CFrontEnd::s_nCounter = 0;
int CFrontEnd::s_nScreenshotCounter = 0;

// Only the camera, the exit glue and the registrations are made here; windows, clock and pages
// wait for RestoreDeviceObjects. ViewMap runs in the body because it reads the graphics, the
// application and the camera, which the initialiser list has set by then.
CFrontEnd::CFrontEnd(CQRVGraphics& graphics, CQRVGui& gui, CQRVApplication& application)
  : CQRVWindowIdler(gui), m_Graphics(graphics), m_Application(application),
    m_pCamera(std::make_unique<CQRVCamera>(graphics))
{
  // Only the first handler is bound, to EndGame. The glue is made once and outlives the menu's
  // window: RestoreDeviceObjects attaches it to the exit button and FreeDeviceObjects detaches it,
  // as often as the device objects are rebuilt.
  m_pExitGlue = std::make_unique<CButtonObserverGlue<CFrontEnd>>(*this, &CFrontEnd::EndGame, nullptr, nullptr,
                                                                 nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  state.RefreshKnowledge();
  ViewMap(START_POSITION);
  // ViewMap stores the ground the screen shows at one camera height, and CenterToProvince clamps
  // by it later. A height changed anywhere but in ViewMap would leave that span stale.
  m_pCamera->LockZoom(true);
  if (CMap* map = application.GetMapModel())
    map->SetGraphicsOwner(this);
  state.SetGraphicsOwner(this);
  CMessageHandler::AccessInstance()->Disable();
}

CFrontEnd::~CFrontEnd()
{
  // The map holds a plain pointer to the camera, which m_pCamera destroys right after this body,
  // so it has to be taken back first.
  if (CQRVGraphicalMap* map = GetGraphicalMap())
    map->SetQRVCamera(nullptr);
  // The model keeps no pointer to an idler that is gone; the next one sets itself.
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  // Another idler may have registered itself before this one is destroyed; its registration must
  // stay. The game state's owner decides for the map too, since the constructor sets both
  // together.
  if (state.GetGraphicsOwner() == this)
  {
    state.SetGraphicsOwner(nullptr);
    if (CMap* map = m_Application.GetMapModel())
      map->SetGraphicsOwner(nullptr);
  }
}

CGraphics* CFrontEnd::GetGraphics()
{
  return &m_Graphics;
}

CSession* CFrontEnd::GetSession()
{
  return m_Application.GetSession();
}

void CFrontEnd::ChangeSession(CSession* session)
{
  m_Application.SetNewSession(session);
}

CQRVGraphicalMap* CFrontEnd::GetGraphicalMap()
{
  return m_Application.GetMap();
}

CFrontEndView* CFrontEnd::GetPage(CFrontEndView::EViewState state) const
{
  // The cast turns a negative state into a huge slot, so the one comparison covers both ends.
  // After FreeDeviceObjects the table is empty and every state gives null, which is why callers
  // test the result.
  size_t const slot = static_cast<size_t>(state);
  return slot < m_Pages.size() ? m_Pages[slot].get() : nullptr;
}

CFixedWindow* CFrontEnd::GetMainMenu() const
{
  return m_pBackground != nullptr ? m_pBackground->GetSubWindow(CString("mainmenu_panel")) : nullptr;
}

void CFrontEnd::RestoreDeviceObjects()
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  state.ClearHumans();
  m_Graphics.ShowLoadText(Localised(CString("LOAD_GFX")), true, false);
  m_Graphics.DeInitLoadType(CObjectType::LOAD_TYPE_INGAME);
  m_Graphics.InitLoadType(CObjectType::LOAD_TYPE_FRONTEND);

  // A window that is still there is kept, so a second call without FreeDeviceObjects in between
  // does not make another.
  if (m_pDisplayWindow == nullptr)
  {
    // Made for the screen as it is now.
    m_nScreenSizeVersion = m_Graphics.GetScreenSizeVersion();
    CPoint<int> const screen = m_Graphics.GetResolution();
    CCamera const& camera = m_pCamera->GetCamera();
    // The rectangle covers the whole screen, and the aspect is divided as floats: 1920 by 1080
    // gives about 1.78, where integers would give 1.
    m_pDisplayWindow = m_Graphics.CreateDisplayWindow(
        CRect<unsigned short>(0, 0, static_cast<unsigned short>(screen.x), static_cast<unsigned short>(screen.y)),
        camera.GetEye(), camera.GetTarget(), CVector3<float>(0.0f, 0.0f, 1.0f), false, FIELD_OF_VIEW,
        static_cast<float>(screen.x) / static_cast<float>(screen.y), NEAR_PLANE, FAR_PLANE, true);
    if (m_pDisplayWindow != nullptr)
    {
      m_pDisplayWindow->GetCamera().Activate();
      m_pDisplayWindow->AddSet(&m_Set);
    }
  }

  m_Application.InitMap();
  Timing("dispwin");
  // Fetched after InitMap and used for the rest of the method; when it is null each map step below
  // is skipped and the pages are still built.
  CQRVGraphicalMap* map = GetGraphicalMap();
  if (map != nullptr)
  {
    map->SetDisplayWindow(m_pDisplayWindow);
    // The first frame redraws the whole map (below): its borders are worked out meanwhile.
    map->PrepareWholeMapUpdate(MAP_UPDATE_FLAGS);
  }
  Timing("flags");
  if (map != nullptr)
    map->InitialiseFlags();

  m_pClock.reset(CSystem::AccessInstance()->CreateClock());
  m_pClock->Start();
  Timing("restor");
  // The base class restores its part before the background window and the pages are made;
  // FreeDeviceObjects goes the other way and calls the base last.
  CQRVWindowIdler::RestoreDeviceObjects();
  Timing("restor2");

  // The version label and the pages' sessions read the data's sum.
  m_Application.FinishChecksum();
  m_pBackground = GetGui().CreateFixedWindow(CString("country_selection_panel"), m_Set);
  if (m_pBackground != nullptr)
    if (CInstantTextBox* version = m_pBackground->GetInstantTextBox(CString("version_label")))
    {
      // The active mod's name only decides whether the suffix is added. The name shown is the one
      // from the directory settings, localised.
      CString text = m_Application.AccessVersion().GetDisplay();
      CString const& mod = CSettings::AccessInstance()->GetActiveModName();
      if (!mod.IsEmpty())
        text = text + "    Mod: " + Localised(CDirectorySettings::AccessInstance()->GetName());
      version->ChangeString(text);
    }
  Timing("restor4x");
  // The pages show their own windows: the others stay hidden, their texts unbuilt.
  if (m_pBackground != nullptr)
    m_pBackground->ShowWithSubWindowsHidden();
  Timing("restor41");
  // This needs the background window, whose sub windows the pages receive. It also has to follow
  // the hiding of the sub windows above, because it shows the main menu, which a later hiding
  // could undo.
  BuildPages();
  if (CFixedWindow* menu = GetMainMenu())
    if (TButton* exit = menu->GetButton(CString("exit_button")))
      exit->Attach(m_pExitGlue.get());
  if (map != nullptr)
    map->SetQRVCamera(m_pCamera.get());
  Timing("restor22");

  // The theme starts only with a working device and a song that loads; otherwise the front end
  // goes on in silence, since the old music is stopped before the load is tried.
  if (m_Graphics.IsDeviceOK())
  {
    CMusic* music = CMusic::AccessInstance();
    music->Stop();
    if (music->LoadSong(CString(MAIN_THEME)))
      music->Play();
  }
  Timing("music");

  if (CMouse* mouse = m_Application.AccessMouse())
    mouse->SetCursor(CMouse::CURSOR_NORMAL);
  double const loadTime = CSystem::AccessInstance()->GetTime() - CQRVApplication::GetProgramStart();
  Log(__FILE__, __LINE__, LOG_TIMING) << "\n\n\nTotal loadtime was " << loadTime << " seconds.\n\n\n" << std::endl;
  // The timing category has no log file: the benchmark reads the line here.
  std::printf("frontend: Total loadtime was %.3f seconds.\n", loadTime);

  if (map != nullptr)
  {
    map->SetFrontendColors();
    map->UpdateColorTexture();
  }
  CMapRenderingOptions* options = CSettings::AccessInstance()->GetMapRenderOptions();
  options->SetMapOptions(MAP_OPTIONS);
  options->SetMode(static_cast<CMapRenderingOptions::MODE>(MAP_MODE));

  state.SetGameStarted(false);
  SetNeedsUpdate(FULL_REFRESH, -1);
  state.SetTutorialChapter(0);
  // A tutorial opens its page directly instead of the main menu, in the order ChangeState uses:
  // the current page hidden, the state changed, the new page initialised and then shown.
  if (state.IsTutorial())
  {
    if (CFrontEndView* page = GetPage(m_eState))
      page->Hide();
    m_eState = CFrontEndView::VIEW_TUTORIAL;
    if (CFrontEndView* page = GetPage(m_eState))
    {
      page->Initialize();
      page->Show();
    }
  }
  if (map != nullptr)
    map->SetSelectedProvince(0);
  // Done last, so the loading screens are kept until the map, the pages and the music are set up.
  m_Graphics.DeleteLoadingScreens();
}

void CFrontEnd::BuildPages()
{
  // The old pages are destroyed before new ones are made. The resize fills the table with nulls,
  // so a state that gets no page below stays null and ChangeState ignores it.
  m_Pages.clear();
  m_Pages.resize(CFrontEndView::VIEW_COUNT);
  // Gives null when there is no background window, so the pages that take a sub window must cope
  // with a null one.
  auto sub = [this](char const* name) {
    return m_pBackground != nullptr ? m_pBackground->GetSubWindow(CString(name)) : nullptr;
  };
  // Takes ownership of a new page once it is hidden. Only the main menu starts visible, matching
  // the initial value of m_eState.
  auto hidden = [](CFrontEndView* page) {
    page->Hide();
    return std::unique_ptr<CFrontEndView>(page);
  };
  m_Pages[CFrontEndView::VIEW_GAMESETUP] = hidden(new CGameSetup(this, sub("lobby")));
  Timing("restor42");
  m_Pages[CFrontEndView::VIEW_MULTIPLAYER] =
      hidden(new CMultiplayerMenuView(this, sub("multiplayer_menu"), sub("multiplayer_connect_menu")));
  Timing("restor43");
  auto* menu = new CFrontEndState(this, sub("mainmenu_panel"));
  menu->Show();
  m_Pages[CFrontEndView::VIEW_MAINMENU].reset(menu);
  m_Pages[CFrontEndView::VIEW_SETTINGS] = hidden(new CFrontendSettingsScreen(this));
  Timing("restor44");
  m_Pages[CFrontEndView::VIEW_METASERVER] = hidden(new CMetaserverInterface(this));
  // This page works with the interface, the graphics and the set directly, and keeps references to
  // them. m_Pages is declared after m_Set and so is destroyed before it.
  m_Pages[CFrontEndView::VIEW_CREDITS] = hidden(new CCreditsScreen(this, GetGui(), m_Graphics, m_Set));
  m_Pages[CFrontEndView::VIEW_TUTORIAL] = hidden(new CTutorialScreen(this, sub("tutorial_panel")));
  Timing("restor5");
}

void CFrontEnd::FreeDeviceObjects()
{
  if (m_pDisplayWindow != nullptr)
  {
    // The camera belongs to the display window, so it is deactivated before the window is deleted.
    // The pointer is then cleared here and in the map, and the null lets RestoreDeviceObjects make
    // a new window.
    m_pDisplayWindow->GetCamera().Deactivate();
    m_Graphics.DeleteDisplayWindow(m_pDisplayWindow);
    m_pDisplayWindow = nullptr;
    if (CQRVGraphicalMap* map = GetGraphicalMap())
      map->SetDisplayWindow(nullptr);
  }
  // The exit button is found through the background window, so the glue must be detached before
  // that window is killed below.
  if (CFixedWindow* menu = GetMainMenu())
    if (TButton* exit = menu->GetButton(CString("exit_button")))
      exit->Detach(m_pExitGlue.get());
  // The pages detach from their buttons before the windows go.
  m_Pages.clear();
  if (m_pBackground != nullptr)
  {
    // Once the pointer is null, GetMainMenu returns null and ShowBackground and HideBackground do
    // nothing until the next restore.
    m_pBackground->Hide();
    m_pBackground->KillWindow();
    m_pBackground = nullptr;
  }
  CQRVWindowIdler::FreeDeviceObjects();
}

void CFrontEnd::ChangeState(CFrontEndView::EViewState state)
{
  // No page lives in the empty slot or outside the table.
  if (GetPage(state) == nullptr)
    return;
  // ShowBackground locks panning; opening the setup page frees the camera again.
  if (state == CFrontEndView::VIEW_GAMESETUP || state == CFrontEndView::VIEW_EMPTY)
    m_pCamera->LockPan(false);
  // The old page is looked up through m_eState, so it must be hidden before the state changes.
  // Asking for the current state again hides that page and initialises it anew.
  if (CFrontEndView* page = GetPage(m_eState))
    page->Hide();
  // Set before Initialize and Show, so code they call already sees the new state in GetViewState.
  m_eState = state;
  CFrontEndView* page = GetPage(state);
  page->Initialize();
  page->Show();
}

void CFrontEnd::ResetScreen(CFrontEndView::EViewState state)
{
  if (CFrontEndView* page = GetPage(state))
    page->ResetScreen();
}

void CFrontEnd::ShowBackground()
{
  if (m_pBackground == nullptr)
    return;
  // The background is shown and its sub windows hidden after that, which leaves the current page
  // to show its own. The camera then returns to its fixed place, wherever it was panned to.
  m_pBackground->Show();
  m_pBackground->HideAllSubWindows();
  m_pCamera->LockPan(true);
  ViewMap(BACKGROUND_POSITION);
}

void CFrontEnd::ViewMap(CVector2<float> const& wanted)
{
  // Without a map model both sizes are passed as 0, and FrontEndView then returns the wanted
  // position and height unchanged, not centred.
  CMap const* model = m_Application.GetMapModel();
  CPoint<int> const screen = m_Graphics.GetResolution();
  SCameraShape shape;
  shape.lookAt = m_pCamera->GetCamera().GetTarget();
  // This must be the field of view the display window was made with, or the computed ground would
  // differ from what is drawn.
  shape.fieldOfView = FIELD_OF_VIEW;
  shape.aspect = screen.y > 0 ? static_cast<float>(screen.x) / static_cast<float>(screen.y) : 1.0f;
  shape.minHeight = static_cast<float>(m_pCamera->GetMinHeight());
  // Example: on a map 500 wide the wanted x of 1000 lies outside, so the view is centred. With
  // ground reaching equally far left and right of the camera, x becomes 250.
  SFrontEndView const view = FrontEndView(wanted, START_HEIGHT, model != nullptr ? model->GetWidth() : 0,
                                          model != nullptr ? model->GetHeight() : 0, shape);
  m_pCamera->Set2dPosition(view.position);
  m_pCamera->SetHeight(view.height);
  m_CentredView = view;
  // Computed for the height chosen, not for START_HEIGHT, and relative to the camera's position.
  // CenterToProvince needs this span together with the stored view.
  m_CentredGround = GroundOnScreen(view.height, shape);
}

void CFrontEnd::HideBackground()
{
  if (m_pBackground != nullptr)
    m_pBackground->Hide();
}

void CFrontEnd::EndGame()
{
  // The program keeps running until the quit message is read, so the buttons are disabled to keep
  // the player from opening another page meanwhile.
  if (CFixedWindow* menu = GetMainMenu())
    for (char const* name : MENU_BUTTONS)
      if (TButton* button = menu->GetButton(CString(name)))
        button->Disable();
  CMusic::AccessInstance()->Stop();
  m_bQuit = true;
  if (CMouse* mouse = m_Application.AccessMouse())
    mouse->SetCursor(CMouse::CURSOR_BUSY);
  // This only queues the quit message and returns at once; the front end is destroyed later,
  // outside this call.
  Windows::PostQuitMessage(0);
}

void CFrontEnd::CenterToProvince(CProvince const* province) const
{
  if (province == nullptr || province->GetTemplate() == nullptr)
    return;
  auto const& at = province->GetTemplate()->GetCenter();
  // A province centred at (800, 500) gives the focus (800, 480). On a centred view the resulting
  // position is then read back and clamped: with a map 500 wide and ground from -100 to 100 around
  // the camera, x stays within 100 to 400, so 450 becomes 400. Where the ground is wider than the
  // map, the centred x is used instead.
  m_pCamera->Set2dFocus(CVector2<float>(static_cast<float>(at.x), static_cast<float>(at.y - 20)));
  // On a small map the screen keeps to the map.
  if (m_CentredView.centred)
    if (CMap const* model = m_Application.GetMapModel())
      m_pCamera->Set2dPosition(KeepOnMap(m_pCamera->Get2dPosition(), m_CentredView, m_CentredGround,
                                         model->GetWidth(), model->GetHeight()));
}

void CFrontEnd::ApplyBookmark(CBookmark const& bookmark)
{
  // The setup page receives the bookmark whichever page is current; before the pages are built the
  // bookmark is ignored.
  CFrontEndView* setup = GetPage(CFrontEndView::VIEW_GAMESETUP);
  if (setup == nullptr)
    return;
  // The busy cursor appears only for a bookmark other than the selected one, but the page is told
  // of the selection in both cases.
  if (bookmark.GetName() != setup->GetBookMarkNameSelected())
    if (CMouse* mouse = m_Application.AccessMouse())
      mouse->SetCursor(CMouse::CURSOR_BUSY);
  setup->OnBookMarkSelected(bookmark);
}

void CFrontEnd::ClearBookmark()
{
  if (CFrontEndView* setup = GetPage(CFrontEndView::VIEW_GAMESETUP))
    setup->ClearBookmark();
}

void CFrontEnd::AddSave(CBlob* save)
{
  // While no setup page exists the save goes to the base idler instead of being dropped here.
  if (CFrontEndView* setup = GetPage(CFrontEndView::VIEW_GAMESETUP))
    setup->AddSave(save);
  else
    CQRVIdler::AddSave(save);
}

void CFrontEnd::NotifyLoadStart()
{
  if (CFrontEndView* setup = GetPage(CFrontEndView::VIEW_GAMESETUP))
    setup->NotifyLoadStart();
}

void CFrontEnd::UseFrontendMapColours()
{
  if (CQRVGraphicalMap* map = GetGraphicalMap())
  {
    // The colours are set first and the texture updated after, the same pair of steps
    // RestoreDeviceObjects takes.
    map->SetFrontendColors();
    map->UpdateColorTexture();
  }
}
