#pragma once
// CString is the engine's text value: one 8-bit standard string whose bytes are never
// interpreted (data files are code page 1252 and pass through unchanged). It is a plain value:
// copies are independent. Comparisons are case-sensitive byte comparisons, searches answer -1
// when nothing is found and number reading answers 0 for anything it cannot read. The hash
// GetHashValue picks the bucket in every CString-keyed hash table, so its value is fixed.

#include <cstdint>
#include <iosfwd>
#include <string>

#include "engine/foundation/array.h"
#include "engine/foundation/fixedpoint.h"

class CString
{
public:
  constexpr CString() = default;
  CString(char const* text);
  CString(char const* buffer, int count);
  CString(wchar_t const* text, int count);
  CString(std::string const& text) : m_Text(text) {}
  CString(std::string&& text) : m_Text(std::move(text)) {}
  CString(char c);
  // Decimal, minus sign for negatives, no padding.
  CString(int value);
  CString(unsigned int value);
  // General notation with 6 significant digits, as a stream writes a double by default.
  CString(float value);
  // Fixed notation with the given number of decimals.
  CString(float value, int decimals);
  // Through CFixedPoint::Get, then as the float forms.
  CString(CFixedPoint value);
  CString(CFixedPoint value, int decimals);

  CString(CString const&) = default;
  CString(CString&&) noexcept = default;
  CString& operator=(CString const&) = default;
  CString& operator=(CString&&) noexcept = default;
  // Replaces the text with count characters of the buffer (none for a negative count), in the
  // room the text already has when it is enough.
  void Assign(char const* buffer, int count) { m_Text.assign(buffer, count < 0 ? 0 : static_cast<std::size_t>(count)); }
  // Assign for a count of 0 to SHORT_ROOM from a buffer with at least SHORT_ROOM readable
  // bytes: a copy of a fixed SHORT_ROOM bytes, done in two moves without a call, and a cut back
  // to the count give the same text.
  void AssignShort(char const* buffer, int count)
  {
    m_Text.assign(buffer, SHORT_ROOM);
    m_Text.resize(static_cast<std::size_t>(count));
  }
  // Characters every string holds without allocating: the standard library's inline room, so
  // the fixed copy of AssignShort never allocates either.
  static constexpr int SHORT_ROOM = 15;

  int GetSize() const { return static_cast<int>(m_Text.size()); }
  bool IsEmpty() const { return m_Text.empty(); }
  // NUL-terminated view, valid until this text changes or dies.
  char const* GetCharPtr() const { return m_Text.c_str(); }
  char const* GetTCharPtr() const { return m_Text.c_str(); }
  std::string GetString() const { return m_Text; }
  std::string const& GetStdString() const { return m_Text; }
  // No bounds check: the index must be below the length.
  char& operator[](unsigned int index) { return m_Text[index]; }
  char operator[](unsigned int index) const { return m_Text[index]; }
  // True when every character is a space (tab and newline do not count); true when empty.
  bool IsSpaceOnly() const;

  friend bool operator==(CString const& a, CString const& b) { return a.m_Text == b.m_Text; }
  friend bool operator!=(CString const& a, CString const& b) { return a.m_Text != b.m_Text; }
  // Bytes compared as unsigned values; a proper prefix orders first.
  friend bool operator<(CString const& a, CString const& b) { return a.m_Text < b.m_Text; }

  CString operator+(CString const& other) const { return CString(m_Text + other.m_Text); }
  friend CString operator+(char const* text, CString const& s) { return CString(std::string(text) + s.m_Text); }
  CString& operator+=(CString const& other) { m_Text += other.m_Text; return *this; }

  // First index at or after start holding the character, or -1.
  int Find(char c, int start = 0) const;
  // First index at or after start where the other text begins, or -1.
  int Find(CString const& text, int start = 0) const;
  // Last index of the character below the limit; a negative limit searches the whole text.
  int FindLast(char c, int limit = -1) const;
  // First index at or after start holding the separator at bracket depth 0, or -1. A character
  // in both sets toggles; any closer closes whatever was opened.
  int FindTopLevel(char separator, int start, CString const& openers, CString const& closers) const;

  // Characters from first up to (not including) last, last clamped to the length; a last below
  // first (such as -1) takes everything from first. First outside 0..length throws out_of_range.
  CString GetSubstring(int first, int last) const;
  // The n + 1 pieces between n separators, empty pieces included.
  CArray<CString> Split(char separator) const;
  CArray<CString> SplitTopLevel(char separator, CString const& openers, CString const& closers) const;
  // Without leading and trailing newlines, tabs and spaces (carriage returns stay).
  CString Trim() const;

  void ToUpper();
  void ToLower();
  // Raises the first character and every character after a space; lowers nothing.
  void FirstToUpperInAllWords();
  void Substitute(char from, char to);
  // Replaces the first occurrence of what; false and no change when it does not occur.
  bool Replace(CString const& what, CString const& with);

  // Leading number of the text (white space skipped, rest ignored); 0 when none or out of range.
  int GetInt() const;
  float GetFloat() const;
  double GetDouble() const;
  // h = (h + signed byte) * 61 over the bytes, in 32-bit unsigned arithmetic.
  uint32_t GetHashValue() const;

  // The 8-bit text of a wide string, by the C library's conversion in the default locale.
  static std::string ToAnsiString(std::wstring const& text);

  static CString const& Null() { return s_Null; }
  static CString const s_Null;

private:
  std::string m_Text;
};

std::ostream& operator<<(std::ostream& stream, CString const& text);
