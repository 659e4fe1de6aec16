#pragma once
// The rows of the province menu a right click on the map opens: send a colonist, recruit a
// land unit or a ship, hire mercenaries, close. Each row is a list row of the layout
// "right_click_entry" whose "button" carries the row's label; the button is enabled while the
// row's order is possible (Refresh), and a click on it (or selecting the row through the list
// box) posts the order to the idler's session and asks for the menu to close. The orders check
// again when they execute, so a row that turned stale between two frames posts nothing harmful.

#include "engine/gui/buttonobserver.h"
#include "engine/gui/standardlistbox.h"

class CCommand;
class CProvince;
class CQRVIdler;
class CSubUnitDefinition;
class TButton;

class CRightClickItemInterface
{
public:
  // Whether the row's order is possible now.
  virtual bool IsValid() = 0;
  // The button follows IsValid.
  virtual void Refresh() = 0;
  // The row's action.
  virtual void Select() = 0;
  virtual ~CRightClickItemInterface() = default;
  // Whether the row asks for the menu to close.
  virtual bool KillTheListBox() = 0;
};

// What every row shares: the list row of "right_click_entry", the label and click of its
// button, and the close request every Select sets.
class CRightClickRow : public CRightClickItemInterface, public CStandardlistboxItem
{
public:
  ~CRightClickRow() override;
  CRightClickRow(CRightClickRow const&) = delete;
  CRightClickRow& operator=(CRightClickRow const&) = delete;

  void Refresh() override;
  bool KillTheListBox() override { return m_bClose; }
  // Runs the row's action, then asks for the menu to close.
  void Select() override;
  TButton* GetButton() const;

protected:
  // The idler must be a window idler: its interface and graphics set build the row.
  CRightClickRow(CQRVIdler* idler, CString const& label);
  // What the row does when chosen.
  virtual void Perform() = 0;
  // The session of the idler; null when there is none.
  void Post(CCommand* command) const;

  CQRVIdler* m_pIdler;

private:
  void OnClick() { Select(); }

  CButtonObserverGlue<CRightClickRow> m_Glue;
  bool m_bClose = false;
};

// Recruits a land unit or a ship of the type in the province.
class CRightClickBuildUnitsItem : public CRightClickRow
{
public:
  CRightClickBuildUnitsItem(CQRVIdler* idler, CSubUnitDefinition const* type, CProvince* province);
  bool IsValid() override;
  CSubUnitDefinition const* GetType() const { return m_pType; }

private:
  void Perform() override;

  CSubUnitDefinition const* m_pType;
  CProvince* m_pProvince;
};

// Sends a colonist from the capital into the province.
class CRightClickSendColonistItem : public CRightClickRow
{
public:
  CRightClickSendColonistItem(CQRVIdler* idler, CProvince* province);
  bool IsValid() override;

private:
  void Perform() override;

  CProvince* m_pProvince;
};

// Hires mercenaries of the type's kind (infantry or cavalry) from the pool of the player's
// technology group, raised in the province.
class CRightClickMercenaryItem : public CRightClickRow
{
public:
  CRightClickMercenaryItem(CQRVIdler* idler, CSubUnitDefinition const* type, CProvince* province);
  bool IsValid() override;
  CSubUnitDefinition const* GetType() const { return m_pType; }

private:
  void Perform() override;

  CProvince* m_pProvince;
  CSubUnitDefinition const* m_pType;
};

// Closes the menu; posts nothing.
class CRightClickCloseItem : public CRightClickRow
{
public:
  explicit CRightClickCloseItem(CQRVIdler* idler);
  bool IsValid() override { return true; }

private:
  void Perform() override {}
};
