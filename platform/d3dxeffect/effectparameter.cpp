/*
 * Keeps each parameter's last value in a buffer that only grows, and passes every store down the
 * tree of connected parameters. A store that alters the bytes goes through Changed, which moves
 * the version and the owner's counter together. Parent and child hold plain pointers to each
 * other, kept in step by ConnectToSharedParam and the destructor.
 */
#include "platform/d3dxeffect/effectparameter.h"

#include <algorithm>
#include <cstring>

#include "platform/win32/debug.h"

namespace Halvik {

const uint32_t QLDXShaderParameterTypeSizes[8] = {4, 4, 12, 16, 64, 0, 0, 0};

QLDX_CachedShaderParameter::QLDX_CachedShaderParameter(QLDXShaderParameterType type, const SEffectParameter* parameter,
                                                       uint64_t* changes)
    : mType(type), mParameter(parameter), mChanges(changes) {}

QLDX_CachedShaderParameter::~QLDX_CachedShaderParameter() {
  delete[] mBuffer;
  ConnectToSharedParam(nullptr);
  // Children outlive their parent and merely lose the link.
  for (QLDX_CachedShaderParameter* child : mChildren) child->mParent = nullptr;
}

void QLDX_CachedShaderParameter::Changed() {
  mDirty = true;
  ++mVersion;
  if (mChanges) ++*mChanges;
}

void QLDX_CachedShaderParameter::Set(const void* value, QLDXShaderParameterType type, uint32_t bytes) {
  // Children compare against their own buffers, so one may change where this parameter does not.
  for (QLDX_CachedShaderParameter* child : mChildren) child->Set(value, type, bytes);
  const uint32_t size = (type == kQLDXRaw || type == kQLDXVectorArray) ? bytes : QLDXShaderParameterTypeSizes[type];
  mType = type;
  // A larger value counts as changed without a comparison, as the old buffer is too short to
  // compare.
  if (size > mSize) {
    delete[] mBuffer;
    mBuffer = new uint8_t[size];
    mSize = size;
    if (size % 4 != 0) QLDX_Log(15, "Warning: size of buffer in SetValue in shader is not a multiply of sizeof(float)");
    std::memcpy(mBuffer, value, size);
    Changed();
    return;
  }
  // Only the first `size` bytes are compared and replaced; after a 64-byte matrix, a 16-byte
  // vector leaves the other 48 bytes as they were.
  if (size == 0 || std::memcmp(mBuffer, value, size) == 0) return;
  std::memcpy(mBuffer, value, size);
  Changed();
}

void QLDX_CachedShaderParameter::ConnectToSharedParam(QLDX_CachedShaderParameter* parent) {
  if (mParent) {
    auto& siblings = mParent->mChildren;
    const auto at = std::find(siblings.begin(), siblings.end(), this);
    if (at != siblings.end()) siblings.erase(at);
  }
  mParent = parent;
  if (parent) parent->mChildren.push_back(this);
}

QLDX_CachedShaderParameter* QLDX_CachedShaderParameter::MakeChildConnectedToParam(const SEffectParameter* parameter,
                                                                                  uint64_t* changes) {
  auto* child = new QLDX_CachedShaderParameter(mType, parameter, changes);
  child->ConnectToSharedParam(this);
  return child;
}

}  // namespace Halvik
