#pragma once
// The reorganisation window: two units of one province side by side, a row per regiment or
// ship, whose transfer button moves that sub-unit to the other unit by an order. Both lists
// follow the sub-unit counts, rebuilt where they stood in their scrolling. Hiding the window
// disbands a unit the player emptied.
//
// The units are held by reference: a unit gone (disbanded, destroyed) resolves to nothing, the
// window then closes and its hiding posts nothing for it.

#include <memory>

#include "engine/foundation/ref.h"
#include "engine/foundation/string.h"
#include "engine/gui/standardlistbox.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"

class CFixedWindow;
class CGuiObject;
class CQRVIdler;
template <class T>
class CButtonObserverGlue;

class CReorgPanel
{
public:
  explicit CReorgPanel(CQRVIdler* idler);
  ~CReorgPanel();
  CReorgPanel(CReorgPanel const&) = delete;
  CReorgPanel& operator=(CReorgPanel const&) = delete;

  void SetUnits(CUnit* first, CUnit* second);
  // Both lists and names filled, the window shown.
  void Show();
  // The window hidden; when it was shown, a unit left without sub-units is disbanded.
  void Hide();
  bool IsShown() const { return m_bShown; }
  void MoveToFront();
  // False when the window must close: a unit gone, or the two no longer in one province. A
  // list whose rows no longer match its unit is rebuilt.
  bool Update();
  // The close button: the idler hides the window.
  void Close(CGuiObject*);
  // One list: a row per sub-unit of the source, each moving to the destination.
  void BuildListBox(CStandardlistbox* list, CUnit* source, CUnit* destination, CString const& layout);

  CFixedWindow* GetWindow() const { return m_pWindow; }
  CStandardlistbox* GetList(bool right) const;
  CUnit* GetFirst() const { return m_First.GetPtr(); }
  CUnit* GetSecond() const { return m_Second.GetPtr(); }

private:
  void Fill();

  CFixedWindow* m_pWindow = nullptr;  // the interface's; killed with the panel
  CQRVIdler* m_pIdler;
  CRef<CUnit> m_First;
  CRef<CUnit> m_Second;
  bool m_bShown = false;
  std::unique_ptr<CButtonObserverGlue<CReorgPanel>> m_pCloseGlue;
};

// A sub-unit's row of the reorganisation window, on "reorg_entry" (left) or
// "reorg_entry_right"; its texts are written once, when it is built.
class CReorgEntry : public CStandardlistboxItem
{
public:
  CReorgEntry(CQRVIdler* idler, CSubUnit* subUnit, CUnit* destination, CString const& layout);
  ~CReorgEntry() override;

  // Posts the move to the destination while both exist; the lists follow once it has run.
  void Transfer(CGuiObject*);
  CSubUnit* GetSubUnit() const { return m_SubUnit.GetPtr(); }

private:
  CRef<CSubUnit> m_SubUnit;
  CRef<CUnit> m_Destination;
  CQRVIdler* m_pIdler;
  std::unique_ptr<CButtonObserverGlue<CReorgEntry>> m_pGlue;
};
