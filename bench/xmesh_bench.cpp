// Model loading and mesh preparation on a real device (run it under xvfb-run):
//  - a 20,000-triangle grid model loaded with D3DXLoadMeshFromXA from its text form and from
//    its binary form, and the same files read into the intermediate record alone (no device);
//  - GenerateAdjacency with an epsilon on a grid mesh lying flat (each column of vertices
//    shares one x) and standing as a wall (every vertex shares one x: the worst case of
//    finding close vertices by a sort on x).
// Counters: triangles and vertices per run.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include "bench/benchwindow.h"
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/d3d9/device.h"
#include "platform/d3d9/primitives.h"
#include "platform/d3d9/prefs.h"
#include "platform/d3dxfile/intermediatemesh.h"
#include "platform/d3dxmesh/meshimp.h"
#include "platform/win32/debug.h"
#include "platform/win32/window.h"
#include "tools/modelgen/modelwriter.h"

using namespace Windows;

namespace {

// Ties the two generated model files to the lifetime of the device window: Open writes them and
// the destructor removes them. If the device cannot be opened, both paths stay empty.
struct Scene : SBenchWindow {
  std::string text, binary;

  bool Open() {
    if (!OpenDevice("Mesh benchmark", "/tmp/qldx-xmesh-bench.txt", 320, 240)) return false;
    const modelgen::Model grid = modelgen::Grid(100);  // 10,000 quads: 20,000 triangles
    // The process id in the name keeps two runs at the same time from overwriting each other's
    // files.
    const std::string base = "/tmp/xmesh_bench_" + std::to_string(getpid());
    text = base + "_text.x";
    binary = base + "_binary.x";
    return Save(text, modelgen::WriteText(grid, false)) && Save(binary, modelgen::WriteBinary(grid, false));
  }
  static bool Save(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The file is closed whether or not the write was complete, and a failed close counts as a
    // failed save, because buffered bytes may reach the disk only then.
    return std::fclose(f) == 0 && ok;
  }
  ~Scene() {
    std::remove(text.c_str());
    std::remove(binary.c_str());
  }
};

// Both statics are initialised on the first call, in this order, so one device and one pair of
// files serve all the benchmarks, and opening is tried once.
Scene& TheScene() {
  static Scene scene;
  static bool open = scene.Open();
  if (!open) std::fprintf(stderr, "xmesh_bench: no device (run it under xvfb-run)\n");
  return scene;
}

// Times a whole load through the device, including the release of the finished mesh.
void Load(benchmark::State& state, const std::string& path) {
  Scene& s = TheScene();
  DWORD faces = 0;
  for (auto _ : state) {
    ID3DXMesh* mesh = nullptr;
    DWORD materials = 0;
    if (D3DXLoadMeshFromXA(path.c_str(), 0, s.device, nullptr, nullptr, nullptr, &materials, &mesh) != 0) {
      // SkipWithError does not leave the loop by itself, so the return must follow.
      state.SkipWithError("load failed");
      return;
    }
    // The count is taken before Release, after which the mesh may no longer exist.
    faces = mesh->GetNumFaces();
    mesh->Release();
  }
  // This is the size of one model, 20,000 for the grid, and not a sum over the iterations.
  state.counters["triangles"] = double(faces);
}

// Times parsing without building a mesh. The file object and the record are new in each iteration,
// so registering the templates and freeing the record are part of the measured time.
void Read(benchmark::State& state, const std::string& path) {
  TheScene();
  uint32_t faces = 0;
  for (auto _ : state) {
    auto* file = new Halvik::IDirectXFileImp();
    file->RegisterDefaultTemplates();
    file->RegisterMeshTemplates();
    IDirectXFileEnumObject* e = nullptr;
    file->CreateEnumObject(path.c_str(), DXFILELOAD_FROMFILE, &e);
    Halvik::IntermediateMeshData record;
    Halvik::ReadIntermediateMesh(*static_cast<Halvik::IDirectXFileEnumObjectImp*>(e), path.c_str(), record);
    faces = record.faceCount;
    e->Release();
    file->Release();
  }
  state.counters["triangles"] = double(faces);
}

// The scene is fetched as an argument, so opening the device and writing the files happen before
// the timed loop starts.
void BM_LoadText(benchmark::State& state) { Load(state, TheScene().text); }
void BM_LoadBinary(benchmark::State& state) { Load(state, TheScene().binary); }
void BM_ReadText(benchmark::State& state) { Read(state, TheScene().text); }
void BM_ReadBinary(benchmark::State& state) { Read(state, TheScene().binary); }

void BM_GenerateAdjacencyGrid(benchmark::State& state) {
  Scene& s = TheScene();
  const uint32_t cells = uint32_t(state.range(0));
  const bool wall = state.range(1) != 0;
  const uint32_t side = cells + 1;
  ID3DXMesh* mesh = nullptr;
  // 100 cells a side give 20,000 triangles on 101 x 101 = 10,201 vertices; 300 cells give 90,601
  // vertices, more than 16-bit indices can address, hence D3DXMESH_32BIT.
  if (D3DXCreateMeshFVF(2 * cells * cells, side * side, D3DXMESH_32BIT, D3DFVF_XYZ, s.device, &mesh) != 0) {
    state.SkipWithError("no mesh");
    return;
  }
  void* p = nullptr;
  mesh->LockVertexBuffer(0, &p);
  auto* v = static_cast<float*>(p);
  for (uint32_t y = 0; y < side; ++y)
    for (uint32_t x = 0; x < side; ++x) {
      // D3DFVF_XYZ vertices are three floats and nothing else, which gives the stride of 3.
      float* at = v + 3 * (y * side + x);
      // Neighbours lie 1 apart in both layouts, far beyond the epsilon of 0.001, so no two
      // vertices count as the same point.
      at[0] = wall ? 0 : float(x), at[1] = wall ? float(x) : 0, at[2] = float(y);
    }
  mesh->UnlockVertexBuffer();
  mesh->LockIndexBuffer(0, &p);
  auto* index = static_cast<uint32_t*>(p);
  for (uint32_t y = 0; y < cells; ++y)
    for (uint32_t x = 0; x < cells; ++x) {
      const uint32_t a = y * side + x;
      // Two triangles share the diagonal from a + 1 to a + side. With 100 cells, the first cell
      // gives 0, 101, 1 and 1, 101, 102.
      for (uint32_t i : {a, a + side, a + 1, a + 1, a + side, a + side + 1}) *index++ = i;
    }
  mesh->UnlockIndexBuffer();
  // GenerateAdjacency fills one entry for each edge, three per face.
  std::vector<DWORD> adjacency(3 * mesh->GetNumFaces());
  // The mesh is built once outside the loop, so only the adjacency search is timed.
  for (auto _ : state) {
    mesh->GenerateAdjacency(0.001f, adjacency.data());
    benchmark::DoNotOptimize(adjacency.data());
  }
  state.counters["triangles"] = double(mesh->GetNumFaces());
  state.counters["vertices"] = double(side * side);
  mesh->Release();
}

BENCHMARK(BM_LoadText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateAdjacencyGrid)
    ->ArgNames({"cells", "wall"})
    ->ArgsProduct({{100, 300}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

// Defines main, so it must stand outside the unnamed namespace.
BENCHMARK_MAIN();
