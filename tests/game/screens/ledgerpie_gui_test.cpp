// The ledger's four pies over a window of their own at 1024 x 768, laid out as the pie page lays
// them out, with slices the test gives: each slice's colour at 60 % of the radius along its
// middle angle, each legend mark in its slice's colour beside its text, a slice of 0 only as its
// mark, and no pie, heading or legend over another or outside the window.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/gui/instanttextbox.h"
#include "engine/gui/positiontype.h"
#include "game/screens/ledgerpie.h"
#include "tests/game/screens/gamewindow.h"
#include "tools/gfxview/framepixels.h"

namespace
{
// Draws four charts in one real window, reads pixels back from the frame and compares them with
// the colours the slices were given. The window is opened once for the suite and shared through
// static members, and the test is skipped if it cannot be opened. The test builds the charts,
// renders a single frame, then samples slices and legend marks while it collects a rectangle for
// each pie, heading and legend text. Those rectangles are compared pairwise at the end, before the
// charts are killed.
constexpr int kWidth = 1024, kHeight = 768;

struct SRect
{
  int left, top, right, bottom;  // right and bottom excluded
  std::string what;
};
bool Overlap(SRect const& a, SRect const& b)
{
  // With the far edges excluded, rectangles that merely touch do not overlap: one ending at 10 and
  // one starting at 10 are apart.
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

unsigned int Rgb(CColor const& c)
{
  // Rounds to the nearest byte, so a channel of 0.5 becomes 128 and orange packs to ff8000.
  auto byte = [](float v) { return static_cast<unsigned int>(std::lround(v * 255.0f)); };
  return byte(c.GetRed()) << 16 | byte(c.GetGreen()) << 8 | byte(c.GetBlue());
}
bool Near(unsigned int pixel, unsigned int want)
{
  // Each channel may be off by up to 40. The cast to int comes before the subtraction, as an
  // unsigned difference would wrap round when the pixel is the darker one.
  for (int shift : {16, 8, 0})
    if (std::abs(int(pixel >> shift & 0xff) - int(want >> shift & 0xff)) > 40)
      return false;
  return true;
}

// Channels are 0, 128 or 255, so two of these colours differ by at least 127 somewhere, and Near
// cannot take one for another.
CColor const kRed(1, 0, 0, 1), kGreen(0, 1, 0, 1), kBlue(0, 0, 1, 1), kYellow(1, 1, 0, 1), kCyan(0, 1, 1, 1),
    kMagenta(1, 0, 1, 1), kWhite(1, 1, 1, 1), kOrange(1, 0.5f, 0, 1);

class LedgerPie : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    sPrevious = std::filesystem::current_path();
    // The interface files are named relative to the data folder, so the working directory has to
    // change before the window is opened. The old one is kept for the teardown.
    std::filesystem::current_path(PROJECT_SOURCE_DIR "/data");
    sOpen = sWin.Open("Ledger pies", (std::string(TEST_BINARY_DIR) + "/qldx-ledgerpie.txt").c_str(), kWidth, kHeight,
                      {"interface/bitmapfonts.gfx", "interface/gallery.gfx", "interface/ingame.gfx",
                       "interface/ledger.gfx"},
                      {"interface/gallery.gui", "interface/dialogs.gui", "interface/ingame.gui", "interface/ledger.gui"});
  }
  static void TearDownTestSuite()
  {
    sWin.Close();
    std::filesystem::current_path(sPrevious);
  }
  void SetUp() override
  {
    // A machine that cannot open the window skips the test instead of failing it.
    if (!sOpen)
      GTEST_SKIP() << "no window: " << sWin.error;
  }
  static unsigned int Pixel(int x, int y)
  {
    return PixelAt(sWin.graphics->GetDevice(), CPoint<int>(kWidth, kHeight), CPoint<int>(x, y));
  }

  inline static gamewindow::SGameWindow sWin;
  inline static bool sOpen = false;
  inline static std::filesystem::path sPrevious;
};

TEST_F(LedgerPie, FourPiesShowTheirSlicesAndLegendsApart)
{
  auto* upperLeft = dynamic_cast<CPositionType*>(sWin.gui->GetGuiType(CString("pie_UL")));
  auto* lowerRight = dynamic_cast<CPositionType*>(sWin.gui->GetGuiType(CString("pie_LR")));
  // The cast gives null both for a name the interface files lack and for an element of another
  // type; the layout below needs both positions.
  ASSERT_NE(upperLeft, nullptr);
  ASSERT_NE(lowerRight, nullptr);
  SLedgerPieLayout const layout =
      LedgerPieLayout(CPoint<int>(kWidth, kHeight), upperLeft->GetPosition(), lowerRight->GetPosition());

  // Three slices; four equal ones; eight (the most a legend holds); a whole slice beside one of 0.
  std::vector<std::vector<SPieSlice>> const slices = {
      {{kRed, CString("Red"), 50}, {kGreen, CString("Green"), 30}, {kBlue, CString("Blue"), 20}},
      {{kYellow, CString("Yellow"), 25},
       {kCyan, CString("Cyan"), 25},
       {kMagenta, CString("Magenta"), 25},
       {kWhite, CString("White"), 25}},
      {{kOrange, CString("Orange"), 30},
       {kRed, CString("Red"), 20},
       {kGreen, CString("Green"), 15},
       {kBlue, CString("Blue"), 10},
       {kYellow, CString("Yellow"), 10},
       {kCyan, CString("Cyan"), 5},
       {kMagenta, CString("Magenta"), 5},
       {kWhite, CString("White"), 5}},
      {{kRed, CString("Whole"), 100}, {kBlue, CString("None"), 0}}};
  // Each set of slices adds up to the total of 100 given here, for example 30 + 20 + 15 + 10 + 10
  // + 5 + 5 + 5, so each pie closes. The charts get pointers into this array, which therefore must
  // not be moved while they are in use.
  std::array<CPieChartData, 4> data{CPieChartData(100), CPieChartData(100), CPieChartData(100), CPieChartData(100)};
  std::array<CPieChartLedgerGraphical*, 4> pies{};
  for (size_t i = 0; i < 4; ++i)
  {
    for (SPieSlice const& slice : slices[i])
      data[i].AddSlice(slice);
    pies[i] = new CPieChartLedgerGraphical(&data[i], *sWin.gui, *sWin.graphics, layout.size, layout.at[i], nullptr);
    pies[i]->SetHeaderName(CString("Heading " + std::to_string(i)));
    pies[i]->Show();
  }
  sWin.graphics->BeginScene(true);
  sWin.graphics->Render2dObjectsToScreen(false);
  sWin.graphics->RenderAlwaysInFrontObjectsToScreen(false);
  sWin.graphics->EndScene();

  std::vector<SRect> boxes;
  auto box = [&](CInstantTextBox* text) {
    CVector2<short> const at = text->GetPositionAtScreen();
    // The box is the room the text may take up, not the width of the printed letters, so a longer
    // text within its limits cannot cause an overlap either.
    return SRect{at.x, at.y, at.x + text->GetMaxWidth(), at.y + text->GetMaxHeight(), text->GetString().GetStdString()};
  };
  for (size_t i = 0; i < 4; ++i)
  {
    std::string const pie = "pie " + std::to_string(i);
    // The engine puts the centre a vertical radius below the position.
    int const rx = layout.size.x, ry = layout.size.y, cx = layout.at[i].x, cy = layout.at[i].y + ry;
    double start = 0;
    for (SPieSlice const& slice : slices[i])
    {
      // The slice's middle as a share of the full turn. Red in the first pie covers 0 to 50, so
      // its middle is 25, a quarter turn, and the sample lies straight above the centre.
      double const angle = (start + slice.value / 2.0) / 100.0 * 2.0 * 3.14;
      start += slice.value;
      // An empty slice has no area to sample; its legend entry is still checked below.
      if (slice.value == 0)
        continue;
      int const x = cx + int(std::lround(0.6 * rx * std::cos(angle)));
      // Screen rows grow downwards, so the sine is subtracted and the slices run anticlockwise
      // from the right.
      int const y = cy - int(std::lround(0.6 * ry * std::sin(angle)));
      EXPECT_TRUE(Near(Pixel(x, y), Rgb(slice.colour)))
          << pie << " " << slice.name.GetStdString() << " at " << x << "," << y << ": " << std::hex << Pixel(x, y);
    }
    // The extra 1 takes in the rim's last pixel, as right and bottom are excluded.
    boxes.push_back({cx - rx, cy - ry, cx + rx + 1, cy + ry + 1, pie});

    ASSERT_NE(pies[i]->GetHeading(), nullptr);
    EXPECT_EQ(pies[i]->GetHeading()->GetString().GetStdString(), "Heading " + std::to_string(i));
    boxes.push_back(box(pies[i]->GetHeading()));
    auto const& legend = pies[i]->GetLegend();
    // One entry for each slice, the empty one included. The loop below indexes the slices by
    // legend position, so the sizes must agree first.
    ASSERT_EQ(legend.size(), slices[i].size()) << pie;
    for (size_t k = 0; k < legend.size(); ++k)
    {
      SRect const text = box(legend[k]);
      EXPECT_EQ(text.what, slices[i][k].name.GetStdString());
      boxes.push_back(text);
      // The mark stands within the 24 pixels before its text, on the text's middle line.
      bool marked = false;
      for (int x = text.left - 24; x < text.left && !marked; ++x)
        marked = Near(Pixel(x, (text.top + text.bottom) / 2), Rgb(slices[i][k].colour));
      EXPECT_TRUE(marked) << pie << " mark of " << text.what;
    }
  }
  for (size_t a = 0; a < boxes.size(); ++a)
  {
    SRect const& r = boxes[a];
    EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= kWidth && r.bottom <= kHeight) << r.what << " outside";
    // Starting at a + 1 compares each pair once and no box with itself, across all four pies.
    for (size_t b = a + 1; b < boxes.size(); ++b)
      EXPECT_FALSE(Overlap(r, boxes[b])) << r.what << " (" << r.left << "," << r.top << ") over " << boxes[b].what
                                         << " (" << boxes[b].left << "," << boxes[b].top << ")";
  }
  for (CPieChartLedgerGraphical* pie : pies)
    pie->KillObject();
  CList<CInputEvent> none;
  gamewindow::CPointerMouse mouse;
  sWin.gui->HandelInput(&mouse, nullptr, none);
}
}  // namespace
