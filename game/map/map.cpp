// The map's load: "default.map", the colour table, the bitmaps and the definition files, one
// template and one province per id, and the pixel map with the bounding boxes.
#include "game/map/map.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <future>
#include <system_error>

#include "engine/foundation/bitmap.h"
#include "engine/foundation/exception.h"
#include "engine/foundation/file.h"
#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textlexer.h"
#include "engine/foundation/token.h"
#include "engine/frame/directorysettings.h"
#include "game/map/loadworkers.h"
#include "game/map/mapcells.h"
#include "game/map/mapgeographycache.h"
#include "game/map/maptree.h"
#include "game/map/natives.h"
#include "game/map/neighbourpathsearch.h"
#include "game/map/port.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/rules/gamelog.h"
#include "game/rules/terrain.h"

CMap* CMap::_pMap = nullptr;

namespace
{
double SecondsSince(std::chrono::steady_clock::time_point start)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The leading decimal digits of a text (0 when there are none).
int LeadingDigits(CString const& text)
{
  long long value = 0;
  std::string const digits = text.GetString();
  for (char const* c = digits.c_str(); *c >= '0' && *c <= '9'; ++c)
  {
    value = value * 10 + (*c - '0');
    if (value > CMap::MAX_PROVINCE_COUNT)
      return CMap::MAX_PROVINCE_COUNT + 1;
  }
  return static_cast<int>(value);
}
}

std::unique_ptr<CMap> CMap::CreateFromFile(CString const& folder, bool paths, bool pixelLists, bool drawingBitmaps)
{
  auto map = std::make_unique<CMap>(folder);
  map->SetComputePaths(paths);
  map->SetKeepPixelLists(pixelLists);
  map->SetKeepDrawingBitmaps(drawingBitmaps);
  CString const path = map->m_DefaultMap;
  try
  {
    CReader reader(new CTextLexer(path), "UNNAMED_SESSION");
    map->Read(reader);
    if (!reader.IsOk())
      map->Fail(CString("Map definition unreadable: ") + path);
  }
  catch (...)
  {
    if (_pMap == map.get())
      _pMap = nullptr;
    if (TMapGeometry::AccessInstance() == map.get())
      TMapGeometry::SetInstance(nullptr);
    throw;
  }
  return map;
}

CMap::CMap(CString const& folder) : m_Folder(folder)
{
  m_DefaultMap = GetCorrectPath("default.map");
  _pMap = this;
}

CMap::~CMap()
{
  if (TMapGeometry::AccessInstance() == this)
    TMapGeometry::SetInstance(nullptr);
  if (_pMap == this)
    _pMap = nullptr;
}

void CMap::Fail(CString const& message) const
{
  Log(__FILE__, __LINE__, LOG_ERROR) << message << std::endl;
  KELDANE_THROW(CFileException, message);
}

CString CMap::GetCorrectPath(CString const& fileName) const
{
  std::string const name = fileName.GetStdString();
  bool const absolute = !name.empty() && (name[0] == '/' || name[0] == '\\' || name.find(':') != std::string::npos);
  if (name.empty() || absolute || !CDirectorySettings::IsConfinedPath(fileName))
    Fail(CString("Map file name leaves the map folder: \"") + fileName + "\"");
  if (!m_Folder.IsEmpty())
    return m_Folder + "/" + fileName;
  if (CDirectorySettings* directories = CDirectorySettings::AccessInstance())
    return directories->GetFilePath(CDirectorySettings::MAP, CString("\\") + fileName);
  return CString("map/") + fileName;
}

void CMap::ReadMember(CReader& reader, int token)
{
  CString text;
  auto name = [&](CString& member) {
    reader.Read(text);
    member = GetCorrectPath(text);
  };
  switch (token)
  {
  case KW_provinces: name(m_ProvinceBitmap); break;
  case KW_definitions: name(m_Definitions); break;
  case KW_terrain: name(m_TerrainBitmap); break;
  case KW_terrain_definition: name(m_TerrainDefinition); break;
  case KW_terrain_topology: name(m_TopologyBitmap); break;
  case KW_tree_definition: name(m_TreeDefinition); break;
  case KW_positions: name(m_Positions); break;
  case KW_rivers: name(m_RiverBitmap); break;
  case KW_continent: name(m_ContinentFile); break;
  case KW_adjacencies: name(m_Adjacencies); break;
  case KW_climate: name(m_Climate); break;
  case KW_max_provinces:
    reader.Read(text);
    m_nMaxProvinces = LeadingDigits(text);
    break;
  case KW_sea_starts:
    reader.Read(m_nSeaStart);
    m_bSeaStartGiven = true;
    break;
  default:
    Log(__FILE__, __LINE__, LOG_ERROR) << "Unknown field '" << reader.GetKey().GetString() << "' in mapfile"
                                       << std::endl;
    reader.SkipToken();
    break;
  }
}

void CMap::InitPostRead()
{
  auto const start = std::chrono::steady_clock::now();
  if (m_nMaxProvinces <= 0 || m_nMaxProvinces > MAX_PROVINCE_COUNT)
    Fail(CString("Map definition gives no valid max_provinces (1 to ") + CString(MAX_PROVINCE_COUNT) + ")");
  if (!m_bSeaStartGiven || m_nSeaStart <= 0 || m_nSeaStart > m_nMaxProvinces)
    Fail(CString("Map definition gives sea_starts out of range: ") + CString(m_nSeaStart));
  if (m_nSeaStart == m_nMaxProvinces)
    Log(__FILE__, __LINE__, LOG_ERROR) << "Map definition gives sea_starts = max_provinces: the map has no seas, and"
                                       << " no fleet can sail" << std::endl;
  char const* const required[] = {"provinces", "definitions", "terrain", "terrain_definition",
                                  "terrain_topology", "rivers", "continent"};
  CString const* const files[] = {&m_ProvinceBitmap, &m_Definitions, &m_TerrainBitmap, &m_TerrainDefinition,
                                  &m_TopologyBitmap, &m_RiverBitmap, &m_ContinentFile};
  for (int i = 0; i < 7; ++i)
    if (files[i]->IsEmpty())
      Fail(CString("Map definition names no ") + required[i] + " file");

  // The stamp's digest is held against the map's after the bitmaps are read: the map files are
  // hashed on other threads meanwhile.
  m_bNeedsUpdate = true;
  std::string recordedDigest;
  bool const stamped = ReadCurrentStamp(recordedDigest);
  GenerateColorSpace();
  // The four bitmaps are read side by side, each file into a buffer of its own: the province
  // bitmap here, the others on threads of their own (the load workers hash the map files
  // meanwhile). They are checked afterwards in the order they were once read, so a broken map
  // fails as it did.
  std::future<std::unique_ptr<CBitmap>> read[3];
  CString const* const bitmapFiles[3] = {&m_RiverBitmap, &m_TerrainBitmap, &m_TopologyBitmap};
  for (int i = 0; i < 3; ++i)
    read[i] = ReadAlongside(*bitmapFiles[i]);
  m_pProvinces = CheckedBitmap(LoadBitmapFile(m_ProvinceBitmap), m_ProvinceBitmap, 24);
  m_nWidth = m_pProvinces->GetWidth();
  m_nHeight = m_pProvinces->GetHeight();
  // The pixel table's pages are taken in while the definitions are read and the provinces
  // made: neither touches the table (GenerateBoundingBoxes sets every cell). A failure below
  // waits for it as the future goes.
  std::future<void> table;
  try
  {
    if (LoadWorkers::GetThreadCount() > 1)
      table = std::async(std::launch::async, [this] { m_PixelTable.Reshape(m_nWidth, m_nHeight); });
  }
  catch (std::system_error const&)
  {
  }
  if (!table.valid())
    m_PixelTable.Reshape(m_nWidth, m_nHeight); // one worker, or no thread: here
  m_pRivers = CheckedBitmap(read[0].get(), m_RiverBitmap, 8);
  ReadDefinitions();
  m_pTerrain = CheckedBitmap(read[1].get(), m_TerrainBitmap, 8);
  CheckTerrainBitmap();
  m_pTopology = CheckedBitmap(read[2].get(), m_TopologyBitmap, 8);
  TMapGeometry::SetInstance(this);
  CreateProvinces();
  if (table.valid())
    table.get();
  for (int slot = 0; slot < 256; ++slot)
    m_PixelTable.SetTerrainSlot(slot, m_Terrains.GetTerrain(slot));
  m_fTablesSeconds = SecondsSince(start);
  Log(__FILE__, __LINE__, LOG_TIMING) << "It takes <" << m_fTablesSeconds << "> seconds to generate map tables."
                                      << std::endl;

  m_bNeedsUpdate = !stamped || recordedDigest != GetMapDigest();
  auto const boxes = std::chrono::steady_clock::now();
  // The geography cache is vouched for by the stamp like the path tables, and records the
  // map's digest besides: a file left by a load of another map that stopped half way is not
  // taken for this one's.
  SMapGeography cached;
  bool const haveCache = m_bComputePaths && !m_bNeedsUpdate &&
                         MapGeographyCache::Read(GetGeographyFile(), GetMapDigest(), m_nMaxProvinces, cached);
  m_bGeographyCached = GenerateBoundingBoxes(haveCache ? &cached : nullptr) && haveCache;
  // The pixel table now answers every later lookup of the load: freed before the path
  // tables are decoded, the bitmaps leave room for them.
  if (!m_bKeepDrawingBitmaps)
    ReleaseDrawingBitmaps();
  m_fBoxesSeconds = SecondsSince(boxes);
  Log(__FILE__, __LINE__, LOG_TIMING) << "It takes <" << m_fBoxesSeconds << "> seconds to generate bounding boxes."
                                      << std::endl;

  if (m_bGeographyCached)
    ApplyAdjacencies(cached);
  else
  {
    if (haveCache)
      Log(__FILE__, __LINE__, LOG_ERROR) << "Map geography cache " << GetGeographyFile()
                                         << " does not match the province bitmap; it is computed again." << std::endl;
    CalculateAdjacencies();
    if (m_bComputePaths)
      WriteGeography();
  }
  InitStraits();
  ApplyContinents();
  ReAlignPixels();
  ReadPositions();
  ReadClimate();
  if (m_bComputePaths)
  {
    GetMapDigest();
    if (m_bNeedsUpdate)
      RemoveTimeFile();
    CalculatePaths();
    CalcNavalDistances();
  }
  m_fTotalSeconds = SecondsSince(start);
  Log(__FILE__, __LINE__, LOG_TIMING) << "It takes <" << m_fTotalSeconds << "> in total to init map-logics."
                                      << std::endl;
}

void CMap::GenerateColorSpace()
{
  m_Colours.assign(static_cast<std::size_t>(m_nMaxProvinces) + 1, 0);
  for (std::vector<int>& bucket : m_Buckets)
    bucket.clear();
  std::vector<std::vector<CString>> rows = ReadCellRows(m_Definitions);
  // The first row names the columns; a file whose first row is a province is read whole.
  bool const header = !rows.empty() && !rows[0].empty() && std::atoi(rows[0][0].GetCharPtr()) == 0;
  if (!header && !rows.empty())
    Log(__FILE__, __LINE__, LOG_ERROR) << "Map definition file " << m_Definitions
                                       << " has no header row; its first row is read as a province" << std::endl;
  int const count = std::min(static_cast<int>(rows.size()), m_nMaxProvinces + (header ? 1 : 0));
  int listed = 0;
  for (int row = header ? 1 : 0; row < count; ++row)
  {
    int cells[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4 && i < static_cast<int>(rows[row].size()); ++i)
      cells[i] = std::atoi(rows[row][i].GetCharPtr());
    int const id = cells[0];
    if (id < 0 || id >= m_nMaxProvinces)
      continue;
    int const red = cells[1] & 255, green = cells[2] & 255, blue = cells[3] & 255;
    m_Colours[id] = (red << 16) + (green << 8) + blue;
    m_Buckets[(red + green + blue) % NUMBER_OF_BUCKETS].push_back(id);
    listed += id > 0 ? 1 : 0;
  }
  // Without one province every pixel would be the unlisted province 0: no world to play.
  if (listed == 0)
    Fail(CString("Map definition file lists no province: ") + m_Definitions);
}

std::unique_ptr<CBitmap> CMap::LoadBitmapFile(CString const& path)
{
  CDiscFile file(path, false);
  return std::make_unique<CBitmap>(&file);
}

std::future<std::unique_ptr<CBitmap>> CMap::ReadAlongside(CString const& path)
{
  // A load on one worker reads everything on its own thread.
  if (LoadWorkers::GetThreadCount() > 1)
  {
    try
    {
      return std::async(std::launch::async, [path] { return LoadBitmapFile(path); });
    }
    catch (std::system_error const&)
    {
    }
  }
  // Read here, handed over as a future all the same: a file that cannot be opened fails the
  // load only when its turn comes, as on a thread.
  std::promise<std::unique_ptr<CBitmap>> read;
  try
  {
    read.set_value(LoadBitmapFile(path));
  }
  catch (...)
  {
    read.set_exception(std::current_exception());
  }
  return read.get_future();
}

std::unique_ptr<CBitmap> CMap::CheckedBitmap(std::unique_ptr<CBitmap> bitmap, CString const& path, int depth) const
{
  if (!bitmap->IsLoaded() || !bitmap->HasPixels())
    Fail(CString("Map bitmap could not be read: ") + path);
  if (bitmap->GetDepth() != depth)
    Fail(CString("Map bitmap has ") + CString(bitmap->GetDepth()) + " bits per pixel, not " + CString(depth) + ": " +
         path);
  if (m_pProvinces && (bitmap->GetWidth() != m_nWidth || bitmap->GetHeight() != m_nHeight))
    Fail(CString("Map bitmap is not the size of the province bitmap: ") + path);
  return bitmap;
}

void CMap::CheckTerrainBitmap() const
{
  // An 8-bit bitmap has 256 colours: each is looked up once, not once a pixel.
  bool known[256];
  for (int colour = 0; colour < 256; ++colour)
    known[colour] = m_Terrains.GetTerrain(colour) != nullptr;
  for (int y = 0; y < m_nHeight; ++y)
  {
    unsigned char const* row = m_pTerrain->GetBuffer(0, y);
    for (int x = 0; x < m_nWidth; ++x)
      if (!known[row[x]])
        Log(__FILE__, __LINE__, LOG_ERROR) << "Terrain bitmap has invalid color at <" << x << ", " << y << ">."
                                           << std::endl;
  }
}

void CMap::ReadDefinitions()
{
  m_Trees.clear();
  if (!m_TreeDefinition.IsEmpty())
  {
    CReader reader(new CTextLexer(m_TreeDefinition), "UNNAMED_SESSION");
    ReadDefinitionBlocks(reader, [this, &reader](CString const& name) {
      m_Trees.push_back(std::make_unique<CTree>(name));
      m_Trees.back()->Read(reader);
      Log(__FILE__, __LINE__, LOG_SETUP) << "Tree #" << m_Trees.size() - 1 << " name = " << name << " with texture "
                                         << m_Trees.back()->GetTexture() << " added." << std::endl;
    });
  }
  {
    CReader reader(new CTextLexer(m_TerrainDefinition), "UNNAMED_SESSION");
    m_Terrains.Read(reader);
  }
  CReader reader(new CTextLexer(m_ContinentFile), "UNNAMED_SESSION");
  m_Continents.Read(reader);
}

void CMap::CreateProvinces()
{
  m_Templates.clear();
  m_OwnedProvinces.clear();
  m_Provinces.RemoveAll();
  for (int id = 0; id < m_nMaxProvinces; ++id)
  {
    m_Templates.push_back(std::make_unique<CProvinceTemplate>(id, static_cast<unsigned int>(m_Colours[id])));
    m_Templates.back()->SetNativeType(CNullNativeType::GetNullNativeType());
    m_OwnedProvinces.push_back(std::make_unique<CProvince>(id));
    m_Provinces.Add(m_OwnedProvinces.back().get());
  }
  m_Tropical.assign(static_cast<std::size_t>(m_nMaxProvinces), 0);
  m_Winter.assign(static_cast<std::size_t>(m_nMaxProvinces), 0);
}

bool CMap::GenerateBoundingBoxes(SMapGeography const* cached)
{
  // First pass: each pixel's owner into the pixel table and the pixels of each province
  // counted, so that the second pass stores every province's pixels without growing its list.
  // Pixels of one colour come in runs along a row: a run looks its colour up once.
  std::size_t const width = static_cast<std::size_t>(m_nWidth);
  uint32_t* const cells = m_PixelTable.GetCellsToFill();
  // Bands of rows on the load workers: each writes only its own rows and counts into its own
  // table (the colour lookups only read the map); the counts are summed after.
  int const bandRows = 64;
  int const bands = (m_nHeight + bandRows - 1) / bandRows;
  std::vector<std::vector<int>> bandCounts(static_cast<std::size_t>(bands));
  LoadWorkers::Run(bands, [&](int, int band) {
    std::vector<int>& counted = bandCounts[static_cast<std::size_t>(band)];
    counted.assign(m_Templates.size(), 0);
    for (int y = band * bandRows; y < std::min(m_nHeight, (band + 1) * bandRows); ++y)
    {
      unsigned char const* bgr = m_pProvinces->GetBuffer(0, y);
      unsigned char const* terrain = m_pTerrain->GetBuffer(0, y);
      uint32_t* row = cells + static_cast<std::size_t>(y) * width;
      int runColour = -1;
      int id = -1;
      uint32_t owner = CPixelTable::Cell(-1, false, 0); // the run's cell without its terrain
      for (int x = 0; x < m_nWidth; ++x, bgr += 3)
      {
        int const colour = (bgr[2] << 16) + (bgr[1] << 8) + bgr[0];
        if (colour != runColour)
        {
          runColour = colour;
          id = colour == 0 || colour == 0xffffff ? -1 : GetProvinceFromColor(bgr[2], bgr[1], bgr[0]);
          owner = CPixelTable::Cell(id, id >= 0 && m_Templates[static_cast<std::size_t>(id)]->IsLand(), 0);
        }
        row[x] = owner | CPixelTable::Cell(-1, false, terrain[x]);
        if (id >= 0)
          ++counted[static_cast<std::size_t>(id)];
      }
    }
  });
  std::vector<int> counts(m_Templates.size(), 0);
  for (std::vector<int> const& counted : bandCounts)
    for (std::size_t id = 0; id < counts.size(); ++id)
      counts[id] += counted[id];
  // A cached geography needs no pixel list but ReAlignPixels' sums, unless the lists are kept
  // or the cache proves not to be of this bitmap (the adjacencies are then computed from them).
  bool const listed = m_bKeepPixelLists || cached == nullptr;
  m_UnlistedPixels.clear();
  if (!listed)
    m_UnlistedPixels.resize(m_Templates.size());

  // Second pass, in the same pixel order, a run of one owner at a time: pixel lists (or their
  // sums) and boxes.
  struct SBox
  {
    int left = 0, top = 0, right = -1, bottom = -1; // right < left: no pixel yet
    void Add(int x, int end, int y)
    {
      if (right < left)
        *this = SBox{x, y, end, y + 1};
      else
      {
        left = std::min(left, x);
        right = std::max(right, end);
        bottom = y + 1;
      }
    }
    // The box of rows below this one's.
    void Merge(SBox const& below)
    {
      if (below.right < below.left)
        return;
      if (right < left)
        *this = below;
      else
      {
        left = std::min(left, below.left);
        right = std::max(right, below.right);
        bottom = below.bottom;
      }
    }
  };
  auto forEachRun = [this, cells, width](int y, auto const& run) {
    uint32_t const* row = cells + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < m_nWidth;)
    {
      int const id = CPixelTable::Owner(row[x]);
      int end = x + 1;
      while (end < m_nWidth && CPixelTable::Owner(row[end]) == id)
        ++end;
      if (id >= 0)
        run(id, x, end);
      x = end;
    }
  };
  std::vector<SBox> boxes(m_Templates.size());
  if (listed)
  {
    // The lists sized first (their pages first touched on the workers), then each band writes
    // its pixels where the bands above it leave off in each list (from the first pass's
    // counts): the lists come out in the order one pass along the rows gives.
    LoadWorkers::RunChunked(static_cast<int>(m_Templates.size()), LoadWorkers::PROVINCES_A_TASK, [&](int, int id) {
      std::vector<CPixel>& pixels = m_Templates[static_cast<std::size_t>(id)]->GetPixels().GetVector();
      int next = static_cast<int>(pixels.size());
      pixels.resize(pixels.size() + static_cast<std::size_t>(counts[static_cast<std::size_t>(id)]));
      for (std::vector<int>& counted : bandCounts)
      {
        int const inBand = counted[static_cast<std::size_t>(id)];
        counted[static_cast<std::size_t>(id)] = next;
        next += inBand;
      }
    });
    std::vector<std::vector<SBox>> bandBoxes(static_cast<std::size_t>(bands));
    LoadWorkers::Run(bands, [&](int, int band) {
      std::vector<int>& next = bandCounts[static_cast<std::size_t>(band)];
      std::vector<SBox>& found = bandBoxes[static_cast<std::size_t>(band)];
      found.resize(m_Templates.size());
      for (int y = band * bandRows; y < std::min(m_nHeight, (band + 1) * bandRows); ++y)
        forEachRun(y, [&](int id, int x, int end) {
          std::vector<CPixel>& pixels = m_Templates[static_cast<std::size_t>(id)]->GetPixels().GetVector();
          int& at = next[static_cast<std::size_t>(id)];
          for (int pixel = x; pixel < end; ++pixel)
            pixels[static_cast<std::size_t>(at++)] = CPixel(pixel, y);
          found[static_cast<std::size_t>(id)].Add(x, end, y);
        });
    });
    for (std::vector<SBox> const& found : bandBoxes)
      for (std::size_t id = 0; id < boxes.size(); ++id)
        boxes[id].Merge(found[id]);
  }
  else
  {
    for (int y = 0; y < m_nHeight; ++y)
      forEachRun(y, [&](int id, int x, int end) {
        m_UnlistedPixels[static_cast<std::size_t>(id)].Add(x, end, y, m_nWidth);
        boxes[static_cast<std::size_t>(id)].Add(x, end, y);
      });
  }
  bool matches = cached != nullptr && cached->provinces.size() == m_Templates.size();
  for (std::size_t id = 0; id < m_Templates.size(); ++id)
  {
    if (boxes[id].right >= boxes[id].left)
      m_Templates[id]->SetBoundingBox(CPoint<int>(boxes[id].left, boxes[id].top),
                                      CPoint<int>(boxes[id].right, boxes[id].bottom));
    if (matches)
    {
      SMapGeography::SProvince const& known = cached->provinces[id];
      SBox const& box = boxes[id];
      bool const empty = box.right < box.left;
      matches = known.pixels == counts[id] &&
                (empty ? known.right < known.left
                       : known.left == box.left && known.top == box.top && known.right == box.right &&
                             known.bottom == box.bottom);
    }
  }
  if (!listed && !matches)
    ListPixels();
  for (auto const& province : m_Templates)
    if (IsLogged(LOG_SETUP))
      Log(__FILE__, __LINE__, LOG_SETUP) << "Bounding Box of " << province->GetID() << " => ("
                                       << province->GetBoundingBoxTopLeft().x << ","
                                       << province->GetBoundingBoxTopLeft().y << ") - ("
                                       << province->GetBoundingBoxBottomRight().x << ","
                                       << province->GetBoundingBoxBottomRight().y << ")" << std::endl;
  return matches;
}

void CMap::ListPixels()
{
  m_UnlistedPixels.clear();
  std::size_t const width = static_cast<std::size_t>(m_nWidth);
  uint32_t const* const cells = m_PixelTable.GetCells();
  std::vector<int> counts(m_Templates.size(), 0);
  for (std::size_t at = 0; at < width * static_cast<std::size_t>(m_nHeight); ++at)
    if (int const id = CPixelTable::Owner(cells[at]); id >= 0)
      ++counts[static_cast<std::size_t>(id)];
  for (std::size_t id = 0; id < m_Templates.size(); ++id)
    m_Templates[id]->GetPixels().Reserve(counts[id]);
  for (int y = 0; y < m_nHeight; ++y)
    for (int x = 0; x < m_nWidth; ++x)
      if (int const id = CPixelTable::Owner(cells[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)]);
          id >= 0)
        m_Templates[static_cast<std::size_t>(id)]->GetPixels().GetVector().emplace_back(x, y);
}

void CMap::CalculatePaths()
{
  NeighbourPaths::CalculateAll(*this, m_bNeedsUpdate);
}

bool CMap::Wrap(int& x, int y) const
{
  if (x < 0)
    x += m_nWidth;
  else if (x >= m_nWidth)
    x -= m_nWidth;
  return x >= 0 && x < m_nWidth && y >= 0 && y < m_nHeight;
}

int CMap::GetByte(CBitmap const* bitmap, int x, int y) const
{
  if (bitmap == nullptr || !Wrap(x, y))
    return 0;
  return *bitmap->GetBuffer(x, y);
}

CProvinceTemplate* CMap::GetTemplateAt(int x, int y) const
{
  if (!Wrap(x, y) || m_PixelTable.IsEmpty())
    return nullptr;
  int const id = CPixelTable::Owner(m_PixelTable.Get(x, y));
  return id >= 0 ? m_Templates[static_cast<std::size_t>(id)].get() : nullptr;
}

CTerrain* CMap::GetTerrain(CPixel const& pixel) const
{
  int x = pixel.x;
  if (m_pTerrain == nullptr)
  {
    if (m_PixelTable.IsEmpty() || !Wrap(x, pixel.y))
      return nullptr;
    return m_PixelTable.GetTerrainOfSlot(CPixelTable::TerrainSlot(m_PixelTable.Get(x, pixel.y)));
  }
  if (!Wrap(x, pixel.y))
    return nullptr;
  return m_Terrains.GetTerrain(*m_pTerrain->GetBuffer(x, pixel.y));
}

int CMap::GetRiver(CPixel const& pixel) const
{
  return GetByte(m_pRivers.get(), pixel.x, pixel.y);
}

CProvince* CMap::GetProvince(int id) const
{
  if (id >= 0 && id < m_Provinces.GetSize())
    return m_Provinces[id];
  Log(__FILE__, __LINE__, LOG_ERROR) << "Province " << id << " referenced but does nor exist" << std::endl;
  return m_Provinces.GetSize() > 0 ? m_Provinces[0] : nullptr;
}

int CMap::GetProvinceFromColor(int red, int green, int blue) const
{
  int const colour = (red << 16) + (green << 8) + blue;
  for (int id : m_Buckets[static_cast<unsigned>(red + green + blue) % NUMBER_OF_BUCKETS])
    if (m_Colours[id] == colour)
      return id;
  return 0;
}

int CMap::GetProvinceID(int x, int y) const
{
  if (m_pProvinces == nullptr)
  {
    // The table's owner is this lookup's answer, made from the bitmap as the map loaded.
    if (m_PixelTable.IsEmpty() || !Wrap(x, y))
      return -1;
    return CPixelTable::Owner(m_PixelTable.Get(x, y));
  }
  if (!Wrap(x, y))
    return -1;
  unsigned char const* bgr = m_pProvinces->GetBuffer(x, y);
  if ((bgr[0] == 0 && bgr[1] == 0 && bgr[2] == 0) || (bgr[0] == 255 && bgr[1] == 255 && bgr[2] == 255))
    return -1;
  return GetProvinceFromColor(bgr[2], bgr[1], bgr[0]);
}

unsigned char const* CMap::GetTerrainRow(int y) const
{
  return m_pTerrain != nullptr && y >= 0 && y < m_nHeight && m_nWidth > 0 ? m_pTerrain->GetBuffer(0, y) : nullptr;
}

unsigned char const* CMap::GetProvinceRow(int y) const
{
  return m_pProvinces != nullptr && y >= 0 && y < m_nHeight && m_nWidth > 0 ? m_pProvinces->GetBuffer(0, y) : nullptr;
}

int CMap::GetColour(int id) const
{
  return id >= 0 && id < m_nMaxProvinces && !m_Colours.empty() ? m_Colours[id] : 0;
}

float CMap::GetTopology(CPixel const& pixel) const
{
  int const x = pixel.x, y = pixel.y;
  if (m_pTopology == nullptr || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
    return 0.0f;
  float const v = static_cast<float>(*m_pTopology->GetBuffer(x, y));
  float const scale = (v + 256.0f) / 730.0f;
  return scale * scale * 2.0f * (v / 10.0f);
}

float CMap::GetTopology(float x, float y) const
{
  float const X = x + 0.5f, Y = y + 0.5f;
  int const ix = static_cast<int>(X), iy = static_cast<int>(Y);
  float const fx = X - static_cast<float>(ix), fy = Y - static_cast<float>(iy);
  float const h00 = GetTopology(CPixel(ix - 1, iy - 1)), h10 = GetTopology(CPixel(ix, iy - 1));
  float const h01 = GetTopology(CPixel(ix - 1, iy)), h11 = GetTopology(CPixel(ix, iy));
  float const a = h00 + (h01 - h00) * fy;
  float const b = h10 + (h11 - h10) * fy;
  return a + fx * (b - a);
}

int CMap::GetTreeDensity(CPixel const& pixel) const
{
  int x = pixel.x;
  if (m_pTerrain == nullptr || !Wrap(x, pixel.y))
    return 0;
  return m_Terrains.GetTreeDensity(*m_pTerrain->GetBuffer(x, pixel.y));
}

CArray<CPixel> CMap::GetPTI(CPoint<int> const& topLeft, CPoint<int> const& bottomRight) const
{
  CArray<CPixel> pixels;
  if (m_pTerrain == nullptr)
    return pixels;
  for (int y = std::max(topLeft.y, 0); y < std::min(bottomRight.y, m_nHeight); ++y)
    for (int x = std::max(topLeft.x, 0); x < std::min(bottomRight.x, m_nWidth); ++x)
      if (*m_pTerrain->GetBuffer(x, y) == 255)
        pixels.Add(CPixel(x, y));
  return pixels;
}

CTree* CMap::GetTree(CString const& name) const
{
  for (auto const& tree : m_Trees)
    if (tree->GetName() == name)
      return tree.get();
  return nullptr;
}

CArray<CTree*> CMap::GetTreeList() const
{
  CArray<CTree*> trees;
  for (auto const& tree : m_Trees)
    trees.Add(tree.get());
  return trees;
}

CContinent* CMap::GetContinentOf(int id) const
{
  return id >= 0 && id < m_Provinces.GetSize() ? m_Provinces[id]->GetContinent() : nullptr;
}

bool CMap::IsTropical(int id) const
{
  return id >= 0 && id < static_cast<int>(m_Tropical.size()) && m_Tropical[id] != 0;
}

int CMap::GetWinter(int id) const
{
  return id >= 0 && id < static_cast<int>(m_Winter.size()) ? m_Winter[id] : 0;
}

CPort* CMap::GetPort(int id) const
{
  return id >= 0 && id < m_Provinces.GetSize() ? m_Provinces[id]->GetPort() : nullptr;
}

void CMap::SetGraphicsOwner(CQRVIdler* owner)
{
  for (CProvince* province : m_Provinces)
    province->SetGraphicsOwner(owner);
}

void CMap::ReleaseDrawingBitmaps()
{
  // Without a pixel table the bitmaps are the only answer to what lies at a pixel.
  if (m_PixelTable.IsEmpty())
    return;
  m_pProvinces.reset();
  m_pTerrain.reset();
  m_pTopology.reset();
}

void CMap::CleanupLoadTime()
{
  Log(__FILE__, __LINE__, LOG_TIMING) << "clean" << std::endl;
  for (auto const& province : m_Templates)
  {
    Log(__FILE__, __LINE__, LOG_TIMING) << "i" << std::endl;
    province->ClearLoadTime();
  }
}
