// A side of a land battle on its battlefield: the opening layout by quality (foot in the
// centre, horse on the flanks, a front as wide as the enemy can match), the daily refill from
// the back row and the reserve, the front row's strikes, and the saved rows.
#include <cstdlib>

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/writer.h"
#include "game/country/country.h"
#include "game/map/province.h"
#include "game/military/combatant.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/rules/terrain.h"
#include "game/state/airouter.h"
#include "game/state/gamestate.h"

namespace
{
// The quality a side sorts its sub-units by: the sum of the type's seven values, times morale,
// times strength.
CFixedPoint CombatScore(CSubUnit const* subUnit)
{
  CSubUnitDefinition const* type = subUnit->GetSubUnitType();
  CFixedPoint const sum(type->GetManeuver() + type->GetOffensiveMorale() + type->GetDefensiveMorale() +
                        type->GetOffensiveFire() + type->GetDefensiveFire() + type->GetOffensiveShock() +
                        type->GetDefensiveShock());
  // Being a product, the score halves with half the strength, and a sub-unit without morale or
  // strength sorts behind those with a positive score.
  return sum * subUnit->GetMorale() * subUnit->GetStrength();
}

// Best first, equal scores in the order they came.
void InsertByScore(CList<CSubUnit*>& list, CSubUnit* subUnit)
{
  CFixedPoint const score = CombatScore(subUnit);
  list.InsertSorted(subUnit, [score](CSubUnit* listed, CSubUnit*) { return CombatScore(listed) < score; });
}

// A saved sub-unit of one of the side's units; none for anything else, so that a row never
// holds a sub-unit the side does not let go of when its unit leaves.
CSubUnit* FindSideSubUnit(CID const& id, CUnitList const& units)
{
  // The cast turns an id that names another kind of object into null, just like an unknown id.
  CSubUnit* subUnit = dynamic_cast<CSubUnit*>(CReferenceObject::GetObjectFromID(id, CString()));
  return subUnit != nullptr && subUnit->GetUnit() != nullptr && units.Contains(subUnit->GetUnit()) ? subUnit : nullptr;
}

// A saved sub-unit id written as a block of its own, under a slot number.
class CSavedId : public CPersistent
{
public:
  explicit CSavedId(CID id) : m_ID(id) {}
  void WriteMembers(CWriter& writer) override
  {
    writer.Write(KW_id, static_cast<int>(m_ID.GetNumber()));
    writer.Write(KW_idtype, static_cast<int>(m_ID.GetType()));
  }

private:
  CID m_ID;
};

// Reads "slot = id" pairs into a row; slots outside 0 .. 30 and unknown ids are skipped.
class CRowReader : public CPersistent
{
public:
  // The row is written in place, so it must have LAST_SLOT + 1 entries and outlive the reader, as
  // must the unit list.
  CRowReader(CSubUnit** row, CUnitList const& units) : m_pRow(row), m_Units(units) {}
  void ReadMember(CReader& reader, int) override
  {
    // The key's text is gone once the value is read.
    char const* key = reader.GetKey().GetString();
    char* end = nullptr;
    // A missing key gives -1. The whole key has to be a number: "12" passes, while "12a" and an
    // empty key do not.
    long const slot = key != nullptr ? std::strtol(key, &end, 10) : -1;
    bool const number = end != key && end != nullptr && *end == 0;
    CID id;
    // Read before the slot is judged, so that a refused pair is still consumed and the reader
    // stands at the next one.
    reader.Read(id);
    if (!number || slot < 0 || slot > CLandCombatant::LAST_SLOT)
      return;
    if (CSubUnit* subUnit = FindSideSubUnit(id, m_Units))
      m_pRow[slot] = subUnit;
  }

private:
  CSubUnit** m_pRow;
  CUnitList const& m_Units;
};

// Writes occupied slots only, each under its own number, so the gaps in the line survive saving.
void WriteRow(CWriter& writer, int key, CSubUnit* const* row)
{
  writer.WriteLabel(key);
  writer.WriteStartList();
  for (int slot = 0; slot <= CLandCombatant::LAST_SLOT; ++slot)
    if (row[slot] != nullptr)
    {
      CSavedId id(row[slot]->GetID());
      writer.Write(CString(slot), &id);
    }
  writer.WriteEndList();
}
} // namespace

CLandCombatant::CLandCombatant(std::weak_ptr<CCombat> combat, CombatType kind, bool attacker)
    : CCombatant(std::move(combat), kind, attacker), m_Front{}, m_Back{}, m_bArranged(false)
{
}

// Counts places from the centre outwards, alternating sides: 0, 1, 2, 3, 4 become slots 16, 15,
// 17, 14, 18. Filling in this order puts the best sub-units in the middle.
int CLandCombatant::Position(int i)
{
  int const step = (i + 1) / 2;
  return i % 2 == 0 ? 16 + step : 16 - step;
}

// Null once the combat is gone, so callers must test the result.
CProvince* CLandCombatant::Location() const
{
  std::shared_ptr<CCombat> const combat = GetCombat();
  return combat != nullptr ? combat->GetLocation() : nullptr;
}

// Call it after the change with the controller read before it. Outside a siege, or when the
// controller is the same, the allied areas are not rebuilt.
void CLandCombatant::NotifyAreaController(CProvince* province, CCountryTag const& before) const
{
  if (m_eKind != COMBAT_SIEGE || province == nullptr)
    return;
  CCountryTag const now = province->GetAreaController();
  if (now.GetIndex() == before.GetIndex())
    return;
  COwnerArea::NotifyControllerChanged(province, now, before);
  CAlliedArea::RebuildAlliedAreas();
}

void CLandCombatant::AddUnit(CUnit* unit)
{
  CProvince* province = Location();
  // Has to be read before the base class adds the unit, since that may change who controls the
  // area.
  CCountryTag const before = province != nullptr ? province->GetAreaController() : CCountryTag();
  CCombatant::AddUnit(unit);
  if (m_eKind == COMBAT_SIEGE)
  {
    NotifyAreaController(province, before);
    return;
  }
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  // ReadMember sets m_bArranged too, so the flag alone does not mean a late arrival. Before the
  // game has started, an added unit is kept out of the reserve, as its sub-units may have saved
  // places.
  bool const late = m_bArranged && state != nullptr && state->HasGameStarted();
  for (CSubUnit* subUnit : unit->GetSubUnits())
  {
    m_TotalSize[subUnit->GetSubUnitType()->GetType()] += subUnit->GetStrength() * subUnit->GetSizeModifier();
    // Late arrivals enter the fight through the reserve.
    if (late && !m_Reserve.Contains(subUnit))
      m_Reserve.Append(subUnit);
  }
}

void CLandCombatant::RemoveUnit(CUnit* unit, bool retreat)
{
  CProvince* province = Location();
  CCountryTag const before = province != nullptr ? province->GetAreaController() : CCountryTag();
  CCombatant::RemoveUnit(unit, retreat);
  // The rows hold bare pointers, so every slot of the leaving unit is emptied. The unit must still
  // have its sub-units at this point, as they are what the rows and the reserve are searched for.
  for (int slot = 0; slot < SLOTS; ++slot)
  {
    if (m_Front[slot] != nullptr && unit->IsSubUnit(m_Front[slot]))
      m_Front[slot] = nullptr;
    if (m_Back[slot] != nullptr && unit->IsSubUnit(m_Back[slot]))
      m_Back[slot] = nullptr;
  }
  for (CSubUnit* subUnit : unit->GetSubUnits())
    m_Reserve.Remove(subUnit);
  NotifyAreaController(province, before);
}

// Must run before the sub-unit is freed; otherwise the rows or the reserve would keep a dangling
// pointer.
void CLandCombatant::OnDelete(CSubUnit* subUnit)
{
  m_Reserve.Remove(subUnit);
  EmptySlotsOf(subUnit);
}

void CLandCombatant::EmptySlotsOf(CSubUnit* subUnit)
{
  for (int slot = 0; slot < SLOTS; ++slot)
  {
    if (m_Front[slot] == subUnit)
      m_Front[slot] = nullptr;
    if (m_Back[slot] == subUnit)
      m_Back[slot] = nullptr;
  }
}

void CLandCombatant::ArrangeBattlefield(CCombatant const* enemy)
{
  // The layout is made once. A side loaded with saved rows or reserves counts as arranged and
  // keeps them.
  if (m_bArranged)
    return;
  m_bArranged = true;
  CList<CSubUnit*> foot;
  CList<CSubUnit*> horse;
  // Only cavalry goes to the horse; artillery is sorted in with the foot.
  for (CUnit const* unit : m_Units)
    for (CSubUnit* subUnit : unit->GetSubUnits())
      InsertByScore(subUnit->GetSubUnitType()->GetType() == SUBUNIT_CAVALRY ? horse : foot, subUnit);
  int const n1 = foot.GetSize();
  int const n2 = horse.GetSize();
  // The number of front places for foot. On a crowded field 25 foot get 16 places and 11 get 10,
  // as the halving rounds down to even. An enemy with 8 regiments then narrows either to 8.
  int width = n1;
  // A crowded field keeps an even front of at most 16 foot, so at least 14 places stay for horse.
  if (n1 + n2 > POSITIONS)
    width = 2 * ((n1 < 16 ? n1 : 16) / 2);
  int const enemyRegiments = enemy->GetUnits().GetTotalNumOfRegiments();
  if (enemyRegiments < width)
    width = enemyRegiments;
  // With a width of 8, foot 0 to 7 stand in front, 8 to 15 directly behind them, and the rest wait
  // in the reserve.
  int i = 0;
  for (CSubUnit* subUnit : foot)
  {
    if (i < width)
      m_Front[Position(i)] = subUnit;
    else if (i < 2 * width)
      m_Back[Position(i - width)] = subUnit;
    else
      m_Reserve.Append(subUnit);
    ++i;
  }
  // Horse begins where the foot ends, so it takes the flanks.
  int j = width;
  // Chosen so that k equals width just when j reaches POSITIONS: the back row's horse also starts
  // outside the foot. With 30 positions and a width of 16, k runs from 2 to 16 while 14 horse fill
  // the front. Before that k may be negative, but it is not used.
  int k = 2 * width - POSITIONS;
  for (CSubUnit* subUnit : horse)
  {
    if (j < POSITIONS)
      m_Front[Position(j)] = subUnit;
    else if (k < POSITIONS)
      m_Back[Position(k)] = subUnit;
    else
      m_Reserve.Append(subUnit);
    ++j;
    ++k;
  }
}

// Takes the first that can fight, so the order of the reserve is the order of choice: the opening
// layout appends foot before horse, each best first. The sub-unit stays in the reserve until the
// caller removes it.
CSubUnit* CLandCombatant::GetBestReserve() const
{
  for (CSubUnit* subUnit : m_Reserve)
    if (subUnit->CanFight())
      return subUnit;
  return nullptr;
}

// Goes from the centre outwards and puts a reserve into the back row at each slot the test
// accepts. The best reserve is asked for again each time, because the one before has left the
// list.
template <class Test>
void CLandCombatant::FillBackFromReserve(Test test)
{
  for (int i = 0; i < POSITIONS; ++i)
  {
    CSubUnit* best = GetBestReserve();
    if (best == nullptr)
      return;
    int const p = Position(i);
    if (!test(p))
      continue;
    m_Reserve.Remove(best);
    m_Back[p] = best;
  }
}

void CLandCombatant::FillEmpty(CCombatant const* enemy)
{
  for (int i = 0; i < POSITIONS; ++i)
  {
    int const p = Position(i);
    // A front sub-unit that can no longer fight goes back to the reserve, where GetBestReserve
    // passes over it until it can fight again.
    if (m_Front[p] != nullptr && !m_Front[p]->CanFight())
    {
      m_Reserve.Append(m_Front[p]);
      m_Front[p] = nullptr;
    }
    CSubUnit* const behind = m_Back[p];
    if (behind == nullptr)
      continue;
    // The sub-unit behind steps up into its own column first, then into a gap at the next higher
    // slot, then the next lower one.
    int target = -1;
    if (m_Front[p] == nullptr)
      target = p;
    else if (p + 1 < POSITIONS && m_Front[p + 1] == nullptr)
      target = p + 1;
    else if (p - 1 >= 0 && m_Front[p - 1] == nullptr)
      target = p - 1;
    if (target >= 0)
    {
      m_Front[target] = behind;
      m_Back[p] = nullptr;
    }
  }
  CLandCombatant const* other = dynamic_cast<CLandCombatant const*>(enemy);
  // The reserve is spent by need: first empty columns that face an enemy, then other empty
  // columns, then places behind a filled front. Those placed here reach the front at the next call
  // at the earliest.
  FillBackFromReserve([&](int p) {
    return m_Back[p] == nullptr && m_Front[p] == nullptr && other != nullptr && other->GetFrontLine(p) != nullptr;
  });
  FillBackFromReserve([&](int p) { return m_Back[p] == nullptr && m_Front[p] == nullptr; });
  FillBackFromReserve([&](int p) { return m_Back[p] == nullptr; });
  // The front closes towards the centre.
  for (int s = 1; s <= 14; ++s)
    if (m_Front[s] == nullptr && m_Front[s - 1] != nullptr)
    {
      m_Front[s] = m_Front[s - 1];
      m_Front[s - 1] = nullptr;
    }
  // Here the same upward walk pulls the whole wing in by one: with 18 empty and 19 to 21 filled,
  // they end at 18 to 20.
  for (int s = 15; s <= 28; ++s)
    if (m_Front[s] == nullptr && m_Front[s + 1] != nullptr)
    {
      m_Front[s] = m_Front[s + 1];
      m_Front[s + 1] = nullptr;
    }
}

// The enemy straight ahead comes first. After that the lowest slot within reach wins, not the
// nearest: from 16 with reach 2, slot 14 is tried before 15. Near the ends this asks for slots
// outside the row, which GetFrontLine has to bear.
CSubUnit* CLandCombatant::GetEnemy(CLandCombatant const* enemy, int slot, int reach) const
{
  if (CSubUnit* facing = enemy->GetFrontLine(slot); facing != nullptr && facing->CanFight())
    return facing;
  for (int s = slot - reach; s <= slot + reach; ++s)
    if (CSubUnit* target = enemy->GetFrontLine(s); target != nullptr && target->CanFight())
      return target;
  return nullptr;
}

void CLandCombatant::DailyUpdate(CCombatant* enemy, CombatPhase phase)
{
  // Gaps are closed before the strikes, since only the front row strikes.
  FillEmpty(enemy);
  CLandCombatant const* other = dynamic_cast<CLandCombatant const*>(enemy);
  if (other == nullptr)
    return;
  int const modifiers = GetTotalModifiers();
  bool const shock = phase == PHASE_SHOCK;
  std::shared_ptr<CCombat> const combat = GetCombat();
  CTerrain const* terrain = combat != nullptr ? combat->GetTerrain() : nullptr;
  int const terrainDefence = terrain != nullptr ? terrain->GetDefender() : 0;
  CFixedPoint const strikeFactor = CFixedPoint::FromRaw(70);
  for (int i = 0; i < POSITIONS; ++i)
  {
    CSubUnit* striker = m_Front[Position(i)];
    if (striker == nullptr)
      continue;
    CSubUnitDefinition const* own = striker->GetSubUnitType();
    // The striker's maneuver is its reach to the sides. The target is looked up anew for each
    // striker, so one that earlier strikes have left unable to fight is passed over.
    CSubUnit* target = GetEnemy(other, Position(i), own->GetManeuver());
    if (target == nullptr)
    {
      striker->SetLastTarget(nullptr);
      continue;
    }
    CSubUnitDefinition const* their = target->GetSubUnitType();
    // Modifiers 1, offence 3 and defence 2 make 2; with a die of 6 the strength damage is looked
    // up at 8. Defending terrain lowers this for cavalry only, on either side of the battle.
    int roll = modifiers + (shock ? own->GetOffensiveShock() - their->GetDefensiveShock()
                                  : own->GetOffensiveFire() - their->GetDefensiveFire());
    if (own->GetType() == SUBUNIT_CAVALRY && terrainDefence != 0)
      roll -= terrainDefence;
    CCountry const* country = striker->GetCountry().GetCountry();
    // A sub-unit whose tag leads to no country fights with a neutral factor of 1.
    CFixedPoint const discipline = country != nullptr ? country->GetDiscipline() : CFixedPoint(1);
    CFixedPoint const weapon = striker->GetWeaponEffect(shock);
    CFixedPoint const strength = GetDamage(roll + m_nDice) * weapon * strikeFactor * striker->GetStrength() * discipline;
    // Morale damage has its own roll, without modifiers or terrain, and is not scaled by the
    // striker's strength or discipline.
    CFixedPoint const morale =
        GetDamage(own->GetOffensiveMorale() + m_nDice - their->GetDefensiveMorale()) * weapon;
    striker->SetLastTarget(target);
    target->TakeDamage(strength, morale);
  }
}

bool CLandCombatant::WillLose() const
{
  if (m_eKind != COMBAT_LAND)
    return CCombatant::WillLose();
  if (m_Units.GetTotalStrength() < CFixedPoint::FromRaw(10))
    return true;
  // Only the front row counts: morale of 0.5, 0.1 and 0.1 averages 0.233, below 0.25, and the side
  // loses whatever its reserve. An empty front loses before the division, so the side must be
  // arranged before this is asked.
  int count = 0;
  CFixedPoint morale;
  for (int slot = 0; slot <= LAST_SLOT; ++slot)
    if (m_Front[slot] != nullptr)
    {
      ++count;
      morale += m_Front[slot]->GetMorale();
    }
  return count == 0 || morale / CFixedPoint(count) < CFixedPoint::FromRaw(250);
}

void CLandCombatant::WriteMembers(CWriter& writer)
{
  // The base members go first, because ReadMember accepts only sub-units of units already in
  // m_Units.
  CCombatant::WriteMembers(writer);
  WriteRow(writer, KW_front, m_Front);
  WriteRow(writer, KW_back, m_Back);
  // Written in list order, which GetBestReserve depends on after loading.
  for (CSubUnit* subUnit : m_Reserve)
    writer.Write(KW_reserves, subUnit->GetID());
}

void CLandCombatant::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_front:
  case KW_back:
  {
    // Keeps ArrangeBattlefield from laying out the loaded side again over its saved rows.
    m_bArranged = true;
    CRowReader row(token == KW_front ? m_Front : m_Back, m_Units);
    reader.Read(row);
    return;
  }
  case KW_reserves:
  {
    m_bArranged = true;
    CID id;
    reader.Read(id);
    // A sub-unit listed twice is taken once, so it cannot be sent into two slots.
    if (CSubUnit* subUnit = FindSideSubUnit(id, m_Units); subUnit != nullptr && !m_Reserve.Contains(subUnit))
      m_Reserve.Append(subUnit);
    return;
  }
  default:
    CCombatant::ReadMember(reader, token);
    return;
  }
}
