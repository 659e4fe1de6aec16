// The in-game idler's frame: one call of Idle advances the running game by one frame.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/foundation/log.h"
#include "engine/foundation/random.h"
#include "engine/foundation/textdatabase.h"
#include "engine/frame/clock.h"
#include "engine/frame/frameinput.h"
#include "engine/frame/keyboard.h"
#include "engine/frame/mouse.h"
#include "engine/frame/music.h"
#include "engine/frame/sound.h"
#include "engine/frame/settings.h"
#include "engine/graphics/displaywindow.h"
#include "engine/gui/button.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/icon.h"
#include "engine/gui/textbox.h"
#include "engine/session/session.h"
#include "game/app/qrvapplication.h"
#include "game/country/construction.h"
#include "game/country/country.h"
#include "game/country/messagevalue.h"
#include "game/ingame/consolewindow.h"
#include "game/ingame/frametimes.h"
#include "game/ingame/backgroundsound.h"
#include "game/screens/tutorial.h"
#include "game/ingame/ingameidler.h"
#include "game/screens/ingamelobby.h"
#include "game/screens/ingamesettingsscreen.h"
#include "game/ingame/launchmessage.h"
#include "game/ingame/statisticsoverlay.h"
#include "engine/graphics/font.h"
#include "game/worldmap/provincemanager.h"
#include "game/ingame/qrvgui.h"
#include "game/ingame/screenshot.h"
#include "game/map/map.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/messages/messagehandler.h"
#include "game/rules/gamelog.h"
#include "game/military/unit.h"
#include "game/screens/alertmanager.h"
#include "game/screens/diplomessagehandler.h"
#include "game/screens/outliner.h"
#include "game/script/eventmanager.h"
#include "game/script/eventwindow.h"
#include "game/state/console.h"
#include "game/screens/smokedialog.h"
#include "game/state/gamestate.h"
#include "game/state/ingamempcommands.h"
#include "game/state/savegame.h"
#include "game/worldmap/graphicalmap.h"
#include "game/worldmap/qrvcamera.h"
#include "game/worldmap/qrvgraphics.h"
#include "game/worldmap/shields.h"
#include "game/worldmap/unitavatars.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/standardtexture.h"
#include "platform/win32/messagequeue.h"
#include "platform/win32/path.h"

namespace
{
// The calendar ends with this year: after it the game stays paused.
constexpr int LAST_YEAR = 1821;
// Frames without input after a device reset.
constexpr int RESET_FRAMES = 10;
// A discovery message names at most this many provinces.
constexpr int MAX_DISCOVERY_NAMES = 20;
// The map refresh kinds that UpdateMap draws, and the diplomacy-dependent map modes' kind.
constexpr unsigned int MAP_KINDS = 0x1f;
// This bit lies outside MAP_KINDS, so RefreshMap tests the two apart: 0x101 both recolours the map
// and redraws it.
constexpr unsigned int DIPLOMACY_KIND = 0x100;
// The failed tracks are kept as bits of a 32-bit number, so this may not grow beyond 32 without a
// wider mask.
constexpr int TRACKS = 21;
// A console line stays over the map for this many frames.
constexpr int CONSOLE_TEXT_FRAMES = 15;

// The place in the table is the track's number. Two files stand in it twice, at 6 and 8 and at 14
// and 16, and each place has its own failure bit, so a file that failed at 6 is still tried at 8.
char const* const TRACK_FILES[TRACKS] = {
    "music\\battleofdamascus.mp3",     "music\\chooseyourpath.mp3",        "music\\cityofjerusalem.mp3",
    "music\\mood_asongformerchants.mp3", "music\\einekleinecourtmusik.mp3", "music\\emperoroftheselands.mp3",
    "music\\highlandwanderer.mp3",     "music\\mareatlanticum.mp3",        "music\\highlandwanderer.mp3",
    "music\\mood_discovernewland.mp3", "music\\mood_nightoverourempire.mp3", "music\\parabellum.mp3",
    "music\\mood_landofglory.mp3",     "music\\swashbucklingprivateers.mp3", "music\\war_acrucevictoria.mp3",
    "music\\war_eastvswest.mp3",       "music\\war_acrucevictoria.mp3",    "music\\war_toconstantinople.mp3",
    "music\\prologue_quorvantis.mp3",  "music\\travelsouth.mp3",           "music\\somewhere.mp3",
};

// Without a text database the key itself is returned, so the screen shows something to recognise.
CString Localised(char const* key)
{
  CString text(key);
  if (CTextDatabase* texts = CTextDatabase::AccessInstance())
    text = texts->CreateText(CString(key)).GetString(CSettings::AccessInstance()->GetTextFormatCondition());
  return text;
}

// The pixel a map point falls on through the window's camera, which looks from the map camera's
// place: the point is taken relative to it.
CPoint<int> ScreenPoint(CDisplayWindow& window, CVector2<float> const& camera, CPoint<int> size,
                        CVector3<float> const& point)
{
  // The map camera's second coordinate is the map's z; the height y is not shifted. After the
  // division by w both axes run from -1 to 1 and are stretched over the window, y upside down: at
  // a width of 1024, 0 becomes pixel 512, and a y of 1 becomes the top row.
  CVector4<float> p(point.x - camera.x, point.y, point.z - camera.y, 1.0f);
  p = p * window.GetCamera().GetViewMatrix() * window.GetCamera().GetProjectionMatrix();
  return CPoint<int>(static_cast<int>((p.x / p.w + 1.0f) * 0.5f * static_cast<float>(size.x)),
                     static_cast<int>((1.0f - p.y / p.w) * 0.5f * static_cast<float>(size.y)));
}

// The far edges are exclusive: at a width of 1024 the last x on the screen is 1023.
bool OnScreen(CPoint<int> at, CPoint<int> size)
{
  return at.x >= 0 && at.y >= 0 && at.x < size.x && at.y < size.y;
}
} // namespace

// These counters and music records are static, so they belong to the run of the program and not to
// one game.
int CInGameIdler::s_nResetCountdown = 0;
int CInGameIdler::s_nConsoleTextFrames = 0;
// -1 means that no in-game frame has handled the music yet, -2 that the earlier music was stopped
// and no track chosen since; from 0 up it is a place in TRACK_FILES.
int CInGameIdler::s_nPreviousTrack = -1;
uint32_t CInGameIdler::s_nFailedTracks = 0;

// NextTrack answers -1 when it finds nothing, so an index outside the table gets a fallback here
// instead of a read past the array.
char const* CInGameIdler::GetTrackFile(int track)
{
  return track >= 0 && track < TRACKS ? TRACK_FILES[track] : "";
}

int CInGameIdler::NextTrack(long long seconds, int previous, uint32_t failedTracks)
{
  // The remainder of a negative number is negative in C++, so the count is added and the remainder
  // taken again: -1 becomes 20.
  int const first = static_cast<int>(((seconds % TRACKS) + TRACKS) % TRACKS);
  for (int step = 0; step < TRACKS; ++step)
  {
    // The search starts at the track the time points to and goes once round the table. At 45
    // seconds it starts at 45 % 21 = 3, and if 3 played last it answers 4. When the only track
    // that still loads is the previous one, nothing is found.
    int const track = (first + step) % TRACKS;
    if (track != previous && (failedTracks & (1u << track)) == 0)
      return track;
  }
  return -1;
}

// The numbers in the comments below are labels and do not run in order; the order of the
// statements is what counts. The session's commands come first so that the rest of the frame sees
// their results, and the end of the game comes after the drawing because it takes the interface
// down.
void CInGameIdler::Idle()
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CFrameStopwatch frameWatch;
  PlayScript();
  // 1-2. The session's due commands (daily ticks among them), then the short-lived objects and
  // the player's incoming requests.
  m_Application.Update();
  m_FrameTimes.session = frameWatch.Lap();
  // The lobby after the commands that were due; hidden every frame once its game started.
  if (m_pLobby != nullptr)
  {
    m_pLobby->Update();
    if (m_pLobby->GameStarted())
      m_pLobby->Hide();
  }
  CQRVWindowIdler::Idle();
  // 4.
  if (m_pConsole != nullptr && m_pConsole->IsShown())
    m_pConsole->MoveToFront();
  // 6. A tutorial game runs its tutorial, which may draw from the synchronised generator; its
  // end returns to the main menu at the end of this frame.
  {
    // The flag's former value is put back after the block, not a fixed one, so a frame that began
    // with the generator allowed goes on with it allowed.
    bool const forbidden = CRandom::IsForbidden();
    CRandom::SetForBidden(false);
    if (state.IsTutorial() && m_pTutorial == nullptr)
      SetTutorial(true, state.GetTutorialChapter());
    // The finished tutorial is let go at once, but the return to the menu is only requested; the
    // rest of the frame still runs until HandleEndOfGame acts on it.
    if (m_pTutorial != nullptr && m_pTutorial->Update())
    {
      SetTutorial(false, 0);
      ReturnToMenu();
    }
    CRandom::SetForBidden(forbidden);
  }
  // The outliner's pass, after the request icons'.
  if (COutLiner* outliner = GetOutliner())
    outliner->Update();
  if (m_pIngameSettings != nullptr && m_pIngameSettings->IsShown())
    m_pIngameSettings->Update();
  AdvanceMapTexts();
  // 9.
  MaintainLog();
  // The chat, once no lobby waits for the game to start.
  if (IsMultiplayer() && (m_pLobby == nullptr || m_pLobby->GameStarted()))
  {
    ConnectChat();
    MaintainChat();
  }

  // 7. The frame's time.
  float const now = static_cast<float>(GetClock()->GetTime());
  // The first frame has no earlier time to compare with. Zero keeps the whole clock reading from
  // counting as one frame's movement of the camera.
  float frameDelta = m_fPreviousClockTime > 0.0f ? now - m_fPreviousClockTime : 0.0f;
  m_fPreviousClockTime = now;

  // 10. The calendar ends after its last year: the end of time dialog, and paused for good.
  if (state.GetDate().GetYear() > LAST_YEAR)
  {
    // Tested each frame, so a dialog that was closed after the last year comes back in the next
    // one.
    if (m_pEndgameDialog != nullptr && !m_pEndgameDialog->IsVisible())
      m_pEndgameDialog->Show();
    m_bPaused = true;
  }

  // 11, 14-16. The views that update themselves.
  UpdateSideViews();

  // 12-13.
  HandleScreenshot();
  MaintainAutosave();

  // 17. After a device reset no input reaches the game for ten frames.
  if (m_Graphics.HasResetOccured())
  {
    m_Graphics.SetResetOccured(false);
    m_bDeviceUsable = true;
    frameDelta = 0.0f;
    s_nResetCountdown = RESET_FRAMES;
  }
  if (s_nResetCountdown > 0 || !m_bDeviceUsable)
  {
    // The countdown already falls in the frame of the reset, from 10 to 9. In the tenth frame it
    // reaches 0: the locks go, what had queued up is still dropped, and inputAllowed below is true
    // again. The pan lock returns to the value Render kept when the device was lost.
    if (s_nResetCountdown > 0 && --s_nResetCountdown == 0)
    {
      m_pCamera->LockPan(m_bRememberedPanLock);
      m_pCamera->LockZoom(false);
      // The next frame takes input again: what a driver waits for before it types.
      Trace("input resumed");
    }
    m_InputQueue.RemoveAll();
    frameDelta = 0.0f;
  }

  // 18.
  RefreshMap();

  // 20. The frame's input: the interface takes what is over it, the map the rest.
  bool const inputAllowed = s_nResetCountdown == 0 && m_bDeviceUsable;
  if (GetMouse() != nullptr && inputAllowed)
    AppendFrameInputEvents(*GetMouse(), m_InputQueue);
  else
    m_InputQueue.Append(CInputEvent(CKeyEvent()));
  PreviewInput();
  if (inputAllowed)
    GetGui().HandelInput(GetMouse(), GetKeyBoard(), m_InputQueue);

  // 21. The calendar; a pause banks no time.
  CFrameStopwatch tickWatch;
  // The tick measures its own time, taken after the interface has handled the input, and not the
  // camera's frameDelta, which a device reset sets to zero.
  float const tickTime = static_cast<float>(GetClock()->GetTime());
  if (!m_bPaused)
    state.Tick(tickTime - m_fPreviousTickTime);
  // Moved on in paused frames too. After a pause from 100 to 160 the first tick, at 160.02, gets
  // 0.02; without this it would get the 60 of the pause on top.
  m_fPreviousTickTime = tickTime;
  // 22. The computer opponents' slice, paused or not.
  state.ProcessAI();
  m_FrameTimes.tick = tickWatch.Lap();
  ProcessDeferredDeselection();

  // 24-25.
  AnnounceDiscoveries();
  if (CAlertManager* alerts = GetAlertManager())
    alerts->Update();
  // 26.
  UpdateCountryScreen();
  if (m_pDiplomessageHandler != nullptr)
    m_pDiplomessageHandler->Update(GetClock()->GetTime());

  // 28.
  ShowPause();
  if (inputAllowed)
    HandleMapInput();
  UpdateHoverCursor();

  // 30. The camera.
  if (CQRVGraphicalMap* map = GetGraphicalMap())
  {
    CMap const* model = m_Application.GetMapModel();
    m_pCamera->Update(GetKeyBoard(), GetMouse(), model != nullptr ? model->GetWidth() : map->GetWidth(),
                      model != nullptr ? model->GetHeight() : map->GetHeight(), m_InputQueue, frameDelta);
  }
  if (m_pDisplayWindow != nullptr)
    m_pDisplayWindow->SetCamera(m_pCamera->GetCamera());
  // Comes after SetCamera because the figure positions it may print are projected through the
  // window's camera, which has to be this frame's.
  ReportCamera();

  // 31-33.
  UpdateTooltip();
  UpdateTopText();
  // The camera was the last to read the queue. Events left in it would be handled a second time in
  // the next frame.
  m_InputQueue.RemoveAll();
  if (GetKeyBoard() != nullptr)
    GetKeyBoard()->Refresh();
  Render();
  m_bLogToggled = false;

  // 34.
  PlayMusic();

  // 35-36. A country without provinces has lost; the quit leaves the session first.
  if (CCountry* player = state.GetPlayer().IsCountry() ? state.GetPlayer().GetCountry() : nullptr)
    if (player->GetOwnedProvinces().IsEmpty())
      m_bResignRequested = true;
  // The session's lap restarted the watch, so its time is added back: 4 ms of session and 12 ms
  // for the rest make a total of 16.
  m_FrameTimes.total = frameWatch.Lap() + m_FrameTimes.session;
  // On true the panels, the menu bar and the interface are gone and another idler is set, so none
  // of the steps below may run.
  if (HandleEndOfGame())
    return;
  // 37.
  MaintainPanels();
  RefreshRightClickMenu();
  MaintainMenuBar();
  RunSmokeOptions();
}

// Prints only when the camera has moved since the last report. The stored vector holds the map
// position in x and y and the height in z, and the exact comparison makes even the smallest move
// count.
void CInGameIdler::ReportCamera()
{
  CVector2<float> const& at = m_pCamera->Get2dPosition();
  if (at.x == m_ReportedCamera.x && at.y == m_ReportedCamera.y && m_pCamera->GetHeight() == m_ReportedCamera.z)
    return;
  m_ReportedCamera = CVector3<float>(at.x, at.y, m_pCamera->GetHeight());
  std::printf("ingame: camera %.1f %.1f height %.1f\n", at.x, at.y, m_pCamera->GetHeight());
  if (m_Application.GetLaunchOptions().positions)
    WriteFigurePositions();
}

void CInGameIdler::RefreshMap()
{
  unsigned int const kinds = NeedsUpdate();
  if (kinds == 0)
    return;
  CQRVGraphicalMap* map = GetGraphicalMap();
  // The diplomacy kind only needs the colours again, and map mode 0 is passed over.
  if ((kinds & DIPLOMACY_KIND) != 0 && map != nullptr && m_nMapMode != 0)
    map->UpdateColorTexture();
  if ((kinds & MAP_KINDS) != 0 && map != nullptr)
  {
    CMouse* mouse = m_Application.AccessMouse();
    if (mouse != nullptr)
      mouse->SetCursor(CMouse::CURSOR_BUSY);
    map->UpdateMap(kinds, GetNeedsUpdateProvinces());
    if (mouse != nullptr)
      mouse->SetCursor(CMouse::CURSOR_NORMAL);
  }
  // Comes after UpdateMap, which still needs the list of provinces. It also runs when there is no
  // map, so requests made then are dropped and not saved up.
  ResetNeedsUpdate();
}

void CInGameIdler::AnnounceDiscoveries()
{
  CList<CProvince*>& spread = GetDiscoverySpread();
  if (spread.IsEmpty())
    return;
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CList<CProvince*> named;
  // Only the names are cut short. Of 25 provinces the message lists the first 20 and carries the
  // first as its place, yet the whole list is emptied below, so the other 5 are not announced
  // later.
  for (auto it = spread.GetHead(); it.IsValid() && named.GetSize() < MAX_DISCOVERY_NAMES; ++it)
    named.Append(*it);
  CCountryTag const player = state.GetPlayer();
  CCountry const* country = player.IsCountry() ? player.GetCountry() : nullptr;
  CList<CMessageValue> values;
  values.Append(CMessageValue(CString("PROV"), CCountry::GetProvinceList(named)));
  values.Append(CMessageValue(CString("COUNTRY"), country != nullptr ? country->GetName() : CString()));
  CMessageHandler* handler = CMessageHandler::AccessInstance();
  CMessage const message(handler->GetMessageType(CString("DISCOVERY_SPREAD")), values, player, *spread.GetHead(),
                         CCountryTag());
  handler->DoMessage(message, handler, &CMessageHandler::ZoomToProvince);
  spread.RemoveAll();
  DetermineFogOfWar();
}


// Runs each frame and sets the objects from m_bPaused alone, so code that pauses or resumes the
// game only has to change the flag.
void CInGameIdler::ShowPause()
{
  if (m_bPaused)
  {
    if (m_pPauseBackground != nullptr)
      m_pPauseBackground->Show();
    if (IsMultiplayer())
      ShowPauseCountdown();
    if (m_pPauseText != nullptr)
      m_pPauseText->Show();
  }
  else
    for (CGuiObject* object : {m_pPauseText, m_pPauseText2, m_pPauseBackground})
      if (object != nullptr)
        object->Hide();
}

// Only sets the flags; MaintainAutosave does the work in a later step. With false both fall, which
// also ends the "AUTOSAVING" text that Render draws while the request is armed.
void CInGameIdler::Autosave(bool start)
{
  m_bAutosaveRequested = start;
  if (!start)
    m_bAutosaveArmed = false;
}

// False means that the new autosave could not be written. A missing old autosave or a failed
// backup is only logged, since the game itself is saved in both cases.
bool CInGameIdler::WriteAutosave(CString const& folder)
{
  CString const path = folder + "\\autosave.qrv";
  CString const backup = folder + "\\oldautosave.qrv";
  CSystem::AccessInstance()->SetReadWrite(path);
  CSystem::AccessInstance()->SetReadWrite(backup);
  // The old autosave's bytes are kept until the new one stands complete.
  CBlob old;
  bool hasOld = false;
  {
    // The block closes the file before Save writes to the same path. hasOld is kept apart from the
    // bytes so that an old file of length zero still counts as present.
    std::ifstream file(Halvik::ResolvePath(path.GetCharPtr()), std::ios::binary);
    if (file)
    {
      std::string const bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      old.Append(bytes.data(), bytes.size());
      hasOld = true;
    }
    else
      Log(__FILE__, __LINE__, LOG_ERROR) << "Can not find an old autosave " << "File exception: cannot open " << path
                                         << std::endl;
  }
  // On failure the method leaves before the backup is written, so the backup of an earlier
  // autosave stays as it was.
  if (!CSaveGame::Save(CCurrentGameState::AccessInstance(), path))
  {
    Log(__FILE__, __LINE__, LOG_ERROR) << "Failed to write save file " << "File exception: cannot write " << path
                                       << std::endl;
    return false;
  }
  if (hasOld && !CSaveGame::WriteFileSafely(backup, old))
    Log(__FILE__, __LINE__, LOG_ERROR) << "Failed to make backup of autosave " << "File exception: cannot write "
                                       << backup << std::endl;
  return true;
}

void CInGameIdler::MaintainAutosave()
{
  if (!m_bAutosaveRequested)
    return;
  // The first frame only arms the request, so that the frame can say "AUTOSAVING" first.
  if (!m_bAutosaveArmed)
  {
    m_bAutosaveArmed = true;
    return;
  }
  CSession* session = GetSession();
  // A machine that is not the host stops here with both flags set, so its text stays on the screen
  // until Autosave(false) clears them.
  if (session == nullptr || !session->IsHost())
    return;
  // Cleared before the writing, so a save that fails shows its dialog once and is not tried again
  // in each following frame.
  m_bAutosaveRequested = m_bAutosaveArmed = false;
  CMouse* mouse = m_Application.AccessMouse();
  if (mouse != nullptr)
    mouse->SetCursor(CMouse::CURSOR_BUSY);
  bool const written = WriteAutosave(CSaveGame::GetSaveFolder());
  if (mouse != nullptr)
    mouse->SetCursor(CMouse::CURSOR_NORMAL);
  if (!written)
    ShowInfoDialog(CString("DefaultInfoDialog"), Localised("SAVE_FAILED"), CString());
  else
    std::printf("ingame: autosave %s\n", CCurrentGameState::AccessInstance().GetDate().GetQrvString().GetCharPtr());
  std::fflush(stdout);
  // The other machines only armed it.
  if (IsMultiplayer())
    session->Post(new CAutosave(false));
}

void CInGameIdler::Render()
{
  CQRVGraphicalMap* map = GetGraphicalMap();
  if (m_pDisplayWindow == nullptr)
    return;
  FollowScreenSize();
  // The shields count what they draw per frame.
  gNoShieldsYetInThisFrame = true;
  // The time between the end of the last Render and the start of this one is what the statistics
  // call other time. Before the first frame m_fLastRenderEnd is negative and the time counts as 0.
  double const renderStart = m_pFrameClock != nullptr ? m_pFrameClock->GetTime() : 0.0;
  double const otherTime = m_fLastRenderEnd >= 0.0 ? (renderStart - m_fLastRenderEnd) * 1000.0 : 0.0;
  // The landscape's ambience follows the camera unless the sound is off.
  if (CSettings::AccessInstance()->GetMasterVolume() > -0.01f)
    m_pBackgroundSound->Update(m_Graphics, *m_pCamera, m_pDisplayWindow);
  m_pDisplayWindow->UpdateFrustum();
  m_Set.MaintainConstraints();
  CFrameStopwatch watch;
  if (m_Graphics.IsDeviceOK() && map != nullptr)
    map->Update(*m_pCamera, m_pDisplayWindow);
  m_FrameTimes.mapUpdate = watch.Lap();
  // Cleared so that a frame without drawing reports 0 and not the times of the frame before.
  m_FrameTimes.render3d = m_FrameTimes.render2d = 0.0;
  bool drawn = false;
  if (m_Graphics.CheckDevice())
  {
    if (map != nullptr)
      map->PreRender(*m_pCamera, m_pDisplayWindow);
    m_Graphics.BeginScene(false);
    m_Graphics.ClearScene();
    if (map != nullptr)
      map->Render(*m_pCamera, m_pDisplayWindow, GetClock()->GetTime());
    m_Graphics.ResetStates();
    if (IsTrulyDragBoxing())
      DrawDragBox();
    // What is drawn later lies on top: the map, the drag box, the objects of the set, then the
    // flat interface and what stays in front of it.
    m_Graphics.Render(m_pDisplayWindow, m_Set, false);
    m_FrameTimes.render3d = watch.Lap();
    m_Graphics.Render2dObjectsToScreen(false);
    m_Graphics.RenderAlwaysInFrontObjectsToScreen(false);
    m_FrameTimes.render2d = watch.Lap();
    drawn = true;
  }
  else if (m_bDeviceUsable)
  {
    // A lost device: no sound, no camera moves until the reset.
    CMusic::AccessInstance()->Pause();
    if (CSound* sound = CSound::AccessInstance())
      sound->UseSound(false);
    // This branch clears m_bDeviceUsable and so runs once per loss. On a second pass it would
    // remember the lock it had set itself, and the camera would stay locked after the reset.
    m_bRememberedPanLock = m_pCamera->IsPanLocked();
    m_pCamera->LockPan(true);
    m_pCamera->LockZoom(true);
    m_bDeviceUsable = false;
  }
  if (drawn)
  {
    // These texts are drawn after the interface, so they lie over it, and before EndScene, so they
    // belong to the same picture.
    DrawStatistics(otherTime);
    if (m_bAutosaveArmed)
      m_Graphics.ShowLoadText(Localised("AUTOSAVING"), false, false);
    DrawScreenshotNotice();
    DrawConsoleText();
    m_Graphics.EndScene();
    m_Graphics.PresentScene();
    ++m_nFramesDrawn;
  }
  // Outside the drawing branch, so these animations also move on in frames where the device is
  // lost.
  m_Graphics.AdvanceRunOnceAnimations();
  if (m_pFrameClock != nullptr)
    m_fLastRenderEnd = m_pFrameClock->GetTime();
}

void CInGameIdler::DrawStatistics(double otherTime)
{
  // The histories run with the program, as the frame's other counters do.
  static CStatisticsOverlay overlay;
  // Leaves before Sample, so the histories take in only frames in which the statistics are wanted.
  if (!CStatisticsOverlay::IsWanted(CSettings::AccessInstance()->GetMapRenderOptions()->GetUserOptions()))
    return;
  CStatisticsOverlay::SCounts counts;
  if (CQRVGraphicalMap* map = GetGraphicalMap())
    counts.quads = map->GetProvinceManager().GetQuadsRendered();
  counts.renderedObjects = CGraphics::_nRenderedObjects;
  counts.rendered2dObjects = CGraphics::_nRendered2dObjects;
  counts.graphicsObjects = m_Graphics.GetObjectCount();
  counts.interfaceObjects = GetGui().GetObjectCount();
  if (CGuiObject* under = GetGui().GetObjectUnderMouse())
    counts.objectUnderMouse = under->GetName();
  CString const text = overlay.Sample(otherTime, m_FrameTimes.mapUpdate, m_FrameTimes.render3d, m_FrameTimes.render2d, counts);
  if (CFont* font = m_Graphics.GetFont(CString("FPS_Font")))
    CStatisticsOverlay::Draw(*font, text);
}

void CInGameIdler::DrawConsoleText()
{
  CString const& text = CConsole::GetLastConsoleText();
  if (text.IsEmpty())
    return;
  // 0 means that no countdown runs. The first frame with a text only sets the count to 15; the
  // next 15 draw it, and the last of them clears the text. A new line that comes meanwhile takes
  // over the frames that are left.
  if (s_nConsoleTextFrames == 0)
  {
    s_nConsoleTextFrames = CONSOLE_TEXT_FRAMES;
    return;
  }
  --s_nConsoleTextFrames;
  m_Graphics.ShowLoadText(text, false, false);
  if (s_nConsoleTextFrames == 0)
    CConsole::ClearLastConsoleText();
}

void CInGameIdler::PlayMusic()
{
  CMusic* music = CMusic::AccessInstance();
  // The first in-game frame of the run stops what the start played.
  if (s_nPreviousTrack == -1)
  {
    music->Stop();
    // No track has the number -2, so NextTrack excludes none for the first choice.
    s_nPreviousTrack = -2;
  }
  if (CSettings::AccessInstance()->GetMasterVolume() <= 0.0f || !m_bDeviceUsable)
    return;
  if (music->IsRunning() && !music->HasFinishedPlaying())
    return;
  int const track = NextTrack(static_cast<long long>(GetClock()->GetTime()), s_nPreviousTrack, s_nFailedTracks);
  if (track < 0)
    return;
  // Set even if the track then fails to load. If 3 fails, its bit is set and the next frame's call
  // goes on to 4, so a frame tries one file at most.
  s_nPreviousTrack = track;
  // A track that does not load is not tried again.
  if (!music->LoadSong(CString(TRACK_FILES[track])))
  {
    s_nFailedTracks |= 1u << track;
    return;
  }
  music->Play();
}

void CInGameIdler::RunSmokeOptions()
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  long long const day = state.GetDate().GetJulianDay();
  if (day != m_nShownDay)
  {
    m_nShownDay = day;
    std::printf("ingame: date %s\n", state.GetDate().GetQrvString().GetCharPtr());
  }
  SLaunchOptions const& options = m_Application.GetLaunchOptions();
  // The date may be passed by more than a day, so the test is "not before" and not "equal".
  // m_bUntilReached makes this pause happen once, after which the game can be resumed.
  if (!options.until.empty() && !m_bUntilReached && !(state.GetDate() < CQRVDate(CString(options.until.c_str()))))
  {
    m_bUntilReached = true;
    m_bPaused = true;
    std::printf("ingame: paused on %s\n", state.GetDate().GetQrvString().GetCharPtr());
  }
  // m_nFrames is raised only below, hence the + 1: the first line printed is for frame 1.
  if (options.frameTimes)
    std::printf("ingame: frame %d ms total %.3f session %.3f tick %.3f other %.3f map %.3f 3d %.3f 2d %.3f\n",
                m_nFrames + 1, m_FrameTimes.total, m_FrameTimes.session, m_FrameTimes.tick, m_FrameTimes.Other(),
                m_FrameTimes.mapUpdate, m_FrameTimes.render3d, m_FrameTimes.render2d);
  // The launch options that open or send something wait for the end of the first frame, when the
  // game has been updated once. The console lines run last, after the dialogs and the messages.
  if (++m_nFrames == 1)
  {
    std::printf("ingame: first frame %s %s paused %d\n", state.GetDate().GetQrvString().GetCharPtr(),
                state.GetPlayer().GetTag(), m_bPaused ? 1 : 0);
    if (options.positions)
      WritePositions();
    for (size_t n = 0; n < options.dialogs.size(); ++n)
      OpenSmokeDialog(*this, state.GetPlayer(), options.dialogs[n], static_cast<int>(n));
    for (std::string const& message : options.messages)
    {
      int const province = SendLaunchMessage(CString(message.c_str()));
      std::printf("ingame: message %s province %d\n", message.c_str(), province);
    }
    if (m_pConsole != nullptr)
      for (std::string const& line : options.console)
        m_pConsole->Run(CString(line.c_str()));
  }
  if (options.positions)
  {
    WriteShownWidgets();
    WriteRequestIcons();
  }
  std::fflush(stdout);
  // A negative number of frames means no limit. Otherwise the picture and the save are made once
  // the count is reached, before the quit is posted.
  if (options.frames < 0 || m_nFrames < options.frames)
    return;
  if (!options.screenshot.empty())
  {
    // The screenshot key's capture; the file's extension picks its format.
    CString step, error;
    bool const written = SaveScreenshot(m_Graphics, CString(options.screenshot.c_str()), step, error);
    std::printf("ingame: screenshot %s %s\n", written ? "written" : "failed", options.screenshot.c_str());
  }
  if (!options.save.empty())
  {
    bool const saved = state.Save(CString(options.save.c_str()));
    std::printf("ingame: save %s %s\n", saved ? "written" : "failed", options.save.c_str());
  }
  std::printf("ingame: %d frames\n", m_nFrames);
  std::fflush(stdout);
  Windows::PostQuitMessage(0);
}

void CInGameIdler::WriteFigurePositions()
{
  CCountry* player = CCurrentGameState::AccessInstance().GetPlayer().GetCountry();
  if (m_pDisplayWindow == nullptr || player == nullptr)
    return;
  CPoint<int> const size = m_Graphics.GetResolution();
  // The matrices used by ScreenPoint are brought up to date first, since this runs before the
  // frame's own UpdateFrustum in Render.
  m_pDisplayWindow->UpdateFrustum();
  for (CUnit* unit : *player->GetUnits())
    if (CProvince* at = unit->GetLocation(); at != nullptr && unit->GetAvatar() != nullptr)
    {
      CVector3<float> const place = unit->GetAvatarPlace(*at);
      CPoint<int> const point = ScreenPoint(*m_pDisplayWindow, m_pCamera->Get2dPosition(), size, place);
      if (OnScreen(point, size))
        std::printf("figure %u %d %d\n", unit->GetID().GetNumber(), point.x, point.y);
      // The shield floats above the figure, scaled with it.
      if (auto const* figure = dynamic_cast<CQRVSmallAvatar const*>(unit->GetAvatar()))
      {
        // The shield's height is given in the figure's own measure and has to be scaled with it: 2
        // at a scale of 1.5 lies 3 above the figure's place.
        float const above = figure->GetShield()->GetRelativeMatrix().GetTranslation().y * figure->GetScale();
        CPoint<int> const shield = ScreenPoint(*m_pDisplayWindow, m_pCamera->Get2dPosition(), size,
                                               CVector3<float>(place.x, place.y + above, place.z));
        if (OnScreen(shield, size))
          std::printf("shield %u %d %d\n", unit->GetID().GetNumber(), shield.x, shield.y);
      }
    }
  WriteArrowPositions(size);
}

void CInGameIdler::WriteArrowPositions(CPoint<int> const& size)
{
  CCountry* player = CCurrentGameState::AccessInstance().GetPlayer().GetCountry();
  if (m_pDisplayWindow == nullptr || player == nullptr)
    return;
  // The middle point of each leg of a shown arrow, and the marker of a selected unit.
  for (CUnit* unit : *player->GetUnits())
  {
    if (unit->GetMovementArrow() != nullptr)
      for (CList<CVector3<float>> const& leg : unit->GetArrowLegs().legs)
      {
        auto middle = leg.GetHead();
        // Steps half the length of the leg, rounded down: both 4 and 5 points give the third one.
        for (int i = 0; i < leg.GetSize() / 2; ++i)
          ++middle;
        CPoint<int> const point = ScreenPoint(*m_pDisplayWindow, m_pCamera->Get2dPosition(), size, *middle);
        if (OnScreen(point, size))
          std::printf("arrow %u %d %d\n", unit->GetID().GetNumber(), point.x, point.y);
      }
    if (CProvince* at = unit->GetLocation(); at != nullptr && unit->GetSelectionMarker() != nullptr)
    {
      CPoint<int> const point = ScreenPoint(*m_pDisplayWindow, m_pCamera->Get2dPosition(), size, unit->GetMarkerPlace(*at));
      if (OnScreen(point, size))
        std::printf("marker %u %d %d\n", unit->GetID().GetNumber(), point.x, point.y);
    }
  }  // The bars of the constructions shown in the player's provinces.
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  for (int id = 1; id < state.GetMaxNumberOfProvinces(); ++id)
  {
    CProvince* province = state.GetProvince(id);
    if (province == nullptr || province->GetTemplate() == nullptr || province->GetOwner() != state.GetPlayer())
      continue;
    for (CConstruction* construction : province->GetConstructions())
      if (IConstructionFigure* figure = construction->GetFigure(); figure != nullptr && figure->IsShown())
      {
        CPixel const& unit = province->GetTemplate()->GetUnitPoint();
        // The bar stands beside the province's unit point: 4 to the side for naval and 1.5 for
        // other military constructions, 2 for the rest. In z it is 1.5 or 1 less. The height is
        // then read at this shifted place, 0.5 above the ground.
        float const x = static_cast<float>(unit.x) + (construction->IsMilitary() ? (construction->IsNavalMilitary() ? 4.0f : 1.5f) : 2.0f);
        float const z = static_cast<float>(unit.y) - (construction->IsMilitary() ? 1.5f : 1.0f);
        CVector3<float> const bar(x, CMap::_pMap != nullptr ? CMap::_pMap->GetTopology(x, z) + 0.5f : 0.5f, z);
        CPoint<int> const point = ScreenPoint(*m_pDisplayWindow, m_pCamera->Get2dPosition(), size, bar);
        if (OnScreen(point, size))
          std::printf("construction %d %d %d\n", id, point.x, point.y);
      }
  }
}

// Printed once, at the end of the first frame, with units first and then provinces, whoever owns
// them. Points outside the window are left out, so a missing line does not mean a missing unit or
// province.
void CInGameIdler::WritePositions()
{
  if (m_pDisplayWindow == nullptr)
    return;
  CPoint<int> const size = m_Graphics.GetResolution();
  CVector2<float> const camera = m_pCamera->Get2dPosition();
  m_pDisplayWindow->UpdateFrustum();
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  if (CCountry* player = state.GetPlayer().IsCountry() ? state.GetPlayer().GetCountry() : nullptr)
    for (auto it = player->GetUnits()->GetHead(); it.IsValid(); ++it)
      if (CProvince* at = (*it)->GetLocation(); at != nullptr && at->GetTemplate() != nullptr)
      {
        CPoint<int> const point = ScreenPoint(*m_pDisplayWindow, camera, size, (*it)->GetPositionFor(at));
        if (OnScreen(point, size))
          std::printf("unit %u %d %d\n", (*it)->GetID().GetNumber(), point.x, point.y);
      }
  for (int id = 0; id < state.GetMaxNumberOfProvinces(); ++id)
    if (CProvince* province = state.GetProvince(id); province != nullptr && province->GetTemplate() != nullptr)
    {
      CPoint<int> const point = ScreenPoint(*m_pDisplayWindow, camera, size, province->GetTemplate()->GetCenter().GetSpacePos());
      if (OnScreen(point, size))
        std::printf("province %d %d %d\n", province->GetID(), point.x, point.y);
    }
}
