/*
 * Formats each line once into a fixed buffer, cutting it at 1,023 characters, then picks the
 * destination.
 */
#include "platform/win32/windowlog.h"

#include <cstdarg>
#include <cstdio>

void QLDX_Log(int level, const char* format, ...) __attribute__((weak));

namespace Halvik {

void WindowLog(int level, const char* format, ...) {
  char line[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (QLDX_Log) {
    // Passed as an argument, so percent signs in the finished text aren't formatted again.
    QLDX_Log(level, "%s", line);
  } else if (level >= 15) {
    std::fprintf(stderr, "%s\n", line);
  }
}

}  // namespace Halvik
