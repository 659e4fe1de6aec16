#pragma once
// The orders that send a country's envoys into a province. Each names its acting country, is
// checked again when it executes (the province id comes from a peer) and runs on every machine:
//   send_colonist    a colonist from the capital to a province the country may colonise
//                    (CCountry::CanPlaceColonist: destination, money, a colonist); it pays and
//                    spends the envoy
//   send_missionary  a missionary into a province the country may convert
//                    (CCountry::CanPlaceMissionary); it pays and spends the envoy
// and the orders a unit gives in the province it stands in (its owner acts):
//   seize_colony     CCountry::CanSeizeColony: the unit's country takes the province; human
//                    actors gain and human victims lose badboy, computers neither
//   burn_colony      CCountry::CanBurnColony: the colony is razed and left without owner; the
//                    actor always gains badboy
//   attack_natives   CCountry::CanAttackNatives: the natives rise against the unit, unannounced
// and one host command:
//   conquercommand   a province inside the world passes to a country outright

#include "game/military/unitorders.h"
#include "game/state/countryorders.h"

class CProvince;

// An order for one country and one province (key `location`).
class CEnvoyOrder : public CCountryOrder
{
public:
  CEnvoyOrder(uint32_t token, CCountryTag const& country, CProvince const* province);
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  int GetProvinceId() const { return m_nProvince; }

protected:
  // Null for an id outside the world.
  CProvince* GetProvince() const;

  int m_nProvince;
};

class CSendColonistCommand : public CEnvoyOrder
{
public:
  explicit CSendColonistCommand(CCountryTag const& country = CCountryTag(), CProvince const* province = nullptr);
  ORDER_MEMBERS;
};

class CSendMissionaryCommand : public CEnvoyOrder
{
public:
  explicit CSendMissionaryCommand(CCountryTag const& country = CCountryTag(), CProvince const* province = nullptr);
  ORDER_MEMBERS;
};

class CSeizeColonyCommand : public CUnitOrder
{
public:
  explicit CSeizeColonyCommand(CUnit const* unit = nullptr);
  ORDER_MEMBERS;
};

class CBurnColonyCommand : public CUnitOrder
{
public:
  explicit CBurnColonyCommand(CUnit const* unit = nullptr);
  ORDER_MEMBERS;
};

class CAttackNativesCommand : public CUnitOrder
{
public:
  explicit CAttackNativesCommand(CUnit const* unit = nullptr);
  ORDER_MEMBERS;
};

// Base keys first, then `province` and `owner`. No screen builds it; only the host gives it.
class CConquerProvinceCommand : public CPlayerOrder
{
public:
  CConquerProvinceCommand();
  CConquerProvinceCommand(int province, CCountryTag const& owner);
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  ORDER_MEMBERS;
  ESenderRule GetSenderRule() const override { return FROM_HOST; }

private:
  int m_nProvince;
  CCountryTag m_Owner;
};

// The badboy of seizing or burning a colony of that level between the two religions' owners:
// a tenth of the level times the victim's religion's factor towards the actor's.
CFixedPoint ColonyBadboy(CProvince const& province, CCountry const& actor, CCountry const* victim);

// Registers the prototypes: the envoys, conquest (beside the leader orders) and the unit's
// colony orders (among the unit orders).
void AddColonyOrderPrototypes();
void AddConquerPrototype();
void AddUnitColonyOrderPrototypes();
