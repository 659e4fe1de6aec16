#pragma once
// The device's query object. Only the resource-manager query exists: issuing it makes its
// record of resource statistics (eight records of eleven counters, always zero), and
// GetData copies that record into the caller's buffer, never more than the buffer holds.
#include <cstdint>
#include <vector>

#include "platform/d3d9/iunknownimp.h"

namespace Windows {
constexpr D3DQUERYTYPE D3DQUERYTYPE_EVENT = 8, D3DQUERYTYPE_RESOURCEMANAGER = 5;
struct IDirect3DQuery9 : IUnknown {
  virtual HRESULT GetDevice(IDirect3DDevice9** out) = 0;
  virtual D3DQUERYTYPE GetType() = 0;
  virtual DWORD GetDataSize() = 0;
  virtual HRESULT Issue(DWORD flags) = 0;
  virtual HRESULT GetData(void* out, DWORD size, DWORD flags) = 0;
};
}  // namespace Windows

namespace Halvik {

class IDirect3DQuery9Imp : public TUnknown<Windows::IDirect3DQuery9> {
 public:
  static constexpr uint32_t kResourceManagerDataSize = 8 * 11 * 4;

  IDirect3DQuery9Imp(Windows::D3DQUERYTYPE type, Windows::IDirect3DDevice9* device) : mType(type), mDevice(device) {}

  Windows::HRESULT GetDevice(Windows::IDirect3DDevice9** out) override;
  Windows::D3DQUERYTYPE GetType() override { return mType; }
  Windows::DWORD GetDataSize() override { return mDataSize; }
  Windows::HRESULT Issue(Windows::DWORD flags) override;
  Windows::HRESULT GetData(void* out, Windows::DWORD size, Windows::DWORD flags) override;

 private:
  Windows::D3DQUERYTYPE mType;
  Windows::IDirect3DDevice9* mDevice;  // no reference held
  uint32_t mDataSize = 0;
  std::vector<uint8_t> mData;
};

}  // namespace Halvik
