/*
 * Lists the leaders a unit can take and turns a click into an assignment command on the idler's
 * session. The window's two buttons reach the panel, and a row's button reaches its entry, through
 * glue objects that bind a button event to a member function. An entry does not post by itself: it
 * hands its command to the panel and then has the panel hide. The unit is not changed here; that
 * is left to the posted command.
 */
#include "game/screens/leaderpanel.h"

#include "engine/gui/button.h"
#include "engine/gui/buttonobserver.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/icon.h"
#include "engine/gui/instanttextbox.h"
#include "engine/session/session.h"
#include "game/country/country.h"
#include "game/country/leader.h"
#include "game/ingame/qrvgui.h"
#include "game/ingame/qrvwindowidler.h"
#include "game/military/unit.h"
#include "game/state/leaderorders.h"

namespace
{
// Gives null for a null idler or one of another kind. The panel then has no window and makes no
// rows, which matters because the row constructor uses this result unchecked for its base class.
CQRVWindowIdler* WindowIdler(CQRVIdler* idler)
{
  return dynamic_cast<CQRVWindowIdler*>(idler);
}

// An icon that the layout lacks is passed over.
void SetFrame(CFixedWindow* window, char const* name, int frame)
{
  if (CQRIcon* icon = window->GetIcon(CString(name)))
    icon->SetFrame(frame);
}
} // namespace

CLeaderAssignmentPanel::CLeaderAssignmentPanel(CUnit* unit, CQRVIdler* idler) : m_pUnit(unit), m_pIdler(idler)
{
  CQRVWindowIdler* windows = WindowIdler(idler);
  if (windows != nullptr)
    m_pWindow = windows->GetGui().CreateFixedWindow(CString("leader_selection_panel"), windows->GetSet());
  // Without a window the panel stays inert: no glues, no rows, IsShown false, and Hide does
  // nothing.
  if (m_pWindow == nullptr)
    return;
  using Glue = CButtonObserverGlue<CLeaderAssignmentPanel>;
  // The glue's callbacks are told apart by position alone. This slot, after six empty ones, takes
  // a handler that receives the clicked widget.
  m_pBackGlue = std::make_unique<Glue>(*this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       &CLeaderAssignmentPanel::Back, nullptr, nullptr);
  m_pNoLeaderGlue = std::make_unique<Glue>(*this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                           &CLeaderAssignmentPanel::NoLeader, nullptr, nullptr);
  if (TButton* back = m_pWindow->GetButton(CString("back_button")))
    back->Attach(m_pBackGlue.get());
  if (TButton* none = m_pWindow->GetButton(CString("noleader_button")))
    none->Attach(m_pNoLeaderGlue.get());
  if (CStandardlistbox* list = GetList())
  {
    // Clears whatever rows the list already holds, so that only the leaders added below are shown.
    list->DeleteAndRemoveAll();
    // A tag that is no country gives no owner, and the list stays empty.
    CCountryTag const& tag = unit != nullptr ? unit->GetCountry() : CCountryTag();
    if (CCountry* owner = tag.IsCountry() ? tag.GetCountry() : nullptr)
      for (CLeader* leader : owner->GetActiveLeaders())
        if (leader != nullptr && unit->CanSetLeader(leader))
          list->Add(new CLeaderAssignmentEntry(this, idler, leader, unit), true);
  }
  m_pWindow->Show();
  m_pWindow->MoveToFront();
}

CLeaderAssignmentPanel::~CLeaderAssignmentPanel()
{
  // The body of a destructor runs before its members are destroyed, so the window is killed while
  // the glues attached to its buttons still exist.
  if (m_pWindow != nullptr)
    m_pWindow->KillWindow();
}

CStandardlistbox* CLeaderAssignmentPanel::GetList() const
{
  return m_pWindow != nullptr ? m_pWindow->GetListbox(CString("leaderlist")) : nullptr;
}

bool CLeaderAssignmentPanel::IsShown() const
{
  return m_pWindow != nullptr && m_pWindow->IsVisible();
}

void CLeaderAssignmentPanel::Hide()
{
  if (m_pWindow != nullptr)
    m_pWindow->Hide();
}

void CLeaderAssignmentPanel::PostOrder(CCommand* command) const
{
  // Takes ownership at once: with a session the command is released to it, without one it is
  // deleted here.
  std::unique_ptr<CCommand> owned(command);
  if (CSession* session = m_pIdler != nullptr ? m_pIdler->GetSession() : nullptr)
    session->Post(owned.release(), false);
}

void CLeaderAssignmentPanel::Back(CGuiObject*)
{
  Hide();
}

void CLeaderAssignmentPanel::NoLeader(CGuiObject*)
{
  // Taking the leader away is an ordinary assignment whose leader is the null leader.
  if (m_pUnit != nullptr)
    PostOrder(new CAssignLeaderCommand(m_pUnit, CNullLeader::GetNullLeader()));
  Hide();
}

// ---- a leader's row

CLeaderAssignmentEntry::CLeaderAssignmentEntry(CLeaderAssignmentPanel* panel, CQRVIdler* idler, CLeader* leader,
                                               CUnit* unit)
  : CStandardlistboxItem(WindowIdler(idler)->GetGui(), WindowIdler(idler)->GetSet(), CString("leader_entry")),
    m_Leader(leader), m_Unit(unit), m_pPanel(panel)
{
  m_pGlue = std::make_unique<CButtonObserverGlue<CLeaderAssignmentEntry>>(
      *this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &CLeaderAssignmentEntry::Assign, nullptr, nullptr);
  CFixedWindow* window = GetWindow();
  if (window == nullptr || leader == nullptr)
    return;
  // Frames lie one above the value: a fire of 0 picks frame 1, a fire of 3 picks frame 4.
  SetFrame(window, "leader_types", static_cast<int>(leader->GetType()) + 1);
  SetFrame(window, "leader_fire", leader->GetFire() + 1);
  SetFrame(window, "leader_shock", leader->GetShock() + 1);
  SetFrame(window, "leader_siege", leader->GetSiege() + 1);
  SetFrame(window, "leader_maneuever", leader->GetManuever() + 1);
  if (CInstantTextBox* name = window->GetInstantTextBox(CString("leader_name")))
    name->ChangeString(leader->GetName());
  if (TButton* button = window->GetButton(CString("leader_button")))
    button->Attach(m_pGlue.get());
}

CLeaderAssignmentEntry::~CLeaderAssignmentEntry()
{
  // The glue dies with this row, so the button must let go of it first.
  if (CFixedWindow* window = GetWindow())
    if (TButton* button = window->GetButton(CString("leader_button")))
      button->Detach(m_pGlue.get());
}

void CLeaderAssignmentEntry::Assign(CGuiObject*)
{
  // Both references are resolved at the click, since the leader or the unit may have gone after
  // the row was made.
  CLeader* leader = m_Leader.GetPtr();
  CUnit* unit = m_Unit.GetPtr();
  CCountry* owner = unit != nullptr && unit->GetCountry().IsCountry() ? unit->GetCountry().GetCountry() : nullptr;
  // A leader who died meanwhile has left the active leaders (or is gone): nothing is posted.
  bool const alive = leader != nullptr && owner != nullptr && owner->GetActiveLeaders().Contains(leader);
  if (alive && m_pPanel != nullptr)
    m_pPanel->PostOrder(new CAssignLeaderCommand(unit, leader));
  // Hides whether or not an order was posted, so a click on an outdated row closes the panel too.
  if (m_pPanel != nullptr)
    m_pPanel->Hide();
}
