/*
 * Each action is aimed by one country, the actor, at another, the recipient, and starts as a
 * REQUEST on a given date. IsValid() and IsSelecable() are there to gate it, Execute() to carry it
 * out. m_bValue separates making from undoing, and the tags and dialogs follow it where an action
 * has both forms. RequireAcceptance() says whether the recipient must answer, and
 * GetAIAcceptance() puts a number on a computer country's willingness.
 */
#pragma once
// Actions over trade and passage: the embargo, the trade agreement, military access asked and
// offered, and the open-market request.

#include "game/diplomacy/actionof.h"

// One-sided: it overrides neither RequireAcceptance() nor GetAIAcceptance() nor GetDialogIndex(),
// so the base class's answers stand.
class CEmbargoAction : public CDiplomaticActionOf<CEmbargoAction>
{
public:
  CEmbargoAction(CCountryTag const& actor, CCountryTag const& recipient, CQRVDate const& date, bool value)
      : CDiplomaticActionOf(actor, recipient, date, REQUEST, value) {}
  void Execute() override;
  bool IsValid() override;
  bool IsSelecable() override;
  int GetToken() const override;
  CString GetTag() const override { return m_bValue ? "EMBARGO" : "REVOKEEMBARGO"; }
  CString GetDescription() override;
  CString GetRequestDescription() override;
};

class CTradeAgreementAction : public CDiplomaticActionOf<CTradeAgreementAction>
{
public:
  // Starts in the making form; for "CANCELTRADE" m_bValue has to be cleared after construction.
  CTradeAgreementAction(CCountryTag const& actor, CCountryTag const& recipient, CQRVDate const& date)
      : CDiplomaticActionOf(actor, recipient, date, REQUEST, true) {}
  void Execute() override;
  bool IsValid() override;
  bool IsSelecable() override;
  int GetToken() const override;
  int GetAIAcceptance() override;
  // At least GetAIAcceptance() of the agreement between the two, from the opinion and the
  // agreements alone (faith and distance only take away, the trade efficiency adds at most 10).
  static int GetAIAcceptanceBound(CCountryTag const& actor, CCountryTag const& recipient);
  // Hangs on the type alone: once it has become ACCEPTED or DECLINED, no further answer is called
  // for.
  bool RequireAcceptance() const override { return m_nType == REQUEST; }
  CString GetTag() const override { return m_bValue ? "TRADE" : "CANCELTRADE"; }
  CString GetDescription() override;
  CString GetRequestDescription() override;
  EDiplomacyDialogIndex GetDialogIndex() const override
  {
    return m_bValue ? DIPLODIALOG_TRADE_AGREEMENT : DIPLODIALOG_NONE;
  }
};

class CMilitaryAccessAction : public CDiplomaticActionOf<CMilitaryAccessAction>
{
public:
  CMilitaryAccessAction(CCountryTag const& actor, CCountryTag const& recipient, CQRVDate const& date)
      : CDiplomaticActionOf(actor, recipient, date, REQUEST, true) {}
  void Execute() override;
  bool IsValid() override;
  bool IsSelecable() override;
  int GetToken() const override;
  int GetAIAcceptance() override;
  // Asking needs consent, but giving access up (m_bValue false) does not, nor does a request
  // already answered.
  bool RequireAcceptance() const override { return m_nType == REQUEST && m_bValue; }
  CString GetTag() const override { return m_bValue ? "MILACC" : "CANCELMILACC"; }
  CString GetDescription() override;
  CString GetRequestDescription() override;
  EDiplomacyDialogIndex GetDialogIndex() const override
  {
    return m_bValue ? DIPLODIALOG_MILITARY_ACCESS : DIPLODIALOG_NONE;
  }
};

// Counterpart of CMilitaryAccessAction with the same rules for answer and dialog; the separate
// tags keep the offer apart from the request.
class COfferMilitaryAccessAction : public CDiplomaticActionOf<COfferMilitaryAccessAction>
{
public:
  COfferMilitaryAccessAction(CCountryTag const& actor, CCountryTag const& recipient, CQRVDate const& date)
      : CDiplomaticActionOf(actor, recipient, date, REQUEST, true) {}
  void Execute() override;
  bool IsValid() override;
  bool IsSelecable() override;
  int GetToken() const override;
  int GetAIAcceptance() override;
  bool RequireAcceptance() const override { return m_nType == REQUEST && m_bValue; }
  CString GetTag() const override { return m_bValue ? "OFFERMILACC" : "REVOKEMILACC"; }
  CString GetDescription() override;
  CString GetRequestDescription() override;
  EDiplomacyDialogIndex GetDialogIndex() const override
  {
    return m_bValue ? DIPLODIALOG_OFFER_MILITARY_ACCESS : DIPLODIALOG_NONE;
  }
};

class CMarkedOpenedAction : public CDiplomaticActionOf<CMarkedOpenedAction>
{
public:
  // The caller chooses the value, which here decides only about the dialog, since the tag is the
  // same for both.
  CMarkedOpenedAction(CCountryTag const& actor, CCountryTag const& recipient, CQRVDate const& date, bool value)
      : CDiplomaticActionOf(actor, recipient, date, REQUEST, value) {}
  void Execute() override;
  bool IsValid() override;
  int GetToken() const override;
  // Clamped to 1 .. 99.
  int GetAIAcceptance() override;
  // Stays true after the answer too, so it cannot be used to tell an open request from a settled
  // one; the type does that.
  bool RequireAcceptance() const override { return true; }
  CString GetTag() const override { return "OPENMARKET"; }
  CString GetDescription() override;
  CString GetRequestDescription() override;
  EDiplomacyDialogIndex GetDialogIndex() const override { return m_bValue ? DIPLODIALOG_OPEN_MARKET : DIPLODIALOG_NONE; }

private:
  CString m_Text;  // stays empty; neither saved nor read
};
