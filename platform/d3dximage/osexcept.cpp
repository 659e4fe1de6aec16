/*
 * Builds the full exception text once, in the constructor, so that what() only has to hand out a
 * pointer.
 */
#include "platform/d3dximage/osexcept.h"

#include <cstring>

namespace Halvik {

const char* sourceFileBaseName(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

osExcept::osExcept(std::string message, int32_t code, const char* file, int line)
    : mMessage(std::move(message)), mCode(code), mFile(file ? sourceFileBaseName(file) : ""), mLine(line) {
  mText = mMessage + " (" + std::to_string(mCode) + ")";
  // A null file name leaves mFile empty, and the text then ends after the code.
  if (!mFile.empty()) mText += " " + mFile + ":" + std::to_string(mLine);
}

}  // namespace Halvik
