/*
 * Packs the geography into one byte string and unpacks it again: magic, map digest, province
 * count, the provinces, then an eight-byte checksum over all that precedes it. Write builds the
 * whole string in memory before it opens a file; Read checks magic, digest and checksum before
 * CInput parses the numbers in between. The fields carry no names or tags, so the two sides must
 * keep the same order.
 */
#include "game/map/mapgeographycache.h"

#include <cstdio>
#include <cstring>

#include "game/map/mapcachefolder.h"
#include "platform/win32/path.h"

namespace
{
// Raise when the layout below changes.
char const Magic[16] = "map geography 1";

// The length is separate from the string so that Read can leave the recorded checksum out of the
// sum.
uint64_t Checksum(std::string const& bytes, std::size_t length)
{
  uint64_t hash = 14695981039346656037ull; // FNV-1a
  for (std::size_t i = 0; i < length; ++i)
  {
    // Without the cast a byte above 127 would be sign-extended where char is signed and disturb
    // the upper bits too.
    hash ^= static_cast<unsigned char>(bytes[i]);
    hash *= 1099511628211ull;
  }
  return hash;
}

// Lowest byte first on any machine: 258 is stored as 02 01 00 00.
void PutInt(std::string& out, int32_t value)
{
  uint32_t const bits = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<char>((bits >> shift) & 0xFF));
}

class CInput
{
public:
  // Keeps a reference, so the bytes must outlive the input; start must not exceed end.
  CInput(std::string const& bytes, std::size_t start, std::size_t end) : m_Bytes(bytes), m_nEnd(end), m_nAt(start) {}
  bool Get(int32_t& value)
  {
    // m_nAt never passes m_nEnd, so this unsigned subtraction cannot wrap.
    if (m_nEnd - m_nAt < 4)
      return false;
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
      bits |= static_cast<uint32_t>(static_cast<unsigned char>(m_Bytes[m_nAt + i])) << (8 * i);
    m_nAt += 4;
    value = static_cast<int32_t>(bits);
    return true;
  }
  bool AtEnd() const { return m_nAt == m_nEnd; }

private:
  std::string const& m_Bytes;
  std::size_t m_nEnd;
  std::size_t m_nAt;
};

bool ReadWhole(std::string const& path, std::string& bytes)
{
  std::FILE* stream = Windows::fopen_fixed(path.c_str(), "rb");
  if (stream == nullptr)
    return false;
  char buffer[1 << 16];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, stream)) > 0;)
    bytes.append(buffer, got);
  // fread returns 0 both at the end and on an error; only ferror tells them apart.
  bool const read = std::ferror(stream) == 0;
  std::fclose(stream);
  return read;
}
}

namespace MapGeographyCache
{
bool Read(std::string const& path, std::string const& mapDigest, int provinces, SMapGeography& geography)
{
  std::string bytes;
  if (path.empty() || !ReadWhole(path, bytes))
    return false;
  std::size_t const header = sizeof Magic + mapDigest.size();
  // The size is tested first: the memcmp needs its 16 bytes, and the subtraction of 8 below must
  // not wrap or cut into the header.
  if (bytes.size() < header + 8 || std::memcmp(bytes.data(), Magic, sizeof Magic) != 0 ||
      bytes.compare(sizeof Magic, mapDigest.size(), mapDigest) != 0)
    return false;
  std::size_t const body = bytes.size() - 8;
  uint64_t recorded = 0;
  for (int i = 0; i < 8; ++i)
    recorded |= static_cast<uint64_t>(static_cast<unsigned char>(bytes[body + i])) << (8 * i);
  if (recorded != Checksum(bytes, body))
    return false;

  CInput input(bytes, header, body);
  int32_t count = 0;
  // The count is matched before the resize, so a file cannot ask for more provinces than the
  // caller expects.
  if (!input.Get(count) || count != provinces)
    return false;
  SMapGeography read;
  read.provinces.resize(static_cast<std::size_t>(count));
  for (SMapGeography::SProvince& province : read.provinces)
  {
    int32_t neighbours = 0;
    // A neighbour count above the number of provinces is refused before memory is taken for it.
    if (!input.Get(province.pixels) || !input.Get(province.left) || !input.Get(province.top) ||
        !input.Get(province.right) || !input.Get(province.bottom) || !input.Get(neighbours) || province.pixels < 0 ||
        neighbours < 0 || neighbours > count)
      return false;
    province.neighbours.resize(static_cast<std::size_t>(neighbours));
    for (int32_t& neighbour : province.neighbours)
      if (!input.Get(neighbour) || neighbour < 0 || neighbour >= count)
        return false;
  }
  if (!input.AtEnd())
    return false;
  // Handed over only after the last check, as any return above may leave a half-filled result.
  geography = std::move(read);
  return true;
}

bool Write(std::string const& path, std::string const& mapDigest, SMapGeography const& geography)
{
  if (path.empty())
    return false;
  // The explicit length keeps the terminating zero: 15 characters and the zero make the 16 bytes
  // Read compares.
  std::string bytes(Magic, sizeof Magic);
  bytes += mapDigest;
  PutInt(bytes, static_cast<int32_t>(geography.provinces.size()));
  for (SMapGeography::SProvince const& province : geography.provinces)
  {
    for (int32_t const value : {province.pixels, province.left, province.top, province.right, province.bottom,
                                static_cast<int32_t>(province.neighbours.size())})
      PutInt(bytes, value);
    for (int32_t const neighbour : province.neighbours)
      PutInt(bytes, neighbour);
  }
  uint64_t const sum = Checksum(bytes, bytes.size());
  for (int i = 0; i < 8; ++i)
    bytes.push_back(static_cast<char>((sum >> (8 * i)) & 0xFF));

  std::string const temporary = MapCacheFolder::TemporaryFor(path);
  std::FILE* stream = Windows::fopen_fixed(temporary.c_str(), "wb");
  bool written = stream != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
  // fclose stands first so that the stream is closed even after a failed write; its result counts
  // because buffered bytes may reach the disk only then.
  if (stream != nullptr)
    written = std::fclose(stream) == 0 && written;
  std::string const from = Windows::GetFileSystemSuitablePath(temporary.c_str());
  std::string const to = Windows::GetFileSystemSuitablePath(path.c_str());
  if (!written || std::rename(from.c_str(), to.c_str()) != 0)
  {
    std::remove(from.c_str());
    return false;
  }
  return true;
}
}
