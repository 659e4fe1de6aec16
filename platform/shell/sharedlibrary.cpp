#include "platform/shell/sharedlibrary.h"

#include <dlfcn.h>

namespace Halvik {

CSharedLibrary::~CSharedLibrary() {
  // Kept: what the library set up (its threads, its exit handlers) may outlive the caller.
  mHandle = nullptr;
}

bool CSharedLibrary::Open(const char* file) {
  mHandle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (!mHandle) {
    const char* reason = dlerror();
    mError = reason ? reason : file;
  }
  return mHandle != nullptr;
}

void* CSharedLibrary::Symbol(const char* name) {
  if (!mHandle) return nullptr;
  void* symbol = dlsym(mHandle, name);
  if (!symbol && mError.empty()) mError = std::string("missing ") + name;
  return symbol;
}

}  // namespace Halvik
