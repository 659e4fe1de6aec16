/*
 * Keeps a screen rectangle together with a camera and tests spheres against that camera's view
 * volume. Both constructors finish with UpdateFrustum, so the planes are valid from the start, but
 * later changes to the camera reach InFrustum only after another UpdateFrustum. Moving or resizing
 * the rectangle affects neither camera nor planes.
 */
#include "engine/graphics/displaywindow.h"

#include <cstring>

#include "platform/d3dxmath/d3dxmath.h"

using namespace Windows;

CDisplayWindow::CDisplayWindow(CRect<unsigned short> rect, CVector3<float> const& position,
                               CVector3<float> const& lookAt, CVector3<float> const& up, bool orthogonal, float fov,
                               float aspect, float zNear, float zFar, bool collidesWith3dObjects)
    : m_Viewport{rect.x, rect.y, rect.width, rect.height, 0.0f, 1.0f},
      m_bCollidesWith3dObjects(collidesWith3dObjects),
      m_Camera(orthogonal, fov, aspect, zNear, zFar),
      m_bOrthogonal(orthogonal)
{
  m_Camera.LookAt(lookAt);
  m_Camera.SetPosition(position);
  m_Camera.SetOrientation(up);
  UpdateFrustum();
}

CDisplayWindow::CDisplayWindow(CVector2<int> size)
    : m_Viewport{0, 0, static_cast<DWORD>(size.x), static_cast<DWORD>(size.y), 0.0f, 1.0f},
      m_bCollidesWith3dObjects(true),
      m_Camera(false, 0.7853982f, 1.0f, 0.1f, 1000.0f),
      m_bOrthogonal(false)
{
  UpdateFrustum();
}

void CDisplayWindow::Resize(CVector2<int> size)
{
  m_Viewport.Width = static_cast<DWORD>(size.x);
  m_Viewport.Height = static_cast<DWORD>(size.y);
}

void CDisplayWindow::MoveTo(CPoint<int> const& position)
{
  m_Viewport.X = static_cast<DWORD>(position.x);
  m_Viewport.Y = static_cast<DWORD>(position.y);
}

void CDisplayWindow::UpdateFrustum()
{
  // The inverse of view times projection carries the corners of Direct3D's clip volume, with z
  // from 0 to 1, back into world space. In a corner's index, bit 0 selects right, bit 1 top and
  // bit 2 far.
  CMatrix4<float> product = m_Camera.GetViewMatrix() * m_Camera.GetProjectionMatrix();
  product.Invert();
  D3DXMATRIX inverse;
  std::memcpy(inverse.m, product.m, sizeof inverse.m);
  static D3DXVECTOR3 const corners[8] = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0},
                                         {-1, -1, 1}, {1, -1, 1}, {-1, 1, 1}, {1, 1, 1}};
  D3DXVECTOR3 c[8];
  for (int i = 0; i < 8; ++i)
    D3DXVec3TransformCoord(&c[i], &corners[i], &inverse);
  // The order of the three points decides which way the normal faces, so swapping two would make
  // InFrustum reject what is visible. D3DXPlaneFromPoints returns unit normals, which lets the
  // radius be compared directly.
  D3DXPlaneFromPoints(&m_Planes[0], &c[0], &c[1], &c[2]);  // near
  D3DXPlaneFromPoints(&m_Planes[1], &c[6], &c[7], &c[5]);  // far
  D3DXPlaneFromPoints(&m_Planes[2], &c[2], &c[6], &c[4]);  // left
  D3DXPlaneFromPoints(&m_Planes[3], &c[7], &c[3], &c[5]);  // right
  D3DXPlaneFromPoints(&m_Planes[4], &c[2], &c[3], &c[6]);  // top
  D3DXPlaneFromPoints(&m_Planes[5], &c[1], &c[0], &c[4]);  // bottom
}

bool CDisplayWindow::InFrustum(D3DXVECTOR3 const& centre, float radius) const
{
  // With radius 2, a centre 1.5 outside a plane passes and one 2.5 outside fails.
  for (D3DXPLANE const& plane : m_Planes)
    if (plane.a * centre.x + plane.b * centre.y + plane.c * centre.z + plane.d < -radius)
      return false;
  return true;
}
