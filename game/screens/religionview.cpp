/*
 * Builds the religion page and keeps its tolerance sliders in balance. ConfigureWindow makes the
 * rows anew, both at construction and at each Show, carrying over which ones were locked. Update
 * then follows changes of state religion and defender and runs UpdateSliders, which spreads what
 * the touched sliders leave over or overdraw among the free ones. The sliders change nothing in
 * the country themselves: AtClose turns them into a table and posts it as a command. A conversion
 * takes a further step through CConfirmConversion, which posts only when accepted.
 */
#include "game/screens/religionview.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "engine/graphics/graphics.h"
#include "engine/gui/buttondrag.h"
#include "engine/gui/buttonstandard.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/icon.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/positiontype.h"
#include "engine/gui/scrollbar.h"
#include "engine/gui/track.h"
#include "engine/session/session.h"
#include "game/country/country.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/qrvgui.h"
#include "game/map/province.h"
#include "game/rules/religion.h"
#include "game/rules/staticmodifier.h"
#include "game/state/gamestate.h"
#include "game/state/realmorders.h"

namespace
{
CString const SCOPE("religion_view");
CString const SLIDER("tolerance_slider");

STextFormatCondition Condition()
{
  return CSettings::AccessInstance()->GetTextFormatCondition();
}

CText Text(char const* key)
{
  return CCreateText(__FILE__, __LINE__)(CString(key));
}

CText Nested(CString const& value)
{
  return CCreateText(__FILE__, __LINE__)(value);
}

CString Format(char const* format, float value)
{
  // snprintf cuts the text at 47 characters and always ends it, so a long value is shortened,
  // never overrun.
  char text[48];
  std::snprintf(text, sizeof text, format, static_cast<double>(value));
  return CString(text);
}

// Looked up afresh on each call, since the player's tag comes from the current game state. The
// result is null while that tag is no country, and every caller tests for it before using it.
CCountry* PlayerCountry()
{
  CCountryTag const player = CCurrentGameState::AccessInstance().GetPlayer();
  return player.IsCountry() ? player.GetCountry() : nullptr;
}

// A name that is missing from the layout, or is not a position, gives (0, 0). For the row offset
// that would put all rows on the same spot.
CPoint<int> LayoutPosition(CGui& gui, char const* name)
{
  auto* type = dynamic_cast<CPositionType*>(gui.GetGuiType(CString(name)));
  return type != nullptr ? type->GetPosition() : CPoint<int>(0, 0);
}

TButton* ButtonOf(CFixedWindow* window, char const* name)
{
  return window != nullptr ? window->GetButton(CString(name)) : nullptr;
}

// The value rounded to thousandths, as a fixed point.
CFixedPoint Thousandths(float value)
{
  // Adding half a thousandth and taking the floor rounds negatives correctly too, where a plain
  // cast would cut toward zero: 2.4996 gives 2500 and -1.5 gives floor(-1499.5) = -1500.
  return CFixedPoint::FromRaw(static_cast<int32_t>(std::floor((static_cast<double>(value) + 0.0005) * 1000.0)));
}

// The position picks the frame of the page's illustration. A group that is not found, or null,
// gives 0, the same answer as the first group.
int GroupPosition(CReligionGroup const* group)
{
  CArray<CReligionGroup*> const& groups = CReligionDataBase::AccessInstance()->GetGroups();
  for (int i = 0; i < groups.GetSize(); ++i)
    if (groups[i] == group)
      return i;
  return 0;
}
} // namespace

// ---- a row

CEntryForReligion::CEntryForReligion(CInGameIdler& idler, CReligion const* religion, CCountryTag country,
                                     CPoint<int> position, bool locked)
  : m_pWindow(idler.GetGui().CreateFixedWindow(CString("domestice_rel_tolerance"), idler.GetSet())),
    m_pReligion(religion), m_Country(country), m_fValue(0.0f), m_bOwnGroup(false)
{
  CCountry* player = country.IsCountry() ? country.GetCountry() : nullptr;
  // Compared by group, not religion, so the state religion's own row counts as own group as well.
  // Without a player country or a state religion every row counts as foreign.
  m_bOwnGroup = player != nullptr && player->GetReligion() != nullptr &&
                religion->GetGroup() == player->GetReligion()->GetGroup();
  if (m_pWindow == nullptr)
    return;
  // A row for another group stands for all its religions, so it gets the one frame past the
  // religions' own instead of the icon of its first member.
  if (CQRIcon* icon = m_pWindow->GetIcon(CString("domestic_religion_icon")))
    icon->SetFrame(m_bOwnGroup ? religion->GetIndex() : CReligionDataBase::AccessInstance()->GetNumberOfReligions() + 1);
  if (CInstantTextBox* name = m_pWindow->GetInstantTextBox(CString("religion_type")))
    name->ChangeString(m_bOwnGroup || religion->GetGroup() == nullptr ? religion->GetName() : religion->GetGroup()->GetName());
  m_pWindow->Hide();
  m_pWindow->MoveTo(CVector2<short>(static_cast<short>(position.x), static_cast<short>(position.y)));
  if (TButton* button = ButtonOf(m_pWindow, "button"))
  {
    bool const state = player != nullptr && religion == player->GetReligion();
    // Starts enabled only for a sibling of the state religion. This is a first state:
    // SetConvertButton later decides whether the button is seen and whether it can be pressed.
    button->SetState(!state && m_bOwnGroup ? BUTTON_UP : BUTTON_DISABLED);
  }
  // Sliders run from 0 up while tolerance is centred on zero, so 5 is added here and taken off
  // again wherever a tolerance is shown or posted: a tolerance of -2 stands at 3 on the slider.
  m_fValue = (player != nullptr ? player->GetTolerance(religion).Get() : 0.0f) + 5.0f;
  if (CScrollbar* slider = GetSlider())
  {
    slider->SetValue(m_fValue, true);
    slider->DisallowJumps();
    if (locked)
      slider->Lock();
  }
}

CScrollbar* CEntryForReligion::GetSlider() const
{
  return m_pWindow != nullptr ? m_pWindow->GetScrollbar(SLIDER) : nullptr;
}

// The slider is the truth while it exists, because the player moves it directly and m_fValue does
// not follow. The field only answers for a row without one.
float CEntryForReligion::GetValue() const
{
  CScrollbar* slider = GetSlider();
  return slider != nullptr ? slider->GetValue() : m_fValue;
}

// The fallback range of 0 to 10, here and in GetMax, matches tolerances from -5 to 5.
float CEntryForReligion::GetMin() const
{
  CScrollbar* slider = GetSlider();
  return slider != nullptr ? slider->GetMin() : 0.0f;
}

float CEntryForReligion::GetMax() const
{
  CScrollbar* slider = GetSlider();
  return slider != nullptr ? slider->GetMax() : 10.0f;
}

// Keeps m_fValue in step as well, so that a row without a slider still gives back the value it was
// last set to and can take part in the balancing.
void CEntryForReligion::SetValue(float value)
{
  m_fValue = value;
  if (CScrollbar* slider = GetSlider())
    slider->SetValue(value, false);
}

bool CEntryForReligion::IsLocked() const
{
  CScrollbar* slider = GetSlider();
  return slider != nullptr && slider->IsLocked();
}

// Latches the slider's answer at the start of a balancing pass, so that counting the free rows and
// moving them both go by the same state. ClearChanged drops it when the pass has dealt with the
// row.
void CEntryForReligion::CheckWasChanged()
{
  CScrollbar* slider = GetSlider();
  m_bChanged = slider != nullptr && slider->WasChanged();
}

bool CEntryForReligion::WasChanged() const
{
  // A handle that is held but not moving has no changed value, yet must still count as touched.
  // Otherwise the balancing would pull the slider away under the player's cursor.
  if (m_bChanged)
    return true;
  CScrollbar* slider = GetSlider();
  CButtonDrag* handle = slider != nullptr ? slider->GetSliderButton() : nullptr;
  if (handle == nullptr)
    return false;
  EButtonState const state = handle->GetState();
  return state == BUTTON_DOWN || state == BUTTON_DRAGGING || state == BUTTON_BLOCKED;
}

// ---- the page

CReligionView::CReligionView(CString const& layout, CInGameIdler& idler)
  : CCountryView(idler),
    m_DefenderGlue(*this, &CReligionView::SeeDefender, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                   nullptr),
    m_Layout(layout),
    m_ConvertGlue(*this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &CReligionView::Convert, nullptr,
                  nullptr),
    m_ClaimGlue(*this, &CReligionView::ClaimDefender, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr)
{
  ConfigureWindow();
}

CReligionView::~CReligionView()
{
  // The glues are members and die before the base class is destroyed, so they must leave the
  // buttons first. The entries must still exist at that point, because DetachGlues reaches the
  // convert buttons through them.
  DetachGlues();
  for (CEntryForReligion* entry : m_Entries)
    delete entry;
}

// Undoes the attachments of ConfigureWindow on the present page and rows. It has to run before
// either of them is replaced, as the buttons are found again by name through them.
void CReligionView::DetachGlues()
{
  CFixedWindow* page = GetFixedWindow();
  if (page == nullptr)
    return;
  if (CFixedWindow* defender = page->GetSubWindow(CString("defender_window")))
    if (TButton* shield = ButtonOf(defender, "shield_button"))
      shield->Detach(&m_DefenderGlue);
  if (TButton* claim = ButtonOf(page, "defender_of_the_faith_button"))
    claim->Detach(&m_ClaimGlue);
  for (CEntryForReligion* entry : m_Entries)
    if (TButton* button = ButtonOf(entry->GetWindow(), "button"))
      button->Detach(&m_ConvertGlue);
}

void CReligionView::ConfigureWindow()
{
  CCountry* country = PlayerCountry();
  m_pReligion = country != nullptr ? country->GetReligion() : nullptr;
  // The rows go with the old window; their locks carry over.
  CList<CReligion const*> locked;
  // Read before the rows are deleted, since the lock lives in the slider. Matching is by religion,
  // so after a change of state religion a lock survives only where the same religion still has a
  // row.
  for (CEntryForReligion* entry : m_Entries)
    if (entry->IsLocked())
      locked.Append(entry->GetReligion());
  DetachGlues();
  for (CEntryForReligion* entry : m_Entries)
    delete entry;
  m_Entries.RemoveAll();
  CFixedWindow* page = RemakeWindow(m_Layout);
  // From here on the page may stand empty: without a country, a state religion or the database
  // there are no rows, and the other methods then loop over an empty list.
  if (page == nullptr || country == nullptr || m_pReligion == nullptr || !CReligionDataBase::HasInstance())
    return;
  if (CFixedWindow* defender = page->GetSubWindow(CString("defender_window")))
    if (TButton* shield = ButtonOf(defender, "shield_button"))
      shield->Attach(&m_DefenderGlue);
  if (TButton* claim = ButtonOf(page, "defender_of_the_faith_button"))
    claim->Attach(&m_ClaimGlue);
  CText mine = Text("MYRELIGION");
  mine.Set(CString("RELIGION"), Nested(m_pReligion->GetName()));
  if (CInstantTextBox* box = page->GetInstantTextBox(CString("domestictext_ourreligion")))
    box->ChangeString(mine.GetString(Condition()));
  if (CQRIcon* illustration = page->GetIcon(CString("illustration_religion")))
    illustration->SetFrame(GroupPosition(m_pReligion->GetGroup()));

  CGui& gui = GetIdler().GetGui();
  CPoint<int> const start = LayoutPosition(gui, "domestic_rel_tolerance_start");
  CPoint<int> const offset = LayoutPosition(gui, "domestic_rel_tolerance_offset");
  // Rows are placed in the page's surroundings rather than inside it, so its position is added:
  // the third row stands at origin + start + twice the offset.
  CVector2<short> const origin = page->GetPosition();
  CPoint<int> at = start;
  CCountryTag const player = country->GetTag();
  auto add = [&](CReligion const* religion, std::string const& name) {
    auto* entry = new CEntryForReligion(GetIdler(), religion, player, CPoint<int>(origin.x + at.x, origin.y + at.y),
                                        locked.Contains(religion));
    m_Entries.Append(entry);
    page->AttachSubWindow(CString(name.c_str()), entry->GetWindow());
    at = at + offset;
    return entry;
  };
  add(m_pReligion, "MyReligion");
  // One counter runs through both loops to keep the window names distinct. With two siblings in
  // the own group they become Religion0 and Religion1, and the first foreign group becomes
  // Religion2.
  int k = 0;
  CReligionGroup const* own = m_pReligion->GetGroup();
  if (own != nullptr)
    for (CReligion* religion : own->GetReligions())
    {
      if (religion == m_pReligion || !religion->IsEnabled())
        continue;
      // Only siblings get the convert glue. The state religion cannot be converted to, and a
      // foreign group's row stands for no single religion to choose.
      CEntryForReligion* entry = add(religion, "Religion" + std::to_string(k++));
      if (TButton* button = ButtonOf(entry->GetWindow(), "button"))
        button->Attach(&m_ConvertGlue);
    }
  for (CReligionGroup* group : CReligionDataBase::AccessInstance()->GetGroups())
  {
    if (group == nullptr || group == own || group->GetKey() == CString("none") || group->GetReligions().IsEmpty())
      continue;
    // The group's first religion represents it: its tolerance sets the slider, and ToleranceTable
    // later writes the slider's value to every member.
    add(*group->GetReligions().begin(), "Religion" + std::to_string(k++));
  }
  page->SetScope(SCOPE);
}

void CReligionView::SetConvertButton(CEntryForReligion& entry) const
{
  TButton* button = ButtonOf(entry.GetWindow(), "button");
  CCountry* country = PlayerCountry();
  if (button == nullptr || country == nullptr || m_pReligion == nullptr)
    return;
  // Two levels of refusal: a religion the state religion has no conversion to hides the button,
  // while one that is on the list but not open to the country now leaves it visible and disabled,
  // so that its tooltip can say why. The cast is needed because the list holds non-const pointers.
  bool const offered = entry.IsOwnGroup() && entry.GetReligion() != m_pReligion &&
                       m_pReligion->GetConversionList().Contains(const_cast<CReligion*>(entry.GetReligion()));
  if (!offered)
  {
    button->Hide();
    return;
  }
  button->Show();
  country->CanConvertToReligion(entry.GetReligion()) ? button->Enable() : button->Disable();
}

bool CReligionView::DefenderAlive() const
{
  if (m_pReligion == nullptr || !m_pReligion->HasDefender())
    return false;
  CCountryTag const& defender = m_pReligion->GetDefender();
  // Index 0 and the tag XXX both count as no defender, and are ruled out before the country is
  // looked up. A real defender counts as alive while it owns at least one province.
  if (defender.GetIndex() == 0 || CString(defender.GetTag()) == CString("XXX"))
    return false;
  CCountry* country = defender.GetCountry();
  return country != nullptr && !country->GetOwnedProvinces().IsEmpty();
}

// Needs a state religion, since its name goes into the label; both callers make sure of that. The
// defender's window and the claim button exclude each other, so showing one hides the other.
void CReligionView::ShowDefender(CCountryTag const& defender)
{
  CFixedWindow* page = GetFixedWindow();
  CFixedWindow* window = page != nullptr ? page->GetSubWindow(CString("defender_window")) : nullptr;
  if (window == nullptr)
    return;
  window->Show();
  if (TButton* shield = ButtonOf(window, "shield_button"))
  {
    shield->SetCustomValue(defender.GetIndex());
    shield->SetFrame(defender.GetIndex());
  }
  // Remembered so that Update refreshes the shield and label only when the defender's index
  // changes, not on every call.
  m_ShownDefender = defender;
  CText label = Text("CURRENT_DEFENDER");
  label.Set(CString("COUNTRY"), defender.GetName());
  label.Set(CString("RELIGION"), Nested(m_pReligion->GetName()));
  if (CInstantTextBox* box = window->GetInstantTextBox(CString("label_defender")))
    box->ChangeString(label.GetString(Condition()));
  if (TButton* claim = ButtonOf(page, "defender_of_the_faith_button"))
    claim->Hide();
}

void CReligionView::Show()
{
  ConfigureWindow();
  // Fetched only after ConfigureWindow, which replaces the page; a pointer taken earlier would be
  // to the old window.
  CFixedWindow* page = GetFixedWindow();
  if (page != nullptr)
    page->MoveToFront();
  CCountryView::Show();
  for (CEntryForReligion* entry : m_Entries)
    if (entry->GetWindow() != nullptr)
    {
      entry->GetWindow()->Show();
      entry->GetWindow()->MoveToFront();
    }
  for (CEntryForReligion* entry : m_Entries)
    SetConvertButton(*entry);
  if (DefenderAlive())
    ShowDefender(m_pReligion->GetDefender());
  else if (page != nullptr)
  {
    if (CFixedWindow* defender = page->GetSubWindow(CString("defender_window")))
      defender->Hide();
    if (TButton* claim = ButtonOf(page, "defender_of_the_faith_button"))
      claim->Show();
  }
  UpdateSliders();
}

void CReligionView::Update()
{
  CCountry* country = PlayerCountry();
  if (country == nullptr)
    return;
  // A new state religion changes which rows exist, not just their values, so the whole page is
  // rebuilt through Show.
  if (country->GetReligion() != m_pReligion)
    Show();
  // Must come after the possible Show above, as that remakes the window.
  CFixedWindow* page = GetFixedWindow();
  if (TButton* claim = ButtonOf(page, "defender_of_the_faith_button"))
  {
    claim->Enable();
    if (DefenderAlive() || !country->CanClaimDefenderOfFaith())
      claim->Disable();
  }
  // The index alone: a defender of another index is shown, alive or not.
  if (m_pReligion != nullptr && m_pReligion->GetDefender().GetIndex() != m_ShownDefender.GetIndex())
    ShowDefender(m_pReligion->GetDefender());
  UpdateSliders();
}

// Balances the sliders in two passes. The first measures how far the rows are from the budget and
// counts those free to move; the second moves the free ones until nothing remains. Touched rows
// keep the player's value and locked rows theirs, so if no row is free the imbalance stays until a
// later call.
void CReligionView::UpdateSliders()
{
  int const n = m_Entries.GetSize();
  // The budget is 5 for each row, which is a tolerance of zero, and 5 points over. Six rows have
  // 35 to share: all standing at 5 use 30 and leave 5. Values count by their whole part, so 7.5
  // uses 7.
  int remaining = 5 * n + 5;
  int free = n;
  for (CEntryForReligion* entry : m_Entries)
  {
    entry->CheckWasChanged();
    remaining -= static_cast<int>(entry->GetValue());
    if (entry->IsLocked() || entry->WasChanged())
      --free;
    SetConvertButton(*entry);
  }
  if (free <= 0)
    return;
  int step = 0;
  if (remaining != 0)
  {
    // Integer division drops the rest, so a rest moves the step one further from zero. With 5
    // remaining and six free rows, 5 / 6 = 0 becomes 1: the first five rows rise by one, nothing
    // remains, and the sixth is left alone.
    step = remaining / free;
    if (remaining % free != 0)
      step += remaining > 0 ? 1 : -1;
  }
  for (CEntryForReligion* entry : m_Entries)
  {
    if (remaining != 0 && !entry->WasChanged())
    {
      // Only what the row could take is subtracted. A locked row returns 0 and one near its end
      // less than the step, leaving the difference for the rows after it.
      float const applied = ModifySlider(entry, static_cast<float>(step));
      remaining = static_cast<int>(static_cast<float>(remaining) - applied);
    }
    entry->ClearChanged();
  }
}

float CReligionView::ModifySlider(CEntryForReligion* entry, float step)
{
  if (entry == nullptr || entry->IsLocked())
    return 0.0f;
  // The cast cuts toward zero, so a step between -1 and 1 moves nothing.
  int const d = static_cast<int>(step);
  float const value = entry->GetValue();
  if (d < 0)
  {
    // A step that would reach or pass the end stops exactly on it and reports the shorter way. At
    // value 1 with minimum 0, a step of -2 sets 0 and returns -1.
    if (value - entry->GetMin() + static_cast<float>(d) > 0.0f)
    {
      entry->SetValue(value + static_cast<float>(d));
      return static_cast<float>(d);
    }
    entry->SetValue(entry->GetMin());
    return entry->GetMin() - value;
  }
  if (d > 0)
  {
    if (entry->GetMax() - value - static_cast<float>(d) > 0.0f)
    {
      entry->SetValue(value + static_cast<float>(d));
      return static_cast<float>(d);
    }
    entry->SetValue(entry->GetMax());
    return entry->GetMax() - value;
  }
  return 0.0f;
}

// Turns the rows into one tolerance per religion index, taking the slider's 5 off again: a slider
// at 7.5 becomes 2.5. A row of the own group fills one place, a foreign row the places of all its
// group's religions.
CArray<CFixedPoint> CReligionView::ToleranceTable() const
{
  CArray<CFixedPoint> table;
  CReligionDataBase* religions = CReligionDataBase::HasInstance() ? CReligionDataBase::AccessInstance() : nullptr;
  if (religions == nullptr)
    return table;
  // Every place starts at zero, and a religion that no row covers, such as a disabled sibling,
  // keeps it. The index tests below guard the array's bounds.
  table.SetSize(religions->GetNumberOfReligions(), CFixedPoint());
  CFixedPoint const cap(10 * (m_Entries.GetSize() + 1));
  CFixedPoint sum;
  CFixedPoint const five(5);
  for (CEntryForReligion* entry : m_Entries)
  {
    CFixedPoint x = Thousandths(entry->GetValue());
    if (x + sum > cap)
      x = cap - sum;
    sum = std::min(sum + x, cap);
    CReligion const* religion = entry->GetReligion();
    bool const own = m_pReligion != nullptr && religion->GetGroup() == m_pReligion->GetGroup();
    if (own || religion->GetGroup() == nullptr)
    {
      if (religion->GetIndex() >= 0 && religion->GetIndex() < table.GetSize())
        table[religion->GetIndex()] = x - five;
      continue;
    }
    for (CReligion* member : religion->GetGroup()->GetReligions())
      if (member->GetIndex() >= 0 && member->GetIndex() < table.GetSize())
        table[member->GetIndex()] = x - five;
  }
  return table;
}

void CReligionView::AtClose()
{
  // Rows built at construction and never shown would post the values of that moment.
  CCountry* country = PlayerCountry();
  CSession* session = GetIdler().GetSession();
  if (!WasShownSinceBuilt() || country == nullptr || session == nullptr)
    return;
  // The whole table goes out at once, so a visit with many slider moves costs a single command.
  session->Post(new CChangeTolerance(country->GetTag(), ToleranceTable()), false);
}

// One glue serves all convert buttons, so the row is found by comparing the pressed widget with
// each row's button. Nothing is posted yet; that waits for the dialog's OnAccept.
void CReligionView::Convert(CGuiObject* button)
{
  for (CEntryForReligion* entry : m_Entries)
    if (button != nullptr && button == static_cast<CGuiObject*>(ButtonOf(entry->GetWindow(), "button")))
    {
      GetIdler().AddUpdateable(new CConfirmConversion(&GetIdler(), entry->GetReligion()));
      return;
    }
}

void CReligionView::ClaimDefender()
{
  CCountry* country = PlayerCountry();
  if (CSession* session = GetIdler().GetSession(); session != nullptr && country != nullptr)
    session->Post(new CClaimDefender(country->GetTag()), false);
}

void CReligionView::SeeDefender()
{
  if (m_pReligion == nullptr)
    return;
  CCountryTag const& defender = m_pReligion->GetDefender();
  CCountry* country = defender.IsCountry() ? defender.GetCountry() : nullptr;
  CProvince* capital = country != nullptr ? country->GetCapitalLocation() : nullptr;
  // A country without a capital selects nothing.
  if (capital == nullptr)
    return;
  // The old selection is dropped only once a capital is known, so a click that leads nowhere
  // leaves it as it was.
  GetIdler().DeselectAll();
  GetIdler().Select(capital);
}

CString CReligionView::GetDetailedToolTip(CEntryForReligion const* entry) const
{
  CStaticModifier const* tolerance = CStaticModifierDataBase::HasInstance()
                                         ? CStaticModifierDataBase::AccessInstance()->GetStaticModifier("tolerance")
                                         : nullptr;
  CCountry* country = PlayerCountry();
  if (tolerance == nullptr || country == nullptr)
    return CString();
  // The country's own tolerance modifier is added to the slider's share, so the effects shown are
  // for the sum: a slider at 7 and a modifier of 0.5 give 2.5 times the static modifier.
  CFixedPoint const factor = Thousandths(entry->GetValue() - 5.0f) + country->GetGlobalModifier().GetValue(MT_tolerance);
  // Scaled on a copy, because the database's modifier is shared and must keep its values.
  CStaticModifier scaled = *tolerance;
  scaled *= factor;
  CReligion const* religion = entry->GetReligion();
  CText slider = Text("TOLERANCE_SLIDER");
  slider.Set(CString("RELIGION"),
             entry->IsOwnGroup() || religion->GetGroup() == nullptr ? religion->GetName() : religion->GetGroup()->GetName());
  return CString("\n") + slider.GetString(Condition()) + "\n" + scaled.GetFullDescription();
}

CToolTip CReligionView::GetToolTip(CGuiObject* widget)
{
  CToolTip tooltip;
  CCountry* country = PlayerCountry();
  if (widget == nullptr || country == nullptr)
    return tooltip;
  CString const name = widget->GetName();
  bool const defenderWidget = name == "label_defender" || name == "shield_button";
  for (CEntryForReligion* entry : m_Entries)
  {
    CFixedWindow* window = entry->GetWindow();
    CScrollbar* slider = entry->GetSlider();
    CReligion const* religion = entry->GetReligion();
    bool const own = m_pReligion != nullptr && religion->GetGroup() == m_pReligion->GetGroup();
    if (window == nullptr)
      continue;
    // Row widgets are matched by pointer, not name: all rows are made from the same layout, so
    // names would not tell them apart.
    if (widget == static_cast<CGuiObject*>(window->GetIcon(CString("domestic_religion_icon"))))
    {
      if (entry->IsOwnGroup())
      {
        tooltip.m_Instant = religion->GetName();
        tooltip.m_Delayed = religion->GetGlobalModifier().GetFullDescription() + "\n" +
                            religion->GetLocalModifier().GetFullDescription();
      }
      else if (religion->GetGroup() != nullptr)
        tooltip.m_Instant = religion->GetGroup()->GetName();
      return tooltip;
    }
    if (widget == static_cast<CGuiObject*>(ButtonOf(window, "button")))
    {
      // A disabled button explains what stands in the way, an enabled one what pressing it does.
      if (ButtonOf(window, "button")->GetState() == BUTTON_DISABLED)
        tooltip.m_Instant = country->CanConvertToReligionDescription(religion);
      else
      {
        CText text = Text("CONVERT");
        text.Set(CString("RELIGION"), Nested(religion->GetName()));
        tooltip.m_Instant = text.GetString(Condition());
        tooltip.m_Delayed = Text("CONVERTDESC").GetString(Condition());
      }
      return tooltip;
    }
    if (slider == nullptr)
      continue;
    float const value = slider->GetValue();
    if (widget == static_cast<CGuiObject*>(slider->GetDecButton()) ||
        widget == static_cast<CGuiObject*>(slider->GetIncButton()))
    {
      bool const down = widget == static_cast<CGuiObject*>(slider->GetDecButton());
      // Shows the tolerance the press would lead to, held to the slider's range: at the maximum of
      // 10 the increase button still says 5.00.
      float const next = down ? std::max(slider->GetMin(), value - slider->GetStep())
                              : std::min(slider->GetMax(), value + slider->GetStep());
      CText text = Text(down ? "DECTOL" : "INCTOL");
      text.Set(CString("VALUE"), Nested(Format("%.2f", next - 5.0f)));
      tooltip.m_Instant = text.GetString(Condition());
      // Only foreign rows get the extra text, since their slider moves a whole group.
      if (!own)
        tooltip.m_Delayed = Text(down ? "DECTOLGROUPDESC" : "INCTOLGROUPDESC").GetString(Condition());
      return tooltip;
    }
    if (widget == static_cast<CGuiObject*>(slider->GetSliderButton()) ||
        widget == static_cast<CGuiObject*>(slider->GetTrackButton()))
    {
      CText text = Text("CURTOL");
      text.Set(CString("VALUE"), Nested(Format("\xA7Y%.2f\xA7W", value - 5.0f)));
      tooltip.m_Instant = text.GetString(Condition()) + GetDetailedToolTip(entry);
      return tooltip;
    }
  }
  if (defenderWidget && m_pReligion != nullptr)
  {
    CText text = Text("CURRENT_DEFENDER_TIP");
    text.Set(CString("COUNTRY"), m_pReligion->GetDefender().GetName());
    tooltip.m_Instant = text.GetString(Condition());
  }
  else if (name == "defender_of_the_faith_button")
  {
    CText text = Text("DEFENDER_DESC");
    text.Set(CString("VALUE"), Nested(Format("%g", country->GetDefenderOfFaithCost().Get())));
    tooltip.m_Instant = text.GetString(Condition());
  }
  return tooltip;
}

// ---- the confirmation

CConfirmConversion::CConfirmConversion(CInGameIdler* idler, CReligion const* religion)
  : CQRVDialog(idler, CString("DefaultConfirm")), m_pIdler(idler), m_pReligion(religion)
{
  // A null religion gives an empty name here, so the texts can still be built; IsValid then
  // reports the dialog as invalid.
  CString const name = religion != nullptr ? religion->GetName() : CString();
  CText title = Text("CONFIRMCONVERSIONTITLE");
  title.Set(CString("NAME"), name);
  SetTitle(title.GetString(Condition()));
  CText description = Text("CONFIRMCONVERSIONTEXT");
  description.Set(CString("NAME"), name);
  SetDescription(description.GetString(Condition()));
  if (CGraphics* graphics = idler->GetGraphics())
  {
    CPoint<int> const screen = graphics->GetResolution();
    MoveTo(CVector2<short>(static_cast<short>(screen.x / 2), static_cast<short>(screen.y / 2)));
  }
}

void CConfirmConversion::OnAccept()
{
  CCountry* country = PlayerCountry();
  // Country and session are looked up at the moment of accepting, not when the dialog opened. If
  // one is gone nothing is posted, but the base class still handles the accept.
  if (CSession* session = m_pIdler->GetSession(); session != nullptr && country != nullptr && m_pReligion != nullptr)
    session->Post(new CConvert(country->GetTag(), const_cast<CReligion*>(m_pReligion)), false);
  CQRVDialog::OnAccept();
}

void CConfirmConversion::OnDecline()
{
  CQRVDialog::OnDecline();
}
