/*
 * Turns session reports about lost machines into commands, window texts and a chat line, and the
 * window's button clicks into further commands. Changes to players, countries and the pause are
 * posted to the session instead of being made here directly. Two lists carry state: lost players
 * live for one report, while lost countries pile up over several reports until Quit empties them.
 * The window may be missing, in which case the commands are still posted.
 */
#include "game/ingame/multiplayerhandler.h"

#include "engine/foundation/referenceobject.h"
#include "engine/foundation/textdatabase.h"
#include "engine/foundation/wellknownids.h"
#include "engine/frame/settings.h"
#include "engine/gui/button.h"
#include "engine/gui/buttonobserver.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/instanttextbox.h"
#include "engine/session/chatbuffer.h"
#include "engine/session/chatmessage.h"
#include "engine/session/session.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/qrvgui.h"
#include "game/state/controlcommands.h"
#include "game/state/gamestate.h"
#include "game/state/ingamempcommands.h"

namespace
{
// Returns the text unformatted, so a caller can still fill in its variables before StringOf makes
// the final string.
CText TextOf(char const* key)
{
  return CTextDatabase::AccessInstance()->CreateText(CString(key));
}

CString StringOf(CText const& text)
{
  return text.GetString(CSettings::AccessInstance()->GetTextFormatCondition());
}
} // namespace

CMultiplayerHandler::CMultiplayerHandler(CInGameIdler* idler) : m_pIdler(idler)
{
  using Glue = CButtonObserverGlue<CMultiplayerHandler>;
  // Each glue handles one event, the first slot after the target; the other slots stay empty.
  auto click = [this](void (CMultiplayerHandler::*action)()) {
    return std::make_unique<Glue>(*this, action, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr);
  };
  m_pContinueGlue = click(&CMultiplayerHandler::Continue);
  m_pSaveGlue = click(&CMultiplayerHandler::Save);
  m_pQuitGlue = click(&CMultiplayerHandler::Quit);
  m_pWindow = idler->GetGui().CreateFixedWindow(CString("player_lost_window"), idler->GetSet());
  if (m_pWindow != nullptr)
  {
    // Hidden until a loss is reported; the handler lives through the whole game, mostly with
    // nothing to show.
    m_pWindow->Hide();
    if (TButton* button = m_pWindow->GetButton(CString("continue_button")))
      button->Attach(m_pContinueGlue.get());
    if (TButton* button = m_pWindow->GetButton(CString("save_button")))
      button->Attach(m_pSaveGlue.get());
    // The caption is the same in every language.
    if (TButton* button = m_pWindow->GetButton(CString("quit_button")))
    {
      button->Attach(m_pQuitGlue.get());
      button->SetText(CString("AI"), button->GetFont());
    }
  }
  // Attached last, so a report finds the window and its buttons ready. The pointer is kept so that
  // the destructor detaches from this same session.
  m_pSession = idler->GetSession();
  if (m_pSession != nullptr)
    m_pSession->Attach(this);
}

CMultiplayerHandler::~CMultiplayerHandler()
{
  // The session must not keep an observer that is about to be destroyed.
  if (m_pSession != nullptr)
    m_pSession->Detach(this);
  m_LostPlayers.RemoveAll();
  m_LostCountries.RemoveAll();
}

void CMultiplayerHandler::SetText(char const* box, CString const& text)
{
  if (m_pWindow != nullptr)
    if (CInstantTextBox* field = m_pWindow->GetInstantTextBox(CString(box)))
      field->ChangeString(text);
}

void CMultiplayerHandler::OnSessionChange(ESessionInfoType type)
{
  // Other kinds of session news are ignored.
  if (type == INFO_SERVER_LOST)
    OnServerLost();
  else if (type == INFO_MACHINES_LOST)
    OnPlayersLost();
}

void CMultiplayerHandler::OnServerLost()
{
  // Nothing can resume the game now but a forced request, and no machine is left to send one.
  m_pIdler->ForcePause();
  SetText("Title", StringOf(TextOf("SERVER_LOST_TITLE")));
  SetText("Description", StringOf(TextOf("SERVER_LOST_DESC")));
  m_pIdler->Trace("player lost window server");
  if (m_pWindow == nullptr)
    return;
  m_pWindow->Show();
  m_pWindow->MoveToFront();
  // With the host gone there is nothing to go on with; saving and the hand-over button stay.
  if (TButton* button = m_pWindow->GetButton(CString("continue_button")))
    button->Hide();
}

// Works in two passes: the first collects the lost humans and their names, the second posts the
// commands for them. The pause and the chat line follow, both in the name of the local player.
void CMultiplayerHandler::OnPlayersLost()
{
  CSession* session = m_pIdler->GetSession();
  if (session == nullptr)
    return;
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  SetText("Title", StringOf(TextOf("PLAYER_LOST_TITLE")));
  CString names;
  for (uint32_t machine : session->ReadLostClients())
  {
    CHuman const* human = state.FindHuman(static_cast<int>(machine));
    // A lost machine without a human in the game state is skipped, so it adds no name and no
    // commands.
    if (human == nullptr)
      continue;
    // The list holds CHuman objects, not pointers, so the second pass does not depend on the entry
    // in the game state.
    m_LostPlayers.Append(*human);
    names += human->GetName();
  }
  // The names are shown as they are: a name that is also a text key stays the name.
  CText description = TextOf("PLAYER_LOST_DESC");
  description.Set(CString("playername"), names);
  // Formatted once and used twice, in the window here and in the chat line at the end.
  CString const text = StringOf(description);
  SetText("Description", text);
  for (CHuman const& human : m_LostPlayers)
  {
    session->Post(new CAddPlayer(human.GetName(), human.GetSessionID(), false));
    session->Post(new CSetCountryControllerCommand(CCountryTag(), human.GetCountry(),
                                                   human.GetSessionID()));
    // Remembered beyond this report: if one country is lost now and another later, a single Quit
    // hands over both.
    m_LostCountries.Append(human.GetCountry());
  }
  m_pIdler->Trace("player lost window %s", names.GetCharPtr());
  if (m_pWindow != nullptr)
  {
    m_pWindow->Show();
    m_pWindow->MoveToFront();
  }
  // Emptied for the next report, which would otherwise post the commands for these players again.
  m_LostPlayers.RemoveAll();
  CHuman const& local = state.GetLocalHuman();
  // Continue posts the same command to resume, so sending it to a game already paused would set it
  // running.
  if (!m_pIdler->IsPaused())
    session->Post(new CPauseGame(local.GetName(), false, false));
  // The cast gives null for a missing object as well as for one of another type. Only the chat
  // line is lost then, as everything else has been done.
  auto* buffer = dynamic_cast<CChatBuffer*>(CReferenceObject::GetObjectFromID(CHATBUFFER_ID, CString()));
  if (buffer == nullptr)
    return;
  CCountryTag const country = local.GetCountry();
  auto* line = new CCountryChatMessage(text, local.GetName(), true, CList<CString>(), country.GetIndex(),
                                       country.GetName());
  session->Post(new CChatBuffer::CSendChatMessage(line, buffer, session->GetName()));
}

void CMultiplayerHandler::Continue()
{
  // Tested because the command switches the pause: with the game already running, a click would
  // stop it and should just close the window.
  if (m_pIdler->IsPaused())
    if (CSession* session = m_pIdler->GetSession())
      session->Post(new CPauseGame(CCurrentGameState::AccessInstance().GetLocalHuman().GetName(), false, false));
  if (m_pWindow != nullptr)
    m_pWindow->Hide();
}

void CMultiplayerHandler::Save()
{
  // The menu is opened before the save window. The lost-player window is not hidden here, so its
  // other choices remain.
  m_pIdler->OpenIngameMenu();
  m_pIdler->OpenSaveWindow();
}

// Despite the name this does not leave the game: it asks for the computer to take over the lost
// countries and closes the window. The pause is left as it is.
void CMultiplayerHandler::Quit()
{
  if (CSession* session = m_pIdler->GetSession())
    for (CCountryTag const& country : m_LostCountries)
      session->Post(new CStartAICommand(country));
  // Emptied so that a later Quit does not start the computer player again for the same countries.
  m_LostCountries.RemoveAll();
  if (m_pWindow != nullptr)
    m_pWindow->Hide();
}
