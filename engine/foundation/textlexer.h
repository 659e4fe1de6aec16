#pragma once
// The text encoding: keywords, numbers, words and quoted strings separated by white space,
// the single-character tokens = " { } ( ) , and comments from # ! or ; to the end of the line.
// There are no escapes: a string runs to the next quotation mark. Every number, whatever its
// notation (3, -0.5, .5, a date 1444.11.11), is a kind-12 token whose text the reader converts
// as its target requires; a word that is a keyword, in any case, gets the keyword's id.
// Words and strings longer than a token holds are cut; the rest is read and dropped.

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
  // The next byte, or -1 at the end of the input (a byte 0xFF is a character).
  int NextChar();
};
