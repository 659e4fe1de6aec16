/*
 * Builds, searches, cuts and converts the bytes held in one standard string. Numbers become text
 * through NumberText, with a stream only for fixed output it cannot deliver, and are read back by
 * GetInt's own digit loop or by ReadNumber. The splitters loop over Find or FindTopLevel and cut
 * with GetSubstring, so they rely on how these treat a start equal to the length. Case changes
 * touch ASCII letters only and consult no locale.
 */
#include "engine/foundation/string.h"

#include <charconv>
#include <climits>
#include <cwchar>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <stdexcept>

CString const CString::s_Null;

CString::CString(char const* text) : m_Text(text) {}

CString::CString(char const* buffer, int count) : m_Text(buffer, count < 0 ? 0 : static_cast<std::size_t>(count)) {}

// A null text or a count of 0 or less leaves the string empty. The count bounds the read, so the
// text needs no terminator, but a wide NUL inside it still ends the result.
CString::CString(wchar_t const* text, int count)
{
  if (text != nullptr && count > 0)
    m_Text = ToAnsiString(std::wstring(text, static_cast<std::size_t>(count)));
}

CString::CString(char c) : m_Text(1, c) {}

// Numbers are written as the classic stream writes them (printf's %d, %u, %g and %.Nf in the
// "C" locale), without building a stream for each.
namespace
{
// Returns false and leaves the text untouched when the number does not fit the buffer. The integer
// and six-digit general forms always fit, so their constructors ignore the result.
template <class T, class... Format>
bool NumberText(std::string& text, T value, Format... format)
{
  char buffer[128];
  std::to_chars_result const result = std::to_chars(buffer, buffer + sizeof buffer, value, format...);
  if (result.ec != std::errc())
    return false;
  text.assign(buffer, result.ptr);
  return true;
}
} // namespace

CString::CString(int value)
{
  NumberText(m_Text, value);
}

CString::CString(unsigned int value)
{
  NumberText(m_Text, value);
}

CString::CString(float value)
{
  NumberText(m_Text, static_cast<double>(value), std::chars_format::general, 6);
}

CString::CString(float value, int decimals)
{
  // The largest floats have 39 digits before the point, so 100 decimals would need 140 characters
  // and fall through to the stream. A negative count skips NumberText as well.
  if (decimals >= 0 && NumberText(m_Text, static_cast<double>(value), std::chars_format::fixed, decimals))
    return;
  std::ostringstream stream; // more digits than the buffer holds
  stream << std::fixed << std::setprecision(decimals) << static_cast<double>(value);
  m_Text = stream.str();
}

CString::CString(CFixedPoint value) : CString(value.Get()) {}

CString::CString(CFixedPoint value, int decimals) : CString(value.Get(), decimals) {}

bool CString::IsSpaceOnly() const
{
  return m_Text.find_first_not_of(' ') == std::string::npos;
}

int CString::Find(char c, int start) const
{
  if (start < 0)
    start = 0;
  if (static_cast<std::size_t>(start) >= m_Text.size())
    return -1;
  std::size_t at = m_Text.find(c, static_cast<std::size_t>(start));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(CString const& text, int start) const
{
  if (start < 0)
    start = 0;
  // A start equal to the length is let through, unlike in the character search: an empty text is
  // found there, at the very end.
  if (static_cast<std::size_t>(start) > m_Text.size())
    return -1;
  std::size_t at = m_Text.find(text.m_Text, static_cast<std::size_t>(start));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::FindLast(char c, int limit) const
{
  std::size_t end = m_Text.size();
  // The limit is exclusive: in "a.b.c" a limit of 3 finds the point at 1, and a limit of 0 finds
  // nothing.
  if (limit >= 0 && static_cast<std::size_t>(limit) < end)
    end = static_cast<std::size_t>(limit);
  for (std::size_t i = end; i > 0; --i)
    if (m_Text[i - 1] == c)
      return static_cast<int>(i - 1);
  return -1;
}

// With ',' and round brackets, "a(b,c),d" gives 6, as the comma at 3 is met at depth 1. The
// separator is tested before the brackets, so a character that is both counts as a separator at
// depth 0.
int CString::FindTopLevel(char separator, int start, CString const& openers, CString const& closers) const
{
  int depth = 0;
  if (start < 0)
    start = 0;
  for (std::size_t i = static_cast<std::size_t>(start); i < m_Text.size(); ++i)
  {
    char c = m_Text[i];
    if (depth == 0 && c == separator)
      return static_cast<int>(i);
    bool opener = openers.m_Text.find(c) != std::string::npos;
    bool closer = closers.m_Text.find(c) != std::string::npos;
    // The parity of the depth decides which set wins for a character in both: opener at even
    // depth, closer at odd. A quote mark so goes from 0 to 1 and back to 0 instead of nesting ever
    // deeper.
    if (depth >= 0 && depth % 2 == 0)
    {
      if (opener)
        ++depth;
      else if (closer)
        --depth;
    }
    else if (depth > 0)
    {
      if (closer)
        --depth;
      else if (opener)
        ++depth;
    }
    // A negative depth (a stray closer at the top level) is never left again.
  }
  return -1;
}

CString CString::GetSubstring(int first, int last) const
{
  if (first < 0 || static_cast<std::size_t>(first) > m_Text.size())
    throw std::out_of_range("CString::GetSubstring");
  int end = last;
  if (end > GetSize())
    end = GetSize();
  // For "abcd", 1 to 3 gives "bc", 1 to 1 gives the empty text, and 1 to -1 falls through to
  // "bcd".
  if (end >= first)
    return CString(m_Text.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(end - first)));
  return CString(m_Text.substr(static_cast<std::size_t>(first)));
}

// "a,,b" gives "a", "" and "b". After a trailing separator start equals the length, which
// GetSubstring accepts, so a last empty piece is added; an empty text gives one empty piece.
CArray<CString> CString::Split(char separator) const
{
  CArray<CString> pieces;
  int start = 0;
  for (;;)
  {
    int at = Find(separator, start);
    if (at < 0)
    {
      pieces.Add(GetSubstring(start, GetSize()));
      return pieces;
    }
    pieces.Add(GetSubstring(start, at));
    start = at + 1;
  }
}

CArray<CString> CString::SplitTopLevel(char separator, CString const& openers, CString const& closers) const
{
  CArray<CString> pieces;
  int start = 0;
  for (;;)
  {
    int at = FindTopLevel(separator, start, openers, closers);
    if (at < 0)
    {
      pieces.Add(GetSubstring(start, GetSize()));
      return pieces;
    }
    pieces.Add(GetSubstring(start, at));
    // The next search starts again at depth 0, which holds because the separator just passed was
    // itself at depth 0.
    start = at + 1;
  }
}

CString CString::Trim() const
{
  static char const blanks[] = "\n\t ";
  std::size_t first = m_Text.find_first_not_of(blanks);
  if (first == std::string::npos)
    return CString();
  std::size_t last = m_Text.find_last_not_of(blanks);
  return CString(m_Text.substr(first, last - first + 1));
}

void CString::ToUpper()
{
  for (char& c : m_Text)
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
}

void CString::ToLower()
{
  for (char& c : m_Text)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
}

void CString::FirstToUpperInAllWords()
{
  for (std::size_t i = 0; i < m_Text.size(); ++i)
    if ((i == 0 || m_Text[i - 1] == ' ') && m_Text[i] >= 'a' && m_Text[i] <= 'z')
      m_Text[i] = static_cast<char>(m_Text[i] - 'a' + 'A');
}

void CString::Substitute(char from, char to)
{
  for (char& c : m_Text)
    if (c == from)
      c = to;
}

// An empty what is found at 0, so with is then inserted at the front and the result is true.
bool CString::Replace(CString const& what, CString const& with)
{
  std::size_t at = m_Text.find(what.m_Text);
  if (at == std::string::npos)
    return false;
  m_Text.replace(at, what.m_Text.size(), with.m_Text);
  return true;
}

namespace
{
template <class N>
N ReadNumber(std::string const& text)
{
  std::istringstream stream(text);
  N value = 0;
  // A failed read may still have stored a value, such as the largest one on overflow, so 0 is
  // returned explicitly.
  if (!(stream >> value))
    return 0;
  return value;
}
}

int CString::GetInt() const
{
  // As a stream reads an int (white space, a sign, the digits up to the first other character;
  // 0 without digits or past the range), without the cost of building a stream: dates and ids
  // of a save are read through here.
  char const* at = m_Text.data();
  char const* const end = at + m_Text.size();
  while (at < end && (*at == ' ' || (*at >= '\t' && *at <= '\r')))
    ++at;
  bool const negative = at < end && *at == '-';
  if (at < end && (*at == '-' || *at == '+'))
    ++at;
  if (at == end || *at < '0' || *at > '9')
    return 0;
  long long value = 0;
  for (; at < end && *at >= '0' && *at <= '9'; ++at)
  {
    value = value * 10 + (*at - '0');
    // Checked after each digit, so a long run of digits cannot overflow value. One past INT_MAX is
    // let through because "-2147483648" is valid; without the sign the last line turns it into 0.
    if (value > static_cast<long long>(INT_MAX) + 1)
      return 0;
  }
  value = negative ? -value : value;
  return value < INT_MIN || value > INT_MAX ? 0 : static_cast<int>(value);
}

float CString::GetFloat() const
{
  return ReadNumber<float>(m_Text);
}

double CString::GetDouble() const
{
  return ReadNumber<double>(m_Text);
}

uint32_t CString::GetHashValue() const
{
  uint32_t hash = 0;
  // The cast to signed char makes bytes from 128 up count as negative whatever the platform's
  // plain char is: 0xE9 adds -23. "ab" gives 97 * 61 = 5917, then (5917 + 98) * 61 = 366915.
  for (char c : m_Text)
    hash = (hash + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)))) * 61u;
  return hash;
}

std::string CString::ToAnsiString(std::wstring const& text)
{
  // Character by character, so that one the locale cannot represent becomes '?' instead of
  // leaving the rest of the buffer undefined; a wide NUL ends the text as it does for wcstombs.
  std::string result;
  std::mbstate_t state{};
  char buffer[MB_LEN_MAX];
  for (wchar_t wc : text)
  {
    if (wc == L'\0')
      break;
    std::size_t length = std::wcrtomb(buffer, wc, &state);
    if (length == static_cast<std::size_t>(-1))
    {
      // After a failed conversion the state is unspecified, so it is reset before the next
      // character.
      state = std::mbstate_t{};
      result += '?';
    }
    else
      result.append(buffer, length);
  }
  return result;
}

std::ostream& operator<<(std::ostream& stream, CString const& text)
{
  // An unformatted write: embedded NULs are written too, and the stream's width and fill have no
  // effect.
  return stream.write(text.GetCharPtr(), text.GetSize());
}
