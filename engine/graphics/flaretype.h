#pragma once
// Gun smoke, muzzle flashes and fire: swarms of point sprites. A flare type (a `flareType` or
// `gunSmoke` block) owns up to 25 textures and one vertex buffer of positions shared by all its
// particle objects (particleobject.h); each object uploads its sprites and draws them through
// the type, additively or with inverted-source blending, the sprites spread over the textures
// in equal groups that rotate with the object's frame.
//
// The Direct3D layer keeps the point-sprite states without applying them, so the sprites show
// as plain points of D3DRS_POINTSIZE pixels.

#include <cstdint>
#include <vector>

#include "engine/graphics/lostdeviceinterface.h"
#include "engine/graphics/objecttype.h"

namespace Windows {
struct IDirect3DVertexBuffer9;
}

// One particle: thirteen 32-bit words. The type reads position, velocity and size; colour
// and the spare words belong to the owner.
struct POINTSPRITE
{
  float x = 0.0f, y = 0.0f, z = 0.0f;
  uint32_t colour = 0;
  float vx = 0.0f, vy = 0.0f, vz = 0.0f;
  float spare[3] = {};
  float size = 0.0f;
  float spare2[2] = {};
};
static_assert(sizeof(POINTSPRITE) == 13 * 4);

class CFlareType : public C3dObjectType, public CLostDeviceInterface
{
public:
  static constexpr int MAX_TEXTURES = 25;
  static constexpr int BUILT_IN_SPRITES = 100;

  // Registers with the current graphics owner as a device-loss listener.
  CFlareType();
  ~CFlareType() override;

  void Write(CWriter&) override {}
  // textureFile (a list of names), nr (read and ignored); the rest to the object type. Every
  // key forgets the uploaded particles.
  void ReadMember(CReader& reader, int token) override;
  // Loads the textures, the first 25 names when there are more.
  void InitForDevice(CGraphics& graphics) override;
  void DeInitForDevice(CGraphics& graphics) override;
  // The type drawn by itself: its built-in sprites drift and are drawn.
  void Render(CGraphics* graphics, Windows::IDirect3DDevice9* device, CMatrix4<float> const& matrix, float time,
              unsigned short state, Windows::IDirect3DTexture9* texture) override;
  // Releases the vertex buffer; the next upload makes a new one.
  void OnLostDevice() override;
  void OnResetDevice() override {}
  // A particle object of this type, owned by the caller.
  C3dVisibleObject* Instantiate() override;
  void SetUsedRenderBlocks(CArray<CRenderBlock*>*) override {}
  bool IsInFrustum(CMatrix4<float> const&, CDisplayWindow*) override { return true; }

  // Copies the sprites' positions into the vertex buffer, growing it to the largest count seen.
  void UpdateParticles(std::vector<POINTSPRITE>* particles, float progress, float spread);
  // The uploaded positions as points, one equal group per texture, group i with texture
  // (frame + i) mod the texture count; the remainder is not drawn. Nothing without a vertex
  // buffer or a texture.
  void Render(CGraphics* graphics, Windows::IDirect3DDevice9* device, CMatrix4<float> const& matrix, float time,
              unsigned short state, Windows::IDirect3DTexture9* texture, std::vector<POINTSPRITE> const& particles,
              int frame);
  void SetInvsrcColor(bool inverted) { m_bInvSrcColor = inverted; }
  bool IsInvsrcColor() const { return m_bInvSrcColor; }

  // The textures drawn with: the names, at most 25.
  int GetTextureCount() const { return m_nTextureCount; }
  Windows::IDirect3DTexture9* GetTextureSlot(int slot) const { return slot >= 0 && slot < MAX_TEXTURES ? m_Textures[slot] : nullptr; }
  unsigned int GetParticleCount() const { return m_nParticleCount; }
  int GetCapacity() const { return m_nCapacity; }
  Windows::IDirect3DVertexBuffer9* GetVertexBuffer() const { return m_pVertexBuffer; }

private:
  // Writes count positions from the sprites into the buffer (locked with discard).
  bool WritePositions(POINTSPRITE const* sprites, unsigned int count);
  Windows::IDirect3DDevice9* Device() const;

  CGraphics* m_pGraphics = nullptr;
  int m_nTextureCount = 0;
  Windows::IDirect3DTexture9* m_Textures[MAX_TEXTURES] = {};
  Windows::IDirect3DVertexBuffer9* m_pVertexBuffer = nullptr;
  POINTSPRITE m_Sprites[BUILT_IN_SPRITES];
  unsigned int m_nParticleCount = 0xFFFFFFFFu;  // all bits: nothing uploaded
  bool m_bInvSrcColor = false;
  int m_nCapacity = 0;
};
