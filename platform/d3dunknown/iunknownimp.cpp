/*
 * Drops one reference and deletes the object with the last, after which no caller may touch it.
 */
#include "platform/d3dunknown/iunknownimp.h"

namespace Halvik {

Windows::ULONG IUnknownImp::Release() {
  if (--mRefCount <= 0) {
    mRefCount = 0;
    delete this;
  }
  return 0;
}

}  // namespace Halvik
