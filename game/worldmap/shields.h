#pragma once
// A country's flag as a small emblem, in two kinds.
//
// The interface shield: a "maskedShieldType" record (CMaskedSpriteType) draws the country's
// atlas cell cut out by a mask image ("textureFile1", centred in the overlay) through an effect
// with the button states, then frames it with an overlay image ("textureFile2"). Each widget
// using the type holds a CShieldObject whose custom value is the country index.
//
// The map shield (CShield3dObject): a quad in the world showing the country's atlas cell. The
// unit-stack shape is a 1 x 0.7 flag facing the camera with a border quad behind it and a
// retreat look (super state 2) in which "gfx/interface/flag_retreat.tga" cuts the flag; the
// plain shape is a flat 5 x 3 flag. Drawing a map shield leaves the device state as it found it.
// The first map shield of a frame flushes the command stream (gNoShieldsYetInThisFrame, set by
// whoever draws the map at the start of each frame).

#include <array>

#include "engine/graphics/object3d.h"
#include "engine/graphics/spritetype.h"
#include "game/country/countrytag.h"
#include "game/map/templategraphics.h"

class CFlagTexturemap;
class CGraphicsSet;
class CShieldObject;

extern bool gNoShieldsYetInThisFrame;

// Position, atlas coordinate and retreat-image coordinate (XYZ | TEX2).
struct SShieldSpriteVertex
{
  float x, y, z;
  float u, v;
  float u2, v2;
};
static_assert(sizeof(SShieldSpriteVertex) == 28);

class CMaskedSpriteType : public CSpriteType
{
public:
  static constexpr unsigned int FVF = 0x202;  // XYZ | TEX2

  CMaskedSpriteType(CGraphics& graphics, CFlagTexturemap const& atlas);
  ~CMaskedSpriteType() override;

  // textureFile1 (the mask), textureFile2 (the overlay), effectFile; the rest to the sprite type.
  void ReadMember(CReader& reader, int token) override;
  // Loads mask and overlay, takes their sizes and the effect's handles.
  void InitForDevice(CGraphics& graphics) override;
  void DeInitForDevice(CGraphics&) override {}
  // Only count: mask and overlay stay loaded from InitForDevice on.
  void IncreaseReferenceCounter() override { ++m_nReferenceCounter; }
  void DecreaseReferenceCounter() override
  {
    if (m_nReferenceCounter > 0)
      --m_nReferenceCounter;
  }
  // Strictly inside the overlay.
  bool IntersectAt(CVector2<unsigned short> const& point, CVector2<short> const& position, float) const override;
  CVector2<int> GetTextureSize() override { return m_OverlaySize; }
  // The flag where the mask is opaque, else the overlay's alpha; a point outside the mask goes
  // to the overlay test.
  bool TransparenteAt(CVector2<short> const& point, unsigned short state) const override;
  C2dObject* Instantiate(CVector2<unsigned short> size) override;
  // The masked flag of the given atlas cell (flagCoords: columns, rows, u, v) in the state's
  // technique.
  void RenderMasked(CGraphics* graphics, Windows::IDirect3DDevice9* device, CMatrix4<float> const& matrix,
                    Windows::IDirect3DTexture9* atlas, CVector4<float> const& flagCoords, int state);

  // The technique of a state: 2 "down", 3 "over", 4 "disable", else "tec0".
  static char const* TechniqueOf(int state);
  // ((overlay - mask) / 2) truncated.
  CVector2<int> MaskOffset() const;
  CVector2<int> GetMaskSize() const { return m_MaskSize; }
  CVector2<int> GetOverlaySize() const { return m_OverlaySize; }
  Windows::IDirect3DTexture9* GetOverlayTexture() const;
  CFlagTexturemap const& GetAtlas() const { return m_Atlas; }
  // The quad of the last RenderMasked, for tests.
  std::array<SShieldSpriteVertex, 4> const& GetLastQuad() const { return m_LastQuad; }
  char const* GetLastTechnique() const { return m_pLastTechnique; }

  // For tests: the images as given, without a device.
  void SetImages(Windows::IDirect3DTexture9* mask, CVector2<int> maskSize, Windows::IDirect3DTexture9* overlay,
                 CVector2<int> overlaySize);

private:
  // The alpha at a pixel of the texture's top level (DXT3 or 32-bit); 0 outside it.
  static unsigned int AlphaAt(Windows::IDirect3DTexture9* texture, int x, int y);

  CGraphics& m_Graphics;
  CString m_MaskFile;
  CString m_OverlayFile;
  CVector2<int> m_MaskSize;
  CVector2<int> m_OverlaySize;
  mutable CVector2<int> m_MaskOffset;
  CString m_MaskedEffectFile;
  int m_nMaskTexture = -1;
  int m_nOverlayTexture = -1;
  Windows::IDirect3DTexture9* m_pMaskTexture = nullptr;     // the handler's, or a test's
  Windows::IDirect3DTexture9* m_pOverlayTexture = nullptr;  // the handler's, or a test's
  Windows::ID3DXEffect* m_pMaskedEffect = nullptr;          // the handler's
  char const* m_hTex0 = nullptr;
  char const* m_hTex1 = nullptr;
  char const* m_hWorldViewProjection = nullptr;
  char const* m_hFlagCoords = nullptr;
  CFlagTexturemap const& m_Atlas;
  std::array<SShieldSpriteVertex, 4> m_LastQuad{};
  char const* m_pLastTechnique = nullptr;
};

class CShieldObject : public CSprite
{
public:
  CShieldObject(CGraphics& graphics, CMaskedSpriteType* type, CFlagTexturemap const& atlas,
                CVector2<unsigned short> const& size);

  // The masked flag, then the overlay.
  void Render(CGraphics* graphics, Windows::IDirect3DDevice9* device, CMatrix4<float> const& matrix, float time,
              unsigned short state, Windows::IDirect3DTexture9* texture) override;
  // A country index; one outside the country database shows no country.
  void SetCustomValue(int value) override;
  int GetCustomValue() override { return m_Country.GetIndex(); }
  CMaskedSpriteType* GetMaskedType() const { return m_pMaskedType; }
  CCountryTag const& GetCountry() const { return m_Country; }

private:
  CMaskedSpriteType* m_pMaskedType;
  CGraphics& m_Graphics;
  CCountryTag m_Country;
  int m_nOverlayWidth;
  int m_nOverlayHeight;
  CFlagTexturemap const& m_Atlas;
};

class CShield3dObject : public C3dVisibleObject
{
public:
  static constexpr char const* RETREAT_TEXTURE = "gfx/interface/flag_retreat.tga";

  // unitFlag: the unit-stack shape (which loads the retreat image).
  CShield3dObject(CGraphics& graphics, CFlagTexturemap const& atlas, C3dObjectType* type, bool unitFlag);
  ~CShield3dObject() override;
  CShield3dObject(CShield3dObject const&) = delete;
  CShield3dObject& operator=(CShield3dObject const&) = delete;

  // Keeps the country and fills the quads from its atlas cell.
  void SetCountryTag(CCountryTag const& tag);
  void Render(CGraphics* graphics, Windows::IDirect3DDevice9* device, CMatrix4<float> const& matrix, float time,
              unsigned short state, Windows::IDirect3DTexture9* texture) override;

  CCountryTag const& GetCountry() const { return m_Country; }
  bool IsUnitFlag() const { return m_bUnitFlag; }
  bool HasRetreatTexture() const { return m_nRetreatTexture >= 0; }
  std::array<SShieldSpriteVertex, 4> const& GetFlagQuad() const { return m_Flag; }
  std::array<SShieldSpriteVertex, 4> const& GetBorderQuad() const { return m_Border; }
  // Whether the last draw showed the retreat look.
  bool DrewRetreatLook() const { return m_bDrewRetreat; }

private:
  CGraphics& m_Graphics;
  CFlagTexturemap const& m_Atlas;
  CCountryTag m_Country;
  bool m_bUnitFlag;
  int m_nRetreatTexture = -1;
  std::array<SShieldSpriteVertex, 4> m_Flag{};
  std::array<SShieldSpriteVertex, 4> m_Border{};
  bool m_bDrewRetreat = false;
};

// A unit's shield on the map as the province templates see it: a unit-stack CShield3dObject
// in the flag set, attached to the province.
class CMapStackShield : public TStackShield
{
public:
  explicit CMapStackShield(CShield3dObject* shield) : m_pShield(shield) {}

  void SetTranslation(CVector3<float> const& position) override;
  void SetSuperState(int state) override;
  void Deactivate() override;
  CShield3dObject* GetObject() const { return m_pShield; }

private:
  CShield3dObject* m_pShield;  // belongs to the flag set
};
