#pragma once
// The allocator of a blob's bytes. A save written into memory grows its blob to tens of
// megabytes, and every fresh 4 KiB page costs a page fault when it is first written: on a
// loaded or virtual machine those faults cost more than writing the bytes. Storage of 2 MiB
// and more is therefore taken in whole, aligned 2 MiB pieces that the kernel is asked to
// back with huge pages (one fault each), and some of it is kept for the next large blob when
// given back, never more than the largest blob takes (blobstorage.cpp); smaller storage comes
// from the ordinary allocator.

#include <cstddef>

namespace BlobStorage
{
void* Allocate(std::size_t bytes);
void Release(void* storage, std::size_t bytes);
// The capacity a growing blob that needs `bytes` should take: the bytes themselves when they
// are few, else the largest storage kept when it holds them (the blob then grows into it at
// once, not again through every size below), else whole huge pages.
std::size_t Capacity(std::size_t bytes);
// The large storage kept now, in bytes.
std::size_t KeptBytes();
}
