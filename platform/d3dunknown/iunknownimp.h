#pragma once
// The reference count under every object the layer hands out. An object starts with one
// reference; Release always answers 0 and destroys the object once the count reaches 0 or
// less. `TUnknown<Interface>` joins a Direct3D interface with the count so each class
// answers the interface's first three slots with it.
#include "platform/d3d9/d3d9types.h"

namespace Halvik {

class IUnknownImp {
 public:
  IUnknownImp() = default;
  IUnknownImp(const IUnknownImp&) = delete;
  IUnknownImp& operator=(const IUnknownImp&) = delete;
  virtual Windows::HRESULT QueryInterface(Windows::REFIID, void**) { return 0; }
  virtual Windows::ULONG AddRef() { return Windows::ULONG(++mRefCount); }
  virtual Windows::ULONG Release();
  virtual ~IUnknownImp() { mRefCount = int32_t(0xDEADBEEF); }

  int32_t RefCount() const { return mRefCount; }

 private:
  int32_t mRefCount = 1;
};

template <class Interface>
class TUnknown : public Interface, public IUnknownImp {
 public:
  Windows::HRESULT QueryInterface(Windows::REFIID, void**) override { return 0; }
  Windows::ULONG AddRef() override { return IUnknownImp::AddRef(); }
  Windows::ULONG Release() override { return IUnknownImp::Release(); }
};

}  // namespace Halvik
