// CBitmapFont's drawing: to the screen with its layout cache, into a render-target texture
// (optionally over a nine-slice background), as a label in the world, and into a caller's
// vertex array. Each has its own layout rules; all keep to the working buffers' sizes.
#include <cstring>

#include "engine/foundation/mathtables.h"
#include "engine/graphics/bitmapfont.h"
#include "engine/graphics/graphics.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3dxmath/d3dxmath.h"

using namespace Windows;

namespace
{
// The measuring functions in bitmapfont.cpp keep their own copies of these markers and widths. A
// change here has to be made there too, or measured and drawn widths drift apart. The markers are
// above 127, so text bytes are cast to unsigned char before they are compared.
constexpr unsigned char kColorMarker = 0xA7;
constexpr unsigned char kIconMarker = 0xA4;
// A flag code only with its three tag bytes; a shorter tail is text.
constexpr unsigned char kFlagMarker = 0x40;
constexpr int kFlagWidth = 24;
constexpr int kIconWidth = 16;
constexpr int kDefaultWidth = 320;
// The first limit counts bytes of a world label; the second is a width in pixels above which a
// word may be broken off before its separator in LayoutForScreen.
constexpr int kMaxWorldText = 99;
constexpr int kLongWord = 50;

bool IsBreak(unsigned char b)
{
  return b == '\n' || b == '\r';
}

// The bounded working strings of a layout: bytes beyond their room are dropped, so a long
// word is cut and a long text ends early, never written past.
void AppendBounded(std::string& target, char byte, int limit)
{
  if (static_cast<int>(target.size()) < limit)
    target.push_back(byte);
}
void AppendBounded(std::string& target, std::string const& bytes, int limit)
{
  // The part that still fits is appended: with a limit of 1083 and 1080 bytes present, a word of
  // ten bytes adds three. At or past the limit nothing is added.
  int room = limit - static_cast<int>(target.size());
  if (room > 0)
    target.append(bytes, 0, static_cast<std::size_t>(room < static_cast<int>(bytes.size()) ? room : bytes.size()));
}

void SetLineWidth(std::vector<int>& widths, int line, int width)
{
  // Lines that were skipped get a width of 0, so widths may be set for a line beyond the current
  // end. The line number must not be negative.
  if (static_cast<int>(widths.size()) <= line)
    widths.resize(static_cast<std::size_t>(line) + 1, 0);
  widths[static_cast<std::size_t>(line)] = width;
}

int LineWidth(std::vector<int> const& widths, int line)
{
  // A line without an entry counts as 0 wide, so a layout that has more breaks than recorded
  // widths still gets a position.
  return line >= 0 && line < static_cast<int>(widths.size()) ? widths[static_cast<std::size_t>(line)] : 0;
}

uint32_t PackAlpha(float alpha)
{
  // Negative values become 0, and the fraction is cut off: 0.5 gives 127 and 1.0 gives 255. The
  // input is meant to lie in 0 to 1, and the caller shifts the byte into the alpha position.
  float scaled = alpha * 255.0f;
  return static_cast<uint32_t>(scaled < 0.0f ? 0.0f : scaled) & 0xFFu;
}

// The glyph's quad corners in the page's texture coordinates.
struct SQuadUv
{
  float uL, uR, vT, vB;
};
SQuadUv GlyphUv(SBitmapGlyph const& glyph, CVector2<int> const& page)
{
  // A page size of 0 is replaced by 1 to avoid a division by zero. On a page 256 wide, a glyph at
  // x 64 with width 16 spans 0.25 to 0.3125. V grows down the page while the layouts' y grows up,
  // so vT belongs to the quad's higher edge.
  float pw = page.x > 0 ? static_cast<float>(page.x) : 1.0f;
  float ph = page.y > 0 ? static_cast<float>(page.y) : 1.0f;
  return {static_cast<float>(glyph.x) / pw, static_cast<float>(glyph.x + glyph.width) / pw,
          static_cast<float>(glyph.y) / ph, static_cast<float>(glyph.y + glyph.height) / ph};
}

// Nine cells over the text texture, the background's border pixels kept unscaled at the
// corners: 54 vertices, two triangles (bottom-left, top-left, bottom-right), (bottom-right,
// top-left, top-right) a cell, rows from the top, columns from the left.
void CreateTiledQuad(CVector2<unsigned int> const& border, CVector2<int> const& textureSize,
                     CVector2<int> const& visible, CVector2<int> const& background, SBitmapVertex out[54])
{
  float bx = static_cast<float>(border.x), by = static_cast<float>(border.y);
  float th = static_cast<float>(textureSize.y);
  float sw = static_cast<float>(visible.x), sh = static_cast<float>(visible.y);
  // The background's coordinates are taken against its size rounded up to a power of two, and fx
  // and fy are the share the image covers. An image 100 wide gives 128 and 0.78125; with a border
  // of 10 the four u values are 0, 0.078, 0.703 and 0.781.
  float gw = static_cast<float>(Pow2Ceiling(static_cast<uint32_t>(background.x > 0 ? background.x : 1)));
  float gh = static_cast<float>(Pow2Ceiling(static_cast<uint32_t>(background.y > 0 ? background.y : 1)));
  float fx = static_cast<float>(background.x) / gw, fy = static_cast<float>(background.y) / gh;
  // The outer cells are as wide as the border and the middle one takes the rest. A visible width
  // of 200 with a border of 10 gives 0, 10, 188 and 198. The y values run down from the texture's
  // top edge at th, because the target's y axis points up.
  float const xs[4] = {0.0f, bx, sw - 2.0f - bx, sw - 2.0f};
  float const ys[4] = {th, th - by, th - sh + 2.0f + by, th - sh + 2.0f};
  float const us[4] = {0.0f, bx / gw, fx - bx / gw, fx};
  float const vs[4] = {0.0f, by / gh, fy - by / gh, fy};
  int n = 0;
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
    {
      SBitmapVertex topLeft{xs[column], ys[row], 0.5f, us[column], vs[row]};
      SBitmapVertex topRight{xs[column + 1], ys[row], 0.5f, us[column + 1], vs[row]};
      SBitmapVertex bottomLeft{xs[column], ys[row + 1], 0.5f, us[column], vs[row + 1]};
      SBitmapVertex bottomRight{xs[column + 1], ys[row + 1], 0.5f, us[column + 1], vs[row + 1]};
      SBitmapVertex const cell[6] = {bottomLeft, topLeft, bottomRight, bottomRight, topLeft, topRight};
      for (SBitmapVertex const& v : cell)
        out[n++] = v;
    }
}

void RenderTiles(IDirect3DDevice9* device, CVector2<unsigned int> const& border, CVector2<int> const& textureSize,
                 CVector2<int> const& visible, CVector2<int> const& background)
{
  SBitmapVertex vertices[54];
  CreateTiledQuad(border, textureSize, visible, background, vertices);
  IDirect3DVertexBuffer9* buffer = nullptr;
  // On a failure the function returns without a background, and the text is still drawn over the
  // cleared target. The buffer lives for this one draw; the release at the end drops the reference
  // taken here.
  if (FAILED(device->CreateVertexBuffer(sizeof vertices, D3DUSAGE_WRITEONLY, CBitmapFont::FVF_PLAIN, D3DPOOL_MANAGED,
                                        &buffer, nullptr)) ||
      buffer == nullptr)
    return;
  void* data = nullptr;
  if (SUCCEEDED(buffer->Lock(0, 0, &data, 0x800)) && data != nullptr)
  {
    std::memcpy(data, vertices, sizeof vertices);
    buffer->Unlock();
    device->SetFVF(CBitmapFont::FVF_PLAIN);
    device->SetStreamSource(0, buffer, 0, sizeof(SBitmapVertex));
    device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 18);
  }
  buffer->Release();
}

// A background of several frames side by side, drawn unscaled over the strip at the top-left
// of the text texture, so that frame i of the image covers the target's frame i.
void RenderStrip(IDirect3DDevice9* device, CVector2<int> const& textureSize, CVector2<int> const& strip,
                 CVector2<int> const& background)
{
  float const gw = static_cast<float>(Pow2Ceiling(static_cast<uint32_t>(background.x > 0 ? background.x : 1)));
  float const gh = static_cast<float>(Pow2Ceiling(static_cast<uint32_t>(background.y > 0 ? background.y : 1)));
  float const th = static_cast<float>(textureSize.y);
  float const sw = static_cast<float>(strip.x), sh = static_cast<float>(strip.y);
  // Both the pixel size and the texture span come from the strip, which keeps the image at one
  // texel a pixel. In a target 64 high, a strip of 300 x 40 covers y 24 to 64; with an image 300
  // wide, u ends at 300 / 512.
  SBitmapVertex const quad[4] = {{0.0f, th - sh, 0.5f, 0.0f, sh / gh},
                                 {sw, th - sh, 0.5f, sw / gw, sh / gh},
                                 {0.0f, th, 0.5f, 0.0f, 0.0f},
                                 {sw, th, 0.5f, sw / gw, 0.0f}};
  device->SetFVF(CBitmapFont::FVF_PLAIN);
  device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SBitmapVertex));
}
} // namespace

uint32_t CBitmapFont::LayoutKey(CString const& text, FontFormatting format, EGuiOrientation orientation,
                                CRect<int> const& rect, CVector2<int> const& margin)
{
  uint32_t h = 0;
  // The key covers the same first 1023 bytes that LayoutForScreen lays out, so a difference
  // further on, which would not be drawn, does not make a new entry.
  int length = text.GetSize() < MAX_ORIGINAL ? text.GetSize() : MAX_ORIGINAL;
  for (int i = 0; i < length; ++i)
    h = (h + static_cast<uint32_t>(static_cast<int>(static_cast<signed char>(text.GetCharPtr()[i])))) * 61u;
  auto u = [](int v) { return static_cast<uint32_t>(v); };
  return h + 5u * u(format) + 3u * u(orientation) + 13u * u(rect.x) + 3u * u(rect.y) + 4911u * u(rect.x + rect.width) +
         31u * u(rect.y + rect.height) + 7u * u(margin.x) + 11u * u(margin.y);
}

bool CBitmapFont::LayoutForScreen(CString const& text, CRect<int> const& rect, CVector2<int> const& margin,
                                  std::string& laidOut, std::vector<int>& lineWidths)
{
  // Bytes gather in pWord until a separator or a break settles which line the word belongs to;
  // only then do they move to laidOut. Here line is the pen width of the current line and word the
  // glyph width of the pending word. Markup bytes travel with the word, since BuildScreenVertices
  // reads them again from laidOut.
  laidOut.clear();
  lineWidths.assign(1, 0);
  int const length = text.GetSize() < MAX_ORIGINAL ? text.GetSize() : MAX_ORIGINAL;
  std::string const original(text.GetCharPtr(), static_cast<std::size_t>(length));
  if (length < 3)
  {
    bool blank = true;
    for (char c : original)
      blank = blank && (c == ' ' || c == '\t' || IsBreak(static_cast<unsigned char>(c)));
    if (blank)
      return false;
  }
  int const M = rect.width == 0 ? kDefaultWidth : rect.width;
  int const P = 2 * margin.x;
  int line = 0, word = 0, widest = 0, n = 0;
  std::string pWord;
  // Puts the pending word on a new line. The finished line gets its width without that word: a
  // line of 210 with a word of 40 is recorded as 170, and the new line starts at 40. The caller
  // clears pWord and word afterwards, as the word would otherwise be added twice.
  auto breakBeforeWord = [&]() {
    AppendBounded(laidOut, '\n', MAX_LAID_OUT);
    AppendBounded(laidOut, pWord, MAX_LAID_OUT);
    SetLineWidth(lineWidths, n, line - word);
    ++n;
    line = word;
  };
  for (int i = 0; i < length && n < MAX_BREAKS; ++i)
  {
    unsigned char b = static_cast<unsigned char>(original[static_cast<std::size_t>(i)]);
    AppendBounded(pWord, static_cast<char>(b), MAX_WORD);
    // Takes the bytes that belong to a marker into the word without measuring them, and moves i
    // past them so that the loop does not read them as text. It stops at the end of the text.
    auto takeNext = [&](int count) {
      for (int k = 0; k < count && i + 1 < length; ++k)
        AppendBounded(pWord, original[static_cast<std::size_t>(++i)], MAX_WORD);
    };
    if (b == '$')
      takeNext(1);
    else if (b == kFlagMarker && i + 3 < length)
    {
      takeNext(3);
      line += kFlagWidth;
    }
    else if (b == kIconMarker)
      line += kIconWidth;
    else if (b == kColorMarker)
      takeNext(1);
    else if (SBitmapGlyph const* glyph = Glyph(b))
    {
      int advance = AdvanceWithKerning(*glyph, original.data(), length, i);
      line += advance;
      word += advance;
      if (glyph->IsSeparator())
      {
        // The comparison is strict. In a box of 320 with a margin of 10 the limit is 300: a line
        // of 299 keeps the word, while one of 300 sends it down.
        if (line + P < M)
          AppendBounded(laidOut, pWord, MAX_LAID_OUT);
        else
          breakBeforeWord();
        pWord.clear();
        word = 0;
        if (line > widest)
          widest = line;
      }
      else if (!laidOut.empty() && line + P >= M && word > kLongWord)
      {
        breakBeforeWord();
        widest = M - P;
        word = 0;
        pWord.clear();
      }
    }
    else if (IsBreak(b))
    {
      // The break byte is already in pWord, so appending the word also writes the line's end into
      // laidOut. This branch is reached only for a break byte without a glyph, since glyphs are
      // tested first.
      if (line > widest)
        widest = line;
      AppendBounded(laidOut, pWord, MAX_LAID_OUT);
      SetLineWidth(lineWidths, n, line);
      ++n;
      line = word = 0;
      pWord.clear();
    }
  }
  // The tail has no separator behind it and is settled here. A tail wider than the whole box is
  // appended without a break, because a new line would not hold it either. Otherwise it moves down
  // only when the line exceeds the limit, so a last line that fills it exactly stays.
  if (word > M)
  {
    AppendBounded(laidOut, pWord, MAX_LAID_OUT);
    line = word;
  }
  else if (line + P > M)
    breakBeforeWord();
  else
    AppendBounded(laidOut, pWord, MAX_LAID_OUT);
  if (line > widest)
    widest = line;
  SetLineWidth(lineWidths, n, line);
  // After this the vector has one entry a line, and one more for the widest line. Three lines give
  // four entries; BuildScreenVertices takes the count of lines as the size less one and would
  // miscount without the extra entry.
  lineWidths.resize(static_cast<std::size_t>(n) + 1);
  // The widest line rides at the end, for the placement.
  lineWidths.push_back(widest);
  return true;
}

void CBitmapFont::AppendQuad(std::vector<SBitmapVertexColor>& out, SBitmapGlyph const& glyph, int x, int y,
                             uint32_t colour) const
{
  // The pen's y is the top of the line and y grows upwards, so the offset and the height are
  // subtracted. At y 50 an offset of 2 and a height of 10 give 48 and 38.
  float left = static_cast<float>(x + glyph.xOffset), right = left + static_cast<float>(glyph.width);
  float top = static_cast<float>(y - glyph.yOffset), bottom = top - static_cast<float>(glyph.height);
  SQuadUv uv = GlyphUv(glyph, m_PageSize);
  // The two triangles are bottom-left, bottom-right, top-left and top-right, bottom-right,
  // top-left. They wind in opposite directions, so face culling has to be off for both halves to
  // show.
  SBitmapVertexColor const quad[6] = {
    {left, bottom, 1.0f, colour, uv.uL, uv.vB}, {right, bottom, 1.0f, colour, uv.uR, uv.vB},
    {left, top, 1.0f, colour, uv.uL, uv.vT},    {right, top, 1.0f, colour, uv.uR, uv.vT},
    {right, bottom, 1.0f, colour, uv.uR, uv.vB}, {left, top, 1.0f, colour, uv.uL, uv.vT},
  };
  out.insert(out.end(), quad, quad + 6);
}

void CBitmapFont::DrawStaged(std::vector<SBitmapVertexColor> const& vertices)
{
  // The page texture, the blending and the texture stages are the caller's to set; only the vertex
  // format is set here. The list is left as it is, so a caller that goes on collecting has to
  // clear it.
  if (vertices.empty())
    return;
  IDirect3DDevice9* device = m_Graphics.GetDevice();
  device->SetFVF(FVF_COLOR);
  device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(vertices.size() / 3), vertices.data(),
                          sizeof(SBitmapVertexColor));
  ++m_LastStats.drawCalls;
}

void CBitmapFont::BuildScreenVertices(std::string const& laidOut, std::vector<int> const& lineWidths,
                                      FontFormatting format, EGuiOrientation orientation, CRect<int> const& rect,
                                      CVector2<int> const& margin, std::vector<SBitmapVertexColor>& out,
                                      bool& cacheable, bool draw)
{
  // The walk goes over the laid-out text, where breaks are final: nothing is wrapped here. The pen
  // starts at the first line's place, moves right with each glyph and down at each break. Line
  // widths are needed in advance because centred and right-aligned lines start at a place that
  // depends on their whole width.
  int const W = m_Resolution.x, H = m_Resolution.y;
  int const lines = lineWidths.size() > 1 ? static_cast<int>(lineWidths.size()) - 1 : 1;
  int const widest = lineWidths.empty() ? 0 : lineWidths.back();
  int const width0 = LineWidth(lineWidths, 0);
  int const blockHeight = lines * m_nLineHeight + 2 * margin.y;
  // Placement in a frame with x right and y up, origin at the screen's centre; y is the top of
  // the current line.
  int x = 0, y = 0, base = 0;
  FontFormatting lineFormat = format;
  if (rect.width == 0)
  {
    // Centred on the screen both ways, every line on the centre.
    y = blockHeight / 2;
    x = base - width0 / 2;
    // Without a box width the requested format is set aside, so that later lines are centred as
    // well. Two lines of 16 with a margin of 4 make a block of 40, whose top is placed at y 20.
    lineFormat = FONT_FORMAT_CENTRE;
  }
  else if (orientation == GUI_LOWER_LEFT)
  {
    // The box's y counts downwards from the lower edge, so a box above that edge has a negative y.
    // On a screen 600 high, a y of -100 without margin puts the text's top at -200.
    y = -H / 2 - rect.y - margin.y;
    x = base = -W / 2 + rect.x + margin.x + (format == FONT_FORMAT_CENTRE ? rect.width / 2 : 0);
  }
  else if (orientation == GUI_CENTER)
  {
    y = -rect.y - margin.y;
    if (format == FONT_FORMAT_CENTRE)
      x = base = rect.x + margin.x - widest / 2;
  }
  else if (orientation == GUI_UPPER_LEFT)
  {
    y = H / 2 - rect.y - margin.y;
    int s = -W / 2 + rect.x;
    if (format == FONT_FORMAT_RIGHT)
    {
      // For right-aligned text base is the right edge, and each line starts its own width to the
      // left of it. On a screen 800 wide, a box at 50 with width 200 has its edge at -150; a first
      // line of 80 starts at -230.
      base = s + rect.width;
      x = base - width0;
    }
    else if (format == FONT_FORMAT_CENTRE)
      x = base = s + rect.width / 2 - (widest + 1) / 2 + margin.x;
    else
      x = base = s + margin.x;
  }

  uint32_t colour = m_nColor;
  IDirect3DDevice9* device = m_Graphics.GetDevice();
  IDirect3DTexture9* page = m_Graphics.GetTextureHandler().GetTexture(m_nPageTexture);
  char const* s = laidOut.data();
  int const length = static_cast<int>(laidOut.size());
  int lineIndex = 0, lineStart = x;
  for (int i = 0; i < length; ++i)
  {
    unsigned char b = static_cast<unsigned char>(s[i]);
    if (b == kColorMarker)
    {
      if (i + 1 < length)
      {
        // An unknown code letter keeps the current colour, but its two bytes are still consumed.
        // The colour carries on over line breaks until the next known code.
        if (SColorCode const* code = FindColorCode(static_cast<unsigned char>(s[i + 1])))
          colour = code->color.GetD3dColor();
        ++i;
      }
    }
    else if (b == kFlagMarker && i + 3 < length)
    {
      char tag[4] = {};
      for (int k = 0; k < 3 && i + 1 < length; ++k)
        tag[k] = s[++i];
      // Flags and icons do not become vertices of this list, so a cached copy would come back
      // without them.
      cacheable = false;
      if (draw)
      {
        // RenderFlag may leave another texture and vertex format on the device, so both are set
        // again for the glyphs that follow. The pen moves even when draw is false, which keeps the
        // positions the same with and without drawing.
        RenderFlag(tag, x, y);
        device->SetFVF(FVF_COLOR);
        device->SetTexture(0, page);
      }
      x += kFlagWidth;
    }
    else if (b == kIconMarker)
    {
      cacheable = false;
      if (draw)
      {
        device->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFFFFFFFFu);
        RenderIcon(0, x, y);
        device->SetFVF(FVF_COLOR);
        device->SetRenderState(D3DRS_TEXTUREFACTOR, colour);
        device->SetTexture(0, page);
      }
      x += kIconWidth;
    }
    else if (IsBreak(b))
    {
      ++lineIndex;
      int width = LineWidth(lineWidths, lineIndex);
      // Centred lines keep a common middle by shifting the start half the difference in width:
      // after a line of 100, one of 60 starts 20 pixels further right. The start is carried in
      // lineStart, not x, because x has moved to the end of the line by now.
      if (lineFormat == FONT_FORMAT_CENTRE)
        lineStart = lineStart + (LineWidth(lineWidths, lineIndex - 1) - width) / 2;
      else if (lineFormat == FONT_FORMAT_RIGHT)
        lineStart = base - width;
      else
        lineStart = base;
      x = lineStart;
      y -= m_nLineHeight;
    }
    else if (SBitmapGlyph const* glyph = Glyph(b))
    {
      if (glyph->IsSeparator())
      {
        x += glyph->advance;
        continue;
      }
      AppendQuad(out, *glyph, x, y, colour);
      // Quads add six vertices each, so the list is flushed at 1164. A list that was never flushed
      // has at most 1158 vertices and so fits a cache buffer of 1200. A list flushed on its last
      // glyph ends empty.
      if (draw && static_cast<int>(out.size()) > FLUSH_VERTICES)
      {
        DrawStaged(out);
        out.clear();
        cacheable = false;
      }
      x += AdvanceWithKerning(*glyph, s, length, i);
    }
  }
}

CVector2<int> CBitmapFont::RenderToScreen(CString const& text, FontFormatting format, EGuiOrientation orientation,
                                          CRect<int> rect, CVector2<int> margin, CVector2<int>& screen)
{
  // The resolution is written before the early returns, so the caller gets it even when nothing is
  // drawn.
  screen = CVector2<int>(m_Resolution.x, m_Resolution.y);
  m_LastStats = SScreenStats();
  static std::string laidOut;
  static std::vector<int> lineWidths;
  static std::vector<SBitmapVertexColor> vertices;
  // Too short a text of blanks draws nothing and computes nothing.
  if (text.GetSize() < 3)
  {
    bool blank = true;
    for (int i = 0; i < text.GetSize(); ++i)
    {
      char c = text.GetCharPtr()[i];
      blank = blank && (c == ' ' || c == '\t' || IsBreak(static_cast<unsigned char>(c)));
    }
    if (blank)
      return CVector2<int>(0, 0);
  }
  IDirect3DDevice9* device = m_Graphics.GetDevice();
  IDirect3DTexture9* page = m_Graphics.GetTextureHandler().GetTexture(m_nPageTexture);
  uint32_t key = LayoutKey(text, format, orientation, rect, margin);
  // A key of 0 marks a free slot: such a layout is simply never found.
  int freeSlot = -1, found = -1;
  // One pass finds both the first free slot and a match. A match also needs its buffer.
  for (int slot = 0; slot < CACHE_SLOTS; ++slot)
  {
    if (m_CacheKeys[slot] == 0)
    {
      if (freeSlot < 0)
        freeSlot = slot;
    }
    else if (found < 0 && m_CacheKeys[slot] == key && m_CacheBuffers[slot] != nullptr)
      found = slot;
  }
  if (found >= 0)
  {
    // A hit trades places with slot 0; key, count and buffer have to move together, or a key would
    // draw another text's vertices. As a full cache overwrites its last slot, a text just drawn
    // from the cache is kept away from the place that is replaced next.
    std::swap(m_CacheKeys[found], m_CacheKeys[0]);
    std::swap(m_CacheCounts[found], m_CacheCounts[0]);
    std::swap(m_CacheBuffers[found], m_CacheBuffers[0]);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    // The vertex colour becomes the second colour argument, and alpha comes from the first
    // argument alone. Both settings are put back after the draw, and the colour operation is left
    // as the device has it.
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->SetTexture(0, page);
    device->SetStreamSource(0, m_CacheBuffers[0], 0, sizeof(SBitmapVertexColor));
    device->SetFVF(FVF_COLOR);
    // The count is in triangles, as DrawPrimitive wants it; the statistics below multiply it by
    // three to report vertices.
    device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, static_cast<UINT>(m_CacheCounts[0]));
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    m_LastStats.cacheHit = true;
    m_LastStats.cached = true;
    m_LastStats.drawCalls = 1;
    m_LastStats.vertices = m_CacheCounts[0] * 3;
    return CVector2<int>(0, 0);
  }
  if (!LayoutForScreen(text, rect, margin, laidOut, lineWidths))
    return CVector2<int>(0, 0);
  m_LastStats.laidOut = true;

  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  device->SetTexture(0, page);
  device->SetFVF(FVF_COLOR);
  vertices.clear();
  bool cacheable = true;
  BuildScreenVertices(laidOut, lineWidths, format, orientation, rect, margin, vertices, cacheable, true);
  m_LastStats.vertices += static_cast<int>(vertices.size());
  if (!vertices.empty())
  {
    // A text drawn in pieces (flags, icons, more than the staging array) is never cached: its
    // key would bring back only the last piece.
    if (cacheable)
    {
      // With no slot free the last one gives way. CreateBuffer does nothing for a slot that has a
      // buffer, so that buffer is reused and its old content is discarded by the lock.
      int slot = freeSlot >= 0 ? freeSlot : CACHE_SLOTS - 1;
      CreateBuffer(slot);
      void* data = nullptr;
      if (m_CacheBuffers[slot] != nullptr && SUCCEEDED(m_CacheBuffers[slot]->Lock(0, 0, &data, D3DLOCK_DISCARD)) &&
          data != nullptr)
      {
        std::memcpy(data, vertices.data(), vertices.size() * sizeof(SBitmapVertexColor));
        m_CacheBuffers[slot]->Unlock();
        // The key is stored after the copy has succeeded. If the lock fails, the slot keeps its
        // former key and count.
        m_CacheKeys[slot] = key;
        m_CacheCounts[slot] = static_cast<int>(vertices.size() / 3);
        m_LastStats.cached = true;
      }
    }
    // The first draw comes from memory whether or not the copy worked, so a failed buffer costs
    // only the later cache hit.
    DrawStaged(vertices);
  }
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  return CVector2<int>(0, 0);
}

void CBitmapFont::CreateBuffer(int slot)
{
  if (slot < 0 || slot >= CACHE_SLOTS || m_CacheBuffers[slot] != nullptr)
    return;
  IDirect3DVertexBuffer9* buffer = nullptr;
  // Every slot has the same size, 1200 * 24 = 28800 bytes, so a buffer can be reused for any
  // cacheable layout. Dynamic buffers have to live in the default pool, and Direct3D requires
  // everything in that pool to be released before a device reset; OnLostDevice does so through
  // FreeBuffers.
  if (SUCCEEDED(m_Graphics.GetDevice()->CreateVertexBuffer(STAGING_VERTICES * sizeof(SBitmapVertexColor),
                                                           D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, FVF_COLOR,
                                                           D3DPOOL_DEFAULT, &buffer, nullptr)))
    m_CacheBuffers[slot] = buffer;
}

void CBitmapFont::FreeBuffers()
{
  for (int slot = 0; slot < CACHE_SLOTS; ++slot)
  {
    // Clearing the key marks the slot as free, and the null pointer makes CreateBuffer allocate
    // again at the next use. A second call finds nothing left to release.
    m_CacheKeys[slot] = 0;
    m_CacheCounts[slot] = 0;
    if (m_CacheBuffers[slot] != nullptr)
      m_CacheBuffers[slot]->Release();
    m_CacheBuffers[slot] = nullptr;
  }
}

IDirect3DTexture9* CBitmapFont::RenderToTexture(IDirect3DTexture9* texture, CVector2<int>& textureSize,
                                                CVector2<int>& size, CString const& text,
                                                IDirect3DTexture9* background, unsigned int maxWidth,
                                                unsigned int maxHeight, CVector2<unsigned int> const& border,
                                                FontFormatting format, bool fixedSize, unsigned int count,
                                                bool)
{
  // The caller hands its texture over: it is reused and returned, or released here. After the call
  // only the returned pointer may be used, and null means there is no texture.
  if (text.IsEmpty() && background == nullptr)
  {
    if (texture != nullptr)
      texture->Release();
    return nullptr;
  }
  // Several frames of a background image side by side (a button's states): every frame is
  // maxWidth x maxHeight and gets its own copy of the text.
  int const frames = count >= 2 && background != nullptr && maxWidth != 0 && maxHeight != 0 ? static_cast<int>(count) : 1;
  bool const fixed = fixedSize || (maxWidth != 0 && maxHeight != 0);
  int const M = maxWidth == 0 ? kDefaultWidth : static_cast<int>(maxWidth);
  int const bx2 = 2 * static_cast<int>(border.x);
  // On entry size holds the background image's size, and on return the text box's. The copy has to
  // be taken before the box is computed.
  CVector2<int> const backgroundSize = size;

  // Layout.
  std::string laidOut, pWord;
  std::vector<int> lineWidths(1, 0);
  int line = 0, word = 0, widest = 0, n = 0;
  char const* s = text.GetCharPtr();
  int const length = text.GetSize();
  for (int i = 0; i < length && n <= 54; ++i)
  {
    unsigned char b = static_cast<unsigned char>(s[i]);
    AppendBounded(pWord, static_cast<char>(b), MAX_WORD);
    if (b == kColorMarker)
    {
      if (i + 1 < length)
        AppendBounded(pWord, s[++i], MAX_WORD);
    }
    else if (b == kFlagMarker && i + 3 < length)
    {
      for (int k = 0; k < 3 && i + 1 < length; ++k)
        AppendBounded(pWord, s[++i], MAX_WORD);
      line += kFlagWidth;
    }
    else if (b == kIconMarker)
      line += kIconWidth;
    else if (IsBreak(b))
    {
      // An explicit break may also have to wrap the word before it. If the line fits, one line
      // ends. If not, two do: with M at 200 and borders of 20 in sum, a line of 190 ending in a
      // word of 50 is stored as lines of 140 and 50. The break byte in pWord ends the second.
      if (line + bx2 < M)
      {
        if (line > widest)
          widest = line;
        AppendBounded(laidOut, pWord, MAX_LAID_OUT);
        SetLineWidth(lineWidths, n, line);
        ++n;
      }
      else
      {
        AppendBounded(laidOut, '\n', MAX_LAID_OUT);
        AppendBounded(laidOut, pWord, MAX_LAID_OUT);
        SetLineWidth(lineWidths, n, line - word);
        SetLineWidth(lineWidths, n + 1, word);
        n += 2;
      }
      pWord.clear();
      line = word = 0;
    }
    else if (SBitmapGlyph const* glyph = Glyph(b))
    {
      int advance = AdvanceWithKerning(*glyph, s, length, i);
      line += advance;
      word += advance;
      if (glyph->IsSeparator())
      {
        // The first word is accepted at any width, so no empty line appears above it. Words are
        // wrapped whole in this layout; there is no rule for long words as in LayoutForScreen.
        if (laidOut.empty() || line + bx2 < M)
          AppendBounded(laidOut, pWord, MAX_LAID_OUT);
        else
        {
          AppendBounded(laidOut, '\n', MAX_LAID_OUT);
          AppendBounded(laidOut, pWord, MAX_LAID_OUT);
          SetLineWidth(lineWidths, n, line - word);
          ++n;
          line = word;
        }
        pWord.clear();
        word = 0;
        if (line > widest)
          widest = line;
      }
    }
  }
  // The last word has no separator to trigger the wrap, so the edge is tested once more before it
  // is appended.
  if (line + bx2 >= M)
  {
    AppendBounded(laidOut, '\n', MAX_LAID_OUT);
    SetLineWidth(lineWidths, n, line - word);
    ++n;
    line = word;
  }
  AppendBounded(laidOut, pWord, MAX_LAID_OUT);
  if (line > widest)
    widest = line;
  SetLineWidth(lineWidths, n, line);
  int const textHeight = (n + 1) * m_nLineHeight;

  // The box.
  int w = 0, h = 0;
  if (fixed)
  {
    w = M;
    h = maxHeight != 0 ? static_cast<int>(maxHeight) : textHeight + 2 * static_cast<int>(border.y);
  }
  else
  {
    w = widest + bx2;
    h = textHeight + 2 * static_cast<int>(border.y);
  }
  // What is reported depends on the mode: all frames together for a strip, the box less one border
  // for a fixed size, and otherwise the box that fits the text. DrawIntoTarget gets this value as
  // the visible area for the background.
  if (frames > 1)
    size = CVector2<int>(frames * w, h);
  else if (fixed && maxHeight != 0)
    size = CVector2<int>(w - static_cast<int>(border.x), static_cast<int>(maxHeight) - static_cast<int>(border.y));
  else if (fixed)
    size = CVector2<int>(w - static_cast<int>(border.x), h);
  else
    size = CVector2<int>(w, h);
  // The texture is rounded up to powers of two, so the text fills only a part of it: three frames
  // of 100 x 30 need 300 x 30 and get 512 x 32. The lower bound of 1 keeps an empty box from
  // asking for a texture of size 0.
  textureSize = CVector2<int>(static_cast<int>(Pow2Ceiling(static_cast<uint32_t>(w > 0 ? frames * w : 1))),
                              static_cast<int>(Pow2Ceiling(static_cast<uint32_t>(h > 0 ? h : 1))));

  IDirect3DDevice9* device = m_Graphics.GetDevice();
  if (texture != nullptr)
  {
    D3DSURFACE_DESC description{};
    texture->GetLevelDesc(0, &description);
    // The old texture is kept only if both sides match exactly. Larger ones are replaced too,
    // because the positions are computed from textureSize.
    if (static_cast<int>(description.Width) != textureSize.x || static_cast<int>(description.Height) != textureSize.y)
    {
      texture->Release();
      texture = nullptr;
    }
  }
  if (texture == nullptr &&
      (FAILED(device->CreateTexture(static_cast<UINT>(textureSize.x), static_cast<UINT>(textureSize.y), 1,
                                    D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture, nullptr)) ||
       texture == nullptr))
    return nullptr;

  IDirect3DSurface9* surface = nullptr;
  texture->GetSurfaceLevel(0, &surface);
  // Point sampling copies glyph texels without blending in their neighbours on the page. Linear
  // filtering is set again at the end as a fixed value, not as a saved one.
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
  IDirect3DSurface9* previous = nullptr;
  // GetRenderTarget adds a reference to the surface, which is why previous is released after it
  // has been set back.
  device->GetRenderTarget(0, &previous);
  // Direct3D wants a depth surface at least as large as the render target, and this texture may be
  // larger than the screen's, so depth is detached while drawing.
  device->SetDepthStencilSurface(nullptr);
  device->SetRenderTarget(0, surface);
  // Direct3D does not nest scenes, so this method has to be called outside the frame's own
  // BeginScene and EndScene. If the scene cannot begin, nothing is drawn, but the target and the
  // states below are still restored.
  if (SUCCEEDED(device->BeginScene()))
  {
    DrawIntoTarget(laidOut, lineWidths, textHeight, background, border, textureSize, size, backgroundSize, w, h,
                   format, fixed, frames);
    device->EndScene();
  }
  device->SetRenderTarget(0, previous);
  device->SetDepthStencilSurface(m_Graphics.GetDepthStencilSurface());
  if (previous != nullptr)
    previous->Release();
  if (surface != nullptr)
    surface->Release();
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFFFFFFFFu);
  return texture;
}

void CBitmapFont::DrawIntoTarget(std::string const& laidOut, std::vector<int> const& lineWidths, int textHeight,
                                 IDirect3DTexture9* background, CVector2<unsigned int> const& border,
                                 CVector2<int> const& textureSize, CVector2<int> const& visible,
                                 CVector2<int> const& backgroundSize, int w, int h, FontFormatting format, bool fixed,
                                 int frames)
{
  IDirect3DDevice9* device = m_Graphics.GetDevice();
  // The clear colour has alpha 0, so whatever neither the background nor a glyph covers stays
  // transparent.
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00FFFF99u, 1.0f, 0);
  D3DXMATRIX identity, projection;
  D3DXMatrixIdentity(&identity);
  // One unit is one pixel, with the origin at the lower left corner and y pointing up. The three
  // transforms are not restored here, so later drawing has to set its own.
  D3DXMatrixOrthoOffCenterLH(&projection, 0.0f, static_cast<float>(textureSize.x), 0.0f,
                             static_cast<float>(textureSize.y), 0.0f, 1.0f);
  device->SetTransform(D3DTS_WORLD, &identity);
  device->SetTransform(D3DTS_VIEW, &identity);
  device->SetTransform(D3DTS_PROJECTION, &projection);
  if (background != nullptr)
  {
    device->SetTexture(0, background);
    // With blending off the background replaces the cleared pixels, its alpha included; blending
    // is turned on again below for the glyphs.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    if (frames > 1)
      RenderStrip(device, textureSize, visible, backgroundSize);
    else
      RenderTiles(device, border, textureSize, visible, backgroundSize);
  }
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  // The vertices of this path carry no colour, so the text's colour comes from the texture factor,
  // which DrawLaidOut sets. Alpha is taken from the page alone.
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  IDirect3DTexture9* page = m_Graphics.GetTextureHandler().GetTexture(m_nPageTexture);
  for (int frame = 0; frame < frames; ++frame)
    DrawLaidOut(laidOut, lineWidths, textHeight, background != nullptr, border, textureSize, w, h, format, fixed,
                frame * w, page);
  device->SetTexture(0, nullptr);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

void CBitmapFont::DrawLaidOut(std::string const& laidOut, std::vector<int> const& lineWidths, int textHeight,
                              bool background, CVector2<unsigned int> const& border, CVector2<int> const& textureSize,
                              int w, int h, FontFormatting format, bool fixed, int shift, IDirect3DTexture9* page)
{
  IDirect3DDevice9* device = m_Graphics.GetDevice();
  uint32_t colour = m_nColor;
  device->SetRenderState(D3DRS_TEXTUREFACTOR, colour);
  device->SetTexture(0, page);
  device->SetFVF(FVF_PLAIN);

  int const bx = static_cast<int>(border.x);
  int y = textureSize.y - static_cast<int>(border.y);
  int lineStart = shift + bx, x = shift + bx;
  // Alignment applies only to a box of fixed size; a box fitted to its text starts every line at
  // the left border. For the second frame of width 100, centred text has its middle at 150, and a
  // first line of 40 starts at 130.
  if (fixed)
  {
    if (format == FONT_FORMAT_CENTRE)
    {
      lineStart = shift + w / 2;
      x = lineStart - LineWidth(lineWidths, 0) / 2;
    }
    else if (format == FONT_FORMAT_RIGHT)
    {
      lineStart = shift + w - bx - 1;
      x = lineStart - LineWidth(lineWidths, 0);
    }
    // Over a background the text block is centred vertically in place of starting below the
    // border: in a box of 40, one line of 16 starts 12 pixels below the top.
    if (background)
      y = textureSize.y - (h - textHeight) / 2;
  }
  char const* s = laidOut.data();
  int const length = static_cast<int>(laidOut.size());
  int lineIndex = 0;
  for (int i = 0; i < length; ++i)
  {
    unsigned char b = static_cast<unsigned char>(s[i]);
    if (b == kColorMarker)
    {
      if (i + 1 < length)
      {
        if (SColorCode const* code = FindColorCode(static_cast<unsigned char>(s[i + 1])))
        {
          colour = code->color.GetD3dColor();
          device->SetRenderState(D3DRS_TEXTUREFACTOR, colour);
        }
        ++i;
      }
    }
    else if (b == kFlagMarker && i + 3 < length)
    {
      char tag[4] = {};
      for (int k = 0; k < 3 && i + 1 < length; ++k)
        tag[k] = s[++i];
      RenderFlag(tag, x, y);
      device->SetTexture(0, page);
      device->SetFVF(FVF_PLAIN);
      x += kFlagWidth;
    }
    else if (b == kIconMarker)
    {
      // An icon should not be tinted by the text, so the factor is white while it is drawn.
      // Colour, texture and vertex format are then set again for the glyphs.
      device->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFFFFFFFFu);
      RenderIcon(0, x, y);
      device->SetRenderState(D3DRS_TEXTUREFACTOR, colour);
      device->SetTexture(0, page);
      device->SetFVF(FVF_PLAIN);
      x += kIconWidth;
    }
    else if (IsBreak(b))
    {
      ++lineIndex;
      // Each line is placed afresh from lineStart, which is the left border, the middle or the
      // right edge and does not change during the walk.
      x = lineStart;
      if (fixed && format == FONT_FORMAT_CENTRE)
        x -= LineWidth(lineWidths, lineIndex) / 2;
      else if (fixed && format == FONT_FORMAT_RIGHT)
        x -= LineWidth(lineWidths, lineIndex);
      y -= m_nLineHeight;
    }
    else if (SBitmapGlyph const* glyph = Glyph(b))
    {
      if (glyph->IsSeparator())
      {
        x += glyph->advance;
        continue;
      }
      float left = static_cast<float>(x + glyph->xOffset), right = left + static_cast<float>(glyph->width);
      float top = static_cast<float>(y - glyph->yOffset), bottom = top - static_cast<float>(glyph->height);
      SQuadUv uv = GlyphUv(*glyph, m_PageSize);
      SBitmapVertex const strip[4] = {{left, bottom, 1.0f, uv.uL, uv.vB},
                                      {right, bottom, 1.0f, uv.uR, uv.vB},
                                      {left, top, 1.0f, uv.uL, uv.vT},
                                      {right, top, 1.0f, uv.uR, uv.vT}};
      device->SetFVF(FVF_PLAIN);
      // Each glyph is a draw of its own, which lets a colour code take effect between two glyphs
      // through the texture factor.
      device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, strip, sizeof(SBitmapVertex));
      x += AdvanceWithKerning(*glyph, s, length, i);
    }
  }
}

void CBitmapFont::Render3d(CString const& text, FontFormatting format, int maxWidth, CVector3<float> const& position,
                           CVector3<float> const& up, CVector3<float> const& right, float scale, float alpha)
{
  if (text.IsEmpty())
    return;
  int const length = text.GetSize() < kMaxWorldText ? text.GetSize() : kMaxWorldText;
  char const* s = text.GetCharPtr();
  int const M = maxWidth == 0 ? kDefaultWidth : maxWidth;
  // The layout only finds the widest wrapped line: the label is drawn as one line.
  int line = 0, word = 0, widest = 0;
  for (int i = 0; i < length; ++i)
  {
    unsigned char b = static_cast<unsigned char>(s[i]);
    if (b == kColorMarker)
      ++i;
    else if (IsBreak(b))
    {
      if (line > widest)
        widest = line;
      line = word = 0;
    }
    else if (SBitmapGlyph const* glyph = Glyph(b))
    {
      int advance = AdvanceWithKerning(*glyph, s, length, i);
      line += advance;
      word += advance;
      if (glyph->IsSeparator())
      {
        // The line is closed without the word that crossed the limit. With a limit of 320, a line
        // of 340 ending in a word of 50 counts as 290, and the next starts at 50.
        if (line > M)
        {
          if (line - word > widest)
            widest = line - word;
          line = word;
        }
        word = 0;
      }
    }
  }
  if (line > widest)
    widest = line;

  IDirect3DDevice9* device = m_Graphics.GetDevice();
  device->SetTexture(0, m_Graphics.GetTextureHandler().GetTexture(m_nPageTexture));
  // Lighting is saved because the vertices have no normals and carry their final colour; the
  // caller's setting returns at the end.
  DWORD lighting = 0;
  device->GetRenderState(D3DRS_LIGHTING, &lighting);
  device->SetRenderState(D3DRS_LIGHTING, 0);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);

  // The caller's alpha replaces the one in the font's colour, and it is put into each colour
  // code's colour as well, so the whole label fades evenly.
  uint32_t const alphaBits = PackAlpha(alpha) << 24;
  uint32_t colour = (m_nColor & 0x00FFFFFFu) | alphaBits;
  float const unit = vSize * scale;
  // Centring uses half the widest wrapped line as the start of the single drawn line. Other
  // formats start at the position itself.
  int x = format == FONT_FORMAT_CENTRE ? -widest / 2 : 0;
  std::vector<SBitmapVertexColor> vertices;
  vertices.reserve(static_cast<std::size_t>(length) * 6);
  // Turns label pixels, already scaled to world units, into a point on the plane spanned by right
  // and up. The vectors are not normalised, so their length also scales the label.
  auto corner = [&](float h, float v) {
    return CVector3<float>(position.x + right.x * h + up.x * v, position.y + right.y * h + up.y * v,
                           position.z + right.z * h + up.z * v);
  };
  for (int i = 0; i < length; ++i)
  {
    unsigned char b = static_cast<unsigned char>(s[i]);
    if (b == kColorMarker)
    {
      if (i + 1 < length)
      {
        if (SColorCode const* code = FindColorCode(static_cast<unsigned char>(s[i + 1])))
          colour = (code->color.GetD3dColor() & 0x00FFFFFFu) | alphaBits;
        ++i;
      }
      continue;
    }
    // A break byte is dropped without moving the pen, so the texts on both sides of it join in one
    // row.
    if (IsBreak(b))
      continue;
    SBitmapGlyph const* glyph = Glyph(b);
    if (glyph == nullptr)
      continue;
    if (glyph->IsSeparator())
    {
      x += glyph->advance;
      continue;
    }
    float h0 = static_cast<float>(x + glyph->xOffset) * unit;
    float h1 = static_cast<float>(x + glyph->xOffset + glyph->width) * unit;
    // Heights are measured up from the position. With an offset of 3 and a height of 12, the glyph
    // spans 12 down to 0 pixels, which at scale 1 is 0.6 down to 0 world units.
    float vTop = static_cast<float>(nYPosition - glyph->yOffset) * unit;
    float vBottom = static_cast<float>(nYPosition - glyph->yOffset - glyph->height) * unit;
    SQuadUv uv = GlyphUv(*glyph, m_PageSize);
    CVector3<float> lb = corner(h0, vBottom), rb = corner(h1, vBottom), lt = corner(h0, vTop), rt = corner(h1, vTop);
    SBitmapVertexColor const quad[6] = {
      {lb.x, lb.y, lb.z, colour, uv.uL, uv.vB}, {rb.x, rb.y, rb.z, colour, uv.uR, uv.vB},
      {lt.x, lt.y, lt.z, colour, uv.uL, uv.vT}, {rt.x, rt.y, rt.z, colour, uv.uR, uv.vT},
      {rb.x, rb.y, rb.z, colour, uv.uR, uv.vB}, {lt.x, lt.y, lt.z, colour, uv.uL, uv.vT},
    };
    vertices.insert(vertices.end(), quad, quad + 6);
    x += AdvanceWithKerning(*glyph, s, length, i);
  }
  if (!vertices.empty())
  {
    device->SetFVF(FVF_COLOR);
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(vertices.size() / 3), vertices.data(),
                            sizeof(SBitmapVertexColor));
  }
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device->SetRenderState(D3DRS_LIGHTING, lighting);
}

int CBitmapFont::FillVertexBuffer(void* vertices, CString const& text, CVector3<float> const& position,
                                  CVector3<float> const& up, CVector3<float> const& right, float scale)
{
  // The caller's array needs room for six vertices of 20 bytes for every byte of text, since its
  // size is not passed and cannot be checked. No device is touched; the caller draws the result
  // with the page texture.
  if (text.IsEmpty() || vertices == nullptr)
    return 0;
  char const* s = text.GetCharPtr();
  int const length = text.GetSize();
  // Layout with a fixed limit of 320 pixels; markup is not interpreted.
  std::string laidOut, pWord;
  std::vector<int> widths(1, 0);
  int line = 0, word = 0, n = 0;
  for (int i = 0; i < length && n < MAX_BREAKS; ++i)
  {
    unsigned char b = static_cast<unsigned char>(s[i]);
    if (IsBreak(b))
    {
      // Both break bytes become a line feed, so the second walk has to look for that one only.
      laidOut += pWord;
      laidOut.push_back('\n');
      pWord.clear();
      SetLineWidth(widths, n++, line);
      line = word = 0;
      continue;
    }
    pWord.push_back(static_cast<char>(b));
    SBitmapGlyph const* glyph = Glyph(b);
    if (glyph == nullptr)
      continue;
    int advance = AdvanceWithKerning(*glyph, s, length, i);
    line += advance;
    word += advance;
    if (glyph->IsSeparator())
    {
      // The wrap goes in front of the word that crossed the limit: a line of 330 with a word of 40
      // ends at 290, and the word follows after the inserted line feed. Inserted bytes produce no
      // quads, so the bound of six vertices a text byte holds.
      if (line > kDefaultWidth)
      {
        laidOut.push_back('\n');
        SetLineWidth(widths, n++, line - word);
        line = word;
      }
      laidOut += pWord;
      pWord.clear();
      word = 0;
    }
  }
  laidOut += pWord;
  SetLineWidth(widths, n, line);
  int const lines = n + 1;

  auto* out = static_cast<SBitmapVertex*>(vertices);
  int written = 0;
  float const unit = vSize * scale;
  int lineIndex = 0;
  // The block stands on the position: two lines of 16 start at y 32 and 16, and the second reaches
  // down to 0. Each line begins half its own width to the left, which centres it.
  int x = -LineWidth(widths, 0) / 2, y = lines * m_nLineHeight;
  int const laidLength = static_cast<int>(laidOut.size());
  char const* t = laidOut.data();
  auto corner = [&](float h, float v) {
    return CVector3<float>(position.x + right.x * h + up.x * v, position.y + right.y * h + up.y * v,
                           position.z + right.z * h + up.z * v);
  };
  for (int i = 0; i < laidLength; ++i)
  {
    unsigned char b = static_cast<unsigned char>(t[i]);
    if (b == '\n')
    {
      ++lineIndex;
      x = -LineWidth(widths, lineIndex) / 2;
      y -= m_nLineHeight;
      continue;
    }
    SBitmapGlyph const* glyph = Glyph(b);
    if (glyph == nullptr)
      continue;
    if (glyph->IsSeparator())
    {
      x += glyph->advance;
      continue;
    }
    float h0 = static_cast<float>(x + glyph->xOffset) * unit;
    float h1 = static_cast<float>(x + glyph->xOffset + glyph->width) * unit;
    float vTop = static_cast<float>(y - glyph->yOffset) * unit;
    float vBottom = static_cast<float>(y - glyph->yOffset - glyph->height) * unit;
    SQuadUv uv = GlyphUv(*glyph, m_PageSize);
    CVector3<float> lb = corner(h0, vBottom), rb = corner(h1, vBottom), lt = corner(h0, vTop), rt = corner(h1, vTop);
    SBitmapVertex const quad[6] = {
      {lb.x, lb.y, lb.z, uv.uL, uv.vB}, {rb.x, rb.y, rb.z, uv.uR, uv.vB}, {lt.x, lt.y, lt.z, uv.uL, uv.vT},
      {rt.x, rt.y, rt.z, uv.uR, uv.vT}, {rb.x, rb.y, rb.z, uv.uR, uv.vB}, {lt.x, lt.y, lt.z, uv.uL, uv.vT},
    };
    std::memcpy(out + written, quad, sizeof quad);
    written += 6;
    // Kerning reads the laid-out text, so the last glyph before an inserted break is paired with
    // the line feed and not with the next word's first letter.
    x += AdvanceWithKerning(*glyph, t, laidLength, i);
  }
  return written;
}
