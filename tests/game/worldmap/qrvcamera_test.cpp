// The map camera without a window: panning by keys and screen edges, the wheel zoom, the wrap
// across the seam, the limits and the culling window.
#include "game/worldmap/qrvcamera.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/frame/inputevent.h"
#include "engine/frame/keyboard.h"
#include "engine/frame/mouse.h"
#include "platform/win32/window.h"

namespace
{
// Answers from a set the test fills, so a key stays down for as many frames as the test wants and
// several can be held at once.
class CHeldKeys : public CNullKeyBoard
{
public:
  bool IsKeyDown(unsigned int key) override { return held.count(key) != 0; }
  std::set<unsigned int> held;
};

// Returns the same position and wheel value on each call until a test changes them; neither is
// reset after a frame. The default position is clear of the screen edges, so a test that leaves it
// alone gets no edge scrolling mixed into its result.
class CPlacedMouse : public CNullMouse
{
public:
  CPoint<int> GetAbsPos() override { return pos; }
  int GetRelMouseWheel() override { return wheel; }
  CPoint<int> pos{512, 384};  // the middle of a 1024 x 768 screen
  int wheel = 0;
};

constexpr int MAP_W = 1536, MAP_H = 768;

// GoogleTest builds a new fixture for each test, so each one starts with an untouched camera at
// (400, 200) and height 110, no key held and the wheel at rest.
class MapCamera : public ::testing::Test
{
protected:
  // The camera neither pans nor zooms while this global is false, so without this line the
  // movement tests would see a camera standing still. TearDown puts it back because it outlives
  // the fixture.
  void SetUp() override { Halvik::gIsGameFrontmost = true; }
  void TearDown() override { Halvik::gIsGameFrontmost = false; }

  // One frame with one empty key event, as the idler appends each frame.
  void Frame(float frameTime = 0.1f, int mapWidth = MAP_W, int mapHeight = MAP_H)
  {
    // The list is local, so a test that wants to know whether an event was taken must call Update
    // with a list of its own.
    CList<CInputEvent> events;
    events.Append(CInputEvent(CKeyEvent()));
    camera.Update(&keys, &mouse, mapWidth, mapHeight, events, frameTime);
  }

  CQRVCamera camera{CPoint<int>(1024, 768)};
  CHeldKeys keys;
  CPlacedMouse mouse;
};
}  // namespace

TEST_F(MapCamera, StartsOverTheMapAtHeight110)
{
  EXPECT_EQ(camera.GetHeight(), 110.0f);
  EXPECT_EQ(camera.Get2dPosition(), CVector2<float>(400.0f, 200.0f));
  EXPECT_EQ(camera.GetEye(), CVector3<float>(0.0f, 110.0f, 0.0f));
  EXPECT_EQ(camera.GetTarget(), CVector3<float>(0.0f, -8.0f, 30.0f));
  // At this height the focus lies 20 ahead of the position in y, so focusing on (100, 300) puts
  // the camera at (100, 280).
  camera.Set2dFocus(CVector2<float>(100.0f, 300.0f));
  EXPECT_EQ(camera.Get2dPosition(), CVector2<float>(100.0f, 280.0f));
}

// Only the wheel's sign counts: -3 moves the camera by the same 8 as a single notch would, from
// 110 to 118.
TEST_F(MapCamera, WheelZoomsWithinTheLimitsAndOnlyWhenAsked)
{
  struct SCase
  {
    float height;
    int wheel;
    float expected;
  } const cases[] = {
    {20.0f, 1, 20.0f},     // lowest already
    {200.0f, -1, 200.0f},  // highest already
    {110.0f, 1, 102.0f},   // zoom speed 50: a step of 8
    {110.0f, -3, 118.0f},
    {24.0f, 1, 20.0f},     // clamped at the minimum
  };
  for (SCase const& c : cases) {
    SCOPED_TRACE(c.height);
    camera.SetHeight(c.height);
    mouse.wheel = c.wheel;
    camera.UpdateZoom();
    Frame();
    EXPECT_EQ(camera.GetHeight(), c.expected);
    EXPECT_EQ(camera.GetEye().y, c.expected);
  }
  // The request from the loop's last pass was used up by its Frame(), so the turned wheel now has
  // no effect: a request lasts for one update.
  camera.SetHeight(110.0f);
  mouse.wheel = 1;
  Frame();
  EXPECT_EQ(camera.GetHeight(), 110.0f) << "no request, no zoom";
  camera.LockZoom(true);
  camera.UpdateZoom();
  Frame();
  EXPECT_EQ(camera.GetHeight(), 110.0f) << "zoom locked";
  camera.LockZoom(false);  // unlocking asks for a zoom
  Frame();
  EXPECT_EQ(camera.GetHeight(), 102.0f);
}

// Unlike the wheel, these calls act at once, without a request or a frame. The limits still hold:
// 190 x 1.2 = 228 becomes 200, and 22 x 0.8 = 17.6 becomes 20.
TEST_F(MapCamera, ZoomInAndOutByAFifth)
{
  camera.ZoomIn();
  EXPECT_FLOAT_EQ(camera.GetHeight(), 88.0f);
  camera.SetHeight(190.0f);
  camera.ZoomOut();
  EXPECT_EQ(camera.GetHeight(), 200.0f);
  camera.SetHeight(22.0f);
  camera.ZoomIn();
  EXPECT_EQ(camera.GetHeight(), 20.0f);
}

TEST_F(MapCamera, ArrowKeysPanAndTakeTheEvent)
{
  // scroll speed 50, frame 0.1 s at height 40: step = 0.05 x 10 = 0.5
  camera.SetHeight(40.0f);
  // The keys are the Windows virtual key codes for up, down, left and right; up raises y.
  struct SCase
  {
    unsigned int key;
    float dx, dy;
  } const cases[] = {{38, 0.0f, 0.5f}, {40, 0.0f, -0.5f}, {37, -0.5f, 0.0f}, {39, 0.5f, 0.0f}};
  for (SCase const& c : cases) {
    SCOPED_TRACE(c.key);
    // Starting each case from the same point keeps the steps from adding up.
    camera.Set2dPosition(CVector2<float>(400.0f, 200.0f));
    keys.held = {c.key};
    CList<CInputEvent> events;
    events.Append(CInputEvent(CKeyEvent(65, 256)));  // a real key-down is not for the camera
    events.Append(CInputEvent(CKeyEvent()));
    camera.Update(&keys, &mouse, MAP_W, MAP_H, events, 0.1f);
    EXPECT_FLOAT_EQ(camera.Get2dPosition().x, 400.0f + c.dx);
    EXPECT_FLOAT_EQ(camera.Get2dPosition().y, 200.0f + c.dy);
    EXPECT_FALSE(events.begin().operator*().IsTaken());
    EXPECT_TRUE((*++events.begin()).IsTaken());
  }
  keys.held.clear();
  CList<CInputEvent> events;
  events.Append(CInputEvent(CKeyEvent()));
  camera.Update(&keys, &mouse, MAP_W, MAP_H, events, 0.1f);
  EXPECT_FALSE((*events.begin()).IsTaken()) << "nothing held, nothing taken";
}

TEST_F(MapCamera, StepIsClampedAtOneSecondOfScrollAndNeverBackwards)
{
  keys.held = {38};
  camera.SetHeight(40.0f);
  // At 0.5 per 0.1 s, ten seconds would move the camera by 50; the clamp leaves 10.
  Frame(10.0f);
  EXPECT_FLOAT_EQ(camera.Get2dPosition().y, 210.0f) << "step 10 x height / 40";
  Frame(-5.0f);
  EXPECT_FLOAT_EQ(camera.Get2dPosition().y, 210.0f) << "a clock set back moves nothing";
}

TEST_F(MapCamera, ScreenEdgesScrollTenStepsWithoutEvents)
{
  camera.SetHeight(40.0f);
  mouse.pos = CPoint<int>(512, 2);  // resting on the top edge
  // Key panning hangs on the empty key event, edge scrolling does not: with no events at all, each
  // update still moves ten steps of 0.5, so y goes from 200 to 205.
  CList<CInputEvent> none;
  camera.Update(&keys, &mouse, MAP_W, MAP_H, none, 0.1f);
  EXPECT_FLOAT_EQ(camera.Get2dPosition().y, 205.0f);
  camera.Update(&keys, &mouse, MAP_W, MAP_H, none, 0.1f);
  EXPECT_FLOAT_EQ(camera.Get2dPosition().y, 210.0f);
  mouse.pos = CPoint<int>(1020, 384);
  camera.Update(&keys, &mouse, MAP_W, MAP_H, none, 0.1f);
  EXPECT_FLOAT_EQ(camera.Get2dPosition().x, 405.0f);
  // With an empty key event the edge counts once more as a single step.
  mouse.pos = CPoint<int>(3, 765);
  Frame();
  // Ten edge steps and the single one make 11 x 0.5 = 5.5, on both axes since the mouse is in the
  // lower left corner.
  EXPECT_FLOAT_EQ(camera.Get2dPosition().x, 405.0f - 5.5f);
  EXPECT_FLOAT_EQ(camera.Get2dPosition().y, 210.0f - 5.5f);
}

TEST_F(MapCamera, PanLockAndABackgroundWindowStopPanningButNotTheWheel)
{
  camera.LockPan(true);
  keys.held = {38, 39};
  mouse.pos = CPoint<int>(0, 0);
  mouse.wheel = 1;
  camera.UpdateZoom();
  Frame();
  EXPECT_EQ(camera.Get2dPosition(), CVector2<float>(400.0f, 200.0f));
  EXPECT_EQ(camera.GetHeight(), 102.0f);
  camera.LockPan(false);
  // The keys and the mouse corner are still set and the pan lock is off, so the background window
  // alone must hold the camera.
  Halvik::gIsGameFrontmost = false;
  camera.UpdateZoom();
  Frame();
  EXPECT_EQ(camera.Get2dPosition(), CVector2<float>(400.0f, 200.0f));
  EXPECT_EQ(camera.GetHeight(), 102.0f) << "the wheel of a background window does not zoom";
}

TEST_F(MapCamera, XWrapsAcrossTheSeam)
{
  keys.held = {37};
  // step 1.5: height 120, 0.1 s at speed 50
  camera.SetHeight(120.0f);
  camera.Set2dPosition(CVector2<float>(0.5f, 200.0f));
  Frame();
  // 0.5 - 1.5 = -1, which wraps to 1535. The step is three times the one at height 40, since it
  // grows in proportion to the height.
  EXPECT_FLOAT_EQ(camera.Get2dPosition().x, MAP_W - 1.0f);
  // Between -1 and 0 the truncation is 0: left as it is.
  camera.SetHeight(40.0f);
  camera.Set2dPosition(CVector2<float>(0.0f, 200.0f));
  Frame();
  EXPECT_FLOAT_EQ(camera.Get2dPosition().x, -0.5f);
  keys.held = {39};
  camera.SetHeight(120.0f);
  camera.Set2dPosition(CVector2<float>(MAP_W - 0.5f, 200.0f));
  Frame();
  // 1535.5 + 1.5 = 1537, one past the seam.
  EXPECT_FLOAT_EQ(camera.Get2dPosition().x, 1.0f);
  // No map yet: no wrap (and no division by zero).
  camera.Set2dPosition(CVector2<float>(MAP_W - 0.5f, 200.0f));
  Frame(0.1f, 0, 0);
  EXPECT_FLOAT_EQ(camera.Get2dPosition().x, MAP_W + 1.0f);
}

TEST_F(MapCamera, YLimitsFollowTheMapHeight)
{
  // The three values fit the larger of 700 and the map height less 300: 999 would give 699 and so
  // stays at 700, while 2048 gives 1748.
  EXPECT_EQ(CQRVCamera::GetUpperYLimit(768), 700.0f);
  EXPECT_EQ(CQRVCamera::GetUpperYLimit(999), 700.0f);
  EXPECT_EQ(CQRVCamera::GetUpperYLimit(2048), 1748.0f);
  camera.SetHeight(40.0f);  // step 0.5
  keys.held = {38};
  camera.Set2dPosition(CVector2<float>(400.0f, 699.6f));
  Frame();
  // A step that would cross a limit is dropped whole, not cut short: 699.6 + 0.5 = 700.1 is too
  // far, so y stays at 699.6 and does not become 700. The same holds at the bottom, where 0.4 -
  // 0.5 falls below 0.
  EXPECT_FLOAT_EQ(camera.Get2dPosition().y, 699.6f) << "held at 700 on a small map";
  Frame(0.1f, 4096, 2048);
  EXPECT_FLOAT_EQ(camera.Get2dPosition().y, 700.1f) << "a tall map lets it on";
  keys.held = {40};
  camera.Set2dPosition(CVector2<float>(400.0f, 0.4f));
  Frame();
  EXPECT_FLOAT_EQ(camera.Get2dPosition().y, 0.4f);
  // Set2dPosition and SetHeight take any value.
  camera.SetHeight(500.0f);
  camera.Set2dPosition(CVector2<float>(-5.0f, 900.0f));
  EXPECT_EQ(camera.GetHeight(), 500.0f);
  EXPECT_EQ(camera.Get2dPosition(), CVector2<float>(-5.0f, 900.0f));
}

// Between the lowest and highest zoom, 180 apart, the window gains 176 in width but only 90 in
// height.
TEST_F(MapCamera, CullingWindowGrowsWithTheHeight)
{
  camera.SetHeight(20.0f);
  EXPECT_EQ(camera.GetCullingWidth(), 123);
  EXPECT_EQ(camera.GetCullingHeight(), 140);
  camera.SetHeight(200.0f);
  EXPECT_EQ(camera.GetCullingWidth(), 299);
  EXPECT_EQ(camera.GetCullingHeight(), 230);
}
