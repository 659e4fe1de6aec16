/*
 * Ties the layout "single_unitpanel" to one unit and turns its buttons into posted commands. A
 * caller gives the unit with SetUnit and then calls Show, which makes a row per sub-unit; Update
 * afterwards refreshes texts and button states, and goes through Hide and Show when the row count
 * is off. Orders and renames leave through Post to the idler's session, so nothing here changes a
 * unit directly. A row holds its sub-unit by a CRef and tests it before use, while the panel keeps
 * a plain pointer that callers must replace or clear before the unit goes.
 */
#include "game/screens/singleunitpanel.h"

#include <string>

#include "engine/foundation/text.h"
#include "engine/foundation/textdatabase.h"
#include "engine/frame/settings.h"
#include "engine/frame/sound.h"
#include "engine/gui/button.h"
#include "engine/gui/buttonobserver.h"
#include "engine/gui/editbox.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/icon.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/textbox.h"
#include "engine/session/session.h"
#include "game/country/country.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/qrvgui.h"
#include "game/military/organisationorders.h"
#include "game/military/unit.h"
#include "game/rules/subunitdefinition.h"
#include "game/state/colonyorders.h"

namespace
{
// The name boxes take no double quote: the order's text form ends its name at one.
constexpr char QUOTE = 34;

// Null both for a null idler and for one of another kind, since dynamic_cast yields null in either
// case.
CQRVWindowIdler* WindowIdler(CQRVIdler* idler)
{
  return dynamic_cast<CQRVWindowIdler*>(idler);
}

void Post(CQRVIdler* idler, CCommand* command)
{
  // Holds the command until a session takes it: without an idler or a session it is deleted on
  // return instead of leaking. Callers hand over a fresh command and must not touch it afterwards.
  std::unique_ptr<CCommand> owned(command);
  if (CSession* session = idler != nullptr ? idler->GetSession() : nullptr)
    session->Post(owned.release(), false);
}

void SetShown(CGuiObject* widget, bool shown)
{
  // Acts only on a change, so a refresh can call it every time without showing or hiding the
  // widget again. A widget the layout lacks is passed over.
  if (widget == nullptr || widget->IsVisible() == shown)
    return;
  if (shown)
    widget->Show();
  else
    widget->Hide();
}

void SetEnabled(TButton* button, bool enabled)
{
  if (button == nullptr)
    return;
  // Only the disabled state is compared, so a button that is already enabled keeps whatever other
  // state it is in through a refresh.
  bool const disabled = button->GetState() == BUTTON_DISABLED;
  if (enabled && disabled)
    button->Enable();
  else if (!enabled && !disabled)
    button->Disable();
}

// Null when there is no unit or its tag names no country; Update then disables the colony orders
// and Step does nothing.
CCountry* OwnerOf(CUnit const* unit)
{
  return unit != nullptr && unit->GetCountry().IsCountry() ? unit->GetCountry().GetCountry() : nullptr;
}
} // namespace

CSingleUnitPanel::CSingleUnitPanel(CQRVIdler* idler) : m_pIdler(idler)
{
  if (CQRVWindowIdler* windows = WindowIdler(idler))
    m_pWindow = windows->GetGui().CreateFixedWindow(CString("single_unitpanel"), windows->GetSet());
  // Without a window the panel stays inert. Bind uses m_pWindow unchecked and relies on being
  // called only past this return.
  if (m_pWindow == nullptr)
    return;
  Bind("attacknatives_button", &CSingleUnitPanel::AttackNatives);
  Bind("burncolony_button", &CSingleUnitPanel::BurnColony);
  Bind("seizecolony_button", &CSingleUnitPanel::SeizeColony);
  Bind("consolidate_button", &CSingleUnitPanel::Consolidate);
  Bind("next_unit_button", &CSingleUnitPanel::Next);
  Bind("prev_unit_button", &CSingleUnitPanel::Prev);
  m_pWindow->Hide();
}

CSingleUnitPanel::~CSingleUnitPanel()
{
  // The glues are members and are destroyed after this body, so the window whose buttons were
  // given their addresses is killed while they still exist.
  if (m_pWindow != nullptr)
    m_pWindow->KillWindow();
}

void CSingleUnitPanel::Bind(char const* name, void (CSingleUnitPanel::*action)(CGuiObject*))
{
  // The button gets only a plain pointer, so the glue is stored first and lives as long as the
  // panel. Each glue is its own heap object: when the vector grows, the pointers move and the
  // glues stay where the buttons expect them.
  m_Glues.push_back(std::make_unique<CButtonObserverGlue<CSingleUnitPanel>>(*this, nullptr, nullptr, nullptr, nullptr,
                                                                            nullptr, nullptr, action, nullptr, nullptr));
  if (TButton* button = m_pWindow->GetButton(CString(name)))
    button->Attach(m_Glues.back().get());
}

bool CSingleUnitPanel::IsShown() const
{
  return m_pWindow != nullptr && m_pWindow->IsVisible();
}

CStandardlistbox* CSingleUnitPanel::GetList() const
{
  return m_pWindow != nullptr ? m_pWindow->GetListbox(CString("subunitlist")) : nullptr;
}

void CSingleUnitPanel::Show()
{
  if (m_pWindow == nullptr)
    return;
  CStandardlistbox* list = GetList();
  // The old rows go before new ones are made, so calling Show twice in a row does not double the
  // list, and names typed in the old rows are posted.
  if (list != nullptr)
    list->DeleteAndRemoveAll();
  m_pWindow->Show();
  ++m_nBuilds;
  // The row's constructor uses its window idler unchecked. That holds here because m_pWindow
  // exists only when the same idler passed the cast in the panel's constructor.
  if (list != nullptr && m_pUnit != nullptr)
    for (CSubUnit* subUnit : m_pUnit->GetSubUnits())
      list->Add(new CSubUnitEntry(m_pIdler, subUnit), false);
  if (CTextBox* capacity = m_pWindow->GetTextBox(CString("load_capacity")))
  {
    // The text is written for a fleet only; whatever a land unit finds in the box stays out of
    // sight, as the box is hidden below.
    if (m_pUnit != nullptr && m_pUnit->IsNavy())
    {
      CText text = CCreateText(__FILE__, __LINE__)(CString("LOAD_CAPACITY_LABEL"));
      text.Set(CString("NUM"), CString(m_pUnit->GetTPC()));
      capacity->ChangeString(text.GetString(CSettings::AccessInstance()->GetTextFormatCondition()));
    }
    SetShown(capacity, m_pUnit != nullptr && m_pUnit->IsNavy());
  }
  if (list != nullptr)
    list->UpdateGraphics();
  // False keeps Show and Update from calling each other in turn, since Update with true may itself
  // call Show.
  Update(false);
}

void CSingleUnitPanel::Hide()
{
  if (m_pWindow == nullptr)
    return;
  m_pWindow->Hide();
  if (CStandardlistbox* list = GetList())
    list->DeleteAndRemoveAll();
}

bool CSingleUnitPanel::Update(bool checkRows)
{
  if (m_pWindow == nullptr || m_pUnit == nullptr)
    return true;
  CStandardlistbox* list = GetList();
  // Rebuilt at most once a call: the fresh rows are not counted again.
  if (checkRows && list != nullptr && list->GetNoOfOptions() != m_pUnit->GetNumSubUnits())
  {
    // Reached, for example, with four rows for a unit that now has five sub-units. The pair
    // empties and refills the same list box, so the pointer taken above still serves below.
    Hide();
    Show();
  }
  if (list != nullptr)
    for (CStandardlistboxItem* row : list->GetItems())
      static_cast<COption*>(row)->Update();
  TButton* natives = m_pWindow->GetButton(CString("attacknatives_button"));
  TButton* burn = m_pWindow->GetButton(CString("burncolony_button"));
  TButton* seize = m_pWindow->GetButton(CString("seizecolony_button"));
  TButton* consolidate = m_pWindow->GetButton(CString("consolidate_button"));
  bool const navy = m_pUnit->IsNavy();
  for (TButton* button : {natives, burn, seize})
    SetShown(button, !navy);
  SetShown(m_pWindow->GetTextBox(CString("load_capacity")), navy);
  // Consolidate stays visible for a fleet but disabled, unlike the three colony buttons, which are
  // hidden. For a land unit it is enabled without asking the owner.
  SetEnabled(consolidate, !navy);
  if (!navy)
  {
    // Asked again at each refresh, as the answers depend on the present state of the game. Without
    // an owner all three buttons are disabled.
    CCountry* owner = OwnerOf(m_pUnit);
    SetEnabled(natives, owner != nullptr && owner->CanAttackNatives(m_pUnit));
    SetEnabled(burn, owner != nullptr && owner->CanBurnColony(m_pUnit));
    SetEnabled(seize, owner != nullptr && owner->CanSeizeColony(m_pUnit));
  }
  return true;
}

void CSingleUnitPanel::Order(CCommand* command, char const* sound)
{
  // The sound marks the click and not the outcome: it follows even if the order is later refused.
  Post(m_pIdler, command);
  if (m_pIdler != nullptr)
    m_pIdler->PlaySoundOnce(CString(sound));
}

// This and the three orders below test the unit before the command is made, so no command is built
// on a null unit.
void CSingleUnitPanel::AttackNatives(CGuiObject*)
{
  if (m_pUnit != nullptr)
    Order(new CAttackNativesCommand(m_pUnit), "attacknatives");
}

void CSingleUnitPanel::BurnColony(CGuiObject*)
{
  if (m_pUnit != nullptr)
    Order(new CBurnColonyCommand(m_pUnit), "burncolony");
}

void CSingleUnitPanel::SeizeColony(CGuiObject*)
{
  if (m_pUnit != nullptr)
    Order(new CSeizeColonyCommand(m_pUnit), "seizecolony");
}

void CSingleUnitPanel::Consolidate(CGuiObject*)
{
  if (m_pUnit != nullptr)
    Order(new CConsolidateCommand(m_pUnit), "mergearmynavy");
}

void CSingleUnitPanel::Next(CGuiObject*)
{
  Step(1);
}

void CSingleUnitPanel::Prev(CGuiObject*)
{
  Step(-1);
}

// One walk over the owner's units finds the place of the present one, a second fetches its
// neighbour. The change goes through the idler's selection; m_pUnit is not touched here.
void CSingleUnitPanel::Step(int direction)
{
  CCountry* owner = OwnerOf(m_pUnit);
  auto* idler = dynamic_cast<CInGameIdler*>(m_pIdler);
  if (owner == nullptr || idler == nullptr)
    return;
  CUnitList const& units = *owner->GetUnits();
  int const count = units.GetSize();
  int at = -1, index = 0;
  for (CUnit* unit : units)
  {
    if (unit == m_pUnit)
      at = index;
    ++index;
  }
  // A lone unit has no neighbour to step to, and the place is still -1 when the unit is not in its
  // owner's list.
  if (count < 2 || at < 0)
    return;
  // The count is added because % keeps the sign of a negative number. With three units, back from
  // the first gives (0 - 1 + 3) % 3 = 2, the last; on from the last gives (2 + 1 + 3) % 3 = 0, the
  // first.
  int const chosen = (at + direction + count) % count;
  CUnit* next = nullptr;
  index = 0;
  for (CUnit* unit : units)
    if (index++ == chosen)
      next = unit;
  idler->DeselectAsSoonAsPossible(nullptr);
  idler->Select(next);
  idler->CenterToProvince(next->GetLocation());
}

// ---- a row

CSubUnitEntry::CSubUnitEntry(CQRVIdler* idler, CSubUnit* subUnit)
  : CStandardlistboxItem(WindowIdler(idler)->GetGui(), WindowIdler(idler)->GetSet(), CString("subunit_entry")),
    m_SubUnit(subUnit), m_pIdler(idler)
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr || subUnit == nullptr)
    return;
  if (CQRIcon* band = window->GetIcon(CString("band_mercenary_regiment")); band != nullptr && !subUnit->IsMercenary())
    band->Hide();
  Update();
  if (CEditBox* name = window->GetEditBox(CString("subunit_name")))
  {
    // The name is filled in here and not in Update, so a refresh does not wipe out a name the
    // player is still typing.
    name->SetString(subUnit->GetName());
    name->UpdateEditSprite();
    name->AddForbiddenChars(QUOTE);
    name->RemoveFocus();
    name->DisplayRow(0);
  }
  // The tooltips find the row's sub-unit by the scope: its id's type and number.
  CID const id = subUnit->GetID();
  // An id of type 41 and number 7 gives the scope "41_7".
  SetScope(CString((std::to_string(id.GetType()) + "_" + std::to_string(id.GetNumber())).c_str()));
}

// Posts here as well as in KillObject, so the name is not lost when a row is deleted without being
// killed first. After a kill the box has been set back to the sub-unit's name, so an immediate
// second call finds nothing new.
CSubUnitEntry::~CSubUnitEntry()
{
  PostRename();
}

void CSubUnitEntry::KillObject()
{
  PostRename();
  CStandardlistboxItem::KillObject();
}

void CSubUnitEntry::PostRename()
{
  CFixedWindow* window = GetWindow();
  CSubUnit* subUnit = m_SubUnit.GetPtr();
  if (window == nullptr || subUnit == nullptr)
    return;
  if (CEditBox* box = window->GetEditBox(CString("subunit_name")))
  {
    // Trimmed before the comparison, so blanks around an unchanged name, or a box of blanks alone,
    // post nothing. The sub-unit itself is renamed only when the command runs.
    CString const name = box->GetString().Trim();
    if (!name.IsEmpty() && name != subUnit->GetName())
      Post(m_pIdler, new CRenameSubUnitCommand(subUnit, name));
    // Once: the box reads as the name from now on.
    box->SetString(subUnit->GetName());
  }
}

void CSubUnitEntry::Update()
{
  CFixedWindow* window = GetWindow();
  CSubUnit* subUnit = m_SubUnit.GetPtr();
  if (window == nullptr || subUnit == nullptr)
    return;
  // The text is replaced only when it differs, which spares the box needless work on each refresh.
  if (CInstantTextBox* amount = window->GetInstantTextBox(CString("subunit_amount")))
    if (CString const text = subUnit->GetVisualStrength(); amount->GetString() != text)
      amount->ChangeString(text);
  if (CSubUnitDefinition const* type = subUnit->GetSubUnitType())
  {
    if (CInstantTextBox* name = window->GetInstantTextBox(CString("subunit_type")))
      if (CString const text = type->GetName(); name->GetString() != text)
        name->ChangeString(text);
    // The picture's frames are counted from 1 and the types from 0, so type 0 shows frame 1.
    if (CQRIcon* icon = window->GetIcon(CString("icon_type")))
      icon->SetFrame(static_cast<int>(type->GetType()) + 1);
  }
}

void CSubUnitEntry::Show()
{
  CStandardlistboxItem::Show();
  CFixedWindow* window = GetWindow();
  CSubUnit* subUnit = m_SubUnit.GetPtr();
  if (window == nullptr)
    return;
  // Set after the base's Show, so the band ends up right even if showing the row shows its widgets
  // too. A row whose sub-unit is gone has no band.
  if (CQRIcon* band = window->GetIcon(CString("band_mercenary_regiment")))
    SetShown(band, subUnit != nullptr && subUnit->IsMercenary());
}
