/*
 * Turns requests to steer one unit into commands. A post function writes a log line, builds the
 * command and hands it to the session; the command later checks itself and changes the unit in
 * Execute. The commands defined here share the unit reference of CUnitOrder, which is resolved
 * afresh at each use and may yield null, so a unit that vanished after posting is harmless. The
 * move order also hands the route found by its check on to its execution.
 */
#include "game/military/unitorders.h"

#include <optional>
#include <string>

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "engine/session/commandfactory.h"
#include "engine/session/session.h"
#include "game/map/path.h"
#include "game/map/pathfind.h"
#include "game/map/province.h"
#include "game/military/combat.h"
#include "game/military/organisationorders.h"
#include "game/military/combatant.h"
#include "game/military/siegecombat.h"
#include "game/military/unit.h"
#include "game/state/countryorders.h"
#include "game/state/gamestate.h"
#include "game/state/qrvai.h"

namespace
{
// The line is put together in one string: fleets that may not stay in port post an order a
// day each.
void Journal(char const* order, CUnit const* unit, char const* rest, std::optional<int> target = std::nullopt)
{
  // The category is tested before any text is built, so a switched-off log costs no string work.
  // Appending a march of unit 7 to province 112 gives "move_order", the country tag, then "unit 7
  // to 112 append".
  if (unit == nullptr || !IsLogged(LogCategory::UNITS))
    return;
  std::string text(order);
  text += ' ';
  text += unit->GetCountry().GetTag();
  text += " unit ";
  text += std::to_string(static_cast<int>(unit->GetID().GetNumber()));
  if (target)
  {
    text += " to ";
    text += std::to_string(*target);
  }
  text += rest;
  text += '\n';
  LogLine(__FILE__, __LINE__, LogCategory::UNITS, CString(std::move(text)));
}

void Post(CSession* session, CCommand* order)
{
  CQRVAI::PostGameOrder(session, order);
}
} // namespace

CProvince* ProvinceInWorld(int id)
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  // The tests run from left to right: no state is asked for its count, and no id outside the range
  // reaches GetProvince. With a count of 3000, ids 0 and 3000 give null and 2999 is the last that
  // names a province.
  return state != nullptr && id > 0 && id < state->GetMaxNumberOfProvinces() ? state->GetProvince(id) : nullptr;
}

// --- CUnitOrder

CUnitOrder::CUnitOrder(uint32_t token, CUnit const* unit) : CPlayerOrder(token), m_Unit(unit) {}

void CUnitOrder::WriteMembers(CWriter& writer)
{
  // This method is final, so a derived order adds its keys through WriteOwnMembers and cannot
  // upset their place between the unit and the base keys.
  writer.Write(KW_unit, m_Unit);
  WriteOwnMembers(writer);
  CCommand::WriteMembers(writer);
}

void CUnitOrder::ReadMember(CReader& reader, int token)
{
  // Reading goes by token, not by position: a derived order takes its own keys, passes the rest
  // here, and what is not the unit goes on to CCommand.
  if (token == KW_unit)
    reader.Read(m_Unit);
  else
    CCommand::ReadMember(reader, token);
}

CCountryTag CUnitOrder::GetActingCountry() const
{
  CUnit const* unit = m_Unit.GetPtr();
  return unit != nullptr ? unit->GetCountry() : CCountryTag();
}

// --- move_order

CMoveOrderCommand::CMoveOrderCommand() : CUnitOrder(KW_move_order, nullptr), m_nTarget(0), m_nOrigin(-1), m_bClear(false)
{
}

CMoveOrderCommand::CMoveOrderCommand(CUnit const* unit, int province, bool clear)
    : CUnitOrder(KW_move_order, unit), m_nTarget(province),
      m_nOrigin(unit != nullptr && unit->GetLocation() != nullptr ? unit->GetLocation()->GetID() : -1), m_bClear(clear)
{
}

void CMoveOrderCommand::WriteOwnMembers(CWriter& writer)
{
  writer.Write(KW_province, m_nTarget);
  writer.Write(KW_location, m_nOrigin);
  // Written only when set; an order read without this key keeps the false that the default
  // constructor gave it.
  if (m_bClear)
    writer.Write(KW_clear, true);
}

void CMoveOrderCommand::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_province:
    reader.Read(m_nTarget);
    break;
  case KW_location:
    reader.Read(m_nOrigin);
    break;
  case KW_clear:
    reader.Read(m_bClear);
    break;
  default:
    CUnitOrder::ReadMember(reader, token);
  }
}

CProvince const* CMoveOrderCommand::GetCheckedTarget(CUnit const* unit) const
{
  CProvince const* target = ProvinceInWorld(m_nTarget);
  // CanMoveTo comes last, so it is asked only with a real target and for a unit that stands
  // somewhere.
  if (unit == nullptr || target == nullptr || unit->GetLocation() == nullptr || !unit->CanMoveTo(target))
    return nullptr;
  return target;
}

bool CMoveOrderCommand::IsValid()
{
  CUnit const* unit = m_Unit.GetPtr();
  CProvince const* target = GetCheckedTarget(unit);
  // The earlier result is dropped before anything can fail. A null route unit tells Execute that
  // there is no route to reuse, whatever a failed search leaves in the list.
  m_pRouteUnit = nullptr;
  m_CheckedRoute.RemoveAll();
  if (target == nullptr)
    return false;
  // The route is checked from where the unit stands, even when the leg will start elsewhere.
  if (!CPathFind().Find(unit, unit->GetLocation(), target, &m_CheckedRoute))
    return false;
  // Unit, start and target are recorded only after the search succeeded; together they identify
  // the search this route answers.
  m_pRouteUnit = unit;
  m_pRouteFrom = unit->GetLocation();
  m_pRouteTarget = target;
  return true;
}

CString CMoveOrderCommand::GetRefusalReason()
{
  CUnit const* unit = m_Unit.GetPtr();
  CProvince const* target = ProvinceInWorld(m_nTarget);
  CString const where(m_nTarget);
  if (unit == nullptr)
    return "the unit does not exist";
  if (unit->GetLocation() == nullptr)
    return "the unit stands nowhere";
  if (target == nullptr)
    return CString("province ") + where + " is not on the map";
  // No route is searched here: "no route" is what remains once the other checks pass, so the text
  // makes sense only after IsValid has refused the order.
  CString const reason =
      unit->CanMoveTo(target) ? CString("no route to province ") : CString("the unit may not enter province ");
  if (!target->IsDiscovered(unit->GetCountry()))
    return reason + where + ", which " + unit->GetCountry().GetTag() + " has not discovered";
  return reason + where;
}

void CMoveOrderCommand::Execute()
{
  // The check of IsValid, whose route from where the unit stands is the leg unless the leg
  // extends the unit's route: one search for a new route, not two, and none when IsValid has
  // just found it.
  CUnit* unit = m_Unit.GetPtr();
  // The null test must come first: a missing unit would equal an empty m_pRouteUnit and then be
  // dereferenced. A unit that has moved since the check fails the location test and gets a new
  // search.
  bool const checked = unit != nullptr && unit == m_pRouteUnit && unit->GetLocation() == m_pRouteFrom &&
                       ProvinceInWorld(m_nTarget) == m_pRouteTarget;
  // The kept route serves one execution; running the same order again makes the full check and
  // search anew.
  m_pRouteUnit = nullptr;
  CProvince const* target = checked ? m_pRouteTarget : GetCheckedTarget(unit);
  CPath& route = m_CheckedRoute;
  if (target == nullptr)
    return;
  if (!checked)
  {
    route.RemoveAll();
    if (!CPathFind().Find(unit, unit->GetLocation(), target, &route))
      return;
  }
  CProvince const* destination = unit->GetFinalDestination();
  // Example: a unit in 10 is marching to 20 and is ordered to 30. Without clear, the route from 10
  // to 30 only proves the order valid, and the leg from 20 to 30 is what gets added. With clear,
  // or when the unit has no destination beyond where it stands, the route from 10 is used itself.
  if (!m_bClear && destination != nullptr && destination != unit->GetLocation())
  {
    // A search that fails from the destination leaves an empty leg.
    CPath leg;
    CPathFind().Find(unit, destination, target, &leg);
    unit->AddMovement(leg, m_bClear);
    return;
  }
  unit->AddMovement(route, m_bClear);
  route.RemoveAll();
}

CCommand* CMoveOrderCommand::Clone(CString sessionName)
{
  // A copy searches for itself.
  CCommand* copy = CloneWithSession(*this, sessionName);
  if (auto* order = dynamic_cast<CMoveOrderCommand*>(copy))
  {
    order->m_pRouteUnit = nullptr;
    order->m_CheckedRoute.RemoveAll();
  }
  return copy;
}

// --- cancel_movement

CCancelMovementCommand::CCancelMovementCommand(CUnit const* unit) : CUnitOrder(KW_cancel_movement, unit) {}

bool CCancelMovementCommand::IsValid()
{
  // Whether the unit is moving is not asked: an order to a standing unit is valid too.
  return m_Unit.GetPtr() != nullptr;
}

void CCancelMovementCommand::Execute()
{
  if (CUnit* unit = m_Unit.GetPtr())
    unit->CancelMovement();
}

CCommand* CCancelMovementCommand::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

// --- assault

CAssaultCommand::CAssaultCommand(CUnit const* unit) : CUnitOrder(KW_assault, unit) {}

namespace
{
// Null when the unit has no siege or its combat is of another type. The shared pointer is released
// on return, so the result lives only as long as someone else holds the siege: use it at once and
// do not store it.
CSiegeCombat* SiegeOf(CUnit const* unit)
{
  if (unit == nullptr)
    return nullptr;
  std::shared_ptr<CCombat> const siege = unit->GetSiege();
  return dynamic_cast<CSiegeCombat*>(siege.get());
}
} // namespace

bool CAssaultCommand::IsValid()
{
  CUnit const* unit = m_Unit.GetPtr();
  CSiegeCombat const* siege = SiegeOf(unit);
  if (siege == nullptr || siege->IsAssault())
    return false;
  // Only the leading besieger storms, with a unit of the besieging side, and never its own town.
  CCombatant const* besiegers = siege->GetAttacker();
  CProvince const* town = siege->GetLocation();
  // The first participating country is the leader, so an ally's unit in the same siege is refused.
  // The emptiness test guards the access to the head of the list, and a siege without a location
  // skips the town test. The const_cast serves only the lookup in a list of non-const pointers.
  return besiegers != nullptr && !besiegers->GetParticipatingCountries().IsEmpty() &&
         besiegers->GetParticipatingCountries().GetHeadData().GetIndex() == unit->GetCountry().GetIndex() &&
         besiegers->GetUnits().Contains(const_cast<CUnit*>(unit)) &&
         (town == nullptr || town->GetController().GetIndex() != unit->GetCountry().GetIndex());
}

void CAssaultCommand::Execute()
{
  // The siege may have ended or been stormed since the order was posted. Passing this check also
  // guarantees that SiegeOf below returns a siege.
  if (!IsValid())
    return;
  SiegeOf(m_Unit.GetPtr())->SetAssault(true);
}

CCommand* CAssaultCommand::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

// --- posts

void PostMoveOrder(CSession* session, CUnit const* unit, int provinceId, bool replace)
{
  if (unit == nullptr)
    return;
  // Logged at posting, before any check, so an order that is refused later still leaves its line.
  // The replace flag becomes the command's clear flag.
  Journal("move_order", unit, replace ? " replace" : " append", provinceId);
  Post(session, new CMoveOrderCommand(unit, provinceId, replace));
}

void PostCancelMovement(CSession* session, CUnit const* unit)
{
  if (unit == nullptr)
    return;
  Journal("cancel_movement", unit, "");
  Post(session, new CCancelMovementCommand(unit));
}

void PostDisband(CSession* session, CUnit const* unit)
{
  if (unit == nullptr)
    return;
  Journal("disband_unit", unit, "");
  Post(session, new CDisbandCommand(unit));
}

void AddUnitMovementOrderPrototypes()
{
  // The disband order, though posted above, is not among the prototypes registered here; a new
  // order class defined in this place needs its own line.
  CCommandFactory::AddPrototype(new CMoveOrderCommand());
  CCommandFactory::AddPrototype(new CCancelMovementCommand());
  CCommandFactory::AddPrototype(new CAssaultCommand());
}
