#pragma once
// One object of a town scene: a mesh drawn with the highlight effect, under its plain technique
// or, while the mouse rests on it, under its glowing one.

#include "engine/graphics/object3d.h"

class CCityViewObject : public C3dVisibleObject
{
public:
  // Empty technique names take "NoGlow" and "TGlowAndTexture".
  CCityViewObject(C3dObjectType* type, CString const& technique, CString const& highlightTechnique);

  void SetHighlighted(bool highlighted) { m_bHighlighted = highlighted; }
  bool IsHighlighted() const { return m_bHighlighted; }
  // The effect's parameters are the render block's own; nothing to set per object.
  void ConfigureShader() override {}
  CString GetTec() override { return m_bHighlighted ? m_HighlightTechnique : m_Technique; }
  bool HasTec() override { return true; }

private:
  bool m_bHighlighted = false;
  CString m_Technique;
  CString m_HighlightTechnique;
};
