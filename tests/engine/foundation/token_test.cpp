#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/foundation/token.h"

TEST(Token, ConstructorsSetKindAndText)
{
  EXPECT_EQ(CToken(-5).GetKind(), TOKEN_NUMBER);
  EXPECT_STREQ(CToken(-5).GetString(), "-5");
  EXPECT_STREQ(CToken(static_cast<int>(-2147483647 - 1)).GetString(), "-2147483648");
  EXPECT_EQ(CToken(4294967295u).GetKind(), TOKEN_UNSIGNED);
  EXPECT_STREQ(CToken(4294967295u).GetString(), "4294967295");
  EXPECT_EQ(CToken(0.1f).GetKind(), TOKEN_FLOAT);
  EXPECT_STREQ(CToken(0.1f).GetString(), "0.100000");
  EXPECT_STREQ(CToken(-2.5f).GetString(), "-2.500000");
  EXPECT_EQ(CToken(true).GetKind(), TOKEN_BOOL);
  EXPECT_STREQ(CToken(true).GetString(), "yes");
  EXPECT_STREQ(CToken(false).GetString(), "no");
  EXPECT_EQ(CToken("abc").GetKind(), TOKEN_STRING);
  EXPECT_EQ(CToken(26, CString("name")).GetKind(), 26);
}

TEST(Token, FixedPointTextHasThreeDecimals)
{
  struct
  {
    int32_t raw;
    char const* text;
  } const cases[] = {{-500, "-0.500"}, {-1500, "-1.500"}, {0, "0.000"}, {1234500, "1234.500"},
                     {12050, "12.050"}, {-1, "-0.001"}, {-2147483647 - 1, "-2147483.648"}};
  for (auto const& c : cases)
  {
    CToken token(CFixedPoint::FromRaw(c.raw));
    EXPECT_EQ(token.GetKind(), TOKEN_FLOAT);
    EXPECT_STREQ(token.GetString(), c.text) << c.raw;
  }
}

TEST(Token, LongStringsKeep254Characters)
{
  std::string text(300, 'a');
  EXPECT_EQ(CToken(CString(text.c_str())).GetLength(), 254);
  EXPECT_EQ(CToken(text.c_str()).GetLength(), 254);
  CToken copy = CToken(CString(text.c_str()));
  EXPECT_EQ(std::string(copy.GetString()), std::string(254, 'a'));
}

namespace
{
CToken Text(char const* text)
{
  CToken token;
  token.SetText(text);
  return token;
}
} // namespace

TEST(Token, ReadIntUsesScanningConversion)
{
  struct
  {
    char const* text;
    bool ok;
    int expected;
  } const cases[] = {
      {"0x1F", true, 31}, {"010", true, 8}, {"12abc", true, 12}, {"abc", false, 77}, {"", true, 77},
      {"  ", true, 77},   {"-42", true, -42}, {"+7", true, 7},   {"4294967295", true, -1},
      {"-", false, 77},   {"0", true, 0},
  };
  for (auto const& c : cases)
  {
    int value = 77;
    EXPECT_EQ(Text(c.text).ReadValue(value), c.ok) << c.text;
    EXPECT_EQ(value, c.expected) << c.text;
  }
}

TEST(Token, SmallUnsignedKindsWrapAndZeroOnFailure)
{
  unsigned char byte = 9;
  EXPECT_TRUE(Text("300").ReadValue(byte));
  EXPECT_EQ(byte, 44);
  EXPECT_TRUE(Text("50").ReadValue(byte));
  EXPECT_EQ(byte, 50);
  EXPECT_FALSE(Text("x").ReadValue(byte));
  EXPECT_EQ(byte, 0);
  unsigned short word = 9;
  EXPECT_TRUE(Text("70000").ReadValue(word));
  EXPECT_EQ(word, 4464);
  EXPECT_FALSE(Text("x").ReadValue(word));
  EXPECT_EQ(word, 0);
  unsigned int u = 3;
  EXPECT_TRUE(Text("4294967295").ReadValue(u));
  EXPECT_EQ(u, 4294967295u);
}

TEST(Token, ReadBoolFloatAndString)
{
  bool flag = true;
  EXPECT_TRUE(Text("No").ReadValue(flag));
  EXPECT_FALSE(flag);
  EXPECT_TRUE(Text("YES").ReadValue(flag));
  EXPECT_TRUE(flag);
  EXPECT_FALSE(Text("1").ReadValue(flag));
  EXPECT_TRUE(flag);

  float f = 2.0f;
  EXPECT_TRUE(Text("0.25").ReadValue(f));
  EXPECT_EQ(f, 0.25f);
  EXPECT_FALSE(Text("abc").ReadValue(f));
  EXPECT_EQ(f, 0.25f);

  CString s;
  EXPECT_TRUE(Text("hello world").ReadValue(s));
  EXPECT_EQ(s, CString("hello world"));
}

TEST(Token, ReadFixedPointRewritesTheText)
{
  struct
  {
    char const* text;
    bool ok;
    int32_t raw;
    char const* rewritten;
  } const cases[] = {
      {"1", true, 1000, "1"},          {"1.", true, 1000, "1.000"},     {"0.5", true, 500, "0.500"},
      {"0.05", true, 50, "0.050"},     {"1.2345", true, 1234, "1.234"}, {"-0.001", true, -1, "-0.001"},
      {"-2.25", true, -2250, "-2.250"}, {"-0.25", true, -250, "-0.250"}, {"", true, 0, ""},
      {".5", false, 777, ".5"},         {"x", false, 777, "x"},
      {"2147483.647", true, 2147483647, "2147483.647"},
  };
  for (auto const& c : cases)
  {
    CToken token = Text(c.text);
    CFixedPoint value = CFixedPoint::FromRaw(777);
    EXPECT_EQ(token.ReadValue(value), c.ok) << c.text;
    EXPECT_EQ(value.GetRaw(), c.raw) << c.text;
    EXPECT_STREQ(token.GetString(), c.rewritten) << c.text;
  }
}

// The binary lexer's integers keep their bits; every conversion of them must give what the
// same text gives, and a change of the text must drop the bits.
TEST(Token, IntegersWithTheirBitsConvertAsTheirText)
{
  struct SCase
  {
    uint32_t bits;
    bool isSigned;
  };
  SCase const cases[] = {{0, true},           {7, true},           {0xFFFFFFFFu, true}, {0x80000000u, true},
                         {16777217, true},    {0x7FFFFFFFu, true}, {4000000000u, false}, {0xFFFFFFFFu, false},
                         {65537, false},      {300, true},         {123456789, false},   {0xFF000001u, true}};
  for (SCase const& c : cases)
  {
    CToken typed;
    typed.SetInteger(c.bits, c.isSigned);
    CToken text(TOKEN_NUMBER, CString(typed.GetString()));
    SCOPED_TRACE(typed.GetString());
    EXPECT_STREQ(typed.GetString(), c.isSigned ? std::to_string(static_cast<int32_t>(c.bits)).c_str()
                                               : std::to_string(c.bits).c_str());
    int i1 = 0, i2 = 0;
    unsigned int u1 = 0, u2 = 0;
    unsigned short s1 = 0, s2 = 0;
    unsigned char b1 = 0, b2 = 0;
    float f1 = 0, f2 = 0;
    EXPECT_EQ(typed.ReadValue(i1), text.ReadValue(i2));
    EXPECT_EQ(typed.ReadValue(u1), text.ReadValue(u2));
    EXPECT_EQ(typed.ReadValue(s1), text.ReadValue(s2));
    EXPECT_EQ(typed.ReadValue(b1), text.ReadValue(b2));
    EXPECT_EQ(typed.ReadValue(f1), text.ReadValue(f2));
    EXPECT_EQ(i1, i2);
    EXPECT_EQ(u1, u2);
    EXPECT_EQ(s1, s2);
    EXPECT_EQ(b1, b2);
    EXPECT_EQ(f1, f2);
    CToken copy = typed;
    int i3 = 0;
    EXPECT_TRUE(copy.ReadValue(i3));
    EXPECT_EQ(i3, i1);
  }
  CToken changed;
  changed.SetInteger(5, true);
  changed.SetText("abc");
  int value = 9;
  EXPECT_FALSE(changed.ReadValue(value));
  EXPECT_EQ(value, 9);
}

namespace
{
// What a caller can learn from a token, as one comparable text per accessor.
struct SAccessor
{
  char const* name;
  std::string (*read)(CToken& token);
};

std::string Converted(bool ok, std::string const& value)
{
  return (ok ? "ok " : "failed ") + value;
}

SAccessor const s_Accessors[] = {
    {"GetString", [](CToken& t) { return std::string(t.GetString()); }},
    {"GetLength", [](CToken& t) { return std::to_string(t.GetLength()); }},
    {"GetBuffer", [](CToken& t) { return std::string(t.GetBuffer()); }},
    {"GetBuffer then SetLength 1",
     [](CToken& t) {
       t.GetBuffer();
       t.SetLength(1);
       return std::string(t.GetString()) + "/" + std::to_string(t.GetLength());
     }},
    {"SetLength 2 alone",
     [](CToken& t) {
       t.SetLength(2);
       return std::string(t.GetString(), static_cast<size_t>(t.GetLength()));
     }},
    {"GetInt", [](CToken& t) { return std::to_string(t.GetInt()); }},
    {"GetFloat", [](CToken& t) { return std::to_string(t.GetFloat()); }},
    {"ReadValue CString",
     [](CToken& t) {
       CString s;
       bool ok = t.ReadValue(s);
       return Converted(ok, std::string(s.GetCharPtr(), static_cast<size_t>(s.GetSize())));
     }},
    {"ReadValue int",
     [](CToken& t) {
       int v = 77;
       bool ok = t.ReadValue(v);
       return Converted(ok, std::to_string(v));
     }},
    {"ReadValue unsigned",
     [](CToken& t) {
       unsigned int v = 77;
       bool ok = t.ReadValue(v);
       return Converted(ok, std::to_string(v));
     }},
    {"ReadValue unsigned short",
     [](CToken& t) {
       unsigned short v = 77;
       bool ok = t.ReadValue(v);
       return Converted(ok, std::to_string(v));
     }},
    {"ReadValue unsigned char",
     [](CToken& t) {
       unsigned char v = 77;
       bool ok = t.ReadValue(v);
       return Converted(ok, std::to_string(v));
     }},
    {"ReadValue float",
     [](CToken& t) {
       float v = 77;
       bool ok = t.ReadValue(v);
       return Converted(ok, std::to_string(v));
     }},
    {"ReadValue bool",
     [](CToken& t) {
       bool v = true;
       bool ok = t.ReadValue(v);
       return Converted(ok, v ? "true" : "false");
     }},
    {"ReadValue fixed point",
     [](CToken& t) {
       CFixedPoint v = CFixedPoint::FromRaw(777);
       bool ok = t.ReadValue(v);
       return Converted(ok, std::to_string(v.GetRaw()) + " " + t.GetString());
     }},
    {"kind", [](CToken& t) { return std::to_string(t.GetKind()); }},
};

// Reads one accessor of the token directly, of a copy made at once, and of a copy assigned
// over a token holding a longer text: each way must see what the same text, set plainly, shows.
void ExpectReadsAsText(CToken const& made, CToken const& plain)
{
  for (SAccessor const& accessor : s_Accessors)
  {
    SCOPED_TRACE(accessor.name);
    CToken expected = plain;
    std::string want = accessor.read(expected);
    CToken direct = made;
    EXPECT_EQ(accessor.read(direct), want);
    CToken copied(made);
    CToken copyOfCopy(copied);
    EXPECT_EQ(accessor.read(copyOfCopy), want);
    CToken assigned(TOKEN_STRING, CString("a longer text that fills more than the short copy"));
    assigned = copied;
    EXPECT_EQ(accessor.read(assigned), want);
    // The source of a copy is not changed by what the copy does.
    EXPECT_STREQ(copied.GetString(), plain.GetString());
  }
}
} // namespace

// Integers of the binary encoding make their text only when it is asked for: every accessor,
// and every accessor of every copy, must see what the eagerly made text showed.
TEST(Token, IntegersMakeTheirTextWhenAskedAsEarlier)
{
  struct SCase
  {
    uint32_t bits;
    bool isSigned;
  } const cases[] = {{0x80000000u, true}, {0, true},           {0xFFFFFFFFu, true},  {0xFFFFFF85u, true},
                     {7, true},           {0x7FFFFFFFu, true}, {0xFFFFFFFFu, false}, {4000000000u, false},
                     {0, false},          {1500, true},        {255, false},         {65536, false}};
  for (SCase const& c : cases)
  {
    std::string text = c.isSigned ? std::to_string(static_cast<int32_t>(c.bits)) : std::to_string(c.bits);
    SCOPED_TRACE(text);
    CToken made(TOKEN_STRING, CString("previous text"));
    made.SetInteger(c.bits, c.isSigned);
    made.SetKind(TOKEN_NUMBER);
    CToken plain(TOKEN_NUMBER, CString(text.c_str()));
    // Conversions of the bits give what the text gives, as the plain token's own do.
    ExpectReadsAsText(made, plain);
  }
}

namespace
{
constinit const CToken s_Entry(300, "a_keyword");
constinit const CToken s_LongEntry(301, "a_keyword_whose_text_is_longer_than_the_short_copy_of_a_token");
} // namespace

// A token referring to a static entry's text reads as a copy of the entry, and writing into it
// never reaches the entry.
TEST(Token, SharedTextsReadAsCopiesOfTheEntry)
{
  for (CToken const* entry : {&s_Entry, &s_LongEntry})
  {
    SCOPED_TRACE(entry->GetString());
    CToken made(TOKEN_STRING, CString("previous text"));
    made.ShareStatic(*entry);
    ExpectReadsAsText(made, *entry);
    CToken written;
    written.ShareStatic(*entry);
    written.GetBuffer()[0] = 'X';
    EXPECT_EQ(written.GetString()[0], 'X');
    EXPECT_EQ(entry->GetString()[0], 'a');
    CToken fresh;
    fresh.ShareStatic(*entry);
    std::memcpy(fresh.GetFreshBuffer(), "new", 3);
    fresh.SetLength(3);
    EXPECT_STREQ(fresh.GetString(), "new");
    EXPECT_EQ(entry->GetString()[0], 'a');
  }
  // A fresh text written over a pending integer drops its bits.
  CToken integer;
  integer.SetInteger(42, true);
  std::memcpy(integer.GetFreshBuffer(), "7x", 2);
  integer.SetFreshLength(2);
  int value = 0;
  EXPECT_TRUE(integer.ReadValue(value));
  EXPECT_EQ(value, 7);
  EXPECT_STREQ(integer.GetString(), "7x");
  EXPECT_EQ(integer.GetLength(), 2);
}

// Copies of tokens of every length, made and assigned over tokens of every other length and
// onto themselves: short texts travel in one block with the fields, long ones apart, and
// neither way may keep a byte of what the target held or lose one of the source.
TEST(Token, CopiesKeepTextAndKindAtEveryLength)
{
  auto textOf = [](int length) {
    std::string text;
    for (int i = 0; i < length; ++i)
      text += static_cast<char>(i % 3 == 2 ? 0xFF : 'a' + (length + i) % 26);
    return text;
  };
  auto made = [&textOf](int length) {
    CToken token;
    std::string text = textOf(length);
    // Bytes after the text are left as an earlier, longer text wrote them.
    std::memset(token.GetFreshBuffer(), '#', CToken::TEXT_SIZE - 1);
    std::memcpy(token.GetFreshBuffer(), text.data(), text.size());
    token.SetFreshLength(length);
    token.SetKind(TOKEN_FIRST_KEYWORD + length);
    return token;
  };
  auto expectText = [&textOf](CToken& token, int length) {
    EXPECT_EQ(token.GetKind(), TOKEN_FIRST_KEYWORD + length);
    ASSERT_EQ(token.GetLength(), length);
    EXPECT_EQ(std::string(token.GetString()), textOf(length));
    EXPECT_EQ(std::string(token.GetBuffer()), textOf(length));
  };
  for (int length = 0; length < CToken::TEXT_SIZE; ++length)
  {
    SCOPED_TRACE(length);
    CToken source = made(length);
    CToken constructed(source);
    expectText(constructed, length);
    CToken& self = constructed;
    constructed = self;
    expectText(constructed, length);
    for (int other : {0, 1, 28, 29, 30, 31, 46, 47, 48, 100, 254, 255})
    {
      CToken target = made(other);
      target = source;
      expectText(target, length);
    }
    expectText(source, length);
  }
  // Shared and pending texts, short and long, copied over a long own text.
  for (CToken const* entry : {&s_Entry, &s_LongEntry})
  {
    CToken shared;
    shared.ShareStatic(*entry);
    CToken target = made(200);
    target = shared;
    EXPECT_STREQ(target.GetString(), entry->GetString());
    EXPECT_EQ(target.GetLength(), entry->GetLength());
  }
  CToken pending;
  pending.SetInteger(4000000000u, false);
  CToken target = made(200);
  target = pending;
  EXPECT_STREQ(target.GetString(), "4000000000");
  EXPECT_STREQ(pending.GetString(), "4000000000");
}

namespace
{
// Number-like texts: a table of the shapes that matter, then random texts over the characters
// the conversions look at, and numbers in the forms the writer uses.
std::vector<std::string> NumberTexts()
{
  std::vector<std::string> texts = {
      "", " ", "0", "-0", "00", "01", "0x1F", "0X", "-0x10", "010", "08", "7", "-7", "+7", "-", "+", "--1",
      "123456789", "-123456789", "999999999", "1234567890", "2147483647", "2147483648", "-2147483648",
      "-2147483649", "4294967295", "4294967296", "99999999999999999", "999999999999999999",
      "9999999999999999999", "99999999999999999999999", "12abc", "12 ", " 12", "\t-3", "1.5", "1.",
      ".5", "-.5", "0.000", "-0.000", "0.500", "-0.500", "1234.500", "-2147483.648", "2147483.647",
      "999999999.999", "1.2345", "1.05", "1.5x", "1.50", "1.5000", "12x.5", "1.a", "1..5", "1444.11.11",
      "3dposition", "1e5", "\xff", "5\xff", "\xb2", "0.0.0", "-0.001", "100000000.000", "1000000000.000"};
  std::mt19937 random(12345);
  char const alphabet[] = "0123456789012345678901234567890123456789-+x .a\xff";
  for (int i = 0; i < 4000; ++i)
  {
    std::string text;
    int length = static_cast<int>(random() % 13);
    for (int j = 0; j < length; ++j)
      text += alphabet[random() % (sizeof alphabet - 1)];
    texts.push_back(text);
    int32_t raw = static_cast<int32_t>(random());
    texts.push_back(std::to_string(raw));
    texts.push_back(std::to_string(raw / 1000) + "." + std::to_string(1000 + std::abs(raw % 1000)).substr(1));
    texts.push_back(std::to_string(raw % 100000));
  }
  return texts;
}

CToken Number(std::string const& text)
{
  CToken token;
  token.SetText(text.data(), static_cast<int>(text.size()));
  token.SetKind(TOKEN_NUMBER);
  return token;
}

// The scanning conversion as the C library does it, with the blank text left alone.
template <typename T>
bool Scanned(std::string const& text, char const* format, T& value)
{
  char const* p = text.c_str();
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r')
    ++p;
  if (*p == 0)
    return true;
  T result;
  if (std::sscanf(p, format, &result) != 1)
    return false;
  value = result;
  return true;
}
} // namespace

TEST(Token, IntegerConversionsGiveWhatTheCLibraryGives)
{
  for (std::string const& text : NumberTexts())
  {
    SCOPED_TRACE("\"" + text + "\"");
    int i1 = 77, i2 = 77;
    EXPECT_EQ(Number(text).ReadValue(i1), Scanned(text, "%i", i2));
    EXPECT_EQ(i1, i2);
    unsigned int u1 = 77, u2 = 77;
    EXPECT_EQ(Number(text).ReadValue(u1), Scanned(text, "%u", u2));
    EXPECT_EQ(u1, u2);
  }
}

TEST(Token, FixedPointReadsAsTheGeneralForm)
{
  for (std::string const& text : NumberTexts())
  {
    SCOPED_TRACE("\"" + text + "\"");
    CToken token = Number(text);
    CFixedPoint read = CFixedPoint::FromRaw(777);
    bool ok = token.ReadValue(read);
    CString general(text.c_str());
    CFixedPoint expected = CFixedPoint::FromRaw(777);
    EXPECT_EQ(ok, CFixedPoint::FromText(general, expected));
    EXPECT_EQ(read.GetRaw(), expected.GetRaw());
    EXPECT_EQ(std::string(token.GetString()), std::string(general.GetCharPtr()));
    EXPECT_EQ(token.GetLength(), general.GetSize());
  }
}

// The quick conversions read whole machine words, past the end of a short text: what an
// earlier, longer text left in the buffer after the terminating zero must change nothing.
TEST(Token, ConversionsIgnoreWhatLiesAfterTheText)
{
  for (char filler : {'0', '9', '.', '\0'})
  {
    for (std::string const& text : NumberTexts())
    {
      SCOPED_TRACE("\"" + text + "\" after " + std::to_string(filler));
      CToken dirty;
      std::memset(dirty.GetFreshBuffer(), filler, CToken::TEXT_SIZE - 1);
      std::memcpy(dirty.GetFreshBuffer(), text.data(), text.size());
      dirty.SetFreshLength(static_cast<int>(text.size()));
      dirty.SetKind(TOKEN_NUMBER);
      CToken clean = Number(text);
      CFixedPoint a = CFixedPoint::FromRaw(777), b = CFixedPoint::FromRaw(777);
      EXPECT_EQ(dirty.ReadValue(a), clean.ReadValue(b));
      EXPECT_EQ(a.GetRaw(), b.GetRaw());
      EXPECT_STREQ(dirty.GetString(), clean.GetString());
      int i1 = 77, i2 = 77;
      EXPECT_EQ(Number(text).ReadValue(i1), dirty.ReadValue(i2));
      EXPECT_EQ(i1, i2);
    }
  }
}

// Booleans: "yes" or "no" in any case, compared as C strings (a zero byte ends the text), and
// only for texts of two or three characters.
TEST(Token, BooleansReadAsTheirCaseFreeCString)
{
  std::vector<std::string> texts = {"yes", "no", "YES", "No", "nO", "yEs", "ye", "y", "n", "yes ", " no", "noo",
                                    "nos", "yep", std::string("no\0", 3), std::string("ye\0", 3),
                                    std::string("\0no", 3), std::string("y\0", 2), "", "1", "0", "\xf9\xe5\xf3",
                                    "Y\xe5s"};
  std::mt19937 random(99);
  char const alphabet[] = "yesnoYESNOx\xf9";
  for (int i = 0; i < 3000; ++i)
  {
    std::string text;
    int length = 1 + static_cast<int>(random() % 4);
    for (int j = 0; j < length; ++j)
      text += random() % 16 == 0 ? '\0' : alphabet[random() % (sizeof alphabet - 1)];
    texts.push_back(text);
  }
  auto lower = [](std::string s) {
    s = s.substr(0, std::strlen(s.c_str()));
    for (char& c : s)
      c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return s;
  };
  for (std::string const& text : texts)
  {
    SCOPED_TRACE(text);
    bool sized = text.size() == 2 || text.size() == 3;
    bool isYes = sized && lower(text) == "yes";
    bool isNo = sized && lower(text) == "no";
    // Shared, the text is read where it lies, in a buffer of exactly its size (the
    // sanitizers catch a read past its terminating zero).
    std::unique_ptr<char[]> exact(new char[text.size() + 1]);
    std::memcpy(exact.get(), text.c_str(), text.size() + 1);
    CToken shared;
    shared.ShareStatic({exact.get(), TOKEN_BOOL, static_cast<int32_t>(text.size())});
    for (bool start : {false, true})
    {
      bool value = start;
      EXPECT_EQ(Number(text).ReadValue(value), isYes || isNo);
      EXPECT_EQ(value, isYes || isNo ? isYes : start);
      value = start;
      EXPECT_EQ(shared.ReadValue(value), isYes || isNo);
      EXPECT_EQ(value, isYes || isNo ? isYes : start);
    }
  }
}

// A string value is the counted text, whatever lies after it in the buffer, whatever the
// target held before, and whether the text is short enough for the copy without a call.
TEST(Token, StringValuesAreTheCountedTextAtEveryLength)
{
  std::string const before[] = {"", "old", std::string(40, 'h')};
  for (int length = 0; length <= 40; ++length)
  {
    std::string text;
    for (int i = 0; i < length; ++i)
      text += i == 5 ? '\0' : static_cast<char>('a' + i % 26);
    CToken dirty;
    std::memset(dirty.GetFreshBuffer(), 'z', CToken::TEXT_SIZE - 1);
    std::memcpy(dirty.GetFreshBuffer(), text.data(), text.size());
    dirty.SetFreshLength(length);
    for (std::string const& held : before)
    {
      SCOPED_TRACE(std::to_string(length) + " over " + std::to_string(held.size()));
      CString value(held);
      EXPECT_TRUE(dirty.ReadValue(value));
      EXPECT_EQ(value.GetStdString(), text);
      CString quick(held);
      bool taken = dirty.ReadShortValue(quick);
      EXPECT_EQ(taken, length <= CString::SHORT_ROOM);
      EXPECT_EQ(quick.GetStdString(), taken ? text : held);
    }
  }
  // A text the token does not hold in its own buffer is left to the general copy.
  CToken pending;
  pending.SetInteger(12345, true);
  CString untouched("kept");
  EXPECT_FALSE(pending.ReadShortValue(untouched));
  EXPECT_EQ(untouched, CString("kept"));
  EXPECT_TRUE(pending.ReadValue(untouched));
  EXPECT_EQ(untouched, CString("12345"));
  CToken shared;
  shared.ShareStatic({"shared", TOKEN_STRING, 6});
  EXPECT_FALSE(shared.ReadShortValue(untouched));
  EXPECT_TRUE(shared.ReadValue(untouched));
  EXPECT_EQ(untouched, CString("shared"));
}
