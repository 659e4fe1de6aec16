// CBitmapFont: definition keys, the glyph descriptor, colour codes, colour state and the
// measuring operations. The drawing operations are in bitmapfontdraw.cpp.
#include "engine/graphics/bitmapfont.h"
#include <algorithm>
#include <cstdlib>

#include "engine/foundation/exception.h"
#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textlexer.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/screenspace.h"
#include "platform/d3d9/d3d9.h"

using namespace Windows;

// One table for all fonts: each font's colorcodes block appends to it and FindColorCode stops at
// the first match, so a code that an earlier font defined keeps that font's colour.
SColorCode CBitmapFont::_ColorCodes[CBitmapFont::MAX_COLOR_CODES];
int CBitmapFont::_nNumColorCodes = 0;

namespace
{
constexpr unsigned char kColorMarker = 0xA7;
constexpr unsigned char kIconMarker = 0xA4;
// A flag code only with its three tag bytes; a shorter tail is text.
constexpr unsigned char kFlagMarker = 0x40;
constexpr int kFlagWidth = 24;
constexpr int kIconWidth = 16;
constexpr int kDefaultWidth = 320;

// The entries of a colorcodes block: a key whose first character is the code, "=", a colour.
class CColorCodeBlock : public CPersistent
{
public:
  void Write(CWriter&) override {}
  void ReadMember(CReader& reader, int) override
  {
    // Only the key's first byte is kept, so the keys "R" and "Red" both define the code "R". The
    // token argument plays no part.
    char const* key = reader.GetKey().GetString();
    SColorCode entry;
    entry.code = static_cast<unsigned char>(key[0]);
    reader.Read(entry.color);
    entries.push_back(entry);
  }
  std::vector<SColorCode> entries;
};

// The descriptor's tokens in order, comments left out.
class CDescriptorTokens
{
public:
  explicit CDescriptorTokens(CString const& path)
  {
    try
    {
      m_pLexer = std::make_unique<CTextLexer>(path);
    }
    catch (CFileException const&)
    {
      // A descriptor that cannot be opened leaves the lexer null. IsOpen then reports false and
      // Next ends at once; exceptions of other types pass on to the caller.
      m_pLexer.reset();
    }
  }
  bool IsOpen() const { return m_pLexer != nullptr; }
  // The next token's text; false at the end.
  bool Next(std::string& text)
  {
    while (m_pLexer != nullptr && m_pLexer->GetTok() != 0)
    {
      if (m_pLexer->Tok()->Match(TOKEN_COMMENT))
        continue;
      text = m_pLexer->Tok()->GetString();
      return true;
    }
    m_bEnd = true;
    return false;
  }
  bool Skip(int count)
  {
    std::string ignored;
    for (int i = 0; i < count; ++i)
      if (!Next(ignored))
        return false;
    return true;
  }
  // key "=" value: the value as an integer.
  bool Pair(int& value)
  {
    // A pair is three tokens, and neither the key's name nor the "=" is compared: the values are
    // told apart by position alone. A value that is not a number reads as 0, as atoi gives it.
    std::string text;
    if (!Skip(2) || !Next(text))
      return false;
    value = std::atoi(text.c_str());
    return true;
  }
  bool AtEnd() const { return m_bEnd; }

private:
  std::unique_ptr<CTextLexer> m_pLexer;
  bool m_bEnd = false;
};

void LogFontError(CString const& file, char const* what, int value)
{
  Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR)
    << "Bitmap font \"" << file << "\": " << what << " " << value << " skipped.";
}
} // namespace

int SBitmapGlyph::KerningWith(unsigned char next) const
{
  // The first pair for the following byte decides, and a byte without a pair adds 0.
  for (SKerning const& pair : kerning)
    if (pair.second == next)
      return pair.amount;
  return 0;
}

namespace
{
// The font places its vertices in the 2D objects' centred space.
CPoint<int> CentringOf(CGraphics& graphics)
{
  CPoint<int> const screen = graphics.GetResolution();
  CVector2<unsigned short> const centring = C2dScreenSpace::Centring(
    CVector2<unsigned short>(static_cast<unsigned short>(screen.x), static_cast<unsigned short>(screen.y)));
  return CPoint<int>(centring.x, centring.y);
}
} // namespace

CBitmapFont::CBitmapFont(CGraphics& graphics) : m_Graphics(graphics), m_Resolution(CentringOf(graphics))
{
  graphics.AddLostDeviceInterface(this);
}

CBitmapFont::~CBitmapFont()
{
  if (m_nPageTexture >= 0)
    m_Graphics.GetTextureHandler().RemoveTexture(m_nPageTexture);
  m_Graphics.RemoveLostDeviceInterface(this);
  FreeBuffers();
}

void CBitmapFont::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_fontName:
    reader.Read(m_FileName);
    break;
  case KW_color:
    reader.Read(m_nColor);
    break;
  case KW_colorcodes:
    ReadColorCodes(reader);
    break;
  default:
    CFont::ReadMember(reader, token);
  }
}

void CBitmapFont::ReadColorCodes(CReader& reader)
{
  CColorCodeBlock block;
  reader.Read(block);
  for (SColorCode const& entry : block.entries)
  {
    // The table is fixed in size: further codes are reported and dropped.
    if (_nNumColorCodes >= MAX_COLOR_CODES)
    {
      LogFontError(m_FileName, "colour code beyond the table's 256 entries:", entry.code);
      continue;
    }
    _ColorCodes[_nNumColorCodes++] = entry;
  }
}

SColorCode const* CBitmapFont::FindColorCode(unsigned char code)
{
  for (int i = 0; i < _nNumColorCodes; ++i)
    if (_ColorCodes[i].code == code)
      return &_ColorCodes[i];
  return nullptr;
}

void CBitmapFont::InitPostRead()
{
  CTextureHandler& textures = m_Graphics.GetTextureHandler();
  // The old hold is given back before a new one is taken, so repeated calls leave one hold on the
  // page. The file name must have been read by now, and the page size taken here is the divisor of
  // the glyphs' texture coordinates.
  if (m_nPageTexture >= 0)
    textures.RemoveTexture(m_nPageTexture);
  m_nPageTexture = textures.AddTexture(CString("gfx/fonts/") + m_FileName + ".tga", true);
  m_PageSize = textures.GetSize(m_nPageTexture);
  ParseFontFile();
}

void CBitmapFont::ParseFontFile()
{
  // Old glyphs go first, together with their kerning, so a missing or short descriptor leaves no
  // glyphs of an earlier parse. Glyphs read before a file breaks off are kept.
  for (auto& glyph : m_Glyphs)
    glyph.reset();
  m_nLineHeight = 0;
  CDescriptorTokens tokens(CString("gfx/fonts/") + m_FileName + ".fnt");
  if (!tokens.IsOpen())
  {
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "No glyph descriptor for bitmap font \"" << m_FileName << "\".";
    return;
  }
  // The header by position: a section word, nine pairs, six bare tokens, a pair, three bare
  // tokens, the line height's pair, four pairs, then the first section word of the glyphs.
  int lineHeight = 0;
  std::string word;
  // The first sum is 40 tokens, the line height takes tokens 41 to 43 and twelve more are passed
  // over, so the word read last is token 56. If the file ends before the line height, the height
  // stays 0; if it ends after it, the value is still kept.
  if (!tokens.Skip(1 + 27 + 6 + 3 + 3) || !tokens.Pair(lineHeight) || !tokens.Skip(12) || !tokens.Next(word))
  {
    m_nLineHeight = lineHeight;
    return;
  }
  m_nLineHeight = lineHeight;
  while (word == "char")
  {
    // Nine pairs belong to a glyph: code, cell position, cell size, the two offsets, the advance,
    // and a ninth value that is read just to step past it. A glyph cut short by the end of the
    // file is not stored.
    int values[9] = {};
    for (int& value : values)
      if (!tokens.Pair(value))
        return;
    int code = values[0];
    if (code < 0 || code > 255)
      LogFontError(m_FileName, "glyph code outside 0 to 255:", code);
    else
    {
      // A repeated code replaces the earlier glyph, so here the last entry wins, unlike in the
      // colour table.
      auto glyph = std::make_unique<SBitmapGlyph>();
      glyph->x = values[1];
      glyph->y = values[2];
      glyph->width = values[3];
      glyph->height = values[4];
      glyph->xOffset = values[5];
      glyph->yOffset = values[6];
      glyph->advance = values[7];
      m_Glyphs[code] = std::move(glyph);
    }
    if (!tokens.Next(word))
      return;
  }
  // Kerning is stored inside the first code's glyph, which is why these entries have to follow the
  // glyphs. The second code needs no glyph of its own.
  while (word == "kerning")
  {
    int first = 0, second = 0, amount = 0;
    if (!tokens.Pair(first) || !tokens.Pair(second) || !tokens.Pair(amount))
      return;
    if (first < 0 || first > 255 || second < 0 || second > 255)
      LogFontError(m_FileName, "kerning code outside 0 to 255:", first < 0 || first > 255 ? first : second);
    else if (m_Glyphs[first] == nullptr)
      LogFontError(m_FileName, "kerning for a code without a glyph:", first);
    else if (static_cast<int>(m_Glyphs[first]->kerning.size()) >= MAX_KERNING)
      LogFontError(m_FileName, "kerning pair beyond 256 for code", first);
    else
      m_Glyphs[first]->kerning.push_back({second, amount});
    if (!tokens.Next(word))
      return;
  }
}

void CBitmapFont::SetColor(CColor const& colour)
{
  // One level is saved: after SetColor(A) and SetColor(B), ResetColor brings back A, and a further
  // ResetColor changes nothing. The packed and the float form are saved and restored together.
  m_nSavedColor = m_nColor;
  m_SavedColor = m_Color;
  m_nColor = colour.GetD3dColor();
  m_Color = colour;
}

CColor CBitmapFont::GetColor() const
{
  // The packed value is ARGB from the top byte down. For example 0xFF800000 gives red 128 / 255,
  // about 0.5, green and blue 0 and alpha 1.
  return CColor(static_cast<float>((m_nColor >> 16) & 0xFF) / 255.0f, static_cast<float>((m_nColor >> 8) & 0xFF) / 255.0f,
                static_cast<float>(m_nColor & 0xFF) / 255.0f, static_cast<float>((m_nColor >> 24) & 0xFF) / 255.0f);
}

void CBitmapFont::ResetColor()
{
  m_nColor = m_nSavedColor;
  m_Color = m_SavedColor;
}

int CBitmapFont::AdvanceWithKerning(SBitmapGlyph const& glyph, char const* text, int length, int i) const
{
  // Kerning looks at the raw next byte, even when that byte is a marker or a line feed. The last
  // byte gets the plain advance: an advance of 10 with a pair of -1 gives 9 inside the text and 10
  // at its end.
  int advance = glyph.advance;
  if (i + 1 < length)
    advance += glyph.KerningWith(static_cast<unsigned char>(text[i + 1]));
  return advance;
}

int CBitmapFont::GetHeightOfString(CString const& text) const
{
  std::string const& bytes = text.GetStdString();
  if (bytes.empty())
    return 0;
  // Line feeds alone are counted here, so "a" followed by one line feed has the height of two
  // lines.
  int const lines = 1 + static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n'));
  return lines * m_nLineHeight;
}

int CBitmapFont::GetWidthOfString(CString const& text)
{
  char const* s = text.GetCharPtr();
  int const length = text.GetSize();
  int line = 0, widest = 0;
  for (int i = 0; i < length; ++i)
  {
    unsigned char b = static_cast<unsigned char>(s[i]);
    // The marker and its code letter take no width. The flag and icon widths below have to match
    // those the drawing code moves the pen by.
    if (b == kColorMarker)
      ++i;
    else if (b == kFlagMarker && i + 3 < length)
    {
      i += 3;
      line += kFlagWidth;
    }
    else if (b == kIconMarker)
      line += kIconWidth;
    else if (b == '\n')
    {
      if (line > widest)
        widest = line;
      line = 0;
    }
    else if (SBitmapGlyph const* glyph = Glyph(b))
    {
      line += AdvanceWithKerning(*glyph, s, length, i);
      if (glyph->IsSeparator() && line > widest)
        widest = line;
    }
  }
  return widest > line ? widest : line;
}

void CBitmapFont::GetActualRequiredSize(CString const& text, int maxWidth, int, CVector2<unsigned int>& border,
                                        CVector2<short>& size)
{
  // W is the full box and A the room inside both side borders: a width of 0 with a border of 10
  // gives 320 and 300. Separators wrap against W, long words against A.
  int const W = maxWidth == 0 ? kDefaultWidth : maxWidth;
  int const A = W - 2 * static_cast<int>(border.x);
  char const* s = text.GetCharPtr();
  int const length = text.GetSize();
  int line = 0, word = 0, widest = 0, breaks = 0;
  for (int i = 0; i < length; ++i)
  {
    unsigned char b = static_cast<unsigned char>(s[i]);
    if (b == kColorMarker)
    {
      ++i;
      continue;
    }
    if (b == '\n' || b == '\r')
    {
      if (line > widest)
        widest = line;
      ++breaks;
      line = word = 0;
      continue;
    }
    SBitmapGlyph const* glyph = Glyph(b);
    if (glyph == nullptr)
      continue;
    int advance = AdvanceWithKerning(*glyph, s, length, i);
    line += advance;
    word += advance;
    if (glyph->IsSeparator())
    {
      // The word that crossed the edge moves to the next line. With W at 320, a line of 330 ending
      // in a word of 60 restarts at 60; the 270 before it was already compared with the widest
      // line at the previous separator.
      if (line > W)
      {
        ++breaks;
        line = word;
      }
      word = 0;
      if (line > widest)
        widest = line;
    }
    else if (word > 50 && line >= A)
    {
      // A word longer than 50 pixels breaks where it reaches the edge.
      ++breaks;
      widest = A;
      line = word = 0;
    }
  }
  int w = line > widest ? line : widest;
  // A last word has no separator after it to wrap it, so its overflow is settled here: a last line
  // of 340 in a box of 320 adds one break and reports the full 320.
  if (w > W)
  {
    ++breaks;
    w = W;
  }
  size = CVector2<short>(static_cast<short>(w + 2 * static_cast<int>(border.x)),
                         static_cast<short>((breaks + 1) * m_nLineHeight + 2 * static_cast<int>(border.y)));
}

void CBitmapFont::GetRequiredSize(CString const& text, CString& fitted, int maxWidth, int maxHeight,
                                  CVector2<unsigned int>& border)
{
  fitted = text;
  int const W = maxWidth == 0 ? kDefaultWidth : maxWidth;
  int const A = W - 2 * static_cast<int>(border.x);
  // The x border serves both directions.
  int const B = maxHeight - 2 * static_cast<int>(border.x);
  char const* s = text.GetCharPtr();
  int const length = text.GetSize();
  // The height starts with the first line already counted, and each break adds another before the
  // comparison. With lines of 16 and B at 32, two lines fit and the byte that would open the
  // third, at 48, becomes the cut.
  int line = 0, word = 0, height = m_nLineHeight;
  int cut = -1;
  for (int i = 0; i < length && cut < 0; ++i)
  {
    unsigned char b = static_cast<unsigned char>(s[i]);
    if (b == kColorMarker)
    {
      ++i;
      continue;
    }
    if (b == '\n' || b == '\r')
    {
      height += m_nLineHeight;
      if (height > B)
        cut = i;
      else
        line = word = 0;
      continue;
    }
    SBitmapGlyph const* glyph = Glyph(b);
    if (glyph == nullptr)
      continue;
    int advance = AdvanceWithKerning(*glyph, s, length, i);
    line += advance;
    word += advance;
    if (line > A)
    {
      height += m_nLineHeight;
      if (height > B)
      {
        cut = i;
        break;
      }
      // Wrapping is only counted: no line feed goes into the fitted text, which stays the input
      // unless it is cut.
      line = word;
      word = 0;
    }
    if (glyph->IsSeparator())
      word = 0;
  }
  if (cut < 0)
    return;
  // The first cut bytes with their last four replaced by " ..."; a cut before the fourth byte
  // keeps only the dots that fit.
  std::string result(s, static_cast<std::size_t>(cut));
  // A cut at 10 keeps six bytes and adds " ...", so the result is again ten bytes long. A cut at 2
  // gives "..", the last two dots, and a cut at 0 gives an empty text.
  static char const kDots[] = " ...";
  if (cut >= 4)
    result.replace(static_cast<std::size_t>(cut - 4), 4, kDots);
  else
    result.assign(kDots + (4 - cut), static_cast<std::size_t>(cut));
  fitted = CString(result);
}
