// The in-game chat of a network game: the recipients' window opened with Tab, the line sent as
// a session command to every machine, and the lines that reach this machine shown in the chat
// list, where they fade out one by one.

#include <cmath>
#include <string>

#include "engine/foundation/referenceobject.h"
#include "engine/foundation/wellknownids.h"
#include "engine/graphics/font.h"
#include "engine/gui/button.h"
#include "engine/gui/buttonobserver.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/editbox.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/icon.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/positiontype.h"
#include "engine/gui/standardlistbox.h"
#include "engine/session/chatbuffer.h"
#include "engine/session/chatmessage.h"
#include "engine/session/session.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/qrvgui.h"
#include "game/messages/message.h"
#include "game/messages/messagehandler.h"
#include "game/state/gamestate.h"
#include "game/worldmap/qrvgraphics.h"

namespace
{
// Gives null both for a missing menu bar and for a menu bar without the window, so callers have
// one pointer to test for the two cases.
CFixedWindow* ChatWindow(CFixedWindow* menuBar)
{
  return menuBar != nullptr ? menuBar->GetSubWindow(CString("chat_window")) : nullptr;
}

// Reads a place or a step between places from the interface's own layout data. A name that is
// unknown or is no position type gives (0, 0); used as a step, that puts the entries on top of
// each other.
CVector2<short> LayoutStep(CQRVGui& gui, char const* name)
{
  auto* type = dynamic_cast<CPositionType*>(gui.GetGuiType(CString(name)));
  CPoint<int> const at = type != nullptr ? type->GetPosition() : CPoint<int>(0, 0);
  return CVector2<short>(static_cast<short>(at.x), static_cast<short>(at.y));
}

// A shield that is up means its player receives the line, one that is down leaves the player out.
// The methods below that set or read the shields keep to this sense.
CCheckBox* ShieldBox(CFixedWindow* entry)
{
  return entry != nullptr ? entry->GetCheckbox(CString("shield")) : nullptr;
}

// Does nothing for a null entry or one whose layout has no strike-out icon, so callers need not
// ask which kind of entry they hold.
void ShowStrikeOut(CFixedWindow* entry, bool shown)
{
  if (CQRIcon* icon = entry != nullptr ? entry->GetIcon(CString("minishield_strikeout")) : nullptr)
  {
    if (shown)
      icon->Show();
    else
      icon->Hide();
  }
}

// The two countries are at war, or allied.
CDiplomacyStatus* Relation(CCountryTag const& own, CCountryTag const& other)
{
  // Null comes back when either tag is no country, so callers test the pointer before they ask it
  // about an alliance or a war.
  CCountry* country = own.IsCountry() ? own.GetCountry() : nullptr;
  return country != nullptr && other.IsCountry() ? country->GetRelation(other) : nullptr;
}

// A sender index the sending machine chose is a country only within the database.
bool IsCountryIndex(int index)
{
  // Without a database no index passes. With 200 countries 0 to 199 are valid, while -1 and 200
  // are refused.
  CCountryDataBase const* countries = CCountryDataBase::AccessInstance();
  return countries != nullptr && index >= 0 && index < countries->GetNumberOfCountries();
}
} // namespace

// The window's visibility is the state itself. No separate flag has to be kept in step when
// something else hides the window.
bool CInGameIdler::IsChatOpen() const
{
  CFixedWindow* chat = ChatWindow(m_pMenuBar);
  return chat != nullptr && chat->IsVisible();
}

void CInGameIdler::ToggleChat()
{
  if (IsChatOpen())
    OnChatClose();
  else
    OpenChat();
}

// Called each frame of a running network game, so the flag makes all calls after the first return
// at once. The observers made here are what OpenChat hangs on its shields and names, which is why
// it refuses to open before this has run.
void CInGameIdler::ConnectChat()
{
  if (m_bChatConnected || !IsMultiplayer())
    return;
  if (m_pChatBuffer == nullptr)
  {
    // DisconnectChat keeps the buffer, so a later connect attaches a new observer to the same one
    // instead of making a second buffer.
    m_pChatBuffer = std::make_unique<CChatBuffer>(nullptr, CString(), CHATBUFFER_ID);
    m_pChatBuffer->SetMaxRows(CHAT_ROWS);
  }
  m_pChatGlue = std::make_unique<CChatMessageObserverGlue<CInGameIdler>>(*this, &CInGameIdler::OnChatMessage);
  m_pChatBuffer->Attach(m_pChatGlue.get());
  m_pChatTextGlue =
      std::make_unique<CTextBufferObserverGlue<CInGameIdler>>(*this, nullptr, nullptr, &CInGameIdler::SendChatMessage);
  if (CFixedWindow* chat = ChatWindow(m_pMenuBar))
  {
    if (CEditBox* edit = chat->GetEditBox(CString("chat_message")))
      edit->Attach(m_pChatTextGlue.get());
    using Glue = CButtonObserverGlue<CInGameIdler>;
    // The glue is stored before the button is looked up. The container holds pointers, so the
    // address given to Attach stays the same when it grows; a button the window lacks just leaves
    // its glue unattached.
    auto bind = [&](char const* name, void (CInGameIdler::*click)()) {
      m_ChatGlue.push_back(
          std::make_unique<Glue>(*this, click, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
      if (TButton* button = chat->GetButton(CString(name)))
        button->Attach(m_ChatGlue.back().get());
    };
    bind("closebutton", &CInGameIdler::OnChatClose);
    bind("all", &CInGameIdler::OnChatAll);
    bind("none", &CInGameIdler::OnChatNone);
    bind("allies", &CInGameIdler::OnChatAllies);
    bind("enemies", &CInGameIdler::OnChatEnemies);
  }
  // One observer for down and one for up serve all shields. Their handlers are not told which
  // shield changed, so they read all of them again; the name observer's handler does get the
  // object clicked.
  m_pShieldDownGlue = std::make_unique<CCheckBoxObserverGlue<CInGameIdler>>(*this, nullptr, &CInGameIdler::OnChatshieldDown,
                                                                            nullptr, nullptr);
  m_pShieldUpGlue = std::make_unique<CCheckBoxObserverGlue<CInGameIdler>>(*this, nullptr, nullptr,
                                                                          &CInGameIdler::OnChatshieldUp, nullptr);
  m_pChatNameGlue = std::make_unique<CButtonObserverGlue<CInGameIdler>>(
      *this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &CInGameIdler::OnChatName, nullptr, nullptr);
  m_fLastChatTime = GetClock()->GetTime();
  m_bChatConnected = true;
}

// The entries belong to the chat window as attached objects, so only the list of pointers is
// emptied here. Clearing the flag lets the next ConnectChat set up the observers again.
void CInGameIdler::DisconnectChat()
{
  m_ChatEntries.RemoveAll();
  if (m_pChatBuffer != nullptr && m_pChatGlue != nullptr)
    m_pChatBuffer->Detach(m_pChatGlue.get());
  m_bChatConnected = false;
}

void CInGameIdler::OpenChat()
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CFixedWindow* chat = ChatWindow(m_pMenuBar);
  if (!IsMultiplayer() || chat == nullptr || !m_bChatConnected)
    return;
  // The log window gives way while the chat is open. m_bLogOpen is left alone, and from it
  // OnChatClose knows whether to show the log again.
  if (CFixedWindow* log = m_pMenuBar->GetSubWindow(CString("messagelog_window")))
    log->Hide();
  CVector2<short> at = LayoutStep(GetGui(), "chat_shield_start");
  CVector2<short> const shortStep = LayoutStep(GetGui(), "chat_shield_offset");
  CVector2<short> const longStep = LayoutStep(GetGui(), "chat_shield_offset_long");
  // The entries are the window's attached objects: removing those kills them.
  m_ChatEntries.RemoveAll();
  // The entries are built anew at each opening, which takes in players who joined or left since
  // the last one. The pointer list is emptied first so that it does not keep pointers to killed
  // entries.
  chat->RemoveAttachedObjects();
  bool const longEntries = state.GetHumans().GetSize() <= MAX_LONG_CHAT_ENTRIES;
  for (CHuman const& human : state.GetHumans())
  {
    CFixedWindow* entry =
        GetGui().CreateFixedWindow(CString(longEntries ? "player_entry" : "short_player_entry"), GetSet());
    if (entry == nullptr)
      continue;
    if (CCheckBox* box = ShieldBox(entry))
    {
      box->SetCustomValue(human.GetCountry().GetIndex());
      box->Attach(m_pShieldDownGlue.get());
      box->Attach(m_pShieldUpGlue.get());
      // The shield starts from the choice stored with the player, so a selection made earlier
      // holds when the window is closed and opened again.
      if (human.IsActiveInchat())
        box->SetUp();
      else
        box->SetDown();
    }
    ShowStrikeOut(entry, !human.IsActiveInchat());
    if (longEntries)
      if (TButton* name = entry->GetButton(CString("name")))
      {
        name->SetText(human.GetName(), name->GetFont());
        name->Attach(m_pChatNameGlue.get());
      }
    entry->MoveTo(at);
    // The session id makes the attached name unique: the player with id 7 becomes "player_7", even
    // if two players bear the same name.
    chat->AttachObject(CString("player_") + CString(std::to_string(human.GetSessionID()).c_str()), entry);
    // Each entry moves the place on by one step of its kind. With a start of (10, 5) and a step of
    // (40, 0) the third entry stands at (90, 5).
    at = CVector2<short>(static_cast<short>(at.x + (longEntries ? longStep : shortStep).x),
                         static_cast<short>(at.y + (longEntries ? longStep : shortStep).y));
    entry->SetScope(CString("chatplayer"));
    // The other methods pair this list with the game state's humans by position alone, the third
    // entry with the third human, so both have to keep the same order.
    m_ChatEntries.Append(entry);
  }
  if (CEditBox* edit = chat->GetEditBox(CString("chat_message")))
    edit->TakeFocus();
  chat->SetScope(CString("chatplayer"));
  chat->Show();
  // The strike-outs are hidden once more after Show, so that whatever Show does to the attached
  // entries, a shield that is up ends without one.
  for (CFixedWindow* entry : m_ChatEntries)
    if (CCheckBox* box = ShieldBox(entry); box != nullptr && !box->IsDown())
      ShowStrikeOut(entry, false);
  Trace("chat open %d", m_ChatEntries.GetSize());
}

void CInGameIdler::OnChatClose()
{
  CFixedWindow* chat = ChatWindow(m_pMenuBar);
  if (chat == nullptr)
    return;
  if (m_bLogOpen)
    if (CFixedWindow* log = m_pMenuBar->GetSubWindow(CString("messagelog_window")))
      log->Show();
  // The focus is given up before the window hides, so that the hidden edit box does not go on
  // holding it.
  if (CEditBox* edit = chat->GetEditBox(CString("chat_message")))
    edit->RemoveFocus();
  chat->Hide();
  Trace("chat close");
}

// Asks the predicate about each player and writes the answer twice: to the shield, which
// SendChatMessage reads, and to the player's record, from which OpenChat restores the shields. The
// record is fetched with FindHuman because the list walked here is const.
template <class F>
void CInGameIdler::ChooseRecipients(F chosen)
{
  CList<CHuman> const& humans = CCurrentGameState::AccessInstance().GetHumans();
  auto human = humans.GetHead();
  for (auto entry = m_ChatEntries.GetHead(); entry.IsValid() && human.IsValid(); ++entry, ++human)
  {
    bool const up = chosen(*human);
    if (CCheckBox* box = ShieldBox(*entry))
    {
      if (up)
        box->SetUp();
      else
        box->SetDown();
    }
    if (CHuman* player = CCurrentGameState::AccessInstance().FindHuman((*human).GetSessionID()))
      player->SetActiveInChat(up);
  }
}

void CInGameIdler::OnChatAll()
{
  ChooseRecipients([](CHuman const&) { return true; });
}

void CInGameIdler::OnChatNone()
{
  ChooseRecipients([](CHuman const&) { return false; });
}

// The player's own country is chosen too, since it has no alliance with itself to be found by.
// Players without a relation to it are left out.
void CInGameIdler::OnChatAllies()
{
  CCountryTag const own = CCurrentGameState::AccessInstance().GetLocalHuman().GetCountry();
  ChooseRecipients([&](CHuman const& human) {
    CDiplomacyStatus const* relation = Relation(own, human.GetCountry());
    return human.GetCountry() == own || (relation != nullptr && relation->HasAlliance());
  });
}

// As with the allies, the own country stays chosen; the others need a war in their relation with
// it.
void CInGameIdler::OnChatEnemies()
{
  CCountryTag const own = CCurrentGameState::AccessInstance().GetLocalHuman().GetCountry();
  ChooseRecipients([&](CHuman const& human) {
    CDiplomacyStatus const* relation = Relation(own, human.GetCountry());
    return human.GetCountry() == own || (relation != nullptr && relation->GetWar() != nullptr);
  });
}

// A click on a name flips that player's shield. Both pointers are compared as CGuiObject, the type
// in which the observer hands over the clicked button.
void CInGameIdler::OnChatName(CGuiObject* object)
{
  CList<CHuman> const& humans = CCurrentGameState::AccessInstance().GetHumans();
  auto human = humans.GetHead();
  for (auto entry = m_ChatEntries.GetHead(); entry.IsValid() && human.IsValid(); ++entry, ++human)
  {
    TButton* name = (*entry)->GetButton(CString("name"));
    CCheckBox* box = ShieldBox(*entry);
    if (name == nullptr || box == nullptr || static_cast<CGuiObject*>(name) != object)
      continue;
    // The shield's present state gives the opposite of itself: down, so left out, becomes up and
    // receiving, and the other way round.
    bool const up = box->IsDown();
    if (up)
      box->SetUp();
    else
      box->SetDown();
    if (CHuman* player = CCurrentGameState::AccessInstance().FindHuman((*human).GetSessionID()))
      player->SetActiveInChat(up);
  }
}

void CInGameIdler::OnChatshieldUp()
{
  FollowChatShields();
}

void CInGameIdler::OnChatshieldDown()
{
  FollowChatShields();
}

// Takes the shields as the truth and brings the strike-outs and the players' records in line with
// them. An entry without a shield counts as chosen, as it does in SendChatMessage.
void CInGameIdler::FollowChatShields()
{
  CList<CHuman> const& humans = CCurrentGameState::AccessInstance().GetHumans();
  auto human = humans.GetHead();
  for (auto entry = m_ChatEntries.GetHead(); entry.IsValid() && human.IsValid(); ++entry, ++human)
  {
    CCheckBox* box = ShieldBox(*entry);
    bool const down = box != nullptr && box->IsDown();
    ShowStrikeOut(*entry, down);
    if (CHuman* player = CCurrentGameState::AccessInstance().FindHuman((*human).GetSessionID()))
      player->SetActiveInChat(!down);
  }
}

void CInGameIdler::SendChatMessage()
{
  CFixedWindow* chat = ChatWindow(m_pMenuBar);
  CEditBox* edit = chat != nullptr ? chat->GetEditBox(CString("chat_message")) : nullptr;
  CSession* session = GetSession();
  if (edit == nullptr || session == nullptr || m_pChatBuffer == nullptr)
    return;
  CString const text = edit->GetString();
  // A line of nothing but blanks, tabs and line ends is not sent, and the edit box keeps it.
  std::string const plain = text.GetStdString();
  if (plain.find_first_not_of(" \t\r\n") == std::string::npos)
    return;
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CHuman const& local = state.GetLocalHuman();
  CList<CString> recipients;
  auto human = state.GetHumans().GetHead();
  for (auto entry = m_ChatEntries.GetHead(); entry.IsValid() && human.IsValid(); ++entry, ++human)
    if (CCheckBox* box = ShieldBox(*entry); box == nullptr || !box->IsDown())
      recipients.Append((*human).GetName());
  // Each entry adds at most one name, so the sizes match only when nobody is left out: 4 of 4 goes
  // to all, 3 of 4 to the names listed. If the window was not opened yet there are no entries, and
  // 0 of 0 goes to all as well.
  bool const toAll = recipients.GetSize() >= m_ChatEntries.GetSize();
  CCountryTag const country = local.GetCountry();
  auto* message = new CCountryChatMessage(text, local.GetName(), toAll, recipients, country.GetIndex(),
                                          country.GetName());
  session->Post(new CChatBuffer::CSendChatMessage(message, m_pChatBuffer.get(), session->GetName()));
  edit->SetString(CString());
  Trace("chat send %s", toAll ? "all" : "chosen");
}

// Prefers the index that came with the line. Failing that it looks for a player with the sender's
// name, and -1 tells OnChatMessage to hide the shield.
int CInGameIdler::ChatShieldIndex(CCountryChatMessage const& message) const
{
  if (IsCountryIndex(message.GetCountryIndex()))
    return message.GetCountryIndex();
  // The country of the sender's own player, found by the name the host gave the line.
  for (CHuman const& human : CCurrentGameState::AccessInstance().GetHumans())
    if (human.GetName() == message.GetSender() && IsCountryIndex(human.GetCountry().GetIndex()))
      return human.GetCountry().GetIndex();
  return -1;
}

void CInGameIdler::OnChatMessage(CChatMessage* message)
{
  auto* line = dynamic_cast<CCountryChatMessage*>(message);
  CStandardlistbox* list = m_pMenuBar != nullptr ? m_pMenuBar->GetListbox(CString("chat_list")) : nullptr;
  if (line == nullptr || list == nullptr)
    return;
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CString const& me = state.GetLocalHuman().GetName();
  // The line reaches each machine and is sorted out here, by the local player's name. The sender
  // sees its own line even when it is not among the recipients.
  if (!line->IsToAllUsers() && line->GetSender() != me)
  {
    bool named = false;
    for (CString const& recipient : line->GetRecipients())
      named = named || recipient == me;
    if (!named)
      return;
  }
  CString wrapped = line->GetMsg();
  {
    // A throwaway item is built only to learn the font and width of a row. The text is wrapped 10
    // short of the box's maximum, so a width of 300 wraps at 290; without a font the line stays
    // unwrapped.
    CStandardlistboxItem measure(GetGui(), GetSet(), CString("chat_entry"));
    CInstantTextBox* text = measure.GetWindow() != nullptr ? measure.GetWindow()->GetInstantTextBox(CString("text")) : nullptr;
    if (CFont* font = text != nullptr ? m_Graphics.GetFont(text->GetFontName()) : nullptr)
      wrapped = CTextBuffer::WrapWords(*font, wrapped, text->GetMaxWidth() - 10);
  }
  int const shield = ChatShieldIndex(*line);
  std::string const all = wrapped.GetStdString();
  size_t start = 0;
  // Each piece between line ends becomes a row. "a\nb" has size 3 and gives "a" from 0 and "b"
  // from 2, then start is 4 and the loop ends. The <= lets an empty text give one empty row.
  while (start <= all.size())
  {
    size_t const end = std::min(all.find('\n', start), all.size());
    CString const piece(all.substr(start, end - start).c_str());
    auto* item = new CStandardlistboxItem(GetGui(), GetSet(), CString("chat_entry"));
    if (CFixedWindow* window = item->GetWindow())
    {
      if (CInstantTextBox* text = window->GetInstantTextBox(CString("text")))
        text->ChangeString(piece);
      // The literal is split after \xA7 because b is a hexadecimal digit: written together, the
      // compiler would read it as part of the escape.
      if (CInstantTextBox* shadow = window->GetInstantTextBox(CString("text_shadow")))
        shadow->ChangeString(CString("\xA7" "b") + piece + CString("\xA7" "W"));
      if (TButton* icon = window->GetButton(CString("shield")))
      {
        if (shield >= 0)
          icon->SetCustomValue(shield);
        else
          icon->Hide();
      }
    }
    list->Add(item, true);
    start = end + 1;
  }
  CList<CMessageValue> values;
  values.Append(CMessageValue(CString("TEXT"), line->GetMessageText()));
  CMessageHandler* handler = CMessageHandler::AccessInstance();
  if (CMessageType const* type = handler != nullptr ? handler->GetMessageType(CString("CHATMESSAGE")) : nullptr)
    handler->DoMessage(CMessage(type, values, state.GetLocalHuman().GetCountry(), nullptr, CCountryTag()));
  Trace("chat line %s", line->GetMsg().GetCharPtr());
  // Each new line starts the quiet time again, so the older rows stay while people are talking.
  m_fLastChatTime = GetClock()->GetTime();
  list->SetScrollbarToMax();
}

// Takes away at most one row per call, the oldest, when there are too many or the chat has been
// quiet too long. Setting the time again makes the next row wait out its own timeout, unless the
// list is still too long.
void CInGameIdler::MaintainChat()
{
  CStandardlistbox* list = m_pMenuBar != nullptr ? m_pMenuBar->GetListbox(CString("chat_list")) : nullptr;
  if (list == nullptr)
    return;
  double const now = GetClock()->GetTime();
  if (list->GetNumberOfItems() == 0)
  {
    m_fLastChatTime = now;
    return;
  }
  // Only whole units of time count: a timeout of 10 is not exceeded at 10.9 but at 11.
  double const quiet = std::trunc(now - m_fLastChatTime);
  int const rows = m_pChatBuffer != nullptr ? m_pChatBuffer->GetMaxRows() : CHAT_ROWS;
  if (list->GetNumberOfItems() > rows || quiet > CHAT_TIMEOUT)
  {
    CStandardlistboxItem* oldest = *list->GetItems().GetHead();
    // The item leaves the list before it is deleted, so the list does not hold a freed pointer in
    // between.
    list->Remove(oldest, true);
    delete oldest;
    m_fLastChatTime = now;
  }
}

// An object that is none of the chat's shields gives an empty tooltip. For a shield the text has
// no space before the bracket, as in "Alpha(Sweden)", and it stands 40 above the shield's place on
// the screen.
CToolTip CInGameIdler::GetChatTooltip(CGuiObject* object)
{
  CToolTip tooltip;
  CList<CHuman> const& humans = CCurrentGameState::AccessInstance().GetHumans();
  auto human = humans.GetHead();
  for (auto entry = m_ChatEntries.GetHead(); entry.IsValid() && human.IsValid(); ++entry, ++human)
  {
    CCheckBox* box = ShieldBox(*entry);
    if (box == nullptr || static_cast<CGuiObject*>(box) != object)
      continue;
    tooltip.m_Instant = (*human).GetName() + CString("(") + (*human).GetCountry().GetName() + CString(")");
    CVector2<short> const at = box->GetPositionAtScreen();
    tooltip.m_nX = at.x;
    tooltip.m_nY = static_cast<int16_t>(at.y - 40);
    return tooltip;
  }
  return tooltip;
}
