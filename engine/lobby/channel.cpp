/*
 * Keeps the membership of one lobby channel and turns each change or chat line into replies posted
 * to the members one by one. Join, Part and PostMessageA walk the shared member list and address
 * each reply with that member's own address and port. The record functions carry the channel's
 * description and do not touch the members.
 */
#include "engine/lobby/channel.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/wellknownids.h"
#include "engine/lobby/chatmessages.h"
#include "engine/lobby/metaserveruser.h"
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

bool CChannel::Join(CMetaserverUser* user, CString const& password)
{
  // The password is checked before membership, so a member who repeats the join with a wrong one
  // gets false.
  if (user == nullptr || password != m_Password)
    return false;
  if (m_Members.Contains(user))
    return true;
  // Appended before the loop, so the newcomer gets a join notice too: with A and B inside, C
  // joining posts three notices and then the list A, B, C to C.
  m_Members.Append(user);
  CArray<CString> names;
  for (CMetaserverUser* member : m_Members)
  {
    PostToUser(new CChatUsersChange(true, user->GetName(), m_Name, member->GetAdress(), member->GetPort()));
    names.Add(member->GetName());
  }
  PostToUser(new CSendChannelUsers(m_Name, user->GetAdress(), user->GetPort(), names,
                                   CRef<TChannelHandlerInterface>(METASERVER_CHANNELHANDLER, CString())));
  Log(__FILE__, __LINE__, LogCategory::METASERVER) << "User " << user->GetName() << " joined channel " << m_Name
                                                   << std::endl;
  return true;
}

void CChannel::Part(CMetaserverUser* user)
{
  if (user == nullptr)
    return;
  Log(__FILE__, __LINE__, LogCategory::METASERVER) << "User " << user->GetName() << " left channel " << m_Name
                                                   << std::endl;
  for (CMetaserverUser* member : m_Members)
    PostToUser(new CChatUsersChange(false, user->GetName(), m_Name, member->GetAdress(), member->GetPort()));
  m_Members.Remove(user);
}

void CChannel::PostMessageA(CString const& text, CMetaserverUser* sender)
{
  if (sender == nullptr)
    return;
  // The emptiness test must come first, as text[0u] needs a character.
  if (!text.IsEmpty() && text[0u] == '/')
  {
    PostToUser(new CDistributeChatMessage(CString("Illegal Command!"), sender->GetAdress(), sender->GetPort(), true));
    return;
  }
  // Each hex escape ends at Y or W because neither is a hex digit; a letter from A to F there
  // would be read as part of the number.
  CString const line = CString("\xA7Y") + sender->GetName() + CString("\xA7W: ") + text;
  for (CMetaserverUser* member : m_Members)
    PostToUser(new CDistributeChatMessage(line, member->GetAdress(), member->GetPort(), false));
}
