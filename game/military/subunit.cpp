/*
 * Holds the state of a regiment or ship: its strength, morale, type and home, and its saving and
 * loading. Damage is gathered by TakeDamage and takes effect only in ApplyDamage, which returns
 * the casualties. Changes of strength are passed to the owning unit through ForcesChanged. The
 * base class does the shared arithmetic and asks the regiment or ship for its default morale and
 * the text of its strength. After loading, InitPostRead must run before a type is relied on.
 */
#include "game/military/subunit.h"

#include <cstdio>

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/text.h"
#include "engine/foundation/writer.h"
#include "engine/frame/settings.h"
#include "game/country/country.h"
#include "game/country/leader.h"
#include "game/map/map.h"
#include "game/map/province.h"
#include "game/military/unit.h"
#include "game/rules/ruletext.h"
#include "game/rules/subunitdefinition.h"
#include "game/rules/technologystatus.h"
#include "game/state/gamestate.h"

namespace
{
// Strength 1 is shown as 1000 men for a regiment, so this smallest fixed-point step, 0.001, is a
// single man.
CFixedPoint const MINIMUM_FIGHTING_STRENGTH = CFixedPoint::FromRaw(1);

// The province of a saved id; none for an id outside the world.
CProvince* ProvinceOfSavedId(int id)
{
  // Id 0 is the map's placeholder.
  if (id <= 0)
    return nullptr;
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  // An id the game state cannot serve, or a missing state, falls through to the map, which makes
  // its own range test.
  if (state != nullptr && id < state->GetMaxNumberOfProvinces())
    return state->GetProvince(id);
  if (CMap::_pMap != nullptr && id < CMap::_pMap->GetProvinces().GetSize())
    return CMap::_pMap->GetProvince(id);
  return nullptr;
}

// A localised key with named values, in the settings' text condition.
CString FormatText(char const* key, char const* name1, CString const& value1, char const* name2 = nullptr,
                   CString const& value2 = CString())
{
  CText text = CCreateText(__FILE__, __LINE__)(key);
  if (name1 != nullptr)
    text.Set(name1, value1);
  if (name2 != nullptr)
    text.Set(name2, value2);
  return text.GetString(CSettings::AccessInstance()->GetTextFormatCondition());
}

CString Pair(int first, int second)
{
  return CString(first) + "/" + CString(second);
}

// A fixed-point value with two decimals, cut and not rounded.
CString TwoDecimals(CFixedPoint value)
{
  int const raw = value.GetRaw();
  char text[32];
  // The sign is printed apart because whole-number division would lose it: -500 / 1000 is 0, yet
  // the text must be -0.50. A raw value of 1239 gives 1.23.
  std::snprintf(text, sizeof text, "%s%d.%02d", raw < 0 ? "-" : "", (raw < 0 ? -raw : raw) / 1000,
                ((raw < 0 ? -raw : raw) % 1000) / 10);
  return CString(text);
}
} // namespace

CProvince* FindSavedProvince(int id)
{
  return ProvinceOfSavedId(id);
}

CSubUnit::CSubUnit(EKind kind)
    : m_pType(nullptr), m_Strength(1), m_Morale(1), m_bMercenary(false), m_eKind(kind), m_pHome(nullptr),
      m_pUnit(nullptr), m_pAIUnit(nullptr)
{
}

CSubUnit::~CSubUnit()
{
  // Takes itself off the AI unit's list, which would otherwise keep a pointer to a destroyed
  // object.
  if (m_pAIUnit != nullptr)
    m_pAIUnit->RemoveAISubUnit(this);
}

CUnit* CSubUnit::GetAIUnit() const
{
  // Without an AI unit of its own, a sub-unit counts under its real unit while that unit shares
  // its view. The field stays null in that case, so the destructor has nothing to undo.
  if (m_pAIUnit == nullptr && m_pUnit != nullptr && m_pUnit->IsAIViewShared())
    return m_pUnit;
  return m_pAIUnit;
}

void CSubUnit::SetMorale(CFixedPoint morale)
{
  // Has a floor but no ceiling; callers such as the assault may subtract more than is left.
  m_Morale = morale < CFixedPoint(0) ? CFixedPoint(0) : morale;
}

bool CSubUnit::CanFight() const
{
  return m_Strength >= MINIMUM_FIGHTING_STRENGTH;
}

void CSubUnit::ForcesChanged()
{
  if (m_pUnit != nullptr)
    m_pUnit->ForcesChanged();
}

int CSubUnit::GetTPC() const
{
  return m_pType != nullptr && m_pType->GetType() == SUBUNIT_TRANSPORT ? 1 : 0;
}

void CSubUnit::TakeDamage(CFixedPoint strength, CFixedPoint morale)
{
  // Only adds up, so several hits in one round all meet the same strength and their order does not
  // matter.
  m_PendingStrengthDamage += strength;
  m_PendingMoraleDamage += morale;
}

bool CSubUnit::WillDieFromDamage() const
{
  // Damage equal to the strength leaves exactly 0 and does not count as dying here, though
  // CanFight is false at 0.
  return m_Strength - m_PendingStrengthDamage < CFixedPoint(0);
}

CFixedPoint CSubUnit::ApplyDamage()
{
  // Capping the damage first keeps strength from going below zero and casualties honest: 0.5
  // damage against a strength of 0.3 takes and reports 0.3, times the size modifier.
  if (m_PendingStrengthDamage > m_Strength)
    m_PendingStrengthDamage = m_Strength;
  m_Strength -= m_PendingStrengthDamage;
  // The unit is told only when strength really moved; a loss of morale alone does not change its
  // forces.
  if (m_PendingStrengthDamage != CFixedPoint())
    ForcesChanged();
  if (m_PendingMoraleDamage > m_Morale)
    m_PendingMoraleDamage = m_Morale;
  m_Morale -= m_PendingMoraleDamage;
  CFixedPoint const casualties = m_PendingStrengthDamage * GetSizeModifier();
  // Cleared so that a second call takes nothing more.
  m_PendingStrengthDamage = CFixedPoint();
  m_PendingMoraleDamage = CFixedPoint();
  return casualties;
}

CFixedPoint CSubUnit::GetWeaponEffect(bool shock) const
{
  CCountry* country = m_Country.GetCountry();
  if (m_pType == nullptr || country == nullptr || country->GetTechnologyStatus() == nullptr)
    return CFixedPoint();
  int const type = m_pType->GetType();
  if (type < 0 || type >= SUBUNIT_TYPE_COUNT)
    return CFixedPoint();
  // Relies on the technology values for fire and for shock each standing in the same order as the
  // sub-unit types; reordering either enumeration would pick another type's value.
  int const first = shock ? CTechnology::VALUE_INFANTRY_SHOCK : CTechnology::VALUE_INFANTRY_FIRE;
  return country->GetTechnologyStatus()->GetValue(static_cast<CTechnology::EValue>(first + type));
}

void CSubUnit::SetLastTarget(CSubUnit const* target)
{
  // Keeps the id and not the pointer, so a target destroyed in the meantime is looked up afresh
  // instead of being followed through a stale address.
  m_LastTarget = target != nullptr ? target->GetID() : CID();
}

CSubUnit* CSubUnit::GetLastTarget() const
{
  if (m_LastTarget.IsNull())
    return nullptr;
  return dynamic_cast<CSubUnit*>(CReferenceObject::GetObjectFromID(m_LastTarget, CString()));
}

CFixedPoint CSubUnit::CalcStrengthFactor(bool, bool morale, CProvince*, bool reduce) const
{
  CFixedPoint const defaultMorale = GetDefaultMorale();
  // Morale as a percentage of the country's default; a default of zero, as without a country,
  // gives 0 instead of a division by zero.
  CFixedPoint p = defaultMorale == CFixedPoint(0) ? CFixedPoint() : CFixedPoint(100) * m_Morale / defaultMorale;
  if (morale)
  {
    // Low morale weighs far less: the first matching row divides.
    static struct
    {
      int below;
      float divisor;
    } const rows[] = {{5, 50.0f}, {10, 25.0f}, {15, 12.5f}, {20, 7.0f}, {25, 4.5f}, {30, 2.0f}, {35, 1.5f}};
    // The rows must rise, as the first match ends the search. Morale 0.6 of a default 3 is 20,
    // which is not below 20, so the row for 25 divides it by 4.5 and leaves about 4.44.
    for (auto const& row : rows)
      if (p < CFixedPoint(row.below))
      {
        p = p / CFixedPoint(row.divisor);
        break;
      }
  }
  CFixedPoint result = p * m_Strength;
  CFixedPoint weight;
  if (m_pType != nullptr)
  {
    // The added 1 keeps a type without any combat values from weighing nothing. A regiment is also
    // scaled by its country's fire and shock technology, and the floor of 1 below catches a
    // product that falls to zero.
    weight = CFixedPoint(m_pType->GetOffensiveShock() + m_pType->GetOffensiveFire() + m_pType->GetDefensiveShock() +
                         m_pType->GetDefensiveFire() + 1);
    if (m_pType->IsRegiment())
      weight = weight * (GetWeaponEffect(false) + GetWeaponEffect(true));
  }
  if (weight < CFixedPoint(1))
    weight = CFixedPoint(1);
  result = result * weight;
  CFixedPoint leader(1);
  // Each point of the leader's fire and shock adds 5 in a hundred: fire 3 and shock 2 give 1.25,
  // and the reduction below makes that 1.125.
  if (m_pUnit != nullptr && m_pUnit->HasLeader())
    leader = leader * (CFixedPoint(1) + CFixedPoint(m_pUnit->GetLeader()->GetFire() + m_pUnit->GetLeader()->GetShock()) *
                                            CFixedPoint(0.05f));
  if (reduce)
    leader = leader * CFixedPoint(0.9f);
  if (leader < CFixedPoint(-0.99f))
    leader = CFixedPoint(-0.99f);
  return result * leader;
}

void CSubUnit::WriteMembers(CWriter& writer)
{
  CReferenceObject::WriteMembers(writer);
  writer.Write(KW_name, m_Name);
  // A sub-unit read without a home has none to give back.
  if (m_pHome != nullptr)
    writer.Write(KW_home, m_pHome->GetID());
  writer.Write(KW_type, m_pType != nullptr ? m_pType->GetKey() : CString("---"));
  writer.Write(KW_morale, m_Morale);
  writer.Write(KW_strength, m_Strength);
  if (m_bMercenary)
    writer.WriteTokenValue(KW_mercenary, KW_yes);
}

void CSubUnit::ReadMember(CReader& reader, int token)
{
  // Told for each key, since the members are read straight into their fields and not through a
  // setter.
  ForcesChanged();
  switch (token)
  {
  case KW_name: reader.Read(m_Name); break;
  case KW_type:
  {
    CString name;
    reader.Read(name);
    CSubUnitDefinition const* type = CSubUnitDataBase::AccessInstance()->GetSubUnit(name);
    // An unknown type becomes the null definition, so the pointer can still be followed. The name
    // is written before the type, which lets the log line below show it.
    m_pType = type != nullptr ? type : CNullSubUnitDefinition::GetNullSubUnitDefinition();
    if (type == nullptr)
      Log(__FILE__, __LINE__, LogCategory::GAME_ERROR) << "Sub-unit '" << m_Name << "' of unknown type '" << name
                                                       << "' has no type and is written back as \"---\", in "
                                                       << reader.GetFileName() << " # " << reader.GetLineNumber()
                                                       << std::endl;
    break;
  }
  case KW_home:
  {
    int id = 0;
    reader.Read(id);
    m_pHome = ProvinceOfSavedId(id);
    break;
  }
  case KW_morale: reader.Read(m_Morale); break;
  case KW_strength: reader.Read(m_Strength); break;
  case KW_mercenary: m_bMercenary = reader.GetValue().Match(KW_yes); break;
  default: ReadMemberCountingIds(reader, token, ID_TYPE, CCountry::_nStartUnitIndex); break;
  }
}

void CSubUnit::InitPostRead()
{
  // The saved id is taken up only once; a sub-unit already created keeps its registration.
  if (!GetID().IsNull() && !IsCreated())
    Create(GetID(), "");
  // Covers a save with no type key at all, so GetDescription can use the type without a test.
  if (m_pType == nullptr)
    m_pType = CNullSubUnitDefinition::GetNullSubUnitDefinition();
  ForcesChanged();
}

CString CSubUnit::DescribeHead() const
{
  return m_Name + "\n" + FormatText("REGIMENT_SIZE", "SIZE", GetVisualStrength());
}

CFixedPoint CRegiment::GetDefaultMorale() const
{
  CCountry* country = GetCountry().GetCountry();
  return country != nullptr ? country->GetLandMorale() : CFixedPoint();
}

CString CRegiment::GetVisualStrength(CFixedPoint strength)
{
  // Strength 0.5 shows as 500, 12.5 as 12,500 and 150 as 150K. Thousands are cut and not rounded
  // in the last form.
  int const men = static_cast<int>(strength.Get() * 1000.0f);
  char text[32];
  if (men >= 100000)
    std::snprintf(text, sizeof text, "%dK", men / 1000);
  else if (men >= 1000)
    std::snprintf(text, sizeof text, "%d,%03d", men / 1000, men % 1000);
  else
    std::snprintf(text, sizeof text, "%d", men);
  return CString(text);
}

CString CRegiment::GetDescription() const
{
  CSubUnitDefinition const* type = GetSubUnitType();
  CString description = DescribeHead();
  description += FormatText("CURRENT_MORALE", "SIZE", TwoDecimals(GetMorale()), "STATS",
                            Pair(type->GetOffensiveMorale(), type->GetDefensiveMorale()));
  description += FormatText("CATEGORY", "TYPE", type->GetName());
  description += FormatText("FIRE_STATS", "STATS", Pair(type->GetOffensiveFire(), type->GetDefensiveFire()));
  description += FormatText("SHOCK_STATS", "STATS", Pair(type->GetOffensiveShock(), type->GetDefensiveShock()));
  description += FormatText("MAN_STATS", "STATS", CString(type->GetManeuver()));
  return description;
}

CFixedPoint CShip::GetDefaultMorale() const
{
  CCountry* country = GetCountry().GetCountry();
  return country != nullptr ? country->GetNavalMorale() : CFixedPoint();
}

CString CShip::GetVisualStrength() const
{
  char text[32];
  // A ship is shown as a share of its full strength and not in men: 0.75 gives 75%.
  std::snprintf(text, sizeof text, "%.0f%%", static_cast<double>((GetStrength() * CFixedPoint(100)).Get()));
  return CString(text);
}

CString CShip::GetDescription() const
{
  CSubUnitDefinition const* type = GetSubUnitType();
  CString description = DescribeHead();
  // Unlike a regiment, a ship shows morale alone, without the type's offensive and defensive
  // values.
  description += FormatText("CURRENT_MORALE", "SIZE", TwoDecimals(GetMorale()));
  description += FormatText("CATEGORY", "TYPE", type->GetName());
  description += CString("\n") + GetRuleText("CANNONS") + ": " + CString(type->GetBaseCannons());
  description += CString("\n") + GetRuleText("HULLSIZE") + ": " + CString(type->GetHullSize());
  description += CString("\n") + GetRuleText("SAILSPEED") + ": " + CString(type->GetSailSpeed());
  return description;
}
