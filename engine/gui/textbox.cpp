#include "engine/gui/textbox.h"

CTextBox::CTextBox(CGuiType* type, CGraphics& graphics, CGui& gui, SLayout const& layout, CString const& text)
  : TTextBox(type, &gui), m_pGraphics(&graphics), m_Layout(layout), m_InitialPosition(layout.position), m_Text(text)
{
}

CVector2<short> CTextBox::GetPositionAtScreen()
{
  CVector2<int> const at = PlaceByOrientation(
      m_Layout.orientation, CVector2<int>(m_Layout.position.x, m_Layout.position.y), m_Layout.parentSize);
  int x = at.x;
  // A centred box is centred on the point.
  if (m_Layout.orientation == CENTER && m_Layout.format == FONT_FORMAT_CENTRE)
    x -= m_Layout.maxWidth / 2;
  return CVector2<short>(static_cast<short>(x), static_cast<short>(at.y));
}

void CTextBox::ChangeString(CString const& text)
{
  if (text == m_Text)
    return;
  m_Text = text;
  ++m_nChanges;
}
