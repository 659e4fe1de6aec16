/*
 * Offers an advisor for a court seat and carries the choice through to the game. A list entry
 * shows the advisor's cost, skill and type, and a click on its button opens a confirmation dialog.
 * Accepting the dialog posts a CChangeAdvisorCommand to the session, so the screen itself does not
 * change the court. The advisor may disappear while the entry or the dialog is open, so both ask
 * for the pointer again at each use and handle null.
 */
#include "game/screens/advisorselection.h"

#include <cstdio>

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
#include "game/rules/advisorpool.h"
#include "game/rules/advisortype.h"
#include "game/screens/courtview.h"
#include "game/state/courtorders.h"
#include "game/state/gamestate.h"

namespace
{
STextFormatCondition Condition()
{
  return CSettings::AccessInstance()->GetTextFormatCondition();
}

CText Text(char const* key)
{
  return CCreateText(__FILE__, __LINE__)(CString(key));
}

CCountryTag Player()
{
  return CCurrentGameState::AccessInstance().GetPlayer();
}

CQRVDate Today()
{
  return CCurrentGameState::AccessInstance().GetDate();
}

CString Fixed(CFixedPoint value, char const* format)
{
  char text[32];
  // Text longer than 31 characters is cut to fit the buffer. The format must take exactly one
  // double.
  std::snprintf(text, sizeof text, format, static_cast<double>(value.Get()));
  return CString(text);
}

// A candidate stays exclusive to its province's owner for a year after its date.
constexpr int EXCLUSIVE_DAYS = 365;
} // namespace

bool CAdvisorComparator::operator()(CAdvisor const* a, CAdvisor const* b) const
{
  // Orders by rising skill. Two advisors of equal skill compare false both ways and so count as
  // equivalent, which a sorted container without duplicates would treat as one. Neither pointer
  // may be null.
  return static_cast<float>(a->GetSkill()) < static_cast<float>(b->GetSkill());
}

CSelectNewAdvisor::CSelectNewAdvisor(CInGameIdler* idler, CAdvisor* advisor, int slot, CCourtView* view)
  : CStandardlistboxItem(idler->GetGui(), idler->GetSet(), CString("domesticpanel_greatmen_selection_entry")),
    m_ClickGlue(*this, &CSelectNewAdvisor::Select, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr),
    m_Advisor(advisor), m_pIdler(idler), m_nSlot(slot), m_pView(view)
{
  CFixedWindow* window = GetWindow();
  // An entry without a window or advisor stays unfilled and its button is not attached; the other
  // methods make the same checks for themselves.
  if (window == nullptr || advisor == nullptr)
    return;
  // Boxes the window does not have are passed over, so a layout may leave some of them out.
  auto write = [window](char const* name, CString const& text) {
    if (CInstantTextBox* box = window->GetInstantTextBox(CString(name)))
      box->ChangeString(text);
  };
  write("name", advisor->GetName());
  write("effect", CCourtView::EffectText(*advisor));
  write("title", CString());
  write("value", CCourtView::MonthlyCostText(*advisor));
  write("desc", CCourtView::DescriptionText(*advisor));
  write("purchase", Text("COUVIEW_PCOST").GetString(Condition()));
  write("purchase_cost", Fixed(advisor->GetPurchaseCost(Player(), Today()), "%.1f"));
  if (TButton* button = window->GetButton(CString("greatmen_button")))
  {
    button->SetFrame(advisor->GetType() != nullptr ? advisor->GetType()->GetIndex() : CCourtView::EmptyTypeFrame());
    // From here a click on the button reaches Select through the glue; the destructor undoes this.
    button->Attach(&m_ClickGlue);
  }
  if (!advisor->IsExclusive())
    if (CQRIcon* overlay = window->GetIcon(CString("great_men_exclusive_overlay")))
      overlay->StayHidden();
  Update();
  // The frame is one above the skill: skill 0 shows frame 1, skill 3 shows frame 4.
  if (CQRIcon* skill = window->GetIcon(CString("greatman_skill")))
    skill->SetFrame(advisor->GetSkill() + 1);
  SetScope(CString("court_view"));
}

CSelectNewAdvisor::~CSelectNewAdvisor()
{
  // The glue is a member and goes away with this entry, so the button has to let go of it first or
  // a later click would reach a destroyed object.
  if (CFixedWindow* window = GetWindow())
    if (TButton* button = window->GetButton(CString("greatmen_button")))
      button->Detach(&m_ClickGlue);
}

void CSelectNewAdvisor::Update()
{
  CFixedWindow* window = GetWindow();
  TButton* button = window != nullptr ? window->GetButton(CString("greatmen_button")) : nullptr;
  if (button == nullptr)
    return;
  CAdvisor* advisor = GetAdvisor();
  // A missing advisor disables the button just like one the player cannot hire.
  advisor != nullptr && advisor->CanHire(Player()) ? button->Enable() : button->Disable();
}

bool CSelectNewAdvisor::HasObject(CGuiObject* widget) const
{
  CFixedWindow* window = GetWindow();
  // The null test on the widget matters for the comparisons below: if the window lacks the button
  // or the icon, its lookup gives null, and a null widget would then count as a match.
  if (window == nullptr || widget == nullptr)
    return false;
  return widget == static_cast<CGuiObject*>(window->GetButton(CString("greatmen_button"))) ||
         widget == static_cast<CGuiObject*>(window->GetIcon(CString("great_men_exclusive_overlay")));
}

CToolTip CSelectNewAdvisor::GetTooltip() const
{
  CToolTip tooltip;
  CAdvisor* advisor = GetAdvisor();
  if (advisor == nullptr)
    return tooltip;
  CCountryTag const player = Player();
  // The order of the tests picks the reason shown: hiring possible, then available but not
  // hireable, which is put down to the price, then not available to this country.
  if (advisor->CanHire(player))
  {
    tooltip.m_Instant = Text("RECRUIT_ADVISOR").GetString(Condition());
    if (advisor->IsExclusive())
    {
      // Works on a copy of the advisor's date and moves it on one day at a time, 365 times, so the
      // advisor's own date stays as it is.
      CQRVDate until = advisor->GetDate();
      for (int day = 0; day < EXCLUSIVE_DAYS; ++day)
        until.AddDay();
      CText exclusive = Text("ADV_EXCLUSIVE");
      exclusive.Set(CString("DATE"), until.GetLongQRVString());
      tooltip.m_Instant = tooltip.m_Instant + "\n(" + exclusive.GetString(Condition()) + ")";
    }
  }
  else if (advisor->Availiable(player))
  {
    CText afford = Text("RECRUIT_CANT_AFFORD");
    afford.Set(CString("COST"), CString(advisor->GetPurchaseCost(player, Today()).Get(), 1));
    tooltip.m_Instant = afford.GetString(Condition());
  }
  else
    // Not for this country at all (its year of exclusivity went to another owner).
    tooltip.m_Instant = Text("RECRUIT_CANT_USE").GetString(Condition());
  // The type's name and description go into the delayed part, whichever of the three texts was
  // chosen above.
  if (CAdvisorType const* type = advisor->GetType())
    tooltip.m_Delayed = tooltip.m_Delayed + type->GetName() + "\n" + type->GetDesc();
  return tooltip;
}

void CSelectNewAdvisor::Select()
{
  CAdvisor* advisor = GetAdvisor();
  CCountryTag const player = Player();
  // The player's tag may stand for no country; then there is no court and the click does nothing.
  CCountry* country = player.IsCountry() ? player.GetCountry() : nullptr;
  if (advisor == nullptr || country == nullptr)
    return;
  // Counts through the court from 0 to find who holds the seat: slot 1 in a court of three is the
  // second advisor. A court with too few members leaves this null, meaning the seat is empty.
  CAdvisor* replaced = nullptr;
  int i = 0;
  for (CAdvisor* seated : country->GetCourt())
    if (i++ == m_nSlot)
      replaced = seated;
  m_pIdler->AddUpdateable(new CConfirmNewAdvisor(m_pIdler, advisor, m_nSlot, replaced));
}

// Serves both hiring and dismissal: a null advisor means that the seat is to be emptied, and the
// replaced advisor then supplies the name in the text. The choice is kept in m_bHiring because the
// advisor pointer may turn null later, and a lost candidate must not look like a dismissal.
CConfirmNewAdvisor::CConfirmNewAdvisor(CInGameIdler* idler, CAdvisor* advisor, int slot, CAdvisor* replaced)
  : CQRVDialog(idler, CString("DefaultConfirm")), m_pIdler(idler), m_Advisor(advisor), m_bHiring(advisor != nullptr),
    m_nSlot(slot)
{
  auto nested = [](CString const& value) { return CCreateText(__FILE__, __LINE__)(value); };
  if (advisor != nullptr)
  {
    SetTitle(Text("CONFIRMGMTITLE").GetString(Condition()));
    CText description = Text("CONFIRMGMDESC");
    description.Set(CString("NAME"), nested(advisor->GetName()));
    // The costs are worked out once, when the dialog opens, and the text keeps those figures.
    description.Set(CString("NOW"), nested(Fixed(advisor->GetPurchaseCost(Player(), Today()), "%.2f")));
    description.Set(CString("LATER"), nested(Fixed(advisor->GetMonthlyCost(Player()), "%.2f")));
    SetDescription(description.GetString(Condition()));
  }
  else
  {
    SetTitle(Text("CONFIRMSACKGMTITLE").GetString(Condition()));
    CText description = Text("CONFIRMSACKGMDESC");
    description.Set(CString("NAME"), nested(replaced != nullptr ? replaced->GetName() : CString()));
    SetDescription(description.GetString(Condition()));
  }
}

void CConfirmNewAdvisor::OnAccept()
{
  CAdvisor* advisor = m_bHiring ? m_Advisor.GetPtr() : nullptr;
  // A null advisor in the command stands for dismissal. If the candidate has vanished while
  // hiring, nothing is posted, since the command would otherwise empty the seat.
  if (CSession* session = m_pIdler->GetSession(); session != nullptr && (!m_bHiring || advisor != nullptr))
    session->Post(new CChangeAdvisorCommand(Player(), advisor, m_nSlot), false);
  CQRVDialog::OnAccept();
  // The dialog ends and the view is reset whether or not a command was posted.
  m_pIdler->ResetView();
}

void CConfirmNewAdvisor::OnDecline()
{
  CQRVDialog::OnDecline();
}

bool CConfirmNewAdvisor::IsValid()
{
  // A dismissal depends on no candidate, so it stays valid; a hiring lasts as long as the advisor
  // exists and is still available in the advisor management.
  if (!m_bHiring)
    return true;
  CAdvisor* advisor = m_Advisor.GetPtr();
  return advisor != nullptr && CCurrentGameState::AccessInstance().GetAdvisorManagement().IsAvailable(advisor);
}
