#include "engine/foundation/largebuffer.h"

#include <sys/mman.h>

#include <algorithm>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace
{
// A huge page, and the least block worth mapping for itself; an ordinary page.
std::size_t const HugePage = std::size_t(2) << 20;
std::size_t const SmallPage = 4096;
// Each thread of Populate takes at least this much; at most this many threads.
std::size_t const PopulateShare = std::size_t(4) << 20;
unsigned const PopulateThreads = 4;

// Takes in the pages of [bytes, bytes + size): in one call where the system has it, else a
// write to every page (of the byte it holds, so the contents stay).
void PopulateRange(unsigned char* bytes, std::size_t size)
{
#ifdef MADV_POPULATE_WRITE
  if (::madvise(bytes, size, MADV_POPULATE_WRITE) == 0)
    return;
#endif
  for (std::size_t at = 0; at < size; at += SmallPage)
  {
    volatile unsigned char* page = bytes + at;
    *page = *page;
  }
}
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

void CLargeBuffer::Populate()
{
  if (m_nMapped == 0)
    return;
  unsigned const hardware = std::max(1u, std::thread::hardware_concurrency());
  std::size_t const shares = std::min<std::size_t>({m_nMapped / PopulateShare, PopulateThreads, hardware});
  if (shares < 2)
  {
    PopulateRange(m_pBytes, m_nMapped);
    return;
  }
  // Shares of whole huge pages; the caller's thread takes the last one.
  std::size_t const pages = (m_nMapped + HugePage - 1) / HugePage;
  std::size_t const share = (pages + shares - 1) / shares * HugePage;
  std::vector<std::thread> threads;
  std::size_t at = 0;
  for (; at + share < m_nMapped; at += share)
  {
    try
    {
      threads.emplace_back(PopulateRange, m_pBytes + at, share);
    }
    catch (std::system_error const&)
    {
      break; // no thread: the rest is done here
    }
  }
  PopulateRange(m_pBytes + at, m_nMapped - at);
  for (std::thread& thread : threads)
    thread.join();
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
