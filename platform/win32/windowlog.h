#pragma once
// Progress, failure and note lines of the window side of the platform layer. They go to the
// layer log (`QLDX_Log`) when the program links it, else failures go to the standard error
// stream, so the window code stands on its own in headless test programs.
namespace Halvik {

// Levels: 20 progress, 15 failures, 5 notes (below the log's threshold of 10).
void WindowLog(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace Halvik
