/*
 * Moves lobby games between client and host: commands announce, remove or store a game, and
 * replies bring a client a list of games or the confirmation of its own. On the host a command
 * first requires a verified sender, then works on the application's open games, the database or
 * both. On the client a reply finds its handler by a well-known id and lends it the records.
 * Messages own what they read, while a listing or announcement may also point to records of
 * someone else, which m_bOwned tells apart.
 */
#include "engine/lobby/gamemessages.h"

#include "engine/foundation/blob.h"
#include "engine/foundation/exception.h"
#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/writer.h"
#include "engine/lobby/gamehandlerinterface.h"
#include "engine/lobby/lobbydatabase.h"
#include "engine/lobby/lobbydigest.h"
#include "engine/lobby/lobbyhandlers.h"
#include "engine/lobby/lobbytables.h"
#include "engine/lobby/metaserverapplication.h"
#include "engine/lobby/metaserveruser.h"
#include "engine/lobby/simplefactory.h"

namespace
{
CMetaServerApplication* Application()
{
  return dynamic_cast<CMetaServerApplication*>(CReferenceObject::GetObjectFromID(META_SERVER));
}

// Whether the verified sender may act on what `owner` owns: his own, or he is staff or an
// administrator (the type worked out at his login).
bool MayActFor(CMetaServerApplication& application, CString const& sender, CString const& owner)
{
  // A sender acting on his own game needs no lookup; anyone else must be a user the application
  // knows. The test against METAUSER_STAFF relies on higher user types having higher values.
  if (sender == owner)
    return true;
  CMetaserverUser* user = application.GetUser(sender);
  return user != nullptr && user->GetUserType() >= METAUSER_STAFF;
}
}

CSendGameListing::CSendGameListing(CSendGameListing const& other)
  : CLobbyReply(other), m_eKind(other.m_eKind), m_bOwned(other.m_bOwned)
{
  // Owned records are duplicated because both listings will delete theirs; borrowed ones are
  // shared, and a null entry stays null.
  for (CGameInfo* record : other.m_Records)
    m_Records.Add(m_bOwned && record != nullptr ? new CGameInfo(*record) : record);
}

CSendGameListing::~CSendGameListing()
{
  if (m_bOwned)
    for (CGameInfo* record : m_Records)
      delete record;
}

void CSendGameListing::WriteMembers(CWriter& writer)
{
  CCommand::WriteMembers(writer);
  // An empty listing leaves the list out but still sends its kind, so the client's handler is
  // called with no records and can show an empty list.
  if (!m_Records.IsEmpty())
  {
    writer.WriteLabel(KW_gamelist);
    writer.WriteStartList();
    for (CGameInfo* record : m_Records)
      if (record != nullptr)
        writer.Write(KW_game, record);
    writer.WriteEndList();
  }
  writer.Write(KW_type, static_cast<int>(static_cast<uint8_t>(m_eKind)));
}

void CSendGameListing::ReadMember(CReader& reader, int token)
{
  if (token == KW_type)
  {
    int kind = 0;
    reader.Read(kind);
    // Only the low eight bits count, as in WriteMembers: a value of 257 is taken as 1.
    m_eKind = static_cast<EListingType>(static_cast<uint8_t>(kind));
  }
  else if (token == KW_gamelist)
  {
    // Records read belong to the listing; any it held before were someone else's.
    if (!m_bOwned)
      m_Records.RemoveAll();
    m_bOwned = true;
    CSimpleFactory<CGameInfo> factory;
    reader.Read(m_Records, factory);
  }
  else
    CCommand::ReadMember(reader, token);
}

// The kind chooses which handler gets the records, and a kind that matches none of the three is
// ignored without a log entry. The records stay the listing's, so a handler that keeps one beyond
// the call has to copy it.
void CSendGameListing::Execute()
{
  if (m_eKind == LISTING_OPEN_GAMES)
  {
    if (auto* handler = dynamic_cast<CGameHandlerInterface*>(CReferenceObject::GetObjectFromID(METASERVER_GAMEHANDLER)))
      handler->OnGameListReceived(m_Records);
    else
      LogMissingHandler("gamelist");
  }
  else if (m_eKind == LISTING_MY_GAMES)
  {
    if (auto* handler =
          dynamic_cast<CMyGamesHandlerInterface*>(CReferenceObject::GetObjectFromID(METASERVER_MYGAMESHANDLER)))
      handler->OnGameListReceived(m_Records);
    else
      LogMissingHandler("gamelist");
  }
  else if (m_eKind == LISTING_USER_GAMES)
  {
    if (auto* handler = dynamic_cast<CLadderHandlerInterface*>(CReferenceObject::GetObjectFromID(METASERVER_LADDERHANDLER)))
      handler->OnGameListReceived(m_Records);
    else
      LogMissingHandler("gamelist");
  }
}

CAnnounceGame::CAnnounceGame(CAnnounceGame const& other)
  : CMetaserverCommand(other), m_pGame(other.m_pGame), m_bStore(other.m_bStore), m_bOwned(other.m_bOwned)
{
  // The member list has copied the pointer; an owned record is then replaced by a duplicate, so
  // that each command deletes its own.
  if (m_bOwned && m_pGame != nullptr)
    m_pGame = new CGameInfo(*m_pGame);
}

CAnnounceGame::~CAnnounceGame()
{
  if (m_bOwned)
    delete m_pGame;
}

void CAnnounceGame::WriteMembers(CWriter& writer)
{
  CMetaserverCommand::WriteMembers(writer);
  if (m_pGame != nullptr)
    writer.Write(KW_game, m_pGame);
  writer.Write(KW_type, m_bStore);
}

void CAnnounceGame::ReadMember(CReader& reader, int token)
{
  if (token == KW_type)
    reader.Read(m_bStore);
  else if (token == KW_game)
  {
    // Only a record read earlier may be freed here; a borrowed one belongs to whoever built the
    // command.
    if (m_bOwned)
      delete m_pGame;
    m_pGame = new CGameInfo();
    m_bOwned = true;
    if (!ReadWholeBlock(reader, *m_pGame, "announced game"))
    {
      // After a failed read the command goes on without a game. The null pointer makes Execute
      // return early, and deleting it later does nothing.
      delete m_pGame;
      m_pGame = nullptr;
    }
  }
  else
    CMetaserverCommand::ReadMember(reader, token);
}

// Turns the announced record into one of the host's open games. Several of the client's values
// give way to the host's: creator, address and port, and for a stored game the date and id. The
// order matters: the row is inserted before the game is added, so a database failure leaves no
// open game behind, and the reply is built after id, address and port are set.
void CAnnounceGame::Execute()
{
  if (!IsVerified())
    return;
  CMetaServerApplication* application = Application();
  if (application == nullptr || m_pGame == nullptr)
    return;
  // The game is the verified sender's, whatever creator the record named.
  CGameInfo* game = m_bOwned ? m_pGame : new CGameInfo(*m_pGame);
  // The record leaves the command here, so that the command's destructor does not free a game the
  // application now holds.
  if (m_bOwned)
    m_pGame = nullptr, m_bOwned = false;
  game->SetCreator(GetVerifiedUser());
  // An announce carries neither players nor a stored game: what a peer put there is dropped, so
  // that no listing relays it to every client.
  game->GetPlayers().RemoveAll();
  game->SetGame(nullptr);
  if (m_bStore)
  {
    // Set before the insert, because the same date goes into the row.
    game->SetDate(CMetaServerApplication::GetCurrentDate());
    CString const identifier = CMetaServerApplication::GetConfig()->GetGame();
    // The join password is filed as its digest only.
    CString const password = game->GetPassword().IsEmpty() ? CString() : LobbyDigest(game->GetPassword());
    try
    {
      // The table of the default game also takes the ladder flag and the type; for another game
      // the insert leaves both out. The values travel apart from the statement, so their order
      // must match the numbered placeholders.
      CQueryResponce const row =
        LobbyTables::IsDefaultGame(identifier)
          ? CMetaServerApplication::GetDatabase()->Query(
              "INSERT INTO " + LobbyTables::Games(identifier) +
                " (name, creator, status, ladder, password, datetime, type) VALUES ($1, $2, 'created', $3, $4, $5, $6) "
                "RETURNING id",
              LobbyValues({game->GetName(), game->GetCreator(), CString(game->IsLadder() ? "1" : "0"), password,
                           game->GetCreatedOnString(), CGameInfo::GetStringFromType(game->GetType())}))
          : CMetaServerApplication::GetDatabase()->Query(
              "INSERT INTO " + LobbyTables::Games(identifier) +
                " (name, creator, status, password, datetime) VALUES ($1, $2, 'created', $3, $4) RETURNING id",
              LobbyValues({game->GetName(), game->GetCreator(), password, game->GetCreatedOnString()}));
      // RETURNING gives one row with one column, the new row's id. CUpdateGame later names the
      // game by it.
      game->SetId(CellInteger(row.GetValue(0, 0)));
    }
    catch (CDatabaseException const& exception)
    {
      Log(__FILE__, __LINE__, LogCategory::METASERVER) << "Failed to store the game " << game->GetName() << " of "
                                                       << game->GetCreator() << ": " << exception.GetDescription()
                                                       << std::endl;
      // The game has not reached the application yet, so it must be freed here. The client gets no
      // confirmation.
      delete game;
      return;
    }
  }
  // The creator was set to the verified sender above, so this finds the user who sent the command.
  CMetaserverUser* creator = application->GetUser(game->GetCreator());
  // Address and port replace whatever the record carried, so the listing names the recipient's
  // address and the fixed game port.
  game->SetAdress(GetRecipientAdress());
  game->SetGamePort(GAME_PORT);
  application->AddGame(game);
  // Joining follows AddGame, so the game is already among the open ones. It also puts back a
  // player into the list emptied above, when the creator is known.
  if (creator != nullptr)
    creator->JoinGame(game);
  // Only a stored game is confirmed, as its client has to learn the id given by the database.
  if (m_bStore)
    PostLobbyReply(GetSessionName(), new CGameAnnounced(*game, GetRecipientAdress(), GetRecipientPort()));
  Log(__FILE__, __LINE__, LogCategory::METASERVER) << game->GetCreator() << " creates game " << game->GetName()
                                                   << " with id " << game->GetId() << std::endl;
}

// The reply owns its record, so a copy needs a duplicate of it.
CGameAnnounced::CGameAnnounced(CGameAnnounced const& other)
  : CLobbyReply(other), m_pGame(other.m_pGame != nullptr ? new CGameInfo(*other.m_pGame) : nullptr)
{
}

void CGameAnnounced::WriteMembers(CWriter& writer)
{
  CCommand::WriteMembers(writer);
  if (m_pGame != nullptr)
    writer.Write(KW_game, m_pGame);
}

void CGameAnnounced::ReadMember(CReader& reader, int token)
{
  if (token != KW_game)
  {
    CCommand::ReadMember(reader, token);
    return;
  }
  // A second game in the same block replaces the first, which is freed before its pointer is lost.
  delete m_pGame;
  m_pGame = new CGameInfo();
  if (!ReadWholeBlock(reader, *m_pGame, "announced game"))
  {
    delete m_pGame;
    m_pGame = nullptr;
  }
}

void CGameAnnounced::Execute()
{
  auto* handler = dynamic_cast<CGameLaunchInterface*>(CReferenceObject::GetObjectFromID(METASERVER_GAMELAUNCHHANDLER));
  // A missing handler is logged, while a reply whose game could not be read is dropped without a
  // word.
  if (handler == nullptr)
    LogMissingHandler("announcedone");
  else if (m_pGame != nullptr)
    handler->OnGameLaunched(m_pGame);
}

void CRemoveGame::WriteMembers(CWriter& writer)
{
  CMetaserverCommand::WriteMembers(writer);
  // Here the game keyword carries a text, the key of the game, and not a record as in the other
  // messages.
  writer.Write(KW_game, m_Key);
}

void CRemoveGame::ReadMember(CReader& reader, int token)
{
  if (token == KW_game)
    reader.Read(m_Key, false);
  else
    CMetaserverCommand::ReadMember(reader, token);
}

// The key serves twice: as the owner's name for the permission check and as the key of the open
// game. A sender verified as Anna may remove the game under Anna, but the one under Bert only as
// staff or higher.
void CRemoveGame::Execute()
{
  if (!IsVerified())
    return;
  CMetaServerApplication* application = Application();
  if (application == nullptr)
    return;
  if (!MayActFor(*application, GetVerifiedUser(), m_Key))
  {
    Log(__FILE__, __LINE__, LogCategory::METASERVER) << "Refused: " << GetVerifiedUser()
                                                     << " tried to remove the game of " << m_Key << std::endl;
    return;
  }
  if (CGameInfo* game = application->GetGame(m_Key))
  {
    // The game is flagged first, while the pointer is known to be valid; after RemoveGame it must
    // not be used.
    game->SetToBeRemoved();
    application->RemoveGame(m_Key);
  }
  else
    Log(__FILE__, __LINE__, LogCategory::METASERVER) << "Warning: Tried to remove non existand game " << m_Key
                                                     << std::endl;
}

// Takes over the blob, which the destructor deletes, so it must come from new and the caller must
// not free it.
CUpdateGame::CUpdateGame(int id, CBlob* game, CString const& user, CString const& password)
  : CMetaserverCommand(TOKEN, user, password), m_nId(id), m_pGame(game)
{
}

// The blob is duplicated, since each command deletes its own.
CUpdateGame::CUpdateGame(CUpdateGame const& other)
  : CMetaserverCommand(other), m_nId(other.m_nId), m_pGame(other.m_pGame != nullptr ? new CBlob(*other.m_pGame) : nullptr)
{
}

CUpdateGame::~CUpdateGame()
{
  delete m_pGame;
}

void CUpdateGame::WriteMembers(CWriter& writer)
{
  CMetaserverCommand::WriteMembers(writer);
  if (m_pGame != nullptr)
    writer.Write(KW_game, m_pGame);
  writer.Write(KW_identity, static_cast<int>(m_nId));
}

void CUpdateGame::ReadMember(CReader& reader, int token)
{
  if (token == KW_game)
  {
    // A repeated game entry replaces the earlier blob, which is freed first.
    delete m_pGame;
    m_pGame = new CBlob();
    reader.Read(m_pGame);
  }
  else if (token == KW_identity)
    reader.Read(m_nId); // the base's identity comes first: the game id, written last, wins
  else
    CMetaserverCommand::ReadMember(reader, token);
}

// Stores new bytes for a saved game. The id comes from the client and proves nothing, so the
// creator is read from the games table and the sender is checked against him before anything is
// written.
void CUpdateGame::Execute()
{
  if (!IsVerified() || m_pGame == nullptr)
    return;
  CMetaServerApplication* application = Application();
  CLobbyDatabase* database = CMetaServerApplication::GetDatabase();
  if (application == nullptr || database == nullptr)
    return;
  CString const identifier = CMetaServerApplication::GetConfig()->GetGame();
  try
  {
    CString const id(static_cast<int>(m_nId));
    CQueryResponce const row = database->Query(
      "SELECT creator FROM " + LobbyTables::Games(identifier) + " WHERE id = $1", LobbyValues({id}));
    // The empty test comes first because the creator can be read only from a row that exists. An
    // unknown id is refused in the same way as another user's game.
    if (row.IsEmpty() || !MayActFor(*application, GetVerifiedUser(), row.GetValue(0, 0)))
    {
      Log(__FILE__, __LINE__, LogCategory::METASERVER) << "Refused: " << GetVerifiedUser()
                                                       << " tried to store over the game with id " << m_nId << std::endl;
      return;
    }
    Log(__FILE__, __LINE__, LogCategory::METASERVER) << "Storing update." << std::endl;
    // The same id is used in both tables: the games table gives the creator, the stored games
    // table takes the bytes, sent as Base64 text.
    database->Query("UPDATE " + LobbyTables::StoredGames() + " SET games = $1 WHERE id = $2",
                    LobbyValues({m_pGame->GetBase64(), id}));
  }
  catch (CDatabaseException const&)
  {
    // A database failure ends in the log alone; no reply goes to the client.
    Log(__FILE__, __LINE__, LogCategory::METASERVER) << "Failed to store game." << std::endl;
  }
}
