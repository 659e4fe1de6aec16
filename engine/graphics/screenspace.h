#pragma once
// The space every 2D object is placed in. Objects are centred on the screen the device was
// made for (the layout origin) and keep that centring for the life of the device; when the back
// buffer later takes another size (the player resized the window, the settings chose another
// resolution) the 2D projection maps the same space onto the new screen with its top-left
// corner fixed, so a top-left pixel position means the same pixel at every size and only the
// placement code has to run again. Until the size changes both sizes are equal and the
// projection is the centred orthographic one.
#include "engine/foundation/vector.h"
#include "platform/d3dxmath/d3dxtypes.h"

class C2dScreenSpace
{
public:
  // The graphics owner sets both at device creation and the new size after every size change;
  // Clear when the device goes.
  static void Set(CVector2<int> origin, CVector2<int> now);
  static void Clear() { Set(CVector2<int>(0, 0), CVector2<int>(0, 0)); }
  static CVector2<int> Origin() { return s_Origin; }
  static CVector2<int> Now() { return s_Now; }
  // The centring an object made for a screen of that size takes: the origin's for the screen
  // now, the size itself for any other (an object of its own test screen, a texture).
  static CVector2<unsigned short> Centring(CVector2<unsigned short> screen);
  // The 2D projection (right-handed, depth 0 to 1) for a screen of that size.
  static Windows::D3DXMATRIX Projection(CVector2<int> screen);

private:
  static CVector2<int> s_Origin, s_Now;
};
