#pragma once
// A widget that shows a text the user cannot edit. It ignores input. The text is laid out once
// into a text sprite of the graphics owner and laid out again only when it changes; the box is
// the sprite's collision observer, so the interface knows when the pointer is over it. Where
// its record puts it is its position offset by the orientation against the parent size.

#include "engine/foundation/color.h"
#include "engine/foundation/list.h"
#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"
#include "engine/graphics/fontformatting.h"
#include "engine/gui/guiobject.h"
#include "engine/gui/guiorientation.h"

class C2dObject;
class CFont;
class CGraphicalObject;
class CGraphics;
class CTextBlock;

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
    C2dObject* parent = nullptr;         // null: the graphics owner's origo
    CString name;                        // the sprite's type name
    CList<CTextBlock*> blocks;           // the record's; shown in place of the text when any
  };

  CTextBox(CGuiType* type, CGraphics& graphics, CGui& gui, SLayout const& layout, CString const& text);
  ~CTextBox() override;

  bool ProcessInput(CInputEvent&, CMouse*) override { return false; }
  void Update(CMouse*) override {}
  void KillObject() override;
  void Show() override;
  void Hide() override;
  void Activate();
  void Deactivate();
  CVector2<short> GetPosition() override { return m_Layout.position; }
  CVector2<short> GetPositionAtScreen() override;
  void AttachTo(C2dObject* parent) override;
  void MoveToFront() const override;
  void MoveToBack() const override;
  void SetAllwaysToFront() override;

  // A text equal to the one shown changes nothing; otherwise the sprite takes the new text.
  void ChangeString(CString const& text);
  // The same with a new format; with relayout the sprite lays the text out afresh.
  void ChangeString(CString const& text, FontFormatting format, bool relayout);
  // Clips the sprite from its lower right and upper left corners.
  void CutContent(unsigned short right, unsigned short bottom, unsigned short left, unsigned short top);
  void UpdateTextSprite();
  void ResetColor();
  // The pointer is no longer detected over the box.
  void SetNoCollisions();
  CVector2<short> GetSize();
  CGraphicalObject* GetSprite() const { return m_pSprite; }
  bool IsActive() const { return m_bActive; }
  CString const& GetText() const { return m_Text; }
  CString const& GetFontName() const { return m_Layout.font; }
  int GetMaxWidth() const { return m_Layout.maxWidth; }
  CVector2<unsigned int> GetBorderSize() const { return m_Layout.border; }
  CVector2<short> GetOriginalPosition() const { return m_InitialPosition; }
  // The sprite moves to the position offset by the orientation against the parent size.
  void MoveTo(CVector2<short> position);
  // Times the shown text changed.
  int GetChangeCount() const { return m_nChanges; }

private:
  CVector2<int> PlacedAt() const;

  CGraphics* m_pGraphics;
  CGraphicalObject* m_pSprite = nullptr;  // the graphics owner's, deleted with the box
  CFont* m_pFont = nullptr;
  CColor m_InitialColor, m_Color;
  bool m_bActive = false;
  bool m_bObserving = false;
  SLayout m_Layout;
  CVector2<short> m_InitialPosition;
  CString m_Text;
  int m_nChanges = 0;
};
