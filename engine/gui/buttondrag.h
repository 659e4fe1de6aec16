#pragma once
// The two buttons a window is dragged or resized by.
//
// CButtonDrag stays pressed (dragging) while the left button is held after a press on it,
// takes every event meanwhile, and sends NotifyClicked() in each frame in which the mouse
// moved, which the window follows; NotifyUpped() ends the drag. It never shows the over
// frame: an event that makes it over is followed in the same pass by its update, which finds
// the left button up and makes it up again. Its tooltip box is made from its record but never
// shown (it is given no text).
//
// CButtonDragResizeable is a plain button (CButton's input) with one look, a settable size
// and a tooltip box shown after half a second of hovering; a resize handle.
//
// Both may stand for a window (SetIsWindow). A sprite name no sprite type has leaves them
// inert: nothing drawn, never under the mouse.

#include <memory>

#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"
#include "engine/gui/button.h"
#include "engine/gui/buttontooltip.h"

class C2dObject;
class CButtonType;
class CGraphicalObject;
class CGraphics;
class CGuiType;
class TWindow;

class CButtonDrag : public CButton
{
public:
  CButtonDrag(CButtonType* type, CGraphics& graphics, CGui& gui, CString const& sprite, CString const& tooltipType,
              CVector2<short> const& position, C2dObject* parent);
  ~CButtonDrag() override;

  // Moves the button; TButton's MoveTo(CVector2<short>) does nothing on a drag button.
  virtual void MoveToPosition(CVector2<short> const& position);
  using CButton::MoveTo;
  void MoveTo(CVector3<float>) override {}

  bool ProcessInput(CInputEvent& event, CMouse* mouse) override;
  void Update(CMouse* mouse) override;
  void UpdateInner(CMouse* mouse) override;
  void ActivateCurrentState(CMouse* mouse) override;
  bool IsWindow() override { return m_bIsWindow; }
  void KillObject() override;
  void Show() override;
  void Hide() override;
  CVector2<short> GetPosition() override { return m_Position; }
  CVector2<short> GetPositionAtScreen() override;
  void AttachTo(C2dObject* parent) override;
  void MoveToFront() const override;
  void MoveToBack() const override;
  CVector2<short> GetSize() override;
  CGraphicalObject* AccessSprite() const override { return m_pSprite; }

  // The sprite takes the size: windows make the drag area as large as their title. The size
  // is also kept, since not every sprite can change its size (a plain image keeps its own)
  // and a texture's size is known only once it is loaded.
  void SetSize(CVector2<short> size);
  void SetIsWindow(bool isWindow, TWindow* window)
  {
    m_bIsWindow = isWindow;
    m_pWindow = window;
  }
  TWindow* GetWindow() const { return m_pWindow; }
  CTextBox* GetTooltipBox() const { return m_Tooltip.GetBox(); }

private:
  CGraphicalObject* m_pSprite = nullptr;  // owned; null: inert
  CGraphics* m_pGraphics;
  CVector2<short> m_Position;
  CButtonTooltip m_Tooltip;
  bool m_bIsWindow = false;
  TWindow* m_pWindow = nullptr;
  C2dObject* m_pParent;
  CPoint<int> m_LastMouse;  // the mouse's absolute position in the previous update
  CVector2<short> m_Size;   // as last set; (0, 0): the sprite's
};

class CButtonDragResizeable : public CButton
{
public:
  // The parent name and the delayed tooltip text are accepted and not used.
  CButtonDragResizeable(CGuiType* type, CGraphics& graphics, CGui& gui, CString const& sprite,
                        CVector2<short> position, CString parentName, CString tooltipType, CString tooltipText,
                        CString delayedTooltipText, C2dObject* parent);
  ~CButtonDragResizeable() override;

  bool IsWindow() override { return m_bIsWindow; }
  void KillObject() override;
  void Show() override;
  void Hide() override;
  CVector2<short> GetSize() override { return m_Size; }
  CVector2<short> GetPosition() override { return m_Position; }
  // The sprite and the tooltip box move with it.
  void MoveTo(CVector2<short> position) override;
  void MoveTo(CVector3<float>) override {}
  void UpdateInner(CMouse* mouse) override;
  void ActivateCurrentState(CMouse* mouse) override;
  CGraphicalObject* AccessSprite() const override { return m_pSprite; }

  void SetSize(short width, short height);
  void SetIsWindow(bool isWindow, TWindow* window)
  {
    m_bIsWindow = isWindow;
    m_pWindow = window;
  }
  TWindow* GetWindow() const { return m_pWindow; }
  CTextBox* GetTooltipBox() const { return m_Tooltip.GetBox(); }

private:
  CGraphicalObject* m_pSprite = nullptr;  // owned; null: inert
  CGraphics* m_pGraphics;
  CVector2<short> m_Position;
  CButtonTooltip m_Tooltip;
  bool m_bIsWindow = false;
  TWindow* m_pWindow = nullptr;
  CVector2<short> m_Size;  // as last set by SetSize
};
