#pragma once
// The developer console on the screen: its input line (the edit box "console_edit") and its
// output list ("console_list", a text box "ConsoleText" a line), over the command interpreter
// of the game state. Return in the input line runs the typed line; the interpreter's lines go
// to the output list, which keeps the last 16. The screen's side of the commands (the window
// `window open` makes, `reload`, `fullscreen`, an event's test window) is done here.
//
// Show and Hide act on the input line alone: the output list stays hidden, and a new line is
// seen as the last console text the running game draws for a moment over the map.

#include <functional>

#include "engine/foundation/string.h"
#include "engine/gui/listbox.h"
#include "engine/gui/option.h"
#include "engine/gui/textbuffer.h"
#include "game/state/console.h"

class CEditBox;
class CGraphics;
class CGui;
class CQRVWindowIdler;
class CTextBox;

// One output line: an option of the list that owns the text box showing it.
class CConsoleMemberOption : public COption, public TListboxItem
{
public:
  // A hidden text box of the record "ConsoleText" with the text, its colour reset.
  CConsoleMemberOption(CGui& gui, CString const& listType, CString const& text);
  // Kills the text box.
  ~CConsoleMemberOption() override;
  CConsoleMemberOption(CConsoleMemberOption const&) = delete;
  CConsoleMemberOption& operator=(CConsoleMemberOption const&) = delete;

  void MoveTo(CVector2<short> position) override;
  void MoveTo(CVector3<float>) override {}
  void SetPriority(float) override {}
  void KillObject() override;
  CVector2<short> GetSize() override;
  void UpdateInner(CMouse*) override {}
  bool ProcessInput(CInputEvent&, CMouse*) override { return false; }
  void Update(CMouse*) override {}
  void Show() override;
  void Hide() override;
  CVector2<short> GetOriginalPosition() override { return GetPosition(); }
  CVector2<short> GetPosition() override;
  void AttachTo(C2dObject* parent) override;
  void MoveToFront() override;

  CString const& GetText() const { return m_Text; }
  // The text box while the interface still lists it, else null.
  CTextBox* GetTextBox() const;

private:
  CGui& m_Gui;
  CString m_Text;
  CTextBox* m_pTextBox;  // the interface's
};

class CConsoleWindow : public CConsoleScreen
{
public:
  static constexpr int TOGGLE_CHARACTER = 163;

  // The idler gives the player, the session and the multiplayer flag; the graphics and the
  // interface make the widgets. Hidden.
  CConsoleWindow(CQRVWindowIdler& idler, CGraphics& graphics, CGui& gui);
  // Deletes the output lines and the list, kills the input line.
  ~CConsoleWindow() override;
  CConsoleWindow(CConsoleWindow const&) = delete;
  CConsoleWindow& operator=(CConsoleWindow const&) = delete;

  // Shows the input line with the keyboard focus, in front.
  void Show();
  void Hide();
  bool IsShown() const { return m_Console.IsShown(); }
  void Toggle() { IsShown() ? Hide() : Show(); }
  void MoveToFront();
  void AddLine(CString const& text) { m_Console.AddLine(text); }
  // Return in the input line: its text, emptied, runs as a command line.
  void HandleInput();
  // A line run as if typed (the command line's --console lines).
  void Run(CString const& line) { m_Console.HandleInput(line); }
  // Told of every output line too (the program prints them).
  void SetListener(std::function<void(CString const&)> listener) { m_Listener = std::move(listener); }

  CConsole const& GetConsole() const { return m_Console; }
  CEditBox* GetInputLine() const;
  CSimpleListbox<CConsoleMemberOption>* GetOutputList() const { return m_pOutput; }

  bool IsMultiplayer() const override;
  // The window of the layout, in a graphics set of the console's own; one at a time for every
  // console, kept open when the console goes.
  bool OpenWindow(CString const& layout) override;
  void CloseWindow() override;
  void ReloadInterfaceFile(CString const& path) override;
  void ToggleFullscreen() override;
  void AddEventWindow(CEventWindow* window) override;

private:
  void AppendOutput(CString const& text);

  CQRVWindowIdler& m_Idler;
  CGraphics& m_Graphics;
  CGui& m_Gui;
  CConsole m_Console;
  CTextBufferObserverGlue<CConsoleWindow> m_EnterGlue;
  CEditBox* m_pInput = nullptr;                               // the interface's; killed here
  CSimpleListbox<CConsoleMemberOption>* m_pOutput = nullptr;  // owned
  std::function<void(CString const&)> m_Listener;
};

extern template class CListbox<CConsoleMemberOption>;
extern template class CSimpleListbox<CConsoleMemberOption>;
