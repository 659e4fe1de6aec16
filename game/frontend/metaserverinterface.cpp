// The online lobby page: the login window, the lobby session and its keep-alives, leaving.
#include "game/frontend/metaserverinterface.h"

#include <cstdio>
#include <map>

#include "engine/foundation/system.h"
#include "engine/frame/mouse.h"
#include "engine/frame/sessionconfiguration.h"
#include "engine/gui/checkbox.h"
#include "engine/lobby/gamemessages.h"
#include "engine/frame/settings.h"
#include "engine/frame/version.h"
#include "engine/gui/button.h"
#include "engine/gui/buttonobserver.h"
#include "engine/gui/editbox.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/gui.h"
#include "engine/gui/textbox.h"
#include "engine/lobby/loginmessages.h"
#include "engine/lobby/simplerequest.h"
#include "engine/session/enetinit.h"
#include "engine/session/session.h"
#include "game/app/qrvapplication.h"
#include "game/frontend/channelhandler.h"
#include "game/frontend/chatmessagehandler.h"
#include "game/frontend/frontend.h"
#include "game/frontend/gamelist.h"
#include "game/frontend/gamesetuptext.h"
#include "game/frontend/multiplayermenuview.h"
#include "game/frontend/qrvgamelauncher.h"
#include "game/ingame/multiplayerconfiguration.h"
#include "game/frontend/servermessagehandler.h"
#include "game/ingame/qrvgui.h"

namespace
{
constexpr char const* LOBBY_CLIENT_SESSION = "MetaserverSession";
// These names go to CreateFixedWindow as they stand, "Metasever" included; respelling one here
// alone would ask for a different window.
constexpr char const* MAIN_LOGIN_WINDOW = "MetaseverMainLoginWindow";
constexpr char const* LOGIN_WINDOW = "MetaserverLoginWindow";
constexpr char const* MAIN_WINDOW = "MetaseverMainWindow";

// The login answers and what the login window then says.
std::map<int, char const*> const& ResultKeys()
{
  // An answer without an entry, such as LOGINRESPONCE_DATABASE_ERROR, gets a null key from
  // LoginResultKey, and OnLoginCompleted then leaves the result text alone.
  static std::map<int, char const*> const keys = {
    {LOGINRESPONCE_OK, "Login Successfull"},
    {LOGINRESPONCE_BAD_PASSWORD, "Bad password!"},
    {LOGINRESPONCE_BAD_USERNAME, "Bad username!"},
    {LOGINRESPONCE_BANNED, "You have been banned!"},
    {LOGINRESPONCE_ALREADY_LOGGED_IN, "User allready logged in."},
  };
  return keys;
}

// A null window gives a null button, so callers can pass a window that was not created and need
// only one check on the result.
TButton* ButtonOf(CFixedWindow* window, char const* name)
{
  return window != nullptr ? window->GetButton(CString(name)) : nullptr;
}

CEditBox* EditOf(CFixedWindow* window, char const* name)
{
  return window != nullptr ? window->GetEditBox(CString(name)) : nullptr;
}

// A missing window or edit box reads as an empty string, just like a box with nothing typed in it.
CString EditText(CFixedWindow* window, char const* name)
{
  CEditBox* edit = EditOf(window, name);
  return edit != nullptr ? edit->GetString() : CString();
}
} // namespace

char const* CMetaserverInterface::LoginResultKey(int status)
{
  auto const found = ResultKeys().find(status);
  return found != ResultKeys().end() ? found->second : nullptr;
}

std::set<std::string> const& CMetaserverInterface::TextKeys()
{
  // Built once, on the first call. The login answers are merged in from ResultKeys, so a key added
  // to that map is listed here without a second edit.
  static std::set<std::string> const keys = [] {
    std::set<std::string> all = {"MS_CONNECTION_FAILED", "MS_BAD_VERSION", "MS_CONNECTION_LOST", "MS_LOGIN_TITLE",
                                 "MS_LOGIN_NAME",        "MS_LOGIN_PASSWORD", "MS_LOGIN",        "MS_MAIN_TITLE",
                                 "FE_BACK",              "MS_CREATE_GAME",    "MS_CREATE_TITLE", "MS_GAME_NAME",
                                 "MS_USE_PASSWORD",      "MS_START_GAME",     "MS_JOIN_PASSWORD", "MS_GAME_FAILED",
                                 "MS_NETWORK_INFO",      "DIALOG_OK",         "GAMELIST_REFRESH", "GAMELIST_JOIN",
                                 "Channel Users",        "BAD PASSWORD"};
    for (auto const& [status, key] : ResultKeys())
      all.insert(key);
    return all;
  }();
  return keys;
}

CMetaserverInterface::CMetaserverInterface(CFrontEnd* frontEnd) : CFrontEndView(frontEnd)
{
  CGui& gui = frontEnd->GetGui();
  auto window = [&](char const* name) { return gui.CreateFixedWindow(CString(name), frontEnd->GetSet()); };
  using Page = CMetaserverInterface;
  m_pMainLoginWindow = window(MAIN_LOGIN_WINDOW);
  Bind(m_pMainLoginWindow, "BackButton", &Page::Back);
  m_pLoginWindow = window(LOGIN_WINDOW);
  Bind(m_pLoginWindow, "LoginButton", &Page::Login);
  Bind(m_pLoginWindow, "BackButton", &Page::Back);
  m_pMainWindow = window(MAIN_WINDOW);
  // This window's button is spelled "Backbutton", with a small b, unlike the "BackButton" of the
  // other windows; Report looks it up by the same spelling.
  Bind(m_pMainWindow, "Backbutton", &Page::Back);
  Bind(m_pMainWindow, "CreateGame", &Page::CreateGame);
  m_pCreateWindow = window("CreateMetaGameWindow");
  Bind(m_pCreateWindow, "StartGameButton", &Page::OnGameStart);
  Bind(m_pCreateWindow, "BackButton", &Page::HideCreateGame);
  m_pJoinPasswordWindow = window("JoinGamePassword");
  Bind(m_pJoinPasswordWindow, "BackButton", &Page::HideCreateGame);
  Bind(m_pJoinPasswordWindow, "JoinGameButton", &Page::JoinPassGame);
  m_pFailedWindow = window("ConnectionFailedWindow");
  Bind(m_pFailedWindow, "OK_Button", &Page::CloseFailedWindow);
  m_pNetworkInfoWindow = window("NetworkInfoWindow");
  Bind(m_pNetworkInfoWindow, "OK_Button", &Page::Back);
  if (CEditBox* password = EditOf(m_pLoginWindow, "LoginPassEditbox"))
    password->SetMasked(true);
  // The page owns the clock. It runs from here on, and Login and Update compare times read from
  // it, so it must exist before either is called.
  m_pKeepAliveClock.reset(CSystem::AccessInstance()->CreateClock());
  m_pKeepAliveClock->Start();
  HideAll();
  // HideAll leaves this window out, so it is hidden separately, once, here.
  if (m_pNetworkInfoWindow != nullptr)
    m_pNetworkInfoWindow->Hide();
}

CMetaserverInterface::~CMetaserverInterface()
{
  // The session ends first, while the front end and the windows still exist: EndSession reaches
  // the application through the front end and destroys the handlers that were given the session's
  // pointer.
  EndSession();
  m_pGameList.reset();
  // The buttons were handed plain pointers to the glues, which m_Bindings owns. Each glue is
  // detached while its window still exists, since the button is looked up again by name; only then
  // are the windows killed.
  for (SBinding& binding : m_Bindings)
    if (TButton* button = ButtonOf(binding.window, binding.button))
      button->Detach(binding.glue.get());
  for (CFixedWindow* window : {m_pNetworkInfoWindow, m_pFailedWindow, m_pMainLoginWindow, m_pLoginWindow,
                               m_pCreateWindow, m_pJoinPasswordWindow, m_pMainWindow})
    if (window != nullptr)
    {
      window->Hide();
      window->KillWindow();
    }
}

// Connects a button's click to a method of the page. The name is kept as a pointer for the lookup
// in the destructor, so it must outlive the page; the callers pass string literals. A missing
// button still gets a binding, which the destructor then skips.
void CMetaserverInterface::Bind(CFixedWindow* window, char const* button, void (CMetaserverInterface::*click)())
{
  auto glue =
    std::make_unique<Glue>(*this, click, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  if (TButton* found = ButtonOf(window, button))
    found->Attach(glue.get());
  // Growing the vector moves the unique_ptr but not the glue it owns, so the pointer given to
  // Attach stays valid.
  m_Bindings.push_back(SBinding{window, button, std::move(glue)});
}

// The common first step of the page's views: everything is hidden, then the view shows what it
// needs. The null checks matter because the constructor calls this before any handler exists and
// EndSession removes the handlers again.
void CMetaserverInterface::HideAll()
{
  for (CFixedWindow* window : {m_pMainLoginWindow, m_pLoginWindow, m_pMainWindow})
    if (window != nullptr)
      window->Hide();
  if (m_pChat != nullptr)
    m_pChat->Hide();
  if (m_pChannels != nullptr)
    m_pChannels->Hide();
  if (m_pGameList != nullptr)
    m_pGameList->Hide();
  for (CFixedWindow* window : {m_pCreateWindow, m_pFailedWindow, m_pJoinPasswordWindow})
    if (window != nullptr)
      window->Hide();
}

void CMetaserverInterface::Show()
{
  // Offline the player logs in again: only a lobby login is kept between showings.
  if (m_bLoggedIn && !m_bOffline && m_pSession != nullptr)
    ShowMain();
  else
  {
    ShowLogin();
    if (CEditBox* name = EditOf(m_pLoginWindow, "LoginNameEditbox"))
    {
      name->SetString(CSettings::AccessInstance()->GetLastName());
      name->UpdateEditSprite();
    }
    // Clears the message of an earlier attempt, so that the window does not open with an old
    // error.
    SetResult(CString());
  }
}

void CMetaserverInterface::Hide()
{
  HideAll();
}

void CMetaserverInterface::ShowLogin()
{
  HideAll();
  if (m_pLoginWindow == nullptr)
    return;
  m_pLoginWindow->Show();
  m_pLoginWindow->MoveToFront();
  if (CEditBox* name = EditOf(m_pLoginWindow, "LoginNameEditbox"))
    GetFrontEnd()->GetGui().SetFocus(name);
}

// Makes the chat and the channel handler as a pair, once. Elsewhere a non-null m_pChannels is
// taken to mean that m_pChat exists too, as in HideCreateGame, so the two must be made and dropped
// together.
void CMetaserverInterface::MakeChannels()
{
  if (m_pChannels != nullptr)
    return;
  CGui& gui = GetFrontEnd()->GetGui();
  CUserInfo const info = LobbyUser();
  // The chat comes first because the channel handler takes its pointer; the link back is set once
  // both exist. Offline both get a null session. m_bOffline and the login handler must be set by
  // now, as they are read only at this moment.
  m_pChat = std::make_unique<CChatMessagehandler>(m_bOffline ? nullptr : m_pSession.get(), info, gui,
                                                  GetFrontEnd()->GetSet());
  m_pChannels = std::make_unique<CChannelHandler>(m_bOffline ? nullptr : m_pSession.get(), info, m_pChat.get(), gui,
                                                  GetFrontEnd()->GetSet(), m_bOffline);
  m_pChat->SetChannelHandler(m_pChannels.get());
}

void CMetaserverInterface::MakeGameList()
{
  if (m_pGameList != nullptr)
    return;
  m_pGameList = std::make_unique<CGameList>(this, m_bOffline ? nullptr : m_pSession.get(),
                                            *GetFrontEnd()->GetGraphics(), GetFrontEnd()->GetGui(),
                                            GetFrontEnd()->GetSet(), LobbyUser(), m_bOffline);
}

CUserInfo CMetaserverInterface::LobbyUser() const
{
  if (m_pLoginHandler == nullptr)
    return CUserInfo();
  return m_pLoginHandler->GetUserInfo();
}

// Shows the whole lobby. The two Make calls come before the Show calls, which use the handlers
// without a null check; on later visits they find the handlers in place and return at once.
void CMetaserverInterface::ShowMain()
{
  HideAll();
  if (m_pMainWindow == nullptr)
    return;
  m_pMainWindow->Show();
  m_pMainWindow->MoveToFront();
  MakeGameList();
  MakeChannels();
  m_pChat->Show();
  m_pChannels->ShowOnLobby();
  m_pGameList->Show();
  // Of the views that show the list, only this one refreshes it; ListGames and HideCreateGame show
  // it as it stands.
  m_pGameList->Refresh();
}

void CMetaserverInterface::DisplayChannelList()
{
  HideAll();
  if (m_pMainWindow != nullptr)
    m_pMainWindow->Show();
  MakeChannels();
  m_pChat->Show();
  m_pChannels->ShowOnLobby();
}

// Makes only the game list. The channel handler is not created for this view, and if it exists
// just its channel list is hidden.
void CMetaserverInterface::ListGames()
{
  HideAll();
  if (m_pMainWindow != nullptr)
    m_pMainWindow->Show();
  MakeGameList();
  m_pGameList->Show();
  if (m_pChannels != nullptr)
    m_pChannels->HideChannelList();
}

void CMetaserverInterface::ShowAdmin()
{
  HideAll();
  if (m_pMainWindow != nullptr)
    m_pMainWindow->Show();
  MakeChannels();
  m_pChat->Show();
  m_pChannels->ShowOnLobby();
  m_pChannels->HideChannelList();
}

void CMetaserverInterface::CloseFailedWindow()
{
  if (m_pFailedWindow != nullptr)
    m_pFailedWindow->Hide();
}

void CMetaserverInterface::CreateGame()
{
  HideAll();
  if (m_pCreateWindow == nullptr)
    return;
  if (CEditBox* name = EditOf(m_pCreateWindow, "HostEditBox"))
  {
    // The suggested name is set at each opening and replaces what was typed before. Offline, where
    // m_UserName is "OFFLINE", the box reads "OFFLINE's Game".
    name->SetString(m_UserName + CString("'s Game"));
    name->UpdateEditSprite();
  }
  m_pCreateWindow->Show();
  m_pCreateWindow->MoveToFront();
}

// Serves the Back button of both the create-game and the join-password window, so it hides both.
// What had already been made is shown again; nothing is created here.
void CMetaserverInterface::HideCreateGame()
{
  for (CFixedWindow* window : {m_pCreateWindow, m_pJoinPasswordWindow})
    if (window != nullptr)
      window->Hide();
  if (m_pMainWindow != nullptr)
    m_pMainWindow->Show();
  if (m_pChannels != nullptr)
  {
    m_pChat->Show();
    m_pChannels->ShowOnLobby();
  }
  if (m_pGameList != nullptr)
    m_pGameList->Show();
}

// Only announces the game. Hosting starts later, in InitiateLobby, once the lobby has listed it.
void CMetaserverInterface::OnGameStart()
{
  if (m_bOffline || m_pSession == nullptr || m_pLoginHandler == nullptr)
  {
    if (m_pCreateWindow != nullptr)
      m_pCreateWindow->Hide();
    return;
  }
  CCheckBox* usePassword = m_pCreateWindow != nullptr ? m_pCreateWindow->GetCheckbox(CString("UsePasswordCheckBox")) : nullptr;
  // The password box counts only while the check box is down; text left in it otherwise is
  // ignored. An empty password is what OnGameJoin takes to mean a game open to join.
  CString const password =
    usePassword != nullptr && usePassword->IsDown() ? EditText(m_pCreateWindow, "HostPassEditBox") : CString();
  // The host puts the sender's address and the game port in place of these.
  auto* game = new CGameInfo(CGameInfo::TYPE_ANNOUNCED, m_pSession->GetServerAdress(), m_pSession->GetServerPort(),
                             EditText(m_pCreateWindow, "HostEditBox"), m_UserName, false, password, CMetaserverDate());
  CUserInfo const& info = m_pLoginHandler->GetUserInfo();
  m_pSession->Post(new CAnnounceGame(game, info.GetName(), info.GetPass(), true));
  m_pSession->SetMetaserverGame(game);
  std::printf("lobby: announced\n");
  // Flushed by hand because stdout is usually block-buffered when it goes to a pipe or a file, and
  // the line would otherwise reach its reader late.
  std::fflush(stdout);
}

void CMetaserverInterface::SetCursor(bool busy)
{
  if (CMouse* mouse = GetFrontEnd()->GetSuper()->AccessMouse())
    mouse->SetCursor(busy ? CMouse::CURSOR_BUSY : CMouse::CURSOR_NORMAL);
}

// Puts the announced game on the air: builds the host's configuration, hands a new session to the
// front end, connects it and moves to the setup page. The lobby session stays open beside the new
// one.
void CMetaserverInterface::InitiateLobby(CGameInfo* game)
{
  if (m_pSession == nullptr)
    return;
  SetCursor(true);
  HideAll();
  m_pSession->SetMetaserverGame(new CGameInfo(*game));
  CQRVApplication& application = *GetFrontEnd()->GetSuper();
  // The host gives an address text and 0 as the numeric address; StartJoined does the reverse,
  // with an empty text and the game's numeric address. The game's name is read from the create
  // window, which is hidden by now but still holds it.
  CSessionConfiguration const configuration(
    CString(CMultiplayerMenuView::LOBBY_SESSION), CMultiplayerMenuView::GetHostAddress(),
    CMultiplayerMenuView::GAME_PORT, EditText(m_pCreateWindow, "HostEditBox"), 0, SESSION_TYPE_GAME_HOST,
    SESSION_BASIC_HOST, GAME_STATUS_OPEN, application.AccessVersion(), true);
  GetFrontEnd()->SetMultiplayerConfiguration(CMultiplayerConfiguration(m_UserName, configuration, true));
  auto* session = new CSession(configuration);
  session->SetVersion(application.AccessVersion());
  // The front end gets the session before it connects, so a failed Connect is undone through
  // ChangeSession(nullptr) and not by a delete here.
  GetFrontEnd()->ChangeSession(session);
  session->SetNoServerTakeover();
  if (!session->Connect(0))
  {
    // Nothing can listen on the game port: the lobby withdraws the game, the page says so.
    GetFrontEnd()->ChangeSession(nullptr);
    if (m_pLoginHandler != nullptr)
    {
      CUserInfo const& info = m_pLoginHandler->GetUserInfo();
      m_pSession->Post(new CRemoveGame(info.GetName(), info.GetName(), info.GetPass()));
    }
    // ShowMain hides the failure window along with the rest, so that window can be shown only
    // after it.
    ShowMain();
    if (m_pFailedWindow != nullptr)
    {
      m_pFailedWindow->Show();
      m_pFailedWindow->MoveToFront();
    }
    SetCursor(false);
    std::printf("lobby: hosting failed\n");
    std::fflush(stdout);
    return;
  }
  std::printf("lobby: hosting\n");
  std::fflush(stdout);
  SetState(LOBBY_HOST);
  GetFrontEnd()->ResetScreen(VIEW_GAMESETUP);
  GetFrontEnd()->ChangeState(VIEW_GAMESETUP);
  // Updates the lobby session once in the same frame as the page change, without waiting for the
  // application's next round.
  if (m_pSession != nullptr)
    m_pSession->Update();
}

// Takes over the record. An open game is joined straight from it and the record ends with this
// call, as StartJoined copies what it needs; a game with a password is kept in m_pJoinGame,
// replacing any earlier one, until JoinPassGame uses it.
void CMetaserverInterface::OnGameJoin(std::unique_ptr<CGameInfo> game)
{
  if (!m_bOffline && game != nullptr)
  {
    if (game->GetPassword().IsEmpty())
    {
      StartJoined(*game);
      return;
    }
    m_pJoinGame = std::move(game);
  }
  if (m_pJoinPasswordWindow != nullptr)
  {
    m_pJoinPasswordWindow->Show();
    m_pJoinPasswordWindow->MoveToFront();
  }
}

void CMetaserverInterface::JoinPassGame()
{
  // The password window can be open with no game pending, and the button then does nothing.
  if (m_pJoinGame == nullptr)
    return;
  if (EditText(m_pJoinPasswordWindow, "HostEditBox") == m_pJoinGame->GetPassword())
  {
    StartJoined(*m_pJoinGame);
    return;
  }
  // The message replaces the typed text in the edit box itself. The window stays open and
  // m_pJoinGame is kept, so the player can type again.
  if (CEditBox* box = EditOf(m_pJoinPasswordWindow, "HostEditBox"))
  {
    box->SetString(SetupString("BAD PASSWORD"));
    box->UpdateEditSprite();
  }
}

// Makes no connection itself: it stores a client configuration with the front end and changes the
// page. The session receives its own copy of the game, so the caller's record may go once this
// returns.
void CMetaserverInterface::StartJoined(CGameInfo const& game)
{
  if (m_pSession == nullptr)
    return;
  SetCursor(true);
  HideAll();
  m_pSession->SetMetaserverGame(new CGameInfo(game));
  // The game's numeric address, no address text: the client connects to that address.
  CSessionConfiguration const configuration(CString(CMultiplayerMenuView::LOBBY_SESSION), CString(),
                                            CMultiplayerMenuView::GAME_PORT, game.GetName(), game.GetAdress(),
                                            SESSION_TYPE_GAME_JOIN, SESSION_BASIC_CLIENT, GAME_STATUS_OPEN,
                                            GetFrontEnd()->GetSuper()->AccessVersion(), true);
  GetFrontEnd()->SetMultiplayerConfiguration(CMultiplayerConfiguration(m_UserName, configuration, false));
  std::printf("lobby: joining\n");
  std::fflush(stdout);
  SetState(LOBBY_CLIENT);
  GetFrontEnd()->ChangeState(VIEW_MULTIPLAYER);
}

// Sets a flag only. Acting on it means DropHandlers, which destroys m_pServer, the handler this
// notice comes through.
void CMetaserverInterface::LostConnection()
{
  m_bRefused = true;
}

// The session and the login handler are left alone, so after a refusal the next Login can use the
// open connection; it makes m_pServer anew.
void CMetaserverInterface::DropHandlers(bool gameList)
{
  HideAll();
  m_pChannels.reset();
  m_pChat.reset();
  m_pServer.reset();
  if (gameList)
    m_pGameList.reset();
}

void CMetaserverInterface::SetResult(CString const& text)
{
  if (m_pLoginWindow == nullptr)
    return;
  if (CTextBox* box = m_pLoginWindow->GetTextBox(CString("LoginResultText")))
    box->ChangeString(text);
}

void CMetaserverInterface::Login()
{
  // Only the name is trimmed; spaces around a password are part of it and stay.
  CString const user = EditText(m_pLoginWindow, "LoginNameEditbox").Trim();
  CString const password = EditText(m_pLoginWindow, "LoginPassEditbox");
  CQRVApplication* application = GetFrontEnd()->GetSuper();
  CSettings* settings = CSettings::AccessInstance();
  settings->SetLastName(user);
  // Saving only serves to remember the name for later, so a failure is swallowed and the login
  // goes on.
  try
  {
    settings->SaveSettings();
  }
  catch (...)
  {
  }
  if (CLoginHandler::IsOffline(user, password))
  {
    // Any lobby session is ended first, which also clears the old flags and handlers. Doing it
    // after Login would wipe the new state, because the offline answer arrives inside that call.
    // For the same reason the page attaches before it.
    EndSession();
    m_pLoginHandler = std::make_unique<CLoginHandler>(nullptr);
    m_pLoginHandler->Attach(this);
    m_pLoginHandler->Login(user, password);
    return;
  }
  // A session left from a refused login or a wrong password is used again, so a second attempt
  // skips the probe and the connection.
  if (m_pSession == nullptr)
  {
    CVersion const version = application->AccessVersion();
    CString const address = CSettings::AccessInstance()->GetMetaserverAdress();
    // The probe asks the host's type and version first (blocking, up to 5 s).
    int type = 0;
    {
      // The probe lives in a block of its own, so it is destroyed before the real session is made.
      // A version mismatch is reported with the name of the host's version on a second line.
      CSession probe(CString("lobbyprobe"), address, SESSION_BASIC_CLIENT, LOBBY_PORT, 0, 0, 0, version);
      type = probe.CheckSessionType();
      if (probe.GetState() == SESSION_BAD_VERSION)
      {
        SetResult(SetupString("MS_BAD_VERSION") + CString("\n") + probe.GetBadVersion().GetName());
        std::printf("lobby: connection bad version\n");
        std::fflush(stdout);
        return;
      }
    }
    auto session = std::make_unique<CSession>(CString(LOBBY_CLIENT_SESSION), address, SESSION_BASIC_CLIENT, LOBBY_PORT,
                                              0, 0, 0, version);
    session->SetLobbySession(true);
    // A type of 0 counts as no usable host and is tested first, which spares the player the
    // further wait of Connect. On failure the local session is destroyed and m_pSession stays
    // null, so the next Login starts again from the probe.
    if (type == 0 || !session->Connect(0) || session->GetState() == SESSION_BAD_VERSION)
    {
      SetResult(SetupString("MS_CONNECTION_FAILED"));
      std::printf("lobby: connection failed\n");
      std::fflush(stdout);
      return;
    }
    // The host's synch list is empty: the session runs at once.
    session->RequestSynch();
    m_pSession = std::move(session);
    m_pSession->Attach(this);
    m_bLost = false;
    // The application gets a plain pointer while the page keeps ownership; EndSession has to take
    // it back before the session is destroyed.
    application->SetMetaserverSession(m_pSession.get());
  }
  if (m_pServer == nullptr)
    m_pServer = std::make_unique<CServerMessagehandler>(m_pSession->GetName(), this);
  // A refusal still pending from the previous login must not throw out the new one at the next
  // Update.
  m_bRefused = false;
  // The old handler goes before the new one is built. The assignment alone would construct the
  // second while the first still exists, with both created under LOGIN_HANDLER.
  m_pLoginHandler.reset();
  m_pLoginHandler = std::make_unique<CLoginHandler>(m_pSession.get());
  m_pLoginHandler->Attach(this);
  // A page whose login fails still keeps the lobby: its first keep-alive comes 10 s on.
  m_fLastKeepAlive = m_pKeepAliveClock->GetTime();
  m_pLoginHandler->Login(user, password);
}

// Runs for each answer, either inside Login for the offline word or later when the lobby replies.
// On failure the session and the login window stay, ready for another try.
void CMetaserverInterface::OnLoginCompleted()
{
  int const status = m_pLoginHandler->GetLoginStatus();
  std::printf("lobby: login %d\n", status);
  std::fflush(stdout);
  CQRVApplication* application = GetFrontEnd()->GetSuper();
  if (status == LOGINRESPONCE_OK || status == LOGINRESPONCE_OFFLINE)
  {
    m_bLoggedIn = true;
    // The flag and the user name are set before ShowMain, which creates the game list and the
    // channels from them.
    m_bOffline = status == LOGINRESPONCE_OFFLINE;
    CUserInfo const& info = m_pLoginHandler->GetUserInfo();
    m_UserName = m_bOffline ? CString("OFFLINE") : info.GetName();
    application->SetMetaserverUser(m_UserName);
    application->SetMetaserverPass(m_bOffline ? CString() : info.GetPass());
    SetResult(SetupString("Login Successfull"));
    m_pLauncher = std::make_unique<CQRVGameLauncher>(m_pSession != nullptr ? m_pSession->GetName() : CString(), this,
                                                     m_bOffline);
    ShowMain();
    SetCursor(false);
    return;
  }
  if (char const* key = LoginResultKey(status))
    SetResult(SetupString(key));
  SetCursor(false);
}

// Returns the page to its state before any login. It can be called with no session, as Back does
// from a fresh login window; then only the handlers, the flags and the application's password are
// cleared.
void CMetaserverInterface::EndSession()
{
  CQRVApplication* application = GetFrontEnd()->GetSuper();
  if (m_pSession != nullptr)
  {
    // Also after a refused sender check: the host may still hold the login.
    if (!m_bOffline && m_pLoginHandler != nullptr)
    {
      CUserInfo const& info = m_pLoginHandler->GetUserInfo();
      m_pSession->Post(new CLogout(info.GetName(), info.GetPass()));
      // Updated here by hand, since the session will be gone before the application's next frame
      // could do it.
      m_pSession->Update();
    }
    // The page stops observing first, so the end it causes itself does not come back as a lost
    // lobby.
    m_pSession->Detach(this);
    // A logout datagram lost on the way is sent again while the disconnection waits.
    if (!m_bLost)
      m_pSession->Disconnect(LOGOUT_WAIT_MS);
    // Cleared only if the application still points to this very session, so that another one set
    // in the meantime is left in place.
    if (application->GetMetaserverSession() == m_pSession.get())
      application->SetMetaserverSession(nullptr);
  }
  // The session goes last, after the handlers that were given its pointer or name.
  m_pChannels.reset();
  m_pChat.reset();
  m_pGameList.reset();
  m_pServer.reset();
  m_pLoginHandler.reset();
  m_pSession.reset();
  m_bLoggedIn = false;
  m_bOffline = false;
  m_bLost = false;
  application->SetMetaserverPass(CString());
}

void CMetaserverInterface::OnSessionChange(ESessionInfoType type)
{
  if (type == INFO_SESSION_ENDED)
    m_bLost = true;
}

void CMetaserverInterface::Back()
{
  EndSession();
  GetFrontEnd()->ChangeState(VIEW_MULTIPLAYER);
}

void CMetaserverInterface::Update()
{
  if (m_pSession != nullptr && m_pLoginHandler != nullptr)
  {
    // A keep-alive goes out once more than 10 s have passed: with the last at 20.0, nothing is
    // sent at 30.0 but one is at 30.1. The time is then set to now, so a long stall is followed by
    // a single message and not a burst.
    double const now = m_pKeepAliveClock->GetTime();
    if (now - m_fLastKeepAlive > KEEP_ALIVE_SECONDS)
    {
      CUserInfo const& info = m_pLoginHandler->GetUserInfo();
      m_pSession->Post(new CKeepAlive(info.GetName(), info.GetPass()));
      m_fLastKeepAlive = now;
    }
    if (m_bRefused)
    {
      // The host no longer knows this login: the session and the login handler stay.
      m_bRefused = false;
      // A refusal while not logged in is dropped, as the login window is already the right page.
      // Otherwise the message is set after ShowLogin, and the game list is kept but hidden.
      if (m_bLoggedIn)
      {
        m_bLoggedIn = false;
        DropHandlers(false);
        ShowLogin();
        SetResult(SetupString("MS_CONNECTION_LOST"));
        std::printf("lobby: refused\n");
        std::fflush(stdout);
      }
    }
    // Handled last because EndSession destroys the session and the login handler that the steps
    // above use.
    if (m_bLost)
    {
      EndSession();
      ShowLogin();
      SetResult(SetupString("MS_CONNECTION_LOST"));
      std::printf("lobby: connection lost\n");
      std::fflush(stdout);
    }
  }
  Report();
}

void CMetaserverInterface::Report()
{
  // "lobby: ..." lines on stdout for the window tests: where each visible button and edit box
  // stands, each once.
  auto widget = [this](std::string const& name, auto* object) {
    if (object == nullptr || !object->IsVisible())
      return;
    CVector2<short> const at = object->GetPositionAtScreen();
    auto const size = object->GetSize();
    // A button at 100, 40 of size 80 by 20 gives "lobby: widget LoginButton 100 40 80 20". The
    // whole line is the key in m_Reported, so a widget that moves or changes size is printed
    // again, while one hidden and shown in the same place is not.
    std::string const line = "lobby: widget " + name + " " + std::to_string(at.x) + " " + std::to_string(at.y) + " " +
                             std::to_string(size.x) + " " + std::to_string(size.y);
    if (m_Reported.insert(line).second)
    {
      std::printf("%s\n", line.c_str());
      std::fflush(stdout);
    }
  };
  auto field = [this](std::string const& name, CFixedWindow* window, CEditBox* edit) {
    if (window == nullptr || edit == nullptr || !edit->IsVisible())
      return;
    // An edit box's position is added to its window's: a window at 200, 100 with the box at 15, 30
    // gives 215 130.
    CVector2<short> const origin = window->GetPositionAtScreen(), at = edit->GetPosition();
    auto const size = edit->GetSize();
    std::string const line = "lobby: widget " + name + " " + std::to_string(origin.x + at.x) + " " +
                             std::to_string(origin.y + at.y) + " " + std::to_string(size.x) + " " + std::to_string(size.y);
    if (m_Reported.insert(line).second)
    {
      std::printf("%s\n", line.c_str());
      std::fflush(stdout);
    }
  };
  widget("LoginButton", ButtonOf(m_pLoginWindow, "LoginButton"));
  widget("BackButton", ButtonOf(m_pLoginWindow, "BackButton"));
  widget("Backbutton", ButtonOf(m_pMainWindow, "Backbutton"));
  widget("CreateGame", ButtonOf(m_pMainWindow, "CreateGame"));
  widget("StartGameButton", ButtonOf(m_pCreateWindow, "StartGameButton"));
  // Reported under a name of its own, because the login window's button is also called
  // "BackButton".
  widget("CreateBackButton", ButtonOf(m_pCreateWindow, "BackButton"));
  if (m_pGameList != nullptr)
    m_pGameList->Report(m_Reported);
  if (m_pChannels != nullptr)
  {
    widget("RefreshButton", ButtonOf(m_pChannels->GetWindow(), "RefreshButton"));
    widget("JoinButton", ButtonOf(m_pChannels->GetWindow(), "JoinButton"));
    m_pChannels->Report(m_Reported);
  }
  if (m_pChat != nullptr)
  {
    widget("ChatSendButton", ButtonOf(m_pChat->GetWindow(), "ChatSendButton"));
    field("ChatWindowEditBox", m_pChat->GetWindow(), EditOf(m_pChat->GetWindow(), "ChatWindowEditBox"));
  }
  field("LoginNameEditbox", m_pLoginWindow, EditOf(m_pLoginWindow, "LoginNameEditbox"));
  field("LoginPassEditbox", m_pLoginWindow, EditOf(m_pLoginWindow, "LoginPassEditbox"));
  field("HostEditBox", m_pCreateWindow, EditOf(m_pCreateWindow, "HostEditBox"));
  widget("UsePasswordCheckBox",
         m_pCreateWindow != nullptr ? m_pCreateWindow->GetCheckbox(CString("UsePasswordCheckBox")) : nullptr);
  field("HostPassEditBox", m_pCreateWindow, EditOf(m_pCreateWindow, "HostPassEditBox"));
  widget("JoinGameButton", ButtonOf(m_pJoinPasswordWindow, "JoinGameButton"));
  // The join window's edit box shares the name "HostEditBox" with the create window's, so it is
  // reported under another name.
  field("JoinPassEditBox", m_pJoinPasswordWindow, EditOf(m_pJoinPasswordWindow, "HostEditBox"));
}
