#include "engine/foundation/binlexer.h"

#include <cstdio>
#include <cstring>

#include "engine/foundation/file.h"

CBinLexer::CBinLexer(CFile* input) : CLexer(input)
{
  Init();
}

bool CBinLexer::ReadBytes(void* out, int count)
{
  return m_pInput->Read(out, count);
}

namespace
{
uint32_t Load32(unsigned char const* p)
{
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

// "%u" without the formatting machinery.
int FormatUnsigned(char* out, uint32_t value)
{
  char digits[12];
  int n = 0;
  do
  {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (int i = 0; i < n; ++i)
    out[i] = digits[n - 1 - i];
  return n;
}

// "%d" likewise.
int FormatSigned(char* out, int32_t value)
{
  if (value >= 0)
    return FormatUnsigned(out, static_cast<uint32_t>(value));
  out[0] = '-';
  return 1 + FormatUnsigned(out + 1, 0u - static_cast<uint32_t>(value));
}
} // namespace

int CBinLexer::ScanReady()
{
  // Only tokens lying whole in the ready bytes and holding nothing to report are taken here;
  // everything else goes the reading path, which reports exactly as it always has.
  CFile& input = *m_pInput;
  int available = input.GetReadyCount();
  if (available < 2)
  {
    if (available > 0 || !input.FillReady())
      return -1;
    available = input.GetReadyCount();
    if (available < 2)
      return -1;
  }
  unsigned char const* p = input.GetReady();
  int kind = p[0] | (p[1] << 8);
  char* text = m_Current.GetBuffer();
  switch (kind)
  {
  case TOKEN_NUMBER:
  case TOKEN_UNSIGNED:
  {
    if (available < 6)
      return -1;
    uint32_t value = Load32(p + 2);
    int n = kind == TOKEN_NUMBER ? FormatSigned(text, static_cast<int32_t>(value)) : FormatUnsigned(text, value);
    input.ConsumeData(6);
    m_Current.SetLength(n);
    m_Current.SetKind(TOKEN_NUMBER);
    return 1;
  }
  case TOKEN_FLOAT:
    return -1;
  case TOKEN_BOOL:
    if (available < 3 || p[2] > 1)
      return -1;
    input.ConsumeData(3);
    m_Current.SetText(p[2] != 0 ? "yes" : "no");
    m_Current.SetKind(TOKEN_BOOL);
    return 1;
  case TOKEN_STRING:
  {
    if (available < 4)
      return -1;
    int length = p[2] | (p[3] << 8);
    if (length > CToken::TEXT_SIZE - 1 || available - 4 < length)
      return -1;
    std::memcpy(text, p + 4, static_cast<size_t>(length));
    input.ConsumeData(4 + length);
    m_Current.SetLength(length);
    m_Current.SetKind(TOKEN_STRING);
    return 1;
  }
  default:
  {
    if (kind >= TOKEN_FIRST_KEYWORD && _bIsInitialised && kind < _DesiredLookup && _LookUp.GetSize() == _DesiredLookup)
    {
      // A keyword, straight from the id-to-text lookup.
      CString const& keyword = _LookUp[kind];
      input.ConsumeData(2);
      m_Current.SetText(keyword.GetCharPtr(), keyword.GetSize());
      m_Current.SetKind(kind);
      return 1;
    }
    if (!IsKnownId(kind))
      return -1;
    int length = 0;
    char const* keyword = GetCharPtr(kind, &length);
    input.ConsumeData(2);
    m_Current.SetText(keyword, length);
    m_Current.SetKind(kind);
    return 1;
  }
  }
}

int CBinLexer::GetTok()
{
  if (m_bReadAhead)
  {
    m_bReadAhead = false;
    return m_nSavedResult;
  }
  if (!m_bInputError && m_pInput != nullptr)
  {
    int result = ScanReady();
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
      ReportInputError("token kind cut off");
    return 0;
  }
  int kind = head[0] | (head[1] << 8);

  unsigned char payload[4];
  char* text = m_Current.GetBuffer();
  switch (kind)
  {
  case TOKEN_NUMBER:
  case TOKEN_UNSIGNED:
  {
    if (!ReadBytes(payload, 4))
    {
      ReportInputError("integer cut off");
      return 0;
    }
    uint32_t value = static_cast<uint32_t>(payload[0]) | (static_cast<uint32_t>(payload[1]) << 8) |
                     (static_cast<uint32_t>(payload[2]) << 16) | (static_cast<uint32_t>(payload[3]) << 24);
    int n = kind == TOKEN_NUMBER ? std::snprintf(text, CToken::TEXT_SIZE, "%d", static_cast<int32_t>(value))
                                 : std::snprintf(text, CToken::TEXT_SIZE, "%u", value);
    m_Current.SetLength(n);
    m_Current.SetKind(TOKEN_NUMBER);
    return 1;
  }
  case TOKEN_FLOAT:
  {
    if (!ReadBytes(payload, 4))
    {
      ReportInputError("float cut off");
      return 0;
    }
    uint32_t bits = static_cast<uint32_t>(payload[0]) | (static_cast<uint32_t>(payload[1]) << 8) |
                    (static_cast<uint32_t>(payload[2]) << 16) | (static_cast<uint32_t>(payload[3]) << 24);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    // Nine significant digits give back exactly the float that was sent, so the binary form
    // reads the same values as the text form does.
    int n = std::snprintf(text, CToken::TEXT_SIZE, "%.9g", static_cast<double>(value));
    m_Current.SetLength(n);
    m_Current.SetKind(TOKEN_FLOAT);
    return 1;
  }
  case TOKEN_BOOL:
  {
    if (!ReadBytes(payload, 1))
    {
      ReportInputError("boolean cut off");
      return 0;
    }
    if (payload[0] > 1)
    {
      ReportInputError("boolean byte other than 0 and 1");
      return 0;
    }
    m_Current.SetText(payload[0] != 0 ? "yes" : "no");
    m_Current.SetKind(TOKEN_BOOL);
    return 1;
  }
  case TOKEN_STRING:
  {
    if (!ReadBytes(payload, 2))
    {
      ReportInputError("string length cut off");
      return 0;
    }
    int length = payload[0] | (payload[1] << 8);
    if (length > CToken::TEXT_SIZE - 1)
    {
      ReportInputError("string longer than a token holds");
      return 0;
    }
    if (length > 0 && !ReadBytes(text, length))
    {
      ReportInputError("string cut off");
      return 0;
    }
    m_Current.SetLength(length);
    m_Current.SetKind(TOKEN_STRING);
    return 1;
  }
  default:
  {
    if (!IsKnownId(kind))
    {
      char what[48];
      std::snprintf(what, sizeof what, "unknown token id %d", kind);
      ReportInputError(what);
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
