// CGraphics: the shadow map. The casters of a set are drawn from the set's first light into a
// square render-target texture cleared white; the receivers are then drawn once more over the
// scene with the map projected onto them, multiplying the scene by one minus the map's colour.
#include <cstring>

#include "engine/frame/graphicssettings.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/displaywindow.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/graphicsset.h"
#include "engine/graphics/light.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3dxeffect/d3dx9effect.h"
#include "platform/d3dxmath/d3dxmath.h"

using namespace Windows;

namespace
{
// Formats the layer's headers do not name.
constexpr D3DFORMAT kFormatX4R4G4B4 = 30;
constexpr D3DFORMAT kFormatR16F = 111;
constexpr D3DFORMAT kFormatR32F = 114;
// The highest pixel shader version below 2.0.
constexpr DWORD kBelowPixelShader20 = 0xFFFF01FFu;
constexpr DWORD kClearWhite = 0xFFFFFFFFu;
// Four coordinates plus the projected flag: the sampler divides by the fourth before it looks up
// the texel.
constexpr DWORD kCountFourProjected = 0x104;
// The receivers multiply the scene by one minus the shadow colour.
constexpr DWORD kReceiverSourceBlend = D3DBLEND_ZERO;
// The source factor is zero, so the receiver's colour adds nothing and only scales the scene. A
// colour of 0.25 leaves 75 percent of what is already there.
constexpr DWORD kReceiverDestinationBlend = D3DBLEND_INVSRCCOLOR;

// A plain byte copy, so both matrix types have to hold their floats in the same layout and at the
// same size.
D3DXMATRIX ToD3dx(CMatrix4<float> const& m)
{
  D3DXMATRIX result;
  std::memcpy(result.m, m.m, sizeof result.m);
  return result;
}

// The availability flag and the pointer are tested before the settings are asked, so missing
// settings mean no shadows instead of a crash.
bool ShadowsWanted(bool available, CGraphicsSettings* settings)
{
  return available && settings != nullptr && settings->UseShadows();
}
} // namespace

// Starts by releasing what an earlier call made, so it can be called again. Both the device and
// the settings must exist, as neither is tested. The availability flag turns true only at the very
// end, when the texture and the effect are both there.
void CGraphics::CreateShadowTextures()
{
  ReleaseShadowTextures();
  int size = m_pSettings->GetShadowSize();
  D3DDISPLAYMODE mode{};
  m_pDevice->GetDisplayMode(0, &mode);
  D3DCAPS9 caps{};
  m_pDevice->GetDeviceCaps(&caps);
  // Shader versions compare as plain numbers with the major version in the second lowest byte: 1.4
  // is 0xFFFF0104 and stops here, 2.0 is 0xFFFF0200 and goes on.
  if (caps.PixelShaderVersion <= kBelowPixelShader20)
  {
    m_bShadowsAvailable = false;
    return;
  }
  D3DFORMAT format = D3DFMT_UNKNOWN;
  // The order is the preference: the first format the adapter accepts as a render-target texture
  // under the current display mode wins, and later ones are not asked about.
  for (D3DFORMAT candidate : {D3DFMT_X1R5G5B5, kFormatX4R4G4B4, kFormatR16F, kFormatR32F})
    if (m_pD3D != nullptr && SUCCEEDED(m_pD3D->CheckDeviceFormat(m_nAdapter, D3DDEVTYPE_HAL, mode.Format,
                                                                D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, candidate)))
    {
      format = candidate;
      break;
    }
  if (format == D3DFMT_UNKNOWN)
    return;
  // One mip level is enough, as the map is drawn through level 0. A texture in the default pool
  // has to be released before the device can be reset, which is what ReleaseShadowTextures is for.
  if (FAILED(m_pDevice->CreateTexture(static_cast<UINT>(size), static_cast<UINT>(size), 1, D3DUSAGE_RENDERTARGET,
                                      format, D3DPOOL_DEFAULT, &m_pShadowTexture, nullptr)) ||
      m_pShadowTexture == nullptr)
  {
    ReleaseShadowTextures();
    return;
  }
  if (FAILED(D3DXCreateEffectFromFileA(m_pDevice, "gfx\\FX\\shadowmap.fx", nullptr, nullptr, 0, m_pEffectPool,
                                       &m_pShadowEffect, nullptr)) ||
      m_pShadowEffect == nullptr)
  {
    // The texture was already made at this point; releasing it too means the texture and the
    // effect are held together or not at all.
    ReleaseShadowTextures();
    return;
  }
  m_bShadowsAvailable = true;
}

void CGraphics::ReleaseShadowTextures()
{
  if (m_pShadowTexture != nullptr)
    m_pShadowTexture->Release();
  // Cleared so that a second call, or the one at the start of CreateShadowTextures, does not
  // release the same texture twice.
  m_pShadowTexture = nullptr;
  if (m_pShadowEffect != nullptr)
    m_pShadowEffect->Release();
  m_pShadowEffect = nullptr;
}

// Opens and closes a scene of its own, so it must be called outside any other BeginScene and
// EndScene pair. Without a first light it returns before any device state is touched.
void CGraphics::RenderShadowTexture(CDisplayWindow* window, CGraphicsSet const& set, CVector3<float> const&,
                                    float distance)
{
  if (!ShadowsWanted(m_bShadowsAvailable, m_pSettings))
    return;
  // The list comes back by value, but its entries still point to the set's own lights, so the
  // matrices updated below are those of the real light.
  CArray<CLight*> lights = set.GetLightList();
  if (lights.GetSize() == 0 || lights[0] == nullptr)
    return;
  CLight* light = lights[0];
  // Has to run before the casters are drawn. RenderShadowBegin later reads the same two matrices
  // from the light it is given, so they must not change between the two passes if the map is to
  // line up.
  light->UpdateMatrices(window != nullptr ? &window->GetCamera() : nullptr, CVector3<float>(0.0f, 0.0f, 30.0f),
                        distance);

  IDirect3DDevice9* d = m_pDevice;
  IDirect3DSurface9* previous = nullptr;
  // GetRenderTarget adds a reference to the surface, which the release at the end of the method
  // gives back.
  d->GetRenderTarget(0, &previous);
  IDirect3DSurface9* level = nullptr;
  if (m_pShadowTexture != nullptr && SUCCEEDED(m_pShadowTexture->GetSurfaceLevel(0, &level)) && level != nullptr)
  {
    d->SetRenderTarget(0, level);
    // The device holds its own reference to a bound target, so this one can go at once.
    level->Release();
  }
  // The scene's depth buffer may be smaller than the shadow map, which Direct3D does not allow for
  // a bound pair. None is needed here, as depth testing and writing are switched off below.
  d->SetDepthStencilSurface(nullptr);
  if (SUCCEEDED(d->BeginScene()))
  {
    d->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    d->SetRenderState(D3DRS_ZENABLE, 0);
    d->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    d->SetRenderState(D3DRS_LIGHTING, 0);
    // Only the colour target is cleared, since no depth buffer is bound. White remains wherever no
    // caster is drawn.
    d->Clear(0, nullptr, D3DCLEAR_TARGET, kClearWhite, 1.0f, 0);
    if (m_pShadowEffect != nullptr)
    {
      m_pShadowEffect->SetTechnique("RenderShadow");
      UINT passes = 0;
      m_pShadowEffect->Begin(&passes, 0);
      m_pShadowEffect->BeginPass(0);
      m_pShadowEffect->CommitChanges();
      RenderSet(set, light->GetViewMatrix(), light->GetProjectionMatrix(), m_pShadowEffect, true);
      m_pShadowEffect->CommitChanges();
      m_pShadowEffect->EndPass();
      m_pShadowEffect->End();
    }
    d->EndScene();
    d->SetRenderState(D3DRS_ZWRITEENABLE, 1);
    d->SetRenderState(D3DRS_ZENABLE, 1);
    d->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
  }
  d->SetDepthStencilSurface(m_pDepthStencil);
  // Binding a render target also resets the viewport to the whole of that target, so a smaller
  // viewport does not survive this method.
  d->SetRenderTarget(0, previous);
  if (previous != nullptr)
    previous->Release();
}

// On true the effect's pass is left open, or the texture stages are left set up, for the caller to
// draw the receivers and then call RenderShadowEnd. On false no state has changed. RenderShadowEnd
// does not test the camera or the light, so it belongs only after an answer of true.
bool CGraphics::RenderShadowBegin(CCamera* camera, CLight* light)
{
  if (!ShadowsWanted(m_bShadowsAvailable, m_pSettings) || camera == nullptr || light == nullptr)
    return false;
  IDirect3DDevice9* d = m_pDevice;
  d->SetRenderState(D3DRS_LIGHTING, 0);
  // The receivers are drawn a second time over surfaces already in the depth buffer, so depth
  // needs no writing.
  d->SetRenderState(D3DRS_ZWRITEENABLE, 0);
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  d->SetRenderState(D3DRS_SRCBLEND, kReceiverSourceBlend);
  d->SetRenderState(D3DRS_DESTBLEND, kReceiverDestinationBlend);
  D3DXMATRIX view = ToD3dx(camera->GetViewMatrix());
  D3DXMATRIX projection = ToD3dx(camera->GetProjectionMatrix());
  if (m_pShadowEffect != nullptr)
  {
    m_pShadowEffect->SetTechnique("RenderShadowToScene");
    UINT passes = 0;
    m_pShadowEffect->Begin(&passes, 0);
    m_pShadowEffect->BeginPass(0);
    m_pShadowEffect->SetTexture("ShadowTexture", m_pShadowTexture);
    m_pShadowEffect->SetMatrix("ProjectionMatrix", &projection);
  }
  else
  {
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    d->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    d->SetTexture(0, m_pShadowTexture);
    d->SetTransform(D3DTS_PROJECTION, &projection);
    d->SetTransform(D3DTS_VIEW, &view);
  }
  // From the camera's view space into the light's projection space.
  D3DXMATRIX inverseView, toLight;
  D3DXMatrixInverse(&inverseView, nullptr, &view);
  // Direct3D multiplies row vectors from the left, so the factors apply in reading order: camera
  // space to world, world to the light's view, then the light's projection.
  D3DXMatrixMultiply(&toLight, &inverseView, &light->GetViewMatrix());
  D3DXMatrixMultiply(&toLight, &toLight, &light->GetProjectionMatrix());
  if (m_pShadowEffect != nullptr)
  {
    // The effect gets the matrix as far as the light's projection space; the step to texture
    // coordinates below serves the fixed-function path only.
    m_pShadowEffect->SetMatrix("ViewToLightProjectionMatrix", &toLight);
    return true;
  }
  // The light's projection to texture coordinates and depth; the half-texel offset centres the
  // samples.
  float bias = 0.5f + 0.5f / static_cast<float>(m_pSettings->GetShadowSize());
  // Maps x and y from the range -1 to 1 onto the texture, with y flipped because texture rows run
  // downwards. For a map of 512 texels the bias is 0.5 + 0.5/512, about 0.501, so x = -1 lands at
  // about 0.001, the middle of the first texel.
  D3DXMATRIX toTexture(0.5f, 0.0f, 0.0f, 0.0f, 0.0f, -0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 16777216.0f, 0.0f, bias, bias,
                       -400000.0f, 1.0f);
  D3DXMatrixMultiply(&toLight, &toLight, &toTexture);
  // The stage takes the vertex's camera-space position as its texture coordinate, which is why the
  // matrix above has to begin with the inverse view.
  d->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACEPOSITION);
  d->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, kCountFourProjected);
  d->SetTransform(D3DTS_TEXTURE0, &toLight);
  return true;
}

// Chooses its branch by the same effect pointer as RenderShadowBegin, so the effect must not be
// made or released between the two calls.
void CGraphics::RenderShadowEnd()
{
  if (!ShadowsWanted(m_bShadowsAvailable, m_pSettings))
    return;
  IDirect3DDevice9* d = m_pDevice;
  if (m_pShadowEffect != nullptr)
  {
    m_pShadowEffect->EndPass();
    m_pShadowEffect->End();
  }
  else
  {
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    // Without this reset, later draws would still have their texture coordinates generated from
    // positions and projected by the light.
    d->SetTransform(D3DTS_TEXTURE0, &identity);
    d->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    d->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, 0);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  }
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  // Blending is off after this, but the factors are set back to ordinary alpha blending for code
  // that only switches it on.
  d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  d->SetRenderState(D3DRS_ZWRITEENABLE, 1);
}
