#pragma once
// The live state of a lobby host: the logged-in users (by id and by name), the chat channels,
// the open games (at most one per creator), the message of the day and the queued ladder
// calculations. Registered under META_SERVER, where the host's request handlers find it. The
// configuration and the database every statement goes to are class statics.
//
// Beside the tables, whose order rules listings show, a map by id and one by address and port
// let a request find its user without walking every user. The host's periodic pass (every few
// seconds) advances the idle times, logs out the silent and empties the ladder queue.

#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>

#include "engine/foundation/array.h"
#include "engine/foundation/associativearray.h"
#include "engine/foundation/hashtable.h"
#include "engine/foundation/list.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/string.h"
#include "engine/lobby/metaserverconfiguration.h"
#include "engine/lobby/metaserverdate.h"

class CChannel;
class CGameInfo;
class CLadderCalculator;
class CLobbyDatabase;
class CMetaserverUser;

class CMetaServerApplication : public CReferenceObject
{
public:
  static constexpr char SESSION_NAME[] = "METASESSION";
  static constexpr unsigned int USER_BUCKETS = 511;

  explicit CMetaServerApplication(CString const& session = CString(SESSION_NAME));
  ~CMetaServerApplication() override;

  static CLobbyDatabase* GetDatabase() { return _pDatabase; }
  static void SetDatabase(CLobbyDatabase* database) { _pDatabase = database; }
  static CMetaserverConfiguration* GetConfig() { return &_Config; }
  // Now, in local time, to the minute.
  static CMetaserverDate GetCurrentDate();

  CMetaserverUser* GetUser(unsigned int id) const;
  CMetaserverUser* GetUser(CString const& name) const;
  // The user of the machine at that address and port, or null.
  CMetaserverUser* GetUserAt(unsigned int address, unsigned short port) const;
  void TouchUser(CMetaserverUser* user) const;
  // Takes the record in every case: a second record of a registered name is destroyed.
  void SetUserLoggedIn(CMetaserverUser* user);
  void SetUserLoggedOut(CMetaserverUser* user);
  // Marks the account logged out in the database (a CDatabaseException passes with nothing
  // changed here), prints "User NAME logged out.", withdraws the user's game and destroys it.
  void LogoutUser(CMetaserverUser* user);
  void LogoutUser(unsigned int id);

  CChannel* GetChannel(CString const& name) const;
  void AddChannel(CChannel* channel);
  CArray<CChannel*>* GetChannelsArray() const;

  CGameInfo* GetGame(CString const& creator) const;
  CArray<CGameInfo*>* GetGames() const;
  void AddGame(CGameInfo* game);
  void RemoveGame(CString const& creator);

  CString const& GetMessageOfTheDay() const { return m_MessageOfTheDay; }
  void SetMessageOfTheDay(CString const& text) { m_MessageOfTheDay = text; }

  void AddCalculation(CLadderCalculator* calculation);
  CList<CLadderCalculator*> const& GetCalculations() const { return m_Calculations; }

  // The host's own work. The periodic pass: every user's idle time grows by the seconds, a user
  // silent longer than the configured idle time is logged out; the queued calculations are
  // logged and freed.
  void PeriodicPass(unsigned int seconds);
  // A machine that dropped: its user is logged out.
  void LogoutUserAt(unsigned int address, unsigned short port);
  // Every user, at shut-down.
  void LogoutEveryone();
  int GetUserCount() const { return m_UsersById.GetSize(); }
  CArray<CMetaserverUser*> GetUsers() const;

  // The logged-in flags the host of that name left in the configured users table go back to 0.
  static void ReleaseHost(CLobbyDatabase& database, CString const& game, CString const& hostName);

private:
  // LogoutUser for the host's own passes: a database failure is logged and the user stays.
  void LogoutUserOrLog(CMetaserverUser* user);

  CAssociativeArray<unsigned int, CMetaserverUser*> m_UsersById;
  CHashTable<CString, CMetaserverUser, ClassicHashKeyTraits<CString, CMetaserverUser> > m_UsersByName;
  CAssociativeArray<CString, CChannel*> m_Channels;
  CAssociativeArray<CString, CGameInfo*> m_Games;
  CString m_MessageOfTheDay;
  CList<CLadderCalculator*> m_Calculations;

  std::unordered_map<unsigned int, CMetaserverUser*> m_IdIndex;
  std::map<std::pair<unsigned int, unsigned short>, CMetaserverUser*> m_AddressIndex;

  static CLobbyDatabase* _pDatabase;
  static CMetaserverConfiguration _Config;
};
