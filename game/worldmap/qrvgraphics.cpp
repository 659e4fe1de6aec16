#include "game/worldmap/qrvgraphics.h"

#include "game/worldmap/cityview.h"
#include "engine/foundation/system.h"
#include "engine/graphics/font.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/primitives.h"
#include "platform/d3d9/standardtexture.h"
#include "platform/d3dxmath/d3dxmath.h"

#include <cstdint>

using namespace Windows;

CQRVGraphics* CQRVGraphics::_pQRVGraphics = nullptr;

namespace
{
// The loading picture's quad in the 1024 x 768 orthographic view, filling it.
constexpr float vX = 512.0f, vY = 512.0f, vZ = 0.5f;

struct SQuadVertex
{
  float x, y, z;
  float u, v;
};
static_assert(sizeof(SQuadVertex) == 20);
} // namespace

CQRVGraphics::CQRVGraphics(HWND window, CGraphicsSettings& settings) : CGraphics(window, settings)
{
  _pQRVGraphics = this;
  LoadLoadingScreens();
}

CQRVGraphics::~CQRVGraphics()
{
  UnloadCityView();
  for (int i = 0; i < m_LoadingScreens.GetSize(); ++i)
    if (m_LoadingScreens[i] != nullptr)
      m_LoadingScreens[i]->Release();
  m_LoadingScreens.RemoveAll();
  if (_pQRVGraphics == this)
    _pQRVGraphics = nullptr;
}

void CQRVGraphics::LoadCityView()
{
  UnloadCityView();
  _pCityView = new CCityView(this);
  _pCityView->LoadViews();
  _pCityView->Hide();
}

void CQRVGraphics::UnloadCityView()
{
  delete _pCityView;
  _pCityView = nullptr;
}

void CQRVGraphics::LoadLoadingScreens()
{
  m_LoadingScreenNames = CSystem::AccessInstance()->GetFileNames(CString("gfx/loadingscreens"), CString(".dds"));
  for (int i = 0; i < m_LoadingScreens.GetSize(); ++i)
    if (m_LoadingScreens[i] != nullptr)
      m_LoadingScreens[i]->Release();
  m_LoadingScreens.RemoveAll();
  D3DPRESENT_PARAMETERS const& present = GetPresentParameters();
  UINT const width = present.BackBufferWidth != 0 ? present.BackBufferWidth : UINT(GetResolution().x);
  UINT const height = present.BackBufferHeight != 0 ? present.BackBufferHeight : UINT(GetResolution().y);
  for (auto it = m_LoadingScreenNames.GetHead(); it.IsValid(); ++it)
  {
    IDirect3DTexture9* texture = nullptr;
    CString const path = CString("gfx/loadingscreens/") + *it;
    // The picture fills the screen's width and 4/3 of its height. Where that is no smaller than
    // the picture, every pixel samples the top level alone, so the lower levels are not made:
    // a software driver compiles its level-making shaders for them in the first loading frame.
    D3DXIMAGE_INFO info{};
    if (FAILED(D3DXCreateTextureFromFileExA(GetDevice(), path.GetCharPtr(), 0, 0, 1, 0, D3DFORMAT(0), D3DPOOL(0), 0,
                                            0, 0, &info, nullptr, &texture)))
      texture = nullptr;
    bool const magnified = info.Width <= width && uint64_t(info.Height) * 768 <= uint64_t(height) * 1024;
    if (texture != nullptr && !magnified)
    {
      texture->Release();
      if (FAILED(D3DXCreateTextureFromFileA(GetDevice(), path.GetCharPtr(), &texture)))
        texture = nullptr;
    }
    m_LoadingScreens.Add(texture);
  }
}

bool CQRVGraphics::HasLoadingScreen(int index) const
{
  return index >= 0 && index < m_LoadingScreens.GetSize() && m_LoadingScreens[index] != nullptr;
}

void CQRVGraphics::ShowLoadText(CString const& text, bool draw, bool nextScreen)
{
  if (!m_bFontFetched)
  {
    m_pLoadingFont = GetFont(CString("Loading_Font"));
    m_bFontFetched = true;
  }
  m_LastLoadText = text;
  if (!draw)
  {
    // Centred on the screen, over the frame the caller has open.
    if (m_pLoadingFont != nullptr)
    {
      CVector2<int> screen(0, 0);
      m_pLoadingFont->RenderToScreen(text, FONT_FORMAT_CENTRE, GUI_CENTER, CRect<int>(), CVector2<int>(0, 0), screen);
    }
    return;
  }
  int const count = m_LoadingScreens.GetSize();
  if (nextScreen && count > 0 && m_nLoadingScreen < count - 1)
    ++m_nLoadingScreen;

  IDirect3DDevice9* device = GetDevice();
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  device->SetTransform(D3DTS_WORLD, &identity);
  device->SetTransform(D3DTS_VIEW, &identity);
  D3DXMATRIX projection;
  D3DXMatrixOrthoLH(&projection, 1024.0f, 768.0f, 0.0f, 1.0f);
  device->SetTransform(D3DTS_PROJECTION, &projection);

  BeginScene(false);
  ClearScene();
  IDirect3DTexture9* picture = nullptr;
  m_nShownLoadingScreen = -1;
  if (count > 0)
  {
    // A released picture is passed over to the next one that is still held, wrapping round.
    for (int step = 0; step < count; ++step)
    {
      if (m_LoadingScreens[m_nLoadingScreen] != nullptr)
      {
        picture = m_LoadingScreens[m_nLoadingScreen];
        m_nShownLoadingScreen = m_nLoadingScreen;
        break;
      }
      m_nLoadingScreen = (m_nLoadingScreen + 1) % count;
    }
  }
  ResetStates();
  device->SetTexture(0, picture);
  device->SetRenderState(D3DRS_ZENABLE, 0);
  device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
  SQuadVertex const quad[4] = {
      {-vX, -vY, vZ, 0.0f, 1.0f},
      {vX, -vY, vZ, 1.0f, 1.0f},
      {vX, vY, vZ, 1.0f, 0.0f},
      {-vX, vY, vZ, 0.0f, 0.0f},
  };
  device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(SQuadVertex));
  device->SetTexture(0, nullptr);
  // The text, centred in a band 100 pixels high whose top is 108 above the bottom of the back
  // buffer. The band is given from the top-left corner: anchored at the centre its top-left
  // corner would be the screen's centre and the text would fall below the screen.
  if (m_pLoadingFont != nullptr)
  {
    D3DPRESENT_PARAMETERS const& present = GetPresentParameters();
    int const width = present.BackBufferWidth != 0 ? static_cast<int>(present.BackBufferWidth) : GetResolution().x;
    int const height = present.BackBufferHeight != 0 ? static_cast<int>(present.BackBufferHeight) : GetResolution().y;
    CVector2<int> screen(0, 0);
    m_pLoadingFont->RenderToScreen(text, FONT_FORMAT_CENTRE, GUI_UPPER_LEFT, CRect<int>(0, height - 108, width, 100),
                                   CVector2<int>(0, 0), screen);
  }
  device->SetRenderState(D3DRS_ZENABLE, 1);
  EndScene();
  PresentScene();
}

void CQRVGraphics::DeleteLoadingScreens()
{
  for (int i = 1; i < m_LoadingScreens.GetSize(); ++i)
  {
    if (m_LoadingScreens[i] != nullptr)
      m_LoadingScreens[i]->Release();
    m_LoadingScreens[i] = nullptr;
  }
}
