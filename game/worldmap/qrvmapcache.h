#pragma once
// CQRVMapCache holds the per-pixel data the drawn map's geometry needs and that is slow to
// derive from the map bitmaps: a height and a smoothed normal per pixel corner, the corner-cut
// flags that turn stair-step province borders into diagonals, the river start pixels, and a
// water mask. Everything but the mask is kept in "map.bin" in the map cache folder of the
// active mod and read back at the next start; the mask is rebuilt from the map every time.
// The normals are not held: each is worked out from the heights around it when asked for
// (the same sums in the same order as the file's, so the same bits), which on the large map
// saves some 100 MB; the file still carries them, written row by row.
//
// The grids have (W + 1) x (H + 1) vertices for a W x H map, row by row; vertex (i, j) is the
// lower-right corner of pixel (i, j). The flags of pixel (x, y) sit at the same index.
//
// map.bin is current when it exists, no map file is newer than it, and its key file records
// the key of this map: the SHA-256 of the cache format and the map's digest (the contents of
// every map file). The key matters because other programs stamp the cache folder without
// writing map.bin: after a map edit the file times alone could vouch for an old map.bin of the
// same size. A file that fails any check (header, length fields, total length, a river start
// outside the map) is discarded and the data calculated again; writes go to a temporary file
// renamed into place, so a failed write never leaves half a file, and the key goes last.
//
// The game's cache writes a calculated map.bin on a thread of its own (some 140 MB on the large
// map: the start need not wait for the disc). The writer works on its own copy of the river
// starts and on the heights and flags, which nothing changes once calculated; every cache's
// Load and a write of the same cache wait for writes still running, and so does the destructor.
//
// Readers go through the checked accessors: x wraps across the seam, y outside the map is
// water with no flags, and heights clamp to the grid's edge rows.

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "engine/foundation/logcapture.h"
#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"
#include "game/map/pixel.h"

class CMap;

class CQRVMapCache
{
public:
  // The 20 bytes every map.bin starts with: "MAP_CACHE", three zero bytes, then 2 and 3 as
  // little-endian unsigned 32-bit numbers.
  struct MAPCACHE_FILE_HEADER
  {
    char magic[12] = {'M', 'A', 'P', '_', 'C', 'A', 'C', 'H', 'E', 0, 0, 0};
    uint32_t major = 2;
    uint32_t minor = 3;
  };
  static constexpr std::size_t HEADER_BYTES = 20;

  // How the data came to be: read from map.bin or calculated from the map.
  enum ESource
  {
    CALCULATED,
    READ
  };

  // The cache of the current map (CMap::_pMap) in the map cache folder's "map.bin".
  CQRVMapCache();
  // Whether a calculated map.bin is written before the constructor returns or on a thread.
  enum EWrite
  {
    WRITE_NOW,
    WRITE_IN_BACKGROUND
  };

  // The cache of a map in a file of its own (an empty name keeps nothing on disc).
  CQRVMapCache(CMap const& map, CString const& fileName, EWrite write = WRITE_NOW);
  ~CQRVMapCache();
  CQRVMapCache(CQRVMapCache const&) = delete;
  CQRVMapCache& operator=(CQRVMapCache const&) = delete;

  // The cache last constructed; null once it is destroyed.
  static CQRVMapCache* Get() { return _pMapCache; }

  // The ground height at a map position, bilinear between the four vertices around it; x
  // wraps, y clamps to the map.
  float GetTopology(float x, float y) const;
  // The height of vertex (i, j); i wraps, j clamps.
  float GetHeight(int i, int j) const
  {
    if (m_Heights.empty() || m_nWidth <= 0 || m_nHeight <= 0)
      return 0.0f;
    // Column W repeats column 0 of its row: wrapping over W columns keeps the seam continuous.
    i = WrapX(i);
    j = j < 0 ? 0 : (j >= m_nGridHeight ? m_nGridHeight - 1 : j);
    return m_Heights[Vertex(i, j)];
  }
  // The normal of vertex (x, y); (0, 1, 0) outside the grid or after FreeData.
  CVector3<float> GetLowerRightNormal(int x, int y) const;
  // The corner-cut flags of pixel (x, y); x wraps, 0 outside the map in y.
  uint8_t GetFlags(int x, int y) const
  {
    if (y < 0 || y >= m_nHeight || m_nWidth <= 0 || m_Flags.empty())
      return 0;
    return m_Flags[Vertex(WrapX(x), y)];
  }
  // Whether pixel (x, y) is water; x wraps, every pixel outside the map in y is water.
  bool IsWater(int x, int y) const
  {
    if (y < 0 || y >= m_nHeight || m_nWidth <= 0)
      return true;
    std::size_t const bit =
        static_cast<std::size_t>(y) * static_cast<std::size_t>(m_nWidth) + static_cast<std::size_t>(WrapX(x));
    return (m_WaterMask[bit / 64] >> (bit % 64) & 1u) != 0;
  }
  // Every pixel of river value 0, rows top to bottom, each left to right; empty after FreeData.
  std::vector<CPixel> const& GetRiverStarts() const { return m_RiverStarts; }
  // The height grid, row by row with a stride of GetGridWidth().
  float const* GetHeights() const { return m_Heights.data(); }
  int GetGridWidth() const { return m_nGridWidth; }
  int GetGridHeight() const { return m_nGridHeight; }

  // Drops the normals (every one reads (0, 1, 0) after) and the river starts once the geometry
  // is built; heights, flags and the water mask stay for the game.
  void FreeData();
  // Drops the river starts only: the normals stay for terrain built while the game runs.
  void FreeRiverStarts() { std::vector<CPixel>().swap(m_RiverStarts); }

  // The three fillers. ReadFile is true when the whole file was read and fits this map; on
  // false nothing of the file is kept. WriteFile is true when the file and its key were written.
  void CalculateData();
  bool ReadFile();
  bool WriteFile() const;
  // Returns once a write started on a thread has ended (its log lines then reach the log).
  void WaitForWrite();

  ESource GetSource() const { return m_Source; }
  CString const& GetFileName() const { return m_FileName; }
  // The file beside map.bin that holds its key.
  CString GetKeyFileName() const;
  // The key of this map's map.bin (32 bytes).
  std::string ComputeKey() const;
  // The size of a map.bin of this map with R river starts.
  uint64_t GetFileSize(uint64_t riverStarts) const;

  // Corner-cut flag bits.
  static constexpr uint8_t CUT_LOWER_RIGHT = 1;
  static constexpr uint8_t CUT_UPPER_LEFT = 2;
  static constexpr uint8_t CUT_LOWER_LEFT = 4;
  static constexpr uint8_t CUT_UPPER_RIGHT = 8;
  static constexpr uint8_t LEFT_NEIGHBOUR_CUT = 0x10;  // the left pixel's right corner is cut
  static constexpr uint8_t RIGHT_NEIGHBOUR_CUT = 0x20; // the right pixel's left corner is cut

private:
  // Fills the cache: map.bin when it is current and sound, else by calculation (written back).
  void Load();
  bool IsFileCurrent() const;
  bool ReadKeyMatches() const;
  void BuildWaterMask();
  void CalculateHeights(std::vector<float> const& t, std::vector<uint8_t> const& counts);
  // The face normal of cell (i, j) of the (W + 2) x (H + 2) cells around the grid; the
  // outermost cells point up.
  CVector3<float> FaceNormal(int i, int j) const;
  // The face normal through the face memo, and the smoothed normal of vertex (i, j) through
  // the vertex memo: up on the grid's edge, else the sum of the nine faces around it,
  // normalised. A pixel's four corners, and the faces neighbouring vertices share, are so each
  // worked out about once per terrain build.
  CVector3<float> MemoFace(int i, int j) const;
  CVector3<float> MemoVertex(int i, int j) const;
  void ClearMemos() const;
  // Appends every vertex's normal, row by row, as map.bin holds them.
  void PutNormals(std::vector<uint8_t>& bytes) const;
  // Where a write goes, and the key it records: made on the thread that starts the write.
  struct SWriteTarget
  {
    std::string file, keyFile; // file system paths
    std::string key;
  };
  SWriteTarget GetWriteTarget() const;
  bool WriteFileOf(std::vector<CPixel> const& riverStarts, SWriteTarget const& target) const;
  void WriteInBackground();
  void CalculateFlags(std::vector<int> const& ids);
  // x into [0, W) for W > 0; the terrain build's readers are nearly always inside already.
  int WrapX(int x) const
  {
    if (x >= 0 && x < m_nWidth)
      return x;
    x %= m_nWidth;
    return x < 0 ? x + m_nWidth : x;
  }
  std::size_t Vertex(int i, int j) const
  {
    return static_cast<std::size_t>(j) * static_cast<std::size_t>(m_nGridWidth) + static_cast<std::size_t>(i);
  }

  static CQRVMapCache* _pMapCache;

  CMap const& m_Map;
  std::vector<float> m_Heights;            // per vertex
  bool m_bNormals = true;                  // false after FreeData
  // Direct-mapped memos of recent normals (key: index + 1, 0 empty), made on first use. Only
  // the drawn map's builds ask for normals, all on one thread.
  struct SNormalMemo
  {
    uint32_t key = 0;
    CVector3<float> normal;
  };
  static constexpr std::size_t NORMAL_MEMO_SIZE = 1u << 16;
  mutable std::vector<SNormalMemo> m_FaceMemo, m_VertexMemo;
  std::vector<uint64_t> m_WaterMask;       // bit y * W + x
  std::vector<uint8_t> m_Flags;            // per vertex index; pixel (x, y) at Vertex(x, y)
  std::vector<CPixel> m_RiverStarts;
  int m_nWidth = 0, m_nHeight = 0;         // the map's pixels
  int m_nGridWidth = 0, m_nGridHeight = 0; // W + 1, H + 1
  CString m_FileName;
  ESource m_Source = CALCULATED;
  EWrite m_Write = WRITE_NOW;
  std::thread m_Writer;
  std::vector<SCapturedLogLine> m_WriterLog;  // the writer's lines, replayed by WaitForWrite
};
