#include "engine/frame/keyboard.h"

#include <cstring>

#include "engine/foundation/system.h"
#include "platform/win32/keycodes.h"

namespace {
CKeyBoard* MakeNullKeyBoard() { return new CNullKeyBoard; }

// The null system hands out null keyboards in every program that links the keyboard.
struct SNullKeyBoardRegistration
{
  SNullKeyBoardRegistration() { CKeyBoard::RegisterNullFactory(); }
} gNullKeyBoardRegistration;

// Shortcut names with fixed keys, compared case-sensitively in this order.
struct SNamedKey
{
  char const* name;
  int key;
  unsigned int message;
};
constexpr SNamedKey kNamedKeys[] = {
  {"RIGHT", 39, 256},  {"LEFT", 37, 256},      {"ESCAPE", 27, 256},    {"SPACE", 32, 258},
  {"ENTER", 13, 258},  {"PAGE_UP", 33, 256},   {"PAGE_DOWN", 34, 256}, {"F1", 112, 256},
  {"F2", 113, 256},    {"F3", 114, 256},       {"F4", 115, 256},       {"F5", 116, 256},
  {"F6", 117, 256},    {"F7", 118, 256},       {"F8", 119, 256},
};
}  // namespace

void CKeyBoard::RegisterNullFactory()
{
  CNullSystem::SNullFactories factories;
  factories.pKeyBoard = MakeNullKeyBoard;
  CNullSystem::SetNullFactories(factories);
}

CKeyBoard::CKeyBoard() : CKeyPressedObservable(true), CKeyReleasedObservable(true) {}

CKeyBoard::~CKeyBoard() = default;

CWindowsKeyBoard::CWindowsKeyBoard(Windows::HWND) : m_bDown{}, m_bPressed{} {}

bool CWindowsKeyBoard::Refresh()
{
  for (unsigned int code = 0; code < KEY_COUNT; ++code)
  {
    if (Windows::GetAsyncKeyState(static_cast<int>(code)) == 0) m_bDown[code] = false;
    m_bPressed[code] = false;
  }
  return true;
}

bool CWindowsKeyBoard::Refresh(int message, int wParam, int)
{
  if ((message == 256 || message == 258) && static_cast<unsigned int>(wParam) < KEY_COUNT)
  {
    m_bPressed[wParam] = true;
    m_bDown[wParam] = true;
  }
  return true;
}

CKeyEvent CWindowsKeyBoard::GetEventFromName(CString const& name)
{
  for (SNamedKey const& entry : kNamedKeys)
    if (name == CString(entry.name)) return CKeyEvent(entry.key, entry.message);
  // Any other single character stands for its own character message; the byte is read
  // as a signed char, as the shortcut tables were written for.
  if (name.GetSize() == 1) return CKeyEvent(static_cast<int>(static_cast<signed char>(name[0u])), 258);
  return CKeyEvent();
}
