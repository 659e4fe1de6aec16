#pragma once
// Sprites: 2D images of a `spriteType` definition. The type holds one texture with its frames
// side by side and one four-vertex quad shared by all instances, drawn through an effect whose
// techniques stand for the button states ("up", "over", "down", "disable"). A sprite is one
// instance on the screen: its state picks the frame and the technique; scale, rotation, alpha
// and tint apply when it is drawn; scroll areas cut it from its sides.
//
// A reference-counted type holds its texture only while an instance is active; a `norefcount`
// type loads it when it is prepared and keeps it until released.

#include "engine/foundation/color.h"
#include "engine/graphics/object2d.h"
#include "engine/graphics/objecttype.h"
#include "engine/graphics/primitivescontainer.h"
#include "platform/d3dxmath/d3dxmath.h"

class CSprite;

struct SSpriteVertex
{
  float x, y, z, u, v;
};

class CSpriteType : public C2dObjectType
{
public:
  static constexpr unsigned int FVF = 0x102;  // position and one texture coordinate set

  explicit CSpriteType(CGraphics& graphics);
  ~CSpriteType() override;

  void Write(CWriter&) override {}
  // noOfFrames, textureFile, defaultAnimationTime, effectFile, transparencecheck, clicksound,
  // allwaystransparent; the rest to the object type.
  void ReadMember(CReader& reader, int token) override;
  void InitForDevice(CGraphics& graphics) override;
  void DeInitForDevice(CGraphics& graphics) override;
  // Each active instance holds one texture reference (nothing for a norefcount type).
  void IncreaseReferenceCounter() override;
  // Never below zero: a decrease without a matching increase changes nothing.
  void DecreaseReferenceCounter() override;
  void OnLostDevice() override;
  void OnResetDevice() override;
  bool IntersectAt(CVector2<unsigned short> const& point, CVector2<short> const& position, float scale) const override;
  CVector2<int> GetTextureSize() override { return m_TextureSize; }
  // The pixel relative to the instance's top-left corner is transparent (points outside are).
  bool TransparenteAt(CVector2<short> const& point, unsigned short state) const override;
  // Only when the definition did not decide it.
  void TransparanceCheck(bool check) override;
  C2dObject* Instantiate(CVector2<unsigned short> screenSize) override;
  void SetAllwaysTransparent() override { m_bAllwaysTransparent = true; }
  // The scale in the matrix's last element; a frame argument of 0 or more fixes the frame
  // (n > 0 shows frame n - 1), a negative one keeps the state's frame.
  virtual void Render(CGraphics* graphics, Windows::IDirect3DDevice9* device, CMatrix4<float> const& matrix,
                      float time, unsigned short state, Windows::IDirect3DTexture9* texture, int frame);
  using C2dObjectType::Render;

  unsigned int GetNoOfFrames() const { return m_nFrames; }
  CString GetDefaultClickSound() const { return m_ClickSound; }
  void SetLowerRightCorner(unsigned short x, unsigned short y) { m_LowerRightCut = CVector2<unsigned short>(x, y); }
  void SetUpperLeftCorner(unsigned short x, unsigned short y) { m_UpperLeftCut = CVector2<unsigned short>(x, y); }
  // The quad is shared by the type's sprites: each draws with its own cuts, so a change of them
  // recomputes it.
  void UseCuts(CVector2<unsigned short> lowerRight, CVector2<unsigned short> upperLeft);
  void SetModulateColor(CColor const& colour) { m_ModulateColor = colour; }
  void SetAlpha(float alpha) { m_fAlpha = alpha; }
  // A new rotation recomputes the quad.
  void Rotate(float rotation);
  void CreateVertices();

  // What the last computation and draw left, for tests and tools.
  SSpriteVertex const* GetQuad() const { return m_Quad; }
  unsigned int GetCurrentFrame() const { return m_nCurrentFrame; }
  float GetFrameStep() const { return m_fFrameStep; }
  int GetTextureIndex() const { return m_nTextureIndex; }
  Windows::IDirect3DTexture9* GetLoadedTexture() const { return m_pTexture; }
  CString const& GetTextureFile() const { return m_TextureFile; }
  bool HasTransparenceCheck() const { return m_bTransparenceCheck; }

protected:
  void RecalculateVertices();
  void LoadTexture();

  CGraphics* m_pGraphics;
  CString m_EffectFile;
  CString m_TextureFile;
  unsigned int m_nFrames = 1;
  float m_fDefaultAnimationTime = 1.0f;
  float m_fRotation = 0.0f;
  CVector2<int> m_TextureSize;
  CVector2<unsigned short> m_LowerRightCut;
  CVector2<unsigned short> m_UpperLeftCut;
  CColor m_ModulateColor;
  char const* m_hTexture = nullptr;
  char const* m_hMatrix = nullptr;
  char const* m_hTechniques[4] = {};  // up, over, down, disable
  CPrimitivesContainer m_Vertices;
  SSpriteVertex m_Quad[4] = {};
  float m_fScale = 0.0f;  // -1 after the buffer is (re)created
  unsigned int m_nCurrentFrame = 0;
  float m_fFrameStep = 0.0f;
  Windows::IDirect3DTexture9* m_pTexture = nullptr;
  int m_nTextureIndex = -1;
  bool m_bTransparenceCheck = false;
  bool m_bTransparenceCheckDecided = false;
  float m_fAlpha = 1.0f;
  bool m_bAllwaysTransparent = false;
  CString m_ClickSound;
};

class CSprite : public C2dVisibleObject
{
public:
  CSprite(CVector2<unsigned short> screenSize, CSpriteType* type);
  // An active sprite gives its texture reference back.
  ~CSprite() override;

  CString GetDefaultClickSound() const override { return m_pType->GetDefaultClickSound(); }
  void SetAlpha(float alpha) override { m_fAlpha = alpha; }
  float GetAlpha() const { return m_fAlpha; }
  void TransparanceCheck(bool check) override { GetType()->TransparanceCheck(check); }
  // "down" for state 2, "over" for 3, "disable" for 4, else "up".
  void UpdateTechnique() override;
  void Render(CGraphics* graphics, Windows::IDirect3DDevice9* device, CMatrix4<float> const& matrix, float time,
              unsigned short state, Windows::IDirect3DTexture9* texture) override;
  // Each change of the active flag raises or lowers the type's counter once.
  void Activate() override;
  void Deactivate() override;
  void SetTime(float time) override { m_fTime = time; }
  float GetTime() const override { return m_fTime; }
  void SetState(unsigned short state) override { m_nState = state; }
  unsigned short GetState() const override { return m_nState; }
  void Rotate(float rotation) override { m_fSpriteRotation = rotation; }
  // The frame's size at the sprite's scale.
  CVector2<short> GetSize() override;
  void SetLowerRightCorner(unsigned short x, unsigned short y) override;
  void SetUpperLeftCorner(unsigned short x, unsigned short y) override;
  void Update() override;
  void SetAllwaysTransparent() override { GetType()->SetAllwaysTransparent(); }
  C2dObjectType* GetType() override { return m_pType; }

private:
  CSpriteType* m_pType;  // not owned
  float m_fTime = 0.0f;
  float m_fSpriteRotation = 0.0f;
  unsigned short m_nState = 0;
  CString m_AnimationName = "animated";
  CVector2<unsigned short> m_LowerRightCut;
  CVector2<unsigned short> m_UpperLeftCut;
  float m_fAlpha = 1.0f;
};
