/*
 * Sends log lines to one installed logger, or into a capture when the calling thread has one open,
 * from where Replay passes them on later. Streamed text gathers in a temporary CLogStream whose
 * destructor hands it over in one piece; LogLine hands over finished text directly. The category
 * globals register themselves while static initialisation runs, so the registry is made on demand,
 * as is a default logger.
 */
#include "engine/foundation/log.h"

#include <string>

#include "engine/foundation/logcapture.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/loggers.h"

namespace {

// Created on first use, whichever unit registers first; lives until process exit.
CLogCategoryRegistry* pCategories = nullptr;
CLogger* pInstalledLogger = nullptr;
// Innermost open capture of this thread, not owned; other threads are not affected by it.
thread_local CThreadLogCapture* pCapture = nullptr;

// Deletes the installed logger when the process ends.
struct SInstalledLoggerReaper
{
  ~SInstalledLoggerReaper()
  {
    delete pInstalledLogger;
    // A static destructor that logs after this gets a fresh CNullLogger instead of the deleted
    // one.
    pInstalledLogger = nullptr;
  }
} installedLoggerReaper;

}  // namespace

CLogCategory KernelDebug(LogCategory::KERNEL_DEBUG, "Kernel Debug");
CLogCategory KernelCoarse(LogCategory::KERNEL_COARSE, "Kernel Coarse");
CLogCategory KernelFine(LogCategory::KERNEL_FINE, "Kernel Fine");
CLogCategory KernelRelease(LogCategory::KERNEL_RELEASE, "Kernel Release");
CLogCategory MetaserverRelease(LogCategory::METASERVER, "Metaserver");
CLogCategory RandomDebug(LogCategory::RANDOM, "Random");
CLogCategory SystemDebug(LogCategory::SYSTEM_DEBUG, "System Debug");
CLogCategory SystemCoarse(LogCategory::SYSTEM_COARSE, "System Coarse");
CLogCategory ClockDebug(LogCategory::CLOCK_DEBUG, "Clock Debug");
CLogCategory ClockCoarse(LogCategory::CLOCK_COARSE, "Clock Coarse");
CLogCategory ClockFine(LogCategory::CLOCK_FINE, "Clock Fine");
CLogCategory SystemInterface(LogCategory::SYSTEM_INTERFACE, "System Interface");
CLogCategory InternationalizationTest(LogCategory::I18N_TEST, "Internationalization Test");
CLogCategory MessagingDebug(LogCategory::MESSAGING_DEBUG, "Messaging debug");
CLogCategory ApplicationDebug(LogCategory::APPLICATION_DEBUG, "Application debug");
CLogCategory KeldaneError(LogCategory::KELDANE_ERROR, "Keldane Error");

CLogCategory::CLogCategory(int key, CString const& name) : m_nKey(key), m_Name(name)
{
  CLogger::AddCategory(*this);
}

CLogCategory* CLogCategoryRegistry::Find(int key) const
{
  auto found = m_Categories.find(key);
  return found == m_Categories.end() ? nullptr : found->second;
}

CLogStream::CLogStream(CLogger* logger, CString const& sourceFile, unsigned int line, int category)
  : std::ostringstream(std::ios_base::out),
    m_pLogger(logger),
    m_SourceFile(sourceFile),
    m_nLine(line),
    m_nCategory(category)
{
}

CLogStream::~CLogStream()
{
  // A destructor must not throw: a logger that fails loses the line.
  try
  {
    // In Log(...) << a << b; the temporary dies at the semicolon, so the parts arrive together.
    if (m_pLogger) m_pLogger->Log(m_nCategory, m_SourceFile, static_cast<int>(m_nLine), CString(str()));
  }
  catch (...)
  {
  }
}

CLogStream& CLogStream::Write(char const* text)
{
  if (text) static_cast<std::ostream&>(*this) << text;
  return *this;
}

CLogger::~CLogger() = default;

CLogStream CLogger::Log(CString const& sourceFile, unsigned int line, int category)
{
  return CLogStream(this, sourceFile, line, category);
}

CLogger* CLogger::AccessInstance()
{
  if (!pInstalledLogger) pInstalledLogger = new CNullLogger;
  return pInstalledLogger;
}

void CLogger::SetInstance(CLogger* logger)
{
  // Installing the current logger again must not reach the delete, which would leave a dangling
  // pointer installed.
  if (logger == pInstalledLogger) return;
  CLogger* previous = pInstalledLogger;
  // Switched before the delete, so anything logged through AccessInstance while the old logger
  // dies goes to the new one. A null logger is accepted: the next AccessInstance then creates a
  // CNullLogger.
  pInstalledLogger = logger;
  delete previous;
}

CLogCategoryRegistry& CLogger::AccessCategories()
{
  if (!pCategories) pCategories = new CLogCategoryRegistry;
  return *pCategories;
}

void CLogger::AddCategory(CLogCategory& category)
{
  AccessCategories().Add(category);
}

namespace
{
// The project's folder as the compiler spelt this file's name (absolute, or relative to the
// build folder when the compile ran with relative paths): every file of the project starts so.
std::string ProjectPrefix()
{
  std::string const self = __FILE__;
  std::string const tail = "engine/foundation/log.cpp";
  // The size test comes first because the subtraction would wrap. A name of
  // /src/game/engine/foundation/log.cpp gives /src/game/; one spelt with backslashes does not
  // match and gives an empty prefix.
  if (self.size() < tail.size() || self.compare(self.size() - tail.size(), tail.size(), tail) != 0)
    return std::string();
  return self.substr(0, self.size() - tail.size());
}
} // namespace

CString CLogger::ProjectPath(CString const& sourceFile)
{
  static std::string const prefix = ProjectPrefix();
  std::string const name = sourceFile.GetCharPtr();
  if (!prefix.empty() && name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0)
    return CString(name.c_str() + prefix.size());
  return sourceFile;
}

CString CLogger::FilePart(CString const& sourceFile)
{
  CString const inProject = ProjectPath(sourceFile);
  if (inProject != sourceFile)
    return inProject;
  std::string const name = sourceFile.GetCharPtr();
  size_t const backslash = name.rfind('\\');
  if (backslash != std::string::npos)
    return CString(name.c_str() + backslash + 1);
  // Outside the project: the file's name alone, never the folders of the machine that built it.
  if (name.rfind('/', 0) == 0 || name.rfind("../", 0) == 0)
    return CString(name.c_str() + name.rfind('/') + 1);
  return sourceFile;
}

CString CLogger::FormatLine(CString const& name, CString const& sourceFile, int line,
                            CString const& text)
{
  return name + CString("[") + FilePart(sourceFile) + CString(":") + CString(line) + CString("]: ") + text;
}

// The previous capture is saved before the body overwrites the pointer, so captures nest. They
// must end in reverse order on the thread that opened them, and the vector must outlive them.
CThreadLogCapture::CThreadLogCapture(std::vector<SCapturedLogLine>& lines) : m_Lines(lines), m_pPrevious(pCapture)
{
  pCapture = this;
}

CThreadLogCapture::~CThreadLogCapture()
{
  pCapture = m_pPrevious;
}

void CThreadLogCapture::Log(int category, CString const& sourceFile, int line, CString const& text)
{
  m_Lines.push_back(SCapturedLogLine{category, sourceFile, line, text});
}

CThreadLogCapture* CThreadLogCapture::Current()
{
  return pCapture;
}

void CThreadLogCapture::Replay(std::vector<SCapturedLogLine> const& lines)
{
  // With a capture open the lines are copied into it, so the given vector must not be the one it
  // fills: the loop would append to what it walks.
  CLogger* logger = pCapture != nullptr ? pCapture : CLogger::AccessInstance();
  for (SCapturedLogLine const& line : lines)
  {
    // Inside the loop, so a logger that throws loses one line and not the rest.
    try
    {
      logger->Log(line.category, line.sourceFile, line.line, line.text);
    }
    catch (...)
    {
    }
  }
}

bool IsLogged(int category)
{
  // A captured line is replayed later to whichever logger is installed then.
  return pCapture != nullptr || CLogger::AccessInstance()->IsWanted(category);
}

CLogStream Log(char const* sourceFile, unsigned int line, int category)
{
  // The stream keeps this pointer, so it has to end before the capture closes or the logger is
  // replaced.
  CLogger* logger = pCapture != nullptr ? static_cast<CLogger*>(pCapture) : CLogger::AccessInstance();
  return logger->Log(CString(sourceFile ? sourceFile : ""), line, category);
}

void LogLine(char const* sourceFile, unsigned int line, int category, CString const& text)
{
  CLogger* logger = pCapture != nullptr ? static_cast<CLogger*>(pCapture) : CLogger::AccessInstance();
  // As the stream's end: a logger that fails loses the line.
  try
  {
    logger->Log(category, CString(sourceFile ? sourceFile : ""), static_cast<int>(line), text);
  }
  catch (...)
  {
  }
}
