#pragma once
// What the pages read back from the frame: a pixel's colour and the screen point of a world
// point through a display window.
#include "engine/foundation/matrix.h"
#include "engine/foundation/vector.h"

namespace Windows {
struct IDirect3DDevice9;
}  // namespace Windows
class CDisplayWindow;

// The frame's colour (0xRRGGBB) at a pixel: the back buffer copied into a surface in system
// memory; 0 outside the frame.
unsigned int PixelAt(Windows::IDirect3DDevice9* device, CPoint<int> size, CPoint<int> at);
// The pixel a world point falls on through the window's camera.
CPoint<int> ScreenOf(CDisplayWindow& window, CPoint<int> size, CVector3<float> const& point);
