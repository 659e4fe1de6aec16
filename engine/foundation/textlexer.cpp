#include "engine/foundation/textlexer.h"

#include <bit>
#include <cstring>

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
  unsigned char singleKind[256];  // CLexer::isSingleCharTok of each byte
  constexpr SCharTable() : classOf{}, singleKind{}
  {
    for (int c = 0; c < 256; ++c)
      singleKind[c] = static_cast<unsigned char>(CLexer::isSingleCharTok(static_cast<char>(c)));
    for (char c : {' ', '\t', '\n', '\v', '\f', '\r'})
      classOf[static_cast<unsigned char>(c)] = CHAR_SPACE;
    for (char c : {'=', '"', '{', '}', '(', ')', ','})
      classOf[static_cast<unsigned char>(c)] = CHAR_SINGLE;
    for (char c : {'#', '!', ';'})
      classOf[static_cast<unsigned char>(c)] = CHAR_COMMENT;
  }
};
constexpr SCharTable s_Chars;
static_assert(TOKEN_FIRST_KEYWORD < 256);

constexpr uint64_t ALL_BLANKS = 0x2020202020202020ull;

uint64_t Load64(unsigned char const* p)
{
  uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// The mask that keeps the first n bytes (1 to 7) of a word loaded from memory.
uint64_t LowBytes(int n)
{
  uint64_t ones = (uint64_t{1} << (8 * n)) - 1;
  return std::endian::native == std::endian::little ? ones : ~(~uint64_t{0} >> (8 * n));
}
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

// Inlined into GetTok: a call per token costs as much as the token's work.
[[gnu::always_inline]] inline int CTextLexer::ScanReady(bool& inComment)
{
  // Works on the stream's ready bytes; whatever it cannot finish inside them (a token cut by
  // the end of the range, the end of the input) it leaves unconsumed to the byte-wise path.
  CFile& input = *m_pInput;
  for (;;)
  {
    unsigned char const* p = input.GetReady();
    unsigned char const* end = input.GetReadyEnd();
    if (p == end)
    {
      if (!input.FillReady())
        return -1;
      continue;
    }
    if (inComment)
    {
      auto const* newline = static_cast<unsigned char const*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
      if (newline == nullptr)
      {
        input.ConsumeText(static_cast<int>(end - p), 0);
        continue;
      }
      input.ConsumeText(static_cast<int>(newline - p) + 1, 1);
      inComment = false;
      continue;
    }
    unsigned char const* q = p;
    int newlines = 0;
    while (q < end)
    {
      if (*q == ' ')
      {
        // Indentation comes in runs of blanks, taken eight at a time.
        ++q;
        while (end - q >= 8 && Load64(q) == ALL_BLANKS)
          q += 8;
        continue;
      }
      if (s_Chars.classOf[*q] != CHAR_SPACE)
        break;
      newlines += *q == '\n';
      ++q;
    }
    if (q == end)
    {
      input.ConsumeText(static_cast<int>(q - p), newlines);
      continue;
    }
    unsigned char c = *q;
    char* text = m_Current.GetBuffer();
    constexpr int limit = CToken::TEXT_SIZE - 1;
    switch (s_Chars.classOf[c])
    {
    case CHAR_COMMENT:
      input.ConsumeText(static_cast<int>(q - p) + 1, newlines);
      inComment = true;
      continue;

    case CHAR_SINGLE:
      if (c == '"')
      {
        unsigned char const* first = q + 1;
        auto const* close = static_cast<unsigned char const*>(std::memchr(first, '"', static_cast<size_t>(end - first)));
        if (close == nullptr)
        {
          input.ConsumeText(static_cast<int>(q - p), newlines);
          return -1;
        }
        for (unsigned char const* r = first; r < close; ++r)
          newlines += *r == '\n';
        int n = static_cast<int>(close - first);
        if (n > limit)
          n = limit;
        std::memcpy(text, first, static_cast<size_t>(n));
        input.ConsumeText(static_cast<int>(close - p) + 1, newlines);
        m_Current.SetLength(n);
        m_Current.SetKind(TOKEN_STRING);
        return 1;
      }
      input.ConsumeText(static_cast<int>(q - p) + 1, newlines);
      text[0] = static_cast<char>(c);
      m_Current.SetLength(1);
      m_Current.SetKind(s_Chars.singleKind[c]);
      return 1;

    default:
    {
      unsigned char const* first = q;
      ++q;
      while (q < end && s_Chars.classOf[*q] == CHAR_WORD)
        ++q;
      if (q == end)
      {
        // The word may go on beyond the ready bytes.
        input.ConsumeText(static_cast<int>(first - p), newlines);
        return -1;
      }
      int n = static_cast<int>(q - first);
      if (n > limit)
        n = limit;
      std::memcpy(text, first, static_cast<size_t>(n));
      // A blank after the word is read with it; a delimiter starts the next token.
      if (s_Chars.classOf[*q] == CHAR_SPACE)
      {
        newlines += *q == '\n';
        ++q;
      }
      input.ConsumeText(static_cast<int>(q - p), newlines);
      m_Current.SetLength(n);
      m_Current.SetKind(WordKind());
      return 1;
    }
    }
  }
}

int CTextLexer::GetTok()
{
  if (m_bReadAhead)
  {
    m_bReadAhead = false;
    return m_nSavedResult;
  }
  bool inComment = false;
  if (m_pInput != nullptr)
  {
    int result = ScanReady(inComment);
    if (result >= 0)
      return result;
  }
  return ReadByChar(inComment);
}

int CTextLexer::ReadByChar(bool inComment)
{
  char* text = m_Current.GetBuffer();
  constexpr int limit = CToken::TEXT_SIZE - 1;
  for (;;)
  {
    int c;
    if (inComment)
    {
      c = '#';
      inComment = false;
    }
    else
    {
      do
        c = NextChar();
      while (c >= 0 && s_Chars.classOf[c] == CHAR_SPACE);
      if (c < 0)
        return 0;
    }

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
      m_Current.SetKind(WordKind());
      return 1;
    }
    }
  }
}

int CTextLexer::WordKind()
{
  char const* text = m_Current.GetString();
  if ((text[0] >= '0' && text[0] <= '9') || text[0] == '-')
    return TOKEN_NUMBER;
  int length = m_Current.GetLength();
  if (length > SWordCache::MAX_WORD)
    return isMultiCharTok();
  // The kind is a function of the text and the keyword tree alone, so a word seen before
  // takes its kind from the cache while the tree is unchanged.
  if (!m_pWordCache)
    m_pWordCache = std::make_unique<SWordCache>();
  SWordCache& cache = *m_pWordCache;
  if (cache.generation != _nKeywordGeneration || cache.treeCount != _TokenTree.GetCount() ||
      cache.treeRoot != _TokenTree.GetRoot())
  {
    for (SWordCache::SEntry& entry : cache.entries)
      entry.length = -1;
    cache.generation = _nKeywordGeneration;
    cache.treeCount = _TokenTree.GetCount();
    cache.treeRoot = _TokenTree.GetRoot();
  }
  // The word as four machine words, zero beyond its length (the token's buffer is long
  // enough to load them whole).
  uint64_t words[SWordCache::WORDS];
  std::memcpy(words, text, sizeof words);
  for (int i = 0; i < SWordCache::WORDS; ++i)
  {
    int rest = length - i * 8;
    if (rest <= 0)
      words[i] = 0;
    else if (rest < 8)
      words[i] &= LowBytes(rest);
  }
  uint64_t mixed = words[0] ^ (words[1] * 0x9E3779B97F4A7C15ull) ^ (words[2] * 0xC2B2AE3D27D4EB4Full) ^
                   (words[3] * 0x165667B19E3779F9ull) ^ static_cast<uint64_t>(length);
  mixed *= 0xFF51AFD7ED558CCDull;
  SWordCache::SEntry& entry = cache.entries[(mixed >> 40) & (SWordCache::SIZE - 1)];
  uint64_t differ = 0;
  for (int i = 0; i < SWordCache::WORDS; ++i)
    differ |= entry.text[i] ^ words[i];
  if (entry.length == length && differ == 0)
    return entry.kind;
  int kind = isMultiCharTok();
  entry.length = length;
  std::memcpy(entry.text, words, sizeof words);
  entry.kind = kind;
  return kind;
}
