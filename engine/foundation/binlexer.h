#pragma once
// The binary encoding: a plain sequence of tokens, each a 16-bit little-endian kind followed by
// a payload that depends on the kind: kind 12 a signed and kind 20 an unsigned 32-bit integer
// (both delivered as kind 12), kind 13 a 32-bit float, kind 14 one byte 1 or 0, kind 15 a
// 16-bit length and that many bytes. Every other kind (punctuation, keyword ids) has no payload
// and comes back with its text from the id-to-text lookup.
//
// The input comes from peers and is untrusted: an id not in use, a boolean byte other than 0
// and 1, a string longer than a token holds and a payload cut off by the end of the input each
// end the stream with a logged error, which the reader reports.

#include <cstddef>
#include <cstdint>

#include "engine/foundation/file.h"
#include "engine/foundation/keywords.h"
#include "engine/foundation/lexer.h"

// Little-endian loads from an input that has no alignment: the encoding's integers and the
// run matcher's words.
inline uint32_t LoadLittle32(unsigned char const* p)
{
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
inline uint64_t LoadLittle64(unsigned char const* p)
{
  return static_cast<uint64_t>(LoadLittle32(p)) | static_cast<uint64_t>(LoadLittle32(p + 4)) << 32;
}

// One statement of a run as the writer writes it: a fixed keyword as the key, "=" and a value
// of the kind: TOKEN_NUMBER or TOKEN_UNSIGNED (an integer of that kind), TOKEN_BOOL, or
// TOKEN_OPEN_BRACE for an id block ("id" and "idtype", both unsigned, as CWriter writes ids).
struct SWrittenStatement
{
  int key;
  int kind;
};

// A run of such statements compiled, when the program is built, to the bytes the writer writes
// for it: the fixed bytes (keys, "=", kinds, an id block's keys and braces) as masked 64-bit
// words to compare, and where each value lies. CBinLexer::TakeWrittenRun matches it, and
// CWriter writes it in one step.
class CWrittenRun
{
public:
  static constexpr int MAX_STATEMENTS = 4;

  template <std::size_t N>
  constexpr explicit CWrittenRun(SWrittenStatement const (&run)[N])
  {
    static_assert(N >= 1 && N <= MAX_STATEMENTS, "a run holds one to four statements");
    Compile(run, static_cast<int>(N));
  }

  // The values a match gives: an integer's 32 bits, a boolean's byte, an id's number and then
  // its type.
  int GetValueCount() const { return m_nValues; }
  SWrittenStatement GetLast() const { return m_Last; }

private:
  friend class CBinLexer;
  friend class CWriter;
  static constexpr int MAX_BYTES = MAX_STATEMENTS * 28;
  static constexpr int MAX_WORDS = MAX_BYTES / 8 + 1;
  enum EValue : uint8_t
  {
    VALUE_BITS,   // four bytes
    VALUE_BYTE,   // a boolean: 0 or 1, anything else is no match
    VALUE_SHORT   // four bytes of which an id's type keeps the low 16 bits
  };
  struct SWord
  {
    int32_t offset = 0;
    uint64_t bits = 0;
    uint64_t mask = 0;
  };
  struct SValue
  {
    int32_t offset = 0;
    EValue kind = VALUE_BITS;
  };

  constexpr void Compile(SWrittenStatement const* run, int count)
  {
    uint8_t bytes[MAX_BYTES] = {};
    bool fixed[MAX_BYTES] = {};
    int at = 0;
    auto put = [&](int kind) {
      bytes[at] = static_cast<uint8_t>(kind & 0xFF);
      bytes[at + 1] = static_cast<uint8_t>((kind >> 8) & 0xFF);
      fixed[at] = fixed[at + 1] = true;
      at += 2;
    };
    auto value = [&](int length, EValue kind) {
      m_Values[m_nValues++] = {at, kind};
      at += length;
    };
    for (int i = 0; i < count; ++i)
    {
      if ((run[i].key < TOKEN_FIRST_KEYWORD && run[i].key != KW_id) || run[i].key > KEYWORD_LAST_FIXED)
        throw "the key of a written run is a fixed keyword";
      m_Statements[i] = run[i];
      put(run[i].key);
      put(TOKEN_EQUALS);
      switch (run[i].kind)
      {
      case TOKEN_NUMBER:
      case TOKEN_UNSIGNED:
        put(run[i].kind);
        value(4, VALUE_BITS);
        break;
      case TOKEN_BOOL:
        put(TOKEN_BOOL);
        value(1, VALUE_BYTE);
        break;
      case TOKEN_OPEN_BRACE:
        put(TOKEN_OPEN_BRACE);
        put(KW_id);
        put(TOKEN_EQUALS);
        put(TOKEN_UNSIGNED);
        value(4, VALUE_BITS);
        put(KW_idtype);
        put(TOKEN_EQUALS);
        put(TOKEN_UNSIGNED);
        value(4, VALUE_SHORT);
        put(TOKEN_CLOSE_BRACE);
        break;
      default:
        throw "a written run holds integers, booleans and ids";
      }
    }
    m_nStatements = count;
    m_Last = run[count - 1];
    m_nLength = at;
    for (int i = 0; i < at; ++i)
      m_Bytes[i] = bytes[i];
    // Whole words, the last one laid over the end; a run shorter than a word needs a word of
    // input all the same.
    m_nLoadLength = at < 8 ? 8 : at;
    auto word = [&](int offset) {
      SWord& w = m_Words[m_nWords++];
      w.offset = offset;
      for (int i = 0; i < 8; ++i)
        if (offset + i < at && fixed[offset + i])
        {
          w.bits |= static_cast<uint64_t>(bytes[offset + i]) << (8 * i);
          w.mask |= static_cast<uint64_t>(0xFF) << (8 * i);
        }
    };
    int offset = 0;
    for (; offset + 8 <= at; offset += 8)
      word(offset);
    if (offset < at)
      word(at < 8 ? 0 : at - 8);
  }

  // Whether the m_nLoadLength bytes at p hold the run's fixed bytes and every boolean is 0 or
  // 1; the values then go out in order. Inlined, so that where the run is a constant its
  // words, masks and value slots fold into the caller's code.
  [[gnu::always_inline]] bool Matches(unsigned char const* p, uint32_t* values) const
  {
    uint64_t differs = 0;
    for (int i = 0; i < m_nWords; ++i)
      differs |= (LoadLittle64(p + m_Words[i].offset) ^ m_Words[i].bits) & m_Words[i].mask;
    if (differs != 0)
      return false;
    for (int i = 0; i < m_nValues; ++i)
    {
      unsigned char const* at = p + m_Values[i].offset;
      switch (m_Values[i].kind)
      {
      case VALUE_BYTE:
        if (*at > 1)
          return false;
        values[i] = *at;
        break;
      case VALUE_SHORT: values[i] = static_cast<unsigned short>(LoadLittle32(at)); break;
      default: values[i] = LoadLittle32(at); break;
      }
    }
    return true;
  }

  int32_t m_nLength = 0;
  int32_t m_nLoadLength = 0;
  int32_t m_nWords = 0;
  int32_t m_nValues = 0;
  int32_t m_nStatements = 0;
  SWrittenStatement m_Last = {};
  SWrittenStatement m_Statements[MAX_STATEMENTS] = {};
  // The run's bytes with every value 0, as the writer starts them.
  uint8_t m_Bytes[MAX_BYTES] = {};
  SWord m_Words[MAX_WORDS] = {};
  SValue m_Values[2 * MAX_STATEMENTS] = {};
};

class CBinLexer : public CLexer
{
public:
  // Reads an open file (in practice a memory file over a blob) and takes ownership of it.
  explicit CBinLexer(CFile* input);

  int GetTok() override;
  bool IsBinary() const override { return true; }
  // Starts over as a new lexer on the input would: nothing read ahead, no token, no error or
  // warning. For lexers kept to read one short input after another; the input must have been
  // started over on its new bytes first.
  void Restart();
  // The common statement in one call, for a reader that has nothing peeked at: a payload-free
  // key other than "{", "}" and the end, then "=", both lying in the ready bytes. The key goes
  // into key as the current token would have held it, the value into the current token as
  // GetTok takes it, and GetTok's result for the value is answered; a value that is not there
  // leaves the "=" as the current token, as GetTok would. -1, with nothing taken, for any
  // other input.
  int TakeStatement(CToken& key);
  // The "=" token as GetTok hands it out, written into the token: for a reader that keeps the
  // operator of a statement TakeStatement took. Only after TakeStatement answered 0 or more.
  static void ShareEquals(CToken& token);
  // The rest of an id block as the writer writes it, "id" = integer, "type" (or "idtype") =
  // integer and "}", when it lies whole in the ready bytes and nothing is peeked at: the block
  // is taken at once, and the key and the current token are left as reading it statement by
  // statement leaves them (the last key, the "}"). The id converts as an int, the type as an
  // unsigned short. False, with nothing taken, for any other input.
  bool TakeIdBlock(CToken& key, uint32_t& number, uint32_t& type);
  // The run exactly as the writer writes it, for a reader that knows what the writer puts
  // next: when the whole run lies in the ready bytes and nothing is peeked at, it is taken at
  // once, and the key and the current token are left as reading it statement by statement
  // leaves them (the last key and value; after an id block its "idtype" key and "}"). The
  // values go out in order (CWrittenRun), converted as TakeIdBlock converts an id. False,
  // with nothing taken and the values undefined, for any other input, which then reads the
  // usual way. Inlined: the runs are constants of their ReadMember, whose bytes then fold
  // into the match.
  [[gnu::always_inline]] bool TakeWrittenRun(CToken& key, CWrittenRun const& run, uint32_t* values)
  {
    if (m_bReadAhead || m_pInput == nullptr)
      return false;
    unsigned char const* const p = m_pInput->GetReady();
    if (m_pInput->GetReadyEnd() - p < run.m_nLoadLength || !run.Matches(p, values))
      return false;
    return TakeMatchedRun(key, run, values);
  }

private:
  // The payload-free tokens of static storage by kind (punctuation, layout and the fixed
  // keywords), which a token may refer to instead of copying; null for every other kind. Filled
  // from constant tables before main; a lexer that runs earlier finds it empty and takes every
  // token the general way.
  struct SStaticKinds
  {
    // The token's fields in the token's order, which the compiler addresses best.
    struct SEntry
    {
      int32_t kind;
      int32_t length;
      char const* text;
    };
    SEntry byKind[KEYWORD_LAST_FIXED + 1];
    // Every token of an id block as the writer writes it is here ("=", "}", "id", "type" and
    // "idtype"): TakeIdBlock then needs no entry checked on its own.
    bool idBlock = false;
    // The same for written runs, whose id blocks open with "{".
    bool writtenRun = false;
    // Every key a written run may have is here (CWrittenRun::Compile): no run's keys need
    // checking one by one.
    bool everyRunKey = false;
    SStaticKinds();
  };
  static const SStaticKinds s_StaticKinds;
  // By the boolean byte.
  static constexpr CToken::SStaticText s_Bools[2] = {{"no", TOKEN_BOOL, 2}, {"yes", TOKEN_BOOL, 3}};

  // TakeWrittenRun once the ready bytes match: false, with nothing taken, unless every key
  // is a token of static storage as TakeStatement needs; else the run is taken. Inlined with
  // it, so that the run's length and its last statement fold into the caller.
  [[gnu::always_inline]] bool TakeMatchedRun(CToken& key, CWrittenRun const& run, uint32_t const* values)
  {
    if (!s_StaticKinds.writtenRun)
      return false;
    if (!s_StaticKinds.everyRunKey)
      for (int i = 0; i < run.m_nStatements; ++i)
        if (s_StaticKinds.byKind[run.m_Statements[i].key].text == nullptr)
          return false;
    m_pInput->ConsumeData(run.m_nLength);
    SWrittenStatement const last = run.m_Last;
    if (last.kind == TOKEN_OPEN_BRACE)
    {
      SStaticKinds::SEntry const typeKey = s_StaticKinds.byKind[KW_idtype];
      SStaticKinds::SEntry const close = s_StaticKinds.byKind[TOKEN_CLOSE_BRACE];
      key.ShareStatic({typeKey.text, typeKey.kind, typeKey.length});
      m_Current.ShareStatic({close.text, close.kind, close.length});
      return true;
    }
    uint32_t const lastValue = values[run.m_nValues - 1];
    if (last.kind == TOKEN_BOOL)
      m_Current.ShareStatic(s_Bools[lastValue]);
    else
    {
      m_Current.SetKind(TOKEN_NUMBER);
      m_Current.SetInteger(lastValue, last.kind == TOKEN_NUMBER);
    }
    SStaticKinds::SEntry const entry = s_StaticKinds.byKind[last.key];
    key.ShareStatic({entry.text, entry.kind, entry.length});
    return true;
  }
  bool ReadBytes(void* out, int count);
  // Reports input no writer produces and ends the stream.
  void Refuse(CString const& what);
  // Every token GetTok does not take straight from the ready bytes.
  int GetTokGeneral();
  // A dynamic keyword at the start of the ready bytes, which GetTok leaves to a call: its
  // text is copied, as it lives only as long as the keyword table. Anything else goes to
  // GetTokGeneral.
  int GetKeyword();
  // TakeStatement once the key and "=" are taken, for a value the quick path left (the
  // answer of ScanReady): the key is written, the value taken as GetTok would.
  [[gnu::noinline]] int TakeValueApart(CToken& key, unsigned int kind, int scanned);
  // A token from the input's ready bytes: 1, or -1 when it is left to the reading path. The
  // quick form takes just the common tokens, which need no call, and leaves the ids above
  // the fixed keywords to GetKeyword.
  template <bool QUICK>
  int ScanReady();
};
