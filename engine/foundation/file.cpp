#include "engine/foundation/file.h"

#include "engine/foundation/textscan.h"

thread_local CString s_LastFile;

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

void CFile::CountReadyLines() const
{
  unsigned char const* from = m_pLinesFrom;
  unsigned char const* to = m_pReady;
  m_pLinesFrom = to;
  if (to <= from) return;
  // Each line feed counts when the byte after it is read: a pending one from before the
  // range counts now, the last byte's own waits for the next read.
  unsigned char last = to[-1];
#if defined(TEXTSCAN_AVX2)
  ptrdiff_t feeds = TextScan::HasAvx2() ? TextScan::SAvx2::CountLineFeeds(from, to) : TextScan::SFast::CountLineFeeds(from, to);
#else
  ptrdiff_t feeds = TextScan::SFast::CountLineFeeds(from, to);
#endif
  m_nLineNo += (m_cLast == '\n' ? 1 : 0) + static_cast<int32_t>(feeds) - (last == '\n' ? 1 : 0);
  m_cLast = static_cast<char>(last);
}

void CFile::UnGet(char)
{
  if (m_pLinesFrom != m_pReady) CountReadyLines();
  // The pushed-back character must come through Get: nothing stays ready until then.
  m_pReadyEnd = m_pReady;
  ++m_nReadyFills;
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
