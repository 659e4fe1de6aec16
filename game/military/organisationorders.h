#pragma once
// The orders that regroup a country's regiments and ships into armies and navies, remove them
// and rename them. The reorganisation panel splits a unit with create_unit (a fresh id of the
// posting machine) followed by transfers naming that id; the panel's buttons and the computer
// opponents post the rest. Every machine executes them alike; each checks again what its
// poster checked, since the ids come from a peer:
//   create_unit       an unused run-time id, a province inside the world (land for an army)
//                     where the country has a unit MaySplitUnit admits; an empty army or navy
//                     named and placed there. The host takes it from a peer only with an id
//                     of that peer's own type
//   transfer_subunit  a regiment into an army or a ship into a navy of the same country
//                     (CCountry::CanTransferSubunit), tested when it executes; a target that
//                     was empty joins the province's battle or siege
//   merge_units       two or more armies, or two or more navies, of one country in one
//                     province (CCountry::CanMergeUnits); all is poured into the first
//   consolidate       under-strength regiments of one type and mercenary status pooled
//   disband_unit      MayDisbandUnit; an admiral or general at sea is lost, on land released
//   disband_regiment  a regiment or ship of a unit neither in battle nor in a siege
//   reinforce         no unit in battle; changes nothing (the monthly update reinforces)
//   rename_unit, rename_sub_unit   the new name as given: not empty, no white space around it,
//                     nothing the fonts read as a control
// create_unit and transfer_subunit run with draws forbidden and restore the flag after.

#include <vector>

#include "engine/foundation/id.h"
#include "engine/foundation/list.h"
#include "engine/foundation/ref.h"
#include "engine/foundation/string.h"
#include "game/country/countrytag.h"
#include "game/military/unitorders.h"

class CSubUnit;

class CCreateUnitCommand : public CPlayerOrder
{
public:
  CCreateUnitCommand();
  CCreateUnitCommand(CCountryTag const& country, CID const& id, int province, bool navy, bool clientOnly);

  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  ORDER_MEMBERS;
  // The session has just found it valid: made without asking IsValid again.
  void ExecuteChecked() override;
  // The country is the database's tag of its letters, as the read takes it.
  bool BecomeReadBack(CCommand const& prototype, CString const& sessionName) override;
  CCountryTag GetActingCountry() const override { return m_Country; }
  // The new id is of the sender's type and names nothing yet.
  bool AreNewIdsFrom(uint32_t machineId) const override;
  CID const& GetNewID() const { return m_ID; }
  CCountryTag const& GetCountry() const { return m_Country; }
  int GetProvince() const { return m_nProvince; }
  bool IsNavy() const { return m_bNavy; }
  bool IsClientOnly() const { return m_bClientOnly; }

private:
  // The unit made and placed, once the checks passed.
  void Make();

  CCountryTag m_Country;
  int m_nProvince; // -1 when built empty
  CID m_ID;
  bool m_bNavy;
  bool m_bClientOnly;
};

// An order for one regiment or ship (key `sub_unit`); its owner acts, base keys last.
class CSubUnitOrder : public CPlayerOrder
{
public:
  CSubUnitOrder(uint32_t token, CSubUnit const* subUnit);

  void WriteMembers(CWriter& writer) final;
  void ReadMember(CReader& reader, int token) override;
  CCountryTag GetActingCountry() const override;
  CRef<CSubUnit> const& GetSubUnitRef() const { return m_SubUnit; }

protected:
  // The keys before `sub_unit`, and after it.
  virtual void WriteLeadingMembers(CWriter&) {}
  virtual void WriteOwnMembers(CWriter&) {}

  CRef<CSubUnit> m_SubUnit;
};

class CTransferSubUnitCommand : public CSubUnitOrder
{
public:
  CTransferSubUnitCommand();
  CTransferSubUnitCommand(CID const& target, CSubUnit const* subUnit, bool clientOnly);
  void ReadMember(CReader& reader, int token) override;
  // The sub-unit named by its id alone, as the read names it.
  bool BecomeReadBack(CCommand const& prototype, CString const& sessionName) override;
  ORDER_MEMBERS;
  CID const& GetTargetID() const { return m_Target; }

protected:
  void WriteLeadingMembers(CWriter& writer) override;
  void WriteOwnMembers(CWriter& writer) override;

private:
  // The target named by a bare id: it may be the unit of a create_unit posted just before.
  CUnit* GetTarget() const;
  // Both exist, of one country, and CCountry::CanTransferSubunit accepts.
  static bool CanTransfer(CUnit* target, CSubUnit* subUnit);

  CID m_Target;
  bool m_bClientOnly;
};

class CDisbandRegimentCommand : public CSubUnitOrder
{
public:
  explicit CDisbandRegimentCommand(CSubUnit const* subUnit = nullptr);
  ORDER_MEMBERS;
};

class CRenameSubUnitCommand : public CSubUnitOrder
{
public:
  explicit CRenameSubUnitCommand(CSubUnit const* subUnit = nullptr, CString const& name = CString());
  void ReadMember(CReader& reader, int token) override;
  ORDER_MEMBERS;
  CString const& GetName() const { return m_Name; }

protected:
  void WriteOwnMembers(CWriter& writer) override;

private:
  CString m_Name;
};

// An order for a list of units (one `unit` key each, in list order); the first unit's owner
// acts, base keys last.
class CUnitListOrder : public CPlayerOrder
{
public:
  CUnitListOrder(uint32_t token, CList<CUnit*> const& units);

  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  CCountryTag GetActingCountry() const override;

protected:
  // Every reference resolved, in order, in place of what the array held; false (and a partial
  // array) when one does not.
  bool ResolveAll(std::vector<CUnit*>& units) const;

  std::vector<CRef<CUnit>> m_Units;
};

class CMergeCommand : public CUnitListOrder
{
public:
  explicit CMergeCommand(CList<CUnit*> const& units = CList<CUnit*>());
  CMergeCommand(CMergeCommand const&) = default;
  ~CMergeCommand() override;
  ORDER_MEMBERS;
  // The units named by their ids alone, as the read names them.
  bool BecomeReadBack(CCommand const& prototype, CString const& sessionName) override;
  // The session has just found it valid: pours the units that check resolved.
  void ExecuteChecked() override;

private:
  // The check of IsValid, leaving the units it resolved for Execute to pour.
  bool ResolveMergeable(std::vector<CUnit*>& units) const;
  // Pours the units into the first; checked: the units of this merge's last IsValid are used
  // as they stand, when they are still kept.
  void Pour(bool checked);
};

class CReinforceCommand : public CUnitListOrder
{
public:
  explicit CReinforceCommand(CList<CUnit*> const& units = CList<CUnit*>());
  bool IsValid() override;
  void Execute() override {}
  CCommand* Clone(CString sessionName) override;
};

class CConsolidateCommand : public CUnitOrder
{
public:
  explicit CConsolidateCommand(CUnit const* unit = nullptr);
  ORDER_MEMBERS;
};

class CDisbandCommand : public CUnitOrder
{
public:
  explicit CDisbandCommand(CUnit const* unit = nullptr);
  ORDER_MEMBERS;
};

class CRenameUnitCommand : public CUnitOrder
{
public:
  explicit CRenameUnitCommand(CUnit const* unit = nullptr, CString const& name = CString());
  void ReadMember(CReader& reader, int token) override;
  ORDER_MEMBERS;
  CString const& GetName() const { return m_Name; }

protected:
  void WriteOwnMembers(CWriter& writer) override;

private:
  CString m_Name;
};

// Whether the unit may be disbanded now: its owner's CanDisbandUnit (a pseudo country's unit:
// not in battle), and an army aboard a fleet only once it is empty (the reorganisation's
// leftover); the unit window asks besides that it is not aboard at all.
bool MayDisbandUnit(CUnit* unit);
// Whether a new unit may be made beside this one to take its regiments or ships: not aboard a
// fleet and carrying no troops (create_unit's check; the unit window asks for two regiments or
// ships besides, the opponents hand over a lone one too).
bool MaySplitUnit(CUnit const& unit);

// Pools the strength of a unit's under-strength sub-units of one type and mercenary status
// into the earlier ones and deletes those emptied; what the consolidate order executes.
void ConsolidateSubUnits(CUnit& unit);

// Registers the prototypes at their places in the command list: create_unit (beside the
// construction orders), disbanding to transfers, and renaming with consolidation.
void AddCreateUnitPrototype();
void AddOrganisationOrderPrototypes();
void AddUnitRenamingPrototypes();
