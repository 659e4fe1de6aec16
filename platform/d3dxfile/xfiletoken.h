#pragma once
// The .x tokenizer: the 16-byte header, then one stream of tokens from either the text or the
// binary form. The source is held in memory (a file is read in blocks on open), so peeking is
// a cursor copy and every length read from the source is bounded by the bytes left.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/d3d9/d3d9types.h"

namespace Halvik {

enum XTokenKind : uint16_t {
  TOKEN_NONE = 0, TOKEN_NAME = 1, TOKEN_STRING = 2, TOKEN_INTEGER = 3, TOKEN_GUID = 5,
  TOKEN_INTEGER_LIST = 6, TOKEN_FLOAT_LIST = 7, TOKEN_OBRACE = 10, TOKEN_CBRACE = 11,
  TOKEN_OPAREN = 12, TOKEN_CPAREN = 13, TOKEN_OBRACKET = 14, TOKEN_CBRACKET = 15,
  TOKEN_OANGLE = 16, TOKEN_CANGLE = 17, TOKEN_DOT = 18, TOKEN_COMMA = 19, TOKEN_SEMICOLON = 20,
  TOKEN_TEMPLATE = 31, TOKEN_WORD = 40, TOKEN_DWORD = 41, TOKEN_FLOAT = 42, TOKEN_DOUBLE = 43,
  TOKEN_CHAR = 44, TOKEN_UCHAR = 45, TOKEN_SWORD = 46, TOKEN_SDWORD = 47, TOKEN_VOID = 48,
  TOKEN_LPSTR = 49, TOKEN_UNICODE = 50, TOKEN_CSTRING = 51, TOKEN_ARRAY = 52,
};
constexpr int kTokenCodes = 53;

// The display name of a token code: "TOKEN_NAME", or "4(unknown)" for a code that is no kind.
const char* XTokenName(uint32_t code);

struct XFileToken {
  uint16_t kind = TOKEN_NONE;
  std::vector<uint8_t> payload;
  void Clear() { kind = TOKEN_NONE; payload.clear(); }
  const char* Text() const { return payload.empty() ? "" : reinterpret_cast<const char*>(payload.data()); }
};

class XFileTokenizer {
 public:
  // Takes a copy of the source; false when a file cannot be opened.
  void SetMemory(const void* data, size_t size);
  bool SetFile(const char* path);

  Windows::HRESULT AnalyzeHeader();
  size_t ReadBytes(void* buffer, size_t n);
  void ReadToken(XFileToken& token);
  void PeekToken(XFileToken& token);
  void ReadListToken(uint16_t kind, uint32_t count, XFileToken& token);
  bool EatMessedUpSeparators();

  void ExpectNone() { for (bool& e : mExpected) e = false; }
  void Expect(uint16_t kind) { if (kind < kTokenCodes) mExpected[kind] = true; }
  bool AtEnd() const { return mEnd || mPos >= mData.size(); }
  bool IsText() const { return mText; }
  bool Is64Bit() const { return mFloat64; }
  size_t BytesLeft() const { return mData.size() - mPos; }

 private:
  int GetChar();  // -1 at the end
  void UngetChar() { if (mPos > 0) --mPos; }
  void ReadTextToken(XFileToken& token);
  void ReadBinaryToken(XFileToken& token);
  bool ReadGuidText(XFileToken& token);
  // Skips whitespace and comments; false (end flag set) at the end or on a lone "/".
  // Leaves the cursor on the first other character.
  bool SkipBlank(bool separatorsToo);

  std::vector<uint8_t> mData;
  size_t mPos = 0;
  bool mEnd = false;
  bool mText = false;
  bool mFloat64 = false;
  bool mCompressed = false;
  bool mExpected[kTokenCodes] = {};
};

}  // namespace Halvik
