/*
 * Paints one value per province into small Direct3D 9 render targets. The colours come from the
 * province list last handed in, the winter levels from the manager's provinces and the game state.
 * Either way the values and a written flag are gathered by id, the drawing states set, the texels
 * drawn and the states put back. A lost device releases the textures; a reset makes them anew and
 * starts a countdown, which the frame's call runs down before it redraws. The kept list holds
 * plain pointers, so its interfaces must still exist at that redraw.
 */
#include "game/worldmap/viewstexture.h"

#include "engine/graphics/graphics.h"
#include "game/map/map.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/state/gamestate.h"
#include "game/worldmap/provinceinterface.h"
#include "game/worldmap/provincemanager.h"
#include "game/worldmap/provincetexel.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/primitives.h"
#include "platform/d3dxmath/d3dxmath.h"

using namespace Windows;

namespace
{
// The layout has to match the vertex format: three position floats, then the diffuse colour, 16
// bytes in all. That size is also the stride of the draw call.
struct STexelVertex
{
  float x, y, z;
  unsigned int colour;
};
static_assert(sizeof(STexelVertex) == 16);
constexpr DWORD TEXEL_VERTEX_FORMAT = D3DFVF_XYZ | D3DFVF_DIFFUSE;

// Render-target states of the drawing, and the map's usual ones after it.
void SetDrawingStates(IDirect3DDevice9* device)
{
  // The vertices carry no normals, and their colours must arrive unlit.
  device->SetRenderState(D3DRS_LIGHTING, 0);
  device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
  device->SetRenderState(D3DRS_ZENABLE, 0);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
  // In stage 0 the current colour is the vertex's diffuse colour, so selecting the second argument
  // passes it on without a texture.
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
  // The drawn colour, alpha included, replaces the texel.
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
  // Source times one plus target times zero: the colour is stored as it is, and its alpha does not
  // mix it with the cleared texel.
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
  device->SetTexture(0, nullptr);
}

// Sets fixed values, not ones saved beforehand. It also binds the depth surface again, which
// DrawTexels detaches, so every run of DrawTexels calls must end here.
void RestoreStates(CGraphics& graphics, IDirect3DDevice9* device)
{
  device->SetDepthStencilSurface(graphics.GetDepthStencilSurface());
  device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
  device->SetRenderState(D3DRS_ZENABLE, 1);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
}
}  // namespace

CViewsTextureManager::CViewsTextureManager(CGraphics& graphics, CProvinceManager* manager)
    : _Graphics(graphics), _pProvinceManager(manager)
{
  _Graphics.AddLostDeviceInterface(this);
  CreateTextures();
}

CViewsTextureManager::~CViewsTextureManager()
{
  // Unregistered first, so that no device notice can arrive while the textures are being released.
  _Graphics.RemoveLostDeviceInterface(this);
  ReleaseTextures();
}

// Level 2 gives 0xAA and the texel 0xAAAAAAAA. Level 5 is held at 3 and gives 0xFFFFFFFF. The last
// product copies the byte into all four channels.
unsigned int CViewsTextureManager::WinterTexel(bool winter, int level)
{
  if (!winter || level <= 0)
    return 0;
  unsigned int const byte = static_cast<unsigned int>(level > 3 ? 3 : level) * 0x55u;
  return byte * 0x01010101u;
}

// Overwrites the pointers without releasing them, so they must be null beforehand, as they are at
// construction and after ReleaseTextures. A texture that cannot be made stays null and DrawTexels
// passes over it; the others are still made.
void CViewsTextureManager::CreateTextures()
{
  IDirect3DDevice9* device = _Graphics.GetDevice();
  if (device == nullptr)
    return;
  for (IDirect3DTexture9** texture : {&_pColorTexture, &_pColorTexture2, &_pWinterTexture})
    if (FAILED(device->CreateTexture(PROVINCE_TEXEL_COLUMNS, PROVINCE_TEXEL_ROWS, 1, D3DUSAGE_RENDERTARGET,
                                     D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, texture, nullptr)))
      *texture = nullptr;
}

void CViewsTextureManager::ReleaseTextures()
{
  // Nulling each pointer lets this run twice in a row, as when the destructor follows a lost
  // device.
  for (IDirect3DTexture9** texture : {&_pColorTexture, &_pColorTexture2, &_pWinterTexture})
  {
    if (*texture != nullptr)
      (*texture)->Release();
    *texture = nullptr;
  }
}

// Call it outside a scene: a nested BeginScene fails, and the texture then keeps its former
// content.
void CViewsTextureManager::DrawTexels(IDirect3DTexture9* texture, std::vector<unsigned int> const& colours,
                                      std::vector<bool> const& written)
{
  IDirect3DDevice9* device = _Graphics.GetDevice();
  if (device == nullptr || texture == nullptr)
    return;
  // GetSurfaceLevel and GetRenderTarget each add a reference, which the releases at the end give
  // back.
  IDirect3DSurface9* surface = nullptr;
  texture->GetSurfaceLevel(0, &surface);
  IDirect3DSurface9* previous = nullptr;
  device->GetRenderTarget(0, &previous);
  device->SetRenderTarget(0, surface);
  // The screen's depth surface need not fit a target of this size, and the drawing does not use
  // depth.
  device->SetDepthStencilSurface(nullptr);
  if (SUCCEEDED(device->BeginScene()))
  {
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0u, 1.0f, 0);
    D3DXMATRIX identity, projection;
    D3DXMatrixIdentity(&identity);
    // One unit is one texel, and y grows upwards from the bottom edge; hence the rows are counted
    // down from the top below.
    D3DXMatrixOrthoOffCenterLH(&projection, 0.0f, static_cast<float>(PROVINCE_TEXEL_COLUMNS), 0.0f,
                               static_cast<float>(PROVINCE_TEXEL_ROWS), 0.0f, 1.0f);
    device->SetTransform(D3DTS_WORLD, &identity);
    device->SetTransform(D3DTS_VIEW, &identity);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    std::vector<STexelVertex> vertices;
    vertices.reserve(colours.size() * 6);
    for (std::size_t i = 1; i < colours.size() && i < static_cast<std::size_t>(MAX_DRAWN_PROVINCE_IDS); ++i)
    {
      if (!written[i])
        continue;
      // With 256 columns and 16 rows, id 300 falls in column 44, row 1. Its square spans x 44 to
      // 45 and y 14 to 15, the second row from the top.
      float const c = static_cast<float>(i % PROVINCE_TEXEL_COLUMNS), r = static_cast<float>(i / PROVINCE_TEXEL_COLUMNS);
      float const top = static_cast<float>(PROVINCE_TEXEL_ROWS) - r, bottom = top - 1.0f;
      unsigned int const colour = colours[i];
      STexelVertex const corners[4] = {
          {c, bottom, 0.0f, colour}, {c + 1.0f, bottom, 0.0f, colour}, {c + 1.0f, top, 0.0f, colour},
          {c, top, 0.0f, colour}};
      // Two triangles over the diagonal from corner 0 to corner 2, both wound the same way; six
      // vertices a texel, as reserved above.
      for (int corner : {0, 1, 2, 0, 2, 3})
        vertices.push_back(corners[corner]);
    }
    if (!vertices.empty())
    {
      device->SetFVF(TEXEL_VERTEX_FORMAT);
      device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(vertices.size() / 3), vertices.data(),
                              sizeof(STexelVertex));
      ++_nLastDrawCalls;
    }
    device->EndScene();
  }
  // Put back even when no scene could be begun, or later drawing would land in the texture.
  device->SetRenderTarget(0, previous);
  if (previous != nullptr)
    previous->Release();
  if (surface != nullptr)
    surface->Release();
}

void CViewsTextureManager::UpdateTextures()
{
  IDirect3DDevice9* device = _Graphics.GetDevice();
  if (device == nullptr)
    return;
  _nLastDrawCalls = 0;
  std::vector<unsigned int> primary(_Provinces.size(), 0u), secondary(_Provinces.size(), 0u);
  std::vector<bool> written(_Provinces.size(), false);
  for (std::size_t i = 1; i < _Provinces.size(); ++i)
    if (CProvinceInterface const* province = _Provinces[i])
    {
      // The colours are read at the redraw, not when the list was handed in, so a redraw after a
      // reset shows the current ones.
      primary[i] = province->GetPrimaryColor();
      secondary[i] = province->GetSecondaryColor();
      written[i] = true;
    }
  SetDrawingStates(device);
  DrawTexels(_pColorTexture, primary, written);
  DrawTexels(_pColorTexture2, secondary, written);
  RestoreStates(_Graphics, device);
}

void CViewsTextureManager::Update(std::vector<CProvinceInterface*> const& provinces)
{
  _Provinces = provinces;
  UpdateTextures();
}

void CViewsTextureManager::UpdateWinter()
{
  IDirect3DDevice9* device = _Graphics.GetDevice();
  if (device == nullptr)
    return;
  // Without a manager this binds a temporary empty list, which the const reference keeps alive to
  // the end of the method.
  std::vector<CProvinceInterface*> const& provinces =
      _pProvinceManager != nullptr ? _pProvinceManager->GetProvinces() : std::vector<CProvinceInterface*>();
  std::vector<unsigned int> levels(provinces.size(), 0u);
  std::vector<bool> written(provinces.size(), false);
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  // Before the game starts no id is marked as written, and the drawing comes down to the clear.
  if (state != nullptr && state->HasGameStarted() && _pProvinceManager != nullptr)
    for (std::size_t i = 1; i < provinces.size(); ++i)
    {
      CProvinceInterface const* interface = provinces[i];
      if (interface == nullptr || interface->GetTemplate() == nullptr)
        continue;
      // The game's province is found by the template's id, but the texel is chosen by the index i,
      // so the list must be ordered by id.
      CProvince const* province = _pProvinceManager->GetMap().GetProvince(interface->GetTemplate()->GetID());
      if (province == nullptr)
        continue;
      levels[i] = WinterTexel(province->IsWinter(), province->GetWinterLevel());
      written[i] = true;
    }
  _nLastDrawCalls = 0;
  SetDrawingStates(device);
  DrawTexels(_pWinterTexture, levels, written);
  RestoreStates(_Graphics, device);
}

void CViewsTextureManager::Update()
{
  if (!_bRefreshPending)
    return;
  // The value before the decrement decides. From 5, four calls see 5, 4, 3 and 2 and return; the
  // fifth sees 1 and redraws.
  int const countdown = _nRefreshCountdown--;
  if (countdown > 1)
    return;
  UpdateTextures();
  UpdateWinter();
  _bRefreshPending = false;
}

// Textures in the default pool must be released before Direct3D can reset the device.
void CViewsTextureManager::OnLostDevice() { ReleaseTextures(); }

void CViewsTextureManager::OnResetDevice()
{
  CreateTextures();
  // Only the redraw is put off; the textures exist again at once. Another reset during the
  // countdown starts it over.
  _bRefreshPending = true;
  _nRefreshCountdown = RESET_FRAMES;
}
