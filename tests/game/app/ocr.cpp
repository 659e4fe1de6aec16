/*
 * Reads the words shown in a part of a screenshot by running the tesseract program over it, and
 * searches those words for phrases or for captions that look like text keys. ReadWords drives the
 * work: it enlarges the region to a grey image, writes that image as black and white at several
 * brightness cuts, has each cut read, and merges the readings into one list. The cuts share one
 * temporary base name, so they run one after another. The list is put in reading order at the end,
 * and FindPhrase and RawKeys depend on that order because they compare neighbouring words.
 */
#include "tests/game/app/ocr.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

namespace ocr
{
namespace
{
// The region clamped to the image.
SRegion Clamped(int width, int height, SRegion r)
{
  // A negative or too large right or bottom means the image's own edge, so -1 takes the full
  // extent. Left and top are only clamped, so the result can be empty; ReadWords turns that away
  // before Grey, which needs at least one pixel.
  if (r.right < 0 || r.right > width)
    r.right = width;
  if (r.bottom < 0 || r.bottom > height)
    r.bottom = height;
  r.left = std::clamp(r.left, 0, width);
  r.top = std::clamp(r.top, 0, height);
  return r;
}

// Two separators in a row give an empty field, which keeps the later columns in place. A separator
// at the very end gives none: "a\t" yields just "a".
std::vector<std::string> Split(std::string const& line, char separator)
{
  std::vector<std::string> fields;
  std::string field;
  std::istringstream stream(line);
  while (std::getline(stream, field, separator))
    fields.push_back(field);
  return fields;
}

// The region's grey levels (0 to 255), enlarged by the scale (bilinear).
std::vector<float> Grey(int width, std::vector<int> const& rgb, SRegion r, int scale, int& W, int& H)
{
  int const w = r.right - r.left, h = r.bottom - r.top;
  std::vector<float> grey(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
    {
      int const* p = &rgb[(size_t(y + r.top) * width + x + r.left) * 3];
      grey[size_t(y) * w + x] = 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
    }
  W = w * scale;
  H = h * scale;
  std::vector<float> big(size_t(W) * H);
  for (int Y = 0; Y < H; ++Y)
  {
    // Pixel centres are matched, not corners. At scale 4, row 4 lies at 4.5 / 4 - 0.5 = 0.625, so
    // it takes 0.375 of source row 0 and 0.625 of row 1. Rows before the first centre are held at
    // 0, and past the last one y1 repeats the edge row.
    float const fy = std::max(0.0f, (Y + 0.5f) / scale - 0.5f);
    int const y0 = std::min(int(fy), h - 1), y1 = std::min(y0 + 1, h - 1);
    float const ty = fy - y0;
    for (int X = 0; X < W; ++X)
    {
      float const fx = std::max(0.0f, (X + 0.5f) / scale - 0.5f);
      int const x0 = std::min(int(fx), w - 1), x1 = std::min(x0 + 1, w - 1);
      float const tx = fx - x0;
      float const top = grey[size_t(y0) * w + x0] * (1 - tx) + grey[size_t(y0) * w + x1] * tx;
      float const bottom = grey[size_t(y1) * w + x0] * (1 - tx) + grey[size_t(y1) * w + x1] * tx;
      big[size_t(Y) * W + X] = top * (1 - ty) + bottom * ty;
    }
  }
  return big;
}

// One cut of the grey image as a binary PGM: ink (black) where the level is above the cut for
// light text, below it for dark text; paper (white) elsewhere.
bool WriteCut(std::string const& file, std::vector<float> const& grey, int W, int H, float cut, bool lightText,
              int margin)
{
  int const outW = W + 2 * margin, outH = H + 2 * margin;
  std::string bytes = "P5\n" + std::to_string(outW) + " " + std::to_string(outH) + "\n255\n";
  size_t const header = bytes.size();
  // Everything starts white, so the margin stays paper and the loop fills in just the inner part.
  bytes.resize(header + size_t(outW) * outH, char(255));
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
    {
      float const level = grey[size_t(y) * W + x];
      bytes[header + size_t(y + margin) * outW + x + margin] = char((lightText ? level > cut : level < cut) ? 0 : 255);
    }
  std::ofstream out(file, std::ios::binary);
  out << bytes;
  return bool(out);
}

// The words tesseract reads in one image file, placed back in the screenshot's pixels.
std::vector<SWord> Tesseract(std::string const& image, std::string const& base, SRegion r, int scale,
                             SOptions const& options)
{
  std::vector<SWord> words;
  // Sparse text by default: an interface holds scattered captions rather than paragraphs.
  std::string command = "OMP_THREAD_LIMIT=1 tesseract '" + image + "' '" + base + "' --psm " +
                        std::to_string(options.psm) + " -l eng";
  // The characters go unquoted into a shell command, so only letters, digits and . - % , are let
  // through. If none remain, tesseract is left unrestricted.
  std::string allowed;
  for (char c : options.characters)
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '%' || c == ',')
      allowed += c;
  if (!allowed.empty())
    command += " -c tessedit_char_whitelist=" + allowed;
  command += " tsv >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0)
    return words;
  std::ifstream table(base + ".tsv");
  std::string line;
  std::getline(table, line);  // the header
  while (std::getline(table, line))
  {
    // level page block paragraph line word left top width height confidence text
    std::vector<std::string> const f = Split(line, '\t');
    // Level 5 rows are the words; the others describe pages, blocks, paragraphs and lines. A row
    // with an empty text column splits into 11 fields and is dropped by the size test.
    if (f.size() < 12 || f[0] != "5" || f[11].find_first_not_of(' ') == std::string::npos)
      continue;
    SWord word;
    word.text = f[11];
    // The margin was added in enlarged pixels, so it comes off before the division: column 56 with
    // margin 16 and scale 4 lies 10 pixels right of the region's left edge.
    word.left = r.left + std::max(0, std::atoi(f[6].c_str()) - options.margin) / scale;
    word.top = r.top + std::max(0, std::atoi(f[7].c_str()) - options.margin) / scale;
    // A size of at least 1 keeps the area that Overlap divides by above zero.
    word.width = std::max(1, std::atoi(f[8].c_str()) / scale);
    word.height = std::max(1, std::atoi(f[9].c_str()) / scale);
    word.confidence = float(std::atof(f[10].c_str()));
    words.push_back(word);
  }
  std::remove((base + ".tsv").c_str());
  return words;
}

// The share of the smaller box that the two boxes have in common.
float Overlap(SWord const& a, SWord const& b)
{
  int const w = std::min(a.left + a.width, b.left + b.width) - std::max(a.left, b.left);
  int const h = std::min(a.top + a.height, b.top + b.height) - std::max(a.top, b.top);
  if (w <= 0 || h <= 0)
    return 0;
  // Measured against the smaller box, a fragment lying wholly inside a longer word scores 1 and
  // counts as the same word.
  return float(w) * h / float(std::min(a.width * a.height, b.width * b.height));
}

// The words in reading order: lines from the top, each line from the left.
void SortForReading(std::vector<SWord>& words)
{
  std::sort(words.begin(), words.end(), [](SWord const& a, SWord const& b) { return a.CentreY() < b.CentreY(); });
  std::vector<std::vector<SWord>> lines;
  for (SWord const& word : words)
  {
    // Each word is compared with the first word of the line, so small drifts cannot add up and
    // chain two lines together. A word 20 high may lie up to 10 off.
    if (lines.empty() || std::abs(word.CentreY() - lines.back().front().CentreY()) > std::max(4, word.height / 2))
      lines.emplace_back();
    lines.back().push_back(word);
  }
  words.clear();
  for (std::vector<SWord>& line : lines)
  {
    std::sort(line.begin(), line.end(), [](SWord const& a, SWord const& b) { return a.left < b.left; });
    words.insert(words.end(), line.begin(), line.end());
  }
}

// Digits and underscores may accompany the capitals but not replace them: "A1" passes, "1500" and
// "A" do not.
bool IsCapitalWord(std::string const& text)
{
  bool letter = false;
  for (char c : text)
  {
    if (std::isupper(static_cast<unsigned char>(c)))
      letter = true;
    else if (!std::isdigit(static_cast<unsigned char>(c)) && c != '_')
      return false;
  }
  return letter && text.size() >= 2;
}

// The word without the punctuation OCR attaches at either end.
std::string Bare(std::string const& word)
{
  // Underscores survive because they belong to keys: "(GOLD_ICON):" becomes "GOLD_ICON". A word of
  // other punctuation alone becomes empty.
  size_t first = 0, last = word.size();
  while (first < last && std::ispunct(static_cast<unsigned char>(word[first])) && word[first] != '_')
    ++first;
  while (last > first && std::ispunct(static_cast<unsigned char>(word[last - 1])) && word[last - 1] != '_')
    --last;
  return word.substr(first, last - first);
}
}

std::vector<SWord> ReadWords(int width, int height, std::vector<int> const& rgb, SRegion region, SOptions options)
{
  std::vector<SWord> words;
  SRegion const r = Clamped(width, height, region);
  if (r.right <= r.left || r.bottom <= r.top || rgb.size() < size_t(width) * height * 3)
    return words;
  char pattern[] = "/tmp/ocrXXXXXX";
  // The created file reserves a unique name, from which the image and table names are built, so
  // runs side by side do not collide.
  int const fd = mkstemp(pattern);
  if (fd < 0)
    return words;
  close(fd);
  std::string const base = pattern, image = base + ".pgm";
  int const scale = std::max(1, options.scale);
  int W = 0, H = 0;
  std::vector<float> const grey = Grey(width, rgb, r, scale, W, H);
  // Light text over darker panels at three levels, dark text over light ones at two.
  struct SCut
  {
    float level;
    bool lightText;
  };
  for (SCut const cut : {SCut{128, true}, SCut{166, true}, SCut{204, true}, SCut{90, false}, SCut{128, false}})
  {
    // A failed write ends the cuts but keeps the words read so far, and the clean-up below still
    // runs.
    if (!WriteCut(image, grey, W, H, cut.level, cut.lightText, std::max(0, options.margin)))
      break;
    for (SWord const& word : Tesseract(image, base, r, scale, options))
    {
      if (word.confidence < 30)
        continue;
      // The same caption is often read in several cuts. The more confident reading replaces the
      // other; on a tie the earlier cut's stays.
      auto same = std::find_if(words.begin(), words.end(), [&](SWord const& w) { return Overlap(w, word) > 0.5f; });
      if (same == words.end())
        words.push_back(word);
      else if (same->confidence < word.confidence)
        *same = word;
    }
  }
  std::remove(image.c_str());
  std::remove(base.c_str());
  SortForReading(words);
  return words;
}

SOptions Scaled(int scale)
{
  SOptions options;
  options.scale = scale;
  return options;
}

// Suits a region holding a single line of text, which is what mode 7 expects. The margin of 16
// enlarged pixels equals 4 on the screen.
SOptions Line(std::string const& characters)
{
  SOptions options;
  options.scale = 4;
  options.psm = 7;
  options.characters = characters;
  options.margin = 16;
  return options;
}

std::string Text(std::vector<SWord> const& words)
{
  std::string text;
  for (SWord const& word : words)
    text += (text.empty() ? "" : " ") + word.text;
  return text;
}

// Matches whole consecutive words, case included, ignoring punctuation at their ends. The box is
// written only on success, and an empty phrase is never found.
bool FindPhrase(std::vector<SWord> const& words, std::string const& phrase, SWord* box)
{
  std::vector<std::string> wanted;
  std::istringstream stream(phrase);
  for (std::string word; stream >> word;)
    wanted.push_back(Bare(word));
  if (wanted.empty())
    return false;
  for (size_t first = 0; first + wanted.size() <= words.size(); ++first)
  {
    bool same = true;
    for (size_t i = 0; i < wanted.size() && same; ++i)
      same = Bare(words[first + i].text) == wanted[i];
    if (!same)
      continue;
    if (box != nullptr)
    {
      // Grows to enclose all matched words: boxes at (10, 5) sized 30 x 12 and (45, 4) sized 20 x
      // 12 give (10, 4) sized 55 x 13.
      int left = words[first].left, top = words[first].top, right = left, bottom = top;
      for (size_t i = 0; i < wanted.size(); ++i)
      {
        SWord const& w = words[first + i];
        left = std::min(left, w.left);
        top = std::min(top, w.top);
        right = std::max(right, w.left + w.width);
        bottom = std::max(bottom, w.top + w.height);
      }
      *box = SWord{phrase, left, top, right - left, bottom - top, words[first].confidence};
    }
    return true;
  }
  return false;
}

std::vector<std::string> RawKeys(std::vector<SWord> const& words)
{
  static std::regex const key("[A-Z0-9]+(_[A-Z0-9]+)+");
  std::vector<std::string> keys;
  for (size_t i = 0; i < words.size(); ++i)
  {
    std::string const text = Bare(words[i].text);
    std::smatch match;
    // A search, not a full match, so a key is also found inside a word with stray characters
    // around it.
    if (std::regex_search(text, match, key))
    {
      keys.push_back(match.str());
      continue;
    }
    if (!IsCapitalWord(text))
      continue;
    // A single run of ten or more capitals counts as a key without any underscore, so a long
    // caption in capitals is reported too.
    if (text.size() >= 10)
    {
      keys.push_back(text);
      continue;
    }
    // The next word on the line, close by: an underscore read as a space.
    if (i + 1 < words.size())
    {
      SWord const& a = words[i];
      SWord const& b = words[i + 1];
      std::string const next = Bare(b.text);
      bool const oneLine = std::abs(a.CentreY() - b.CentreY()) <= std::max(3, a.height / 3);
      // For a word 12 high, a gap of 11 pixels joins and 12 does not. The next word is still
      // examined in its own turn, so three close words A1 B1 C1 give A1_B1 and B1_C1.
      bool const close = b.left - (a.left + a.width) < std::max(a.height, 8);
      if (oneLine && close && IsCapitalWord(next))
        keys.push_back(text + "_" + next);
    }
  }
  return keys;
}
}
