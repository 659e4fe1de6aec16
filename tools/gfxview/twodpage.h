#pragma once
// gfxview's 2D page: the sample button in its four states, tile windows at two sizes, a
// polyline and texts in the device fonts.

class CGraphics;

// Runs the frames (or until the window closes); answers the frames drawn.
int Run2dPage(CGraphics& graphics, int frames);
