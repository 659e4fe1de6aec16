/*
 * Keeps a Direct3D light record together with the view and projection that shadows are drawn
 * through. The constructor gives both matrices a valid start, and UpdateMatrices rebuilds them
 * from the light's direction.
 */
#include "engine/graphics/light.h"

#include <cmath>

#include "platform/d3dxmath/d3dxmath.h"

using namespace Windows;

CLight::CLight() : m_Light{}
{
  m_Light.Type = D3DLIGHT_SPOT;
  // The light first looks straight down, so up is the x axis; the y axis would be parallel to the
  // view and give no usable matrix.
  D3DXVECTOR3 eye(0, 0, 0), target(0, -1, 0), up(1, 0, 0);
  D3DXMatrixLookAtLH(&m_ShadowView, &eye, &target, &up);
  D3DXMatrixOrthoOffCenterLH(&m_ShadowProjection, m_fLeft, m_fRight, m_fBottom, m_fTop, m_fNear, m_fFar);
}

void CLight::SetAttenuation(float constant, float linear, float quadratic)
{
  m_Light.Attenuation0 = constant;
  m_Light.Attenuation1 = linear;
  m_Light.Attenuation2 = quadratic;
}

void CLight::UpdateMatrices(CCamera const*, CVector3<float> const& centre, float t)
{
  D3DVECTOR const& d = m_Light.Direction;
  D3DXVECTOR2 u(d.x, d.y), w(d.z, d.y);
  D3DXVec2Normalize(&u, &u);
  D3DXVec2Normalize(&w, &w);
  // The normalised components are taken as angles, as the shadow box was tuned with them.
  float cx = std::cos(u.x);
  float cz = std::cos(w.x);
  // At t = 0 the depth range is 10 to 80, at t = 1 it is 50 to 200. With a direction of unit
  // length the centre lies 60 in front of the eye, inside both.
  m_fNear = t * 40.0f + 10.0f;
  m_fFar = t * 120.0f + 80.0f;
  D3DXMatrixOrthoLH(&m_ShadowProjection, (t * 158.0f + 42.0f) * cz, (t * 200.0f + 50.0f) * cx, m_fNear, m_fFar);
  D3DXVECTOR3 direction(d.x, d.y, d.z);
  D3DXVECTOR3 eye = D3DXVECTOR3(centre.x, centre.y, centre.z) - direction * 60.0f;
  D3DXVECTOR3 target = eye + direction;
  D3DXVECTOR3 up(1, 0, 0);
  D3DXMatrixLookAtLH(&m_ShadowView, &eye, &target, &up);
}
