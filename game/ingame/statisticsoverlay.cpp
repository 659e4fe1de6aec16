/*
 * Turns the frame's four times and its object counts into one block of text and draws it in the
 * screen's upper left corner. Sample feeds each time to its own history, which answers with the
 * average of the older samples, and Draw only prints the finished text. Sample should therefore
 * run once per frame shown, since each call pushes out the oldest sample.
 */
#include "game/ingame/statisticsoverlay.h"

#include "engine/foundation/matrix.h"
#include "engine/graphics/font.h"
#include "engine/gui/guiorientation.h"

namespace
{
constexpr char const* DASHES = "--------------------------------------------------\n";
constexpr char const* TIME_NAMES[4] = {"  Other Time:                  ", "  GraphicalMapUpdate:  ",
                                       "  3D Render Time:               ", "  2D Render Time:               "};
constexpr int WIDTH = 624, HEIGHT = 200;

CString Number(int value)
{
  return CString(value);
}
} // namespace

// Stores the sample in a ring and averages the other 29 slots. Unused slots are zero, so the first
// call returns 0 and the average is too low until the ring is full.
int CStatisticsOverlay::SHistory::Push(int sample)
{
  samples[next] = sample;
  next = (next + 1) % SAMPLES;
  long long sum = 0;
  // The slot before next is the one just written: after writing slot 0, next is 1 and (1 + 29) %
  // 30 gives 0, which is skipped.
  for (int at = 0; at < SAMPLES; ++at)
    if (at != (next + SAMPLES - 1) % SAMPLES)
      sum += samples[at];
  return static_cast<int>(sum / (SAMPLES - 1));
}

CString CStatisticsOverlay::Sample(double other, double mapUpdate, double render3d, double render2d,
                                   SCounts const& counts)
{
  // The order must match TIME_NAMES and stay the same between calls, since the index also picks
  // the history.
  double const times[4] = {other, mapUpdate, render3d, render2d};
  CString text("                    DEBUG INFO\n");
  text += DASHES;
  for (int n = 0; n < 4; ++n)
  {
    // Milliseconds to seconds, times 10000.
    int const value = static_cast<int>(times[n] * 10.0);
    int const average = m_Histories[n].Push(value);
    text += CString(TIME_NAMES[n]) + Number(value) + "   Average: " + Number(average) + "\n";
  }
  text += "\n";
  text += CString("  Quads rendered:      ") + Number(counts.quads) + "\n";
  text += CString("  Rendered Objects:    ") + Number(counts.renderedObjects) + "\n";
  text += CString("  Rendered 2d Objects: ") + Number(counts.rendered2dObjects) + "\n\n";
  text += CString("  GFX Objects: ") + Number(counts.graphicsObjects) + "\n";
  text += CString("  GUI Objects: ") + Number(counts.interfaceObjects) + "\n";
  text += CString("  GUI Object under mouse: ") + counts.objectUnderMouse + "\n";
  text += DASHES;
  return text;
}

void CStatisticsOverlay::Draw(CFont& font, CString const& text)
{
  CVector2<int> screen(0, 0);
  font.RenderToScreen(text, FONT_FORMAT_LEFT, UPPER_LEFT, CRect<int>(0, 0, WIDTH, HEIGHT), CVector2<int>(0, 0), screen);
}
