#include "engine/foundation/largebuffer.h"

#include <sys/mman.h>

#include <new>
#include <utility>

namespace
{
// A huge page, and the least block worth mapping for itself; an ordinary page.
std::size_t const HugePage = std::size_t(2) << 20;
std::size_t const SmallPage = 4096;
}

CLargeBuffer::CLargeBuffer(std::size_t bytes) : m_nSize(bytes)
{
  if (bytes == 0)
    return;
  if (bytes >= HugePage)
  {
    // Mapped memory is zeroed by the system. One huge page more, so that the block can start
    // on a huge-page boundary; the slack either side is given back. The block ends at the next
    // ordinary page: its last part short of a huge page takes ordinary pages, not a whole one.
    std::size_t const rounded = (bytes + SmallPage - 1) / SmallPage * SmallPage;
    std::size_t const mapped = rounded + HugePage;
    void* area = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area != MAP_FAILED)
    {
      auto* const start = static_cast<unsigned char*>(area);
      std::size_t const address = reinterpret_cast<std::size_t>(start);
      auto* const aligned = start + ((HugePage - address % HugePage) % HugePage);
      if (aligned > start)
        ::munmap(start, static_cast<std::size_t>(aligned - start));
      std::size_t const after = static_cast<std::size_t>((start + mapped) - (aligned + rounded));
      if (after > 0)
        ::munmap(aligned + rounded, after);
      ::madvise(aligned, rounded, MADV_HUGEPAGE); // only advice: ordinary pages serve as well
      m_pBytes = aligned;
      m_nMapped = rounded;
      return;
    }
  }
  m_pBytes = new unsigned char[bytes]();
}

CLargeBuffer::~CLargeBuffer()
{
  Reset();
}

CLargeBuffer::CLargeBuffer(CLargeBuffer&& other) noexcept
    : m_pBytes(std::exchange(other.m_pBytes, nullptr)), m_nSize(std::exchange(other.m_nSize, 0)),
      m_nMapped(std::exchange(other.m_nMapped, 0))
{
}

CLargeBuffer& CLargeBuffer::operator=(CLargeBuffer&& other) noexcept
{
  if (this != &other)
  {
    Reset();
    m_pBytes = std::exchange(other.m_pBytes, nullptr);
    m_nSize = std::exchange(other.m_nSize, 0);
    m_nMapped = std::exchange(other.m_nMapped, 0);
  }
  return *this;
}

void CLargeBuffer::Reset()
{
  if (m_pBytes != nullptr)
  {
    if (m_nMapped > 0)
      ::munmap(m_pBytes, m_nMapped);
    else
      delete[] m_pBytes;
  }
  m_pBytes = nullptr;
  m_nSize = 0;
  m_nMapped = 0;
}
