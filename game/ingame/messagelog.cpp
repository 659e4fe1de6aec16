// The in-game idler's message log: game messages as lines of the menu bar's log, the lines'
// clicks, the log's opening and closing, and the running game's answer to a clicked message.
#include <cstdio>
#include <string>

#include "engine/gui/button.h"
#include "engine/gui/buttonobserver.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/scrollbar.h"
#include "engine/gui/standardlistbox.h"
#include "engine/gui/textbuffer.h"
#include "game/country/country.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/ingamepanels.h"
#include "game/screens/provinceview.h"
#include "game/ingame/messageaction.h"
#include "game/ingame/messagerows.h"
#include "game/ingame/qrvgui.h"
#include "game/map/province.h"
#include "game/messages/message.h"
#include "game/messages/messagetype.h"
#include "game/rules/religion.h"
#include "game/screens/messagesettingwindow.h"
#include "game/state/gamestate.h"
#include "game/worldmap/qrvgraphics.h"

namespace
{
CString const LOG_LINE("logtext");

// The scroll value, -1 without a bar.
float ScrollValue(CStandardlistbox& list)
{
  CScrollbar* bar = list.GetScrollbar();
  return bar != nullptr ? bar->GetValue() : -1.0f;
}

// Null when there is no menu bar or the bar has no such window; callers test for it.
CFixedWindow* LogWindow(CFixedWindow* menuBar)
{
  return menuBar != nullptr ? menuBar->GetSubWindow(CString("messagelog_window")) : nullptr;
}
} // namespace

CStandardlistbox* CInGameIdler::GetMessageLog() const
{
  CFixedWindow* log = LogWindow(m_pMenuBar);
  return log != nullptr ? log->GetListbox(CString("messagelog")) : nullptr;
}

// Splits the message into rows, adds each at the end of the log, then trims the log and brings the
// OPEN button in step with it.
void CInGameIdler::LogMessage(CMessage const& message)
{
  CStandardlistbox* list = GetMessageLog();
  if (m_pMenuBar == nullptr || list == nullptr)
    return;
  // The rows as the line's button wraps the text, 10 pixels inside its width.
  CString wrapped = message.GetLogText();
  // Made before the text is wrapped, because its button supplies the font and the width; the loop
  // then uses it as the first row.
  auto* first = new CMessageListboxItem(GetGui(), GetSet(), LOG_LINE, message.Clone());
  if (TButton* button = first->GetButton())
    if (CFont* font = button->GetFont())
      wrapped = CTextBuffer::WrapWords(*font, wrapped, button->GetSize().x - 10);
  std::string const text = wrapped.GetStdString();
  size_t start = 0;
  // The comparison includes the size, so an empty text still uses up the row made above. For "ab"
  // and "cd" joined by a line break, the size is 5: the rows start at 0 and 3, and the next start,
  // 6, ends the loop.
  while (start <= text.size())
  {
    size_t const end = std::min(text.find('\n', start), text.size());
    // Each row has its own clone of the message, so a click on any row of a wrapped message finds
    // it.
    auto* line = first != nullptr ? first : new CMessageListboxItem(GetGui(), GetSet(), LOG_LINE, message.Clone());
    first = nullptr;
    if (TButton* button = line->GetButton())
    {
      button->SetText(CString(text.substr(start, end - start).c_str()), nullptr);
      button->Attach(m_pLogGlue.get());
    }
    // A player who scrolled up keeps his place; at the last line the view follows.
    float const value = ScrollValue(*list);
    list->Add(line, true);
    int const count = list->GetNumberOfItems(), visible = list->GetVisibleCount();
    // With 5 rows visible and 11 after adding, a value of 3 gives 8, less than 10, so the place is
    // kept; a value of 5 gives 10, so the view goes to the end.
    if (count > visible && static_cast<int>(value) + visible < count - 1)
    {
      if (list->GetScrollbar() != nullptr && value > -1.0f)
        list->GetScrollbar()->SetValue(value, true);
    }
    else
      list->SetScrollbarToMax();
    start = end + 1;
  }
  MaintainLog();
  m_pMenuBar->MoveToBack();
  CFixedWindow* log = LogWindow(m_pMenuBar);
  TButton* open = m_pMenuBar->GetButton(CString("OPENbutton"));
  bool const shown = log != nullptr && log->IsVisible();
  // Exactly one of the two shows: the button while the log is closed, the log while it is open.
  if (open != nullptr)
    shown ? open->Hide() : open->Show();
  if (log != nullptr)
    shown ? log->Show() : log->Hide();
}

// Drops the oldest row once the log holds more than LOG_CAPACITY rows.
void CInGameIdler::MaintainLog()
{
  CStandardlistbox* list = GetMessageLog();
  if (list == nullptr || list->GetNumberOfItems() <= LOG_CAPACITY)
    return;
  // Rows are added at the end, so the head is the oldest.
  CStandardlistboxItem* oldest = list->GetItems().GetHeadData();
  // LogMessage attached the glue to this button; it is detached before the row and its button are
  // destroyed.
  if (auto* line = dynamic_cast<CMessageListboxItem*>(oldest))
    if (TButton* button = line->GetButton())
      button->Detach(m_pLogGlue.get());
  // Taken before the removal. With 5 rows visible and 10 left, a value of 5 goes to the end and a
  // value of 3 becomes 2; a value of 0 is left alone, since it cannot drop further.
  float const value = ScrollValue(*list);
  list->Remove(oldest, true);
  // The lines in view stay in view: the value drops with the line gone.
  if (static_cast<int>(value) + list->GetVisibleCount() == list->GetNumberOfItems())
    list->SetScrollbarToMax();
  else if (list->GetScrollbar() != nullptr && value - 1.0f > -1.0f)
    list->GetScrollbar()->SetValue(value - 1.0f, true);
  // Deleted last, when the list no longer holds it.
  delete oldest;
}

// Keeps the request icons right above the open log, or in the screen's lower left corner while it
// is closed. With icons 40 high and the log at 600 they stand at 560; on a screen 768 high without
// the log, at 728.
void CInGameIdler::PlaceRequestIcons()
{
  CFixedWindow* log = LogWindow(m_pMenuBar);
  if (m_pRequestIconsWindow == nullptr || log == nullptr)
    return;
  short const height = m_pRequestIconsWindow->GetSize().y;
  if (log->IsVisible())
  {
    CVector2<short> const at = log->GetPositionAtScreen();
    m_pRequestIconsWindow->MoveTo(CVector2<short>(at.x, static_cast<short>(at.y - height)));
  }
  else
    m_pRequestIconsWindow->MoveTo(
        CVector2<short>(0, static_cast<short>(m_Graphics.GetResolution().y - height)));
}

// Switches the log between open and closed in spite of the name.
void CInGameIdler::OpenLog()
{
  CFixedWindow* log = LogWindow(m_pMenuBar);
  // After one switch further calls do nothing until m_bLogToggled is cleared, so a single press
  // cannot open and close the log at once.
  if (m_bLogToggled || log == nullptr)
    return;
  TButton* open = m_pMenuBar->GetButton(CString("OPENbutton"));
  if (log->IsVisible())
  {
    log->Hide();
    if (open != nullptr)
      open->Show();
    m_bLogOpen = false;
  }
  else
  {
    m_bLogOpen = true;
    log->Show();
    if (open != nullptr)
      open->Hide();
  }
  // Must follow the change above, because the icons' place depends on whether the log is visible.
  PlaceRequestIcons();
  m_bLogToggled = true;
  Trace("log %s", m_bLogOpen ? "open" : "closed");
}

// Goes from a clicked button back to its row by comparing pointers. The null test on the object
// also keeps rows without a button from matching.
CMessageListboxItem* CInGameIdler::FindLogLine(CGuiObject* object) const
{
  CStandardlistbox* list = GetMessageLog();
  if (list == nullptr || object == nullptr)
    return nullptr;
  for (auto it = list->GetItems().GetHead(); it.IsValid(); ++it)
    if (auto* line = dynamic_cast<CMessageListboxItem*>(*it);
        line != nullptr && static_cast<CGuiObject*>(line->GetButton()) == object)
      return line;
  return nullptr;
}

// Runs the action stored with the message, for instance OnMessageAction when the sender gave that
// one. Clicks on anything but a log row are ignored.
void CInGameIdler::OnLogMessageClick(CGuiObject* object)
{
  if (CMessageListboxItem* line = FindLogLine(object))
    if (CMessage const* message = line->GetMessage())
    {
      Trace("log click %s", message->GetType()->GetName().GetCharPtr());
      message->DoMessageFunction();
    }
}

void CInGameIdler::OnLogMessageRightClick(CGuiObject* object)
{
  CMessageListboxItem* line = FindLogLine(object);
  if (line == nullptr || line->GetMessage() == nullptr)
    return;
  // The settings belong to the message's type, not to the single message clicked.
  auto* window = new CMessageSettingWindow(this, CString("MessageSettingWindow"), line->GetMessage()->GetType());
  // At the pointer, 150 above it, pushed back only over the right and bottom edges.
  CPoint<int> const mouse = GetMousePosition(), screen = m_Graphics.GetResolution();
  CVector2<short> const size = window->GetSize();
  // On a screen 768 high with a window 300 high, a pointer at 700 gives 550; the lower edge would
  // be 850, so the window moves up to 468.
  CPoint<int> at(mouse.x, mouse.y - 150);
  if (at.y + size.y > screen.y)
    at.y = screen.y - size.y;
  if (at.x + size.x > screen.x)
    at.x = screen.x - size.x;
  window->MoveTo(at);
  AddUpdateable(window);
  Trace("log settings %s %d %d", line->GetMessage()->GetType()->GetName().GetCharPtr(), at.x, at.y);
}

// Answers a message by selecting its province or opening a view. The result is true for every
// action, including NONE and a building whose place is not found.
bool CInGameIdler::OnMessageAction(CMessage const& message)
{
  DeselectAll();
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CCountryTag const player = state.GetPlayer();
  CCountry const* country = player.IsCountry() ? player.GetCountry() : nullptr;
  // The papacy's faith: "catholic", or whichever religion the rules give the papacy.
  CReligion const* faith = country != nullptr ? country->GetReligion() : nullptr;
  bool const catholic = faith != nullptr && (faith->GetKey() == CString("catholic") || faith->CanPlayWithPapacy());
  // The message gives a province that is read only; selecting needs the game state's own object,
  // fetched by the same id.
  CProvince* province = message.GetProvince() != nullptr ? state.GetProvince(message.GetProvince()->GetID()) : nullptr;
  EMessageAction const action = MessageActionOf(message, catholic);
  Trace("message action %s %d", message.GetType()->GetName().GetCharPtr(), static_cast<int>(action));
  switch (action)
  {
  case EMessageAction::TRADE_CENTRE:
    DeselectAll();
    if (province != nullptr)
    {
      Select(province);
      CenterToProvince(province);
    }
    // Called even without a province, so ForceCoTView receives null in that case.
    ForceCoTView(province);
    break;
  case EMessageAction::BUILDING:
  {
    // The province, else the capital of the first country, else of the second.
    CProvince const* at = province;
    if (at == nullptr)
      at = CMessage::GetCapitalOf(CMessage::IsSetTag(message.GetTagOne()) ? message.GetTagOne() : message.GetTagTwo());
    CProvince* location = at != nullptr ? state.GetProvince(at->GetID()) : nullptr;
    if (location == nullptr)
      break;
    // Noted before the selection changes, because the buildings page below opens only for a
    // province selected by this very message.
    bool const opened = !location->IsSelected();
    if (opened)
    {
      DeselectAll();
      Select(location);
    }
    CenterToProvince(location);
    // The player's own province opens on its buildings page.
    if (opened && location->GetOwner() == player && m_pPanels != nullptr && m_pPanels->provinceView != nullptr)
      m_pPanels->provinceView->ShowBuildBuildingsView();
    break;
  }
  default:
    // The panels a message opens are the country screen's and the realm's.
    OpenMessageView(action);
    break;
  }
  return true;
}

// Opens the view for those actions that need no province. The trade centre and the building are
// dealt with in OnMessageAction and have no case here.
void CInGameIdler::OpenMessageView(EMessageAction action)
{
  // Indexed by the action's number, so the names must follow the order of EMessageAction.
  char const* const names[] = {"none", "military", "economy", "policies", "trade", "papacy", "court", "leader",
                               "building"};
  int const index = static_cast<int>(action);
  // NONE is 0 and leaves no trace; the upper bound guards against an action added without a name.
  if (index > 0 && index < static_cast<int>(sizeof names / sizeof *names))
    Trace("message view %s", names[index]);
  // The country screen's pages and the papacy are the panels' own operations.
  switch (action)
  {
  case EMessageAction::VIEW_MILITARY: ViewMilitary(); break;
  case EMessageAction::VIEW_ECONOMY: ViewEconomy(); break;
  case EMessageAction::VIEW_POLICIES: ViewPolicies(); break;
  case EMessageAction::PAPACY: ShowPapacy(); break;
  case EMessageAction::COURT: ViewCourt(); break;
  case EMessageAction::LEADER: ViewLeader(); break;
  default: break;
  }
}
