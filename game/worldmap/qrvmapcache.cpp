#include "game/worldmap/qrvmapcache.h"

#include <openssl/evp.h>
#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "game/map/loadworkers.h"
#include "game/map/map.h"
#include "game/map/mapcachefolder.h"
#include "game/map/mapfiles.h"
#include "game/rules/gamelog.h"
#include "game/rules/terrain.h"
#include "platform/win32/path.h"

CQRVMapCache* CQRVMapCache::_pMapCache = nullptr;

namespace
{
// Writes running on threads, of any cache: a Load waits until none is, so it never reads a
// map.bin or key while one is being replaced.
std::mutex writesLock;
std::condition_variable writesEnded;
int writesRunning = 0;

void WaitForWrites()
{
  std::unique_lock<std::mutex> lock(writesLock);
  writesEnded.wait(lock, [] { return writesRunning == 0; });
}

// Raise when what map.bin holds for a map changes without its header changing: every key of
// an older version is then stale.
char const KeyFormat[] = "map.bin 2.3 corner grid";

std::string FileSystemPath(CString const& path)
{
  std::string const slashed = SlashedMapPath(path);
  return Windows::GetFileSystemSuitablePath(slashed.c_str());
}

// Fixed-width little-endian values, whatever the processor's order.
void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint32_t GetU32(uint8_t const* in)
{
  return static_cast<uint32_t>(in[0]) | (static_cast<uint32_t>(in[1]) << 8) | (static_cast<uint32_t>(in[2]) << 16) |
         (static_cast<uint32_t>(in[3]) << 24);
}

void StoreFloats(uint8_t* out, float const* values, std::size_t count)
{
  if constexpr (std::endian::native == std::endian::little)
    std::memcpy(out, values, count * 4);
  else
    for (std::size_t i = 0; i < count; ++i)
    {
      uint32_t const bits = std::bit_cast<uint32_t>(values[i]);
      for (int b = 0; b < 4; ++b)
        out[i * 4 + static_cast<std::size_t>(b)] = static_cast<uint8_t>(bits >> (8 * b));
    }
}

void PutFloats(std::vector<uint8_t>& out, float const* values, std::size_t count)
{
  std::size_t const at = out.size();
  out.resize(at + count * 4);
  StoreFloats(out.data() + at, values, count);
}

void GetFloats(uint8_t const* in, float* values, std::size_t count)
{
  if constexpr (std::endian::native == std::endian::little)
    std::memcpy(values, in, count * 4);
  else
    for (std::size_t i = 0; i < count; ++i)
      values[i] = std::bit_cast<float>(GetU32(in + i * 4));
}

std::vector<uint8_t> HeaderBytes()
{
  CQRVMapCache::MAPCACHE_FILE_HEADER const header;
  std::vector<uint8_t> bytes(header.magic, header.magic + sizeof header.magic);
  PutU32(bytes, header.major);
  PutU32(bytes, header.minor);
  return bytes;
}

// Writes the bytes to a temporary file beside the path and renames it into place.
bool WriteWhole(std::string const& target, std::vector<uint8_t> const& bytes)
{
  std::string const temporary = target + ".tmp";
  std::FILE* stream = std::fopen(temporary.c_str(), "wb");
  if (stream == nullptr)
    return false;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
  written = std::fclose(stream) == 0 && written;
  if (!written || std::rename(temporary.c_str(), target.c_str()) != 0)
  {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

// The whole file when it is at most limit bytes long; false when it cannot be read or is longer.
bool ReadWhole(CString const& path, uint64_t limit, std::vector<uint8_t>& bytes)
{
  std::FILE* stream = std::fopen(FileSystemPath(path).c_str(), "rb");
  if (stream == nullptr)
    return false;
  struct stat info;
  bool ok = ::fstat(fileno(stream), &info) == 0 && info.st_size >= 0 && static_cast<uint64_t>(info.st_size) <= limit;
  if (ok)
  {
    bytes.resize(static_cast<std::size_t>(info.st_size));
    ok = std::fread(bytes.data(), 1, bytes.size(), stream) == bytes.size() && std::fgetc(stream) == EOF;
  }
  std::fclose(stream);
  return ok;
}
}

CQRVMapCache::CQRVMapCache() : CQRVMapCache(*CMap::_pMap, MapCacheFolder::GetPath("map.bin")) {}

CQRVMapCache::CQRVMapCache(CMap const& map, CString const& fileName, EWrite write)
    : m_Map(map),
      m_nWidth(map.GetWidth()),
      m_nHeight(map.GetHeight()),
      m_nGridWidth(map.GetWidth() + 1),
      m_nGridHeight(map.GetHeight() + 1),
      m_FileName(fileName),
      m_Write(write)
{
  _pMapCache = this;
  Load();
}

CQRVMapCache::~CQRVMapCache()
{
  WaitForWrite();
  if (_pMapCache == this)
    _pMapCache = nullptr;
}

void CQRVMapCache::Load()
{
  WaitForWrites();
  if (!m_FileName.IsEmpty() && IsFileCurrent() && ReadKeyMatches() && ReadFile())
  {
    m_Source = READ;
    Log(__FILE__, __LINE__, LOG_SETUP) << "Map data cache: map.bin read from " << m_FileName << std::endl;
    return;
  }
  CalculateData();
  m_Source = CALCULATED;
  if (m_Write == WRITE_IN_BACKGROUND && !m_FileName.IsEmpty())
  {
    WriteInBackground();
    return;
  }
  bool const written = !m_FileName.IsEmpty() && WriteFile();
  Log(__FILE__, __LINE__, LOG_SETUP) << "Map data cache: map.bin calculated"
                                     << (written ? ", written to " : ", not written ") << m_FileName << std::endl;
}

bool CQRVMapCache::IsFileCurrent() const
{
  long long cacheTime = 0;
  if (!MapFileModificationTime(m_FileName, cacheTime))
    return false;
  for (CString const& file : m_Map.GetMapFilenames())
  {
    if (file.IsEmpty())
      continue;  // a file the map does not have
    long long time = 0;
    if (!MapFileModificationTime(file, time) || time > cacheTime)
      return false;
  }
  return true;
}

CString CQRVMapCache::GetKeyFileName() const
{
  return m_FileName.IsEmpty() ? CString() : m_FileName + ".key";
}

std::string CQRVMapCache::ComputeKey() const
{
  std::string const& digest = m_Map.GetMapDigest();
  uint8_t key[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  if (context == nullptr || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1 ||
      EVP_DigestUpdate(context.get(), KeyFormat, sizeof KeyFormat) != 1 ||
      EVP_DigestUpdate(context.get(), digest.data(), digest.size()) != 1 ||
      EVP_DigestFinal_ex(context.get(), key, &length) != 1)
    return std::string();
  return std::string(reinterpret_cast<char const*>(key), length);
}

bool CQRVMapCache::ReadKeyMatches() const
{
  std::vector<uint8_t> recorded;
  std::string const key = ComputeKey();
  return !key.empty() && ReadWhole(GetKeyFileName(), key.size(), recorded) && recorded.size() == key.size() &&
         std::memcmp(recorded.data(), key.data(), key.size()) == 0;
}

uint64_t CQRVMapCache::GetFileSize(uint64_t riverStarts) const
{
  uint64_t const vertices = static_cast<uint64_t>(m_nGridWidth) * static_cast<uint64_t>(m_nGridHeight);
  return HEADER_BYTES + 12 + vertices * (4 + 12 + 1) + 8 * riverStarts;
}

float CQRVMapCache::GetTopology(float x, float y) const
{
  if (m_Heights.empty() || m_nWidth <= 0 || m_nHeight <= 0 || !std::isfinite(x) || !std::isfinite(y))
    return 0.0f;
  float const width = static_cast<float>(m_nWidth);
  // x into [-0.5, W - 0.5), the range the four vertices around a point cover; y clamped to it.
  // Positions inside keep the plain arithmetic, so they give the same bits as without wrapping.
  float X = x + 1.5f;
  if (X < 1.0f || X >= width + 1.0f)
  {
    X = std::fmod(X - 1.0f, width);
    if (X < 0.0f)
      X += width;
    X += 1.0f;
  }
  float Y = y + 1.5f;
  Y = Y < 1.0f ? 1.0f : (Y > static_cast<float>(m_nHeight) + 1.0f ? static_cast<float>(m_nHeight) + 1.0f : Y);
  int ix = static_cast<int>(X), iy = static_cast<int>(Y);
  ix = ix < 1 ? 1 : (ix > m_nWidth ? m_nWidth : ix);
  iy = iy < 1 ? 1 : (iy > m_nHeight ? m_nHeight : iy);
  float const fx = X - static_cast<float>(ix), fy = Y - static_cast<float>(iy);
  float const p00 = m_Heights[Vertex(ix - 1, iy - 1)], p10 = m_Heights[Vertex(ix, iy - 1)];
  float const p01 = m_Heights[Vertex(ix - 1, iy)], p11 = m_Heights[Vertex(ix, iy)];
  float const left = p00 + (p01 - p00) * fy;
  float const right = p10 + fy * (p11 - p10);
  return left + fx * (right - left);
}

CVector3<float> CQRVMapCache::GetLowerRightNormal(int x, int y) const
{
  if (x < 0 || y < 0 || x >= m_nGridWidth || y >= m_nGridHeight || !m_bNormals)
    return CVector3<float>(0.0f, 1.0f, 0.0f);
  return MemoVertex(x, y);
}

namespace
{
// The memo entry of an index: its value when the memo holds it, else the value made, kept.
template <class Entry, class F>
CVector3<float> Remembered(std::vector<Entry>& memo, std::size_t size, std::size_t index, F const& make)
{
  if (memo.empty())
    memo.resize(size);
  Entry& entry = memo[index & (size - 1)];
  uint32_t const key = static_cast<uint32_t>(index + 1);
  if (entry.key != key)
  {
    entry.normal = make();
    entry.key = key;
  }
  return entry.normal;
}
}  // namespace

CVector3<float> CQRVMapCache::MemoFace(int i, int j) const
{
  if (i < 1 || i > m_nWidth || j < 1 || j > m_nHeight)
    return CVector3<float>(0.0f, 1.0f, 0.0f);
  std::size_t const index = static_cast<std::size_t>(j) * (static_cast<std::size_t>(m_nWidth) + 2) +
                            static_cast<std::size_t>(i);
  return Remembered(m_FaceMemo, NORMAL_MEMO_SIZE, index, [&] { return FaceNormal(i, j); });
}

CVector3<float> CQRVMapCache::MemoVertex(int i, int j) const
{
  if (i < 1 || i >= m_nWidth || j < 1 || j >= m_nHeight)
    return CVector3<float>(0.0f, 1.0f, 0.0f);
  return Remembered(m_VertexMemo, NORMAL_MEMO_SIZE, Vertex(i, j), [&] {
    CVector3<float> sum;
    for (int dj = -1; dj <= 1; ++dj)
      for (int di = -1; di <= 1; ++di)
        sum = sum + MemoFace(i + di, j + dj);
    return sum.Normalize();
  });
}

void CQRVMapCache::ClearMemos() const
{
  std::vector<SNormalMemo>().swap(m_FaceMemo);
  std::vector<SNormalMemo>().swap(m_VertexMemo);
}

CVector3<float> CQRVMapCache::FaceNormal(int i, int j) const
{
  if (i < 1 || i > m_nWidth || j < 1 || j > m_nHeight)
    return CVector3<float>(0.0f, 1.0f, 0.0f);
  float const A = m_Heights[Vertex(i - 1, j)], B = m_Heights[Vertex(i, j)], C = m_Heights[Vertex(i - 1, j - 1)];
  CVector3<float> u(0.0f, C - A, -1.0f), v(-1.0f, A - B, 0.0f);
  u.Normalize();
  v.Normalize();
  CVector3<float> face(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x);
  return face.Normalize();
}

void CQRVMapCache::FreeData()
{
  m_bNormals = false;
  ClearMemos();
  std::vector<CPixel>().swap(m_RiverStarts);
}

void CQRVMapCache::BuildWaterMask()
{
  // Whole 64-bit words per task (the words of a band of rows), so that no two tasks share one.
  std::size_t const pixels = static_cast<std::size_t>(m_nWidth) * static_cast<std::size_t>(m_nHeight);
  std::size_t const words = (pixels + 63) / 64;
  m_WaterMask.assign(words, 0);
  constexpr std::size_t BAND_WORDS = 4096;
  LoadWorkers::Run(static_cast<int>((words + BAND_WORDS - 1) / BAND_WORDS), [&](int, int band) {
    std::size_t const from = static_cast<std::size_t>(band) * BAND_WORDS * 64;
    std::size_t const to = std::min(pixels, from + BAND_WORDS * 64);
    for (std::size_t p = from; p < to; ++p)
    {
      int const x = static_cast<int>(p % static_cast<std::size_t>(m_nWidth));
      int const y = static_cast<int>(p / static_cast<std::size_t>(m_nWidth));
      CTerrain const* terrain = m_Map.GetTerrain(CPixel(x, y));
      if (terrain != nullptr && terrain->IsWater())
        m_WaterMask[p / 64] |= uint64_t(1) << (p % 64);
    }
  });
}

void CQRVMapCache::CalculateData()
{
  WaitForWrite();
  int const W = m_nWidth, H = m_nHeight;
  std::size_t const pixels = static_cast<std::size_t>(W) * static_cast<std::size_t>(H);
  // The map's per-pixel answers, asked once each: heights, whether a pixel's terrain is the
  // left-out colour 255 (such pixels do not count towards a vertex height), and province ids.
  // The water mask and the river starts come from the same pass.
  std::vector<float> t(pixels);
  std::vector<uint8_t> counts(pixels), water(pixels);
  std::vector<int> ids(pixels);
  // The map is only read: bands of rows are asked on the load workers, each with its own river
  // starts, joined in band order so that they stay in row order.
  constexpr int BAND_ROWS = 64;
  int const bands = (H + BAND_ROWS - 1) / BAND_ROWS;
  std::vector<std::vector<CPixel>> bandStarts(static_cast<std::size_t>(std::max(bands, 0)));
  LoadWorkers::Run(bands, [&](int, int band) {
    std::vector<CPixel>& starts = bandStarts[static_cast<std::size_t>(band)];
    for (int y = band * BAND_ROWS; y < std::min(H, (band + 1) * BAND_ROWS); ++y)
      for (int x = 0; x < W; ++x)
      {
        std::size_t const p = static_cast<std::size_t>(y) * static_cast<std::size_t>(W) + static_cast<std::size_t>(x);
        CPixel const pixel(x, y);
        t[p] = m_Map.GetTopology(pixel);
        CTerrain const* terrain = m_Map.GetTerrain(pixel);
        counts[p] = terrain == nullptr || terrain->GetColors().GetSize() == 0 || terrain->GetColors()[0] != 255;
        water[p] = terrain != nullptr && terrain->IsWater();
        ids[p] = m_Map.GetProvinceID(x, y);
        if (m_Map.GetRiver(pixel) == 0)
          starts.push_back(pixel);
      }
  });
  m_WaterMask.assign((pixels + 63) / 64, 0);
  for (std::size_t p = 0; p < pixels; ++p)
    m_WaterMask[p / 64] |= uint64_t(water[p]) << (p % 64);
  std::vector<uint8_t>().swap(water);
  m_RiverStarts.clear();
  for (std::vector<CPixel> const& starts : bandStarts)
    m_RiverStarts.insert(m_RiverStarts.end(), starts.begin(), starts.end());
  CalculateHeights(t, counts);
  m_bNormals = true;
  ClearMemos();
  CalculateFlags(ids);
}

void CQRVMapCache::CalculateHeights(std::vector<float> const& t, std::vector<uint8_t> const& counts)
{
  int const W = m_nWidth, H = m_nHeight;
  m_Heights.assign(static_cast<std::size_t>(m_nGridWidth) * static_cast<std::size_t>(m_nGridHeight), 0.0f);
  if (W <= 0 || H <= 0)
    return;
  // t and the counting flag of a pixel; outside the bitmap the height is 0 and the pixel counts.
  auto T = [&](int x, int y) {
    return x < 0 || y < 0 || x >= W || y >= H ? 0.0f : t[static_cast<std::size_t>(y) * W + x];
  };
  auto Counts = [&](int x, int y) {
    return x < 0 || y < 0 || x >= W || y >= H || counts[static_cast<std::size_t>(y) * W + x] != 0;
  };
  for (int i = 1; i < W; ++i)
  {
    m_Heights[Vertex(i, 0)] = (T(i - 1, 0) + T(i, 0)) * 0.5f;
    m_Heights[Vertex(i, H)] = (T(i - 1, H - 1) + T(i, H - 1)) * 0.5f;
  }
  for (int j = 1; j < H; ++j)
  {
    m_Heights[Vertex(0, j)] = T(0, j);
    m_Heights[Vertex(W, j)] = T(0, j);
  }
  m_Heights[Vertex(0, 0)] = T(0, 0);
  m_Heights[Vertex(W, 0)] = T(W - 1, 0);
  m_Heights[Vertex(0, H)] = T(0, H - 1);
  m_Heights[Vertex(W, H)] = T(W - 1, H - 1);
  // Every inner vertex from its own four pixels: bands of rows on the load workers.
  constexpr int BAND_ROWS = 64;
  LoadWorkers::Run((H - 1 + BAND_ROWS - 1) / BAND_ROWS, [&](int, int band) {
    for (int j = 1 + band * BAND_ROWS; j < std::min(H, 1 + (band + 1) * BAND_ROWS); ++j)
      for (int i = 1; i < W; ++i)
      {
        int const samples[4][2] = {{i + 1, j}, {i, j + 1}, {i + 1, j + 1}, {i, j}};
        float sum = 0.0f;
        int count = 0;
        for (int k = 0; k < 4; ++k)
        {
          int const x = samples[k][0], y = samples[k][1];
          if (!Counts(x, y))
            continue;
          // A vertex on the coast whose other samples are all but flat starts afresh from its own
          // pixel, so the shore does not sink into the sea.
          if (k == 3 && sum < 0.1f && T(i - 1, j) == 0.0f && T(i, j - 1) == 0.0f)
            count = 0;
          sum += T(x, y);
          ++count;
        }
        m_Heights[Vertex(i, j)] = count != 0 ? sum / static_cast<float>(count) : 0.0f;
      }
  });
}

void CQRVMapCache::CalculateFlags(std::vector<int> const& ids)
{
  int const W = m_nWidth, H = m_nHeight, S = m_Map.GetSeaStart();
  m_Flags.assign(static_cast<std::size_t>(m_nGridWidth) * static_cast<std::size_t>(m_nGridHeight), 0);
  // Only inner pixels are visited, so every neighbour asked for lies inside the map.
  auto id = [&](int x, int y) { return ids[static_cast<std::size_t>(y) * W + x]; };
  auto F = [&](int x, int y) -> uint8_t& { return m_Flags[Vertex(x, y)]; };
  auto sameClass = [S](int a, int b) { return (a < S) == (b < S); };
  auto setLow = [](uint8_t& flags, uint8_t bits) { flags = static_cast<uint8_t>((flags & 0xF0) | bits); };
  uint8_t const upperCut = CUT_UPPER_LEFT | CUT_UPPER_RIGHT;
  // A pass writes only the flags of the row it visits, and the second reads other rows' upper
  // cuts only, which it never changes: from a copy, so bands of rows run on the load workers.
  constexpr int BAND_ROWS = 64;
  int const bands = (H - 2 + BAND_ROWS - 1) / BAND_ROWS;
  auto rows = [&](auto const& visitRow) {
    LoadWorkers::Run(std::max(bands, 0), [&](int, int band) {
      for (int y = 1 + band * BAND_ROWS; y < std::min(H - 1, 1 + (band + 1) * BAND_ROWS); ++y)
        visitRow(y);
    });
  };
  rows([&](int y) {
    for (int x = 1; x < W - 1; ++x)
    {
      int const c = id(x, y), l = id(x - 1, y), ul = id(x - 1, y - 1), u = id(x, y - 1), ur = id(x + 1, y - 1),
                r = id(x + 1, y);
      if (u <= 0)
        continue;
      if (l != c && l == ul && ul == u && sameClass(ul, c))
      {
        setLow(F(x, y), CUT_UPPER_LEFT);
        F(x - 1, y) |= RIGHT_NEIGHBOUR_CUT;
      }
      if (u != c && u == ur && ur == r && sameClass(u, c))
      {
        setLow(F(x, y), CUT_UPPER_RIGHT);
        F(x + 1, y) |= LEFT_NEIGHBOUR_CUT;
      }
    }
  });
  std::vector<uint8_t> const upper(m_Flags);
  auto U = [&](int x, int y) { return upper[Vertex(x, y)] & upperCut; };
  auto isLand = [S](int a) { return a > 0 && a < S; };
  rows([&](int y) {
    for (int x = 1; x < W - 1; ++x)
    {
      int const c = id(x, y);
      if (!isLand(c))
        continue;
      int const l = id(x - 1, y), u = id(x, y - 1), r = id(x + 1, y), dr = id(x + 1, y + 1), d = id(x, y + 1),
                dl = id(x - 1, y + 1);
      if ((F(x, y) & 0x0F) == 0 && c != l && l == dl && d == dl && isLand(l) && c == u && c == r &&
          U(x, y + 1) == 0 && U(x - 1, y) == 0)
      {
        setLow(F(x, y), CUT_LOWER_LEFT);
        F(x - 1, y) |= RIGHT_NEIGHBOUR_CUT;
      }
      if ((F(x, y) & 0x0F) == 0 && c != r && r == dr && dr == d && isLand(r) && c == u && c == l &&
          U(x, y + 1) == 0 && U(x + 1, y) == 0)
      {
        setLow(F(x, y), CUT_LOWER_RIGHT);
        F(x + 1, y) |= LEFT_NEIGHBOUR_CUT;
      }
    }
  });
}

bool CQRVMapCache::ReadFile()
{
  WaitForWrite();
  BuildWaterMask();
  uint64_t const vertices = static_cast<uint64_t>(m_nGridWidth) * static_cast<uint64_t>(m_nGridHeight);
  uint64_t const pixels = static_cast<uint64_t>(m_nWidth) * static_cast<uint64_t>(m_nHeight);
  if (vertices * 12 > UINT32_MAX)
    return false;  // no length field can describe a grid this large
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(std::fopen(FileSystemPath(m_FileName).c_str(), "rb"),
                                                         std::fclose);
  struct stat info;
  if (stream == nullptr || ::fstat(fileno(stream.get()), &info) != 0 || info.st_size < 0)
    return false;
  uint64_t const size = static_cast<uint64_t>(info.st_size);
  // Every length field is checked against this map, and the whole length against the file's
  // before anything large is read, so a short or foreign file is never read past its end.
  auto readAt = [&](uint64_t offset, void* into, std::size_t bytes) {
    return offset + bytes <= size && std::fseek(stream.get(), static_cast<long>(offset), SEEK_SET) == 0 &&
           std::fread(into, 1, bytes, stream.get()) == bytes;
  };
  uint8_t header[HEADER_BYTES + 4], field[4];
  std::vector<uint8_t> const expected = HeaderBytes();
  if (!readAt(0, header, sizeof header) || std::memcmp(header, expected.data(), HEADER_BYTES) != 0 ||
      GetU32(header + HEADER_BYTES) != vertices * 4)
    return false;
  uint64_t const normalsAt = HEADER_BYTES + 4 + vertices * 4, riversAt = normalsAt + 4 + vertices * 12;
  if (!readAt(normalsAt, field, 4) || GetU32(field) != vertices * 12 || !readAt(riversAt, field, 4))
    return false;
  uint64_t const rivers = GetU32(field);
  if (rivers > pixels || size != GetFileSize(rivers))
    return false;

  std::vector<float> heights(static_cast<std::size_t>(vertices));
  std::vector<uint8_t> starts(static_cast<std::size_t>(rivers) * 8);
  std::vector<uint8_t> flags(static_cast<std::size_t>(vertices));
  static_assert(sizeof(CVector3<float>) == 12);
  // One read per block, straight into place; the floats are swapped where the processor is
  // big-endian.
  if (std::fseek(stream.get(), HEADER_BYTES + 4, SEEK_SET) != 0 ||
      std::fread(heights.data(), 4, heights.size(), stream.get()) != heights.size() ||
      std::fseek(stream.get(), static_cast<long>(riversAt + 4), SEEK_SET) != 0 ||
      std::fread(starts.data(), 1, starts.size(), stream.get()) != starts.size() ||
      std::fread(flags.data(), 1, flags.size(), stream.get()) != flags.size())
    return false;
  if constexpr (std::endian::native != std::endian::little)
  {
    GetFloats(reinterpret_cast<uint8_t const*>(heights.data()), heights.data(), heights.size());
  }
  std::vector<CPixel> riverStarts(static_cast<std::size_t>(rivers));
  for (std::size_t i = 0; i < riverStarts.size(); ++i)
  {
    CPixel& start = riverStarts[i];
    start.x = static_cast<int32_t>(GetU32(starts.data() + 8 * i));
    start.y = static_cast<int32_t>(GetU32(starts.data() + 8 * i + 4));
    if (start.x < 0 || start.y < 0 || start.x >= m_nWidth || start.y >= m_nHeight)
      return false;
  }
  m_Heights = std::move(heights);
  m_bNormals = true;
  ClearMemos();
  m_RiverStarts = std::move(riverStarts);
  m_Flags = std::move(flags);
  return true;
}

void CQRVMapCache::PutNormals(std::vector<uint8_t>& bytes) const
{
  // Row by row, each vertex the sum of the faces around it as MemoVertex adds them. A row's
  // normals come from the heights alone, so bands of rows are worked out on the load workers,
  // each into its own part of the bytes; a band keeps the faces of three rows at a time.
  constexpr int BAND_ROWS = 64;
  int const W = m_nWidth, H = m_nHeight;
  std::size_t const faceWidth = static_cast<std::size_t>(W) + 2;
  std::size_t const rowFloats = static_cast<std::size_t>(m_nGridWidth) * 3;
  std::size_t const at = bytes.size();
  bytes.resize(at + rowFloats * 4 * static_cast<std::size_t>(m_nGridHeight));
  uint8_t* const out = bytes.data() + at;
  LoadWorkers::Run((m_nGridHeight + BAND_ROWS - 1) / BAND_ROWS, [&](int, int band) {
    std::vector<CVector3<float>> ring(faceWidth * 3), normals(static_cast<std::size_t>(m_nGridWidth));
    auto row = [&](int j) { return ring.data() + static_cast<std::size_t>((j + 3) % 3) * faceWidth; };
    auto fill = [&](int j) {
      CVector3<float>* faces = row(j);
      for (std::size_t i = 0; i < faceWidth; ++i)
        faces[i] = FaceNormal(static_cast<int>(i), j);
    };
    int const from = band * BAND_ROWS, to = std::min(from + BAND_ROWS, m_nGridHeight);
    // The two face rows the band's first vertex row reads before it fills the next.
    fill(std::max(from - 1, 0));
    fill(std::max(from - 1, 0) + 1);
    for (int j = from; j < to; ++j)
    {
      std::fill(normals.begin(), normals.end(), CVector3<float>(0.0f, 1.0f, 0.0f));
      if (j >= 1 && j < H)
      {
        fill(j + 1);
        for (int i = 1; i < W; ++i)
        {
          CVector3<float> sum;
          for (int dj = -1; dj <= 1; ++dj)
          {
            CVector3<float> const* faces = row(j + dj);
            for (int di = -1; di <= 1; ++di)
              sum = sum + faces[i + di];
          }
          normals[static_cast<std::size_t>(i)] = sum.Normalize();
        }
      }
      StoreFloats(out + static_cast<std::size_t>(j) * rowFloats * 4, &normals[0].x, rowFloats);
    }
  });
}

void CQRVMapCache::WaitForWrite()
{
  if (!m_Writer.joinable())
    return;
  m_Writer.join();
  CThreadLogCapture::Replay(m_WriterLog);
  m_WriterLog.clear();
}

void CQRVMapCache::WriteInBackground()
{
  {
    std::lock_guard<std::mutex> lock(writesLock);
    ++writesRunning;
  }
  // No key vouches for map.bin from here on until the writer has put the new one in place.
  std::remove(FileSystemPath(GetKeyFileName()).c_str());
  try
  {
    // The names and the key are made here: the writer only reads the grids and writes files.
    m_Writer = std::thread([this, riverStarts = m_RiverStarts, target = GetWriteTarget()] {
      {
        CThreadLogCapture capture(m_WriterLog);
        bool const written = WriteFileOf(riverStarts, target);
        Log(__FILE__, __LINE__, LOG_SETUP) << "Map data cache: map.bin calculated"
                                           << (written ? ", written to " : ", not written ") << m_FileName << std::endl;
      }
      std::lock_guard<std::mutex> lock(writesLock);
      --writesRunning;
      writesEnded.notify_all();
    });
  }
  catch (std::system_error const&)
  {
    {
      std::lock_guard<std::mutex> lock(writesLock);
      --writesRunning;
    }
    writesEnded.notify_all();
    bool const written = WriteFileOf(m_RiverStarts, GetWriteTarget());
    Log(__FILE__, __LINE__, LOG_SETUP) << "Map data cache: map.bin calculated"
                                       << (written ? ", written to " : ", not written ") << m_FileName << std::endl;
  }
}

bool CQRVMapCache::WriteFile() const
{
  WaitForWrites();
  if (!m_bNormals)
    return false;  // freed
  return WriteFileOf(m_RiverStarts, GetWriteTarget());
}

CQRVMapCache::SWriteTarget CQRVMapCache::GetWriteTarget() const
{
  if (m_FileName.IsEmpty())
    return SWriteTarget();
  return SWriteTarget{FileSystemPath(m_FileName), FileSystemPath(GetKeyFileName()), ComputeKey()};
}

bool CQRVMapCache::WriteFileOf(std::vector<CPixel> const& riverStarts, SWriteTarget const& target) const
{
  if (target.file.empty())
    return false;
  // No key vouches for map.bin while it is being replaced.
  std::remove(target.keyFile.c_str());
  std::size_t const vertices = m_Heights.size();
  if (m_Flags.size() != vertices || vertices * 12 > UINT32_MAX)
    return false;  // too large for the format's length fields
  std::vector<uint8_t> bytes = HeaderBytes();
  bytes.reserve(static_cast<std::size_t>(GetFileSize(riverStarts.size())));
  PutU32(bytes, static_cast<uint32_t>(vertices * 4));
  PutFloats(bytes, m_Heights.data(), vertices);
  PutU32(bytes, static_cast<uint32_t>(vertices * 12));
  PutNormals(bytes);
  PutU32(bytes, static_cast<uint32_t>(riverStarts.size()));
  for (CPixel const& start : riverStarts)
  {
    PutU32(bytes, static_cast<uint32_t>(start.x));
    PutU32(bytes, static_cast<uint32_t>(start.y));
  }
  bytes.insert(bytes.end(), m_Flags.begin(), m_Flags.end());
  if (!WriteWhole(target.file, bytes))
  {
    Log(__FILE__, __LINE__, LOG_ERROR) << "Could not write the map data cache " << m_FileName << std::endl;
    return false;
  }
  return !target.key.empty() &&
         WriteWhole(target.keyFile, std::vector<uint8_t>(target.key.begin(), target.key.end()));
}
