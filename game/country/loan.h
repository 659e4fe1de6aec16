#pragma once
// A debt: the lender, the yearly interest in whole percent, the sum lent in whole units and
// the day it falls due. A loan from the bank has the null lender (index 0, or "XXX"). Loans are
// registered objects so that orders can name them by id; the borrower's loan list owns them.

#include <cstdint>

#include "engine/foundation/id.h"
#include "engine/foundation/referenceobject.h"
#include "game/country/countrytag.h"
#include "game/state/qrvdate.h"

class CLoan : public CReferenceObject
{
public:
  // A bank loan of nothing, due on the date's default; not registered.
  CLoan();
  // Due `months` after today; registered under the id when create is set.
  CLoan(CCountryTag lender, CID id, int interest, int amount, int months, bool create);
  ~CLoan() override = default;

  CCountryTag GetLender() const { return m_Lender; }
  void SetLender(CCountryTag lender) { m_Lender = lender; }
  int GetInterest() const { return m_nInterest; }
  void SetInterest(int interest) { m_nInterest = interest; }
  int GetAmount() const { return m_nAmount; }
  CQRVDate GetExpiryDate() const { return m_ExpiryDate; }
  void SetExpiryDate(CQRVDate date) { m_ExpiryDate = date; }
  // The lender is the bank: index 0 or the letters "XXX".
  bool IsBankLoan() const;

  void WriteMembers(CWriter& writer) override;
  // An unknown lender reads as the bank; after the id the loan registers again under it.
  void ReadMember(CReader& reader, int token) override;

  // The term of a bank loan in months; an extension's days and added interest.
  static constexpr int BANK_LOAN_MONTHS = 60;
  static constexpr int EXTENSION_DAYS = 1825;
  static constexpr int EXTENSION_INTEREST = 3;

private:
  CCountryTag m_Lender;
  int32_t m_nInterest;  // whole percent a year
  int32_t m_nAmount;    // whole units of money
  CQRVDate m_ExpiryDate;
};
