#pragma once
// A country's banner on the map: a cloth of 2 x 40 vertices hanging from a thin black pole,
// showing the country's cell of the flag atlas. The effect "FX/Rippleflag.fx" ripples the
// cloth from the animation time and a weight in every vertex (the colour's lowest byte: 0 at
// the pole, 255 at the free end), so the pole side stays still.
//
// CFlagType is the "flagType" record of the interface files and owns the cloth shared by its
// flags; CFlagObject is one banner, made only by CQRVGraphics::CreateOnMapFlag. Each banner's
// time runs at a rate between 0 and 2 times real time that changes every frame in a cycle of 50
// speed factors of its own, drawn from the C library's rand(): the banners are interface only
// and never touch the game's generator.

#include <array>
#include <vector>

#include "engine/graphics/object3d.h"
#include "engine/graphics/objecttype.h"
#include "engine/graphics/primitivescontainer.h"
#include "game/country/countrytag.h"

namespace Windows {
struct ID3DXEffect;
struct IDirect3DIndexBuffer9;
struct IDirect3DVertexBuffer9;
}

class CDisplayWindow;
class CFlagTexturemap;
class CGraphicsSet;

struct SFlagClothVertex
{
  float x, y, z;
  float nx, ny, nz;   // left zero
  unsigned int color; // the ripple weight in the lowest byte
  float u, v;
};
static_assert(sizeof(SFlagClothVertex) == 36);

// The cloth of a flag of that size: 80 vertices (row i in 0..1, column j in 0..39 at 40 i + j)
// and 234 indices of 78 triangles.
std::vector<SFlagClothVertex> FlagClothVertices(float sizeX, float sizeY);
std::vector<unsigned short> FlagClothIndices();
// The whole degrees (0..359) of one ripple step: dt x 360 / factor reduced into a turn; 0 for a
// factor of 0 or an angle beyond floats.
int FlagRippleAngle(float dt, float factor);

class CFlagType : public C3dObjectType
{
public:
  static constexpr unsigned int CLOTH_FVF = 0x152;  // XYZ | NORMAL | DIFFUSE | TEX1
  static constexpr int VERTICES = 80, TRIANGLES = 78;

  explicit CFlagType(CGraphics& graphics);
  ~CFlagType() override;
  CFlagType(CFlagType const&) = delete;
  CFlagType& operator=(CFlagType const&) = delete;

  void Write(CWriter&) override {}
  // size = { x = .. y = .. }; the rest to the object type.
  void ReadMember(CReader& reader, int token) override;
  void InitForDevice(CGraphics& graphics) override;
  void DeInitForDevice(CGraphics& graphics) override;
  // Banners come only from CQRVGraphics::CreateOnMapFlag.
  C3dVisibleObject* Instantiate() override { return nullptr; }
  // The cloth with the current device state.
  void RenderCloth();

  float GetSizeX() const { return m_fSizeX; }
  float GetSizeY() const { return m_fSizeY; }
  int GetVertexCount() const { return m_nVertices; }

private:
  CGraphics* m_pGraphics;
  Windows::IDirect3DVertexBuffer9* m_pVertexBuffer = nullptr;
  Windows::IDirect3DIndexBuffer9* m_pIndexBuffer = nullptr;
  int m_nVertices = 0;
  int m_nTriangles = 0;
  float m_fSizeX = 4.0f;
  float m_fSizeY = 3.0f;
};

class CFlagObject : public C3dVisibleObject
{
public:
  static constexpr int FACTORS = 50;

  CFlagObject(CGraphics& graphics, CGraphicsSet& set, CDisplayWindow* window, CCountryTag const& country,
              CFlagType* type, CFlagTexturemap const& atlas);
  ~CFlagObject() override;
  CFlagObject(CFlagObject const&) = delete;
  CFlagObject& operator=(CFlagObject const&) = delete;

  // Cloth through the ripple effect, then the pole.
  void Render(CGraphics* graphics, Windows::IDirect3DDevice9* device, CMatrix4<float> const& matrix, float time,
              unsigned short state, Windows::IDirect3DTexture9* texture) override;
  // Banners cast no shadow.
  void RenderShadowPass(CGraphics*, bool) override {}
  // A frame's elapsed seconds.
  void AdvanceTime(float dt) override;

  float GetAnimationTime() const { return m_fAnimationTime; }
  int GetFactorCursor() const { return m_nCursor; }
  std::array<float, FACTORS> const& GetFactors() const { return m_Factors; }
  // (columns, rows, u, v) of the country's cell.
  std::array<float, 4> const& GetFlagCoords() const { return m_FlagCoords; }
  CCountryTag const& GetCountry() const { return m_Country; }

private:
  CFlagType* m_pFlagType;
  CGraphics* m_pGraphics;
  CGraphicsSet* m_pSet;
  CDisplayWindow* m_pWindow;
  CCountryTag m_Country;
  CPrimitivesContainer m_Pole;
  Windows::ID3DXEffect* m_pRipple = nullptr;  // the handler's
  char const* m_hTexture = nullptr;
  char const* m_hWorld = nullptr;
  char const* m_hTechnique = nullptr;
  char const* m_hFlagCoords = nullptr;
  char const* m_hAnimation = nullptr;
  CFlagTexturemap const& m_Atlas;
  float m_fAnimationTime = 0.0f;
  std::array<float, FACTORS> m_Factors{};
  int m_nCursor = 0;
  std::array<float, 4> m_FlagCoords{};
};
