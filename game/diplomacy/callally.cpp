// The call to arms: the computer's answer, the answer's execution and the dialog it asks for.
#include <memory>

#include "engine/session/session.h"
#include "game/country/country.h"
#include "game/country/empire.h"
#include "game/diplomacy/diplomacy.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/diplomaticrules.h"
#include "game/diplomacy/relation.h"
#include "game/diplomacy/war.h"
#include "game/diplomacy/waractions.h"
#include "game/map/province.h"
#include "game/state/airouter.h"
#include "game/state/gamestate.h"
#include "game/state/qrvai.h"
#include "game/state/qrvidler.h"

namespace
{
CDiplomacy& Registry()
{
  return CCurrentGameState::AccessInstance().GetDiplomacy();
}

// Tags that lead to no country are skipped, so an empty or vanished side adds up to zero.
// GetAIAcceptance raises such a sum to one before dividing by it.
CFixedPoint PowerOf(CCountryList const& side)
{
  CFixedPoint power;
  for (CCountryTag const& tag : side)
    if (CCountry* country = FindCountryOf(tag))
      power += country->GetMilitaryPower();
  return power;
}
} // namespace

// The result is a score, not a yes or no. It is 0 when a party or the war is missing and 100 when
// a bond or the enemy's conduct settles the matter. Otherwise it is a sum that is not clamped, so
// it can fall below 0 or pass 100.
int CCallAllyAction::GetAIAcceptance()
{
  CCountry* caller = GetActorCountry();
  CCountry* called = GetRecipientCountry();
  CCountry* enemy = m_Versus.GetIndex() > 0 ? FindCountryOf(m_Versus) : nullptr;
  if (caller == nullptr || called == nullptr || enemy == nullptr)
    return 0;
  CWar* war = caller->GetRelation(m_Versus)->GetWar();
  if (war == nullptr)
    return 0;
  // An enemy the computer does not control, with any badboy above zero, settles the answer before
  // bonds or strengths are weighed.
  if (!IsComputerControlled(m_Versus) && enemy->GetBadboy() > CFixedPoint())
    return 100;
  // Read from the called country's side: IsGuaranteed() here asks whether the called country is
  // the guaranteed one.
  CDiplomacyStatus const* bond = RecipientStatus();
  if (bond->IsGuaranteed() || bond->IsLeadingVassal() || bond->IsLesserInVassal() || bond->HasUnion())
    return 100;
  // Example: enemy badboy 12 against the caller's 4 gives 8; values of 100 for the caller and -60
  // for the enemy give 160 / 8 = 20, so the score starts at 28.
  int n = enemy->GetBadboy().GetTruncated() - caller->GetBadboy().GetTruncated() +
          (ValueOf(m_Recipient, m_Actor) - ValueOf(m_Recipient, m_Versus)) / 8;
  // Without an alliance nothing is subtracted: a call from a stranger weighs centuries.
  int months = DiplomacyToday().GetTotalMonths();
  if (bond->GetAlliance() != nullptr)
    months -= bond->GetAlliance()->GetStartDate().GetTotalMonths();
  // Two years of alliance are worth one point: 240 months add 10.
  n += months / 24;
  bool const attacks = war->IsAttacker(m_Actor);
  if (!attacks && !enemy->IsSuperBadboy())
    n += 40;
  // A missing threat list counts as no threat. The enemy being on the called country's own list
  // weighs five times as much as its being on the caller's.
  if (CCountryList const* threats = CQRVAI::ThreatsOf(*called); threats != nullptr && threats->Contains(m_Versus))
    n += 100;
  if (CCountryList const* threats = CQRVAI::ThreatsOf(*caller); threats != nullptr && threats->Contains(m_Versus))
    n += 20;
  if (CCurrentGameState::AccessInstance().GetRevolutionTarget() == m_Versus)
    n += 33;
  // The called country's power is added to the caller's side as if it had already joined, so the
  // ratio judges the war after acceptance.
  CFixedPoint ours = PowerOf(attacks ? war->GetAttackers() : war->GetDefenders()) + called->GetMilitaryPower();
  CFixedPoint theirs = PowerOf(attacks ? war->GetDefenders() : war->GetAttackers());
  ours = ours < CFixedPoint(1) ? CFixedPoint(1) : ours;
  // The floor of one on both sides keeps the division below from meeting a zero.
  theirs = theirs < CFixedPoint(1) ? CFixedPoint(1) : theirs;
  // Equal sides add nothing. 60 against 30 gives 2 * 25 - 25 = 25, and 90 against 30 gives 50.
  // However weak the caller's side is, this term cannot take away more than 25.
  n += (ours / theirs * CFixedPoint(25) - CFixedPoint(25)).GetTruncated();
  return n;
}

void CCallAllyAction::CreateDiplomaticDialog(CQRVIdler& idler)
{
  if (m_nType != REQUEST || !m_bValue)
    return;
  CDiplomacyStatus const* status = ActorStatus();
  CDiplomacyStatus const* back = RecipientStatus();
  if (status == nullptr || back == nullptr)
    return;
  // Between union partners nobody is asked: the acceptance is posted at once as an order, and no
  // icon appears even when there is no session to post to.
  if (status->IsLeadingUnion() || back->IsLeadingUnion())
  {
    // The answer is a copy, so this action stays a request while the copy's type changes. The copy
    // is freed on leaving the block.
    std::unique_ptr<CDiplomaticAction> answer(Clone());
    answer->SetType(ACCEPTED);
    if (CSession* session = idler.GetSession())
      CQRVAI::PostGameOrder(session, answer->CreateCommand());
    return;
  }
  CCountry* caller = GetActorCountry();
  CWar const* war = caller->GetRelation(m_Versus)->GetWar();
  // The icon is offered only while the war still runs and the called country is on neither side of
  // it.
  if (war != nullptr && !war->IsAttacker(m_Recipient) && !war->IsDefender(m_Recipient))
    idler.AddDiploIcon(*this, DIPLODIALOG_JOIN_WAR, m_Actor);
}

// Only the two answers change anything; executing the request itself does nothing.
void CCallAllyAction::Execute()
{
  if (m_nType == ACCEPTED)
    ExecuteAccepted();
  else if (m_nType == DECLINED)
    ExecuteDeclined();
}

void CCallAllyAction::ExecuteAccepted()
{
  CCountry* caller = GetActorCountry();
  CCountry* called = GetRecipientCountry();
  CCountry* enemy = m_Versus.GetIndex() > 0 ? FindCountryOf(m_Versus) : nullptr;
  if (caller == nullptr || called == nullptr || enemy == nullptr)
    return;
  CWar* war = caller->GetRelation(m_Versus)->GetWar();
  if (war == nullptr)
    return;
  caller->AddPrestige(Thousandths(20));
  called->AddPrestige(Thousandths(50));
  // The called country's alliance with the enemy ends before it is entered in the war against that
  // enemy.
  Registry().EndRelation(called->GetRelation(m_Versus)->GetAlliance());
  if (ActorStatus()->IsGuaranting())
  {
    caller->AddPrestige(Thousandths(100));
    CEmpire const& empire = CCurrentGameState::AccessInstance().GetEmpire();
    CProvince const* capital = called->GetCapitalLocation();
    // The electors react only when the caller is the emperor and the called country's capital lies
    // in the empire.
    if (empire.GetEmperor() == m_Actor && capital != nullptr && empire.IsMember(capital->GetID()))
      for (CCountryTag const& elector : empire.GetElectors())
        if (CCountry* country = FindCountryOf(elector))
          country->ChangeRelation(m_Recipient, CFixedPoint(100));
  }
  // The called country may lead if it is the caller's overlord. Otherwise the caller must be no
  // subject and the called country must exceed it in both military power and owned provinces; a
  // tie in either is not enough.
  bool const mayLead = caller->GetOverlord() == m_Recipient ||
                       (!caller->IsSubject() && called->GetMilitaryPower() > caller->GetMilitaryPower() &&
                        OwnedCount(*called) > OwnedCount(*caller));
  called->GetRelation(m_Versus)->SetMilitaryAccess(false);
  enemy->GetRelation(m_Recipient)->SetMilitaryAccess(false);
  bool const attacker = war->IsAttacker(m_Actor);
  if (attacker)
    war->AddAttacker(m_Recipient, true, mayLead);
  else
    war->AddDefender(m_Recipient, true, mayLead);
  called->CancelAllLoansFrom(m_Versus);
  enemy->CancelAllLoansFrom(m_Recipient);
  if (attacker)
  {
    // A called attacker pays the stability of a declaration of its own, but no badboy.
    called->AddCasusBelli(m_Versus);
    // This declaration is never executed; it only works out the stability hit. The casus belli is
    // added before that and used up after it, so the hit is reckoned while it is still held.
    CDeclareWarAction const declaration(m_Recipient, m_Versus, false, DiplomacyToday());
    CString reason;
    CDeclareWarAction::ChargeStability(*called, declaration.GetStabilityHit(reason, false));
    called->GetRelation(m_Versus)->UseCasusBelli();
  }
  enemy->ChangeRelation(m_Recipient, CFixedPoint(-100));
  // The three countries are told only after the called one has been entered on its side of the
  // war.
  caller->AtWarStatusChange();
  called->AtWarStatusChange();
  enemy->AtWarStatusChange();
  TellAnswer("MILALLHONOUR", "WEMILALLHONOUR", "OTHERMILALLHONOUR");
  CAlliedArea::RebuildAlliedAreas();
}

// Unlike an acceptance, a refusal takes effect even if the war has ended by now.
void CCallAllyAction::ExecuteDeclined()
{
  CCountry* caller = GetActorCountry();
  CCountry* called = GetRecipientCountry();
  CCountry* enemy = m_Versus.GetIndex() > 0 ? FindCountryOf(m_Versus) : nullptr;
  if (caller == nullptr || called == nullptr || enemy == nullptr)
    return;
  called->ChangeRelation(m_Actor, CFixedPoint(-50));
  enemy->ChangeRelation(m_Actor, CFixedPoint(10));
  caller->AddCasusBelli(m_Recipient);
  if (ActorStatus()->IsGuaranting())
    caller->AddPrestige(Thousandths(-250));
  // Fetched before the alliance is ended, because afterwards the status could no longer tell
  // whether there was one. Past EndRelation the pointer is only compared with null and must not be
  // followed.
  CAlliance* alliance = ActorStatus()->GetAlliance();
  Registry().EndRelation(alliance);
  called->AddPrestige(Thousandths(-250));
  if (alliance != nullptr)
    TellAnswer("MILALLDISHONOUR", "WEMILALLDISHONOUR", "OTHERMILALLDISHONOUR");
}

void CCallAllyAction::TellAnswer(char const* callerKey, char const* calledKey, char const* otherKey) const
{
  CCountry* caller = GetActorCountry();
  CCountry* enemy = FindCountryOf(m_Versus);
  CWar const* war = caller != nullptr ? caller->GetRelation(m_Versus)->GetWar() : nullptr;
  CList<CMessageValue> extra;
  extra.Append(CMessageValue("VERSUS", enemy != nullptr ? enemy->GetName() : CString()));
  CString targets;
  // Lists the side opposite the caller, as in "A, B". Without a war the list stays empty and the
  // message is still sent.
  if (war != nullptr)
    for (CCountryTag const& tag : war->IsAttacker(m_Actor) ? war->GetDefenders() : war->GetAttackers())
    {
      if (!targets.IsEmpty())
        targets += ", ";
      targets += tag.GetName();
    }
  extra.Append(CMessageValue("TARGETLIST", targets));
  TellAudiences(callerKey, calledKey, otherKey, extra);
}
