#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>

#include "engine/foundation/textscan.h"
#include "scriptfixture.h"

// The text lexer classifies 64 bytes at a time and takes several tokens from one window of
// classes; these tests hold it to the byte-wise reading of the same text, with tokens across
// the windows' edges and across the refills of a buffered file.

TEST(TextScan, WindowClassesGiveThePortableBits)
{
#if defined(__SSE2__)
  auto same = [](TextScan::SWindow a, TextScan::SWindow b) {
    return a.blanks == b.blanks && a.ends == b.ends && a.quotes == b.quotes;
  };
  auto allSame = [&same](unsigned char const* window) {
    TextScan::SWindow portable = TextScan::SPortable::Window(window);
    bool held = same(TextScan::SSse2::Window(window), portable);
#if defined(TEXTSCAN_AVX2)
    if (TextScan::HasAvx2())
      held = held && same(TextScan::SAvx2::Window(window), portable);
#endif
    return held;
  };
  // Every byte value at every place, among word characters and among blanks, and random
  // mixes of the bytes at the edges of the classes.
  for (unsigned char filler : {'a', ' ', '\xFF'})
    for (int value = 0; value < 256; ++value)
      for (int at = 0; at < TextScan::WINDOW; ++at)
      {
        unsigned char window[TextScan::WINDOW];
        std::fill(std::begin(window), std::end(window), filler);
        window[at] = static_cast<unsigned char>(value);
        ASSERT_TRUE(allSame(window)) << value << " at " << at;
      }
  static unsigned char const edges[] = {0, 8, 9, 13, 14, 31, ' ', '!', '"', '#', '$', '\'', '(', ')', '*',
                                        ',', '-', ':', ';', '<', '=', '>', '[', '{', '|', '}', '~', 0x7F,
                                        0x80, 0xA2, 0xBB, 0xFB, 0xFD, 0xFF};
  std::mt19937 random(64);
  for (int round = 0; round < 2000; ++round)
  {
    unsigned char window[TextScan::WINDOW];
    for (unsigned char& b : window)
      b = edges[random() % std::size(edges)];
    ASSERT_TRUE(allSame(window)) << "round " << round;
  }
#else
  GTEST_SKIP() << "no vector scans on this processor";
#endif
}

TEST(TextScan, Avx2LineFeedCountGivesThePortableCount)
{
#if defined(TEXTSCAN_AVX2)
  if (!TextScan::HasAvx2())
    GTEST_SKIP() << "no AVX2 on this processor";
  // Ranges of every length around a round of 128 bytes and the points where the count sums
  // its lanes (every 63 rounds), from every alignment, over random bytes and over nothing but
  // line feeds (where a lane fills fastest).
  std::mt19937 random(128);
  std::vector<unsigned char> bytes(17000);
  for (bool allFeeds : {false, true})
  {
    for (unsigned char& b : bytes)
      b = allFeeds || random() % 3 == 0 ? '\n' : static_cast<unsigned char>(random());
    for (size_t length : {0, 1, 31, 32, 63, 64, 127, 128, 129, 255, 256, 1000, 8063, 8064, 8065, 8191, 16128, 16129, 16999})
      for (size_t from = 0; from < 33 && from + length <= bytes.size(); from += 8)
        ASSERT_EQ(TextScan::SAvx2::CountLineFeeds(&bytes[from], &bytes[from] + length),
                  TextScan::SPortable::CountLineFeeds(&bytes[from], &bytes[from] + length))
            << length << " from " << from << (allFeeds ? " of line feeds" : "");
  }
#else
  GTEST_SKIP() << "no AVX2 form on this processor";
#endif
}

namespace
{
using Traced = std::vector<std::tuple<int, std::string, int>>;

// Every token with the line the lexer stands on after it. Some tokens are handed back and
// taken again, and some next tokens peeked at, as a reader does: neither may move the input.
// With statements, each statement the lexer takes whole is taken so; its key and "=" are
// then traced with no line (UNKNOWN_LINE), as the lexer passes them without stopping.
constexpr int UNKNOWN_LINE = -1;
Traced Trace(CLexer* lexer, bool peeking, bool statements = false)
{
  std::unique_ptr<CLexer> owner(lexer);
  auto* text = dynamic_cast<CTextLexer*>(lexer);
  Traced out;
  for (int i = 0;; ++i)
  {
    int result = -1;
    if (statements && text != nullptr)
    {
      CToken key;
      result = text->TakeStatement(key);
      if (result >= 0)
      {
        out.emplace_back(key.GetKind(), key.GetString(), UNKNOWN_LINE);
        out.emplace_back(TOKEN_EQUALS, "=", UNKNOWN_LINE);
        // A value that is not there leaves the "=" as the current token.
        if (result == 0 && (!lexer->Tok()->Match(TOKEN_EQUALS) || lexer->Tok()->GetString() != std::string("=")))
          out.emplace_back(-1, "no = after a missing value", i);
      }
    }
    if (result < 0)
      result = lexer->Next();
    if (result == 0)
      break;
    out.emplace_back(lexer->Tok()->GetKind(), lexer->Tok()->GetString(), lexer->LineNumber());
    if (peeking && i % 3 == 0)
    {
      lexer->PutBack(result);
      if (lexer->Next() != result || std::get<1>(out.back()) != lexer->Tok()->GetString())
        out.emplace_back(-1, "lost by PutBack", i);
    }
    if (peeking && i % 5 == 0)
      lexer->Peek();
  }
  out.emplace_back(-2, "end", lexer->LineNumber());
  return out;
}

// Whether a trace agrees with the reference, a line not traced agreeing with any; the place
// of the first difference otherwise.
bool Agrees(Traced const& got, Traced const& expected, size_t& at)
{
  for (at = 0; at < got.size() && at < expected.size(); ++at)
  {
    auto const& [kind, text, line] = got[at];
    auto const& [wantKind, wantText, wantLine] = expected[at];
    if (kind != wantKind || text != wantText || (line != UNKNOWN_LINE && line != wantLine))
      return false;
  }
  return got.size() == expected.size();
}

std::string Word(std::mt19937& random, int length)
{
  static char const letters[] = "abcdefghijklmnopqrstuvwxyzABCXYZ_0123456789.-\xE9\xFF";
  std::string word;
  for (int k = 0; k < length; ++k)
    word += letters[random() % (sizeof letters - 1)];
  return word;
}

// Texts shaped like data files (indented statements, numbers, dates, quoted names), with the
// pieces that make the window give up a token: comments (also holding quotation marks),
// strings over lines and holding delimiters, words and strings of the lengths at the block,
// window and token limits, long blank runs, a quotation mark never closed, and the word
// characters among the bytes a vector scan takes for word ends.
std::string DataScript(std::mt19937& random, int pieces)
{
  static std::string const fixed[] = {
      "\tkey=value\n", "\t\tbase_tax=3.452\n", "date=1444.11.11\n", "name=\"Some Name\"\n", "owner = SWE\r\n",
      "{", "}", "=", " ", "\t", "\n", "\r\n", "# note \"quoted\" = {\n", "; x\n", "!\n", "#\n", "\xFF",
      "\"a { b = # c ; d\nnext line\"", "\"\"", "yes", "no", "-12", "a,b", "(1 2)", "x\"y\"z",
      // Word characters a vector scan may take for ends.
      "cost$=5", "it's", "$x", "\x01\x1f", "+5*2", "a%b&c", std::string(1, '\0'),
  };
  static int const lengths[] = {1, 2, 7, 15, 16, 17, 31, 32, 33, 47, 62, 63, 64, 65, 127, 128, 254, 255, 256, 300};
  std::string text;
  for (int i = 0; i < pieces; ++i)
  {
    switch (random() % 6)
    {
    case 0:
    case 1:
      text += fixed[random() % std::size(fixed)];
      break;
    case 2:
      text += Word(random, lengths[random() % std::size(lengths)]);
      text += random() % 2 == 0 ? " " : "=";
      break;
    case 3:
      text += "\"" + Word(random, lengths[random() % std::size(lengths)]) + "\"";
      break;
    case 4:
      text.append(random() % 8 == 0 ? 60 + random() % 80 : random() % 6, random() % 3 == 0 ? '\t' : ' ');
      break;
    default:
      text += Word(random, 1 + static_cast<int>(random() % 12)) + "=" + Word(random, 1 + static_cast<int>(random() % 8)) + "\n";
      break;
    }
  }
  switch (random() % 4)
  {
  case 0:
    text += "\"cut off inside a string";
    break;
  case 1:
    text += "# cut off inside a comment";
    break;
  case 2:
    text += "\"";
    break;
  default:
    break;
  }
  return text;
}
} // namespace

TEST(TextLexer, WindowsAgreeWithReadingByteByByte)
{
  // A plain disc file is read byte by byte: the reference. The same text from memory and from
  // a buffered file (several refills of its buffer) goes through the windows; a lead of 0 to
  // 69 bytes moves every token across the windows' edges from round to round.
  char pattern[] = "/tmp/textlexerwindow_testXXXXXX";
  char* folder = mkdtemp(pattern);
  ASSERT_NE(folder, nullptr);
  std::string path = std::string(folder) + "/script.txt";
  std::mt19937 random(20261216);
  for (int round = 0; round < 140; ++round)
  {
    std::string text = std::string(static_cast<size_t>(round % 70), round % 2 == 0 ? ' ' : '\n') +
                       DataScript(random, round % 10 == 9 ? 3000 : 100 + round * 5);
    {
      FILE* file = std::fopen(path.c_str(), "wb");
      ASSERT_NE(file, nullptr);
      std::fwrite(text.data(), 1, text.size(), file);
      std::fclose(file);
    }
    Traced expected = Trace(new CTextLexer(new CDiscFile(path.c_str(), false)), false);
    Traced expectedPeeking = Trace(new CTextLexer(new CDiscFile(path.c_str(), false)), true);
    SScriptInput input(text);
    struct
    {
      char const* what;
      Traced got;
      Traced const& expected;
    } const runs[] = {
        {"memory", Trace(input.Text(), false), expected},
        {"buffered", Trace(new CTextLexer(path.c_str()), false), expected},
        {"memory, peeking", Trace(input.Text(), true), expectedPeeking},
        {"buffered, peeking", Trace(new CTextLexer(path.c_str()), true), expectedPeeking},
    };
    for (auto const& run : runs)
    {
      size_t at = 0;
      while (at < run.got.size() && at < run.expected.size() && run.got[at] == run.expected[at])
        ++at;
      ASSERT_EQ(run.got, run.expected) << "round " << round << ", " << run.what << ", first difference at token " << at;
    }
    // Statements taken whole where the lexer can, token by token elsewhere (and wherever a
    // token has been peeked at).
    struct
    {
      char const* what;
      Traced got;
    } const statementRuns[] = {
        {"memory, statements", Trace(input.Text(), false, true)},
        {"buffered, statements", Trace(new CTextLexer(path.c_str()), false, true)},
        {"memory, statements and peeking", Trace(input.Text(), true, true)},
        {"buffered, statements and peeking", Trace(new CTextLexer(path.c_str()), true, true)},
    };
    for (auto const& run : statementRuns)
    {
      size_t at = 0;
      ASSERT_TRUE(Agrees(run.got, expected, at)) << "round " << round << ", " << run.what << ", first difference at token " << at;
    }
  }
  std::remove(path.c_str());
  rmdir(folder);
}

TEST(TextLexer, StatementKeysFollowNewDynamicKeywords)
{
  // A key taken with its statement gets its kind from the word cache, which must follow a
  // keyword registered while the text is read.
  std::string text;
  for (int i = 0; i < 20; ++i)
    text += "zqstatementkey=" + std::to_string(i) + "\n";
  SScriptInput input(text);
  std::unique_ptr<CTextLexer> lexer(input.Text());
  // The key of the next statement, taken whole where the lexer can and token by token
  // elsewhere; whether any was taken whole.
  bool anyWhole = false;
  auto nextKey = [&]() {
    CToken key;
    int taken = lexer->TakeStatement(key);
    if (taken > 0)
    {
      anyWhole = true;
      return key.GetKind();
    }
    EXPECT_EQ(taken, -1);
    EXPECT_EQ(lexer->Next(), 1);
    int kind = lexer->Tok()->GetKind();
    EXPECT_EQ(lexer->Next(), 1);
    EXPECT_EQ(lexer->Next(), 1);
    return kind;
  };
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(nextKey(), TOKEN_STRING) << i;
  EXPECT_TRUE(anyWhole);
  int id = CLexer::AddDynamicToken("ZQSTATEMENTKEY");
  for (int i = 5; i < 20; ++i)
    EXPECT_EQ(nextKey(), id) << i;
  CLexer::DestroyTokens();
}
