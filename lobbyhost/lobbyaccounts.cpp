/*
 * Creates lobby accounts and changes their passwords; an empty result means success, any other
 * text is the reason for refusal. Both operations check the name and password, look the account
 * up, and store a digest made with a fresh salt in the game's own table. For the default game the
 * common table is written too. Names and digests travel as query parameters, but table names are
 * joined into the statement, where no parameter can stand, so the game identifier must have been
 * validated before.
 */
#include "lobbyhost/lobbyaccounts.h"

#include <random>

#include "engine/lobby/lobbydatabase.h"
#include "engine/lobby/lobbydigest.h"
#include "engine/lobby/lobbytables.h"

namespace LobbyAccounts
{
// Each character takes the low four bits of one draw: 0x2b & 15 is 11, the digit b. Sixteen of
// them make 64 bits.
CString MakeSalt()
{
  std::random_device device;
  static char const digits[] = "0123456789abcdef";
  std::string salt;
  for (int i = 0; i < 16; ++i)
    salt += digits[device() & 15u];
  return CString(salt);
}

namespace
{
// Returns the first reason that applies, or an empty string when the pair is acceptable.
std::string CheckName(CString const& name, CString const& password)
{
  if (name.IsEmpty())
    return "the name is empty";
  if (name == CString(LobbyTables::OFFLINE_NAME))
    return std::string("the name \"") + LobbyTables::OFFLINE_NAME + "\" is the game's offline account";
  if (password.IsEmpty())
    return "the password is empty";
  return std::string();
}
}

std::string AddUser(CLobbyDatabase& database, CString const& game, CString const& name, CString const& password,
                    CString const& type)
{
  std::string const refused = CheckName(name, password);
  if (!refused.empty())
    return refused;
  // The game's table receives the digest of this digest followed by the salt. Whatever verifies a
  // password has to repeat both steps in that order.
  CString const digest = LobbyDigest(password);
  CString const salt = MakeSalt();
  CString const own = LobbyTables::GameUsers(game);
  if (!database.Query("SELECT id FROM " + LobbyTables::ConfiguredUsers(game) + " WHERE username = $1",
                      LobbyValues({name}))
         .IsEmpty())
    return "an account of that name exists";
  // The default game inserts the common row first, because the id it returns becomes the id of the
  // game's own row. For another game the insert names no id and leaves it to the table.
  if (LobbyTables::IsDefaultGame(game))
  {
    CQueryResponce const made =
      database.Query("INSERT INTO " + LobbyTables::CommonUsers() +
                       " (username, password, idletime, type, status, host) VALUES ($1, $2, 0, $3, '', '') RETURNING id",
                     LobbyValues({name, digest, type}));
    database.Query("INSERT INTO " + own +
                     " (id, username, password, type, status, idletime, salt) VALUES ($1, $2, $3, $4, '', 0, $5)",
                   LobbyValues({made.GetValue(0, 0), name, LobbyDigest(digest + salt), type, salt}));
  }
  else
    database.Query("INSERT INTO " + own +
                     " (username, password, type, status, idletime, salt) VALUES ($1, $2, $3, '', 0, $4)",
                   LobbyValues({name, LobbyDigest(digest + salt), type, salt}));
  return std::string();
}

std::string SetPassword(CLobbyDatabase& database, CString const& game, CString const& name, CString const& password)
{
  std::string const refused = CheckName(name, password);
  if (!refused.empty())
    return refused;
  if (database.Query("SELECT id FROM " + LobbyTables::ConfiguredUsers(game) + " WHERE username = $1",
                     LobbyValues({name}))
        .IsEmpty())
    return "no account of that name";
  CString const digest = LobbyDigest(password);
  // Every change of password draws a new salt; the old one is not used again.
  CString const salt = MakeSalt();
  if (LobbyTables::IsDefaultGame(game))
    database.Query("UPDATE " + LobbyTables::CommonUsers() + " SET password = $1 WHERE username = $2",
                   LobbyValues({digest, name}));
  // Digest and salt change in one statement, since a digest can only be matched with the salt it
  // was made from.
  database.Query("UPDATE " + LobbyTables::GameUsers(game) + " SET password = $1, salt = $2 WHERE username = $3",
                 LobbyValues({LobbyDigest(digest + salt), salt, name}));
  return std::string();
}
}
