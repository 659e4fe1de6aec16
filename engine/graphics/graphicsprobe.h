#pragma once
// The start-up probe of the graphics hardware over the Direct3D layer: a hidden window, the
// layer's root object and a throw-away device whose capabilities the settings read. Close
// releases the device to a count of 0, then the root object and the window.

#include "engine/frame/graphicssettings.h"
#include "platform/win32/types.h"

namespace Windows {
struct IDirect3D9;
struct IDirect3DDevice9;
}  // namespace Windows

class CD3dGraphicsProbe : public CGraphicsProbe
{
public:
  ~CD3dGraphicsProbe() override;

  int GetVideoMemory() override;
  void Open() override;
  int GetAdapterCount() override;
  SAdapterIdentifier GetAdapterIdentifier(int adapter) override;
  bool CheckMultiSampleType(int adapter, bool windowed, int samples, int& qualityLevels) override;
  bool CreateDevice(int adapter, bool hardwareVertexProcessing) override;
  SCaps GetCaps() override;
  bool CheckInstancingFormat() override;
  int GetDisplayModeCount() override;
  void GetDisplayMode(int index, int& width, int& height, int& refresh) override;
  void ShowMessage(CString const& caption, CString const& text) override;
  void Close() override;

  // What the last Close left of the device's references (0 when it was released whole).
  unsigned long GetLastDeviceCount() const { return m_nLastDeviceCount; }

private:
  void ReleaseDevice();

  Windows::HWND m_hWindow = nullptr;
  Windows::IDirect3D9* m_pD3D = nullptr;
  Windows::IDirect3DDevice9* m_pDevice = nullptr;
  unsigned long m_nLastDeviceCount = 0;
};
