/*
 * Takes the game from its command line through start, frame ticks and shutdown, with a shell
 * running in between. GameMain parses the options and fixes the paths, then gives control to
 * ShellMain; gameMainEntryPoint builds the application, gameMainTick advances it and
 * gameMainShutdown takes it down. The data folder and launch options must be filled in before the
 * entry point reads them. The application pointer links the later stages: it is null until the
 * application is built and again after shutdown.
 */
#include "game/app/gamemain.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "engine/foundation/exception.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/mathtables.h"
#include "engine/foundation/programusage.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textdatabase.h"
#include "engine/frame/directorysettings.h"
#include "engine/frame/graphicssettings.h"
#include "engine/frame/platformsystem.h"
#include "engine/frame/settings.h"
#include "engine/frame/startupservices.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/graphicsprobe.h"
#include "engine/session/commandfactory.h"
#include "game/app/loadpages.h"
#include "game/app/qrvapplication.h"
#include "game/app/startupsettings.h"
#include "game/rules/gamelog.h"
#include "game/state/commandinit.h"
#include "platform/d3d9/prefs.h"
#include "platform/shell/gamehooks.h"
#include "platform/shell/settingsdialog.h"
#include "platform/shell/shellmain.h"
#include "platform/win32/messagequeue.h"
#include "platform/win32/path.h"
#include "platform/win32/window.h"

#ifndef GAME_DEFAULT_FOLDER
// A build may define another folder. A relative one is resolved by GameMain against the directory
// the program was started in.
#define GAME_DEFAULT_FOLDER "data"
#endif
#ifndef GAME_PREFERENCES
#define GAME_PREFERENCES ""
#endif

namespace
{
// The game's log categories register their names as the program's statics are made; the
// program names them here so that the linker keeps them.
CLogCategory* volatile g_GameLogCategories[] = {&GameSetup, &GameAI, &GameGame, &GameError, &GameMemory, &GameTiming};

CApplication* _pApplication = nullptr;
// Owned here: made by WinMain, lent to CGraphicsSettings and deleted in gameMainShutdown.
CD3dGraphicsProbe* _pProbe = nullptr;
// Absolute, because WinMain enters it after the working directory has changed.
std::string g_DataFolder;
SLaunchOptions g_LaunchOptions;

void Box(char const* text, char const* caption)
{
  Windows::MessageBoxA(nullptr, text, caption, Windows::MB_ICONEXCLAMATION);
}

// A fatal start: the process ends at once with the status, without the shut-down sequence.
[[noreturn]] void EndProcess(int status)
{
  std::fflush(stdout);
  SDL_Quit();
  // std::exit runs static destructors and atexit handlers but does not unwind the stack, so the
  // callers' local objects are not destroyed.
  std::exit(status);
}

void ReportAndEnd(CString const& text, char const* caption)
{
  // Logged before the box, so the text is on record while the box is up.
  Log(__FILE__, __LINE__, LogCategory::GAME_ERROR) << text << std::endl;
  Box(text.GetCharPtr(), caption);
  EndProcess(1);
}

// The localisation tables joined into the text database of the settings' language.
void LoadLocalisation()
{
  // The time logged at the end covers both the joining of the tables and the building of the
  // database.
  double const start = CSystem::AccessInstance()->GetTime();
  CBlob joined;
  try
  {
    // Failures come in two grades: the callback below reports a single table and the join goes on,
    // while a CFileException that escapes the join ends the program.
    Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "Blobing files" << std::endl;
    // A table that cannot be read is told and left out; the game goes on with the others.
    JoinLocalisationTables(joined, [](CString const& table) {
      Log(__FILE__, __LINE__, LogCategory::GAME_ERROR) << "Localisation table " << table << " cannot be read; left out"
                                                       << std::endl;
    });
  }
  catch (CFileException const& exception)
  {
    Log(__FILE__, __LINE__, LogCategory::GAME_ERROR) << "File exception: " << exception.GetInfo() << std::endl;
    Box(exception.GetInfo().GetCharPtr(), "Error!");
    EndProcess(1);
  }
  // Catches the case where every table was left out, before the database is built from an empty
  // blob.
  if (joined.GetSize() == 0)
  {
    Log(__FILE__, __LINE__, LogCategory::GAME_ERROR) << "No localisation table could be read" << std::endl;
    Box("The game can't find a localisation table in the localisation folder of 'QRV Data Files'. Confirm that the "
        "game bundle is complete and launched from the correct folder.",
        "Error");
    EndProcess(1);
  }
  Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "Init Text Database" << std::endl;
  // The language comes from the settings, so WinMain must load them before it calls this function.
  CTextDatabase::InitFromBlob(joined, CSettings::AccessInstance()->GetGUISettings().GetLanguage());
  Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "Text Database Done" << std::endl;
  Log(__FILE__, __LINE__, LogCategory::TIMING)
      << "Loading text.csv took " << (CSystem::AccessInstance()->GetTime() - start) << " seconds..." << std::endl;
}

// The application's start: the hardware checks, Init and PreRun. Anything thrown stops the
// start with its message and status 1: the loop never runs over a half-loaded game.
void InitApplication(CQRVApplication& application)
{
  // One try block covers the checks, Init and PreRun. Handlers are tried from top to bottom, so a
  // handler for a base class must stay below those for classes derived from it.
  try
  {
    CGraphicsSettings& graphics = CSettings::AccessInstance()->GetGraphicsSettings();
    int const megabytes = graphics.GetVideoMemory();
    // No result of this check stops the start: low memory brings a warning box, and an unknown
    // amount is just logged.
    switch (CheckVideoMemory(megabytes))
    {
    case EVideoMemoryCheck::UNKNOWN:
      Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE)
          << "The renderer does not tell its video memory; no check." << std::endl;
      break;
    case EVideoMemoryCheck::LOW:
      Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE)
          << "ERROR, 64MB of video memory is required, you have " << megabytes << "." << std::endl;
      Box("64MB of video memory is required to run this game!\n However the game will start but this may cause "
          "instability and reduced graphics preformance.",
          "Warning");
      break;
    case EVideoMemoryCheck::ENOUGH:
      break;
    }
    // Unlike low video memory, too old a pixel shader version ends the program with status 1.
    if (!IsPixelShaderVersionEnough(graphics.GetPixelShaderVersion()))
    {
      Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE)
          << "ERROR, this game require PixelShader 2.0 or higher to run." << std::endl;
      Box("This game require PixelShader 2.0 or higher to run.", "Error");
      EndProcess(1);
    }
    Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "Init Application..." << std::endl;
    application.Init();
    Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "Run Application..." << std::endl;
    application.PreRun();
  }
  catch (CD3DException const& exception)
  {
    ReportAndEnd(CString("D3D exception:\n") + exception.GetInfo(), "Error!");
  }
  catch (CException const& exception)
  {
    ReportAndEnd(CString("CException: ") + exception.GetInfo(), "Error!");
  }
  catch (CGraphicsDeviceError const& error)
  {
    ReportAndEnd(CString("D3D exception:\n") + error.GetMessage(), "Error!");
  }
  catch (std::exception const& exception)
  {
    ReportAndEnd(CString("Standard library exception: ") + CString(exception.what()), "Error!");
  }
  catch (...)
  {
    // There is no exception object to read a message from here, so a fixed text takes its place;
    // the end is the same as in ReportAndEnd.
    Log(__FILE__, __LINE__, LogCategory::GAME_ERROR) << "Unknown exception!" << std::endl;
    Box("Unknown exception!", "Programming error!");
    EndProcess(1);
  }
}

// Every option of the game program, one line each (`grandstrategy --help`).
SProgramUsage const kGameUsage{
    "grandstrategy",
    {"grandstrategy [options] [data folder]"},
    {{"--new-game", "Y.M.D TAG", "start a new game on the date as the country, skipping the menu"},
     {"--load", "FILE TAG", "play a saved game (relative to the data folder) as the country"},
     {"--speed", "S", "run at speed 0-4 from the first frame"},
     {"--frames", "N", "quit with status 0 after N frames"},
     {"--screenshot", "FILE", "write the last frame as a TGA"},
     {"--save", "FILE", "write a saved game before the quit of --frames"},
     {"--positions", "", "print the player's units' and the provinces' screen places after the first frame"},
     {"--dialog", "TAG", "open a request dialog with the country on the first frame (repeatable)"},
     {"--message", "TYPE", "send the player a message of the type on the first frame (repeatable)"},
     {"--console", "LINE", "type the line into the developer console on the first frame (repeatable)"},
     {"--script", "FILE", "post the file's dated orders on their days"},
     {"--until", "Y.M.D", "pause once the game's date reaches the day"},
     {"--trace", "", "print a line per selection change, map mode and order"},
     {"--frame-times", "", "print each frame's times"},
     {"--nudge", "[TAG]", "run the map-object nudge tool in place of the game"},
     {"--host", "PORT", "host a network game on 127.0.0.1 (with --new-game and --players)"},
     {"--players", "N", "the players a hosted game waits for, the host included"},
     {"--join", "PORT", "join the network game on 127.0.0.1 at the port (with --new-game and --name)"},
     {"--name", "NAME", "the player's name in a network game"},
     {"--bind", "ADDRESS", "the address a hosted game listens on in place of every interface"},
     {"--scan-network", "PREFIX", "the network the multiplayer page's scan probes"},
     {"--help", "", "print this and exit"}}};

int WinMain()
{
  // The shell left the working directory in the user's folder; the game reads its data folder.
  std::error_code error;
  // The error_code overload reports a failure without throwing. The loggers are not installed yet,
  // so the message goes to stderr.
  std::filesystem::current_path(g_DataFolder, error);
  if (error)
  {
    std::fprintf(stderr, "grandstrategy: cannot enter the data folder %s\n", g_DataFolder.c_str());
    EndProcess(1);
  }

  CMath::Init();
  // Must come before the next line, which already reads the clock through it; the application is
  // later built on the same object.
  CSystem::SetInstance(new CMSWIN_DX_System);
  CQRVApplication::MarkProgramStart(CSystem::AccessInstance()->GetTime());
  // The logs go to the user's folder: the data folder may be read-only or shared.
  InstallStartupLoggers();
  Log(__FILE__, __LINE__, LogCategory::MEMORY) << "Not compiled with _DEBUG. Memory usage info will be limited."
                                               << std::endl;
  // Paired with TotalCleanup, the last step of gameMainShutdown.
  CReferenceObject::TotalInit(0, 1);
  // Paired with DeInitOrders, which runs in gameMainShutdown and also when the application cannot
  // be created.
  InitOrders();

  CSettings* settings = CSettings::AccessInstance();
  bool const showDialog = QLDXCheckShowSettingsDialog();
  Halvik::TWindowBackend* backend = Halvik::GetWindowBackend();
  // Without a window backend this is false, and showDialog alone decides.
  bool const optionHeld = backend != nullptr && (backend->GetCurrentKeyModifiers() & 0x0800) != 0;
  if (showDialog || optionHeld)
  {
    // A false result ends the program with status 0, so the caller sees a normal end and not a
    // failed start.
    if (!RunStartupSettingsDialog(*settings, [](bool* windowed, int* language) {
          return QLDXShowSettingsDialog(windowed, language);
        }))
      EndProcess(0);
  }

  // The real load, which also examines the display and the device.
  _pProbe = new CD3dGraphicsProbe;
  // The probe must be in place before LoadSettings, whose examination of the device depends on it.
  CGraphicsSettings::SetProbe(_pProbe);
  settings->LoadSettings(false);
  // The directory settings must exist before LoadMod is called on them below.
  CDirectorySettings::Init();
  CString const mod(gUsedMod);
  // __DATE__ and __TIME__ are fixed when this file is compiled, so a build that recompiles only
  // other files still logs the earlier time.
  Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "Qrv Version " << __DATE__ << " : " << __TIME__ << std::endl;
  if (!mod.IsEmpty())
  {
    // A mod that fails to load does not stop the start: the failure is logged, no active mod name
    // is set and the game goes on.
    if (CDirectorySettings::AccessInstance()->LoadMod(mod))
    {
      Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "\tMod: " << mod << std::endl;
      settings->SetActiveModName(mod);
    }
    else
      Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "\tFailed to load mod: " << mod << std::endl;
  }
  LoadLocalisation();

  Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "Creating application..." << std::endl;
  CQRVApplication* application = nullptr;
  try
  {
    // The constructor takes the system object and the loaded settings, so both must be ready by
    // now.
    application = new CQRVApplication(CSystem::AccessInstance(), *settings);
  }
  catch (...)
  {
    Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "Exception in creating application..." << std::endl;
    // _pApplication is still null here and EndProcess skips gameMainShutdown, so the orders are
    // released by hand.
    DeInitOrders();
    EndProcess(1);
  }
  _pApplication = application;
  // Handed over before InitApplication, so that Init and PreRun already run with the options in
  // place.
  application->SetLaunchOptions(g_LaunchOptions);
  InitApplication(*application);
  // Reached with a ready application: the failures handled above leave through EndProcess and do
  // not return a status.
  return 0;
}
} // namespace

// Nothing is set up at this stage; the start work waits for gameMainEntryPoint.
bool gameSystemInits()
{
  return true;
}

int gameMainEntryPoint()
{
  return WinMain();
}

bool gameMainTick()
{
  // False when there is no application or when MidRun reports the end.
  bool const running = _pApplication != nullptr && _pApplication->MidRun();
  // The first pass installs the first idler, the second draws its first frame: the load is over.
  static int s_nPasses = 0;
  // The count goes on past 2, so End is called on the second pass and not again on the third or
  // later.
  if (++s_nPasses == 2)
    LoadPages::End();
  return running;
}

// Takes the program down roughly in reverse of WinMain: the application goes first, then the
// services it was built on.
void gameMainShutdown()
{
  // Nothing is done if no application was built, and a second call stops here too, since the
  // pointer is cleared below.
  if (_pApplication == nullptr)
    return;
  // Runs while the application, the settings and the system object all still exist.
  _pApplication->PostRun();
  try
  {
    // An exception from the save is dropped here, so the teardown below still runs to its end.
    CSettings::AccessInstance()->SaveSettings();
  }
  catch (...)
  {
  }
  DeInitOrders();
  delete _pApplication;
  _pApplication = nullptr;
  // Withdrawn before the delete, so that CGraphicsSettings is not left with a pointer to a
  // destroyed probe.
  CGraphicsSettings::SetProbe(nullptr);
  delete _pProbe;
  _pProbe = nullptr;
  // Comes after the application is deleted, because the application was given this object when it
  // was made.
  CSystem::Destroy();
  RemoveStartupLoggers();
  CTextDatabase::SetInstance(nullptr);
  CLexer::DestroyTokens();
  CDirectorySettings::Deinit();
  CReferenceObject::TotalCleanup();
}

void gameSuspendedRender() {}

int getMaxVertexPrograms()
{
  return 20;
}

Windows::LRESULT gameWindProc(Windows::HWND window, Windows::UINT message, Windows::WPARAM wParam,
                              Windows::LPARAM lParam)
{
  return MsgProc(window, message, wParam, lParam);
}

// Settles everything that depends on the caller's working directory, then passes control to the
// shell. A status of 0 or more from the option check ends the program at once; a negative one
// means go on.
int GameMain(int argc, char** argv)
{
  (void)g_GameLogCategories[0];
  if (int const status = CheckProgramOptions(argc, argv, kGameUsage); status >= 0)
    return status;
  std::string folder, error;
  // Fills g_LaunchOptions, which WinMain later hands to the application, and the folder or the
  // error text.
  if (!g_LaunchOptions.Parse(argc, argv, folder, error))
    return ProgramUsageError(kGameUsage, error);
  // Resolved now because the shell changes the working directory: started in /games with the
  // folder "data", this gives /games/data, whatever the directory is later.
  g_DataFolder = std::filesystem::absolute(!folder.empty() ? folder : std::string(GAME_DEFAULT_FOLDER)).string();
  // A screenshot's name is the caller's, before the game enters its data folder.
  if (!g_LaunchOptions.screenshot.empty())
    g_LaunchOptions.screenshot = std::filesystem::absolute(g_LaunchOptions.screenshot).string();
  // The save and script names follow the same rule as the screenshot's. An empty name is left
  // alone, so it still reads as not given. The file of --load is not resolved here, as it is
  // relative to the data folder.
  if (!g_LaunchOptions.save.empty())
    g_LaunchOptions.save = std::filesystem::absolute(g_LaunchOptions.save).string();
  if (!g_LaunchOptions.script.empty())
    g_LaunchOptions.script = std::filesystem::absolute(g_LaunchOptions.script).string();
  Halvik::setDataFolderPath(g_DataFolder.c_str());
  // Ended by gameMainTick on its second pass.
  LoadPages::Begin();
  if (GAME_PREFERENCES[0] != 0)
    Halvik::Prefs::me().setDefaultsFilename(GAME_PREFERENCES);
  return ShellMain(argc, argv);
}
