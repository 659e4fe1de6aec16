/*
 * Shows one selected unit and turns clicks on its window into orders or selection changes. The
 * constructor finds the window's widgets by name and hooks adapters to them, and Update then
 * copies strength, morale, leader and button states from the model into them. Orders leave through
 * PostOrder, which hands a command to the session, so the model is never written here. A split
 * spans several calls: NewUnit reserves an id and posts the order, and a later Update finds the
 * finished unit under that id and selects it. Disbanding goes through CConfirmDisband, which posts
 * its own order once the player agrees.
 */
#include "game/screens/unitview.h"

#include <cstdio>

#include "engine/foundation/referenceobject.h"
#include "engine/foundation/text.h"
#include "engine/foundation/textdatabase.h"
#include "engine/frame/settings.h"
#include "engine/gui/button.h"
#include "engine/gui/buttonobserver.h"
#include "engine/gui/editbox.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/icon.h"
#include "engine/gui/textbox.h"
#include "engine/session/session.h"
#include "game/country/country.h"
#include "game/country/leader.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/panelrules.h"
#include "game/ingame/qrvgui.h"
#include "game/map/province.h"
#include "game/military/organisationorders.h"
#include "game/military/unit.h"
#include "game/military/unitlist.h"
#include "game/screens/leaderpanel.h"
#include "game/state/gamestate.h"
#include "game/state/leaderorders.h"

namespace
{
constexpr int ARMY_FRAME = 1, NAVY_FRAME = 4;
// The name box takes no double quote: the order's text form ends its name at one.
constexpr char QUOTE = 34;

// Asks IsCountry before GetCountry, so a tag that names no country gives null; Update then leaves
// the morale icon as it is.
CCountry* CountryOf(CCountryTag const& tag)
{
  return tag.IsCountry() ? tag.GetCountry() : nullptr;
}
} // namespace

CUnitView::CUnitView(CUnit* unit, CInGameIdler* idler) : m_pUnit(unit), m_pIdler(idler)
{
  // Without an idler the window pointer keeps its null default, and the destructor, Show, Hide and
  // Update test for that before using it.
  if (idler != nullptr)
    m_pWindow = idler->GetGui().CreateFixedWindow(CString("unitpanel"), idler->GetSet());
  if (m_pWindow == nullptr || unit == nullptr)
    return;
  Bind(m_pWindow, "disbandbutton", &CUnitView::Disband);
  Bind(m_pWindow, "newunitbutton", &CUnitView::NewUnit);
  Bind(m_pWindow, "remove_unit_from_selection_button", &CUnitView::Deselect);
  Bind(m_pWindow, "leader_button", &CUnitView::AssignLeader);
  // Reads both the window and the unit without testing them, so it has to stay below the early
  // return above.
  SetLeaderType();
  if (CFixedWindow* embarked = m_pWindow->GetSubWindow(CString("embarked_unit")))
    Bind(embarked, "button_embarked", &CUnitView::Disembark);
  // The picture and the button behind it both centre the map.
  m_Glues.push_back(std::make_unique<CButtonObserverGlue<CUnitView>>(*this, &CUnitView::Center, nullptr, nullptr, nullptr,
                                                                     nullptr, nullptr, nullptr, nullptr, nullptr));
  // The adapter pushed just above must still be the last in m_Glues when the picture and the
  // button attach to it. A Bind call placed between would make them run that button's action
  // instead.
  CFixedWindow* frame = m_pWindow->GetSubWindow(CString("unit_picture"));
  if (CQRIcon* picture = frame != nullptr ? frame->GetIcon(CString("unit_type")) : nullptr)
  {
    picture->SetFrame(unit->IsNavy() ? NAVY_FRAME : ARMY_FRAME);
    picture->Attach(m_Glues.back().get());
  }
  if (TButton* button = m_pWindow->GetButton(CString("unit_type")))
    button->Attach(m_Glues.back().get());
  if (CEditBox* name = m_pWindow->GetEditBox(CString("unitname")))
  {
    // The name is written only here. Update leaves the box alone, so a name half typed is not
    // overwritten by the model's.
    name->SetString(unit->GetName());
    name->UpdateEditSprite();
    name->SetMaxRows(1);
    name->AddForbiddenChars(QUOTE);
  }
  m_pWindow->Show();
  // Starts hidden; Update shows it again as soon as it finds a navy with troops on board.
  if (CFixedWindow* embarked = m_pWindow->GetSubWindow(CString("embarked_unit")))
    embarked->Hide();
  Update();
}

CUnitView::~CUnitView()
{
  if (m_pWindow != nullptr && m_pUnit != nullptr)
    if (CEditBox* box = m_pWindow->GetEditBox(CString("unitname")))
    {
      // The box belongs to the window, so its text is read before KillWindow below.
      CString const name = box->GetString().Trim();
      if (!name.IsEmpty() && name != m_pUnit->GetName())
        PostOrder(new CRenameUnitCommand(m_pUnit, name));
    }
  if (m_pWindow != nullptr)
    m_pWindow->KillWindow();
  m_pWindow = nullptr;
  m_pLeaderPanel.reset();
  // An army aboard returns the selection to its navy, unless a click is selecting something
  // else: that click's object alone is selected.
  if (m_pIdler == nullptr || m_pUnit == nullptr || !m_pUnit->IsArmy())
    return;
  // The cast holds because the return above has let only armies through.
  CNavy* navy = static_cast<CArmy*>(m_pUnit)->GetLoadedOn();
  if (navy != nullptr && !m_pIdler->GetSelection().Contains(navy) && m_pIdler->GetNewSelection() == nullptr)
    m_pIdler->Select(navy);
}

// Hooks a member function to the button of that name in the given window. The window is a
// parameter because the embarked button sits in a subwindow. The widgets keep raw pointers to the
// adapters; since the vector holds them by unique_ptr, its growth does not move them. Where the
// button is missing, the adapter simply stays unattached.
void CUnitView::Bind(CFixedWindow* window, char const* name, void (CUnitView::*action)(CGuiObject*))
{
  m_Glues.push_back(std::make_unique<CButtonObserverGlue<CUnitView>>(*this, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                                     nullptr, action, nullptr, nullptr));
  if (TButton* button = window->GetButton(CString(name)))
    button->Attach(m_Glues.back().get());
}

bool CUnitView::IsShown() const
{
  return m_pWindow != nullptr && m_pWindow->IsVisible();
}

void CUnitView::Show()
{
  if (m_pWindow != nullptr)
    m_pWindow->Show();
}

void CUnitView::Hide()
{
  if (m_pWindow != nullptr)
    m_pWindow->Hide();
}

// Changes the widget only when the text differs, as Update comes through here every frame. The
// window is not tested, so callers must have done that.
void CUnitView::SetText(char const* box, CString const& text)
{
  if (CTextBox* widget = m_pWindow->GetTextBox(CString(box)); widget != nullptr && widget->GetText() != text)
    widget->ChangeString(text);
}

// Acts only on a real change between disabled and not disabled. Any other button state counts as
// enabled and is left as it is.
void CUnitView::SetEnabled(char const* name, bool enabled)
{
  TButton* button = m_pWindow->GetButton(CString(name));
  if (button == nullptr)
    return;
  bool const disabled = button->GetState() == BUTTON_DISABLED;
  if (enabled && disabled)
    button->Enable();
  else if (!enabled && !disabled)
    button->Disable();
}

// Icon frames start at 1, so the leader's type is shifted by one: type 0 shows frame 1, type 2
// shows frame 3. Without a leader the icon is set to frame 1 and hidden.
void CUnitView::SetLeaderType()
{
  if (CQRIcon* icon = m_pWindow->GetIcon(CString("leader_types")))
  {
    CLeader const* leader = m_pUnit->HasLeader() ? m_pUnit->GetLeader() : nullptr;
    icon->SetFrame(leader != nullptr ? static_cast<int>(leader->GetType()) + 1 : 1);
    if (leader != nullptr)
      icon->Show();
    else
      icon->Hide();
  }
}

// Scales against the larger of the two values, so an average above the reference still ends at
// 101. With average 2 and reference 4 the result is 2 * 100 / 4 + 1 = 51; with 5 and 4 it is 101.
// When neither is above zero, frame 1 avoids a division by zero.
int CUnitView::MoraleFrame(float average, float reference)
{
  float const top = average > reference ? average : reference;
  if (top <= 0.0f)
    return 1;
  return static_cast<int>(average * 100.0f / top + 1.0f);
}

bool CUnitView::Update()
{
  if (m_pWindow == nullptr || m_pUnit == nullptr)
    return true;
  CUnit& unit = *m_pUnit;
  CNavy const* navy = unit.GetNavy();
  CArmy const* army = unit.GetArmy();
  bool const loaded = army != nullptr && army->IsLoaded();
  bool const carrying = navy != nullptr && navy->HasTroopsOn();

  // These boxes live in the subwindow, where SetText does not look, so the same
  // compare-then-change step is written out here.
  if (CFixedWindow* embarked = m_pWindow->GetSubWindow(CString("embarked_unit")))
  {
    if (carrying)
    {
      if (CTextBox* count = embarked->GetTextBox(CString("unit_count")))
        if (CString const text(navy->GetUnitsOnBoard().GetSize()); count->GetText() != text)
          count->ChangeString(text);
      if (CTextBox* regiments = embarked->GetTextBox(CString("regiment_count")))
        if (CString const text(navy->GetUnitsOnBoard().GetTotalNumOfRegiments()); regiments->GetText() != text)
          regiments->ChangeString(text);
      if (!embarked->IsVisible())
        embarked->Show();
    }
    else if (embarked->IsVisible())
      embarked->Hide();
  }

  SetText("unitstrength", unit.GetVisualStrength());
  char attrition[32];
  // Rounds to a whole number, and the doubled percent sign prints as one: 12.4 becomes "12%".
  std::snprintf(attrition, sizeof attrition, "%.0f%%", static_cast<double>(unit.GetAttritionLevel().Get()));
  SetText("unitattrition", CString(attrition));
  SetText("unitleader", unit.HasLeader() ? unit.GetLeader()->GetName() : PanelText("NO_LEADER"));

  CCountry* owner = CountryOf(unit.GetCountry());
  if (CQRIcon* morale = m_pWindow->GetIcon(CString("unit_morale")); morale != nullptr && owner != nullptr)
  {
    // Navies are measured against the owner's naval morale and armies against its land morale.
    float const reference = (unit.IsNavy() ? owner->GetNavalMorale() : owner->GetLandMorale()).Get();
    morale->SetFrame(MoraleFrame(unit.GetAverageMorale().Get(), reference));
  }

  CProvince* location = unit.GetLocation();
  SetText("unitlocation", location != nullptr ? location->GetName() : CString());

  SetEnabled("leader_button", MayChangeLeader(unit));
  // An army aboard a navy cannot be disbanded from here, whatever MayDisbandUnit answers.
  SetEnabled("disbandbutton", !loaded && MayDisbandUnit(m_pUnit));
  // Splitting needs this unit to be the only one selected and to have at least two subunits.
  SetEnabled("newunitbutton", m_pIdler != nullptr && m_pIdler->GetAmountSelected() == 1 && unit.GetNumSubUnits() >= 2 &&
                                    MaySplitUnit(unit));

  // The split's empty unit exists on this machine now: it joins the selection beside this one.
  if (!m_PendingUnit.IsNull() && m_pIdler != nullptr)
    if (auto* made = dynamic_cast<CUnit*>(CReferenceObject::GetObjectFromID(m_PendingUnit, CString())))
    {
      // Cleared before the selection changes, so this branch runs once per split. Until the lookup
      // succeeds the id stays set and the next Update tries again.
      m_PendingUnit = CID();
      m_pIdler->Select(made);
      m_pIdler->ShowReorganise();
    }
  SetLeaderType();
  return true;
}

// Takes ownership of the command. The session receives it through release; with no session the
// unique_ptr deletes it.
void CUnitView::PostOrder(CCommand* command) const
{
  std::unique_ptr<CCommand> owned(command);
  if (CSession* session = m_pIdler != nullptr ? m_pIdler->GetSession() : nullptr)
    session->Post(owned.release(), false);
}

void CUnitView::Center()
{
  if (m_pIdler != nullptr && m_pUnit != nullptr)
    m_pIdler->CenterToProvince(m_pUnit->GetLocation());
}

// A split still awaited blocks another, so repeated clicks post one order. The location is tested
// because the order carries its id.
void CUnitView::NewUnit(CGuiObject*)
{
  if (!m_PendingUnit.IsNull() || m_pUnit == nullptr || m_pUnit->GetLocation() == nullptr)
    return;
  // The id is chosen before the order exists, so that Update knows which object to look for.
  m_PendingUnit = CReferenceObject::GetUniqueID();
  PostOrder(new CCreateUnitCommand(m_pUnit->GetCountry(), m_PendingUnit, m_pUnit->GetLocation()->GetID(),
                                   m_pUnit->IsNavy(), false));
}

// The idler deletes this view when its unit leaves the selection, so nothing of the view is used
// after the call.
void CUnitView::Deselect(CGuiObject*)
{
  if (m_pIdler != nullptr)
    m_pIdler->DeselectAsSoonAsPossible(m_pUnit);
}

// Posts no order: it only moves the selection from the navy to the armies on board, which stay
// where they are.
void CUnitView::Disembark(CGuiObject*)
{
  CNavy const* navy = m_pUnit != nullptr ? m_pUnit->GetNavy() : nullptr;
  if (m_pIdler == nullptr || navy == nullptr)
    return;
  m_pIdler->DeselectAsSoonAsPossible(nullptr);
  for (CUnit* army : navy->GetUnitsOnBoard())
    m_pIdler->Select(army);
}

void CUnitView::AssignLeader(CGuiObject*)
{
  // The old panel is destroyed before its successor is built; assigning alone would have both
  // alive for a moment.
  m_pLeaderPanel.reset();
  if (m_pUnit != nullptr)
    m_pLeaderPanel = std::make_unique<CLeaderAssignmentPanel>(m_pUnit, m_pIdler);
}

// Only raises the question. The order is posted from CConfirmDisband::OnAccept.
void CUnitView::Disband(CGuiObject*)
{
  if (m_pIdler != nullptr && m_pUnit != nullptr)
    m_pIdler->AddUpdateable(new CConfirmDisband(m_pIdler, m_pUnit));
}

// ---- the disband question

CConfirmDisband::CConfirmDisband(CInGameIdler* idler, CUnit* unit)
  : CQRVDialog(idler, CString("DefaultConfirm")), m_pInGameIdler(idler), m_Unit(unit)
{
  STextFormatCondition const condition = CSettings::AccessInstance()->GetTextFormatCondition();
  if (CTextDatabase* texts = CTextDatabase::AccessInstance())
  {
    SetTitle(texts->CreateText(CString("CONFIRM_DISBAND_TITLE")).GetString(condition));
    CText text = texts->CreateText(CString("CONFIRM_DISBAND_DESC"));
    text.Set(CString("NAME"), unit != nullptr ? unit->GetName() : CString());
    SetDescription(text.GetString(condition));
  }
  MoveToFront();
}

// IsAnswered keeps a repeated accept from posting a second order. The unit is fetched through the
// reference again, as it may have gone while the question stood open. The base call comes last
// because the guard has to be read first.
void CConfirmDisband::OnAccept()
{
  if (!IsAnswered())
    if (CUnit* unit = m_Unit.GetPtr())
    {
      if (CSession* session = m_pInGameIdler != nullptr ? m_pInGameIdler->GetSession() : nullptr)
        session->Post(new CDisbandCommand(unit), false);
      if (m_pInGameIdler != nullptr)
        m_pInGameIdler->ResetView();
    }
  CQRVDialog::OnAccept();
}

void CConfirmDisband::OnDecline()
{
  CQRVDialog::OnDecline();
}

bool CConfirmDisband::IsValid()
{
  return m_Unit.GetPtr() != nullptr;
}
