/*
 * Turns a light definition into lights. ReadMember stores the value of each keyword it knows and
 * leaves the others to the object type, so a key absent from the data keeps its member's initial
 * value. Instantiate then copies the stored values into a new CLight, so reading more members
 * later does not reach lights already made.
 */
#include "engine/graphics/lighttype.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/graphics/light.h"

void CLightType::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_diffuse:
    reader.Read(m_Diffuse);
    break;
  case KW_specular:
    reader.Read(m_Specular);
    break;
  case KW_ambient:
    reader.Read(m_Ambient);
    break;
  case KW_position:
    reader.Read(m_Position);
    break;
  case KW_direction:
    reader.Read(m_Direction);
    break;
  case KW_attenuation:
    reader.Read(m_Attenuation);
    break;
  case KW_range:
    reader.Read(m_fRange);
    break;
  case KW_falloff:
    reader.Read(m_fFalloff);
    break;
  case KW_theta:
    reader.Read(m_fTheta);
    break;
  case KW_phi:
    reader.Read(m_fPhi);
    break;
  case KW_light:
    reader.Read(m_LightKind);
    break;
  default:
    CObjectType::ReadMember(reader, token);
  }
}

CLight* CLightType::Instantiate()
{
  CLight* light = new CLight();
  if (m_LightKind == CString("SpotLight"))
    light->SetType(Windows::D3DLIGHT_POINT);
  else if (m_LightKind == CString("DirectionalLight"))
    light->SetType(Windows::D3DLIGHT_DIRECTIONAL);
  else if (m_LightKind == CString("PointLight"))
    light->SetType(Windows::D3DLIGHT_POINT);
  // Every value is copied whatever the kind; Direct3D ignores those a kind has no use for, such as
  // theta and phi on a directional light.
  light->SetDiffuse(m_Diffuse);
  light->SetSpecular(m_Specular);
  light->SetAmbient(m_Ambient);
  light->SetPosition(m_Position);
  light->SetDirection(m_Direction);
  light->SetAttenuation(m_Attenuation.x, m_Attenuation.y, m_Attenuation.z);
  light->SetTheta(m_fTheta);
  light->SetPhi(m_fPhi);
  light->SetRange(m_fRange);
  light->SetFalloff(m_fFalloff);
  return light;
}
