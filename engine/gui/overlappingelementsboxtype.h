#pragma once
// The record of an overlapping elements box (`OverlappingElementsBoxType`): position, size (the
// width is the row's), orientation (kept only), format (left, right or centre; any other word
// keeps left) and spacing, the gap between rows when there is room. Nothing is inherited.

#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"
#include "engine/gui/guiorientation.h"
#include "engine/gui/guitype.h"

class CGraphics;
class CGui;
class COverlappingElementsBox;

class COverlappingElementsBoxType : public CGuiType
{
public:
  void ReadMember(CReader& reader, int token) override;
  void InitPostRead(Registry*) override {}
  using CGuiType::InitPostRead;
  CString GetParent() override { return m_Parent; }

  // A new, hidden box of the record, owned by the caller.
  COverlappingElementsBox* Instantiate(CGraphics& graphics, CGui& gui);

  CPoint<int> const& GetPosition() const { return m_Position; }
  CPoint<int> const& GetSize() const { return m_Size; }
  EGuiOrientation GetOrientation() const { return m_eOrientation; }
  int GetFormat() const { return m_nFormat; }
  int GetSpacing() const { return m_nSpacing; }

private:
  CString m_Parent;
  CPoint<int> m_Position;
  CPoint<int> m_Size;
  EGuiOrientation m_eOrientation = UPPER_LEFT;
  int m_nFormat = 2;  // centre 0, right 1, left 2
  int m_nSpacing = 1;
};
