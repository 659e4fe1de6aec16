// The side of a combat: units joining and leaving, the participating countries, the commander,
// tradition and prestige of an outcome, and the saved form of the side.
#include "game/military/combatant.h"

#include <unordered_map>

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/writer.h"
#include "game/country/country.h"
#include "game/country/leader.h"
#include "game/military/combat.h"
#include "game/military/subunit.h"
#include "game/rules/gamelog.h"
#include "game/military/unit.h"
#include "game/rules/modifier.h"
#include "game/state/gamestate.h"

namespace
{
// The total sizes in their written order, with their keys.
struct STypeKey
{
  int keyword;
  SubUnitType type;
};
// Both directions of the save use this table: WriteMembers walks it for the order of the keys, and
// ReadMember looks a token up in it. A new SubUnitType needs a row here; without one the array is
// padded with a zeroed entry and still compiles.
constexpr STypeKey TYPE_KEYS[SUBUNIT_TYPE_COUNT] = {
    {KW_cavalry, SUBUNIT_CAVALRY},   {KW_galley, SUBUNIT_GALLEY},       {KW_light_ship, SUBUNIT_LIGHT_SHIP},
    {KW_big_ship, SUBUNIT_BIG_SHIP}, {KW_artillery, SUBUNIT_ARTILLERY}, {KW_infantry, SUBUNIT_INFANTRY},
    {KW_transport, SUBUNIT_TRANSPORT}};

// An empty link matches nothing, not even an empty combat. So a side whose combat is already gone
// does not mistake units without a combat for its own.
bool SameCombat(std::shared_ptr<CCombat> const& link, std::shared_ptr<CCombat> const& combat)
{
  return link != nullptr && link == combat;
}

// How many sides of the process list each unit (twice on one side counts twice): a unit that
// goes asks it before every combat is searched for it.
std::unordered_map<CUnit const*, int>& SideListings()
{
  // The map is created on first use and never freed, so a side destroyed during program shutdown
  // can still reach it.
  static auto* listings = new std::unordered_map<CUnit const*, int>();
  return *listings;
}

// Only the sign of the change counts: a positive one adds a listing, anything else takes one back.
// The entry goes when its count reaches 0, because MayListUnit asks only whether there is an
// entry. The pointer is a key and is not followed here.
void CountListing(CUnit const* unit, int change)
{
  auto& listings = SideListings();
  if (change > 0)
  {
    ++listings[unit];
    return;
  }
  if (auto const found = listings.find(unit); found != listings.end() && --found->second <= 0)
    listings.erase(found);
}
} // namespace

// The combat is held weakly, so GetCombat gives null once the combat has been destroyed.
CCombatant::CCombatant(std::weak_ptr<CCombat> combat, CombatType kind, bool attacker)
    : m_bAttacker(attacker), m_Combat(std::move(combat)), m_eKind(kind), m_nDice(0), m_bOverRun(false)
{
}

// Gives back the listings of the units still on the side; the units themselves are not touched.
CCombatant::~CCombatant()
{
  for (CUnit const* unit : m_Units)
    CountListing(unit, -1);
}

bool CCombatant::MayListUnit(CUnit const* unit)
{
  return SideListings().count(unit) != 0;
}

// The unit is appended without a test for duplicates, so callers check first, as ReadMember does.
// Old targets are cleared to keep aims from an earlier fight out of this one. Its country joins
// the participants only if no entry has the same index.
void CCombatant::AddUnit(CUnit* unit)
{
  for (CSubUnit* subUnit : unit->GetSubUnits())
    subUnit->SetLastTarget(nullptr);
  m_Units.Append(unit);
  CountListing(unit, 1);
  for (CCountryTag const& tag : m_Participants)
    if (tag.GetIndex() == unit->GetCountry().GetIndex())
      return;
  m_Participants.Append(unit->GetCountry());
}

bool CCombatant::HasParticipant(CCountryTag const& tag) const
{
  for (CCountryTag const& listed : m_Participants)
    if (listed.GetIndex() == tag.GetIndex())
      return true;
  return false;
}

// The listing count drops only when the unit really was on the side, which keeps it in step with
// m_Units. The unit's own link to the combat is left to the caller.
void CCombatant::RemoveUnit(CUnit* unit, bool)
{
  if (m_Units.Remove(unit))
    CountListing(unit, -1);
  RebuildParticipants();
}

// Built anew from the units, since a country stays as long as another of its units does. The order
// follows the units: with units of A, B and A the list is A, B, and after the first unit leaves it
// is B, A. The head matters, as the overrun test compares the technology of the first countries.
void CCombatant::RebuildParticipants()
{
  m_Participants.RemoveAll();
  for (CUnit const* unit : m_Units)
  {
    bool listed = false;
    for (CCountryTag const& tag : m_Participants)
      listed = listed || tag.GetIndex() == unit->GetCountry().GetIndex();
    if (!listed)
      m_Participants.Append(unit->GetCountry());
  }
}

void CCombatant::RemoveAll()
{
  std::shared_ptr<CCombat> const combat = GetCombat();
  for (CUnit* unit : m_Units)
  {
    // A unit may be bound to another combat by now, so only a link to this one is cut. OnCombatEnd
    // is called for a battle link, not for a siege link.
    if (SameCombat(unit->GetCombat(), combat))
    {
      unit->ResetCombat();
      unit->OnCombatEnd();
    }
    else if (SameCombat(unit->GetSiege(), combat))
      unit->ResetSiege();
  }
  // The counts go down before the list is emptied, because the list is the record of what was
  // counted.
  for (CUnit const* unit : m_Units)
    CountListing(unit, -1);
  m_Units.RemoveAll();
}

void CCombatant::KillAll()
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  // Deleting a unit changes m_Units, so the loop takes the head afresh each time instead of
  // iterating.
  while (!m_Units.IsEmpty())
  {
    CUnit* unit = m_Units.GetHeadData();
    state.DeleteUnit(unit);
    // The deletion takes the unit out of its combat; one that was no longer bound leaves here.
    if (!m_Units.IsEmpty() && m_Units.GetHeadData() == unit)
    {
      m_Units.RemoveHead();
      CountListing(unit, -1);
    }
  }
}

CLeader const* CCombatant::GetHighestCommander() const
{
  for (CUnit const* unit : m_Units)
    if (unit->HasLeader())
      return unit->GetLeader();
  return nullptr;
}

// Every participating country gets the full amount; it is not shared out. Anything but a naval
// combat, a siege included, counts for the army.
void CCombatant::GainTradition(CFixedPoint amount, CombatType type)
{
  for (CCountryTag const& tag : m_Participants)
    if (CCountry* country = tag.GetCountry())
    {
      if (type == COMBAT_NAVAL)
        country->AddNavyTradition(amount);
      else
        country->AddArmyTradition(amount);
    }
}

void CCombatant::GainPrestige(CFixedPoint amount, CombatType type)
{
  for (CCountryTag const& tag : m_Participants)
    if (CCountry* country = tag.GetCountry())
    {
      // The bonus is a fraction added to 1: an amount of 2 with a bonus of 0.25 gives 2.5.
      CFixedPoint const bonus =
          country->GetGlobalModifier().GetValue(type == COMBAT_NAVAL ? MT_prestige_from_naval : MT_prestige_from_land);
      country->AddPrestige(amount * (CFixedPoint(1) + bonus));
    }
}

// ---- persistence

void CCombatant::WriteMembers(CWriter& writer)
{
  writer.Write(KW_dice, m_nDice);
  for (CUnit* unit : m_Units)
    writer.Write(KW_unit, unit->GetID());
  writer.Write(KW_losses, m_Losses);
  for (STypeKey const& key : TYPE_KEYS)
    if (m_TotalSize[key.type] > CFixedPoint(0))
      writer.Write(key.keyword, m_TotalSize[key.type]);
}

void CCombatant::ReadMember(CReader& reader, int token)
{
  for (STypeKey const& key : TYPE_KEYS)
    if (key.keyword == token)
    {
      CFixedPoint total;
      reader.Read(total);
      // Only the whole part is kept: a saved 12.75 becomes 12.
      m_TotalSize[key.type] = CFixedPoint(total.GetTruncated());
      return;
    }
  switch (token)
  {
  case KW_dice:
    reader.Read(m_nDice);
    // Held to the range of a die, 0 to 9: a saved 12 becomes 9 and a saved -3 becomes 0.
    if (m_nDice < 0 || m_nDice > 9)
      m_nDice = m_nDice < 0 ? 0 : 9;
    return;
  case KW_unit:
  {
    CID id;
    reader.Read(id);
    // A unit that is gone, or one already on a side, is skipped with a log line.
    CUnit* unit = dynamic_cast<CUnit*>(CReferenceObject::GetObjectFromID(id, CString()));
    // An id that belongs to some other kind of object also ends up null through the cast. AddUnit
    // is virtual, so a land or naval side runs its own version here.
    if (unit != nullptr && !m_Units.Contains(unit))
    {
      AddUnit(unit);
      return;
    }
    Log(__FILE__, __LINE__, LOG_ERROR) << "A saved " << CombatKindName(m_eKind) << " names unit " << id.GetNumber()
                                       << (unit == nullptr ? ", which does not exist" : " twice")
                                       << "; dropped from its side, in " << reader.GetFileName() << " # "
                                       << reader.GetLineNumber() << std::endl;
    return;
  }
  case KW_losses: reader.Read(m_Losses); return;
  default: CPersistent::ReadMember(reader, token); return;
  }
}
