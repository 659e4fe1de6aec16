/*
 * The constructor opens the temporary file, the Write methods all funnel into WriteData, and
 * Commit flushes, closes and renames. Fail keeps the first error, which makes IsValid false and so
 * stops later writes and the rename. A descriptor of -1 means there is nothing left for Discard to
 * close or remove.
 */
#include "engine/foundation/replacefile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/win32/path.h"

CReplacingFile::CReplacingFile(CString const& path, EFileType type)
  : CFile(path, type, true, CString()),
    m_Target(Halvik::ResolvePath(path.GetCharPtr())),
    m_Temporary(m_Target + ".tmp")
{
  m_bBinary = type == FILE_TYPE_BINARY;
  // O_TRUNC empties a temporary file left by an earlier run. Lying beside the target keeps the
  // later rename within one folder.
  m_nDescriptor = ::open(m_Temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (m_nDescriptor < 0)
    Fail("cannot create", m_Temporary);
}

CReplacingFile::~CReplacingFile()
{
  Discard();
}

// The constant false result lets Commit chain it after || as the outcome of a failed step.
bool CReplacingFile::Fail(char const* step, std::string const& path)
{
  if (m_Failure.empty())
    m_Failure = std::string(step) + " " + path + ": " + std::strerror(errno);
  return false;
}

void CReplacingFile::Discard()
{
  if (m_nDescriptor < 0)
    return;
  ::close(m_nDescriptor);
  m_nDescriptor = -1;
  ::unlink(m_Temporary.c_str());
}

void CReplacingFile::WriteData(void const* data, unsigned long len)
{
  if (!IsValid())
    return;
  char const* bytes = static_cast<char const*>(data);
  size_t size = len;
  while (size > 0)
  {
    // A write may take fewer bytes than asked: if 4 of 10 are taken, the loop continues with the
    // remaining 6.
    ssize_t const written = ::write(m_nDescriptor, bytes, size);
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0)
    {
      // A zero result sets no errno, so one is supplied for the message.
      if (written == 0)
        errno = EIO;
      Fail("cannot write", m_Temporary);
      return;
    }
    bytes += written;
    size -= static_cast<size_t>(written);
    m_nWritten += static_cast<size_t>(written);
  }
}

void CReplacingFile::WriteString(CString const& text)
{
  WriteData(text.GetCharPtr(), static_cast<unsigned long>(text.GetSize()));
}

void CReplacingFile::WriteULong(uint32_t value)
{
  // Lowest byte first on any machine: 0x01020304 is written as 04 03 02 01.
  unsigned char const bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                  static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
  WriteData(bytes, 4);
}

void CReplacingFile::WriteByte(unsigned char value)
{
  WriteData(&value, 1);
}

bool CReplacingFile::Commit(std::string& failure)
{
  bool ok = IsValid();
  ok = ok && (::fsync(m_nDescriptor) == 0 || Fail("cannot flush", m_Temporary));
  if (ok)
  {
    // A failed close may be the first report of a failed write.
    int const descriptor = m_nDescriptor;
    // Cleared before closing, so that Discard neither closes the descriptor twice nor unlinks
    // after the rename.
    m_nDescriptor = -1;
    ok = ::close(descriptor) == 0 || Fail("cannot close", m_Temporary);
    ok = ok && (std::rename(m_Temporary.c_str(), m_Target.c_str()) == 0 || Fail("cannot replace", m_Target));
    if (!ok)
      ::unlink(m_Temporary.c_str());
  }
  // Cleans up when an earlier write or the flush failed and the block above was skipped.
  Discard();
  failure = m_Failure;
  return ok;
}

bool WriteFileReplacing(CString const& path, char const* data, size_t size, std::string& failure)
{
  CReplacingFile file(path, FILE_TYPE_BINARY);
  file.WriteData(data, static_cast<unsigned long>(size));
  return file.Commit(failure);
}
