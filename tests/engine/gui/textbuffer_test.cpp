#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/graphics/font.h"
#include "engine/gui/clipboard.h"
#include "engine/gui/textbuffer.h"

namespace
{
// Every character 10 pixels wide.
class CMonospace : public CFont
{
public:
  Windows::IDirect3DTexture9* RenderToTexture(Windows::IDirect3DTexture9*, CVector2<int>&, CVector2<int>&,
                                              CString const&, Windows::IDirect3DTexture9*, unsigned int,
                                              unsigned int, CVector2<unsigned int> const&, FontFormatting, bool,
                                              unsigned int, bool) override
  {
    return nullptr;
  }
  CVector2<int> RenderToScreen(CString const&, FontFormatting, EGuiOrientation, CRect<int>, CVector2<int>,
                               CVector2<int>&) override
  {
    return {};
  }
  int GetHeightOfString(CString const&) const override { return 10; }
  int GetWidthOfString(CString const& text) override { return 10 * text.GetSize(); }
  int GetHeight() const override { return 10; }
  void SetColor(CColor const&) override {}
  CColor GetColor() const override { return CColor(); }
  void ResetColor() override {}
  int GetPaddingWidth() override { return 10; }
};
} // namespace

TEST(TextBuffer, WrapsWordsAtTheBoxWidth)
{
  CMonospace font;
  CClipboard clipboard;
  struct SCase
  {
    char const* text;
    int width;
    char const* wrapped;
  } const cases[] = {
    {"aaa bbb ccc", 70, "aaa bbb\nccc"},
    {"aaa bbb ccc", 110, "aaa bbb ccc"},
    {"aaa bbb ccc", 30, "aaa\nbbb\nccc"},
    {"toolongword x", 50, "toolongword\nx"},  // a word wider than the box stands alone
    {"ab\ncd ef", 40, "ab\ncd\nef"},          // breaks of the text stay
    {"", 40, ""},
    {"aaa bbb", 0, "aaa bbb"},                // no width: unchanged
  };
  for (SCase const& c : cases)
  {
    CTextBuffer buffer(clipboard, &font);
    buffer.SetPixelSize(c.width, 2000);
    buffer.SetString(c.text);
    EXPECT_EQ(buffer.GetWrappedString(), CString(c.wrapped)) << c.text << " at " << c.width;
  }
}

TEST(Clipboard, WithoutADesktopItKeepsItsOwnText)
{
  ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  CClipboard clipboard;
  EXPECT_EQ(clipboard.GetText(), CString(""));
  clipboard.SetText("caf\xE9\n");
  EXPECT_EQ(clipboard.GetText(), CString("caf\xE9\n"));
}

TEST(Clipboard, DesktopTextInTheCodePage)
{
  struct
  {
    char const* utf8;
    char const* kept;
  } const cases[] = {
      {"w\xC3\xB6rld", "w\xF6rld"},
      {"a\r\nb", "a\nb"},
      {"a\rb\tc\x01" "d", "abcd"},
      {"x\xE4\xB8\xADy", "xy"},
      {"", ""},
  };
  for (auto const& c : cases)
    EXPECT_EQ(CClipboard::FromDesktop(c.utf8), CString(c.kept)) << c.utf8;
}
