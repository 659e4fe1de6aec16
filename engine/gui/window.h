#pragma once
// The window interface: a rectangle of widgets made from one `windowType` record. A window
// is a widget (it enters the interface object's live-widget list through its CGuiObject part)
// and an observable: its observers hear OnValueChange when it is hidden. Screens find the
// window's children by name through the getters, which answer null for a name the window has
// no child of.

#include "engine/foundation/observer.h"
#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"
#include "engine/gui/guiobject.h"

class C2dObject;
class CButtonStandard;
class CCheckBox;
class CFixedWindow;
class CQRIcon;
class CTextBox;
class TButton;

class CWindowObserver
{
public:
  virtual ~CWindowObserver() = default;
  virtual void OnValueChange() = 0;
};

// Exists as a name only: the class-wide observable is never created.
class CWindowClassObservable;

class CWindowObservable : public CObservable<CWindowObserver, CWindowClassObservable>
{
public:
  void NotifyValueChange()
  {
    NotifyObservers([](CWindowObserver* o) { o->OnValueChange(); });
  }
};

class TWindow : public CWindowObservable, public CGuiObject
{
public:
  TWindow(CGuiType* type, CGui& gui) : CGuiObject(type, &gui) {}

  virtual bool IsActive() = 0;
  virtual void SetActive(bool active) = 0;
  // Places the window's top-left corner at a screen position.
  virtual void MoveTo(CVector2<short> position) = 0;
  // The same with the orientation's offset against the parent size added.
  virtual void MoveToOriented(CVector2<short>) {}
  virtual void SetMovable(bool movable) = 0;
  virtual CGuiObject* GetGuiObject(CString const& name) = 0;
  virtual TButton* GetButton(CString const& name) = 0;
  virtual CTextBox* GetTextBox(CString const& name) = 0;
  virtual CQRIcon* GetIcon(CString const&) { return nullptr; }
  virtual CCheckBox* GetCheckbox(CString const&) { return nullptr; }
  virtual void KillWindow() = 0;
  // The root 2D object every child's drawing hangs from.
  virtual C2dObject* GetOrigo() = 0;
  virtual void AttachObject(CString const& name, CGuiObject* object) = 0;
  virtual CVector2<short> GetSize() = 0;
  virtual void SetSize(CVector2<short> const&) {}
  virtual CVector2<short> GetScreenPosition() { return CVector2<short>(0, 0); }
  virtual CFixedWindow* GetSubWindow(CString const&) { return nullptr; }
  virtual void HideAllSubWindows() {}
  virtual void SetShowSound(int) {}
  virtual void SetHideSound(int) {}
  virtual void RemoveAttachedObjects() {}
  virtual void DeAttachedObjects() {}
  virtual void MoveToAlternate(CPoint<int>) {}
};
