// Mesh records of frame trees: every Mesh of a frame read as the mesh loader reads it, its
// skin records with it, and handed to the builder that makes the frame's container; damaged
// skin records refuse their mesh alone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/d3dxfile/framehierarchy.h"
#include "platform/d3dxfile/intermediatemesh.h"
#include "platform/win32/debug.h"
#include "tools/modelgen/modelwriter.h"

using namespace Windows;

namespace {

// What one call of the builder received, copied so that it can be checked after the load has
// finished.
struct Made {
  std::string name;
  Halvik::IntermediateMeshData record;
};

// Global because the builder is a plain function pointer with no room for a context; SetUp empties
// both lists before each test.
std::vector<Made> gMade;
// Owns the containers that the frames point to. The allocator's DestroyMeshContainer frees
// nothing, so a container stays until the next SetUp.
std::vector<std::unique_ptr<D3DXMESHCONTAINER>> gContainers;

// Records what it was given and makes a bare container; the mesh library's builder is not
// linked here.
HRESULT RecordingBuilder(const char* name, Halvik::IntermediateMeshData& record, IDirect3DDevice9*,
                         ID3DXAllocateHierarchy*, D3DXMESHCONTAINER** out) {
  // The record comes by reference from the loader, so a copy is kept instead of its address.
  gMade.push_back({name, record});
  gContainers.push_back(std::make_unique<D3DXMESHCONTAINER>());
  *out = gContainers.back().get();
  return 0;
}

// Owns frames and their names apart from each other. Each Name points into a string of names, so
// that vector must not reallocate: moving a short string moves its characters and would leave Name
// dangling. Load reserves room for 64 names for this reason.
struct Frames : ID3DXAllocateHierarchy {
  std::vector<std::unique_ptr<D3DXFRAME>> frames;
  std::vector<std::string> names;
  HRESULT CreateFrame(const char* name, D3DXFRAME** out) override {
    frames.push_back(std::make_unique<D3DXFRAME>());
    // A missing name becomes "" here, so these tests can't tell an unnamed frame from one with an
    // empty name.
    names.emplace_back(name ? name : "");
    frames.back()->Name = names.back().data();
    *out = frames.back().get();
    return 0;
  }
  HRESULT CreateMeshContainer(const char*, const D3DXMESHDATA*, const D3DXMATERIAL*, const D3DXEFFECTINSTANCE*, DWORD,
                              const DWORD*, ID3DXSkinInfo*, D3DXMESHCONTAINER**) override {
    return E_FAIL;
  }
  HRESULT DestroyFrame(D3DXFRAME*) override { return 0; }
  HRESULT DestroyMeshContainer(D3DXMESHCONTAINER*) override { return 0; }
};

// Puts the recording builder in place for each test and takes it out again. Load may be called
// more than once in a test, but the frames of an earlier call are gone after the next one.
class SkinnedHierarchy : public ::testing::Test {
 protected:
  // Set once, before the first test of the suite.
  static void SetUpTestSuite() { Halvik::setLayerLogPath(TEST_BINARY_DIR "/qldx-skinnedhierarchy.txt"); }
  void SetUp() override {
    names.reserve(64);
    gMade.clear();
    gContainers.clear();
    // The builder is one setting for the whole process, not for one load; TearDown clears it so
    // that later tests do not call into these lists.
    Halvik::SetHierarchyMeshBuilder(&RecordingBuilder);
  }
  void TearDown() override {
    Halvik::SetHierarchyMeshBuilder(nullptr);
    if (controller) controller->Release();
  }
  D3DXFRAME* Load(const std::string& bytes) {
    // Frees the frames of the load before, so an older root must not be used after this. The
    // assignment also drops the reserved room, hence the reserve comes after it.
    frames = Frames();
    frames.names.reserve(64);
    // The pointer is about to be overwritten, so the reference from an earlier load is given back
    // first.
    if (controller) controller->Release();
    controller = nullptr;
    D3DXFRAME* root = nullptr;
    EXPECT_EQ(D3DXLoadMeshHierarchyFromXInMemory(bytes.data(), DWORD(bytes.size()), D3DXMESH_MANAGED, nullptr, &frames,
                                                 nullptr, &root, &controller),
              0);
    // A failed load is noted but does not stop the test; callers check the root for null before
    // using it.
    return root;
  }
  Frames frames;
  std::vector<std::string> names;
  ID3DXAnimationController* controller = nullptr;
};

// Follows the chain of containers on one frame; those of child frames are not counted.
int Containers(const D3DXFRAME* frame) {
  int n = 0;
  for (const D3DXMESHCONTAINER* c = frame->pMeshContainer; c; c = c->pNextMeshContainer) ++n;
  return n;
}

TEST_F(SkinnedHierarchy, TheArmsMeshComesWithItsBonesWeightsAndOffsetsUnmovedByTheFrames) {
  D3DXFRAME* root = Load(modelgen::WriteBinary(modelgen::SkinnedArm(), false));
  ASSERT_NE(root, nullptr);
  EXPECT_STREQ(root->Name, "SkinnedArm");
  ASSERT_EQ(Containers(root), 1);
  ASSERT_EQ(gMade.size(), 1u);
  EXPECT_EQ(gMade[0].name, "ArmMesh");
  const Halvik::IntermediateMeshData& r = gMade[0].record;
  // 25 rings of four vertices, ring k being vertices 4k to 4k + 3 at x = k.
  EXPECT_EQ(r.positions.size(), 100u);
  // 24 stretches between rings, four quads each, make 192 triangles; two caps of two add 4, 196 in
  // all.
  EXPECT_EQ(r.faceCount, 24u * 4 * 2 + 2 * 2);  // the quads and the two caps as triangles
  ASSERT_EQ(r.subsetFaceCounts.size(), 1u);
  EXPECT_FLOAT_EQ(r.positions[99].x, 24.0f);  // Bone2's frame at x = 12 does not move them
  ASSERT_EQ(r.skinWeights.size(), 2u);
  EXPECT_EQ(r.skinWeights[0].bone, "Bone1");
  EXPECT_EQ(r.skinWeights[1].bone, "Bone2");
  // 14 rings of four vertices for each bone. Rings 11 to 13 are in both lists, so their vertices
  // are weighted by two bones.
  EXPECT_EQ(r.skinWeights[0].vertices.size(), 56u);  // rings 0 to 13
  EXPECT_EQ(r.skinWeights[1].vertices.size(), 56u);  // rings 11 to 24
  // The offset takes the mesh's space into the bone's: a point at x = 12, where Bone2 stands,
  // comes to 0.
  EXPECT_FLOAT_EQ(r.skinWeights[1].offset._41, -12.0f);
  // The ring at x = 13 (vertices 52 to 55): 0.25 to Bone1, 0.75 to Bone2.
  for (size_t b = 0; b < 2; ++b) {
    const auto& bone = r.skinWeights[b];
    bool found = false;
    for (size_t i = 0; i < bone.vertices.size(); ++i)
      if (bone.vertices[i] == 53) {
        EXPECT_FLOAT_EQ(bone.weights[i], b == 0 ? 0.25f : 0.75f);
        found = true;
      }
    EXPECT_TRUE(found) << bone.bone;
  }
  D3DXFRAME* bone1 = root->pFrameFirstChild;
  ASSERT_NE(bone1, nullptr);
  ASSERT_NE(bone1->pFrameFirstChild, nullptr);
  EXPECT_STREQ(bone1->pFrameFirstChild->Name, "Bone2");
  EXPECT_FLOAT_EQ(bone1->pFrameFirstChild->TransformationMatrix._41, 12.0f);
}

TEST_F(SkinnedHierarchy, DamagedSkinRecordsRefuseTheirMeshAloneAndTheTreeStillLoads) {
  // One fault and the function that puts it into a good mesh; the lambdas capture nothing, so they
  // convert to plain function pointers.
  struct Case {
    const char* what;
    void (*damage)(modelgen::Mesh&);
  };
  // Vertex numbers go up to 99, so 100 is the first one out of range. Each bone lists 56 weights,
  // so 57 is one too many. 0x40000000 times 4 bytes is 2^32, which a 32-bit size would turn into 0
  // and let through.
  const Case cases[] = {
      {"a vertex number equal to the vertex count", [](modelgen::Mesh& m) { m.skin[1].vertices.back() = 100; }},
      {"a weight count beyond the file", [](modelgen::Mesh& m) { m.claimedWeights = 0x40000000u; }},
      {"a weight count one past the list", [](modelgen::Mesh& m) { m.claimedWeights = 57; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // SetUp runs once for the whole test, so the list is emptied by hand for each case.
    gMade.clear();
    modelgen::Model model = modelgen::SkinnedArm();
    // A second, sound mesh in the same frame keeps its container.
    modelgen::Mesh sound = model.frames[0].meshes[0];
    sound.name = "Sound";
    // Taken from the model, not from sound, and damaged as a copy; the sound mesh is never
    // touched.
    modelgen::Mesh damaged = model.frames[0].meshes[0];
    damaged.name = "Damaged";
    c.damage(damaged);
    // The damaged mesh stands first, so the reading has to go on after a refusal to reach the
    // sound one.
    model.frames[0].meshes = {damaged, sound};
    D3DXFRAME* root = Load(modelgen::WriteBinary(model, false));
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->Name, "SkinnedArm");
    // The damaged mesh is refused before the builder is called, so the builder sees one mesh, not
    // two.
    ASSERT_EQ(gMade.size(), 1u);
    EXPECT_EQ(gMade[0].name, "Sound");
    EXPECT_EQ(Containers(root), 1);
    ASSERT_NE(root->pFrameFirstChild, nullptr);
    EXPECT_STREQ(root->pFrameFirstChild->Name, "Bone1");
  }
}

// First a mesh without skin records, then a skinned one with no builder set.
TEST_F(SkinnedHierarchy, MeshesWithoutSkinRecordsAndMeshesWithoutABuilder) {
  D3DXFRAME* root = Load(modelgen::WriteBinary(modelgen::FrameTree(), false));
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(gMade.size(), 1u);
  EXPECT_TRUE(gMade[0].record.skinWeights.empty());
  // The flag tells a mesh that had no skin header from one that had it; an empty bone list comes
  // with it here.
  EXPECT_FALSE(gMade[0].record.skinHeader);
  EXPECT_EQ(Containers(root), 1);
  // The mesh keeps its place in the frame: the root's matrix is not applied to it.
  EXPECT_FLOAT_EQ(root->TransformationMatrix._41, 1.0f);

  // Without a builder a mesh is passed over: the load still succeeds and the frame has no
  // container.
  Halvik::SetHierarchyMeshBuilder(nullptr);
  gMade.clear();
  root = Load(modelgen::WriteBinary(modelgen::SkinnedArm(), false));
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(gMade.empty());
  EXPECT_EQ(root->pMeshContainer, nullptr);
}

TEST_F(SkinnedHierarchy, TheFiveBoneTriangleReadsWhole) {
  D3DXFRAME* root = Load(modelgen::WriteBinary(modelgen::SkinnedMany(), false));
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(gMade.size(), 1u);
  EXPECT_EQ(gMade[0].record.skinWeights.size(), 5u);
  EXPECT_TRUE(gMade[0].record.skinHeader);
  int bones = 0;
  // The five bones hang side by side under the root, unlike the arm's, where Bone2 is a child of
  // Bone1.
  for (D3DXFRAME* f = root->pFrameFirstChild; f; f = f->pFrameSibling) ++bones;
  EXPECT_EQ(bones, 5);
}

}  // namespace
