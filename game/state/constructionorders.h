#pragma once
// The orders that start and stop work in a country's provinces and choose what it recruits.
// Each is checked again when it executes and runs on every machine:
//   constructbuilding     a building the province's owner may build there (no other building,
//                         colonist or missionary under way, the owner's permission, and a
//                         human owner's treasury); it acts for the owner and pays
//   buildunit             a regiment or ship queued in a province the country controls, or a
//                         mercenary regiment hired at once from the pool; the unit and sub-unit
//                         ids it reserves must be free. Pirates and natives pass the rule tests
//   cancel_unit           one of the country's own queued recruitments, by its position among
//                         the province's recruitments; half today's price comes back
//   change_prefered_unit  a type the country's technology makes available

#include "engine/foundation/id.h"
#include "game/state/countryorders.h"

class CBuilding;
class CProvince;
class CSubUnitDefinition;

class CConstructBuildingCommand : public CGameCommand
{
public:
  explicit CConstructBuildingCommand(CBuilding* building = nullptr, int province = -1);
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  bool IsValid() override;
  void Execute() override;
  CCommand* Clone(CString sessionName) override;
  int GetSpecificTokenType() override { return static_cast<int>(GetTokenType()); }
  bool MustSynch() override { return false; }
  ESenderRule GetSenderRule() const override { return FROM_COUNTRY_PLAYER; }
  // The province's owner: the country that pays.
  CCountryTag GetActingCountry() const override;
  int GetProvinceId() const { return m_nProvince; }
  CBuilding const* GetBuilding() const { return m_pBuilding; }

private:
  CProvince* GetProvince() const;

  CBuilding* m_pBuilding;  // null when the index named no building
  int m_nProvince;
};

class CConstructUnitCommand : public CCountryOrder
{
public:
  CConstructUnitCommand();
  // A mercenary province of 0 or less is no hire.
  CConstructUnitCommand(CCountryTag const& country, CSubUnitDefinition const* type, CID const& unit, CID const& regiment,
                        int province, int mercenaryProvince);
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  bool IsValid() override;
  void Execute() override;
  CCommand* Clone(CString sessionName) override;
  // Both ids are fresh ones of the sending machine.
  bool AreNewIdsFrom(uint32_t machineId) const override;
  CSubUnitDefinition const* GetType() const { return m_pType; }
  int GetMercenaryProvince() const { return m_nMercenary; }
  int GetProvinceId() const { return m_nProvince; }
  CID const& GetUnitID() const { return m_UnitID; }
  CID const& GetRegimentID() const { return m_RegimentID; }

private:
  bool IsHire() const { return m_nMercenary > 0; }
  bool AreIdsFree() const;

  CSubUnitDefinition const* m_pType;  // null when the name was unknown
  CID m_UnitID;
  CID m_RegimentID;
  int m_nProvince;
  int m_nMercenary;                   // -1: not a hire
};

class CCancelUnitConstructionCommand : public CCountryOrder
{
public:
  CCancelUnitConstructionCommand();
  CCancelUnitConstructionCommand(CCountryTag const& country, CSubUnitDefinition const* type, int province, int position);
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  bool IsValid() override;
  void Execute() override;
  CCommand* Clone(CString sessionName) override;
  CSubUnitDefinition const* GetType() const { return m_pType; }
  int GetProvinceId() const { return m_nProvince; }
  int GetPosition() const { return m_nPosition; }

private:
  CSubUnitDefinition const* m_pType;
  int m_nProvince;
  int m_nPosition;
};

class CChangePreferedUnit : public CCountryOrder
{
public:
  explicit CChangePreferedUnit(CSubUnitDefinition const* type = nullptr, CCountryTag const& country = CCountryTag());
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  bool IsValid() override;
  void Execute() override;
  CCommand* Clone(CString sessionName) override;
  CSubUnitDefinition const* GetType() const { return m_pType; }

private:
  CSubUnitDefinition const* m_pType;
};

// Registers the prototypes of these orders.
void AddConstructionOrderPrototypes();
