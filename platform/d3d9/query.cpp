/*
 * Answers the resource-manager query with a block of zeros that the first Issue makes; until then,
 * and for every other query type, GetData returns 1 and leaves the caller's buffer alone.
 */
#include "platform/d3d9/query.h"

#include <algorithm>
#include <cstring>

namespace Halvik {

using namespace Windows;

HRESULT IDirect3DQuery9Imp::GetDevice(IDirect3DDevice9** out) {
  *out = mDevice;
  return 0;
}

HRESULT IDirect3DQuery9Imp::Issue(DWORD) {
  if (mType == D3DQUERYTYPE_RESOURCEMANAGER && mData.empty()) {
    mData.assign(kResourceManagerDataSize, 0);
    mDataSize = kResourceManagerDataSize;
  }
  return 0;
}

HRESULT IDirect3DQuery9Imp::GetData(void* out, DWORD size, DWORD) {
  if (mType != D3DQUERYTYPE_RESOURCEMANAGER || mData.empty()) return 1;
  // A caller's buffer smaller than the record gets only what fits.
  if (size != 0 && out) std::memcpy(out, mData.data(), std::min<size_t>(size, mDataSize));
  return 0;
}

}  // namespace Halvik
