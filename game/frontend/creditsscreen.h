#pragma once
// The credits page of the front end: the lines of "interface/credits.txt" scroll upwards at 20
// pixels a second by the page's own clock, plain or bold (a line whose first byte is 0xA7), in a
// column of at most 35 rows 20 pixels apart; a row that leaves at the top comes back at the
// bottom with the next line until the lines run out, and then stays hidden. "back_button"
// returns to the main menu. Each entry starts again from the first line.

#include <array>
#include <memory>

#include "engine/foundation/array.h"
#include "engine/foundation/string.h"
#include "game/frontend/frontendview.h"

class CClock;
class CFixedWindow;
class CGraphics;
class CGraphicsSet;
class CGui;
class CInstantTextBox;
template <class T>
class CButtonObserverGlue;

// The distance between two rows, pixels.
extern int SPACING;

class CCreditsScreen : public CFrontEndView
{
public:
  struct CTextLine
  {
    CString m_Text;
    bool m_bBold = false;
  };

  static constexpr int ROWS = 35;
  // The most bytes of a line; the rest of a longer line is dropped.
  static constexpr int LINE_BYTES = 126;

  CCreditsScreen(CFrontEnd* frontEnd, CGui& gui, CGraphics& graphics, CGraphicsSet& set);
  ~CCreditsScreen() override;

  // The page built afresh from the file's first line.
  void Initialize() override;
  void Show() override {}
  void Hide() override;
  // The rows moved by the time since the last frame.
  void Update() override;
  void Back();

  // The lines of a credits file, as the page reads them; none when it cannot be opened.
  static CArray<CTextLine> ReadLines(CString const& path);

  // For tests: the rows as they stand.
  CInstantTextBox* GetRow(int slot) const { return m_Rows[static_cast<std::size_t>(slot)]; }
  float GetRowY(int slot) const { return m_Positions[static_cast<std::size_t>(slot)][1]; }
  CFixedWindow* GetWindow() const { return m_pWindow; }

private:
  void KillRows();
  CInstantTextBox* MakeRow(CTextLine const& line);

  CGraphics& m_Graphics;
  CGui& m_Gui;
  CGraphicsSet& m_Set;
  std::unique_ptr<CButtonObserverGlue<CCreditsScreen>> m_pBackGlue;
  std::unique_ptr<CClock> m_pClock;
  float m_fPreviousTime = 0.0f;
  float m_fSpeed = 20.0f;
  int m_nTopLine = -86;
  int m_nBottomLine = 220;
  CArray<CTextLine> m_Lines;
  int m_nNextLine = 0;
  std::array<CInstantTextBox*, ROWS> m_Rows{};      // the interface's
  std::array<std::array<float, 2>, ROWS> m_Positions{};
  CFixedWindow* m_pWindow = nullptr;                // the interface's
};
