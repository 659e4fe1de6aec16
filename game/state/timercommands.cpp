/*
 * Implements the daily tick and the two speed orders as thin commands that hand their work to the
 * current game state. A tick carries a seed and a draw count from its poster through WriteMembers
 * and ReadMember to HandleDailyTick, and IsDue tells whether this machine may run it yet. The
 * speed orders share one Execute and differ in the step they were built with.
 */
#include "game/state/timercommands.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "game/state/gamestate.h"

namespace
{
template <class T>
CCommand* CloneWithSession(T const& command, CString const& sessionName)
{
  // The copy is allocated here and passes to the caller, with the session name replaced and the
  // other members as in the source.
  T* copy = new T(command);
  copy->SetSessionName(sessionName);
  return copy;
}
} // namespace

// --- CDailyTickCommand

CDailyTickCommand::CDailyTickCommand() : CDailyTickCommand(-1, -1) {}

CDailyTickCommand::CDailyTickCommand(int seed, int randomCount)
  : CGameCommand(KW_daily_tick), m_nSeed(seed), m_nRandomCount(randomCount)
{
}

void CDailyTickCommand::WriteMembers(CWriter& writer)
{
  CCommand::WriteMembers(writer);
  writer.Write(KW_value, m_nSeed);
  writer.Write(KW_range, m_nRandomCount);
}

void CDailyTickCommand::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_value:
    reader.Read(m_nSeed);
    break;
  case KW_range:
    reader.Read(m_nRandomCount);
    break;
  default:
    CCommand::ReadMember(reader, token);
  }
}

bool CDailyTickCommand::IsDue()
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  // Without a game state there is nothing to wait for, so the tick counts as due.
  return state == nullptr || state->MayRunDays();
}

void CDailyTickCommand::Execute()
{
  CCurrentGameState::AccessInstance().HandleDailyTick(m_nSeed, m_nRandomCount);
}

int CDailyTickCommand::GetSpecificTokenType()
{
  return KW_daily_tick;
}

CCommand* CDailyTickCommand::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

// --- the speed orders

void CGameSpeedCommand::Execute()
{
  CGameState& state = CCurrentGameState::AccessInstance();
  // The step is relative to the speed at execution: at speed 3, a step of -1 asks for 2.
  state.SetGamespeed(state.GetGamespeed() + m_nStep);
}

CIncreaseGameSpeedCommand::CIncreaseGameSpeedCommand() : CGameSpeedCommand(KW_increase_game_speed, 1) {}

CCommand* CIncreaseGameSpeedCommand::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

CDecreaseGameSpeedCommand::CDecreaseGameSpeedCommand() : CGameSpeedCommand(KW_decrease_game_speed, -1) {}

CCommand* CDecreaseGameSpeedCommand::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}
