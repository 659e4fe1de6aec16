/*
 * Overrides the drawing, placement, text, animation and tree operations of CGraphicalObject with
 * empty bodies and fixed answers. The class adds no data of its own, so one instance can stand in
 * for many objects at once and no call here alters a later answer. Setters drop their arguments:
 * after SetScale(2) GetScale still gives 1. Getters that return pointers answer null, which ends a
 * walk through children or siblings, so those results still need a test before use.
 */
#pragma once
// The null graphical object stands where an object is asked for and there is none: every
// operation answers a neutral value and changes nothing, so callers need no null checks.

#include "engine/graphics/graphicalobject.h"

class CNullGraphicalObject : public CGraphicalObject
{
public:
  CNullGraphicalObject() = default;

  void Render(CGraphics*, Windows::IDirect3DDevice9*, CMatrix4<float> const&, float, unsigned short,
              Windows::IDirect3DTexture9*) override
  {
  }
  void RenderShadowPass(CGraphics*, bool) override {}
  // A null pointer, not an empty list, so a caller has to test it before iterating.
  CArray<CRenderBlock*>* GetRenderBlocks() override { return nullptr; }
  void Activate() override {}
  void Deactivate() override {}
  // Stays false even after Activate.
  bool IsActive() const override { return false; }
  void SetGraphicsSet(CGraphicsSet*) override {}
  CGraphicsSet* GetGraphicsSet() override { return nullptr; }
  void SetRenderMask(unsigned int) override {}
  unsigned int GetRenderMask() const override { return 0; }
  // The negative answer means no hit, and the hit point passed by reference is left as the caller
  // had it.
  float IntersectDistance(CVector2<float>, CMatrix4<float> const&, CVector3<float>, CVector3<float>&, bool) override
  {
    return -1.0f;
  }
  void SetTime(float) override {}
  float GetTime() const override { return 0.0f; }
  void SetState(unsigned short) override {}
  void SetSuperState(short) override {}
  short GetSuperState() override { return -1; }
  unsigned short GetState() const override { return 0; }
  void ConfigureType() override {}
  void SetProperties(CPropertyMap const&) override {}
  void AttachTo(CGraphicalObject*) override {}
  // Reports success although AttachTo never links anything, so a caller that checks the result
  // carries on.
  bool Detach() override { return true; }
  void SetPrevious(CGraphicalObject*) override {}
  void SetChild(CGraphicalObject*) override {}
  void SetSiblings(CGraphicalObject*) override {}
  void SetNullSiblings() override {}
  void Move(CVector3<float> const&) override {}
  void Rotate(float, float, float) override {}
  void SetXRotate(float) override {}
  void SetYRotate(float) override {}
  void SetZRotate(float) override {}
  void SetScale(float) override {}
  // One is the neutral factor; a zero here would collapse any product it entered.
  float GetScale() const override { return 1.0f; }
  void SetWorldMatrix(float, float, float, CVector3<float> const&) override {}
  void SetWorldMatrix(CMatrix4<float> const&) override {}
  void MultiplyWorldMatrix(CMatrix4<float> const&) override {}
  void UpdateAbsoluteMatrix() override {}
  void SetP(float) override {}
  float GetP() const override { return 0.0f; }
  void AdvanceTime(float) override {}
  int GetHighLightColor() override { return 0; }
  // False tells the caller that the texture was not taken.
  bool SetTexture(CString const&) override { return false; }
  void MoveTo(CPoint<int> const&) override {}
  void MoveRelative(CPoint<int> const&) override {}
  CVector2<float> GetScreenPosition() override { return CVector2<float>(0.0f, 0.0f); }
  void Rotate(float) override {}
  CVector2<short> GetSize() override { return CVector2<short>(0, 0); }
  void SetLowerRightCorner(unsigned short, unsigned short) override {}
  void SetUpperLeftCorner(unsigned short, unsigned short) override {}
  void SetText(CGraphics*, CString const&, CString const&, CString const&, unsigned short, unsigned short,
               CVector2<unsigned int>, FontFormatting, bool) override
  {
  }
  void SetTextData(CString const&, CString const&, CString const&, unsigned int, unsigned int, CVector2<unsigned int>,
                   FontFormatting, bool) override
  {
  }
  void SetText(CGraphics&, CString const&, CFont*, FontFormatting) override {}
  void SetText(CGraphics&, CList<CTextBlock*>) override {}
  void UpdateTextSprite() override {}
  void Update() override {}
  void SetSize(CVector2<short>) override {}
  void PlayOnce(unsigned int) override {}
  bool PlayOnce(CString const&) override { return false; }
  void SetHighLightColor(int) override {}
  void SetModulateColor(CColor const&, bool) override {}
  CColor GetModulateColor() const override { return CColor(); }
  // True even though SetModulateColor is ignored; the colour that goes with it is a default-built
  // CColor.
  bool IsModulate() const override { return true; }
  // Both corners are equal default vectors, so the box has no extent.
  CVector4<float> GetBoundingMaxBox() override { return CVector4<float>(); }
  CVector4<float> GetBoundingMinBox() override { return CVector4<float>(); }
  bool SetAnimation(CString const&, bool) override { return false; }
  bool IsTransparent() const override { return false; }
  void SetTransparent(bool) override {}
  void SetAllwaysTransparent() override {}
  bool IsRenderedWithoutZBuffer() const override { return false; }
  void IsRenderedWithoutZBuffer(bool) override {}
  // This getter answers true while the test against a window below answers false, so the result
  // depends on which of the two is asked.
  bool GetInFrustum() const override { return true; }
  bool IsInFrustum(CDisplayWindow*) override { return false; }
  void SetInFrustum(bool) override {}
  // The argument is dropped: the result is a default matrix, not the one passed in.
  CMatrix4<float> ApplyRotation(CMatrix4<float> const&) override { return CMatrix4<float>(); }
  void SetCustomValue(int) override {}
  int GetCustomValue() override { return -1; }

  // These carry no override keyword, so the compiler does not check them against the base. If a
  // base signature changes, a function here would silently become a new one.
  virtual CGraphicalObject* GetChild() { return nullptr; }
  virtual CGraphicalObject* GetSiblings() { return nullptr; }
  virtual CGraphicalObject* GetPrevious() { return nullptr; }
  // One shared identity each.
  virtual CMatrix4<float> const& GetWorldMatrix() const;
  // Returned by reference, so the matrix has to outlive the call. The setter below ignores its
  // argument and leaves the shared identity as it is.
  virtual CMatrix4<float> const& GetAbsoluteWorldMatrix() const;
  virtual void SetAbsoluteWorldMatrix(CMatrix4<float> const&) {}
  virtual void SetBlendColor(int, bool, bool) {}
};

// The one null object of the program.
extern CNullGraphicalObject s_NullGraphicalObject;
