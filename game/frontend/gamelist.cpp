/*
 * Fills the lobby's game list and passes the chosen game on to the lobby page. Refresh empties the
 * list and posts a request to the session; the answer comes back through OnGameListReceived, which
 * builds one row per open game. Pressing a row selects it, OnChange then shows its creator and
 * date, and Join hands over a copy of its record. Rows own their records, so nothing taken from a
 * row may be kept past the next refresh or reply.
 */
#include "game/frontend/gamelist.h"

#include <cstdio>
#include <string>

#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/textdatabase.h"
#include "engine/frame/settings.h"
#include "engine/frame/userinfo.h"
#include "engine/gui/button.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/gui.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/textbox.h"
#include "engine/lobby/simplerequest.h"
#include "engine/session/session.h"
#include "game/frontend/gamesetuptext.h"
#include "game/frontend/metaserverinterface.h"

// --- a row

CGameSelectionOption::CGameSelectionOption(CGameInfo* game, CGui& gui, CGraphicsSet& set)
  : CStandardlistboxItem(gui, set, CString("ChannelSelectionItem")), m_pGame(game),
    m_Glue(*this, nullptr, &CGameSelectionOption::OnDown, nullptr, nullptr)
{
  // A row without a record gets the empty name, which ShownName turns into three dots.
  CString const name = ShownName(m_pGame != nullptr ? m_pGame->GetName() : CString());
  if (CCheckBox* box = GetCheckBox())
  {
    box->SetText(name, nullptr);
    box->Attach(&m_Glue);
  }
  ShowSetupText(GetWindow(), "button_text", name);
}

CGameSelectionOption::~CGameSelectionOption()
{
  if (CCheckBox* box = GetCheckBox())
    box->Detach(&m_Glue);
}

CString CGameSelectionOption::ShownName(CString const& name)
{
  if (name.IsEmpty())
    return CString("...");
  std::string shown = name.GetStdString();
  // The colour code (0xA7) would recolour what follows: a control character here too.
  for (char& c : shown)
  {
    // Made unsigned first: where char is signed, bytes from 0x80 up are negative and would all
    // pass the test below 0x20, turning every accented letter into a question mark. As it is, a
    // tab between A and B gives A?B.
    unsigned char const byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || byte == 0xA7)
      c = '?';
  }
  return CString(shown.c_str());
}

CCheckBox* CGameSelectionOption::GetCheckBox() const
{
  CFixedWindow* window = GetWindow();
  return window != nullptr ? window->GetCheckbox(CString("ChannelSelectionButton")) : nullptr;
}

void CGameSelectionOption::OnDown()
{
  if (!IsSelected())
    Select();
}

// Lifts the check box of a row that loses the selection, so the box and the selection agree. A box
// that is already up is left alone.
void CGameSelectionOption::SetSelected(bool selected)
{
  if (!selected)
    if (CCheckBox* box = GetCheckBox())
      if (box->IsDown())
        box->SetUp();
  CStandardlistboxItem::SetSelected(selected);
}

// --- the list

CGameList::CGameList(CMetaserverInterface* lobby, CSession* session, CGraphics& graphics, CGui& gui,
                     CGraphicsSet& set, CUserInfo const& user, bool offline)
  : CGameHandlerInterface(session != nullptr ? session->GetName() : CString()), m_pSession(session), m_Gui(gui),
    m_Graphics(graphics), m_User(user), m_pLobby(lobby),
    m_RefreshGlue(*this, &CGameList::Refresh, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
    m_JoinGlue(*this, &CGameList::Join, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
    m_Set(set), m_bOffline(offline)
{
  // Each window and widget may be missing from the layout, so every later use tests for null.
  m_pActionWindow = gui.CreateFixedWindow(CString("GameListActionWindow"), set);
  if (m_pActionWindow != nullptr)
  {
    if (TButton* refresh = m_pActionWindow->GetButton(CString("RefreshButton")))
      refresh->Attach(&m_RefreshGlue);
    if (TButton* join = m_pActionWindow->GetButton(CString("JoinButton")))
      join->Attach(&m_JoinGlue);
    m_pListing = m_pActionWindow->GetListbox(CString("ChannelListing"));
  }
  if (m_pListing != nullptr)
  {
    // From here on a change of choice in the listing arrives at OnChange.
    m_pListing->Attach(this);
    m_pListing->SetSingleChoice(true);
    m_pListing->Hide();
  }
  m_pInfoWindow = gui.CreateFixedWindow(CString("GamesInfowindow"), set);
  ShowInfo(CString(), CString());
}

CGameList::~CGameList()
{
  if (m_pListing != nullptr)
  {
    // Detached before the rows go, so that emptying the listing can't call back into this object.
    // The rows go before the windows are killed, as each one still detaches its glue from its
    // check box.
    m_pListing->Detach(this);
    m_pListing->DeleteAndRemoveAll();
  }
  if (m_pInfoWindow != nullptr)
    m_pInfoWindow->KillWindow();
  if (m_pActionWindow != nullptr)
  {
    if (TButton* refresh = m_pActionWindow->GetButton(CString("RefreshButton")))
      refresh->Detach(&m_RefreshGlue);
    if (TButton* join = m_pActionWindow->GetButton(CString("JoinButton")))
      join->Detach(&m_JoinGlue);
    m_pActionWindow->KillWindow();
  }
}

void CGameList::ShowInfo(CString const& creator, CString const& date)
{
  CText text = CTextDatabase::AccessInstance()->CreateText(CString("METASERVER_GAME_INFO"));
  text.Set(CString("CREATOR"), creator);
  text.Set(CString("DATE"), date);
  ShowSetupText(m_pInfoWindow, "GameInfoBox", text.GetString(CSettings::AccessInstance()->GetTextFormatCondition()));
}

void CGameList::Show()
{
  if (m_pActionWindow != nullptr)
    m_pActionWindow->Show();
  if (m_pListing != nullptr)
    m_pListing->Show();
  if (m_pInfoWindow != nullptr)
    m_pInfoWindow->Show();
}

void CGameList::Hide()
{
  if (m_pInfoWindow != nullptr)
    m_pInfoWindow->Hide();
  if (m_pActionWindow != nullptr)
    m_pActionWindow->Hide();
  if (m_pListing != nullptr)
    m_pListing->Hide();
}

void CGameList::Refresh()
{
  // The old rows go at once, also offline, where no request follows and the list stays empty.
  if (m_pListing != nullptr)
    m_pListing->DeleteAndRemoveAll();
  if (m_bOffline || m_pSession == nullptr)
    return;
  m_pSession->Post(new CSimpleRequest(CSimpleRequest::REQUEST_OPEN_GAMES, m_User.GetName(), m_User.GetPass()));
}

// Replaces all rows with the games of the reply. Each row gets its own copy of the record, so the
// rows don't depend on the array afterwards.
void CGameList::OnGameListReceived(CArray<CGameInfo*>& games)
{
  if (m_pListing == nullptr)
    return;
  m_pListing->DeleteAndRemoveAll();
  int listed = 0, dropped = 0;
  for (int i = 0; i < games.GetSize(); ++i)
  {
    CGameInfo const* game = games[i];
    if (game == nullptr ||
        (game->GetStatus() != CGameInfo::STATUS_NEW && game->GetStatus() != CGameInfo::STATUS_PUBL_SAVED_LOBBY))
      continue;
    // Only open games reach this test, so dropped counts no others: 1003 open games give 1000 rows
    // and 3 dropped.
    if (listed == MAX_GAMES)
    {
      ++dropped;
      continue;
    }
    m_pListing->Add(new CGameSelectionOption(new CGameInfo(*game), m_Gui, m_Set), true);
    ++listed;
  }
  m_pListing->UpdateGraphics();
  if (dropped > 0)
    Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Game list: " << dropped << " games past the first "
                                                          << MAX_GAMES << " dropped" << std::endl;
}

// Null when there is no listing, nothing is selected or the row has no record, so callers may use
// GetGame without a further test.
CGameSelectionOption* CGameList::Chosen() const
{
  if (m_pListing == nullptr || m_pListing->GetSelected().IsEmpty())
    return nullptr;
  auto* row = dynamic_cast<CGameSelectionOption*>(m_pListing->GetSelected().GetHeadData());
  return row != nullptr && row->GetGame() != nullptr ? row : nullptr;
}

void CGameList::OnChange(TChoice<CStandardlistboxItem>*)
{
  // With nothing chosen the info box keeps the text it had.
  if (CGameSelectionOption* row = Chosen())
    ShowInfo(row->GetGame()->GetCreator(), row->GetGame()->GetCreatedOnString());
}

void CGameList::Join()
{
  if (m_pLobby == nullptr)
    return;
  // Offline there is no listed game to choose, so the page is called with a null record.
  if (m_bOffline)
  {
    m_pLobby->OnGameJoin(nullptr);
    return;
  }
  // The page gets a copy: the row's record dies with the next list.
  if (CGameSelectionOption* row = Chosen())
    m_pLobby->OnGameJoin(std::make_unique<CGameInfo>(*row->GetGame()));
}

void CGameList::Report(std::set<std::string>& reported) const
{
  // Prints a widget's place and size once. The whole line is the key in the set, so a widget that
  // moved or changed size is printed again.
  auto line = [&reported](std::string const& name, auto* object) {
    if (object == nullptr || !object->IsVisible())
      return;
    CVector2<short> const at = object->GetPositionAtScreen();
    auto const size = object->GetSize();
    std::string const text = "lobby: widget " + name + " " + std::to_string(at.x) + " " + std::to_string(at.y) + " " +
                             std::to_string(size.x) + " " + std::to_string(size.y);
    if (reported.insert(text).second)
      std::printf("%s\n", text.c_str());
  };
  if (m_pActionWindow == nullptr)
    return;
  for (char const* name : {"RefreshButton", "JoinButton"})
    if (TButton* button = m_pActionWindow->GetButton(CString(name)))
      line(std::string("Game") + name, button);
  if (m_pListing != nullptr)
  {
    // Counts the rows that have a window and a record. A hidden row still uses up its number,
    // though no line is printed for it.
    int n = 0;
    for (CStandardlistboxItem* item : m_pListing->GetItems())
    {
      auto* row = dynamic_cast<CGameSelectionOption*>(item);
      CFixedWindow* window = row != nullptr ? row->GetWindow() : nullptr;
      if (window == nullptr || row->GetGame() == nullptr)
        continue;
      line("game" + std::to_string(n++) + "_" + CGameSelectionOption::ShownName(row->GetGame()->GetName()).GetStdString(),
           window);
    }
  }
  std::fflush(stdout);
}
