#pragma once
// The orders on centres of trade. Each names its acting country and a province id (`location`:
// a centre's seat, or the province to found or destroy a centre in), is checked again when it
// executes and runs on every machine:
//   send_merchant        a centre seated in the province; one whole merchant envoy, the cost in
//                        the treasury and the country's permission to send (CanPlaceMerchant)
//   change_cot_priority  a centre seated in the province; the priority is held to 0..3
//   create_cot           CCountry::CanCreateCoT; costs the founding price
//   destroy_cot          CCountry::CanDestroyCoT; costs prestige

#include "game/state/countryorders.h"

class CCenterOfTrade;
class CProvince;

// The order's province and, for the two merchant orders, the centre seated in it.
class CTradeOrder : public CCountryOrder
{
public:
  CTradeOrder(uint32_t token, CCountryTag const& country, int province) : CCountryOrder(token, country), m_nProvince(province) {}
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  int GetProvinceId() const { return m_nProvince; }

protected:
  // Null for an id outside the map (the id comes from a peer).
  CProvince* GetProvince() const;
  // The valid centre seated in the province; null when it seats none.
  CCenterOfTrade* GetCenter() const;
  // The statistics ledger shows the change when a human plays the country.
  void RefreshLedger() const;

  int m_nProvince;
};

class CSendMerchantCommand : public CTradeOrder
{
public:
  explicit CSendMerchantCommand(CCountryTag const& country = CCountryTag(), CCenterOfTrade const* center = nullptr);
  bool IsValid() override;
  void Execute() override;
  CCommand* Clone(CString sessionName) override;
};

class CChangePriorityInCotCommand : public CTradeOrder
{
public:
  explicit CChangePriorityInCotCommand(CCountryTag const& country = CCountryTag(), CCenterOfTrade const* center = nullptr,
                                       int priority = 0);
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  bool IsValid() override;
  void Execute() override;
  CCommand* Clone(CString sessionName) override;
  int GetPriority() const { return m_nPriority; }

private:
  int m_nPriority;
};

class CCreateCoTCommand : public CTradeOrder
{
public:
  explicit CCreateCoTCommand(CCountryTag const& country = CCountryTag(), CProvince const* province = nullptr);
  bool IsValid() override;
  void Execute() override;
  CCommand* Clone(CString sessionName) override;
};

class CDestroyCoTCommand : public CTradeOrder
{
public:
  explicit CDestroyCoTCommand(CCountryTag const& country = CCountryTag(), CProvince const* province = nullptr);
  bool IsValid() override;
  void Execute() override;
  CCommand* Clone(CString sessionName) override;
};

void AddTradeOrderPrototypes();
