/*
 * Holds the script writer to exact bytes in its text and binary forms. Small CPersistent objects
 * say what to write, and WriteWith runs a callback on a writer and returns the bytes. These are
 * compared with literals, golden files, a digest, or the result of a second route through the
 * writer. Later tests turn to failing files, buffer edges, keywords registered in mid-write and
 * runs written in one step. Random values come from the shared s_Seed, which each user sets before
 * drawing, so results do not depend on the order of the tests.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/foundation/ref.h"
#include "scriptobjects.h"

namespace
{
struct SGraphics : CPersistent
{
  void WriteMembers(CWriter& w) override
  {
    w.Write(KW_size, 12);
    w.Write(KW_fullScreen, true);
  }
};
// Holds an SGraphics as a member, so writing it covers a nested object; the expected text and
// bytes below follow the order of the writes here.
struct SSettings : CPersistent
{
  SGraphics graphics;
  void WriteMembers(CWriter& w) override
  {
    w.Write(KW_version, 3u);
    w.Write(KW_graphics, graphics);
  }
};
} // namespace

TEST(Writer, StatementLinesAndIndentation)
{
  // Indentation is four spaces for each level above 1: level 3 gives eight spaces, while levels 1
  // and 0 give none.
  EXPECT_EQ(WriteWith(false, [](CWriter& w) { w.Write(KW_name, 12); }, 1), "name=12\n");
  EXPECT_EQ(WriteWith(false, [](CWriter& w) { w.Write(KW_name, 12); }, 3), "        name=12\n");
  EXPECT_EQ(WriteWith(false, [](CWriter& w) { w.Write(KW_name, CString("a b")); }, 0), "name=\"a b\"\n");
  // A raw fixed-point value counts thousandths, so 1500 is written as 1.500, with its trailing
  // zeros kept.
  EXPECT_EQ(WriteWith(false, [](CWriter& w) { w.Write(KW_value, CFixedPoint::FromRaw(1500)); }), "value=1.500\n");
  EXPECT_EQ(WriteWith(false, [](CWriter& w) { w.Write(KW_value, 0.1f); }), "value=0.100000\n");
  EXPECT_EQ(WriteWith(false, [](CWriter& w) { w.Write(KW_value, true); }), "value=yes\n");
  EXPECT_EQ(WriteWith(false, [](CWriter& w) { w.WriteTokenValue(KW_religion, KW_none); }), "religion=none\n");
  EXPECT_EQ(WriteWith(false, [](CWriter& w) { w.Write(CString("SWE"), KW_yes); }), "SWE=yes\n");
}

TEST(Writer, NestedObjectsAndTheTopLevelList)
{
  SSettings settings;
  // The members of an object stand one level deeper than its label, so from level 1 they get four
  // spaces, and the closing brace returns to the label's column.
  EXPECT_EQ(WriteWith(false, [&](CWriter& w) { w.Write(KW_graphics, settings.graphics); }, 1),
            "graphics={\n    size=12\n    fullScreen=yes\n}\n");
  EXPECT_EQ(WriteWith(false, [&](CWriter& w) { w.WriteTopLevelList(settings); }),
            "version=3\ngraphics={\n    size=12\n    fullScreen=yes\n}\n");
  // From level 0 the members of `settings` land on level 1 and stay unindented; only the members
  // of the inner `graphics` reach level 2 and get four spaces.
  EXPECT_EQ(WriteWith(false, [&](CWriter& w) { w.Write(KW_settings, settings); }, 0),
            "settings={\nversion=3\ngraphics={\n    size=12\n    fullScreen=yes\n}\n}\n");
}

TEST(Writer, BinaryStatementBytes)
{
  // A binary statement is a two-byte keyword, the two-byte "=" (1), a two-byte type and then the
  // value, each with its low byte first. Here the type is 0x0C and 5 takes four bytes.
  EXPECT_EQ(WriteWith(true, [](CWriter& w) { w.Write(KW_id, 5); }), Bytes({0x0B, 0, 0x01, 0, 0x0C, 0, 5, 0, 0, 0}));
  // An id is written as a braced object of two unsigned statements, with the second constructor
  // argument first: 5, then 4713, which is 0x1269 and so appears as 69 12.
  EXPECT_EQ(WriteWith(true, [](CWriter& w) { w.Write(KW_id, CID(4713, 5)); }),
            Bytes({0x0B, 0, 0x01, 0, 0x03, 0, 0x0B, 0, 0x01, 0, 0x14, 0, 0x05, 0, 0, 0,
                   0x15, 0, 0x01, 0, 0x14, 0, 0x69, 0x12, 0, 0, 0x04, 0}));
  // The fixed-point value goes out as its raw integer, 1500 or 0x05DC, under the same type 0x0C as
  // a plain integer. The bytes alone do not tell the two apart; whoever reads them has to know
  // what the keyword holds.
  EXPECT_EQ(WriteWith(true, [](CWriter& w) { w.Write(KW_value, CFixedPoint::FromRaw(1500)); }),
            Bytes({0x6E, 0x02, 0x01, 0, 0x0C, 0, 0xDC, 0x05, 0, 0}));
  // A binary string carries a two-byte length, so the quote inside needs no replacement and stays
  // as it is, unlike in the text form.
  EXPECT_EQ(WriteWith(true, [](CWriter& w) { w.Write(KW_name, CString("ab\"")); }),
            Bytes({0x1A, 0, 0x01, 0, 0x0F, 0, 3, 0, 'a', 'b', '"'}));
  EXPECT_EQ(WriteWith(true, [](CWriter& w) { w.Write(KW_hre, false); }), Bytes({0xB4, 0x01, 0x01, 0, 0x0E, 0, 0}));
  EXPECT_EQ(WriteWith(true, [](CWriter& w) { w.Write(KW_value, 1.5f); }),
            Bytes({0x6E, 0x02, 0x01, 0, 0x0D, 0, 0, 0, 0xC0, 0x3F}));
  // A keyword used as a value is just its own two-byte number, with no type in front.
  EXPECT_EQ(WriteWith(true, [](CWriter& w) { w.WriteTokenValue(KW_religion, KW_yes); }),
            Bytes({0xA3, 0x01, 0x01, 0, 0xB0, 0x01}));
  // A float too small for six decimals arrives as zero.
  EXPECT_EQ(WriteWith(true, [](CWriter& w) { w.Write(KW_value, 1e-7f); }),
            Bytes({0x6E, 0x02, 0x01, 0, 0x0D, 0, 0, 0, 0, 0}));
  SSettings settings;
  // The top-level list has no braces of its own; 03 00 and 04 00 here enclose only the nested
  // `graphics`.
  EXPECT_EQ(WriteWith(true, [&](CWriter& w) { w.WriteTopLevelList(settings); }),
            Bytes({0x16, 0x01, 0x01, 0, 0x14, 0, 3, 0, 0, 0, 0xBE, 0, 0x01, 0, 0x03, 0,
                   0x2E, 0, 0x01, 0, 0x0C, 0, 12, 0, 0, 0, 0x2F, 0, 0x01, 0, 0x0E, 0, 1, 0x04, 0}));
}

TEST(Writer, StringsCannotBreakTheFile)
{
  std::string longText(300, 'x');
  std::string written = WriteWith(false, [&](CWriter& w) {
    w.Write(KW_name, CString("quote \" inside"));
    w.Write(KW_text, CString(longText.c_str()));
  });
  // In text a double quote inside a string becomes a single one, since it would otherwise end the
  // string early, and 300 characters are cut to 254.
  EXPECT_EQ(written, "name=\"quote ' inside\"\ntext=\"" + std::string(254, 'x') + "\"\n");
}

// A text given by its characters (a country's letters) writes what its CString writes: the
// same cut, the same quote replacement, in both forms.
TEST(Writer, CharactersWriteAsTheirString)
{
  std::string const longText(300, 'y');
  for (char const* text : {"", "SWE", "ab\"c\"", "two\nlines", longText.c_str()})
    for (bool binary : {true, false})
    {
      // The label is cut to 12 characters so that the 300-character case does not flood a failure
      // message.
      SCOPED_TRACE(std::string(text).substr(0, 12) + (binary ? " binary" : " text"));
      std::string const plain = WriteWith(binary, [&](CWriter& w) { w.Write(KW_country, CString(text)); });
      EXPECT_EQ(WriteWith(binary, [&](CWriter& w) { w.Write(KW_country, text); }), plain);
    }
}

TEST(Writer, ListForms)
{
  CArray<int> empty;
  CArray<int> numbers;
  numbers.Add(1);
  numbers.Add(-2);
  CList<int> listed;
  listed.Append(3);
  listed.Append(4);
  // An empty list writes nothing at all, not even its label, in either list form.
  EXPECT_EQ(WriteWith(false, [&](CWriter& w) { w.WriteUniformWithSpace(KW_core, empty); }), "");
  EXPECT_EQ(WriteWith(false, [&](CWriter& w) { w.WriteUniform(KW_core, empty); }), "");
  // With WriteUniformWithSpace the elements of an array stand unindented on their line, while
  // those of a CList, checked next, are indented one level deeper than the label.
  EXPECT_EQ(WriteWith(false, [&](CWriter& w) { w.WriteUniformWithSpace(KW_core, numbers); }, 1),
            "core={\n1 -2 \n}\n");
  EXPECT_EQ(WriteWith(false, [&](CWriter& w) { w.WriteUniformWithSpace(KW_core, listed); }, 1),
            "core={\n    3 4 \n}\n");
  EXPECT_EQ(WriteWith(false, [&](CWriter& w) { w.WriteUniformWithSpace(KW_core, listed); }, 2),
            "    core={\n        3 4 \n    }\n");
  EXPECT_EQ(WriteWith(false, [&](CWriter& w) { w.WriteUniform(KW_core, numbers); }, 1), "core={1 -2 }\n");
  // In binary the blanks between the elements vanish and each element carries its own type; -2 is
  // FE FF FF FF in two's complement.
  EXPECT_EQ(WriteWith(true, [&](CWriter& w) { w.WriteUniform(KW_core, numbers); }),
            Bytes({0xBC, 0x01, 0x01, 0, 0x03, 0, 0x0C, 0, 1, 0, 0, 0, 0x0C, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0x04, 0}));
}

TEST(Writer, BlobPieces)
{
  // The 190 bytes come out as 256 characters, which is what four characters for each started group
  // of three bytes give (64 groups). That is two more than one string can hold, so a second piece
  // is needed.
  CBlob blob;
  for (int i = 0; i < 190; ++i)
    blob.Append(static_cast<unsigned char>(i));
  std::string bytes = WriteWith(true, [&](CWriter& w) { w.Write(KW_data, &blob); });
  // label (4), "{" (2), a piece of 254 and a piece of 2 (4 + length each), "}" (2)
  ASSERT_EQ(bytes.size(), 4u + 2u + (4u + 254u) + (4u + 2u) + 2u);
  // Offset 8 is the low byte of the first piece's length, after the label (4), the brace (2) and
  // the string type (2). The second length lies one whole piece, 4 + 254 bytes, further on. The
  // size assertion above keeps both indexes inside the string.
  EXPECT_EQ(static_cast<unsigned char>(bytes[8]), 254);
  EXPECT_EQ(static_cast<unsigned char>(bytes[6 + 4 + 254 + 2]), 2);
}

// ---------------------------------------------------------------------------------------------
// Golden bytes: a tree that uses every operation of the writer, written in both forms and
// compared byte for byte with the files under golden/ (made once from a writer known to be
// right; set WRITER_GOLDEN_UPDATE=1 to make them again after an intended change of the format).
// A larger tree of random values, too big for a file in the repository, is held to its digest.
namespace
{
struct SLeaf : CPersistent
{
  int value = 0;
  void WriteMembers(CWriter& w) override { w.Write(KW_value, value); }
};

// Stands for a command: written under its own keyword.
struct SCommandLike : CPersistent
{
  // Tells the entries of a command list apart: the golden tree gives two commands different kinds,
  // and each kind is also written as the command's `id`.
  int kind = KW_yes;
  int GetSpecificTokenType() const { return kind; }
  void WriteMembers(CWriter& w) override { w.Write(KW_id, kind); }
};

// Nests itself: each level writes its depth and then a fresh object one deeper, until depth 12
// ends the recursion. Started at 0 it gives 13 objects inside one another, which takes the
// indentation far beyond that of the other samples.
struct SDeep : CPersistent
{
  int depth = 0;
  void WriteMembers(CWriter& w) override
  {
    w.Write(KW_size, depth);
    if (depth < 12)
    {
      SDeep inner;
      inner.depth = depth + 1;
      w.Write(KW_graphics, inner);
    }
  }
};

// State of the generator below. It must not be set to 0, because shifting and combining zero gives
// zero again for ever.
uint32_t s_Seed = 1;
uint32_t NextRandom()
{
  // A 32-bit xorshift step; the type is unsigned so that bits shifted out at the top are simply
  // dropped. From 1 the state goes to 8193, stays there through the right shift, and ends at
  // 270369.
  s_Seed ^= s_Seed << 13;
  s_Seed ^= s_Seed >> 17;
  s_Seed ^= s_Seed << 5;
  return s_Seed;
}

// Integers at the edges of formatting: changes in the number of digits, both ends of the range,
// and values around 1000 and 1500, where a raw fixed-point number gains a whole part or a half.
// INT32_MIN is the one value whose negation does not fit in 32 bits. The golden tree writes these
// too, so a change to the list also changes the golden files.
std::vector<int32_t> const& EdgeIntegers()
{
  static std::vector<int32_t> const values = {0, 1, -1, 9, 10, -9, -10, 99, 100, 999, 1000, -999, -1000, 1001,
                                              -1001, 1499, 1500, 1501, -1499, -1500, -1501, 999999, -999999,
                                              1000000, 999999999, 1000000000, -1000000000, 2147483647,
                                              -2147483647, INT32_MIN, 123456789, -123456789};
  return values;
}

// Every statement here, and its place, is fixed by the golden files, so adding or moving one means
// making those files again. The tree is written many times and has to give the same bytes each
// time, which is why it builds its samples afresh as locals and keeps no state.
struct SGoldenTree : CPersistent
{
  void WriteMembers(CWriter& w) override
  {
    for (int32_t v : EdgeIntegers())
    {
      w.Write(KW_manpower, static_cast<int>(v));
      // The same bits read as unsigned, so -1 becomes 4294967295 and the negative entries cover
      // the ten-digit numbers.
      w.Write(KW_citysize, static_cast<unsigned int>(v));
      w.Write(KW_base_tax, CFixedPoint::FromRaw(v));
    }
    // Text keeps six decimals, so the values near 5e-7 sit where the last digit rounds to 0 or 1.
    // At the other end 3.4e38f needs 39 digits before the point, and -0.0f differs from 0.0f only
    // in its sign bit.
    for (float f : {0.0f, -0.0f, 0.1f, -0.1f, 1e-7f, 5e-7f, 4.9999e-7f, 1234.5f, 0.0000005f, 1.0000005f, 3.4e38f,
                    -3.4e38f, 1e-30f, 16777216.0f, 0.5f})
      w.Write(KW_altitude, f);
    w.Write(KW_hre, true);
    w.Write(KW_hre, false);
    // The bytes 0x80 to 0xFF are negative where char is signed, so a character used as an index or
    // compared without a cast would show up here.
    std::string high;
    for (int c = 0x80; c <= 0xFF; ++c)
      high.push_back(static_cast<char>(c));
    // The lengths 252 to 255 and 300 lie on both sides of the 254-character cut; the others hold
    // characters that have a meaning of their own in the text form.
    for (std::string const& s : {std::string(), std::string("a b"), std::string("quote \" inside \"\""),
                                 std::string("line\nfeed"), std::string("# ; ! = { }"), high,
                                 std::string(252, 'a'), std::string(253, 'b'), std::string(254, 'c'),
                                 std::string(255, 'd'), std::string(300, 'e')})
      w.Write(KW_name, CString(s.c_str()));
    w.Write(KW_tag, "SWE");
    w.WriteTokenValue(KW_religion, KW_none);
    w.WriteTokenValue(KW_religion, KW_yes);
    w.Write(CString("SWE"), KW_no);
    w.Write(CString("free key"), KW_yes);

    SLeaf leaf;
    leaf.value = -7;
    // The casts choose the overload by static type, so the same leaf goes through as an object, a
    // pointer and a const reference, with a keyword, with a free name and with no label, and null
    // goes through the pointer forms.
    w.Write(KW_graphics, leaf);
    w.Write(KW_graphics, static_cast<CPersistent*>(nullptr));
    w.Write(KW_graphics, static_cast<CPersistent*>(&leaf));
    w.Write(KW_graphics, static_cast<CPersistent const&>(leaf));
    w.Write(CString("DAN"), &leaf);
    w.Write(CString("NOR"), static_cast<CPersistent*>(nullptr));
    w.Write(leaf);
    w.Write(static_cast<CPersistent const*>(&leaf));
    w.Write(static_cast<CPersistent const*>(nullptr));
    SDeep deep;
    w.Write(KW_settings, deep);

    w.Write(CID(4713, 5));
    w.Write(KW_id, CID(0xFFFFFFFFu, 0xFFFFu));
    w.Write(KW_position, CPoint<float>(1.5f, -2.25f));
    w.Write(KW_text_position, CPoint<int>(INT32_MIN, 2147483647));

    CBlob empty;
    // Both a null blob and an empty one are written, so the golden files fix what each of them
    // leaves behind.
    w.Write(KW_data, static_cast<CBlob*>(nullptr));
    w.Write(KW_data, &empty);
    // Sizes 1 to 3 cover each remainder of a group of three bytes. At four characters per group
    // 190 and 191 both give 256 characters, and 381 gives 508, which is exactly two full pieces of
    // 254.
    for (int size : {1, 2, 3, 190, 191, 381, 600})
    {
      CBlob blob;
      // Since 37 is odd, 256 bytes in a row are all different, and adding the size makes the blobs
      // start at different values.
      for (int i = 0; i < size; ++i)
        blob.Append(static_cast<unsigned char>(i * 37 + size));
      w.Write(KW_data, &blob);
    }

    // From here on the tree is put together from single tokens, so the braces, blanks and newlines
    // are the caller's to write; WriteLabel already brings the "=".
    w.WriteLabel(KW_size);
    w.WriteTokenType(TOKEN_OPEN_BRACE);
    w.WriteTokenType(TOKEN_NEWLINE);
    w.WriteMany(TOKEN_INDENT, 3);
    w.WriteTokenType(TOKEN_BLANK);
    // Naming int converts every constant to one type, where a bare braced list would need elements
    // of the same type. The last two, 100000 and -5, do not fit the two bytes a token takes in the
    // binary form.
    for (int kind : std::initializer_list<int>{TOKEN_NONE, TOKEN_EQUALS, TOKEN_QUOTE, TOKEN_OPEN_PARENTHESIS, TOKEN_CLOSE_PARENTHESIS,
                     TOKEN_COMMA, TOKEN_COMMENT, TOKEN_NUMBER, TOKEN_FLOAT, TOKEN_BOOL, TOKEN_STRING, TOKEN_END,
                     TOKEN_UNSIGNED, KW_yes, KW_idtype, 100000, -5})
    {
      w.WriteTokenType(kind);
      w.WriteTokenType(TOKEN_BLANK);
    }
    w.WriteTokenType(TOKEN_CLOSE_BRACE);
    w.WriteTokenType(TOKEN_NEWLINE);
    w.WriteIndent();
    w.WriteStartList();
    w.WriteIndent();
    w.WriteLabel(KW_x);
    // The last four tokens are given a text along with their kind, such as a number spelled 0x10,
    // while the earlier ones, except the string, are built from a value alone.
    for (CToken const& token : {CToken(-12), CToken(4000000000u), CToken(0.25f), CToken(true), CToken(false),
                                CToken(CFixedPoint::FromRaw(-1500)), CToken(CString("a b")),
                                CToken(KW_yes, CString("YES")), CToken(TOKEN_EQUALS, CString("=")),
                                CToken(TOKEN_NUMBER, CString("0x10")), CToken(TOKEN_UNSIGNED, CString("7"))})
    {
      w.Write(token);
      w.WriteTokenType(TOKEN_BLANK);
    }
    w.WriteTokenType(TOKEN_NEWLINE);
    w.WriteString(CString("loose string"));
    w.WriteEndList();

    CArray<int> ints;
    CArray<unsigned int> unsigneds;
    CArray<unsigned short> shorts;
    CArray<unsigned char> chars;
    CArray<float> floats;
    CArray<CFixedPoint> fixeds;
    CArray<CString> strings;
    CList<int> listed;
    // The edge integers are narrowed to each element type in turn: 1500 becomes 220 as an unsigned
    // char, and -1 becomes 65535 as an unsigned short. The strings each contain a quote, so the
    // replacement is covered inside lists too.
    for (int32_t v : EdgeIntegers())
    {
      ints.Add(v);
      unsigneds.Add(static_cast<unsigned int>(v));
      shorts.Add(static_cast<unsigned short>(v));
      chars.Add(static_cast<unsigned char>(v));
      floats.Add(static_cast<float>(v) / 1000.0f);
      fixeds.Add(CFixedPoint::FromRaw(v));
      strings.Add(CString("s\"") + CString(v));
      listed.Append(v);
    }
    w.WriteUniform(KW_core, ints);
    w.WriteUniform(KW_core, unsigneds);
    w.WriteUniform(KW_core, shorts);
    w.WriteUniform(KW_core, chars);
    w.WriteUniform(KW_core, floats);
    w.WriteUniform(KW_core, fixeds);
    w.WriteUniform(KW_core, strings);
    w.WriteUniformWithSpace(KW_base_price, ints);
    w.WriteUniformWithSpace(KW_base_price, fixeds);
    w.WriteUniformWithSpace(KW_base_price, strings);
    w.WriteUniformWithSpace(KW_base_price, listed);
    w.WriteUniform(KW_core, CArray<int>());
    w.WriteUniformWithSpace(KW_core, CArray<int>());
    w.WriteUniformWithSpace(KW_core, CList<int>());

    CArray<SLeaf> leaves;
    leaves.SetSize(3);
    for (int i = 0; i < 3; ++i)
      leaves[i].value = i * 11;
    w.Write(KW_history, leaves, KW_date);
    // Points into `leaves`, so that array must not be resized or destroyed before the write. The
    // loop takes its element by reference, as the address of a copy would be that of the loop
    // variable.
    CArray<SLeaf*> pointed;
    for (SLeaf& l : leaves)
      pointed.Add(&l);
    w.Write(KW_history, pointed, KW_date);
    CArray<SLeaf> noLeaves;
    w.Write(KW_history, noLeaves, KW_date);
    SCommandLike first, second;
    second.kind = KW_idtype;
    CList<SCommandLike*> commands;
    commands.Append(&first);
    // A null entry stands between two real commands, so the golden files also fix how it is
    // treated and that the one after it is still written.
    commands.Append(nullptr);
    commands.Append(&second);
    w.Write(KW_settings, commands);
    w.Write(KW_settings, CList<SCommandLike*>());
    w.Write(KW_id, CRef<CPersistent>());
  }
};

// A save-like tree of random values: integers of every size, fixed-point values near the
// rounding edges, strings of every length.
struct SRandomTree : CPersistent
{
  void WriteMembers(CWriter& w) override
  {
    // Sets the seed anew for every pass, since the tree is written several times and compared with
    // itself and with a digest. Without this the second pass would carry on where the first one
    // stopped. The 400 blocks share one sequence, so they differ from each other.
    s_Seed = 2463534242u;
    for (int block = 0; block < 400; ++block)
    {
      SRandomBlock b;
      w.Write(KW_province, b);
    }
  }
  struct SRandomBlock : CPersistent
  {
    void WriteMembers(CWriter& w) override
    {
      for (int i = 0; i < 60; ++i)
      {
        // Each statement draws three numbers in a fixed order: the bits, the shift and the kind.
        // One draw more or less would change all that follows, and the digest with it.
        uint32_t r = NextRandom();
        int shift = static_cast<int>(NextRandom() % 32);
        // The shift keeps the sign and spreads the values over all magnitudes: 0 leaves the full
        // 32 bits, and 31 leaves just 0 or -1.
        int32_t v = static_cast<int32_t>(r) >> shift;
        switch (NextRandom() % 6)
        {
        case 0: w.Write(KW_manpower, static_cast<int>(v)); break;
        case 1: w.Write(KW_citysize, static_cast<unsigned int>(r >> shift)); break;
        case 2: w.Write(KW_base_tax, CFixedPoint::FromRaw(v)); break;
        case 3: w.Write(KW_hre, (r & 1) != 0); break;
        // Lengths run from 0 to 299, so some strings pass the 254-character cut.
        case 4: w.Write(KW_name, CString(std::string(r % 300, static_cast<char>('a' + shift % 26)).c_str())); break;
        // Both keyword numbers lie between 21 and 920. The text form spells them out, so renaming
        // a keyword in that range changes the text digest.
        default: w.WriteTokenValue(21 + static_cast<int>(r % 900), 21 + static_cast<int>((r >> 10) % 900)); break;
        }
      }
    }
  };
};

// A 64-bit FNV-1a hash: each byte is combined first and multiplied in afterwards, so the order of
// the bytes counts. The cast to unsigned char keeps a negative char from spreading its sign over
// the upper bits.
uint64_t Digest(std::string const& bytes)
{
  uint64_t hash = 14695981039346656037ull;
  for (char c : bytes)
    hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return hash;
}

std::string GoldenPath(char const* name)
{
  return std::string(TEST_SOURCE_DIR) + "/golden/" + name;
}

// A file that cannot be opened gives an empty string, just like an empty file; CheckGolden turns
// both into a failure. Binary mode keeps line ends as they are on disc.
std::string ReadWhole(std::string const& path)
{
  std::string bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb"))
  {
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
      bytes.append(chunk, n);
    std::fclose(f);
  }
  return bytes;
}

// The assertions leave only this function, not the test that called it, so a mismatch in the text
// file does not keep the binary one from being checked.
void CheckGolden(char const* name, std::string const& written)
{
  std::string const path = GoldenPath(name);
  // Any value of the variable counts, even "0", because only its presence is tested. After an
  // update the file is read back and compared as usual, so such a run says nothing about the
  // writer, just that the file was stored whole.
  if (std::getenv("WRITER_GOLDEN_UPDATE") != nullptr)
  {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(written.data(), 1, written.size(), f);
    std::fclose(f);
  }
  std::string const golden = ReadWhole(path);
  ASSERT_FALSE(golden.empty()) << path;
  // Equal sizes are asserted first, since the loop below indexes both strings by the length of the
  // golden one.
  ASSERT_EQ(written.size(), golden.size()) << name;
  size_t at = 0;
  while (at < golden.size() && golden[at] == written[at])
    ++at;
  // Shows 80 bytes around the first difference, starting 40 before it: a difference at byte 100
  // prints bytes 60 to 139.
  EXPECT_EQ(at, golden.size()) << name << " differs from byte " << at << ": "
                               << written.substr(at > 40 ? at - 40 : 0, 80);
}
} // namespace

TEST(Writer, GoldenBytesOfEveryOperation)
{
  SGoldenTree tree;
  CheckGolden("writer.txt", WriteWith(false, [&](CWriter& w) { w.WriteTopLevelList(tree); }));
  CheckGolden("writer.bin", WriteWith(true, [&](CWriter& w) { w.WriteTopLevelList(tree); }));
  // The same members written one statement at a time, outside any object, and from deeper
  // levels give the same statements.
  std::string const loose = WriteWith(false, [&](CWriter& w) { tree.WriteMembers(w); }, 1);
  EXPECT_EQ(loose, WriteWith(false, [&](CWriter& w) { w.WriteTopLevelList(tree); }));
  EXPECT_EQ(WriteWith(true, [&](CWriter& w) { tree.WriteMembers(w); }),
            WriteWith(true, [&](CWriter& w) { w.WriteTopLevelList(tree); }));
}

TEST(Writer, GoldenDigestOfALargeRandomTree)
{
  SRandomTree tree;
  std::string const text = WriteWith(false, [&](CWriter& w) { w.WriteTopLevelList(tree); });
  std::string const binary = WriteWith(true, [&](CWriter& w) { w.WriteTopLevelList(tree); });
  // Only prints the new figures. The expectations below still apply, so the test keeps failing
  // after a change of format until the numbers are entered by hand.
  if (std::getenv("WRITER_GOLDEN_UPDATE") != nullptr)
    std::printf("text %zu %llx binary %zu %llx\n", text.size(), static_cast<unsigned long long>(Digest(text)),
                binary.size(), static_cast<unsigned long long>(Digest(binary)));
  EXPECT_EQ(text.size(), 1042312u);
  EXPECT_EQ(Digest(text), 0x985a919e19760364ull);
  EXPECT_EQ(binary.size(), 802238u);
  EXPECT_EQ(Digest(binary), 0x7358c9ef2d61e3c1ull);
}

TEST(Writer, DiscFilesHoldTheSameBytes)
{
  SGoldenTree tree;
  // The process id in the name keeps test processes that run at the same time from writing the
  // same file.
  std::string const base = ::testing::TempDir() + "writer_golden_" + std::to_string(getpid());
  for (bool binary : {false, true})
  {
    std::string const path = base + (binary ? ".bin" : ".txt");
    {
      // The writer lives in a scope of its own, so it is destroyed before the file is read back
      // and nothing can still be waiting in it.
      CWriter writer(CString(path.c_str()), false, binary, 0);
      writer.WriteTopLevelList(tree);
    }
    EXPECT_EQ(ReadWhole(path), WriteWith(binary, [&](CWriter& w) { w.WriteTopLevelList(tree); }));
    std::remove(path.c_str());
  }
}

// Numbers are formatted by the writer itself: the text must be the token's, digit for digit.
TEST(Writer, NumbersAsTheTokenFormatsThem)
{
  std::vector<int32_t> values = EdgeIntegers();
  // Takes each multiple of 1000 with its two neighbours on either side, where the whole part of a
  // fixed-point number changes. The sum is formed in 64 bits before it is compared with the
  // limits; the largest here, 2147483 * 1000 + 2 = 2147483002, still fits in 32.
  for (int k : {0, 1, -1, 2, -2, 999, -999, 1000, -1000, 2147482, -2147482, 2147483, -2147483})
    for (int d = -2; d <= 2; ++d)
      values.push_back(static_cast<int32_t>(static_cast<int64_t>(k) * 1000 + d > INT32_MAX ? INT32_MAX
                                            : static_cast<int64_t>(k) * 1000 + d < INT32_MIN
                                                ? INT32_MIN
                                                : static_cast<int64_t>(k) * 1000 + d));
  s_Seed = 88172645u;
  // Random values of every magnitude. Their expected text is taken from the tokens, so unlike the
  // digest test nothing stored depends on this sequence.
  for (int i = 0; i < 20000; ++i)
    values.push_back(static_cast<int32_t>(NextRandom()) >> (NextRandom() % 32));
  CArray<int> ints;
  CArray<unsigned int> unsigneds;
  CArray<CFixedPoint> fixeds;
  std::string expectInts = "core={", expectUnsigneds = "core={", expectFixeds = "core={", expectStatements;
  for (int32_t v : values)
  {
    ints.Add(v);
    unsigneds.Add(static_cast<unsigned int>(v));
    fixeds.Add(CFixedPoint::FromRaw(v));
    expectInts += std::string(CToken(static_cast<int>(v)).GetString()) + " ";
    expectUnsigneds += std::string(CToken(static_cast<unsigned int>(v)).GetString()) + " ";
    expectFixeds += std::string(CToken(CFixedPoint::FromRaw(v)).GetString()) + " ";
    // The three statements must keep the order in which the last check below writes them: size,
    // version, value.
    expectStatements += std::string("size=") + CToken(static_cast<int>(v)).GetString() + "\nversion=" +
                        CToken(static_cast<unsigned int>(v)).GetString() + "\nvalue=" +
                        CToken(CFixedPoint::FromRaw(v)).GetString() + "\n";
  }
  EXPECT_EQ(WriteWith(false, [&](CWriter& w) { w.WriteUniform(KW_core, ints); }, 1), expectInts + "}\n");
  EXPECT_EQ(WriteWith(false, [&](CWriter& w) { w.WriteUniform(KW_core, unsigneds); }, 1), expectUnsigneds + "}\n");
  EXPECT_EQ(WriteWith(false, [&](CWriter& w) { w.WriteUniform(KW_core, fixeds); }, 1), expectFixeds + "}\n");
  // Writes the same numbers again as statements of their own, since passing as list elements does
  // not show that they are right after a label.
  EXPECT_EQ(WriteWith(false,
                      [&](CWriter& w) {
                        for (int32_t v : values)
                        {
                          w.Write(KW_size, static_cast<int>(v));
                          w.Write(KW_version, static_cast<unsigned int>(v));
                          w.Write(KW_value, CFixedPoint::FromRaw(v));
                        }
                      }),
            expectStatements);
}

namespace
{
// A memory file that refuses every write that would take it beyond a given size.
class CFullFile : public CMemoryFile
{
public:
  CFullFile(CBlob* blob, unsigned long room, bool binary)
      : CMemoryFile(blob, true, binary ? FILE_TYPE_BINARY : FILE_TYPE_TEXT), m_pBytes(blob), m_nRoom(room)
  {
  }
  void WriteData(void const* data, unsigned long len) override
  {
    // The size is checked before the base class appends anything, so a refused write leaves the
    // blob untouched. What it holds is then a run of whole writes that never exceeds the room.
    if (m_pBytes->GetSize() + len > m_nRoom)
      KELDANE_THROW(CFileException, "Disc full");
    CMemoryFile::WriteData(data, len);
  }

private:
  // The blob handed to the base class, kept here as well to read its size; it belongs to the
  // caller and must outlive the file.
  CBlob* m_pBytes;
  unsigned long m_nRoom;
};
} // namespace

// Callers catch the file's exception around the whole write: a failing write must reach them,
// whether it happens inside a large tree or at its end, and nothing is written twice.
TEST(Writer, AFailingFileIsReportedToTheCaller)
{
  SRandomTree tree;
  for (bool binary : {false, true})
  {
    std::string const whole = WriteWith(binary, [&](CWriter& w) { w.WriteTopLevelList(tree); });
    // Room for 0 or 100 bytes fails near the start, 300000 lies well inside both forms (802238
    // bytes in binary, 1042312 in text), and one byte less than the whole fails only at the very
    // end.
    for (unsigned long room : {0ul, 100ul, 300000ul, static_cast<unsigned long>(whole.size()) - 1})
    {
      CBlob blob;
      bool thrown = false;
      {
        // Declared outside the try, so only an exception from WriteTopLevelList itself counts as
        // reported. The destructor runs later, against a file that has already failed, and any
        // bytes it repeated would spoil the prefix check below.
        CWriter writer(new CFullFile(&blob, room, binary));
        try
        {
          writer.WriteTopLevelList(tree);
        }
        catch (CFileException const&)
        {
          thrown = true;
        }
      }
      EXPECT_TRUE(thrown) << binary << " " << room;
      EXPECT_LE(blob.GetSize(), room);
      // What did arrive must be the beginning of the full output, so nothing was skipped, repeated
      // or put out of order before the failure.
      EXPECT_EQ(Bytes(blob), whole.substr(0, blob.GetSize()));
    }
  }
}

// Outside any object each operation is in the file when it returns, as readers of the blob
// that the writer still holds expect.
TEST(Writer, EachOperationIsInTheFileWhenItReturns)
{
  CBlob blob;
  CWriter writer(new CMemoryFile(&blob, true, FILE_TYPE_TEXT));
  writer.Write(KW_name, 12);
  EXPECT_EQ(Bytes(blob), "name=12\n");
  SSettings settings;
  writer.Write(KW_settings, settings);
  EXPECT_EQ(Bytes(blob), "name=12\nsettings={\nversion=3\ngraphics={\n    size=12\n    fullScreen=yes\n}\n}\n");
  std::string const before = Bytes(blob);
  // Even a label whose value has not been written yet must already be in the blob.
  writer.WriteLabel(KW_x);
  EXPECT_EQ(Bytes(blob), before + "x=");
}

// Keyword texts are held per thread; keywords registered in the middle of a pass, and those
// too long to be held, are written with their text.
TEST(Writer, KeywordsRegisteredWhileWriting)
{
  CBlob blob;
  std::string const longWord(40, 'q');
  int next = 0;
  {
    CWriter writer(new CMemoryFile(&blob, true, FILE_TYPE_TEXT));
    writer.Write(KW_name, 1);
    // The number that the next registered keyword will get, as the assertion below confirms.
    // Writing it before then gives an empty keyword, "=2".
    next = CLexer::_DesiredLookup;
    writer.Write(next, 2);
    ASSERT_EQ(CLexer::AddDynamicToken("writerlateword"), next);
    // The same writer has already met this number without a text, so an empty text held from that
    // time would show here as "=3".
    writer.Write(next, 3);
    int const longId = CLexer::AddDynamicToken(longWord.c_str());
    writer.Write(longId, 4);
    writer.WriteTokenValue(KW_name, longId);
    writer.WriteTokenValue(KW_name, next);
  }
  // The keyword table made anew (as at shut-down and the next start) holds no dynamic words.
  CLexer::DestroyTokens();
  // The number has no word again, so a text still held for this thread from before would appear in
  // front of "=5". The fixed keyword `name` must still be there.
  EXPECT_EQ(WriteWith(false, [&](CWriter& w) { w.Write(next, 5); w.Write(KW_name, 6); }), "=5\nname=6\n");
  EXPECT_EQ(Bytes(blob), "name=1\n=2\nwriterlateword=3\n" + longWord + "=4\nname=" + longWord +
                             "\nname=writerlateword\n");
}

// Runs whatever `body` holds as the members of an object, which lets a test gather bytes inside
// one; outside an object they would go to the file after each operation. `body` must be set first,
// as calling an empty std::function throws.
struct SScripted : CPersistent
{
  std::function<void(CWriter&)> body;
  void WriteMembers(CWriter& w) override { body(w); }
};

// A label is written with fixed-size moves when its keyword and indentation fit them; here
// keywords that fill a held slot exactly or just miss it, at indentations around the widest
// such move, start at every distance from the end of the writer's first buffer.
TEST(Writer, LabelsAtTheEndOfTheBuffer)
{
  // `ids` and `words` run in parallel: the same index gives a keyword's number and its text. The
  // words differ only in length.
  std::vector<int> ids;
  std::vector<std::string> words;
  for (int length : {1, 31, 32, 33})
  {
    words.emplace_back(static_cast<size_t>(length), 'k');
    ids.push_back(CLexer::AddDynamicToken(words.back().c_str()));
  }
  // Has to equal the size of the writer's first buffer. With another value the test would still
  // pass, but the labels would no longer meet the buffer's end.
  size_t const firstBuffer = 4096;
  for (size_t room = 0; room <= 80; ++room)
    for (int level = 8; level <= 10; ++level)
      for (size_t k = 0; k < ids.size(); ++k)
      {
        // Collects the expected text and also counts the bytes written so far, which the filler
        // loop relies on. The body adds to it, so it may run only once for each object.
        std::string expect;
        SScripted object;
        object.body = [&](CWriter& w) {
          // Strings bring the bytes gathered to the given distance from the buffer's end.
          while (firstBuffer - room - expect.size() > 200)
          {
            w.Write(KW_name, CString(std::string(100, 'p').c_str()));
            expect += "name=\"" + std::string(100, 'p') + "\"\n";
          }
          // Each filler line takes 108 bytes, so 93 to 200 remain, and less 8 for name="" and the
          // newline this string stays below the 254-character cut. With room 0, 37 lines make 3996
          // bytes and 92 letters complete the 4096.
          std::string const last(firstBuffer - room - expect.size() - 8, 'q');
          w.Write(KW_name, CString(last.c_str()));
          expect += "name=\"" + last + "\"\n";
          w.SetLevel(level);
          // Two labels follow each other, so that one can cross the edge where the other does not:
          // at level 10 with the 33-letter word the first line takes 36 + 33 + 3 = 72 bytes, fits
          // into a room of 80, and leaves the second to cross.
          w.Write(ids[k], 7);
          w.Write(ids[k], true);
          expect += std::string(static_cast<size_t>((level - 1) * 4), ' ') + words[k] + "=7\n";
          expect += std::string(static_cast<size_t>((level - 1) * 4), ' ') + words[k] + "=yes\n";
          w.SetLevel(1);
        };
        std::string const text = WriteWith(false, [&](CWriter& w) { w.WriteTopLevelList(object); });
        ASSERT_EQ(text, expect) << "room " << room << " level " << level << " word " << words[k].size();
      }
  CLexer::DestroyTokens();
}

namespace
{
// Writes the run's statements with the plain calls, or the whole run in one step; inside an
// object, at the top level of a file, or as the file's top-level list.
struct SRunWriter : CPersistent
{
  // Not owned. It must describe the same keys and kinds as `statements`, or the two routes would
  // write different things.
  CWrittenRun const* run = nullptr;
  std::vector<SWrittenStatement> statements;
  // One word for each number or boolean and two for each id, in the order of the statements.
  std::vector<uint32_t> values;
  bool inOneStep = false;

  void WriteMembers(CWriter& w) override { Put(w); }
  void Put(CWriter& w) const
  {
    if (inOneStep)
    {
      w.Write(*run, values.data());
      return;
    }
    uint32_t const* value = values.data();
    for (SWrittenStatement const& s : statements)
    {
      if (s.kind == TOKEN_NUMBER)
        w.Write(s.key, static_cast<int>(*value++));
      else if (s.kind == TOKEN_UNSIGNED)
        w.Write(s.key, static_cast<unsigned int>(*value++));
      else if (s.kind == TOKEN_BOOL)
        w.Write(s.key, *value++ != 0);
      else
      {
        // An id takes its two words in the order in which they are written, while the constructor
        // wants them the other way round. Any kind other than the three above ends up here, so a
        // new kind needs a branch of its own.
        w.Write(s.key, CID(value[1], value[0]));
        value += 2;
      }
    }
  }
};
} // namespace

// A run written in one step writes the bytes its statements' own writes write, in both forms
// and wherever it stands, and reads back as written.
TEST(Writer, ARunWritesWhatItsStatementsWrite)
{
  static constexpr SWrittenStatement SCALARS[] = {
      {KW_tickstamp, TOKEN_NUMBER}, {KW_istargetasynchronous, TOKEN_BOOL}, {KW_identity, TOKEN_UNSIGNED}};
  static constexpr SWrittenStatement WITH_ID[] = {{KW_unit, TOKEN_OPEN_BRACE}, {KW_navy, TOKEN_BOOL}, {KW_id, TOKEN_OPEN_BRACE}};
  static constexpr SWrittenStatement SHORT[] = {{KW_navy, TOKEN_BOOL}};
  static constexpr CWrittenRun SCALAR_RUN(SCALARS);
  static constexpr CWrittenRun ID_RUN(WITH_ID);
  static constexpr CWrittenRun SHORT_RUN(SHORT);
  struct SCase
  {
    CWrittenRun const* run;
    std::vector<SWrittenStatement> statements;
    std::vector<uint32_t> values;
    std::vector<uint32_t> readBack;  // a boolean's truth, an id's type cut to 16 bits
  };
  // The odd values show the conversions: a boolean given as 7 reads back as 1, and the id types
  // 0x12345 and 70000 are cut to 0x2345 and 4464. The five words of the run with ids are id, type,
  // boolean, id, type.
  std::vector<SCase> const cases = {
      {&SCALAR_RUN, {std::begin(SCALARS), std::end(SCALARS)}, {0, 0, 0}, {0, 0, 0}},
      {&SCALAR_RUN, {std::begin(SCALARS), std::end(SCALARS)}, {65535, 1, 0xFFFFFFFFu}, {65535, 1, 0xFFFFFFFFu}},
      {&SCALAR_RUN, {std::begin(SCALARS), std::end(SCALARS)}, {0x80000000u, 7, 10}, {0x80000000u, 1, 10}},
      {&ID_RUN, {std::begin(WITH_ID), std::end(WITH_ID)}, {0x0A0B0C0Du, 0x12345u, 0, 4, 70000},
       {0x0A0B0C0Du, 0x2345u, 0, 4, 4464}},
      {&SHORT_RUN, {std::begin(SHORT), std::end(SHORT)}, {1}, {1}},
  };
  for (SCase const& c : cases)
    for (bool binary : {false, true})
    {
      SCOPED_TRACE(std::to_string(c.statements.size()) + " statements, " + std::to_string(c.values[0]) +
                   (binary ? " binary" : " text"));
      SRunWriter plain;
      plain.run = c.run;
      plain.statements = c.statements;
      plain.values = c.values;
      SRunWriter oneStep = plain;
      oneStep.inOneStep = true;
      // Both routes are compared at the same level, so this shows that they agree, not that the
      // bytes are right; the tests with literals and golden files settle the latter for the plain
      // writes.
      for (int level : {0, 1, 3})
        EXPECT_EQ(WriteWith(binary, [&](CWriter& w) { oneStep.Put(w); }, level),
                  WriteWith(binary, [&](CWriter& w) { plain.Put(w); }, level))
            << level;
      EXPECT_EQ(WriteWith(binary, [&](CWriter& w) { w.Write(KW_value, oneStep); }),
                WriteWith(binary, [&](CWriter& w) { w.Write(KW_value, plain); }));
      std::string const top = WriteWith(binary, [&](CWriter& w) { w.WriteTopLevelList(oneStep); });
      EXPECT_EQ(top, WriteWith(binary, [&](CWriter& w) { w.WriteTopLevelList(plain); }));
      EXPECT_EQ(WriteWith(binary, [&](CWriter& w) { oneStep.Put(w); }, -1),
                WriteWith(binary, [&](CWriter& w) { plain.Put(w); }, -1));
      // Read back as a run where the binary form allows it.
      if (!binary)
        continue;
      // The first "=" is kept by a statement read the usual way; a statement after the run
      // gives the shortest run the word of input it needs.
      uint32_t back[8] = {};
      SScriptInput withPrefix(WriteWith(true, [&](CWriter& w) {
                                w.Write(KW_value, 1);
                                oneStep.Put(w);
                                w.Write(KW_value, 2);
                              }, 1));
      std::unique_ptr<CReader> prefixed = withPrefix.BinaryReader();
      // Reads the statement in front, so that the reader stands exactly at the first keyword of
      // the run when TakeWrittenRun is called.
      prefixed->ReadSimpleStatement();
      ASSERT_TRUE(prefixed->TakeWrittenRun(*c.run, back));
      // Only as many words as the run fills are compared; the rest of `back` is spare.
      EXPECT_EQ(std::vector<uint32_t>(back, back + c.readBack.size()), c.readBack);
    }
}
