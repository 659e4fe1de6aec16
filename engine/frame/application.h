#pragma once
// The engine's application frame: one object that owns the program's window, the mouse and
// keyboard devices and the current idler, and runs one pass of the main loop each time the
// desktop shell asks (MidRun). Everything the user sees and does between two passes happens
// inside the current idler; the frame itself knows nothing of the game. A pass sleeps while
// the graphics device is lost (100 ms) or the window inactive (50 ms), pumps every queued
// window message into the window procedure (MsgProc), which turns mouse and key messages into
// device updates and input events for the idler, keeps the effect and music volumes in step
// with the settings, updates sound, calls the idler and, when another idler was requested,
// swaps it in at the very end of the pass, so an idler may replace itself from its own Idle.
//
// The game derives its application from this class; start-up constructs it (which creates the
// window), calls Init and PreRun, the shell calls MidRun until it answers false, and shut-down
// calls PostRun.

#include <memory>

#include "engine/foundation/observer.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"
#include "engine/frame/version.h"
#include "platform/win32/types.h"

class CGraphicsSettings;
class CGUISettings;
class CIdler;
class CKeyBoard;
class CMouse;
class CSystem;
class CSystemSettings;

class CApplicationObserver
{
public:
  virtual ~CApplicationObserver() = default;
  // The application is shutting down.
  virtual void OnApplicationEnd() = 0;
};

class CApplicationClassObservable;

class CApplicationObservable
  : public CObservable<CApplicationObserver, CApplicationClassObservable>
{
public:
  // Tells every observer, first attached to last.
  void NotifyApplicationEnd();
};

// What the frame asks of the graphics device object each pass. The graphics layer, which
// stands above this one, implements it and tells the frame where to find its one object.
class TGraphicsDeviceState
{
public:
  virtual ~TGraphicsDeviceState() = default;
  // False while the device is lost and not yet reset.
  virtual bool IsDeviceOK() const = 0;
  // The back buffer's size, which the mouse is read in; 0 x 0 when not known.
  virtual CPoint<int> GetBackBufferSize() const { return CPoint<int>(0, 0); }
};

// The game's window procedure: forwards to the application that receives window messages.
Windows::LRESULT MsgProc(Windows::HWND window, Windows::UINT message, Windows::WPARAM wParam,
                         Windows::LPARAM lParam);

class CApplication : public CPersistent, public CApplicationObservable
{
public:
  using WindowProcedure = Windows::LRESULT (*)(Windows::HWND, Windows::UINT, Windows::WPARAM,
                                               Windows::LPARAM);
  // The Win32 window class record, kept in the object; no class is registered with it.
  struct SWindowClass
  {
    Windows::UINT cbSize;
    Windows::UINT style;
    WindowProcedure lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    Windows::HINSTANCE hInstance;
    Windows::HICON hIcon;
    Windows::HCURSOR hCursor;
    void* hbrBackground;
    char const* lpszMenuName;
    char const* lpszClassName;
    Windows::HICON hIconSm;
  };

  // Builds both versions from the version text, installs a null idler, null devices and
  // creates the window (InitPostRead). The system (null: the installed one) and the
  // settings are not owned and outlive the application.
  CApplication(CSystem* system, CSystemSettings& settings, CString const& name,
               CString const& version);
  ~CApplication() override;
  CApplication(CApplication const&) = delete;
  CApplication& operator=(CApplication const&) = delete;

  // The application is never written.
  void Write(CWriter& writer) override;
  // The key "name" sets the name; every other key is skipped.
  void ReadMember(CReader& reader, int token) override;
  // Creates the window for the name and the graphics settings.
  void InitPostRead() override;
  // Shows the window and creates the real devices from the system.
  virtual void Init();
  // Called by PreRun; does nothing here.
  virtual void OnStart() {}

  // The last step of start-up.
  void PreRun();
  // One main-loop pass; false when the loop must end.
  bool MidRun();
  // The first step of shut-down: frees the idler's device objects and tells the observers.
  void PostRun();

  // The window procedure of the window.
  Windows::LRESULT MsgProc(Windows::HWND window, Windows::UINT message, Windows::WPARAM wParam,
                           Windows::LPARAM lParam);

  // Takes the idler as the one to install at the end of the next pass; an idler requested
  // earlier and not yet installed is deleted.
  void SetIdler(std::unique_ptr<CIdler> idler);

  Windows::HWND GetHandle() const { return m_hWindow; }
  CMouse* AccessMouse() { return m_pMouse; }
  CKeyBoard* AccessKeyBoard() { return m_pKeyBoard; }
  CSystemSettings& AccessSystemSettings() { return *m_pSettings; }
  CGraphicsSettings& AccessGraphicsSettings();
  CGUISettings& AccessGUISettings();
  // The window size of the graphics settings, pixels.
  CPoint<int> GetSize() const;
  bool IsFullScreen() const;
  CString const& GetName() const { return m_Name; }
  bool IsActive() const { return m_bActive; }
  // The data version, into which the game accumulates its data checksum.
  CVersion& AccessVersion() { return m_Version; }
  CVersion const& GetSecondVersion() const { return m_SecondVersion; }
  SWindowClass const& GetWindowClass() const { return m_WindowClass; }

  // Where the frame finds the graphics device object: a function the graphics layer
  // installs, asked whenever the cached object is empty. Installing clears the cache.
  static void SetGraphicsSource(TGraphicsDeviceState* (*source)());

protected:
  CVersion m_Version;                  // the data version; the data checksum goes into it
  CVersion m_SecondVersion;            // Init replaces it with "Qrv 1.1", data 667, build 668
  CIdler* m_pIdler;                    // the current idler, owned, never null
  bool m_bIdlerChangePending;          // SetIdler was called; the swap comes at the pass's end
  CString m_Name;                      // window class name and title
  SWindowClass m_WindowClass;
  Windows::HWND m_hWindow;             // null until the window is created
  CSystem* m_pSystem;                  // not owned
  CIdler* m_pPendingIdler;             // owned; null when no change is pending
  CMouse* m_pMouse;                    // owned; a null mouse until Init
  CKeyBoard* m_pKeyBoard;              // owned; a null keyboard until Init
  CSystemSettings* m_pSettings;        // not owned
  bool m_bQuit;                        // the quit message has been seen
  bool m_bActive;                      // the window is the active window
  float m_fOldSound;                   // the effect volume last applied; -1 before the first
  float m_fOldMusic;                   // the music volume last applied; -1 before the first

  static TGraphicsDeviceState* _pGraphics;               // cached; cleared by PreRun
  static TGraphicsDeviceState* (*_pfnGraphicsSource)();  // installed by the graphics layer

private:
  void QueueMouseEvent(Windows::UINT message, Windows::WPARAM wParam, Windows::LPARAM lParam,
                       int type, int button);
};

// The application that receives window messages; set when its window is created.
extern CApplication* _pApplicationInstance;
