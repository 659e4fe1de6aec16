#pragma once
// Line layout of the D3DX font's 8-bit text, with no OpenGL: from the advance and height of
// each character code it measures a text (tallest glyph, line step, longest word), breaks it
// into lines by one of three modes (single line, word break, newlines only) and answers the
// rectangle DT_CALCRECT asks for. Lines are index ranges into the caller's text, so nothing
// is copied and no text, word or line count is too long for the layout.
//
// Blanks are the characters the C library's isspace accepts in the "C" locale (blank, tab,
// newline, vertical tab, form feed, carriage return). Codes below 32 have no glyph: they add
// no width and no height, wherever widths are summed.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/win32/types.h"

namespace Halvik {

// DrawTextA's format bits that the layout reads.
constexpr uint32_t kDT_CENTER = 0x1, kDT_RIGHT = 0x2, kDT_VCENTER = 0x4, kDT_BOTTOM = 0x8,
                   kDT_WORDBREAK = 0x10, kDT_SINGLELINE = 0x20, kDT_NOCLIP = 0x100, kDT_CALCRECT = 0x400;

// What the layout needs of a font, per character code (0 for codes below 32).
struct TextMetrics {
  int32_t advance[256] = {};  // pixels the pen moves
  int32_t height[256] = {};   // glyph image height in pixels
  int32_t lineHeight = 0;     // pixels; the line step is 1.5 times this
};

struct TextLine {
  int32_t start = 0;  // index of the first character in the text
  int32_t width = 0;  // pixels, trailing blanks not counted
  int32_t count = 0;  // characters, trailing blanks left out
};

class TextLayout {
 public:
  // Measures and breaks the text for a rectangle `width` pixels wide; `format` picks the mode.
  void Lay(const TextMetrics& metrics, std::string_view text, int32_t width, uint32_t format);
  // DT_CALCRECT's answer for the last Lay: moves the rectangle's right and bottom edges and
  // returns the height it reports.
  int32_t CalcRect(Windows::RECT& rect, uint32_t format) const;

  const std::vector<TextLine>& Lines() const { return mLines; }
  int32_t Tallest() const { return mTallest; }
  int32_t LineStep() const { return mLineStep; }
  int32_t LongestWord() const { return mLongestWord; }

 private:
  void LaySingleLine(const TextMetrics& metrics, std::string_view text);
  void LayWordBreak(const TextMetrics& metrics, std::string_view text, int32_t width);
  void LayNewlinesOnly(const TextMetrics& metrics, std::string_view text);

  std::vector<TextLine> mLines;
  int32_t mTallest = 0, mLineStep = 0, mLongestWord = 0;
};

// True for the characters the layout breaks at.
inline bool IsLayoutBlank(uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The longest n, from text.size() - 2 down to 2, for which the first n characters followed by
// `suffix`, laid out in `rect` with `format`, give a DT_CALCRECT bottom at or above
// `bottomLimit`; -1 when none does. The answer is that of trying every n from the top, but a
// search that can rely on the fit shrinking with n (it does unless word breaking may widen
// the wrap past the rectangle) bisects instead of trying them all.
int32_t FindFittingPrefix(const TextMetrics& metrics, std::string_view text, std::string_view suffix,
                          const Windows::RECT& rect, uint32_t format, int32_t bottomLimit);

}  // namespace Halvik
