#pragma once
// Actions that give, lend or sell: the gift, the insult (which costs nothing but standing), the
// loan offer, war subsidies and the sale of a province. Amounts come from peers: every one is
// checked before the action may execute.

#include "engine/foundation/id.h"
#include "game/diplomacy/actionof.h"

class CLoan;

class CSendGiftAction : public CDiplomaticActionOf<CSendGiftAction>
{
public:
  CSendGiftAction(CCountryTag const& actor, CCountryTag const& recipient, CQRVDate const& date)
      : CDiplomaticActionOf(actor, recipient, date, REQUEST, true) {}
  void Execute() override;
  bool IsValid() override;
  bool IsSelecable() override;
  int GetToken() const override;
  CString GetTag() const override { return "SENDGIFT"; }
  CString GetName() override;
  CString GetDescription() override;
  CString GetRequestDescription() override;
  // 20 x the factor of the two countries' cities and the recipient ruler's skill.
  CFixedPoint GetPrice() const;
};

class CInsultAction : public CDiplomaticActionOf<CInsultAction>
{
public:
  CInsultAction(CCountryTag const& actor, CCountryTag const& recipient, CQRVDate const& date)
      : CDiplomaticActionOf(actor, recipient, date, REQUEST, true) {}
  void Execute() override;
  bool IsValid() override;
  bool IsSelecable() override;
  int GetToken() const override;
  CString GetTag() const override { return "INSULT"; }
  CString GetDescription() override;
  CString GetRequestDescription() override;
};

class COfferLoan : public CDiplomaticActionOf<COfferLoan>
{
public:
  COfferLoan(CCountryTag const& actor, CCountryTag const& recipient, int amount, int interest, int duration,
             CQRVDate const& date)
      : CDiplomaticActionOf(actor, recipient, date, REQUEST, true), m_nAmount(amount), m_nInterest(interest),
        m_nDuration(duration) {}
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  // A request takes a new loan id each time it is sent.
  CCommand* CreateCommand() override;
  void Execute() override;
  bool IsValid() override;
  bool IsSelecable() override;
  int GetToken() const override;
  int GetAIAcceptance() override;
  bool RequireAcceptance() const override { return m_nType == REQUEST; }
  CString GetTag() const override { return "OFFERLOAN"; }
  CString GetDescription() override;
  CString GetRequestDescription() override;
  EDiplomacyDialogIndex GetDialogIndex() const override { return DIPLODIALOG_LOAN; }
  bool HasSameTerms(CDiplomaticAction const& other) const override;
  // The acceptance of a loan not offered yet.
  int GetTempAIAcceptance(CLoan* loan);
  // A waiting offer declined unanswered, replaced or dropped: its loan is destroyed.
  void DropOffer() const override;
  // The loan of a waiting offer is not saved with it: it is made again from the offer's terms.
  void RestoreOffer() const override;
  // An offer's loan id is a fresh one of the sending machine; an answer names the offer's.
  bool AreNewIdsFrom(uint32_t machineId) const override;

  int GetAmount() const { return m_nAmount; }
  int GetIntrest() const { return m_nInterest; }
  int GetDuration() const { return m_nDuration; }
  CID const& GetLoanID() const { return m_LoanID; }
  void SetAmount(int amount) { m_nAmount = amount; }
  void SetIntrest(int interest) { m_nInterest = interest; }
  void SetDuration(int duration) { m_nDuration = duration; }

private:
  int m_nAmount = 0;
  int m_nInterest = 0;
  int m_nDuration = 0;
  CID m_LoanID;                 // none until sent
  CLoan* m_pTempLoan = nullptr; // only inside GetTempAIAcceptance
};

class CWarSubsidy : public CDiplomaticActionOf<CWarSubsidy>
{
public:
  CWarSubsidy(CCountryTag const& actor, CCountryTag const& recipient, CQRVDate const& date, bool value, int duration,
              int amount)
      : CDiplomaticActionOf(actor, recipient, date, REQUEST, value), m_nAmount(amount), m_nDuration(duration) {}
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  void Execute() override;
  bool IsValid() override;
  bool IsSelecable() override;
  int GetToken() const override;
  CString GetTag() const override { return m_bValue ? "WAR_SUBSIDIES" : "WARSUB_CANCEL"; }
  CString GetDescription() override;
  CString GetRequestDescription() override;
  bool HasSameTerms(CDiplomaticAction const& other) const override;

  int GetAmount() const { return m_nAmount; }
  int GetDuration() const { return m_nDuration; }
  void SetAmount(int amount) { m_nAmount = amount; }
  void SetDuration(int duration) { m_nDuration = duration; }

private:
  int m_nAmount = 0;    // per month
  int m_nDuration = 0;  // months
};

class CSellProvince : public CDiplomaticActionOf<CSellProvince>
{
public:
  CSellProvince(CCountryTag const& actor, CCountryTag const& recipient, CQRVDate const& date, int price, int province)
      : CDiplomaticActionOf(actor, recipient, date, REQUEST, true), m_nPrice(price), m_nProvince(province) {}
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  void Execute() override;
  bool IsValid() override;
  bool IsSelecable() override;
  int GetToken() const override;
  int GetAIAcceptance() override;
  bool RequireAcceptance() const override { return true; }
  CString GetTag() const override { return "SELLPROV"; }
  CString GetDescription() override;
  CString GetRequestDescription() override;
  EDiplomacyDialogIndex GetDialogIndex() const override { return DIPLODIALOG_SELL_PROVINCE; }
  bool HasSameTerms(CDiplomaticAction const& other) const override;

  int GetPrice() const { return m_nPrice; }
  int GetProvince() const { return m_nProvince; }
  void SetPrice(int price) { m_nPrice = price; }
  void SetProvince(int province) { m_nProvince = province; }

private:
  int m_nPrice = -1;
  int m_nProvince = -1;
};
