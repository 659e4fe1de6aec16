/*
 * Keeps two screen sizes in static state shared by all 2D code and derives an object's centring
 * and the projection from them. Set has to run before either is asked for, and Projection goes
 * through Centring to learn whether the space must be shifted.
 */
#include "engine/graphics/screenspace.h"

#include "platform/d3dxmath/d3dxmath.h"

CVector2<int> C2dScreenSpace::s_Origin(0, 0);
CVector2<int> C2dScreenSpace::s_Now(0, 0);

void C2dScreenSpace::Set(CVector2<int> origin, CVector2<int> now)
{
  s_Origin = origin;
  s_Now = now;
}

CVector2<unsigned short> C2dScreenSpace::Centring(CVector2<unsigned short> screen)
{
  if (s_Origin.x <= 0 || s_Origin.y <= 0 || screen.x != s_Now.x || screen.y != s_Now.y)
    return screen;
  return CVector2<unsigned short>(static_cast<unsigned short>(s_Origin.x), static_cast<unsigned short>(s_Origin.y));
}

Windows::D3DXMATRIX C2dScreenSpace::Projection(CVector2<int> screen)
{
  Windows::D3DXMATRIX projection;
  Windows::D3DXMatrixOrthoRH(&projection, static_cast<float>(screen.x), static_cast<float>(screen.y), 0.0f, 1.0f);
  CVector2<unsigned short> const centring =
    Centring(CVector2<unsigned short>(static_cast<unsigned short>(screen.x), static_cast<unsigned short>(screen.y)));
  // Origin 800x600 on a 1000x700 screen gives _41 = -200/1000 = -0.2, so x = -400 lands at -0.8 -
  // 0.2 = -1, the left edge.
  if (screen.x > 0 && screen.y > 0 && (centring.x != screen.x || centring.y != screen.y))
  {
    // x from -origin/2 to now - origin/2, y from origin/2 - now to origin/2.
    projection._41 = static_cast<float>(centring.x - screen.x) / static_cast<float>(screen.x);
    projection._42 = static_cast<float>(screen.y - centring.y) / static_cast<float>(screen.y);
  }
  return projection;
}
