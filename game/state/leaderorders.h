#pragma once
// The orders that give a country a leader. Each names its acting country, is checked again
// when it executes and runs on every machine:
//   create_leader  CCountry::CanRecruit of the kind: a leader with skills rolled from the army
//                  (generals, conquistadors) or navy tradition, for an envoy, the recruit price
//                  and a fifth of that tradition (military define 31)
//   convert_king   CCountry::CanConvertRuler: the reigning ruler becomes a general, his skills
//                  rolled from army tradition and his military skill
//   assign_leader  a leader of the unit's country and kind, or none, takes command of the unit;
//                  a unit he led before is left without one. Only while MayChangeLeader holds
// Both recruiting orders carry a template leader as a `leader` block; only its kind (create_leader) and its name
// (convert_king) are used, and an `id` in it is never read.

#include "engine/foundation/ref.h"
#include "engine/foundation/string.h"
#include "game/country/leadertype.h"
#include "game/state/countryorders.h"

class CLeader;
class CUnit;

class CLeaderOrder : public CCountryOrder
{
public:
  CLeaderOrder(uint32_t token, CCountryTag const& country, LeaderType type, CString const& name);
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  LeaderType GetLeaderType() const { return m_eType; }
  CString const& GetLeaderName() const { return m_Name; }

protected:
  // A new leader under the next leader id, with the template's kind and name and skills rolled
  // from the strength.
  CLeader* MakeLeader(CCountry& country, CFixedPoint strength, CString const& name) const;

  LeaderType m_eType;
  CString m_Name;
};

class CCreateLeaderCommand : public CLeaderOrder
{
public:
  explicit CCreateLeaderCommand(CCountryTag const& country = CCountryTag(), LeaderType type = LEADER_GENERAL);
  ORDER_MEMBERS;
};

class CConvertKingCommand : public CLeaderOrder
{
public:
  // The template is named after the ruler reigning now.
  explicit CConvertKingCommand(CCountryTag const& country = CCountryTag());
  ORDER_MEMBERS;
};

// Base keys first, then `leader` (only while it names a leader) and `unit`; the unit's owner
// acts. A leader that is gone (he died) makes it an order to remove the unit's leader.
class CAssignLeaderCommand : public CPlayerOrder
{
public:
  explicit CAssignLeaderCommand(CUnit const* unit = nullptr, CLeader const* leader = nullptr);
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  ORDER_MEMBERS;
  CCountryTag GetActingCountry() const override;
  CRef<CLeader> const& GetLeaderRef() const { return m_Leader; }
  CRef<CUnit> const& GetUnitRef() const { return m_Unit; }

private:
  CRef<CLeader> m_Leader;
  CRef<CUnit> m_Unit;
};

// Whether a unit's command may change hands now, as the unit window's leader button and the
// assign_leader order both ask: not retreating nor in battle, a fleet only in a land province
// (a port), an army not aboard a fleet, and not where the province's controller is at war
// with the unit's owner.
bool MayChangeLeader(CUnit const& unit);

// Registers the prototypes of these orders.
void AddLeaderOrderPrototypes();
