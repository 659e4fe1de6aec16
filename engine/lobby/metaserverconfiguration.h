#pragma once
// The lobby host's configuration, read from a script file: its channels, its name (which marks
// the accounts it logged in), the address and port it listens on, the game identifier (which
// names the tables), the message of the day, how long a user may stay silent, the staff type
// text, the database and the game's data folder (for the version it announces).
//
// stafftype, database and datafolder are keys of the host alone: they are added as dynamic
// keywords (RegisterKeywords) before a configuration is read, since the fixed keyword table is
// the wire's.

#include <cstdint>

#include "engine/foundation/array.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"

class CChannel;

class CMetaserverConfiguration : public CPersistent
{
public:
  static constexpr int32_t DEFAULT_PORT = 1635;
  static constexpr int32_t DEFAULT_IDLE_SECONDS = 60;

  CMetaserverConfiguration();
  // Frees neither the channels nor anything they point to: whoever read them owns them.
  ~CMetaserverConfiguration() override = default;

  // Adds the host's own keys to the lexer's keywords; call before reading a configuration.
  static void RegisterKeywords();

  CArray<CChannel*> const& GetChannels() const { return m_Channels; }
  // The channels read, handed to the caller; the configuration keeps none.
  CArray<CChannel*> TakeChannels()
  {
    CArray<CChannel*> channels = m_Channels;
    m_Channels.RemoveAll();
    return channels;
  }
  CString const& GetName() const { return m_Name; }
  CString const& GetAddress() const { return m_Address; }
  CString const& GetGame() const { return m_Game; }
  int32_t GetPort() const { return m_nPort; }
  CString const& GetMessageOfTheDay() const { return m_Motd; }
  int32_t GetIdleSeconds() const { return m_nIdle; }
  CString const& GetStaffType() const { return m_StaffType; }
  CString const& GetDatabase() const { return m_Database; }
  CString const& GetDataFolder() const { return m_DataFolder; }

  void SetGame(CString const& game) { m_Game = game; }
  void SetName(CString const& name) { m_Name = name; }
  void SetIdleSeconds(int32_t seconds) { m_nIdle = seconds; }
  // Back to the defaults; the channels are dropped, not freed.
  void Reset() { *this = CMetaserverConfiguration(); }

  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;

private:
  CArray<CChannel*> m_Channels;
  CString m_Name;
  CString m_Address;
  CString m_Game;
  int32_t m_nPort;
  CString m_Motd;
  int32_t m_nIdle;
  CString m_StaffType;
  CString m_Database;
  CString m_DataFolder;
};
