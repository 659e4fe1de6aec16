#pragma once
// The fixed keyword table: 1,102 keywords with fixed ids, entered into the lexer's keyword tree
// when the first lexer is made (engine/foundation/lexer.h). Every persistent class switches on
// these ids in its ReadMember, and the binary encoding of the script format carries them as
// 16-bit numbers, so the ids are part of the wire format and never change. Entry 0 is id 11
// "id"; entries 1 to 1,101 are ids 21 to 1,121. Rule databases add dynamic keywords from 1,122
// upward (CLexer::AddDynamicToken). Keywords are unique without regard to case; id 194 is the
// empty keyword, and the three that begin with a digit can only be used through their ids.
// Both the ids and the table are expanded from one list, engine/foundation/keywordlist.inc.

#include "engine/foundation/token.h"

// The keyword ids by name, for the ReadMember switches. The empty keyword 194 is KW_EMPTY.
enum EKeyword : int
{
#define KEYWORD(id, word) KW_##word = id,
#define KEYWORD_TEXT(id, name, text) KW_##name = id,
#include "engine/foundation/keywordlist.inc"
#undef KEYWORD
#undef KEYWORD_TEXT
};

namespace keyword_detail
{
inline constexpr int FIXED_IDS[] = {
#define KEYWORD(id, word) id,
#define KEYWORD_TEXT(id, name, text) id,
#include "engine/foundation/keywordlist.inc"
#undef KEYWORD
#undef KEYWORD_TEXT
};

constexpr int HighestFixedId()
{
  int highest = 0;
  for (int id : FIXED_IDS)
    highest = id > highest ? id : highest;
  return highest;
}
} // namespace keyword_detail

// The number of fixed keywords.
constexpr int KEYWORD_COUNT = static_cast<int>(sizeof keyword_detail::FIXED_IDS / sizeof keyword_detail::FIXED_IDS[0]);
// The highest fixed id; dynamic keywords start one above it.
constexpr int KEYWORD_LAST_FIXED = keyword_detail::HighestFixedId();
static_assert(KEYWORD_COUNT == 1102 && KEYWORD_LAST_FIXED == 1121, "the fixed ids are part of the wire format");

// The table; its entries' kinds are the ids and their texts the keywords.
extern const CToken tokDescriptor[KEYWORD_COUNT];

// 1,102: the number of entries of tokDescriptor.
int GetNoOfTokenTypes();
// The entry at a position from 0 to 1,101 (not checked).
CToken const& GetTokenType(int index);
