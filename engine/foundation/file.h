#pragma once
// Every byte the engine reads or writes goes through CFile, an abstract byte stream that
// also counts lines for error messages. Three streams implement it:
//   CDiscFile              a file on disc, for reading or writing; writing creates the
//                          missing folders of its path;
//   CBufferedInputDiscFile a read-only disc file served from a buffer of 2,048 bytes (the
//                          lexers read data files through it byte by byte);
//   CMemoryFile            a stream over a CBlob it does not own; its ready bytes point
//                          into the blob, which must not change by other ways than this
//                          file while a lexer reads it.
// Disc paths are the engine's Windows-style paths; they are opened through the platform
// layer (platform/win32/path.h), which maps "\" and folds case. Failures to open, read or
// write a disc file throw CFileException.
//
// Get returns each byte as a signed 8-bit value widened to int, so the end of the input
// (-1) looks the same as a byte 0xFF. The line number advances when the character after a
// newline is read; UnGet pushes back the last character once.
//
// The lexers also read in bulk: a stream may hold a range of its next bytes ready in memory
// (a stretch of a blob, the buffer of a buffered file), which a lexer scans directly and then
// consumes with exactly the effect the same bytes read one by one would have had. The line
// feeds among bytes consumed as text are counted only when the line number is asked for or
// the range ends, so scanning costs nothing per line. Nothing is ready while a character is
// pushed back, so the byte-wise path stays the reference.

#include <cassert>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "engine/foundation/exception.h"
#include "engine/foundation/string.h"

class CBlob;

enum EFileType
{
  FILE_TYPE_BINARY = 0,
  FILE_TYPE_TEXT = 1,
  FILE_TYPE_WIDE_TEXT = 2,
};

// The name of the disc file this thread opened last (or tried); the localisation lookup
// reports it. Per thread: the load workers open files while the main thread looks texts up.
extern thread_local CString s_LastFile;

class CFile
{
public:
  CFile(CString const& name, EFileType type, bool write, CString mode);
  virtual ~CFile();

  // The next byte, -1 at the end (see the top of this file).
  virtual int Get() = 0;
  // Exactly len bytes into the buffer; false when they are not there.
  virtual bool Read(void* buffer, int len) = 0;
  // The whole content (disc: from the current position) into the blob.
  virtual bool ReadData(CBlob& blob) = 0;
  // Wide text, line by line, into the blob's bytes.
  virtual bool ReadString(CBlob& blob) = 0;
  virtual void WriteString(CString const& text) = 0;
  // Four bytes, least significant first.
  virtual void WriteULong(uint32_t value) = 0;
  virtual void WriteByte(unsigned char value) = 0;
  virtual void WriteData(void const* data, unsigned long len) = 0;
  virtual bool IsValid() = 0;
  virtual bool SeekStart(int offset);
  virtual bool Reset();
  virtual bool Flush();
  virtual int GetSize() = 0;
  // The C stream of a disc file; null otherwise.
  virtual FILE* GetFilePointer();

  int GetLineNo() const
  {
    if (m_pLinesFrom != m_pReady)
      CountReadyLines();
    return m_nLineNo;
  }
  bool IsBinary() const { return m_bBinary; }
  CString const& GetFileName() const { return m_FileName; }
  // The next Get returns the last character again; the argument is not used.
  void UnGet(char);

  // Bulk reading: [GetReady(), GetReadyEnd()) are the next bytes of the stream.
  unsigned char const* GetReady() const { return m_pReady; }
  unsigned char const* GetReadyEnd() const { return m_pReadyEnd; }
  int GetReadyCount() const { return static_cast<int>(m_pReadyEnd - m_pReady); }
  // Changes whenever a ready range is opened, closed or cut short: a scan that keeps what it
  // learnt about ready bytes across calls holds it only while this stays the same (a buffered
  // file refills the same buffer behind the same pointers).
  uint32_t ReadyFills() const { return m_nReadyFills; }
  // Makes further bytes ready; false when none are (end of input, a character pushed back,
  // or a stream without bulk reading).
  bool FillReady();
  // Moves past the first n ready bytes as n calls of Get would (line count, last character).
  void ConsumeText(int n) { m_pReady += n; }
  // The same up to next, a position in the ready range.
  void ConsumeTextTo(unsigned char const* next) { m_pReady = next; }
  // Moves past the first n ready bytes as Read would (no line counting). A range is consumed
  // either as text or as data: no text consumed from it may be waiting to be counted.
  void ConsumeData(int n)
  {
    assert(m_pLinesFrom == m_pReady);
    m_pReady += n;
    m_pLinesFrom = m_pReady;
  }

protected:
  // Derived streams with bulk reading: sets the ready range, false when there is nothing to
  // make ready. Every other operation of such a stream first takes in what was consumed.
  virtual bool MakeReady();
  // Makes [begin, end) the ready range.
  void OpenReady(unsigned char const* begin, unsigned char const* end)
  {
    m_pReady = m_pReadyStart = m_pLinesFrom = begin;
    m_pReadyEnd = end;
    ++m_nReadyFills;
  }
  // Ends the ready range; the bytes consumed from it stay consumed.
  void CloseReady()
  {
    if (m_pLinesFrom != m_pReady)
      CountReadyLines();
    m_pReady = m_pReadyStart = m_pReadyEnd = m_pLinesFrom = nullptr;
    ++m_nReadyFills;
  }
  // Bytes consumed from the ready range since it was made ready.
  int ConsumedReady() const { return static_cast<int>(m_pReady - m_pReadyStart); }

  unsigned char const* m_pReady = nullptr;       // next ready byte
  unsigned char const* m_pReadyStart = nullptr;  // where the range began
  unsigned char const* m_pReadyEnd = nullptr;
  uint32_t m_nReadyFills = 0;
  // Takes the bytes consumed as text since m_pLinesFrom into the line number and the last
  // character.
  void CountReadyLines() const;

  // The first steps of Get: counts the line of a newline read last, and answers true
  // (clearing the push-back) when the last character is to be returned again.
  bool BeginGet();
  // The last step of Get: the byte (-1 for none, taken as 0xFF) becomes the last character
  // and is returned as a signed 8-bit value.
  int FinishGet(int byte);
  int LastAsInt() const { return static_cast<signed char>(m_cLast); }

  EFileType m_eType;
  // The line state lags behind the bytes consumed in bulk until it is asked for.
  mutable unsigned char const* m_pLinesFrom = nullptr;  // consumed text not yet counted from here
  mutable int32_t m_nLineNo = 1;
  bool m_bWide = false;
  mutable char m_cLast = 0;  // the character Get returned last
  bool m_bPushBack = false;
  bool m_bWrite = false;
  bool m_bBinary = false;
  CString m_FileName;
};

class CDiscFile : public CFile
{
public:
  // A text file.
  CDiscFile(CString const& name, bool write);
  // mode is appended to the open mode (callers pass "").
  CDiscFile(CString const& name, EFileType type, bool write, CString mode);
  ~CDiscFile() override;

  int Get() override;
  bool Read(void* buffer, int len) override;
  bool ReadData(CBlob& blob) override;
  bool ReadString(CBlob& blob) override;
  void WriteString(CString const& text) override;
  void WriteULong(uint32_t value) override;
  void WriteByte(unsigned char value) override;
  void WriteData(void const* data, unsigned long len) override;
  bool IsValid() override;
  bool SeekStart(int offset) override;
  bool Reset() override;
  bool Flush() override;
  int GetSize() override;
  FILE* GetFilePointer() override;

  // Creates every folder of the path up to its last separator ("/" searched before "\").
  static void CreatePath(CString const& path);

private:
  void Open(CString mode);
  void WriteRaw(void const* data, size_t len, char const* failure);

  FILE* m_pFile = nullptr;
  CString m_Path;
  bool m_bEnded = false;  // a read ran into the end of the file or an error
};

class CBufferedInputDiscFile : public CFile
{
public:
  CBufferedInputDiscFile(CString const& name, bool write);
  CBufferedInputDiscFile(CString const& name, EFileType type, bool write, CString mode);
  ~CBufferedInputDiscFile() override;

  int Get() override;
  // Reads exactly len bytes: false, with what was there used up, at the end of the file.
  bool Read(void* buffer, int len) override;
  // The blob becomes the rest of the file.
  bool ReadData(CBlob& blob) override;
  // Wide text is not read here, and every write does nothing.
  bool ReadString(CBlob& blob) override;
  void WriteString(CString const& text) override;
  void WriteULong(uint32_t value) override;
  void WriteByte(unsigned char value) override;
  void WriteData(void const* data, unsigned long len) override;
  bool IsValid() override;
  bool SeekStart(int offset) override;
  bool Reset() override;
  bool Flush() override;
  int GetSize() override;

  static constexpr int BUFFER_SIZE = 2048;

protected:
  bool MakeReady() override;

private:
  void Settle();
  // Refills the buffer once every byte of it has been served.
  void FillIfUsed();

  FILE* m_pFile = nullptr;
  std::unique_ptr<char[]> m_StreamBuffer;  // the stream's, larger than ours; freed after it closes
  CString m_Path;
  unsigned char m_Buffer[BUFFER_SIZE];
  int m_nCount = 0;            // valid bytes in the buffer
  int m_nIndex = BUFFER_SIZE;  // next byte to serve; BUFFER_SIZE asks for a fill
  bool m_bEnded = false;       // a fill ran into the end of the file or an error
  bool m_bPastEnd = false;     // a Get found no byte left
};

class CMemoryFile : public CFile
{
public:
  // Type 0 sets the binary flag. Throws CFileException without a blob.
  CMemoryFile(CBlob* blob, bool write, EFileType type);
  ~CMemoryFile() override;

  int Get() override;
  bool Read(void* buffer, int len) override;
  bool ReadData(CBlob& blob) override;
  bool ReadString(CBlob& blob) override;
  // Writes append to the blob and advance the position by what was appended.
  void WriteString(CString const& text) override;
  void WriteULong(uint32_t value) override;
  void WriteByte(unsigned char value) override;
  void WriteData(void const* data, unsigned long len) override;
  bool IsValid() override;
  bool Reset() override;
  int GetSize() override;

  int GetPosition() const { return m_nPosition + ConsumedReady(); }
  // Starts over on another blob as a new memory file of the same kind would: at position 0,
  // on line 1, nothing pushed back. A file read from has its first stretch of the blob ready,
  // as the first bulk read would make it; a file written to has nothing ready. Throws
  // CFileException without a blob.
  void Reopen(CBlob* blob);

  // The most bytes made ready at once.
  static constexpr unsigned long READY_STRETCH = 32768;

protected:
  bool MakeReady() override;

private:
  // Takes the bytes consumed in bulk into the position and ends the ready range.
  void Settle();

  CBlob* m_pBlob;  // not owned
  int32_t m_nPosition = 0;
};

// A profiler whose operations do nothing.
class CMemoryProfiler
{
public:
  void Start() {}
  double Stop() { return 1.0; }
  double GetMemoryDifference() const { return 0.0; }
  double GetTotalMemory() const { return 1.0; }
};
