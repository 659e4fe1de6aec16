#pragma once
// gfxview's text page: text sprites of the sample bitmap font with colour codes over the
// nine-part sample frame, and a rising map text fading over a cube. After the first frame it
// prints "text page ready: label WxH red N yellow M", the label's size and the pixels of the
// colour code R inside it and of the map text's yellow above the cube.

class CGraphics;

// Runs the frames (or until the window closes); answers the frames drawn.
int RunTextPage(CGraphics& graphics, int frames);
