#pragma once
// The window of one selected army or navy, stacked beside the map by the in-game idler: the
// unit's name to edit, its picture (a click centres the map on it), strength, attrition,
// morale, leader and province, and for a navy the troops aboard. Its buttons disband the unit
// after a question, split an empty unit off it for reorganising, give it a leader, take it out
// of the selection and select the troops aboard. It reads the model every frame and changes
// the game only by posting orders; each order checks again when it executes.
//
// The idler makes one view per unit entering the selection and deletes it when the unit
// leaves; deleting it posts the edited name.

#include <memory>
#include <vector>

#include "engine/foundation/id.h"
#include "engine/foundation/ref.h"
#include "game/military/unit.h"
#include "game/screens/qrvdialog.h"

class CCommand;
class CFixedWindow;
class CGuiObject;
class CInGameIdler;
class CLeaderAssignmentPanel;
class CUnit;
template <class T>
class CButtonObserverGlue;

class CUnitView
{
public:
  CUnitView(CUnit* unit, CInGameIdler* idler);
  // Posts the name typed (trimmed) when it is new and not empty, closes the window and the
  // leader panel, and gives an army aboard its navy back to the selection.
  ~CUnitView();
  CUnitView(CUnitView const&) = delete;
  CUnitView& operator=(CUnitView const&) = delete;

  bool IsShown() const;
  void Show();
  void Hide();
  // Every value and button state from the model as it stands; always true.
  bool Update();
  CFixedWindow* GetWindow() const { return m_pWindow; }
  CUnit* GetUnit() const { return m_pUnit; }
  CLeaderAssignmentPanel* GetLeaderPanel() const { return m_pLeaderPanel.get(); }
  // The id of the unit a posted split is to make; null while none is awaited.
  CID const& GetPendingUnit() const { return m_PendingUnit; }

  // The morale bar's frame: 1 .. 101 by the unit's average against the owner's reference.
  static int MoraleFrame(float average, float reference);

  // The buttons' actions.
  void Center();
  void Disband(CGuiObject*);
  void NewUnit(CGuiObject*);
  void Deselect(CGuiObject*);
  void AssignLeader(CGuiObject*);
  void Disembark(CGuiObject*);

private:
  void Bind(CFixedWindow* window, char const* name, void (CUnitView::*action)(CGuiObject*));
  void SetText(char const* box, CString const& text);
  void SetEnabled(char const* button, bool enabled);
  void SetLeaderType();
  void PostOrder(CCommand* command) const;

  CFixedWindow* m_pWindow = nullptr;  // the interface's; killed with the view
  CUnit* m_pUnit;
  CID m_PendingUnit;
  CInGameIdler* m_pIdler;
  std::unique_ptr<CLeaderAssignmentPanel> m_pLeaderPanel;
  // One adapter per bound button; the window's buttons go before them.
  std::vector<std::unique_ptr<CButtonObserverGlue<CUnitView>>> m_Glues;
};

// The question before a unit is disbanded, on "DefaultConfirm". Agree posts the disband order
// and has the country screen refreshed; Decline posts nothing. A unit gone meanwhile ends the
// question unanswered.
class CConfirmDisband : public CQRVDialog
{
public:
  CConfirmDisband(CInGameIdler* idler, CUnit* unit);
  void OnAccept() override;
  void OnDecline() override;
  bool IsValid() override;
  CUnit* GetUnit() const { return m_Unit.GetPtr(); }

private:
  CInGameIdler* m_pInGameIdler;
  CRef<CUnit> m_Unit;
};
