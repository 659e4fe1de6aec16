#include "engine/foundation/blob.h"

#include <algorithm>
#include <stdexcept>

CBlob::CBlob(unsigned long n)
{
  m_Bytes.reserve(n);
}

CBlob::CBlob(CBlob const& other) : m_Bytes(other.m_Bytes) {}

CBlob::CBlob(std::vector<char>& bytes) : m_Bytes(bytes.begin(), bytes.end()) {}

CBlob& CBlob::operator=(CBlob const& other)
{
  if (this != &other)
  {
    m_Bytes = other.m_Bytes;
    m_Text = other.m_Text;
  }
  return *this;
}

void CBlob::Grow(std::size_t n)
{
  std::size_t const needed = m_Bytes.size() + n;
  if (needed > m_Bytes.capacity())
    m_Bytes.reserve(BlobStorage::Capacity(std::max(needed, 2 * m_Bytes.capacity())));
}

void CBlob::Append(void const* data, unsigned long n)
{
  if (n == 0 || !data) return;
  char const* bytes = static_cast<char const*>(data);
  Grow(n);
  m_Bytes.insert(m_Bytes.end(), bytes, bytes + n);
}

void CBlob::Append(CString const& text)
{
  char const* characters = text.GetCharPtr();
  Grow(static_cast<std::size_t>(text.GetSize()) + 1);
  m_Bytes.insert(m_Bytes.end(), characters, characters + text.GetSize() + 1);
}

void CBlob::Append(CBlob const& other)
{
  // Copy first: the other blob may be this one.
  std::vector<char, SBlobAllocator<char>> bytes(other.m_Bytes);
  m_Bytes.insert(m_Bytes.end(), bytes.begin(), bytes.end());
}

void CBlob::Append(unsigned char byte)
{
  m_Bytes.push_back(static_cast<char>(byte));
}

void CBlob::Append(uint32_t value)
{
  for (int shift = 0; shift < 32; shift += 8) m_Bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
}

CBlob CBlob::GetSection(unsigned long from, unsigned long to) const
{
  CBlob section;
  unsigned long size = GetSize();
  if (to > size) to = size;
  if (from < to) section.m_Bytes.assign(m_Bytes.begin() + from, m_Bytes.begin() + to);
  return section;
}

CString CBlob::GetBase64() const
{
  if (m_Bytes.empty()) return CString();
  std::string text(CyoEncode::Base64EncodeGetLength(GetSize()), '\0');
  unsigned long written = CyoEncode::Base64Encode(text.data(), m_Bytes.data(), GetSize());
  text.resize(written);
  return CString(text);
}

bool CBlob::AppendBase64(CString const& text)
{
  unsigned long length = static_cast<unsigned long>(text.GetSize());
  if (length == 0) return true;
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
