/*
 * Collects the keys of a text box record and turns them into a layout for new boxes. The
 * orientation is read as a word and converted in InitPostRead, so that call has to come between
 * reading and Instantiate.
 */
#include "engine/gui/instanttextboxtype.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/gui/gui.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/textboxtype.h"

void CInstantTextBoxType::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_font:
    reader.Read(m_Font);
    break;
  case KW_position:
    reader.Read(m_Position);
    break;
  case KW_borderSize:
    reader.Read(m_BorderSize);
    break;
  case KW_maxWidth:
    reader.Read(m_nMaxWidth);
    break;
  case KW_maxHeight:
    reader.Read(m_nMaxHeight);
    break;
  case KW_format:
    ReadTextFormat(reader, m_eFormat);
    break;
  // The text is resolved through the GUI while reading, so boxes made later receive the finished
  // string.
  case KW_text:
    m_Text = ReadLocalisedText(reader, *m_pGui);
    break;
  case KW_fixedsize:
    reader.Read(m_bFixedSize);
    break;
  case KW_allwaystransparent:
    reader.Read(m_bAllwaysTransparent);
    break;
  case KW_orientation:
    reader.Read(m_OrientationWord);
    break;
  case KW_textureFile:
    // The value still has to be consumed, or it would be taken for the next key.
    reader.SkipToken();  // accepted, not used
    break;
  default:
    CGuiType::ReadMember(reader, token);
  }
}

void CInstantTextBoxType::InitPostRead(Registry*)
{
  m_eOrientation = GuiOrientationFromName(m_OrientationWord);
}

// The box gets the record's own graphics but the caller's GUI. Extents of 0 are passed on
// unchanged, and the text object turns them into its default of 200. The record keeps no pointer
// to the new box.
CInstantTextBox* CInstantTextBoxType::Instantiate(CGui& gui, C2dObject* parent, CVector2<int> parentSize)
{
  CInstantTextBox::SLayout layout;
  layout.font = m_Font;
  layout.position = CVector2<int>(m_Position.x, m_Position.y);
  layout.maxWidth = m_nMaxWidth;
  layout.maxHeight = m_nMaxHeight;
  layout.border = CVector2<int>(m_BorderSize.x, m_BorderSize.y);
  layout.format = m_eFormat;
  layout.orientation = m_eOrientation;
  layout.parentSize = parentSize;
  layout.fixedSize = m_bFixedSize;
  layout.allwaysTransparent = m_bAllwaysTransparent;
  return new CInstantTextBox(this, *m_pGraphics, gui, parent, m_Text, layout);
}
