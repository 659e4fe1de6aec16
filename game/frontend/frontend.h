#pragma once
// The idler that runs while no game is played: at start-up and after a game. It draws the world
// map in the front end's colours behind its pages with a camera and display window of its own,
// keeps one page current (the main menu first) and is the graphics owner of the map and the
// game state, so that setup commands reach the setup page. It ends by handing over to the
// running game (a launch), to the map-position nudge tool, or by quitting the program.
//
// Each frame: the base updateables, the screenshot key's request, the map refresh, the
// sessions, the input to the interface and the map, the tooltip, the hand-over or the current
// page's update, the camera, the province clicks for the page, the drawing and the main theme.

#include <memory>
#include <vector>

#include "engine/foundation/list.h"
#include "engine/frame/inputevent.h"
#include "engine/graphics/graphicsset.h"
#include "game/frontend/frontendcamera.h"
#include "game/frontend/frontendview.h"
#include "game/ingame/multiplayerconfiguration.h"
#include "game/ingame/qrvwindowidler.h"

class CClock;
class CDisplayWindow;
class CFixedWindow;
class CQRVApplication;
class CQRVCamera;
class CQRVGraphicalMap;
class CQRVGraphics;
template <class T>
class CButtonObserverGlue;

class CFrontEnd : public CQRVWindowIdler
{
public:
  // The music of the front end, looped.
  static constexpr char const* MAIN_THEME = "music\\conquistador_maintheme.mp3";
  // The map rendering option bits and mode while the front end draws the map.
  static constexpr unsigned int MAP_OPTIONS = 0xFF9A;
  static constexpr int MAP_MODE = 2;
  // What a refresh of the front end's map redraws: borders and visibility.
  static constexpr unsigned int MAP_UPDATE_FLAGS = 3;
  // Frames between two screenshots and frames the notice of one stays up.
  static constexpr int SCREENSHOT_COOLDOWN = 10;
  static constexpr int SCREENSHOT_NOTICE_FRAMES = 15;
  // The virtual key of the screenshot.
  static constexpr int SCREENSHOT_KEY = 122;

  // Knowledge refreshed, the camera over the map's middle (zoom locked), the graphics owner
  // of the map and the game state, game messages off.
  CFrontEnd(CQRVGraphics& graphics, CQRVGui& gui, CQRVApplication& application);
  ~CFrontEnd() override;
  CFrontEnd(CFrontEnd const&) = delete;
  CFrontEnd& operator=(CFrontEnd const&) = delete;

  void Idle() override;
  // Every human removed, the display window, the map in the front end's colours, the
  // background window with the version and all pages (the main menu shown), the main theme.
  void RestoreDeviceObjects() override;
  void FreeDeviceObjects() override;
  void QueueInput(CInputEvent const& event) override { m_InputQueue.Append(event); }

  CGraphicsSet& GetSet() override { return m_Set; }
  CGraphics* GetGraphics() override;
  CSession* GetSession() override;
  void ChangeSession(CSession* session);
  CToolTip GetCurrentTooltip() override;
  CClock* GetClock() override { return m_pClock.get(); }
  CDisplayWindow* GetDisplayWindow() override { return m_pDisplayWindow; }
  CToolTip GetInterfaceToolTip(CGuiObject* object) override;
  CCountryTag GetPlayer() const override { return CCountryTag(); }
  void CenterToProvince(CProvince const* province) const override;
  void PreformeGameStart() override { m_bGameStart = true; }
  void DoQuit() { EndGame(); }
  bool IsFrontend() const override { return true; }
  void ApplyBookmark(CBookmark const& bookmark) override;
  void ClearBookmark() override;
  void AddSave(CBlob* save) override;
  void NotifyLoadStart() override;
  // The setup page's map: the front end's colours again after a new start date.
  void UseFrontendMapColours() override;

  CQRVGraphicalMap* GetGraphicalMap();
  CQRVCamera& GetCamera() { return *m_pCamera; }
  CQRVApplication* GetSuper() const { return &m_Application; }

  // Page switching: the current page hidden, the new one initialised and shown.
  void ChangeState(CFrontEndView::EViewState state);
  void ResetScreen(CFrontEndView::EViewState state);
  void ShowBackground();
  void HideBackground();
  // The next frame hands over to the running game (it wins over the nudge tool).
  void LaunchGame() { m_bLaunch = true; }
  void Nudge() { m_bNudge = true; }
  bool ReadyForGameStart() const { return m_bGameStart; }
  CMultiplayerConfiguration& GetMultiplayerConfiguration() { return m_Configuration; }
  void SetMultiplayerConfiguration(CMultiplayerConfiguration const& configuration) { m_Configuration = configuration; }
  // The main menu's buttons disabled, the music stopped, and the program quits.
  void EndGame();

  // Steps of the frame.
  void HandleScreenshot();
  void UpdateStuff();
  void Render();

  CFrontEndView::EViewState GetViewState() const { return m_eState; }
  CFrontEndView* GetPage(CFrontEndView::EViewState state) const;
  CFixedWindow* GetBackground() const { return m_pBackground; }
  CFixedWindow* GetMainMenu() const;
  bool IsLaunching() const { return m_bLaunch; }
  bool IsQuitting() const { return m_bQuit; }
  bool IsScreenshotRequested() const { return m_bScreenshotRequested; }
  void RequestScreenshot() { m_bScreenshotRequested = true; }
  // The file name the last screenshot went to (empty before the first).
  CString const& GetLastScreenshot() const { return m_LastScreenshot; }
  // Frames left before the next screenshot, and frames the notice still shows.
  static int GetScreenshotCooldown() { return s_nCounter; }
  static int GetScreenshotNoticeFrames() { return s_nScreenshotCounter; }
  static void ResetScreenshotCounters() { s_nCounter = s_nScreenshotCounter = 0; }
  int GetFramesDrawn() const { return m_nFramesDrawn; }

private:
  void BuildPages();
  // The camera over the wanted map position at the menu's height, or over the map centred
  // where the screen would show ground beyond a small map there.
  void ViewMap(CVector2<float> const& wanted);
  void RefreshMap();
  void HandleFrameInput(float timeStep);
  void PlayMusic();
  // "frontend: ..." lines on stdout for the window tests.
  void Report();

  static int s_nCounter;
  static int s_nScreenshotCounter;

  CMultiplayerConfiguration m_Configuration;
  std::unique_ptr<CButtonObserverGlue<CFrontEnd>> m_pExitGlue;
  bool m_bScreenshotRequested = false;
  bool m_bScreenshotAttempted = false;
  CQRVGraphics& m_Graphics;
  CQRVApplication& m_Application;
  CGraphicsSet m_Set;
  CDisplayWindow* m_pDisplayWindow = nullptr;  // the graphics'
  std::unique_ptr<CClock> m_pClock;
  std::unique_ptr<CQRVCamera> m_pCamera;
  int m_nScreenSizeVersion = 0;  // the graphics' size version the map's view follows
  // The view ViewMap chose, and the ground the screen shows at its height.
  SFrontEndView m_CentredView;
  SGroundSpan m_CentredGround;
  CList<CInputEvent> m_InputQueue;
  CFixedWindow* m_pBackground = nullptr;       // the interface's
  std::vector<std::unique_ptr<CFrontEndView>> m_Pages;
  CFrontEndView::EViewState m_eState = CFrontEndView::VIEW_MAINMENU;
  bool m_bGameStart = false;
  bool m_bLaunch = false;
  bool m_bNudge = false;
  float m_fLastIdleTime = 0.0f;
  bool m_bMediaActive = false;
  bool m_bQuit = false;
  CString m_LastScreenshot;
  int m_nFramesDrawn = 0;
  int m_nFrames = 0;
  CFrontEndView::EViewState m_eReportedState = CFrontEndView::VIEW_EMPTY;
  CVector3<float> m_ReportedCamera{-1.0f, -1.0f, -1.0f};
};
