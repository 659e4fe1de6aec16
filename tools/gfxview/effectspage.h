#pragma once
// gfxview's effects page: a movement arrow over rolling ground filling as it advances, gun
// smoke and fire beside it, and a panel turned to the camera. After the first frame it prints
// "effects page ready: walked RRGGBB ahead RRGGBB", the ribbon's colours at the start of the
// route and at its end.

class CGraphics;

// Runs the frames (or until the window closes); answers the frames drawn.
int RunEffectsPage(CGraphics& graphics, int frames);
