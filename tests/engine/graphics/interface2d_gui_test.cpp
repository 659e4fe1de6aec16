// The interface's 2D pieces on a real window under the virtual display: sprites and their
// frames, states, rotation, picking and texture holds; cornered tile frames (rectangle counts,
// texture windows, pixels of corners, edges and centre); 2D lines; the static geometry layouts.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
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
#include "engine/graphics/geometryprimitives.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/lineobject.h"
#include "engine/graphics/piechart.h"
#include "engine/graphics/spritetype.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/device.h"
#include "platform/d3d9/prefs.h"
#include "platform/shell/sdlbackend.h"
#include "platform/win32/debug.h"
#include "platform/win32/window.h"
#include "tests/engine/graphics/testdisplay.h"

namespace
{
using namespace Windows;
using namespace testdisplay;

class CRecordingLogger : public CLogger
{
public:
  void Log(int, CString const&, int, CString const& text) override { lines.push_back(text.GetStdString()); }
  std::vector<std::string> lines;
};

struct SRgb
{
  int r, g, b;
};
SRgb Rgb(uint32_t pixel)
{
  return {int(pixel >> 16 & 0xFF), int(pixel >> 8 & 0xFF), int(pixel & 0xFF)};
}} // namespace

class Interface2dOnDisplay : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    sLogger = new CRecordingLogger();
    sWindow = OpenDisplay("interface2d", "Interface 2D test", new CMSWIN_DX_System, sLogger);
    ASSERT_NE(sWindow, nullptr);
    sSettings = new CTestSettings();
    sGraphics = new CGraphics(sWindow, *sSettings);
    CReader reader(new CTextLexer(CString("interface/interface2d.gfx")), "UNNAMED_SESSION");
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
  IDirect3DDevice9* Device() { return sGraphics->GetDevice(); }
  CSpriteType& Button() { return *dynamic_cast<CSpriteType*>(sGraphics->GetSpriteType("GFX_sample_button")); }
  CCorneredTileSpriteType& Tile()
  {
    return *dynamic_cast<CCorneredTileSpriteType*>(sGraphics->GetSpriteType("GFX_tile_window"));
  }
  // The 2D trees drawn on black, as a frame does.
  void DrawFrame()
  {
    sGraphics->BeginScene(false);
    Device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    sGraphics->Render2dObjectsToScreen(false);
    sGraphics->EndScene();
  }
  uint32_t PixelAt(int x, int y)
  {
    auto* imp = static_cast<Halvik::IDirect3DDeviceImp*>(Device());
    Halvik::EnsureCurrentContext(imp->Context());
    glFinish();
    uint8_t rgba[4] = {};
    glReadPixels(x, kHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return uint32_t(rgba[3]) << 24 | uint32_t(rgba[0]) << 16 | uint32_t(rgba[1]) << 8 | rgba[2];
  }
  // The object made from the type, placed and shown; the owner deletes it.
  CGraphicalObject* Show(char const* type, int x, int y)
  {
    CString text;
    CGraphicalObject* object = sGraphics->CreateVisible2dObj(type, nullptr, false, text);
    object->Activate();
    object->MoveTo(CPoint<int>(x, y));
    return object;
  }
  void Hide(CGraphicalObject* object) { sGraphics->Delete2dObject(object, false); }

  static inline HWND sWindow = nullptr;
  static inline CTestSettings* sSettings = nullptr;
  static inline CGraphics* sGraphics = nullptr;
  static inline CRecordingLogger* sLogger = nullptr;
};

TEST_F(Interface2dOnDisplay, SampleTypesAreRegisteredWithTheirKeys)
{
  CSpriteType& button = Button();
  EXPECT_EQ(button.GetNoOfFrames(), 2u);
  EXPECT_EQ(button.GetDefaultClickSound(), CString("click"));
  EXPECT_TRUE(button.HasTransparenceCheck());
  EXPECT_NE(button.GetEffect(), nullptr);
  EXPECT_EQ(button.GetTechnique(), CString("up"));
  // Reference counted: no texture before an instance is active.
  EXPECT_EQ(button.GetTextureSize(), CVector2<int>(0, 0));
  CCorneredTileSpriteType& tile = Tile();
  EXPECT_EQ(tile.GetTextureSize(), CVector2<int>(64, 32));
  EXPECT_EQ(tile.GetBorderSize().x, 8);
  EXPECT_EQ(tile.GetBorderSize().y, 4);
  EXPECT_EQ(tile.GetSize().x, 130);
  EXPECT_EQ(tile.GetVertexCount(), 25 * 6);
}

TEST_F(Interface2dOnDisplay, TileFramesCountTheirRectangles)
{
  CCorneredTileSpriteType& tile = Tile();
  struct SCase
  {
    int width, height, rectangles;
  } const cases[] = {
    {130, 70, 25}, {200, 100, 36}, {50, 20, 4}, {64, 32, 4 + 1 + 1 + 1 + 1 + 1 + 1},
    {10000, 10000, 3333},  // past the scratch room: the rest are dropped
  };
  for (SCase const& c : cases)
  {
    tile.SetSize(CPoint<int>(c.width, c.height));
    tile.InitSprite(Device(), 0);
    EXPECT_EQ(tile.GetVertexCount(), c.rectangles * 6) << c.width << " x " << c.height;
  }
  // The top-left corner: x 0 to 8, y -1 to 4 (negated), u 0 to 0.125, v 0 to 5/32.
  tile.SetSize(CPoint<int>(130, 70));
  tile.InitSprite(Device(), 0);
  CSpriteVertex const* v = tile.GetVertices();
  EXPECT_FLOAT_EQ(v[0].x, 0.0f);
  EXPECT_FLOAT_EQ(v[0].y, -4.0f);
  EXPECT_FLOAT_EQ(v[0].v, 0.15625f);
  EXPECT_FLOAT_EQ(v[1].y, 1.0f);
  EXPECT_FLOAT_EQ(v[1].u, 0.0f);
  EXPECT_FLOAT_EQ(v[1].v, 0.0f);
  EXPECT_FLOAT_EQ(v[2].x, 8.0f);
  EXPECT_FLOAT_EQ(v[2].u, 0.125f);
  // Negative sizes become 0: only the corners, folded onto the origin.
  tile.SetSize(CPoint<int>(-5, -5));
  EXPECT_EQ(tile.GetSize().x, 0);
  tile.SetSize(CPoint<int>(130, 70));
  tile.InitSprite(Device(), 0);
}

TEST_F(Interface2dOnDisplay, BordersOfHalfTheFrameLeaveNoTilesOnThatAxis)
{
  struct SCase
  {
    int bx, by, rectangles;
  } const cases[] = {
    {32, 4, 4 + 2 * 4},      // no inner width: corners and the left and right edges
    {8, 16, 4 + 2 * 4 + 4},  // no inner height: corners, top and bottom edges, one middle row
    {40, 20, 4},             // neither: the corners alone
  };
  for (SCase const& c : cases)
  {
    CCorneredTileSpriteType type(*sGraphics);
    ReadText(type, "size = { x = 200 y = 100 } borderSize = { x = " + std::to_string(c.bx) +
                     " y = " + std::to_string(c.by) + " }");
    type.SetTextureSize(CVector2<int>(64, 32));
    type.InitSprite(Device(), 0);
    EXPECT_EQ(type.GetVertexCount(), c.rectangles * 6) << c.bx << ", " << c.by;
  }
}

TEST_F(Interface2dOnDisplay, DamagedTileSizesReadBoundedAndBuildFast)
{
  // Sizes, borders and frame counts beyond any texture read as their bounds with a warning;
  // a tile of one pixel over the largest size fills the vertices and stops there.
  struct SCase
  {
    char const* text;
    int warnings;
  } const cases[] = {
    {"size = { x = 2147483647 y = 2147483647 } borderSize = { x = 1 y = 1 }", 2},
    {"size = { x = 200 y = 100 } borderSize = { x = -2147483648 y = 2147483647 }", 2},
    {"size = { x = -7 y = 100 } borderSize = { x = 1 y = 1 } noOfFrames = 4294967295", 2},
  };
  for (SCase const& c : cases)
  {
    CCorneredTileSpriteType type(*sGraphics);
    CBlob blob;
    blob.Append(c.text, static_cast<unsigned long>(std::strlen(c.text)));
    CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
    type.Read(reader);
    EXPECT_EQ(reader.GetLexer()->GetWarningCount(), c.warnings) << c.text;
    for (int axis : {type.GetSize().x, type.GetSize().y, type.GetBorderSize().x, type.GetBorderSize().y})
    {
      EXPECT_GE(axis, 0) << c.text;
      EXPECT_LE(axis, 16384) << c.text;
    }
    type.SetTextureSize(CVector2<int>(4, 4));
    type.InitSprite(Device(), 1);
    EXPECT_LT(type.GetVertexCount(), CCorneredTileSpriteType::MAX_VERTICES) << c.text;
  }
  CCorneredTileSpriteType huge(*sGraphics);
  huge.SetSize(CPoint<int>(1 << 30, 1 << 30));
  EXPECT_EQ(huge.GetSize().x, 16384);
}

TEST_F(Interface2dOnDisplay, TileWindowsShowCornersEdgesAndCentreInPlace)
{
  // The sample tile: red corners, green top and bottom edges, yellow sides, a blue centre.
  CGraphicalObject* small = Show("GFX_tile_window", 10, 10);
  CGraphicalObject* large = Show("GFX_tile_window", 150, 100);
  large->SetSize(CVector2<short>(160, 120));
  DrawFrame();
  struct SProbe
  {
    int x, y;
    SRgb colour;
  } const probes[] = {
    {11, 11, {220, 40, 40}},    {138, 11, {220, 40, 40}},   {11, 78, {220, 40, 40}},  {138, 78, {220, 40, 40}},
    {70, 11, {40, 200, 40}},    {70, 78, {40, 200, 40}},    {12, 40, {230, 220, 40}}, {137, 40, {230, 220, 40}},
    {70, 40, {40, 60, 220}},    {151, 101, {220, 40, 40}},  {308, 218, {220, 40, 40}}, {230, 160, {40, 60, 220}},
  };
  for (SProbe const& p : probes)
  {
    SRgb got = Rgb(PixelAt(p.x, p.y));
    EXPECT_NEAR(got.r, p.colour.r, 8) << p.x << ", " << p.y;
    EXPECT_NEAR(got.g, p.colour.g, 8) << p.x << ", " << p.y;
    EXPECT_NEAR(got.b, p.colour.b, 8) << p.x << ", " << p.y;
  }
  EXPECT_EQ(Rgb(PixelAt(5, 40)).r, 0);  // left of the frame
  EXPECT_EQ(Rgb(PixelAt(145, 40)).r, 0);

  // State 2 draws through the effect's "down" technique: the same frame, darker.
  small->SetState(2);
  DrawFrame();
  SRgb down = Rgb(PixelAt(11, 11));
  EXPECT_NEAR(down.r, 220 * 3 / 4, 10);
  EXPECT_NEAR(down.g, 40 * 3 / 4, 10);
  Hide(small);
  Hide(large);
}

TEST_F(Interface2dOnDisplay, ButtonStatesPickTheirFrame)
{
  // The sample button: frame 0 orange, frame 1 cyan, each 32 x 32 with a transparent margin.
  CGraphicalObject* button = Show("GFX_sample_button", 40, 40);
  CSpriteType& type = Button();
  EXPECT_EQ(button->GetSize(), CVector2<short>(32, 32));
  struct SCase
  {
    unsigned short state;
    short superState;
    unsigned int frame;
  } const cases[] = {
    {1, -1, 0}, {2, -1, 1}, {0, -1, 1}, {3, -1, 0}, {2, 0, 0}, {1, 2, 1},
    // A frame past the sprite's last draws the last, never the texture beyond it.
    {1, 3, 1}, {1, 101, 1},
  };
  for (SCase const& c : cases)
  {
    button->SetState(c.state);
    button->SetSuperState(c.superState);
    DrawFrame();
    EXPECT_EQ(type.GetCurrentFrame(), c.frame) << c.state << " / " << c.superState;
    // The technique follows the state (down darkens), so only the hue tells the frame.
    SRgb centre = Rgb(PixelAt(40 + 16, 40 + 16));
    if (c.frame == 0)
      EXPECT_TRUE(centre.r > 150 && centre.b < 40) << c.state << " / " << c.superState << ": " << centre.r << " " << centre.g << " " << centre.b;
    else
      EXPECT_TRUE(centre.r < 40 && centre.b > 150) << c.state << " / " << c.superState << ": " << centre.r << " " << centre.g << " " << centre.b;
  }
  button->SetSuperState(-1);
  EXPECT_FLOAT_EQ(type.GetFrameStep(), 0.5f);
  EXPECT_EQ(Rgb(PixelAt(40 + 32 + 2, 40 + 16)).b, 0);  // the second frame is not drawn beside
  Hide(button);
}

TEST_F(Interface2dOnDisplay, RotationTurnsTheTextureWindow)
{
  CGraphicalObject* button = Show("GFX_sample_button", 0, 0);
  CSpriteType& type = Button();
  button->SetState(1);
  struct SCase
  {
    float rotation;
    float u, v;  // the bottom-left corner's
  } const cases[] = {{0, 0.0f, 1.0f}, {1, 0.0f, 0.0f}, {2, 0.5f, 0.0f}, {3, 0.5f, 1.0f}, {7, 0.0f, 1.0f}};
  for (SCase const& c : cases)
  {
    button->Rotate(c.rotation);
    DrawFrame();
    EXPECT_FLOAT_EQ(type.GetQuad()[0].u, c.u) << c.rotation;
    EXPECT_FLOAT_EQ(type.GetQuad()[0].v, c.v) << c.rotation;
  }
  button->Rotate(0);
  // A bottom cut raises the bottom edge and its texture row at the next computation.
  button->SetLowerRightCorner(0, 10);
  button->SetScale(2.0f);
  DrawFrame();
  EXPECT_FLOAT_EQ(type.GetQuad()[0].y, 10.0f);
  EXPECT_FLOAT_EQ(type.GetQuad()[0].v, 22.0f / 32.0f);
  button->SetLowerRightCorner(0, 0);
  button->SetScale(1.0f);
  DrawFrame();
  Hide(button);
}

TEST_F(Interface2dOnDisplay, PickingReadsTheFramesAlpha)
{
  CGraphicalObject* button = Show("GFX_sample_button", 0, 0);
  CSpriteType& type = Button();
  struct SCase
  {
    short x, y;
    unsigned short state;
    bool transparent;
  } const cases[] = {
    {-1, 0, 1, true},  {0, -1, 1, true},  {32, 5, 1, true},   // outside the frame
    {0, 0, 1, true},   {16, 16, 1, false}, {31, 16, 1, true},  // margin, inside, margin
    {16, 16, 2, false}, {16, 16, 0, false}, {1, 16, 2, true},
  };
  for (SCase const& c : cases)
    EXPECT_EQ(type.TransparenteAt(CVector2<short>(c.x, c.y), c.state), c.transparent)
      << c.x << ", " << c.y << " in state " << c.state;
  // The definition decided the check: the widgets cannot switch it off.
  type.TransparanceCheck(false);
  EXPECT_TRUE(type.HasTransparenceCheck());
  EXPECT_TRUE(type.IntersectAt(CVector2<unsigned short>(32, 32), CVector2<short>(0, 0), 1.0f));
  EXPECT_FALSE(type.IntersectAt(CVector2<unsigned short>(33, 10), CVector2<short>(0, 0), 1.0f));

  // DXT3: the nibbles of the first block alternate 0 and 15 along each row.
  auto* dxt3 = dynamic_cast<CSpriteType*>(sGraphics->GetSpriteType("GFX_dxt3_icon"));
  ASSERT_NE(dxt3, nullptr);
  dxt3->IncreaseReferenceCounter();
  EXPECT_TRUE(dxt3->TransparenteAt(CVector2<short>(0, 0), 1));
  EXPECT_FALSE(dxt3->TransparenteAt(CVector2<short>(1, 0), 1));
  EXPECT_TRUE(dxt3->TransparenteAt(CVector2<short>(2, 3), 1));
  EXPECT_FALSE(dxt3->TransparenteAt(CVector2<short>(5, 6), 1));  // second block row, opaque
  EXPECT_TRUE(dxt3->TransparenteAt(CVector2<short>(8, 0), 1));
  dxt3->DecreaseReferenceCounter();
  type.SetAllwaysTransparent();
  EXPECT_TRUE(type.TransparenteAt(CVector2<short>(16, 16), 1));
  Hide(button);
}

TEST_F(Interface2dOnDisplay, TexturesAreHeldWhileAnInstanceIsActive)
{
  CSpriteType& type = Button();
  CTextureHandler& textures = sGraphics->GetTextureHandler();
  CString file = type.GetTextureFile();
  CSprite* first = dynamic_cast<CSprite*>(type.Instantiate(CVector2<unsigned short>(kWidth, kHeight)));
  CSprite* second = dynamic_cast<CSprite*>(type.Instantiate(CVector2<unsigned short>(kWidth, kHeight)));
  // The icon type keeps the same file loaded for good: one hold of its own.
  int slot = textures.GetTextureNumber(file);
  int held = textures.GetCount(slot);
  type.DecreaseReferenceCounter();  // without an instance: nothing changes
  EXPECT_EQ(type.GetReferenceCounter(), 0);
  EXPECT_EQ(textures.GetCount(slot), held);
  first->Activate();
  first->Activate();
  second->Activate();
  EXPECT_EQ(type.GetReferenceCounter(), 2);
  EXPECT_EQ(textures.GetCount(slot), held + 2);
  first->Deactivate();
  EXPECT_NE(type.GetLoadedTexture(), nullptr);
  EXPECT_EQ(type.GetTextureSize(), CVector2<int>(64, 32));
  delete second;  // an active sprite gives its hold back when it goes
  EXPECT_EQ(type.GetReferenceCounter(), 0);
  EXPECT_EQ(type.GetLoadedTexture(), nullptr);
  EXPECT_EQ(type.GetTextureSize(), CVector2<int>(0, 0));
  EXPECT_EQ(textures.GetCount(slot), held);
  delete first;

  // A norefcount type holds its texture from its preparation on, whatever its instances do.
  auto* kept = dynamic_cast<CSpriteType*>(sGraphics->GetSpriteType("GFX_sample_icon"));
  ASSERT_NE(kept, nullptr);
  EXPECT_NE(kept->GetLoadedTexture(), nullptr);
  CSprite* icon = dynamic_cast<CSprite*>(kept->Instantiate(CVector2<unsigned short>(kWidth, kHeight)));
  icon->Activate();
  icon->Deactivate();
  EXPECT_NE(kept->GetLoadedTexture(), nullptr);
  EXPECT_EQ(kept->GetReferenceCounter(), 0);
  delete icon;
}

TEST_F(Interface2dOnDisplay, LinesDrawTheirPointsOnly)
{
  C2dLineObject* line = sGraphics->Create2dLineObject(nullptr);
  line->Activate();
  DrawFrame();
  EXPECT_EQ(PixelAt(100, 50), 0xFF000000u);  // empty: nothing drawn
  line->AddPoint(50, 50);
  line->AddPoint(250, 50);
  line->MoveTo(CPoint<int>(100, 100));  // the points stay where they are
  DrawFrame();
  int lit = 0;
  for (int y = 44; y <= 56; ++y)
    if (Rgb(PixelAt(150, y)).r > 200)
      ++lit;
  EXPECT_EQ(lit, 3);
  EXPECT_EQ(Rgb(PixelAt(150, 50)).g, 255);
  EXPECT_EQ(Rgb(PixelAt(40, 50)).r, 0);
  // Room for 500 points; the rest are ignored.
  line->RemovePoints();
  for (int i = 0; i < 600; ++i)
    line->AddPoint(i % 300, 200);
  EXPECT_EQ(line->GetPointCount(), C2dLineObject::MAX_POINTS);
  line->RemovePoints();
  line->AddPoint(10, 120);
  line->AddPoint(10, 180);
  line->SetColor(CColor(1, 0, 0, 1));
  DrawFrame();
  SRgb red = Rgb(PixelAt(10, 150));
  EXPECT_GT(red.r, 200);
  EXPECT_LT(red.g, 40);
  EXPECT_EQ(Rgb(PixelAt(150, 50)).r, 0);  // the first polyline is gone
  Hide(line);
  C2dPieChart* chart = sGraphics->Create2dPieChart(nullptr);
  EXPECT_TRUE(chart->GetSlices().IsEmpty());
  Hide(chart);
}

TEST_F(Interface2dOnDisplay, GeometryLayoutsFollowWhatTheCallerGives)
{
  CArray<CVector3<float>> positions, normals;
  for (int i = 0; i < 6; ++i)
  {
    positions.Add(CVector3<float>(float(i), float(i % 2), 0));
    normals.Add(CVector3<float>(0, 0, -1));
  }
  CArray<CArray<CVector2<float>>> coordinates;
  for (int i = 0; i < 6; ++i)
  {
    CArray<CVector2<float>> sets;
    sets.Add(CVector2<float>(0.5f, 0.5f));
    sets.Add(CVector2<float>(0.25f, 0.25f));
    coordinates.Add(sets);
  }
  CTextureHandler& textures = sGraphics->GetTextureHandler();
  int tile = textures.GetTextureNumber("gfx/interface/tile_64x32.tga");
  ASSERT_GE(tile, 0);
  struct SCase
  {
    char const* first;
    char const* second;
    int colour;
    bool withCoordinates;
    int fvf, stride;
    int texture;  // -1, or the tile's number
  } const cases[] = {
    {"", "gfx/interface/tile_64x32.tga", int(0xFF808080u), true, 0x152, 36, 1},
    {"", "gfx/interface/tile_64x32.tga", 0, true, 0x52, 28, -1},
    {"", "", int(0xFF00FF00u), false, 0x52, 28, -1},
    {"gfx/interface/tile_64x32.tga", "", 0, true, 0x112, 32, 1},
    {"gfx/interface/tile_64x32.tga", "gfx/interface/tile_64x32.tga", 0, true, 0x112, 40, 1},
  };
  for (SCase const& c : cases)
  {
    CTriangleListPrimitive* list = sGraphics->AddTriangleList(positions, normals, CMatrix4<float>(), c.colour, c.first,
                                                              c.second, c.withCoordinates ? &coordinates : nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetFormat(), c.fvf) << c.first << " / " << c.second << " / " << c.colour;
    EXPECT_EQ(list->GetStride(), c.stride) << c.first << " / " << c.second << " / " << c.colour;
    EXPECT_EQ(list->GetTextureNumber(), c.texture == 1 ? tile : -1);
    EXPECT_EQ(list->GetVertexCount(), 6);
    delete list;
  }

  CArray<CVector2<float>> uvs;
  for (int i = 0; i < 6; ++i)
    uvs.Add(CVector2<float>(0.1f * i, 0.2f));
  CTriangleStripPrimitive* strip = sGraphics->AddTriangleStrip(positions, uvs, CMatrix4<float>(), CArray<int>());
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->GetFormat(), 0x12);
  EXPECT_EQ(strip->GetStride(), 32);
  void* data = nullptr;
  ASSERT_EQ(strip->GetVertexBuffer()->Lock(0, 0, &data, D3DLOCK_READONLY), 0);
  for (int i = 0; i < 6; ++i)
  {
    float vertex[8];
    std::memcpy(vertex, static_cast<char*>(data) + i * 32, sizeof vertex);
    EXPECT_FLOAT_EQ(vertex[0], float(i));
    EXPECT_FLOAT_EQ(vertex[3], 1.0f);
    EXPECT_FLOAT_EQ(vertex[4], 1.0f);
    EXPECT_FLOAT_EQ(vertex[5], 1.0f);
    EXPECT_FLOAT_EQ(vertex[6], 0.1f * i);
  }
  strip->GetVertexBuffer()->Unlock();
  delete strip;
  CArray<int> colours;
  for (int i = 0; i < 6; ++i)
    colours.Add(int(0xFF0000FFu));
  strip = sGraphics->AddTriangleStrip(positions, uvs, CMatrix4<float>(), colours);
  EXPECT_EQ(strip->GetFormat(), 0x152);
  delete strip;
  CArray<CVector2<float>> none;
  strip = sGraphics->AddTriangleStrip(positions, none, CMatrix4<float>(), colours);
  EXPECT_EQ(strip->GetFormat(), 0x52);
  EXPECT_EQ(strip->GetStride(), 28);
  delete strip;

  // Refused: fewer than four positions, or fewer coordinates than positions.
  sLogger->lines.clear();
  CArray<CVector3<float>> three;
  for (int i = 0; i < 3; ++i)
    three.Add(positions[i]);
  EXPECT_EQ(sGraphics->AddTriangleStrip(three, uvs, CMatrix4<float>(), CArray<int>()), nullptr);
  CArray<CVector2<float>> short2;
  short2.Add(CVector2<float>(0, 0));
  EXPECT_EQ(sGraphics->AddTriangleStrip(positions, short2, CMatrix4<float>(), CArray<int>()), nullptr);
  EXPECT_EQ(sLogger->lines.size(), 2u);
}
