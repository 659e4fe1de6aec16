/*
 * Answers a client's simple requests on the host: channels, open games, the sender's own games,
 * all accounts or the ladder. Execute verifies the sender, then picks a branch by the kind that
 * ReadMember took from the wire. Each branch collects records from the live application or the
 * database and posts one listing to the address and port the request carries. A database failure
 * is logged and the request ends without a listing.
 */
#include "engine/lobby/simplerequest.h"

#include <memory>

#include "engine/foundation/exception.h"
#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/writer.h"
#include "engine/lobby/chatmessages.h"
#include "engine/lobby/gameinfo.h"
#include "engine/lobby/gamemessages.h"
#include "engine/lobby/lobbydatabase.h"
#include "engine/lobby/lobbytables.h"
#include "engine/lobby/metaserverapplication.h"
#include "engine/lobby/metaserveruser.h"
#include "engine/lobby/usermessages.h"

namespace
{
// The created-games columns kind 4 reads, in one order for both tables: a game of its own
// identifier has no ladder or type column, so it reads as no ladder game of the normal type.
CString StoredGamesStatement(CString const& identifier, char const* condition)
{
  // AddStoredGames reads the cells by position, so both lists need the same eight columns in the
  // same order; the literals 0 and 'NORMAL' hold places 4 and 7.
  CString const columns = LobbyTables::IsDefaultGame(identifier)
                            ? CString("id, name, creator, status, ladder, password, datetime, type")
                            : CString("id, name, creator, status, 0, password, datetime, 'NORMAL'");
  // The condition goes into the statement as text, so callers pass fixed strings and send values
  // as parameters: $1 is the creator, and $2 is free for the condition.
  return "SELECT " + columns + " FROM " + LobbyTables::Games(identifier) + " WHERE creator = $1 AND " + condition +
         " ORDER BY id";
}

// Appends a new record for each row; the caller owns them until a listing takes them. The status
// comes from the argument, not from column 3, because the statement's condition has already fixed
// it.
void AddStoredGames(CQueryResponce const& rows, CGameInfo::GAMESTATUS status, CArray<CGameInfo*>& records)
{
  for (int i = 0; i < rows.GetNumberOfRows(); ++i)
  {
    auto* record = new CGameInfo(CGameInfo::GetTypeFromString(rows.GetValue(i, 7)), 0, 0, rows.GetValue(i, 1),
                                 rows.GetValue(i, 2), CellInteger(rows.GetValue(i, 4)) != 0, rows.GetValue(i, 5),
                                 CMetaserverDate(rows.GetValue(i, 6)));
    record->SetId(CellInteger(rows.GetValue(i, 0)));
    record->SetStatus(status);
    records.Add(record);
  }
}
}

void CSimpleRequest::WriteMembers(CWriter& writer)
{
  CMetaserverCommand::WriteMembers(writer);
  writer.Write(KW_type, static_cast<int>(m_eKind));
}

void CSimpleRequest::ReadMember(CReader& reader, int token)
{
  if (token == KW_type)
  {
    int kind = 0;
    reader.Read(kind);
    m_eKind = static_cast<ESimpleRequestType>(kind);
  }
  else if (token == KW_handler)
  {
    // The value is read and thrown away so that the reader moves past it to the next key.
    CID ignored;
    reader.Read(ignored);
  }
  else
    CMetaserverCommand::ReadMember(reader, token);
}

void CSimpleRequest::Execute()
{
  // On a wrong digest IsVerified has already posted the answer, so nothing more is sent here.
  if (!IsVerified())
    return;
  auto* application = dynamic_cast<CMetaServerApplication*>(CReferenceObject::GetObjectFromID(META_SERVER));
  CLobbyDatabase* database = CMetaServerApplication::GetDatabase();
  if (application == nullptr)
    return;
  uint32_t const address = GetRecipientAdress();
  uint16_t const port = GetRecipientPort();
  CString const identifier = CMetaServerApplication::GetConfig()->GetGame();
  switch (m_eKind)
  {
  case REQUEST_CHANNELS:
  {
    // The application hands out a new array of its records, the caller's to free.
    std::unique_ptr<CArray<CChannel*>> const channels(application->GetChannelsArray());
    PostLobbyReply(GetSessionName(), new CSendChannelListing(address, port, *channels));
    break;
  }
  case REQUEST_OPEN_GAMES:
  {
    // The array is freed here, but the games in it still belong to the application, so the listing
    // is given false; the stored games below, created just for their reply, go with true.
    std::unique_ptr<CArray<CGameInfo*>> const games(application->GetGames());
    PostLobbyReply(GetSessionName(),
                   new CSendGameListing(address, port, *games, false, CSendGameListing::LISTING_OPEN_GAMES));
    break;
  }
  case REQUEST_MY_STORED_GAMES:
  {
    if (database == nullptr)
      return;
    // Declared outside the try so that the catch can log the statement that was running when the
    // failure came.
    CString statement = StoredGamesStatement(identifier, "status = 'SAVED'");
    CArray<CGameInfo*> records;
    try
    {
      AddStoredGames(database->Query(statement, LobbyValues({GetVerifiedUser()})), CGameInfo::STATUS_SAVED, records);
      // Only the default game's table has a type column to filter on; for other identifiers the
      // listing holds saved games alone.
      if (LobbyTables::IsDefaultGame(identifier))
      {
        // The spelling FINNISHED is compared with the text in the table, so changing it here alone
        // would make the query find nothing.
        statement = StoredGamesStatement(identifier, "status = 'FINNISHED' AND type = $2");
        AddStoredGames(
          database->Query(statement, LobbyValues({GetVerifiedUser(), CString(CGameInfo::TOURNAMENT_TEXT)})),
          CGameInfo::STATUS_FINNISHED, records);
      }
    }
    catch (CDatabaseException const&)
    {
      Log(__FILE__, __LINE__, LogCategory::METASERVER) << "Failed own games request. Query " << statement << std::endl;
      // When the second query fails, the records of the first are already in the array and no
      // listing will take them, so they are freed here.
      for (CGameInfo* record : records)
        delete record;
      return;
    }
    PostLobbyReply(GetSessionName(),
                   new CSendGameListing(address, port, records, true, CSendGameListing::LISTING_MY_GAMES));
    break;
  }
  case REQUEST_MY_OPEN_GAMES:
  {
    // The players table refers to accounts by id, so the verified name is first turned into its
    // user record.
    CMetaserverUser* user = application->GetUser(GetVerifiedUser());
    if (database == nullptr || user == nullptr)
      return;
    CArray<CGameInfo*> games;
    try
    {
      // The column name user is quoted because it is a reserved word in SQL.
      CQueryResponce const rows =
        database->Query("SELECT g.creator, g.id FROM " + LobbyTables::Games(CString(LobbyTables::DEFAULT_GAME)) +
                          " g JOIN " + LobbyTables::Players() + " p ON p.game = g.id WHERE p.\"user\" = $1",
                        LobbyValues({CString(user->GetId())}));
      for (int i = 0; i < rows.GetNumberOfRows(); ++i)
      {
        // The application keeps at most one game per creator, while the table can hold several. If
        // a creator has rows 12 and 15 and the open game is 15, both rows find that game, and the
        // id test drops row 12 so that it is listed once.
        CGameInfo* game = application->GetGame(rows.GetValue(i, 0));
        if (game != nullptr && game->GetId() == CellInteger(rows.GetValue(i, 1)))
          games.Add(game);
      }
    }
    catch (CDatabaseException const&)
    {
      Log(__FILE__, __LINE__, LogCategory::METASERVER) << "Failed to find users games" << std::endl;
      return;
    }
    PostLobbyReply(GetSessionName(),
                   new CSendGameListing(address, port, games, false, CSendGameListing::LISTING_MY_GAMES));
    break;
  }
  case REQUEST_ALL_USERS:
  {
    if (database == nullptr)
      return;
    // Every account's name, type, ban and login: for staff and administrators only.
    if (!IsPrivilegedSender(GetVerifiedUser()))
    {
      // A refused sender gets no reply; the refusal shows only in the log.
      Log(__FILE__, __LINE__, LogCategory::METASERVER) << "Refused: " << GetVerifiedUser()
                                                       << " asked for every account without staff rights" << std::endl;
      return;
    }
    CArray<CMetaserverUserInfo> users;
    try
    {
      // FromRow reads the cells by position, so the selected columns and their order must stay in
      // step with it.
      CQueryResponce const rows = database->Query(CString("SELECT ") + CMetaserverUserInfo::ACCOUNT_COLUMNS + " FROM " +
                                                  LobbyTables::ConfiguredUsers(identifier) + " ORDER BY id");
      for (int i = 0; i < rows.GetNumberOfRows(); ++i)
        users.Add(CMetaserverUserInfo::FromRow(rows, i));
    }
    catch (CDatabaseException const&)
    {
      Log(__FILE__, __LINE__, LogCategory::METASERVER) << "Failed to get userlist" << std::endl;
      return;
    }
    PostLobbyReply(GetSessionName(), new CSendUserListing(address, port, users, CSendUserListing::TARGET_ADMIN));
    break;
  }
  case REQUEST_LADDER:
  {
    if (database == nullptr)
      return;
    // The ladder figures follow six account columns: started is 6, finnished 7, won 8, lost 9,
    // draw 10 and score 11. Ordering by id after score gives players with equal scores a fixed
    // order.
    CString const statement = "SELECT u.id, u.username, '', u.idletime, u.type, u.status, l.started, l.finnished, "
                              "l.won, l.lost, l.draw, l.score FROM " +
                              LobbyTables::CommonUsers() + " u JOIN " + LobbyTables::Ladder() +
                              " l ON l.\"user\" = u.id ORDER BY l.score DESC, u.id LIMIT 20";
    CArray<CMetaserverUserInfo> users;
    try
    {
      CQueryResponce const rows = database->Query(statement);
      for (int i = 0; i < rows.GetNumberOfRows() && i < 20; ++i)
      {
        CMetaserverUserInfo user = CMetaserverUserInfo::FromRow(rows, i);
        // The arguments are not in column order: cell 9 (lost) goes before cell 8 (won). The last
        // one is the rank, i + 1, so the rows get 1 to 20 and equal scores still get different
        // ranks.
        user.SetLadderInfo(CellInteger(rows.GetValue(i, 6)), CellInteger(rows.GetValue(i, 7)),
                           CellInteger(rows.GetValue(i, 9)), CellInteger(rows.GetValue(i, 8)),
                           CellInteger(rows.GetValue(i, 10)), CellInteger(rows.GetValue(i, 11)), i + 1);
        users.Add(user);
      }
    }
    catch (CDatabaseException const&)
    {
      Log(__FILE__, __LINE__, LogCategory::METASERVER) << "Failed to get ladder" << std::endl;
      Log(__FILE__, __LINE__, LogCategory::METASERVER) << "Query: " << statement << std::endl;
      return;
    }
    // The same message class carries the account list and the ladder; the target value tells them
    // apart.
    PostLobbyReply(GetSessionName(), new CSendUserListing(address, port, users, CSendUserListing::TARGET_LADDER));
    break;
  }
  default:
    break; // kind 0 and unknown kinds have no answer
  }
}
