#pragma once
// The one-line (or few-line) text field: an interface widget and a text buffer at once, so a
// screen attaches its text-buffer observer glue to the box itself to hear Return and text
// changes. It shows only the cursor's wrapped row, in a text sprite, and a blinking cursor
// sprite (the sprite type "cursor") over it while it has the focus: visible in the first
// half of each second, hidden right after a key is typed until the next visible half.
//
// Keys reach it only while it is shown and focused: it takes characters, Left, Right, Home,
// End and Delete, the selection, copy and paste combinations; Up, Down, Tab, Escape, other
// control characters and its exception characters are left to the screen behind. With
// vertical scrolling off (the default here) text that does not fit the box is taken back as
// it is typed; it holds at most 250 characters.

#include <memory>
#include <vector>

#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"
#include "engine/gui/guiobject.h"
#include "engine/gui/guiorientation.h"
#include "engine/gui/textbuffer.h"

class C2dObject;
class CClock;
class CGraphicalObject;
class CGraphics;

class TEditBox : public CGuiObject
{
public:
  using CGuiObject::CGuiObject;
};

class CEditBox : public TEditBox, public CTextBuffer
{
public:
  static constexpr int MAX_CHARS = 250;

  CEditBox(CGuiType* type, CGraphics& graphics, CGui& gui, CString const& textureFile, CString const& font,
           CVector2<unsigned int> border, CVector2<short> position, CString const& text, CString const& name,
           CVector2<short> size, C2dObject* parent, EGuiOrientation orientation, CVector2<int> parentSize);
  ~CEditBox() override;

  bool ProcessInput(CInputEvent& event, CMouse* mouse) override;
  void Update(CMouse* mouse) override;
  // For windows that update their parts themselves: the focus request and the blink, without
  // the typed flag.
  void UpdateInner(CMouse* mouse);
  void KillObject() override;
  void Show() override;
  void Hide() override;
  CVector2<short> GetPosition() override { return m_Position; }
  CVector2<short> GetOriginalPosition() const { return m_InitialPosition; }
  // Where the box's text begins on the screen.
  CVector2<short> GetPositionAtScreen() override;
  void GiveFocus() override;
  void RemoveFocus() override;
  bool CanTakeFocus() override { return IsShown(); }
  void AttachTo(C2dObject* parent) override;
  void MoveToFront() const override;
  void Activate() { m_bFocused = true; }

  // The cursor's row becomes the sprite's text.
  void UpdateEditSprite();
  // Row n (when there is one) is shown and laid out at once.
  void DisplayRow(int n);
  void MoveTo(CVector2<short> position);
  // The character is left to other receivers.
  void SetException(char c) { m_Exceptions.push_back(c); }
  // Masked, the box draws one '*' per character while its text stays as typed.
  void SetMasked(bool masked);
  bool IsMasked() const { return m_bMasked; }
  // The row the text sprite draws now (stars when masked).
  CString const& GetShownRow() const { return m_ShownRow; }
  CString const& GetFontName() const { return m_FontName; }
  bool IsFocused() const { return m_bFocused; }
  int GetBlinkPhase() const { return m_nBlinkPhase; }
  CGraphicalObject* GetTextSprite() const { return m_pTextSprite; }
  CGraphicalObject* GetCursorSprite() const { return m_pCursorSprite; }
  // The blink clock, replaced (the box owns it; it is started).
  void SetBlinkClock(CClock* clock);

private:
  // Steps 1 to 3 of an update: the phase, the cursor's visibility, its place.
  void Blink(bool typed);
  void ShowRow(CString const& row);
  CVector2<int> TextOrigin() const;
  bool IsUglyHackBox() const;

  CGraphics* m_pGraphics;
  CGraphicalObject* m_pTextSprite = nullptr;    // the graphics owner's; deleted with the box
  CGraphicalObject* m_pCursorSprite = nullptr;  // the same
  CString m_FontName;
  CString m_TextureFile;
  CString m_Name;
  CVector2<unsigned int> m_Border;
  CVector2<short> m_InitialPosition;
  CVector2<short> m_Position;
  CVector2<short> m_Size;
  bool m_bFocused = false;
  int m_nBlinkPhase = 0;
  int m_nPreviousBlinkPhase = 1;
  std::unique_ptr<CClock> m_pBlinkClock;
  EGuiOrientation m_eOrientation;
  CVector2<int> m_ParentSize;
  C2dObject* m_pParent;
  bool m_bTyped = false;
  bool m_bObserving = false;
  bool m_bMasked = false;
  CString m_ShownRow;
  std::vector<char> m_Exceptions;
};
