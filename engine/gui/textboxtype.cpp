/*
 * Fills a text box record token by token and builds boxes from it. ReadMember stores what a known
 * token carries and passes other tokens to the base class; the text is localised at that moment,
 * while the orientation stays a word until InitPostRead converts it. InitPostRead therefore has to
 * run before Instantiate, or the boxes get the default UPPER_LEFT. Instantiate copies the finished
 * values into a layout and leaves the record as it was.
 */
#include "engine/gui/textboxtype.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/graphics/textblock.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/text.h"
#include "engine/foundation/textdatabase.h"
#include "engine/foundation/token.h"
#include "engine/frame/guisettings.h"
#include "engine/gui/gui.h"
#include "engine/gui/textbox.h"

void ReadTextFormat(CReader& reader, FontFormatting& format)
{
  CToken const& value = reader.GetValue();
  if (value.Match(KW_left))
    format = FONT_FORMAT_LEFT;
  else if (value.Match(KW_right))
    format = FONT_FORMAT_RIGHT;
  else if (value.Match(KW_centre))
    format = FONT_FORMAT_CENTRE;
  else
    SkipUnknownValue(reader);
}

CString ReadLocalisedText(CReader& reader, CGui& gui)
{
  CString key;
  reader.Read(key);
  // An empty key has nothing to look up; without a text database the key itself is returned and
  // stands as the text.
  if (key.IsEmpty() || CTextDatabase::AccessInstance() == nullptr)
    return key;
  return CCreateText(__FILE__, __LINE__)(key).GetString(gui.GetSettings().GetTextFormatCondition());
}

CTextBoxType::~CTextBoxType()
{
  // A block joins the list after a read without errors, and ReadMember has already deleted the
  // failed ones, so none is deleted twice.
  for (CTextBlock* block : m_Blocks)
    delete block;
}

void CTextBoxType::ReadMember(CReader& reader, int token)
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
  case KW_text:
    m_Text = ReadLocalisedText(reader, *m_pGui);
    break;
  case KW_textblock:
  {
    // A block that fails to read is dropped with the file named.
    CTextBlock* block = new CTextBlock;
    // The error list may already hold errors from earlier members, so failure is judged by growth:
    // 2 before and 3 after drops the block, 2 and 2 keeps it.
    int const errorsBefore = reader.GetErrors().GetSize();
    reader.Read(*block);
    if (reader.GetErrors().GetSize() != errorsBefore)
    {
      Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "Error reading textblock in file " << reader.GetFileName() << std::endl;
      delete block;
    }
    else
      m_Blocks.Append(block);
    break;
  }
  case KW_fixedsize:
    reader.Read(m_bFixedSize);
    break;
  case KW_orientation:
    reader.Read(m_OrientationWord);
    break;
  default:
    CGuiType::ReadMember(reader, token);
  }
}

void CTextBoxType::InitPostRead(Registry*)
{
  m_eOrientation = GuiOrientationFromName(m_OrientationWord);
}

CTextBox* CTextBoxType::Instantiate(CGraphics& graphics, CGui& gui, C2dObject* parent, CVector2<int> parentSize)
{
  CTextBox::SLayout layout;
  layout.font = m_Font;
  layout.textureFile = m_TextureFile;
  layout.maxWidth = m_nMaxWidth;
  layout.maxHeight = m_nMaxHeight;
  // The border has to be non-negative, and the position within -32768 to 32767, to come through
  // these casts unchanged.
  layout.border = CVector2<unsigned int>(static_cast<unsigned int>(m_BorderSize.x), static_cast<unsigned int>(m_BorderSize.y));
  layout.position = CVector2<short>(static_cast<short>(m_Position.x), static_cast<short>(m_Position.y));
  layout.format = m_eFormat;
  layout.fixedSize = m_bFixedSize;
  layout.orientation = m_eOrientation;
  layout.parentSize = parentSize;
  layout.parent = parent;
  layout.name = GetName();
  layout.blocks = m_Blocks;
  return new CTextBox(this, graphics, gui, layout, m_Text);
}
