/*
 * Takes each finished line by its category number to a routed logger or the default one, which
 * formats it for a file or the debug output. The route table and the default logger are shared by
 * all filters. Routes only borrow their loggers, while the default is owned here and lives until
 * it is replaced or the process ends.
 */
#include "engine/foundation/loggers.h"

#include "engine/foundation/file.h"
#include "platform/win32/debug.h"

namespace {

CLogger* pDefaultLogger = nullptr;

// Deletes the filter's default logger when the process ends.
struct SDefaultLoggerReaper
{
  ~SDefaultLoggerReaper()
  {
    delete pDefaultLogger;
    pDefaultLogger = nullptr;
  }
} defaultLoggerReaper;

CString CategoryName(int category)
{
  if (CLogCategory* found = CLogger::AccessCategories().Find(category)) return found->GetName();
  return CString("UNKNOWN CATEGORY: ") + CString(category);
}

}  // namespace

std::map<int, CLogShelf>* CFilterLogger::_pLoggers = nullptr;

void CNullLogger::Log(int, CString const&, int, CString const&) {}

CFilterLogger::~CFilterLogger()
{
  delete _pLoggers;
  _pLoggers = nullptr;
}

void CFilterLogger::Log(int category, CString const& sourceFile, int line, CString const& text)
{
  if (_pLoggers)
  {
    auto route = _pLoggers->find(category);
    if (route != _pLoggers->end())
    {
      // A route with a null logger silences its category: the return below is reached either way,
      // so the line never falls through to the default.
      if (CLogger* logger = route->second.GetLogger()) logger->Log(category, sourceFile, line, text);
      return;
    }
  }
  if (pDefaultLogger) pDefaultLogger->Log(category, sourceFile, line, text);
}

void CFilterLogger::SetLogger(int category, CLogger* logger)
{
  if (!_pLoggers) _pLoggers = new std::map<int, CLogShelf>;
  // CLogShelf has no default constructor, which rules out operator[]; insert_or_assign also
  // replaces an earlier route, where insert would keep it.
  _pLoggers->insert_or_assign(category, CLogShelf(category, logger));
}

void CFilterLogger::SetDefault(CLogger* logger)
{
  // Without this test, installing the current default again would delete the logger just kept.
  if (logger == pDefaultLogger) return;
  CLogger* previous = pDefaultLogger;
  // Switched before the delete, so the pointer never refers to a destroyed logger.
  pDefaultLogger = logger;
  delete previous;
}

CFileLogger::CFileLogger(CFile* file) : m_pFile(file) {}

CFileLogger::~CFileLogger()
{
  delete m_pFile;
}

void CFileLogger::Log(int category, CString const& sourceFile, int line, CString const& text)
{
  if (!m_pFile || text == CString("CALL_STACK")) return;
  CString built = FormatLine(CategoryName(category), sourceFile, line, text);
  // A log file that cannot be written loses the line; logging never ends the program.
  try
  {
    m_pFile->WriteString(built);
    m_pFile->Flush();
  }
  catch (CException const&)
  {
  }
}

void CDebugWindowLogger::Log(int category, CString const& sourceFile, int line, CString const& text)
{
  CString built = FormatDebugLine(category, sourceFile, line, text);
  Windows::OutputDebugStringA(built.GetCharPtr());
}

CString CDebugWindowLogger::FormatDebugLine(int category, CString const& sourceFile, int line,
                                            CString const& text)
{
  if (CLogCategory* found = AccessCategories().Find(category))
    return FormatLine(found->GetName(), sourceFile, line, text) + CString("\n");
  // Two spaces precede the bracket here, unlike in FormatLine: category 9 gives "UNKNOWN CATEGORY:
  // 9  [" here but "UNKNOWN CATEGORY: 9[" in a file.
  return CString("UNKNOWN CATEGORY: ") + CString(category) + CString("  [") + FilePart(sourceFile) +
         CString(":") + CString(line) + CString("]: ") + text + CString("\n");
}
