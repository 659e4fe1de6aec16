/*
 * Checks the table that ties keyword texts to token ids, in both directions. The lookup tree and
 * the id-to-text list are static members of the lexer, filled when a lexer is constructed and
 * shared by the tests. The fixture therefore tears them down and rebuilds them around each test,
 * so ids of dynamic keywords don't depend on test order.
 */
#include <gtest/gtest.h>

#include "engine/foundation/keywords.h"
#include "engine/foundation/lexer.h"

namespace
{
// Every test starts from the fixed table only, as a fresh process would.
class KeywordTable : public ::testing::Test
{
protected:
  void SetUp() override
  {
    CLexer::DestroyTokens();
    CLexer::_bIsInitialised = false;
    // Built only for what its constructor does to the static tables. The cast picks the file
    // constructor, as a bare null would also fit the one taking a path.
    CTextLexer warm(static_cast<CFile*>(nullptr));
  }
  void TearDown() override { CLexer::DestroyTokens(); }
};

int Lookup(char const* word)
{
  // The tree returns a pointer to the id, or null for an unknown word, reported here as -1.
  int* id = CLexer::_TokenTree.Get(word);
  return id != nullptr ? *id : -1;
}
} // namespace

TEST_F(KeywordTable, FixedTableHasItsEntriesInOrder)
{
  EXPECT_EQ(GetNoOfTokenTypes(), 1102);
  EXPECT_EQ(GetTokenType(0).GetKind(), 11);
  EXPECT_STREQ(GetTokenType(0).GetString(), "id");
  EXPECT_EQ(GetTokenType(1).GetKind(), 21);
  EXPECT_STREQ(GetTokenType(1).GetString(), "idtype");
  EXPECT_EQ(GetTokenType(1101).GetKind(), 1121);
  EXPECT_STREQ(GetTokenType(1101).GetString(), "args");
  // Entry 0 has id 11; from entry 1 on the id is 20 plus the index, so the last, 1101, has id
  // 1121.
  for (int i = 1; i < GetNoOfTokenTypes(); ++i)
    ASSERT_EQ(GetTokenType(i).GetKind(), 20 + i) << i;
  EXPECT_EQ(KW_province_id, 1022);
  EXPECT_EQ(KW_EMPTY, 194);
  EXPECT_STREQ(GetTokenType(194 - 20).GetString(), "");
}

TEST_F(KeywordTable, WordsAreFoundWithoutRegardToCase)
{
  EXPECT_EQ(Lookup("YES"), 432);
  EXPECT_EQ(Lookup("Yes"), 432);
  EXPECT_EQ(Lookup("yes"), 432);
  EXPECT_EQ(Lookup("no"), 433);
  EXPECT_EQ(Lookup("3dposition"), 172);
  EXPECT_EQ(Lookup("BASE_TAX"), 412);
  EXPECT_EQ(Lookup("catholic"), -1);
  // Every fixed keyword but the empty one is found under its own text.
  for (int i = 0; i < GetNoOfTokenTypes(); ++i)
  {
    if (GetTokenType(i).GetLength() == 0)
      continue;
    ASSERT_EQ(Lookup(GetTokenType(i).GetString()), GetTokenType(i).GetKind()) << GetTokenType(i).GetString();
  }
}

TEST_F(KeywordTable, DynamicKeywordsCountUpInOrderOfRegistration)
{
  EXPECT_EQ(CLexer::AddDynamicToken("catholic"), 1122);
  // Another spelling in upper and lower case returns the existing id, and the first spelling is
  // kept as its text. A fixed keyword likewise returns its own id.
  EXPECT_EQ(CLexer::AddDynamicToken("Catholic"), 1122);
  EXPECT_EQ(CLexer::AddDynamicToken("protestant"), 1123);
  EXPECT_EQ(CLexer::AddDynamicToken("province_id"), 1022);
  EXPECT_EQ(CLexer::GetString(1122), CString("catholic"));
  // The list is indexed by id, so a highest id of 1123 means 1124 entries.
  EXPECT_EQ(CLexer::_LookUp.GetSize(), 1124);
  EXPECT_EQ(Lookup("PROTESTANT"), 1123);

  // After a tear-down the ids start again at 1,122.
  CLexer::DestroyTokens();
  // The fixed table has to be filled again before a word is registered.
  CTextLexer again(static_cast<CFile*>(nullptr));
  EXPECT_EQ(CLexer::AddDynamicToken("orthodox"), 1122);
}

TEST_F(KeywordTable, IdToTextLookup)
{
  struct
  {
    int id;
    char const* text;
  } const cases[] = {
      {1, "="}, {2, "\""}, {3, "{"}, {4, "}"}, {8, ","}, {9, "#"}, {16, "\n"}, {17, "    "},
      {18, " "}, {12, ""}, {19, ""}, {7, ""}, {432, "yes"}, {11, "id"}, {1121, "args"},
      {1122, ""}, {-5, ""}, {100000, ""},
  };
  for (auto const& c : cases)
    EXPECT_EQ(CLexer::GetString(c.id), CString(c.text)) << c.id;
}

TEST_F(KeywordTable, SecondLexerDoesNotRebuildTheTree)
{
  int before = CLexer::_TokenTree.GetCount();
  CLexer::AddDynamicToken("catholic");
  CTextLexer second(static_cast<CFile*>(nullptr));
  // The one extra entry is the registered word: the second lexer neither drops it nor adds the
  // fixed words again.
  EXPECT_EQ(CLexer::_TokenTree.GetCount(), before + 1);
  EXPECT_EQ(Lookup("catholic"), 1122);
}
