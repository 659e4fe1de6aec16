#pragma once
// The treaties made and broken at once or by the recipient's answer: the alliance, the royal
// marriage (both two-form: true proposes and waits for the answer, false breaks at once), the
// guarantee and the warning (one-sided, at once).

#include "game/diplomacy/actionof.h"

class CAllianceAction : public CDiplomaticActionOf<CAllianceAction>
{
public:
  CAllianceAction(CCountryTag const& actor, CCountryTag const& recipient, CQRVDate const& date)
      : CDiplomaticActionOf(actor, recipient, date, REQUEST, true) {}
  void Execute() override;
  bool IsValid() override;
  bool IsSelecable() override;
  int GetToken() const override;
  int GetAIAcceptance() override;
  // GetAIAcceptance of the alliance between the two, without the action: it reads the two
  // countries alone, so a walk may price it before making and checking an action.
  static int AcceptanceOf(CCountryTag const& actor, CCountryTag const& recipient);
  // At least GetAIAcceptance() of the alliance between the two, from the recipient's opinion
  // of the actor, its bonds with it and its threats alone: enough to know that an alliance
  // cannot beat a value without the dearer reads (nor making the action).
  static int GetAIAcceptanceBound(CCountryTag const& actor, CCountryTag const& recipient);
  bool RequireAcceptance() const override { return m_bValue; }
  CString GetTag() const override { return m_bValue ? "ALLIANCE" : "CANCELALIANCE"; }
  CString GetDescription() override;
  CString GetRequestDescription() override;
  EDiplomacyDialogIndex GetDialogIndex() const override { return m_bValue ? DIPLODIALOG_ALLIANCE : DIPLODIALOG_NONE; }
};

class CRoyalMarriageAction : public CDiplomaticActionOf<CRoyalMarriageAction>
{
public:
  CRoyalMarriageAction(CCountryTag const& actor, CCountryTag const& recipient, CQRVDate const& date, bool value)
      : CDiplomaticActionOf(actor, recipient, date, REQUEST, value) {}
  void Execute() override;
  bool IsValid() override;
  bool IsSelecable() override;
  int GetToken() const override;
  static constexpr int MAX_AI_ACCEPTANCE = 99;
  // Clamped to 1 .. MAX_AI_ACCEPTANCE.
  int GetAIAcceptance() override;
  bool RequireAcceptance() const override { return m_bValue; }
  CString GetTag() const override { return m_bValue ? "RM" : "BREAKRM"; }
  CString GetName() override;
  CString GetDescription() override;
  CString GetRequestDescription() override;
  EDiplomacyDialogIndex GetDialogIndex() const override
  {
    return m_bValue ? DIPLODIALOG_ROYAL_MARRIAGE : DIPLODIALOG_NONE;
  }

private:
  CString m_Text;  // stays empty; neither saved nor read
};

class CGuaranteeAction : public CDiplomaticActionOf<CGuaranteeAction>
{
public:
  CGuaranteeAction(CCountryTag const& actor, CCountryTag const& recipient, CQRVDate const& date)
      : CDiplomaticActionOf(actor, recipient, date, REQUEST, true) {}
  void Execute() override;
  bool IsValid() override;
  bool IsSelecable() override;
  int GetToken() const override;
  CString GetTag() const override { return "GUARANT"; }
  CString GetDescription() override;
  CString GetRequestDescription() override;
};

class CSendWarningAction : public CDiplomaticActionOf<CSendWarningAction>
{
public:
  CSendWarningAction(CCountryTag const& actor, CCountryTag const& recipient, CQRVDate const& date)
      : CDiplomaticActionOf(actor, recipient, date, REQUEST, true) {}
  void Execute() override;
  bool IsValid() override;
  bool IsSelecable() override;
  int GetToken() const override;
  CString GetTag() const override { return "WARN"; }
  CString GetDescription() override;
  CString GetRequestDescription() override;
};
