#pragma once
// The developer console: one line of test commands over the running game and the last 16
// lines it printed. Its commands act on this machine alone (they are cheats and test tools),
// so every one is refused in a multiplayer game; `tag` alone posts an order. The in-game idler
// owns a console and feeds it the lines typed into its input line; the screen's side (the
// input line, the output list, the windows `window` opens, `reload` and `fullscreen`) is
// reached through the idler's CConsoleScreen.
//
// Commands are matched exactly and case-sensitively; an unknown word does nothing.

#include <deque>
#include <functional>
#include <utility>

#include "engine/foundation/list.h"
#include "engine/foundation/string.h"

class CEventWindow;
class CQRVIdler;

// What the console asks of the screen, which the in-game idler gives it; without one the
// console works on the game alone (a multiplayer flag of false, no windows).
class CConsoleScreen
{
public:
  virtual ~CConsoleScreen() = default;
  // A game with other machines refuses the console's commands.
  virtual bool IsMultiplayer() const = 0;
  // Opens the fixed window of the layout type (the one opened before is killed); false when
  // there is no such layout type. Close kills it.
  virtual bool OpenWindow(CString const& layout) = 0;
  virtual void CloseWindow() = 0;
  // Reads an interface layout file again and re-initialises the interface types.
  virtual void ReloadInterfaceFile(CString const& path) = 0;
  virtual void ToggleFullscreen() = 0;
  // A test window of an event fired from the console; the screen takes it over.
  virtual void AddEventWindow(CEventWindow* window) = 0;
};

class CConsole
{
public:
  static constexpr int MAXIMUM_LINES = 16;

  // The idler the console asks for the player and the session, and the screen; neither owned.
  explicit CConsole(CQRVIdler* idler, CConsoleScreen* screen = nullptr);
  CConsole(CConsole const&) = delete;
  CConsole& operator=(CConsole const&) = delete;

  void Show() { m_bShown = true; }
  void Hide() { m_bShown = false; }
  bool IsShown() const { return m_bShown; }

  // Appends an output line; beyond 16 the oldest goes. The line is also the last console text.
  void AddLine(CString const& text);
  // Runs a typed line: trimmed, recorded at the head of the history (16 kept), then the command.
  void HandleInput(CString const& typed);

  std::deque<CString> const& GetLines() const { return m_Lines; }
  // Told of every line added (a driver's journal, a test's record); null for none.
  void SetListener(std::function<void(CString const&)> listener) { m_Listener = std::move(listener); }
  // Newest first.
  CList<CString> const& GetHistory() const { return m_History; }
  int GetHistoryPosition() const { return m_nHistoryPosition; }

  // The line added last by any console, shown for a moment over the map; the idler empties it.
  static CString const& GetLastConsoleText() { return s_LastText; }
  static void ClearLastConsoleText() { s_LastText = CString(); }

private:
  void Run(CArray<CString> const& words);

  CQRVIdler* m_pIdler;
  CConsoleScreen* m_pScreen;
  std::deque<CString> m_Lines;
  CList<CString> m_History;
  int m_nHistoryPosition = -1;
  bool m_bShown = false;
  std::function<void(CString const&)> m_Listener;

  static CString s_LastText;
};
