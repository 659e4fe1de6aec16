#pragma once
// A static modifier is a named modifier set. The game's fixed rules (a coastal province, a
// country at war, each level of stability, each difficulty) find their values in static
// modifiers bound to roles once after loading; scripts add named modifiers to countries and
// provinces for a time (timed modifiers, game/rules/timedmodifier.h).
//
// "static_modifiers.txt" and then "event_modifiers.txt" are read into one database, in that
// order and without emptying it in between; after each file every role is bound to the entry
// of its name, so a role named in the second file rebinds to that file's entry. The database
// has no null entry, its entries carry no index and their names are not made keywords: an
// unknown name gives no modifier, and a role whose name no file holds stays unbound (null).
// Of two entries with one name both stay in the array and the later is found.

#include <cstdint>

#include "engine/foundation/string.h"
#include "game/rules/modifier.h"
#include "game/rules/ruledatabase.h"

class CStaticModifier : public CModifier
{
public:
  CStaticModifier() = default;
  explicit CStaticModifier(CString const& name) : m_Name(name) {}
  CStaticModifier(CStaticModifier const& other) = default;
  // The values (as a set's assignment does) and the name.
  CStaticModifier& operator=(CStaticModifier const& other)
  {
    CModifier::operator=(other);
    m_Name = other.m_Name;
    return *this;
  }
  // The values as assigning and then scaling would leave them, and the name.
  void AssignScaled(CStaticModifier const& other, CFixedPoint factor)
  {
    CModifier::AssignScaled(other, factor);
    m_Name = other.m_Name;
  }

  // The localised text of the name.
  CString GetName() const override;
  // The localised text of "desc_" + name.
  virtual CString GetHistoricalExplanationText() const;
  // The name as the file writes it.
  CString const& GetKey() const { return m_Name; }

private:
  CString m_Name;  // the key of its block; also its localisation key
};

// The names the rules bind their static modifiers to, in the order the sums add them.
#define STATIC_MODIFIER_ROLES(X)                                                              \
  X(base_values) X(bankruptcy) X(war_taxes) X(luck) X(war) X(peace) X(emperor)                \
  X(defender_of_faith) X(curia_controller) X(controlled_cardinals) X(trade_refusal)           \
  X(trade_agreement) X(monopoly) X(land_maintenance) X(naval_maintenance) X(war_exhaustion)   \
  X(badboy) X(prestige) X(stability) X(positive_stability) X(negative_stability) X(inflation) \
  X(bank_loan) X(cancelled_loan) X(trade_efficiency) X(production_efficiency)                 \
  X(very_easy_player) X(easy_player) X(hard_player) X(very_hard_player) X(very_easy_ai)       \
  X(easy_ai) X(hard_ai) X(very_hard_ai) X(same_culture_group) X(non_accepted_culture)         \
  X(same_religion_group) X(different_religion) X(overseas) X(tropical) X(core) X(coastal)     \
  X(non_coastal) X(coastal_sea) X(no_adjacent_controlled) X(looted) X(has_center_of_trade)    \
  X(non_culture_cot) X(under_siege) X(occupied) X(mild_winter) X(normal_winter)               \
  X(severe_winter) X(blockaded) X(land_province) X(sea_zone) X(tolerance) X(revolt_risk)      \
  X(provincial_tax_income) X(manpower) X(colony_level) X(city) X(city_population)             \
  X(native_aggressiveness) X(nationalism)

enum EStaticModifierRole : int
{
#define STATIC_MODIFIER_ROLE_ENTRY(name) SM_##name,
  STATIC_MODIFIER_ROLES(STATIC_MODIFIER_ROLE_ENTRY)
#undef STATIC_MODIFIER_ROLE_ENTRY
  SM_ROLE_COUNT
};

class CStaticModifierDataBase : public CRuleDataBaseInstance<CStaticModifierDataBase>
{
public:
  CStaticModifierDataBase();

  // Reads one file into the database (adding to what earlier files gave), logs every entry
  // read so far ("StaticModifier #" from 0) and binds the roles.
  void InitFromFile(CReader* reader);

  // The entry read last under that name, or null.
  CStaticModifier* GetStaticModifier(CString const& name) const { return m_Table.Find(name); }
  // The entry bound to a role, or null.
  CStaticModifier* GetRole(EStaticModifierRole role) const;
  // The name of a role ("base_values").
  static char const* GetRoleName(EStaticModifierRole role);
  CArray<CStaticModifier*> const& GetStaticModifiers() const { return m_Table.GetArray(); }
  // Differs between any two databases of the process and after every file read: a copy made
  // of an entry under another serial may be stale.
  uint64_t GetSerial() const { return m_nSerial; }

private:
  CRuleTable<CStaticModifier> m_Table;   // both files, reading order
  CStaticModifier* m_Roles[SM_ROLE_COUNT];
  uint64_t m_nSerial;
  static inline uint64_t _nLastSerial = 0;
};
