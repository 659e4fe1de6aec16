#include "engine/foundation/log.h"

#include "engine/foundation/loggers.h"

namespace {

// Created on first use, whichever unit registers first; lives until process exit.
CLogCategoryRegistry* pCategories = nullptr;
CLogger* pInstalledLogger = nullptr;

// Deletes the installed logger when the process ends.
struct SInstalledLoggerReaper
{
  ~SInstalledLoggerReaper()
  {
    delete pInstalledLogger;
    pInstalledLogger = nullptr;
  }
} installedLoggerReaper;

}  // namespace

CLogCategory KernelDebug(0, "Kernel Debug");
CLogCategory KernelCoarse(1, "Kernel Coarse");
CLogCategory KernelFine(2, "Kernel Fine");
CLogCategory KernelRelease(3, "Kernel Release");
CLogCategory MetaserverRelease(4, "Metaserver");
CLogCategory RandomDebug(5, "Random");
CLogCategory SystemDebug(257, "System Debug");
CLogCategory SystemCoarse(258, "System Coarse");
CLogCategory ClockDebug(260, "Clock Debug");
CLogCategory ClockCoarse(261, "Clock Coarse");
CLogCategory ClockFine(262, "Clock Fine");
CLogCategory SystemInterface(263, "System Interface");
CLogCategory InternationalizationTest(513, "Internationalization Test");
CLogCategory MessagingDebug(769, "Messaging debug");
CLogCategory ApplicationDebug(770, "Application debug");
CLogCategory KeldaneError(4096, "Keldane Error");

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
  if (logger == pInstalledLogger) return;
  CLogger* previous = pInstalledLogger;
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

CString CLogger::FilePart(CString const& sourceFile)
{
  int slash = sourceFile.FindLast('\\', -1);
  if (slash < 0) return sourceFile;
  return sourceFile.GetSubstring(slash + 1, sourceFile.GetSize());
}

CString CLogger::FormatLine(CString const& name, CString const& sourceFile, int line,
                            CString const& text)
{
  return name + CString("[") + FilePart(sourceFile) + CString(":") + CString(line) + CString("]: ") + text;
}

CLogStream Log(char const* sourceFile, unsigned int line, int category)
{
  return CLogger::AccessInstance()->Log(CString(sourceFile ? sourceFile : ""), line, category);
}
