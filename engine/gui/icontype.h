#pragma once
// The record of an icon (`iconType`): the sprite or 3D object type ("spriteType", also
// "buttonMesh"), a 2D position with an orientation or a 3D position (whichever key comes last
// decides; with neither the icon is 2D at (0, 0)), a scale and the super state a 2D icon
// starts with ("frame", 1 unless given).

#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"
#include "engine/gui/guiorientation.h"
#include "engine/gui/guitype.h"

class C2dObject;
class CGraphics;
class CGraphicsSet;
class CGui;
class CQRIcon;

class CQRIconType : public CGuiType
{
public:
  CQRIconType(CGraphics& graphics, CGui& gui);

  void ReadMember(CReader& reader, int token) override;
  void InitPostRead(Registry*) override {}
  using CGuiType::InitPostRead;
  CString GetParent() override { return CString(); }

  // A new icon of the record, owned by the caller, made with the record's graphics and
  // interface: a 2D one placed against the parent size, a 3D one in the set.
  CQRIcon* Instantiate(CGraphics& graphics, CGui& gui, CGraphicsSet& set, C2dObject* parent, CVector2<int> parentSize);

  CPoint<int> const& GetPosition() const { return m_Position; }
  EGuiOrientation GetOrientation() const { return m_eOrientation; }
  CString GetSpriteName() const { return m_Sprite; }
  bool Is2d() const { return m_bIs2d; }
  CVector3<float> const& Get3dPosition() const { return m_3dPosition; }

private:
  CGraphics* m_pGraphics;
  CGui* m_pGui;
  CString m_Sprite;
  CVector3<float> m_3dPosition;
  CPoint<int> m_Position;
  bool m_bIs2d = true;
  float m_fScale = 1.0f;
  EGuiOrientation m_eOrientation = UPPER_LEFT;
  int m_nFrame = 1;
};
