/*
 * Builds the quoted table names that lobby statements are put together from. No builder calls
 * IsValidGame, so a game word has to pass it before it gets here.
 */
#include "engine/lobby/lobbytables.h"

namespace LobbyTables
{
bool IsValidGame(CString const& game)
{
  std::string const& s = game.GetStdString();
  // The empty test comes first because s[0] is read next. "chess_2" passes; "2chess", "Chess" and
  // 33 letters do not.
  if (s.empty() || s.size() > 32 || s[0] < 'a' || s[0] > 'z')
    return false;
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
      return false;
  return true;
}

CString Quoted(CString const& name)
{
  std::string quoted = "\"";
  for (char c : name.GetStdString())
  {
    // An inner quote is doubled so it cannot end the identifier: a"b becomes "a""b".
    if (c == '"')
      quoted += '"';
    quoted += c;
  }
  return CString(quoted + "\"");
}

CString CommonUsers()
{
  return Quoted("lobby_users");
}

CString GameUsers(CString const& game)
{
  return Quoted(game + "_users");
}

CString Games(CString const& game)
{
  return Quoted(game + "_games");
}

CString StoredGames()
{
  return Quoted(CString(DEFAULT_GAME) + "_stored");
}

CString Players()
{
  return Quoted(CString(DEFAULT_GAME) + "_players");
}

CString Ladder()
{
  return Quoted(CString(DEFAULT_GAME) + "_ladder");
}

bool IsDefaultGame(CString const& game)
{
  return game == CString(DEFAULT_GAME);
}

CString ConfiguredUsers(CString const& game)
{
  return IsDefaultGame(game) ? CommonUsers() : GameUsers(game);
}
}
