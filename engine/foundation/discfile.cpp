#include <climits>
#include <cstring>
#include <string>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "platform/win32/codepage.h"
#include "platform/win32/files.h"
#include "platform/win32/path.h"

namespace {

// Wide-text files hold Unicode; the engine's text is code page 1252.
unsigned short WideOf(unsigned char c)
{
  return Halvik::Cp1252ToUnicode(c);
}

char NarrowOf(unsigned short wide)
{
  int const byte = Halvik::UnicodeToCp1252(wide);
  return byte < 0 ? '?' : static_cast<char>(byte);
}

constexpr size_t STREAM_BUFFER_SIZE = 256 * 1024;

void ThrowOnStreamError(FILE* stream)
{
  if (std::ferror(stream)) KELDANE_THROW(CFileException, "Error reading datafile");
}

}  // namespace

// Wide-text files (type 2) hold 16-bit characters, most significant byte first, after the
// mark FE FF; the characters are the code page 1252 text converted to Unicode.

CDiscFile::CDiscFile(CString const& name, bool write)
  : CDiscFile(name, FILE_TYPE_TEXT, write, CString())
{
}

CDiscFile::CDiscFile(CString const& name, EFileType type, bool write, CString mode)
  : CFile(name, type, write, mode), m_Path(name)
{
  m_bBinary = type == FILE_TYPE_BINARY;
  Open(mode);
}

CDiscFile::~CDiscFile()
{
  if (m_pFile) std::fclose(m_pFile);
}

void CDiscFile::Open(CString mode)
{
  s_LastFile = m_FileName;
  CString openMode;
  if (m_bWrite)
  {
    CreatePath(m_Path);
    openMode = m_eType == FILE_TYPE_TEXT ? CString("w") : CString("wb");
  }
  else
  {
    openMode = CString("rb");
  }
  openMode += mode;
  m_pFile = Windows::fopen_fixed(m_Path.GetCharPtr(), openMode.GetCharPtr());
  if (!m_pFile) KELDANE_THROW(CFileException, CString("Could not open file: ") + m_FileName);
  if (m_bWrite && m_bWide)
  {
    static const unsigned char mark[2] = {0xFE, 0xFF};
    WriteRaw(mark, 2, "Error while writing data");
  }
}

void CDiscFile::CreatePath(CString const& path)
{
  std::string whole = path.GetString();
  std::string remaining = whole;
  size_t consumed = 0;
  for (;;)
  {
    size_t p = remaining.find('/');
    if (p == std::string::npos) p = remaining.find('\\');
    if (p == std::string::npos) break;
    if (p > 0)
    {
      std::string folder = whole.substr(0, consumed + p);
      Windows::ConvertBackslashToSlash(folder.data());
      Windows::CreateDirectoryA(folder.c_str(), nullptr);  // an existing folder is fine
    }
    remaining.erase(0, p + 1);
    consumed += p + 1;
  }
}

void CDiscFile::WriteRaw(void const* data, size_t len, char const* failure)
{
  if (len == 0) return;
  // A disc file belongs to one writer at a time: the stream's lock on every small write is
  // pure cost.
  if (fwrite_unlocked(data, 1, len, m_pFile) != len) KELDANE_THROW(CFileException, failure);
}

int CDiscFile::Get()
{
  if (BeginGet()) return LastAsInt();
  int byte = std::fgetc(m_pFile);
  if (byte == EOF)
  {
    m_bEnded = true;
    byte = -1;
  }
  return FinishGet(byte);
}

bool CDiscFile::Read(void* buffer, int len)
{
  if (len <= 0) return len == 0;
  size_t got = std::fread(buffer, 1, static_cast<size_t>(len), m_pFile);
  if (got == static_cast<size_t>(len)) return true;
  m_bEnded = true;
  if (std::ferror(m_pFile)) KELDANE_THROW(CFileException, "Error reading datafile");
  return false;
}

bool CDiscFile::ReadData(CBlob& blob)
{
  int size = GetSize();
  blob.SetCapacity(0);
  // A file of no length to size the blob by (not a regular one) reads as nothing, not as a
  // blob of every byte there is.
  if (size < 0) return false;
  blob.SetCapacity(static_cast<unsigned long>(size));
  if (size > 0) std::fread(blob.GetData(), 1, static_cast<size_t>(size), m_pFile);
  return true;
}

bool CDiscFile::ReadString(CBlob& blob)
{
  if (!m_bWide) return false;
  std::string text;
  int high = std::fgetc(m_pFile);
  int low = std::fgetc(m_pFile);
  bool bigEndian = true;
  if (high == 0xFF && low == 0xFE) bigEndian = false;
  else if (!(high == 0xFE && low == 0xFF)) std::fseek(m_pFile, 0, SEEK_SET);
  for (;;)
  {
    int a = std::fgetc(m_pFile);
    int b = std::fgetc(m_pFile);
    if (a == EOF || b == EOF) break;
    unsigned short wide = bigEndian ? static_cast<unsigned short>((a << 8) | b)
                                    : static_cast<unsigned short>((b << 8) | a);
    text += NarrowOf(wide);
  }
  m_bEnded = true;
  blob.SetDataString(CString(text));
  return true;
}

void CDiscFile::WriteString(CString const& text)
{
  if (m_bWide)
  {
    std::string wide;
    for (int i = 0; i < text.GetSize(); ++i)
    {
      unsigned short c = WideOf(static_cast<unsigned char>(text[i]));
      wide += static_cast<char>(c >> 8);
      wide += static_cast<char>(c & 0xFF);
    }
    if (std::fwrite(wide.data(), 1, wide.size(), m_pFile) != wide.size())
      KELDANE_THROW(CFileException, CString("Error while writing string: ") + text);
    return;
  }
  size_t len = static_cast<size_t>(text.GetSize());
  if (len && std::fwrite(text.GetCharPtr(), 1, len, m_pFile) != len)
    KELDANE_THROW(CFileException, CString("Error while writing string: ") + text);
}

void CDiscFile::WriteULong(uint32_t value)
{
  unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                            static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
  WriteRaw(bytes, 4, "Error while writing long");
}

void CDiscFile::WriteByte(unsigned char value)
{
  WriteRaw(&value, 1, "Error while writing byte");
}

void CDiscFile::WriteData(void const* data, unsigned long len)
{
  WriteRaw(data, len, "Error while writing data");
}

bool CDiscFile::IsValid()
{
  return m_pFile && !m_bEnded;
}

bool CDiscFile::SeekStart(int offset)
{
  return std::fseek(m_pFile, offset, SEEK_SET) == 0;
}

bool CDiscFile::Reset()
{
  return std::fseek(m_pFile, 0, SEEK_SET) == 0;
}

bool CDiscFile::Flush()
{
  return std::fflush(m_pFile) == 0;
}

int CDiscFile::GetSize()
{
  // Not a regular file, or beyond what an int counts: no length a caller may size a buffer by.
  long const length = Halvik::filelength(m_pFile);
  return length < 0 || length > INT_MAX ? -1 : static_cast<int>(length);
}

FILE* CDiscFile::GetFilePointer()
{
  return m_pFile;
}

CBufferedInputDiscFile::CBufferedInputDiscFile(CString const& name, bool write)
  : CBufferedInputDiscFile(name, FILE_TYPE_TEXT, write, CString())
{
}

CBufferedInputDiscFile::CBufferedInputDiscFile(CString const& name, EFileType type, bool write,
                                               CString mode)
  : CFile(name, type, write, mode), m_Path(name)
{
  m_bBinary = type == FILE_TYPE_BINARY;
  s_LastFile = m_FileName;
  CString openMode = CString("rb") + mode;
  m_pFile = Windows::fopen_fixed(m_Path.GetCharPtr(), openMode.GetCharPtr());
  if (!m_pFile) KELDANE_THROW(CFileException, CString("Could not open file: ") + m_FileName);
  // The stream's own buffer is filled by one system call each: one far larger than the
  // 2,048-byte fills keeps a saved game of tens of megabytes from costing thousands of them.
  m_StreamBuffer.reset(new char[STREAM_BUFFER_SIZE]);
  std::setvbuf(m_pFile, m_StreamBuffer.get(), _IOFBF, STREAM_BUFFER_SIZE);
}

CBufferedInputDiscFile::~CBufferedInputDiscFile()
{
  if (m_pFile) std::fclose(m_pFile);
}

void CBufferedInputDiscFile::Settle()
{
  m_nIndex += ConsumedReady();
  CloseReady();
}

void CBufferedInputDiscFile::FillIfUsed()
{
  if (m_nIndex != BUFFER_SIZE || m_bEnded) return;
  size_t got = std::fread(m_Buffer, 1, BUFFER_SIZE, m_pFile);
  m_nCount = static_cast<int>(got);
  m_nIndex = 0;
  if (got < static_cast<size_t>(BUFFER_SIZE)) m_bEnded = true;
}

bool CBufferedInputDiscFile::MakeReady()
{
  Settle();
  FillIfUsed();
  if (m_nIndex >= m_nCount) return false;
  OpenReady(m_Buffer + m_nIndex, m_Buffer + m_nCount);
  return true;
}

int CBufferedInputDiscFile::Get()
{
  Settle();
  if (BeginGet()) return LastAsInt();
  FillIfUsed();
  int byte = -1;
  if (m_nIndex < m_nCount) byte = m_Buffer[m_nIndex++];
  else m_bPastEnd = true;
  return FinishGet(byte);
}

bool CBufferedInputDiscFile::Read(void* buffer, int len)
{
  Settle();
  if (len <= 0) return len == 0;
  unsigned char* out = static_cast<unsigned char*>(buffer);
  size_t wanted = static_cast<size_t>(len);
  while (wanted > 0)
  {
    FillIfUsed();
    if (m_nIndex >= m_nCount)
    {
      // Like the plain disc file: what was there is used up, and the end is reported.
      m_bPastEnd = true;
      ThrowOnStreamError(m_pFile);
      return false;
    }
    size_t const ready = static_cast<size_t>(m_nCount - m_nIndex);
    size_t const taken = wanted < ready ? wanted : ready;
    std::memcpy(out, m_Buffer + m_nIndex, taken);
    m_nIndex += static_cast<int>(taken);
    out += taken;
    wanted -= taken;
  }
  return true;
}

bool CBufferedInputDiscFile::ReadData(CBlob& blob)
{
  // The rest of the file from the position: the size is not known ahead here.
  Settle();
  blob.SetCapacity(0);
  for (;;)
  {
    FillIfUsed();
    if (m_nIndex >= m_nCount) break;
    blob.Append(m_Buffer + m_nIndex, static_cast<unsigned long>(m_nCount - m_nIndex));
    m_nIndex = m_nCount;
  }
  ThrowOnStreamError(m_pFile);
  return true;
}

bool CBufferedInputDiscFile::ReadString(CBlob&)
{
  return true;
}

void CBufferedInputDiscFile::WriteString(CString const&) {}
void CBufferedInputDiscFile::WriteULong(uint32_t) {}
void CBufferedInputDiscFile::WriteByte(unsigned char) {}
void CBufferedInputDiscFile::WriteData(void const*, unsigned long) {}

bool CBufferedInputDiscFile::IsValid()
{
  // As on the other streams, the end is reported once a read has run past it: the last
  // byte, a 0xFF included, is still part of the input.
  return m_pFile != nullptr && !m_bPastEnd;
}

bool CBufferedInputDiscFile::SeekStart(int)
{
  return true;
}

bool CBufferedInputDiscFile::Reset()
{
  return true;
}

bool CBufferedInputDiscFile::Flush()
{
  return true;
}

int CBufferedInputDiscFile::GetSize()
{
  return 0;
}
