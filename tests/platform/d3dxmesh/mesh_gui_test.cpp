// The D3DX mesh on a real device: meshes loaded from the sample .x models (triangles,
// subsets, moved positions, materials, drawn subsets read back as pixels), empty meshes
// filled by the caller, adjacency, welding and the ray test, and the load failures.
#define LAYER_LOG_NAME "mesh"
#include "tests/platform/d3d9/devicefixture.h"

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/d3d9/primitives.h"
#include "platform/d3dxmath/d3dxmath.h"
#include "platform/d3dxmesh/meshimp.h"

using namespace Windows;

namespace {

// Exercises D3DX mesh calls on the fixture's device and judges them by return codes, locked
// buffers and single pixels read back from the target. Meshes come from two helpers: one loads a
// path and releases what it received at the end of its scope, the other builds a mesh from lists
// and leaves the release to the test. Drawing tests set the render state and the FVF before
// DrawSubset, and read pixels only after EndScene. The adjacency test also calls
// PointRepresentatives directly and compares it with a brute-force search.
std::string Model(const char* name) { return std::string(PROJECT_SOURCE_DIR) + "/data/gfx/models/" + name; }
std::string Seed(const char* name) {
  return std::string(PROJECT_SOURCE_DIR) + "/tests/platform/d3dxfile/corpus/xfile/" + name;
}

constexpr D3DCOLOR kClear = 0xFF0000FF;

// Owns the three interfaces of one load and releases them with the scope. Keep it a local that is
// not copied: a copy would release the same pointers a second time.
struct Loaded {
  ID3DXMesh* mesh = nullptr;
  ID3DXBuffer* materials = nullptr;
  ID3DXBuffer* adjacency = nullptr;
  DWORD count = 0;
  HRESULT result;
  // The result is stored, not asserted, so that the failure tests can use the same helper. The
  // pointers start as null, and the destructor releases just those the load filled in.
  Loaded(const std::string& path, IDirect3DDevice9* device) {
    result = D3DXLoadMeshFromXA(path.c_str(), D3DXMESH_MANAGED, device, &adjacency, &materials, nullptr, &count, &mesh);
  }
  ~Loaded() {
    if (materials) materials->Release();
    if (adjacency) adjacency->Release();
    if (mesh) mesh->Release();
  }
};

// An empty mesh of 32-bit indexed positions filled from the lists given.
ID3DXMesh* MakeMesh(IDirect3DDevice9* device, const std::vector<D3DXVECTOR3>& positions,
                    const std::vector<uint32_t>& indices, DWORD fvf = D3DFVF_XYZ) {
  ID3DXMesh* mesh = nullptr;
  // Three indices make a face. The 32-bit flag has to stay, because the index copy below writes
  // four bytes per index.
  EXPECT_EQ(D3DXCreateMeshFVF(DWORD(indices.size() / 3), DWORD(positions.size()), D3DXMESH_32BIT, fvf, device, &mesh),
            0);
  void* p = nullptr;
  EXPECT_EQ(mesh->LockVertexBuffer(0, &p), 0);
  const DWORD stride = mesh->GetNumBytesPerVertex();
  // An FVF with more than a position has a stride above 12; the bytes after the position then read
  // as zero instead of as leftover memory.
  std::memset(p, 0, stride * positions.size());
  for (size_t i = 0; i < positions.size(); ++i) std::memcpy(static_cast<uint8_t*>(p) + i * stride, &positions[i], 12);
  mesh->UnlockVertexBuffer();
  EXPECT_EQ(mesh->LockIndexBuffer(0, &p), 0);
  std::memcpy(p, indices.data(), indices.size() * 4);
  mesh->UnlockIndexBuffer();
  return mesh;
}

}  // namespace

class Mesh : public DeviceOnDisplay {};

TEST_F(Mesh, CubeLoadsAsTwelveMovedTrianglesInTwoSubsetsInEveryForm) {
  for (const char* name : {"cube_text.x", "cube_binary.x", "cube_text64.x"}) {
    SCOPED_TRACE(name);
    Loaded l(Model(name), sDevice);
    ASSERT_EQ(l.result, 0);
    ASSERT_NE(l.mesh, nullptr);
    EXPECT_EQ(l.mesh->GetNumFaces(), 12u);
    EXPECT_EQ(l.count, 2u);
    // Twelve faces with three corners each: no vertex is shared between faces.
    EXPECT_EQ(l.mesh->GetNumVertices(), 36u);
    // 12 bytes of position, 12 of normal and 8 for one pair of texture coordinates, which also
    // gives the offsets 12 and 24 below.
    EXPECT_EQ(l.mesh->GetNumBytesPerVertex(), 32u);
    EXPECT_EQ(l.mesh->GetFVF(), D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
    D3DVERTEXELEMENT9 decl[MAX_FVF_DECL_SIZE];
    ASSERT_EQ(l.mesh->GetDeclaration(decl), 0);
    EXPECT_EQ(decl[1].Offset, 12);
    EXPECT_EQ(decl[2].Offset, 24);
    // Stream 0xFF is the end marker, so the declaration has exactly three elements.
    EXPECT_EQ(decl[3].Stream, 0xFF);
    ASSERT_NE(l.materials, nullptr);
    auto* m = static_cast<D3DXMATERIAL*>(l.materials->GetBufferPointer());
    EXPECT_FLOAT_EQ(m[0].MatD3D.Diffuse.r, 1);
    EXPECT_FLOAT_EQ(m[1].MatD3D.Diffuse.g, 1);
    // The .x material template carries no ambient colour, so the loader has to supply this one.
    EXPECT_FLOAT_EQ(m[1].MatD3D.Ambient.g, 1);
    EXPECT_STREQ(m[0].pTextureFilename, "cube_color.dds");
    ASSERT_NE(l.adjacency, nullptr);
    // The buffer is handed back even though it holds no adjacency: non-null, with a size of zero.
    EXPECT_EQ(l.adjacency->GetBufferSize(), 0u);
    void* p = nullptr;
    ASSERT_EQ(l.mesh->LockVertexBuffer(0, &p), 0);
    for (int v = 0; v < 36; ++v) {
      // Floats 0 to 2 are the position, 3 to 5 the normal, 6 and 7 the texture coordinates.
      const float* f = reinterpret_cast<const float*>(static_cast<uint8_t*>(p) + v * 32);
      EXPECT_TRUE(f[0] == 9 || f[0] == 11) << f[0];
      EXPECT_NEAR(std::sqrt(f[3] * f[3] + f[4] * f[4] + f[5] * f[5]), 1.0f, 1e-6f);
    }
    l.mesh->UnlockVertexBuffer();
  }
}

TEST_F(Mesh, DrawSubsetDrawsItsOwnFacesAndBeyondTheCountAll) {
  Loaded l(Model("cube_text.x"), sDevice);
  ASSERT_EQ(l.result, 0);
  PlainState();
  // The clear in draw() resets the colour target alone, so with depth testing on, depth left by
  // one draw could hide the next.
  sDevice->SetRenderState(D3DRS_ZENABLE, 0);
  // The cube (x 9 to 11) into the middle of clip space, seen along z: the green subset holds
  // the two faces across the view, the red one only faces seen edge-on.
  D3DXMATRIX move, scale, world;
  D3DXMatrixTranslation(&move, -10, 0, 0);
  D3DXMatrixScaling(&scale, 0.4f, 0.4f, 0.4f);
  // Row vectors take the left matrix first: x = 11 moves to 1, then scales to 0.4. The 0.5 is
  // added to z after the product so that it is not scaled too; inside the move it would shrink to
  // 0.2.
  world = move * scale;
  world._43 += 0.5f;
  sDevice->SetTransform(D3DTS_WORLD, &world);
  sDevice->SetFVF(l.mesh->GetFVF());
  // Clears before each draw, so the pixels read afterwards show that one subset alone.
  auto draw = [&](DWORD subset) {
    sDevice->Clear(0, nullptr, D3DCLEAR_TARGET, kClear, 1.0f, 0);
    sDevice->BeginScene();
    EXPECT_EQ(l.mesh->DrawSubset(subset), 0);
    sDevice->EndScene();
  };
  draw(0);
  EXPECT_EQ(PixelAt(kWidth / 2 + 10, kHeight / 2 + 10), kClear);
  draw(1);
  EXPECT_NE(PixelAt(kWidth / 2 + 10, kHeight / 2 + 10), kClear);
  // The cube spans -0.4 to 0.4 in x, about 30% to 70% of the width, so the corners keep the clear
  // colour.
  EXPECT_EQ(PixelAt(5, 5), kClear);
  draw(5);  // beyond the subsets: the whole mesh
  EXPECT_NE(PixelAt(kWidth / 2 - 10, kHeight / 2 - 10), kClear);
  EXPECT_EQ(PixelAt(kWidth - 5, kHeight - 5), kClear);
}

TEST_F(Mesh, LoadFailuresGiveTheGeneralCodeAndNoMesh) {
  for (const char* name : {"face_index_out_of_range.x", "normal_index_out_of_range.x", "material_index_out_of_range.x",
                           "texcoords_short.x", "huge_counts_text.x", "huge_counts_binary.x", "bad_version.x",
                           "float_size_16.x", "compressed.x", "short_header.x"}) {
    Loaded l(Seed(name), sDevice);
    EXPECT_EQ(l.result, -2020) << name;
    EXPECT_EQ(l.mesh, nullptr) << name;
  }
  for (std::string path : {std::string("/nonexistent/a.x"), Model("cube_text.obj"), Model("noextension")}) {
    Loaded l(path, sDevice);
    EXPECT_EQ(l.result, -2020) << path;
  }
  // A file that loads elsewhere in this test fails here purely for want of a device; the call
  // after it, for want of a place to put the mesh.
  Loaded noDevice(Model("cube_text.x"), nullptr);
  EXPECT_EQ(noDevice.result, -2020);
  EXPECT_EQ(D3DXLoadMeshFromXA(Model("cube_text.x").c_str(), 0, sDevice, nullptr, nullptr, nullptr, nullptr, nullptr),
            -2020);
  // Backslashes and an upper-case extension.
  std::string copy = std::string(TEST_BINARY_DIR) + "/mesh_" + std::to_string(getpid()) + ".X";
  {
    // The inner block closes the output stream, so the whole copy is on disk before the load opens
    // it.
    std::ifstream in(Model("cube_binary.x"), std::ios::binary);
    std::ofstream out(copy, std::ios::binary);
    out << in.rdbuf();
  }
  std::string windows = copy;
  for (char& c : windows)
    if (c == '/') c = '\\';
  Loaded l(windows, sDevice);
  EXPECT_EQ(l.result, 0);
  // The checks above do not abort the test, so the copy is removed even when the load fails.
  std::remove(copy.c_str());
}

// A clone in the same layout: the loaded cube's vertices, faces (in 32-bit indices) and subsets;
// changing the clone leaves the source as it was.
TEST_F(Mesh, CloneKeepsVerticesFacesAndSubsets) {
  Loaded l(Model("cube_binary.x"), sDevice);
  ASSERT_EQ(l.result, 0);
  ID3DXMesh* clone = nullptr;
  // The device argument is null, and the clone is still expected to succeed.
  ASSERT_EQ(l.mesh->CloneMeshFVF(D3DXMESH_32BIT, l.mesh->GetFVF(), nullptr, &clone), 0);
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetNumFaces(), 12u);
  EXPECT_EQ(clone->GetNumVertices(), 36u);
  D3DXATTRIBUTERANGE from[2], to[2];
  DWORD count = 0, cloned = 0;
  // A null table asks for the count alone. It is asserted to be 2 before the second call fills the
  // two-element arrays.
  ASSERT_EQ(l.mesh->GetAttributeTable(nullptr, &count), 0);
  ASSERT_EQ(count, 2u);
  l.mesh->GetAttributeTable(from, &count);
  clone->GetAttributeTable(nullptr, &cloned);
  ASSERT_EQ(cloned, 2u);
  clone->GetAttributeTable(to, &cloned);
  EXPECT_EQ(std::memcmp(from, to, sizeof from), 0);
  EXPECT_EQ(to[1].AttribId, 1u);
  // The ranges adjoin: the second subset starts at the face right after the first one's last.
  EXPECT_EQ(to[1].FaceStart, from[0].FaceCount);

  void* a = nullptr;
  void* b = nullptr;
  // Both vertex buffers stay locked together, so a write through one can be looked for in the
  // other.
  ASSERT_EQ(l.mesh->LockVertexBuffer(D3DLOCK_READONLY, &a), 0);
  ASSERT_EQ(clone->LockVertexBuffer(0, &b), 0);
  EXPECT_EQ(std::memcmp(a, b, 36 * 32), 0);
  // The loaded x values are 9 or 11, so -5 could appear in the source only if the two meshes
  // shared storage.
  static_cast<float*>(b)[0] = -5;
  EXPECT_NE(static_cast<float*>(a)[0], -5.0f);
  clone->UnlockVertexBuffer();
  l.mesh->UnlockVertexBuffer();
  ASSERT_EQ(l.mesh->LockIndexBuffer(D3DLOCK_READONLY, &a), 0);
  ASSERT_EQ(clone->LockIndexBuffer(D3DLOCK_READONLY, &b), 0);
  // The source was loaded without the 32-bit flag and holds 16-bit indices, so the two are
  // compared by value and not with memcmp.
  for (int i = 0; i < 36; ++i) EXPECT_EQ(static_cast<const uint32_t*>(b)[i], static_cast<const uint16_t*>(a)[i]) << i;
  clone->UnlockIndexBuffer();
  l.mesh->UnlockIndexBuffer();
  clone->Release();
}

TEST_F(Mesh, CreatedMeshDrawsWholeAndHasNoDeclaration) {
  // The long side runs through (1, 1), so this one triangle covers the whole clip square.
  ID3DXMesh* mesh = MakeMesh(sDevice, {{-1, -1, 0.5f}, {3, -1, 0.5f}, {-1, 3, 0.5f}}, {0, 1, 2});
  D3DVERTEXELEMENT9 decl[MAX_FVF_DECL_SIZE];
  EXPECT_EQ(mesh->GetDeclaration(decl), D3DERR_INVALIDCALL);
  EXPECT_EQ(mesh->GetNumBytesPerVertex(), 12u);
  EXPECT_EQ(mesh->GetNumVertices(), 3u);
  PlainState();
  sDevice->SetRenderState(D3DRS_ZENABLE, 0);
  sDevice->SetFVF(D3DFVF_XYZ);
  sDevice->Clear(0, nullptr, D3DCLEAR_TARGET, kClear, 1.0f, 0);
  sDevice->BeginScene();
  // No subsets were ever defined on this mesh, so any number draws all of it.
  mesh->DrawSubset(3);
  sDevice->EndScene();
  EXPECT_NE(PixelAt(kWidth / 2, kHeight / 2), kClear);
  // What the mesh does not offer is refused, with null handed back.
  DWORD* attributes = reinterpret_cast<DWORD*>(1);
  EXPECT_EQ(mesh->LockAttributeBuffer(0, &attributes), D3DERR_NOTAVAILABLE);
  EXPECT_EQ(attributes, nullptr);
  // Starts as a non-null dummy, so the null found afterwards proves that the refused call wrote
  // it.
  ID3DXMesh* clone = reinterpret_cast<ID3DXMesh*>(1);
  EXPECT_EQ(mesh->CloneMeshFVF(0, D3DFVF_XYZ | D3DFVF_NORMAL, sDevice, &clone), D3DERR_NOTAVAILABLE)
      << "a clone into another layout";
  EXPECT_EQ(clone, nullptr);
  mesh->Release();
  ID3DXMesh* none = reinterpret_cast<ID3DXMesh*>(1);
  EXPECT_EQ(D3DXCreateMeshFVF(1, 3, 0, D3DFVF_XYZ, nullptr, &none), -2020);
  EXPECT_EQ(none, nullptr);
}

// Entry 3 * face + e names the neighbour across the edge from corner e to the next corner. Faces
// are neighbours only when they run that edge in opposite directions: in the first case face 0
// goes 1 to 2 and face 1 goes 2 to 1, so entry 1 holds 1 and entry 3 holds 0.
TEST_F(Mesh, AdjacencyTable) {
  struct Case {
    const char* what;
    std::vector<D3DXVECTOR3> positions;
    std::vector<uint32_t> indices;
    float epsilon;
    std::vector<DWORD> adjacency;
  };
  const DWORD no = 0xFFFFFFFF;
  const std::vector<D3DXVECTOR3> quad = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  // Face 1 repeats vertices 1 and 2 as 4 and 5, 0.005 or exactly 0.01 away.
  auto split = [](float d) {
    return std::vector<D3DXVECTOR3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1 + d, 0, 0}, {0 + d, 1, 0}};
  };
  // At exactly epsilon, vertices 2 and 5 differ by the very float 0.01f because that x starts at
  // 0; the strict comparison keeps them apart, and one unmatched end breaks the edge. In the last
  // case faces 0 and 1 both run 0 to 1, and face 2 runs back: face 2 gets the later one, 1, while
  // both of them get 2.
  const Case cases[] = {
      {"opposite winding", quad, {0, 1, 2, 2, 1, 3}, 0, {no, 1, no, 0, no, no}},
      {"same winding", quad, {0, 1, 2, 1, 2, 3}, 0, {no, no, no, no, no, no}},
      {"within epsilon", split(0.005f), {0, 1, 2, 5, 4, 3}, 0.01f, {no, 1, no, 0, no, no}},
      {"exactly epsilon apart", split(0.01f), {0, 1, 2, 5, 4, 3}, 0.01f, {no, no, no, no, no, no}},
      {"no epsilon", split(0.005f), {0, 1, 2, 5, 4, 3}, 0, {no, no, no, no, no, no}},
      {"a later face with the same edge wins",
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {1, 1, 0}},
       {0, 1, 2, 0, 1, 3, 1, 0, 4},
       0,
       {2, no, no, 2, no, no, 1, no, no}},
  };
  for (const Case& c : cases) {
    ID3DXMesh* mesh = MakeMesh(sDevice, c.positions, c.indices);
    // 7 is neither a face number in these cases nor the no-neighbour mark, so an entry left
    // unwritten shows up.
    std::vector<DWORD> out(c.indices.size(), 7);
    EXPECT_EQ(mesh->GenerateAdjacency(c.epsilon, out.data()), 0);
    EXPECT_EQ(out, c.adjacency) << c.what;
    mesh->Release();
  }
  // A chain: 0 and 1 within epsilon, 1 and 2 within, 0 and 2 not; all go to 0.
  const float chain[] = {0, 0, 0, 0.008f, 0, 0, 0.016f, 0, 0};
  EXPECT_EQ(Halvik::PointRepresentatives(reinterpret_cast<const uint8_t*>(chain), 3, 12, 0, 0.01f),
            (std::vector<uint32_t>{0, 0, 0}));
  // Against the rule itself on a jittered lattice with shared coordinates, a NaN and an
  // infinity: the lowest vertex strictly closer than epsilon, chains followed.
  std::vector<float> cloud;
  // The fixed seed gives the same cloud on every run. The shift drops the low bits, which repeat
  // quickly in a generator of this kind.
  uint32_t seed = 12345;
  auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  // Each axis takes one of 12 values, a multiple of 0.01 plus 0, 0.004 or 0.008, so gaps such as
  // 0.006 and 0.014 fall on both sides of epsilon.
  for (int i = 0; i < 600; ++i)
    for (int c = 0; c < 3; ++c) cloud.push_back(float(next() % 4) * 0.01f + float(next() % 3) * 0.004f);
  // The x of vertex 10, and below it the y of vertex 20. Comparisons with the distances these give
  // are false, so both vertices must remain their own representative.
  cloud[30] = NAN;
  cloud[61] = INFINITY;
  const float eps = 0.01f;
  std::vector<uint32_t> expected(600);
  for (uint32_t v = 0; v < 600; ++v) {
    expected[v] = v;
    // Stops at the first match, which is therefore the lowest vertex.
    for (uint32_t w = 0; w < v && expected[v] == v; ++w) {
      double d = 0;
      for (int c = 0; c < 3; ++c) d += std::pow(double(cloud[3 * w + c]) - double(cloud[3 * v + c]), 2);
      if (d < double(eps) * double(eps)) expected[v] = w;
    }
  }
  // Links point only to lower vertices, so following them ends at a vertex that stands for itself:
  // 2 to 1 to 0 becomes 2 to 0.
  for (uint32_t v = 1; v < 600; ++v)
    while (expected[expected[v]] != expected[v]) expected[v] = expected[expected[v]];
  EXPECT_EQ(Halvik::PointRepresentatives(reinterpret_cast<const uint8_t*>(cloud.data()), 600, 12, 0, eps), expected);
}

TEST_F(Mesh, WeldSnapsCloseVerticesAndRefusesWhatItCannotDo) {
  // Vertex 2 lies a few float steps from vertex 1: close enough to weld, yet still a different
  // value, so a snap is visible.
  const std::vector<D3DXVECTOR3> positions = {{0, 0, 0}, {1, 0, 0}, {1 + 5e-7f, 0, 0}, {0, 1, 0}};
  ID3DXMesh* mesh = MakeMesh(sDevice, positions, {0, 1, 3, 0, 2, 3});
  auto position = [&](int v) {
    void* p = nullptr;
    mesh->LockVertexBuffer(0, &p);
    D3DXVECTOR3 out;
    std::memcpy(&out, static_cast<uint8_t*>(p) + v * 12, 12);
    mesh->UnlockVertexBuffer();
    return out;
  };
  // This must run before the partial-match weld, which changes the positions. The call succeeds
  // but leaves vertex 2 where it was.
  EXPECT_EQ(D3DXWeldVertices(mesh, D3DXWELDEPSILONS_WELDALL, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(position(2), positions[2]);
  EXPECT_EQ(D3DXWeldVertices(mesh, 0, nullptr, nullptr, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL);
  // One entry per face. Asking for the face remap is what gets the call refused.
  DWORD remap[2];
  EXPECT_EQ(D3DXWeldVertices(mesh, D3DXWELDEPSILONS_WELDPARTIALMATCHES, nullptr, nullptr, nullptr, remap, nullptr),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(D3DXWeldVertices(mesh, D3DXWELDEPSILONS_WELDPARTIALMATCHES, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(position(2), positions[1]);
  EXPECT_EQ(position(3), positions[3]);
  // Welding moves vertex 2 onto vertex 1 but removes nothing, so the indices stay valid.
  EXPECT_EQ(mesh->GetNumVertices(), 4u);
  mesh->Release();
}

TEST_F(Mesh, IntersectKeepsTheNearestAndOnATieTheLowestFace) {
  // Face 0 at z = 2, faces 1 and 2 both at z = 1.
  ID3DXMesh* mesh = MakeMesh(sDevice,
                             {{-1, -1, 2}, {1, -1, 2}, {0, 1, 2}, {-1, -1, 1}, {1, -1, 1}, {0, 1, 1}, {-1, -1, 1},
                              {1, -1, 1}, {0, 1, 1}},
                             {0, 1, 2, 3, 4, 5, 6, 7, 8});
  // The ray passes through x = 0, y = 0, inside all three triangles. Its direction has length 1,
  // so the distance equals z.
  D3DXVECTOR3 origin(0, 0, 0), direction(0, 0, 1);
  BOOL hit = 0;
  DWORD face = 99, count = 5;
  FLOAT u, v, distance = 0;
  EXPECT_EQ(D3DXIntersect(mesh, &origin, &direction, &hit, &face, &u, &v, &distance, nullptr, &count), 0);
  EXPECT_EQ(hit, 1);
  // Face 0 comes first in the list but is farther away; faces 1 and 2 coincide, and the lower
  // number is kept.
  EXPECT_EQ(face, 1u);
  EXPECT_FLOAT_EQ(distance, 1);
  // No buffer for all hits is passed, and the count comes back as 0 despite the hit.
  EXPECT_EQ(count, 0u);
  // At y = 5 the ray passes above the triangles, whose tops are at y = 1. A miss is still a
  // successful call.
  D3DXVECTOR3 away(0, 5, 0);
  EXPECT_EQ(D3DXIntersect(mesh, &away, &direction, &hit, &face, &u, &v, &distance, nullptr, &count), 0);
  EXPECT_EQ(hit, 0);
  // The miss has just cleared this, so it is set again to show that the failing call clears it
  // too.
  hit = 1;
  EXPECT_EQ(D3DXIntersect(nullptr, &origin, &direction, &hit, &face, &u, &v, &distance, nullptr, &count), -2020);
  EXPECT_EQ(hit, 0);
  mesh->Release();
}
