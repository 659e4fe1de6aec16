#pragma once
// CProvinceManager builds the drawn world map's geometry while the map loads, and holds it
// for the render passes; a quad's terrain meshes, the bulk of it, wait until the quad first
// comes into view and go again when it has long been out of view. The map is cut into quads of 50 x 50 pixels; every quad keeps its
// geometry relative to its centre, so the map can be drawn around the camera and wrap east to
// west. A quad holds the terrain vertices of the land provinces whose origin lies in it (four
// a pixel, corners at the map cache's heights), one index list per terrain type, one per
// province, one for the pixels on a border between two provinces of one kind, the shore strips
// where land meets water, the surface over the pixels left off the map, and the decoration
// models scattered over its terrain.
//
// A province is meshed whole in the quad of its origin, even where it reaches into others;
// a quad whose provinces reach more than 20 pixels into the quad beside it is listed there,
// so drawing that neighbour draws this quad too.
//
// The build reads neighbours, corners and the water mask through checked accessors: x wraps
// across the seam, rows above and below the map are water of no province. Index lists grow as
// needed; a quad with more than 65,536 vertices gets 32-bit province and border indices.
//
// `_Provinces` is indexed by province id: entry 0 and the entry of a land province without
// pixels are null.

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/foundation/array.h"
#include "engine/foundation/matrix.h"
#include "engine/foundation/random.h"
#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"
#include "engine/graphics/lostdeviceinterface.h"
#include "engine/graphics/primitivescontainer.h"
#include "game/map/pixel.h"
#include "game/worldmap/beachmanager.h"
#include "game/worldmap/trianglemesh.h"

class CBitmapFont;
class CBorderManager;
class CMapPoint;
class CDisplayWindow;
class CFont;
class CQRVGraphicalMap;
class CRiverManager;
class CViewsTextureManager;
class CGraphicsSet;
class CMap;
class CProvinceInterface;
class CProvinceTemplate;
class CQRVCamera;
class CQRVGraphics;
class CQRVMapCache;
class CTerrain;
namespace Windows {
struct IDirect3DDevice9;
struct IDirect3DBaseTexture9;
struct ID3DXEffect;
}
class CCamera;
class CGraphicalObject;

// Places a chain of attached objects and their children on the wrapped map: each object's
// absolute matrix is its local matrix times the parent's, its in-frustum flag is set, and
// when it is in the frustum and its render mask meets the given one it is tinted (grey for the
// fog mask 1, white otherwise) and listed in its graphics set. Mask 0 lists nothing.
void WalkTreeChildren_WrapMap(CMatrix4<float> const& parent, CGraphicalObject* first, bool inFrustum,
                              unsigned int renderMask);

// The water pass's time: minus the clock's seconds, wrapped once into (-100, 0].
float WaterTime(double seconds);
// The water's opacity at a camera height: a ramp from 0.4 at 0 to 4.5 at 300, held within
// 0.6 and 0.9.
float WaterAlpha(float cameraHeight);

// The terrain vertex: position, normal, the cell of the terrain-edge atlas, the province texel.
struct SProvinceVertex
{
  float x, y, z;
  float nx, ny, nz;
  float u0, v0;
  float u1, v1;
};
static_assert(sizeof(SProvinceVertex) == 40);
constexpr unsigned int PROVINCE_VERTEX_FORMAT = 0x212;

// Water and trees; their constructors leave the fields unset.
struct SProvinceWaterVertex
{
  float x, y, z;
  float u0, v0;
  float u1, v1;
};
static_assert(sizeof(SProvinceWaterVertex) == 28);
constexpr unsigned int PROVINCE_WATER_VERTEX_FORMAT = 0x202;

// A tree's corner: its place, its texture coordinates (which layer and season: its colour), and
// its offset from the tree's middle, along which the tree shrinks as it fades out.
struct SProvinceTreeVertex
{
  float x, y, z;
  float u, v;
  float dx, dz;
};
static_assert(sizeof(SProvinceTreeVertex) == 28);
constexpr unsigned int PROVINCE_TREE_VERTEX_FORMAT = 0x202;

// Shore strips and decoration models: position, normal, one coordinate pair.
struct SShoreVertex
{
  float x, y, z;
  float nx, ny, nz;
  float u, v;
};
static_assert(sizeof(SShoreVertex) == 32);
constexpr unsigned int SHORE_VERTEX_FORMAT = 0x112;

// The surface over pixels left off the map: position only.
constexpr unsigned int PTI_VERTEX_FORMAT = 0x002;
constexpr int PTI_VERTEX_SIZE = 12;

// The pixels of one province that share one terrain type within one quad.
struct STerrainPoint
{
  // Which corner of the pixel square is left out, from the pixel's corner-cut flags.
  enum PIXEL_TYPE : int
  {
    WHOLE = 0,
    NO_LOWER_RIGHT = 1,
    NO_LOWER_LEFT = 2,
    NO_UPPER_RIGHT = 3,
    NO_UPPER_LEFT = 4,
  };

  CArray<CPixel> pixels;                  // absolute map pixels
  CArray<CVector3<float>> positions;      // (x, 0, y) relative to the province's mean pixel
  CArray<unsigned int> edgeMasks;         // terrain-edge mask per pixel
  CVector3<float> offset;                 // mean pixel - quad centre, (x, 0, y)
  unsigned int provinceId = 0;
  CArray<PIXEL_TYPE> pixelTypes;
};

// The corner a pixel leaves out: flag 2 first, then 8, 4 and 1.
STerrainPoint::PIXEL_TYPE PixelTypeOf(unsigned int cornerFlags);

// Terrain-edge mask bits: the neighbour on that side has another terrain.
constexpr unsigned int EDGE_RIGHT = 1, EDGE_UP = 2, EDGE_LEFT = 4, EDGE_DOWN = 8;

// One placed decoration model.
struct SOneMapObject
{
  int model = 0;           // index into the manager's decoration meshes
  CMatrix4<float> matrix;  // quad-local placement: rotation about y, then translation
};

// One shore piece: the land pixel and the side or corner where the water lies.
struct SBeachPiece
{
  // 0 right, 1 left, 2 below, 3 above, 4 lower right, 5 lower left, 6 upper right, 7 upper left.
  CPixel pixel;
  int kind = 0;
  int provinceId = 0;
};

// The shore pieces of one quad and the buffer sizes they need: a side strip is 4 vertices
// and 6 indices, a corner piece 3 and 3.
struct SBeachPieces
{
  int vertexTotal = 0;
  int indexTotal = 0;
  std::vector<SBeachPiece> pieces;

  void Add(CPixel const& pixel, int kind, int provinceId);
};

// The coast tests of one land pixel: appends its shore pieces and its wave pieces (in the
// order of the sides below, above, right, left, then the corners upper left, upper right,
// lower left, lower right) and answers how many shore pieces it added.
int AddCoastPieces(CQRVMapCache const& cache, int x, int y, int provinceId, SBeachPieces& pieces,
                   std::vector<SWavePiece>& waves);
// The shore strips of a quad centred at (cx, cy) into its beach container (32-bit indices);
// nothing when there are no pieces. False when the device refused the buffers.
bool WriteShoreGeometry(Windows::IDirect3DDevice9* device, CQRVMapCache const& cache, SBeachPieces const& pieces,
                        int cx, int cy, CPrimitivesContainer& container);

// A rectangle of map pixels a refresh covers: left, top, width and height.
struct SMapArea
{
  int left = 0, top = 0, width = 0, height = 0;

  bool operator==(SMapArea const&) const = default;
};

// A tree buffer: the quad whose trees it holds (-1: free, to be filled again) and, per tree
// type, the first vertex and the vertex count of that type's trees in it.
struct STreeQuad
{
  int quad = -1;
  std::vector<int> firstVertex;
  std::vector<int> vertexCount;
};

// A province's name on the map: its letters (built when it holds a slot), its place relative
// to the centre of its quad (x, ground height, map y), the turn of its baseline and its size.
// Shown once the player knows the province.
struct SProvinceText
{
  SProvinceText() : glyphs(false, CPrimitivesContainer::TRIANGLE_LIST) {}
  SProvinceText(SProvinceText const&) = delete;
  SProvinceText& operator=(SProvinceText const&) = delete;

  CPrimitivesContainer glyphs;  // XYZ + TEX1, PROVINCE_TEXT_VERTICES, dynamic
  CString name;
  int provinceId = 0;
  bool shown = true;
  int slot = -1;
  CVector3<float> position;
  float rotation = 0.0f;
  float scale = 1.0f;
};

// One of the slots whose names are built; the name fades in from the time it was taken.
struct SProvinceTextSlot
{
  bool used = false;
  int alpha = 0;
  float startTime = 0.0f;
  SProvinceText* text = nullptr;
};

struct SProvincesQuad
{
  SProvincesQuad();
  SProvincesQuad(SProvincesQuad const&) = delete;
  SProvincesQuad& operator=(SProvincesQuad const&) = delete;

  std::vector<CProvinceInterface*> provinces;  // whose origin lies here, in id order
  std::vector<std::unique_ptr<CPrimitivesContainer>> provinceIndices;  // one per entry of provinces
  std::vector<int> provinceIds;  // the id whose triangles the container at that position holds; 0 none
  bool inFrustum = false;
  CMatrix4<float> absoluteWorld;  // translation to the quad centre
  CMatrix4<float> world, inverseWorld, worldViewProjection;
  // The terrain meshes: built when the quad first comes into view, dropped when it has been out
  // of view longest (CProvinceManager::BuildQuadTerrain). Indices are 16-bit while the quad's
  // vertices allow.
  std::vector<std::unique_ptr<CPrimitivesContainer>> terrainIndices;  // one per terrain type
  CPrimitivesContainer vertices;       // SProvinceVertex
  CPrimitivesContainer borderIndices;  // the pixels on a border between two provinces of one kind
  bool terrainBuilt = false;
  int lastInView = 0;  // the visibility pass that last had the quad in view
  // Per entry of provinces: a land province's pixels relative to its mean pixel, kept for the
  // terrain build (the map drops its own lists after the load) where its picking object does
  // not hold them all (pixels left off the map); empty for the others.
  std::vector<std::vector<CPixel>> landPixels;
  CPrimitivesContainer beach;          // shore strips
  CPrimitivesContainer spare;          // made managed, never filled
  CPrimitivesContainer pti;            // the surface over pixels left off the map
  std::vector<SOneMapObject> mapObjects;
  int treeCount = 0;
  // Trees: local province number (in order of first tree) -> province id; per tree type and
  // local province the trees' positions (x and z from the quad centre, ground height as y)
  // and classes (4 - the pixel's tree density).
  std::map<int, int> treeLookup;
  std::vector<std::vector<std::vector<CVector3<float>>>> treePositions;
  std::vector<std::vector<std::vector<int>>> treeClasses;
  std::vector<int> neighbourQuads;  // quads whose provinces reach into this one
  std::deque<SProvinceText> texts;  // the names placed in this quad; records never move
};

// Names: the slot table's size, a name's vertices and the fade rate in alpha a second.
constexpr int PROVINCE_TEXT_SLOTS = 300;
constexpr int PROVINCE_TEXT_VERTICES = 300;
constexpr float PROVINCE_TEXT_FADE_RATE = 170.0f;
// The name as lettered: one of more than 50 characters shows its first 49.
CString ProvinceNameAsDrawn(CString const& name);
// Raises the alpha of every slot in use that is not yet opaque: 170 a second since it was taken.
void FadeProvinceTextSlots(std::vector<SProvinceTextSlot>& slots, float now);
// Gives the first shown name without a slot, of the visible quads in order, the lowest free
// slot: opaque at once when textsChanged (which is then cleared), else from alpha 0. The slot
// taken, or -1 when every name in view holds one or every slot is in use.
int TakeProvinceTextSlot(SProvincesQuad* quads, std::deque<int> const& visibleQuads,
                         std::vector<SProvinceTextSlot>& slots, float now, bool& textsChanged);
// Frees the slot a name holds, if it holds one.
void FreeProvinceTextSlot(SProvinceText& text, std::vector<SProvinceTextSlot>& slots);

// Trees: 16 buffers in turn for the quads in view; a template of 100 turned trees that every
// buffer repeats, each a low six-sided cone: the crown's tip over the foot's rim.
constexpr int TREE_BUFFERS = 16;
constexpr int TREE_TEMPLATE_TREES = 100;
constexpr int TREE_SIDES = 6;
constexpr int TREE_VERTICES = 1 + TREE_SIDES;
// The tip and the rim each take a colour a season: the mean of the opaque texels of the crown's
// and the foot's slice of the tree type's texture (rows of `pitch` bytes, B G R A), in the order summer foot, summer crown,
// winter foot, winter crown; rgb in 0..1, a = 1. A slice with no opaque texel keeps the mean
// of the whole half, and a half with none a plain green.
struct STreeColours
{
  float rgba[4][4];
};
STreeColours TreeColours(unsigned char const* bgra, int width, int height, int pitch);
// The tree pass's fade at a camera height: 255 up to 30, falling to 31 at 100; 0 above 100
// (nothing is drawn). The trees are opaque; a faded tree covers this share of its ground.
int TreeAlpha(float cameraHeight);
// The template's trees, each turned by one draw of the generator.
std::vector<SProvinceTreeVertex> MakeTreeTemplate(CSimpleRandom& random);
// Places the trees of quad `quad` (of a grid quadsX wide) into its tree lists from the map's
// forest pixels, one draw of the generator for every candidate pixel. A terrain naming a tree
// type the definitions lack plants nothing and is logged once (remembered in `logged`).
// Answers the quad's tree count.
int PlaceQuadTrees(CMap const& map, CQRVMapCache const& cache, std::map<CString, int> const& treeIndexByName,
                   int quad, int quadsX, CSimpleRandom& random, SProvincesQuad& into,
                   std::set<CTerrain const*>& logged);
// Counts a quad's trees into a buffer's record, per tree type, leaving out hidden provinces;
// with vertices (room for every tree of the quad) also writes them: template tree n mod 100,
// moved to its place, its texture shifted to its class and, in winter, to the winter half.
// Answers the vertices the buffer holds.
int FillTreeBuffer(SProvincesQuad const& quad, int numTreeTypes, std::vector<SProvinceTreeVertex> const& treeTemplate,
                   std::function<bool(int)> const& hidden, std::function<bool(int)> const& winter, STreeQuad& buffer,
                   SProvinceTreeVertex* vertices);

class CProvinceManager : public CLostDeviceInterface
{
public:
  static constexpr int QUAD_SIZE = 50;
  // A province reaching further than this past its quad's side is drawn with the quad beside.
  static constexpr int SPILL_PIXELS = 20;

  CProvinceManager(CQRVGraphics& graphics, CMap& map, CGraphicsSet& objectSet, CGraphicsSet& arrowSet,
                   CGraphicsSet& provinceMeshSet);
  ~CProvinceManager() override;
  CProvinceManager(CProvinceManager const&) = delete;
  CProvinceManager& operator=(CProvinceManager const&) = delete;

  // Builds the world on the loading screen: the map data cache (the given one, else one of
  // its own in the map cache folder), the border textures, the shore manager, the province
  // objects and the terrain; then stamps the map's caches as current and drops the cache's
  // river starts. The cache must outlive the manager (quads build their terrain from it as
  // they come into view). The font is the loading screen's and not needed here.
  void Load(CFont* font, CQRVMapCache* cache = nullptr);
  CQRVMapCache* GetMapCache() const { return _pMapCache; }

  // The quad grid of the province bitmap, the map data cache the build reads (not owned) and
  // a fresh shore manager: what the load sets up before CreateProvinces and CreateMeshes.
  void PrepareBuild(CQRVMapCache& cache);

  // One province object and interface per id. Throws CFileException for a map with more ids
  // than the colour texture holds; an exception while making an object is logged and passed on.
  void CreateProvinces();
  // The terrain build of every quad but its terrain meshes (shore strips, the surface off the
  // map, decorations, coastal flags, waves). Throws CFileException when a decoration model
  // cannot be read.
  void CreateMeshes();
  // A quad's terrain meshes, from the map and the map data cache (which must outlive the
  // manager): built on first view, the same every time. Nothing when already built.
  void BuildQuadTerrain(int quad);
  // Gives back a quad's terrain meshes and its provinces' picking meshes.
  void ReleaseQuadTerrain(int quad);
  int GetBuiltTerrainQuads() const { return _nBuiltTerrainQuads; }
  // Built terrain meshes kept beyond those in view; past it the quads out of view longest go.
  static constexpr int KEPT_TERRAIN_QUADS = 256;
  void SetKeptTerrainQuads(int kept) { _nKeptTerrainQuads = kept; }

  CProvinceInterface* GetProvince(int id) const;
  // The province under a window point: the first land mesh of the visible quads the point's
  // ray hits, else the province of the ground pixel under it (x wraps once across the seam).
  // Null without a camera or outside the map; over a pixel left off the map also offMap =
  // true (offMap is otherwise left alone).
  CProvinceInterface* GetProvince(CVector2<float> const& point, CDisplayWindow* window, bool& offMap) const;
  CMap& GetMap() const { return _Map; }
  // The map camera picking and the frame work with; null until the map is given one (and
  // again after InitialiseFlags).
  void SetCamera(CQRVCamera const* camera) { _pQRVCamera = camera; }
  CQRVCamera const* GetCamera() const { return _pQRVCamera; }
  void SetGraphicalMap(CQRVGraphicalMap* map) { _pGraphicalMap = map; }
  std::vector<CProvinceInterface*> const& GetProvinces() const { return _Provinces; }
  // Starts the interface's primary colour at its template's definition colour and appends it
  // (null appends a null entry).
  void AddProvince(CProvinceInterface* province);
  void RemoveAllProvinces();
  // first + name when that file exists, else second + name, through the texture handler.
  int AddTexture(CString const& first, CString const& second, CString const& name);

  // The frame's visibility of the quads, run only when the camera moved or zoomed since the
  // last pass (or a device reset asked for one); true when it ran. A quad is visible when its
  // centre lies within the camera's culling window, across the seam too (its camera-relative
  // matrix then carries the wrapped offset); the quads on a visible quad's spill list are drawn
  // with it. The provinces listed in a quad are in the frustum exactly when it is visible.
  bool UpdateQuadVisibility(CQRVCamera const& camera, CDisplayWindow* window);
  // The frame's work before drawing: the quads' visibility (when the camera moved), the
  // managers' frame calls, the interfaces of the provinces the player knows, and, after a
  // visibility pass or when forced, the province objects and what hangs under them placed
  // around the camera and listed for drawing (undiscovered: nothing; under fog: only what
  // carries render-mask bit 1).
  void Update(CQRVCamera const& camera, CDisplayWindow* window, bool force);
  // Interface updates and object passes of the last Update.
  int GetInterfaceUpdates() const { return _nInterfaceUpdates; }
  bool DidObjectPass() const { return _bObjectPass; }

  // Map modes: one colour rule over every province interface from id 1; the colours reach
  // the screen with UpdateColorTexture.
  void SetCountryColors();
  void SetFrontendColors();
  void SetAllyColors();
  void SetReligionColors();
  void SetTradeColors();
  void SetEmpireColors();
  void UpdateColorTexture();
  CViewsTextureManager* GetViewsTextureManager() const { return _pViewsTextureManager.get(); }
  // The refresh after game changes. Mask bits: 1 borders; 2 borders and visibility; 4
  // borders, trees, visibility and name discovery; 8 trees; 16 winter. The list names the
  // provinces concerned: empty, led by -1 or longer than 100 ids, the whole map is refreshed
  // (the whole-map flag only when led by -1). Ids of no province are skipped and logged once.
  void UpdateMap(unsigned int mask, std::deque<int> const& provinces);
  // Starts the borders of a coming whole-map UpdateMap of that mask (-1 its only province) on
  // other threads; the update takes them.
  void PrepareWholeMapUpdate(unsigned int mask);
  // What the last refresh handed the borders: its mask, areas and whole-map flag.
  struct SBorderRefresh
  {
    unsigned int mask = 0;
    std::vector<SMapArea> areas;
    bool wholeMap = false;
    int count = 0;  // refreshes that reached the borders
  };
  SBorderRefresh const& GetLastBorderRefresh() const { return _LastBorderRefresh; }
  // The tree buffers by the quad each holds (the trees fill them).
  std::vector<STreeQuad>& AccessTreeQuads() { return _TreeQuads; }
  void ShowCities();
  void HideCities();
  void ShowTradeGoods();
  void HideTradeGoods();
  // Dresses every province with its controller's flag and its sprites; leaves the manager
  // without a camera until the map gives it one again.
  void InitialiseFlags(CQRVGraphicalMap& map);

  // The map-option bit that lets the decoration models be drawn.
  static constexpr unsigned int MAP_OBJECTS_OPTION = 1u << 6;
  // The effects of the passes, compiled from the graphics folder; a file that does not compile
  // leaves its passes out (logged by the effect handler).
  void LoadEffects();
  // The frame: the quads' visibility for the camera, then the terrain, the shore strips, the
  // surface off the map, the decoration models (below height 100 with the option bit 64) and
  // the water, for the visible quads only. mapMode 0 is the terrain look; seconds is the
  // clock the water moves by.
  void Render(CQRVCamera const& camera, CDisplayWindow* window, int mapMode, unsigned int options, bool simpleWater,
              double seconds);
  // The passes (the frame calls them in this order; the camera and window are the frame's).
  void RenderProvince();
  void RenderBeach();
  void RenderPTI();
  void RenderMapObjects();
  void RenderWater();
  // The province's triangles drawn again in the quad of its origin, 0.01 higher; with the
  // highlight a dark grey is added. False when the province is in no visible quad or has no
  // triangles.
  bool RenderOneProvince(int id, bool highlight);
  // The shadows of the near map's objects on the ground: the visible quads' shore strips and
  // terrain drawn once more, a hair higher, through the graphics' shadow receiver pass from the
  // object set's first light. Nothing when shadows are off or unavailable or the set has no
  // light.
  void RenderShadows(CQRVCamera const& camera, CDisplayWindow* window);
  void RenderProvinceShadow();
  // Quads the shadow pass drew this frame; -1 while it has not run since the frame began.
  int GetShadowQuadsDrawn() const { return _nShadowQuadsDrawn; }
  // The borders and the rivers (built by Load; null before) and the border pass.
  CBorderManager* GetBorderManager() const { return _pBorderManager.get(); }
  CRiverManager* GetRiverManager() const { return _pRiverManager.get(); }
  void RenderProvinceBorders();
  // The passes after the water: rivers, borders, waves (below height 100), water borders.
  void RenderOverlays(CQRVCamera const& camera, CDisplayWindow* window, unsigned int options);
  // The border textures of the last border pass: 1 soft, 2 hard, 0 none yet.
  int GetBorderTextureSet() const { return _nBorderTextureSet; }
  // Map-option bits of the borders, the rivers and the water borders.
  static constexpr unsigned int BORDERS_OPTION = 1u << 1, RIVERS_OPTION = 1u << 7, WATER_BORDERS_OPTION = 1u << 9;
  // The map light's direction (the terrain, decoration and water passes read it).
  void SetLightDirection(CVector3<float> const& direction) { _vLightDirection = direction; }
  // Draw calls of the last frame.
  int GetDrawCalls() const { return _nDrawCalls; }
  bool HasEffects() const { return _Effects.terrain != nullptr && _Effects.water != nullptr; }
  // Ascending, without repeats.
  std::deque<int> const& GetVisibleQuads() const { return _VisibleQuads; }
  int GetQuadsRendered() const { return _nQuadsRendered; }
  int GetVisibilityPasses() const { return _nVisibilityPasses; }
  // The names' and trees' vertex buffers go with the device; the next frame recomputes the
  // quads' visibility.
  void OnLostDevice() override;
  void OnResetDevice() override;

  // Province names. The records are built at load, one per province in the quad that lists
  // it; at most PROVINCE_TEXT_SLOTS names hold letters at a time and one more is built a
  // frame (UpdateProvinceTexts, below camera height 100).
  void CreateProvinceTexts();
  void CreateProvinceTextsGfxData();
  void ReleaseProvinceTextsGfxData();
  void UpdateProvinceTexts();
  // A moved name: every record of the province gives up its slot and takes the new place,
  // turn and size (the ground height from the map cache); the next name built is opaque at
  // once. Nothing for an unknown id.
  void SetProvinceTextPositionRotation(int id, CMapPoint const& point, float rotation, float scale);
  // The province's name record takes the new name; its letters change when it is next built.
  void ChangeProvinceName(int id, CString const& name);
  // The names of a quad give up their slots (the quad left the view).
  void FreeQuadTexts(int quad);
  void RenderText();
  std::vector<SProvinceTextSlot> const& GetTextSlots() const { return _TextSlots; }
  bool AreTextsChanged() const { return _bTextsChanged; }
  // Seconds of the names' clock, started with the manager.
  float GetTextClock() const;
  // The map font the names are lettered in ("tahoma_60"); null when the interface lacks it.
  CBitmapFont* GetNameFont() const { return _pNameFont; }

  // Trees: placed once at load from the manager's generator (after the decorations), drawn
  // from TREE_BUFFERS buffers that the quads in view fill in turn.
  void CreateProvinceTrees();
  void CreateProvinceTreesGfxData();
  void ReleaseProvinceTreesGfxData();
  void UpdateProvinceTrees();
  void RenderTree();
  int GetMaxTreesPerQuad() const { return _nMaxTreesPerQuad; }
  std::vector<SProvinceTreeVertex> const& GetTreeTemplate() const { return _TreeTemplate; }
  // Trees drawn by the last tree pass (vertices / 16); -1 when the pass drew nothing at all.
  int GetTreesDrawn() const { return _nTreesDrawn; }
  int GetTreeAlphaDrawn() const { return _nTreeAlphaDrawn; }
  // Map-option bits of the trees, the arrow set and the names.
  static constexpr unsigned int TREES_OPTION = 1u << 0, TEXTS_OPTION = 1u << 3, ARROWS_OPTION = 1u << 4;
  // The object pass's x of an anchor relative to the camera, wrapped once into
  // [-400, map width - 400].
  static float WrapObjectX(float dx, float mapWidth);

  int GetNumQuads() const { return _nQuadsX * _nQuadsY; }
  int GetQuadsX() const { return _nQuadsX; }
  int GetQuadsY() const { return _nQuadsY; }
  SProvincesQuad const& GetQuad(int index) const { return _pQuads[static_cast<std::size_t>(index)]; }
  SProvincesQuad& AccessQuad(int index) { return _pQuads[static_cast<std::size_t>(index)]; }
  int GetNumTerrains() const { return _nNumTerrains; }
  CArray<int> const& GetTerrainTextures() const { return _TerrainTextures; }
  CArray<int> const& GetTerrainOfColor() const { return _TerrainOfColor; }
  CArray<CString> const& GetMapObjectNames() const { return _MapObjectNames; }
  CArray<CPrimitivesContainer*> const& GetMapObjectMeshes() const { return _MapObjectMeshes; }
  int GetMapObjectTexture() const { return _nMapObjectTexture; }
  CBeachManager* GetBeachManager() const { return _pBeachManager.get(); }
  CSimpleRandom& GetRandom() { return _Random; }
  // Land pixels the build passed over because no terrain claims them.
  int GetPixelsWithoutTerrain() const { return _nPixelsWithoutTerrain; }

private:
  // The data folders of the map: base, mod and the mod's action.
  struct SFolders
  {
    CString base, mod;
    int action = 0;
  };
  SFolders GetMapFolders() const;
  // The file of a folder-relative name ("/terrain/..."), the mod's where it extends the base.
  CString GetMapFile(SFolders const& folders, CString const& name) const;
  int AddMapTexture(SFolders const& folders, CString const& name);

  void LoadTextures(SFolders const& folders);
  void LoadMapObjectModels(SFolders const& folders);
  // What the load reads of one quad: made on the load workers from the map and the cache alone,
  // then put in place in quad order (the decorations' draws, the device's buffers, the flags,
  // the log), so the build does not depend on the number of workers.
  struct SQuadScan
  {
    std::optional<CTriangleMesh> surfaceOffMap;  // of the pixels off the map, if any
    int pixelsOffMap = 0;
    std::vector<CPixel> decorationPixels;        // where a terrain may stand a map object, x-major
    SBeachPieces shore;
    std::vector<SWavePiece> waves;
    std::vector<CProvinceTemplate*> coastal;     // the provinces the coast tests found coastal
    int pixelsWithoutTerrain = 0;
    std::vector<std::pair<CPixel, int>> loggedWithoutTerrain;  // the first ones and their province
  };
  void ScanQuadDecorations(int quad, SQuadScan& scan) const;
  void ScanQuadShore(std::vector<CProvinceInterface*> const& bucket, SQuadScan& scan) const;
  void CreatePTI(int quad, SQuadScan const& scan);
  void CreateMapObjects(int quad, SQuadScan const& scan);
  // The terrain lists of one land province, by terrain slot.
  void AddLandProvince(int quad, CProvinceTemplate& province, std::span<CPixel const> pixels,
                       std::vector<CArray<STerrainPoint>>& points);
  // The pixels of the j-th province of a quad, relative to its mean pixel (see landPixels).
  std::span<CPixel const> LandPixels(SProvincesQuad const& quad, std::size_t j) const;
  // Drops the terrain meshes of the quads out of view longest while more than the kept number
  // are built besides the visible ones.
  void DropStaleTerrain();
  void WriteTerrainBuffers(int quad, std::vector<CArray<STerrainPoint>> const& points);
  void ClearCreatePrimitivesFromPoint(int provinces);
  void CreatePrimitivesFromPoint(uint32_t* terrainIndices, int& terrainIndexCount, SProvinceVertex* vertices,
                                 int& vertexCount, STerrainPoint const& point, std::vector<uint32_t>& borderIndices);
  // The terrain-edge mask of (x, y) against a terrain.
  unsigned int EdgeMask(int x, int y, CTerrain const* terrain) const;
  // The owner of a pixel: x wraps, -1 for no province and outside the map in y.
  int ProvinceAt(int x, int y) const;
  void ShowLoadText(char const* key, CString const& suffix = CString(), bool nextScreen = false);
  // A progress frame of a loading step: drawn only once a display refresh has passed since the
  // last loading frame, as one drawn sooner would not stay up for a whole refresh.
  void ShowLoadProgress(char const* key, CString const& suffix);
  // The quad rectangle cut at the map's edges, and the uncut quad's centre.
  void QuadRectangle(int quad, int& left, int& top, int& right, int& bottom, int& cx, int& cy) const;
  // One colour rule over the interfaces.
  void ApplyColourRule(int rule);
  // The border manager's share of a refresh.
  void RefreshBorders(unsigned int mask, std::vector<SMapArea> const& areas, bool wholeMap);
  void ObjectPass(CQRVCamera const& camera, CDisplayWindow* window);

  CQRVGraphics& _Graphics;
  CMap& _Map;
  CGraphicsSet& _ObjectSet;
  CGraphicsSet& _ArrowSet;
  CGraphicsSet& _ProvinceMeshSet;
  std::vector<CProvinceInterface*> _Provinces;  // owned; by id

  int _nNumTerrains = 0;
  CArray<int> _TerrainTextures;
  CArray<int> _TerrainOfColor;
  std::unordered_map<CTerrain const*, int> _TerrainIndex;  // a terrain's place in the terrain list
  int _nBaseTexture = -1, _nColorMapTexture = -1, _nStripesTexture = -1, _nWaterColorMapTexture = -1,
      _nTerrainAlphaTexture = -1;
  int _nNumTreeTypes = 0;
  CArray<int> _TreeTextures;
  std::vector<STreeColours> _TreeColours;
  std::map<CString, int> _TreeIndexByName;
  int _nNumMapObjectKinds = 0;
  int _nMapObjectTexture = -1;
  CArray<CString> _MapObjectNames;
  CArray<CPrimitivesContainer*> _MapObjectMeshes;  // owned
  std::map<CString, int> _MapObjectIndexByName;
  int _nWaterBlurTexture = -1, _nNoiseTexture = -1, _nWaterTexture = -1;

  int _nQuadsX = 0, _nQuadsY = 0;
  int _nQuadWidth = QUAD_SIZE, _nQuadHeight = QUAD_SIZE;
  std::unique_ptr<SProvincesQuad[]> _pQuads;

  // "/terrain/province_border.tga", "_hard", country, country hard, diagonal, diagonal hard.
  int _nProvinceBorderTexture = -1, _nProvinceBorderHardTexture = -1, _nCountryBorderTexture = -1,
      _nCountryBorderHardTexture = -1, _nDiagBorderTexture = -1, _nDiagBorderHardTexture = -1;
  bool _bMapChanged = false;  // the map's caches were stale when the load began
  std::unique_ptr<CQRVMapCache> _pOwnedMapCache;  // the cache Load made, if it made one

  std::unique_ptr<CBeachManager> _pBeachManager;
  std::unique_ptr<CBorderManager> _pBorderManager;
  std::unique_ptr<CRiverManager> _pRiverManager;
  int _nBorderTextureSet = 0;
  CSimpleRandom _Random;  // the map's own generator, seeded 42: decoration first, then trees
  CQRVMapCache* _pMapCache = nullptr;  // not owned
  std::chrono::steady_clock::time_point _LastLoadFrame;  // when ShowLoadText last drew

  // Frame state: the visible quads, the camera of the last visibility pass (0 height forces
  // a pass), the quads the pass made visible and the passes run.
  std::deque<int> _VisibleQuads;
  CVector2<float> _LastCameraPosition;
  float _vLastCameraHeight = 0.0f;
  int _nQuadsRendered = 0;
  int _nVisibilityPasses = 0;
  int _nInterfaceUpdates = 0;
  bool _bObjectPass = false;
  std::vector<bool> _LoggedAnchors;  // by id: an anchor outside the map was logged
  std::set<int> _LoggedRefreshIds;  // refresh ids of no province already logged

  CQRVGraphicalMap* _pGraphicalMap = nullptr;
  std::unique_ptr<CViewsTextureManager> _pViewsTextureManager;
  std::vector<STreeQuad> _TreeQuads;
  SBorderRefresh _LastBorderRefresh;

  // Names.
  std::vector<SProvinceTextSlot> _TextSlots;
  bool _bTextsChanged = false;
  CBitmapFont* _pNameFont = nullptr;  // the graphics owner's
  double _fClockStart = 0.0;          // system seconds when the manager was made
  // Trees.
  int _nMaxTreesPerQuad = 0;
  std::vector<SProvinceTreeVertex> _TreeTemplate;
  std::vector<std::unique_ptr<CPrimitivesContainer>> _TreeBuffers;
  CPrimitivesContainer _TreeIndices{true, CPrimitivesContainer::TRIANGLE_LIST};
  std::set<CTerrain const*> _LoggedTreeTerrains;  // terrains naming no tree type, told once
  int _nTreesDrawn = -1;
  int _nTreeAlphaDrawn = 0;

  // The passes' effects, their techniques and the handles of the parameters they declare.
  struct SEffects
  {
    Windows::ID3DXEffect* terrain = nullptr;  // owned by the effect handler
    Windows::ID3DXEffect* mapObject = nullptr;
    Windows::ID3DXEffect* water = nullptr;
    char const *view = nullptr, *projection = nullptr, *world = nullptr, *worldViewProjection = nullptr,
               *lightDirection = nullptr;
    char const *terrainGraphical = nullptr, *terrainGeneral = nullptr, *beachGraphical = nullptr,
               *beachGeneral = nullptr, *pti = nullptr, *tree = nullptr;
    char const* mapObjectTechnique = nullptr;
    char const *water20 = nullptr, *water11 = nullptr, *waterTime = nullptr, *waterWorldViewProjection = nullptr,
               *waterCamera = nullptr, *waterLight = nullptr;
  };
  Windows::IDirect3DBaseTexture9* Texture(int index) const;
  void SetTextureByName(Windows::ID3DXEffect* effect, char const* name, int texture) const;
  void SetTerrainCamera() const;
  // The border direction texture as "tex7" of the terrain effect, with its size.
  void SetDirectionsTexture() const;
  void SetQuadMatrices(SProvincesQuad const& quad) const;
  SEffects _Effects;
  // The map-mode texture the views manager holds under a name ("colour", "colour2", "winter").
  void SetViewsTexture(Windows::ID3DXEffect* effect, char const* name, int which) const;
  // The frame's camera and window, stored by Render before the passes run.
  CQRVCamera const* _pQRVCamera = nullptr;
  CDisplayWindow* _pDisplayWindow = nullptr;
  CCamera const* _pCamera = nullptr;
  int _nMapMode = 0;
  bool _bSimpleWater = false;
  double _fSeconds = 0.0;
  int _nDrawCalls = 0;
  int _nShadowQuadsDrawn = -1;
  CVector3<float> _vLightDirection{0.4f, -1.0f, 0.3f};  // the map light's
  // Build scratch: the triangles of each province of the quad being built, and the id each
  // list serves (0 free). Cleared per quad, capacity kept.
  std::vector<std::vector<uint32_t>> _PointBuffers;
  std::vector<int> _PointBufferProvince;
  int _nPixelsWithoutTerrain = 0;
  int _nBuiltTerrainQuads = 0;
  int _nKeptTerrainQuads = KEPT_TERRAIN_QUADS;
};
