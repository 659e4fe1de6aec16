#pragma once
// The game's program run on the virtual display over a copy of a data folder with a user data
// folder of its own, and screenshots of the whole display read back: shared by the window
// tests of the program.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <array>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <array>
#include <vector>

extern char** environ;

namespace gamerun
{
namespace fs = std::filesystem;

inline std::string const kGame = std::string(TEST_BINARY_DIR) + "/game/app/grandstrategy";

// Shell words that put the game window's id in $id and end in "&& ", for the command that
// follows. A search can come back empty while the desktop is busy, so it is asked again, ten
// times a second for up to five seconds; without a window the command is not run and fails.
// The console key (sterling) has no key on the display's keyboard: xdotool would map a spare
// key code for each press and map it back at once, and a game reading its events late then
// finds the code mapped to nothing and the press is lost. Once the game is connected (the
// server keeps no map past its last client) a spare code carries it for good.
inline std::string const kGameWindowId =
    "id=''; for try in $(seq 50); do id=$(xdotool search --name '^QRV$' 2>/dev/null | head -n1); "
    "[ -n \"$id\" ] && break; sleep 0.1; done; [ -n \"$id\" ] && "
    "{ xmodmap -pke | grep -q ' sterling' || xmodmap -e 'keycode 248 = sterling sterling'; } && ";

// Return on the game window where the key switches the screen (a console line). The switch
// hides the window while the key is down, and xdotool sends a key through the display's test
// extension only while the window has the focus, as an event to the window otherwise: the press
// goes the first way, the release the second, and the display keeps the key down, repeats it
// into the frames without input and takes the next Return typed for no more than its release.
// A release through the test extension lets the display's key go (a key already up ignores it).
inline std::string const kSwitchingReturn = "xdotool key --window $id Return && xdotool keyup Return";

inline std::string ReadAll(fs::path const& path)
{
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The colours of a map model's texture as modelgen paints them: four stripes across a 32 x 32
// texture, read in the middle of each; none when the file is shorter.
inline std::vector<std::array<int, 3>> TextureStripes(fs::path const& file)
{
  std::string const dds = ReadAll(file);
  std::vector<std::array<int, 3>> colours;
  for (size_t stripe = 0; stripe < 4 && dds.size() >= 128 + 32 * 32 * 4; ++stripe)
  {
    size_t const at = 128 + (16 * 32 + 8 * stripe + 4) * 4;
    colours.push_back({uint8_t(dds[at + 2]), uint8_t(dds[at + 1]), uint8_t(dds[at])});
  }
  return colours;
}

inline void WriteAll(fs::path const& path, std::string const& text)
{
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string Replaced(std::string text, std::string const& from, std::string const& to)
{
  size_t const at = text.find(from);
  if (at != std::string::npos)
    text.replace(at, from.size(), to);
  return text;
}

// A texel of a shipped interface sprite (a 32-bit TGA, top row first), {-1, -1, -1} when it is
// unreadable. Tests take the colour a panel is drawn in from its file, never from a constant.
inline std::array<int, 3> SpriteTexel(std::string const& file, int x, int y)
{
  std::string const bytes = ReadAll(fs::path(PROJECT_SOURCE_DIR) / "data" / "gfx" / "interface" / file);
  if (bytes.size() < 18)
    return {-1, -1, -1};
  auto byte = [&](size_t at) { return int(uint8_t(bytes[at])); };
  size_t const at = 18 + byte(0) + (size_t(y) * (byte(12) | byte(13) << 8) + size_t(x)) * size_t(byte(16) / 8);
  return at + 2 < bytes.size() ? std::array<int, 3>{byte(at + 2), byte(at + 1), byte(at)} : std::array<int, 3>{-1, -1, -1};
}

// Keeps a screenshot with the tests' output (screenshots/NAME in the build folder), for a person
// to look at after the run.
inline void KeepScreenshot(fs::path const& file, std::string const& name)
{
  fs::path const kept = fs::path(TEST_BINARY_DIR) / "screenshots";
  std::error_code error;
  fs::create_directories(kept, error);
  fs::copy_file(file, kept / name, fs::copy_options::overwrite_existing, error);
}

// The ground of a framed panel sprite: its middle texel.
inline std::array<int, 3> PanelGround(std::string const& file)
{
  std::string const bytes = ReadAll(fs::path(PROJECT_SOURCE_DIR) / "data" / "gfx" / "interface" / file);
  if (bytes.size() < 18)
    return {-1, -1, -1};
  return SpriteTexel(file, (uint8_t(bytes[12]) | uint8_t(bytes[13]) << 8) / 2, (uint8_t(bytes[14]) | uint8_t(bytes[15]) << 8) / 2);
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

inline uint32_t BigEndian(std::string const& bytes, size_t at)
{
  return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
         uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
}

// The generated world ("worldgen world", seed 7) written as "game" in a fresh folder from the
// mkdtemp pattern; the folder, or an empty path when the generator failed.
inline fs::path MakeGeneratedWorld(std::string pattern)
{
  fs::path const root = mkdtemp(pattern.data());
  std::string const command =
      std::string("'") + TEST_BINARY_DIR + "/tools/worldgen' world '" + (root / "game").string() + "' 7 > /dev/null";
  return std::system(command.c_str()) == 0 ? root : fs::path();
}

// The brightest texel of a terrain's ground texture (map/terrain/<tag>.dds of the game folder,
// 32-bit level 0): every texel is this colour darkened, so CountLit finds the lit ground by it.
inline std::array<int, 3> TerrainColour(fs::path const& data, std::string const& tag)
{
  std::string const bytes = ReadAll(data / "map" / "terrain" / (tag + ".dds"));
  std::array<int, 3> best{0, 0, 0};
  if (bytes.size() < 128)
    return best;
  auto little = [&bytes](size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
      v = v << 8 | uint8_t(bytes[at + size_t(i)]);
    return v;
  };
  uint32_t const height = little(12), width = little(16);
  double brightest = -1;
  for (size_t at = 128; at + 3 < bytes.size() && at < 128 + size_t(width) * height * 4; at += 4)
  {
    int const b = static_cast<unsigned char>(bytes[at]), g = static_cast<unsigned char>(bytes[at + 1]),
              r = static_cast<unsigned char>(bytes[at + 2]);
    if (double const l = 0.3 * r + 0.59 * g + 0.11 * b; l > brightest)
      brightest = l, best = {r, g, b};
  }
  return best;
}

inline SScreenshot TakeScreenshot(fs::path const& file)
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

// Waits until the run's output holds the text (false when the run ended first or time ran
// out); a run is anything with Output() and Ended().
template <typename TRun>
bool WaitForOutput(TRun& run, std::string const& text, int seconds)
{
  for (int i = 0; i < seconds * 20; ++i)
  {
    if (run.Output().find(text) != std::string::npos)
      return true;
    if (run.Ended())
      return run.Output().find(text) != std::string::npos;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// The game alone seeds its chance from the clock, so a run that lets days pass may fire an
// event or lose a ruler at random: a test whose pixels such a window would cover empties the
// copied data's events and lets no message pop up.
inline void WithoutRandomPopUps(fs::path const& data)
{
  for (fs::directory_entry const& events : fs::directory_iterator(data / "events"))
    WriteAll(events.path(), "");
  std::string messages = ReadAll(data / "interface" / "messagetypes.txt");
  for (size_t at = messages.find("popup = yes"); at != std::string::npos; at = messages.find("popup = yes", at))
    messages.replace(at, 11, "popup = no");
  WriteAll(data / "interface" / "messagetypes.txt", messages);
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

  // holdKey: the loading step whose frame stays up for a screenshot (empty: none); options
  // go before the data folder.
  void Start(std::string const& holdKey, std::vector<std::string> options = {})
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
    std::vector<char*> argv{program.data()};
    for (std::string& option : options)
      argv.push_back(option.data());
    argv.push_back(folder.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, (root / "stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, (root / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_EQ(posix_spawn(&pid, kGame.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
  }

  std::string Output() const { return ReadAll(root / "stdout.txt"); }
  // The game's logs are in the user's folder, never in the data folder.
  fs::path LogFolder() const { return root / "user" / "grandstrategy" / "logs"; }
  std::string Log(char const* name) const { return ReadAll(LogFolder() / name); }

  // Waits until the output holds the text (false when the game ended or time ran out).
  bool WaitFor(std::string const& text, int seconds = 180) { return WaitForOutput(*this, text, seconds); }

  // Waits until the output past the mark holds the text (false when the game ended first or
  // time ran out).
  bool WaitPast(size_t mark, std::string const& text, int seconds = 60)
  {
    for (int i = 0; i < seconds * 20; ++i)
    {
      std::string const output = Output();
      if (output.size() > mark && output.find(text, mark) != std::string::npos)
        return true;
      if (Ended())
        return false;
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

// The game started with the options on a world generated for the test (MakeGeneratedWorld,
// its folder named from `name`, removed once the game has its copy), past its first frame
// and a moment more for the map to settle.
inline void StartOnGeneratedWorld(std::unique_ptr<CGameRun>& game, std::string const& name,
                                  std::vector<std::string> const& options)
{
  fs::path const world = MakeGeneratedWorld("/tmp/" + name + "XXXXXX");
  ASSERT_FALSE(world.empty());
  game = std::make_unique<CGameRun>([](fs::path const&) {}, world / "game");
  std::error_code error;
  fs::remove_all(world, error);
  game->Start("", options);
  ASSERT_TRUE(game->WaitFor("ingame: first frame")) << game->Output() << ReadAll(game->root / "stderr.txt");
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
}

// A widget's place on the game window and its size.
struct SWidgetPlace
{
  int x = -1, y = -1, w = 0, h = 0;
};

// The game window's place on the display (no window manager places it); -1, -1 when none.
inline std::pair<int, int> GameWindowAt()
{
  int x = -1, y = -1;
  if (FILE* pipe = popen("xdotool search --sync --name '^QRV$' getwindowgeometry --shell 2>/dev/null", "r"))
  {
    char line[128];
    while (std::fgets(line, sizeof line, pipe) != nullptr)
    {
      std::sscanf(line, "X=%d", &x);
      std::sscanf(line, "Y=%d", &y);
    }
    pclose(pipe);
  }
  return {x, y};
}

// Screenshots until one satisfies the test (frames come slowly on a loaded machine); the last.
template <class F>
SScreenshot ScreenshotWhen(fs::path const& file, F const& holds, int seconds = 60)
{
  SScreenshot shot;
  for (int i = 0; i < seconds * 4; ++i)
  {
    shot = TakeScreenshot(file);
    if (shot.width > 0 && holds(shot))
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  return shot;
}

// What the headless game prints for the arguments (its errors included).
inline std::string HeadlessOutput(std::string const& arguments)
{
  std::string const command = std::string("'") + TEST_BINARY_DIR + "/tools/headlessgame' " + arguments + " 2>&1";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r"))
  {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
      out += buffer;
    pclose(pipe);
  }
  return out;
}

// The lines of the text that start with the prefix, the prefix taken off.
inline std::vector<std::string> LinesAfter(std::string const& text, std::string const& prefix)
{
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);)
    if (line.rfind(prefix, 0) == 0)
      lines.push_back(line.substr(prefix.size()));
  return lines;
}

// The camera's height in the last "ingame: camera X Y height H" line.
inline float LastHeight(std::string const& output)
{
  float height = 0, x = 0, y = 0;
  for (std::string const& line : LinesAfter(output, "ingame: camera "))
    std::sscanf(line.c_str(), "%f %f height %f", &x, &y, &height);
  return height;
}

// Real wheel turns (button 4 towards the screen, 5 away) until the camera stands at most (or at
// least) this high.
inline bool ZoomTo(CGameRun& game, float height, bool down)
{
  auto reached = [&] { return down ? LastHeight(game.Output()) <= height : LastHeight(game.Output()) >= height; };
  for (int turn = 0; turn < 20 && !reached(); ++turn)
  {
    if (std::system(down ? "xdotool click 4" : "xdotool click 5") != 0)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
  }
  return reached();
}
inline bool ZoomDownTo(CGameRun& game, float height) { return ZoomTo(game, height, true); }

// The "widget NAME X Y W H" lines of --positions, the first of each name.
inline std::map<std::string, SWidgetPlace> WidgetPlaces(std::string const& output)
{
  std::map<std::string, SWidgetPlace> places;
  for (std::string const& line : LinesAfter(output, "widget "))
  {
    std::istringstream in(line);
    std::string name;
    SWidgetPlace place;
    in >> name >> place.x >> place.y >> place.w >> place.h;
    places.emplace(name, place);
  }
  return places;
}

// The lines of a run's output (under --trace) that speak to the online lobby: its page's own
// "lobby: " lines and every lobby request posted or answer executed.
inline std::vector<std::string> LobbyLines(std::string const& output)
{
  static char const* const requests[] = {"keepalive", "launch",   "gamelaunched", "joingame",
                                         "removegame", "announce", "updategame",   "updategamestatus"};
  std::vector<std::string> lines;
  std::istringstream stream(output);
  for (std::string line; std::getline(stream, line);)
  {
    bool lobby = line.rfind("lobby: ", 0) == 0;
    for (char const* request : requests)
      for (char const* stage : {"post ", "execute "})
        lobby = lobby || line == std::string(stage) + request || line.rfind(std::string(stage) + request + " ", 0) == 0;
    if (lobby)
      lines.push_back(line);
  }
  return lines;
}

// True when the wanted lines appear in the log in this order (others may stand between).
inline bool InOrder(std::string const& log, std::vector<std::string> const& wanted, std::string& missing)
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

// Waits until the output written after the mark holds the text (false when the game ended or
// time ran out).
inline bool WaitForAfter(CGameRun& game, size_t mark, std::string const& text, int seconds = 60)
{
  for (int i = 0; i < seconds * 20; ++i)
  {
    std::string const output = game.Output();
    if (output.size() > mark && output.find(text, mark) != std::string::npos)
      return true;
    if (game.Ended())
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// Runs xdotool commands over the game's window ($id); true when they ran.
inline bool RunXdotool(std::string const& commands)
{
  std::string const line = kGameWindowId + commands + " && sleep 0.4";
  return std::system(line.c_str()) == 0;
}

// Real input on the game's window and its pixels, by xdotool and xwd (no window manager
// places the window, so its corner is asked for).
namespace x11
{
struct SPoint
{
  int x = -1, y = -1;
};

inline SPoint WindowPlace()
{
  SPoint place;
  FILE* pipe = popen("xdotool search --sync --name '^QRV$' getwindowgeometry --shell 2>/dev/null", "r");
  if (pipe == nullptr)
    return place;
  char line[128];
  while (std::fgets(line, sizeof line, pipe) != nullptr)
  {
    std::sscanf(line, "X=%d", &place.x);
    std::sscanf(line, "Y=%d", &place.y);
  }
  pclose(pipe);
  return place;
}

// xdotool commands with the game window's id in $id; the exit status.
inline int OnWindow(std::string const& commands)
{
  return std::system((kGameWindowId + commands).c_str());
}

inline int Click(int x, int y, int button = 1)
{
  return OnWindow("xdotool mousemove --window $id " + std::to_string(x) + " " + std::to_string(y) +
                  " && sleep 0.3 && xdotool click " + std::to_string(button) + " && sleep 0.5");
}

inline int Keys(std::string const& keys)
{
  return OnWindow("xdotool key --window $id --delay 60 " + keys + " && sleep 0.4");
}

// The game window's pixels (width x height at its corner) out of a screenshot of the display;
// empty when the window is not found whole on it.
inline SScreenshot Window(SScreenshot const& display, SPoint at, int width = 1024, int height = 768)
{
  SScreenshot window;
  if (at.x < 0 || display.width < at.x + width || display.height < at.y + height)
    return window;
  window.width = width;
  window.height = height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < 3; ++c)
        window.rgb.push_back(display.rgb[(size_t(y + at.y) * display.width + x + at.x) * 3 + c]);
  return window;
}

// A screenshot of the display written to the file, cut to the game window.
inline SScreenshot WindowShot(fs::path const& file, int width, int height)
{
  SScreenshot const display = TakeScreenshot(file);
  return Window(display, WindowPlace(), width, height);
}
} // namespace x11

// The game window's top-left corner on the display; -1s when it is not found.
inline std::pair<int, int> GameWindowOrigin()
{
  x11::SPoint const place = x11::WindowPlace();
  return {place.x, place.y};
}
} // namespace gamerun
