#pragma once
// The mouse device. Two roads feed it: the window procedure hands it every button and wheel
// message as it arrives (Refresh with the message), and the current idler polls it once at
// the start of its frame (Refresh()), which finds the movement since the last poll from the
// platform's pointer position, since movement is never taken from messages. In between, the
// game asks it for positions, wheel steps and buttons. The mouse also owns the table of
// cursors and shows one of them.
//
// CMouse is the interface with its five observables (button pressed, released, double click,
// moved, wheel) and the state fields the devices keep; CWindowsMouse is the desktop device
// over the Win32 layer and CNullMouse the null system's device, which does nothing.

#include <cstdint>

#include "engine/foundation/array.h"
#include "engine/foundation/observer.h"
#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"
#include "platform/win32/types.h"

class CClock;

// Observers of the mouse: one notification each. The button notifications pass three points,
// left, right, middle: the button that acted holds the position, the others (-1, -1).
class CMouseButtonPressedObserver
{
public:
  virtual ~CMouseButtonPressedObserver() = default;
  virtual void OnMouseButtonPressed(CPoint<int>* points) = 0;
};
class CMouseButtonReleasedObserver
{
public:
  virtual ~CMouseButtonReleasedObserver() = default;
  virtual void OnMouseButtonReleased(CPoint<int>* points) = 0;
};
class CMouseDoubleClickObserver
{
public:
  virtual ~CMouseDoubleClickObserver() = default;
  virtual void OnMouseDoubleClick(CPoint<int>* points) = 0;
};
class CMouseMovedObserver
{
public:
  virtual ~CMouseMovedObserver() = default;
  virtual void OnMouseMoved(CPoint<int> position) = 0;
};
class CMouseWheelObserver
{
public:
  virtual ~CMouseWheelObserver() = default;
  virtual void OnMouseWheel(int steps) = 0;
};

// The class-wide observables are never created; they exist as names only.
class CMouseButtonPressedClassObservable;
class CMouseButtonReleasedClassObservable;
class CMouseDoubleClickClassObservable;
class CMouseMovedClassObservable;
class CMouseWheelClassObservable;

class CMouseButtonPressedObservable
  : public CObservable<CMouseButtonPressedObserver, CMouseButtonPressedClassObservable>
{
public:
  void NotifyMouseButtonPressed(CPoint<int>* points);
};
class CMouseButtonReleasedObservable
  : public CObservable<CMouseButtonReleasedObserver, CMouseButtonReleasedClassObservable>
{
public:
  void NotifyMouseButtonReleased(CPoint<int>* points);
};
class CMouseDoubleClickObservable
  : public CObservable<CMouseDoubleClickObserver, CMouseDoubleClickClassObservable>
{
public:
  void NotifyMouseDoubleClick(CPoint<int>* points);
};
class CMouseMovedObservable : public CObservable<CMouseMovedObserver, CMouseMovedClassObservable>
{
public:
  void NotifyMouseMoved(CPoint<int> position);
};
class CMouseWheelObservable : public CObservable<CMouseWheelObserver, CMouseWheelClassObservable>
{
public:
  void NotifyMouseWheel(int steps);
};

class CMouse : public CMouseButtonPressedObservable,
               public CMouseButtonReleasedObservable,
               public CMouseDoubleClickObservable,
               public CMouseMovedObservable,
               public CMouseWheelObservable
{
public:
  // Indices into the device's cursor table; the game loads the first ten from its cursor
  // files in this order.
  enum MOUSE_CURSOR
  {
    CURSOR_NORMAL = 0,
    CURSOR_BUSY = 1,
    CURSOR_CANT_MOVE = 2,
    CURSOR_DRAGSELECT = 3,
    CURSOR_SELECTED = 4,
    CURSOR_NO_MOVE = 5,
    CURSOR_FRIENDLY_MOVE = 6,
    CURSOR_ATTACK_MOVE = 7,
    CURSOR_EMBARK = 8,
    CURSOR_EXPLORATION = 9,
  };
  static constexpr int MAX_CURSORS = 16;

  // The five observables start empty and the cursor at 0; three clocks come from the
  // installed system, so a system must be reachable.
  CMouse();
  ~CMouse() override;
  CMouse(CMouse const&) = delete;
  CMouse& operator=(CMouse const&) = delete;

  using CMouseButtonPressedObservable::Attach;
  using CMouseButtonPressedObservable::Detach;
  using CMouseButtonReleasedObservable::Attach;
  using CMouseButtonReleasedObservable::Detach;
  using CMouseDoubleClickObservable::Attach;
  using CMouseDoubleClickObservable::Detach;
  using CMouseMovedObservable::Attach;
  using CMouseMovedObservable::Detach;
  using CMouseWheelObservable::Attach;
  using CMouseWheelObservable::Detach;

  // Shows that cursor and records it; asking again for the one shown does nothing unless it
  // is 0.
  virtual void SetCursor(MOUSE_CURSOR cursor) = 0;
  virtual MOUSE_CURSOR GetCursor() const { return m_eCursor; }
  // Loads the cursor table by index from the files.
  virtual void LoadCursors(CArray<CString> const& files) = 0;
  // The per-frame poll; true when the position changed.
  virtual bool Refresh() = 0;
  // One window message; true when it was a button or wheel message.
  virtual bool Refresh(int message, int wParam, int lParam) = 0;
  // Stores 1 to 4, ignores other values.
  virtual void SetSensitivity(int sensitivity) = 0;
  // The factor of both wheel readings.
  virtual void SetWheelSensitivity(int sensitivity) = 0;
  virtual bool IsPressedRight() = 0;
  virtual bool IsPressedLeft() = 0;
  virtual bool IsPressedMiddle() = 0;
  // The tracked position, clamped; the pointer itself does not move.
  virtual void SetAbsolutePosition(CPoint<int> const& position) = 0;
  // The largest tracked position (the window's size).
  virtual void SetConstraint(CPoint<int> const& largest) = 0;
  // The movement found by the last poll, in pixels.
  virtual CPoint<int> GetRelPos() = 0;
  // The pointer position read from the platform at the call, in window pixels.
  virtual CPoint<int> GetAbsPos() = 0;
  // Accumulated and last wheel steps, times the wheel sensitivity.
  virtual int GetAbsMouseWheel() = 0;
  virtual int GetRelMouseWheel() = 0;
  // A button or wheel message came since the last poll.
  virtual bool KeyInput() const = 0;
  // Clamps the tracked position to 0..constraint.
  virtual void ConstrainPosToScreen() = 0;

  int GetSensitivity() const { return m_nSensitivity; }

  // Makes the null system hand out null mice (see CNullSystem::SetNullFactories).
  static void RegisterNullFactory();

protected:
  MOUSE_CURSOR m_eCursor;      // the cursor shown
  int32_t m_nRelX, m_nRelY;    // movement found by the last poll, pixels
  int32_t m_nRelWheel;         // wheel steps of the last wheel message, kept through one poll
  int32_t m_nAbsX, m_nAbsY;    // tracked position, window pixels, within the constraint
  int32_t m_nAbsWheel;         // running sum of wheel steps
  bool m_bLeft, m_bRight, m_bMiddle;  // buttons held
  CClock* m_pClocks[3];        // made at construction, owned; no operation reads them
  int32_t m_nSensitivity;      // 1..4 once set; 5 after construction
  int32_t m_nWheelSensitivity; // factor of the wheel readings
  int32_t m_nMaxX, m_nMaxY;    // the constraint
};

// The null system's mouse: nothing happens, every answer is 0 or false.
class CNullMouse : public CMouse
{
public:
  CNullMouse();

  void SetCursor(MOUSE_CURSOR) override {}
  void LoadCursors(CArray<CString> const&) override {}
  bool Refresh() override { return false; }
  bool Refresh(int, int, int) override { return false; }
  void SetSensitivity(int) override {}
  void SetWheelSensitivity(int) override {}
  bool IsPressedRight() override { return false; }
  bool IsPressedLeft() override { return false; }
  bool IsPressedMiddle() override { return false; }
  void SetAbsolutePosition(CPoint<int> const&) override {}
  void SetConstraint(CPoint<int> const&) override {}
  CPoint<int> GetRelPos() override { return CPoint<int>(0, 0); }
  CPoint<int> GetAbsPos() override { return CPoint<int>(0, 0); }
  int GetAbsMouseWheel() override { return 0; }
  int GetRelMouseWheel() override { return 0; }
  bool KeyInput() const override { return false; }
  void ConstrainPosToScreen() override {}
};

// The desktop mouse over the Win32 layer: messages 513 to 522, the pointer from
// GetCursorPos, cursors from cursor files.
class CWindowsMouse : public CMouse
{
public:
  // Window and full-screen flag are kept, not used; (x, y) is the tracked position and
  // (largestX, largestY) the constraint.
  CWindowsMouse(Windows::HWND window, bool fullScreen, int x, int y, int32_t largestX,
                int32_t largestY);
  // Releases the cursors loaded from files.
  ~CWindowsMouse() override;

  void SetCursor(MOUSE_CURSOR cursor) override;
  // Index i takes file i when there is one and it is not empty; a file that cannot be
  // loaded is logged and, like a missing name, gives the default arrow. Cursors loaded by an
  // earlier call are released.
  void LoadCursors(CArray<CString> const& files) override;
  bool Refresh() override;
  bool Refresh(int message, int wParam, int lParam) override;
  void SetSensitivity(int sensitivity) override;
  void SetWheelSensitivity(int sensitivity) override { m_nWheelSensitivity = sensitivity; }
  bool IsPressedRight() override { return m_bRight; }
  bool IsPressedLeft() override { return m_bLeft; }
  bool IsPressedMiddle() override { return m_bMiddle; }
  void SetAbsolutePosition(CPoint<int> const& position) override;
  void SetConstraint(CPoint<int> const& largest) override;
  CPoint<int> GetRelPos() override { return CPoint<int>(m_nRelX, m_nRelY); }
  CPoint<int> GetAbsPos() override;
  int GetAbsMouseWheel() override { return m_nAbsWheel * m_nWheelSensitivity; }
  int GetRelMouseWheel() override { return m_nRelWheel * m_nWheelSensitivity; }
  bool KeyInput() const override { return m_bKeyInput; }
  void ConstrainPosToScreen() override;

  Windows::HWND GetWindow() const { return m_hWindow; }
  bool IsFullScreen() const { return m_bFullScreen; }
  // The tracked position (what the last poll found, clamped).
  CPoint<int> GetTrackedPos() const { return CPoint<int>(m_nAbsX, m_nAbsY); }
  // The cursor handle of a table index, or null.
  Windows::HCURSOR GetCursorHandle(int index) const;

  // Wheel steps of a wheel delta: the magnitude times the single-precision value nearest
  // to 0.1, rounded up, in double precision, with the delta's sign (20 gives 3).
  static int WheelSteps(int delta);

private:
  void ReleaseCursors();

  bool m_bWheelMoved;   // a wheel message came since the last poll
  bool m_bKeyInput;     // a button or wheel message came since the last poll
  Windows::HWND m_hWindow;
  bool m_bFullScreen;
  Windows::HCURSOR m_Cursors[MAX_CURSORS];
  bool m_bLoaded[MAX_CURSORS];  // the cursor came from a file and is released with the mouse
};
