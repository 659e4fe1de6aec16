#pragma once
// gfxview's mesh page: two cubes of the sample mesh types under the map's light, seen through
// a display window over a 2D backdrop. The mouse picks the nearer cube under it; each new pick
// prints "picked <type> at X,Y: RRGGBB" with the frame's colour there.

class CGraphics;

// Runs the frames (or until the window closes); answers the frames drawn.
int RunMeshPage(CGraphics& graphics, int frames);
