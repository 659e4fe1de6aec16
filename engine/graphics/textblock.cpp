/*
 * Reads the members of a text block from its definition: ReadMember is handed the token of a key
 * and takes the value that follows from the same reader. Position and size fill one rectangle
 * between them, so they may come in either order or be left out.
 */
#include "engine/graphics/textblock.h"

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"

namespace
{
// The numbers of a small block, { 10 20 } or { x = 10 y = 20 }: words and "=" are passed over.
std::vector<int> ReadNumbers(CReader& reader)
{
  std::vector<int> numbers;
  if (!reader.GetValue().Match(TOKEN_OPEN_BRACE))
  {
    reader.ReportMalformed();
    return numbers;
  }
  while (reader.TakeListToken())
    if (reader.GetLast()->Match(TOKEN_NUMBER))
      numbers.push_back(std::atoi(reader.GetLast()->GetString()));
  // Moves past the token that ended the list, so that the next key is read from the right place.
  if (!reader.IsAtFileEnd())
    reader.ReadToken();
  return numbers;
}

FontFormatting FormatOf(CString const& word)
{
  std::string lower = word.GetStdString();
  // Case is levelled first, so "Right" matches too; an unknown or empty word gives left.
  for (char& c : lower)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "right")
    return FONT_FORMAT_RIGHT;
  if (lower == "centre" || lower == "center")
    return FONT_FORMAT_CENTRE;
  return FONT_FORMAT_LEFT;
}
} // namespace

void CTextBlock::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_color:
    reader.Read(m_Color);
    break;
  case KW_font:
    reader.Read(m_Font);
    break;
  case KW_text:
    reader.Read(m_Text);
    break;
  case KW_position:
  {
    std::vector<int> numbers = ReadNumbers(reader);
    // With fewer than two numbers the rectangle keeps what it had; numbers after the second are
    // ignored.
    if (numbers.size() >= 2)
    {
      m_Rect.x = numbers[0];
      m_Rect.y = numbers[1];
    }
    break;
  }
  case KW_size:
  {
    std::vector<int> numbers = ReadNumbers(reader);
    if (numbers.size() >= 2)
    {
      m_Rect.width = numbers[0];
      m_Rect.height = numbers[1];
    }
    break;
  }
  case KW_format:
  {
    CString word;
    reader.Read(word);
    m_Format = FormatOf(word);
    break;
  }
  default:
    // Keys of other text definitions are no concern of the block.
    reader.SkipToken();
  }
}
