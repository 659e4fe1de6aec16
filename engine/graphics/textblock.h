#pragma once
// One positioned text of a definition: colour, font, text, rectangle and formatting. Text
// boxes read it from their definitions; the animated map text type keeps one as the template
// every rising text copies.

#include "engine/foundation/color.h"
#include "engine/foundation/matrix.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"
#include "engine/graphics/fontformatting.h"

class CTextBlock : public CPersistent
{
public:
  CTextBlock() = default;

  // color, font, text, position (left and top), size (width and height), format ("left",
  // "right", "centre"); other keys are ignored.
  void ReadMember(CReader& reader, int token) override;
  // Nothing is written: text blocks are only read.
  void WriteMembers(CWriter&) override {}

  CColor const& GetColor() const { return m_Color; }
  CString const& GetFont() const { return m_Font; }
  CString const& GetText() const { return m_Text; }
  CRect<int> const& GetRect() const { return m_Rect; }
  FontFormatting GetFormat() const { return m_Format; }
  void SetText(CString const& text) { m_Text = text; }
  void SetColor(CColor const& colour) { m_Color = colour; }

private:
  CColor m_Color;
  CString m_Font;
  CString m_Text;
  CRect<int> m_Rect;
  FontFormatting m_Format = FONT_FORMAT_LEFT;
};
