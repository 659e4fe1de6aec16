#include "game/ingame/backendidler.h"

#include <cstdio>

#include "engine/foundation/system.h"
#include "engine/frame/clock.h"
#include "engine/frame/frameinput.h"
#include "engine/frame/keyboard.h"
#include "engine/frame/mouse.h"
#include "engine/frame/music.h"
#include "engine/graphics/displaywindow.h"
#include "engine/gui/button.h"
#include "engine/gui/buttonobserver.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/standardlistbox.h"
#include "engine/gui/textbox.h"
#include "game/app/launchgame.h"
#include "game/app/qrvapplication.h"
#include "game/country/country.h"
#include "game/frontend/frontend.h"
#include "game/ingame/qrvgui.h"
#include "game/map/map.h"
#include "game/messages/messagehandler.h"
#include "game/state/gamestate.h"
#include "game/worldmap/qrvgraphics.h"

namespace
{
// The display window's projection, as the running game's.
constexpr float FIELD_OF_VIEW = 0.785f;
constexpr float NEAR_PLANE = 8.0f;
constexpr float FAR_PLANE = 250.0f;

void SetText(CFixedWindow& window, char const* name, CString const& text)
{
  if (CTextBox* box = window.GetTextBox(CString(name)))
    box->ChangeString(text);
}
} // namespace

CBackEndIdler::CBackEndIdler(CQRVGraphics& graphics, CQRVGui& gui, CQRVApplication* application)
  : CQRVWindowIdler(gui), m_Graphics(graphics), m_pApplication(application),
    m_pExitGlue(std::make_unique<CButtonObserverGlue<CBackEndIdler>>(*this, &CBackEndIdler::Exit, nullptr, nullptr,
                                                                     nullptr, nullptr, nullptr, nullptr, nullptr,
                                                                     nullptr))
{
  // What the model still tells its screen reaches this one and does nothing.
  if (m_pApplication != nullptr)
    if (CMap* map = m_pApplication->GetMapModel())
      map->SetGraphicsOwner(this);
  CCurrentGameState::AccessInstance().SetGraphicsOwner(this);
  CMessageHandler::AccessInstance()->Disable();
  m_pClock.reset(CSystem::AccessInstance()->CreateClock());
  m_pClock->Start();
}

CBackEndIdler::~CBackEndIdler()
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  if (state.GetGraphicsOwner() == this)
  {
    state.SetGraphicsOwner(nullptr);
    if (m_pApplication != nullptr)
      if (CMap* map = m_pApplication->GetMapModel())
        map->SetGraphicsOwner(nullptr);
  }
}

CGraphics* CBackEndIdler::GetGraphics()
{
  return &m_Graphics;
}

CSession* CBackEndIdler::GetSession()
{
  return m_pApplication != nullptr ? m_pApplication->GetSession() : nullptr;
}

void CBackEndIdler::RestoreDeviceObjects()
{
  CMusic::AccessInstance()->LoadSong(CString("music\\diesiraeintro.mp3"));
  if (m_pDisplayWindow == nullptr)
  {
    CPoint<int> const screen = m_Graphics.GetResolution();
    m_pDisplayWindow = m_Graphics.CreateDisplayWindow(
        CRect<unsigned short>(0, 0, static_cast<unsigned short>(screen.x), static_cast<unsigned short>(screen.y)),
        CVector3<float>(0.0f, 0.0f, -3.0f), CVector3<float>(0.0f, 0.0f, 0.0f), CVector3<float>(0.0f, 0.0f, 1.0f),
        false, FIELD_OF_VIEW, static_cast<float>(screen.x) / static_cast<float>(screen.y), NEAR_PLANE, FAR_PLANE,
        true);
    if (m_pDisplayWindow != nullptr)
    {
      m_pDisplayWindow->GetCamera().Activate();
      m_pDisplayWindow->AddSet(&m_Set);
    }
  }
  m_pWindow = GetGui().CreateFixedWindow(CString("back_end"), m_Set);
  if (m_pWindow == nullptr)
    return;
  m_pWindow->Show();
  if (TButton* exit = m_pWindow->GetButton(CString("Exit")))
    exit->Attach(m_pExitGlue.get());
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CCountry* player = state.GetPlayer().IsCountry() ? state.GetPlayer().GetCountry() : nullptr;
  if (player != nullptr)
  {
    SetText(*m_pWindow, "country_value", player->GetName());
    SetText(*m_pWindow, "reputation_value", player->GetBadboyDescription());
    SetText(*m_pWindow, "prestige_value", player->GetPrestigeDescription());
  }
  // The reigns' chronicle fills the list once it is gathered from the history.
  if (CStandardlistbox* kings = m_pWindow->GetListbox(CString("kings")))
    kings->Show();
  std::printf("backend: shown %s\n", player != nullptr ? player->GetTag().GetTag() : "---");
  std::fflush(stdout);
}

void CBackEndIdler::Idle()
{
  if (m_pApplication != nullptr)
    m_pApplication->Update();
  // The front end's input pass: the mouse's events of the frame and an empty key event.
  if (CMouse* mouse = GetMouse())
    AppendFrameInputEvents(*mouse, m_InputQueue);
  else
    m_InputQueue.Append(CInputEvent(CKeyEvent()));
  GetGui().HandelInput(GetMouse(), GetKeyBoard(), m_InputQueue);
  m_InputQueue.RemoveAll();
  if (CKeyBoard* keyboard = GetKeyBoard())
  {
    keyboard->Refresh();
    keyboard->Refresh();
  }
  if (m_Graphics.CheckDevice())
  {
    m_Graphics.BeginScene(false);
    m_Graphics.ClearScene();
    m_Graphics.Render2dObjectsToScreen(false);
    m_Graphics.RenderAlwaysInFrontObjectsToScreen(false);
    m_Graphics.EndScene();
    m_Graphics.PresentScene();
  }
}

CChronicle CBackEndIdler::BuildKingData()
{
  return BuildChronicle();
}

void CBackEndIdler::Exit()
{
  CMouse* mouse = GetMouse();
  if (mouse != nullptr)
    mouse->SetCursor(CMouse::CURSOR_BUSY);
  if (m_pApplication != nullptr)
    m_pApplication->ResetGame(true);
  if (mouse != nullptr)
    mouse->SetCursor(CMouse::CURSOR_NORMAL);
  GetGui().KillAll();
  m_pWindow = nullptr;
  // The main menu takes over at the end of the frame.
  if (m_pApplication != nullptr)
    m_pApplication->SetIdler(std::unique_ptr<CIdler>(CreateFrontEnd(*m_pApplication)));
}
