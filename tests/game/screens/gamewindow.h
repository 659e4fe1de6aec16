/*
 * Sets up process-wide services, builds graphics, interface and application on a real window in
 * that order, and takes it all down again. Open must succeed before MakeIdler is called, because
 * the idler borrows the objects Open made; Close then ends their life. The system, logger, text
 * database and window backend are shared by the whole process, so keep one window open at a time.
 * The clocks, the mouse and the graphics settings are small replacements for engine interfaces,
 * with fixed values or values the caller writes directly.
 */
#pragma once
// A window of its own with the game's graphics, interface and databases, for the screens'
// tests and benchmarks: the current folder is a game data folder; the window reads the drawn
// types and layout files named, then the databases of that folder. The window idler over the
// launched game's session stands still in time and answers no tooltips.
#include <SDL2/SDL.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "engine/foundation/blob.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/loggers.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textdatabase.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/clock.h"
#include "engine/frame/directorysettings.h"
#include "engine/frame/graphicssettings.h"
#include "engine/frame/guisettings.h"
#include "engine/frame/mouse.h"
#include "engine/frame/platformsystem.h"
#include "engine/frame/settings.h"
#include "engine/frame/startupservices.h"
#include "engine/graphics/displaywindow.h"
#include "engine/session/commandfactory.h"
#include "game/app/qrvapplication.h"
#include "game/ingame/qrvgui.h"
#include "game/ingame/qrvwindowidler.h"
#include "game/rules/ruledatabases.h"
#include "game/state/commandinit.h"
#include "game/worldmap/qrvgraphics.h"
#include "platform/d3d9/prefs.h"
#include "platform/shell/sdlbackend.h"
#include "platform/win32/debug.h"
#include "platform/win32/window.h"

namespace gamewindow
{
// Reports itself as running while its time stays at 0.0, so code that measures elapsed time
// through it gets zero.
class CStillClock : public CClock
{
public:
  void Start() override {}
  void Stop() override {}
  void Pause() override {}
  void Resume() override {}
  double GetTime() override { return 0.0; }
  bool IsRunning() override { return true; }
};

// A system clock the test or benchmark steps.
class CSteppedClock : public CClock
{
public:
  // Start, Stop, Pause and Resume do nothing: time moves only when the caller writes `now`, and a
  // pause does not hold it back.
  void Start() override {}
  void Stop() override {}
  void Pause() override {}
  void Resume() override {}
  double GetTime() override { return now; }
  bool IsRunning() override { return true; }
  // Returned unchanged by GetTime: after `now = 10.2` the clock reads 10.2 until the next write.
  double now = 0.0;
};

// A mouse whose place and left button the test sets.
class CPointerMouse : public CNullMouse
{
public:
  bool IsPressedLeft() override { return left; }
  CPoint<int> GetAbsPos() override { return at; }
  CPoint<int> at{0, 0};
  bool left = false;
};

class CWindowSettings : public CGraphicsSettings
{
public:
  CWindowSettings(int width, int height)
  {
    SetFullscreen(false);
    SetSize(CPoint<int>(width, height));
    _nMultisampling = 0;
  }
};

// The window idler over the application's session.
class CStillIdler : public CQRVWindowIdler
{
public:
  // Graphics and application are kept as references, so the idler must be destroyed before
  // SGameWindow::Close frees them.
  CStillIdler(CQRVGui& gui, CGraphics& graphics, CQRVApplication& application, int width, int height)
    : CQRVWindowIdler(gui), m_Graphics(graphics), m_Application(application), m_Window(CVector2<int>(width, height))
  {
  }
  // Asks the application on every call instead of keeping the pointer, so a session that changes
  // after the idler was made is still followed.
  CSession* GetSession() override { return m_Application.GetSession(); }
  CGraphicsSet& GetSet() override { return m_Set; }
  CGraphics* GetGraphics() override { return &m_Graphics; }
  CToolTip GetCurrentTooltip() override { return CToolTip(); }
  CClock* GetClock() override { return &m_Clock; }
  CDisplayWindow* GetDisplayWindow() override { return &m_Window; }
  CToolTip GetInterfaceToolTip(CGuiObject*) override { return CToolTip(); }

private:
  CGraphics& m_Graphics;
  CQRVApplication& m_Application;
  CGraphicsSet m_Set;
  CStillClock m_Clock;
  CDisplayWindow m_Window;
};

// No destructor calls Close, so the owner must call it to undo the process-wide setup; the smart
// pointers alone release only the objects.
struct SGameWindow
{
  // False without a display or when a layout file does not read (its errors in `error`).
  bool Open(char const* title, char const* logPath, int w, int h, std::initializer_list<char const*> drawnTypes,
            std::initializer_list<char const*> layouts)
  {
    width = w;
    height = h;
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
      return false;
    Halvik::setLayerLogPath(logPath);
    Halvik::Prefs::me().setDefaultsFilename(PROJECT_SOURCE_DIR "/platform/d3d9/defaults.plist");
    Halvik::Prefs::me().setUserPreferencesFilename("/nonexistent/no-such-preferences.plist");
    Halvik::InstallWindowBackend(&Backend());
    CSystem::Destroy();
    CSystem::SetInstance(new CMSWIN_DX_System);
    CLogger::SetInstance(new CNullLogger);
    CDirectorySettings::Init();
    CBlob tables;
    // The text database is filled only when the join returns more than zero.
    if (JoinLocalisationTables(tables) > 0)
      CTextDatabase::InitFromBlob(tables, STextFormatCondition::ENGLISH);
    InitOrders();
    window = Windows::CreateWindowExA(0, "test", title, Windows::WS_VISIBLE, 0, 0, width, height, nullptr, nullptr,
                                      nullptr, nullptr);
    if (window == nullptr)
      return false;
    graphicsSettings = std::make_unique<CWindowSettings>(width, height);
    graphics = std::make_unique<CQRVGraphics>(window, *graphicsSettings);
    for (char const* file : drawnTypes)
    {
      CReader reader(new CTextLexer(CString(file)), "UNNAMED_SESSION");
      graphics->Read(reader);
    }
    // Runs once all drawn types are read, and before the interface is built on these graphics.
    graphics->InitGraphics();
    gui = std::make_unique<CQRVGui>(*graphics, guiSettings);
    for (char const* file : layouts)
    {
      CReader reader(new CTextLexer(CString(file)), "UNNAMED_SESSION");
      gui->Read(reader);
      // The first layout with errors ends Open, leaving `settings` and `application` null; `error`
      // then holds the file name, a colon and the reader's messages.
      if (!reader.IsOk())
      {
        error = std::string(file) + ": " + reader.GetErrors().GetStdString();
        return false;
      }
    }
    gui->InitGUI();
    settings = std::make_unique<CSettings>();
    application = std::make_unique<CQRVApplication>(nullptr, *settings);
    LoadDefines();
    application->LoadDatabases();
    return true;
  }
  void Close()
  {
    // Users go before what they were built on: application before its settings, interface before
    // graphics, graphics before their settings and window.
    application.reset();
    settings.reset();
    gui.reset();
    graphics.reset();
    graphicsSettings.reset();
    // The handle is still null when Open stopped before or at window creation.
    if (window != nullptr)
      Windows::DestroyWindow(window);
    window = nullptr;
    Halvik::InstallWindowBackend(nullptr);
    DeInitOrders();
    CDirectorySettings::Deinit();
    CLexer::DestroyTokens();
    CTextDatabase::SetInstance(nullptr);
    CLogger::SetInstance(nullptr);
  }
  std::unique_ptr<CStillIdler> MakeIdler() const
  {
    // Dereferences all three pointers, so it needs an Open that returned true; the size is the one
    // given to Open.
    return std::make_unique<CStillIdler>(*gui, *graphics, *application, width, height);
  }
  static Halvik::CSdlWindowBackend& Backend()
  {
    // A function-local static, built on first use and shared by every SGameWindow, so the pointer
    // installed in Open stays valid after the struct is gone.
    static Halvik::CSdlWindowBackend backend{std::function<void(const SDL_Event&)>()};
    return backend;
  }

  int width = 0, height = 0;
  Windows::HWND window = nullptr;
  std::unique_ptr<CWindowSettings> graphicsSettings;
  std::unique_ptr<CQRVGraphics> graphics;
  // Declared ahead of `gui`, which is built with it, so that member destruction removes the
  // interface first.
  CGUISettings guiSettings;
  std::unique_ptr<CQRVGui> gui;
  std::unique_ptr<CSettings> settings;
  std::unique_ptr<CQRVApplication> application;
  std::string error;
};
} // namespace gamewindow
