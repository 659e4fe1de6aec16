// The D3DX font on a real window: glyphs drawn where the layout puts them, in the colour
// asked for, aligned in the rectangle; measuring with the face's own metrics; the device's
// state given back; fonts that cannot be built; and the fitting search against trying every
// length through DrawTextA.
#define LAYER_LOG_NAME "font"
#include "platform/d3dxfont/font.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "framecapture.h"

using namespace Windows;
using Halvik::ID3DXFontImp;

namespace {

// Draws and measures text through one shared 16-high Arial font and checks the result against the
// pixels on the target or the font's own metrics. The suite creates the device first and the font
// on it, and releases them in reverse order. Each test starts from a plain device state and a
// black target with depth 1. A test then either draws and reads the frame back through
// FrameCapture, or adds DT_CALCRECT so that the rectangle receives the measured size.
class FontOnDisplay : public DeviceOnDisplay {
 protected:
  static void SetUpTestSuite() {
    DeviceOnDisplay::SetUpTestSuite();
    ASSERT_EQ(D3DXCreateFontA(sDevice, 16, 0, 500, 0, 0, 204, 7, 4, 0, "Arial", &sFont), 0);
    ASSERT_NE(sFont, nullptr);
  }
  static void TearDownTestSuite() {
    if (sFont) sFont->Release();
    sFont = nullptr;
    DeviceOnDisplay::TearDownTestSuite();
  }
  void SetUp() override {
    PlainState();
    sDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  }
  static ID3DXFontImp* Font() { return static_cast<ID3DXFontImp*>(sFont); }
  // The cast keeps the index in 0 to 255; where char is signed, a byte such as 0xE9 would
  // otherwise index before the table.
  static int32_t Advance(char c) { return Font()->Metrics().advance[uint8_t(c)]; }
  static INT Measure(const char* text, RECT& rect, DWORD format) {
    return sFont->DrawTextA(nullptr, text, -1, &rect, format | DT_CALCRECT, 0xFFFFFFFF);
  }

  static inline ID3DXFont* sFont = nullptr;
};

}  // namespace

TEST_F(FontOnDisplay, HelloCoversPixelsInsideItsRectangleOnly) {
  RECT rect{40, 30, 240, 90};
  EXPECT_EQ(sFont->DrawTextA(nullptr, "Hello", -1, &rect, DT_LEFT, 0xFFFF0000), 60) << "the rectangle's height";
  EXPECT_EQ(rect.right, 240) << "drawing leaves the rectangle as it was";
  const FrameCapture frame = FrameCapture::Read(kWidth, kHeight);
  EXPECT_GT(frame.CountRed(40, 30, 240, 90), 60);
  EXPECT_EQ(frame.CountRed(40, 30, 240, 90, false), 0);
  RECT measured{40, 30, 240, 90};
  Measure("Hello", measured, DT_SINGLELINE);
  const auto [first, last] = frame.LitColumns();
  EXPECT_GE(first, 40);
  // LitColumns gives the last lit column itself, while right is one past the measured width, so
  // this allows two columns of overhang.
  EXPECT_LE(last, measured.right + 1) << "the measured width holds the drawn glyphs";
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (frame.Red(x, y) > 127) {
        ASSERT_LT(frame.Green(x, y) + frame.Blue(x, y), 40) << "drawn in the colour asked for";
      }
}

TEST_F(FontOnDisplay, RightAndCentreAlignmentMoveTheLine) {
  // Starting at 0 makes the measured right edge equal to the line's width.
  RECT measured{0, 0, 300, 100};
  Measure("Hello", measured, DT_SINGLELINE);
  const int32_t width = measured.right;
  int left[3];
  const DWORD formats[3] = {DT_LEFT, DT_CENTER, DT_RIGHT};
  for (int i = 0; i < 3; ++i) {
    // Without this clear the left-aligned line of the first pass would stay on the target and be
    // found as the leftmost column every time.
    sDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    RECT rect{20, 20, 300, 100};
    sFont->DrawTextA(nullptr, "Hello", 5, &rect, formats[i], 0xFFFFFFFF);
    left[i] = FrameCapture::Read(kWidth, kHeight).LitColumns().first;
  }
  // Subtracting two first lit columns cancels the empty space before the H, leaving just the
  // shift: the free room in a rectangle 300 - 20 = 280 wide. A width of 35 would give 245 here and
  // 122 for the centred line.
  EXPECT_EQ(left[2] - left[0], 280 - width);
  EXPECT_EQ(left[1] - left[0], (280 - width) / 2);
}

TEST_F(FontOnDisplay, MeasuresWithTheFacesMetrics) {
  const auto& h = Font()->Metrics().height;
  RECT rect{10, 10, 400, 200};
  EXPECT_EQ(Measure("a b", rect, DT_SINGLELINE), std::max({h['a'], h[' '], h['b']}));
  EXPECT_EQ(rect.right - rect.left, Advance('a') + Advance('j') + 1 + Advance('b'))
      << "a blank moves the pen as far as the letter j, and one pixel more";
  // Integer arithmetic: a line height of 15 would give a step of 22. Two newlines make two such
  // steps, and the last line adds its tallest glyph, not a full step.
  const int32_t step = Font()->Atlas().lineHeight * 3 / 2;
  RECT lines{10, 10, 400, 200};
  const INT result = Measure("\n\nabc", lines, DT_WORDBREAK);
  EXPECT_EQ(result, lines.bottom - lines.top);
  EXPECT_EQ(lines.bottom - lines.top, std::max({h['a'], h['b'], h['c']}) + 2 * step) << "three lines";
  RECT blanks{10, 10, 400, 200};
  // Text of blanks alone collapses the rectangle onto its top-left corner, so right and bottom
  // both become 10.
  EXPECT_EQ(Measure("    ", blanks, DT_WORDBREAK), 0);
  EXPECT_EQ(blanks.right, 10);
  EXPECT_EQ(blanks.bottom, 10);
  RECT none{10, 10, 400, 200};
  EXPECT_EQ(sFont->DrawTextA(nullptr, "    ", -1, &none, DT_WORDBREAK, 0xFFFFFFFF), 0) << "nothing to draw";
  EXPECT_EQ(sFont->DrawTextA(nullptr, nullptr, -1, &none, DT_WORDBREAK, 0xFFFFFFFF), 0);
}

TEST_F(FontOnDisplay, DrawingGivesTheDeviceStateBack) {
  // Depth testing on and blending off are set beforehand, so a draw that changes either one
  // without restoring it is noticed.
  sDevice->SetRenderState(D3DRS_ZENABLE, 1);
  sDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  Imp()->Update(false, false);
  RECT rect{0, 0, 200, 50};
  sFont->DrawTextA(nullptr, "State", -1, &rect, 0, 0xFFFFFFFF);
  // glIsEnabled answers for the current context, so the device's context has to be current before
  // the queries.
  MakeCurrent();
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_EQ(Imp()->Stages().PushDepth(), 0);
  DWORD z = 0;
  sDevice->GetRenderState(D3DRS_ZENABLE, &z);
  EXPECT_EQ(z, 1u);
  sDevice->SetRenderState(D3DRS_ZENABLE, 0);
}

TEST_F(FontOnDisplay, HeightsAndFacesThatCannotBeBuiltFail) {
  // A non-null marker that is never dereferenced: it shows that a failing call itself writes null
  // to the output pointer.
  ID3DXFont* font = reinterpret_cast<ID3DXFont*>(this);
  EXPECT_EQ(D3DXCreateFontA(sDevice, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial", &font), kD3DFail);
  EXPECT_EQ(font, nullptr);
  font = reinterpret_cast<ID3DXFont*>(this);
  EXPECT_EQ(D3DXCreateFontA(sDevice, 100000, 0, 0, 0, 0, 0, 0, 0, 0, "Arial", &font), kD3DFail)
      << "a height from broken data";
  EXPECT_EQ(font, nullptr);
  EXPECT_EQ(D3DXCreateFontA(sDevice, 12, 0, 0, 0, 0, 0, 0, 0, 0, "Arial", nullptr), kD3DFail);
  EXPECT_NE(LogText().find("Font 'Arial' could not be made: font height out of range"), std::string::npos);
}

TEST_F(FontOnDisplay, IndirectCreationReadsTheDescription) {
  D3DXFONT_DESCA description{};
  description.Height = -12;
  description.Italic = 1;
  std::memset(description.FaceName, 'x', sizeof description.FaceName);  // no NUL within the 32 bytes
  ID3DXFont* font = nullptr;
  ASSERT_EQ(D3DXCreateFontIndirectA(sDevice, &description, &font), 0);
  auto* imp = static_cast<ID3DXFontImp*>(font);
  EXPECT_FALSE(imp->Family().empty()) << "the nearest face";
  EXPECT_GT(imp->Metrics().advance['W'], 0);
  // Which face stands in depends on the system, so the line height gets only a loose upper bound.
  EXPECT_LT(imp->Atlas().lineHeight, Font()->Atlas().lineHeight + 10);
  EXPECT_NE(LogText().find("Font '" + std::string(32, 'x') + "' is not installed"), std::string::npos);
  font->Release();
}

TEST_F(FontOnDisplay, FittingPrefixIsTheOneTryingEveryLengthFinds) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "Sentence " + std::to_string(i) + " of the long tooltip. ";
  const RECT box{4, 4, 196, 200};
  const DWORD format = DT_CALCRECT | DT_WORDBREAK | DT_NOCLIP;
  // The limit is compared with the rectangle's bottom, not its height: with the top at 4, a limit
  // of 30 leaves 26 pixels.
  for (int32_t limit : {30, 60, 120}) {
    int32_t expected = -1;
    // Counting down makes the first length that fits the longest one, and setting expected ends
    // the loop.
    for (int32_t n = int32_t(text.size()) - 2; n >= 2 && expected < 0; --n) {
      const std::string candidate = text.substr(0, size_t(n)) + "...";
      // Measuring overwrites the rectangle, so each candidate starts from a fresh copy of the box.
      RECT r = box;
      sFont->DrawTextA(nullptr, candidate.c_str(), -1, &r, format, 0xFF000000);
      if (r.bottom <= limit) expected = n;
    }
    // Rules out a comparison of two failed searches: some prefix must really fit.
    EXPECT_GT(expected, 0);
    EXPECT_EQ(Font()->FittingPrefix(text, "...", box, format, limit), expected) << "limit " << limit;
  }
}
