/*
 * Carries lobby arrivals and departures, the random generator's state, pauses and autosaves from
 * one machine to the others. Each command writes the base command's keys before its own, and a key
 * it does not know when reading goes back to the base class. Execution then works on the lobby
 * reference, the static generator state or the current game's graphics owner, and does nothing
 * where the lobby or the owner is absent.
 */
#include "game/state/ingamempcommands.h"

#include "engine/foundation/random.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/writer.h"
#include "game/state/gamestate.h"
#include "game/state/qrvidler.h"

// --- playerconnected

CPlayerConnected::CPlayerConnected(CString const& name, int machineId, bool arrived, CIngameLobbyInterface* lobby)
  : m_Name(name), m_nMachineID(machineId), m_bArrived(arrived), m_Lobby(lobby)
{
}

void CPlayerConnected::WriteMembers(CWriter& writer)
{
  CCommand::WriteMembers(writer);
  writer.Write(KW_name, m_Name);
  writer.Write(KW_machineid, m_nMachineID);
  writer.Write(KW_value, m_bArrived);
  writer.Write(KW_object, m_Lobby);
}

void CPlayerConnected::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_name:
    reader.Read(m_Name);
    break;
  case KW_machineid:
    reader.Read(m_nMachineID);
    break;
  case KW_value:
    reader.Read(m_bArrived);
    break;
  case KW_object:
    reader.Read(m_Lobby);
    break;
  default:
    CCommand::ReadMember(reader, token);
  }
}

void CPlayerConnected::Execute()
{
  // Looked up at execution, as the lobby may have closed since the command was posted.
  CIngameLobbyInterface* lobby = m_Lobby.GetPtr();
  if (lobby == nullptr)
    return;
  if (m_bArrived)
    lobby->PlayerArrived(m_Name, m_nMachineID);
  else
    lobby->PlayerLeft(m_Name, m_nMachineID);
}

// --- setrandom

void CSetRandomSeed::WriteMembers(CWriter& writer)
{
  CCommand::WriteMembers(writer);
  writer.Write(KW_seed, m_nSeed);
  writer.Write(KW_count, m_nCount);
}

void CSetRandomSeed::ReadMember(CReader& reader, int token)
{
  if (token == KW_seed)
    reader.Read(m_nSeed);
  else if (token == KW_count)
    reader.Read(m_nCount);
  else
    CCommand::ReadMember(reader, token);
}

void CSetRandomSeed::Execute()
{
  CSystem::_nSeed = m_nSeed;
  CSystem::_nRandomCount = 0;
  CSystem::_nRandomCount = m_nCount;
  // The call takes no arguments, so the seed and the count must be stored before it.
  CRandom::SynchronisedSeed();
  CCurrentGameState::AccessInstance().ClearSynchChecks();
}

// --- pausegame

void CPauseGame::WriteMembers(CWriter& writer)
{
  CCommand::WriteMembers(writer);
  writer.Write(KW_name, m_Name);
  writer.Write(KW_value, m_bForced);
  writer.Write(KW_option, m_bOnlyIfRunning);
}

void CPauseGame::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_name:
    reader.Read(m_Name);
    break;
  case KW_value:
    reader.Read(m_bForced);
    break;
  case KW_option:
    reader.Read(m_bOnlyIfRunning);
    break;
  default:
    CCommand::ReadMember(reader, token);
  }
}

bool CPauseGame::MayGiveNow(uint32_t machineId) const
{
  if (m_bForced)
    return false;
  // Id and name must match in the same human. The sign is tested before the cast because a
  // disconnected human's -1 would turn into 4294967295 and could equal a machine id.
  for (CHuman const& human : CCurrentGameState::AccessInstance().GetHumans())
    if (human.GetSessionID() >= 0 && static_cast<uint32_t>(human.GetSessionID()) == machineId &&
        human.GetName() == m_Name)
      return true;
  return false;
}

void CPauseGame::Execute()
{
  CQRVIdler* owner = CCurrentGameState::AccessInstance().GetGraphicsOwner();
  // Without the only-if-running option the request reaches the owner even while the game is
  // paused.
  if (owner == nullptr || (m_bOnlyIfRunning && owner->IsPaused()))
    return;
  owner->Pause(m_bForced, m_Name);
}

// --- doautosave

void CAutosave::WriteMembers(CWriter& writer)
{
  CCommand::WriteMembers(writer);
  writer.Write(KW_start, m_bStart);
}

void CAutosave::ReadMember(CReader& reader, int token)
{
  if (token == KW_start)
    reader.Read(m_bStart);
  else
    CCommand::ReadMember(reader, token);
}

void CAutosave::Execute()
{
  // A game state without a graphics owner skips the autosave silently.
  if (CQRVIdler* owner = CCurrentGameState::AccessInstance().GetGraphicsOwner())
    owner->Autosave(m_bStart);
}
