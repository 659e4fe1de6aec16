#include "engine/foundation/exception.h"

#include "engine/foundation/log.h"

CException::CException(int line, CString const& sourceFile, CString description)
  : m_nLine(line), m_SourceFile(sourceFile), m_Description(std::move(description))
{
}

CException::~CException() = default;

CString CException::GetInfo() const
{
  // The text reaches the logs and the alert box: the file's path inside the project only.
  return CString("Exception in: ") + CLogger::ProjectPath(m_SourceFile) + CString(", line: ") + CString(static_cast<int>(m_nLine)) +
         CString(". Description: ") + m_Description;
}

int _AssertDebug(char const*, char const*, unsigned int)
{
  return 0;
}
