#pragma once
// gfxview's shadows page: three cubes of the sample mesh types floating over a ground slab
// under the map's light, with shadows on: the shadow map is drawn from the light each frame and
// laid over the ground. The first frame drawn prints "shadows page ready: shadow RRGGBB beside
// RRGGBB", the frame's colours at the centre of the first cube's shadow and at a point of the
// ground beside it.

class CGraphics;

// Runs the frames (or until the window closes); answers the frames drawn.
int RunShadowsPage(CGraphics& graphics, int frames);
