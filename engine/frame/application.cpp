#include "engine/frame/application.h"

#include <thread>

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/frame/graphicssettings.h"
#include "engine/frame/idler.h"
#include "engine/frame/inputevent.h"
#include "engine/frame/keyboard.h"
#include "engine/frame/mouse.h"
#include "engine/frame/music.h"
#include "engine/frame/sound.h"
#include "engine/frame/systemsettings.h"
#include "platform/win32/debug.h"
#include "platform/win32/messagequeue.h"
#include "platform/win32/time.h"
#include "platform/win32/window.h"

CApplication* _pApplicationInstance = nullptr;

TGraphicsDeviceState* CApplication::_pGraphics = nullptr;
TGraphicsDeviceState* (*CApplication::_pfnGraphicsSource)() = nullptr;

namespace {
// The mouse event of a button message 513..521 (or its window-frame twin 161..169): the type
// cycles press, release, double click, the button left, right, middle.
void MouseEventOf(Windows::UINT message, int& type, int& button)
{
  const int offset = static_cast<int>(message >= Windows::WM_LBUTTONDOWN
                                          ? message - Windows::WM_LBUTTONDOWN
                                          : message - Windows::WM_NCLBUTTONDOWN);
  type = CInputEvent::MOUSE_DOWN + offset % 3;
  button = CInputEvent::MOUSE_LEFT + offset / 3;
}
}  // namespace

void CApplicationObservable::NotifyApplicationEnd()
{
  NotifyObservers([](CApplicationObserver* observer) { observer->OnApplicationEnd(); });
}

Windows::LRESULT MsgProc(Windows::HWND window, Windows::UINT message, Windows::WPARAM wParam,
                         Windows::LPARAM lParam)
{
  if (!_pApplicationInstance) return Windows::DefWindowProcA(window, message, wParam, lParam);
  return _pApplicationInstance->MsgProc(window, message, wParam, lParam);
}

CApplication::CApplication(CSystem* system, CSystemSettings& settings, CString const& name,
                           CString const& version)
  : m_Version(version),
    m_SecondVersion(version),
    m_pIdler(new CNullIdler),
    m_bIdlerChangePending(false),
    m_Name(name),
    m_WindowClass{},
    m_hWindow(nullptr),
    m_pSystem(system ? system : CSystem::AccessInstance()),
    m_pPendingIdler(nullptr),
    m_pMouse(new CNullMouse),
    m_pKeyBoard(new CNullKeyBoard),
    m_pSettings(&settings),
    m_bQuit(false),
    m_bActive(true),
    m_fOldSound(-1.0f),
    m_fOldMusic(-1.0f)
{
  CApplication::InitPostRead();
}

CApplication::~CApplication()
{
  if (m_hWindow) Windows::DestroyWindow(m_hWindow);
  m_hWindow = nullptr;
  delete m_pKeyBoard;
  delete m_pMouse;
  delete m_pPendingIdler;
  delete m_pIdler;
  if (_pApplicationInstance == this) _pApplicationInstance = nullptr;
}

void CApplication::Write(CWriter&) {}

void CApplication::ReadMember(CReader& reader, int token)
{
  if (token == KW_name)
    reader.Read(m_Name);
  else
    reader.SkipToken();
}

void CApplication::InitPostRead()
{
  _pApplicationInstance = this;
  Windows::HINSTANCE instance = Windows::GetModuleHandleA(nullptr);

  m_WindowClass = SWindowClass{};
  m_WindowClass.cbSize = 48;
  m_WindowClass.style = Windows::CS_DBLCLKS | Windows::CS_CLASSDC;
  m_WindowClass.lpfnWndProc = ::MsgProc;
  m_WindowClass.hInstance = instance;
  m_WindowClass.lpszClassName = m_Name.GetCharPtr();

  // A second reading of the name replaces the window rather than leaving the first behind.
  if (m_hWindow) Windows::DestroyWindow(m_hWindow);
  m_hWindow = nullptr;

  CGraphicsSettings& graphics = AccessGraphicsSettings();
  const CPoint<int> size = graphics.GetSize();
  if (graphics.IsFullscreen())
  {
    m_hWindow = Windows::CreateWindowExA(
      0, m_Name.GetCharPtr(), m_Name.GetCharPtr(), Windows::WS_POPUP | Windows::WS_VISIBLE, 0, 0,
      size.x + 2 * Windows::GetSystemMetrics(7), size.y + Windows::GetSystemMetrics(4) + 8,
      nullptr, nullptr, instance, nullptr);
  }
  else
  {
    Windows::RECT rect{30, 30, size.x + 30, size.y + 30};
    Windows::AdjustWindowRect(&rect, Windows::WS_OVERLAPPEDWINDOW, Windows::FALSE_);
    m_hWindow = Windows::CreateWindowExA(0, m_Name.GetCharPtr(), m_Name.GetCharPtr(),
                                         Windows::WS_OVERLAPPEDWINDOW, rect.left, rect.top,
                                         rect.right - rect.left, rect.bottom - rect.top,
                                         Windows::GetDesktopWindow(), nullptr, instance, nullptr);
  }
  Windows::ShowCursor(Windows::FALSE_);
}

void CApplication::Init()
{
  Windows::ShowWindow(m_hWindow, Windows::SW_SHOWDEFAULT);
  Windows::UpdateWindow(m_hWindow);

  if (CKeyBoard* keyboard = m_pSystem->CreateKeyBoard())
  {
    delete m_pKeyBoard;
    m_pKeyBoard = keyboard;
  }
  if (CMouse* mouse = m_pSystem->CreateMouse(m_hWindow, IsFullScreen()))
  {
    delete m_pMouse;
    m_pMouse = mouse;
  }
  m_pMouse->SetAbsolutePosition(CPoint<int>(0, 0));
  m_pMouse->SetConstraint(GetSize());

  m_SecondVersion = CVersion(CString("Qrv 1.1"));
  m_SecondVersion.SetDataValue(667);
  m_SecondVersion.SetExecutableValue(668);
}

void CApplication::PreRun()
{
  Windows::UpdateWindow(m_hWindow);
  OnStart();
  _pGraphics = nullptr;
}

bool CApplication::MidRun()
{
  // 1. Slow down while the device is lost or the window inactive; otherwise just yield.
  if (!_pGraphics && _pfnGraphicsSource) _pGraphics = _pfnGraphicsSource();
  if (_pGraphics && !_pGraphics->IsDeviceOK())
    Windows::Sleep(100);
  else if (!m_bActive)
    Windows::Sleep(50);
  else
  {
    Windows::Sleep(0);
    std::this_thread::yield();
  }

  // 2. Every queued window message goes through the window procedure.
  // The queue hands out the quit message in posting order, not after everything else as a
  // Win32 queue does, so input that arrives behind it (the key-up of the key that quit, say)
  // must not hide it: any quit message taken in the pass counts.
  Windows::MSG message{};
  bool quitTaken = false;
  while (Windows::PeekMessageA(&message, nullptr, 0, 0, Windows::PM_REMOVE))
  {
    if (message.message == Windows::WM_QUIT) quitTaken = true;
    Windows::TranslateMessage(&message);
    Windows::DispatchMessageA(&message);
  }

  // 3. The quit message ends the loop before sound and idler.
  if (quitTaken)
  {
    m_bQuit = true;
    return false;
  }

  // 4. Volumes reach the players only when they change.
  const float master = m_pSettings->GetMasterVolume() * 0.01f;
  const float effects = m_pSettings->GetEffectsVolume() * 0.01f * master;
  const float music = m_pSettings->GetMusicVolume() * 0.01f * master;
  if (effects != m_fOldSound) CSound::AccessInstance()->Volume(effects);
  if (music != m_fOldMusic) CMusic::AccessInstance()->SetVolume(music);
  m_fOldSound = effects;
  m_fOldMusic = music;

  // 5. Sound's own frame.
  CSound::AccessInstance()->Update(static_cast<float>(m_pSystem->GetTime()));

  // 6. The mouse speed setting (0 to 100) as a sensitivity of 1 to 5, truncated. The mouse
  // reaches every pixel of the back buffer, whatever size the screen gave it.
  m_pMouse->SetSensitivity(static_cast<int>(m_pSettings->GetMouseSpeed() * 0.01 * 4 + 1));
  if (_pGraphics)
    if (CPoint<int> const screen = _pGraphics->GetBackBufferSize(); screen.x > 0 && screen.y > 0)
      m_pMouse->SetConstraint(screen);

  // 7. The frame of the current idler.
  m_pIdler->Idle();

  // 8. A requested idler replaces the current one only now, after its frame.
  if (m_bIdlerChangePending)
  {
    m_pIdler->FreeDeviceObjects();
    delete m_pIdler;
    m_pIdler = m_pPendingIdler ? m_pPendingIdler : new CNullIdler;
    m_pPendingIdler = nullptr;
    m_bIdlerChangePending = false;
    m_pIdler->InitInput(m_pMouse, m_pKeyBoard);
    m_pIdler->RestoreDeviceObjects();
    m_pIdler->PostGraphicsInit();
  }

  return !m_bQuit;
}

void CApplication::PostRun()
{
  m_pIdler->FreeDeviceObjects();
  NotifyApplicationEnd();
}

void CApplication::QueueMouseEvent(Windows::UINT message, Windows::WPARAM wParam,
                                   Windows::LPARAM lParam, int type, int button)
{
  m_pMouse->Refresh(static_cast<int>(message), static_cast<int>(wParam), static_cast<int>(lParam));
  m_pIdler->QueueInput(CInputEvent(m_pMouse, static_cast<CInputEvent::EMouseEventType>(type),
                                   static_cast<CInputEvent::EMouseButton>(button)));
}

Windows::LRESULT CApplication::MsgProc(Windows::HWND window, Windows::UINT message,
                                       Windows::WPARAM wParam, Windows::LPARAM lParam)
{
  if ((message >= Windows::WM_LBUTTONDOWN && message <= Windows::WM_MBUTTONDBLCLK) ||
      (message >= Windows::WM_NCLBUTTONDOWN && message <= Windows::WM_NCMBUTTONDBLCLK))
  {
    int type = 0, button = 0;
    MouseEventOf(message, type, button);
    QueueMouseEvent(message, wParam, lParam, type, button);
    return 0;
  }
  switch (message)
  {
  case Windows::WM_DESTROY:
    Windows::PostQuitMessage(0);
    return 0;
  case Windows::WM_ACTIVATE:
    // 0 inactive, 1 and 2 active (by click or otherwise); a minimised window's higher
    // values leave the flag as it was.
    if (wParam == 0)
      m_bActive = false;
    else if (wParam == 1 || wParam == 2)
      m_bActive = true;
    return Windows::DefWindowProcA(window, message, wParam, lParam);
  case Windows::WM_ACTIVATEAPP:
  case Windows::WM_SETCURSOR:
    m_pMouse->SetCursor(m_pMouse->GetCursor());
    return 0;
  case Windows::WM_MOUSEWHEEL:
    QueueMouseEvent(message, wParam, lParam, CInputEvent::MOUSE_DOWN, CInputEvent::MOUSE_WHEEL);
    return 0;
  case Windows::WM_KEYDOWN:
  {
    // Only navigation, editing, function and modifier keys, or any key with Control held;
    // every other key arrives as its character.
    const CKeyEvent key(static_cast<int>(wParam), Windows::WM_KEYDOWN);
    if (CInputEvent::IsSpecialKey(key) || m_pKeyBoard->IsControlDown())
    {
      m_pIdler->QueueInput(CInputEvent(key));
      m_pKeyBoard->Refresh(static_cast<int>(message), static_cast<int>(wParam),
                           static_cast<int>(lParam));
    }
    return 0;
  }
  case Windows::WM_CHAR:
  {
    if (m_pKeyBoard->IsControlDown()) return 0;
    const CKeyEvent key(static_cast<int>(wParam), Windows::WM_CHAR);
    if (CInputEvent::IsSpecialKey(key)) return 0;
    m_pIdler->QueueInput(CInputEvent(key));
    m_pKeyBoard->Refresh(static_cast<int>(message), static_cast<int>(wParam),
                         static_cast<int>(lParam));
    return 0;
  }
  default:
    return Windows::DefWindowProcA(window, message, wParam, lParam);
  }
}

void CApplication::SetIdler(std::unique_ptr<CIdler> idler)
{
  delete m_pPendingIdler;
  m_pPendingIdler = idler.release();
  m_bIdlerChangePending = true;
}

CGraphicsSettings& CApplication::AccessGraphicsSettings()
{
  return m_pSettings->GetGraphicsSettings();
}

CGUISettings& CApplication::AccessGUISettings()
{
  return m_pSettings->GetGUISettings();
}

CPoint<int> CApplication::GetSize() const
{
  return m_pSettings->GetGraphicsSettings().GetSize();
}

bool CApplication::IsFullScreen() const
{
  return m_pSettings->GetGraphicsSettings().IsFullscreen();
}

void CApplication::SetGraphicsSource(TGraphicsDeviceState* (*source)())
{
  _pfnGraphicsSource = source;
  _pGraphics = nullptr;
}
