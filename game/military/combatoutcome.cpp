// How a battle is settled once it ends: the record handed to the war the sides fight, military
// tradition and prestige by the losses inflicted on the enemy's size, and after a naval battle
// the ships the winner captures. The wars the combatants fight also learn of each day's action.
#include <vector>

#include "engine/foundation/random.h"
#include "game/country/country.h"
#include "game/country/leader.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/war.h"
#include "game/map/province.h"
#include "game/military/battleresult.h"
#include "game/military/combat.h"
#include "game/military/combatant.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/rules/defines.h"
#include "game/state/gamestate.h"

namespace
{
constexpr EDebugRandom RANDOM_CAPTURE = EDebugRandom(6);
// The least ratio of losses to the enemy's size a side is paid for.
CFixedPoint const LEAST_RATIO = CFixedPoint::FromRaw(10);
// Both loss ratios together, times 4, must pass this for the war to keep the record.
CFixedPoint const RECORD_THRESHOLD = CFixedPoint::FromRaw(100);

CWar* WarBetween(CCountryTag const& a, CCountryTag const& b)
{
  CCountry const* country = a.GetCountry();
  CDiplomacyStatus const* relation = country != nullptr ? country->GetRelation(b) : nullptr;
  return relation != nullptr ? relation->GetWar() : nullptr;
}

// The losses a side is credited with against the other side's size: the leading country's base
// force limit (men in a land battle). Rebels, natives, pirates and landless countries have no
// limit, and a side is never paid less than the least ratio.
CFixedPoint LossRatio(int losses, CCountryTag const& leader, bool land)
{
  CCountry* country = leader.GetCountry();
  CFixedPoint limit = country != nullptr ? country->GetBaseForceLimit() : CFixedPoint();
  if (land)
    limit = limit * CFixedPoint(1000);
  if (limit <= CFixedPoint())
    return LEAST_RATIO;
  CFixedPoint const ratio = CFixedPoint(losses) / limit;
  return ratio < LEAST_RATIO ? LEAST_RATIO : ratio;
}

void Fill(CBattleSide& record, CCombatant const& side, bool land)
{
  for (int type = 0; type < SUBUNIT_TYPE_COUNT; ++type)
    record.SetEngaged(static_cast<SubUnitType>(type), side.GetTotalSize(static_cast<SubUnitType>(type)).GetTruncated());
  // The saved total, so that a battle loaded midway settles as one played through.
  int losses = side.GetLosses().GetTruncated();
  if (side.IsOverRun())
    losses += land ? (side.GetUnits().GetTotalStrength() * CFixedPoint(1000)).GetTruncated()
                   : side.GetUnits().GetTotalNumOfShips();
  record.SetLosses(losses);
}

int Maneuver(CLeader const* leader)
{
  return leader != nullptr ? leader->GetManuever() : 0;
}
} // namespace

void CCombat::UpdateWar()
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  if (state == nullptr || m_pAttacker == nullptr || m_pDefender == nullptr)
    return;
  for (CCountryTag const& attacker : m_pAttacker->GetParticipatingCountries())
    for (CCountryTag const& defender : m_pDefender->GetParticipatingCountries())
      if (CWar* war = WarBetween(attacker, defender))
        war->SetLastAction(state->GetDate());
}

void CCombat::SetupResults(bool attackerLost)
{
  if (m_bResultsRecorded)
    return;
  m_bResultsRecorded = true;
  if (GetCombatType() == COMBAT_SIEGE)
    return;
  CCombatant& attacker = *m_pAttacker;
  CCombatant& defender = *m_pDefender;
  bool const settled =
      !attacker.GetParticipatingCountries().IsEmpty() && !defender.GetParticipatingCountries().IsEmpty();
  SBattleSums sums;
  if (settled)
    sums = SettleBattle(attackerLost);
  if (GetCombatType() == COMBAT_NAVAL)
    CaptureShips(attackerLost);
  if (settled)
    ReportBattle(attackerLost, sums);
  m_CapturedShips.RemoveAll();
}

SBattleSums CCombat::SettleBattle(bool attackerLost)
{
  CCombatant& attacker = *m_pAttacker;
  CCombatant& defender = *m_pDefender;
  CCountryTag const attackerLeader = attacker.GetParticipatingCountries().GetHeadData();
  CCountryTag const defenderLeader = defender.GetParticipatingCountries().GetHeadData();
  bool const land = GetCombatType() == COMBAT_LAND;
  CWar* war = WarBetween(attackerLeader, defenderLeader);
  auto* result = new CBattleResult();
  if (m_pLocation != nullptr)
    result->SetName(m_pLocation->GetName());
  result->SetLocation(m_pLocation);
  result->SetWin(!attackerLost);
  Fill(result->GetAttacker(), attacker, land);
  Fill(result->GetDefender(), defender, land);
  SBattleSums sums;
  sums.m_nAttackerLosses = result->GetAttacker().GetLosses();
  sums.m_nDefenderLosses = result->GetDefender().GetLosses();
  sums.m_nAttackerEngaged = result->GetAttacker().GetTotalEngaged();
  sums.m_nDefenderEngaged = result->GetDefender().GetTotalEngaged();
  // The war's record always has the war's attackers first.
  if (war != nullptr && !war->GetAttackers().Contains(attackerLeader))
    result->Invert();
  CFixedPoint const b = CDefines::AccessInstance()->GetValue(MILITARY_BATTLE_TRADITION);
  CFixedPoint const r1 = LossRatio(result->GetDefender().GetLosses(), attackerLeader, land);
  CFixedPoint const r2 = LossRatio(result->GetAttacker().GetLosses(), defenderLeader, land);
  CFixedPoint const t1 = b * r1 * (CFixedPoint(1) - attacker.GetUnits().GetMercenaryFraction());
  CFixedPoint const t2 = b * r2 * (CFixedPoint(1) - defender.GetUnits().GetMercenaryFraction());
  if (defenderLeader.IsReal())
    attacker.GainTradition(t1, GetCombatType());
  if (attackerLeader.IsReal())
    defender.GainTradition(t2, GetCombatType());
  CFixedPoint const ratios = result->GetDefender().GetLossRatio() + result->GetAttacker().GetLossRatio();
  if (war != nullptr && ratios * CFixedPoint(4) > RECORD_THRESHOLD)
    war->AddBattleResult(result, true);
  else
    delete result;
  CFixedPoint prestige = (t1 + t2) / CFixedPoint(2);
  if (attackerLost)
    prestige = CFixedPoint() - prestige;
  attacker.GainPrestige(prestige, GetCombatType());
  defender.GainPrestige(CFixedPoint() - prestige, GetCombatType());
  return sums;
}

void CCombat::CaptureShips(bool attackerLost)
{
  CCombatant& winner = attackerLost ? *m_pDefender : *m_pAttacker;
  CCombatant& loser = attackerLost ? *m_pAttacker : *m_pDefender;
  if (winner.GetUnits().IsEmpty())
    return;
  CLeader const* ours = winner.GetHighestCommander();
  CLeader const* theirs = loser.GetHighestCommander();
  int m = Maneuver(ours) - Maneuver(theirs);
  if (m < 1)
    m = 1;
  int n = ours != nullptr ? m * ours->GetManuever() : m;
  CUnit* prize = winner.GetUnits().GetHeadData();
  std::vector<CUnit*> losers;
  for (CUnit* unit : loser.GetUnits())
    losers.push_back(unit);
  for (CUnit* unit : losers)
  {
    if (n < 0)
      break;
    std::vector<CSubUnit*> ships;
    for (CSubUnit* ship : unit->GetSubUnits())
      ships.push_back(ship);
    for (CSubUnit* ship : ships)
    {
      if (CRandom::GetInteger(RANDOM_CAPTURE) % 10 < m)
      {
        m_CapturedShips.Append(ship);
        unit->RemoveSubUnit(ship);
        ship->SetLastTarget(nullptr);
        prize->AddSubUnit(ship);
        --n;
      }
      if (n < 0)
        break;
    }
    if (CNavy* navy = unit->GetNavy())
      navy->RemoveOverload();
  }
}
