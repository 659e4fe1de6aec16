/*
 * Carries lobby chat between client and host: each message writes its fields under keywords, reads
 * them back by the same keywords, leaves the others to its base class and acts in Execute.
 * Requests look up the application and the user on the host and hand the work to the user object.
 * Replies pass their content to a handler on the client, or log that it is missing. The two
 * replies that hold raw pointers also settle who frees them.
 */
#include "engine/lobby/chatmessages.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "engine/lobby/channel.h"
#include "engine/lobby/metaserverapplication.h"
#include "engine/lobby/metaserveruser.h"
#include "engine/lobby/simplefactory.h"
#include "engine/session/chatmessage.h"
#include "engine/session/chatmessagefactory.h"

namespace
{
CMetaServerApplication* Application()
{
  // The cast gives null when the object is not a CMetaServerApplication, so callers test the
  // result.
  return dynamic_cast<CMetaServerApplication*>(CReferenceObject::GetObjectFromID(META_SERVER));
}
}

void CJoinChannel::WriteMembers(CWriter& writer)
{
  CMetaserverCommand::WriteMembers(writer);
  writer.Write(KW_user, m_nUserId);
  writer.Write(KW_channel, m_Channel);
  writer.Write(KW_handler, m_Handler);
  writer.Write(KW_password, m_Password);
}

void CJoinChannel::ReadMember(CReader& reader, int token)
{
  if (token == KW_user)
    reader.Read(m_nUserId);
  else if (token == KW_channel)
    reader.Read(m_Channel, false);
  else if (token == KW_handler)
    reader.Read(m_Handler);
  else if (token == KW_password)
    reader.Read(m_Password, false);
  else
    CMetaserverCommand::ReadMember(reader, token);
}

// The user id comes from the message itself, so it is not enough alone: the user found under it
// must bear the name that was verified. A sender verified as Anna who gives Bert's id joins
// nothing. A failed lookup also ends here, without a reply.
void CJoinChannel::Execute()
{
  if (!IsVerified())
    return;
  CMetaServerApplication* application = Application();
  CChannel* channel = application != nullptr ? application->GetChannel(m_Channel) : nullptr;
  CMetaserverUser* user = application != nullptr ? application->GetUser(m_nUserId) : nullptr;
  if (channel != nullptr && user != nullptr && user->GetName() == GetVerifiedUser())
    user->JoinChannel(channel, m_Password);
}

void CSendMessage::WriteMembers(CWriter& writer)
{
  CMetaserverCommand::WriteMembers(writer);
  writer.Write(KW_chattext, m_Text);
  writer.Write(KW_user, m_nUserId);
}

void CSendMessage::ReadMember(CReader& reader, int token)
{
  if (token == KW_chattext)
    reader.Read(m_Text, false);
  else if (token == KW_user)
    reader.Read(m_nUserId);
  else
    CMetaserverCommand::ReadMember(reader, token);
}

// Makes the same two checks as CJoinChannel::Execute, a verified sender and a matching name, so
// that a line is not posted under another user's id.
void CSendMessage::Execute()
{
  if (!IsVerified())
    return;
  CMetaServerApplication* application = Application();
  CMetaserverUser* user = application != nullptr ? application->GetUser(m_nUserId) : nullptr;
  if (user != nullptr && user->GetName() == GetVerifiedUser())
    user->PostChatMessage(m_Text);
}

// A copy of a listing that was read gets records of its own, since both destructors delete theirs.
// A listing built by the host shares the pointers, which neither deletes.
CSendChannelListing::CSendChannelListing(CSendChannelListing const& other) : CLobbyReply(other), m_bOwned(other.m_bOwned)
{
  for (CChannel* channel : other.m_Channels)
    m_Channels.Add(m_bOwned ? new CChannel(*channel) : channel);
}

CSendChannelListing::~CSendChannelListing()
{
  if (m_bOwned)
    for (CChannel* channel : m_Channels)
      delete channel;
}

void CSendChannelListing::WriteMembers(CWriter& writer)
{
  CCommand::WriteMembers(writer);
  // With no channels the whole list is left out, so the receiver does not meet the keyword and its
  // array stays empty and unowned.
  if (m_Channels.IsEmpty())
    return;
  writer.WriteLabel(KW_channellist);
  writer.WriteStartList();
  for (CChannel* channel : m_Channels)
    writer.Write(KW_channel, channel);
  writer.WriteEndList();
}

void CSendChannelListing::ReadMember(CReader& reader, int token)
{
  if (token != KW_channellist)
  {
    CCommand::ReadMember(reader, token);
    return;
  }
  // From here on the destructor and the copy constructor treat the records as this reply's own.
  m_bOwned = true;
  CSimpleFactory<CChannel> factory;
  reader.Read(m_Channels, factory);
}

void CSendChannelListing::Execute()
{
  if (auto* handler = dynamic_cast<TChannelHandlerInterface*>(CReferenceObject::GetObjectFromID(METASERVER_CHANNELHANDLER)))
    handler->OnChannelListReceived(m_Channels);
  else
    LogMissingHandler("channellistreply");
}

void CSendChannelUsers::WriteMembers(CWriter& writer)
{
  CCommand::WriteMembers(writer);
  writer.Write(KW_handler, m_Handler);
  writer.WriteUniform(KW_userslist, m_Users);
  writer.Write(KW_channel, m_Channel);
}

void CSendChannelUsers::ReadMember(CReader& reader, int token)
{
  if (token == KW_handler)
    reader.Read(m_Handler);
  else if (token == KW_userslist)
    reader.ReadUniform(m_Users);
  else if (token == KW_channel)
    reader.Read(m_Channel, false);
  else
    CCommand::ReadMember(reader, token);
}

void CSendChannelUsers::Execute()
{
  // The handler comes from the reference carried in the message, not from a lookup by a well-known
  // id as in the other replies here.
  if (TChannelHandlerInterface* handler = m_Handler.GetPtr())
    handler->OnUserListReceived(m_Users, m_Channel);
  else
    LogMissingHandler("channeluserlist");
}

void CChatUsersChange::WriteMembers(CWriter& writer)
{
  CCommand::WriteMembers(writer);
  writer.Write(KW_user, m_User);
  // The type keyword carries the direction: true for a join, false for a leave.
  writer.Write(KW_type, m_bJoined);
  writer.Write(KW_channel, m_Channel);
}

void CChatUsersChange::ReadMember(CReader& reader, int token)
{
  if (token == KW_user)
    reader.Read(m_User, false);
  else if (token == KW_type)
    reader.Read(m_bJoined);
  else if (token == KW_channel)
    reader.Read(m_Channel, false);
  else
    CCommand::ReadMember(reader, token);
}

void CChatUsersChange::Execute()
{
  if (auto* handler = dynamic_cast<TChannelHandlerInterface*>(CReferenceObject::GetObjectFromID(METASERVER_CHANNELHANDLER)))
    handler->OnUserChange(m_User, m_Channel, m_bJoined);
  else
    LogMissingHandler("chatuserschange");
}

CDistributeChatMessage::CDistributeChatMessage(CString const& text, uint32_t address, uint16_t port, bool notice)
  : CLobbyReply(TOKEN, address, port), m_bNotice(notice), m_pMessage(new CStandardChatMessage(text, CString()))
{
}

// The chat message is cloned because each copy deletes its own in the destructor; a null one stays
// null.
CDistributeChatMessage::CDistributeChatMessage(CDistributeChatMessage const& other)
  : CLobbyReply(other), m_bNotice(other.m_bNotice), m_pMessage(other.m_pMessage != nullptr ? other.m_pMessage->Clone() : nullptr)
{
}

CDistributeChatMessage::~CDistributeChatMessage()
{
  delete m_pMessage;
}

void CDistributeChatMessage::WriteMembers(CWriter& writer)
{
  CCommand::WriteMembers(writer);
  if (m_pMessage != nullptr)
    writer.Write(KW_standardchatmessage, *m_pMessage);
  writer.Write(KW_type, m_bNotice);
}

void CDistributeChatMessage::ReadMember(CReader& reader, int token)
{
  // The notice flag is picked out first. Any other token is offered to the factory, and one it
  // makes no message for goes to the base class.
  if (token == KW_type)
  {
    reader.Read(m_bNotice);
    return;
  }
  static CChatMessageFactory factory;
  if (CChatMessage* message = factory.Create(token))
  {
    // A second chat message in the same block replaces the first, which has to be freed here.
    delete m_pMessage;
    m_pMessage = message;
    if (!ReadWholeBlock(reader, *message, "chat line"))
    {
      // A message whose block could not be read is dropped, and the pointer cleared so that the
      // destructor does not free it again.
      delete m_pMessage;
      m_pMessage = nullptr;
    }
    return;
  }
  CCommand::ReadMember(reader, token);
}

void CDistributeChatMessage::Execute()
{
  auto* handler = dynamic_cast<CMessageHandlerInterface*>(CReferenceObject::GetObjectFromID(METASERVER_CHATMESSAGEHANDLER));
  // The message is null when none was read or its block failed, so it is tested before the handler
  // gets it.
  if (handler != nullptr && m_pMessage != nullptr)
    handler->OnIncommingMessage(m_pMessage, m_bNotice);
  else
    LogMissingHandler("distributechat");
}
