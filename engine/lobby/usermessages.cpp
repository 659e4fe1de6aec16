/*
 * Serves user lookups, bans and user listings between the lobby host and its admin and ladder
 * views. On the host, CFindUser and CBanUser check the sender, query the users tables and answer
 * with a CFindUserResponce. On the client, that reply and CSendUserListing pick the view by the
 * number they carry and pass the records on. The lookup source and the reply's number must
 * therefore agree: 0 is the admin view and 1 the ladder view.
 */
#include "engine/lobby/usermessages.h"

#include "engine/foundation/exception.h"
#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/writer.h"
#include "engine/lobby/gamehandlerinterface.h"
#include "engine/lobby/lobbydatabase.h"
#include "engine/lobby/lobbytables.h"
#include "engine/lobby/metaserverapplication.h"
#include "engine/lobby/simplefactory.h"

namespace
{
// The table of the game this host is configured for, as opposed to the common users table used for
// ladder lookups.
CString ConfiguredUsers()
{
  return LobbyTables::ConfiguredUsers(CMetaServerApplication::GetConfig()->GetGame());
}

// The table name becomes part of the statement, while the user name is bound as $1. The leading
// CString is needed because two character arrays cannot be joined with a plus.
CString AccountStatement(CString const& table)
{
  return CString("SELECT ") + CMetaserverUserInfo::ACCOUNT_COLUMNS + " FROM " + table + " WHERE username = $1";
}

// The record goes to the admin view (0) or the ladder view (1); any other value, or no view
// registered: nothing.
CReferenceObject* Handler(int target)
{
  if (target == 0)
    return CReferenceObject::GetObjectFromID(METASERVER_ADMINHANDLER);
  if (target == 1)
    return CReferenceObject::GetObjectFromID(METASERVER_LADDERHANDLER);
  return nullptr;
}
}

// Reads the account type from the database on each call, so a changed type takes effect at the
// next request. A missing database, an unknown account and a failed query all count as not
// privileged.
bool IsPrivilegedSender(CString const& verifiedUser)
{
  CLobbyDatabase* database = CMetaServerApplication::GetDatabase();
  if (database == nullptr)
    return false;
  CString const statement = "SELECT type FROM " + ConfiguredUsers() + " WHERE username = $1";
  try
  {
    CQueryResponce const row = database->Query(statement, LobbyValues({verifiedUser}));
    return !row.IsEmpty() && CMetaserverUserInfo::TypeOf(row.GetValue(0, 0)) != METAUSER_ORDINARY;
  }
  catch (CDatabaseException const&)
  {
    Log(__FILE__, __LINE__, LogCategory::METASERVER) << "Query " << statement << " cause exception" << std::endl;
    return false;
  }
}

void CSendUserListing::WriteMembers(CWriter& writer)
{
  CCommand::WriteMembers(writer);
  // An empty list is left out altogether, so the reading side keeps whatever it already holds.
  if (!m_Users.IsEmpty())
  {
    writer.WriteLabel(KW_userslist);
    writer.WriteStartList();
    for (CMetaserverUserInfo const& user : m_Users)
      writer.Write(KW_user, user);
    writer.WriteEndList();
  }
  writer.Write(KW_type, static_cast<int>(static_cast<uint8_t>(m_eTarget)));
}

void CSendUserListing::ReadMember(CReader& reader, int token)
{
  if (token == KW_type)
  {
    int target = 0;
    reader.Read(target);
    m_eTarget = static_cast<ETarget>(static_cast<uint8_t>(target));
  }
  else if (token == KW_userslist)
  {
    // Appended to what the listing holds.
    CArray<CMetaserverUserInfo*> read;
    // The reader creates each record on the heap through this factory. The loop below copies each
    // one into m_Users and deletes it; null entries are skipped.
    CSimpleFactory<CMetaserverUserInfo> factory;
    reader.Read(read, factory);
    for (CMetaserverUserInfo* user : read)
    {
      if (user != nullptr)
        m_Users.Add(*user);
      delete user;
    }
  }
  else
    CCommand::ReadMember(reader, token);
}

void CSendUserListing::Execute()
{
  // Both the interface and the target are tested. An object that implements both interfaces would
  // otherwise receive a ladder listing through its admin side.
  CReferenceObject* handler = Handler(m_eTarget);
  if (auto* admin = dynamic_cast<CAdminHandlerInterface*>(handler); admin != nullptr && m_eTarget == TARGET_ADMIN)
    admin->OnUserListReceived(m_Users);
  else if (auto* ladder = dynamic_cast<CLadderHandlerInterface*>(handler); ladder != nullptr && m_eTarget == TARGET_LADDER)
    ladder->OnUserListReceived(m_Users);
  else
    LogMissingHandler("alluserlist");
}

void CFindUser::WriteMembers(CWriter& writer)
{
  CMetaserverCommand::WriteMembers(writer);
  writer.Write(KW_user, m_Name);
  writer.Write(KW_type, static_cast<int>(static_cast<uint8_t>(m_eSource)));
}

void CFindUser::ReadMember(CReader& reader, int token)
{
  if (token == KW_user)
    reader.Read(m_Name, false);
  else if (token == KW_type)
  {
    // Cut to one byte like the written value. Numbers that match no source are accepted here and
    // lead to an empty record in Execute.
    int source = 0;
    reader.Read(source);
    m_eSource = static_cast<ESource>(static_cast<uint8_t>(source));
  }
  else
    CMetaserverCommand::ReadMember(reader, token);
}

// Once the sender has passed the checks, a reply goes out even if nothing was found or a query
// failed, so the client is not left waiting.
void CFindUser::Execute()
{
  if (!IsVerified())
    return;
  CLobbyDatabase* database = CMetaServerApplication::GetDatabase();
  if (database == nullptr)
    return;
  // An admin lookup needs staff rights and is refused without a reply. A ladder lookup is open to
  // any verified user.
  if (m_eSource == SOURCE_ADMIN && !IsPrivilegedSender(GetVerifiedUser()))
  {
    Log(__FILE__, __LINE__, LogCategory::METASERVER) << "Refused: " << GetVerifiedUser()
                                                     << " looked up an account without staff rights" << std::endl;
    return;
  }
  CString const name = m_Name.Trim();
  // Stays at its defaults when no row is found: an empty name and no ladder figures, which is how
  // the client can tell.
  CMetaserverUserInfo found;
  // True means that the statement ran, not that it found anything, which is why each use also
  // tests for empty rows.
  auto query = [&](CString const& statement, CQueryResponce& rows) {
    try
    {
      rows = database->Query(statement, LobbyValues({name}));
      return true;
    }
    catch (CDatabaseException const&)
    {
      Log(__FILE__, __LINE__, LogCategory::METASERVER) << "CFindUser Query: " << statement << " caused exception,"
                                                       << std::endl;
      return false;
    }
  };
  CQueryResponce rows;
  if (m_eSource == SOURCE_ADMIN)
  {
    if (query(AccountStatement(ConfiguredUsers()), rows) && !rows.IsEmpty())
      found = CMetaserverUserInfo::FromRow(rows, 0);
  }
  else if (m_eSource == SOURCE_LADDER)
  {
    CString const ladder = LobbyTables::Ladder();
    // The first six columns keep the order of ACCOUNT_COLUMNS so that FromRow can read the joined
    // row. The last one counts the ladder rows with a higher score.
    CString const joined =
      "SELECT u.id, u.username, '', u.idletime, u.type, u.status, l.started, l.finnished, l.won, l.lost, l.draw, "
      "l.score, (SELECT COUNT(*) FROM " + ladder + " b WHERE b.score > l.score) FROM " + LobbyTables::CommonUsers() +
      " u JOIN " + ladder + " l ON l.\"user\" = u.id WHERE u.username = $1";
    // Without a ladder row the plain account is looked up instead, and its figures, rank included,
    // stay 0. The same happens if the joined query fails.
    if (query(joined, rows) && !rows.IsEmpty())
    {
      found = CMetaserverUserInfo::FromRow(rows, 0);
      // Column 9 (lost) comes before column 8 (won) because SetLadderInfo expects them that way.
      // The rank is the number of higher scores plus one: with scores 50, 40, 40 and 30, both 40s
      // rank 2 and the 30 ranks 4.
      found.SetLadderInfo(CellInteger(rows.GetValue(0, 6)), CellInteger(rows.GetValue(0, 7)),
                          CellInteger(rows.GetValue(0, 9)), CellInteger(rows.GetValue(0, 8)),
                          CellInteger(rows.GetValue(0, 10)), CellInteger(rows.GetValue(0, 11)),
                          CellInteger(rows.GetValue(0, 12)) + 1);
    }
    else if (query(AccountStatement(LobbyTables::CommonUsers()), rows) && !rows.IsEmpty())
      found = CMetaserverUserInfo::FromRow(rows, 0);
  }
  // The source goes back with the record so that the client knows which view asked.
  PostLobbyReply(GetSessionName(), new CFindUserResponce(found, GetRecipientAdress(), GetRecipientPort(), m_eSource));
}

void CFindUserResponce::WriteMembers(CWriter& writer)
{
  CCommand::WriteMembers(writer);
  writer.Write(KW_user, m_User);
  writer.Write(KW_type, static_cast<int>(static_cast<uint8_t>(m_nSource)));
}

void CFindUserResponce::ReadMember(CReader& reader, int token)
{
  if (token == KW_user)
  {
    // Cleared before reading, so figures from an earlier record cannot mix with this one, and
    // again after a failed read, which may have filled some fields.
    m_User = CMetaserverUserInfo();
    if (!ReadWholeBlock(reader, m_User, "user record"))
      m_User = CMetaserverUserInfo();
  }
  else if (token == KW_type)
  {
    int source = 0;
    reader.Read(source);
    m_nSource = static_cast<uint8_t>(source);
  }
  else
    CCommand::ReadMember(reader, token);
}

void CFindUserResponce::Execute()
{
  // A record with an empty name is passed on like any other, so the view has to handle a lookup
  // that found nothing. A source other than 0 or 1 has no handler and is logged.
  CReferenceObject* handler = Handler(m_nSource);
  if (auto* admin = dynamic_cast<CAdminHandlerInterface*>(handler); admin != nullptr && m_nSource == 0)
    admin->OnUserFound(m_User);
  else if (auto* ladder = dynamic_cast<CLadderHandlerInterface*>(handler); ladder != nullptr && m_nSource == 1)
    ladder->OnUserFound(m_User);
  else
    LogMissingHandler("finduserresponce");
}

void CBanUser::WriteMembers(CWriter& writer)
{
  CMetaserverCommand::WriteMembers(writer);
  writer.Write(KW_user, m_Name);
  // KW_type carries the ban flag here, not a view number as in the other messages.
  writer.Write(KW_type, m_bBan);
}

void CBanUser::ReadMember(CReader& reader, int token)
{
  if (token == KW_user)
    reader.Read(m_Name, false);
  else if (token == KW_type)
    reader.Read(m_bBan);
  else
    CMetaserverCommand::ReadMember(reader, token);
}

// Stores the new status, ends the user's session if there is one, and sends the account as it now
// stands to the admin view.
void CBanUser::Execute()
{
  if (!IsVerified())
    return;
  CLobbyDatabase* database = CMetaServerApplication::GetDatabase();
  auto* application = dynamic_cast<CMetaServerApplication*>(CReferenceObject::GetObjectFromID(META_SERVER));
  if (database == nullptr || application == nullptr)
    return;
  if (!IsPrivilegedSender(GetVerifiedUser()))
  {
    Log(__FILE__, __LINE__, LogCategory::METASERVER) << "Refused: " << GetVerifiedUser()
                                                     << " tried to ban an account without staff rights" << std::endl;
    return;
  }
  CString const table = ConfiguredUsers();
  bool updated = false;
  try
  {
    // "ban" is the exact text FromRow recognizes as banned.
    database->Query("UPDATE " + table + " SET status = $1 WHERE username = $2",
                    LobbyValues({CString(m_bBan ? "ban" : "normal"), m_Name}));
    // Reached when the UPDATE did not throw; after a failure the user's session is left alone.
    updated = true;
  }
  catch (CDatabaseException const&)
  {
    Log(__FILE__, __LINE__, LogCategory::METASERVER) << "Failed to ban user " << m_Name << std::endl;
  }
  if (CMetaserverUser* user = updated ? application->GetUser(m_Name) : nullptr)
  {
    // Caught separately so that a failed logout does not prevent the reply below.
    try
    {
      application->LogoutUser(user);
    }
    catch (CDatabaseException const&)
    {
      Log(__FILE__, __LINE__, LogCategory::METASERVER) << "Failed to log out the banned user " << m_Name << std::endl;
    }
  }
  // The row is read again instead of assuming the change worked, so after a failed UPDATE the
  // admin view still shows the status actually stored.
  CString const statement = AccountStatement(table);
  try
  {
    CQueryResponce const rows = database->Query(statement, LobbyValues({m_Name}));
    // No reply is sent for a name without an account. Otherwise the answer takes the same form as
    // an admin lookup, and the view needs no separate message for bans.
    if (!rows.IsEmpty())
      PostLobbyReply(GetSessionName(),
                     new CFindUserResponce(CMetaserverUserInfo::FromRow(rows, 0), GetRecipientAdress(),
                                           GetRecipientPort(), CFindUser::SOURCE_ADMIN));
  }
  catch (CDatabaseException const&)
  {
    Log(__FILE__, __LINE__, LogCategory::METASERVER) << "Query " << statement << " cause exception" << std::endl;
  }
}
