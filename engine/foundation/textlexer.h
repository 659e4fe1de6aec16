#pragma once
// The text encoding: keywords, numbers, words and quoted strings separated by white space,
// the single-character tokens = " { } ( ) , and comments from # ! or ; to the end of the line.
// There are no escapes: a string runs to the next quotation mark. Every number, whatever its
// notation (3, -0.5, .5, a date 1444.11.11), is a kind-12 token whose text the reader converts
// as its target requires; a word that is a keyword, in any case, gets the keyword's id.
// Words and strings longer than a token holds are cut; the rest is read and dropped.

#include <cstdint>
#include <memory>

#include "engine/foundation/lexer.h"

namespace TextScan
{
struct SWindow;
}

class CTextLexer : public CLexer
{
public:
  // Opens the named file for reading; throws CFileException when it cannot be opened.
  explicit CTextLexer(CString const& fileName);
  // Reads an open file and takes ownership of it.
  explicit CTextLexer(CFile* input);

  int GetTok() override;
  bool IsBinary() const override { return false; }
  // The common statement in one call, for a reader that has nothing peeked at: a word or
  // number of fewer than 16 characters as the key, whose kind the word cache knows, then "=",
  // both in the window. The key goes into key (which must not be the current token) as the
  // current token would have held it, the value into the current token as GetTok takes it,
  // and GetTok's result for the value is answered; a value that is not there leaves "=" as
  // the current token, as GetTok would. -1, with nothing taken, for any other input.
  int TakeStatement(CToken& key);

private:
  // Recent words and their kinds, valid while the keyword tree is unchanged. A key is the
  // word's bytes, zero beyond its length, with the length in its last byte; a key of zeros
  // (length 0, which no word has) marks an empty entry. An entry fills a power of two, so
  // that finding one is a shift.
  template <int WORDS, int SIZE>
  struct SWordCache
  {
    static constexpr int MAX_WORD = WORDS * 8 - 1;
    struct alignas(WORDS * 16) SEntry
    {
      uint64_t key[WORDS];
      int32_t kind;
    };
    SEntry entries[SIZE];
  };
  static constexpr int SHORT_SIZE = 1024;
  struct SWordKinds
  {
    SWordCache<2, SHORT_SIZE> shortWords;  // up to 15 characters
    SWordCache<4, 256> longWords;    // up to 31
  };

  // The next byte, or -1 at the end of the input (a byte 0xFF is a character).
  int NextChar();
  // A token from the input's ready bytes: 1 or 0 as GetTok, -1 when the rest of the token
  // is left to ReadByChar; inComment then tells that a comment is open.
  int ScanReady(bool& inComment);
  // The token read character by character.
  int ReadByChar(bool inComment);
  // isMultiCharTok of the current token, through the word caches.
  int WordKind();
  // The same for a word that does not start a number.
  int KeywordKind(int length);
  template <int WORDS, int SIZE>
  int CachedKind(SWordCache<WORDS, SIZE>& cache, int length);
  // Whether a window opened at p has the bytes it needs: two windows' worth are ready there.
  bool WindowFits(unsigned char const* p) const;
  // Keeps the classes of the 64 bytes from p, which must be at a token's start or before it
  // with only blanks between, as the window; returns its starts (none for blanks only).
  uint64_t KeepWindow(unsigned char const* p, TextScan::SWindow const& classes);
  // The next token from the window at `window` with its starts (some left); TakeFromNewWindow
  // opens one at p first (in blocks when none fits there).
  // With VALUE, as the value of a statement whose "=" TakeStatement has found, the input not
  // yet moved past it.
  template <bool VALUE = false>
  int TakeFromWindow(unsigned char const* window, uint64_t starts);
  [[gnu::noinline]] int TakeFromNewWindow(unsigned char const* p);
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  // The same, with the classes made by AVX2 (the caller knows the processor has it).
  [[gnu::noinline, gnu::target("avx2")]] int TakeFromNewWindowAvx2(unsigned char const* p);
#endif
  // A word or string of 16 or more characters from the window: its text of the given length
  // from `from`, and the kind, or -1 for the kind of the word.
  [[gnu::noinline]] int TakeWindowText(unsigned char const* from, int length, int kind);
  // The token from p, scanned in blocks of 16 bytes, without the window.
  [[gnu::noinline]] int TakeInBlocks(unsigned char const* p);
  // The rest of the token after the scan in blocks stopped.
  [[gnu::noinline]] int ReadRest();
  // A string whose closing quotation mark is not in the block at first.
  [[gnu::noinline]] int TakeLongString(unsigned char const* first, unsigned char const* end);
  // A word that does not end within the block at p.
  [[gnu::noinline]] int TakeLongWord(unsigned char const* p, unsigned char const* end, bool isNumber);
  // The kind of a word of fewer than 16 characters at p, with 16 bytes readable there, when
  // the short-word cache holds it; false when it does not (always for a number, which no
  // entry holds).
  bool FindShortKind(unsigned char const* p, int length, int& kind) const;
  // Sets the kind of the current word of fewer than 16 characters, starting at p with 16
  // bytes readable, that does not start a number; returns 1.
  int DeliverShortKind(unsigned char const* p, int length);
  // TakeStatement from the window at `window` with its starts (some left); with REOPEN, a
  // statement that runs past it is tried once more in a window opened at its key.
  template <bool REOPEN>
  int TakeStatementFrom(unsigned char const* window, uint64_t starts, CToken& key);
  // TakeStatement in a window opened at p, at a token's start or before it with only blanks
  // between; -1 when none fits there.
  [[gnu::noinline]] int TakeStatementFromNewWindow(unsigned char const* p, CToken& key);
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  [[gnu::noinline, gnu::target("avx2")]] int TakeStatementFromNewWindowAvx2(unsigned char const* p, CToken& key);
#endif
  // TakeFromNewWindow and TakeInBlocks for TakeStatement's value at p, or before it with
  // only blanks between, which the input has not been moved to yet: "=" is left as the
  // current token when there is none.
  [[gnu::noinline]] int TakeValueFromNewWindow(unsigned char const* p);
  [[gnu::noinline]] int TakeValueInBlocks(unsigned char const* p);
  // A value read's result; at the end of the input "=" is made the current token, as it is
  // after a statement whose value is missing.
  int EqualsWhenEnded(int result);
  // Makes the current token the word or number of fewer than 16 characters at p, with 16
  // bytes readable there; returns 1.
  int DeliverShortWord(unsigned char const* p, int length, bool isNumber);
  [[gnu::noinline]] int DeliverKindSlowly();
  // The caches, emptied when the keyword tree has changed.
  SWordKinds& RefreshKinds();

  // The input the scan reads its ready bytes from: a stand-in with none when there is no
  // input, so that the scan needs no test for it.
  CFile* m_pScan;
  // The keyword tree's generation the caches hold kinds for; another value while there are
  // no caches.
  int m_nKindsGeneration;
  std::unique_ptr<SWordKinds> m_pWordKinds;

  // The window: the classes of the 64 ready bytes from m_pWindow, bit i for byte i. The starts
  // are those of the tokens not taken from it yet (and bytes inside a string, dropped as the
  // string is taken); a word ends at the first word end after its start, a string at the next
  // quotation mark. The window holds while the input's ready range is the one it was made in:
  // the lexer alone reads its input, and sets the starts to none before any read that may
  // change the range (builds with assertions check the range's fills). Each token then costs
  // a few operations on these masks, and the next token's place does not wait for this one's
  // bytes.
  unsigned char const* m_pWindow = nullptr;
  uint64_t m_nStarts = 0;
  uint64_t m_nEnds = 0;
  uint64_t m_nQuotes = 0;
  [[maybe_unused]] uint32_t m_nWindowFills = 0;  // the input's ReadyFills when the window was made
};
