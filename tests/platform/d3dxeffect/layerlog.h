#pragma once
// The layer log of one test process, in its own file, read back whole so tests can look
// for the lines the code under test writes.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/win32/debug.h"

inline std::string LayerLogPath() {
  static const std::string path = std::string(TEST_BINARY_DIR) + "/qldx-effect-" + std::to_string(getpid()) + ".txt";
  return path;
}

inline void UseOwnLayerLog() { Halvik::setLayerLogPath(LayerLogPath().c_str()); }

inline std::string LayerLogText() {
  std::string text;
  if (FILE* f = std::fopen(LayerLogPath().c_str(), "rb")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
  }
  return text;
}

// How often a text occurs in the log.
inline int LayerLogCount(const std::string& what) {
  const std::string text = LayerLogText();
  int count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}
