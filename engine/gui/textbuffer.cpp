#include "engine/gui/textbuffer.h"

#include <string>

#include "engine/graphics/font.h"

CString CTextBuffer::GetWrappedString() const
{
  if (m_pFont == nullptr || m_nWidth <= 0)
    return m_Text;
  std::string const& text = m_Text.GetStdString();
  std::string wrapped;
  wrapped.reserve(text.size() + 16);
  std::size_t lineStart = 0;
  while (lineStart <= text.size())
  {
    std::size_t lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string::npos)
      lineEnd = text.size();
    // Greedy: words join the line while the line stays within the width.
    std::string line;
    std::size_t at = lineStart;
    while (at < lineEnd)
    {
      std::size_t wordEnd = text.find(' ', at);
      if (wordEnd == std::string::npos || wordEnd > lineEnd)
        wordEnd = lineEnd;
      std::string word = text.substr(at, wordEnd - at);
      std::string candidate = line.empty() ? word : line + ' ' + word;
      if (!line.empty() && m_pFont->GetWidthOfString(CString(candidate)) > m_nWidth)
      {
        wrapped += line;
        wrapped += '\n';
        line = word;
      }
      else
        line = std::move(candidate);
      at = wordEnd + 1;
    }
    wrapped += line;
    if (lineEnd >= text.size())
      break;
    wrapped += '\n';
    lineStart = lineEnd + 1;
  }
  return CString(wrapped);
}
