#pragma once
// The ordinary window: fixed in size, built from a `windowType` record. It makes every child
// its record lists, keeps them in one name-indexed table per kind, hangs their drawn objects
// under its own root 2D object (so they move with it), shows, hides and kills them together,
// follows its background (a drag button) when the player drags it, plays its show and hide
// sounds, and logs children that lie outside it. The children are entries of the interface
// object's live-widget list, which owns them; the window holds references.

#include <map>
#include <string>
#include <vector>

#include "engine/foundation/string.h"
#include "engine/foundation/ternary.h"
#include "engine/foundation/vector.h"
#include "engine/gui/buttonobserver.h"
#include "engine/gui/guiorientation.h"
#include "engine/gui/window.h"

class C2dObject;
class CButtonDrag;
class CGraphics;
class CGraphicsSet;
class CMouse;
class CWindowType;
class CEditBox;
class CInstantTextBox;
class CScrollbar;
class CStandardlistbox;
class COverlappingElementsBox;
class C3DButton;
class C3dGuiObject;
class CCheckBox;
class CQRIcon;

class CFixedWindow : public TWindow
{
public:
  // Hidden, placed by the record's orientation against the parent size, its root under parent
  // (null: the graphics' top level).
  CFixedWindow(CWindowType* creator, CGraphics& graphics, CGui& gui, CGraphicsSet& set, CPoint<int> parentSize,
               C2dObject* parent);
  // Deletes the root; the children are the interface object's.
  ~CFixedWindow() override;

  // Remembers the mouse; a visible exclusive window takes every event.
  bool ProcessInput(CInputEvent& event, CMouse* mouse) override;
  void Update(CMouse* mouse) override { m_pMouse = mouse; }
  virtual void UpdateInner(CMouse* mouse);
  bool IsWindow() override { return true; }
  void KillObject() override { KillWindow(); }
  void Show() override;
  void Hide() override;
  CVector2<short> GetPosition() override { return m_Position; }
  CString GetName() const override;
  void SetName(CString const& name) { m_Name = name; }
  void AttachTo(C2dObject* parent) override;
  void SetScope(CString const& scope) override;
  void SetEnableSound(bool enabled) override;
  void MoveToGuiFront() override;
  void MoveToFront() const override;
  void MoveToBack() const override;
  bool HasGUIObject(CGuiObject* object) override;

  bool IsActive() override { return true; }
  void SetActive(bool) override {}
  void MoveTo(CVector2<short> position) override;
  void MoveToOriented(CVector2<short> position) override;
  void SetMovable(bool movable) override { m_nMovable = movable ? 1 : 0; }
  CGuiObject* GetGuiObject(CString const& name) override;
  TButton* GetButton(CString const& name) override;
  CTextBox* GetTextBox(CString const& name) override;
  // Instant text and edit boxes of the record; null for another kind or name.
  CInstantTextBox* GetInstantTextBox(CString const& name);
  CEditBox* GetEditBox(CString const& name);
  CScrollbar* GetScrollbar(CString const& name);
  // The list box of the child record; null for another kind or name.
  CStandardlistbox* GetListbox(CString const& name);
  COverlappingElementsBox* GetOverlappingElementsBox(CString const& name);
  // Icons, check boxes and 3D interface objects of the record (GetGuiObject finds none of them).
  CQRIcon* GetIcon(CString const& name) override;
  CCheckBox* GetCheckbox(CString const& name) override;
  C3dGuiObject* Get3dObject(CString const& name);
  void KillWindow() override;
  C2dObject* GetOrigo() override { return m_pRoot; }
  void AttachObject(CString const& name, CGuiObject* object) override;
  // The named attached child goes to the end of the children: drawn over the others.
  void ReAttachObject(CString const& name);
  CVector2<short> GetSize() override;
  void SetSize(CVector2<short> const& size) override;
  CVector2<short> GetScreenPosition() override;
  // Known before the first frame for a top-level window: where it was placed.
  CVector2<short> GetPositionAtScreen() override { return m_bNested ? GetScreenPosition() : m_Position; }
  // Null, with a warning, for a name no sub-window has; the table is not changed.
  CFixedWindow* GetSubWindow(CString const& name) override;
  // Hangs a window made on its own among the sub-windows under the name: found by
  // GetSubWindow, shown, hidden, scoped and killed with this one. It keeps its own place.
  void AttachSubWindow(CString const& name, CFixedWindow* window);
  void HideAllSubWindows() override;
  // Show then HideAllSubWindows, without the sub-windows' texts being built only to be
  // released again.
  void ShowWithSubWindowsHidden();
  void SetShowSound(int id) override { m_nShowSound = id; }
  void SetHideSound(int id) override { m_nHideSound = id; }
  void RemoveAttachedObjects() override;
  void DeAttachedObjects() override;
  // Forgets one attached object (its owner deletes it); the others keep their names and order.
  void DetachObject(CGuiObject* object);
  void MoveToAlternate(CPoint<int> position) override;
  // A top-level window on a screen of a new size: it moves by what the anchor of its
  // orientation moved (an upper-right window keeps its distance from the right edge, a centred
  // one stays centred), wherever it was placed or dragged. A window under another stays.
  void FollowScreen(CPoint<int> screen) override;

  // A child window from the record's child record of that type, under the name, in the
  // sub-window table (a window of that name there is replaced), its root under this window's
  // root. It is neither a listed sub-window nor an attached object: this window's Show, Hide
  // and KillWindow do not reach it, and KillFixedWindow(name) removes it. Null when the record
  // has no such child.
  CFixedWindow* CreateSubWindow(CString const& type, CString const& name);
  // Kills the sub-window of the name and forgets it; nothing for a name none has.
  void KillFixedWindow(CString const& name);
  // Logs a child whose position lies beyond the drag bar's size; it stays.
  void CheckComponentBoundaries(CGuiObject* child);
  CWindowType* GetCreator() const { return m_pCreator; }
  CButtonDrag* GetDragBar() const { return m_pDragBar; }
  std::vector<CGuiObject*> const& GetChildren() const { return m_Children; }
  // The names AttachObject gave, in attaching order.
  std::vector<CString> const& GetAttachedNames() const { return m_AttachedNames; }
  int GetShowSound() const { return m_nShowSound; }
  int GetHideSound() const { return m_nHideSound; }

  // The drag bar's notifications.
  void WindowDown();
  void WindowMoved();

private:
  bool IsSubWindow(CGuiObject const* child) const;
  // The first child of the name in the tables, in the order of children's kinds.
  CGuiObject* FindChild(CString const& name);
  template <class F>
  void ForEachShown(F f);  // the children Show, Hide, SetScope and SetEnableSound reach

  std::vector<CGuiObject*> m_Children;  // attached under the root, in the record's order
  std::vector<CGuiObject*> m_Attached;  // attached after construction
  CGraphics* m_pGraphics;
  CWindowType* m_pCreator;
  CString m_Background;
  CButtonObserverGlue<CFixedWindow> m_DragGlue;
  CButtonDrag* m_pDragBar = nullptr;
  CVector2<short> m_Position;        // top-left corner on the screen
  CPoint<int> m_LastMouse;           // at the last press or drag step; (0, 0) until set
  CMouse* m_pMouse = nullptr;        // the last seen
  unsigned short m_nMovable;
  CTernary<CButtonStandard*> m_Buttons;
  CTernary<CTextBox*> m_TextBoxes;
  CTernary<CGuiObject*> m_TextFields;  // instant text and edit boxes
  CTernary<CGuiObject*> m_AttachedByName;
  CTernary<CScrollbar*> m_Scrollbars;
  CTernary<CQRIcon*> m_Icons;
  CTernary<CCheckBox*> m_CheckBoxes;
  CTernary<C3DButton*> m_Buttons3d;
  CTernary<C3dGuiObject*> m_Objects3d;
  // Made and found by GetButton, killed and hidden with the window, never shown by it.
  std::vector<CString> m_MultiSpriteNames;
  std::vector<CString> m_IconNames, m_CheckBoxNames, m_Button3dNames, m_Object3dNames;
  std::map<std::string, CFixedWindow*> m_SubWindows;  // exact names
  std::vector<CString> m_ButtonNames, m_TextBoxNames, m_TextFieldNames, m_SubWindowNames, m_AttachedNames,
      m_ScrollbarNames;
  C2dObject* m_pRoot;
  CTernary<CStandardlistbox*> m_Listboxes;
  std::vector<CString> m_ListboxNames;
  CTernary<COverlappingElementsBox*> m_OverlappingBoxes;
  std::vector<CString> m_OverlappingBoxNames;
  EGuiOrientation m_eOrientation;
  CGraphicsSet* m_pSet;
  CPoint<int> m_Size;
  int m_nShowSound = -1, m_nHideSound = -1;
  CString m_Name;                    // empty: the record's
  CPoint<int> m_ParentSize;
  bool m_bNested = false;            // under another window's root
};
