// The D3DX font's line layout and DT_CALCRECT answers on metrics made up for the test: every
// printable character 10 pixels wide and 12 high, the blank 5 wide, lines 20 high (a step
// of 30), so every width and height below can be counted by hand.
#include "platform/d3dxfont/textlayout.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

using Halvik::FindFittingPrefix;
using Halvik::TextLayout;
using Halvik::TextLine;
using Halvik::TextMetrics;
using Windows::RECT;

namespace {

// Lays short, huge and random strings out and compares the lines, the rectangle and the returned
// height with values counted by hand. Lay has to run before CalcRect, LongestWord or Tallest,
// which answer for the text laid last, and a new Lay replaces the old lines. FindFittingPrefix is
// compared with a plain search that tries one length after another. The random texts come from
// fixed seeds, so a failing one comes back on the next run.
constexpr uint32_t kWordBreak = Halvik::kDT_WORDBREAK, kSingleLine = Halvik::kDT_SINGLELINE,
                   kCalcRect = Halvik::kDT_CALCRECT;

// Codes below the blank are left as TextMetrics initialises them, and the tables count them as
// zero wide. Bytes from 127 up are 10 wide like letters.
TextMetrics Metrics() {
  TextMetrics m;
  for (int c = 33; c < 256; ++c) m.advance[c] = 10, m.height[c] = 12;
  m.advance[' '] = 5;
  m.height[' '] = 2;
  m.lineHeight = 20;
  return m;
}

// A TextLine reads start, width in pixels, count of characters: {8, 65, 7} is "ccc ddd" from
// offset 8, 30 + 5 + 30 wide. The blank at the break, offset 7, belongs to neither line.
struct CalcCase {
  const char* rule;
  std::string text;
  int32_t width;  // of the rectangle at (100, 50), 100 high
  uint32_t format;
  std::vector<TextLine> lines;
  RECT rect;  // after DT_CALCRECT
  // For several lines this is bottom minus top, 92 - 50 = 42. Text under kSingleLine gives its
  // tallest character, 12, while the bottom edge stays at 150.
  int32_t result;
};

// GoogleTest finds this through the namespace of CalcCase, so it has to stay there; otherwise a
// failing case is printed as raw bytes.
void PrintTo(const CalcCase& c, std::ostream* os) { *os << c.rule; }

class CalcRectTable : public ::testing::TestWithParam<CalcCase> {};

TEST_P(CalcRectTable, LinesAndRectangle) {
  const CalcCase& c = GetParam();
  const TextMetrics metrics = Metrics();
  TextLayout layout;
  layout.Lay(metrics, c.text, c.width, c.format);
  // Ends the test when the counts differ, because the loop indexes both lists.
  ASSERT_EQ(layout.Lines().size(), c.lines.size()) << c.rule;
  for (size_t i = 0; i < c.lines.size(); ++i) {
    EXPECT_EQ(layout.Lines()[i].start, c.lines[i].start) << c.rule << " line " << i;
    EXPECT_EQ(layout.Lines()[i].width, c.lines[i].width) << c.rule << " line " << i;
    EXPECT_EQ(layout.Lines()[i].count, c.lines[i].count) << c.rule << " line " << i;
  }
  RECT rect{100, 50, 100 + c.width, 150};
  EXPECT_EQ(layout.CalcRect(rect, c.format | kCalcRect), c.result) << c.rule;
  EXPECT_EQ(rect.left, c.rect.left) << c.rule;
  EXPECT_EQ(rect.top, c.rect.top) << c.rule;
  EXPECT_EQ(rect.right, c.rect.right) << c.rule;
  EXPECT_EQ(rect.bottom, c.rect.bottom) << c.rule;
}

// Widths: "aaa" 30, " bbb" 35; tallest 12; bottom = 50 + 12 + (lines - 1) x 30.
INSTANTIATE_TEST_SUITE_P(
    WordBreak, CalcRectTable,
    ::testing::Values(
        CalcCase{"a word that would pass the width moves to the next line", "aaa bbb ccc ddd", 70, kWordBreak,
                 {{0, 65, 7}, {8, 65, 7}}, {100, 50, 170, 92}, 42},
        CalcCase{"the last word stays on its line even when it overflows", "aaa bbbbbb", 50, kWordBreak,
                 {{0, 95, 10}}, {100, 50, 165, 62}, 12},
        CalcCase{"one line narrower than the rectangle narrows it", "aa bb", 200, kWordBreak, {{0, 45, 5}},
                 {100, 50, 145, 62}, 12},
        CalcCase{"a word wider than the rectangle widens it to that word", "aaaaaaaa bb aa", 40, kWordBreak,
                 {{0, 80, 8}, {9, 45, 5}}, {100, 50, 180, 92}, 42},
        CalcCase{"two newlines and three letters give three lines, the first two empty", "\n\nabc", 200,
                 kWordBreak, {{0, 0, 0}, {1, 0, 0}, {2, 30, 3}}, {100, 50, 300, 122}, 72},
        CalcCase{"leading blanks of a line are skipped, trailing ones not counted", "  ab  \n  cd  ", 200,
                 kWordBreak, {{2, 20, 2}, {9, 20, 2}}, {100, 50, 300, 92}, 42},
        CalcCase{"blanks only give no line and 0", "     ", 200, kWordBreak, {}, {100, 50, 100, 50}, 0},
        CalcCase{"codes 1 to 31 other than the newline add no width", "a\x01\x02" "b", 200, kWordBreak,
                 {{0, 20, 4}}, {100, 50, 120, 62}, 12}));

// The width of 20 neither breaks nor clips the text: "ab cd" measures 4 x 10 + 5 = 45 and moves
// the right edge to 145. A newline is counted as a character but adds no width.
INSTANTIATE_TEST_SUITE_P(
    SingleLine, CalcRectTable,
    ::testing::Values(
        CalcCase{"one line from the first non-blank, trailing blanks adding nothing", "  ab cd  ", 20, kSingleLine,
                 {{2, 45, 5}}, {100, 50, 145, 150}, 12},
        CalcCase{"newlines do not break a single line", "ab\ncd", 20, kSingleLine, {{0, 40, 5}},
                 {100, 50, 140, 150}, 12},
        CalcCase{"blanks only give no line and 0", "   ", 20, kSingleLine, {}, {100, 50, 100, 50}, 0}));

// With format 0 the width of 10 is ignored and lines end at newlines alone. The last two cases
// differ by one blank before the newline: with it the second line starts at offset 6 and is 20
// wide, without it at offset 3 with both blanks measured, 2 x 5 + 20 = 30.
INSTANTIATE_TEST_SUITE_P(
    NewlinesOnly, CalcRectTable,
    ::testing::Values(
        CalcCase{"two newlines and three letters give three lines, the first two empty", "\n\nabc", 10, 0,
                 {{0, 0, 0}, {1, 0, 0}, {2, 30, 3}}, {100, 50, 130, 122}, 72},
        CalcCase{"the widest line sets the right edge; no line is broken", "ab cd\nabc", 10, 0,
                 {{0, 45, 5}, {6, 30, 3}}, {100, 50, 145, 92}, 42},
        CalcCase{"after a line with trailing blanks the next line's leading blanks are skipped", "ab \n  cd", 10,
                 0, {{0, 20, 2}, {6, 20, 2}}, {100, 50, 120, 92}, 42},
        CalcCase{"after a line without trailing blanks the next line keeps its leading blanks", "ab\n  cd", 10, 0,
                 {{0, 20, 2}, {3, 30, 4}}, {100, 50, 130, 92}, 42}));

TEST(TextLayout, LongWordsAndLongTextsHaveNoLimit) {
  const TextMetrics metrics = Metrics();
  TextLayout layout;
  const std::string word(100000, 'w');
  // The x is the last word and stays on the overflowing line, hence one line of 100000 + 2
  // characters.
  layout.Lay(metrics, word + " x", 50, kWordBreak);
  EXPECT_EQ(layout.LongestWord(), 1000000) << "measured where it lies, never copied into a buffer";
  ASSERT_EQ(layout.Lines().size(), 1u);
  EXPECT_EQ(layout.Lines()[0].count, 100002);

  std::string many;
  for (int i = 0; i < 500; ++i) many += "line\n";
  layout.Lay(metrics, many + "last", 200, 0);
  EXPECT_EQ(layout.Lines().size(), 501u) << "every line is kept, not the first 100";
  EXPECT_EQ(layout.Lines().back().start, 2500);
}

TEST(TextLayout, LinesStayInsideTheTextInOrderForAnyBytes) {
  const TextMetrics metrics = Metrics();
  std::mt19937 random(20261215);
  const char alphabet[] = {'a', 'b', ' ', ' ', '\n', '\t', '\r', '\x01', '\x7f', '\xa0', '\xff'};
  TextLayout layout;
  for (int round = 0; round < 2000; ++round) {
    std::string text(random() % 60, ' ');
    for (char& c : text) c = alphabet[random() % sizeof alphabet];
    // The cast comes before the subtraction because random() is unsigned; widths run from -10 to
    // 69, so zero and negative ones are laid out too.
    const int32_t width = int32_t(random() % 80) - 10;
    for (uint32_t format : {0u, kWordBreak, kSingleLine, kWordBreak | kSingleLine}) {
      layout.Lay(metrics, text, width, format);
      // End of the previous line. The next may start there or later but not before, so no
      // character belongs to two lines.
      int32_t end = 0;
      for (const TextLine& line : layout.Lines()) {
        ASSERT_GE(line.start, end) << "'" << text << "' format " << format;
        ASSERT_GE(line.count, 0);
        ASSERT_LE(size_t(line.start) + size_t(line.count), text.size());
        end = line.start + line.count;
      }
      RECT rect{0, 0, width, 10};
      const int32_t result = layout.CalcRect(rect, format | kCalcRect);
      if (layout.Lines().empty()) {
        ASSERT_EQ(result, 0);
        ASSERT_EQ(rect.right, 0);
        ASSERT_EQ(rect.bottom, 0);
      } else {
        // The rectangle starts at 0, so its bottom is the height of broken text. A single line
        // leaves the bottom at 10, also when kWordBreak is set with it.
        ASSERT_EQ(result, (format & kSingleLine) ? layout.Tallest() : rect.bottom) << "'" << text << "'";
      }
    }
  }
}

// The candidates tried from the longest down, as the search was specified.
int32_t FittingPrefixOneByOne(const TextMetrics& metrics, const std::string& text, const RECT& rect, uint32_t format,
                              int32_t limit) {
  TextLayout layout;
  for (int32_t n = int32_t(text.size()) - 2; n >= 2; --n) {
    layout.Lay(metrics, text.substr(0, size_t(n)) + "...", rect.right - rect.left, format);
    // A fresh copy for each length, because CalcRect moves the edges and the next candidate needs
    // the original width.
    RECT measured = rect;
    layout.CalcRect(measured, format | kCalcRect);
    if (measured.bottom <= limit) return n;
  }
  return -1;
}

TEST(TextLayout, FittingPrefixAnswersAsTryingEveryLength) {
  const TextMetrics metrics = Metrics();
  std::string paragraph;
  for (int i = 0; i < 60; ++i) paragraph += (i % 7 == 3 ? "\n" : "") + std::string("word") + std::to_string(i) + " ";
  struct Case {
    const char* rule;
    std::string text;
    RECT rect;
    int32_t limit;
  };
  const Case cases[] = {
      {"a paragraph cut to three lines", paragraph, {0, 0, 200, 200}, 72},
      {"a paragraph cut to one line", paragraph, {0, 0, 200, 200}, 12},
      {"nothing fits above the first line", paragraph, {0, 0, 200, 200}, 11},
      {"the whole text but two characters fits", "aa bb cc dd", {0, 0, 500, 100}, 12},
      // Longer prefixes widen the wrap to their last word and so need fewer lines: the
      // answer is not a boundary, and only trying every length finds it.
      {"a last word wider than the rectangle", "aaa aaa aaaaaaaa", {0, 0, 30, 100}, 12},
      {"too short to cut", "abc", {0, 0, 30, 100}, 12},
  };
  for (const Case& c : cases) {
    const int32_t expected = FittingPrefixOneByOne(metrics, c.text, c.rect, kWordBreak, c.limit);
    EXPECT_EQ(FindFittingPrefix(metrics, c.text, "...", c.rect, kWordBreak | kCalcRect, c.limit), expected) << c.rule;
  }
  std::mt19937 random(15122026);
  const char alphabet[] = {'a', 'b', 'c', ' ', ' ', '\n', '.'};
  for (int round = 0; round < 400; ++round) {
    std::string text(4 + random() % 40, ' ');
    for (char& ch : text) ch = alphabet[random() % sizeof alphabet];
    const RECT rect{0, 0, int32_t(20 + random() % 120), 100};
    // 12, 42, 72 or 102, the bottoms of one to four lines. A single line keeps the rectangle's
    // bottom of 100, so it fits at 102 and at none of the others.
    const int32_t limit = int32_t(12 + 30 * (random() % 4));
    for (uint32_t format : {0u, kWordBreak, kSingleLine}) {
      ASSERT_EQ(FindFittingPrefix(metrics, text, "...", rect, format | kCalcRect, limit),
                FittingPrefixOneByOne(metrics, text, rect, format, limit))
          << "'" << text << "' width " << rect.right << " limit " << limit << " format " << format;
    }
  }
  // Of 16 characters the first length tried is 14. Its last word is six letters and three dots, 90
  // wide; the wrap widened to that takes "aaa aaa" at 65 on one line, where the last word then
  // stays.
  EXPECT_EQ(FittingPrefixOneByOne(metrics, "aaa aaa aaaaaaaa", {0, 0, 30, 100}, kWordBreak, 12), 14)
      << "the case above is one where the longest candidate fits and shorter ones do not";
  EXPECT_EQ(FittingPrefixOneByOne(metrics, "abc", {0, 0, 30, 100}, kWordBreak, 12), -1);
}

}  // namespace
