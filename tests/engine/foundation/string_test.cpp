/*
 * Checks what callers can observe of CString: construction, assignment, searching, cutting, case
 * changes, number reading and streaming. Most tests hold a table of inputs with literal results,
 * while number formatting and integer reading are compared with the standard streams, which serve
 * as the reference. The tests build their own strings and share no changing state, so their order
 * does not matter. Counted text is a recurring concern: a zero byte is an ordinary character
 * wherever a count is given.
 */
#include "engine/foundation/string.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <iomanip>
#include <sstream>
#include <string>
#include <stdexcept>
#include <vector>

namespace
{
// Turns the array into standard strings so that a single EXPECT_EQ compares number, order and
// content of the pieces. Empty pieces are kept, because the split tests depend on them.
std::vector<std::string> Pieces(CArray<CString> const& array)
{
  std::vector<std::string> out;
  for (CString const& s : array)
    out.push_back(s.GetString());
  return out;
}
}

// Each byte is added and the sum multiplied by 61, modulo 2^32. For "abc": 97 * 61 = 5917, (5917 +
// 98) * 61 = 366915, (366915 + 99) * 61 = 22387854. The byte E9 counts as -23, giving -1403, which
// wraps to 4294965893.
TEST(String, HashIsSignedByteTimes61In32Bits)
{
  struct Case { CString text; uint32_t hash; };
  Case const cases[] = {
    {"", 0u},
    {"a", 5917u},
    {"abc", 22387854u},
    {CString("\xE9"), 4294965893u}, // a byte of 128 or more adds as a negative number
  };
  for (Case const& c : cases)
    EXPECT_EQ(c.text.GetHashValue(), c.hash) << c.text;
  EXPECT_NE(CString("ABC").GetHashValue(), CString("abc").GetHashValue());
}

// Capitals precede small letters because B is 66 and a is 97. E9 is 233 here and follows z at 122;
// compared as a signed char it would be -23 and come first. The hash, by contrast, takes bytes as
// signed.
TEST(String, ComparisonIsCaseSensitiveUnsignedByteOrder)
{
  EXPECT_TRUE(CString("abc") == "abc");
  EXPECT_TRUE(CString("abc") != "ABC");
  EXPECT_TRUE(CString("B") < CString("a"));
  EXPECT_TRUE(CString("ab") < CString("abc"));          // a proper prefix first
  EXPECT_TRUE(CString("z") < CString("\xE9"));          // bytes compare unsigned
  EXPECT_FALSE(CString("abc") < CString("abc"));
}

// Without a second argument a float gets six significant digits, and an exponent once the value
// reaches 1e6 or drops below 1e-4. A second argument asks for that many fixed decimals.
TEST(String, NumberConstructorsWriteAsTheDefaultStream)
{
  struct Case { CString made; char const* text; };
  Case const cases[] = {
    {CString(-3), "-3"},
    {CString(0), "0"},
    {CString(4000000000u), "4000000000"},
    {CString(-2147483647 - 1), "-2147483648"},
    {CString(2147483647), "2147483647"},
    {CString('x'), "x"},
    {CString(0.5f), "0.5"},
    {CString(1234567.0f), "1.23457e+06"},
    {CString(0.0001f), "0.0001"},
    {CString(0.00001f), "1e-05"},
    {CString(100.0f), "100"},
    {CString(2.5f, 2), "2.50"},
    {CString(2.5f, 0), "2"},   // to nearest even in the C library's rounding of the exact tie
    {CString(2.7f, 0), "3"},
    {CString(CFixedPoint::FromRaw(1005), 2), "1.00"}, // passes through a float
    {CString(CFixedPoint(1.5f)), "1.5"},
  };
  for (Case const& c : cases)
    EXPECT_EQ(c.made.GetString(), c.text);

  // The extremes as the stream writes them: limits, signed zero, infinities, NaN, and fixed
  // widths past the short buffer and below zero.
  auto stream = [](auto const& write) {
    // A fresh stream for every call keeps std::fixed and the precision of one case from leaking
    // into the next.
    std::ostringstream text;
    write(text);
    return text.str();
  };
  for (int value : {INT_MIN, INT_MAX})
    EXPECT_EQ(CString(value).GetString(), stream([&](std::ostream& o) { o << value; }));
  // 999999.5 sits on an edge: rounding to six digits carries it to 1e+06, so the choice of
  // notation must follow the rounding.
  for (float value : {-0.0f, FLT_MAX, -FLT_MAX, FLT_MIN, 1e-45f, HUGE_VALF, -HUGE_VALF, NAN, 0.1f, 999999.5f})
  {
    EXPECT_EQ(CString(value).GetString(), stream([&](std::ostream& o) { o << static_cast<double>(value); })) << value;
    // FLT_MAX has 39 digits before the point, so 120 decimals make 160 characters, and 161 with a
    // minus sign. For the precision of -1 the stream's own answer is the reference.
    for (int decimals : {-1, 0, 3, 9, 120})
      EXPECT_EQ(CString(value, decimals).GetString(), stream([&](std::ostream& o) {
                  o << std::fixed << std::setprecision(decimals) << static_cast<double>(value);
                })) << value << " with " << decimals;
  }
}

TEST(String, CountedAndNulCharacterConstruction)
{
  CString counted("ab\0cd", 5);
  EXPECT_EQ(counted.GetSize(), 5);
  // The comparison as a C string ends at the zero byte at index 2, though the size is 5.
  EXPECT_STREQ(counted.GetCharPtr(), "ab");
  // A zero character makes a text of size one, not an empty one.
  CString nul('\0');
  EXPECT_EQ(nul.GetSize(), 1);
  CString wide(L"abc", 2);
  EXPECT_EQ(wide.GetString(), "ab");
}

TEST(String, AssignTakesTheCountedTextAsTheConstructorDoes)
{
  // Starting from a longer text shows that Assign leaves no tail of the old content behind.
  CString text("a text longer than any inline room");
  text.Assign("ab\0cd", 5);
  EXPECT_EQ(text, CString("ab\0cd", 5));
  // A negative count gives an empty text; the string is not measured up to its terminator.
  text.Assign("xyz", -1);
  EXPECT_TRUE(text.IsEmpty());
  std::string longer(300, 'q');
  text.Assign(longer.data(), 300);
  EXPECT_EQ(text.GetString(), longer);
}

// The short form copies a fixed 15 bytes and cuts the string back: whatever follows the count
// in the buffer and whatever the string held before, the text is the counted one.
TEST(String, AssignShortTakesTheCountedTextAsAssignDoes)
{
  // The buffer spans 27 bytes, so a fixed copy of 15 stays inside it even when count is 0. A
  // caller of AssignShort must likewise offer 15 readable bytes. The zero at index 3 shows that
  // larger counts do not stop there.
  char const buffer[] = "abc\0efghijklmnopqrstuvwxyz";
  // The held texts are 0, 2, 15 and 40 characters long: below, at and beyond the length of the
  // fixed copy.
  std::string const before[] = {"", "xy", "fifteen chars..", std::string(40, 'h')};
  for (std::string const& held : before)
  {
    for (int count = 0; count <= CString::SHORT_ROOM; ++count)
    {
      SCOPED_TRACE(std::to_string(held.size()) + " held, count " + std::to_string(count));
      CString shortly(held);
      shortly.AssignShort(buffer, count);
      CString plainly(held);
      plainly.Assign(buffer, count);
      EXPECT_EQ(shortly, plainly);
      EXPECT_EQ(shortly.GetSize(), count);
      // The fixed copy may have put buffer bytes at this position, so the terminator has to be
      // written after it.
      EXPECT_EQ(shortly.GetCharPtr()[count], '\0');
    }
  }
}

TEST(String, WideTextNeverHoldsUndefinedBytes)
{
  // The default locale cannot represent every wide character; what it cannot is replaced.
  CString wide(L"a\x4E2D" L"b", 3);
  // The literal is split before b because a hex escape takes in every hex digit that follows, and
  // b is one. The replaced character still takes up one place, so b stays at index 2.
  EXPECT_EQ(wide.GetSize(), 3);
  EXPECT_EQ(wide[0u], 'a');
  EXPECT_EQ(wide[2u], 'b');
  EXPECT_EQ(CString::ToAnsiString(L"xyz"), "xyz");
}

// The second argument is the first index examined: from 2 the b at 1 is passed over and the one at
// 4 found. A start at or beyond the size yields -1, not an error.
TEST(String, Find)
{
  CString s("abcabc");
  EXPECT_EQ(s.Find('b', 0), 1);
  EXPECT_EQ(s.Find('b', 2), 4);
  EXPECT_EQ(s.Find('b', 6), -1);
  EXPECT_EQ(s.Find('b', 100), -1);
  EXPECT_EQ(s.Find('z', 0), -1);
  EXPECT_EQ(s.Find(CString("ca"), 0), 2);
  EXPECT_EQ(s.Find(CString("abc"), 1), 3);
  EXPECT_EQ(s.Find(CString("x"), 0), -1);
}

// The limit is exclusive. The dots lie at 1 and 3, so limit 3 finds the one at 1 and limit 4 the
// one at 3. A limit of -1 or past the end searches the whole text.
TEST(String, FindLastSearchesBelowTheLimit)
{
  CString s("a.b.c");
  EXPECT_EQ(s.FindLast('.', -1), 3);
  EXPECT_EQ(s.FindLast('.', 3), 1);
  EXPECT_EQ(s.FindLast('.', 4), 3);
  EXPECT_EQ(s.FindLast('.', 100), 3);
  EXPECT_EQ(s.FindLast('.', 0), -1);
  EXPECT_EQ(s.FindLast('x', -1), -1);
}

// Walks the text with a depth count and accepts the separator only at depth 0. In "f(a,(b,c)),d"
// the depth is 1 from index 1, 2 from index 4, 1 again at 8 and 0 at 9, so the comma at 10 is the
// answer. A sign listed as both opener and closer opens at depth 0 and closes inside.
TEST(String, FindTopLevel)
{
  struct Case { char const* text; char sep; char const* open; char const* close; int start; int expected; };
  Case const cases[] = {
    {"x$a~b$~c", '~', "$@", "$@", 0, 6},  // the first tilde lies inside the dollar region
    {"a)b,c", ',', "(", ")", 0, -1},      // a stray closer never returns to depth 0
    {"f(a,b),c", ',', "(", ")", 0, 6},
    {"f(a,(b,c)),d", ',', "(", ")", 0, 10},
    {"a,b", ',', "(", ")", 2, -1},
    {"a,b,c", ',', "(", ")", 2, 3},
    {"$a@~b", '~', "$@", "$@", 0, 3},     // any closer closes what any opener opened
    {"", ',', "(", ")", 0, -1},
  };
  for (Case const& c : cases)
    EXPECT_EQ(CString(c.text).FindTopLevel(c.sep, c.start, c.open, c.close), c.expected) << c.text;
}

// A text with n separators gives n + 1 pieces, so even the empty text gives one.
TEST(String, SplitKeepsEveryEmptyPiece)
{
  using V = std::vector<std::string>;
  struct Case { char const* text; V pieces; };
  Case const cases[] = {
    {"", {""}},
    {";", {"", ""}},
    {"a;b;", {"a", "b", ""}},
    {";a", {"", "a"}},
    {"a;;b", {"a", "", "b"}},
    {"abc", {"abc"}},
  };
  for (Case const& c : cases)
    EXPECT_EQ(Pieces(CString(c.text).Split(';')), c.pieces) << c.text;
}

// The tilde at index 3 lies between two dollars and does not cut, so the first text gives two
// pieces instead of three.
TEST(String, SplitTopLevelCutsOnlyOutsideBrackets)
{
  using V = std::vector<std::string>;
  EXPECT_EQ(Pieces(CString("x$a~b$~c").SplitTopLevel('~', "$@", "$@")), (V{"x$a~b$", "c"}));
  EXPECT_EQ(Pieces(CString("a~b~").SplitTopLevel('~', "$@", "$@")), (V{"a", "b", ""}));
}

// The end is exclusive and forgiving, the start is strict. An end past the size is clamped, and
// one below the start means the rest of the text. A start equal to the size gives an empty text,
// while a negative or larger one throws.
TEST(String, SubstringClampsAndTakesTheRestForAnEndBelowTheStart)
{
  CString s("abcde");
  EXPECT_EQ(s.GetSubstring(2, 100).GetString(), "cde");
  EXPECT_EQ(s.GetSubstring(2, -1).GetString(), "cde");
  EXPECT_EQ(s.GetSubstring(2, 1).GetString(), "cde");
  EXPECT_EQ(s.GetSubstring(5, 5).GetString(), "");
  EXPECT_EQ(s.GetSubstring(1, 3).GetString(), "bc");
  EXPECT_THROW(s.GetSubstring(6, 7), std::out_of_range);
  EXPECT_THROW(s.GetSubstring(-1, 2), std::out_of_range);
}

TEST(String, TrimOnlyNewlineTabAndSpace)
{
  EXPECT_EQ(CString(" \t\n ").Trim().GetString(), "");
  EXPECT_EQ(CString("").Trim().GetString(), "");
  EXPECT_EQ(CString("\t a b \n").Trim().GetString(), "a b");
  // A carriage return is not trimmed, so text cut from lines ending in "\r\n" keeps it.
  EXPECT_EQ(CString("abc\r").Trim().GetString(), "abc\r");
}

// Only the space character counts, unlike Trim, which also removes tabs. The empty text passes
// because no character contradicts it.
TEST(String, IsSpaceOnly)
{
  EXPECT_TRUE(CString("").IsSpaceOnly());
  EXPECT_TRUE(CString("   ").IsSpaceOnly());
  EXPECT_FALSE(CString(" \t").IsSpaceOnly());
  EXPECT_FALSE(CString(" a").IsSpaceOnly());
}

// E9 and C9 are the two cases of one accented letter in code page 1252. Both stay as they are, so
// a conversion that followed the locale could fail here.
TEST(String, CaseChangesTouchOnlyAsciiLetters)
{
  CString upper("ab\xE9z9");
  upper.ToUpper();
  EXPECT_EQ(upper.GetString(), "AB\xE9Z9");
  CString lower("AB\xC9Z9");
  lower.ToLower();
  EXPECT_EQ(lower.GetString(), "ab\xC9z9");

  // Only a space starts a new word: three follows a tab and stays small.
  CString words("one two\tthree  four");
  words.FirstToUpperInAllWords();
  EXPECT_EQ(words.GetString(), "One Two\tthree  Four");
  CString kept("mIXED");
  kept.FirstToUpperInAllWords();
  EXPECT_EQ(kept.GetString(), "MIXED");
}

TEST(String, SubstituteAndReplace)
{
  CString path("a\\b\\c");
  path.Substitute('\\', '/');
  EXPECT_EQ(path.GetString(), "a/b/c");

  // Replace changes the first occurrence only and returns whether there was one.
  CString s("one $X$ and $X$");
  EXPECT_TRUE(s.Replace("$X$", "two"));
  EXPECT_EQ(s.GetString(), "one two and $X$");
  EXPECT_FALSE(s.Replace("missing", "z"));
  EXPECT_EQ(s.GetString(), "one two and $X$");
  // An empty pattern matches at index 0, so the new text goes in front.
  CString front("abc");
  EXPECT_TRUE(front.Replace("", "x"));
  EXPECT_EQ(front.GetString(), "xabc");
}

// Reading stops at the first character that does not fit, so "\n\t+3.5e2x" is 3 as an integer and
// 350 as a double. An integer out of range gives 0, not the nearest limit.
TEST(String, NumberReading)
{
  struct Case { char const* text; int asInt; double asDouble; };
  Case const cases[] = {
    {"12abc", 12, 12.0},
    {"   -7", -7, -7.0},
    {"abc", 0, 0.0},
    {"", 0, 0.0},
    {"2147483647", 2147483647, 2147483647.0},
    {"2147483648", 0, 2147483648.0}, // beyond the signed 32-bit range
    {"-2147483649", 0, -2147483649.0},
    {"\n\t+3.5e2x", 3, 350.0},
  };
  for (Case const& c : cases)
  {
    EXPECT_EQ(CString(c.text).GetInt(), c.asInt) << c.text;
    EXPECT_DOUBLE_EQ(CString(c.text).GetDouble(), c.asDouble) << c.text;
  }
  EXPECT_FLOAT_EQ(CString("0.25").GetFloat(), 0.25f);
  EXPECT_FLOAT_EQ(CString("1e999").GetFloat(), 0.0f);
}

// Integers read as a stream reads them, for every mix of leading white space, signs, digits
// (up to past the range) and what follows.
TEST(String, IntegersReadAsAStreamReadsThem)
{
  // The first four leads are white space and are skipped; x and the control byte are not, and make
  // the whole read fail.
  char const* const leads[] = {"", " ", "\t\n", "\v\f\r ", "x", "\x01"};
  char const* const signs[] = {"", "-", "+", "--", "+-", "-+"};
  // 2147483648 fits only behind a minus sign. The long run of zeros before 42 shows that overflow
  // cannot be judged by the number of digits.
  char const* const digits[] = {"", "0", "7", "007", "12", "2147483647", "2147483648", "2147483649", "99999999999",
                                "00000000000000000000000000042", "123456789012345678901234567890"};
  char const* const tails[] = {"", "abc", ".5", " 3", "e2", "\n"};
  for (char const* lead : leads)
    for (char const* sign : signs)
      for (char const* number : digits)
        for (char const* tail : tails)
        {
          std::string const text = std::string(lead) + sign + number + tail;
          std::istringstream stream(text);
          int expected = 0;
          // On overflow the stream stores the nearest limit and sets its fail state, whereas
          // GetInt gives 0, so a failed read is mapped to 0.
          if (!(stream >> expected))
            expected = 0;
          EXPECT_EQ(CString(text.c_str()).GetInt(), expected) << "\"" << text << "\"";
        }
}

// The copy is changed both through a method and through the index operator, since either would
// show up in the first string if the two shared a buffer.
TEST(String, CopiesAreIndependent)
{
  CString first("hello");
  CString copy = first;
  copy.Substitute('l', 'L');
  copy[0u] = 'J';
  EXPECT_EQ(first.GetString(), "hello");
  EXPECT_EQ(copy.GetString(), "JeLLo");
}

TEST(String, ConcatenationAndStream)
{
  CString s = CString("a") + CString("b");
  s += "c";
  EXPECT_EQ(("<" + s).GetString(), "<abc");
  std::ostringstream stream;
  // Streaming writes the counted bytes, zero included: three of "abc" and two of the second string
  // make five.
  stream << s << CString("\0z", 2);
  EXPECT_EQ(stream.str(), std::string("abc\0z", 5));
}

TEST(String, NullIsOneSharedEmptyText)
{
  EXPECT_TRUE(CString::Null().IsEmpty());
  // Compares addresses, not text: Null must return a reference to the static object itself.
  EXPECT_EQ(&CString::Null(), &CString::s_Null);
}
