#pragma once
// The resizeable window: a window of a `windowType` record whose size the player changes by
// dragging its right or bottom border, whose content (buttons and text boxes) scrolls inside it
// and is cut at its edges, and which shows a horizontal and a vertical scroll bar (the child
// records "Scroll" and "Scroll2") while content lies outside. It places every content widget
// itself at screen positions: its position plus the place the widget's record gave it, less
// the scroll offsets. It never grows to 140 pixels or less, nor within 5 pixels of the screen's
// right or bottom edge.
//
// The background and the four borders are resize handles, which report drags only from their
// own polling update: the window's update runs it, then takes the mouse position for the next
// step. The window stands in front of its handles in the live-widget list, so that it drives
// them while the pass still knows they are under the mouse, and their ordinary update leaves
// the drag state to that polling (they are held). The scroll bars and the borders are shown, hidden and killed with the window. All the
// parts are entries of the interface object's live-widget list, which owns them.

#include <vector>

#include "engine/foundation/string.h"
#include "engine/foundation/ternary.h"
#include "engine/foundation/vector.h"
#include "engine/gui/buttonobserver.h"
#include "engine/gui/scrollbarobserver.h"
#include "engine/gui/window.h"

class C2dObject;
class CButtonDragResizeable;
class CButtonStandard;
class CGraphics;
class CMouse;
class CScrollbar;
class CTextBox;
class CWindowType;

class CResizeableWindow : public TWindow
{
public:
  // Hidden. The parent name and the scroll-bar names are kept, not used; the priority given
  // is replaced by 94.
  CResizeableWindow(CGuiType* type, CGraphics& graphics, CGui& gui, CWindowType* creator, CString const& background,
                    CVector2<short> position, CVector2<short> size, CString const& parent,
                    std::vector<CString> const& buttons, std::vector<CString> const& textBoxes,
                    std::vector<CString> const& scrollbars, float priority, unsigned short movable,
                    CString const& horizontalBorder, CString const& verticalBorder);
  ~CResizeableWindow() override;

  // The handles' polling update (their drags move or resize the window), then the mouse as it
  // is now.
  virtual void UpdateInner(CMouse* mouse);
  bool ProcessInput(CInputEvent&, CMouse*) override { return false; }
  void Update(CMouse* mouse) override { UpdateInner(mouse); }
  // The content v + 0.1, the scroll bars v + 0.2, the background v, the borders v + 0.01.
  void SetPriority(float priority) override;
  bool IsWindow() override { return true; }
  void Show() override;
  void Hide() override;
  void KillObject() override { KillWindow(); }

  bool IsActive() override { return true; }
  void SetActive(bool) override {}
  void MoveTo(CVector2<short> position) override;
  void SetMovable(bool) override {}
  CGuiObject* GetGuiObject(CString const& name) override;
  TButton* GetButton(CString const& name) override;
  CTextBox* GetTextBox(CString const& name) override { return m_TextBoxes.Get(name); }
  CScrollbar* GetScrollbar(CString const&) { return nullptr; }
  void KillWindow() override;
  C2dObject* GetOrigo() override { return m_pRoot; }
  void AttachObject(CString const&, CGuiObject*) override {}
  CVector2<short> GetSize() override;
  CVector2<short> GetPosition() override { return m_Position; }
  CVector2<short> GetPositionAtScreen() override { return m_Position; }

  // The handles' and scroll bars' notifications.
  void WindowClicked() {}
  void WindowDown() {}
  void WindowUp() { m_bResizing = false; }
  void WindowMoved();
  void WindowResized();
  void ChangeScrollbarValue();
  void VericalScrollbarValueChanged();

  // Shows the scroll bars that content outside needs, cuts the content at the edges and sizes
  // the bars and the borders.
  void CutContent();
  bool IsHorizontalScrollbarNeeded();
  bool IsVerticalScrollbarNeeded();
  // The extent of the content from its first to its last pixel.
  int GetMinimumHorizontalCanvasSize();
  int GetMinimumVerticalCanvasSize();

  CScrollbar* GetHorizontalScrollbar() const { return m_pHorizontal; }
  CScrollbar* GetVerticalScrollbar() const { return m_pVertical; }
  CButtonDragResizeable* GetBackground() const { return m_pBackground; }
  CButtonDragResizeable* GetRightBorder() const { return m_pRightBorder; }
  CButtonDragResizeable* GetBottomBorder() const { return m_pBottomBorder; }
  CButtonDragResizeable* GetTopBorder() const { return m_pTopBorder; }
  CButtonDragResizeable* GetLeftBorder() const { return m_pLeftBorder; }
  CWindowType* GetCreator() const { return m_pCreator; }
  CVector2<short> GetOffset() const { return CVector2<short>(m_nHorizontalOffset, m_nVerticalOffset); }
  bool IsResizing() const { return m_bResizing; }

private:
  // The content widgets, buttons first; each with its position and size now.
  struct SContent
  {
    CGuiObject* widget;
    CVector2<short> position, size;
  };
  std::vector<SContent> Content();
  std::vector<CButtonDragResizeable*> Borders() const;
  // Both bars, skipping one not made.
  template <class F>
  void ForEachBar(F f);

  CGraphics* m_pGraphics;
  CWindowType* m_pCreator;
  CButtonObserverGlue<CResizeableWindow> m_MoveGlue;
  CScrollbarObserverGlue<CResizeableWindow> m_HorizontalGlue;
  CScrollbarObserverGlue<CResizeableWindow> m_VerticalGlue;
  CButtonObserverGlue<CResizeableWindow> m_ResizeGlue;
  CString m_HorizontalBorderName, m_VerticalBorderName;
  CButtonDragResizeable* m_pBackground = nullptr;
  CVector2<short> m_Position;
  CVector2<short> m_InitialSize;
  CPoint<int> m_LastMouse;
  CMouse* m_pMouse = nullptr;
  float m_fPriority;
  unsigned short m_nMovable;
  CTernary<CButtonStandard*> m_Buttons;
  CTernary<CTextBox*> m_TextBoxes;
  std::vector<CButtonStandard*> m_ButtonList;  // the tables' widgets in the order made
  std::vector<CTextBox*> m_TextBoxList;
  unsigned short m_nMinimumWidth = 140, m_nMinimumHeight = 140;
  std::vector<CString> m_ButtonNames, m_TextBoxNames, m_ScrollbarNames;
  short m_nHorizontalOffset = 0, m_nVerticalOffset = 0;
  CScrollbar* m_pVertical = nullptr;
  CScrollbar* m_pHorizontal = nullptr;
  bool m_bResizing = false;
  bool m_bMovedInPass = false;
  CButtonDragResizeable* m_pRightBorder = nullptr;
  CButtonDragResizeable* m_pLeftBorder = nullptr;
  CButtonDragResizeable* m_pTopBorder = nullptr;
  CButtonDragResizeable* m_pBottomBorder = nullptr;
  C2dObject* m_pRoot;
};
