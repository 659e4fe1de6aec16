// Bitmap fonts, text sprites and rising map texts on a real window under the virtual display.
// A fixture font (a descriptor written here in the positional layout, a white page, letters of
// 10 pixels) makes the layout arithmetic exact; the sample font of data/gfx/fonts shows real
// glyphs. The data folder is a temporary one linking the sample's folders beside the fixture.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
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
#include "engine/graphics/animatedmaptext.h"
#include "engine/graphics/bitmapfont.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/graphicsset.h"
#include "engine/graphics/textblock.h"
#include "engine/graphics/textsprite.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/device.h"
#include "platform/d3d9/prefs.h"
#include "platform/d3dxmath/d3dxmath.h"
#include "platform/shell/sdlbackend.h"
#include "platform/win32/debug.h"
#include "platform/win32/window.h"

namespace
{
using namespace Windows;
namespace fs = std::filesystem;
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

class CRecordingLogger : public CLogger
{
public:
  void Log(int, CString const&, int, CString const& text) override { lines.push_back(text.GetStdString()); }
  bool Has(std::string const& part) const
  {
    return std::any_of(lines.begin(), lines.end(), [&](std::string const& l) { return l.find(part) != std::string::npos; });
  }
  std::vector<std::string> lines;
};

std::string ReadAll(std::string const& path)
{
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void ReadText(CPersistent& object, std::string const& text)
{
  CBlob blob;
  blob.Append(text.data(), static_cast<unsigned long>(text.size()));
  CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
  object.Read(reader);
  EXPECT_TRUE(reader.IsOk()) << reader.GetErrors().GetStdString();
}

// The fixture's descriptor: the two header lines, a space of 5, letters of 10 (8 x 8 cells,
// offsets 1 and 1), a code out of range, one kerning line (A V -2), kerning for a code without
// a glyph and 258 pairs for "z".
void WriteFixture(fs::path const& folder)
{
  std::ofstream fnt(folder / "fixture.fnt");
  fnt << "info face=\"Fixture\" size=10 bold=0 italic=0 charset=ANSI unicode=0 stretchH=100 smooth=1 "
         "padding=0,0,0,0 spacing=1,1\n"
      << "common lineHeight=10 base=8 scaleW=64 scaleH=64 pages=1\n"
      << "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0\n";
  std::string letters = "abcdefghijklmnopqrstuvwxyzAV@$";
  for (char c : letters)
    fnt << "char id=" << int(c) << " x=0 y=0 width=8 height=8 xoffset=1 yoffset=1 xadvance=10 page=0\n";
  fnt << "char id=300 x=0 y=0 width=8 height=8 xoffset=1 yoffset=1 xadvance=10 page=0\n";
  fnt << "kerning first=65 second=86 amount=-2\n";
  fnt << "kerning first=66 second=65 amount=1\n";
  for (int i = 0; i < 258; ++i)
    fnt << "kerning first=122 second=" << (i % 200) << " amount=1\n";
  std::ofstream tga(folder / "fixture.tga", std::ios::binary);
  uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 64, 0, 64, 0, 32, 0x28};
  tga.write(reinterpret_cast<char const*>(header), sizeof header);
  for (int i = 0; i < 64 * 64; ++i)
    tga.write("\xFF\xFF\xFF\xFF", 4);
}

struct SBox
{
  int left, top, right, bottom;
  bool Empty() const { return left > right; }
};
} // namespace

class BitmapFontOnDisplay : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    Halvik::setLayerLogPath(TEST_BINARY_DIR "/qldx-bitmapfont.txt");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    Halvik::Prefs::me().setDefaultsFilename(PROJECT_SOURCE_DIR "/platform/d3d9/defaults.plist");
    Halvik::Prefs::me().setUserPreferencesFilename(TEST_BINARY_DIR "/no-such-preferences.plist");
    Halvik::InstallWindowBackend(&Backend());
    // The sample's folders linked beside the fixture font.
    fs::path const data = TEST_BINARY_DIR "/bitmapfont-data";
    fs::remove_all(data);
    fs::create_directories(data / "gfx" / "fonts");
    fs::path const sample = PROJECT_SOURCE_DIR "/data";
    fs::create_directory_symlink(sample / "interface", data / "interface");
    for (char const* folder : {"FX", "interface", "test"})
      fs::create_directory_symlink(sample / "gfx" / folder, data / "gfx" / folder);
    for (char const* file : {"dejavu16.fnt", "dejavu16.tga"})
      fs::create_symlink(sample / "gfx" / "fonts" / file, data / "gfx" / "fonts" / file);
    WriteFixture(data / "gfx" / "fonts");
    fs::current_path(data);
    CSystem::SetInstance(new CMSWIN_DX_System);
    sLogger = new CRecordingLogger();
    CLogger::SetInstance(sLogger);
    sWindow = CreateWindowExA(0, "test", "Bitmap font test", WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr,
                              nullptr, nullptr);
    ASSERT_NE(sWindow, nullptr);
    sSettings = new CTestSettings();
    sGraphics = new CGraphics(sWindow, *sSettings);
    CReader reader(new CTextLexer(CString("interface/bitmapfonts.gfx")), "UNNAMED_SESSION");
    sGraphics->Read(reader);
    ASSERT_TRUE(reader.IsOk()) << reader.GetErrors().GetStdString();
    sGraphics->InitGraphics();
    sFixture = new CBitmapFont(*sGraphics);
    ReadText(*sFixture, "name = \"Fixture\" fontName = \"fixture\" color = 4294967295");
  }
  static void TearDownTestSuite()
  {
    delete sFixture;
    sFixture = nullptr;
    delete sGraphics;
    sGraphics = nullptr;
    delete sSettings;
    CLogger::SetInstance(nullptr);
    DestroyWindow(sWindow);
    Halvik::InstallWindowBackend(nullptr);
    CSystem::Destroy();
  }
  static Halvik::CSdlWindowBackend& Backend()
  {
    static Halvik::CSdlWindowBackend backend{std::function<void(const SDL_Event&)>()};
    return backend;
  }
  IDirect3DDevice9* Device() { return sGraphics->GetDevice(); }
  CBitmapFont& Sample() { return *dynamic_cast<CBitmapFont*>(sGraphics->GetFont("Sample_BitmapFont")); }
  // A frame whose transforms map the fonts' screen frame (origin at the centre, y up) to pixels.
  void BeginScreenFrame()
  {
    Device()->BeginScene();
    Device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    D3DXMATRIX identity, projection;
    D3DXMatrixIdentity(&identity);
    D3DXMatrixOrthoLH(&projection, float(kWidth), float(kHeight), -2.0f, 2.0f);
    Device()->SetTransform(D3DTS_WORLD, &identity);
    Device()->SetTransform(D3DTS_VIEW, &identity);
    Device()->SetTransform(D3DTS_PROJECTION, &projection);
    Device()->SetRenderState(D3DRS_ZENABLE, 0);
    Device()->SetRenderState(D3DRS_LIGHTING, 0);
    Device()->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  }
  void EndFrame() { Device()->EndScene(); }
  std::vector<uint8_t> const& ReadScreen()
  {
    auto* imp = static_cast<Halvik::IDirect3DDeviceImp*>(Device());
    Halvik::EnsureCurrentContext(imp->Context());
    glFinish();
    static std::vector<uint8_t> pixels(kWidth * kHeight * 4);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  }
  // The red, green and blue of a pixel counted from the top-left.
  std::array<int, 3> PixelAt(int x, int y)
  {
    std::vector<uint8_t> const& p = ReadScreen();
    uint8_t const* q = p.data() + ((kHeight - 1 - y) * kWidth + x) * 4;
    return {q[0], q[1], q[2]};
  }
  // The box around every pixel brighter than dark grey.
  SBox LitBox()
  {
    std::vector<uint8_t> const& p = ReadScreen();
    SBox box{kWidth, kHeight, -1, -1};
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
      {
        uint8_t const* q = p.data() + ((kHeight - 1 - y) * kWidth + x) * 4;
        if (q[0] > 64 || q[1] > 64 || q[2] > 64)
        {
          box.left = std::min(box.left, x), box.top = std::min(box.top, y);
          box.right = std::max(box.right, x), box.bottom = std::max(box.bottom, y);
        }
      }
    return box;
  }

  static inline HWND sWindow = nullptr;
  static inline CTestSettings* sSettings = nullptr;
  static inline CGraphics* sGraphics = nullptr;
  static inline CRecordingLogger* sLogger = nullptr;
  static inline CBitmapFont* sFixture = nullptr;
};

TEST_F(BitmapFontOnDisplay, DescriptorIsReadByPositionAndBadEntriesAreSkipped)
{
  CBitmapFont& f = *sFixture;
  EXPECT_EQ(f.GetLineHeight(), 10);
  EXPECT_EQ(f.GetPageSize(), CVector2<int>(64, 64));
  ASSERT_NE(f.GetGlyph('a'), nullptr);
  EXPECT_EQ(f.GetGlyph('a')->advance, 10);
  EXPECT_EQ(f.GetGlyph('a')->yOffset, 1);
  EXPECT_TRUE(f.GetGlyph(' ')->IsSeparator());
  EXPECT_EQ(f.GetGlyph('B'), nullptr);
  ASSERT_EQ(f.GetGlyph('A')->kerning.size(), 1u);
  EXPECT_EQ(f.GetGlyph('A')->KerningWith('V'), -2);
  EXPECT_EQ(f.GetWidthOfString("AV"), 18);
  // 258 pairs for "z": the table keeps 256.
  EXPECT_EQ(f.GetGlyph('z')->kerning.size(), 256u);
  EXPECT_TRUE(sLogger->Has("glyph code outside 0 to 255: 300"));
  EXPECT_TRUE(sLogger->Has("kerning for a code without a glyph: 66"));
  EXPECT_TRUE(sLogger->Has("kerning pair beyond 256 for code 122"));

  // The sample font: every Latin-1 code from 32 on, the line height of the face.
  CBitmapFont& sample = Sample();
  EXPECT_EQ(sample.GetLineHeight(), 19);
  // Heights for the edit boxes' rows: a line, and a text's lines, each of the line height.
  EXPECT_EQ(sample.GetHeight(), 19);
  EXPECT_EQ(sample.GetHeightOfString("Vardholm"), 19);
  EXPECT_EQ(sample.GetHeightOfString("two\nlines"), 38);
  EXPECT_EQ(sample.GetHeightOfString(""), 0);
  EXPECT_NE(sample.GetGlyph('A'), nullptr);
  EXPECT_NE(sample.GetGlyph(0xE9), nullptr);
  EXPECT_GE(sample.GetFontTexture(), 0);
  EXPECT_EQ(sample.GetPageSize(), CVector2<int>(256, 256));
  EXPECT_EQ(CBitmapFont::GetNumColorCodes(), 5);
  // Device fonts first, then bitmap fonts.
  EXPECT_NE(dynamic_cast<CBitmapFont*>(sGraphics->GetFont("AnimatedMapText")), nullptr);

  // A missing descriptor: no glyphs, line height 0.
  CBitmapFont missing(*sGraphics);
  ReadText(missing, "name = \"Missing\" fontName = \"no_such_font\"");
  EXPECT_EQ(missing.GetLineHeight(), 0);
  EXPECT_EQ(missing.GetHeight(), 0);
  EXPECT_EQ(missing.GetGlyph('a'), nullptr);
  EXPECT_EQ(missing.GetWidthOfString("abc"), 0);
}

TEST_F(BitmapFontOnDisplay, ColourCodesMeasureAsTheWordAlone)
{
  CBitmapFont& f = *sFixture;
  EXPECT_EQ(f.GetWidthOfString("\xA7Rred"), f.GetWidthOfString("red"));
  EXPECT_EQ(f.GetWidthOfString("\xA7Qred"), f.GetWidthOfString("red"));
  struct SCase
  {
    char const* text;
    int width;
  } const cases[] = {
    {"abc", 30},        {"ab cd", 45},        {"abcd\nab", 40}, {"@SWEab", 24 + 20},
    {"\xA4" "ab", 36}, {"ab\rcd", 40},       {"", 0},          {"\xA7", 0},
    // A flag needs its three tag bytes: a shorter tail is measured as glyphs.
    {"@VAR", 24},       {"@V", 20},           {"ab@", 30},      {"ab@cd", 50},
    {"\xA7G", 0},
  };
  for (SCase const& c : cases)
    EXPECT_EQ(f.GetWidthOfString(c.text), c.width) << c.text;
  EXPECT_EQ(f.GetPaddingWidth(), 0);  // the fixture has no "O"
  EXPECT_GT(Sample().GetPaddingWidth(), 0);
}

TEST_F(BitmapFontOnDisplay, BoxesWrapAtTheirWidthAndCutTextsWithDots)
{
  CBitmapFont& f = *sFixture;
  CVector2<unsigned int> border(0, 0);
  CVector2<short> size, defaultSize;
  std::string longText;
  for (int i = 0; i < 20; ++i)
    longText += "aaaa ";
  f.GetActualRequiredSize(CString(longText), 0, 0, border, defaultSize);
  f.GetActualRequiredSize(CString(longText), 320, 0, border, size);
  EXPECT_EQ(defaultSize, size);  // a maximum width of 0 means 320
  f.GetActualRequiredSize("aaaa aaaa", 200, 0, border, size);
  EXPECT_EQ(size, CVector2<short>(85, 10));
  CVector2<unsigned int> framed(3, 2);
  f.GetActualRequiredSize("aaaa aaaa\naa", 200, 0, framed, size);
  EXPECT_EQ(size, CVector2<short>(85 + 6, 20 + 4));

  struct SCase
  {
    char const* text;
    int width, height;
    char const* fitted;
  } const cases[] = {
    {"aaaa aaaa aaaa", 50, 20, "aaaa a ..."},      // three lines in two: cut where the third begins
    {"aaaa aaaa", 50, 20, "aaaa aaaa"},            // fits
    {"aaaaaaa", 20, 10, ".."},                     // a cut before the fourth byte: only the dots that fit
    {"aa\naa\naa", 100, 20, "a ..."},               // line feeds count as lines
    {"\xA7Raaaa aaaa aaaa", 50, 20, "\xA7Raaaa a ..."},
  };
  for (SCase const& c : cases)
  {
    CString fitted;
    f.GetRequiredSize(c.text, fitted, c.width, c.height, border);
    EXPECT_EQ(fitted.GetStdString(), std::string(c.fitted)) << c.text;
  }
}

TEST_F(BitmapFontOnDisplay, ColoursKeepTheirBytesAndOneLevelBack)
{
  CBitmapFont& f = *sFixture;
  f.SetColor(CColor(1.0f, 0.5f, 0.0f, 1.0f));
  CColor c = f.GetColor();
  EXPECT_FLOAT_EQ(c.GetRed(), 1.0f);
  EXPECT_FLOAT_EQ(c.GetGreen(), 127.0f / 255.0f);
  EXPECT_FLOAT_EQ(c.GetBlue(), 0.0f);
  EXPECT_FLOAT_EQ(c.GetAlpha(), 1.0f);
  EXPECT_EQ(f.GetD3dColor(), 0xFFFF7F00u);
  f.ResetColor();
  EXPECT_EQ(f.GetD3dColor(), 0xFFFFFFFFu);
}

TEST_F(BitmapFontOnDisplay, ScreenTextsAreLaidOutOnceAndThenComeFromTheCache)
{
  CBitmapFont& f = *sFixture;
  f.OnLostDevice();
  CVector2<int> screen;
  CRect<int> rect(20, 30, 200, 40);
  BeginScreenFrame();
  for (char const* nothing : {"", " ", "  "})
  {
    f.RenderToScreen(nothing, FONT_FORMAT_LEFT, GUI_UPPER_LEFT, rect, CVector2<int>(0, 0), screen);
    EXPECT_FALSE(f.GetLastScreenStats().laidOut) << '"' << nothing << '"';
  }
  EXPECT_EQ(screen, CVector2<int>(kWidth, kHeight));
  f.RenderToScreen("   ", FONT_FORMAT_LEFT, GUI_UPPER_LEFT, rect, CVector2<int>(0, 0), screen);
  EXPECT_TRUE(f.GetLastScreenStats().laidOut);
  EXPECT_EQ(f.GetLastScreenStats().vertices, 0);
  EXPECT_FALSE(f.GetLastScreenStats().cached);

  // Twice the same text and rectangle: the second time one draw from the cache, in the colour
  // of the first even though the colour changed.
  f.RenderToScreen("\xA7Raaa", FONT_FORMAT_LEFT, GUI_UPPER_LEFT, rect, CVector2<int>(0, 0), screen);
  EXPECT_TRUE(f.GetLastScreenStats().laidOut);
  EXPECT_EQ(f.GetLastScreenStats().vertices, 18);
  EXPECT_TRUE(f.GetLastScreenStats().cached);
  EndFrame();
  // The glyphs of the upper-left rectangle at (20, 30), one pixel in from the offsets, in R.
  std::array<int, 3> red = PixelAt(20 + 1 + 3, 30 + 1 + 3);
  EXPECT_GT(red[0], 200);
  EXPECT_LT(red[1], 80);
  SBox box = LitBox();
  EXPECT_EQ(box.left, 21);
  EXPECT_EQ(box.top, 31);
  EXPECT_EQ(box.right, 20 + 20 + 1 + 8 - 1);
  EXPECT_EQ(box.bottom, 38);

  f.SetColor(CColor(0.0f, 1.0f, 0.0f, 1.0f));
  BeginScreenFrame();
  f.RenderToScreen("\xA7Raaa", FONT_FORMAT_LEFT, GUI_UPPER_LEFT, rect, CVector2<int>(0, 0), screen);
  EndFrame();
  EXPECT_TRUE(f.GetLastScreenStats().cacheHit);
  EXPECT_EQ(f.GetLastScreenStats().drawCalls, 1);
  EXPECT_GT(PixelAt(24, 34)[0], 200);
  // Without a colour code the running colour is the font's: green.
  BeginScreenFrame();
  f.RenderToScreen("aaa", FONT_FORMAT_LEFT, GUI_UPPER_LEFT, rect, CVector2<int>(0, 0), screen);
  EndFrame();
  EXPECT_FALSE(f.GetLastScreenStats().cacheHit);
  EXPECT_GT(PixelAt(24, 34)[1], 200);
  EXPECT_LT(PixelAt(24, 34)[0], 80);
  f.ResetColor();

  // Flags and icons are drawn in pieces and never cached.
  for (char const* marked : {"@SWEaaa", "\xA4" "aaa"})
  {
    BeginScreenFrame();
    f.RenderToScreen(marked, FONT_FORMAT_LEFT, GUI_UPPER_LEFT, rect, CVector2<int>(0, 0), screen);
    f.RenderToScreen(marked, FONT_FORMAT_LEFT, GUI_UPPER_LEFT, rect, CVector2<int>(0, 0), screen);
    EndFrame();
    EXPECT_FALSE(f.GetLastScreenStats().cacheHit) << marked;
    EXPECT_FALSE(f.GetLastScreenStats().cached) << marked;
  }

  // A lost device empties the cache; the next draw lays out again.
  EXPECT_NE(f.GetCacheKey(0), 0u);
  f.OnLostDevice();
  for (int slot = 0; slot < CBitmapFont::CACHE_SLOTS; ++slot)
    EXPECT_EQ(f.GetCacheKey(slot), 0u);
  BeginScreenFrame();
  f.RenderToScreen("\xA7Raaa", FONT_FORMAT_LEFT, GUI_UPPER_LEFT, rect, CVector2<int>(0, 0), screen);
  EndFrame();
  EXPECT_TRUE(f.GetLastScreenStats().laidOut);
  EXPECT_FALSE(f.GetLastScreenStats().cacheHit);
}

TEST_F(BitmapFontOnDisplay, CentredLinesShareTheCentreOfTheFirst)
{
  CBitmapFont& f = *sFixture;
  std::string laidOut;
  std::vector<int> widths;
  CRect<int> rect(0, 0, 300, 100);
  ASSERT_TRUE(f.LayoutForScreen("aaaaaaaaaa\naaaaaa\naaaaaaaa", rect, CVector2<int>(0, 0), laidOut, widths));
  ASSERT_GE(widths.size(), 3u);
  EXPECT_EQ(widths[0], 100);
  EXPECT_EQ(widths[1], 60);
  EXPECT_EQ(widths[2], 80);
  std::vector<SBitmapVertexColor> vertices;
  bool cacheable = true;
  f.BuildScreenVertices(laidOut, widths, FONT_FORMAT_CENTRE, GUI_UPPER_LEFT, rect, CVector2<int>(0, 0), vertices,
                        cacheable, false);
  ASSERT_EQ(vertices.size(), 24u * 6);
  // The first vertex of each line's first glyph is its left edge plus the x offset of 1.
  float start0 = vertices[0].x - 1.0f, start1 = vertices[10 * 6].x - 1.0f, start2 = vertices[16 * 6].x - 1.0f;
  EXPECT_FLOAT_EQ(start1 - start0, 20.0f);
  EXPECT_FLOAT_EQ(start2 - start0, 10.0f);
  EXPECT_TRUE(cacheable);

  // Words wrap at the rectangle; a word longer than 50 pixels breaks where it reaches the edge.
  ASSERT_TRUE(f.LayoutForScreen("aaaa aaaa aaaa", CRect<int>(0, 0, 100, 40), CVector2<int>(0, 0), laidOut, widths));
  EXPECT_EQ(laidOut, "aaaa aaaa \naaaa");
  ASSERT_TRUE(f.LayoutForScreen("aa aaaaaaaaaaaa", CRect<int>(0, 0, 100, 40), CVector2<int>(0, 0), laidOut, widths));
  EXPECT_EQ(laidOut, "aa \naaaaaaaa\naaaa");
}

TEST_F(BitmapFontOnDisplay, OversizedTextsStayInsideTheWorkingBuffers)
{
  CBitmapFont& f = *sFixture;
  std::string laidOut;
  std::vector<int> widths;
  struct SCase
  {
    std::string text;
  } const cases[] = {
    {std::string(5000, 'a')},                   // one word far beyond 256 bytes
    {[] { std::string s; for (int i = 0; i < 600; ++i) s += "a "; return s; }()},
    {std::string(2000, '\n')},                  // breaks beyond the 55 a layout takes
    {[] { std::string s; for (int i = 0; i < 400; ++i) s += "\xA7R@SWE"; return s; }()},
  };
  CVector2<int> screen;
  for (SCase const& c : cases)
  {
    ASSERT_TRUE(f.LayoutForScreen(CString(c.text), CRect<int>(0, 0, 120, 40), CVector2<int>(0, 0), laidOut, widths));
    EXPECT_LE(laidOut.size(), std::size_t(CBitmapFont::MAX_LAID_OUT));
    EXPECT_LE(widths.size(), std::size_t(CBitmapFont::MAX_BREAKS + 3));
    BeginScreenFrame();
    f.RenderToScreen(CString(c.text), FONT_FORMAT_CENTRE, GUI_UPPER_LEFT, CRect<int>(0, 0, 120, 40),
                     CVector2<int>(0, 0), screen);
    EndFrame();
    CVector3<float> o(0, 0, 0), up(0, 1, 0), right(1, 0, 0);
    std::vector<SBitmapVertex> room(c.text.size() * 6 + 6);
    EXPECT_LE(f.FillVertexBuffer(room.data(), CString(c.text), o, up, right, 1.0f), int(c.text.size() * 6));
    CVector2<unsigned int> border(2, 2);
    CString fitted;
    f.GetRequiredSize(CString(c.text), fitted, 100, 30, border);
    EXPECT_LE(fitted.GetSize(), int(c.text.size()));
  }
}

TEST_F(BitmapFontOnDisplay, CallerBuffersGetSixVerticesAGlyphCentredOnThePosition)
{
  CBitmapFont& f = *sFixture;
  CVector3<float> position(100, 5, 50), up(0, 1, 0), right(1, 0, 0);
  SBitmapVertex v[6 * 16];
  EXPECT_EQ(f.FillVertexBuffer(v, "", position, up, right, 1.0f), 0);
  EXPECT_EQ(f.FillVertexBuffer(v, "ab c", position, up, right, 20.0f), 18);
  // Scale 20 makes a pixel one unit: the line of 35 starts 17 left of the position, one line
  // up, the first glyph's bottom-left at (x offset 1, height 10 - 1 - 8).
  EXPECT_FLOAT_EQ(v[0].x, 100.0f - 17.0f + 1.0f);
  EXPECT_FLOAT_EQ(v[0].y, 5.0f + 1.0f);
  EXPECT_FLOAT_EQ(v[2].y, 5.0f + 9.0f);
  EXPECT_FLOAT_EQ(v[0].z, 50.0f);
  EXPECT_FLOAT_EQ(v[1].u, 8.0f / 64.0f);
  // Markup is not interpreted: the section sign has no glyph, "R" has none either.
  EXPECT_EQ(f.FillVertexBuffer(v, "\xA7Rab", position, up, right, 1.0f), 12);
}

TEST_F(BitmapFontOnDisplay, WorldLabelsDrawOneLineCentredOnTheWidest)
{
  CBitmapFont& f = *sFixture;
  BeginScreenFrame();
  // Scale 20: one unit a pixel; the label "aaaa\naa" is one line of six glyphs from -20.
  f.Render3d("aaaa\naa", FONT_FORMAT_CENTRE, 320, CVector3<float>(0, 0, 0), CVector3<float>(0, 1, 0),
             CVector3<float>(1, 0, 0), 20.0f, 1.0f);
  EndFrame();
  SBox box = LitBox();
  ASSERT_FALSE(box.Empty());
  EXPECT_EQ(box.left, kWidth / 2 - 20 + 1);
  EXPECT_EQ(box.right, kWidth / 2 - 20 + 50 + 1 + 8 - 1);
  EXPECT_EQ(box.bottom - box.top, 7);  // one line of 8-pixel glyphs
  EXPECT_EQ(box.top, kHeight / 2 - (CBitmapFont::nYPosition - 1));
  // Opacity 0 draws nothing visible.
  BeginScreenFrame();
  f.Render3d("aaaa", FONT_FORMAT_LEFT, 0, CVector3<float>(0, 0, 0), CVector3<float>(0, 1, 0),
             CVector3<float>(1, 0, 0), 20.0f, 0.0f);
  EndFrame();
  EXPECT_TRUE(LitBox().Empty());
}

TEST_F(BitmapFontOnDisplay, TextTexturesHoldTheTextInTheirBox)
{
  CBitmapFont& f = *sFixture;
  CVector2<int> textureSize, size(0, 0);
  CVector2<unsigned int> border(4, 4);
  IDirect3DTexture9* texture = f.RenderToTexture(nullptr, textureSize, size, "aaa aa", nullptr, 0, 0, border,
                                                 FONT_FORMAT_LEFT, false, 1, true);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(size, CVector2<int>(55 + 8, 10 + 8));
  EXPECT_EQ(textureSize, CVector2<int>(64, 32));
  IDirect3DTexture9* again = f.RenderToTexture(texture, textureSize, size, "aaa aa", nullptr, 0, 0, border,
                                               FONT_FORMAT_LEFT, false, 1, true);
  EXPECT_EQ(again, texture);
  // A fixed box of 200 x 40 keeps its size less the border.
  again = f.RenderToTexture(again, textureSize, size, "aaa", nullptr, 200, 40, border, FONT_FORMAT_CENTRE, true, 1,
                            false);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(size, CVector2<int>(196, 36));
  EXPECT_EQ(textureSize, CVector2<int>(256, 64));
  again->Release();
  // An empty text without a background gives no texture.
  EXPECT_EQ(f.RenderToTexture(nullptr, textureSize, size, "", nullptr, 0, 0, border, FONT_FORMAT_LEFT, false, 1,
                              true),
            nullptr);
}

class TextSpriteOnDisplay : public BitmapFontOnDisplay
{
protected:
  CTextSprite* MakeSprite(char const* type = "GFX_sample_label")
  {
    auto* textType = dynamic_cast<CTextSpriteType*>(sGraphics->GetSpriteType(type));
    EXPECT_NE(textType, nullptr);
    return dynamic_cast<CTextSprite*>(textType->Instantiate(CVector2<unsigned short>(kWidth, kHeight)));
  }
  void DrawFrame()
  {
    sGraphics->BeginScene(false);
    Device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    sGraphics->Render2dObjectsToScreen(false);
    sGraphics->EndScene();
  }
};

TEST_F(TextSpriteOnDisplay, TextSetWhileInactiveRendersOnceAtActivation)
{
  CTextSprite* sprite = MakeSprite();
  CVector2<unsigned int> border(8, 4);
  sprite->SetText(sGraphics, "first", "Sample_BitmapFont", "", 0, 0, border, FONT_FORMAT_LEFT, false);
  sprite->SetText(sGraphics, "second", "Sample_BitmapFont", "", 0, 0, border, FONT_FORMAT_LEFT, false);
  EXPECT_EQ(sprite->GetRenderCount(), 0);
  EXPECT_EQ(sprite->GetTextTexture(), nullptr);
  sprite->Activate();
  EXPECT_EQ(sprite->GetRenderCount(), 1);
  EXPECT_EQ(sprite->GetText(), CString("second"));
  ASSERT_NE(sprite->GetTextTexture(), nullptr);
  EXPECT_EQ(sprite->GetBackgroundName(), CString("gfx/interface/tile_64x32.tga"));
  EXPECT_NE(sprite->GetBackgroundTexture(), nullptr);
  // The same background again keeps its texture without reloading.
  IDirect3DTexture9* background = sprite->GetBackgroundTexture();
  sprite->SetText(sGraphics, "third", "Sample_BitmapFont", "", 0, 0, border, FONT_FORMAT_LEFT, false);
  EXPECT_EQ(sprite->GetBackgroundTexture(), background);
  EXPECT_EQ(sprite->GetRenderCount(), 2);
  // Deactivation gives both textures back; activation renders again.
  sprite->Deactivate();
  EXPECT_EQ(sprite->GetTextTexture(), nullptr);
  EXPECT_EQ(sprite->GetBackgroundTexture(), nullptr);
  EXPECT_EQ(sGraphics->GetTextureHandler().GetTextureNumber("gfx/interface/tile_64x32.tga"), -1);
  sprite->Activate();
  EXPECT_EQ(sprite->GetRenderCount(), 3);
  // A lost device drops the text texture; the reset renders it again.
  sprite->OnLostDevice();
  EXPECT_EQ(sprite->GetTextTexture(), nullptr);
  sprite->OnResetDevice();
  EXPECT_NE(sprite->GetTextTexture(), nullptr);
  delete sprite;
  EXPECT_EQ(sGraphics->GetTextureHandler().GetTextureNumber("gfx/interface/tile_64x32.tga"), -1);
}

TEST_F(TextSpriteOnDisplay, CutsMoveTheQuadAndPickingIsStrict)
{
  CTextSprite* sprite = MakeSprite();
  sprite->Activate();
  sprite->SetText(sGraphics, "aaaa", "Sample_BitmapFont", "", 100, 40, CVector2<unsigned int>(4, 4),
                  FONT_FORMAT_LEFT, true);
  CVector2<int> visible = sprite->GetVisibleSize(), texture = sprite->GetTextureSize();
  ASSERT_GT(visible.x, 10);
  EXPECT_EQ(sprite->GetSize(), CVector2<short>(short(visible.x), short(visible.y)));
  EXPECT_FLOAT_EQ(sprite->GetQuad()[0].x, 0.0f);
  sprite->SetUpperLeftCorner(5, 0);
  EXPECT_FLOAT_EQ(sprite->GetQuad()[0].x, 5.0f);
  EXPECT_FLOAT_EQ(sprite->GetQuad()[0].u, 5.0f / float(texture.x));
  // A cut of the whole width leaves the quad as it was.
  sprite->SetUpperLeftCorner(static_cast<unsigned short>(visible.x), 0);
  EXPECT_FLOAT_EQ(sprite->GetQuad()[0].x, 5.0f);
  sprite->SetUpperLeftCorner(0, 0);
  sprite->SetLowerRightCorner(10, 0);
  EXPECT_FLOAT_EQ(sprite->GetQuad()[3].x, float(visible.x - 10));

  CVector2<short> at(50, 60);
  struct SCase
  {
    int x, y;
    bool hit;
  } const cases[] = {
    {51, 61, true}, {50, 61, false}, {51, 60, false}, {50 + visible.x, 61, false},
    {49 + visible.x, 59 + visible.y, true}, {51, 60 + visible.y, false},
  };
  for (SCase const& c : cases)
    EXPECT_EQ(sprite->IntersectAt(CVector2<unsigned short>(c.x, c.y), at, 1.0f), c.hit) << c.x << "," << c.y;
  delete sprite;
}

TEST_F(TextSpriteOnDisplay, FreeStandingSpritesShowGlyphsAndColourCodesOverTheirBackground)
{
  auto* sprite = dynamic_cast<CTextSprite*>(sGraphics->CreateTextSprite(
    "GFX_sample_label", "\xA7Yaaaa", "Sample_BitmapFont", "", 0, 0, CVector2<unsigned int>(8, 6), nullptr,
    FONT_FORMAT_LEFT, false));
  ASSERT_NE(sprite, nullptr);
  sprite->Activate();
  sprite->MoveTo(CPoint<int>(40, 50));
  DrawFrame();
  CVector2<int> visible = sprite->GetVisibleSize();
  ASSERT_GT(visible.x, 16);
  // The background's red corner at the top-left, the centre's blue elsewhere, yellow glyphs.
  std::array<int, 3> corner = PixelAt(41, 51);
  EXPECT_GT(corner[0], 180);
  EXPECT_LT(corner[2], 100);
  int yellow = 0;
  std::vector<uint8_t> const& pixels = ReadScreen();
  for (int y = 50; y < 50 + visible.y; ++y)
    for (int x = 40; x < 40 + visible.x; ++x)
    {
      uint8_t const* q = pixels.data() + ((kHeight - 1 - y) * kWidth + x) * 4;
      yellow += q[0] > 200 && q[1] > 180 && q[2] < 90;
    }
  EXPECT_GT(yellow, 20);
  // Nothing outside the sprite.
  EXPECT_EQ(PixelAt(40 + visible.x + 4, 50)[0], 0);

  // An unknown type name makes a type on the fly, once.
  int before = sGraphics->Get2dTypes().GetSize();
  CGraphicalObject* first =
    sGraphics->CreateTextSprite("OnTheFly", "ab", "Sample_BitmapFont", "", 0, 0, CVector2<unsigned int>(0, 0), nullptr,
                                FONT_FORMAT_LEFT, false);
  CGraphicalObject* second =
    sGraphics->CreateTextSprite("OnTheFly", "cd", "Sample_BitmapFont", "", 0, 0, CVector2<unsigned int>(0, 0), nullptr,
                                FONT_FORMAT_LEFT, false);
  EXPECT_EQ(sGraphics->Get2dTypes().GetSize(), before + 1);
  EXPECT_EQ(first->GetObjectType(), second->GetObjectType());
  auto* made = dynamic_cast<CTextSpriteType*>(sGraphics->GetSpriteType("OnTheFly"));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetSize(), CVector2<unsigned int>(120, 200));
  sGraphics->Delete2dObject(first, false);
  sGraphics->Delete2dObject(second, false);
  sGraphics->Delete2dObject(sprite, false);
}

// A caption over an image sprite of four frames (the main menu's button, 160 x 32 a frame):
// in every state the state's frame with the caption's copy centred on it, nothing beside it.
TEST_F(TextSpriteOnDisplay, CaptionsOverImageFramesShowTheStatesFrameWithTheCaptionCentred)
{
  ReadText(*sGraphics, "spriteTypes = { spriteType = { name = \"GFX_caption_frames\" "
                       "textureFile = \"gfx/interface/frontend_button.tga\" noOfFrames = 4 } }");
  auto* sprite = dynamic_cast<CTextSprite*>(sGraphics->CreateTextSprite(
    "GFX_caption_frames", "Menu", "Sample_BitmapFont", "", 0, 0, CVector2<unsigned int>(0, 0), nullptr,
    FONT_FORMAT_CENTRE, true));
  ASSERT_NE(sprite, nullptr) << "a text over an image sprite is a text sprite";
  sprite->Activate();
  sprite->MoveTo(CPoint<int>(40, 50));
  EXPECT_EQ(sprite->GetSize(), CVector2<short>(160, 32));
  ASSERT_NE(sprite->GetTextTexture(), nullptr);
  D3DSURFACE_DESC description{};
  sprite->GetTextTexture()->GetLevelDesc(0, &description);
  EXPECT_EQ(CVector2<int>(int(description.Width), int(description.Height)), sprite->GetTextureSize())
    << "the font's texture is the one the quad's coordinates count on";
  EXPECT_EQ(sprite->GetTextureSize(), CVector2<int>(1024, 32));

  // The frame of each state (up, down, over, disabled) as the button effect shades it.
  struct SState
  {
    unsigned short state;
    std::array<int, 3> frame;
  } const states[] = {{1, {200, 150, 40}}, {2, {90, 45, 15}}, {3, {255, 250, 137}}, {4, {100, 100, 100}}};
  for (SState const& c : states)
  {
    sprite->SetState(c.state);
    DrawFrame();
    EXPECT_EQ(sprite->GetCurrentFrame(), c.state - 1);
    for (std::array<int, 3> const corner : {PixelAt(42, 52), PixelAt(197, 80)})
      for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(corner[i], c.frame[i], 12) << "state " << c.state << " channel " << i;
    // The caption: light pixels (white, darkened when down), centred on the frame, none outside it.
    SBox text{kWidth, kHeight, -1, -1};
    int lit = 0, outside = 0;
    std::vector<uint8_t> const& pixels = ReadScreen();
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
      {
        uint8_t const* q = pixels.data() + ((kHeight - 1 - y) * kWidth + x) * 4;
        if (q[0] < 170 || q[1] < 170 || q[2] < 170)
          continue;
        if (x < 40 || x >= 200 || y < 50 || y >= 82)
        {
          ++outside;
          continue;
        }
        ++lit;
        text.left = std::min(text.left, x), text.top = std::min(text.top, y);
        text.right = std::max(text.right, x), text.bottom = std::max(text.bottom, y);
      }
    EXPECT_EQ(outside, 0) << "state " << c.state;
    EXPECT_GT(lit, 40) << "state " << c.state;
    EXPECT_NEAR((text.left + text.right) / 2, 120, 3) << "state " << c.state;
    EXPECT_NEAR((text.top + text.bottom) / 2, 66, 4) << "state " << c.state;
  }
  // A frame set on the sprite wins over its state.
  sprite->SetState(3);
  sprite->SetSuperState(1);
  DrawFrame();
  EXPECT_EQ(sprite->GetCurrentFrame(), 0);
  EXPECT_NEAR(PixelAt(42, 52)[1], 150 * 1.25, 12) << "the first frame, brightened as the state is over";
  sGraphics->Delete2dObject(sprite, false);
}

TEST(TextBlock, ReadsItsKeys)
{
  CTextBlock block;
  ReadText(block, "position = { 10 20 } size = { x = 100 y = 30 } format = centre font = \"AnimatedMapText\" "
                  "text = \"+5\" color = { 255 0 0 } orientation = UPPER_LEFT");
  EXPECT_EQ(block.GetRect(), CRect<int>(10, 20, 100, 30));
  EXPECT_EQ(block.GetFormat(), FONT_FORMAT_CENTRE);
  EXPECT_EQ(block.GetFont(), CString("AnimatedMapText"));
  EXPECT_EQ(block.GetText(), CString("+5"));
  EXPECT_FLOAT_EQ(block.GetColor().GetGreen(), 0.0f);
  CTextBlock right;
  ReadText(right, "format = right");
  EXPECT_EQ(right.GetFormat(), FONT_FORMAT_RIGHT);
}

TEST_F(BitmapFontOnDisplay, MapTextsRiseFadeAndFinish)
{
  auto* type = dynamic_cast<CAnimatedMapTextType*>(sGraphics->GetType("SampleRisingText"));
  ASSERT_NE(type, nullptr);
  EXPECT_FLOAT_EQ(type->GetSpeed(), 0.01f);
  EXPECT_EQ(type->GetTextBlock().GetText(), CString("+5"));
  EXPECT_EQ(type->Instantiate(), nullptr);
  CGraphicsSet set;
  CAnimatedMapText text(*sGraphics, set, type->GetTextBlock(), type, nullptr, 0.0f, 2.0f);
  EXPECT_FLOAT_EQ(text.GetCurrentPos(), 0.0f);
  EXPECT_FLOAT_EQ(text.GetTime(), 0.0f);
  EXPECT_FALSE(text.IsTextFinished());
  text.AdvanceTime(25.0f);
  EXPECT_NEAR(text.GetCurrentPos(), 0.5f, 1e-5f);
  EXPECT_FALSE(text.IsTextFinished());
  text.AdvanceTime(100.0f);
  EXPECT_FLOAT_EQ(text.GetCurrentPos(), 2.0f);
  EXPECT_TRUE(text.IsTextFinished());

  CAnimatedMapText later(*sGraphics, set, type->GetTextBlock(), type, nullptr, 1.0f, 2.0f);
  EXPECT_NEAR(later.GetTime(), 50.0f, 1e-3f);
  struct SCase
  {
    float time, fade;
  } const cases[] = {{75.0f, 1.0f}, {87.5f, 0.5f}, {100.0f, 0.0f}, {10.0f, 1.0f}};
  for (SCase const& c : cases)
  {
    later.SetTime(c.time);
    EXPECT_NEAR(later.GetFade(), c.fade, 1e-5f) << c.time;
  }
  // A speed or end of 0 starts at time 0 instead of dividing by zero.
  CAnimatedMapText still(*sGraphics, set, type->GetTextBlock(), type, nullptr, 1.0f, 0.0f);
  EXPECT_FLOAT_EQ(still.GetTime(), 0.0f);
}

TEST_F(BitmapFontOnDisplay, ColourCodesBeyondTheTableAreLoggedAndSkipped)
{
  // Every font adds to the one table: 5 from the sample, then 260 more of which 251 fit.
  ASSERT_EQ(CBitmapFont::GetNumColorCodes(), 5);
  std::string many = "name = \"ManyCodes\" fontName = \"fixture\" colorcodes = {";
  for (int i = 0; i < 260; ++i)
    many += " x" + std::to_string(i) + " = { 1 2 3 }";
  CBitmapFont font(*sGraphics);
  ReadText(font, many + " }");
  EXPECT_EQ(CBitmapFont::GetNumColorCodes(), CBitmapFont::MAX_COLOR_CODES);
  EXPECT_TRUE(sLogger->Has("colour code beyond the table's 256 entries:"));
  // The earlier codes still win.
  ASSERT_NE(CBitmapFont::FindColorCode('R'), nullptr);
  EXPECT_EQ(CBitmapFont::FindColorCode('R')->color.GetRed(), 1.0f);

  // Back to the sample's own table for the other cases.
  CBitmapFont::ClearColorCodes();
  std::string const sample = ReadAll(PROJECT_SOURCE_DIR "/data/interface/bitmapfonts.gfx");
  size_t const begin = sample.find("colorcodes"), end = sample.find('}', sample.find("W = {")) + 1;
  CBitmapFont again(*sGraphics);
  ReadText(again, "name = \"SampleCodes\" fontName = \"fixture\" " + sample.substr(begin, end - begin) + " }");
  EXPECT_EQ(CBitmapFont::GetNumColorCodes(), 5);
}
