/*
 * Lists the spy actions against the panel's province and turns a chosen row into a confirmed
 * order. A row's click goes to CSpyView::ActionSelected, which opens a CStandadSpyDialogue, and
 * its OnAccept posts a CSpyCommand to the session. MaySend decides whether an action is allowed,
 * once when a row is built and again whenever the dialog is checked. Rows and view follow the
 * panel's present province, while the dialog keeps its own province id and a weak pointer that
 * tells whether the view still lives. SetCountry fills the view and Show makes it visible, in
 * either order.
 */
#include "game/screens/spyview.h"

#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "engine/gui/button.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/icon.h"
#include "engine/gui/instanttextbox.h"
#include "engine/session/session.h"
#include "game/country/country.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/qrvgui.h"
#include "game/map/province.h"
#include "game/rules/spies.h"
#include "game/screens/provinceview.h"
#include "game/state/gamestate.h"
#include "game/state/spyorders.h"

namespace
{
// Null for a tag that names no country, which MaySend and the tooltip take as nothing to send.
CCountry* CountryOf(CCountryTag const& tag)
{
  return tag.IsCountry() ? tag.GetCountry() : nullptr;
}

// The player's country may send the action against the province now.
bool MaySend(CCountryTag const& player, CSpyAction* action, CProvince* province)
{
  CCountry* country = CountryOf(player);
  return country != nullptr && action != nullptr && province != nullptr && country->CanSendSpy(action, province);
}

CString const kRowButton("button_diploaction");
} // namespace

CString SpyCostText(float cost)
{
  return CString(cost, 1) + CString(static_cast<char>(0xA4));
}

CString SpyChanceText(float chance)
{
  return CString(chance, 0) + CString("%");
}

// ---- a row

CSpyActionItem::CSpyActionItem(CInGameIdler* idler, CSpyAction* action, CSpyView* view)
  : CStandardlistboxItem(idler->GetGui(), idler->GetSet(), CString("actionentry")), m_pIdler(idler),
    m_pAction(action), m_pView(view),
    m_ClickGlue(*this, &CSpyActionItem::Select, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)
{
  CFixedWindow* window = GetWindow();
  CProvince* province = m_pView->GetProvince();
  CCountryTag const player = m_pView->GetPlayer();
  // Worked out before the window is tested, so IsEnabled answers correctly even for a row without
  // a window. It is not updated later: a new state needs a new row.
  m_bEnabled = MaySend(player, action, province);
  if (window == nullptr)
    return;
  if (TButton* button = window->GetButton(kRowButton))
  {
    button->SetText(action->GetName(), button->GetFont());
    button->SetState(m_bEnabled ? BUTTON_UP : BUTTON_DISABLED);
    button->Attach(&m_ClickGlue);
  }
  if (CInstantTextBox* cost = window->GetInstantTextBox(CString("Cost")))
    cost->ChangeString(SpyCostText(static_cast<float>(action->GetCost(player))));
  // Without a province there is nothing to reckon against, and the row reads "0%".
  if (CInstantTextBox* chance = window->GetInstantTextBox(CString("Chance")))
    chance->ChangeString(
        SpyChanceText(province != nullptr ? static_cast<float>(action->GetSuccessChance(player, *province)) : 0.0f));
}

CSpyActionItem::~CSpyActionItem()
{
  // The glue is a member and dies with the row, so the button must let go of it first.
  if (CFixedWindow* window = GetWindow())
    if (TButton* button = window->GetButton(kRowButton))
      button->Detach(&m_ClickGlue);
}

void CSpyActionItem::Select()
{
  // A disabled button takes no click; the check stands for a click that slipped through.
  if (m_bEnabled)
    m_pView->ActionSelected(m_pAction);
}

CToolTip CSpyActionItem::GetToolTip() const
{
  CToolTip tooltip;
  // Read from the view at the moment of asking, so the text follows the panel's present province
  // and not the one the row was built for.
  CProvince* province = m_pView->GetProvince();
  CCountry* player = CountryOf(m_pView->GetPlayer());
  if (player == nullptr || province == nullptr)
    return tooltip;
  tooltip.m_Instant = player->CanSendSpyDescription(m_pAction, province);
  tooltip.m_Delayed = m_pAction->GetDescriptionOfEffect(player->GetTag(), *province);
  return tooltip;
}

bool CSpyActionItem::HasObject(CGuiObject* widget) const
{
  CFixedWindow* window = GetWindow();
  // A null widget must be turned away here: a lookup below gives null for a widget the layout
  // lacks, and null would then compare equal to it.
  if (window == nullptr || widget == nullptr)
    return false;
  return widget == static_cast<CGuiObject*>(window->GetButton(kRowButton)) ||
         widget == static_cast<CGuiObject*>(window->GetIcon(CString("banner"))) ||
         widget == static_cast<CGuiObject*>(window->GetInstantTextBox(CString("Cost"))) ||
         widget == static_cast<CGuiObject*>(window->GetInstantTextBox(CString("Chance")));
}

// ---- the confirmation

CStandadSpyDialogue::CStandadSpyDialogue(CQRVIdler* idler, CSpyAction* action, CSpyView* view)
  : CQRVDialog(idler, CString("DefaultSpyDialog")), m_pIdler(idler), m_pAction(action), m_pView(view),
    m_ViewAlive(view->GetAlive()), m_Target(view->GetCountry())
{
  CProvince* province = view->GetProvince();
  // The id is kept and not the pointer, so the province is looked up afresh in the current game
  // state each time; -1 stands for none and makes IsValid false.
  m_nProvince = province != nullptr ? province->GetID() : -1;
  CCountryTag const player = view->GetPlayer();
  SetLeftCountry(player);
  SetRightCountry(m_Target);
  SetTitle(action->GetName());
  if (province != nullptr)
    SetDescription(action->GetDesc(player, *province));
  if (CQRVDialogGui* window = GetWindow())
    window->SetMovable(false);
}

CProvince* CStandadSpyDialogue::Province() const
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  return state != nullptr && m_nProvince >= 0 ? state->GetProvince(m_nProvince) : nullptr;
}

bool CStandadSpyDialogue::IsValid()
{
  // Uses the idler's player and not the view, so the check still works after the view has gone.
  return m_pIdler != nullptr && MaySend(m_pIdler->GetPlayer(), m_pAction, Province());
}

void CStandadSpyDialogue::OnAccept()
{
  // Checked again because the game may have moved on since the dialog opened. When the spy can no
  // longer be sent, nothing is posted and the view is left as it is.
  if (!IsValid())
    return;
  if (CSession* session = m_pIdler->GetSession())
    session->Post(new CSpyCommand(m_pAction, m_pIdler->GetPlayer(), Province()), false);
  CQRVDialog::OnAccept();
  // m_pView is a plain pointer, so the weak pointer must be asked before it is used. Only its
  // expiry counts; the bool behind it is not read.
  if (!m_ViewAlive.expired())
    m_pView->Hide();
}

void CStandadSpyDialogue::OnDecline()
{
  // The rebuilt rows take the costs, chances and enabled states of this moment, which may have
  // changed while the dialog stood open.
  if (!m_ViewAlive.expired())
    m_pView->RefreshActionList(m_Target);
  CQRVDialog::OnDecline();
}

// ---- the view

CSpyView::CSpyView(CProvinceView* panel, CFixedWindow* window)
  : m_BackGlue(*this, &CSpyView::Cancel, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
    m_pWindow(window), m_pPanel(panel)
{
  if (TButton* back = m_pWindow != nullptr ? m_pWindow->GetButton(CString("back_button")) : nullptr)
    back->Attach(&m_BackGlue);
}

CSpyView::~CSpyView()
{
  // The rows hold a plain pointer to this view, so they are deleted while it still exists. The
  // window belongs to the panel and is not killed here, hence the glue is detached from its
  // button.
  if (CStandardlistbox* list = ActionList())
    list->DeleteAndRemoveAll();
  if (TButton* back = m_pWindow != nullptr ? m_pWindow->GetButton(CString("back_button")) : nullptr)
    back->Detach(&m_BackGlue);
}

CStandardlistbox* CSpyView::ActionList() const
{
  return m_pWindow != nullptr ? m_pWindow->GetListbox(CString("spies_action_list")) : nullptr;
}

CProvince* CSpyView::GetProvince() const
{
  return m_pPanel != nullptr ? m_pPanel->GetProvince() : nullptr;
}

CInGameIdler* CSpyView::GetIdler() const
{
  return m_pPanel != nullptr ? m_pPanel->GetIdler() : nullptr;
}

CCountryTag CSpyView::GetPlayer() const
{
  CInGameIdler* idler = GetIdler();
  // Without an idler the tag is a default one, which MaySend is given like any other.
  return idler != nullptr ? idler->GetPlayer() : CCountryTag();
}

void CSpyView::SetCountry(CCountryTag const& country)
{
  m_Country = country;
  RefreshActionList(country);
  if (m_pWindow == nullptr)
    return;
  CProvince* province = GetProvince();
  if (CInstantTextBox* label = m_pWindow->GetInstantTextBox(CString("label_sendspyto")))
  {
    CText text = CCreateText(__FILE__, __LINE__)(CString("SPY_SEND_TITLE"));
    // The title's WHO is the province and then the country, as in "Kent, England".
    text.Set(CString("WHO"), (province != nullptr ? province->GetName() : CString()) + CString(", ") + country.GetName());
    label->ChangeString(text.GetString(CSettings::AccessInstance()->GetTextFormatCondition()));
  }
  if (CQRIcon* shield = m_pWindow->GetIcon(CString("countryshield")))
    shield->SetCustomValue(country.GetIndex());
  m_pWindow->SetScope(CString("spy_view"));
}

void CSpyView::RefreshActionList(CCountryTag const&)
{
  CStandardlistbox* list = ActionList();
  CInGameIdler* idler = GetIdler();
  if (list == nullptr || idler == nullptr)
    return;
  // Rows are replaced and not refreshed, since a row fixes its values when it is made. They depend
  // on the panel's present province and player.
  list->DeleteAndRemoveAll();
  if (CSpyActionDataBase::HasInstance())
    for (CSpyAction* action : CSpyActionDataBase::AccessInstance()->GetSpyActions())
      list->Add(new CSpyActionItem(idler, action, this), true);
  m_pWindow->SetScope(CString("spy_view"));
  // A rebuild while the view is hidden must not leave the list on the screen; Show brings it back.
  if (!m_bShown)
    list->Hide();
}

void CSpyView::Show()
{
  m_bShown = true;
  if (m_pWindow == nullptr)
    return;
  m_pWindow->Show();
  if (CStandardlistbox* list = ActionList())
    list->Show();
  m_pWindow->SetScope(CString("spy_view"));
}

void CSpyView::Hide()
{
  m_bShown = false;
  if (m_pWindow != nullptr)
    m_pWindow->Hide();
}

bool CSpyView::IsShown() const
{
  // Both are asked, because the window is the panel's and may be hidden without a call to this
  // view's Hide.
  return m_bShown && m_pWindow != nullptr && m_pWindow->IsVisible();
}

void CSpyView::ActionSelected(CSpyAction* action)
{
  CInGameIdler* idler = GetIdler();
  if (idler == nullptr || action == nullptr)
    return;
  auto* dialog = new CStandadSpyDialogue(idler, action, this);
  // m_pPanel needs no test here: GetIdler gives an idler only when there is a panel.
  dialog->MoveTo(m_pPanel->GetMainWindowPosition());
  dialog->MoveToFront();
  idler->AddUpdateable(dialog);
}

CToolTip CSpyView::GetToolTip(CGuiObject* widget) const
{
  CStandardlistbox* list = ActionList();
  // Every row's button bears the same name, so the name only rules out other widgets; HasObject
  // then finds the row this very button belongs to.
  if (widget == nullptr || list == nullptr || widget->GetName() != kRowButton)
    return CToolTip();
  for (CStandardlistboxItem* item : list->GetItems())
    if (auto* row = dynamic_cast<CSpyActionItem*>(item); row != nullptr && row->HasObject(widget))
      return row->GetToolTip();
  return CToolTip();
}

void CSpyView::Cancel()
{
  if (m_pPanel != nullptr)
    m_pPanel->Back();
}
