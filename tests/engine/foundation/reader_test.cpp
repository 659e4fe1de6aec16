#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "capturelogger.h"
#include "engine/foundation/logcategories.h"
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

// Every object around a failed one fails too; each error still reaches the log once, by the
// innermost object that saw it, so a file of many errors logs as much as it holds.
TEST(Reader, EachErrorIsLoggedOnceByTheObjectThatMetIt)
{
  CCaptureLogger* logger = new CCaptureLogger();
  CLogger::SetInstance(logger);
  int const count = 300;
  std::string input = "provinces = {\n";
  for (int i = 0; i < count; ++i)
    input += "province = { manpower = x" + std::to_string(i) + " }\n";
  input += "}\ntag = SWE\n";
  SCountry country;
  auto reader = ReadInto(country, input);
  ASSERT_EQ(reader->GetErrorList().GetSize(), count);
  EXPECT_EQ(country.tag, CString("SWE"));
  std::size_t logged = 0;
  int mentions = 0;
  for (auto const& [category, text] : logger->m_Lines)
  {
    if (category != LogCategory::KELDANE_ERROR)
      continue;
    logged += text.size();
    for (std::size_t at = text.find("Malformed"); at != std::string::npos; at = text.find("Malformed", at + 1))
      ++mentions;
  }
  EXPECT_EQ(mentions, count);
  EXPECT_LT(logged, std::size_t{100} * count);
  EXPECT_TRUE(logger->Contains("Error: \"Malformed token: x0, near line: 2\n\" in file: "));
  // The text the caller reads at the end is still every error, in order.
  EXPECT_EQ(reader->GetErrors().GetStdString().rfind("Malformed token: x299, near line: 301\n"),
            reader->GetErrors().GetStdString().size() - std::string("Malformed token: x299, near line: 301\n").size());
  CLogger::SetInstance(nullptr);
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

// A string member takes the value's text whatever its length and whatever it held before,
// in both encodings; a keyword standing as the value (text shared from the keyword table in
// the binary form) gives its own text.
TEST(Reader, StringValuesOfEveryLengthInBothEncodings)
{
  std::string const before[] = {"", std::string(30, 'h')};
  for (bool binary : {false, true})
  {
    for (int length = 0; length <= 30; ++length)
    {
      std::string text;
      for (int i = 0; i < length; ++i)
        text += static_cast<char>('a' + i % 26);
      std::string input = WriteWith(binary, [&](CWriter& w) {
        w.Write(KW_name, CString(text.c_str()));
        w.WriteTokenValue(KW_tag, KW_yes);
      });
      for (std::string const& held : before)
      {
        SCOPED_TRACE((binary ? "binary, " : "text, ") + std::to_string(length) + " over " + std::to_string(held.size()));
        struct SBoth : CPersistent
        {
          CString name, tag;
          void ReadMember(CReader& r, int token) override
          {
            if (token == KW_name)
              r.Read(name);
            else if (token == KW_tag)
              r.Read(tag);
            else
              CPersistent::ReadMember(r, token);
          }
        } both;
        both.name = held.c_str();
        both.tag = held.c_str();
        auto reader = ReadInto(both, input, binary);
        EXPECT_TRUE(reader->IsOk()) << reader->GetErrors();
        EXPECT_EQ(both.name.GetStdString(), text);
        EXPECT_EQ(both.tag, CString("yes"));
      }
    }
  }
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

// A member that reads on (peeks, takes tokens, works the lexer itself) still finds its own
// value afterwards, and a conversion that rewrites the value leaves the lexer's token alone.
TEST(Reader, TheValueOutlivesWhatTheMemberReadsAfterIt)
{
  struct SLooking : CPersistent
  {
    std::string seen;
    CFixedPoint tax;
    void ReadMember(CReader& r, int token) override
    {
      auto look = [&](CToken const& t) { seen += std::string(t.GetString(), t.GetLength()) + " "; };
      switch (token)
      {
      case KW_manpower: r.IsAtListEnd(); break;
      case KW_hre: r.GetLexer()->Peek(); break;
      case KW_citysize: r.ReadToken(); break;
      case KW_name: look(*r.GetLast()); break;
      case KW_base_tax:
        r.Read(tax);
        look(*r.GetLast());
        break;
      default: CPersistent::ReadMember(r, token); return;
      }
      look(r.GetValue());
    }
  };
  for (bool binary : {false, true})
  {
    std::string input = "manpower = 12 hre = yes citysize = 7 taken name = \"a b\" base_tax = 1.5";
    if (binary)
      input = WriteWith(true, [](CWriter& w) {
        w.Write(KW_manpower, 12);
        w.Write(KW_hre, true);
        w.Write(KW_citysize, 7);
        w.WriteElement(CString("taken"));
        w.Write(KW_name, CString("a b"));
        w.Write(KW_base_tax, CFixedPoint::FromRaw(1500));
      });
    SLooking looking;
    auto reader = ReadInto(looking, input, binary);
    EXPECT_TRUE(reader->IsOk()) << reader->GetErrors();
    EXPECT_EQ(looking.tax.GetRaw(), 1500);
    EXPECT_EQ(looking.seen, binary ? "12 yes 7 a b a b 1500 1500 " : "12 yes 7 a b a b 1.5 1.500 ") << binary;
  }
}

// Once a block's statements have been read the statement's value is used up: skipping it
// afterwards skips nothing, even when the block was empty.
TEST(Reader, ValueIsUsedUpOnceItsBlockIsRead)
{
  struct SHolder : CPersistent
  {
    SProvince inner;
    int manpower = 0;
    std::string after;
    void ReadMember(CReader& r, int token) override
    {
      switch (token)
      {
      case KW_province:
        r.Read(inner);
        after += std::to_string(r.GetValue().GetKind()) + ":" + r.GetValue().GetString() + " ";
        r.SkipToken();
        break;
      case KW_manpower: r.Read(manpower); break;
      default: CPersistent::ReadMember(r, token); break;
      }
    }
  };
  for (char const* input : {"province = { } manpower = 3", "province = { hre = yes } manpower = 3"})
  {
    SHolder holder;
    auto reader = ReadInto(holder, input);
    EXPECT_TRUE(reader->IsOk()) << reader->GetErrors();
    EXPECT_EQ(holder.manpower, 3) << input;
    EXPECT_EQ(holder.after, "0: ") << input;
  }
}

// A lexer of a class of its own is read through its own GetTok, whatever the reader does for
// the engine's lexers.
TEST(Reader, LexerOfAnotherClassIsCalledThroughItsOwnGetTok)
{
  struct SCounting : CTextLexer
  {
    int* calls;
    SCounting(CFile* input, int* count) : CTextLexer(input), calls(count) {}
    int GetTok() override
    {
      ++*calls;
      return CTextLexer::GetTok();
    }
  };
  SScriptInput input("provinces = { province = { manpower = 4 hre = yes } } tag = SWE");
  int calls = 0;
  CReader reader(new SCounting(new CMemoryFile(&input.blob, false, FILE_TYPE_TEXT), &calls), "UNNAMED_SESSION");
  SCountry country;
  reader.Read(country);
  EXPECT_TRUE(reader.IsOk()) << reader.GetErrors();
  ASSERT_EQ(country.provinces.GetSize(), 1);
  EXPECT_EQ(country.provinces[0]->manpower, 4);
  EXPECT_EQ(country.tag, CString("SWE"));
  EXPECT_EQ(calls, 18);  // 17 tokens and the end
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

namespace
{
// Records every statement its reader hands it and reads the members through every form the
// reader offers, so that a trace of a hostile input pins down what the reader consumes,
// reports and skips.
struct STraced : SProvince
{
  std::string* trace;
  CArray<SProvince*> children;
  CList<SProvince*> listed;
  CArray<CFixedPoint> fixed;
  CVector3<float> colour;
  CBlob blob;
  CString line;

  explicit STraced(std::string* out) : trace(out) { fixed.SetSize(2); }
  ~STraced() override
  {
    for (SProvince* p : children)
      delete p;
    for (SProvince* p : listed)
      delete p;
  }
  struct SFactory : CFactory
  {
    std::string* trace;
    explicit SFactory(std::string* out) : trace(out) {}
    CPersistent* Create(CReader& reader, int token) override
    {
      if (token == KW_province)
        return new STraced(trace);
      if (token == KW_country)
        return new SCountry;  // not an SProvince: the list must refuse it
      return CFactory::Create(reader, token);
    }
  };
  void WriteMembers(CWriter& w) override
  {
    SProvince::WriteMembers(w);
    w.Write(KW_provinces, children, KW_province);
    w.WriteUniform(KW_value, fixed);
    w.Write(KW_data, &blob);
    w.Write(KW_size, line);
  }
  void ReadMember(CReader& r, int token) override
  {
    CToken const& key = r.GetKey();
    CToken const& value = r.GetValue();
    *trace += std::to_string(key.GetKind()) + ":" + std::string(key.GetString(), key.GetLength()) + "=" +
              std::to_string(value.GetKind()) + ":" + std::string(value.GetString(), value.GetLength()) + "@" +
              std::to_string(r.GetLineNumber()) + " ";
    SFactory factory(trace);
    switch (token)
    {
    case KW_province:
    {
      STraced child(trace);
      r.Read(child);
      break;
    }
    case KW_provinces: r.Read(children, factory); break;
    case KW_history: r.Read(listed, factory); break;
    case KW_value: r.ReadUniformIntoArray(fixed); break;
    case KW_color: r.Read(colour); break;
    case KW_data: r.Read(&blob); break;
    case KW_size: r.Read(line, false); break;
    case KW_date:
    {
      SProvince* one = nullptr;
      r.ReadObject(&one, factory);
      *trace += one != nullptr ? "object " : "none ";
      delete one;
      break;
    }
    default: SProvince::ReadMember(r, token); break;
    }
    *trace += "|" + std::to_string(r.GetLast()->GetKind()) + " ";
  }
};

// The trace of one input: the statements seen, the errors, the members as written back.
std::string Trace(std::string const& input, bool binary)
{
  std::string trace;
  STraced object(&trace);
  auto reader = ReadInto(object, input, binary);
  trace += "\nerrors:" + std::string(reader->GetErrors().GetCharPtr()) + "\nlast:" +
           std::to_string(reader->GetLast()->GetKind()) + " end:" + std::to_string(reader->IsAtFileEnd());
  trace += "\nmembers:" + WriteTop(object, false) + std::to_string(object.fixed[0].GetRaw()) + "," +
           std::to_string(object.fixed[1].GetRaw()) + "," + std::to_string(object.colour.x) + "," +
           std::to_string(object.blob.GetSize()) + "," + std::string(object.line.GetCharPtr()) + "," +
           std::to_string(object.children.GetSize()) + "," + std::to_string(object.listed.GetSize());
  return trace;
}

uint64_t Digest(uint64_t hash, std::string const& text)
{
  for (unsigned char c : text)
    hash = (hash ^ c) * 1099511628211ull;
  return (hash ^ 0xFF) * 1099511628211ull;
}

// Mutations of a valid input: bytes replaced, dropped or doubled at seeded places.
std::vector<std::string> Mutations(std::string const& input, int count, uint32_t seed)
{
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i)
  {
    std::string m = input;
    int edits = 1 + i % 4;
    for (int e = 0; e < edits && !m.empty(); ++e)
    {
      seed = seed * 1103515245u + 12345u;
      size_t at = (seed >> 8) % m.size();
      seed = seed * 1103515245u + 12345u;
      unsigned op = (seed >> 8) % 3;
      if (op == 0)
        m[at] = static_cast<char>(seed >> 16);
      else if (op == 1)
        m.erase(at, 1 + (seed >> 20) % 3);
      else
        m.insert(at, m.substr(at, 1 + (seed >> 20) % 5));
    }
    out.push_back(m);
  }
  return out;
}

std::string const& TracedText()
{
  static std::string const text =
      "name=\"Somewhere\" manpower=5\n"
      "province={ manpower=2 id={ id=7 idtype=3 } position={ x=1.5 y=-2 } }\n"
      "provinces={ province={ base_tax=1.250 } country={ tag=SWE } province={ core={ 1 2 3 } } }\n"
      "history={ province={ hre=yes } unknown={ a=1 b={ c=2 } } }\n"
      "value={ 1.5 2.25 3 } color={ 0.5 1 2 } data={ \"aGVsbG8=\" } size=\"one\"\n"
      "base_price={ 1.5 2 -3.25 } core={ 7 8 } religion=yes altitude=12.5 hre=no\n"
      "date={ citysize=3 } date=7 text_position={ x=3 y=4 }\n";
  return text;
}
} // namespace

// A memory file with bulk reading turned off: the lexer takes every token the reading way.
struct SNothingReadyFile : CMemoryFile
{
  explicit SNothingReadyFile(CBlob* blob) : CMemoryFile(blob, false, FILE_TYPE_BINARY) {}
  bool MakeReady() override { return false; }
};

// Binary input read through the engine's binary lexer, which the reader takes a statement at a
// time where it can, and through a lexer of a class of its own, taken token by token: the
// statements seen, errors, members and the last token (kind and text) are the same. From a
// buffered disc file when a path is given, from a memory file with nothing ever ready when asked.
std::string TraceThrough(std::string const& input, bool ownClass, std::string const& path = {},
                         bool nothingReady = false)
{
  struct SOwnClass : CBinLexer
  {
    using CBinLexer::CBinLexer;
  };
  std::string trace;
  STraced object(&trace);
  SScriptInput source(input);
  CFile* file = nullptr;
  if (!path.empty())
  {
    FILE* disc = std::fopen(path.c_str(), "wb");
    std::fwrite(input.data(), 1, input.size(), disc);
    std::fclose(disc);
    file = new CBufferedInputDiscFile(path.c_str(), FILE_TYPE_BINARY, false, "");
  }
  else if (nothingReady)
  {
    file = new SNothingReadyFile(&source.blob);
  }
  else
  {
    file = new CMemoryFile(&source.blob, false, FILE_TYPE_BINARY);
  }
  CReader reader(ownClass ? new SOwnClass(file) : new CBinLexer(file), "UNNAMED_SESSION");
  reader.Read(object);
  CToken const& last = *reader.GetLast();
  trace += "\nerrors:" + std::string(reader.GetErrors().GetCharPtr()) + "\nlast:" + std::to_string(last.GetKind()) +
           ":" + std::string(last.GetString(), last.GetLength()) + " end:" + std::to_string(reader.IsAtFileEnd()) +
           "\nmembers:" + WriteTop(object, false) + std::to_string(object.children.GetSize());
  return trace;
}
// The reader's behaviour on well-formed, cut-off and mutated inputs in both encodings, held
// against the traces of the reference implementation it replaced. A digest that moves means
// something now reads, reports or skips differently; Trace() shows what.
TEST(Reader, TracesOfHostileInputsStayAsTheyWere)
{
  std::vector<std::string> const hand = {
      "", "}", "{", "a", "manpower", "manpower=", "manpower=}", "manpower}", "manpower 5 hre=yes",
      "{ manpower=3 } hre=yes", "manpower={ 1 } hre=yes", "manpower=5 } hre=yes", "= = =",
      "province={ manpower=3", "province={ manpower", "province={ manpower=3 } }", "provinces={ province }",
      "provinces={ province=3 province={ manpower=1 } }", "provinces=5", "id={ id=1 idtype=2 machineid=3 x=4 }",
      "id={ type=5 id=6 } id=3", "id={ id={ 1 } idtype=2 }", "position={ x=1 }", "position={ x=1 y=2 z=3 }",
      "position={ y=1 x=2 }", "position={ x={ 1 } y=2 }", "position={ x=1 y=2", "color={ 1 2 }",
      "color={ 1 2 3 4 }", "color={ 1 { 2 } 3 }", "data={ \"aGk=\" \"a\nb\" }", "data={ { } \"!!\" }",
      "size=\"a\nb\"", "size={ x }", "value={ 1 2 3 4 }", "value={ { 1 } abc 2 }", "value=3",
      "core={ 1 abc { 2 } 3", "date={ manpower=1 }", "date={ country=1 }", "date=3 manpower=4",
      "history={ country={ tag=X } province={ } }", "name=#c\n\"x\" ;c\n manpower=!c\n3",
      "\xEF\xBB\xBFname=\"bom\"", "name=\"never closed", "manpower=\xFF\xFE", "a=b{c}",
  };
  // Binary input no writer makes: an explicit end kind, "}" or a block where "=" belongs,
  // floats and unsigned numbers in a vector and a point, a line feed in a string, an unknown
  // id, a bad boolean.
  std::vector<std::vector<int>> const handBinary = {
      {0x13, 0x00},
      {0xA4, 0x01, 0x13, 0x00, 0xA4, 0x01, 0x01, 0x00, 0x0C, 0x00, 1, 0, 0, 0},
      {0xA4, 0x01, 0x01, 0x00, 0x13, 0x00, 0xA4, 0x01, 0x01, 0x00, 0x0C, 0x00, 2, 0, 0, 0},
      {0xA4, 0x01, 0x04, 0x00, 0xA4, 0x01, 0x03, 0x00, 0x04, 0x00},
      {0x03, 0x00, 0xA4, 0x01, 0x01, 0x00, 0x0C, 0x00, 1, 0, 0, 0, 0x04, 0x00, 0xA4, 0x01, 0x01, 0x00, 0x0C, 0x00, 3, 0, 0, 0},
      {0x55, 0x00, 0x01, 0x00, 0x03, 0x00, 0x0D, 0x00, 0x00, 0x00, 0x80, 0x3F, 0x0C, 0x00, 2, 0, 0, 0, 0x14, 0x00, 3, 0, 0, 0, 0x04, 0x00},
      {0x2E, 0x00, 0x01, 0x00, 0x0F, 0x00, 0x03, 0x00, 'a', '\n', 'b'},
      {0x4B, 0x00, 0x01, 0x00, 0x03, 0x00, 0x1F, 0x00, 0x01, 0x00, 0x0D, 0x00, 0x00, 0x00, 0xC0, 0x3F,
       0x20, 0x00, 0x01, 0x00, 0x0C, 0x00, 2, 0, 0, 0, 0x04, 0x00},
      {0xA4, 0x01, 0x01, 0x00, 0xF0, 0xFF},
      {0xA4, 0x01, 0x01, 0x00, 0x0E, 0x00, 0x02, 0xA4, 0x01, 0x01, 0x00, 0x0C, 0x00, 4, 0, 0, 0},
  };
  uint64_t handDigest = 14695981039346656037ull;
  for (std::string const& input : hand)
    handDigest = Digest(handDigest, Trace(input, false));
  for (std::vector<int> const& input : handBinary)
    handDigest = Digest(handDigest, Trace(Bytes(input), true));

  std::string const text = TracedText();
  uint64_t textDigest = 14695981039346656037ull;
  for (size_t cut = 0; cut <= text.size(); ++cut)
    textDigest = Digest(textDigest, Trace(text.substr(0, cut), false));
  for (std::string const& m : Mutations(text, 400, 7))
    textDigest = Digest(textDigest, Trace(m, false));

  // The same content in the binary form, cut at every byte and mutated.
  std::string binary;
  {
    std::string scratch;
    STraced object(&scratch);
    ReadInto(object, text);
    binary = WriteTop(object, true);
  }
  binary += Bytes({0x13, 0x00, 0xA4, 0x01, 0x01, 0x00, 0x0C, 0, 9, 0, 0, 0});
  uint64_t binaryDigest = 14695981039346656037ull;
  for (size_t cut = 0; cut <= binary.size(); ++cut)
    binaryDigest = Digest(binaryDigest, Trace(binary.substr(0, cut), true));
  for (std::string const& m : Mutations(binary, 400, 11))
    binaryDigest = Digest(binaryDigest, Trace(m, true));

  EXPECT_EQ(handDigest, 391890082149520967u);
  EXPECT_EQ(textDigest, 15185986787896953136u);
  EXPECT_EQ(binaryDigest, 7966482364724119354u);
}

namespace
{
// TracedText in the binary form, as the writer writes it.
std::string TracedBinary()
{
  std::string scratch;
  STraced object(&scratch);
  ReadInto(object, TracedText());
  return WriteTop(object, true);
}
} // namespace

TEST(Reader, BinaryStatementsReadAlikeWhicheverWayTheyAreTaken)
{
  std::string const binary = TracedBinary();
  std::vector<std::string> inputs = Mutations(binary, 300, 23);
  for (size_t cut = 0; cut <= binary.size(); ++cut)
    inputs.push_back(binary.substr(0, cut));
  for (std::string const& input : inputs)
    ASSERT_EQ(TraceThrough(input, false), TraceThrough(input, true)) << input.size();
}

namespace
{
// "key = { id block } manpower = 5" read with a kept statement's id, the reader's key and the
// lexer's token right after the block, then the next statement and the errors.
std::string TraceIdBlock(std::string const& input, bool ownClass, bool nothingReady = false)
{
  struct SOwnClass : CBinLexer
  {
    using CBinLexer::CBinLexer;
  };
  SScriptInput source(input);
  CFile* file = nothingReady ? new SNothingReadyFile(&source.blob) : new CMemoryFile(&source.blob, false, FILE_TYPE_BINARY);
  CReader reader(ownClass ? new SOwnClass(file) : new CBinLexer(file), "UNNAMED_SESSION");
  auto token = [](CToken const& t) { return std::to_string(t.GetKind()) + ":" + std::string(t.GetString(), t.GetLength()); };
  std::string trace;
  reader.ReadSimpleStatement();
  CID id(77, 88);
  reader.Read(id);
  trace += std::to_string(id.GetType()) + "/" + std::to_string(id.GetNumber()) + " key " + token(reader.GetKey()) +
           " last " + token(*reader.GetLast()) + " complete " + std::to_string(reader.IsStatementComplete());
  reader.ReadSimpleStatement();
  trace += " next " + token(reader.GetKey()) + "=" + token(reader.GetValue()) + " end " +
           std::to_string(reader.IsAtFileEnd()) + "\nerrors:" + reader.GetErrors().GetStdString();
  return trace;
}

std::string Kind(int kind)
{
  return Bytes({kind & 0xFF, kind >> 8});
}

std::string Integer(int kind, uint32_t bits)
{
  return Kind(kind) + Bytes({static_cast<int>(bits & 0xFF), static_cast<int>((bits >> 8) & 0xFF),
                             static_cast<int>((bits >> 16) & 0xFF), static_cast<int>(bits >> 24)});
}

std::string Member(int key, std::string const& value)
{
  return Kind(key) + Kind(TOKEN_EQUALS) + value;
}
} // namespace

// Id blocks as the writer writes them and as it never does, whole and cut at every byte: the
// block taken in one step reads exactly what the statement loop reads.
TEST(Reader, IdBlocksReadAlikeWhicheverWayTheyAreTaken)
{
  std::string const number = Integer(TOKEN_UNSIGNED, 4712);
  std::string const type = Integer(TOKEN_UNSIGNED, 37);
  std::string const close = Kind(TOKEN_CLOSE_BRACE);
  std::vector<std::string> const blocks = {
      Member(KW_id, number) + Member(KW_idtype, type) + close,
      Member(KW_id, number) + Member(KW_type, type) + close,
      Member(KW_id, Integer(TOKEN_NUMBER, 0xFFFFFFFFu)) + Member(KW_idtype, Integer(TOKEN_NUMBER, 0x80000000u)) + close,
      Member(KW_id, Integer(TOKEN_UNSIGNED, 0x80000001u)) + Member(KW_idtype, Integer(TOKEN_UNSIGNED, 70000)) + close,
      Member(KW_idtype, type) + Member(KW_id, number) + close,
      Member(KW_id, number) + Member(KW_idtype, type) + Member(KW_machineid, Integer(TOKEN_UNSIGNED, 3)) + close,
      Member(KW_id, number) + Member(KW_id, number) + close,
      Member(KW_id, number) + Member(KW_manpower, type) + close,
      Member(KW_id, number) + Member(KW_idtype, Kind(TOKEN_OPEN_BRACE) + close) + close,
      Member(KW_id, number) + Member(KW_idtype, Kind(KW_yes)) + close,
      Member(KW_id, number) + Member(KW_idtype, type),
      Member(KW_id, number) + Kind(KW_idtype) + type + close,
      Member(KW_id, number) + Member(KW_idtype, type) + Kind(TOKEN_EQUALS),
      Member(KW_id, number) + Member(KW_idtype, type) + Kind(0xFFF0),
      Member(KW_id, Kind(TOKEN_FLOAT) + Bytes({0, 0, 0x80, 0x3F})) + Member(KW_idtype, type) + close,
      close,
  };
  std::string const after = Member(KW_manpower, Integer(TOKEN_NUMBER, 5));
  for (std::string const& block : blocks)
  {
    std::string const whole = Member(KW_id, Kind(TOKEN_OPEN_BRACE) + block) + after;
    for (size_t cut = 0; cut <= whole.size(); ++cut)
    {
      std::string const input = whole.substr(0, cut);
      ASSERT_EQ(TraceIdBlock(input, false), TraceIdBlock(input, true)) << "block " << (&block - blocks.data()) << " cut " << cut;
    }
  }
  // The block as written reads its id and leaves the reader where the statements would.
  std::string const written = TraceIdBlock(Member(KW_id, Kind(TOKEN_OPEN_BRACE) + blocks[0]) + after, false);
  EXPECT_EQ(written.substr(0, written.find(" next")), "37/4712 key 21:idtype last 4:} complete 1");
}

// Statements whose tokens end right at the end of the input, or are cut by it, are taken from
// the ready bytes one payload at a time; they read as the same bytes do with nothing ever ready,
// statement by statement and as the single statement a command begins with.
TEST(Reader, BinaryStatementsAtTheEndOfTheInputReadAsWithNothingReady)
{
  std::string const binary = TracedBinary();
  std::vector<std::string> inputs = Mutations(binary, 300, 29);
  // Every statement the orders end with: a number, an unsigned number, a boolean, a short
  // string, then the block's "}".
  std::string const tail = Member(KW_manpower, Integer(TOKEN_NUMBER, 0xFFFFFFF0u)) +
                           Member(KW_base_tax, Integer(TOKEN_UNSIGNED, 9)) + Member(KW_hre, Kind(TOKEN_BOOL) + std::string(1, '\1')) +
                           Member(KW_name, Kind(TOKEN_STRING) + Bytes({3, 0, 'a', 'b', 'c'})) + Kind(TOKEN_CLOSE_BRACE);
  for (std::string const& whole : {binary, Member(KW_province, Kind(TOKEN_OPEN_BRACE) + tail)})
    for (size_t cut = 0; cut <= whole.size(); ++cut)
      inputs.push_back(whole.substr(0, cut));
  for (std::string const& input : inputs)
    ASSERT_EQ(TraceThrough(input, false), TraceThrough(input, false, {}, true)) << input.size();

  std::string const id = Member(KW_id, Kind(TOKEN_OPEN_BRACE) + Member(KW_id, Integer(TOKEN_UNSIGNED, 4712)) +
                                           Member(KW_idtype, Integer(TOKEN_UNSIGNED, 37)) + Kind(TOKEN_CLOSE_BRACE));
  for (std::string const& whole : {id + tail, id + Member(KW_hre, Kind(TOKEN_BOOL) + std::string(1, '\2')), id + Kind(KW_id)})
    for (size_t cut = 0; cut <= whole.size(); ++cut)
    {
      std::string const input = whole.substr(0, cut);
      ASSERT_EQ(TraceIdBlock(input, false), TraceIdBlock(input, false, true)) << "cut " << cut;
    }
}

// A binary file on disc reads as the same bytes in memory do, with the buffer's refills at
// every place of a statement: names of 0-63 characters move the cut.
TEST(Reader, BinaryFilesReadFromDiscAsFromMemory)
{
  char pattern[] = "/tmp/reader_testXXXXXX";
  char* folder = mkdtemp(pattern);
  ASSERT_NE(folder, nullptr);
  std::string const path = std::string(folder) + "/statements.bin";
  for (int length = 0; length < 64; ++length)
  {
    std::string binary;
    {
      std::string scratch;
      STraced object(&scratch);
      ReadInto(object, "name=\"" + std::string(static_cast<size_t>(length), 'n') + "\" " + TracedText());
      binary = WriteTop(object, true);
    }
    std::string repeated;
    while (repeated.size() < 2 * static_cast<size_t>(CBufferedInputDiscFile::BUFFER_SIZE) + 100)
      repeated += binary;
    ASSERT_EQ(TraceThrough(repeated, false, path), TraceThrough(repeated, false)) << length;
    ASSERT_EQ(TraceThrough(repeated, true, path), TraceThrough(repeated, false)) << length;
    // Cut inside the last statement: the end reads alike too.
    std::string const cut = repeated.substr(0, repeated.size() - 3);
    ASSERT_EQ(TraceThrough(cut, false, path), TraceThrough(cut, false)) << length;
  }
  std::remove(path.c_str());
  rmdir(folder);
}

namespace
{
// Text read through the engine's text lexer, which the reader takes a statement at a time
// where it can, and through a lexer of a class of its own, taken token by token; from a
// buffered disc file when a path is given, whose refills cut statements.
std::string TextTraceThrough(std::string const& input, bool ownClass, std::string const& path = {})
{
  struct SOwnClass : CTextLexer
  {
    using CTextLexer::CTextLexer;
  };
  std::string trace;
  STraced object(&trace);
  SScriptInput source(input);
  CLexer* lexer = nullptr;
  if (!path.empty())
  {
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(input.data(), 1, input.size(), file);
    std::fclose(file);
    lexer = ownClass ? new SOwnClass(path.c_str()) : new CTextLexer(path.c_str());
  }
  else
  {
    CMemoryFile* file = new CMemoryFile(&source.blob, false, FILE_TYPE_TEXT);
    lexer = ownClass ? static_cast<CLexer*>(new SOwnClass(file)) : new CTextLexer(file);
  }
  CReader reader(lexer, "UNNAMED_SESSION");
  reader.Read(object);
  CToken const& last = *reader.GetLast();
  trace += "\nerrors:" + std::string(reader.GetErrors().GetCharPtr()) + "\nlast:" + std::to_string(last.GetKind()) +
           ":" + std::string(last.GetString(), last.GetLength()) + " line:" + std::to_string(reader.GetLineNumber()) +
           " end:" + std::to_string(reader.IsAtFileEnd()) + "\nmembers:" + WriteTop(object, false) +
           std::to_string(object.children.GetSize());
  return trace;
}

// The traced statements and the shapes a statement taken whole must hand over to the reading
// token by token: a comment or a line feed between key, "=" and value, keys and values at
// and past 16 characters, keys that are numbers, strings or words in another case, a key
// first seen, a "}" or "{" where the value belongs.
std::string const& StatementText()
{
  static std::string const text =
      TracedText() +
      "manpower # between key and =\n= 4 manpower =\n# between = and value\n 6\nmanpower\n=\n7\n"
      "a_key_of_sixteen=1 a_key_of_seventeen=2 an_unknown_key_longer_than_thirty_two=3 MANPOWER=8\n"
      "1444.11.11=5 -3=x \"quoted\"=2 name=\"a name longer than sixteen\" name=a_word_longer_than_sixteen\n"
      "hre =yes hre= no hre\t=\tyes religion=catholic religion={ } religion=\"x\" religion=(\n"
      "province={ manpower=} hre=yes } altitude=-1.5;c\nbase_tax=2 name=\"\" name=\"x\"size=\"y\"\n"
      "provinces={ province={ manpower=1 }province={ citysize=2}}history={province={}}\n"
      "manpower=";
  return text;
}
} // namespace

TEST(Reader, TextStatementsReadAlikeWhicheverWayTheyAreTaken)
{
  std::string const& text = StatementText();
  std::vector<std::string> inputs = Mutations(text, 300, 29);
  for (size_t cut = 0; cut <= text.size(); ++cut)
    inputs.push_back(text.substr(0, cut));
  // Leads of blanks move every statement across the edges of the lexer's windows.
  // The end of the input where a value belongs, after blanks or a comment that the lexer
  // reads past the window holding the "=".
  std::string const ends[] = {"manpower=" + std::string(140, ' '), "manpower= ;" + std::string(140, 'c'),
                              "manpower=" + std::string(40, ' '), "manpower=\"never closed"};
  for (int lead = 0; lead < 64; ++lead)
  {
    std::string const blanks(static_cast<size_t>(lead), lead % 3 == 0 ? '\n' : ' ');
    inputs.push_back(blanks + text);
    for (std::string const& end : ends)
      inputs.push_back(blanks + "hre=yes hre=no manpower=1 " + end);
  }
  for (std::string const& input : inputs)
    ASSERT_EQ(TextTraceThrough(input, false), TextTraceThrough(input, true)) << input;

  // The same over a buffered file, whose buffer ends at every place of a statement once.
  char pattern[] = "/tmp/reader_testXXXXXX";
  char* folder = mkdtemp(pattern);
  ASSERT_NE(folder, nullptr);
  std::string const path = std::string(folder) + "/statements.txt";
  std::string repeated;
  while (repeated.size() < static_cast<size_t>(CBufferedInputDiscFile::BUFFER_SIZE))
    repeated += text.substr(0, text.size() - std::strlen("manpower=")) + "\n";
  for (int lead = 0; lead < 80; ++lead)
  {
    std::string const input = std::string(static_cast<size_t>(lead), ' ') + repeated;
    ASSERT_EQ(TextTraceThrough(input, false, path), TextTraceThrough(input, true, path)) << lead;
  }
  std::remove(path.c_str());
  rmdir(folder);
}

// Input delivered as read but hardly meant so: a number beyond the fixed-point range reads as the
// range's end, a string cut off by the end of the file as far as it goes; one warning each, with
// the file and the line, and no error.
TEST(Reader, NumbersBeyondTheRangeAndCutOffStringsAreReadWithOneWarningEach)
{
  CCaptureLogger* logger = new CCaptureLogger();
  CLogger::SetInstance(logger);
  struct SValues : CPersistent
  {
    CFixedPoint manpower, tax;
    CArray<CFixedPoint> list;
    CString name;
    void ReadMember(CReader& reader, int) override
    {
      std::string const key = reader.GetKey().GetString();
      if (key == "manpower")
        reader.Read(manpower);
      else if (key == "tax")
        reader.Read(tax);
      else if (key == "list")
        reader.ReadUniform(list);
      else
        reader.Read(name);
    }
  } values;
  std::unique_ptr<CReader> reader =
      ReadInto(values, "tax = 1.500\nmanpower = 99999999999\nlist = { 1 -5000000 2 }\na = \"never ends\nb = 1\nc = 2\n");
  EXPECT_TRUE(reader->IsOk()) << reader->GetErrors().GetCharPtr();
  EXPECT_EQ(values.tax.GetRaw(), 1500);
  EXPECT_EQ(values.manpower.GetRaw(), INT32_MAX);
  ASSERT_EQ(values.list.GetSize(), 3);
  EXPECT_EQ(values.list[1].GetRaw(), INT32_MIN);
  EXPECT_EQ(values.name.GetStdString(), "never ends\nb = 1\nc = 2\n") << "the string as read";
  CLexer* lexer = reader->GetLexer();
  ASSERT_EQ(lexer->GetWarningCount(), 3) << lexer->GetWarnings().GetCharPtr();
  std::string const warnings = lexer->GetWarnings().GetStdString();
  EXPECT_NE(warnings.find("The number 99999999999 is beyond the fixed-point range"), std::string::npos) << warnings;
  EXPECT_NE(warnings.find("# 2\n"), std::string::npos) << warnings;
  EXPECT_NE(warnings.find("The number -5000000"), std::string::npos) << warnings;
  EXPECT_NE(warnings.find("runs to the end of the file in Memfile # 4\n"), std::string::npos) << warnings;
  EXPECT_TRUE(logger->Contains("Warning: The number 99999999999"));
  CLogger::SetInstance(nullptr);
}

namespace
{
// Reads a run of statements one by one, or, with taking on, the three after `province` as a
// written run; the two must come out alike for any input.
struct SWrittenRun : CPersistent
{
  bool taking = false;
  bool scalarsOnly = false;  // the run without its id block
  int runs = 0;
  int province = 0;
  bool navy = false;
  unsigned int identity = 0;
  CID unit;
  int value = 0;
  // The key and value the reader holds once the run's last statement is read, either way.
  std::string afterRun;

  void WriteMembers(CWriter&) override {}
  void ReadMember(CReader& reader, int token) override
  {
    int const runsBefore = runs;
    ReadOne(reader, token);
    if (runs != runsBefore || token == (scalarsOnly ? KW_identity : KW_unit))
      afterRun = std::string(reader.GetKey().GetString()) + "=" + reader.GetValue().GetString();
  }
  void ReadOne(CReader& reader, int token)
  {
    switch (token)
    {
    case KW_province:
      reader.Read(province);
      if (taking)
        TakeRest(reader);
      break;
    case KW_navy: reader.Read(navy); break;
    case KW_identity: reader.Read(identity); break;
    case KW_unit: reader.Read(unit); break;
    case KW_value: reader.Read(value); break;
    default: reader.ReportUnexpected(); break;
    }
  }
  void TakeRest(CReader& reader)
  {
    static constexpr SWrittenStatement REST[] = {{KW_navy, TOKEN_BOOL}, {KW_identity, TOKEN_UNSIGNED}, {KW_unit, TOKEN_OPEN_BRACE}};
    static constexpr SWrittenStatement SCALARS[] = {{KW_navy, TOKEN_BOOL}, {KW_identity, TOKEN_UNSIGNED}};
    static constexpr CWrittenRun WHOLE(REST);
    static constexpr CWrittenRun SHORT(SCALARS);
    uint32_t values[4];
    // Each run named as a constant, as orders name theirs: the match folds it into the code.
    if (scalarsOnly ? reader.TakeWrittenRun(SHORT, values) : reader.TakeWrittenRun(WHOLE, values))
    {
      navy = values[0] != 0;
      identity = values[1];
      if (!scalarsOnly)
        unit = CID(values[3], values[2]);
      ++runs;
    }
  }
  std::string Describe(CReader& reader) const
  {
    return std::to_string(province) + " " + std::to_string(navy) + " " + std::to_string(identity) + " " +
           std::to_string(unit.GetType()) + ":" + std::to_string(unit.GetNumber()) + " " + std::to_string(value) +
           " last " + std::to_string(reader.GetLast()->GetKind()) + " ok " + std::to_string(reader.IsOk()) + " after " +
           afterRun + "\n" +
           reader.GetErrors().GetString();
  }
};

std::string Label(int key)
{
  return Kind(key) + Kind(TOKEN_EQUALS);
}

std::string IdBlock(int typeKey, int kind, uint32_t number, uint32_t type)
{
  return Kind(TOKEN_OPEN_BRACE) + Member(KW_id, Integer(kind, number)) + Member(typeKey, Integer(kind, type)) +
         Kind(TOKEN_CLOSE_BRACE);
}
} // namespace

// Every input reads alike whether the run after `province` is taken at once or statement by
// statement: the values, the errors, the last token and what follows. The run is taken only
// when it stands exactly as the writer writes it.
TEST(Reader, AWrittenRunReadsAsItsStatementsOneByOne)
{
  std::string const province = Label(KW_province) + Integer(TOKEN_NUMBER, 7);
  std::string const navy = Label(KW_navy) + Kind(TOKEN_BOOL) + '\x01';
  std::string const identity = Label(KW_identity) + Integer(TOKEN_UNSIGNED, 0xFFFFFFF0u);
  std::string const unit = Label(KW_unit) + IdBlock(KW_idtype, TOKEN_UNSIGNED, 0x0A0B0C0Du, 0x12345u);
  std::string const value = Label(KW_value) + Integer(TOKEN_NUMBER, static_cast<uint32_t>(-3));
  // Whether the run is taken: always, never, only without its id block, or either way.
  enum ETaken
  {
    TAKEN,
    REFUSED,
    ID_REFUSED,
    EITHER
  };
  struct SCase
  {
    char const* what;
    std::string input;
    ETaken taken;
  };
  std::vector<SCase> cases = {
      {"as written", province + navy + identity + unit + value, TAKEN},
      {"at the end of the input", province + navy + identity + unit, TAKEN},
      {"in a block", Label(KW_value) + Kind(TOKEN_OPEN_BRACE) + province + navy + identity + unit +
                         Kind(TOKEN_CLOSE_BRACE) + value, REFUSED},
      {"a boolean byte of 2", province + Label(KW_navy) + Kind(TOKEN_BOOL) + '\x02' + identity + unit + value, REFUSED},
      {"a signed identity", province + navy + Label(KW_identity) + Integer(TOKEN_NUMBER, 5) + unit + value, REFUSED},
      {"a text identity", province + navy + Label(KW_identity) + Kind(TOKEN_STRING) + Kind(1) + "5" + unit + value, REFUSED},
      {"an id of \"type\"", province + navy + identity + Label(KW_unit) + IdBlock(KW_type, TOKEN_UNSIGNED, 4, 5) + value, ID_REFUSED},
      {"a signed id", province + navy + identity + Label(KW_unit) + IdBlock(KW_idtype, TOKEN_NUMBER, 4, 5) + value, ID_REFUSED},
      {"an id with a machine", province + navy + identity + Label(KW_unit) + Kind(TOKEN_OPEN_BRACE) + Label(KW_id) +
                                   Integer(TOKEN_UNSIGNED, 4) + Label(KW_idtype) + Integer(TOKEN_UNSIGNED, 5) +
                                   Label(KW_machineid) + Integer(TOKEN_UNSIGNED, 6) + Kind(TOKEN_CLOSE_BRACE) + value,
       ID_REFUSED},
      {"an unclosed id", province + navy + identity + Label(KW_unit) + Kind(TOKEN_OPEN_BRACE) + Label(KW_id) +
                             Integer(TOKEN_UNSIGNED, 4) + Label(KW_idtype) + Integer(TOKEN_UNSIGNED, 5) + value, ID_REFUSED},
      {"a number for the id", province + navy + identity + Label(KW_unit) + Integer(TOKEN_UNSIGNED, 4) + value, ID_REFUSED},
      {"the order changed", province + identity + navy + unit + value, REFUSED},
      {"a key missing", province + navy + unit + value, REFUSED},
      {"another key first", province + value + navy + identity + unit, REFUSED},
      {"a key without \"=\"", province + Kind(KW_navy) + Kind(TOKEN_BOOL) + '\x01' + identity + unit + value, REFUSED},
      {"a dynamic keyword", province + navy + identity + unit + Kind(KEYWORD_LAST_FIXED + 1) + value, TAKEN},
  };
  std::string const whole = province + navy + identity + unit + value;
  for (std::size_t length = 0; length < whole.size(); ++length)
    cases.push_back({"cut off", whole.substr(0, length), EITHER});
  // The run across the end of the ready bytes, which a longer input refills.
  std::string padding;
  while (padding.size() + 10 < CMemoryFile::READY_STRETCH - 64)
    padding += value;
  for (int length = 0; length < 80; ++length)
    cases.push_back({"across the ready bytes", padding + Label(KW_value) + Kind(TOKEN_STRING) + Kind(length) +
                                                   std::string(static_cast<std::size_t>(length), 'a') + whole,
                     EITHER});

  for (SCase const& c : cases)
    for (bool scalarsOnly : {false, true})
    {
      SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.input.size()) + (scalarsOnly ? " scalars" : ""));
      SWrittenRun plain;
      plain.scalarsOnly = scalarsOnly;
      auto plainReader = ReadInto(plain, c.input, true);
      SWrittenRun taking;
      taking.taking = true;
      taking.scalarsOnly = scalarsOnly;
      auto takingReader = ReadInto(taking, c.input, true);
      EXPECT_EQ(taking.Describe(*takingReader), plain.Describe(*plainReader));
      bool const taken = c.taken == TAKEN || (c.taken == ID_REFUSED && scalarsOnly);
      if (c.taken != EITHER)
      {
        EXPECT_EQ(taking.runs, taken ? 1 : 0);
      }
    }
  // The text form is never taken.
  std::string const text = "province=7 navy=yes identity=4 unit={ id=1 idtype=2 } value=3";
  SWrittenRun plainText;
  auto plainTextReader = ReadInto(plainText, text);
  SWrittenRun takingText;
  takingText.taking = true;
  auto takingTextReader = ReadInto(takingText, text);
  EXPECT_EQ(takingText.runs, 0);
  EXPECT_EQ(takingText.Describe(*takingTextReader), plainText.Describe(*plainTextReader));
}
