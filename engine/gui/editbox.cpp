/*
 * Turns input events into edits of the inherited text buffer and redraws the one row that holds
 * the cursor. A left press over the box asks for the focus; a key then passes the filters in
 * ProcessInput, changes the buffer through Write and reaches the text sprite by way of
 * UpdateEditSprite and ShowRow. Update runs the blink and consumes the typed flag that
 * ProcessInput left. Both sprites are placed from TextOrigin, so text and cursor stay aligned.
 * Either sprite may be null, which is tested before use, for ShowRow by its callers.
 */
#include "engine/gui/editbox.h"

#include <algorithm>
#include <string>

#include "engine/foundation/system.h"
#include "engine/frame/mouse.h"
#include "engine/graphics/graphicalobject.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/object2d.h"
#include "engine/gui/gui.h"
#include "platform/d3d9/transforms.h"

namespace
{
char const* const CURSOR_SPRITE = "cursor";
double const HALF_PERIOD = 0.5;  // seconds of each blink phase

// Gives a started clock, or null when there is no system or it makes no clock; Blink then reads
// the time as 0.
CClock* NewClock()
{
  CSystem* system = CSystem::AccessInstance();
  CClock* clock = system != nullptr ? system->CreateClock() : nullptr;
  if (clock != nullptr)
    clock->Start();
  return clock;
}

// Characters the field never writes: control characters other than Backspace and Return.
bool IsControlCharacter(int c)
{
  return c < 32 && c != 8 && c != 13;
}
} // namespace

CEditBox::CEditBox(CGuiType* type, CGraphics& graphics, CGui& gui, CString const& textureFile, CString const& font,
                   CVector2<unsigned int> border, CVector2<short> position, CString const& text, CString const& name,
                   CVector2<short> size, C2dObject* parent, EGuiOrientation orientation, CVector2<int> parentSize)
  : TEditBox(type, &gui),
    CTextBuffer(gui.ReturnClipboard(), graphics.GetFont(font)),
    m_pGraphics(&graphics),
    m_FontName(font),
    m_TextureFile(textureFile),
    m_Name(name),
    m_Border(border),
    m_InitialPosition(position),
    m_Position(position),
    m_Size(size),
    m_eOrientation(orientation),
    m_ParentSize(parentSize),
    m_pParent(parent)
{
  if (GetFont() == nullptr)
    gui.LogMissingOnce("font", font);
  SetMaxChars(MAX_CHARS);
  SetString(text);
  // The text area is the box less its border on both sides: a width of 200 with a border of 5
  // leaves 190.
  SetPixelSize(size.x - 2 * static_cast<int>(border.x), size.y - 2 * static_cast<int>(border.y));

  m_pTextSprite = graphics.CreateTextSprite(name, text, font, textureFile, static_cast<unsigned short>(std::max<short>(size.x, 0)),
                                            static_cast<unsigned short>(std::max<short>(size.y, 0)), border, parent,
                                            FONT_FORMAT_LEFT, false);
  if (m_pTextSprite != nullptr)
  {
    m_pTextSprite->SetSize(size);
    m_pTextSprite->Deactivate();
    graphics.Attach2dCollisionObserver(m_pTextSprite, *this);
    m_bObserving = true;
  }
  MoveTo(position);
  m_pBlinkClock.reset(NewClock());

  if (graphics.GetSpriteType(CString(CURSOR_SPRITE)) != nullptr)
  {
    CString noText;
    m_pCursorSprite = graphics.CreateVisible2dObj(CString(CURSOR_SPRITE), parent, false, noText);
  }
  if (m_pCursorSprite != nullptr)
    m_pCursorSprite->Deactivate();
  else
    gui.LogMissingOnce("sprite type", CString(CURSOR_SPRITE));
  SetAllowVerticalScroll(false);
}

CEditBox::~CEditBox()
{
  // The box is the sprite's collision observer, so it is detached before the sprite goes;
  // otherwise the graphics would keep a registration for a destroyed box.
  if (m_bObserving && m_pTextSprite != nullptr)
    m_pGraphics->Detach2dCollisionObserver(m_pTextSprite, *this);
  if (m_pTextSprite != nullptr)
    m_pGraphics->Delete2dObject(m_pTextSprite, false);
  if (m_pCursorSprite != nullptr)
    m_pGraphics->Delete2dObject(m_pCursorSprite, false);
  m_Exceptions.clear();
}

void CEditBox::SetBlinkClock(CClock* clock)
{
  m_pBlinkClock.reset(clock);
  if (clock != nullptr)
    clock->Start();
}

bool CEditBox::ProcessInput(CInputEvent& event, CMouse*)
{
  if (event.GetType() == CInputEvent::MOUSE_EVENT)
  {
    if (!IsMouseOver())
      return false;
    // A click quicker than a frame has let go of the button before its press is handled:
    // the press event itself counts as the button held.
    bool const leftPress =
        event.GetMouseType() == CInputEvent::MOUSE_DOWN && event.GetMouseButton() == CInputEvent::MOUSE_LEFT;
    if (!leftPress && (event.GetMouse() == nullptr || !event.GetMouse()->IsPressedLeft()))
      return false;
    TakeFocus();
    event.Take();
    return true;
  }
  if (event.GetType() != CInputEvent::KEY_EVENT || !IsShown() || !m_bFocused)
    return false;
  CKeyEvent const& key = event.GetKeyEvent();
  if (key.IsEmpty())
  {
    // The frame's empty event stops here: nothing behind a focused field sees it.
    event.Take();
    return true;
  }
  // The editing keys of the buffer's key table; Up and Down go to the screen behind.
  bool const editing = key.IsCharMsg() || key.IsLeft() || key.IsRight() || key.IsHome() || key.IsEnd() ||
                       key.IsDelete() || key.IsLeftAndShift() || key.IsRightAndShift() || key.IsLeftAndControll() ||
                       key.IsRightAndControll() || key.IsCopy() || key.IsPaste();
  if (!editing || key.IsTab())
    return false;
  // The refused characters are characters: a key-down whose code shares a number (Delete and
  // '.', Home and '$') edits as ever.
  char const low = static_cast<char>(key.GetKey() & 0xFF);
  if (key.IsCharMsg() && std::find(m_Exceptions.begin(), m_Exceptions.end(), low) != m_Exceptions.end())
    return false;
  // The mask leaves the low byte: 27 (Escape) is refused here, while 8 and 13 go on to Write.
  if (key.IsCharMsg() && IsControlCharacter(key.GetKey() & 0xFF))
    return false;
  // The order matters: the row to show depends on the text and cursor that Write leaves. The flag
  // waits for the next Update, which hides the cursor for it.
  Write(key);
  m_bTyped = true;
  UpdateEditSprite();
  event.Take();
  return true;
}

// Works out the phase from the clock, switches the cursor only where the phase flips, then places
// it. At 0.3 s the phase is 0 and at 0.7 s it is 1; after a full second the clock is restarted and
// the phase stays as it was until a later call. The previous phase starts at 1, so a first call in
// phase 0 activates the cursor. Without a clock the first branch is taken, so the restart never
// meets a null clock.
void CEditBox::Blink(bool typed)
{
  double const t = m_pBlinkClock != nullptr ? m_pBlinkClock->GetTime() : 0.0;
  if (t < HALF_PERIOD)
    m_nBlinkPhase = 0;
  else if (t > HALF_PERIOD && t < 2 * HALF_PERIOD)
    m_nBlinkPhase = 1;
  else
  {
    m_pBlinkClock->Stop();
    m_pBlinkClock->Start();
  }
  if (m_pCursorSprite != nullptr)
  {
    // A typed key hides the cursor without touching the phase, so Blink brings it back only at the
    // next change from 1 to 0: typing at 0.2 s hides it until the clock has restarted.
    if ((m_nBlinkPhase == 1 && m_nPreviousBlinkPhase == 0) || typed)
      m_pCursorSprite->Deactivate();
    else if (m_nBlinkPhase == 0 && m_nPreviousBlinkPhase == 1)
      m_pCursorSprite->Activate();
  }
  m_nPreviousBlinkPhase = m_nBlinkPhase;
  if (m_pCursorSprite != nullptr)
  {
    // Only the cursor's row is shown, at the top of the box: the cursor stands in it.
    CVector2<int> const origin = TextOrigin();
    CVector2<unsigned short> const pixels = GetCursorPositionInPixels();
    m_pCursorSprite->MoveTo(CPoint<int>(origin.x + pixels.x, origin.y));
  }
}

void CEditBox::Update(CMouse*)
{
  if (!IsShown() || !m_bFocused)
    return;
  Blink(m_bTyped);
  // Cleared so that one key hides the cursor once; left set, it would deactivate the cursor on
  // every update.
  m_bTyped = false;
}

void CEditBox::UpdateInner(CMouse* mouse)
{
  if (IsMouseOver() && mouse != nullptr && mouse->IsPressedLeft())
    TakeFocus();
  if (IsShown() && m_bFocused)
    Blink(false);
}

bool CEditBox::IsUglyHackBox() const
{
  CString const name = TEditBox::GetName();
  return name == CString("console_edit") || name == CString("ChatWindowEditBox");
}

// Needs a text sprite, which both callers test for. Masking works on a copy of the row, so the
// buffer's text is not changed.
void CEditBox::ShowRow(CString const& row)
{
  // The console's and the chat's input lines are laid out in the alternative projection.
  bool const hack = IsUglyHackBox();
  // The flag is global, so it is set just for the SetTextData call and cleared again, or other
  // text would be laid out the same way.
  if (hack)
    Halvik::gQRVUglyHack = true;
  CString shown = row;
  if (m_bMasked)
  {
    std::string stars;
    for (char const* c = row.GetCharPtr(); *c != '\0'; ++c)
      if (*c != '\n' && *c != '\r')
        stars += '*';
    shown = CString(stars.c_str());
  }
  m_ShownRow = shown;
  m_pTextSprite->SetTextData(shown, m_FontName, m_TextureFile, static_cast<unsigned int>(std::max<short>(m_Size.x, 0)),
                             static_cast<unsigned int>(std::max<short>(m_Size.y, 0)), m_Border, FONT_FORMAT_LEFT, false);
  if (hack)
    Halvik::gQRVUglyHack = false;
  // The sprite's height follows its text: placed again, its top stays where the box is.
  MoveTo(m_Position);
}

void CEditBox::SetMasked(bool masked)
{
  m_bMasked = masked;
  UpdateEditSprite();
}

void CEditBox::UpdateEditSprite()
{
  if (m_pTextSprite == nullptr)
    return;
  // The whole text is wrapped anew and the cursor's row is picked from it. The index is capped at
  // the last row, so cursor row 3 with two rows gives index 1. At least one row has to come back,
  // even for empty text, because size() - 1 would wrap around at zero.
  std::vector<CRow> const rows = GetWrappedTextAsRows(GetString());
  std::size_t const row = std::min<std::size_t>(GetCursorPosition().row, rows.size() - 1);
  ShowRow(rows[row].GetTextWithLinefeed());
}

void CEditBox::DisplayRow(int n)
{
  if (m_pTextSprite == nullptr)
    return;
  std::vector<CRow> const rows = GetWrappedTextAsRows(GetString());
  if (n < 0 || static_cast<std::size_t>(n) >= rows.size())
    return;
  ShowRow(rows[static_cast<std::size_t>(n)].GetTextWithLinefeed());
  m_pTextSprite->UpdateTextSprite();
}

// Adds the border before the orientation is applied: position (10, 20) with a border of (4, 4)
// gives (14, 24), which is then placed within the parent's size.
CVector2<int> CEditBox::TextOrigin() const
{
  CVector2<int> const inner(m_Position.x + static_cast<int>(m_Border.x), m_Position.y + static_cast<int>(m_Border.y));
  return PlaceByOrientation(m_eOrientation, inner, m_ParentSize);
}

CVector2<short> CEditBox::GetPositionAtScreen()
{
  CVector2<int> const at = TextOrigin();
  return CVector2<short>(static_cast<short>(at.x), static_cast<short>(at.y));
}

// m_Position keeps the plain value, because TextOrigin applies border and orientation on each
// call; storing the placed result instead would add them again the next time.
void CEditBox::MoveTo(CVector2<short> position)
{
  m_Position = position;
  if (m_pTextSprite != nullptr)
  {
    CVector2<int> const at = TextOrigin();
    m_pTextSprite->MoveTo(CPoint<int>(at.x, at.y));
  }
}

void CEditBox::GiveFocus()
{
  m_bFocused = true;
  if (m_pCursorSprite != nullptr)
    m_pCursorSprite->Activate();
}

void CEditBox::RemoveFocus()
{
  m_bFocused = false;
  if (m_pCursorSprite != nullptr)
    m_pCursorSprite->Deactivate();
}

void CEditBox::Show()
{
  SetVisible(true);
  if (m_pTextSprite != nullptr)
  {
    m_pTextSprite->Activate();
    MoveTo(m_Position);  // laid out on activation: its height may have changed
  }
  // Hide leaves m_bFocused set, so a focused box that is shown again gets its cursor back here.
  if (m_bFocused && m_pCursorSprite != nullptr)
    m_pCursorSprite->Activate();
}

void CEditBox::Hide()
{
  SetVisible(false);
  if (m_pTextSprite != nullptr)
    m_pTextSprite->Deactivate();
  if (m_pCursorSprite != nullptr)
    m_pCursorSprite->Deactivate();
}

// Takes the sprites off the screen without deleting them; the destructor does that, and it still
// needs the text sprite to detach the observer.
void CEditBox::KillObject()
{
  if (m_pTextSprite != nullptr)
  {
    m_pTextSprite->DetachFromAll();
    m_pTextSprite->Deactivate();
  }
  if (m_pCursorSprite != nullptr)
    m_pCursorSprite->Deactivate();
  TEditBox::KillObject();
}

void CEditBox::AttachTo(C2dObject* parent)
{
  m_pParent = parent;
  CGraphicalObject* const to = parent != nullptr ? static_cast<CGraphicalObject*>(parent) : &m_pGraphics->GetOrigo();
  for (CGraphicalObject* sprite : {m_pTextSprite, m_pCursorSprite})
    if (sprite != nullptr)
    {
      sprite->DetachFromAll();
      sprite->AttachTo(to);
    }
}

void CEditBox::MoveToFront() const
{
  if (m_pTextSprite != nullptr)
    m_pGraphics->Move2dObjectToFront(m_pTextSprite, m_pParent);
  if (GetGui() != nullptr)
    GetGui()->MoveToFront(this);
}
