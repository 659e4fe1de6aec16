// The draw path on a real window: one triangle per layout of the FVF table through vertex
// buffers and through caller memory, client arrays left disabled, declarations, and the
// result codes of draws that cannot be made.
#define LAYER_LOG_NAME "draw"
#include "devicefixture.h"

#include <cstring>

#include "platform/d3d9/buffers.h"
#include "platform/d3d9/primitives.h"
#include "platform/d3d9/vertexdeclaration.h"
#include "platform/d3dxmath/d3dxmath.h"

using namespace Windows;
using Halvik::dxPrimitives;
using Halvik::dxVertexHandler;

namespace {

constexpr D3DCOLOR kRed = 0xFFFF0000;

// One vertex of an FVF layout: position, normal, diffuse, specular, texture sets, in the
// order the layout stores them.
std::vector<uint8_t> Vertex(DWORD fvf, float x, float y) {
  // The bytes must add up to the layout's stride. For 0x352 that is position 12, normal 12,
  // diffuse 4 and three texture sets of 8, together 52.
  std::vector<uint8_t> v;
  auto floats = [&](std::initializer_list<float> values) {
    for (float f : values) {
      uint8_t b[4];
      std::memcpy(b, &f, 4);
      v.insert(v.end(), b, b + 4);
    }
  };
  auto colour = [&](D3DCOLOR c) {
    uint8_t b[4];
    std::memcpy(b, &c, 4);
    v.insert(v.end(), b, b + 4);
  };
  if ((fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW)
    floats({x, y, 0.5f, 1.0f});
  else
    floats({x, y, 0.5f});
  for (UINT k = 0; k < BlendWeightsOf(fvf); ++k) floats({0.25f});
  if (fvf & D3DFVF_NORMAL) floats({0, 0, -1});
  if (fvf & D3DFVF_DIFFUSE) colour(kRed);
  // Black specular adds nothing to the colour, so a layout that has it still draws plain red.
  if (fvf & D3DFVF_SPECULAR) colour(0xFF000000);
  // Bits 8 to 11 of the layout hold the number of texture sets, so 0x352 has three, and each set
  // is written as two floats.
  for (DWORD k = 0; k < ((fvf & 0xF00) >> 8); ++k) floats({0.5f, 0.5f});
  return v;
}

// A triangle over the window's centre: clip space for transformed layouts, pixels for the
// pre-transformed ones.
std::vector<uint8_t> Triangle(DWORD fvf) {
  // The triangle is twice the window in width and height, so its long side passes through the
  // opposite corner and the whole window is covered. In pixels the corners are (0, 0), (640, 0)
  // and (0, 480), which holds the centre at (160, 120) well inside.
  const bool rhw = (fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW;
  const float w = DeviceOnDisplay::kWidth, h = DeviceOnDisplay::kHeight;
  std::vector<uint8_t> all;
  for (auto [x, y] : {rhw ? std::pair{0.0f, 0.0f} : std::pair{-1.0f, -1.0f},
                      rhw ? std::pair{2 * w, 0.0f} : std::pair{3.0f, -1.0f},
                      rhw ? std::pair{0.0f, 2 * h} : std::pair{-1.0f, 3.0f}}) {
    const std::vector<uint8_t> v = Vertex(fvf, x, y);
    all.insert(all.end(), v.begin(), v.end());
  }
  return all;
}

// Starts each test with colour-only texture stages and no vertex declaration, so the layout comes
// from the buffer or SetFVF until a test sets a declaration.
class DrawOnDisplay : public DeviceOnDisplay {
 protected:
  void SetUp() override {
    PlainState();
    Imp()->Stages().SetColorOnly();
    sDevice->SetVertexDeclaration(nullptr);
  }
  void ClearBlack() { sDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0); }
  // An array left enabled would make a later draw read through a stale pointer. Texture coordinate
  // arrays are enabled per unit, so units 0 and 1 are selected in turn and unit 0 is made active
  // again at the end.
  static void ExpectNoClientArrays(const char* what) {
    MakeCurrent();
    for (GLenum array : {GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY})
      EXPECT_FALSE(glIsEnabled(array)) << what;
    for (int unit = 0; unit < 2; ++unit) {
      glClientActiveTexture(GL_TEXTURE0 + unit);
      EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY)) << what << " unit " << unit;
    }
    glClientActiveTexture(GL_TEXTURE0);
  }
};

}  // namespace

TEST_F(DrawOnDisplay, EveryLayoutOfTheTableHitsTheCentreThroughBuffersAndCallerMemory) {
  // The table ends with an entry whose layout is 0. Each entry is drawn twice with the same
  // triangle, first from a vertex buffer and then from caller memory.
  for (const dxVertexHandler* h = dxVertexHandler::gHandlers; h->fvf; ++h) {
    const DWORD fvf = h->fvf;
    const UINT stride = dxPrimitives::BytesPerVertex(fvf);
    const std::vector<uint8_t> triangle = Triangle(fvf);
    // Checks the bytes built by Vertex against the layer's own stride before anything is drawn, so
    // a disagreement about a layout stops here and not as a wrong pixel.
    ASSERT_EQ(triangle.size(), 3u * stride) << std::hex << fvf;
    // A layout without a diffuse colour draws white.
    const D3DCOLOR expected = fvf & D3DFVF_DIFFUSE ? kRed : 0xFFFFFFFF;

    IDirect3DVertexBuffer9* buffer = nullptr;
    ASSERT_EQ(sDevice->CreateVertexBuffer(UINT(triangle.size()), D3DUSAGE_WRITEONLY, fvf, 0, &buffer, nullptr), 0);
    void* memory = nullptr;
    ASSERT_EQ(buffer->Lock(0, 0, &memory, 0), 0);
    std::memcpy(memory, triangle.data(), triangle.size());
    buffer->Unlock();
    EXPECT_EQ(static_cast<Halvik::IDirect3DVertexBufferImp*>(buffer)->UsesBufferObject(),
              h->prepareLists != nullptr && BlendWeightsOf(fvf) == 0)
        << std::hex << fvf << ": buffer objects only for layouts drawn through arrays and never blended";
    ClearBlack();
    // Clearing the device's layout leaves the one stored in the buffer as the only source for this
    // draw.
    sDevice->SetFVF(0);
    sDevice->SetStreamSource(0, buffer, 0, stride);
    EXPECT_EQ(sDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), 0) << std::hex << fvf;
    // The arrays routine of 0x352 passes no colours.
    const D3DCOLOR fromBuffer = fvf == 0x352 ? 0xFFFFFFFF : expected;
    EXPECT_EQ(PixelAt(kWidth / 2, kHeight / 2) & 0xFFFFFF, fromBuffer & 0xFFFFFF) << "buffer, fvf " << std::hex << fvf
                                                                                  << (h->prepareLists ? " arrays" : " immediate");
    ExpectNoClientArrays("after a buffer draw");
    // The stream is cleared before the buffer is released, so the caller memory draw that follows
    // starts with no buffer bound.
    sDevice->SetStreamSource(0, nullptr, 0, 0);
    buffer->Release();

    // Clearing again wipes the first draw's pixel, so the second check cannot pass on what the
    // buffer draw left.
    ClearBlack();
    sDevice->SetFVF(fvf);
    const HRESULT result = sDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle.data(), stride);
    // Drawing from caller memory needs the entry's immediate routine; a layout without one must
    // report failure, and its pixel is not checked.
    if (h->immediate) {
      EXPECT_EQ(result, 0) << std::hex << fvf;
      EXPECT_EQ(PixelAt(kWidth / 2, kHeight / 2) & 0xFFFFFF, expected & 0xFFFFFF) << "memory, fvf " << std::hex << fvf;
    } else {
      EXPECT_EQ(result, kD3DFail) << std::hex << fvf << ": no immediate routine";
    }
  }
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING)) << "pre-transformed draws give lighting back";
}

TEST_F(DrawOnDisplay, BufferLayoutWinsOverSetFVFAndUnknownLayoutsFail) {
  IDirect3DVertexBuffer9* buffer = nullptr;
  // 0x102 is a position and one texture set, 20 bytes, so 60 bytes hold three vertices.
  sDevice->CreateVertexBuffer(60, 0, 0x102, 0, &buffer, nullptr);
  auto* imp = static_cast<Halvik::IDirect3DVertexBufferImp*>(buffer);
  sDevice->SetFVF(0x142);
  EXPECT_EQ(Imp()->GetCurrentVertexHandler(imp)->fvf, 0x102u);
  IDirect3DVertexBuffer9* bare = nullptr;
  sDevice->CreateVertexBuffer(60, 0, 0, 0, &bare, nullptr);
  sDevice->SetFVF(0);
  // Neither the buffer nor the device names a layout now, so no handler is found.
  EXPECT_EQ(Imp()->GetCurrentVertexHandler(static_cast<Halvik::IDirect3DVertexBufferImp*>(bare)), nullptr);

  IDirect3DIndexBuffer9* indices = nullptr;
  sDevice->CreateIndexBuffer(6, 0, D3DFMT_INDEX16, 0, &indices, nullptr);
  const uint64_t before = Halvik::MakeCurrentCount();
  // Asks for zero primitives, which succeeds early, before the context is made current. The same
  // call with one primitive fails below, first without an index buffer and then with one that has
  // never been locked.
  EXPECT_EQ(sDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 3, 0, 0), 0);
  EXPECT_EQ(Halvik::MakeCurrentCount(), before) << "nothing to draw: no context switch";
  sDevice->SetIndices(nullptr);
  sDevice->SetStreamSource(0, buffer, 0, 20);
  EXPECT_EQ(sDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 3, 0, 1), kD3DFail) << "no index buffer";
  sDevice->SetIndices(indices);
  EXPECT_EQ(sDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 3, 0, 1), kD3DFail) << "never locked";
  EXPECT_EQ(sDevice->DrawPrimitive(9, 0, 1), kD3DFail) << "unknown primitive type";
  sDevice->SetStreamSource(0, nullptr, 0, 0);
  buffer->Release();
  bare->Release();
  indices->Release();

  uint32_t mode = 0;
  // The function returns how many vertices the primitives use and writes the OpenGL mode: two
  // quads take 2 * 4 = 8, and a strip of four triangles takes 4 + 2 = 6.
  EXPECT_EQ(dxPrimitives::DXPrim2GLPrim(Halvik::kD3DPT_QUADLIST, &mode, 2), 8u);
  EXPECT_EQ(mode, uint32_t(GL_QUADS));
  EXPECT_EQ(dxPrimitives::DXPrim2GLPrim(D3DPT_TRIANGLESTRIP, &mode, 4), 6u);
  EXPECT_EQ(D3DXGetFVFVertexSize(0x352), 52u);
  // 0x1C4 is a pre-transformed position of 16 bytes, diffuse 4, specular 4 and one texture set of
  // 8, together 32.
  EXPECT_EQ(D3DXGetFVFVertexSize(0x1C4), 32u);
}

TEST_F(DrawOnDisplay, IndexedDrawWithBaseVertexAndAStripFromTheMiddle) {
  // Sixteen vertices; the triangle at vertices 9 to 11 covers the centre, the others are
  // off screen. A strip of 4 primitives starting at vertex 10 needs a unity buffer of 16.
  std::vector<uint8_t> data;
  // Layout 0x42 is an untransformed position and a diffuse colour, 16 bytes. With identity
  // transforms (5, 5) lies outside the clip range of -1 to 1, so these vertices put nothing on
  // screen.
  for (int i = 0; i < 9; ++i) {
    const std::vector<uint8_t> v = Vertex(0x42, 5, 5);
    data.insert(data.end(), v.begin(), v.end());
  }
  const std::vector<uint8_t> triangle = Triangle(0x42);
  data.insert(data.end(), triangle.begin(), triangle.end());
  for (int i = 0; i < 4; ++i) {
    const std::vector<uint8_t> v = Vertex(0x42, 5, 5);
    data.insert(data.end(), v.begin(), v.end());
  }
  IDirect3DVertexBuffer9* buffer = nullptr;
  sDevice->CreateVertexBuffer(UINT(data.size()), 0, 0x42, 0, &buffer, nullptr);
  void* memory = nullptr;
  buffer->Lock(0, 0, &memory, 0);
  std::memcpy(memory, data.data(), data.size());
  buffer->Unlock();
  IDirect3DIndexBuffer9* indices = nullptr;
  sDevice->CreateIndexBuffer(6, 0, D3DFMT_INDEX16, 0, &indices, nullptr);
  indices->Lock(0, 0, &memory, 0);
  // The indices 0, 1, 2 become vertices 9, 10, 11 once the base vertex is added. If the base were
  // ignored, they would pick off-screen vertices and the centre would stay black.
  const uint16_t order[3] = {0, 1, 2};
  std::memcpy(memory, order, sizeof order);
  indices->Unlock();
  ClearBlack();
  sDevice->SetStreamSource(0, buffer, 0, 16);
  sDevice->SetIndices(indices);
  EXPECT_EQ(sDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 9, 0, 3, 0, 1), 0);
  EXPECT_EQ(PixelAt(kWidth / 2, kHeight / 2) & 0xFFFFFF, kRed & 0xFFFFFF) << "base vertex 9";
  // Four strip triangles starting at vertex 10 use six vertices, 10 to 15, which ends exactly at
  // the last of the sixteen.
  EXPECT_EQ(sDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 10, 4), 0);
  sDevice->SetStreamSource(0, nullptr, 0, 0);
  sDevice->SetIndices(nullptr);
  buffer->Release();
  indices->Release();
}

TEST_F(DrawOnDisplay, IndexBufferSendsOnlyTheLockedBytes) {
  IDirect3DIndexBuffer9* indices = nullptr;
  sDevice->CreateIndexBuffer(2000, 0, D3DFMT_INDEX16, 0, &indices, nullptr);
  auto* imp = static_cast<Halvik::IDirect3DIndexBufferImp*>(indices);
  void* memory = nullptr;
  // Offset and size 0 lock the whole buffer, and its first unlock uploads the full 2000 bytes even
  // though nothing was written.
  indices->Lock(0, 0, &memory, 0);
  indices->Unlock();
  EXPECT_EQ(imp->BytesUploaded(), 2000u) << "new storage takes the whole buffer";
  // Locks 20 bytes from byte 100, so the running total must rise from 2000 to 2020, and the 7
  // written below lands at byte 100 of the buffer.
  indices->Lock(100, 20, &memory, 0);
  static_cast<uint16_t*>(memory)[0] = 7;
  indices->Unlock();
  EXPECT_EQ(imp->BytesUploaded(), 2020u) << "then only the locked range";
  indices->Lock(0, 0, &memory, D3DLOCK_READONLY);
  indices->Unlock();
  EXPECT_EQ(imp->BytesUploaded(), 2020u) << "a read-only lock sends nothing";
  MakeCurrent();
  GLuint object = 0;
  glGenBuffers(1, &object);  // any name; read the element buffer through the index buffer
  glDeleteBuffers(1, &object);
  // The readback goes through whatever is bound as the element array buffer, so it has to sit
  // between IRenderLock and IRenderUnlock. Finding 7 at byte 100 shows that the partial upload
  // kept its offset.
  imp->IRenderLock();
  uint16_t sent = 0;
  glGetBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 100, 2, &sent);
  imp->IRenderUnlock();
  EXPECT_EQ(sent, 7u);
  indices->Release();
}

TEST_F(DrawOnDisplay, DeclarationsSendThePositionLastAndDrawThroughBothPaths) {
  // The position is listed second on purpose, and the offsets do not follow the list order. The
  // layer must move it behind the colour, since in OpenGL's immediate mode sending the position
  // completes the vertex with the attributes set so far.
  const D3DVERTEXELEMENT9 elements[] = {
      {0, 12, Halvik::D3DDECLTYPE_FLOAT2, 0, Halvik::D3DDECLUSAGE_TEXCOORD, 0},
      {0, 0, Halvik::D3DDECLTYPE_FLOAT3, 0, Halvik::D3DDECLUSAGE_POSITION, 0},
      {0, 20, Halvik::D3DDECLTYPE_D3DCOLOR, 0, Halvik::D3DDECLUSAGE_COLOR, 0},
      {0xFF, 0, Halvik::D3DDECLTYPE_UNUSED, 0, 0, 0},
  };
  IDirect3DVertexDeclaration9* declaration = nullptr;
  ASSERT_EQ(sDevice->CreateVertexDeclaration(elements, &declaration), 0);
  const auto& list = static_cast<Halvik::IDirect3DVertexDeclarationImp*>(declaration)->Elements();
  // Four entries, because the end marker is kept in the list with the three real elements.
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].Usage, Halvik::D3DDECLUSAGE_TEXCOORD);
  EXPECT_EQ(list[1].Usage, Halvik::D3DDECLUSAGE_COLOR);
  EXPECT_EQ(list[2].Usage, Halvik::D3DDECLUSAGE_POSITION);
  EXPECT_EQ(dxPrimitives::BytesPerVertex(elements), 24u);

  // Position, uv, colour: 24 bytes a vertex.
  std::vector<uint8_t> data;
  for (auto [x, y] : {std::pair{-1.0f, -1.0f}, std::pair{3.0f, -1.0f}, std::pair{-1.0f, 3.0f}}) {
    // Three position floats and two texture coordinates fill bytes 0 to 19, and the colour follows
    // at 20, matching the offsets declared above.
    const float f[5] = {x, y, 0.5f, 0, 0};
    const D3DCOLOR c = 0xFF00FF00;
    const size_t at = data.size();
    data.resize(at + 24);
    std::memcpy(&data[at], f, 20);
    std::memcpy(&data[at + 20], &c, 4);
  }
  sDevice->SetVertexDeclaration(declaration);
  ClearBlack();
  EXPECT_EQ(sDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, data.data(), 24), 0);
  EXPECT_EQ(PixelAt(kWidth / 2, kHeight / 2) & 0xFFFFFF, 0xFFFFFFu) << "immediate: colours are not sent, white";
  IDirect3DVertexBuffer9* buffer = nullptr;
  // The buffer is created with layout 0, so the declaration still set on the device has to
  // describe its vertices.
  sDevice->CreateVertexBuffer(UINT(data.size()), 0, 0, 0, &buffer, nullptr);
  void* memory = nullptr;
  buffer->Lock(0, 0, &memory, 0);
  std::memcpy(memory, data.data(), data.size());
  buffer->Unlock();
  sDevice->SetStreamSource(0, buffer, 0, 24);
  ClearBlack();
  EXPECT_EQ(sDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), 0);
  // The same bytes that drew white from caller memory draw green here, because the array path does
  // send the declared colour.
  EXPECT_EQ(PixelAt(kWidth / 2, kHeight / 2) & 0xFFFFFF, 0x00FF00u) << "arrays";
  ExpectNoClientArrays("after a declaration draw");
  sDevice->SetStreamSource(0, nullptr, 0, 0);
  // The declaration is taken off the device before its last reference is released, and later draws
  // go back to FVF layouts.
  sDevice->SetVertexDeclaration(nullptr);
  buffer->Release();
  declaration->Release();
}
