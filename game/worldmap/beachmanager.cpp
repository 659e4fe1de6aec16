/*
 * Gathers the wave pieces of each quad and draws the surf of the quads in view from a fixed pool
 * of vertex buffers. AddWave fills the lists; Update sizes the pool, hands buffers to newly
 * visible quads and writes their vertices through WriteWaveVertices; Render then draws what the
 * pool holds. m_Table ties each buffer to its quad and is the state these steps share: clearing a
 * record frees the buffer and lets its quad be written again. Losing the device or growing the
 * capacity clears the whole table, after which Update writes the waves afresh.
 */
#include "game/worldmap/beachmanager.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/graphics/displaywindow.h"
#include "engine/graphics/effecthandler.h"
#include "engine/graphics/texturehandler.h"
#include "game/worldmap/borders.h"
#include "game/worldmap/provincemanager.h"
#include "game/worldmap/qrvgraphics.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3dxeffect/d3dx9effect.h"

using namespace Windows;

namespace
{
// Must agree with SWaveVertex, three floats of position and two of texture coordinates, or
// Direct3D would read the buffers wrongly.
constexpr unsigned int WAVE_VERTEX_FORMAT = 0x102;
// The index list covers at least this many pieces, as the fixed buffers always did.
constexpr int MIN_PIECES = 600;

// The shared index list joins the corners as triangles 0-1-2 and 2-3-0, so two equal corners
// flatten one of them. Kind 1 has equal corners 0 and 3: before its offsets it is the single
// triangle 0-1-2.
struct SKind
{
  float corners[4][2];  // x, z relative to the piece's pixel
  // Selects the corners that take the piece's offsets as well as the texture table: 1 moves corner
  // 0 by A and corner 1 by B, 2 moves both of them by A, and the other values move corner 0 by A
  // and corner 3 by B.
  int useOffset;
};
// The surf's shapes: the corners of each kind and which texture table and offsets it takes.
constexpr SKind BeachPositions[52] = {
    {{{-0.5f, 0.0f}, {-0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.0f}}, 0}, // 0
    {{{0.0f, 0.0f}, {-0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}}, 0}, // 1
    {{{-0.5f, 0.0f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {0.5f, 0.0f}}, 5}, // 2
    {{{-0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}}, 1}, // 3
    {{{-0.5f, 0.0f}, {0.5f, 0.0f}, {-0.5f, 1.0f}, {-0.5f, 1.0f}}, 1}, // 4
    {{{0.5f, 0.0f}, {0.5f, 0.0f}, {-0.5f, 1.0f}, {0.5f, 1.0f}}, 2}, // 5
    {{{-0.5f, 0.0f}, {-0.5f, 0.0f}, {-0.5f, 1.0f}, {0.5f, 1.0f}}, 2}, // 6
    {{{-0.5f, 0.0f}, {-0.5f, -1.0f}, {0.5f, -1.0f}, {0.5f, 0.0f}}, 0}, // 7
    {{{0.0f, 0.0f}, {-0.5f, -1.0f}, {0.5f, -1.0f}, {0.0f, 0.0f}}, 0}, // 8
    {{{-0.5f, 0.0f}, {0.0f, -0.5f}, {0.0f, -0.5f}, {0.5f, 0.0f}}, 5}, // 9
    {{{-0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, -1.0f}, {0.5f, -1.0f}}, 1}, // 10
    {{{-0.5f, 0.0f}, {0.5f, 0.0f}, {-0.5f, -1.0f}, {-0.5f, -1.0f}}, 1}, // 11
    {{{0.5f, 0.0f}, {0.5f, 0.0f}, {-0.5f, -1.0f}, {0.5f, -1.0f}}, 2}, // 12
    {{{-0.5f, 0.0f}, {-0.5f, 0.0f}, {-0.5f, -1.0f}, {0.5f, -1.0f}}, 2}, // 13
    {{{0.0f, 0.5f}, {-1.0f, 0.5f}, {-1.0f, -0.5f}, {0.0f, -0.5f}}, 0}, // 14
    {{{0.0f, 0.0f}, {-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.0f, 0.0f}}, 0}, // 15
    {{{0.0f, 0.5f}, {-0.5f, 0.0f}, {-0.5f, 0.0f}, {0.0f, -0.5f}}, 5}, // 16
    {{{0.0f, 0.5f}, {0.0f, -0.5f}, {-1.0f, -0.5f}, {-1.0f, -0.5f}}, 1}, // 17
    {{{0.0f, 0.5f}, {0.0f, -0.5f}, {-1.0f, 0.5f}, {-1.0f, 0.5f}}, 1}, // 18
    {{{0.0f, -0.5f}, {0.0f, -0.5f}, {-1.0f, -0.5f}, {-1.0f, 0.5f}}, 2}, // 19
    {{{0.0f, 0.5f}, {0.0f, 0.5f}, {-1.0f, -0.5f}, {-1.0f, 0.5f}}, 2}, // 20
    {{{0.0f, 0.5f}, {1.0f, 0.5f}, {1.0f, -0.5f}, {0.0f, -0.5f}}, 0}, // 21
    {{{0.0f, 0.0f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}}, 0}, // 22
    {{{0.0f, 0.5f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, -0.5f}}, 5}, // 23
    {{{0.0f, 0.5f}, {0.0f, -0.5f}, {1.0f, -0.5f}, {1.0f, -0.5f}}, 1}, // 24
    {{{0.0f, 0.5f}, {0.0f, -0.5f}, {1.0f, 0.5f}, {1.0f, 0.5f}}, 1}, // 25
    {{{0.0f, -0.5f}, {0.0f, -0.5f}, {1.0f, 0.5f}, {1.0f, -0.5f}}, 2}, // 26
    {{{0.0f, 0.5f}, {0.0f, 0.5f}, {1.0f, 0.5f}, {1.0f, -0.5f}}, 2}, // 27
    {{{-0.5f, 0.0f}, {-1.5f, 1.0f}, {-1.0f, 1.5f}, {0.0f, 0.5f}}, 0}, // 28
    {{{0.0f, 0.5f}, {-0.5f, 1.0f}, {-1.0f, 1.0f}, {-0.25f, 0.25f}}, 10}, // 29
    {{{0.0f, 0.5f}, {-1.0f, 1.5f}, {-1.0f, 1.0f}, {-0.25f, 0.25f}}, 11}, // 30
    {{{-0.5f, 0.0f}, {-1.0f, 0.5f}, {-1.0f, 1.0f}, {-0.25f, 0.25f}}, 12}, // 31
    {{{-0.5f, 0.0f}, {-1.5f, 1.0f}, {-1.0f, 1.0f}, {-0.25f, 0.25f}}, 13}, // 32
    {{{0.0f, -0.5f}, {-1.0f, 0.5f}, {-0.5f, 1.0f}, {0.5f, 0.0f}}, 0}, // 33
    {{{0.0f, 0.5f}, {1.0f, 1.5f}, {1.5f, 1.0f}, {0.5f, 0.0f}}, 0}, // 34
    {{{0.0f, 0.5f}, {0.5f, 1.0f}, {1.0f, 1.0f}, {0.25f, 0.25f}}, 10}, // 35
    {{{0.0f, 0.5f}, {1.0f, 1.5f}, {1.0f, 1.0f}, {0.25f, 0.25f}}, 11}, // 36
    {{{0.5f, 0.0f}, {1.0f, 0.5f}, {1.0f, 1.0f}, {0.25f, 0.25f}}, 12}, // 37
    {{{0.5f, 0.0f}, {1.5f, 1.0f}, {1.0f, 1.0f}, {0.25f, 0.25f}}, 13}, // 38
    {{{-0.5f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.5f}, {0.0f, -0.5f}}, 0}, // 39
    {{{0.0f, -0.5f}, {-1.0f, -1.5f}, {-1.5f, -1.0f}, {-0.5f, 0.0f}}, 0}, // 40
    {{{-0.5f, 0.0f}, {-1.0f, -0.5f}, {-1.0f, -1.0f}, {-0.25f, -0.25f}}, 10}, // 41
    {{{-0.5f, 0.0f}, {-1.5f, -1.0f}, {-1.0f, -1.0f}, {-0.25f, -0.25f}}, 11}, // 42
    {{{0.0f, -0.5f}, {-0.5f, -1.0f}, {-1.0f, -1.0f}, {-0.25f, -0.25f}}, 12}, // 43
    {{{0.0f, -0.5f}, {-1.0f, -1.5f}, {-1.0f, -1.0f}, {-0.25f, -0.25f}}, 13}, // 44
    {{{0.5f, 0.0f}, {-0.5f, -1.0f}, {-1.0f, -0.5f}, {0.0f, 0.5f}}, 0}, // 45
    {{{0.5f, 0.0f}, {1.5f, -1.0f}, {1.0f, -1.5f}, {0.0f, -0.5f}}, 0}, // 46
    {{{0.5f, 0.0f}, {1.0f, -0.5f}, {1.0f, -1.0f}, {0.25f, -0.25f}}, 10}, // 47
    {{{0.5f, 0.0f}, {1.5f, -1.0f}, {1.0f, -1.0f}, {0.25f, -0.25f}}, 11}, // 48
    {{{0.0f, -0.5f}, {0.5f, -1.0f}, {1.0f, -1.0f}, {0.25f, -0.25f}}, 12}, // 49
    {{{0.0f, -0.5f}, {1.0f, -1.5f}, {1.0f, -1.0f}, {0.25f, -0.25f}}, 13}, // 50
    {{{0.0f, 0.5f}, {1.0f, -0.5f}, {0.5f, -1.0f}, {-0.5f, 0.0f}}, 0}, // 51
};

// The tables follow the corner order of SKind. In each of them the two corners with v = 0 are the
// ones WriteWaveVertices moves: 0 and 3 here, 0 and 1 in UV3.
constexpr float UV4[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
constexpr float UV3[4][2] = {{1, 0}, {0, 0}, {0, 1}, {1, 1}};
// For the kinds whose corners 1 and 2 coincide, so both take the same coordinate in the middle of
// the texture.
constexpr float UV4_5[4][2] = {{0, 0}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0}};
// These four serve half pieces: 10 and 11 run from u = 0 to the middle, 12 and 13 from u = 1.
// Corners 2 and 3 have the same coordinates in all four, so halves that share that edge, such as
// kinds 29 and 31, join without a jump in the texture.
constexpr float UV_10[4][2] = {{0, 0}, {0, 0.5f}, {0.5f, 0.75f}, {0.5f, 0}};
constexpr float UV_11[4][2] = {{0, 0}, {0, 1}, {0.5f, 0.75f}, {0.5f, 0}};
constexpr float UV_12[4][2] = {{1, 0}, {1, 0.5f}, {0.5f, 0.75f}, {0.5f, 0}};
constexpr float UV_13[4][2] = {{1, 0}, {1, 1}, {0.5f, 0.75f}, {0.5f, 0}};

// Copies the 64 bytes as they lie, without transposing, so both matrix types must keep their
// elements in the same order.
D3DXMATRIX ToD3D(CMatrix4<float> const& matrix)
{
  D3DXMATRIX out;
  std::memcpy(static_cast<void*>(out.m), matrix.m, sizeof out.m);
  return out;
}
}  // namespace

// Takes the kind's corners, adds the piece's offsets, then the distance of its pixel from the
// quad's centre. Kind 0 at pixel (100, 40) in a quad centred on (96, 32), without offsets, gets
// corner 0 at x = -0.5 + 4 = 3.5 and z = 0 + 8 = 8.
void WriteWaveVertices(SWavePiece const& piece, float cx, float cz, SWaveVertex out[4])
{
  // A kind out of range takes the nearest end of the table instead of reading past it.
  SKind const& kind = BeachPositions[std::clamp(piece.kind, 0, 51)];
  float corners[4][2];
  // The offsets are added to a copy, since the table is constant and shared by all pieces of the
  // kind.
  std::memcpy(corners, kind.corners, sizeof corners);
  auto add = [&](int corner, float dx, float dz) { corners[corner][0] += dx, corners[corner][1] += dz; };
  float const (*uv)[2] = UV4;
  switch (kind.useOffset)
  {
  case 1:
    add(0, piece.offsetAX, piece.offsetAZ);
    add(1, piece.offsetBX, piece.offsetBZ);
    uv = UV3;
    break;
  case 2:
    // Corners 0 and 1 coincide in these kinds; moving both by A keeps them together and the piece
    // a triangle. Offset B is not used.
    add(0, piece.offsetAX, piece.offsetAZ);
    add(1, piece.offsetAX, piece.offsetAZ);
    uv = UV3;
    break;
  default:
    add(0, piece.offsetAX, piece.offsetAZ);
    add(3, piece.offsetBX, piece.offsetBZ);
    uv = kind.useOffset == 5 ? UV4_5 : kind.useOffset == 10 ? UV_10 : kind.useOffset == 11 ? UV_11
         : kind.useOffset == 12 ? UV_12 : kind.useOffset == 13 ? UV_13 : UV4;
    break;
  }
  float const px = static_cast<float>(piece.pixel.x) - cx, pz = static_cast<float>(piece.pixel.y) - cz;
  for (int n = 0; n < 4; ++n)
    out[n] = SWaveVertex{corners[n][0] + px, CBeachManager::WATER_Y, corners[n][1] + pz, uv[n][0], uv[n][1]};
}

// The column count is held to at least 1 because Update divides by it, while the piece lists are
// sized with counts held to 0: an empty or negative grid has no quads, and AddWave then ignores
// what it is given. The buffers get their vertices in the first Update, not here.
CBeachManager::CBeachManager(CQRVGraphics& graphics, int quadWidth, int quadHeight, int quadsX, int quadsY)
    : m_Graphics(graphics), m_nQuadWidth(quadWidth), m_nQuadHeight(quadHeight), m_nQuadsX(std::max(quadsX, 1)),
      m_Waves(static_cast<std::size_t>(std::max(quadsX, 0)) * static_cast<std::size_t>(std::max(quadsY, 0)))
{
  // The graphics object keeps this pointer until the destructor takes it back, so it must outlive
  // the manager.
  m_Graphics.AddLostDeviceInterface(this);
  for (auto& buffer : m_Buffers)
    buffer = std::make_unique<CPrimitivesContainer>(false, CPrimitivesContainer::TRIANGLE_LIST);
  CTextureHandler& textures = m_Graphics.GetTextureHandler();
  CString const gfx = GraphicsDataFile("\\FX\\beach.fx");
  m_nShoreTexture = textures.AddTexture(GraphicsDataFile("/test/shore.tga"), true);
  m_nShoreAlphaTexture = textures.AddTexture(GraphicsDataFile("/test/shore_alpha.tga"), true);
  CEffectHandler& effects = m_Graphics.GetEffectHandler();
  CEffectHandler const& lookup = effects;
  // Without a device the effect stays null and Render returns before it draws.
  if (m_Graphics.GetDevice() != nullptr)
    m_pEffect = lookup.GetEffect(effects.AddEffect(gfx, CString("BeachShader"), m_Graphics.GetDevice()));
}

CBeachManager::~CBeachManager()
{
  // Ends the device callbacks before the members they use are destroyed.
  m_Graphics.RemoveLostDeviceInterface(this);
  CTextureHandler& textures = m_Graphics.GetTextureHandler();
  for (int id : {m_nShoreTexture, m_nShoreAlphaTexture})
    if (id >= 0)
      textures.RemoveTexture(id);
}

// Changes the list, not a buffer. Add a quad's pieces before the Update that first shows it, since
// Update passes over a quad that already holds a buffer.
void CBeachManager::AddWave(int quad, SWavePiece const& piece)
{
  if (quad >= 0 && quad < GetNumQuads())
    m_Waves[static_cast<std::size_t>(quad)].push_back(piece);
}

std::vector<SWavePiece> const& CBeachManager::GetWaves(int quad) const
{
  // One lasting empty list, so that the reference returned for a quad outside the grid stays
  // valid.
  static std::vector<SWavePiece> const none;
  return quad >= 0 && quad < GetNumQuads() ? m_Waves[static_cast<std::size_t>(quad)] : none;
}

void CBeachManager::OnLostDevice()
{
  for (int b = 0; b < NUM_BUFFERS; ++b)
  {
    m_Table[b] = SBufferRecord();
    m_Buffers[b]->Release();
  }
  // Below MIN_PIECES, so the next EnsureCapacity is bound to create the buffers again.
  m_nCapacity = 0;
}

// Creates nothing itself: with the records and the capacity cleared, the next Update makes the
// buffers and writes the visible quads.
void CBeachManager::OnResetDevice()
{
  for (SBufferRecord& record : m_Table)
    record = SBufferRecord();
  m_nCapacity = 0;
}

// The capacity grows here and never shrinks. With a largest quad of 700 pieces each buffer gets
// 2800 vertices and the index list 4200 entries; growth empties all buffers, as CreateBuffers
// clears their records.
void CBeachManager::EnsureCapacity()
{
  std::size_t largest = MIN_PIECES;
  for (auto const& pieces : m_Waves)
    largest = std::max(largest, pieces.size());
  if (static_cast<int>(largest) <= m_nCapacity)
    return;
  m_nCapacity = static_cast<int>(largest);
  CreateBuffers();
}

void CBeachManager::CreateBuffers()
{
  IDirect3DDevice9* device = m_Graphics.GetDevice();
  for (int b = 0; b < NUM_BUFFERS; ++b)
  {
    m_Table[b] = SBufferRecord();
    m_Buffers[b]->Release();
    if (device != nullptr)
      m_Buffers[b]->CreateVertices(device, m_nCapacity * 4, sizeof(SWaveVertex), WAVE_VERTEX_FORMAT, true, false);
  }
  m_Indices.Release();
  if (device == nullptr)
    return;
  // A 16-bit index reaches vertex 65535, which is enough for 16384 pieces; beyond that the list
  // takes 32-bit indices.
  bool const sixteen = m_nCapacity * 4 <= 65536;
  if (m_Indices.CreateIndices(device, m_nCapacity * 6, sixteen) != 0)
    return;
  void* data = m_Indices.LockIndices();
  if (data == nullptr)
    return;
  // Piece p owns vertices 4p to 4p + 3; piece 2 gives 8, 9, 10, 10, 11, 8. The pattern does not
  // depend on the quad, so one list serves all buffers.
  for (int p = 0; p < m_nCapacity; ++p)
  {
    uint32_t const b = static_cast<uint32_t>(4 * p);
    uint32_t const six[6] = {b, b + 1, b + 2, b + 2, b + 3, b};
    for (int i = 0; i < 6; ++i)
      if (sixteen)
        static_cast<uint16_t*>(data)[6 * p + i] = static_cast<uint16_t>(six[i]);
      else
        static_cast<uint32_t*>(data)[6 * p + i] = six[i];
  }
  m_Indices.UnlockIndices();
}

// The order of the visible quads is their priority: when more new quads appear than buffers can be
// spared, the later ones go without waves until another Update finds room.
void CBeachManager::Update(std::deque<int> const& visible)
{
  EnsureCapacity();
  std::vector<int> free;
  for (int b = 0; b < NUM_BUFFERS; ++b)
    if (m_Table[b].quad < 0)
      free.push_back(b);
  // Buffers of quads out of view come after the empty ones, so their waves are kept as long as an
  // empty buffer is left.
  for (int b = 0; b < NUM_BUFFERS; ++b)
    if (m_Table[b].quad >= 0 && std::find(visible.begin(), visible.end(), m_Table[b].quad) == visible.end())
      free.push_back(b);
  std::size_t next = 0;
  for (int quad : visible)
  {
    if (next == free.size())
      break;
    if (quad < 0 || quad >= GetNumQuads() || m_Waves[static_cast<std::size_t>(quad)].empty())
      continue;
    bool held = false;
    // Reads the table as this loop has already changed it, so a quad listed twice is given one
    // buffer.
    for (SBufferRecord const& record : m_Table)
      held = held || record.quad == quad;
    if (held)
      continue;
    int const b = free[next++];
    std::vector<SWavePiece> const& pieces = m_Waves[static_cast<std::size_t>(quad)];
    m_Table[b].quad = quad;
    m_Table[b].vertices = static_cast<int>(pieces.size()) * 4;
    // Quads are numbered row by row. With 8 across and a width of 64, quad 9 is in column 1, row
    // 1, and its centre x is 64 + 32 = 96.
    float const cx = static_cast<float>(m_nQuadWidth * (quad % m_nQuadsX) + m_nQuadWidth / 2);
    float const cz = static_cast<float>(m_nQuadHeight * (quad / m_nQuadsX) + m_nQuadHeight / 2);
    if (auto* vertices = static_cast<SWaveVertex*>(m_Buffers[b]->LockVertices()))
    {
      // The pieces fit because EnsureCapacity ran at the start with the same lists.
      for (std::size_t p = 0; p < pieces.size(); ++p)
        WriteWaveVertices(pieces[p], cx, cz, vertices + 4 * p);
      m_Buffers[b]->UnlockVertices();
    }
  }
}

// Sets what all quads share once, then per buffer the two world matrices. It draws what the last
// Update assigned, so Update has to come first for newly visible quads.
void CBeachManager::Render(CProvinceManager* manager, CQRVCamera const*, CDisplayWindow* window, float time)
{
  // Reset before the early return, so that a frame without drawing reports 0 calls.
  m_nDrawCalls = 0;
  if (m_pEffect == nullptr || manager == nullptr || window == nullptr)
    return;
  IDirect3DDevice9* device = m_Graphics.GetDevice();
  ID3DXEffect* effect = m_pEffect;
  effect->SetTechnique(effect->GetTechniqueByName("BeachShader"));
  UINT passes = 0;
  effect->Begin(&passes, 0);
  effect->BeginPass(0);
  auto matrix = [&](char const* name, CMatrix4<float> const& m) {
    if (D3DXHANDLE handle = effect->GetParameterByName(nullptr, name))
    {
      D3DXMATRIX const d = ToD3D(m);
      effect->SetMatrix(handle, &d);
    }
  };
  auto texture = [&](char const* name, IDirect3DBaseTexture9* t) {
    if (D3DXHANDLE handle = effect->GetParameterByName(nullptr, name))
      effect->SetTexture(handle, t);
  };
  CTextureHandler& textures = m_Graphics.GetTextureHandler();
  auto byId = [&](int id) -> IDirect3DBaseTexture9* { return id >= 0 ? textures.GetTexture(id) : nullptr; };
  CCamera const& camera = window->GetCamera();
  matrix("ViewMatrix", camera.GetViewMatrix());
  matrix("ProjectionMatrix", camera.GetProjectionMatrix());
  texture("tex0", byId(m_nShoreTexture));
  texture("tex1", byId(m_nShoreAlphaTexture));
  CBorderManager const* borders = manager->GetBorderManager();
  texture("tex3", borders != nullptr ? borders->GetDirectionsTexture() : nullptr);
  if (D3DXHANDLE handle = effect->GetParameterByName(nullptr, "vTime"))
    effect->SetFloat(handle, time);
  if (D3DXHANDLE handle = effect->GetParameterByName(nullptr, "vTextureSize"); handle != nullptr && borders != nullptr)
  {
    D3DXVECTOR4 const size(static_cast<float>(borders->GetTextureWidth()), static_cast<float>(borders->GetTextureHeight()),
                           0.0f, 0.0f);
    effect->SetVector(handle, &size);
  }
  for (int b = 0; b < NUM_BUFFERS; ++b)
  {
    int const quad = m_Table[b].quad;
    // The manager's own quad count is checked too, since GetQuad is asked with an index that came
    // from this class's grid.
    if (quad < 0 || quad >= manager->GetNumQuads() || m_Table[b].vertices == 0)
      continue;
    SProvincesQuad const& q = manager->GetQuad(quad);
    // A quad that left the view keeps its buffer until another needs it, but its matrices
    // are no longer kept up to date: it is not drawn.
    if (!q.inFrustum)
      continue;
    matrix("WorldMatrix", q.world);
    matrix("AbsoluteWorldMatrix", q.absoluteWorld);
    // Parameters set after BeginPass reach the device only through this call; without it the quad
    // would be drawn with the previous matrices.
    effect->CommitChanges();
    m_Buffers[b]->Render(device, 0, m_Table[b].vertices, m_Indices);
    ++m_nDrawCalls;
  }
  effect->EndPass();
  effect->End();
}
