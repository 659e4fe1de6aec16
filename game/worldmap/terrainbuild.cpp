// The terrain build of the province manager: the province objects, then per quad the terrain
// vertices with their index lists by terrain, province and border.
#include <algorithm>
#include <cstring>
#include <future>
#include <system_error>

#include "engine/foundation/exception.h"
#include "engine/graphics/graphicsset.h"
#include "game/map/loadworkers.h"
#include "game/map/map.h"
#include "game/map/maptree.h"
#include "game/map/provincetemplate.h"
#include "game/map/runahead.h"
#include "game/rules/gamelog.h"
#include "game/rules/terrain.h"
#include "game/worldmap/provinceinterface.h"
#include "game/worldmap/provincemanager.h"
#include "game/worldmap/provinceobject.h"
#include "game/worldmap/provincetexel.h"
#include "game/worldmap/qrvgraphics.h"
#include "game/worldmap/qrvmapcache.h"

namespace
{
// The corners of a pixel as cache vertices: (dx, dy) from the pixel.
constexpr int UPPER_LEFT[2] = {-1, -1}, UPPER_RIGHT[2] = {0, -1}, LOWER_LEFT[2] = {-1, 0}, LOWER_RIGHT[2] = {0, 0};
// Land pixels without a terrain are logged one by one up to this many, then only counted.
constexpr int LOGGED_PIXELS_WITHOUT_TERRAIN = 20;
// The quads the build reads on the load workers before putting them in place, per worker. Every
// batch waits for every worker to wake and finish: on a busy machine batches of a few quads a
// worker spend more time waking the workers than reading the quads. A large map's batch of
// scans holds well under a megabyte.
constexpr int SCANNED_QUADS_PER_WORKER = 32;
// A 16-bit index reaches this many vertices.
constexpr int MAX_16BIT_VERTICES = 65536;

// The map wraps from east to west, so the column is brought into range first: with a width of 100,
// column -1 reads 99 and column 100 reads 0. The row is passed on unchanged.
CVector3<float> NormalAt(CQRVMapCache const& cache, int width, int i, int j)
{
  if (width > 0)
  {
    i %= width;
    if (i < 0)
      i += width;
  }
  return cache.GetLowerRightNormal(i, j);
}

// Copies n indices into a fresh index buffer of the container, 16 or 32 bits wide.
void WriteIndices(Windows::IDirect3DDevice9* device, CPrimitivesContainer& container, uint32_t const* indices, int n,
                  bool sixteenBit)
{
  container.CreateIndices(device, n, sixteenBit);
  void* data = container.LockIndices();
  // If the lock fails the buffer stays unfilled and nothing is unlocked.
  if (data == nullptr)
    return;
  if (sixteenBit)
  {
    // The caller picks 16 bits when the quad has at most 65536 vertices, so an index never exceeds
    // 65535 and the cast loses nothing.
    auto* out = static_cast<uint16_t*>(data);
    for (int i = 0; i < n; ++i)
      out[i] = static_cast<uint16_t>(indices[i]);
  }
  else
    std::memcpy(data, indices, static_cast<std::size_t>(n) * sizeof(uint32_t));
  container.UnlockIndices();
}
} // namespace

// Columns wrap around the map while rows beyond the top or bottom give -1. The width is tested
// first because the remainder below would otherwise divide by zero.
int CProvinceManager::ProvinceAt(int x, int y) const
{
  int const width = _Map.GetWidth();
  if (y < 0 || y >= _Map.GetHeight() || width <= 0)
    return -1;
  x %= width;
  if (x < 0)
    x += width;
  // The pixel table is preferred when the map has one; otherwise the map itself is asked.
  if (CPixelTable const* table = _Map.GetPixelTable())
    return CPixelTable::Owner(table->Get(x, y));
  return _Map.GetProvinceID(x, y);
}

// Sets a bit for each of the four sides whose neighbour has a terrain other than the one given.
// The terrain is a parameter, not looked up at (x, y), because AddLandProvince also asks on behalf
// of a corner filled with the terrain next door.
unsigned int CProvinceManager::EdgeMask(int x, int y, CTerrain const* terrain) const
{
  unsigned int mask = 0;
  if (_Map.GetTerrain(CPixel(x + 1, y)) != terrain)
    mask |= EDGE_RIGHT;
  if (_Map.GetTerrain(CPixel(x, y - 1)) != terrain)
    mask |= EDGE_UP;
  if (_Map.GetTerrain(CPixel(x - 1, y)) != terrain)
    mask |= EDGE_LEFT;
  if (_Map.GetTerrain(CPixel(x, y + 1)) != terrain)
    mask |= EDGE_DOWN;
  return mask;
}

// Makes the entries for ids 1 to count - 1, in order, so that a province's place in the list
// equals its id. The shapes are computed ahead on workers, and this thread alone creates the
// objects and adds them.
void CProvinceManager::CreateProvinces()
{
  int const count = _Map.GetMaxNumberOfProvinces();
  if (count > MAX_DRAWN_PROVINCE_IDS)
    KELDANE_THROW(CFileException, CString("The drawn map shows province ids below ") + CString(MAX_DRAWN_PROVINCE_IDS) +
                                      "; this map's max_provinces is " + CString(count));
  // Checked before the work starts, because the shapes are made from the cache.
  if (_pMapCache == nullptr)
    KELDANE_THROW(CFileException, "The provinces were asked for before the map data cache was set");
  try
  {
    ShowLoadText("CREATING_PROVINCE");
    // The land objects' shapes read only the map and the cache: they are made on the load
    // workers, each into its own slot, while this thread makes the objects in id order as
    // before (and shows the progress), each once its shape is there.
    std::vector<SProvinceShape> shapes(static_cast<std::size_t>(std::max(count, 1)));
    // Job index n stands for id n + 1, since id 0 is not a province here. Each job writes just the
    // slot of its own id, so the slots need no lock.
    LoadWorkers::CRunAhead shaping(count - 1, [&](int, int index) {
      int const id = index + 1;
      CProvinceTemplate const* province = _Map.GetProvinceTemplate(id);
      if (province == nullptr || !province->IsLand() || province->GetPixels().IsEmpty())
        return;
      // Pixels left off the map show the surface off the map, not the province: picking
      // passes through them to the ground, which answers "off the map" there.
      CArray<CPixel> const& pixels = province->GetPixels();
      CPixel const& mean = province->GetMeanPixel();
      // The stored pixels are relative to the mean pixel, hence the sum. Off the map is recognised
      // by a terrain whose first colour is 255; a pixel without a terrain, or whose terrain has no
      // colours, counts as on the map.
      auto offMap = [&](int i) {
        CTerrain const* terrain = _Map.GetTerrain(pixels[i] + mean);
        return terrain != nullptr && terrain->GetColors().GetSize() > 0 && terrain->GetColors()[0] == 255;
      };
      // Few provinces have such pixels: the list without them is made only for those.
      int first = 0;
      while (first < pixels.GetSize() && !offMap(first))
        ++first;
      if (first == pixels.GetSize())
      {
        // The usual case hands over the template's own list without copying it.
        shapes[static_cast<std::size_t>(id)] = MakeProvinceShape(pixels, mean, *_pMapCache);
        return;
      }
      CArray<CPixel> onMap;
      // The pixels before the first one off the map are already tested. With ten pixels of which
      // number 4 is off the map, 0 to 3 are copied as they are and 5 to 9 are tested.
      for (int i = 0; i < first; ++i)
        onMap.Add(pixels[i]);
      for (int i = first + 1; i < pixels.GetSize(); ++i)
        if (!offMap(i))
          onMap.Add(pixels[i]);
      shapes[static_cast<std::size_t>(id)] = MakeProvinceShape(onMap, mean, *_pMapCache);
    });
    for (int id = 1; id < count; ++id)
    {
      // Waits for the shape of this id before it is moved out of its slot below; the worker must
      // have finished writing by then. A false result ends the loop and leaves the rest to Finish.
      if (!shaping.Wait(id - 1))
        break;
      CProvinceTemplate* province = _Map.GetProvinceTemplate(id);
      CProvinceCollisionObject* object = nullptr;
      if (province != nullptr)
      {
        // Done for water and for land without pixels too, before it is known whether an object
        // will be made.
        province->CalculateUnitPositions();
        if (!province->IsLand())
          object = _Graphics.CreateProvinceWater(CString(CQRVGraphics::PROVINCE_WATER_TYPE), _ProvinceMeshSet,
                                                 province->GetCenter(), id);
        else if (!province->GetPixels().IsEmpty())
          object = _Graphics.CreateProvince(CString(CQRVGraphics::PROVINCE_TYPE), _ProvinceMeshSet,
                                            std::move(shapes[static_cast<std::size_t>(id)]),
                                            province->GetMeanPixel(), *_pMapCache, id);
      }
      // A land province without pixels has nothing to draw; its null entry keeps every later
      // province at the index of its id.
      if (object == nullptr)
        AddProvince(nullptr);
      else
      {
        object->Activate();
        // A new object starts out of view until something marks it as seen.
        object->SetInFrustum(false);
        AddProvince(new CProvinceInterface(province, object));
      }
      if (id % 100 == 0)
        ShowLoadProgress("CREATING_PROVINCE", CString(" ") + CString(id));
    }
    shaping.Finish();
  }
  catch (...)
  {
    // The error is logged and then passed on, so the caller still learns that the load failed.
    Log(__FILE__, __LINE__, LOG_ERROR) << "Fatal error while creating provinces!" << std::endl;
    throw;
  }
}

// Appends to the texture and name lists, so it is meant to run once. CreateMeshes calls it before
// sizing anything by terrain or by map object kind.
void CProvinceManager::LoadTextures(SFolders const& folders)
{
  _nBaseTexture = AddMapTexture(folders, "/terrain/base.dds");
  _nColorMapTexture = AddMapTexture(folders, "/terrain/colormap.dds");
  _nStripesTexture = AddMapTexture(folders, "/terrain/stripes.dds");
  _nWaterColorMapTexture = AddMapTexture(folders, "/terrain/colormap_water.dds");
  _nTerrainAlphaTexture = AddMapTexture(folders, "/terrain/terrainalpha.tga");
  _nNoiseTexture = AddMapTexture(folders, "/terrain/noise-2d.dds");
  _nWaterBlurTexture = AddMapTexture(folders, "/terrain/water_blur_20_pixels_tilable.dds");
  _nWaterTexture = AddMapTexture(folders, "/terrain/water.dds");

  // The terrain of every colour slot by its place in the terrain list.
  CTerrainSet const& terrains = _Map.GetTerrains();
  CList<CTerrain*> const list = terrains.GetTerrainList();
  _TerrainIndex.clear();
  int k = 0;
  for (auto it = list.GetHead(); it; it++, ++k)
  {
    CTerrain* terrain = *it;
    _TerrainIndex[terrain] = k;
    // A terrain without a texture still adds an entry, -1, so that place k in _TerrainTextures
    // belongs to the terrain with index k.
    _TerrainTextures.Add(terrain->HasTexture()
                             ? _Graphics.GetTextureHandler().AddTexture(
                                   GetMapFile(folders, CString("/terrain/") + terrain->GetTag() + ".dds"), true)
                             : -1);
  }
  // Slots start at 0, so a colour whose terrain is not in the list falls to the first terrain.
  _TerrainOfColor.GetVector().assign(static_cast<std::size_t>(terrains.GetNumberOfTerrainColors()), 0);
  for (int c = 0; c < terrains.GetNumberOfTerrainColors(); ++c)
  {
    auto found = _TerrainIndex.find(terrains.GetTerrain(c));
    if (found != _TerrainIndex.end())
      _TerrainOfColor[c] = found->second;
  }

  CArray<CTree*> const trees = _Map.GetTreeList();
  for (int i = 0; i < trees.GetSize(); ++i)
  {
    _TreeTextures.Add(_Graphics.GetTextureHandler().AddTexture(GetMapFile(folders, CString("/terrain/") + trees[i]->GetTexture()),
                                                               true));
    // The index is the same as the tree's place in _TreeTextures; if two trees share a name, the
    // later one takes it.
    _TreeIndexByName[trees[i]->GetName()] = i;
  }

  for (auto it = list.GetHead(); it; it++)
    for (CTerrain::SMapObject const& object : (*it)->GetMapObjects().GetVector())
      if (_MapObjectIndexByName.find(object.name) == _MapObjectIndexByName.end())
      {
        // The size is read before the name is added and so equals the place the name will get. The
        // first new name gets 0, the next 1, and a repeated name keeps its first index.
        _MapObjectIndexByName[object.name] = _MapObjectNames.GetSize();
        _MapObjectNames.Add(object.name);
        ++_nNumMapObjectKinds;
      }
}

// Prepares the quads but not their terrain buffers, which BuildQuadTerrain makes later. Textures
// come first, then the quads, then the sorting of provinces into quads, and last the scans whose
// results are put in place quad by quad. The province objects must exist by then, as their
// positions decide the quad.
void CProvinceManager::CreateMeshes()
{
  if (_pMapCache == nullptr || _pBeachManager == nullptr)
    KELDANE_THROW(CFileException, "The terrain was asked for before the map data cache was set");
  SFolders const folders = GetMapFolders();
  LoadTextures(folders);
  if (_nNumMapObjectKinds > 0)
    LoadMapObjectModels(folders);

  int const quads = GetNumQuads();
  _pQuads = std::make_unique<SProvincesQuad[]>(static_cast<std::size_t>(quads));
  for (int q = 0; q < quads; ++q)
  {
    SProvincesQuad& quad = _pQuads[static_cast<std::size_t>(q)];
    quad.absoluteWorld = CMatrix4<float>();
    // The quad's world position is its centre, and its vertices are written relative to that. With
    // quads 64 x 64 and four to a row, quad 6 is column 2, row 1, and its centre is (160, 96).
    quad.absoluteWorld.m[3][0] = static_cast<float>(_nQuadWidth * (q % _nQuadsX) + _nQuadWidth / 2);
    quad.absoluteWorld.m[3][2] = static_cast<float>(_nQuadHeight * (q / _nQuadsX) + _nQuadHeight / 2);
    quad.treeCount = 0;
    quad.beach.SetManaged(true);
    quad.spare.SetManaged(true);
    quad.pti.SetManaged(true);
    quad.vertices.SetManaged(true);
    quad.borderIndices.SetManaged(true);
    for (int t = 0; t < _nNumTerrains; ++t)
    {
      // One index list per terrain, at the same place as in _TerrainIndex.
      quad.terrainIndices.push_back(std::make_unique<CPrimitivesContainer>(false, CPrimitivesContainer::TRIANGLE_LIST));
      quad.terrainIndices.back()->SetManaged(true);
    }
  }

  // Every province goes to the quad of its origin.
  std::vector<std::vector<CProvinceInterface*>> buckets(static_cast<std::size_t>(quads));
  // Entry 0 is skipped because ids start at 1.
  for (std::size_t i = 1; i < _Provinces.size(); ++i)
  {
    CProvinceInterface* province = _Provinces[i];
    if (province == nullptr || province->GetProvinceObject() == nullptr)
      continue;
    CPixel const origin = province->GetProvinceObject()->GetPosition();
    int const column = origin.x / _nQuadWidth, row = origin.y / _nQuadHeight;
    // The signs are tested on the origin itself because integer division rounds towards zero: -5 /
    // 64 is 0 and would pass for the first column.
    if (origin.x < 0 || origin.y < 0 || column >= _nQuadsX || row >= _nQuadsY)
    {
      Log(__FILE__, __LINE__, LOG_ERROR) << "Province " << i << " has its origin <" << origin.x << ", " << origin.y
                                         << "> off the map and is not drawn" << std::endl;
      continue;
    }
    int const q = row * _nQuadsX + column;
    buckets[static_cast<std::size_t>(q)].push_back(province);
    CProvinceTemplate const* provinceTemplate = province->GetTemplate();
    if (provinceTemplate == nullptr || !provinceTemplate->IsLand())
      continue;
    // Notes in a neighbouring quad that provinces kept in quad q reach into it. Several provinces
    // can spill the same way, so q is added just once.
    auto spill = [&](int into) {
      std::vector<int>& list = _pQuads[static_cast<std::size_t>(into)].neighbourQuads;
      if (std::find(list.begin(), list.end(), q) == list.end())
        list.push_back(q);
    };
    // The neighbours east and west, across the seam too: a province across it reaches from the
    // first column's quads into the last's, or the other way.
    if (_nQuadsX > 1 && provinceTemplate->GetBoundingBoxTopLeft().x < column * _nQuadWidth - SPILL_PIXELS)
      spill(column > 0 ? q - 1 : q + _nQuadsX - 1);
    // At the seam the neighbour is at the other end of the same row. With four columns, quad 4 in
    // column 0 has quad 7 to its west (4 + 3), and quad 7 has quad 4 to its east (7 - 3).
    if (_nQuadsX > 1 && provinceTemplate->GetBoundingBoxBottomRight().x > (column + 1) * _nQuadWidth + SPILL_PIXELS)
      spill(column < _nQuadsX - 1 ? q + 1 : q - (_nQuadsX - 1));
  }

  _nPixelsWithoutTerrain = 0;
  Windows::IDirect3DDevice9* device = _Graphics.GetDevice();
  // The quads are read on the load workers a batch at a time (so that only two batches' scans
  // are held), then put in place in quad order on this thread while the workers read the next
  // batch. The scans read only the map, the cache's heights and water and the templates'
  // pixels and neighbours, none of which putting a quad in place changes.
  LoadWorkers::CPool pool(LoadWorkers::GetWorkers(quads));
  // Eight workers, for example, read 256 quads at a time, so a map of 300 quads takes one batch of
  // 256 and one of 44.
  int const batch = SCANNED_QUADS_PER_WORKER * pool.GetWorkers();
  // The two buffers take turns: while one is put in place the other is filled, and step % 2 says
  // which is which.
  std::vector<SQuadScan> scanned[2];
  auto scanBatch = [&](int first, std::vector<SQuadScan>& scans) {
    int const count = std::min(batch, quads - first);
    // Cleared before resizing so that each scan starts empty, not with the results of two batches
    // earlier.
    scans.clear();
    scans.resize(static_cast<std::size_t>(count));
    pool.Run(count, [&](int, int index) {
      int const q = first + index;
      SQuadScan& scan = scans[static_cast<std::size_t>(index)];
      ScanQuadDecorations(q, scan);
      ScanQuadShore(buckets[static_cast<std::size_t>(q)], scan);
    });
  };
  if (quads > 0)
    scanBatch(0, scanned[0]);
  for (int first = 0, step = 0; first < quads; first += batch, ++step)
  {
    int const count = std::min(batch, quads - first);
    std::vector<SQuadScan>& scans = scanned[step % 2];
    // The next batch is read alongside; on one worker it is read after this one is placed.
    std::future<void> next;
    bool const more = first + batch < quads;
    if (more && pool.GetWorkers() > 1)
    {
      // When no thread can be started the future stays invalid, and the batch is read after this
      // one is placed, as with a single worker.
      try
      {
        next = std::async(std::launch::async, [&scanBatch, from = first + batch, into = &scanned[(step + 1) % 2]] {
          scanBatch(from, *into);
        });
      }
      catch (std::system_error const&)
      {
      }
    }
    for (int index = 0; index < count; ++index)
    {
      int const q = first + index;
      SProvincesQuad& quad = _pQuads[static_cast<std::size_t>(q)];
      SQuadScan& scan = scans[static_cast<std::size_t>(index)];
      // These two run for empty quads as well, since they do not depend on the quad having
      // provinces.
      CreatePTI(q, scan);
      CreateMapObjects(q, scan);
      std::vector<CProvinceInterface*>& bucket = buckets[static_cast<std::size_t>(q)];
      // The shore scan walks the bucket, so a quad without provinces has no waves, shore or
      // coastal marks to take over.
      if (bucket.empty())
        continue;
      quad.provinces = bucket;
      for (std::size_t j = 0; j < bucket.size(); ++j)
        quad.provinceIndices.push_back(
            std::make_unique<CPrimitivesContainer>(false, CPrimitivesContainer::TRIANGLE_LIST));
      // 0 means that the province at this place has no index list yet; the ids are filled in when
      // the terrain is built.
      quad.provinceIds.assign(bucket.size(), 0);
      quad.landPixels.resize(bucket.size());
      for (std::size_t j = 0; j < bucket.size(); ++j)
      {
        CProvinceTemplate const* provinceTemplate = bucket[j]->GetTemplate();
        if (!provinceTemplate->IsLand())
          continue;
        auto const* object = dynamic_cast<CProvinceObject const*>(bucket[j]->GetProvinceObject());
        // The object's own list lacks the pixels left off the map. If the counts agree it serves
        // as it is and landPixels stays empty; otherwise the full list is copied here, because the
        // terrain still draws those pixels.
        if (object == nullptr ||
            object->GetOwnPixels().size() != static_cast<std::size_t>(provinceTemplate->GetPixels().GetSize()))
          quad.landPixels[j] = provinceTemplate->GetPixels().GetVector();
      }
      // The scans merely collect the coastal provinces; the templates are changed here, on one
      // thread.
      for (CProvinceTemplate* coastal : scan.coastal)
        coastal->SetCoastal();
      // The increment sits inside the condition, so a pixel is counted even when the limit has
      // been reached and it is no longer logged.
      for (auto const& [pixel, id] : scan.loggedWithoutTerrain)
        if (_nPixelsWithoutTerrain++ < LOGGED_PIXELS_WITHOUT_TERRAIN)
          Log(__FILE__, __LINE__, LOG_ERROR) << "Land pixel <" << pixel.x << ", " << pixel.y << "> of province " << id
                                             << " has no terrain; it is not drawn" << std::endl;
      _nPixelsWithoutTerrain += scan.pixelsWithoutTerrain - static_cast<int>(scan.loggedWithoutTerrain.size());
      for (SWavePiece const& wave : scan.waves)
        _pBeachManager->AddWave(q, wave);
      WriteShoreGeometry(device, *_pMapCache, scan.shore, _nQuadWidth * (q % _nQuadsX) + _nQuadWidth / 2,
                         _nQuadHeight * (q / _nQuadsX) + _nQuadHeight / 2, quad.beach);
    }
    // The next batch must be complete before the loop turns to it. get() also passes on an
    // exception thrown during the scan.
    if (next.valid())
      next.get();
    else if (more)
      scanBatch(first + batch, scanned[(step + 1) % 2]);
  }
  if (_nPixelsWithoutTerrain > 0)
    Log(__FILE__, __LINE__, LOG_ERROR) << "Terrain build: " << _nPixelsWithoutTerrain
                                       << " land pixels have no terrain and are left out of the map" << std::endl;
}

// Runs on several workers at once, so it writes only to the scan it is given and leaves the
// template's coastal mark to CreateMeshes.
void CProvinceManager::ScanQuadShore(std::vector<CProvinceInterface*> const& bucket, SQuadScan& scan) const
{
  for (CProvinceInterface const* province : bucket)
  {
    CProvinceTemplate* provinceTemplate = province->GetTemplate();
    if (!provinceTemplate->IsLand())
    {
      for (int n = 0; n < provinceTemplate->GetNumberOfAdjacencies(); ++n)
      {
        CProvinceInterface const* neighbour = GetProvince(provinceTemplate->GetNeighbour(n));
        // A water province is coastal as soon as one neighbour is land, so the search stops at the
        // first.
        if (neighbour != nullptr && neighbour->GetTemplate() != nullptr && neighbour->GetTemplate()->IsLand())
        {
          scan.coastal.push_back(provinceTemplate);
          break;
        }
      }
      continue;
    }
    CPixel const mean = provinceTemplate->GetMeanPixel();
    int const id = provinceTemplate->GetID();
    bool coastal = false;
    // Neighbouring pixels tend to share a terrain, so the lookup is repeated only when it changes.
    // A null terrain at the start triggers no lookup, and known is already false for it.
    CTerrain const* lastTerrain = nullptr;
    bool known = false;
    for (CPixel const& stored : provinceTemplate->GetPixels().GetVector())
    {
      CPixel const p = stored + mean;
      CTerrain const* terrain = _Map.GetTerrain(p);
      if (terrain != lastTerrain)
      {
        known = _TerrainIndex.find(terrain) != _TerrainIndex.end();
        lastTerrain = terrain;
      }
      if (terrain == nullptr || !known)
      {
        // Counts each such pixel but keeps just the first 20 for the log, which bounds the size of
        // a scan.
        if (scan.pixelsWithoutTerrain++ < LOGGED_PIXELS_WITHOUT_TERRAIN)
          scan.loggedWithoutTerrain.emplace_back(p, id);
        continue;
      }
      // One pixel that yields a coast piece is enough to make the province coastal. The pieces
      // themselves collect in scan.shore and scan.waves.
      if (AddCoastPieces(*_pMapCache, p.x, p.y, id, scan.shore, scan.waves) > 0)
        coastal = true;
    }
    if (coastal)
      scan.coastal.push_back(provinceTemplate);
  }
}

// Builds the buffers of one quad on demand; a quad already built or a number out of range is left
// alone. The points are first gathered per terrain and then written, because the vertex buffer is
// created at its full size.
void CProvinceManager::BuildQuadTerrain(int quad)
{
  if (_pQuads == nullptr || quad < 0 || quad >= GetNumQuads())
    return;
  SProvincesQuad& q = _pQuads[static_cast<std::size_t>(quad)];
  if (q.terrainBuilt)
    return;
  // Set before the work, so a quad that turns out to have no land is not tried again on each call
  // until it is released.
  q.terrainBuilt = true;
  ++_nBuiltTerrainQuads;
  std::vector<CArray<STerrainPoint>> points(static_cast<std::size_t>(_nNumTerrains));
  for (std::size_t j = 0; j < q.provinces.size() && j < q.landPixels.size(); ++j)
    if (CProvinceTemplate* provinceTemplate = q.provinces[j]->GetTemplate(); provinceTemplate->IsLand())
      AddLandProvince(quad, *provinceTemplate, LandPixels(q, j), points);
  WriteTerrainBuffers(quad, points);
}

// Returns a view, not a copy: it holds as long as the quad's list or the object's pixels stay
// unchanged. The quad's copy goes first, as it exists just where the object's list is incomplete.
std::span<CPixel const> CProvinceManager::LandPixels(SProvincesQuad const& quad, std::size_t j) const
{
  if (!quad.landPixels[j].empty())
    return quad.landPixels[j];
  if (auto const* object = dynamic_cast<CProvinceObject const*>(quad.provinces[j]->GetProvinceObject()))
    return object->GetOwnPixels();
  return {};
}

// Undoes BuildQuadTerrain but keeps the containers, the province list and landPixels, so the quad
// can be built again later.
void CProvinceManager::ReleaseQuadTerrain(int quad)
{
  if (_pQuads == nullptr || quad < 0 || quad >= GetNumQuads())
    return;
  SProvincesQuad& q = _pQuads[static_cast<std::size_t>(quad)];
  if (!q.terrainBuilt)
    return;
  q.terrainBuilt = false;
  // Kept in step with terrainBuilt, because DropStaleTerrain relies on this count to know when to
  // stop.
  --_nBuiltTerrainQuads;
  q.vertices.Release();
  q.borderIndices.Release();
  for (std::unique_ptr<CPrimitivesContainer>& indices : q.terrainIndices)
    indices->Release();
  for (std::unique_ptr<CPrimitivesContainer>& indices : q.provinceIndices)
    indices->Release();
  // With the ids at 0 no province is taken to have an index list in this quad.
  std::fill(q.provinceIds.begin(), q.provinceIds.end(), 0);
  // The picking meshes of its provinces go with it.
  for (CProvinceInterface* province : q.provinces)
    if (auto* object = dynamic_cast<CProvinceObject*>(province->GetProvinceObject()))
      object->ReleaseMesh();
}

void CProvinceManager::DropStaleTerrain()
{
  // Room for the quads in view plus a fixed number of others. With 20 kept and 12 in view the
  // limit is 32, so at 40 built quads up to 8 are released.
  int const limit = _nKeptTerrainQuads + static_cast<int>(_VisibleQuads.size());
  if (_nBuiltTerrainQuads <= limit)
    return;
  std::vector<std::pair<int, int>> stale;  // (last pass in view, quad)
  for (int q = 0; q < GetNumQuads(); ++q)
  {
    SProvincesQuad const& quad = _pQuads[static_cast<std::size_t>(q)];
    // Quads seen in the current pass are never candidates, so the count can stay above the limit
    // if too few others are built.
    if (quad.terrainBuilt && quad.lastInView != _nVisibilityPasses)
      stale.emplace_back(quad.lastInView, q);
  }
  // Pairs sort by the pass first, so the quads unseen for longest go first; equal passes go by
  // quad number.
  std::sort(stale.begin(), stale.end());
  // ReleaseQuadTerrain lowers _nBuiltTerrainQuads, which is what ends this loop at the limit.
  for (std::size_t i = 0; i < stale.size() && _nBuiltTerrainQuads > limit; ++i)
    ReleaseQuadTerrain(stale[i].second);
}

// Sorts one province's pixels into a list per terrain and appends the lists that are not empty to
// points. Each list carries the province id, so WriteTerrainBuffers can group the triangles by
// terrain and by province.
void CProvinceManager::AddLandProvince(int quad, CProvinceTemplate& province, std::span<CPixel const> pixels,
                                       std::vector<CArray<STerrainPoint>>& points)
{
  CPixel const mean = province.GetMeanPixel();
  int const id = province.GetID();
  int const cx = _nQuadWidth * (quad % _nQuadsX) + _nQuadWidth / 2;
  int const cy = _nQuadHeight * (quad / _nQuadsX) + _nQuadHeight / 2;
  std::vector<STerrainPoint> lists(static_cast<std::size_t>(_nNumTerrains));
  // The four arrays run in parallel and are read with one index later, so entries are added
  // through this helper alone.
  auto append = [](STerrainPoint& list, CPixel const& stored, CPixel const& pixel, unsigned int mask,
                   STerrainPoint::PIXEL_TYPE type) {
    list.positions.Add(CVector3<float>(static_cast<float>(stored.x), 0.0f, static_cast<float>(stored.y)));
    list.pixels.Add(pixel);
    list.edgeMasks.Add(mask);
    list.pixelTypes.Add(type);
  };
  // Neighbouring pixels mostly share a terrain: its slot is looked up when it changes.
  CTerrain const* lastTerrain = nullptr;
  // -1 stands for a terrain outside the list; its pixels are skipped.
  int slot = -1;
  for (CPixel const& stored : pixels)
  {
    CPixel const p = stored + mean;
    CTerrain const* terrain = _Map.GetTerrain(p);
    if (terrain != lastTerrain)
    {
      auto const found = _TerrainIndex.find(terrain);
      slot = found != _TerrainIndex.end() ? found->second : -1;
      lastTerrain = terrain;
    }
    if (terrain == nullptr || slot < 0)
      continue;
    STerrainPoint& list = lists[static_cast<std::size_t>(slot)];
    unsigned int const flags = _pMapCache->GetFlags(p.x, p.y);
    append(list, stored, p, EdgeMask(p.x, p.y, terrain), PixelTypeOf(flags));
    // A neighbour's cut corner on the side facing this pixel is filled in this pixel's terrain.
    if (flags & CQRVMapCache::RIGHT_NEIGHBOUR_CUT)
    {
      unsigned int const g = _pMapCache->GetFlags(p.x + 1, p.y);
      // Upper left and lower left are the corners of the right-hand neighbour that touch this
      // pixel. The filler is the triangle covering the missing corner, so a cut upper left becomes
      // NO_LOWER_RIGHT. If both are cut, the upper one is taken.
      if (g & (CQRVMapCache::CUT_UPPER_LEFT | CQRVMapCache::CUT_LOWER_LEFT))
        append(list, stored + CPixel(1, 0), p + CPixel(1, 0), EdgeMask(p.x + 1, p.y, terrain),
               (g & CQRVMapCache::CUT_UPPER_LEFT) ? STerrainPoint::NO_LOWER_RIGHT : STerrainPoint::NO_UPPER_RIGHT);
    }
    if (flags & CQRVMapCache::LEFT_NEIGHBOUR_CUT)
    {
      unsigned int const g = _pMapCache->GetFlags(p.x - 1, p.y);
      // The mirror image for the left-hand neighbour: its right-hand corners face this pixel, and
      // a cut upper right becomes NO_LOWER_LEFT.
      if (g & (CQRVMapCache::CUT_UPPER_RIGHT | CQRVMapCache::CUT_LOWER_RIGHT))
        append(list, stored - CPixel(1, 0), p - CPixel(1, 0), EdgeMask(p.x - 1, p.y, terrain),
               (g & CQRVMapCache::CUT_UPPER_RIGHT) ? STerrainPoint::NO_LOWER_LEFT : STerrainPoint::NO_UPPER_LEFT);
    }
  }
  for (std::size_t t = 0; t < lists.size(); ++t)
  {
    STerrainPoint& list = lists[t];
    if (list.pixels.IsEmpty())
      continue;
    // Positions are relative to the province's mean and the offset takes them to the quad's
    // centre. With the mean at x = 150, the centre at 160 and a stored x of 3, the result is 3 -
    // 10 = -7, which the quad's world matrix puts back at 153.
    list.offset = CVector3<float>(static_cast<float>(mean.x - cx), 0.0f, static_cast<float>(mean.y - cy));
    list.provinceId = static_cast<unsigned int>(id);
    points[t].Add(std::move(list));
  }
}

// Writes one vertex buffer for the quad and several index lists into it: by terrain, by province
// and for the border. The counts must be known first, so the pixels are counted before anything is
// created.
void CProvinceManager::WriteTerrainBuffers(int quad, std::vector<CArray<STerrainPoint>> const& points)
{
  SProvincesQuad& q = _pQuads[static_cast<std::size_t>(quad)];
  int total = 0;
  for (CArray<STerrainPoint> const& list : points)
    for (STerrainPoint const& point : list.GetVector())
      total += point.pixels.GetSize();
  // A quad without land gets no buffers at all.
  if (total == 0)
    return;
  Windows::IDirect3DDevice9* device = _Graphics.GetDevice();
  std::vector<uint32_t> border;
  // Each pixel takes four vertices of its own, because neighbours can differ in edge mask and
  // province.
  q.vertices.CreateVertices(device, 4 * total, static_cast<int>(sizeof(SProvinceVertex)), PROVINCE_VERTEX_FORMAT, false,
                            false);
  auto* vertices = static_cast<SProvinceVertex*>(q.vertices.LockVertices());
  if (vertices == nullptr)
  {
    Log(__FILE__, __LINE__, LOG_ERROR) << "Quad " << quad << ": its " << 4 * total
                                       << " terrain vertices could not be made" << std::endl;
    return;
  }
  int vertexCount = 0;
  // 16384 pixels make exactly 65536 vertices, whose last index is 65535; one pixel more needs
  // 32-bit indices.
  bool const sixteenBit = 4 * total <= MAX_16BIT_VERTICES;
  // Empties the province buffers left from the quad built before; without this its indices would
  // end up in this quad's lists.
  ClearCreatePrimitivesFromPoint(static_cast<int>(q.provinces.size()));
  std::vector<uint32_t> scratch;
  for (std::size_t t = 0; t < points.size(); ++t)
  {
    CArray<STerrainPoint> const& list = points[t];
    if (list.IsEmpty())
      continue;
    int pixels = 0;
    for (STerrainPoint const& point : list.GetVector())
      pixels += point.pixels.GetSize();
    // Six indices per pixel. The scratch list starts again for each terrain, while vertexCount
    // runs on through all of them since they share one vertex buffer.
    scratch.resize(static_cast<std::size_t>(6 * pixels));
    int indexCount = 0;
    for (STerrainPoint const& point : list.GetVector())
      CreatePrimitivesFromPoint(scratch.data(), indexCount, vertices, vertexCount, point, border);
    WriteIndices(device, *q.terrainIndices[t], scratch.data(), indexCount, sixteenBit);
  }
  q.vertices.UnlockVertices();

  std::fill(q.provinceIds.begin(), q.provinceIds.end(), 0);
  // The slots were filled from the front in the order the provinces first appeared, which need not
  // be the quad's order, so each id is looked up in the quad's list.
  for (std::size_t k = 0; k < _PointBufferProvince.size() && k < q.provinces.size(); ++k)
  {
    int const id = _PointBufferProvince[k];
    auto at = std::find_if(q.provinces.begin(), q.provinces.end(), [id](CProvinceInterface const* province) {
      return province->GetTemplate() != nullptr && province->GetTemplate()->GetID() == id;
    });
    // 0 marks a free slot, and the slots after the first free one are free too.
    if (id == 0 || at == q.provinces.end())
      break;
    std::size_t const j = static_cast<std::size_t>(at - q.provinces.begin());
    q.provinceIndices[j]->SetManaged(true);
    WriteIndices(device, *q.provinceIndices[j], _PointBuffers[k].data(), static_cast<int>(_PointBuffers[k].size()),
                 sixteenBit);
    q.provinceIds[j] = id;
  }
  if (!border.empty())
    WriteIndices(device, q.borderIndices, border.data(), static_cast<int>(border.size()), sixteenBit);
}

// The buffers are emptied but keep their memory for the next quad, and their number never shrinks.
// There is at least one, because CreatePrimitivesFromPoint refers to slot 0 even for a point
// without pixels.
void CProvinceManager::ClearCreatePrimitivesFromPoint(int provinces)
{
  std::size_t const slots = static_cast<std::size_t>(std::max(provinces, 1));
  if (_PointBuffers.size() < slots)
    _PointBuffers.resize(slots);
  for (std::vector<uint32_t>& buffer : _PointBuffers)
    buffer.clear();
  _PointBufferProvince.assign(_PointBuffers.size(), 0);
}

// Turns the pixels of one province in one terrain into four vertices and six indices each. Both
// counters are carried on from call to call, and the caller must have sized the two arrays for
// them, as nothing is checked here.
void CProvinceManager::CreatePrimitivesFromPoint(uint32_t* terrainIndices, int& terrainIndexCount,
                                                 SProvinceVertex* vertices, int& vertexCount, STerrainPoint const& point,
                                                 std::vector<uint32_t>& borderIndices)
{
  int const id = static_cast<int>(point.provinceId);
  std::size_t slot = 0;
  if (!point.pixels.IsEmpty())
  {
    // A province with several terrains comes here once for each, so its existing slot is sought
    // first, then a free one, and a new slot is added if neither is found.
    auto held = std::find(_PointBufferProvince.begin(), _PointBufferProvince.end(), id);
    if (held == _PointBufferProvince.end())
      held = std::find(_PointBufferProvince.begin(), _PointBufferProvince.end(), 0);
    if (held == _PointBufferProvince.end())
    {
      _PointBuffers.emplace_back();
      _PointBufferProvince.push_back(0);
      held = _PointBufferProvince.end() - 1;
    }
    slot = static_cast<std::size_t>(held - _PointBufferProvince.begin());
    _PointBufferProvince[slot] = id;
  }
  // The reference is taken only now because adding a slot above may move the buffers.
  std::vector<uint32_t>& provinceIndices = _PointBuffers[slot];
  CVector2<float> const texel = ProvinceTexel(id);
  // Ids are compared as unsigned, so the -1 for a row off the map becomes the largest value and
  // falls on the sea side.
  unsigned int const seaStart = static_cast<unsigned int>(_Map.GetSeaStart());
  int const width = _Map.GetWidth();
  static constexpr int NEIGHBOURS[8][2] = {{-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}};

  for (int i = 0; i < point.pixels.GetSize(); ++i)
  {
    int const x = point.pixels[i].x, y = point.pixels[i].y;
    unsigned int const c = static_cast<unsigned int>(ProvinceAt(x, y));
    bool onBorder = false;
    for (auto const& n : NEIGHBOURS)
    {
      unsigned int const other = static_cast<unsigned int>(ProvinceAt(x + n[0], y + n[1]));
      // A border needs a different province on the same side of the sea start. If the sea starts
      // at 1000, provinces 5 and 8 share a border, but 5 and 1200 do not: a coast draws no border.
      if (other != c && (other < seaStart) == (c < seaStart))
      {
        onBorder = true;
        break;
      }
    }
    unsigned int const mask = point.edgeMasks[i];
    // The mask selects one of 4 x 4 cells in a texture, so it has to lie between 0 and 15. Mask 6
    // gives column 2 and row 1: u from 0.5 to 0.75 and v from 0.25 to 0.5.
    float const leftU = static_cast<float>(mask % 4) * 0.25f, rightU = leftU + 0.25f;
    float const lowV = static_cast<float>(mask / 4) * 0.25f, highV = lowV + 0.25f;

    CVector3<float> const centre = point.positions[i] + point.offset;
    auto corner = [&](int const (&at)[2], float dx, float dz, float u, float v) {
      // The cache holds its values at the lower right corner of each pixel, so the upper left
      // corner of pixel (10, 10) is entry (9, 9). Adjoining pixels read the same entry for a
      // shared corner, which keeps the surface free of gaps.
      int const i0 = x + at[0], j0 = y + at[1];
      CVector3<float> const normal = NormalAt(*_pMapCache, width, i0, j0);
      return SProvinceVertex{centre.x + dx, centre.y + _pMapCache->GetHeight(i0, j0), centre.z + dz,
                             normal.x,      normal.y,                              normal.z,
                             u,             v,                                     texel.x,
                             texel.y};
    };
    SProvinceVertex const upperLeft = corner(UPPER_LEFT, -0.5f, -0.5f, leftU, highV);
    SProvinceVertex const upperRight = corner(UPPER_RIGHT, 0.5f, -0.5f, rightU, highV);
    SProvinceVertex const lowerLeft = corner(LOWER_LEFT, -0.5f, 0.5f, leftU, lowV);
    SProvinceVertex const lowerRight = corner(LOWER_RIGHT, 0.5f, 0.5f, rightU, lowV);

    uint32_t const v = static_cast<uint32_t>(vertexCount);
    // Two triangles that share the diagonal from the first vertex to the third: for v = 8 they are
    // 8, 9, 10 and 10, 11, 8.
    uint32_t const six[6] = {v, v + 1, v + 2, v + 2, v + 3, v};
    if (onBorder)
      borderIndices.insert(borderIndices.end(), six, six + 6);
    std::memcpy(terrainIndices + terrainIndexCount, six, sizeof six);
    terrainIndexCount += 6;
    provinceIndices.insert(provinceIndices.end(), six, six + 6);

    SProvinceVertex* out = vertices + vertexCount;
    // A cut pixel keeps three corners and repeats the last, so its second triangle has no area and
    // draws nothing. Four vertices and six indices per pixel therefore hold for each shape, as the
    // buffer sizes assume. The corners keep the turning order of the full square, so the half
    // pixels face the same way.
    switch (point.pixelTypes[i])
    {
    case STerrainPoint::NO_LOWER_RIGHT:
      out[0] = upperLeft, out[1] = lowerLeft, out[2] = upperRight, out[3] = upperRight;
      break;
    case STerrainPoint::NO_LOWER_LEFT:
      out[0] = upperLeft, out[1] = lowerRight, out[2] = upperRight, out[3] = upperRight;
      break;
    case STerrainPoint::NO_UPPER_RIGHT:
      out[0] = upperLeft, out[1] = lowerLeft, out[2] = lowerRight, out[3] = lowerRight;
      break;
    case STerrainPoint::NO_UPPER_LEFT:
      out[0] = lowerLeft, out[1] = lowerRight, out[2] = upperRight, out[3] = upperRight;
      break;
    default:
      out[0] = upperLeft, out[1] = lowerLeft, out[2] = lowerRight, out[3] = upperRight;
      break;
    }
    vertexCount += 4;
  }
}
