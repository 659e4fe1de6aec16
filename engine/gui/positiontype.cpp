/*
 * Reads a layout block's position into a point and leaves other keys to CGuiType.
 */
#include "engine/gui/positiontype.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"

void CPositionType::ReadMember(CReader& reader, int token)
{
  if (token == KW_position)
    reader.Read(m_Position);
  else
    CGuiType::ReadMember(reader, token);
}
