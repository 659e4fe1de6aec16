#pragma once
// The definition type behind `mapTextType`: a 3D type whose instances are texts placed on the
// map. It only lends its instances the owner's texture handler; reading and instancing are the
// 3D type's.
#include "engine/graphics/objecttype.h"

class CEffectHandler;

class CMapTextType : public C3dObjectType
{
public:
  CMapTextType(CGraphics& graphics, CEffectHandler* effects) : m_pGraphics(&graphics), m_pEffectHandler(effects) {}

  void Write(CWriter&) override {}
  void InitForDevice(CGraphics& graphics) override;
  void DeInitForDevice(CGraphics&) override {}
  void SetUsedRenderBlocks(CArray<CRenderBlock*>*) override {}
  void Render(CGraphics*, Windows::IDirect3DDevice9*, CMatrix4<float> const&, float, unsigned short,
              Windows::IDirect3DTexture9*) override
  {
  }

  CGraphics* GetGraphics() const { return m_pGraphics; }
  CTextureHandler* GetTextureHandler() const { return m_pTextureHandler; }

private:
  CGraphics* m_pGraphics;
  CEffectHandler* m_pEffectHandler;
};
