/*
 * Answers questions about the graphics adapters through Direct3D 9 before any real device is
 * needed. Open makes a window and the root object, CreateDevice builds a device on the two, and
 * the queries read from the root object or the device. A query whose object is absent gives a
 * default, false or 0, so a call in the wrong order yields empty answers. The display mode queries
 * are the exception, as they make a root object for themselves when none is held. Close takes
 * everything down in reverse order, and the destructor runs it too.
 */
#include "engine/graphics/graphicsprobe.h"

#include <vector>

#include "platform/d3d9/d3d9.h"
#include "platform/win32/window.h"

using namespace Windows;

namespace
{
// Display modes of adapter 0 in 32-bit colour, listed once per probe.
std::vector<D3DDISPLAYMODE> ListModes(IDirect3D9* d3d)
{
  std::vector<D3DDISPLAYMODE> modes;
  if (d3d == nullptr)
    return modes;
  UINT count = d3d->GetAdapterModeCount(0, D3DFMT_X8R8G8B8);
  // A mode that can't be read is left out, so an index into this list may differ from the
  // adapter's own numbering. The count and the lookup below both use this list and therefore
  // agree.
  for (UINT i = 0; i < count; ++i)
  {
    D3DDISPLAYMODE mode{};
    if (SUCCEEDED(d3d->EnumAdapterModes(0, D3DFMT_X8R8G8B8, i, &mode)))
      modes.push_back(mode);
  }
  return modes;
}
} // namespace

CD3dGraphicsProbe::~CD3dGraphicsProbe()
{
  Close();
}

int CD3dGraphicsProbe::GetVideoMemory()
{
  return Halvik::getVideoMemoryMegs();
}

// CreateWindowExA succeeds only if the window class has been registered beforehand. The style has
// no WS_VISIBLE, which keeps the window off the screen; it serves as the focus window in
// CreateDevice.
void CD3dGraphicsProbe::Open()
{
  m_hWindow = CreateWindowExA(0, "QRVDetectWindow", "QRVDetectWindow", WS_OVERLAPPEDWINDOW, 0, 0, 128, 128,
                              GetDesktopWindow(), nullptr, nullptr, nullptr);
  m_pD3D = Direct3DCreate9(D3D_SDK_VERSION);
}

int CD3dGraphicsProbe::GetAdapterCount()
{
  return m_pD3D != nullptr ? static_cast<int>(m_pD3D->GetAdapterCount()) : 0;
}

CGraphicsProbe::SAdapterIdentifier CD3dGraphicsProbe::GetAdapterIdentifier(int adapter)
{
  SAdapterIdentifier result;
  if (m_pD3D == nullptr)
    return result;
  D3DADAPTER_IDENTIFIER9 id{};
  if (FAILED(m_pD3D->GetAdapterIdentifier(static_cast<UINT>(adapter), 0, &id)))
    return result;
  // The texts are fixed arrays. Ending them by force keeps the string constructor inside the
  // array, whatever the driver filled in.
  id.Description[sizeof id.Description - 1] = '\0';
  id.Driver[sizeof id.Driver - 1] = '\0';
  result.Description = CString(id.Description);
  result.Driver = CString(id.Driver);
  result.nVendorId = id.VendorId;
  result.nDeviceId = id.DeviceId;
  result.nSubSysId = id.SubSysId;
  result.nRevision = id.Revision;
  // The 64-bit driver version is passed on as its two 32-bit halves, with the bits unchanged by
  // the casts.
  result.nDriverVersionHighPart = static_cast<int32_t>(id.DriverVersion.u.HighPart);
  result.nDriverVersionLowPart = static_cast<int32_t>(id.DriverVersion.u.LowPart);
  return result;
}

bool CD3dGraphicsProbe::CheckMultiSampleType(int adapter, bool windowed, int samples, int& qualityLevels)
{
  if (m_pD3D == nullptr)
    return false;
  DWORD levels = 0;
  bool ok = SUCCEEDED(m_pD3D->CheckDeviceMultiSampleType(static_cast<UINT>(adapter), D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8,
                                                         windowed ? 1 : 0, static_cast<D3DMULTISAMPLE_TYPE>(samples),
                                                         &levels));
  // Written even when the check fails, starting from 0. Without a root object the method has
  // already returned and the caller's variable is untouched.
  qualityLevels = static_cast<int>(levels);
  return ok;
}

bool CD3dGraphicsProbe::CreateDevice(int adapter, bool hardwareVertexProcessing)
{
  if (m_pD3D == nullptr)
    return false;
  // The previous device goes first, so the probe holds one at most and m_pDevice is null if the
  // creation below fails.
  ReleaseDevice();
  // The zeroed fields count as well: in windowed mode a back buffer of 0 by 0 takes the size of
  // the window's client area, and an unknown format takes that of the desktop.
  D3DPRESENT_PARAMETERS p{};
  p.BackBufferFormat = D3DFMT_UNKNOWN;
  p.SwapEffect = 1;  // discard
  p.Windowed = 1;
  p.EnableAutoDepthStencil = 1;
  p.AutoDepthStencilFormat = D3DFMT_D16;
  p.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
  DWORD behaviour = hardwareVertexProcessing ? D3DCREATE_HARDWARE_VERTEXPROCESSING : D3DCREATE_SOFTWARE_VERTEXPROCESSING;
  return SUCCEEDED(m_pD3D->CreateDevice(static_cast<UINT>(adapter), D3DDEVTYPE_HAL, m_hWindow, behaviour, &p,
                                        &m_pDevice)) &&
         m_pDevice != nullptr;
}

CGraphicsProbe::SCaps CD3dGraphicsProbe::GetCaps()
{
  SCaps caps;
  if (m_pDevice == nullptr)
    return caps;
  // Starts zeroed, so if the call fills nothing the result shows no capabilities.
  D3DCAPS9 d{};
  m_pDevice->GetDeviceCaps(&d);
  constexpr DWORD kHardwareTransformAndLight = 0x10000;
  caps.bTransformAndLighting = (d.DevCaps & kHardwareTransformAndLight) != 0;
  caps.nMaxAnisotropy = static_cast<int>(d.MaxAnisotropy);
  // The shader versions stay in Direct3D's packed form, with the major number in the second-lowest
  // byte: vertex shader 3.0 is 0xFFFE0300.
  caps.nVertexShaderVersion = d.VertexShaderVersion;
  caps.nPixelShaderVersion = d.PixelShaderVersion;
  caps.nMaxSimultaneousTextures = static_cast<int>(d.MaxSimultaneousTextures);
  caps.nMaxVertexBlendMatrices = static_cast<int>(d.MaxVertexBlendMatrices);
  caps.nMaxVertexBlendMatrixIndex = static_cast<int>(d.MaxVertexBlendMatrixIndex);
  caps.nMaxTextureBlendStages = static_cast<int>(d.MaxTextureBlendStages);
  return caps;
}

// Some drivers announce hardware instancing by accepting a made-up surface format, the four
// letters INST, and switch it on when the same code is written to the point size state. The first
// letter is the lowest byte, giving 0x54534E49. With no device held, only the question is asked.
bool CD3dGraphicsProbe::CheckInstancingFormat()
{
  if (m_pD3D == nullptr)
    return false;
  D3DFORMAT instancing = MakeFourCC('I', 'N', 'S', 'T');
  if (FAILED(m_pD3D->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_SURFACE, instancing)))
    return false;
  if (m_pDevice != nullptr)
    m_pDevice->SetRenderState(D3DRS_POINTSIZE, instancing);
  return true;
}

int CD3dGraphicsProbe::GetDisplayModeCount()
{
  // Display modes are asked after Close as well: the root object is made for them then.
  if (m_pD3D != nullptr)
    return static_cast<int>(ListModes(m_pD3D).size());
  IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
  int count = static_cast<int>(ListModes(d3d).size());
  if (d3d != nullptr)
    d3d->Release();
  return count;
}

void CD3dGraphicsProbe::GetDisplayMode(int index, int& width, int& height, int& refresh)
{
  IDirect3D9* d3d = m_pD3D != nullptr ? m_pD3D : Direct3DCreate9(D3D_SDK_VERSION);
  std::vector<D3DDISPLAYMODE> modes = ListModes(d3d);
  // Only a root object made in this call is released. Releasing the probe's own would take away
  // the reference that Close gives back.
  if (d3d != m_pD3D && d3d != nullptr)
    d3d->Release();
  // Cleared before the index is tested, so an index out of range gives 0 by 0 at 0 Hz.
  width = height = refresh = 0;
  if (index < 0 || index >= static_cast<int>(modes.size()))
    return;
  width = static_cast<int>(modes[static_cast<size_t>(index)].Width);
  height = static_cast<int>(modes[static_cast<size_t>(index)].Height);
  refresh = static_cast<int>(modes[static_cast<size_t>(index)].RefreshRate);
}

void CD3dGraphicsProbe::ShowMessage(CString const& caption, CString const& text)
{
  MessageBoxA(nullptr, text.GetCharPtr(), caption.GetCharPtr(), 0);
}

void CD3dGraphicsProbe::ReleaseDevice()
{
  if (m_pDevice == nullptr)
    return;
  // Every reference the probe took goes; the count left is kept for the check.
  unsigned long left;
  // Runs until the count reaches 0, so any pointer to this device held elsewhere is dead
  // afterwards.
  do
    left = m_pDevice->Release();
  while (left > 0);
  m_nLastDeviceCount = left;
  m_pDevice = nullptr;
}

// The device goes before the root object and the window it was built on. Each pointer is set to
// null, so a second Close, such as the destructor's after an explicit one, has nothing left to
// release.
void CD3dGraphicsProbe::Close()
{
  ReleaseDevice();
  if (m_pD3D != nullptr)
    m_pD3D->Release();
  m_pD3D = nullptr;
  if (m_hWindow != nullptr)
    DestroyWindow(m_hWindow);
  m_hWindow = nullptr;
}
