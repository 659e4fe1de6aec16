/*
 * Builds, checks, serialises and runs the orders that place envoys, act on the province a unit
 * stands in, or hand a province over. Each Execute starts with its own IsValid and does nothing
 * when that fails, so the code after it dereferences country, unit and province without further
 * tests. The unit orders resolve their unit to an actor through ActorOf. Seizing and burning then
 * take actor, province and former owner from ColonyTargetOf, announce the deed, and change the
 * owner last through HandProvinceTo. The prototype functions at the end must run before the
 * command factory can rebuild these orders from their keywords.
 */
#include "game/state/colonyorders.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "engine/session/commandfactory.h"
#include "game/country/construction.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/messages/messagehandler.h"
#include "game/military/unit.h"
#include "game/rules/religion.h"
#include "game/map/province.h"
#include "game/state/gamestate.h"
#include "game/state/opponentstats.h"
#include "game/state/qrvidler.h"

namespace
{
// Reaches the state without a null test, so it serves code that runs while a game exists. The
// lookups that must cope with no game use GetInstance and check the result.
CCurrentGameState& State()
{
  return CCurrentGameState::AccessInstance();
}

CQRVDate DaysAfterToday(int days)
{
  // Works on a copy of today's date, so the game's own date stays as it is. The day count is
  // widened to 64 bits before the multiplication, which keeps a long span from overflowing an int.
  CQRVDate date = State().GetDate();
  date += static_cast<long long>(days) * CQRVDate::nMySecondsInDay;
  return date;
}
} // namespace

// Only the id is kept, not the pointer, so the order can be written out and resolved again on
// another machine. A null province, as in the default-built prototypes, is stored as id 0.
CEnvoyOrder::CEnvoyOrder(uint32_t token, CCountryTag const& country, CProvince const* province)
    : CCountryOrder(token, country), m_nProvince(province != nullptr ? province->GetID() : 0)
{
}

void CEnvoyOrder::WriteMembers(CWriter& writer)
{
  CCountryOrder::WriteMembers(writer);
  writer.Write(KW_location, m_nProvince);
}

void CEnvoyOrder::ReadMember(CReader& reader, int token)
{
  // Takes its own key and passes any other token down, so the base class can read the members it
  // wrote ahead of the location.
  if (token == KW_location)
    reader.Read(m_nProvince);
  else
    CCountryOrder::ReadMember(reader, token);
}

CProvince* CEnvoyOrder::GetProvince() const
{
  // The id may come from a peer, so both ends of the range are tested before the lookup. With 2000
  // provinces, ids 0 to 1999 are looked up, while -1 and 2000 give null.
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr && m_nProvince >= 0 && m_nProvince < state->GetMaxNumberOfProvinces()
             ? state->GetProvince(m_nProvince)
             : nullptr;
}

// --- send_colonist

CSendColonistCommand::CSendColonistCommand(CCountryTag const& country, CProvince const* province)
    : CEnvoyOrder(KW_send_colonist, country, province)
{
}

bool CSendColonistCommand::IsValid()
{
  CProvince const* province = GetProvince();
  CCountry const* country = GetCountry();
  // The null tests come first because the construction test dereferences the province. A
  // non-military construction already in the province blocks the order.
  if (province == nullptr || country == nullptr || province->HasNonMilitaryConstruction())
    return false;
  // An unowned province passes, and so does one the sender already owns; a province owned by
  // another country is refused.
  if (province->GetOwner().IsCountry() && province->GetOwner() != m_Country)
    return false;
  // What the senders test, tested again: a peer may send what no screen offers.
  return country->CanPlaceColonist(province);
}

void CSendColonistCommand::Execute()
{
  if (!IsValid())
    return;
  // IsValid has just shown that both pointers are non-null, and nothing between changes that.
  CProvince* province = GetProvince();
  CCountry& country = *GetCountry();
  auto* colonist = new CColonyConstruction();
  colonist->SetCountry(country.GetTag());
  colonist->SetFrom(country.GetCapitalLocation());
  // Runs from today to today plus the colonist time for this province: a time of 100 days gives an
  // end date 100 days from now.
  colonist->SetDates(State().GetDate(), DaysAfterToday(country.GetColonistTime(province)));
  // The province receives the raw pointer, and nothing here deletes it afterwards.
  province->AddConstruction(colonist);
  country.UseEnvoy(ENVOY_COLONIST);
  country.AddExpense(EXPENSE_COLONISTS, country.GetColonistCost(province));
  // Statistics count computer countries only; a human's colonist leaves the counter alone.
  if (COpponentStats::IsComputer(m_Country))
    ++COpponentStats::Access().colonists;
  // Only the machine whose player sent the colonist recomputes the fog, and only if it has a
  // graphics owner. Other machines run the rest of the order just the same.
  if (country.IsLocalPlayer())
    if (CQRVIdler* idler = State().GetGraphicsOwner())
      idler->DetermineFogOfWar();
}

CCommand* CSendColonistCommand::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

// --- send_missionary

CSendMissionaryCommand::CSendMissionaryCommand(CCountryTag const& country, CProvince const* province)
    : CEnvoyOrder(KW_send_missionary, country, province)
{
}

bool CSendMissionaryCommand::IsValid()
{
  CProvince const* province = GetProvince();
  CCountry const* country = GetCountry();
  if (province == nullptr || country == nullptr || province->HasNonMilitaryConstruction())
    return false;
  // Owner, controller and faith too: a peer may send what no screen offers.
  return country->CanPlaceMissionary(province);
}

void CSendMissionaryCommand::Execute()
{
  if (!IsValid())
    return;
  // Follows the colonist's steps, but the missionary is given no place of departure and the fog of
  // war is not recomputed.
  CProvince* province = GetProvince();
  CCountry& country = *GetCountry();
  auto* missionary = new CMissionaryConstruction();
  missionary->SetCountry(country.GetTag());
  missionary->SetDates(State().GetDate(), DaysAfterToday(country.GetMissionaryTime(province)));
  province->AddConstruction(missionary);
  country.UseEnvoy(ENVOY_MISSIONARY);
  country.AddExpense(EXPENSE_MISSIONARIES, country.GetMissionaryCost(province));
  if (COpponentStats::IsComputer(m_Country))
    ++COpponentStats::Access().missionaries;
}

CCommand* CSendMissionaryCommand::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

// --- the unit's colony orders

namespace
{
CCountry* CountryIn(CCountryTag const& tag)
{
  // The index is compared with the number of countries before the lookup, so a tag that is no
  // country, or lies beyond the table, gives null.
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr && tag.IsCountry() && tag.GetIndex() < state->GetMaxNumberOfCountries() ? state->GetCountry(tag)
                                                                                                   : nullptr;
}

// The unit's country, when the unit still exists and stands somewhere.
CCountry* ActorOf(CUnit const* unit)
{
  // The order of the tests matters: the unit is checked before its location is asked for. A result
  // other than null therefore also proves that the unit exists and has a location, which the
  // callers rely on.
  return unit != nullptr && unit->GetLocation() != nullptr ? CountryIn(unit->GetCountry()) : nullptr;
}

// The message of a seized or burnt colony on this machine: to its player as actor, as victim,
// or as a witness who knows the province; none otherwise.
void TellColonyFate(char const* const types[3], CList<CMessageValue> values, CCountry const& actor,
                    CCountryTag const& victim, CProvince* province)
{
  // The tests run in order of involvement, so each machine shows at most one message. A player who
  // is the actor gets types[0] even though he also knows the province; the witness text is left
  // for those who are neither actor nor victim.
  CCountryTag const& player = State().GetPlayer();
  char const* type = nullptr;
  if (player.IsCountry() && actor.GetTag() == player)
    type = types[0];
  else if (player.IsCountry() && victim == player)
    type = types[1];
  else if (player.IsCountry() && province->IsDiscoveredBy(player))
    type = types[2];
  // Reached with null when there is no player country here, or when the player has not discovered
  // the province.
  if (type == nullptr)
    return;
  values.Append(CMessageValue("MESSENGER", CMessageHandler::GetLocalizedTitle("MESSAGE_HEAD_MARS")));
  values.Append(CMessageValue("PROVINCE", province->GetName()));
  CMessageHandler* handler = CMessageHandler::AccessInstance();
  handler->DoMessage(CMessage(handler->GetMessageType(type), values, actor.GetTag(), province, victim), handler,
                     &CMessageHandler::ZoomToProvince);
}

void RefreshInterface()
{
  // A machine may have no graphics owner, and then there is nothing to refresh.
  if (CQRVIdler* idler = State().GetGraphicsOwner())
    idler->SetNeedsUpdate(256, 0);
}

// What a unit's colony order acts on once it is valid: the unit's country, the province the
// unit stands in and the tag that owns the province now.
struct SColonyTarget
{
  CCountry& actor;
  CProvince& province;
  // Held by value while the other two are references, so it goes on naming the former owner after
  // the province has changed hands.
  CCountryTag victim;
};

// Call it only after IsValid has succeeded: the unit, its location and its actor are dereferenced
// here without a test. It must also run before HandProvinceTo, or the victim would be the new
// owner.
SColonyTarget ColonyTargetOf(CUnit const* unit)
{
  CProvince& province = *unit->GetLocation();
  return {*ActorOf(unit), province, province.GetOwner()};
}

// The province passes whole to the tag today, and the screens show it.
void HandProvinceTo(CProvince& province, CCountryTag const& tag)
{
  // Owner and controller change together under one date, and the refresh follows both so that the
  // screens don't draw a half-made transfer.
  CQRVDate const today = State().GetDate();
  province.SetOwner(tag, today, true);
  province.SetController(tag, today, true);
  RefreshInterface();
}
} // namespace

// Level 4 gives 4 / 10 = 0.4, and a religion factor of 1.5 makes that 0.6. The factor is left out
// when there is no victim country or either side has no religion, so the plain 0.4 stands.
CFixedPoint ColonyBadboy(CProvince const& province, CCountry const& actor, CCountry const* victim)
{
  CFixedPoint amount = CFixedPoint(province.GetColonyLevel()) / CFixedPoint(10);
  CReligion const* theirs = victim != nullptr ? victim->GetReligion() : nullptr;
  if (theirs != nullptr && actor.GetReligion() != nullptr)
    amount = amount * theirs->GetBadboyFactor(actor.GetReligion());
  return amount;
}

CSeizeColonyCommand::CSeizeColonyCommand(CUnit const* unit) : CUnitOrder(KW_seize_colony, unit) {}

bool CSeizeColonyCommand::IsValid()
{
  // The unit is looked up anew at each check, since it may have gone between the giving of the
  // order and its execution. ActorOf accepts null, and its result guards the call that follows.
  CUnit* unit = m_Unit.GetPtr();
  CCountry* actor = ActorOf(unit);
  return actor != nullptr && actor->CanSeizeColony(unit);
}

void CSeizeColonyCommand::Execute()
{
  if (!IsValid())
    return;
  auto [actor, province, victimTag] = ColonyTargetOf(m_Unit.GetPtr());
  CCountry* victim = CountryIn(victimTag);
  CFixedPoint amount = ColonyBadboy(province, actor, victim);
  // One seizure costs at most 1: level 8 with a factor of 1.5 comes to 1.2 and is cut to 1.
  // Burning has no such limit. The cut comes before both uses, so actor and victim change by the
  // same amount.
  if (amount > CFixedPoint(1))
    amount = CFixedPoint(1);
  if (!State().IsControllerAI(actor.GetTag()))
    actor.AddBadboy(amount);
  // Zero minus the amount is its negative, so the victim's badboy falls by what the actor's rises.
  // The two tests are separate: a human victim is relieved even when the actor is a computer.
  if (victim != nullptr && !State().IsControllerAI(victimTag))
    victim->AddBadboy(CFixedPoint() - amount);
  CList<CMessageValue> values;
  // Without a victim country the list starts empty and holds only the values appended below.
  if (victim != nullptr)
    values = victim->GetStandardMessageList();
  values.Append(CMessageValue("ACTOR", actor.GetName()));
  values.Append(CMessageValue("RECIPIENT", victimTag.GetName()));
  values.Append(CMessageValue("RECIPIENTS", victimTag.GetName()));
  static char const* const TYPES[3] = {"COLONYTAKENUS", "COLONYTAKEN", "COLONYTAKENOTHER"};
  TellColonyFate(TYPES, values, actor, victimTag, &province);
  HandProvinceTo(province, actor.GetTag());
}

CCommand* CSeizeColonyCommand::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

CBurnColonyCommand::CBurnColonyCommand(CUnit const* unit) : CUnitOrder(KW_burn_colony, unit) {}

bool CBurnColonyCommand::IsValid()
{
  CUnit* unit = m_Unit.GetPtr();
  CCountry* actor = ActorOf(unit);
  return actor != nullptr && actor->CanBurnColony(unit);
}

void CBurnColonyCommand::Execute()
{
  if (!IsValid())
    return;
  auto [actor, province, victimTag] = ColonyTargetOf(m_Unit.GetPtr());
  // Must be worked out before the city size is set to zero and the owner removed, since it reads
  // the colony's level and the victim's religion. The full amount is added, for computers as well
  // as humans.
  actor.AddBadboy(ColonyBadboy(province, actor, CountryIn(victimTag)));
  CList<CMessageValue> values;
  // The standard values come from this machine's player, where a seizure takes them from the
  // victim.
  if (CCountry* player = CountryIn(State().GetPlayer()))
    values = player->GetStandardMessageList();
  values.Append(CMessageValue("ACTOR", actor.GetName()));
  values.Append(CMessageValue("RECIPIENT", victimTag.GetName()));
  values.Append(CMessageValue("RECPIENT", victimTag.GetName()));
  static char const* const TYPES[3] = {"COLONYBURNEDUS", "COLONYBURNED", "COLONYBURNEDOTHER"};
  TellColonyFate(TYPES, values, actor, victimTag, &province);
  province.SetCitySize(CFixedPoint(), true, false);
  // The tag "---" is the one for no country, so the same helper that gives a seized province to
  // the actor leaves a burnt one without owner.
  HandProvinceTo(province, CCountryDataBase::AccessInstance()->GetTag("---"));
}

CCommand* CBurnColonyCommand::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

CAttackNativesCommand::CAttackNativesCommand(CUnit const* unit) : CUnitOrder(KW_attack_natives, unit) {}

bool CAttackNativesCommand::IsValid()
{
  CUnit* unit = m_Unit.GetPtr();
  CCountry* actor = ActorOf(unit);
  return actor != nullptr && actor->CanAttackNatives(unit);
}

void CAttackNativesCommand::Execute()
{
  if (!IsValid())
    return;
  // Only the place is passed on, not the unit. IsValid has ensured through ActorOf that the
  // location is not null.
  State().CreateNativeUprising(m_Unit.GetPtr()->GetLocation(), false, 1);
}

CCommand* CAttackNativesCommand::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

// --- conquercommand

CConquerProvinceCommand::CConquerProvinceCommand() : CPlayerOrder(KW_conquercommand), m_nProvince(0) {}

CConquerProvinceCommand::CConquerProvinceCommand(int province, CCountryTag const& owner)
    : CPlayerOrder(KW_conquercommand), m_nProvince(province), m_Owner(owner)
{
}

void CConquerProvinceCommand::WriteMembers(CWriter& writer)
{
  // Calls CCommand directly, as ReadMember does for the tokens it doesn't know, so both directions
  // share the same base members.
  CCommand::WriteMembers(writer);
  writer.Write(KW_province, m_nProvince);
  // The owner travels as its letters rather than its index; ReadMember looks the letters up in the
  // reading machine's own country database.
  writer.Write(KW_owner, m_Owner.GetTag());
}

void CConquerProvinceCommand::ReadMember(CReader& reader, int token)
{
  if (token == KW_province)
    reader.Read(m_nProvince);
  else if (token == KW_owner)
  {
    CString letters;
    reader.Read(letters);
    m_Owner = CCountryDataBase::AccessInstance()->GetTag(letters);
  }
  else
    CCommand::ReadMember(reader, token);
}

bool CConquerProvinceCommand::IsValid()
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  // Index 0 is refused as an owner, so a default-built order is never valid. The owner must also
  // lie within the country table, and the province within the world.
  return m_Owner.GetIndex() != 0 && state != nullptr && m_Owner.GetIndex() < state->GetMaxNumberOfCountries() &&
         ProvinceInWorld(m_nProvince) != nullptr;
}

void CConquerProvinceCommand::Execute()
{
  if (!IsValid())
    return;
  // Passes the province to the owner as of today; the lookup can't give null here because IsValid
  // has just made the same one.
  ProvinceInWorld(m_nProvince)->Conquer(m_Owner, State().GetDate(), true);
}

CCommand* CConquerProvinceCommand::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

// The envoy prototypes are built from the default arguments, with an empty tag and no province;
// their real values arrive through ReadMember.
void AddColonyOrderPrototypes()
{
  CCommandFactory::AddPrototype(new CSendColonistCommand());
  CCommandFactory::AddPrototype(new CSendMissionaryCommand());
}

void AddConquerPrototype()
{
  CCommandFactory::AddPrototype(new CConquerProvinceCommand());
}

void AddUnitColonyOrderPrototypes()
{
  CCommandFactory::AddPrototype(new CAttackNativesCommand());
  CCommandFactory::AddPrototype(new CBurnColonyCommand());
  CCommandFactory::AddPrototype(new CSeizeColonyCommand());
}
