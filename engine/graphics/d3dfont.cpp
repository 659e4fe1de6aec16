/*
 * Turns a font definition into a D3DX font object and uses it to measure, shorten and draw text.
 * ReadMember collects the settings and InitPostRead builds the font from them, so measuring or
 * drawing before that finds no font. The measuring methods go through Measure, which asks the font
 * for a layout without drawing it. RenderToScreen draws through the shared sprite, while
 * RenderToTexture redirects the device to a texture, optionally lays down a background built by
 * the BuildBackground functions, and then puts the screen's target back. Device loss and reset
 * have to be passed on through OnLostDevice and OnResetDevice.
 */
#include "engine/graphics/d3dfont.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/mathtables.h"
#include "engine/foundation/reader.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/spritelimits.h"
#include "engine/gui/textbuffer.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/device.h"
#include "platform/d3d9/primitives.h"
#include "platform/d3dxfont/font.h"
#include "platform/d3dxfont/sprite.h"
#include "platform/d3dxmath/d3dxmath.h"

using namespace Windows;

ID3DXSprite* CD3dFont::_pGlobalSprite = nullptr;

namespace
{
constexpr DWORD kWrapNoClip = DT_WORDBREAK | DT_NOCLIP;              // 0x110
constexpr DWORD kMeasureWrapped = DT_CALCRECT | DT_WORDBREAK | DT_NOCLIP;  // 0x510
constexpr DWORD kLockNoSysLock = 0x800;
constexpr int kScratchSize = 4096;

RECT MakeRect(int left, int top, int right, int bottom)
{
  RECT rect;
  rect.left = left;
  rect.top = top;
  rect.right = right;
  rect.bottom = bottom;
  return rect;
}

// The rectangle DT_CALCRECT gives the text, laid out from a copy of the rectangle.
RECT Measure(ID3DXFont* font, char const* text, RECT const& rect, DWORD flags, D3DCOLOR colour)
{
  RECT measured = rect;
  // Without a font the rectangle comes back unchanged, so the caller sees its own box as the
  // measured size. RenderToTexture relies on this, as it does not test the font before measuring.
  if (font != nullptr)
    font->DrawTextA(nullptr, text, -1, &measured, flags | DT_CALCRECT, colour);
  return measured;
}

// Creates a managed write-only buffer for the vertices, draws them as a triangle list and
// releases the buffer.
void DrawBackgroundVertices(IDirect3DDevice9* device, SBackgroundVertex const* vertices, int count)
{
  // The caller must already have set the texture, transforms and blend states, since only the
  // vertex format and stream are set here. The count has to be a multiple of three. If the buffer
  // cannot be made or locked, nothing is drawn and no error is returned.
  IDirect3DVertexBuffer9* buffer = nullptr;
  UINT bytes = static_cast<UINT>(count * sizeof(SBackgroundVertex));
  if (FAILED(device->CreateVertexBuffer(bytes, D3DUSAGE_WRITEONLY, D3DFVF_XYZ | D3DFVF_TEX1, D3DPOOL_MANAGED,
                                        &buffer, nullptr)) ||
      buffer == nullptr)
    return;
  void* data = nullptr;
  if (SUCCEEDED(buffer->Lock(0, 0, &data, kLockNoSysLock)) && data != nullptr)
  {
    std::memcpy(data, vertices, bytes);
    buffer->Unlock();
    device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
    device->SetStreamSource(0, buffer, 0, sizeof(SBackgroundVertex));
    device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, static_cast<UINT>(count / 3));
  }
  // This gives up only this function's reference; the device keeps its own on the buffer while it
  // remains the current stream.
  buffer->Release();
}
} // namespace

CD3dFont::CD3dFont(CGraphics& graphics) : m_pDevice(graphics.GetDevice()), m_pGraphics(&graphics) {}

// Only the font that made the shared sprite holds it in m_pOwnSprite, so the others never release
// it. Clearing the global pointer keeps them from using a dead sprite: RenderToScreen then draws
// nothing until some font's InitPostRead makes a new one.
CD3dFont::~CD3dFont()
{
  if (m_pFont != nullptr)
    m_pFont->Release();
  m_pFont = nullptr;
  if (m_pOwnSprite != nullptr)
  {
    m_pOwnSprite->Release();
    if (_pGlobalSprite == m_pOwnSprite)
      _pGlobalSprite = nullptr;
    m_pOwnSprite = nullptr;
  }
}

void CD3dFont::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_fontName:
    reader.Read(m_FaceName);
    break;
  case KW_height:
  {
    // A glyph higher than any screen would only size the glyph cache past the memory.
    reader.Read(m_nHeight);
    m_nHeight = static_cast<unsigned int>(SpriteLimits::Bounded(reader, m_nHeight, 0, MAX_HEIGHT, "font height"));
    break;
  }
  case KW_charSet:
    reader.Read(m_CharSet);
    break;
  case KW_color:
    reader.Read(m_nColor);
    break;
  default:
    CFont::ReadMember(reader, token);
  }
}

void CD3dFont::InitPostRead()
{
  D3DXFONT_DESCA description{};
  description.Height = static_cast<INT>(m_nHeight);
  description.Width = 0;
  description.Weight = 500;
  description.MipLevels = 0;
  description.Italic = 0;
  description.CharSet = 204;
  description.OutputPrecision = 7;
  description.Quality = 4;
  description.PitchAndFamily = 0;
  // Copying one byte less than the field leaves its last byte at the zero set by the initialiser,
  // so a face name that is too long is cut but still terminated.
  std::strncpy(description.FaceName, m_FaceName.GetCharPtr(), sizeof description.FaceName - 1);
  // Releasing the former object first lets this method run again on the same font without leaking
  // it.
  if (m_pFont != nullptr)
    m_pFont->Release();
  m_pFont = nullptr;
  if (FAILED(D3DXCreateFontIndirectA(m_pDevice, &description, &m_pFont)))
  {
    m_pFont = nullptr;
    Log(__FILE__, __LINE__, KeldaneError.GetKey()) << "Font '" << GetName() << "' of face '" << m_FaceName
                                                   << "' could not be made; its texts are not drawn" << std::endl;
  }
  // The first font to get here with no sprite present makes it and records itself as the owner;
  // later fonts find the pointer set and leave m_pOwnSprite null. A failed creation is tried again
  // by the next font that is initialised.
  if (_pGlobalSprite == nullptr && SUCCEEDED(D3DXCreateSprite(m_pDevice, &_pGlobalSprite)))
    m_pOwnSprite = _pGlobalSprite;
}

// The saved colour is one level deep. Starting from white, setting red and then blue saves red, so
// ResetColor brings back red and not white.
void CD3dFont::SetColor(CColor const& colour)
{
  m_nSavedColor = m_nColor;
  m_SavedColorValue = m_ColorValue;
  m_nColor = colour.GetD3dColor();
  m_ColorValue = colour;
}

// Unpacks the ARGB integer rather than returning m_ColorValue, because ReadMember fills only the
// integer. For example 0x80FF0000 gives red 1.0, green and blue 0 and alpha 128/255, about 0.5.
CColor CD3dFont::GetColor() const
{
  return CColor(static_cast<float>((m_nColor >> 16) & 0xFF) / 255.0f,
                static_cast<float>((m_nColor >> 8) & 0xFF) / 255.0f, static_cast<float>(m_nColor & 0xFF) / 255.0f,
                static_cast<float>((m_nColor >> 24) & 0xFF) / 255.0f);
}

void CD3dFont::ResetColor()
{
  m_nColor = m_nSavedColor;
  m_ColorValue = m_SavedColorValue;
}

int CD3dFont::GetHeightOfString(CString const& text) const
{
  if (text.IsEmpty() || m_pFont == nullptr)
    return 0;
  // The 10 by 10 box is only a starting point: without DT_WORDBREAK its width does not wrap the
  // text, so the height depends on the line breaks already in it.
  RECT measured = Measure(m_pFont, text.GetCharPtr(), MakeRect(0, 0, 10, 10), 0, 0xFFFFFFFFu);
  return measured.bottom - measured.top;
}

int CD3dFont::GetWidthOfString(CString const& text)
{
  if (text.IsEmpty() || m_pFont == nullptr)
    return 0;
  // A "d" after the text makes trailing blanks count; its own width is taken off again.
  char scratch[kScratchSize];
  // Two bytes are kept free for the "d" and the terminator. A text longer than 4094 bytes is
  // measured by its first 4094 only.
  int length = text.GetSize() < kScratchSize - 2 ? text.GetSize() : kScratchSize - 2;
  std::memcpy(scratch, text.GetCharPtr(), static_cast<std::size_t>(length));
  scratch[length] = 'd';
  scratch[length + 1] = '\0';
  RECT measured = Measure(m_pFont, scratch, MakeRect(0, 0, 10, 10), 0, 0xFFFFFFFFu);
  // The -1 marks a width not yet measured, so the extra layout of "d" happens on the first call
  // alone. If the text with its "d" measures 50 and "d" is 7, the result is 43.
  if (m_nPaddingWidth == -1)
  {
    RECT d = Measure(m_pFont, "d", MakeRect(0, 0, 10, 10), 0, 0xFFFFFFFFu);
    m_nPaddingWidth = d.right - d.left;
  }
  int width = measured.right - measured.left - m_nPaddingWidth;
  return width > 0 ? width : 0;
}

// Leaves shortened untouched both when the whole text fits and when no cut does, so the caller
// must give it a meaningful value beforehand. Each candidate costs a full layout, which makes long
// texts slow.
void CD3dFont::GetRequiredSizeBySearch(CString const& text, CString& shortened, int maxWidth, int maxHeight,
                                       CVector2<unsigned int>& border)
{
  if (text.IsEmpty() || m_pFont == nullptr)
    return;
  int bx = static_cast<int>(border.x), by = static_cast<int>(border.y);
  RECT box = MakeRect(bx, by, maxWidth - 2 * bx, maxHeight - by + 50);
  // The fit is judged against this limit, not against the box, whose bottom lies 50 lower. With
  // maxHeight 100 and a border of 4 the box ends at 146, but the text has to end at 96 or above.
  int limit = maxHeight - by;
  if (Measure(m_pFont, text.GetCharPtr(), box, kMeasureWrapped, 0xFF000000u).bottom <= limit)
    return;
  std::string const& whole = text.GetStdString();
  // The first candidate already drops two characters for the three dots: an 11-character "Hello
  // world" starts as "Hello wor...". At least two characters of the text are kept.
  for (int n = text.GetSize() - 2; n >= 2; --n)
  {
    std::string candidate = whole.substr(0, static_cast<std::size_t>(n)) + "...";
    if (Measure(m_pFont, candidate.c_str(), box, kMeasureWrapped, 0xFF000000u).bottom <= limit)
    {
      shortened = CString(candidate);
      return;
    }
  }
}

void CD3dFont::GetRequiredSize(CString const& text, CString& shortened, int maxWidth, int maxHeight,
                               CVector2<unsigned int>& border)
{
  // The cast also gives null when there is no font at all; the search then returns at once, so the
  // code below can rely on a font object.
  auto* layerFont = dynamic_cast<Halvik::ID3DXFontImp*>(m_pFont);
  if (layerFont == nullptr)
  {
    GetRequiredSizeBySearch(text, shortened, maxWidth, maxHeight, border);
    return;
  }
  if (text.IsEmpty())
    return;
  int bx = static_cast<int>(border.x), by = static_cast<int>(border.y);
  RECT box = MakeRect(bx, by, maxWidth - 2 * bx, maxHeight - by + 50);
  int limit = maxHeight - by;
  if (Measure(m_pFont, text.GetCharPtr(), box, kMeasureWrapped, 0xFF000000u).bottom <= limit)
    return;
  // The layer answers the same longest fitting length, bisecting where the fit shrinks with
  // the length.
  int n = layerFont->FittingPrefix(text.GetStdString(), "...", box, kMeasureWrapped & ~DT_CALCRECT, limit);
  // A result below two means no acceptable cut, matching the lower end of the search, and
  // shortened stays as it was.
  if (n >= 2)
    shortened = CString(text.GetStdString().substr(0, static_cast<std::size_t>(n)) + "...");
}

// The result is the extent of the wrapped text alone: the border narrows the layout but is not
// added to the size. For an empty text or a missing font, size keeps its former value.
void CD3dFont::GetActualRequiredSize(CString const& text, int maxWidth, int maxHeight, CVector2<unsigned int>& border,
                                     CVector2<short>& size)
{
  if (text.IsEmpty() || m_pFont == nullptr)
    return;
  int bx = static_cast<int>(border.x), by = static_cast<int>(border.y);
  RECT measured = Measure(m_pFont, text.GetCharPtr(), MakeRect(bx, by, maxWidth - 2 * bx, maxHeight - by + 50),
                          kMeasureWrapped, 0xFF000000u);
  size = CVector2<short>(static_cast<short>(measured.right - measured.left),
                         static_cast<short>(measured.bottom - measured.top));
}

// The orientation matters only for centred text, where GUI_CENTER adds vertical centring. Formats
// other than right and centre come out left-aligned.
unsigned int CD3dFont::ScreenFlags(FontFormatting format, EGuiOrientation orientation)
{
  if (format == FONT_FORMAT_RIGHT)
    return DT_RIGHT | kWrapNoClip;
  if (format == FONT_FORMAT_CENTRE)
    return orientation == GUI_CENTER ? DT_CENTER | DT_VCENTER | kWrapNoClip : DT_CENTER | kWrapNoClip;
  return kWrapNoClip;
}

CVector2<int> CD3dFont::RenderToScreen(CString const& text, FontFormatting format, EGuiOrientation orientation,
                                       CRect<int> rect, CVector2<int> offset, CVector2<int>& parentSize)
{
  CPoint<int> screen = m_pGraphics->GetResolution();
  // A parent size of zero in both directions stands for the screen, and the resolution is written
  // back to the caller's variable.
  if (parentSize.x == 0 && parentSize.y == 0)
    parentSize = CVector2<int>(screen.x, screen.y);
  D3DMATRIX world{};
  m_pDevice->GetTransform(D3DTS_WORLD, &world);
  // The current world translation moves the text along with whatever is being drawn. Its y is
  // subtracted because the world counts upwards and the rectangle downwards: a translation of 10
  // up lowers rect.y by 10.
  rect.x = rect.x + static_cast<int>(world.m[3][0]);
  rect.y = rect.y - static_cast<int>(world.m[3][1]);
  RECT target = MakeRect(0, 0, 0, 0);
  // A rectangle without width ignores its position and the offset. Otherwise the offset is an
  // inset, added at the left and top and taken off at the right and bottom. For GUI_CENTER in an
  // 800 by 600 parent, a rectangle at (-50, -20) with offset 5 starts at (355, 285).
  if (rect.width == 0)
    target = MakeRect(0, 0, screen.x, parentSize.y);
  else if (orientation == GUI_UPPER_LEFT)
    target = MakeRect(rect.x + offset.x, rect.y + offset.y, rect.GetRight() - offset.x, rect.GetBottom() - offset.y);
  else if (orientation == GUI_CENTER)
  {
    int hx = parentSize.x / 2, hy = parentSize.y / 2;
    target = MakeRect(hx + rect.x + offset.x, hy + rect.y + offset.y, hx + rect.GetRight() - offset.x,
                      hy + rect.GetBottom() - offset.y);
  }
  else if (orientation == GUI_LOWER_LEFT)
    target = MakeRect(rect.x + offset.x, parentSize.y + rect.y + offset.y, rect.GetRight() - offset.x,
                      parentSize.y + rect.GetBottom() - offset.y);
  DWORD flags = ScreenFlags(format, orientation);
  if (_pGlobalSprite == nullptr)
    std::fprintf(stderr, "_pGlobalSprite == 0 in CD3dFont::RenderToScreen() - the game will crash!\n");
  if (m_pFont == nullptr)
    std::fprintf(stderr, "_pFont == 0 in CD3dFont::RenderToScreen() - the game will crash!\n");
  if (_pGlobalSprite == nullptr || m_pFont == nullptr)
    return CVector2<int>(0, 0);
  // The font only adds its glyphs to the sprite's batch here; End sends them to the device, so the
  // two calls must stay paired around the draw.
  _pGlobalSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_SORT_TEXTURE);
  m_pFont->DrawTextA(_pGlobalSprite, text.GetCharPtr(), -1, &target, flags, m_nColor);
  _pGlobalSprite->End();
  return CVector2<int>(0, 0);
}

// Takes over the texture passed in: it is either returned or released, so the caller must replace
// its pointer with the result, even when that is null. On entry size holds the background image's
// size, and on return the size used within the texture. The method opens its own scene, and
// Direct3D 9 scenes do not nest, so it has to be called outside the frame's BeginScene and
// EndScene.
IDirect3DTexture9* CD3dFont::RenderToTexture(IDirect3DTexture9* texture, CVector2<int>& textureSize,
                                             CVector2<int>& size, CString const& text, IDirect3DTexture9* background,
                                             unsigned int maxWidth, unsigned int maxHeight,
                                             CVector2<unsigned int> const& border, FontFormatting format,
                                             bool fixedSize, unsigned int count, bool tiled)
{
  // Several frames of a background image side by side (a button's states): the texture holds
  // every frame, each maxWidth x maxHeight with its own copy of the text.
  bool const strip = count >= 2 && background != nullptr && !tiled && maxWidth != 0 && maxHeight != 0;
  // 1. Flags.
  DWORD flags = 0;
  bool mayWrap = true;
  if (maxWidth != 0 && maxHeight != 0)
  {
    flags = kWrapNoClip;
    fixedSize = true;
  }
  if (maxWidth == 0)
  {
    // A nominal width only, to give the layout a valid start; mayWrap then takes word wrapping out
    // so that the text can run past it.
    maxWidth = border.x + 1;
    mayWrap = false;
  }
  if (maxHeight == 0)
  {
    maxHeight = border.y + 1;
    flags = kWrapNoClip;
  }
  if (fixedSize)
    flags = kWrapNoClip;
  // This replaces all flags chosen above, which therefore count only for tiled backgrounds. The
  // format below then settles the horizontal alignment, while vertical centring stays for
  // everything untiled.
  if (!tiled)
    flags = DT_CENTER | DT_VCENTER | kWrapNoClip;
  if (format == FONT_FORMAT_RIGHT)
    flags = (flags | DT_RIGHT) & ~DT_CENTER;
  else if (format == FONT_FORMAT_CENTRE)
    flags = (flags | DT_CENTER) & ~DT_RIGHT;
  else
    flags &= ~(DT_CENTER | DT_RIGHT);
  // Without a width there is nothing to wrap at: the layout would put every word on a line
  // of its own.
  if (!mayWrap)
    flags &= ~DT_WORDBREAK;

  // 2. Wrapping by the widgets' text buffer.
  CString drawn = text;
  if ((flags & DT_WORDBREAK) != 0 && mayWrap)
  {
    // The wrapping width is one border narrower than the rectangle the text is drawn in: at
    // maxWidth 200 and border 10, lines are broken at 170 within a rectangle 180 wide.
    drawn = CTextBuffer::WrapWords(*this, text, static_cast<int>(maxWidth) - 3 * static_cast<int>(border.x));
  }

  // 3.-4. The rectangle and the size.
  CVector2<int> frameSize = size;
  int bx = static_cast<int>(border.x), by = static_cast<int>(border.y);
  RECT target = MakeRect(bx, by, static_cast<int>(maxWidth) - bx, static_cast<int>(maxHeight) - by);
  RECT measured = target;
  if (!text.IsEmpty())
    measured = Measure(m_pFont, drawn.GetCharPtr(), target, flags, 0xFF000000u);
  if (!fixedSize)
  {
    // The size follows the text. With a border of 4, a text 100 wide is measured from 4 to 104,
    // and adding two borders gives a size of 112.
    target = measured;
    target.right += 2 * bx;
    target.bottom += 2 * by;
    size = CVector2<int>(target.right, target.bottom);
    target.left = bx;
    target.top = by;
  }
  else
  {
    target.right = static_cast<int>(maxWidth) - bx;
    target.bottom = static_cast<int>(maxHeight) - by;
    // A text taller than the box makes the texture grow. With maxHeight 40, border 4 and a centred
    // text measured from -2 to 42, bottom becomes 46 and top -6; moving both down so that top is 4
    // gives a height of 56, with the text drawn between 4 and 52.
    if (target.bottom < measured.bottom)
      target.bottom = measured.bottom + by;
    if (measured.top < target.top)
      target.top = measured.top - by;
    if (target.top < 0)
    {
      target.bottom += by - target.top;
      target.top = by;
    }
    size = CVector2<int>(target.right, target.bottom);
    target.right -= bx;
    target.bottom -= by;
  }

  if (strip)
  {
    // Replaces the size found above, since a strip's frames must keep their places in the image.
    // Three frames of 64 by 32 with border 4 give a size of 192 by 32 and a first text rectangle
    // from (4, 4) to (60, 28). The comparisons keep a wide border from turning the rectangle
    // inside out.
    int const right = static_cast<int>(maxWidth) - bx, bottom = static_cast<int>(maxHeight) - by;
    target = MakeRect(bx, by, right > bx ? right : bx, bottom > by ? bottom : by);
    size = CVector2<int>(static_cast<int>(count * maxWidth), static_cast<int>(maxHeight));
  }

  // 5. Powers of two.
  textureSize = CVector2<int>(static_cast<int>(Pow2Ceiling(static_cast<uint32_t>(size.x))),
                              static_cast<int>(Pow2Ceiling(static_cast<uint32_t>(size.y))));
  if (background != nullptr && tiled)
    textureSize.x = static_cast<int>(Pow2Ceiling(count * static_cast<uint32_t>(size.x)));

  // 6. The texture, reused when its size matches.
  if (texture != nullptr)
  {
    D3DSURFACE_DESC description{};
    texture->GetLevelDesc(0, &description);
    if (static_cast<int>(description.Width) != textureSize.x || static_cast<int>(description.Height) != textureSize.y)
    {
      texture->Release();
      texture = nullptr;
    }
  }
  // Render targets have to live in the default pool, so the returned texture must be released
  // before the device is reset and rendered again afterwards.
  if (texture == nullptr &&
      FAILED(D3DXCreateTexture(m_pDevice, static_cast<UINT>(textureSize.x), static_cast<UINT>(textureSize.y), 1,
                               D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture)))
    return nullptr;
  IDirect3DSurface9* surface = nullptr;
  texture->GetSurfaceLevel(0, &surface);
  IDirect3DSurface9* previous = nullptr;
  m_pDevice->GetRenderTarget(0, &previous);
  // The screen's depth buffer may be smaller than the texture, which Direct3D 9 does not allow
  // while drawing, so it is detached; text needs no depth test.
  m_pDevice->SetDepthStencilSurface(nullptr);
  m_pDevice->SetRenderTarget(0, surface);

  if (background == nullptr)
  {
    // 7. Text alone over a transparent target.
    if (SUCCEEDED(m_pDevice->BeginScene()))
    {
      m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00FFFF99u, 1.0f, 0);
      if (!drawn.IsEmpty() && m_pFont != nullptr)
        m_pFont->DrawTextA(nullptr, drawn.GetCharPtr(), -1, &target, flags, m_nColor);
      m_pDevice->EndScene();
    }
  }
  else
  {
    // 8. The background, then count copies of the unwrapped text, each maxWidth further right.
    m_pDevice->BeginScene();
    m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00000000u, 1.0f, 0);
    D3DXMATRIX identity, projection;
    D3DXMatrixIdentity(&identity);
    // One unit is one pixel, with the origin at the texture's centre and y upwards, as the
    // BuildBackground functions expect. The three transforms are not put back, so later drawing,
    // including RenderToScreen, which reads the world matrix, depends on its caller setting them
    // again.
    D3DXMatrixOrthoLH(&projection, static_cast<float>(textureSize.x), static_cast<float>(textureSize.y), 0.0f, 1.0f);
    m_pDevice->SetTransform(D3DTS_WORLD, &identity);
    m_pDevice->SetTransform(D3DTS_VIEW, &identity);
    m_pDevice->SetTransform(D3DTS_PROJECTION, &projection);
    m_pDevice->SetTexture(0, background);
    m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    // One and zero copy the background with its alpha unchanged instead of blending it with the
    // cleared target. The blend factors are changed to ordinary alpha blending before the text
    // goes on top.
    m_pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    m_pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
    m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    m_pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    m_pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    m_pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    if (strip)
    {
      SBackgroundVertex vertices[6];
      BuildBackgroundStrip(textureSize, size, frameSize, vertices);
      DrawBackgroundVertices(m_pDevice, vertices, 6);
    }
    else
      RenderBackground(background, border, textureSize, size, frameSize, tiled);
    m_pDevice->SetTexture(0, nullptr);
    m_pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    m_pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    if (m_pFont != nullptr)
      for (unsigned int i = 0; i < count; ++i)
      {
        RECT copy = target;
        copy.left += static_cast<int>(i * maxWidth);
        copy.right += static_cast<int>(i * maxWidth);
        m_pFont->DrawTextA(nullptr, text.GetCharPtr(), -1, &copy, flags, m_nColor);
      }
    m_pDevice->EndScene();
    // Stage 0 is left at texture times current colour, a fixed state and not the one found on
    // entry.
    m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    m_pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    m_pDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
    m_pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    m_pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    m_pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
  }

  // 9. The screen's target back.
  m_pDevice->SetRenderTarget(0, previous);
  m_pDevice->SetDepthStencilSurface(m_pGraphics->GetDepthStencilSurface());
  // GetRenderTarget and GetSurfaceLevel each added a reference, which would otherwise keep the
  // surfaces alive and block a device reset.
  if (previous != nullptr)
    previous->Release();
  if (surface != nullptr)
    surface->Release();
  return texture;
}

// The texture argument is unused: the image must already be bound to stage 0, as RenderToTexture
// does.
void CD3dFont::RenderBackground(IDirect3DTexture9*, CVector2<unsigned int> const& border,
                                CVector2<int> const& textureSize, CVector2<int> const& size,
                                CVector2<int> const& frameSize, bool tiled)
{
  if (tiled)
  {
    SBackgroundVertex vertices[54];
    BuildBackgroundTiles(border, textureSize, size, frameSize, vertices);
    DrawBackgroundVertices(m_pDevice, vertices, 54);
  }
  else
  {
    SBackgroundVertex vertices[6];
    BuildBackgroundQuad(textureSize, vertices);
    DrawBackgroundVertices(m_pDevice, vertices, 6);
  }
}

void CD3dFont::OnLostDevice()
{
  if (m_pFont != nullptr)
    m_pFont->OnLostDevice();
  // Only the owner forwards the event, so the shared sprite hears of it once however many fonts
  // there are.
  if (m_pOwnSprite != nullptr)
    m_pOwnSprite->OnLostDevice();
}

void CD3dFont::OnResetDevice()
{
  if (m_pFont != nullptr)
    m_pFont->OnResetDevice();
  if (m_pOwnSprite != nullptr)
    m_pOwnSprite->OnResetDevice();
}

// For a 256 by 64 texture the corners lie at x -128 and 128 and y -32 and 32. The v coordinate is
// 0 at the upper edge because y runs upwards while texture rows run downwards.
void BuildBackgroundQuad(CVector2<int> const& textureSize, SBackgroundVertex out[6])
{
  float hw = static_cast<float>(textureSize.x / 2), hh = static_cast<float>(textureSize.y / 2);
  SBackgroundVertex const quad[6] = {{-hw, -hh, 0.5f, 0, 1}, {-hw, hh, 0.5f, 0, 0}, {hw, -hh, 0.5f, 1, 1},
                                     {hw, -hh, 0.5f, 1, 1},  {-hw, hh, 0.5f, 0, 0}, {hw, hh, 0.5f, 1, 0}};
  for (int i = 0; i < 6; ++i)
    out[i] = quad[i];
}

void BuildBackgroundStrip(CVector2<int> const& textureSize, CVector2<int> const& size, CVector2<int> const& image,
                          SBackgroundVertex out[6])
{
  float const x0 = static_cast<float>(-textureSize.x / 2), x1 = x0 + static_cast<float>(size.x);
  float const y0 = static_cast<float>(textureSize.y / 2), y1 = y0 - static_cast<float>(size.y);
  // Dividing by the padded width maps one texel to one pixel. A 192 by 32 image padded to 256 by
  // 32 gives u1 = 0.75, so the padding is not shown. A missing image size counts as 1 to avoid a
  // division by zero.
  float const u1 = static_cast<float>(size.x) /
                   static_cast<float>(Pow2Ceiling(static_cast<uint32_t>(image.x > 0 ? image.x : 1)));
  float const v1 = static_cast<float>(size.y) /
                   static_cast<float>(Pow2Ceiling(static_cast<uint32_t>(image.y > 0 ? image.y : 1)));
  SBackgroundVertex const quad[6] = {{x0, y1, 0.5f, 0, v1}, {x0, y0, 0.5f, 0, 0},  {x1, y1, 0.5f, u1, v1},
                                     {x1, y1, 0.5f, u1, v1}, {x0, y0, 0.5f, 0, 0}, {x1, y0, 0.5f, u1, 0}};
  for (int i = 0; i < 6; ++i)
    out[i] = quad[i];
}

// Four edges per axis cut the frame into nine cells, of which only the middle row and column
// stretch. With border 8, size 100 by 40, a 128 by 64 texture and a 48-pixel frame padded to 64,
// xs is -64, -56, 28, 36 and us is 0, 0.125, 0.625, 0.75. The size must be at least two borders
// each way, or the inner edges cross.
void BuildBackgroundTiles(CVector2<unsigned int> const& border, CVector2<int> const& textureSize,
                          CVector2<int> const& size, CVector2<int> const& frameSize, SBackgroundVertex out[54])
{
  float bx = static_cast<float>(border.x), by = static_cast<float>(border.y);
  float x0 = static_cast<float>(-textureSize.x / 2);
  float x3 = x0 + static_cast<float>(size.x);
  float xs[4] = {x0, x0 + bx, x3 - bx, x3};
  float y0 = static_cast<float>(textureSize.y / 2);
  float y3 = y0 - static_cast<float>(size.y);
  float ys[4] = {y0, y0 - by, y3 + by, y3};
  float px = static_cast<float>(Pow2Ceiling(static_cast<uint32_t>(frameSize.x)));
  float py = static_cast<float>(Pow2Ceiling(static_cast<uint32_t>(frameSize.y)));
  float fx = static_cast<float>(frameSize.x) / px, fy = static_cast<float>(frameSize.y) / py;
  float us[4] = {0.0f, bx / px, fx - bx / px, fx};
  float vs[4] = {0.0f, by / py, fy - by / py, fy};
  int n = 0;
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
    {
      SBackgroundVertex topLeft{xs[column], ys[row], 0.5f, us[column], vs[row]};
      SBackgroundVertex topRight{xs[column + 1], ys[row], 0.5f, us[column + 1], vs[row]};
      SBackgroundVertex bottomLeft{xs[column], ys[row + 1], 0.5f, us[column], vs[row + 1]};
      SBackgroundVertex bottomRight{xs[column + 1], ys[row + 1], 0.5f, us[column + 1], vs[row + 1]};
      out[n++] = bottomLeft;
      out[n++] = topLeft;
      out[n++] = bottomRight;
      out[n++] = bottomRight;
      out[n++] = topLeft;
      out[n++] = topRight;
    }
}
