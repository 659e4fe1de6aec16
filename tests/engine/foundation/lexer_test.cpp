#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <unistd.h>

#include "engine/foundation/textscan.h"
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

namespace
{
using Traced = std::vector<std::tuple<int, std::string, int>>;

// Every token with the line the lexer stands on after it.
Traced Trace(CLexer* lexer)
{
  std::unique_ptr<CLexer> owner(lexer);
  Traced out;
  while (lexer->GetTok() == 1)
    out.emplace_back(lexer->Tok()->GetKind(), lexer->Tok()->GetString(), lexer->LineNumber());
  return out;
}

// Texts made of the pieces the scanner must split: words of every length around its block
// widths, runs of blanks, line breaks, delimiters, comments, strings with line breaks, and
// control and high bytes and the other word characters a block scan may take for an end.
std::string RandomScript(std::mt19937& random, int pieces)
{
  static std::string const fixed[] = {"=", "{", "}", "(", ")", ",", "\"", "\n", "\r\n", "\t", "\v", "\f",
                                      "# note = {\n", "! x\n", ";\n", "\"two\nlines\"", "yes", "date",
                                      "base_tax", "-12", "3.500", "1444.11.11", "\x01", "\xE9\xFF", ":",
                                      "$", "+5", "it's", "a&b*c%", "<>", "|~", "\x7f", std::string(1, '\0')};
  std::string text;
  for (int i = 0; i < pieces; ++i)
  {
    switch (random() % 4)
    {
    case 0:
      text += fixed[random() % std::size(fixed)];
      break;
    case 1:
      text.append(random() % 40, ' ');
      break;
    case 2:
    {
      static char const letters[] = "abcdefghijklmnopqrstuvwxyzABCXYZ_0123456789.-";
      int length = static_cast<int>(random() % (random() % 8 == 0 ? 300 : 40)) + 1;
      for (int k = 0; k < length; ++k)
        text += letters[random() % (sizeof letters - 1)];
      break;
    }
    default:
      text += ' ';
      break;
    }
  }
  return text;
}
} // namespace

TEST(TextLexer, BulkScanAgreesWithReadingByteByByte)
{
  // A plain disc file has no ready bytes, so it is read by the byte-wise path; a memory file
  // is scanned in long stretches, a buffered file in 2,048-byte pieces whose ends cut tokens.
  char pattern[] = "/tmp/lexer_testXXXXXX";
  char* folder = mkdtemp(pattern);
  ASSERT_NE(folder, nullptr);
  std::string path = std::string(folder) + "/script.txt";
  std::mt19937 random(20261215);
  for (int round = 0; round < 120; ++round)
  {
    std::string text = RandomScript(random, round % 20 == 19 ? 12000 : 50 + round * 20);
    if (round % 7 == 3)
      text += "tail\xFF";  // a word ending in 0xFF at the very end
    {
      FILE* file = std::fopen(path.c_str(), "wb");
      ASSERT_NE(file, nullptr);
      std::fwrite(text.data(), 1, text.size(), file);
      std::fclose(file);
    }
    Traced expected = Trace(new CTextLexer(new CDiscFile(path.c_str(), false)));
    SScriptInput input(text);
    Traced memory = Trace(input.Text());
    Traced buffered = Trace(new CTextLexer(path.c_str()));
    for (Traced const* got : {&memory, &buffered})
    {
      size_t at = 0;
      while (at < got->size() && at < expected.size() && (*got)[at] == expected[at])
        ++at;
      ASSERT_EQ(*got, expected) << "round " << round << (got == &memory ? " memory" : " buffered")
                                << ", first difference at token " << at;
    }
  }
  std::remove(path.c_str());
  rmdir(folder);
}

TEST(TextLexer, WordKindsHoldWhenTheWordIsSeenAgain)
{
  // Keywords in any case at the lengths where the kind caches change their key (15, 16, 31,
  // 32 characters), next to words that share all but their last characters and words that
  // differ only in a zero byte; the second pass takes the kinds from the caches.
  std::string words;
  for (char const* word : {"graphicsSettings", "GRAPHICSSETTINGS", "graphicsSettingsX", "graphicsSetting",
                           "graphicsSettingx", "position", "POSITIONS", "positio", "yes", "Yes", "yesyesyesyesyesy"})
    words += std::string(word) + " ";
  for (int length : {15, 16, 31, 32, 33})
    words += std::string(static_cast<size_t>(length), 'k') + " " + std::string(static_cast<size_t>(length - 1), 'k') + "j ";
  words += std::string("yes\0 yes\0\0 ", 11);
  SScriptInput input(words + "\n" + words);
  std::unique_ptr<CLexer> lexer(input.Text());
  std::vector<int> kinds;
  while (lexer->GetTok() == 1)
  {
    kinds.push_back(lexer->Tok()->GetKind());
    EXPECT_EQ(lexer->Tok()->GetKind(), lexer->isMultiCharTok()) << lexer->Tok()->GetString();
  }
  ASSERT_EQ(kinds.size(), 2u * 23u);
  EXPECT_TRUE(std::equal(kinds.begin(), kinds.begin() + 23, kinds.begin() + 23));
  EXPECT_NE(LexText("graphicsSettings")[0].first, TOKEN_STRING);
}

TEST(TextScan, BlockScansGiveThePortableBits)
{
#if defined(__SSE2__)
  using Fast = TextScan::SSse2;
  using Portable = TextScan::SPortable;
  // Every byte value at every place of a block, among word characters and among blanks.
  for (unsigned char filler : {'a', ' ', '\xFF'})
    for (int value = 0; value < 256; ++value)
      for (int at = 0; at < TextScan::BLOCK; ++at)
      {
        unsigned char block[TextScan::BLOCK];
        std::fill(std::begin(block), std::end(block), filler);
        block[at] = static_cast<unsigned char>(value);
        ASSERT_EQ(Fast::BlankMask(block), Portable::BlankMask(block)) << value << " at " << at;
        ASSERT_EQ(Fast::QuoteMask(block), Portable::QuoteMask(block)) << value << " at " << at;
        // The candidates hold every word end, and besides those only the bytes up to ','.
        unsigned ends = Portable::WordEndMask(block);
        unsigned candidates = Fast::WordEndCandidates(block);
        ASSERT_EQ(candidates & ends, ends) << value << " at " << at;
        for (int i = 0; i < TextScan::BLOCK; ++i)
        {
          if ((candidates & ~ends) >> i & 1)
          {
            ASSERT_LE(block[i], ',') << value << " at " << at;
          }
        }
      }
  // Line feeds counted over ranges of every length up to past the points where the vector
  // count sums its lanes, from every alignment, over random bytes and over nothing but line
  // feeds (where a lane fills fastest).
  std::mt19937 random(7);
  std::vector<unsigned char> bytes(9000);
  for (bool allFeeds : {false, true})
  {
    for (unsigned char& b : bytes)
      b = allFeeds || random() % 3 == 0 ? '\n' : static_cast<unsigned char>(random());
    for (size_t length : {0, 1, 15, 16, 17, 63, 64, 65, 255, 4031, 4032, 4033, 4080, 4095, 4096, 4097, 8065, 8999})
      for (size_t from = 0; from < 2 && from + length <= bytes.size(); ++from)
        ASSERT_EQ(Fast::CountLineFeeds(&bytes[from], &bytes[from] + length),
                  Portable::CountLineFeeds(&bytes[from], &bytes[from] + length))
            << length << (allFeeds ? " of line feeds" : "");
  }
#else
  GTEST_SKIP() << "no vector scans on this processor";
#endif
}
