#pragma once
// Cornered tile sprites: interface frames of any size from one small texture. The corners keep
// their shape, the edges repeat along one axis and the middle along both; a frame narrower or
// lower than the texture shows no edges on that axis. The geometry belongs to the type and
// fits the sprite drawn last: each sprite pushes its size and tint into the type before it draws.

#include "engine/foundation/color.h"
#include "engine/graphics/object2d.h"
#include "engine/graphics/objecttype.h"
#include "engine/graphics/spritevertex.h"

class CCorneredTileSpriteType : public C2dObjectType
{
public:
  // Rectangles past this many vertices are dropped.
  static constexpr int MAX_VERTICES = 20000;

  explicit CCorneredTileSpriteType(CGraphics& graphics) : m_pGraphics(&graphics) {}
  ~CCorneredTileSpriteType() override;

  void Write(CWriter&) override {}
  // textureFile, noOfFrames, size, borderSize, effectFile; the rest to the object type.
  void ReadMember(CReader& reader, int token) override;
  void InitForDevice(CGraphics& graphics) override;
  void DeInitForDevice(CGraphics& graphics) override;
  // Fixed-function texturing in state 0 or without effect, else the effect's technique for the
  // state ("down" 2, "over" 3, "disable" 4, else "up").
  void Render(CGraphics* graphics, Windows::IDirect3DDevice9* device, CMatrix4<float> const& matrix, float time,
              unsigned short state, Windows::IDirect3DTexture9* texture) override;
  // Inside the type's current size, edges included.
  bool IntersectAt(CVector2<unsigned short> const& point, CVector2<short> const& position, float scale) const override;
  CVector2<int> GetTextureSize() override { return m_TextureSize; }
  bool TransparenteAt(CVector2<short> const&, unsigned short) const override { return false; }
  C2dObject* Instantiate(CVector2<unsigned short> screenSize) override;

  // Negative components become 0; a new size marks the vertices stale.
  void SetSize(CPoint<int> size);
  void SetModulateColor(CColor const& colour) { m_ModulateColor = colour; }
  CPoint<int> GetSize() const { return m_Size; }
  // The size its file gives, which a new sprite starts with: the current size is the last drawn
  // sprite's and follows every sprite of the type.
  CPoint<int> GetFileSize() const { return m_FileSize; }
  CPoint<int> GetBorderSize() const { return m_BorderSize; }
  // Builds the rectangles for the size and the state's frame.
  void InitSprite(Windows::IDirect3DDevice9* device, unsigned short state);
  // One rectangle as six vertices from index first, y negated (vertex y points up).
  static void AddRectangle(CVector2<float> x, CVector2<float> y, float depth, CSpriteVertex* vertices, int first,
                           CVector2<float> u, CVector2<float> v);

  CSpriteVertex const* GetVertices() const { return m_pVertices; }
  int GetVertexCount() const { return m_nVertices; }
  // For tests: the texture size without loading a texture.
  void SetTextureSize(CVector2<int> size) { m_TextureSize = size; }

private:
  CGraphics* m_pGraphics;
  CColor m_ModulateColor;
  CString m_TextureFile;
  unsigned int m_nFrames = 1;
  int m_nTextureIndex = -1;
  CVector2<int> m_TextureSize;
  CPoint<int> m_Size;
  CPoint<int> m_FileSize;
  CPoint<int> m_BorderSize;
  CSpriteVertex* m_pVertices = nullptr;  // owned
  int m_nVertices = 0;
  int m_nBuiltState = 0;  // -1: stale
  CString m_EffectFile;
  Windows::ID3DXEffect* m_pButtonEffect = nullptr;  // the effect handler's
  char const* m_hTexture = nullptr;
  char const* m_hMatrix = nullptr;
  Windows::IDirect3DTexture9* m_pTexture = nullptr;
};

class CCorneredTileSprite : public C2dVisibleObject
{
public:
  CCorneredTileSprite(CVector2<unsigned short> screen, CCorneredTileSpriteType* type);

  void Render(CGraphics* graphics, Windows::IDirect3DDevice9* device, CMatrix4<float> const& matrix, float time,
              unsigned short state, Windows::IDirect3DTexture9* texture) override;
  void SetState(unsigned short state) override { m_nState = state; }
  unsigned short GetState() const override { return m_nState; }
  void SetSize(CVector2<short> size) override { m_Size = size; }
  CVector2<short> GetSize() override { return m_Size; }
  void ConfigureType() override;
  // The top-left corner at p: translation (p.x - W/2, H/2 - p.y, -1).
  void MoveTo(CPoint<int> const& position) override;
  CVector2<float> GetScreenPosition() override;
  void SetLowerRightCorner(unsigned short, unsigned short) override {}
  void SetUpperLeftCorner(unsigned short, unsigned short) override {}
  C2dObjectType* GetType() override { return m_pType; }

private:
  CCorneredTileSpriteType* m_pType;  // not owned
  unsigned short m_nState = 0;
  CVector2<short> m_Size;
};
