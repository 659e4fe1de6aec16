/*
 * Offers the player's releasable countries as list rows and turns a confirmed choice into an
 * order. A CVassalEntry collects the provinces concerned through HeldCores and shows them by name
 * or number. Its Select opens the confirming dialog, which counts the provinces afresh and, on
 * acceptance, marks the vassal as pending on the page and posts the command. The text helpers at
 * the top serve both classes.
 */
#include "game/screens/vassalrelease.h"

#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "engine/gui/button.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/instanttextbox.h"
#include "engine/session/session.h"
#include "game/country/country.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/qrvgui.h"
#include "game/map/province.h"
#include "game/screens/overviewview.h"
#include "game/state/gamestate.h"
#include "game/state/statecraftorders.h"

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

// Falls back to the tag's own letters when it stands for no country, so a row or tooltip still has
// something to show.
CString NameOf(CCountryTag const& tag)
{
  CCountry const* country = tag.IsCountry() ? tag.GetCountry() : nullptr;
  return country != nullptr ? country->GetName() : CString(tag.GetTag());
}

// The vassal's cores whose owner and controller are both the overlord, in the core list's order.
CList<CProvince*> HeldCores(CCountryTag const& vassal, CCountryTag const& overlord)
{
  CList<CProvince*> held;
  CCountry* country = vassal.IsCountry() ? vassal.GetCountry() : nullptr;
  if (country == nullptr)
    return held;
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  // A core held only in part does not count: one the overlord owns but another country occupies is
  // left out, and so is one it merely occupies.
  for (int id : country->GetCoreProvinces())
    if (CProvince* province = state.GetProvince(id))
      if (province->GetOwner().GetIndex() == overlord.GetIndex() &&
          province->GetController().GetIndex() == overlord.GetIndex())
        held.Append(province);
  return held;
}

// Puts a separator before each name, a space for the first and a comma for the rest, so the result
// can be joined directly to a preceding text. Two provinces A and B give " A, B"; an empty list
// gives an empty string.
CString Names(CList<CProvince*> const& provinces)
{
  CString names;
  bool first = true;
  for (CProvince* province : provinces)
  {
    names = names + (first ? " " : ", ") + province->GetName();
    first = false;
  }
  return names;
}

// Puts the count into the localised sentence as a text of its own, under the key NUMBER.
CString Number(int count)
{
  CText number = Text("VASSALPROVNUM");
  number.Set(CString("NUMBER"), CCreateText(__FILE__, __LINE__)(CString(count)));
  return number.GetString(Condition());
}

// Shown above that many provinces, their number in place of their names.
constexpr int MAX_NAMED = 3;
// The dialog stands this far left of its layout's place.
constexpr short DIALOG_SHIFT = 15;
} // namespace

CVassalEntry::CVassalEntry(CInGameIdler* idler, CCountryTag const& country, COverviewView* page)
  : CStandardlistboxItem(idler->GetGui(), idler->GetSet(), CString("domesticpanel_vassal_selection_entry")),
    m_SelectGlue(*this, &CVassalEntry::Select, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                 nullptr),
    m_Country(country), m_pIdler(idler), m_pPage(page)
{
  // Filled before the window test, so the tooltip has its names even when the row has no window.
  // The list is taken once and does not follow later changes on the map.
  m_Provinces = HeldCores(country, idler->GetPlayer());
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  if (CInstantTextBox* name = window->GetInstantTextBox(CString("name")))
    name->ChangeString(NameOf(country));
  if (TButton* button = window->GetButton(CString("vassal_selection_button")))
  {
    button->Attach(&m_SelectGlue);
    button->SetCustomValue(country.GetIndex());
  }
  CString const list = Text("VASSALPROV").GetString(Condition()) + Names(m_Provinces);
  // Three provinces are still named, while four become a number. The tooltip names them in either
  // case.
  if (CInstantTextBox* provinces = window->GetInstantTextBox(CString("provinces")))
    provinces->ChangeString(m_Provinces.GetSize() > MAX_NAMED ? Number(m_Provinces.GetSize()) : list);
}

// The adapter is a member and is destroyed before the base part of the row, which supplies the
// window. Detaching here keeps the button from holding a pointer to a dead adapter.
CVassalEntry::~CVassalEntry()
{
  if (CFixedWindow* window = GetWindow())
    if (TButton* button = window->GetButton(CString("vassal_selection_button")))
      button->Detach(&m_SelectGlue);
}

CToolTip CVassalEntry::GetToolTip() const
{
  CText select = Text("VASSALSELECT");
  select.Set(CString("NAME"), NameOf(m_Country));
  CToolTip tooltip;
  tooltip.m_Instant = select.GetString(Condition()) + Names(m_Provinces);
  return tooltip;
}

// The null test matters: a widget missing from the layout is looked up as null, and a null
// argument would then compare equal to it.
bool CVassalEntry::HasGuiObject(CGuiObject* widget) const
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr || widget == nullptr)
    return false;
  return widget == static_cast<CGuiObject*>(window->GetButton(CString("vassal_selection_button"))) ||
         widget == static_cast<CGuiObject*>(window->GetInstantTextBox(CString("name")));
}

void CVassalEntry::Select()
{
  // The overlord is whoever the idler names as player at the click, not when the row was built.
  auto* dialog = new CVassalCreateionDialogDialogue(m_pIdler, m_pPage, m_Country, m_pIdler->GetPlayer());
  dialog->MoveToFront();
  m_pIdler->AddUpdateable(dialog);
  // Hides the selection with this row; the rows go at the next ShowCreateVassal, never here.
  if (m_pPage != nullptr)
    m_pPage->Show();
  // The page came to the front as it showed: the question goes over it again.
  dialog->MoveToFront();
}

CVassalCreateionDialogDialogue::CVassalCreateionDialogDialogue(CQRVIdler* idler, COverviewView* page,
                                                               CCountryTag const& vassal, CCountryTag const& overlord)
  : CQRVDialog(idler, CString("DefaultDiplomacyDialog")), m_pIdler(idler), m_pPage(page), m_Overlord(overlord),
    m_Vassal(vassal)
{
  if (CQRVDialogGui* window = GetWindow())
  {
    window->SetLeftCountry(vassal);
    window->SetRigthCountry(vassal);
  }
  SetTitle(Text("CREATEVASSAL").GetString(Condition()));
  // Counted again at this moment, so the number can differ from the row's if provinces have
  // changed hands since.
  SetDescription(Number(HeldCores(vassal, overlord).GetSize()));
  if (CQRVDialogGui* window = GetWindow())
  {
    window->SetMovable(false);
    CVector2<short> const at = GetPosition();
    // Only x moves: a dialog at 400 goes to 385. The subtraction is done in int, hence the cast
    // back to short.
    MoveTo(CVector2<short>(static_cast<short>(at.x - DIALOG_SHIFT), at.y));
  }
  MoveToFront();
}

CVassalCreateionDialogDialogue::~CVassalCreateionDialogDialogue() = default;

// The page learns of the pending vassal before the order is posted, and the base class closes the
// matter last.
void CVassalCreateionDialogDialogue::OnAccept()
{
  if (m_pPage != nullptr)
    m_pPage->SetVassalPending(m_Vassal);
  if (CSession* session = m_pIdler != nullptr ? m_pIdler->GetSession() : nullptr)
    session->Post(new CCreateVassalCommand(m_Vassal, m_Overlord), false);
  CQRVDialog::OnAccept();
}

void CVassalCreateionDialogDialogue::OnDecline()
{
  CQRVDialog::OnDecline();
}

// Turns false once the country owns a province, as it does after being released, or when the tag
// no longer leads to a country.
bool CVassalCreateionDialogDialogue::IsValid()
{
  CCountry* vassal = m_Vassal.IsCountry() ? m_Vassal.GetCountry() : nullptr;
  return vassal != nullptr && vassal->GetOwnedProvinces().IsEmpty();
}
