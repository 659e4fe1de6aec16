/*
 * Reads a list box record, fills its gaps from parent records and builds list boxes from it.
 * ReadMember stores the values as written, InitPostRead then borrows inheritable keys through
 * IsSet and CopyFrom, and InstantiateStandardListbox hands the result to a new box. A box made
 * before InitPostRead would get the record's own values only. The orientation stays a word until
 * GetOrientation translates it.
 */
#include "engine/gui/listboxtype.h"

#include <cstring>

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/gui/gui.h"
#include "engine/gui/standardlistbox.h"

namespace
{
// The keys a parent record may fill, in the order they are looked at.
constexpr int kInherited[] = {KW_size, KW_position, KW_background, KW_borderSize, KW_orientation};

// Narrows to the screen type of the widgets; coordinates must fit a short, as larger ones are not
// checked.
CVector2<short> Short(CPoint<int> const& point)
{
  return CVector2<short>(static_cast<short>(point.x), static_cast<short>(point.y));
}
} // namespace

EGuiOrientation StringToOrientation(CString const& word)
{
  // The index of a word is cast to the enumerator, so this order must follow the values of
  // EGuiOrientation: "CENTER" yields 4.
  static char const* const kWords[] = {"UPPER_LEFT", "UPPER_RIGHT", "LOWER_LEFT", "LOWER_RIGHT",
                                       "CENTER",     "CENTER_UP",   "CENTER_DOWN"};
  for (int i = 0; i < 7; ++i)
    if (std::strcmp(word.GetCharPtr(), kWords[i]) == 0)
      return static_cast<EGuiOrientation>(i);
  return UPPER_LEFT;
}

void CListboxType::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_orientation:
    reader.Read(m_Orientation);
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
  case KW_position:
    reader.Read(m_Position);
    break;
  case KW_offset:
    reader.Read(m_Offset);
    break;
  case KW_size:
    reader.Read(m_Size);
    break;
  case KW_borderSize:
    reader.Read(m_BorderSize);
    break;
  case KW_priority:
    reader.Read(m_fPriority);
    break;
  // Both spellings fill one field, so the later key in the block wins.
  case KW_step:
  case KW_spacing:
    reader.Read(m_nStep);
    break;
  case KW_horizontal:
    reader.Read(m_bHorizontal);
    break;
  case KW_scrollbarType:
    reader.Read(m_ScrollbarType);
    break;
  case KW_membername:
    reader.Read(m_MemberName);
    break;
  case KW_allwaystransparent:
    reader.Read(m_bAllwaysTransparent);
    break;
  default:
    CGuiType::ReadMember(reader, token);
    break;
  }
}

bool CListboxType::IsSet(int token) const
{
  switch (token)
  {
  case KW_size:
    return m_Size.x != 0 && m_Size.y != 0;
  case KW_position:
    // One zero coordinate is enough to count as unset: a position of (0, 40) is overwritten whole
    // by an ancestor's.
    return m_Position.x != 0 && m_Position.y != 0;
  case KW_background:
    return !m_Background.IsEmpty();
  case KW_borderSize:
    return m_BorderSize.x != 0 && m_BorderSize.y != 0;
  default:
    return true;  // the orientation always counts as set
  }
}

void CListboxType::CopyFrom(int token, CListboxType const& from)
{
  switch (token)
  {
  case KW_size:
    m_Size = from.m_Size;
    break;
  case KW_position:
    m_Position = from.m_Position;
    break;
  case KW_background:
    m_Background = from.m_Background;
    break;
  case KW_borderSize:
    m_BorderSize = from.m_BorderSize;
    break;
  default:
    break;
  }
}

void CListboxType::InitPostRead(Registry* registry)
{
  if (registry == nullptr || m_Parent.IsEmpty())
    return;
  // The shared walk ends at a missing parent or a circle, with a log line.
  for (CGuiType* ancestor : GetParentChain(*registry))
  {
    auto* parent = dynamic_cast<CListboxType*>(ancestor);
    // An ancestor of another record type is passed over and the walk goes on.
    if (parent == nullptr)
      continue;
    // An ancestor's unset value is copied too but leaves the key open for the next one: size (0,
    // 0) becomes (0, 30), then (200, 100), and stays so.
    for (int token : kInherited)
      if (!IsSet(token))
        CopyFrom(token, *parent);
  }
}

CStandardlistbox* CListboxType::InstantiateStandardListbox(CGraphics& graphics, CGui& gui)
{
  auto* box = new CStandardlistbox(graphics, gui, m_Background, Short(m_Position), Short(m_Size), m_Parent,
                                   m_ScrollbarType, m_BorderSize.x, GetOrientation(), Short(m_Position), this);
  gui.AddGuiObject(box);
  return box;
}
