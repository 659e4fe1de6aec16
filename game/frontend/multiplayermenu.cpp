// The multiplayer menu: hosting, joining by address or from a scan's rows, the connection log.
#include <cstdio>
#include <set>
#include <string>

#include "engine/foundation/log.h"
#include "engine/frame/mouse.h"
#include "engine/frame/settings.h"
#include "engine/frame/sound.h"
#include "engine/frame/version.h"
#include "engine/gui/button.h"
#include "engine/gui/buttonobserver.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/editbox.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/textbox.h"
#include "engine/session/enetinit.h"
#include "engine/session/session.h"
#include "game/app/qrvapplication.h"
#include "game/frontend/frontend.h"
#include "game/frontend/gamesetuptext.h"
#include "game/frontend/multiplayermenuview.h"
#include "game/ingame/qrvgui.h"
#include "game/state/gamestate.h"

namespace
{
// NewIdleSession gives this name and IsIdle looks for it, so both must use the same constant.
constexpr char const* INITIAL_SESSION = "InitialSession";
constexpr int MENU_DISCONNECT_MS = 3000;

// Shared by the whole program, not held per page, so an address set before the menu exists still
// applies when StartHosted reads it.
CString s_HostAddress("localhost");

CSession* NewIdleSession()
{
  return new CSession(CString(INITIAL_SESSION), CString("NoAdress"), SESSION_BASIC_LOCAL, 666, 32, 0, 0, CVersion(""),
                      false);
}

// Null counts as idle too; ResetSession tests for null separately, because there a null session
// still has to be replaced.
bool IsIdle(CSession* session)
{
  return session == nullptr || session->GetName() == CString(INITIAL_SESSION);
}

// A null window gives a null button, so callers can look up by name without checking the window
// first.
TButton* ButtonOf(CFixedWindow* window, char const* name)
{
  return window != nullptr ? window->GetButton(CString(name)) : nullptr;
}

CEditBox* EditOf(CFixedWindow* window, char const* name)
{
  return window != nullptr ? window->GetEditBox(CString(name)) : nullptr;
}

// The sprite is updated after the string, so that the box shows the new text.
void SetEditText(CEditBox* edit, CString const& text)
{
  if (edit == nullptr)
    return;
  edit->SetString(text);
  edit->UpdateEditSprite();
}

void SetButtonText(TButton* button, char const* key)
{
  if (button != nullptr)
    button->SetText(SetupString(key), nullptr);
}
} // namespace

// --- a row of the games found

CGameNameMember::CGameNameMember(CSessionConfiguration const& configuration, CGui& gui, CGraphicsSet& set)
  : CStandardlistboxItem(gui, set, CString("local_game_entry")), m_Configuration(configuration)
{
  using BoxGlue = CCheckBoxObserverGlue<CGameNameMember>;
  // Each glue fills one handler slot and leaves the others null, so going down and going up need
  // two glues on the same box.
  m_pDownGlue = std::make_unique<BoxGlue>(*this, nullptr, &CGameNameMember::ButtonDown, nullptr, nullptr);
  m_pUpGlue = std::make_unique<BoxGlue>(*this, nullptr, nullptr, &CGameNameMember::ButtonUp, nullptr);
  if (CFixedWindow* window = GetWindow())
    if (CCheckBox* box = window->GetCheckbox(CString("game")))
    {
      box->SetText(m_Configuration.GetName(), nullptr);
      box->Attach(m_pDownGlue.get());
      box->Attach(m_pUpGlue.get());
    }
}

CGameNameMember::~CGameNameMember()
{
  // The glues are members and die after this body, while the window belongs to the base and is
  // still there. Detaching here keeps the box from holding pointers to destroyed observers.
  if (CFixedWindow* window = GetWindow())
    if (CCheckBox* box = window->GetCheckbox(CString("game")))
    {
      box->Detach(m_pDownGlue.get());
      box->Detach(m_pUpGlue.get());
    }
}

// --- the page

void CMultiplayerMenuView::SetHostAddress(CString const& address)
{
  // An empty address falls back to the default, so GetHostAddress does not return an empty string.
  s_HostAddress = address.IsEmpty() ? CString("localhost") : address;
}

CString const& CMultiplayerMenuView::GetHostAddress()
{
  return s_HostAddress;
}

// Makes a glue for each button handler, then attaches them to the buttons of the two windows
// passed in and of the naming window it creates itself. The naming window starts as null and is
// made last, from the front end's GUI.
CMultiplayerMenuView::CMultiplayerMenuView(CFrontEnd* frontEnd, CFixedWindow* menu, CFixedWindow* connect)
  : CFrontEndView(frontEnd), m_pMenu(menu), m_pNaming(nullptr), m_pConnect(connect)
{
  // Hosted and joined sessions run over the network from this page on.
  RegisterNetworkTransports();
  auto glue = [this](void (CMultiplayerMenuView::*click)()) {
    return std::make_unique<Glue>(*this, click, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  };
  m_pStartHostedGlue = glue(&CMultiplayerMenuView::StartHosted);
  m_pCancelHostingGlue = glue(&CMultiplayerMenuView::CancelHosting);
  m_pHostGlue = glue(&CMultiplayerMenuView::Host);
  m_pJoinGlue = glue(&CMultiplayerMenuView::Join);
  m_pBackGlue = glue(&CMultiplayerMenuView::Back);
  m_pBackFromConnectionGlue = glue(&CMultiplayerMenuView::BackFromConnection);
  m_pScanGlue = glue(&CMultiplayerMenuView::Scan);
  m_pJoinDirectGlue = glue(&CMultiplayerMenuView::JoinDirect);
  // Made here but not attached: the naming window's button starts out bound to StartHosted, and
  // PromptNaming swaps this one in for a join by address.
  m_pDoJoinDirectGlue = glue(&CMultiplayerMenuView::DoJoinDirect);
  m_pMetaserverGlue = glue(&CMultiplayerMenuView::Metaserver);

  // A button the window does not have is skipped, so a layout without it still works.
  auto attach = [](CFixedWindow* window, char const* name, Glue* bound) {
    if (TButton* button = ButtonOf(window, name))
      button->Attach(bound);
  };
  attach(m_pMenu, "host", m_pHostGlue.get());
  attach(m_pMenu, "join", m_pJoinGlue.get());
  attach(m_pMenu, "back", m_pBackGlue.get());
  attach(m_pMenu, "metaserver", m_pMetaserverGlue.get());
  attach(m_pMenu, "scan", m_pScanGlue.get());
  attach(m_pMenu, "join_direct", m_pJoinDirectGlue.get());
  attach(m_pConnect, "back", m_pBackFromConnectionGlue.get());
  SetButtonText(ButtonOf(m_pMenu, "scan"), "SCAN");

  m_pNaming = frontEnd->GetGui().CreateFixedWindow(CString("naming_window"), frontEnd->GetSet());
  attach(m_pNaming, "ok_host_button", m_pStartHostedGlue.get());
  attach(m_pNaming, "back_button", m_pCancelHostingGlue.get());
  if (m_pNaming != nullptr)
    m_pNaming->Hide();
}

// Everything that holds a pointer to this page or its glues is released here, before the
// unique_ptr members destroy the glues.
CMultiplayerMenuView::~CMultiplayerMenuView()
{
  StopObserving();
  auto detach = [](CFixedWindow* window, char const* name, Glue* bound) {
    if (TButton* button = ButtonOf(window, name))
      button->Detach(bound);
  };
  detach(m_pMenu, "host", m_pHostGlue.get());
  detach(m_pMenu, "join", m_pJoinGlue.get());
  detach(m_pMenu, "back", m_pBackGlue.get());
  detach(m_pMenu, "metaserver", m_pMetaserverGlue.get());
  detach(m_pMenu, "scan", m_pScanGlue.get());
  detach(m_pMenu, "join_direct", m_pJoinDirectGlue.get());
  detach(m_pConnect, "back", m_pBackFromConnectionGlue.get());
  // Either glue may be on this button, depending on which prompt came last, so both are detached.
  // Detach is therefore also called for a glue that is not attached, as in PromptNaming.
  detach(m_pNaming, "ok_host_button", m_pStartHostedGlue.get());
  detach(m_pNaming, "ok_host_button", m_pDoJoinDirectGlue.get());
  detach(m_pNaming, "back_button", m_pCancelHostingGlue.get());
  // The rows go while the list's window is still there, since each row's destructor detaches from
  // its own check box.
  if (CStandardlistbox* games = GetGames())
    games->DeleteAndRemoveAll();
  if (m_pNaming != nullptr)
  {
    m_pNaming->Hide();
    m_pNaming->KillWindow();
  }
  m_ScanList.RemoveAll();
}

// At most one session is observed at a time: the former one is let go first, and null just ends
// the observation.
void CMultiplayerMenuView::Observe(CSession* session)
{
  StopObserving();
  if (session == nullptr)
    return;
  session->Attach(this);
  m_pObserved = session;
}

void CMultiplayerMenuView::StopObserving()
{
  // A session replaced since has been deleted with its observers: only the current one is
  // left to detach from.
  if (m_pObserved != nullptr && GetFrontEnd()->GetSession() == m_pObserved)
    m_pObserved->Detach(this);
  // Cleared whether or not a Detach took place, so a pointer to a replaced session is not kept.
  m_pObserved = nullptr;
}

// The naming window counts as well, because PromptNaming hides the menu while it is up.
bool CMultiplayerMenuView::IsShown() const
{
  return (m_pMenu != nullptr && m_pMenu->IsVisible()) || (m_pConnect != nullptr && m_pConnect->IsVisible()) ||
         (m_pNaming != nullptr && m_pNaming->IsVisible());
}

CStandardlistbox* CMultiplayerMenuView::GetGames() const
{
  return m_pMenu != nullptr ? m_pMenu->GetListbox(CString("games")) : nullptr;
}

// Reads the texts back from the list's rows, so it returns what the player sees; rows without a
// window or text box are passed over.
CList<CString> CMultiplayerMenuView::GetConnectionLog() const
{
  CList<CString> lines;
  if (CStandardlistbox* log = m_pConnect != nullptr ? m_pConnect->GetListbox(CString("info_list")) : nullptr)
    for (CStandardlistboxItem* row : log->GetItems())
      if (CFixedWindow* window = row->GetWindow())
        if (CInstantTextBox* text = window->GetInstantTextBox(CString("text")))
          lines.Append(text->GetString());
  return lines;
}

CString CMultiplayerMenuView::PlayerName() const
{
  CEditBox* edit = EditOf(m_pMenu, "playername");
  return edit != nullptr ? edit->GetString() : CString();
}

// The one edit box serves both prompts: StartHosted takes its text as the game's name,
// DoJoinDirect as the host's address.
CString CMultiplayerMenuView::EditText() const
{
  CEditBox* edit = EditOf(m_pNaming, "edit");
  return edit != nullptr ? edit->GetString() : CString();
}

void CMultiplayerMenuView::NormalCursor() const
{
  if (CMouse* mouse = GetFrontEnd()->GetSuper()->AccessMouse())
    mouse->SetCursor(CMouse::CURSOR_NORMAL);
}

void CMultiplayerMenuView::Show()
{
  if (m_pMenu != nullptr)
    m_pMenu->Show();
  if (m_pConnect != nullptr)
    m_pConnect->Hide();
  // The stored name fills the player name box. With no stored name the box keeps its text and the
  // focus stays where it was.
  CString const& last = CSettings::AccessInstance()->GetLastName();
  if (!last.IsEmpty())
  {
    SetEditText(EditOf(m_pMenu, "playername"), last);
    if (CEditBox* edit = EditOf(m_pNaming, "edit"))
      GetFrontEnd()->GetGui().SetFocus(edit);
  }
  // With a metaserver session the page goes straight on to connect, using the multiplayer
  // configuration already set on the front end, and the connection window replaces the menu shown
  // above.
  if (GetFrontEnd()->GetSuper()->GetMetaserverSession() != nullptr)
    ConnectToGame();
}

void CMultiplayerMenuView::Hide()
{
  if (m_pMenu != nullptr)
    m_pMenu->Hide();
  if (m_pConnect != nullptr)
    m_pConnect->Hide();
}

// Leaves either prompt, hosting or joining by address. No session has to be undone, since the
// prompts create none before they are confirmed.
void CMultiplayerMenuView::CancelHosting()
{
  if (m_pNaming != nullptr)
    m_pNaming->Hide();
  if (m_pMenu != nullptr)
    m_pMenu->Show();
}

// Host and JoinDirect share this window and differ only in title, button text and handler. Without
// a naming window it returns before hiding the menu, so the player is not left with an empty
// screen.
void CMultiplayerMenuView::PromptNaming(char const* title, char const* button, Glue* bound)
{
  if (m_pNaming == nullptr)
    return;
  if (CInstantTextBox* box = m_pNaming->GetInstantTextBox(CString("Title")))
    box->ChangeString(SetupString(title));
  if (TButton* ok = ButtonOf(m_pNaming, "ok_host_button"))
  {
    // Both handlers come off before one goes on, so a click runs exactly one. After Host, cancel
    // and JoinDirect, for example, StartHosted is detached and only DoJoinDirect answers the
    // button.
    ok->Detach(m_pStartHostedGlue.get());
    ok->Detach(m_pDoJoinDirectGlue.get());
    ok->Attach(bound);
    SetButtonText(ok, button);
  }
  if (CEditBox* edit = EditOf(m_pNaming, "edit"))
    GetFrontEnd()->GetGui().SetFocus(edit);
  m_pNaming->Show();
  m_pNaming->MoveToFront();
  std::printf("menu: naming %s\n", title);
  std::fflush(stdout);
  if (m_pMenu != nullptr)
    m_pMenu->Hide();
}

void CMultiplayerMenuView::Host()
{
  PromptNaming("HOST_TITLE", "HOST_BUTTON", m_pStartHostedGlue.get());
}

void CMultiplayerMenuView::JoinDirect()
{
  // The last address is put in before the prompt opens; DoJoinDirect stores it again on
  // confirmation.
  SetEditText(EditOf(m_pNaming, "edit"), CSettings::AccessInstance()->GetLastHost());
  PromptNaming("JOIN_IP_TITLE", "JOIN_BUTTON", m_pDoJoinDirectGlue.get());
}

// Builds the configuration from the naming window and the host address, installs a new session and
// connects it. Success leads to the game setup page, failure to the connection window with an idle
// session installed.
void CMultiplayerMenuView::StartHosted()
{
  CQRVApplication& application = *GetFrontEnd()->GetSuper();
  CSessionConfiguration const configuration(CString(LOBBY_SESSION), s_HostAddress, GAME_PORT, EditText(), 0,
                                            SESSION_TYPE_GAME_HOST, SESSION_BASIC_HOST, GAME_STATUS_OPEN,
                                            application.AccessVersion(), true);
  GetFrontEnd()->SetMultiplayerConfiguration(CMultiplayerConfiguration(PlayerName(), configuration, true));
  std::printf("menu: hosting \"%s\" as \"%s\" on %s\n", EditText().GetCharPtr(), PlayerName().GetCharPtr(),
              s_HostAddress.GetCharPtr());
  // Has to come before ChangeSession: StopObserving detaches only while the observed session is
  // still the front end's current one.
  StopObserving();
  auto* session = new CSession(configuration);
  session->SetVersion(application.AccessVersion());
  GetFrontEnd()->ChangeSession(session);
  session->SetNoServerTakeover();
  if (m_pNaming != nullptr)
    m_pNaming->Hide();
  if (!session->Connect(0))
  {
    // Nothing listens (the port is taken): the connection log says so, as after a failed join.
    if (m_pMenu != nullptr)
      m_pMenu->Hide();
    if (m_pConnect != nullptr)
      m_pConnect->Show();
    Log("CONNECTION_FAILED");
    // Replaces the session that failed, so the local pointer must not be used after this call.
    ResetSession();
    NormalCursor();
    return;
  }
  // The host state is set only once the session listens, whereas the joining paths set
  // LOBBY_CLIENT before they try.
  SetState(LOBBY_HOST);
  // Observed only after Connect, since this path moves to the setup page itself and does not wait
  // for OnSessionChange to do so.
  Observe(session);
  GetFrontEnd()->ResetScreen(VIEW_GAMESETUP);
  GetFrontEnd()->ChangeState(VIEW_GAMESETUP);
}

void CMultiplayerMenuView::DoJoinDirect()
{
  // Spaces around the typed address are dropped. The result serves as both the address and the
  // name of the game in the configuration.
  CString const address = EditText().Trim();
  CSessionConfiguration const configuration(CString(LOBBY_SESSION), address, GAME_PORT, address, 0,
                                            SESSION_TYPE_GAME_JOIN, SESSION_BASIC_CLIENT, GAME_STATUS_OPEN,
                                            CVersion(""), false);
  if (m_pNaming != nullptr)
    m_pNaming->Hide();
  // Stored before the attempt, so an address that failed is offered again for correction.
  CSettings::AccessInstance()->SetLastHost(address);
  GetFrontEnd()->SetMultiplayerConfiguration(CMultiplayerConfiguration(PlayerName(), configuration, false));
  SetState(LOBBY_CLIENT);
  std::printf("menu: joining \"%s\" as \"%s\"\n", address.GetCharPtr(), PlayerName().GetCharPtr());
  // ConnectToGame takes no arguments and reads the configuration back from the front end, so it
  // must be set by now.
  ConnectToGame();
}

void CMultiplayerMenuView::Join()
{
  CStandardlistbox* games = GetGames();
  if (games == nullptr || games->GetSelected().IsEmpty())
    return;
  // Only the first selected row is used, and a row that is not a found game ends the join without
  // any change.
  auto* row = dynamic_cast<CGameNameMember*>(games->GetSelected().GetHeadData());
  if (row == nullptr)
    return;
  // The row's configuration goes to the front end before ConnectToGame drops the scanning session.
  GetFrontEnd()->SetMultiplayerConfiguration(CMultiplayerConfiguration(PlayerName(), row->GetConfiguration(), false));
  SetState(LOBBY_CLIENT);
  ConnectToGame();
}

// Adds one line to the connection window's list and prints the same text to stdout. Without the
// list nothing is printed either.
void CMultiplayerMenuView::Log(char const* key)
{
  CStandardlistbox* log = m_pConnect != nullptr ? m_pConnect->GetListbox(CString("info_list")) : nullptr;
  if (log == nullptr)
    return;
  auto* row = new CStandardlistboxItem(GetFrontEnd()->GetGui(), GetFrontEnd()->GetSet(), CString("connection_log_text"));
  if (CFixedWindow* window = row->GetWindow())
    if (CInstantTextBox* text = window->GetInstantTextBox(CString("text")))
      text->ChangeString(SetupString(key));
  log->Add(row, true);
  std::printf("menu: log %s\n", SetupString(key).GetCharPtr());
  std::fflush(stdout);
  // m_pConnect cannot be null here, because log would have been null too. The new row is shown
  // only when its window is.
  if (m_pConnect->IsVisible())
    row->Show();
  log->UpdateGraphics();
}

// Replaces the current session with one built from the front end's configuration, asks the other
// side for its session type and connects only if that is a host. Each failure logs its own reason,
// then falls through to the reset at the end.
void CMultiplayerMenuView::ConnectToGame()
{
  if (CSound* sound = CSound::AccessInstance())
  {
    int const id = CSound::GetIdFromName(CString("connecting"), true);
    // A sound that is still playing from an earlier attempt is left to run, not started over.
    if (!sound->IsPlaying(id))
      sound->Play(id);
  }
  if (m_pMenu != nullptr)
    m_pMenu->Hide();
  if (m_pConnect != nullptr)
    m_pConnect->Show();
  // Observation ends first, then the old session, which may be a running scan, is dropped before
  // the new one is built.
  StopObserving();
  CQRVApplication& application = *GetFrontEnd()->GetSuper();
  GetFrontEnd()->ChangeSession(nullptr);
  CSessionConfiguration const configuration = GetFrontEnd()->GetMultiplayerConfiguration().GetConfiguration();
  auto* session = new CSession(configuration);
  GetFrontEnd()->ChangeSession(session);
  // The version is set before the session type is checked, as the state is tested for
  // SESSION_BAD_VERSION right after.
  session->SetVersion(application.AccessVersion());
  int const type = session->CheckSessionType();
  Log("CONNECTING");
  if (type == SESSION_TYPE_GAME_HOST)
  {
    if (session->GetState() == SESSION_BAD_VERSION)
      Log("BAD_VERSION");
    else
    {
      GetFrontEnd()->ResetScreen(VIEW_GAMESETUP);
      // Observing starts before Connect, so that a change to INFO_RUNNING during the call can
      // reach OnSessionChange. The setup screen is reset first for the same reason, as that
      // handler may switch to it.
      Observe(session);
      // A connection can be made and still end up banned, so both the result and the state are
      // checked.
      if (session->Connect(0) && session->GetState() != SESSION_BANNED)
      {
        // The session is fetched again and checked for null, in case a handler changed it during
        // Connect.
        if (CSession* current = GetFrontEnd()->GetSession())
          current->RequestSynch();
        // Leaves the new session installed; the move to the setup page is made by OnSessionChange.
        return;
      }
      Log(session->GetState() == SESSION_BANNED ? "BANNED" : "CONNECTION_FAILED");
    }
  }
  else
    Log("GAME_NOT_FOUND");
  // Reached by every failure above. The connection window stays up with its log until the player
  // goes back.
  ResetSession();
  NormalCursor();
}

// Completes a join once the session runs: the player's name is compared with the humans in the
// game state. With "Player" already among them, a second "Player" gets NAME_TAKEN and is
// disconnected; with no match, or no humans, the setup page opens.
void CMultiplayerMenuView::OnSessionChange(ESessionInfoType type)
{
  if (type != INFO_RUNNING)
    return;
  CString const& name = GetFrontEnd()->GetMultiplayerConfiguration().GetPlayerName();
  bool taken = false;
  for (CHuman const& human : CCurrentGameState::AccessInstance().GetHumans())
    taken = taken || human.GetName() == name;
  if (!taken)
    GetFrontEnd()->ChangeState(VIEW_GAMESETUP);
  else
  {
    Log("NAME_TAKEN");
    if (CSession* session = GetFrontEnd()->GetSession())
    {
      // The session is disconnected but stays installed; BackFromConnection replaces it through
      // ResetSession.
      session->Disconnect(MENU_DISCONNECT_MS);
      session->Update();
    }
  }
  NormalCursor();
}

void CMultiplayerMenuView::ResetSession()
{
  CSession* session = GetFrontEnd()->GetSession();
  // An idle session is kept as it is, while null goes on to get a new one, so a session is
  // installed after this call in either case.
  if (session != nullptr && IsIdle(session))
    return;
  // Detaching and disconnecting both need the old session, so they come before ChangeSession.
  StopObserving();
  if (session != nullptr)
    session->Disconnect(MENU_DISCONNECT_MS);
  GetFrontEnd()->ChangeSession(NewIdleSession());
}

void CMultiplayerMenuView::StopScan()
{
  CSession* session = GetFrontEnd()->GetSession();
  // Does nothing unless the current session is scanning, so Back and Metaserver can call it
  // unconditionally.
  if (session == nullptr || !session->IsChecking())
    return;
  SetButtonText(ButtonOf(m_pMenu, "scan"), "SCAN");
  session->StopLocalGamesCheck();
  StopObserving();
  GetFrontEnd()->ChangeSession(NewIdleSession());
}

// The button is a switch: pressed during a scan it stops it, otherwise it clears the old rows and
// starts a new one.
void CMultiplayerMenuView::Scan()
{
  CSession* session = GetFrontEnd()->GetSession();
  if (session != nullptr && session->IsChecking())
  {
    StopScan();
    return;
  }
  if (CStandardlistbox* games = GetGames())
    games->DeleteAndRemoveAll();
  StopObserving();
  GetFrontEnd()->ChangeSession(nullptr);
  CSessionConfiguration const configuration(CString(LOBBY_SESSION), CString(" "), GAME_PORT, CString("scaning_session"),
                                            0, SESSION_TYPE_GAME_JOIN, SESSION_BASIC_CLIENT, GAME_STATUS_OPEN,
                                            GetFrontEnd()->GetSuper()->AccessVersion(), true);
  auto* scanning = new CSession(configuration);
  // Only hosts are searched for, the same type that ConnectToGame demands before it joins.
  scanning->StartLocalGamesCheck(SESSION_TYPE_GAME_HOST);
  // Kept so that Update can tell this page's scan from any other session the front end may hold.
  m_pScanning = scanning;
  m_ScanList.RemoveAll();
  GetFrontEnd()->ChangeSession(scanning);
  SetButtonText(ButtonOf(m_pMenu, "scan"), "STOP_SCAN");
}

void CMultiplayerMenuView::Back()
{
  StopScan();
  GetFrontEnd()->ChangeState(VIEW_MAINMENU);
}

void CMultiplayerMenuView::Metaserver()
{
  StopScan();
  GetFrontEnd()->ChangeState(VIEW_METASERVER);
}

void CMultiplayerMenuView::BackFromConnection()
{
  // A player who came by way of the metaserver returns to its page, and the humans and the session
  // are left alone.
  if (GetFrontEnd()->GetSuper()->GetMetaserverSession() != nullptr)
  {
    GetFrontEnd()->ChangeState(VIEW_METASERVER);
    return;
  }
  if (m_pMenu != nullptr)
    m_pMenu->Show();
  if (m_pConnect != nullptr)
    m_pConnect->Hide();
  // OnSessionChange checks names against this list, so players of the game just left must not
  // count in the next attempt.
  CCurrentGameState::AccessInstance().ClearHumans();
  ResetSession();
}

// Matches the rows to the latest scan result, sets the join button and reports. With rows A and B
// and a result of B and C, B is crossed off the result and keeps its row, A is removed and C, the
// remainder, gets a new one.
void CMultiplayerMenuView::Update()
{
  CStandardlistbox* games = GetGames();
  CSession* session = GetFrontEnd()->GetSession();
  // Only the scan this page started fills the rows.
  if (games != nullptr && session != nullptr && session == m_pScanning && session->IsChecking())
  {
    m_ScanList = session->CheckLocalGames();
    // Rows to remove are gathered first, so the list is not changed while it is being walked.
    CList<CStandardlistboxItem*> gone;
    for (CStandardlistboxItem* item : games->GetItems())
    {
      auto* row = dynamic_cast<CGameNameMember*>(item);
      bool listed = false;
      // A row of another type skips this loop, stays unlisted and is removed.
      for (auto it = m_ScanList.GetHead(); row != nullptr && it.IsValid(); ++it)
        if (*it == row->GetConfiguration())
        {
          // The loop ends right after the removal, so the iterator is not used again. Each row
          // takes one entry only.
          m_ScanList.Remove(it);
          listed = true;
          break;
        }
      if (!listed)
        gone.Append(item);
    }
    for (CStandardlistboxItem* row : gone)
    {
      row->Hide();
      games->Remove(row, true);
      delete row;
    }
    // Only games without a row are left by now; existing rows are not rebuilt, so a selection
    // among them survives.
    for (CSessionConfiguration const& found : m_ScanList)
    {
      auto* row = new CGameNameMember(found, GetFrontEnd()->GetGui(), GetFrontEnd()->GetSet());
      games->Add(row, true);
    }
    games->Show();
  }
  if (TButton* join = ButtonOf(m_pMenu, "join"))
  {
    // Set anew on each update, so the button follows the selection even when the selected row has
    // just been removed.
    if (games != nullptr && !games->GetSelected().IsEmpty())
      join->Enable();
    else
      join->Disable();
  }
  Report();
}

void CMultiplayerMenuView::Report()
{
  // "menu: ..." lines on stdout for the window tests: where the visible buttons and rows
  // stand (each once) and every connection message as it is logged.
  auto widget = [this](std::string const& name, auto* object) {
    if (object == nullptr || !object->IsVisible())
      return;
    CVector2<short> const at = object->GetPositionAtScreen();
    auto const size = object->GetSize();
    std::string const line = "menu: widget " + name + " " + std::to_string(at.x) + " " + std::to_string(at.y) + " " +
                             std::to_string(size.x) + " " + std::to_string(size.y);
    // The whole line is the key, so a widget is printed again when it moves or changes size, but
    // not when it returns to a place already reported.
    if (m_Reported.insert(line).second)
      std::printf("%s\n", line.c_str());
  };
  for (char const* name : {"host", "join", "join_direct", "scan", "metaserver", "back"})
    widget(name, ButtonOf(m_pMenu, name));
  // An edit box stands where its window puts it.
  auto field = [this](std::string const& name, CFixedWindow* window, CEditBox* edit) {
    if (window == nullptr || edit == nullptr || !edit->IsVisible())
      return;
    // The edit's position is relative to its window, so the two are added: a window at x 100 with
    // an edit at 12 gives 112.
    CVector2<short> const origin = window->GetPositionAtScreen(), at = edit->GetPosition();
    auto const size = edit->GetSize();
    std::string const line = "menu: widget " + name + " " + std::to_string(origin.x + at.x) + " " +
                             std::to_string(origin.y + at.y) + " " + std::to_string(size.x) + " " + std::to_string(size.y);
    if (m_Reported.insert(line).second)
      std::printf("%s\n", line.c_str());
  };
  field("playername", m_pMenu, EditOf(m_pMenu, "playername"));
  field("edit", m_pNaming, EditOf(m_pNaming, "edit"));
  widget("ok_host_button", ButtonOf(m_pNaming, "ok_host_button"));
  widget("connection_back", ButtonOf(m_pConnect, "back"));
  if (CStandardlistbox* games = GetGames())
  {
    // Numbers the games in list order, giving names such as game0_ followed by the address. A row
    // whose box is hidden still takes a number, though no line is printed for it.
    int n = 0;
    for (CStandardlistboxItem* row : games->GetItems())
      if (auto* game = dynamic_cast<CGameNameMember*>(row))
        if (CFixedWindow* window = game->GetWindow())
          widget("game" + std::to_string(n++) + "_" + game->GetConfiguration().GetAddressAsString().GetStdString(),
                 window->GetCheckbox(CString("game")));
    // The count is printed only when it changes. It starts at -1, so the first report prints even
    // a count of 0.
    if (n != m_nReportedGames)
      std::printf("menu: games %d\n", n);
    m_nReportedGames = n;
  }
  // Flushed on every call, so a test reading the output does not wait for the buffer to fill.
  std::fflush(stdout);
}
