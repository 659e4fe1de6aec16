/*
 * Drifts and draws a swarm of additively blended textured triangles, one step per Render call.
 * Render first runs UpdateParticles, which moves the leading sprites and copies their positions
 * into the particle centres, then has each CParticle build and draw its own triangle.
 * InitForDevice loads the texture, makes the point buffer and gives the sprites random velocities.
 * The texture lies in the managed pool and outlasts a device reset; the point buffer lies in the
 * default pool, so it is released on loss and rebuilt on reset.
 */
#include "engine/graphics/particletype.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/graphics/graphics.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/primitives.h"
#include "platform/d3d9/standardtexture.h"

using namespace Windows;

namespace
{
constexpr UINT kPointBufferBytes = 120000;
constexpr DWORD kPointUsage = 584;  // write-only, points, dynamic
constexpr DWORD kPointFormat = 66;  // position and diffuse colour

float NextRand()
{
  // With a RAND_MAX of 2^31 - 1 the result runs from 0 to 1, and 1 itself can occur because the
  // largest value rounds up to 2^31 as a float.
  return static_cast<float>(std::rand()) * 4.656612873077392578125e-10f;  // 2^-31
}

// SetRenderState takes a DWORD, so float states travel as their bit pattern; a plain conversion
// would turn 10.08 into the integer 10.
DWORD FloatBits(float value)
{
  DWORD bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}
}  // namespace

void CParticle::Render(IDirect3DDevice9* device)
{
  // The angle advances per draw, not per unit of time: a full turn takes about 628 draws.
  m_dAngle += static_cast<double>(0.01f);
  float const cx = m_fCentreX + 1.0f, cy = m_fCentreY + 1.0f, cz = m_fCentreZ;
  float const corners[3][2] = {{cx, cy + m_fHeight}, {cx + m_fWidth, cy - m_fHeight}, {cx - m_fWidth, cy - m_fHeight}};
  // Offsets of 90, 210 and 330 degrees space the texture coordinates evenly on a circle of radius
  // 0.5 round (0.5, 0.5), which keeps them within 0 to 1; at angle 0 the first corner gets (0.5,
  // 1).
  double const turns[3] = {1.5707963705062866, 3.6651925783789157, 5.759588786251545};
  for (int k = 0; k < 3; ++k)
  {
    double const theta = m_dAngle + turns[k];
    // Opaque white keeps the texture's own colours.
    m_Vertices[k] = SVertex{corners[k][0], corners[k][1], cz, 0xFFFFFFFFu,
                            static_cast<float>((std::cos(theta) + 1.0) * 0.5),
                            static_cast<float>((std::sin(theta) + 1.0) * 0.5)};
  }
  device->SetFVF(FVF);
  device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 1, m_Vertices, sizeof(SVertex));
}

CParticleType::CParticleType() : m_Sprites(SPRITES)
{
  if (CGraphics::_pGraphics != nullptr)
    CGraphics::_pGraphics->AddLostDeviceInterface(this);
}

CParticleType::~CParticleType()
{
  if (CGraphics::_pGraphics != nullptr)
    CGraphics::_pGraphics->RemoveLostDeviceInterface(this);
  if (m_pTexture != nullptr)
    m_pTexture->Release();
  if (m_pPointBuffer != nullptr)
    m_pPointBuffer->Release();
}

void CParticleType::ReadMember(CReader& reader, int token)
{
  if (token == KW_textureFile)
    reader.Read(m_TextureFile, false);
  else
    CObjectType::ReadMember(reader, token);
}

void CParticleType::CreatePointBuffer(IDirect3DDevice9* device)
{
  // An existing buffer is kept, so a repeated call does not leak one.
  if (device == nullptr || m_pPointBuffer != nullptr)
    return;
  if (FAILED(device->CreateVertexBuffer(kPointBufferBytes, kPointUsage, kPointFormat, D3DPOOL_DEFAULT, &m_pPointBuffer,
                                        nullptr)))
    m_pPointBuffer = nullptr;
}

void CParticleType::InitForDevice(CGraphics& graphics)
{
  // A second initialisation replaces the texture, so the earlier reference is given up first.
  if (m_pTexture != nullptr)
  {
    m_pTexture->Release();
    m_pTexture = nullptr;
  }
  D3DXIMAGE_INFO info{};
  D3DXCreateTextureFromFileExA(graphics.GetDevice(), m_TextureFile.GetCharPtr(), D3DX_DEFAULT, D3DX_DEFAULT,
                               D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, &info,
                               nullptr, &m_pTexture);
  CreatePointBuffer(graphics.GetDevice());
  for (POINTSPRITE& s : m_Sprites)
  {
    s.x = s.y = s.z = 0.0f;
    s.colour = 0xFF7F7F66u;
    float const a = NextRand(), b = NextRand(), c = NextRand();
    // Speeds in x and z lie within -0.05 to 0.05 and in y within 0 to 0.1, so the swarm spreads
    // sideways while drifting towards +y; a = 0.75 gives vx = 0.025.
    s.vx = a * 0.1f - 0.05f;
    s.vy = b * 0.1f;
    s.vz = c * 0.1f - 0.05f;
  }
}

void CParticleType::DeInitForDevice(CGraphics&)
{
  if (m_pTexture != nullptr)
    m_pTexture->Release();
  // Clearing the pointer keeps the destructor from releasing the texture again.
  m_pTexture = nullptr;
  OnLostDevice();
}

void CParticleType::OnLostDevice()
{
  if (m_pPointBuffer != nullptr)
    m_pPointBuffer->Release();
  m_pPointBuffer = nullptr;
}

void CParticleType::OnResetDevice()
{
  if (CGraphics::_pGraphics != nullptr)
    CreatePointBuffer(CGraphics::_pGraphics->GetDevice());
}

void CParticleType::UpdateParticles()
{
  for (int i = 0; i < PARTICLES; ++i)
  {
    CParticle& particle = m_Particles[i];
    particle.m_fWidth = particle.m_fHeight = 10.0f;
    particle.Update();
    POINTSPRITE& s = m_Sprites[static_cast<size_t>(i)];
    // Velocities are per call. The range test below compares the squared distance with 100, a
    // radius of 10: a sprite moving straight up at 0.05 returns to the origin after about 200
    // steps and, its velocity unchanged, repeats the same path.
    s.x += s.vx;
    s.y += s.vy;
    s.z += s.vz;
    particle.m_fCentreX = s.x;
    particle.m_fCentreY = s.y;
    particle.m_fCentreZ = s.z;
    // The particle is drawn once more where the sprite left the swarm.
    if (s.x * s.x + s.y * s.y + s.z * s.z > 100.0f)
      s.x = s.y = s.z = 0.0f;
    s.colour = 0xFFFF0066u;
  }
}

void CParticleType::Render(CGraphics*, IDirect3DDevice9* device, CMatrix4<float> const&, float, unsigned short,
                           IDirect3DTexture9*)
{
  if (device == nullptr)
    return;
  UpdateParticles();
  device->SetTexture(0, m_pTexture);
  // Without depth writes, overlapping triangles do not hide one another and their colours add up.
  device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  device->SetRenderState(D3DRS_POINTSPRITEENABLE, 1);
  device->SetRenderState(D3DRS_POINTSCALEENABLE, 1);
  device->SetRenderState(D3DRS_POINTSIZE, FloatBits(10.08f));
  device->SetRenderState(D3DRS_POINTSIZE_MIN, FloatBits(0.0f));
  device->SetRenderState(D3DRS_POINTSCALE_A, FloatBits(0.0f));
  device->SetRenderState(D3DRS_POINTSCALE_B, FloatBits(0.0f));
  device->SetRenderState(D3DRS_POINTSCALE_C, FloatBits(1.0f));
  for (CParticle& particle : m_Particles)
    particle.Render(device);
  device->SetRenderState(D3DRS_POINTSPRITEENABLE, 0);
  device->SetRenderState(D3DRS_POINTSCALEENABLE, 0);
  device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
  // Blending stays enabled and the destination factor stays at D3DBLEND_ONE after the call.
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
}
