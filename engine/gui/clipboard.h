#pragma once
// The text the edit fields cut and paste, shared with the desktop: setting it also sets the
// desktop clipboard (as UTF-8) and reading it reads the desktop's, converted to the code page
// ("\r\n" becomes "\n"; other control characters and characters the code page lacks are
// dropped). Without a desktop video session it keeps its own text. A new clipboard is empty.
#include "engine/foundation/string.h"

class CClipboard
{
public:
  CString GetText() const;
  void SetText(CString const& text);

  // The desktop's UTF-8 text as the clipboard answers it.
  static CString FromDesktop(char const* utf8);

private:
  CString m_Text;
};
