#pragma once
// Memory hints for walks over many scattered records: each asks for cache lines to be fetched
// ahead of their use. They read and change nothing, so a hint on a record that is never used
// costs only the fetch.
#include <cstddef>
#include <cstdint>

constexpr std::size_t CACHE_LINE_BYTES = 64;

// Every cache line that holds a byte of [begin, begin + bytes).
inline void PrefetchLines(void const* begin, std::size_t bytes)
{
  std::uintptr_t const first = reinterpret_cast<std::uintptr_t>(begin) & ~(CACHE_LINE_BYTES - 1);
  std::uintptr_t const end = reinterpret_cast<std::uintptr_t>(begin) + bytes;
  for (std::uintptr_t line = first; line < end; line += CACHE_LINE_BYTES)
    __builtin_prefetch(reinterpret_cast<void const*>(line));
}

// The line where a member begins: a walk reads a small member or a list's head, which lie there.
template <class T>
inline void PrefetchMember(T const& member)
{
  __builtin_prefetch(&member);
}
