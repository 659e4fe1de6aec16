/*
 * Runs the session and draws the world frame by frame, from start-up until Escape is pressed.
 * RestoreDeviceObjects has to come first: it builds the map, the summary text and the camera with
 * its window. Between frames QueueInput collects events in m_Events, and Idle hands them to the
 * camera, moves it, draws the scene and empties the list. The camera and the window are made
 * together, so a test of the camera covers both.
 */
#include "game/app/standinidler.h"

#include <cstdio>

#include "engine/foundation/log.h"
#include "engine/frame/frameinput.h"
#include "engine/frame/inputevent.h"
#include "engine/frame/keyboard.h"
#include "engine/frame/mouse.h"
#include "engine/frame/version.h"
#include "engine/session/session.h"
#include "game/app/qrvapplication.h"
#include "game/country/countrydatabase.h"
#include "game/map/map.h"
#include "game/rules/gamelog.h"
#include "game/state/gamestate.h"
#include "engine/graphics/displaywindow.h"
#include "game/worldmap/graphicalmap.h"
#include "game/worldmap/qrvcamera.h"
#include "game/worldmap/qrvgraphics.h"
#include "game/worldmap/shields.h"
#include "platform/win32/messagequeue.h"

CStandInIdler::CStandInIdler(CQRVApplication* application) : m_pApplication(application) {}

// Defined here, where the camera and window classes are complete; the header only declares them,
// and their unique_ptr members could not be destroyed there.
CStandInIdler::~CStandInIdler() = default;

// Both pointers are borrowed and may stay null; Idle tests each one before using it directly.
void CStandInIdler::InitInput(CMouse* mouse, CKeyBoard* keyboard)
{
  m_pMouse = mouse;
  m_pKeyboard = keyboard;
}

void CStandInIdler::RestoreDeviceObjects()
{
  // Must precede the reads below, which take the map model and the drawn map from the application.
  m_pApplication->InitMap();
  CMap const* map = m_pApplication->GetMapModel();
  int const provinces = map != nullptr ? map->GetProvinces().GetSize() : 0;
  m_Summary = CCurrentGameState::AccessInstance().GetDate().GetQrvString().GetStdString() + " provinces " +
              std::to_string(provinces) + " countries " +
              std::to_string(CCountryDataBase::AccessInstance()->GetNumberOfCountries()) + " checksum " +
              std::to_string(m_pApplication->AccessVersion().GetData());
  std::printf("standin: %s\n", m_Summary.c_str());
  std::fflush(stdout);
  Log(__FILE__, __LINE__, LOG_SETUP) << "Stand-in: " << m_Summary.c_str() << std::endl;
  CQRVGraphics* graphics = m_pApplication->GetGraphics();
  // The test for a null camera lets a later restore keep the camera's position and the running
  // clocks.
  if (m_pApplication->GetMap() != nullptr && graphics != nullptr && m_pCamera == nullptr)
  {
    // The camera starts over the middle of the map.
    m_pCamera = std::make_unique<CQRVCamera>(*graphics);
    // The halving is done in integers, so a width of 4001 gives 2000.
    m_pCamera->Set2dFocus(CVector2<float>(static_cast<float>(map->GetWidth() / 2), static_cast<float>(map->GetHeight() / 2)));
    CPoint<int> const resolution = graphics->GetResolution();
    m_pWindow = std::make_unique<CDisplayWindow>(CVector2<int>(resolution.x, resolution.y));
    m_pApplication->GetMap()->SetQRVCamera(m_pCamera.get());
    m_pApplication->GetMap()->SetDisplayWindow(m_pWindow.get());
    // Both clocks start here, so the first frame time counts from this moment and not from the
    // clock's epoch.
    m_Start = m_LastFrame = std::chrono::steady_clock::now();
  }
}

void CStandInIdler::Idle()
{
  m_pApplication->Update();
  CQRVGraphics* graphics = m_pApplication->GetGraphics();
  if (graphics == nullptr)
    return;
  m_Set.MaintainConstraints();
  CQRVGraphicalMap* map = m_pApplication->GetMap();
  auto const now = std::chrono::steady_clock::now();
  float const frameTime = std::chrono::duration<float>(now - m_LastFrame).count();
  // Moved on before the device is checked, so time spent with a lost device does not pile up into
  // one large camera step.
  m_LastFrame = now;
  if (map != nullptr && m_pCamera != nullptr)
  {
    if (m_pMouse != nullptr)
      AppendFrameInputEvents(*m_pMouse, m_Events);
    else
      m_Events.Append(CInputEvent(CKeyEvent()));
    m_pCamera->UpdateZoom();
    m_pCamera->Update(m_pKeyboard, m_pMouse, map->GetWidth(), map->GetHeight(), m_Events, frameTime);
    // Keys released since the last frame stop panning.
    if (m_pKeyboard != nullptr)
      m_pKeyboard->Refresh();
    // The window takes the camera after its move and before the frustum is worked out, so that
    // culling fits the view drawn below.
    m_pWindow->SetCamera(m_pCamera->GetCamera());
    m_pWindow->UpdateFrustum();
    CVector2<float> const& at = m_pCamera->Get2dPosition();
    // An exact comparison, so the smallest move writes a line; a camera at rest writes nothing.
    if (at.x != m_fReportedX || at.y != m_fReportedY || m_pCamera->GetHeight() != m_fReportedHeight)
    {
      m_fReportedX = at.x, m_fReportedY = at.y, m_fReportedHeight = m_pCamera->GetHeight();
      std::printf("standin: camera %.1f %.1f height %.1f\n", at.x, at.y, m_pCamera->GetHeight());
      std::fflush(stdout);
    }
  }
  // Emptied even when there was no camera to take the events, or the list would grow with every
  // frame.
  m_Events.RemoveAll();
  if (graphics->IsDeviceOK() && graphics->CheckDevice())
  {
    if (map != nullptr && m_pCamera != nullptr)
    {
      map->Update(*m_pCamera, m_pWindow.get());
      map->PreRender(*m_pCamera, m_pWindow.get());
      gNoShieldsYetInThisFrame = true;
      graphics->BeginScene(true);
      // The map gets the seconds since m_Start, not the length of the frame.
      map->Render(*m_pCamera, m_pWindow.get(), std::chrono::duration<double>(now - m_Start).count());
      graphics->ResetStates();
      graphics->ShowLoadText(CString(m_Summary.c_str()), false, false);
      graphics->EndScene();
      graphics->PresentScene();
    }
    else
      graphics->ShowLoadText(CString(m_Summary.c_str()), true, false);
    // Counts frames drawn with or without a map; frames skipped for the device do not count.
    if (++m_nFrames == 1)
    {
      std::printf("standin: first frame\n");
      std::fflush(stdout);
    }
  }
  graphics->AdvanceRunOnceAnimations();
}

void CStandInIdler::QueueInput(CInputEvent const& event)
{
  m_Events.Append(event);
  // One press of Escape can arrive as a key event and again as a character event; only the first
  // kind asks to quit. The request is posted as a message, so the current call still finishes.
  if (event.GetType() == CInputEvent::KEY_EVENT && event.GetKeyEvent().IsEscape() && !event.GetKeyEvent().IsCharMsg())
    Windows::PostQuitMessage(0);
}
