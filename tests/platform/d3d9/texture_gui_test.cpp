// Textures on a real window: the sample files loaded, uploaded and drawn, compared pixel by
// pixel with what the readers give; DXT1 through the driver and decoded in software; the
// colour key; saving; and the sampler state a texture sends.
#define LAYER_LOG_NAME "texture"
#include "devicefixture.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/d3d9/glcontext.h"
#include "platform/d3d9/standardtexture.h"
#include "platform/d3d9/surface.h"
#include "platform/d3dximage/boxlevels.h"
#include "platform/d3dxmath/d3dxmath.h"

using namespace Windows;
using Halvik::ID3DXStandardTextureImp;

namespace {

// Loads sample files through the D3DX calls, draws them as quads in pixel coordinates and compares
// the window with the texture's own pixels in memory. With point filtering and a quad as large as
// the image, one texel lands on one pixel, so most comparisons can be exact. Other tests cover
// locks that change the pixels, the sizes of saved files, and the sampler parameters OpenGL holds.
// A loaded texture carries a reference for the test to release, and the fixture empties stage 0
// afterwards so that the stage lets go of its own. The helper here builds the path of a sample
// file.
std::string Sample(const char* name) { return std::string(PROJECT_SOURCE_DIR) + "/data/gfx/test/" + name; }

class TexturesOnDisplay : public DeviceOnDisplay {
 protected:
  void SetUp() override {
    PlainState();
    Imp()->Stages().SetOneTextureOnly();
    // Point filtering without mip levels returns unblended texels, which the exact comparisons
    // depend on.
    sDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    sDevice->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    sDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
  }
  void TearDown() override { sDevice->SetTexture(0, nullptr); }

  // A failed load is recorded but does not stop the test, and the result may then be null, so
  // callers check it before use. A colour key of 0 means no key.
  static IDirect3DTexture9* Load(const char* name, D3DCOLOR key = 0, D3DFORMAT format = 0) {
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(D3DXCreateTextureFromFileExA(sDevice, Sample(name).c_str(), D3DX_DEFAULT, D3DX_DEFAULT, 0, 0, format,
                                           D3DPOOL_MANAGED, 0, 0, key, nullptr, nullptr, &texture),
              0)
        << name;
    return texture;
  }
  // A quad in pixels from (0, 0) to (w, h) with texture coordinates 0 to u, v.
  static void DrawQuad(IDirect3DTexture9* texture, float w, float h, float u = 1, float v = 1) {
    // Depth is cleared together with the colour, so a second quad at the same depth is not tested
    // against the first.
    sDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    sDevice->SetTexture(0, texture);
    struct V {
      // These positions are already in window pixels and rhw is 1, so the world, view and
      // projection matrices play no part.
      float x, y, z, rhw, u, v;
    } quad[4] = {{0, 0, 0.5f, 1, 0, 0}, {w, 0, 0.5f, 1, u, 0}, {w, h, 0.5f, 1, u, v}, {0, h, 0.5f, 1, 0, v}};
    sDevice->SetFVF(0x104);
    ASSERT_EQ(sDevice->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(V)), 0);
  }
  // Reads from the copy in memory, not from OpenGL. It takes 4 bytes a pixel for granted and so
  // does not suit a compressed image.
  static uint32_t Texel(IDirect3DTexture9* texture, int x, int y) {
    auto* imp = static_cast<ID3DXStandardTextureImp*>(texture);
    int pitch = 0;
    const uint8_t* pixels = imp->Pixels(&pitch);
    uint32_t p;
    std::memcpy(&p, pixels + y * pitch + x * 4, 4);
    return p;
  }
};

}  // namespace

TEST_F(TexturesOnDisplay, TgaQuadMatchesTheFilePixelForPixel) {
  for (const char* name : {"image_100x50.tga", "image_32x16_24.tga", "runlength_16x8.tga"}) {
    IDirect3DTexture9* texture = Load(name);
    ASSERT_NE(texture, nullptr);
    auto* imp = static_cast<ID3DXStandardTextureImp*>(texture);
    // The quad takes its size from level 0 of the loaded image, so texel (x, y) falls on window
    // pixel (x, y).
    const int w = imp->Image().mips[0][0].width, h = imp->Image().mips[0][0].height;
    DrawQuad(texture, float(w), float(h));
    // Reading single pixels back is slow, so one in three is compared along both directions.
    for (int y = 0; y < h; y += 3)
      for (int x = 0; x < w; x += 3)
        ASSERT_EQ(PixelAt(x, y) & 0xFFFFFF, Texel(texture, x, y) & 0xFFFFFF) << name << " at " << x << ", " << y;
    texture->Release();
  }
}

// File textures reach OpenGL at their first use: two drawn in the opposite order of loading
// each show their own pixels.
TEST_F(TexturesOnDisplay, TexturesDrawnInTheOppositeOrderOfLoadingShowTheirOwnPixels) {
  IDirect3DTexture9* first = Load("image_100x50.tga");
  IDirect3DTexture9* second = Load("image_32x16_24.tga");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // The second texture is drawn first. If uploads followed the order of loading instead of the
  // texture being used, the pixels of the two would be exchanged.
  for (IDirect3DTexture9* texture : {second, first}) {
    const auto& level = static_cast<ID3DXStandardTextureImp*>(texture)->Image().mips[0][0];
    const int w = int(level.width), h = int(level.height);
    DrawQuad(texture, float(w), float(h));
    for (int y = 0; y < h; y += 5)
      for (int x = 0; x < w; x += 5)
        ASSERT_EQ(PixelAt(x, y) & 0xFFFFFF, Texel(texture, x, y) & 0xFFFFFF) << w << " at " << x << ", " << y;
  }
  first->Release();
  second->Release();
}

TEST_F(TexturesOnDisplay, DxtOneThroughTheDriverMatchesTheSoftwareDecoding) {
  ASSERT_TRUE(Halvik::gDXTSupported) << "Mesa takes S3TC";
  IDirect3DTexture9* compressed = Load("dxt1_256.dds");
  ASSERT_NE(compressed, nullptr);
  EXPECT_TRUE(static_cast<ID3DXStandardTextureImp*>(compressed)->Image().compressed);
  DrawQuad(compressed, 256, 256);
  // The samples are kept because the second draw overwrites the window. The loops further down
  // must visit the pixels in the same order, rows outside and columns inside, for the index i to
  // match.
  std::vector<uint32_t> driver;
  for (int y = 0; y < kHeight; y += 4)
    for (int x = 0; x < 256; x += 4) driver.push_back(PixelAt(x, y));
  EXPECT_GE((PixelAt(10, 10) >> 16) & 0xFF, 0xF8u) << "red quadrant";
  compressed->Release();

  Halvik::gDXTSupported = false;  // the switch a card without compressed textures gives
  IDirect3DTexture9* decoded = Load("dxt1_256.dds");
  // The switch is global, so it is put back straight after the load, before an assertion can leave
  // the test early.
  Halvik::gDXTSupported = true;
  ASSERT_NE(decoded, nullptr);
  EXPECT_FALSE(static_cast<ID3DXStandardTextureImp*>(decoded)->Image().compressed);
  DrawQuad(decoded, 256, 256);
  // The software decoding widens five and six-bit channels by shifting, the driver by
  // repeating their high bits: they agree to within the low three bits of each channel.
  size_t i = 0;
  for (int y = 0; y < kHeight; y += 4)
    for (int x = 0; x < 256; x += 4, ++i)
      for (int shift = 0; shift < 32; shift += 8) {
        // A full five-bit channel, 31, becomes 0xF8 by shifting and 0xFF by repeating its high
        // bits. The difference of 7 is the most that is allowed.
        const int a = int(PixelAt(x, y) >> shift & 0xFF), b = int(driver[i] >> shift & 0xFF);
        ASSERT_LE(std::abs(a - b), 7) << x << ", " << y;
      }
  decoded->Release();
}

TEST_F(TexturesOnDisplay, OtherDdsLayoutsLoad) {
  for (const char* name : {"argb_64.dds", "dxt5_64.dds", "cube_16.dds"}) {
    IDirect3DTexture9* texture = Load(name);
    ASSERT_NE(texture, nullptr) << name;
    texture->Release();
  }
  IDirect3DTexture9* argb = Load("argb_64.dds");
  DrawQuad(argb, 64, 64);
  EXPECT_EQ(PixelAt(3, 2) & 0xFFFFFF, 0x0C0800u);
  argb->Release();
  D3DXIMAGE_INFO info{};
  // A pointer that is not null, so that the null found afterwards must have been written by the
  // call.
  IDirect3DTexture9* none = reinterpret_cast<IDirect3DTexture9*>(1);
  EXPECT_EQ(D3DXCreateTextureFromFileExA(sDevice, Sample("image_100x50.tga").c_str(), 0, 0, 0xFFFFFFFE, 0, 0, 0, 0,
                                         0, 0, &info, nullptr, &none),
            0);
  EXPECT_EQ(none, nullptr) << "mip levels -2 asks for the information only";
  EXPECT_EQ(info.Width, 100u);
  EXPECT_EQ(info.Height, 50u);
  IDirect3DTexture9* missing = nullptr;
  EXPECT_EQ(D3DXCreateTextureFromFileA(sDevice, Sample("no-such.dds").c_str(), &missing), kD3DFail);
}

TEST_F(TexturesOnDisplay, ColourKeyedPngDrawsTheKeyTransparent) {
  // The key is opaque green. Pixels of that colour get alpha 0 when the file is loaded.
  IDirect3DTexture9* texture = Load("colourkey_8x8.png", 0xFF00FF00);
  ASSERT_NE(texture, nullptr);
  // With these factors a keyed pixel counts for nothing and the black already in the window counts
  // in full, so the clear colour shows through.
  sDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  sDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  sDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  // Eight texels over 80 pixels make squares of 10 x 10: (5, 5) lies in the first texel and (15,
  // 5) in the one to its right.
  DrawQuad(texture, 80, 80);
  EXPECT_EQ(PixelAt(5, 5) & 0xFFFFFF, 0u) << "the green square shows the black clear colour";
  EXPECT_EQ(PixelAt(15, 5) & 0xFFFFFF, 0xFF0000u);
  // Blending goes back to off with factors one and zero, because the device is shared with the
  // tests that follow.
  sDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  sDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  sDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
  texture->Release();
}

TEST_F(TexturesOnDisplay, SavedFilesHaveTheImagesSize) {
  IDirect3DTexture9* texture = Load("image_100x50.tga");
  ASSERT_NE(texture, nullptr);
  const std::string base = std::string(TEST_BINARY_DIR) + "/texture-saved";
  // The stream is opened at its end, so the position is the length in bytes. A file that cannot be
  // opened gives -1, which matches none of the sizes below.
  auto size = [](const std::string& path) {
    std::ifstream f(path, std::ios::binary | std::ios::ate);
    return long(f.tellg());
  };
  // The texture holds 128 x 64 pixels for a 100 x 50 image: the save takes the image's size
  // for both its buffer and the rows it copies.
  ASSERT_EQ(D3DXSaveTextureToFileA((base + ".tga").c_str(), D3DXIFF_TGA, texture, nullptr), 0);
  ASSERT_EQ(D3DXSaveTextureToFileA((base + ".bmp").c_str(), D3DXIFF_BMP, texture, nullptr), 0);
  ASSERT_EQ(D3DXSaveTextureToFileA((base + ".dds").c_str(), D3DXIFF_DDS, texture, nullptr), 0);
  // The pixels take 100 x 50 x 4 = 20000 bytes. The headers add 18 for TGA, 54 for BMP and 128 for
  // DDS.
  EXPECT_EQ(size(base + ".tga"), 20018);
  EXPECT_EQ(size(base + ".bmp"), 20054);
  EXPECT_EQ(size(base + ".dds"), 20128);
  PALETTEENTRY palette{};
  // Saving with a palette is not supported and is refused, not ignored.
  EXPECT_EQ(D3DXSaveTextureToFileA((base + "-p.tga").c_str(), D3DXIFF_TGA, texture, &palette), kD3DFail);
  ASSERT_EQ(D3DXSaveTextureToFileA((base + ".png").c_str(), D3DXIFF_PNG, texture, nullptr), 0);
  {
    // The PNG header's width and height (big-endian, after the signature and the chunk head).
    std::ifstream png(base + ".png", std::ios::binary);
    // The signature takes 8 bytes, the chunk's length and type 4 each, so the width starts at byte
    // 16 and the height at byte 20. These 24 bytes are all that is needed.
    unsigned char head[24] = {};
    png.read(reinterpret_cast<char*>(head), sizeof head);
    auto word = [&](int at) { return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3]; };
    EXPECT_EQ(word(16), 100);
    EXPECT_EQ(word(20), 50);
  }
  RECT rect{0, 0, 1, 1};
  IDirect3DSurface9* level = nullptr;
  texture->GetSurfaceLevel(0, &level);
  // Saving part of a surface is refused, even for a rectangle that lies inside it.
  EXPECT_EQ(D3DXSaveSurfaceToFileA((base + "-r.tga").c_str(), D3DXIFF_TGA, level, nullptr, &rect), kD3DFail);
  EXPECT_EQ(D3DXSaveSurfaceToFileA((base + "-s.tga").c_str(), D3DXIFF_TGA, level, nullptr, nullptr), 0);
  EXPECT_EQ(size(base + "-s.tga"), 20018) << "a texture's surface saves as the texture";
  IDirect3DSurface9* again = nullptr;
  texture->GetSurfaceLevel(0, &again);
  // The texture gives out the same surface object for its level each time, but adds a reference
  // with each successful request. That is why level is released twice below.
  EXPECT_EQ(again, level);
  // There is no level 1 to give out, and the failed request adds no reference to release.
  EXPECT_EQ(texture->GetSurfaceLevel(1, &again), kD3DFail);
  level->Release();
  level->Release();
  texture->Release();

  // A screenshot: the front buffer into an off-screen surface, saved.
  sDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF112233, 1.0f, 0);
  IDirect3DSurface9* shot = nullptr;
  sDevice->CreateOffscreenPlainSurface(kWidth, kHeight, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH, &shot, nullptr);
  ASSERT_EQ(sDevice->GetFrontBufferData(0, shot), 0);
  ASSERT_EQ(D3DXSaveSurfaceToFileA((base + "-shot.bmp").c_str(), D3DXIFF_BMP, shot, nullptr, nullptr), 0);
  // Rows of 4-byte pixels need no padding in a BMP, so the size is the 54-byte header plus the
  // pixels of the whole window.
  EXPECT_EQ(size(base + "-shot.bmp"), 54 + kWidth * kHeight * 4);
  shot->Release();
}

TEST_F(TexturesOnDisplay, SamplerStateIsSentOnlyWhenItChanges) {
  IDirect3DTexture9* texture = Load("argb_64.dds");
  ASSERT_NE(texture, nullptr);
  auto* imp = static_cast<ID3DXStandardTextureImp*>(texture);
  sDevice->SetTexture(0, texture);
  sDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  sDevice->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_NONE);
  sDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
  sDevice->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  Imp()->Update(false, false);
  MakeCurrent();
  // glGetTexParameter reads whichever texture is bound, so the texture under examination is bound
  // by name before the queries.
  glBindTexture(GL_TEXTURE_2D, imp->Name());
  GLint value = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
  EXPECT_EQ(value, GL_LINEAR) << "no minification filter takes the magnification filter";
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &value);
  EXPECT_EQ(value, GL_CLAMP_TO_EDGE);
  sDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
  Imp()->Update(false, false);
  glBindTexture(GL_TEXTURE_2D, imp->Name());
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
  EXPECT_EQ(value, GL_LINEAR_MIPMAP_LINEAR) << "the file has its own levels";
  // Changed behind the texture's back, an unchanged sampler state is not sent again.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  // Had the update sent the unchanged state again, the wrap mode would be back at GL_CLAMP_TO_EDGE
  // instead of the value written by hand.
  Imp()->Update(false, false);
  glBindTexture(GL_TEXTURE_2D, imp->Name());
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &value);
  EXPECT_EQ(value, GL_REPEAT);
  // One reference is the test's own from the load, the other belongs to the stage.
  EXPECT_EQ(imp->RefCount(), 2) << "the stage holds one reference";
  sDevice->SetTexture(0, texture);
  EXPECT_EQ(imp->RefCount(), 2) << "setting the same texture again keeps one";
  sDevice->SetTexture(0, nullptr);
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  texture->Release();
}

// A file without levels of its own gets them at its upload: drawn at half its size it shows
// the averaged level below its own; changed afterwards, the lower levels follow the change.
TEST_F(TexturesOnDisplay, AFileTextureDrawnSmallerShowsItsAveragedLevelAndFollowsChanges) {
  IDirect3DTexture9* texture = Load("image_100x50.tga");
  ASSERT_NE(texture, nullptr);
  auto* imp = static_cast<ID3DXStandardTextureImp*>(texture);
  const auto& base = imp->Image().mips[0][0];
  // The expected pixels come from the box filter run on the base image in memory. The first entry
  // of the result is the level just below the base, at half its size.
  const std::vector<Halvik::BoxLevel> levels =
      Halvik::MakeBoxLevels(imp->Image().Level(0, 0), uint32_t(base.width), uint32_t(base.height), base.pitch, 4);
  ASSERT_FALSE(levels.empty());
  const Halvik::BoxLevel& half = levels[0];
  // Point selection between levels picks one whole level and blends none. A quad of half the size
  // selects the first lower level, whose texels then fall one to one on pixels.
  sDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_POINT);
  DrawQuad(texture, float(half.width), float(half.height));
  for (uint32_t y = 0; y < half.height; y += 2)
    for (uint32_t x = 0; x < half.width; x += 2) {
      uint32_t expected;
      // The rows of a box level follow each other without padding, so the offset uses the width
      // and not a pitch.
      std::memcpy(&expected, half.pixels.data() + (size_t(y) * half.width + x) * 4, 4);
      ASSERT_EQ(PixelAt(int(x), int(y)) & 0xFFFFFF, expected & 0xFFFFFF) << "at " << x << ", " << y;
    }

  D3DLOCKED_RECT locked{};
  // Locked for writing: the unlock has to lead to a new upload and new lower levels at the next
  // draw.
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), 0);
  for (int y = 0; y < base.height; ++y)
    for (int x = 0; x < base.width; ++x) {
      const uint32_t p = 0xFF336699u;
      std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, &p, 4);
    }
  texture->UnlockRect(0);
  DrawQuad(texture, float(half.width), float(half.height));
  EXPECT_EQ(PixelAt(10, 10) & 0xFFFFFF, 0x336699u) << "the lower level made again from the changed pixels";
  // A second sample close to the far corner shows that the change reached the whole level and not
  // just its start.
  EXPECT_EQ(PixelAt(int(half.width) - 2, int(half.height) - 2) & 0xFFFFFF, 0x336699u);
  texture->Release();
}

TEST_F(TexturesOnDisplay, EmptyTextureLocksAndUploadsItsChanges) {
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(D3DXCreateTexture(sDevice, 4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), 0);
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      // Red grows with x and blue with y, and 3 x 60 = 180 still fits a byte. The pixel at (2, 3)
      // has red 120 and blue 180, which is the 0x7800B4 checked below.
      const uint32_t p = 0xFF000000u | uint32_t(x * 60) << 16 | uint32_t(y * 60);
      std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, &p, 4);
    }
  texture->UnlockRect(0);
  DrawQuad(texture, 4, 4);
  EXPECT_EQ(PixelAt(2, 3) & 0xFFFFFF, 0x7800B4u);
  IDirect3DTexture9* refused = nullptr;
  // The layer can load DXT1 from a file, but it does not make an empty texture in that format.
  EXPECT_EQ(D3DXCreateTexture(sDevice, 4, 4, 1, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &refused), kD3DFail)
      << "a format outside the table";
  EXPECT_EQ(refused, nullptr);
  texture->Release();
}

// A texture beyond the driver's largest side is refused when it is made, plain or render
// target, before anything of its size is allocated; one as wide as the large world's border
// texture is made.
TEST_F(TexturesOnDisplay, ATextureBeyondTheDriversLargestSideIsRefused) {
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  ASSERT_GT(largest, 0);
  // The layer keeps the driver's limit in a global of its own, and the two have to agree for the
  // size check to mean anything.
  EXPECT_EQ(Halvik::largestTextureSide, largest);
  const UINT beyond = UINT(largest) * 2;
  // Plain textures and render targets are both tried, and for each the width and the height go
  // over the limit separately, so a check of one side alone would not be enough.
  for (const DWORD usage : {DWORD(0), DWORD(D3DUSAGE_RENDERTARGET)}) {
    IDirect3DTexture9* refused = nullptr;
    EXPECT_EQ(sDevice->CreateTexture(beyond, 16, 1, usage, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &refused, nullptr),
              kD3DFail)
        << "usage " << usage;
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(sDevice->CreateTexture(16, beyond, 1, usage, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &refused, nullptr),
              kD3DFail)
        << "usage " << usage;
    IDirect3DTexture9* made = nullptr;
    ASSERT_EQ(sDevice->CreateTexture(4096, 16, 1, usage, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &made, nullptr), 0)
        << "usage " << usage;
    made->Release();
  }
}
