/*
 * Reads the record of a 3D button, completes it from its parents and builds buttons from it.
 * ReadMember fills the fields, InitPostRead follows once the registry holds the parents, and
 * Instantiate turns the finished record into a button. Inheritance is driven by tokens: Valid
 * tells whether a key's field is set, while GetStringValue and SetStringValue move a field between
 * records as an untyped pointer whose real type depends on the token.
 */
#include "engine/gui/button3dtype.h"

#include <algorithm>

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/text.h"
#include "engine/foundation/textdatabase.h"
#include "engine/frame/guisettings.h"
#include "engine/gui/button3d.h"
#include "engine/gui/gui.h"

namespace
{
char const* const NO_TOOLTIP = "NOTOOLTIP";
char const* const NO_TOOLTIP_TEXT = "Please add Text";
char const* const NO_DELAYED_TOOLTIP_TEXT = "Please add Text To the delayTooltip";

// An empty key is its own text: asking the database would only enter it as missing.
CString Localised(CString const& key, CGui& gui)
{
  // Without a database the key itself is shown.
  if (key.IsEmpty() || CTextDatabase::AccessInstance() == nullptr)
    return key;
  return CCreateText(__FILE__, __LINE__)(key).GetString(gui.GetSettings().GetTextFormatCondition());
}
} // namespace

// A key in the inherit list needs a case in Valid or GetStringValue; otherwise it never counts as
// set, ElementLeft stays true and the whole parent chain is walked for nothing.
C3DButtonType::C3DButtonType(CGraphics& graphics, CGui& gui)
  : m_InheritList{KW_buttonMesh, KW_parent, KW_tooltipText, KW_position, KW_delayedTooltipText,
                  KW_tooltip, KW_buttonText, KW_buttonFont, KW_3dposition},
    m_pGraphics(&graphics), m_pGui(&gui)
{
}

void C3DButtonType::ReadMember(CReader& reader, int token)
{
  switch (LayoutKeyword(reader, token))
  {
  case KW_parent:
    reader.Read(m_Parent);
    break;
  case KW_tooltip:
    reader.Read(m_Tooltip);
    break;
  case KW_buttonText:
    reader.Read(m_Text);
    break;
  case KW_tooltipText:
    reader.Read(m_TooltipText);
    break;
  case KW_delayedTooltipText:
    reader.Read(m_DelayedTooltipText);
    break;
  case KW_buttonFont:
    reader.Read(m_Font);
    break;
  case KW_buttonMesh:
    reader.Read(m_Mesh);
    break;
  case KW_textureFile:
    reader.Read(m_Texture);
    break;
  case KW_position:
    reader.Read(m_Position);
    break;
  case KW_3dposition:
    reader.Read(m_3dPosition);
    break;
  default:
    CGuiType::ReadMember(reader, token);
  }
}

bool C3DButtonType::Valid(int token) const
{
  switch (token)
  {
  case KW_position:
    return m_Position.x >= 0 && m_Position.y >= 0;
  case KW_3dposition:
    // Counts as set whatever its value, so InitPostRead never asks GetStringValue for it, which
    // has no case for this key.
    return true;
  default:
    // The cast holds because the position, the one field GetStringValue returns that is not a
    // CString, was dealt with above.
    if (void const* field = GetStringValue(token))
      return !static_cast<CString const*>(field)->IsEmpty();
    return false;
  }
}

bool C3DButtonType::ElementLeft() const
{
  return std::any_of(m_InheritList.begin(), m_InheritList.end(), [this](int token) { return !Valid(token); });
}

void const* C3DButtonType::GetStringValue(int token) const
{
  switch (token)
  {
  case KW_position:
    return &m_Position;
  case KW_buttonMesh:
    return &m_Mesh;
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

void C3DButtonType::SetStringValue(int token, void const* value)
{
  if (value == nullptr)
    return;
  if (token == KW_position)
  {
    // Both coordinates are replaced: an own (-1, 40) under a parent's (200, 100) becomes (200,
    // 100).
    m_Position = *static_cast<CPoint<int> const*>(value);
    return;
  }
  // The pointer leads back into this object, which is not const here, so writing through it is
  // allowed.
  if (void const* field = GetStringValue(token))
    *const_cast<CString*>(static_cast<CString const*>(field)) = *static_cast<CString const*>(value);
}

void C3DButtonType::InitPostRead(Registry* registry)
{
  // A complete record, or one without a parent, leaves here and gets no placeholders either.
  if (registry == nullptr || !ElementLeft() || m_Parent.IsEmpty())
    return;
  // The shared walk ends at a missing parent or a circle, with a log line.
  for (CGuiType* ancestor : GetParentChain(*registry))
  {
    auto* parent = dynamic_cast<C3DButtonType*>(ancestor);
    if (parent == nullptr)
      continue;
    // A parent's unset value may be copied too, but the key then still fails Valid and the next
    // ancestor is tried.
    for (int token : m_InheritList)
      if (!Valid(token))
        SetStringValue(token, parent->GetStringValue(token));
    if (!ElementLeft())
      return;
  }
  if (m_Tooltip.IsEmpty())
    m_Tooltip = NO_TOOLTIP;
  if (m_TooltipText.IsEmpty())
    m_TooltipText = NO_TOOLTIP_TEXT;
  if (m_DelayedTooltipText.IsEmpty())
    m_DelayedTooltipText = NO_DELAYED_TOOLTIP_TEXT;
}

CString C3DButtonType::GetButtonTextString(CGui& gui) const
{
  return Localised(m_Text, gui);
}

CString C3DButtonType::GetTooltipTextString(CGui& gui) const
{
  return Localised(m_TooltipText, gui);
}

CString C3DButtonType::GetDelayedTooltipTextString(CGui& gui) const
{
  return Localised(m_DelayedTooltipText, gui);
}

C3DButton* C3DButtonType::Instantiate(CGraphics&, CGui&, CGraphicsSet& set)
{
  CVector2<short> const at(static_cast<short>(m_Position.x), static_cast<short>(m_Position.y));
  // The texts are looked up afresh for each button, and placeholder texts set by InitPostRead pass
  // through the same lookup as keys.
  return new C3DButton(this, *m_pGraphics, *m_pGui, m_Mesh, at, m_Parent, m_Tooltip, GetTooltipTextString(*m_pGui),
                       GetDelayedTooltipTextString(*m_pGui), GetButtonTextString(*m_pGui), m_Font, set, m_3dPosition,
                       m_Texture);
}
