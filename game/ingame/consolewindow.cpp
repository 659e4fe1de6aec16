/*
 * Puts a command interpreter on the screen: typed text goes from the edit box through the glue to
 * HandleInput and on to m_Console, whose output lines return through a listener to AppendOutput.
 * The interface may destroy widgets on its own, so the stored pointers to the edit box, the text
 * boxes and the opened window are checked with IsValid before use. The opened window is shared by
 * all consoles through a file-level pointer, while the output list belongs to one console. The
 * interface has to outlive the console, because the destructor still asks it about the widgets.
 */
#include "game/ingame/consolewindow.h"

#include <memory>

#include "engine/foundation/textlexer.h"
#include "engine/foundation/reader.h"
#include "engine/frame/graphicssettings.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/graphicsset.h"
#include "engine/gui/editbox.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/gui.h"
#include "engine/gui/listbox.inl"
#include "engine/gui/listboxtype.h"
#include "engine/gui/textbox.h"
#include "game/ingame/qrvwindowidler.h"
#include "game/script/eventmanager.h"
#include "game/script/eventwindow.h"

// The header declares these instantiations extern, so the code for other users of the list is
// generated here, where listbox.inl is included.
template class CListbox<CConsoleMemberOption>;
template class CSimpleListbox<CConsoleMemberOption>;

namespace
{
constexpr float OUTPUT_PRIORITY = 100.0f;

// The window `window open` made, shared by every console, and the set it is drawn in (made on
// first use and kept for the program's run: a window left open may outlive its console).
CFixedWindow* s_pOpenedWindow = nullptr;

CGraphicsSet& OpenedWindowSet()
{
  static CGraphicsSet* set = new CGraphicsSet();
  return *set;
}

void KillOpenedWindow(CGui& gui)
{
  // The interface may have killed it with everything else already.
  if (s_pOpenedWindow != nullptr && gui.IsValid(s_pOpenedWindow))
    s_pOpenedWindow->KillWindow();
  // Cleared even when the interface had already killed the window, so no stale address is left for
  // a later call to test.
  s_pOpenedWindow = nullptr;
}
} // namespace

// The second parameter, the list's type, is not used; the look comes from the "ConsoleText" record
// alone.
CConsoleMemberOption::CConsoleMemberOption(CGui& gui, CString const&, CString const& text)
  : m_Gui(gui), m_Text(text), m_pTextBox(gui.CreateTextBox(CString("ConsoleText")))
{
  m_pTextBox->ChangeString(text);
  m_pTextBox->ResetColor();
  m_pTextBox->Hide();
}

CConsoleMemberOption::~CConsoleMemberOption()
{
  KillObject();
}

// The other methods reach the box through this check, so once the interface has dropped it they do
// nothing, or report 0, 0 for size and position.
CTextBox* CConsoleMemberOption::GetTextBox() const
{
  return m_pTextBox != nullptr && m_Gui.IsValid(m_pTextBox) ? m_pTextBox : nullptr;
}

void CConsoleMemberOption::KillObject()
{
  if (CTextBox* box = GetTextBox())
    box->KillObject();
  // Makes a second call harmless: the destructor calls this again after an explicit kill.
  m_pTextBox = nullptr;
}

void CConsoleMemberOption::MoveTo(CVector2<short> position)
{
  if (CTextBox* box = GetTextBox())
    box->MoveTo(position);
}

CVector2<short> CConsoleMemberOption::GetSize()
{
  CTextBox* box = GetTextBox();
  return box != nullptr ? box->GetSize() : CVector2<short>(0, 0);
}

void CConsoleMemberOption::Show()
{
  if (CTextBox* box = GetTextBox())
    box->Show();
}

void CConsoleMemberOption::Hide()
{
  if (CTextBox* box = GetTextBox())
    box->Hide();
}

CVector2<short> CConsoleMemberOption::GetPosition()
{
  CTextBox* box = GetTextBox();
  return box != nullptr ? box->GetPosition() : CVector2<short>(0, 0);
}

void CConsoleMemberOption::AttachTo(C2dObject* parent)
{
  if (CTextBox* box = GetTextBox())
    box->AttachTo(parent);
}

void CConsoleMemberOption::MoveToFront()
{
  if (CTextBox* box = GetTextBox())
    box->MoveToFront();
}

CConsoleWindow::CConsoleWindow(CQRVWindowIdler& idler, CGraphics& graphics, CGui& gui)
  : m_Idler(idler), m_Graphics(graphics), m_Gui(gui), m_Console(&idler, this),
    m_EnterGlue(*this, nullptr, nullptr, &CConsoleWindow::HandleInput)
{
  // From here on the interpreter's lines reach AppendOutput, which copes with a list that has not
  // been made yet.
  m_Console.SetListener([this](CString const& line) { AppendOutput(line); });
  CPoint<int> const screen = graphics.GetResolution();
  m_pInput = gui.CreateEditBox(CString("console_edit"));
  if (m_pInput != nullptr)
  {
    // The cast matters where char is signed: 163 does not fit there and becomes -93.
    m_pInput->SetAllowVerticalScroll(true);
    // The toggle key stays for the idler, which closes the console with it.
    m_pInput->SetException(static_cast<char>(TOGGLE_CHARACTER));
    m_pInput->Attach(&m_EnterGlue);
    m_pInput->Hide();
  }
  // The list is built by hand from the values of its type. Without a "console_list" type m_pOutput
  // stays null and the output goes to the listener alone.
  if (auto* type = dynamic_cast<CListboxType*>(gui.GetGuiType(CString("console_list"))))
  {
    auto const point = [](CPoint<int> p) { return CVector2<short>(static_cast<short>(p.x), static_cast<short>(p.y)); };
    m_pOutput = new CSimpleListbox<CConsoleMemberOption>(
        graphics, gui, type->GetBackground(), point(type->GetPosition()), point(type->GetSize()), OUTPUT_PRIORITY,
        CString(), 0, type->GetBorderSize().x, type->GetOrientation(), point(screen), nullptr);
  }
}

CConsoleWindow::~CConsoleWindow()
{
  delete m_pOutput;
  if (CEditBox* input = GetInputLine())
  {
    // The glue is a member and dies with the console, so the box must let go of it first.
    input->Detach(&m_EnterGlue);
    input->KillObject();
  }
}

CEditBox* CConsoleWindow::GetInputLine() const
{
  return m_pInput != nullptr && m_Gui.IsValid(m_pInput) ? m_pInput : nullptr;
}

void CConsoleWindow::Show()
{
  if (CEditBox* input = GetInputLine())
  {
    input->Show();
    m_Gui.SetFocus(input);
    input->MoveToFront();
  }
  // Runs even when the input line is gone, since IsShown, and with it Toggle, goes by the
  // interpreter's state.
  m_Console.Show();
}

void CConsoleWindow::Hide()
{
  if (CEditBox* input = GetInputLine())
    input->Hide();
  m_Console.Hide();
}

void CConsoleWindow::MoveToFront()
{
  if (CEditBox* input = GetInputLine())
    input->MoveToFront();
}

void CConsoleWindow::HandleInput()
{
  CEditBox* input = GetInputLine();
  if (input == nullptr)
    return;
  // The text is copied and the box emptied before the command runs, and the box is not touched
  // afterwards: a command may reload the interface.
  CString const typed = input->GetString();
  input->SetString(CString());
  m_Console.HandleInput(typed);
}

void CConsoleWindow::AppendOutput(CString const& text)
{
  if (m_pOutput != nullptr)
  {
    m_pOutput->Add(new CConsoleMemberOption(m_Gui, CString("console_list"), text), true);
    // Each call adds one line and drops at most one, so a single removal is enough to hold the
    // limit. The line is taken out of the list before it is deleted, and its destructor kills the
    // text box.
    if (m_pOutput->GetNumberOfItems() > CConsole::MAXIMUM_LINES)
    {
      CConsoleMemberOption* oldest = *m_pOutput->GetItems().GetHead();
      m_pOutput->Remove(oldest, true);
      delete oldest;
    }
  }
  if (m_Listener)
    m_Listener(text);
}

bool CConsoleWindow::IsMultiplayer() const
{
  return m_Idler.IsMultiplayer();
}

bool CConsoleWindow::OpenWindow(CString const& layout)
{
  // The earlier window goes first, so a layout that cannot be made leaves no window open and the
  // shared pointer null.
  KillOpenedWindow(m_Gui);
  s_pOpenedWindow = m_Gui.CreateFixedWindow(layout, OpenedWindowSet());
  if (s_pOpenedWindow == nullptr)
    return false;
  s_pOpenedWindow->Show();
  return true;
}

void CConsoleWindow::CloseWindow()
{
  KillOpenedWindow(m_Gui);
}

void CConsoleWindow::ReloadInterfaceFile(CString const& path)
{
  CReader reader(new CTextLexer(path), "UNNAMED_SESSION");
  m_Gui.Read(reader);
  m_Gui.InitGUI();
}

void CConsoleWindow::ToggleFullscreen()
{
  CGraphicsSettings* settings = m_Graphics.GetSettings();
  if (settings == nullptr)
    return;
  // The flag is flipped before GetSize is asked, because the size depends on the mode; the other
  // order would apply the old mode's size.
  settings->SetFullscreen(!settings->IsFullscreen());
  // The size the settings ask for: full screen may take the screen's own size, and the way back
  // gives the window the player chose again, not the full screen's size.
  CPoint<int> const size = settings->GetSize();
  m_Graphics.SetResolution(CResolution(size.x, size.y), settings->GetRefreshRate(), settings->IsFullscreen());
}

void CConsoleWindow::AddEventWindow(CEventWindow* window)
{
  // The event manager shows its open windows and takes the player's answer.
  CEventManager::AccessInstance()->KeepEventWindow(std::unique_ptr<CEventWindow>(window));
}
