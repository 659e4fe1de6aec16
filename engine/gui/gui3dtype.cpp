#include "engine/gui/gui3dtype.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/graphics/graphics.h"
#include "engine/gui/gui3dobject.h"

C3dGuiType::C3dGuiType(CGraphics& graphics, CGui& gui) : m_pGui(&gui), m_pGraphics(&graphics)
{
}

void C3dGuiType::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_position:
    reader.Read(m_Position);
    break;
  case KW_size:
    reader.Read(m_Size);
    break;
  case KW_orientation:
    reader.Read(m_Orientation);
    break;
  default:
    CGuiType::ReadMember(reader, token);
  }
}

CVector2<int> C3dGuiType::AreaPosition() const
{
  CPoint<int> const screen = m_pGraphics->GetResolution();
  if (m_Orientation == CString("LOWER_LEFT"))
    return CVector2<int>(m_Position.x + screen.x / 2, m_Position.y + screen.y / 2 - screen.y);
  // The centre of the screen, offset by the position (rather than below the screen).
  if (m_Orientation == CString("CENTRE"))
    return CVector2<int>(m_Position.x + screen.x / 2, m_Position.y + screen.y / 2);
  return CVector2<int>(0, 0);
}

C3dGuiObject* C3dGuiType::Instantiate3dGuiType(CGraphics&, CGui& gui, C2dObject* parent)
{
  return new C3dGuiObject(this, &gui, parent, CVector2<int>(m_Size.x, m_Size.y), AreaPosition());
}
