#pragma once
// Objects placed in the world by a relative matrix (models, panels, particles, cameras,
// lights), and the drawn kind that shares its resources through a 3D type record: the record
// holds meshes, textures, effects and render blocks, the object only its placement and
// per-instance state, so many objects share one record.

#include "engine/graphics/graphicalobject.h"

class C3dObjectType;

class C3dObject : public CGraphicalObject
{
public:
  C3dObject() = default;

  // relative = relative × translation(v).
  void Move(CVector3<float> const& v) override;
  // The orientation turns about x, then y, then z; the translation row stays, so the object
  // turns in place rather than about its parent's origin.
  void Rotate(float x, float y, float z) override;
  // The pure rotation about the axis; translation kept, earlier rotation and scale dropped.
  void SetXRotate(float angle) override;
  void SetZRotate(float angle) override;
  // The rotation about y times the stored scale; translation kept.
  void SetYRotate(float angle) override;
  // Stores the factor and scales in object space: relative = S(s) × relative. Scales compound
  // in the matrix while GetScale answers the last factor.
  void SetScale(float scale) override;
  float GetScale() const override { return m_fScale; }
  // The identity, then Rotate with the angles, then Move with the position.
  void SetWorldMatrix(float x, float y, float z, CVector3<float> const& position) override;
  void SetWorldMatrix(CMatrix4<float> const& matrix) override { m_RelativeMatrix = matrix; }
  void MultiplyWorldMatrix(CMatrix4<float> const& matrix) override { m_RelativeMatrix *= matrix; }
  int GetHighLightColor() override { return m_nHighLightColor; }
  void SetHighLightColor(int colour) override { m_nHighLightColor = colour; }
  // The relative matrix's fourth row becomes (x, y, z, 1).
  virtual void SetTranslation(CVector3<float> const& translation) { m_RelativeMatrix.SetTranslation(translation); }

protected:
  float m_fScale = 1.0f;
};

class C3dVisibleObject : public C3dObject
{
public:
  // The record is held, not owned; its reference counter is not touched.
  explicit C3dVisibleObject(C3dObjectType* type);

  // ConfigureType, then the record's Render with the same arguments. Without a record
  // nothing is drawn.
  void Render(CGraphics* graphics, Windows::IDirect3DDevice9* device, CMatrix4<float> const& matrix, float time,
              unsigned short state, Windows::IDirect3DTexture9* texture) override;
  void RenderShadowPass(CGraphics* graphics, bool flag) override;
  CArray<CRenderBlock*>* GetRenderBlocks() override;
  // Stores the colour and hands it to every render block of the record.
  void SetHighLightColor(int colour) override;
  // The flag and the record's own test with the absolute matrix; without a record the flag.
  bool IsInFrustum(CDisplayWindow* window) override;
  // The record's corners; zero without a record.
  CVector4<float> GetBoundingMaxBox() override;
  CVector4<float> GetBoundingMinBox() override;
  // The ray, given in view space, taken into model space and handed to the record's
  // LineIntersect: a distance, -1 for a miss, 0 without a record. A vertical ray starts at the
  // direction taken as a point and runs straight down when the eye is above height 0.01.
  float IntersectDistance(CVector2<float> point, CMatrix4<float> const& view, CVector3<float> direction,
                          CVector3<float>& hit, bool vertical) override;
  bool SetTexture(CString const& name) override
  {
    m_TextureName = name;
    return true;
  }
  CString const& GetTexture() const override { return m_TextureName; }
  bool IsTransparent() const override { return m_bTransparent; }
  void SetTransparent(bool transparent) override { m_bTransparent = transparent; }
  bool IsRenderedWithoutZBuffer() const override { return m_bWithoutZBuffer; }
  void IsRenderedWithoutZBuffer(bool without) override { m_bWithoutZBuffer = without; }
  // Animated and particle objects replace these.
  virtual float GetEffectStartTime() const { return 0.0f; }
  virtual void RestartEffect() {}

  C3dObjectType* GetType() const { return m_p3dType; }

protected:
  C3dObjectType* m_p3dType;  // not owned
  CString m_TextureName;
  CString m_SecondText;
  bool m_bTransparent = false;
  bool m_bWithoutZBuffer = false;
};
