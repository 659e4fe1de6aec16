// Progress bars, pie charts and resizeable sprites on a real window under the virtual display:
// the vertices they hand the device (recorded on the way to the real one), the pixels they
// leave, and what a missing texture or effect does (draws nothing, says so once).
#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/graphicssettings.h"
#include "engine/frame/platformsystem.h"
#include "engine/graphics/corneredtilesprite.h"
#include "engine/graphics/displaywindow.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/graphicsset.h"
#include "engine/graphics/piechart.h"
#include "engine/graphics/progressbar3d.h"
#include "engine/graphics/progressbarsprite.h"
#include "engine/graphics/resizeablesprite.h"
#include "forwardingdevice.h"
#include "testdisplay.h"
#include "platform/d3d9/device.h"
#include "platform/d3d9/prefs.h"
#include "platform/d3d9/primitives.h"
#include "platform/shell/sdlbackend.h"
#include "platform/win32/debug.h"
#include "platform/win32/window.h"

namespace
{
using namespace Windows;
using namespace testdisplay;

class CRecordingLogger : public CLogger
{
public:
  void Log(int, CString const&, int, CString const& text) override { lines.push_back(text.GetStdString()); }
  int Count(std::string const& part) const
  {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](std::string const& line) { return line.find(part) != std::string::npos; }));
  }
  std::vector<std::string> lines;
};

// User-memory draws with a copy of their vertices, texture stage states, render states and
// stage 0 textures on the way to the real device.
class CRecordingDevice : public CForwardingDevice
{
public:
  using CForwardingDevice::CForwardingDevice;
  struct SDraw
  {
    D3DPRIMITIVETYPE type;
    UINT primitives, stride;
    DWORD fvf;
    std::vector<uint8_t> bytes;
    int Vertices() const { return static_cast<int>(bytes.size() / stride); }
    template <class T>
    T At(int i) const
    {
      T vertex;
      std::memcpy(&vertex, bytes.data() + static_cast<std::size_t>(i) * stride, sizeof vertex);
      return vertex;
    }
  };
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT count, const void* data, UINT stride) override
  {
    UINT const vertices = type == D3DPT_TRIANGLELIST ? count * 3 : count + 2;
    auto const* begin = static_cast<uint8_t const*>(data);
    draws.push_back({type, count, stride, fvf, std::vector<uint8_t>(begin, begin + vertices * stride)});
    return m_pInner->DrawPrimitiveUP(type, count, data, stride);
  }
  HRESULT SetFVF(DWORD code) override
  {
    fvf = code;
    return m_pInner->SetFVF(code);
  }
  HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override
  {
    stages.push_back({stage, type, value});
    return m_pInner->SetTextureStageState(stage, type, value);
  }
  HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override
  {
    states.push_back({state, value});
    return m_pInner->SetRenderState(state, value);
  }
  HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override
  {
    if (stage == 0)
      textures.push_back(texture);
    return m_pInner->SetTexture(stage, texture);
  }
  void Clear()
  {
    draws.clear();
    stages.clear();
    states.clear();
    textures.clear();
  }
  struct SStage
  {
    DWORD stage;
    D3DTEXTURESTAGESTATETYPE type;
    DWORD value;
  };
  struct SState
  {
    D3DRENDERSTATETYPE state;
    DWORD value;
  };
  DWORD fvf = 0;
  std::vector<SDraw> draws;
  std::vector<SStage> stages;
  std::vector<SState> states;
  std::vector<IDirect3DBaseTexture9*> textures;
};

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

struct SRgb
{
  int r, g, b;
};
bool Near(SRgb a, SRgb b, int tolerance = 10)
{
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}
std::string Text(SRgb c)
{
  return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b);
}

// The pie chart's boundary point of step t, as the chart computes it.
std::pair<float, float> Step(float rx, float ry, int t)
{
  float const angle = static_cast<float>(t) * (2.0f * 3.14f / 100.0f);
  return {rx * std::cos(angle), ry * std::sin(angle)};
}

SRgb const kGreen{40, 200, 60}, kRed{150, 30, 30};  // the gallery bars' colours
}  // namespace

class DrawnOnDisplay : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    sLogger = new CRecordingLogger();
    sWindow = OpenDisplay("drawn", "Drawn types test", new CMSWIN_DX_System, sLogger);
    ASSERT_NE(sWindow, nullptr);
    sSettings = new CTestSettings();
    sGraphics = new CRecordedGraphics(sWindow, *sSettings);
    CReader reader(new CTextLexer(CString("interface/gallery.gfx")), "UNNAMED_SESSION");
    sGraphics->Read(reader);
    ASSERT_TRUE(reader.IsOk()) << reader.GetErrors().GetStdString();
    sGraphics->InitGraphics();
  }
  static void TearDownTestSuite()
  {
    delete sGraphics;
    sGraphics = nullptr;
    delete sSettings;
    CloseDisplay(sWindow);
  }
  void SetUp() override { sGraphics->Record(false); }
  void TearDown() override
  {
    sGraphics->Record(false);
    while (!sGraphics->GetDisplayWindows().IsEmpty())
      sGraphics->DeleteDisplayWindow(sGraphics->GetDisplayWindows().GetHeadData());
  }
  CRecordingDevice& Recorder() { return sGraphics->Recorder(); }
  // The 2D trees drawn on grey, as a frame does.
  void DrawFrame()
  {
    sGraphics->BeginScene(false);
    sGraphics->GetDevice()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF404040u, 1.0f, 0);
    sGraphics->Render2dObjectsToScreen(false);
    sGraphics->EndScene();
  }
  SRgb PixelAt(int x, int y)
  {
    auto* imp = static_cast<Halvik::IDirect3DDeviceImp*>(sGraphics->Real());
    Halvik::EnsureCurrentContext(imp->Context());
    glFinish();
    uint8_t rgba[4] = {};
    glReadPixels(x, kHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2]};
  }
  CGraphicalObject* Show(char const* type, int x, int y)
  {
    CString text;
    CGraphicalObject* object = sGraphics->CreateVisible2dObj(type, nullptr, false, text);
    EXPECT_NE(object, nullptr) << type;
    object->Activate();
    object->MoveTo(CPoint<int>(x, y));
    return object;
  }
  void Hide(CGraphicalObject* object) { sGraphics->Delete2dObject(object, false); }
  template <class T>
  T& SpriteType(char const* name)
  {
    return *dynamic_cast<T*>(sGraphics->GetSpriteType(name));
  }

  static inline HWND sWindow = nullptr;
  static inline CTestSettings* sSettings = nullptr;
  static inline CRecordedGraphics* sGraphics = nullptr;
  static inline CRecordingLogger* sLogger = nullptr;
};

TEST_F(DrawnOnDisplay, TheGalleryDefinitionsGiveEachTypeItsKeys)
{
  auto* bar = dynamic_cast<CProgressbarSpriteType*>(sGraphics->GetSpriteType("GFX_gallery_progressbar"));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetSize().x, 120);
  EXPECT_EQ(bar->GetSize().y, 16);
  EXPECT_TRUE(bar->IsHorizontal());
  EXPECT_TRUE(bar->GetBarEffect().IsReady());
  auto* bar3d = dynamic_cast<CProgressbar3DType*>(sGraphics->GetType("GFX_gallery_progressbar3d"));
  ASSERT_NE(bar3d, nullptr);
  EXPECT_TRUE(bar3d->GetBarEffect().IsReady());
  auto* tiles = dynamic_cast<CResizeableSpriteType*>(sGraphics->GetSpriteType("GFX_gallery_tiles"));
  ASSERT_NE(tiles, nullptr);
  EXPECT_EQ(tiles->GetTextureSize(), CVector2<int>(64, 32));
  EXPECT_EQ(tiles->GetSize().x, 200);
  EXPECT_EQ(tiles->GetFrameCount(), 1u);
  EXPECT_FLOAT_EQ(tiles->GetAnimationTime(), 1.0f);
}

TEST_F(DrawnOnDisplay, BarStatesClampAndSetTheFillFraction)
{
  CGraphicalObject* bar = Show("GFX_gallery_progressbar", 20, 30);
  CProgressbarSpriteType& type = SpriteType<CProgressbarSpriteType>("GFX_gallery_progressbar");
  struct SCase
  {
    char const* what;
    int set;  // >= 0: SetState, else SetSuperState(-1)
    unsigned short state;
    float fill;
    SRgb left, right;  // pixels at 10 % and 90 % of the width
  } const cases[] = {
    {"SetState(150)", 150, 100, 1.0f, kGreen, kGreen},
    {"SetState(0)", 0, 0, 0.0f, kRed, kRed},
    {"SetState(50)", 50, 50, 0.5f, kGreen, kRed},
    {"SetSuperState(-1)", -1, 100, 1.0f, kGreen, kGreen},
  };
  for (SCase const& c : cases)
  {
    if (c.set >= 0)
      bar->SetState(static_cast<unsigned short>(c.set));
    else
      bar->SetSuperState(-1);
    EXPECT_EQ(bar->GetState(), c.state) << c.what;
    DrawFrame();
    EXPECT_FLOAT_EQ(type.GetBarEffect().GetFill(), c.fill) << c.what;
    SRgb left = PixelAt(20 + 12, 38), right = PixelAt(20 + 108, 38);
    EXPECT_TRUE(Near(left, c.left)) << c.what << ": " << Text(left);
    EXPECT_TRUE(Near(right, c.right)) << c.what << ": " << Text(right);
  }
  // Half filled: the first colour up to the middle, the second after it, the grey around.
  bar->SetState(50);
  DrawFrame();
  EXPECT_TRUE(Near(PixelAt(20 + 58, 38), kGreen)) << Text(PixelAt(20 + 58, 38));
  EXPECT_TRUE(Near(PixelAt(20 + 62, 38), kRed)) << Text(PixelAt(20 + 62, 38));
  EXPECT_TRUE(Near(PixelAt(20 + 60, 30 + 17), SRgb{64, 64, 64}, 2));
  EXPECT_TRUE(Near(PixelAt(18, 38), SRgb{64, 64, 64}, 2));
  EXPECT_EQ(bar->GetSize(), CVector2<short>(120, 16));
  Hide(bar);
}

TEST_F(DrawnOnDisplay, BarQuadsFollowSizeAndDirection)
{
  // The 3D bar: 50 size units a scene unit, the frame 3 units wider on every side, behind.
  auto* bar3d = dynamic_cast<CProgressbar3DType*>(sGraphics->GetType("GFX_gallery_progressbar3d"));
  ASSERT_NE(bar3d, nullptr);
  struct SCorner
  {
    float x, y, u, v;
  } const bar[] = {{-1.0f, -0.2f, 0, 0}, {-1.0f, 0.2f, 0, 1}, {1.0f, -0.2f, 1, 0}, {1.0f, 0.2f, 1, 1}};
  for (int i = 0; i < 4; ++i)
  {
    EXPECT_FLOAT_EQ(bar3d->GetBarVertices()[i].x, bar[i].x) << i;
    EXPECT_FLOAT_EQ(bar3d->GetBarVertices()[i].y, bar[i].y) << i;
    EXPECT_FLOAT_EQ(bar3d->GetBarVertices()[i].z, 0.0f) << i;
    EXPECT_FLOAT_EQ(bar3d->GetBarVertices()[i].u, bar[i].u) << i;
    EXPECT_FLOAT_EQ(bar3d->GetBarVertices()[i].v, bar[i].v) << i;
    EXPECT_FLOAT_EQ(bar3d->GetFrameVertices()[i].x, bar[i].x * 1.06f) << i;
    EXPECT_FLOAT_EQ(bar3d->GetFrameVertices()[i].y, bar[i].y * 1.3f) << i;
    EXPECT_FLOAT_EQ(bar3d->GetFrameVertices()[i].z, 0.01f) << i;
  }
  // The flat bar fills along the width, or along the height when horizontal is no.
  for (bool horizontal : {true, false})
  {
    CProgressbarSpriteType type(*sGraphics);
    ReadText(type, std::string("name = \"bar\" size = { x = 50 y = 8 } effectFile = \"gfx/FX/progressbar.fx\" ") +
                     (horizontal ? "" : "horizontal = no"));
    type.InitForDevice(*sGraphics);
    CSpriteVertex const* v = type.GetVertices();
    float const expected[4][3] = {{0, 0, 0}, {0, 8, horizontal ? 0.0f : 1.0f}, {50, 0, horizontal ? 1.0f : 0.0f},
                                  {50, 8, 1}};
    for (int i = 0; i < 4; ++i)
    {
      EXPECT_FLOAT_EQ(v[i].x, expected[i][0]) << horizontal << " " << i;
      EXPECT_FLOAT_EQ(v[i].y, expected[i][1]) << horizontal << " " << i;
      EXPECT_FLOAT_EQ(v[i].u, expected[i][2]) << horizontal << " " << i;
    }
    // Hits are strictly inside on both axes.
    struct SHit
    {
      unsigned short x, y;
      bool inside;
    } const hits[] = {{10, 12, false}, {60, 12, false}, {11, 11, true}, {59, 17, true}, {30, 18, false}};
    for (SHit const& h : hits)
      EXPECT_EQ(type.IntersectAt(CVector2<unsigned short>(h.x, h.y), CVector2<short>(10, 10), 1.0f), h.inside)
        << h.x << ", " << h.y;
    EXPECT_FALSE(type.TransparenteAt(CVector2<short>(1, 1), 0));
  }
  // Drawn: one strip of two triangles, 20 bytes a vertex, format 258.
  CGraphicalObject* shown = Show("GFX_gallery_progressbar", 0, 0);
  sGraphics->Record(true);
  DrawFrame();
  ASSERT_EQ(Recorder().draws.size(), 1u);
  EXPECT_EQ(Recorder().draws[0].type, D3DPT_TRIANGLESTRIP);
  EXPECT_EQ(Recorder().draws[0].primitives, 2u);
  EXPECT_EQ(Recorder().draws[0].stride, 20u);
  EXPECT_EQ(Recorder().draws[0].fvf, 258u);
  sGraphics->Record(false);
  Hide(shown);
}

TEST_F(DrawnOnDisplay, SceneBarsShowTheirValueInsideABlackFrame)
{
  // Seen from z = -5 towards the origin; the bar faces the camera, its frame behind it.
  CDisplayWindow* window = sGraphics->CreateDisplayWindow(
    CRect<unsigned short>(0, 0, kWidth, kHeight), CVector3<float>(0, 0, -5), CVector3<float>(0, 0, 0),
    CVector3<float>(0, 1, 0), false, 0.8f, float(kWidth) / kHeight, 0.1f, 100.0f, false);
  window->GetCamera().Activate();
  window->GetCamera().CalculateViewMatrix();
  CGraphicsSet set;
  CGraphicalObject* bar = sGraphics->CreateVisible3dObj("GFX_gallery_progressbar3d", set);
  ASSERT_NE(bar, nullptr);
  bar->Activate();
  bar->SetState(150);
  EXPECT_EQ(bar->GetState(), 100);
  bar->SetSuperState(-1);
  EXPECT_EQ(bar->GetState(), 100);
  bar->SetState(50);
  auto draw = [&] {
    set.MaintainConstraints();
    set.AddAllToVisibleList();
    sGraphics->BeginScene(false);
    sGraphics->GetDevice()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF404040u, 1.0f, 0);
    sGraphics->Render(window, set, false);
    sGraphics->EndScene();
  };
  sGraphics->Record(true);
  draw();
  ASSERT_EQ(Recorder().draws.size(), 2u) << "the bar, then its frame";
  EXPECT_FLOAT_EQ(Recorder().draws[1].At<CSpriteVertex>(0).x, -1.06f);
  sGraphics->Record(false);
  draw();
  // The screen point of a scene point.
  auto screen = [&](float x, float y) {
    CVector4<float> p(x, y, 0.0f, 1.0f);
    p = p * window->GetCamera().GetViewMatrix() * window->GetCamera().GetProjectionMatrix();
    return std::pair<int, int>(static_cast<int>((p.x / p.w + 1.0f) * 0.5f * kWidth),
                               static_cast<int>((1.0f - p.y / p.w) * 0.5f * kHeight));
  };
  auto [lx, ly] = screen(-0.5f, 0.0f);
  auto [rx, ry] = screen(0.5f, 0.0f);
  auto [fx, fy] = screen(-1.03f, 0.0f);
  auto [ox, oy] = screen(-1.2f, 0.0f);
  SRgb const left = PixelAt(lx, ly), right = PixelAt(rx, ry), frame = PixelAt(fx, fy), outside = PixelAt(ox, oy);
  // Mirrored or not, one half is filled and the other is not.
  EXPECT_TRUE((Near(left, kGreen) && Near(right, kRed)) || (Near(left, kRed) && Near(right, kGreen)))
    << Text(left) << " / " << Text(right);
  EXPECT_TRUE(Near(frame, SRgb{0, 0, 0}, 4)) << Text(frame);
  EXPECT_TRUE(Near(outside, SRgb{64, 64, 64}, 2)) << Text(outside);
  sGraphics->Delete3dObject(bar, set);
}

TEST_F(DrawnOnDisplay, BarsWithoutAUsableEffectDrawNothingAndSaySoOnce)
{
  struct SCase
  {
    char const* file;
  } const cases[] = {{"gfx/FX/no_such_bar.fx"}, {"gfx/FX/buttonstate.fx"}};  // missing; no tec0
  for (SCase const& c : cases)
  {
    CProgressbarSpriteType flat(*sGraphics);
    ReadText(flat, std::string("name = \"flat_") + c.file + "\" size = { x = 50 y = 8 } effectFile = \"" + c.file +
                     "\"");
    flat.InitForDevice(*sGraphics);
    CProgressbar3DType scene(*sGraphics);
    ReadText(scene, std::string("name = \"scene_") + c.file + "\" size = { x = 50 y = 8 } effectFile = \"" + c.file +
                      "\"");
    scene.InitForDevice(*sGraphics);
    EXPECT_FALSE(flat.GetBarEffect().IsReady()) << c.file;
    EXPECT_FALSE(scene.GetBarEffect().IsReady()) << c.file;
    sGraphics->Record(true);
    for (int i = 0; i < 3; ++i)
    {
      flat.Render(sGraphics, CMatrix4<float>(), 50);
      scene.Render(sGraphics, CMatrix4<float>(), 50);
    }
    EXPECT_TRUE(Recorder().draws.empty()) << c.file;
    sGraphics->Record(false);
    EXPECT_EQ(sLogger->Count(std::string("\"flat_") + c.file + "\": effect \"" + c.file + "\""), 1) << c.file;
    EXPECT_EQ(sLogger->Count(std::string("\"scene_") + c.file + "\": effect \"" + c.file + "\""), 1) << c.file;
  }
}

TEST_F(DrawnOnDisplay, PieSlicesAreFansOverTheirPercentSteps)
{
  C2dPieChart* chart = sGraphics->Create2dPieChart(nullptr);
  chart->Activate();
  chart->SetSize(CVector2<short>(40, 20));
  EXPECT_EQ(chart->GetSize(), CVector2<short>(40, 20));
  CColor const red(1, 0, 0, 1), blue(0, 0, 1, 1);
  uint32_t const r = red.GetD3dColor(), b = blue.GetD3dColor();
  struct SFan
  {
    uint32_t colour;
    int vertices;
    int first, last;  // the steps of the first and last boundary points; -1: the closing point
  };
  struct SCase
  {
    char const* what;
    std::vector<C2dPieChart::SSlice> slices;
    std::vector<SFan> fans;
  } const cases[] = {
    {"25 red, 75 blue", {{25, red}, {75, blue}}, {{r, 28, 0, 25}, {b, 77, 25, -1}}},
    {"one slice of 100", {{100, red}}, {{r, 103, 0, -1}}},
    {"100 red, 50 blue", {{100, red}, {50, blue}}, {{r, 103, 0, -1}}},
    {"0 red, 100 blue", {{0, red}, {100, blue}}, {{r, 3, 0, 1}, {b, 102, 0, -1}}},
    // Short of 99: the last slice is drawn once more with the closing triangle.
    {"30 red", {{30, red}}, {{r, 33, 0, 30}, {r, 34, 0, -1}}},
    {"no slices", {}, {}},
  };
  for (SCase const& c : cases)
  {
    CArray<C2dPieChart::SSlice> slices;
    for (C2dPieChart::SSlice const& s : c.slices)
      slices.Add(s);
    chart->SetSliceSize(slices);
    sGraphics->Record(true);
    DrawFrame();
    std::vector<CRecordingDevice::SDraw> const& draws = Recorder().draws;
    ASSERT_EQ(draws.size(), c.fans.size()) << c.what;
    for (std::size_t i = 0; i < draws.size(); ++i)
    {
      SFan const& fan = c.fans[i];
      CRecordingDevice::SDraw const& d = draws[i];
      EXPECT_EQ(d.type, D3DPT_TRIANGLEFAN) << c.what;
      EXPECT_EQ(d.stride, 16u) << c.what;
      EXPECT_EQ(d.fvf, 66u) << c.what;
      ASSERT_EQ(d.Vertices(), fan.vertices) << c.what << " fan " << i;
      auto centre = d.At<C2dPieChart::SVertex>(0);
      EXPECT_EQ(centre.x, 0.0f);
      EXPECT_EQ(centre.y, 0.0f);
      EXPECT_EQ(centre.z, 1.0f);
      for (int k = 0; k < d.Vertices(); ++k)
        EXPECT_EQ(d.At<C2dPieChart::SVertex>(k).colour, fan.colour) << c.what << " fan " << i << " vertex " << k;
      auto first = d.At<C2dPieChart::SVertex>(1);
      auto [x0, y0] = Step(40, 20, fan.first);
      EXPECT_FLOAT_EQ(first.x, x0) << c.what;
      EXPECT_FLOAT_EQ(first.y, y0) << c.what;
      auto last = d.At<C2dPieChart::SVertex>(fan.vertices - 1);
      auto [x1, y1] = fan.last < 0 ? std::pair<float, float>(40.0f, 0.0f) : Step(40, 20, fan.last);
      EXPECT_FLOAT_EQ(last.x, x1) << c.what;
      EXPECT_FLOAT_EQ(last.y, y1) << c.what;
    }
    if (!c.fans.empty())
    {
      // Colour and alpha from the vertices while drawing, the texture's modulation after it.
      std::vector<CRecordingDevice::SStage> const& s = Recorder().stages;
      ASSERT_GE(s.size(), 10u);
      EXPECT_EQ(s[0].type, D3DTSS_COLOROP);
      EXPECT_EQ(s[0].value, DWORD(D3DTOP_SELECTARG2));
      EXPECT_EQ(s[3].type, D3DTSS_ALPHAARG2);
      EXPECT_EQ(s[3].value, DWORD(D3DTA_CURRENT));
      EXPECT_EQ(s[s.size() - 1].type, D3DTSS_ALPHAOP);
      EXPECT_EQ(s[s.size() - 1].value, DWORD(D3DTOP_MODULATE));
    }
    sGraphics->Record(false);
  }
  // P(25) of radii (40, 20) lies just short of (0, 20).
  auto [x25, y25] = Step(40, 20, 25);
  EXPECT_NEAR(x25, 0.0f, 0.1f);
  EXPECT_NEAR(y25, 20.0f, 0.01f);
  Hide(chart);
}

TEST_F(DrawnOnDisplay, PieSlicesLieAtTheirAngles)
{
  C2dPieChart* chart = sGraphics->Create2dPieChart(nullptr);
  chart->Activate();
  chart->SetSize(CVector2<short>(40, 40));
  CArray<C2dPieChart::SSlice> slices;
  slices.Add({25, CColor(1, 0, 0, 1)});
  slices.Add({75, CColor(0, 0, 1, 1)});
  chart->SetSliceSize(slices);
  // Placed like every 2D object by its top-left corner; its own units count from the centre,
  // y up, so the centre lies one vertical radius below the position.
  chart->MoveTo(CPoint<int>(100, 60));
  DrawFrame();
  int const cx = 100, cy = 100;
  struct SProbe
  {
    char const* where;
    int dx, dy;  // screen pixels from the centre, y down
    SRgb colour;
  } const probes[] = {
    {"up right, the first quarter", 20, -20, {255, 0, 0}},
    {"up left", -20, -20, {0, 0, 255}},
    {"down left", -20, 20, {0, 0, 255}},
    {"down right", 20, 20, {0, 0, 255}},
    {"outside the radius", 35, -35, {64, 64, 64}},
  };
  for (SProbe const& p : probes)
  {
    SRgb got = PixelAt(cx + p.dx, cy + p.dy);
    EXPECT_TRUE(Near(got, p.colour, 4)) << p.where << ": " << Text(got);
  }
  Hide(chart);
}

TEST_F(DrawnOnDisplay, ResizeableSpritesTileTheirFrame)
{
  CResizeableSpriteType& type = SpriteType<CResizeableSpriteType>("GFX_gallery_tiles");
  CGraphicalObject* sprite = Show("GFX_gallery_tiles", 0, 0);
  // Texture 64 x 32, one frame, size 128 x 32: column 0 holds row 0 and a cut tile of b = 1;
  // 63 pixels are left, less than a frame, so column 1 is the last, up to x = 128.
  sprite->SetSize(CVector2<short>(128, 32));
  sGraphics->Record(true);
  DrawFrame();
  ASSERT_EQ(Recorder().draws.size(), 1u);
  CRecordingDevice::SDraw const& d = Recorder().draws[0];
  EXPECT_EQ(d.type, D3DPT_TRIANGLELIST);
  EXPECT_EQ(d.fvf, 258u);
  EXPECT_EQ(d.stride, 20u);
  ASSERT_EQ(d.Vertices(), 4 * 6);
  struct STile
  {
    float x0, x1, y0, y1, right, bottom;
  } const tiles[] = {
    {0, 65, 0, 33, 1, 1}, {0, 65, -1, 1, 1, 1.0f / 32}, {64, 128, 0, 33, 1, 1}, {64, 128, -1, 1, 1, 1.0f / 32},
  };
  for (int t = 0; t < 4; ++t)
  {
    CSpriteVertex const a = d.At<CSpriteVertex>(t * 6), b = d.At<CSpriteVertex>(t * 6 + 1),
                        c = d.At<CSpriteVertex>(t * 6 + 2), e = d.At<CSpriteVertex>(t * 6 + 5);
    EXPECT_FLOAT_EQ(a.x, tiles[t].x0) << t;
    EXPECT_FLOAT_EQ(a.y, tiles[t].y0) << t;
    EXPECT_FLOAT_EQ(a.z, 1.0f) << t;
    EXPECT_FLOAT_EQ(a.u, 0.0f) << t;
    EXPECT_FLOAT_EQ(a.v, tiles[t].bottom) << t;
    EXPECT_FLOAT_EQ(b.y, tiles[t].y1) << t;
    EXPECT_FLOAT_EQ(b.v, 0.0f) << t;
    EXPECT_FLOAT_EQ(c.x, tiles[t].x1) << t;
    EXPECT_FLOAT_EQ(c.u, tiles[t].right) << t;
    EXPECT_FLOAT_EQ(e.x, tiles[t].x1) << t;
    EXPECT_FLOAT_EQ(e.y, tiles[t].y0) << t;
  }
  // Blending on around the draw, the type's own texture on stage 0.
  ASSERT_FALSE(Recorder().textures.empty());
  EXPECT_NE(Recorder().textures.back(), nullptr);
  sGraphics->Record(false);
  EXPECT_EQ(type.GetSize().x, 128) << "the sprite's size went into the type";

  // A box narrower than a frame (a scroll bar's track of 16) holds one cut column of its own
  // width, with that share of the frame; an empty box draws nothing. Drawn at (20, 30), the
  // 16 x 32 box leaves the grey beside it.
  struct SNarrow
  {
    int width, vertices;
    float x1, right;
  } const narrow[] = {{16, 12, 16, 0.25f}, {63, 12, 63, 63.0f / 64}, {0, 0, 0, 0}};
  CSpriteVertex laid[24];
  for (SNarrow const& n : narrow)
  {
    type.SetSize(CPoint<int>(n.width, 32));
    ASSERT_EQ(type.LayTiles(0, laid), n.vertices) << n.width;
    for (int v = 0; v < n.vertices; ++v)
    {
      EXPECT_LE(laid[v].x, n.x1) << n.width << " vertex " << v;
      EXPECT_LE(laid[v].u, n.right) << n.width << " vertex " << v;
    }
    if (n.vertices > 0)
    {
      EXPECT_FLOAT_EQ(laid[2].x, n.x1) << n.width;
      EXPECT_FLOAT_EQ(laid[2].u, n.right) << n.width;
    }
  }
  sprite->SetSize(CVector2<short>(16, 32));
  sprite->MoveTo(CPoint<int>(20, 30));
  DrawFrame();
  EXPECT_FALSE(Near(PixelAt(28, 46), {64, 64, 64})) << "inside the box: " << Text(PixelAt(28, 46));
  for (int x : {37, 50, 84})
    EXPECT_TRUE(Near(PixelAt(x, 46), {64, 64, 64})) << "beside the box at " << x << ": " << Text(PixelAt(x, 46));

  // A size past the vertex buffer lays as many whole tiles as it holds, no more.
  CSpriteVertex buffer[CResizeableSpriteType::MAX_VERTICES];
  type.SetSize(CPoint<int>(30000, 30000));
  EXPECT_EQ(type.LayTiles(0, buffer), CResizeableSpriteType::MAX_VERTICES / 6 * 6);
  // Negative sizes become 0; picking is strictly inside.
  type.SetSize(CPoint<int>(-5, 40));
  EXPECT_EQ(type.GetSize().x, 0);
  EXPECT_EQ(type.GetSize().y, 40);
  type.SetSize(CPoint<int>(10, 10));
  struct SHit
  {
    unsigned short x, y;
    bool inside;
  } const hits[] = {{0, 5, false}, {5, 5, true}, {10, 5, false}, {5, 0, false}, {5, 9, true}};
  for (SHit const& h : hits)
    EXPECT_EQ(type.IntersectAt(CVector2<unsigned short>(h.x, h.y), CVector2<short>(0, 0), 1.0f), h.inside)
      << h.x << ", " << h.y;
  type.SetSize(CPoint<int>(200, 90));
  Hide(sprite);
}

TEST_F(DrawnOnDisplay, ResizeableSpritesChooseTheirFrameAndStayInIt)
{
  CResizeableSpriteType type(*sGraphics);
  ReadText(type, "name = \"four\" noOfFrames = 4 size = { x = 400 y = 40 }");
  struct SCase
  {
    float animation, time;
    unsigned short state;
    unsigned int frame;
  } const cases[] = {
    {1.0f, 0.0f, 3, 2}, {1.0f, 0.0f, 9, 0}, {1.0f, 0.6f, 0, 2}, {2.0f, 1.0f, 0, 2}, {1.0f, 1.3f, 0, 1},
    {0.0f, 0.6f, 0, 0},   // no pace: frame 0 rather than a division by zero
    {-1.0f, 0.6f, 0, 0},  // likewise
    {1.0f, -0.6f, 0, 0},  // before the start
  };
  for (SCase const& c : cases)
  {
    CResizeableSpriteType paced(*sGraphics);
    ReadText(paced, "noOfFrames = 4 defaultAnimationTime = " + std::to_string(c.animation));
    EXPECT_EQ(paced.ChooseFrame(c.time, c.state), c.frame)
      << "animation " << c.animation << ", time " << c.time << ", state " << c.state;
  }
  // Texture 256 x 32 of four 64-pixel frames (u 0.25 each), size 400: six whole columns at
  // 0, 64, ..., 320, then a last one of 16 pixels from 384 to 400 that shows the frame's left
  // quarter and never the next frame.
  type.SetTextureSize(CVector2<int>(256, 32));
  CSpriteVertex buffer[CResizeableSpriteType::MAX_VERTICES];
  for (unsigned int frame = 0; frame < 4; ++frame)
  {
    int const count = type.LayTiles(frame, buffer);
    ASSERT_EQ(count, 7 * 2 * 6) << "seven columns of a row and a cut tile";
    float const left = 0.25f * static_cast<float>(frame), right = left + 0.25f;
    float maxX = 0.0f;
    for (int i = 0; i < count; ++i)
    {
      EXPECT_GE(buffer[i].u, left) << frame << " " << i;
      EXPECT_LE(buffer[i].u, right) << frame << " " << i;
      maxX = std::max(maxX, buffer[i].x);
    }
    EXPECT_FLOAT_EQ(maxX, 400.0f);
    CSpriteVertex const last = buffer[count - 6 + 2];  // the last tile's upper right corner
    EXPECT_FLOAT_EQ(last.x, 400.0f);
    EXPECT_FLOAT_EQ(last.u, left + 0.25f * 16.0f / 64.0f);
    EXPECT_FLOAT_EQ(buffer[count - 6].x, 384.0f);
  }
}

TEST_F(DrawnOnDisplay, ResizeableSpritesFillTheirBoxFromItsTopWhateverItsHeight)
{
  // The sprite's origin is its box's lower-left corner: the tiles of one 64-wide column must
  // span y from -1 to height + 1 (each reaching a pixel past its neighbour), row 0 at the top,
  // however the height compares with the frame's 32.
  CResizeableSpriteType type(*sGraphics);
  type.SetTextureSize(CVector2<int>(64, 32));
  struct SCase
  {
    int height, tiles;
    float topOfRow0, lowestV;
  } const cases[] = {
    {252, 8, 220, 29.0f / 32},  // a standing scroll bar's track: seven whole rows, then 29 rows cut
    {80, 3, 48, 17.0f / 32},
    {32, 2, 0, 1.0f / 32},
    {24, 1, -1, 25.0f / 32},  // lower than a frame: only the frame's upper part, no overflow
  };
  CSpriteVertex buffer[CResizeableSpriteType::MAX_VERTICES];
  for (SCase const& c : cases)
  {
    type.SetSize(CPoint<int>(64, c.height));
    int const count = type.LayTiles(0, buffer);
    ASSERT_EQ(count, c.tiles * 6) << c.height;
    float low = 1e9f, high = -1e9f;
    for (int i = 0; i < count; ++i)
    {
      low = std::min(low, buffer[i].y);
      high = std::max(high, buffer[i].y);
    }
    EXPECT_FLOAT_EQ(low, -1.0f) << c.height;
    EXPECT_FLOAT_EQ(high, float(c.height + 1)) << c.height;
    EXPECT_FLOAT_EQ(buffer[0].y, c.topOfRow0) << c.height << ": row 0's lower edge";
    EXPECT_FLOAT_EQ(buffer[count - 6].v, c.lowestV) << c.height << ": the last tile shows the frame's upper part";
  }
}

TEST_F(DrawnOnDisplay, ResizeableSpritesWithNothingToTileDrawNothingAndSaySoOnce)
{
  struct SCase
  {
    char const* name;
    char const* keys;
  } const cases[] = {
    {"no_texture", "textureFile = \"gfx/interface/no_such_tile.tga\""},
    {"no_frames", "textureFile = \"gfx/interface/tile_64x32.tga\" noOfFrames = 0"},
    {"thin_frames", "textureFile = \"gfx/interface/tile_64x32.tga\" noOfFrames = 100"},
  };
  for (SCase const& c : cases)
  {
    auto* type = new CResizeableSpriteType(*sGraphics);
    ReadText(*type, std::string("name = \"") + c.name + "\" size = { x = 100 y = 50 } " + c.keys);
    type->InitForDevice(*sGraphics);
    CGraphicalObject* sprite = type->Instantiate(CVector2<unsigned short>(kWidth, kHeight));
    sGraphics->Record(true);
    for (int i = 0; i < 3; ++i)
      sprite->Render(sGraphics, sGraphics->GetDevice(), CMatrix4<float>(), 0.0f, 0, nullptr);
    EXPECT_TRUE(Recorder().draws.empty()) << c.name;
    sGraphics->Record(false);
    EXPECT_EQ(sLogger->Count(std::string("Resizeable sprite \"") + c.name + "\""), 1) << c.name;
    delete sprite;
    type->DeInitForDevice(*sGraphics);
    EXPECT_EQ(type->GetTextureNumber(), -1);
    delete type;
  }
}

TEST_F(DrawnOnDisplay, TiledSpritesRepeatTheTileEvery64Pixels)
{
  // The sample tile: red corners, green top and bottom edges, yellow sides, a blue centre.
  CGraphicalObject* sprite = Show("GFX_gallery_tiles", 10, 10);
  sprite->SetSize(CVector2<short>(200, 90));  // placing reads the height
  sprite->MoveTo(CPoint<int>(10, 10));
  DrawFrame();
  // Placed by its top-left corner with its height: row 0 starts at the box's top, reaching a
  // pixel above it.
  int const top = 10 - 1;
  SRgb const corner = PixelAt(10 + 2, top + 2);
  EXPECT_TRUE(Near(corner, SRgb{220, 40, 40}, 8)) << Text(corner);
  for (int column = 1; column <= 3; ++column)
  {
    SRgb got = PixelAt(10 + 64 * column + 2, top + 2);
    EXPECT_TRUE(Near(got, corner, 8)) << column << ": " << Text(got);
    SRgb centre = PixelAt(10 + 64 * column - 32, top + 16);
    EXPECT_TRUE(Near(centre, SRgb{40, 60, 220}, 8)) << column << ": " << Text(centre);
  }
  EXPECT_TRUE(Near(PixelAt(10 + 202, top + 2), SRgb{64, 64, 64}, 2)) << "past the width";
  EXPECT_TRUE(Near(PixelAt(10 + 2, 10 + 90 + 2), SRgb{64, 64, 64}, 2)) << "below the height";
  Hide(sprite);
}

// The types' geometry follows the sprite drawn last; a sprite made later, as a window built
// again in a second game, starts at the size its file gives, not at the last one drawn.
TEST_F(DrawnOnDisplay, ANewSpriteStartsAtItsFilesSizeWhateverTheLastOneDrawnPushed)
{
  CCorneredTileSpriteType cornered(*sGraphics);
  ReadText(cornered, "name = \"frame\" size = { x = 64 y = 16 } borderSize = { x = 0 y = 0 }");
  CResizeableSpriteType resizeable(*sGraphics);
  ReadText(resizeable, "name = \"tiles\" size = { x = 40 y = 20 }");
  for (C2dObjectType* type : std::initializer_list<C2dObjectType*>{&cornered, &resizeable})
  {
    std::unique_ptr<CGraphicalObject> const big(type->Instantiate(CVector2<unsigned short>(kWidth, kHeight)));
    big->SetSize(CVector2<short>(1024, 768));
    big->ConfigureType();
    std::unique_ptr<CGraphicalObject> const next(type->Instantiate(CVector2<unsigned short>(kWidth, kHeight)));
    CVector2<short> const size = next->GetSize();
    EXPECT_EQ(size.x, type == &cornered ? 64 : 40) << type->GetName();
    EXPECT_EQ(size.y, type == &cornered ? 16 : 20) << type->GetName();
  }
  EXPECT_EQ(cornered.GetSize().x, 1024) << "the drawn size still went into the type";
}
