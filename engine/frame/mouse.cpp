/*
 * Turns mouse messages and cursor polling into device state and observer notifications. A message
 * updates the button flags or wheel steps at once and notifies its observers; the poll asks the
 * platform for the cursor, derives the relative movement and clamps the kept position to the
 * limits. Both work on the wheel fields, so the steps of a message last until polling expires
 * them. LoadCursors fills the cursor table that SetCursor shows from, and the destructor frees the
 * cursors loaded from files.
 */
#include "engine/frame/mouse.h"

#include <cmath>
#include <cstdlib>

#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/system.h"
#include "platform/win32/cursor.h"
#include "platform/win32/window.h"

void CMouseButtonPressedObservable::NotifyMouseButtonPressed(CPoint<int>* points)
{
  NotifyObservers([points](CMouseButtonPressedObserver* o) { o->OnMouseButtonPressed(points); });
}

void CMouseButtonReleasedObservable::NotifyMouseButtonReleased(CPoint<int>* points)
{
  NotifyObservers([points](CMouseButtonReleasedObserver* o) { o->OnMouseButtonReleased(points); });
}

void CMouseDoubleClickObservable::NotifyMouseDoubleClick(CPoint<int>* points)
{
  NotifyObservers([points](CMouseDoubleClickObserver* o) { o->OnMouseDoubleClick(points); });
}

void CMouseMovedObservable::NotifyMouseMoved(CPoint<int> position)
{
  NotifyObservers([position](CMouseMovedObserver* o) { o->OnMouseMoved(position); });
}

void CMouseWheelObservable::NotifyMouseWheel(int steps)
{
  NotifyObservers([steps](CMouseWheelObserver* o) { o->OnMouseWheel(steps); });
}

namespace {
CMouse* MakeNullMouse() { return new CNullMouse; }

// The null system hands out null mice in every program that links the mouse.
struct SNullMouseRegistration
{
  SNullMouseRegistration() { CMouse::RegisterNullFactory(); }
} gNullMouseRegistration;
}  // namespace

void CMouse::RegisterNullFactory()
{
  CNullSystem::SNullFactories factories;
  factories.pMouse = MakeNullMouse;
  CNullSystem::SetNullFactories(factories);
}

CMouse::CMouse()
  : m_eCursor(CURSOR_NORMAL),
    m_nRelX(0),
    m_nRelY(0),
    m_nRelWheel(0),
    m_nAbsX(0),
    m_nAbsY(0),
    m_nAbsWheel(0),
    m_bLeft(false),
    m_bRight(false),
    m_bMiddle(false),
    m_pClocks{},
    m_nSensitivity(5),
    m_nWheelSensitivity(1),
    m_nMaxX(0),
    m_nMaxY(0)
{
  // A system must exist before any mouse is built, since it supplies the clocks; the mouse owns
  // them and deletes them in its destructor.
  CSystem* system = CSystem::AccessInstance();
  for (CClock*& clock : m_pClocks) clock = system->CreateClock();
}

CMouse::~CMouse()
{
  for (CClock* clock : m_pClocks) delete clock;
}

CNullMouse::CNullMouse() = default;

CWindowsMouse::CWindowsMouse(Windows::HWND window, bool fullScreen, int x, int y,
                             int32_t largestX, int32_t largestY)
  : m_bWheelMoved(false),
    m_bKeyInput(false),
    m_hWindow(window),
    m_bFullScreen(fullScreen),
    m_Cursors{},
    m_bLoaded{}
{
  // These members belong to CMouse, so the initialiser list cannot name them; the values replace
  // those the base constructor set.
  m_nAbsX = x;
  m_nAbsY = y;
  m_nMaxX = largestX;
  m_nMaxY = largestY;
  m_nRelX = m_nRelY = 0;
  m_nRelWheel = m_nAbsWheel = 0;
  m_nSensitivity = 5;
  m_nWheelSensitivity = 1;
  m_bLeft = m_bRight = m_bMiddle = false;
}

CWindowsMouse::~CWindowsMouse()
{
  ReleaseCursors();
}

void CWindowsMouse::ReleaseCursors()
{
  // A file cursor is the layer's cursor object; deleting it also stops showing it.
  for (int i = 0; i < MAX_CURSORS; ++i)
  {
    if (m_bLoaded[i]) delete reinterpret_cast<QLDX_Cursor*>(m_Cursors[i]);
    m_Cursors[i] = nullptr;
    m_bLoaded[i] = false;
  }
}

void CWindowsMouse::SetCursor(MOUSE_CURSOR cursor)
{
  const int index = static_cast<int>(cursor);
  // The range test comes before the index is used or the cursor remembered, so a bad value changes
  // nothing.
  if (index < 0 || index >= MAX_CURSORS) return;
  // The arrow is applied again on every call: the desktop may have replaced it meanwhile.
  if (cursor == m_eCursor && cursor != CURSOR_NORMAL) return;
  m_eCursor = cursor;
  Windows::SetCursor(m_Cursors[index]);
}

void CWindowsMouse::LoadCursors(CArray<CString> const& files)
{
  // Frees the previous set first; overwriting the handles would lose the only record of the
  // cursors to delete.
  ReleaseCursors();
  for (int i = 0; i < MAX_CURSORS; ++i)
  {
    Windows::HCURSOR cursor = nullptr;
    // A slot past the end of the list or with an empty name is no error and gets the standard
    // arrow without a log entry.
    const bool named = i < files.GetSize() && !files[i].IsEmpty();
    if (named)
    {
      cursor = Windows::LoadCursorFromFileA(files[i].GetCharPtr());
      if (!cursor)
        Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE)
          << "Error loading cursor: " << files[i] << std::endl;
    }
    // Recorded before the arrow is substituted, so that ReleaseCursors deletes file cursors only
    // and leaves the shared system arrow alone.
    m_bLoaded[i] = cursor != nullptr;
    if (!cursor)
      cursor = Windows::LoadCursorA(nullptr, reinterpret_cast<char const*>(intptr_t{32512}));
    m_Cursors[i] = cursor;
  }
}

bool CWindowsMouse::Refresh()
{
  m_bKeyInput = false;
  Windows::POINT point{0, 0};
  Windows::GetCursorPos(&point);
  // Taken before the kept position is overwritten below: a move from 100 to 130 gives 30.
  m_nRelX = point.x - m_nAbsX;
  m_nRelY = point.y - m_nAbsY;
  bool moved = false;
  if (m_nRelX != 0 || m_nRelY != 0)
  {
    // Observers receive the position as the platform reports it, before the clamping.
    NotifyMouseMoved(CPoint<int>(point.x, point.y));
    moved = true;
  }
  m_nAbsX = point.x;
  m_nAbsY = point.y;
  ConstrainPosToScreen();
  // A wheel message stays visible as relative steps through exactly one poll.
  if (m_bWheelMoved)
    m_bWheelMoved = false;
  else
    m_nRelWheel = 0;
  return moved;
}

int CWindowsMouse::WheelSteps(int delta)
{
  // The factor is the float nearest to 0.1, widened: a delta of 20 gives 3 steps, not 2.
  const double factor = static_cast<double>(0.1f);
  // Rounding the absolute value up and restoring the sign afterwards treats both directions alike:
  // 120 gives slightly more than 12 and so 13 steps, and -120 gives -13.
  const int steps = static_cast<int>(std::ceil(std::abs(static_cast<double>(delta)) * factor));
  return delta < 0 ? -steps : steps;
}

bool CWindowsMouse::Refresh(int message, int wParam, int lParam)
{
  // The position is packed as x in the low 16 bits and y in the high 16: 0x00C80064 is x 100, y
  // 200.
  const uint32_t packed = static_cast<uint32_t>(lParam);
  const int x = static_cast<int>(packed & 0xFFFF);
  const int y = static_cast<int>(packed >> 16);
  // One slot for each button: left, right, middle. A slot left at (-1, -1) tells observers that
  // the message was not about that button. The array lives only for this call, so an observer must
  // copy what it wants to keep.
  CPoint<int> points[3] = {CPoint<int>(-1, -1), CPoint<int>(-1, -1), CPoint<int>(-1, -1)};
  const CPoint<int> at(x, y);
  switch (message)
  {
  case 513:
    m_bLeft = true;
    points[0] = at;
    NotifyMouseButtonPressed(points);
    break;
  case 514:
    m_bLeft = false;
    points[0] = at;
    NotifyMouseButtonReleased(points);
    break;
  case 515:
    points[0] = at;
    NotifyMouseDoubleClick(points);
    break;
  case 516:
    m_bRight = true;
    points[1] = at;
    NotifyMouseButtonPressed(points);
    break;
  case 517:
    m_bRight = false;
    points[1] = at;
    NotifyMouseButtonReleased(points);
    break;
  case 518:
    points[1] = at;
    NotifyMouseDoubleClick(points);
    break;
  case 519:
    m_bMiddle = true;
    points[2] = at;
    NotifyMouseButtonPressed(points);
    break;
  case 520:
    m_bMiddle = false;
    points[2] = at;
    NotifyMouseButtonReleased(points);
    break;
  case 521:
    points[2] = at;
    NotifyMouseDoubleClick(points);
    break;
  case 522:
  {
    // The wheel delta is the signed high word of wParam; the 16-bit cast restores its sign, so
    // 0xFF88 becomes -120.
    const int16_t delta = static_cast<int16_t>(static_cast<uint32_t>(wParam) >> 16);
    const int steps = WheelSteps(delta);
    // The relative value holds the latest message's steps alone, while the absolute value adds
    // them all up.
    m_nRelWheel = steps;
    NotifyMouseWheel(steps);
    m_nAbsWheel += steps;
    m_bWheelMoved = true;
    break;
  }
  default:
    // Leaves before m_bKeyInput is set, so an unhandled message does not count as button or wheel
    // input.
    return false;
  }
  m_bKeyInput = true;
  return true;
}

void CWindowsMouse::SetSensitivity(int sensitivity)
{
  // A value outside 1 to 4 leaves the sensitivity as it was.
  if (sensitivity >= 1 && sensitivity <= 4) m_nSensitivity = sensitivity;
}

void CWindowsMouse::SetAbsolutePosition(CPoint<int> const& position)
{
  m_nAbsX = position.x;
  m_nAbsY = position.y;
  ConstrainPosToScreen();
}

void CWindowsMouse::SetConstraint(CPoint<int> const& largest)
{
  // Only the limits change here; the kept position is clamped to them at the next poll or
  // SetAbsolutePosition.
  m_nMaxX = largest.x;
  m_nMaxY = largest.y;
}

CPoint<int> CWindowsMouse::GetAbsPos()
{
  // Asks the platform afresh, so the result is not clamped and can differ from the position kept
  // by the last poll.
  Windows::POINT point{0, 0};
  Windows::GetCursorPos(&point);
  return CPoint<int>(point.x, point.y);
}

void CWindowsMouse::ConstrainPosToScreen()
{
  // Both limits are inclusive: with a largest x of 799, 805 becomes 799 and 799 stays.
  if (m_nAbsX < 0) m_nAbsX = 0;
  if (m_nAbsX > m_nMaxX) m_nAbsX = m_nMaxX;
  if (m_nAbsY < 0) m_nAbsY = 0;
  if (m_nAbsY > m_nMaxY) m_nAbsY = m_nMaxY;
}

Windows::HCURSOR CWindowsMouse::GetCursorHandle(int index) const
{
  return index >= 0 && index < MAX_CURSORS ? m_Cursors[index] : nullptr;
}
