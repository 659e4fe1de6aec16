#pragma once
// The go-to box: the player types a province's name or number and the map is centred there.
// While the player types, the list under the field holds every province whose name begins
// with the text (any case, in index order); a pick jumps at once. Enter goes to the number
// typed (a province index from 1 below the province count) or else to the first name that
// begins with the text. Every jump closes the box and empties its text and list; Cancel keeps
// both for the next showing. The jump moves only the camera: nothing is posted.

#include "engine/gui/buttonobserver.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/standardlistbox.h"
#include "engine/gui/textbuffer.h"
#include "game/ingame/updateable.h"

class CEditBox;
class CFixedWindow;
class CGraphicsSet;
class CGui;
class CProvince;

// One row of the list: its check box "game" carries the province's name.
class CGotoProvinceItem : public CStandardlistboxItem
{
public:
  CGotoProvinceItem(CGui& gui, CGraphicsSet& set, CProvince const& province);
  int GetProvince() const { return m_nProvince; }
  CCheckBox* GetBox() const;

private:
  int m_nProvince;
};

class CGotoBox : public CUpdateable
{
public:
  CGotoBox(CGui& gui, CGraphicsSet& set);
  ~CGotoBox() override;
  CGotoBox(CGotoBox const&) = delete;
  CGotoBox& operator=(CGotoBox const&) = delete;

  bool Update() override { return true; }
  // In front, shown, the field focused; the text and list as they were.
  void Show();
  void Hide();
  void Cancel() { Hide(); }
  bool IsShown() const;

  // The list from the field's text.
  void ChangeProvinceList();
  void GotoButtonClicked() { Goto(false); }
  // The jump (a number, else the first name equal to the text, or beginning with it unless
  // exact), then the box closed and emptied.
  void Goto(bool exact);
  // A row's check box ticked: the rows before it unticked, a jump to its province.
  void ProvinceSelect(TCheckBox* box);

  CFixedWindow* GetWindow() const { return m_pWindow; }
  CEditBox* GetEdit() const;
  CStandardlistbox* GetList() const;

  // The province a typed text names by number: 1 to the province count - 1; else 0.
  static int ProvinceNumber(CString const& text);

private:
  CButtonObserverGlue<CGotoBox> m_GotoGlue;
  CButtonObserverGlue<CGotoBox> m_CancelGlue;
  CTextBufferObserverGlue<CGotoBox> m_EditGlue;
  CCheckBoxObserverGlue<CGotoBox> m_EntryGlue;
  CGui& m_Gui;
  CGraphicsSet& m_Set;
  CFixedWindow* m_pWindow = nullptr;  // the interface's
  int m_nChosen = -1;                 // a province index only while a pick is carried out
};
