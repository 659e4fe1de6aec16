/*
 * Lets clients list, fetch and hand over the games kept in the host's database. A request runs on
 * the host: Execute requires a verified sender and a database, runs its queries and posts a reply
 * to the address the request came with. The reply's own Execute then passes the game to whichever
 * handler is registered on the receiving side. Fetching to view and fetching to host again share
 * one request and one reply implementation, told apart by the token each object carries. Changing
 * an owner sends no reply.
 */
#include "engine/lobby/storedgamemessages.h"

#include <cstdlib>
#include <string>

#include "engine/foundation/blob.h"
#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/wellknownids.h"
#include "engine/foundation/writer.h"
#include "engine/lobby/gamehandlerinterface.h"
#include "engine/lobby/gamemessages.h"
#include "engine/lobby/lobbydatabase.h"
#include "engine/lobby/lobbyhandlers.h"
#include "engine/lobby/lobbytables.h"
#include "engine/lobby/metaserverapplication.h"
#include "engine/lobby/metaserverdate.h"
#include "engine/lobby/metaserveruser.h"

namespace
{
// Null when META_SERVER is not registered or is another type of object; CChangeOwner::Execute
// tests for this.
CMetaServerApplication* Application()
{
  return dynamic_cast<CMetaServerApplication*>(CReferenceObject::GetObjectFromID(META_SERVER));
}

// The stored game's Base64 text as a row gives it: PostgreSQL shows its binary column as "\x"
// and hex digits (Base64 never starts with a backslash).
CString StoredText(CString const& column)
{
  std::string const text = column.GetStdString();
  // Searching backwards from position 0 can match at the very start and nowhere else, so this is a
  // prefix test. Text without the prefix is returned as it came.
  if (text.rfind("\\x", 0) != 0)
    return column;
  // Each pair of hex digits gives one character, starting after the two prefix characters:
  // "\x5457" gives 0x54 and 0x57, the text "TW". The loop bound drops an odd digit at the end.
  std::string bytes;
  for (std::size_t i = 2; i + 1 < text.size(); i += 2)
    bytes += static_cast<char>(std::strtol(text.substr(i, 2).c_str(), nullptr, 16));
  // Building from a C string stops at the first zero byte, which is fine for Base64 text because
  // it contains none.
  return CString(bytes.c_str());
}

// Administrators pass as well, since their type ranks above staff. A null user, such as a sender
// the application does not know, does not pass.
bool IsStaff(CMetaserverUser const* user)
{
  return user != nullptr && user->GetUserType() >= METAUSER_STAFF;
}
} // namespace

// --- a user's stored games

void CRequestUsersGames::WriteMembers(CWriter& writer)
{
  CMetaserverCommand::WriteMembers(writer);
  writer.Write(KW_user, m_Creator);
}

void CRequestUsersGames::ReadMember(CReader& reader, int token)
{
  if (token == KW_user)
    reader.Read(m_Creator, false);
  else
    CMetaserverCommand::ReadMember(reader, token);
}

// Looks in the default game's table, whatever game the host is configured for. A failed query or a
// creator without games ends without a reply.
void CRequestUsersGames::Execute()
{
  CLobbyDatabase* database = CMetaServerApplication::GetDatabase();
  if (!IsVerified() || database == nullptr)
    return;
  CQueryResponce rows;
  try
  {
    rows = database->Query("SELECT id, name, creator, status, ladder, password, datetime, type FROM " +
                             LobbyTables::Games(CString(LobbyTables::DEFAULT_GAME)) + " WHERE creator = $1 ORDER BY id",
                           LobbyValues({m_Creator}));
  }
  catch (CDatabaseException const&)
  {
    Log(__FILE__, __LINE__, LogCategory::METASERVER) << "User " << GetVerifiedUser() << "failed get games of "
                                                     << m_Creator << std::endl;
    return;
  }
  if (rows.IsEmpty())
    return;
  CArray<CGameInfo*> records;
  // Walks the rows backwards, so the listing runs in descending id order: rows with ids 3, 7 and 9
  // are sent as 9, 7, 3.
  for (int row = rows.GetNumberOfRows() - 1; row >= 0; --row)
  {
    // The indexes follow the SELECT list: 7 is the type, 1 the name, 2 the creator, 4 the ladder
    // flag, 5 the password and 6 the date. Changing the column list means changing these as well.
    auto* game = new CGameInfo(CGameInfo::GetTypeFromString(rows.GetValue(row, 7)), 0, 0, rows.GetValue(row, 1),
                               rows.GetValue(row, 2), std::atoi(rows.GetValue(row, 4).GetCharPtr()) != 0,
                               rows.GetValue(row, 5), CMetaserverDate(rows.GetValue(row, 6)));
    game->SetId(std::atoi(rows.GetValue(row, 0).GetCharPtr()));
    game->SetStatus(CGameInfo::GetStatusFromString(rows.GetValue(row, 3)));
    records.Add(game);
  }
  // The records are passed on as raw pointers and are not deleted here.
  PostLobbyReply(GetSessionName(), new CSendGameListing(GetRecipientAdress(), GetRecipientPort(), records, true,
                                                        CSendGameListing::LISTING_USER_GAMES));
}

// --- one stored game

CRequestGame::CRequestGame(int token, int id, CString const& user, CString const& password)
  : CMetaserverCommand(token, user, password), m_nToken(token)
{
  // The id is the one field the host looks the game up by; the rest of the record stays at its
  // defaults.
  m_Game.SetId(id);
}

void CRequestGame::WriteMembers(CWriter& writer)
{
  CMetaserverCommand::WriteMembers(writer);
  writer.Write(KW_game, m_Game);
}

void CRequestGame::ReadMember(CReader& reader, int token)
{
  if (token == KW_game)
  {
    // Read into a local record so that a block that cannot be read whole leaves m_Game as it was.
    CGameInfo game;
    if (ReadWholeBlock(reader, game, "requested game"))
      m_Game = game;
  }
  else
    CMetaserverCommand::ReadMember(reader, token);
}

// Fills the stored bytes into the record the client sent and returns that same record. Its other
// fields are not refreshed from the database.
void CRequestGame::Execute()
{
  CLobbyDatabase* database = CMetaServerApplication::GetDatabase();
  if (!IsVerified() || database == nullptr)
    return;
  // The derived request inherits this method, so the token given at construction decides the log
  // text and the type of reply.
  bool const own = m_nToken == CReqestStartOwn::TOKEN;
  try
  {
    CQueryResponce const row = database->Query("SELECT id, games FROM " + LobbyTables::StoredGames() + " WHERE id = $1",
                                               LobbyValues({CString(m_Game.GetId())}));
    // Created after the query, so a query that throws leaves no blob behind. Text that does not
    // decode is logged, and the reply still goes out.
    auto* blob = new CBlob();
    // No stored row: the record goes back with an empty game.
    if (!row.IsEmpty() && !blob->AppendBase64(StoredText(row.GetValue(0, 1))))
      Log(__FILE__, __LINE__, LogCategory::METASERVER) << "Stored game " << m_Game.GetId() << " is no Base64 text"
                                                       << std::endl;
    m_Game.SetGame(blob);
  }
  catch (CDatabaseException const&)
  {
    Log(__FILE__, __LINE__, LogCategory::METASERVER) << "User " << GetVerifiedUser()
                                                     << (own ? "Failed to start own game " : "Failed to collect game ")
                                                     << m_Game.GetId() << std::endl;
    return;
  }
  // The reply type decides which view receives the game: CStartOwn goes to the player's own games,
  // CSendGame to the ladder view.
  if (own)
    PostLobbyReply(GetSessionName(), new CStartOwn(m_Game, GetRecipientAdress(), GetRecipientPort()));
  else
    PostLobbyReply(GetSessionName(), new CSendGame(m_Game, GetRecipientAdress(), GetRecipientPort()));
}

void CSendGame::WriteMembers(CWriter& writer)
{
  CCommand::WriteMembers(writer);
  writer.Write(KW_game, m_Game);
}

void CSendGame::ReadMember(CReader& reader, int token)
{
  if (token == KW_game)
  {
    // As with the request, a record that does not arrive whole does not replace the current one.
    CGameInfo game;
    if (ReadWholeBlock(reader, game, "sent game"))
      m_Game = game;
  }
  else
    CCommand::ReadMember(reader, token);
}

void CSendGame::Execute()
{
  // With no ladder view registered, the game is dropped without a log entry.
  if (auto* handler = dynamic_cast<CLadderHandlerInterface*>(CReferenceObject::GetObjectFromID(METASERVER_LADDERHANDLER)))
    handler->OnGameReceived(m_Game);
}

// The one step that differs from CSendGame; writing and reading are inherited, so both replies
// have the same members.
void CStartOwn::Execute()
{
  if (auto* handler = dynamic_cast<CMyGamesHandlerInterface*>(CReferenceObject::GetObjectFromID(METASERVER_MYGAMESHANDLER)))
    handler->OnStartOwnGame(m_Game);
}

// --- a new owner

void CChangeOwner::WriteMembers(CWriter& writer)
{
  CMetaserverCommand::WriteMembers(writer);
  writer.Write(KW_newowner, m_NewOwner);
  writer.Write(KW_game, static_cast<int>(m_nId));
}

void CChangeOwner::ReadMember(CReader& reader, int token)
{
  if (token == KW_newowner)
    reader.Read(m_NewOwner, false);
  else if (token == KW_game)
  {
    // The id travels as a signed int and is cast back here. An id above 2147483647 crosses as a
    // negative number and returns unchanged: 4294967295 goes out as -1.
    int id = 0;
    reader.Read(id);
    m_nId = static_cast<uint32_t>(id);
  }
  else
    CMetaserverCommand::ReadMember(reader, token);
}

// Two checks must pass: the sender must be allowed to give the game away, and the new owner must
// be eligible to take it. An unknown new owner ends the request without a log entry.
void CChangeOwner::Execute()
{
  CMetaServerApplication* application = Application();
  CLobbyDatabase* database = CMetaServerApplication::GetDatabase();
  if (!IsVerified() || application == nullptr || database == nullptr)
    return;
  CString const games = LobbyTables::Games(CString(LobbyTables::DEFAULT_GAME));
  CString const id(static_cast<int>(m_nId));
  try
  {
    CQueryResponce const owner = database->Query(
      "SELECT id, type FROM " + LobbyTables::CommonUsers() + " WHERE username = $1", LobbyValues({m_NewOwner}));
    if (owner.IsEmpty())
      return;
    // Only the game's creator, staff or an administrator hands a game away.
    CQueryResponce const created = database->Query("SELECT creator FROM " + games + " WHERE id = $1", LobbyValues({id}));
    CMetaserverUser* sender = application->GetUser(GetVerifiedUser());
    if (created.IsEmpty() || (created.GetValue(0, 0) != GetVerifiedUser() && !IsStaff(sender)))
    {
      Log(__FILE__, __LINE__, LogCategory::METASERVER) << "Refused: " << GetVerifiedUser()
                                                       << " tried to hand away the game with id " << m_nId << std::endl;
      return;
    }
    // Participation is looked up by the new owner's account id, not by name, which is why the
    // first query also fetches the id.
    bool const participant =
      !database
         ->Query("SELECT game FROM " + LobbyTables::Players() + " WHERE game = $1 AND \"user\" = $2",
                 LobbyValues({id, owner.GetValue(0, 0)}))
         .IsEmpty();
    CString const type = owner.GetValue(0, 1);
    bool const privileged = type == CMetaServerApplication::GetConfig()->GetStaffType() ||
                            type == CString(LobbyTables::ADMINISTRATOR_TYPE);
    // A creator may hand the game to one of its players, or to a staff or administrator account. A
    // staff sender may hand it to any existing account. Otherwise nothing changes and nothing is
    // logged.
    if (participant || IsStaff(sender) || privileged)
      database->Query("UPDATE " + games + " SET creator = $1 WHERE id = $2", LobbyValues({m_NewOwner, id}));
  }
  catch (CDatabaseException const&)
  {
    Log(__FILE__, __LINE__, LogCategory::METASERVER) << "User " << GetVerifiedUser() << "failed to set gameowner to "
                                                     << m_NewOwner << std::endl;
  }
}
