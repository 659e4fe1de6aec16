#pragma once
// The ledger in the game's program, for its window tests: the window's place at 1024 x 768, the
// table's printed texts and rows ("ledger: text", "ledger: row" of --positions), each printed
// text read back from the screen at its box, and clicks at the printed places.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/game/app/gamerun.h"
#include "tests/game/app/ocr.h"
#include "tests/game/ingame/gamewindow.h"

namespace ledgerrun
{
using namespace gamerun;
using namespace gamewindow;

// The window's background colour (its sprite's ground, inside a 4-pixel frame) and its place at
// 1024 x 768.
inline std::array<int, 3> const kBackground = PanelGround("ledger_window.tga");
constexpr int kLeft = 132, kTop = 49, kWidth = 760, kHeight = 590;

struct SText
{
  int x, y, w, h;
  std::string text;
};

struct SRow
{
  int x, y, w, h;
  std::string key;
};

// The "ledger: text" and "ledger: row" lines of the last print in the output.
struct SPrint
{
  std::vector<SText> texts;
  std::vector<SRow> rows;
};

inline SPrint LastPrint(std::string const& output)
{
  SPrint print;
  size_t const start = output.rfind("ledger: header 0 ");
  if (start == std::string::npos)
    return print;
  std::istringstream in(output.substr(start));
  for (std::string line; std::getline(in, line);)
  {
    std::istringstream words(line);
    std::string ledger, kind;
    words >> ledger >> kind;
    if (ledger != "ledger:")
      continue;
    if (kind == "header" && !print.texts.empty())
      break;  // the next print
    int x = 0, y = 0, w = 0, h = 0;
    words >> x >> y >> w >> h;
    std::string rest;
    std::getline(words, rest);
    if (!rest.empty() && rest[0] == ' ')
      rest.erase(0, 1);
    if (kind == "text")
      print.texts.push_back({x, y, w, h, rest});
    else if (kind == "row")
      print.rows.push_back({x, y, w, h, rest});
  }
  return print;
}

// The ledger's rule for comparing a word read with the word printed: letters, digits, ".", "-"
// and "%" kept, case and the currency sign ignored; one wrong character in six of a word, but
// numbers whole.
inline std::string Kept(std::string const& text)
{
  std::string kept;
  for (char c : text)
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '%')
      kept += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return kept;
}

inline int Distance(std::string const& a, std::string const& b)
{
  std::vector<int> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j)
    row[j] = static_cast<int>(j);
  for (size_t i = 1; i <= a.size(); ++i)
  {
    int diagonal = row[0];
    row[0] = static_cast<int>(i);
    for (size_t j = 1; j <= b.size(); ++j)
    {
      int const up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = up;
    }
  }
  return row[b.size()];
}

inline bool Reads(std::string const& read, std::string const& printed)
{
  std::string const a = Kept(read), b = Kept(printed);
  bool const number = std::any_of(b.begin(), b.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
  if (number)
    return a == b;
  return Distance(a, b) <= static_cast<int>(b.size()) / 6;
}

// The words read inside the box, joined.
inline std::string WordsIn(std::vector<ocr::SWord> const& words, SPoint window, int x, int y, int w, int h)
{
  std::string text;
  for (ocr::SWord const& word : words)
  {
    int const cx = word.CentreX() - window.x, cy = word.CentreY() - window.y;
    if (cx >= x && cx < x + w && cy >= y && cy < y + h)
      text += (text.empty() ? "" : " ") + word.text;
  }
  return text;
}

inline std::vector<ocr::SWord> ReadWindow(CGameRun& game, SPoint window, char const* name)
{
  SScreenshot const shot = TakeScreenshot(game.root / name);
  return ocr::ReadWords(shot, {window.x + kLeft, window.y + kTop, window.x + kLeft + kWidth, window.y + kTop + kHeight});
}

// Every printed text read back at its box, a column at a time: a column of short numbers
// reads far better on its own than beside the names.
inline void ExpectPrintRead(CGameRun& game, SPrint const& print, SPoint window, char const* name)
{
  SScreenshot const shot = TakeScreenshot(game.root / name);
  // A text's box reaches at most to the next text of its line (a name after a shield is given
  // its column's whole width).
  std::map<int, std::vector<SText>> columns;
  for (SText text : print.texts)
  {
    for (SText const& other : print.texts)
      if (other.y == text.y && other.x > text.x && other.x < text.x + text.w)
        text.w = other.x - text.x;
    columns[text.x].push_back(text);
  }
  for (auto const& [x, texts] : columns)
  {
    int top = texts.front().y, bottom = texts.front().y + texts.front().h, width = 0;
    for (SText const& text : texts)
    {
      top = std::min(top, text.y);
      bottom = std::max(bottom, text.y + text.h);
      width = std::max(width, text.w);
    }
    ocr::SRegion const region{window.x + x - 2, window.y + top, window.x + x + width + 2, window.y + bottom};
    // Tesseract reads a bitmap font's digit differently at different sizes: a text that fails
    // at the usual enlargement is read again at two others.
    std::vector<std::vector<ocr::SWord>> reads{ocr::ReadWords(shot, region)};
    EXPECT_TRUE(ocr::RawKeys(reads.front()).empty()) << ocr::Text(reads.front());
    for (SText const& text : texts)
    {
      std::string read;
      int const scales[] = {3, 2, 4};
      for (size_t n = 0; n < 3; ++n)
      {
        while (reads.size() <= n)
          reads.push_back(ocr::ReadWords(shot, region, ocr::Scaled(scales[reads.size()])));
        read = WordsIn(reads[n], window, text.x - 2, text.y, text.w + 4, text.h);
        if (Reads(read, text.text))
          break;
      }
      // Lone digits read only alone: the text's own box as one line.
      if (!Reads(read, text.text))
      {
        bool const number = text.text.find_first_not_of("\xA4-.,%0123456789") == std::string::npos;
        // From the box's own left edge: a long name before it may run up to it.
        ocr::SRegion const box{window.x + text.x, window.y + text.y, window.x + text.x + text.w + 2,
                               window.y + text.y + text.h};
        // One line, then one word, then one character, at three enlargements.
        for (int const scale : {4, 6, 3})
        {
          for (int const psm : {7, 8, 10})
          {
            ocr::SOptions options = ocr::Line(number ? "-.,%0123456789" : "");
            options.psm = psm;
            options.scale = scale;
            read = ocr::Text(ocr::ReadWords(shot, box, options));
            if (Reads(read, text.text))
              break;
          }
          if (Reads(read, text.text))
            break;
        }
      }
      EXPECT_TRUE(Reads(read, text.text)) << "\"" << text.text << "\" at " << text.x << " " << text.y << " read as \""
                                          << read << "\"";
    }
  }
}

// The printed text of the column whose header is the i-th text box, on the row at y.
inline std::string Cell(SPrint const& print, int column, int y)
{
  if (column >= static_cast<int>(print.texts.size()))
    return "";
  int const x = print.texts[size_t(column)].x;
  // A cell's text may stand a few pixels in from its header's.
  for (SText const& text : print.texts)
    if (text.y == y && text.x >= x && text.x <= x + 4)
      return text.text;
  return "";
}

// The printed text of the row's cell between the two edges of the table.
inline std::string CellAt(SPrint const& print, SRow const& row, int left, int right)
{
  for (SText const& text : print.texts)
    if (text.y == row.y && text.x >= row.x + left && text.x < row.x + right)
      return text.text;
  return "";
}

// The pointer's rest between clicks: the window's plain background, where no tooltip shows.
inline std::string const kRest = std::to_string(kLeft + 720) + " " + std::to_string(kTop + 540);

// Rests on the place for the delayed text and reads the tooltip's backdrop around it.
inline std::vector<ocr::SWord> RestOn(CGameRun& game, SPoint window, int mx, int my, char const* name)
{
  X("xdotool mousemove --window $id " + std::to_string(mx) + " " + std::to_string(my));
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  SScreenshot const shot = TakeScreenshot(game.root / name);
  int left = 1024, top = 768, right = -1, bottom = -1;
  for (int y = std::max(0, my - 200); y < std::min(768, my + 200); ++y)
    for (int x = std::max(0, mx - 400); x < std::min(1024, mx + 400); ++x)
    {
      std::array<int, 3> const p = Pixel(shot, window, x, y);
      if (std::abs(p[0] - 30) <= 4 && std::abs(p[1] - 30) <= 4 && std::abs(p[2] - 45) <= 4)
      {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + 1);
        bottom = std::max(bottom, y + 1);
      }
    }
  X("xdotool mousemove --window $id " + kRest);
  if (right <= left || bottom <= top)
    return {};
  return ocr::ReadWords(shot, {window.x + left, window.y + top, window.x + right, window.y + bottom});
}

class CLedgerRun
{
public:
  explicit CLedgerRun(CGameRun& game) : m_Game(game) {}
  // A click at the middle of the widget the game printed.
  void Click(std::string const& widget)
  {
    std::map<std::string, SWidgetPlace> const places = WidgetPlaces(m_Game.Output());
    ASSERT_TRUE(places.count(widget)) << widget;
    SWidgetPlace const place = places.at(widget);
    ClickAt(place.x + place.w / 2, place.y + place.h / 2);
  }
  void ClickAt(int x, int y)
  {
    X("xdotool mousemove --window $id " + std::to_string(x) + " " + std::to_string(y) +
      " && sleep 0.3 && xdotool click 1 && sleep 0.2 && xdotool mousemove --window $id " + kRest);
  }
  // The mark, then the action, then the wait for the line.
  bool Expect(std::string const& line, std::function<void()> const& act)
  {
    size_t const mark = m_Game.Output().size();
    act();
    return WaitPast(m_Game, mark, line, 60);
  }

private:
  CGameRun& m_Game;
};
}  // namespace ledgerrun
