#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "scriptfixture.h"

namespace
{
using Tokens = std::vector<std::pair<int, std::string>>;

Tokens LexAll(CLexer* lexer)
{
  Tokens out;
  while (lexer->GetTok() == 1)
    out.emplace_back(lexer->Tok()->GetKind(), lexer->Tok()->GetString());
  return out;
}

Tokens LexText(std::string const& text)
{
  SScriptInput input(text);
  std::unique_ptr<CLexer> lexer(input.Text());
  return LexAll(lexer.get());
}

Tokens LexBinary(std::string const& bytes, bool* error = nullptr)
{
  SScriptInput input(bytes);
  std::unique_ptr<CLexer> lexer(input.Binary());
  Tokens out = LexAll(lexer.get());
  if (error != nullptr)
    *error = lexer->HasInputError();
  return out;
}
} // namespace

TEST(TextLexer, SplitsStatementsWithoutBlanks)
{
  Tokens expected = {{15, "a"}, {1, "="}, {15, "b"}, {3, "{"}, {15, "c"}, {4, "}"}};
  EXPECT_EQ(LexText("a=b{c}"), expected);
  EXPECT_EQ(LexText(" a = b { c } "), expected);
}

TEST(TextLexer, ClassifiesWords)
{
  Tokens expected = {
      {12, "1444.11.11"}, {12, "-0.5"}, {12, "-"}, {12, ".5"}, {432, "YES"}, {15, "yes"},
      {12, "3dposition"}, {412, "Base_Tax"}, {15, "SWE"}, {15, "a.b"},
  };
  EXPECT_EQ(LexText("1444.11.11 -0.5 - .5 YES \"yes\" 3dposition Base_Tax SWE a.b"), expected);
}

TEST(TextLexer, CommentsRunToTheEndOfTheLine)
{
  Tokens expected = {{15, "a"}, {15, "b"}, {15, "c"}};
  EXPECT_EQ(LexText("a # x = y\nb ! z\n; w\nc ;last line without break"), expected);
  EXPECT_TRUE(LexText("# only a comment").empty());
  EXPECT_TRUE(LexText("").empty());
  EXPECT_TRUE(LexText(" \r\n\t ").empty());
}

TEST(TextLexer, StringsKeepWhatStandsBetweenTheQuotes)
{
  Tokens expected = {{15, "a b # = {\nline \\n"}, {15, "zz"}};
  EXPECT_EQ(LexText("\"a b # = {\nline \\n\" zz"), expected);
  // A string cut off by the end of the input keeps what was read.
  Tokens cut = {{15, "open"}};
  EXPECT_EQ(LexText("\"open"), cut);
}

TEST(TextLexer, LastTokenWithoutLineBreakIsDelivered)
{
  Tokens expected = {{15, "a"}, {1, "="}, {12, "5"}};
  EXPECT_EQ(LexText("a=5"), expected);
  Tokens brace = {{15, "a"}, {1, "="}, {3, "{"}, {4, "}"}};
  EXPECT_EQ(LexText("a={}"), brace);
}

TEST(TextLexer, ByteOrderMarkAndHighBytesAreWordCharacters)
{
  Tokens expected = {{15, "\xEF\xBB\xBFname"}, {15, "caf\xE9\xFF"}};
  EXPECT_EQ(LexText("\xEF\xBB\xBFname caf\xE9\xFF"), expected);
}

TEST(TextLexer, OverlongWordsAndStringsAreCutWithoutLosingPlace)
{
  std::string longWord(400, 'w');
  std::string longString(400, 's');
  Tokens tokens = LexText(longWord + "=\"" + longString + "\" next");
  ASSERT_EQ(tokens.size(), 4u);
  EXPECT_EQ(tokens[0].second, std::string(255, 'w'));
  EXPECT_EQ(tokens[1].first, 1);
  EXPECT_EQ(tokens[2].second, std::string(255, 's'));
  EXPECT_EQ(tokens[3].second, "next");
}

TEST(TextLexer, PeekReadsAheadOnce)
{
  SScriptInput input("a b");
  std::unique_ptr<CLexer> lexer(input.Text());
  EXPECT_STREQ(lexer->Peek()->GetString(), "a");
  EXPECT_STREQ(lexer->Peek()->GetString(), "a");
  EXPECT_EQ(lexer->GetTok(), 1);
  EXPECT_STREQ(lexer->Tok()->GetString(), "a");
  EXPECT_EQ(lexer->GetTok(), 1);
  EXPECT_STREQ(lexer->Tok()->GetString(), "b");
  EXPECT_EQ(lexer->Peek()->GetKind(), TOKEN_END);
  EXPECT_EQ(lexer->GetTok(), 0);
}

TEST(TextLexer, LineNumbersFollowTheFile)
{
  SScriptInput input("a\r\nb\n\nc");
  std::unique_ptr<CLexer> lexer(input.Text());
  lexer->GetTok();
  EXPECT_EQ(lexer->LineNumber(), 1);
  lexer->GetTok();
  EXPECT_EQ(lexer->LineNumber(), 2);
  lexer->GetTok();
  EXPECT_EQ(lexer->LineNumber(), 4);
}

TEST(BinaryLexer, DecodesTypedTokens)
{
  Tokens expected = {{11, "id"}, {1, "="}, {12, "5"}};
  EXPECT_EQ(LexBinary(Bytes({0x0B, 0, 0x01, 0, 0x0C, 0, 5, 0, 0, 0})), expected);

  struct
  {
    std::vector<int> bytes;
    int kind;
    char const* text;
  } const cases[] = {
      {{0x14, 0, 0xFF, 0xFF, 0xFF, 0xFF}, 12, "4294967295"},
      {{0x0C, 0, 0xFF, 0xFF, 0xFF, 0xFF}, 12, "-1"},
      {{0x0F, 0, 3, 0, 'a', 'b', 'c'}, 15, "abc"},
      {{0x0F, 0, 0, 0}, 15, ""},
      {{0x0E, 0, 1}, 14, "yes"},
      {{0x0E, 0, 0}, 14, "no"},
      {{0xB0, 0x01}, 432, "yes"},
      {{0x0D, 0, 0x00, 0x00, 0xC0, 0x3F}, 13, "1.5"},
      {{0x0D, 0, 0xCD, 0xCC, 0xCC, 0x3D}, 13, "0.100000001"},
  };
  for (auto const& c : cases)
  {
    bool error = true;
    Tokens tokens = LexBinary(Bytes(c.bytes), &error);
    ASSERT_EQ(tokens.size(), 1u) << c.text;
    EXPECT_EQ(tokens[0].first, c.kind) << c.text;
    EXPECT_EQ(tokens[0].second, c.text);
    EXPECT_FALSE(error) << c.text;
  }
}

TEST(BinaryLexer, RefusesInputNoWriterProduces)
{
  struct
  {
    char const* what;
    std::vector<int> bytes;
  } const cases[] = {
      {"unknown id", {0x03, 0, 0xFF, 0x7F}},
      {"id zero", {0x00, 0x00}},
      {"unused kind 7", {0x07, 0x00}},
      {"bad boolean", {0x0E, 0, 2}},
      {"integer cut off", {0x0C, 0, 1, 2}},
      {"float cut off", {0x0D, 0}},
      {"string cut off", {0x0F, 0, 9, 0, 'a'}},
      {"string too long", {0x0F, 0, 0x00, 0x01}},
      {"half a kind", {0x03, 0, 0x04}},
  };
  for (auto const& c : cases)
  {
    bool error = false;
    LexBinary(Bytes(c.bytes), &error);
    EXPECT_TRUE(error) << c.what;
  }
}
