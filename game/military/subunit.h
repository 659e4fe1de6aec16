#pragma once
// A sub-unit is one regiment (land) or one ship (sea), held by an army or a navy. Strength is
// the fraction of a full sub-unit (1.0: a regiment of 1,000 men, a ship at full hull). Combat
// collects a day's hits as pending damage and applies it at the day's end. Sub-units are
// registered objects: they share the id type and counter of units, so that a loaded game
// goes on numbering above every loaded id.

#include <cstdint>

#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/id.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/string.h"
#include "game/country/countrytag.h"
#include "game/military/forcesserial.h"

class CProvince;
class CSubUnitDefinition;
class CUnit;

// The province a saved game names by id; none for 0 and for an id outside the world.
CProvince* FindSavedProvince(int id);

class CSubUnit : public CReferenceObject
{
public:
  // Units and sub-units are numbered under this id type.
  static constexpr uint32_t ID_TYPE = 43;
  // The share of its maximum morale a sub-unit recovers in a month, converted once.
  static inline CFixedPoint const MORALE_RECOVERY{0.3f};

  // Leaves the computer opponent's count of the unit it was assigned to.
  ~CSubUnit() override;

  // The type is set once by the creator; a sub-unit read with an unknown type holds the null type.
  CSubUnitDefinition const* GetSubUnitType() const { return m_pType; }
  void SetSubUnitType(CSubUnitDefinition const* type)
  {
    if (type == m_pType)
      return;
    m_pType = type;
    ForcesChanged();
  }

  CString GetName() const { return m_Name; }
  CString const& ViewName() const { return m_Name; }
  void SetName(CString const& name) { m_Name = name; }
  CProvince* GetHome() const { return m_pHome; }
  void SetHome(CProvince* province) { m_pHome = province; }
  CCountryTag const& GetCountry() const { return m_Country; }
  void SetCountry(CCountryTag const& tag) { m_Country = tag; }
  CUnit* GetUnit() const { return m_pUnit; }
  void SetUnit(CUnit* unit) { m_pUnit = unit; }
  // The unit the computer opponent counts the sub-unit in: its own unit while that unit's
  // view is shared (see CUnit::SetAICounts).
  CUnit* GetAIUnit() const;
  void SetAIUnit(CUnit* unit)
  {
    _nAILinks += (unit != nullptr ? 1 : 0) - (m_pAIUnit != nullptr ? 1 : 0);
    m_pAIUnit = unit;
  }
  // How many sub-units name a unit they are counted in.
  static int CountAILinks() { return _nAILinks; }
  bool IsMercenary() const { return m_bMercenary; }
  void SetMercenary(bool mercenary)
  {
    if (mercenary == m_bMercenary)
      return;
    m_bMercenary = mercenary;
    ForcesChanged();
  }

  CFixedPoint GetStrength() const { return m_Strength; }
  // Held to 0 .. 1.0.
  void SetStrength(CFixedPoint strength)
  {
    CFixedPoint const one(1);
    CFixedPoint const held = strength < CFixedPoint() ? CFixedPoint() : strength > one ? one : strength;
    if (held == m_Strength)
      return;
    m_Strength = held;
    ForcesChanged();
  }
  CFixedPoint GetMorale() const { return m_Morale; }
  // 0 for a negative value; no upper bound.
  void SetMorale(CFixedPoint morale);
  // Below the maximum, recovers 0.3 of it; never ends above it.
  void AdjustMorale(CFixedPoint maximum)
  {
    if (m_Morale < maximum)
      m_Morale += MORALE_RECOVERY * maximum;
    if (m_Morale > maximum)
      m_Morale = maximum;
  }

  // Strength of at least 0.001.
  bool CanFight() const;
  // One per transport ship.
  int GetTPC() const;

  // A day's hit: only collected until ApplyDamage.
  void TakeDamage(CFixedPoint strength, CFixedPoint morale);
  CFixedPoint GetPendingStrengthDamage() const { return m_PendingStrengthDamage; }
  CFixedPoint GetPendingMoraleDamage() const { return m_PendingMoraleDamage; }
  // Strength minus the pending strength damage is below 0.
  bool WillDieFromDamage() const;
  // Applies and empties the pending damage; the casualties: men for a regiment, strength for a ship.
  CFixedPoint ApplyDamage();

  // The owner's technology fire (or shock) for the sub-unit's kind; 0 outside the kinds.
  CFixedPoint GetWeaponEffect(bool shock) const;
  void SetLastTarget(CSubUnit const* target);
  CSubUnit* GetLastTarget() const;

  bool IsRegiment() const { return m_eKind == EKind::REGIMENT; }
  bool IsShip() const { return m_eKind == EKind::SHIP; }
  // The morale the owner's troops recover to.
  virtual CFixedPoint GetDefaultMorale() const = 0;
  // The first two arguments and the province have no effect; see the unit's strength factor.
  virtual CFixedPoint CalcStrengthFactor(bool unused, bool morale, CProvince* province, bool reduce) const;
  virtual CString GetVisualStrength() const = 0;
  // What one point of strength counts as in casualties.
  virtual CFixedPoint GetSizeModifier() const { return CFixedPoint(1); }
  virtual CString GetDescription() const = 0;

  // `id`, `name`, `home` (only when there is one), `type`, `morale`, `strength`, `mercenary`.
  void WriteMembers(CWriter& writer) override;
  // A `home` outside the world reads as none; morale and strength as read.
  void ReadMember(CReader& reader, int token) override;
  // Registers under the read id.
  void InitPostRead() override;

protected:
  // A regiment or a ship says which once: the walks over every sub-unit ask without a call.
  enum class EKind : uint8_t
  {
    REGIMENT,
    SHIP,
  };
  explicit CSubUnit(EKind kind);

  // The description's first lines, common to regiments and ships.
  CString DescribeHead() const;

private:
  // The unit holding the sub-unit renews its kept forces, and its country's; one outside any
  // unit is in no country's total. Only a real change calls: the kings' sums hold meanwhile.
  void ForcesChanged();

  CSubUnitDefinition const* m_pType; // not owned
  CFixedPoint m_Strength;
  CFixedPoint m_Morale;
  bool m_bMercenary;                 // beside the strength: the monthly walks read both
  EKind m_eKind;
  CProvince* m_pHome;                // not owned
  CString m_Name;
  CCountryTag m_Country;
  CFixedPoint m_PendingStrengthDamage;
  CFixedPoint m_PendingMoraleDamage;
  CUnit* m_pUnit;                    // not owned
  CUnit* m_pAIUnit;                  // not owned
  CID m_LastTarget;                  // NOID for none

  static inline int _nAILinks = 0;   // sub-units with m_pAIUnit set
};

class CRegiment : public CSubUnit
{
public:
  CRegiment() : CSubUnit(EKind::REGIMENT) {}
  CFixedPoint GetDefaultMorale() const override;
  CString GetVisualStrength() const override { return GetVisualStrength(GetStrength()); }
  // Men for a strength (or a sum of strengths): "999", "12,005", "125K".
  static CString GetVisualStrength(CFixedPoint strength);
  CFixedPoint GetSizeModifier() const override { return CFixedPoint(1000); }
  CString GetDescription() const override;
};

class CShip : public CSubUnit
{
public:
  CShip() : CSubUnit(EKind::SHIP) {}
  CFixedPoint GetDefaultMorale() const override;
  // Strength as a whole percentage: "33%".
  CString GetVisualStrength() const override;
  CString GetDescription() const override;
};
