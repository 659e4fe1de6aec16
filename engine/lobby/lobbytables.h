#pragma once
// The names of the lobby database's tables. The game identifier of the host's configuration
// names a game's own tables, so it is accepted only as one short lower-case word; the names are
// formed from it alone and always quoted as identifiers.

#include "engine/foundation/string.h"

namespace LobbyTables
{
inline constexpr char DEFAULT_GAME[] = "grandstrategy";
// The account word the game uses when it plays without the lobby; no account may take it.
inline constexpr char OFFLINE_NAME[] = "offline";
inline constexpr char ADMINISTRATOR_TYPE[] = "administrator";

// [a-z][a-z0-9_]{0,31}
bool IsValidGame(CString const& game);
// "name", quoted for a statement.
CString Quoted(CString const& name);

CString CommonUsers();               // lobby_users
CString GameUsers(CString const& game);    // <game>_users
CString Games(CString const& game);        // <game>_games
CString StoredGames();               // grandstrategy_stored
CString Players();                   // grandstrategy_players
CString Ladder();                    // grandstrategy_ladder
// The users table logins go to: the common one for the default game, else the game's own.
CString ConfiguredUsers(CString const& game);
bool IsDefaultGame(CString const& game);
}
