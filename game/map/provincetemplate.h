#pragma once
// CProvinceTemplate holds what the map itself says about one province: its id and colour in
// the province bitmap, land or sea, its pixels and centre, the anchors of everything drawn on
// it (city, port, trade and manufactory markers, its name, its units), its neighbours with the
// kind of each border and the pixel path and movement cost to each, its port, naval index and
// native type, and the shields of the units standing on it.
//
// The world map makes one template per province id and fills it while it loads (pixels,
// adjacencies, lake mark, positions, paths); afterwards the simulation asks it adjacency,
// port, island and lake questions and the renderer reads its anchors and paths. Units place
// their shields through the stack operations: four stacks (standing, moving, attacking,
// defending) of seven slots each; a unit beyond seven in one stack has a stack but no shield.
// Shields come from the installed TTemplateGraphics, so the stacks work with no window.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/foundation/array.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"
#include "game/map/pixel.h"

class CNativeType;
class CTerrain;
class CVisiblePath;
class CNeighbourPathSearch;
class CWriter;
class TStackShield;
class TStackUnit;
class TMapGeometry;
class TTemplateGraphics;

// The kind of a border. The map's adjacency list names 1, 2 and 3 "sea", "river" and
// "impassable".
enum EAdjacencyType : int32_t
{
  ADJACENCY_PLAIN = 0,      // the provinces' pixels touch
  ADJACENCY_SEA = 1,        // a sea crossing
  ADJACENCY_RIVER = 2,      // a river crossing
  ADJACENCY_IMPASSABLE = 3,
};

struct SAdjacency
{
  EAdjacencyType type = ADJACENCY_PLAIN;
  int32_t neighbour = 0; // province id
  int32_t through = 0;   // the province a crossing passes through (a strait's sea zone); 0 none
};

// The slot index of the stack positions and stack slots.
enum UNIT_STACK : int32_t
{
  STACK_STANDING = 0,
  STACK_MOVING = 1,
  STACK_ATTACKING = 2,
  STACK_DEFENDING = 3,
  NUMBER_OF_STACKS = 4,
};

// How the player sees a province.
enum VISIBILITY : int32_t
{
  VISIBILITY_VISIBLE = 0,
  VISIBILITY_FOG_OF_WAR = 1,   // discovered, under fog of war
  VISIBILITY_UNDISCOVERED = 2,
};

class CProvinceTemplate : public CPersistent
{
public:
  static constexpr int SLOTS_PER_STACK = 7;

  // Offsets (x, height, y) added to a stack's position per slot: 0 to 6 armies, 7 to 13 navies.
  static CVector3<float> const _FlagOffsets[14];
  // Offsets of the standing, attacking and defending stacks from the moving one.
  static CVector3<float> const StandStill;
  static CVector3<float> const Attacking;
  static CVector3<float> const Defending;

  // Land when the id is below the map's first sea province (land too while no map is
  // installed); the name from ResetName.
  CProvinceTemplate(int id, unsigned int definitionColour);
  // Deletes the paths and clears the stacks.
  ~CProvinceTemplate() override;
  CProvinceTemplate(CProvinceTemplate const&) = delete;
  CProvinceTemplate& operator=(CProvinceTemplate const&) = delete;

  int GetID() const { return m_nID; }
  bool IsLand() const { return m_bLand; }
  // The lines IsIsland and IsLake read, asked for ahead of a walk that reaches them (a hint:
  // it changes nothing).
  void PrefetchKind() const
  {
    __builtin_prefetch(&m_bOtherKind);
    __builtin_prefetch(&m_bLand);
  }
  unsigned int GetDefinitionColour() const { return m_nDefinitionColour; }

  CString const& GetName() const { return m_Name; }
  void SetName(CString const& name) { m_Name = name; }
  // The localised text of "PROV" and the id ("PROV17"); true when the name changed.
  bool ResetName();

  // Adjacency. GetAdjacency, SetAdjacency and GetVisiblePath take an index below
  // GetNumberOfAdjacencies (a caller's error otherwise).
  int GetNumberOfAdjacencies() const { return m_Adjacencies.GetSize(); }
  // Reads only: changes go through SetAdjacency and AddAdjacency, which the provinces'
  // neighbour lists follow.
  SAdjacency& GetAdjacency(int index) { return m_Adjacencies[index]; }
  // Changes whenever an adjacency of any template changes (maps load on worker threads).
  static int GetAdjacencyVersion() { return s_AdjacencyVersion.load(std::memory_order_relaxed); }
  SAdjacency const& GetAdjacency(int index) const { return m_Adjacencies[index]; }
  void SetAdjacency(int index, EAdjacencyType type, int through);
  // Appends the record unless its neighbour is already adjacent.
  void AddAdjacency(SAdjacency const& adjacency);
  // The neighbour of an entry; 0 for an index out of range.
  int GetNeighbour(int index) const;
  // The first entry with that neighbour; -1 when none.
  int GetNeighbourIndex(int id) const;
  bool IsAdjacent(int id) const { return GetNeighbourIndex(id) >= 0; }
  // Some entry with that neighbour is not impassable.
  bool IsMoveAdjacent(int id) const;
  // A land province whose neighbours are all sea (or that has none).
  bool IsIsland() const;
  // A sea province with the lake mark, or whose neighbours are all land (or that has none).
  bool IsLake() const;
  // Counts as a change of adjacency: what was read of IsLake is read again.
  void SetLake(bool lake)
  {
    m_bLake = lake;
    s_AdjacencyVersion.fetch_add(1, std::memory_order_relaxed);
  }
  // Coastal land for a land province, coastal sea for a sea province.
  void SetCoastal();
  bool IsCoastalLand() const { return m_bCoastalLand; }
  // The climate's winter: 0 none, 1 mild, 2 normal, 3 severe.
  int GetWinterSeverity() const { return m_nWinterSeverity; }
  void SetWinterSeverity(int severity) { m_nWinterSeverity = severity; }
  bool IsCoastalSea() const { return m_bCoastalSea; }

  // Port, sea and other data.
  bool IsOnStrait() const { return m_bOnStrait; }
  void SetOnStrait(bool onStrait) { m_bOnStrait = onStrait; }
  CTerrain* GetPortTerrain() const { return m_pPortTerrain; }
  void SetPortTerrain(CTerrain* terrain) { m_pPortTerrain = terrain; }
  bool HasPort() const { return m_nPortSeaZone != 0; }
  int GetSeaZoneForPort() const { return m_nPortSeaZone; }
  void SetSeaZoneForPort(int seaZone) { m_nPortSeaZone = seaZone; }
  int GetNavalIndex() const { return m_nNavalIndex; }
  void SetNavalIndex(int index) { m_nNavalIndex = index; }
  CNativeType* GetNativeType() const { return m_pNativeType; }
  void SetNativeType(CNativeType* nativeType) { m_pNativeType = nativeType; }
  VISIBILITY GetVisibility() const { return m_eVisibility; }
  void SetVisibility(VISIBILITY visibility) { m_eVisibility = visibility; }
  bool IsTerraIncognita() const { return m_bTerraIncognita; }
  void SetTerraIncognita(bool value) { m_bTerraIncognita = value; }
  bool HasFogOfWar() const { return m_bFogOfWar; }
  void SetFogOfWar(bool value) { m_bFogOfWar = value; }
  bool NeedsSpriteUpdate() const { return m_bSpriteUpdate; }
  void SetSpriteUpdate(bool value) { m_bSpriteUpdate = value; }

  // Geometry. The pixels are absolute until ReAlignPixels, then relative to the mean pixel.
  CArray<CPixel>& GetPixels() { return m_Pixels; }
  CArray<CPixel> const& GetPixels() const { return m_Pixels; }
  void AddPixel(CPixel const& pixel) { m_Pixels.Add(pixel); }
  CPoint<int> const& GetBoundingBoxTopLeft() const { return m_BoxTopLeft; }
  CPoint<int> const& GetBoundingBoxBottomRight() const { return m_BoxBottomRight; }
  void SetBoundingBox(CPoint<int> const& topLeft, CPoint<int> const& bottomRight);
  // Mean pixel and centre (the province pixel nearest the mean); every anchor back at the
  // centre. On a map of the width, a province across its east-west seam counts its pixels on
  // the side where most of them lie (see SSeamSums).
  void ReAlignPixels(int mapWidth = 0);
  // A province's pixels as the mean needs them: a province with pixels in the map's first and
  // last columns and none in its middle one lies across the seam; its pixels on the side
  // where fewer lie count a map width over (shift: -width moves the east half's pixels west,
  // +width the west half's east, 0 none), and its mean stays on the side of the most, off the
  // first column.
  struct SSeamSums
  {
    int64_t count = 0, x = 0, y = 0;
    int64_t eastCount = 0, eastX = 0; // of the pixels at x >= width / 2
    bool first = false, last = false, middle = false;
    void Add(int x0, int end, int y0, int width); // the run of pixels x0 .. end - 1 of row y0
    int Shift(int width) const;
    CPixel Mean(int width) const;
  };
  // The x a pixel counts at under the shift.
  static int Unwrapped(int x, int shift, int width)
  {
    return shift < 0 && x >= width / 2 ? x + shift : shift > 0 && x < width / 2 ? x + shift : x;
  }
  // The same from the pixels' sums and count and the nearest pixel found without a list (the
  // first of the scan, in the list's order, nearer than FAR_FROM_MEAN and every one before).
  static constexpr int FAR_FROM_MEAN = 200000;
  static CPixel MeanOf(int64_t sumX, int64_t sumY, int64_t count);
  void SetAlignment(CPixel mean, CPixel center);
  // Empties the pixel list once the map no longer needs it.
  void ClearLoadTime();
  // The integer mean of the pixels: what the map model's distances and route estimates call
  // the province's centre pixel.
  CPixel const& GetMeanPixel() const { return m_MeanPixel; }
  // The province pixel nearest the mean (the map model's reference pixel), where the anchors
  // start: it lies in the province even when the mean does not.
  CPixel const& GetCenter() const { return m_Center; }

  // Anchors, read from and written to the positions file.
  CPixel const& GetUnitPoint() const { return m_UnitPoint; }
  void SetUnitPoint(CPixel const& pixel) { m_UnitPoint = pixel; }
  CMapPoint& GetCityPosition() { return m_CityPosition; }
  CMapPoint& GetPortPosition() { return m_PortPosition; }
  CMapPoint& GetTradePosition() { return m_TradePosition; }
  CMapPoint& GetManufactoryPosition() { return m_ManufactoryPosition; }
  CMapPoint& GetTextPosition() { return m_TextPosition; }
  CMapPoint const& GetPortPosition() const { return m_PortPosition; }
  float& GetCityNudge() { return m_fCityNudge; }
  float& GetTradeNudge() { return m_fTradeNudge; }
  float& GetManufactoryNudge() { return m_fManufactoryNudge; }
  float& GetPortRotation() { return m_fPortRotation; }
  float& GetTextRotation() { return m_fTextRotation; }
  float& GetTextScale() { return m_fTextScale; }

  // The four unit stack positions from the unit point; before the first AddToStack.
  void CalculateUnitPositions();
  // Relative to the centre: (x, height, y).
  CVector3<float> const& GetUnitPosition(UNIT_STACK stack) const { return m_StackPositions[stack]; }

  // Neighbour paths: one per adjacency at the same index, read from the cache unless told to
  // recompute (or the cache is missing or fails its checks), else searched and cached.
  void CalculateNeighborPaths(bool recompute);
  // The same with a search the caller keeps for every province of a load.
  void CalculateNeighborPaths(bool recompute, CNeighbourPathSearch& search);
  // The paths of the adjacencies, in order (owned from now on; the old ones are deleted).
  void SetVisiblePaths(CArray<CVisiblePath*> const& paths);
  // The cache: read when it passes every check (a refused file is logged), and written.
  bool ReadPathCache();
  // The same from the given cache folder against the given map digest: a load reading every
  // province's cache takes them once, and only reads the map meanwhile.
  bool ReadPathCache(CString const& folder, std::string const& mapDigest);
  void WritePathCache() const;
  // Each path's cost, the sum of its pixels' terrain movement costs; a plain border whose
  // path meets a river outside this province becomes a river crossing.
  void CalculatePathCosts();
  CVisiblePath* GetVisiblePath(int index) const { return m_VisiblePaths[index]; }
  int GetNumberOfVisiblePaths() const { return m_VisiblePaths.GetSize(); }
  // The cache file of this province's paths.
  CString GetPathCacheFile() const;

  // Unit shields; a unit the template does not know is passed over.
  void AddToStack(TStackUnit* unit);
  void ChangeStack(TStackUnit* unit);
  void RemoveFromStack(TStackUnit* unit);
  void ClearStacks();
  // Clears the stacks through the graphics that made their shields and forgets those graphics:
  // for the drawn map going away, after which shields come from the graphics installed then.
  void ReleaseGraphics()
  {
    ClearStacks();
    m_pGraphics = nullptr;
  }
  void SetFlagPositions(UNIT_STACK stack);
  // The unit's recorded stack; false when it has none.
  bool GetStack(TStackUnit* unit, UNIT_STACK& stack) const;
  // The unit's shield; null when it has none.
  TStackShield* GetShield(TStackUnit* unit) const;
  // The unit in a slot of a stack; null when the slot is empty.
  TStackUnit* GetSlotUnit(UNIT_STACK stack, int slot) const { return m_Slots[stack][slot].unit; }

  // The province's entry of the positions file, in the file's own layout (an anchor a line,
  // positions at one decimal, rounded in place); empty when no anchor differs from the default.
  std::string PositionsEntry();
  // A key the positions file listed for the province (a keyword token): written back whatever
  // its value, so that a file read and saved keeps its lines.
  void MarkListed(int key);
  bool IsListed(int key) const;

private:
  // Whether every neighbour is known and of the other kind than this one (true without any).
  bool NeighboursAllOtherKind() const;
  struct SSlot
  {
    TStackUnit* unit = nullptr;
    TStackShield* shield = nullptr;
  };
  struct SStacked
  {
    TStackUnit* unit;
    UNIT_STACK stack;
    TStackShield* shield;
  };

  // The stack a unit belongs in; false for a fleet in port, which has no shield.
  bool ChooseStack(TStackUnit& unit, UNIT_STACK& stack) const;
  // The first empty slot of a stack; -1 when all are taken.
  int FindEmptySlot(UNIT_STACK stack) const;
  void ClearSlotOf(UNIT_STACK stack, TStackShield* shield);
  SStacked* FindStacked(TStackUnit const* unit);
  SStacked const* FindStacked(TStackUnit const* unit) const;

  std::vector<int> m_ListedKeys;
  bool m_bLake = false;
  // Whether the neighbours are all of the other kind (sea around land, land around sea), as
  // last found: for this adjacency version and map.
  mutable bool m_bOtherKind = false;
  mutable int m_nOtherKindVersion = -1;
  mutable TMapGeometry const* m_pOtherKindMap = nullptr;
  bool m_bOnStrait = false;
  TTemplateGraphics* m_pGraphics = nullptr; // set by CalculateUnitPositions
  bool m_bSpriteUpdate = false;
  bool m_bTerraIncognita = true;
  bool m_bFogOfWar = false;
  int32_t m_nWinterSeverity = 0;
  bool m_bLand;
  uint32_t m_nDefinitionColour;     // red * 65536 + green * 256 + blue
  CPixel m_MeanPixel{0, 0};
  CMapPoint m_TextPosition;
  float m_fTextRotation = 0.0f;
  float m_fTextScale = 1.0f;
  CPixel m_Center{0, 0};            // the province pixel nearest the mean
  CMapPoint m_CityPosition;
  float m_fCityNudge = 0.0f;
  CPixel m_UnitPoint{0, 0};
  CMapPoint m_PortPosition;
  CMapPoint m_TradePosition;
  float m_fTradeNudge = 0.0f;
  CMapPoint m_ManufactoryPosition;
  float m_fManufactoryNudge = 0.0f;
  float m_fPortRotation = 0.0f;
  CArray<CPixel> m_Pixels;
  int32_t m_nID;
  CPoint<int> m_BoxTopLeft;         // bounding box: left and top
  CPoint<int> m_BoxBottomRight;     // one past the right and bottom pixel
  CArray<SAdjacency> m_Adjacencies;
  static std::atomic<int> s_AdjacencyVersion;
  CArray<CVisiblePath*> m_VisiblePaths; // owned
  bool m_bCoastalLand = false;
  bool m_bCoastalSea = false;
  int32_t m_nPortSeaZone = 0;       // the sea province the port opens on; 0 no port
  VISIBILITY m_eVisibility = VISIBILITY_VISIBLE;
  CTerrain* m_pPortTerrain = nullptr;
  int32_t m_nNavalIndex = -1;
  CString m_Name;
  // The null native type is the natives' (read with the map); until it is set, none.
  CNativeType* m_pNativeType = nullptr;
  CVector3<float> m_StackPositions[NUMBER_OF_STACKS];
  // The units with a recorded stack, each with its shield (null for none), in the order they
  // came: a province holds few, so one short block is searched.
  std::vector<SStacked> m_Stacked;
  SSlot m_Slots[NUMBER_OF_STACKS][SLOTS_PER_STACK];
};
