// The interface's text buffer: wrapping texts of 250, 2,000 and 10,000 characters to a box
// (targets: 10,000 characters under 1 ms), and a paste of a long clipboard into an edit box's
// buffer that already holds 249 of its 250 characters (target: under 50 µs), whose excess must
// be refused at once rather than written and taken back character by character.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/graphics/font.h"
#include "engine/gui/clipboard.h"
#include "engine/gui/textbuffer.h"

namespace
{
// A proportional font measured character by character, as the glyph fonts are.
class CTableFont : public CFont
{
public:
  CTableFont()
  {
    for (int c = 0; c < 256; ++c)
      m_Widths[c] = 5 + (c * 7) % 6;
  }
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
  int GetHeightOfString(CString const&) const override { return 16; }
  int GetWidthOfString(CString const& text) override
  {
    int width = 0;
    for (char c : text.GetStdString())
      width += m_Widths[static_cast<unsigned char>(c)];
    return width;
  }
  int GetHeight() const override { return 16; }
  void SetColor(CColor const&) override {}
  CColor GetColor() const override { return CColor(); }
  void ResetColor() override {}
  int GetPaddingWidth() override { return 4; }

private:
  int m_Widths[256];
};

// Words of 1 to 11 letters, a line feed now and then.
std::string Prose(int length)
{
  std::string text;
  unsigned seed = 12345;
  while (static_cast<int>(text.size()) < length)
  {
    seed = seed * 1103515245u + 12345u;
    int const word = 1 + static_cast<int>((seed >> 16) % 11);
    text.append(static_cast<std::size_t>(word), static_cast<char>('a' + (seed >> 8) % 26));
    text += (seed >> 20) % 40 == 0 ? '\n' : ' ';
  }
  text.resize(static_cast<std::size_t>(length));
  return text;
}

void BM_Wrap(benchmark::State& state)
{
  CTableFont font;
  CClipboard clipboard;
  CTextBuffer buffer(clipboard, &font);
  buffer.SetPixelSize(300, 2000);
  CString const text(Prose(static_cast<int>(state.range(0))));
  std::size_t rows = 0;
  for (auto _ : state)
  {
    std::vector<CRow> const wrapped = buffer.GetWrappedTextAsRows(text);
    rows = wrapped.size();
    benchmark::DoNotOptimize(rows);
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_Wrap)->Arg(250)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_PasteIntoFullBox(benchmark::State& state)
{
  CTableFont font;
  CClipboard clipboard;
  clipboard.SetText(CString(Prose(2000)));
  CTextBuffer buffer(clipboard, &font);
  // An edit box's buffer: 250 characters, what does not fit taken back; wide enough for 249.
  buffer.SetMaxChars(250);
  buffer.SetPixelSize(3000, 64);
  buffer.SetAllowVerticalScroll(false);
  CString const held(Prose(249));
  int length = 0;
  for (auto _ : state)
  {
    state.PauseTiming();
    buffer.SetString(held);
    state.ResumeTiming();
    buffer.Paste();
    length = buffer.GetString().GetSize();
    benchmark::DoNotOptimize(length);
  }
  state.counters["length"] = length;
}
BENCHMARK(BM_PasteIntoFullBox)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
