#pragma once
// The platform layer's own text log and the Win32 debug-output calls. The layer log
// "qldx.txt" beside the program takes every message of level 10 and above (errors are 15,
// window progress 20, Direct3D diagnostics 5 and so never written); a line is exactly the
// formatted text and a line feed. The engine's debug-output logger hands its lines to
// OutputDebugStringA, which has nowhere to show them here and drops them. The few Win32
// system calls the engine makes that need nothing on this host answer fixed values here.
#include "platform/win32/types.h"

// Writes one printf-style line to the layer log when the level is 10 or more. The file is
// created, emptied, on the first such message of the run.
void QLDX_Log(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// While one is alive, the messages its thread would write are counted instead: a worker reading
// ahead of the main thread drops its result when it held any, and the main thread's own read
// writes them in their usual place in the log.
class QLDX_LogHold {
 public:
  QLDX_LogHold();
  ~QLDX_LogHold();
  QLDX_LogHold(const QLDX_LogHold&) = delete;
  QLDX_LogHold& operator=(const QLDX_LogHold&) = delete;
  int Held() const { return mHeld; }

 private:
  int mHeld = 0;
  int* mOuter = nullptr;
};

// Flushes the standard error stream; the Direct3D layer's error paths call it.
void check_stub();

namespace Windows {

// Debug output: discarded on this platform.
void OutputDebugStringA(const char* text);

struct _MEMORYSTATUS {
  DWORD dwLength;
  DWORD dwMemoryLoad;
  DWORD dwTotalPhys;
  DWORD dwAvailPhys;
  DWORD dwTotalPageFile;
  DWORD dwAvailPageFile;
  DWORD dwTotalVirtual;
  DWORD dwAvailVirtual;
};
using MEMORYSTATUS = _MEMORYSTATUS;

// Every field 0 but total and available physical memory, 512 megabytes each.
void GlobalMemoryStatus(_MEMORYSTATUS* status);
// For no name the program's fixed pseudo handle 0xAAAAAAAA; for any name null.
HMODULE GetModuleHandleA(const char* moduleName);
// Does nothing; false.
BOOL FreeLibrary(HMODULE module);
// Does nothing.
void CoUninitialize();

}  // namespace Windows

namespace Halvik {

// Where the layer log is written: the program's folder followed by "qldx.txt" unless a
// path was chosen before the first message (tests do).
void setLayerLogPath(const char* path);

}  // namespace Halvik
