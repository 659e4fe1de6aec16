#pragma once
// The D3DX font: 8-bit text drawn from a glyph atlas made once, when the font is created, by
// rasterising the character codes 32 to 255 of the nearest installed face. DrawTextA lays
// the text out with its own word breaking, alignment and measuring rules (textlayout.h) and
// draws one textured quad per character in pixels from the top left of the render target;
// with DT_CALCRECT it only measures. Text is not clipped to the rectangle.
#include <string_view>

#include "platform/d3d9/iunknownimp.h"
#include "platform/d3dxfont/glyphatlas.h"
#include "platform/d3dxfont/sprite.h"
#include "platform/d3dxfont/textlayout.h"

namespace Windows {

using WCHAR = uint16_t;
struct TEXTMETRICA;
struct TEXTMETRICW;

constexpr DWORD DT_TOP = 0, DT_LEFT = 0, DT_CENTER = Halvik::kDT_CENTER, DT_RIGHT = Halvik::kDT_RIGHT,
                DT_VCENTER = Halvik::kDT_VCENTER, DT_BOTTOM = Halvik::kDT_BOTTOM, DT_WORDBREAK = Halvik::kDT_WORDBREAK,
                DT_SINGLELINE = Halvik::kDT_SINGLELINE, DT_NOCLIP = Halvik::kDT_NOCLIP,
                DT_CALCRECT = Halvik::kDT_CALCRECT;

struct D3DXFONT_DESCA {
  INT Height;
  UINT Width;
  UINT Weight;
  UINT MipLevels;
  BOOL Italic;
  BYTE CharSet;
  BYTE OutputPrecision;
  BYTE Quality;
  BYTE PitchAndFamily;
  char FaceName[32];
};

struct D3DXFONT_DESCW {
  INT Height;
  UINT Width;
  UINT Weight;
  UINT MipLevels;
  BOOL Italic;
  BYTE CharSet;
  BYTE OutputPrecision;
  BYTE Quality;
  BYTE PitchAndFamily;
  WCHAR FaceName[32];
};

struct ID3DXFont : IUnknown {
  virtual HRESULT GetDevice(IDirect3DDevice9** out) = 0;
  virtual HRESULT GetDescA(D3DXFONT_DESCA* out) = 0;
  virtual HRESULT GetDescW(D3DXFONT_DESCW* out) = 0;
  virtual BOOL GetTextMetricsA(TEXTMETRICA* out) = 0;
  virtual BOOL GetTextMetricsW(TEXTMETRICW* out) = 0;
  virtual HDC GetDC() = 0;
  virtual HRESULT GetGlyphData(UINT glyph, IDirect3DTexture9** texture, RECT* blackBox, POINT* cellInc) = 0;
  virtual HRESULT PreloadCharacters(UINT first, UINT last) = 0;
  virtual HRESULT PreloadGlyphs(UINT first, UINT last) = 0;
  virtual HRESULT PreloadTextA(const char* text, INT count) = 0;
  virtual HRESULT PreloadTextW(const WCHAR* text, INT count) = 0;
  virtual INT DrawTextA(ID3DXSprite* sprite, const char* text, INT count, RECT* rect, DWORD format,
                        D3DCOLOR colour) = 0;
  virtual INT DrawTextW(ID3DXSprite* sprite, const WCHAR* text, INT count, RECT* rect, DWORD format,
                        D3DCOLOR colour) = 0;
  virtual HRESULT OnLostDevice() = 0;
  virtual HRESULT OnResetDevice() = 0;

 protected:
  ~ID3DXFont() = default;
};

// Builds a font from Height (negative: the size in points; positive: a cell height, scaled
// by the face's ratio), Italic and FaceName; the other arguments are ignored and bold type
// is asked for by the face name alone (" bold" at its end). -2020 and null when it cannot be
// built.
HRESULT D3DXCreateFontA(IDirect3DDevice9* device, INT height, UINT width, UINT weight, UINT mipLevels, BOOL italic,
                        DWORD charSet, DWORD outputPrecision, DWORD quality, DWORD pitchAndFamily,
                        const char* faceName, ID3DXFont** out);
HRESULT D3DXCreateFontIndirectA(IDirect3DDevice9* device, const D3DXFONT_DESCA* description, ID3DXFont** out);

}  // namespace Windows

namespace Halvik {

class IDirect3DDeviceImp;

class ID3DXFontImp : public TUnknown<Windows::ID3DXFont> {
 public:
  using HRESULT = Windows::HRESULT;
  using UINT = Windows::UINT;
  using INT = Windows::INT;

  // Throws osExcept when the font cannot be built; ends the program when no face exists.
  ID3DXFontImp(IDirect3DDeviceImp* device, INT height, bool italic, const char* faceName);
  ~ID3DXFontImp() override;

  HRESULT GetDevice(Windows::IDirect3DDevice9**) override { return 0; }
  HRESULT GetDescA(Windows::D3DXFONT_DESCA*) override { return 0; }
  HRESULT GetDescW(Windows::D3DXFONT_DESCW*) override { return 0; }
  Windows::BOOL GetTextMetricsA(Windows::TEXTMETRICA*) override { return 0; }
  Windows::BOOL GetTextMetricsW(Windows::TEXTMETRICW*) override { return 0; }
  Windows::HDC GetDC() override { return nullptr; }
  HRESULT GetGlyphData(UINT, Windows::IDirect3DTexture9**, Windows::RECT*, Windows::POINT*) override { return 0; }
  HRESULT PreloadCharacters(UINT, UINT) override { return 0; }
  HRESULT PreloadGlyphs(UINT, UINT) override { return 0; }
  HRESULT PreloadTextA(const char*, INT) override { return 0; }
  HRESULT PreloadTextW(const Windows::WCHAR*, INT) override { return 0; }
  // Lays out `count` bytes (to the NUL when negative) in the rectangle; measures only with
  // DT_CALCRECT. The sprite is not used.
  INT DrawTextA(Windows::ID3DXSprite* sprite, const char* text, INT count, Windows::RECT* rect,
                Windows::DWORD format, Windows::D3DCOLOR colour) override;
  INT DrawTextW(Windows::ID3DXSprite*, const Windows::WCHAR*, INT, Windows::RECT*, Windows::DWORD,
                Windows::D3DCOLOR) override {
    return 0;
  }
  HRESULT OnLostDevice() override { return 0; }
  HRESULT OnResetDevice() override { return 0; }

  // The longest prefix of `text` that, followed by `suffix`, still ends at or above
  // `bottomLimit` when measured in `rect` with `format` (see FindFittingPrefix); -1 if none.
  int32_t FittingPrefix(std::string_view text, std::string_view suffix, const Windows::RECT& rect,
                        Windows::DWORD format, int32_t bottomLimit) const;

  const GlyphAtlas& Atlas() const { return mAtlas; }
  const TextMetrics& Metrics() const { return mMetrics; }
  const std::string& Family() const { return mFamily; }
  Windows::IDirect3DTexture9* Texture() const { return mTexture; }

 private:
  void Draw(std::string_view text, const Windows::RECT& rect, Windows::DWORD format, Windows::D3DCOLOR colour);

  IDirect3DDeviceImp* mDevice;                  // no reference held
  Windows::IDirect3DTexture9* mTexture = nullptr;  // the atlas; the font holds its only reference
  GlyphAtlas mAtlas;
  TextMetrics mMetrics;
  std::string mFamily;  // of the face drawn with
  TextLayout mLayout;   // reused by every call
};

}  // namespace Halvik
