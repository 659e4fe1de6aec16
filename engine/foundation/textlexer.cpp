#include "engine/foundation/textlexer.h"

#include "engine/foundation/file.h"

namespace
{
// Character classes, indexed by the unsigned byte. Bytes 0x80 to 0xFF are word characters.
enum : unsigned char
{
  CHAR_WORD = 0,
  CHAR_SPACE = 1,
  CHAR_SINGLE = 2,   // = " { } ( ) , : a token by itself (the quotation mark opens a string)
  CHAR_COMMENT = 3,  // # ! ;
};

struct SCharTable
{
  unsigned char classOf[256];
  constexpr SCharTable() : classOf{}
  {
    for (char c : {' ', '\t', '\n', '\v', '\f', '\r'})
      classOf[static_cast<unsigned char>(c)] = CHAR_SPACE;
    for (char c : {'=', '"', '{', '}', '(', ')', ','})
      classOf[static_cast<unsigned char>(c)] = CHAR_SINGLE;
    for (char c : {'#', '!', ';'})
      classOf[static_cast<unsigned char>(c)] = CHAR_COMMENT;
  }
};
constexpr SCharTable s_Chars;
} // namespace

CTextLexer::CTextLexer(CString const& fileName)
    : CLexer(new CBufferedInputDiscFile(fileName, FILE_TYPE_TEXT, false, ""))
{
  Init();
}

CTextLexer::CTextLexer(CFile* input) : CLexer(input)
{
  Init();
}

int CTextLexer::NextChar()
{
  if (m_pInput == nullptr)
    return -1;
  int c = m_pInput->Get();
  if (c == -1 && !m_pInput->IsValid())
    return -1;
  return c & 0xFF;
}

int CTextLexer::GetTok()
{
  if (m_bReadAhead)
  {
    m_bReadAhead = false;
    return m_nSavedResult;
  }
  char* text = m_Current.GetBuffer();
  constexpr int limit = CToken::TEXT_SIZE - 1;
  for (;;)
  {
    int c;
    do
      c = NextChar();
    while (c >= 0 && s_Chars.classOf[c] == CHAR_SPACE);
    if (c < 0)
      return 0;

    switch (s_Chars.classOf[c])
    {
    case CHAR_COMMENT:
      do
        c = NextChar();
      while (c >= 0 && c != '\n');
      continue;

    case CHAR_SINGLE:
      if (c == '"')
      {
        // No escapes: the string runs to the next quotation mark or the end of the input.
        int n = 0;
        while ((c = NextChar()) >= 0 && c != '"')
          if (n < limit)
            text[n++] = static_cast<char>(c);
        m_Current.SetLength(n);
        m_Current.SetKind(TOKEN_STRING);
        return 1;
      }
      text[0] = static_cast<char>(c);
      m_Current.SetLength(1);
      m_Current.SetKind(isSingleCharTok(static_cast<char>(c)));
      return 1;

    default:
    {
      int n = 0;
      text[n++] = static_cast<char>(c);
      while ((c = NextChar()) >= 0)
      {
        unsigned char kind = s_Chars.classOf[c];
        if (kind == CHAR_SPACE)
          break;
        if (kind != CHAR_WORD)
        {
          // The delimiter starts the next token.
          m_pInput->UnGet(static_cast<char>(c));
          break;
        }
        if (n < limit)
          text[n++] = static_cast<char>(c);
      }
      m_Current.SetLength(n);
      m_Current.SetKind(isMultiCharTok());
      return 1;
    }
    }
  }
}
