/*
 * Draws a small political map from a table of province colours. The visible part of the map is
 * painted into a render-target texture, and that happens only when the origin, the area or the
 * colours change or the device has been reset; Render then just puts the texture on the screen as
 * one quad, zoomed by an effect. The texture must exist before it can be painted, and painting
 * opens its own scene, so the widget has to be built and changed outside any other BeginScene and
 * EndScene pair.
 */
#include "game/worldmap/mapwidget.h"

#include <algorithm>
#include <cstring>

#include "game/rules/gamelog.h"
#include "engine/graphics/effecthandler.h"
#include "engine/graphics/graphics.h"
#include "game/map/map.h"
#include "game/worldmap/borders.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/primitives.h"
#include "platform/d3dxeffect/d3dx9effect.h"
#include "platform/d3dxmath/d3dxmath.h"

using namespace Windows;

namespace
{
// Position and colour, in the order PIXEL_VERTEX_FORMAT tells the device; the two must change
// together.
struct SPixelVertex
{
  float x, y, z;
  unsigned int colour;
};
static_assert(sizeof(SPixelVertex) == 16);
constexpr DWORD PIXEL_VERTEX_FORMAT = D3DFVF_XYZ | D3DFVF_DIFFUSE;

// Matches QUAD_VERTEX_FORMAT: a position followed by one pair of texture coordinates.
struct SQuadVertex
{
  float x, y, z, u, v;
};
static_assert(sizeof(SQuadVertex) == 20);
constexpr DWORD QUAD_VERTEX_FORMAT = D3DFVF_XYZ | D3DFVF_TEX1;

// Memory draws are indexed in 16 bits by the device layer: six vertices a quad keep a draw
// below 65,536 vertices.
constexpr std::size_t MAX_QUADS_PER_DRAW = 10922;
}  // namespace

// Picks the origin and zoom that show an area in a widget of the given size. The origin is the map
// pixel at the widget's top left, and map rows decrease downwards from it, so centring moves x
// down and y up.
CMapWidget::SRegion CMapWidget::ChooseRegion(int x, int y, int areaWidth, int areaHeight, int width, int height)
{
  // An empty area has no size to fit: it is shown at zoom 1, centred like any small area.
  if (areaWidth <= 0 || areaHeight <= 0)
  {
    SRegion region{x, y, 1.0f};
    if (areaWidth < width)
      region.originX = x - (width - areaWidth) / 2;
    if (areaHeight < height)
      region.originY = y - 1 + (height - areaHeight) / 2;
    return region;
  }
  if (areaWidth < width && areaHeight < height)
  {
    // An area of 100 x 50 in a widget of 200 x 200 gives min(2, 4) - 0.05 = 1.95, the 0.05 leaving
    // a small rim, with the origin at x - 50 and y + 74. An area almost as large as the widget,
    // say 195 x 195, would fall to about 0.98 and is held at 1.
    float const zoom = std::min(static_cast<float>(width) / static_cast<float>(areaWidth),
                                static_cast<float>(height) / static_cast<float>(areaHeight)) -
                       0.05f;
    return SRegion{x - (width - areaWidth) / 2, y - 1 + (height - areaHeight) / 2, std::max(zoom, 1.0f)};
  }
  // The area fills or exceeds the widget in at least one direction: there it starts at the given
  // corner, and only the other direction is centred.
  SRegion region{x, y, 1.0f};
  if (areaWidth < width)
    region.originX = x - (width - areaWidth) / 2;
  if (areaHeight < height)
    region.originY = y + (height - areaHeight) / 2;
  return region;
}

// Colours are indexed by province id; an id of 0 or less, or one past the table, gets the colour
// for no province.
unsigned int CMapWidget::PixelColour(CMap const& map, std::vector<unsigned int> const& colours, int x, int y)
{
  if (y < 0 || y >= map.GetHeight())
    return NO_PROVINCE_COLOUR;
  // The map goes round in x but not in y: at a width of 5000, column 5010 reads column 10. One
  // width is taken off, enough for x below twice the map's width.
  if (x >= map.GetWidth())
    x -= map.GetWidth();
  int const id = map.GetProvinceID(x, y);
  if (id <= 0 || static_cast<std::size_t>(id) >= colours.size())
    return NO_PROVINCE_COLOUR;
  // The alpha is forced to opaque, so a table entry of 0x00336699 is drawn as 0xFF336699.
  return colours[static_cast<std::size_t>(id)] | 0xFF000000u;
}

// The order matters at the end: UpdateTexture does nothing unless both the map and the texture are
// already set.
CMapWidget::CMapWidget(CGraphics& graphics, int screenX, int screenY, int width, int height, int originX,
                       int originY, CArray<unsigned int> const& colours)
    : m_Graphics(graphics), m_nWidth(width), m_nHeight(height), m_nScreenX(screenX), m_nOriginX(originX),
      m_nOriginY(originY)
{
  for (int i = 0; i < colours.GetSize(); ++i)
    m_Colours.push_back(colours[i]);
  m_Graphics.AddLostDeviceInterface(this);
  CEffectHandler& effects = m_Graphics.GetEffectHandler();
  CEffectHandler const& lookup = effects;
  m_pEffect = lookup.GetEffect(effects.AddEffect(GraphicsDataFile("/FX/mapwidget.fx"), CString("MapWidget"),
                                                 m_Graphics.GetDevice()));
  // The position comes in measured from the top of the screen, but Render's projection has y
  // growing upwards: 100 on a screen 768 high becomes 668.
  m_nScreenY = m_Graphics.GetResolution().y - screenY;
  BuildQuad();
  m_pMap = CMap::_pMap;
  CreateTexture();
  UpdateTexture();
}

CMapWidget::~CMapWidget()
{
  // Unregistered first, so no device callback can reach the widget while its resources are being
  // released.
  m_Graphics.RemoveLostDeviceInterface(this);
  ReleaseTexture();
  m_Quad.Release();
}

void CMapWidget::BuildQuad()
{
  IDirect3DDevice9* device = m_Graphics.GetDevice();
  if (device == nullptr)
    return;
  float const w = static_cast<float>(m_nWidth), h = static_cast<float>(m_nHeight);
  // The quad hangs down from its top left corner at the origin, so Render only has to move it to
  // the screen position. Its depth of 0.5 lies inside the projection's range of 0 to 1.
  SQuadVertex const vertices[6] = {{0, 0, 0.5f, 0, 0}, {0, -h, 0.5f, 0, 1}, {w, -h, 0.5f, 1, 1},
                                   {w, -h, 0.5f, 1, 1}, {w, 0, 0.5f, 1, 0}, {0, 0, 0.5f, 0, 0}};
  if (m_Quad.CreateVertices(device, 6, sizeof(SQuadVertex), QUAD_VERTEX_FORMAT, false, false) != 0)
    return;
  if (void* data = m_Quad.LockVertices())
  {
    std::memcpy(data, vertices, sizeof(vertices));
    m_Quad.UnlockVertices();
  }
}

// An existing texture is kept, so a new one is made only at the start or after ReleaseTexture.
void CMapWidget::CreateTexture()
{
  IDirect3DDevice9* device = m_Graphics.GetDevice();
  if (device == nullptr || m_pTexture != nullptr)
    return;
  if (FAILED(device->CreateTexture(TEXTURE_SIZE, TEXTURE_SIZE, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                   D3DPOOL_DEFAULT, &m_pTexture, nullptr)))
  {
    // Left null on failure: UpdateTexture and Render both test for it and do nothing, so the
    // widget is simply not shown.
    m_pTexture = nullptr;
    Log(__FILE__, __LINE__, LOG_ERROR) << "The map widget's texture could not be made" << std::endl;
  }
}

void CMapWidget::ReleaseTexture()
{
  if (m_pTexture != nullptr)
    m_pTexture->Release();
  // The null lets CreateTexture make a new texture after a device reset.
  m_pTexture = nullptr;
}

// Keeps the zoom, and skips the costly repaint when the origin has not moved.
void CMapWidget::SetCoord(int x, int y)
{
  if (x == m_nOriginX && y == m_nOriginY)
    return;
  m_nOriginX = x;
  m_nOriginY = y;
  UpdateTexture();
}

void CMapWidget::SetCoord(int x, int y, int areaWidth, int areaHeight)
{
  SRegion const region = ChooseRegion(x, y, areaWidth, areaHeight, m_nWidth, m_nHeight);
  m_nOriginX = region.originX;
  m_nOriginY = region.originY;
  m_fZoom = region.zoom;
  UpdateTexture();
}

void CMapWidget::SetColors(CArray<unsigned int> const& colours)
{
  m_Colours.clear();
  for (int i = 0; i < colours.GetSize(); ++i)
    m_Colours.push_back(colours[i]);
  UpdateTexture();
}

// Paints the whole visible part anew. The redraw counter rises even when a missing device, texture
// or map stops the painting, and the draw call count is then 0.
void CMapWidget::UpdateTexture()
{
  ++m_nRedraws;
  m_nLastDrawCalls = 0;
  IDirect3DDevice9* device = m_Graphics.GetDevice();
  if (device == nullptr || m_pTexture == nullptr || m_pMap == nullptr)
    return;
  // Each row's runs of one colour become one quad spanning the runs' pixel squares.
  std::vector<SPixelVertex> vertices;
  for (int r = 0; r < m_nHeight; ++r)
  {
    // Row 0 is the top one: at a height of 100 it spans y from 99.5 to 100.5 and shows map row
    // m_nOriginY, and each row below shows the map row one lower.
    float const top = static_cast<float>(m_nHeight - r) + 0.5f, bottom = top - 1.0f;
    int c = 0;
    while (c < m_nWidth)
    {
      unsigned int const colour = PixelColour(*m_pMap, m_Colours, m_nOriginX + c, m_nOriginY - r);
      // The run grows while the colour stays the same: four pixels coloured A, A, A, B give one
      // quad from -0.5 to 2.5 and one from 2.5 to 3.5. Neighbouring provinces of one colour merge
      // as well.
      int end = c + 1;
      while (end < m_nWidth && PixelColour(*m_pMap, m_Colours, m_nOriginX + end, m_nOriginY - r) == colour)
        ++end;
      float const left = static_cast<float>(c) - 0.5f, right = static_cast<float>(end - 1) + 0.5f;
      SPixelVertex const corners[4] = {{left, bottom, 0.5f, colour}, {left, top, 0.5f, colour},
                                       {right, top, 0.5f, colour}, {right, bottom, 0.5f, colour}};
      for (int corner : {0, 1, 2, 2, 3, 0})
        vertices.push_back(corners[corner]);
      c = end;
    }
  }

  IDirect3DSurface9* surface = nullptr;
  m_pTexture->GetSurfaceLevel(0, &surface);
  IDirect3DSurface9* previous = nullptr;
  // GetRenderTarget adds a reference, so the old target must be released after it is put back.
  device->GetRenderTarget(0, &previous);
  device->SetRenderTarget(0, surface);
  // Nothing here needs depth, and Direct3D 9 does not allow a depth surface smaller than the
  // render target.
  device->SetDepthStencilSurface(nullptr);
  if (SUCCEEDED(device->BeginScene()))
  {
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0u, 1.0f, 0);
    D3DXMATRIX identity, projection;
    D3DXMatrixIdentity(&identity);
    // The projection stretches the widget's size over the whole texture, whatever TEXTURE_SIZE is.
    D3DXMatrixOrthoOffCenterLH(&projection, 0.0f, static_cast<float>(m_nWidth), 0.0f,
                               static_cast<float>(m_nHeight), 0.0f, 1.0f);
    device->SetTransform(D3DTS_WORLD, &identity);
    device->SetTransform(D3DTS_VIEW, &identity);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    device->SetRenderState(D3DRS_ZENABLE, 0);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    // One and zero write the source unchanged, alpha included, over the cleared texture.
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    // In the first stage the current colour is the vertex's diffuse colour, so no texture is
    // needed.
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
    device->SetTexture(0, nullptr);
    device->SetFVF(PIXEL_VERTEX_FORMAT);
    std::size_t const quads = vertices.size() / 6;
    // 25,000 quads go out in three draws, of 10,922, 10,922 and 3,156.
    for (std::size_t first = 0; first < quads; first += MAX_QUADS_PER_DRAW)
    {
      std::size_t const count = std::min(MAX_QUADS_PER_DRAW, quads - first);
      device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(count * 2), vertices.data() + first * 6,
                              sizeof(SPixelVertex));
      ++m_nLastDrawCalls;
    }
    device->EndScene();
  }
  device->SetRenderTarget(0, previous);
  device->SetDepthStencilSurface(m_Graphics.GetDepthStencilSurface());
  if (previous != nullptr)
    previous->Release();
  if (surface != nullptr)
    surface->Release();
  // These are fixed values, not the ones found on entry: alpha blending is off after every
  // repaint.
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
  device->SetRenderState(D3DRS_ZENABLE, 1);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
}

void CMapWidget::Render()
{
  IDirect3DDevice9* device = m_Graphics.GetDevice();
  if (device == nullptr || m_pEffect == nullptr || m_pTexture == nullptr || m_Quad.IsEmpty())
    return;
  CPoint<int> const resolution = m_Graphics.GetResolution();
  D3DXMATRIX world, projection, worldViewProjection;
  // With m_nScreenY at 668 and a height of 200, the quad covers y 668 down to 468, counted from
  // the bottom of the screen.
  D3DXMatrixTranslation(&world, static_cast<float>(m_nScreenX), static_cast<float>(m_nScreenY), 0.0f);
  D3DXMatrixOrthoOffCenterLH(&projection, 0.0f, static_cast<float>(resolution.x), 0.0f,
                             static_cast<float>(resolution.y), 0.0f, 1.0f);
  D3DXMatrixMultiply(&worldViewProjection, &world, &projection);
  DWORD zTest = 0, zWrite = 0;
  device->GetRenderState(D3DRS_ZENABLE, &zTest);
  device->GetRenderState(D3DRS_ZWRITEENABLE, &zWrite);
  device->SetRenderState(D3DRS_LIGHTING, 0);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  device->SetRenderState(D3DRS_ZENABLE, 0);
  device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
  ID3DXEffect* effect = m_pEffect;
  effect->SetTechnique(effect->GetTechniqueByName("MapWidget"));
  UINT passes = 0;
  effect->Begin(&passes, 0);
  effect->BeginPass(0);
  // Parameters are looked up by name, and one the effect does not have is passed over.
  if (D3DXHANDLE handle = effect->GetParameterByName(nullptr, "Zoom"))
    effect->SetFloat(handle, m_fZoom);
  if (D3DXHANDLE handle = effect->GetParameterByName(nullptr, "tex0"))
    effect->SetTexture(handle, m_pTexture);
  if (D3DXHANDLE handle = effect->GetParameterByName(nullptr, "WorldViewProjectionMatrix"))
    effect->SetMatrix(handle, &worldViewProjection);
  // Parameters set after BeginPass reach the device only through this call; without it the quad
  // would be drawn with the old ones.
  effect->CommitChanges();
  m_Quad.Render(device);
  effect->EndPass();
  effect->End();
  device->SetRenderState(D3DRS_ZENABLE, 1);
  device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  m_Graphics.ResetStates();
  // The caller's depth states are put back after ResetStates so that they are the last values set.
  device->SetRenderState(D3DRS_ZENABLE, zTest);
  device->SetRenderState(D3DRS_ZWRITEENABLE, zWrite);
}

// A texture in the default pool must be released before the device can be reset.
void CMapWidget::OnLostDevice() { ReleaseTexture(); }

// The new texture starts without the old picture, so it is painted again at once.
void CMapWidget::OnResetDevice()
{
  CreateTexture();
  UpdateTexture();
}
