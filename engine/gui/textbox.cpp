/*
 * Keeps a text, its layout and the sprite that draws it in step. The layout holds the position as
 * it was asked for; the sprite's real place is worked out from it again on each move, so
 * activation and text changes can simply move the box to its stored position. Showing and hiding
 * go through activation, which is tracked so that the sprite is switched only on a real change. A
 * box whose sprite could not be made still keeps its text and position, and its methods skip the
 * drawing.
 */
#include "engine/gui/textbox.h"

#include "engine/foundation/log.h"
#include "engine/graphics/font.h"
#include "engine/graphics/graphicalobject.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/object2d.h"
#include "engine/gui/gui.h"

CTextBox::CTextBox(CGuiType* type, CGraphics& graphics, CGui& gui, SLayout const& layout, CString const& text)
  : TTextBox(type, &gui), m_pGraphics(&graphics), m_Layout(layout), m_InitialPosition(layout.position), m_Text(text)
{
  m_pSprite = graphics.CreateTextSprite(layout.name, text, layout.font, layout.textureFile,
                                        static_cast<unsigned short>(layout.maxWidth),
                                        static_cast<unsigned short>(layout.maxHeight), layout.border, layout.parent,
                                        layout.format, layout.fixedSize);
  if (m_pSprite != nullptr)
  {
    graphics.Attach2dCollisionObserver(m_pSprite, *this);
    m_bObserving = true;
    if (layout.blocks.GetSize() > 0)
      m_pSprite->SetText(graphics, layout.blocks);
  }
  // The creation call is given no position, so the sprite is placed here.
  MoveTo(layout.position);
  m_pFont = graphics.GetFont(layout.font);
  if (m_pFont != nullptr)
    m_InitialColor = m_Color = m_pFont->GetColor();
  else
    gui.LogMissingOnce("font", layout.font);
}

CTextBox::~CTextBox()
{
  if (m_pSprite == nullptr)
    return;
  // The observer goes before the sprite does, while the sprite is still there to be detached from.
  SetNoCollisions();
  m_pGraphics->Delete2dObject(m_pSprite, false);
}

void CTextBox::SetNoCollisions()
{
  // The flag lets this be called early and again from the destructor; the observer is detached
  // once.
  if (m_bObserving && m_pSprite != nullptr)
    m_pGraphics->Detach2dCollisionObserver(m_pSprite, *this);
  m_bObserving = false;
}

void CTextBox::KillObject()
{
  if (m_pSprite != nullptr)
  {
    // The sprite is only taken off the screen here; deleting it is left to the destructor.
    m_pSprite->DetachFromAll();
    Deactivate();
  }
  TTextBox::KillObject();
}

void CTextBox::Activate()
{
  if (m_pSprite != nullptr && !m_bActive)
  {
    m_pSprite->Activate();
    MoveTo(m_Layout.position);  // laid out on activation: placed again, its top stays put
  }
  // Without a sprite the box never counts as active.
  m_bActive = m_pSprite != nullptr;
}

void CTextBox::Deactivate()
{
  if (m_pSprite != nullptr && m_bActive)
    m_pSprite->Deactivate();
  m_bActive = false;
}

void CTextBox::Show()
{
  SetVisible(true);
  Activate();
}

void CTextBox::Hide()
{
  SetVisible(false);
  Deactivate();
}

CVector2<int> CTextBox::PlacedAt() const
{
  CVector2<int> at = PlaceByOrientation(m_Layout.orientation,
                                        CVector2<int>(m_Layout.position.x, m_Layout.position.y), m_Layout.parentSize);
  // A centred box is centred on the point.
  if (m_Layout.orientation == CENTER && m_Layout.format == FONT_FORMAT_CENTRE)
    at.x -= m_Layout.maxWidth / 2;
  // Only x shifts: if the orientation puts x at 400 and maxWidth is 201, the integer half is 100
  // and the result is 300.
  return at;
}

void CTextBox::MoveTo(CVector2<short> position)
{
  // Stored without the orientation offset; storing the shifted point would add the offset again on
  // every repeated move. The initial position stays as constructed.
  m_Layout.position = position;
  if (m_pSprite != nullptr)
  {
    CVector2<int> const at = PlacedAt();
    m_pSprite->MoveTo(CPoint<int>(at.x, at.y));
  }
}

CVector2<short> CTextBox::GetPositionAtScreen()
{
  // Under a parent the drawn position counts; a top-level box is where it was placed (the
  // sprite's screen position is known only once it has been drawn).
  if (m_pSprite != nullptr && m_Layout.parent != nullptr)
  {
    CVector2<float> const at = m_pSprite->GetScreenPosition();
    return CVector2<short>(static_cast<short>(at.x), static_cast<short>(at.y));
  }
  CVector2<int> const at = PlacedAt();
  return CVector2<short>(static_cast<short>(at.x), static_cast<short>(at.y));
}

CVector2<short> CTextBox::GetSize()
{
  return m_pSprite != nullptr ? m_pSprite->GetSize() : CVector2<short>(0, 0);
}

void CTextBox::AttachTo(C2dObject* parent)
{
  // Kept even without a sprite. The parent size is not updated, so the orientation goes on
  // counting against the size given at construction.
  m_Layout.parent = parent;
  if (m_pSprite == nullptr)
    return;
  m_pSprite->DetachFromAll();
  m_pSprite->AttachTo(parent != nullptr ? static_cast<CGraphicalObject*>(parent) : &m_pGraphics->GetOrigo());
}

void CTextBox::MoveToFront() const
{
  if (m_pSprite != nullptr)
    m_pGraphics->Move2dObjectToFront(m_pSprite, m_Layout.parent);
}

void CTextBox::MoveToBack() const
{
  if (m_pSprite != nullptr)
    m_pGraphics->Move2dObjectToBack(m_pSprite, m_Layout.parent);
}

void CTextBox::SetAllwaysToFront()
{
  if (m_pSprite != nullptr)
    m_pGraphics->SetAllwaysToFront(dynamic_cast<C2dObject*>(m_pSprite));
}

void CTextBox::ChangeString(CString const& text)
{
  ChangeString(text, m_Layout.format, false);
}

void CTextBox::ChangeString(CString const& text, FontFormatting format, bool relayout)
{
  if (text == m_Text && format == m_Layout.format && !relayout)
    return;
  m_Text = text;
  m_Layout.format = format;
  // Counted before the sprite check, so a box without a sprite counts too, as does a forced layout
  // of an unchanged text.
  ++m_nChanges;
  if (m_pSprite == nullptr)
    return;
  // The colour belongs to the font, which the graphics owner hands out by name, so it is set just
  // for this text and reset right after.
  if (m_pFont != nullptr)
    m_pFont->SetColor(m_Color);
  if (relayout)
    m_pSprite->SetText(m_pGraphics, text, m_Layout.font, m_Layout.textureFile,
                       static_cast<unsigned short>(m_Layout.maxWidth), 0, m_Layout.border, format, m_Layout.fixedSize);
  else
    m_pSprite->SetTextData(text, m_Layout.font, m_Layout.textureFile, static_cast<unsigned int>(m_Layout.maxWidth),
                           static_cast<unsigned int>(m_Layout.maxHeight), m_Layout.border, format, m_Layout.fixedSize);
  if (m_pFont != nullptr)
    m_pFont->ResetColor();
  // The format takes part in the placement: under CENTER orientation, going from left to centred
  // text moves the sprite left by half of maxWidth.
  MoveTo(m_Layout.position);
}

void CTextBox::CutContent(unsigned short right, unsigned short bottom, unsigned short left, unsigned short top)
{
  if (m_pSprite == nullptr)
    return;
  m_pSprite->SetLowerRightCorner(right, bottom);
  m_pSprite->SetUpperLeftCorner(left, top);
}

void CTextBox::UpdateTextSprite()
{
  // Setting the text afresh makes the sprite lay it out again.
  if (m_pSprite != nullptr)
    m_pSprite->SetTextData(m_Text, m_Layout.font, m_Layout.textureFile, static_cast<unsigned int>(m_Layout.maxWidth),
                           static_cast<unsigned int>(m_Layout.maxHeight), m_Layout.border, m_Layout.format,
                           m_Layout.fixedSize);
}

void CTextBox::ResetColor()
{
  // Sets the colour on the font only; the text is not handed to the sprite again here.
  if (m_pFont != nullptr)
    m_pFont->SetColor(m_InitialColor);
}
