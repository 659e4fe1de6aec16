#pragma once
// The online lobby's record of one game: who announced it, where its host is reached, its state
// and type, its players, an optional join password, its creation date and, for a stored game,
// the stored game's bytes (owned by the record). It travels inside the lobby's messages as the
// members of a block, and the lobby host keeps its open games and reads its games tables as such
// records. A session that plays a lobby game keeps one and deletes it through the virtual
// destructor when another replaces it.

#include <cstdint>

#include "engine/foundation/array.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"
#include "engine/lobby/metaserverdate.h"

class CBlob;
class CMetaserverUser;

class CGameInfo : public CPersistent
{
public:
  enum GAMESTATUS : int32_t
  {
    STATUS_NEW = 0,
    STATUS_RUNNING = 1,
    STATUS_FINNISHED = 2,
    STATUS_SAVED = 3,
    STATUS_SAVED_LOBBY = 4,
    STATUS_PUBL_SAVED_LOBBY = 5,
  };
  enum GAMETYPES : int32_t
  {
    TYPE_NORMAL = 1,
    TYPE_ANNOUNCED = 2, // what the game client announces
    TYPE_TOURNAMENT = 3,
  };
  // The type texts of the host's games tables.
  static constexpr char const* TOURNAMENT_TEXT = "TOURNAMENT";
  static constexpr char const* NORMAL_TEXT = "NORMAL";

  CGameInfo() = default;
  CGameInfo(GAMETYPES type, unsigned int address, unsigned short port, CString const& name, CString const& creator,
            bool ladder, CString const& password, CMetaserverDate const& date);
  // Copies every field; a stored game is copied into a blob of the copy's own.
  CGameInfo(CGameInfo const& other);
  CGameInfo& operator=(CGameInfo const& other);
  ~CGameInfo() override;

  GAMETYPES GetType() const { return m_eType; }
  GAMESTATUS GetStatus() const { return m_eStatus; }
  void SetStatus(GAMESTATUS status) { m_eStatus = status; }
  unsigned int GetAdress() const { return m_nAddress; }
  void SetAdress(unsigned int address) { m_nAddress = address; }
  void SetGamePort(unsigned int port) { m_nPort = static_cast<int32_t>(static_cast<uint16_t>(port)); }
  unsigned int GetGamePort() const { return static_cast<unsigned int>(m_nPort); }
  CString const& GetName() const { return m_Name; }
  CString const& GetCreator() const { return m_Creator; }
  void SetCreator(CString const& creator) { m_Creator = creator; }
  int GetId() const { return m_nId; }
  void SetId(int id) { m_nId = id; }
  CArray<CString>& GetPlayers() { return m_Players; }
  CArray<CString> const& GetPlayers() const { return m_Players; }
  bool IsLadder() const { return m_bLadder; }
  CString const& GetPassword() const { return m_Password; }
  void SetDate(CMetaserverDate const& date) { m_Created = date; }
  void SetToBeRemoved() { m_bToBeRemoved = true; }
  bool IsToBeRemoved() const { return m_bToBeRemoved; }
  // The record takes the blob and frees it with itself (and frees the one it held).
  void SetGame(CBlob* game);
  CBlob* GetGame() const { return m_pGame; }
  CString GetCreatedOnString() const { return m_Created.GetString(); }

  // Appends the user's name to the players, even when it is there already.
  void Join(CMetaserverUser* user);
  // The creator leaving flags the game; the name's first occurrence leaves the players.
  void Leave(CMetaserverUser* user);

  static CString GetStringFromStatus(GAMESTATUS status);
  static GAMESTATUS GetStatusFromString(CString const& text);
  static CString GetStringFromType(GAMETYPES type);
  static GAMETYPES GetTypeFromString(CString const& text);

  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;

private:
  CArray<CString> m_Players;
  CBlob* m_pGame = nullptr;
  GAMETYPES m_eType = static_cast<GAMETYPES>(0);
  GAMESTATUS m_eStatus = STATUS_NEW;
  unsigned int m_nAddress = 0;
  int32_t m_nPort = 0;
  CString m_Name;
  CString m_Creator;
  bool m_bToBeRemoved = false;
  int32_t m_nId = 0;
  bool m_bLadder = true;
  CString m_Password;
  CMetaserverDate m_Created;
};
