// The sample bitmap font of data/gfx/fonts: the glyphs of the Latin-1 codes 32 to 255 rendered
// from a TrueType face with FreeType into one page (.tga, white with the coverage as alpha, top
// row first) and the glyph descriptor (.fnt) in the positional layout the font reader expects:
// the two header lines with exactly their attributes, then the glyph lines, then the kerning
// lines, with no count lines in between.
//
//   fontgen [output folder] [face file] [pixel size] [base name]
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>
#include "engine/foundation/programusage.h"

namespace
{
// The page is square: 256 texels a side, doubled until every glyph fits (at most 2048).
constexpr int kFirstPage = 256, kLastPage = 2048;

struct SGlyph
{
  int code, x, y, width, height, xOffset, yOffset, advance;
};

void WriteTga(std::string const& path, std::vector<uint8_t> const& alpha, int kPage)
{
  std::ofstream out(path, std::ios::binary);
  uint8_t header[18] = {};
  header[2] = 2;  // uncompressed true colour
  header[12] = kPage & 0xFF, header[13] = kPage >> 8;
  header[14] = kPage & 0xFF, header[15] = kPage >> 8;
  header[16] = 32;
  header[17] = 0x28;  // eight alpha bits, top row first
  out.write(reinterpret_cast<char const*>(header), sizeof header);
  for (uint8_t a : alpha)
  {
    uint8_t const pixel[4] = {255, 255, 255, a};
    out.write(reinterpret_cast<char const*>(pixel), 4);
  }
}
} // namespace

namespace
{
SProgramUsage const kUsage{
    "fontgen",
    {"fontgen [font folder] [face.ttf] [size] [name]"},
    {{"--help", "", "print this and exit"}}};
} // namespace

int main(int argc, char** argv)
{
  if (int const status = CheckProgramOptions(argc, argv, kUsage); status >= 0)
    return status;
  std::string const folder = argc > 1 ? argv[1] : "data/gfx/fonts";
  std::string const face = argc > 2 ? argv[2] : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  int const size = argc > 3 ? std::atoi(argv[3]) : 16;
  std::string const name = argc > 4 ? argv[4] : "dejavu16";

  FT_Library library = nullptr;
  FT_Face ftFace = nullptr;
  if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, face.c_str(), 0, &ftFace) != 0)
  {
    std::fprintf(stderr, "fontgen: cannot open the face %s\n", face.c_str());
    return 1;
  }
  FT_Set_Pixel_Sizes(ftFace, 0, static_cast<FT_UInt>(size));
  int const ascender = static_cast<int>(ftFace->size->metrics.ascender >> 6);
  int const descender = static_cast<int>(ftFace->size->metrics.descender >> 6);
  int const lineHeight = ascender - descender;

  std::vector<uint8_t> page;
  std::vector<SGlyph> glyphs;
  int kPage = kFirstPage;
  for (bool full = true; full; )
  {
    full = false;
    page.assign(static_cast<std::size_t>(kPage) * kPage, 0);
    glyphs.clear();
    int penX = 1, penY = 1, rowHeight = 0;
    for (int code = 32; code < 256 && !full; ++code)
    {
      // Latin-1 bytes are the first 256 code points.
      if (FT_Load_Char(ftFace, static_cast<FT_ULong>(code), FT_LOAD_RENDER) != 0)
        continue;
      FT_GlyphSlot slot = ftFace->glyph;
      int const w = static_cast<int>(slot->bitmap.width), h = static_cast<int>(slot->bitmap.rows);
      if (penX + w + 1 > kPage)
      {
        penX = 1;
        penY += rowHeight + 1;
        rowHeight = 0;
      }
      if (penY + h + 1 > kPage)
      {
        full = true;
        break;
      }
      for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
          page[static_cast<std::size_t>((penY + r) * kPage + penX + c)] =
            slot->bitmap.buffer[r * slot->bitmap.pitch + c];
      SGlyph glyph{code, penX, penY, w, h, slot->bitmap_left, ascender - slot->bitmap_top,
                   static_cast<int>(slot->advance.x >> 6)};
      if (w == 0 || h == 0)
        glyph.x = glyph.y = glyph.width = glyph.height = 0;  // a separator
      glyphs.push_back(glyph);
      penX += w + 1;
      if (h > rowHeight)
        rowHeight = h;
    }
    if (full && (kPage *= 2) > kLastPage)
    {
      std::fprintf(stderr, "fontgen: the glyphs do not fit a page of %d texels\n", kLastPage);
      return 1;
    }
  }

  std::ofstream fnt(folder + "/" + name + ".fnt");
  fnt << "info face=\"" << ftFace->family_name << "\" size=" << size
      << " bold=0 italic=0 charset=ANSI unicode=0 stretchH=100 smooth=1 padding=0,0,0,0 spacing=1,1\n";
  fnt << "common lineHeight=" << lineHeight << " base=" << ascender << " scaleW=" << kPage << " scaleH=" << kPage
      << " pages=1\n";
  for (SGlyph const& g : glyphs)
    fnt << "char id=" << g.code << " x=" << g.x << " y=" << g.y << " width=" << g.width << " height=" << g.height
        << " xoffset=" << g.xOffset << " yoffset=" << g.yOffset << " xadvance=" << g.advance << " page=0\n";
  if (FT_HAS_KERNING(ftFace))
    for (int first = 'A'; first <= 'z'; ++first)
      for (int second = 'A'; second <= 'z'; ++second)
      {
        FT_Vector delta{};
        FT_Get_Kerning(ftFace, FT_Get_Char_Index(ftFace, static_cast<FT_ULong>(first)),
                       FT_Get_Char_Index(ftFace, static_cast<FT_ULong>(second)), FT_KERNING_DEFAULT, &delta);
        if ((delta.x >> 6) != 0)
          fnt << "kerning first=" << first << " second=" << second << " amount=" << (delta.x >> 6) << "\n";
      }
  WriteTga(folder + "/" + name + ".tga", page, kPage);
  std::printf("%s: %zu glyphs, line height %d\n", name.c_str(), glyphs.size(), lineHeight);
  FT_Done_Face(ftFace);
  FT_Done_FreeType(library);
  return 0;
}
