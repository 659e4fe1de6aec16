#pragma once
// One placed copy of an animated model: a unit figure's pose or a map decoration. It runs its
// own clock (a start offset in [0, 5) seconds drawn from the record's generator, so copies do
// not move in step), draws with its texture or with three country colours over a colour mask,
// and carries extra objects (particle emitters and the like) on named locators, which follow
// the locator frame by frame and restart their effect when the model shows its effect start
// frame. A play-once copy removes itself from its set at the last frame and is then deleted by
// the graphics owner's run-once list.

#include <utility>

#include "engine/foundation/array.h"
#include "engine/foundation/color.h"
#include "engine/graphics/object3d.h"
#include "platform/d3dxmath/d3dxtypes.h"

class CGraphics;
class CMvlaType;
class CTextureHandler;

// The particles started on an extra object when it is attached.
enum EExtraAvatarEffect : int
{
  EXTRA_EFFECT_GUN_SMOKE = 0,         // particle effect 1, 72 sprites
  EXTRA_EFFECT_BURST = 1,             // particle effect 2, 72 sprites
  EXTRA_EFFECT_NONE = 2,              // nothing started
  EXTRA_EFFECT_NAVAL_SMOKE_SMALL = 4, // particle effect 6, 3 sprites
  EXTRA_EFFECT_NAVAL_SMOKE = 5,       // particle effect 5, 48 sprites
};

class CMvlaObject : public C3dVisibleObject
{
public:
  CMvlaObject(CGraphics& graphics, CMvlaType* type, CTextureHandler* textures);
  ~CMvlaObject() override;

  // ConfigureType, then the record's coloured or plain draw; the texture argument is unused.
  void Render(CGraphics* graphics, Windows::IDirect3DDevice9* device, CMatrix4<float> const& matrix, float time,
              unsigned short state, Windows::IDirect3DTexture9* texture) override;
  void RenderShadowPass(CGraphics* graphics, bool flag) override;
  // The first activation takes a record reference (uploading the model) and the textures.
  void Activate() override;
  void Deactivate() override;
  // Holds until the graphics owner's next frame begins.
  void SetTime(float time) override { m_fTime = time; }
  // Clock, frame, matrix into the record; the play-once end; the extra objects placed.
  void ConfigureType() override;
  // The plain texture's name; while active the hold moves from the old texture to the new.
  bool SetTexture(CString const& name) override;
  void PlayOnce(unsigned int) override { m_bPlayOnce = true; }
  float GetEffectStartTime() const override;

  bool HasLocatorForFistFrame(CString const& locator) const;
  // Stores each as (red, green, blue, 1) and draws coloured from now on; call it before the
  // object becomes active so that the colour textures are taken.
  void SetColors(CColor const& first, CColor const& second, CColor const& third);
  // Only when the current frame holds the locator: the object moves under this one and, when
  // it is a particle object, the effect's particles start on it; otherwise it is left as it is
  // and not kept.
  void AddExtraObject(CString const& locator, C3dVisibleObject* object, EExtraAvatarEffect effect);
  C3dVisibleObject* GetExtraObject(CString const& locator) const;

  CMvlaType* GetModelType() const { return m_pModelType; }
  float GetStartOffset() const { return m_fStartOffset; }
  float GetCurrentTime() const { return m_fTime; }
  bool IsColored() const { return m_bColored; }
  bool IsPlayOnce() const { return m_bPlayOnce; }
  Windows::IDirect3DTexture9* GetPlainTexture() const { return m_pTexture; }
  Windows::IDirect3DTexture9* GetColorMaskTexture() const { return m_pColorMaskTexture; }
  // The mask's name for a texture: the first ".tga" becomes "_col", then "or.tga" follows.
  static CString ColorMaskName(CString const& texture);

  static int _nRefCount;  // live instances

private:
  void AddTexture();
  void RemoveTexture();

  CMvlaType* m_pModelType;
  CArray<std::pair<CString, C3dVisibleObject*>> m_ExtraObjects;  // owned
  CGraphics& m_Graphics;
  float m_fStartOffset;
  float m_fTime = 0.0f;
  CTextureHandler* m_pTextureHandler;
  bool m_bPlayOnce = false;
  int m_nLastFrame = 0;
  Windows::IDirect3DTexture9* m_pTexture = nullptr;
  bool m_bHoldsTexture = false;  // a hold on m_TextureName in the own handler
  Windows::D3DXVECTOR4 m_Colors[3];
  bool m_bColored = false;
  int m_nBaseTexture = -1;
  Windows::IDirect3DTexture9* m_pBaseTexture = nullptr;
  int m_nColorMaskTexture = -1;
  Windows::IDirect3DTexture9* m_pColorMaskTexture = nullptr;
};
