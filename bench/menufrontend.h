/*
 * Builds the window, graphics, GUI, application and front end in dependency order, lends them out
 * for timing, and takes them down again. Besides its own members, Open changes process-wide state:
 * the working directory, the system, logger and text singletons, and the installed window backend.
 * The accessors and Frame dereference the objects Open made without a check, so they may be used
 * only between an Open that returned true and Close. No destructor calls Close, so the owner must
 * do it for the working directory and the temporary folder to be put back.
 */
#pragma once
// The front end over a small window of its own (run under xvfb-run) on a copy of the sample
// data, its multiplayer page open, for the benchmarks of the menu's frames. Made once per
// program; a frame is the application's update and the shown page's.
#include <SDL2/SDL.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>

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
#include "engine/frame/mouse.h"
#include "engine/frame/platformsystem.h"
#include "engine/frame/settings.h"
#include "engine/frame/startupservices.h"
#include "engine/frame/version.h"
#include "engine/session/commandfactory.h"
#include "game/app/qrvapplication.h"
#include "game/frontend/frontend.h"
#include "game/frontend/frontendstate.h"
#include "game/frontend/multiplayermenuview.h"
#include "game/ingame/qrvgui.h"
#include "game/rules/ruledatabases.h"
#include "game/state/commandinit.h"
#include "game/worldmap/qrvgraphics.h"
#include "platform/d3d9/prefs.h"
#include "platform/shell/sdlbackend.h"
#include "platform/win32/debug.h"
#include "platform/win32/window.h"

class CMenuFrontEnd
{
public:
  // False when there is no display or the interface does not load.
  bool Open()
  {
    namespace fs = std::filesystem;
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/menubenchXXXXXX";
    m_Folder = mkdtemp(pattern);
    fs::copy(fs::path(PROJECT_SOURCE_DIR) / "data", m_Folder / "data", fs::copy_options::recursive);
    m_Previous = fs::current_path();
    // The interface files below are named by relative paths, which resolve inside the copied data
    // folder from here on.
    fs::current_path(m_Folder / "data");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
      return false;
    Halvik::setLayerLogPath(BENCH_BINARY_DIR "/menubench-layer.txt");
    Halvik::Prefs::me().setDefaultsFilename(PROJECT_SOURCE_DIR "/platform/d3d9/defaults.plist");
    Halvik::Prefs::me().setUserPreferencesFilename(BENCH_BINARY_DIR "/no-such-preferences.plist");
    Halvik::InstallWindowBackend(&m_Backend);
    CSystem::Destroy();
    CSystem::SetInstance(new CMSWIN_DX_System);
    CLogger::SetInstance(new CNullLogger);
    CDirectorySettings::Init();
    CBlob tables;
    if (JoinLocalisationTables(tables) > 0)
      CTextDatabase::InitFromBlob(tables, STextFormatCondition::ENGLISH);
    InitOrders();
    m_Window = Windows::CreateWindowExA(0, "bench", "Menu benchmark", Windows::WS_VISIBLE, 0, 0, WIDTH, HEIGHT, nullptr,
                                        nullptr, nullptr, nullptr);
    if (m_Window == nullptr)
      return false;
    m_pGraphicsSettings = std::make_unique<CWindowSettings>();
    m_pGraphics = std::make_unique<CQRVGraphics>(m_Window, *m_pGraphicsSettings);
    // The graphics definitions are read before InitGraphics, and the GUI is built only afterwards
    // because it takes a reference to the graphics.
    for (char const* file : {"interface/bitmapfonts.gfx", "interface/gallery.gfx", "interface/ingame.gfx",
                             "interface/frontend.gfx", "interface/map.gfx"})
    {
      CReader reader(new CTextLexer(CString(file)), "UNNAMED_SESSION");
      m_pGraphics->Read(reader);
    }
    m_pGraphics->InitGraphics();
    m_pGui = std::make_unique<CQRVGui>(*m_pGraphics, m_GuiSettings);
    for (char const* file : {"interface/dialogs.gui", "interface/ingame.gui", "interface/frontend.gui", "interface/outliner.gui"})
    {
      CReader reader(new CTextLexer(CString(file)), "UNNAMED_SESSION");
      m_pGui->Read(reader);
      if (!reader.IsOk())
        return false;
    }
    m_pGui->InitGUI();
    m_pSettings = std::make_unique<CSettings>();
    m_pApplication = std::make_unique<CQRVApplication>(nullptr, *m_pSettings);
    LoadDefines();
    m_pApplication->LoadDatabases();
    m_pApplication->ResetGame(true);
    // Set only after the databases are loaded and the game is reset, so the ban covers the frames
    // and not that set-up.
    CRandom::SetForBidden(true);
    CFrontEndView::SetState(CFrontEndView::LOBBY_SINGLEPLAYER);
    m_pFrontEnd = std::make_unique<CFrontEnd>(*m_pGraphics, *m_pGui, *m_pApplication);
    m_pFrontEnd->InitInput(&m_Mouse, nullptr);
    m_pFrontEnd->RestoreDeviceObjects();
    dynamic_cast<CFrontEndState*>(m_pFrontEnd->GetPage(CFrontEndView::VIEW_MAINMENU))->MultiPlayer();
    // Menu yields null if the page has another type, so true also means that later calls to Menu
    // can be dereferenced.
    return Menu() != nullptr;
  }

  // Everything made by Open, in reverse.
  void Close()
  {
    namespace fs = std::filesystem;
    // Open can return early with no front end, and Menu would then dereference a null pointer.
    if (m_pFrontEnd != nullptr)
    {
      Menu()->ResetSession();
      m_pFrontEnd->FreeDeviceObjects();
      m_pFrontEnd.reset();
      // The application outlives the front end by a moment, so its idler is cleared before it is
      // destroyed in turn.
      m_pApplication->SetIdler(nullptr);
    }
    // Each object goes before the one it was built on: the application before its settings, the
    // GUI before the graphics, the graphics before its settings and the window.
    m_pApplication.reset();
    m_pSettings.reset();
    m_pGui.reset();
    m_pGraphics.reset();
    m_pGraphicsSettings.reset();
    if (m_Window != nullptr)
      Windows::DestroyWindow(m_Window);
    Halvik::InstallWindowBackend(nullptr);
    DeInitOrders();
    CDirectorySettings::Deinit();
    CLexer::DestroyTokens();
    CTextDatabase::SetInstance(nullptr);
    CLogger::SetInstance(nullptr);
    // Empty unless Open got as far as changing the directory. Going back comes first, so the
    // process does not stand in the folder deleted next.
    if (!m_Previous.empty())
      fs::current_path(m_Previous);
    if (!m_Folder.empty())
      fs::remove_all(m_Folder);
  }

  CMultiplayerMenuView* Menu() const
  {
    return dynamic_cast<CMultiplayerMenuView*>(m_pFrontEnd->GetPage(CFrontEndView::VIEW_MULTIPLAYER));
  }
  CFrontEnd& FrontEnd() const { return *m_pFrontEnd; }
  CQRVApplication& Application() const { return *m_pApplication; }

  // The page is looked up by the view state after the application's update, so a view changed by
  // that update is already the one updated here.
  void Frame() const
  {
    m_pApplication->Update();
    m_pFrontEnd->GetPage(m_pFrontEnd->GetViewState())->Update();
  }

private:
  static constexpr int WIDTH = 320, HEIGHT = 240;

  // Windowed and with the same 320 by 240 size that Open gives the window, with multisampling at
  // 0.
  class CWindowSettings : public CGraphicsSettings
  {
  public:
    CWindowSettings()
    {
      SetFullscreen(false);
      SetSize(CPoint<int>(WIDTH, HEIGHT));
      _nMultisampling = 0;
    }
  };

  std::filesystem::path m_Folder, m_Previous;
  Halvik::CSdlWindowBackend m_Backend{std::function<void(const SDL_Event&)>()};
  Windows::HWND m_Window = nullptr;
  std::unique_ptr<CWindowSettings> m_pGraphicsSettings;
  std::unique_ptr<CQRVGraphics> m_pGraphics;
  CGUISettings m_GuiSettings;
  std::unique_ptr<CQRVGui> m_pGui;
  std::unique_ptr<CSettings> m_pSettings;
  std::unique_ptr<CQRVApplication> m_pApplication;
  // Declared before the front end, which receives its address in InitInput, so it is destroyed
  // after it.
  CNullMouse m_Mouse;
  std::unique_ptr<CFrontEnd> m_pFrontEnd;
};
