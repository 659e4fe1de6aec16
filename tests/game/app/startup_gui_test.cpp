// The game's program on the virtual display, over a copy of the sample data with a user data
// folder of its own (the settings dialog switched off) and message boxes answered without
// input (printed, their default button taken): the loading screen and the stand-in screen
// read back from screenshots, Escape ends the game with status 0 and the settings saved; a
// broken world map or no localisation ends the start with status 1. On the generated world the
// stand-in shows the map, panned by a held arrow key and zoomed by the wheel (real X events).
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace
{
namespace fs = std::filesystem;

std::string const kGame = std::string(TEST_BINARY_DIR) + "/game/app/grandstrategy";

std::string ReadAll(fs::path const& path)
{
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

void WriteAll(fs::path const& path, std::string const& text)
{
  std::ofstream(path, std::ios::binary) << text;
}

std::string Replaced(std::string text, std::string const& from, std::string const& to)
{
  size_t const at = text.find(from);
  if (at != std::string::npos)
    text.replace(at, from.size(), to);
  return text;
}

// A screenshot of the whole virtual display (xwd's 24- or 32-bit TrueColor form).
struct SScreenshot
{
  int width = 0, height = 0;
  // Pixels within 12 of the colour in every channel.
  int Count(int r, int g, int b) const
  {
    int count = 0;
    for (size_t at = 0; at + 2 < rgb.size(); at += 3)
      if (std::abs(rgb[at] - r) <= 12 && std::abs(rgb[at + 1] - g) <= 12 && std::abs(rgb[at + 2] - b) <= 12)
        ++count;
    return count;
  }
  // The rows and columns holding pixels within 12 of the colour; left > right when none.
  struct SBox
  {
    int left, top, right, bottom;
  };
  SBox BoxOf(int r, int g, int b) const
  {
    SBox box{width, height, -1, -1};
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
      {
        int const* p = &rgb[(size_t(y) * width + x) * 3];
        if (std::abs(p[0] - r) <= 12 && std::abs(p[1] - g) <= 12 && std::abs(p[2] - b) <= 12)
          box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
      }
    return box;
  }
  // Pixels that are the colour darkened by the map light (a factor of 0.7 to 1, within 6).
  int CountLit(int r, int g, int b) const
  {
    int count = 0;
    for (size_t at = 0; at + 2 < rgb.size(); at += 3)
    {
      double const k = (rgb[at] + rgb[at + 1] + rgb[at + 2]) / double(r + g + b);
      if (k >= 0.7 && k <= 1.02 && std::abs(rgb[at] - k * r) <= 6 && std::abs(rgb[at + 1] - k * g) <= 6 &&
          std::abs(rgb[at + 2] - k * b) <= 6)
        ++count;
    }
    return count;
  }
  // Pixels that differ from the other screenshot's by more than 12 in a channel.
  int Differing(SScreenshot const& other) const
  {
    int count = 0;
    for (size_t at = 0; at + 2 < rgb.size() && at + 2 < other.rgb.size(); at += 3)
      count += std::abs(rgb[at] - other.rgb[at]) > 12 || std::abs(rgb[at + 1] - other.rgb[at + 1]) > 12 ||
               std::abs(rgb[at + 2] - other.rgb[at + 2]) > 12;
    return count;
  }
  // Pixels above 200 in every channel among the rows top to bottom - 1 of the columns.
  int CountWhite(int left, int top, int right, int bottom) const
  {
    int count = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, height); ++y)
      for (int x = std::max(left, 0); x <= std::min(right, width - 1); ++x)
      {
        int const* p = &rgb[(size_t(y) * width + x) * 3];
        count += p[0] > 200 && p[1] > 200 && p[2] > 200;
      }
    return count;
  }
  std::vector<int> rgb;
};

uint32_t BigEndian(std::string const& bytes, size_t at)
{
  return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
         uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
}

SScreenshot TakeScreenshot(fs::path const& file)
{
  SScreenshot shot;
  std::string const command = "xwd -root -silent > '" + file.string() + "'";
  if (std::system(command.c_str()) != 0)
    return shot;
  std::string const bytes = ReadAll(file);
  if (bytes.size() < 100)
    return shot;
  uint32_t const headerSize = BigEndian(bytes, 0), width = BigEndian(bytes, 16), height = BigEndian(bytes, 20);
  uint32_t const byteOrder = BigEndian(bytes, 28), bitsPerPixel = BigEndian(bytes, 44);
  uint32_t const bytesPerLine = BigEndian(bytes, 48), colours = BigEndian(bytes, 76);
  size_t const offset = headerSize + 12 * size_t(colours);
  uint32_t const step = bitsPerPixel / 8;
  if (step < 3 || offset + size_t(bytesPerLine) * height > bytes.size())
    return shot;
  shot.width = int(width);
  shot.height = int(height);
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x)
    {
      size_t const at = offset + size_t(y) * bytesPerLine + size_t(x) * step;
      uint8_t const b0 = uint8_t(bytes[at]), b1 = uint8_t(bytes[at + 1]), b2 = uint8_t(bytes[at + 2]);
      if (byteOrder == 0)
        shot.rgb.insert(shot.rgb.end(), {b2, b1, b0});
      else
        shot.rgb.insert(shot.rgb.end(), {b0, b1, b2});
    }
  return shot;
}

// One run of the game over its own copy of the data folder.
class CGameRun
{
public:
  // change: what the test does to the copied data folder before the start.
  // source: the game folder copied (the sample data unless told).
  explicit CGameRun(std::function<void(fs::path const&)> const& change,
                    fs::path const& source = fs::path(PROJECT_SOURCE_DIR) / "data")
  {
    char pattern[] = "/tmp/startupguiXXXXXX";
    root = mkdtemp(pattern);
    data = root / "data";
    fs::copy(source, data, fs::copy_options::recursive);
    fs::remove_all(data / "logs");
    fs::create_directories(root / "user" / "grandstrategy");
    WriteAll(root / "user" / "grandstrategy" / "preferences.plist",
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
             "\t<key>QLDXShowSettingsDialogAgain</key>\n\t<false/>\n</dict>\n</plist>\n");
    // Windowed, and a hand-written comment the game's own save does not keep.
    std::string settings = ReadAll(data / "settings.txt");
    settings = Replaced(settings, "fullScreen=yes", "fullScreen=no");
    WriteAll(data / "settings.txt", "# written by hand\n" + settings);
    change(data);
  }
  ~CGameRun()
  {
    if (pid > 0 && !exited)
    {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    std::error_code error;
    fs::remove_all(root, error);
  }

  // holdKey: the loading step whose frame stays up for a screenshot (empty: none).
  void Start(std::string const& holdKey)
  {
    std::vector<std::string> env;
    // The sanitizer options are set below; a copied entry would come first and win.
    for (char** e = environ; *e; ++e)
      if (std::string(*e).rfind("ASAN_OPTIONS=", 0) != 0)
        env.push_back(*e);
    env.push_back("XDG_DATA_HOME=" + (root / "user").string());
    env.push_back("XDG_CACHE_HOME=" + (root / "cache").string());
    env.push_back("QLDX_ANSWER_ALERTS=1");
    if (!holdKey.empty())
      env.push_back("QLDX_HOLD_LOAD_TEXT=" + holdKey);
    env.push_back("SDL_AUDIODRIVER=dummy");
    // SDL_Quit unloads Mesa's driver before the leak check, so the driver's own caches would be
    // reported as leaks of an unknown module; the game's objects are checked by its unit tests.
    env.push_back("ASAN_OPTIONS=detect_leaks=0");
    std::vector<char*> envp;
    for (auto& entry : env)
      envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = kGame, folder = data.string();
    char* argv[] = {program.data(), folder.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, (root / "stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, (root / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_EQ(posix_spawn(&pid, kGame.c_str(), &actions, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
  }

  std::string Output() const { return ReadAll(root / "stdout.txt"); }
  std::string Log(char const* name) const { return ReadAll(data / "logs" / name); }

  // Waits until the output holds the text (false when the game ended or time ran out).
  bool WaitFor(std::string const& text, int seconds = 180)
  {
    for (int i = 0; i < seconds * 20; ++i)
    {
      if (Output().find(text) != std::string::npos)
        return true;
      if (Ended())
        return Output().find(text) != std::string::npos;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  bool Ended()
  {
    if (exited)
      return true;
    int result = 0;
    if (waitpid(pid, &result, WNOHANG) == pid)
    {
      exited = true;
      status = WIFEXITED(result) ? WEXITSTATUS(result) : 128 + WTERMSIG(result);
    }
    return exited;
  }

  // The exit status, or -1 when the game did not end in time.
  int Wait(int seconds = 120)
  {
    for (int i = 0; i < seconds * 20 && !Ended(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return exited ? status : -1;
  }

  fs::path root, data;
  pid_t pid = -1;
  bool exited = false;
  int status = -1;
};

// The lines of the text that start with the prefix, the prefix taken off.
std::vector<std::string> LinesAfter(std::string const& text, std::string const& prefix)
{
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);)
    if (line.rfind(prefix, 0) == 0)
      lines.push_back(line.substr(prefix.size()));
  return lines;
}

// True when the wanted lines appear in the log in this order (others may stand between).
bool InOrder(std::string const& log, std::vector<std::string> const& wanted, std::string& missing)
{
  size_t at = 0;
  for (std::string const& line : wanted)
  {
    at = log.find(line, at);
    if (at == std::string::npos)
    {
      missing = line;
      return false;
    }
  }
  return true;
}

// The last "standin: camera X Y height H" line: x, y and height; zeros without one.
struct SCameraLine
{
  float x = 0, y = 0, height = 0;
};
SCameraLine LastCamera(std::string const& output)
{
  SCameraLine camera;
  for (std::string const& line : LinesAfter(output, "standin: camera "))
    std::sscanf(line.c_str(), "%f %f height %f", &camera.x, &camera.y, &camera.height);
  return camera;
}

// The terrain textures' colours of the sample textures and the shore's; water is told by its
// blue.
struct STerrainColour
{
  char const* name;
  int r, g, b;
};
STerrainColour const kTerrainColours[] = {{"plains", 120, 180, 70},   {"farmlands", 200, 180, 80},
                                          {"forest", 30, 110, 40},    {"hills", 150, 120, 70},
                                          {"mountains", 140, 140, 140}, {"desert", 230, 210, 140},
                                          {"marsh", 80, 120, 110},    {"shore", 220, 200, 150}};

int MapPixels(SScreenshot const& shot)
{
  int count = 0;
  for (STerrainColour const& c : kTerrainColours)
    count += shot.CountLit(c.r, c.g, c.b);
  for (size_t at = 0; at + 2 < shot.rgb.size(); at += 3)
    count += shot.rgb[at + 2] > 100 && shot.rgb[at + 2] > shot.rgb[at] + 50 && shot.rgb[at + 2] > shot.rgb[at + 1] + 40;
  return count;
}

TEST(StartupWindow, LoadsBehindTheLoadingScreenShowsTheStandInAndQuitsOnEscape)
{
  // The bound that keeps sound on is -0.01.
  CGameRun game([](fs::path const& data) {
    std::string settings = ReadAll(data / "settings.txt");
    WriteAll(data / "settings.txt", Replaced(settings, "master_volume=100.000000", "master_volume=-0.005000"));
  });
  game.Start("LOADING_DATABASES");

  // A loading step: the first picture's successor (green) behind the databases' text.
  ASSERT_TRUE(game.WaitFor("load text: LOADING_DATABASES")) << game.Output();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  SScreenshot const loading = TakeScreenshot(game.root / "loading.xwd");
  ASSERT_GT(loading.width, 0);
  EXPECT_GT(loading.Count(40, 150, 50), 400000) << "the second loading picture fills the window";
  // The load text in white in the band 100 pixels high whose top is 108 above the window's
  // bottom, and nowhere above it.
  SScreenshot::SBox const window = loading.BoxOf(40, 150, 50);
  ASSERT_LT(window.left, window.right);
  int const bandTop = window.bottom + 1 - 108, bandBottom = window.bottom + 1 - 8;
  EXPECT_GT(loading.CountWhite(window.left, bandTop, window.right, bandBottom), 100) << "the load text";
  EXPECT_EQ(loading.CountWhite(window.left, window.top, window.right, bandTop), 0);
  EXPECT_EQ(loading.CountWhite(window.left, bandBottom, window.right, window.bottom + 1), 0);

  ASSERT_TRUE(game.WaitFor("standin: first frame")) << game.Output();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  SScreenshot const standIn = TakeScreenshot(game.root / "standin.xwd");
  // The stand-in shows the world map in place of the last loading picture.
  EXPECT_LT(standIn.Count(30, 60, 170), 2000) << "the last loading picture";
  EXPECT_EQ(standIn.Count(40, 150, 50), 0);
  // The sample world is small: two islands in their sea fill a part of the window.
  EXPECT_GT(MapPixels(standIn), 100000) << "map colours";

  std::string const output = game.Output();
  EXPECT_EQ(LinesAfter(output, "load text: "),
            (std::vector<std::string>{"LOADING_MAP_SPRITES picture 1", "LOADING_GUI_DEF picture 1",
                                      "LOADING_DATABASES picture 1", "INIT_MAP_LOGIC picture 1",
                                      "LOADING_HISTORY picture 1", "LOAD_EVENTS picture 1",
                                      "LOADING_SOUNDS picture 1", "CREATING_CHKSUM picture 2"}));
  std::vector<std::string> const summary = LinesAfter(output, "standin: 1453.5.30 provinces ");
  ASSERT_EQ(summary.size(), 1u) << output;
  EXPECT_EQ(summary[0].rfind("10 countries 10 checksum ", 0), 0u) << summary[0];

  // No window manager: the window is given the focus, then the key.
  ASSERT_EQ(std::system("id=$(xdotool search --sync --name '^QRV$' | head -n1) && xdotool windowfocus --sync $id"), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_EQ(std::system("xdotool key Escape"), 0);
  EXPECT_EQ(game.Wait(), 0) << ReadAll(game.root / "stderr.txt");

  // The eleven logs; the setup log lists the databases in the load order, then the checksum.
  for (char const* name : {"game.log", "ai.log", "setup.log", "error.log", "system.log", "memory.log", "time.log",
                           "message.log", "text.log", "random.log", "system_error.log"})
    EXPECT_TRUE(fs::exists(game.data / "logs" / name)) << name;
  std::string const setup = game.Log("setup.log");
  std::string missing;
  EXPECT_TRUE(InOrder(setup,
                      {"TechnologyDatabase Phase #1 Initialized", "Static Modifiers Initialized",
                       "PolicyDatabase Initialized", "CultureDatabase Initialized", "ReligionDatabase Initialized",
                       "BuildingDatabase Initialized", "TradeGoodsDatabase Initialized",
                       "GovernmentDatabase Initialized", "IdeaDatabase Initialized",
                       "TechnologyDatabase Phase #2 Initialized", "AdvisorTypeDatabase Initialized",
                       "CountryDatabase Initialized", "Map Initialized",
                       "Triggered Modifiers Initialized", "Events loaded ", "History Initialized", "Checksum is QRV v2.2"},
                      missing))
      << missing;
  EXPECT_EQ(setup.find("Sound disabled"), std::string::npos);
  EXPECT_NE(game.Log("system.log").find("Run Application..."), std::string::npos);
  EXPECT_EQ(game.Log("ai.log"), "");

  // Saved at the shut-down: the game's own form, the window mode kept.
  std::string const settings = ReadAll(game.data / "settings.txt");
  EXPECT_EQ(settings.find("# written by hand"), std::string::npos);
  EXPECT_NE(settings.find("fullScreen=no"), std::string::npos);
}

TEST(StartupWindow, TheStandInShowsTheGeneratedWorldPannedAndZoomedByRealInput)
{
  char pattern[] = "/tmp/standinworldXXXXXX";
  fs::path const world = mkdtemp(pattern);
  std::string const command = std::string("'") + TEST_BINARY_DIR + "/tools/worldgen' world '" +
                              (world / "game").string() + "' 7 > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  CGameRun game([](fs::path const&) {}, world / "game");
  std::error_code error;
  fs::remove_all(world, error);
  game.Start("");
  ASSERT_TRUE(game.WaitFor("standin: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  SScreenshot const first = TakeScreenshot(game.root / "standin-map.xwd");
  ASSERT_GT(first.width, 0);
  // The 1024 x 768 window is the map: terrain colours and water, none of the loading pictures.
  EXPECT_GT(MapPixels(first), 600000) << "map colours";
  EXPECT_LT(first.Count(30, 60, 170) + first.Count(40, 150, 50) + first.Count(160, 40, 30), 2000) << "loading picture";
  SCameraLine const start = LastCamera(game.Output());
  EXPECT_EQ(start.height, 110.0f);

  ASSERT_EQ(std::system("id=$(xdotool search --sync --name '^QRV$' | head -n1) && xdotool windowfocus --sync $id"), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // The right arrow held pans east; the map moves under the camera.
  ASSERT_EQ(std::system("xdotool keydown Right && sleep 2 && xdotool keyup Right"), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  SCameraLine const panned = LastCamera(game.Output());
  EXPECT_GT(panned.x, start.x + 5.0f) << game.Output();
  EXPECT_EQ(panned.y, start.y);
  SScreenshot const second = TakeScreenshot(game.root / "standin-panned.xwd");
  EXPECT_GT(second.Differing(first), 2000) << "the view moved";
  EXPECT_GT(MapPixels(second), 600000);
  // The released key stops the camera.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(LastCamera(game.Output()).x, panned.x);
  // Two wheel turns away from the screen zoom out.
  ASSERT_EQ(std::system("xdotool click 5 && sleep 0.4 && xdotool click 5"), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  EXPECT_GT(LastCamera(game.Output()).height, 110.0f) << game.Output();

  ASSERT_EQ(std::system("xdotool key Escape"), 0);
  EXPECT_EQ(game.Wait(), 0) << ReadAll(game.root / "stderr.txt");
}

struct SFailedStart
{
  char const* name;
  std::function<void(fs::path const&)> change;
  char const* alert;  // the start of the message box's line
};

TEST(StartupWindow, AStartThatCannotLoadEndsWithItsMessageAndStatusOne)
{
  SFailedStart const cases[] = {
      {"broken world map",
       [](fs::path const& data) {
         WriteAll(data / "map" / "default.map", "provinces = \"no such file.bmp\"\nmax_provinces = -3\n");
         std::string settings = ReadAll(data / "settings.txt");
         WriteAll(data / "settings.txt", Replaced(settings, "master_volume=100.000000", "master_volume=-1.000000"));
       },
       "alert: Error! | CException: "},
      {"no localisation",
       [](fs::path const& data) {
         for (auto const& entry : fs::directory_iterator(data / "localisation"))
           fs::remove(entry.path());
       },
       "alert: Error | The game can't find 'QRV Data Files' folder."},
  };
  for (SFailedStart const& c : cases)
  {
    CGameRun game(c.change);
    game.Start("");
    EXPECT_EQ(game.Wait(), 1) << c.name << "\n" << game.Output();
    EXPECT_NE(game.Output().find(c.alert), std::string::npos) << c.name << "\n" << game.Output();
    EXPECT_EQ(game.Output().find("standin:"), std::string::npos) << c.name;
    if (std::string(c.name) == "broken world map")
    {
      EXPECT_NE(game.Log("setup.log").find("Sound disabled"), std::string::npos);
    }
  }
}
} // namespace
