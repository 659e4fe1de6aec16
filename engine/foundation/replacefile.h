#pragma once
// Writing a file the player would lose: the bytes go to a temporary file beside the target (its
// name plus ".tmp"), are flushed to the disc, and only then renamed over the target. A crash, a
// full disc or a folder that refuses the temporary file leaves the old file whole.

#include <cstddef>
#include <string>

#include "engine/foundation/file.h"
#include "engine/foundation/string.h"

// A write-only stream to the temporary file: bytes reach it as they are written, so a large file
// is never held whole in memory. Commit makes it the target; a file destroyed without a
// successful Commit removes its temporary file and leaves the target untouched.
class CReplacingFile : public CFile
{
public:
  // The path is a game path (folders folded to their real case). The temporary file is created
  // at once: IsValid is false when it could not be.
  CReplacingFile(CString const& path, EFileType type);
  ~CReplacingFile() override;
  CReplacingFile(CReplacingFile const&) = delete;
  CReplacingFile& operator=(CReplacingFile const&) = delete;

  // After the first failed write the stream takes nothing more; Commit reports the failure.
  void WriteData(void const* data, unsigned long len) override;
  void WriteString(CString const& text) override;
  void WriteULong(uint32_t value) override;
  void WriteByte(unsigned char value) override;
  bool IsValid() override { return m_nDescriptor >= 0 && m_Failure.empty(); }
  int GetSize() override { return static_cast<int>(m_nWritten); }

  // Flushes, closes and renames over the target: false when any step (or an earlier write)
  // failed, the failure then naming the step, the path and the system's reason.
  bool Commit(std::string& failure);

  // Reading: none.
  int Get() override { return -1; }
  bool Read(void*, int) override { return false; }
  bool ReadData(CBlob&) override { return false; }
  bool ReadString(CBlob&) override { return false; }

private:
  bool Fail(char const* step, std::string const& path);
  void Discard();

  std::string m_Target;
  std::string m_Temporary;
  int m_nDescriptor = -1;
  size_t m_nWritten = 0;
  std::string m_Failure;  // the first failure; empty while all went well
};

// The whole of the bytes through a CReplacingFile.
bool WriteFileReplacing(CString const& path, char const* data, size_t size, std::string& failure);
