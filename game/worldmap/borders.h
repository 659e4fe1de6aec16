#pragma once
// CBorderManager keeps, for every pixel of the province map, a 32-bit border cell: on which
// sides it meets another province (byte 0) or another owner (byte 2), its shade (byte 1: 64
// plain, above for terra incognita, below for fog, 255 where too few provinces surround it)
// and its cut-diagonal code (byte 3). It draws the cells into the direction texture every map
// shader reads (blue = byte 0 x 16, green = shade, red = byte 2 x 16, alpha = byte 3 x 16);
// only cells marked changed are redrawn. The texture is the only copy of those texels (on
// the large map a second one would cost well over 100 MB). It also draws the borders on the
// water as one camera-centred quad wrapped across the seam.
//
// The texture is the map's size raised to powers of two; a map larger than the device's
// largest texture is refused (CD3DException). Cells are drawn in batches: a run of equal
// cells of one row is one quad (in the build's draw, one block of the rows repeating it), and
// up to 10,922 quads make one triangle-list draw.
//
// The build's draws (the fill, then an update of every cell) wait for the texture's first
// use. When that is a whole-map update (the front end's first refresh), the three draws of
// every cell are made as one: each texel gets at once what the fill and both updates would
// have left in it. Any other first use draws the build as it stands, then goes on as usual.
//
// Without graphics (tools, tests) only the bitmap is kept.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <future>
#include <memory>
#include <utility>
#include <vector>

#include "engine/foundation/matrix.h"
#include "engine/foundation/string.h"
#include "engine/graphics/lostdeviceinterface.h"

class CDisplayWindow;
class CMap;
class CQRVCamera;
class CQRVGraphics;
class CQRVMapCache;
class CProvinceTemplate;
namespace Windows {
struct IDirect3DDevice9;
struct IDirect3DTexture9;
struct ID3DXEffect;
}

// One vertex of a texel quad: position and colour (format 0x42).
struct STexelVertex
{
  float x, y, z;
  uint32_t colour;
};
static_assert(sizeof(STexelVertex) == 16);

// Collects the cells drawn into the direction texture: consecutive cells of one row with one
// colour extend one quad, and the quads go to the device as triangle lists of up to
// MAX_QUADS (six vertices a quad, within the 65,536 vertices one draw from memory may index).
// Without a device the drawn vertices are kept instead (GetDrawn).
class CTexelBatch
{
public:
  static constexpr int MAX_QUADS = 65536 / 6;

  CTexelBatch(Windows::IDirect3DDevice9* device, float flipY) : m_pDevice(device), m_vFlipY(flipY) {}
  void Add(int x, int y, uint32_t colour);
  // A block of cells in one colour: x .. end - 1 of the rows y .. y + rows - 1, as one quad.
  void AddBlock(int x, int end, int y, int rows, uint32_t colour);
  // Draws what is collected (the open run too).
  void Flush();
  int GetDrawCalls() const { return m_nDrawCalls; }
  std::vector<STexelVertex> const& GetDrawn() const { return m_Drawn; }

private:
  void CloseRun();
  void Quad(int x, int end, int y, int rows, uint32_t colour);

  Windows::IDirect3DDevice9* m_pDevice;
  float m_vFlipY;
  std::vector<STexelVertex> m_Vertices;
  std::vector<STexelVertex> m_Drawn;
  int m_nRunX = 0, m_nRunEnd = 0, m_nRunY = -1;
  uint32_t m_nRunColour = 0;
  int m_nDrawCalls = 0;
};

// The water-border quad of a camera: twelve vertices (x, y, z, u, v), the main quad then the
// wrap quad (zero without wrap).
struct SScreenVertex
{
  float x, y, z;
  float u, v;
};
static_assert(sizeof(SScreenVertex) == 20);
enum class EBorderWrap { NONE, EAST, WEST };
struct SWaterBorderQuad
{
  SScreenVertex vertices[12] = {};
  EBorderWrap wrap = EBorderWrap::NONE;
};
// (px, py) the camera's map position, the culling size, W the border bitmap's width and the
// texture's size.
SWaterBorderQuad MakeWaterBorderQuad(float px, float py, int cullingWidth, int cullingHeight, int width,
                                     int textureWidth, int textureHeight);

// The cells an update draws for a rectangle: rows top .. bottom - 1, columns left .. right (the
// column left of the rectangle too, whose east side it may change).
struct SDrawnArea
{
  int top, bottom, left, right;
  bool Holds(int x, int y) const { return y >= top && y < bottom && x >= left && x <= right; }
};

class CBorderManager : public CLostDeviceInterface
{
public:
  // Cell bytes.
  static constexpr int PROVINCE = 0, SHADE = 1, COUNTRY = 2, DIAGONAL = 3;
  static constexpr uint8_t PLAIN_SHADE = 64, EMPTY_SHADE = 255;
  // Update flags: country borders; shade (either bit).
  static constexpr unsigned int UPDATE_COUNTRY = 1, UPDATE_SHADE = 2 | 4;

  // Whether the bitmap is filled when the constructor returns, or (with graphics) may still be
  // filled on another thread: then nothing but WaitForFill may be asked before it returned.
  enum EFill
  {
    FILLED,
    FILL_ALONGSIDE
  };
  // Builds the bitmap from the map and, with graphics, the textures (filled), the effect and
  // the six border textures. Throws CD3DException when the textures cannot be made.
  CBorderManager(CQRVGraphics* graphics, CMap const& map, CQRVMapCache const& cache, EFill fill = FILLED);
  ~CBorderManager() override;
  // Waits for the bitmap's fill (again a no-op) and arms the build's first draw.
  void WaitForFill();
  CBorderManager(CBorderManager const&) = delete;
  CBorderManager& operator=(CBorderManager const&) = delete;

  // Draws the build first if it still waits.
  Windows::IDirect3DTexture9* GetDirectionsTexture() const;
  // Per frame: the refill a device reset armed.
  void Update();
  void UpdateBorders(unsigned int flags, std::deque<CRect<int>> const& rects, bool full);
  // Works out the bitmap of the build's first update (flags over one rectangle, whole) on other
  // threads while the caller goes on, for the UpdateBorders that asks for it. Any other use of
  // the manager first waits for it and puts the bytes back as they were; until then only the
  // manager's own calls may read or write the bitmap.
  void PrepareBuildUpdate(unsigned int flags, CRect<int> const& rect);
  void RenderWaterBorders(CQRVCamera const* camera, CDisplayWindow* window);
  void Render(CQRVCamera const* camera, CDisplayWindow* window, char const* technique, int textureId, bool depth);
  void OnLostDevice() override;
  void OnResetDevice() override;

  void FillBitmap();
  void UpdateBitmap(unsigned int flags, std::deque<CRect<int>> const& rects, bool full);
  void CreateTexture();
  void FillTexture();
  void UpdateTexture(unsigned int flags, std::deque<CRect<int>> const& rects);

  // The bitmap: W and H are the province map's size plus one.
  int GetWidth() const { return _nWidth; }
  int GetHeight() const { return _nHeight; }
  uint8_t GetByte(int x, int y, int byte) const { return _Bitmap[Index(x, y) * 4 + static_cast<std::size_t>(byte)]; }
  void SetByte(int x, int y, int byte, uint8_t value) { _Bitmap[Index(x, y) * 4 + static_cast<std::size_t>(byte)] = value; }
  bool IsChanged(int x, int y) const { return _ChangedCells[Index(x, y)]; }
  // The direction texture's size (powers of two holding the map).
  int GetTextureWidth() const { return _nTextureWidth; }
  int GetTextureHeight() const { return _nTextureHeight; }
  // The colour a cell is drawn with by the fill (province bits) and by the update.
  uint32_t FillColour(int x, int y) const;
  uint32_t UpdateColour(int x, int y) const;
  // Draws of the last FillTexture / UpdateTexture (a build drawn with the first update counts
  // as a fill), and how many refills Update made.
  int GetFillDrawCalls() const { return _nFillDrawCalls; }
  int GetUpdateDrawCalls() const { return _nUpdateDrawCalls; }
  int GetUpdateCellsDrawn() const { return _nUpdateCellsDrawn; }
  int GetRefills() const { return _nRefills; }
  // How many prepared updates an update took.
  int GetPreparedUpdatesTaken() const { return _nPreparedTaken; }
  bool IsBuildDrawPending() const { return _bBuildDrawPending; }
  bool IsRefillPending() const { return _bRefillPending; }
  // The water-border pass's draw of the last Render.
  SWaterBorderQuad const& GetLastWaterQuad() const { return _LastWaterQuad; }
  int GetProvinceBorderTexture() const { return _nProvinceBorder; }
  // Without a device: the texel quads the last fill or update would have drawn.
  std::vector<STexelVertex> const& GetHeadlessDrawn() const { return _HeadlessDrawn; }

  // Whether the terra-incognita and fog shades of the update are on.
  static bool s_bTI, s_bFOW;

private:
  std::size_t Index(int x, int y) const
  {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(_nStride) + static_cast<std::size_t>(x);
  }
  CProvinceTemplate const* ProvinceAt(int x, int y) const;
  uint32_t UpdateColour(int x, int y, bool started) const;
  // A cell of a build drawn with an update: the fill writes every channel, the update all but
  // blue (the fill's province bits), which the fill's colour keeps.
  uint32_t BuildUpdateColour(int x, int y, bool started) const;
  uint8_t Flags(int x, int y) const;
  void ApplyDiagonals(int x, int y, int byte, bool country);
  bool GameStarted() const;
  // The frame shared by the fill and the update; the callback adds the cells.
  template <class F> void DrawIntoTexture(bool fill, F const& addCells, bool clear = true);
  void DrawUpdate(std::deque<CRect<int>> const& rects, bool started);
  // The build's waiting draws: as they were, or together with a first whole-map update.
  void DrawBuild();
  bool DrawBuildWithUpdate(unsigned int flags, CRect<int> const& rect);
  // The build's colours of the cells outside an update's area; false when too many to keep.
  bool KeepBuildColours(SDrawnArea const& update, std::vector<std::pair<std::size_t, uint32_t>>& kept) const;
  // UpdateBitmap without the build's draw (which needs the device's thread).
  void UpdateBitmapBytes(unsigned int flags, std::deque<CRect<int>> const& rects, bool full);
  // Waits for a prepared update: true when it was made for these flags and this rectangle
  // (its kept colours handed over, the bitmap updated); otherwise the bytes are put back.
  bool TakePrepared(unsigned int flags, CRect<int> const* rect, std::vector<std::pair<std::size_t, uint32_t>>* kept);
  void DropPrepared();
  // With a device: the texels of the build and a first whole-map update written into the
  // texture at once (the kept cells outside the update's area with their colours, in index
  // order). False when the texture cannot be written.
  bool WriteBuildTexels(SDrawnArea const& update, std::vector<std::pair<std::size_t, uint32_t>> const& kept,
                        bool started);
  void MarkUpdateDrawn(SDrawnArea const& update);
  void MarkAll(bool value);
  template <class F> void ForEachCell(std::deque<CRect<int>> const& rects, F const& visit);
  // visit(x, y, mark) over the cells of one rectangle, in bands of rows on the load workers for
  // a large one; visit writes and marks only its own cell, so the bytes are the same.
  // Without keepMarks the bands' marks are dropped (an update that marks every cell after).
  template <class F> void FirstPassOnRows(CRect<int> const& rect, F const& visit, bool keepMarks);
  // banded(x, y, mark) on the load workers, returning true for a cell that must wait; those
  // then run serial(x, y) on this thread in the map's order.
  template <class F, class G>
  void SplitPassOnRows(CRect<int> const& rect, F const& banded, G const& serial, bool keepMarks);

  CQRVGraphics* _pGraphics;
  CMap const& _Map;
  CQRVMapCache const& _Cache;
  Windows::IDirect3DTexture9* _pDirectionsTexture = nullptr;
  int _nWidth = 0, _nHeight = 0, _nStride = 0, _nRows = 0;
  int _nTextureWidth = 0, _nTextureHeight = 0;
  // 4 bytes a cell, rows of _nStride cells. Left uncleared when made: the fill clears it in bands
  // on the load workers, so a large map's pages are first touched there.
  std::unique_ptr<uint8_t[]> _Bitmap;
  std::vector<bool> _ChangedCells;   // cells whose texels must be redrawn
  std::vector<bool> _VisitedCells;   // cells handled by the current pass
  Windows::ID3DXEffect* _pEffect = nullptr;
  char const* _hTechnique = nullptr;
  int _nCountryBorderHard = -1, _nProvinceBorderHard = -1, _nProvinceBorder = -1, _nCountryBorder = -1,
      _nDiagBorder = -1, _nWaterColorMap = -1;
  bool _bRefillPending = false;
  bool _bBuildDrawPending = false, _bBuildStarted = false;
  int _nRefillCountdown = 0;
  int _nFillDrawCalls = 0, _nUpdateDrawCalls = 0, _nUpdateCellsDrawn = 0, _nRefills = 0, _nPreparedTaken = 0;
  SWaterBorderQuad _LastWaterQuad;
  std::vector<STexelVertex> _HeadlessDrawn;
  bool _bFillAwaited = false;
  // The fill running beside the load; last, so that it ends before any member goes.
  std::future<void> _Fill;
  struct SPreparedUpdate
  {
    unsigned int flags = 0;
    CRect<int> rect;
    bool fits = false;
    std::vector<std::pair<std::size_t, uint32_t>> kept;
    std::unique_ptr<uint8_t[]> bitmap;  // the bytes before the update
    std::vector<bool> changed;          // the marks before it
    std::future<void> done;
  };
  std::unique_ptr<SPreparedUpdate> _pPrepared;
};

// A file of the map data folder ("/terrain/...") added to the texture handler, the mod's where
// it replaces or extends the base; a map loaded from a folder of its own keeps it there.
int AddMapDataTexture(CQRVGraphics& graphics, CMap const& map, CString const& name);
// A file of the graphics folder ("\\FX\\borders_2_0.fx"), the mod's where it extends the base.
CString GraphicsDataFile(char const* part);
