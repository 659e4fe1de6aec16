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

class CTextLexer : public CLexer
{
public:
  // Opens the named file for reading; throws CFileException when it cannot be opened.
  explicit CTextLexer(CString const& fileName);
  // Reads an open file and takes ownership of it.
  explicit CTextLexer(CFile* input);

  int GetTok() override;
  bool IsBinary() const override { return false; }

private:
  // Recent words and their kinds, valid while the keyword tree is unchanged.
  struct SWordCache
  {
    static constexpr int SIZE = 512;  // a power of two
    static constexpr int MAX_WORD = 32;
    static constexpr int WORDS = MAX_WORD / 8;
    struct SEntry
    {
      uint64_t text[WORDS] = {};  // the word's bytes, zero beyond its length
      int32_t kind = 0;
      int32_t length = -1;  // -1: empty
    };
    int generation = -1;
    int treeCount = -1;
    void const* treeRoot = nullptr;
    SEntry entries[SIZE];
  };

  // The next byte, or -1 at the end of the input (a byte 0xFF is a character).
  int NextChar();
  // A token from the input's ready bytes: 1 or 0 as GetTok, -1 when the rest of the token
  // is left to ReadByChar; inComment then tells that a comment is open.
  int ScanReady(bool& inComment);
  // The token read character by character.
  int ReadByChar(bool inComment);
  // isMultiCharTok through the word cache.
  int WordKind();

  std::unique_ptr<SWordCache> m_pWordCache;
};
