#pragma once
// A light is a 3D object carrying one Direct3D light record and the view and projection from
// which the shadow map is drawn for it. Lights are made from light types by the graphics
// owner and added to graphics sets, whose RenderLights hands them to the device.

#include "engine/graphics/object3d.h"
#include "platform/d3d9/d3d9types.h"

class CCamera;

class CLight : public C3dObject
{
public:
  // A spot light (type 2) with every other member 0, looking straight down for shadows
  // through a 20 x 20 box from 1 to 50.
  CLight();
  ~CLight() override = default;

  void SetType(Windows::D3DLIGHTTYPE type) { m_Light.Type = type; }
  void SetPosition(CVector3<float> position) { m_Light.Position = {position.x, position.y, position.z}; }
  void SetDirection(CVector3<float> direction) { m_Light.Direction = {direction.x, direction.y, direction.z}; }
  void SetAttenuation(float constant, float linear, float quadratic);
  void SetTheta(float theta) { m_Light.Theta = theta; }
  void SetPhi(float phi) { m_Light.Phi = phi; }
  void SetRange(float range) { m_Light.Range = range; }
  void SetFalloff(float falloff) { m_Light.Falloff = falloff; }
  // Colours as r, g, b, a.
  void SetDiffuse(CVector4<float> colour) { m_Light.Diffuse = {colour.x, colour.y, colour.z, colour.w}; }
  void SetSpecular(CVector4<float> colour) { m_Light.Specular = {colour.x, colour.y, colour.z, colour.w}; }
  void SetAmbient(CVector4<float> colour) { m_Light.Ambient = {colour.x, colour.y, colour.z, colour.w}; }

  Windows::D3DLIGHT9 GetLight() const { return m_Light; }
  CVector3<float> GetDirection() const
  {
    return CVector3<float>(m_Light.Direction.x, m_Light.Direction.y, m_Light.Direction.z);
  }
  Windows::D3DXMATRIX& GetViewMatrix() { return m_ShadowView; }
  Windows::D3DXMATRIX& GetProjectionMatrix() { return m_ShadowProjection; }

  // The shadow matrices for a focus point and the map camera's height t, 0 at its lowest and 1
  // at its highest: the box widens and deepens with t, the eye 60 directions behind the centre.
  // The camera plays no part.
  void UpdateMatrices(CCamera const* camera, CVector3<float> const& centre, float t);

private:
  Windows::D3DLIGHT9 m_Light;
  Windows::D3DXMATRIX m_ShadowView;
  Windows::D3DXMATRIX m_ShadowProjection;
  float m_fLeft = -10.0f, m_fRight = 10.0f, m_fBottom = -10.0f, m_fTop = 10.0f, m_fNear = 1.0f, m_fFar = 50.0f;
};
