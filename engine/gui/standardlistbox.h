#pragma once
// The standard list box and its rows. A row (CStandardlistboxItem) is one fixed window built
// from a window layout and at once an option of the list box's choice; screens derive their
// rows from it (a row typically selects itself when its window is clicked). The list box owns
// the rows; a row's window is an entry of the interface object's list, killed with the row.

#include "engine/gui/listbox.h"
#include "engine/gui/option.h"

class CFixedWindow;
class CGraphicsSet;

class CStandardlistboxItem : public COption, public TListboxItem
{
public:
  // The window of the layout, hidden; none (logged by the interface object) for a name no
  // window record has.
  CStandardlistboxItem(CGui& gui, CGraphicsSet& set, CString const& layout);
  // Kills the window.
  ~CStandardlistboxItem() override;
  CStandardlistboxItem(CStandardlistboxItem const&) = delete;
  CStandardlistboxItem& operator=(CStandardlistboxItem const&) = delete;

  void MoveTo(CVector2<short> position) override;
  void MoveTo(CVector3<float>) override {}
  void SetPriority(float) override {}
  // Kills the window and forgets it.
  void KillObject() override;
  CVector2<short> GetSize() override;
  void UpdateInner(CMouse*) override {}
  bool ProcessInput(CInputEvent&, CMouse*) override { return false; }
  void Update(CMouse*) override {}
  void Show() override;
  void Hide() override;
  CVector2<short> GetOriginalPosition() override { return GetPosition(); }
  CVector2<short> GetPosition() override;
  void AttachTo(C2dObject* parent) override;
  bool HasGUIObject(CGuiObject* object) override;
  void SetScope(CString const& scope);

  // Hooks for the screens' rows; the list box calls neither.
  virtual bool KillTheListBox() { return false; }
  virtual void Refresh() {}

  CFixedWindow* GetWindow() const { return Live(); }
  bool IsShown() const { return m_bVisible; }

private:
  // The window while the interface object still lists it, else null.
  CFixedWindow* Live() const;

  CGui& m_Gui;
  CFixedWindow* m_pWindow;
  bool m_bVisible = false;
};

class CStandardlistbox : public CFixedMaxSizeListbox<CStandardlistboxItem>
{
public:
  CStandardlistbox(CGraphics& graphics, CGui& gui, CString const& background, CVector2<short> position,
                   CVector2<short> size, CString const& parent, CString const& scrollbarType, int border,
                   EGuiOrientation orientation, CVector2<short> positionPair, CListboxType* type);

  // The list box itself or a widget of one of its rows.
  bool HasGUIObject(CGuiObject* object) override;
  // Every row gets the scope.
  void SetScope(CString const& scope) override;
};

extern template class CListbox<CStandardlistboxItem>;
extern template class CSimpleListbox<CStandardlistboxItem>;
extern template class CFixedMaxSizeListbox<CStandardlistboxItem>;
