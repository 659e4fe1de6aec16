#pragma once
// The actions of war: the declaration, the peace request and the call to arms. Their Execute
// arrives with the wars' own work; until then each is a complete action that changes nothing.

#include "engine/foundation/list.h"
#include "game/diplomacy/actionof.h"

class CDeclareWarAction : public CDiplomaticActionOf<CDeclareWarAction>
{
public:
  CDeclareWarAction(CCountryTag const& actor, CCountryTag const& recipient, bool noStabilityCost, CQRVDate const& date)
      : CDiplomaticActionOf(actor, recipient, date, REQUEST, true), m_bNoStabilityCost(noStabilityCost) {}
  // The copy never keeps the no-cost flag.
  CDeclareWarAction(CDeclareWarAction const& other)
      : CDiplomaticActionOf(other), m_bNoStabilityCost(false), m_Called(other.m_Called) {}
  void Execute() override {}
  bool IsValid() override;
  bool IsSelecable() override;
  int GetToken() const override;
  CString GetTag() const override { return "WAR"; }
  bool HasNoStabilityCost() const { return m_bNoStabilityCost; }

private:
  bool m_bNoStabilityCost = false;  // not saved
  CList<CCountryTag> m_Called;      // the allies called; not saved
};

// The terms ride in the "terms" block; until the peace offers exist the block is passed over.
class CRequestPeaceAction : public CDiplomaticActionOf<CRequestPeaceAction>
{
public:
  CRequestPeaceAction(CCountryTag const& actor, CCountryTag const& recipient, CQRVDate const& date)
      : CDiplomaticActionOf(actor, recipient, date, REQUEST, true) {}
  void Execute() override {}
  bool IsValid() override;
  bool IsSelecable() override;
  int GetToken() const override;
  bool RequireAcceptance() const override { return m_nType == REQUEST; }
  CString GetTag() const override { return "PEACE"; }
  EDiplomacyDialogIndex GetDialogIndex() const override { return DIPLODIALOG_PEACE; }
};

class CCallAllyAction : public CDiplomaticActionOf<CCallAllyAction>
{
public:
  CCallAllyAction(CCountryTag const& actor, CCountryTag const& recipient, CCountryTag const& versus, CQRVDate const& date)
      : CDiplomaticActionOf(actor, recipient, date, REQUEST, true), m_Versus(versus) {}
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  void Execute() override {}
  bool IsValid() override;
  int GetToken() const override;
  bool RequireAcceptance() const override { return m_nType == REQUEST; }
  CString GetTag() const override { return "CALL"; }
  EDiplomacyDialogIndex GetDialogIndex() const override { return m_bValue ? DIPLODIALOG_JOIN_WAR : DIPLODIALOG_NONE; }
  bool HasSameTerms(CDiplomaticAction const& other) const override;
  CCountryTag const& GetVersus() const { return m_Versus; }

private:
  CCountryTag m_Versus;
};
