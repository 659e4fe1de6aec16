#pragma once
// Accounts as the operator makes them. Only digest forms are stored: the common users row keeps
// the MD5 of the password (what a client sends at login); the game's own row keeps the MD5 of
// that digest followed by a salt of 16 random hex digits, under the same id as the common row.
// For the default game identifier an account gets both rows, for another only the latter.

#include <string>

#include "engine/foundation/string.h"

class CLobbyDatabase;

namespace LobbyAccounts
{
// 16 random lower-case hex digits.
CString MakeSalt();
// "" on success, else why the account was refused. The type text is stored as given.
std::string AddUser(CLobbyDatabase& database, CString const& game, CString const& name, CString const& password,
                    CString const& type);
std::string SetPassword(CLobbyDatabase& database, CString const& game, CString const& name, CString const& password);
}
