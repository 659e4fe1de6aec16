#pragma once
// Buttons. TButton is the interface of every button-like widget: a widget and at the same
// time the observable of its button events. CButton is the behaviour they share, two paths a
// frame:
//  - ProcessInput: the events offered to the button change its state at once (a left press
//    under the mouse makes it down, the release on it clicks, a double click clicks again,
//    a right press and release on it is a right click, its shortcut key clicks);
//  - Update: once a pass, the state is reconciled with the mouse (over while hovered, up when
//    it leaves, a press that went away ends up) and ActivateCurrentState shows it.
// Subclasses draw: each replaces ActivateCurrentState with the look of the state.
//
// A visible exclusive button takes every event offered to it, even while disabled.

#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"
#include "engine/frame/inputevent.h"
#include "engine/gui/buttonobserver.h"
#include "engine/gui/guiobject.h"

class CFont;
class CGraphicalObject;

class TButton : public CGuiObject, public CButtonObservable
{
public:
  using CGuiObject::CGuiObject;

  virtual EButtonState GetState() = 0;
  virtual void SetState(EButtonState state) = 0;
  virtual void Enable() = 0;
  virtual void Disable() = 0;
  virtual void MoveTo(CVector2<short> position) = 0;
  virtual void MoveTo(CVector3<float> position) = 0;
  virtual void SetText(CString const& text, CFont* font) = 0;
  virtual CFont* GetFont() = 0;
  virtual void SetCustomValue(int) {}
  virtual void ClearShortcut() {}
  virtual void ChangeSprite(CString const&) {}
  virtual CGraphicalObject* AccessSprite() const { return nullptr; }
  virtual CString const& GetString() const { return _Empty; }
  virtual CVector2<short> GetSize() { return CVector2<short>(0, 0); }
  virtual void SetAlpha(float) {}

  static CString const _Empty;  // the caption of a button without one
};

class CButton : public TButton
{
public:
  // Up, nothing held, no shortcut.
  CButton(CGuiType* type, CGui& gui) : TButton(type, &gui) {}

  bool ProcessInput(CInputEvent& event, CMouse* mouse) override;
  void Update(CMouse* mouse) override;
  void SetFrame(int) override {}
  int GetFrame() override { return -1; }
  void SetExclusive(bool exclusive) override { TButton::SetExclusive(exclusive); }

  // No notification, no check.
  EButtonState GetState() override { return m_eState; }
  void SetState(EButtonState state) override { m_eState = state; }
  // A disabled button becomes up; any other keeps its state.
  void Enable() override;
  void Disable() override { m_eState = BUTTON_DISABLED; }
  void MoveTo(CVector2<short>) override {}
  void MoveTo(CVector3<float>) override {}
  void SetText(CString const&, CFont*) override {}
  CFont* GetFont() override { return nullptr; }
  void ClearShortcut() override { m_Shortcut = CKeyEvent(); }
  void ChangeSprite(CString const&) override {}

  // The update of widgets that read the mouse buttons directly instead of taking events.
  virtual void UpdateInner(CMouse* mouse);
  // A click or a double click, after its notifications.
  virtual void OnClick() {}
  // The look of the state, every frame.
  virtual void ActivateCurrentState(CMouse* mouse) = 0;

  // While held, the update leaves the up and over states alone (a blinking icon).
  void SetHeld(bool held) { m_bHeld = held; }
  bool IsHeld() const { return m_bHeld; }
  void SetShortcut(CKeyEvent const& key) { m_Shortcut = key; }
  CKeyEvent const& GetShortcut() const { return m_Shortcut; }
  bool IsRightPressed() const { return m_nRightPressed != 0; }

protected:
  EButtonState m_eState = BUTTON_UP;
  EButtonState m_eShownState = BUTTON_UP;  // the state whose look was last applied
  bool m_bHeld = false;
  int m_nRightPressed = 0;                 // 1: a right press began on the button
  CKeyEvent m_Shortcut;                    // empty: none
};
