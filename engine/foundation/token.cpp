#include "engine/foundation/token.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/foundation/numbertext.h"

namespace
{
bool IsBlank(char c)
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

char const* SkipBlanks(char const* p)
{
  while (IsBlank(*p))
    ++p;
  return p;
}

bool EqualsNoCase(char const* a, char const* b)
{
  for (; *a != 0 && *b != 0; ++a, ++b)
  {
    char ca = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a - 'A' + 'a') : *a;
    char cb = (*b >= 'A' && *b <= 'Z') ? static_cast<char>(*b - 'A' + 'a') : *b;
    if (ca != cb)
      return false;
  }
  return *a == 0 && *b == 0;
}

// The number texts with their terminating zero; they answer the length.
int FormatUnsigned(char* out, uint32_t value)
{
  int n = NumberText::FormatUnsigned(out, value);
  out[n] = 0;
  return n;
}

int FormatSigned(char* out, int32_t value)
{
  int n = NumberText::FormatSigned(out, value);
  out[n] = 0;
  return n;
}

// Plain decimal digits after an optional sign, short enough that a 64-bit value cannot
// overflow: such texts convert exactly as the scanning conversions would, without their cost.
// Anything else (hexadecimal, octal, long digit runs) is left to the C library.
bool ParsePlainDecimal(char const* p, bool allowSign, bool allowLeadingZero, int64_t& result)
{
  bool negative = false;
  if (allowSign && (*p == '-' || *p == '+'))
  {
    negative = *p == '-';
    ++p;
  }
  if (*p < '0' || *p > '9')
    return false;
  if (!allowLeadingZero && p[0] == '0' && (p[1] == 'x' || p[1] == 'X' || (p[1] >= '0' && p[1] <= '9')))
    return false;
  int64_t value = 0;
  int digits = 0;
  while (*p >= '0' && *p <= '9')
  {
    if (++digits > 18)
      return false;
    value = value * 10 + (*p - '0');
    ++p;
  }
  result = negative ? -value : value;
  return true;
}
// The commonest number text and nothing else: an optional minus, then the digit 0 alone or one
// to nine digits without a leading zero. Its value fits 32 bits, and "%i" and "%u" both read
// it as this (for "%u" a minus negates modulo 2^32: the same bits). Everything else (blanks,
// a plus, hexadecimal, octal, long runs, trailing characters) is left to the general path.
inline bool ReadShortDecimal(char const* p, uint32_t& bits)
{
  bool negative = *p == '-';
  p += negative ? 1 : 0;
  uint32_t digit = static_cast<uint32_t>(static_cast<unsigned char>(*p)) - '0';
  if (digit > 9 || (digit == 0 && p[1] != 0))
    return false;
  uint32_t value = digit;
  int count = 1;
  for (++p; (digit = static_cast<uint32_t>(static_cast<unsigned char>(*p)) - '0') <= 9; ++p)
  {
    if (++count > 9)
      return false;
    value = value * 10 + digit;
  }
  if (*p != 0)
    return false;
  bits = negative ? 0u - value : value;
  return true;
}
// The fixed-point text as the writer spells it, which needs no rewriting: an optional minus,
// one to nine digits without a leading zero (or 0 alone), then the end or a point and exactly
// three decimals. False, with the value untouched, for everything else.
inline bool ReadWrittenFixedPoint(char const* p, CFixedPoint& value)
{
  auto digitOf = [](char c) { return static_cast<uint32_t>(static_cast<unsigned char>(c)) - '0'; };
  bool negative = *p == '-';
  p += negative ? 1 : 0;
  uint32_t digit = digitOf(*p);
  if (digit > 9 || (digit == 0 && digitOf(p[1]) <= 9))
    return false;
  int64_t whole = digit;
  int count = 1;
  for (++p; (digit = digitOf(*p)) <= 9; ++p)
  {
    if (++count > 9)
      return false;
    whole = whole * 10 + digit;
  }
  int64_t raw = whole * 1000;
  if (*p == '.')
  {
    uint32_t d1 = digitOf(p[1]);
    uint32_t d2 = d1 <= 9 ? digitOf(p[2]) : 10;
    uint32_t d3 = d2 <= 9 ? digitOf(p[3]) : 10;
    if (d3 > 9 || p[4] != 0)
      return false;
    raw += d1 * 100 + d2 * 10 + d3;
  }
  else if (*p != 0)
  {
    return false;
  }
  // Beyond the range: the slow path reads it as the range's end.
  if (raw > (negative ? int64_t{1} << 31 : INT32_MAX))
    return false;
  value.SetRaw(static_cast<int32_t>(static_cast<uint32_t>(negative ? -raw : raw)));
  return true;
}
} // namespace

CToken::CToken(int value) : m_nKind(TOKEN_NUMBER)
{
  m_nLength = FormatSigned(m_Text, value);
}

CToken::CToken(unsigned int value) : m_nKind(TOKEN_UNSIGNED)
{
  m_nLength = FormatUnsigned(m_Text, value);
}

CToken::CToken(float value) : m_nKind(TOKEN_FLOAT)
{
  int n = std::snprintf(m_Text, TEXT_SIZE, "%f", static_cast<double>(value));
  m_nLength = n < 0 ? 0 : (n > TEXT_SIZE - 1 ? TEXT_SIZE - 1 : n);
  m_Text[m_nLength] = 0;
}

CToken::CToken(bool value) : m_nKind(TOKEN_BOOL)
{
  SetText(value ? "yes" : "no");
}

CToken::CToken(CFixedPoint const& value) : m_nKind(TOKEN_FLOAT)
{
  int n = NumberText::FormatFixedPoint(m_Text, value.GetRaw());
  m_Text[n] = 0;
  m_nLength = n;
}

CToken::CToken(int kind, CString const& text) : m_nKind(kind)
{
  int length = text.GetSize();
  SetText(text.GetCharPtr(), length > MAX_STRING ? MAX_STRING : length);
}

CToken::CToken(CString const& text) : CToken(TOKEN_STRING, text) {}

CToken::CToken(char* text) : CToken(static_cast<char const*>(text)) {}

CToken::CToken(char const* text) : m_nKind(TOKEN_STRING)
{
  int length = static_cast<int>(strnlen(text, MAX_STRING));
  SetText(text, length);
}

void CToken::Init(int kind, CString const& text)
{
  m_nKind = kind;
  m_nTyped = TYPED_NONE;
  int length = text.GetSize();
  SetText(text.GetCharPtr(), length > MAX_STRING ? MAX_STRING : length);
}

void CToken::SetText(char const* text, int length)
{
  if (length < 0)
    length = 0;
  if (length > TEXT_SIZE - 1)
    length = TEXT_SIZE - 1;
  std::memmove(m_Text, text, static_cast<size_t>(length));
  m_Text[length] = 0;
  m_nLength = length;
  m_nTyped = TYPED_NONE;
  m_nSource = SOURCE_OWN;
}

void CToken::SetText(char const* text)
{
  SetText(text, static_cast<int>(strnlen(text, TEXT_SIZE - 1)));
}

char const* CToken::MakeText() const
{
  uint32_t bits = m_Payload.nBits;
  m_nLength = m_nTyped == TYPED_SIGNED ? FormatSigned(m_Text, static_cast<int32_t>(bits)) : FormatUnsigned(m_Text, bits);
  m_nSource = SOURCE_OWN;
  return m_Text;
}

void CToken::TakeText()
{
  if (m_nSource == SOURCE_SHARED)
  {
    std::memmove(m_Text, m_Payload.pShared, static_cast<size_t>(m_nLength));
    m_Text[m_nLength] = 0;
    m_nSource = SOURCE_OWN;
  }
  else if (m_nSource == SOURCE_PENDING)
  {
    MakeText();
  }
}

int CToken::GetInt() const
{
  return std::atoi(GetString());
}

float CToken::GetFloat() const
{
  return static_cast<float>(std::strtod(GetString(), nullptr));
}

bool CToken::ReadValue(float& value) const
{
  // Rounding the integer is what the scanning conversion of its decimal text gives.
  if (m_nTyped == TYPED_SIGNED)
  {
    value = static_cast<float>(static_cast<int32_t>(m_Payload.nBits));
    return true;
  }
  if (m_nTyped == TYPED_UNSIGNED)
  {
    value = static_cast<float>(m_Payload.nBits);
    return true;
  }
  char const* p = SkipBlanks(GetString());
  if (*p == 0)
    return true;
  char* end = nullptr;
  float result = std::strtof(p, &end);
  if (end == p)
    return false;
  value = result;
  return true;
}

namespace
{
// The general "%i" and "%u" conversions, apart from the quick forms so that those need no
// saved registers.
[[gnu::noinline]] bool ScanSigned(char const* text, int& value)
{
  char const* p = SkipBlanks(text);
  if (*p == 0)
    return true;
  int64_t fast;
  if (ParsePlainDecimal(p, true, false, fast))
  {
    value = static_cast<int>(static_cast<uint32_t>(fast)); // the low 32 bits, as scanf stores
    return true;
  }
  int result;
  if (std::sscanf(p, "%i", &result) != 1)
    return false;
  value = result;
  return true;
}

[[gnu::noinline]] bool ScanUnsigned(char const* text, unsigned int& value)
{
  char const* p = SkipBlanks(text);
  if (*p == 0)
    return true;
  int64_t fast;
  if (ParsePlainDecimal(p, false, true, fast))
  {
    value = static_cast<unsigned int>(static_cast<uint64_t>(fast));
    return true;
  }
  unsigned int result;
  if (std::sscanf(p, "%u", &result) != 1)
    return false;
  value = result;
  return true;
}
} // namespace

bool CToken::ReadTextValue(int& value) const
{
  // Without typed bits the text is never pending.
  char const* text = m_nSource == SOURCE_SHARED ? m_Payload.pShared : m_Text;
  // A single digit, the commonest number of all.
  uint32_t digit = static_cast<uint32_t>(static_cast<unsigned char>(text[0])) - '0';
  if (digit <= 9 && text[1] == 0)
  {
    value = static_cast<int>(digit);
    return true;
  }
  uint32_t bits;
  if (ReadShortDecimal(text, bits))
  {
    value = static_cast<int>(bits);
    return true;
  }
  return ScanSigned(text, value);
}

bool CToken::ReadTextValue(unsigned int& value) const
{
  // "%u" of a negative text stores its negation modulo 2^32: the same bits (ReadValue).
  char const* text = m_nSource == SOURCE_SHARED ? m_Payload.pShared : m_Text;
  uint32_t digit = static_cast<uint32_t>(static_cast<unsigned char>(text[0])) - '0';
  if (digit <= 9 && text[1] == 0)
  {
    value = digit;
    return true;
  }
  if (ReadShortDecimal(text, value))
    return true;
  return ScanUnsigned(text, value);
}

bool CToken::ReadValue(unsigned short& value) const
{
  if (m_nTyped != TYPED_NONE)
  {
    value = static_cast<unsigned short>(m_Payload.nBits);
    return true;
  }
  unsigned int wide = value;
  char const* p = SkipBlanks(GetString());
  if (*p == 0)
    return true;
  if (!ReadValue(wide))
  {
    value = 0;
    return false;
  }
  value = static_cast<unsigned short>(wide);
  return true;
}

bool CToken::ReadValue(unsigned char& value) const
{
  if (m_nTyped != TYPED_NONE)
  {
    value = static_cast<unsigned char>(m_Payload.nBits);
    return true;
  }
  unsigned int wide = value;
  char const* p = SkipBlanks(GetString());
  if (*p == 0)
    return true;
  if (!ReadValue(wide))
  {
    value = 0;
    return false;
  }
  value = static_cast<unsigned char>(wide);
  return true;
}

bool CToken::ReadBoolApart(char const* text, bool& value)
{
  // What the quick check of a yes/no text leaves: the texts compare as C strings, so that a
  // zero byte ends them ("no" and a zero byte is still "no").
  if (EqualsNoCase(text, "yes"))
  {
    value = true;
    return true;
  }
  if (EqualsNoCase(text, "no"))
  {
    value = false;
    return true;
  }
  return false;
}

bool CToken::ReadValue(CString& value) const
{
  if (!ReadShortValue(value))
    value.Assign(GetString(), GetLength());
  return true;
}

bool CToken::ReadWrittenValue(CFixedPoint& value) const
{
  // Needs no saved registers.
  return m_nSource == SOURCE_OWN && ReadWrittenFixedPoint(m_Text, value);
}

bool CToken::ReadValue(CFixedPoint& value)
{
  if (ReadWrittenValue(value))
    return true;
  bool clamped = false;
  return ReadFixedPointSlowly(value, clamped);
}

bool CToken::ReadValue(CFixedPoint& value, bool& clamped)
{
  clamped = false;
  if (ReadWrittenValue(value))
    return true;
  return ReadFixedPointSlowly(value, clamped);
}

bool CToken::ReadFixedPointSlowly(CFixedPoint& value, bool& clamped)
{
  // The common shape, an optional minus, decimal digits without a leading zero and optional
  // decimals, is read here; every other text goes through the general form of CFixedPoint.
  // The text may be rewritten, so it is brought into the buffer first.
  if (m_nSource != SOURCE_OWN)
  {
    TakeText();
    if (ReadWrittenFixedPoint(m_Text, value))
      return true;
  }
  char const* p = m_Text;
  bool negative = *p == '-';
  if (negative)
    ++p;
  char const* digits = p;
  int64_t whole = 0;
  int count = 0;
  while (*p >= '0' && *p <= '9' && count < 10)
  {
    whole = whole * 10 + (*p - '0');
    ++p;
    ++count;
  }
  bool simple = count > 0 && count < 10 && !(digits[0] == '0' && count > 1);
  int frac = 0;
  int fracDigits = 0;
  char const* point = nullptr;
  if (simple && *p == '.')
  {
    point = p++;
    while (*p >= '0' && *p <= '9')
    {
      if (fracDigits < 3)
        frac = frac * 10 + (*p - '0');
      ++fracDigits;
      ++p;
    }
    for (int i = fracDigits; i < 3; ++i)
      frac *= 10;
  }
  if (!simple || *p != 0)
  {
    CFixedPoint result = value;
    if (!CFixedPoint::FromText(m_Text, result, &clamped))
      return false;
    value = result;
    char const* dot = std::strchr(m_Text, '.');
    if (dot != nullptr)
    {
      // The three decimals after the point, padded with zeros; the text ends after them.
      int at = static_cast<int>(dot - m_Text) + 1;
      char pad[3];
      int taken = 0;
      while (taken < 3 && m_Text[at + taken] != 0)
      {
        pad[taken] = m_Text[at + taken];
        ++taken;
      }
      for (; taken < 3; ++taken)
        pad[taken] = '0';
      if (at + 3 < TEXT_SIZE)
      {
        std::memcpy(m_Text + at, pad, 3);
        SetLength(at + 3);
      }
    }
    return true;
  }
  int64_t raw = whole * 1000 + frac;
  value.SetRaw(CFixedPoint::ClampRaw(negative ? -raw : raw, clamped));
  if (point != nullptr && fracDigits != 3)
  {
    int at = static_cast<int>(point - m_Text) + 1;
    m_Text[at] = static_cast<char>('0' + frac / 100);
    m_Text[at + 1] = static_cast<char>('0' + frac / 10 % 10);
    m_Text[at + 2] = static_cast<char>('0' + frac % 10);
    SetLength(at + 3);
  }
  return true;
}
