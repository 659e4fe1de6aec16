// Meshes read from .x files into the intermediate record: triangle fans, frame transforms,
// material merging, subsets, joining, and the index checks on models from mods.
#include "platform/d3dxfile/intermediatemesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/d3dximage/osexcept.h"

using namespace Halvik;
using namespace Windows;

namespace {

std::string Model(const char* name) { return std::string(PROJECT_SOURCE_DIR) + "/data/gfx/models/" + name; }
std::string Seed(const char* name) { return std::string(TEST_SOURCE_DIR) + "/corpus/xfile/" + name; }

// A source opened with the templates a mesh needs. The constructor does not stop on a failed open:
// the code stays in open, and Read answers for it.
struct Opened {
  IDirectXFileImp* file = new IDirectXFileImp();
  IDirectXFileEnumObject* e = nullptr;
  HRESULT open = 0;
  explicit Opened(const std::string& source, bool memory = false) {
    EXPECT_EQ(file->RegisterDefaultTemplates(), 0);
    // Both sets of templates go in before the source is opened, since an object whose type has no
    // template can't be read.
    EXPECT_EQ(file->RegisterMeshTemplates(), 0);
    if (memory) {
      DXFILELOADMEMORY m{source.data(), DWORD(source.size())};
      open = file->CreateEnumObject(&m, DXFILELOAD_FROMMEMORY, &e);
    } else {
      open = file->CreateEnumObject(source.c_str(), DXFILELOAD_FROMFILE, &e);
    }
  }
  ~Opened() {
    // The enumerator goes first and the file it came from last; e is still null when the open
    // failed.
    if (e) e->Release();
    file->Release();
  }
  // True when the whole reading succeeded.
  bool Read(IntermediateMeshData& out) {
    // A header fault leaves nothing to enumerate, so it counts as a failed reading here. Tests of
    // bad files need not know whether the open or the reading refused them.
    if (open != 0) return false;
    try {
      // CreateEnumObject hands out the interface, while the reader takes the layer's own class.
      // The cast holds because file is the layer's IDirectXFileImp.
      ReadIntermediateMesh(*static_cast<IDirectXFileEnumObjectImp*>(e), "test", out);
      return true;
    } catch (const osExcept&) {
      return false;
    }
  }
};

// Ambient repeats diffuse, so two materials made from the same numbers and name are equal. Without
// a texture argument the optional stays empty, which is not the same as an empty name.
IntermediateMaterial Colour(float r, float g, float b, const char* texture = nullptr) {
  IntermediateMaterial m;
  m.material.Diffuse = {r, g, b, 1};
  m.material.Ambient = m.material.Diffuse;
  if (texture) m.texture = texture;
  return m;
}

}  // namespace

TEST(IntermediateMesh, CubeInEveryFormGivesTwelveMovedTrianglesInTwoSubsets) {
  for (const char* name : {"cube_text.x", "cube_binary.x", "cube_text64.x"}) {
    SCOPED_TRACE(name);
    Opened o(Model(name));
    IntermediateMeshData m;
    ASSERT_TRUE(o.Read(m));
    // Six quads, each split into two triangles.
    EXPECT_EQ(m.faceCount, 12u);
    ASSERT_EQ(m.materials.size(), 2u);  // the copy of red merged, nothing else unused
    ASSERT_EQ(m.subsetFaceCounts.size(), 2u);
    EXPECT_EQ(m.subsetFaceCounts[0], 6u);
    EXPECT_EQ(m.subsetFaceCounts[1], 6u);
    EXPECT_FLOAT_EQ(m.materials[0].material.Diffuse.r, 1);
    EXPECT_FLOAT_EQ(m.materials[0].material.Diffuse.g, 0);
    EXPECT_FLOAT_EQ(m.materials[1].material.Diffuse.g, 1);
    EXPECT_EQ(m.materials[0].texture, std::optional<std::string>("cube_color.dds"));
    ASSERT_EQ(m.positions.size(), 8u);
    for (const D3DXVECTOR3& p : m.positions) {
      // The cube reaches from -1 to 1 and its frame moves it by 10 along x, giving 9 and 11; y and
      // z stay at 1 or -1.
      EXPECT_TRUE(p.x == 9 || p.x == 11) << p.x;
      EXPECT_TRUE(std::fabs(p.y) == 1 && std::fabs(p.z) == 1);
    }
    for (const D3DXVECTOR3& n : m.normals)
      EXPECT_NEAR(std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z), 1.0f, 1e-6f);
    EXPECT_EQ(m.normals[1], D3DXVECTOR3(1, 0, 0));  // not translated
    // The first quad (0, 4, 6, 2) is the fan (0, 4, 6), (0, 6, 2), in the red subset.
    EXPECT_EQ(m.faces[0], 0u);
    EXPECT_EQ(m.faces[1], 4u);
    EXPECT_EQ(m.faces[2], 6u);
    EXPECT_EQ(m.faces[5], 2u);
    // One normal number for each corner: 12 triangles times 3.
    EXPECT_EQ(m.faceNormals.size(), 36u);
  }
}

TEST(IntermediateMesh, MalformedModelsFailWithTheLayerException) {
  for (const char* name : {"face_index_out_of_range.x", "normal_index_out_of_range.x", "material_index_out_of_range.x",
                           "texcoords_short.x", "huge_counts_text.x", "huge_counts_binary.x", "bad_version.x",
                           "float_size_16.x", "compressed.x", "short_header.x"}) {
    Opened o(Seed(name));
    IntermediateMeshData m;
    // Some of these are refused when opened and others by an exception while reading; Read gives
    // false for both.
    EXPECT_FALSE(o.Read(m)) << name;
  }
}

TEST(IntermediateMesh, FansAndFaceMaterialsBeyondTheirCount) {
  IntermediateMeshData m;
  m.positions.resize(6);
  // A pentagon, a quad and three triangles: 3 + 2 + 3 triangles; 3 face materials for 5 faces.
  m.faces = {5, 0, 1, 2, 3, 4, 4, 0, 1, 2, 3, 3, 0, 1, 2, 3, 1, 2, 3, 3, 2, 3, 4};
  m.faceCount = 5;
  // Faces 3 and 4 have no entry of their own and take 2, the last one listed.
  m.faceMaterials = {0, 1, 2};
  m.materials = {Colour(1, 0, 0), Colour(0, 1, 0), Colour(0, 0, 1)};
  m.PreprocessAndTriangulizeFaces();
  EXPECT_EQ(m.faceCount, 8u);
  std::vector<uint32_t> pentagon(m.faces.begin(), m.faces.begin() + 9);
  // The fan keeps corner 0 in each triangle and walks along the others: (0, 1, 2), (0, 2, 3), (0,
  // 3, 4).
  EXPECT_EQ(pentagon, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 0, 3, 4}));
  // Each triangle inherits its face's material, so the five faces spread as 3, 2, 1, 1 and 1
  // entries.
  EXPECT_EQ(m.faceMaterials, (std::vector<uint32_t>{0, 0, 0, 1, 1, 2, 2, 2}));
  IntermediateMeshData bad = m;
  // There are six positions, so 5 is the highest vertex number allowed and 9 must be refused. The
  // face list is written anew because m already holds triples without counts.
  bad.faces = {3, 0, 1, 9};
  bad.faceCount = 1;
  EXPECT_THROW(bad.PreprocessAndTriangulizeFaces(), osExcept);
  IntermediateMeshData cut;
  cut.positions.resize(3);
  cut.faces = {3, 0, 1, 2, 4000000000u};  // the second face's count runs past the list
  cut.faceCount = 2;
  EXPECT_THROW(cut.PreprocessAndTriangulizeFaces(), osExcept);
}

TEST(IntermediateMesh, MergingAndRemovingMaterials) {
  IntermediateMeshData m;
  m.positions.resize(3);
  // Already triples, as these steps expect: merging and subsets come after the faces have been
  // split.
  m.faces = {0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2};
  m.faceCount = 4;
  // Four materials, two equal (same colours and texture name), one unused.
  m.materials = {Colour(1, 0, 0, "a.dds"), Colour(0, 1, 0), Colour(1, 0, 0, "a.dds"), Colour(0, 0, 1)};
  // Material 2 equals material 0, so faces 0 and 3 move to 0. Green stays 1, and blue moves from 3
  // to 2 in the shortened list.
  m.faceMaterials = {2, 0, 1, 2};
  m.MergeIdenticalMaterials();
  ASSERT_EQ(m.materials.size(), 3u);
  EXPECT_EQ(m.faceMaterials, (std::vector<uint32_t>{0, 0, 1, 0}));
  m.CreateMeshSubsets();
  // One count per material, in the materials' order: three red faces, one green and none blue.
  // From here on the counts say which faces use which material, so the list per face is emptied.
  EXPECT_EQ(m.subsetFaceCounts, (std::vector<uint32_t>{3, 1, 0}));
  EXPECT_TRUE(m.faceMaterials.empty());
  // Runs after the subsets, because a count of 0 is what marks a material as unused. The count
  // goes with its material, so the two lists keep the same length.
  m.RemoveUnusedMaterials();
  EXPECT_EQ(m.materials.size(), 2u);
  EXPECT_EQ(m.subsetFaceCounts, (std::vector<uint32_t>{3, 1}));
  EXPECT_FALSE(IntermediateMeshData::MaterialsAreEqual(Colour(1, 0, 0, "a.dds"), Colour(1, 0, 0, "b.dds")));
  // A named texture and no texture differ even when the colours agree.
  EXPECT_FALSE(IntermediateMeshData::MaterialsAreEqual(Colour(1, 0, 0, "a.dds"), Colour(1, 0, 0)));
}

// A is a triangle at the top level; B is a quad inside a frame that moves it by 5 along z. Joined,
// they have 3 + 4 vertices and 1 + 2 triangles.
TEST(IntermediateMesh, TwoMeshesJoinWithRaisedNumbers) {
  const char* file = R"(xof 0303txt 0032
Mesh A { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;
  MeshMaterialList { 1; 1; 0;; Material { 1;0;0;1;; 0; 0;0;0;; 0;0;0;; } } }
Frame F { FrameTransformMatrix { 1,0,0,0,0,1,0,0,0,0,1,0,0,0,5,1;; }
  Mesh B { 4; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;; 1; 4;0,1,2,3;;
    MeshMaterialList { 1; 1; 0;; Material { 0;1;0;1;; 0; 0;0;0;; 0;0;0;; } } } }
)";
  Opened o(file, true);
  IntermediateMeshData m;
  ASSERT_TRUE(o.Read(m));
  EXPECT_EQ(m.positions.size(), 7u);
  EXPECT_EQ(m.faceCount, 3u);
  EXPECT_EQ(m.materials.size(), 2u);
  // B's own material 0 becomes 1 behind A's, so its two triangles fall in the second subset.
  EXPECT_EQ(m.subsetFaceCounts, (std::vector<uint32_t>{1, 2}));
  // A's triangle fills faces[0] to faces[2], so this is the first corner of B.
  EXPECT_EQ(m.faces[3], 3u);  // B's vertex 0 after A's three
  EXPECT_FLOAT_EQ(m.positions[3].z, 5);
  EXPECT_FLOAT_EQ(m.positions[0].z, 0);
}

// The material names t.dds, but the mesh has normals and no texture coordinates; the name is
// dropped while the material and the normals stay.
TEST(IntermediateMesh, NormalsWithoutTextureCoordinatesDropTextureNames) {
  const char* file = R"(xof 0303txt 0032
Mesh A { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;
  MeshNormals { 3; 0;0;1;, 0;0;1;, 0;0;1;; 1; 3;0,1,2;; }
  MeshMaterialList { 1; 1; 0;; Material { 1;0;0;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { "t.dds"; } } } }
)";
  Opened o(file, true);
  IntermediateMeshData m;
  ASSERT_TRUE(o.Read(m));
  ASSERT_EQ(m.materials.size(), 1u);
  EXPECT_FALSE(m.materials[0].texture.has_value());
  EXPECT_TRUE(m.texcoords.empty());
  EXPECT_EQ(m.normals.size(), 3u);
}
