/*
 * Turns an X file held in memory into tokens, each a kind plus raw payload bytes. SetMemory or
 * SetFile loads the source, AnalyzeHeader checks the first 16 bytes and picks text or binary form
 * and the float width, and only then do ReadToken and PeekToken make sense. Both forms share the
 * cursor mPos and the end flag mEnd, which is also how broken input is reported. In text form a
 * number needs Expect to become a token, and strings and number lists are read by ReadListToken;
 * binary tokens carry their own lengths.
 */
#include "platform/d3dxfile/xfiletoken.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/d3dxfile/xfile.h"
#include "platform/win32/debug.h"
#include "platform/win32/path.h"

namespace Halvik {
namespace {

constexpr size_t kMaxIdentifier = 127;
// A longer string is cut, but a longer number makes the whole list fail.
constexpr size_t kMaxValue = 1023;

// Indexed by token code, so the order and the placeholder entries matter. IsKind looks for
// "(unknown)" in the text: 4 is refused and 3 accepted, so a new kind needs a name here without
// that word.
const char* const kNames[kTokenCodes] = {
    "0(unknown)", "TOKEN_NAME", "TOKEN_STRING", "TOKEN_INTEGER", "4(unknown)", "TOKEN_GUID",
    "TOKEN_INTEGER_LIST", "TOKEN_FLOAT_LIST", "8(unknown)", "9(unknown)", "TOKEN_OBRACE",
    "TOKEN_CBRACE", "TOKEN_OPAREN", "TOKEN_CPAREN", "TOKEN_OBRACKET", "TOKEN_CBRACKET",
    "TOKEN_OANGLE", "TOKEN_CANGLE", "TOKEN_DOT", "TOKEN_COMMA", "TOKEN_SEMICOLON",
    "21(unknown)", "22(unknown)", "23(unknown)", "24(unknown)", "25(unknown)", "26(unknown)",
    "27(unknown)", "28(unknown)", "29(unknown)", "30(unknown)", "TOKEN_TEMPLATE",
    "32(unknown)", "33(unknown)", "34(unknown)", "35(unknown)", "36(unknown)", "37(unknown)",
    "38(unknown)", "39(unknown)", "TOKEN_WORD", "TOKEN_DWORD", "TOKEN_FLOAT", "TOKEN_DOUBLE",
    "TOKEN_CHAR", "TOKEN_UCHAR", "TOKEN_SWORD", "TOKEN_SDWORD", "TOKEN_VOID", "TOKEN_LPSTR",
    "TOKEN_UNICODE", "TOKEN_CSTRING", "TOKEN_ARRAY"};

bool IsKind(uint32_t code) { return code < kTokenCodes && std::strstr(kNames[code], "(unknown)") == nullptr; }

struct Keyword {
  const char* text;
  uint16_t kind;
};
// Matched by exact spelling: WORD and word are keywords, while Word becomes a TOKEN_NAME. BYTE is
// another spelling of UCHAR.
const Keyword kKeywords[] = {
    {"WORD", TOKEN_WORD},     {"word", TOKEN_WORD},       {"DWORD", TOKEN_DWORD},   {"dword", TOKEN_DWORD},
    {"FLOAT", TOKEN_FLOAT},   {"float", TOKEN_FLOAT},     {"DOUBLE", TOKEN_DOUBLE}, {"double", TOKEN_DOUBLE},
    {"CHAR", TOKEN_CHAR},     {"char", TOKEN_CHAR},       {"UCHAR", TOKEN_UCHAR},   {"uchar", TOKEN_UCHAR},
    {"BYTE", TOKEN_UCHAR},    {"byte", TOKEN_UCHAR},      {"STRING", TOKEN_STRING}, {"string", TOKEN_STRING},
    {"CSTRING", TOKEN_CSTRING}, {"UNICODE", TOKEN_UNICODE}, {"array", TOKEN_ARRAY}, {"template", TOKEN_TEMPLATE},
};

// Parses two ASCII decimal digits; -1 when they are no number.
int TwoDigits(const uint8_t* p) {
  if (!std::isdigit(p[0]) || !std::isdigit(p[1])) return -1;
  return (p[0] - '0') * 10 + (p[1] - '0');
}

// Does not check for overflow; callers pass at most 8 digits, well within 64 bits. After a failure
// out may hold part of the number.
bool ParseHex(const std::string& s, uint64_t& out) {
  if (s.empty()) return false;
  out = 0;
  for (char c : s) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    out = out * 16 + uint64_t(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::tolower(c) - 'a' + 10));
  }
  return true;
}

// Builds the value from single bytes, so it reads little-endian data on any host and needs no
// alignment.
uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

}  // namespace

const char* XTokenName(uint32_t code) { return code < kTokenCodes ? kNames[code] : "(unknown)"; }

void XFileTokenizer::SetMemory(const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  mData.assign(bytes, bytes + (bytes ? size : 0));
  mPos = 0;
}

bool XFileTokenizer::SetFile(const char* path) {
  // Found as every file of the engine is: either separator, any case.
  std::FILE* file = Windows::fopen_fixed(path, "rb");
  if (!file) return false;
  mData.clear();
  uint8_t block[65536];
  size_t got;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) mData.insert(mData.end(), block, block + got);
  std::fclose(file);
  mPos = 0;
  return true;
}

size_t XFileTokenizer::ReadBytes(void* buffer, size_t n) {
  size_t take = std::min(n, BytesLeft());
  if (take) std::memcpy(buffer, mData.data() + mPos, take);
  mPos += take;
  return take;
}

// A byte 0xFF comes back as 255, so it cannot be taken for the end. At the end the cursor does not
// move, so callers must not call UngetChar after -1.
int XFileTokenizer::GetChar() {
  if (mPos >= mData.size()) return -1;
  return mData[mPos++];
}

// Reads, for example, "xof ", "0302", "txt " and "0064" as magic, version 3.2, text form and
// 64-bit floats. Version characters that are no digits mean a wrong file type; digits other than
// 03 followed by 02 or 03 mean a wrong version.
Windows::HRESULT XFileTokenizer::AnalyzeHeader() {
  uint8_t h[16];
  if (ReadBytes(h, 16) < 16 || std::memcmp(h, "xof ", 4) != 0) return Windows::DXFILEERR_BADFILETYPE;
  int major = TwoDigits(h + 4);
  if (major < 0) return Windows::DXFILEERR_BADFILETYPE;
  if (major != 3) return Windows::DXFILEERR_BADFILEVERSION;
  int minor = TwoDigits(h + 6);
  if (minor < 0) return Windows::DXFILEERR_BADFILETYPE;
  if (minor != 2 && minor != 3) return Windows::DXFILEERR_BADFILEVERSION;
  mCompressed = false;
  if (std::memcmp(h + 8, "bin ", 4) == 0) {
    mText = false;
  } else if (std::memcmp(h + 8, "txt ", 4) == 0) {
    mText = true;
  } else if (std::memcmp(h + 8, "cmp ", 4) == 0) {
    mCompressed = true;
  } else {
    return Windows::DXFILEERR_BADFILETYPE;
  }
  if (std::memcmp(h + 12, "0032", 4) == 0) {
    mFloat64 = false;
  } else if (std::memcmp(h + 12, "0064", 4) == 0) {
    mFloat64 = true;
  } else {
    return Windows::DXFILEERR_BADFILEFLOATSIZE;
  }
  if (mCompressed) {
    QLDX_Log(15, "Add handling of compressed X files to X file loader in QLDX");
    return Windows::DXFILEERR_BADFILETYPE;
  }
  // Cleared here and not on loading, so a tokenizer given a new source needs this call before it
  // reads on.
  mEnd = false;
  return 0;
}

// Puts back only the cursor; an end flag set while reading ahead stays set.
void XFileTokenizer::PeekToken(XFileToken& token) {
  size_t at = mPos;
  ReadToken(token);
  mPos = at;
}

void XFileTokenizer::ReadToken(XFileToken& token) {
  token.Clear();
  if (mText) {
    ReadTextToken(token);
  } else {
    ReadBinaryToken(token);
  }
}

bool XFileTokenizer::SkipBlank(bool separatorsToo) {
  bool comment = false;
  for (;;) {
    int c = GetChar();
    if (c < 0) {
      mEnd = true;
      return false;
    }
    if (c == '\r' || c == '\n') {
      comment = false;
    } else if (comment || std::isspace(c) || (separatorsToo && (c == ',' || c == ';'))) {
    } else if (c == '#') {
      comment = true;
    } else if (c == '/') {
      if (GetChar() != '/') {
        mEnd = true;
        return false;
      }
      comment = true;
    } else {
      UngetChar();
      return true;
    }
  }
}

// Starts after the "<" and takes groups of 8, 4, 4, 4 and 12 hex digits, with the closing ">"
// required.
bool XFileTokenizer::ReadGuidText(XFileToken& token) {
  static const int kGroups[5] = {8, 4, 4, 4, 12};
  std::string groups[5];
  for (int g = 0; g < 5; ++g) {
    for (int i = 0; i < kGroups[g]; ++i) {
      int c = GetChar();
      if (c < 0 || !std::isxdigit(c)) return false;
      groups[g] += char(c);
    }
    if (GetChar() != (g < 4 ? '-' : '>')) return false;
  }
  Windows::GUID guid{};
  uint64_t v;
  if (!ParseHex(groups[0], v)) return false;
  guid.Data1 = uint32_t(v);
  if (!ParseHex(groups[1], v)) return false;
  guid.Data2 = uint16_t(v);
  if (!ParseHex(groups[2], v)) return false;
  guid.Data3 = uint16_t(v);
  // The fourth group gives the first two bytes and the fifth the other six: AB39-0020AF71E433
  // becomes AB 39 00 20 AF 71 E4 33.
  for (int i = 0; i < 8; ++i) {
    const std::string& src = i < 2 ? groups[3] : groups[4];
    size_t at = size_t(i < 2 ? i : i - 2) * 2;
    if (!ParseHex(src.substr(at, 2), v)) return false;
    guid.Data4[i] = uint8_t(v);
  }
  token.kind = TOKEN_GUID;
  token.payload.resize(16);
  std::memcpy(token.payload.data(), &guid, 16);
  return true;
}

void XFileTokenizer::ReadTextToken(XFileToken& token) {
  if (!SkipBlank(false)) return;
  int c = GetChar();
  switch (c) {
    case '{': token.kind = TOKEN_OBRACE; return;
    case '}': token.kind = TOKEN_CBRACE; return;
    case '[': token.kind = TOKEN_OBRACKET; return;
    case ']': token.kind = TOKEN_CBRACKET; return;
    case '.': token.kind = TOKEN_DOT; return;
    case ',': token.kind = TOKEN_COMMA; return;
    case ';': token.kind = TOKEN_SEMICOLON; return;
    // Only tells that a string begins; the payload stays empty. After PeekToken the cursor is
    // still on the quote, where ReadListToken looks for it.
    case '"': token.kind = TOKEN_STRING; return;
    case '<':
      if (!ReadGuidText(token)) {
        token.Clear();
        mEnd = true;
      }
      return;
    default: break;
  }
  bool negative = c == '-';
  if (negative) {
    int d = GetChar();
    if (d < 0 || !std::isdigit(d)) {
      mEnd = true;
      return;
    }
    c = d;
  }
  if (std::isdigit(c)) {
    // If only a list is expected, the token stays TOKEN_NONE with its first digit consumed;
    // PeekToken puts that digit back for ReadListToken.
    if (mExpected[TOKEN_INTEGER]) {
      int64_t value = 0;
      for (;;) {
        // Keeps the low 32 bits, so long numbers wrap: 4294967297 becomes 1. The product stays
        // well inside 64 bits.
        value = (value * 10 + (c - '0')) & 0xFFFFFFFF;
        c = GetChar();
        if (c < 0) break;
        if (!std::isdigit(c)) {
          UngetChar();
          break;
        }
      }
      // -5 is stored as 0xFFFFFFFB, the same four bytes as the signed value.
      uint32_t v = uint32_t(negative ? -value : value);
      token.kind = TOKEN_INTEGER;
      token.payload.resize(4);
      std::memcpy(token.payload.data(), &v, 4);
    } else if (!mExpected[TOKEN_INTEGER_LIST] && !mExpected[TOKEN_FLOAT_LIST]) {
      QLDX_Log(15, "Wrong number of expected tokens while reading the text file!!!");
    }
    return;
  }
  if (std::isalpha(c) || c == '_') {
    std::string name(1, char(c));
    for (;;) {
      c = GetChar();
      if (c < 0) break;
      if (!std::isalnum(c) && c != '_') {
        UngetChar();
        break;
      }
      name += char(c);
    }
    for (const Keyword& k : kKeywords) {
      if (name == k.text) {
        token.kind = k.kind;
        return;
      }
    }
    if (name.size() > kMaxIdentifier) name.resize(kMaxIdentifier);  // longer names are cut
    token.kind = TOKEN_NAME;
    token.payload.assign(name.begin(), name.end());
    token.payload.push_back(0);
    return;
  }
  mEnd = true;
}

void XFileTokenizer::ReadBinaryToken(XFileToken& token) {
  uint8_t code[2];
  size_t got = ReadBytes(code, 2);
  if (got == 0) {
    mEnd = true;
    return;
  }
  if (got == 1) return;
  uint16_t kind = uint16_t(code[0] | code[1] << 8);
  auto endOfFile = [&](int place) {
    QLDX_Log(15, "Unexpected end of file (%d)!", place);
    token.Clear();
    mEnd = true;
  };
  uint8_t word[4];
  switch (kind) {
    case TOKEN_NAME:
    case TOKEN_STRING: {
      bool isName = kind == TOKEN_NAME;
      if (ReadBytes(word, 4) < 4) return endOfFile(isName ? 1 : 3);
      uint64_t n = Le32(word);
      // Checked before copying, so a broken length cannot read past the source or ask for a huge
      // block.
      if (n > BytesLeft()) {
        mPos = mData.size();
        return endOfFile(isName ? 2 : 4);
      }
      token.kind = kind;
      token.payload.assign(mData.begin() + long(mPos), mData.begin() + long(mPos + n));
      token.payload.push_back(0);
      mPos += n;
      // A binary string is followed by a separator token, which is consumed here; a different code
      // is logged and consumed as well.
      if (!isName) {
        if (ReadBytes(code, 2) < 2) return endOfFile(5);
        uint16_t end = uint16_t(code[0] | code[1] << 8);
        if (end != TOKEN_COMMA && end != TOKEN_SEMICOLON)
          QLDX_Log(15, "Unexpected token as terminator in TOKEN_STRING: '%s'", XTokenName(end));
      }
      return;
    }
    case TOKEN_INTEGER:
      if (ReadBytes(word, 4) < 4) return endOfFile(6);
      token.kind = kind;
      token.payload.assign(word, word + 4);
      return;
    case TOKEN_GUID: {
      uint8_t g[16];
      if (ReadBytes(g, 16) < 16) return endOfFile(7);
      token.kind = kind;
      token.payload.assign(g, g + 16);
      return;
    }
    case TOKEN_INTEGER_LIST:
    case TOKEN_FLOAT_LIST: {
      bool ints = kind == TOKEN_INTEGER_LIST;
      if (ReadBytes(word, 4) < 4) return endOfFile(ints ? 8 : 10);
      // Multiplied in 64 bits: a count of 0x40000000 times 4 would wrap to 0 in 32 bits and pass
      // the check below.
      uint64_t bytes = uint64_t(Le32(word)) * (ints || !mFloat64 ? 4 : 8);
      if (bytes > BytesLeft()) {
        mPos = mData.size();
        return endOfFile(ints ? 9 : (mFloat64 ? 11 : 12));
      }
      token.kind = kind;
      token.payload.assign(mData.begin() + long(mPos), mData.begin() + long(mPos + bytes));
      mPos += bytes;
      return;
    }
    default:
      // Kinds without data, such as braces and type keywords, are complete with the code alone.
      if (!IsKind(kind)) {
        QLDX_Log(15, "Unknown token in ReadToken()");
        mEnd = true;
      }
      token.kind = kind;
      return;
  }
}

// In binary form kind and count are ignored and the next token is returned as it is, so the caller
// must check its kind and length.
void XFileTokenizer::ReadListToken(uint16_t kind, uint32_t count, XFileToken& token) {
  token.Clear();
  if (!mText) return ReadToken(token);
  auto fail = [&] {
    token.Clear();
    mEnd = true;
  };
  if (kind == TOKEN_STRING) {
    if (count >= 2) {
      QLDX_Log(15, "No idea how to read list of strings - .x file docs omit that fact. Maybe you can add it as you seem to have the data file ready for debug");
      return fail();
    }
    for (;;) {
      if (!SkipBlank(false)) return fail();
      if (GetChar() == '"') break;
    }
    std::string text;
    // No escapes and no comments in here: a backslash, # or // is kept as text up to the next
    // quote.
    for (;;) {
      int c = GetChar();
      if (c < 0) return fail();
      if (c == '"') break;
      if (text.size() < kMaxValue) text += char(c);  // longer strings are cut
    }
    token.kind = TOKEN_STRING;
    token.payload.assign(text.begin(), text.end());
    token.payload.push_back(0);
    return;
  }
  if (kind != TOKEN_INTEGER_LIST && kind != TOKEN_FLOAT_LIST) return fail();
  // Every value takes at least one character and its separator: a count beyond the bytes
  // left cannot be met, so it is refused before anything is reserved.
  if (uint64_t(count) > BytesLeft()) return fail();
  size_t width = kind == TOKEN_FLOAT_LIST && mFloat64 ? 8 : 4;
  token.payload.reserve(size_t(count) * width);
  std::string value;
  bool comment = false;
  for (uint32_t i = 0; i < count;) {
    int c = GetChar();
    if (c < 0) return fail();
    if (c == '\r' || c == '\n') {
      comment = false;
      continue;
    }
    if (comment || std::isspace(c)) continue;
    if (c == '#') {
      comment = true;
      continue;
    }
    if (c == '/') {
      if (GetChar() != '/') return fail();
      comment = true;
      continue;
    }
    if (c != ',' && c != ';') {
      if (value.size() >= kMaxValue) return fail();
      value += char(c);
      continue;
    }
    uint8_t slot[8];
    if (kind == TOKEN_INTEGER_LIST) {
      int32_t v;
      char tail;
      // The %c catches leftovers: for 1.5 the scan reads 1 and then the point, returns 2 and the
      // list fails. An empty value fails too.
      if (std::sscanf(value.c_str(), "%d%c", &v, &tail) != 1) return fail();
      std::memcpy(slot, &v, 4);
    } else if (mFloat64) {
      double v;
      if (std::sscanf(value.c_str(), "%lf", &v) != 1) return fail();
      std::memcpy(slot, &v, 8);
    } else {
      float v;
      if (std::sscanf(value.c_str(), "%f", &v) != 1) return fail();
      std::memcpy(slot, &v, 4);
    }
    token.payload.insert(token.payload.end(), slot, slot + width);
    value.clear();
    // The last separator is left unread: "1,2,3;" read as three integers gives 12 bytes and leaves
    // the cursor on the semicolon.
    if (++i == count) UngetChar();
  }
  token.kind = kind;
}

// Passes over any run of commas, semicolons, blanks and comments, so ";;, }" leaves the cursor on
// the brace. Binary input has nothing to skip. Returns false when the text ends first.
bool XFileTokenizer::EatMessedUpSeparators() {
  if (!mText) return true;
  return SkipBlank(true);
}

}  // namespace Halvik
