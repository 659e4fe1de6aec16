/*
 * Shows the player's ruler and fills three seat windows with the first three advisors of the
 * country's court. Show, and Update when the court has changed, call ConfigureGreatMen, which
 * resets every seat from the court list. A click on a seat goes through its glue to
 * OpenSubMenuFor, which records the seat and its advisor for Sack and builds the candidate rows.
 * Update compares seats and rows with the game state and rebuilds what has fallen behind. The
 * seats are windows outside the page window, so hiding the page must hide them too.
 */
#include "game/screens/courtview.h"

#include <cstdio>

#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "engine/gui/button.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/icon.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/positiontype.h"
#include "engine/gui/standardlistbox.h"
#include "game/country/country.h"
#include "game/country/countryhistory.h"
#include "game/country/monarch.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/qrvgui.h"
#include "game/rules/advisor.h"
#include "game/rules/advisorpool.h"
#include "game/rules/advisortype.h"
#include "game/rules/government.h"
#include "game/screens/advisorselection.h"
#include "game/state/gamestate.h"

namespace
{
CString const SCOPE("court_view");
CString const SUB_MENU("domesticpanel_court_select");
CString const CANDIDATES("domesticpanel_court_select_slider");
constexpr int SLOTS = 3;

STextFormatCondition Condition()
{
  return CSettings::AccessInstance()->GetTextFormatCondition();
}

CText Text(CString const& key)
{
  return CCreateText(__FILE__, __LINE__)(key);
}

// Null when the player's tag stands for no country; callers test for it before they touch the
// ruler or the court.
CCountry* PlayerCountry()
{
  CCountryTag const player = CCurrentGameState::AccessInstance().GetPlayer();
  return player.IsCountry() ? player.GetCountry() : nullptr;
}

// A missing window or text box is passed over, so a layout may lack one of the named boxes and the
// rest are still written.
void Write(CFixedWindow* window, char const* name, CString const& text)
{
  if (CInstantTextBox* box = window != nullptr ? window->GetInstantTextBox(CString(name)) : nullptr)
    box->ChangeString(text);
}

CQRIcon* Icon(CFixedWindow* window, char const* name)
{
  return window != nullptr ? window->GetIcon(CString(name)) : nullptr;
}

// An advisor without a type gets the same picture as an empty seat.
int TypeFrame(CAdvisor const& advisor)
{
  return advisor.GetType() != nullptr ? advisor.GetType()->GetIndex() : CCourtView::EmptyTypeFrame();
}

// A name that is missing or is not a position type gives (0, 0). For the offset between seats that
// would put all three on one spot.
CVector2<short> Point(CGui& gui, char const* name)
{
  auto* type = dynamic_cast<CPositionType*>(gui.GetGuiType(CString(name)));
  return type != nullptr ? CVector2<short>(static_cast<short>(type->GetPosition().x), static_cast<short>(type->GetPosition().y))
                         : CVector2<short>(0, 0);
}
} // namespace

// ---- the advisor texts

CString CCourtView::EffectText(CAdvisor& advisor)
{
  // The modifier is worked out afresh before it is described, which is why this text takes the
  // advisor non-const, unlike the other two.
  advisor.CalculateModifier();
  return advisor.GetModifier().GetFullDescription();
}

CString CCourtView::MonthlyCostText(CAdvisor const& advisor)
{
  CCountryTag const player = CCurrentGameState::AccessInstance().GetPlayer();
  char cost[32];
  // One decimal is kept: a cost of 2.34 is written as "2.3", with the localised label after it.
  std::snprintf(cost, sizeof cost, "%.1f", static_cast<double>(advisor.GetMonthlyCost(player).Get()));
  return CString(cost) + "\xA4 " + Text(CString("COUVIEW_MCOST")).GetString(Condition());
}

CString CCourtView::DescriptionText(CAdvisor const& advisor)
{
  // Only the years are subtracted, so months and days do not count: an advisor dated 1450 has the
  // age 40 throughout 1490.
  int const age = CCurrentGameState::AccessInstance().GetDate().GetYear() - advisor.GetDate().GetYear();
  CText description = Text(CString("ADVISOR_DESC"));
  description.Set(CString("AGE"), Text(CString(age)));
  return description.GetString(Condition());
}

int CCourtView::EmptyTypeFrame()
{
  // Without a type database the empty seat falls back to frame 0.
  CAdvisorTypeDataBase* types = CAdvisorTypeDataBase::AccessInstance();
  return types != nullptr ? types->GetSize() : 0;
}

// ---- a seat

CCourtAdvisorSlot::CCourtAdvisorSlot(CInGameIdler& idler, int index, CCourtView& view)
  : m_ClickGlue(*this, &CCourtAdvisorSlot::Change, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr),
    m_pWindow(idler.GetGui().CreateFixedWindow(CString("domesticpanel_greatmenentry"), idler.GetSet())),
    m_nIndex(index), m_pView(&view), m_pAdvisor(CNullAdvisor::GetNullAdvisor())
{
  // A seat without a window still exists and takes its advisor from the court, so seats and court
  // entries stay matched by position. Code that uses the window has to test it first.
  if (m_pWindow == nullptr)
    return;
  m_pWindow->Hide();
  if (TButton* button = m_pWindow->GetButton(CString("greatmen_button")))
    button->Attach(&m_ClickGlue);
}

CCourtAdvisorSlot::~CCourtAdvisorSlot()
{
  if (m_pWindow == nullptr)
    return;
  // The glue is a member and dies with the seat, so the button must let go of it first, and the
  // button can only be reached while the window still exists.
  if (TButton* button = m_pWindow->GetButton(CString("greatmen_button")))
    button->Detach(&m_ClickGlue);
  m_pWindow->KillWindow();
}

void CCourtAdvisorSlot::Reset(CAdvisor* advisor)
{
  // The stored advisor is the null advisor rather than a null pointer. Update compares against
  // that same object, and OpenSubMenuFor dereferences the pointer without a test.
  if (advisor == nullptr)
    advisor = CNullAdvisor::GetNullAdvisor();
  m_pAdvisor = advisor;
  if (m_pWindow == nullptr)
    return;
  // Written for an empty seat too, which then shows whatever name the null advisor has.
  Write(m_pWindow, "domestictext_greatmen_name", advisor->GetName());
  TButton* button = m_pWindow->GetButton(CString("greatmen_button"));
  if (advisor->IsValid())
  {
    Write(m_pWindow, "domestictext_greatmen_effect", CCourtView::EffectText(*advisor));
    Write(m_pWindow, "domestictext_greatmen_title", CString());
    Write(m_pWindow, "domestictext_greatmen_value", CCourtView::MonthlyCostText(*advisor));
    Write(m_pWindow, "domestictext_greatmen_desc", CCourtView::DescriptionText(*advisor));
    if (CQRIcon* skill = Icon(m_pWindow, "greatman_skill"))
    {
      // An earlier Reset to an empty seat may have hidden the icon, so it is shown again here. The
      // frame is one above the skill: skill 3 takes frame 4.
      skill->Show();
      skill->SetFrame(advisor->GetSkill() + 1);
    }
    if (button != nullptr)
      button->SetFrame(TypeFrame(*advisor));
  }
  else
  {
    // The window is reused from one advisor to the next, so the texts of the last one must be
    // blanked.
    for (char const* box : {"domestictext_greatmen_effect", "domestictext_greatmen_title", "domestictext_greatmen_value",
                            "domestictext_greatmen_desc"})
      Write(m_pWindow, box, CString());
    if (CQRIcon* skill = Icon(m_pWindow, "greatman_skill"))
      skill->Hide();
    if (button != nullptr)
      button->SetFrame(CCourtView::EmptyTypeFrame());
  }
}

void CCourtAdvisorSlot::Change()
{
  m_pView->OpenSubMenuFor(m_nIndex);
}

// ---- the page

CCourtView::CCourtView(CString const& name, CInGameIdler& idler)
  : CCountryView(idler),
    m_BackGlue(*this, &CCourtView::Back, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
    m_DismissGlue(*this, &CCourtView::Sack, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)
{
  // The page window comes first: GetSubMenu searches inside it, and without it the back and
  // dismiss buttons would stay unattached.
  MakeWindow(name);
  // The seats are windows of their own, placed against the page window and shown and hidden
  // with the court.
  for (int index = 0; index < SLOTS; ++index)
    m_Slots.Append(new CCourtAdvisorSlot(idler, index, *this));
  if (CFixedWindow* menu = GetSubMenu())
  {
    if (TButton* back = menu->GetButton(CString("back_button")))
      back->Attach(&m_BackGlue);
    if (TButton* dismiss = menu->GetButton(CString("dismiss_button")))
      dismiss->Attach(&m_DismissGlue);
  }
}

CCourtView::~CCourtView()
{
  // This runs before the base destructor kills the page window, so the sub-menu can still be found
  // and its buttons detached from glues that are about to die.
  if (CFixedWindow* menu = GetSubMenu())
  {
    if (TButton* back = menu->GetButton(CString("back_button")))
      back->Detach(&m_BackGlue);
    if (TButton* dismiss = menu->GetButton(CString("dismiss_button")))
      dismiss->Detach(&m_DismissGlue);
  }
  for (CCourtAdvisorSlot* slot : m_Slots)
    delete slot;
}

CCourtAdvisorSlot* CCourtView::GetSlot(int index) const
{
  // Counts along the list, so an index outside 0 to 2, such as the initial -1 of the selected
  // slot, gives null.
  int i = 0;
  for (CCourtAdvisorSlot* slot : m_Slots)
    if (i++ == index)
      return slot;
  return nullptr;
}

CFixedWindow* CCourtView::GetSubMenu() const
{
  CFixedWindow* window = GetFixedWindow();
  return window != nullptr ? window->GetSubWindow(SUB_MENU) : nullptr;
}

void CCourtView::Show()
{
  CFixedWindow* window = GetFixedWindow();
  // The page goes to the front before ConfigureGreatMen raises the seats at the end; the other way
  // round the page would be raised above its own seats.
  if (window != nullptr)
    window->MoveToFront();
  CCountryView::Show();
  CCountry* country = PlayerCountry();
  if (window == nullptr || country == nullptr)
    return;
  CMonarch* monarch = country->GetCurrentMonarch();
  if (monarch != nullptr)
  {
    if (CGovernment const* government = country->GetGovernment())
      Write(window, "domestictext_rulertitles", government->GetRulerTitle(monarch->IsFemale()));
    Write(window, "domestictext_rulername", monarch->GetName());
    if (monarch->IsValid())
      Write(window, "domestictext_inaugurationyear",
            country->FindInauguration(monarch, country->GetHistory())
                .GetString(CString("dw w d , w mw w y"), Condition()));
    // The icons below are matched to these values by position, so both arrays must keep the same
    // order. A skill of 3 asks GetStars for 4.
    int const skills[] = {monarch->GetAdministrativeSkill(), monarch->GetDiplomaticSkill(), monarch->GetMilitarySkill()};
    char const* icons[] = {"administration_skill", "diplomatic_skill", "military_skill"};
    for (int i = 0; i < 3; ++i)
      if (CQRIcon* icon = Icon(window, icons[i]))
        icon->SetFrame(CInGameIdler::GetStars(skills[i] + 1));
  }
  // The page opens on the seats, so a sub-menu left open at the last visit is closed here.
  if (CFixedWindow* menu = GetSubMenu())
    menu->Hide();
  window->SetScope(SCOPE);
  ConfigureGreatMen();
}

void CCourtView::Hide()
{
  CCountryView::Hide();
  HideCourt();
}

void CCourtView::HideCourt()
{
  // The seats are not children of the page window, so each is hidden by itself. Hide and
  // OpenSubMenuFor both rely on this.
  for (CCourtAdvisorSlot* slot : m_Slots)
    if (slot->GetWindow() != nullptr)
      slot->GetWindow()->Hide();
}

void CCourtView::ConfigureGreatMen()
{
  CCountry* country = PlayerCountry();
  CGui& gui = GetIdler().GetGui();
  CFixedWindow* window = GetFixedWindow();
  // The layout gives the start relative to the page, the seats need it absolute. With the page at
  // (100, 50), a start of (10, 20) and an offset of (0, 90), the seats land at (110, 70), (110,
  // 160) and (110, 250).
  CVector2<short> const page = window != nullptr ? window->GetPosition() : CVector2<short>(0, 0);
  CVector2<short> at = Point(gui, "domestic_advisor_start");
  at = CVector2<short>(static_cast<short>(at.x + page.x), static_cast<short>(at.y + page.y));
  CVector2<short> const step = Point(gui, "domestic_advisor_offset");
  // Stands in for the court when there is no country; as a named local it outlives the reference
  // bound to it below.
  CList<CAdvisor*> empty;
  CList<CAdvisor*> const& court = country != nullptr ? country->GetCourt() : empty;
  auto next = court.begin();
  for (CCourtAdvisorSlot* slot : m_Slots)
  {
    // Seats beyond the end of the court keep null here, which Reset turns into the empty seat.
    // Court entries past the third get no seat.
    CAdvisor* advisor = nullptr;
    if (next != court.end())
    {
      advisor = *next;
      ++next;
    }
    // Shown before Reset, so that Reset has the last word on the skill icon, which it hides for an
    // empty seat.
    if (CFixedWindow* seat = slot->GetWindow())
      seat->Show();
    slot->Reset(advisor);
    if (CFixedWindow* seat = slot->GetWindow())
    {
      seat->MoveTo(at);
      seat->MoveToFront();
      seat->SetScope(SCOPE);
    }
    at = CVector2<short>(static_cast<short>(at.x + step.x), static_cast<short>(at.y + step.y));
  }
}

void CCourtView::OpenSubMenuFor(int index)
{
  HideCourt();
  CCourtAdvisorSlot* slot = GetSlot(index);
  CFixedWindow* menu = GetSubMenu();
  CCountry* country = PlayerCountry();
  if (slot == nullptr || menu == nullptr || country == nullptr)
    return;
  // Sack works from these two later, and Update passes the slot back in here when the candidate
  // list has to be rebuilt.
  m_pSelectedAdvisor = slot->GetAdvisor();
  m_nSelectedSlot = index;
  menu->Show();
  CStandardlistbox* list = menu->GetListbox(CANDIDATES);
  // Update may call this while the sub-menu is already open, so the old rows are cleared before
  // new ones are added.
  if (list != nullptr)
    list->DeleteAndRemoveAll();
  CAdvisor& current = *m_pSelectedAdvisor;
  Write(menu, "domestictext_greatmen_selection_name_current", current.GetName());
  TButton* dismiss = menu->GetButton(CString("dismiss_button"));
  CQRIcon* type = Icon(menu, "greatmen_selection_current");
  CQRIcon* skill = Icon(menu, "greatman_skill");
  if (current.IsValid())
  {
    if (dismiss != nullptr)
      dismiss->Enable();
    Write(menu, "domestictext_greatmen_selection_name_effect", EffectText(current));
    Write(menu, "domestictext_greatmen_selection_cost_title", CString());
    Write(menu, "domestictext_greatmen_selection_cost_value", MonthlyCostText(current));
    Write(menu, "domestictext_greatmen_selection_desc", DescriptionText(current));
    if (type != nullptr)
      type->SetFrame(TypeFrame(current));
    if (skill != nullptr)
      skill->SetFrame(current.GetSkill() + 1);
  }
  else
  {
    // An empty seat has nobody to dismiss.
    if (dismiss != nullptr)
      dismiss->Disable();
    for (char const* box : {"domestictext_greatmen_selection_name_effect", "domestictext_greatmen_selection_cost_title",
                            "domestictext_greatmen_selection_cost_value", "domestictext_greatmen_selection_desc"})
      Write(menu, box, CString());
    if (type != nullptr)
      type->SetFrame(EmptyTypeFrame());
    if (skill != nullptr)
      skill->Hide();
  }

  CCountryTag const player = country->GetTag();
  // Sorted in a list of its own first, so the rows can simply be added in the comparator's order.
  CList<CAdvisor*> candidates;
  if (CAdvisorPool* pool = CCurrentGameState::AccessInstance().GetAdvisorManagement().GetAvailable(player))
    for (CAdvisor* advisor : *pool)
      if (advisor != nullptr && advisor->Availiable(player))
        candidates.InsertSorted(advisor, CAdvisorComparator());
  if (list == nullptr)
    return;
  for (CAdvisor* advisor : candidates)
    list->Add(new CSelectNewAdvisor(&GetIdler(), advisor, index, this), true);
  list->Show();
  // Shown again when a rebuilt list comes out empty.
  if (CInstantTextBox* none = menu->GetInstantTextBox(CString("no_advisors_label")))
    list->GetNumberOfItems() > 0 ? none->Hide() : none->Show();
  menu->SetScope(SCOPE);
}

void CCourtView::Back()
{
  // The sub-menu is not hidden here; Show does that when it next runs.
  GetIdler().ResetView();
}

void CCourtView::Sack()
{
  // Both hold their initial values until a seat has been opened for the first time.
  if (m_pSelectedAdvisor == nullptr || m_nSelectedSlot == -1)
    return;
  GetIdler().AddUpdateable(new CConfirmNewAdvisor(&GetIdler(), nullptr, m_nSelectedSlot, m_pSelectedAdvisor));
}

void CCourtView::Update()
{
  CCountry* country = PlayerCountry();
  if (country == nullptr)
    return;
  CList<CAdvisor*> const& court = country->GetCourt();
  auto entry = court.begin();
  for (CCourtAdvisorSlot* slot : m_Slots)
  {
    // Walks court and seats in step, as ConfigureGreatMen does. A court of two expects the null
    // advisor in the third seat. The first difference resets all seats, so the loop can stop
    // there.
    CAdvisor* expected = CNullAdvisor::GetNullAdvisor();
    if (entry != court.end())
    {
      expected = *entry;
      ++entry;
    }
    if (slot->GetAdvisor() != expected)
    {
      ConfigureGreatMen();
      break;
    }
  }

  CFixedWindow* menu = GetSubMenu();
  CStandardlistbox* list = menu != nullptr ? menu->GetListbox(CANDIDATES) : nullptr;
  // A visible candidate list is the sign that the sub-menu is open; otherwise there are no rows to
  // keep up to date.
  if (list == nullptr || !list->IsVisible())
    return;
  CCountryTag const player = country->GetTag();
  // Each row strikes its advisor from this copy of the pool, so what is left has no row. With A, B
  // and C in the pool and rows for A and B, C remains.
  CList<CAdvisor*> copy;
  if (CAdvisorPool* pool = CCurrentGameState::AccessInstance().GetAdvisorManagement().GetAvailable(player))
    for (CAdvisor* advisor : *pool)
      copy.Append(advisor);
  bool stale = false;
  for (CStandardlistboxItem* item : list->GetItems())
  {
    auto* row = dynamic_cast<CSelectNewAdvisor*>(item);
    if (row == nullptr)
      continue;
    row->Update();
    CAdvisor* advisor = row->GetAdvisor();
    if (advisor == nullptr || !copy.Contains(advisor))
    {
      // The row's advisor has left the pool, or an earlier row has already struck it off.
      stale = true;
      break;
    }
    copy.Remove(advisor);
  }
  // An advisor without a row calls for a rebuild only if the player can hire him now; the others
  // may stay unlisted.
  bool hireableWithoutRow = false;
  for (CAdvisor* advisor : copy)
    hireableWithoutRow = hireableWithoutRow || (advisor != nullptr && advisor->CanHire(player));
  // Done after the loop over the rows, because the rebuild deletes the very rows that loop walks
  // through.
  if (stale || hireableWithoutRow)
    OpenSubMenuFor(m_nSelectedSlot);
}

CToolTip CCourtView::GetToolTip(CGuiObject* widget)
{
  CToolTip tooltip;
  CFixedWindow* window = GetFixedWindow();
  CCountry* country = PlayerCountry();
  if (widget == nullptr || window == nullptr || country == nullptr)
    return tooltip;
  if (CMonarch* monarch = country->GetCurrentMonarch())
  {
    struct SSkill
    {
      char const* icon;
      char const* key;
      int value;
      CString delayed;
    } const skills[] = {
        {"administration_skill", "COURT_ADM", monarch->GetAdministrativeSkill(), monarch->GetAdmDescription()},
        {"diplomatic_skill", "COURT_DIP", monarch->GetDiplomaticSkill(), monarch->GetDipDescription()},
        {"military_skill", "COURT_MIL", monarch->GetMilitarySkill(), monarch->GetMilDescription()},
    };
    // The widget is known to be non-null here, so an icon the layout lacks, which comes back as
    // null, cannot match.
    for (SSkill const& skill : skills)
      if (widget == static_cast<CGuiObject*>(Icon(window, skill.icon)))
      {
        CText text = Text(CString(skill.key));
        text.Set(CString("VALUE"), skill.value);
        tooltip.m_Instant = text.GetString(Condition());
        tooltip.m_Delayed = skill.delayed;
        return tooltip;
      }
  }
  CFixedWindow* menu = GetSubMenu();
  // Whatever is not a skill icon is offered to the candidate rows; the first row that holds the
  // widget supplies the tooltip, and without one it stays empty.
  if (CStandardlistbox* list = menu != nullptr ? menu->GetListbox(CANDIDATES) : nullptr)
    for (CStandardlistboxItem* item : list->GetItems())
      if (auto* row = dynamic_cast<CSelectNewAdvisor*>(item); row != nullptr && row->HasObject(widget))
        return row->GetTooltip();
  return tooltip;
}
