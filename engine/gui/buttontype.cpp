/*
 * Keeps what a layout says about a button and turns it into widgets. ReadMember fills the fields
 * key by key; InitPostRead then closes gaps from the parent chain and decides whether the record
 * can be drawn. Valid, GetStringValue and SetStringValue reach a field by its key, so the
 * inheritance loop needs no code per field. The Instantiate operations come last: a widget made
 * before InitPostRead would miss the inherited sprite and texts and the orientation.
 */
#include "engine/gui/buttontype.h"

#include <algorithm>

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/text.h"
#include "engine/foundation/textdatabase.h"
#include "engine/foundation/token.h"
#include "engine/frame/guisettings.h"
#include "engine/graphics/graphics.h"
#include "engine/gui/buttondrag.h"
#include "engine/gui/buttonstandard.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/multispritebutton.h"
#include "engine/gui/gui.h"
#include "engine/gui/track.h"

namespace
{
char const* const NO_TOOLTIP_TEXT = "Please add Text";
char const* const NO_DELAYED_TOOLTIP_TEXT = "Please add Text To the delayTooltip";

CString Localised(CString const& key, CGui& gui)
{
  // An empty key skips the lookup and stays empty; without a text database the key itself becomes
  // the visible text.
  if (key.IsEmpty() || CTextDatabase::AccessInstance() == nullptr)
    return key;
  return CCreateText(__FILE__, __LINE__)(key).GetString(gui.GetSettings().GetTextFormatCondition());
}
} // namespace

// Of the five inheritable keys only the sprite and the two tooltip texts can really be copied:
// Valid is always true for the position, and InitPostRead walks the chain only when the parent
// name is already set.
CButtonType::CButtonType(CGraphics& graphics, CGui& gui)
  : m_pGui(&gui),
    m_InheritList{KW_quadTextureSprite, KW_parent, KW_tooltipText, KW_position, KW_delayedTooltipText},
    m_pGraphics(&graphics)
{
}

void CButtonType::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_upSprite:
    reader.Read(m_UpSprite);
    break;
  case KW_downSprite:
    reader.Read(m_DownSprite);
    break;
  // Both keys share one field, so in a record that has both the one read last wins.
  case KW_buttonFont:
  case KW_origo:
    reader.Read(m_Font);
    break;
  case KW_overSprite:
    reader.Read(m_OverSprite);
    break;
  case KW_dissableSprite:
    reader.Read(m_DisabledSprite);
    break;
  case KW_quadTextureSprite:
    reader.Read(m_Sprite);
    break;
  case KW_tooltip:
    reader.Read(m_Tooltip);
    break;
  case KW_parent:
    reader.Read(m_Parent);
    break;
  case KW_oversound:
    reader.Read(m_OverSound);
    break;
  case KW_clicksound:
    reader.Read(m_ClickSound);
    break;
  case KW_downsound:
    reader.Read(m_DownSound);
    break;
  case KW_upsound:
    reader.Read(m_UpSound);
    break;
  case KW_luafunction_buttonclick:
    reader.Read(m_ClickScript);
    break;
  case KW_shortcut:
    reader.Read(m_Shortcut);
    break;
  case KW_buttonText:
    reader.Read(m_Text);
    // The key is overwritten here, so the text database has to exist before the layout is read;
    // otherwise the key stays as the caption.
    m_Text = Localised(m_Text, *m_pGui);
    break;
  case KW_tooltipText:
    reader.Read(m_TooltipText);
    break;
  case KW_delayedTooltipText:
    reader.Read(m_DelayedTooltipText);
    break;
  case KW_position:
    reader.Read(m_Position);
    break;
  case KW_orientation:
    reader.Read(m_OrientationText);
    break;
  case KW_size:
    reader.Read(m_Size);
    break;
  case KW_format:
  {
    // An unrecognised word leaves the format as it was, centred unless an earlier format key
    // changed it.
    CToken const& value = reader.GetValue();
    if (value.Match(KW_left))
      m_eFormat = FONT_FORMAT_LEFT;
    else if (value.Match(KW_right))
      m_eFormat = FONT_FORMAT_RIGHT;
    else if (value.Match(KW_centre))
      m_eFormat = FONT_FORMAT_CENTRE;
    else
      SkipUnknownValue(reader);
    break;
  }
  default:
    CGuiType::ReadMember(reader, token);
  }
}

// Judges by content alone: a key written with an empty string counts as missing and can be
// inherited. Unlisted keys answer false, so one added to m_InheritList without a case here would
// keep ElementLeft true through the whole walk.
bool CButtonType::Valid(int token) const
{
  switch (token)
  {
  case KW_position:
    return true;
  case KW_upSprite:
    return !m_UpSprite.IsEmpty();
  case KW_downSprite:
    return !m_DownSprite.IsEmpty();
  case KW_dissableSprite:
    return !m_DisabledSprite.IsEmpty();
  case KW_overSprite:
    return !m_OverSprite.IsEmpty();
  case KW_quadTextureSprite:
    return !m_Sprite.IsEmpty();
  case KW_parent:
    return !m_Parent.IsEmpty();
  case KW_tooltip:
    return !m_Tooltip.IsEmpty();
  case KW_tooltipText:
    return !m_TooltipText.IsEmpty();
  case KW_delayedTooltipText:
    return !m_DelayedTooltipText.IsEmpty();
  case KW_buttonText:
    return !m_Text.IsEmpty();
  case KW_buttonFont:
    return !m_Font.IsEmpty();
  default:
    return false;
  }
}

bool CButtonType::ElementLeft() const
{
  return std::any_of(m_InheritList.begin(), m_InheritList.end(), [this](int token) { return !Valid(token); });
}

// The void pointer hides two types, CPoint<int> for the position and CString for the rest. A field
// of a third type would need its own branch in SetStringValue.
void const* CButtonType::GetStringValue(int token) const
{
  switch (token)
  {
  case KW_position:
    return &m_Position;
  case KW_upSprite:
    return &m_UpSprite;
  case KW_downSprite:
    return &m_DownSprite;
  case KW_dissableSprite:
    return &m_DisabledSprite;
  case KW_overSprite:
    return &m_OverSprite;
  case KW_quadTextureSprite:
    return &m_Sprite;
  case KW_parent:
    return &m_Parent;
  case KW_tooltip:
    return &m_Tooltip;
  case KW_tooltipText:
    return &m_TooltipText;
  case KW_delayedTooltipText:
    return &m_DelayedTooltipText;
  case KW_buttonText:
    return &m_Text;
  case KW_buttonFont:
    return &m_Font;
  default:
    return nullptr;
  }
}

void CButtonType::SetStringValue(int token, void const* value)
{
  if (value == nullptr)
    return;
  // Handled first because the code below treats whatever field it finds as a CString.
  if (token == KW_position)
  {
    m_Position = *static_cast<CPoint<int> const*>(value);
    return;
  }
  // The text fields are exactly those GetStringValue gives as a CString.
  if (void const* field = GetStringValue(token))
    *const_cast<CString*>(static_cast<CString const*>(field)) = *static_cast<CString const*>(value);
}

void CButtonType::InitPostRead(Registry* registry)
{
  if (registry != nullptr && ElementLeft() && !m_Parent.IsEmpty())
  {
    // The shared walk ends at a missing parent or a circle, with a log line.
    for (CGuiType* ancestor : GetParentChain(*registry))
    {
      auto* parent = dynamic_cast<CButtonType*>(ancestor);
      // An ancestor of another record kind is passed over, and the walk goes on beyond it.
      if (parent == nullptr)
        continue;
      // Filled fields are skipped, so the nearest ancestor wins: if the parent has only sprite A
      // and the grandparent has sprite B and text T, a record with neither ends up with A and T.
      // Copying an empty field does no harm, since the key is still not Valid and the next
      // ancestor is asked.
      for (int token : m_InheritList)
        if (!Valid(token))
          SetStringValue(token, parent->GetStringValue(token));
      if (!ElementLeft())
        break;
    }
    // Still inside the parent branch: a record that names no parent keeps its empty tooltip texts.
    if (m_TooltipText.IsEmpty())
      m_TooltipText = NO_TOOLTIP_TEXT;
    if (m_DelayedTooltipText.IsEmpty())
      m_DelayedTooltipText = NO_DELAYED_TOOLTIP_TEXT;
  }
  // Done for each record, with or without a parent; the orientation is not inherited.
  m_eOrientation = GuiOrientationFromName(m_OrientationText);

  // Checked once here, so that the widgets need not log it each time one is made.
  m_bDrawable = true;
  // Has to follow the inheritance, as the sprite may come from an ancestor. A caption with a font
  // does not make up for an unknown sprite name; it counts only when no sprite is named.
  if (!m_Sprite.IsEmpty() && m_pGraphics->GetSpriteType(m_Sprite) == nullptr)
  {
    m_bDrawable = false;
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR)
        << "Button record \"" << GetName() << "\": no sprite type \"" << m_Sprite << "\"; its buttons draw nothing."
        << std::endl;
  }
  else if (m_Sprite.IsEmpty() && (m_Text.IsEmpty() || m_Font.IsEmpty()))
  {
    m_bDrawable = false;
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR)
        << "Button record \"" << GetName() << "\" has neither a sprite nor a caption with a font; its buttons draw nothing."
        << std::endl;
  }
}

CString CButtonType::GetTooltipTextString(CGui& gui) const
{
  return Localised(m_TooltipText, gui);
}

CString CButtonType::GetDelayedTooltipTextString(CGui& gui) const
{
  return Localised(m_DelayedTooltipText, gui);
}

// The widgets take 16-bit coordinates, so each one read has to lie within -32768 to 32767; 40000
// would not survive the cast.
CVector2<short> CButtonType::ShortPosition() const
{
  return CVector2<short>(static_cast<short>(m_Position.x), static_cast<short>(m_Position.y));
}

// The one constructor call that passes m_Size. Orientation and parent size go only to this widget
// and the check box.
CButtonStandard* CButtonType::InstantiateStandardButton(CGraphics& graphics, CGui& gui, C2dObject* parent,
                                                        CVector2<int> parentSize)
{
  return new CButtonStandard(this, graphics, gui, m_Sprite, ShortPosition(), m_Parent, m_Tooltip,
                             GetTooltipTextString(gui), GetDelayedTooltipTextString(gui), parent, m_Text, m_Font,
                             m_eOrientation, parentSize, m_Size);
}

CButtonDrag* CButtonType::InstantiateButtonDrag(CGraphics& graphics, CGui& gui, C2dObject* parent, CVector2<int>)
{
  return new CButtonDrag(this, graphics, gui, m_Sprite, m_Tooltip, ShortPosition(), parent);
}

CButtonDragResizeable* CButtonType::InstantiateButtonDragResizeable(CGraphics& graphics, CGui& gui,
                                                                    C2dObject* parent, CVector2<int>)
{
  return new CButtonDragResizeable(this, graphics, gui, m_Sprite, ShortPosition(), m_Parent, m_Tooltip,
                                   GetTooltipTextString(gui), GetDelayedTooltipTextString(gui), parent);
}

CTrack* CButtonType::InstantiateTrack(CGraphics& graphics, CGui& gui, C2dObject* parent, CVector2<int>)
{
  return new CTrack(this, graphics, gui, m_Sprite, ShortPosition(), m_Parent, m_Tooltip, GetTooltipTextString(gui),
                    GetDelayedTooltipTextString(gui), parent);
}

CCheckBox* CButtonType::InstansiateCheckBox(CGraphics& graphics, CGui& gui, C2dObject* parent, CVector2<int> parentSize)
{
  return new CCheckBox(this, graphics, gui, m_Sprite, ShortPosition(), m_Parent, m_Tooltip, GetTooltipTextString(gui),
                       GetDelayedTooltipTextString(gui), parent, m_Text, m_Font, m_eOrientation, parentSize);
}

CMultiSpriteButton* CButtonType::InstantiateMultiSpriteButton(CGraphics& graphics, CGui& gui, C2dObject* parent,
                                                              CVector2<int>)
{
  return new CMultiSpriteButton(this, graphics, gui, m_Sprite, ShortPosition(), m_Parent, m_Tooltip,
                                GetTooltipTextString(gui), GetDelayedTooltipTextString(gui), parent, m_Text, m_Font);
}
