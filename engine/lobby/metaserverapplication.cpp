/*
 * Keeps the lobby host's state in memory: logged-in users, open games, channels and waiting ladder
 * calculations, all owned through plain pointers and deleted here. A user is entered in four
 * tables, by id and by name plus an index for id and one for address, and SetUserLoggedIn and
 * SetUserLoggedOut must keep them in step. Logging out first updates the account's row, then
 * removes the user's game, then frees the record. PeriodicPass drives the timed work, adding to
 * idle times and logging out silent users.
 */
#include "engine/lobby/metaserverapplication.h"

#include <ctime>
#include <iostream>

#include "engine/foundation/exception.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/wellknownids.h"
#include "engine/lobby/channel.h"
#include "engine/lobby/gameinfo.h"
#include "engine/lobby/laddercalculator.h"
#include "engine/lobby/lobbydatabase.h"
#include "engine/lobby/lobbytables.h"
#include "engine/lobby/metaserveruser.h"

// Shared by all application objects. It may be null: log-out and game removal then skip their
// statements and change only the memory.
CLobbyDatabase* CMetaServerApplication::_pDatabase = nullptr;
CMetaserverConfiguration CMetaServerApplication::_Config;

CMetaServerApplication::CMetaServerApplication(CString const& session)
  : CReferenceObject(META_SERVER, session), m_UsersByName(USER_BUCKETS)
{
}

CMetaServerApplication::~CMetaServerApplication()
{
  // The name table and both indexes hold the same pointers as the id table, so records are deleted
  // through this one table only.
  for (auto const& pair : m_UsersById)
    delete pair.m_Value;
  m_UsersById.RemoveAll();
  m_UsersByName.RemoveAll();
  for (auto const& pair : m_Games)
    delete pair.m_Value;
  m_Games.RemoveAll();
  for (auto const& pair : m_Channels)
    delete pair.m_Value;
  m_Channels.RemoveAll();
  for (CLadderCalculator* calculation : m_Calculations)
    delete calculation;
  m_Calculations.RemoveAll();
}

CMetaserverDate CMetaServerApplication::GetCurrentDate()
{
  std::time_t const now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The C library counts years from 1900 and months from 0: tm_year 124 with tm_mon 0 gives 2024
  // and 1.
  return CMetaserverDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min);
}

CMetaserverUser* CMetaServerApplication::GetUser(unsigned int id) const
{
  auto const found = m_IdIndex.find(id);
  return found != m_IdIndex.end() ? found->second : nullptr;
}

CMetaserverUser* CMetaServerApplication::GetUser(CString const& name) const
{
  return m_UsersByName.Find(name);
}

CMetaserverUser* CMetaServerApplication::GetUserAt(unsigned int address, unsigned short port) const
{
  auto const found = m_AddressIndex.find({address, port});
  return found != m_AddressIndex.end() ? found->second : nullptr;
}

// Restarts the idle count that PeriodicPass raises.
void CMetaServerApplication::TouchUser(CMetaserverUser* user) const
{
  if (user != nullptr)
    user->SetIdleTime(0);
}

// Takes ownership of the record in every case: it is either stored or, if the name is already
// registered, deleted. The caller must not use the pointer afterwards unless it looks the user up
// again.
void CMetaServerApplication::SetUserLoggedIn(CMetaserverUser* user)
{
  if (user == nullptr)
    return;
  if (m_UsersByName.Find(user->GetName()) != nullptr)
  {
    // The user of that name stays logged in: its games stay too.
    user->KeepGamesAtDestruction();
    delete user;
    return;
  }
  m_UsersById.Add(user->GetId(), user);
  m_UsersByName.Add(user);
  // The first record of an id is the one the id table finds.
  m_IdIndex.emplace(user->GetId(), user);
  // As with ids, the first user at an address and port keeps the entry; GetUserAt does not find a
  // later one there.
  m_AddressIndex.emplace(std::make_pair(user->GetAdress(), user->GetPort()), user);
}

void CMetaServerApplication::SetUserLoggedOut(CMetaserverUser* user)
{
  if (user == nullptr)
    return;
  m_UsersById.Remove(user->GetId());
  m_UsersByName.Remove(user);
  // The entry may belong to another record with the same id, so it is erased only if it points to
  // this user.
  auto const byId = m_IdIndex.find(user->GetId());
  if (byId != m_IdIndex.end() && byId->second == user)
  {
    m_IdIndex.erase(byId);
    // Another record under the same id, if any, is found from now on.
    for (auto const& pair : m_UsersById)
      if (pair.m_Key == user->GetId())
      {
        m_IdIndex.emplace(pair.m_Key, pair.m_Value);
        break;
      }
  }
  // Same rule as for the id: an entry held by another user at this address and port is left alone.
  auto const byAddress = m_AddressIndex.find({user->GetAdress(), user->GetPort()});
  if (byAddress != m_AddressIndex.end() && byAddress->second == user)
    m_AddressIndex.erase(byAddress);
  // Comes last because the steps above still read the id, name, address and port from the record.
  delete user;
}

void CMetaServerApplication::LogoutUser(CMetaserverUser* user)
{
  if (user == nullptr)
    return;
  CString const name = user->GetName();
  // The update runs before anything in memory changes. If it throws, the user and the game are
  // still registered, so the log-out can be tried again.
  if (_pDatabase != nullptr)
    _pDatabase->Query("UPDATE " + LobbyTables::ConfiguredUsers(_Config.GetGame()) +
                        " SET idletime = 0, host = '' WHERE username = $1",
                      LobbyValues({name}));
  std::cout << "User " << name.GetStdString() << " logged out." << std::endl;
  RemoveGame(name);
  SetUserLoggedOut(user);
}

void CMetaServerApplication::LogoutUser(unsigned int id)
{
  LogoutUser(GetUser(id));
}

CChannel* CMetaServerApplication::GetChannel(CString const& name) const
{
  return m_Channels.Get(name);
}

void CMetaServerApplication::AddChannel(CChannel* channel)
{
  if (channel != nullptr)
    m_Channels.Add(channel->GetName(), channel);
}

// The caller gets a new array and has to delete it; the channels in it still belong to the
// application.
CArray<CChannel*>* CMetaServerApplication::GetChannelsArray() const
{
  CArray<CChannel*>* channels = new CArray<CChannel*>();
  for (auto const& pair : m_Channels)
    channels->Add(pair.m_Value);
  return channels;
}

CGameInfo* CMetaServerApplication::GetGame(CString const& creator) const
{
  return m_Games.Get(creator);
}

CArray<CGameInfo*>* CMetaServerApplication::GetGames() const
{
  CArray<CGameInfo*>* games = new CArray<CGameInfo*>();
  for (auto const& pair : m_Games)
    games->Add(pair.m_Value);
  return games;
}

void CMetaServerApplication::AddGame(CGameInfo* game)
{
  if (game == nullptr)
    return;
  CString const creator = game->GetCreator();
  // A creator has one game at a time: adding another frees the earlier one. The object passed in
  // must therefore not be the one already stored.
  if (CGameInfo* old = m_Games.Get(creator))
  {
    m_Games.Remove(creator);
    delete old;
  }
  m_Games.Add(creator, game);
}

void CMetaServerApplication::RemoveGame(CString const& creator)
{
  if (!m_Games.Contains(creator))
    return;
  if (_pDatabase != nullptr)
  {
    // A database failure is only logged, so the game still leaves memory and a log-out can go on.
    // Rows with a status other than 'created' are not deleted.
    try
    {
      _pDatabase->Query("DELETE FROM " + LobbyTables::Games(_Config.GetGame()) +
                          " WHERE creator = $1 AND status = 'created'",
                        LobbyValues({creator}));
    }
    catch (CDatabaseException const&)
    {
      Log(__FILE__, __LINE__, LogCategory::METASERVER) << "Failed to remove games created by " << creator << std::endl;
    }
  }
  // The pair the table removes is its last under the key: that is the record to free.
  CGameInfo* game = nullptr;
  for (auto const& pair : m_Games)
    if (pair.m_Key == creator)
      game = pair.m_Value;
  m_Games.Remove(creator);
  delete game;
}

void CMetaServerApplication::AddCalculation(CLadderCalculator* calculation)
{
  if (calculation != nullptr)
    m_Calculations.Append(calculation);
}

// Returns a copy of the list, so callers can log users out while looping over it, although that
// changes m_UsersById.
CArray<CMetaserverUser*> CMetaServerApplication::GetUsers() const
{
  CArray<CMetaserverUser*> users;
  for (auto const& pair : m_UsersById)
    users.Add(pair.m_Value);
  return users;
}

void CMetaServerApplication::LogoutUserOrLog(CMetaserverUser* user)
{
  try
  {
    LogoutUser(user);
  }
  catch (CDatabaseException const& exception)
  {
    // The record can still be read here because LogoutUser runs its update before it frees the
    // user.
    Log(__FILE__, __LINE__, LogCategory::METASERVER) << "Failed to log out user " << user->GetName() << ": "
                                                     << exception.GetDescription() << std::endl;
  }
}

void CMetaServerApplication::PeriodicPass(unsigned int seconds)
{
  // A zero or negative setting becomes 0, which avoids a negative number turning into a huge
  // unsigned one. With 0, a user is logged out on the first pass of at least one second.
  unsigned int const limit = _Config.GetIdleSeconds() > 0 ? static_cast<unsigned int>(_Config.GetIdleSeconds()) : 0u;
  for (CMetaserverUser* user : GetUsers())
  {
    unsigned int const idle = user->GetIdleTime() + seconds;
    user->SetIdleTime(idle);
    // The limit itself is still allowed. With a limit of 60 and passes of 25 seconds, an untouched
    // user reaches 25, 50 and then 75, and is logged out on the third pass. If the database
    // refuses, the user stays and is tried again on the next pass.
    if (idle > limit)
    {
      Log(__FILE__, __LINE__, LogCategory::METASERVER) << "User " << user->GetName() << " silent for " << idle
                                                       << " s; logged out" << std::endl;
      LogoutUserOrLog(user);
    }
  }
  while (!m_Calculations.IsEmpty())
  {
    // The pointer is taken before the head is removed and deleted last, since the log line reads
    // from it.
    CLadderCalculator* calculation = m_Calculations.GetHeadData();
    m_Calculations.RemoveHead();
    Log(__FILE__, __LINE__, LogCategory::METASERVER) << "Calculator: game with winner " << calculation->GetWinner()
                                                     << ", " << calculation->GetLosers().GetSize() << " losers and "
                                                     << calculation->GetDrawers().GetSize() << " drawers processed"
                                                     << std::endl;
    delete calculation;
  }
}

void CMetaServerApplication::LogoutUserAt(unsigned int address, unsigned short port)
{
  if (CMetaserverUser* user = GetUserAt(address, port))
    LogoutUserOrLog(user);
}

void CMetaServerApplication::LogoutEveryone()
{
  for (CMetaserverUser* user : GetUsers())
  {
    // The name is copied because the record is normally freed by the next call; the check
    // afterwards must search by name and not touch the old pointer.
    CString const name = user->GetName();
    LogoutUserOrLog(user);
    // A user the database would not log out is still let go here: the host stops.
    if (CMetaserverUser* left = GetUser(name))
      SetUserLoggedOut(left);
  }
}

// Resets all account rows marked with this host name in one statement, without touching users in
// memory. The name must be the one ProcessLogin wrote to the host column. A database failure
// passes to the caller.
void CMetaServerApplication::ReleaseHost(CLobbyDatabase& database, CString const& game, CString const& hostName)
{
  database.Query("UPDATE " + LobbyTables::ConfiguredUsers(game) + " SET idletime = 0, host = '' WHERE host = $1",
                 LobbyValues({hostName}));
}
