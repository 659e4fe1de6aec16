/*
 * Shows two units side by side and lets the player move sub-units between them. Each CReorgEntry
 * row knows its sub-unit and the opposite unit, and its button posts a transfer command without
 * touching the lists. The panel's Update later sees that the units' counts no longer match the
 * rows and fills both lists again. Units are held through CRef and resolved at each use, so one
 * that vanishes meanwhile turns up as null. Hide ends a showing and posts a disband for a unit
 * left empty.
 */
#include "game/screens/reorgpanel.h"

#include <string>

#include "engine/frame/sound.h"
#include "engine/gui/button.h"
#include "engine/gui/buttonobserver.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/icon.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/scrollbar.h"
#include "engine/session/session.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/qrvgui.h"
#include "game/military/organisationorders.h"
#include "game/rules/subunitdefinition.h"

namespace
{
// Null when the idler has no windows. The rows use the result unchecked, which holds because
// BuildListBox needs a list, a list needs the panel's window, and the constructor makes that only
// when this cast succeeds.
CQRVWindowIdler* WindowIdler(CQRVIdler* idler)
{
  return dynamic_cast<CQRVWindowIdler*>(idler);
}

void Post(CQRVIdler* idler, CCommand* command)
{
  // Owned from the first line, so that the command is deleted when there is no session; release
  // hands it over only when there is one.
  std::unique_ptr<CCommand> owned(command);
  if (CSession* session = idler != nullptr ? idler->GetSession() : nullptr)
    session->Post(owned.release(), false);
}

void SetText(CFixedWindow* window, char const* name, CString const& text)
{
  if (CInstantTextBox* box = window->GetInstantTextBox(CString(name)))
    box->ChangeString(text);
}

int RowCount(CStandardlistbox* list)
{
  return list != nullptr ? list->GetNumberOfItems() : 0;
}
} // namespace

CReorgPanel::CReorgPanel(CQRVIdler* idler) : m_pIdler(idler)
{
  if (CQRVWindowIdler* windows = WindowIdler(idler))
    m_pWindow = windows->GetGui().CreateFixedWindow(CString("reorg_window"), windows->GetSet());
  if (m_pWindow == nullptr)
    return;
  m_pCloseGlue = std::make_unique<CButtonObserverGlue<CReorgPanel>>(*this, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                                    nullptr, &CReorgPanel::Close, nullptr, nullptr);
  if (TButton* close = m_pWindow->GetButton(CString("closebutton")))
    close->Attach(m_pCloseGlue.get());
  m_pWindow->Hide();
}

CReorgPanel::~CReorgPanel()
{
  // The destructor's body runs before the members go, so the window is killed while the glue on
  // its close button still exists.
  if (m_pWindow != nullptr)
    m_pWindow->KillWindow();
}

// Only stores the references. The lists follow with the next Show, or with an Update that finds
// the counts different.
void CReorgPanel::SetUnits(CUnit* first, CUnit* second)
{
  m_First = CRef<CUnit>(first);
  m_Second = CRef<CUnit>(second);
}

CStandardlistbox* CReorgPanel::GetList(bool right) const
{
  return m_pWindow != nullptr ? m_pWindow->GetListbox(CString(right ? "right_list" : "left_list")) : nullptr;
}

void CReorgPanel::Fill()
{
  if (m_pWindow == nullptr)
    return;
  CUnit* first = GetFirst();
  CUnit* second = GetSecond();
  // The lists mirror each other: each takes its rows from one unit and gives them the other as
  // destination. A null unit leaves its list and name empty.
  BuildListBox(GetList(false), first, second, CString("reorg_entry"));
  BuildListBox(GetList(true), second, first, CString("reorg_entry_right"));
  SetText(m_pWindow, "unitname_1", first != nullptr ? first->GetName() : CString());
  SetText(m_pWindow, "unitname_2", second != nullptr ? second->GetName() : CString());
  m_pWindow->Show();
}

void CReorgPanel::Show()
{
  Fill();
  m_bShown = m_pWindow != nullptr;
}

void CReorgPanel::Hide()
{
  if (m_pWindow != nullptr)
    m_pWindow->Hide();
  // Keeps the disbanding to one per showing: a second Hide, or one on a panel never shown, stops
  // here and leaves empty units alone.
  if (!m_bShown)
    return;
  m_bShown = false;
  // Only what this showing emptied: a unit gone meanwhile resolves to nothing.
  for (CRef<CUnit> const* unit : {&m_First, &m_Second})
    if (CUnit* left = unit->GetPtr(); left != nullptr && left->GetNumSubUnits() == 0)
      Post(m_pIdler, new CDisbandCommand(left));
}

void CReorgPanel::MoveToFront()
{
  if (m_pWindow != nullptr)
    m_pWindow->MoveToFront();
}

bool CReorgPanel::Update()
{
  CUnit* first = GetFirst();
  CUnit* second = GetSecond();
  // False tells the caller that the panel has lost its ground: a unit is gone, or the two no
  // longer share a location. Nothing is hidden here.
  if (m_pWindow == nullptr || first == nullptr || second == nullptr || first->GetLocation() != second->GetLocation())
    return false;
  // Rebuilt in place: hiding would disband the empty unit of a split before it is filled.
  if (RowCount(GetList(false)) != first->GetNumSubUnits() || RowCount(GetList(true)) != second->GetNumSubUnits())
  {
    m_pWindow->Hide();
    Fill();
  }
  return true;
}

void CReorgPanel::Close(CGuiObject*)
{
  if (auto* idler = dynamic_cast<CInGameIdler*>(m_pIdler))
    idler->HideReorganise();
  else
    Hide();
}

void CReorgPanel::BuildListBox(CStandardlistbox* list, CUnit* source, CUnit* destination, CString const& layout)
{
  if (list == nullptr)
    return;
  CScrollbar* bar = list->GetScrollbar();
  // Read before the rows are deleted and set again after the new ones are in, so a transfer does
  // not lose the player's place in a long list. The -1 is never applied, as it stands only for a
  // missing bar.
  float const scrolled = bar != nullptr ? bar->GetValue() : -1.0f;
  list->DeleteAndRemoveAll();
  if (source != nullptr)
    for (CSubUnit* subUnit : source->GetSubUnits())
      list->Add(new CReorgEntry(m_pIdler, subUnit, destination, layout), true);
  if (bar != nullptr)
    bar->SetValue(scrolled, true);
  list->UpdateGraphics();
}

// ---- a row

CReorgEntry::CReorgEntry(CQRVIdler* idler, CSubUnit* subUnit, CUnit* destination, CString const& layout)
  : CStandardlistboxItem(WindowIdler(idler)->GetGui(), WindowIdler(idler)->GetSet(), layout), m_SubUnit(subUnit),
    m_Destination(destination), m_pIdler(idler)
{
  m_pGlue = std::make_unique<CButtonObserverGlue<CReorgEntry>>(*this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                              &CReorgEntry::Transfer, nullptr, nullptr);
  CFixedWindow* window = GetWindow();
  if (window == nullptr || subUnit == nullptr)
    return;
  // The tooltips find the row's sub-unit by the scope: its id's type and number.
  CID const id = subUnit->GetID();
  // Type 4 and number 17 give the scope 4_17.
  SetScope(CString((std::to_string(id.GetType()) + "_" + std::to_string(id.GetNumber())).c_str()));
  SetText(window, "subunit_name", subUnit->GetName());
  CSubUnitDefinition const* type = subUnit->GetSubUnitType();
  if (type != nullptr)
  {
    // Frames count from 1 and the type's values from 0, so type 0 shows frame 1.
    if (CQRIcon* icon = window->GetIcon(CString("unit_type")))
      icon->SetFrame(static_cast<int>(type->GetType()) + 1);
    SetText(window, "subunit_type", type->GetName());
  }
  SetText(window, "subunit_strength", subUnit->GetVisualStrength());
  // The layout carries both bands, and the one that does not fit is hidden: a mercenary loses the
  // regular band, any other sub-unit the mercenary one.
  bool const mercenary = subUnit->IsMercenary();
  if (CQRIcon* band = window->GetIcon(CString(mercenary ? "band_reorg_regiment" : "band_reorg_mercenary_regiment")))
    band->StayHidden();
  if (TButton* button = window->GetButton(CString("transferbutton")))
    button->Attach(m_pGlue.get());
}

CReorgEntry::~CReorgEntry()
{
  // The glue belongs to the row and is destroyed right after this body, so the button must let go
  // of it first.
  if (CFixedWindow* window = GetWindow())
    if (TButton* button = window->GetButton(CString("transferbutton")))
      button->Detach(m_pGlue.get());
}

void CReorgEntry::Transfer(CGuiObject*)
{
  // Both are resolved at the click, as either may have gone since the row was made; then there is
  // neither sound nor command. The row itself stays until the panel's Update sees the new counts.
  CSubUnit* subUnit = m_SubUnit.GetPtr();
  CUnit* destination = m_Destination.GetPtr();
  if (subUnit == nullptr || destination == nullptr)
    return;
  if (m_pIdler != nullptr)
    m_pIdler->PlaySoundOnce(CString("transferregimentship"));
  Post(m_pIdler, new CTransferSubUnitCommand(destination->GetID(), subUnit, false));
}
