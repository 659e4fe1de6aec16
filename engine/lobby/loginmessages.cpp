/*
 * Carries a login from client to host and back. CRequestLogin runs on the host, lets ProcessLogin
 * decide, then posts a CLoginResult and, after a success, the message of the day; those two run on
 * the client and call its handlers. Each message writes its members under keyword tokens and reads
 * them back by the same tokens, passing unknown ones to a base class. Log-out and in-game login
 * are handled on the host without a reply from here. AddLobbyPrototypes registers these messages
 * together with the other lobby messages.
 */
#include "engine/lobby/loginmessages.h"

#include "engine/foundation/exception.h"
#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "engine/lobby/chatmessages.h"
#include "engine/lobby/gamemessages.h"
#include "engine/lobby/launchmessages.h"
#include "engine/lobby/statusmessages.h"
#include "engine/lobby/storedgamemessages.h"
#include "engine/lobby/lobbydatabase.h"
#include "engine/lobby/lobbydigest.h"
#include "engine/lobby/lobbytables.h"
#include "engine/lobby/login.h"
#include "engine/lobby/metaserverapplication.h"
#include "engine/lobby/metaserveruser.h"
#include "engine/lobby/simplerequest.h"
#include "engine/lobby/usermessages.h"
#include "engine/session/commandfactory.h"

namespace
{
// The account's type text as the login answer gives it.
int UserType(CString const& text)
{
  if (text == CString("admin") || text == CString(LobbyTables::ADMINISTRATOR_TYPE))
    return METAUSER_ADMINISTRATOR;
  // The empty test matters when no staff type is configured: an account with an empty type would
  // otherwise equal it and count as staff.
  if (!text.IsEmpty() && text == CMetaServerApplication::GetConfig()->GetStaffType())
    return METAUSER_STAFF;
  return METAUSER_ORDINARY;
}
}

// Used for the prototype, whose members ReadMember fills in later; until then the client reference
// points at NOID.
CRequestLogin::CRequestLogin()
  : CMetaserverCommand(TOKEN, CString("UNLOGGED"), CString("UNLOGGED")), m_LoginClient(NOID, CString())
{
}

// The digest is taken here, on the sending side, so the plain password is never a member and is
// not written out. ReadMember stores the received digest as it is, without digesting it again.
CRequestLogin::CRequestLogin(CString const& name, CString const& password, CRef<TLoginInterface> const& client)
  : CMetaserverCommand(TOKEN, CString("UNLOGGED"), CString("UNLOGGED")), m_Name(name),
    m_Password(LobbyDigest(password)), m_LoginClient(client)
{
}

void CRequestLogin::WriteMembers(CWriter& writer)
{
  // The base's verification keys are not sent: there is no login to verify yet.
  CCommand::WriteMembers(writer);
  writer.Write(KW_name, m_Name);
  writer.Write(KW_password, m_Password);
  writer.Write(KW_loginclient, m_LoginClient);
}

// Unknown tokens go to CCommand, not CMetaserverCommand, to match WriteMembers, which leaves out
// the verification keys. Both methods must name the same base.
void CRequestLogin::ReadMember(CReader& reader, int token)
{
  if (token == KW_name)
    reader.Read(m_Name, false);
  else if (token == KW_password)
    reader.Read(m_Password, false);
  else if (token == KW_loginclient)
    reader.Read(m_LoginClient);
  else
    CCommand::ReadMember(reader, token);
}

void CRequestLogin::Execute()
{
  CLobbyDatabase* database = CMetaServerApplication::GetDatabase();
  CString const game = CMetaServerApplication::GetConfig()->GetGame();
  // Stays 0 unless ProcessLogin accepts the login, so a refused login is answered with user id 0.
  unsigned int id = 0;
  int result = 0;
  int type = METAUSER_ORDINARY;
  try
  {
    result = ProcessLogin(m_Name, m_Password, GetSessionName(), id, GetRecipientAdress(), GetRecipientPort());
    // The inner try keeps a failed type lookup from spoiling the login: the type stays
    // METAUSER_ORDINARY and the answer still goes out. The lookup also runs after a refusal, then
    // with id 0.
    try
    {
      if (database != nullptr)
      {
        CQueryResponce const row = database->Query(
          "SELECT type FROM " + LobbyTables::ConfiguredUsers(game) + " WHERE id = $1", LobbyValues({CString(id)}));
        if (!row.IsEmpty())
          type = UserType(row.GetValue(0, 0));
      }
    }
    catch (CDatabaseException const&)
    {
      Log(__FILE__, __LINE__, LogCategory::METASERVER) << "Error: failed to get usertype for user id: " << id
                                                       << std::endl;
    }
    if (result == LOGIN_OK)
    {
      // ProcessLogin has already registered the record under this name, so this must come after
      // it. The lookup can still give null, for instance when there is no application.
      if (auto* application = dynamic_cast<CMetaServerApplication*>(CReferenceObject::GetObjectFromID(META_SERVER)))
        if (CMetaserverUser* user = application->GetUser(m_Name))
          user->SetUserType(type);
      // The count is kept in the game's own users table even for the default game: there the login
      // is checked against lobby_users, but loggedin is raised in grandstrategy_users.
      if (database != nullptr)
        database->Query("UPDATE " + LobbyTables::GameUsers(game) + " SET loggedin = loggedin + 1 WHERE id = $1",
                        LobbyValues({CString(id)}));
    }
  }
  catch (CDatabaseException const& exception)
  {
    Log(__FILE__, __LINE__, LogCategory::METASERVER) << "Login of " << m_Name << " not answered: "
                                                     << exception.GetDescription() << std::endl;
    // Leaves before any reply is posted. This differs from LOGIN_DATABASE_ERROR, which
    // ProcessLogin returns after catching its own lookup failure and which is answered below like
    // any other result.
    return;
  }
  // Refusals are answered too. The client reference from the request is sent back unchanged, which
  // is how the reply finds the handler that asked.
  PostLobbyReply(GetSessionName(),
                 new CLoginResult(result, m_LoginClient, GetRecipientAdress(), GetRecipientPort(), id, type));
  // Only an accepted login gets the message of the day, posted after the result.
  if (result == LOGIN_OK)
    if (auto* application = dynamic_cast<CMetaServerApplication*>(CReferenceObject::GetObjectFromID(META_SERVER)))
      PostLobbyReply(GetSessionName(), new CSendMessageOfTheDay(application->GetMessageOfTheDay(),
                                                                GetRecipientAdress(), GetRecipientPort()));
}

// Only the low 8 bits are kept, as on the wire, so a locally built object equals one that was
// read: 5 stays 5, while 261 would become 5.
CLoginResult::CLoginResult(int result, CRef<TLoginInterface> const& client, uint32_t address, uint16_t port,
                           unsigned int userId, int userType)
  : CLobbyReply(TOKEN, address, port), m_nResult(result & 0xFF), m_nType(userType & 0xFF), m_nUserId(userId),
    m_LoginClient(client)
{
}

void CLoginResult::WriteMembers(CWriter& writer)
{
  CCommand::WriteMembers(writer);
  writer.Write(KW_loginclient, m_LoginClient);
  writer.Write(KW_loginresult, m_nResult & 0xFF);
  writer.Write(KW_user, m_nUserId);
  writer.Write(KW_type, m_nType & 0xFF);
}

void CLoginResult::ReadMember(CReader& reader, int token)
{
  // Narrow fields are read into a full int and then masked, so a larger incoming number still
  // leaves the member between 0 and 255.
  int value = 0;
  switch (token)
  {
  case KW_loginclient:
    reader.Read(m_LoginClient);
    break;
  case KW_loginresult:
    reader.Read(value);
    m_nResult = value & 0xFF;
    break;
  case KW_user:
    reader.Read(m_nUserId);
    break;
  case KW_type:
    reader.Read(value);
    m_nType = value & 0xFF;
    break;
  default:
    CCommand::ReadMember(reader, token);
    break;
  }
}

void CLoginResult::Execute()
{
  // The reference is resolved only now, on the receiving side. If it gives no object, the result
  // is logged and dropped.
  if (TLoginInterface* client = m_LoginClient.GetPtr())
    client->OnLoginReturned(static_cast<ELoginResponceTypes>(m_nResult), m_nUserId, static_cast<EMetaUserType>(m_nType));
  else
    LogMissingHandler("loginresponce");
}

void CLogout::WriteMembers(CWriter& writer)
{
  // Unlike the login request, this goes through CMetaserverCommand, so the verification keys
  // travel along; Execute depends on them for IsVerified.
  CMetaserverCommand::WriteMembers(writer);
  writer.Write(KW_name, m_Name);
}

void CLogout::ReadMember(CReader& reader, int token)
{
  if (token == KW_name)
    reader.Read(m_Name, false);
  else
    CMetaserverCommand::ReadMember(reader, token);
}

void CLogout::Execute()
{
  // An unverified request ends here, with no log line from this method and no change to the
  // database.
  if (!IsVerified())
    return;
  // Only a log line: execution goes on, and everything below uses the verified name. If "anna"
  // asks to log out "bert", anna is logged out and bert stays.
  if (m_Name != GetVerifiedUser())
    Log(__FILE__, __LINE__, LogCategory::METASERVER) << "Logout of " << m_Name << " asked by " << GetVerifiedUser()
                                                     << " ignored; " << GetVerifiedUser() << " logs out" << std::endl;
  CLobbyDatabase* database = CMetaServerApplication::GetDatabase();
  auto* application = dynamic_cast<CMetaServerApplication*>(CReferenceObject::GetObjectFromID(META_SERVER));
  if (database == nullptr || application == nullptr)
    return;
  // The id is read from the same table that ProcessLogin took it from, so it matches the id the
  // user was registered under.
  CQueryResponce const row = database->Query("SELECT id FROM " +
                                               LobbyTables::ConfiguredUsers(CMetaServerApplication::GetConfig()->GetGame()) +
                                               " WHERE username = $1",
                                             LobbyValues({GetVerifiedUser()}));
  // An id with no registered user does nothing, because LogoutUser ignores a null record.
  application->LogoutUser(static_cast<unsigned int>(row.GetValue(0, 0).GetInt()));
}

void CInGameLogin::WriteMembers(CWriter& writer)
{
  CMetaserverCommand::WriteMembers(writer);
  writer.Write(KW_name, m_Name);
  // This class applies no digest of its own; the password is written as the member holds it and
  // reaches ProcessLogin unchanged.
  writer.Write(KW_password, m_Password);
}

void CInGameLogin::ReadMember(CReader& reader, int token)
{
  if (token == KW_name)
    reader.Read(m_Name, false);
  else if (token == KW_password)
    reader.Read(m_Password, false);
  else
    CMetaserverCommand::ReadMember(reader, token);
}

void CInGameLogin::Execute()
{
  // Both the id and the result code are dropped. An accepted login still has its full effect in
  // ProcessLogin: the account row is updated and a user record registered.
  unsigned int id = 0;
  ProcessLogin(m_Name, m_Password, GetSessionName(), id, GetRecipientAdress(), GetRecipientPort());
}

void CSendMessageOfTheDay::WriteMembers(CWriter& writer)
{
  CCommand::WriteMembers(writer);
  writer.Write(KW_chattext, m_Text);
}

void CSendMessageOfTheDay::ReadMember(CReader& reader, int token)
{
  if (token == KW_chattext)
    reader.Read(m_Text, true);
  else
    CCommand::ReadMember(reader, token);
}

void CSendMessageOfTheDay::Execute()
{
  // The cast gives null both when the lookup returns nothing and when the object found is of
  // another type; either way the text is only logged as unhandled.
  if (auto* handler = dynamic_cast<CServerInterface*>(CReferenceObject::GetObjectFromID(METASERVER_SERVERHANDLER)))
    handler->OnMotDReceived(m_Text);
  else
    LogMissingHandler("motd");
}

// Each message is added as an empty object, which is why every class here needs a constructor
// without arguments. A new lobby message needs its own line in this list.
void AddLobbyPrototypes()
{
  CCommandFactory::AddPrototype(new CJoinChannel());
  CCommandFactory::AddPrototype(new CSendMessage());
  CCommandFactory::AddPrototype(new CSendChannelListing());
  CCommandFactory::AddPrototype(new CSendChannelUsers());
  CCommandFactory::AddPrototype(new CChatUsersChange());
  CCommandFactory::AddPrototype(new CDistributeChatMessage());
  CCommandFactory::AddPrototype(new CRequestLogin());
  CCommandFactory::AddPrototype(new CLoginResult());
  CCommandFactory::AddPrototype(new CLogout());
  CCommandFactory::AddPrototype(new CKeepAlive());
  CCommandFactory::AddPrototype(new CInGameLogin());
  CCommandFactory::AddPrototype(new CNotConnected());
  CCommandFactory::AddPrototype(new CSendMessageOfTheDay());
  CCommandFactory::AddPrototype(new CSimpleRequest());
  CCommandFactory::AddPrototype(new CSendGameListing());
  CCommandFactory::AddPrototype(new CAnnounceGame());
  CCommandFactory::AddPrototype(new CGameAnnounced());
  CCommandFactory::AddPrototype(new CRemoveGame());
  CCommandFactory::AddPrototype(new CUpdateGame());
  CCommandFactory::AddPrototype(new CJoinGame());
  CCommandFactory::AddPrototype(new CLaunchRequest());
  CCommandFactory::AddPrototype(new CLaunchGame());
  CCommandFactory::AddPrototype(new CUpdateGameStatus());
  CCommandFactory::AddPrototype(new CRequestUsersGames());
  CCommandFactory::AddPrototype(new CRequestGame());
  CCommandFactory::AddPrototype(new CSendGame());
  CCommandFactory::AddPrototype(new CReqestStartOwn());
  CCommandFactory::AddPrototype(new CStartOwn());
  CCommandFactory::AddPrototype(new CChangeOwner());
  CCommandFactory::AddPrototype(new CSendUserListing());
  CCommandFactory::AddPrototype(new CFindUser());
  CCommandFactory::AddPrototype(new CFindUserResponce());
  CCommandFactory::AddPrototype(new CBanUser());
}
