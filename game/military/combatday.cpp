// The daily step of a land or naval battle: dice, the five-day phases of shock and fire, the
// modifiers, the damage table, the damage applied at the day's end, overrun and retreat.
#include "engine/foundation/random.h"
#include "game/country/country.h"
#include "game/country/leader.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/military/combat.h"
#include "game/military/combatant.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/rules/technology.h"
#include "game/rules/terrain.h"
#include "game/state/gamecommand.h"
#include "game/state/gamestate.h"

namespace
{
// Fights one day of a battle for both sides in step. CCombat::DailyUpdate rolls the dice, changes
// the phase, lets each side gather modifiers, strike and take its damage, and then looks for a
// loser; true means the battle is over. The CCombatant methods after it do the work of a single
// side and share its modifier list, loss counts and overrun mark. The order matters: both sides
// strike before either takes damage, and the results are set up before the loser's units are
// deleted or sent away.
constexpr EDebugRandom RANDOM_BATTLE_DICE = EDebugRandom(5);
// A phase lasts five days.
constexpr int PHASE_LAST_DAY = 4;
// How far a side's technology group may lag and still overrun the other.
CFixedPoint const OVERRUN_TECHNOLOGY_GAP = CFixedPoint::FromRaw(-400);

int RollDie()
{
  return CRandom::GetInteger(RANDOM_BATTLE_DICE) % 10;
}

// A tag without a country, or a country without a technology group, counts as a modifier of 0.
CFixedPoint TechnologyModifier(CCountryTag const& tag)
{
  CCountry const* country = tag.GetCountry();
  CTechnologyGroup const* group = country != nullptr ? country->GetTechnologyGroup() : nullptr;
  return group != nullptr ? group->GetModifier() : CFixedPoint();
}

// The side is a tenth of the other's strength or less.
bool Overwhelmed(CCombatant const& side, CCombatant const& by)
{
  // The comparison is strict: against a strength of 20, a side of 1.9 is overwhelmed and a side of
  // exactly 2 is not. Two sides without strength do not overwhelm each other.
  return by.GetUnits().GetTotalStrength() / CFixedPoint(10) > side.GetUnits().GetTotalStrength();
}

// The worst crossing among the units counts, not the sum: three armies over a river give -1, and
// one from the sea makes it -2. Nothing is worse than -2, so that case returns at once, while a
// river keeps the loop looking.
int CrossingModifier(CUnitList const& units)
{
  int crossing = 0;
  for (CUnit const* unit : units)
  {
    CProvince const* previous = unit->GetPrevious();
    if (previous == nullptr)
    {
      // A real country's army that came from nowhere landed from the sea.
      if (!unit->GetCountry().IsReal())
        continue;
      return -2;
    }
    CProvinceTemplate const* shape = previous->GetTemplate();
    CProvince const* location = unit->GetLocation();
    // A previous province that does not border the present one, or a missing template or location,
    // gives -1, and the unit adds nothing.
    int const index = shape != nullptr && location != nullptr ? shape->GetNeighbourIndex(location->GetID()) : -1;
    if (index < 0)
      continue;
    EAdjacencyType const type = shape->GetAdjacency(index).type;
    if (type == ADJACENCY_RIVER)
      crossing = -1;
    else if (type == ADJACENCY_SEA)
      return -2;
  }
  return crossing;
}
} // namespace

bool CCombat::DailyUpdate(CQRVIdler*)
{
  UpdateWar();
  CCombatant& attacker = *m_pAttacker;
  CCombatant& defender = *m_pDefender;
  // Day -1 marks a battle that has not been fought yet, so the first roll and this early overrun
  // test happen once per battle.
  if (m_nDay == -1)
  {
    attacker.SetDiceRoll(RollDie());
    defender.SetDiceRoll(RollDie());
    m_nDay = 0;
    bool attackerMay = false;
    bool defenderMay = false;
    CCountryList const& attackers = attacker.GetParticipatingCountries();
    CCountryList const& defenders = defender.GetParticipatingCountries();
    // Only the first country of each side is compared. If a side has no country, both flags stay
    // false and nobody is overrun here.
    if (!attackers.IsEmpty() && !defenders.IsEmpty())
    {
      CFixedPoint const a = TechnologyModifier(attackers.GetHeadData());
      CFixedPoint const d = TechnologyModifier(defenders.GetHeadData());
      // In raw values, 600 against 1000 gives -400 and still qualifies, while 600 against 1001
      // does not. Both sides may qualify at once; strength then decides.
      attackerMay = a - d >= OVERRUN_TECHNOLOGY_GAP;
      defenderMay = d - a >= OVERRUN_TECHNOLOGY_GAP;
    }
    if (attackerMay && Overwhelmed(defender, attacker))
    {
      // SetOverRun reads the strength of the units, so it must run before KillAll deletes them.
      // The flag of SetupResults is false where the defender loses and true where the attacker
      // does.
      defender.SetOverRun();
      SetupResults(false);
      defender.KillAll();
      return true;
    }
    if (defenderMay && Overwhelmed(attacker, defender))
    {
      attacker.SetOverRun();
      SetupResults(true);
      attacker.KillAll();
      return true;
    }
  }
  // Days 0 to 4 are fought in one phase. The fifth day leaves the counter at 5, so the next call
  // rolls new dice, swaps fire and shock and starts at 0 again.
  if (m_nDay > PHASE_LAST_DAY)
  {
    attacker.SetDiceRoll(RollDie());
    defender.SetDiceRoll(RollDie());
    m_ePhase = m_ePhase == PHASE_FIRE ? PHASE_SHOCK : PHASE_FIRE;
    m_nDay = 0;
  }
  attacker.DetermineGlobalModifiers(m_ePhase, &defender);
  defender.DetermineGlobalModifiers(m_ePhase, &attacker);
  // The strikes only collect damage, which is applied after both have struck. The defender thus
  // strikes back with what it had at the start of the day, and going second costs it nothing.
  attacker.DailyUpdate(&defender, m_ePhase);
  defender.DailyUpdate(&attacker, m_ePhase);
  attacker.ApplyDamage();
  defender.ApplyDamage();
  attacker.DeleteEmptySubUnits();
  defender.DeleteEmptySubUnits();
  // The attacker is tested first, so when both sides are beaten on the same day the attacker
  // loses.
  if (attacker.WillLose())
  {
    // Unlike the overrun on the first day, this one does not ask for technology: a beaten side
    // that is also overwhelmed is wiped out instead of retreating.
    if (Overwhelmed(attacker, defender))
    {
      attacker.SetOverRun();
      SetupResults(true);
      attacker.KillAll();
    }
    else
    {
      SetupResults(true);
      attacker.Retreat();
    }
    return true;
  }
  if (defender.WillLose())
  {
    if (Overwhelmed(defender, attacker))
    {
      defender.SetOverRun();
      SetupResults(false);
      defender.KillAll();
    }
    else
    {
      SetupResults(false);
      defender.Retreat();
    }
    return true;
  }
  ++m_nDay;
  return false;
}

void CCombatant::DetermineGlobalModifiers(CombatPhase phase, CCombatant const* enemy)
{
  m_Modifiers.RemoveAll();
  m_Modifiers.Append(CCombatModifier("dice", m_nDice));
  bool const shock = phase == PHASE_SHOCK;
  if (CLeader const* commander = GetHighestCommander())
  {
    // Only the better commander brings a bonus: with fire 4 against 2 one side gets 2, and the
    // other's -2 is dropped. An enemy without a leader takes nothing off.
    int value = shock ? commander->GetShock() : commander->GetFire();
    if (CLeader const* other = enemy != nullptr ? enemy->GetHighestCommander() : nullptr)
      value -= shock ? other->GetShock() : other->GetFire();
    if (value > 0)
      m_Modifiers.Append(CCombatModifier(shock ? "shock" : "fire", value));
  }
  // Terrain and crossings weigh only on the attacker of a land battle.
  if (m_eKind != COMBAT_LAND || !m_bAttacker)
    return;
  std::shared_ptr<CCombat> const combat = GetCombat();
  CTerrain const* terrain = combat != nullptr ? combat->GetTerrain() : nullptr;
  if (terrain != nullptr && terrain->GetDefender() != 0)
    m_Modifiers.Append(CCombatModifier("terrain", -terrain->GetDefender()));
  if (int const crossing = CrossingModifier(m_Units); crossing != 0)
    m_Modifiers.Append(CCombatModifier("crossing", crossing));
}

int CCombatant::GetTotalModifiers() const
{
  int total = 0;
  // The die is told apart by its key, which must stay the same as the one DetermineGlobalModifiers
  // appends.
  for (CCombatModifier const& modifier : m_Modifiers)
    if (modifier.GetKey() != CString("dice"))
      total += modifier.GetValue();
  return total;
}

CFixedPoint CCombatant::GetDamage(int roll)
{
  static constexpr int32_t TABLE[15] = {10, 20, 30, 50, 50, 100, 150, 200, 250, 300, 350, 400, 450, 500, 600};
  // The shift by 2 gives rolls of -2 and -1 rows of their own. A roll of 3 reads entry 5, raw 100;
  // -5 is held to entry 0, raw 10, and 20 to entry 14, raw 600.
  int index = roll + 2;
  index = index < 0 ? 0 : index > 14 ? 14 : index;
  return CFixedPoint::FromRaw(TABLE[index]);
}

CFixedPoint CCombatant::ApplyDamage()
{
  bool const naval = m_eKind == COMBAT_NAVAL;
  if (naval)
  {
    // Ships about to sink are counted while their damage is still pending, before the units apply
    // it.
    for (CUnit const* unit : m_Units)
      for (CSubUnit const* ship : unit->GetSubUnits())
        if (ship->WillDieFromDamage())
        {
          m_AccumulatedLosses[ship->GetSubUnitType()->GetType()] += CFixedPoint(1);
          m_Losses += CFixedPoint(1);
        }
    m_Units.ApplyDamage();
  }
  CFixedPoint total;
  for (int type = 0; type < SUBUNIT_TYPE_COUNT; ++type)
  {
    CFixedPoint const lost = m_Units.ApplyDamage(static_cast<SubUnitType>(type));
    m_AccumulatedLosses[type] += lost;
    total += lost;
    // In a naval battle m_Losses counts ships, added above, so strength must not be mixed into it.
    if (!naval)
      m_Losses += lost;
  }
  return total;
}

void CCombatant::DeleteEmptySubUnits()
{
  m_Units.DeleteEmptySubUnits(true);
}

// Both limits are strict: an average morale of exactly raw 250 still holds. An overrun side has
// lost whatever its figures say.
bool CCombatant::WillLose() const
{
  return m_bOverRun || m_Units.GetTotalStrength() < CFixedPoint::FromRaw(10) ||
         m_Units.GetAverageMorale() < CFixedPoint::FromRaw(250);
}

void CCombatant::SetOverRun()
{
  m_bOverRun = true;
  for (CUnit const* unit : m_Units)
  {
    bool const natives = unit->GetCountry().GetString() == CString("NAT");
    for (CSubUnit* subUnit : unit->GetSubUnits())
    {
      // The side is about to be wiped out, so all its remaining strength is booked as lost. This
      // has to precede the reset for natives, which would leave 0 to book.
      m_AccumulatedLosses[subUnit->GetSubUnitType()->GetType()] +=
          subUnit->GetStrength() * subUnit->GetSizeModifier();
      // Natives who are wiped out do not go back into their province.
      if (natives)
        subUnit->SetStrength(CFixedPoint());
    }
  }
}

void CCombatant::Retreat()
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  std::shared_ptr<CCombat> const combat = GetCombat();
  // The loop takes units out of m_Units, so it walks a copy.
  CUnitList const units = m_Units;
  for (CUnit* unit : units)
  {
    CProvince* destination = unit->GetRetreatProvince();
    if (combat != nullptr && unit->GetCombat() == combat)
      unit->ResetCombat();
    else if (combat != nullptr && unit->GetSiege() == combat)
      unit->ResetSiege();
    m_Units.Remove(unit);
    if (destination == nullptr)
    {
      state.DeleteUnit(unit);
      continue;
    }
    // Only the hosting machine posts the move, which every machine then executes alike.
    if (state.IsCalendarMachine())
    {
      // The old setting is kept and put back, as the caller may already have forbidden draws. This
      // block runs on one machine only, so a random draw in it would put that machine out of step
      // with the others.
      bool const forbidden = CRandom::IsForbidden();
      CRandom::SetForBidden(true);
      CRuleDrivenOrders const rules; // the retreat is the game's, whoever plays the army
      unit->PerformAction(destination, false);
      CRandom::SetForBidden(forbidden);
    }
    // Outside the block above, so the mark is set on every machine and not just on the one that
    // posts the move.
    unit->SetRetreat(true);
  }
}
