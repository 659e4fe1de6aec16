#include <cstring>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"

CMemoryFile::CMemoryFile(CBlob* blob, bool write, EFileType type)
  : CFile(CString("Memfile"), type, write, CString()), m_pBlob(blob)
{
  m_bBinary = type == FILE_TYPE_BINARY;
  if (!m_pBlob) KELDANE_THROW(CFileException, "Could not open file Memfile");
}

CMemoryFile::~CMemoryFile() = default;

void CMemoryFile::Reopen(CBlob* blob)
{
  if (!blob) KELDANE_THROW(CFileException, "Could not open file Memfile");
  m_pBlob = blob;
  m_nPosition = 0;
  // The ready range is dropped, not settled: nothing read before counts any more.
  m_pReady = m_pReadyStart = m_pReadyEnd = m_pLinesFrom = nullptr;
  ++m_nReadyFills;
  m_nLineNo = 1;
  m_cLast = 0;
  m_bPushBack = false;
  // A file read from has its first stretch ready at once, as the first bulk read would make
  // it: a reader kept for short blobs then takes even the first token on its quick path.
  if (!m_bWrite)
    MakeReady();
}

void CMemoryFile::Settle()
{
  m_nPosition += ConsumedReady();
  CloseReady();
}

bool CMemoryFile::MakeReady()
{
  Settle();
  if (!m_pBlob || m_nPosition < 0 || static_cast<unsigned long>(m_nPosition) >= m_pBlob->GetSize()) return false;
  unsigned char const* data = reinterpret_cast<unsigned char const*>(m_pBlob->GetData());
  // A stretch at a time: its line feeds are counted when it ends, while it is still in the cache.
  unsigned long rest = m_pBlob->GetSize() - static_cast<unsigned long>(m_nPosition);
  OpenReady(data + m_nPosition, data + m_nPosition + (rest < READY_STRETCH ? rest : READY_STRETCH));
  return true;
}

int CMemoryFile::Get()
{
  Settle();
  if (BeginGet()) return LastAsInt();
  int byte = -1;
  if (m_pBlob && m_nPosition >= 0 && static_cast<unsigned long>(m_nPosition) < m_pBlob->GetSize())
    byte = static_cast<unsigned char>(m_pBlob->GetData()[m_nPosition]);
  ++m_nPosition;  // even at the end, so that IsValid turns false
  return FinishGet(byte);
}

bool CMemoryFile::Read(void* buffer, int len)
{
  Settle();
  if (!m_pBlob || !buffer || len < 0 || m_nPosition < 0) return false;
  unsigned long size = m_pBlob->GetSize();
  unsigned long position = static_cast<unsigned long>(m_nPosition);
  if (position > size || size - position < static_cast<unsigned long>(len)) return false;
  if (len > 0) std::memcpy(buffer, m_pBlob->GetData() + position, static_cast<size_t>(len));
  m_nPosition += len;
  return true;
}

bool CMemoryFile::ReadData(CBlob& blob)
{
  Settle();
  if (!m_pBlob) return false;
  if (&blob != m_pBlob) blob = *m_pBlob;
  m_nPosition += static_cast<int32_t>(m_pBlob->GetSize());
  return true;
}

bool CMemoryFile::ReadString(CBlob&)
{
  return true;
}

void CMemoryFile::WriteString(CString const& text)
{
  Settle();
  m_pBlob->Append(text.GetCharPtr(), static_cast<unsigned long>(text.GetSize()));
  m_nPosition += text.GetSize();
}

void CMemoryFile::WriteULong(uint32_t value)
{
  Settle();
  m_pBlob->Append(value);
  m_nPosition += 4;
}

void CMemoryFile::WriteByte(unsigned char value)
{
  Settle();
  m_pBlob->Append(value);
  m_nPosition += 1;
}

void CMemoryFile::WriteData(void const* data, unsigned long len)
{
  Settle();
  if (len == 0) return;
  m_pBlob->Append(data, len);
  m_nPosition += static_cast<int32_t>(len);
}

bool CMemoryFile::IsValid()
{
  Settle();
  return m_pBlob && m_nPosition >= 0 && static_cast<unsigned long>(m_nPosition) <= m_pBlob->GetSize();
}

bool CMemoryFile::Reset()
{
  Settle();
  m_nPosition = 0;
  return true;
}

int CMemoryFile::GetSize()
{
  return m_pBlob ? static_cast<int>(m_pBlob->GetSize()) : 0;
}
