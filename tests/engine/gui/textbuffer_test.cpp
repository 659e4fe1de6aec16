#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/graphics/font.h"
#include "engine/gui/clipboard.h"
#include "engine/gui/textbuffer.h"
#include "tests/platform/win32/fakewindowbackend.h"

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
  int GetPaddingWidth() override { return padding; }
  int padding = 10;
};
} // namespace

// The fonts' own wrap: greedy, no padding, long words stand alone.
TEST(TextBuffer, FontWrapsWordsAtTheBoxWidth)
{
  CMonospace font;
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
    EXPECT_EQ(CTextBuffer::WrapWords(font, c.text, c.width), CString(c.wrapped)) << c.text << " at " << c.width;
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

namespace
{
// Counts what the buffer tells, in order.
class CRecorder : public CTextBufferObserver
{
public:
  void OnValueChange() override { log += 'v'; }
  void OnStringChange() override { log += 's'; }
  void OnEnterPressed() override { log += 'e'; }
  std::string log;
};

// A buffer over characters one unit (10 pixels) wide and no padding.
struct SBuffer
{
  explicit SBuffer(int widthUnits, char const* text = "") : buffer(clipboard, &font)
  {
    font.padding = 0;
    buffer.SetPixelSize(widthUnits * 10, 2000);
    buffer.SetString(text);
    buffer.Attach(&recorder);
  }
  ~SBuffer() { buffer.Detach(&recorder); }
  CString Rows() const
  {
    std::string joined;
    for (CRow const& row : buffer.GetWrappedTextAsRows(buffer.GetString()))
      joined += std::string("[") + row.text.GetStdString() + (row.wrappedWithoutSpace ? "]*" : "]");
    return CString(joined);
  }
  int Position() const { return buffer.GetCursorPositionInString(); }

  CMonospace font;
  CClipboard clipboard;
  CTextBuffer buffer;
  CRecorder recorder;
};

CKeyEvent Char(int c) { return CKeyEvent(c, CKeyEvent::CHAR_MESSAGE); }
CKeyEvent Key(int vk) { return CKeyEvent(vk, CKeyEvent::KEY_DOWN_MESSAGE); }
} // namespace

TEST(TextBuffer, WrapsToRows)
{
  struct
  {
    char const* text;
    int width;
    bool horizontal;
    char const* rows;
  } const cases[] = {
      {"aaa bbb ccc", 8, false, "[aaa bbb\n][ccc]"},
      {"aaa bbb ccc", 7, false, "[aaa\n][bbb ccc]"},  // the row ends before the prefix that reaches the width
      {"abcdefghij", 4, false, "[abcd\n]*[efgh\n]*[ij]"},
      {"aaa  bbb", 4, false, "[aaa\n][ bbb]"},       // one space gives way, the next begins the row
      {"ab\ncd", 4, false, "[ab\n][cd]"},
      {"", 4, false, "[]"},
      {"aaa bbb ccc", 3, true, "[aaa bbb ccc]"},
      {"aaa bbb\nccc", 3, true, "[aaa bbb\n][ccc]"},
  };
  for (auto const& c : cases)
  {
    SBuffer b(c.width);
    b.buffer.SetAllowHorizontalScroll(c.horizontal);
    b.buffer.SetString(c.text);
    EXPECT_EQ(b.Rows(), CString(c.rows)) << c.text << " at " << c.width;
  }
  SBuffer b(8, "aaa bbb ccc");
  EXPECT_EQ(b.buffer.GetCursorPositionInString(1, 0), 8);
  EXPECT_EQ(b.buffer.GetCursorPositionInString(5, 0), 0);
  EXPECT_EQ(b.buffer.GetWrappedString(), CString("aaa bbb\nccc"));
  EXPECT_EQ(b.buffer.GetLastNRows(1), CString("ccc"));
  EXPECT_EQ(b.buffer.GetRows(0, 1), CString("aaa bbb\n"));
  EXPECT_EQ(b.buffer.GetCursorPosition(), CCursorPosition(3, 1));
  EXPECT_EQ(b.buffer.GetNoOfRows(), 2);
}

TEST(TextBuffer, CursorMoves)
{
  // Each case starts at (0, 0) of the text, runs the moves and ends at the cursor and position.
  struct
  {
    char const* text;
    int width;
    char const* moves;  // r l u d e (end of line) w (word right) b (word left) E (end of buffer)
    CCursorPosition cursor;
    int position;
  } const cases[] = {
      {"abcdefghij", 4, "rrrrr", {1, 1}, 5},    // across the cut: one character of the text
      {"abcdefghij", 4, "rrrrrl", {0, 1}, 4},
      {"abc", 4, "l", {0, 0}, 0},                // nothing before the start
      {"abc", 4, "rrrrr", {3, 0}, 3},            // nor after the end
      {"aaa bbb ccc", 8, "rrrrrrd", {3, 1}, 11}, // down: the column where the row below ends
      {"aaa bbb ccc", 8, "Eu", {3, 0}, 3},
      {"aaa bbb ccc", 8, "edd", {3, 1}, 11},     // after the end of a row, down keeps to row ends
      {"one two! three", 20, "w", {4, 0}, 4},
      {"one two! three", 20, "ww", {8, 0}, 8},
      {"one two! three", 20, "Eb", {9, 0}, 9},
      {"one two! three", 20, "Ebb", {8, 0}, 8},  // just after the '!'
      {"one two! three", 20, "Ebbb", {7, 0}, 7}, // then just before it
      {"one two! three", 20, "Ebbbb", {4, 0}, 4},
      {"one two! three", 20, "Ebbbbb", {0, 0}, 0},
      {"aaa bbb ccc", 8, "Eb", {0, 1}, 8},       // a row after a space begins a word
      {"abcdefghij", 4, "Eb", {0, 0}, 0},        // a word cut across rows is one word
  };
  for (auto const& c : cases)
  {
    SBuffer b(c.width, c.text);
    b.buffer.MoveToStartOfBuffer();
    for (char const* m = c.moves; *m; ++m)
      switch (*m)
      {
      case 'r': b.buffer.MoveRight(); break;
      case 'l': b.buffer.MoveLeft(); break;
      case 'u': b.buffer.MoveUp(); break;
      case 'd': b.buffer.MoveDown(); break;
      case 'e': b.buffer.MoveToEndOfLine(); break;
      case 'w': b.buffer.MoveWordRight(); break;
      case 'b': b.buffer.MoveWordLeft(); break;
      case 'E': b.buffer.MoveToEndOfBuffer(); break;
      }
    EXPECT_EQ(b.buffer.GetCursorPosition(), c.cursor) << c.text << " " << c.moves << ": " << b.buffer.GetCursorPosition().column << "," << b.buffer.GetCursorPosition().row;
    EXPECT_EQ(b.Position(), c.position) << c.text << " " << c.moves;
  }
}

TEST(TextBuffer, EditingAndWhatIsTold)
{
  {
    SBuffer b(20, "abc");
    b.buffer.MoveToStartOfBuffer();
    b.buffer.Write(Char(8));  // Backspace at (0, 0): nothing removed, still told
    EXPECT_EQ(b.buffer.GetString(), CString("abc"));
    EXPECT_EQ(b.recorder.log, "s");
    b.buffer.MoveToEndOfBuffer();
    b.buffer.Write(Key(46));  // Delete at the end: nothing, nobody told
    EXPECT_EQ(b.buffer.GetString(), CString("abc"));
    EXPECT_EQ(b.recorder.log, "s");
    b.buffer.MoveLeft();
    b.buffer.Write(Key(46));
    EXPECT_EQ(b.buffer.GetString(), CString("ab"));
    b.buffer.Write(Char(8));
    EXPECT_EQ(b.buffer.GetString(), CString("a"));
    EXPECT_EQ(b.buffer.GetCursorPosition(), CCursorPosition(1, 0));
  }
  {
    SBuffer b(20, "ab");
    b.buffer.Write(Char(13));  // Return without print enter: told only
    EXPECT_EQ(b.recorder.log, "e");
    b.buffer.PrintEnter(true);
    b.buffer.Write(Char(13));
    EXPECT_EQ(b.buffer.GetString(), CString("ab\n"));
    EXPECT_EQ(b.recorder.log, "ese");
    EXPECT_EQ(b.buffer.GetCursorPosition(), CCursorPosition(0, 1));
    b.buffer.MoveLeft(true);
    b.recorder.log.clear();
    b.buffer.Write(Char(13));  // with a selection: nothing
    EXPECT_EQ(b.recorder.log, "");
    EXPECT_EQ(b.buffer.GetString(), CString("ab\n"));
  }
  {
    SBuffer b(20, "xy");
    b.buffer.AddForbiddenChars('"');
    b.recorder.log.clear();
    b.buffer.Write(CString("\""));
    EXPECT_EQ(b.buffer.GetString(), CString("xy"));
    EXPECT_EQ(b.recorder.log, "");
    b.buffer.Write(CString("a\"b"));
    EXPECT_EQ(b.buffer.GetString(), CString("xya\"b"));
    b.buffer.MoveCursor(CCursorPosition(1, 0));
    b.buffer.Write(Char('-'));  // in the middle
    EXPECT_EQ(b.buffer.GetString(), CString("x-ya\"b"));
    EXPECT_EQ(b.buffer.GetCursorPosition(), CCursorPosition(2, 0));
  }
}

TEST(TextBuffer, WhatDoesNotFitIsTakenBackInOneStep)
{
  // 249 characters; a paste of 10 adds one and tells once.
  SBuffer b(1000);
  b.buffer.SetMaxChars(250);
  b.buffer.SetString(CString(std::string(249, 'a')));
  b.clipboard.SetText("0123456789");
  b.recorder.log.clear();
  b.buffer.Write(Key(45));  // no modifier held: not a paste
  EXPECT_EQ(b.buffer.GetString().GetSize(), 249);
  b.buffer.Paste();
  EXPECT_EQ(b.buffer.GetString(), CString(std::string(249, 'a') + "0"));
  EXPECT_EQ(b.recorder.log, "s");
  b.buffer.Write(Char('x'));  // full: unchanged, the cursor stays
  EXPECT_EQ(b.buffer.GetString().GetSize(), 250);
  EXPECT_EQ(b.Position(), 250);

  // Two rows of 3 fit a box 16 pixels high with rows 10 high; a paste that needs more is cut to
  // what fits, in the middle of the text too.
  SBuffer box(3, "ab");
  box.buffer.SetAllowVerticalScroll(false);
  box.buffer.SetPixelSize(30, 16);
  box.recorder.log.clear();
  box.buffer.Write(CString("cdefghij"));
  EXPECT_EQ(box.buffer.GetString(), CString("abcdef"));
  EXPECT_EQ(box.recorder.log, "s");
  EXPECT_EQ(box.buffer.GetCursorPosition(), CCursorPosition(3, 1));
  box.buffer.MoveCursor(CCursorPosition(1, 0));
  box.buffer.Write(CString("X"));  // typing into a full box takes the character back at once
  EXPECT_EQ(box.buffer.GetString(), CString("abcdef"));
  EXPECT_EQ(box.buffer.GetCursorPosition(), CCursorPosition(1, 0));

  // A row limit counts the same way.
  SBuffer one(3);
  one.buffer.SetAllowVerticalScroll(false);
  one.buffer.SetMaxRows(1);
  one.buffer.Write(CString("abcd"));
  EXPECT_EQ(one.buffer.GetString(), CString("abc"));
}

TEST(TextBuffer, SelectionCopyCutPasteThroughTheKeys)
{
  CFakeWindowBackend backend;
  SBuffer b(30, "hello world");
  backend.modifiers = 0x0200;  // Shift
  for (int i = 0; i < 5; ++i)
    b.buffer.Write(Key(37));
  EXPECT_TRUE(b.buffer.GetSelectionMode());
  EXPECT_EQ(b.buffer.GetSelection(), CString("world"));
  backend.modifiers = 0x1000;  // Control: Control+Insert copies
  b.buffer.Write(Key(45));
  EXPECT_EQ(b.clipboard.GetText(), CString("world"));
  backend.modifiers = 0;
  b.buffer.Write(Char(8));  // Backspace over a selection removes it
  EXPECT_EQ(b.buffer.GetString(), CString("hello "));
  EXPECT_FALSE(b.buffer.GetSelectionMode());
  EXPECT_EQ(b.Position(), 6);
  backend.modifiers = 0x0200;  // Shift+Insert pastes
  b.buffer.Write(Key(45));
  EXPECT_EQ(b.buffer.GetString(), CString("hello world"));
  backend.modifiers = 0x1000;  // Control+Left: word left
  b.buffer.Write(Key(37));
  EXPECT_EQ(b.Position(), 6);
  backend.modifiers = 0x0200;  // select rightwards, then cut
  b.buffer.Write(Key(39));
  b.buffer.Write(Key(39));
  EXPECT_EQ(b.buffer.GetSelection(), CString("wo"));
  b.buffer.Cut();
  EXPECT_EQ(b.buffer.GetString(), CString("hello rld"));
  EXPECT_EQ(b.clipboard.GetText(), CString("wo"));
  EXPECT_EQ(b.Position(), 6);
  backend.modifiers = 0;
  // Home, then End returns to the column recorded by the last edit.
  b.buffer.Write(Key(36));
  EXPECT_EQ(b.buffer.GetCursorPosition().column, 0);
  b.buffer.Write(Key(35));
  EXPECT_EQ(b.buffer.GetCursorPosition().column, b.buffer.GetNoOfColumns());
  // Shift+Left selects leftwards: Delete leaves the cursor where the range began.
  b.buffer.MoveToEndOfBuffer();
  b.buffer.MoveLeft(true);
  b.buffer.MoveLeft(true);
  b.buffer.Write(Key(46));
  EXPECT_EQ(b.buffer.GetString(), CString("hello r"));
  EXPECT_EQ(b.Position(), 7);
}

TEST(TextBuffer, CursorInPixelsAndWithoutAFont)
{
  SBuffer b(8, "aaa bbb ccc");
  EXPECT_EQ(b.buffer.GetCursorPositionInPixels(), (CVector2<unsigned short>(33, 10)));
  b.buffer.MoveToStartOfBuffer();
  EXPECT_EQ(b.buffer.GetCursorPositionInPixels(), (CVector2<unsigned short>(3, 0)));

  // Without a font nothing wraps and nothing is taken back for its height.
  CClipboard clipboard;
  CTextBuffer plain(clipboard, nullptr);
  plain.SetAllowVerticalScroll(false);
  plain.SetString("some text\nand more");
  EXPECT_EQ(plain.GetWrappedString(), CString("some text\nand more"));
  EXPECT_EQ(plain.GetCursorPosition(), CCursorPosition(8, 1));
}
