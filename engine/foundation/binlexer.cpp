#include "engine/foundation/binlexer.h"

#include <cstdio>
#include <cstring>

#include "engine/foundation/file.h"

CBinLexer::CBinLexer(CFile* input) : CLexer(input)
{
  Init();
}

void CBinLexer::Restart()
{
  m_nSavedResult = 0;
  m_bReadAhead = false;
  m_bInputError = false;
  // Texts empty already are left as they are: a kept lexer restarts for every order.
  if (!m_InputError.IsEmpty())
    m_InputError = CString();
  m_nWarnings = 0;
  if (!m_Warnings.IsEmpty())
    m_Warnings = CString();
  Init();
}

bool CBinLexer::ReadBytes(void* out, int count)
{
  return m_pInput->Read(out, count);
}

void CBinLexer::Refuse(CString const& what)
{
  ReportInputError(what);
  // The stream ends here: with nothing ready, GetTok's quick path never runs again and every
  // later call meets the error on the general path.
  m_pInput->ConsumeData(m_pInput->GetReadyCount());
}

CBinLexer::SStaticKinds::SStaticKinds() : byKind{}
{
  for (int kind = 0; kind <= KEYWORD_LAST_FIXED; ++kind)
    if (CToken const* token = CLexer::GetPayloadFreeToken(kind))
    {
      CToken::SStaticText entry = CToken::StaticText(*token);
      byKind[kind] = {entry.kind, entry.length, entry.text};
    }
  idBlock = true;
  for (int kind : {static_cast<int>(TOKEN_EQUALS), static_cast<int>(TOKEN_CLOSE_BRACE), static_cast<int>(KW_id),
                   static_cast<int>(KW_type), static_cast<int>(KW_idtype)})
    idBlock = idBlock && byKind[kind].text != nullptr;
  writtenRun = idBlock && byKind[TOKEN_OPEN_BRACE].text != nullptr;
  everyRunKey = byKind[KW_id].text != nullptr;
  for (int kind = TOKEN_FIRST_KEYWORD; kind <= KEYWORD_LAST_FIXED; ++kind)
    everyRunKey = everyRunKey && byKind[kind].text != nullptr;
}

const CBinLexer::SStaticKinds CBinLexer::s_StaticKinds;

// Strings this short are copied as one fixed-size move, which needs no call, when the move
// lies in the ready bytes.
constexpr int SHORT_STRING = 32;
// What the quick form answers for a kind above the fixed ids: left to GetKeyword.
constexpr int TAKE_KEYWORD = -2;

// Inlined into GetTok: a call per token costs as much as the token's work.
template <bool QUICK>
[[gnu::always_inline]] inline int CBinLexer::ScanReady()
{
  // Only tokens lying whole in the ready bytes and holding nothing to report are taken here;
  // everything else goes the reading path, which reports exactly as it always has. The input
  // is moved on before the token is written: the token's byte stores could otherwise alias
  // the ready position and have it loaded again.
  CFile& input = *m_pInput;
  unsigned char const* p = input.GetReady();
  long const available = input.GetReadyEnd() - p;
  // Whether the ready bytes hold a payload of this size after the kind. Each payload is
  // checked on its own, so that the last tokens of a short blob are taken here too.
  auto holds = [available](long payload) { return available >= 2 + payload; };
  if (available < 2)
    return -1;
  unsigned int kind = p[0] | (p[1] << 8);
  if (kind <= static_cast<unsigned int>(KEYWORD_LAST_FIXED))
  {
    // Taken by value: the token's stores cannot then alias the entry.
    SStaticKinds::SEntry const entry = s_StaticKinds.byKind[kind];
    if (entry.text != nullptr)
    {
      input.ConsumeData(2);
      m_Current.ShareStatic({entry.text, entry.kind, entry.length});
      return 1;
    }
  }
  // The kinds with a payload, the most common first.
  auto integer = [&](bool isSigned) {
    uint32_t bits = LoadLittle32(p + 2);
    input.ConsumeData(6);
    m_Current.SetKind(TOKEN_NUMBER);
    m_Current.SetInteger(bits, isSigned);
    return 1;
  };
  if (kind == TOKEN_NUMBER && holds(4))
    return integer(true);
  if (kind == TOKEN_BOOL)
  {
    if (!holds(1) || p[2] > 1)
      return -1;
    unsigned int value = p[2];
    input.ConsumeData(3);
    m_Current.ShareStatic(s_Bools[value]);
    return 1;
  }
  if (kind == TOKEN_STRING)
  {
    if (!holds(2))
      return -1;
    int length = p[2] | (p[3] << 8);
    if (length < SHORT_STRING && holds(2 + SHORT_STRING))
    {
      // The move takes bytes past the string along; they lie beyond its terminating zero.
      input.ConsumeData(4 + length);
      std::memcpy(m_Current.GetFreshBuffer(), p + 4, SHORT_STRING);
    }
    else
    {
      // A longer string, or one near the end of the ready bytes, costs a call.
      if (QUICK || length > CToken::TEXT_SIZE - 1 || !holds(2 + length))
        return -1;
      input.ConsumeData(4 + length);
      std::memcpy(m_Current.GetFreshBuffer(), p + 4, static_cast<size_t>(length));
    }
    m_Current.SetFreshLength(length);
    m_Current.SetKind(TOKEN_STRING);
    return 1;
  }
  if (kind == TOKEN_UNSIGNED && holds(4))
    return integer(false);
  // Dynamic keywords (and, before the table is filled, every payload-free kind) are copied.
  if (QUICK)
    return kind > static_cast<unsigned int>(KEYWORD_LAST_FIXED) ? TAKE_KEYWORD : -1;
  if (CToken const* keyword = GetPayloadFreeToken(static_cast<int>(kind)))
  {
    input.ConsumeData(2);
    m_Current = *keyword;
    return 1;
  }
  return -1;
}

int CBinLexer::GetTok()
{
  if (m_bReadAhead)
  {
    m_bReadAhead = false;
    return m_nSavedResult;
  }
  // After an input error nothing is ready (Refuse), so only the general path asks for it.
  if (m_pInput != nullptr)
  {
    int result = ScanReady<true>();
    if (result >= 0)
      return result;
    // Both are jumps: this function keeps no stack frame.
    if (result == TAKE_KEYWORD)
      return GetKeyword();
  }
  return GetTokGeneral();
}

int CBinLexer::TakeStatement(CToken& key)
{
  if (m_bReadAhead || m_pInput == nullptr)
    return -1;
  CFile& input = *m_pInput;
  unsigned char const* p = input.GetReady();
  if (input.GetReadyEnd() - p < 4)
    return -1;
  unsigned int kind = p[0] | (p[1] << 8);
  unsigned int next = p[2] | (p[3] << 8);
  if (kind > static_cast<unsigned int>(KEYWORD_LAST_FIXED) || next != TOKEN_EQUALS || kind == TOKEN_OPEN_BRACE ||
      kind == TOKEN_CLOSE_BRACE || kind == TOKEN_END)
    return -1;
  SStaticKinds::SEntry const entry = s_StaticKinds.byKind[kind];
  if (entry.text == nullptr || s_StaticKinds.byKind[TOKEN_EQUALS].text == nullptr)
    return -1;
  input.ConsumeData(4);
  // The value as GetTok's quick path takes it; the key is written last, so that nothing is
  // loaded again after it, and everything else is left to a call of its own.
  int result = ScanReady<true>();
  if (result < 0) [[unlikely]]
    return TakeValueApart(key, kind, result);
  key.ShareStatic({entry.text, entry.kind, entry.length});
  return result;
}

void CBinLexer::ShareEquals(CToken& token)
{
  SStaticKinds::SEntry const equals = s_StaticKinds.byKind[TOKEN_EQUALS];
  token.ShareStatic({equals.text, equals.kind, equals.length});
}

bool CBinLexer::TakeIdBlock(CToken& key, uint32_t& number, uint32_t& type)
{
  // id = integer type = integer }: three 16-bit kinds, two of "=" and two integers of six bytes.
  constexpr long BLOCK = 2 + 2 + 6 + 2 + 2 + 6 + 2;
  if (m_bReadAhead || m_pInput == nullptr)
    return false;
  CFile& input = *m_pInput;
  unsigned char const* p = input.GetReady();
  if (input.GetReadyEnd() - p < BLOCK)
    return false;
  auto kindAt = [p](int offset) { return static_cast<unsigned int>(p[offset] | (p[offset + 1] << 8)); };
  auto isInteger = [](unsigned int kind) { return kind == TOKEN_NUMBER || kind == TOKEN_UNSIGNED; };
  unsigned int const typeKey = kindAt(10);
  if (kindAt(0) != KW_id || kindAt(2) != TOKEN_EQUALS || !isInteger(kindAt(4)) ||
      (typeKey != KW_type && typeKey != KW_idtype) || kindAt(12) != TOKEN_EQUALS || !isInteger(kindAt(14)) ||
      kindAt(20) != TOKEN_CLOSE_BRACE)
    return false;
  if (!s_StaticKinds.idBlock)
    return false;
  SStaticKinds::SEntry const keyEntry = s_StaticKinds.byKind[typeKey];
  SStaticKinds::SEntry const close = s_StaticKinds.byKind[TOKEN_CLOSE_BRACE];
  number = static_cast<uint32_t>(static_cast<int>(LoadLittle32(p + 6)));
  type = static_cast<unsigned short>(LoadLittle32(p + 16));
  input.ConsumeData(BLOCK);
  key.ShareStatic({keyEntry.text, keyEntry.kind, keyEntry.length});
  m_Current.ShareStatic({close.text, close.kind, close.length});
  return true;
}

int CBinLexer::TakeValueApart(CToken& key, unsigned int kind, int scanned)
{
  SStaticKinds::SEntry const entry = s_StaticKinds.byKind[kind];
  key.ShareStatic({entry.text, entry.kind, entry.length});
  int result = scanned == TAKE_KEYWORD ? GetKeyword() : GetTokGeneral();
  if (result == 0)
  {
    SStaticKinds::SEntry const equals = s_StaticKinds.byKind[TOKEN_EQUALS];
    m_Current.ShareStatic({equals.text, equals.kind, equals.length});
  }
  return result;
}

[[gnu::noinline]] int CBinLexer::GetKeyword()
{
  CFile& input = *m_pInput;
  unsigned char const* p = input.GetReady();
  if (CToken const* keyword = GetPayloadFreeToken(p[0] | (p[1] << 8)))
  {
    input.ConsumeData(2);
    m_Current = *keyword;
    return 1;
  }
  return GetTokGeneral();
}

[[gnu::noinline]] int CBinLexer::GetTokGeneral()
{
  // An empty ready stretch is refilled once; a token cut by its end is read the general way.
  if (!m_bInputError && m_pInput != nullptr && (m_pInput->GetReadyCount() > 0 || m_pInput->FillReady()))
  {
    int result = ScanReady<false>();
    if (result >= 0)
      return result;
  }
  if (m_bInputError || m_pInput == nullptr || !m_pInput->IsValid())
    return 0;

  unsigned char head[2];
  if (!ReadBytes(head, 2))
  {
    // Nothing left is the normal end; a single byte left is half a kind.
    if (m_pInput->Get() != -1 || m_pInput->IsValid())
      Refuse("token kind cut off");
    return 0;
  }
  int kind = head[0] | (head[1] << 8);

  unsigned char payload[4];
  switch (kind)
  {
  case TOKEN_NUMBER:
  case TOKEN_UNSIGNED:
  {
    if (!ReadBytes(payload, 4))
    {
      Refuse("integer cut off");
      return 0;
    }
    m_Current.SetInteger(LoadLittle32(payload), kind == TOKEN_NUMBER);
    m_Current.SetKind(TOKEN_NUMBER);
    return 1;
  }
  case TOKEN_FLOAT:
  {
    if (!ReadBytes(payload, 4))
    {
      Refuse("float cut off");
      return 0;
    }
    uint32_t bits = static_cast<uint32_t>(payload[0]) | (static_cast<uint32_t>(payload[1]) << 8) |
                    (static_cast<uint32_t>(payload[2]) << 16) | (static_cast<uint32_t>(payload[3]) << 24);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    // Nine significant digits give back exactly the float that was sent, so the binary form
    // reads the same values as the text form does.
    int n = std::snprintf(m_Current.GetFreshBuffer(), CToken::TEXT_SIZE, "%.9g", static_cast<double>(value));
    m_Current.SetFreshLength(n);
    m_Current.SetKind(TOKEN_FLOAT);
    return 1;
  }
  case TOKEN_BOOL:
  {
    if (!ReadBytes(payload, 1))
    {
      Refuse("boolean cut off");
      return 0;
    }
    if (payload[0] > 1)
    {
      Refuse("boolean byte other than 0 and 1");
      return 0;
    }
    m_Current.ShareStatic(s_Bools[payload[0]]);
    return 1;
  }
  case TOKEN_STRING:
  {
    if (!ReadBytes(payload, 2))
    {
      Refuse("string length cut off");
      return 0;
    }
    int length = payload[0] | (payload[1] << 8);
    if (length > CToken::TEXT_SIZE - 1)
    {
      Refuse("string longer than a token holds");
      return 0;
    }
    // Read aside: a string cut off leaves the current token as it was.
    char read[CToken::TEXT_SIZE];
    if (length > 0 && !ReadBytes(read, length))
    {
      Refuse("string cut off");
      return 0;
    }
    m_Current.SetText(read, length);
    m_Current.SetKind(TOKEN_STRING);
    return 1;
  }
  default:
  {
    if (!IsKnownId(kind))
    {
      char what[48];
      std::snprintf(what, sizeof what, "unknown token id %d", kind);
      Refuse(what);
      return 0;
    }
    int length = 0;
    char const* keyword = GetCharPtr(kind, &length);
    m_Current.SetText(keyword, length);
    m_Current.SetKind(kind);
    return 1;
  }
  }
}
