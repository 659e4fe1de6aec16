/*
 * Finds a province by typed name or number and centres the camera on it. Typing runs
 * ChangeProvinceList, which refills the list; the button, the edit field's third handler and a
 * ticked row all end in Goto, which jumps, empties the field and list and hides the window.
 * ProvinceSelect sets m_nChosen around its calls, and while it is set both the refill and the jump
 * go by that index instead of the text.
 */
#include "game/screens/gotobox.h"

#include "engine/gui/button.h"
#include "engine/gui/editbox.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/gui.h"
#include "game/map/province.h"
#include "game/state/gamestate.h"
#include "game/state/qrvidler.h"

namespace
{
CString Lowered(CString text)
{
  text.ToLower();
  return text;
}

// A name shorter than the text does not match: compare takes what there is of "rom" and finds it
// unequal to "rome". An empty text matches any name.
bool BeginsWith(CString const& name, CString const& text)
{
  std::string const whole = name.GetStdString(), start = text.GetStdString();
  return whole.compare(0, start.size(), start) == 0;
}

// Does nothing without a graphics owner or for an index without a province; Goto still closes the
// box afterwards.
void CenterOn(int id)
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CProvince* province = state.GetProvince(id);
  if (CQRVIdler* idler = state.GetGraphicsOwner(); idler != nullptr && province != nullptr)
    idler->CenterToProvince(province);
}
} // namespace

// The row keeps the province's index, so a pick is exact even when two provinces share a name.
CGotoProvinceItem::CGotoProvinceItem(CGui& gui, CGraphicsSet& set, CProvince const& province)
  : CStandardlistboxItem(gui, set, CString("save_game_entry")), m_nProvince(province.GetID())
{
  if (CCheckBox* box = GetBox())
    box->SetText(province.GetName(), nullptr);
}

CCheckBox* CGotoProvinceItem::GetBox() const
{
  CFixedWindow* window = GetWindow();
  return window != nullptr ? window->GetCheckbox(CString("game")) : nullptr;
}

CGotoBox::CGotoBox(CGui& gui, CGraphicsSet& set)
  : m_GotoGlue(*this, &CGotoBox::GotoButtonClicked, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
               nullptr),
    m_CancelGlue(*this, &CGotoBox::Cancel, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
    m_EditGlue(*this, &CGotoBox::ChangeProvinceList, &CGotoBox::ChangeProvinceList, &CGotoBox::GotoButtonClicked),
    m_EntryGlue(*this, nullptr, nullptr, nullptr, &CGotoBox::ProvinceSelect), m_Gui(gui), m_Set(set)
{
  // If the layout is missing, m_pWindow stays null; GetEdit and GetList then return null and the
  // other methods do nothing with the window.
  m_pWindow = gui.CreateFixedWindow(CString("goto_box"), set);
  if (m_pWindow == nullptr)
    return;
  m_pWindow->Hide();
  if (TButton* go = m_pWindow->GetButton(CString("goto")))
  {
    go->Attach(&m_GotoGlue);
    go->Disable();
  }
  if (TButton* cancel = m_pWindow->GetButton(CString("cancel")))
    cancel->Attach(&m_CancelGlue);
  if (CEditBox* edit = GetEdit())
    edit->Attach(&m_EditGlue);
}

CGotoBox::~CGotoBox()
{
  // The window stays with the interface, which empties itself with the game.
  if (m_pWindow == nullptr || !m_Gui.IsValid(m_pWindow))
    return;
  // The glues are members and end with the box while the window lives on, so they are detached
  // from the buttons, the field and the rows' check boxes. The cast relies on ChangeProvinceList
  // filling the list with CGotoProvinceItem rows.
  if (TButton* go = m_pWindow->GetButton(CString("goto")))
    go->Detach(&m_GotoGlue);
  if (TButton* cancel = m_pWindow->GetButton(CString("cancel")))
    cancel->Detach(&m_CancelGlue);
  if (CEditBox* edit = GetEdit())
    edit->Detach(&m_EditGlue);
  if (CStandardlistbox* list = GetList())
    for (CStandardlistboxItem* item : list->GetItems())
      if (CCheckBox* box = static_cast<CGotoProvinceItem*>(item)->GetBox())
        box->Detach(&m_EntryGlue);
}

CEditBox* CGotoBox::GetEdit() const
{
  return m_pWindow != nullptr ? m_pWindow->GetEditBox(CString("goto_edit")) : nullptr;
}

CStandardlistbox* CGotoBox::GetList() const
{
  return m_pWindow != nullptr ? m_pWindow->GetListbox(CString("provinces")) : nullptr;
}

bool CGotoBox::IsShown() const
{
  return m_pWindow != nullptr && m_pWindow->IsVisible();
}

void CGotoBox::Show()
{
  if (m_pWindow == nullptr)
    return;
  m_pWindow->MoveToFront();
  m_pWindow->Show();
  if (CEditBox* edit = GetEdit())
    edit->TakeFocus();
}

void CGotoBox::Hide()
{
  if (m_pWindow != nullptr)
    m_pWindow->Hide();
}

// 0 can stand for "no number" because indices start at 1. With a count of 100, "99" gives 99,
// while "100" and "0" give 0.
int CGotoBox::ProvinceNumber(CString const& text)
{
  int const number = text.GetInt();
  int const count = CCurrentGameState::AccessInstance().GetMaxNumberOfProvinces();
  return number >= 1 && number < count ? number : 0;
}

// Rebuilds the list from nothing on each change of the text, comparing in lower case. The button
// is disabled first and comes back only when a whole name matches.
void CGotoBox::ChangeProvinceList()
{
  CStandardlistbox* list = GetList();
  CEditBox* edit = GetEdit();
  if (list == nullptr || edit == nullptr)
    return;
  list->DeleteAndRemoveAll();
  CString const text = Lowered(edit->GetString());
  TButton* go = m_pWindow->GetButton(CString("goto"));
  if (go != nullptr)
    go->Disable();
  // An empty text would match every name, so the list is left empty instead.
  if (text.IsEmpty())
    return;
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  auto add = [&](CProvince const& province) {
    auto* item = new CGotoProvinceItem(m_Gui, m_Set, province);
    if (CCheckBox* box = item->GetBox())
      box->Attach(&m_EntryGlue);
    list->Add(item, true);
  };
  // During a pick the field already holds the full name; the list then shows just the picked
  // province, not others whose names begin alike.
  if (m_nChosen >= 0)
  {
    if (CProvince* chosen = state.GetProvince(m_nChosen))
      add(*chosen);
    return;
  }
  for (int id = 1; id < state.GetMaxNumberOfProvinces(); ++id)
  {
    CProvince* province = state.GetProvince(id);
    if (province == nullptr)
      continue;
    CString const name = Lowered(province->GetName());
    if (!BeginsWith(name, text))
      continue;
    add(*province);
    // For "york" both York and Yorkshire are listed, but York is what enables the button.
    if (name == text && go != nullptr)
      go->Enable();
  }
}

// A pick goes first, then a valid number, then a name. With 50 provinces "12" goes to province 12
// without looking at names; "60" is out of range and is searched as a name.
void CGotoBox::Goto(bool exact)
{
  CEditBox* edit = GetEdit();
  if (m_nChosen >= 0)
    CenterOn(m_nChosen);
  else if (edit != nullptr)
  {
    CString const text = Lowered(edit->GetString());
    if (int const number = ProvinceNumber(text); number != 0)
      CenterOn(number);
    else
    {
      CCurrentGameState& state = CCurrentGameState::AccessInstance();
      for (int id = 1; id < state.GetMaxNumberOfProvinces(); ++id)
      {
        CProvince* province = state.GetProvince(id);
        if (province == nullptr)
          continue;
        CString const name = Lowered(province->GetName());
        if (exact ? name == text : BeginsWith(name, text))
        {
          // The lowest index wins when several names match.
          CenterOn(id);
          break;
        }
      }
    }
  }
  if (edit != nullptr)
  {
    edit->SetString(CString());
    edit->UpdateEditSprite();
  }
  Hide();
  if (CStandardlistbox* list = GetList())
    list->DeleteAndRemoveAll();
}

void CGotoBox::ProvinceSelect(TCheckBox* box)
{
  CStandardlistbox* list = GetList();
  CEditBox* edit = GetEdit();
  if (list == nullptr || edit == nullptr)
    return;
  CGotoProvinceItem* picked = nullptr;
  for (CStandardlistboxItem* item : list->GetItems())
  {
    auto* row = static_cast<CGotoProvinceItem*>(item);
    CCheckBox* rowBox = row->GetBox();
    // Both pointers are brought to the base type the observer hands over before they are compared.
    if (rowBox != nullptr && static_cast<TCheckBox*>(rowBox) == box)
    {
      picked = row;
      break;
    }
    // Unticked without notifying, so this does not call ProvinceSelect again for the other row.
    if (rowBox != nullptr)
      rowBox->SetUpWithoutNotify();
  }
  if (picked == nullptr)
    return;
  // The name is copied and the index stored before SetString, since picked points to a deleted row
  // afterwards.
  CString const name = picked->GetBox()->GetText();
  m_nChosen = picked->GetProvince();
  // The refill deletes the picked row; its check box lives on, killed, until this
  // notification has returned.
  edit->SetString(name);
  Goto(true);
  // Left set, it would make later typing list only this province and the next Goto jump to it
  // again.
  m_nChosen = -1;
}
