// The interface tooltip chain on real widgets of the running game (run under xvfb-run): the
// worst chain walk, a widget that no row of either half takes (target under 0.05 ms), and the
// manpower forecast of a player with 500 units (target under 0.5 ms). The 500 units are the
// player's first army listed again and again, so every one of them is asked what it would draw.
// Also a regiment's unit panel entry and a battle marker's line (each target under 0.05 ms).
// Reported, not judged.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "engine/foundation/blob.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/loggers.h"
#include "engine/foundation/random.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textdatabase.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/directorysettings.h"
#include "engine/frame/graphicssettings.h"
#include "engine/frame/guisettings.h"
#include "engine/frame/platformsystem.h"
#include "engine/frame/settings.h"
#include "engine/frame/startupservices.h"
#include "engine/gui/button.h"
#include "engine/gui/fixedwindow.h"
#include "engine/session/commandfactory.h"
#include "game/app/launchgame.h"
#include "game/app/qrvapplication.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/qrvgui.h"
#include "game/ingame/tooltips.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/military/unitlist.h"
#include "game/rules/ruledatabases.h"
#include "game/state/commandinit.h"
#include "game/state/gamestate.h"
#include "game/worldmap/qrvgraphics.h"
#include "platform/d3d9/prefs.h"
#include "platform/shell/sdlbackend.h"
#include "platform/win32/debug.h"
#include "platform/win32/window.h"

namespace
{
namespace fs = std::filesystem;

// Matches the 320 by 240 window that Open creates, windowed and without multisampling. Open builds
// CQRVGraphics with it, so change both sizes together.
class CBenchSettings : public CGraphicsSettings
{
public:
  CBenchSettings()
  {
    SetFullscreen(false);
    SetSize(CPoint<int>(320, 240));
    _nMultisampling = 0;
  }
};

// The sample game running VAR with its interface, and the test layout's widgets.
struct SRunningGame
{
  // Built with an empty event handler. Open installs its address, so it has to live as long as the
  // window layer may use it; the static in Game() keeps it until exit.
  Halvik::CSdlWindowBackend backend{std::function<void(const SDL_Event&)>()};
  fs::path folder;
  CBenchSettings graphicsSettings;
  CGUISettings guiSettings;
  CQRVGraphics* graphics = nullptr;
  CQRVGui* gui = nullptr;
  CSettings* settings = nullptr;
  CQRVApplication* application = nullptr;
  CInGameIdler* idler = nullptr;
  CFixedWindow* probe = nullptr;

  // Runs once, from Game(). An early return leaves the later pointers null, and the benchmarks
  // test those pointers instead of a result: idler is set only once the game has launched, and
  // probe only when every step before it went through.
  bool Open()
  {
    // A writable array, since mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/tooltipbenchXXXXXX";
    folder = mkdtemp(pattern);
    fs::copy(fs::path(PROJECT_SOURCE_DIR) / "data", folder / "data", fs::copy_options::recursive);
    // The relative "interface/..." names below resolve against the copy from here on.
    // PROJECT_SOURCE_DIR has to be absolute, because the defaults file and the test layout are
    // named through it after this change of folder.
    fs::current_path(folder / "data");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
      return false;
    Halvik::setLayerLogPath((folder / "qldx.txt").c_str());
    Halvik::Prefs::me().setDefaultsFilename(PROJECT_SOURCE_DIR "/platform/d3d9/defaults.plist");
    Halvik::InstallWindowBackend(&backend);
    // The existing system instance goes before its replacement is set; the rest of the setup runs
    // on the new one.
    CSystem::Destroy();
    CSystem::SetInstance(new CMSWIN_DX_System);
    CLogger::SetInstance(new CNullLogger);
    CDirectorySettings::Init();
    CBlob tables;
    if (JoinLocalisationTables(tables) > 0)
      CTextDatabase::InitFromBlob(tables, STextFormatCondition::ENGLISH);
    InitOrders();
    Windows::HWND window = Windows::CreateWindowExA(0, "bench", "Tooltips", Windows::WS_VISIBLE, 0, 0, 320, 240, nullptr,
                                                    nullptr, nullptr, nullptr);
    if (window == nullptr)
      return false;
    graphics = new CQRVGraphics(window, graphicsSettings);
    // Fonts and sprites are read before InitGraphics, and the graphics are complete before the
    // CQRVGui built on them reads its layouts.
    for (char const* file : {"interface/bitmapfonts.gfx", "interface/gallery.gfx", "interface/ingame.gfx"})
    {
      CReader reader(new CTextLexer(CString(file)), "UNNAMED_SESSION");
      graphics->Read(reader);
    }
    graphics->InitGraphics();
    gui = new CQRVGui(*graphics, guiSettings);
    std::string const layout = PROJECT_SOURCE_DIR "/tests/game/ingame/fixtures/tooltips.gui";
    // The game's own layouts come first and the test layout last, all before InitGUI. The test
    // layout is named by its full path, as it is not in the copied data folder.
    for (char const* file : {"interface/gallery.gui", "interface/dialogs.gui", "interface/ingame.gui", layout.c_str()})
    {
      CReader reader(new CTextLexer(CString(file)), "UNNAMED_SESSION");
      gui->Read(reader);
    }
    gui->InitGUI();
    settings = new CSettings;
    application = new CQRVApplication(nullptr, *settings);
    LoadDefines();
    application->LoadDatabases();
    application->ResetGame(true);
    // The country tag comes from the country database, so LoadDatabases has to run before this
    // launch.
    CString error;
    if (!LaunchGame(*application, CQRVDate(CString("1500.1.1")), CCountryDataBase::AccessInstance()->GetTag(CString("VAR")),
                    1, error))
      return false;
    CMultiplayerConfiguration configuration;
    idler = new CInGameIdler(*graphics, *gui, *application, false, configuration);
    idler->RestoreDeviceObjects();
    probe = gui->CreateFixedWindow(CString("tooltip_probe"), idler->GetSet());
    // Set after the launch and the idler's construction, so neither of them runs under it, while
    // every benchmark does.
    CRandom::SetForBidden(true);
    return probe != nullptr;
  }
};

// Two statics in this order: the game is constructed, then opened a single time. A failed Open is
// not tried again; later calls return the same half-filled object and print the message once more,
// so callers have to check the pointers they use.
SRunningGame& Game()
{
  static SRunningGame game;
  static bool const open = game.Open();
  if (!open)
    std::fprintf(stderr, "no running game (no display?)\n");
  return game;
}

void BM_WidgetThroughBothHalves(benchmark::State& state)
{
  SRunningGame& game = Game();
  // One null test below covers both a game that failed to open and a layout without this button.
  CGuiObject* widget = game.probe != nullptr ? game.probe->GetButton(CString("no_such_row")) : nullptr;
  if (widget == nullptr)
  {
    state.SkipWithError("no widget");
    return;
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(game.idler->GetInterfaceToolTip(widget));
}
BENCHMARK(BM_WidgetThroughBothHalves)->Unit(benchmark::kMicrosecond);

void BM_ManpowerForecastOf500Units(benchmark::State& state)
{
  SRunningGame& game = Game();
  // A set idler means LaunchGame succeeded, so the player's country can be used below. The probe
  // window is not needed here.
  if (game.idler == nullptr)
  {
    state.SkipWithError("no game");
    return;
  }
  CCountry& player = *CCurrentGameState::AccessInstance().GetPlayer().GetCountry();
  CUnitList& units = *player.GetUnits();
  CUnit* army = nullptr;
  // Keeps the first army and passes over navies. The loop finishes before anything is appended, so
  // the list does not change while it is walked.
  for (CUnit* unit : units)
    if (army == nullptr && unit->IsArmy())
      army = unit;
  if (army == nullptr)
  {
    state.SkipWithError("no army");
    return;
  }
  // The count before padding, which tells the clean-up where to stop. With 12 units of its own the
  // player gets 488 further entries, all pointing to the same army.
  int const own = units.GetSize();
  while (units.GetSize() < 500)
    units.Append(army);
  for (auto _ : state)
    benchmark::DoNotOptimize(tooltips::ForecastManpower(player));
  // The added entries sit at the tail, so removing from there until the old count is reached
  // leaves the player's own units in their order. The library may call this function several
  // times, and later benchmarks use the same country, so the padding must not stay.
  while (units.GetSize() > own)
    units.RemoveTail();
  state.counters["units"] = 500;
}
BENCHMARK(BM_ManpowerForecastOf500Units)->Unit(benchmark::kMicrosecond);

// Takes the same path as BM_WidgetThroughBothHalves, but with a widget named for the manpower row.
// The player's unit list has its own length here, not the padded one.
void BM_ManpowerTooltip(benchmark::State& state)
{
  SRunningGame& game = Game();
  CGuiObject* widget = game.probe != nullptr ? game.probe->GetButton(CString("icon_manpower")) : nullptr;
  if (widget == nullptr)
  {
    state.SkipWithError("no widget");
    return;
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(game.idler->GetInterfaceToolTip(widget));
}
BENCHMARK(BM_ManpowerTooltip)->Unit(benchmark::kMicrosecond);

// The player's first regiment, its id written as the widget's scope with the separators given,
// and the widget; null when the game, the widget or a regiment is missing.
CGuiObject* SubUnitWidget(char const* name, char const* prefix, char separator, CSubUnit** regiment)
{
  SRunningGame& game = Game();
  CGuiObject* widget = game.probe != nullptr ? game.probe->GetButton(CString(name)) : nullptr;
  *regiment = nullptr;
  if (widget == nullptr)
    return nullptr;
  // Walks the units in list order and their sub-units in turn, keeping the first regiment; the
  // null test stops later ones from replacing it.
  for (CUnit* unit : *CCurrentGameState::AccessInstance().GetPlayer().GetCountry()->GetUnits())
    for (CSubUnit* subUnit : *unit)
      if (*regiment == nullptr && subUnit->IsRegiment())
        *regiment = subUnit;
  if (*regiment == nullptr)
    return nullptr;
  CID const id = (*regiment)->GetID();
  // For an id of type 4 and number 12, an empty prefix with '_' gives "4_12", and "regiment." with
  // '.' gives "regiment.4.12". The first to_string makes the sum a std::string, so the separator
  // is appended as a character.
  std::string const scope = prefix + std::to_string(id.GetType()) + separator + std::to_string(id.GetNumber());
  widget->SetScope(CString(scope.c_str()));
  return widget;
}

void BM_RegimentEntry(benchmark::State& state)
{
  CSubUnit* regiment = nullptr;
  CGuiObject* widget = SubUnitWidget("subunit_entry", "", '_', &regiment);
  if (widget == nullptr)
  {
    state.SkipWithError("no widget or regiment");
    return;
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(Game().idler->GetInterfaceToolTip(widget));
}

// Needs the regiment as well as the widget, because the line depends on a last target that has to
// be set before timing starts.
void BM_BattleMarkerLine(benchmark::State& state)
{
  CSubUnit* regiment = nullptr;
  CGuiObject* widget = SubUnitWidget("counter", "regiment.", '.', &regiment);
  if (widget == nullptr)
  {
    state.SkipWithError("no widget or regiment");
    return;
  }
  // The regiment stands in as its own last foe: the line names whoever it is.
  regiment->SetLastTarget(regiment);
  for (auto _ : state)
    benchmark::DoNotOptimize(Game().idler->GetInterfaceToolTip(widget));
  // Cleared so that the regiment does not go on pointing to itself in the shared game after this
  // run.
  regiment->SetLastTarget(nullptr);
}
BENCHMARK(BM_RegimentEntry)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleMarkerLine)->Unit(benchmark::kMicrosecond);
}  // namespace

// The game is opened by the first benchmark body that calls Game(), so listing the benchmarks
// starts no game.
BENCHMARK_MAIN();
