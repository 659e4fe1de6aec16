/*
 * Draws a text directly with a font on each render and wraps that render object in a GUI box.
 * CInstantTextBox creates and owns one CInstantTextObject, passes changes of text, colour, size
 * and parent on to it, and observes its collisions. The object keeps the values until Render puts
 * them on the font, clips to the box through the device's scissor, and restores both afterwards.
 * Parentage is held twice, in the 2D tree and in the object's parent pointer, and the two have to
 * change together.
 */
#include "engine/gui/instanttextbox.h"

#include <algorithm>

#include "engine/graphics/font.h"
#include "engine/graphics/graphics.h"
#include "engine/gui/gui.h"
#include "platform/d3d9/d3d9.h"

namespace
{
// Only 0 is replaced: 0 gives 200, while 150 stays 150. The constructor applies this; the later
// size setters store what they are given.
int OrDefault(int extent)
{
  return extent == 0 ? CInstantTextObject::DEFAULT_EXTENT : extent;
}

CVector2<unsigned short> ScreenOf(CGraphics& graphics)
{
  CPoint<int> const resolution = graphics.GetResolution();
  return CVector2<unsigned short>(static_cast<unsigned short>(resolution.x), static_cast<unsigned short>(resolution.y));
}
} // namespace

// ---- The render object ----

CInstantTextObject::CInstantTextObject(CGraphics& graphics, CString const& font, CVector2<int> const& position,
                                       int maxWidth, int maxHeight, CString const& text, CVector2<int> const& border,
                                       FontFormatting format, EGuiOrientation orientation, CVector2<int>& parentSize,
                                       bool fixedSize, bool allwaysTransparent)
  : C2dVisibleObject(ScreenOf(graphics)),
    m_pGraphics(&graphics),
    m_nX(position.x),
    m_nY(position.y),
    m_nBorderX(border.x),
    m_nBorderY(border.y),
    m_nMaxWidth(OrDefault(maxWidth)),
    m_nMaxHeight(OrDefault(maxHeight)),
    m_eOrientation(orientation),
    m_eFormat(format),
    m_nParentWidth(parentSize.x),
    m_nParentHeight(parentSize.y),
    m_bFixedSize(fixedSize),
    m_pFont(graphics.GetFont(font)),
    m_bAllwaysTransparent(allwaysTransparent)
{
  // A missing font is allowed: the object then keeps its text but draws nothing.
  if (m_pFont != nullptr)
    m_Color = m_pFont->GetColor();
  ChangeString(text);
}

// Fitting needs a font and a fixed size; otherwise the whole text is kept and only clipped when
// drawn. The cut text replaces m_Text, so the removed part cannot be recovered from this object.
void CInstantTextObject::ChangeString(CString const& text)
{
  m_Text = text;
  if (m_Text.IsEmpty() || !m_bFixedSize || m_pFont == nullptr)
    return;
  CString fitted = m_Text;
  CVector2<unsigned int> border(static_cast<unsigned int>(m_nBorderX), static_cast<unsigned int>(m_nBorderY));
  m_pFont->GetRequiredSize(m_Text, fitted, m_nMaxWidth, m_nMaxHeight, border);
  m_Text = fitted;
}

void CInstantTextObject::SetText(CGraphics&, CString const& text, CFont* font, FontFormatting format)
{
  // A null font keeps the present one. Font and format are set before ChangeString because the
  // fitting measures with the font.
  if (font != nullptr)
    m_pFont = font;
  m_eFormat = format;
  ChangeString(text);
}

void CInstantTextObject::MoveTo(CPoint<int> const& position)
{
  m_nX = position.x;
  m_nY = position.y;
}

// With an own position of (10, 20) and a parent translation of (100, -50), the result is (110,
// 70): x is added, and y is subtracted because the translation counts upwards.
CVector2<float> CInstantTextObject::GetScreenPosition()
{
  CVector2<float> at(static_cast<float>(m_nX), static_cast<float>(m_nY));
  if (m_pParentObject != nullptr)
  {
    // A child's pixel position is offset by its parent's translation (y up), as the 2D tree
    // places a child sprite; the parent's own corner would count half the screen twice.
    CVector3<float> const offset = m_pParentObject->GetAbsoluteMatrix().GetTranslation();
    at.x += offset.x;
    at.y -= offset.y;
  }
  return at;
}

void CInstantTextObject::Render(CGraphics*, Windows::IDirect3DDevice9*, CMatrix4<float> const&, float, unsigned short,
                                Windows::IDirect3DTexture9*)
{
  if (m_pFont == nullptr)
    return;
  // The own position only: the world transform, this object's absolute matrix, carries the
  // parent's offset into the font's drawing.
  m_Rect = CRect<int>(m_nX, m_nY, m_nMaxWidth, m_nMaxHeight);
  CVector2<int> parentSize(m_nParentWidth, m_nParentHeight);
  // The font comes from the graphics by name and is not this object's own, so the colour is put on
  // it just for this drawing and reset below.
  m_pFont->SetColor(m_Color);
  // What is drawn is held to the box (a word too long for it, a line below it, a descender):
  // the device's scissor around the box where the font places it.
  Windows::IDirect3DDevice9* device = m_pGraphics->GetDevice();
  Windows::RECT box{};
  // Without a device, or when ScreenBox gives no box, the text is still drawn, with the scissor
  // state left as it is.
  bool const clip = device != nullptr && ScreenBox(box);
  Windows::RECT kept{};
  Windows::DWORD wasOn = 0;
  if (clip)
  {
    // The rectangle and the enable flag are saved before they are overwritten, so whatever is
    // drawn next finds the scissor as it was.
    device->GetScissorRect(&kept);
    device->GetRenderState(Windows::D3DRS_SCISSORTESTENABLE, &wasOn);
    device->SetScissorRect(&box);
    device->SetRenderState(Windows::D3DRS_SCISSORTESTENABLE, 1);
  }
  m_pFont->RenderToScreen(m_Text, m_eFormat, m_eOrientation, m_Rect, CVector2<int>(m_nBorderX, m_nBorderY), parentSize);
  if (clip)
  {
    device->SetScissorRect(&kept);
    device->SetRenderState(Windows::D3DRS_SCISSORTESTENABLE, wasOn);
    // A viewport smaller than the target clips with the scissor too: set again, it takes its
    // own back.
    Windows::D3DVIEWPORT9 viewport{};
    // 0 is Direct3D's success code; the viewport is set again only if it could be read.
    if (device->GetViewport(&viewport) == 0)
      device->SetViewport(&viewport);
  }
  m_pFont->ResetColor();
  ++m_nRendered;
}

bool CInstantTextObject::ScreenBox(Windows::RECT& box)
{
  // The corner the font measures the position from, in screen pixels (y down).
  CPoint<int> const screen = m_pGraphics->GetResolution();
  CVector2<float> const at = GetScreenPosition();
  int left = static_cast<int>(at.x), top = static_cast<int>(at.y);
  switch (m_eOrientation)
  {
  case GUI_UPPER_LEFT: break;
  // Positions are measured from the bottom edge here, so on a 600 pixel high screen a y of -40
  // gives a top of 560.
  case GUI_LOWER_LEFT: top += screen.y; break;
  case GUI_CENTER:
    left += screen.x / 2;
    top += screen.y / 2;
    break;
  default: return false;  // the font has no box of its own there
  }
  // The far edges are computed before the near ones are clamped. A box 200 wide at x -50 then
  // covers 0 to 150; clamping first would stretch it to 200.
  int const right = std::min(left + m_nMaxWidth, screen.x), bottom = std::min(top + m_nMaxHeight, screen.y);
  left = std::max(left, 0);
  top = std::max(top, 0);
  // An empty box means that nothing of it lies on the screen.
  if (right <= left || bottom <= top)
    return false;
  // The device's scissor counts its rows from the bottom of the target.
  box.left = left;
  box.right = right;
  box.top = screen.y - bottom;
  box.bottom = screen.y - top;
  return true;
}

// Each extent is the larger of the text's need and the box: a text needing 230 by 40 in a 200 by
// 200 box gives 230 by 200. Without a font the box alone counts.
CVector2<short> CInstantTextObject::GetSize()
{
  CVector2<short> size(0, 0);
  if (m_pFont != nullptr)
  {
    CVector2<unsigned int> border(static_cast<unsigned int>(m_nBorderX), static_cast<unsigned int>(m_nBorderY));
    m_pFont->GetActualRequiredSize(m_Text, m_nMaxWidth, m_nMaxHeight, border, size);
  }
  size.x = static_cast<short>(std::max<int>(size.x, m_nMaxWidth));
  size.y = static_cast<short>(std::max<int>(size.y, m_nMaxHeight));
  return size;
}

// The result is a hit flag rather than a measured distance: 1 inside, 0 outside. The edges do not
// count, so a box at x 10 with width 200 is hit from 11 to 209 in whole pixels.
float CInstantTextObject::IntersectDistance(CVector2<float> point, CMatrix4<float> const&, CVector3<float>,
                                            CVector3<float>&, bool)
{
  CVector2<float> const at = GetScreenPosition();
  bool const inside = point.x > at.x && point.x < at.x + static_cast<float>(m_nMaxWidth) && point.y > at.y &&
                      point.y < at.y + static_cast<float>(m_nMaxHeight);
  return inside && !m_bAllwaysTransparent ? 1.0f : 0.0f;
}

// ---- The box ----

CInstantTextBox::CInstantTextBox(CGuiType* type, CGraphics& graphics, CGui& gui, C2dObject* parent,
                                 CString const& text, SLayout const& layout)
  : CGuiObject(type, &gui),
    m_pGraphics(&graphics),
    m_FontName(layout.font),
    m_nMaxWidth(layout.maxWidth),
    m_nMaxHeight(layout.maxHeight),
    m_Text(text),
    m_bFixedSize(layout.fixedSize),
    m_eFormat(layout.format),
    m_pParent(parent)
{
  // The object's constructor takes the size by non-const reference, so the const layout's value is
  // copied first.
  CVector2<int> parentSize = layout.parentSize;
  m_pObject = new CInstantTextObject(graphics, layout.font, layout.position, layout.maxWidth, layout.maxHeight, text,
                                     layout.border, layout.format, layout.orientation, parentSize, layout.fixedSize,
                                     layout.allwaysTransparent);
  // An unknown font is logged, but the object is still made, so the other methods can use
  // m_pObject without a null check.
  if (m_pObject->GetFont() == nullptr)
    gui.LogMissingOnce("font", layout.font);
  else
    m_Color = m_pObject->GetFont()->GetColor();
  // The text starts inactive and appears only after Show.
  m_pObject->Deactivate();
  if (parent != nullptr)
  {
    // The tree link places the object under the parent, and the pointer lets GetScreenPosition add
    // the parent's offset. Under the origo the pointer stays null and no offset is added.
    m_pObject->AttachTo(parent);
    m_pObject->SetParentObject(parent);
  }
  else
    graphics.AppendToOrigo(m_pObject);
  graphics.Attach2dCollisionObserver(m_pObject, *this);
}

CInstantTextBox::~CInstantTextBox()
{
  // Observing has to end while the object still exists, so this comes before the deletion.
  m_pGraphics->Detach2dCollisionObserver(m_pObject, *this);
  m_pGraphics->Delete2dObject(m_pObject, false);
}

void CInstantTextBox::Show()
{
  SetVisible(true);
  m_pObject->Activate();
}

void CInstantTextBox::Hide()
{
  SetVisible(false);
  m_pObject->Deactivate();
}

CVector2<short> CInstantTextBox::GetPositionAtScreen()
{
  CVector2<float> at = m_pObject->GetScreenPosition();
  // The width is taken from the object, where 0 has already become the default: a right-aligned
  // box at x 10 made with width 0 answers 210.
  if (m_eFormat == FONT_FORMAT_RIGHT)
    at.x += static_cast<float>(m_pObject->GetMaxWidth());
  return CVector2<short>(static_cast<short>(at.x), static_cast<short>(at.y));
}

void CInstantTextBox::Detach()
{
  m_pObject->DetachFromAll();
  m_pObject->SetParentObject(nullptr);
}

void CInstantTextBox::AttachTo(C2dObject* parent)
{
  // The old links are removed first, so the object does not stay under its former parent as well.
  // A null parent moves it to the origo.
  Detach();
  m_pParent = parent;
  m_pObject->AttachTo(parent != nullptr ? static_cast<CGraphicalObject*>(parent) : &m_pGraphics->GetOrigo());
  m_pObject->SetParentObject(parent);
}

void CInstantTextBox::MoveToFront() const
{
  m_pGraphics->Move2dObjectToFront(m_pObject, m_pParent);
}

void CInstantTextBox::MoveTo(CVector2<int> const& position)
{
  m_pObject->MoveTo(CPoint<int>(position.x, position.y));
}

CVector2<short> CInstantTextBox::GetSize()
{
  return m_pObject->GetSize();
}

// The box keeps the full text, so GetString can return more than the object's own text, which may
// be cut to fit.
void CInstantTextBox::ChangeString(CString const& text)
{
  m_Text = text;
  m_pObject->ChangeString(text);
}

// The object stores the colour and passes it to the font at its next Render.
void CInstantTextBox::SetColor(CColor const& colour)
{
  m_Color = colour;
  m_pObject->ChangeColor(colour);
}

// Clipping uses the new width from the next Render on; a text of fixed size is fitted to it only
// at the next ChangeString.
void CInstantTextBox::SetMaxWidth(int width)
{
  m_nMaxWidth = width;
  m_pObject->SetMaxWidth(width);
}

void CInstantTextBox::SetMaxHeight(int height)
{
  m_nMaxHeight = height;
  m_pObject->SetMaxHeight(height);
}
