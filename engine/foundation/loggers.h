#pragma once
// The loggers start-up installs. A CFilterLogger routes each category to the logger of its
// route (the route added last wins) and everything else to the default logger; the routes
// and the default are class-wide, so routing is set up once for the process. A
// CFileLogger writes each line to its file and flushes it at once, so a crash loses no line
// already written; a CDebugWindowLogger hands lines to the platform's debug output.

#include <map>

#include "engine/foundation/log.h"

class CFile;

// Drops every line.
class CNullLogger : public CLogger
{
public:
  using CLogger::Log;
  void Log(int category, CString const& sourceFile, int line, CString const& text) override;
  bool IsWanted(int) const override { return false; }
};

// One route of the filter: the category and the logger it goes to (not owned).
class CLogShelf
{
public:
  CLogShelf(int category, CLogger* logger) : m_nCategory(category), m_pLogger(logger) {}
  int GetKey() const { return m_nCategory; }
  CLogger* GetLogger() const { return m_pLogger; }

private:
  int32_t m_nCategory;
  CLogger* m_pLogger;
};

class CFilterLogger : public CLogger
{
public:
  CFilterLogger() = default;
  // Deletes the class-wide route table (not the routes' loggers); the default stays.
  ~CFilterLogger() override;

  using CLogger::Log;
  void Log(int category, CString const& sourceFile, int line, CString const& text) override;

  // Adds a route; a later route for the same category wins.
  static void SetLogger(int category, CLogger* logger);
  // Installs the default logger (owned; the previous default is deleted).
  static void SetDefault(CLogger* logger);

private:
  static std::map<int, CLogShelf>* _pLoggers;  // null until the first SetLogger
};

// Writes lines to a file it owns. A line whose text is exactly "CALL_STACK" is not written.
// A category without a registered name is written as "UNKNOWN CATEGORY: <number>". A write
// that fails drops the line.
class CFileLogger : public CLogger
{
public:
  explicit CFileLogger(CFile* file);
  ~CFileLogger() override;

  using CLogger::Log;
  void Log(int category, CString const& sourceFile, int line, CString const& text) override;

private:
  CFile* m_pFile;  // open for writing; owned
};

// Hands lines to OutputDebugStringA; unregistered categories as "UNKNOWN CATEGORY: <n>  [".
class CDebugWindowLogger : public CLogger
{
public:
  CDebugWindowLogger() = default;

  using CLogger::Log;
  void Log(int category, CString const& sourceFile, int line, CString const& text) override;

  // The text handed to the debug output for one line (with its trailing "\n").
  static CString FormatDebugLine(int category, CString const& sourceFile, int line,
                                 CString const& text);
};
