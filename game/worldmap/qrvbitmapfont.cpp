/*
 * Draws the two pictures a text can hold, the gold icon and a country's flag, as textured quads
 * sent straight to the device without a vertex buffer. The constructor takes a texture slot for
 * the icon and the destructor gives it back, while flags come from the atlas that the graphics
 * object keeps. Both draws leave their texture and vertex format set on the device.
 */
#include "game/worldmap/qrvbitmapfont.h"

#include "game/country/countrydatabase.h"
#include "game/worldmap/flagatlas.h"
#include "engine/graphics/texturehandler.h"
#include "game/worldmap/qrvgraphics.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/primitives.h"

using namespace Windows;

namespace
{
constexpr int nDum = -3;  // the flag's top below the line top

// Field order must match D3DFVF_XYZ | D3DFVF_TEX1: position first, then one texture pair.
struct SFlagVertex
{
  float x, y, z, u, v;
};
static_assert(sizeof(SFlagVertex) == 20);
} // namespace

CQRVBitmapFont::CQRVBitmapFont(CQRVGraphics& graphics)
  : CBitmapFont(graphics), m_QRVGraphics(graphics),
    m_nGoldIcon(graphics.GetTextureHandler().AddTexture(CString("gfx/interface/icon_gold.tga"), true))
{
}

CQRVBitmapFont::~CQRVBitmapFont()
{
  // Pairs with the AddTexture in the constructor; -1 means there is no slot to give back.
  if (m_nGoldIcon != -1)
    m_QRVGraphics.GetTextureHandler().RemoveTexture(m_nGoldIcon);
}

void CQRVBitmapFont::RenderIcon(int, int x, int y)
{
  IDirect3DDevice9* device = m_QRVGraphics.GetDevice();
  IDirect3DTexture9* texture = m_QRVGraphics.GetTextureHandler().GetTexture(m_nGoldIcon);
  if (device == nullptr || texture == nullptr)
    return;
  float const left = static_cast<float>(x), bottom = static_cast<float>(y);
  // Edges on half coordinates enclose whole pixels, as Direct3D 9 puts pixel centres on whole
  // numbers: x = 100 spans 99.5 to 114.5, 15 pixels.
  SFlagVertex const quad[4] = {
      {left - 0.5f, bottom - 0.5f, 0.0f, 0.0f, 0.0f},
      {left - 0.5f, bottom - 15.5f, 0.0f, 0.0f, 1.0f},
      {left + 14.5f, bottom - 15.5f, 0.0f, 1.0f, 1.0f},
      {left + 14.5f, bottom - 0.5f, 0.0f, 1.0f, 0.0f},
  };
  device->SetTexture(0, texture);
  device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
  device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(SFlagVertex));
}

void CQRVBitmapFont::RenderFlag(char const* tag, int x, int y)
{
  IDirect3DDevice9* device = m_QRVGraphics.GetDevice();
  if (device == nullptr || tag == nullptr)
    return;
  CFlagTexturemap const& atlas = m_QRVGraphics.GetFlagTexturemap();
  int const index = CCountryDataBase::AccessInstance()->GetTag(tag).GetIndex();
  CVector2<float> const cell = atlas.GetFlag(index);
  CVector2<int> const grid = atlas.GetMatrixDimesions();
  // One cell's share of the atlas: a grid 16 cells wide gives du = 0.0625.
  float const du = 1.0f / static_cast<float>(grid.x), dv = 1.0f / static_cast<float>(grid.y);
  float const left = static_cast<float>(x), top = static_cast<float>(y + nDum);
  // With x = 100 and y = 50 the top is 47, so the quad spans 99.5 to 122.5 across and 46.5 down to
  // 35.5.
  SFlagVertex const quad[4] = {
      {left - 0.5f, top - 0.5f, 0.0f, cell.x, cell.y},
      {left - 0.5f, top - 11.5f, 0.0f, cell.x, cell.y + dv},
      {left + 22.5f, top - 11.5f, 0.0f, cell.x + du, cell.y + dv},
      {left + 22.5f, top - 0.5f, 0.0f, cell.x + du, cell.y},
  };
  device->SetTexture(0, atlas.GetTexture());
  device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
  device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(SFlagVertex));
}
