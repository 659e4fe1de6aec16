// The combat manager: who fights whom when a unit enters a province, the daily advance of
// every combat in list order, the end of a combat and the re-examination of the units it
// leaves, the review after a change of war status, and the saved combats.
#include "game/military/combatmanager.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/random.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "game/country/country.h"
#include "game/map/province.h"
#include "game/military/combatcalls.h"
#include "game/messages/messagehandler.h"
#include "game/military/combat.h"
#include "game/military/combatant.h"
#include "game/military/quietarrival.h"
#include "game/military/siegecombat.h"
#include "game/military/unit.h"
#include "game/rules/gamelog.h"
#include "game/state/gamestate.h"
#include "game/state/opponentstats.h"

namespace
{
// Keeps the list of running combats and decides what a unit meets in a province. An arriving unit
// first tries to join a combat there, then looks for an opponent or a fort, and if it finds
// neither may take the province. Each day the listed combats advance; one that ends leaves the
// list, and the units still in its province are treated as new arrivals, which can start the next
// combat at once. Lists may therefore change during a walk, so loops that start or end combats use
// copies, search again or lock the list.
void Trace(CString const& text)
{
  if (CRandom::IsLogging())
    Log(__FILE__, __LINE__, LogCategory::RANDOM) << text << std::endl;
}

// Several units can lead to the same combat, which must be listed once; an empty pointer is
// ignored.
void AddOnce(CCombatList& list, std::shared_ptr<CCombat> const& combat)
{
  if (combat != nullptr && !list.Contains(combat))
    list.Append(combat);
}

// The player hears of a province of his taken by another.
void TellProvinceLost(CProvince& province, CCountryTag const& before)
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  if (state == nullptr)
    return;
  CCountryTag const& player = state->GetPlayer();
  CCountryTag const& now = province.GetController();
  CCountry* country = player.IsCountry() ? player.GetCountry() : nullptr;
  // Told only when the player owns the province and its controller really changed to someone else.
  // A province passing from one occupier to another is told as well; one that stays with its
  // controller is not.
  if (country == nullptr || province.GetOwner().GetIndex() != player.GetIndex() ||
      now.GetIndex() == player.GetIndex() || now.GetIndex() == before.GetIndex())
    return;
  CList<CMessageValue> values = country->GetStandardMessageList();
  values.Append(CMessageValue("MESSENGER", CMessageHandler::GetLocalizedTitle("MESSAGE_HEAD_MARS")));
  values.Append(CMessageValue("PROV", province.GetName()));
  values.Append(CMessageValue("COUNTRY", now.GetName()));
  CMessageHandler* handler = CMessageHandler::AccessInstance();
  handler->DoMessage(CMessage(handler->GetMessageType("PROVINCELOST"), values, now, &province, now), handler,
                     &CMessageHandler::ZoomToProvince);
}

// The quiet arrival of any unit, in a battle or not. The unit's own InCombat: no kind of unit
// answers it otherwise.
bool ArrivalChangesNothing(CUnit const& unit, CProvince const& province)
{
  return !unit.CUnit::InCombat() && QuietArrivalOutOfCombat(unit, province);
}
} // namespace

// Null as long as there is no game state, so callers test the result.
CCombatManager* GetCombatManager()
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  return state != nullptr ? &state->GetCombatManager() : nullptr;
}

void CombatNewUnitArrived(CUnit* unit, CProvince* province)
{
  // Nearly every call is a unit standing still where nothing changes: that answer needs no
  // manager, and the manager would only ask the same.
  if (unit != nullptr && province != nullptr && province->GetID() != 0 && ArrivalChangesNothing(*unit, *province))
    return;
  if (CCombatManager* manager = GetCombatManager())
    manager->NewUnitArrived(unit, province);
}

CCombatList::~CCombatList()
{
  if (m_bOwnership)
    while (!IsEmpty())
    {
      // The local pointer keeps the combat alive after it leaves the list, until OnEnd has
      // returned.
      std::shared_ptr<CCombat> const combat = GetHeadData();
      RemoveHead();
      combat->OnEnd();
    }
  RemoveAll();
}

CCombatManager::~CCombatManager()
{
  Clear();
}

// Drops the combats without calling OnEnd. The destructor runs this before the list's own
// destructor, which then has nothing left to end.
void CCombatManager::Clear()
{
  m_Combats.RemoveAll();
}

// An unknown kind gives null. ReadMember relies on that for tokens that name no combat, and
// CreateCombat gives up on it.
std::shared_ptr<CCombat> CCombatManager::MakeCombat(int kind)
{
  switch (kind)
  {
  case COMBAT_LAND: return std::make_shared<CLandCombat>();
  case COMBAT_NAVAL: return std::make_shared<CNavalCombat>();
  case COMBAT_SIEGE: return std::make_shared<CSiegeCombat>();
  default: return nullptr;
  }
}

// Finds the shared pointer that already owns the combat. Wrapping the raw pointer in a new one
// would make a second owner and destroy the combat twice.
std::shared_ptr<CCombat> CCombatManager::GetCombatPointer(CCombat const* combat) const
{
  for (std::shared_ptr<CCombat> const& listed : m_Combats)
    if (listed.get() == combat)
      return listed;
  return nullptr;
}

void CCombatManager::NewUnitArrived(CUnit* unit, CProvince* province)
{
  // The same test as in CombatNewUnitArrived, needed again because EndCombat and
  // DiplomaticRelationChanged call this method directly.
  if (unit == nullptr || province == nullptr || province->GetID() == 0 || ArrivalChangesNothing(*unit, *province))
    return;
  // An army aboard a moving transport takes no part in what happens in the province.
  if (CArmy const* army = unit->GetArmy(); army != nullptr && army->IsLoaded() && army->GetLoadedOn()->IsMoving())
    return;
  // The old battle is left first, since a unit still in combat would not look for a fight below.
  if (std::shared_ptr<CCombat> const combat = unit->GetCombat())
    combat->Remove(unit, false);
  // Joining comes before picking a fight, so a battle already under way takes the unit in before a
  // new one is considered.
  TryToJoinCombat(province, unit);
  if (!unit->InCombat())
    TryToPickAFight(province, unit);
  if (unit->InCombat() || unit->IsExiled() || !province->IsLand() || unit->IsRetreating() || !unit->IsArmy())
    return;
  // An army standing where its own country holds the province takes nothing (natives and
  // rebels have their own rules there): the fort need not be read.
  CCountryTag const& occupier = unit->GetCountry();
  if (occupier.GetIndex() == province->GetController().GetIndex() && std::strncmp(occupier.GetTag(), "NAT", 3) != 0 &&
      std::strncmp(occupier.GetTag(), "REB", 3) != 0)
    return;
  // A province with a fort is not taken by walking in; TryToSiege deals with it.
  if (province->GetFortLevel() != 0)
    return;
  // A copy and not a reference, because the next call may change the controller and the old one is
  // needed for the message.
  CCountryTag const before = province->GetController();
  province->SetBestOccupier(unit->GetCountry());
  TellProvinceLost(*province, before);
}

// Gives the kind of combat joined, or 0 for none. The battle is asked before the siege.
int CCombatManager::TryToJoinCombat(CProvince* province, CUnit* unit)
{
  if (std::shared_ptr<CCombat> const battle = province->GetCombat(); battle != nullptr && battle->TryToJoin(unit))
    return battle->GetCombatType();
  if (std::shared_ptr<CCombat> const siege = province->GetSiege(); siege != nullptr && siege->TryToJoin(unit))
    return COMBAT_SIEGE;
  return 0;
}

// Gives the kind of combat found, or 0. The kind also comes back when the province already has a
// battle and nothing is created, so a result other than 0 does not prove that the unit is
// fighting.
int CCombatManager::TryToPickAFight(CProvince* province, CUnit* unit)
{
  if (unit->InCombat())
    return 0;
  if (CRandom::IsLogging())
  {
    Trace(CString("Unit ") + CString(static_cast<int>(unit->GetID().GetNumber())) + " pick fight");
    Trace(CString("Has subunits ") + CString(unit->GetNumSubUnits()));
    Trace(CString("Str ") + unit->GetTotalStrength().ToText());
  }
  CUnit* opponent = nullptr;
  // A unit standing where it is listed, alone, has nobody to fight: the list is not walked.
  bool const alone = unit->GetLocation() == province && province->GetUnits().GetSize() == 1;
  if (!alone)
    for (CUnit* other : province->GetUnits())
      if (unit->IsValidOpponent(other))
      {
        Trace("Valid opponent ");
        opponent = other;
        break;
      }
  // With an opponent the province decides between land and naval battle; without one the kind is
  // replaced by the answer of TryToSiege.
  int kind = province->IsLand() ? COMBAT_LAND : COMBAT_NAVAL;
  if (opponent != nullptr)
    Trace(province->IsLand() ? "Land Intercept" : "Naval Intercept");
  else
  {
    // A unit already in a siege needs no second one. The test stands in this branch so that a
    // besieger can still be drawn into battle by an opponent.
    if (unit->InSiege())
      return 0;
    kind = TryToSiege(province, unit);
    if (kind == 0)
      return 0;
  }
  Trace("COMBAT");
  if (province->HasCombat())
    return kind;
  Trace("Create COMBAT");
  CreateCombat(province, kind, unit, opponent);
  return kind;
}

int CCombatManager::TryToSiege(CProvince* province, CUnit* unit)
{
  // Every test only reads: the cheap ones go first (most standing armies stand in their own
  // provinces), the unit's strength, summed over its regiments, last.
  if (province->HasCombat() || !unit->IsArmy() || unit->IsExiled() || unit->IsMoving())
    return 0;
  CCountryTag const& controller = province->GetController();
  if (unit->GetCountry().GetIndex() == controller.GetIndex())
    return 0;
  // A controller without a country cannot be besieged. The holder must count the unit's country as
  // an enemy, and a fort level of 0 leaves nothing to besiege.
  CCountry const* holder = controller.GetCountry();
  if (holder == nullptr || !holder->IsEnemy(unit->GetCountry()) || province->GetFortLevel() <= 0 || !unit->CanSiege())
    return 0;
  Trace("Siege it is");
  return COMBAT_SIEGE;
}

// For a siege started by TryToPickAFight the defender is null, as no opposing unit was found.
std::shared_ptr<CCombat> CCombatManager::CreateCombat(CProvince* province, int kind, CUnit* attacker, CUnit* defender)
{
  std::shared_ptr<CCombat> combat = MakeCombat(kind);
  // Tested before the list is touched, so a failed call leaves no half-made combat behind.
  if (combat == nullptr || province == nullptr || attacker == nullptr)
    return nullptr;
  // The sides find their combat through the list.
  m_Combats.Append(combat);
  // The sides have to exist before units can be added to them.
  combat->CreateCombatants();
  combat->SetLocation(province);
  combat->AddAttacker(attacker);
  combat->AddDefender(defender);
  // Units are offered a place from a copy, so a change to the province's list while they join
  // cannot disturb the loop.
  std::vector<CUnit*> present;
  for (CUnit* unit : province->GetUnits())
    present.push_back(unit);
  for (CUnit* unit : present)
    if (unit != attacker && unit != defender)
      combat->TryToJoin(unit);
  combat->OnStart();
  // Counted once per battle, even when both sides are computer opponents; sieges are left out.
  if (kind != COMBAT_SIEGE && (COpponentStats::IsComputer(attacker->GetCountry()) ||
                               (defender != nullptr && COpponentStats::IsComputer(defender->GetCountry()))))
    ++COpponentStats::Access().battles;
  return combat;
}

void CCombatManager::DailyUpdate(CQRVIdler* idler)
{
  // The copy keeps each combat alive during its turn. A combat started while this runs is not in
  // it and has its first day on the next call.
  std::vector<std::shared_ptr<CCombat>> combats;
  for (std::shared_ptr<CCombat> const& combat : m_Combats)
    combats.push_back(combat);
  for (std::shared_ptr<CCombat> const& combat : combats)
  {
    // One ended meanwhile fights no more.
    if (!m_Combats.Contains(combat))
      continue;
    if (combat->DailyUpdate(idler))
      EndCombat(combat);
  }
}

// Taken by value, so the combat lives on here after RemoveCombat has dropped it from the list.
void CCombatManager::EndCombat(std::shared_ptr<CCombat> combat)
{
  if (combat == nullptr)
    return;
  CProvince* location = combat->GetLocation();
  RemoveCombat(combat);
  if (location == nullptr)
    return;
  // An arrival can start a fight or otherwise change the province's units, so no iterator is kept
  // across it. Each round searches the list from the start for the first unit without a turn, and
  // no unit gets two.
  std::vector<CUnit*> handled;
  while (static_cast<int>(handled.size()) < location->GetUnits().GetSize())
  {
    CUnit* next = nullptr;
    for (CUnit* unit : location->GetUnits())
      if (std::find(handled.begin(), handled.end(), unit) == handled.end())
      {
        next = unit;
        break;
      }
    if (next == nullptr)
      break;
    handled.push_back(next);
    NewUnitArrived(next, location);
  }
}

void CCombatManager::RemoveCombat(std::shared_ptr<CCombat> combat)
{
  if (combat == nullptr)
    return;
  // OnEnd runs while the combat is still listed, because the sides find their combat through the
  // list.
  combat->OnEnd();
  m_Combats.Remove(combat);
}

void CCombatManager::RemoveUnit(std::shared_ptr<CCombat> combat, CUnit* unit)
{
  if (combat != nullptr)
    combat->Remove(unit, false);
}

void CCombatManager::ForgetUnit(CUnit* unit)
{
  // Spares the walk over all combats for a unit that no side lists.
  if (!CCombatant::MayListUnit(unit))
    return;
  for (std::shared_ptr<CCombat> const& combat : m_Combats)
    combat->ForgetUnit(unit);
}

// Works in two steps: combats the new relations no longer allow are ended, then the country's free
// units are examined as if they had just arrived, so a new war can start fights where they stand.
// Combats are collected first and ended later, because ending one changes the links being
// searched.
void CCombatManager::DiplomaticRelationChanged(CCountry* country)
{
  if (country == nullptr)
    return;
  CCombatList invalid;
  for (CUnit const* unit : *country->GetUnits())
  {
    if (std::shared_ptr<CCombat> const battle = unit->GetCombat(); battle != nullptr && !battle->IsValid())
      AddOnce(invalid, battle);
    if (std::shared_ptr<CCombat> const siege = unit->GetSiege(); siege != nullptr && !siege->IsValid())
      AddOnce(invalid, siege);
  }
  CCurrentGameState const& state = CCurrentGameState::AccessInstance();
  // The country may be the besieged one and have no unit in the siege, so sieges are also looked
  // up through the provinces it controls or owns.
  for (CList<int> const* ids : {&country->GetControlledProvinces(), &country->GetOwnedProvinces()})
    for (int id : *ids)
      if (CProvince const* province = state.GetProvince(id))
        if (std::shared_ptr<CCombat> const siege = province->GetSiege(); siege != nullptr && !siege->IsValid())
          AddOnce(invalid, siege);
  // Asked again, since ending an earlier combat may have changed this one.
  for (std::shared_ptr<CCombat> const& combat : invalid)
    if (!combat->IsValid())
      EndCombat(combat);
  CUnitList& units = *country->GetUnits();
  // An arrival may take units out of this very list. The lock is held for the whole walk and
  // removed entries are skipped, so a way out of the loop added later must still reach Unlock.
  units.Lock();
  for (CUnitList::Iterator it = units.GetHead(); it.IsValid(); ++it)
  {
    if (it.IsRemoved())
      continue;
    CUnit* unit = *it;
    if (!unit->InCombat() && !unit->IsRetreating())
      NewUnitArrived(unit, unit->GetLocation());
  }
  units.Unlock();
}

// ---- persistence

void CCombatManager::WriteMembers(CWriter& writer)
{
  // Written in list order, which is also the order of the daily advance; the token tells
  // ReadMember which kind to make.
  for (std::shared_ptr<CCombat> const& combat : m_Combats)
    writer.Write(combat->GetToken(), *combat);
}

void CCombatManager::ReadMember(CReader& reader, int token)
{
  int kind = 0;
  if (token == KW_land_combat)
    kind = COMBAT_LAND;
  else if (token == KW_naval_combat)
    kind = COMBAT_NAVAL;
  else if (token == KW_siege_combat)
    kind = COMBAT_SIEGE;
  std::shared_ptr<CCombat> const combat = MakeCombat(kind);
  if (combat == nullptr)
  {
    reader.SkipToken();
    return;
  }
  // Listed before its block is read, as in CreateCombat, so that the sides can find their combat.
  // Each failure below must take it out again.
  m_Combats.Append(combat);
  combat->CreateCombatants();
  // The combat counts as dropped from the start; if the mark is still there once the whole block
  // is read, it is logged and removed.
  combat->SetDropped(true);
  char const* name = CombatKindName(combat->GetCombatType());
  if (!ReadWholeBlock(reader, *combat, name))
  {
    m_Combats.Remove(combat);
    return;
  }
  if (combat->IsDropped())
  {
    Log(__FILE__, __LINE__, LOG_ERROR) << "A saved " << name << " names no fitting province as its location; dropped, in "
                                       << reader.GetFileName() << " # " << reader.GetLineNumber() << std::endl;
    m_Combats.Remove(combat);
  }
}
