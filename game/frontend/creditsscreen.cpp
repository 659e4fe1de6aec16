/*
 * Scrolls the lines of a credits text file up the screen in a fixed set of slots, reusing a slot
 * for a later line once its row has passed the top. Initialize builds everything anew: clock,
 * lines, first rows and window. Update then moves the rows by the time elapsed since the last
 * call, and does nothing before Initialize has run. Both advance m_nNextLine, which marks the next
 * line to be given a row. Back hides the screen and returns to the main menu.
 */
#include "game/frontend/creditsscreen.h"

#include <fstream>

#include "engine/foundation/system.h"
#include "engine/frame/clock.h"
#include "engine/gui/button.h"
#include "engine/gui/buttonobserver.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/gui.h"
#include "engine/gui/instanttextbox.h"
#include "game/frontend/frontend.h"

int SPACING = 20;

namespace
{
constexpr char BOLD_MARK = '\xA7';
// How far above the top line a spent row stops.
constexpr int PARK_DISTANCE = 100;
constexpr int FIRST_ROW_BELOW_BOTTOM = 40;

// The casts cut toward zero for drawing only; m_Positions keeps the fractions, so slow movement is
// not lost between frames.
CVector2<int> Whole(std::array<float, 2> const& at)
{
  return CVector2<int>(static_cast<int>(at[0]), static_cast<int>(at[1]));
}
} // namespace

CCreditsScreen::CCreditsScreen(CFrontEnd* frontEnd, CGui& gui, CGraphics& graphics, CGraphicsSet& set)
  : CFrontEndView(frontEnd), m_Graphics(graphics), m_Gui(gui), m_Set(set),
    m_pBackGlue(std::make_unique<CButtonObserverGlue<CCreditsScreen>>(*this, &CCreditsScreen::Back, nullptr, nullptr,
                                                                      nullptr, nullptr, nullptr, nullptr, nullptr,
                                                                      nullptr))
{
}

CCreditsScreen::~CCreditsScreen()
{
  // Widgets are touched only while the gui they were made by is still the current one.
  if (CGui::_pGui == &m_Gui)
  {
    KillRows();
    if (m_pWindow != nullptr)
    {
      if (TButton* back = m_pWindow->GetButton(CString("back_button")))
        back->Detach(m_pBackGlue.get());
      m_pWindow->KillWindow();
    }
  }
}

CArray<CCreditsScreen::CTextLine> CCreditsScreen::ReadLines(CString const& path)
{
  CArray<CTextLine> lines;
  std::ifstream in(path.GetStdString(), std::ios::binary);
  if (!in)
    return lines;
  std::string line;
  // Every read yields a row, the one that meets the end of the file too.
  while (true)
  {
    // A file holding "a" gives one row; "a" with a line break gives two, the second empty; an
    // empty file gives one empty row. A read that fails for a reason other than the end adds
    // nothing.
    bool const more = static_cast<bool>(std::getline(in, line));
    if (!more && !in.eof())
      break;
    // Cut before the mark is taken off, so the mark counts toward LINE_BYTES.
    if (line.size() > static_cast<std::size_t>(LINE_BYTES))
      line.resize(static_cast<std::size_t>(LINE_BYTES));
    CTextLine row;
    row.m_bBold = !line.empty() && line[0] == BOLD_MARK;
    row.m_Text = CString(row.m_bBold ? line.substr(1) : line);
    lines.Add(row);
    if (!more || in.eof())
      break;
  }
  return lines;
}

void CCreditsScreen::KillRows()
{
  // By reference, so that each slot is nulled and a second call finds nothing to kill.
  for (CInstantTextBox*& row : m_Rows)
  {
    if (row != nullptr)
      row->KillObject();
    row = nullptr;
  }
}

CInstantTextBox* CCreditsScreen::MakeRow(CTextLine const& line)
{
  CInstantTextBox* row = m_Gui.CreateInstantTextBox(CString(line.m_bBold ? "CreditsTextBold" : "CreditsText"));
  if (row != nullptr)
    row->ChangeString(line.m_Text);
  return row;
}

void CCreditsScreen::Initialize()
{
  KillRows();
  if (m_pWindow != nullptr)
  {
    if (TButton* back = m_pWindow->GetButton(CString("back_button")))
      back->Detach(m_pBackGlue.get());
    m_pWindow->KillWindow();
    m_pWindow = nullptr;
  }
  m_Lines = CArray<CTextLine>();
  m_nNextLine = 0;
  m_pClock.reset(CSystem::AccessInstance()->CreateClock());
  m_pClock->Start();
  m_fPreviousTime = static_cast<float>(m_pClock->GetTime());
  m_nTopLine = -86;
  m_nBottomLine = 220;
  m_fSpeed = 20.0f;
  m_Lines = ReadLines(CString("interface/credits.txt"));
  // Rows start at 260 (220 + 40) and follow at 280, 300 and so on. With fewer lines than ROWS the
  // remaining slots stay null from KillRows, and Update skips them.
  for (int slot = 0; slot < ROWS && m_nNextLine < m_Lines.GetSize(); ++slot)
  {
    std::array<float, 2>& at = m_Positions[static_cast<std::size_t>(slot)];
    if (slot == 0)
      at = {0.0f, static_cast<float>(m_nBottomLine + FIRST_ROW_BELOW_BOTTOM)};
    else
      at = {m_Positions[static_cast<std::size_t>(slot - 1)][0],
            m_Positions[static_cast<std::size_t>(slot - 1)][1] + static_cast<float>(SPACING)};
    CInstantTextBox* row = MakeRow(m_Lines[m_nNextLine]);
    if (row != nullptr)
      row->MoveTo(Whole(at));
    m_Rows[static_cast<std::size_t>(slot)] = row;
    ++m_nNextLine;
  }
  m_pWindow = m_Gui.CreateFixedWindow(CString("CreditsWindow"), m_Set);
  if (m_pWindow != nullptr)
  {
    if (TButton* back = m_pWindow->GetButton(CString("back_button")))
      back->Attach(m_pBackGlue.get());
    m_pWindow->Show();
  }
}

void CCreditsScreen::Update()
{
  if (m_Lines.GetSize() == 0 || m_pClock == nullptr)
    return;
  float const now = static_cast<float>(m_pClock->GetTime());
  float const dt = now - m_fPreviousTime;
  m_fPreviousTime = now;
  for (int slot = 0; slot < ROWS; ++slot)
  {
    CInstantTextBox*& row = m_Rows[static_cast<std::size_t>(slot)];
    if (row == nullptr)
      continue;
    std::array<float, 2>& at = m_Positions[static_cast<std::size_t>(slot)];
    at[1] -= dt * m_fSpeed;
    row->MoveTo(Whole(at));
    if (at[1] < static_cast<float>(m_nTopLine))
    {
      // The row leaving is the topmost, ROWS - 1 spacings above the last, so adding ROWS spacings
      // puts it one spacing below the last. With the lines used up it stays hidden and drifts on
      // until it is held at -186 (-86 - 100).
      row->Hide();
      if (m_nNextLine < m_Lines.GetSize())
      {
        // Back to the bottom of the column with the next line; placed by the next frame.
        at[1] += static_cast<float>(ROWS * SPACING);
        row->KillObject();
        row = MakeRow(m_Lines[m_nNextLine]);
        ++m_nNextLine;
      }
      else if (at[1] < static_cast<float>(m_nTopLine - PARK_DISTANCE))
        at[1] = static_cast<float>(m_nTopLine - PARK_DISTANCE);
    }
    else if (at[1] < static_cast<float>(m_nBottomLine))
      row->Show();
  }
  if (m_pWindow != nullptr)
    m_pWindow->MoveToFront();
}

void CCreditsScreen::Back()
{
  if (m_pWindow != nullptr)
    m_pWindow->Hide();
  // The rows are made through the gui, not in the window, so they are hidden one by one.
  for (CInstantTextBox* row : m_Rows)
    if (row != nullptr)
      row->Hide();
  GetFrontEnd()->ChangeState(VIEW_MAINMENU);
}

void CCreditsScreen::Hide()
{
  if (m_pWindow != nullptr)
    if (TButton* back = m_pWindow->GetButton(CString("back_button")))
      back->Detach(m_pBackGlue.get());
}
