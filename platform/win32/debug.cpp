/*
 * Writes the layer log and answers a few Win32 system calls with fixed results. QLDX_Log drops low
 * levels, then counts the message on the thread's innermost QLDX_LogHold if there is one, and only
 * otherwise takes gLogMutex, which guards the shared buffer, the file and its path.
 */
#include "platform/win32/debug.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

#include "platform/win32/path.h"

namespace {

const int gCurrentLogLevel = 10;
std::mutex gLogMutex;
// Not yet opened until the first message; null after a failed open.
FILE* const kNotOpened = reinterpret_cast<FILE*>(-1);
FILE* logFile = kNotOpened;

std::string& LayerLogPath() {
  static std::string path;
  return path;
}

}  // namespace

namespace {
thread_local int* tHeldMessages = nullptr;
}  // namespace

// Holds nest like a stack: each keeps the outer counter and restores it when destroyed, so they
// must end in reverse order on the thread that made them. A message counts for the innermost hold
// only.
QLDX_LogHold::QLDX_LogHold() : mOuter(tHeldMessages) { tHeldMessages = &mHeld; }

QLDX_LogHold::~QLDX_LogHold() { tHeldMessages = mOuter; }

void QLDX_Log(int level, const char* format, ...) {
  if (level < gCurrentLogLevel || !format) return;
  if (tHeldMessages) {
    ++*tHeldMessages;
    return;
  }
  std::lock_guard<std::mutex> lock(gLogMutex);
  static char buffer[16384];
  va_list args;
  va_start(args, format);
  int needed = std::vsnprintf(buffer, sizeof(buffer), format, args);
  va_end(args);
  if (needed < 0) return;
  size_t length = static_cast<size_t>(needed);
  // The answer of vsnprintf is the full length even when it cuts the text, so a longer message is
  // written as its first 16383 bytes.
  if (length >= sizeof(buffer)) {
    std::fputs("QLDX_Log() message doesn't fit into the buffer!\n", stderr);
    length = sizeof(buffer) - 1;
  }
  // Opening is tried once: a failure leaves logFile null, not kNotOpened, so later messages are
  // dropped without another try. A path set after this point has no effect.
  if (logFile == kNotOpened) {
    std::string path = LayerLogPath().empty() ? std::string(Halvik::bundlePath()) + "qldx.txt"
                                              : LayerLogPath();
    logFile = std::fopen(path.c_str(), "w");
    if (!logFile) std::fputs("Couldn't create QLDX log file!!\n", stderr);
  }
  if (!logFile) return;
  size_t written = std::fwrite(buffer, 1, length, logFile);
  if (written != length) {
    std::fprintf(stderr, "Problem writing to log file! Written %d out of %d bytes\n",
                 static_cast<int>(written), static_cast<int>(length));
  }
  std::fputc('\n', logFile);
  std::fflush(logFile);
}

void check_stub() {
  std::fflush(stderr);
}

namespace Windows {

void OutputDebugStringA(const char*) {}

void GlobalMemoryStatus(_MEMORYSTATUS* status) {
  if (!status) return;
  *status = _MEMORYSTATUS{};
  status->dwTotalPhys = 536870912;
  status->dwAvailPhys = 536870912;
}

HMODULE GetModuleHandleA(const char* moduleName) {
  if (moduleName) return nullptr;
  return reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0xAAAAAAAAu));
}

BOOL FreeLibrary(HMODULE) {
  return FALSE_;
}

void CoUninitialize() {}

}  // namespace Windows

namespace Halvik {

void setLayerLogPath(const char* path) {
  std::lock_guard<std::mutex> lock(gLogMutex);
  LayerLogPath() = path ? path : "";
}

}  // namespace Halvik
