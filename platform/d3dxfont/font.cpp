/*
 * Draws text from a glyph atlas made once, when the font is created. The constructor renders the
 * glyphs, packs them into one square texture and keeps their metrics; the Windows functions at the
 * end wrap it and turn exceptions into error codes. DrawTextA has mLayout break the text into
 * lines, then either returns the measurement or hands the same text to Draw, which takes lines
 * from mLayout and texture places from mAtlas. The layout is shared by successive calls, so Draw
 * relies on the Lay call just before it.
 */
#include "platform/d3dxfont/font.h"

#include <epoxy/gl.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/d3d9/device.h"
#include "platform/d3d9/standardtexture.h"
#include "platform/d3dxfont/fontface.h"
#include "platform/d3dximage/osexcept.h"
#include "platform/win32/debug.h"

namespace Halvik {

using namespace Windows;

namespace {

// Heights beyond this many pixels come only from broken data; their atlas would not fit.
constexpr INT kLargestHeight = 1000;
constexpr int32_t kLargestAtlasSide = 4096;

}  // namespace

ID3DXFontImp::ID3DXFontImp(IDirect3DDeviceImp* device, INT height, bool italic, const char* faceName)
    : mDevice(device) {
  if (!device) THROW_OS_EXCEPT("no device for the font");
  if (height == 0 || height > kLargestHeight || height < -kLargestHeight)
    THROW_OS_EXCEPT_CODE("font height out of range", height);
  const FontRequest request = TranslateFaceName(faceName);
  std::vector<GlyphImage> images;
  {
    const FontFace face(request, italic, FaceSizeForHeight(height, request));
    mFamily = face.Family();
    images.reserve(kGlyphCount);
    for (int code = kFirstGlyphCode; code < kFirstGlyphCode + kGlyphCount; ++code)
      images.push_back(face.Render(uint8_t(code)));
  }
  mAtlas = BuildGlyphAtlas(images, kLargestAtlasSide);
  mMetrics = mAtlas.Metrics();

  const UINT side = UINT(mAtlas.side);
  if (D3DXCreateTexture(device, side, side, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &mTexture) != 0 || !mTexture)
    THROW_OS_EXCEPT("D3DXCreateTexture");
  D3DLOCKED_RECT locked{};
  if (mTexture->LockRect(0, &locked, nullptr, 0) != 0 || !locked.pBits) {
    // A constructor that throws never has its destructor run, so the texture must be released here
    // by hand.
    mTexture->Release();
    THROW_OS_EXCEPT("glyph texture LockRect");
  }
  // Copied row by row because the locked rows may be farther apart than side * 4 bytes.
  for (UINT y = 0; y < side; ++y)
    std::memcpy(static_cast<uint8_t*>(locked.pBits) + size_t(y) * size_t(locked.Pitch),
                mAtlas.pixels.data() + size_t(y) * side, size_t(side) * 4);
  mTexture->UnlockRect(0);
  mAtlas.pixels = {};  // the texture keeps them
}

ID3DXFontImp::~ID3DXFontImp() {
  if (mTexture) mTexture->Release();
}

INT ID3DXFontImp::DrawTextA(ID3DXSprite*, const char* text, INT count, RECT* rect, DWORD format, D3DCOLOR colour) {
  if (!text || !rect) return 0;
  // A negative count means the text ends at its NUL; otherwise exactly count bytes are taken.
  const std::string_view view(text, count < 0 ? std::strlen(text) : size_t(count));
  mLayout.Lay(mMetrics, view, rect->right - rect->left, format);
  if (format & DT_CALCRECT) return mLayout.CalcRect(*rect, format);
  // Draw needs at least one line: it takes lines.size() - 1, which would wrap for none.
  if (mLayout.Lines().empty()) return 0;
  Draw(view, *rect, format, colour);
  return rect->bottom - rect->top;
}

void ID3DXFontImp::Draw(std::string_view text, const RECT& rect, DWORD format, D3DCOLOR colour) {
  EnsureCurrentContext(mDevice->Context());
  mDevice->StartTemporaryNoVertexPrograms();
  mDevice->Push();
  dxTextureStages& stages = mDevice->Stages();
  stages.SetOneTextureOnly();
  stages.SetBasicAlphaBlending();
  stages.SetState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
  mDevice->SetTexture(0, mTexture);
  mDevice->SetRenderState(D3DRS_ZWRITEENABLE, 0);
  mDevice->SetRenderState(D3DRS_ZENABLE, 0);
  mDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  for (DWORD filter : {kTSS_MAGFILTER, kTSS_MINFILTER, kTSS_MIPFILTER})
    mDevice->SetTextureStageState(0, filter, D3DTEXF_LINEAR);
  mDevice->Lighting().StartTemporaryNoLighting();
  mDevice->Transforms().SetPixelCoordsTL();
  mDevice->Update(false, false);

  const std::vector<TextLine>& lines = mLayout.Lines();
  const int32_t width = rect.right - rect.left, height = rect.bottom - rect.top;
  const int32_t block = mLayout.Tallest() + int32_t(lines.size() - 1) * mLayout.LineStep();
  // With 3 lines, tallest 18 and step 20, block is 18 + 2 * 20 = 58; in a rectangle 100 high the
  // text moves down 42 for DT_BOTTOM or 21 for DT_VCENTER. With both flags DT_BOTTOM wins, and a
  // block too tall gives a negative shift.
  const int32_t shift = (format & DT_BOTTOM) ? height - block : (format & DT_VCENTER) ? (height - block) / 2 : 0;
  int32_t baseline = rect.top + mAtlas.lineHeight + shift;
  SetGLColor(colour);
  glBegin(GL_QUADS);
  for (const TextLine& line : lines) {
    // A line of 150 in a width of 200 leaves 50: DT_RIGHT moves it by 50, DT_CENTER by 25.
    const int32_t room = width - line.width;
    int32_t x = rect.left + ((format & DT_RIGHT) ? room : (format & DT_CENTER) ? room / 2 : 0);
    for (int32_t i = line.start; i < line.start + line.count; ++i) {
      // The cast keeps codes above 127 from turning negative where char is signed.
      const GlyphRecord* g = mAtlas.Glyph(uint8_t(text[size_t(i)]));
      // A character without a glyph draws nothing and takes no width here.
      if (!g) continue;
      const float x0 = float(x + g->left), y0 = float(baseline + g->top);
      const float x1 = x0 + float(g->width), y1 = y0 + float(g->height);
      glTexCoord2f(g->textureLeft, g->textureTop);
      glVertex3f(x0, y0, -1.0f);
      glTexCoord2f(g->textureRight, g->textureTop);
      glVertex3f(x1, y0, -1.0f);
      glTexCoord2f(g->textureRight, g->textureBottom);
      glVertex3f(x1, y1, -1.0f);
      glTexCoord2f(g->textureLeft, g->textureBottom);
      glVertex3f(x0, y1, -1.0f);
      x += g->advance;
    }
    baseline += mLayout.LineStep();
  }
  // glGetError may not be called between glBegin and glEnd, so errors are checked only after this.
  glEnd();
  getGLErrors("DrawText after glEnd");
  // State is restored in the reverse order of how it was set up above.
  mDevice->Lighting().CleanTemporaryNoLighting();
  mDevice->Pop();
  mDevice->CleanTemporaryNoVertexPrograms();
  getGLErrors("2d surface display");
}

int32_t ID3DXFontImp::FittingPrefix(std::string_view text, std::string_view suffix, const RECT& rect, DWORD format,
                                    int32_t bottomLimit) const {
  return FindFittingPrefix(mMetrics, text, suffix, rect, format, bottomLimit);
}

}  // namespace Halvik

namespace Windows {

// The unnamed arguments, width, weight and mip levels among them, have no effect on the font. No
// std::exception leaves this function: *out becomes null and kD3DFail is returned.
HRESULT D3DXCreateFontA(IDirect3DDevice9* device, INT height, UINT, UINT, UINT, BOOL italic, DWORD, DWORD, DWORD,
                        DWORD, const char* faceName, ID3DXFont** out) {
  if (!out) return kD3DFail;
  try {
    *out = new Halvik::ID3DXFontImp(static_cast<Halvik::IDirect3DDeviceImp*>(device), height, italic != 0, faceName);
    return 0;
  } catch (const std::exception& e) {
    QLDX_Log(15, "Font '%s' could not be made: %s", faceName ? faceName : "", e.what());
    *out = nullptr;
    return kD3DFail;
  }
}

HRESULT D3DXCreateFontIndirectA(IDirect3DDevice9* device, const D3DXFONT_DESCA* d, ID3DXFont** out) {
  if (!d) {
    if (out) *out = nullptr;
    return kD3DFail;
  }
  // The face name need not end within its 32 bytes.
  const std::string faceName(d->FaceName, strnlen(d->FaceName, sizeof d->FaceName));
  return D3DXCreateFontA(device, d->Height, d->Width, d->Weight, d->MipLevels, d->Italic, d->CharSet,
                         d->OutputPrecision, d->Quality, d->PitchAndFamily, faceName.c_str(), out);
}

}  // namespace Windows
