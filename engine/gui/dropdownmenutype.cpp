/*
 * Reads the record of a drop-down menu and completes it from its parent chain. ReadMember stores
 * the keys as they come; InitPostRead, which has to run after the parent records are read, then
 * fills size, position and background where Valid finds them unset, and resolves the orientation
 * name.
 */
#include "engine/gui/dropdownmenutype.h"

#include <algorithm>

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"

// Only these three keys are inherited. Priority, heading and the drop-down name have cases in
// Valid and SetStringValue, but the walk does not ask for them.
CDropDownMenuType::CDropDownMenuType(CGraphics& graphics, CGui& gui)
  : m_pGraphics(&graphics), m_pGui(&gui), m_Required{KW_size, KW_position, KW_background}
{
}

void CDropDownMenuType::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_position:
    reader.Read(m_Position);
    break;
  case KW_size:
    reader.Read(m_Size);
    break;
  case KW_priority:
    reader.Read(m_fPriority);
    break;
  case KW_parent:
    reader.Read(m_Parent);
    break;
  case KW_background:
    reader.Read(m_Background);
    break;
  case KW_dropDown:
    reader.Read(m_DropDown);
    break;
  case KW_heading:
    reader.Read(m_Heading);
    break;
  case KW_orientation:
    reader.Read(m_OrientationText);
    break;
  default:
    CGuiType::ReadMember(reader, token);
  }
}

bool CDropDownMenuType::Valid(int token) const
{
  switch (token)
  {
  case KW_size:
    return m_Size.x != 0 && m_Size.y != 0;
  case KW_position:
    // Both coordinates must be non-zero: (0, 20) counts as unset, and the whole pair is then taken
    // from an ancestor.
    return m_Position.x != 0 && m_Position.y != 0;
  case KW_priority:
    return m_fPriority != 0.0f;
  case KW_parent:
    return !m_Parent.IsEmpty();
  case KW_background:
    return !m_Background.IsEmpty();
  case KW_dropDown:
    return !m_DropDown.IsEmpty();
  case KW_heading:
    return !m_Heading.IsEmpty();
  default:
    return false;
  }
}

bool CDropDownMenuType::ElementLeft() const
{
  return std::any_of(m_Required.begin(), m_Required.end(), [this](int token) { return !Valid(token); });
}

void CDropDownMenuType::SetStringValue(int token, CDropDownMenuType const& from)
{
  switch (token)
  {
  case KW_size:
    m_Size = from.m_Size;
    break;
  case KW_position:
    m_Position = from.m_Position;
    break;
  case KW_priority:
    m_fPriority = from.m_fPriority;
    break;
  case KW_parent:
    m_Parent = from.m_Parent;
    break;
  case KW_background:
    m_Background = from.m_Background;
    break;
  case KW_dropDown:
    m_DropDown = from.m_DropDown;
    break;
  case KW_heading:
    m_Heading = from.m_Heading;
    break;
  default:
    break;
  }
}

void CDropDownMenuType::InitPostRead(Registry* registry)
{
  if (registry != nullptr && ElementLeft() && !m_Parent.IsEmpty())
  {
    // The shared walk ends at a missing parent or a circle, with a log line.
    for (CGuiType* ancestor : GetParentChain(*registry))
    {
      auto* parent = dynamic_cast<CDropDownMenuType*>(ancestor);
      if (parent == nullptr)
        continue;
      // Nearest ancestor first, and a key once Valid is not overwritten. An unset value copied
      // from one ancestor leaves the key open for the next.
      for (int token : m_Required)
        if (!Valid(token))
          SetStringValue(token, *parent);
      if (!ElementLeft())
        break;
    }
  }
  // Outside the parent branch, so a record without a parent gets its orientation too.
  m_eOrientation = GuiOrientationFromName(m_OrientationText);
}
