#include "engine/foundation/textlexer.h"

#include <array>
#include <bit>
#include <cassert>
#include <cstring>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/textscan.h"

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

// What the first byte of a token starts, for the scan in blocks.
enum : unsigned char
{
  START_WORD = 0,  // a word that may be a keyword
  START_NUMBER,    // a digit or "-": a number, whatever follows
  START_SPACE,
  START_SINGLE,    // = { } ( ) ,
  START_QUOTE,
  START_COMMENT,
};

// What the byte after a word found in a block means: a blank read with the word (1), a
// delimiter that starts the next token (0), or a word character the block scan took for an
// end (2).
enum : unsigned char
{
  AFTER_DELIMITER = 0,
  AFTER_BLANK = 1,
  AFTER_WORD = 2,
};

struct SCharTable
{
  unsigned char classOf[256];
  unsigned char startOf[256];
  unsigned char afterWord[256];
  unsigned char singleKind[256];  // CLexer::isSingleCharTok of each byte
  constexpr SCharTable() : classOf{}, startOf{}, afterWord{}, singleKind{}
  {
    for (int c = 0; c < 256; ++c)
      singleKind[c] = static_cast<unsigned char>(CLexer::isSingleCharTok(static_cast<char>(c)));
    for (char c : {' ', '\t', '\n', '\v', '\f', '\r'})
      classOf[static_cast<unsigned char>(c)] = CHAR_SPACE, startOf[static_cast<unsigned char>(c)] = START_SPACE;
    for (char c : {'=', '"', '{', '}', '(', ')', ','})
      classOf[static_cast<unsigned char>(c)] = CHAR_SINGLE, startOf[static_cast<unsigned char>(c)] = START_SINGLE;
    startOf[static_cast<unsigned char>('"')] = START_QUOTE;
    for (char c : {'#', '!', ';'})
      classOf[static_cast<unsigned char>(c)] = CHAR_COMMENT, startOf[static_cast<unsigned char>(c)] = START_COMMENT;
    for (char c : {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '-'})
      startOf[static_cast<unsigned char>(c)] = START_NUMBER;
    for (int c = 0; c < 256; ++c)
      afterWord[c] = classOf[c] == CHAR_SPACE ? AFTER_BLANK : classOf[c] == CHAR_WORD ? AFTER_WORD : AFTER_DELIMITER;
  }
};
constexpr SCharTable s_Chars;
static_assert(TOKEN_FIRST_KEYWORD < 256);

using Scan = TextScan::SFast;
constexpr int BLOCK = TextScan::BLOCK;

// For each word length below 32: the masks that keep its bytes in a key of machine words, and
// the length as the last byte of a key's last word.
struct alignas(32) SKeyMasks
{
  // For a two-word key: the mask and the length as its last byte, side by side. (First, so
  // that a length finds its row by a shift alone.)
  struct alignas(32) SShort
  {
    uint64_t keep[2];
    uint64_t length[2];
  };
  SShort shortKeys[16];
  uint64_t keep[32][4];
  uint64_t lastByte[32];
  constexpr SKeyMasks() : shortKeys{}, keep{}, lastByte{}
  {
    for (int n = 0; n < 32; ++n)
    {
      for (int w = 0; w < 4; ++w)
      {
        std::array<unsigned char, 8> bytes{};
        for (int b = 0; b < 8; ++b)
          bytes[static_cast<size_t>(b)] = w * 8 + b < n ? 0xFF : 0;
        keep[n][w] = std::bit_cast<uint64_t>(bytes);
      }
      std::array<unsigned char, 8> last{};
      last[7] = static_cast<unsigned char>(n);
      lastByte[n] = std::bit_cast<uint64_t>(last);
      if (n < 16)
        shortKeys[n] = {{keep[n][0], keep[n][1]}, {0, lastByte[n]}};
    }
  }
};
constexpr SKeyMasks s_Keys;

// The top bits of a multiplicative mix of a machine word.
constexpr uint64_t MIX = 0x9E3779B97F4A7C15ull;
inline unsigned Slot(uint64_t a, int bits)
{
  return static_cast<unsigned>((a * MIX) >> (64 - bits));
}
// The same slot as the offset of its entry in bytes, for entries of 2^entryBits bytes.
inline size_t SlotOffset(uint64_t a, int bits, int entryBits)
{
  return static_cast<size_t>((a * MIX) >> (64 - bits - entryBits)) & ~((size_t{1} << entryBits) - 1);
}

// The key of a word of the given length (below WORDS * 8) whose text lies at the start of a
// buffer that holds a whole key; returns its slot in a cache of SIZE entries.
template <int WORDS, int SIZE>
inline unsigned Key(void const* text, int length, uint64_t (&key)[WORDS])
{
  static_assert((SIZE & (SIZE - 1)) == 0);
  std::memcpy(key, text, sizeof key);
  for (int w = 0; w < WORDS; ++w)
    key[w] &= s_Keys.keep[length][w];
  key[WORDS - 1] |= s_Keys.lastByte[length];
  uint64_t folded = key[0];
  for (int w = 1; w < WORDS; ++w)
    folded ^= key[w];
  return Slot(folded, std::countr_zero(static_cast<unsigned>(SIZE)));
}

// Ends a text written into the token's fresh buffer. Taking the fresh buffer once more tells
// the compiler that the text is the token's own, which the stores of characters (they may
// alias anything) hide from it, so SetLength needs no look at an older text.
inline void EndFreshText(CToken& token, int length)
{
  token.GetFreshBuffer();
  token.SetLength(length);
}

// Copies the bytes from `from` into a token's text a block at a time, while the token has room,
// up to the first block whose mask marks a byte; returns that byte's offset, or -1 when fewer
// than a block of bytes remain before `end`. Whole blocks are copied: the text's length cuts it.
template <unsigned (*Mask)(unsigned char const*)>
inline int CopyBlocksUntilMarked(char* text, unsigned char const* from, unsigned char const* end)
{
  std::memcpy(text, from, BLOCK);
  for (int n = BLOCK;; n += BLOCK)
  {
    if (end - from - n < BLOCK)
      return -1;
    unsigned marks = Mask(from + n);
    if (n <= CToken::TEXT_SIZE - BLOCK)
      std::memcpy(text + n, from + n, BLOCK);
    if (marks != 0)
      return n + std::countr_zero(marks);
  }
}

// The place of the lowest bit set of a mask that has one, as a machine word. The compiler's
// count is an int that it widens, and clears the register first for processors that would
// wait for its old value: two instructions on every token's way. Processors without tzcnt
// run it as bsf, the same for a mask with a bit set.
inline uint64_t LowestSet(uint64_t mask)
{
#if defined(__x86_64__) && defined(__GNUC__)
  uint64_t place;
  asm("tzcnt %1, %0" : "=r"(place) : "r"(mask) : "cc");
  return place;
#else
  return static_cast<uint64_t>(std::countr_zero(mask));
#endif
}

inline bool StartsNumber(unsigned char c)
{
  return (c >= '0' && c <= '9') || c == '-';
}

// A stream with no bytes, never ready and never changed: the scan's input when there is none.
CFile& NoInput()
{
  static CBlob* const s_Bytes = new CBlob;
  static CFile* const s_File = new CMemoryFile(s_Bytes, false, FILE_TYPE_TEXT);
  return *s_File;
}
} // namespace

CTextLexer::CTextLexer(CString const& fileName)
    : CLexer(new CBufferedInputDiscFile(fileName, FILE_TYPE_TEXT, false, "")), m_pScan(m_pInput)
{
  Init();
  m_nKindsGeneration = ~_nKeywordGeneration;
}

CTextLexer::CTextLexer(CFile* input) : CLexer(input), m_pScan(input != nullptr ? input : &NoInput())
{
  Init();
  m_nKindsGeneration = ~_nKeywordGeneration;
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

CTextLexer::SWordKinds& CTextLexer::RefreshKinds()
{
  if (!m_pWordKinds)
    m_pWordKinds = std::make_unique<SWordKinds>();
  SWordKinds& kinds = *m_pWordKinds;
  std::memset(&kinds.shortWords, 0, sizeof kinds.shortWords);
  std::memset(&kinds.longWords, 0, sizeof kinds.longWords);
  m_nKindsGeneration = _nKeywordGeneration;
  return kinds;
}

template <int WORDS, int SIZE>
inline int CTextLexer::CachedKind(SWordCache<WORDS, SIZE>& cache, int length)
{
  uint64_t key[WORDS];
  auto& entry = cache.entries[Key<WORDS, SIZE>(m_Current.GetString(), length, key)];
  uint64_t differ = 0;
  for (int w = 0; w < WORDS; ++w)
    differ |= entry.key[w] ^ key[w];
  if (differ == 0) [[likely]]
    return entry.kind;
  int kind = isMultiCharTok();
  std::memcpy(entry.key, key, sizeof key);
  entry.kind = kind;
  return kind;
}

inline int CTextLexer::KeywordKind(int length)
{
  // The kind is a function of the text and the keyword tree alone, so a word seen before
  // takes its kind from a cache while the tree is unchanged; every change of the tree moves
  // its generation.
  if (m_nKindsGeneration != _nKeywordGeneration) [[unlikely]]
    RefreshKinds();
  SWordKinds& kinds = *m_pWordKinds;
  if (length <= decltype(SWordKinds::shortWords)::MAX_WORD) [[likely]]
    return CachedKind(kinds.shortWords, length);
  if (length <= decltype(SWordKinds::longWords)::MAX_WORD)
    return CachedKind(kinds.longWords, length);
  return isMultiCharTok();
}

inline bool CTextLexer::FindShortKind(unsigned char const* p, int length, int& kind) const
{
  if (m_nKindsGeneration != _nKeywordGeneration) [[unlikely]]
    return false;
  auto const& entries = m_pWordKinds->shortWords.entries;
#if defined(__SSE2__) && defined(__x86_64__)
  // The key and its slot as Key makes them, from the block in a vector register.
  auto const& masks = s_Keys.shortKeys[length];
  __m128i key = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<__m128i const*>(p)),
                              _mm_load_si128(reinterpret_cast<__m128i const*>(masks.keep)));
  key = _mm_or_si128(key, _mm_load_si128(reinterpret_cast<__m128i const*>(masks.length)));
  auto folded = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_xor_si128(key, _mm_unpackhi_epi64(key, key))));
  // Found by its offset in bytes, which both looks at the entry take.
  static_assert(sizeof entries[0] == 32);
  size_t offset = SlotOffset(folded, std::countr_zero(static_cast<unsigned>(SHORT_SIZE)), 5);
  auto const& entry = *reinterpret_cast<decltype(&entries[0])>(reinterpret_cast<char const*>(entries) + offset);
  __m128i held = _mm_load_si128(reinterpret_cast<__m128i const*>(&entry));
  if (_mm_movemask_epi8(_mm_cmpeq_epi8(key, held)) != 0xFFFF) [[unlikely]]
    return false;
#else
  uint64_t key[2];
  auto const& entry = entries[Key<2, SHORT_SIZE>(p, length, key)];
  if (((entry.key[0] ^ key[0]) | (entry.key[1] ^ key[1])) != 0) [[unlikely]]
    return false;
#endif
  kind = entry.kind;
  return true;
}

inline int CTextLexer::DeliverShortKind(unsigned char const* p, int length)
{
  // A word found in the cache is the common case; it needs no call and so no saved
  // registers. Everything else goes through KeywordKind.
  int kind;
  if (FindShortKind(p, length, kind)) [[likely]]
  {
    m_Current.SetKind(kind);
    return 1;
  }
  return DeliverKindSlowly();
}

[[gnu::always_inline]] inline int CTextLexer::DeliverShortWord(unsigned char const* p, int length, bool isNumber)
{
  // Whole blocks are copied: the text's length cuts them.
  std::memcpy(m_Current.GetFreshBuffer(), p, BLOCK);
  EndFreshText(m_Current, length);
  if (isNumber)
  {
    m_Current.SetKind(TOKEN_NUMBER);
    return 1;
  }
  return DeliverShortKind(p, length);
}

int CTextLexer::DeliverKindSlowly()
{
  m_Current.SetKind(KeywordKind(m_Current.GetLength()));
  return 1;
}

int CTextLexer::WordKind()
{
  if (StartsNumber(static_cast<unsigned char>(m_Current.GetString()[0])))
    return TOKEN_NUMBER;
  return KeywordKind(m_Current.GetLength());
}

int CTextLexer::ScanReady(bool& inComment)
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
        input.ConsumeTextTo(end);
        continue;
      }
      input.ConsumeTextTo(newline + 1);
      inComment = false;
      continue;
    }
    unsigned char const* q = p;
    while (q < end && s_Chars.classOf[*q] == CHAR_SPACE)
      ++q;
    if (q == end)
    {
      input.ConsumeTextTo(q);
      continue;
    }
    unsigned char c = *q;
    char* text = m_Current.GetBuffer();
    constexpr int limit = CToken::TEXT_SIZE - 1;
    switch (s_Chars.classOf[c])
    {
    case CHAR_COMMENT:
      input.ConsumeTextTo(q + 1);
      inComment = true;
      continue;

    case CHAR_SINGLE:
      if (c == '"')
      {
        unsigned char const* first = q + 1;
        auto const* close = static_cast<unsigned char const*>(std::memchr(first, '"', static_cast<size_t>(end - first)));
        if (close == nullptr)
        {
          input.ConsumeTextTo(q);
          return -1;
        }
        int n = static_cast<int>(close - first);
        if (n > limit)
          n = limit;
        std::memcpy(text, first, static_cast<size_t>(n));
        input.ConsumeTextTo(close + 1);
        m_Current.SetLength(n);
        m_Current.SetKind(TOKEN_STRING);
        return 1;
      }
      input.ConsumeTextTo(q + 1);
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
        input.ConsumeTextTo(first);
        return -1;
      }
      int n = static_cast<int>(q - first);
      if (n > limit)
        n = limit;
      std::memcpy(text, first, static_cast<size_t>(n));
      // A blank after the word is read with it; a delimiter starts the next token.
      if (s_Chars.classOf[*q] == CHAR_SPACE)
        ++q;
      input.ConsumeTextTo(q);
      m_Current.SetLength(n);
      m_Current.SetKind(WordKind());
      return 1;
    }
    }
  }
}

inline bool CTextLexer::WindowFits(unsigned char const* p) const
{
  // Two windows: a token starting in this one is copied in blocks that may reach into the next.
  // (Compared as numbers, as in the scan in blocks.)
  return reinterpret_cast<uintptr_t>(p) + 2 * TextScan::WINDOW <= reinterpret_cast<uintptr_t>(m_pScan->GetReadyEnd());
}

inline uint64_t CTextLexer::KeepWindow(unsigned char const* p, TextScan::SWindow const& w)
{
  // A token starts at a byte that is no blank after an end (or the window's first byte), or
  // at a delimiter. The bytes of a string may look like starts: taking the string drops them.
  // Comments are not followed: their first byte is a start, where the window is given up.
  uint64_t starts = ~w.blanks & (w.ends << 1 | w.ends | 1);
  m_pWindow = p;
  m_nStarts = starts;
  m_nEnds = w.ends;
  m_nQuotes = w.quotes;
#ifndef NDEBUG
  m_nWindowFills = m_pScan->ReadyFills();
#endif
  return starts;
}

int CTextLexer::GetTok()
{
  if (m_bReadAhead)
  {
    m_bReadAhead = false;
    return m_nSavedResult;
  }
  // Only this lexer touches its input, and only ReadRest changes the ready range: the window
  // holds while it has starts left.
  uint64_t starts = m_nStarts;
  if (starts == 0) [[unlikely]]
    return TakeFromNewWindow(m_pScan->GetReady());
  assert(m_pScan->ReadyFills() == m_nWindowFills);
  return TakeFromWindow(m_pWindow, starts);
}

int CTextLexer::TakeFromNewWindow(unsigned char const* p)
{
  if (!WindowFits(p))
  {
    m_nStarts = 0;
    return TakeInBlocks(p);
  }
#if defined(TEXTSCAN_AVX2)
  if (TextScan::HasAvx2())
    return TakeFromNewWindowAvx2(p);
#endif
  uint64_t starts = KeepWindow(p, Scan::Window(p));
  if (starts == 0)
    return TakeInBlocks(p);  // blanks only
  return TakeFromWindow(p, starts);
}

#if defined(TEXTSCAN_AVX2)
int CTextLexer::TakeFromNewWindowAvx2(unsigned char const* p)
{
  uint64_t starts = KeepWindow(p, TextScan::SAvx2::Window(p));
  if (starts == 0)
    return TakeInBlocks(p);  // blanks only
  return TakeFromWindow(p, starts);
}
#endif

template <bool VALUE>
inline int CTextLexer::TakeFromWindow(unsigned char const* window, uint64_t starts)
{
  CFile& input = *m_pScan;
  uint64_t s = LowestSet(starts);
  if (s >= TextScan::WINDOW)
    __builtin_unreachable();
  unsigned char const* q = window + s;
  uint64_t rest = m_nEnds >> s;
  // A start that does not end a word itself begins a word or a number.
  if ((rest & 1) == 0) [[likely]]
  {
    if (rest != 0) [[likely]]
    {
      uint64_t n = LowestSet(rest);
      bool isNumber = s_Chars.startOf[*q] == START_NUMBER;
      // The byte after the word is left to the next token. (The byte-wise reading takes a
      // blank after a word with it; the line count is the same either way.)
      m_nStarts = starts & (starts - 1);
      input.ConsumeTextTo(q + n);
      if (n < BLOCK) [[likely]]
        return DeliverShortWord(q, static_cast<int>(n), isNumber);
      return TakeWindowText(q, static_cast<int>(n), isNumber ? TOKEN_NUMBER : -1);
    }
  }
  else
  {
    unsigned char start = s_Chars.startOf[*q];
    if (start == START_SINGLE)
    {
      unsigned char c = *q;
      m_nStarts = starts & (starts - 1);
      input.ConsumeTextTo(q + 1);
      m_Current.GetFreshBuffer()[0] = static_cast<char>(c);
      EndFreshText(m_Current, 1);
      m_Current.SetKind(s_Chars.singleKind[c]);
      return 1;
    }
    if (start != START_QUOTE)
    {
      // A comment.
      m_nStarts = 0;
      return VALUE ? TakeValueInBlocks(q) : TakeInBlocks(q);
    }
    uint64_t quotes = m_nQuotes >> s >> 1;
    if (quotes != 0) [[likely]]
    {
      int n = std::countr_zero(quotes);
      // Past the closing quotation mark, at s + n + 1 (at most the window's last byte).
      m_nStarts = starts & ~((uint64_t{2} << (s + n + 1)) - 1);
      input.ConsumeTextTo(q + n + 2);
      if (n >= BLOCK) [[unlikely]]
        return TakeWindowText(q + 1, n, TOKEN_STRING);
      std::memcpy(m_Current.GetFreshBuffer(), q + 1, BLOCK);
      EndFreshText(m_Current, n);
      m_Current.SetKind(TOKEN_STRING);
      return 1;
    }
  }
  // The token runs past the window: once more in a window from its start, or, when it does
  // not fit one, in blocks.
  if (s != 0)
    return VALUE ? TakeValueFromNewWindow(q) : TakeFromNewWindow(q);
  m_nStarts = 0;
  return VALUE ? TakeValueInBlocks(q) : TakeInBlocks(q);
}

int CTextLexer::TakeStatement(CToken& key)
{
  if (m_bReadAhead) [[unlikely]]
    return -1;
  uint64_t starts = m_nStarts;
  if (starts == 0) [[unlikely]]
    return TakeStatementFromNewWindow(m_pScan->GetReady(), key);
  assert(m_pScan->ReadyFills() == m_nWindowFills);
  return TakeStatementFrom<true>(m_pWindow, starts, key);
}

template <bool REOPEN>
inline int CTextLexer::TakeStatementFrom(unsigned char const* window, uint64_t starts, CToken& key)
{
  // The key and "=" are found among the window's starts without being taken; only when both
  // are there and the key's kind is known is anything consumed.
  uint64_t s = LowestSet(starts);
  if (s >= TextScan::WINDOW)
    __builtin_unreachable();
  unsigned char const* q = window + s;
  uint64_t rest = m_nEnds >> s;
  // A start that ends a word itself is a delimiter, a quotation mark or a comment: no key.
  if ((rest & 1) != 0) [[unlikely]]
    return -1;
  uint64_t afterKey = starts & (starts - 1);
  if (rest == 0 || afterKey == 0) [[unlikely]]
  {
    // The key or its "=" lies past the window: once more in a window from the key.
    if (REOPEN && s != 0)
      return TakeStatementFromNewWindow(q, key);
    return -1;
  }
  uint64_t n = LowestSet(rest);
  uint64_t e = LowestSet(afterKey);
  if (n >= BLOCK || window[e] != '=') [[unlikely]]
    return -1;
  // Keys are mostly keywords: the cache is asked first. It never holds a number, whose kind
  // needs no cache.
  int kind;
  if (!FindShortKind(q, static_cast<int>(n), kind)) [[unlikely]]
  {
    if (!StartsNumber(*q))
      return -1;
    kind = TOKEN_NUMBER;
  }
  // The key is written before the value is taken, so that every way of taking the value
  // ends in a jump: nothing is held across a call. The input is moved past the key and "="
  // with the value, or by the ways that take the value apart.
  std::memcpy(key.GetFreshBuffer(), q, BLOCK);
  EndFreshText(key, static_cast<int>(n));
  key.SetKind(kind);
  uint64_t valueStarts = afterKey & (afterKey - 1);
  if (valueStarts == 0) [[unlikely]]
    return TakeValueFromNewWindow(window + e + 1);
  return TakeFromWindow<true>(window, valueStarts);
}

int CTextLexer::TakeStatementFromNewWindow(unsigned char const* p, CToken& key)
{
  // The window is kept even when the statement is not taken from it: it is the one GetTok
  // would open for the key.
  if (!WindowFits(p))
    return -1;
#if defined(TEXTSCAN_AVX2)
  if (TextScan::HasAvx2())
    return TakeStatementFromNewWindowAvx2(p, key);
#endif
  uint64_t starts = KeepWindow(p, Scan::Window(p));
  if (starts == 0)
    return -1;
  return TakeStatementFrom<false>(p, starts, key);
}

#if defined(TEXTSCAN_AVX2)
int CTextLexer::TakeStatementFromNewWindowAvx2(unsigned char const* p, CToken& key)
{
  uint64_t starts = KeepWindow(p, TextScan::SAvx2::Window(p));
  if (starts == 0)
    return -1;
  return TakeStatementFrom<false>(p, starts, key);
}
#endif

// The value of a statement whose "=" has been found, on the ways that may find the end of
// the input: the input is moved to the value first (past blanks alone), and the "=" is the
// current token when there is no value, as GetTok would have left it.
int CTextLexer::TakeValueFromNewWindow(unsigned char const* p)
{
  m_pScan->ConsumeTextTo(p);
  return EqualsWhenEnded(TakeFromNewWindow(p));
}

int CTextLexer::TakeValueInBlocks(unsigned char const* p)
{
  m_pScan->ConsumeTextTo(p);
  return EqualsWhenEnded(TakeInBlocks(p));
}

int CTextLexer::EqualsWhenEnded(int result)
{
  if (result == 0) [[unlikely]]
  {
    m_Current.GetFreshBuffer()[0] = '=';
    EndFreshText(m_Current, 1);
    m_Current.SetKind(TOKEN_EQUALS);
  }
  return result;
}

int CTextLexer::TakeWindowText(unsigned char const* from, int length, int kind)
{
  // Four blocks, which hold any text that ends in the window; the length cuts them.
  using Chunk = char __attribute__((vector_size(BLOCK)));
  char* text = m_Current.GetFreshBuffer();
  for (int b = 0; b < TextScan::WINDOW; b += BLOCK)
  {
    Chunk chunk;
    std::memcpy(&chunk, from + b, sizeof chunk);
    std::memcpy(text + b, &chunk, sizeof chunk);
  }
  EndFreshText(m_Current, length);
  m_Current.SetKind(kind >= 0 ? kind : KeywordKind(length));
  return 1;
}

int CTextLexer::TakeInBlocks(unsigned char const* p)
{
  // The common tokens, starting a block of bytes before the end of the ready range, are taken
  // here in one pass over blocks; comments and whatever reaches the end of the range go
  // through ReadRest, which gives the same.
  CFile& input = *m_pScan;
  unsigned char const* const end = input.GetReadyEnd();
  // Two blocks: a token that follows blanks ending in the first still has a block. (Compared
  // as numbers: the pointer to the end less two blocks may lie before the range.)
  if (reinterpret_cast<uintptr_t>(p) + 2 * BLOCK > reinterpret_cast<uintptr_t>(end))
    return ReadRest();
  unsigned char start = s_Chars.startOf[*p];
  if (start == START_SPACE)
  {
    unsigned other = ~Scan::BlankMask(p) & 0xFFFFu;
    if (other == 0) [[unlikely]]
    {
      do
      {
        p += BLOCK;
        if (end - p < 2 * BLOCK)
          goto byBytes;
      } while ((other = ~Scan::BlankMask(p) & 0xFFFFu) == 0);
    }
    p += std::countr_zero(other);
    start = s_Chars.startOf[*p];
  }
  switch (start)
  {
  case START_WORD:
  case START_NUMBER:
  {
    // The block is copied whole (the text's length cuts it); it is held from here, as the
    // stores before the copy might be to the bytes for all the compiler knows.
    unsigned char block[BLOCK];
    std::memcpy(block, p, BLOCK);
    unsigned ends = Scan::WordEndCandidates(block);
    if (ends == 0) [[unlikely]]
      return TakeLongWord(p, end, start == START_NUMBER);
    int n = std::countr_zero(ends);
    if (n >= BLOCK)
      __builtin_unreachable();
    // A blank after the word is read with it; a delimiter starts the next token.
    unsigned after = s_Chars.afterWord[p[n]];
    if (after == AFTER_WORD)
      goto byBytes;  // a word character the candidates take in
    input.ConsumeTextTo(p + n + after);
    return DeliverShortWord(block, n, start == START_NUMBER);
  }
  case START_SINGLE:
  {
    unsigned char c = *p;
    input.ConsumeTextTo(p + 1);
    m_Current.GetFreshBuffer()[0] = static_cast<char>(c);
    EndFreshText(m_Current, 1);
    m_Current.SetKind(s_Chars.singleKind[c]);
    return 1;
  }
  case START_QUOTE:
  {
    // A block follows the quotation mark, as one followed the blanks.
    unsigned char block[BLOCK];
    std::memcpy(block, p + 1, BLOCK);
    unsigned quotes = Scan::QuoteMask(block);
    if (quotes == 0) [[unlikely]]
      return TakeLongString(p + 1, end);
    int n = std::countr_zero(quotes);
    if (n >= BLOCK)
      __builtin_unreachable();
    std::memcpy(m_Current.GetFreshBuffer(), block, BLOCK);
    input.ConsumeTextTo(p + 1 + n + 1);
    EndFreshText(m_Current, n);
    m_Current.SetKind(TOKEN_STRING);
    return 1;
  }
  default:
    break;
  }
byBytes:
  input.ConsumeTextTo(p);
  return ReadRest();
}

int CTextLexer::TakeLongString(unsigned char const* first, unsigned char const* end)
{
  CFile& input = *m_pScan;
  int n = CopyBlocksUntilMarked<&Scan::QuoteMask>(m_Current.GetFreshBuffer(), first, end);
  if (n < 0)
  {
    input.ConsumeTextTo(first - 1);
    return ReadRest();
  }
  input.ConsumeTextTo(first + n + 1);
  EndFreshText(m_Current, n);
  m_Current.SetKind(TOKEN_STRING);
  return 1;
}

int CTextLexer::TakeLongWord(unsigned char const* p, unsigned char const* end, bool isNumber)
{
  CFile& input = *m_pScan;
  int n = CopyBlocksUntilMarked<&Scan::WordEndCandidates>(m_Current.GetFreshBuffer(), p, end);
  if (n < 0)
  {
    input.ConsumeTextTo(p);
    return ReadRest();
  }
  unsigned after = s_Chars.afterWord[p[n]];
  if (after == AFTER_WORD)
  {
    input.ConsumeTextTo(p);
    return ReadRest();
  }
  input.ConsumeTextTo(p + n + after);
  EndFreshText(m_Current, n);
  m_Current.SetKind(isNumber ? TOKEN_NUMBER : KeywordKind(m_Current.GetLength()));
  return 1;
}

int CTextLexer::ReadRest()
{
  // The reads from here may refill or end the ready range, which the window stands on.
  m_nStarts = 0;
  if (m_pInput == nullptr)
    return 0;
  bool inComment = false;
  int result = ScanReady(inComment);
  if (result >= 0)
    return result;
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
        int const line = LineNumber();
        int n = 0;
        while ((c = NextChar()) >= 0 && c != '"')
          if (n < limit)
            text[n++] = static_cast<char>(c);
        if (c < 0)
          Warn("A string without its closing quotation mark runs to the end of the file", line);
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
