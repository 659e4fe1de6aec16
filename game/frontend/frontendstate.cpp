/*
 * Ties the main menu's seven buttons to the methods that change the front end's page, open the
 * nudge tool or end the program. The constructor attaches one glue object per button and the
 * destructor detaches them. The methods that start a game set the shared lobby state before they
 * change page, so the next page can read it.
 */
#include "game/frontend/frontendstate.h"

#include "engine/gui/button.h"
#include "engine/gui/buttonobserver.h"
#include "engine/gui/fixedwindow.h"
#include "game/frontend/frontend.h"

CFrontEndState::CFrontEndState(CFrontEnd* frontEnd, CFixedWindow* window) : CFrontEndView(frontEnd), m_pWindow(window)
{
  using Handler = void (CFrontEndState::*)();
  // Must keep the order of BUTTONS, as the index alone joins a handler to its button: index 1 is
  // single_player_button and SinglePlayer.
  Handler const handlers[7] = {&CFrontEndState::OpenSettings, &CFrontEndState::SinglePlayer,
                               &CFrontEndState::MultiPlayer,  &CFrontEndState::Nudge,
                               &CFrontEndState::Credits,      &CFrontEndState::Tutorial,
                               &CFrontEndState::EndGame};
  for (int i = 0; i < 7; ++i)
    m_Glue[i] = std::make_unique<Glue>(*this, handlers[i], nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, nullptr);
  if (m_pWindow != nullptr)
    for (int i = 0; i < 7; ++i)
      if (TButton* button = m_pWindow->GetButton(CString(BUTTONS[i])))
        button->Attach(m_Glue[i].get());
}

CFrontEndState::~CFrontEndState()
{
  // The glue objects die with this page while the window may live on, so no button may keep a
  // pointer to one.
  if (m_pWindow != nullptr)
    for (int i = 0; i < 7; ++i)
      if (TButton* button = m_pWindow->GetButton(CString(BUTTONS[i])))
        button->Detach(m_Glue[i].get());
}

void CFrontEndState::Show()
{
  if (m_pWindow == nullptr)
    return;
  m_pWindow->Show();
  // Showing the window may bring its buttons back, so this one is hidden afterwards.
  if (TButton* nudge = m_pWindow->GetButton(CString("nudge_button")))
    nudge->Hide();
}

void CFrontEndState::Hide()
{
  if (m_pWindow != nullptr)
    m_pWindow->Hide();
}

void CFrontEndState::OpenSettings()
{
  GetFrontEnd()->ChangeState(VIEW_SETTINGS);
}

void CFrontEndState::SinglePlayer()
{
  SetState(LOBBY_SINGLEPLAYER);
  // The setup page is reset before it becomes current, so it doesn't open with the choices of an
  // earlier visit.
  GetFrontEnd()->ResetScreen(VIEW_GAMESETUP);
  GetFrontEnd()->ChangeState(VIEW_GAMESETUP);
}

void CFrontEndState::MultiPlayer()
{
  SetState(LOBBY_HOST);
  GetFrontEnd()->ChangeState(VIEW_MULTIPLAYER);
}

void CFrontEndState::Nudge()
{
  GetFrontEnd()->Nudge();
}

void CFrontEndState::Credits()
{
  GetFrontEnd()->ChangeState(VIEW_CREDITS);
}

void CFrontEndState::Tutorial()
{
  GetFrontEnd()->ChangeState(VIEW_TUTORIAL);
}

void CFrontEndState::EndGame()
{
  GetFrontEnd()->EndGame();
}
