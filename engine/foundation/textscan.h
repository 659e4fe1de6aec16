#pragma once
// The byte scans of the text encoding, sixteen bytes at a time: which bytes of a block are
// white space, which may end a word, which are quotation marks, and how many line feeds a
// range holds; and the classes of a window of 64 bytes at once, from which the lexer takes
// several tokens without looking at their bytes again. Bit i of a mask stands for byte i of
// the block or window. Every scan has a portable form and, where the processor has SSE2
// (every x86-64 one), a vector form without a branch per byte; TextScan::SFast is the one to
// use, and tests compare the two. Windows have a third form for processors with AVX2.
//
// WordEndCandidates marks every byte that ends a word and may mark some that do not (the
// vector form marks every byte up to ',' and ; = { }): the caller looks at the first byte
// marked. Word characters among those are rare ($ % & ' * + and control characters). The
// window's word ends are exact.

#include <bit>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// Processors that have AVX2 classify a window in two halves of 32 bytes instead of four
// blocks, chosen as the program runs (HasAvx2); the rest of the program needs no AVX2.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TEXTSCAN_AVX2 1
#include <immintrin.h>
#endif

namespace TextScan
{
constexpr int BLOCK = 16;
constexpr int WINDOW = 64;

// The classes of the bytes of a window: bit i for byte i.
struct SWindow
{
  uint64_t blanks;    // IsBlank
  uint64_t ends;      // EndsWord
  uint64_t quotes;    // "
};

// White space: blank, tab, line feed, vertical tab, form feed, carriage return.
constexpr bool IsBlank(unsigned char c)
{
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// White space and the bytes that start a token of their own: ! " # ( ) , ; = { }
constexpr bool EndsWord(unsigned char c)
{
  switch (c)
  {
  case '!': case '"': case '#': case '(': case ')': case ',': case ';': case '=': case '{': case '}':
    return true;
  default:
    return IsBlank(c);
  }
}

struct SPortable
{
  template <bool (*Test)(unsigned char)>
  static unsigned Mask(unsigned char const* p)
  {
    unsigned mask = 0;
    for (int i = 0; i < BLOCK; ++i)
      mask |= static_cast<unsigned>(Test(p[i])) << i;
    return mask;
  }
  static bool IsQuote(unsigned char c) { return c == '"'; }

  static unsigned BlankMask(unsigned char const* p) { return Mask<IsBlank>(p); }
  static unsigned WordEndMask(unsigned char const* p) { return Mask<EndsWord>(p); }
  static unsigned WordEndCandidates(unsigned char const* p) { return WordEndMask(p); }
  static unsigned QuoteMask(unsigned char const* p) { return Mask<IsQuote>(p); }

  static SWindow Window(unsigned char const* p)
  {
    SWindow w{};
    for (int i = 0; i < WINDOW; ++i)
    {
      w.blanks |= static_cast<uint64_t>(IsBlank(p[i])) << i;
      w.ends |= static_cast<uint64_t>(EndsWord(p[i])) << i;
      w.quotes |= static_cast<uint64_t>(IsQuote(p[i])) << i;
    }
    return w;
  }

  static ptrdiff_t CountLineFeeds(unsigned char const* from, unsigned char const* to)
  {
    ptrdiff_t count = 0;
    for (; from < to; ++from)
      count += *from == '\n';
    return count;
  }
};

#if defined(__SSE2__)
struct SSse2
{
  static __m128i Load(unsigned char const* p) { return _mm_loadu_si128(reinterpret_cast<__m128i const*>(p)); }
  // The bytes from lo to lo + width.
  static __m128i InRange(__m128i v, char lo, char width)
  {
    __m128i t = _mm_sub_epi8(v, _mm_set1_epi8(lo));
    return _mm_cmpeq_epi8(_mm_min_epu8(t, _mm_set1_epi8(width)), t);
  }
  static __m128i Blanks(__m128i v)
  {
    // Tab to carriage return are the bytes whose distance from a tab, moved into the signed
    // order (plus 0x80), lies below -128 + 5.
    __m128i fromTab = _mm_add_epi8(v, _mm_set1_epi8(static_cast<char>(0x80 - '\t')));
    __m128i control = _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(-128 + 5)), fromTab);
    return _mm_or_si128(control, _mm_cmpeq_epi8(v, _mm_set1_epi8(' ')));
  }

  static unsigned BlankMask(unsigned char const* p)
  {
    return static_cast<unsigned>(_mm_movemask_epi8(Blanks(Load(p))));
  }
  static unsigned WordEndMask(unsigned char const* p)
  {
    __m128i v = Load(p);
    __m128i end = _mm_or_si128(InRange(v, '\t', '\r' - '\t'), InRange(v, ' ', '#' - ' '));
    end = _mm_or_si128(end, InRange(v, '(', ')' - '('));
    end = _mm_or_si128(end, _mm_cmpeq_epi8(v, _mm_set1_epi8(',')));
    // ; = { } are 3B 3D 7B 7D: with bit 6 set, each of the four is 7B or 7D, and no other byte.
    __m128i high = _mm_or_si128(v, _mm_set1_epi8(0x40));
    end = _mm_or_si128(end, _mm_cmpeq_epi8(high, _mm_set1_epi8('{')));
    end = _mm_or_si128(end, _mm_cmpeq_epi8(high, _mm_set1_epi8('}')));
    return static_cast<unsigned>(_mm_movemask_epi8(end));
  }
  static unsigned WordEndCandidates(unsigned char const* p)
  {
    __m128i v = Load(p);
    __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(',')), v);
    __m128i high = _mm_or_si128(v, _mm_set1_epi8(0x40));
    __m128i end = _mm_or_si128(_mm_cmpeq_epi8(high, _mm_set1_epi8('{')), _mm_cmpeq_epi8(high, _mm_set1_epi8('}')));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(low, end)));
  }
  static unsigned QuoteMask(unsigned char const* p)
  {
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(Load(p), _mm_set1_epi8('"'))));
  }

  static SWindow Window(unsigned char const* p)
  {
    SWindow w{};
    for (int b = 0; b < WINDOW / BLOCK; ++b)
    {
      __m128i v = Load(p + b * BLOCK);
      __m128i blanks = Blanks(v);
      // The word ends as WordEndMask makes them, with the blanks made once.
      __m128i ends = _mm_or_si128(blanks, InRange(v, '!', '#' - '!'));
      ends = _mm_or_si128(ends, InRange(v, '(', ')' - '('));
      ends = _mm_or_si128(ends, _mm_cmpeq_epi8(v, _mm_set1_epi8(',')));
      __m128i high = _mm_or_si128(v, _mm_set1_epi8(0x40));
      ends = _mm_or_si128(ends, _mm_cmpeq_epi8(high, _mm_set1_epi8('{')));
      ends = _mm_or_si128(ends, _mm_cmpeq_epi8(high, _mm_set1_epi8('}')));
      int shift = b * BLOCK;
      w.blanks |= static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(blanks))) << shift;
      w.ends |= static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(ends))) << shift;
      w.quotes |= static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('"'))))) << shift;
    }
    return w;
  }

  static ptrdiff_t CountLineFeeds(unsigned char const* from, unsigned char const* to)
  {
    ptrdiff_t count = 0;
    __m128i const feed = _mm_set1_epi8('\n');
    // Four blocks a round: a lane gains at most 4 a round, and is summed before it passes 255.
    while (to - from >= 4 * BLOCK)
    {
      ptrdiff_t rounds = (to - from) / (4 * BLOCK);
      if (rounds > 63)
        rounds = 63;
      __m128i lanes = _mm_setzero_si128();
      for (ptrdiff_t i = 0; i < rounds; ++i, from += 4 * BLOCK)
      {
        __m128i a = _mm_add_epi8(_mm_cmpeq_epi8(Load(from), feed), _mm_cmpeq_epi8(Load(from + BLOCK), feed));
        __m128i b = _mm_add_epi8(_mm_cmpeq_epi8(Load(from + 2 * BLOCK), feed), _mm_cmpeq_epi8(Load(from + 3 * BLOCK), feed));
        lanes = _mm_sub_epi8(lanes, _mm_add_epi8(a, b));
      }
      __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
      count += _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums));
    }
    for (; to - from >= BLOCK; from += BLOCK)
      count += std::popcount(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(Load(from), feed))));
    return count + SPortable::CountLineFeeds(from, to);
  }
};
using SFast = SSse2;
#else
using SFast = SPortable;
#endif

#if defined(TEXTSCAN_AVX2)
// Whether this processor (and the system, which keeps its registers) runs SAvx2: a look at
// what the start-up code found.
inline bool HasAvx2()
{
  return __builtin_cpu_supports("avx2");
}

// Each byte's classes as bits, looked up by its low half (one row) and its high half (the
// other) and kept where both rows have them: every class is a set of low halves within a
// set of high halves. Bytes from 0x80 have none (their high halves find no bit).
enum : unsigned char
{
  CLASS_CONTROL_BLANK = 0x01,  // tab to carriage return
  CLASS_SPACE = 0x02,
  CLASS_MARK = 0x04,           // ! " # ( ) ,
  CLASS_SEPARATOR = 0x08,      // ; = { }
  CLASS_QUOTE = 0x80,          // the top bit, which a byte mask takes as it is
};
struct alignas(32) SAvx2Rows
{
  unsigned char byLow[32], byHigh[32], lowHalf[32], blank[32];
  constexpr SAvx2Rows() : byLow{}, byHigh{}, lowHalf{}, blank{}
  {
    for (int c = 0; c < 0x80; ++c)
    {
      unsigned char lo = 0, hi = 0;
      if (c >= '\t' && c <= '\r')
        lo = hi = CLASS_CONTROL_BLANK;
      else if (c == ' ')
        lo = hi = CLASS_SPACE;
      else if (c == '!' || c == '"' || c == '#' || c == '(' || c == ')' || c == ',')
        lo = hi = static_cast<unsigned char>(CLASS_MARK | (c == '"' ? CLASS_QUOTE : 0));
      else if (c == ';' || c == '=' || c == '{' || c == '}')
        lo = hi = CLASS_SEPARATOR;
      for (int lane = 0; lane < 32; lane += 16)
      {
        byLow[lane + (c & 15)] |= lo;
        byHigh[lane + (c >> 4)] |= hi;
      }
    }
    for (int i = 0; i < 32; ++i)
    {
      lowHalf[i] = 15;
      blank[i] = CLASS_CONTROL_BLANK | CLASS_SPACE;
    }
  }
};
inline constexpr SAvx2Rows s_Avx2Rows{};

struct SAvx2
{
  [[gnu::target("avx2")]] static __m256i Row(unsigned char const (&row)[32])
  {
    return _mm256_load_si256(reinterpret_cast<__m256i const*>(row));
  }
  [[gnu::target("avx2")]] static __m256i Load(unsigned char const* p)
  {
    return _mm256_loadu_si256(reinterpret_cast<__m256i const*>(p));
  }

  // The same classes as SPortable::Window.
  [[gnu::target("avx2")]] static SWindow Window(unsigned char const* p)
  {
    // The compiler would make the rows of equal bytes in registers, instructions where an
    // operand from memory takes none: it is not told what the rows hold.
    SAvx2Rows const* rows = &s_Avx2Rows;
    asm("" : "+r"(rows));
    SAvx2Rows const& k = *rows;
    uint64_t others = 0, inWords = 0, quotes = 0;  // bytes that are no blanks, no word ends
    for (int h = 0; h < WINDOW / 32; ++h)
    {
      __m256i v = _mm256_loadu_si256(reinterpret_cast<__m256i const*>(p + h * 32));
      // pshufb looks up the low four bits of each byte, and gives 0 for a byte from 0x80.
      __m256i high = _mm256_and_si256(_mm256_srli_epi16(v, 4), Row(k.lowHalf));
      __m256i classes = _mm256_and_si256(_mm256_shuffle_epi8(Row(k.byLow), v), _mm256_shuffle_epi8(Row(k.byHigh), high));
      __m256i none = _mm256_setzero_si256();
      int shift = h * 32;
      others |= static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(
                    _mm256_cmpeq_epi8(_mm256_and_si256(classes, Row(k.blank)), none)))) << shift;
      inWords |= static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(classes, none)))) << shift;
      quotes |= static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(classes))) << shift;
    }
    return {~others, ~inWords, quotes};
  }

  // The same count as SFast::CountLineFeeds, 128 bytes a round.
  [[gnu::target("avx2")]] static ptrdiff_t CountLineFeeds(unsigned char const* from, unsigned char const* to)
  {
    ptrdiff_t count = 0;
    __m256i const feed = _mm256_set1_epi8('\n');
    constexpr int ROUND = 4 * 32;
    // A lane gains at most 4 a round, and is summed before it passes 255.
    while (to - from >= ROUND)
    {
      ptrdiff_t rounds = (to - from) / ROUND;
      if (rounds > 63)
        rounds = 63;
      __m256i lanes = _mm256_setzero_si256();
      for (ptrdiff_t i = 0; i < rounds; ++i, from += ROUND)
      {
        __m256i a = _mm256_add_epi8(_mm256_cmpeq_epi8(Load(from), feed), _mm256_cmpeq_epi8(Load(from + 32), feed));
        __m256i b = _mm256_add_epi8(_mm256_cmpeq_epi8(Load(from + 64), feed), _mm256_cmpeq_epi8(Load(from + 96), feed));
        lanes = _mm256_sub_epi8(lanes, _mm256_add_epi8(a, b));
      }
      __m256i sums = _mm256_sad_epu8(lanes, _mm256_setzero_si256());
      __m128i pairs = _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
      count += _mm_cvtsi128_si64(_mm_add_epi64(pairs, _mm_unpackhi_epi64(pairs, pairs)));
    }
    return count + SFast::CountLineFeeds(from, to);
  }
};
#endif
} // namespace TextScan
