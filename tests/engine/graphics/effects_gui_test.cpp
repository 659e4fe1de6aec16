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
#include "platform/d3d9/device.h"
#include "platform/d3d9/prefs.h"
#include "platform/shell/sdlbackend.h"
#include "platform/win32/debug.h"
#include "platform/win32/window.h"

namespace
{
using namespace Windows;
constexpr int kWidth = 320, kHeight = 240;

class CTestSettings : public CGraphicsSettings
{
public:
  CTestSettings()
  {
    SetFullscreen(false);
    SetSize(CPoint<int>(kWidth, kHeight));
    _nMultisampling = 0;
  }
};

// The system clock stands where the test puts it.
class CSetClockSystem : public CMSWIN_DX_System
{
public:
  double GetTime() const override { return now; }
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
    if (stage == 0)
      textures.push_back(texture);
    return m_pInner->SetTexture(stage, texture);
  }
  HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT start, UINT count) override
  {
    draws.push_back({type, start, count, textures.empty() ? nullptr : textures.back()});
    return m_pInner->DrawPrimitive(type, start, count);
  }
  HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer9** out,
                             HANDLE* shared) override
  {
    buffers.push_back({length, usage});
    return m_pInner->CreateVertexBuffer(length, usage, fvf, pool, out, shared);
  }
  HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override
  {
    states.emplace_back(state, value);
    return m_pInner->SetRenderState(state, value);
  }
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
    m_pReal = m_pDevice;
    m_pRecorder = new CRecordingDevice(m_pDevice);
  }
  ~CRecordedGraphics() override
  {
    m_pDevice = m_pReal;
    delete m_pRecorder;
  }
  void Record(bool on)
  {
    m_pDevice = on ? m_pRecorder : m_pReal;
    m_pRecorder->Clear();
  }
  CRecordingDevice& Recorder() { return *m_pRecorder; }
  IDirect3DDevice9* Real() const { return m_pReal; }

private:
  IDirect3DDevice9* m_pReal;
  CRecordingDevice* m_pRecorder;
};

void ReadFile(CPersistent& object, std::string const& path)
{
  CReader reader(new CTextLexer(CString(path)), "UNNAMED_SESSION");
  object.Read(reader);
  EXPECT_TRUE(reader.IsOk()) << reader.GetErrors().GetStdString();
}

void ReadText(CPersistent& object, std::string const& text)
{
  CBlob blob;
  blob.Append(text.data(), static_cast<unsigned long>(text.size()));
  CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
  object.Read(reader);
  EXPECT_TRUE(reader.IsOk()) << reader.GetErrors().GetStdString();
}

// An arrow over ground whose height the test gives.
class CTestArrow : public CMultipartArrow
{
public:
  CTestArrow(CArrowType* type, CGraphics& graphics, CGraphicsSet& set, CList<CList<CVector3<float>>> const& paths,
             CList<CVector3<float>> const& origins, bool keepLastWhole, float ground = 0.0f)
      : CMultipartArrow(type, graphics, set, paths, origins, 0, keepLastWhole), m_fGround(ground)
  {
    Initialise();
  }
  float GetHeight(float, float) override { return m_fGround; }

private:
  float m_fGround;
};

// Paths of n points along +x from x0, one unit apart, each with its first point as origin.
struct SRoute
{
  void Add(float x0, int n)
  {
    CList<CVector3<float>> path;
    for (int i = 0; i < n; ++i)
      path.Append(CVector3<float>(x0 + static_cast<float>(i), 0.0f, 0.0f));
    paths.Append(path);
    origins.Append(CVector3<float>(x0, 0.0f, 0.0f));
  }
  CList<CList<CVector3<float>>> paths;
  CList<CVector3<float>> origins;
};
}  // namespace

class EffectsOnDisplay : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    Halvik::setLayerLogPath(TEST_BINARY_DIR "/qldx-effects.txt");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    Halvik::Prefs::me().setDefaultsFilename(PROJECT_SOURCE_DIR "/platform/d3d9/defaults.plist");
    Halvik::Prefs::me().setUserPreferencesFilename(TEST_BINARY_DIR "/no-such-preferences.plist");
    Halvik::InstallWindowBackend(&Backend());
    std::filesystem::current_path(PROJECT_SOURCE_DIR "/data");
    CSystem::SetInstance(new CSetClockSystem);
    sWindow = CreateWindowExA(0, "test", "Effects test", WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr,
                              nullptr, nullptr);
    ASSERT_NE(sWindow, nullptr);
    sSettings = new CTestSettings();
    sGraphics = new CRecordedGraphics(sWindow, *sSettings);
    ReadFile(*sGraphics, "interface/effects.gfx");
    ReadText(*sGraphics, "objectTypes = {\n"
                         "  arrowType = { name = \"NoEffectArrow\" size = 0.5 bodytexture = \"gfx/white.tga\" }\n"
                         "  flareType = { name = \"bare_flare\" nr = 4 }\n"
                         "  primitiveType = { name = \"ShortShape\" size = { 2 } }\n"
                         "}\n");
    sGraphics->InitGraphics();
  }
  static void TearDownTestSuite()
  {
    delete sGraphics;
    sGraphics = nullptr;
    delete sSettings;
    DestroyWindow(sWindow);
    Halvik::InstallWindowBackend(nullptr);
    CSystem::Destroy();
  }
  void SetUp() override
  {
    graphics = sGraphics;
    graphics->Record(false);
    CSetClockSystem::now = 100.0;
  }
  void TearDown() override
  {
    graphics->Record(false);
    while (!graphics->GetDisplayWindows().IsEmpty())
      graphics->DeleteDisplayWindow(graphics->GetDisplayWindows().GetHeadData());
  }
  static Halvik::CSdlWindowBackend& Backend()
  {
    static Halvik::CSdlWindowBackend backend{std::function<void(const SDL_Event&)>()};
    return backend;
  }
  template <class T>
  T* Type(char const* name)
  {
    return dynamic_cast<T*>(graphics->GetType(name));
  }
  uint32_t PixelAt(int x, int y)
  {
    auto* imp = static_cast<Halvik::IDirect3DDeviceImp*>(graphics->Real());
    Halvik::EnsureCurrentContext(imp->Context());
    glFinish();
    uint8_t rgba[4] = {};
    glReadPixels(x, kHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return uint32_t(rgba[0]) << 16 | uint32_t(rgba[1]) << 8 | rgba[2];
  }
  // Looking straight down at the ground from height 10 over (x, 0), +x to the right.
  CDisplayWindow* TopWindow(float x)
  {
    CDisplayWindow* window = graphics->CreateDisplayWindow(
      CRect<unsigned short>(0, 0, kWidth, kHeight), CVector3<float>(x, 10, 0), CVector3<float>(x, 0, 0),
      CVector3<float>(0, 0, 1), false, 0.8f, float(kWidth) / kHeight, 0.1f, 100.0f, false);
    window->GetCamera().Activate();
    window->GetCamera().CalculateViewMatrix();
    return window;
  }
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
  int const holds = textures.GetCount(white);
  bare->DeInitForDevice(*graphics);
  EXPECT_EQ(bare->GetBodyTextureIndex(), -1);
  EXPECT_EQ(textures.GetCount(white), holds - 1);
  bare->DeInitForDevice(*graphics);
  EXPECT_EQ(textures.GetCount(white), holds - 1);
  bare->InitForDevice(*graphics);
  EXPECT_EQ(textures.GetCount(white), holds);
}

TEST_F(EffectsOnDisplay, AnArrowFillsPartByPartAndLosesItsLeadingPart)
{
  CGraphicsSet set;
  SRoute route;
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
    EXPECT_EQ(parts[0]->GetPositions().GetSize(), 20);
    EXPECT_EQ(parts[1]->GetPositions().GetSize(), 10);
    EXPECT_EQ(parts[2]->GetPositions().GetSize(), 0);
    EXPECT_EQ(parts[2]->GetStrip(), nullptr);
    EXPECT_EQ(parts[3]->GetPositions().GetSize(), 30);
    EXPECT_NE(parts[0]->GetStrip(), nullptr);
    EXPECT_EQ(parts[0]->GetStrip()->GetVertexCount(), 20);
    // The first part's leading 12 vertices are invisible, a later part's are not.
    EXPECT_EQ(static_cast<unsigned int>(parts[0]->GetColours()[11]) >> 24, 0u);
    EXPECT_EQ(static_cast<unsigned int>(parts[0]->GetColours()[12]) >> 24, 255u);
    EXPECT_EQ(static_cast<unsigned int>(parts[1]->GetColours()[0]) >> 24, 255u);
    // Only the last part has the head; kept whole, its strip ends on the last point.
    EXPECT_EQ(parts[0]->GetHead(), nullptr);
    ASSERT_NE(parts[3]->GetHead(), nullptr);
    EXPECT_EQ(parts[3]->GetHead()->GetVertexCount(), 6);
    EXPECT_NEAR(parts[3]->GetPositions()[29].x, 3.0f, 1e-5f);  // relative to the origin at x 3
    EXPECT_EQ(set.Get3dObjects().size(), 4u);

    arrow.Advance(150);
    EXPECT_EQ(arrow.GetState(), 150);
    int const expected[4] = {100, 50, 0, 0};
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(parts[i]->GetProgress(), expected[i]) << i;
    arrow.Advance(-200);
    EXPECT_EQ(parts[0]->GetProgress(), 0);
    arrow.Advance(150);
    EXPECT_EQ(arrow.DeactivateNextPart(), nullptr);
    EXPECT_EQ(arrow.GetState(), 0);
    ASSERT_EQ(arrow.GetParts().GetSize(), 3);
    for (CArrowPart* part : arrow.GetParts())
      EXPECT_EQ(part->GetProgress(), 0);
    EXPECT_EQ(set.Get3dObjects().size(), 3u);
  }
  EXPECT_TRUE(set.Get3dObjects().empty());

  // With the last leg shortened the strip ends at the path's second-to-last point.
  SRoute shortened;
  shortened.Add(0, 4);
  CTestArrow last(Type<CArrowType>("MoveArrow"), *graphics, set, shortened.paths, shortened.origins, false);
  ASSERT_EQ(last.GetParts().GetSize(), 1);
  CArrowPart* part = last.GetParts().GetHeadData();
  EXPECT_EQ(part->GetPoints().GetSize(), 3);
  EXPECT_NEAR(part->GetPositions()[part->GetPositions().GetSize() - 1].x, 2.0f, 1e-5f);
  EXPECT_NEAR(part->GetPositions()[0].y, 0.6f, 1e-6f);
  ASSERT_EQ(part->GetHeadVertices().GetSize(), 6);
  for (int i = 0; i < 6; ++i)
    EXPECT_FLOAT_EQ(part->GetHeadVertices()[i].y, 0.6f);
}
