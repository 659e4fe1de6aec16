/*
 * Loads the curl shared library on demand and hands out a table of its functions. The first call
 * opens it, binds each function by name and runs the global set-up; the outcome, good or bad, is
 * kept for later calls.
 */
#include "platform/shell/curllibrary.h"

#include <mutex>

#include "platform/shell/sharedlibrary.h"

namespace Halvik {

namespace {

struct SLoaded {
  CSharedLibrary library;
  SCurlLibrary functions;
  bool ok = false;
  std::string error;
};

SLoaded& Load() {
  static SLoaded loaded;
  static std::once_flag once;
  std::call_once(once, [] {
    // The library's soname has kept its number through every compatible release.
    if (!loaded.library.Open("libcurl.so.4")) {
      loaded.error = loaded.library.Error();
      return;
    }
    bool ok = true;
// Bind stands before && ok, so each name is still tried after one has failed.
#define HALVIK_CURL_BIND(name) ok = loaded.library.Bind(loaded.functions.name, #name) && ok;
    HALVIK_CURL_FUNCTIONS(HALVIK_CURL_BIND)
#undef HALVIK_CURL_BIND
    if (!ok) {
      loaded.error = loaded.library.Error();
      return;
    }
    loaded.functions.curl_global_init(CURL_GLOBAL_DEFAULT);
    loaded.ok = true;
  });
  return loaded;
}

}  // namespace

const SCurlLibrary* CurlLibrary(std::string* error) {
  const SLoaded& loaded = Load();
  if (error) *error = loaded.error;
  return loaded.ok ? &loaded.functions : nullptr;
}

}  // namespace Halvik
