/*
 * Decides whether a machine may give a command: the sender rule, the ids it creates and the state
 * of the game must all agree, and the first refusal ends the test. Orders of computer countries
 * are also counted here.
 */
#include "game/state/gamecommand.h"

#include "engine/foundation/referenceobject.h"
#include "game/state/gamestate.h"
#include "game/state/opponentstats.h"

bool CGameCommand::IsAllowedFrom(uint32_t machineId)
{
  return IsSenderAllowed(machineId) && AreNewIdsFrom(machineId) && MayGiveNow(machineId);
}

bool CGameCommand::IsNewIdOf(CID const& id, uint32_t machineId)
{
  // Machine 3 issues ids of type LAST_FIXED_TYPE + 3. The first test keeps the subtraction from
  // going below zero.
  return id.GetType() >= CID::LAST_FIXED_TYPE && id.GetType() - CID::LAST_FIXED_TYPE == machineId &&
         CReferenceObject::GetObjectFromID(id) == nullptr;
}

CString CGameCommand::GetRefusalSubject() const
{
  CCountryTag const country = GetActingCountry();
  return country.IsCountry() ? CString(country.GetTag()) : CString();
}

bool CGameCommand::IsSenderAllowed(uint32_t machineId) const
{
  bool const fromHost = machineId == HOST_MACHINE;
  if (fromHost && m_bRuleDriven)
    return true;
  switch (GetSenderRule())
  {
  case FROM_ANY_MACHINE:
    return true;
  case FROM_HOST:
    return fromHost;
  case FROM_NAMED_MACHINE:
    // Tested for below zero first, since -1 cast to unsigned would become 4294967295.
    return fromHost || (GetNamedMachine() >= 0 && static_cast<uint32_t>(GetNamedMachine()) == machineId);
  case FROM_COUNTRY_PLAYER_OR_HOST:
    if (fromHost)
      return true;
    [[fallthrough]];
  case FROM_COUNTRY_PLAYER:
  {
    CCountryTag const country = GetActingCountry();
    CGameState const& state = CCurrentGameState::AccessInstance();
    bool played = false;
    for (CHuman const& human : state.GetHumans())
    {
      // A human with a negative session id does not count as playing, so a country with only such
      // humans is left to the host.
      if (human.GetSessionID() < 0 || !(human.GetCountry() == country))
        continue;
      // The search goes on after another machine's player, as several humans may share a country.
      played = true;
      if (static_cast<uint32_t>(human.GetSessionID()) == machineId)
        return country.IsCountry();
    }
    // Nobody plays it: the computer's (or a pseudo country's, or none), decided on the host.
    return fromHost && !played;
  }
  }
  return false;
}

void CGameCommand::OnExecutionTurn()
{
  if (COpponentStats::IsComputer(GetActingCountry()))
    ++COpponentStats::Access().orders;
}

void CGameCommand::OnRefused()
{
  if (COpponentStats::IsComputer(GetActingCountry()))
    ++COpponentStats::Access().refused;
}
