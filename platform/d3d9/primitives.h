#pragma once
// Drawing: every draw of the device ends in DrawIndexedPrimitive, and the layout of the
// vertices (an FVF code or a vertex declaration) picks a handler record that hands them to
// OpenGL either through client arrays (one glDrawRangeElements) or in immediate mode (one
// call per attribute and vertex). The arrays path is taken whenever the handler has it.
#include <cstdint>

#include "platform/d3d9/d3d9types.h"

namespace Halvik {

class IDirect3DDeviceImp;

struct dxVertexHandler {
  using Immediate = void (*)(uint32_t mode, uint32_t count, const void* indices, bool indices32,
                             const uint8_t* vertices, uint32_t stride, IDirect3DDeviceImp* device);
  using PrepareLists = void (*)(const uint8_t* vertices, uint32_t stride, IDirect3DDeviceImp* device);
  using Cleanup = void (*)(IDirect3DDeviceImp* device);

  Windows::DWORD fvf;
  Immediate immediate;
  PrepareLists prepareLists;
  Cleanup cleanup;

  // The first record of the table for the code; null when none (0 never matches).
  static const dxVertexHandler* getEntryForFVF(Windows::DWORD code);
  static void setupFromDevice(IDirect3DDeviceImp*) {}
  static const dxVertexHandler gHandlers[];
};

class dxPrimitives {
 public:
  // The OpenGL mode and the vertex count of `count` primitives; throws for an unknown type.
  static uint32_t DXPrim2GLPrim(Windows::D3DPRIMITIVETYPE type, uint32_t* mode, uint32_t count);
  static uint32_t BytesPerVertex(Windows::DWORD fvf);
  static uint32_t BytesPerVertexElement(uint32_t type);
  static uint32_t BytesPerVertex(const Windows::D3DVERTEXELEMENT9* elements);
  void ResetDevice(IDirect3DDeviceImp* device) { mDevice = device; }

 private:
  IDirect3DDeviceImp* mDevice = nullptr;
};

// The layer's quad list, drawn as GL_QUADS.
constexpr Windows::D3DPRIMITIVETYPE kD3DPT_QUADLIST = 7;

}  // namespace Halvik

namespace Windows {
constexpr DWORD D3DFVF_XYZ = 0x002, D3DFVF_XYZRHW = 0x004, D3DFVF_XYZB1 = 0x006, D3DFVF_XYZB2 = 0x008,
                D3DFVF_XYZB3 = 0x00A, D3DFVF_POSITION_MASK = 0x00E, D3DFVF_NORMAL = 0x010,
                D3DFVF_DIFFUSE = 0x040, D3DFVF_SPECULAR = 0x080, D3DFVF_TEX1 = 0x100,
                D3DFVF_TEX2 = 0x200, D3DFVF_TEX3 = 0x300;
UINT D3DXGetFVFVertexSize(DWORD fvf);
// The blend weights an FVF code's vertices carry after their position (0 to 5).
constexpr UINT BlendWeightsOf(DWORD fvf) {
  const DWORD position = fvf & D3DFVF_POSITION_MASK;
  return position >= D3DFVF_XYZB1 ? (position - D3DFVF_XYZRHW) / 2 : 0;
}
}  // namespace Windows
