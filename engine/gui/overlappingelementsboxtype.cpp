/*
 * Fills the record of an overlapping box from its block, key by key, and makes boxes from it; keys
 * it does not know go to CGuiType.
 */
#include "engine/gui/overlappingelementsboxtype.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/gui/listboxtype.h"
#include "engine/gui/overlappingelementsbox.h"

void COverlappingElementsBoxType::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_parent:
    reader.Read(m_Parent);
    break;
  case KW_position:
    reader.Read(m_Position);
    break;
  case KW_size:
    reader.Read(m_Size);
    break;
  case KW_orientation:
  {
    CString word;
    reader.Read(word);
    m_eOrientation = StringToOrientation(word);
    break;
  }
  // The numbers equal COverlappingElementsBox::EAlignment, which the box compares them with. An
  // unknown word is skipped and the earlier format stays.
  case KW_format:
  {
    CToken const& value = reader.GetValue();
    if (value.Match(KW_centre))
      m_nFormat = 0;
    else if (value.Match(KW_right))
      m_nFormat = 1;
    else if (value.Match(KW_left))
      m_nFormat = 2;
    else
      SkipUnknownValue(reader);
    break;
  }
  case KW_spacing:
    reader.Read(m_nSpacing);
    break;
  default:
    CGuiType::ReadMember(reader, token);
    break;
  }
}

COverlappingElementsBox* COverlappingElementsBoxType::Instantiate(CGraphics& graphics, CGui& gui)
{
  // The box keeps this pointer and reads the spacing through it at layout, so the record must
  // outlive the box.
  return new COverlappingElementsBox(graphics, gui, m_Position, m_Size, m_eOrientation, m_Position, this);
}
