/*
 * Keeps diplomatic requests waiting as icons until the player answers them or their time runs out.
 * Offer builds the reply dialog, AddMessage wraps it in an icon, and RearrangIcons lays the row
 * out and marks the icons that found room. A click marks its icon as done and an expired icon
 * declines; either way the icon's Update answers false and the handler's Update deletes it. The
 * dialog pointer carries the ownership: while it is set the icon deletes the dialog, and once it
 * is cleared the idler has it.
 */
#include "game/screens/diplomessages.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "engine/gui/button.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/positiontype.h"
#include "game/diplomacy/diplomaticaction.h"
#include "game/ingame/qrvgui.h"
#include "game/ingame/qrvwindowidler.h"
#include "game/screens/diplomacydialogs.h"
#include "game/screens/diplomessagehandler.h"
#include "game/state/gamestate.h"
#include "game/state/reofferedanswers.h"

namespace
{
// The icon dims from the day after this many days and declines after the expiry.
constexpr int BLINK_DAYS = 24;
constexpr int EXPIRY_DAYS = 31;
constexpr float DIMMED = 0.1f;
// The kind shown by the repayment of a loan, whose sender may be the player's own country.
constexpr int REPAY_LOAN = 12;

// Walks day by day, so month and year ends are left to AddDay. The date is a copy, so the caller's
// own stays as it was.
CQRVDate DaysLater(CQRVDate date, int days)
{
  for (int day = 0; day < days; ++day)
    date.AddDay();
  return date;
}

// The tooltip's name of each kind, 1 to 13.
char const* const KIND_KEYS[] = {"ICON_RM",     "ICON_PEACE",    "ICON_ALLIANCE", "ICON_TRADE",     "ICON_ANNEX",
                                 "ICON_VASSAL", "ICON_ASKMIL",   "ICON_OFFACC",   "ICON_CALLALLY",  "ICON_OFFERLOAN",
                                 "ICON_PROVSALE", "ICON_REPAYLOAN", "ICON_OPEN_MARKET"};
} // namespace

// ---- one icon

CDiploIcon::CDiploIcon(CDiplomacyDialog* dialog, int index, CDiplomessageHandler const& handler, CCountryTag& sender)
  : m_pDialog(dialog), m_nIndex(index), m_Sender(sender), m_Handler(handler),
    m_ClickGlue(*this, &CDiploIcon::IconClicked, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr),
    m_RightClickGlue(*this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &CDiploIcon::IconRightClicked,
                     nullptr)
{
  CQRVWindowIdler& idler = handler.GetIdler();
  m_pWindow = idler.GetGui().CreateFixedWindow(CString("diplomessageicon_entry_window"), idler.GetSet());
  // Without a window the button and flag stay null. Such an icon is passed over in the layout but
  // still counts its days and declines at the end.
  if (m_pWindow != nullptr)
  {
    m_pButton = m_pWindow->GetButton(CString("diplomessageicon_button"));
    CInstantTextBox* flag = m_pWindow->GetInstantTextBox(CString("flag"));
    m_pFlag = flag;
    if (m_pButton != nullptr)
    {
      m_pButton->SetFrame(index);
      m_pButton->Attach(&m_ClickGlue);
      m_pButton->Attach(&m_RightClickGlue);
    }
    if (flag != nullptr)
      flag->ChangeString(CString("@") + CString(sender.GetTag()));
    // Stays hidden until RearrangIcons finds room for it and shows it.
    m_pWindow->Hide();
    m_pWindow->SetScope(CString("diplo_message"));
  }
  if (m_pDialog != nullptr)
    m_pDialog->Hide();
  // A loaded game's request counts from the day it arrived.
  CQRVDate const* arrived = CReofferedAnswers::GetArrival();
  m_Arrival = arrived != nullptr ? *arrived : CCurrentGameState::AccessInstance().GetDate();
  m_Blink = DaysLater(m_Arrival, BLINK_DAYS);
  m_Expiry = DaysLater(m_Arrival, EXPIRY_DAYS);
}

CDiploIcon::~CDiploIcon()
{
  if (m_pButton != nullptr)
  {
    // Both glues are members of this icon, so the button must let go of them before they are
    // destroyed.
    m_pButton->Detach(&m_ClickGlue);
    m_pButton->Detach(&m_RightClickGlue);
  }
  if (m_pWindow != nullptr)
    m_pWindow->KillWindow();
  // After a left click the pointer is null and nothing is deleted here; after a decline the dialog
  // is still held and goes with the icon.
  delete m_pDialog;
}

bool CDiploIcon::Update(double t)
{
  // A click has already settled the request; answering false lets the handler remove the icon.
  if (m_bDone)
    return false;
  CQRVDate const today = CCurrentGameState::AccessInstance().GetDate();
  // An icon that found no room skips the blinking but still reaches the expiry check below.
  if (m_bPlaced && today > m_Blink && today < m_Expiry)
  {
    // At 2.5 seconds tenths is 25 and the icon is dimmed; from 26 to 29 it is fully drawn, and at
    // 30 it dims again.
    int const tenths = static_cast<int>(t * 10.0);
    if (m_pButton != nullptr)
      m_pButton->SetAlpha(tenths % 5 == 0 ? DIMMED : 1.0f);
    return true;
  }
  if (today > m_Expiry)
  {
    if (m_pDialog != nullptr)
      m_pDialog->OnDecline();
    return false;
  }
  return true;
}

void CDiploIcon::IconClicked()
{
  if (m_pDialog == nullptr)
    return;
  m_pDialog->Show();
  m_pDialog->MoveToFront();
  m_Handler.GetIdler().AddUpdateable(m_pDialog);
  // Clearing the pointer completes the hand-over: the destructor would otherwise delete a dialog
  // the idler is now updating.
  m_pDialog = nullptr;
  // The icon is not deleted here, because the call arrives through its own glue. The handler's
  // next Update removes it.
  m_bDone = true;
}

void CDiploIcon::IconRightClicked(CGuiObject*)
{
  // A second click before the next Update does not decline twice, and a request whose dialog was
  // opened is not declined from here.
  if (m_pDialog != nullptr && !m_bDone)
    m_pDialog->OnDecline();
  m_bDone = true;
}

// ---- the row

CDiplomessageHandler::CDiplomessageHandler(CQRVWindowIdler& idler, TWindow* window, double startTime)
  : m_Idler(idler), m_pWindow(window), m_fStartTime(startTime)
{
}

CDiplomessageHandler::~CDiplomessageHandler()
{
  // The row forgets the icon windows before they are killed.
  if (m_pWindow != nullptr)
    m_pWindow->DeAttachedObjects();
  for (CDiploIcon* icon : m_Icons)
    delete icon;
}

void CDiplomessageHandler::Offer(CDiplomaticAction const& request, int index, CCountryTag const& sender)
{
  if (!CCurrentGameState::AccessInstance().GetLocalHuman().IsPrimaryLocal())
    return;
  CDiplomacyDialog* dialog = CreateReplyDialog(&m_Idler, request, index);
  if (dialog == nullptr)
    return;
  // AddMessage takes the tag by non-const reference, so it gets a copy.
  CCountryTag from = sender;
  AddMessage(dialog, index, from);
}

bool CDiplomessageHandler::AddMessage(CDiplomacyDialog* dialog, int index, CCountryTag& sender)
{
  m_Icons.push_back(new CDiploIcon(dialog, index, *this, sender));
  RearrangIcons();
  return dialog != nullptr && dialog->PlayNotificationSound();
}

void CDiplomessageHandler::Update(double now)
{
  // Finished icons are gathered first, because erasing from the vector inside the loop would
  // invalidate its iterators.
  std::vector<CDiploIcon*> finished;
  for (CDiploIcon* icon : m_Icons)
    if (!icon->Update(now - m_fStartTime))
      finished.push_back(icon);
  if (finished.empty())
    return;
  if (m_pWindow != nullptr)
    m_pWindow->DeAttachedObjects();
  for (CDiploIcon* icon : finished)
  {
    // The pointer leaves the list before the icon is deleted, so the list holds no dead icon when
    // the row is laid out again.
    m_Icons.erase(std::find(m_Icons.begin(), m_Icons.end(), icon));
    delete icon;
  }
  // Attaches the survivors again after the release above and closes the gaps, which may bring a
  // waiting icon into view.
  RearrangIcons();
}

void CDiplomessageHandler::RearrangIcons()
{
  if (m_pWindow == nullptr)
    return;
  int gap = 0;
  if (auto* offset = dynamic_cast<CPositionType*>(m_Idler.GetGui().GetGuiType(CString("diplomessageicon_offset"))))
    gap = offset->GetPosition().x;
  m_pWindow->DeAttachedObjects();
  int const rowWidth = m_pWindow->GetSize().x;
  int used = 0;
  int place = 0;
  for (CDiploIcon* icon : m_Icons)
  {
    CFixedWindow* window = icon->GetWindow();
    if (window == nullptr)
      continue;
    int const width = window->GetSize().x;
    // The test is on the left edge. With icons 40 wide, a gap of 5 and a row of 100, the edges 0,
    // 45 and 90 are placed, and the fourth at 135 stays hidden. New icons join at the end, so
    // those already placed only move left.
    if (used <= rowWidth)
    {
      window->MoveTo(CVector2<short>(static_cast<short>((width + gap) * place), 0));
      m_pWindow->AttachObject(CString(("diploicon_" + std::to_string(place)).c_str()), window);
      window->Show();
      icon->SetPlaced(true);
      ++place;
    }
    used += width + gap;
  }
}

CToolTip CDiplomessageHandler::GetTooltip(CGuiObject* object) const
{
  auto const found = std::find_if(m_Icons.begin(), m_Icons.end(), [object](CDiploIcon const* icon) {
    // The null test matters because an icon without a window has a null button and flag, which
    // would match a null object.
    return object != nullptr && (static_cast<CGuiObject*>(icon->GetButton()) == object || icon->GetFlag() == object);
  });
  if (found == m_Icons.end())
    return CToolTip();
  CDiploIcon const& icon = **found;
  int const kind = icon.GetIndex();
  // Kinds count from 1 and the table from 0, so kind 12 reads entry 11. Other kinds get an empty
  // tooltip.
  if (kind < 1 || kind > static_cast<int>(std::size(KIND_KEYS)))
    return CToolTip();
  CCreateText text(__FILE__, __LINE__);
  bool const ownCountry = icon.GetSender() == CCurrentGameState::AccessInstance().GetPlayer();
  CText tip = text(CString(kind == REPAY_LOAN && ownCountry ? "DIPLOICON_TIP_NONATION" : "DIPLOICON_TIP"));
  STextFormatCondition const condition = CSettings::AccessInstance()->GetTextFormatCondition();
  tip.Set(CString("TYPE"), text(CString(KIND_KEYS[kind - 1])).GetString(condition));
  tip.Set(CString("NATION"), icon.GetSender().GetName());
  tip.Set(CString("DATE"), icon.GetExpiryDate().GetLongQRVString());
  CToolTip tooltip;
  tooltip.m_Instant = tip.GetString(condition);
  return tooltip;
}
