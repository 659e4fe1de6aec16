#pragma once
// The widgets' text layout buffer: a text laid out in a box of pixels with one font. The
// wrapped string has a line break wherever the next word would pass the box's width; words
// wider than the box stand alone on their line.
#include "engine/foundation/string.h"

class CClipboard;
class CFont;

class CTextBuffer
{
public:
  CTextBuffer(CClipboard& clipboard, CFont* font) : m_pClipboard(&clipboard), m_pFont(font) {}

  void SetPixelSize(int width, int height)
  {
    m_nWidth = width;
    m_nHeight = height;
  }
  void SetString(CString const& text) { m_Text = text; }
  CString const& GetString() const { return m_Text; }
  CString GetWrappedString() const;

private:
  CClipboard* m_pClipboard;
  CFont* m_pFont;
  CString m_Text;
  int m_nWidth = 0;
  int m_nHeight = 0;
};
