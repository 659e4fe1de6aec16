#pragma once
// A widget that shows a text the user cannot edit. It ignores input. The box keeps its text,
// font, size and placement; where its record puts it is its position offset by the
// orientation against the parent size.

#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"
#include "engine/graphics/fontformatting.h"
#include "engine/gui/guiobject.h"
#include "engine/gui/guiorientation.h"

class CGraphics;

class TTextBox : public CGuiObject
{
public:
  using CGuiObject::CGuiObject;
};

class CTextBox : public TTextBox
{
public:
  struct SLayout
  {
    CString font;
    CString textureFile;
    int maxWidth = 0, maxHeight = 0;     // pixels
    CVector2<unsigned int> border;       // pixels
    CVector2<short> position;
    FontFormatting format = FONT_FORMAT_LEFT;
    bool fixedSize = false;
    EGuiOrientation orientation = UPPER_LEFT;
    CVector2<int> parentSize;            // what the orientation counts against
  };

  CTextBox(CGuiType* type, CGraphics& graphics, CGui& gui, SLayout const& layout, CString const& text);

  bool ProcessInput(CInputEvent&, CMouse*) override { return false; }
  void Update(CMouse*) override {}
  void Show() override { SetVisible(true); }
  void Hide() override { SetVisible(false); }
  CVector2<short> GetPosition() override { return m_Layout.position; }
  CVector2<short> GetPositionAtScreen() override;

  // A text equal to the one shown changes nothing.
  void ChangeString(CString const& text);
  CString const& GetText() const { return m_Text; }
  CString const& GetFontName() const { return m_Layout.font; }
  int GetMaxWidth() const { return m_Layout.maxWidth; }
  CVector2<unsigned int> GetBorderSize() const { return m_Layout.border; }
  CVector2<short> GetOriginalPosition() const { return m_InitialPosition; }
  void MoveTo(CVector2<short> position) { m_Layout.position = position; }
  // Times the shown text changed.
  int GetChangeCount() const { return m_nChanges; }

private:
  CGraphics* m_pGraphics;
  SLayout m_Layout;
  CVector2<short> m_InitialPosition;
  CString m_Text;
  int m_nChanges = 0;
};
