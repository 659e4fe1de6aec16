/*
 * Runs the in-game screen's lifetime: it ties the map, camera, model and GUI together when a game
 * begins and takes them apart again when the device objects or the idler itself go. The
 * constructor registers for device loss, makes itself the graphics owner of the game state and map
 * model, and then sets up the game; the destructor undoes those links. Floating map messages enter
 * through AddMapText, are moved on by AdvanceMapTexts and stay in m_MapTexts until they finish.
 * The graphical map and session are fetched from the application on each use, and the map may be
 * null.
 */
#include "game/ingame/ingameidler.h"
#include "game/screens/ingamelobby.h"
#include "game/ingame/backgroundsound.h"
#include "game/screens/tutorial.h"
#include "game/ingame/multiplayerhandler.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/textbuffer.h"
#include "engine/session/chatbuffer.h"
#include "engine/session/chatmessageobserver.h"
#include "platform/d3dxfont/line.h"

#include "engine/foundation/random.h"
#include "engine/frame/clock.h"
#include "engine/frame/music.h"
#include "engine/frame/sound.h"
#include "engine/frame/settings.h"
#include "engine/graphics/animatedmaptext.h"
#include "engine/graphics/displaywindow.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/gui/buttonobserver.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/fixedwindow.h"
#include "game/app/qrvapplication.h"
#include "game/ingame/consolewindow.h"
#include "game/ingame/ingamepanels.h"
#include "game/ingame/qrvgui.h"
#include "game/map/map.h"
#include "game/map/province.h"
#include "game/screens/alertmanager.h"
#include "game/screens/diplomessagehandler.h"
#include "game/screens/countryview.h"
#include "game/screens/statisticsledger.h"
#include "game/screens/gotobox.h"
#include "game/screens/outliner.h"
#include "game/screens/ingamesettingsscreen.h"
#include "game/screens/messagesettingwindow.h"
#include "game/screens/waroverview.h"
#include "game/state/console.h"
#include "game/state/gamestate.h"
#include "game/state/orderscript.h"
#include "game/worldmap/graphicalmap.h"
#include "game/worldmap/qrvcamera.h"
#include "game/worldmap/qrvgraphics.h"

namespace
{
// Every map drawing option the map modes may allow.
constexpr uint32_t ALL_MAP_OPTIONS = 0xffff;

// Takes the pointer by reference so that the caller's own copy becomes null; a second call on the
// same member then does nothing.
void Kill(CGuiObject*& object)
{
  if (object != nullptr)
    object->KillObject();
  object = nullptr;
}

// A template because a reference to a derived window pointer cannot bind to the CGuiObject*& that
// Kill takes.
template <class T>
void KillWindow(T*& window)
{
  if (window != nullptr)
    window->KillObject();
  window = nullptr;
}
} // namespace

CInGameIdler::CInGameIdler(CQRVGraphics& graphics, CQRVGui& gui, CQRVApplication& application, bool multiplayer,
                           CMultiplayerConfiguration& configuration)
  : CQRVWindowIdler(gui), m_Graphics(graphics), m_Application(application), m_Configuration(configuration),
    m_pCamera(std::make_unique<CQRVCamera>(graphics)), m_pBackgroundSound(std::make_unique<CBackgroundSound>())
{
  // The game's start steps below draw from the synchronised generator.
  CRandom::SetForBidden(false);
  // Paired with RemoveLostDeviceInterface in the destructor, so that the graphics hold no pointer
  // to a destroyed idler.
  graphics.AddLostDeviceInterface(this);
  SetMultiplayerStatus(multiplayer);
  // The map gets a plain pointer while m_pCamera keeps ownership, which is why the destructor sets
  // the map's camera back to null.
  if (CQRVGraphicalMap* map = GetGraphicalMap())
    map->SetQRVCamera(m_pCamera.get());
  m_nMapMode = 0;
  CMapRenderingOptions* options = CSettings::AccessInstance()->GetMapRenderOptions();
  options->SetMapOptions(ALL_MAP_OPTIONS);
  options->SetMode(CMapRenderingOptions::MODE_TERRAIN);

  // The model reaches this idler from its first start step on, as it reaches the headless
  // game's: the start runs one way in both.
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  state.SetGraphicsOwner(this);
  if (CMap* map = application.GetMapModel())
    map->SetGraphicsOwner(this);
  m_GameDate = state.GetDate();
  // A loaded save passes false here and a new game passes true.
  state.SetUpGame(!state.IsSaveGame());

  m_pAlertManager = std::make_unique<CAlertManager>(this, gui, graphics);
  CRandom::SetForBidden(false);
  m_pGotoBox = std::make_unique<CGotoBox>(gui, m_Set);
  m_pWarOverview = std::make_unique<CWarOverview>(gui, m_Set);
  m_pRightClickMenu = gui.CreateFixedWindow(CString("rightClickMenu"), m_Set);
  // The menu starts hidden; the check covers a window that could not be created.
  if (m_pRightClickMenu != nullptr)
    m_pRightClickMenu->Hide();
}

CInGameIdler::~CInGameIdler()
{
  // These may already be empty if FreeDeviceObjects ran first; resetting an empty pointer does
  // nothing.
  m_pLobby.reset();
  m_pMultiplayerHandler.reset();
  DisconnectChat();
  // An exception leaving a destructor ends the program, so a failed save is swallowed and the rest
  // of the teardown still runs.
  try
  {
    CSettings::AccessInstance()->SaveSettings();
  }
  catch (...)
  {
  }
  m_Graphics.RemoveLostDeviceInterface(this);
  if (CQRVGraphicalMap* map = GetGraphicalMap())
    for (CAnimatedMapText* text : m_MapTexts)
    {
      // The text leaves the object set before it is deleted, so the set is not left pointing at
      // freed memory.
      map->GetObjectSet().DeleteObject(text);
      delete text;
    }
  m_MapTexts.clear();
  m_pGotoBox.reset();
  m_pWarOverview.reset();
  m_pAlertManager.reset();
  if (CQRVGraphicalMap* map = GetGraphicalMap())
    map->SetQRVCamera(nullptr);
  // The model keeps no pointer to an idler that is gone; the next one sets itself.
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  // If another idler has already made itself the owner, this test fails and both the state and the
  // map model keep the newer one.
  if (state.GetGraphicsOwner() == this)
  {
    state.SetGraphicsOwner(nullptr);
    if (CMap* map = m_Application.GetMapModel())
      map->SetGraphicsOwner(nullptr);
  }
}

CGraphics* CInGameIdler::GetGraphics()
{
  return &m_Graphics;
}

CSession* CInGameIdler::GetSession()
{
  return m_Application.GetSession();
}

CQRVGraphicalMap* CInGameIdler::GetGraphicalMap()
{
  return m_Application.GetMap();
}

// The idler stores no session of its own, so GetSession returns whatever the application holds
// after this.
void CInGameIdler::ChangeSession(CSession* session)
{
  m_Application.SetNewSession(session);
}

void CInGameIdler::FreeLobby()
{
  if (m_pLobby == nullptr)
    return;
  // Its exclusive background would otherwise keep the input from the screen that follows.
  CFixedWindow* lobby = m_pLobby->GetWindow();
  // The window pointer was fetched first because the lobby object is gone after the reset, yet its
  // window still has to be killed.
  m_pLobby->Hide();
  m_pLobby.reset();
  KillWindow(lobby);
}

void CInGameIdler::FreeDeviceObjects()
{
  if (m_pDisplayWindow != nullptr)
  {
    // The camera belongs to the display window, so it is deactivated while that window still
    // exists; the map's pointer is cleared afterwards.
    m_pDisplayWindow->GetCamera().Deactivate();
    m_Graphics.DeleteDisplayWindow(m_pDisplayWindow);
    m_pDisplayWindow = nullptr;
    if (CQRVGraphicalMap* map = GetGraphicalMap())
      map->SetDisplayWindow(nullptr);
  }
  // The panels (the outliner takes its rows out of its list) and the icons go before the
  // windows they stand in.
  FreePanels();
  m_Graphics.UnloadCityView();
  m_pDiplomessageHandler.reset();
  m_pConsole.reset();
  FreeLobby();
  DisconnectChat();
  if (m_pMultiplayerHandler != nullptr)
  {
    // Fetched before the reset for the same reason as in FreeLobby: the handler can no longer be
    // asked for it afterwards.
    CFixedWindow* lost = m_pMultiplayerHandler->GetWindow();
    m_pMultiplayerHandler.reset();
    KillWindow(lost);
  }
  KillWindow(m_pTopBar);
  KillWindow(m_pMenuBar);
  KillWindow(m_pDomesticPanel);
  Kill(m_pMinimap);
  Kill(m_pMinimapBackground);
  KillWindow(m_pMenu);
  KillWindow(m_pEndgameDialog);
  KillWindow(m_pRequestIconsWindow);
  KillWindow(m_pMultiUnitPanel);
  // The open settings window goes with the other dialogs.
  ForgetMenuScreens();
  Kill(m_pPauseText);
  Kill(m_pPauseText2);
  Kill(m_pPauseBackground);
  if (m_pLine != nullptr)
  {
    m_pLine->Release();
    m_pLine = nullptr;
  }
  // OnResetDevice calls the matching SetUp.
  m_pBackgroundSound->TearDown();
  // The base class releases its part after this class has let go of its own windows.
  CQRVWindowIdler::FreeDeviceObjects();
  CCurrentGameState::AccessInstance().SetGameStarted(false);
}

namespace
{
// A message text rises this far (in its type's steps) from just above the ground.
constexpr float MAP_TEXT_RISE = 100.0f;
// Starting height of a message text above its province.
constexpr float MAP_TEXT_LIFT = 2.0f;
} // namespace

// Without a graphical map the new name is dropped, not kept for later.
void CInGameIdler::ChangeProvinceName(int id, CString const& name)
{
  if (CQRVGraphicalMap* map = GetGraphicalMap())
    map->GetProvinceManager().ChangeProvinceName(id, name);
}

void CInGameIdler::AddMapText(CProvince const* province, CString const& text)
{
  CQRVGraphicalMap* map = GetGraphicalMap();
  // The cast gives null both when the type is missing and when it is of another class; either case
  // is logged below, while a missing map or province returns silently.
  auto* type = dynamic_cast<CAnimatedMapTextType*>(m_Graphics.GetType("MessageMapText"));
  if (map == nullptr || type == nullptr || province == nullptr)
  {
    if (type == nullptr)
      Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "No map text type \"MessageMapText\"" << std::endl;
    return;
  }
  // The text is set on a local block, which is then handed to the new object.
  CTextBlock block = type->GetTextBlock();
  block.SetText(text);
  auto* rising = new CAnimatedMapText(m_Graphics, map->GetObjectSet(), block, type, m_pDisplayWindow, 0.0f,
                                      MAP_TEXT_RISE);
  rising->SetWorldMatrix(0, 0, 0, CVector3<float>(0.0f, MAP_TEXT_LIFT, 0.0f));
  rising->Activate();
  map->GetObjectSet().Add3dObject(rising);
  map->AttachToProvince(province->GetID(), rising, true);
  // The list keeps the text so that AdvanceMapTexts can delete it once it has finished.
  m_MapTexts.push_back(rising);
}

void CInGameIdler::AdvanceMapTexts()
{
  double const now = m_pClock != nullptr ? m_pClock->GetTime() : 0.0;
  // A negative last time marks the first call, which advances by nothing. After that the step is
  // the time passed: calls at 10.0 and 10.5 give 0.5.
  float const step = m_fLastMapTextTime < 0.0 ? 0.0f : static_cast<float>(now - m_fLastMapTextTime);
  m_fLastMapTextTime = now;
  CQRVGraphicalMap* map = GetGraphicalMap();
  for (auto it = m_MapTexts.begin(); it != m_MapTexts.end();)
  {
    (*it)->AdvanceTime(step);
    // A finished text also waits while there is no map, since it must be taken out of the map's
    // object set before deletion.
    if (!(*it)->IsTextFinished() || map == nullptr)
    {
      ++it;
      continue;
    }
    map->GetObjectSet().DeleteObject(*it);
    delete *it;
    // erase returns the following element, so the iterator moves on by itself here and is
    // incremented just for texts that stay.
    it = m_MapTexts.erase(it);
  }
}

// A D3DX line holds device resources, which must be released before the device can be reset;
// OnResetDevice restores them.
void CInGameIdler::OnLostDevice()
{
  if (m_pLine != nullptr)
    m_pLine->OnLostDevice();
  Trace("device lost");
}

void CInGameIdler::OnResetDevice()
{
  if (m_pLine != nullptr)
    m_pLine->OnResetDevice();
  CMusic::AccessInstance()->Play();
  if (CSound* sound = CSound::AccessInstance())
    sound->UseSound(true);
  // The background sound is set up again after sound has been switched back on, and skipped when
  // there is no sound system.
  if (m_pBackgroundSound != nullptr && CSound::AccessInstance() != nullptr)
    m_pBackgroundSound->SetUp();
  Trace("device reset");
}
