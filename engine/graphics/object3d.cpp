/*
 * Places objects in the world through their relative matrix and lets the visible kind draw, cull
 * and pick through a shared type record. Vectors are rows here, so a factor multiplied on the
 * right acts after the existing transform and one on the left acts before it. The visible object
 * allows for a missing record, and it culls and picks with m_AbsoluteMatrix, not with the relative
 * matrix that the placement methods change.
 */
#include "engine/graphics/object3d.h"

#include "engine/foundation/array.h"
#include "engine/graphics/objecttype.h"
#include "engine/graphics/renderblock.h"

void C3dObject::Move(CVector3<float> const& v)
{
  CMatrix4<float> translation;
  translation.SetTranslation(v);
  // As the right-hand factor the step runs along the parent's axes, whatever way the object is
  // turned or scaled.
  m_RelativeMatrix *= translation;
}

void C3dObject::Rotate(float x, float y, float z)
{
  m_RelativeMatrix.RotateWorldX(x);
  m_RelativeMatrix.RotateWorldY(y);
  m_RelativeMatrix.RotateWorldZ(z);
}

void C3dObject::SetXRotate(float angle)
{
  // Saved first because SetRotationX replaces the matrix; without this the object would lose its
  // place.
  CVector3<float> translation = m_RelativeMatrix.GetTranslation();
  m_RelativeMatrix.SetRotationX(angle);
  m_RelativeMatrix.SetTranslation(translation);
}

void C3dObject::SetZRotate(float angle)
{
  CVector3<float> translation = m_RelativeMatrix.GetTranslation();
  m_RelativeMatrix.SetRotationZ(angle);
  m_RelativeMatrix.SetTranslation(translation);
}

void C3dObject::SetYRotate(float angle)
{
  CVector3<float> translation = m_RelativeMatrix.GetTranslation();
  CMatrix4<float> rotation;
  rotation.SetRotationY(angle);
  m_RelativeMatrix = rotation * m_fScale;
  // Comes last so that the scale touches neither the translation nor the 1 in the corner.
  m_RelativeMatrix.SetTranslation(translation);
}

void C3dObject::SetScale(float scale)
{
  m_fScale = scale;
  CMatrix4<float> scaling(scale);
  // Keeps the translation row out of the scaling. SetScale(2) and then SetScale(3) leave a factor
  // of 6 in the matrix with m_fScale at 3, and a SetYRotate after that rebuilds the matrix with 3.
  scaling.m[3][3] = 1.0f;
  m_RelativeMatrix = scaling * m_RelativeMatrix;
}

void C3dObject::SetWorldMatrix(float x, float y, float z, CVector3<float> const& position)
{
  m_RelativeMatrix.SetIdentity();
  Rotate(x, y, z);
  Move(position);
}

C3dVisibleObject::C3dVisibleObject(C3dObjectType* type) : m_p3dType(type)
{
  m_pType = type;
}

void C3dVisibleObject::Render(CGraphics* graphics, Windows::IDirect3DDevice9* device, CMatrix4<float> const& matrix,
                              float time, unsigned short state, Windows::IDirect3DTexture9* texture)
{
  if (m_p3dType == nullptr)
    return;
  ConfigureType();
  m_p3dType->Render(graphics, device, matrix, time, state, texture);
}

void C3dVisibleObject::RenderShadowPass(CGraphics* graphics, bool flag)
{
  if (m_p3dType != nullptr)
    m_p3dType->RenderShadowPass(graphics, flag);
}

CArray<CRenderBlock*>* C3dVisibleObject::GetRenderBlocks()
{
  return m_p3dType != nullptr ? m_p3dType->GetRenderBlocks() : nullptr;
}

void C3dVisibleObject::SetHighLightColor(int colour)
{
  m_nHighLightColor = colour;
  CArray<CRenderBlock*>* blocks = GetRenderBlocks();
  if (blocks == nullptr)
    return;
  for (int i = 0; i < blocks->GetSize(); ++i)
    if ((*blocks)[i] != nullptr)
      (*blocks)[i]->SetHighLightColor(colour);
}

bool C3dVisibleObject::IsInFrustum(CDisplayWindow* window)
{
  if (!m_bInFrustum)
    return false;
  return m_p3dType == nullptr || m_p3dType->IsInFrustum(m_AbsoluteMatrix, window);
}

CVector4<float> C3dVisibleObject::GetBoundingMaxBox()
{
  return m_p3dType != nullptr ? m_p3dType->GetBoundingMaxBox() : CVector4<float>();
}

CVector4<float> C3dVisibleObject::GetBoundingMinBox()
{
  return m_p3dType != nullptr ? m_p3dType->GetBoundingMinBox() : CVector4<float>();
}

float C3dVisibleObject::IntersectDistance(CVector2<float>, CMatrix4<float> const& view, CVector3<float> direction,
                                          CVector3<float>& hit, bool vertical)
{
  if (m_p3dType == nullptr)
    return 0.0f;
  // Model space from view space.
  CMatrix4<float> inverse = m_AbsoluteMatrix * view;
  inverse.Invert();
  CVector3<float> start;
  CVector3<float> ray;
  if (!vertical)
  {
    // The eye is the origin of view space, so its place in model space is the inverse's
    // translation row.
    start = inverse.GetTranslation();
    // The zero w keeps the translation out: a direction is only turned and scaled.
    CVector4<float> turned = CVector4<float>(direction.x, direction.y, direction.z, 0.0f) * inverse;
    ray = CVector3<float>(turned.x, turned.y, turned.z);
  }
  else
  {
    start = direction;
    start *= inverse;
    // The eye in world space, negated: the view's rotation applied to its translation row.
    CMatrix4<float> rotation = view;
    rotation.m[3][0] = rotation.m[3][1] = rotation.m[3][2] = 0.0f;
    CVector4<float> eye = rotation * CVector4<float>(view.m[3][0], view.m[3][1], view.m[3][2], 0.0f);
    // An eye at height 5 gives eye.y = -5 and so the ray down; at height 0.01 or lower the ray
    // runs along z instead.
    ray = eye.y < -0.01f ? CVector3<float>(0.0f, -1.0f, 0.0f) : CVector3<float>(0.0f, 0.0f, 1.0f);
  }
  return m_p3dType->LineIntersect(start, ray, hit, vertical);
}
