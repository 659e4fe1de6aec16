/*
 * Turns a text and per-code glyph sizes into a list of lines, and those lines into a rectangle.
 * Lay clears the old results, measures the tallest glyph, the line step and the longest piece,
 * then hands the text to one of three line breakers. CalcRect reads what the last Lay left behind,
 * so it has to come after Lay and with the same format. FindFittingPrefix runs that pair over
 * shortened copies of a text, each with a suffix added, to find how much of it stays above a
 * bottom limit.
 */
#include "platform/d3dxfont/textlayout.h"

#include <algorithm>
#include <limits>
#include <string>

namespace Halvik {

namespace {

// The newline is left out because the multi-line breakers must still see it to end a line.
bool IsBlankNotNewline(uint8_t c) { return c != '\n' && IsLayoutBlank(c); }

int32_t ClampToInt32(int64_t v) {
  return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The widest piece when the text is cut at blanks, each blank starting the piece after it.
int32_t LongestPiece(const TextMetrics& metrics, std::string_view text) {
  int32_t longest = 0, piece = 0;
  for (char ch : text) {
    const uint8_t c = uint8_t(ch);
    if (IsLayoutBlank(c)) {
      longest = std::max(longest, piece);
      // The blank's own advance opens the next piece: with every advance 10, "ab cde" gives 20,
      // then 10 + 30, so the answer is 40.
      piece = metrics.advance[c];
    } else {
      piece += metrics.advance[c];
    }
  }
  return std::max(longest, piece);
}

}  // namespace

void TextLayout::Lay(const TextMetrics& metrics, std::string_view text, int32_t width, uint32_t format) {
  mLines.clear();
  mTallest = 0;
  for (char ch : text) mTallest = std::max(mTallest, metrics.height[uint8_t(ch)]);
  mLineStep = int32_t(double(metrics.lineHeight) * 1.5);
  // LayWordBreak takes its wrap from this value, so it is set before a breaker runs.
  mLongestWord = LongestPiece(metrics, text);
  if (format & kDT_SINGLELINE)
    LaySingleLine(metrics, text);
  else if (format & kDT_WORDBREAK)
    LayWordBreak(metrics, text, width);
  else
    LayNewlinesOnly(metrics, text);
}

void TextLayout::LaySingleLine(const TextMetrics& metrics, std::string_view text) {
  // Codes below 32 neither start the line nor end it.
  auto counts = [](uint8_t c) { return c >= 32 && !IsLayoutBlank(c); };
  size_t first = 0;
  while (first < text.size() && !counts(uint8_t(text[first]))) ++first;
  if (first == text.size()) return;
  // The loop below needs no lower bound: text[first] counts, so end stops at first + 1 at the
  // latest.
  size_t end = text.size();
  while (!counts(uint8_t(text[end - 1]))) --end;
  int32_t width = 0;
  for (size_t i = first; i < end; ++i) width += metrics.advance[uint8_t(text[i])];
  mLines.push_back({int32_t(first), width, int32_t(end - first)});
}

void TextLayout::LayWordBreak(const TextMetrics& metrics, std::string_view text, int32_t width) {
  // Words are never split, so a rectangle narrower than the longest piece widens the wrap: width
  // 50 and a longest piece of 80 wrap at 80.
  const int32_t wrap = std::max(width, mLongestWord);
  const size_t n = text.size();
  auto at = [&](size_t i) { return uint8_t(text[i]); };
  size_t pos = 0, lineEnd = 0;
  TextLine line;
  bool open = false;
  auto close = [&] {
    line.count = int32_t(lineEnd - size_t(line.start));
    mLines.push_back(line);
  };
  for (;;) {
    if (!open) {
      while (pos < n && IsBlankNotNewline(at(pos))) ++pos;
      line = {int32_t(pos), 0, 0};
      lineEnd = pos;
      open = true;
    }
    int32_t blanks = 0;
    while (pos < n && IsBlankNotNewline(at(pos))) blanks += metrics.advance[at(pos++)];
    // A newline closes the line even when it is empty, so empty lines keep their height. The
    // blanks just summed are dropped with it.
    if (pos < n && at(pos) == '\n') {
      close();
      ++pos;
      open = false;
      continue;
    }
    const size_t wordStart = pos;
    int32_t word = 0;
    while (pos < n && !IsLayoutBlank(at(pos))) word += metrics.advance[at(pos++)];
    if (wordStart == pos) break;
    // Only a word that a blank other than a newline ends is measured against the wrap.
    const bool tested = pos < n && at(pos) != '\n';
    // The test on lineEnd keeps a line's first word on it whatever its width. With a wrap of 100,
    // a line of 60, a blank of 10 and a word of 40 make 110, so the word opens a new line and the
    // blank belongs to neither.
    if (tested && lineEnd > size_t(line.start) && line.width + blanks + word > wrap) {
      close();
      line = {int32_t(wordStart), word, 0};
    } else {
      line.width += blanks + word;
    }
    lineEnd = pos;
  }
  if (open && lineEnd > size_t(line.start)) close();
}

void TextLayout::LayNewlinesOnly(const TextMetrics& metrics, std::string_view text) {
  const size_t n = text.size();
  size_t pos = 0;
  while (pos < n && IsBlankNotNewline(uint8_t(text[pos]))) ++pos;
  size_t start = pos, end = pos;
  int32_t width = 0, widthToEnd = 0;
  while (pos < n) {
    const uint8_t c = uint8_t(text[pos]);
    if (c == '\n') {
      mLines.push_back({int32_t(start), widthToEnd, int32_t(end - start)});
      // Blanks opening the next line are skipped only if this line had blanks before its newline;
      // otherwise they stay and count in that line's width.
      const bool hadTrailingBlanks = pos > end;
      ++pos;
      if (hadTrailingBlanks)
        while (pos < n && IsBlankNotNewline(uint8_t(text[pos]))) ++pos;
      start = end = pos;
      width = widthToEnd = 0;
      continue;
    }
    width += metrics.advance[c];
    // width also runs over blanks, and widthToEnd catches up at the next non-blank, so inner
    // blanks count and trailing ones do not.
    if (!IsLayoutBlank(c)) {
      end = pos + 1;
      widthToEnd = width;
    }
    ++pos;
  }
  if (end > start) mLines.push_back({int32_t(start), widthToEnd, int32_t(end - start)});
}

int32_t TextLayout::CalcRect(Windows::RECT& rect, uint32_t format) const {
  if (mLines.empty()) {
    rect.right = rect.left;
    rect.bottom = rect.top;
    return 0;
  }
  // Only the right edge moves here; the bottom keeps the caller's value and the height is just
  // returned.
  if (format & kDT_SINGLELINE) {
    rect.right = rect.left + mLines.front().width;
    return mTallest;
  }
  const int32_t width = rect.right - rect.left;
  if (format & kDT_WORDBREAK) {
    if (mLines.size() == 1 && mLines.front().width < width)
      rect.right = rect.left + mLines.front().width;
    else if (mLongestWord > width)
      rect.right = rect.left + mLongestWord;
  } else {
    int32_t widest = 0;
    for (const TextLine& line : mLines) widest = std::max(widest, line.width);
    rect.right = rect.left + widest;
  }
  // Summed in 64 bits and clamped. Top 10, tallest 12 and three lines of step 22 give 10 + 12 + 44
  // = 66. The early return for no lines keeps size() - 1 from wrapping.
  rect.bottom = ClampToInt32(int64_t(rect.top) + mTallest + int64_t(mLines.size() - 1) * mLineStep);
  return rect.bottom - rect.top;
}

int32_t FindFittingPrefix(const TextMetrics& metrics, std::string_view text, std::string_view suffix,
                          const Windows::RECT& rect, uint32_t format, int32_t bottomLimit) {
  const int32_t longest = int32_t(std::min<size_t>(text.size(), size_t(std::numeric_limits<int32_t>::max()))) - 2;
  if (longest < 2) return -1;
  std::string candidate;
  candidate.reserve(size_t(longest) + suffix.size());
  TextLayout layout;
  auto fits = [&](int32_t n) {
    candidate.assign(text.substr(0, size_t(n)));
    candidate.append(suffix);
    layout.Lay(metrics, candidate, rect.right - rect.left, format);
    Windows::RECT measured = rect;
    layout.CalcRect(measured, format);
    return measured.bottom <= bottomLimit;
  };

  // A longer prefix never needs fewer lines or a lower tallest glyph, as long as the suffix
  // is one word and the wrap stays the rectangle's width for every candidate: then the
  // answer is the boundary between fitting and not fitting.
  bool suffixOneWord = !suffix.empty();
  int32_t suffixWidth = 0;
  for (char ch : suffix) {
    suffixOneWord = suffixOneWord && uint8_t(ch) >= 32 && !IsLayoutBlank(uint8_t(ch));
    suffixWidth += metrics.advance[uint8_t(ch)];
  }
  // The wrap can widen only in word-break mode, and does not while the longest piece plus the
  // suffix still fits the rectangle.
  const bool wrapFixed = !(format & kDT_WORDBREAK) || (format & kDT_SINGLELINE) ||
                         int64_t(LongestPiece(metrics, text)) + suffixWidth <= int64_t(rect.right) - rect.left;
  if (!(suffixOneWord && wrapFixed)) {
    for (int32_t n = longest; n >= 2; --n)
      if (fits(n)) return n;
    return -1;
  }
  if (!fits(2)) return -1;
  int32_t low = 2, high = longest;  // fits(low) holds; the answer lies in [low, high]
  while (low < high) {
    // Rounded up so that the range shrinks: with low 2 and high 3, rounding down would give 2
    // again and never end.
    const int32_t mid = low + (high - low + 1) / 2;
    if (fits(mid))
      low = mid;
    else
      high = mid - 1;
  }
  return low;
}

}  // namespace Halvik
