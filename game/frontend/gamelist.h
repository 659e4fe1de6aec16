#pragma once
// The online lobby page's list of announced games: one row per game that is open to join (new,
// or a saved game offered publicly), the creator and date of the chosen one, a refresh and a
// join button. The lobby's game-list reply reaches it under METASERVER_GAMEHANDLER in the
// lobby session; what the reply holds is outside input: at most MAX_GAMES rows, names shown
// as they are (never looked up as text keys) with control characters replaced.

#include <memory>

#include "engine/gui/buttonobserver.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/option.h"
#include "engine/gui/standardlistbox.h"
#include "engine/frame/userinfo.h"
#include "engine/lobby/gamehandlerinterface.h"

#include <set>
#include <string>

class CFixedWindow;
class CGraphics;
class CGraphicsSet;
class CGui;
class CMetaserverInterface;
class CSession;

// One listed game; owns its copy of the record.
class CGameSelectionOption : public CStandardlistboxItem
{
public:
  CGameSelectionOption(CGameInfo* game, CGui& gui, CGraphicsSet& set);
  ~CGameSelectionOption() override;

  // The row's check box went down: the row is chosen.
  void OnDown();
  void SetSelected(bool selected) override;

  CGameInfo const* GetGame() const { return m_pGame.get(); }
  CCheckBox* GetCheckBox() const;
  // The name as a row shows it: "..." for none, a control character as "?".
  static CString ShownName(CString const& name);

private:
  std::unique_ptr<CGameInfo> m_pGame;
  CCheckBoxObserverGlue<CGameSelectionOption> m_Glue;
};

class CGameList : public CGameHandlerInterface, public CChoiceObserver<CStandardlistboxItem>
{
public:
  // The most rows one reply makes; the rest is logged and dropped.
  static constexpr int MAX_GAMES = 1000;

  // lobby: the page that joins; session: the lobby session (its name registers this list);
  // offline: the page works over a local session only. The user is a copy: the login handler's
  // record goes with the next login while the list lives on.
  CGameList(CMetaserverInterface* lobby, CSession* session, CGraphics& graphics, CGui& gui, CGraphicsSet& set,
            CUserInfo const& user, bool offline);
  ~CGameList() override;

  void Show();
  void Hide();
  void Refresh();
  void Join();
  void OnGameListReceived(CArray<CGameInfo*>& games) override;
  void OnChange(TChoice<CStandardlistboxItem>* choice) override;

  CStandardlistbox* GetListbox() const { return m_pListing; }
  CFixedWindow* GetActionWindow() const { return m_pActionWindow; }
  CFixedWindow* GetInfoWindow() const { return m_pInfoWindow; }
  // "lobby: widget" lines for the buttons and the rows ("gameN_NAME").
  void Report(std::set<std::string>& reported) const;

private:
  using Glue = CButtonObserverGlue<CGameList>;
  void ShowInfo(CString const& creator, CString const& date);
  CGameSelectionOption* Chosen() const;

  CStandardlistbox* m_pListing = nullptr; // the action window's
  CSession* m_pSession;
  CGui& m_Gui;
  CGraphics& m_Graphics;
  CUserInfo m_User;
  CFixedWindow* m_pActionWindow = nullptr;
  CMetaserverInterface* m_pLobby;
  Glue m_RefreshGlue, m_JoinGlue;
  CGraphicsSet& m_Set;
  bool m_bOffline;
  CFixedWindow* m_pInfoWindow = nullptr;
};
