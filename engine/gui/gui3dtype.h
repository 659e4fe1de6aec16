#pragma once
// The record of a 3D interface object (`threeDguiType`): the area's position, size and an
// orientation word. "LOWER_LEFT" places the area at (x + W/2, y + H/2 - H) of the screen
// (W x H), "CENTRE" at (x + W/2, y + H/2); any other word at (0, 0).

#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"
#include "engine/gui/guitype.h"

class C2dObject;
class C3dGuiObject;
class CGraphics;
class CGui;

class C3dGuiType : public CGuiType
{
public:
  C3dGuiType(CGraphics& graphics, CGui& gui);

  void ReadMember(CReader& reader, int token) override;
  void InitPostRead(Registry*) override {}
  using CGuiType::InitPostRead;
  // A name no record has: these records inherit nothing.
  CString GetParent() override { return CString("no parent"); }

  // A new object of the record under the parent, owned by the caller; the graphics argument is
  // not used (the record's own places it).
  C3dGuiObject* Instantiate3dGuiType(CGraphics& graphics, CGui& gui, C2dObject* parent);
  // Where the record's area stands on the screen.
  CVector2<int> AreaPosition() const;

  CPoint<int> const& GetPosition() const { return m_Position; }
  CPoint<int> const& GetSize() const { return m_Size; }

private:
  CGui* m_pGui;
  CGraphics* m_pGraphics;
  CPoint<int> m_Position;
  CString m_Orientation;
  CPoint<int> m_Size;
};
