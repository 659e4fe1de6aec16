#pragma once
// The record of a list box (`listBoxType`): placement (position, orientation), the list area's
// size, the border margin (borderSize's x), a background sprite type, the scroll bar record
// (scrollbarType) and the bar's offset from the list's right edge, and allwaystransparent
// (the list box then takes no mouse collisions). dropDown, heading, horizontal, membername,
// priority and step (also spelled spacing) are read and kept only.
//
// A record with a parent takes size, position, background, borderSize and orientation, where
// it leaves them unset (an empty string, a point with a zero coordinate; the orientation always
// counts as set), from the records of its parent chain; step is never inherited.

#include <vector>

#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"
#include "engine/gui/guiorientation.h"
#include "engine/gui/guitype.h"

class CGraphics;
class CGui;
class CStandardlistbox;

// The orientation of a layout word, by exact letter case; UPPER_LEFT for any other.
EGuiOrientation StringToOrientation(CString const& word);

class CListboxType : public CGuiType, public CFactory
{
public:
  CListboxType() = default;

  void ReadMember(CReader& reader, int token) override;
  void InitPostRead(Registry* registry) override;
  using CGuiType::InitPostRead;
  CString GetParent() override { return m_Parent; }

  // A new list box of the record, hidden, in the interface object's list.
  CStandardlistbox* InstantiateStandardListbox(CGraphics& graphics, CGui& gui);

  CPoint<int> const& GetPosition() const { return m_Position; }
  CString const& GetBackground() const { return m_Background; }
  CPoint<int> const& GetSize() const { return m_Size; }
  CPoint<int> const& GetBorderSize() const { return m_BorderSize; }
  CPoint<int> const& GetScrollbarOffset() const { return m_Offset; }
  EGuiOrientation GetOrientation() const { return StringToOrientation(m_Orientation); }
  CString const& GetScrollbarType() const { return m_ScrollbarType; }
  float GetPriority() const { return m_fPriority; }
  int GetStep() const { return m_nStep; }
  // False when allwaystransparent is set.
  bool CheckMouseOver() const { return !m_bAllwaysTransparent; }

private:
  bool IsSet(int token) const;
  void CopyFrom(int token, CListboxType const& from);

  CString m_Orientation;
  CString m_Parent;
  CString m_Background;
  CString m_DropDown, m_Heading, m_MemberName;  // kept only
  CPoint<int> m_Position;
  CPoint<int> m_Offset;
  CPoint<int> m_Size;
  CPoint<int> m_BorderSize;
  float m_fPriority = 0.0f;
  int m_nStep = 1;             // step and spacing; not used by the list box
  bool m_bHorizontal = false;  // kept only
  CString m_ScrollbarType;
  bool m_bAllwaysTransparent = false;
};
