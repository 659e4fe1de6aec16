/*
 * Keeps the name key in m_Name and leaves the rest to CPersistent.
 */
#include "engine/graphics/font.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"

void CFont::ReadMember(CReader& reader, int token)
{
  if (token == KW_name)
    reader.Read(m_Name);
  else
    CPersistent::ReadMember(reader, token);
}
