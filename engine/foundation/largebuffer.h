#pragma once
// CLargeBuffer owns a zeroed block of bytes the size of a whole image or map table. Blocks of
// megabytes come straight from the system's memory mapping, with transparent huge pages asked
// for: such a block is filled once, front to back, and with ordinary pages its first touch
// costs a fault every 4 KB, which a virtual machine makes dear. Smaller blocks come from the
// allocator. Only the memory differs; what the bytes hold is the caller's.

#include <cstddef>

class CLargeBuffer
{
public:
  CLargeBuffer() = default;
  // bytes zeroed bytes (none for 0); throws std::bad_alloc when there is no memory.
  explicit CLargeBuffer(std::size_t bytes);
  ~CLargeBuffer();
  CLargeBuffer(CLargeBuffer&& other) noexcept;
  CLargeBuffer& operator=(CLargeBuffer&& other) noexcept;
  CLargeBuffer(CLargeBuffer const&) = delete;
  CLargeBuffer& operator=(CLargeBuffer const&) = delete;

  unsigned char* Get() const { return m_pBytes; }
  std::size_t GetSize() const { return m_nSize; }
  explicit operator bool() const { return m_pBytes != nullptr; }
  // Frees the bytes.
  void Reset();
  // For a block the caller is about to fill whole: its pages are taken from the system now, by
  // a few threads at once. A first touch of fresh memory is the system clearing it (and, in a
  // virtual machine, the host handing it over), which one thread does at a fraction of the
  // speed of several. Nothing changes in the bytes; a block from the allocator is left alone.
  void Populate();

private:
  unsigned char* m_pBytes = nullptr;
  std::size_t m_nSize = 0;
  std::size_t m_nMapped = 0; // bytes mapped from the system, 0 when from the allocator
};
