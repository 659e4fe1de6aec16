#pragma once
// The record of a window (`windowType`): its placement (position from the orientation's
// corner of the parent area, size, or the whole screen with fullScreen), its background (the
// button record that is its drag bar), whether it can be dragged, its show and hide sounds,
// and the records of its children, nested in the block and kept in a registry of their own.
// The children are listed by kind and in reading order; a button named like the background is
// the drag bar and listed nowhere.
//
// A record with a parent takes its size, position, background and borders, where it leaves
// them unset (a point with a zero coordinate counts as unset), from the nearest record of its
// parent chain that has them. A child record the window's own registry lacks is looked for in
// its parent's registry (one level).

#include <vector>

#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"
#include "engine/foundation/ternary.h"
#include "engine/foundation/vector.h"
#include "engine/gui/guiorientation.h"
#include "engine/gui/guitype.h"

class C2dObject;
class CButtonDrag;
class CButtonDragResizeable;
class CButtonStandard;
class CFixedWindow;
class CGraphics;
class CResizeableWindow;
class CScrollbar;
class CGraphicsSet;
class CGui;
class CTextBox;
class CInstantTextBox;
class CEditBox;
class CStandardlistbox;
class COverlappingElementsBox;
class C3DButton;
class C3dGuiObject;
class CCheckBox;
class CMultiSpriteButton;
class CQRIcon;

class CWindowType : public CGuiType, public CFactory
{
public:
  // The children's names by kind, in reading order.
  struct SChildren
  {
    std::vector<CString> buttons;
    std::vector<CString> multiSpriteButtons;  // in no order of children
    std::vector<CString> checkBoxes;
    std::vector<CString> icons;
    std::vector<CString> buttons3d;
    std::vector<CString> objects3d;
    std::vector<CString> textBoxes;
    std::vector<CString> instantTextBoxes;
    std::vector<CString> editBoxes;
    std::vector<CString> subWindows;
    std::vector<CString> scrollbars;
    std::vector<CString> order;  // every listed child, across kinds
    std::vector<CString> listboxes;
    std::vector<CString> overlappingBoxes;
  };

  CWindowType(CGraphics& graphics, CGui& gui);
  ~CWindowType() override;

  void ReadMember(CReader& reader, int token) override;
  // Completes the nested records, then inherits (see the header) and applies fullScreen.
  void InitPostRead(Registry* registry) override;
  using CGuiType::InitPostRead;
  CString GetParent() override { return m_Parent; }
  // The factory of records made in code: a button record for guiButtonType.
  CPersistent* Create(CReader& reader, int token) override;
  using CFactory::Create;

  // A fixed window of the record, hidden, placed by its orientation against the parent size,
  // its root under parent (null: the top level).
  CFixedWindow* Instantiate(CGraphics& graphics, CGui& gui, CGraphicsSet& set, CPoint<int> parentSize,
                            C2dObject* parent);

  // Children by record name, at the front of the interface's list; null (logged once per
  // name) when neither this record nor its parent has such a child record.
  CButtonStandard* CreateButtonStandard(CString const& name, C2dObject* parent);
  CButtonDrag* CreateButtonDrag(CString const& name, C2dObject* parent);
  CButtonDragResizeable* CreateButtonDragResizeable(CString const& name);
  CTextBox* CreateTextBox(CString const& name, C2dObject* parent);
  CInstantTextBox* CreateInstantTextBox(CString const& name, C2dObject* parent);
  CEditBox* CreateEditBox(CString const& name, C2dObject* parent);
  CCheckBox* CreateCheckBox(CString const& name, C2dObject* parent);
  CMultiSpriteButton* CreateMultiSpriteButton(CString const& name, C2dObject* parent);
  CQRIcon* CreateIcon(CString const& name, C2dObject* parent, CGraphicsSet& set);
  // In the set; it hangs under no 2D object.
  C3DButton* Create3dButton(CString const& name, CGraphicsSet& set);
  // Looked for in this record only, not in its parent.
  C3dGuiObject* Create3dObject(CString const& name, C2dObject* parent);
  CFixedWindow* CreateFixedWindow(CString const& name, C2dObject* parent, CGraphicsSet& set);
  // A hidden bar of the child record, at the front of the interface's list; null (logged)
  // when there is no such record or it lacks a part.
  CScrollbar* CreateScrollbar(CString const& name);
  // A resizeable window of the record, hidden; its children are the record's buttons and
  // text boxes, its scroll bars the child records "Scroll" and "Scroll2".
  CResizeableWindow* InstantiateResizeableWindow(CGraphics& graphics, CGui& gui);
  // A hidden list box of the child record, in the interface's list; null when there is none.
  CStandardlistbox* CreateStandardListbox(CString const& name);
  // A hidden overlapping elements box of the child record, in the interface's list; null when
  // there is none.
  COverlappingElementsBox* CreateOverlappingElementsBox(CString const& name);

  // A nested record by name, or null.
  CGuiType* GetGuiType(CString const& name) { return m_Children.Get(name); }
  CPoint<int> const& GetSize() const { return m_Size; }
  CPoint<int> const& GetPosition() const { return m_Position; }
  CString const& GetBackground() const { return m_Background; }
  CString const& GetShowSoundName() const { return m_ShowSound; }
  CString const& GetHideSoundName() const { return m_HideSound; }
  EGuiOrientation GetOrientation() const { return m_eOrientation; }
  int GetMoveable() const { return m_nMoveable; }
  bool IsFullScreen() const { return m_bFullScreen; }
  float GetPriority() const { return m_fPriority; }
  SChildren const& GetChildren() const { return m_Lists; }

protected:
  // Files a record read by a derived record under its name, listed under no kind of child.
  // False, the record staying the caller's, when the name is empty or taken.
  bool AdoptChildRecord(CGuiType* child);

private:
  // The child record of the name from this record or its parent's registry.
  template <class T>
  T* ChildType(CString const& name);
  bool Missing(int token) const;
  void CopyFrom(int token, CWindowType const& from);
  void AddChild(CGuiType* child, std::vector<CString>* kind, bool listed, CReader& reader);

  CString m_Parent;
  CString m_Background;
  CPoint<int> m_Position;
  CPoint<int> m_Size;
  CString m_VerticalScrollbar, m_HorizontalScrollbar;  // kept with the record
  CString m_HorizontalBorder, m_VerticalBorder;        // a resizeable window's borders
  float m_fPriority = 0.0f;
  int m_nMoveable = 1;
  CGraphics* m_pGraphics;
  CGui* m_pGui;
  CTernary<CGuiType*> m_Children;    // owns the nested records
  std::vector<int> m_Required;       // the keys inheritance fills
  SChildren m_Lists;
  bool m_bFullScreen = false;
  CString m_OrientationText = "UPPER_LEFT";
  EGuiOrientation m_eOrientation = UPPER_LEFT;
  CString m_ShowSound, m_HideSound;
  std::vector<CString> m_LoggedMissing;  // child names already reported missing
};
