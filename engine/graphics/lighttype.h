#pragma once
// A light type is a light's definition read from a `lightType` entry of an interface
// definition file; Instantiate turns it into a CLight. Colours are stored as read (0 to 1).

#include "engine/graphics/objecttype.h"

class CLight;

class CLightType : public CObjectType
{
public:
  CLightType() = default;

  // diffuse, specular, ambient (four numbers), position, direction, attenuation (three),
  // range, falloff, theta, phi and light ("SpotLight", "DirectionalLight", "PointLight");
  // the rest goes to the object type.
  void ReadMember(CReader& reader, int token) override;
  void InitForDevice(CGraphics&) override {}
  void DeInitForDevice(CGraphics&) override {}
  // A new light owned by the caller. "SpotLight" and "PointLight" give a point light (type 1),
  // "DirectionalLight" a directional one (3); anything else, no key included, stays a spot
  // light (2): the data files were written against this mapping.
  CLight* Instantiate();

  CString const& GetLightKind() const { return m_LightKind; }

private:
  CVector4<float> m_Diffuse, m_Specular, m_Ambient;
  CVector3<float> m_Position, m_Direction, m_Attenuation;  // attenuation: constant, linear, quadratic
  float m_fFalloff = 0.0f, m_fRange = 0.0f, m_fTheta = 0.0f, m_fPhi = 0.0f;
  CString m_LightKind;
};
