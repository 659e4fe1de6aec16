#pragma once
// A token is one unit of the script format: a kind and up to 255 characters of text. The kinds
// below 21 are the lexer's own (punctuation, numbers, strings, layout, end of input); every other
// kind is a keyword id of the keyword table (engine/foundation/keywords.h). Tokens are plain
// values held in a fixed buffer, so lexers and readers copy them without allocating; a copy
// moves only the characters in use. Two kinds of token put off their text: an integer of the
// binary encoding keeps its 32 bits and makes its decimal text only when the text is asked for
// (the reader nearly always takes the bits), and a keyword or punctuation token of the binary
// lexer refers to the text of its entry in the static keyword table instead of copying it.
// Every accessor sees the same text either way. The typed conversions (ReadValue) are the
// scanning conversions of the C library: they read the longest numeric prefix and ignore the rest.

#include <cstdint>
#include <cstring>

#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/string.h"

// The lexer's own token kinds; 7 and 10 are unused, 11 is the keyword "id".
enum ETokenKind : int
{
  TOKEN_NONE = 0,
  TOKEN_EQUALS = 1,
  TOKEN_QUOTE = 2,
  TOKEN_OPEN_BRACE = 3,
  TOKEN_CLOSE_BRACE = 4,
  TOKEN_OPEN_PARENTHESIS = 5,
  TOKEN_CLOSE_PARENTHESIS = 6,
  TOKEN_COMMA = 8,
  TOKEN_COMMENT = 9,
  TOKEN_NUMBER = 12,   // integer; in the text form every number whatever its notation
  TOKEN_FLOAT = 13,
  TOKEN_BOOL = 14,     // text "yes" or "no"
  TOKEN_STRING = 15,
  TOKEN_NEWLINE = 16,  // writer layout only
  TOKEN_INDENT = 17,   // writer layout only: four spaces
  TOKEN_BLANK = 18,    // writer layout only
  TOKEN_END = 19,      // end of input, set by CLexer::Peek
  TOKEN_UNSIGNED = 20,
  TOKEN_FIRST_KEYWORD = 21
};

class CToken
{
public:
  // Room for 255 characters and the terminating zero.
  static constexpr int TEXT_SIZE = 256;
  // Texts built from strings keep at most this many characters.
  static constexpr int MAX_STRING = 254;

  // Kind 0 and the empty text; a token made this way is normally filled by copying.
  constexpr CToken() : m_nKind(0), m_nLength(0), m_Text{} {}
  // The keyword table's entries; the text must fit the buffer.
  constexpr CToken(int kind, char const* text) : m_nKind(kind), m_nLength(0), m_Text{}
  {
    // Counted aside: a mutable member cannot be read while constant-initialising.
    int length = 0;
    while (text[length] != 0 && length < TEXT_SIZE - 1)
    {
      m_Text[length] = text[length];
      ++length;
    }
    m_nLength = length;
  }
  CToken(int value);                 // kind 12, "%d"
  CToken(unsigned int value);        // kind 20, "%u"
  CToken(float value);               // kind 13, "%f"
  CToken(bool value);                // kind 14, "yes" or "no"
  CToken(CFixedPoint const& value);  // kind 13, three decimals
  CToken(int kind, CString const& text);
  CToken(CString const& text);       // kind 15
  CToken(char* text);                // kind 15
  CToken(char const* text);          // kind 15

  CToken(CToken const& other) { CopyFrom(other); }
  // Safe for self-assignment: a short text goes through registers, a long one is checked.
  CToken& operator=(CToken const& other)
  {
    CopyFrom(other);
    return *this;
  }

  void Init(int kind, CString const& text);

  constexpr int GetKind() const { return m_nKind; }
  void SetKind(int kind) { m_nKind = kind; }
  bool Match(int kind) const { return m_nKind == kind; }

  // The zero-terminated text, owned by the token (or by the static entry it refers to).
  char const* GetString() const
  {
    if (m_nSource == SOURCE_OWN)
      return m_Text;
    return m_nSource == SOURCE_SHARED ? m_Payload.pShared : MakeText();
  }
  int GetLength() const
  {
    if (m_nSource == SOURCE_PENDING)
      MakeText();
    return m_nLength;
  }
  // Replaces the text with up to 255 characters of the buffer.
  void SetText(char const* text, int length);
  void SetText(char const* text);
  void Clear()
  {
    m_nKind = 0;
    m_nLength = 0;
    m_nTyped = TYPED_NONE;
    m_nSource = SOURCE_OWN;
    m_Text[0] = 0;
  }
  // The binary lexer's integers: the decimal text of the 32 bits (signed or not) and the bits
  // themselves, which the conversions below use as the text would give them. The text is made
  // when it is first asked for.
  void SetInteger(uint32_t bits, bool isSigned)
  {
    m_Payload.nBits = bits;
    m_nLength = 0;
    m_nTyped = isSigned ? TYPED_SIGNED : TYPED_UNSIGNED;
    m_nSource = SOURCE_PENDING;
  }
  // A text of static storage with the kind of its token, for tokens that refer to it.
  struct SStaticText
  {
    char const* text;  // zero-terminated; null for no entry
    int32_t kind;
    int32_t length;
  };
  // The entry for a token of static storage (the keyword table); its text must not change.
  static SStaticText StaticText(CToken const& entry)
  {
    return {entry.GetString(), entry.m_nKind, entry.GetLength()};
  }
  // Becomes a token of the entry's kind and text, referring to the text instead of copying
  // it. The text must outlive this token and every copy of it.
  void ShareStatic(SStaticText const& entry)
  {
    m_nKind = entry.kind;
    m_nLength = entry.length;
    m_Payload.pShared = entry.text;
    m_nTyped = TYPED_NONE;
    m_nSource = SOURCE_SHARED;
  }
  void ShareStatic(CToken const& entry) { ShareStatic(StaticText(entry)); }

  // Writable access for the lexers, which fill the buffer in place and then fix the length.
  // The buffer holds the current text.
  char* GetBuffer()
  {
    if (m_nSource != SOURCE_OWN)
      TakeText();
    return m_Text;
  }
  // The same for a lexer about to write a new text: the buffer's contents are undefined until
  // SetLength or SetFreshLength ends the new text.
  char* GetFreshBuffer()
  {
    m_nSource = SOURCE_OWN;
    return m_Text;
  }
  // SetLength for a text just written into GetFreshBuffer(), without looking at the old one.
  void SetFreshLength(int length)
  {
    m_nLength = length < 0 ? 0 : (length > TEXT_SIZE - 1 ? TEXT_SIZE - 1 : length);
    m_nTyped = TYPED_NONE;
    m_nSource = SOURCE_OWN;
    m_Text[m_nLength] = 0;
  }
  void SetLength(int length)
  {
    if (m_nSource != SOURCE_OWN)
      TakeText();
    m_nLength = length < 0 ? 0 : (length > TEXT_SIZE - 1 ? TEXT_SIZE - 1 : length);
    m_nTyped = TYPED_NONE;
    m_Text[m_nLength] = 0;
  }

  // atoi of the text.
  int GetInt() const;
  // strtod of the text, narrowed to float.
  float GetFloat() const;

  // Typed conversions of the text. An empty or blank text succeeds and leaves the target as it
  // was (the fixed-point value, which it sets to 0, excepted). On failure the target is left as
  // it was, except the two small unsigned kinds, which become 0.
  bool ReadValue(float& value) const;          // "%f"
  // "%i": decimal, 0x hexadecimal, 0 octal
  bool ReadValue(int& value) const
  {
    if (m_nTyped == TYPED_NONE)
    {
      uint32_t digit;
      if (!ReadSingleDigit(digit))
        return ReadTextValue(value);
      value = static_cast<int>(digit);
      return true;
    }
    value = static_cast<int>(m_Payload.nBits);
    return true;
  }
  // "%u"
  bool ReadValue(unsigned int& value) const
  {
    if (m_nTyped == TYPED_NONE)
    {
      uint32_t digit;
      if (!ReadSingleDigit(digit))
        return ReadTextValue(value);
      value = digit;
      return true;
    }
    value = m_Payload.nBits;
    return true;
  }
  bool ReadValue(unsigned short& value) const; // "%u" modulo 65,536
  bool ReadValue(unsigned char& value) const;  // "%u" modulo 256
  // yes / no, either case, for a text of two or three characters compared as a C string
  bool ReadValue(bool& value) const
  {
    // A pending integer has length 0, and the text an integer makes is digits, which the
    // general path refuses.
    if (static_cast<uint32_t>(m_nLength) - 2u > 1u)
      return false;
    char const* text = m_nSource == SOURCE_SHARED ? m_Payload.pShared : m_Text;
    // The two texts as they are nearly always written, told apart without a branch on which
    // it is (they come in no order a predictor could learn): the length and the first three
    // bytes (for "no" its terminating zero) as one word. Setting bit 5 folds exactly the upper
    // case letters onto the lower case ones for these letters, and a zero onto the blank that
    // stands in the key of "no".
    uint16_t pair;
    std::memcpy(&pair, text, sizeof pair);
    uint32_t third = static_cast<unsigned char>(text[2]);
    uint32_t key = (pair | third << 16 | 0x202020u) | static_cast<uint32_t>(m_nLength) << 24;
    constexpr uint32_t yes = 'y' | 'e' << 8 | 's' << 16 | 3u << 24;
    constexpr uint32_t no = 'n' | 'o' << 8 | ' ' << 16 | 2u << 24;
    // The product is zero when the key is either text; it is one test, which the compiler
    // cannot split into a branch for each text as it may with two compares.
    uint64_t either = static_cast<uint64_t>(key - yes) * static_cast<uint64_t>(key - no);
    if (either == 0) [[likely]]
    {
      value = key == yes;
      return true;
    }
    return ReadBoolApart(text, value);
  }
  bool ReadValue(CString& value) const;        // the text; never fails
  // The same for a text below 16 characters in the token's own buffer, which is copied
  // without a call; false, with the value untouched, for every other text.
  bool ReadShortValue(CString& value) const
  {
    if (m_nSource != SOURCE_OWN || m_nLength > CString::SHORT_ROOM)
      return false;
    value.AssignShort(m_Text, m_nLength);
    return true;
  }
  // The fixed-point text form; on success a text with a point is rewritten to three decimals.
  bool ReadValue(CFixedPoint& value);
  // The same; clamped tells whether the number was beyond the range and reads as its end.
  bool ReadValue(CFixedPoint& value, bool& clamped);
  // The same for the form the writer writes (no decimals or exactly three), which needs no
  // rewriting; false, with the value untouched, for every other text.
  bool ReadWrittenValue(CFixedPoint& value) const;
  // The 32 bits of an integer of the binary form; false for a token without them.
  bool GetIntegerBits(uint32_t& bits) const
  {
    if (m_nTyped == TYPED_NONE)
      return false;
    bits = m_Payload.nBits;
    return true;
  }

private:
  enum : uint8_t
  {
    TYPED_NONE,
    TYPED_SIGNED,
    TYPED_UNSIGNED
  };
  // Where the text is: in m_Text, at m_Payload.pShared, or not made yet (an integer with its bits).
  enum : uint8_t
  {
    SOURCE_OWN,
    SOURCE_SHARED,
    SOURCE_PENDING
  };
  // Most texts are short: a text below this length is copied as two vector moves.
  static constexpr int SHORT_TEXT = 32;

  // ReadValue(bool&) of the texts other than the two common spellings.
  [[gnu::noinline]] static bool ReadBoolApart(char const* text, bool& value);
  // The commonest number text of all, a single digit in the token's own buffer, read without
  // a call; false for every other text.
  bool ReadSingleDigit(uint32_t& digit) const
  {
    if (m_nSource != SOURCE_OWN || m_nLength != 1)
      return false;
    digit = static_cast<uint32_t>(static_cast<unsigned char>(m_Text[0])) - '0';
    return digit <= 9;
  }
  // ReadValue of a token without integer bits: its text converted.
  bool ReadTextValue(int& value) const;
  bool ReadTextValue(unsigned int& value) const;
  // ReadValue(CFixedPoint&) for every text but the writer's own form.
  [[gnu::noinline]] bool ReadFixedPointSlowly(CFixedPoint& value, bool& clamped);
  // Writes the pending integer's text into the buffer; returns it.
  char const* MakeText() const;
  // Brings a shared or pending text into the buffer.
  void TakeText();

  void CopyFrom(CToken const& other)
  {
    // Field by field, as the lexers store them, so that a token copied just after it was
    // written is read back from the stores in flight (one wide load over several narrow
    // stores waits for them all). A shared or pending text has nothing in the buffer (a
    // pending one has length 0); copying what is there anyway is cheaper than asking.
    m_nKind = other.m_nKind;
    m_nLength = other.m_nLength;
    m_Payload = other.m_Payload;
    m_nTyped = other.m_nTyped;
    m_nSource = other.m_nSource;
    if (m_nLength < SHORT_TEXT) [[likely]]
    {
      // Through registers: a token assigned to itself is copied onto itself, harmlessly.
      using Chunk = char __attribute__((vector_size(16)));
      Chunk a, b;
      std::memcpy(&a, other.m_Text, sizeof a);
      std::memcpy(&b, other.m_Text + 16, sizeof b);
      std::memcpy(m_Text, &a, sizeof a);
      std::memcpy(m_Text + 16, &b, sizeof b);
    }
    else if (m_nSource == SOURCE_OWN && this != &other)
      std::memcpy(m_Text, other.m_Text, static_cast<size_t>(m_nLength) + 1);
  }

  int32_t m_nKind;            // token kind or keyword id
  mutable int32_t m_nLength;  // characters in use, below TEXT_SIZE (0 while pending)
  union UPayload
  {
    char const* pShared; // SOURCE_SHARED: the static entry's text
    uint32_t nBits;      // the integer, when m_nTyped says there is one
  };
  UPayload m_Payload = {nullptr};
  uint8_t m_nTyped = TYPED_NONE;
  mutable uint8_t m_nSource = SOURCE_OWN;
  mutable char m_Text[TEXT_SIZE]; // zero-terminated while the source is SOURCE_OWN
};
