#pragma once
// The definition type behind every movement arrow (an `arrowType` block): ribbon width,
// the two colours, the ribbon's body texture and the arrow effect. The arrow parts
// (multipartarrow.h) read all their drawing from it; the type itself draws nothing and is
// never hit by the mouse.

#include "engine/foundation/color.h"
#include "engine/graphics/objecttype.h"

class CArrowType : public C3dObjectType
{
public:
  explicit CArrowType(CGraphics& graphics) : m_pGraphics(&graphics) {}
  // Gives back both texture holds.
  ~CArrowType() override;

  void Write(CWriter&) override {}
  // size, endAt, textureFile, color, colortwo, height, type, heading, bodytexture, effect;
  // the rest to the object type.
  void ReadMember(CReader& reader, int token) override;
  // Takes both textures and the effect, registered as "ArrowEffect".
  void InitForDevice(CGraphics& graphics) override;
  // Gives back both textures; the effect stays with the effect handler.
  void DeInitForDevice(CGraphics& graphics) override;
  void Render(CGraphics*, Windows::IDirect3DDevice9*, CMatrix4<float> const&, float, unsigned short,
              Windows::IDirect3DTexture9*) override
  {
  }
  CArray<CRenderBlock*>* GetRenderBlocks() override { return nullptr; }
  void SetUsedRenderBlocks(CArray<CRenderBlock*>*) override {}
  float LineIntersect(CVector3<float>, CVector3<float>, CVector3<float>&, bool) override { return -1.0f; }
  float GetClosest(CVector2<float>) override { return -1.0f; }

  float GetWidth() const { return m_fWidth; }
  CColor const& GetColor() const { return m_Color; }
  CColor const& GetAlternativeColor() const { return m_AlternativeColor; }
  // The body texture's name.
  CString const& GetTexture() const { return m_BodyTexture; }
  float GetEndAt() const { return m_fEndAt; }
  float GetHeading() const { return m_fHeading; }
  float GetHeight() const { return m_fHeight; }
  int GetKind() const { return m_nKind; }
  int GetTextureIndex() const { return m_nTextureIndex; }
  int GetBodyTextureIndex() const { return m_nBodyTextureIndex; }
  int GetEffectIndex() const { return m_nEffectIndex; }

private:
  void RemoveTextures();

  float m_fWidth = 0.0f;
  float m_fEndAt = 1.0f;  // kept; nothing draws with it
  CString m_TextureFile;  // loaded; nothing draws with it
  int m_nTextureIndex = -1;
  CColor m_Color;             // the effect's vSecondColor
  CColor m_AlternativeColor;  // the effect's vFirstColor
  CGraphics* m_pGraphics;
  Windows::IDirect3DDevice9* m_pDevice = nullptr;
  float m_fHeight = 0.0f;  // kept; nothing draws with it
  int m_nKind = 0;         // kept; nothing draws with it
  float m_fHeading = 0.2f;  // kept; nothing draws with it
  CString m_BodyTexture;
  int m_nBodyTextureIndex = -1;
  CString m_EffectFile;
  int m_nEffectIndex = -1;
};
