#pragma once
// The orders that steer one army or navy: march to a province, stop, and storm the fortress it
// besieges. The interface (a right-click), the daily update (a fleet sent out of a port it may
// no longer use, an empty fleet at sea), the rebels' march and combat post them to a session;
// every machine then executes them in the session's order. Each names the unit's owner as the
// acting country and checks again, when it executes, what its poster checked: the unit and the
// province come from a peer.
//   move_order       a province inside the world that the unit may enter (CUnit::CanMoveTo)
//                    and a route to it from where the unit stands; the route replaces the
//                    unit's (`clear`) or is found from its final destination and appended
//   cancel_movement  the unit stops where it stands
//   assault          the unit's siege, not yet stormed, is stormed from now on
//
// Each post also writes the order to the units' log.

#include "engine/foundation/ref.h"
#include "game/map/path.h"
#include "game/state/playerorder.h"

class CProvince;
class CSession;
class CUnit;

// An order for one army or navy (key `unit`); its own keys come first, the base keys last.
class CUnitOrder : public CPlayerOrder
{
public:
  CUnitOrder(uint32_t token, CUnit const* unit);

  void WriteMembers(CWriter& writer) final;
  void ReadMember(CReader& reader, int token) override;
  // The unit's owner as this machine finds it; no country for a unit that is gone.
  CCountryTag GetActingCountry() const override;
  CRef<CUnit> const& GetUnitRef() const { return m_Unit; }

protected:
  // The keys after `unit`.
  virtual void WriteOwnMembers(CWriter&) {}

  CRef<CUnit> m_Unit;
};

class CMoveOrderCommand : public CUnitOrder
{
public:
  CMoveOrderCommand();
  CMoveOrderCommand(CUnit const* unit, int province, bool clear);
  void ReadMember(CReader& reader, int token) override;
  ORDER_MEMBERS;
  // The first of IsValid's checks that fails: no unit, no target, a target the unit may not
  // enter, or no route to it (naming a target its country has not discovered).
  CString GetRefusalReason() override;
  int GetTarget() const { return m_nTarget; }
  bool IsClear() const { return m_bClear; }

protected:
  void WriteOwnMembers(CWriter& writer) override;

private:
  // The target when the unit exists, stands somewhere and may enter it (all IsValid asks
  // short of a route); null otherwise.
  CProvince const* GetCheckedTarget(CUnit const* unit) const;

  int m_nTarget;  // 0: none
  int m_nOrigin;  // where the unit stood when the order was built; carried, never read
  bool m_bClear;
  // The route IsValid found, kept for the Execute that follows it (the session checks an
  // order right before it runs it): the unit, where it stood and the target it was found for.
  // Execute takes it only for that very search, and drops it.
  CPath m_CheckedRoute;
  CUnit const* m_pRouteUnit = nullptr;
  CProvince const* m_pRouteFrom = nullptr;
  CProvince const* m_pRouteTarget = nullptr;
};

class CCancelMovementCommand : public CUnitOrder
{
public:
  explicit CCancelMovementCommand(CUnit const* unit = nullptr);
  ORDER_MEMBERS;
};

class CAssaultCommand : public CUnitOrder
{
public:
  explicit CAssaultCommand(CUnit const* unit = nullptr);
  ORDER_MEMBERS;
};

// The province of a peer's id: only 0 < id < the world's province count names one.
CProvince* ProvinceInWorld(int id);

// The posts of the interface and the updates; a null session posts nothing but the log line.
void PostMoveOrder(CSession* session, CUnit const* unit, int provinceId, bool replace);
void PostCancelMovement(CSession* session, CUnit const* unit);
void PostDisband(CSession* session, CUnit const* unit);

// Registers the prototypes of these orders.
void AddUnitMovementOrderPrototypes();
