#pragma once
// How the lobby host describes a user to a client: name, account type, logged-in flag, status
// and, when asked for, the ladder figures (a score of -1: none, and none written). Built from an
// account row of the users tables.

#include <cstdint>

#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"
#include "engine/lobby/lobbyhandlers.h"
#include "engine/lobby/queryresponce.h"

enum EMetaUserStatus : int32_t
{
  METAUSER_NORMAL = 0,
  METAUSER_BANNED = 1,
};

class CMetaserverUserInfo : public CPersistent
{
public:
  CMetaserverUserInfo() = default;
  // The ladder figures all 0.
  CMetaserverUserInfo(unsigned int id, CString const& name, EMetaUserType type, bool loggedIn, EMetaUserStatus status);

  void SetLadderInfo(int started, int finished, int lost, int won, int draws, int score, int rank);
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;

  CString const& GetName() const { return m_Name; }
  EMetaUserType GetType() const { return m_eType; }
  bool IsLoggedIn() const { return m_bLoggedIn; }
  EMetaUserStatus GetStatus() const { return m_eStatus; }
  unsigned int GetId() const { return m_nId; }
  int GetStarted() const { return m_nStarted; }
  int GetFinished() const { return m_nFinished; }
  int GetLost() const { return m_nLost; }
  int GetWon() const { return m_nWon; }
  int GetDraws() const { return m_nDraws; }
  int GetScore() const { return m_nScore; }
  int GetRank() const { return m_nRank; }
  bool HasLadderInfo() const { return m_nScore != -1; }

  // The account columns every statement of the host selects for a record, in this order, from
  // either users table (both name them alike); no password column among them.
  static constexpr char ACCOUNT_COLUMNS[] = "id, username, '', idletime, type, status";
  // The record of a row that starts with those columns.
  static CMetaserverUserInfo FromRow(CQueryResponce const& rows, int row);
  // "administrator" 2, the host's staff text 1, anything else 0, compared exactly.
  static EMetaUserType TypeOf(CString const& text);

private:
  CString m_Name;
  EMetaUserType m_eType = METAUSER_ORDINARY;
  bool m_bLoggedIn = false;
  EMetaUserStatus m_eStatus = METAUSER_NORMAL;
  unsigned int m_nId = 0;
  int32_t m_nStarted = -1;
  int32_t m_nFinished = -1;
  int32_t m_nLost = -1;
  int32_t m_nWon = -1;
  int32_t m_nDraws = -1;
  int32_t m_nScore = -1;
  int32_t m_nRank = -1;
};
