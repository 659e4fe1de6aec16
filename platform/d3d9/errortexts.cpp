// The error-text functions: no texts are kept, so every code gets the same answer.
#include "platform/d3d9/errortexts.h"

#include "platform/win32/debug.h"

namespace Windows {

const char* DXGetErrorString9A(HRESULT) { return "DXGetErrorString9A() is stubbed out right now."; }

const char* DXGetErrorDescription9A(HRESULT) {
  check_stub();
  return "";
}

}  // namespace Windows
