// Texture-stage operations on a real window: a solid texture and a vertex colour combined
// by each colour operation the translation carries out, read back as pixels; operations,
// argument modifiers and blend operations it does not carry out are drawn with their
// stand-in and logged once.
#define LAYER_LOG_NAME "textureoperations"
#include "devicefixture.h"

#include <algorithm>
#include <cstring>

#include "platform/d3d9/primitives.h"

using namespace Windows;

namespace {

// The two colours differ in red and blue, so picking the wrong argument shows. The texture's alpha
// of 0x80 gives both sides a share in the alpha blend, while the diffuse alpha is full.
constexpr D3DCOLOR kTexel = 0x80FF8040;
constexpr D3DCOLOR kDiffuse = 0xFF4080C0;

// All tests share one solid texture and one device, so SetUp puts the stage into a known state
// each time and Draw changes only the colour operation.
class TextureOperations : public DeviceOnDisplay {
 protected:
  static void SetUpTestSuite() {
    DeviceOnDisplay::SetUpTestSuite();
    ASSERT_EQ(D3DXCreateTexture(sDevice, 4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &sTexture), 0);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(sTexture->LockRect(0, &locked, nullptr, 0), 0);
    // Rows are stepped by the locked pitch, which may be larger than the 16 bytes that four pixels
    // need.
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, &kTexel, 4);
    sTexture->UnlockRect(0);
  }
  static void TearDownTestSuite() {
    // The texture is null if the suite's setup stopped early. It is released before the base class
    // tears down the device.
    if (sTexture) sTexture->Release();
    sTexture = nullptr;
    DeviceOnDisplay::TearDownTestSuite();
  }
  void SetUp() override {
    PlainState();
    sDevice->SetRenderState(D3DRS_ZENABLE, 0);
    sDevice->SetTexture(0, sTexture);
    // Ends the chain after stage 0, so the pixel read back is the result of that stage alone.
    sDevice->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    sDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    sDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    sDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    sDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  }
  // The device outlives the test, so the texture is unbound and the colour operation returned to
  // modulate.
  void TearDown() override {
    sDevice->SetTexture(0, nullptr);
    sDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  }
  // Fills the window with a fan of two triangles and returns its centre pixel. Texture and vertex
  // colour are uniform, so neither filtering nor the exact position affects the result. The fields
  // of V must stay in the order that the vertex format below declares.
  static uint32_t Draw(DWORD colourOp) {
    sDevice->SetTextureStageState(0, D3DTSS_COLOROP, colourOp);
    sDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    struct V {
      float x, y, z, rhw;
      D3DCOLOR c;
      float u, v;
    } quad[4] = {{0, 0, 0.5f, 1, kDiffuse, 0, 0},
                 {float(kWidth), 0, 0.5f, 1, kDiffuse, 1, 0},
                 {float(kWidth), float(kHeight), 0.5f, 1, kDiffuse, 1, 1},
                 {0, float(kHeight), 0.5f, 1, kDiffuse, 0, 1}};
    sDevice->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    EXPECT_EQ(sDevice->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(V)), 0);
    return PixelAt(kWidth / 2, kHeight / 2);
  }
  static size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
  static inline IDirect3DTexture9* sTexture = nullptr;
};

// Takes one channel as a fraction: bit 8 of kTexel gives 0x80 / 255, about 0.502.
float Channel(D3DCOLOR c, int shift) { return float((c >> shift) & 0xFF) / 255.0f; }

}  // namespace

TEST_F(TextureOperations, EachColourOperationCombinesTextureAndDiffuseAsItSays) {
  const float alpha = Channel(kTexel, 24);
  struct Case {
    const char* name;
    DWORD op;
    // Gives the expected value of one channel, all as fractions from 0 to 1. For the alpha blend,
    // red is 1 * 0.502 + 0.251 * 0.498, about 0.627. Modulate 4x reaches 1.004 in red, so it needs
    // the limit of 1.
    float (*combine)(float texture, float diffuse, float textureAlpha);
  } cases[] = {
      {"select argument 1", D3DTOP_SELECTARG1, [](float t, float, float) { return t; }},
      {"select argument 2", D3DTOP_SELECTARG2, [](float, float d, float) { return d; }},
      {"modulate", D3DTOP_MODULATE, [](float t, float d, float) { return t * d; }},
      {"modulate 2x", D3DTOP_MODULATE2X, [](float t, float d, float) { return std::min(1.0f, 2 * t * d); }},
      {"modulate 4x", D3DTOP_MODULATE4X, [](float t, float d, float) { return std::min(1.0f, 4 * t * d); }},
      {"blend by texture alpha", D3DTOP_BLENDTEXTUREALPHA, [](float t, float d, float a) { return t * a + d * (1 - a); }},
  };
  for (const Case& c : cases) {
    const D3DCOLOR got = Draw(c.op);
    // Compares red, green and blue only, with a margin of 2.5 steps of 255 for rounding.
    for (int shift : {16, 8, 0})
      EXPECT_NEAR(Channel(got, shift), c.combine(Channel(kTexel, shift), Channel(kDiffuse, shift), alpha), 2.5f / 255)
          << c.name << ", channel at bit " << shift;
  }
}

TEST_F(TextureOperations, WhatTheTranslationCannotDoIsDrawnWithItsStandInAndLoggedOnce) {
  const D3DCOLOR modulated = Draw(D3DTOP_MODULATE);
  EXPECT_EQ(Draw(D3DTOP_SUBTRACT), modulated);
  EXPECT_EQ(Draw(D3DTOP_SUBTRACT), modulated);
  Draw(D3DTOP_BLENDDIFFUSEALPHA);
  sDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE | 0x10);  // complement
  sDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE | 0x10);
  // Puts the plain argument back, so the modifier does not stay on the shared device.
  sDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  sDevice->SetRenderState(D3DRS_BLENDOP, 2);  // subtract
  sDevice->SetRenderState(D3DRS_BLENDOP, 2);
  sDevice->SetRenderState(D3DRS_BLENDOP, 1);  // add: what OpenGL does, nothing to say
  const std::string log = LogText();
  // The space after the number keeps 10 from also matching a longer number such as 100.
  EXPECT_EQ(Count(log, "Unsupported colour operation 10 "), 1u) << log;
  EXPECT_EQ(Count(log, "Unsupported colour operation 12 "), 1u) << log;
  EXPECT_EQ(Count(log, "Unsupported argument modifier 16 "), 1u) << log;
  EXPECT_EQ(Count(log, "Unsupported blend operation 2 "), 1u) << log;
  EXPECT_EQ(Count(log, "Unsupported blend operation 1 "), 0u) << log;
  // Operation 4 is modulate, which is carried out and so must leave no message.
  EXPECT_EQ(Count(log, "Unsupported colour operation 4 "), 0u) << log;
}
