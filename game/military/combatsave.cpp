// The saved form of a combat: its place, phase and day, its two sides and its terrain. A
// combat read with no fitting province is marked and binds nothing; the manager drops it.
#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "game/map/map.h"
#include "game/map/province.h"
#include "game/military/combat.h"
#include "game/military/combatant.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/rules/gamelog.h"
#include "game/rules/terrain.h"

char const* CombatKindName(CombatType kind)
{
  switch (kind)
  {
  case COMBAT_NAVAL: return "naval combat";
  case COMBAT_SIEGE: return "siege combat";
  default: return "land combat";
  }
}

void CCombat::WriteMembers(CWriter& writer)
{
  writer.Write(KW_location, m_pLocation != nullptr ? m_pLocation->GetID() : 0);
  writer.Write(KW_phase, static_cast<int>(m_ePhase));
  writer.Write(KW_day, m_nDay);
  writer.Write(KW_attacker, *m_pAttacker);
  writer.Write(KW_defender, *m_pDefender);
  if (m_pTerrain != nullptr)
    writer.Write(KW_terrain, m_pTerrain->GetTag());
}

void CCombat::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_location:
  {
    int id = 0;
    reader.Read(id);
    m_pLocation = FindSavedProvince(id);
    return;
  }
  case KW_phase:
  {
    int phase = PHASE_SHOCK;
    reader.Read(phase);
    m_ePhase = phase == PHASE_FIRE ? PHASE_FIRE : PHASE_SHOCK;
    if (phase != PHASE_FIRE && phase != PHASE_SHOCK)
      Log(__FILE__, __LINE__, LogCategory::GAME_ERROR) << "Combat phase " << phase << " reads as " << m_ePhase << ", in "
                                                       << reader.GetFileName() << " # " << reader.GetLineNumber()
                                                       << std::endl;
    return;
  }
  case KW_day:
  {
    // Every combat starts its count again past its last day (a siege past 30), so a later
    // saved day acts as this one; read as it, the count can never run over.
    constexpr int LATEST_DAY = 30;
    int day = -1;
    reader.Read(day);
    m_nDay = day < -1 ? -1 : day > LATEST_DAY ? LATEST_DAY : day;
    if (m_nDay != day)
      Log(__FILE__, __LINE__, LogCategory::GAME_ERROR) << "Combat day " << day << " reads as " << m_nDay << ", in "
                                                       << reader.GetFileName() << " # " << reader.GetLineNumber()
                                                       << std::endl;
    return;
  }
  case KW_attacker: reader.Read(*m_pAttacker); return;
  case KW_defender: reader.Read(*m_pDefender); return;
  case KW_terrain:
  {
    CString tag;
    reader.Read(tag);
    m_pTerrain = CMap::_pMap != nullptr ? CMap::_pMap->GetTerrain(tag) : nullptr;
    return;
  }
  default: CPersistent::ReadMember(reader, token); return;
  }
}

void CCombat::InitPostRead()
{
  // Battles on land and sieges stand in land provinces, naval battles at sea.
  // One that does not fit stays marked; the manager drops it with a log line.
  bool const fits = m_pLocation != nullptr && m_pLocation->IsLand() == (GetCombatType() != COMBAT_NAVAL);
  if (!fits)
  {
    m_bDropped = true;
    return;
  }
  m_bDropped = false;
  for (CCombatant* side : {m_pAttacker.get(), m_pDefender.get()})
    for (CUnit* unit : side->GetUnits())
      Bind(unit);
  BindProvince();
}
