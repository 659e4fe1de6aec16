// The widget gallery in a real window on the virtual display: its list of layout records, and
// a script of real X input (a Tab, a letter, a click) played through xdotool on its window,
// read back from the lines it prints for each event's taker, each focus change and each notice.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <string>
#include <vector>

#include "toolrun.h"

namespace
{
namespace fs = std::filesystem;

// Mesa and the X libraries keep their allocations to the end; the gallery's own objects are
// checked by the interface's unit tests.
std::string const kEnvironment = "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy ";

SRun Gallery(std::string const& arguments)
{
  return RunCommand(kEnvironment + "'" + std::string(TEST_BINARY_DIR) + "/tools/widgetgallery' " + arguments);
}

bool Has(std::vector<std::string> const& lines, std::string const& line)
{
  for (std::string const& l : lines)
    if (l == line)
      return true;
  return false;
}

// The index of the first line at or after from that equals line; -1 when none, and when from
// is itself a line not found (-1), so that a chain of finds fails instead of reading before the
// first line.
int Find(std::vector<std::string> const& lines, std::string const& line, int from = 0)
{
  if (from < 0)
    return -1;
  for (int i = from; i < int(lines.size()); ++i)
    if (lines[i] == line)
      return i;
  return -1;
}

TEST(WidgetGallery, ListsTheLayoutRecordsOfTheDataFolder)
{
  SRun const run = Gallery("--list");
  ASSERT_EQ(run.nStatus, 0) << run.Output;
  std::vector<std::string> const lines = Lines(run.Output);
  EXPECT_TRUE(Has(lines, "positionType gallery_point 40 200")) << run.Output;
  EXPECT_TRUE(Has(lines, "layout gallery_probes positions 2")) << run.Output;
  EXPECT_TRUE(Has(lines, "  position probe_left 40 60")) << run.Output;
  EXPECT_TRUE(Has(lines, "  position probe_right 200 60")) << run.Output;
  EXPECT_EQ(run.Output.find("(with errors)"), std::string::npos) << "no shipped layout has an error";

  SRun const missing = Gallery("--show no_such_record");
  EXPECT_EQ(missing.nStatus, 1) << missing.Output;
  EXPECT_NE(missing.Output.find("no record no_such_record"), std::string::npos) << missing.Output;
}

TEST(WidgetGallery, RealTabAndTypingMoveTheFocusAndReachTheFocusedWidget)
{
  char pattern[] = "/tmp/widgetgalleryXXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  fs::path const folder = pattern;
  fs::path const script = folder / "tab.txt", shot = folder / "frame.tga";
  // The probes stand at (40, 60) and (200, 60), 80 x 24 pixels each.
  std::ofstream(script) << "# Tab gives the focus, a letter goes to its holder, a click moves it.\n"
                           "frames 3\nkey Tab\nframes 2\ntype a\nframes 2\n"
                           "move 210 70\nclick left\nframes 2\ntype b\nframes 2\n"
                           "move 150 150\npress left\nframes 2\nrelease left\nframes 2\ntype c\nframes 2\n"
                           "shot " + shot.string() + "\n";
  SRun const run = Gallery("--show gallery_probes --script '" + script.string() + "'");
  std::vector<std::string> const lines = Lines(run.Output);
  ASSERT_EQ(run.nStatus, 0) << run.Output;
  EXPECT_TRUE(Has(lines, "widget probe_left at 40 60")) << run.Output;
  EXPECT_TRUE(Has(lines, "widget probe_right at 200 60")) << run.Output;

  // Tab with no holder goes to the widget at the back of the list (made first); the letter's
  // character reaches the holder. Both in this order.
  int const tab = Find(lines, "event key 9 256 taken by interface");
  ASSERT_GE(tab, 0) << run.Output;
  int const focus = Find(lines, "focus probe_left", tab);
  int const typed = Find(lines, "event key 97 258 taken by probe_left", focus);
  EXPECT_GE(focus, 0) << run.Output;
  EXPECT_GE(typed, 0) << run.Output;
  EXPECT_GE(Find(lines, "notify probe_left typed a", focus), 0) << run.Output;
  // The Tab's character never comes: the window procedure drops it.
  EXPECT_FALSE(Has(lines, "event key 9 258 untaken")) << run.Output;

  // A click on the other probe: it takes the press and the focus; the release is nobody's.
  int const click = Find(lines, "event mouse 3 1 taken by probe_right", typed);
  ASSERT_GE(click, 0) << run.Output;
  EXPECT_GE(Find(lines, "focus probe_right", click), 0) << run.Output;
  EXPECT_GE(Find(lines, "notify probe_right typed b", click), 0) << run.Output;
  // A press beside both while the button is held drops the focus; the next letter is untaken.
  int const beside = Find(lines, "event mouse 3 1 untaken", click);
  ASSERT_GE(beside, 0) << run.Output;
  EXPECT_GE(Find(lines, "focus none", beside), 0) << run.Output;
  EXPECT_GE(Find(lines, "event key 99 258 untaken", beside), 0) << run.Output;

  EXPECT_TRUE(Has(lines, "shot " + shot.string())) << run.Output;
  // A TGA of the 640 x 480 frame: the 18-byte header and four bytes a pixel.
  EXPECT_EQ(fs::exists(shot) ? fs::file_size(shot) : 0u, 18u + 640u * 480u * 4u);
  EXPECT_EQ(lines.empty() ? "" : lines.back(), "script done") << run.Output;
  fs::remove_all(folder);
}

// Bright pixels of a TGA shot (bottom-up rows, four bytes a pixel) in the rectangle.
int BrightPixels(fs::path const& shot, int left, int top, int right, int bottom)
{
  std::ifstream in(shot, std::ios::binary);
  std::string const data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (data.size() < 18)
    return -1;
  int const width = uint8_t(data[12]) | uint8_t(data[13]) << 8, height = uint8_t(data[14]) | uint8_t(data[15]) << 8;
  int count = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
    {
      size_t const at = 18 + (size_t(height - 1 - y) * width + x) * 4;
      if (at + 3 <= data.size() && std::max({uint8_t(data[at]), uint8_t(data[at + 1]), uint8_t(data[at + 2])}) > 128)
        ++count;
    }
  return count;
}

TEST(WidgetGallery, ALabelShowsItsLocalisedTextInGlyphs)
{
  char pattern[] = "/tmp/widgetgalleryXXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  fs::path const folder = pattern;
  fs::path const script = folder / "label.txt", shot = folder / "label.tga";
  std::ofstream(script) << "frames 3\nshot " + shot.string() + "\n";
  SRun const run = Gallery("--show gallery_label --script '" + script.string() + "'");
  std::vector<std::string> const lines = Lines(run.Output);
  ASSERT_EQ(run.nStatus, 0) << run.Output;
  EXPECT_TRUE(Has(lines, "widget gallery_label at 40 100")) << run.Output;
  // The key's text in the code page, laid out once into the sprite.
  EXPECT_TRUE(Has(lines, "text Caf\xE9 label rendered 1")) << run.Output;
  // Glyphs by the box on the black page; nothing far from it.
  EXPECT_GT(BrightPixels(shot, 40, 70, 280, 130), 100) << run.Output;
  EXPECT_EQ(BrightPixels(shot, 0, 200, 640, 480), 0) << run.Output;
  fs::remove_all(folder);
}
} // namespace

namespace
{
// Bright pixels of the shot in the rectangle, by column (the file read once).
std::vector<int> BrightColumns(fs::path const& shot, int left, int top, int right, int bottom)
{
  std::ifstream in(shot, std::ios::binary);
  std::string const data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int> columns(size_t(right - left), 0);
  if (data.size() < 18)
    return columns;
  int const width = uint8_t(data[12]) | uint8_t(data[13]) << 8, height = uint8_t(data[14]) | uint8_t(data[15]) << 8;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
    {
      size_t const at = 18 + (size_t(height - 1 - y) * width + x) * 4;
      if (at + 3 <= data.size() && std::max({uint8_t(data[at]), uint8_t(data[at + 1]), uint8_t(data[at + 2])}) > 128)
        ++columns[size_t(x - left)];
    }
  return columns;
}

int Sum(std::vector<int> const& v)
{
  int sum = 0;
  for (int n : v)
    sum += n;
  return sum;
}

// The last column with a bright pixel; -1 when none.
int LastBright(std::vector<int> const& columns)
{
  for (int i = int(columns.size()) - 1; i >= 0; --i)
    if (columns[size_t(i)] > 0)
      return i;
  return -1;
}
} // namespace

TEST(WidgetGallery, TypingAccentsSelectingCopyingAndPastingIntoAnotherGallery)
{
  char pattern[] = "/tmp/widgetgalleryXXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  fs::path const folder = pattern;
  // The virtual display's US keymap lacks the accented letters: they get keys of their own
  // (held by a waiting client, else the server resets its keymap when the last client goes).
  RunCommand("(xdotool search --sync --name '^keymap holder$' >/dev/null 2>&1 & echo $! > '" +
             (folder / "holder").string() + "')");
  SRun const keys = RunCommand("xmodmap -e 'keycode any = eacute Eacute' -e 'keycode any = odiaeresis Odiaeresis'");
  ASSERT_EQ(keys.nStatus, 0) << keys.Output;

  // The first gallery types, shows its cursor after the text, selects five characters,
  // copies them and holds the desktop selection until the second one has pasted.
  std::string shots;
  for (int i = 1; i <= 7; ++i)
    shots += "wait 250\nshot " + (folder / ("cursor" + std::to_string(i) + ".tga")).string() + "\n";
  std::ofstream(folder / "first.txt") << "frames 3\nmove 60 160\npress left\nframes 2\nrelease left\nframes 2\n"
                                         "type h\xC3\xA9llo w\xC3\xB6rld\nframes 1\nshot " + (folder / "typed.tga").string() + "\n" + shots +
                                         "keydown shift\nframes 2\nkey Left\nkey Left\nkey Left\nkey Left\nkey Left\n"
                                         "frames 2\nkeyup shift\nkeydown ctrl\nframes 2\nkey Insert\nframes 2\n"
                                         "keyup ctrl\nframes 2\nshot " + (folder / "copied.tga").string() + "\n"
                                         "until " + (folder / "pasted").string() + "\n";
  // Not where the first left the pointer: a move to the same point would wait for motion.
  std::ofstream(folder / "second.txt") << "frames 3\nmove 90 164\npress left\nframes 2\nrelease left\n"
                                          "keydown shift\nframes 2\nkey Insert\nframes 2\nkeyup shift\nframes 3\n";
  // Its output goes to a file: a full pipe would stop it while it must answer the paste.
  fs::path const firstOutput = folder / "first.out";
  FILE* first = StartCommand(kEnvironment + "'" + std::string(TEST_BINARY_DIR) + "/tools/widgetgallery' --show edit_demo --script '" +
                             (folder / "first.txt").string() + "' > '" + firstOutput.string() + "' 2>&1");
  ASSERT_NE(first, nullptr);
  for (int i = 0; i < 600 && !fs::exists(folder / "copied.tga"); ++i)
    usleep(100000);
  SRun const second = Gallery("--show edit_demo --script '" + (folder / "second.txt").string() + "'");
  std::ofstream(folder / "pasted") << "done\n";
  SRun run = FinishCommand(first);
  run.Output = Contents(firstOutput.string()) + run.Output;
  RunCommand("kill $(cat '" + (folder / "holder").string() + "') 2>/dev/null");

  std::vector<std::string> const lines = Lines(run.Output);
  ASSERT_EQ(run.nStatus, 0) << run.Output;
  EXPECT_TRUE(Has(lines, "widget edit_demo at 44 154")) << run.Output;
  int const focus = Find(lines, "focus edit_demo");
  EXPECT_GE(focus, 0) << "the press on the box gives it the focus\n" << run.Output;
  // Typed with the real keyboard, accents in the code page.
  int const typed = Find(lines, "edit edit_demo text h\xE9llo w\xF6rld", focus);
  EXPECT_GE(typed, 0) << run.Output;
  EXPECT_GE(Find(lines, "event key 45 256 taken by edit_demo", typed), 0) << "Control+Insert copies\n" << run.Output;
  EXPECT_EQ(lines.empty() ? "" : lines.back(), "script done") << run.Output;

  // The second gallery pastes what the first one selected, through the desktop.
  EXPECT_EQ(second.nStatus, 0) << second.Output;
  EXPECT_TRUE(Has(Lines(second.Output), "edit edit_demo text w\xF6rld")) << second.Output;

  // Glyphs in the box, and the cursor blinking as a bar just after the last letter. The shots
  // after the typing span more than a blink period, so the darkest holds the glyphs alone (a
  // slow machine may take any one of them later than planned).
  int const left = 40, top = 150, right = 345, bottom = 186;
  EXPECT_GT(Sum(BrightColumns(folder / "typed.tga", left, top, right, bottom)), 100) << "glyphs right after typing";
  std::vector<std::vector<int>> columns;
  for (int i = 1; i <= 7; ++i)
    columns.push_back(BrightColumns(folder / ("cursor" + std::to_string(i) + ".tga"), left, top, right, bottom));
  std::vector<int> const hidden =
      *std::min_element(columns.begin(), columns.end(), [](auto const& a, auto const& b) { return Sum(a) < Sum(b); });
  EXPECT_GT(Sum(hidden), 100) << "glyphs of the typed text";
  int const lastGlyph = LastBright(hidden);
  bool cursorSeen = false;
  for (std::vector<int> const& shown : columns)
  {
    int after = 0;
    for (size_t x = size_t(lastGlyph + 1); x < shown.size() && x <= size_t(lastGlyph + 8); ++x)
      after += shown[x];
    cursorSeen = cursorSeen || (after >= 20 && Sum(shown) - Sum(hidden) == after);
  }
  EXPECT_TRUE(cursorSeen) << "a cursor bar after the last glyph at x " << left + lastGlyph;
  fs::remove_all(folder);
}

// Three lines pasted from the desktop into the gallery's box (28 high, borders of 4: 20 pixels
// of text) keep the two rows the shipped face's line height of 19 leaves room for; the cursor
// ends on the second row, one line down.
TEST(WidgetGallery, ThreeLinesPastedKeepTheRowsTheBoxHolds)
{
  char pattern[] = "/tmp/galleryrowsXXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  fs::path const folder = pattern;
  std::ofstream(folder / "lines.txt") << "one\ntwo\nthree";
  RunCommand("(xclip -quiet -selection clipboard -i '" + (folder / "lines.txt").string() + "' > /dev/null 2>&1 & echo $! > '" +
             (folder / "xclip").string() + "') && sleep 0.5");
  std::ofstream(folder / "paste.txt") << "frames 3\nmove 60 160\npress left\nframes 2\nrelease left\nframes 2\n"
                                         "keydown shift\nframes 2\nkey Insert\nframes 2\nkeyup shift\nframes 3\n";
  SRun const run = Gallery("--show edit_demo --script '" + (folder / "paste.txt").string() + "'");
  RunCommand("kill $(cat '" + (folder / "xclip").string() + "') 2>/dev/null");
  std::vector<std::string> const lines = Lines(run.Output);
  ASSERT_EQ(run.nStatus, 0) << run.Output;
  int const pasted = Find(lines, "edit edit_demo text one");
  ASSERT_GE(pasted, 0) << run.Output;
  ASSERT_LT(size_t(pasted + 2), lines.size()) << run.Output;
  EXPECT_EQ(lines[size_t(pasted) + 1], "two") << run.Output;
  EXPECT_EQ(lines[size_t(pasted) + 2].rfind("edit edit_demo cursor ", 0), 0u) << run.Output;
  int x = 0, y = 0;
  EXPECT_EQ(std::sscanf(lines[size_t(pasted) + 2].c_str(), "edit edit_demo cursor %d %d", &x, &y), 2);
  EXPECT_EQ(y, 19) << "the second row";
  EXPECT_EQ(run.Output.find("three"), std::string::npos) << run.Output;
  fs::remove_all(folder);
}

namespace
{
// A shot read once: the colour of a pixel (bottom-up rows, four bytes a pixel, blue first).
class CShot
{
public:
  explicit CShot(fs::path const& path)
  {
    std::ifstream in(path, std::ios::binary);
    m_Data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (m_Data.size() >= 18)
    {
      m_nWidth = uint8_t(m_Data[12]) | uint8_t(m_Data[13]) << 8;
      m_nHeight = uint8_t(m_Data[14]) | uint8_t(m_Data[15]) << 8;
    }
  }
  std::vector<int> At(int x, int y) const
  {
    size_t const at = 18 + (size_t(m_nHeight - 1 - y) * m_nWidth + x) * 4;
    if (m_nWidth == 0 || at + 3 > m_Data.size())
      return {};
    return {uint8_t(m_Data[at + 2]), uint8_t(m_Data[at + 1]), uint8_t(m_Data[at])};
  }

private:
  std::string m_Data;
  int m_nWidth = 0, m_nHeight = 0;
};

std::vector<int> PixelAt(fs::path const& shot, int x, int y)
{
  return CShot(shot).At(x, y);
}

// Within 8 a channel.
bool Near(std::vector<int> const& colour, std::vector<int> const& expected)
{
  if (colour.size() != 3)
    return false;
  for (int i = 0; i < 3; ++i)
    if (std::abs(colour[i] - expected[i]) > 8)
      return false;
  return true;
}

std::string Text(std::vector<int> const& colour)
{
  std::string text;
  for (int c : colour)
    text += std::to_string(c) + " ";
  return text;
}

// Pixels of the rectangle near white (glyphs; no frame colour of the sample button is).
int WhitePixels(fs::path const& path, int left, int top, int right, int bottom)
{
  CShot const shot(path);
  int count = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
    {
      std::vector<int> const c = shot.At(x, y);
      count += c.size() == 3 && std::min({c[0], c[1], c[2]}) > 150 ? 1 : 0;
    }
  return count;
}

int Count(std::vector<std::string> const& lines, std::string const& line)
{
  return int(std::count(lines.begin(), lines.end(), line));
}
} // namespace

TEST(WidgetGallery, ARealButtonShowsItsStatesClicksOnceAndShowsItsTooltip)
{
  char pattern[] = "/tmp/widgetgalleryXXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  fs::path const folder = pattern;
  fs::path const script = folder / "button.txt";
  auto shot = [&folder](char const* name) { return (folder / name).string(); };
  // The button's sprite stands at (100, 100), 64 x 24; its tooltip box at (130, 110).
  std::ofstream(script) << "frames 3\nshot " << shot("up.tga") << "\n"
                        << "move 110 105\nframes 3\nshot " << shot("over.tga") << "\n"
                        << "press left\nframes 2\nshot " << shot("down.tga") << "\n"
                        // Off the button and back while held: still one click on the release.
                        << "move 300 300\nframes 2\nmove 110 105\nframes 2\nrelease left\nframes 2\n"
                        << "sleep 700\nframes 2\nshot " << shot("tip.tga") << "\n"
                        << "key b\nframes 2\n";
  SRun const run = Gallery("--show button_demo --script '" + script.string() + "'");
  std::vector<std::string> const lines = Lines(run.Output);
  ASSERT_EQ(run.nStatus, 0) << run.Output;
  ASSERT_TRUE(Has(lines, "widget button_demo at 100 100")) << run.Output;

  // The sample sprite's frames through the state techniques: up blue as it is, over green
  // brightened by a quarter, down red darkened by a quarter.
  struct
  {
    char const* shot;
    std::vector<int> colour;
  } const frames[] = {
      {"up.tga", {40, 80, 160}}, {"over.tga", {50, 200, 75}}, {"down.tga", {150, 45, 30}}};
  for (auto const& frame : frames)
    for (auto [x, y] : {std::pair{104, 103}, std::pair{160, 120}})
      EXPECT_TRUE(Near(PixelAt(folder / frame.shot, x, y), frame.colour))
          << frame.shot << " at " << x << " " << y << ": " << Text(PixelAt(folder / frame.shot, x, y));
  EXPECT_TRUE(Near(PixelAt(folder / "up.tga", 170, 103), {0, 0, 0})) << "nothing beside the button";

  // The press sounds its down sound, the release clicks once with the click sound; the
  // shortcut clicks once more, without a sound.
  int const press = Find(lines, "event mouse 3 1 taken by button_demo");
  int const release = Find(lines, "event mouse 4 1 taken by button_demo", press);
  int const key = Find(lines, "event key 98 258 taken by button_demo", release);
  ASSERT_GE(press, 0) << run.Output;
  ASSERT_GE(release, 0) << run.Output;
  ASSERT_GE(key, 0) << run.Output;
  EXPECT_EQ(Count(lines, "clicked button_demo"), 2) << run.Output;
  EXPECT_GE(Find(lines, "clicked button_demo", press), 0) << run.Output;
  EXPECT_LT(Find(lines, "clicked button_demo", press), release) << run.Output;
  int sounds = 0, keySounds = 0;
  for (int i = press; i < int(lines.size()); ++i)
    if (lines[i].rfind("sound ", 0) == 0)
      ++(i > release ? keySounds : sounds);
  EXPECT_EQ(sounds, 2) << "down and click: " << run.Output;
  EXPECT_EQ(keySounds, 0) << run.Output;

  // The caption's light text centred on the button in every state.
  for (auto const& frame : frames)
  {
    EXPECT_GT(WhitePixels(folder / frame.shot, 110, 104, 154, 120), 30) << frame.shot << " shows the caption";
    EXPECT_EQ(WhitePixels(folder / frame.shot, 100, 100, 110, 124) + WhitePixels(folder / frame.shot, 154, 100, 164, 124),
              0)
        << frame.shot << ": the caption is centred";
  }

  // Resting on the button past half a second shows the tooltip text in its box, over the
  // caption (the over shot is the same state without it) and past the button's edges.
  auto tipArea = [&folder](char const* file) {
    return WhitePixels(folder / file, 128, 106, 230, 132) - WhitePixels(folder / file, 128, 106, 164, 124);
  };
  EXPECT_TRUE(Has(lines, "tooltip button_demo A tip")) << run.Output;
  EXPECT_GT(WhitePixels(folder / "tip.tga", 128, 106, 230, 132), WhitePixels(folder / "over.tga", 128, 106, 230, 132) + 20)
      << run.Output;
  EXPECT_GT(tipArea("tip.tga"), 0) << run.Output;
  // A frame prints its tooltip change before it draws and before the script takes its shot, so
  // the over shot holds no box when the tip was printed after it. A machine too slow to take
  // that shot within the half second cannot show this.
  int const overShot = Find(lines, "shot " + shot("over.tga"));
  int const tipShown = Find(lines, "tooltip button_demo A tip");
  if (overShot >= 0 && tipShown > overShot)
  {
    EXPECT_EQ(tipArea("over.tga"), 0) << "no box before the half second";
  }
  EXPECT_EQ(lines.empty() ? "" : lines.back(), "script done") << run.Output;
  fs::remove_all(folder);
}

TEST(WidgetGallery, ADragHandleFollowsTheRealMouseAndReportsEveryMove)
{
  char pattern[] = "/tmp/widgetgalleryXXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  fs::path const folder = pattern;
  fs::path const script = folder / "drag.txt", shot = folder / "drag.tga";
  // The handle stands at (60, 200); it is dragged 40 pixels to the right in two moves, one of
  // them (5, -3), which a sum 3x + 5y of the position would not see.
  std::ofstream(script) << "frames 3\nmove 70 210\nframes 2\npress left\nframes 2\n"
                           "move 105 210\nframes 2\nmove 110 207\nframes 2\nshot " + shot.string() + "\n"
                           "release left\nframes 2\nkey x\nframes 2\n";
  SRun const run = Gallery("--show drag_demo --script '" + script.string() + "'");
  std::vector<std::string> const lines = Lines(run.Output);
  ASSERT_EQ(run.nStatus, 0) << run.Output;
  int const down = Find(lines, "drag drag_demo down");
  ASSERT_GE(down, 0) << run.Output;
  int const first = Find(lines, "drag drag_demo moved to 95 200", down);
  int const second = Find(lines, "drag drag_demo moved to 100 197", first);
  EXPECT_GE(first, 0) << run.Output;
  EXPECT_GE(second, 0) << run.Output;
  EXPECT_GE(Find(lines, "drag drag_demo up", second), 0) << run.Output;
  int moves = 0;
  for (std::string const& line : lines)
    moves += line.rfind("drag drag_demo moved", 0) == 0 ? 1 : 0;
  EXPECT_EQ(moves, 2) << "one notice a frame the mouse moved: " << run.Output;
  // While dragging the handle shows its down frame where it was moved; after the drag a key
  // is nobody's.
  EXPECT_TRUE(Near(PixelAt(shot, 104, 200), {150, 45, 30})) << Text(PixelAt(shot, 104, 200));
  EXPECT_TRUE(Near(PixelAt(shot, 64, 215), {0, 0, 0})) << "nothing left at the old place";
  EXPECT_TRUE(Has(lines, "event key 120 258 untaken")) << run.Output;
  fs::remove_all(folder);
}

TEST(WidgetGallery, ARealDragMovesAWindowByItsBarAndAButtonHidesItsSubWindow)
{
  char pattern[] = "/tmp/widgetgalleryXXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  fs::path const folder = pattern;
  fs::path const script = folder / "window.txt";
  auto shot = [&folder](char const* name) { return (folder / name).string(); };
  // The window stands 400 x 300 from the lower right corner of the 640 x 480 screen, at
  // (240, 180); its bar is dragged 100 right and 50 down in two moves. Its toggle then stands
  // at (350, 270), its sub-window's sprite at (490, 270). The mouse leaves between the two
  // clicks of the toggle so that they are not one double click.
  std::ofstream(script) << "frames 3\nshot " << shot("before.tga") << "\n"
                        << "move 250 190\nframes 2\npress left\nframes 2\nmove 300 215\nframes 2\n"
                        << "move 350 240\nframes 2\nrelease left\nframes 2\nshot " << shot("moved.tga") << "\n"
                        << "move 355 275\nframes 2\nclick left\nframes 3\nshot " << shot("hidden.tga") << "\n"
                        << "move 600 450\nframes 2\nsleep 600\nmove 355 275\nframes 2\nclick left\nframes 3\n"
                        << "shot " << shot("shown.tga") << "\n";
  SRun const run = Gallery("--show window_demo --script '" + script.string() + "'");
  std::vector<std::string> const lines = Lines(run.Output);
  ASSERT_EQ(run.nStatus, 0) << run.Output;
  int const made = Find(lines, "widget window_demo at 240 180");
  ASSERT_GE(made, 0) << run.Output;
  // Shown once, with its show sound; the sub-window shown with it has none.
  EXPECT_EQ(std::count_if(lines.begin(), lines.begin() + made, [](std::string const& l) { return l.rfind("sound ", 0) == 0; }), 1)
      << run.Output;

  struct
  {
    char const* shot;
    int x, y;
    std::vector<int> colour;
    char const* what;
  } const pixels[] = {
      {"before.tga", 250, 190, {40, 80, 160}, "the bar where the window was placed"},
      {"before.tga", 500, 280, {0, 0, 0}, "nothing where the sub-window will be"},
      {"moved.tga", 345, 235, {40, 80, 160}, "the bar moved with the mouse"},
      {"moved.tga", 250, 190, {0, 0, 0}, "nothing left at the old place"},
      {"moved.tga", 500, 280, {40, 80, 160}, "the sub-window moved with its window"},
      {"hidden.tga", 500, 280, {0, 0, 0}, "the sub-window hidden"},
      {"hidden.tga", 345, 235, {40, 80, 160}, "its window still shown"},
      {"shown.tga", 500, 280, {40, 80, 160}, "the sub-window shown again"},
  };
  for (auto const& pixel : pixels)
    EXPECT_TRUE(Near(PixelAt(folder / pixel.shot, pixel.x, pixel.y), pixel.colour))
        << pixel.shot << " at " << pixel.x << " " << pixel.y << ", " << pixel.what << ": "
        << Text(PixelAt(folder / pixel.shot, pixel.x, pixel.y));
  // The toggle shows it is under the mouse, in its window's new place.
  EXPECT_TRUE(Near(PixelAt(folder / "hidden.tga", 360, 280), {50, 200, 75}))
      << Text(PixelAt(folder / "hidden.tga", 360, 280));

  // The press and the drag's moves are the bar's; each click of the toggle is one click.
  int const press = Find(lines, "event mouse 3 1 taken by window_bar", made);
  ASSERT_GE(press, 0) << run.Output;
  EXPECT_GE(Find(lines, "event mouse 4 1 taken by window_bar", press), 0) << run.Output;
  int const hidden = Find(lines, "subwindow window_inner hidden", press);
  ASSERT_GE(hidden, 0) << run.Output;
  EXPECT_GE(Find(lines, "subwindow window_inner shown", hidden), 0) << run.Output;
  EXPECT_EQ(Count(lines, "clicked window_toggle"), 2) << run.Output;
  EXPECT_EQ(lines.empty() ? "" : lines.back(), "script done") << run.Output;
  fs::remove_all(folder);
}

namespace
{
// The values a bar printed between two lines of the output, one a frame that changed it.
std::vector<int> ValuesBetween(std::vector<std::string> const& lines, std::string const& bar, int from, int to)
{
  std::vector<int> values;
  std::string const prefix = "scroll " + bar + " value ";
  for (int i = from; i >= 0 && i < to && i < int(lines.size()); ++i)
    if (lines[i].rfind(prefix, 0) == 0)
      values.push_back(std::atoi(lines[i].c_str() + prefix.size()));
  return values;
}

// The last column of the row with a pixel that is not black; -1 when none.
int LastLitColumn(fs::path const& path, int y)
{
  CShot const shot(path);
  for (int x = 639; x >= 0; --x)
  {
    std::vector<int> const c = shot.At(x, y);
    if (c.size() == 3 && c[0] + c[1] + c[2] > 0)
      return x;
  }
  return -1;
}
} // namespace

TEST(WidgetGallery, ARealMouseDragsTheSliderJumpsOnTheTrackAndHoldsAnEndButton)
{
  char pattern[] = "/tmp/widgetgalleryXXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  fs::path const folder = pattern;
  fs::path const script = folder / "scroll.txt";
  auto shot = [&folder](char const* name) { return (folder / name).string(); };
  // The bar stands at (40, 100), 400 x 24: its decrease button to 104, its increase button from
  // 376; the slider (64 wide) travels 208 pixels over 0 to 10000 and starts at 3000 (x 166).
  // The mouse marks the slider's left edge: at 262 the value is (262 - 104) / 208 x 10000,
  // and the slider snaps to where that value stands (in whole pixels, cut).
  std::ofstream(script) << "frames 3\nmove 180 110\npress left\nframes 2\nmove 250 110\nframes 2\nmove 262 110\n"
                        << "frames 2\nrelease left\nframes 2\nshot " << shot("dragged.tga") << "\n"
                        << "move 200 112\nclick left\nframes 3\n"
                        // Apart in time: a press so soon after the click is a double click,
                        // which locks the slider.
                        << "sleep 600\nmove 230 110\npress left\nframes 2\nmove 20 110\nframes 2\nrelease left\nframes 2\n"
                        << "move 410 110\npress left\nwait 1000\nrelease left\nframes 3\nshot " << shot("held.tga") << "\n";
  SRun const run = Gallery("--show scroll_demo --script '" + script.string() + "'");
  std::vector<std::string> const lines = Lines(run.Output);
  ASSERT_EQ(run.nStatus, 0) << run.Output;
  ASSERT_TRUE(Has(lines, "widget scroll_demo at 40 100")) << run.Output;

  // The drag, the jump to the clicked point of the track (200: 96 pixels, 4615) and the drag
  // back before the start.
  int const dragged = Find(lines, "scroll scroll_demo value 7596 slider 261");
  ASSERT_GE(dragged, 0) << run.Output;
  int const jumped = Find(lines, "scroll scroll_demo value 4615 slider 199", dragged);
  EXPECT_GE(jumped, 0) << run.Output;
  int const back = Find(lines, "scroll scroll_demo value 0 slider 104", jumped);
  ASSERT_GE(back, 0) << run.Output;
  // The slider drawn at the value's pixel, the track's tiles before it.
  EXPECT_TRUE(Near(PixelAt(folder / "dragged.tga", 266, 112), {40, 80, 160}))
      << Text(PixelAt(folder / "dragged.tga", 266, 112));
  EXPECT_TRUE(Near(PixelAt(folder / "dragged.tga", 258, 112), {40, 60, 220}))
      << Text(PixelAt(folder / "dragged.tga", 258, 112));
  // The track keeps to the bar's 24 pixels, lower than its tile.
  EXPECT_TRUE(Near(PixelAt(folder / "dragged.tga", 258, 96), {0, 0, 0})) << Text(PixelAt(folder / "dragged.tga", 258, 96));
  EXPECT_TRUE(Near(PixelAt(folder / "dragged.tga", 258, 128), {0, 0, 0}))
      << Text(PixelAt(folder / "dragged.tga", 258, 128));

  // Held: a step a frame at first, more a frame the longer it is held, never fewer; the
  // release's click one more.
  int const press = Find(lines, "event mouse 3 1 taken by scroll_more", back);
  int const release = Find(lines, "event mouse 4 1 taken by scroll_more", press);
  ASSERT_GE(press, 0) << run.Output;
  ASSERT_GE(release, 0) << run.Output;
  std::vector<int> const held = ValuesBetween(lines, "scroll_demo", press, release);
  ASSERT_GE(held.size(), 10u) << run.Output;
  int previous = 0, widest = 0;
  bool ordered = true;
  for (size_t i = 1; i < held.size(); ++i)
  {
    int const step = held[i] - held[i - 1];
    ordered = ordered && step >= previous && step >= 1;
    previous = step;
    widest = std::max(widest, step);
  }
  EXPECT_EQ(held[0], 1) << "the first step of the hold";
  EXPECT_TRUE(ordered) << run.Output;
  EXPECT_GE(widest, 3) << "faster after 0.45 s: " << run.Output;
  std::vector<int> const after = ValuesBetween(lines, "scroll_demo", release, int(lines.size()));
  ASSERT_FALSE(after.empty()) << run.Output;
  EXPECT_EQ(after.front(), held.back() + 1) << run.Output;
  // The slider where the last value puts it.
  int const slider = 104 + int(208.0f * float(after.back()) / 10000.0f);
  EXPECT_TRUE(Near(PixelAt(folder / "held.tga", slider + 4, 112), {40, 80, 160}))
      << slider << ": " << Text(PixelAt(folder / "held.tga", slider + 4, 112));
  EXPECT_EQ(lines.empty() ? "" : lines.back(), "script done") << run.Output;
  fs::remove_all(folder);
}

TEST(WidgetGallery, AStandingBarDrawsItsIncreaseButtonOnTopItsTrackBetweenAndItsDecreaseButtonBelow)
{
  char pattern[] = "/tmp/widgetgalleryXXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  fs::path const folder = pattern;
  fs::path const script = folder / "upright.txt";
  fs::path const shot = folder / "upright.tga";
  // The bar stands at (500, 60), 64 x 300, its end buttons 24 high: the increase button from 60,
  // the track of tiles from 84 to 336, the decrease button from 336 to 360; the slider (24 high)
  // at 5 of 0 to 10 stands half way along its 228 pixels of travel, from 198.
  std::ofstream(script) << "frames 3\nshot " << shot.string() << "\n";
  SRun const run = Gallery("--show scroll_upright --script '" + script.string() + "'");
  ASSERT_EQ(run.nStatus, 0) << run.Output;
  ASSERT_TRUE(Has(Lines(run.Output), "scroll scroll_upright value 5 slider 500")) << run.Output;
  struct SPixel
  {
    int y;
    std::vector<int> colour;
  } const pixels[] = {
      {70, {40, 80, 160}},   // the increase button
      {100, {40, 60, 220}},  // the track's tiles just below it
      {210, {40, 80, 160}},  // the slider
      {300, {40, 60, 220}},  // the track's tiles near its lower end
      {348, {40, 80, 160}},  // the decrease button
      {365, {0, 0, 0}},      // nothing past the bar
  };
  for (SPixel const& pixel : pixels)
    EXPECT_TRUE(Near(PixelAt(shot, 530, pixel.y), pixel.colour)) << pixel.y << ": " << Text(PixelAt(shot, 530, pixel.y));
  fs::remove_all(folder);
}

TEST(WidgetGallery, ARealDragOfTheRightBorderWidensAResizeableWindowAndUncutsItsContent)
{
  char pattern[] = "/tmp/widgetgalleryXXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  fs::path const folder = pattern;
  fs::path const script = folder / "resize.txt";
  auto shot = [&folder](char const* name) { return (folder / name).string(); };
  // The window stands at (100, 100), 300 x 200; its right border's handle (the sample button,
  // 64 x 24) at (400, 94). A button at (356, 160) reaches 20 pixels past the right edge.
  std::ofstream(script) << "frames 3\nshot " << shot("before.tga") << "\n"
                        << "move 402 100\npress left\nframes 2\nmove 432 100\nframes 2\nmove 462 100\nframes 2\n"
                        << "move 502 100\nframes 2\nrelease left\nframes 3\nshot " << shot("after.tga") << "\n";
  SRun const run = Gallery("--show resize_demo --script '" + script.string() + "'");
  std::vector<std::string> const lines = Lines(run.Output);
  ASSERT_EQ(run.nStatus, 0) << run.Output;
  int const made = Find(lines, "resize resize_demo size 300 200");
  ASSERT_GE(made, 0) << run.Output;
  EXPECT_GE(Find(lines, "event mouse 3 1 taken by resize_side", made), 0) << run.Output;
  EXPECT_GE(Find(lines, "resize resize_demo size 400 200", made), 0) << run.Output;

  // The border 100 pixels further right: the window's new width read from the pixels.
  int const before = LastLitColumn(folder / "before.tga", 100), after = LastLitColumn(folder / "after.tga", 100);
  EXPECT_EQ(before, 400 + 63);
  EXPECT_EQ(after - before, 100);
  // The button cut at the old edge, whole once the window is wider.
  EXPECT_EQ(LastLitColumn(folder / "before.tga", 170), 399);
  EXPECT_EQ(LastLitColumn(folder / "after.tga", 170), 419);
  EXPECT_EQ(lines.empty() ? "" : lines.back(), "script done") << run.Output;
  fs::remove_all(folder);
}

TEST(WidgetGallery, TheRealWheelScrollsAListByWholeRowsAndAClickPicksTheRowUnderIt)
{
  char pattern[] = "/tmp/widgetgalleryXXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  fs::path const folder = pattern;
  fs::path const script = folder / "list.txt";
  // Fifty rows 24 high in 240 pixels at (100, 60): ten show, the bar spans 0 to 40. Three
  // notches down (3 a notch) scroll nine rows; the fifth visible row is then row 13, at y 156.
  std::ofstream(script) << "frames 3\nmove 250 150\nframes 2\nwheel -3\nframes 3\nmove 130 168\nframes 2\n"
                        << "click left\nframes 3\nshot " << (folder / "picked.tga").string() << "\n";
  SRun const run = Gallery("--show list_demo --rows 50 --script '" + script.string() + "'");
  std::vector<std::string> const lines = Lines(run.Output);
  ASSERT_EQ(run.nStatus, 0) << run.Output;
  ASSERT_TRUE(Has(lines, "widget list_demo at 100 60")) << run.Output;
  int const start = Find(lines, "list list_demo value 0 selected -1 thumb 84");
  ASSERT_GE(start, 0) << run.Output;
  EXPECT_EQ(Count(lines, "event mouse 3 4 taken by list_demo"), 3) << run.Output;
  // The slider stands at 84 + 9 / 40 of its 168 pixels of travel.
  int const scrolled = Find(lines, "list list_demo value 9 selected -1 thumb 121", start);
  ASSERT_GE(scrolled, 0) << run.Output;
  EXPECT_GE(Find(lines, "list list_demo value 9 selected 13 thumb 121", scrolled), 0) << run.Output;

  fs::path const shot = folder / "picked.tga";
  struct SPixel
  {
    int x, y;
    std::vector<int> colour;
  } const pixels[] = {
      {130, 168, {147, 147, 147}},  // the picked row's button, disabled
      {130, 144, {40, 80, 160}},    // the rows above and below, up
      {130, 192, {40, 80, 160}},
      {440, 130, {40, 80, 160}},    // the slider where the value puts it
      {440, 90, {40, 60, 220}},     // the track's tiles where it started
      {440, 72, {40, 80, 160}},     // the increase button above the track
      {440, 290, {40, 80, 160}},    // the decrease button below it
  };
  for (SPixel const& pixel : pixels)
    EXPECT_TRUE(Near(PixelAt(shot, pixel.x, pixel.y), pixel.colour))
        << pixel.x << " " << pixel.y << ": " << Text(PixelAt(shot, pixel.x, pixel.y));
  EXPECT_EQ(lines.empty() ? "" : lines.back(), "script done") << run.Output;
  fs::remove_all(folder);
}

TEST(WidgetGallery, OverlappingRowsArePushedTogetherToFitTheirBoxAndCentred)
{
  char pattern[] = "/tmp/widgetgalleryXXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  fs::path const folder = pattern;
  fs::path const script = folder / "overlap.txt";
  fs::path const shot = folder / "overlap.tga";
  // Five rows 64 wide do not fit the box's 200 pixels at (100, 320): a step of (200 - 64) / 5,
  // 27 pixels, and centred, the first row at 100 + (200 - 5 x 27) / 2 = 132, the last from 240
  // to 304.
  std::ofstream(script) << "frames 3\nshot " << shot.string() << "\n";
  SRun const run = Gallery("--show overlap_demo --script '" + script.string() + "'");
  ASSERT_EQ(run.nStatus, 0) << run.Output;
  std::vector<std::string> const lines = Lines(run.Output);
  ASSERT_TRUE(Has(lines, "overlap overlap_demo rows 5")) << run.Output;
  EXPECT_EQ(LastLitColumn(shot, 330), 304);
  EXPECT_TRUE(Near(PixelAt(shot, 131, 330), {0, 0, 0})) << Text(PixelAt(shot, 131, 330));
  EXPECT_TRUE(Near(PixelAt(shot, 133, 330), {40, 80, 160})) << Text(PixelAt(shot, 133, 330));
  EXPECT_EQ(lines.empty() ? "" : lines.back(), "script done") << run.Output;
  fs::remove_all(folder);
}

TEST(WidgetGallery, AWindowDrawsItsInstantTextAndARealClickFocusesItsEditBoxForTyping)
{
  char pattern[] = "/tmp/widgetgalleryXXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  fs::path const folder = pattern;
  fs::path const script = folder / "fields.txt";
  auto shot = [&folder](char const* name) { return (folder / name).string(); };
  // The window stands at (240, 180): its instant text at (250, 305), its edit field's text at
  // (254, 334). One quick click (press and release within a frame) on the field, two letters,
  // then the bar is dragged 100 right and 50 down.
  std::ofstream(script) << "frames 3\nshot " << shot("before.tga") << "\n"
                        << "move 270 342\nframes 2\nclick left\nframes 2\ntype xy\nframes 3\n"
                        << "shot " << shot("typed.tga") << "\n"
                        << "move 250 190\nframes 2\npress left\nframes 2\nmove 300 215\nframes 2\n"
                        << "move 350 240\nframes 2\nrelease left\nframes 2\nshot " << shot("moved.tga") << "\n";
  SRun const run = Gallery("--show window_demo --script '" + script.string() + "'");
  std::vector<std::string> const lines = Lines(run.Output);
  ASSERT_EQ(run.nStatus, 0) << run.Output;

  int const press = Find(lines, "event mouse 3 1 taken by window_entry");
  ASSERT_GE(press, 0) << run.Output;
  int const focus = Find(lines, "focus window_entry", press);
  EXPECT_GE(focus, 0) << run.Output;
  int const x = Find(lines, "event key 120 258 taken by window_entry", focus);
  EXPECT_GE(x, 0) << run.Output;
  EXPECT_GE(Find(lines, "event key 121 258 taken by window_entry", x), 0) << run.Output;

  struct
  {
    char const* shot;
    int left, top, right, bottom;
    bool lit;
    char const* what;
  } const areas[] = {
      {"before.tga", 250, 305, 335, 325, true, "the instant text in its window"},
      {"before.tga", 256, 336, 290, 354, false, "an empty field"},
      {"typed.tga", 256, 336, 290, 354, true, "the letters typed into the field"},
      {"moved.tga", 350, 355, 435, 375, true, "the instant text moved with its window"},
      {"moved.tga", 250, 305, 335, 325, false, "no instant text left at the old place"},
      {"moved.tga", 356, 386, 390, 404, true, "the field's letters moved with it"},
  };
  for (auto const& area : areas)
  {
    int const lit = BrightPixels(folder / area.shot, area.left, area.top, area.right, area.bottom);
    if (area.lit)
      EXPECT_GT(lit, 20) << area.shot << ": " << area.what;
    else
      EXPECT_EQ(lit, 0) << area.shot << ": " << area.what;
  }
  EXPECT_EQ(lines.empty() ? "" : lines.back(), "script done") << run.Output;
  fs::remove_all(folder);
}

TEST(WidgetGallery, RealClicksMoveARadioGroupsSelectionAndTickACheckBoxInAWindow)
{
  char pattern[] = "/tmp/widgetgalleryXXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  fs::path const folder = pattern;
  fs::path const script = folder / "checks.txt";
  auto shot = [&folder](char const* name) { return (folder / name).string(); };
  // The group's boxes stand at (40, 100), (40, 140) and (40, 180), the window's own box at
  // (40, 220), each 24 square; the icon's 32 square at (520, 40). Clicks on the third box (it
  // comes from the group's parent record), the first, the second, then on the plain box, then
  // the mouse rests over the icon; last a click on the red cube of the 3D button, which stands at
  // the origin, in the middle of the page.
  std::ofstream(script) << "frames 3\nshot " << shot("before.tga") << "\n"
                        << "move 52 192\nframes 2\nclick left\nframes 3\nshot " << shot("third.tga") << "\n"
                        << "move 52 112\nframes 2\nclick left\nframes 3\n"
                        << "move 52 152\nframes 2\nclick left\nframes 3\nshot " << shot("second.tga") << "\n"
                        << "move 52 232\nframes 2\nclick left\nframes 3\n"
                        << "move 536 56\nframes 4\nshot " << shot("over.tga") << "\n"
                        << "move 320 240\nframes 3\nclick left\nframes 3\n";
  SRun const run = Gallery("--show checks_demo --script '" + script.string() + "'");
  std::vector<std::string> const lines = Lines(run.Output);
  ASSERT_EQ(run.nStatus, 0) << run.Output;

  // One change per click, in order, each naming the box clicked.
  std::vector<std::string> changes;
  for (std::string const& line : lines)
    if (line.rfind("radio ", 0) == 0)
      changes.push_back(line);
  EXPECT_EQ(changes, (std::vector<std::string>{"radio checks_demo_radio changed radio_c",
                                               "radio checks_demo_radio changed radio_a",
                                               "radio checks_demo_radio changed radio_b"}))
      << run.Output;
  int const down = Find(lines, "check checks_plain down");
  EXPECT_GE(down, 0) << run.Output;
  EXPECT_GE(Find(lines, "check checks_plain selected", down), 0) << run.Output;
  EXPECT_GE(Find(lines, "event mouse 3 1 taken by checks_plain", down), 0) << run.Output;

  auto gold = [](std::vector<int> const& c) { return c.size() == 3 && c[0] > 150 && c[1] > 110 && c[2] < 80; };
  auto slate = [](std::vector<int> const& c) { return c.size() == 3 && c[2] > c[0] && c[2] > 80 && c[2] < 140; };
  struct
  {
    char const* shot;
    bool ticked[4];  // radio_a, radio_b, radio_c, checks_plain
  } const states[] = {
      {"before.tga", {false, false, false, false}},
      {"third.tga", {false, false, true, false}},
      {"second.tga", {false, true, false, false}},
      {"over.tga", {false, true, false, true}},
  };
  for (auto const& state : states)
    for (int box = 0; box < 4; ++box)
    {
      std::vector<int> const c = PixelAt(folder / state.shot, 52, 112 + 40 * box);
      EXPECT_TRUE(state.ticked[box] ? gold(c) : slate(c))
          << state.shot << " box " << box << ": " << Text(c);
    }
  // The icon is tinted blue until the mouse comes over it.
  std::vector<int> const tinted = PixelAt(folder / "before.tga", 536, 56);
  std::vector<int> const over = PixelAt(folder / "over.tga", 536, 56);
  EXPECT_TRUE(tinted.size() == 3 && tinted[0] < 140 && tinted[2] > 200) << Text(tinted);
  EXPECT_TRUE(over.size() == 3 && over[0] > 200 && over[1] > 200 && over[2] > 200) << Text(over);
  // The 3D button's cube is drawn in the middle of the page, nothing of it below, and the real
  // click on it reaches the button.
  auto red = [](std::vector<int> const& c) { return c.size() == 3 && c[0] > 120 && c[1] < 70 && c[2] < 70; };
  EXPECT_TRUE(red(PixelAt(folder / "before.tga", 320, 240))) << Text(PixelAt(folder / "before.tga", 320, 240));
  EXPECT_FALSE(red(PixelAt(folder / "before.tga", 320, 400))) << Text(PixelAt(folder / "before.tga", 320, 400));
  int const cube = Find(lines, "event mouse 3 1 taken by checks_cube");
  EXPECT_GE(cube, 0) << run.Output;
  EXPECT_GE(Find(lines, "clicked checks_cube", cube), 0) << run.Output;
  EXPECT_EQ(lines.empty() ? "" : lines.back(), "script done") << run.Output;
  fs::remove_all(folder);
}
