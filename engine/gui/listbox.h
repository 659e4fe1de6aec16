#pragma once
// List boxes: a vertical column of items inside a fixed rectangle, scrolled by a scroll bar and
// the mouse wheel. The items are at once the options of the list box's choice, so the owner
// learns of selections by attaching a choice observer to the list box.
//
//  - TListboxItem is what the list box sees of an item: placement, size, visibility.
//  - TListbox<T> is the list box interface over the item class T (an option and an item).
//  - CListbox<T> holds the items (in display order, owned) and the choice.
//  - CSimpleListbox<T> places the list by its orientation, draws a background and stacks the
//    items plainly.
//  - CFixedMaxSizeListbox<T> adds the scroll bar, scrolling by whole rows (the scroll value is
//    the index of the first shown row, every row the first row's height) or by pixels
//    (UseVariableSizeItems: the value is the scrolled fraction), and a maximum row count for
//    pixel mode, where the oldest row is dropped and deleted.
//
// The list box owns its rows. A row handler may empty and refill its own list while the
// interface object's pass runs: rows taken out then are killed at once and deleted after the
// pass, never under the running handler.
//
// The templates are defined in listbox.inl and instantiated for the item classes in use.

#include <vector>

#include "engine/foundation/list.h"
#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"
#include "engine/gui/guiobject.h"
#include "engine/gui/guiorientation.h"
#include "engine/gui/option.h"
#include "engine/gui/scrollbarobserver.h"

class C2dObject;
class CGraphicalObject;
class CGraphics;
class CGui;
class CListboxType;
class CMouse;
class CScrollbar;

class TListboxItem
{
public:
  virtual ~TListboxItem() = default;
  virtual void MoveTo(CVector2<short> position) = 0;
  virtual void MoveTo(CVector3<float> position) = 0;
  virtual void SetPriority(float priority) = 0;
  virtual void KillObject() = 0;
  virtual CVector2<short> GetSize() = 0;
  virtual void UpdateInner(CMouse* mouse) = 0;
  virtual bool ProcessInput(CInputEvent& event, CMouse* mouse) = 0;
  virtual void Update(CMouse* mouse) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual CVector2<short> GetOriginalPosition() = 0;
  virtual CVector2<short> GetPosition() = 0;
  virtual void AttachTo(C2dObject*) {}
  virtual void Detach() {}
  virtual void MoveToFront() {}
  virtual void MoveToBack() {}
  virtual bool HasGUIObject(CGuiObject*) { return false; }
};

template <class T>
class TListbox : public TChoice<T>
{
public:
  virtual void SetPriority(float priority) = 0;
  virtual void MoveTo(CVector2<short> position) = 0;
  virtual void MoveTo(CVector3<float> position) = 0;
  virtual void CenterTo(CVector2<short> position) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  using TChoice<T>::Add;
  virtual void Add(CList<T*> const& items) = 0;
  virtual void DeleteAndRemoveAll() = 0;
  virtual int GetNumberOfItems() = 0;
  virtual void UpdateInner(CMouse* mouse) = 0;
  virtual void UpdateGraphics() = 0;
  virtual void ShowBackground() = 0;
  virtual void KillObject() = 0;
  virtual bool ProcessInput(CInputEvent& event, CMouse* mouse) = 0;
  virtual void Update(CMouse* mouse) = 0;
  virtual void AttachTo(C2dObject* parent) = 0;
  virtual void SetMaxNumberOfElements(int maximum) = 0;
  virtual void SetScrollbarToMax() = 0;
  virtual void MoveToFront() const = 0;
  virtual void MoveToBack() const = 0;
  virtual CVector2<short> GetPosition() = 0;
  virtual bool IsMouseOver(CVector2<float> const& point) = 0;
  virtual void SetScope(CString const& scope) = 0;
  virtual bool HasGUIObject(CGuiObject* object) = 0;
};

// The deletion policy of the list boxes: every item of the list is deleted and the list emptied.
class CDeleteList
{
public:
  template <class T>
  static void DeleteList(CList<T*>& items)
  {
    for (T* item : items)
      delete item;
    items.RemoveAll();
  }
};

template <class T>
class CListbox : public TListbox<T>, public CGuiObject
{
public:
  CListbox(CGui& gui, CListboxType* type);
  // Deletes the items, dropped ones included.
  ~CListbox() override;

  // The choice's observers are the list box's.
  void Attach(CChoiceObserver<T>* observer) override { m_Choice.Attach(observer); }
  void Detach(CChoiceObserver<T>* observer) override { m_Choice.Detach(observer); }
  CChoiceClassObservable<T>* GetClassObservable() override { return m_Choice.GetClassObservable(); }
  void Add(T* item, bool refresh) override;
  void Add(CList<T*> const& items) override;
  void Insert(T* item, bool refresh) override;
  void InsertBefore(T* item, typename CList<T*>::Iterator position, bool refresh) override;
  void Remove(T* item, bool refresh) override;
  void RemoveAll() override;
  void DeleteAndRemoveAll() override;
  int GetNoOfOptions() override { return m_Choice.GetNoOfOptions(); }
  CList<T*>& GetOptions() override { return m_Choice.GetOptions(); }
  CList<T*>& GetSelected() override { return m_Choice.GetSelected(); }
  void SetSingleChoice(bool single) override { m_Choice.SetSingleChoice(single); }
  bool IsSingleChoice() override { return m_Choice.IsSingleChoice(); }
  int GetNumberOfItems() override { return m_Items.GetSize(); }
  CList<T*> const& GetItems() const { return m_Items; }

protected:
  // The items present now, in order: handlers may change the list during a walk.
  std::vector<T*> Items() const;
  // An item taken out for good: killed, and deleted now or, inside the interface object's
  // pass, after it.
  void Discard(T* item);
  // Deletes the items discarded in earlier passes.
  void DeleteDiscarded();

  CList<T*> m_Items;    // in display order; owned
  CChoice<T> m_Choice;  // the same items as options

private:
  std::vector<T*> m_Discarded;  // killed inside a pass, deleted once it is over
};

template <class T>
class CSimpleListbox : public CListbox<T>, public CDeleteList
{
public:
  CSimpleListbox(CGraphics& graphics, CGui& gui, CString const& background, CVector2<short> position,
                 CVector2<short> size, float priority, CString const& parent, int spacing, int border,
                 EGuiOrientation orientation, CVector2<short> positionPair, CListboxType* type);
  ~CSimpleListbox() override;

  void SetPriority(float priority) override;
  float GetPriority() override { return m_fPriority; }
  // The origin moves to the position plus half the screen; no anchoring.
  void MoveTo(CVector2<short> position) override;
  void MoveTo(CVector3<float>) override {}
  void CenterTo(CVector2<short> position) override;
  void Show() override;
  void Hide() override;
  void UpdateInner(CMouse* mouse) override { m_pMouse = mouse; }
  void UpdateGraphics() override;
  void ShowBackground() override;
  void KillObject() override;
  bool ProcessInput(CInputEvent&, CMouse*) override { return false; }
  void Update(CMouse*) override { this->DeleteDiscarded(); }
  void AttachTo(C2dObject* parent) override;
  void SetMaxNumberOfElements(int) override {}
  void SetScrollbarToMax() override {}
  void MoveToFront() const override;
  void MoveToBack() const override;
  CVector2<short> GetPosition() override { return m_Position; }
  CVector2<short> GetPositionAtScreen() override { return m_Position; }
  bool IsMouseOver(CVector2<float> const&) override { return false; }
  void SetScope(CString const& scope) override { CGuiObject::SetScope(scope); }
  bool HasGUIObject(CGuiObject* object) override { return object == this; }
  virtual void SetSize(CVector2<short> size);
  CVector2<short> GetSize();
  // The list's area as last set (GetSize sums the rows).
  CVector2<short> GetAreaSize() const { return m_Size; }
  int GetBorder() const { return m_nBorder; }
  EGuiOrientation GetOrientation() const { return m_eOrientation; }
  C2dObject* GetOrigin() const { return m_pOrigin; }
  CGraphicalObject* GetBackground() const { return m_pBackground; }

protected:
  // The position moved by the orientation's corner of the screen.
  CVector2<short> Anchored(CVector2<short> position) const;

  float m_fPriority;
  CGui& m_Gui;
  CGraphics& m_Graphics;
  C2dObject* m_pOrigin;                       // owned
  CGraphicalObject* m_pBackground = nullptr;  // owned; may be null
  CVector2<short> m_Position;
  CVector2<short> m_Size;
  int m_nSpacing;
  int m_nBorder;
  EGuiOrientation m_eOrientation;
  int m_nScreenWidth, m_nScreenHeight;
  bool m_bVertical = true;
  CMouse* m_pMouse = nullptr;
  bool m_bRegistered = false;  // a collision observer of the origin
};

template <class T>
class CFixedMaxSizeListbox : public CSimpleListbox<T>
{
public:
  CFixedMaxSizeListbox(CGraphics& graphics, CGui& gui, CString const& background, CVector2<short> position,
                       CVector2<short> size, CString const& parent, CString const& scrollbarType, int border,
                       EGuiOrientation orientation, CVector2<short> positionPair, CListboxType* type);
  ~CFixedMaxSizeListbox() override;

  void Add(T* item, bool refresh) override;
  using CListbox<T>::Add;
  void Insert(T* item, bool refresh) override;
  void InsertBefore(T* item, typename CList<T*>::Iterator position, bool refresh) override;
  void Remove(T* item, bool refresh) override;
  void RemoveAll() override;
  void DeleteAndRemoveAll() override;
  int GetNumberOfElements() { return this->m_Choice.GetNoOfOptions(); }

  void SetMaxNumberOfElements(int maximum) override { m_nMaxItems = maximum; }
  void SetScrollbarToMax() override;
  void UseVariableSizeItems();
  void OnScrollbarvalueChange() { UpdateGraphics(); }
  CScrollbar* GetScrollbar() const { return m_pScrollbar; }
  int GetVisibleCount() const { return m_nVisibleCount; }
  bool IsVariableSize() const { return m_bVariableSize; }

  void MoveTo(CVector2<short> position) override;
  using CSimpleListbox<T>::MoveTo;
  void Show() override;
  void Hide() override;
  void KillObject() override;
  void MoveToFront() const override;
  void MoveToBack() const override;
  void SetSize(CVector2<short> size) override;
  void UpdateGraphics() override;
  // The wheel over the list, when it has a scroll bar.
  bool ProcessInput(CInputEvent& event, CMouse* mouse) override;

private:
  // The rows' height for item scrolling: 0 counts as 1, logged once.
  short RowHeight(T* item);
  void UpdateRange();
  void UpdateFixedLayout();
  void UpdateVariableLayout();
  void Reattach();
  bool HasBar() const;

  CScrollbar* m_pScrollbar = nullptr;  // the interface object's
  CScrollbarObserverGlue<CFixedMaxSizeListbox<T>> m_ScrollGlue;
  CList<TListboxItem*> m_HiddenItems;
  bool m_bAutoHideScrollbar = true;
  bool m_bVariableSize = false;
  CListboxType* m_pType;
  int m_nAddedCount = 0;
  int m_nVisibleCount = 0;
  int m_nMaxItems = -1;
  bool m_bLoggedFlatRow = false;
};
