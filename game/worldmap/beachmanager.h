#pragma once
// CBeachManager animates the surf along the coasts. The terrain build hands it the wave pieces
// of every quad; each piece names the water pixel it lies on, its kind (0 to 51, the shape of
// the surf there) and two corner offsets in x and z. The pieces of the quads in view are
// written into a pool of 16 dynamic vertex buffers, four vertices a piece, and drawn with the
// shore effect, whose shader moves the surf by the time. A buffer is rewritten only when a new
// quad with pieces comes into view; each new quad of one update takes the next free buffer.
// The buffers and the shared index list are sized by the quad with the most pieces.

#include <deque>
#include <memory>
#include <vector>

#include "engine/graphics/lostdeviceinterface.h"
#include "engine/graphics/primitivescontainer.h"
#include "game/map/pixel.h"

class CDisplayWindow;
class CProvinceManager;
class CQRVCamera;
class CQRVGraphics;
namespace Windows {
struct ID3DXEffect;
}

struct SWavePiece
{
  CPixel pixel; // the water pixel
  int kind = 0; // 0 to 51
  float offsetAX = 0.0f, offsetAZ = 0.0f, offsetBX = 0.0f, offsetBZ = 0.0f;

  bool operator==(SWavePiece const&) const = default;
};

// A wave vertex: position and one coordinate pair (format 0x102).
struct SWaveVertex
{
  float x, y, z;
  float u, v;
};
static_assert(sizeof(SWaveVertex) == 20);

// The four vertices of a piece, relative to the centre (cx, cz) of its quad.
void WriteWaveVertices(SWavePiece const& piece, float cx, float cz, SWaveVertex out[4]);

class CBeachManager : public CLostDeviceInterface
{
public:
  static constexpr int NUM_BUFFERS = 16;
  static constexpr float WATER_Y = 0.31f;

  // Quad size in map pixels and the quads across and down.
  CBeachManager(CQRVGraphics& graphics, int quadWidth, int quadHeight, int quadsX, int quadsY);

  // Appends a piece to the list of a quad; a quad index outside the grid is ignored.
  void AddWave(int quad, SWavePiece const& piece);
  // The pieces of a quad in the order they came; empty outside the grid.
  std::vector<SWavePiece> const& GetWaves(int quad) const;
  int GetNumQuads() const { return static_cast<int>(m_Waves.size()); }
  ~CBeachManager() override;
  CBeachManager(CBeachManager const&) = delete;
  CBeachManager& operator=(CBeachManager const&) = delete;

  // Gives the visible quads with pieces that hold no buffer a free one and writes their waves.
  void Update(std::deque<int> const& visible);
  // The waves of the quads the buffers hold; vTime is the clock in seconds.
  void Render(CProvinceManager* manager, CQRVCamera const* camera, CDisplayWindow* window, float time);
  void OnLostDevice() override;
  void OnResetDevice() override;
  // The quad a buffer holds, -1 when free, and its vertex count.
  int GetBufferQuad(int buffer) const { return m_Table[buffer].quad; }
  int GetBufferVertices(int buffer) const { return m_Table[buffer].vertices; }
  // Pieces a buffer has room for.
  int GetCapacity() const { return m_nCapacity; }
  int GetDrawCalls() const { return m_nDrawCalls; }

private:
  struct SBufferRecord
  {
    int quad = -1;
    int vertices = 0;
  };
  // Buffers and indices for the largest quad's pieces (at least 600).
  void EnsureCapacity();
  void CreateBuffers();

  CQRVGraphics& m_Graphics;
  int m_nQuadWidth, m_nQuadHeight, m_nQuadsX;
  std::vector<std::vector<SWavePiece>> m_Waves; // per quad, row-major
  SBufferRecord m_Table[NUM_BUFFERS];
  std::unique_ptr<CPrimitivesContainer> m_Buffers[NUM_BUFFERS];
  CPrimitivesContainer m_Indices{true, CPrimitivesContainer::TRIANGLE_LIST};
  int m_nCapacity = 0;
  Windows::ID3DXEffect* m_pEffect = nullptr;
  int m_nShoreTexture = -1, m_nShoreAlphaTexture = -1;
  int m_nDrawCalls = 0;
};
