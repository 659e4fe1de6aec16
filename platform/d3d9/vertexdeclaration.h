#pragma once
// A vertex declaration: a layout described element by element, drawn by one generic handler
// that reads the list. The position element is moved to the end of the list, so the
// immediate routine, sending elements in list order, sends every other attribute of a
// vertex before the position that completes it.
#include <vector>

#include "platform/d3d9/iunknownimp.h"
#include "platform/d3d9/primitives.h"

namespace Halvik {

class IDirect3DDeviceImp;

enum : uint8_t {
  D3DDECLTYPE_FLOAT1 = 0, D3DDECLTYPE_FLOAT2, D3DDECLTYPE_FLOAT3, D3DDECLTYPE_FLOAT4, D3DDECLTYPE_D3DCOLOR,
  D3DDECLTYPE_SHORT2N = 9, D3DDECLTYPE_SHORT4N = 10, D3DDECLTYPE_UNUSED = 17
};
enum : uint8_t {
  D3DDECLUSAGE_POSITION = 0, D3DDECLUSAGE_BLENDWEIGHT, D3DDECLUSAGE_BLENDINDICES, D3DDECLUSAGE_NORMAL,
  D3DDECLUSAGE_PSIZE, D3DDECLUSAGE_TEXCOORD, D3DDECLUSAGE_TANGENT, D3DDECLUSAGE_BINORMAL,
  D3DDECLUSAGE_TESSFACTOR, D3DDECLUSAGE_POSITIONT, D3DDECLUSAGE_COLOR, D3DDECLUSAGE_FOG,
  D3DDECLUSAGE_DEPTH, D3DDECLUSAGE_SAMPLE
};

class IDirect3DVertexDeclarationImp : public TUnknown<Windows::IDirect3DVertexDeclaration9> {
 public:
  IDirect3DVertexDeclarationImp(const Windows::D3DVERTEXELEMENT9* elements, IDirect3DDeviceImp* device);

  Windows::HRESULT GetDevice(Windows::IDirect3DDevice9**) override { return 0; }
  Windows::HRESULT GetDeclaration(Windows::D3DVERTEXELEMENT9*, Windows::UINT*) override { return 0; }

  const std::vector<Windows::D3DVERTEXELEMENT9>& Elements() const { return mElements; }
  bool PreTransformed() const { return mPreTransformed; }
  // Whether the vertices carry their diffuse colour (COLOR0).
  bool HasDiffuse() const {
    for (const Windows::D3DVERTEXELEMENT9& e : mElements)
      if (e.Stream != 0xFF && e.Usage == D3DDECLUSAGE_COLOR && e.UsageIndex == 0) return true;
    return false;
  }
  const dxVertexHandler* Handler() const { return &gDefault9Handler; }

  static const dxVertexHandler gDefault9Handler;

 private:
  std::vector<Windows::D3DVERTEXELEMENT9> mElements;  // end marker included
  IDirect3DDeviceImp* mDevice;
  bool mPreTransformed = false;
};

}  // namespace Halvik
