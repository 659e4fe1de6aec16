/*
 * Fills an edit box record key by key, resolves its orientation once reading is over, and builds
 * boxes from the stored values.
 */
#include "engine/gui/editboxtype.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/gui/editbox.h"
#include "engine/gui/textboxtype.h"

void CEditBoxType::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_font:
    reader.Read(m_Font);
    break;
  case KW_textureFile:
    reader.Read(m_TextureFile);
    break;
  case KW_position:
    reader.Read(m_Position);
    break;
  case KW_size:
    reader.Read(m_Size);
    break;
  case KW_borderSize:
    reader.Read(m_BorderSize);
    break;
  case KW_text:
    m_Text = ReadLocalisedText(reader, *m_pGui);
    break;
  case KW_orientation:
    reader.Read(m_OrientationWord);
    break;
  default:
    CGuiType::ReadMember(reader, token);
  }
}

void CEditBoxType::InitPostRead(Registry*)
{
  // The word is turned into the enum only here, so Instantiate has to run after this; until then
  // the orientation is UPPER_LEFT.
  m_eOrientation = GuiOrientationFromName(m_OrientationWord);
}

CEditBox* CEditBoxType::Instantiate(CGraphics& graphics, CGui& gui, C2dObject* parent, CVector2<int> parentSize)
{
  // The border must not be negative: the cast to a 32-bit unsigned would turn -1 into 4294967295.
  // Position and size have to fit a short.
  auto const border = CVector2<unsigned int>(static_cast<unsigned int>(m_BorderSize.x), static_cast<unsigned int>(m_BorderSize.y));
  return new CEditBox(this, graphics, gui, m_TextureFile, m_Font, border,
                      CVector2<short>(static_cast<short>(m_Position.x), static_cast<short>(m_Position.y)), m_Text,
                      GetName(), CVector2<short>(static_cast<short>(m_Size.x), static_cast<short>(m_Size.y)), parent,
                      m_eOrientation, parentSize);
}
