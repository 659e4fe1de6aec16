// Skinned meshes converted for the device's vertex blending on a real device: the blended
// vertices and bone combinations of a two-bone arm, the grouping by subset and bone count,
// the refusals, and the arm drawn bent through the blend matching the software skinning.
#define LAYER_LOG_NAME "blendedmesh"
#include "tests/platform/d3d9/devicefixture.h"

#include <cstring>
#include <limits>

#include "platform/d3d9/primitives.h"
#include "platform/d3dxmath/d3dxmath.h"
#include "platform/d3dxmesh/skininfo.h"

using namespace Windows;

namespace {

constexpr DWORD kSourceFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
constexpr DWORD kNoBone = std::numeric_limits<DWORD>::max();

struct SVertex {
  float x, y, z, nx, ny, nz, u, v;
};
struct SBlended {
  float x, y, z, weight, nx, ny, nz, u, v;
};
struct SInfluence {
  DWORD bone, vertex;
  float weight;
};

// A mesh of the source layout, 16-bit indices, and an attribute table when given.
ID3DXMesh* MakeMesh(IDirect3DDevice9* device, const std::vector<SVertex>& vertices, const std::vector<uint16_t>& faces,
                    const std::vector<D3DXATTRIBUTERANGE>& table = {}) {
  ID3DXMesh* mesh = nullptr;
  EXPECT_EQ(D3DXCreateMeshFVF(DWORD(faces.size() / 3), DWORD(vertices.size()), 0, kSourceFvf, device, &mesh), 0);
  void* p = nullptr;
  EXPECT_EQ(mesh->LockVertexBuffer(0, &p), 0);
  std::memcpy(p, vertices.data(), vertices.size() * sizeof(SVertex));
  mesh->UnlockVertexBuffer();
  EXPECT_EQ(mesh->LockIndexBuffer(0, &p), 0);
  std::memcpy(p, faces.data(), faces.size() * 2);
  mesh->UnlockIndexBuffer();
  if (!table.empty()) {
    EXPECT_EQ(mesh->SetAttributeTable(table.data(), DWORD(table.size())), 0);
  }
  return mesh;
}

ID3DXSkinInfo* MakeSkin(DWORD vertices, DWORD bones, const std::vector<SInfluence>& influences) {
  ID3DXSkinInfo* skin = nullptr;
  EXPECT_EQ(D3DXCreateSkinInfoFVF(vertices, kSourceFvf, bones, &skin), 0);
  for (DWORD bone = 0; bone < bones; ++bone) {
    std::vector<DWORD> at;
    std::vector<float> weights;
    for (const SInfluence& influence : influences)
      if (influence.bone == bone) {
        at.push_back(influence.vertex);
        weights.push_back(influence.weight);
      }
    EXPECT_EQ(skin->SetBoneInfluence(bone, DWORD(at.size()), at.data(), weights.data()), 0);
  }
  return skin;
}

// The arm: five columns along x from -0.8 to 0.8, 0.2 high, two faces between columns; the
// two near columns on bone 0, the middle one (the joint) half on each, the far two on bone 1.
std::vector<SVertex> ArmVertices() {
  std::vector<SVertex> v;
  for (int column = 0; column < 5; ++column)
    for (float y : {-0.1f, 0.1f}) {
      const float x = -0.8f + 0.4f * float(column);
      v.push_back({x, y, 0.5f, 0, 0, -1, float(column) / 4, y});
    }
  return v;
}
std::vector<uint16_t> ArmFaces() {
  std::vector<uint16_t> f;
  for (uint16_t c = 0; c < 4; ++c) {
    const uint16_t a = uint16_t(2 * c);
    f.insert(f.end(), {a, uint16_t(a + 1), uint16_t(a + 2), uint16_t(a + 2), uint16_t(a + 1), uint16_t(a + 3)});
  }
  return f;
}
std::vector<SInfluence> ArmInfluences() {
  std::vector<SInfluence> in;
  for (DWORD vertex = 0; vertex < 10; ++vertex) {
    const DWORD column = vertex / 2;
    if (column <= 2) in.push_back({0, vertex, column == 2 ? 0.5f : 1.0f});
    if (column >= 2) in.push_back({1, vertex, column == 2 ? 0.5f : 1.0f});
  }
  return in;
}

struct SConverted {
  HRESULT result = 1;
  ID3DXMesh* mesh = nullptr;
  ID3DXBuffer* combinations = nullptr;
  ID3DXBuffer* vertexRemap = nullptr;
  DWORD influences = 77, count = 77;
  std::vector<DWORD> faceRemap, adjacency;
  SConverted(ID3DXSkinInfo* skin, ID3DXMesh* source, DWORD options = D3DXMESH_MANAGED)
      : faceRemap(source ? source->GetNumFaces() : 0, 77), adjacency(faceRemap.size() * 3, 77) {
    result = skin->ConvertToBlendedMesh(source, options, nullptr, adjacency.data(), faceRemap.data(), &vertexRemap,
                                        &influences, &count, &combinations, &mesh);
  }
  ~SConverted() {
    if (mesh) mesh->Release();
    if (combinations) combinations->Release();
    if (vertexRemap) vertexRemap->Release();
  }
  const D3DXBONECOMBINATION& Combination(size_t i) const {
    return static_cast<const D3DXBONECOMBINATION*>(combinations->GetBufferPointer())[i];
  }
};

class BlendedMesh : public DeviceOnDisplay {
 protected:
  void SetUp() override {
    PlainState();
    sDevice->SetVertexDeclaration(nullptr);
  }
  void TearDown() override {
    const D3DXMATRIX identity(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    for (UINT n = 0; n < 4; ++n) sDevice->SetTransform(D3DTS_WORLDMATRIX(n), &identity);
    sDevice->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_DISABLE);
  }
  // The whole back buffer, a lit flag per pixel.
  static std::vector<bool> Picture() {
    MakeCurrent();
    glFinish();
    std::vector<uint8_t> rgba(size_t(kWidth) * kHeight * 4);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<bool> lit(size_t(kWidth) * kHeight);
    for (size_t i = 0; i < lit.size(); ++i) lit[i] = rgba[4 * i] | rgba[4 * i + 1] | rgba[4 * i + 2];
    return lit;
  }
  static bool Lit(const std::vector<bool>& picture, float x, float y) {
    const int px = int((x + 1) / 2 * kWidth), py = int((y + 1) / 2 * kHeight);  // rows from the bottom
    return picture[size_t(py) * kWidth + size_t(px)];
  }
};

}  // namespace

// One combination of both bones: each vertex keeps its place, normal and texture
// coordinates and carries bone 0's weight; the remaps give every vertex and face its original.
TEST_F(BlendedMesh, TheTwoBoneArmBecomesOneCombinationOfOneWeight) {
  const std::vector<SVertex> source = ArmVertices();
  ID3DXMesh* mesh = MakeMesh(sDevice, source, ArmFaces());
  ID3DXSkinInfo* skin = MakeSkin(10, 2, ArmInfluences());
  SConverted c(skin, mesh);
  ASSERT_EQ(c.result, 0);
  EXPECT_EQ(c.influences, 2u) << "two matrices a combination";
  ASSERT_EQ(c.count, 1u);
  EXPECT_EQ(c.mesh->GetFVF(), D3DFVF_XYZB1 | D3DFVF_NORMAL | D3DFVF_TEX1);
  EXPECT_EQ(c.mesh->GetNumBytesPerVertex(), sizeof(SBlended));
  ASSERT_EQ(c.mesh->GetNumVertices(), 10u);
  EXPECT_EQ(c.mesh->GetNumFaces(), 8u);
  const D3DXBONECOMBINATION& combination = c.Combination(0);
  EXPECT_EQ(combination.AttribId, 0u);
  EXPECT_EQ(combination.FaceStart, 0u);
  EXPECT_EQ(combination.FaceCount, 8u);
  EXPECT_EQ(combination.VertexStart, 0u);
  EXPECT_EQ(combination.VertexCount, 10u);
  EXPECT_EQ(combination.BoneId[0], 0u);
  EXPECT_EQ(combination.BoneId[1], 1u);
  DWORD ranges = 0;
  ASSERT_EQ(c.mesh->GetAttributeTable(nullptr, &ranges), 0);
  EXPECT_EQ(ranges, 1u) << "a subset a combination";

  ASSERT_NE(c.vertexRemap, nullptr);
  ASSERT_EQ(c.vertexRemap->GetBufferSize(), 10u * 4);
  const auto* original = static_cast<const DWORD*>(c.vertexRemap->GetBufferPointer());
  void* p = nullptr;
  ASSERT_EQ(c.mesh->LockVertexBuffer(D3DLOCK_READONLY, &p), 0);
  const auto* blended = static_cast<const SBlended*>(p);
  for (DWORD v = 0; v < 10; ++v) {
    const SVertex& from = source[original[v]];
    const float boneZero = original[v] / 2 < 2 ? 1.0f : original[v] / 2 == 2 ? 0.5f : 0.0f;
    EXPECT_EQ(blended[v].x, from.x) << v;
    EXPECT_EQ(blended[v].y, from.y) << v;
    EXPECT_EQ(blended[v].weight, boneZero) << v;
    EXPECT_EQ(blended[v].nz, from.nz) << v;
    EXPECT_EQ(blended[v].u, from.u) << v;
    EXPECT_EQ(blended[v].v, from.v) << v;
  }
  c.mesh->UnlockVertexBuffer();
  ASSERT_EQ(c.mesh->LockIndexBuffer(D3DLOCK_READONLY, &p), 0);
  const std::vector<uint16_t> faces = ArmFaces();
  for (DWORD face = 0; face < 8; ++face)
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(original[static_cast<const uint16_t*>(p)[face * 3 + k]], faces[c.faceRemap[face] * 3 + k]) << face;
  c.mesh->UnlockIndexBuffer();
  for (DWORD n : c.adjacency) EXPECT_EQ(n, kNoBone) << "no adjacency given, no neighbours";
  skin->Release();
  mesh->Release();
}

// Faces split by subset and by the bones a combination can take; the weights padded to the
// layout of the most bones a face needs, unused bone slots marked.
TEST_F(BlendedMesh, CombinationsFollowSubsetsAndTheMostBonesAFaceNeeds) {
  // Two subsets of the arm: the joint's vertices go into both combinations.
  {
    ID3DXMesh* mesh = MakeMesh(sDevice, ArmVertices(), ArmFaces(), {{0, 0, 4, 0, 6}, {1, 4, 4, 4, 6}});
    ID3DXSkinInfo* skin = MakeSkin(10, 2, ArmInfluences());
    SConverted c(skin, mesh);
    ASSERT_EQ(c.result, 0);
    ASSERT_EQ(c.count, 2u);
    EXPECT_EQ(c.mesh->GetNumVertices(), 12u);
    for (DWORD i = 0; i < 2; ++i) {
      EXPECT_EQ(c.Combination(i).AttribId, i);
      EXPECT_EQ(c.Combination(i).FaceStart, 4 * i);
      EXPECT_EQ(c.Combination(i).FaceCount, 4u);
      EXPECT_EQ(c.Combination(i).VertexCount, 6u);
    }
    skin->Release();
    mesh->Release();
  }
  // Face 0 on bones 0, 1, 2; face 1 on bones 3, 4: three matrices a combination, two
  // combinations (five bones do not fit in one), the second's third slot unused.
  {
    std::vector<SVertex> v(6, SVertex{0, 0, 0.5f, 0, 0, -1, 0, 0});
    ID3DXMesh* mesh = MakeMesh(sDevice, v, {0, 1, 2, 3, 4, 5});
    ID3DXSkinInfo* skin =
        MakeSkin(6, 5, {{0, 0, 1}, {1, 1, 0.5f}, {2, 1, 0.5f}, {2, 2, 1}, {3, 3, 1}, {4, 4, 1}, {3, 5, 0.25f},
                        {4, 5, 0.75f}});
    SConverted c(skin, mesh, D3DXMESH_32BIT);
    ASSERT_EQ(c.result, 0);
    EXPECT_EQ(c.influences, 3u);
    ASSERT_EQ(c.count, 2u);
    EXPECT_EQ(c.mesh->GetFVF(), D3DFVF_XYZB2 | D3DFVF_NORMAL | D3DFVF_TEX1);
    const DWORD second[3] = {3, 4, kNoBone};
    for (int slot = 0; slot < 3; ++slot) {
      EXPECT_EQ(c.Combination(0).BoneId[slot], DWORD(slot));
      EXPECT_EQ(c.Combination(1).BoneId[slot], second[slot]);
    }
    void* p = nullptr;
    ASSERT_EQ(c.mesh->LockVertexBuffer(D3DLOCK_READONLY, &p), 0);
    const auto* weights = static_cast<const float*>(p) + 3;  // after the position, ten floats a vertex
    const float expected[6][2] = {{1, 0}, {0, 0.5f}, {0, 0}, {1, 0}, {0, 1}, {0.25f, 0.75f}};
    for (int vertex = 0; vertex < 6; ++vertex)
      for (int k = 0; k < 2; ++k) EXPECT_EQ(weights[vertex * 10 + k], expected[vertex][k]) << vertex << " " << k;
    c.mesh->UnlockVertexBuffer();
    skin->Release();
    mesh->Release();
  }
}

TEST_F(BlendedMesh, FacesOfTooManyBonesAndBadMeshesAreRefused) {
  // One face whose three vertices reach five bones.
  std::vector<SVertex> v(3, SVertex{0, 0, 0.5f, 0, 0, -1, 0, 0});
  ID3DXMesh* mesh = MakeMesh(sDevice, v, {0, 1, 2});
  ID3DXSkinInfo* five = MakeSkin(3, 5, {{0, 0, 0.5f}, {1, 0, 0.5f}, {2, 1, 0.5f}, {3, 1, 0.5f}, {4, 2, 1}});
  {
    SConverted c(five, mesh);
    EXPECT_EQ(c.result, D3DXERR_TOOMANYINFLUENCES);
    EXPECT_EQ(c.mesh, nullptr);
    EXPECT_EQ(c.combinations, nullptr);
    EXPECT_EQ(c.influences, 77u) << "nothing written";
    EXPECT_EQ(c.count, 77u);
  }
  ID3DXSkinInfo* one = MakeSkin(3, 1, {{0, 0, 1}});
  ID3DXBuffer* table = nullptr;
  ID3DXMesh* out = nullptr;
  EXPECT_EQ(one->ConvertToBlendedMesh(nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &table, &out),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(one->ConvertToBlendedMesh(mesh, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &out),
            D3DERR_INVALIDCALL);
  // A corner past the vertices.
  ID3DXMesh* beyond = MakeMesh(sDevice, v, {0, 1, 3});
  EXPECT_EQ(one->ConvertToBlendedMesh(beyond, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &table, &out),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(table, nullptr);
  // Attribute ranges past the faces.
  const D3DXATTRIBUTERANGE past{0, 1, 1, 0, 3};
  EXPECT_EQ(mesh->SetAttributeTable(&past, 1), D3DERR_INVALIDCALL);
  beyond->Release();
  one->Release();
  five->Release();
  mesh->Release();
}

// The arm with bone 1 turned a quarter about z at the joint: drawn through the device's blend
// (one weight, matrices 0 and 1 as a skinned drawer sets them), its far half stands along y
// and its near half stays; the software skinning of the source mesh draws the same picture.
TEST_F(BlendedMesh, TheBentArmDrawsTheSameBlendedAndInSoftware) {
  const std::vector<SVertex> source = ArmVertices();
  ID3DXMesh* mesh = MakeMesh(sDevice, source, ArmFaces());
  ID3DXSkinInfo* skin = MakeSkin(10, 2, ArmInfluences());
  SConverted c(skin, mesh);
  ASSERT_EQ(c.result, 0);
  D3DXMATRIX bones[2];
  D3DXMatrixIdentity(&bones[0]);
  D3DXMatrixRotationZ(&bones[1], 1.5707963f);

  sDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  for (DWORD i = 0; i < c.influences; ++i) {
    sDevice->SetRenderState(D3DRS_VERTEXBLEND, i);
    sDevice->SetTransform(D3DTS_WORLDMATRIX(i), &bones[c.Combination(0).BoneId[i]]);
  }
  sDevice->SetFVF(c.mesh->GetFVF());
  ASSERT_EQ(c.mesh->DrawSubset(0), 0);
  const std::vector<bool> hardware = Picture();

  sDevice->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_DISABLE);
  sDevice->SetTransform(D3DTS_WORLD, &bones[0]);
  ID3DXMesh* skinned = MakeMesh(sDevice, source, ArmFaces());
  void* from = nullptr;
  void* to = nullptr;
  ASSERT_EQ(mesh->LockVertexBuffer(D3DLOCK_READONLY, &from), 0);
  ASSERT_EQ(skinned->LockVertexBuffer(0, &to), 0);
  EXPECT_EQ(skin->UpdateSkinnedMesh(bones, nullptr, from, to), 0);
  skinned->UnlockVertexBuffer();
  mesh->UnlockVertexBuffer();
  sDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  sDevice->SetFVF(kSourceFvf);
  ASSERT_EQ(skinned->DrawSubset(0), 0);
  const std::vector<bool> software = Picture();

  for (const auto* picture : {&hardware, &software}) {
    const char* path = picture == &hardware ? "blended" : "software";
    EXPECT_TRUE(Lit(*picture, -0.6f, 0)) << path << ": the near half stays";
    EXPECT_FALSE(Lit(*picture, 0.6f, 0)) << path << ": the far half has left the x axis";
    EXPECT_TRUE(Lit(*picture, 0, 0.6f)) << path << ": and lies along y";
  }
  size_t lit = 0, differ = 0;
  for (size_t i = 0; i < hardware.size(); ++i) {
    lit += hardware[i];
    differ += hardware[i] != software[i];
  }
  EXPECT_GT(lit, 1000u);
  EXPECT_LE(differ * 100, lit) << "at most 1 % of the arm's pixels differ";
  skinned->Release();
  skin->Release();
  mesh->Release();
}
