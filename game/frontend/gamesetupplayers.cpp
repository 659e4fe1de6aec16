// The setup page of a network game: a row per player, kick and ban on the host, the chat log
// and its edit box, and the answers to the session's events (a lost host, lost players, this
// machine removed).
#include <cstdio>

#include "engine/foundation/log.h"
#include "engine/foundation/wellknownids.h"
#include "engine/graphics/font.h"
#include "engine/graphics/graphics.h"
#include "engine/gui/button.h"
#include "engine/gui/buttonobserver.h"
#include "engine/gui/editbox.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/standardlistbox.h"
#include "engine/gui/textbuffer.h"
#include "engine/session/chatbuffer.h"
#include "engine/session/chatmessage.h"
#include "engine/session/chatmessageobserver.h"
#include "engine/session/session.h"
#include "game/country/country.h"
#include "game/frontend/frontend.h"
#include "game/frontend/gamesetup.h"
#include "game/frontend/gamesetuptext.h"
#include "game/frontend/humanitem.h"
#include "game/ingame/qrvgui.h"
#include "game/rules/gamelog.h"
#include "game/screens/chatrows.h"
#include "game/screens/qrvdialog.h"
#include "game/state/controlcommands.h"
#include "game/state/gamestate.h"

namespace
{
// Scope name given to new player rows and, after each chat message, to the page's window.
constexpr char const* SCOPE = "gamesetup";
// The key's text with the player's name as a literal value: a name that is also a key stays
// the name.
CString Named(char const* key, CString const& name)
{
  // Named("PLR_CONNECT", "Anna") fetches the text of PLR_CONNECT, binds NAME to Anna and formats
  // the result.
  CText text = SetupText(key);
  text.Set(CString("NAME"), name);
  return FormatSetupText(text);
}

// Passes a null window through as a null list, so callers can hand in the result of Sub() and test
// once.
CStandardlistbox* ListOf(CFixedWindow* window, char const* name)
{
  return window != nullptr ? window->GetListbox(CString(name)) : nullptr;
}
} // namespace

// --- a player's row

CHumanItem::CHumanItem(CGui& gui, CGraphicsSet& set, CHuman const& human, CString const& type, CFrontEnd* frontEnd)
  : CStandardlistboxItem(gui, set, type), m_Human(human), m_pFrontEnd(frontEnd)
{
  // The row is its own observer: a click on the shield ends in ShieldClicked. A row window without
  // a shield is accepted and nothing is attached.
  m_pShieldGlue = std::make_unique<CButtonObserverGlue<CHumanItem>>(
      *this, &CHumanItem::ShieldClicked, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  if (TButton* shield = GetRowButton("player_shield"))
    shield->Attach(m_pShieldGlue.get());
}

// The body runs before the members and the base are destroyed, so the glue still exists while the
// shield lets go of it.
CHumanItem::~CHumanItem()
{
  if (TButton* shield = GetRowButton("player_shield"))
    shield->Detach(m_pShieldGlue.get());
}

// Null when the row has no window or its entry type lacks that button. HumanAdded relies on this
// to attach to the buttons a row really has.
TButton* CHumanItem::GetRowButton(char const* name) const
{
  CFixedWindow* window = GetWindow();
  return window != nullptr ? window->GetButton(CString(name)) : nullptr;
}

// Changes the displayed text and leaves the row's player record alone, so kick, ban and the
// reports keep using the bare name.
void CHumanItem::SetName(CString const& text)
{
  if (CFixedWindow* window = GetWindow())
    if (CInstantTextBox* box = window->GetInstantTextBox(CString("name")))
      box->ChangeString(text);
}

// Reads back what is on screen. After ContollerSet that is the name with the country in brackets,
// not the plain player name.
CString CHumanItem::GetShownName() const
{
  CFixedWindow* window = GetWindow();
  CInstantTextBox* box = window != nullptr ? window->GetInstantTextBox(CString("name")) : nullptr;
  return box != nullptr ? box->GetString() : CString();
}

// Moves the map to the capital of the country stored in this row's player record. Nothing happens
// while the player has no country, or when the country or its capital is not found.
void CHumanItem::ShieldClicked()
{
  CCountryTag const& tag = m_Human.GetCountry();
  if (!tag.IsCountry() || m_pFrontEnd == nullptr)
    return;
  if (CCountry* country = CCurrentGameState::AccessInstance().GetCountry(tag))
    if (CProvince* capital = country->GetCapitalLocation())
      m_pFrontEnd->CenterToProvince(capital);
}

// --- the page's players and chat

void CGameSetup::SetupPlayersAndChat()
{
  // This callback slot receives the clicked widget. One kick glue and one ban glue can therefore
  // serve all rows, with PlayerOfButton working out which row was meant.
  auto withWidget = [this](void (CGameSetup::*handler)(CGuiObject*)) {
    return std::make_unique<Glue>(*this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, handler, nullptr,
                                  nullptr);
  };
  // OnKick and OnBan are overloaded for a widget and for a player; the declared pointer types pick
  // the widget versions.
  void (CGameSetup::*kick)(CGuiObject*) = &CGameSetup::OnKick;
  void (CGameSetup::*ban)(CGuiObject*) = &CGameSetup::OnBan;
  m_pKickGlue = withWidget(kick);
  m_pBanGlue = withWidget(ban);
  m_pChatBuffer = std::make_unique<CChatBuffer>(nullptr, CString(), CHATBUFFER_ID);
  // OnChatMessage reads this limit back to decide when the oldest log row has to go.
  m_pChatBuffer->SetMaxRows(CHAT_ROWS);
  m_pChatMessageGlue = std::make_unique<CChatMessageObserverGlue<CGameSetup>>(*this, &CGameSetup::OnChatMessage);
  // From here on, messages arriving in the buffer are shown through OnChatMessage.
  m_pChatBuffer->Attach(m_pChatMessageGlue.get());
  // Of the three callbacks only the last is used, and it sends the typed line.
  m_pChatEditGlue =
      std::make_unique<CTextBufferObserverGlue<CGameSetup>>(*this, nullptr, nullptr, &CGameSetup::SendChatMessage);
  if (m_pWindow != nullptr)
    if (CEditBox* edit = m_pWindow->GetEditBox(CString("lobby_chat_edit")))
      edit->Attach(m_pChatEditGlue.get());
}

// Undoes SetupPlayersAndChat. Whatever holds one of the page's glues is detached or deleted here,
// while the glues still exist.
void CGameSetup::TearDownPlayersAndChat()
{
  if (m_pWindow != nullptr)
    if (CEditBox* edit = m_pWindow->GetEditBox(CString("lobby_chat_edit")))
      edit->Detach(m_pChatEditGlue.get());
  // The rows' kick and ban buttons hold this page's glues: the rows go first.
  if (CStandardlistbox* list = ListOf(Sub("multiplayer"), "multiplayer_list"))
    list->DeleteAndRemoveAll();
  // The observer is detached before the buffer is destroyed. SendChatMessage tests the buffer for
  // null, so it does nothing after this.
  if (m_pChatBuffer != nullptr)
    m_pChatBuffer->Detach(m_pChatMessageGlue.get());
  m_pChatBuffer.reset();
}

// Finds a row by session id, not by name, so two players with the same name stay apart. Items that
// are not player rows are skipped, and a missing list gives null.
CHumanItem* CGameSetup::FindPlayerRow(int machine) const
{
  if (CStandardlistbox* list = ListOf(Sub("multiplayer"), "multiplayer_list"))
    for (CStandardlistboxItem* item : list->GetItems())
      if (auto* row = dynamic_cast<CHumanItem*>(item); row != nullptr && row->GetHuman().GetSessionID() == machine)
        return row;
  return nullptr;
}

// Builds the row, fills it, adds it to the list, then announces the player and offers a save that
// is already prepared. A game played alone has no player rows.
void CGameSetup::HumanAdded(CHuman& human)
{
  if (GetState() == LOBBY_SINGLEPLAYER)
    return;
  CStandardlistbox* list = ListOf(Sub("multiplayer"), "multiplayer_list");
  if (list == nullptr)
    return;
  // Kick and ban belong on the host's rows for other players. If the host has session id 0, its
  // own row is a "multiplayer_entry" and a joiner with id 2 gets "multiplayer_entry_server". On a
  // client all rows are plain.
  bool const plain = GetState() == LOBBY_CLIENT || human.GetSessionID() == m_LocalHuman.GetSessionID();
  auto* row = new CHumanItem(GetFrontEnd()->GetGui(), GetFrontEnd()->GetSet(), human,
                             CString(plain ? "multiplayer_entry" : "multiplayer_entry_server"), GetFrontEnd());
  if (!plain)
  {
    if (TButton* kick = row->GetRowButton("button_kick"))
      kick->Attach(m_pKickGlue.get());
    if (TButton* ban = row->GetRowButton("button_ban"))
      ban->Attach(m_pBanGlue.get());
  }
  row->SetName(human.GetName());
  // The shield starts with the index of a default country tag; ContollerSet puts in the real one
  // once the player has a country.
  if (CFixedWindow* window = row->GetWindow())
    if (TButton* shield = window->GetButton(CString("player_shield")))
      shield->SetCustomValue(CCountryTag().GetIndex());
  list->Add(row, true);
  row->SetScope(CString(SCOPE));
  // A player can join while the page is hidden, so the new row takes over the page's visibility.
  if (IsShown())
    row->Show();
  else
    row->Hide();
  ShowSystemMessage(Named("PLR_CONNECT", human.GetName()));
  // Does nothing unless this machine is the host and still holds a packed save.
  SendSaveToLatePlayer(human);
}

void CGameSetup::HumanRemoved(CHuman& human)
{
  if (GetState() == LOBBY_SINGLEPLAYER)
    return;
  if (CHumanItem* row = FindPlayerRow(human.GetSessionID()))
  {
    // The row leaves the list before it is deleted, so the list never holds a pointer to a freed
    // row. The list cannot be null here, because the row was just found in it.
    ListOf(Sub("multiplayer"), "multiplayer_list")->Remove(row, true);
    delete row;
  }
  ShowSystemMessage(Named("PLR_DISC", human.GetName()));
  // A player who comes back is reported again.
  m_ReportedPlayers.clear();
}

// Brings a player's row in line with the country now chosen: the shield, the stored record and the
// shown name.
void CGameSetup::ContollerSet(CHuman& human)
{
  if (GetState() == LOBBY_SINGLEPLAYER)
    return;
  CStandardlistbox* list = ListOf(Sub("multiplayer"), "multiplayer_list");
  if (list == nullptr)
    return;
  for (CStandardlistboxItem* item : list->GetItems())
  {
    auto* row = dynamic_cast<CHumanItem*>(item);
    if (row == nullptr || row->GetHuman().GetSessionID() != human.GetSessionID())
      continue;
    if (TButton* shield = row->GetRowButton("player_shield"))
      shield->SetCustomValue(human.GetCountry().GetIndex());
    // ShieldClicked reads the country from this record, so without the update a click would still
    // go to the previous country.
    row->GetHuman().SetCountry(human.GetCountry());
    // Anna playing Sweden is shown as "Anna (Sweden)".
    row->SetName(human.GetName() + " (" + human.GetCountry().GetName() + ")");
  }
}

// The player whose row holds the clicked button of that name; false for none.
bool CGameSetup::PlayerOfButton(CGuiObject* button, char const* name, CHuman& human) const
{
  // The button is recognised by its address, compared with the button of that name in each row.
  // The output is written only when a row matches.
  if (CStandardlistbox* list = ListOf(Sub("multiplayer"), "multiplayer_list"))
    for (CStandardlistboxItem* item : list->GetItems())
      if (auto* row = dynamic_cast<CHumanItem*>(item); row != nullptr && row->GetRowButton(name) == button)
      {
        human = row->GetHuman();
        return true;
      }
  return false;
}

void CGameSetup::OnKick(CGuiObject* button)
{
  // A copy of the player is taken, so the work that follows does not depend on the row staying in
  // the list.
  CHuman human;
  if (PlayerOfButton(button, "button_kick", human))
    OnKick(human);
}

void CGameSetup::OnBan(CGuiObject* button)
{
  CHuman human;
  if (PlayerOfButton(button, "button_ban", human))
    OnBan(human);
}

void CGameSetup::OnKick(CHuman const& human)
{
  CSession* session = GetSession();
  // Session ids are signed here but unsigned in the session: -1 would turn into 4294967295 in the
  // cast, so negative ids are refused first.
  if (session == nullptr || human.GetSessionID() < 0)
    return;
  session->KickUser(static_cast<uint32_t>(human.GetSessionID()));
  Post(new CAddPlayer(human.GetName(), human.GetSessionID(), false));
  // Goes out as a posted command through the chat buffer, whereas ShowSystemMessage writes
  // straight into this page's log.
  Post(new CChatBuffer::CSendChatMessage(new CSystemMessage(Named("PLAYER_KICKED", human.GetName())),
                                         m_pChatBuffer.get(), CString()));
}

void CGameSetup::OnBan(CHuman const& human)
{
  CSession* session = GetSession();
  if (session == nullptr || human.GetSessionID() < 0)
    return;
  // The ban is given before the kick, so it is already in place when the player is dropped.
  session->BanUser(static_cast<uint32_t>(human.GetSessionID()));
  session->KickUser(static_cast<uint32_t>(human.GetSessionID()));
  Post(new CAddPlayer(human.GetName(), human.GetSessionID(), false));
  Post(new CChatBuffer::CSendChatMessage(new CSystemMessage(Named("PLAYER_BANNED", human.GetName())),
                                         m_pChatBuffer.get(), CString()));
}

// Called by the edit box's glue. The line is posted rather than written to the log here; it
// appears when the chat buffer reports it to OnChatMessage.
void CGameSetup::SendChatMessage()
{
  CEditBox* edit = m_pWindow != nullptr ? m_pWindow->GetEditBox(CString("lobby_chat_edit")) : nullptr;
  if (edit == nullptr || m_pChatBuffer == nullptr)
    return;
  CString const text = edit->GetString();
  // Trimming serves the test alone: three blanks send nothing, while " hi " is sent with its
  // blanks.
  if (text.Trim().IsEmpty())
    return;
  Post(new CChatBuffer::CSendChatMessage(new CStandardChatMessage(text, m_LocalHuman.GetName()), m_pChatBuffer.get(),
                                         CString()));
  edit->SetString(CString());
  // The box is redrawn after being emptied, so the sent text does not stay visible.
  edit->UpdateEditSprite();
}

// Shows a line on this machine without posting it. The message lives on the stack, so
// OnChatMessage must not keep the pointer beyond the call.
void CGameSetup::ShowSystemMessage(CString const& text)
{
  CSystemMessage message(text);
  OnChatMessage(&message);
}

void CGameSetup::OnChatMessage(CChatMessage* message)
{
  CStandardlistbox* log = ListOf(m_pWindow, "chatlog");
  if (log == nullptr || message == nullptr)
    return;
  // One message can become several rows when it is long, and each row is printed and logged as its
  // own line.
  for (std::string const& line : AddChatRows(GetFrontEnd()->GetGui(), GetFrontEnd()->GetSet(), GetFrontEnd()->GetGraphics(),
                                             *log, CString("lobby_chat_text"), message->GetMsg()))
  {
    // The rows may carry formatting, so the output for the console and the log uses the plain
    // text.
    CString const plain = CChatMessage::PlainText(CString(line.c_str()));
    std::printf("setup: chat %s\n", plain.GetCharPtr());
    Log(__FILE__, __LINE__, LOG_GAME) << "Chat: " << plain << std::endl;
  }
  if (m_pChatBuffer != nullptr && log->GetNumberOfItems() > m_pChatBuffer->GetMaxRows())
    if (CStandardlistboxItem* oldest = log->GetItems().GetHeadData())
    {
      log->Remove(oldest, true);
      delete oldest;
    }
  // Chat belongs to network games, so the log stays hidden in a game played alone even when the
  // page is shown.
  if (IsShown() && GetState() != LOBBY_SINGLEPLAYER)
    log->Show();
  else
    log->Hide();
  // The window needs no null test: the log was found through it.
  m_pWindow->SetScope(CString(SCOPE));
  // Done after rows were added and removed, so the newest line is in view.
  log->SetScrollbarToMax();
  std::fflush(stdout);
}

void CGameSetup::ShowKickedDialog()
{
  CSession* session = GetSession();
  auto* dialog = new CQRVDialog(GetFrontEnd(), CString("DefaultInfoDialog"));
  dialog->SetTitle(CString());
  // The session state tells a ban from a kick. Without a session the text is the one for a kick.
  dialog->SetDescription(
      SetupString(session != nullptr && session->GetState() == SESSION_BANNED ? "BANNED" : "YOUKICKED"));
  TButton* agree = dialog->GetAgreeButton();
  // Agreeing runs the page's back glue, the same object the page holds for going back.
  if (agree != nullptr)
    agree->Attach(m_pBackGlue.get());
  dialog->Show();
  dialog->MoveToFront();
  // Where the agree button stands once the dialog is in front, for the window tests.
  if (agree != nullptr)
  {
    CVector2<short> const at = agree->GetPositionAtScreen();
    CVector2<short> const size = agree->GetSize();
    std::printf("setup: kicked dialog %d %d %d %d\n", at.x, at.y, size.x, size.y);
  }
  // The dialog is handed to the front end for updating and is not deleted here.
  GetFrontEnd()->AddUpdateable(dialog);
}

void CGameSetup::OnSessionChange(ESessionInfoType type)
{
  CSession* session = GetSession();
  switch (type)
  {
  case INFO_RUNNING:
  case INFO_SYNCH_ARRIVED:
    break;
  case INFO_SERVER_LOST:
    // Makes the loss count once. INFO_KICKED also clears the flag, so a lost server reported after
    // a kick adds no second message and no second PostLobbyJoin.
    if (m_bConnected == 1)
    {
      ShowSystemMessage(SetupString("SERVER_LOST"));
      m_bConnected = 0;
      PostLobbyJoin(false);
    }
    break;
  case INFO_MACHINES_LOST:
    if (session != nullptr)
    {
      CCurrentGameState& state = CCurrentGameState::AccessInstance();
      for (uint32_t machine : session->ReadLostClients())
      {
        CHuman const* human = state.FindHuman(static_cast<int>(machine));
        // Ids the game state does not know, or players without a session id, have nothing to
        // remove or announce.
        if (human == nullptr || human->GetSessionID() == -1)
          continue;
        // The pointer leads into the game state, which the posted commands may change, so the name
        // and id are taken from a copy.
        CHuman const lost(*human);
        Post(new CAddPlayer(lost.GetName(), lost.GetSessionID(), false));
        Post(new CChatBuffer::CSendChatMessage(new CSystemMessage(SetupString("LOST_PLR") + " " + lost.GetName()),
                                               m_pChatBuffer.get(), CString()));
      }
    }
    break;
  case INFO_KICKED:
    // The chat line is the same for a kick and a ban; the dialog below makes the difference.
    ShowSystemMessage(SetupString("YOUKICKED"));
    m_bConnected = 0;
    ShowKickedDialog();
    PostLobbyJoin(false);
    break;
  default:
    Log(__FILE__, __LINE__, LOG_ERROR) << "Unhandled network notification " << static_cast<int>(type) << std::endl;
    break;
  }
}

void CGameSetup::ReportNetwork()
{
  // "setup: player NAME X Y W H [kick] [ban]" once per place for the window tests.
  CStandardlistbox* list = ListOf(Sub("multiplayer"), "multiplayer_list");
  if (list == nullptr || !IsShown())
    return;
  auto place = [this](std::string const& name, auto* widget) {
    if (widget == nullptr || !widget->IsVisible())
      return;
    CVector2<short> const at = widget->GetPositionAtScreen();
    std::string const line = "setup: widget " + name + " " + std::to_string(at.x) + " " + std::to_string(at.y) + " 8 8";
    // The whole line is the key: an unmoved widget is printed once, and one that moved is printed
    // again with its new place. HumanRemoved empties the set, so everything is then reported
    // afresh.
    if (m_ReportedPlayers.insert(line).second)
      std::printf("%s\n", line.c_str());
  };
  if (CEditBox* edit = m_pWindow->GetEditBox(CString("lobby_chat_edit")); edit != nullptr && edit->IsVisible())
  {
    // The edit box's own position is relative to the window, so the origin is added: a window at
    // 100,50 and a box at 20,300 give "120 350 40 20".
    CVector2<short> const origin = m_pWindow->GetPositionAtScreen(), at = edit->GetPosition();
    std::string const line = "setup: widget lobby_chat_edit " + std::to_string(origin.x + at.x) + " " +
                             std::to_string(origin.y + at.y) + " 40 20";
    if (m_ReportedPlayers.insert(line).second)
      std::printf("%s\n", line.c_str());
  }
  place("option_button", m_pWindow->GetButton(CString("option_button")));
  for (CStandardlistboxItem* item : list->GetItems())
  {
    auto* row = dynamic_cast<CHumanItem*>(item);
    CFixedWindow* window = row != nullptr ? row->GetWindow() : nullptr;
    CInstantTextBox* name = window != nullptr ? window->GetInstantTextBox(CString("name")) : nullptr;
    if (name == nullptr || !name->IsVisible())
      continue;
    CVector2<short> const at = name->GetPositionAtScreen();
    // A host's row reads like "setup: player Anna 40 120 button_kick 200 120 button_ban 220 120".
    // A plain row ends after the first two numbers, since it has no such buttons.
    std::string line = "setup: player " + row->GetHuman().GetName().GetStdString() + " " + std::to_string(at.x) + " " +
                       std::to_string(at.y);
    for (char const* button : {"button_kick", "button_ban"})
      if (TButton* widget = row->GetRowButton(button); widget != nullptr && widget->IsVisible())
      {
        CVector2<short> const place = widget->GetPositionAtScreen();
        line += std::string(" ") + button + " " + std::to_string(place.x) + " " + std::to_string(place.y);
      }
    if (m_ReportedPlayers.insert(line).second)
      std::printf("%s\n", line.c_str());
  }
}
