#pragma once
// Log lines collected per task for work split over threads (see CThreadLogCapture).

#include <vector>

#include "engine/foundation/log.h"

// One line as a logger receives it.
struct SCapturedLogLine
{
  int category;
  CString sourceFile;
  int line;
  CString text;
};

// While one lives, the lines its thread logs are appended to its list instead of reaching the
// installed logger (captures nest: the one made last collects). Work split over threads logs
// into one list per task, and whoever owns the tasks replays the lists in a fixed order, so the
// log reads the same whatever thread ran what. Made and destroyed on the same thread.
class CThreadLogCapture : public CLogger
{
public:
  explicit CThreadLogCapture(std::vector<SCapturedLogLine>& lines);
  ~CThreadLogCapture() override;
  CThreadLogCapture(CThreadLogCapture const&) = delete;
  CThreadLogCapture& operator=(CThreadLogCapture const&) = delete;

  using CLogger::Log;
  void Log(int category, CString const& sourceFile, int line, CString const& text) override;

  // The capture collecting on this thread; null when none.
  static CThreadLogCapture* Current();
  // Hands the lines to the logger in force on this thread, in order.
  static void Replay(std::vector<SCapturedLogLine> const& lines);

private:
  std::vector<SCapturedLogLine>& m_Lines;
  CThreadLogCapture* m_pPrevious;
};
