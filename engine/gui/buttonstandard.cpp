#include "engine/gui/buttonstandard.h"

#include <memory>

#include "engine/foundation/system.h"
#include "engine/frame/keyboard.h"
#include "engine/frame/sound.h"
#include "engine/graphics/font.h"
#include "engine/graphics/graphicalobject.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/object2d.h"
#include "engine/gui/buttontype.h"
#include "engine/gui/gui.h"
#include "engine/gui/spritewidget.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/textbox.h"

namespace
{
// The interface object's keyboard arrives with its first pass; a button made before that
// asks a keyboard of the system (the names are a fixed table).
CKeyEvent ShortcutOf(CGui& gui, CString const& name)
{
  if (name.IsEmpty())
    return CKeyEvent();
  if (CKeyBoard* keyboard = gui.GetKeyBoard())
    return keyboard->GetEventFromName(name);
  std::unique_ptr<CKeyBoard> own(CSystem::AccessInstance()->CreateKeyBoard());
  return own ? own->GetEventFromName(name) : CKeyEvent();
}

int SoundOf(CString const& name)
{
  return name.IsEmpty() ? -1 : CSound::GetIdFromName(name, true);
}
} // namespace

CButtonStandard::CButtonStandard(CButtonType* type, CGraphics& graphics, CGui& gui, CString const& sprite,
                                 CVector2<short> position, CString, CString tooltipType, CString tooltipText,
                                 CString delayedTooltipText, C2dObject* parent, CString text, CString font,
                                 EGuiOrientation orientation, CVector2<int> parentSize, CPoint<int> size)
  : CButton(type, gui), m_pGraphics(&graphics), m_Position(position), m_OriginalPosition(position),
    m_TooltipType(tooltipType), m_TooltipText(tooltipText), m_DelayedTooltipText(delayedTooltipText), m_Text(text),
    m_pParent(parent), m_eOrientation(orientation), m_ParentSize(parentSize), m_Size(size), m_pButtonType(type)
{
  if (type != nullptr)
    m_Shortcut = ShortcutOf(gui, type->GetShortcutName());

  // The record logged once already when it has nothing to draw with.
  bool const caption = !text.IsEmpty() && !font.IsEmpty();
  FontFormatting const format = type != nullptr ? type->GetFormat() : FONT_FORMAT_CENTRE;
  if (sprite.IsEmpty() && caption)
  {
    // A caption alone: text drawn with the font in the button's size, placed by the orientation
    // as it is drawn, so it takes the position before the orientation.
    auto* object = new CInstantTextObject(graphics, font, CVector2<int>(position.x, position.y), size.x, size.y, text,
                                          CVector2<int>(0, 0), format, orientation, parentSize, false, false);
    if (parent != nullptr)
    {
      object->AttachTo(static_cast<CGraphicalObject*>(parent));
      object->SetParentObject(parent);
    }
    else
      graphics.AppendToOrigo(object);
    m_pSprite = object;
    m_bCaptionOnly = true;
  }
  else if (!sprite.IsEmpty() && graphics.GetSpriteType(sprite) != nullptr)
  {
    m_SpriteName = sprite;
    // A font without a caption still makes a text sprite: the caption comes at run time (an
    // event's option, a pop-up's answer) and is drawn over the frames.
    m_bTextSprite = !font.IsEmpty();
    if (m_bTextSprite)
      m_pSprite = graphics.CreateTextSprite(sprite, text, font, CString(), 0, 0, CVector2<unsigned int>(0, 0), parent,
                                            FONT_FORMAT_CENTRE, true);
    else
    {
      // The font name goes as the plain sprite's text, which a plain sprite ignores.
      CString spriteText = font;
      m_pSprite = graphics.CreateVisible2dObj(sprite, parent, false, spriteText);
    }
  }
  if (!m_bCaptionOnly)
    MoveTo(position);
  ObserveSprite();
  if (m_pSprite != nullptr)
    m_pSprite->SetState(1);

  if (type != nullptr)
  {
    m_nOverSound = SoundOf(type->GetOverSoundName());
    m_nUpSound = SoundOf(type->GetUpSoundName());
    m_nDownSound = SoundOf(type->GetDownSoundName());
    m_nClickSound = SoundOf(type->GetClickSoundName());
  }
  if ((type == nullptr || type->GetClickSoundName().IsEmpty()) && m_pSprite != nullptr)
    m_nClickSound = SoundOf(m_pSprite->GetDefaultClickSound());

  m_pTooltip = std::make_unique<CButtonTooltip>(gui, tooltipType, position, &m_TooltipText);
  if (!font.IsEmpty())
    m_pFont = graphics.GetFont(font);
}

CButtonStandard::~CButtonStandard()
{
  ForgetSprite();
}

void CButtonStandard::ObserveSprite()
{
  if (m_pSprite == nullptr)
    return;
  m_pGraphics->Attach2dCollisionObserver(m_pSprite, *this);
  m_bObserving = true;
}

void CButtonStandard::ForgetSprite()
{
  if (m_pSprite == nullptr)
    return;
  if (m_bObserving)
    m_pGraphics->Detach2dCollisionObserver(m_pSprite, *this);
  m_bObserving = false;
  m_pGraphics->Delete2dObject(m_pSprite, false);
  m_pSprite = nullptr;
}

void CButtonStandard::PlaySound(int id)
{
  if (id != -1 && IsSoundEnabled())
    CSound::AccessInstance()->Play(id);
}

bool CButtonStandard::ShowFrame(unsigned short frame)
{
  bool const entering = m_nSpriteState != frame;
  m_nSpriteState = frame;
  if (m_pSprite != nullptr)
    m_pSprite->SetState(frame);
  return entering;
}

void CButtonStandard::ActivateCurrentState(CMouse*)
{
  switch (m_eState)
  {
  case BUTTON_UP:
    OnUp();
    break;
  case BUTTON_DOWN:
    OnDown();
    break;
  case BUTTON_OVER:
    OnOver();
    break;
  case BUTTON_DISABLED:
    OnDisable();
    break;
  default:
    break;
  }
  m_eShownState = m_eState;
}

void CButtonStandard::OnUp()
{
  m_pTooltip->Deactivate();
  m_pTooltip->StopClock();
  if (ShowFrame(1))
    PlaySound(m_nUpSound);
}

void CButtonStandard::OnDown()
{
  m_pTooltip->Deactivate();
  m_pTooltip->StopClock();
  if (ShowFrame(2))
    PlaySound(m_nDownSound);
}

void CButtonStandard::OnOver()
{
  if (ShowFrame(3))
  {
    PlaySound(m_nOverSound);
    NotifyOver();
  }
  double const t = m_pTooltip->HoverTime();
  if (m_pTooltip->GetBox() == nullptr)
    return;
  if (t > CButtonTooltip::SHOW_AFTER && t < CButtonTooltip::DELAYED_AFTER)
  {
    m_pTooltip->SetText(m_TooltipText, m_Position);
    m_pTooltip->Activate();
  }
  else if (t > CButtonTooltip::DELAYED_AFTER)
    m_pTooltip->SetText(m_DelayedTooltipText, m_Position);
  else if (t <= CButtonTooltip::SHOW_AFTER)
    m_pTooltip->Deactivate();  // Show left it active: no box in the first half second
}

void CButtonStandard::OnDisable()
{
  m_pTooltip->StopClock();
  m_pTooltip->Deactivate();
  ShowFrame(4);
}

void CButtonStandard::OnClick()
{
  if (m_nClickSound == -1 || !IsSoundEnabled())
    return;
  CSound* sound = CSound::AccessInstance();
  if (!sound->IsPlaying(m_nClickSound))
    sound->Play(m_nClickSound);
}

void CButtonStandard::KillObject()
{
  m_pTooltip->Kill();
  if (m_pSprite != nullptr)
  {
    m_pSprite->DetachFromAll();
    m_pSprite->Deactivate();
  }
  CButton::KillObject();
}

void CButtonStandard::Show()
{
  SetVisible(true);
  if (m_pSprite != nullptr)
  {
    m_pSprite->Activate();
    // A text sprite knows its height only once active, and its placement counts from it.
    MoveTo(m_Position);
  }
  m_pTooltip->Activate();
}

void CButtonStandard::Hide()
{
  SetVisible(false);
  if (m_pSprite != nullptr)
    m_pSprite->Deactivate();
  m_pTooltip->Deactivate();
}

void CButtonStandard::MoveTo(CVector2<short> position)
{
  m_Position = position;
  if (m_pSprite == nullptr)
    return;
  CVector2<int> const at = m_bCaptionOnly ? CVector2<int>(position.x, position.y)
                                          : PlaceByOrientation(m_eOrientation, CVector2<int>(position.x, position.y), m_ParentSize);
  m_pSprite->MoveTo(CPoint<int>(at.x, at.y));
}

CVector2<short> CButtonStandard::GetPositionAtScreen()
{
  // Under a parent the drawn position counts; a top-level sprite stands where it was placed
  // (its screen position is known only once it has been drawn).
  if (m_pSprite != nullptr && m_pParent != nullptr)
  {
    CVector2<float> const at = m_pSprite->GetScreenPosition();
    return CVector2<short>(static_cast<short>(at.x), static_cast<short>(at.y));
  }
  CVector2<int> const at = PlaceByOrientation(m_eOrientation, CVector2<int>(m_Position.x, m_Position.y), m_ParentSize);
  return CVector2<short>(static_cast<short>(at.x), static_cast<short>(at.y));
}

void CButtonStandard::SetFrame(int frame)
{
  m_nFrame = static_cast<short>(frame);
  if (m_pSprite != nullptr)
    m_pSprite->SetSuperState(m_nFrame);
}

int CButtonStandard::GetFrame()
{
  return m_pSprite != nullptr ? m_pSprite->GetSuperState() : m_nFrame;
}

void CButtonStandard::SetCustomValue(int value)
{
  if (m_pSprite != nullptr)
    m_pSprite->SetCustomValue(value);
  m_nCustomValue = value;
}

int CButtonStandard::GetCustomValue()
{
  int const own = m_pSprite != nullptr ? m_pSprite->GetCustomValue() : -1;
  return own != -1 ? own : m_nCustomValue;
}

void CButtonStandard::SetExclusive(bool exclusive)
{
  CButton::SetExclusive(exclusive);
}

void CButtonStandard::SetText(CString const& text, CFont* font)
{
  if (m_pFont == nullptr)
    m_pFont = font;
  CFont* const used = font != nullptr ? font : m_pFont;
  m_Text = text;
  if (used == nullptr || m_pSprite == nullptr)
    return;
  // A button whose layout names no font was made over a plain sprite, which draws no text:
  // given a font now, it is made again over a text sprite of the same type.
  if (!m_bTextSprite && !m_bCaptionOnly && !text.IsEmpty() && !m_SpriteName.IsEmpty())
  {
    ChangeSprite(m_SpriteName);
    if (m_bTextSprite)
      return;
  }
  m_pSprite->SetText(*m_pGraphics, text, used, m_pButtonType != nullptr ? m_pButtonType->GetFormat() : FONT_FORMAT_CENTRE);
  m_pSprite->UpdateTextSprite();
}

void CButtonStandard::ChangeSprite(CString const& name)
{
  if (m_pGraphics->GetSpriteType(name) == nullptr)
    return;
  ForgetSprite();
  m_bCaptionOnly = false;
  m_SpriteName = name;
  m_bTextSprite = !m_Text.IsEmpty() && m_pFont != nullptr;
  if (m_bTextSprite)
    m_pSprite = m_pGraphics->CreateTextSprite(name, m_Text, m_pFont->GetName(), CString(), 0, 0,
                                              CVector2<unsigned int>(0, 0), m_pParent, FONT_FORMAT_CENTRE, true);
  else
  {
    CString none;
    m_pSprite = m_pGraphics->CreateVisible2dObj(name, m_pParent, false, none);
  }
  if (m_pSprite == nullptr)
    return;
  ObserveSprite();
  m_pSprite->SetState(m_nSpriteState);
  m_pSprite->SetSuperState(m_nFrame);
  MoveTo(m_Position);
  if (IsVisible())
    m_pSprite->Activate();
}

CVector2<short> CButtonStandard::GetSize()
{
  return m_pSprite != nullptr ? m_pSprite->GetSize() : CVector2<short>(0, 0);
}

void CButtonStandard::SetAlpha(float alpha)
{
  if (m_pSprite != nullptr)
    m_pSprite->SetAlpha(alpha);
}

void CButtonStandard::CutContent(unsigned short right, unsigned short bottom, unsigned short left, unsigned short top)
{
  if (m_pSprite == nullptr)
    return;
  m_pSprite->SetLowerRightCorner(right, bottom);
  m_pSprite->SetUpperLeftCorner(left, top);
}

void CButtonStandard::AttachTo(C2dObject* parent)
{
  m_pParent = parent;
  SpriteWidget::AttachTo(*m_pGraphics, m_pSprite, parent);
  // A caption places itself by its parent: a window's button moves from the window's
  // provisional object, gone once the window is built, to its root.
  if (m_bCaptionOnly)
    if (auto* caption = dynamic_cast<CInstantTextObject*>(m_pSprite))
      caption->SetParentObject(parent);
}

void CButtonStandard::MoveToFront() const
{
  SpriteWidget::MoveToFront(*m_pGraphics, m_pSprite, m_pParent);
  GetGui()->MoveToFront(this);
}

void CButtonStandard::MoveToBack() const
{
  SpriteWidget::MoveToBack(*m_pGraphics, m_pSprite, m_pParent);
  GetGui()->MoveToBack(this);
}
