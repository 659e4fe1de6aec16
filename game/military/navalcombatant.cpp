// A side of a naval battle: the opening positioning, which grows day by day towards the
// admiral's ceiling, and the ships' fire, each ship keeping its target until its luck or its
// side's position makes it pick again; poor positioning may turn its guns on its own side.
#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/random.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/writer.h"
#include "game/country/leader.h"
#include "game/military/combatant.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/rules/terrain.h"

namespace
{
constexpr EDebugRandom RANDOM_NAVAL_FIRE = EDebugRandom(6);
constexpr EDebugRandom RANDOM_NAVAL_POSITIONING = EDebugRandom(31);

// The modulus must not be zero: DailyUpdate leaves when there are no targets and tests ownShips
// before drawing with it.
int Draw(int modulus)
{
  return CRandom::GetInteger(RANDOM_NAVAL_FIRE) % modulus;
}

// A hull of size 0 counts as 1: dividing by it would turn hits into repairs.
CFixedPoint HullSize(CSubUnit const* ship)
{
  int const hull = ship->GetSubUnitType()->GetHullSize();
  return CFixedPoint(hull > 0 ? hull : 1);
}

// The m-th ship of the side in unit and ship order, the ship itself not counted.
CSubUnit* OwnShip(CUnitList const& units, CSubUnit const* self, int m)
{
  // Counts m down over the other ships and gives null when it runs out: for a side of three, m = 2
  // finds none, as only two others exist.
  for (CUnit const* unit : units)
    for (CSubUnit* ship : unit->GetSubUnits())
    {
      if (ship == self)
        continue;
      if (m == 0)
        return ship;
      --m;
    }
  return nullptr;
}

// A ship's last target as saved: `ship` and `target` ids.
class CSavedTarget : public CPersistent
{
public:
  CSavedTarget() = default;
  CSavedTarget(CID ship, CID target) : m_Ship(ship), m_Target(target) {}
  void WriteMembers(CWriter& writer) override
  {
    writer.Write(KW_ship, m_Ship);
    writer.Write(KW_target, m_Target);
  }
  void ReadMember(CReader& reader, int token) override
  {
    if (token == KW_ship)
      reader.Read(m_Ship);
    else if (token == KW_target)
      reader.Read(m_Target);
    else
      CPersistent::ReadMember(reader, token);
  }
  CID const& GetShip() const { return m_Ship; }
  CID const& GetTarget() const { return m_Target; }

private:
  CID m_Ship;
  CID m_Target;
};
} // namespace

CNavalCombatant::CNavalCombatant(std::weak_ptr<CCombat> combat, bool attacker)
    : CCombatant(std::move(combat), COMBAT_NAVAL, attacker)
{
}

void CNavalCombatant::AddUnit(CUnit* unit)
{
  CCombatant::AddUnit(unit);
  // Each ship counts as 1, whatever its strength.
  for (CSubUnit const* ship : unit->GetSubUnits())
    m_TotalSize[ship->GetSubUnitType()->GetType()] += CFixedPoint(1);
}

void CNavalCombatant::DetermineInitialPositioning()
{
  // An admiral of maneuver 3 and an average speed of 5 give p = 0.1 + 0.3 + 0.1 = 0.5. The result
  // is a third of p plus a random part of it: about 0.417 for r = 0.5.
  CFixedPoint p = CFixedPoint::FromRaw(100);
  if (CLeader const* admiral = GetHighestCommander())
    p += CFixedPoint::FromRaw(100) * CFixedPoint(admiral->GetManuever());
  p += CFixedPoint::FromRaw(20) * m_Units.GetAverageSailSpeed();
  float const r = CRandom::GetNumber(RANDOM_NAVAL_POSITIONING);
  m_Positioning = p / CFixedPoint(3) + p * r;
}

void CNavalCombatant::DailyUpdate(CCombatant* enemy, CombatPhase phase)
{
  int const modifiers = GetTotalModifiers();
  CLeader const* admiral = GetHighestCommander();
  // Maneuver 3 raises the ceiling to 0.7. The daily step of 0.02 may pass it slightly, as from
  // 0.69 to 0.71, and a position already above it is not lowered.
  CFixedPoint ceiling = CFixedPoint::FromRaw(400);
  if (admiral != nullptr)
    ceiling += CFixedPoint::FromRaw(100) * CFixedPoint(admiral->GetManuever());
  if (m_Positioning < ceiling)
    m_Positioning += CFixedPoint::FromRaw(20);
  if (CRandom::IsLogging())
    Log(__FILE__, __LINE__, LogCategory::RANDOM) << "Positioning " << m_Positioning.ToText() << " vMin = "
                                                 << ceiling.ToText() << std::endl;
  // Filled in unit and ship order up to MAX_TARGETS; enemy ships beyond that are not drawn as new
  // targets.
  CSubUnit* table[MAX_TARGETS];
  int n = 0;
  for (CUnit const* unit : enemy->GetUnits())
    for (CSubUnit* ship : unit->GetSubUnits())
      if (n < MAX_TARGETS)
        table[n++] = ship;
  if (n == 0)
    return;
  // Positioning as a percentage: 0.45 gives 45 here and 9 tries at finding a good target below.
  int const position = (CFixedPoint(100) * m_Positioning).GetTruncated();
  int const tries = (m_Positioning * CFixedPoint(20)).GetTruncated();
  int const ownShips = m_Units.GetTotalSize();
  // The chance in 100, once aiming has failed, of turning on the own side: 10 without an admiral,
  // 7 with maneuver 3.
  int const confusion = 10 - (admiral != nullptr ? admiral->GetManuever() : 0);
  std::shared_ptr<CCombat> const combat = GetCombat();
  CTerrain const* terrain = combat != nullptr ? combat->GetTerrain() : nullptr;
  bool const shock = phase == PHASE_SHOCK;
  for (CUnit const* unit : m_Units)
    for (CSubUnit* ship : unit->GetSubUnits())
    {
      CSubUnit* target = ship->GetLastTarget();
      bool retarget = target == nullptr;
      // At position 12, draws of 13 to 19 make the ship pick again, 7 in 20. The draw is made only
      // below 20, so reordering these tests would shift the random numbers for all that follows.
      if (!retarget && position < 20 && Draw(20) > position)
        retarget = true;
      if (!retarget)
      {
        // A target of another country is kept while its unit is still on the enemy side. One of
        // the ship's own country is dropped on draws of 0 to 49, half the time.
        if (target->GetCountry().GetIndex() != ship->GetCountry().GetIndex())
          retarget = target->GetUnit() == nullptr || !enemy->GetUnits().Contains(target->GetUnit());
        else
          retarget = Draw(100) <= 49;
      }
      if (retarget)
      {
        target = nullptr;
        // Position 45 lets draws of 0 to 45 through, 46 in 100.
        if (Draw(100) <= position)
        {
          CFixedPoint best;
          // The ship's cannons are the same for each candidate, so the smallest hull drawn wins:
          // 20 cannons score 2 against hull 10 and 0.5 against hull 40. With no cannons or no
          // tries there is no target.
          CFixedPoint const cannons(ship->GetSubUnitType()->GetBaseCannons());
          for (int left = tries; left > 0; --left)
          {
            CSubUnit* candidate = table[Draw(n)];
            CFixedPoint const ratio = cannons / HullSize(candidate);
            if (ratio > best)
            {
              best = ratio;
              target = candidate;
            }
          }
        }
        else if (Draw(100) < confusion && ownShips > 0)
          target = OwnShip(m_Units, ship, Draw(ownShips));
      }
      if (target == nullptr)
      {
        // Clears the old target, so the ship neither fires today nor counts it as kept tomorrow.
        ship->SetLastTarget(nullptr);
        continue;
      }
      ship->SetLastTarget(target);
      int galley = 0;
      // Galleys gain 1 on an inland sea and lose 2 elsewhere, also when the terrain is unknown.
      if (ship->GetSubUnitType()->GetType() == SUBUNIT_GALLEY)
        galley = terrain != nullptr && terrain->IsInlandSea() ? 1 : -2;
      // With 20 cannons against hull 10, the damage figure is doubled before the weapon effect and
      // the factor of 4.
      CFixedPoint const morale = GetDamage(galley + modifiers + m_nDice) *
                                 CFixedPoint(ship->GetSubUnitType()->GetBaseCannons()) / HullSize(target) *
                                 ship->GetWeaponEffect(shock) * CFixedPoint(4);
      // Derived from the morale damage: a tenth of it, scaled by the firing ship's strength, which
      // morale damage itself ignores.
      CFixedPoint const strength = morale * CFixedPoint::FromRaw(100) * ship->GetStrength();
      target->TakeDamage(strength, morale);
    }
}

void CNavalCombatant::WriteMembers(CWriter& writer)
{
  CCombatant::WriteMembers(writer);
  writer.Write(KW_positioning, m_Positioning);
  // The targets, so that a loaded or joining machine keeps firing where the host does.
  for (CUnit const* unit : m_Units)
    for (CSubUnit const* ship : unit->GetSubUnits())
      if (CSubUnit const* target = ship->GetLastTarget())
      {
        // Saved as ids, since pointers mean nothing to the machine that reads them.
        CSavedTarget saved(ship->GetID(), target->GetID());
        writer.Write(KW_target, saved);
      }
}

void CNavalCombatant::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_positioning: reader.Read(m_Positioning); return;
  case KW_target:
  {
    CSavedTarget saved;
    reader.Read(saved);
    CSubUnit* ship = dynamic_cast<CSubUnit*>(CReferenceObject::GetObjectFromID(saved.GetShip(), CString()));
    CSubUnit* target = dynamic_cast<CSubUnit*>(CReferenceObject::GetObjectFromID(saved.GetTarget(), CString()));
    // The ship must belong to this side, so its units have to be known before the targets are
    // read. The target's side is not tested, as a ship may be firing on its own.
    if (ship != nullptr && target != nullptr && ship->GetUnit() != nullptr && m_Units.Contains(ship->GetUnit()))
      ship->SetLastTarget(target);
    return;
  }
  default: CCombatant::ReadMember(reader, token); return;
  }
}
