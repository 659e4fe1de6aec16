// Placing 2D and 3D objects, what a visible object asks of its type record, the shared
// fallbacks of the base and the answers of the null object.
#include <gtest/gtest.h>

#include <numbers>

#include "engine/graphics/nullgraphicalobject.h"
#include "engine/graphics/object2d.h"
#include "engine/graphics/object3d.h"
#include "engine/graphics/objecttype.h"
#include "engine/graphics/renderblock.h"

namespace
{
// A right angle in radians, used for turns whose results fall on whole axes.
constexpr float kQuarter = std::numbers::pi_v<float> / 2.0f;

// A 2D record of a fixed texture size whose left half is transparent.
class CBoxType : public C2dObjectType
{
public:
  // The one size serves twice: it is reported to the object as the texture size and bounds the
  // rectangle tested in IntersectAt.
  explicit CBoxType(CVector2<int> size) : m_Size(size) {}
  void InitForDevice(CGraphics&) override {}
  void DeInitForDevice(CGraphics&) override {}
  CVector2<int> GetTextureSize() override { return m_Size; }
  // Half-open on both axes: a 40 x 20 box at (100, 100) covers x 100 to 139 and y 100 to 119. The
  // short operands widen to int, so signed and unsigned coordinates compare by value.
  bool IntersectAt(CVector2<unsigned short> const& point, CVector2<short> const& position, float) const override
  {
    return point.x >= position.x && point.x < position.x + m_Size.x && point.y >= position.y &&
           point.y < position.y + m_Size.y;
  }
  // The point counts from the box's own corner: at width 40 the columns 0 to 19 are transparent
  // and 20 is the first opaque one.
  bool TransparenteAt(CVector2<short> const& local, unsigned short) const override { return local.x < m_Size.x / 2; }

private:
  CVector2<int> m_Size;
};

class CBox : public C2dVisibleObject
{
public:
  // The record pointer is kept but not owned, and it may be null. In the tests the record is
  // declared before the box and so outlives it.
  CBox(CVector2<unsigned short> screen, C2dObjectType* type) : C2dVisibleObject(screen), m_pBoxType(type) {}
  C2dObjectType* GetType() override { return m_pBoxType; }

private:
  C2dObjectType* m_pBoxType;
};

// A 3D record that records what it is asked and owns one render block.
class CRecordingType : public C3dObjectType
{
public:
  CRecordingType()
  {
    // The list points into this very object, so the record has to stay where it was built.
    m_Blocks.Add(&m_Block);
    m_MaxBox = CVector4<float>(1, 2, 3, 0);
    // The block's address serves as a distinct non-null pointer that the test compares by
    // identity. No effect lives there, so nothing may be called through it.
    m_pEffect = reinterpret_cast<Windows::ID3DXEffect*>(&m_Block);
    m_Technique = "typeTechnique";
  }
  void InitForDevice(CGraphics&) override { ++inits; }
  void DeInitForDevice(CGraphics&) override { ++deinits; }
  // Keeps the arguments and touches neither the graphics owner nor the device, which is why the
  // tests can pass null for both.
  void Render(CGraphics*, Windows::IDirect3DDevice9*, CMatrix4<float> const& matrix, float time, unsigned short state,
              Windows::IDirect3DTexture9*) override
  {
    ++renders;
    lastMatrix = matrix;
    lastTime = time;
    lastState = state;
  }
  CArray<CRenderBlock*>* GetRenderBlocks() override { return &m_Blocks; }
  // The fixed 3 lets a test recognise the record's answer when it comes back through the object.
  // The hit point stays unwritten.
  float LineIntersect(CVector3<float> start, CVector3<float> direction, CVector3<float>&, bool) override
  {
    lastStart = start;
    lastDirection = direction;
    return 3.0f;
  }
  // Sets the base's load type from outside; it decides whether the two-argument init calls get as
  // far as the counters.
  void SetLoadType(LOAD_TYPE type) { m_nLoadType = type; }

  int inits = 0, deinits = 0, renders = 0;
  CMatrix4<float> lastMatrix;
  float lastTime = 0;
  unsigned short lastState = 0;
  CVector3<float> lastStart, lastDirection;
  CRenderBlock m_Block;
  CArray<CRenderBlock*> m_Blocks;
};

// Relies on the default matrix being the identity, so the result moves points without turning or
// scaling them.
CMatrix4<float> Translation(float x, float y, float z)
{
  CMatrix4<float> m;
  m.SetTranslation(CVector3<float>(x, y, z));
  return m;
}

// Rotated values need a tolerance because the cosine of a float quarter turn is a tiny number
// rather than exactly 0. Components are checked one by one, so a failure names the axis.
void ExpectNear(CVector3<float> const& actual, CVector3<float> const& expected)
{
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}
} // namespace

TEST(Object2d, PixelPositionsBecomeCentredYUpTranslations)
{
  CBoxType type(CVector2<int>(64, 32));
  CBox box(CVector2<unsigned short>(1024, 768), &type);
  box.MoveTo(CPoint<int>(0, 0));
  // On a 1024 x 768 screen x is 0 - 512 = -512, and y is 384 - 0 - 32 = 352: the texture height is
  // taken off because the y axis points up from the lower edge.
  EXPECT_EQ(box.GetRelativeMatrix().GetTranslation(), CVector3<float>(-512, 352, -1));
  EXPECT_EQ(box.GetRelativeScreenPostion(), CPoint<int>(0, 0));
  box.MoveTo(CPoint<int>(100, 200));
  EXPECT_EQ(box.GetRelativeScreenPostion(), CPoint<int>(100, 200));
  // The step is added in the y-up space of the matrix, so +10 in y lowers the pixel row from 200
  // to 190.
  box.MoveRelative(CPoint<int>(10, 10));
  EXPECT_EQ(box.GetRelativeScreenPostion(), CPoint<int>(110, 190)) << "right and up";
  // The screen position is a value of its own: setting it leaves the matrix behind the relative
  // position alone.
  box.SetScreenPosition(CPoint<int>(5, 6));
  EXPECT_EQ(box.GetScreenPosition(), CVector2<float>(5, 6));
  EXPECT_EQ(box.GetRelativeScreenPostion(), CPoint<int>(110, 190)) << "the relative matrix stays";
}

TEST(Object2d, PickingByRectangleAndByOpaquePixel)
{
  // Without a record the pixel rectangle at (tx, -ty) counts, edges included.
  C2dObject plain(CVector2<unsigned short>(800, 600));
  // The y axis points up in the matrix, so a translation of (10, -20) stands for the pixel (10,
  // 20).
  plain.SetAbsoluteMatrix(Translation(10, -20, -1));
  CVector3<float> hit;
  // Leaves the view at the identity and the ray at zero, since 2D picking here depends on the
  // mouse position alone.
  auto at = [&](CGraphicalObject& o, float x, float y) {
    return o.IntersectDistance(CVector2<float>(x, y), CMatrix4<float>(), CVector3<float>(), hit, false);
  };
  EXPECT_EQ(at(plain, 10, 20), 1.0f) << "a 0 x 0 object is hit at its corner";
  EXPECT_EQ(at(plain, 11, 20), 0.0f);
  // With both edges included a size of 5 spans x 10 to 15, which is six columns; 16 is the first
  // miss.
  plain.SetPixelSize(CVector2<short>(5, 5));
  EXPECT_EQ(at(plain, 15, 25), 1.0f);
  EXPECT_EQ(at(plain, 16, 25), 0.0f);

  CBoxType type(CVector2<int>(40, 20));
  CBox box(CVector2<unsigned short>(800, 600), &type);
  box.SetScreenPosition(CPoint<int>(100, 100));
  // The local x is 130 - 100 = 30, past the transparent columns 0 to 19. The next point gives 5
  // and is refused although it lies inside the rectangle.
  EXPECT_EQ(at(box, 130, 110), 1.0f) << "opaque right half";
  EXPECT_EQ(at(box, 105, 110), 0.0f) << "transparent left half";
  EXPECT_EQ(at(box, 150, 110), 0.0f) << "outside";
  // A visible object with a null record must answer a miss and a zero size instead of reaching
  // through the pointer.
  CBox orphan(CVector2<unsigned short>(800, 600), nullptr);
  EXPECT_EQ(at(orphan, 0, 0), 0.0f);
  EXPECT_EQ(orphan.GetSize(), CVector2<short>(0, 0));
}

TEST(Object3d, ScaleCompoundsInTheMatrixButNotInGetScale)
{
  C3dObject o;
  o.SetTranslation(CVector3<float>(1, 2, 3));
  o.SetScale(2.0f);
  o.SetScale(2.0f);
  // The getter returns the last factor, 2, while the matrix holds the product 2 * 2 = 4.
  EXPECT_EQ(o.GetScale(), 2.0f);
  EXPECT_EQ(o.GetRelativeMatrix().m[0][0], 4.0f);
  EXPECT_EQ(o.GetRelativeMatrix().m[2][2], 4.0f);
  // Scaling after the translation in parent space would have given (4, 8, 12).
  EXPECT_EQ(o.GetRelativeMatrix().GetTranslation(), CVector3<float>(1, 2, 3)) << "scaled in object space";
}

TEST(Object3d, SetRotationsKeepTheTranslation)
{
  struct Case
  {
    char const* name;
    // The three setters share one signature, so a member pointer lets a single loop body cover
    // them.
    void (C3dObject::*rotate)(float);
    float scaleAfter;
  };
  Case const cases[] = {
    {"x drops the scale", &C3dObject::SetXRotate, 1.0f},
    {"z drops the scale", &C3dObject::SetZRotate, 1.0f},
    {"y keeps the scale", &C3dObject::SetYRotate, 3.0f},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    C3dObject o;
    o.SetTranslation(CVector3<float>(4, 5, 6));
    o.SetScale(3.0f);
    (o.*c.rotate)(0.0f);
    CMatrix4<float> const& m = o.GetRelativeMatrix();
    // At angle 0 the cosine is 1, so this element shows nothing but the scale: 1 where the setter
    // replaced it, 3 where it survived.
    EXPECT_EQ(m.m[1][1], c.scaleAfter);
    EXPECT_EQ(m.GetTranslation(), CVector3<float>(4, 5, 6));
    EXPECT_EQ(m.m[3][3], 1.0f);
  }
}

TEST(Object3d, RotateTurnsInPlaceAndSetWorldMatrixRotatesThenMoves)
{
  C3dObject o;
  o.SetWorldMatrix(0, 0, 0, CVector3<float>(1, 2, 3));
  EXPECT_EQ(o.GetRelativeMatrix(), Translation(1, 2, 3));
  // A turn about the parent's origin would have carried the object away from (1, 2, 3).
  o.Rotate(0, kQuarter, 0);
  ExpectNear(o.GetRelativeMatrix().GetTranslation(), CVector3<float>(1, 2, 3));
  C3dObject turned;
  turned.SetWorldMatrix(0, kQuarter, 0, CVector3<float>(1, 0, 0));
  CVector3<float> tip(0, 0, 1);
  // The tip (0, 0, 1) turns to (1, 0, 0) and is then moved by 1 to (2, 0, 0). Moving first would
  // have ended at (1, 0, -1).
  tip *= turned.GetRelativeMatrix();
  ExpectNear(tip, CVector3<float>(2, 0, 0));
  turned.Move(CVector3<float>(0, 1, 0));
  ExpectNear(turned.GetRelativeMatrix().GetTranslation(), CVector3<float>(1, 1, 0));
}

TEST(Object3d, VisibleObjectDrawsAndPicksThroughItsRecord)
{
  CRecordingType type;
  C3dVisibleObject o(&type);
  EXPECT_EQ(o.GetRenderBlocks(), &type.m_Blocks);
  // The colour is written through to the record's block, so the change is not private to this
  // object.
  o.SetHighLightColor(0x00FF00);
  EXPECT_EQ(type.m_Block.GetHighLightColor(), 0x00FF00);
  EXPECT_EQ(o.GetHighLightColor(), 0x00FF00);
  o.Render(nullptr, nullptr, Translation(1, 0, 0), 2.5f, 3, nullptr);
  EXPECT_EQ(type.renders, 1);
  EXPECT_EQ(type.lastTime, 2.5f);
  EXPECT_EQ(type.lastState, 3);
  EXPECT_EQ(o.GetBoundingMaxBox(), CVector4<float>(1, 2, 3, 0));
  EXPECT_EQ(o.GetEffect(), type.GetEffect()) << "the type's effect";
  EXPECT_EQ(o.GetTechnique(), CString("typeTechnique"));
  // A technique set on the object takes precedence over the one from its record.
  o.SetTechnique("own");
  EXPECT_EQ(o.GetTechnique(), CString("own"));

  // The eye at the view origin, the object 10 in front of it: the ray starts 10 before the
  // model and runs along +z in model space.
  o.SetAbsoluteMatrix(Translation(0, 0, 10));
  CVector3<float> hit;
  // The 3 is the record's fixed answer, passed on unchanged; the start and direction it saw are
  // checked next.
  EXPECT_EQ(o.IntersectDistance(CVector2<float>(), CMatrix4<float>(), CVector3<float>(0, 0, 1), hit, false), 3.0f);
  ExpectNear(type.lastStart, CVector3<float>(0, 0, -10));
  ExpectNear(type.lastDirection, CVector3<float>(0, 0, 1));
  // Vertical picking from an eye above the ground runs straight down.
  CMatrix4<float> view = Translation(0, -50, 0);  // eye at height 50
  // The ray argument is zero here, so the downward direction must come from the vertical flag and
  // not from the caller.
  o.IntersectDistance(CVector2<float>(), view, CVector3<float>(0, 0, 0), hit, true);
  ExpectNear(type.lastDirection, CVector3<float>(0, -1, 0));
}

TEST(Object3d, VisibleObjectWithoutRecordDrawsAndAnswersNothing)
{
  C3dVisibleObject o(nullptr);
  o.Render(nullptr, nullptr, CMatrix4<float>(), 0, 0, nullptr);
  o.RenderShadowPass(nullptr, false);
  o.SetHighLightColor(5);
  CVector3<float> hit;
  EXPECT_EQ(o.GetRenderBlocks(), nullptr);
  EXPECT_EQ(o.GetBoundingMaxBox(), CVector4<float>());
  EXPECT_EQ(o.GetBoundingMinBox(), CVector4<float>());
  EXPECT_EQ(o.IntersectDistance(CVector2<float>(), CMatrix4<float>(), CVector3<float>(0, 0, 1), hit, false), 0.0f);
  EXPECT_EQ(o.GetEffect(), nullptr);
  EXPECT_EQ(o.GetTechnique(), CString());
  // With no record to ask, the object's own frustum flag answers, and that starts as true; the
  // null window is not needed.
  EXPECT_TRUE(o.IsInFrustum(nullptr));
}

TEST(GraphicalObject, FlagsAndTint)
{
  C3dVisibleObject o(nullptr);
  EXPECT_FALSE(o.IsActive());
  // The getter joins two conditions, active and in the frustum, so either one being false is
  // enough to hide the object.
  EXPECT_FALSE(o.GetInFrustum()) << "inactive though in the frustum";
  o.Activate();
  EXPECT_TRUE(o.GetInFrustum());
  o.SetInFrustum(false);
  EXPECT_FALSE(o.GetInFrustum());
  EXPECT_FALSE(o.IsInFrustum(nullptr));
  o.SetModulateColor(CColor(1, 1, 1, 0.5f), true);
  EXPECT_TRUE(o.IsTransparent());
  // Both states follow the latest call instead of piling up: transparency and modulation are
  // cleared together, yet the colour is still stored.
  o.SetModulateColor(CColor(1, 0, 0, 1.0f), false);
  EXPECT_FALSE(o.IsTransparent());
  EXPECT_FALSE(o.IsModulate());
  EXPECT_EQ(o.GetModulateColor(), CColor(1, 0, 0, 1));
}

TEST(ObjectType, LoadTypesGateInitialisation)
{
  struct Case
  {
    // A record of type ALWAYS answers any request shown here, while the others need an exact
    // match: asking for ALWAYS does not bring up an INGAME record.
    CObjectType::LOAD_TYPE own, asked;
    bool initialises;
  };
  Case const cases[] = {
    {CObjectType::LOAD_TYPE_ALWAYS, CObjectType::LOAD_TYPE_INGAME, true},
    {CObjectType::LOAD_TYPE_FRONTEND, CObjectType::LOAD_TYPE_INGAME, false},
    {CObjectType::LOAD_TYPE_INGAME, CObjectType::LOAD_TYPE_INGAME, true},
    {CObjectType::LOAD_TYPE_INGAME, CObjectType::LOAD_TYPE_ALWAYS, false},
  };
  // The records here never touch the graphics owner.
  alignas(16) static unsigned char storage[16];
  CGraphics& graphics = *reinterpret_cast<CGraphics*>(storage);
  for (Case const& c : cases)
  {
    // A fresh record per case starts the counters and the initialised flag from zero.
    CRecordingType type;
    type.SetLoadType(c.own);
    // The derived one-argument InitForDevice hides the base's two-argument overload, so the gated
    // call also has to be made through the base.
    CObjectType& record = type;  // the registries hold records by the base
    EXPECT_EQ(record.InitForDevice(graphics, c.asked), c.initialises);
    EXPECT_EQ(type.IsInitialised(), c.initialises);
    EXPECT_FALSE(record.InitForDevice(graphics, c.asked)) << "never twice";
    EXPECT_EQ(type.inits, c.initialises ? 1 : 0);
    // Tearing down passes the same gate and needs a record that was initialised; the repeated call
    // then finds nothing to do.
    EXPECT_EQ(record.DeInitForDevice(graphics, c.asked), c.initialises);
    EXPECT_FALSE(record.DeInitForDevice(graphics, c.asked));
    EXPECT_EQ(type.deinits, c.initialises ? 1 : 0);
  }
}

TEST(ObjectType, ReferenceCounterNeverGoesBelowZero)
{
  CRecordingType type;
  // Decreasing at 0 must leave 0; had it gone to -1, the two increases and one decrease below
  // would end at 0 instead of 1.
  type.DecreaseReferenceCounter();
  EXPECT_EQ(type.GetReferenceCounter(), 0);
  type.IncreaseReferenceCounter();
  type.IncreaseReferenceCounter();
  type.DecreaseReferenceCounter();
  EXPECT_EQ(type.GetReferenceCounter(), 1);
  C3dVisibleObject* instance = type.Instantiate();
  EXPECT_EQ(instance->GetType(), &type);
  EXPECT_EQ(type.GetReferenceCounter(), 1) << "instances do not count by being made";
  // The caller owns what Instantiate returns, and it goes before the record it points to leaves
  // scope.
  delete instance;
}

TEST(NullGraphicalObject, AnswersNeutrallyAndChangesNothing)
{
  CNullGraphicalObject& null = s_NullGraphicalObject;
  C3dObject parent;
  // Must do nothing: the null object is shared, and a link would tie it to a local parent that
  // dies with this test.
  null.AttachTo(&parent);
  EXPECT_EQ(parent.GetChildLink(), nullptr);
  null.Activate();
  EXPECT_FALSE(null.IsActive());
  // Unlike a real object, which hides while inactive, the null object reports true here although
  // it stays inactive.
  EXPECT_TRUE(null.GetInFrustum());
  EXPECT_FALSE(null.IsInFrustum(nullptr));
  // Detaching reports success even though the object was never linked.
  EXPECT_TRUE(null.Detach());
  EXPECT_TRUE(null.IsModulate());
  EXPECT_EQ(null.GetRenderMask(), 0u);
  EXPECT_EQ(null.GetSuperState(), -1);
  EXPECT_EQ(null.GetCustomValue(), -1);
  EXPECT_EQ(null.GetScale(), 1.0f);
  EXPECT_EQ(null.GetModulateColor(), CColor());
  EXPECT_EQ(null.GetWorldMatrix(), CMatrix4<float>());
  EXPECT_EQ(null.GetTexture(), CString());
  EXPECT_EQ(null.GetChild(), nullptr);
}
