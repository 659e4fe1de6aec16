/*
 * Expands the keyword list into a table initialised at compile time, so static constructors
 * elsewhere may already read it.
 */
#include "engine/foundation/keywords.h"

constinit const CToken tokDescriptor[KEYWORD_COUNT] = {
#define KEYWORD(id, word) CToken(id, #word),
#define KEYWORD_TEXT(id, name, text) CToken(id, text),
#include "engine/foundation/keywordlist.inc"
#undef KEYWORD
#undef KEYWORD_TEXT
};

int GetNoOfTokenTypes()
{
  return KEYWORD_COUNT;
}

CToken const& GetTokenType(int index)
{
  return tokDescriptor[index];
}
