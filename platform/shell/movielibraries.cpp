/*
 * Opens the ffmpeg libraries and fills the function table from the header's list, once per
 * process. MovieLibraries goes through Load, which keeps the outcome, good or bad, in one static
 * record, so a failed load is not tried again.
 */
#include "platform/shell/movielibraries.h"

#include <mutex>

#include "platform/shell/sharedlibrary.h"

namespace Halvik {

namespace {

// The libraries of the versions the decoder was built against.
#define HALVIK_STRING(x) #x
// The name must carry the major version's value: with 58, "avutil" becomes libavutil.so.58.
#define HALVIK_SONAME(stem, major) "lib" stem ".so." HALVIK_STRING(major)

struct SLoaded {
  CSharedLibrary avutil, avcodec, avformat, swscale, swresample;
  SMovieLibraries functions;
  bool ok = false;
  std::string error;
};

SLoaded& Load() {
  static SLoaded loaded;
  static std::once_flag once;
  std::call_once(once, [] {
    struct {
      CSharedLibrary& library;
      const char* file;
    } const files[] = {
        {loaded.avutil, HALVIK_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR)},
        {loaded.avcodec, HALVIK_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR)},
        {loaded.avformat, HALVIK_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR)},
        {loaded.swscale, HALVIK_SONAME("swscale", LIBSWSCALE_VERSION_MAJOR)},
        {loaded.swresample, HALVIK_SONAME("swresample", LIBSWRESAMPLE_VERSION_MAJOR)},
    };
    // The first library that does not open ends the load with ok still false, before any function
    // is looked up.
    for (const auto& file : files)
      if (!file.library.Open(file.file)) {
        loaded.error = file.library.Error();
        return;
      }
    // Binding goes on past a missing function, but the error keeps the first failure's text.
    bool ok = true;
#define HALVIK_MOVIE_BIND(library, name)                                \
  if (!loaded.library.Bind(loaded.functions.name, #name)) {             \
    ok = false;                                                         \
    if (loaded.error.empty()) loaded.error = loaded.library.Error();    \
  }
    HALVIK_MOVIE_FUNCTIONS(HALVIK_MOVIE_BIND)
#undef HALVIK_MOVIE_BIND
    loaded.ok = ok;
  });
  return loaded;
}

}  // namespace

const SMovieLibraries* MovieLibraries(std::string* error) {
  const SLoaded& loaded = Load();
  if (error) *error = loaded.error;
  return loaded.ok ? &loaded.functions : nullptr;
}

}  // namespace Halvik
