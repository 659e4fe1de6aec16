/*
 * Reads the host's settings one key at a time and writes some of them back. ReadMember takes the
 * fixed keywords in a switch and then compares the token with three keys that RegisterKeywords
 * obtained at run time, so registration has to come before reading.
 */
#include "engine/lobby/metaserverconfiguration.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "engine/lobby/channel.h"
#include "engine/lobby/lobbytables.h"
#include "engine/lobby/simplefactory.h"

namespace
{
// -1 means not registered yet; RegisterKeywords replaces it with the token the lexer hands out.
int s_nStaffTypeKey = -1;
int s_nDatabaseKey = -1;
int s_nDataFolderKey = -1;
}

CMetaserverConfiguration::CMetaserverConfiguration()
  : m_Name("metaserver"), m_Address("localhost"), m_Game(LobbyTables::DEFAULT_GAME), m_nPort(DEFAULT_PORT),
    m_nIdle(DEFAULT_IDLE_SECONDS), m_StaffType("staff")
{
}

void CMetaserverConfiguration::RegisterKeywords()
{
  s_nStaffTypeKey = CLexer::AddDynamicToken(CString("stafftype"));
  s_nDatabaseKey = CLexer::AddDynamicToken(CString("database"));
  s_nDataFolderKey = CLexer::AddDynamicToken(CString("datafolder"));
}

void CMetaserverConfiguration::WriteMembers(CWriter& writer)
{
  // An empty channel list writes no key at all. The message of the day, the idle time and the
  // three dynamic keys are not written either, so a new object that reads this output keeps its
  // defaults for them.
  if (!m_Channels.IsEmpty())
  {
    writer.WriteLabel(KW_channellist);
    writer.WriteStartList();
    for (CChannel* channel : m_Channels)
      writer.Write(KW_channel, channel);
    writer.WriteEndList();
  }
  writer.Write(KW_name, m_Name);
  writer.Write(KW_address, m_Address);
  writer.Write(KW_game, m_Game);
  writer.Write(KW_port, static_cast<int>(m_nPort));
}

void CMetaserverConfiguration::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_channellist:
  {
    CSimpleFactory<CChannel> factory;
    reader.Read(m_Channels, factory);
    return;
  }
  case KW_name:
    reader.Read(m_Name);
    return;
  case KW_address:
    reader.Read(m_Address);
    return;
  case KW_game:
    reader.Read(m_Game);
    return;
  case KW_port:
    reader.Read(m_nPort);
    return;
  case KW_motd:
    reader.Read(m_Motd);
    return;
  case KW_idle:
    reader.Read(m_nIdle);
    return;
  default:
    break;
  }
  // Run-time values cannot be case labels, hence the chain. The test for token >= 0 keeps a token
  // of -1 from matching a key that is still unregistered.
  if (token >= 0 && token == s_nStaffTypeKey)
    reader.Read(m_StaffType);
  else if (token >= 0 && token == s_nDatabaseKey)
    reader.Read(m_Database);
  else if (token >= 0 && token == s_nDataFolderKey)
    reader.Read(m_DataFolder);
  else
    CPersistent::ReadMember(reader, token);
}
