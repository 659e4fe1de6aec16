#pragma once
// The reference-count base (its own no-OpenGL target) and the resource calls that the
// layer's surfaces, textures and buffers answer with nothing.
#include "platform/d3d9/d3d9.h"
#include "platform/d3dunknown/iunknownimp.h"

namespace Halvik {

// The resource calls of a surface, texture or buffer that answer 0 and write nothing.
template <class Base>
class TResourceCalls : public Base {
 public:
  using Base::Base;
  Windows::HRESULT GetDevice(Windows::IDirect3DDevice9**) override { return 0; }
  Windows::HRESULT SetPrivateData(Windows::REFGUID, const void*, Windows::DWORD, Windows::DWORD) override { return 0; }
  Windows::HRESULT GetPrivateData(Windows::REFGUID, void*, Windows::DWORD*) override { return 0; }
  Windows::HRESULT FreePrivateData(Windows::REFGUID) override { return 0; }
  Windows::DWORD SetPriority(Windows::DWORD) override { return 0; }
  Windows::DWORD GetPriority() override { return 0; }
  void PreLoad() override {}
  Windows::D3DRESOURCETYPE GetType() override { return 0; }
};

}  // namespace Halvik
