// The online lobby page: the login window, the lobby session and its keep-alives, leaving.
#include "game/frontend/metaserverinterface.h"

#include <cstdio>
#include <map>

#include "engine/foundation/system.h"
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
#include "game/frontend/gamesetuptext.h"
#include "game/ingame/qrvgui.h"

namespace
{
constexpr char const* LOBBY_CLIENT_SESSION = "MetaserverSession";
constexpr char const* LOGIN_WINDOW = "MetaserverLoginWindow";
constexpr char const* MAIN_WINDOW = "MetaseverMainWindow";

using Glue = CButtonObserverGlue<CMetaserverInterface>;

// The login answers and what the login window then says.
std::map<int, char const*> const& ResultKeys()
{
  static std::map<int, char const*> const keys = {
    {LOGINRESPONCE_OK, "Login Successfull"},
    {LOGINRESPONCE_BAD_PASSWORD, "Bad password!"},
    {LOGINRESPONCE_BAD_USERNAME, "Bad username!"},
    {LOGINRESPONCE_BANNED, "You have been banned!"},
    {LOGINRESPONCE_ALREADY_LOGGED_IN, "User allready logged in."},
  };
  return keys;
}

TButton* ButtonOf(CFixedWindow* window, char const* name)
{
  return window != nullptr ? window->GetButton(CString(name)) : nullptr;
}

CEditBox* EditOf(CFixedWindow* window, char const* name)
{
  return window != nullptr ? window->GetEditBox(CString(name)) : nullptr;
}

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
  static std::set<std::string> const keys = [] {
    std::set<std::string> all = {"MS_CONNECTION_FAILED", "MS_BAD_VERSION", "MS_CONNECTION_LOST", "MS_LOGIN_TITLE",
                                 "MS_LOGIN_NAME",        "MS_LOGIN_PASSWORD", "MS_LOGIN",        "MS_MAIN_TITLE",
                                 "FE_BACK"};
    for (auto const& [status, key] : ResultKeys())
      all.insert(key);
    return all;
  }();
  return keys;
}

CMetaserverInterface::CMetaserverInterface(CFrontEnd* frontEnd) : CFrontEndView(frontEnd)
{
  auto glue = [this](void (CMetaserverInterface::*click)()) {
    return std::make_unique<Glue>(*this, click, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  };
  m_pLoginGlue = glue(&CMetaserverInterface::Login);
  m_pBackGlue = glue(&CMetaserverInterface::Back);
  m_pMainBackGlue = glue(&CMetaserverInterface::Back);
  CGui& gui = frontEnd->GetGui();
  m_pLoginWindow = gui.CreateFixedWindow(CString(LOGIN_WINDOW), frontEnd->GetSet());
  m_pMainWindow = gui.CreateFixedWindow(CString(MAIN_WINDOW), frontEnd->GetSet());
  if (TButton* button = ButtonOf(m_pLoginWindow, "LoginButton"))
    button->Attach(m_pLoginGlue.get());
  if (TButton* button = ButtonOf(m_pLoginWindow, "BackButton"))
    button->Attach(m_pBackGlue.get());
  if (TButton* button = ButtonOf(m_pMainWindow, "Backbutton"))
    button->Attach(m_pMainBackGlue.get());
  if (CEditBox* password = EditOf(m_pLoginWindow, "LoginPassEditbox"))
    password->SetMasked(true);
  m_pKeepAliveClock.reset(CSystem::AccessInstance()->CreateClock());
  m_pKeepAliveClock->Start();
  HideAll();
}

CMetaserverInterface::~CMetaserverInterface()
{
  EndSession();
  if (TButton* button = ButtonOf(m_pLoginWindow, "LoginButton"))
    button->Detach(m_pLoginGlue.get());
  if (TButton* button = ButtonOf(m_pLoginWindow, "BackButton"))
    button->Detach(m_pBackGlue.get());
  if (TButton* button = ButtonOf(m_pMainWindow, "Backbutton"))
    button->Detach(m_pMainBackGlue.get());
  for (CFixedWindow* window : {m_pLoginWindow, m_pMainWindow})
    if (window != nullptr)
    {
      window->Hide();
      window->KillWindow();
    }
}

void CMetaserverInterface::HideAll()
{
  for (CFixedWindow* window : {m_pLoginWindow, m_pMainWindow})
    if (window != nullptr)
      window->Hide();
  if (m_pChat != nullptr)
    m_pChat->Hide();
  if (m_pChannels != nullptr)
    m_pChannels->Hide();
}

void CMetaserverInterface::Show()
{
  if (m_bLoggedIn)
    ShowMain();
  else
    ShowLogin();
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

void CMetaserverInterface::ShowMain()
{
  HideAll();
  if (m_pMainWindow == nullptr)
    return;
  m_pMainWindow->Show();
  m_pMainWindow->MoveToFront();
  if (m_pChat != nullptr)
    m_pChat->Show();
  if (m_pChannels != nullptr)
    m_pChannels->Show();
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
  CString const user = EditText(m_pLoginWindow, "LoginNameEditbox").Trim();
  CString const password = EditText(m_pLoginWindow, "LoginPassEditbox");
  CQRVApplication* application = GetFrontEnd()->GetSuper();
  if (CLoginHandler::IsOffline(user, password))
  {
    EndSession();
    m_pLoginHandler = std::make_unique<CLoginHandler>(nullptr);
    m_pLoginHandler->Attach(this);
    m_pLoginHandler->Login(user, password);
    return;
  }
  if (m_pSession == nullptr)
  {
    CVersion const version = application->AccessVersion();
    CString const address = CSettings::AccessInstance()->GetMetaserverAdress();
    // The probe asks the host's type and version first (blocking, up to 5 s).
    int type = 0;
    {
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
    application->SetMetaserverSession(m_pSession.get());
  }
  m_pLoginHandler.reset();
  m_pLoginHandler = std::make_unique<CLoginHandler>(m_pSession.get());
  m_pLoginHandler->Attach(this);
  // A page whose login fails still keeps the lobby: its first keep-alive comes 10 s on.
  m_fLastKeepAlive = m_pKeepAliveClock->GetTime();
  m_pLoginHandler->Login(user, password);
}

void CMetaserverInterface::OnLoginCompleted()
{
  int const status = m_pLoginHandler->GetLoginStatus();
  std::printf("lobby: login %d\n", status);
  std::fflush(stdout);
  CQRVApplication* application = GetFrontEnd()->GetSuper();
  if (status == LOGINRESPONCE_OK || status == LOGINRESPONCE_OFFLINE)
  {
    m_bLoggedIn = true;
    m_bOffline = status == LOGINRESPONCE_OFFLINE;
    CUserInfo const& info = m_pLoginHandler->GetUserInfo();
    application->SetMetaserverUser(m_bOffline ? CString("OFFLINE") : info.GetName());
    application->SetMetaserverPass(m_bOffline ? CString() : info.GetPass());
    if (!m_bOffline && m_pSession != nullptr)
    {
      CGui& gui = GetFrontEnd()->GetGui();
      m_pChat = std::make_unique<CChatMessagehandler>(m_pSession.get(), info, gui, GetFrontEnd()->GetSet());
      m_pChannels =
        std::make_unique<CChannelHandler>(m_pSession.get(), info, m_pChat.get(), gui, GetFrontEnd()->GetSet());
      m_pChat->SetChannelHandler(m_pChannels.get());
      m_pChannels->JoinChannel(CString("GENERAL"));
      m_pSession->Post(new CSimpleRequest(CSimpleRequest::REQUEST_CHANNELS, info.GetName(), info.GetPass()));
    }
    ShowMain();
    return;
  }
  if (char const* key = LoginResultKey(status))
    SetResult(SetupString(key));
}

void CMetaserverInterface::EndSession()
{
  CQRVApplication* application = GetFrontEnd()->GetSuper();
  if (m_pSession != nullptr)
  {
    if (m_bLoggedIn && !m_bOffline && m_pLoginHandler != nullptr)
    {
      CUserInfo const& info = m_pLoginHandler->GetUserInfo();
      m_pSession->Post(new CLogout(info.GetName(), info.GetPass()));
      m_pSession->Update();
    }
    m_pSession->Detach(this);
    // A logout datagram lost on the way is sent again while the disconnection waits.
    if (!m_bLost)
      m_pSession->Disconnect(LOGOUT_WAIT_MS);
    if (application->GetMetaserverSession() == m_pSession.get())
      application->SetMetaserverSession(nullptr);
  }
  m_pChannels.reset();
  m_pChat.reset();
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
    double const now = m_pKeepAliveClock->GetTime();
    if (now - m_fLastKeepAlive > KEEP_ALIVE_SECONDS)
    {
      CUserInfo const& info = m_pLoginHandler->GetUserInfo();
      m_pSession->Post(new CKeepAlive(info.GetName(), info.GetPass()));
      m_fLastKeepAlive = now;
    }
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
}
