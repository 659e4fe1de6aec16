#include "engine/graphics/resizeablesprite.h"

#include <cmath>
#include <cstdint>

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/mathtables.h"
#include "engine/foundation/reader.h"
#include "engine/graphics/graphics.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/primitives.h"
#include "engine/graphics/spritelimits.h"

using namespace Windows;

namespace
{
// The tiles of one draw; every type lays its own just before it draws.
CSpriteVertex g_Tiles[CResizeableSpriteType::MAX_VERTICES];

// The texture coordinates of a tile: u from left to right, v from 0 at the top to bottom.
struct STileWindow
{
  float left, right, bottom;
};

// Appends one tile as two triangles unless the buffer is full; answers whether it did.
bool AddTile(CSpriteVertex* vertices, int& count, float x0, float x1, float y0, float y1, STileWindow const& w)
{
  if (count + 6 > CResizeableSpriteType::MAX_VERTICES)
    return false;
  CSpriteVertex const a{x0, y0, 1.0f, w.left, w.bottom}, b{x0, y1, 1.0f, w.left, 0.0f};
  CSpriteVertex const c{x1, y1, 1.0f, w.right, 0.0f}, d{x1, y0, 1.0f, w.right, w.bottom};
  CSpriteVertex* out = vertices + count;
  out[0] = a;
  out[1] = b;
  out[2] = c;
  out[3] = a;
  out[4] = c;
  out[5] = d;
  count += 6;
  return true;
}
}  // namespace

CResizeableSpriteType::~CResizeableSpriteType()
{
  if (m_nTextureNumber >= 0)
    m_pGraphics->GetTextureHandler().RemoveTexture(m_nTextureNumber);
}

void CResizeableSpriteType::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_textureFile:
    reader.Read(m_TextureFile);
    break;
  case KW_noOfFrames:
    reader.Read(m_nFrames);
    SpriteLimits::ClampFrames(reader, m_nFrames);
    break;
  case KW_defaultAnimationTime:
    reader.Read(m_fAnimationTime);
    break;
  case KW_size:
  {
    CPoint<int> size;
    reader.Read(size);
    SpriteLimits::ClampExtent(reader, size, "size");
    SetSize(size);
    m_FileSize = m_Size;
    break;
  }
  default:
    C2dObjectType::ReadMember(reader, token);
  }
}

void CResizeableSpriteType::InitForDevice(CGraphics& graphics)
{
  CTextureHandler& textures = graphics.GetTextureHandler();
  int const number = textures.AddTexture(m_TextureFile, true);
  if (number < 0)
    return;
  if (m_nTextureNumber >= 0)
    textures.RemoveTexture(m_nTextureNumber);
  m_nTextureNumber = number;
  m_pTexture = textures.GetTexture(number);
  m_TextureSize = textures.GetSize(number);
}

void CResizeableSpriteType::DeInitForDevice(CGraphics& graphics)
{
  if (m_nTextureNumber >= 0)
    graphics.GetTextureHandler().RemoveTexture(m_nTextureNumber);
  m_nTextureNumber = -1;
  m_pTexture = nullptr;
  m_TextureSize = CVector2<int>(0, 0);
}

void CResizeableSpriteType::SetSize(CPoint<int> size)
{
  m_Size = CPoint<int>(size.x < 0 ? 0 : size.x, size.y < 0 ? 0 : size.y);
}

bool CResizeableSpriteType::IntersectAt(CVector2<unsigned short> const& point, CVector2<short> const& position,
                                        float) const
{
  return position.x < point.x && point.x < position.x + m_Size.x && position.y < point.y &&
         point.y < position.y + m_Size.y;
}

C2dObject* CResizeableSpriteType::Instantiate(CVector2<unsigned short> screen)
{
  return new CResizeableSprite(screen, this);
}

unsigned int CResizeableSpriteType::ChooseFrame(float time, unsigned short state) const
{
  if (m_nFrames == 0)
    return 0;
  if (state != 0)
    return state - 1u < m_nFrames ? state - 1u : 0u;
  // An animation time of 0 or less has no pace to follow; a time before 0 has no frame yet.
  if (!(m_fAnimationTime > 0.0f))
    return 0;
  float const step = time / m_fAnimationTime * static_cast<float>(m_nFrames);
  if (!(step >= 0.0f) || !std::isfinite(step))
    return 0;
  return static_cast<unsigned int>(std::fmod(std::trunc(step), static_cast<float>(m_nFrames)));
}

int CResizeableSpriteType::LayTiles(unsigned int frame, CSpriteVertex* vertices) const
{
  int const tw = m_TextureSize.x, th = m_TextureSize.y;
  if (tw <= 0 || th <= 0 || m_nFrames == 0)
    return 0;
  int64_t const W = tw / static_cast<int64_t>(m_nFrames), H = th;
  if (W == 0)
    return 0;
  float const fu = static_cast<float>(tw) / static_cast<float>(Pow2Ceiling(static_cast<uint32_t>(tw))) /
                   static_cast<float>(m_nFrames);
  float const L = static_cast<float>(frame) * fu, R = L + fu;
  float const B = static_cast<float>(th) / static_cast<float>(Pow2Ceiling(static_cast<uint32_t>(th)));
  int64_t const sizeX = m_Size.x, sizeY = m_Size.y;
  // The sprite's origin is the lower-left corner of its box, and the rows run down from row 0:
  // the grid is raised so that row 0 starts at the top of the box, whatever its height.
  float const top = static_cast<float>(sizeY - H);
  int count = 0;

  // One column from x0 to x1: whole rows while they fit, then the upper part of the frame for
  // the rest; a box lower than a frame holds only that part. Answers false once the buffer is full.
  auto column = [&](int64_t x0, int64_t x1, float right) {
    STileWindow const whole{L, right, B};
    float const fx0 = static_cast<float>(x0), fx1 = static_cast<float>(x1);
    int64_t r = 0;
    for (; (r + 1) * H <= sizeY; ++r)
      if (!AddTile(vertices, count, fx0, fx1, top + static_cast<float>(-r * H), top + static_cast<float>(-r * H + H + 1),
                   whole))
        return false;
    int64_t const b = sizeY - r * H + 1;
    if (b > 0)
    {
      STileWindow const cut{L, right, static_cast<float>(b) / static_cast<float>(H) * B};
      if (!AddTile(vertices, count, fx0, fx1, top + static_cast<float>(-r * H + H - b),
                   top + static_cast<float>(-r * H + H + 1), cut))
        return false;
    }
    return true;
  };

  // A box narrower than a frame holds one cut column, no wider than the box.
  if (sizeX < W)
  {
    if (sizeX > 0)
      column(0, sizeX, L + fu * static_cast<float>(sizeX) / static_cast<float>(W));
    return count;
  }
  for (int64_t c = 0;; ++c)
  {
    if (!column(c * W, c * W + W + 1, R))
      break;
    // The next column is whole while a whole frame's width is left after this one.
    if (sizeX - (c * W + W + 1) >= W)
      continue;
    int64_t const x0 = (c + 1) * W, width = sizeX - x0;
    if (width > 0)
      column(x0, sizeX, L + fu * static_cast<float>(width) / static_cast<float>(W));
    break;
  }
  return count;
}

void CResizeableSpriteType::Render(CGraphics*, IDirect3DDevice9* device, CMatrix4<float> const&, float time,
                                   unsigned short state, IDirect3DTexture9* texture)
{
  int const count = LayTiles(ChooseFrame(time, state), g_Tiles);
  if (count == 0)
  {
    if (!m_bReported)
    {
      m_bReported = true;
      Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR)
        << "Resizeable sprite \"" << m_Name << "\": no texture (\"" << m_TextureFile
        << "\"), no frames or frames 0 pixels wide; nothing is drawn.";
    }
    return;
  }
  device->SetTexture(0, texture != nullptr ? texture : m_pTexture);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
  device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(count / 3), g_Tiles, sizeof(CSpriteVertex));
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
}

CResizeableSprite::CResizeableSprite(CVector2<unsigned short> screen, CResizeableSpriteType* type)
    : C2dVisibleObject(screen), m_pType(type)
{
  CGraphicalObject::m_pType = type;
  CPoint<int> const size = type->GetFileSize();
  m_Size = CVector2<short>(static_cast<short>(size.x), static_cast<short>(size.y));
}

void CResizeableSprite::ConfigureType()
{
  m_pType->SetSize(CPoint<int>(m_Size.x, m_Size.y));
}

float CResizeableSprite::IntersectDistance(CVector2<float> point, CMatrix4<float> const& matrix,
                                          CVector3<float> origin, CVector3<float>& hit, bool exact)
{
  ConfigureType();
  return C2dVisibleObject::IntersectDistance(point, matrix, origin, hit, exact);
}

void CResizeableSprite::Render(CGraphics* graphics, IDirect3DDevice9* device, CMatrix4<float> const& matrix, float time,
                               unsigned short state, IDirect3DTexture9* texture)
{
  ConfigureType();
  m_pType->Render(graphics, device, matrix, time, state, texture);
}
