// The shipped panel sprites as the layouts use them: every cornered tile with a border is a
// ground inside a frame that tiles without seams, the grounds are told apart by the window tests'
// tolerance, and the fonts' white text reads on every ground.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
using Rgb = std::array<int, 3>;

std::string ReadAll(fs::path const& path)
{
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An uncompressed 32-bit TGA, top row first.
struct STexture
{
  int width = 0, height = 0;
  std::vector<Rgb> texels;
  Rgb At(int x, int y) const { return texels[size_t(y) * size_t(width) + size_t(x)]; }
};

STexture ReadTga(fs::path const& path)
{
  std::string const bytes = ReadAll(path);
  STexture t;
  if (bytes.size() < 18 || bytes[2] != 2 || uint8_t(bytes[16]) != 32 || (uint8_t(bytes[17]) & 0x20) == 0)
    return t;
  auto byte = [&](size_t at) { return int(uint8_t(bytes[at])); };
  int const width = byte(12) | byte(13) << 8, height = byte(14) | byte(15) << 8;
  size_t const first = 18 + size_t(byte(0));
  if (bytes.size() < first + size_t(width) * size_t(height) * 4)
    return t;
  t.width = width, t.height = height;
  for (size_t i = 0; i < size_t(width) * size_t(height); ++i)
    t.texels.push_back({byte(first + i * 4 + 2), byte(first + i * 4 + 1), byte(first + i * 4)});
  return t;
}

int Difference(Rgb a, Rgb b)
{
  return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

// Relative luminance of an sRGB colour, and the contrast ratio of two (1 to 21).
double Luminance(Rgb c)
{
  double sum = 0;
  double const weight[3] = {0.2126, 0.7152, 0.0722};
  for (int i = 0; i < 3; ++i)
  {
    double const v = c[i] / 255.0;
    sum += weight[i] * (v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
  }
  return sum;
}
double Contrast(Rgb a, Rgb b)
{
  double const la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct SPanelRecord
{
  std::string name, texture;
  int border = 0;
};

// The cornered tiles with a border, from every shipped sprite file.
std::vector<SPanelRecord> FramedRecords()
{
  std::vector<SPanelRecord> records;
  std::regex const block(R"(corneredTileSpriteType\s*=\s*\{((?:[^{}]|\{[^{}]*\})*)\})");
  std::regex const name(R"re(name\s*=\s*"([^"]+)")re"), texture(R"re(textureFile\s*=\s*"([^"]+)")re"),
      border(R"(borderSize\s*=\s*\{\s*x\s*=\s*(\d+))");
  for (fs::directory_entry const& file : fs::directory_iterator(fs::path(PROJECT_SOURCE_DIR) / "data" / "interface"))
  {
    if (file.path().extension() != ".gfx")
      continue;
    std::string const text = ReadAll(file.path());
    for (std::sregex_iterator it(text.begin(), text.end(), block), end; it != end; ++it)
    {
      std::string const body = (*it)[1];
      std::smatch n, t, b;
      if (std::regex_search(body, n, name) && std::regex_search(body, t, texture) && std::regex_search(body, b, border) &&
          std::stoi(b[1]) > 0)
        records.push_back({n[1], t[1], std::stoi(b[1])});
    }
  }
  return records;
}

// The colour of the text font every panel carries, 0xAARRGGBB in bitmapfonts.gfx.
Rgb FontColour(std::string const& font)
{
  std::string const text = ReadAll(fs::path(PROJECT_SOURCE_DIR) / "data" / "interface" / "bitmapfonts.gfx");
  std::smatch match;
  if (!std::regex_search(text, match, std::regex("name = \"" + font + "\"\\s*fontName = \"[^\"]+\"\\s*color = (\\d+)")))
    return {-1, -1, -1};
  unsigned long const argb = std::stoul(match[1]);
  return {int(argb >> 16 & 0xFF), int(argb >> 8 & 0xFF), int(argb & 0xFF)};
}

TEST(PanelArtTest, EveryFramedPanelHasAFrameThatTilesAndAGroundTheTextReadsOn)
{
  std::vector<SPanelRecord> const records = FramedRecords();
  std::map<std::string, std::string> seen;
  for (char const* panel : {"GFX_ingame_topbar", "GFX_ingame_menubar", "GFX_ingame_dialog", "GFX_provincepanel",
                            "GFX_ledger_window", "GFX_frontend_menu"})
    EXPECT_TRUE(std::any_of(records.begin(), records.end(), [&](SPanelRecord const& r) { return r.name == panel; }))
        << panel << " is framed";
  Rgb const text = FontColour("Sample_BitmapFont");
  ASSERT_GE(text[0], 0) << "the font's colour";
  std::map<std::string, Rgb> grounds;
  for (SPanelRecord const& record : records)
  {
    SCOPED_TRACE(record.name + " " + record.texture);
    STexture const t = ReadTga(fs::path(PROJECT_SOURCE_DIR) / "data" / record.texture);
    ASSERT_GT(t.width, 2 * record.border) << "a 32-bit top-down TGA wider than its frame";
    ASSERT_GT(t.height, 2 * record.border);
    int const b = record.border, w = t.width, h = t.height;
    Rgb const ground = t.At(w / 2, h / 2);
    // The frame: its light ring stands out from the ground all round, its dark rim outside it
    // still apart from the ground.
    std::pair<int, int> const edges[] = {{0, 0}, {w / 2, 0}, {w - 1, h / 2}, {w / 2, h - 1}, {0, h / 2}, {w - 1, h - 1}};
    for (auto [x, y] : edges)
    {
      EXPECT_GT(Difference(t.At(x, y), ground), 12) << "the rim at " << x << " " << y;
      int const ix = std::clamp(x, 1, w - 2), iy = std::clamp(y, 1, h - 2);
      EXPECT_GT(Difference(t.At(ix, iy), ground), 40) << "the frame at " << ix << " " << iy;
    }
    // The edges repeat along their length and the ground is one colour, so that the tiles
    // the sprite lays over a larger panel meet without seams.
    for (int d = 0; d < b; ++d)
      for (int i = b; i < w - b; ++i)
      {
        EXPECT_EQ(t.At(i, d), t.At(b, d)) << "top edge, row " << d;
        EXPECT_EQ(t.At(i, h - 1 - d), t.At(b, h - 1 - d)) << "bottom edge, row " << d;
      }
    for (int d = 0; d < b; ++d)
      for (int j = b; j < h - b; ++j)
      {
        EXPECT_EQ(t.At(d, j), t.At(d, b)) << "left edge, column " << d;
        EXPECT_EQ(t.At(w - 1 - d, j), t.At(w - 1 - d, b)) << "right edge, column " << d;
      }
    for (int y = b; y < h - b; ++y)
      for (int x = b; x < w - b; ++x)
        ASSERT_EQ(t.At(x, y), ground) << "the ground at " << x << " " << y;
    // White text on the ground at the contrast of body text.
    EXPECT_GE(Contrast(text, ground), 4.5) << "ground " << ground[0] << " " << ground[1] << " " << ground[2];
    grounds[record.texture] = ground;
  }
  // The window tests tell the panels apart within 12 a channel.
  for (auto a = grounds.begin(); a != grounds.end(); ++a)
    for (auto b = std::next(a); b != grounds.end(); ++b)
      EXPECT_GT(Difference(a->second, b->second), 12) << a->first << " and " << b->first;
}
}  // namespace
