// The walk that places a province's attached objects: matrices and frustum flags always, the
// tint and the visible list only for a mask that meets the object's.
#include <gtest/gtest.h>

#include "engine/foundation/color.h"
#include "engine/graphics/graphicalobject.h"
#include "engine/graphics/graphicsset.h"
#include "game/worldmap/provincemanager.h"

namespace
{
// Gives an object a place relative to its parent: row 3 of the matrix holds the translation, and x
// is its first element.
class CPlaced : public CGraphicalObject
{
public:
  explicit CPlaced(float x) { m_RelativeMatrix.m[3][0] = x; }
};

CMatrix4<float> At(float x, float z)
{
  CMatrix4<float> m;
  m.m[3][0] = x;
  m.m[3][2] = z;
  return m;
}
}  // namespace

TEST(WrapMap, WalkPlacesTheTreeAndListsByMask)
{
  struct
  {
    unsigned int mask;
    bool inFrustum;
    std::size_t listed;
    // The tint is compared just where something is listed; for the other cases the starting 0.1
    // must survive. The last case shows that a full mask lists nothing outside the frustum.
    float tint;
  } const cases[] = {{0u, true, 0, 0.0f}, {1u, true, 3, 0.6f}, {~0u, true, 3, 1.0f}, {~0u, false, 0, 0.0f}};
  for (auto const& c : cases) {
    CGraphicsSet set;
    CPlaced first(1.0f), second(2.0f), child(10.0f);
    for (CPlaced* object : {&first, &second, &child}) {
      object->SetGraphicsSet(&set);
      // Starting from the opposite flag proves that the walk writes it, even for mask 0.
      object->SetInFrustum(!c.inFrustum);
      object->SetModulateColor(CColor(0.1f, 0.1f, 0.1f, 1.0f), true);
    }
    CPlaced parent(0.0f);
    first.AttachTo(&parent);
    second.AttachTo(&parent);
    child.AttachTo(&second);
    // The walk starts at first and must reach its sibling second and then second's child: 100 + 1
    // = 101, 100 + 2 = 102, 102 + 10 = 112.
    WalkTreeChildren_WrapMap(At(100.0f, 5.0f), &first, c.inFrustum, c.mask);
    EXPECT_EQ(first.GetAbsoluteMatrix().m[3][0], 101.0f) << c.mask;
    EXPECT_EQ(second.GetAbsoluteMatrix().m[3][0], 102.0f);
    EXPECT_EQ(child.GetAbsoluteMatrix().m[3][0], 112.0f) << "the child takes its parent's new matrix";
    EXPECT_EQ(child.GetAbsoluteMatrix().m[3][2], 5.0f);
    for (CPlaced* object : {&first, &second, &child})
      EXPECT_EQ(object->IsInFrustum(nullptr), c.inFrustum);
    EXPECT_EQ(set.GetVisible3dObjects().size(), c.listed) << c.mask;
    EXPECT_FLOAT_EQ(child.GetModulateColor().GetRed(), c.listed != 0 ? c.tint : 0.1f) << c.mask;
    // The list and the tree links refer to objects on this stack frame, so both are undone before
    // those are destroyed.
    set.ClearVisibleList();
    for (CPlaced* object : {&child, &second, &first})
      object->Detach();
  }
}
