// The in-game idler's second stage of the start, once it is installed: the clocks, the game
// marked started and paused, the camera over the player's capital, the map's display window,
// the tooltip box and the game's windows.
#include <cstdio>

#include "engine/foundation/log.h"
#include "engine/foundation/textdatabase.h"
#include "engine/frame/clock.h"
#include "engine/frame/settings.h"
#include "engine/graphics/displaywindow.h"
#include "engine/gui/button.h"
#include "engine/gui/buttonobserver.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/icon.h"
#include "engine/gui/scrollbar.h"
#include "engine/gui/standardlistbox.h"
#include "engine/gui/textbox.h"
#include "engine/session/session.h"
#include "game/app/qrvapplication.h"
#include "game/country/country.h"
#include "game/ingame/consolewindow.h"
#include "game/ingame/backgroundsound.h"
#include "game/ingame/fogofwar.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/multiplayerhandler.h"
#include "game/screens/ingamelobby.h"
#include "engine/session/chatbuffer.h"
#include "engine/gui/textbuffer.h"
#include "engine/gui/standardlistbox.h"
#include "engine/foundation/wellknownids.h"
#include "platform/d3dxfont/line.h"
#include "game/ingame/qrvgui.h"
#include "game/worldmap/minimap.h"
#include "game/map/map.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/military/unit.h"
#include "game/military/unitlist.h"
#include "game/messages/messagehandler.h"
#include "game/screens/diplomessagehandler.h"
#include "game/screens/outliner.h"
#include "game/country/mercenarypool.h"
#include "game/rules/gamelog.h"
#include "game/state/gamestate.h"
#include "game/worldmap/graphicalmap.h"
#include "game/worldmap/qrvcamera.h"
#include "game/worldmap/qrvgraphics.h"
#include "game/worldmap/unitfigures.h"

namespace
{
// The display window's projection.
constexpr float FIELD_OF_VIEW = 0.785f;
constexpr float NEAR_PLANE = 8.0f;
constexpr float FAR_PLANE = 250.0f;
// The map refresh of the first frame: owner, fog of war, discovery and winter level of every
// province.
constexpr unsigned int FIRST_FRAME_REFRESH = 0x17;

CString Localised(char const* key)
{
  CString text(key);
  if (CTextDatabase* texts = CTextDatabase::AccessInstance())
    text = texts->CreateText(CString(key)).GetString(CSettings::AccessInstance()->GetTextFormatCondition());
  return text;
}

void ShowLoad(CQRVGraphics& graphics, char const* key)
{
  graphics.ShowLoadText(Localised(key), true, false);
}

// A saved game's units were placed before the idler drew the map: each takes its avatar, its
// movement sprite and its place in its province's stack now. The model is left as it was read.
void ShowSavedUnits(CCurrentGameState& state)
{
  for (int index = 0; index < state.GetMaxNumberOfCountries(); ++index)
    if (CCountry* country = state.GetCountryAt(index))
      for (CUnit* unit : *country->GetUnits())
      {
        unit->InitialiseAvatar();
        if (unit->IsMoving())
          unit->SetMovementSprite();
        if (CProvince* location = unit->GetLocation(); location != nullptr && location->GetTemplate() != nullptr)
          location->GetTemplate()->AddToStack(unit);
      }
}

// A bar along a screen edge reaches across the whole width, whatever the screen's size.
void SpanWidth(CFixedWindow* bar, int width)
{
  if (bar != nullptr && bar->GetSize().x < width)
    bar->SetSize(CVector2<short>(static_cast<short>(width), bar->GetSize().y));
}

template <class T>
T* Hidden(T* object)
{
  if (object != nullptr)
    object->Hide();
  return object;
}
} // namespace

void CInGameIdler::FollowScreenSize()
{
  int const version = m_Graphics.GetScreenSizeVersion();
  if (version == m_nScreenSizeVersion || m_pDisplayWindow == nullptr)
    return;
  m_nScreenSizeVersion = version;
  CPoint<int> const screen = m_Graphics.GetResolution();
  m_pCamera->SetScreen(screen, *m_pDisplayWindow);
  SpanWidth(m_pTopBar, screen.x);
  SpanWidth(m_pMenuBar, screen.x);
  std::printf("ingame: laid out for %dx%d\n", screen.x, screen.y);
  if (m_Application.GetLaunchOptions().positions)
  {
    WritePositions();
    ForgetShownWidgets();
  }
  std::fflush(stdout);
}

void CInGameIdler::RestoreDeviceObjects()
{
  // The idler's clock, from which the frames take their time.
  CClock* clock = CSystem::AccessInstance()->CreateClock();
  clock->Start();
  SetClock(clock);
  ShowLoad(m_Graphics, "LOAD_GFX");
  ShowLoad(m_Graphics, "ADAPTING_HISTORY");
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  if (state.IsSaveGame())
    ShowSavedUnits(state);

  // The model's start steps ran with the construction; the game is now paused and its frame
  // clock runs. The camera looks at the player's capital.
  m_pFrameClock.reset(CSystem::AccessInstance()->CreateClock());
  m_pFrameClock->Start();
  m_bPaused = true;
  if (CCountry* player = state.GetPlayer().IsCountry() ? state.GetPlayer().GetCountry() : nullptr)
    if (CProvince* capital = state.GetProvince(player->GetCapital()))
      if (CProvinceTemplate const* place = capital->GetTemplate())
        m_pCamera->Set2dFocus(CVector2<float>(static_cast<float>(place->GetCenter().x),
                                              static_cast<float>(place->GetCenter().y)));
  m_pCamera->LockPan(false);
  state.SetGameStarted(true);
  CMercenaryGenerator::AccessInstance()->Update();

  if (m_pDisplayWindow == nullptr)
  {
    // Made for the screen as it is now.
    m_nScreenSizeVersion = m_Graphics.GetScreenSizeVersion();
    CPoint<int> const screen = m_Graphics.GetResolution();
    CCamera const& camera = m_pCamera->GetCamera();
    m_pDisplayWindow = m_Graphics.CreateDisplayWindow(
        CRect<unsigned short>(0, 0, static_cast<unsigned short>(screen.x), static_cast<unsigned short>(screen.y)),
        camera.GetEye(), camera.GetTarget(), camera.GetUp(), false, FIELD_OF_VIEW,
        static_cast<float>(screen.x) / static_cast<float>(screen.y), NEAR_PLANE, FAR_PLANE, true);
  }
  if (CQRVGraphicalMap* map = GetGraphicalMap())
  {
    map->SetDisplayWindow(m_pDisplayWindow);
    // Every province's banner and models at once; the map then takes the camera again.
    map->InitialiseFlags();
    InitialiseUnitFigures();
    map->SetQRVCamera(m_pCamera.get());
  }
  CQRVWindowIdler::RestoreDeviceObjects();
  m_fStartTime = GetClock()->GetTime();
  m_fPreviousTickTime = 0.0f;

  BuildInterface();
  // The drag box's line drawer.
  if (m_pLine == nullptr && m_Graphics.GetDevice() != nullptr)
    Windows::D3DXCreateLine(m_Graphics.GetDevice(), &m_pLine);

  // Alone, the game's session connects. A network game launched from the setup page meets again
  // in its lobby, paused under it; one started by --host/--join runs on the session that started
  // it, started already.
  if (!IsMultiplayer())
  {
    if (CSession* session = GetSession())
      session->Connect(0);
  }
  else if (WantsLobby())
  {
    m_pLobby = std::make_unique<CIngameLobby>(m_Configuration, m_pChatBuffer.get());
    m_pLobby->Show();
    m_bPaused = true;
  }
  else
    SetLobbyGameStarted(true);
  if (!state.IsTutorial())
    CMessageHandler::AccessInstance()->Enable();
  // The player's view of the map and the landscape's loops.
  FogOfWar::Apply(GetPlayer());
  m_pBackgroundSound->SetUp();
  ResetNeedsUpdate();
  SetNeedsUpdate(FIRST_FRAME_REFRESH, -1);
  m_bInterfaceBuilt = true;

  SLaunchOptions const& options = m_Application.GetLaunchOptions();
  if (options.speed >= 0)
  {
    state.SetGamespeed(options.speed);
    m_bPaused = false;
  }
}

void CInGameIdler::BuildInterface()
{
  CQRVGui& gui = GetGui();
  using Glue = CButtonObserverGlue<CInGameIdler>;
  auto plain = [this](void (CInGameIdler::*click)()) {
    return std::make_unique<Glue>(*this, click, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  };
  m_pPauseGlue = plain(&CInGameIdler::PauseGameSpeed);
  m_pSpeedUpGlue = plain(&CInGameIdler::IncreaseGameSpeed);
  m_pSpeedDownGlue = plain(&CInGameIdler::DecreaseGameSpeed);
  m_pQuitGlue = plain(&CInGameIdler::DoQuit);
  m_pEndGameGlue = plain(&CInGameIdler::EndGame);
  auto attach = [](CFixedWindow* window, char const* name, Glue* glue) {
    if (window != nullptr)
      if (TButton* button = window->GetButton(CString(name)))
        button->Attach(glue);
  };

  // The pause texts over everything.
  m_pPauseText = Hidden(gui.CreateTextBox(CString("PauseText")));
  CTextBox* second = Hidden(gui.CreateTextBox(CString("PauseText_2")));
  if (second != nullptr)
    second->ChangeString(CString());
  m_pPauseText2 = second;
  m_pPauseBackground = Hidden(gui.CreateIcon(CString("pause_bg"), m_Set));
  if (m_pPauseBackground != nullptr)
    m_pPauseBackground->MoveToFront();
  if (m_pPauseText != nullptr)
    m_pPauseText->MoveToFront();
  if (m_pPauseText2 != nullptr)
    m_pPauseText2->MoveToFront();

  m_pDomesticPanel = Hidden(gui.CreateFixedWindow(CString("domesticpanel"), m_Set));

  // The top bar: the speed buttons work on the machine that hosts the game (or alone).
  m_pTopBar = gui.CreateFixedWindow(CString("topbar"), m_Set);
  SpanWidth(m_pTopBar, m_Graphics.GetResolution().x);
  if (m_pTopBar != nullptr)
  {
    m_pTopBar->Show();
    attach(m_pTopBar, "button_pause", m_pPauseGlue.get());
    CSession* session = GetSession();
    bool const hosting = session != nullptr && session->IsHost();
    for (char const* name : {"button_speedup", "button_speeddown"})
      if (TButton* button = m_pTopBar->GetButton(CString(name)))
      {
        if (hosting)
          button->Attach(std::string(name) == "button_speedup" ? m_pSpeedUpGlue.get() : m_pSpeedDownGlue.get());
        else
          button->Disable();
      }
  }

  // The menu bar at the back, with the message log at its end.
  m_pMenuBar = gui.CreateFixedWindow(CString("menubar"), m_Set);
  SpanWidth(m_pMenuBar, m_Graphics.GetResolution().x);
  CFixedWindow* log = nullptr;
  if (m_pMenuBar != nullptr)
  {
    m_pMenuBar->Show();
    m_pMenuBar->MoveToBack();
    log = m_pMenuBar->GetSubWindow(CString("messagelog_window"));
    if (log != nullptr)
      if (CStandardlistbox* list = log->GetListbox(CString("messagelog")))
        if (CScrollbar* bar = list->GetScrollbar())
          bar->SetValue(1.0f, true);
    for (int mode = 1; mode <= 6; ++mode)
      if (TButton* button = m_pMenuBar->GetButton(CString(("mapmode_" + std::to_string(mode)).c_str())))
        button->SetFrame(mode == 1 ? 2 : 1);
    if (CTextBox* name = m_pMenuBar->GetTextBox(CString("mapmode_name")))
      name->ChangeString(Localised("MAPMODE_TER"));
    // The map modes' and the camera's buttons.
    struct SBinding
    {
      char const* button;
      void (CInGameIdler::*click)();
    };
    SBinding const bindings[] = {
        {"mapmode_1", &CInGameIdler::MapModeTerrain}, {"mapmode_2", &CInGameIdler::MapModePolitical},
        {"mapmode_3", &CInGameIdler::MapModeReligion}, {"mapmode_4", &CInGameIdler::MapModeEmpire},
        {"mapmode_5", &CInGameIdler::MapModeTrade},    {"mapmode_6", &CInGameIdler::MapModeDiplomacy},
        {"zoom_in", &CInGameIdler::ZoomIn},            {"zoom_out", &CInGameIdler::ZoomOut},
        {"button_home", &CInGameIdler::HomeButton}};
    for (SBinding const& binding : bindings)
    {
      m_MapButtonGlue.push_back(plain(binding.click));
      attach(m_pMenuBar, binding.button, m_MapButtonGlue.back().get());
    }
  }

  m_pMenu = Hidden(gui.CreateFixedWindow(CString("menu"), m_Set));
  m_pMultiUnitPanel = Hidden(gui.CreateFixedWindow(CString("multi_unitpanel"), m_Set));
  m_pMinimapBackground = gui.CreateIcon(CString("minimap_bg"), m_Set);
  if (m_pMinimapBackground != nullptr)
    m_pMinimapBackground->Show();
  m_pMinimap = gui.CreateQRVMinimapIcon(CString("minimap_pic"), m_Set);
  if (m_pMinimap != nullptr)
    m_pMinimap->Show();

  // The request icons stand on the message log.
  m_pRequestIconsWindow = gui.CreateFixedWindow(CString("diplomessageicons_window"), m_Set);
  if (m_pRequestIconsWindow != nullptr)
  {
    if (log != nullptr)
    {
      // The log's place in the menu bar by the layout (its place on the screen is known only
      // once drawn).
      CVector2<short> const bar = m_pMenuBar->GetPositionAtScreen(), inside = log->GetPosition();
      CVector2<short> const at(static_cast<short>(bar.x + inside.x), static_cast<short>(bar.y + inside.y));
      m_pRequestIconsWindow->MoveTo(
          CVector2<short>(at.x, static_cast<short>(at.y - m_pRequestIconsWindow->GetSize().y)));
    }
    m_pRequestIconsWindow->Show();
  }
  m_pDiplomessageHandler = std::make_unique<CDiplomessageHandler>(*this, m_pRequestIconsWindow, GetClock()->GetTime());

  // Shown once the calendar passes its last year.
  m_pEndgameDialog = gui.CreateFixedWindow(CString("endgame_dialog"), m_Set);
  if (m_pEndgameDialog != nullptr)
  {
    attach(m_pEndgameDialog, "quit_button", m_pEndGameGlue.get());
    if (CTextBox* headline = m_pEndgameDialog->GetTextBox(CString("headline")))
      headline->ChangeString(Localised("ENDOFTIME_TITLE"));
    if (CTextBox* body = m_pEndgameDialog->GetTextBox(CString("bodytext")))
      body->ChangeString(Localised("ENDOFTIME_BODY"));
    m_pEndgameDialog->Hide();
  }
  if (m_pMenuBar != nullptr)
  {
    if (TButton* open = m_pMenuBar->GetButton(CString("OPENbutton")))
      open->Hide();
    if (CFixedWindow* chat = m_pMenuBar->GetSubWindow(CString("chat_window")))
      chat->Hide();
    if (log != nullptr)
      log->Show();
  }
  m_pConsole = std::make_unique<CConsoleWindow>(*this, m_Graphics, gui);
  m_pConsole->SetListener([](CString const& line) { std::printf("console: %s\n", line.GetCharPtr()); });
  // The city view behind its own loading text, before the province view that holds it.
  // The program's own loading step where the idler draws on its graphics (traced, and held for
  // a screenshot when asked), the bare text otherwise.
  if (m_Application.GetGraphics() == &m_Graphics)
    m_Application.ShowLoadText("LOAD_CITY", false);
  else
    ShowLoad(m_Graphics, "LOAD_CITY");
  double const cityStart = GetClock() != nullptr ? GetClock()->GetTime() : 0.0;
  m_Graphics.LoadCityView();
  Log(__FILE__, __LINE__, LOG_TIMING) << "Loading City <"
                                       << (GetClock() != nullptr ? GetClock()->GetTime() - cityStart : 0.0) << ">"
                                       << std::endl;
  BuildPanels();
  BuildMenuInterface();
  if (IsMultiplayer())
  {
    // The chat buffer exists before the lobby, which shows its lines until the start.
    // Its plain lines go to a text buffer in the chat's own font.
    if (m_pChatBuffer == nullptr)
    {
      auto* text = new CTextBuffer(gui.ReturnClipboard(), m_Graphics.GetFont(CString("Main_14")));
      m_pChatBuffer = std::make_unique<CChatBuffer>(text, CString(), CHATBUFFER_ID);
      m_pChatBuffer->SetMaxRows(CHAT_ROWS);
    }
    // A chat line's rows scroll by their pixels.
    if (CStandardlistbox* chat = m_pMenuBar != nullptr ? m_pMenuBar->GetListbox(CString("chat_list")) : nullptr)
      chat->UseVariableSizeItems();
    // A lobby's game gets its handler when the start executes.
    if (!WantsLobby())
      m_pMultiplayerHandler = std::make_unique<CMultiplayerHandler>(this);
  }
}

bool CInGameIdler::WantsLobby()
{
  return IsMultiplayer() && m_Configuration.GetConfiguration().GetType() != SESSION_TYPE_NONE;
}

void CInGameIdler::PreformeGameStart()
{
  if (!IsMultiplayer())
    return;
  if (m_pMultiplayerHandler == nullptr)
    m_pMultiplayerHandler = std::make_unique<CMultiplayerHandler>(this);
  if (m_pLobby != nullptr)
    m_pLobby->OnGameStart();
  SetLobbyGameStarted(true);
}
