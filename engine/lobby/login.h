#pragma once
// The lobby host's decision on a login: the account looked up by name in the configured users
// table, then the name (exact), the logged-in flag, the password and the ban. On success the
// account is marked logged in by this host and a user record is registered with the
// application. A database failure of the final update passes to the caller, with no user
// registered.

#include <cstdint>

#include "engine/foundation/string.h"

enum ELoginResult : int
{
  LOGIN_DATABASE_ERROR = 0,
  LOGIN_OK = 1,
  LOGIN_WRONG_PASSWORD = 2,
  LOGIN_NO_SUCH_USER = 3,
  LOGIN_BANNED = 5,
  LOGIN_ALREADY_LOGGED_IN = 6,
};

int ProcessLogin(CString const& name, CString const& password, CString const& session, unsigned int& id,
                 unsigned int address, unsigned short port);
