/*
 * Draws a country's banner from a cloth mesh shared through CFlagType and a pole of the banner's
 * own. InitForDevice turns the lists of the free functions into device buffers, and RenderCloth
 * draws nothing until they exist. CFlagObject collects its effect handles, pole and atlas cell
 * once, in its constructor; afterwards AdvanceTime moves the animation time, and Render hands
 * time, world matrix and cell to the effect before it asks the type for the cloth. Cloth and pole
 * are tested separately, so a missing effect still leaves the pole.
 */
#include "game/worldmap/flagobject.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "engine/foundation/keywords.h"
#include "engine/foundation/mathtables.h"
#include "engine/foundation/reader.h"
#include "engine/frame/directorysettings.h"
#include "engine/graphics/graphics.h"
#include "game/worldmap/borders.h"
#include "game/worldmap/flagatlas.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/primitives.h"
#include "platform/d3dxeffect/d3dx9effect.h"

using namespace Windows;

namespace
{
// The layout must match D3DFVF_XYZ | D3DFVF_DIFFUSE: position before colour, with a stride of 12 +
// 4 = 16 bytes.
struct SPoleVertex
{
  float x, y, z;
  unsigned int color;
};
static_assert(sizeof(SPoleVertex) == 16);

// The ripple effect's file, looked up again only when the graphics folders change: a flag is
// made for every owned province, and each lookup asks the file system.
CString RippleEffectFile()
{
  // Guards the statics below. The returned copy is made before the lock is let go, so another
  // thread cannot change s_File during the copy.
  static std::mutex s_Lock;
  static CString s_Mod, s_Base, s_File;
  static bool s_bKnown = false, s_bHadDirectories = false;
  CDirectorySettings const* directories = CDirectorySettings::AccessInstance();
  CString const mod = directories != nullptr ? directories->GetModDirectory(CDirectorySettings::GFX) : CString();
  CString const base =
      directories != nullptr ? directories->GetOriginalDirectory(CDirectorySettings::GFX) : CString();
  std::lock_guard<std::mutex> const hold(s_Lock);
  // Missing directory settings and settings with two empty folders give the same strings;
  // s_bHadDirectories tells them apart, so that going from one to the other also causes a new
  // lookup.
  if (!s_bKnown || s_bHadDirectories != (directories != nullptr) || !(mod == s_Mod) || !(base == s_Base))
  {
    s_File = GraphicsDataFile("/FX/Rippleflag.fx");
    s_Mod = mod, s_Base = base;
    s_bHadDirectories = directories != nullptr;
    s_bKnown = true;
  }
  return s_File;
}
} // namespace

// The rows lie r x sizeY apart. The default 4 x 3 gives r = 0.75 and a = 0.125, hence a lower row
// at y = 1.625 and an upper one at y = 3.875. sizeX must not be 0, which InitForDevice checks
// before it calls.
std::vector<SFlagClothVertex> FlagClothVertices(float sizeX, float sizeY)
{
  std::vector<SFlagClothVertex> vertices(CFlagType::VERTICES);
  float const r = sizeY / sizeX;
  float const a = (1.0f - r) / 2.0f;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 40; ++j)
    {
      float const u = static_cast<float>(j) / 39.0f;
      SFlagClothVertex& v = vertices[40 * i + j];
      v.x = sizeX * u;
      v.y = (r * static_cast<float>(i) + 1.0f - a) * sizeY + 2.0f - sizeY;
      v.z = 0.01f;
      v.nx = v.ny = v.nz = 0.0f;
      // Squaring u lets the weight grow slowly near the pole: column 0 gets 0, column 20 gets 67
      // and column 39 gets 255. The value never exceeds 255, so the other colour bytes stay 0.
      v.color = static_cast<unsigned int>(255.0f * u * u);
      v.u = u;
      // Texture rows count downwards while y grows upwards, so the upper cloth row (i = 1) takes v
      // = 0.
      v.v = 1.0f - static_cast<float>(i);
    }
  return vertices;
}

// Splits each of the 39 gaps between columns into two triangles sharing the diagonal from q + 1 to
// q + 40. The first gap gives 40, 0, 1 and 1, 41, 40; the last, q = 38, reaches vertex 79. The 40
// is the row length of FlagClothVertices, so both must change together.
std::vector<unsigned short> FlagClothIndices()
{
  std::vector<unsigned short> indices;
  indices.reserve(234);
  for (unsigned short q = 0; q < 39; ++q)
  {
    unsigned short const triangles[6] = {static_cast<unsigned short>(q + 40), q, static_cast<unsigned short>(q + 1),
                                         static_cast<unsigned short>(q + 1), static_cast<unsigned short>(q + 41),
                                         static_cast<unsigned short>(q + 40)};
    indices.insert(indices.end(), triangles, triangles + 6);
  }
  return indices;
}

int FlagRippleAngle(float dt, float factor)
{
  // In double and reduced before the truncation: a factor near 0 would overflow an int.
  if (factor == 0.0f)
    return 0;
  double const angle = static_cast<double>(dt) * 360.0 / static_cast<double>(factor);
  if (!std::isfinite(angle))
    return 0;
  // fmod keeps the sign of the angle, so a negative remainder is moved up by one turn: dt 0.5 with
  // factor -4 gives -45 and then 315.
  double turn = std::fmod(angle, 360.0);
  if (turn < 0.0)
    turn += 360.0;
  int const degrees = static_cast<int>(turn);
  // A tiny negative remainder plus 360 can round to exactly 360.0, which would leave the range
  // 0..359.
  return degrees >= 360 ? 0 : degrees;
}

CFlagType::CFlagType(CGraphics& graphics) : m_pGraphics(&graphics) {}

CFlagType::~CFlagType()
{
  if (m_pVertexBuffer != nullptr)
    m_pVertexBuffer->Release();
  if (m_pIndexBuffer != nullptr)
    m_pIndexBuffer->Release();
}

void CFlagType::ReadMember(CReader& reader, int token)
{
  if (token == KW_size)
  {
    CPoint<float> size;
    reader.Read(size);
    // A new size reaches the mesh only through the next InitForDevice.
    m_fSizeX = size.x;
    m_fSizeY = size.y;
    return;
  }
  C3dObjectType::ReadMember(reader, token);
}

// Releasing first lets a repeated call replace the buffers instead of leaking them. Without a
// device, or with a sizeX of 0 by which FlagClothVertices would divide, the type stays empty.
void CFlagType::InitForDevice(CGraphics& graphics)
{
  DeInitForDevice(graphics);
  IDirect3DDevice9* device = graphics.GetDevice();
  if (device == nullptr || m_fSizeX == 0.0f)
    return;
  std::vector<SFlagClothVertex> const vertices = FlagClothVertices(m_fSizeX, m_fSizeY);
  std::vector<unsigned short> const indices = FlagClothIndices();
  UINT const vertexBytes = static_cast<UINT>(vertices.size() * sizeof(SFlagClothVertex));
  UINT const indexBytes = static_cast<UINT>(indices.size() * sizeof(unsigned short));
  // Managed buffers survive a device reset. When the second creation fails the first buffer
  // already exists, so the failure path goes through DeInitForDevice to release it.
  if (FAILED(device->CreateVertexBuffer(vertexBytes, D3DUSAGE_WRITEONLY, CLOTH_FVF, D3DPOOL_MANAGED, &m_pVertexBuffer,
                                        nullptr)) ||
      FAILED(device->CreateIndexBuffer(indexBytes, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                       &m_pIndexBuffer, nullptr)))
  {
    DeInitForDevice(graphics);
    return;
  }
  void* data = nullptr;
  if (SUCCEEDED(m_pIndexBuffer->Lock(0, indexBytes, &data, 0)) && data != nullptr)
  {
    std::memcpy(data, indices.data(), indexBytes);
    m_pIndexBuffer->Unlock();
  }
  data = nullptr;
  if (SUCCEEDED(m_pVertexBuffer->Lock(0, vertexBytes, &data, 0)) && data != nullptr)
  {
    std::memcpy(data, vertices.data(), vertexBytes);
    m_pVertexBuffer->Unlock();
  }
  m_nVertices = VERTICES;
  m_nTriangles = TRIANGLES;
}

// Clearing the pointers keeps a second call or the destructor from releasing a buffer twice, and
// tells RenderCloth that there is nothing to draw.
void CFlagType::DeInitForDevice(CGraphics&)
{
  m_nVertices = 0;
  m_nTriangles = 0;
  if (m_pVertexBuffer != nullptr)
    m_pVertexBuffer->Release();
  if (m_pIndexBuffer != nullptr)
    m_pIndexBuffer->Release();
  m_pVertexBuffer = nullptr;
  m_pIndexBuffer = nullptr;
}

// Sets only the geometry; Render calls it inside an open effect pass, which supplies the shading.
void CFlagType::RenderCloth()
{
  IDirect3DDevice9* device = m_pGraphics->GetDevice();
  if (device == nullptr || m_pVertexBuffer == nullptr || m_pIndexBuffer == nullptr)
    return;
  device->SetFVF(CLOTH_FVF);
  device->SetStreamSource(0, m_pVertexBuffer, 0, sizeof(SFlagClothVertex));
  device->SetIndices(m_pIndexBuffer);
  device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, static_cast<UINT>(m_nVertices), 0,
                               static_cast<UINT>(m_nTriangles));
}

// The atlas is kept by reference, so it must outlive the banner.
CFlagObject::CFlagObject(CGraphics& graphics, CGraphicsSet& set, CDisplayWindow* window, CCountryTag const& country,
                         CFlagType* type, CFlagTexturemap const& atlas)
    : C3dVisibleObject(type), m_pFlagType(type), m_pGraphics(&graphics), m_pSet(&set), m_pWindow(window),
      m_Country(country), m_Pole(true, CPrimitivesContainer::TRIANGLE_LIST), m_Atlas(atlas)
{
  // The static initialiser runs CMath::Init once for the whole program, before any banner can ask
  // for a sine in AdvanceTime.
  static bool const sines = (CMath::Init(), true);
  (void)sines;
  for (float& factor : m_Factors)
    factor = static_cast<float>(static_cast<double>(std::rand()) * (1.0 / 2147483648.0) * 9.99 - 0.01);

  IDirect3DDevice9* device = graphics.GetDevice();
  CEffectHandler& effects = graphics.GetEffectHandler();
  int const effect = effects.AddEffect(RippleEffectFile(), CString("FlagEffect"), device);
  m_pRipple = static_cast<CEffectHandler const&>(effects).GetEffect(effect);
  // Without the effect the handles stay null; Render tests the same pointer before it uses them.
  if (m_pRipple != nullptr)
  {
    m_hTexture = m_pRipple->GetParameterByName(nullptr, "tex0");
    m_hFlagCoords = m_pRipple->GetParameterByName(nullptr, "FlagCoords");
    m_hAnimation = m_pRipple->GetParameterByName(nullptr, "AnimationState");
    m_hWorld = m_pRipple->GetParameterByName(nullptr, "WorldMatrix");
    m_hTechnique = m_pRipple->GetTechniqueByName("tec0");
  }

  // The chain stops at the first failure, so the pole is filled only when both of its buffers were
  // created.
  if (device != nullptr && m_Pole.CreateVertices(device, 4, sizeof(SPoleVertex), D3DFVF_XYZ | D3DFVF_DIFFUSE, false,
                                                 false) >= 0 &&
      m_Pole.CreateIndices(device, 6, true) >= 0)
  {
    unsigned int const black = 0xFF000000u;
    // An upright rectangle 0.1 wide and 3 high, cut into two triangles along the diagonal between
    // corners 0 and 2.
    SPoleVertex const pole[4] = {
        {0.0f, 0.0f, 0.0f, black}, {0.0f, 3.0f, 0.0f, black}, {0.1f, 3.0f, 0.0f, black}, {0.1f, 0.0f, 0.0f, black}};
    unsigned short const indices[6] = {0, 1, 2, 2, 3, 0};
    if (void* data = m_Pole.LockVertices())
    {
      std::memcpy(data, pole, sizeof pole);
      m_Pole.UnlockVertices();
    }
    if (void* data = m_Pole.LockIndices())
    {
      std::memcpy(data, indices, sizeof indices);
      m_Pole.UnlockIndices();
    }
  }

  // Grid and cell are copied once, while Render asks for the texture on each draw. The atlas must
  // therefore have its final layout before banners are made.
  CVector2<int> const grid = atlas.GetMatrixDimesions();
  CVector2<float> const cell = atlas.GetFlag(country.GetIndex());
  m_FlagCoords = {static_cast<float>(grid.x), static_cast<float>(grid.y), cell.x, cell.y};
}

// Only the pole is released: the effect belongs to the handler and the cloth to the type.
CFlagObject::~CFlagObject()
{
  m_Pole.Release();
}

// Time moves by dt x (1 + sin angle): 0 degrees gives real speed, 90 doubles it and 270 stops it.
// The cursor takes the next factor on each call and returns from 49 to 0.
void CFlagObject::AdvanceTime(float dt)
{
  int const angle = FlagRippleAngle(dt, m_Factors[static_cast<std::size_t>(m_nCursor)]);
  m_nCursor = (m_nCursor + 1) % FACTORS;
  m_fAnimationTime += dt + dt * CMath::Sin(angle);
}

void CFlagObject::Render(CGraphics*, IDirect3DDevice9* device, CMatrix4<float> const&, float, unsigned short,
                         IDirect3DTexture9*)
{
  if (device == nullptr)
    return;
  if (m_pRipple != nullptr && m_pFlagType != nullptr)
  {
    D3DXMATRIX world;
    std::memcpy(static_cast<void*>(world.m), (GetAbsoluteMatrix()).m, sizeof world.m);
    D3DXVECTOR4 const coords(m_FlagCoords[0], m_FlagCoords[1], m_FlagCoords[2], m_FlagCoords[3]);
    m_pRipple->SetTechnique(m_hTechnique);
    m_pRipple->SetFloat(m_hAnimation, m_fAnimationTime);
    m_pRipple->SetMatrix(m_hWorld, &world);
    m_pRipple->SetTexture(m_hTexture, m_Atlas.GetTexture());
    m_pRipple->SetVector(m_hFlagCoords, &coords);
    UINT passes = 0;
    // With flags 0 the effect saves the device state here and restores it in End, so the pole
    // starts from the caller's state. Only the first pass is drawn, whatever the count says.
    m_pRipple->Begin(&passes, 0);
    m_pRipple->BeginPass(0);
    m_pRipple->CommitChanges();
    m_pFlagType->RenderCloth();
    m_pRipple->EndPass();
    m_pRipple->End();
  }
  if (!m_Pole.IsEmpty())
  {
    // The pole is black whatever lights the set has: its vertex colour, unlit.
    DWORD lighting = 0;
    // Lighting is read back so that the caller's value can be restored after the pole. Blending
    // and texture 0 are not restored: later draws find them off and null.
    device->GetRenderState(D3DRS_LIGHTING, &lighting);
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    device->SetTexture(0, nullptr);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    m_Pole.Render(device);
    // These two are Direct3D's default values for stage 0, not values read beforehand.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
    device->SetRenderState(D3DRS_LIGHTING, lighting);
  }
}
