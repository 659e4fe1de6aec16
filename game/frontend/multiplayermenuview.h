#pragma once
// The multiplayer menu on the background's sub-windows "multiplayer_menu" and
// "multiplayer_connect_menu". The player types a name, then hosts a named game (the naming
// window), scans the local network and joins a game found, or joins a host by its address (the
// naming window again). A join shows the connection window, which logs each attempt's outcome;
// hosting and an accepted join go on to the game setup page with the new session installed.
//
// Session calls block the frame: asking the host's session type waits up to 5 s (plus 3 s for
// the disconnection), a client's connect up to 3 s plus 30 s for a decisive state.

#include <memory>
#include <set>
#include <string>

#include "engine/foundation/list.h"
#include "engine/frame/sessionconfiguration.h"
#include "engine/gui/standardlistbox.h"
#include "engine/session/sessioninfoobserver.h"
#include "game/frontend/frontendview.h"

class CFixedWindow;
class CGraphicsSet;
class CGui;
class CSession;
class TCheckBox;
template <class T>
class CButtonObserverGlue;
template <class T>
class CCheckBoxObserverGlue;

// One game a scan found: its check box "game" shows the game's name, goes down to select the
// row and up to unselect it.
class CGameNameMember : public CStandardlistboxItem
{
public:
  CGameNameMember(CSessionConfiguration const& configuration, CGui& gui, CGraphicsSet& set);
  ~CGameNameMember() override;

  void ButtonDown() { Select(); }
  void ButtonUp() { Unselect(); }
  CSessionConfiguration const& GetConfiguration() const { return m_Configuration; }

private:
  std::unique_ptr<CCheckBoxObserverGlue<CGameNameMember>> m_pDownGlue, m_pUpGlue;
  CSessionConfiguration m_Configuration;
};

class CMultiplayerMenuView : public CFrontEndView, public CSessionInfoObserver
{
public:
  // Every game session's name and port.
  static constexpr char const* LOBBY_SESSION = "LobbySession";
  static constexpr int GAME_PORT = 1632;

  CMultiplayerMenuView(CFrontEnd* frontEnd, CFixedWindow* menu, CFixedWindow* connect);
  // Leaves the session it observes (a launch tears the front end down while the session
  // lives on), then its buttons; kills the naming window.
  ~CMultiplayerMenuView() override;

  void Initialize() override {}
  void Show() override;
  void Hide() override;
  void Update() override;
  void OnProvinceClicked(CProvince const*) override {}
  void OnSessionChange(ESessionInfoType type) override;

  // Buttons.
  void Host();
  void JoinDirect();
  void CancelHosting();
  void StartHosted();
  void DoJoinDirect();
  void Join();
  void Scan();
  void Back();
  void Metaserver();
  void BackFromConnection();

  void ConnectToGame();
  // An idle session in place of any other.
  void ResetSession();

  // The address a hosted game listens on; "localhost" (the default) listens on every
  // interface. Tests give "127.0.0.1".
  static void SetHostAddress(CString const& address);
  static CString const& GetHostAddress();

  CFixedWindow* GetMenuWindow() const { return m_pMenu; }
  CFixedWindow* GetNamingWindow() const { return m_pNaming; }
  CFixedWindow* GetConnectionWindow() const { return m_pConnect; }
  bool IsShown() const;
  // The connection log's lines, oldest first.
  CList<CString> GetConnectionLog() const;
  CStandardlistbox* GetGames() const;

private:
  using Glue = CButtonObserverGlue<CMultiplayerMenuView>;

  void Log(char const* key);
  CString PlayerName() const;
  CString EditText() const;
  void Observe(CSession* session);
  void StopObserving();
  // A scan stopped and an idle session installed, when one runs.
  void StopScan();
  // The naming window's button bound to one handler and titled.
  void PromptNaming(char const* title, char const* button, Glue* bound);
  void NormalCursor() const;
  void Report();

  std::unique_ptr<Glue> m_pStartHostedGlue, m_pCancelHostingGlue, m_pHostGlue, m_pJoinGlue, m_pBackGlue,
      m_pBackFromConnectionGlue, m_pScanGlue, m_pJoinDirectGlue, m_pDoJoinDirectGlue, m_pMetaserverGlue;
  CFixedWindow* m_pMenu;     // the background's
  CFixedWindow* m_pNaming;   // owned
  CFixedWindow* m_pConnect;  // the background's
  CList<CSessionConfiguration> m_ScanList;
  CSession* m_pObserved = nullptr;
  CSession* m_pScanning = nullptr;  // compared only: the session this page's scan runs on
  int m_nReportedGames = -1;
  std::set<std::string> m_Reported;
};
