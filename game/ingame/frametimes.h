#pragma once
// Where a frame of the running game spends its time, in milliseconds: the session's update
// (the due commands, the daily turns among them), the calendar's tick with the computer
// opponents' slice, the map's update, the 3D and the 2D drawing, and the whole frame. The frame
// measures them every frame; the command line's --frame-times prints them.

#include <chrono>

struct SFrameTimes
{
  double session = 0.0;
  double tick = 0.0;
  double mapUpdate = 0.0;
  double render3d = 0.0;
  double render2d = 0.0;
  double total = 0.0;

  // What the frame spent outside the map's update and the drawing.
  double Other() const { return total - mapUpdate - render3d - render2d; }
};

// Milliseconds since the last lap (or the start).
class CFrameStopwatch
{
public:
  double Lap()
  {
    auto const now = std::chrono::steady_clock::now();
    double const ms = std::chrono::duration<double, std::milli>(now - m_Last).count();
    m_Last = now;
    return ms;
  }

private:
  std::chrono::steady_clock::time_point m_Last = std::chrono::steady_clock::now();
};
