/*
 * Keeps a growable run of bytes in storage from BlobStorage, with size and capacity tracked by
 * hand. Adding bytes takes two steps: Grow or GrowAsInsert makes room, then the bytes are written
 * at the end. Put checks no room itself, so that order must hold. The Base64 functions work
 * through temporary buffers.
 */
#include "engine/foundation/blob.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace
{
// The largest size a vector of bytes allows.
constexpr std::size_t MAX_SIZE = static_cast<std::size_t>(PTRDIFF_MAX);
}

CBlob::CBlob(unsigned long n)
{
  Reserve(n);
}

CBlob::CBlob(CBlob const& other)
{
  Reserve(other.m_nSize);
  Put(other.m_pBytes, other.m_nSize);
}

CBlob::CBlob(std::vector<char>& bytes)
{
  Reserve(bytes.size());
  Put(bytes.data(), bytes.size());
}

CBlob& CBlob::operator=(CBlob const& other)
{
  // Size 0 makes Reserve carry no old bytes over; without this test, assigning a blob to itself
  // would empty it.
  if (this != &other)
  {
    // As a vector assigns: storage that is too small is replaced by exactly enough.
    m_nSize = 0;
    Reserve(other.m_nSize);
    Put(other.m_pBytes, other.m_nSize);
    m_Text = other.m_Text;
  }
  return *this;
}

void CBlob::Free()
{
  // Release chooses its path by byte count, so it must get the capacity that Allocate was given.
  BlobStorage::Release(m_pBytes, m_nCapacity);
}

void CBlob::Reserve(std::size_t capacity)
{
  if (capacity <= m_nCapacity)
    return;
  // Allocation comes before any member changes, so if it throws the blob still owns its old
  // storage.
  char* bytes = static_cast<char*>(BlobStorage::Allocate(capacity));
  if (m_nSize != 0)
    std::memcpy(bytes, m_pBytes, m_nSize);
  if (m_pBytes != nullptr)
    BlobStorage::Release(m_pBytes, m_nCapacity);
  m_pBytes = bytes;
  m_nCapacity = capacity;
}

void CBlob::Put(char const* bytes, std::size_t n)
{
  if (n != 0)
    std::memcpy(m_pBytes + m_nSize, bytes, n);
  m_nSize += n;
}

// Doubles the capacity, not the size: with 90 of 100 bytes used, adding 20 needs 110 and asks
// Capacity for 200.
void CBlob::Grow(std::size_t n)
{
  std::size_t const needed = m_nSize + n;
  if (needed > m_nCapacity)
    Reserve(BlobStorage::Capacity(std::max(needed, 2 * m_nCapacity)));
}

void CBlob::GrowAsInsert(std::size_t n)
{
  if (m_nCapacity - m_nSize >= n)
    return;
  if (n > MAX_SIZE - m_nSize)
    throw std::length_error("CBlob");
  // Adds the larger of size and n to the size: 90 of 100 bytes used plus 20 gives 180, not 200.
  std::size_t capacity = m_nSize + std::max(m_nSize, n);
  if (capacity < m_nSize || capacity > MAX_SIZE)
    capacity = MAX_SIZE;
  Reserve(capacity);
}

void CBlob::Extend(std::size_t n)
{
  // n must be above the size, or the unsigned difference wraps; SetCapacity calls Extend only
  // then.
  GrowAsInsert(n - m_nSize);
  std::memset(m_pBytes + m_nSize, 0, n - m_nSize);
  m_nSize = n;
}

void CBlob::Append(void const* data, unsigned long n)
{
  if (n == 0 || !data) return;
  Grow(n);
  Put(static_cast<char const*>(data), n);
}

void CBlob::Append(CString const& text)
{
  std::size_t const n = static_cast<std::size_t>(text.GetSize()) + 1;
  Grow(n);
  Put(text.GetCharPtr(), n);
}

void CBlob::Append(CBlob const& other)
{
  // Copy first: the other blob may be this one.
  CBlob const bytes(other);
  GrowAsInsert(bytes.m_nSize);
  Put(bytes.m_pBytes, bytes.m_nSize);
}

void CBlob::Append(unsigned char byte)
{
  GrowAsInsert(1);
  m_pBytes[m_nSize++] = static_cast<char>(byte);
}

void CBlob::Append(uint32_t value)
{
  for (int shift = 0; shift < 32; shift += 8) Append(static_cast<unsigned char>((value >> shift) & 0xFF));
}

bool CBlob::operator==(CBlob const& other) const
{
  // An empty blob may hold a null pointer, so memcmp is kept from size 0.
  return m_nSize == other.m_nSize && (m_nSize == 0 || std::memcmp(m_pBytes, other.m_pBytes, m_nSize) == 0);
}

CBlob CBlob::GetSection(unsigned long from, unsigned long to) const
{
  CBlob section;
  unsigned long size = GetSize();
  if (to > size) to = size;
  if (from < to)
  {
    section.Reserve(to - from);
    section.Put(m_pBytes + from, to - from);
  }
  return section;
}

CString CBlob::GetBase64() const
{
  if (m_nSize == 0) return CString();
  std::string text(CyoEncode::Base64EncodeGetLength(GetSize()), '\0');
  unsigned long written = CyoEncode::Base64Encode(text.data(), m_pBytes, GetSize());
  text.resize(written);
  return CString(text);
}

bool CBlob::AppendBase64(CString const& text)
{
  unsigned long length = static_cast<unsigned long>(text.GetSize());
  if (length == 0) return true;
  // Decoding into a scratch vector means a throw part way has not touched the blob.
  std::vector<char> decoded(CyoDecode::Base64DecodeGetLength(length));
  try
  {
    unsigned long produced = CyoDecode::Base64Decode(decoded.data(), text.GetCharPtr(), length);
    Append(decoded.data(), produced);
    return true;
  }
  catch (std::runtime_error const&)
  {
    return false;
  }
}
