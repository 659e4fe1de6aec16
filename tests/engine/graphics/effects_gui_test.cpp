// The effects in the world on a real window under the virtual display: the sample arrow, flare,
// particle, panel and primitive types read from effects.gfx, multi-part arrows advancing and
// losing their leading part, the ribbon's fill colours along the route, flares drawn in
// texture groups from a growing vertex buffer, particle objects moving on a clock the test
// sets (never drawing from the synchronised generator), a smoke pixel, panel picking and
// primitive shapes.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/log.h"
#include "engine/foundation/random.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/graphicssettings.h"
#include "engine/frame/platformsystem.h"
#include "engine/graphics/arrowtype.h"
#include "engine/graphics/displaywindow.h"
#include "engine/graphics/flaretype.h"
#include "engine/graphics/geometryprimitives.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/graphicsset.h"
#include "engine/graphics/multipartarrow.h"
#include "engine/graphics/panelobject.h"
#include "engine/graphics/particleobject.h"
#include "engine/graphics/particletype.h"
#include "engine/graphics/primitiveobject.h"
#include "forwardingdevice.h"
#include "testdisplay.h"
#include "platform/d3d9/device.h"
#include "platform/d3d9/prefs.h"
#include "platform/shell/sdlbackend.h"
#include "platform/win32/debug.h"
#include "platform/win32/window.h"

namespace
{
using namespace Windows;
using namespace testdisplay;

// The system clock stands where the test puts it.
class CSetClockSystem : public CMSWIN_DX_System
{
public:
  // The test clock replaces the running time, so nothing that reads time through this system moves
  // on by itself. A test steps it by assigning now, and SetUp puts it back to 100 before the next
  // test.
  double GetTime() const override { return now; }
  // Static, because the instance goes straight into OpenDisplay and no test keeps a pointer to it.
  static inline double now = 100.0;
};

// Stage 0 textures, point-list draws, created vertex buffers and render states on the way to
// the real device.
class CRecordingDevice : public CForwardingDevice
{
public:
  using CForwardingDevice::CForwardingDevice;
  HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override
  {
    // Textures set on other stages are forwarded without a record, so the last entry is the stage
    // 0 texture a following draw uses. A null texture is recorded as well.
    if (stage == 0)
      textures.push_back(texture);
    return m_pInner->SetTexture(stage, texture);
  }
  HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT start, UINT count) override
  {
    // The draw is paired with the latest stage 0 texture set since the last Clear, or with null if
    // there was none. Textures bound before the Clear are not remembered.
    draws.push_back({type, start, count, textures.empty() ? nullptr : textures.back()});
    return m_pInner->DrawPrimitive(type, start, count);
  }
  HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer9** out,
                             HANDLE* shared) override
  {
    // Length in bytes and usage are noted before the call is forwarded, so an attempt counts even
    // if the real device refuses it.
    buffers.push_back({length, usage});
    return m_pInner->CreateVertexBuffer(length, usage, fvf, pool, out, shared);
  }
  HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override
  {
    states.emplace_back(state, value);
    return m_pInner->SetRenderState(state, value);
  }
  // Walks the whole list without stopping, so the latest write of the state wins. A state not
  // written since the last Clear gives 0xDEADBEEF, which keeps an expectation of 0 or 1 from
  // passing when the code under test did not touch the state.
  DWORD Last(D3DRENDERSTATETYPE state) const
  {
    DWORD value = 0xDEADBEEF;
    for (auto const& [s, v] : states)
      if (s == state)
        value = v;
    return value;
  }
  void Clear()
  {
    textures.clear();
    draws.clear();
    buffers.clear();
    states.clear();
  }
  struct SDraw
  {
    D3DPRIMITIVETYPE type;
    UINT start, count;
    // Held without a reference of its own. It serves for comparing pointers and must not be used
    // once the texture may be gone.
    IDirect3DBaseTexture9* texture;
  };
  std::vector<IDirect3DBaseTexture9*> textures;
  std::vector<SDraw> draws;
  std::vector<std::pair<UINT, DWORD>> buffers;
  std::vector<std::pair<D3DRENDERSTATETYPE, DWORD>> states;
};

// The owner whose device can be swapped for the recorder while a test counts calls.
class CRecordedGraphics : public CGraphics
{
public:
  CRecordedGraphics(HWND window, CGraphicsSettings& settings) : CGraphics(window, settings)
  {
    // The base constructor has filled m_pDevice by now. The recorder wraps that device but is not
    // put in place until Record(true).
    m_pReal = m_pDevice;
    m_pRecorder = new CRecordingDevice(m_pDevice);
  }
  ~CRecordedGraphics() override
  {
    // The real device goes back before the recorder is deleted, so the base destructor, which runs
    // after this body, does not find a dangling pointer in m_pDevice.
    m_pDevice = m_pReal;
    delete m_pRecorder;
  }
  void Record(bool on)
  {
    // The log is cleared when switching either way, so a test has to read its counts before it
    // calls Record(false).
    m_pDevice = on ? m_pRecorder : m_pReal;
    m_pRecorder->Clear();
  }
  CRecordingDevice& Recorder() { return *m_pRecorder; }
  // Gives the real device even while recording. PixelAt depends on this, as its static cast would
  // be wrong for the recorder.
  IDirect3DDevice9* Real() const { return m_pReal; }

private:
  IDirect3DDevice9* m_pReal;
  CRecordingDevice* m_pRecorder;
};

// An arrow over ground whose height the test gives.
class CTestArrow : public CMultipartArrow
{
public:
  CTestArrow(CArrowType* type, CGraphics& graphics, CGraphicsSet& set, CList<CList<CVector3<float>>> const& paths,
             CList<CVector3<float>> const& origins, bool keepLastWhole, float ground = 0.0f)
      : CMultipartArrow(type, graphics, set, paths, origins, 0, keepLastWhole), m_fGround(ground)
  {
    // Initialise runs here and not in the base constructor, because the override of GetHeight
    // takes effect only once this class is under construction, and m_fGround has to be set before
    // it is read.
    Initialise();
  }
  float GetHeight(float, float) override { return m_fGround; }

private:
  float m_fGround;
};

// Paths of n points along +x from x0, one unit apart, each with its first point as origin.
struct SRoute
{
  // Add(2, 2), for example, appends the path (2,0,0), (3,0,0) with the origin (2,0,0). With n = 1
  // the path is a single point.
  void Add(float x0, int n)
  {
    CList<CVector3<float>> path;
    for (int i = 0; i < n; ++i)
      path.Append(CVector3<float>(x0 + static_cast<float>(i), 0.0f, 0.0f));
    // One entry goes into each list per call, so path i and origin i belong together.
    paths.Append(path);
    origins.Append(CVector3<float>(x0, 0.0f, 0.0f));
  }
  CList<CList<CVector3<float>>> paths;
  CList<CVector3<float>> origins;
};
}  // namespace

// Opening a window and loading the types happens once for the suite. The types are therefore
// shared, and a test that changes one leaves the change for the tests after it.
class EffectsOnDisplay : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    sWindow = OpenDisplay("effects", "Effects test", new CSetClockSystem, nullptr);
    ASSERT_NE(sWindow, nullptr);
    sSettings = new CTestSettings();
    sGraphics = new CRecordedGraphics(sWindow, *sSettings);
    ReadFile(*sGraphics, "interface/effects.gfx");
    // Three types for the edge cases: an arrow without an effect, a flare without textures, and a
    // primitive whose size has one number instead of two.
    ReadText(*sGraphics, "objectTypes = {\n"
                         "  arrowType = { name = \"NoEffectArrow\" size = 0.5 bodytexture = \"gfx/white.tga\" }\n"
                         "  flareType = { name = \"bare_flare\" nr = 4 }\n"
                         "  primitiveType = { name = \"ShortShape\" size = { 2 } }\n"
                         "}\n");
    // Comes after both reads. A type read later needs its own InitForDevice call, as many_flares
    // gets below.
    sGraphics->InitGraphics();
  }
  static void TearDownTestSuite()
  {
    // Teardown runs against the order of creation: the graphics object was built on the window and
    // the settings, so it goes first.
    delete sGraphics;
    sGraphics = nullptr;
    delete sSettings;
    CloseDisplay(sWindow);
  }
  void SetUp() override
  {
    graphics = sGraphics;
    graphics->Record(false);
    CSetClockSystem::now = 100.0;
  }
  void TearDown() override
  {
    // A failed ASSERT leaves a test in the middle, possibly while recording. Switching back here
    // lets the windows be deleted on the real device, and the next test starts without any.
    graphics->Record(false);
    while (!graphics->GetDisplayWindows().IsEmpty())
      graphics->DeleteDisplayWindow(graphics->GetDisplayWindows().GetHeadData());
  }
  template <class T>
  T* Type(char const* name)
  {
    // The dynamic cast turns a type of another class into null, so a name that belongs to the
    // wrong kind of type shows up the same way as a null result.
    return dynamic_cast<T*>(graphics->GetType(name));
  }
  // Reads one pixel as 0xRRGGBB with the alpha dropped; (230, 60, 40) comes back as 0xE63C28. The
  // coordinates count from the top left.
  uint32_t PixelAt(int x, int y)
  {
    auto* imp = static_cast<Halvik::IDirect3DDeviceImp*>(graphics->Real());
    // glReadPixels works on whichever GL context is current, so the device's own context is made
    // current first.
    Halvik::EnsureCurrentContext(imp->Context());
    glFinish();
    uint8_t rgba[4] = {};
    // GL counts rows from the bottom, so y = 0 at the top of the screen is read from row kHeight -
    // 1.
    glReadPixels(x, kHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return uint32_t(rgba[0]) << 16 | uint32_t(rgba[1]) << 8 | rgba[2];
  }
  // Looking straight down at the ground from height 10 over (x, 0), +x to the right.
  CDisplayWindow* TopWindow(float x)
  {
    // The up vector is +z because the view runs along -y; an up vector of +y would be parallel to
    // it and give no usable view matrix.
    CDisplayWindow* window = graphics->CreateDisplayWindow(
      CRect<unsigned short>(0, 0, kWidth, kHeight), CVector3<float>(x, 10, 0), CVector3<float>(x, 0, 0),
      CVector3<float>(0, 0, 1), false, 0.8f, float(kWidth) / kHeight, 0.1f, 100.0f, false);
    // The view matrix is worked out right away because ScreenOf and the smoke test read it without
    // a graphics->Render before them.
    window->GetCamera().Activate();
    window->GetCamera().CalculateViewMatrix();
    return window;
  }
  // Draws one frame of the set. Positions are settled and the objects put on the visible list
  // before the scene begins, and the target is cleared to black, so a pixel that nothing covered
  // reads as 0.
  void Draw(CDisplayWindow* window, CGraphicsSet& set)
  {
    set.MaintainConstraints();
    set.AddAllToVisibleList();
    graphics->BeginScene(false);
    graphics->GetDevice()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    graphics->Render(window, set, false);
    graphics->EndScene();
  }
  // The screen pixel of a map point seen through the window.
  static std::pair<int, int> ScreenOf(CDisplayWindow* window, CVector3<float> const& point)
  {
    CVector4<float> p(point.x, point.y, point.z, 1.0f);
    // Row vector times view times projection. After the division by w, x and y run from -1 to 1; x
    // maps to 0..kWidth, and y is turned over because screen rows grow downwards. The centre (0,
    // 0) lands on (kWidth / 2, kHeight / 2).
    p = p * window->GetCamera().GetViewMatrix() * window->GetCamera().GetProjectionMatrix();
    return {static_cast<int>((p.x / p.w + 1.0f) * 0.5f * kWidth), static_cast<int>((1.0f - p.y / p.w) * 0.5f * kHeight)};
  }

  static inline HWND sWindow = nullptr;
  static inline CTestSettings* sSettings = nullptr;
  static inline CRecordedGraphics* sGraphics = nullptr;
  CRecordedGraphics* graphics = nullptr;
};

TEST_F(EffectsOnDisplay, TheSampleDefinitionsGiveEveryEffectTypeWithItsDefaults)
{
  CArrowType* arrow = Type<CArrowType>("MoveArrow");
  ASSERT_NE(arrow, nullptr);
  EXPECT_FLOAT_EQ(arrow->GetWidth(), 0.5f);
  EXPECT_FLOAT_EQ(arrow->GetEndAt(), 1.0f);
  EXPECT_FLOAT_EQ(arrow->GetHeading(), 0.2f);
  EXPECT_NE(arrow->GetEffect(), nullptr);
  EXPECT_GE(arrow->GetBodyTextureIndex(), 0);
  EXPECT_EQ(arrow->GetTextureIndex(), -1);
  CVector3<float> hit;
  // An arrow type cannot be hit by a line and has no closest distance; both queries answer -1.
  EXPECT_EQ(arrow->LineIntersect(CVector3<float>(0, 5, 0), CVector3<float>(0, -1, 0), hit, false), -1.0f);
  EXPECT_EQ(arrow->GetClosest(CVector2<float>(1, 1)), -1.0f);

  CFlareType* smoke = Type<CFlareType>("gun_smoke");
  ASSERT_NE(smoke, nullptr);
  EXPECT_EQ(smoke->GetTextureCount(), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_NE(smoke->GetTextureSlot(i), nullptr) << i;
  EXPECT_NE(Type<CFlareType>("naval_gun_smoke"), nullptr);  // the gunSmoke entry
  EXPECT_NE(Type<CParticleType>("sparks"), nullptr);
  EXPECT_NE(Type<CPanelType>("WhitePanel"), nullptr);
  EXPECT_NE(Type<CPrimitiveType>("FlatShape"), nullptr);

  // De-initialising gives both texture holds back once.
  CTextureHandler& textures = graphics->GetTextureHandler();
  CArrowType* bare = Type<CArrowType>("NoEffectArrow");
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->GetEffect(), nullptr);
  int const white = textures.GetTextureNumber("gfx/white.tga");
  // The count is taken as a starting value and compared relatively, since other types may hold the
  // same white texture.
  int const holds = textures.GetCount(white);
  bare->DeInitForDevice(*graphics);
  EXPECT_EQ(bare->GetBodyTextureIndex(), -1);
  EXPECT_EQ(textures.GetCount(white), holds - 1);
  // The index is already -1, so this second call has nothing to give back. Releasing again would
  // take away a hold that belongs to someone else.
  bare->DeInitForDevice(*graphics);
  EXPECT_EQ(textures.GetCount(white), holds - 1);
  // Takes the hold again, which also leaves the shared type ready for the ribbon test that uses
  // it.
  bare->InitForDevice(*graphics);
  EXPECT_EQ(textures.GetCount(white), holds);
}

TEST_F(EffectsOnDisplay, AnArrowFillsPartByPartAndLosesItsLeadingPart)
{
  CGraphicsSet set;
  SRoute route;
  // Four legs of 3, 2, 1 and 4 points, laid end to end from x = 0 to x = 6.
  route.Add(0, 3);
  route.Add(2, 2);
  route.Add(3, 1);  // a single point: a part without a strip
  route.Add(3, 4);
  CList<CList<CVector3<float>>> paths = route.paths;
  CList<CVector3<float>> origins = route.origins;
  paths.Append(route.paths.GetHeadData());  // a path without an origin is ignored
  {
    CTestArrow arrow(Type<CArrowType>("MoveArrow"), *graphics, set, paths, origins, true);
    ASSERT_EQ(arrow.GetParts().GetSize(), 4);
    std::vector<CArrowPart*> parts;
    for (CArrowPart* p : arrow.GetParts())
      parts.push_back(p);
    // Ten vertices for each step between neighbouring points: 3 points have 2 steps and give 20, 2
    // points give 10, a single point gives 0 and 4 points give 30.
    EXPECT_EQ(parts[0]->GetPositions().GetSize(), 20);
    EXPECT_EQ(parts[1]->GetPositions().GetSize(), 10);
    EXPECT_EQ(parts[2]->GetPositions().GetSize(), 0);
    EXPECT_EQ(parts[2]->GetStrip(), nullptr);
    EXPECT_EQ(parts[3]->GetPositions().GetSize(), 30);
    EXPECT_NE(parts[0]->GetStrip(), nullptr);
    EXPECT_EQ(parts[0]->GetStrip()->GetVertexCount(), 20);
    // The first part's leading 12 vertices are invisible, a later part's are not.
    EXPECT_EQ(static_cast<unsigned int>(parts[0]->GetColours()[11]) >> 24, 0u);
    // The shift by 24 leaves the alpha byte of the colour: 0 is invisible, 255 opaque.
    EXPECT_EQ(static_cast<unsigned int>(parts[0]->GetColours()[12]) >> 24, 255u);
    EXPECT_EQ(static_cast<unsigned int>(parts[1]->GetColours()[0]) >> 24, 255u);
    // Only the last part has the head; kept whole, its strip ends on the last point.
    EXPECT_EQ(parts[0]->GetHead(), nullptr);
    ASSERT_NE(parts[3]->GetHead(), nullptr);
    EXPECT_EQ(parts[3]->GetHead()->GetVertexCount(), 6);
    EXPECT_NEAR(parts[3]->GetPositions()[29].x, 3.0f, 1e-5f);  // relative to the origin at x 3
    EXPECT_EQ(set.Get3dObjects().size(), 4u);

    // A part takes at most 100 and the rest passes on to the next, so 150 fills the first part,
    // half fills the second and leaves the others at 0. The state is the sum.
    arrow.Advance(150);
    EXPECT_EQ(arrow.GetState(), 150);
    int const expected[4] = {100, 50, 0, 0};
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(parts[i]->GetProgress(), expected[i]) << i;
    // Going back 200 from 150 stops at zero instead of turning negative.
    arrow.Advance(-200);
    EXPECT_EQ(parts[0]->GetProgress(), 0);
    arrow.Advance(150);
    // Dropping the leading part also sets the state and the progress of the remaining parts back
    // to 0. The vector parts may now hold a pointer to a part that is gone, so the checks below go
    // through the arrow's own list.
    EXPECT_EQ(arrow.DeactivateNextPart(), nullptr);
    EXPECT_EQ(arrow.GetState(), 0);
    ASSERT_EQ(arrow.GetParts().GetSize(), 3);
    for (CArrowPart* part : arrow.GetParts())
      EXPECT_EQ(part->GetProgress(), 0);
    EXPECT_EQ(set.Get3dObjects().size(), 3u);
  }
  // The inner block has ended the arrow's life, and its remaining parts have left the set with it.
  EXPECT_TRUE(set.Get3dObjects().empty());

  // With the last leg shortened the strip ends at the path's second-to-last point.
  SRoute shortened;
  // Points at x = 0, 1, 2, 3. Without keepLastWhole the last one is dropped, which leaves three
  // points and a strip that ends at x = 2.
  shortened.Add(0, 4);
  CTestArrow last(Type<CArrowType>("MoveArrow"), *graphics, set, shortened.paths, shortened.origins, false);
  ASSERT_EQ(last.GetParts().GetSize(), 1);
  CArrowPart* part = last.GetParts().GetHeadData();
  EXPECT_EQ(part->GetPoints().GetSize(), 3);
  EXPECT_NEAR(part->GetPositions()[part->GetPositions().GetSize() - 1].x, 2.0f, 1e-5f);
  // The ribbon floats 0.6 above the ground, which is at height 0 here. The head lies at the same
  // height.
  EXPECT_NEAR(part->GetPositions()[0].y, 0.6f, 1e-6f);
  ASSERT_EQ(part->GetHeadVertices().GetSize(), 6);
  for (int i = 0; i < 6; ++i)
    EXPECT_FLOAT_EQ(part->GetHeadVertices()[i].y, 0.6f);
}

TEST_F(EffectsOnDisplay, TheRibbonShowsTheWalkedPartInTheSecondColourAndTheRestInTheFirst)
{
  // One straight leg along +x from 0 to 4, kept whole, half filled, seen from above.
  CGraphicsSet set;
  SRoute route;
  route.Add(0, 5);
  CTestArrow arrow(Type<CArrowType>("MoveArrow"), *graphics, set, route.paths, route.origins, true);
  arrow.Activate();
  // The arrow has one part, so 50 of 100 puts the colour border at x = 2 on a leg from 0 to 4. The
  // samples at 1.6 and 3.0 stay clear of the border.
  arrow.Advance(50);
  CDisplayWindow* window = TopWindow(2.0f);
  Draw(window, set);
  // The sample point lies at the ribbon's height of 0.6. At ground height the perspective would
  // shift the pixel for any x away from the window's centre.
  auto colourAt = [&](float x) {
    auto [sx, sy] = ScreenOf(window, CVector3<float>(x, 0.6f, 0.0f));
    return PixelAt(sx, sy);
  };
  // colortwo (230, 60, 40) up to the progress, color (40, 200, 60) after it.
  uint32_t const walked = colourAt(1.6f), ahead = colourAt(3.0f);
  EXPECT_EQ(walked, 0xE63C28u) << std::hex << walked;
  EXPECT_EQ(ahead, 0x28C83Cu) << std::hex << ahead;
  // The first part's leading vertices are invisible: nothing at the very start.
  EXPECT_EQ(colourAt(0.1f), 0u);
  // Beside the ribbon the ground stays black; the head reaches two widths past the end.
  auto [sx, sy] = ScreenOf(window, CVector3<float>(2.0f, 0.6f, 1.0f));
  EXPECT_EQ(PixelAt(sx, sy), 0u);
  // The width is 0.5, so the head runs from x = 4 to x = 5: 4.6 is inside it and 5.2 is past the
  // tip.
  EXPECT_EQ(colourAt(4.6f), 0x28C83Cu);
  EXPECT_EQ(colourAt(5.2f), 0u);

  // Filled whole, the start is walked too; with a type without effect nothing is drawn.
  arrow.Advance(50);
  Draw(window, set);
  EXPECT_EQ(colourAt(3.0f), 0xE63C28u);
  CGraphicsSet other;
  CTestArrow bare(Type<CArrowType>("NoEffectArrow"), *graphics, other, route.paths, route.origins, true);
  bare.Activate();
  Draw(window, other);
  EXPECT_EQ(colourAt(2.0f), 0u);
}

TEST_F(EffectsOnDisplay, FlaresDrawEqualGroupsPerTextureFromABufferThatGrows)
{
  CFlareType* smoke = Type<CFlareType>("gun_smoke");
  ASSERT_NE(smoke, nullptr);
  // Recording has to be on before the first upload, so that vertex buffers created through the
  // graphics object's device are counted too.
  graphics->Record(true);
  CRecordingDevice& device = graphics->Recorder();
  // Ten sprites over three textures make groups of 10 / 3 = 3, starting at 0, 3 and 6. The tenth
  // sprite is left undrawn.
  std::vector<POINTSPRITE> sprites(10);
  for (POINTSPRITE& s : sprites)
    s.size = 4.0f;
  smoke->UpdateParticles(&sprites, 0.0f, 0.0f);
  // The last argument chooses the texture of the first group. With 1 the groups use slots 1, 2 and
  // 0.
  smoke->Render(graphics, &device, CMatrix4<float>(), 0.0f, 0, nullptr, sprites, 1);
  ASSERT_EQ(device.draws.size(), 3u);
  for (int i = 0; i < 3; ++i)
  {
    EXPECT_EQ(device.draws[i].type, D3DPT_POINTLIST);
    EXPECT_EQ(device.draws[i].start, static_cast<UINT>(3 * i));
    EXPECT_EQ(device.draws[i].count, 3u);
    EXPECT_EQ(device.draws[i].texture, smoke->GetTextureSlot((1 + i) % 3)) << i;
  }
  float size = 0.0f;
  // Direct3D takes the float point size as the bit pattern of a DWORD, so the bits are copied back
  // into a float rather than converted.
  DWORD bits = device.Last(D3DRS_POINTSIZE);
  std::memcpy(&size, &bits, 4);
  EXPECT_EQ(size, 4.0f);
  // Render leaves point sprites off, depth writing on and blending off, so what is drawn next does
  // not inherit the flare's states.
  EXPECT_EQ(device.Last(D3DRS_POINTSPRITEENABLE), 0u);
  EXPECT_EQ(device.Last(D3DRS_ZWRITEENABLE), 1u);
  EXPECT_EQ(device.Last(D3DRS_ALPHABLENDENABLE), 0u);

  // The buffer grows to the largest upload and is made again after a lost device.
  device.Clear();
  // Uploads of 20, 50 and 30 sprites. The third fits into the buffer of 50, so the capacity stays
  // while the particle count drops to 30.
  int const capacities[3] = {20, 50, 50};
  for (int i = 0; i < 3; ++i)
  {
    std::vector<POINTSPRITE> batch(static_cast<size_t>(i == 0 ? 20 : i == 1 ? 50 : 30));
    smoke->UpdateParticles(&batch, 0.0f, 0.0f);
    EXPECT_EQ(smoke->GetCapacity(), capacities[i]) << i;
    EXPECT_EQ(smoke->GetParticleCount(), batch.size());
  }
  ASSERT_EQ(device.buffers.size(), 2u);  // the buffer of 10 grew to 20, then to 50
  smoke->OnLostDevice();
  EXPECT_EQ(smoke->GetVertexBuffer(), nullptr);
  std::vector<POINTSPRITE> again(5);
  smoke->UpdateParticles(&again, 0.0f, 0.0f);
  ASSERT_EQ(device.buffers.size(), 3u);
  // Five sprites at 12 bytes each, the size of three floats.
  EXPECT_EQ(device.buffers.back().first, 60u);
  // 0x248 is D3DUSAGE_DYNAMIC (0x200), D3DUSAGE_POINTS (0x40) and D3DUSAGE_WRITEONLY (0x8).
  EXPECT_EQ(device.buffers.back().second, 0x248u);

  // An empty list draws no points at size 3; a flare without textures draws nothing at all.
  device.Clear();
  std::vector<POINTSPRITE> empty;
  smoke->Render(graphics, &device, CMatrix4<float>(), 0.0f, 0, nullptr, empty, 0);
  EXPECT_TRUE(device.draws.empty());
  bits = device.Last(D3DRS_POINTSIZE);
  std::memcpy(&size, &bits, 4);
  EXPECT_EQ(size, 3.0f);
  CFlareType* bare = Type<CFlareType>("bare_flare");
  ASSERT_NE(bare, nullptr);
  device.Clear();
  bare->UpdateParticles(&sprites, 0.0f, 0.0f);
  bare->Render(graphics, &device, CMatrix4<float>(), 0.0f, 0, nullptr, sprites, 0);
  EXPECT_TRUE(device.draws.empty());
  // Without textures Render returns before it touches a render state, so there is nothing to put
  // back either.
  EXPECT_TRUE(device.states.empty());
}

TEST_F(EffectsOnDisplay, OfMoreThanTwentyFiveFlareTexturesTheFirstTwentyFiveLoad)
{
  std::string text = "objectTypes = { flareType = { name = \"many_flares\"";
  for (int i = 0; i < 27; ++i)
    text += " textureFile = \"gfx/effects/smoke_1.tga\"";
  text += " } }\n";
  ReadText(*graphics, text);
  CFlareType* many = Type<CFlareType>("many_flares");
  ASSERT_NE(many, nullptr);
  // The type was read after InitGraphics had run, so its textures have to be loaded by hand.
  many->InitForDevice(*graphics);
  EXPECT_EQ(many->GetTextureCount(), 25);
  EXPECT_NE(many->GetTextureSlot(24), nullptr);
  // 30 sprites over 25 textures give groups of one, which makes 25 draws and leaves five sprites
  // over.
  std::vector<POINTSPRITE> sprites(30);
  many->UpdateParticles(&sprites, 0.0f, 0.0f);
  graphics->Record(true);
  many->Render(graphics, &graphics->Recorder(), CMatrix4<float>(), 0.0f, 0, nullptr, sprites, 24);
  ASSERT_EQ(graphics->Recorder().draws.size(), 25u);
  EXPECT_EQ(graphics->Recorder().draws[1].texture, many->GetTextureSlot(0));
}

TEST_F(EffectsOnDisplay, SmokeShowsItsTexturesColourWhereItsSpritesStand)
{
  CFlareType* smoke = Type<CFlareType>("naval_gun_smoke");
  CDisplayWindow* window = TopWindow(0.0f);
  CCamera& camera = window->GetCamera();
  IDirect3DDevice9* device = graphics->GetDevice();
  std::vector<POINTSPRITE> sprites(1);
  sprites[0].size = 9.0f;
  smoke->UpdateParticles(&sprites, 0.0f, 0.0f);
  graphics->BeginScene(false);
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
  // The flare type is drawn directly and not through graphics->Render, so the test sets the
  // viewport, the three transforms and the lighting state itself.
  D3DVIEWPORT9 viewport = window->GetViewport();
  device->SetViewport(&viewport);
  device->SetTransform(D3DTS_VIEW, reinterpret_cast<D3DMATRIX const*>(&camera.GetViewMatrix()));
  device->SetTransform(D3DTS_PROJECTION, reinterpret_cast<D3DMATRIX const*>(&camera.GetProjectionMatrix()));
  CMatrix4<float> identity;
  device->SetTransform(D3DTS_WORLD, reinterpret_cast<D3DMATRIX const*>(&identity));
  device->SetRenderState(D3DRS_LIGHTING, 0);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  // Added onto black: the texture's own grey, on the point's nine pixels only.
  smoke->SetInvsrcColor(false);
  smoke->Render(graphics, device, identity, 0.0f, 0, nullptr, sprites, 0);
  graphics->EndScene();
  auto [sx, sy] = ScreenOf(window, CVector3<float>(0, 0, 0));
  uint32_t const centre = PixelAt(sx, sy);
  EXPECT_EQ(centre, 0x969696u) << std::hex << centre;
  // A point of nine pixels reaches about four to each side of its centre: three to the right is
  // still on it, eight is well off.
  EXPECT_EQ(PixelAt(sx + 3, sy), 0x969696u);
  EXPECT_EQ(PixelAt(sx + 8, sy), 0u);
}

TEST_F(EffectsOnDisplay, ParticleObjectsMoveOnTheClockWithoutTheSynchronisedGenerator)
{
  CGraphicsSet set;
  CDisplayWindow* window = TopWindow(0.0f);
  // The counter of synchronised draws is kept here and compared at the end, after the effects have
  // been created, moved, relaunched and rendered.
  int32_t const draws = CSystem::_nRandomCount;
  bool const forbidden = CRandom::IsForbidden();
  CRandom::SetForBidden(true);
  // Builds an effect object of the named type in the set, with its particles around the origin,
  // and activates it. The set owns the objects and deletes them at the end of the test.
  auto make = [&](char const* type, CParticleObject::EEffectType effect, int count) {
    auto* object = dynamic_cast<CParticleObject*>(graphics->CreateParticle(type, set));
    EXPECT_NE(object, nullptr);
    object->CreateParticles(effect, count, CMatrix4<float>());
    object->Activate();
    return object;
  };

  // Fire of 24 at a tenth shows sprites 0 to 2; raising the share restarts 2 to 7.
  CParticleObject* fire = make("fire", CParticleObject::EFFECT_FIRE, 24);
  EXPECT_FALSE(Type<CFlareType>("fire")->IsInvsrcColor());
  fire->SetPercentageToShow(0.1f);
  EXPECT_FLOAT_EQ(fire->GetSpread(), 0.8f);
  CSetClockSystem::now += 0.5;
  fire->UpdateParticles();
  // 24 * 0.1 = 2.4 is cut to 2, and the sprite with that index still shows. Those from 3 on are
  // parked far below at y = -10000.
  for (int i = 0; i < 24; ++i)
    EXPECT_EQ(fire->GetSprites()[i].y == -10000.0f, i > 2) << i;
  // 24 * 0.3 = 7.2 is cut to 7, so sprites 2 to 7 start again at the origin while 0 and 1 keep the
  // places they had moved to.
  fire->SetPercentageToShow(0.3f);
  // The three spreads in this test fit 0.4 + 4 * share: 0.8 at 0.1, 1.6 at 0.3 and 4.4 at 1.
  EXPECT_FLOAT_EQ(fire->GetSpread(), 1.6f);
  for (int i = 0; i < 24; ++i)
  {
    POINTSPRITE const& s = fire->GetSprites()[i];
    EXPECT_EQ(s.x == 0.0f && s.y == 0.0f && s.z == 0.0f, i >= 2 && i <= 7) << i;
  }
  // A share above 1 is cut to 1.
  fire->SetPercentageToShow(2.0f);
  EXPECT_FLOAT_EQ(fire->GetPercentageToShow(), 1.0f);
  EXPECT_FLOAT_EQ(fire->GetSpread(), 4.4f);

  // Gun smoke leaves its box and waits parked until relaunched.
  CParticleObject* smoke = make("gun_smoke", CParticleObject::EFFECT_GUN_SMOKE, 20);
  EXPECT_TRUE(Type<CFlareType>("gun_smoke")->IsInvsrcColor());
  EXPECT_FLOAT_EQ(smoke->GetSpread(), 1.5f);
  smoke->RestartEffect();  // nothing parked yet
  // A jump this long carries all 20 sprites out of the box in a single update.
  CSetClockSystem::now += 1000.0;
  smoke->UpdateParticles();
  EXPECT_EQ(smoke->GetRestartIndices().size(), 20u);
  for (POINTSPRITE const& s : smoke->GetSprites())
    EXPECT_TRUE(s.y == -1000.0f && s.vx == 0.0f && s.vy == 0.0f && s.vz == 0.0f);
  // Relaunching puts the parked sprites back at height 0 with a new velocity and size 1, and
  // empties the list of waiting indices.
  smoke->RestartEffect();
  EXPECT_TRUE(smoke->GetRestartIndices().empty());
  for (POINTSPRITE const& s : smoke->GetSprites())
    EXPECT_TRUE(s.y == 0.0f && s.vx != 0.0f && s.size == 1.0f);

  // Naval smoke shows for 60 % of its cycle, parks, and relaunches up to 1.5 s ahead.
  CParticleObject* naval = make("naval_gun_smoke", CParticleObject::EFFECT_NAVAL_GUN_SMOKE, 8);
  float const duration = naval->GetDuration();
  EXPECT_TRUE(duration >= 0.9f && duration <= 1.1f) << duration;
  // The start time lies between 0 and 1 while the clock stands at 100, so a cycle of about one
  // second is over before the first drawing.
  EXPECT_TRUE(naval->GetStartTime() >= 0.0f && naval->GetStartTime() <= 1.0f);
  set.MaintainConstraints();
  set.AddAllToVisibleList();
  graphics->BeginScene(false);
  // The first drawing finds its cycle long over: parked at once, relaunched from ahead.
  graphics->Render(window, set, false);
  float const start = naval->GetStartTime();
  EXPECT_GE(start, static_cast<float>(CSetClockSystem::now));
  EXPECT_LE(start, static_cast<float>(CSetClockSystem::now) + 1.5f);
  EXPECT_TRUE(naval->GetRestartIndices().empty());
  // The start is random, so the times are counted from the value read back. At 0.8 of the cycle
  // the smoke is past its visible 60 % and all eight sprites wait.
  CSetClockSystem::now = start + duration * 0.8f;
  graphics->Render(window, set, false);
  EXPECT_EQ(naval->GetRestartIndices().size(), 8u);
  EXPECT_EQ(naval->GetSprites()[7].y, -1000.0f);
  // Just past the end of the cycle the next drawing relaunches the sprites and picks a later start
  // time.
  CSetClockSystem::now = start + duration * 1.01f;
  graphics->Render(window, set, false);
  EXPECT_TRUE(naval->GetRestartIndices().empty());
  EXPECT_EQ(naval->GetSprites()[7].y, 0.0f);
  EXPECT_GT(naval->GetStartTime(), start);
  graphics->EndScene();

  // A type drawn by itself, and bursts and rising smoke, all without the synchronised draws.
  CParticleObject* burst = make("fire", CParticleObject::EFFECT_BURST, 5);
  CParticleObject* rising = make("fire", CParticleObject::EFFECT_RISING_SMOKE, 5);
  EXPECT_FLOAT_EQ(burst->GetDuration(), 1.6f);
  CSetClockSystem::now += 1000.0;
  burst->UpdateParticles();
  rising->UpdateParticles();
  EXPECT_EQ(burst->GetRestartIndices().size(), 5u);
  burst->RestartEffect();
  EXPECT_LE(std::fabs(burst->GetSprites()[0].x), 0.2f);
  // The value 9 matches no effect the object knows, and it ends up with no sprites.
  EXPECT_EQ(make("fire", CParticleObject::EEffectType(9), 5)->GetSprites().size(), 0u);
  CParticleType* sparks = Type<CParticleType>("sparks");
  graphics->BeginScene(false);
  sparks->Render(graphics, graphics->GetDevice(), CMatrix4<float>(), 0.0f, 0, nullptr);
  graphics->EndScene();
  EXPECT_EQ(CSystem::_nRandomCount, draws);
  // The earlier setting is put back rather than simply cleared, so the tests that follow find the
  // generator as it was.
  CRandom::SetForBidden(forbidden);
  // The type's reference count follows activation.
  int const users = Type<CFlareType>("fire")->GetReferenceCounter();
  fire->Deactivate();
  // The second call finds the object inactive already and must not lower the count again; the
  // total drop stays at one.
  fire->Deactivate();
  EXPECT_EQ(Type<CFlareType>("fire")->GetReferenceCounter(), users - 1);
  set.DeleteAndRemoveAll();
}

TEST_F(EffectsOnDisplay, PanelsArePickedOnEitherTriangleAndPrimitivesNever)
{
  CGraphicsSet set;
  auto* panel = dynamic_cast<CPanelObject*>(graphics->CreateVisible3dObj("WhitePanel", set));
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->GetList(), nullptr);
  ASSERT_NE(panel->GetStrip(), nullptr);
  EXPECT_EQ(panel->GetStrip()->GetVertexCount(), 4);
  // The panel 5 units in front of an eye at the origin looking along +z.
  CMatrix4<float> placed;
  placed.SetTranslation(CVector3<float>(0, 0, 5));
  panel->SetAbsoluteWorldMatrix(placed);
  CVector3<float> hit;
  struct
  {
    float x, y, distance;
  } const rays[] = {{0.25f, 0.25f, 5.0f}, {0.75f, 0.75f, 5.0f}, {0.9f, 0.05f, 5.0f}, {1.5f, 0.5f, -1.0f}, {-0.1f, 0.5f, -1.0f}};
  // The direction (x / 5, y / 5, 1) meets the plane z = 5 at (x, y). The distance counts in
  // multiples of that direction, not in length, so hits read 5 even at a slant; at (0.75, 0.75)
  // the length would be about 5.11. A miss gives -1.
  for (auto const& r : rays)
    EXPECT_NEAR(panel->IntersectDistance(CVector2<float>(), CMatrix4<float>(), CVector3<float>(r.x / 5, r.y / 5, 1), hit, false),
                r.distance, 1e-4f)
      << r.x << ", " << r.y;
  // Drawn, the panel matrix becomes the inverse of the view's rotation.
  CDisplayWindow* window = TopWindow(0.0f);
  panel->Activate();
  Draw(window, set);
  CMatrix4<float> const& view = window->GetCamera().GetViewMatrix();
  // The inverse of a pure rotation is its transpose, hence the swapped row and column. It turns
  // the panel to face the camera.
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
      EXPECT_FLOAT_EQ(panel->GetPanelMatrix().m[row][column], view.m[column][row]);
  // The view's translation is left out; the matrix only turns the panel.
  EXPECT_EQ(panel->GetPanelMatrix().m[3][0], 0.0f);

  auto* shape = dynamic_cast<CPrimitiveObject*>(graphics->CreateVisible3dObj("FlatShape", set));
  ASSERT_NE(shape, nullptr);
  ASSERT_EQ(shape->GetCorners().GetSize(), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(shape->GetCorners()[i].z, 3.0f);
  EXPECT_EQ(shape->GetCorners()[1], CVector3<float>(0.625f, 0.5f, 3.0f));
  EXPECT_NE(shape->GetPrimitive(), nullptr);
  // A primitive cannot be picked, so the answer is -1 whatever the ray.
  EXPECT_EQ(shape->IntersectDistance(CVector2<float>(), CMatrix4<float>(), CVector3<float>(0, 0, 1), hit, false), -1.0f);
  auto* shortShape = dynamic_cast<CPrimitiveObject*>(graphics->CreateVisible3dObj("ShortShape", set));
  ASSERT_NE(shortShape, nullptr);
  // With one number given for the size the second stays 0, and the position that was not given is
  // the origin.
  EXPECT_EQ(shortShape->GetSize(), CVector2<float>(2.0f, 0.0f));
  EXPECT_EQ(shortShape->GetPosition(), CVector3<float>(0, 0, 0));
  set.DeleteAndRemoveAll();
}
