#pragma once
// The web client's functions for the update feed, reached through the library opened at the
// first request: with no feed address the check never loads it nor its TLS and name-service
// dependencies.
#ifndef CURL_DISABLE_TYPECHECK
#define CURL_DISABLE_TYPECHECK  // the option checks are macros named as the functions
#endif
#include <curl/curl.h>

#include <string>

namespace Halvik {

#define HALVIK_CURL_FUNCTIONS(X) \
  X(curl_global_init)            \
  X(curl_easy_init)              \
  X(curl_easy_setopt)            \
  X(curl_easy_cleanup)           \
  X(curl_multi_init)             \
  X(curl_multi_add_handle)       \
  X(curl_multi_remove_handle)    \
  X(curl_multi_perform)          \
  X(curl_multi_poll)             \
  X(curl_multi_info_read)        \
  X(curl_multi_cleanup)

struct SCurlLibrary {
#define HALVIK_CURL_POINTER(name) decltype(&::name) name = nullptr;
  HALVIK_CURL_FUNCTIONS(HALVIK_CURL_POINTER)
#undef HALVIK_CURL_POINTER
};

// The client's functions, the library opened (and its global set-up run) on the first call;
// null when it cannot be opened or lacks a function, the reason in *error.
const SCurlLibrary* CurlLibrary(std::string* error = nullptr);

}  // namespace Halvik
