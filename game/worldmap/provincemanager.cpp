/*
 * Builds the drawn world once and then keeps it in step with the camera. Load sets up the quad
 * grid and map cache, then makes provinces, meshes, names, borders, trees, rivers and effects in
 * an order where later steps use earlier results. Update first lets UpdateQuadVisibility pick the
 * quads in view, then updates borders, trees, names and the known provinces, and runs ObjectPass
 * when the camera moved or the caller forces it. Everything is placed relative to the camera, and
 * the map wraps from east to west but not from north to south. The in-frustum flags of the
 * province objects link the two passes: the first sets them per quad, the second narrows them per
 * object.
 */
#include "game/worldmap/provincemanager.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>

#include "engine/foundation/system.h"
#include "engine/graphics/displaywindow.h"
#include "engine/graphics/effecthandler.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3dxeffect/d3dx9effect.h"
#include "engine/foundation/textdatabase.h"
#include "engine/frame/directorysettings.h"
#include "game/map/map.h"
#include "game/map/mapcachefolder.h"
#include "game/map/provincetemplate.h"
#include "game/worldmap/borders.h"
#include "game/worldmap/provinceinterface.h"
#include "game/worldmap/provinceobject.h"
#include "game/worldmap/qrvcamera.h"
#include "game/worldmap/qrvgraphics.h"
#include "game/worldmap/qrvmapcache.h"
#include "game/worldmap/rivers.h"
#include "game/worldmap/viewstexture.h"
#include "game/worldmap/graphicalmap.h"
#include "engine/graphics/graphicsset.h"
#include "game/rules/gamelog.h"

namespace
{
// A fixed seed gives the generator the same sequence in every run, so whatever is drawn from it
// repeats as long as the draws keep their order.
constexpr unsigned int RANDOM_SEED = 42;
// The culling window's centre lies this far in front of the camera (map pixels, downward).
constexpr int CULLING_Z_OFFSET = 30;

// The resident memory of the process in KB; 0 where it cannot be read.
long UsedRamKB()
{
  // Both start at 0, so a file that cannot be opened falls through to a result of 0.
  long pages = 0, resident = 0;
  if (std::FILE* file = std::fopen("/proc/self/statm", "r"))
  {
    // The first number is the total program size, read just to reach the second. A partial read
    // could leave a half-filled pair, so anything but two numbers counts as unreadable.
    if (std::fscanf(file, "%ld %ld", &pages, &resident) != 2)
      resident = 0;
    std::fclose(file);
  }
  // The file counts pages, not bytes. With 4096-byte pages the bracket is 4, so 2,560 resident
  // pages give 10,240 KB.
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// The steady clock does not jump when the system time is set, so a load step cannot report a
// negative or inflated duration.
double SecondsSince(std::chrono::steady_clock::time_point start)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The offset sits in the fourth row, which fits the world * view * projection order used for the
// quads. The map's downward axis becomes z here; height is not touched.
CMatrix4<float> Translation(float x, float z)
{
  CMatrix4<float> matrix;
  matrix.m[3][0] = x;
  matrix.m[3][2] = z;
  return matrix;
}
}

// A pixel has one type, so the first matching flag wins in the order upper left, upper right,
// lower left, lower right. If two flags were set, the later one would be ignored.
STerrainPoint::PIXEL_TYPE PixelTypeOf(unsigned int cornerFlags)
{
  if (cornerFlags & CQRVMapCache::CUT_UPPER_LEFT)
    return STerrainPoint::NO_UPPER_LEFT;
  if (cornerFlags & CQRVMapCache::CUT_UPPER_RIGHT)
    return STerrainPoint::NO_UPPER_RIGHT;
  if (cornerFlags & CQRVMapCache::CUT_LOWER_LEFT)
    return STerrainPoint::NO_LOWER_LEFT;
  if (cornerFlags & CQRVMapCache::CUT_LOWER_RIGHT)
    return STerrainPoint::NO_LOWER_RIGHT;
  return STerrainPoint::WHOLE;
}

// Kinds 0 to 3 are four-cornered pieces of two triangles, the others single triangles. One piece
// of kind 2 and one of kind 5 bring the totals to 7 vertices and 9 indices. The totals match the
// list as long as pieces are added through here.
void SBeachPieces::Add(CPixel const& pixel, int kind, int provinceId)
{
  pieces.push_back(SBeachPiece{pixel, kind, provinceId});
  bool const side = kind < 4;
  vertexTotal += side ? 4 : 3;
  indexTotal += side ? 6 : 3;
}

SProvincesQuad::SProvincesQuad()
    : vertices(false, CPrimitivesContainer::TRIANGLE_LIST), borderIndices(false, CPrimitivesContainer::TRIANGLE_LIST),
      beach(false, CPrimitivesContainer::TRIANGLE_LIST), spare(false, CPrimitivesContainer::TRIANGLE_LIST),
      pti(false, CPrimitivesContainer::TRIANGLE_LIST)
{
}

CProvinceManager::CProvinceManager(CQRVGraphics& graphics, CMap& map, CGraphicsSet& objectSet, CGraphicsSet& arrowSet,
                                   CGraphicsSet& provinceMeshSet)
    : _Graphics(graphics), _Map(map), _ObjectSet(objectSet), _ArrowSet(arrowSet), _ProvinceMeshSet(provinceMeshSet)
{
  _nNumTerrains = map.GetTerrains().GetNumberOfTerrains();
  _nNumTreeTypes = map.GetTreeList().GetSize();
  _Graphics.AddLostDeviceInterface(this);
  // Slot 0 stays null so that a province's id is its index in the list. Loops over provinces
  // therefore start at 1 or test for null.
  _Provinces.push_back(nullptr);
  _Random.Seed(RANDOM_SEED);
  if (CSystem const* system = CSystem::AccessInstance())
    _fClockStart = system->GetTime();
  // Receives this manager and the province list, so it comes after the members above are set and
  // the null slot is in place.
  _pViewsTextureManager = std::make_unique<CViewsTextureManager>(graphics, this);
  _pViewsTextureManager->Update(_Provinces);
}

CProvinceManager::~CProvinceManager()
{
  // Unregistering comes first, so that no device callback can reach an object whose quads and
  // managers are already going away.
  _Graphics.RemoveLostDeviceInterface(this);
  RemoveAllProvinces();
  _pQuads.reset();
  // The river manager was given a pointer to the border manager, so it goes before it.
  _pRiverManager.reset();
  _pBorderManager.reset();
  _pBeachManager.reset();
  _pViewsTextureManager.reset();
  CTextureHandler& textures = _Graphics.GetTextureHandler();
  // An id of -1 marks a texture that was not loaded, as when the manager is destroyed without Load
  // having run.
  for (int id : {_nProvinceBorderTexture, _nProvinceBorderHardTexture, _nCountryBorderTexture,
                 _nCountryBorderHardTexture, _nDiagBorderTexture, _nDiagBorderHardTexture, _nBaseTexture,
                 _nColorMapTexture, _nStripesTexture, _nWaterColorMapTexture, _nTerrainAlphaTexture, _nNoiseTexture,
                 _nWaterBlurTexture, _nWaterTexture, _nMapObjectTexture})
    if (id != -1)
      textures.RemoveTexture(id);
  for (int id : _TerrainTextures.GetVector())
    if (id != -1)
      textures.RemoveTexture(id);
  for (int id : _TreeTextures.GetVector())
    if (id != -1)
      textures.RemoveTexture(id);
  for (CPrimitivesContainer* mesh : _MapObjectMeshes.GetVector())
    delete mesh;
}

// Must run before anything that uses the quad grid or the cache. A cache handed in by the caller
// is kept as a plain pointer and has to outlive its use here.
void CProvinceManager::PrepareBuild(CQRVMapCache& cache)
{
  _nQuadWidth = _nQuadHeight = QUAD_SIZE;
  // The extra column and row cover the remainder of the division. If QUAD_SIZE were 32, a width of
  // 100 would give 4 columns reaching to 128. An exact multiple such as 96 also gives 4, the last
  // one starting at the map's edge.
  _nQuadsX = _Map.GetWidth() / QUAD_SIZE + 1;
  _nQuadsY = _Map.GetHeight() / QUAD_SIZE + 1;
  _pMapCache = &cache;
  _pBeachManager = std::make_unique<CBeachManager>(_Graphics, _nQuadWidth, _nQuadHeight, _nQuadsX, _nQuadsY);
}

CProvinceInterface* CProvinceManager::GetProvince(int id) const
{
  // Ids outside the list give null, and so does 0 through the empty slot, so callers test the
  // result instead of the id.
  return id >= 0 && id < static_cast<int>(_Provinces.size()) ? _Provinces[static_cast<std::size_t>(id)] : nullptr;
}

// Takes ownership: RemoveAllProvinces deletes what is added here. The province lands at the next
// free index, so provinces must be added in id order without gaps.
void CProvinceManager::AddProvince(CProvinceInterface* province)
{
  if (province != nullptr && province->GetTemplate() != nullptr)
  {
    // No stripes until a colour rule runs.
    province->SetPrimaryColor(province->GetTemplate()->GetDefinitionColour());
    province->SetSecondaryColor(province->GetTemplate()->GetDefinitionColour());
  }
  // A null is appended too, which keeps the ids after it lined up with their indices.
  _Provinces.push_back(province);
}

// Quads hold plain pointers to the same provinces, so no visibility pass may run between this call
// and the dropping or refilling of the quads.
void CProvinceManager::RemoveAllProvinces()
{
  for (CProvinceInterface* province : _Provinces)
    delete province;
  _Provinces.clear();
  // Puts back the empty slot 0 that the constructor made, so provinces added afterwards start at
  // id 1 again.
  _Provinces.push_back(nullptr);
}

int CProvinceManager::AddTexture(CString const& first, CString const& second, CString const& name)
{
  CSystem* system = CSystem::AccessInstance();
  // The first folder wins if it has the file. The second is not checked, and it is also what
  // remains when there is no system object to ask.
  CString const path = system != nullptr && system->FileExists(first + name) ? first + name : second + name;
  return _Graphics.GetTextureHandler().AddTexture(path, true);
}

CProvinceManager::SFolders CProvinceManager::GetMapFolders() const
{
  // With base and mod set to the same folder, as in the first branch below, both lookup orders
  // lead to the same path and the action makes no difference.
  SFolders folders;
  CDirectorySettings const* directories = CDirectorySettings::AccessInstance();
  if (!_Map.GetFolder().IsEmpty() || directories == nullptr)
  {
    // A map loaded from a folder of its own (tools, tests) keeps its textures there.
    folders.base = folders.mod = _Map.GetFolder().IsEmpty() ? CString("map") : _Map.GetFolder();
    return folders;
  }
  folders.base = directories->GetOriginalDirectory(CDirectorySettings::MAP);
  folders.mod = directories->GetModDirectory(CDirectorySettings::MAP);
  folders.action = directories->GetModAction(CDirectorySettings::MAP);
  // Lookups read the base folder for every action but EXTEND, so pointing base at the mod's folder
  // is all that replacing takes.
  if (folders.action == CDirectorySettings::REPLACE)
    folders.base = folders.mod;
  return folders;
}

CString CProvinceManager::GetMapFile(SFolders const& folders, CString const& name) const
{
  // The choice is made file by file: an extending mod may supply a single file and leave the rest
  // to the base folder.
  if (folders.action == CDirectorySettings::EXTEND)
  {
    CSystem* system = CSystem::AccessInstance();
    if (system != nullptr && system->FileExists(folders.mod + name))
      return folders.mod + name;
  }
  return folders.base + name;
}

int CProvinceManager::AddMapTexture(SFolders const& folders, CString const& name)
{
  if (folders.action == CDirectorySettings::EXTEND)
    return AddTexture(folders.mod, folders.base, name);
  return _Graphics.GetTextureHandler().AddTexture(folders.base + name, true);
}

void CProvinceManager::ShowLoadText(char const* key, CString const& suffix, bool nextScreen)
{
  CString text(key);
  if (CTextDatabase* texts = CTextDatabase::AccessInstance())
    text = texts->CreateText(CString(key)).GetString(STextFormatCondition());
  // A key the localisation lacks shows as itself.
  if (text.IsEmpty())
    text = CString(key);
  _Graphics.ShowLoadText(text + suffix, true, nextScreen);
  // Stamped after the screen is drawn, so ShowLoadProgress measures its pause from the end of the
  // last drawing, and slow drawing does not use up the interval.
  _LastLoadFrame = std::chrono::steady_clock::now();
}

// Meant for calls from inside long loops. A call 10 ms after the last screen is dropped, one after
// 20 ms is drawn. Dropped texts are not kept, so the final suffix of a loop may not appear.
void CProvinceManager::ShowLoadProgress(char const* key, CString const& suffix)
{
  constexpr std::chrono::microseconds REFRESH(16667);  // 60 Hz
  if (std::chrono::steady_clock::now() - _LastLoadFrame >= REFRESH)
    ShowLoadText(key, suffix);
}

void CProvinceManager::Load(CFont*, CQRVMapCache* cache)
{
  SFolders const folders = GetMapFolders();
  Log(__FILE__, __LINE__, LOG_SETUP) << "     --------------------======================------------------" << std::endl;
  Log(__FILE__, __LINE__, LOG_MEMORY) << "Used RAM before World is created [" << UsedRamKB() << " KB]" << std::endl;
  // Without a cache from the caller the manager makes one and owns it; the local pointer then
  // serves both cases.
  if (cache == nullptr)
  {
    _pOwnedMapCache = std::make_unique<CQRVMapCache>(_Map, MapCacheFolder::GetPath("map.bin"));
    cache = _pOwnedMapCache.get();
  }
  _nProvinceBorderTexture = AddMapTexture(folders, "/terrain/province_border.tga");
  _nProvinceBorderHardTexture = AddMapTexture(folders, "/terrain/province_border_hard.tga");
  _nCountryBorderTexture = AddMapTexture(folders, "/terrain/country_border.tga");
  _nCountryBorderHardTexture = AddMapTexture(folders, "/terrain/country_border_hard.tga");
  _nDiagBorderTexture = AddMapTexture(folders, "/terrain/diag_border.tga");
  _nDiagBorderHardTexture = AddMapTexture(folders, "/terrain/diag_border_hard.tga");
  // Asked before the building starts, because CreateTimeFile at the end of loading may change the
  // answer.
  _bMapChanged = _Map.NeedsUpdate();
  // Sets the grid size and _pMapCache, which the steps below rely on.
  PrepareBuild(*cache);

  Log(__FILE__, __LINE__, LOG_SETUP) << "Creating province collision data." << std::endl;
  auto start = std::chrono::steady_clock::now();
  CreateProvinces();
  Log(__FILE__, __LINE__, LOG_SETUP) << "Finished creating province collision data." << std::endl;
  Log(__FILE__, __LINE__, LOG_TIMING) << "Province collision meshes <" << SecondsSince(start) << ">" << std::endl;
  Log(__FILE__, __LINE__, LOG_MEMORY) << "[RAM usage] Province collision meshes [" << UsedRamKB() << " KB]"
                                      << std::endl;

  ShowLoadText("CREATING_THE_WORLD", CString(), true);
  start = std::chrono::steady_clock::now();
  CreateMeshes();
  Log(__FILE__, __LINE__, LOG_TIMING) << "Creating the world <" << SecondsSince(start) << ">" << std::endl;
  Log(__FILE__, __LINE__, LOG_MEMORY) << "[RAM usage] CreateMesh() [" << UsedRamKB() << " KB]" << std::endl;
  CreateProvinceTexts();
  CreateProvinceTextsGfxData();
  // The border bitmap is filled beside the trees: neither reads what the other writes.
  _pBorderManager = std::make_unique<CBorderManager>(&_Graphics, _Map, *_pMapCache, CBorderManager::FILL_ALONGSIDE);
  start = std::chrono::steady_clock::now();
  CreateProvinceTrees();
  Log(__FILE__, __LINE__, LOG_TIMING) << "Creating the trees <" << SecondsSince(start) << ">" << std::endl;
  // The fill runs alongside the tree building and must be finished before the river manager gets
  // the border manager.
  _pBorderManager->WaitForFill();
  _pRiverManager = std::make_unique<CRiverManager>(&_Graphics, _Map, *_pMapCache, _pBorderManager.get());

  LoadEffects();

  ShowLoadText("MAP_PROPERLY_INIT");
  _Map.CreateTimeFile();
  // Comes after the river manager has been built from the cache, since the river starts are gone
  // from here on.
  _pMapCache->FreeRiverStarts();
  Log(__FILE__, __LINE__, LOG_MEMORY) << "Used RAM after World is created [" << UsedRamKB() << " KB]" << std::endl;
}

void CProvinceManager::LoadEffects()
{
  CDirectorySettings const* directories = CDirectorySettings::AccessInstance();
  // Picks between the mod's and the original's FX file by GetCorrectFileName. Without directory
  // settings the path is relative to the local gfx folder.
  auto file = [directories](char const* name) {
    CString const part = CString("\\FX\\") + name;
    if (directories == nullptr)
      return CString("gfx") + part;
    return CDirectorySettings::GetCorrectFileName(directories->GetModDirectory(CDirectorySettings::GFX),
                                                  directories->GetOriginalDirectory(CDirectorySettings::GFX), part);
  };
  CEffectHandler& effects = _Graphics.GetEffectHandler();
  Windows::IDirect3DDevice9* device = _Graphics.GetDevice();
  CEffectHandler const& lookup = effects;
  // Clears the handles of an earlier load. An effect that fails to load then leaves its handles at
  // their defaults instead of pointing into an old effect.
  _Effects = SEffects();
  _Effects.terrain = lookup.GetEffect(effects.AddEffect(file("terrain_2_0.fx"), CString("MapTerrainEffect"), device));
  _Effects.mapObject = lookup.GetEffect(effects.AddEffect(file("mapobject.fx"), CString("MapObjectEffect"), device));
  _Effects.water = lookup.GetEffect(effects.AddEffect(file("water.fx"), CString("MapWaterEffect"), device));
  // Parameter and technique handles belong to the effect they were asked from, so they are looked
  // up again whenever the effects are loaded.
  if (Windows::ID3DXEffect* e = _Effects.terrain)
  {
    _Effects.view = e->GetParameterByName(nullptr, "ViewMatrix");
    _Effects.projection = e->GetParameterByName(nullptr, "ProjectionMatrix");
    _Effects.world = e->GetParameterByName(nullptr, "WorldMatrix");
    _Effects.worldViewProjection = e->GetParameterByName(nullptr, "WorldViewProjectionMatrix");
    _Effects.lightDirection = e->GetParameterByName(nullptr, "LightDirection");
    _Effects.terrainGraphical = e->GetTechniqueByName("TerrainShader_Graphical");
    _Effects.terrainGeneral = e->GetTechniqueByName("TerrainShader_General");
    _Effects.beachGraphical = e->GetTechniqueByName("BeachShader_Graphical");
    _Effects.beachGeneral = e->GetTechniqueByName("BeachShader_General");
    _Effects.pti = e->GetTechniqueByName("PTIShader");
    _Effects.tree = e->GetTechniqueByName("TreeShader");
  }
  if (Windows::ID3DXEffect* e = _Effects.mapObject)
    _Effects.mapObjectTechnique = e->GetTechniqueByName("MapObjectShader");
  if (Windows::ID3DXEffect* e = _Effects.water)
  {
    _Effects.water20 = e->GetTechniqueByName("WaterShader_2_0");
    _Effects.water11 = e->GetTechniqueByName("WaterShader_1_1");
    _Effects.waterTime = e->GetParameterByName(nullptr, "Time");
    _Effects.waterWorldViewProjection = e->GetParameterByName(nullptr, "WorldViewProjectionMatrix");
    _Effects.waterCamera = e->GetParameterByName(nullptr, "CameraPosition");
    _Effects.waterLight = e->GetParameterByName(nullptr, "LightDirection");
  }
}

// Quads are numbered row by row: with 10 quads to a row, quad 23 is column 3 of row 2. Right and
// bottom are exclusive and clipped to the map.
void CProvinceManager::QuadRectangle(int quad, int& left, int& top, int& right, int& bottom, int& cx, int& cy) const
{
  left = _nQuadWidth * (quad % _nQuadsX);
  top = _nQuadHeight * (quad / _nQuadsX);
  // The centre comes from the full quad size even where the edge is clipped. UpdateQuadVisibility
  // places quads by the same centre, so the two must stay alike.
  cx = left + _nQuadWidth / 2;
  cy = top + _nQuadHeight / 2;
  right = std::min(left + _nQuadWidth, _Map.GetWidth());
  bottom = std::min(top + _nQuadHeight, _Map.GetHeight());
}

// Returns whether a new pass was made. False means the camera stands exactly where it did, and
// quads, matrices and flags from the last pass still hold.
bool CProvinceManager::UpdateQuadVisibility(CQRVCamera const& camera, CDisplayWindow* window)
{
  CVector2<float> const position = camera.Get2dPosition();
  if (position == _LastCameraPosition && camera.GetHeight() == _vLastCameraHeight)
    return false;
  // Counts passes and not frames, so quads do not age while the camera stands still.
  ++_nVisibilityPasses;
  int const halfWidth = camera.GetCullingWidth() / 2, halfHeight = camera.GetCullingHeight() / 2;
  float const mapWidth = static_cast<float>(_Map.GetWidth());
  std::vector<int> visible, spilled;
  for (int i = 0; i < GetNumQuads(); ++i)
  {
    SProvincesQuad& quad = _pQuads[static_cast<std::size_t>(i)];
    quad.inFrustum = false;
    float dx = static_cast<float>(_nQuadWidth * (i % _nQuadsX) + _nQuadWidth / 2) - position.x;
    float const dz = static_cast<float>(_nQuadHeight * (i / _nQuadsX) + _nQuadHeight / 2) - position.y;
    // With a half height of 200 the window runs from -170 to 230. This axis has no wrapping.
    if (static_cast<float>(CULLING_Z_OFFSET - halfHeight) < dz && dz < static_cast<float>(halfHeight + CULLING_Z_OFFSET))
    {
      // The other two cases catch quads seen across the seam. On a map 5000 wide with a half width
      // of 400, a camera at 100 and a quad at 4900 give 4800, which is above 4600, so the quad is
      // drawn at -200. The mirrored case turns -4800 into 200.
      if (static_cast<float>(-halfWidth) < dx && dx < static_cast<float>(halfWidth))
        quad.inFrustum = true;
      else if (dx > mapWidth - static_cast<float>(halfWidth))
        quad.inFrustum = true, dx -= mapWidth;
      else if (dx < static_cast<float>(halfWidth) - mapWidth)
        quad.inFrustum = true, dx += mapWidth;
    }
    // Out of view it stands where its copy nearest the camera would: drawn for a neighbour's
    // provinces across the seam, it lies beside that neighbour.
    if (!quad.inFrustum && dx > mapWidth / 2.0f)
      dx -= mapWidth;
    else if (!quad.inFrustum && dx < -mapWidth / 2.0f)
      dx += mapWidth;
    if (quad.inFrustum)
    {
      visible.push_back(i);
      spilled.insert(spilled.end(), quad.neighbourQuads.begin(), quad.neighbourQuads.end());
    }
    quad.world = Translation(dx, dz);
    // The inverse of a pure translation is its negation, so no general matrix inversion is needed.
    quad.inverseWorld = Translation(-dx, -dz);
  }
  // A quad drawn for its neighbour's provinces counts as visible, whatever its own place.
  for (int q : spilled)
    if (q >= 0 && q < GetNumQuads())
      _pQuads[static_cast<std::size_t>(q)].inFrustum = true;
  // A province listed in several quads is in view when any of them is.
  for (int i = 0; i < GetNumQuads(); ++i)
    for (CProvinceInterface* province : _pQuads[static_cast<std::size_t>(i)].provinces)
      if (province->GetProvinceObject() != nullptr)
        province->GetProvinceObject()->SetInFrustum(false);
  // Needs its own loop after all flags are cleared. In a combined loop, a later quad out of view
  // would clear a province that an earlier visible quad had just marked.
  for (int i = 0; i < GetNumQuads(); ++i)
  {
    SProvincesQuad const& quad = _pQuads[static_cast<std::size_t>(i)];
    if (quad.inFrustum)
      for (CProvinceInterface* province : quad.provinces)
        if (province->GetProvinceObject() != nullptr)
          province->GetProvinceObject()->SetInFrustum(true);
  }
  visible.insert(visible.end(), spilled.begin(), spilled.end());
  // Sorting serves both the removal of duplicates and the binary search below. A quad can be in
  // view itself and also be listed by several neighbours.
  std::sort(visible.begin(), visible.end());
  visible.erase(std::unique(visible.begin(), visible.end()), visible.end());
  // Names of quads that left the view give up their slots while the camera is well below its
  // ceiling (higher up the view holds so many quads that names would only churn).
  if (camera.GetHeight() < static_cast<float>(camera.GetMaxHeight() - 30))
    for (int q : _VisibleQuads)
      if (!std::binary_search(visible.begin(), visible.end(), q))
        FreeQuadTexts(q);
  // Replaced after the names are freed, because that loop compares the previous list with the new
  // one.
  _VisibleQuads.assign(visible.begin(), visible.end());
  _nQuadsRendered = 0;
  for (int q : _VisibleQuads)
  {
    SProvincesQuad& quad = _pQuads[static_cast<std::size_t>(q)];
    BuildQuadTerrain(q);
    // Stamped before DropStaleTerrain runs, so the quads in view carry the current pass number by
    // then.
    quad.lastInView = _nVisibilityPasses;
    ++_nQuadsRendered;
    quad.worldViewProjection = window != nullptr ? quad.world * window->GetCamera().GetViewMatrix() *
                                                       window->GetCamera().GetProjectionMatrix()
                                                 : quad.world;
  }
  DropStaleTerrain();
  _LastCameraPosition = position;
  _vLastCameraHeight = camera.GetHeight();
  return true;
}

void CProvinceManager::OnLostDevice()
{
  // Names and trees hold device data that does not survive a lost device; OnResetDevice makes both
  // again.
  ReleaseProvinceTextsGfxData();
  ReleaseProvinceTreesGfxData();
}

void CProvinceManager::OnResetDevice()
{
  // The device can be reset before the meshes exist, as this object registers in its constructor.
  // There is nothing to make again then.
  if (_pQuads != nullptr)
  {
    CreateProvinceTextsGfxData();
    CreateProvinceTreesGfxData();
  }
  // A height the camera does not have makes the next UpdateQuadVisibility run in full even if the
  // camera has not moved, and with it ObjectPass.
  _vLastCameraHeight = 0.0f;
}

// Brings a camera-relative x into one map width, from 400 west of the camera eastward. On a map
// 5000 wide, 4800 becomes 5200, then 200, and returns -200.
float CProvinceManager::WrapObjectX(float dx, float mapWidth)
{
  // Written as a negation so that a width that is not a number is caught as well. Zero would make
  // fmod return no number.
  if (!(mapWidth > 0.0f) || !std::isfinite(dx))
    return dx;
  // One fmod however far the anchor lies: x + 400 into [0, width). A map narrower than 800
  // centres its band on the camera instead, or its objects would all lie west of the view.
  float const west = std::min(400.0f, mapWidth / 2.0f);
  // fmod keeps the sign of its first argument, hence the correction below: -4700 gives -4300, then
  // 700, and returns 300.
  float x = std::fmod(dx + west, mapWidth);
  if (x < 0.0f)
    x += mapWidth;
  return x - west;
}

// Does nothing until the quads exist. The force flag is for changes that need a new object pass
// under a still camera.
void CProvinceManager::Update(CQRVCamera const& camera, CDisplayWindow* window, bool force)
{
  _bObjectPass = false;
  _nInterfaceUpdates = 0;
  if (_pQuads == nullptr)
    return;
  // Comes first because it sets the province flags that ObjectPass reads at the end of the frame.
  bool const moved = UpdateQuadVisibility(camera, window);
  // The border texture is refilled on the first frame after a device reset (the render pass
  // asks again; the second call of a frame finds nothing pending).
  if (_pBorderManager != nullptr)
    _pBorderManager->Update();
  if (_pViewsTextureManager != nullptr)
    _pViewsTextureManager->Update();
  // Trees and names follow the camera only near the ground.
  bool const zoomedOut = camera.GetHeight() >= CQRVGraphicalMap::CUTOFF_HEIGHT;
  if (!zoomedOut)
  {
    UpdateProvinceTrees();
    UpdateProvinceTexts();
  }
  for (std::size_t id = 1; id < _Provinces.size(); ++id)
  {
    CProvinceInterface* province = _Provinces[id];
    if (province == nullptr || province->GetTemplate() == nullptr ||
        province->GetTemplate()->GetVisibility() == VISIBILITY_UNDISCOVERED)
      continue;
    if (_pGraphicalMap != nullptr)
      province->Update(_Graphics, _ObjectSet, *_pGraphicalMap, zoomedOut);
    ++_nInterfaceUpdates;
  }
  // Runs after the province updates, so objects they made or deleted this frame are already
  // settled in the trees that the pass walks.
  if (moved || force)
    ObjectPass(camera, window);
}

void CProvinceManager::ObjectPass(CQRVCamera const& camera, CDisplayWindow* window)
{
  _bObjectPass = true;
  // The pass fills the lists anew, so entries of the last pass must go or objects would be listed
  // twice.
  if (_pGraphicalMap != nullptr)
    _pGraphicalMap->ClearVisibleLists();
  CVector2<float> const position = camera.Get2dPosition();
  float const mapWidth = static_cast<float>(_Map.GetWidth());
  // One flag per province id keeps a misplaced anchor from filling the log on every pass. The list
  // grows if provinces were added since.
  if (_LoggedAnchors.size() < _Provinces.size())
    _LoggedAnchors.resize(_Provinces.size(), false);
  for (std::size_t id = 1; id < _Provinces.size(); ++id)
  {
    CProvinceInterface* province = _Provinces[id];
    if (province == nullptr || province->GetTemplate() == nullptr || province->GetProvinceObject() == nullptr)
      continue;
    VISIBILITY const visibility = province->GetTemplate()->GetVisibility();
    // The mask tells the walk which children may show: none for an undiscovered province, those of
    // the lowest bit under fog of war, all bits otherwise.
    unsigned int const mask =
        visibility == VISIBILITY_UNDISCOVERED ? 0u : (visibility == VISIBILITY_FOG_OF_WAR ? 1u : ~0u);
    CGraphicalObject* object = province->GetProvinceObject();
    // Works on a copy. The relative matrix stays in map coordinates, so the offsets of successive
    // passes do not add up.
    CMatrix4<float> absolute = object->GetRelativeMatrix();
    float const anchor = absolute.m[3][0];
    // The negated range test also catches an anchor that is not a number, which would pass a plain
    // pair of comparisons.
    if (!(anchor >= 0.0f && anchor < mapWidth) && !_LoggedAnchors[id])
    {
      _LoggedAnchors[id] = true;
      Log(__FILE__, __LINE__, LOG_ERROR) << "Province " << id << " is anchored outside the map at x " << anchor
                                         << std::endl;
    }
    absolute.m[3][0] = WrapObjectX(anchor - position.x, mapWidth);
    absolute.m[3][2] -= position.y;
    object->SetAbsoluteMatrix(absolute);
    // The quad flag is tested first, so the object's own test against the window runs just for
    // provinces listed in a quad in view.
    bool const visible = object->GetInFrustum() && object->IsInFrustum(window);
    object->SetInFrustum(visible);
    if (visible)
      if (CGraphicsSet* set = object->GetGraphicsSet())
        set->AddToVisibleList(object);
    // Children are walked even when the province itself is out of view; the walk is told so
    // through the visible argument and gets the new parent matrix.
    if (object->GetChildLink() != nullptr)
      WalkTreeChildren_WrapMap(absolute, object->GetChildLink(), visible, mask);
  }
}
