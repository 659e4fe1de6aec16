#pragma once
// The texture code's exception: a message, a result code and where it was raised. Every
// Direct3D call that can meet one catches it and answers -2020.
#include <cstdint>
#include <exception>
#include <string>

namespace Halvik {

class osExcept : public std::exception {
 public:
  osExcept(std::string message, int32_t code, const char* file, int line);
  // The message, " (", the code, ")" and " file:line".
  const char* what() const noexcept override { return mText.c_str(); }
  const std::string& Message() const { return mMessage; }
  int32_t Code() const { return mCode; }

 private:
  std::string mMessage;
  int32_t mCode;
  std::string mFile;
  int mLine;
  std::string mText;
};

// The last path component of a source file name.
const char* sourceFileBaseName(const char* path);

#define THROW_OS_EXCEPT(message) throw ::Halvik::osExcept((message), 0, __FILE__, __LINE__)
#define THROW_OS_EXCEPT_CODE(message, code) throw ::Halvik::osExcept((message), int32_t(code), __FILE__, __LINE__)

}  // namespace Halvik
