#pragma once
// The face a D3DX font draws with. The data names faces as another system knew them ("Arial
// Bold", "Garamond"), and they need not be installed here: the name is lower-cased, a
// trailing " bold" asks for bold type, the layer's table turns the known names into the
// family asked for, and fontconfig picks the nearest installed face. When that is not the
// face asked for, the substitution is written to the layer log. A system with no face at all
// cannot draw any text: the program then ends with a message and a failure status.
//
// The face renders the glyph images of the 224 character codes 32 to 255, code page 1252
// bytes turned into Unicode for FreeType only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct _FcConfig;

namespace Halvik {

struct FontNameTranslation {
  const char* faceName;    // lower case, as the data writes it
  const char* systemFont;  // the family fontconfig is asked for
  int32_t numerator, denominator;  // a positive Height times this ratio is the size in points
};
// The known face names; any other name is asked for as it stands, with the ratio 55/64.
extern const FontNameTranslation gFontNamesTranslationTable[4];

// What a face name asks for.
struct FontRequest {
  std::string family;
  bool bold = false;
  int32_t numerator = 55, denominator = 64;
};
// Names are cut to 1,023 characters, as the layer always kept them.
FontRequest TranslateFaceName(const char* faceName);
// The size asked of the face for a font's Height, in points as 16.16 fixed point: a
// negative Height is the size itself, a positive one is scaled by the request's ratio.
int32_t FaceSizeForHeight(int32_t height, const FontRequest& request);

// One glyph's coverage image: `left` and `top` place its top-left corner relative to the
// pen on the baseline, y growing downwards.
struct GlyphImage {
  int32_t left = 0, top = 0, width = 0, height = 0;
  std::vector<uint8_t> coverage;  // width x height bytes, 255 fully covered
};

class FontFace {
 public:
  // Opens the installed face nearest to the request (in `config`, or the process's
  // configuration when null). Ends the program when no face can be opened at all; throws
  // osExcept when the size cannot be set. `size` is in points as 16.16 fixed point, a point
  // being one pixel.
  FontFace(const FontRequest& request, bool italic, int32_t size, _FcConfig* config = nullptr);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // The image of one code page 1252 character; empty for characters the face lacks.
  GlyphImage Render(uint8_t code) const;
  // The family of the face that was opened.
  const std::string& Family() const { return mFamily; }
  const std::string& File() const { return mFile; }

 private:
  struct Library;
  std::unique_ptr<Library> mLibrary;
  std::string mFamily, mFile;
  bool mEmbolden = false;
};

// The process's way out when no face exists: the message on the standard error stream, in
// the layer log and a message box, then exit with status 1.
[[noreturn]] void EndForMissingFaces(const char* faceName);

}  // namespace Halvik
