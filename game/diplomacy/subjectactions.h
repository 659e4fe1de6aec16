/*
 * Each action passes itself to the CDiplomaticActionOf template and starts as a REQUEST with its
 * value set to true. The value tells making from ending, the type tells asking from the answer,
 * and the overrides below read both.
 */
#pragma once
// Actions over subjects and thrones: vassalisation (and its end), the annexation demand and
// the throne claim.

#include "game/diplomacy/actionof.h"

// Covers both directions of the bond: with m_bValue false the same class ends the vassalage, for
// overlord or vassal alike.
class CVassalAction : public CDiplomaticActionOf<CVassalAction>
{
public:
  CVassalAction(CCountryTag const& actor, CCountryTag const& recipient, CQRVDate const& date)
      : CDiplomaticActionOf(actor, recipient, date, REQUEST, true) {}
  void Execute() override;
  bool IsValid() override;
  bool IsSelecable() override;
  int GetToken() const override;
  int GetAIAcceptance() override;
  // Only an offer waits for a reply. An ending takes effect unasked, and an ACCEPTED or DECLINED
  // action is itself the reply.
  bool RequireAcceptance() const override { return m_nType == REQUEST && m_bValue; }
  // "CANCELVASSAL" for an overlord letting go, "BREAKVASSAL" for a vassal breaking free.
  CString GetTag() const override;
  CString GetDescription() override;
  CString GetRequestDescription() override;
  EDiplomacyDialogIndex GetDialogIndex() const override { return m_bValue ? DIPLODIALOG_VASSAL : DIPLODIALOG_NONE; }
};

// Its Execute answers only to ACCEPTED and DECLINED, so a bare request annexes nobody.
class CDemandAnnexationAction : public CDiplomaticActionOf<CDemandAnnexationAction>
{
public:
  CDemandAnnexationAction(CCountryTag const& actor, CCountryTag const& recipient, CQRVDate const& date)
      : CDiplomaticActionOf(actor, recipient, date, REQUEST, true) {}
  void Execute() override;
  bool IsValid() override;
  bool IsSelecable() override;
  int GetToken() const override;
  int GetAIAcceptance() override;
  bool RequireAcceptance() const override { return m_nType == REQUEST; }
  CString GetTag() const override { return "ANNEX"; }
  CString GetDescription() override;
  CString GetRequestDescription() override;
  EDiplomacyDialogIndex GetDialogIndex() const override { return m_bValue ? DIPLODIALOG_ANNEXATION : DIPLODIALOG_NONE; }
};

// Declares no acceptance score of its own: its Execute does all its work on the REQUEST.
class CClaimThroneAction : public CDiplomaticActionOf<CClaimThroneAction>
{
public:
  CClaimThroneAction(CCountryTag const& actor, CCountryTag const& recipient, CQRVDate const& date)
      : CDiplomaticActionOf(actor, recipient, date, REQUEST, true) {}
  void Execute() override;
  bool IsValid() override;
  bool IsSelecable() override;
  int GetToken() const override;
  CString GetTag() const override { return "CLAIM"; }
  CString GetDescription() override;
  CString GetRequestDescription() override;
};
