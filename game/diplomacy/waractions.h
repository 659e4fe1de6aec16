#pragma once
// The actions of war: the declaration, the peace request and the call to arms.
//
// A declaration needs no answer: its one execution makes the war, charges the declarer,
// hands out casus belli and calls the defender's guarantors, warners, overlord and both
// sides' allies to arms. Those calls are executed at once on every machine, inside the
// declaration, so they never travel. A call's answer joins the war or pays for refusing; a
// peace request's answer carries out its terms (peacerequest.cpp).

#include "engine/foundation/list.h"
#include "game/diplomacy/actionof.h"
#include "game/diplomacy/peaceoffer.h"

class CDeclareWarAction : public CDiplomaticActionOf<CDeclareWarAction>
{
public:
  CDeclareWarAction(CCountryTag const& actor, CCountryTag const& recipient, bool noStabilityCost, CQRVDate const& date)
      : CDiplomaticActionOf(actor, recipient, date, REQUEST, true), m_bNoStabilityCost(noStabilityCost) {}
  // The copy never keeps the no-cost flag.
  CDeclareWarAction(CDeclareWarAction const& other)
      : CDiplomaticActionOf(other), m_bNoStabilityCost(false), m_Called(other.m_Called) {}
  void Execute() override;
  bool IsValid() override;
  bool IsSelecable() override;
  int GetToken() const override;
  CString GetTag() const override { return "WAR"; }
  CString GetDescription() override;
  CString GetRequestDescription() override;
  bool HasNoStabilityCost() const { return m_bNoStabilityCost; }

  // The stability the declaration costs its actor (whole points, 0 or more); one line per
  // rule that holds is appended to `reason`. `joiningAlly`: the cost is shown to a country
  // asked to join an ally's war, which needs no casus belli of its own.
  CFixedPoint GetStabilityHit(CString& reason, bool joiningAlly) const;
  // The caller's allies are called to arms against the enemy, in country-index order.
  void CallAllies(CCountryTag const& caller, CCountryTag const& enemy);
  // The guarantors and warners the last execution called.
  CList<CCountryTag> const& GetCalled() const { return m_Called; }

  // Charges a country the cost of a declaration as the declaration's first step does:
  // stability falls (above 0.9), then the revolt check runs with the overflow, returned.
  static int ChargeStability(CCountry& country, CFixedPoint cost);

private:
  // Issues one call to arms and executes it here at once.
  static void Call(CCountryTag const& caller, CCountryTag const& called, CCountryTag const& enemy);
  void TellDeclaration() const;

  bool m_bNoStabilityCost = false;  // not saved
  CList<CCountryTag> m_Called;      // the guarantors and warners called; not saved
};

class CRequestPeaceAction : public CDiplomaticActionOf<CRequestPeaceAction>
{
public:
  CRequestPeaceAction(CCountryTag const& actor, CCountryTag const& recipient, CQRVDate const& date)
      : CDiplomaticActionOf(actor, recipient, date, REQUEST, true) {}
  CRequestPeaceAction(CCountryTag const& actor, CCountryTag const& recipient, CPeaceOffer const& terms,
                      CQRVDate const& date)
      : CDiplomaticActionOf(actor, recipient, date, REQUEST, true), m_Terms(terms) {}
  // "terms" after the common keys.
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  void Execute() override;
  bool IsValid() override;
  bool IsSelecable() override;
  int GetToken() const override;
  int GetAIAcceptance() override;
  bool RequireAcceptance() const override { return m_nType == REQUEST; }
  CString GetTag() const override { return "PEACE"; }
  CString GetDescription() override;
  EDiplomacyDialogIndex GetDialogIndex() const override { return DIPLODIALOG_PEACE; }
  // A recipient holding no province accepts some requests without being asked.
  void CreateDiplomaticDialog(CQRVIdler& idler) override;
  bool HasSameTerms(CDiplomaticAction const& other) const override;
  CPeaceOffer GetPeaceTerms() const { return m_Terms; }
  CPeaceOffer& AccessPeaceTerms() { return m_Terms; }

private:
  void ExecuteAccepted(CCountry& winner, CCountry& loser);
  void TellAnswer(bool accepted, CList<CMessageValue> const& values) const;

  CPeaceOffer m_Terms;
};

class CCallAllyAction : public CDiplomaticActionOf<CCallAllyAction>
{
public:
  CCallAllyAction(CCountryTag const& actor, CCountryTag const& recipient, CCountryTag const& versus, CQRVDate const& date)
      : CDiplomaticActionOf(actor, recipient, date, REQUEST, true), m_Versus(versus) {}
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  void Execute() override;
  bool IsValid() override;
  int GetToken() const override;
  int GetAIAcceptance() override;
  bool RequireAcceptance() const override { return m_nType == REQUEST; }
  CString GetTag() const override { return "CALL"; }
  CString GetDescription() override;
  CString GetRequestDescription() override;
  EDiplomacyDialogIndex GetDialogIndex() const override { return m_bValue ? DIPLODIALOG_JOIN_WAR : DIPLODIALOG_NONE; }
  // A union partner accepts without being asked; a recipient outside the war gets the dialog.
  void CreateDiplomaticDialog(CQRVIdler& idler) override;
  bool HasSameTerms(CDiplomaticAction const& other) const override;
  // The caller's war against the versus country.
  CCountryTag GetWarEnemy() const override { return m_Versus; }
  CCountryTag const& GetVersus() const { return m_Versus; }

private:
  void ExecuteAccepted();
  void ExecuteDeclined();
  // The messages of an answer, TARGETLIST among the values.
  void TellAnswer(char const* callerKey, char const* calledKey, char const* otherKey) const;

  CCountryTag m_Versus;
};
