// The skin information: bones and their influences, the software skinning of a vertex block,
// and the grouping of faces into bone combinations for blending.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/d3d9/primitives.h"
#include "platform/d3dxmesh/skininfo.h"

namespace
{
using namespace Windows;

struct SVertex
{
  float x, y, z, nx, ny, nz;
};
constexpr DWORD kFvf = D3DFVF_XYZ | D3DFVF_NORMAL;

struct SInfluence
{
  DWORD bone, vertex;
  float weight;
};

ID3DXSkinInfo* MakeSkin(DWORD vertices, DWORD bones, std::vector<SInfluence> const& influences)
{
  ID3DXSkinInfo* skin = nullptr;
  EXPECT_EQ(D3DXCreateSkinInfoFVF(vertices, kFvf, bones, &skin), 0);
  for (DWORD bone = 0; bone < bones; ++bone)
  {
    std::vector<DWORD> at;
    std::vector<float> weights;
    for (SInfluence const& influence : influences)
      if (influence.bone == bone)
      {
        at.push_back(influence.vertex);
        weights.push_back(influence.weight);
      }
    EXPECT_EQ(skin->SetBoneInfluence(bone, DWORD(at.size()), at.data(), weights.data()), 0);
  }
  return skin;
}

// A quarter turn about z around the point (x, 0, 0).
D3DXMATRIX TurnAbout(float x)
{
  D3DXMATRIX to, turn, back, a, b;
  D3DXMatrixTranslation(&to, -x, 0, 0);
  D3DXMatrixRotationZ(&turn, 1.5707963f);
  D3DXMatrixTranslation(&back, x, 0, 0);
  D3DXMatrixMultiply(&a, &to, &turn);
  D3DXMatrixMultiply(&b, &a, &back);
  return b;
}

D3DXVECTOR3 Moved(D3DXMATRIX const& m, D3DXVECTOR3 v)
{
  D3DXVECTOR3 out;
  D3DXVec3TransformCoord(&out, &v, &m);
  return out;
}
} // namespace

// A two-bone arm along x, its second bone turned a quarter about z at the joint (x = 2): the
// near half stays, the far half lies along y, the joint's shared vertex sits between; a vertex
// weighted 0.25 and 0.75 is that blend of its two transforms; a vertex no bone reaches is copied.
TEST(SkinInfo, SoftwareSkinningBlendsEachVertexByItsWeights)
{
  std::vector<SVertex> const rest = {{0, 0, 0, 0, 1, 0}, {1, 0, 0, 0, 1, 0}, {2, 0, 0, 0, 1, 0},
                                     {3, 0, 0, 0, 1, 0}, {4, 0, 0, 0, 1, 0}, {9, 9, 9, 0, 0, 1}};
  ID3DXSkinInfo* skin = MakeSkin(6, 2,
                                 {{0, 0, 1.0f}, {0, 1, 1.0f}, {0, 2, 0.5f}, {1, 2, 0.5f}, {0, 3, 0.25f}, {1, 3, 0.75f},
                                  {1, 4, 1.0f}});
  D3DXMATRIX transforms[2] = {D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1), TurnAbout(2.0f)};
  std::vector<SVertex> bent(rest.size());
  ASSERT_EQ(skin->UpdateSkinnedMesh(transforms, nullptr, rest.data(), bent.data()), 0);
  struct SCase
  {
    int vertex;
    D3DXVECTOR3 expected;
  };
  D3DXVECTOR3 const blend = [&] {
    D3DXVECTOR3 const a = Moved(transforms[0], {3, 0, 0}), b = Moved(transforms[1], {3, 0, 0});
    return D3DXVECTOR3(0.25f * a.x + 0.75f * b.x, 0.25f * a.y + 0.75f * b.y, 0.25f * a.z + 0.75f * b.z);
  }();
  SCase const cases[] = {{0, {0, 0, 0}}, {1, {1, 0, 0}}, {2, {2, 0, 0}}, {3, blend}, {4, {2, 2, 0}}, {5, {9, 9, 9}}};
  for (SCase const& c : cases)
  {
    SVertex const& v = bent[size_t(c.vertex)];
    EXPECT_NEAR(v.x, c.expected.x, 1e-4) << c.vertex;
    EXPECT_NEAR(v.y, c.expected.y, 1e-4) << c.vertex;
    EXPECT_NEAR(v.z, c.expected.z, 1e-4) << c.vertex;
  }
  EXPECT_NEAR(blend.x, 0.25f * 3 + 0.75f * 2, 1e-4);
  EXPECT_NEAR(blend.y, 0.75f * 1, 1e-4);
  // The far half's normal turned with it (the transform itself when no inverse transposes).
  EXPECT_NEAR(bent[4].nx, -1.0f, 1e-4);
  EXPECT_NEAR(bent[4].ny, 0.0f, 1e-4);
  EXPECT_NEAR(bent[5].nz, 1.0f, 1e-4) << "copied";
  DWORD most = 0;
  ASSERT_EQ(skin->GetMaxVertexInfluences(&most), 0);
  EXPECT_EQ(most, 2u);
  skin->Release();
}

// Bones keep their names and offsets; an influence on a vertex past the mesh's count, or a
// bone past the skin's, is refused and the bone's influences stay.
TEST(SkinInfo, BonesKeepTheirRecordsAndBadIndicesAreRefused)
{
  ID3DXSkinInfo* skin = MakeSkin(3, 2, {{0, 1, 1.0f}});
  ASSERT_EQ(skin->GetNumBones(), 2u);
  EXPECT_EQ(skin->SetBoneName(1, "Forearm"), 0);
  EXPECT_STREQ(skin->GetBoneName(1), "Forearm");
  D3DXMATRIX offset;
  D3DXMatrixTranslation(&offset, -2, 0, 0);
  EXPECT_EQ(skin->SetBoneOffsetMatrix(1, &offset), 0);
  EXPECT_FLOAT_EQ(skin->GetBoneOffsetMatrix(1)->_41, -2.0f);
  DWORD const past[] = {3};
  float const weight[] = {1.0f};
  EXPECT_LT(skin->SetBoneInfluence(0, 1, past, weight), 0) << "the vertex count itself";
  EXPECT_EQ(skin->GetNumBoneInfluences(0), 1u);
  EXPECT_LT(skin->SetBoneInfluence(2, 1, past, weight), 0);
  EXPECT_EQ(skin->GetBoneName(2), nullptr);
  EXPECT_EQ(skin->GetBoneOffsetMatrix(2), nullptr);
  skin->Release();
}

// Faces grouped into combinations of at most four bones: one influence a vertex, three on a
// face, a face of five (refused), and bones beyond four split into a second combination whose
// vertices are copies with their weights in that combination's bone order.
TEST(SkinInfo, FacesGroupIntoBoneCombinationsOfAtMostFourBones)
{
  struct SCase
  {
    char const* name;
    DWORD vertices, bones;
    std::vector<SInfluence> influences;
    std::vector<uint32_t> indices;
    HRESULT result;
    size_t combinations;
    uint32_t matrices;
  };
  SCase const cases[] = {
      {"one bone a vertex", 3, 1, {{0, 0, 1}, {0, 1, 1}, {0, 2, 1}}, {0, 1, 2}, 0, 1, 1},
      {"three influences", 3, 3, {{0, 0, 1}, {1, 1, 1}, {2, 2, 0.5f}, {0, 2, 0.5f}}, {0, 1, 2}, 0, 1, 3},
      {"five influences", 3, 5, {{0, 0, 0.5f}, {1, 0, 0.5f}, {2, 1, 0.5f}, {3, 1, 0.5f}, {4, 2, 1}}, {0, 1, 2},
       D3DXERR_TOOMANYINFLUENCES, 0, 0},
      {"six bones over two faces", 5, 6,
       {{0, 0, 1}, {1, 1, 1}, {2, 2, 0.5f}, {3, 2, 0.5f}, {4, 3, 0.5f}, {5, 3, 0.5f}, {4, 4, 1}},
       {0, 1, 2, 2, 3, 4}, 0, 2, 4},
  };
  for (SCase const& c : cases)
  {
    ID3DXSkinInfo* skin = MakeSkin(c.vertices, c.bones, c.influences);
    Halvik::SBlendedFaces faces;
    faces.matrices = 99;
    EXPECT_EQ(Halvik::GroupBoneCombinations(*skin, c.indices, {}, 4, faces), c.result) << c.name;
    if (c.result != 0)
    {
      EXPECT_EQ(faces.matrices, 99u) << c.name << ": untouched";
      skin->Release();
      continue;
    }
    ASSERT_EQ(faces.combinations.size(), c.combinations) << c.name;
    EXPECT_EQ(faces.matrices, c.matrices) << c.name;
    EXPECT_EQ(faces.indices.size(), c.indices.size()) << c.name;
    EXPECT_EQ(faces.weights.size(), faces.source.size() * (faces.matrices - 1)) << c.name;
    for (Halvik::SBoneCombination const& combination : faces.combinations)
      EXPECT_LE(combination.bones.size(), 4u) << c.name;
    // Every copy's weights, with the implied last one, are its influences in bone order.
    for (Halvik::SBoneCombination const& combination : faces.combinations)
      for (uint32_t v = combination.vertexStart; v < combination.vertexStart + combination.vertexCount; ++v)
      {
        float sum = 0.0f;
        for (uint32_t slot = 0; slot + 1 < faces.matrices; ++slot)
        {
          float const weight = faces.weights[v * (faces.matrices - 1) + slot];
          sum += weight;
          float expected = 0.0f;
          for (SInfluence const& influence : c.influences)
            if (slot < combination.bones.size() && influence.bone == combination.bones[slot] &&
                influence.vertex == faces.source[v])
              expected = influence.weight;
          EXPECT_FLOAT_EQ(weight, expected) << c.name << " vertex " << v << " slot " << slot;
        }
        EXPECT_LE(sum, 1.0f + 1e-6f) << c.name;
      }
    skin->Release();
  }
  // The split case: the shared vertex 2 stands in both combinations, each with its own bones.
  ID3DXSkinInfo* skin = MakeSkin(5, 6, cases[3].influences);
  Halvik::SBlendedFaces faces;
  ASSERT_EQ(Halvik::GroupBoneCombinations(*skin, cases[3].indices, {}, 4, faces), 0);
  EXPECT_EQ(faces.source, (std::vector<uint32_t>{0, 1, 2, 2, 3, 4}));
  EXPECT_EQ(faces.combinations[0].bones, (std::vector<uint32_t>{0, 1, 2, 3}));
  EXPECT_EQ(faces.combinations[1].bones, (std::vector<uint32_t>{2, 3, 4, 5}));
  EXPECT_EQ(faces.combinations[1].faceStart, 1u);
  EXPECT_EQ(faces.combinations[1].vertexStart, 3u);
  skin->Release();
}
