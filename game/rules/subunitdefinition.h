#pragma once
// A sub-unit definition is one unit type a country may recruit: a kind of regiment or ship
// (infantry, cavalry, artillery, big ship, light ship, galley, transport) read from its own
// file "units\<name>.txt" of the common folder when a technology level enables it. The
// database owns every definition; each `enable` makes a new one with the next index (from 1,
// in reading order), even for a name met before, and the name lookup finds the newest.
//
// Morale, fire and shock are at most 11 (a file's larger value is cut); nothing bounds them
// from below, and maneuver, hull size, cannons and sail speed are stored as written.

#include <memory>

#include "engine/foundation/array.h"
#include "engine/foundation/hashtable.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"
#include "game/rules/ruledatabase.h"

class CTechnologyGroup;

// The kind of a unit type, from its `type` key; any other word is infantry.
enum SubUnitType : int
{
  SUBUNIT_INFANTRY = 0,
  SUBUNIT_CAVALRY = 1,
  SUBUNIT_ARTILLERY = 2,
  SUBUNIT_BIG_SHIP = 3,
  SUBUNIT_LIGHT_SHIP = 4,
  SUBUNIT_GALLEY = 5,
  SUBUNIT_TRANSPORT = 6,
  SUBUNIT_TYPE_COUNT = 7
};

class CSubUnitDefinition : public CPersistent
{
public:
  // The null technology group until the file names one; infantry until it names a type.
  CSubUnitDefinition(CString const& name, int index);

  // The unit file's keys; an unknown `type` word is infantry, an unknown key is skipped, an
  // unknown `technology_group` is logged and keeps the null group.
  void ReadMember(CReader& reader, int token) override;
  // The same keys in file order; no `type` for a kind outside the seven.
  void WriteMembers(CWriter& writer) override;

  virtual bool IsValid() const { return true; }
  CString const& GetKey() const { return m_Name; }
  int GetIndex() const { return m_nIndex; }
  SubUnitType GetType() const { return m_eType; }
  bool IsRegiment() const { return m_eType <= SUBUNIT_ARTILLERY; }
  bool IsShip() const { return m_eType > SUBUNIT_ARTILLERY; }
  // A valid group restricts the type to that group's countries.
  CTechnologyGroup const* GetTechnologyGroup() const { return m_pGroup; }
  int GetManeuver() const { return m_nManeuver; }
  int GetOffensiveMorale() const { return m_nOffensiveMorale; }
  int GetDefensiveMorale() const { return m_nDefensiveMorale; }
  int GetOffensiveFire() const { return m_nOffensiveFire; }
  int GetDefensiveFire() const { return m_nDefensiveFire; }
  int GetOffensiveShock() const { return m_nOffensiveShock; }
  int GetDefensiveShock() const { return m_nDefensiveShock; }
  int GetHullSize() const { return m_nHullSize; }
  int GetBaseCannons() const { return m_nBaseCannons; }
  int GetSailSpeed() const { return m_nSailSpeed; }
  // The localised name; GetTypeName the localised name of its kind ("INFANTRY" ... "TRANSPORT";
  // "INFANTRY" outside the seven); GetDescription the text of the name + "DESCR".
  CString GetName() const;
  CString GetTypeName() const;
  CString GetDescription() const;
  // The text key of a kind; "INFANTRY" outside the kinds.
  static char const* GetTypeTextKey(SubUnitType type);
  // The keyword of a kind ("big_ship"); empty outside the kinds.
  static char const* GetTypeKeyword(SubUnitType type);

private:
  CString m_Name;
  int m_nIndex;                       // from 1; 0 for the null definition
  SubUnitType m_eType;
  CTechnologyGroup const* m_pGroup;   // not owned
  int m_nManeuver = 0;
  int m_nOffensiveMorale = 0;
  int m_nDefensiveMorale = 0;
  int m_nOffensiveFire = 0;
  int m_nDefensiveFire = 0;
  int m_nOffensiveShock = 0;
  int m_nDefensiveShock = 0;
  int m_nHullSize = 0;
  int m_nBaseCannons = 0;
  int m_nSailSpeed = 0;
};

class CNullSubUnitDefinition : public CSubUnitDefinition
{
public:
  CNullSubUnitDefinition() : CSubUnitDefinition("---", 0) {}
  bool IsValid() const override { return false; }
  // Made on first use; lives for the process.
  static CNullSubUnitDefinition* GetNullSubUnitDefinition();

private:
  static std::unique_ptr<CNullSubUnitDefinition> _pNullSubUnitDefinition;
};

class CSubUnitDataBase : public CRuleDataBaseInstance<CSubUnitDataBase>
{
public:
  // Takes ownership; the definition's index should be GetNextIndex().
  void AddSubUnit(CSubUnitDefinition* definition) { m_Table.Add(definition); }
  // The newest definition of that name, or null.
  CSubUnitDefinition* GetSubUnit(CString const& name) const { return m_Table.Find(name); }
  // The index the next definition gets: 1 for the first.
  int GetNextIndex() const { return m_Table.GetSize() + 1; }
  CArray<CSubUnitDefinition*> const& GetSubUnits() const { return m_Table.GetArray(); }

private:
  CRuleTable<CSubUnitDefinition> m_Table;  // reading order; owned
};
