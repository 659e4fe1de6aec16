#pragma once
// The choice of a leader for one unit, opened by its unit window's leader button: a row for
// each of the owner's active leaders the unit may take, with his type, name and four
// abilities; a row's button gives the unit that leader, "noleader_button" takes its leader
// away. The rows are made once, when the panel opens. Both post orders that check again
// when they execute; the panel then hides and stays until its unit window replaces or closes it.

#include <memory>

#include "engine/foundation/ref.h"
#include "engine/gui/standardlistbox.h"
#include "game/country/leader.h"
#include "game/military/unit.h"

class CCommand;
class CFixedWindow;
class CGuiObject;
class CLeader;
class CQRVIdler;
class CUnit;
template <class T>
class CButtonObserverGlue;

class CLeaderAssignmentPanel
{
public:
  CLeaderAssignmentPanel(CUnit* unit, CQRVIdler* idler);
  ~CLeaderAssignmentPanel();
  CLeaderAssignmentPanel(CLeaderAssignmentPanel const&) = delete;
  CLeaderAssignmentPanel& operator=(CLeaderAssignmentPanel const&) = delete;

  void Back(CGuiObject*);
  void NoLeader(CGuiObject*);
  void Hide();
  bool IsShown() const;
  CFixedWindow* GetWindow() const { return m_pWindow; }
  CStandardlistbox* GetList() const;
  // The order posted on the idler's session.
  void PostOrder(CCommand* command) const;

private:
  CFixedWindow* m_pWindow = nullptr;  // the interface's; killed with the panel
  CUnit* m_pUnit;
  CQRVIdler* m_pIdler;
  std::unique_ptr<CButtonObserverGlue<CLeaderAssignmentPanel>> m_pBackGlue;
  std::unique_ptr<CButtonObserverGlue<CLeaderAssignmentPanel>> m_pNoLeaderGlue;
};

// A leader's row of the panel, on the layout "leader_entry".
class CLeaderAssignmentEntry : public CStandardlistboxItem
{
public:
  CLeaderAssignmentEntry(CLeaderAssignmentPanel* panel, CQRVIdler* idler, CLeader* leader, CUnit* unit);
  ~CLeaderAssignmentEntry() override;

  // Posts the assignment while the leader is still among the owner's active leaders: one who
  // died meanwhile posts nothing, since a reference that no longer resolves would read as
  // taking the unit's leader away.
  void Assign(CGuiObject*);
  CLeader* GetLeader() const { return m_Leader.GetPtr(); }

private:
  CRef<CLeader> m_Leader;
  CRef<CUnit> m_Unit;
  CLeaderAssignmentPanel* m_pPanel;
  std::unique_ptr<CButtonObserverGlue<CLeaderAssignmentEntry>> m_pGlue;
};
