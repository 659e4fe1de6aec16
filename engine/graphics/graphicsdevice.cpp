// CGraphics: construction and teardown of the device, the default states, the frame, the
// lost-device protocol and the resolution change.
#include <algorithm>
#include <cstring>
#include <sstream>

#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/system.h"
#include "engine/frame/graphicssettings.h"
#include "engine/graphics/smallavatarrepository.h"
#include "engine/graphics/d3dfont.h"
#include "engine/graphics/displaywindow.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/screenspace.h"
#include "engine/graphics/bitmapfont.h"
#include "engine/graphics/light.h"
#include "engine/graphics/lighttype.h"
#include "engine/graphics/lostdeviceinterface.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/errortexts.h"
#include "platform/d3d9/query.h"
#include "platform/d3dxeffect/d3dx9effect.h"
#include "platform/win32/display.h"
#include "platform/win32/time.h"
#include "platform/win32/window.h"

using namespace Windows;

// Brings up one Direct3D 9 device on a window, keeps it drawable from frame to frame and takes it
// down again. The constructor fills the present parameters once, and CreateTheDevice, CheckDevice
// and SetResolution reuse that same record, so the size Direct3D writes back into it becomes the
// resolution. m_bDeviceOK links the frame to recovery: PresentScene clears it on a loss,
// CheckDevice reads it to tell a new loss from a known one, and a successful reset sets it again.
// Resources that block a reset must be released before Reset and remade after it, which is why the
// release and recreate steps come in pairs.
CGraphics* CGraphics::_pGraphics = nullptr;
int CGraphics::_nRenderedObjects = 0;
int CGraphics::_nRendered2dObjects = 0;

namespace
{
// Values of the Direct3D interface the layer's headers do not name.
constexpr DWORD kPresentFlagDiscardDepthStencil = 2;
constexpr DWORD kSwapEffectDiscard = 1;
constexpr DWORD kGammaCalibrate = 1;
constexpr DWORD kBackBufferMono = 0;
constexpr HRESULT kDeviceNotReset = int32_t(0x88760869);
constexpr DWORD kIssueEnd = 1;
constexpr DWORD kGetDataFlush = 1;

// Gives the size stored in the settings, cut to 16 bits a side. The two 2D roots are built from it
// in the initialiser list, before any full screen mode has been chosen.
CVector2<unsigned short> ScreenSize(CGraphicsSettings& settings)
{
  CPoint<int> size = settings.GetSize();
  return CVector2<unsigned short>(static_cast<unsigned short>(size.x), static_cast<unsigned short>(size.y));
}

// Copies the sixteen floats as they lie, with no transposition, so both matrix types must keep the
// same element order.
D3DXMATRIX ToD3dx(CMatrix4<float> const& m)
{
  D3DXMATRIX result;
  std::memcpy(result.m, m.m, sizeof result.m);
  return result;
}

// The multisampling record of a sample count (records start at 2 samples).
bool SamplesSupported(int samples)
{
  // Two samples is record 0 and four samples is record 2. A count below 2 would give a negative
  // index; the loop in ChooseMultisampleType stops at 2.
  return CGraphicsSettings::GetMultisampling(samples - 2).bSupported;
}
} // namespace

CGraphics::CGraphics(HWND window, CGraphicsSettings& settings)
    : m_hWindow(window),
      m_Resolution(settings.GetSize()),
      m_bFullScreen(settings.IsFullscreen()),
      m_Origo(ScreenSize(settings)),
      m_AlwaysInFront(ScreenSize(settings)),
      m_pSettings(&settings)
{
  // The pointer is set before the source is installed, because the lambda captures nothing and
  // reads this static whenever it is asked.
  _pGraphics = this;
  // The frame asks the one owner whether the device is usable.
  CApplication::SetGraphicsSource([]() -> TGraphicsDeviceState* { return CGraphics::_pGraphics; });
  m_pD3D = Direct3DCreate9(D3D_SDK_VERSION);
  Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "Direct3D Created";
  if (CSystem* system = CSystem::AccessInstance())
  {
    m_pClock = system->CreateClock();
    if (m_pClock != nullptr)
      m_pClock->Start();
  }
  // The probed modes and the desktop's size go into the settings first, since FullScreenSize below
  // picks its mode by asking the settings.
  if (CGraphicsProbe* probe = CGraphicsSettings::GetProbe())
    settings.EnumerateDisplayModes(*probe);
  Halvik::SDisplayMode desktop;
  if (KnowsDesktop(desktop))
    settings.AddDesktopResolution(desktop.width, desktop.height, desktop.refreshRate);
  if (m_bFullScreen)
    m_Resolution = FullScreenSize(m_Resolution);

  D3DPRESENT_PARAMETERS& p = m_PresentParameters;
  p = D3DPRESENT_PARAMETERS{};
  // In a window, width and height stay 0, which tells Direct3D to use the window's client area and
  // to write the real size back into the record.
  if (m_bFullScreen)
  {
    p.BackBufferWidth = static_cast<UINT>(m_Resolution.x);
    p.BackBufferHeight = static_cast<UINT>(m_Resolution.y);
  }
  p.BackBufferFormat = D3DFMT_A8R8G8B8;
  p.BackBufferCount = 1;
  // Direct3D 9 allows multisampling only with the discard swap effect, so this choice and
  // MultiSampleType below belong together.
  p.SwapEffect = kSwapEffectDiscard;
  p.hDeviceWindow = window;
  p.Windowed = m_bFullScreen ? 0 : 1;
  p.EnableAutoDepthStencil = 1;
  p.AutoDepthStencilFormat = D3DFMT_D24X8;
  p.Flags = kPresentFlagDiscardDepthStencil;
  // Direct3D requires a refresh rate of 0 for a windowed device.
  p.FullScreen_RefreshRateInHz = m_bFullScreen ? static_cast<UINT>(settings.GetRefreshRate()) : 0;
  p.PresentationInterval = settings.GetVSync() ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;
  // The count depends on the pixels to be drawn, so it is chosen after m_Resolution has been moved
  // to the full screen mode.
  p.MultiSampleType = static_cast<D3DMULTISAMPLE_TYPE>(ChooseMultisampleType(settings, m_Resolution));
  m_nAdapter = static_cast<unsigned int>(settings.GetAdapter());

  CreateTheDevice();
  if (m_pDevice == nullptr)
  {
    // Nothing may go on with a null device; the caller turns this into a message.
    if (m_pD3D != nullptr)
      m_pD3D->Release();
    // A constructor that throws never gets its destructor run, so the Direct3D object, the clock
    // and the global pointer are given back by hand. The pointer is cleared before the source is
    // installed again, so that whoever asks from then on gets null.
    m_pD3D = nullptr;
    delete m_pClock;
    m_pClock = nullptr;
    _pGraphics = nullptr;
    CApplication::SetGraphicsSource([]() -> TGraphicsDeviceState* { return CGraphics::_pGraphics; });
    throw CGraphicsDeviceError("Failed to create a graphics device.");
  }
  Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "Done creating device.\n";
  // The back buffer is what the window got (a window shrunk to the screen, say): the interface
  // is laid out for it.
  CPoint<int> const made(static_cast<int>(p.BackBufferWidth), static_cast<int>(p.BackBufferHeight));
  // Zero sizes are ignored, so a record that was not filled in leaves the requested resolution
  // standing.
  if (made.x > 0 && made.y > 0 && !(made == m_Resolution))
  {
    Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE)
      << "Drawing at " << made.x << "x" << made.y << ", the size the window got for " << m_Resolution.x << "x"
      << m_Resolution.y << "." << std::endl;
    m_Resolution = made;
  }
  // A windowed device has a rate of 0 here, which must not overwrite the rate kept in the settings
  // for full screen.
  if (p.FullScreen_RefreshRateInHz != 0)
    settings.SetRefreshRate(static_cast<int>(p.FullScreen_RefreshRateInHz));
  // Both sizes are equal at the start. FollowBackBuffer later passes the space's own Origin as the
  // first and changes just the second.
  C2dScreenSpace::Set(CVector2<int>(m_Resolution.x, m_Resolution.y), CVector2<int>(m_Resolution.x, m_Resolution.y));

  // Nothing was lost yet; the call is used here to take the first references to the back buffer
  // and the depth-stencil surface.
  OnResetDevice();
  m_TextureHandler.SetDevice(m_pDevice);
  m_AnimationHandler.SetDevice(m_pDevice, &settings);
  ResetStates();
  m_pDevice->GetDeviceCaps(&m_Caps);
  D3DXCreateEffectPool(&m_pEffectPool);

  // m_bShadowsAvailable starts false, so with shadows switched off or not creatable the setting is
  // written back as off and the later passes agree with it.
  if (settings.UseShadows())
    CreateShadowTextures();
  if (m_bShadowsAvailable)
    Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "Hardware supports \"shadowmapping\", shadows enabled.";
  else
    settings.UseShadows(false);

  // A settings value of 50 is gamma 1.0.
  SetGamma(settings.GetGamma() / 50.0f);

  // Built only now, when m_Resolution is the size really obtained; its camera and viewport then
  // give the device its first projection and drawing area.
  m_pDefaultDisplayWindow = new CDisplayWindow(CVector2<int>(m_Resolution.x, m_Resolution.y));
  D3DXMATRIX identity(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  m_pDevice->SetTransform(D3DTS_WORLD, &identity);
  m_pDevice->SetTransform(D3DTS_VIEW, &identity);
  D3DXMATRIX projection = ToD3dx(m_pDefaultDisplayWindow->GetCamera().GetProjectionMatrix());
  m_pDevice->SetTransform(D3DTS_PROJECTION, &projection);
  D3DVIEWPORT9 viewport = m_pDefaultDisplayWindow->GetViewport();
  m_pDevice->SetViewport(&viewport);

  // A black first frame.
  m_pDevice->BeginScene();
  m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
  m_pDevice->EndScene();
  // Presented directly and not through PresentScene, so the frame number is still 0 when the first
  // real frame starts.
  m_pDevice->Present(nullptr, nullptr, nullptr, nullptr);
}

// The desktop record may be read only after an answer of true. The tests run from left to right,
// so a null backend is never called.
bool CGraphics::KnowsDesktop(Halvik::SDisplayMode& desktop)
{
  Halvik::TWindowBackend* backend = Halvik::GetWindowBackend();
  return backend != nullptr && backend->DisplayServices().CurrentMode(Halvik::getDisplay(), desktop) &&
         desktop.width > 0;
}

CPoint<int> CGraphics::FullScreenSize(CPoint<int> wanted)
{
  // A window takes any size; full screen takes an offered mode, or else the screen's own size
  // (a window over the whole desktop), never a smaller picture in a corner of the screen.
  Halvik::SDisplayMode desktop;
  // Example: 1000x700 is wanted on a 1920x1080 desktop. If no offered mode is near, the best mode
  // for 1920x1080 is taken; if one is near, or the desktop's size is unknown, the search goes by
  // 1000x700 itself.
  if (KnowsDesktop(desktop) && !m_pSettings->OffersNear(wanted))
  {
    Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE)
      << "Full screen: " << wanted.x << "x" << wanted.y << " is no mode of the screen, using its own size "
      << desktop.width << "x" << desktop.height << "." << std::endl;
    return m_pSettings->FindBestResolution(CPoint<int>(desktop.width, desktop.height), false);
  }
  return m_pSettings->FindBestResolution(wanted, false);
}

// Example: 4 samples at 1920x1080 with 100 MB. Four samples need 31 MB each for colour and depth,
// leaving 38; three need 23 each, leaving 54; two need 15 each, leaving 70. So k ends at 2, and 2
// is returned if the card supports it, else 0.
int CGraphics::ChooseMultisampleType(CGraphicsSettings const& settings, CPoint<int> resolution)
{
  // The setting as written: 1 is no count of samples and ends in the disabled line below.
  int level = settings.GetMultisampling();
  if (level <= 0)
  {
    Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "Not using multisampling.";
    return 0;
  }
  // Four bytes a sample a pixel, for colour and depth alike; 60 MB stay free for the rest.
  int k = level;
  // 262144 is one megabyte divided by the four bytes of a sample, so the result is whole
  // megabytes, rounded down.
  auto need = [resolution](int samples) { return resolution.x * resolution.y * samples / 262144; };
  // The loop stops at 1 even when memory is still short; the search below then has nothing to try
  // and multisampling is off.
  while (settings.GetVideoMemory() - 2 * need(k) < 60 && k > 1)
    --k;
  char const* const disabled = "Multisampling disabled because your graphics card doesn't have enough memory.";
  // Memory sets the upper limit and support decides within it: with k at 4 and only 2 supported,
  // counts 4 and 3 are passed over.
  for (int c = k; c >= 2; --c)
  {
    if (!SamplesSupported(c))
      continue;
    if (c != level)
      Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE)
        << "Multisampling level was lowered because your graphics card doesn't have enough memory.";
    Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "Using multisampling: " << c;
    return c;
  }
  Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << disabled;
  return 0;
}

// Unlike KnowsDesktop this always gives an answer, falling back to the system metrics for screen
// width and height. CreateTheDevice needs it for its second attempt.
CPoint<int> CGraphics::DesktopSize() const
{
  Halvik::SDisplayMode mode;
  Halvik::TWindowBackend* backend = Halvik::GetWindowBackend();
  if (backend != nullptr && backend->DisplayServices().CurrentMode(Halvik::getDisplay(), mode))
    return CPoint<int>(mode.width, mode.height);
  return CPoint<int>(GetSystemMetrics(0), GetSystemMetrics(1));
}

// Reports through m_pDevice: if it is still null on return, the constructor throws. The special
// adapter and the debug monitor get one attempt each and return; the normal path gets a second one
// in full screen. m_nAdapter, m_Resolution and the present parameters may have changed afterwards.
void CGraphics::CreateTheDevice()
{
  D3DPRESENT_PARAMETERS& p = m_PresentParameters;
  bool hardware = m_pSettings->GetVertexProcessing() == CGraphicsSettings::HARDWARE_VERTEXPROCESSING;
  {
    std::ostringstream text;
    text << "Creating device with: "
         << (hardware ? "D3DCREATE_HARDWARE_VERTEXPROCESSING\n" : "D3DCREATE_SOFTWARE_VERTEXPROCESSING\n");
    if (m_bFullScreen)
      text << "\tFullscreen=yes\n\tRefreshRate=" << m_pSettings->GetRefreshRate() << "\n";
    else
      text << "\tFullscreen=no\n";
    text << "\tResolution=" << m_Resolution.x << "x" << m_Resolution.y << "\n";
    Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << text.str().c_str();
  }
  if (m_pD3D == nullptr)
    return;
  UINT adapters = m_pD3D->GetAdapterCount();
  for (UINT i = 0; i < adapters; ++i)
  {
    D3DADAPTER_IDENTIFIER9 identifier{};
    m_pD3D->GetAdapterIdentifier(i, 0, &identifier);
    // Ends the text inside its array, so that strstr cannot run past it if the driver filled the
    // whole field.
    identifier.Description[sizeof identifier.Description - 1] = '\0';
    // The profiling tool shows itself as an extra adapter and works only with a reference device
    // created on that adapter, so this is checked before the configured adapter is used.
    if (std::strstr(identifier.Description, "PerfHUD") != nullptr)
    {
      Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "NVIDIA NVPerfHUD found... Using D3DDEVTYPE_REF.";
      m_nAdapter = i;
      HRESULT result =
        m_pD3D->CreateDevice(i, D3DDEVTYPE_REF, m_hWindow, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &m_pDevice);
      Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "hr: " << result;
      return;
    }
  }
  if (m_pSettings->GetDebugMonitor())
  {
    // Adapter indices start at 0, so this is the second screen; the configured adapter and vertex
    // processing are not used.
    m_nAdapter = 1;
    m_pD3D->CreateDevice(1, D3DDEVTYPE_HAL, m_hWindow, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &m_pDevice);
    return;
  }
  // The setting is passed on as the creation flag itself, so the values of its enumeration must
  // stay equal to the D3DCREATE flags.
  DWORD behaviour = static_cast<DWORD>(m_pSettings->GetVertexProcessing());
  HRESULT result = m_pD3D->CreateDevice(m_nAdapter, D3DDEVTYPE_HAL, m_hWindow, behaviour, &p, &m_pDevice);
  // Only full screen is retried, as a refused mode can be replaced by the desktop's. In a window a
  // failure leaves m_pDevice null.
  if (FAILED(result) && m_bFullScreen)
  {
    CPoint<int> desktop = DesktopSize();
    Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "Failed!  Trying desktop resolution: " << desktop.x << "x" << desktop.y
                                            << "  and default refresh.";
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "Failed!  Trying desktop resolution and default refresh!";
    Sleep(100);
    // The resolution and the present parameters are changed together, so that the constructor
    // compares the size obtained with the one last asked for.
    m_Resolution = m_pSettings->FindBestResolution(desktop, true);
    p.BackBufferWidth = static_cast<UINT>(m_Resolution.x);
    p.BackBufferHeight = static_cast<UINT>(m_Resolution.y);
    p.FullScreen_RefreshRateInHz = static_cast<UINT>(m_pSettings->GetRefreshRate());
    m_pDevice = nullptr;
    m_pD3D->CreateDevice(m_nAdapter, D3DDEVTYPE_HAL, m_hWindow, behaviour, &p, &m_pDevice);
    m_pSettings->SetSize(m_Resolution);
  }
}

// Works from the users down to what they use: objects before the types they were made from, types
// before the texture handler is emptied, and the surfaces and effect pool before the device and
// the Direct3D object.
CGraphics::~CGraphics()
{
  if (_pGraphics == this)
    C2dScreenSpace::Clear();
  // The figures' repository reads through this owner.
  CSmallAvatarRepository::UninitialiseInstance();
  delete m_pClock;
  m_pClock = nullptr;
  for (CList<CLight*>::Iterator it = m_Lights.GetHead(); it.IsValid(); ++it)
    delete *it;
  m_Lights.RemoveAll();
  for (int i = 0; i < m_2dObjects.GetSize(); ++i)
  {
    // Each object leaves its tree before it is deleted, so the objects still waiting in this loop
    // keep no link to it.
    m_2dObjects[i]->DetachFromAll();
    delete m_2dObjects[i];
  }
  m_2dObjects.RemoveAll();
  for (CList<CGraphicalObject*>::Iterator it = m_DeferredDeletions.GetHead(); it.IsValid(); ++it)
    delete *it;
  m_DeferredDeletions.RemoveAll();
  // The array only points at blocks and owns none; it is emptied before the 3D types are deleted
  // so that it never holds dead pointers.
  m_RenderBlocks.RemoveAll();
  m_Fonts.ForEach([](CD3dFont* font) { delete font; });
  m_Fonts.RemoveAll();
  m_BitmapFonts.ForEach([](CBitmapFont* font) { delete font; });
  m_BitmapFonts.RemoveAll();
  // The colour codes came with this owner's definitions; a later owner reads its own.
  CBitmapFont::ClearColorCodes();
  m_2dTypes.ForEach([](C2dObjectType* type) { delete type; });
  m_3dTypes.ForEach([](C3dObjectType* type) { delete type; });
  m_LightTypes.ForEach([](CLightType* type) { delete type; });
  m_2dTypes.RemoveAll();
  m_3dTypes.RemoveAll();
  m_LightTypes.RemoveAll();
  ReleaseShadowTextures();
  delete m_pDefaultDisplayWindow;
  m_pDefaultDisplayWindow = nullptr;
  for (CList<CDisplayWindow*>::Iterator it = m_DisplayWindows.GetHead(); it.IsValid(); ++it)
    delete *it;
  m_DisplayWindows.RemoveAll();
  Log(__FILE__, __LINE__, LogCategory::APPLICATION_DEBUG) << "Textures still loaded when Graphics exists:\n";
  // Listed after the types and fonts are gone, so what appears here is what their deletion did not
  // give back.
  m_TextureHandler.OutputTextureInfo();
  m_TextureHandler.ClearAll();
  // The two surfaces are references into the device and are given back while it still exists.
  OnLostDevice();
  if (m_pEffectPool != nullptr)
    m_pEffectPool->Release();
  if (m_pDevice != nullptr)
    m_pDevice->Release();
  if (m_pD3D != nullptr)
    m_pD3D->Release();
  m_pEffectPool = nullptr;
  m_pDevice = nullptr;
  m_pD3D = nullptr;
  _pGraphics = nullptr;
  // Installing again drops the frame's cached pointer to this object.
  CApplication::SetGraphicsSource([]() -> TGraphicsDeviceState* { return CGraphics::_pGraphics; });
}

// Removes one entry: a listener added twice stays registered once, and an unknown one changes
// nothing. The list holds plain pointers, so a listener must be removed before it is deleted.
void CGraphics::RemoveLostDeviceInterface(CLostDeviceInterface* listener)
{
  for (int i = 0; i < m_LostDeviceListeners.GetSize(); ++i)
    if (m_LostDeviceListeners[i] == listener)
    {
      m_LostDeviceListeners.RemoveAt(i);
      return;
    }
}

// Reset fails while a reference to the back buffer is held. The pointers become null, so a second
// call does nothing, as when the destructor follows a release.
void CGraphics::OnLostDevice()
{
  if (m_pBackBuffer != nullptr)
    m_pBackBuffer->Release();
  if (m_pDepthStencil != nullptr)
    m_pDepthStencil->Release();
  m_pBackBuffer = nullptr;
  m_pDepthStencil = nullptr;
}

// Both calls add a reference and overwrite the member without releasing what it held, so
// OnLostDevice must have run in between.
void CGraphics::OnResetDevice()
{
  if (m_pDevice == nullptr)
    return;
  m_pDevice->GetBackBuffer(0, 0, kBackBufferMono, &m_pBackBuffer);
  m_pDevice->GetDepthStencilSurface(&m_pDepthStencil);
}

// Gives every pass a known start: one texture multiplied by the vertex colour, no lighting, no
// culling. Device states last until changed and are lost in a reset, so this runs at construction
// and again after each reset.
void CGraphics::ResetStates()
{
  IDirect3DDevice9* d = m_pDevice;
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  d->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
  d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  d->SetRenderState(D3DRS_LIGHTING, 0);
  d->SetRenderState(D3DRS_DITHERENABLE, 0);
  // With the greater-or-equal test, pixels whose alpha is below 8 of 255 are dropped and write
  // neither colour nor depth.
  d->SetRenderState(D3DRS_ALPHAREF, 8);
  d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  d->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
  // Blending is on, but one and zero simply replace the target; a pass that wants transparency has
  // to set only its factors.
  d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
  D3DMATERIAL9 material{};
  material.Diffuse = material.Ambient = material.Specular = {1, 1, 1, 1};
  material.Emissive = {0, 0, 0, 1};
  material.Power = 1.0f;
  d->SetMaterial(&material);
  // This is where the flag of SetWireframe reaches the device; setting the flag alone changes no
  // state.
  d->SetRenderState(D3DRS_FILLMODE, m_bWireframe ? D3DFILL_WIREFRAME : D3DFILL_SOLID);
  d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  for (DWORD stage = 0; stage < 4; ++stage)
  {
    // At stage 0 the current value is the vertex colour, at later stages the result of the stage
    // before.
    d->SetTextureStageState(stage, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(stage, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
    d->SetTextureStageState(stage, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(stage, D3DTSS_COLORARG2, D3DTA_CURRENT);
  }
  // A disabled stage ends the chain. Stages 2 and 3 are disabled as well, so that a pass switching
  // on stage 1 does not run into leftovers behind it.
  for (DWORD stage = 1; stage < 4; ++stage)
  {
    d->SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_DISABLE);
    d->SetTextureStageState(stage, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  }
}

// Mixes one constant colour into what is drawn. alphaOnly is tested first and makes the other two
// flags irrelevant; then textured decides whether the factor enters at stage 1 or stage 0. The
// states stay until ResetTFactor, so each use needs that call after it.
void CGraphics::SetTFactor(unsigned int colour, bool modulate, bool textured, bool alphaOnly)
{
  IDirect3DDevice9* d = m_pDevice;
  d->SetRenderState(D3DRS_TEXTUREFACTOR, colour);
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
  d->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  d->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_DISABLE);
  if (alphaOnly)
  {
    // The texture's colour passes unchanged and only its alpha is scaled. With colour 0x80FFFFFF a
    // texel of alpha 1.0 comes out at about 0.5, and the factor's red, green and blue have no
    // effect.
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
  }
  else if (textured)
  {
    // The colour takes two steps, texture with vertex colour at stage 0 and that result with the
    // factor at stage 1, while alpha meets the factor already at stage 0.
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
    d->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
    d->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_TFACTOR);
    if (modulate)
    {
      d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
      d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    }
    else
    {
      // Replaces the multiplication set above for stage 1, so the factor brightens the texture;
      // stage 0 keeps the operations it had.
      d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
    }
  }
  else
  {
    // Without a texture the vertex colour stands in for it, and the factor is applied at stage 0.
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_CURRENT);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
    if (modulate)
    {
      d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
      d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    }
    else
    {
      d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_ADD);
    }
  }
}

// Puts back the values ResetStates gives to what SetTFactor changed. Blending, stage 2 and the
// alpha operation of stage 1 need no line here, as SetTFactor sets them to their defaults.
void CGraphics::ResetTFactor()
{
  IDirect3DDevice9* d = m_pDevice;
  d->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFFFFFFFFu);
  d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
  d->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  d->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
  d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
}

// The ramp is a straight line whose slope is gamma, not a power curve. At 1.0 entry 128 is 128 *
// 65535 / 255 = 32896. At 1.9 the step is 124516, entry 134 gives 65431, and from entry 135 on the
// values are held at 65535. At 0.1 the brightest entry is 6553.
void CGraphics::BuildGammaRamp(float gamma, D3DGAMMARAMP& ramp)
{
  gamma = std::clamp(gamma, 0.1f, 1.9f);
  int64_t step = static_cast<int64_t>(gamma * 65535.0f);
  for (int i = 0; i < 256; ++i)
  {
    int64_t value = std::clamp<int64_t>(i * step / 255, 0, 65535);
    ramp.red[i] = ramp.green[i] = ramp.blue[i] = static_cast<WORD>(value);
  }
}

void CGraphics::SetGamma(float gamma)
{
  m_fDisplayGamma = gamma;
  D3DGAMMARAMP ramp;
  BuildGammaRamp(gamma, ramp);
  m_pDevice->SetGammaRamp(0, kGammaCalibrate, &ramp);
}

bool CGraphics::IsCompressedTextureFormatOk(D3DFORMAT format) const
{
  if (m_pD3D == nullptr)
    return false;
  // Direct3D judges a texture format together with a display format, so the current mode is read
  // first.
  D3DDISPLAYMODE mode{};
  m_pD3D->GetAdapterDisplayMode(0, &mode);
  return SUCCEEDED(m_pD3D->CheckDeviceFormat(0, D3DDEVTYPE_HAL, mode.Format, 0, D3DRTYPE_TEXTURE, format));
}

void CGraphics::BeginScene(bool clear)
{
  // Both counters start again with every BeginScene, so they cover the latest scene only.
  _nRenderedObjects = 0;
  _nRendered2dObjects = 0;
  m_pDevice->BeginScene();
  if (clear)
    ClearScene();
}

void CGraphics::ClearScene()
{
  // Depth 1.0 is the far end, so whatever is drawn next passes the depth test; the colour is
  // opaque black.
  m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
}

void CGraphics::ClearScenesZBuffer()
{
  m_pDevice->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
}

void CGraphics::EndScene()
{
  m_pDevice->EndScene();
}

void CGraphics::PresentScene()
{
  // Counted before the test, so the number goes on rising while the device is lost and nothing is
  // shown.
  ++m_nFrameNumber;
  if (!m_bDeviceOK)
    return;
  // A loss noticed here clears the flag before CheckDevice runs, which then skips its pause and
  // can reset on the next frame. Other failures leave the flag as it is.
  if (m_pDevice->Present(nullptr, nullptr, nullptr, nullptr) == D3DERR_DEVICELOST)
    m_bDeviceOK = false;
}

// Must be complete before Reset, which fails while default-pool resources exist. It runs again on
// every frame whose reset fails, so each OnLostDevice called here has to bear being called twice
// in a row.
void CGraphics::ReleaseForReset()
{
  m_Fonts.ForEach([](CD3dFont* font) { font->OnLostDevice(); });
  m_EffectHandler.OnLostDevice();
  // The flag itself stays true, which is how the recreate half knows to make the shadow resources
  // again.
  if (m_bShadowsAvailable)
    ReleaseShadowTextures();
  m_2dTypes.ForEach([](C2dObjectType* type) { type->OnLostDevice(); });
  m_3dTypes.ForEach([](C3dObjectType* type) { type->OnLostDevice(); });
  for (int i = 0; i < m_LostDeviceListeners.GetSize(); ++i)
    m_LostDeviceListeners[i]->OnLostDevice();
  OnLostDevice();
}

void CGraphics::RecreateAfterReset()
{
  OnResetDevice();
  m_Fonts.ForEach([](CD3dFont* font) { font->OnResetDevice(); });
  m_EffectHandler.OnResetDevice();
  if (m_bShadowsAvailable)
    CreateShadowTextures();
  // The states are set once for the types and listeners that follow and again at the end, so that
  // nothing those change while recreating remains.
  ResetStates();
  m_2dTypes.ForEach([](C2dObjectType* type) { type->OnResetDevice(); });
  m_3dTypes.ForEach([](C3dObjectType* type) { type->OnResetDevice(); });
  for (int i = 0; i < m_LostDeviceListeners.GetSize(); ++i)
    m_LostDeviceListeners[i]->OnResetDevice();
  m_bResetOccured = true;
  m_bDeviceOK = true;
  ResetStates();
}

// A loss takes several frames: the first waits and returns false, later ones return false while
// the device is still lost, the one that finds it ready for a reset resets it and returns false,
// and the next gets D3D_OK and true.
bool CGraphics::CheckDevice()
{
  HRESULT result = m_pDevice->TestCooperativeLevel();
  if (result == D3D_OK)
  {
    m_bDeviceOK = true;
    return true;
  }
  if (m_bDeviceOK)
  {
    // The loss is new: give the desktop a moment before the first reset attempt.
    Sleep(1000);
    m_bDeviceOK = false;
    return false;
  }
  // A device that is lost but not yet ready matches neither test and falls through to the final
  // false, to be asked again next frame.
  if (result == kDeviceNotReset)
  {
    ReleaseForReset();
    // A window's back buffer takes the size the window has now (the player may have resized it).
    if (m_PresentParameters.Windowed != 0)
      m_PresentParameters.BackBufferWidth = m_PresentParameters.BackBufferHeight = 0;
    // On failure the resources stay released and m_bDeviceOK stays false, so the next frame tries
    // again from ReleaseForReset.
    if (FAILED(m_pDevice->Reset(&m_PresentParameters)))
      return false;
    // Comes before the recreation so that types and listeners asking for the resolution find the
    // new one.
    FollowBackBuffer();
    RecreateAfterReset();
    Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "Reset after a lost device." << std::endl;
  }
  // The first frame after a reset is not drawn.
  return false;
}

// Changes size, window mode, refresh rate and present interval; format, depth buffer and sample
// count keep the values in the record. The caller's wish is not the result: full screen goes
// through FullScreenSize, and FollowBackBuffer takes what Reset really gave.
void CGraphics::SetResolution(CResolution const& resolution, int refreshRate, bool fullScreen)
{
  ReleaseForReset();
  D3DPRESENT_PARAMETERS& p = m_PresentParameters;
  if (fullScreen)
  {
    CPoint<int> const size = FullScreenSize(CPoint<int>(resolution.GetWidth(), resolution.GetHeight()));
    p.Windowed = 0;
    p.BackBufferWidth = static_cast<UINT>(size.x);
    p.BackBufferHeight = static_cast<UINT>(size.y);
    p.FullScreen_RefreshRateInHz = static_cast<UINT>(refreshRate);
  }
  else
  {
    // The window is asked for the size; it may get less (no larger than the screen).
    p.Windowed = 1;
    p.BackBufferWidth = static_cast<UINT>(resolution.GetWidth());
    p.BackBufferHeight = static_cast<UINT>(resolution.GetHeight());
    p.FullScreen_RefreshRateInHz = 0;
  }
  // Read anew, so a changed vertical sync setting takes effect together with the new resolution.
  p.PresentationInterval = m_pSettings->GetVSync() ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;
  HRESULT result = m_pDevice->Reset(&p);
  if (FAILED(result))
  {
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "Reset failed.  HRESULT: " << result << "   "
                                           << DXGetErrorString9A(result);
    return;
  }
  Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "Reset occurred.";
  // Set only after Reset has succeeded, so the flag describes the mode the device is in.
  m_bFullScreen = fullScreen;
  FollowBackBuffer();
  OnResetDevice();
  m_Fonts.ForEach([](CD3dFont* font) { font->OnResetDevice(); });
  m_EffectHandler.OnResetDevice();
  ResetStates();
  if (m_bShadowsAvailable)
    CreateShadowTextures();
  m_2dTypes.ForEach([](C2dObjectType* type) { type->OnResetDevice(); });
  m_3dTypes.ForEach([](C3dObjectType* type) { type->OnResetDevice(); });
  for (int i = 0; i < m_LostDeviceListeners.GetSize(); ++i)
    m_LostDeviceListeners[i]->OnResetDevice();
  m_bResetOccured = true;
  m_bDeviceOK = true;
  ResetStates();
}

void CGraphics::FollowBackBuffer()
{
  CPoint<int> const made(static_cast<int>(m_PresentParameters.BackBufferWidth),
                         static_cast<int>(m_PresentParameters.BackBufferHeight));
  // An unchanged size must not raise the version, or everything placed by the resolution would be
  // laid out again after each reset.
  if (made.x <= 0 || made.y <= 0 || made == m_Resolution)
    return;
  Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE)
    << "Screen size changed from " << m_Resolution.x << "x" << m_Resolution.y << " to " << made.x << "x" << made.y
    << ": laying the interface out again." << std::endl;
  m_Resolution = made;
  C2dScreenSpace::Set(C2dScreenSpace::Origin(), CVector2<int>(made.x, made.y));
  if (m_pDefaultDisplayWindow != nullptr)
    m_pDefaultDisplayWindow->Resize(CVector2<int>(made.x, made.y));
  // Raised last: whoever sees the new count finds the resolution, the 2D space and the default
  // window already at the new size.
  ++m_nScreenSizeVersion;
}

// Asks the resource manager query, which the normal runtime refuses; the caller then gets an
// explaining text and not an empty string.
CString CGraphics::GetUsedVideoMemoryString() const
{
  IDirect3DQuery9* query = nullptr;
  if (FAILED(m_pDevice->CreateQuery(D3DQUERYTYPE_RESOURCEMANAGER, &query)) || query == nullptr)
    return CString("\n\tNeed to select debug runtime to be able to see used memory.\n");
  // Eight records of eleven counters; TotalBytes is the eleventh.
  uint32_t stats[8][11] = {};
  query->Issue(kIssueEnd);
  // The answer arrives later, so the call is repeated while it says S_FALSE. An error also ends
  // the wait, and the table then still holds its zeros.
  while (query->GetData(stats, sizeof stats, kGetDataFlush) == S_FALSE)
  {
  }
  query->Release();
  // Record 0 has no name because the loop below starts at kind 1.
  static char const* const names[8] = {"",
                                       "Surface        ",
                                       "Volume         ",
                                       "Texture        ",
                                       "VolumeTexture  ",
                                       "CubeTexture    ",
                                       "VertexBuffer   ",
                                       "IndexBuffer    "};
  std::ostringstream text;
  text << "\n\t[Video Memory usage]\n";
  unsigned int total = 0;
  for (int kind = 1; kind <= 7; ++kind)
  {
    // Each kind is rounded down before it is added: two kinds of 1536 bytes show as 1 KB each and
    // 2 KB in total, though together they are 3 KB.
    unsigned int kilobytes = stats[kind][10] / 1024;
    total += kilobytes;
    text << "\t" << names[kind] << ": " << kilobytes << " KB\n";
  }
  text << "\t          Total: " << total << " KB\n";
  return CString(text.str());
}
