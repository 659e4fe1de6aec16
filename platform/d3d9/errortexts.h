#pragma once
// The texts of Direct3D result codes, as the engine logs them.
#include "platform/d3d9/d3d9types.h"

namespace Windows {
const char* DXGetErrorString9A(HRESULT code);
const char* DXGetErrorDescription9A(HRESULT code);
}  // namespace Windows
