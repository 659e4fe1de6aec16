#pragma once
// What every page runs on: a display window over the whole frame, and the frame loop (the
// window's events polled first, a quit ending the loop; the page's update; its drawing when the
// device can draw; then the run-once animations).
#include <SDL2/SDL.h>

#include <functional>

#include "engine/foundation/vector.h"

class CDisplayWindow;
class CGraphics;

// A display window over the whole frame, its camera at the eye looking at the point (y up,
// perspective of 0.8, depth from `nearPlane` to 100) and active; `picks` lets 3D objects be
// picked in it.
CDisplayWindow* OpenPageWindow(CGraphics& graphics, CVector3<float> const& eye, CVector3<float> const& at, bool picks,
                               float nearPlane = 0.1f);

struct SFrameSteps
{
  // Every frame before the device is asked, with the number of frames drawn so far.
  std::function<void(int drawn)> update = nullptr;
  // A frame the device can draw, with the number drawn before it.
  std::function<void(int drawn)> draw = nullptr;
  // Each event polled.
  std::function<void(SDL_Event const& event)> event = nullptr;
  // The run-once animations advance after each frame (a skipped one included).
  bool animations = true;
};

// `frames` frames, or until the window closes when it is 0 or less: the number drawn.
int RunFrames(CGraphics& graphics, int frames, SFrameSteps const& steps);
