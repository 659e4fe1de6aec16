#include "engine/foundation/file.h"

CString s_LastFile;

CFile::CFile(CString const& name, EFileType type, bool write, CString)
  : m_eType(type), m_bWide(type == FILE_TYPE_WIDE_TEXT), m_bWrite(write), m_FileName(name)
{
}

CFile::~CFile() = default;

bool CFile::SeekStart(int)
{
  return false;
}

bool CFile::Reset()
{
  return false;
}

bool CFile::Flush()
{
  return false;
}

FILE* CFile::GetFilePointer()
{
  return nullptr;
}

bool CFile::MakeReady()
{
  return false;
}

bool CFile::FillReady()
{
  if (m_bPushBack) return false;
  return MakeReady();
}

void CFile::UnGet(char)
{
  // The pushed-back character must come through Get: nothing stays ready until then.
  m_pReadyEnd = m_pReady;
  m_bPushBack = true;
  if (m_cLast == '\n') --m_nLineNo;
}

bool CFile::BeginGet()
{
  if (m_cLast == '\n') ++m_nLineNo;
  if (!m_bPushBack) return false;
  m_bPushBack = false;
  return true;
}

int CFile::FinishGet(int byte)
{
  m_cLast = static_cast<char>(byte < 0 ? 0xFF : byte);
  return LastAsInt();
}
