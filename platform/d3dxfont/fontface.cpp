/*
 * Turns the face name in a font description into an opened FreeType face and then into coverage
 * images for single characters. TranslateFaceName yields the request, FaceSizeForHeight the size,
 * and the FontFace constructor hands both to fontconfig and FreeType, trying the sorted candidates
 * until one opens. Render can then be called for one code at a time; it reuses the face's single
 * glyph slot and copies the pixels out, so an image stays valid after the next call. If no
 * candidate opens, control goes to EndForMissingFaces and does not come back.
 */
#include "platform/d3dxfont/fontface.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/d3dximage/osexcept.h"
#include "platform/win32/codepage.h"
#include "platform/win32/debug.h"
#include "platform/win32/stricmp.h"
#include "platform/win32/window.h"

namespace Halvik {

// The families asked for stand for the faces the data names; fontconfig's own aliases and
// generic families take it from there.
const FontNameTranslation gFontNamesTranslationTable[4] = {
    {"arial", "Arial", 55, 64},
    {"garamond", "Garamond", 55, 64},
    {"comic sans ms", "Comic Sans MS", 55, 64},
    {"islandtype", "Papyrus", 55, 64},
};

namespace {

constexpr size_t kFaceNameLimit = 1023;
constexpr Windows::UINT kExclamationIcon = 48;

// The string returned belongs to the pattern, so it must be copied before the pattern is
// destroyed. Null means there is no string at that index, which is how HasFamily finds the end of
// the list.
const char* PatternString(FcPattern* pattern, const char* object, int index) {
  FcChar8* value = nullptr;
  return FcPatternGetString(pattern, object, index, &value) == FcResultMatch ? reinterpret_cast<const char*>(value)
                                                                             : nullptr;
}

// A face may carry several family names, so each is tried. Case is ignored because a name outside
// the table reaches here in lower case.
bool HasFamily(FcPattern* pattern, const std::string& family) {
  for (int i = 0; const char* name = PatternString(pattern, FC_FAMILY, i); ++i)
    if (Windows::stricmp(name, family.c_str()) == 0) return true;
  return false;
}

}  // namespace

FontRequest TranslateFaceName(const char* faceName) {
  FontRequest request;
  std::string name(faceName ? faceName : "");
  // The cut comes before the suffix test, so a " bold" lying beyond the limit is lost.
  if (name.size() > kFaceNameLimit) name.resize(kFaceNameLimit);
  // Only ASCII letters change, independent of the locale; other bytes are compared as they stand.
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  constexpr std::string_view kBold = " bold";
  // The suffix has to go before the table is searched, since the rows hold bare names: "Arial
  // Bold" becomes "arial bold", then "arial" with bold set, and then matches the row for "Arial".
  if (name.size() >= kBold.size() && std::string_view(name).substr(name.size() - kBold.size()) == kBold) {
    name.resize(name.size() - kBold.size());
    request.bold = true;
  }
  request.family = name;
  for (const FontNameTranslation& row : gFontNamesTranslationTable)
    if (name == row.faceName) {
      request.family = row.systemFont;
      request.numerator = row.numerator;
      request.denominator = row.denominator;
    }
  return request;
}

int32_t FaceSizeForHeight(int32_t height, const FontRequest& request) {
  // Widening to 64 bits first keeps the negation and the product from overflowing. A height of -12
  // gives 12 * 65536 = 786432; a height of 64 with the ratio 55/64 gives 55 * 65536.
  if (height < 0) return int32_t(-int64_t(height) * 65536);
  return int32_t(int64_t(height) * 65536 * request.numerator / request.denominator);
}

// Owns both FreeType handles. The face is released before the library it came from, and each only
// if it was obtained, so a constructor that throws halfway still cleans up.
struct FontFace::Library {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~Library() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

FontFace::FontFace(const FontRequest& request, bool italic, int32_t size, _FcConfig* config)
    : mLibrary(std::make_unique<Library>()) {
  if (FT_Init_FreeType(&mLibrary->library) != 0) THROW_OS_EXCEPT("FT_Init_FreeType");
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(request.family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  // Both substitutions must be made before sorting: the first applies the configuration's aliases
  // and rules, the second fills in what is still unset.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcFontSet* candidates = FcFontSort(config, pattern, FcTrue, nullptr, &result);
  // The nearest face FreeType can open; the others are there for a file that cannot be read.
  bool substituted = false;
  for (int i = 0; candidates && i < candidates->nfont && !mLibrary->face; ++i) {
    FcPattern* prepared = FcFontRenderPrepare(config, pattern, candidates->fonts[i]);
    if (!prepared) continue;
    const char* file = PatternString(prepared, FC_FILE, 0);
    // Stays 0 when the pattern gives no index; otherwise it selects a face within a collection
    // file.
    int index = 0;
    FcPatternGetInteger(prepared, FC_INDEX, 0, &index);
    if (file && FT_New_Face(mLibrary->library, file, index, &mLibrary->face) == 0) {
      mFile = file;
      const char* family = PatternString(prepared, FC_FAMILY, 0);
      mFamily = family ? family : "";
      // Compared with the family requested, not with the pattern, to which the substitution may
      // have added aliases.
      substituted = !HasFamily(prepared, request.family);
      FcBool embolden = FcFalse;
      if (FcPatternGetBool(prepared, FC_EMBOLDEN, 0, &embolden) == FcResultMatch) mEmbolden = embolden;
      FcMatrix* matrix = nullptr;
      if (FcPatternGetMatrix(prepared, FC_MATRIX, 0, &matrix) == FcResultMatch && matrix) {
        // A synthetic slant for an italic the face does not have.
        FT_Matrix transform{FT_Fixed(matrix->xx * 65536), FT_Fixed(matrix->xy * 65536), FT_Fixed(matrix->yx * 65536),
                            FT_Fixed(matrix->yy * 65536)};
        FT_Set_Transform(mLibrary->face, &transform, nullptr);
      }
    } else {
      // The loop condition and the check after the loop both read this pointer, so it must be null
      // unless a face really opened.
      mLibrary->face = nullptr;
    }
    FcPatternDestroy(prepared);
  }
  if (candidates) FcFontSetDestroy(candidates);
  FcPatternDestroy(pattern);
  if (!mLibrary->face) EndForMissingFaces(request.family.c_str());
  if (substituted)
    QLDX_Log(10, "Font '%s' is not installed: drawing it with '%s' (%s), the nearest face", request.family.c_str(),
             mFamily.c_str(), mFile.c_str());
  // The shift turns 16.16 into FreeType's 26.6 format: 12 points are 786432, and 786432 >> 10 =
  // 768 = 12 * 64. At 72 dots per inch a point is one pixel, and a width of 0 means the same as
  // the height.
  if (FT_Set_Char_Size(mLibrary->face, 0, FT_F26Dot6(size >> 10), 72, 72) != 0)
    THROW_OS_EXCEPT_CODE("FT_Set_Char_Size", size);
}

// Defined here because the unique_ptr can only delete Library where that type is complete.
FontFace::~FontFace() = default;

GlyphImage FontFace::Render(uint8_t code) const {
  GlyphImage image;
  if (IsCp1252Undefined(code)) return image;
  FT_Face face = mLibrary->face;
  const FT_UInt index = FT_Get_Char_Index(face, Cp1252ToUnicode(code));
  // Index 0 is the face's missing-glyph picture; returning an empty image keeps that box out of
  // the text.
  if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) return image;
  // Must lie between loading and rendering, as it thickens the loaded glyph that is about to be
  // rendered.
  if (mEmbolden) FT_GlyphSlot_Embolden(face->glyph);
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return image;
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  image.left = face->glyph->bitmap_left;
  // FreeType measures the top upwards from the baseline while GlyphImage grows downwards, so a
  // bitmap_top of 9 becomes -9.
  image.top = -face->glyph->bitmap_top;
  image.width = int32_t(bitmap.width);
  image.height = int32_t(bitmap.rows);
  image.coverage.resize(size_t(image.width) * size_t(image.height));
  // The highest grey value, used to stretch coverage to 0..255: with 256 levels it is 255 and
  // values pass unchanged. The lower bound of 1 prevents a division by zero.
  const int grays = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 1;
  for (int32_t y = 0; y < image.height; ++y) {
    const uint8_t* row = bitmap.buffer + ptrdiff_t(y) * bitmap.pitch;
    for (int32_t x = 0; x < image.width; ++x) {
      uint8_t value;
      // One-bit rows are packed with the leftmost pixel in the high bit: x = 10 reads byte 1 with
      // mask 0x20.
      if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
        value = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
      else
        value = uint8_t(row[x] * 255 / grays);
      image.coverage[size_t(y) * size_t(image.width) + size_t(x)] = value;
    }
  }
  return image;
}

// The log and the error stream are written before the message box, so the text is recorded
// whatever becomes of the box.
void EndForMissingFaces(const char* faceName) {
  const std::string text = std::string("No font face is installed on this system, so the font '") + faceName +
                           "' cannot be drawn. Install a font package (for example fonts-dejavu-core). "
                           "The game will now exit.";
  QLDX_Log(15, "%s", text.c_str());
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
  Windows::MessageBoxA(nullptr, text.c_str(), "Error!", kExclamationIcon);
  std::exit(EXIT_FAILURE);
}

}  // namespace Halvik
