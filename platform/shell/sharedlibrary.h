#pragma once
// A system library opened on first use rather than linked. Libraries the program needs only now
// and then (the movie decoders, the update feed's web client) and that bring long chains of
// their own dependencies would otherwise be mapped and relocated at every start, before the
// window opens. The library stays loaded for the rest of the process.
#include <string>

namespace Halvik {

class CSharedLibrary {
 public:
  CSharedLibrary() = default;
  ~CSharedLibrary();
  CSharedLibrary(const CSharedLibrary&) = delete;
  CSharedLibrary& operator=(const CSharedLibrary&) = delete;

  // Opens the library by its file name (a soname such as "libcurl.so.4"); false and the loader's
  // reason in Error() when it cannot.
  bool Open(const char* file);
  // Sets the function pointer to the named symbol; false (and the slot null) when it is missing.
  template <class F>
  bool Bind(F*& slot, const char* name) {
    slot = reinterpret_cast<F*>(Symbol(name));
    return slot != nullptr;
  }
  const std::string& Error() const { return mError; }

 private:
  void* Symbol(const char* name);

  void* mHandle = nullptr;
  std::string mError;
};

}  // namespace Halvik
