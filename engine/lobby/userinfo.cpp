/*
 * Turns an account row into a user record and moves that record across the wire. FromRow builds it
 * on the host, SetLadderInfo may add the ladder figures, and WriteMembers and ReadMember carry it
 * to the client. The account id is not written, so a freshly read record keeps id 0.
 */
#include "engine/lobby/userinfo.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "engine/lobby/lobbytables.h"
#include "engine/lobby/metaserverapplication.h"

// The score of 0 set here makes HasLadderInfo true, so such a record writes its figures even if
// SetLadderInfo is not called. A default-constructed record has -1 and writes none.
CMetaserverUserInfo::CMetaserverUserInfo(unsigned int id, CString const& name, EMetaUserType type, bool loggedIn,
                                         EMetaUserStatus status)
  : m_Name(name), m_eType(type), m_bLoggedIn(loggedIn), m_eStatus(status), m_nId(id), m_nStarted(0), m_nFinished(0),
    m_nLost(0), m_nWon(0), m_nDraws(0), m_nScore(0), m_nRank(0)
{
}

// Takes lost before won, while the queries and the wire use the opposite order; all are plain
// ints, so a swap compiles unnoticed.
void CMetaserverUserInfo::SetLadderInfo(int started, int finished, int lost, int won, int draws, int score, int rank)
{
  m_nStarted = started;
  m_nFinished = finished;
  m_nLost = lost;
  m_nWon = won;
  m_nDraws = draws;
  m_nScore = score;
  m_nRank = rank;
}

void CMetaserverUserInfo::WriteMembers(CWriter& writer)
{
  writer.Write(KW_name, m_Name);
  writer.Write(KW_type, static_cast<int>(static_cast<uint8_t>(m_eType)));
  writer.Write(KW_loggedin, m_bLoggedIn);
  writer.Write(KW_status, static_cast<int>(static_cast<uint8_t>(m_eStatus)));
  // The score alone decides whether all seven figures are written.
  if (!HasLadderInfo())
    return;
  writer.Write(KW_started, static_cast<int>(m_nStarted));
  writer.Write(KW_finish, static_cast<int>(m_nFinished));
  writer.Write(KW_win, static_cast<int>(m_nWon));
  writer.Write(KW_loss, static_cast<int>(m_nLost));
  writer.Write(KW_draw, static_cast<int>(m_nDraws));
  writer.Write(KW_score, static_cast<int>(m_nScore));
  writer.Write(KW_rank, static_cast<int>(m_nRank));
}

void CMetaserverUserInfo::ReadMember(CReader& reader, int token)
{
  int value = 0;
  switch (token)
  {
  case KW_name:
    reader.Read(m_Name);
    return;
  case KW_loggedin:
    reader.Read(m_bLoggedIn);
    return;
  case KW_type:
  case KW_status:
    // Both enums travel as numbers, so they are read into an int and cut to one byte before the
    // cast.
    reader.Read(value);
    if (token == KW_type)
      m_eType = static_cast<EMetaUserType>(static_cast<uint8_t>(value));
    else
      m_eStatus = static_cast<EMetaUserStatus>(static_cast<uint8_t>(value));
    return;
  case KW_started: reader.Read(m_nStarted); return;
  case KW_finish: reader.Read(m_nFinished); return;
  case KW_win: reader.Read(m_nWon); return;
  case KW_loss: reader.Read(m_nLost); return;
  case KW_draw: reader.Read(m_nDraws); return;
  case KW_score: reader.Read(m_nScore); return;
  case KW_rank: reader.Read(m_nRank); return;
  default:
    reader.SkipToken(); // unknown keys are ignored
    return;
  }
}

// The administrator text is tested first and wins even if the staff text is configured to be the
// same.
EMetaUserType CMetaserverUserInfo::TypeOf(CString const& text)
{
  if (text == CString(LobbyTables::ADMINISTRATOR_TYPE))
    return METAUSER_ADMINISTRATOR;
  CString const& staff = CMetaServerApplication::GetConfig()->GetStaffType();
  // With no staff text configured, no account counts as staff; without this test an account with
  // an empty type would.
  return !staff.IsEmpty() && text == staff ? METAUSER_STAFF : METAUSER_ORDINARY;
}

// The row must exist, as no bounds are checked here. An idletime of exactly 1 means logged in, and
// any status other than "ban" reads as normal.
CMetaserverUserInfo CMetaserverUserInfo::FromRow(CQueryResponce const& rows, int row)
{
  return CMetaserverUserInfo(static_cast<unsigned int>(CellInteger(rows.GetValue(row, 0))), rows.GetValue(row, 1),
                             TypeOf(rows.GetValue(row, 4)), CellInteger(rows.GetValue(row, 3)) == 1,
                             rows.GetValue(row, 5) == CString("ban") ? METAUSER_BANNED : METAUSER_NORMAL);
}
