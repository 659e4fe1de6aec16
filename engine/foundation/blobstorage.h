#pragma once
// The allocator of a blob's bytes. A save written into memory grows its blob to tens of
// megabytes, and every fresh 4 KiB page costs a page fault when it is first written: on a
// loaded or virtual machine those faults cost more than writing the bytes. Storage of 2 MiB
// and more is therefore taken in whole, aligned 2 MiB pieces that the kernel is asked to
// back with huge pages (one fault each), and some of it is kept for the next large blob when
// given back (blobstorage.cpp); smaller storage comes from the ordinary allocator.

#include <cstddef>

namespace BlobStorage
{
void* Allocate(std::size_t bytes);
void Release(void* storage, std::size_t bytes);
}

template <class T>
struct SBlobAllocator
{
  using value_type = T;
  SBlobAllocator() = default;
  template <class U>
  SBlobAllocator(SBlobAllocator<U> const&) noexcept
  {
  }
  T* allocate(std::size_t n) { return static_cast<T*>(BlobStorage::Allocate(n * sizeof(T))); }
  void deallocate(T* storage, std::size_t n) noexcept { BlobStorage::Release(storage, n * sizeof(T)); }
  template <class U>
  bool operator==(SBlobAllocator<U> const&) const noexcept
  {
    return true;
  }
};
