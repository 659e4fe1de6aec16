/*
 * Carries a sender's name and password digest to the host and checks them there against the
 * logged-in users. The constructor digests the plain password, WriteMembers and ReadMember move
 * name and digest over the wire, and a request's Execute calls IsVerified before it acts. Answers
 * leave through PostLobbyReply, and at the receiving end a reply such as CNotConnected looks up
 * its handler by id.
 */
#include "engine/lobby/metaservercommand.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/wellknownids.h"
#include "engine/foundation/writer.h"
#include "engine/lobby/lobbydigest.h"
#include "engine/lobby/lobbyhandlers.h"
#include "engine/lobby/metaserverapplication.h"
#include "engine/lobby/metaserveruser.h"
#include "engine/session/session.h"

CMetaserverCommand::CMetaserverCommand(uint32_t token, CString const& user, CString const& password, uint32_t address,
                                       uint16_t port)
  : CCommand(token, true, address, port), m_VerifiedUser(user), m_VerifiedPassword(LobbyDigest(password))
{
}

void CMetaserverCommand::WriteMembers(CWriter& writer)
{
  CCommand::WriteMembers(writer);
  writer.Write(KW_verifieduser, m_VerifiedUser);
  writer.Write(KW_verifiedpass, m_VerifiedPassword);
}

void CMetaserverCommand::ReadMember(CReader& reader, int token)
{
  if (token == KW_verifieduser)
    reader.Read(m_VerifiedUser, false);
  else if (token == KW_verifiedpass)
    reader.Read(m_VerifiedPassword, false);
  else
    CCommand::ReadMember(reader, token);
}

bool CMetaserverCommand::IsVerified()
{
  // A dynamic_cast of null gives null, so an id with no object and an object of another class end
  // in the same test.
  auto* application = dynamic_cast<CMetaServerApplication*>(CReferenceObject::GetObjectFromID(META_SERVER));
  if (application == nullptr)
    return false;
  CMetaserverUser* user = application->GetUser(m_VerifiedUser);
  if (user == nullptr)
    return false;
  if (user->GetPass() == m_VerifiedPassword)
  {
    // Refreshed only after the digests match, so a request with a wrong digest does not reset the
    // user's idle time.
    application->TouchUser(user);
    return true;
  }
  PostLobbyReply(GetSessionName(), new CNotConnected(GetRecipientAdress(), GetRecipientPort()));
  return false;
}

void CNotConnected::Execute()
{
  if (auto* handler = dynamic_cast<CServerInterface*>(CReferenceObject::GetObjectFromID(METASERVER_SERVERHANDLER)))
    handler->OnNotConnected();
  else
    LogMissingHandler("notconnected");
}

void PostLobbyReply(CString const& session, CCommand* reply)
{
  // The caller gives the reply up on both branches and must not use it afterwards, which lets
  // callers pass a new object straight in.
  if (CSession* target = CReferenceObject::GetSession(session))
    target->Post(reply);
  else
    delete reply;
}

void PostToUser(CCommand* reply)
{
  PostLobbyReply(CString(CMetaServerApplication::SESSION_NAME), reply);
}

void LogMissingHandler(char const* reply)
{
  Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Lobby reply " << reply
                                                        << " dropped: no handler registered" << std::endl;
}
