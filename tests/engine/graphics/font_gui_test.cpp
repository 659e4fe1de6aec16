// Device fonts on a real window under the virtual display: the sample fonts read into the owner,
// measuring and cutting texts, colours, texts drawn to the screen and into textures (pixels read
// back), and the background geometry of text textures.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/foundation/mathtables.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/graphicssettings.h"
#include "engine/frame/platformsystem.h"
#include "engine/graphics/d3dfont.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/maptexttype.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/device.h"
#include "platform/d3d9/prefs.h"
#include "platform/d3dxfont/sprite.h"
#include "platform/d3dxmath/d3dxmath.h"
#include "platform/shell/sdlbackend.h"
#include "platform/win32/debug.h"
#include "platform/win32/window.h"

namespace
{
using namespace Windows;
// The one size shared by the window, the settings, the projection and the read-back. The row flip
// in PixelAt and LitBox and the parent size expected of RenderToScreen depend on it.
constexpr int kWidth = 320, kHeight = 240;

class CTestSettings : public CGraphicsSettings
{
public:
  CTestSettings()
  {
    SetFullscreen(false);
    SetSize(CPoint<int>(kWidth, kHeight));
    // OpenGL refuses glReadPixels on a multisampled framebuffer, and blended edge samples would
    // blur the pixel limits the tests compare.
    _nMultisampling = 0;
  }
};

// Edges are inclusive pixel coordinates counted from the top-left corner, so a single lit pixel
// gives left == right.
struct SBox
{
  int left, top, right, bottom;
};
} // namespace

// The window, settings and graphics owner are built once and shared by the suite, so device state
// and font colours changed by one test are still there in the next.
class FontOnDisplay : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    Halvik::setLayerLogPath(TEST_BINARY_DIR "/qldx-font.txt");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    Halvik::Prefs::me().setDefaultsFilename(PROJECT_SOURCE_DIR "/platform/d3d9/defaults.plist");
    // Names a file in the build directory, which keeps a developer's own preferences out of the
    // run.
    Halvik::Prefs::me().setUserPreferencesFilename(TEST_BINARY_DIR "/no-such-preferences.plist");
    Halvik::InstallWindowBackend(&Backend());
    // The name given to the lexer below is relative, so the working directory must be the data
    // directory before the read. The change holds for the whole process.
    std::filesystem::current_path(PROJECT_SOURCE_DIR "/data");
    CSystem::SetInstance(new CMSWIN_DX_System);
    sWindow = CreateWindowExA(0, "test", "Font test", WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr, nullptr,
                              nullptr);
    ASSERT_NE(sWindow, nullptr);
    sSettings = new CTestSettings();
    sGraphics = new CGraphics(sWindow, *sSettings);
    CReader reader(new CTextLexer(CString("interface/interface2d.gfx")), "UNNAMED_SESSION");
    sGraphics->Read(reader);
    ASSERT_TRUE(reader.IsOk()) << reader.GetErrors().GetStdString();
    // Comes after Read, so the fonts and types from the file are already in the owner when
    // graphics start.
    sGraphics->InitGraphics();
  }
  // Takes things down against the order of creation: the owner goes before the settings it was
  // given by reference and before its window, and the backend stays installed until the window is
  // destroyed.
  static void TearDownTestSuite()
  {
    delete sGraphics;
    sGraphics = nullptr;
    delete sSettings;
    DestroyWindow(sWindow);
    Halvik::InstallWindowBackend(nullptr);
    CSystem::Destroy();
  }
  static Halvik::CSdlWindowBackend& Backend()
  {
    // A function-local static outlives the suite, so the pointer handed to InstallWindowBackend
    // stays valid until it is replaced by null. The event callback is an empty std::function.
    static Halvik::CSdlWindowBackend backend{std::function<void(const SDL_Event&)>()};
    return backend;
  }
  // Looked up again for each test; the cast yields null for an unknown name or another kind of
  // font. The object belongs to sGraphics and is not deleted here.
  void SetUp() override { font = dynamic_cast<CD3dFont*>(sGraphics->GetFont("Arial12")); }
  IDirect3DDevice9* Device() { return sGraphics->GetDevice(); }
  // Opens a scene that the caller has to close with EndScene. The opaque black ground is what lets
  // LitBox treat bright pixels as drawn content.
  void Clear()
  {
    Device()->BeginScene();
    Device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
  }
  // A frame on the back buffer showing the texture with its top-left corner at (10, 10).
  void DrawTextureAtTenTen(IDirect3DTexture9* texture)
  {
    // Selects the back buffer explicitly, so the result does not depend on which target was bound
    // before.
    Device()->SetRenderTarget(0, sGraphics->GetBackBufferSurface());
    D3DXMATRIX identity, projection;
    D3DXMatrixIdentity(&identity);
    // Bottom is kHeight and top is 0, so y grows downwards and one unit is one pixel; z = 0 lies
    // inside the range -2 to 2.
    D3DXMatrixOrthoOffCenterLH(&projection, 0, float(kWidth), float(kHeight), 0, -2, 2);
    Device()->SetTransform(D3DTS_WORLD, &identity);
    Device()->SetTransform(D3DTS_VIEW, &identity);
    Device()->SetTransform(D3DTS_PROJECTION, &projection);
    Device()->SetRenderState(D3DRS_ZENABLE, 0);
    Clear();
    D3DXVECTOR3 position(10, 10, 0);
    CD3dFont::_pGlobalSprite->Begin(D3DXSPRITE_ALPHABLEND);
    // A null source rectangle takes the whole texture, a null centre makes its top-left corner the
    // anchor, and white leaves its colours unchanged.
    CD3dFont::_pGlobalSprite->Draw(texture, nullptr, nullptr, &position, 0xFFFFFFFFu);
    CD3dFont::_pGlobalSprite->End();
    Device()->EndScene();
  }
  // Reads one pixel of the current frame, addressed from the top left, as 0xAARRGGBB so that it
  // compares directly with Direct3D colours.
  uint32_t PixelAt(int x, int y)
  {
    auto* imp = static_cast<Halvik::IDirect3DDeviceImp*>(Device());
    Halvik::EnsureCurrentContext(imp->Context());
    glFinish();
    uint8_t rgba[4] = {};
    // OpenGL counts rows from the bottom: y = 0 reads row 239 and y = 239 reads row 0.
    glReadPixels(x, kHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return uint32_t(rgba[3]) << 24 | uint32_t(rgba[0]) << 16 | uint32_t(rgba[1]) << 8 | rgba[2];
  }
  // The box around every pixel brighter than dark grey in any channel; left > right when none.
  SBox LitBox()
  {
    auto* imp = static_cast<Halvik::IDirect3DDeviceImp*>(Device());
    Halvik::EnsureCurrentContext(imp->Context());
    glFinish();
    // Static because 320 x 240 x 4 = 307,200 bytes is a lot for the stack; each call overwrites
    // it.
    static uint8_t pixels[kWidth * kHeight * 4];
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // Starts inside out, so the first lit pixel sets all four edges through min and max.
    SBox box{kWidth, kHeight, -1, -1};
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
      {
        // Rows are stored bottom up: x = 10, y = 0 is found at byte (239 * 320 + 10) * 4 =
        // 305,960.
        uint8_t const* p = pixels + ((kHeight - 1 - y) * kWidth + x) * 4;
        // Alpha is left out, since the cleared ground is opaque too and would otherwise count as
        // lit.
        if (p[0] > 64 || p[1] > 64 || p[2] > 64)
        {
          box.left = std::min(box.left, x);
          box.top = std::min(box.top, y);
          box.right = std::max(box.right, x);
          box.bottom = std::max(box.bottom, y);
        }
      }
    return box;
  }

  static inline HWND sWindow = nullptr;
  static inline CTestSettings* sSettings = nullptr;
  static inline CGraphics* sGraphics = nullptr;
  CD3dFont* font = nullptr;
};

TEST_F(FontOnDisplay, SampleFontsAreRegisteredWithTheirKeys)
{
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->GetName(), CString("Arial12"));
  EXPECT_EQ(font->GetFaceName(), CString("Arial"));
  EXPECT_EQ(font->GetHeight(), 12);
  EXPECT_EQ(font->GetCharSet(), CString("ANSI"));
  EXPECT_EQ(font->GetD3dColor(), 0xFFFFFFFFu);
  // The device font object must exist once InitGraphics has run, not just the values read from the
  // file.
  EXPECT_NE(font->GetFontObject(), nullptr);
  auto* title = dynamic_cast<CD3dFont*>(sGraphics->GetFont("TitleFont"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetD3dColor(), 0xFFFFCC00u);
  EXPECT_EQ(sGraphics->GetFont("NoSuchFont"), nullptr);
  EXPECT_NE(CD3dFont::_pGlobalSprite, nullptr);
  auto* mapText = dynamic_cast<CMapTextType*>(sGraphics->GetType("MapText"));
  ASSERT_NE(mapText, nullptr);
  // Compares addresses: the type has to use the owner's own handler, not another one.
  EXPECT_EQ(mapText->GetTextureHandler(), &sGraphics->GetTextureHandler());
}

TEST_F(FontOnDisplay, MeasuresTrailingBlanksAndEmptyTexts)
{
  // The blank at the end has to add width; a measurement that drops trailing blanks would give
  // equal values.
  EXPECT_GT(font->GetWidthOfString("a "), font->GetWidthOfString("a"));
  EXPECT_GT(font->GetWidthOfString("a"), 0);
  EXPECT_EQ(font->GetWidthOfString(""), 0);
  EXPECT_EQ(font->GetHeightOfString(""), 0);
  EXPECT_GT(font->GetHeightOfString("Ag"), 0);
  EXPECT_EQ(font->GetPaddingWidth(), font->GetWidthOfString("O"));
  // Longer than the scratch buffer: measured on its first 4,094 characters, no overrun.
  std::string huge(5000, 'x');
  EXPECT_EQ(font->GetWidthOfString(CString(huge)), font->GetWidthOfString(CString(huge.substr(0, 4094))));
}

TEST_F(FontOnDisplay, TextsTooLongForTheirBoxAreCutWithDots)
{
  CVector2<unsigned int> border(2, 2);
  CVector2<short> measured;
  // Measured in a box with ample room, so y is the height of a single line.
  font->GetActualRequiredSize("Ag", 200, 100, border, measured);
  int lineHeight = measured.y;
  // For a line of 15 this gives 21; less the border of 2 above and below, 17 remain, too little
  // for the 30 of two lines.
  int oneLine = lineHeight + 2 + 2 + 2;  // less than two lines inside the border

  // A marker value: when the text fits, or is empty, GetRequiredSize leaves its output argument
  // alone, and the caller goes on with the original text.
  CString shortened("untouched");
  font->GetRequiredSize("Short", shortened, 200, oneLine, border);
  EXPECT_EQ(shortened, CString("untouched"));
  font->GetRequiredSize("", shortened, 200, oneLine, border);
  EXPECT_EQ(shortened, CString("untouched"));

  // Three lines' worth in a one-line box: a prefix of the text followed by "...", that fits.
  CString text("the quick brown fox jumps over the lazy dog again and again and again");
  font->GetRequiredSize(text, shortened, 140, oneLine, border);
  std::string cut = shortened.GetStdString();
  // Two characters and three dots at the least, which also keeps the substr arithmetic below from
  // wrapping around.
  ASSERT_GE(cut.size(), 5u);
  EXPECT_EQ(cut.substr(cut.size() - 3), "...");
  EXPECT_EQ(text.GetStdString().compare(0, cut.size() - 3, cut.substr(0, cut.size() - 3)), 0);
  CVector2<short> size;
  font->GetActualRequiredSize(shortened, 140, oneLine, border, size);
  EXPECT_LT(size.y, 2 * lineHeight);  // one line
}

// GetRequiredSizeBySearch serves as the reference for GetRequiredSize: the two must cut at the
// same character, whatever the box.
TEST_F(FontOnDisplay, QuickCutEqualsTheSearchOfEveryLength)
{
  CVector2<unsigned int> border(3, 1);
  std::string words;
  // Indexes divisible by 7 are followed by two blanks, so cuts can fall next to a double blank as
  // well as a single one.
  for (int i = 0; i < 40; ++i)
    words += "word" + std::to_string(i) + (i % 7 == 0 ? "  " : " ");
  // The cases cover one and several lines, a text with no blank to break at, and boxes hardly
  // larger than the border of 3 and 1.
  struct SCase
  {
    std::string text;
    int width, height;
  } const cases[] = {
    {words, 150, 20}, {words, 150, 45}, {words, 300, 30}, {std::string(300, 'm'), 120, 40},
    {"a b", 10, 5},   {words, 8, 40},   {"one two three four five six", 60, 18},
  };
  for (SCase const& c : cases)
  {
    // Equal markers, so a case in which neither method writes its output still compares equal,
    // while one in which just one writes does not.
    CString quick("-"), plain("-");
    font->GetRequiredSize(CString(c.text), quick, c.width, c.height, border);
    font->GetRequiredSizeBySearch(CString(c.text), plain, c.width, c.height, border);
    EXPECT_EQ(quick, plain) << c.text.substr(0, 20) << " in " << c.width << " x " << c.height;
  }
}

// TitleFont keeps its new colour in the shared owner, so the check for 0xFFFFCC00 in the first
// test relies on running before this one.
TEST_F(FontOnDisplay, ColoursKeepTheirBytesAndOneLevelBack)
{
  CD3dFont* title = dynamic_cast<CD3dFont*>(sGraphics->GetFont("TitleFont"));
  title->SetColor(CColor(1.0f, 0.5f, 0.0f, 1.0f));
  // Channels are truncated, not rounded: 0.5 * 255 = 127.5 becomes 127, or 0x7F.
  EXPECT_EQ(title->GetD3dColor(), 0xFFFF7F00u);
  CColor colour = title->GetColor();
  EXPECT_FLOAT_EQ(colour.GetRed(), 1.0f);
  // The getter rebuilds the channel from the stored byte, so 0.5 comes back as 127/255.
  EXPECT_FLOAT_EQ(colour.GetGreen(), 127.0f / 255.0f);
  EXPECT_FLOAT_EQ(colour.GetBlue(), 0.0f);
  EXPECT_FLOAT_EQ(colour.GetAlpha(), 1.0f);
  title->SetColor(CColor(-1.0f, 0.0f, 1.0f, 0.5f));
  // The negative red is clamped to 0, and alpha 0.5 becomes 0x7F in the top byte.
  EXPECT_EQ(title->GetD3dColor(), 0x7F0000FFu);
  // Goes back to the colour before the last SetColor, not to the one read from the file.
  title->ResetColor();
  EXPECT_EQ(title->GetD3dColor(), 0xFFFF7F00u);
  title->ResetColor();  // one level only
  EXPECT_EQ(title->GetD3dColor(), 0xFFFF7F00u);
}

TEST_F(FontOnDisplay, ScreenFlagsFollowFormatAndOrientation)
{
  // Right adds 2 to the base 0x110 and centre adds 1. GUI_CENTER adds a further 4 only to the
  // centred format here, and the unlisted format 7 gets the same flags as left.
  struct SCase
  {
    FontFormatting format;
    EGuiOrientation orientation;
    unsigned int flags;
  } const cases[] = {
    {FONT_FORMAT_LEFT, GUI_UPPER_LEFT, 0x110},   {FONT_FORMAT_RIGHT, GUI_CENTER, 0x112},
    {FONT_FORMAT_CENTRE, GUI_UPPER_LEFT, 0x111}, {FONT_FORMAT_CENTRE, GUI_CENTER, 0x115},
    {FontFormatting(7), GUI_CENTER, 0x110},
  };
  for (SCase const& c : cases)
    EXPECT_EQ(CD3dFont::ScreenFlags(c.format, c.orientation), c.flags) << c.format << " " << c.orientation;
}

TEST_F(FontOnDisplay, ScreenTextsLieInsideTheirRectangle)
{
  D3DMATRIX identity{};
  for (int i = 0; i < 4; ++i)
    identity.m[i][i] = 1.0f;
  // RenderToScreen shifts its rectangle by the world translation, so the first two checks need the
  // identity.
  Device()->SetTransform(D3DTS_WORLD, &identity);
  CVector2<int> parent(0, 0);

  Clear();
  font->RenderToScreen("Hello", FONT_FORMAT_LEFT, GUI_UPPER_LEFT, CRect<int>(40, 30, 200, 40), CVector2<int>(0, 0),
                       parent);
  Device()->EndScene();
  // The parent went in as (0, 0) and comes back as the window's size.
  EXPECT_EQ(parent.x, kWidth);
  EXPECT_EQ(parent.y, kHeight);
  SBox box = LitBox();
  EXPECT_GE(box.left, 40);
  EXPECT_LE(box.left, 44);
  EXPECT_GE(box.top, 29);  // accents may reach a pixel above the line
  EXPECT_LE(box.bottom, 30 + font->GetHeightOfString("Hello"));
  EXPECT_LT(box.right, 40 + font->GetWidthOfString("Hello") + 3);

  // Centred both ways in a rectangle given from the parent's centre.
  Clear();
  // The rectangle is x, y, width, height: -50 with width 100 and -20 with height 40 put its middle
  // on the parent's centre, (160, 120).
  font->RenderToScreen("Mid", FONT_FORMAT_CENTRE, GUI_CENTER, CRect<int>(-50, -20, 100, 40), CVector2<int>(0, 0),
                       parent);
  Device()->EndScene();
  box = LitBox();
  // Needed before the midpoints: an empty box of 320, 240, -1, -1 has the middle (159, 119) and
  // would pass both checks below.
  ASSERT_LE(box.left, box.right);
  EXPECT_NEAR((box.left + box.right) / 2, kWidth / 2, 3);
  EXPECT_NEAR((box.top + box.bottom) / 2, kHeight / 2, 4);

  // The world translation moves the rectangle: x right, y up.
  D3DMATRIX moved = identity;
  // Direct3D matrices hold the translation in the fourth row.
  moved.m[3][0] = 100.0f;
  moved.m[3][1] = -50.0f;
  Device()->SetTransform(D3DTS_WORLD, &moved);
  Clear();
  font->RenderToScreen("Hello", FONT_FORMAT_LEFT, GUI_UPPER_LEFT, CRect<int>(40, 30, 200, 40), CVector2<int>(0, 0),
                       parent);
  Device()->EndScene();
  // Restores the identity on the device the later tests share.
  Device()->SetTransform(D3DTS_WORLD, &identity);
  box = LitBox();
  EXPECT_GE(box.left, 140);
  // 30 plus the 50 moved down is 80, less the one pixel accents may reach above the line.
  EXPECT_GE(box.top, 79);
}

TEST_F(FontOnDisplay, TextTexturesAreSizedInPowersOfTwoAndReused)
{
  CVector2<int> textureSize, size;
  CVector2<unsigned int> border(4, 4);
  // A null texture asks for a new one; textureSize and size are filled in by the call.
  IDirect3DTexture9* texture = font->RenderToTexture(nullptr, textureSize, size, "A text of some width", nullptr, 0,
                                                     0, border, FONT_FORMAT_LEFT, false, 1, true);
  ASSERT_NE(texture, nullptr);
  int width = font->GetWidthOfString("A text of some width");
  // The text's width, 4 extra and the border of 4 on both sides; the height below adds up the same
  // way.
  EXPECT_NEAR(size.x, width + 4 + 8, 2);
  EXPECT_EQ(size.y, font->GetHeightOfString("A text of some width") + 4 + 8);
  // A size of 130 x 27, for example, needs a texture of 256 x 32.
  EXPECT_EQ(textureSize.x, int(Pow2Ceiling(uint32_t(size.x))));
  EXPECT_EQ(textureSize.y, int(Pow2Ceiling(uint32_t(size.y))));
  D3DSURFACE_DESC description{};
  texture->GetLevelDesc(0, &description);
  EXPECT_EQ(int(description.Width), textureSize.x);
  EXPECT_EQ(int(description.Height), textureSize.y);

  IDirect3DTexture9* again = font->RenderToTexture(texture, textureSize, size, "A text of some width", nullptr, 0, 0,
                                                   border, FONT_FORMAT_LEFT, false, 1, true);
  EXPECT_EQ(again, texture);

  // The texture shows the text: drawn to the screen its lit pixels lie inside the text's size.
  DrawTextureAtTenTen(again);
  SBox box = LitBox();
  ASSERT_LE(box.left, box.right);
  EXPECT_GE(box.left, 10 + 4);
  // One pixel less than the border, for the same reach above the line as on the screen.
  EXPECT_GE(box.top, 10 + 3);
  EXPECT_LE(box.right, 10 + size.x);
  EXPECT_LE(box.bottom, 10 + size.y);
  // Both names hold the same pointer, so a single release is right.
  again->Release();
}

TEST_F(FontOnDisplay, TiledBackgroundsWidenTheTextureByTheirCount)
{
  IDirect3DTexture9* background = nullptr;
  // The pixels stay unwritten, as only sizes are checked here.
  ASSERT_EQ(D3DXCreateTexture(Device(), 32, 32, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &background), 0);
  CVector2<int> textureSize, size(40, 20);
  CVector2<unsigned int> border(4, 4);
  IDirect3DTexture9* texture = font->RenderToTexture(nullptr, textureSize, size, "Tab", background, 60, 24, border,
                                                     FONT_FORMAT_CENTRE, true, 3, true);
  ASSERT_NE(texture, nullptr);
  // A fixed box: the size reaches its right edge less the border.
  EXPECT_EQ(size.x, 56);
  // 3 * 56 = 168, and the next power of two is 256.
  EXPECT_EQ(textureSize.x, int(Pow2Ceiling(3 * 56)));
  EXPECT_EQ(textureSize.y, 32);
  texture->Release();
  background->Release();
}

// An image of four frames side by side (a button's states): the texture holds every frame
// unscaled, each with its own copy of the text centred on it.
TEST_F(FontOnDisplay, FramedBackgroundsGetATextCopyCentredOnEveryFrame)
{
  // 160 x 24 in a texture of 256 x 32: frames of 40 x 24, dark blue, green, red and grey.
  uint32_t const colours[4] = {0xFF000070u, 0xFF007000u, 0xFF700000u, 0xFF303030u};
  IDirect3DTexture9* background = nullptr;
  ASSERT_EQ(D3DXCreateTexture(Device(), 256, 32, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &background), 0);
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(background->LockRect(0, &locked, nullptr, 0), 0);
  // Pitch counts bytes, so the row is found on a byte pointer before the cast to pixels.
  // Everything outside the 160 x 24 image is white, which makes any of it that gets copied
  // visible.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 256; ++x)
      reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch)[x] =
        x < 160 && y < 24 ? colours[x / 40] : 0xFFFFFFFFu;
  background->UnlockRect(0);
  CVector2<int> textureSize, size(160, 24);
  IDirect3DTexture9* texture = font->RenderToTexture(nullptr, textureSize, size, "Ab", background, 40, 24,
                                                     CVector2<unsigned int>(0, 0), FONT_FORMAT_CENTRE, true, 4, false);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(size, CVector2<int>(160, 24));
  // 160 rounds up to 256 and 24 to 32, the same as the background's own texture.
  EXPECT_EQ(textureSize, CVector2<int>(256, 32));

  DrawTextureAtTenTen(texture);
  for (int frame = 0; frame < 4; ++frame)
  {
    int const left = 10 + 40 * frame;
    // Samples next to the top-left and bottom-right corners of the frame, clear of the centred
    // text; the mask drops alpha.
    EXPECT_EQ(PixelAt(left + 1, 11) & 0xFFFFFFu, colours[frame] & 0xFFFFFFu) << "frame " << frame;
    EXPECT_EQ(PixelAt(left + 38, 32) & 0xFFFFFFu, colours[frame] & 0xFFFFFFu) << "frame " << frame;
    // The text's pixels: brighter than every frame colour in all channels.
    int minX = kWidth, maxX = -1, minY = kHeight, maxY = -1;
    for (int y = 10; y < 34; ++y)
      for (int x = left; x < left + 40; ++x)
      {
        uint32_t const p = PixelAt(x, y);
        // The strongest frame channel is 0x70, so a limit of 0x90 in all three lets only text
        // through.
        if (((p >> 16) & 0xFF) > 0x90 && ((p >> 8) & 0xFF) > 0x90 && (p & 0xFF) > 0x90)
          minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
    ASSERT_LE(minX, maxX) << "frame " << frame << " has its text";
    EXPECT_NEAR((minX + maxX) / 2.0, left + 20, 3) << "frame " << frame;
    EXPECT_NEAR((minY + maxY) / 2.0, 22, 3) << "frame " << frame;
  }
  // The frames end at x = 10 + 160 = 170, and x = 175 is still within the 256 wide texture, where
  // the background was white.
  EXPECT_EQ(PixelAt(10 + 165, 20) & 0xFFFFFFu, 0u) << "nothing beyond the frames";
  texture->Release();
  background->Release();
}

TEST(TextBackground, NinePartFrameKeepsItsCornersAtTheBorder)
{
  // Nine cells of two triangles each: 9 * 6 = 54 vertices. No device is involved, so this is a
  // plain TEST.
  SBackgroundVertex v[54];
  BuildBackgroundTiles(CVector2<unsigned int>(8, 4), CVector2<int>(128, 64), CVector2<int>(100, 40),
                       CVector2<int>(64, 32), v);
  // The top-left cell: x from -64 to -56, y from 32 down to 28, u to 8/64, v to 4/32.
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f, maxU = 0, maxV = 0;
  for (int i = 0; i < 6; ++i)
  {
    minX = std::min(minX, v[i].x), maxX = std::max(maxX, v[i].x);
    minY = std::min(minY, v[i].y), maxY = std::max(maxY, v[i].y);
    maxU = std::max(maxU, v[i].u), maxV = std::max(maxV, v[i].v);
  }
  EXPECT_FLOAT_EQ(minX, -64.0f);
  EXPECT_FLOAT_EQ(maxX, -56.0f);
  EXPECT_FLOAT_EQ(maxY, 32.0f);
  EXPECT_FLOAT_EQ(minY, 28.0f);
  EXPECT_FLOAT_EQ(maxU, 8.0f / 64.0f);
  EXPECT_FLOAT_EQ(maxV, 4.0f / 32.0f);
  // The bottom-right cell ends at the frame's size from the top-left corner and at u, v 1.
  EXPECT_FLOAT_EQ(v[53].x, -64.0f + 100.0f);
  // The last vertex lies on the upper edge of its cell, at -4, one border height of 4 above the
  // frame's lower edge at -8.
  EXPECT_FLOAT_EQ(v[53].y, 32.0f - 40.0f + 4.0f);
  float lastU = 0, lastV = 0, lowestY = 1e9f;
  for (int i = 48; i < 54; ++i)
    lastU = std::max(lastU, v[i].u), lastV = std::max(lastV, v[i].v), lowestY = std::min(lowestY, v[i].y);
  EXPECT_FLOAT_EQ(lastU, 1.0f);
  EXPECT_FLOAT_EQ(lastV, 1.0f);
  EXPECT_FLOAT_EQ(lowestY, 32.0f - 40.0f);

  SBackgroundVertex quad[6];
  // A 64 x 32 quad centred on the origin spans x from -32 to 32 and y from -16 to 16.
  BuildBackgroundQuad(CVector2<int>(64, 32), quad);
  EXPECT_FLOAT_EQ(quad[0].x, -32.0f);
  EXPECT_FLOAT_EQ(quad[0].v, 1.0f);
  EXPECT_FLOAT_EQ(quad[5].y, 16.0f);
  EXPECT_FLOAT_EQ(quad[5].u, 1.0f);
}
