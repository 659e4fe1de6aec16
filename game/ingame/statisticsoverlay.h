#pragma once
// The developer's statistics over the running game's frame (the map rendering user option bit
// 25): the frame's four times in tenths of milliseconds, each with the average of its 29 older
// samples, the counts of drawn quads and objects, the graphics and interface objects, and the
// widget under the mouse. The histories live for the program's run.

#include <array>

#include "engine/foundation/string.h"

class CFont;

class CStatisticsOverlay
{
public:
  static constexpr int SAMPLES = 30;
  static constexpr unsigned int OPTION_BIT = 25;

  // What the overlay shows besides the times.
  struct SCounts
  {
    int quads = 0;
    int renderedObjects = 0;
    int rendered2dObjects = 0;
    int graphicsObjects = 0;
    int interfaceObjects = 0;
    CString objectUnderMouse;  // empty: none
  };

  // Whether the user options ask for the overlay.
  static bool IsWanted(unsigned int userOptions) { return (userOptions >> OPTION_BIT & 1u) != 0; }

  // The four times in milliseconds (outside the drawing, the map's update, 3D, 2D) join their
  // histories; the text of them and the counts.
  CString Sample(double other, double mapUpdate, double render3d, double render2d, SCounts const& counts);
  // Draws the text in the rectangle (0, 0, 624, 200) of the screen.
  static void Draw(CFont& font, CString const& text);

private:
  struct SHistory
  {
    std::array<int, SAMPLES> samples{};
    int next = 0;
    // Takes the sample; the average of the older ones.
    int Push(int sample);
  };
  std::array<SHistory, 4> m_Histories;
};
