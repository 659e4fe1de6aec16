/*
 * Frees the owned block on destruction and lets SetContent fill it once, later changing only its
 * size.
 */
#include "platform/d3dxfont/buffer.h"

#include <cstdlib>
#include <stdexcept>

namespace Halvik {

ID3DXBufferImp::~ID3DXBufferImp() { std::free(mData); }

void ID3DXBufferImp::SetContent(void* data, uint32_t size) {
  if (mData && mData != data) throw std::logic_error("Setting content to a buffer that is already filled");
  mData = data;
  mSize = size;
}

}  // namespace Halvik
