#pragma once
// The record of a text box (`textBoxType`): font, box size, border, position and orientation,
// format and the text, whose non-empty value is a key of the text database rendered at once
// with the interface's text-format condition.

#include "engine/foundation/list.h"
#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"
#include "engine/graphics/fontformatting.h"
#include "engine/gui/guiorientation.h"
#include "engine/gui/guitype.h"

class C2dObject;
class CGraphics;
class CGui;
class CReader;
class CTextBlock;
class CTextBox;

// A `format` word: left, right or centre; any other word leaves the format as it was.
void ReadTextFormat(CReader& reader, FontFormatting& format);
// A `text` value: a non-empty key becomes its localised text in the interface's format.
CString ReadLocalisedText(CReader& reader, CGui& gui);

class CTextBoxType : public CGuiType
{
public:
  CTextBoxType(CGraphics& graphics, CGui& gui) : m_pGraphics(&graphics), m_pGui(&gui) {}
  ~CTextBoxType() override;

  void ReadMember(CReader& reader, int token) override;
  // The orientation word becomes the orientation.
  void InitPostRead(Registry* registry) override;
  using CGuiType::InitPostRead;
  CString GetParent() override { return CString(); }

  // A new box from the record, placed by its orientation against the parent size.
  CTextBox* Instantiate(CGraphics& graphics, CGui& gui, C2dObject* parent, CVector2<int> parentSize);

  CString const& GetFont() const { return m_Font; }
  CString const& GetTextureFile() const { return m_TextureFile; }
  CString const& GetText() const { return m_Text; }
  CPoint<int> const& GetPosition() const { return m_Position; }
  CPoint<int> const& GetBorderSize() const { return m_BorderSize; }
  int GetMaxWidth() const { return m_nMaxWidth; }
  int GetMaxHeight() const { return m_nMaxHeight; }
  FontFormatting GetFormat() const { return m_eFormat; }
  bool IsFixedSize() const { return m_bFixedSize; }
  EGuiOrientation GetOrientation() const { return m_eOrientation; }
  CList<CTextBlock*> const& GetTextBlocks() const { return m_Blocks; }

private:
  CGraphics* m_pGraphics;
  CGui* m_pGui;
  CString m_Font;
  CString m_TextureFile;
  CPoint<int> m_Position;       // pixels from the orientation's corner
  CPoint<int> m_BorderSize;     // inner margin, pixels
  int m_nMaxWidth = 0;          // the box, pixels
  int m_nMaxHeight = 0;
  FontFormatting m_eFormat = FONT_FORMAT_LEFT;
  CString m_Text;               // the rendered text of the key
  bool m_bFixedSize = false;
  CString m_OrientationWord;    // as read
  EGuiOrientation m_eOrientation = UPPER_LEFT;
  CList<CTextBlock*> m_Blocks;  // `textblock`s in order, owned
};
