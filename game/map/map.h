#pragma once
// CMap is the world map model, built once from the map definition file "default.map" and the
// files it names: the province colour table, the province bitmap (24 bits) and the terrain,
// topology and river bitmaps (8 bits), the terrain and continent definitions, the adjacencies
// table, the positions and the climate lists. It makes one province template and one province
// per id, knows which template owns each pixel, and answers the province of an id, a colour or
// a pixel, the terrain, river and height of a pixel, and the distance between provinces.
//
// Every file comes from a mod and is untrusted: a definition file that cannot be read, a
// province count that is not positive, a first sea id out of range, a bitmap of the wrong depth
// or size, or a file name that leaves the map folder makes the load fail with a CFileException
// naming the file; ids out of range in the tables are logged and skipped.

#include <array>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/array.h"
#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"
#include "game/map/mapgeometry.h"
#include "game/map/pixel.h"
#include "game/map/pixeltable.h"
#include "game/map/provincetemplate.h"
#include "game/rules/continent.h"
#include "game/rules/terrainset.h"

class CBitmap;
class CContinent;
class CPort;
class CProvince;
class CProvinceTemplate;
class CQRVIdler;
class CReader;
class CTerrain;
class CTree;
struct SMapGeography;
namespace Windows
{
struct D3DXMATRIX;
struct D3DVIEWPORT9;
}

// What a screen position needs to find the map point under it: the camera's matrices, the
// viewport and the map camera's two-dimensional position.
struct SMapView
{
  Windows::D3DXMATRIX const* view = nullptr;
  Windows::D3DXMATRIX const* projection = nullptr;
  Windows::D3DVIEWPORT9 const* viewport = nullptr;
  CVector2<float> cameraPosition;
};

class CMap : public CPersistent, public TMapGeometry
{
public:
  static constexpr int NUMBER_OF_BUCKETS = 512;
  // Largest province count a map file may ask for.
  static constexpr int MAX_PROVINCE_COUNT = 1 << 16;

  // The current map; null when none is loaded.
  static CMap* _pMap;

  // Loads the map of a folder (empty: the map data folder of the directory settings in force)
  // and installs it. Throws CFileException when the map cannot be loaded; no map is installed.
  // Paths: compute the neighbour paths and their costs (false for tools that only inspect).
  // Pixel lists: keep each province's pixel list after the load (false for a game that draws
  // nothing: a load whose geography cache holds then builds none).
  // Drawing bitmaps: keep the province, terrain and height bitmaps after the load's pixel
  // scans (false for a game that draws nothing; see ReleaseDrawingBitmaps).
  static std::unique_ptr<CMap> CreateFromFile(CString const& folder = CString(), bool paths = true,
                                              bool pixelLists = true, bool drawingBitmaps = true);

  explicit CMap(CString const& folder = CString());
  ~CMap() override;
  CMap(CMap const&) = delete;
  CMap& operator=(CMap const&) = delete;

  // The keys of "default.map"; an unknown key is logged.
  void ReadMember(CReader& reader, int token) override;
  // The loading steps after "default.map" has been read; throws CFileException on a failure.
  void InitPostRead() override;
  void SetComputePaths(bool paths) { m_bComputePaths = paths; }
  void SetKeepPixelLists(bool lists) { m_bKeepPixelLists = lists; }
  void SetKeepDrawingBitmaps(bool bitmaps) { m_bKeepDrawingBitmaps = bitmaps; }

  // The path of a map file; throws CFileException for a name that leaves the map folder.
  CString GetCorrectPath(CString const& fileName) const;
  // The folder the map was loaded from; empty when the directory settings name it.
  CString const& GetFolder() const { return m_Folder; }

  // TMapGeometry.
  int GetWidth() const override { return m_nWidth; }
  int GetHeight() const override { return m_nHeight; }
  int GetSeaStart() const override { return m_nSeaStart; }
  int GetMaxNumberOfProvinces() const override { return m_nMaxProvinces; }
  // Final and inline: the naval distances and the opponents' walks ask it for every pair.
  CProvinceTemplate* GetProvinceTemplate(int id) const final
  {
    return id >= 0 && id < static_cast<int>(m_Templates.size()) ? m_Templates[static_cast<std::size_t>(id)].get() : nullptr;
  }
  CProvinceTemplate* GetTemplateAt(int x, int y) const override;
  CTerrain* GetTerrain(CPixel const& pixel) const override;
  int GetRiver(CPixel const& pixel) const override;
  CPixelTable const* GetPixelTable() const override { return m_PixelTable.IsEmpty() ? nullptr : &m_PixelTable; }

  // The province of an id; an id out of range is logged and gives province 0.
  CProvince* GetProvince(int id) const;
  CArray<CProvince*> const& GetProvinces() const { return m_Provinces; }
  // The province id of a colour: the first listed with it, 0 when none.
  int GetProvinceFromColor(int red, int green, int blue) const;
  // The id at a pixel of the province bitmap: -1 for black, white or a pixel outside the map
  // (x wraps), else the colour lookup (the pixel table's owner once the bitmap is released).
  int GetProvinceID(int x, int y) const;
  // Row y of the terrain bitmap (a slot byte a pixel) and of the province bitmap (three bytes a
  // pixel, blue first), for scans over many pixels; null without the bitmap or outside it.
  unsigned char const* GetTerrainRow(int y) const;
  unsigned char const* GetProvinceRow(int y) const;
  // The colour table entry of an id, (red << 16) + (green << 8) + blue; 0 when unlisted.
  int GetColour(int id) const;

  // Height of a pixel (0 outside the map) and of a map point, interpolated.
  float GetTopology(CPixel const& pixel) const;
  float GetTopology(float x, float y) const;
  int GetTreeDensity(CPixel const& pixel) const;
  // Pixels of the rectangle [left, right) x [top, bottom) whose terrain index is 255.
  CArray<CPixel> GetPTI(CPoint<int> const& topLeft, CPoint<int> const& bottomRight) const;
  CTerrain* GetTerrain(CString const& tag) const { return m_Terrains.GetTerrain(tag); }
  CTerrainSet const& GetTerrains() const { return m_Terrains; }
  CContinent* GetContinent(CString const& tag) const { return m_Continents.GetContinent(tag); }
  // The tree kinds in file order; the first of a name, null when none has it.
  CTree* GetTree(CString const& name) const;
  CArray<CTree*> GetTreeList() const;
  CContinentSet const& GetContinents() const { return m_Continents; }
  // The continent a province belongs to; null for none or an id out of range.
  CContinent* GetContinentOf(int id) const;

  // Climate: the tropical flag and the winter (0 none, 1 mild, 2 normal, 3 severe).
  bool IsTropical(int id) const;
  int GetWinter(int id) const;
  // The port of a land province (the province's own); null when it has none.
  CPort* GetPort(int id) const;

  // The idler every province reaches the screen through; null leaves them without one.
  void SetGraphicsOwner(CQRVIdler* owner);
  // Lets every template drop what only the load needed (its pixel list), once the drawn map
  // has been built from it.
  void CleanupLoadTime();
  // Frees the province, terrain and height bitmaps, which only the load and the drawn map's
  // build read, for a program that draws nothing (on the large world some 40 MB). Province
  // ids and terrains of pixels then come from the pixel table, which holds the same answers;
  // heights and tree densities are 0 and no pixel has terrain index 255.
  void ReleaseDrawingBitmaps();
  // Ports first, in positions-file order, then the open sea zones.
  int GetNavalCount() const { return m_nNavalCount; }

  // Distance between the centre pixels of two provinces, wrapping east to west.
  CFixedPoint GetDistance(int first, int second) const;
  // The pixel and map point under a screen position; (0, 0) without a view.
  CPixel GetPixelFromPosition(CVector2<float> const& screen, SMapView const* view = nullptr) const;
  CVector3<float> GetCoordinatesFromMouse(CVector2<float> const& screen, SMapView const* view = nullptr) const;
  // The ground point (y = 0) under a screen position, the camera's position added, unwrapped.
  CVector3<float> ScreenToMap(CVector2<float> const& screen, SMapView const& view) const;

  // The geography steps of the load, in this order.
  void CalculateAdjacencies();
  void InitStraits();
  void ApplyContinents();
  void ReAlignPixels();
  void ReadPositions();
  void ReadClimate();
  // Rewrites the positions file from the templates through a temporary file; false (logged)
  // when it could not be written or is read-only, the old file then unchanged.
  bool WritePositions();
  CString const& GetPositionsFile() const { return m_Positions; }

  // The cache stamp and the naval distances. The caches count as stale when the stamp is
  // missing, a dependency is missing or newer than it, or it records the digest of other map
  // files; the stale flag is taken once, when the load has read the bitmaps.
  bool GetNeedsUpdate() const;
  // The stamp's recorded digest, when the stamp exists and no dependency is newer; the map's
  // digest is then started on a thread of its own (GetMapDigest takes it), so that the files
  // are hashed while the load reads the bitmaps. False: the caches are stale.
  bool ReadCurrentStamp(std::string& recorded) const;
  bool NeedsUpdate() const { return m_bNeedsUpdate; }
  // Writes the stamp, the map's digest: after every complete load (the renderer after the
  // drawn world, the headless game and the tools after the map).
  void CreateTimeFile() const;
  // The SHA-256 over the cache format and the contents of the map files and dependencies, as
  // the load found them (32 bytes).
  std::string const& GetMapDigest() const;
  std::string GetCacheDigest() const override { return GetMapDigest(); }
  CArray<CString> GetDependencies() const;
  CArray<CString> GetMapFilenames() const;
  // Reads the distance cache, or searches every pair of naval nodes and writes it.
  void CalcNavalDistances();
  // The cache when it holds exactly the table of this map's naval count.
  bool ReadNavalDistances();
  // The sea distance between two provinces' naval nodes; 0 without a sea path or a node.
  CFixedPoint GetNavalDistance(int first, int second) const;
  // Sea searches the last computation of the table used, and those it ran (with several
  // threads some run ahead and are not needed).
  int GetNavalSearches() const { return m_nNavalSearches; }
  int GetNavalSearchesRun() const { return m_nNavalSearchesRun; }
  CString GetTimeFile() const;
  CString GetNavalDistFile() const;
  // Whether the last load took the pixel counts, boxes and neighbours from the cache.
  bool GeographyWasCached() const { return m_bGeographyCached; }

  // The three timing figures of the last load, in seconds.
  double GetTablesSeconds() const { return m_fTablesSeconds; }
  double GetBoundingBoxSeconds() const { return m_fBoxesSeconds; }
  double GetTotalSeconds() const { return m_fTotalSeconds; }

private:
  [[noreturn]] void Fail(CString const& message) const;
  void GenerateColorSpace();
  // A bitmap file read, not yet checked; any thread may read one.
  static std::unique_ptr<CBitmap> LoadBitmapFile(CString const& path);
  // The same on a thread of its own.
  static std::future<std::unique_ptr<CBitmap>> ReadAlongside(CString const& path);
  std::unique_ptr<CBitmap> CheckedBitmap(std::unique_ptr<CBitmap> bitmap, CString const& path, int depth) const;
  void CheckTerrainBitmap() const;
  void ReadDefinitions();
  void CreateProvinces();
  // The pixel table, pixel lists and boxes; with a cached geography, true when its pixel
  // counts and boxes are those the bitmap gives (false: the cache is not of this bitmap).
  bool GenerateBoundingBoxes(SMapGeography const* cached = nullptr);
  // Every province's pixel list from the pixel table, in the scan's order.
  void ListPixels();
  // ReAlignPixels for provinces whose pixels were summed but not listed.
  void AlignUnlistedPixels();
  // The neighbours of a cached geography, as CalculateAdjacencies would add them.
  void ApplyAdjacencies(SMapGeography const& cached);
  void LogAdjacencies() const;
  std::string GetGeographyFile() const;
  void WriteGeography() const;
  void CalculatePaths();
  std::string ComputeMapDigest() const;
  void StartMapDigest() const;
  // Before a load rewrites the caches: no stamp vouches for them until the load is complete.
  void RemoveTimeFile() const;
  void WriteNavalDistances() const;
  void ReadPositionEntry(CReader& reader, int id);
  void OpenPort(int id, CProvinceTemplate& province);
  // x wrapped across the seam once; false when the pixel is still outside the map.
  bool Wrap(int& x, int y) const;
  int GetByte(CBitmap const* bitmap, int x, int y) const;

  CString m_Folder; // empty: the directory settings' map folder
  CString m_DefaultMap;
  bool m_bComputePaths = true;
  bool m_bKeepPixelLists = true;
  bool m_bKeepDrawingBitmaps = true;
  // Without pixel lists: each province's pixel count and coordinate sums, from the boxes' pass
  // to ReAlignPixels.
  using SPixelSums = CProvinceTemplate::SSeamSums;
  std::vector<SPixelSums> m_UnlistedPixels;
  bool m_bNeedsUpdate = true;
  bool m_bGeographyCached = false;
  std::array<std::vector<int>, NUMBER_OF_BUCKETS> m_Buckets;
  CString m_Adjacencies, m_Positions, m_ProvinceBitmap, m_TerrainBitmap, m_TopologyBitmap, m_RiverBitmap,
      m_Climate, m_Definitions, m_TerrainDefinition, m_ContinentFile, m_TreeDefinition;
  std::vector<std::unique_ptr<CTree>> m_Trees;
  std::unique_ptr<CBitmap> m_pProvinces, m_pTerrain, m_pTopology, m_pRivers;
  std::vector<int> m_Colours;
  int m_nSeaStart = 0;
  int m_nMaxProvinces = 0;
  bool m_bSeaStartGiven = false;
  int m_nWidth = 0;
  int m_nHeight = 0;
  std::vector<std::unique_ptr<CProvince>> m_OwnedProvinces;
  CArray<CProvince*> m_Provinces;
  CTerrainSet m_Terrains;
  CContinentSet m_Continents;
  std::vector<std::unique_ptr<CProvinceTemplate>> m_Templates;
  CPixelTable m_PixelTable; // owner, land flag and terrain of every pixel
  std::vector<uint8_t> m_Tropical;
  std::vector<uint8_t> m_Winter;
  int m_nNavalCount = 0;
  std::vector<float> m_NavalDistances; // entry a + b x count: the distance of naval indices a and b
  std::vector<int> m_NavalIndices;     // the templates' naval indices by id, as the table was made
  int NavalIndexOf(int id) const;      // from m_NavalIndices; -1 for none
  int m_nNavalSearches = 0;
  int m_nNavalSearchesRun = 0;
  mutable std::string m_MapDigest; // empty until asked
  mutable std::future<std::string> m_PendingDigest; // StartMapDigest's, until GetMapDigest takes it
  double m_fTablesSeconds = 0.0, m_fBoxesSeconds = 0.0, m_fTotalSeconds = 0.0;
};
