// Reading and writing a generated save-like file of about 50 MB in the script format, text and
// binary, beside a DOM parse of the same content written as JSON (RapidJSON and simdjson).
// Every benchmark reports bytes per second of the text form's size, so the figures compare
// the time taken for the same content; "own_MB" gives each form's own size.

#include <benchmark/benchmark.h>

#include <rapidjson/document.h>
#include <simdjson.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/keywords.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"

namespace
{
// One dated history entry of a province.
struct SEntry : CPersistent
{
  CString owner;
  CFixedPoint baseTax;
  int manpower = 0;
  bool hre = false;
  // Each member written here needs its case in ReadMember, and its copy in CloneSave. The order
  // matters only to the output: reading picks the member by its token.
  void WriteMembers(CWriter& w) override
  {
    w.Write(KW_owner, owner);
    w.Write(KW_base_tax, baseTax);
    w.Write(KW_manpower, manpower);
    w.Write(KW_hre, hre);
  }
  void ReadMember(CReader& r, int token) override
  {
    switch (token)
    {
    case KW_owner: r.Read(owner); break;
    case KW_base_tax: r.Read(baseTax); break;
    case KW_manpower: r.Read(manpower); break;
    case KW_hre: r.Read(hre); break;
    // A token that is none of the entry's own goes to the base class.
    default: CPersistent::ReadMember(r, token); break;
    }
  }
};

// Tells the reader which object to make for an element of a province's history. The key must be
// the one SProvince::WriteMembers passes for the list, KW_date; other tokens are left to the base
// factory.
struct SEntryFactory : CFactory
{
  CPersistent* Create(CReader& reader, int token) override
  {
    return token == KW_date ? new SEntry : CFactory::Create(reader, token);
  }
};

struct SProvince : CPersistent
{
  CString name;
  CFixedPoint baseTax, revoltRisk, citySize;
  int manpower = 0;
  // Holds a token's number, not text: it is written with WriteTokenValue and read back as the kind
  // of the value token.
  int religion = KW_none;
  CArray<int> cores;
  CArray<CFixedPoint> prices;
  CArray<SEntry*> history;
  // The history holds plain pointers to entries made with new, by the factory, MakeSave or
  // CloneSave, and the province is the one to delete them.
  ~SProvince() override
  {
    for (SEntry* e : history)
      delete e;
  }
  void WriteMembers(CWriter& w) override
  {
    w.Write(KW_name, name);
    w.Write(KW_base_tax, baseTax);
    w.Write(KW_revolt_risk, revoltRisk);
    w.Write(KW_citysize, citySize);
    w.Write(KW_manpower, manpower);
    w.WriteTokenValue(KW_religion, religion);
    w.WriteUniformWithSpace(KW_core, cores);
    w.WriteUniformWithSpace(KW_base_price, prices);
    w.Write(KW_history, history, KW_date);
  }
  void ReadMember(CReader& r, int token) override
  {
    // Holds no state, so making one for every member read costs nothing that matters, and only the
    // history case uses it.
    SEntryFactory factory;
    switch (token)
    {
    case KW_name: r.Read(name); break;
    case KW_base_tax: r.Read(baseTax); break;
    case KW_revolt_risk: r.Read(revoltRisk); break;
    case KW_citysize: r.Read(citySize); break;
    case KW_manpower: r.Read(manpower); break;
    case KW_religion: religion = r.GetValue().GetKind(); break;
    case KW_core: r.ReadUniform(cores); break;
    case KW_base_price: r.ReadUniform(prices); break;
    case KW_history: r.Read(history, factory); break;
    default: CPersistent::ReadMember(r, token); break;
    }
  }
};

struct SCountry : CPersistent
{
  CString tag;
  CFixedPoint treasury, prestige, stability, inflation;
  CArray<CFixedPoint> income;
  void WriteMembers(CWriter& w) override
  {
    w.Write(KW_tag, tag);
    w.Write(KW_treasury, treasury);
    w.Write(KW_prestige, prestige);
    w.Write(KW_stability, stability);
    w.Write(KW_inflation, inflation);
    w.WriteUniformWithSpace(KW_income, income);
  }
  void ReadMember(CReader& r, int token) override
  {
    switch (token)
    {
    case KW_tag: r.Read(tag); break;
    case KW_treasury: r.Read(treasury); break;
    case KW_prestige: r.Read(prestige); break;
    case KW_stability: r.Read(stability); break;
    case KW_inflation: r.Read(inflation); break;
    case KW_income: r.ReadUniform(income); break;
    default: CPersistent::ReadMember(r, token); break;
    }
  }
};

struct SSave : CPersistent
{
  CString player;
  CArray<SCountry*> countries;
  CArray<SProvince*> provinces;
  // Frees the whole tree: countries here, and provinces, which in turn delete their history
  // entries. This is part of the measured time wherever a save is made inside a timed loop.
  ~SSave() override
  {
    for (SCountry* c : countries)
      delete c;
    for (SProvince* p : provinces)
      delete p;
  }
  void WriteMembers(CWriter& w) override
  {
    w.Write(KW_player, player);
    // Countries and provinces are written as repeated statements of the save itself, not inside a
    // list, so ReadMember meets one key per object and adds one object each time.
    for (SCountry* c : countries)
      w.Write(KW_country, *c);
    for (SProvince* p : provinces)
      w.Write(KW_province, *p);
  }
  void ReadMember(CReader& r, int token) override
  {
    if (token == KW_player)
      r.Read(player);
    else if (token == KW_country)
    {
      // The object joins the array before it is read, so the save already owns it and frees it
      // even if the reading stops half-way.
      countries.Add(new SCountry);
      r.Read(*countries.GetTailData());
    }
    else if (token == KW_province)
    {
      provinces.Add(new SProvince);
      r.Read(*provinces.GetTailData());
    }
    else
      CPersistent::ReadMember(r, token);
  }
};

// 200 countries and 2,000 provinces with long histories: about 50 MB of text.
SSave* MakeSave()
{
  SSave* save = new SSave;
  save->player = "SWE";
  // The fixed seed makes every call build the same content. The write benchmarks depend on this:
  // they make their own save but report the size of the text in Data(). An added or moved draw
  // changes all the values after it.
  uint32_t seed = 12345;
  auto next = [&seed]() {
    // Unsigned arithmetic wraps at 32 bits. The low 8 bits are dropped and 24 kept, so a draw lies
    // between 0 and 16,777,215 and is never negative, which keeps the remainders below usable as
    // indices.
    seed = seed * 1103515245u + 12345u;
    return static_cast<int32_t>((seed >> 8) & 0xFFFFFF);
  };
  for (int c = 0; c < 200; ++c)
  {
    SCountry* country = new SCountry;
    // The first letter changes fastest: c = 0 gives AAX, c = 27 gives BBX and c = 199 gives RHX.
    // Two letters allow 676 tags, so the 200 are distinct.
    char tag[4] = {static_cast<char>('A' + c % 26), static_cast<char>('A' + c / 26 % 26), 'X', 0};
    country->tag = tag;
    // The subtraction gives debts as well as credits: raw values run from -8,000,000 to 8,777,215.
    country->treasury = CFixedPoint::FromRaw(next() - 8000000);
    country->prestige = CFixedPoint::FromRaw(next() % 100000);
    country->stability = CFixedPoint::FromRaw(next() % 3000);
    country->inflation = CFixedPoint::FromRaw(next() % 50000);
    for (int i = 0; i < 120; ++i)
      country->income.Add(CFixedPoint::FromRaw(next()));
    save->countries.Add(country);
  }
  for (int p = 0; p < 2000; ++p)
  {
    SProvince* province = new SProvince;
    province->name = CString("Province number ") + CString(p);
    province->baseTax = CFixedPoint::FromRaw(next() % 12000);
    province->revoltRisk = CFixedPoint::FromRaw(next() % 10000);
    province->citySize = CFixedPoint::FromRaw(next());
    province->manpower = next() % 10;
    province->religion = p % 3 == 0 ? KW_none : KW_heretic;
    for (int i = 0; i < 4; ++i)
      province->cores.Add(next() % 2000);
    for (int i = 0; i < 30; ++i)
      province->prices.Add(CFixedPoint::FromRaw(next() % 100000));
    // Most of the file's size comes from here: 2,000 provinces with 190 entries each make 380,000
    // objects.
    for (int h = 0; h < 190; ++h)
    {
      SEntry* entry = new SEntry;
      // Needs the countries to be complete, as the draw picks any of the 200.
      entry->owner = save->countries[next() % 200]->tag;
      entry->baseTax = CFixedPoint::FromRaw(next() % 12000);
      entry->manpower = next() % 10;
      entry->hre = (next() & 1) != 0;
      province->history.Add(entry);
    }
    save->provinces.Add(province);
  }
  return save;
}

// Writes to a file on disc, as saved games are.
void WriteSaveFile(SSave& save, bool binary, std::string const& path)
{
  // The writer lives only for this call, so opening the file and whatever its destruction does are
  // both inside the callers' timed loops.
  CWriter writer(CString(path.c_str()), false, binary, 0);
  writer.WriteTopLevelList(save);
}

std::string WriteSave(SSave& save, bool binary)
{
  CBlob blob;
  {
    // The inner scope destroys the writer before the bytes are copied out of the blob.
    CWriter writer(new CMemoryFile(&blob, true, binary ? FILE_TYPE_BINARY : FILE_TYPE_TEXT));
    writer.WriteTopLevelList(save);
  }
  // The length is given explicitly because the binary form may contain zero bytes, at which a
  // plain C string would end.
  return std::string(blob.GetData(), blob.GetSize());
}

// The same content as JSON: statements become members, bare lists arrays, words strings.
class CJsonConverter
{
public:
  explicit CJsonConverter(std::string const& text)
  {
    m_Blob.Append(text.data(), static_cast<unsigned long>(text.size()));
    m_pLexer = std::make_unique<CTextLexer>(new CMemoryFile(&m_Blob, false, FILE_TYPE_TEXT));
  }
  // Makes one pass over the tokens, appending to m_Out as it goes. The lexer is used up and the
  // result moved out, so an object converts once.
  std::string Convert()
  {
    // Quotes, colons and commas make the JSON longer than the script; room for one and a half
    // times the text avoids most regrowth.
    m_Out.reserve(m_Blob.GetSize() * 3 / 2);
    m_Out += '{';
    Members(false, nullptr);
    m_Out += '}';
    return std::move(m_Out);
  }

private:
  void Scalar(CToken const& token)
  {
    std::string t = token.GetString();
    // Equal positions mean no point or just one, so 12 and 3.500 stay numbers. In 1492.10.12 the
    // first point is at 4 and the last at 7, so it becomes a string, as JSON has no such number.
    if (token.Match(TOKEN_NUMBER) && t.find('.') == t.rfind('.'))
      m_Out += t;
    else if (token.Match(KW_yes) || token.Match(KW_no))
      m_Out += token.Match(KW_yes) ? "true" : "false";
    else
      m_Out += "\"" + t + "\"";
  }
  // Statements up to "}" (consumed) or the end; the first key may have been read already.
  void Members(bool braced, CToken const* firstKey)
  {
    bool first = true;
    for (;;)
    {
      CToken key;
      // Value has to read one token past the brace to tell a block from a list. That token is the
      // first key, handed over here and used once; from then on keys come from the lexer.
      if (firstKey != nullptr)
      {
        key = *firstKey;
        firstKey = nullptr;
      }
      else
      {
        if (m_pLexer->GetTok() == 0 || m_pLexer->Tok()->Match(TOKEN_CLOSE_BRACE))
          return;
        // Copied, since Tok() follows the lexer and the next GetTok moves on to the equals sign.
        key = *m_pLexer->Tok();
      }
      m_pLexer->GetTok(); // "="
      if (!first)
        m_Out += ',';
      first = false;
      m_Out += '"';
      m_Out.append(key.GetString(), static_cast<size_t>(key.GetLength()));
      m_Out += "\":";
      Value();
    }
    (void)braced;
  }
  // Chooses the JSON form from the first tokens: a plain word or number is a scalar, { } an empty
  // object, { a = 1 } an object, and { 5 17 } the array [5,17].
  void Value()
  {
    m_pLexer->GetTok();
    CToken value = *m_pLexer->Tok();
    if (!value.Match(TOKEN_OPEN_BRACE))
    {
      Scalar(value);
      return;
    }
    m_pLexer->GetTok();
    CToken first = *m_pLexer->Tok();
    if (first.Match(TOKEN_CLOSE_BRACE))
    {
      // An empty block looks the same whether it was a list or a set of statements, so it always
      // becomes an object.
      m_Out += "{}";
      return;
    }
    // Peek leaves the equals sign unread, because Members reads it itself after taking the first
    // key.
    if (m_pLexer->Peek()->Match(TOKEN_EQUALS))
    {
      m_Out += '{';
      Members(true, &first);
      m_Out += '}';
      return;
    }
    m_Out += '[';
    Scalar(first);
    // Elements of a bare list must be scalars; a brace inside one is not followed down. The end of
    // the text closes the array as the brace does.
    while (m_pLexer->GetTok() == 1 && !m_pLexer->Tok()->Match(TOKEN_CLOSE_BRACE))
    {
      m_Out += ',';
      Scalar(*m_pLexer->Tok());
    }
    m_Out += ']';
  }

  // Declared before the lexer, so it is destroyed after it: the lexer's memory file points at this
  // blob.
  CBlob m_Blob;
  std::unique_ptr<CTextLexer> m_pLexer;
  std::string m_Out;
};

std::string ToJson(std::string const& text)
{
  return CJsonConverter(text).Convert();
}

struct SData
{
  std::string text, binary, json;
  // The three forms come from one save, and the JSON is converted from the text, which must
  // therefore be written first. The objects are freed at the end; only the strings remain.
  SData()
  {
    std::unique_ptr<SSave> save(MakeSave());
    text = WriteSave(*save, false);
    binary = WriteSave(*save, true);
    json = ToJson(text);
  }
};

SData& Data()
{
  static SData data;
  return data;
}

void Report(benchmark::State& state, size_t own)
{
  // The text's size is used even for the binary and JSON forms: a pass of half a second over
  // content that is 50 MB as text counts as 100 MB per second, whatever the form's own size.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Data().text.size()));
  state.counters["own_MB"] = static_cast<double>(own) / 1e6;
}

// Keeps one blob per form, filled on its first use, so the copying is not repeated for each read.
CBlob& BlobOf(std::string const& bytes)
{
  static CBlob text, binary;
  // The choice is by address, not by content: callers must pass the members of Data() themselves.
  // A copy of the text would be taken for the binary form.
  CBlob& blob = &bytes == &Data().text ? text : binary;
  if (blob.GetSize() == 0)
    blob.Append(bytes.data(), static_cast<unsigned long>(bytes.size()));
  return blob;
}

// Receives a lexer made with new and hands it to the reader, without deleting it here. The save
// dies with the call, so freeing its objects is timed along with making them.
void ReadWith(CLexer* lexer)
{
  CReader reader(lexer, "UNNAMED_SESSION");
  SSave save;
  reader.Read(save);
  // Stops the program rather than report a fast time for a read that failed or ended early. The
  // count must follow the province loop in MakeSave.
  if (!reader.IsOk() || save.provinces.GetSize() != 2000)
    std::abort();
}

void Read(std::string const& bytes, bool binary)
{
  CBlob& blob = BlobOf(bytes);
  // The two branches have different pointer types; casting one to the base lets the conditional
  // expression convert the other.
  ReadWith(binary ? static_cast<CLexer*>(new CBinLexer(new CMemoryFile(&blob, false, FILE_TYPE_BINARY)))
                  : new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)));
}

void BM_TextRead(benchmark::State& state)
{
  for (auto _ : state)
    Read(Data().text, false);
  Report(state, Data().text.size());
}

void BM_BinaryRead(benchmark::State& state)
{
  for (auto _ : state)
    Read(Data().binary, true);
  Report(state, Data().binary.size());
}

std::string TempPath(char const* name);

// The same files read from disc as a saved game is loaded, through the buffered disc file:
// the counterpart of the write benchmarks below, which go to disc too.
std::string FileOf(std::string const& bytes, bool binary)
{
  std::string path = TempPath(binary ? "read.bin" : "read.txt");
  std::FILE* file = std::fopen(path.c_str(), "wb");
  // The result of fclose counts too, since buffered bytes may reach the file only then and a write
  // error would show there.
  if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fclose(file) != 0)
    std::abort();
  return path;
}

void ReadFromDisc(std::string const& bytes, bool binary, benchmark::State& state)
{
  CString const path(FileOf(bytes, binary).c_str());
  EFileType const type = binary ? FILE_TYPE_BINARY : FILE_TYPE_TEXT;
  for (auto _ : state)
  {
    // The file was written before the loop, but it is opened anew on each pass, so opening is part
    // of the time.
    CFile* file = new CBufferedInputDiscFile(path, type, false, "");
    ReadWith(binary ? static_cast<CLexer*>(new CBinLexer(file)) : new CTextLexer(file));
  }
  std::remove(path.GetCharPtr());
  Report(state, bytes.size());
}

void BM_TextReadDisc(benchmark::State& state)
{
  ReadFromDisc(Data().text, false, state);
}

void BM_BinaryReadDisc(benchmark::State& state)
{
  ReadFromDisc(Data().binary, true, state);
}

// The lexers alone over the same bytes: what the encoding costs before any object is made.
void Tokens(std::string const& bytes, bool binary, benchmark::State& state)
{
  CBlob& blob = BlobOf(bytes);
  int64_t tokens = 0;
  for (auto _ : state)
  {
    std::unique_ptr<CLexer> lexer(binary ? static_cast<CLexer*>(new CBinLexer(new CMemoryFile(&blob, false, FILE_TYPE_BINARY)))
                                         : new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)));
    // Reset on each pass, so the counter shows the tokens of one pass and not the sum over all of
    // them.
    tokens = 0;
    while (lexer->GetTok() == 1)
      ++tokens;
    benchmark::DoNotOptimize(tokens);
  }
  Report(state, bytes.size());
  state.counters["tokens"] = static_cast<double>(tokens);
}

void BM_TextTokens(benchmark::State& state)
{
  Tokens(Data().text, false, state);
}

void BM_BinaryTokens(benchmark::State& state)
{
  Tokens(Data().binary, true, state);
}

std::string TempPath(char const* name)
{
  static std::string folder;
  if (folder.empty())
  {
    // mkdtemp replaces the six X characters in place, so it needs a writable array. The folder is
    // made on the first call and kept for the program's life; if that fails, /tmp itself serves.
    char pattern[] = "/tmp/scriptformat_benchXXXXXX";
    char* made = mkdtemp(pattern);
    folder = made != nullptr ? made : "/tmp";
  }
  return folder + "/" + name;
}

// The floor under any reader of these objects: the same objects made from a finished save,
// member by member as ReadMember fills them, and freed, with no reading at all.
SSave* CloneSave(SSave const& from)
{
  SSave* save = new SSave;
  save->player = from.player;
  for (SCountry const* c : from.countries)
  {
    SCountry* country = new SCountry;
    country->tag = c->tag;
    country->treasury = c->treasury;
    country->prestige = c->prestige;
    country->stability = c->stability;
    country->inflation = c->inflation;
    // Values are added one at a time, not copied as a whole array, so the arrays grow as they do
    // when filled member by member.
    for (CFixedPoint const& value : c->income)
      country->income.Add(value);
    save->countries.Add(country);
  }
  for (SProvince const* p : from.provinces)
  {
    SProvince* province = new SProvince;
    province->name = p->name;
    province->baseTax = p->baseTax;
    province->revoltRisk = p->revoltRisk;
    province->citySize = p->citySize;
    province->manpower = p->manpower;
    province->religion = p->religion;
    for (int core : p->cores)
      province->cores.Add(core);
    for (CFixedPoint const& value : p->prices)
      province->prices.Add(value);
    for (SEntry const* e : p->history)
    {
      SEntry* entry = new SEntry;
      entry->owner = e->owner;
      entry->baseTax = e->baseTax;
      entry->manpower = e->manpower;
      entry->hre = e->hre;
      province->history.Add(entry);
    }
    save->provinces.Add(province);
  }
  return save;
}

void BM_ObjectsOnly(benchmark::State& state)
{
  std::unique_ptr<SSave> model(MakeSave());
  for (auto _ : state)
  {
    // Destroyed at the end of each pass, so freeing is timed here as it is in ReadWith.
    std::unique_ptr<SSave> save(CloneSave(*model));
    benchmark::DoNotOptimize(save.get());
  }
  Report(state, Data().text.size());
}

void BM_TextWrite(benchmark::State& state)
{
  std::unique_ptr<SSave> save(MakeSave());
  std::string path = TempPath("save.txt");
  for (auto _ : state)
    WriteSaveFile(*save, false, path);
  // Each disc benchmark removes its file, as main can remove the folder only when it is empty.
  std::remove(path.c_str());
  Report(state, Data().text.size());
}

void BM_BinaryWrite(benchmark::State& state)
{
  std::unique_ptr<SSave> save(MakeSave());
  std::string path = TempPath("save.bin");
  for (auto _ : state)
    WriteSaveFile(*save, true, path);
  std::remove(path.c_str());
  Report(state, Data().binary.size());
}

// The floor under a write to disc: the text form's bytes alone, in the writer's largest pieces,
// through the same disc file, with nothing formatted.
void BM_TextBytesToDisc(benchmark::State& state)
{
  std::string const& bytes = Data().text;
  std::string path = TempPath("bytes.txt");
  size_t const piece = 256 * 1024;
  for (auto _ : state)
  {
    CDiscFile file(CString(path.c_str()), FILE_TYPE_TEXT, true, "");
    // The last piece is whatever remains: 600,000 bytes would go out as 262,144, 262,144 and
    // 75,712.
    for (size_t at = 0; at < bytes.size(); at += piece)
      file.WriteData(bytes.data() + at, static_cast<unsigned long>(std::min(piece, bytes.size() - at)));
  }
  std::remove(path.c_str());
  Report(state, bytes.size());
}

// Into one memory blob that keeps its room, as the read benchmarks read one: the writer's own
// cost without the file system's.
void WriteToMemory(bool binary, benchmark::State& state)
{
  std::unique_ptr<SSave> save(MakeSave());
  CBlob blob;
  size_t size = 0;
  for (auto _ : state)
  {
    // Each pass must start from an empty blob, or the size would not match that of a single save
    // in the check after the loop.
    blob.SetCapacity(0);
    CWriter writer(new CMemoryFile(&blob, true, binary ? FILE_TYPE_BINARY : FILE_TYPE_TEXT));
    writer.WriteTopLevelList(*save);
    // Taken while the writer still exists, so WriteTopLevelList must have delivered everything by
    // now; the comparison after the loop would catch bytes still held back.
    size = blob.GetSize();
  }
  if (size != (binary ? Data().binary.size() : Data().text.size()))
    std::abort();
  Report(state, size);
}

void BM_TextWriteMemory(benchmark::State& state)
{
  WriteToMemory(false, state);
}

void BM_BinaryWriteMemory(benchmark::State& state)
{
  WriteToMemory(true, state);
}

void BM_RapidJsonDom(benchmark::State& state)
{
  for (auto _ : state)
  {
    // A new document each pass, so building the tree and freeing it are both timed. This form of
    // Parse leaves the source text unchanged, which lets every pass read the same string.
    rapidjson::Document document;
    document.Parse(Data().json.c_str(), Data().json.size());
    if (document.HasParseError())
      std::abort();
  }
  Report(state, Data().json.size());
}

void BM_SimdJsonDom(benchmark::State& state)
{
  // The parser outlives the passes and reuses its buffers, so after the first pass little is
  // allocated.
  simdjson::dom::parser parser;
  // simdjson reads past the end of its input and needs padding there; the padded copy is made
  // once, outside the timing.
  simdjson::padded_string json(Data().json);
  for (auto _ : state)
  {
    simdjson::dom::element element;
    if (parser.parse(json).get(element) != simdjson::SUCCESS)
      std::abort();
  }
  Report(state, Data().json.size());
}
} // namespace

BENCHMARK(BM_TextRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinaryRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextReadDisc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinaryReadDisc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextTokens)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinaryTokens)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ObjectsOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinaryWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextBytesToDisc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextWriteMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinaryWriteMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RapidJsonDom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimdJsonDom)->Unit(benchmark::kMillisecond);
int main(int argc, char** argv)
{
  // The content is made before any measurement starts.
  BlobOf(Data().text);
  BlobOf(Data().binary);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Works only on an empty folder, hence after the benchmarks have removed their files. If none of
  // them asked for a path, this call makes the folder and removes it at once.
  rmdir(TempPath("").c_str());
  return 0;
}
