#pragma once
// A bitmap font: single-byte texts drawn with glyphs cut from one page texture. A `bitmapfont`
// entry of an interface definition file (inside `bitmapfonts`) names the two files
// "gfx/fonts/<fontName>.tga" (the page) and ".fnt" (the glyph descriptor, read by position),
// the drawing colour and colour codes for the class-wide table.
//
// Texts carry markup: byte 0xA7 and a code letter switch the colour, "@" and a three-letter
// country tag draw that country's flag (RenderFlag, 24 pixels), byte 0xA4 draws icon 0
// (RenderIcon, 16 pixels), line feeds break lines. Flags and icons are the game's font's to
// draw; this class leaves them empty.
//
// Four ways to draw (bitmapfontdraw.cpp): to the screen with a cache of the 40 latest layouts
// in vertex buffers, into a render-target texture for text sprites, as a label in the world,
// and into a caller's vertex array (the map's province names).
//
// The working buffers are shared by all fonts: no two texts may be laid out at once, and
// RenderFlag and RenderIcon must not draw text with a bitmap font.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/font.h"
#include "engine/graphics/lostdeviceinterface.h"

class CGraphics;
class CReader;
namespace Windows {
struct IDirect3DVertexBuffer9;
}

// One glyph of the page, in pixels.
struct SBitmapGlyph
{
  int x = 0, y = 0;           // top-left of the cell in the page
  int width = 0, height = 0;  // a height of 0 or less is a word separator, never drawn
  int xOffset = 0;            // pen position to the quad's left edge
  int yOffset = 0;            // top of the line down to the quad's top
  int advance = 0;
  struct SKerning
  {
    int second;
    int amount;
  };
  std::vector<SKerning> kerning;  // at most 256, searched in order

  int KerningWith(unsigned char next) const;
  bool IsSeparator() const { return height <= 0; }
};

struct SColorCode
{
  unsigned char code = 0;
  CColor color;
};

// The vertex of screen and world texts (position, colour, one coordinate set), and of texture
// texts and caller buffers (position and coordinates).
struct SBitmapVertexColor
{
  float x, y, z;
  uint32_t color;
  float u, v;
};
struct SBitmapVertex
{
  float x, y, z, u, v;
};
static_assert(sizeof(SBitmapVertexColor) == 24 && sizeof(SBitmapVertex) == 20);

class CBitmapFont : public CFont, public CLostDeviceInterface
{
public:
  static constexpr unsigned int FVF_COLOR = 0x142;
  static constexpr unsigned int FVF_PLAIN = 0x102;
  static constexpr int CACHE_SLOTS = 40;
  static constexpr int MAX_COLOR_CODES = 256;
  static constexpr int MAX_KERNING = 256;
  static constexpr int STAGING_VERTICES = 1200;
  // The staging array is drawn and emptied once it holds more than this many vertices.
  static constexpr int FLUSH_VERTICES = 1163;
  static constexpr float vSize = 0.05f;  // world units a pixel before the caller's scale
  static constexpr int nYPosition = 15;  // pixel height at which a world label hangs

  // Both colours opaque white, no glyphs, no page, the owner's resolution, the cache free;
  // registers as a lost-device listener.
  explicit CBitmapFont(CGraphics& graphics);
  CBitmapFont(CBitmapFont const&) = delete;
  CBitmapFont& operator=(CBitmapFont const&) = delete;
  ~CBitmapFont() override;

  void Write(CWriter&) override {}
  // fontName, color (a packed ARGB integer), colorcodes; the rest to CFont.
  void ReadMember(CReader& reader, int token) override;
  // Loads the page texture and the descriptor.
  void InitPostRead() override;

  Windows::IDirect3DTexture9* RenderToTexture(Windows::IDirect3DTexture9* texture, CVector2<int>& textureSize,
                                              CVector2<int>& size, CString const& text,
                                              Windows::IDirect3DTexture9* background, unsigned int maxWidth,
                                              unsigned int maxHeight, CVector2<unsigned int> const& border,
                                              FontFormatting format, bool fixedSize, unsigned int count,
                                              bool tiled) override;
  void Render3d(CString const& text, FontFormatting format, int maxWidth, CVector3<float> const& position,
                CVector3<float> const& up, CVector3<float> const& right, float scale, float alpha) override;
  // Draws in a frame with x right and y up, origin at the screen's centre; writes the
  // resolution into screen and returns (0, 0).
  CVector2<int> RenderToScreen(CString const& text, FontFormatting format, EGuiOrientation orientation,
                               CRect<int> rect, CVector2<int> margin, CVector2<int>& screen) override;
  // The descriptor's line height for each of the text's lines; 0 for an empty text.
  int GetHeightOfString(CString const& text) const override;
  // One line: the descriptor's line height.
  int GetHeight() const override { return m_nLineHeight; }
  // The widest line in pixels.
  int GetWidthOfString(CString const& text) override;
  // The text cut where it leaves the box, its last four bytes " ...".
  void GetRequiredSize(CString const& text, CString& fitted, int maxWidth, int maxHeight,
                       CVector2<unsigned int>& border) override;
  // The box the wrapped text needs, borders included.
  void GetActualRequiredSize(CString const& text, int maxWidth, int, CVector2<unsigned int>& border,
                             CVector2<short>& size) override;
  void SetColor(CColor const& colour) override;
  CColor GetColor() const override;
  void ResetColor() override;
  int GetPaddingWidth() override { return GetWidthOfString("O"); }
  // Frees the cache.
  void OnLostDevice() override { FreeBuffers(); }
  void OnResetDevice() override {}
  virtual void RenderFlag(char const*, int, int) {}
  virtual void RenderIcon(int, int, int) {}

  // The glyph quads of the text into the caller's array (room for six a byte), each line
  // centred on position; the number of vertices written.
  int FillVertexBuffer(void* vertices, CString const& text, CVector3<float> const& position,
                       CVector3<float> const& up, CVector3<float> const& right, float scale);
  int GetFontTexture() const { return m_nPageTexture; }
  void ParseFontFile();
  void ReadColorCodes(CReader& reader);
  void CreateBuffer(int slot);
  void FreeBuffers();

  // The class-wide colour codes; the first entry with a code wins.
  static SColorCode const* FindColorCode(unsigned char code);
  static int GetNumColorCodes() { return _nNumColorCodes; }
  // Forgets every colour code (the graphics owner's destruction: a later owner reads afresh).
  static void ClearColorCodes() { _nNumColorCodes = 0; }

  // What the last RenderToScreen did, for tests, tools and benchmarks.
  struct SScreenStats
  {
    bool laidOut = false;   // a layout was computed (no cache hit, not too short)
    bool cacheHit = false;
    bool cached = false;    // the vertices went into a cache slot the next draw can use
    int vertices = 0;       // vertices built by the layout
    int drawCalls = 0;
  };
  SScreenStats const& GetLastScreenStats() const { return m_LastStats; }
  SBitmapGlyph const* GetGlyph(unsigned char code) const { return m_Glyphs[code].get(); }
  int GetLineHeight() const { return m_nLineHeight; }
  CString const& GetFileName() const { return m_FileName; }
  uint32_t GetD3dColor() const { return m_nColor; }
  CVector2<int> GetPageSize() const { return m_PageSize; }
  uint32_t GetCacheKey(int slot) const { return m_CacheKeys[slot]; }
  int GetCacheCount(int slot) const { return m_CacheCounts[slot]; }
  // The layout key of a screen text (32-bit arithmetic with wrap-around).
  static uint32_t LayoutKey(CString const& text, FontFormatting format, EGuiOrientation orientation,
                            CRect<int> const& rect, CVector2<int> const& margin);
  // The screen layout as RenderToScreen computes it, without drawing: the laid-out text and
  // the width of each line. False for a text too short to be laid out.
  bool LayoutForScreen(CString const& text, CRect<int> const& rect, CVector2<int> const& margin,
                       std::string& laidOut, std::vector<int>& lineWidths);
  // The vertices RenderToScreen draws for a laid-out text, markup interpreted; cacheable
  // turns false at a flag or an icon. With draw, flags and icons are drawn as they are met and
  // a full staging array is drawn and emptied (cacheable false then too).
  void BuildScreenVertices(std::string const& laidOut, std::vector<int> const& lineWidths, FontFormatting format,
                           EGuiOrientation orientation, CRect<int> const& rect, CVector2<int> const& margin,
                           std::vector<SBitmapVertexColor>& out, bool& cacheable, bool draw);

  static constexpr int MAX_ORIGINAL = 1023;  // bytes of a screen text laid out
  static constexpr int MAX_LAID_OUT = 1083;  // bytes of the laid-out text
  static constexpr int MAX_WORD = 255;       // bytes of one word
  static constexpr int MAX_BREAKS = 55;      // line breaks a layout takes

protected:
  SBitmapGlyph const* Glyph(unsigned char code) const { return m_Glyphs[code].get(); }
  int AdvanceWithKerning(SBitmapGlyph const& glyph, char const* text, int length, int i) const;
  // Six vertices of a glyph quad at the pen, in the screen's order.
  void AppendQuad(std::vector<SBitmapVertexColor>& out, SBitmapGlyph const& glyph, int x, int y, uint32_t colour) const;
  void DrawStaged(std::vector<SBitmapVertexColor> const& vertices);
  // The text (and background) drawn into the bound render target.
  void DrawIntoTarget(std::string const& laidOut, std::vector<int> const& lineWidths, int textHeight,
                      Windows::IDirect3DTexture9* background, CVector2<unsigned int> const& border,
                      CVector2<int> const& textureSize, CVector2<int> const& visible,
                      CVector2<int> const& backgroundSize, int w, int h, FontFormatting format, bool fixed,
                      int frames);
  // One copy of the laid-out text in a box w x h, shift pixels to the right.
  void DrawLaidOut(std::string const& laidOut, std::vector<int> const& lineWidths, int textHeight, bool background,
                   CVector2<unsigned int> const& border, CVector2<int> const& textureSize, int w, int h,
                   FontFormatting format, bool fixed, int shift, Windows::IDirect3DTexture9* page);

  CGraphics& m_Graphics;
  CPoint<int> m_Resolution;
  uint32_t m_nColor = 0xFFFFFFFFu;
  uint32_t m_nSavedColor = 0xFFFFFFFFu;
  CColor m_Color;
  CColor m_SavedColor;
  CString m_FileName;
  std::unique_ptr<SBitmapGlyph> m_Glyphs[256];
  int m_nLineHeight = 0;
  int m_nPageTexture = -1;
  CVector2<int> m_PageSize;
  int m_CacheCounts[CACHE_SLOTS] = {};
  uint32_t m_CacheKeys[CACHE_SLOTS] = {};
  Windows::IDirect3DVertexBuffer9* m_CacheBuffers[CACHE_SLOTS] = {};
  SScreenStats m_LastStats;

  static SColorCode _ColorCodes[MAX_COLOR_CODES];
  static int _nNumColorCodes;
};
