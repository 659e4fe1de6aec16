#pragma once
// The D3DX buffer: a block of memory handed to a caller behind the COM interface (a loaded
// mesh's materials and adjacency). The buffer owns the block, which comes from the C
// library's allocator and goes back with free. It is made empty by the code that fills it,
// which hands the block over with SetContent.
#include <cstdint>

#include "platform/d3d9/iunknownimp.h"

namespace Windows {

struct ID3DXBuffer : IUnknown {
  virtual void* GetBufferPointer() = 0;
  virtual DWORD GetBufferSize() = 0;

 protected:
  ~ID3DXBuffer() = default;
};

}  // namespace Windows

namespace Halvik {

class ID3DXBufferImp : public TUnknown<Windows::ID3DXBuffer> {
 public:
  ID3DXBufferImp() = default;
  ~ID3DXBufferImp() override;

  void* GetBufferPointer() override { return mData; }
  Windows::DWORD GetBufferSize() override { return mSize; }
  // Takes ownership of `data` (from malloc). The same pointer again only changes the size;
  // another pointer while one is held throws std::logic_error and changes nothing.
  void SetContent(void* data, uint32_t size);

 private:
  void* mData = nullptr;  // owned
  uint32_t mSize = 0;     // bytes
};

}  // namespace Halvik
