// The Direct3D layer's draw-call costs on a real window (run it under xvfb-run):
//  - the state update of DrawIndexedPrimitive on a 1,000-vertex mesh with nothing changed
//    between calls, against the same update making the context current every time;
//  - the overhead of one draw call, arrays path (vertex buffer) against immediate path
//    (caller memory);
//  - an index buffer's writable unlock sending only the locked range against all of it;
//  - a cycle of a 512 x 512 or 2048 x 2048 lockable texture (lock, write, unlock, use) with a 16 x 16 lock,
//    sending only the changed box, against locking all of it, which sends the whole level
//    as every cycle did before the texture kept the changed box; with OpenGL building the
//    mip levels at every update (what uploads ask for) and without, which shows what the
//    sending itself costs.
// Counters: contexts made current per draw, bytes sent per unlock and per texture cycle.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include "bench/benchwindow.h"
#include <epoxy/gl.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/d3d9/buffers.h"
#include "platform/d3d9/device.h"
#include "platform/d3d9/prefs.h"
#include "platform/d3d9/texture.h"
#include "platform/d3d9/updatedtexture.h"
#include "platform/d3dxmath/d3dxmath.h"
#include "platform/win32/debug.h"
#include "platform/win32/window.h"

using namespace Windows;

namespace {

struct Scene : SBenchWindow {
  IDirect3DVertexBuffer9* mesh = nullptr;  // 1,000 vertices of XYZ, NORMAL, TEX1
  IDirect3DIndexBuffer9* meshIndices = nullptr;
  IDirect3DVertexBuffer9* small = nullptr;  // 3 vertices of XYZ, TEX1
  std::vector<float> smallMemory;

  bool Open() {
    if (!OpenDevice("Direct3D benchmark", "/tmp/qldx-d3d9-bench.txt", 320, 240)) return false;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    device->SetTransform(D3DTS_WORLD, &identity);
    device->SetRenderState(D3DRS_LIGHTING, 0);
    // A 1,000-vertex grid far smaller than a pixel, so the raster cost stays out of it.
    std::vector<float> vertices;
    for (int i = 0; i < 1000; ++i) {
      const float x = float(i % 40) * 1e-4f, y = float(i / 40) * 1e-4f;
      for (float f : {x, y, 0.5f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f}) vertices.push_back(f);
    }
    device->CreateVertexBuffer(UINT(vertices.size() * 4), D3DUSAGE_WRITEONLY, 0x112, 0, &mesh, nullptr);
    void* memory = nullptr;
    mesh->Lock(0, 0, &memory, 0);
    std::memcpy(memory, vertices.data(), vertices.size() * 4);
    mesh->Unlock();
    std::vector<uint16_t> indices;
    for (int row = 0; row < 24; ++row)
      for (int column = 0; column < 39; ++column) {
        const uint16_t a = uint16_t(row * 40 + column);
        for (uint16_t index : {a, uint16_t(a + 1), uint16_t(a + 40), uint16_t(a + 1), uint16_t(a + 41), uint16_t(a + 40)})
          indices.push_back(index);
      }
    device->CreateIndexBuffer(UINT(indices.size() * 2), 0, D3DFMT_INDEX16, 0, &meshIndices, nullptr);
    meshIndices->Lock(0, 0, &memory, 0);
    std::memcpy(memory, indices.data(), indices.size() * 2);
    meshIndices->Unlock();
    smallMemory = {0, 0, 0.5f, 0, 0, 1e-4f, 0, 0.5f, 1, 0, 0, 1e-4f, 0.5f, 0, 1};
    device->CreateVertexBuffer(UINT(smallMemory.size() * 4), D3DUSAGE_WRITEONLY, 0x102, 0, &small, nullptr);
    small->Lock(0, 0, &memory, 0);
    std::memcpy(memory, smallMemory.data(), smallMemory.size() * 4);
    small->Unlock();
    return true;
  }
  Halvik::IDirect3DDeviceImp* Imp() const { return static_cast<Halvik::IDirect3DDeviceImp*>(device); }
};

Scene* gScene = nullptr;

Scene& TheScene() {
  if (!gScene) {
    gScene = new Scene;
    if (!gScene->Open()) std::fprintf(stderr, "d3d9_draw_bench: no window (run under xvfb-run)\n");
  }
  return *gScene;
}

void BM_DrawIndexedPrimitiveStateUpdate(benchmark::State& state) {
  Scene& s = TheScene();
  if (!s.device) return state.SkipWithError("no device");
  s.device->SetFVF(0);
  s.device->SetStreamSource(0, s.mesh, 0, 32);
  s.device->SetIndices(s.meshIndices);
  const bool switchEveryTime = state.range(0) != 0;
  const uint64_t before = Halvik::MakeCurrentCount();
  for (auto _ : state) {
    if (switchEveryTime) Halvik::SetCurrentContext(s.Imp()->Context());
    s.Imp()->Update(false, false);
  }
  state.counters["contexts_made_current_per_update"] =
      double(Halvik::MakeCurrentCount() - before) / double(state.iterations());
}
BENCHMARK(BM_DrawIndexedPrimitiveStateUpdate)->Arg(0)->Arg(1)->ArgName("make_current_every_time");

void BM_DrawIndexedPrimitiveMesh(benchmark::State& state) {
  Scene& s = TheScene();
  if (!s.device) return state.SkipWithError("no device");
  s.device->SetFVF(0);
  s.device->SetStreamSource(0, s.mesh, 0, 32);
  s.device->SetIndices(s.meshIndices);
  const uint64_t before = Halvik::MakeCurrentCount();
  for (auto _ : state) s.device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 1000, 0, 24 * 39 * 2);
  glFinish();
  state.counters["contexts_made_current_per_draw"] =
      double(Halvik::MakeCurrentCount() - before) / double(state.iterations());
}
BENCHMARK(BM_DrawIndexedPrimitiveMesh);

void BM_DrawCallArrays(benchmark::State& state) {
  Scene& s = TheScene();
  if (!s.device) return state.SkipWithError("no device");
  s.device->SetFVF(0);
  s.device->SetStreamSource(0, s.small, 0, 20);
  for (auto _ : state) s.device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1);
  glFinish();
}
BENCHMARK(BM_DrawCallArrays);

void BM_DrawCallImmediate(benchmark::State& state) {
  Scene& s = TheScene();
  if (!s.device) return state.SkipWithError("no device");
  s.device->SetFVF(0x102);
  for (auto _ : state) s.device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, s.smallMemory.data(), 20);
  glFinish();
}
BENCHMARK(BM_DrawCallImmediate);

// A 64 KB index buffer rewritten 64 indices at a time.
void BM_IndexBufferUnlock(benchmark::State& state) {
  Scene& s = TheScene();
  if (!s.device) return state.SkipWithError("no device");
  IDirect3DIndexBuffer9* buffer = nullptr;
  s.device->CreateIndexBuffer(65536, D3DUSAGE_DYNAMIC, D3DFMT_INDEX16, 0, &buffer, nullptr);
  auto* imp = static_cast<Halvik::IDirect3DIndexBufferImp*>(buffer);
  void* memory = nullptr;
  buffer->Lock(0, 0, &memory, 0);
  buffer->Unlock();
  const bool whole = state.range(0) != 0;
  const uint64_t before = imp->BytesUploaded();
  uint32_t at = 0;
  for (auto _ : state) {
    buffer->Lock(whole ? 0 : at, whole ? 0 : 128, &memory, 0);
    static_cast<uint16_t*>(memory)[0] = uint16_t(at);
    buffer->Unlock();
    at = (at + 128) % 65536;
  }
  state.counters["bytes_sent_per_unlock"] = double(imp->BytesUploaded() - before) / double(state.iterations());
  buffer->Release();
}
BENCHMARK(BM_IndexBufferUnlock)->Arg(0)->Arg(1)->ArgName("lock_whole_buffer");

// One cycle of a texture the engine fills itself: a 16 x 16 box moving along the texture
// is written, then the texture is used.
void BM_UpdatedTextureCycle(benchmark::State& state) {
  Scene& s = TheScene();
  if (!s.device) return state.SkipWithError("no device");
  const UINT kSide = UINT(state.range(1));
  constexpr UINT kBox = 16;
  IDirect3DTexture9* texture = nullptr;
  if (s.device->CreateTexture(kSide, kSide, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr) != 0)
    return state.SkipWithError("no texture");
  const bool whole = state.range(0) != 0;
  if (state.range(2) == 0) {
    auto* imp = dynamic_cast<Halvik::ID3DXUpdatedTextureImp*>(texture);
    for (int slot = 0; slot < 2; ++slot) {
      glBindTexture(GL_TEXTURE_2D, imp->Buffer(slot)->Name());
      glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, 0);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  const uint64_t before = Halvik::gTextureUpdateBytes;
  uint32_t step = 0;
  for (auto _ : state) {
    const LONG x = LONG(step % (kSide / kBox) * kBox), y = LONG(step / (kSide / kBox) % (kSide / kBox) * kBox);
    const RECT box{x, y, x + LONG(kBox), y + LONG(kBox)};
    D3DLOCKED_RECT locked{};
    texture->LockRect(0, &locked, whole ? nullptr : &box, 0);
    uint8_t* row = static_cast<uint8_t*>(locked.pBits) + (whole ? size_t(y) * locked.Pitch + size_t(x) * 4 : 0);
    for (UINT r = 0; r < kBox; ++r) std::memset(row + size_t(r) * locked.Pitch, int(step & 0xFF), kBox * 4);
    texture->UnlockRect(0);
    s.device->SetTexture(0, texture);
    s.device->SetTexture(0, nullptr);
    ++step;
  }
  glFinish();
  state.counters["bytes_sent_per_cycle"] = double(Halvik::gTextureUpdateBytes - before) / double(state.iterations());
  texture->Release();
}
BENCHMARK(BM_UpdatedTextureCycle)
    ->ArgsProduct({{0, 1}, {512, 2048}, {1, 0}})
    ->ArgNames({"lock_whole_texture", "side", "auto_mipmaps"});

}  // namespace

BENCHMARK_MAIN();
