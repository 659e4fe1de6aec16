// Skinned mesh types without a device: the frame tree read from the sample model through the
// engine's allocator, the combined matrices of the walks, the instance count, and the animated
// objects' time, pose, play-once, cross-fade and animation-set logic against a scripted
// controller.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textlexer.h"
#include "engine/graphics/allocatehierarchy.h"
#include "engine/graphics/animatedmeshtype.h"
#include "engine/graphics/animatedobject.h"
#include "engine/graphics/animationhandler.h"
#include "platform/d3dxmath/d3dxmath.h"
#include "scriptedcontroller.h"

namespace
{
using namespace Windows;

// Parses a type's text from memory, so a test needs no type file. The reader takes a lexer over a
// file over the blob, and any error it collects fails the test with its text. ASSERT_EQ returns
// from this helper only, not from the test that called it.
void ReadType(CObjectType& type, std::string const& text)
{
  CBlob blob;
  blob.Append(text.data(), static_cast<unsigned long>(text.size()));
  CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
  type.Read(reader);
  ASSERT_EQ(reader.GetErrors().GetStdString(), "");
}

// Seventeen significant digits identify a double exactly, so equal text in a log means equal
// values. Whole numbers print without a decimal point: 10.0 gives "10". The longest output, sign
// and exponent included, fits in the 32 characters.
std::string Format(double value)
{
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// Vectors are rows here, so the left factor acts first: turn about x, then about z, then move. The
// offset therefore lands unrotated in the fourth row. D3DXMatrixMultiply allows its output to be
// one of its inputs, which the second product relies on.
D3DXMATRIX Turned(float x, float z, D3DXVECTOR3 at)
{
  D3DXMATRIX a, b, t, r;
  D3DXMatrixRotationX(&a, x);
  D3DXMatrixRotationZ(&b, z);
  D3DXMatrixTranslation(&t, at.x, at.y, at.z);
  D3DXMatrixMultiply(&r, &a, &b);
  D3DXMatrixMultiply(&r, &r, &t);
  return r;
}

// The tolerance is absolute, which suits the small angles and offsets of these tests. EXPECT_NEAR
// goes on after a failure, so one run shows every differing element with its row and column.
void ExpectNear(D3DXMATRIX const& actual, D3DXMATRIX const& expected, char const* what)
{
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      EXPECT_NEAR(actual.m[i][j], expected.m[i][j], 1e-4f) << what << " [" << i << "][" << j << "]";
}

class AnimatedMesh : public ::testing::Test
{
protected:
  void Load(char const* model)
  {
    // PROJECT_SOURCE_DIR must be a string literal, because it is joined to the path by adjacency.
    ReadType(type, std::string("name = \"Tree\" xFile = \"") + PROJECT_SOURCE_DIR "/data/gfx/models/" + model + "\"\n}\n");
    CAllocateHierarchy allocator(nullptr, nullptr, nullptr);
    ASSERT_TRUE(type.LoadHierarchy(nullptr, allocator));
    ASSERT_NE(type.GetRoot(), nullptr);
  }
  // The type on a scripted controller, and one object on its clone.
  C3DAnimatedObject* Scripted()
  {
    // Each call gives the type a new controller on the same script, so settings made on the script
    // before or after this call reach the controllers of earlier and later objects alike.
    type.SetController(new CScriptedController(script));
    objects.emplace_back(static_cast<C3DAnimatedObject*>(type.Instantiate()));
    // Creating the object may log calls too; clearing here lets a test compare the whole log with
    // just the calls it causes.
    script->log.clear();
    return objects.back().get();
  }
  std::vector<std::string> Log() const { return script->log; }

  // Members are destroyed in reverse order: the objects go first, then the type that made them,
  // and the handler last, since the type holds a pointer to it. Keep this order when adding
  // members.
  CAnimationHandler animations;
  CAnimatedMeshType type{nullptr, nullptr, nullptr, &animations};
  // Shared with the controllers, so the log and the count of live controllers can still be read
  // after the controllers are gone.
  std::shared_ptr<SScript> script = std::make_shared<SScript>();
  std::vector<std::unique_ptr<C3DAnimatedObject>> objects;
};

TEST_F(AnimatedMesh, CombinedMatricesAreOwnTimesEveryAncestorTimesTheGivenParent)
{
  Load("frametree_binary.x");
  // Root -> Arm -> Hand, Leg beside Arm; turned so that the order of the products shows.
  D3DXFRAME* root = type.GetRoot();
  D3DXFRAME* arm = root->pFrameFirstChild;
  ASSERT_NE(arm, nullptr);
  D3DXFRAME* hand = arm->pFrameFirstChild;
  D3DXFRAME* leg = arm->pFrameSibling;
  ASSERT_NE(hand, nullptr);
  ASSERT_NE(leg, nullptr);
  root->TransformationMatrix = Turned(0.3f, 0.0f, D3DXVECTOR3(1, 2, 3));
  arm->TransformationMatrix = Turned(0.0f, 0.7f, D3DXVECTOR3(0, 4, 0));
  hand->TransformationMatrix = Turned(1.1f, 0.2f, D3DXVECTOR3(0, 0, 5));
  leg->TransformationMatrix = Turned(0.5f, 0.5f, D3DXVECTOR3(2, 0, 0));
  D3DXMATRIX parentD3dx = Turned(0.0f, 1.3f, D3DXVECTOR3(10, 0, 0));
  CMatrix4<float> parent;
  // Copying the bytes requires both matrix types to store sixteen floats in the same row and
  // column order.
  std::memcpy(parent.m, parentD3dx.m, sizeof parent.m);
  type.UpdateFrameMatrices(parent);

  // The expected values are built from the top down, each from its parent's combined matrix. Leg
  // uses the root's, not Arm's: a sibling shares the parent, and a walk that passed Arm's matrix
  // along would fail here.
  D3DXMATRIX rootCombined, armCombined, handCombined, legCombined;
  D3DXMatrixMultiply(&rootCombined, &root->TransformationMatrix, &parentD3dx);
  D3DXMatrixMultiply(&armCombined, &arm->TransformationMatrix, &rootCombined);
  D3DXMatrixMultiply(&handCombined, &hand->TransformationMatrix, &armCombined);
  D3DXMatrixMultiply(&legCombined, &leg->TransformationMatrix, &rootCombined);
  // The cast is valid only because the allocator creates the frames as the derived record.
  auto combined = [](D3DXFRAME* f) { return static_cast<D3DXFRAME_DERIVED*>(f)->CombinedTransformationMatrix; };
  ExpectNear(combined(root), rootCombined, "root");
  ExpectNear(combined(arm), armCombined, "child");
  ExpectNear(combined(hand), handCombined, "grandchild");
  ExpectNear(combined(leg), legCombined, "the child's sibling");
}

TEST_F(AnimatedMesh, TheEmptyRootOfATextModelIsTheAllocatorsAndGetsItsCombinedMatrix)
{
  // The walk writes the combined matrix past the plain frame record: the frame must be the
  // allocator's (the address checker would catch a write past a plain one).
  Load("cube_text.x");
  CMatrix4<float> parent;
  parent.SetTranslation(CVector3<float>(1, 2, 3));
  type.UpdateFrameMatrices(parent);
  D3DXMATRIX expected;
  D3DXMATRIX parentD3dx;
  std::memcpy(parentD3dx.m, parent.m, sizeof parentD3dx.m);
  D3DXMatrixMultiply(&expected, &type.GetRoot()->TransformationMatrix, &parentD3dx);
  ExpectNear(type.GetRoot()->CombinedTransformationMatrix, expected, "root");
  EXPECT_EQ(type.LineIntersect(CMatrix4<float>(), CVector3<float>(0, 0, 1), true), -1.0f) << "no mesh, no hit";
}

TEST_F(AnimatedMesh, InstancesCountUpAndNeverBelowZero)
{
  Load("frametree_binary.x");
  std::unique_ptr<C3dVisibleObject> a(type.Instantiate()), b(type.Instantiate());
  EXPECT_EQ(type.GetInstanceCount(), 2);
  // Two instances and three decrements: 2, 1, 0, and the third leaves it at 0. Destroying both
  // objects afterwards must not push the count below zero either.
  for (int i = 0; i < 3; ++i)
    type.DecRefCounter();
  EXPECT_EQ(type.GetInstanceCount(), 0);
  a.reset();
  b.reset();
  EXPECT_EQ(type.GetInstanceCount(), 0);
}

TEST_F(AnimatedMesh, WithTheLayersControllerAnObjectHasNoCloneButStillPosesTheFrames)
{
  Load("frametree_binary.x");
  ASSERT_NE(type.GetController(), nullptr);
  std::unique_ptr<C3DAnimatedObject> object(static_cast<C3DAnimatedObject*>(type.Instantiate()));
  EXPECT_EQ(object->GetController(), nullptr);
  // These calls must all cope with the object having no controller of its own.
  object->SetState(2);
  object->PlayOnce(3);
  object->SetAnimationSet(0);
  EXPECT_FALSE(object->AddAnimationSet(type.GetController()));
  object->AdvanceTime(0.5f);
  CMatrix4<float> placed;
  placed.SetTranslation(CVector3<float>(7, 0, 0));
  object->SetAbsoluteMatrix(placed);
  object->ConfigureType();
  D3DXFRAME_DERIVED* root = type.GetRoot();
  // The placement only moves by 7 along x, so the root's combined x offset is its own plus 7.
  // ConfigureType is what carries the object's matrix into the type's frames.
  EXPECT_FLOAT_EQ(root->CombinedTransformationMatrix._41, root->TransformationMatrix._41 + 7.0f);
  EXPECT_EQ(object->GetCurrentTrack(), 0u);
}

TEST_F(AnimatedMesh, TimeStartsAtTheFirstStepOrTheFirstTimeSet)
{
  C3DAnimatedObject* advanced = Scripted();
  advanced->AdvanceTime(0.25f);
  EXPECT_FLOAT_EQ(advanced->GetTime(), 0.5f) << "starts at dt, then dt is added";
  EXPECT_FLOAT_EQ(advanced->GetWaitingStep(), 0.25f);
  // The first object still has a step of 0.25 waiting on the same script, but it is never
  // configured, so its step does not appear in the log.
  C3DAnimatedObject* set = Scripted();
  set->SetTime(3.0f);
  EXPECT_FLOAT_EQ(set->GetTime(), 3.0f);
  EXPECT_FLOAT_EQ(set->GetWaitingStep(), 0.0f);
  // A later time set leaves the difference waiting, 3.5 - 3.0 = 0.5. ConfigureType hands that to
  // the controller and clears it, so a step is not applied twice.
  set->SetTime(3.5f);
  EXPECT_FLOAT_EQ(set->GetWaitingStep(), 0.5f);
  set->ConfigureType();
  EXPECT_EQ(Log(), std::vector<std::string>{"AdvanceTime(0.5)"}) << "no pose state: only the step";
  EXPECT_FLOAT_EQ(set->GetWaitingStep(), 0.0f);
}

TEST_F(AnimatedMesh, APoseStateSitsJustBeforeItsQuarterMark)
{
  C3DAnimatedObject* object = Scripted();
  object->SetState(2);
  object->ConfigureType();
  // 2 x (4 x 0.25) - 0.001, the constants single precision widened.
  EXPECT_EQ(Log(), (std::vector<std::string>{"GetAnimationSet(0)",
                                             "SetTrackPosition(0, " + Format(2.0 * (4.0 * 0.25) - double(0.001f)) + ")",
                                             "AdvanceTime(0)"}));
}

TEST_F(AnimatedMesh, PlayOnceRunsTheSetOnTrackZeroOrForSetZeroOnTheCurrentTrack)
{
  script->periods = {2.0, 2.0, 2.0, 3.0};
  script->time = 10.0;
  struct
  {
    unsigned int index;
    unsigned int track;
    double period;
  } const cases[] = {{3, 0, 3.0}, {0, 1, 2.0}};
  for (auto const& c : cases)
  {
    C3DAnimatedObject* object = Scripted();
    // With the current track at 1, the two cases differ: set 3 must go to track 0 regardless, set
    // 0 must stay on track 1. At track 0 both would look the same.
    object->SetCurrentTrack(1);
    object->PlayOnce(c.index);
    std::string t = Format(c.track), p = Format(c.period);
    // Old events are removed before new ones are keyed, or they could cut the new run short. Key
    // times are on the controller's clock, not the track's: set 3 starts at 10, its speed and
    // weight go to 0 over 3 seconds, and the track is disabled at 13.
    EXPECT_EQ(Log(), (std::vector<std::string>{
                       "GetAnimationSet(" + Format(c.index) + ")", "SetTrackAnimationSet(" + t + ")",
                       "SetTrackEnable(" + t + ", 1)", "SetTrackWeight(" + t + ", 1)", "SetTrackSpeed(" + t + ", 1)",
                       "UnkeyAllTrackEvents(" + t + ")", "GetTrackDesc(" + t + ")", "SetTrackPosition(" + t + ", 0)",
                       "GetTime()", "KeyTrackEnable(" + t + ", 0, " + Format(10.0 + c.period) + ")",
                       "KeyTrackSpeed(" + t + ", 0, 10, " + p + ")", "KeyTrackWeight(" + t + ", 0, 10, " + p + ")"}))
      << "index " << c.index;
  }
}

TEST_F(AnimatedMesh, TheLastFifthOfASecondCrossFadesIntoTheOtherTrack)
{
  script->time = 5.0;
  C3DAnimatedObject* object = Scripted();
  object->SetSmoothing(true);
  // Position 3.7 leaves 0.3 of the period, more than the 0.2 of the fade, so the track is only
  // queried.
  script->trackPosition = 3.7;  // period 4: not yet
  object->AdvanceTime(0.1f);
  EXPECT_EQ(object->GetCurrentTrack(), 0u);
  EXPECT_EQ(Log(), (std::vector<std::string>{"GetTrackDesc(0)", "GetTrackAnimationSet(0)"}));
  script->log.clear();
  // Now 0.1 is left, less than 0.2, and the fade begins.
  script->trackPosition = 3.9;
  object->AdvanceTime(0.1f);
  EXPECT_EQ(object->GetCurrentTrack(), 1u);
  std::string fade = Format(double(0.2f));
  // Both tracks lose their old events first. Track 0 then goes to speed and weight 0 from 5 to 5.2
  // and is disabled at the end, while track 1 is enabled at once, rises to 1 over the same span
  // and starts from position 0.
  EXPECT_EQ(Log(), (std::vector<std::string>{
                     "GetTrackDesc(0)", "GetTrackAnimationSet(0)", "SetTrackAnimationSet(1)", "UnkeyAllTrackEvents(1)",
                     "UnkeyAllTrackEvents(0)", "GetTime()", "KeyTrackEnable(0, 0, " + Format(5.0 + double(0.2f)) + ")",
                     "KeyTrackSpeed(0, 0, 5, " + fade + ")", "KeyTrackWeight(0, 0, 5, " + fade + ")",
                     "SetTrackEnable(1, 1)", "KeyTrackSpeed(1, 1, 5, " + fade + ")",
                     "KeyTrackWeight(1, 1, 5, " + fade + ")", "SetTrackPosition(1, 0)"}));
}

TEST_F(AnimatedMesh, AnimationsComeByNameFromTheHandler)
{
  C3DAnimatedObject* object = Scripted();
  // A failed lookup still changes the handler: the name stays in it with a null controller. The
  // object's own controller gets no call.
  EXPECT_FALSE(object->SetAnimation("unknown", false));
  EXPECT_TRUE(animations.HasName("unknown")) << "entered with no controller";
  EXPECT_EQ(animations.GetAnimation("unknown"), nullptr);
  EXPECT_TRUE(Log().empty());
  EXPECT_FALSE(type.SetAnimation("unknown"));

  // A separate script keeps this controller's sets and calls out of the object's log.
  auto walkScript = std::make_shared<SScript>();
  walkScript->periods = {1.0, 2.0};
  auto* walk = new CScriptedController(walkScript);
  animations.AddAnimation("walk", walk);
  // The test gives up its own reference; the lookup below still uses the controller, so the
  // handler has to hold one.
  walk->Release();
  EXPECT_TRUE(object->SetAnimation("walk", false));
  auto* own = static_cast<CScriptedController*>(object->GetController());
  EXPECT_EQ(own->registered, 2u) << "both sets of the named controller";
  EXPECT_EQ(object->GetCurrentTrack(), 1u) << "switched to the other track";
}

TEST_F(AnimatedMesh, AControllerWithoutRoomGrowsThroughAClone)
{
  auto sourceScript = std::make_shared<SScript>();
  sourceScript->periods = {1.0, 1.0, 1.0};
  CScriptedController source(sourceScript);
  C3DAnimatedObject* object = Scripted();
  auto* before = object->GetController();
  // Set only after Scripted(), which itself needs a clone. While it is on, the two adds that
  // succeed prove they needed no larger controller.
  script->refuseClone = true;
  // The clone has room for 8 sets and holds 1: twice three more fit.
  EXPECT_TRUE(object->AddAnimationSet(&source));
  EXPECT_TRUE(object->AddAnimationSet(&source));
  EXPECT_EQ(object->GetController(), before);
  script->log.clear();
  // A refused clone must leave the object on its old controller with its 7 sets, which lets the
  // same add succeed later.
  EXPECT_FALSE(object->AddAnimationSet(&source)) << "7 + 3 sets do not fit and the clone is refused";
  EXPECT_EQ(object->GetController(), before);
  // The second argument is the number of sets: 7 + 3 = 10, exactly what is needed. The other
  // limits are passed along with it.
  EXPECT_EQ(Log(), std::vector<std::string>{"Clone(16, 10, 2, 30)"});
  script->refuseClone = false;
  EXPECT_TRUE(object->AddAnimationSet(&source));
  EXPECT_NE(object->GetController(), before);
  EXPECT_EQ(object->GetController()->GetMaxNumAnimationSets(), 10u);
  // The objects release their clones and the type its controller before the count is read. The
  // source controller has its own script and is not counted here.
  objects.clear();
  type.SetController(nullptr);
  EXPECT_EQ(script->live, 0) << "every clone released";
}

// The last separator of either kind splits the path. The folder keeps that separator, so folder
// and file name joined give the path back; without a separator the folder is empty.
TEST(AllocateHierarchy, FileNamesAndFolders)
{
  struct
  {
    char const* path;
    char const* file;
    char const* folder;
  } const cases[] = {{"gfx\\models/a\\text.tga", "text.tga", "gfx\\models/a\\"},
                     {"gfx/models/text.tga", "text.tga", "gfx/models/"},
                     {"text.tga", "text.tga", ""}};
  for (auto const& c : cases)
  {
    EXPECT_EQ(CAllocateHierarchy::GetFileName(c.path), c.file) << c.path;
    EXPECT_EQ(CAllocateHierarchy::FolderOf(c.path).GetStdString(), c.folder) << c.path;
  }
}
} // namespace
