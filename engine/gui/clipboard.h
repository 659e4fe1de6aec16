#pragma once
// The text the edit fields cut and paste; a new clipboard is empty.
#include "engine/foundation/string.h"

class CClipboard
{
public:
  CString const& GetText() const { return m_Text; }
  void SetText(CString const& text) { m_Text = text; }

private:
  CString m_Text;
};
