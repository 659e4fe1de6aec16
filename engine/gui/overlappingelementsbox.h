#pragma once
// The overlapping elements box: its rows (the list boxes' row windows) side by side in one
// line of fixed width. Where the line is too narrow the rows are pushed together so that each
// overlaps the next, later rows drawn over earlier ones, and the row under the mouse is drawn
// over all. Its rows are the options of a single choice. The box does not own its rows, except
// that DeleteAndRemoveAll deletes them.

#include "engine/foundation/list.h"
#include "engine/foundation/vector.h"
#include "engine/gui/guiobject.h"
#include "engine/gui/guiorientation.h"
#include "engine/gui/option.h"

class C2dObject;
class CGraphics;
class CGui;
class COverlappingElementsBoxType;
class CStandardlistboxItem;

template <class T>
class TOverlappingElementsBox : public CGuiObject
{
public:
  // record is the type as a record (the same object).
  TOverlappingElementsBox(CGui& gui, CGuiType* record, CPoint<int> position, CPoint<int> size,
                          EGuiOrientation orientation, COverlappingElementsBoxType* type)
    : CGuiObject(record, &gui), m_Position(position), m_Size(size),
      m_eOrientation(orientation), m_pType(type)
  {
    m_Choice.SetSingleChoice(true);
  }

  virtual void Add(T* item, bool refresh)
  {
    m_Choice.Add(item, refresh);
    if (refresh)
      UpdateGraphics();
  }
  virtual void Insert(T* item, bool refresh)
  {
    m_Choice.Insert(item, refresh);
    if (refresh)
      UpdateGraphics();
  }
  virtual void Add(CList<T*> const& items)
  {
    for (T* item : items)
      m_Choice.Add(item, false);
    UpdateGraphics();
  }
  virtual void Remove(T* item, bool refresh)
  {
    m_Choice.Remove(item, refresh);
    if (refresh)
      UpdateGraphics();
  }
  virtual void DeleteAndRemoveAll()
  {
    CList<T*> const items = m_Choice.GetOptions();
    m_Choice.RemoveAll();
    for (T* item : items)
      delete item;
    UpdateGraphics();
  }
  virtual void RemoveAll()
  {
    m_Choice.RemoveAll();
    UpdateGraphics();
  }
  virtual int GetNumberOfItems() { return m_Choice.GetNoOfOptions(); }
  virtual CList<T*>& GetSelected() { return m_Choice.GetSelected(); }
  virtual void SetSingleChoice(bool single) { m_Choice.SetSingleChoice(single); }
  virtual bool IsSingleChoice() { return m_Choice.IsSingleChoice(); }
  virtual void Attach(CChoiceObserver<T>* observer) { m_Choice.Attach(observer); }
  virtual void Detach(CChoiceObserver<T>* observer) { m_Choice.Detach(observer); }
  virtual CChoiceClassObservable<T>* GetClassObservable() { return m_Choice.GetClassObservable(); }
  virtual void UpdateGraphics() = 0;
  virtual void MoveTo(CVector2<short> position) = 0;

  bool ProcessInput(CInputEvent&, CMouse*) override { return false; }
  void Update(CMouse*) override {}
  void SetScope(CString const& scope) override
  {
    CGuiObject::SetScope(scope);
    for (T* item : m_Choice.GetOptions())
      item->SetScope(scope);
  }
  CList<T*>& GetItems() { return m_Choice.GetOptions(); }

protected:
  CPoint<int> m_Position;
  CPoint<int> m_Size;
  EGuiOrientation m_eOrientation;  // kept; the box does not use it
  COverlappingElementsBoxType* m_pType;
  CChoice<T> m_Choice;
};

class COverlappingElementsBox : public TOverlappingElementsBox<CStandardlistboxItem>
{
public:
  // The alignment of the row (the record's `format`).
  enum EAlignment
  {
    ALIGN_CENTRE = 0,
    ALIGN_RIGHT = 1,
    ALIGN_LEFT = 2,
  };

  // Hidden, at the position (no anchoring).
  COverlappingElementsBox(CGraphics& graphics, CGui& gui, CPoint<int> position, CPoint<int> size,
                          EGuiOrientation orientation, CPoint<int> positionPair, COverlappingElementsBoxType* type);
  ~COverlappingElementsBox() override;

  // The row under the mouse is drawn over the others.
  void Update(CMouse* mouse) override;
  void Show() override;
  void Hide() override;
  void AttachTo(C2dObject* parent) override;
  bool HasGUIObject(CGuiObject* object) override;
  void UpdateGraphics() override;
  void MoveTo(CVector2<short> position) override;
  CVector2<short> GetPosition() override
  {
    return CVector2<short>(static_cast<short>(m_Position.x), static_cast<short>(m_Position.y));
  }
  CVector2<short> GetPositionAtScreen() override { return GetPosition(); }
  C2dObject* GetOrigin() const { return m_pOrigin; }

private:
  // The rows hung from the origin again in list order: later ones are drawn over earlier ones.
  void Restack();

  C2dObject* m_pOrigin;
  CGraphics& m_Graphics;
  CGui& m_Gui;
  int m_nAlignment;
};
