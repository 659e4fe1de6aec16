#pragma once
// CGuiObject is the base of every interface widget. A widget is made from its type record (or
// in code, without one) for one interface object, whose live-widget list owns it. It starts
// hidden; only visible widgets receive input, updates and the focus. The graphics owner tells
// a widget that the mouse line hits its drawn object (OnCollideWithMouseLine, through the
// collision observer coupling of engine/graphics/collisionobject.h); the interface object
// offers it input events (ProcessInput: the widget takes what it consumes), updates it once a
// pass (GuiUpdate) and grants it the keyboard focus it asked for with TakeFocus or LockFocus.
//
// KillObject only marks the widget: the interface object deletes it at the start of its next
// input pass, never while a pass may still reach it. The visible flag is the collision
// observer's shown flag, so a hidden widget is never picked either.

#include "engine/foundation/color.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"
#include "engine/frame/inputevent.h"
#include "engine/graphics/collisionobject.h"

class C2dObject;
class CGui;
class CGuiType;
class CMouse;

// The number of widgets alive: each construction adds one, each destruction takes one away.
extern int gui_obj_count;

class CGuiObject : public TCollisionObserver
{
public:
  // Hidden, not killed, no focus request, sound on, priority 0.
  CGuiObject(CGuiType* type, CGui* gui);
  CGuiObject(CGuiObject const&) = delete;
  CGuiObject& operator=(CGuiObject const&) = delete;
  // Leaves the interface object without a pointer to this widget (object under the mouse,
  // focus, live-widget entry).
  ~CGuiObject() override;

  // Sets the under-the-mouse flag and makes this widget the interface object's object under
  // the mouse.
  bool OnCollideWithMouseLine() override;
  // The widget is offered an event; it takes it (CInputEvent::Take) when it consumes it and
  // answers whether it did.
  bool ProcessInput(CInputEvent& event, CMouse* mouse) override = 0;
  bool IsExclusive() override { return m_bExclusive; }
  using TCollisionObserver::IsMouseOver;

  // Once per input pass, for visible widgets.
  virtual void Update(CMouse* mouse) = 0;
  virtual CString GetToolTip() const { return CString(); }
  virtual void SetPriority(float priority) { m_fPriority = priority; }
  virtual void SetPriorityAfterParent(float) {}
  virtual float GetPriority() { return m_fPriority; }
  virtual bool IsWindow() { return false; }
  // The screen took a new size: a widget placed by its orientation on the screen itself moves
  // with its anchor. Nothing by default (a widget inside a window moves with the window).
  virtual void FollowScreen(CPoint<int>) {}
  // Marks the widget for deletion by the interface object's next pass.
  virtual void KillObject() { m_bKilled = true; }
  // Show and hide the drawn parts and set or clear the visible flag.
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual CVector2<short> GetPosition() { return CVector2<short>(0, 0); }
  virtual void SetProperties(CPropertyMap const&) {}
  // The type record's name; empty for a widget made in code.
  virtual CString GetName() const;
  virtual void SetFrame(int) {}
  virtual int GetFrame() { return 0; }
  // The keyboard focus arrives and leaves.
  virtual void GiveFocus() {}
  virtual void RemoveFocus() {}
  // Widgets that accept typing answer true.
  virtual bool CanTakeFocus() { return false; }
  virtual CVector2<short> GetPositionAtScreen() { return CVector2<short>(0, 0); }
  // Hangs the drawn object under a parent object.
  virtual void AttachTo(C2dObject*) {}
  virtual void SetModulateColor(CColor) {}
  virtual void MoveToFront() const {}
  virtual void MoveToBack() const {}
  virtual void SetAllwaysToFront() {}
  virtual void SetScope(CString const& scope) { m_Scope = scope; }
  virtual void SetEnableSound(bool enabled) { m_bSoundEnabled = enabled; }
  virtual int GetCustomValue() { return -1; }
  virtual void SetExclusive(bool exclusive) { m_bExclusive = exclusive; }
  virtual void MoveToGuiFront() {}
  // True when the other widget is this one (composite widgets: or one of their parts).
  virtual bool HasGUIObject(CGuiObject* other) { return other == this; }

  // Update, then this pass's under-the-mouse flag becomes the previous pass's.
  void GuiUpdate(CMouse* mouse);
  bool IsMouseOver() const { return m_bMouseOver; }
  bool WasMouseOver() const { return m_bWasMouseOver; }
  CString const& GetScope() const { return m_Scope; }
  // A focus request, granted at the end of the pass; LockFocus also keeps the focus against
  // other widgets' requests.
  void TakeFocus()
  {
    m_bWantFocus = true;
    m_bFocusLock = false;
  }
  void LockFocus()
  {
    m_bWantFocus = true;
    m_bFocusLock = true;
  }
  void UnLockFocus() { m_bFocusLock = false; }
  // The request, cleared by the asking.
  bool CheckWantFocus()
  {
    bool const wanted = m_bWantFocus;
    m_bWantFocus = false;
    return wanted;
  }
  bool HasLock() const { return m_bFocusLock; }
  bool IsKilled() const { return m_bKilled; }
  bool IsVisible() const { return IsShown(); }
  bool IsSoundEnabled() const { return m_bSoundEnabled; }
  CGuiType* GetType() const { return m_pType; }
  CGui* GetGui() const { return m_pGui; }
  CKeyEvent& AccessKeyEvent() { return m_KeyEvent; }
  // The widget's number in the order widgets are made in this process: unlike its address, a
  // later widget never takes it over.
  unsigned long long GetSerial() const { return m_nSerial; }

protected:
  // What Show and Hide of the widgets set.
  void SetVisible(bool visible) { SetShown(visible); }
  void SetMouseOver(bool over) { m_bMouseOver = over; }

private:
  CString m_Scope;            // set by SetScope
  CGuiType* m_pType;          // the record the widget was made from; null when made in code
  CGui* m_pGui;               // the interface object the widget belongs to
  unsigned long long m_nSerial;
  bool m_bMouseOver = false;  // the mouse line hit the widget in this pass
  bool m_bWasMouseOver = false;
  bool m_bKilled = false;
  float m_fPriority = 0.0f;   // read by CGui::GetHigestPriority; no part in any order
  CKeyEvent m_KeyEvent;       // kept for the widgets; the base never reads it
  bool m_bWantFocus = false;
  bool m_bFocusLock = false;
  bool m_bSoundEnabled = true;
  bool m_bExclusive = false;  // exclusive visible buttons and windows take every event offered
};
