// The lobby's channel and user lists.
#include "game/frontend/channelhandler.h"

#include <cstdio>

#include "engine/foundation/ref.h"
#include "engine/gui/button.h"
#include "engine/gui/buttonobserver.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/gui.h"
#include "engine/gui/textbox.h"
#include "engine/lobby/channel.h"
#include "engine/lobby/chatmessages.h"
#include "engine/lobby/simplerequest.h"
#include "engine/session/session.h"
#include "game/frontend/chatmessagehandler.h"
#include "game/frontend/gamelist.h"
#include "game/frontend/gamesetuptext.h"

namespace
{
// The key's text with the named value in it.
CString Filled(char const* key, char const* field, CString const& value)
{
  CText text = SetupText(key);
  text.Set(CString(field), value);
  return FormatSetupText(text);
}
} // namespace

// Two glues watch the same check box, one for each direction: the down callback selects the row,
// the up callback unselects it. Without a window or check box the row exists but is not hooked up.
CChannelSelectionOption::CChannelSelectionOption(CString const& name, CGui& gui, CGraphicsSet& set)
  : CStandardlistboxItem(gui, set, CString("ChannelUserSelectionItem")), m_Name(name)
{
  using BoxGlue = CCheckBoxObserverGlue<CChannelSelectionOption>;
  m_pDownGlue = std::make_unique<BoxGlue>(*this, nullptr, &CChannelSelectionOption::ButtonDown, nullptr, nullptr);
  m_pUpGlue = std::make_unique<BoxGlue>(*this, nullptr, nullptr, &CChannelSelectionOption::ButtonUp, nullptr);
  if (CFixedWindow* window = GetWindow())
    if (CCheckBox* box = window->GetCheckbox(CString("ChannelUserSelectionButton")))
    {
      box->Attach(m_pDownGlue.get());
      box->Attach(m_pUpGlue.get());
    }
  // Peers' names are literal texts.
  ShowSetupText(GetWindow(), "button_text", CGameSelectionOption::ShownName(name));
}

CChannelSelectionOption::~CChannelSelectionOption()
{
  // The glues are members and die after this body, so they must come off the check box while they
  // still exist; otherwise it would keep pointers to dead observers.
  if (CFixedWindow* window = GetWindow())
    if (CCheckBox* box = window->GetCheckbox(CString("ChannelUserSelectionButton")))
    {
      box->Detach(m_pDownGlue.get());
      box->Detach(m_pUpGlue.get());
    }
}

// The window starts hidden, and a failed creation leaves m_pWindow null, which the other methods
// test before use. The lists stay empty until ShowOnLobby or one of the On... callbacks fills
// them.
CChannelHandler::CChannelHandler(CSession* session, CUserInfo const& user, CChatMessagehandler* chat, CGui& gui,
                                 CGraphicsSet& set, bool offline)
  : TChannelHandlerInterface(CString()), m_pSession(session), m_User(user), m_pChat(chat), m_Gui(gui), m_Set(set),
    m_bOffline(offline)
{
  using Glue = CButtonObserverGlue<CChannelHandler>;
  m_pJoinGlue = std::make_unique<Glue>(*this, &CChannelHandler::Join, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, nullptr, nullptr);
  m_pRefreshGlue = std::make_unique<Glue>(*this, &CChannelHandler::Refresh, nullptr, nullptr, nullptr, nullptr,
                                          nullptr, nullptr, nullptr, nullptr);
  m_pWindow = gui.CreateFixedWindow(CString("ChannelListActionWindow"), set);
  if (m_pWindow != nullptr)
  {
    if (TButton* button = m_pWindow->GetButton(CString("JoinButton")))
      button->Attach(m_pJoinGlue.get());
    if (TButton* button = m_pWindow->GetButton(CString("RefreshButton")))
      button->Attach(m_pRefreshGlue.get());
    m_pWindow->Hide();
  }
}

CChannelHandler::~CChannelHandler()
{
  if (m_pWindow == nullptr)
    return;
  if (TButton* button = m_pWindow->GetButton(CString("JoinButton")))
    button->Detach(m_pJoinGlue.get());
  if (TButton* button = m_pWindow->GetButton(CString("RefreshButton")))
    button->Detach(m_pRefreshGlue.get());
  // The rows go before the window, since GetChannels and GetUsers can find the lists only through
  // m_pWindow.
  for (CStandardlistbox* list : {GetChannels(), GetUsers()})
    if (list != nullptr)
      list->DeleteAndRemoveAll();
  m_pWindow->Hide();
  m_pWindow->KillWindow();
}

CStandardlistbox* CChannelHandler::GetChannels() const
{
  return m_pWindow != nullptr ? m_pWindow->GetListbox(CString("ChannelListing")) : nullptr;
}

CStandardlistbox* CChannelHandler::GetUsers() const
{
  return m_pWindow != nullptr ? m_pWindow->GetListbox(CString("ChannelUserListing")) : nullptr;
}

// Also serves as the redraw after the lists change: it shows rows added since the last call, so
// the callbacks run it again whenever the window is visible.
void CChannelHandler::Show()
{
  if (m_pWindow == nullptr)
    return;
  m_pWindow->Show();
  m_pWindow->MoveToFront();
  for (char const* name : {"JoinButton", "RefreshButton"})
    if (TButton* button = m_pWindow->GetButton(CString(name)))
      button->Show();
  for (CStandardlistbox* list : {GetChannels(), GetUsers()})
    if (list != nullptr)
    {
      list->Show();
      for (CStandardlistboxItem* row : list->GetItems())
        row->Show();
      list->UpdateGraphics();
    }
  // Everything was just shown above, so a hidden channel list has to be hidden once more; without
  // this, a user joining would bring back the channel rows and buttons.
  if (m_bChannelListHidden)
    HideChannelList();
}

void CChannelHandler::ShowOnLobby()
{
  if (m_bOffline)
    for (int i = 0; i < OFFLINE_USERS; ++i)
      AddUser(CString("TestUser"));
  else
    JoinChannel(CString(DEFAULT_CHANNEL));
  Refresh();
  // Cleared before Show, which would otherwise hide the channel list again at its end.
  m_bChannelListHidden = false;
  Show();
}

void CChannelHandler::HideChannelList()
{
  m_bChannelListHidden = true;
  if (m_pWindow == nullptr)
    return;
  if (CStandardlistbox* list = GetChannels())
  {
    for (CStandardlistboxItem* row : list->GetItems())
      row->Hide();
    list->Hide();
  }
  for (char const* name : {"JoinButton", "RefreshButton"})
    if (TButton* button = m_pWindow->GetButton(CString(name)))
      button->Hide();
}

void CChannelHandler::Hide()
{
  if (m_pWindow != nullptr)
    m_pWindow->Hide();
}

// Each answer replaces the rows. Only the names are read from the channels, so no pointer from the
// array is kept, and null entries are skipped.
void CChannelHandler::OnChannelListReceived(CArray<CChannel*>& channels)
{
  CStandardlistbox* list = GetChannels();
  if (list == nullptr)
    return;
  list->DeleteAndRemoveAll();
  for (CChannel* channel : channels)
    if (channel != nullptr)
      list->Add(new CChannelSelectionOption(channel->GetName(), m_Gui, m_Set), false);
  if (m_pWindow != nullptr && m_pWindow->IsVisible())
    Show();
}

void CChannelHandler::AddUser(CString const& name)
{
  if (CStandardlistbox* list = GetUsers())
    list->Add(new CUserSelectionOption(name, m_Gui, m_Set), false);
}

void CChannelHandler::OnUserListReceived(CArray<CString>& users, CString const& channel)
{
  // The notice tells a change of the listed channel: a join has made it current already.
  bool const again = m_bInChannel && channel == m_ListedChannel;
  // The order matters: the test above compares with the previous m_ListedChannel, so it must be
  // worked out before that is overwritten. Returning to the lobby rejoins GENERAL; if GENERAL was
  // listed already, the rows are rebuilt but no JOINED_CHANNEL notice appears.
  m_bInChannel = true;
  m_CurrentChannel = channel;
  m_ListedChannel = channel;
  if (CStandardlistbox* list = GetUsers())
    list->DeleteAndRemoveAll();
  for (CString const& user : users)
    AddUser(user);
  if (m_pWindow != nullptr)
    if (CTextBox* heading = m_pWindow->GetTextBox(CString("ChannelHeading")))
      heading->ChangeString(CGameSelectionOption::ShownName(channel));
  if (!again && m_pChat != nullptr)
    m_pChat->AddLine(Filled("JOINED_CHANNEL", "CHAN", CGameSelectionOption::ShownName(channel)));
  if (m_pWindow != nullptr && m_pWindow->IsVisible())
    Show();
}

void CChannelHandler::OnUserChange(CString const& user, CString const& channel, bool joined)
{
  // Changes in other channels do not touch the rows, and this player's own joins are announced by
  // OnUserListReceived instead.
  if (!m_bInChannel || channel != m_ListedChannel || user == m_User.GetName())
    return;
  CStandardlistbox* list = GetUsers();
  if (list == nullptr)
    return;
  CUserSelectionOption* row = nullptr;
  // The loop runs on after a match, so among rows with equal names the last one is taken.
  for (CStandardlistboxItem* item : list->GetItems())
    if (auto* each = dynamic_cast<CUserSelectionOption*>(item); each != nullptr && each->GetName() == user)
      row = each;
  if (joined)
  {
    // A user already listed gets no second row, yet the notice below is still written.
    if (row == nullptr)
      AddUser(user);
  }
  else
  {
    // A leave for a user without a row is dropped, notice included.
    if (row == nullptr)
      return;
    // The list must let go of the row before it is deleted, or it would be left holding a dead
    // pointer.
    list->Remove(row, false);
    delete row;
  }
  if (m_pChat != nullptr)
    m_pChat->AddLine(
      Filled(joined ? "USER_JOINED_CHANNEL" : "USER_LEFT_CHANNEL", "NAME", CGameSelectionOption::ShownName(user)));
  if (m_pWindow != nullptr && m_pWindow->IsVisible())
    Show();
}

void CChannelHandler::JoinChannel(CString const& channel)
{
  if (m_bOffline || m_pSession == nullptr || channel.IsEmpty())
    return;
  // Set at once, ahead of any answer. m_ListedChannel and m_bInChannel change only in
  // OnUserListReceived, so until then the current channel may differ from the one whose users are
  // shown.
  m_CurrentChannel = channel;
  m_pSession->Post(new CJoinChannel(channel, m_User.GetUserId(), CString(), m_User.GetName(), m_User.GetPass(),
                                    CRef<TChannelHandlerInterface>(this)));
}

void CChannelHandler::Join()
{
  CStandardlistbox* list = GetChannels();
  // GetHeadData needs a non-empty selection; pressing Join with nothing chosen does nothing.
  if (list == nullptr || list->GetSelected().IsEmpty())
    return;
  if (auto* row = dynamic_cast<CChannelSelectionOption*>(list->GetSelected().GetHeadData()))
    JoinChannel(row->GetName());
}

void CChannelHandler::Refresh()
{
  // Emptied at once, before the answer comes through OnChannelListReceived, so in the meantime
  // there is no row that Join could act on.
  if (CStandardlistbox* list = GetChannels())
    list->DeleteAndRemoveAll();
  if (!m_bOffline && m_pSession != nullptr)
    m_pSession->Post(new CSimpleRequest(CSimpleRequest::REQUEST_CHANNELS, m_User.GetName(), m_User.GetPass()));
}

void CChannelHandler::Report(std::set<std::string>& reported) const
{
  // Handles both lists, as a user row is also a CChannelSelectionOption and passes the cast.
  auto rows = [&reported](char const* kind, CStandardlistbox* list) {
    if (list == nullptr)
      return;
    // Counts visible rows only, from 0 at each call. With the first of three rows hidden, the
    // second is reported as channel0 and the third as channel1.
    int n = 0;
    for (CStandardlistboxItem* item : list->GetItems())
    {
      auto* row = dynamic_cast<CChannelSelectionOption*>(item);
      CFixedWindow* window = row != nullptr ? row->GetWindow() : nullptr;
      if (window == nullptr || !window->IsVisible())
        continue;
      CVector2<short> const at = window->GetPositionAtScreen();
      auto const size = window->GetSize();
      std::string const line = std::string("lobby: widget ") + kind + std::to_string(n++) + "_" +
                               CGameSelectionOption::ShownName(row->GetName()).GetStdString() + " " +
                               std::to_string(at.x) + " " + std::to_string(at.y) + " " + std::to_string(size.x) +
                               " " + std::to_string(size.y);
      // A row is printed again only when its line is new, as after a move or a change of size; one
      // that returns to a place already reported stays silent as long as the caller keeps the set.
      if (reported.insert(line).second)
        std::printf("%s\n", line.c_str());
    }
  };
  rows("channel", GetChannels());
  rows("user", GetUsers());
  std::fflush(stdout);
}
