/*
 * Builds the view and projection matrices of a camera. The two are independent: setters and moves
 * of the eye, target or up vector end in CalculateViewMatrix, while the projection is made in the
 * constructor and replaced by SetOrthogonal or assignment. Base points feed the current points,
 * and the current points, carried through the absolute matrix, feed the view.
 */
#include "engine/graphics/camera.h"

#include <cstring>

#include "platform/d3dxmath/d3dxmath.h"

using namespace Windows;

namespace
{
// Element by element: a memcpy into the member of a camera under construction is taken by
// the compiler's overflow check for a write past the matrix's first row.
void Store(CMatrix4<float>& target, D3DXMATRIX const& source)
{
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column)
      target.m[row][column] = source.m[row][column];
}

D3DXMATRIX ToD3dx(CMatrix4<float> const& source)
{
  D3DXMATRIX result;
  // Relies on both matrices holding sixteen contiguous floats, row by row.
  std::memcpy(result.m, source.m, sizeof result.m);
  return result;
}
} // namespace

CCamera::CCamera(bool orthogonal, float a, float b, float zNear, float zFar)
    : m_fFieldOfView(a), m_fAspect(b), m_fNear(zNear), m_fFar(zFar), m_bOrthogonal(orthogonal)
{
  D3DXMATRIX projection;
  if (orthogonal)
    D3DXMatrixOrthoRH(&projection, a, b, zNear, zFar);
  else
    D3DXMatrixPerspectiveFovLH(&projection, a, b, zNear, zFar);
  Store(m_ProjectionMatrix, projection);
  // A zero move copies the base points to the current ones and gives the first view matrix.
  CCamera::Move(CVector3<float>(0.0f, 0.0f, 0.0f));
}

// The projection arguments only serve to build a valid matrix, with near and far apart; the
// assignment then replaces it.
CCamera::CCamera(CCamera const& other) : CCamera(other.m_bOrthogonal, 1.0f, 1.0f, 1.0f, 2.0f)
{
  *this = other;
}

CCamera& CCamera::operator=(CCamera const& other)
{
  if (this == &other)
    return *this;
  m_Eye = other.m_Eye;
  m_Target = other.m_Target;
  m_Up = other.m_Up;
  m_BaseEye = other.m_BaseEye;
  m_BaseTarget = other.m_BaseTarget;
  m_fFieldOfView = other.m_fFieldOfView;
  m_fAspect = other.m_fAspect;
  m_fNear = other.m_fNear;
  m_fFar = other.m_fFar;
  m_bOrthogonal = other.m_bOrthogonal;
  m_ProjectionMatrix = other.m_ProjectionMatrix;
  m_ViewMatrix = other.m_ViewMatrix;
  SetWorldMatrix(other.m_RelativeMatrix);
  // Set after SetWorldMatrix so that the source's absolute matrix is what remains, and before
  // CalculateViewMatrix, which reads it.
  m_AbsoluteMatrix = other.m_AbsoluteMatrix;
  CalculateViewMatrix();
  return *this;
}

void CCamera::CalculateViewMatrix()
{
  D3DXMATRIX absolute = ToD3dx(m_AbsoluteMatrix);
  D3DXVECTOR3 eye(m_Eye.x, m_Eye.y, m_Eye.z), target(m_Target.x, m_Target.y, m_Target.z);
  D3DXVECTOR4 movedEye, movedTarget;
  // The points are transformed with w = 1, so the translation of the absolute matrix counts too.
  D3DXVec3Transform(&movedEye, &eye, &absolute);
  D3DXVec3Transform(&movedTarget, &target, &absolute);
  D3DXVECTOR3 from(movedEye.x, movedEye.y, movedEye.z), to(movedTarget.x, movedTarget.y, movedTarget.z);
  D3DXVECTOR3 up(m_Up.x, m_Up.y, m_Up.z);
  D3DXMATRIX view;
  D3DXMatrixLookAtLH(&view, &from, &to, &up);
  Store(m_ViewMatrix, view);
}

// Starting from the base points also discards an earlier Zoom or Rotate.
void CCamera::Move(CVector3<float> const& d)
{
  m_Eye = m_BaseEye + d;
  m_Target = m_BaseTarget + d;
  CalculateViewMatrix();
}

void CCamera::SetPosition(CVector3<float> const& position)
{
  m_BaseEye = m_Eye = position;
  CalculateViewMatrix();
}

void CCamera::LookAt(CVector3<float> const& target)
{
  m_BaseTarget = m_Target = target;
  CalculateViewMatrix();
}

void CCamera::SetOrientation(CVector3<float> const& up)
{
  m_Up = up;
  CalculateViewMatrix();
}

void CCamera::SetAspect(float aspect)
{
  m_fAspect = aspect;
  CalculateViewMatrix();
}

// With base eye (5, 0, 5), base target at the origin and factor 0.5, the eye lands on (2.5, 0,
// 2.5).
void CCamera::Zoom(float factor)
{
  m_Eye = m_BaseTarget - (m_BaseTarget - m_BaseEye) * factor;
  CalculateViewMatrix();
}

void CCamera::Rotate(CPoint<float> const& angles)
{
  D3DXMATRIX m;
  D3DXMatrixRotationYawPitchRoll(&m, angles.x, angles.y, 0.0f);
  // D3DX matrices expect row vectors, so the column form below turns the opposite way: a yaw of 90
  // degrees takes (0, 0, 1) to (-1, 0, 0).
  CVector3<float> d = m_BaseTarget - m_BaseEye;
  // The matrix applied to the direction as a column vector.
  m_Target = m_Eye + CVector3<float>(d.x * m._11 + d.y * m._12 + d.z * m._13 + m._14,
                                     d.x * m._21 + d.y * m._22 + d.z * m._23 + m._24,
                                     d.x * m._31 + d.y * m._32 + d.z * m._33 + m._34);
  CalculateViewMatrix();
}

void CCamera::SetOrthogonal(bool orthogonal, float w, float h)
{
  // The stored field of view, aspect, near and far stay as they are, so a later switch to
  // perspective can use them. With 40 and -40 the orthographic depth is z / 80 + 0.5: view z -40
  // gives 0 and 40 gives 1.
  m_bOrthogonal = orthogonal;
  D3DXMATRIX projection;
  if (orthogonal)
    D3DXMatrixOrthoRH(&projection, w, h, 40.0f, -40.0f);
  else
    D3DXMatrixPerspectiveFovLH(&projection, m_fFieldOfView, m_fAspect, m_fNear, m_fFar);
  Store(m_ProjectionMatrix, projection);
}
