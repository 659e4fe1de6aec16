/*
 * Loads flare textures, uploads particle positions to a vertex buffer and draws them as blended
 * points. UpdateParticles fills the buffer and the longer Render draws from it, taking only the
 * number of points and the first size from the list it is given. Because the buffer is shared, a
 * particle object must draw before another one uploads. Losing the device drops the buffer but not
 * the textures, and the next non-empty upload builds it again.
 */
#include "engine/graphics/flaretype.h"

#include <algorithm>
#include <cstring>

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/reader.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/particleobject.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/primitives.h"
#include "platform/d3d9/standardtexture.h"

using namespace Windows;

namespace
{
// Locking with discard needs a dynamic buffer, and Direct3D does not allow those in the managed
// pool. That is why the buffer lives in the default pool and must be released before a device
// reset.
constexpr DWORD kParticleUsage = D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC | D3DUSAGE_POINTS;  // 0x248
// Three floats, which is exactly one D3DFVF_XYZ vertex.
constexpr UINT kPositionBytes = 12;

// SetRenderState takes a DWORD, and float states expect the float's bit pattern in it: 2.0f must
// arrive as 0x40000000, while a plain cast would pass 2.
DWORD FloatBits(float value)
{
  DWORD bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}
}  // namespace

CFlareType::CFlareType()
{
  if (CGraphics::_pGraphics != nullptr)
    CGraphics::_pGraphics->AddLostDeviceInterface(this);
}

CFlareType::~CFlareType()
{
  if (CGraphics::_pGraphics != nullptr)
    CGraphics::_pGraphics->RemoveLostDeviceInterface(this);
  for (IDirect3DTexture9*& texture : m_Textures)
    if (texture != nullptr)
    {
      texture->Release();
      texture = nullptr;
    }
  if (m_pVertexBuffer != nullptr)
    m_pVertexBuffer->Release();
}

void CFlareType::ReadMember(CReader& reader, int token)
{
  m_nParticleCount = 0xFFFFFFFFu;
  switch (token)
  {
  case KW_textureFile:
  {
    CString name;
    reader.Read(name, false);
    m_TextureFiles.Add(name);
    // The name list may grow past the texture array, but this count may not: 30 names give 25, so
    // loops up to it stay inside m_Textures.
    m_nTextureCount = std::min(m_TextureFiles.GetSize(), MAX_TEXTURES);
    break;
  }
  case KW_nr:
  {
    int ignored = 0;
    reader.Read(ignored);
    break;
  }
  default:
    CObjectType::ReadMember(reader, token);
  }
}

void CFlareType::InitForDevice(CGraphics& graphics)
{
  m_nParticleCount = 0xFFFFFFFFu;
  m_pGraphics = &graphics;
  if (m_TextureFiles.GetSize() > MAX_TEXTURES)
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR)
      << "Flare type \"" << m_Name << "\" names " << m_TextureFiles.GetSize() << " textures; the first "
      << MAX_TEXTURES << " are used.";
  for (int i = 0; i < m_nTextureCount; ++i)
  {
    // A second initialisation would otherwise leak the texture loaded by the first.
    if (m_Textures[i] != nullptr)
    {
      m_Textures[i]->Release();
      m_Textures[i] = nullptr;
    }
    D3DXIMAGE_INFO info{};
    // Managed textures survive a device reset, so OnLostDevice has no need to touch them.
    D3DXCreateTextureFromFileExA(graphics.GetDevice(), m_TextureFiles[i].GetCharPtr(), D3DX_DEFAULT, D3DX_DEFAULT,
                                 D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, &info,
                                 nullptr, &m_Textures[i]);
  }
}

void CFlareType::DeInitForDevice(CGraphics&)
{
  for (int i = 0; i < m_nTextureCount; ++i)
    if (m_Textures[i] != nullptr)
    {
      m_Textures[i]->Release();
      // Cleared so that neither the destructor nor a later InitForDevice releases it again.
      m_Textures[i] = nullptr;
    }
}

void CFlareType::OnLostDevice()
{
  if (m_pVertexBuffer != nullptr)
    m_pVertexBuffer->Release();
  // The capacity keeps its old value here. Both Render methods test the buffer first, and
  // UpdateParticles sets the capacity again when it creates one.
  m_pVertexBuffer = nullptr;
}

C3dVisibleObject* CFlareType::Instantiate()
{
  // The graphics owner given at initialisation comes first; the global one serves a type that has
  // not been initialised yet.
  CGraphics* graphics = m_pGraphics != nullptr ? m_pGraphics : CGraphics::_pGraphics;
  if (graphics == nullptr)
    return nullptr;
  return new CParticleObject(*graphics, this, &graphics->GetTextureHandler());
}

IDirect3DDevice9* CFlareType::Device() const
{
  CGraphics* graphics = m_pGraphics != nullptr ? m_pGraphics : CGraphics::_pGraphics;
  return graphics != nullptr ? graphics->GetDevice() : nullptr;
}

bool CFlareType::WritePositions(POINTSPRITE const* sprites, unsigned int count)
{
  // A zero count has to stop here, because Direct3D reads a lock size of 0 as the whole buffer.
  if (m_pVertexBuffer == nullptr || count == 0)
    return false;
  void* data = nullptr;
  // Discard hands out fresh memory, so there is no wait for draws still using the old contents.
  // The caller must keep count within the capacity.
  if (FAILED(m_pVertexBuffer->Lock(0, count * kPositionBytes, &data, D3DLOCK_DISCARD)) || data == nullptr)
    return false;
  auto* out = static_cast<float*>(data);
  for (unsigned int i = 0; i < count; ++i)
  {
    out[3 * i] = sprites[i].x;
    out[3 * i + 1] = sprites[i].y;
    out[3 * i + 2] = sprites[i].z;
  }
  m_pVertexBuffer->Unlock();
  return true;
}

void CFlareType::UpdateParticles(std::vector<POINTSPRITE>* particles, float, float)
{
  IDirect3DDevice9* device = Device();
  if (particles == nullptr || device == nullptr)
    return;
  unsigned int const n = static_cast<unsigned int>(particles->size());
  // Grows to exactly the new count and never shrinks: uploads of 50, 80 and 60 leave room for 50,
  // 80 and 80. A failed creation leaves a null buffer with capacity 0.
  if (m_pVertexBuffer != nullptr && n > static_cast<unsigned int>(m_nCapacity))
  {
    m_pVertexBuffer->Release();
    m_pVertexBuffer = nullptr;
    if (FAILED(device->CreateVertexBuffer(n * kPositionBytes, kParticleUsage, D3DFVF_XYZ, D3DPOOL_DEFAULT,
                                          &m_pVertexBuffer, nullptr)))
      m_pVertexBuffer = nullptr;
    m_nCapacity = m_pVertexBuffer != nullptr ? static_cast<int>(n) : 0;
  }
  m_nParticleCount = n;
  // Covers the first upload, the first one after a device loss, and a second try when growing has
  // just failed.
  if (m_pVertexBuffer == nullptr && n > 0)
  {
    if (FAILED(device->CreateVertexBuffer(n * kPositionBytes, kParticleUsage, D3DFVF_XYZ, D3DPOOL_DEFAULT,
                                          &m_pVertexBuffer, nullptr)))
      m_pVertexBuffer = nullptr;
    m_nCapacity = m_pVertexBuffer != nullptr ? static_cast<int>(n) : 0;
  }
  if (m_pVertexBuffer != nullptr)
    WritePositions(particles->data(), n);
}

void CFlareType::Render(CGraphics*, IDirect3DDevice9* device, CMatrix4<float> const&, float, unsigned short,
                        IDirect3DTexture9*, std::vector<POINTSPRITE> const& particles, int frame)
{
  // Without textures there are no groups to spread the sprites over.
  if (m_pVertexBuffer == nullptr || m_nTextureCount <= 0 || device == nullptr)
    return;
  // Depth writes are off so that overlapping sprites blend instead of hiding one another.
  device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  // ONE adds the sprite to the picture; INVSRCCOLOR first scales the picture by one minus the
  // sprite's colour. The source factor is not set here, so the one in force applies.
  device->SetRenderState(D3DRS_DESTBLEND, m_bInvSrcColor ? D3DBLEND_INVSRCCOLOR : D3DBLEND_ONE);
  device->SetRenderState(D3DRS_POINTSPRITEENABLE, 1);
  device->SetRenderState(D3DRS_POINTSCALEENABLE, 1);
  // One size serves the whole draw, taken from the first sprite.
  device->SetRenderState(D3DRS_POINTSIZE, FloatBits(particles.empty() ? 3.0f : particles.front().size));
  device->SetRenderState(D3DRS_POINTSIZE_MIN, FloatBits(0.0f));
  device->SetRenderState(D3DRS_POINTSCALE_A, FloatBits(2.0f));
  device->SetRenderState(D3DRS_POINTSCALE_B, FloatBits(2.0f));
  device->SetRenderState(D3DRS_POINTSCALE_C, FloatBits(2.0f));
  device->SetStreamSource(0, m_pVertexBuffer, 0, kPositionBytes);
  device->SetFVF(D3DFVF_XYZ);
  // Never more points than the buffer holds.
  unsigned int n = static_cast<unsigned int>(particles.size());
  n = std::min(n, static_cast<unsigned int>(m_nCapacity));
  // With 103 points and 4 textures each group has 25, so 100 are drawn. With 10 points and 25
  // textures the group is 0 and nothing is drawn.
  unsigned int const group = n / static_cast<unsigned int>(m_nTextureCount);
  // A negative frame would wrap to a huge number in the unsigned sum below, so it counts as 0.
  unsigned int const start = static_cast<unsigned int>(frame < 0 ? 0 : frame);
  if (group > 0)
    for (int i = 0; i < m_nTextureCount; ++i)
    {
      // With 4 textures and frame 5, groups 0 to 3 take textures 1, 2, 3 and 0.
      device->SetTexture(0, m_Textures[(start + static_cast<unsigned int>(i)) % static_cast<unsigned int>(m_nTextureCount)]);
      device->DrawPrimitive(D3DPT_POINTLIST, static_cast<unsigned int>(i) * group, group);
    }
  // These four states go to fixed values, not to what they were before. The blend factor, point
  // sizes, stream, format and last texture stay set.
  device->SetRenderState(D3DRS_POINTSPRITEENABLE, 0);
  device->SetRenderState(D3DRS_POINTSCALEENABLE, 0);
  device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
}

void CFlareType::Render(CGraphics* graphics, IDirect3DDevice9* device, CMatrix4<float> const& matrix, float time,
                        unsigned short state, IDirect3DTexture9* texture)
{
  if (m_pVertexBuffer == nullptr)
    return;
  // A particle count with all bits set puts no limit here, so the built-in array and the capacity
  // decide: a capacity of 40 gives 40.
  unsigned int const count =
    std::min({m_nParticleCount, static_cast<unsigned int>(BUILT_IN_SPRITES), static_cast<unsigned int>(m_nCapacity)});
  for (unsigned int i = 0; i < count; ++i)
  {
    POINTSPRITE& s = m_Sprites[i];
    s.x += s.vx;
    s.y += s.vy;
    s.z += s.vz;
    s.size = 0.01f;
    // Compares squares to avoid a root: a sprite more than 100 units from the origin starts again
    // there, with its velocity kept.
    if (s.x * s.x + s.y * s.y + s.z * s.z > 10000.0f)
      s.x = s.y = s.z = 0.0f;
  }
  // Overwrites whatever a particle object last uploaded, since the buffer is the same.
  WritePositions(m_Sprites, count);
  std::vector<POINTSPRITE> const one(1);
  Render(graphics, device, matrix, time, state, texture, one, 0);
}
