#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "scriptobjects.h"

namespace
{
// Reads the text (or bytes) as the top-level list of the object.
template <class T>
std::unique_ptr<CReader> ReadInto(T& object, std::string const& input, bool binary = false)
{
  auto source = std::make_shared<SScriptInput>(input);
  std::unique_ptr<CReader> reader = binary ? source->BinaryReader() : source->TextReader();
  reader->Read(object);
  // The blob must outlive the reader's lexer.
  static std::vector<std::shared_ptr<SScriptInput>> keep;
  keep.push_back(source);
  return reader;
}

std::string WriteTop(CPersistent& object, bool binary)
{
  return WriteWith(binary, [&](CWriter& w) { w.WriteTopLevelList(object); });
}
} // namespace

TEST(Reader, TextToBinaryToTextRoundTrip)
{
  std::unique_ptr<SWorld> original(MakeWorld());
  std::string text = WriteTop(*original, false);

  SWorld fromText;
  auto r1 = ReadInto(fromText, text);
  ASSERT_TRUE(r1->IsOk()) << r1->GetErrors();
  std::string binary = WriteTop(fromText, true);

  SWorld fromBinary;
  auto r2 = ReadInto(fromBinary, binary, true);
  ASSERT_TRUE(r2->IsOk()) << r2->GetErrors();
  EXPECT_EQ(WriteTop(fromBinary, false), text);
  EXPECT_EQ(WriteTop(fromBinary, true), binary);

  ASSERT_EQ(fromBinary.countries.GetSize(), 2);
  SProvince const& p = *fromBinary.countries[1]->provinces[2];
  EXPECT_EQ(p.name, CString("Province 2"));
  EXPECT_EQ(p.baseTax.GetRaw(), 2000);
  EXPECT_EQ(p.citysize, 4000000002u);
  EXPECT_EQ(p.id, CID(4713, 3));
  EXPECT_EQ(p.position, CPoint<float>(3.0f, -2.25f));
  EXPECT_EQ(p.prices[0].GetRaw(), 2147483647);
  EXPECT_EQ(p.cores.GetSize(), 3);
  EXPECT_EQ(p.religion, KW_yes);
  EXPECT_EQ(p.postReads, 1);
  EXPECT_EQ(fromBinary.countries[1]->treasury.GetRaw(), -1500 + 123456);
  // The quotation marks a player typed cannot end the string early.
  EXPECT_EQ(fromBinary.player, CString("He said 'hi'"));
}

TEST(Reader, WrittenTextIsStableAfterASecondPass)
{
  std::string text =
      "player=\"x\"\n# a comment\ncountry = { tag = SWE treasury = 1.5 provinces = {\n"
      "  province = { name = \"A\" base_tax = 2 core = { 1 2 3 } position = { x = 1 y = 2 } }\n} }\n";
  SWorld first;
  auto r1 = ReadInto(first, text);
  ASSERT_TRUE(r1->IsOk()) << r1->GetErrors();
  std::string once = WriteTop(first, false);
  SWorld second;
  auto r2 = ReadInto(second, once);
  ASSERT_TRUE(r2->IsOk()) << r2->GetErrors();
  EXPECT_EQ(WriteTop(second, false), once);
  EXPECT_EQ(second.countries[0]->treasury.GetRaw(), 1500);
}

TEST(Reader, UnknownBlockIsSkippedWithOneUnexpectedError)
{
  SProvince province;
  auto reader = ReadInto(province, "manpower = 3\nfoo={ a=1 b={ c=2 } list = { 1 2 3 } }\nbase_tax = 1.5\n");
  EXPECT_EQ(province.manpower, 3);
  EXPECT_EQ(province.baseTax.GetRaw(), 1500);
  ASSERT_EQ(reader->GetErrorList().GetSize(), 1);
  EXPECT_EQ(reader->GetErrors(), CString("Unexpected token: foo, near line: 2\n"));
  EXPECT_EQ(province.postReads, 0);
}

TEST(Reader, MalformedValuesKeepTheTarget)
{
  SProvince province;
  province.manpower = 9;
  auto reader = ReadInto(province, "manpower = abc\nhre = 1\ncitysize = { 5 }\nname = \"ok\"\n");
  EXPECT_EQ(province.manpower, 9);
  EXPECT_FALSE(province.hre);
  EXPECT_EQ(province.citysize, 0u);
  EXPECT_EQ(province.name, CString("ok"));
  EXPECT_EQ(reader->GetErrors(), CString("Malformed token: abc, near line: 1\n"
                                         "Malformed token: 1, near line: 2\n"
                                         "Malformed token: {, near line: 3\n"));
}

TEST(Reader, StatementsWithoutEqualsDoNotBreakTheBlock)
{
  SCountry country;
  auto reader = ReadInto(country, "provinces = { province = { manpower } province = { manpower = 4 } }\ntag = SWE");
  ASSERT_EQ(country.provinces.GetSize(), 2);
  EXPECT_EQ(country.provinces[1]->manpower, 4);
  EXPECT_EQ(country.tag, CString("SWE"));
  EXPECT_FALSE(reader->IsOk());
}

// A block where a key or its "=" belongs is skipped whole: what follows keeps its place.
TEST(Reader, BlockWhereAKeyBelongsIsSkippedWhole)
{
  struct SCase
  {
    char const* input;
    char const* errors;
  };
  SCase const cases[] = {
      {"provinces = { { manpower = 1 } province = { manpower = 4 } } tag = X",
       "Malformed token: {, near line: 1\n"},
      {"provinces = { { { manpower = 1 } }\n{ } province = { manpower = 4 } } tag = X",
       "Malformed token: {, near line: 1\nMalformed token: {, near line: 2\n"},
      {"provinces = { province { manpower = 1 } province = { manpower = 4 } } tag = X",
       "Malformed token: {, near line: 1\n"},
  };
  for (SCase const& c : cases)
  {
    SCountry country;
    auto reader = ReadInto(country, c.input);
    ASSERT_EQ(country.provinces.GetSize(), 1) << c.input;
    EXPECT_EQ(country.provinces[0]->manpower, 4) << c.input;
    EXPECT_EQ(country.tag, CString("X")) << c.input;
    EXPECT_EQ(reader->GetErrors(), CString(c.errors)) << c.input;
  }
}

TEST(Reader, TopLevelEndsAtClosingBraceOrEnd)
{
  SProvince a, b;
  auto ra = ReadInto(a, "manpower = 5 } manpower = 6");
  auto rb = ReadInto(b, "manpower = 5");
  EXPECT_EQ(a.manpower, 5);
  EXPECT_EQ(b.manpower, 5);
  EXPECT_TRUE(ra->IsOk());
  EXPECT_EQ(a.postReads, 1);
}

TEST(Reader, EmptyBlockRunsInitPostReadOnce)
{
  SCountry country;
  auto reader = ReadInto(country, "provinces = { province = { } }");
  ASSERT_EQ(country.provinces.GetSize(), 1);
  EXPECT_EQ(country.provinces[0]->postReads, 1);
  EXPECT_EQ(country.postReads, 1);
}

TEST(Reader, ErrorInMemberSkipsInitPostReadOfEveryObjectAround)
{
  SCountry country;
  auto reader = ReadInto(country, "provinces = { province = { bogus = 1 } province = { } }");
  ASSERT_EQ(country.provinces.GetSize(), 2);
  EXPECT_EQ(country.provinces[0]->postReads, 0);
  EXPECT_EQ(country.provinces[1]->postReads, 0);
  EXPECT_EQ(country.postReads, 0);
}

TEST(Reader, FactoryThatKnowsNoKeyGivesEmptyList)
{
  SCountry country;
  auto reader = ReadInto(country, "provinces = { army = { a = 1 } navy = 3 }");
  EXPECT_EQ(country.provinces.GetSize(), 0);
  EXPECT_EQ(reader->GetErrorList().GetSize(), 2);
}

TEST(Reader, IdBlocks)
{
  struct
  {
    char const* text;
    CID id;
    bool ok;
  } const cases[] = {
      {"id = { id=5 idtype=3 }", CID(3, 5), true},
      {"id = { type=3 id=5 }", CID(3, 5), true},
      {"id = { id=5 machineid=2 idtype=4713 }", CID(4713, 5), true},
      {"id = { id=5 colour=2 }", CID(0, 5), false},
      {"id = 5", CID(0, 0), false},
  };
  for (auto const& c : cases)
  {
    SProvince province;
    auto reader = ReadInto(province, c.text);
    EXPECT_EQ(province.id, c.id) << c.text;
    EXPECT_EQ(reader->IsOk(), c.ok) << c.text;
  }
}

TEST(Reader, PointBlocks)
{
  struct
  {
    char const* text;
    CPoint<int> point;
    bool ok;
    int manpowerAfter;
  } const cases[] = {
      {"text_position = { x = 1 y = 2 } manpower = 1", CPoint<int>(1, 2), true, 1},
      {"text_position = { x = 1 y = 2 manpower = 1", CPoint<int>(1, 2), false, 0},
      {"text_position = { x = 1 y = 2 z = 3 } manpower = 1", CPoint<int>(1, 2), false, 1},
      {"text_position = { x = 1 } manpower = 1", CPoint<int>(1, 0), false, 1},
      {"text_position = { y = 1 x = 2 } manpower = 1", CPoint<int>(1, 2), false, 1},
  };
  for (auto const& c : cases)
  {
    SProvince province;
    auto reader = ReadInto(province, c.text);
    EXPECT_EQ(province.textPosition, c.point) << c.text;
    EXPECT_EQ(reader->IsOk(), c.ok) << c.text;
    EXPECT_EQ(province.manpower, c.manpowerAfter) << c.text;
  }
}

TEST(Reader, StringsWithLineFeedsWhereNoneAreAllowed)
{
  struct SNote : CPersistent
  {
    CString text;
    void ReadMember(CReader& r, int token) override
    {
      if (token == KW_text)
        r.Read(text, false);
      else
        CPersistent::ReadMember(r, token);
    }
  } note;
  auto reader = ReadInto(note, "text = \"two\nlines\"");
  EXPECT_EQ(note.text, CString("Unreadable String"));
  EXPECT_EQ(reader->GetErrorList().GetSize(), 1);
}

TEST(Reader, VectorsAndBlobs)
{
  struct SThing : CPersistent
  {
    CVector3<float> v3;
    CVector4<float> v4;
    CBlob blob;
    void WriteMembers(CWriter& w) override { w.Write(KW_data, &blob); }
    void ReadMember(CReader& r, int token) override
    {
      switch (token)
      {
      case KW_position: r.Read(v3); break;
      case KW_color: r.Read(v4); break;
      case KW_data: r.Read(&blob); break;
      default: CPersistent::ReadMember(r, token); break;
      }
    }
  };
  SThing thing;
  auto reader = ReadInto(thing, "position = { 1 2.5 -3 } color = { 1 2 3 4 }");
  EXPECT_TRUE(reader->IsOk()) << reader->GetErrors();
  EXPECT_EQ(thing.v3, CVector3<float>(1.0f, 2.5f, -3.0f));
  EXPECT_EQ(thing.v4, CVector4<float>(1.0f, 2.0f, 3.0f, 4.0f));

  for (unsigned long size : {0ul, 1ul, 189ul, 190ul, 10000ul})
  {
    for (bool binary : {false, true})
    {
      SThing source;
      for (unsigned long i = 0; i < size; ++i)
        source.blob.Append(static_cast<unsigned char>(i * 37 + 11));
      std::string written = WriteTop(source, binary);
      SThing copy;
      auto r = ReadInto(copy, written, binary);
      EXPECT_TRUE(r->IsOk()) << size << r->GetErrors();
      EXPECT_EQ(Bytes(copy.blob), Bytes(source.blob)) << size << (binary ? " binary" : " text");
    }
  }
}

TEST(Reader, BadBinaryInputMakesTheReaderNotOk)
{
  SProvince province;
  // manpower = 7, then an id that is not in use.
  auto reader = ReadInto(province, Bytes({0xA4, 0x01, 0x01, 0x00, 0x0C, 0, 7, 0, 0, 0, 0xF0, 0xFF}), true);
  EXPECT_EQ(province.manpower, 7);
  EXPECT_FALSE(reader->IsOk());
  EXPECT_EQ(province.postReads, 0);
}
