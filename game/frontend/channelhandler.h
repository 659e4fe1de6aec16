#pragma once
// The lobby's channel list and the users of the current channel, in the window
// "ChannelListActionWindow": a row per channel and per user (a check box showing the name as a
// literal text), Join for the chosen channel, Refresh for a new listing. Joins and leaves of
// others in the current channel become notices in the chat window.

#include <memory>
#include <set>
#include <string>

#include "engine/frame/userinfo.h"
#include "engine/gui/standardlistbox.h"
#include "engine/lobby/lobbyhandlers.h"

class CChatMessagehandler;
class CFixedWindow;
class CGraphicsSet;
class CGui;
class CSession;
template <class T>
class CButtonObserverGlue;
template <class T>
class CCheckBoxObserverGlue;

// A row of either list: the name, chosen by its check box.
class CChannelSelectionOption : public CStandardlistboxItem
{
public:
  CChannelSelectionOption(CString const& name, CGui& gui, CGraphicsSet& set);
  ~CChannelSelectionOption() override;
  CString const& GetName() const { return m_Name; }
  void ButtonDown() { Select(); }
  void ButtonUp() { Unselect(); }

private:
  CString m_Name;
  std::unique_ptr<CCheckBoxObserverGlue<CChannelSelectionOption>> m_pDownGlue, m_pUpGlue;
};

class CUserSelectionOption : public CChannelSelectionOption
{
public:
  using CChannelSelectionOption::CChannelSelectionOption;
};

class CChannelHandler : public TChannelHandlerInterface
{
public:
  static constexpr char const* DEFAULT_CHANNEL = "GENERAL";
  // Rows an offline lobby shows in the user list at each showing.
  static constexpr int OFFLINE_USERS = 15;

  // The user is a copy: the login handler's record goes with the next login. Offline, nothing
  // is posted.
  CChannelHandler(CSession* session, CUserInfo const& user, CChatMessagehandler* chat, CGui& gui, CGraphicsSet& set,
                  bool offline = false);
  ~CChannelHandler() override;

  void OnChannelListReceived(CArray<CChannel*>& channels) override;
  void OnUserListReceived(CArray<CString>& users, CString const& channel) override;
  void OnUserChange(CString const& user, CString const& channel, bool joined) override;

  // The lobby page shows its main window: online the player goes back to the default channel
  // and the channel list is asked for again; offline fifteen more stand-in users are listed.
  void ShowOnLobby();
  void Show();
  void Hide();
  // The channel rows and their buttons hidden; the users stay.
  void HideChannelList();
  // Buttons.
  void Join();
  void Refresh();
  // Posts the join of the channel, which becomes the current one.
  void JoinChannel(CString const& channel);
  CString const& GetCurrentChannel() const { return m_CurrentChannel; }
  bool IsInChannel() const { return m_bInChannel; }
  CFixedWindow* GetWindow() const { return m_pWindow; }
  CStandardlistbox* GetChannels() const;
  CStandardlistbox* GetUsers() const;
  // "lobby: widget" lines for the rows.
  void Report(std::set<std::string>& reported) const;

private:
  void AddUser(CString const& name);

  CSession* m_pSession;
  CUserInfo m_User;
  CChatMessagehandler* m_pChat;
  CGui& m_Gui;
  CGraphicsSet& m_Set;
  CFixedWindow* m_pWindow = nullptr;
  CString m_CurrentChannel;
  // The channel the user rows are of.
  CString m_ListedChannel;
  bool m_bInChannel = false;
  bool m_bOffline = false;
  bool m_bChannelListHidden = false;
  std::unique_ptr<CButtonObserverGlue<CChannelHandler>> m_pJoinGlue, m_pRefreshGlue;
};
