// Frame trees from .x files through a test allocator that owns every frame it makes, the
// enciphered form read through the layer's streams, and the animation objects that answer
// every call without animating.
#include "platform/d3dxfile/framehierarchy.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/d3dxfile/storage.h"
#include "platform/d3dxmath/d3dxmath.h"

using namespace Windows;

namespace {

// The caller's frame record: the D3DX frame and room the caller adds after it.
struct BigFrame : D3DXFRAME {
  D3DXMATRIX combined;
  // Name points into this string, so the record must not be moved or nameCopy changed while the
  // frame is in use.
  std::string nameCopy;
};

// Frames live as long as the allocator: DestroyFrame releases nothing, so a tree may be looked at
// until the Loaded that holds it goes away.
struct TestAllocator : ID3DXAllocateHierarchy {
  // Pointers rather than records: the loader keeps raw addresses from CreateFrame, and these stay
  // good when the vector grows.
  std::vector<std::unique_ptr<BigFrame>> frames;
  bool fail = false;
  HRESULT CreateFrame(const char* name, D3DXFRAME** out) override {
    // Refuses before anything is made, so out is left as it was and frames stays empty.
    if (fail) return E_FAIL;
    auto f = std::make_unique<BigFrame>();
    f->nameCopy = name ? name : "";
    // A missing name stays null instead of becoming "", which lets the tests tell an unnamed root
    // from one with an empty name.
    f->Name = name ? f->nameCopy.data() : nullptr;
    // The identity here is a marker as well: a frame without a matrix in the file must come out
    // unequal to it, which shows that the loader writes the matrix after the allocator has run.
    D3DXMatrixIdentity(&f->TransformationMatrix);
    D3DXMatrixIdentity(&f->combined);
    *out = f.get();
    // The raw address is taken before this move; afterwards f is null.
    frames.push_back(std::move(f));
    return 0;
  }
  HRESULT CreateMeshContainer(const char*, const D3DXMESHDATA*, const D3DXMATERIAL*, const D3DXEFFECTINSTANCE*, DWORD,
                              const DWORD*, ID3DXSkinInfo*, D3DXMESHCONTAINER**) override {
    // No test here expects a mesh container, and ExpectTree checks that the root has none.
    return E_FAIL;
  }
  HRESULT DestroyFrame(D3DXFRAME*) override { return 0; }
  HRESULT DestroyMeshContainer(D3DXMESHCONTAINER*) override { return 0; }
};

std::string Model(const char* name) { return std::string(PROJECT_SOURCE_DIR) + "/data/gfx/models/" + name; }
std::string Seed(const char* name) { return std::string(TEST_SOURCE_DIR) + "/corpus/xfile/" + name; }

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// One load and what came of it. The root belongs to the allocator and is not freed here; the
// controller is a counted reference. The destructor body runs before the members are destroyed, so
// the controller is released while the frames still exist.
struct Loaded {
  TestAllocator allocator;
  D3DXFRAME* root = nullptr;
  ID3DXAnimationController* controller = nullptr;
  HRESULT result = 0;
  ~Loaded() {
    if (controller) controller->Release();
  }
  // The size goes with the pointer, so sources may hold zero bytes, as the binary ones do.
  void FromMemory(const std::string& bytes) {
    result = D3DXLoadMeshHierarchyFromXInMemory(bytes.data(), DWORD(bytes.size()), D3DXMESH_MANAGED, nullptr,
                                                &allocator, nullptr, &root, &controller);
  }
  void FromFile(const std::string& path) {
    result = D3DXLoadMeshHierarchyFromXA(path.c_str(), D3DXMESH_MANAGED, nullptr, &allocator, nullptr, &root,
                                         &controller);
  }
};

// Compares with a value-initialised matrix, which is not the identity that CreateFrame puts in.
bool IsZero(const D3DXMATRIX& m) { return m == D3DXMATRIX(); }

// Checks the tree Root with children Arm and Leg, and Hand under Arm. The ASSERTs leave this
// helper alone, not the test that called it, so code after a call still runs on failure.
void ExpectTree(const Loaded& l) {
  ASSERT_EQ(l.result, 0);
  ASSERT_NE(l.root, nullptr);
  ASSERT_NE(l.controller, nullptr);
  EXPECT_STREQ(l.root->Name, "Root");
  // The fourth row holds the translation, here (1, 2, 3) with 1 in the corner; a transposed read
  // would put these values in the fourth column.
  EXPECT_FLOAT_EQ(l.root->TransformationMatrix._41, 1);
  EXPECT_FLOAT_EQ(l.root->TransformationMatrix._42, 2);
  EXPECT_FLOAT_EQ(l.root->TransformationMatrix._43, 3);
  EXPECT_FLOAT_EQ(l.root->TransformationMatrix._44, 1);
  EXPECT_EQ(l.root->pFrameSibling, nullptr);  // the second top-level frame is not read
  EXPECT_EQ(l.root->pMeshContainer, nullptr);
  D3DXFRAME* arm = l.root->pFrameFirstChild;
  ASSERT_NE(arm, nullptr);
  EXPECT_STREQ(arm->Name, "Arm");
  EXPECT_FLOAT_EQ(arm->TransformationMatrix._42, 4);
  // Children hang as a chain: the parent points to the first, and each points to the next by
  // pFrameSibling, in the order Arm, Leg.
  D3DXFRAME* leg = arm->pFrameSibling;
  ASSERT_NE(leg, nullptr);
  EXPECT_STREQ(leg->Name, "Leg");
  EXPECT_TRUE(IsZero(leg->TransformationMatrix));  // no matrix in the file
  EXPECT_EQ(leg->pFrameSibling, nullptr);
  EXPECT_EQ(leg->pFrameFirstChild, nullptr);
  D3DXFRAME* hand = arm->pFrameFirstChild;
  ASSERT_NE(hand, nullptr);
  EXPECT_STREQ(hand->Name, "Hand");
  EXPECT_FLOAT_EQ(hand->TransformationMatrix._43, 5);  // the first 16 of 20 values
  EXPECT_FLOAT_EQ(hand->TransformationMatrix._44, 1);
  EXPECT_EQ(hand->pFrameFirstChild, nullptr);
  // Root, Arm, Hand and Leg. A fifth record would mean that the second top-level frame had been
  // asked for and then dropped.
  EXPECT_EQ(l.allocator.frames.size(), 4u);
}

}  // namespace

TEST(FrameHierarchy, BinaryTreeLinksChildrenAndSiblingsThroughTheAllocator) {
  Loaded l;
  l.FromFile(Model("frametree_binary.x"));
  ExpectTree(l);
}

// Bones are found by their frames' names: the root, a child, a grandchild, a later sibling;
// letter case counts and a name no frame has finds nothing.
TEST(FrameHierarchy, FramesAreFoundByNameDepthFirst) {
  Loaded l;
  l.FromFile(Model("frametree_binary.x"));
  ASSERT_EQ(l.result, 0);
  D3DXFRAME* arm = l.root->pFrameFirstChild;
  ASSERT_NE(arm, nullptr);
  // "hand" differs from a real name in its case alone, and the null name must give null without
  // being compared.
  struct {
    const char* name;
    D3DXFRAME* expected;
  } const cases[] = {{"Root", l.root}, {"Arm", arm}, {"Hand", arm->pFrameFirstChild}, {"Leg", arm->pFrameSibling},
                     {"hand", nullptr}, {"NoSuchFrame", nullptr}, {nullptr, nullptr}};
  // A null char pointer must not be streamed, so the message puts the word in its place.
  for (const auto& c : cases) EXPECT_EQ(D3DXFrameFind(l.root, c.name), c.expected) << (c.name ? c.name : "null");
  // Leg is not below Arm but beside it: the search goes along the start frame's siblings as well
  // as down its children.
  EXPECT_EQ(D3DXFrameFind(arm, "Leg"), arm->pFrameSibling) << "from a frame, its later siblings too";
}

TEST(FrameHierarchy, EncipheredCopyReadsTheSameTree) {
  // The first four bytes, the tag, are cut off before comparing. Were the rest equal to the plain
  // file, the load below would prove nothing about deciphering.
  EXPECT_NE(Slurp(Model("frametree_crypt.x")).substr(4), Slurp(Model("frametree_binary.x")));
  Loaded l;
  l.FromFile(Model("frametree_crypt.x"));
  ExpectTree(l);
}

TEST(FrameHierarchy, TextAnd64BitFilesGiveOneEmptyRootFromTheAllocator) {
  for (const char* name : {"cube_text.x", "cube_text64.x"}) {
    // A new Loaded for each file, so the count of one frame is not added to by the file before.
    Loaded l;
    l.FromFile(Model(name));
    ASSERT_EQ(l.result, 0) << name;
    ASSERT_EQ(l.allocator.frames.size(), 1u) << name;
    // The pointers must be equal: the root is the allocator's own record, so a caller may cast it
    // to its larger type.
    EXPECT_EQ(l.root, l.allocator.frames[0].get()) << name;  // the caller's full record
    EXPECT_EQ(l.root->Name, nullptr);
    EXPECT_TRUE(IsZero(l.root->TransformationMatrix));
    EXPECT_EQ(l.root->pFrameFirstChild, nullptr);
    EXPECT_EQ(l.root->pFrameSibling, nullptr);
    ASSERT_NE(l.controller, nullptr);
    EXPECT_EQ(l.controller->GetNumAnimationSets(), 1u);
  }
  std::string binary64 = Slurp(Model("frametree_binary.x"));
  // The header is 16 bytes, "xof 0303bin 0032", and its last four, from offset 12, give the float
  // size. The body stays the same, yet one frame comes back instead of four.
  binary64.replace(12, 4, "0064");
  Loaded l;
  l.FromMemory(binary64);
  EXPECT_EQ(l.result, 0);
  EXPECT_EQ(l.allocator.frames.size(), 1u);
}

TEST(FrameHierarchy, Failures) {
  Loaded notX;
  notX.FromMemory("xif 0303bin 0032");
  // The first word is wrong in one letter; the rest of the header is good.
  EXPECT_EQ(notX.result, -2020);
  Loaded missing;
  missing.FromFile("/nonexistent/model.x");
  EXPECT_EQ(missing.result, -2020);
  Loaded refused;
  // The allocator answers E_FAIL, but the loader reports its own -2020, so a caller can't tell a
  // refused frame from a bad file.
  refused.allocator.fail = true;
  refused.FromFile(Model("frametree_binary.x"));
  EXPECT_EQ(refused.result, -2020);
}

TEST(FrameHierarchy, MalformedSeedsNeverReadOutsideTheBlock) {
  // Lengths and counts beyond the file, unknown tags: the scan ends quietly.
  for (const char* name : {"huge_counts_binary.x", "short_header.x", "compressed.x", "cube_binary.x"}) {
    Loaded l;
    l.FromFile(Seed(name));
    // Either result will do. What counts is that the scan comes back from lengths the file does
    // not hold.
    EXPECT_TRUE(l.result == 0 || l.result == -2020) << name;
  }
  std::string tree = Slurp(Model("frametree_binary.x"));
  // The word goes in right after the 16-byte header, low byte first: 15 00 is 21. The length 2 is
  // given because the second byte is zero and would end a plain literal. The tree must come out
  // unchanged, so an unknown code is stepped over.
  std::string tagged = tree.substr(0, 16) + std::string("\x15\x00", 2) + tree.substr(16);  // code 21
  Loaded l;
  l.FromMemory(tagged);
  ExpectTree(l);
  // Frames nested far deeper than any model: read to a bound, never overflowing the stack.
  std::string deep = "xof 0303bin 0032";
  // Each round adds 13 bytes: code 1 (2), length 5 (4), "Frame" (5) and code 10 (2), the opening
  // brace. No brace is ever closed. The literal is split before "Frame" because F is a hex digit
  // and would be taken into the \x00 escape.
  for (int i = 0; i < 20000; ++i) deep += std::string("\x01\x00\x05\x00\x00\x00" "Frame\x0a\x00", 13);
  Loaded d;
  d.FromMemory(deep);
  EXPECT_EQ(d.result, 0);
}

TEST(FrameHierarchy, ScannerHelpers) {
  EXPECT_EQ(Halvik::interpretStringToCodes("framEtransformmatrix", gFrameObjectTypes), 1);
  // "Frame" and an unknown word both give 0, so a 0 alone does not say that the word was known.
  // Case is ignored, as the first and last words show.
  EXPECT_EQ(Halvik::interpretStringToCodes("Frame", gFrameObjectTypes), 0);
  EXPECT_EQ(Halvik::interpretStringToCodes("invalid", gFrameObjectTypes), 0);
  EXPECT_EQ(Halvik::interpretStringToCodes("MESH", gFrameObjectTypes), 2);
  EXPECT_EQ(D3DXFrameFind(nullptr, "Root"), nullptr);
  // Values other than zero, so that a call which wrote a default would be seen; success is
  // reported and both are left alone.
  D3DXVECTOR3 centre(1, 2, 3);
  FLOAT radius = 7;
  EXPECT_EQ(D3DXFrameCalculateBoundingSphere(nullptr, &centre, &radius), 0);
  EXPECT_EQ(centre, D3DXVECTOR3(1, 2, 3));
  EXPECT_EQ(radius, 7);
}

TEST(AnimationController, AnswersEveryCallAndAnimatesNothing) {
  auto* c = new Halvik::ID3DXAnimationControllerImp();
  EXPECT_EQ(c->AddRef(), 2u);
  // This 0 is not a sign that the object is gone: it is used on below and gets its last Release at
  // the end.
  EXPECT_EQ(c->Release(), 0u);
  // The maximum is one less than the number, and the unsigned difference wraps: with one set, 0 -
  // 1 is 0xFFFFFFFF.
  EXPECT_EQ(c->GetMaxNumAnimationSets() - c->GetNumAnimationSets(), 0xFFFFFFFFu);
  ID3DXAnimationController* clone = nullptr;
  EXPECT_EQ(c->CloneAnimationController(1, 2, 3, 4, &clone), 0);
  // Success without an object: a caller must look at the pointer, not just the result.
  EXPECT_EQ(clone, nullptr);
  // Filled beforehand, so the checks below show that GetTrackDesc succeeds without writing to the
  // record.
  D3DXTRACK_DESC desc{7, 0.5f, 2.0f, 3.0, 1};
  EXPECT_EQ(c->GetTrackDesc(0, &desc), 0);
  EXPECT_EQ(desc.Priority, 7u);
  EXPECT_EQ(desc.Position, 3.0);
  EXPECT_EQ(c->AdvanceTime(1.5, nullptr), 0);
  EXPECT_EQ(c->GetTime(), 0.0);
  ID3DXAnimationSet* a = nullptr;
  ID3DXAnimationSet* b = nullptr;
  EXPECT_EQ(c->GetAnimationSet(0, &a), 0);
  // Index 5 is answered like index 0, although the controller reports fewer sets; the index is not
  // checked.
  EXPECT_EQ(c->GetAnimationSet(5, &b), 0);
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a, b);  // a new set each time
  EXPECT_STREQ(a->GetName(), "my name!");
  EXPECT_EQ(a->GetPeriod(), 0.0);
  EXPECT_EQ(c->SetTrackAnimationSet(0, a), 0);
  ID3DXAnimationSet* track = nullptr;
  EXPECT_EQ(c->GetTrackAnimationSet(0, &track), 0);
  // The set given to the track is not kept, so asking for it leaves the pointer null.
  EXPECT_EQ(track, nullptr);
  // Each GetAnimationSet handed over a reference of its own, so both sets are released here.
  a->Release();
  b->Release();
  c->Release();
  // A set made directly has no name; the one asserted above comes with those the controller hands
  // out.
  Halvik::ID3DXAnimationSetImp plain;
  EXPECT_EQ(plain.GetName(), nullptr);
}
