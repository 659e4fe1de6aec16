#pragma once
// The keyboard device. The window procedure hands it the key-down (256) and character (258)
// messages it passes to the idler (Refresh with the message), which mark the code pressed and
// held; the current idler polls it once at the end of its frame (Refresh()), which forgets the
// frame's presses and asks the platform which keys are still held. Key codes are the Win32
// virtual-key codes the messages carry (16 Shift, 17 Control); a character message marks its
// character's code, which the poll then checks as a virtual key.
//
// CKeyBoard is the interface with its two observables (nothing notifies them: observers can
// only attach and detach), CWindowsKeyBoard the desktop device and CNullKeyBoard the null
// system's, which answers false everywhere.

#include "engine/foundation/array.h"
#include "engine/foundation/observer.h"
#include "engine/foundation/string.h"
#include "engine/frame/inputevent.h"
#include "platform/win32/types.h"

class CKeyPressedObserver
{
public:
  virtual ~CKeyPressedObserver() = default;
  virtual void OnKeyPressed(unsigned int key) = 0;
};
class CKeyReleasedObserver
{
public:
  virtual ~CKeyReleasedObserver() = default;
  virtual void OnKeyReleased(unsigned int key) = 0;
};

class CKeyPressedClassObservable;
class CKeyReleasedClassObservable;

class CKeyPressedObservable : public CObservable<CKeyPressedObserver, CKeyPressedClassObservable>
{
public:
  explicit CKeyPressedObservable(bool counted) : CObservable(counted) {}
};
class CKeyReleasedObservable
  : public CObservable<CKeyReleasedObserver, CKeyReleasedClassObservable>
{
public:
  explicit CKeyReleasedObservable(bool counted) : CObservable(counted) {}
};

class CKeyBoard : public CKeyPressedObservable, public CKeyReleasedObservable
{
public:
  static constexpr unsigned int KEY_COUNT = 256;

  CKeyBoard();
  ~CKeyBoard() override;

  using CKeyPressedObservable::Attach;
  using CKeyPressedObservable::Detach;
  using CKeyReleasedObservable::Attach;
  using CKeyReleasedObservable::Detach;

  // End-of-frame poll: forgets this frame's presses, keeps only the keys still held.
  virtual bool Refresh() = 0;
  // One window message (key down 256, character 258).
  virtual bool Refresh(int message, int wParam, int lParam) = 0;
  // Pressed since the last poll; the flag is not used.
  virtual bool IsKeyPressed(unsigned int key, bool) = 0;
  virtual bool IsKeyPressed(unsigned int key) = 0;
  virtual bool IsKeyDown(unsigned int key) = 0;
  virtual bool IsShiftDown() = 0;
  virtual bool IsControlDown() = 0;
  // Keys pressed since the last poll; always empty here.
  virtual CArray<unsigned int> GetLastPressed() = 0;
  // The key event a shortcut name stands for ("ESCAPE", "F1", "x" ...).
  virtual CKeyEvent GetEventFromName(CString const& name) = 0;

  // Makes the null system hand out null keyboards (see CNullSystem::SetNullFactories).
  static void RegisterNullFactory();

protected:
  CArray<unsigned int> m_KeyCodes;  // empty, never filled
};

class CNullKeyBoard : public CKeyBoard
{
public:
  bool Refresh() override { return false; }
  bool Refresh(int, int, int) override { return false; }
  bool IsKeyPressed(unsigned int, bool) override { return false; }
  bool IsKeyPressed(unsigned int) override { return false; }
  bool IsKeyDown(unsigned int) override { return false; }
  bool IsShiftDown() override { return false; }
  bool IsControlDown() override { return false; }
  CArray<unsigned int> GetLastPressed() override { return CArray<unsigned int>(); }
  CKeyEvent GetEventFromName(CString const&) override { return CKeyEvent(); }
};

// The desktop keyboard: two tables of 256 flags by key code, fed by messages and polled
// through the Win32 layer's GetAsyncKeyState.
class CWindowsKeyBoard : public CKeyBoard
{
public:
  // The window is not used.
  explicit CWindowsKeyBoard(Windows::HWND window);

  bool Refresh() override;
  bool Refresh(int message, int wParam, int lParam) override;
  bool IsKeyPressed(unsigned int key, bool) override { return IsKeyPressed(key); }
  bool IsKeyPressed(unsigned int key) override { return key < KEY_COUNT && m_bPressed[key]; }
  bool IsKeyDown(unsigned int key) override { return key < KEY_COUNT && m_bDown[key]; }
  bool IsShiftDown() override { return m_bDown[16]; }
  bool IsControlDown() override { return m_bDown[17]; }
  CArray<unsigned int> GetLastPressed() override { return CArray<unsigned int>(); }
  CKeyEvent GetEventFromName(CString const& name) override;

private:
  bool m_bDown[KEY_COUNT];     // the key is held
  bool m_bPressed[KEY_COUNT];  // the key was pressed since the last poll
};
