// The front end's frame: one call of Idle is one frame of the menu over the map.
#include <cstdio>

#include "engine/foundation/log.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textdatabase.h"
#include "engine/frame/clock.h"
#include "engine/frame/frameinput.h"
#include "engine/frame/keyboard.h"
#include "engine/frame/mouse.h"
#include "engine/frame/music.h"
#include "engine/frame/settings.h"
#include "engine/frame/sound.h"
#include "engine/graphics/displaywindow.h"
#include "engine/gui/button.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/guiobject.h"
#include "game/app/launchgame.h"
#include "game/app/nudgeidler.h"
#include "game/app/qrvapplication.h"
#include "game/country/country.h"
#include "game/frontend/frontend.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/qrvgui.h"
#include "game/ingame/tooltips.h"
#include "game/ingame/screenshot.h"
#include "game/map/map.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/rules/gamelog.h"
#include "game/state/gamestate.h"
#include "game/state/statedigest.h"
#include "game/worldmap/graphicalmap.h"
#include "game/worldmap/provinceinterface.h"
#include "game/worldmap/qrvcamera.h"
#include "game/worldmap/qrvgraphics.h"
#include "platform/win32/messagequeue.h"

namespace
{
// The map refresh kinds UpdateMap draws.
constexpr unsigned int MAP_KINDS = 31;
// The kind of selectable a province is.
constexpr int SELECTABLE_PROVINCE = 2;
// Where the setup page's map tooltip stands: its bottom edge at (320, 700).
constexpr int16_t MAP_TOOLTIP_X = 320, MAP_TOOLTIP_Y = 700;
// Below this share of the window's height an element's tooltip goes under it.
constexpr float TOOLTIP_ABOVE_SHARE = 0.8f;
// Added to the element's top edge, so the tooltip starts this many pixels further down.
constexpr int TOOLTIP_BELOW_OFFSET = 64;
// The text colour codes.
char const COLOUR_CODE = '\xA7';

CString const SCREENSHOT_EXTENSION(".png");

CString Localised(char const* key)
{
  // The key itself is the answer when there is no text database.
  CString text(key);
  if (CTextDatabase* texts = CTextDatabase::AccessInstance())
    text = texts->CreateText(CString(key)).GetString(CSettings::AccessInstance()->GetTextFormatCondition());
  return text;
}

// A province of a real country: an owner other than nobody and the rebels' "XXX".
bool IsOwned(CProvince const* province)
{
  // Null counts as not owned, so callers can pass the result of a failed lookup straight in.
  if (province == nullptr)
    return false;
  CCountryTag const& owner = province->GetOwner();
  return owner.GetIndex() != 0 && CString(owner.GetTag()) != CString("XXX");
}

// Goes from the map's object to the game state's province through the template's ID. Null when the
// mouse is over no province or the province has no template.
CProvince* ProvinceOf(CProvinceInterface const* province)
{
  if (province == nullptr || province->GetTemplate() == nullptr)
    return nullptr;
  return CCurrentGameState::AccessInstance().GetProvince(province->GetTemplate()->GetID());
}
} // namespace

// The order within a frame matters: map refresh and input come before Render, so the picture shows
// their effect. A screenshot key read in HandleFrameInput is served by HandleScreenshot on the
// next frame.
void CFrontEnd::Idle()
{
  CQRVWindowIdler::Idle();
  if (CFixedWindow* menu = GetMainMenu())
    if (TButton* nudge = menu->GetButton(CString("nudge_button")))
      nudge->Hide();
  HandleScreenshot();

  // The step is 0 on the first frame, as there is no earlier time to measure from. With clock
  // times 12.50 and then 12.52 the steps are 0 and 0.02. Without a clock every step is 0.
  float const now = m_pClock != nullptr ? static_cast<float>(m_pClock->GetTime()) : 0.0f;
  float const timeStep = m_fLastIdleTime > 0.0f ? now - m_fLastIdleTime : 0.0f;
  m_fLastIdleTime = now;

  CMouse* mouse = m_Application.AccessMouse();
  // After a graphics reset the current cursor is set once more; clearing the flag keeps this to
  // one time per reset.
  if (m_Graphics.HasResetOccured())
  {
    if (mouse != nullptr)
      mouse->SetCursor(mouse->GetCursor());
    m_Graphics.SetResetOccured(false);
  }
  RefreshMap();
  m_Application.Update();

  HandleFrameInput(timeStep);
  Render();
  PlayMusic();
  if (m_bQuit)
    Windows::PostQuitMessage(0);
  Report();
}

// Redraws the map parts marked as out of date, under a busy cursor. The cursor ends as the normal
// one, whatever it was before.
void CFrontEnd::RefreshMap()
{
  if (NeedsUpdate() == 0)
    return;
  CMouse* mouse = m_Application.AccessMouse();
  if (mouse != nullptr)
    mouse->SetCursor(CMouse::CURSOR_BUSY);
  // The mask keeps the five lowest bits: a request of 32 alone skips UpdateMap, one of 33 runs it.
  // Either way the whole request is cleared below, after UpdateMap has been given the marked
  // provinces.
  if ((NeedsUpdate() & MAP_KINDS) != 0)
    if (CQRVGraphicalMap* map = GetGraphicalMap())
      map->UpdateMap(MAP_UPDATE_FLAGS, GetNeedsUpdateProvinces());
  ResetNeedsUpdate();
  if (mouse != nullptr)
    mouse->SetCursor(CMouse::CURSOR_NORMAL);
}

// Passes the frame's events to the GUI first, then to the camera, then through the loop below. An
// event the GUI took is still in the queue, so the loop has to ask IsTaken where that matters.
void CFrontEnd::HandleFrameInput(float timeStep)
{
  CMouse* mouse = GetMouse();
  if (mouse != nullptr)
    AppendFrameInputEvents(*mouse, m_InputQueue);
  else
    m_InputQueue.Append(CInputEvent(CKeyEvent()));
  GetGui().HandelInput(mouse, GetKeyBoard(), m_InputQueue);
  UpdateTooltip();
  UpdateStuff();

  CQRVGraphicalMap* map = GetGraphicalMap();
  if (map != nullptr)
  {
    CMap const* model = m_Application.GetMapModel();
    // The camera's limits come from the map model's size; the graphical map's size stands in when
    // there is no model.
    m_pCamera->Update(GetKeyBoard(), mouse, model != nullptr ? model->GetWidth() : map->GetWidth(),
                      model != nullptr ? model->GetHeight() : map->GetHeight(), m_InputQueue, timeStep);
  }
  // The window gets the moved camera before the loop below looks up provinces through it, so a
  // click is matched against this frame's view.
  if (m_pDisplayWindow != nullptr)
    m_pDisplayWindow->SetCamera(m_pCamera->GetCamera());

  for (auto it = m_InputQueue.GetHead(); it.IsValid(); ++it)
  {
    CInputEvent& event = *it;
    if (event.GetType() == CInputEvent::KEY_EVENT)
    {
      CKeyEvent const& key = event.GetKeyEvent();
      // Character messages are passed over, so only the key message itself can ask for a
      // screenshot.
      if (!key.IsCharMsg() && key.GetKey() == SCREENSHOT_KEY)
      {
        event.Take();
        m_bScreenshotRequested = true;
      }
      continue;
    }
    // A left press goes to the page whether or not a widget took it.
    if (event.GetMouseType() == CInputEvent::MOUSE_DOWN && event.GetMouseButton() == CInputEvent::MOUSE_LEFT)
    {
      if (map != nullptr && mouse != nullptr && m_pDisplayWindow != nullptr)
      {
        CPoint<int> const at = mouse->GetAbsPos();
        bool offMap = false;
        // ProvinceOf may give null here, for instance off the map; IsOwned turns that away, so a
        // page is only told of provinces with a real owner.
        CProvince* province = ProvinceOf(
            map->MouseOverProvince(CVector2<float>(static_cast<float>(at.x), static_cast<float>(at.y)),
                                   m_pDisplayWindow, offMap));
        if (IsOwned(province))
          if (CFrontEndView* page = GetPage(m_eState))
            page->OnProvinceClicked(province);
      }
    }
    else if (event.GetMouseButton() == CInputEvent::MOUSE_WHEEL && !event.IsTaken())
      m_pCamera->UpdateZoom();
  }
  // Emptied only after the GUI, the camera and the loop have all read it; otherwise the same
  // events would be handled again next frame.
  m_InputQueue.RemoveAll();
  if (GetKeyBoard() != nullptr)
    GetKeyBoard()->Refresh();
}

// Hands over to the game or to the nudge tool when one was asked for, else updates the current
// page. A launch wins if both flags are set, and in either case the page gets no Update.
void CFrontEnd::UpdateStuff()
{
  CMouse* mouse = m_Application.AccessMouse();
  if (m_bLaunch)
  {
    if (mouse != nullptr)
      mouse->SetCursor(CMouse::CURSOR_BUSY);
    CCurrentGameState& state = CCurrentGameState::AccessInstance();
    std::string text;
    if (IsMultiplayer())
      text = std::string("\n\n\t\t[[ Launching MULTIPLAYER-game ]]\n") + "\tServer: " +
             (m_Configuration.IsGameOwner() ? "yes" : "no") + "\n";
    else
      text = "\n\n\t\t[[ Launching SINGLEPLAYER-game ]]\n";
    CCountryTag const player = state.GetPlayer();
    text += std::string("\tStart-date: ") + state.GetDate().GetQrvString().GetCharPtr() + "\n" + "\tCountry: " +
            (player.IsCountry() ? player.GetName().GetCharPtr() : "") + "\n\n";
    Log(__FILE__, __LINE__, LOG_GAME) << text.c_str() << std::endl;
    // The controllers are brought in line before the in-game idler is created, so it starts from
    // the final state.
    state.SynchControllers();
    // This object is still in use after SetIdler: the page is hidden below, and Idle goes on to
    // Render, PlayMusic and Report. The code relies on the front end outliving this call.
    m_Application.SetIdler(
        std::unique_ptr<CIdler>(CreateInGameIdler(m_Graphics, GetGui(), m_Application, IsMultiplayer(), m_Configuration)));
    // The started game in the headless game's words, for the window tests to compare.
    std::printf("frontend: launched start date %s seed %d draws %d digest %08x\n", state.GetDate().GetQrvString().GetCharPtr(),
                static_cast<int>(CSystem::_nSeed), static_cast<int>(CSystem::_nRandomCount), GameStateDigest(state));
    std::fflush(stdout);
    if (CFrontEndView* page = GetPage(m_eState))
      page->Hide();
    return;
  }
  if (m_bNudge)
  {
    if (mouse != nullptr)
      mouse->SetCursor(CMouse::CURSOR_BUSY);
    m_Application.SetIdler(std::unique_ptr<CIdler>(CreateNudgeIdler(m_Graphics, GetGui(), m_Application, CString())));
    if (CFrontEndView* page = GetPage(m_eState))
      page->Hide();
    return;
  }
  if (CFrontEndView* page = GetPage(m_eState))
    page->Update();
}

// Draws the map with the interface over it. Nothing is drawn once a launch has been asked for, as
// the in-game idler has been set by then.
void CFrontEnd::Render()
{
  if (m_bLaunch || m_pDisplayWindow == nullptr)
    return;
  m_Set.MaintainConstraints();
  bool const usable = m_Graphics.IsDeviceOK();
  CMusic* music = CMusic::AccessInstance();
  // Music and sound follow the device. m_bMediaActive remembers the last state, so they are
  // switched only when the device becomes usable or stops being so, not on every frame.
  if (usable && !m_bMediaActive)
  {
    music->Play();
    if (CSound* sound = CSound::AccessInstance())
      sound->UseSound(true);
    m_bMediaActive = true;
  }
  else if (!usable && m_bMediaActive)
  {
    music->Pause();
    if (CSound* sound = CSound::AccessInstance())
      sound->UseSound(false);
    m_bMediaActive = false;
  }
  CQRVGraphicalMap* map = GetGraphicalMap();
  // A version number is compared rather than the size, so the camera is fitted once for each
  // change.
  if (m_Graphics.GetScreenSizeVersion() != m_nScreenSizeVersion)
  {
    // The screen took a new size: the map is seen through all of it.
    m_nScreenSizeVersion = m_Graphics.GetScreenSizeVersion();
    m_pCamera->SetScreen(m_Graphics.GetResolution(), *m_pDisplayWindow);
    std::printf("frontend: laid out for %dx%d\n", m_Graphics.GetResolution().x, m_Graphics.GetResolution().y);
    std::fflush(stdout);
  }
  // Comes after the camera and screen size are settled, and before the map's Update is given the
  // window.
  m_pDisplayWindow->UpdateFrustum();
  if (map != nullptr)
    map->Update(*m_pCamera, m_pDisplayWindow);
  // Without a ready device the frame is skipped and not counted in m_nFramesDrawn, but the steps
  // after this block still run.
  if (m_Graphics.CheckDevice())
  {
    if (map != nullptr)
      map->PreRender(*m_pCamera, m_pDisplayWindow);
    m_Graphics.BeginScene(false);
    m_Graphics.ClearScene();
    if (map != nullptr)
      map->Render(*m_pCamera, m_pDisplayWindow, m_pClock != nullptr ? m_pClock->GetTime() : 0.0);
    m_Graphics.ResetStates();
    // What is drawn later lies on top: the map first, then the interface, then the objects that
    // stay in front.
    m_Graphics.Render(m_pDisplayWindow, m_Set, false);
    m_Graphics.Render2dObjectsToScreen(false);
    m_Graphics.RenderAlwaysInFrontObjectsToScreen(false);
    if (m_bMediaActive)
    {
      // HandleScreenshot set the flag earlier in this frame. The counter then falls by one per
      // drawn frame: a value of 3 would show the notice in three frames, this one included.
      if (m_bScreenshotAttempted)
        s_nScreenshotCounter = SCREENSHOT_NOTICE_FRAMES;
      if (s_nScreenshotCounter > 0)
      {
        --s_nScreenshotCounter;
        m_Graphics.ShowLoadText(Localised("SCREENSHOT_TAKEN"), false, false);
      }
    }
    m_Graphics.EndScene();
    m_Graphics.PresentScene();
    ++m_nFramesDrawn;
  }
  // Cleared even if nothing was drawn, so a screenshot made while the device was away brings up no
  // late notice.
  m_bScreenshotAttempted = false;
  m_Graphics.AdvanceRunOnceAnimations();
}

// Serves a request only when the cooldown is over; one made during it is dropped, not kept. The
// counter already falls in the frame that sets it: a cooldown of 3 would turn away requests in the
// next two frames and accept one in the third.
void CFrontEnd::HandleScreenshot()
{
  if (m_bScreenshotRequested && s_nCounter == 0)
  {
    // With every number taken the request is dropped.
    CString file;
    if (!TakeNumberedScreenshot(m_Graphics, SCREENSHOT_EXTENSION, "frontend", file))
    {
      m_bScreenshotRequested = false;
      return;
    }
    m_LastScreenshot = file;
    s_nCounter = SCREENSHOT_COOLDOWN;
    m_bScreenshotAttempted = true;
  }
  m_bScreenshotRequested = false;
  if (s_nCounter > 0)
    --s_nCounter;
}

void CFrontEnd::PlayMusic()
{
  // Render pauses the music while the device is unusable; without this test it could be started
  // again here.
  if (!m_Graphics.IsDeviceOK())
    return;
  CMusic* music = CMusic::AccessInstance();
  if (!music->IsRunning() || music->HasFinishedPlaying())
    music->Play();
}

// An interface element under the mouse hides the map behind it, even if its tooltip is empty. The
// map answers only on the game setup page.
CToolTip CFrontEnd::GetCurrentTooltip()
{
  CToolTip tooltip;
  if (CGuiObject* element = GetGui().GetObjectUnderMouse())
    return GetInterfaceToolTip(element);
  CQRVGraphicalMap* map = GetGraphicalMap();
  CMouse* mouse = GetMouse();
  if (m_eState != CFrontEndView::VIEW_GAMESETUP || map == nullptr || mouse == nullptr)
    return tooltip;
  CPoint<int> const at = mouse->GetAbsPos();
  CSelectionList const none;
  bool offMap = false;
  CSelectable* object =
      map->GetSelectable(CVector2<float>(static_cast<float>(at.x), static_cast<float>(at.y)), none, offMap);
  if (object == nullptr)
    return tooltip;
  tooltip = object->GetTooltip(nullptr);
  if (object->GetType() == SELECTABLE_PROVINCE)
    if (auto const* province = dynamic_cast<CProvince const*>(object); IsOwned(province))
    {
      // Adds a line for each human player whose country owns the province. The name stands between
      // the colour code with Y and the colour code with W, so the colour change ends with the
      // name.
      CList<CHuman> const& humans = CCurrentGameState::AccessInstance().GetHumans();
      for (auto it = humans.GetHead(); it.IsValid(); ++it)
        if ((*it).GetCountry().GetIndex() == province->GetOwner().GetIndex())
          tooltip.m_Instant = tooltip.m_Instant + "\n" + CString(std::string(1, COLOUR_CODE).c_str()) + "Y" +
                              (*it).GetName() + CString(std::string(1, COLOUR_CODE).c_str()) + "W";
    }
  tooltip.m_nX = MAP_TOOLTIP_X;
  tooltip.m_nY = MAP_TOOLTIP_Y;
  tooltip.m_nFlags = 0;
  return tooltip;
}

// The page's own text comes first, then the button's layout record. The position is set last
// because both of these replace the whole tooltip.
CToolTip CFrontEnd::GetInterfaceToolTip(CGuiObject* element)
{
  CToolTip tooltip;
  if (element == nullptr)
    return tooltip;
  if (element->GetScope() == CString("gamesetup"))
    if (CFrontEndView* setup = GetPage(CFrontEndView::VIEW_GAMESETUP))
      tooltip = setup->GetToolTip(element);
  // A button no page answers for shows its layout record's texts.
  if (tooltip.m_Instant.IsEmpty() && tooltip.m_Delayed.IsEmpty())
    tooltip = tooltips::ButtonRecord(element);
  CVector2<short> const at = element->GetPositionAtScreen();
  tooltip.m_nX = at.x;
  tooltip.m_nY = at.y;
  float const height = m_pDisplayWindow != nullptr ? static_cast<float>(m_pDisplayWindow->GetHeight())
                                                   : static_cast<float>(m_Graphics.GetResolution().y);
  // With a height of 1000 the limit is 800: an element at 900 keeps 900 and gets flags 0, while
  // one at 700 gets 764 and keeps the flags it came with.
  if (static_cast<float>(at.y) > TOOLTIP_ABOVE_SHARE * height)
    tooltip.m_nFlags = 0;
  else
    tooltip.m_nY = static_cast<int16_t>(at.y + TOOLTIP_BELOW_OFFSET);
  return tooltip;
}

// Prints a line only when something changed since the last report, so a still menu writes nothing.
void CFrontEnd::Report()
{
  if (++m_nFrames == 1)
    std::printf("frontend: first frame\n");
  CVector2<float> const& at = m_pCamera->Get2dPosition();
  CVector3<float> const camera(at.x, at.y, m_pCamera->GetHeight());
  if (!(camera == m_ReportedCamera))
  {
    m_ReportedCamera = camera;
    std::printf("frontend: camera %.1f %.1f height %.1f\n", at.x, at.y, m_pCamera->GetHeight());
  }
  if (m_eState != m_eReportedState)
  {
    m_eReportedState = m_eState;
    std::printf("frontend: page %d\n", static_cast<int>(m_eState));
  }
  if (m_bQuit && m_nFrames > 0)
  {
    // Static, so the line appears once per run, even if Idle is called again after quitting.
    static bool s_bReported = false;
    if (!s_bReported)
      std::printf("frontend: quit\n");
    s_bReported = true;
  }
  // Flushed every frame, so a program reading the output through a pipe gets the lines without
  // delay.
  std::fflush(stdout);
}
