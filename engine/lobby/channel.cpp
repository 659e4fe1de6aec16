#include "engine/lobby/channel.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"

void CChannel::WriteMembers(CWriter& writer)
{
  writer.Write(KW_name, m_Name);
  writer.Write(KW_type, static_cast<int>(m_eType));
  writer.Write(KW_password, CString());
}

void CChannel::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_name:
    reader.Read(m_Name);
    break;
  case KW_type:
  {
    int value = 0;
    reader.Read(value);
    m_eType = static_cast<EChannelType>(value);
    break;
  }
  case KW_password:
    reader.Read(m_Password);
    break;
  default:
    reader.SkipToken();
    break;
  }
}
