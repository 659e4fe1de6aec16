// The object tree: attaching and detaching keep the three links consistent, the matrix walk
// composes with the real parent, destruction leaves no dangling link, and a graphics set owns
// what it holds and never links an object to itself.
#include <gtest/gtest.h>

#include <memory>

#include "engine/graphics/graphicalobject.h"
#include "engine/graphics/graphicsset.h"
#include "engine/graphics/light.h"
#include "engine/graphics/object3d.h"

namespace
{
// Rotation and scale stay at the identity, so the expected results of the matrix walks are plain
// sums of translations.
CMatrix4<float> Translation(float x, float y, float z)
{
  CMatrix4<float> m;
  m.SetTranslation(CVector3<float>(x, y, z));
  return m;
}

// Members are destroyed in reverse order, so the children unlink from a parent that still exists.
struct Family
{
  C3dObject parent, first, second, third;
  Family()
  {
    // The order of these calls is the order of the sibling chain that the tests expect.
    first.AttachTo(&parent);
    second.AttachTo(&parent);
    third.AttachTo(&parent);
  }
};
} // namespace

TEST(ObjectTree, AttachingAppendsChildrenInOrder)
{
  Family f;
  EXPECT_EQ(f.parent.GetChildLink(), &f.first);
  // The previous link has two meanings: the parent for a first child, the sibling before it for
  // the others. Code that looks for the parent has to tell them apart.
  EXPECT_EQ(f.first.GetPreviousLink(), &f.parent);
  EXPECT_EQ(f.first.GetSiblingsLink(), &f.second);
  EXPECT_EQ(f.second.GetPreviousLink(), &f.first);
  EXPECT_EQ(f.second.GetSiblingsLink(), &f.third);
  EXPECT_EQ(f.third.GetPreviousLink(), &f.second);
  EXPECT_EQ(f.third.GetSiblingsLink(), nullptr);
}

TEST(ObjectTree, DetachingLinksTheNeighbours)
{
  {
    Family f;
    EXPECT_TRUE(f.second.Detach());
    EXPECT_EQ(f.first.GetSiblingsLink(), &f.third);
    EXPECT_EQ(f.third.GetPreviousLink(), &f.first);
    EXPECT_EQ(f.first.GetPreviousLink(), &f.parent) << "the first child's previous is the parent";
    EXPECT_EQ(f.second.GetPreviousLink(), nullptr);
    EXPECT_EQ(f.second.GetSiblingsLink(), nullptr);
  }
  {
    Family f;
    // Removing the first child moves the parent's child link on to the second, whose previous link
    // must change from the sibling to the parent.
    f.first.Detach();
    EXPECT_EQ(f.parent.GetChildLink(), &f.second);
    EXPECT_EQ(f.second.GetPreviousLink(), &f.parent);
  }
  {
    Family f;
    C3dObject grandchild;
    grandchild.AttachTo(&f.second);
    f.second.Detach();
    EXPECT_EQ(f.second.GetChildLink(), &grandchild) << "a detached object keeps its children";
    EXPECT_EQ(grandchild.GetPreviousLink(), &f.second);
  }
}

TEST(ObjectTree, DestroyingAnObjectLeavesNoLinkToIt)
{
  C3dObject parent, after, grandchild1, grandchild2;
  // Held by pointer so that it can be destroyed in mid-test while its parent, siblings and
  // children are alive to be inspected.
  auto middle = std::make_unique<C3dObject>();
  C3dObject before;
  before.AttachTo(&parent);
  middle->AttachTo(&parent);
  after.AttachTo(&parent);
  grandchild1.AttachTo(middle.get());
  grandchild2.AttachTo(middle.get());
  // The destructor has to mend three places: the sibling chain around the object, its children's
  // way back, and the parent's chain.
  middle.reset();
  EXPECT_EQ(before.GetSiblingsLink(), &after);
  EXPECT_EQ(after.GetPreviousLink(), &before);
  // The orphans are not handed to the grandparent either: its chain runs straight from before to
  // after.
  EXPECT_EQ(grandchild1.GetPreviousLink(), nullptr) << "the first child no longer points at the destroyed parent";
  EXPECT_EQ(grandchild1.GetSiblingsLink(), &grandchild2) << "the children keep their chain";
}

TEST(ObjectTree, UpdateAbsoluteMatrixFindsTheRealParent)
{
  // The earlier sibling has a child of its own, whose previous link points at that sibling:
  // the walk must not take the sibling for the parent.
  C3dObject parent, earlier, nephew, later, child;
  earlier.AttachTo(&parent);
  nephew.AttachTo(&earlier);
  later.AttachTo(&parent);
  child.AttachTo(&later);
  parent.SetAbsoluteMatrix(Translation(100, 0, 0));
  // Set by hand to give the wrong candidate a recognisable value: composing with this sibling
  // would put later at -50 + 1 = -49 instead of 100 + 1 = 101.
  earlier.SetAbsoluteMatrix(Translation(-50, 0, 0));
  later.SetWorldMatrix(Translation(1, 0, 0));
  child.SetWorldMatrix(Translation(0, 2, 0));
  // Called on later alone; the child is reached through the subtree and gets 101 from it plus its
  // own 2 in y.
  later.UpdateAbsoluteMatrix();
  EXPECT_EQ(later.GetAbsoluteMatrix().GetTranslation(), CVector3<float>(101, 0, 0));
  EXPECT_EQ(child.GetAbsoluteMatrix().GetTranslation(), CVector3<float>(101, 2, 0)) << "the subtree follows";
  C3dObject root;
  root.SetAbsoluteMatrix(Translation(9, 9, 9));
  // Without a parent there is nothing to compose with, so the absolute matrix set by hand stays.
  root.UpdateAbsoluteMatrix();
  EXPECT_EQ(root.GetAbsoluteMatrix().GetTranslation(), CVector3<float>(9, 9, 9)) << "a root changes nothing";
}

TEST(ObjectTree, LiveObjectsAreCounted)
{
  // Compared as a difference, because objects outside this test, such as the shared null object,
  // may be alive too.
  int before = gfx_obj_count;
  {
    C3dObject a;
    CLight light;
    EXPECT_EQ(gfx_obj_count, before + 2);
  }
  EXPECT_EQ(gfx_obj_count, before);
}

TEST(GraphicsSet, AddingAMemberAgainChangesNothing)
{
  CGraphicsSet set;
  auto* a = new C3dObject();
  auto* b = new C3dObject();
  set.Add3dObject(a);
  set.Add3dObject(b);
  // Appending the last-but-one member once more would corrupt the chain; a link from an object to
  // itself would keep the walk below from ending.
  set.Add3dObject(a);
  EXPECT_EQ(set.Get3dObjects().size(), 2u);
  EXPECT_EQ(a->GetSiblingsLink(), b) << "no link to itself";
  EXPECT_EQ(b->GetSiblingsLink(), nullptr);
  EXPECT_EQ(a->GetGraphicsSet(), &set);
  set.MaintainConstraints();  // ends
}

TEST(GraphicsSet, MaintainConstraintsWalksEveryAttachedObject)
{
  CGraphicsSet set;
  auto* outer = new C3dObject();
  auto* inner = new C3dObject();
  outer->SetWorldMatrix(Translation(1, 0, 0));
  inner->SetWorldMatrix(Translation(0, 1, 0));
  set.Add3dObject(outer);
  // Attached to outer without being added to the set, so inner can be reached through the tree but
  // not through the set's list.
  inner->AttachTo(outer);
  set.GetRoot().SetWorldMatrix(Translation(0, 0, 10));
  set.MaintainConstraints();
  // The three translations along the path add up: 10 in z from the root, 1 in x from outer and 1
  // in y from inner.
  EXPECT_EQ(inner->GetAbsoluteMatrix().GetTranslation(), CVector3<float>(1, 1, 10));
  // Forgotten objects still hang under the root and are still walked.
  set.RemoveAll();
  EXPECT_TRUE(set.Get3dObjects().empty());
  set.GetRoot().SetWorldMatrix(Translation(0, 0, 20));
  set.MaintainConstraints();
  EXPECT_EQ(inner->GetAbsoluteMatrix().GetTranslation(), CVector3<float>(1, 1, 20));
  // Both leave the tree before they are deleted, and before the set with its root goes out of
  // scope.
  inner->Detach();
  outer->Detach();
  delete inner;
  delete outer;
}

TEST(GraphicsSet, DeleteObjectDetachesAndForgetsWithoutDeleting)
{
  CGraphicsSet set;
  // Both live on the stack, so DeleteObject must not free what it is given.
  C3dObject stranger, elsewhere;
  stranger.AttachTo(&elsewhere);
  set.DeleteObject(&stranger);
  EXPECT_EQ(elsewhere.GetChildLink(), nullptr) << "detached though not in the set";

  auto member = std::make_unique<C3dObject>();
  set.Add3dObject(member.get());
  set.AddToVisibleList(member.get());
  set.AddToVisibleList(member.get());
  set.DeleteObject(member.get());
  EXPECT_TRUE(set.Get3dObjects().empty());
  EXPECT_EQ(set.GetVisible3dObjects().size(), 1u) << "only the first visible entry goes";
  // The back pointer is not cleared, so it cannot be used to tell whether an object is still a
  // member.
  EXPECT_EQ(member->GetGraphicsSet(), &set);
  EXPECT_EQ(set.GetRoot().GetChildLink(), nullptr);
  // The member was declared after the set and dies first; this drops the second visible entry that
  // still refers to it.
  set.ClearVisibleList();
}

TEST(GraphicsSet, DestroyingTheSetDeletesItsObjectsButNoLight)
{
  int before = gfx_obj_count;
  // Created after the count was taken and outside the inner scope, which gives the one extra
  // object expected at the end.
  CLight light;
  {
    CGraphicsSet set;
    set.Add3dObject(new C3dObject());
    set.Add3dObject(new C3dObject());
    set.AddLight(&light);
    // Fills the list from the set's 3D objects; the light does not appear in it.
    set.AddAllToVisibleList();
    EXPECT_EQ(set.GetVisible3dObjects().size(), 2u);
  }
  EXPECT_EQ(gfx_obj_count, before + 1) << "the light lives on";
}
