#pragma once
// The orders that send a country's envoys into a province. Each names its acting country, is
// checked again when it executes (the province id comes from a peer) and runs on every machine:
//   send_colonist    a colonist from the capital to a province the country may colonise
//                    (CCountry::CanPlaceColonist: destination, money, a colonist); it pays and
//                    spends the envoy
//   send_missionary  a missionary into a province the country may convert
//                    (CCountry::CanPlaceMissionary); it pays and spends the envoy

#include "game/state/countryorders.h"

class CProvince;

// An order for one country and one province (key `location`).
class CEnvoyOrder : public CCountryOrder
{
public:
  CEnvoyOrder(uint32_t token, CCountryTag const& country, CProvince const* province);
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;

protected:
  // Null for an id outside the world.
  CProvince* GetProvince() const;

  int m_nProvince;
};

class CSendColonistCommand : public CEnvoyOrder
{
public:
  explicit CSendColonistCommand(CCountryTag const& country = CCountryTag(), CProvince const* province = nullptr);
  bool IsValid() override;
  void Execute() override;
  CCommand* Clone(CString sessionName) override;
};

class CSendMissionaryCommand : public CEnvoyOrder
{
public:
  explicit CSendMissionaryCommand(CCountryTag const& country = CCountryTag(), CProvince const* province = nullptr);
  bool IsValid() override;
  void Execute() override;
  CCommand* Clone(CString sessionName) override;
};

// Registers the prototypes of these orders.
void AddColonyOrderPrototypes();
