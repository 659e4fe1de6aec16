#pragma once
// The small tokeniser every reading of effect text shares. Blanks separate tokens; "//"
// comments run to the end of the line and "/*" comments to the next "*/"; a token is a
// longest run of letters, digits and "_" or any other single character. Strings and numbers
// get no special treatment ("1.5" is three tokens), so readers that need a literal take the
// raw text between the offsets of its tokens. The brace-depth rule of the scans: "{" and "}"
// tokens are counted from 0 and declarations are looked for only at depth 0; a "}" at depth 0
// is logged and leaves the depth at -1 until a "{" brings it back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Halvik {

struct SEffectToken {
  std::string_view text;  // a view into the scanned text
  size_t offset = 0;      // of the first character, from the start of the text
  size_t End() const { return offset + text.size(); }
  bool Is(char c) const { return text.size() == 1 && text[0] == c; }
  // Compared after lower-casing, as keywords are.
  bool IsKeyword(std::string_view lowerCase) const;
};

class CEffectTokenizer {
 public:
  CEffectTokenizer(const char* text, size_t length) : mText(text), mLength(length) {}
  explicit CEffectTokenizer(std::string_view text) : mText(text.data()), mLength(text.size()) {}

  // The next token; false at the end of the text.
  bool Next(SEffectToken& token);
  // Moves the cursor to an offset (a position a token reported).
  void Seek(size_t offset) { mCursor = offset < mLength ? offset : mLength; }
  size_t Cursor() const { return mCursor; }
  std::string_view Text() const { return {mText, mLength}; }

 private:
  const char* mText;
  size_t mLength;
  size_t mCursor = 0;
};

// Lower-cases a token in place, as keyword comparisons do.
void makeLower(std::string& token);

// Counts braces by the scans' rule; the log line names a "}" too many.
class CBraceDepth {
 public:
  // Counts a "{" or "}" token; true when the token was a brace (it is then not examined).
  bool Count(const SEffectToken& token);
  int Depth() const { return mDepth; }

 private:
  int mDepth = 0;
};

}  // namespace Halvik
