#pragma once
// CBlob is the engine's byte buffer: commands are serialised into blobs before they go to a
// server, saved games travel between machines as blobs, and memory files read and write
// them. A blob has a Base64 text form (RFC 4648, base64.h) so it can stand inside the
// script encoding, and can be compressed with bzip2 through CZip (compression.h) before it
// is sent.
//
// GetData points into the bytes and is invalidated by any operation that changes the size.

#include <cstdint>
#include <vector>

#include "engine/foundation/base64.h"
#include "engine/foundation/blobstorage.h"
#include "engine/foundation/compression.h"
#include "engine/foundation/string.h"

class CBlob
{
public:
  CBlob() = default;
  // Empty, with room reserved for n bytes.
  explicit CBlob(unsigned long n);
  // Copies the bytes only: the copy's text is empty.
  CBlob(CBlob const& other);
  explicit CBlob(std::vector<char>& bytes);
  // Copies bytes and text.
  CBlob& operator=(CBlob const& other);
  ~CBlob()
  {
    if (m_pBytes != nullptr)
      Free();
  }

  char* GetData() { return m_pBytes; }
  char const* GetData() const { return m_pBytes; }
  unsigned long GetSize() const { return static_cast<unsigned long>(m_nSize); }
  // The same as GetSize (not a reserve).
  unsigned long GetCapacity() const { return GetSize(); }
  // Resizes to exactly n bytes: added bytes are 0.
  void SetCapacity(unsigned long n)
  {
    if (n <= m_nSize)
      m_nSize = n;
    else
      Extend(n);
  }

  void Append(void const* data, unsigned long n);
  // The characters and one terminating zero byte.
  void Append(CString const& text);
  void Append(CBlob const& other);
  void Append(unsigned char byte);
  // Four bytes, least significant first.
  void Append(uint32_t value);

  // The bytes from `from` up to `to` (clamped to the size); empty when from is at the end.
  CBlob GetSection(unsigned long from, unsigned long to) const;

  // The Base64 text of all bytes.
  CString GetBase64() const;
  // Decodes the Base64 text and appends the bytes. Text whose length is not a multiple of
  // 4, or that holds a character outside the alphabet or misplaced padding, appends nothing
  // and gives false; the blob is unchanged.
  bool AppendBase64(CString const& text);

  CString const& GetDataString() const { return m_Text; }
  void SetDataString(CString text) { m_Text = static_cast<CString&&>(text); }

  bool operator==(CBlob const& other) const;

private:
  // Room for n more bytes, growing as the vector would but into kept large storage at once.
  void Grow(std::size_t n);
  // Room for n more bytes, growing as a vector does when it inserts.
  void GrowAsInsert(std::size_t n);
  // Exactly `capacity` bytes of storage when that is more than now, the bytes kept.
  void Reserve(std::size_t capacity);
  void Put(char const* bytes, std::size_t n);
  // Zero bytes up to a size of n, more than now.
  void Extend(std::size_t n);
  void Free();

  // The bytes are kept by hand, not in a vector: a vector with its own allocator copies
  // appended bytes one at a time, and the writer appends a few at a time for every order.
  // Storage is taken and grown to the same sizes a vector would take.
  char* m_pBytes = nullptr;
  std::size_t m_nSize = 0;
  std::size_t m_nCapacity = 0;
  CString m_Text;  // set with SetDataString; used by nothing else in the blob
};
