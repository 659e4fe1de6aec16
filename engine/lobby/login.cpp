/*
 * Decides a login by reading the account's row from the configured users table and testing it step
 * by step, each failed test returning its own result code. Only when all tests pass does it write
 * to the database and then hand a new user record to the application, if there is one for the
 * session. The layout of the row depends on whether the default game's common table or a game's
 * own table is in use.
 */
#include "engine/lobby/login.h"

#include "engine/foundation/exception.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/wellknownids.h"
#include "engine/lobby/lobbydatabase.h"
#include "engine/lobby/lobbydigest.h"
#include "engine/lobby/lobbytables.h"
#include "engine/lobby/metaserverapplication.h"
#include "engine/lobby/metaserveruser.h"

namespace
{
// Positions in the row that SELECT * returns, so they must follow the column order of the table. A
// salt position of -1 means that none is read.
struct SAccountColumns
{
  int m_nId, m_nName, m_nPassword, m_nFlag, m_nBan, m_nSalt;
};
constexpr SAccountColumns COMMON_COLUMNS{0, 1, 2, 3, 5, -1};
constexpr SAccountColumns OWN_COLUMNS{0, 5, 6, 9, 8, 10};
}

int ProcessLogin(CString const& name, CString const& password, CString const& session, unsigned int& id,
                 unsigned int address, unsigned short port)
{
  CMetaServerApplication* application =
    dynamic_cast<CMetaServerApplication*>(CReferenceObject::GetObjectFromID(META_SERVER, session));
  CLobbyDatabase* database = CMetaServerApplication::GetDatabase();
  CString const game = CMetaServerApplication::GetConfig()->GetGame();
  bool const common = LobbyTables::IsDefaultGame(game);
  CString const table = LobbyTables::ConfiguredUsers(game);
  SAccountColumns const& columns = common ? COMMON_COLUMNS : OWN_COLUMNS;

  CString const lookup = "SELECT * FROM " + table + " WHERE username = $1";
  CQueryResponce rows;
  try
  {
    // Throwing here sends a missing database down the same path as a failed query: logged, then
    // LOGIN_DATABASE_ERROR.
    if (database == nullptr)
      KELDANE_THROW(CDatabaseException, "no lobby database");
    rows = database->Query(lookup, LobbyValues({name}));
  }
  catch (CDatabaseException const& exception)
  {
    Log(__FILE__, __LINE__, LogCategory::METASERVER) << "Executing exception: " << exception.GetInfo() << std::endl;
    Log(__FILE__, __LINE__, LogCategory::METASERVER) << "Query was: " << lookup << std::endl;
    return LOGIN_DATABASE_ERROR;
  }
  id = 0;
  if (rows.IsEmpty())
    return LOGIN_NO_SUCH_USER;
  // The exact comparison still holds if the database matches names more loosely, for example
  // without regard to case.
  if (rows.GetValue(0, columns.m_nName) != name)
    return LOGIN_NO_SUCH_USER;
  if (rows.GetValue(0, columns.m_nFlag) == CString("1"))
    return LOGIN_ALREADY_LOGGED_IN;

  CString const stored = rows.GetValue(0, columns.m_nPassword);
  // The common layout has no salt position, so its column must not be read; the user record then
  // gets an empty salt.
  CString const salt = common ? CString() : rows.GetValue(0, columns.m_nSalt);
  bool accepted;
  if (common)
    accepted = LobbyDigest(stored) == password || stored == password;
  else
    accepted = LobbyDigest(password + salt) == stored || LobbyDigest(stored) == password;
  bool const banned = rows.GetValue(0, columns.m_nBan) == CString("ban");
  if (accepted && !banned)
  {
    database->Query("UPDATE " + table + " SET idletime = 1, host = $1 WHERE username = $2",
                    LobbyValues({CMetaServerApplication::GetConfig()->GetName(), name}));
    id = static_cast<unsigned int>(rows.GetValue(0, columns.m_nId).GetInt());
    // The application takes over the new record and may delete it at once if the name is already
    // registered, so it is not used afterwards.
    if (application != nullptr)
      application->SetUserLoggedIn(new CMetaserverUser(name, password, id, address, port, salt));
    Log(__FILE__, __LINE__, LogCategory::METASERVER) << "User " << name << " logged in." << std::endl;
    return LOGIN_OK;
  }
  // A ban outranks a wrong password: a banned account gets 5 whether or not the password matched.
  if (banned)
    return LOGIN_BANNED;
  return LOGIN_WRONG_PASSWORD;
}
