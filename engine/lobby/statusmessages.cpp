/*
 * Carries a launched game's status report from a client to the lobby host and applies it there.
 * The write and read methods move the report across the wire; on the host, Execute checks the
 * sender, stores the new status in the games table and in the open record, and decides from the
 * old row whether this is the first report of finished. If so, CountOnLadder updates the
 * participants' ladder rows and queues a calculation. Execute must run first, because
 * CountOnLadder relies on its null checks.
 */
#include "engine/lobby/statusmessages.h"

#include <cstdlib>

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/wellknownids.h"
#include "engine/foundation/writer.h"
#include "engine/lobby/gameinfo.h"
#include "engine/lobby/laddercalculator.h"
#include "engine/lobby/lobbydatabase.h"
#include "engine/lobby/lobbyhandlers.h"
#include "engine/lobby/lobbytables.h"
#include "engine/lobby/metaserverapplication.h"
#include "engine/lobby/metaserveruser.h"

namespace
{
// Gives null when nothing is registered under META_SERVER or when the registered object is of
// another type, so callers test the result before using it.
CMetaServerApplication* Application()
{
  return dynamic_cast<CMetaServerApplication*>(CReferenceObject::GetObjectFromID(META_SERVER));
}

// The largest 32-bit value, handed to the calculator as the winner when no participant's name
// matches m_Winner.
constexpr unsigned int NO_WINNER = 4294967295u;
} // namespace

void CUpdateGameStatus::WriteMembers(CWriter& writer)
{
  // The base members must go out before the identity below. ReadMember takes every KW_identity it
  // meets into m_nId, so with the order reversed the base's value would replace the game id.
  CMetaserverCommand::WriteMembers(writer);
  writer.Write(KW_status, m_nStatus & 0xFF);
  writer.Write(KW_identity, static_cast<int>(m_nId));
  writer.Write(KW_winner, m_Winner);
  if (!m_Drawers.IsEmpty())
    writer.WriteUniform(KW_userslist, m_Drawers);
}

void CUpdateGameStatus::ReadMember(CReader& reader, int token)
{
  if (token == KW_status)
  {
    // Read into a plain int first, then cut to the low byte as the constructor and writer do: 258
    // becomes 2.
    int status = 0;
    reader.Read(status);
    m_nStatus = status & 0xFF;
  }
  else if (token == KW_identity)
    reader.Read(m_nId); // the base's identity comes first: the game id, written last, wins
  else if (token == KW_winner)
    reader.Read(m_Winner, false);
  else if (token == KW_userslist)
    reader.Read(m_Drawers);
  else
    CMetaserverCommand::ReadMember(reader, token);
}

void CUpdateGameStatus::Execute()
{
  if (!IsVerified())
    return;
  CMetaServerApplication* application = Application();
  CLobbyDatabase* database = CMetaServerApplication::GetDatabase();
  if (application == nullptr || database == nullptr)
    return;
  Log(__FILE__, __LINE__, LogCategory::METASERVER) << "Changing state..." << std::endl;
  // The number comes from the wire and may match no status. An empty text marks that case and ends
  // the report before any query runs.
  CString const text = CGameInfo::GetStringFromStatus(static_cast<CGameInfo::GAMESTATUS>(m_nStatus));
  if (text.IsEmpty())
  {
    Log(__FILE__, __LINE__, LogCategory::METASERVER)
      << "Failed to store game. Gamewithout proper status. ID: " << m_nId << std::endl;
    return;
  }
  CString const games = LobbyTables::Games(CMetaServerApplication::GetConfig()->GetGame());
  CString const id(static_cast<int>(m_nId));
  bool firstFinish = false;
  try
  {
    // One query fetches both things the later steps need: the creator for the permission check and
    // the old status for the ladder decision. It has to run before the UPDATE, which overwrites
    // that status.
    CQueryResponce const row =
      database->Query("SELECT creator, status FROM " + games + " WHERE id = $1", LobbyValues({id}));
    // A sender without a user record in the application is not treated as staff, but can still
    // report a game created under the same name.
    CMetaserverUser* sender = application->GetUser(GetVerifiedUser());
    bool const staff = sender != nullptr && sender->GetUserType() >= METAUSER_STAFF;
    if (row.IsEmpty() || (row.GetValue(0, 0) != GetVerifiedUser() && !staff))
    {
      Log(__FILE__, __LINE__, LogCategory::METASERVER) << "Refused: " << GetVerifiedUser()
                                                       << " tried to report the game with id " << m_nId << std::endl;
      return;
    }
    // Kept apart from the sender's name because a staff member may be reporting someone else's
    // game; the open record is looked up by its creator.
    CString const creator = row.GetValue(0, 0);
    // A game counts on the ladder once: at its first report of finished.
    firstFinish = m_nStatus == CGameInfo::STATUS_FINNISHED &&
                  row.GetValue(0, 1) != CGameInfo::GetStringFromStatus(CGameInfo::STATUS_FINNISHED);
    database->Query("UPDATE " + games + " SET status = $1 WHERE id = $2", LobbyValues({text, id}));
    if (CGameInfo* open = application->GetGame(creator))
      open->SetStatus(static_cast<CGameInfo::GAMESTATUS>(m_nStatus));
  }
  catch (CDatabaseException const&)
  {
    Log(__FILE__, __LINE__, LogCategory::METASERVER) << "Failed to store game." << std::endl;
    // Leaving here matters: firstFinish may already be true when the UPDATE throws, and a game
    // whose finished status was not stored must not reach the ladder.
    return;
  }
  if (firstFinish)
    CountOnLadder();
}

bool CUpdateGameStatus::CountOnLadder()
{
  CMetaServerApplication* application = Application();
  CLobbyDatabase* database = CMetaServerApplication::GetDatabase();
  CString const id(static_cast<int>(m_nId));
  CQueryResponce participants;
  try
  {
    // The players table holds the account id as text, hence the cast in the join. Participants
    // without a row in the common users table do not come back and are not counted.
    participants = database->Query("SELECT u.id, u.username FROM " + LobbyTables::CommonUsers() + " u JOIN " +
                                     LobbyTables::Players() +
                                     " p ON p.\"user\" = CAST(u.id AS TEXT) WHERE p.game = $1",
                                   LobbyValues({id}));
  }
  catch (CDatabaseException const&)
  {
    Log(__FILE__, __LINE__, LogCategory::METASERVER) << "Failed find users." << std::endl;
    return false;
  }
  unsigned int winner = NO_WINNER;
  CArray<unsigned int> losers, drawers;
  for (int i = 0; i < participants.GetNumberOfRows(); ++i)
  {
    CString const userId = participants.GetValue(i, 0);
    CString const name = participants.GetValue(i, 1);
    unsigned int const number = static_cast<unsigned int>(std::strtoul(userId.GetCharPtr(), nullptr, 10));
    try
    {
      CQueryResponce const ladder = database->Query(
        "SELECT \"user\", started, finnished, won, lost, draw FROM " + LobbyTables::Ladder() + " WHERE \"user\" = $1",
        LobbyValues({userId}));
      // A participant without a ladder row starts from 0 in each column. The UPDATE below then
      // matches no row and adds none.
      auto column = [&ladder](int at) {
        return ladder.IsEmpty() ? 0 : std::atoi(ladder.GetValue(0, at).GetCharPtr());
      };
      // A row with finished 10, won 4, lost 5 and drawn 1 becomes 11, 5, 5 and 1 for the winner.
      int const finished = column(2) + 1;
      int won = column(3), lost = column(4), draws = column(5);
      // A participant counts as a loser unless named as the winner or among the drawers.
      bool loser = true;
      if (name == m_Winner)
      {
        ++won;
        winner = number;
        loser = false;
      }
      for (CString const& drawer : m_Drawers)
        if (drawer == name)
        {
          ++draws;
          drawers.Add(number);
          loser = false;
        }
      if (loser)
      {
        ++lost;
        losers.Add(number);
      }
      // The placeholders put draw before lost, unlike the SELECT above, so the value list must
      // keep that order too.
      database->Query("UPDATE " + LobbyTables::Ladder() +
                        " SET finnished = $1, won = $2, draw = $3, lost = $4 WHERE \"user\" = $5",
                      LobbyValues({CString(finished), CString(won), CString(draws), CString(lost), userId}));
    }
    catch (CDatabaseException const&)
    {
      Log(__FILE__, __LINE__, LogCategory::METASERVER)
        << "Failed to enter user " << name << " in game " << m_nId << std::endl;
      // One failed participant ends the count, and no calculation is queued.
      return false;
    }
  }
  // Queued once, after the whole loop, so the calculator gets the complete lists. With no
  // participants it gets NO_WINNER and two empty arrays.
  application->AddCalculation(new CLadderCalculator(winner, losers, drawers));
  return true;
}
