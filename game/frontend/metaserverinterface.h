#pragma once
// The online lobby page. Its login window takes a name and a password (drawn as stars) and logs
// in to the lobby host of the settings' lobby address; the offline word logs in without one.
// Logged in, the main window stands in place of the login window; Back logs out and returns to
// the multiplayer menu. The page owns the lobby session; the application updates it each frame
// through the pointer the page hands it.
//
// Logged in, the main window holds the channels and users, the chat and the online game list;
// "Create game" opens the create-game window over it.
//
// Connecting blocks the frame: the probe of the host waits up to 5 s, the connection up to 3 s.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/lobby/gameinfo.h"
#include "engine/session/sessioninfoobserver.h"
#include "game/frontend/frontendview.h"
#include "game/frontend/loginhandler.h"

class CChannelHandler;
class CChatMessagehandler;
class CClock;
class CFixedWindow;
class CGameList;
class CQRVGameLauncher;
class CServerMessagehandler;
class CSession;
template <class T>
class CButtonObserverGlue;

class CMetaserverInterface : public CFrontEndView, public CLoginObserver, public CSessionInfoObserver
{
public:
  static constexpr double KEEP_ALIVE_SECONDS = 10.0;
  static constexpr int LOGOUT_WAIT_MS = 1000;

  explicit CMetaserverInterface(CFrontEnd* frontEnd);
  ~CMetaserverInterface() override;

  void Initialize() override {}
  void Show() override;
  void Hide() override;
  void Update() override;
  void OnLoginCompleted() override;
  // The lobby lost: the next Update ends the session (never inside its own notice).
  void OnSessionChange(ESessionInfoType type) override;

  // Buttons.
  void Login();
  void Back();
  void CreateGame();
  void HideCreateGame();
  void OnGameStart();
  void JoinPassGame();
  void CloseFailedWindow();
  // Views of the main window (bound to no button).
  void ShowMain();
  void DisplayChannelList();
  void ListGames();
  // No administration panel exists: the channels and users without the channel list.
  void ShowAdmin();
  // The host refused our sender check: back to the login window, the game list kept.
  void LostConnection();

  // The game list's join: the page's own copy of the record, or none (offline). A game without
  // a join password is joined at once; else the password window asks for it.
  void OnGameJoin(std::unique_ptr<CGameInfo> game);
  CGameInfo const* GetJoinGame() const { return m_pJoinGame.get(); }
  // "announcedone": the lobby listed the page's game, which this machine now hosts on the game
  // port, leaving for the setup page; a port that cannot listen withdraws the game again.
  void InitiateLobby(CGameInfo* game);

  // The text key the login window shows for a login answer; null where the text stays as it is.
  static char const* LoginResultKey(int status);
  // Every text key the page shows, for the check that each has a text.
  static std::set<std::string> const& TextKeys();
  bool IsLoggedIn() const { return m_bLoggedIn; }
  CFixedWindow* GetLoginWindow() const { return m_pLoginWindow; }
  CFixedWindow* GetMainWindow() const { return m_pMainWindow; }
  CChannelHandler* GetChannelHandler() const { return m_pChannels.get(); }
  CChatMessagehandler* GetChat() const { return m_pChat.get(); }
  CGameList* GetGameList() const { return m_pGameList.get(); }
  CServerMessagehandler* GetServerHandler() const { return m_pServer.get(); }
  CFixedWindow* GetCreateWindow() const { return m_pCreateWindow; }
  CFixedWindow* GetJoinPasswordWindow() const { return m_pJoinPasswordWindow; }
  CFixedWindow* GetFailedWindow() const { return m_pFailedWindow; }
  CSession* GetSession() const { return m_pSession.get(); }

private:
  using Glue = CButtonObserverGlue<CMetaserverInterface>;
  // A button of one of the page's windows and the glue its click goes through.
  struct SBinding
  {
    CFixedWindow* window;
    char const* button;
    std::unique_ptr<Glue> glue;
  };
  void Bind(CFixedWindow* window, char const* button, void (CMetaserverInterface::*click)());
  void ShowLogin();
  void HideAll();
  // The channel handler (with its chat) and the game list, each made when first needed.
  void MakeChannels();
  void MakeGameList();
  // What a lost lobby ends; the game list stays when the session does.
  void DropHandlers(bool gameList);
  // Leaves for the multiplayer menu, which connects to the game at its listed address.
  void StartJoined(CGameInfo const& game);
  void SetCursor(bool busy);
  // A copy of the login handler's user (none before a login).
  CUserInfo LobbyUser() const;
  void SetResult(CString const& text);
  // Logs out (when logged in to a lobby) and ends the lobby session, waiting at most a second.
  void EndSession();
  void Report();

  CFixedWindow* m_pMainLoginWindow = nullptr;
  CFixedWindow* m_pLoginWindow = nullptr;
  CFixedWindow* m_pMainWindow = nullptr;
  CFixedWindow* m_pCreateWindow = nullptr;
  CFixedWindow* m_pJoinPasswordWindow = nullptr;
  CFixedWindow* m_pFailedWindow = nullptr;
  CFixedWindow* m_pNetworkInfoWindow = nullptr;
  std::vector<SBinding> m_Bindings;
  std::unique_ptr<CSession> m_pSession;
  std::unique_ptr<CLoginHandler> m_pLoginHandler;
  // Made when the main window first needs them, gone before the session.
  std::unique_ptr<CChatMessagehandler> m_pChat;
  std::unique_ptr<CChannelHandler> m_pChannels;
  std::unique_ptr<CGameList> m_pGameList;
  std::unique_ptr<CServerMessagehandler> m_pServer;
  std::unique_ptr<CQRVGameLauncher> m_pLauncher;
  std::unique_ptr<CClock> m_pKeepAliveClock;
  double m_fLastKeepAlive = 0.0;
  bool m_bLoggedIn = false;
  bool m_bOffline = false;
  bool m_bLost = false;
  // A "notconnected" came: acted on at the next Update, outside the handler's own call.
  bool m_bRefused = false;
  // The logged-in name ("OFFLINE" offline); the password stays with the login handler.
  CString m_UserName;
  std::unique_ptr<CGameInfo> m_pJoinGame;
  std::set<std::string> m_Reported;
};
