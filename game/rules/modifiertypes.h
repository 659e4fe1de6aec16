/*
 * Generates the ModifierType enumeration from one table, so that a kind's number, keyword, display
 * key and flags cannot drift apart. The table macro takes another macro, X, and applies it to each
 * row; the enumeration uses only the keyword, while code that builds definitions can take all four
 * columns from the same rows. The resulting numbers index both the definition list and the values
 * of a modifier set. Types from MT_NUMBER_OF_BUILTIN upward have no enumerator and are handed out
 * at run time, so code that takes a ModifierType must also cope with numbers that are not named
 * here.
 */
#pragma once
// The built-in modifier kinds, written once and expanded where they are needed: the
// ModifierType enumeration and the definitions CModifier::InitDefinitions builds. Each row is
// the kind's keyword, its localisation key, whether it is shown as a percentage and whether a
// positive value is good for its holder. The order is the type order: a kind's type is its
// row number, and every modifier set keeps its value at that index.

#include <cstdint>

// Each row but the last must end in a backslash, and a // comment inside the table would swallow
// the rows after it, because lines are joined before comments are removed. Inserting or moving a
// row renumbers the kinds behind it; as it stands build_cost is 0, fort_level 70 and range 90. The
// display key does not identify a kind: inflation_reduction and inflation_reduction_local share
// one, and so do local_manpower and global_manpower, so tell kinds apart by type or keyword. The
// percent flag is more than a display matter, since CountryTerm takes the sign of a cost kind's
// term from it.
#define MODIFIER_BUILTIN_KINDS(X)                                                          \
  X(build_cost, "BUILD_COST", true, false)                                                 \
  X(minimum_revolt_risk, "MINIMUM_REVOLT_RISK", false, false)                              \
  X(local_revolt_risk, "LOCAL_REVOLT_RISK", false, false)                                  \
  X(global_revolt_risk, "GLOBAL_REVOLT_RISK", false, false)                                \
  X(trade_efficiency, "TRADE_EFFICIENCY", true, true)                                      \
  X(production_efficiency, "PRODUCTION_EFFICIENCY", true, true)                            \
  X(tax_income, "TAX_INCOME", false, true)                                                 \
  X(local_tax_modifier, "LOCAL_TAX_MODIFIER", true, true)                                  \
  X(global_tax_modifier, "GLOBAL_TAX_MODIFIER", true, true)                                \
  X(stability_cost, "STABILITY_COST", false, false)                                        \
  X(stability_cost_modifier, "STABILITY_COST_MODIFIER", true, false)                       \
  X(stability_investment, "STABILITY_INVESTMENT", false, true)                             \
  X(inflation_reduction, "INFLATION_REDUCTION", false, true)                               \
  X(inflation_reduction_local, "INFLATION_REDUCTION", true, true)                          \
  X(interest, "INTEREST", true, false)                                                     \
  X(colonists, "YEARLY_COLONISTS", false, true)                                            \
  X(missionaries, "YEARLY_MISSIONARIES", false, true)                                      \
  X(spies, "YEARLY_SPIES", false, true)                                                    \
  X(merchants, "YEARLY_MERCHANTS", false, true)                                            \
  X(diplomats, "YEARLY_DIPLOMATS", false, true)                                            \
  X(merchant_cost, "MERCHANT_COST", true, false)                                           \
  X(merchant_placement_chance, "MERCHANT_PLACEMENT_CHANCE", true, true)                    \
  X(merchant_compete_chance, "MERCHANT_COMPETE_CHANCE", true, true)                        \
  X(foreign_merchant_compete_chance, "MERCHANT_FOREIGN_COMPETE_CHANCE", true, true)        \
  X(colonist_cost, "COLONIST_COST", true, false)                                           \
  X(colonist_placement_chance, "COLONIST_PLACEMENT_CHANCE", true, true)                    \
  X(local_colonist_cost, "LOCAL_COLONIST_COST", true, false)                               \
  X(local_colonist_placement_chance, "LOCAL_COLONIST_PLACEMENT_CHANCE", true, true)        \
  X(missionary_cost, "MISSIONARY_COST", true, false)                                       \
  X(missionary_placement_chance, "MISSIONARY_PLACEMENT_CHANCE", true, true)                \
  X(local_missionary_cost, "LOCAL_MISSIONARY_COST", true, false)                           \
  X(local_missionary_placement_chance, "LOCAL_MISSIONARY_PLACEMENT_CHANCE", true, true)    \
  X(population_growth, "POPULATION_GROWTH", true, true)                                    \
  X(land_morale, "LAND_MORALE", false, true)                                               \
  X(naval_morale, "NAVAL_MORALE", false, true)                                             \
  X(local_manpower, "MANPOWER", false, true)                                               \
  X(global_manpower, "MANPOWER", false, true)                                              \
  X(local_manpower_modifier, "LOCAL_MANPOWER", true, true)                                 \
  X(global_manpower_modifier, "GLOBAL_MANPOWER", true, true)                               \
  X(land_forcelimit, "LAND_FORCELIMIT", false, true)                                       \
  X(naval_forcelimit, "NAVAL_FORCELIMIT", false, true)                                     \
  X(land_forcelimit_modifier, "LAND_FORCELIMIT_MODIFIER", true, true)                      \
  X(naval_forcelimit_modifier, "NAVAL_FORCELIMIT_MODIFIER", true, true)                    \
  X(infantry_cost, "INFANTRY_COST", true, false)                                           \
  X(cavalry_cost, "CAVALRY_COST", true, false)                                             \
  X(artillery_cost, "ARTILLERY_COST", true, false)                                         \
  X(bigship_cost, "BIGSHIP_COST", true, false)                                             \
  X(lightship_cost, "LIGHTSHIP_COST", true, false)                                         \
  X(galley_cost, "GALLEY_COST", true, false)                                               \
  X(transport_cost, "TRANSPORT_COST", true, false)                                         \
  X(attrition, "ATTRITION", false, false)                                                  \
  X(land_attrition, "LAND_ATTRITION", true, false)                                         \
  X(naval_attrition, "NAVAL_ATTRITION", true, false)                                       \
  X(max_attrition, "MAX_ATTRITION", false, false)                                          \
  X(supply_limit, "SUPPLY_LIMIT", false, true)                                             \
  X(war_exhaustion, "WAR_EXHAUSTION", false, false)                                        \
  X(max_war_exhaustion, "MAX_WAR_EXHAUSTION", false, false)                                \
  X(overseas_income, "OVERSEAS_INCOME", true, true)                                        \
  X(army_tradition, "YEARLY_ARMY_TRADITION", true, true)                                   \
  X(navy_tradition, "YEARLY_NAVY_TRADITION", true, true)                                   \
  X(army_tradition_decay, "YEARLY_ARMY_TRADITION_DECAY", true, false)                      \
  X(navy_tradition_decay, "YEARLY_NAVY_TRADITION_DECAY", true, false)                      \
  X(leader_fire, "LEADER_FIRE", false, true)                                               \
  X(leader_shock, "LEADER_SHOCK", false, true)                                             \
  X(leader_siege, "LEADER_SIEGE", false, true)                                             \
  X(leader_naval_manuever, "LEADER_MANEUEVER", false, true)                                \
  X(local_spy_defence, "SPY_LOCAL_DEFENCE", true, true)                                    \
  X(global_spy_defence, "SPY_GLOBAL_DEFENCE", true, true)                                  \
  X(spy_efficiency, "SPY_EFFICIENCY", true, true)                                          \
  X(trade_income, "TRADE_INCOME", false, true)                                             \
  X(fort_level, "FORT_LEVEL", false, true)                                                 \
  X(blockade_efficiency, "BLOCKADE_EFFICIENCY", true, true)                                \
  X(tolerance, "TOLERANCE", false, true)                                                   \
  X(badboy, "BADBOY", false, false)                                                        \
  X(badboy_limit, "BADBOY_LIMIT", false, true)                                             \
  X(ship_recruit_speed, "SHIP_RECRUIT_SPEED", true, false)                                 \
  X(regiment_recruit_speed, "REGIMENT_RECRUIT_SPEED", true, false)                         \
  X(prestige, "YEARLY_PRESTIGE", true, true)                                               \
  X(prestige_decay, "PRESTIGE_DECAY", true, false)                                         \
  X(prestige_from_land, "PRESTIGE_FROM_LAND", true, true)                                  \
  X(prestige_from_naval, "PRESTIGE_FROM_NAVAL", true, true)                                \
  X(local_trade_income_modifier, "LOCAL_TRADE_INCOME_MODIFIER", true, true)                \
  X(global_trade_income_modifier, "GLOBAL_TRADE_INCOME_MODIFIER", true, true)              \
  X(garrison_growth, "GARRISON_GROWTH", true, true)                                        \
  X(direct_tax_percentage, "MODIFIER_DIRECT_TAX_PERCENTAGE", true, true)                   \
  X(spies_cost, "MODIFIER_SPIES_COST", true, false)                                        \
  X(advisor_cost, "MODIFIER_ADVISOR_COST", true, false)                                    \
  X(technology_cost, "MODIFIER_TECHNOLOGY_COST", true, false)                              \
  X(discipline, "MODIFIER_DISCIPLINE", true, true)                                         \
  X(reinforce_speed, "MODIFIER_REINFORCE_SPEED", true, true)                               \
  X(range, "MODIFIER_COLONIAL_RANGE", true, true)

// The index of a kind in the definition list and in every set. The built-in kinds are named
// after their keywords; the kinds of the technology tables follow MT_NUMBER_OF_BUILTIN and
// are known only by the number the technology database gives them.
enum ModifierType : int32_t
{
// The ## operator pastes MT_ onto the keyword as it is written, so the row for range gives
// MT_range. The other three parameters are unused here but must be present, because every row
// passes four arguments; a new column therefore means changing each macro that is handed to the
// table. The comma at the end separates the rows and lets the counter follow the last one.
// Renaming a keyword renames its enumerator too, so the places that use the old name stop
// compiling. The helper is undefined again after use, while the table macro stays available to
// files that include this header.
#define MODIFIER_ENUM_ENTRY(keyword, key, percent, good) MT_##keyword,
  // The enumerators count up from 0 in row order, so the counter behind the last row equals the
  // number of rows. The technology tables' kinds start at that number: the first table read takes
  // 91 and 92. The fixed int32_t base makes it well defined to cast such numbers to ModifierType
  // although no enumerator has them. Keep range as the last row, since the valuation code treats
  // each type from MT_range on as a cost kind. A row added before it works there without a case of
  // its own: weight 1, its plain value for a country, a thousandth of it for a province.
  MODIFIER_BUILTIN_KINDS(MODIFIER_ENUM_ENTRY)
#undef MODIFIER_ENUM_ENTRY
  MT_NUMBER_OF_BUILTIN  // 91
};
