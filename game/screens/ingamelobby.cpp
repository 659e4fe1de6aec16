/*
 * Gathers the players of a running multiplayer game before it goes on: a host listens at once,
 * while a client looks for the host again and again from Update. Each human of the game starts as
 * an awaited name with a disabled shield; arrivals take names off the awaited list, departures put
 * them back, and the host may start once it is empty. Network changes come in through
 * OnSessionChange and mostly go out again as posted commands. The session belongs to the lobby
 * until it is handed to the idler, and m_bSessionHandedOver decides who may delete it. The lobby
 * also prints its widgets and rows to standard output as they change.
 */
#include "game/screens/ingamelobby.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/foundation/log.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textdatabase.h"
#include "engine/foundation/wellknownids.h"
#include "engine/frame/settings.h"
#include "engine/graphics/font.h"
#include "engine/graphics/graphics.h"
#include "engine/gui/button.h"
#include "engine/gui/buttonobserver.h"
#include "engine/gui/editbox.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/icon.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/textbuffer.h"
#include "engine/session/chatbuffer.h"
#include "engine/session/chatmessage.h"
#include "engine/session/chatmessageobserver.h"
#include "engine/session/session.h"
#include "game/app/qrvapplication.h"
#include "game/country/countrydatabase.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/multiplayerconfiguration.h"
#include "game/ingame/qrvgui.h"
#include "game/rules/gamelog.h"
#include "game/screens/chatrows.h"
#include "game/state/controlcommands.h"
#include "game/state/frontendcommands.h"
#include "game/state/gamestate.h"
#include "game/state/ingamempcommands.h"

namespace
{
// How long a leaving session is given to say goodbye, milliseconds.
constexpr int DISCONNECT_WAIT = 3000;

CString Localised(char const* key)
{
  return CTextDatabase::AccessInstance()->CreateText(CString(key)).GetString(
      CSettings::AccessInstance()->GetTextFormatCondition());
}

// The human of that name in the game, or null.
CHuman* HumanNamed(CString const& name)
{
  // The game hands out its humans as const, yet PlayerArrived sets the session id through this
  // result. The pointer leads into the game's own list, so it must not be kept after that human
  // may have been removed.
  for (CHuman& human : const_cast<CList<CHuman>&>(CCurrentGameState::AccessInstance().GetHumans()))
    if (human.GetName() == name)
      return &human;
  return nullptr;
}

// Takes out the first match alone and returns at once, so the iterator is not used after the
// removal. From Ann, Bob, Ann it leaves Bob, Ann when asked for Ann.
bool RemoveOne(CList<CString>& list, CString const& name)
{
  for (auto it = list.GetHead(); it.IsValid(); ++it)
    if (*it == name)
    {
      list.Remove(it);
      return true;
    }
  return false;
}

bool Holds(CList<CString> const& list, CString const& name)
{
  for (CString const& entry : list)
    if (entry == name)
      return true;
  return false;
}
} // namespace

// --- a player's row

CLobbyHumanItem::CLobbyHumanItem(CGui& gui, CGraphicsSet& set, bool hideKick, CString const& name, int machineId)
  : CStandardlistboxItem(gui, set, CString("ingame_multiplayer_entry")), m_bHideKick(hideKick), m_Name(name),
    m_nMachineID(machineId)
{
  // The name as it is: a name that is also a key stays the name.
  if (CFixedWindow* window = GetWindow())
    if (CInstantTextBox* box = window->GetInstantTextBox(CString("name")))
      box->ChangeString(name);
}

void CLobbyHumanItem::Show()
{
  CStandardlistboxItem::Show();
  // Comes after the base call, so the kick button is hidden again each time the row is shown.
  if (m_bHideKick)
    if (TButton* kick = GetRowButton("button_kick"))
      kick->Hide();
}

// Null when the row has no window as well as when the window has no such button; callers test for
// it.
TButton* CLobbyHumanItem::GetRowButton(char const* name) const
{
  CFixedWindow* window = GetWindow();
  return window != nullptr ? window->GetButton(CString(name)) : nullptr;
}

void CLobbyHumanItem::SetShield(CCountryTag const& country)
{
  TButton* shield = GetRowButton("player_shield");
  if (shield == nullptr)
    return;
  CCountryTag tag = country;
  // A human without a country gets the shield of the tag "REB". Without a country database the tag
  // stays as it was given.
  if (!tag.IsCountry())
    if (CCountryDataBase const* countries = CCountryDataBase::AccessInstance())
      tag = countries->GetTag("REB");
  shield->SetCustomValue(tag.GetIndex());
}

// The button's state is also the record of presence: Report reads a disabled shield as "awaited"
// and anything else as "here".
void CLobbyHumanItem::SetHere(bool here)
{
  if (TButton* shield = GetRowButton("player_shield"))
    shield->SetState(here ? BUTTON_UP : BUTTON_DISABLED);
}

// --- the lobby

CIngameLobby::CIngameLobby(CMultiplayerConfiguration& configuration, CChatBuffer* chat)
  : m_pChat(chat), m_Configuration(configuration)
{
  using Glue = CButtonObserverGlue<CIngameLobby>;
  Create(INGAMELOBBY, CString());
  m_pChatGlue = std::make_unique<CChatMessageObserverGlue<CIngameLobby>>(*this, &CIngameLobby::OnChatMessage);
  m_pEditGlue =
      std::make_unique<CTextBufferObserverGlue<CIngameLobby>>(*this, nullptr, nullptr, &CIngameLobby::SendChatMessage);
  // One glue serves the kick buttons of all rows. It uses a callback that passes the clicked
  // button, from which OnPlayerKick finds the row.
  m_pKickGlue = std::make_unique<Glue>(*this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       &CIngameLobby::OnPlayerKick, nullptr, nullptr);
  m_pStartGlue = std::make_unique<Glue>(*this, &CIngameLobby::Start, nullptr, nullptr, nullptr, nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
  m_pBackGlue = std::make_unique<Glue>(*this, &CIngameLobby::Back, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, nullptr, nullptr);

  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  // Null when the graphics owner is some other kind of object. The lobby then has no window and no
  // rows, which is why the methods below test m_pIdler and m_pWindow.
  m_pIdler = dynamic_cast<CInGameIdler*>(state.GetGraphicsOwner());
  if (m_pIdler != nullptr)
  {
    m_pWindow = m_pIdler->GetGui().CreateFixedWindow(CString("ingame_lobby_window"), m_pIdler->GetSet());
    if (m_pWindow != nullptr)
      m_pWindow->Hide();
  }

  // This is a reference to the shared configuration, so the port and the name set here also reach
  // the sessions that NewSession builds later.
  CSessionConfiguration& session = m_Configuration.GetConfiguration();
  session.SetConnectionPort(LOBBY_PORT);
  session.SetSessionName(CString(LOBBY_SESSION));
  m_pSession = new CSession(CSessionConfiguration(session));
  if (m_pIdler != nullptr)
    m_pSession->SetVersion(m_pIdler->GetSuper()->AccessVersion());

  if (m_pChat != nullptr)
  {
    m_pChat->Attach(m_pChatGlue.get());
    m_bObservingChat = true;
  }

  CStandardlistbox* list = List("multiplayer_list");
  for (CHuman const& human : state.GetHumans())
  {
    // Stands before the test for a window and a list, so the start still waits for this player
    // when no row can be made.
    m_Awaited.Append(human.GetName());
    if (m_pIdler == nullptr || list == nullptr)
      continue;
    // A client gets no kick buttons, and the host gets none on its own row.
    bool const hideKick = !IsHosting() || human.GetName() == m_Configuration.GetPlayerName();
    auto* row = new CLobbyHumanItem(m_pIdler->GetGui(), m_pIdler->GetSet(), hideKick, human.GetName(),
                                    human.GetSessionID());
    row->SetShield(human.GetCountry());
    // Everyone begins as awaited, the local player included; PlayerArrived is what marks a row as
    // here.
    row->SetHere(false);
    if (TButton* kick = row->GetRowButton("button_kick"))
      kick->Attach(m_pKickGlue.get());
    list->Add(row, true);
    Log(__FILE__, __LINE__, LOG_GAME) << "Adding player " << human.GetName() << " to list" << std::endl;
  }

  m_pClock.reset(CSystem::AccessInstance()->CreateClock());
  m_pClock->Start();

  if (m_pWindow != nullptr)
    if (CEditBox* edit = m_pWindow->GetEditBox(CString("lobby_chat_edit")))
      edit->Attach(m_pEditGlue.get());
  // Attached before any Connect, so changes during the connecting already reach OnSessionChange.
  m_pSession->Attach(this);
  m_bObservingSession = true;

  // A host connects here, once. A client just shows its status and leaves the connecting to
  // Attempt, which Update calls when the clock has run past RETRY_SECONDS.
  if (IsHosting())
  {
    bool const listening = m_pSession->Connect(0);
    if (m_pIdler != nullptr)
    {
      // The idler gets the session even if it does not listen, and from here on the destructor
      // must not delete it.
      m_pIdler->ChangeSession(m_pSession);
      m_bSessionHandedOver = true;
    }
    Log(__FILE__, __LINE__, LOG_GAME) << LocalLine("constr: Local player is ") << std::endl;
    if (listening)
    {
      Post(new CPlayerConnected(m_Configuration.GetPlayerName(), static_cast<int>(m_pSession->GetInternalSessionID()),
                                true, this));
      // The start glue is attached in this branch alone, so the start button has no effect on a
      // client or on a host that cannot listen.
      if (TButton* start = m_pWindow != nullptr ? m_pWindow->GetButton(CString("start_button")) : nullptr)
        start->Attach(m_pStartGlue.get());
      ShowStatus("WAITING_FOR_PLAYERS");
    }
    else
    {
      // Nobody can reach a host that does not listen: the game cannot start, the player may go.
      Log(__FILE__, __LINE__, LOG_ERROR) << "The lobby cannot listen on port " << LOBBY_PORT << std::endl;
      ShowStatus("CONNECTION_FAILED");
    }
  }
  else
    ShowStatus("CONNECTING");

  if (m_pWindow != nullptr)
    if (TButton* back = m_pWindow->GetButton(CString("back_button")))
      back->Attach(m_pBackGlue.get());
}

CIngameLobby::~CIngameLobby()
{
  if (m_pChat != nullptr && m_bObservingChat)
    m_pChat->Detach(m_pChatGlue.get());
  // The interface may have dropped the window already, so it is asked whether the pointer is still
  // good before any widget is touched.
  if (m_pWindow != nullptr && m_pIdler != nullptr && m_pIdler->GetGui().IsValid(m_pWindow))
  {
    if (CEditBox* edit = m_pWindow->GetEditBox(CString("lobby_chat_edit")))
      edit->Detach(m_pEditGlue.get());
    // The rows hold the kick glue: they go before it.
    for (char const* name : {"multiplayer_list", "chatlog"})
      if (CStandardlistbox* list = List(name))
        list->DeleteAndRemoveAll();
    for (char const* name : {"start_button", "back_button"})
      if (TButton* button = m_pWindow->GetButton(CString(name)))
      {
        // Both glues are taken off both buttons, so it need not be remembered which branch of the
        // constructor attached them.
        button->Detach(m_pStartGlue.get());
        button->Detach(m_pBackGlue.get());
      }
  }
  // A session handed to the game lives only while the game still holds it.
  bool const live = !m_bSessionHandedOver || (m_pIdler != nullptr && m_pIdler->GetSession() == m_pSession);
  // If the idler has since changed to another session, the pointers differ and the old one is left
  // alone, as it may no longer exist.
  if (m_bObservingSession && m_pSession != nullptr && live)
    m_pSession->Detach(this);
  if (!m_bSessionHandedOver)
    delete m_pSession;
  Destroy();
}

bool CIngameLobby::IsHosting() const
{
  return m_pSession != nullptr && m_pSession->IsHost();
}

CStandardlistbox* CIngameLobby::List(char const* name) const
{
  return m_pWindow != nullptr ? m_pWindow->GetListbox(CString(name)) : nullptr;
}

CString CIngameLobby::LocalLine(char const* what) const
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  uint32_t const id = m_pSession != nullptr ? m_pSession->GetInternalSessionID() : 0;
  return CString(what) + state.GetLocalHuman().GetName() + " session id is " + CString(static_cast<int>(id));
}

// Takes over the command in either case: the session receives it, or it is deleted here. Callers
// can therefore pass a new command without testing for a session.
void CIngameLobby::Post(CCommand* command)
{
  if (m_pSession != nullptr)
    m_pSession->Post(command);
  else
    delete command;
}

CLobbyHumanItem* CIngameLobby::FindRow(CString const& name) const
{
  if (CStandardlistbox* list = List("multiplayer_list"))
    for (CStandardlistboxItem* item : list->GetItems())
      if (auto* row = dynamic_cast<CLobbyHumanItem*>(item); row != nullptr && row->GetName() == name)
        return row;
  return nullptr;
}

bool CIngameLobby::IsShown() const
{
  return m_pWindow != nullptr && m_pWindow->IsVisible();
}

void CIngameLobby::Show()
{
  if (m_pWindow == nullptr)
    return;
  m_pWindow->Show();
  // The exclusive background is paired with Hide, which must clear the flag again so that the map
  // below gets its input back.
  if (CQRIcon* background = m_pWindow->GetIcon(CString("background")))
    background->SetExclusive(true);
  for (char const* name : {"multiplayer_list", "chatlog"})
    if (CStandardlistbox* list = List(name))
      list->Show();
  m_pWindow->MoveToFront();
  if (CEditBox* edit = m_pWindow->GetEditBox(CString("lobby_chat_edit")))
    if (m_pIdler != nullptr)
      m_pIdler->GetGui().SetFocus(edit);
}

void CIngameLobby::Hide()
{
  if (m_pWindow == nullptr)
    return;
  // Hide can be called on a lobby already hidden; the line is printed and the focus dropped just
  // on the change from shown to hidden.
  if (m_pWindow->IsVisible())
  {
    std::printf("ingamelobby: hidden\n");
    // The game's keys are the map's again.
    if (CEditBox* edit = m_pWindow->GetEditBox(CString("lobby_chat_edit")))
      edit->RemoveFocus();
  }
  m_pWindow->Hide();
  if (CQRIcon* background = m_pWindow->GetIcon(CString("background")))
    background->SetExclusive(false);
}

// Returns whether the lobby was still observing the chat, so the caller learns this before the
// flag is cleared; a second call returns false. Setting m_bStarted first makes OnSessionChange
// leave session news to the game.
bool CIngameLobby::OnGameStart()
{
  m_bStarted = true;
  bool const observed = m_bObservingChat;
  if (m_pChat != nullptr && m_bObservingChat)
    m_pChat->Detach(m_pChatGlue.get());
  m_bObservingChat = false;
  return observed;
}

void CIngameLobby::Update()
{
  if (m_pClock != nullptr && m_pClock->GetTime() > RETRY_SECONDS && !m_bConnected && !IsHosting())
    Attempt();
  // Comes before the start button is judged, since dropping the last awaited player must enable
  // the button in the same update.
  DropRemovedPlayers();
  TButton* start = m_pWindow != nullptr ? m_pWindow->GetButton(CString("start_button")) : nullptr;
  if (start != nullptr)
  {
    if (!IsHosting())
      start->Hide();
    else if (m_Awaited.IsEmpty())
    {
      // Raised just from the disabled state. Setting it to BUTTON_UP at every update would wipe
      // out a press in progress.
      if (start->GetState() == BUTTON_DISABLED)
        start->SetState(BUTTON_UP);
    }
    else
      start->SetState(BUTTON_DISABLED);
  }
  Report();
}

void CIngameLobby::Attempt()
{
  // The clock stands still during the attempt and is started again at its end, so time spent
  // searching and connecting does not count towards the next retry.
  m_pClock->Stop();
  int const type = m_pSession->CheckSessionType();
  ShowStatus("LOOKING_FOR_HOST");
  // Without a host, or with one of another version, the session is kept as it is and the next
  // round asks again.
  if (type == SESSION_TYPE_GAME_HOST && m_pSession->GetState() != SESSION_BAD_VERSION)
  {
    if (m_pIdler != nullptr)
    {
      m_pIdler->ChangeSession(m_pSession);
      m_bSessionHandedOver = true;
    }
    ShowStatus("CONNECTING");
    bool const connected = m_pSession->Connect(0);
    if (connected && m_pSession->GetState() != SESSION_BANNED)
    {
      m_pSession->RequestSynch();
      Post(new CPlayerConnected(m_Configuration.GetPlayerName(), static_cast<int>(m_pSession->GetInternalSessionID()),
                                true, this));
      Log(__FILE__, __LINE__, LOG_GAME) << "ConSucsess: Session id is " << m_pSession->GetInternalSessionID()
                                        << std::endl;
      ShowStatus("CONNECTED");
      m_bConnected = true;
    }
    else if (m_pSession->GetState() == SESSION_BANNED)
    {
      ShowStatus("BANNED");
      // A ban counts as settled: the flag is what Update tests before retrying, so a banned client
      // stops trying.
      m_bConnected = true;
    }
    else
    {
      // A failed connection is given up in a fixed order: disconnect, detach the lobby, let go of
      // the session, make a new one. Detaching has to come before the session goes, as it needs a
      // living object.
      m_pSession->Disconnect(DISCONNECT_WAIT);
      m_pSession->Detach(this);
      m_bObservingSession = false;
      // The idler holds the failed session by now, so it is given a plain local one in its place
      // and the lobby deletes nothing itself.
      if (m_bSessionHandedOver && m_pIdler != nullptr)
        m_pIdler->ChangeSession(new CSession(CString("InitialSession"), CString("NoAdress"), SESSION_BASIC_LOCAL, 666,
                                             32, 0, 0, CVersion(), false));
      else
        delete m_pSession;
      NewSession();
    }
  }
  m_pClock->Start();
}

// Makes a fresh session from the configuration, owned by the lobby again until the next handover.
// It does not connect; that is left to the next Attempt.
void CIngameLobby::NewSession()
{
  m_pSession = new CSession(CSessionConfiguration(m_Configuration.GetConfiguration()));
  m_bSessionHandedOver = false;
  m_pSession->Attach(this);
  m_bObservingSession = true;
  if (m_pIdler != nullptr)
    m_pSession->SetVersion(m_pIdler->GetSuper()->AccessVersion());
}

void CIngameLobby::PlayerArrived(CString const& name, int machineId)
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  Log(__FILE__, __LINE__, LOG_GAME) << "Player arrived " << name << " " << machineId << " arrived" << std::endl;
  Log(__FILE__, __LINE__, LOG_GAME) << LocalLine("PlrArrived: Local player is ") << std::endl;
  if (!Holds(m_Awaited, name))
  {
    // A name the game does not expect, or a second machine under a name that is here: only the
    // host's session acts on these.
    Log(__FILE__, __LINE__, LOG_GAME) << "Not valid player " << name << " " << machineId << " arrived" << std::endl;
    // A negative id names no machine, and cast to unsigned it would become a huge number: -1 turns
    // into 4294967295.
    if (m_pSession != nullptr && machineId >= 0)
    {
      m_pSession->BanUser(static_cast<uint32_t>(machineId));
      m_pSession->KickUser(static_cast<uint32_t>(machineId));
    }
    return;
  }
  if (CStandardlistbox* list = List("multiplayer_list"))
    for (CStandardlistboxItem* item : list->GetItems())
    {
      auto* row = dynamic_cast<CLobbyHumanItem*>(item);
      if (row == nullptr || row->GetName() != name)
        continue;
      Log(__FILE__, __LINE__, LOG_GAME) << "Found " << name << std::endl;
      state.ResetHumanId(machineId);
      row->SetMachineID(machineId);
      if (CHuman* human = HumanNamed(name))
      {
        human->SetSessionID(machineId);
        // The arrival is this machine itself, so the local player takes over the country that the
        // game holds for that name.
        if (m_pSession != nullptr && static_cast<uint32_t>(machineId) == m_pSession->GetInternalSessionID())
        {
          state.SetPlayer(human->GetCountry());
          Log(__FILE__, __LINE__, LOG_GAME) << "PlrArrived2: Local player is " << human->GetCountry().GetName()
                                            << std::endl;
        }
      }
      RemoveOne(m_Awaited, name);
      row->SetHere(true);
    }
  // Without rows (no window) the name is still no longer awaited.
  RemoveOne(m_Awaited, name);
  if (m_Awaited.IsEmpty())
    ShowStatus("ALL_PLAYERS_HERE");
  Log(__FILE__, __LINE__, LOG_GAME) << LocalLine("PlrArrived3: Local player is ") << std::endl;
}

// A name without a row, such as a player already kicked, changes nothing: it must not become
// awaited again and block the start.
void CIngameLobby::PlayerLeft(CString const& name, int machineId)
{
  Log(__FILE__, __LINE__, LOG_GAME) << "Player left " << name << " " << machineId << std::endl;
  Log(__FILE__, __LINE__, LOG_GAME) << LocalLine("PlrLeft:Local player is ") << std::endl;
  CLobbyHumanItem* row = FindRow(name);
  if (row == nullptr)
  {
    Log(__FILE__, __LINE__, LOG_GAME) << LocalLine("PlrLeft:Local player is ") << std::endl;
    return;
  }
  Log(__FILE__, __LINE__, LOG_GAME) << "Found player " << name << std::endl;
  // Keeps a name from standing twice in the list. RemoveOne takes out one entry, so a double would
  // remain after the player's return and keep the start button disabled.
  if (!Holds(m_Awaited, name))
    m_Awaited.Append(name);
  row->SetHere(false);
}

void CIngameLobby::OnPlayerKick(CGuiObject* button)
{
  if (CStandardlistbox* list = List("multiplayer_list"))
    for (CStandardlistboxItem* item : list->GetItems())
      if (auto* row = dynamic_cast<CLobbyHumanItem*>(item);
          row != nullptr && static_cast<CGuiObject*>(row->GetRowButton("button_kick")) == button)
      {
        // A copy, because RemovePlayer deletes the row that owns the name. The return after it is
        // needed as well, since the list being walked has just lost an item.
        CString const name = row->GetName();
        RemovePlayer(name);
        return;
      }
}

// Works on the host alone: the name is no longer awaited, the row goes, the machine is banned and
// kicked, and two commands take the player out of the game and give the country to the computer.
void CIngameLobby::RemovePlayer(CString const& name)
{
  if (!IsHosting())
    return;
  CHuman const* human = HumanNamed(name);
  // Read before anything is removed; -1 stands for a name that is no longer among the humans, and
  // then nobody is banned or kicked below.
  int const id = human != nullptr ? human->GetSessionID() : -1;
  Log(__FILE__, __LINE__, LOG_GAME) << "Player removed " << name << " " << id << std::endl;
  Log(__FILE__, __LINE__, LOG_GAME) << LocalLine("RemPlr: Local player is ") << std::endl;
  RemoveOne(m_Awaited, name);
  if (m_Awaited.IsEmpty())
    ShowStatus("ALL_PLAYERS_HERE");
  if (CLobbyHumanItem* row = FindRow(name))
  {
    Log(__FILE__, __LINE__, LOG_GAME) << "Player " << name << " found" << std::endl;
    // The row leaves the list before it is deleted, so the list never holds a dead pointer.
    List("multiplayer_list")->Remove(row, true);
    row->Hide();
    delete row;
    if (id >= 0)
    {
      m_pSession->BanUser(static_cast<uint32_t>(id));
      m_pSession->KickUser(static_cast<uint32_t>(id));
    }
    // Copied before the commands are posted, because human points into the game's list, from which
    // a removal takes it away.
    CCountryTag const country = human != nullptr ? human->GetCountry() : CCountryTag();
    Post(new CAddPlayer(name, id, false));
    Post(new CStartAICommand(country));
  }
  Log(__FILE__, __LINE__, LOG_GAME) << LocalLine("RemPlr2: Local player is ") << std::endl;
}

void CIngameLobby::DropRemovedPlayers()
{
  // A removal executes on every machine: the rows follow the game's humans, not only the kick.
  CStandardlistbox* list = List("multiplayer_list");
  if (list == nullptr)
    return;
  // The rows are collected first and deleted afterwards, as removing items while walking the list
  // would upset the loop.
  CList<CLobbyHumanItem*> gone;
  for (CStandardlistboxItem* item : list->GetItems())
    if (auto* row = dynamic_cast<CLobbyHumanItem*>(item); row != nullptr && HumanNamed(row->GetName()) == nullptr)
      gone.Append(row);
  // Remembered so that the message appears just when this call empties the list. After a kick on
  // the host the row is gone already, so nothing is collected here and the message is not
  // repeated.
  bool const wasAwaited = !m_Awaited.IsEmpty();
  for (CLobbyHumanItem* row : gone)
  {
    // The name belongs to the row, so it has to be used before the row is deleted.
    RemoveOne(m_Awaited, row->GetName());
    list->Remove(row, true);
    row->Hide();
    delete row;
  }
  if (!gone.IsEmpty() && wasAwaited && m_Awaited.IsEmpty())
    ShowStatus("ALL_PLAYERS_HERE");
}

void CIngameLobby::OnSessionChange(ESessionInfoType type)
{
  // Once the game runs its own handler answers the session: the lobby must not read the lost
  // machines away from it.
  if (m_bStarted)
    return;
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  switch (type)
  {
  case INFO_MACHINES_LOST:
    if (m_pSession == nullptr)
      return;
    for (uint32_t id : m_pSession->ReadLostClients())
    {
      CHuman const& human = state.GetHuman(static_cast<int>(id));
      // An id of -1 here means that no player of the game belongs to the lost machine, so there is
      // no departure to post.
      if (human.GetSessionID() == -1)
        continue;
      ShowStatus("LOST_PLAYER");
      // The loss is posted as the same command as an arrival, with false in place of true, and a
      // second command gives the country to the computer meanwhile.
      Post(new CPlayerConnected(human.GetName(), static_cast<int>(id), false, this));
      Post(new CStartAICommand(human.GetCountry()));
    }
    break;
  case INFO_SERVER_LOST:
    ShowStatus("SERVER_LOST");
    m_Awaited.RemoveAll();
    break;
  case INFO_KICKED:
    ShowStatus("BANNED");
    if (m_pSession != nullptr)
      m_pSession->Disconnect(DISCONNECT_WAIT);
    break;
  default:
    break;
  }
}

// The status goes straight into this machine's chat log and is not sent to the other players. The
// message lives on the stack, so OnChatMessage must not keep the pointer.
void CIngameLobby::ShowStatus(char const* key)
{
  std::printf("ingamelobby: status %s\n", key);
  CSystemMessage message(Localised(key));
  OnChatMessage(&message);
}

void CIngameLobby::OnChatMessage(CChatMessage* message)
{
  Log(__FILE__, __LINE__, LOG_GAME) << LocalLine("Onchat:Local player is ") << std::endl;
  CStandardlistbox* log = List("chatlog");
  if (log == nullptr || message == nullptr || m_pIdler == nullptr)
    return;
  // One message can fill several rows, and each row is printed as a line of its own.
  for (std::string const& line : AddChatRows(m_pIdler->GetGui(), m_pIdler->GetSet(), m_pIdler->GetGraphics(), *log,
                                             CString("ingame_lobby_chat_text"), message->GetMsg()))
    std::printf("ingamelobby: chat %s\n", CChatMessage::PlainText(CString(line.c_str())).GetCharPtr());
  // Fresh rows are shown just when the lobby is, so a message that arrives while it is hidden does
  // not bring up parts of it.
  if (IsShown())
    log->Show();
  log->SetScrollbarToMax();
  std::fflush(stdout);
}

// Reads the lines back from the rows on display, as plain text, so a long message comes out as the
// several lines it was split into.
CList<CString> CIngameLobby::GetChatLines() const
{
  CList<CString> lines;
  if (CStandardlistbox* log = List("chatlog"))
    for (CStandardlistboxItem* item : log->GetItems())
      if (CFixedWindow* window = item->GetWindow())
        if (CInstantTextBox* box = window->GetInstantTextBox(CString("messagelogtext")))
          lines.Append(CChatMessage::PlainText(box->GetString()));
  return lines;
}

void CIngameLobby::SendChatMessage()
{
  CEditBox* edit = m_pWindow != nullptr ? m_pWindow->GetEditBox(CString("lobby_chat_edit")) : nullptr;
  // The idler's current session and not m_pSession: the two can differ on a client that has not
  // handed its session over yet.
  CSession* session = m_pIdler != nullptr ? m_pIdler->GetSession() : nullptr;
  if (edit == nullptr || m_pChat == nullptr || session == nullptr)
    return;
  CString const text = edit->GetString();
  // Trimming serves the test alone: blanks by themselves are not sent, while a text with blanks
  // around it goes out as typed.
  if (text.Trim().IsEmpty())
    return;
  session->Post(new CChatBuffer::CSendChatMessage(new CStandardChatMessage(text, m_Configuration.GetPlayerName()),
                                                  m_pChat, CString()));
  edit->SetString(CString());
  edit->UpdateEditSprite();
}

void CIngameLobby::Start()
{
  // Tests again what the button's state already shows, because the list may have changed since the
  // last Update set that state.
  if (!IsHosting() || !m_Awaited.IsEmpty())
    return;
  Post(new CStartGame());
  if (m_bObservingSession && m_pSession != nullptr)
    m_pSession->Detach(this);
  // Cleared along with the detaching, so the destructor does not detach a second time.
  m_bObservingSession = false;
}

// Host and client leave the same way, through the idler's resignation; without an idler the button
// does nothing.
void CIngameLobby::Back()
{
  if (m_pIdler != nullptr)
    m_pIdler->DoResign();
}

void CIngameLobby::Report()
{
  // "ingamelobby: widget NAME X Y W H" once per place of a shown button or edit box.
  if (!IsShown())
    return;
  auto widget = [this](std::string const& name, CGuiObject* object, CVector2<short> at, auto size) {
    if (object == nullptr || !object->IsVisible())
      return;
    std::string const line = "ingamelobby: widget " + name + " " + std::to_string(at.x) + " " + std::to_string(at.y) +
                             " " + std::to_string(size.x) + " " + std::to_string(size.y) + "\n";
    // All lines printed so far are kept in m_Reported, and the place and size are part of the
    // line. A button that moves from x 10 to x 50 is printed again, but on its return to x 10 it
    // is not.
    if (m_Reported.find(line) == std::string::npos)
    {
      m_Reported += line;
      std::fputs(line.c_str(), stdout);
      std::fflush(stdout);
    }
  };
  for (char const* name : {"start_button", "back_button"})
    if (TButton* button = m_pWindow->GetButton(CString(name)))
      widget(name, button, button->GetPositionAtScreen(), button->GetSize());
  if (CEditBox* edit = m_pWindow->GetEditBox(CString("lobby_chat_edit")))
    widget("lobby_chat_edit", edit, edit->GetPositionAtScreen(), edit->GetSize());
  // "ingamelobby: row NAME X Y here|awaited" (the shield's place) as rows come and change.
  std::string rows;
  if (CStandardlistbox* list = List("multiplayer_list"))
    for (CStandardlistboxItem* item : list->GetItems())
      if (auto* row = dynamic_cast<CLobbyHumanItem*>(item))
      {
        if (TButton* kick = row->GetRowButton("button_kick"))
          widget("button_kick_" + row->GetName().GetStdString(), kick, kick->GetPositionAtScreen(), kick->GetSize());
        if (TButton* shield = row->GetRowButton("player_shield"))
        {
          CVector2<short> const at = shield->GetPositionAtScreen();
          rows += "ingamelobby: row " + row->GetName().GetStdString() + " " + std::to_string(at.x) + " " +
                  std::to_string(at.y) + (shield->GetState() == BUTTON_DISABLED ? " awaited\n" : " here\n");
        }
      }
  // The rows are compared as one block, so a single shield changing from awaited to here prints
  // all of them anew. Each row ends in one line break, so counting the breaks gives the number of
  // rows: three rows, three breaks.
  if (rows != m_ReportedRows)
  {
    m_ReportedRows = rows;
    std::printf("ingamelobby: rows %d\n%s", static_cast<int>(std::count(rows.begin(), rows.end(), '\n')), rows.c_str());
    std::fflush(stdout);
  }
}
