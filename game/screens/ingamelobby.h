#pragma once
// The lobby of a network game launched from the setup page: a window over the paused game where
// the players meet again. The host listens again on the lobby port; every other machine tries to
// reach it every few seconds until it is connected or banned. A row per expected player lights
// up when that player's machine arrives; the host may kick a player (whose country goes to the
// computer) and, once nobody is awaited, start the game on every machine. The players chat in
// the lobby until the start.
//
// Registered under INGAMELOBBY, the same id on every machine, so that a "playerconnected" made
// on one machine reaches the lobby of every machine that executes it.

#include <memory>
#include <string>

#include "engine/foundation/list.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/string.h"
#include "engine/gui/standardlistbox.h"
#include "engine/session/sessioninfoobserver.h"
#include "game/country/countrytag.h"
#include "game/state/lobbyinterface.h"

class CChatBuffer;
class CChatMessage;
class CCommand;
class CClock;
class CFixedWindow;
class CGuiObject;
class CInGameIdler;
class CMultiplayerConfiguration;
class CSession;
class TButton;
template <class T>
class CButtonObserverGlue;
template <class T>
class CChatMessageObserverGlue;
template <class T>
class CTextBufferObserverGlue;

// One player's row: a copy of the player's name and machine id (the human it stands for may be
// removed from the game while the row lives), the name, the country's shield and, on the host's
// rows of the other players, the kick button.
class CLobbyHumanItem : public CStandardlistboxItem
{
public:
  CLobbyHumanItem(CGui& gui, CGraphicsSet& set, bool hideKick, CString const& name, int machineId);
  // Shows the row as a row does, without the kick button when it has none.
  void Show() override;

  CString const& GetName() const { return m_Name; }
  int GetMachineID() const { return m_nMachineID; }
  void SetMachineID(int id) { m_nMachineID = id; }
  bool HidesKick() const { return m_bHideKick; }
  TButton* GetRowButton(char const* name) const;
  // "REB" stands for no country and for "XXX".
  void SetShield(CCountryTag const& country);
  // Dim while the player is awaited.
  void SetHere(bool here);

private:
  bool m_bHideKick;
  CString m_Name;
  int m_nMachineID;
};

class CIngameLobby : public CReferenceObject, public CIngameLobbyInterface, public CSessionInfoObserver
{
public:
  // The lobby port and session name the configuration is given in place.
  static constexpr int LOBBY_PORT = 1633;
  static constexpr char const* LOBBY_SESSION = "ingame_session";
  // Seconds between two connection attempts.
  static constexpr double RETRY_SECONDS = 5.0;

  // Builds the window hidden, the lobby session (connected and made the game's when hosting)
  // and a row per player of the game.
  CIngameLobby(CMultiplayerConfiguration& configuration, CChatBuffer* chat);
  ~CIngameLobby() override;
  CIngameLobby(CIngameLobby const&) = delete;
  CIngameLobby& operator=(CIngameLobby const&) = delete;

  // Once per frame: a connection attempt when due, the rows of removed players dropped, the
  // start button by the awaited list.
  void Update();
  void Show();
  void Hide();
  bool IsShown() const;
  bool GameStarted() const { return m_bStarted; }
  // The start executed: chat from now on goes to the game's own chat only. Whether the lobby
  // was observing the chat.
  bool OnGameStart();

  void PlayerArrived(CString const& name, int machineId) override;
  void PlayerLeft(CString const& name, int machineId) override;
  void OnSessionChange(ESessionInfoType type) override;

  void OnChatMessage(CChatMessage* message);
  void SendChatMessage();
  void Start();
  void Back();
  void OnPlayerKick(CGuiObject* button);
  // The kick of the player of that name (host only).
  void RemovePlayer(CString const& name);

  CFixedWindow* GetWindow() const { return m_pWindow; }
  CSession* GetLobbySession() const { return m_pSession; }
  CList<CString> const& GetAwaited() const { return m_Awaited; }
  bool IsConnected() const { return m_bConnected; }
  CLobbyHumanItem* FindRow(CString const& name) const;
  // What the chat log shows, one text per row, for the tests.
  CList<CString> GetChatLines() const;

private:
  void ShowStatus(char const* key);
  void Attempt();
  void NewSession();
  void Post(CCommand* command);
  bool IsHosting() const;
  CStandardlistbox* List(char const* name) const;
  // Drops the rows of players the game no longer holds.
  void DropRemovedPlayers();
  void Report();
  CString LocalLine(char const* what) const;

  CFixedWindow* m_pWindow = nullptr;  // the interface's
  CChatBuffer* m_pChat;
  std::unique_ptr<CChatMessageObserverGlue<CIngameLobby>> m_pChatGlue;
  std::unique_ptr<CTextBufferObserverGlue<CIngameLobby>> m_pEditGlue;
  std::unique_ptr<CButtonObserverGlue<CIngameLobby>> m_pKickGlue, m_pStartGlue, m_pBackGlue;
  CInGameIdler* m_pIdler = nullptr;
  CList<CString> m_Awaited;
  std::unique_ptr<CClock> m_pClock;
  CSession* m_pSession = nullptr;
  bool m_bSessionHandedOver = false;
  bool m_bObservingSession = false;
  bool m_bObservingChat = false;
  bool m_bConnected = false;
  bool m_bStarted = false;
  CMultiplayerConfiguration& m_Configuration;
  std::string m_Reported;      // the widget lines printed, for the window tests
  std::string m_ReportedRows;  // the rows as last printed
};
