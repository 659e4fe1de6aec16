// Textures on a card whose settings deny non-power-of-two textures: a compressed level of
// such a size fails to load (the program goes on), an uncompressed one is rescaled. Also
// the storage switches of the system checks, off with the shipped defaults.
#define LAYER_LOG_NAME "texturefaults"
#include "devicefixture.h"

#include <fstream>

#include "platform/d3d9/standardtexture.h"

using namespace Windows;

namespace {

// Builds a DDS file in memory: a 128-byte header (4 of magic, 124 of fields, low byte first), then
// dataBytes of filler. A nonzero fourCC marks the pixels as compressed; zero marks them as masked
// pixels with alpha, bits wide. The caller must pass the right dataBytes, as nothing here checks
// it against the size and format.
std::vector<uint8_t> Dds(uint32_t width, uint32_t height, uint32_t fourCC, uint32_t bits, size_t dataBytes) {
  std::vector<uint8_t> b = {'D', 'D', 'S', ' '};
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
  };
  u32(124);
  u32(0x1007 | 0x1000);
  u32(height);
  u32(width);
  u32(0);
  u32(0);
  u32(1);
  b.resize(b.size() + 44, 0);
  u32(32);
  u32(fourCC ? 0x4 : 0x41);
  u32(fourCC);
  u32(bits);
  u32(0x00FF0000), u32(0x0000FF00), u32(0x000000FF), u32(0xFF000000);
  u32(0x1000);
  b.resize(b.size() + 16, 0);
  b.resize(b.size() + dataBytes, 0x5A);
  return b;
}

}  // namespace

class TextureFaults : public DeviceOnDisplay {
 protected:
  // The order matters: the preferences file must be complete before it is named to Prefs, and
  // glGetString needs the OpenGL context that comes with the device.
  static void SetUpTestSuite() {
    // The user's preferences deny non-power-of-two textures for every card name.
    const std::string path = std::string(TEST_BINARY_DIR) + "/texturefaults-preferences.plist";
    std::string body;
    for (const char* section : {"CardSettings#default", "CardSettings#"})
      body += std::string("<key>") + section +
              "</key><dict><key>GL_ARB_texture_non_power_of_two</key><string>-1</string></dict>";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything reads it.
    std::ofstream(path) << "<plist version=\"1.0\"><dict>" << body << "</dict></plist>\n";
    DeviceOnDisplay::SetUpTestSuite();
    Halvik::Prefs::me().setUserPreferencesFilename(path.c_str());
    Halvik::CardSettings::me()->nameFromVersion(reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  }
};

TEST_F(TextureFaults, StorageSwitchesAreOffWithTheShippedDefaults) {
  const std::vector<uint8_t> dds = Dds(8, 8, 0, 32, 8 * 8 * 4);
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(sDevice, dds.data(), UINT(dds.size()), 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                nullptr, nullptr, &texture),
            0);
  EXPECT_EQ(Halvik::gClientStorage, 0u);
  EXPECT_EQ(Halvik::glStoreHint, 0u);
  texture->Release();
}

TEST_F(TextureFaults, CompressedLevelOfAnOddSizeFailsTheLoadAndTheProgramGoesOn) {
  // Stops the test if the setting did not take effect, since the failure expected below depends on
  // it.
  ASSERT_FALSE(Halvik::ID3DXTextureImp::IsNonPowerOf2TextureAvailable());
  // 12 x 12 pixels are 3 x 3 blocks of 8 bytes, 72 in all, so the load cannot fail for want of
  // data.
  const std::vector<uint8_t> dds = Dds(12, 12, MakeFourCC('D', 'X', 'T', '1'), 0, 3 * 3 * 8);
  // Starts as a non-null marker, so the null check below proves that the failed load cleared the
  // pointer.
  IDirect3DTexture9* texture = reinterpret_cast<IDirect3DTexture9*>(1);
  EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(sDevice, dds.data(), UINT(dds.size()), 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                nullptr, nullptr, &texture),
            kD3DFail);
  EXPECT_EQ(texture, nullptr);
  EXPECT_NE(LogText().find("Attempting to upload non-power of two compressed texture to OpenGL!"), std::string::npos);
}

TEST_F(TextureFaults, UncompressedLevelOfAnOddSizeIsRescaled) {
  const std::vector<uint8_t> dds = Dds(60, 30, 0, 32, 60 * 30 * 4);
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(sDevice, dds.data(), UINT(dds.size()), 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                nullptr, nullptr, &texture),
            0);
  auto* imp = static_cast<Halvik::ID3DXStandardTextureImp*>(texture);
  // The queries below call OpenGL directly, so the device's context has to be current first.
  MakeCurrent();
  glBindTexture(GL_TEXTURE_2D, imp->Name());
  GLint width = 0, height = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
  // Width 60 goes up to 64. Height 30 would fit in 32, so it is the height that shows the minimum
  // of 64.
  EXPECT_EQ(width, 64);
  EXPECT_EQ(height, 64) << "rescaled to powers of two of at least 64";
  texture->Release();
}
