/*
 * Cuts effect text into words and single characters and keeps the brace depth for the scans. The
 * tokenizer holds only a cursor into text it doesn't own, so tokens are valid as long as that text
 * is.
 */
#include "platform/d3dxeffect/effecttokenizer.h"

#include <cctype>

#include "platform/win32/debug.h"

namespace Halvik {

namespace {

bool IsWord(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

// Only the token is lowered, so the argument must already be in lower case.
bool SEffectToken::IsKeyword(std::string_view lowerCase) const {
  if (text.size() != lowerCase.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != lowerCase[i]) return false;
  return true;
}

bool CEffectTokenizer::Next(SEffectToken& token) {
  // Blanks and comments can follow each other in any order, so the search starts over after each
  // comment.
  for (;;) {
    while (mCursor < mLength && IsBlank(mText[mCursor])) ++mCursor;
    if (mCursor >= mLength) return false;
    if (mText[mCursor] == '/' && mCursor + 1 < mLength && mText[mCursor + 1] == '/') {
      while (mCursor < mLength && mText[mCursor] != '\n') ++mCursor;
      if (mCursor < mLength) ++mCursor;
      continue;
    }
    if (mText[mCursor] == '/' && mCursor + 1 < mLength && mText[mCursor + 1] == '*') {
      mCursor += 2;
      while (mCursor < mLength && !(mText[mCursor] == '*' && mCursor + 1 < mLength && mText[mCursor + 1] == '/'))
        ++mCursor;
      // A comment that is never closed takes the rest of the text.
      mCursor = mCursor < mLength ? mCursor + 2 : mLength;
      continue;
    }
    break;
  }
  const size_t start = mCursor;
  if (IsWord(mText[mCursor])) {
    while (mCursor < mLength && IsWord(mText[mCursor])) ++mCursor;
  } else {
    ++mCursor;
  }
  token.text = std::string_view(mText + start, mCursor - start);
  token.offset = start;
  return true;
}

void makeLower(std::string& token) {
  for (char& c : token) c = char(std::tolower(static_cast<unsigned char>(c)));
}

bool CBraceDepth::Count(const SEffectToken& token) {
  if (token.Is('{')) {
    ++mDepth;
    return true;
  }
  if (token.Is('}')) {
    if (mDepth == 0)
      QLDX_Log(15, "Problem analyzing shader effect!! Too many closing brackets!");
    --mDepth;
    // After "}}" the depth is -1, not -2, so a single "{" returns it to 0.
    if (mDepth < -1) mDepth = -1;
    return true;
  }
  return false;
}

}  // namespace Halvik
