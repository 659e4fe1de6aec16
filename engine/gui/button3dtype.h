#pragma once
// The record of a 3D button (`3dButtonType`): the mesh, the 2D and 3D positions, a caption
// with its font or else a texture, and the tooltip record and texts (localisation keys,
// looked up when a button is made). A record with a parent takes the keys it leaves unset
// (a position with a negative coordinate counts as unset; the 3D position never does) from
// the nearest record of its parent chain that has them; at the end of the chain a missing
// tooltip record becomes "NOTOOLTIP" and missing tooltip texts become placeholders.

#include <vector>

#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"
#include "engine/gui/guitype.h"

class C3DButton;
class CGraphics;
class CGraphicsSet;
class CGui;

class C3DButtonType : public CGuiType
{
public:
  C3DButtonType(CGraphics& graphics, CGui& gui);

  void ReadMember(CReader& reader, int token) override;
  void InitPostRead(Registry* registry) override;
  using CGuiType::InitPostRead;
  CString GetParent() override { return m_Parent; }

  // A key's field holds a value.
  bool Valid(int token) const;
  bool ElementLeft() const;
  // The field of the key (a CString, or the CPoint<int> of "position"); null for other keys.
  void const* GetStringValue(int token) const;
  void SetStringValue(int token, void const* value);

  // The localised caption and tooltip texts.
  CString GetButtonTextString(CGui& gui) const;
  CString GetTooltipTextString(CGui& gui) const;
  CString GetDelayedTooltipTextString(CGui& gui) const;

  // A new button of the record in the set, owned by the caller, made with the record's own
  // graphics and interface.
  C3DButton* Instantiate(CGraphics& graphics, CGui& gui, CGraphicsSet& set);

  CString const& GetMesh() const { return m_Mesh; }
  CString const& GetTooltip() const { return m_Tooltip; }
  CString const& GetTooltipText() const { return m_TooltipText; }
  CString const& GetDelayedTooltipText() const { return m_DelayedTooltipText; }
  CPoint<int> const& GetPosition() const { return m_Position; }
  CVector3<float> const& Get3dPosition() const { return m_3dPosition; }

private:
  std::vector<int> m_InheritList;
  CString m_Parent;
  CString m_Tooltip;
  CString m_Text;
  CString m_TooltipText;
  CString m_DelayedTooltipText;
  CString m_Font;
  CString m_Mesh;
  CString m_Texture;
  CPoint<int> m_Position;
  CVector3<float> m_3dPosition;  // (0, 0, 0) unless given
  CGraphics* m_pGraphics;
  CGui* m_pGui;
};
