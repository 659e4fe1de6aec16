/*
 * Reads, writes and names one unit type. ReadMember turns file words into the kind, the technology
 * group and the combat numbers, and WriteMembers turns them back through the same keyword table. A
 * definition starts as infantry with the null technology group, so its group pointer can be used
 * without a null check. Group names are looked up in the technology database, so the groups must
 * be there before a unit file is read.
 */
#include "game/rules/subunitdefinition.h"

#include <cstring>

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "game/rules/gamelog.h"
#include "game/rules/ruletext.h"
#include "game/rules/technology.h"

std::unique_ptr<CNullSubUnitDefinition> CNullSubUnitDefinition::_pNullSubUnitDefinition;

namespace
{
// Both tables are indexed by SubUnitType and must keep the enum's order. A kind added to the enum
// alone would leave a null pointer at the end of each.
char const* const TYPE_KEYWORDS[SUBUNIT_TYPE_COUNT] = {"infantry", "cavalry", "artillery", "big_ship",
                                                       "light_ship", "galley", "transport"};
char const* const TYPE_TEXT_KEYS[SUBUNIT_TYPE_COUNT] = {"INFANTRY", "CAVALRY", "ARTILLERY", "BIG_SHIP",
                                                        "LIGHT_SHIP", "GALLEY", "TRANSPORT"};
// Morale, fire and shock never exceed this.
constexpr int MAXIMUM_COMBAT_VALUE = 11;

// Cuts from above only: 15 is stored as 11, while -3 stays -3.
void ReadCapped(CReader& reader, int& value)
{
  reader.Read(value);
  if (value > MAXIMUM_COMBAT_VALUE)
    value = MAXIMUM_COMBAT_VALUE;
}
} // namespace

CSubUnitDefinition::CSubUnitDefinition(CString const& name, int index)
    : m_Name(name), m_nIndex(index), m_eType(SUBUNIT_INFANTRY),
      m_pGroup(CNullTechnologyGroup::GetNullTechnologyGroup())
{
}

void CSubUnitDefinition::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_type:
  {
    CString word;
    reader.Read(word);
    // Resetting first makes an unknown word mean infantry even if an earlier type key had set
    // another kind.
    m_eType = SUBUNIT_INFANTRY;
    for (int type = 0; type < SUBUNIT_TYPE_COUNT; ++type)
      if (word == TYPE_KEYWORDS[type])
        m_eType = static_cast<SubUnitType>(type);
    return;
  }
  case KW_technology_group:
  {
    CString name;
    reader.Read(name);
    // A failed lookup leaves the pointer as it was.
    if (CTechnologyGroup const* group = CTechnologyDataBase::AccessInstance()->GetGroup(name))
      m_pGroup = group;
    else
      Log(__FILE__, __LINE__, LOG_ERROR) << "unknown technology_group '" << name << "' in file "
                                         << reader.GetFileName() << std::endl;
    return;
  }
  case KW_maneuver: reader.Read(m_nManeuver); return;
  case KW_offensive_morale: ReadCapped(reader, m_nOffensiveMorale); return;
  case KW_defensive_morale: ReadCapped(reader, m_nDefensiveMorale); return;
  case KW_offensive_fire: ReadCapped(reader, m_nOffensiveFire); return;
  case KW_defensive_fire: ReadCapped(reader, m_nDefensiveFire); return;
  case KW_offensive_shock: ReadCapped(reader, m_nOffensiveShock); return;
  case KW_defensive_shock: ReadCapped(reader, m_nDefensiveShock); return;
  case KW_hull_size: reader.Read(m_nHullSize); return;
  case KW_base_cannons: reader.Read(m_nBaseCannons); return;
  case KW_sail_speed: reader.Read(m_nSailSpeed); return;
  default:
    reader.SkipToken();
    return;
  }
}

void CSubUnitDefinition::WriteMembers(CWriter& writer)
{
  // The range check protects the table index, since the kind is a plain int underneath.
  if (m_eType >= 0 && m_eType < SUBUNIT_TYPE_COUNT)
    writer.Write(KW_type, TYPE_KEYWORDS[m_eType]);
  // The null group has no name a file could give back.
  if (m_pGroup->IsValid())
    writer.Write(KW_technology_group, m_pGroup->GetKey());
  // The numbers are written even when 0. Capped ones go out as stored, so a file's 15 comes back
  // as 11.
  writer.Write(KW_maneuver, m_nManeuver);
  writer.Write(KW_offensive_morale, m_nOffensiveMorale);
  writer.Write(KW_defensive_morale, m_nDefensiveMorale);
  writer.Write(KW_offensive_fire, m_nOffensiveFire);
  writer.Write(KW_defensive_fire, m_nDefensiveFire);
  writer.Write(KW_offensive_shock, m_nOffensiveShock);
  writer.Write(KW_defensive_shock, m_nDefensiveShock);
  writer.Write(KW_hull_size, m_nHullSize);
  writer.Write(KW_base_cannons, m_nBaseCannons);
  writer.Write(KW_sail_speed, m_nSailSpeed);
}

CString CSubUnitDefinition::GetName() const
{
  return GetRuleText(m_Name);
}

CString CSubUnitDefinition::GetTypeName() const
{
  return GetRuleText(GetTypeTextKey(m_eType));
}

CString CSubUnitDefinition::GetDescription() const
{
  return GetRuleText(m_Name + "DESCR");
}

// Unlike GetTypeTextKey, which falls back to infantry, this gives an empty word for a bad kind, so
// the two can't be swapped.
char const* CSubUnitDefinition::GetTypeKeyword(SubUnitType type)
{
  return type >= 0 && type < SUBUNIT_TYPE_COUNT ? TYPE_KEYWORDS[type] : "";
}

char const* CSubUnitDefinition::GetTypeTextKey(SubUnitType type)
{
  return type >= 0 && type < SUBUNIT_TYPE_COUNT ? TYPE_TEXT_KEYS[type] : TYPE_TEXT_KEYS[SUBUNIT_INFANTRY];
}

// The first call also makes the null technology group, through the base constructor. The pointer
// stays owned here and must not be deleted by a caller.
CNullSubUnitDefinition* CNullSubUnitDefinition::GetNullSubUnitDefinition()
{
  if (!_pNullSubUnitDefinition)
    _pNullSubUnitDefinition = std::make_unique<CNullSubUnitDefinition>();
  return _pNullSubUnitDefinition.get();
}
