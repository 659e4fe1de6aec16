#pragma once
// Technology: tables of levels that a country climbs one by one, and technology groups that
// class countries. A level (CTechnology) carries what a country gains on reaching it: military
// values per unit kind, efficiencies, morale, colonial range, supply limit, idea slots, four
// permissions, and the buildings, governments and unit types it makes available. The same
// class holding the best of every level reached is a country's technology status
// (game/rules/technologystatus.h).
//
// "technology.txt" is read in two phases. Phase 1 (InitFromFile), right after the built-in
// modifier kinds exist, registers every table (each adding the modifier kinds
// <table>_investment and <table>_cost_modifier) and every group, after the null group
// "notechgroup" (research divisor 0.01). Phase 2 (ReadTables), once buildings and governments
// are loaded, reads each table's level file, since levels name them:
//
//   tables = { land_tech = "technologies/land.txt"  ... }
//   groups = { western = 1  eastern = 0.8 }
//
// A level file holds `technology = { ... }` blocks, level 0 first. The database has no null
// table: a lookup by an unknown name gives none. File names from the data are confined to
// the common folder: a name that climbs out of it is refused with a log line.

#include <cstdint>
#include <memory>

#include "engine/foundation/array.h"
#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/hashtable.h"
#include "engine/foundation/list.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"
#include "game/rules/modifiertypes.h"
#include "game/rules/ruledatabase.h"

class CBuilding;
class CCountryTag;
class CGovernment;
class CSubUnitDefinition;

// The fixed-point values of a level: the member, its keyword and its getter.
#define TECHNOLOGY_VALUES(X)                                      \
  X(TRADE_EFFICIENCY, trade_efficiency, GetTradeEfficiency)       \
  X(PRODUCTION_EFFICIENCY, production_efficiency, GetProductionEfficiency) \
  X(LAND_MORALE, land_morale, GetLandMorale)                      \
  X(NAVAL_MORALE, naval_morale, GetNavalMorale)                   \
  X(INFANTRY_FIRE, infantry_fire, GetInfantryFire)                \
  X(CAVALRY_FIRE, cavalry_fire, GetCavalryFire)                   \
  X(ARTILLERY_FIRE, artillery_fire, GetArtilleryFire)             \
  X(BIGSHIP_FIRE, bigship_fire, GetBigshipFire)                   \
  X(LIGHTSHIP_FIRE, lightship_fire, GetLightshipFire)             \
  X(GALLEY_FIRE, galley_fire, GetGalleyFire)                      \
  X(TRANSPORT_FIRE, transport_fire, GetTransportFire)             \
  X(INFANTRY_SHOCK, infantry_shock, GetInfantryShock)             \
  X(CAVALRY_SHOCK, cavalry_shock, GetCavalryShock)                \
  X(ARTILLERY_SHOCK, artillery_shock, GetArtilleryShock)          \
  X(BIGSHIP_SHOCK, bigship_shock, GetBigshipShock)                \
  X(LIGHTSHIP_SHOCK, lightship_shock, GetLightshipShock)          \
  X(GALLEY_SHOCK, galley_shock, GetGalleyShock)                   \
  X(TRANSPORT_SHOCK, transport_shock, GetTransportShock)          \
  X(COLONIAL_RANGE, range, GetColonialRange)                      \
  X(SUPPLY_LIMIT, supply_limit, GetSupplyLimit)

// The four permissions: member, keyword, getter.
#define TECHNOLOGY_PERMISSIONS(X)                                  \
  X(MONOPOLY, monopoly, MayHaveMonopoly)                           \
  X(MERCHANTS, merchants, MayPlaceMerchants)                       \
  X(BLOCKADE, blockade, MayBlockade)                               \
  X(REDUCED_NAVAL_ATTRITION, reduced_naval_attrition, HasReducedNavalAttrition)

class CTechnology : public CPersistent
{
public:
  enum EValue : int
  {
#define TECHNOLOGY_VALUE_ENUM(name, keyword, getter) VALUE_##name,
    TECHNOLOGY_VALUES(TECHNOLOGY_VALUE_ENUM)
#undef TECHNOLOGY_VALUE_ENUM
    VALUE_COUNT
  };
  enum EPermission : int
  {
#define TECHNOLOGY_PERMISSION_ENUM(name, keyword, getter) PERMISSION_##name,
    TECHNOLOGY_PERMISSIONS(TECHNOLOGY_PERMISSION_ENUM)
#undef TECHNOLOGY_PERMISSION_ENUM
    PERMISSION_COUNT
  };

  // Level `id` of its table; every value at its default, the building and government flags
  // sized to the databases as they stand now.
  explicit CTechnology(int id);
  ~CTechnology() override;

  // The keys of a level block; a building or government name with `yes` enables it.
  void ReadMember(CReader& reader, int token) override;

  int GetId() const { return m_nId; }
  int GetAverageYear() const { return m_nAverageYear; }
  int GetAllowedIdeas() const { return m_nAllowedIdeas; }
  int GetSpriteLevel() const { return m_nSpriteLevel; }
  CFixedPoint GetValue(EValue value) const { return m_Values[value]; }
  bool HasPermission(EPermission permission) const { return m_Permissions[permission]; }
#define TECHNOLOGY_VALUE_GETTER(name, keyword, getter) \
  CFixedPoint getter() const { return m_Values[VALUE_##name]; }
  TECHNOLOGY_VALUES(TECHNOLOGY_VALUE_GETTER)
#undef TECHNOLOGY_VALUE_GETTER
#define TECHNOLOGY_PERMISSION_GETTER(name, keyword, getter) \
  bool getter() const { return m_Permissions[PERMISSION_##name]; }
  TECHNOLOGY_PERMISSIONS(TECHNOLOGY_PERMISSION_GETTER)
#undef TECHNOLOGY_PERMISSION_GETTER

  CList<CSubUnitDefinition const*> const& GetAvailableSubUnits() const { return m_SubUnits; }
  // False for an entry whose index lies outside the flags (a level read before its
  // database, or a null pointer).
  bool IsBuildingAvailable(CBuilding const* building) const;
  bool IsGovernmentAvailable(CGovernment const* government) const;

  // What this level would give the country, against the country's status (the tooltip of a
  // research slider and the message of an advance).
  CString GetEffectDesc(CCountryTag const& country) const;

protected:
  int m_nId;                         // position in the table
  int m_nAverageYear;                // 1 unless given
  int m_nAllowedIdeas;
  int m_nSpriteLevel;                // 1 unless given
  CFixedPoint m_Values[VALUE_COUNT];
  bool m_Permissions[PERMISSION_COUNT];
  CList<CSubUnitDefinition const*> m_SubUnits;  // owned by the sub-unit database
  CArray<uint8_t> m_Buildings;       // by building index: 1 when enabled
  CArray<uint8_t> m_Governments;     // by government index

private:
  // `enable`: a new unit type read from its file.
  void ReadSubUnit(CReader& reader);
  // A building or government name; false when it is neither.
  bool ReadEnabledEntry(CReader& reader);
};

class CTechnologyTable : public CPersistent, public CArray<CTechnology*>
{
public:
  // Registers the name as a keyword.
  CTechnologyTable(CString const& name, int index);
  CTechnologyTable(CTechnologyTable const&) = delete;
  CTechnologyTable& operator=(CTechnologyTable const&) = delete;
  ~CTechnologyTable() override;

  // `technology` blocks, one level each; other keys are ignored.
  void ReadMember(CReader& reader, int token) override;

  // The localised texts of the name and of name + "_short".
  virtual CString GetName() const;
  CString GetShortName() const;
  CString const& GetKey() const { return m_Name; }
  int GetIndex() const { return m_nIndex; }
  int GetKeyword() const { return m_nKeyword; }
  ModifierType GetSpeedModifier() const { return m_eInvestment; }
  ModifierType GetCostModifier() const { return m_eCost; }
  void SetModifierTypes(ModifierType investment, ModifierType cost)
  {
    m_eInvestment = investment;
    m_eCost = cost;
  }
  // The level at a position; the caller keeps it below GetSize().
  CTechnology* GetTech(int level) const { return (*this)[level]; }
  int GetNumberOfLevels() const { return GetSize(); }

private:
  CString m_Name;
  int m_nIndex;                 // position in "technology.txt", from 0
  int m_nKeyword;
  ModifierType m_eInvestment;   // <name>_investment
  ModifierType m_eCost;         // <name>_cost_modifier
};

class CTechnologyGroup
{
public:
  // Registers the name as a keyword.
  CTechnologyGroup(CString const& name, int index, CFixedPoint modifier);
  virtual ~CTechnologyGroup() = default;

  virtual CString GetName() const;
  virtual bool IsValid() const { return true; }
  CString const& GetKey() const { return m_Name; }
  int GetKeyword() const { return m_nKeyword; }
  int GetIndex() const { return m_nIndex; }
  // The research cost divisor.
  CFixedPoint GetModifier() const { return m_Modifier; }

private:
  CString m_Name;
  int m_nKeyword;
  int m_nIndex;          // 0 for the null group, then file order from 1
  CFixedPoint m_Modifier;
};

class CNullTechnologyGroup : public CTechnologyGroup
{
public:
  CNullTechnologyGroup();
  bool IsValid() const override { return false; }
  // "notechgroup", index 0, modifier 0.01; made on first use, lives for the process.
  static CNullTechnologyGroup* GetNullTechnologyGroup();
  // Whether group is the null group, without making it: a database emptied at exit must not
  // make a group (and a keyword) after the keyword table is gone.
  static bool IsNullGroup(CTechnologyGroup const* group)
  {
    return group != nullptr && group == _pNullTechnologyGroup;
  }

private:
  // Never freed: databases destroyed at exit, in any order after it, still tell it from their
  // own groups.
  static CNullTechnologyGroup* _pNullTechnologyGroup;
};

class CTechnologyDataBase : public CRuleDataBaseInstance<CTechnologyDataBase>
{
public:
  CTechnologyDataBase();
  ~CTechnologyDataBase();

  // Phase 1: tables (with their modifier kinds) and groups from "technology.txt".
  void InitFromFile(CReader* reader);
  // Phase 2: every table's level file; the number of tables. Throws CFileException for a
  // level file that cannot be opened.
  int ReadTables();

  CTechnologyTable* GetTable(CString const& name) const { return m_TableRegistry.Find(name); }
  CTechnologyGroup* GetGroup(CString const& name) const { return m_GroupRegistry.Find(name); }
  // By index; the caller keeps it in range.
  CTechnologyTable* GetTable(int index) const { return m_Tables[index]; }
  CTechnologyGroup* GetGroup(int index) const { return m_Groups[index]; }
  int GetNumberOfTechnologies() const { return m_Tables.GetSize(); }
  int GetNumberOfGroups() const { return m_Groups.GetSize(); }
  CArray<CTechnologyTable*> const& GetTables() const { return m_Tables; }
  CArray<CTechnologyGroup*> const& GetGroups() const { return m_Groups; }
  // The level files of phase 2, one per table that named one (table index, path).
  CArray<CString> const& GetLevelFiles() const { return m_LevelFiles; }

private:
  void Clear();
  void ReadTablesBlock(CReader& reader);
  void ReadGroupsBlock(CReader& reader);
  void LogEntries() const;

  CArray<CString> m_LevelFiles;
  CArray<int> m_LevelFileTables;      // the table of each level file
  CArray<CTechnologyTable*> m_Tables; // owned
  CHashTable<CString, CTechnologyTable> m_TableRegistry;
  CArray<CTechnologyGroup*> m_Groups; // owned but the null group
  CHashTable<CString, CTechnologyGroup> m_GroupRegistry;
};
