/*
 * Opens a page's window with an active camera and drives the page's callbacks pass by pass,
 * counting passes apart from drawn frames.
 */
#include "tools/gfxview/frameloop.h"

#include "engine/graphics/camera.h"
#include "engine/graphics/displaywindow.h"
#include "engine/graphics/graphics.h"

CDisplayWindow* OpenPageWindow(CGraphics& graphics, CVector3<float> const& eye, CVector3<float> const& at, bool picks,
                               float nearPlane)
{
  CPoint<int> const size = graphics.GetResolution();
  CDisplayWindow* window = graphics.CreateDisplayWindow(
    CRect<unsigned short>(0, 0, static_cast<unsigned short>(size.x), static_cast<unsigned short>(size.y)), eye, at,
    CVector3<float>(0, 1, 0), false, 0.8f, float(size.x) / float(size.y), nearPlane, 100.0f, picks);
  window->GetCamera().Activate();
  window->GetCamera().CalculateViewMatrix();
  return window;
}

int RunFrames(CGraphics& graphics, int frames, SFrameSteps const& steps)
{
  int drawn = 0;
  // The limit counts passes, not pictures: with frames at 10 and the device not ready in 3 of
  // them, the loop ends after 10 passes and answers 7.
  for (int frame = 0; frames <= 0 || frame < frames; ++frame)
  {
    SDL_Event event;
    bool quit = false;
    while (SDL_PollEvent(&event))
    {
      // A quit is remembered while the queue is emptied, so the page still gets the events queued
      // behind it.
      quit = quit || event.type == SDL_QUIT;
      if (steps.event)
        steps.event(event);
    }
    if (quit)
      break;
    if (steps.update)
      steps.update(drawn);
    if (graphics.CheckDevice())
    {
      if (steps.draw)
        steps.draw(drawn);
      ++drawn;
    }
    if (steps.animations)
      graphics.AdvanceRunOnceAnimations();
  }
  return drawn;
}
