#pragma once
// The D3DX line: wide polylines in pixels, drawn at once as OpenGL triangles between Begin
// and End, which set and restore the drawing state (colour only, pixel coordinates from the
// top left, no lighting). Each segment is a rectangle of the width around it; the outer
// side of every bend between two drawn segments is filled with one bevel triangle.
#include "platform/d3d9/iunknownimp.h"

namespace Windows {

struct ID3DXLine : IUnknown {
  virtual HRESULT GetDevice(IDirect3DDevice9** out) = 0;
  virtual HRESULT Begin() = 0;
  virtual HRESULT Draw(const D3DXVECTOR2* points, DWORD count, D3DCOLOR colour) = 0;
  virtual HRESULT DrawTransform(const D3DXVECTOR3* points, DWORD count, const D3DXMATRIX* matrix,
                                D3DCOLOR colour) = 0;
  virtual HRESULT SetPattern(DWORD pattern) = 0;
  virtual DWORD GetPattern() = 0;
  virtual HRESULT SetPatternScale(float scale) = 0;
  virtual float GetPatternScale() = 0;
  virtual HRESULT SetWidth(float width) = 0;
  virtual float GetWidth() = 0;
  virtual HRESULT SetAntialias(BOOL antialias) = 0;
  virtual BOOL GetAntialias() = 0;
  virtual HRESULT SetGLLines(BOOL glLines) = 0;
  virtual BOOL GetGLLines() = 0;
  virtual HRESULT End() = 0;
  virtual HRESULT OnLostDevice() = 0;
  virtual HRESULT OnResetDevice() = 0;

 protected:
  ~ID3DXLine() = default;
};

// -2020 for a null out pointer.
HRESULT D3DXCreateLine(IDirect3DDevice9* device, ID3DXLine** out);

}  // namespace Windows

namespace Halvik {

class IDirect3DDeviceImp;

class ID3DXLineImp : public TUnknown<Windows::ID3DXLine> {
 public:
  explicit ID3DXLineImp(IDirect3DDeviceImp* device) : mDevice(device) {}

  Windows::HRESULT GetDevice(Windows::IDirect3DDevice9** out) override;
  Windows::HRESULT Begin() override;
  // Fewer than two points draw nothing; segments of length 0 are skipped.
  Windows::HRESULT Draw(const Windows::D3DXVECTOR2* points, Windows::DWORD count, Windows::D3DCOLOR colour) override;
  // Points projected by the matrix onto the render target's pixels, then drawn as by Draw.
  Windows::HRESULT DrawTransform(const Windows::D3DXVECTOR3* points, Windows::DWORD count,
                                 const Windows::D3DXMATRIX* matrix, Windows::D3DCOLOR colour) override;
  Windows::HRESULT SetPattern(Windows::DWORD) override { return 0; }
  Windows::DWORD GetPattern() override { return 0; }
  Windows::HRESULT SetPatternScale(float) override { return 0; }
  float GetPatternScale() override { return 0.0f; }
  Windows::HRESULT SetWidth(float width) override;
  // The width SetWidth gave.
  float GetWidth() override { return mHalfWidth * 2.0f; }
  Windows::HRESULT SetAntialias(Windows::BOOL) override { return 0; }
  Windows::BOOL GetAntialias() override { return 0; }
  Windows::HRESULT SetGLLines(Windows::BOOL) override { return 0; }
  Windows::BOOL GetGLLines() override { return 0; }
  Windows::HRESULT End() override;
  Windows::HRESULT OnLostDevice() override { return 0; }
  Windows::HRESULT OnResetDevice() override { return 0; }

 private:
  IDirect3DDeviceImp* mDevice;  // no reference held
  float mHalfWidth = 0;         // pixels; 0 until SetWidth, so nothing is covered
  bool mBegun = false;
};

}  // namespace Halvik
