/*
 * Carries out joining, leaving and launching of listed games on the host, and starts the client's
 * game once a launch is confirmed. WriteMembers sends a request's fields, ReadMember restores them
 * token by token, and Execute acts on them only for a verified sender. A launch runs in a fixed
 * order: ownership, stored bytes, status, player records, and the CLaunchGame reply last. Open
 * games are looked up in the application's list, while the database keeps the launch itself.
 */
#include "engine/lobby/launchmessages.h"

#include <memory>

#include <cstdlib>

#include "engine/foundation/blob.h"
#include "engine/foundation/compression.h"
#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/wellknownids.h"
#include "engine/foundation/writer.h"
#include "engine/lobby/gameinfo.h"
#include "engine/lobby/lobbydatabase.h"
#include "engine/lobby/lobbystartinterface.h"
#include "engine/lobby/lobbytables.h"
#include "engine/lobby/metaserverapplication.h"
#include "engine/lobby/metaserveruser.h"

namespace
{
// The pointer is null when META_SERVER names no object or one of another type, so callers test it
// before use.
CMetaServerApplication* Application()
{
  return dynamic_cast<CMetaServerApplication*>(CReferenceObject::GetObjectFromID(META_SERVER));
}

// The open game a key names: the creator's, else the first listed of that name.
CGameInfo* FindOpenGame(CMetaServerApplication& application, CString const& key)
{
  // The creator lookup goes first, so a game whose name equals another game's creator cannot
  // shadow that creator's game.
  if (CGameInfo* game = application.GetGame(key))
    return game;
  // GetGames hands over a list the caller owns.
  std::unique_ptr<CArray<CGameInfo*>> const games(application.GetGames());
  // Leaving the function frees the array, while the game pointer taken from it goes on being used
  // by the caller.
  if (games != nullptr)
    for (CGameInfo* game : *games)
      if (game != nullptr && game->GetName() == key)
        return game;
  return nullptr;
}

// Same search by id, for launches, which carry the game's number and no key. Null means that no
// open game has the id.
CGameInfo* FindOpenGame(CMetaServerApplication& application, int id)
{
  std::unique_ptr<CArray<CGameInfo*>> const games(application.GetGames());
  if (games != nullptr)
    for (CGameInfo* game : *games)
      if (game != nullptr && game->GetId() == id)
        return game;
  return nullptr;
}
} // namespace

// --- joining and leaving

void CJoinGame::WriteMembers(CWriter& writer)
{
  CMetaserverCommand::WriteMembers(writer);
  writer.Write(KW_game, m_Key);
  writer.Write(KW_password, m_Password);
  writer.Write(KW_type, m_bJoin);
}

void CJoinGame::ReadMember(CReader& reader, int token)
{
  if (token == KW_game)
    reader.Read(m_Key, false);
  else if (token == KW_password)
    reader.Read(m_Password, false);
  else if (token == KW_type)
    reader.Read(m_bJoin);
  else
    CMetaserverCommand::ReadMember(reader, token);
}

void CJoinGame::Execute()
{
  // Everything below acts in the name of GetVerifiedUser, so an unverified request ends here
  // without a reply.
  if (!IsVerified())
    return;
  CMetaServerApplication* application = Application();
  if (application == nullptr)
    return;
  CGameInfo* game = FindOpenGame(*application, m_Key);
  if (game == nullptr)
  {
    Log(__FILE__, __LINE__, LogCategory::METASERVER) << "Warning: Atempt to join non-existant game " << m_Key << std::endl;
    return;
  }
  CMetaserverUser* user = application->GetUser(GetVerifiedUser());
  if (user == nullptr)
    return;
  // Leaving needs no password. Joining needs an exact match with the game's own password, and a
  // mismatch changes nothing and sends no answer.
  if (!m_bJoin)
    user->LeaveGame(game);
  else if (m_Password == game->GetPassword())
    user->JoinGame(game);
}

// --- launching

CLaunchRequest::CLaunchRequest(int gameId, CBlob* game, CString const& user, CString const& password)
  : CMetaserverCommand(TOKEN, user, password), m_nId(gameId)
{
  // Without a blob m_pGame stays null, and WriteMembers then leaves the member out.
  if (game == nullptr)
    return;
  m_pGame = new CBlob();
  CZip zip;
  if (!zip.Compress(game, m_pGame))
  {
    // Output of a failed compression is dropped for an empty blob, so m_pGame is still non-null
    // and still gets written.
    delete m_pGame;
    m_pGame = new CBlob();
  }
  // The request took ownership of the caller's blob, so it is freed whether or not compression
  // worked.
  delete game;
}

CLaunchRequest::~CLaunchRequest()
{
  delete m_pGame;
}

void CLaunchRequest::WriteMembers(CWriter& writer)
{
  CMetaserverCommand::WriteMembers(writer);
  // An omitted member leaves the receiver's m_pGame null, which Execute takes to mean that there
  // are no bytes to store.
  if (m_pGame != nullptr)
    writer.Write(KW_game, m_pGame);
  writer.Write(KW_identity, static_cast<int>(m_nId));
}

void CLaunchRequest::ReadMember(CReader& reader, int token)
{
  if (token == KW_game)
  {
    // Frees the blob of an earlier KW_game token, so a repeated member replaces it instead of
    // leaking.
    delete m_pGame;
    m_pGame = new CBlob();
    reader.Read(m_pGame);
  }
  else if (token == KW_identity)
    reader.Read(m_nId); // the base's identity comes first: the game id, written last, wins
  else
    CMetaserverCommand::ReadMember(reader, token);
}

// The open list is asked first and its answer is final; the database is queried only when the id
// is not listed. Execute calls this inside its try block, because the query can throw.
bool CLaunchRequest::IsOwner()
{
  CMetaServerApplication* application = Application();
  CLobbyDatabase* database = CMetaServerApplication::GetDatabase();
  if (application == nullptr || database == nullptr)
    return false;
  // The open game of the id is its creator's; a game no longer listed, its created row's.
  if (CGameInfo* open = FindOpenGame(*application, m_nId))
    return open->GetCreator() == GetVerifiedUser();
  CString const identifier = CMetaServerApplication::GetConfig()->GetGame();
  CQueryResponce const row =
    database->Query("SELECT creator FROM " + LobbyTables::Games(identifier) + " WHERE id = $1",
                    LobbyValues({CString(static_cast<int>(m_nId))}));
  // The emptiness test must come first: with no row for the id there is no cell to read, and
  // nobody counts as owner.
  return !row.IsEmpty() && row.GetValue(0, 0) == GetVerifiedUser();
}

void CLaunchRequest::Execute()
{
  if (!IsVerified())
    return;
  CMetaServerApplication* application = Application();
  CLobbyDatabase* database = CMetaServerApplication::GetDatabase();
  if (application == nullptr || database == nullptr)
    return;
  CString const identifier = CMetaServerApplication::GetConfig()->GetGame();
  bool const defaultGame = LobbyTables::IsDefaultGame(identifier);
  CString const id(static_cast<int>(m_nId));
  try
  {
    if (!IsOwner())
    {
      Log(__FILE__, __LINE__, LogCategory::METASERVER) << "Refused: " << GetVerifiedUser() << " tried to launch the game with id " << m_nId
                      << std::endl;
      return;
    }
    // A client's launch carries no bytes: no stored row is written for it.
    if (defaultGame && m_pGame != nullptr)
    {
      CString const text = m_pGame->GetBase64();
      // Looks for a row first, so launching the same id again overwrites its bytes instead of
      // inserting a second row.
      if (database->Query("SELECT id FROM " + LobbyTables::StoredGames() + " WHERE id = $1", LobbyValues({id})).IsEmpty())
        database->Query("INSERT INTO " + LobbyTables::StoredGames() + " (id, games) VALUES ($1, $2)",
                        LobbyValues({id, text}));
      else
        database->Query("UPDATE " + LobbyTables::StoredGames() + " SET games = $1 WHERE id = $2",
                        LobbyValues({text, id}));
    }
    // The default game is marked RUNNING_LOBBY and any other configured game RUNNING.
    database->Query("UPDATE " + LobbyTables::Games(identifier) + " SET status = $1 WHERE id = $2",
                    LobbyValues({CString(defaultGame ? "RUNNING_LOBBY" : "RUNNING"), id}));
    if (!defaultGame)
    {
      CString const users = LobbyTables::ConfiguredUsers(identifier);
      if (CGameInfo* open = FindOpenGame(*application, m_nId))
      {
        for (CString const& name : open->GetPlayers())
          if (CMetaserverUser* player = application->GetUser(name))
          {
            // A column name cannot be bound as a value, so it is chosen from two fixed literals.
            // If Ann launches with Ann and Bob in the game, Ann's started and Bob's joined each go
            // up by one.
            CString const column = name == GetVerifiedUser() ? CString("started") : CString("joined");
            database->Query("UPDATE " + users + " SET " + column + " = " + column + " + 1 WHERE id = $1",
                            LobbyValues({CString(static_cast<int>(player->GetId()))}));
          }
      }
      else
        Log(__FILE__, __LINE__, LogCategory::METASERVER) << "failed to find launched game " << m_nId << std::endl;
      // Comes after the loop, which still reads the open game's player list.
      application->RemoveGame(GetVerifiedUser());
    }
    else if (CGameInfo* launched = FindOpenGame(*application, m_nId))
    {
      // Has its own handler so that a failed delete is only logged and the launch goes on.
      try
      {
        database->Query("DELETE FROM " + LobbyTables::Players() + " WHERE game = $1", LobbyValues({id}));
      }
      catch (CDatabaseException const&)
      {
        Log(__FILE__, __LINE__, LogCategory::METASERVER) << "Failed to remove users from game." << std::endl;
      }
      for (CString const& name : launched->GetPlayers())
      {
        // Players the application no longer knows are skipped: they get neither a player row nor a
        // ladder count.
        CMetaserverUser* player = application->GetUser(name);
        if (player == nullptr)
          continue;
        CString const userId(static_cast<int>(player->GetId()));
        // A failed insert costs only this row; the same player's ladder count below is still made.
        try
        {
          database->Query("INSERT INTO " + LobbyTables::Players() + " (game, \"user\") VALUES ($1, $2)",
                          LobbyValues({id, userId}));
        }
        catch (CDatabaseException const&)
        {
          Log(__FILE__, __LINE__, LogCategory::METASERVER) << "Failed to store user in game. User allready in." << std::endl;
        }
        if (!launched->IsLadder())
          continue;
        CQueryResponce const row = database->Query(
          "SELECT started FROM " + LobbyTables::Ladder() + " WHERE \"user\" = $1", LobbyValues({userId}));
        // A player's first ladder game creates the row with started 1 and score 1000. Later ones
        // raise only started, so a stored 4 becomes 5.
        if (row.IsEmpty())
          database->Query("INSERT INTO " + LobbyTables::Ladder() +
                            " (\"user\", started, finnished, won, lost, draw, score) VALUES ($1, 1, 0, 0, 0, 0, 1000)",
                          LobbyValues({userId}));
        else
          database->Query("UPDATE " + LobbyTables::Ladder() + " SET started = $1 WHERE \"user\" = $2",
                          LobbyValues({CString(std::atoi(row.GetValue(0, 0).GetCharPtr()) + 1), userId}));
      }
    }
    else
    {
      // No open game of the id: its players rows go and none are entered.
      database->Query("DELETE FROM " + LobbyTables::Players() + " WHERE game = $1", LobbyValues({id}));
    }
  }
  catch (CDatabaseException const&)
  {
    // Reached when a statement outside the inner handlers throws. Returning here withholds the
    // confirmation, so the client is not told to start.
    Log(__FILE__, __LINE__, LogCategory::METASERVER) << "Failed to store game, game not launched." << std::endl;
    return;
  }
  // Sent only after the records are written, to the address and port the request holds for its
  // recipient.
  PostLobbyReply(GetSessionName(), new CLaunchGame(GetRecipientAdress(), GetRecipientPort()));
}

void CLaunchGame::Execute()
{
  // Without a registered lobby handler of this type the confirmation has no effect.
  if (auto* lobby = dynamic_cast<CLobbyStartInterface*>(CReferenceObject::GetObjectFromID(METASERVER_LOBBYHANDLER)))
    lobby->OnStartAccepted();
}
