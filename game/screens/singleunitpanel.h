#pragma once
// The panel beside the window of the one selected unit: a row per regiment or ship (strength,
// type, a name to edit, a band on mercenaries), a fleet's load capacity, and the unit's orders:
// attack natives, burn colony, seize colony, consolidate, and the step to the owner's next or
// previous unit. An order is posted and its sound played unless it is playing already; the
// orders check again when they run. A name typed in a row is posted when the row goes: when
// the panel hides or rebuilds.

#include <memory>
#include <vector>

#include "engine/foundation/list.h"
#include "engine/foundation/ref.h"
#include "engine/gui/standardlistbox.h"
#include "game/military/subunit.h"

class CCommand;
class CFixedWindow;
class CGuiObject;
class CQRVIdler;
class CUnit;
template <class T>
class CButtonObserverGlue;

class CSubUnitEntry;

class CSingleUnitPanel
{
public:
  explicit CSingleUnitPanel(CQRVIdler* idler);
  ~CSingleUnitPanel();
  CSingleUnitPanel(CSingleUnitPanel const&) = delete;
  CSingleUnitPanel& operator=(CSingleUnitPanel const&) = delete;

  bool IsShown() const;
  void SetUnit(CUnit* unit) { m_pUnit = unit; }
  // The rows and the load capacity made afresh, the panel shown.
  void Show();
  // The panel hidden and its rows deleted (each posting its typed name).
  void Hide();
  // The rows' values and the buttons' states; with the flag, a list whose row count no longer
  // matches the unit is rebuilt (once a call). Always true.
  bool Update(bool checkRows);

  CFixedWindow* GetWindow() const { return m_pWindow; }
  CUnit* GetUnit() const { return m_pUnit; }
  CStandardlistbox* GetList() const;
  // Times the rows were made, for the rebuild's count.
  int GetBuilds() const { return m_nBuilds; }

  void AttackNatives(CGuiObject*);
  void BurnColony(CGuiObject*);
  void SeizeColony(CGuiObject*);
  void Consolidate(CGuiObject*);
  void Next(CGuiObject*);
  void Prev(CGuiObject*);

private:
  void Bind(char const* name, void (CSingleUnitPanel::*action)(CGuiObject*));
  void Order(CCommand* command, char const* sound);
  void Step(int direction);

  CFixedWindow* m_pWindow = nullptr;  // the interface's; killed with the panel
  CQRVIdler* m_pIdler;
  CUnit* m_pUnit = nullptr;
  int m_nBuilds = 0;
  std::vector<std::unique_ptr<CButtonObserverGlue<CSingleUnitPanel>>> m_Glues;
};

// A regiment's or ship's row, on "subunit_entry".
class CSubUnitEntry : public CStandardlistboxItem
{
public:
  CSubUnitEntry(CQRVIdler* idler, CSubUnit* subUnit);
  // Posts the typed name, trimmed, when it is new and not empty and the sub-unit still exists.
  ~CSubUnitEntry() override;

  // The typed name posted before the row's window goes.
  void KillObject() override;
  using CStandardlistboxItem::Update;
  // The strength, type and picture while the sub-unit exists; a gone one keeps its texts.
  void Update() override;
  void Show() override;
  CSubUnit* GetSubUnit() const { return m_SubUnit.GetPtr(); }

private:
  void PostRename();

  CRef<CSubUnit> m_SubUnit;
  CQRVIdler* m_pIdler;
};
