#pragma once
// The window of a screen whose contents come later: the titled, empty window of its layout
// record, made hidden, shown and hidden with the screen and killed with it.

#include "engine/foundation/string.h"

class CFixedWindow;
class CGui;
class CGraphicsSet;
class CQRVIdler;

class CStandInWindow
{
public:
  CStandInWindow(CGui& gui, CGraphicsSet& set, CString const& layout);
  // On the idler's interface and set; no window without a window idler.
  CStandInWindow(CQRVIdler* idler, CString const& layout);
  // On the program's interface object, without a set; no window without one.
  explicit CStandInWindow(CString const& layout);
  ~CStandInWindow();
  CStandInWindow(CStandInWindow const&) = delete;
  CStandInWindow& operator=(CStandInWindow const&) = delete;

  bool IsShown() const;
  void Show();
  void Hide();
  CFixedWindow* GetWindow() const { return m_pWindow; }

private:
  CFixedWindow* m_pWindow;  // the interface's
};
