#pragma once
// The lobby host's record of one logged-in user: the name (its key in the host's name table),
// the password value the client logged in with, the account's database id and salt, where the
// user's machine is reached, and how long the user has been silent. The host application files
// it by id and by name and destroys it at log-out.

#include <cstdint>

#include "engine/foundation/string.h"

class CChannel;
class CGameInfo;

class CMetaserverUser
{
public:
  CMetaserverUser(CString const& name, CString const& pass, unsigned int id, unsigned int address,
                  unsigned short port, CString const& salt)
    : m_Name(name), m_Pass(pass), m_nId(id), m_nAddress(address), m_nPort(port), m_Salt(salt)
  {
  }
  CMetaserverUser(CMetaserverUser const&) = delete;
  CMetaserverUser& operator=(CMetaserverUser const&) = delete;
  // Parts its channel, then cleans its games up in the database (unless told not to).
  ~CMetaserverUser();

  // Most channels the join command makes: beyond, it makes none.
  static constexpr int CHANNEL_LIMIT = 1000;

  // Joins the channel (then parts the one it was in); a wrong password is answered
  // "Bad password, very bad." and the user stays.
  bool JoinChannel(CChannel* channel, CString const& password);
  void JoinGame(CGameInfo* game);
  void LeaveGame(CGameInfo* game);
  // A chat line or a chat command ("/join NAME [PASSWORD]", "/j ...").
  void PostChatMessage(CString const& text);
  // The user's announced games leave the database, its launched ones are marked saved.
  void RemoveMyGames();
  // A second record of a name that stays logged in must not clean that user's games up.
  void KeepGamesAtDestruction() { m_bCleanUp = false; }

  CString const& GetName() const { return m_Name; }
  CString const& GetKey() const { return m_Name; }
  CString const& GetPass() const { return m_Pass; }
  CString const& GetSalt() const { return m_Salt; }
  unsigned int GetId() const { return m_nId; }
  unsigned int GetAdress() const { return m_nAddress; }
  unsigned short GetPort() const { return m_nPort; }
  int GetUserType() const { return m_nUserType; }
  // The login stores the account's type here (ordinary 0, staff 1, administrator 2).
  void SetUserType(int type) { m_nUserType = type; }
  // Seconds the user has been silent; the host's periodic pass advances it, requests reset it.
  void SetIdleTime(unsigned int seconds) { m_nIdleTime = seconds; }
  unsigned int GetIdleTime() const { return m_nIdleTime; }
  CChannel* GetChannel() const { return m_pChannel; }

private:
  CString m_Name;
  CString m_Pass;
  unsigned int m_nId;
  unsigned int m_nAddress;
  unsigned short m_nPort;
  CString m_Salt;
  int32_t m_nUserType = 0;
  unsigned int m_nIdleTime = 0;
  CChannel* m_pChannel = nullptr; // not owned
  bool m_bCleanUp = true;
};
