#pragma once
// The orders that act on a country's debts and budget. Each names its acting country, is
// checked again when it executes and runs on every machine:
//   take_bank_loan      the country's player, or the host's monthly step for a country in debt;
//                       refused with 5 bank loans or when its loan id already names an object;
//                       from a peer, also when the id is not one of the peer's own
//   go_bankrupt         a host command of the monthly step: only while the treasury is below 0
//                       and no bank loan is allowed
//   pay_loan, extend_loan, cancel_loan   only for a loan in the acting country's own list
//   change_maintenance  both sliders held to 0..1
//   change_investment   one share per budget slider (extra shares are cut), each held to 0..1
//   take_wartaxes       at war, war taxes not running
//   boost               a one-off 200 into one slider; the treasury holds at least 200

#include "engine/foundation/array.h"
#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/id.h"
#include "engine/foundation/ref.h"
#include "game/country/countrytag.h"
#include "game/state/playerorder.h"

class CCountry;
class CLoan;

// An order for one country: the key `country` holds its tag's letters.
class CCountryOrder : public CPlayerOrder
{
public:
  CCountryOrder(uint32_t token, CCountryTag const& country) : CPlayerOrder(token), m_Country(country) {}

  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  CCountryTag GetActingCountry() const override { return m_Country; }

protected:
  // The acting country's record; null for the null tag or a tag outside the world.
  CCountry* GetCountry() const;

  CCountryTag m_Country;
};

class CTakeBankLoanCommand : public CCountryOrder
{
public:
  // The registry's prototype: no country, no id.
  CTakeBankLoanCommand();
  // Takes a new unique id for the loan, which every machine registers the loan under.
  explicit CTakeBankLoanCommand(CCountryTag const& country);

  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  ORDER_MEMBERS;
  ESenderRule GetSenderRule() const override { return FROM_COUNTRY_PLAYER_OR_HOST; }
  // The loan's id is a fresh one of the sending machine.
  bool AreNewIdsFrom(uint32_t machineId) const override { return IsNewIdOf(m_LoanID, machineId); }
  CID const& GetLoanID() const { return m_LoanID; }

private:
  CID m_LoanID;
};

class CGoBankruptCommand : public CCountryOrder
{
public:
  explicit CGoBankruptCommand(CCountryTag const& country = CCountryTag());
  ORDER_MEMBERS;
  ESenderRule GetSenderRule() const override { return FROM_HOST; }
};

// The three orders on one of the country's loans, named by its id (key `loan`).
class CLoanOrder : public CCountryOrder
{
public:
  CLoanOrder(uint32_t token, CCountryTag const& country, CLoan const* loan);

  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  // The loan still exists and is in the acting country's own list.
  bool IsValid() override;

protected:
  CLoan* GetLoan() const;

  CRef<CLoan> m_Loan;
};

class CPayLoanCommand : public CLoanOrder
{
public:
  explicit CPayLoanCommand(CCountryTag const& country = CCountryTag(), CLoan const* loan = nullptr);
  void Execute() override;
  CCommand* Clone(CString sessionName) override;
};

class CExtendLoanCommand : public CLoanOrder
{
public:
  explicit CExtendLoanCommand(CCountryTag const& country = CCountryTag(), CLoan const* loan = nullptr);
  void Execute() override;
  CCommand* Clone(CString sessionName) override;
};

class CCancelLoanCommand : public CLoanOrder
{
public:
  explicit CCancelLoanCommand(CCountryTag const& country = CCountryTag(), CLoan const* loan = nullptr);
  void Execute() override;
  CCommand* Clone(CString sessionName) override;
};

class CChangeMaintenanceCommand : public CCountryOrder
{
public:
  CChangeMaintenanceCommand(CCountryTag const& country = CCountryTag(), CFixedPoint land = CFixedPoint(1),
                            CFixedPoint naval = CFixedPoint(1));
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  bool IsValid() override { return true; }
  void Execute() override;
  CCommand* Clone(CString sessionName) override;
  CFixedPoint GetLand() const { return m_Land; }
  CFixedPoint GetNaval() const { return m_Naval; }

private:
  CFixedPoint m_Land;
  CFixedPoint m_Naval;
};

class CChangeInvestmentCommand : public CCountryOrder
{
public:
  CChangeInvestmentCommand();
  CChangeInvestmentCommand(CCountryTag const& country, CArray<CFixedPoint> const& shares);
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  // One share per setting of the country, adding up (each held to 0..1) to at most 1.005.
  bool IsValid() override;
  void Execute() override;
  CCommand* Clone(CString sessionName) override;
  CArray<CFixedPoint> const& GetShares() const { return m_Shares; }

private:
  CArray<CFixedPoint> m_Shares;  // in slider order
};

class CTakeWartaxesCommand : public CCountryOrder
{
public:
  explicit CTakeWartaxesCommand(CCountryTag const& country = CCountryTag());
  ORDER_MEMBERS;
};

class CBoostCommand : public CCountryOrder
{
public:
  static constexpr int COST = 200;
  static constexpr int INVESTMENT = 100;

  explicit CBoostCommand(CCountryTag const& country = CCountryTag(), CString const& tag = CString());
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  ORDER_MEMBERS;
  CString const& GetSliderTag() const { return m_SliderTag; }

private:
  CString m_SliderTag;
};

// A copy of an order for another session, as every order's Clone makes it.
template <class T>
CCommand* CloneWithSession(T const& command, CString const& sessionName)
{
  T* copy = new T(command);
  copy->SetSessionName(sessionName);
  return copy;
}

// Registers the prototypes of these orders.
void AddCountryOrderPrototypes();
