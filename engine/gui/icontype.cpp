/*
 * Fills an icon record from a reader, one key at a time, and then builds icons from it. The
 * position key read decides between 2D and 3D, and Instantiate passes on just the values that kind
 * uses.
 */
#include "engine/gui/icontype.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/gui/icon.h"

CQRIconType::CQRIconType(CGraphics& graphics, CGui& gui) : m_pGraphics(&graphics), m_pGui(&gui)
{
}

void CQRIconType::ReadMember(CReader& reader, int token)
{
  switch (LayoutKeyword(reader, token))
  {
  case KW_spriteType:
  case KW_buttonMesh:
    reader.Read(m_Sprite);
    break;
  case KW_3dposition:
    reader.Read(m_3dPosition);
    m_bIs2d = false;
    break;
  case KW_position:
    reader.Read(m_Position);
    m_bIs2d = true;
    break;
  case KW_scale:
    reader.Read(m_fScale);
    break;
  case KW_orientation:
  {
    CString word;
    reader.Read(word);
    m_eOrientation = GuiOrientationFromName(word);
    break;
  }
  case KW_frame:
    reader.Read(m_nFrame);
    break;
  // The base class gets the original token, not the result of LayoutKeyword.
  default:
    CGuiType::ReadMember(reader, token);
  }
}

CQRIcon* CQRIconType::Instantiate(CGraphics&, CGui&, CGraphicsSet& set, C2dObject* parent, CVector2<int> parentSize)
{
  // Orientation and parent size matter only for 2D placement, so a 3D icon gets fixed values for
  // both.
  if (!m_bIs2d)
    return new CQRIcon(this, *m_pGraphics, *m_pGui, m_Sprite, set, m_3dPosition, false, parent, m_fScale, UPPER_LEFT,
                       CVector2<int>(0, 0));
  CVector3<float> const at(static_cast<float>(m_Position.x), static_cast<float>(m_Position.y), 0.0f);
  auto* icon = new CQRIcon(this, *m_pGraphics, *m_pGui, m_Sprite, set, at, true, parent, m_fScale, m_eOrientation,
                           parentSize);
  // The constructor has already made the sprite, so the frame can be set now; with an unknown
  // sprite name this does nothing.
  icon->SetFrame(m_nFrame);
  return icon;
}
