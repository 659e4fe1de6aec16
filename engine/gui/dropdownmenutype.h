#pragma once
// The record of a drop-down menu (`dropDownMenuType`): its placement (position, size,
// orientation, priority) and the names of its list, heading and background. No widget is
// made from it; screens read it. A record with a parent takes its size, position and
// background, where it leaves them unset, from the nearest record of its parent chain that
// has them.

#include <vector>

#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"
#include "engine/gui/guiorientation.h"
#include "engine/gui/guitype.h"

class CGraphics;
class CGui;

class CDropDownMenuType : public CGuiType, public CFactory
{
public:
  CDropDownMenuType(CGraphics& graphics, CGui& gui);

  void ReadMember(CReader& reader, int token) override;
  void InitPostRead(Registry* registry) override;
  using CGuiType::InitPostRead;
  CString GetParent() override { return m_Parent; }
  // No nested blocks.
  using CFactory::Create;

  // A key's field is set: a point with both coordinates non-zero, a priority not 0, a text
  // not empty.
  bool Valid(int token) const;
  bool ElementLeft() const;
  // Takes the key's field from the same field of another drop-down record.
  void SetStringValue(int token, CDropDownMenuType const& from);

  CString const& GetBackground() const { return m_Background; }
  CString const& GetDropDown() const { return m_DropDown; }
  CString const& GetHeading() const { return m_Heading; }
  CPoint<int> const& GetPosition() const { return m_Position; }
  CPoint<int> const& GetSize() const { return m_Size; }
  float GetPriority() const { return m_fPriority; }
  EGuiOrientation GetOrientation() const { return m_eOrientation; }

private:
  CString m_Parent, m_Background, m_DropDown, m_Heading;
  CPoint<int> m_Position, m_Size;
  float m_fPriority = 0.0f;
  CGraphics* m_pGraphics;
  CGui* m_pGui;
  std::vector<int> m_Required;  // keys that count as missing while unset
  CString m_OrientationText = "UPPER_LEFT";
  EGuiOrientation m_eOrientation = UPPER_LEFT;
};
