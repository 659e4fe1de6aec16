// The names, descriptions and request descriptions of the treaty, trade, subject and money
// actions. Each reads the pair as it stands and changes nothing.
#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "game/country/country.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/moneyactions.h"
#include "game/diplomacy/relation.h"
#include "game/diplomacy/subjectactions.h"
#include "game/diplomacy/tradeactions.h"
#include "game/diplomacy/treatyactions.h"
#include "game/map/province.h"
#include "game/military/unit.h"
#include "game/military/unitlist.h"
#include "game/rules/government.h"

namespace
{
// A missing status counts as peace, so callers may pass ActorStatus() without testing it. The war
// meant is one between the pair, not one that either fights elsewhere.
bool AtWar(CDiplomacyStatus const* status)
{
  return status != nullptr && status->GetWar() != nullptr;
}

// A country without a government counts as one that forbids royal marriage.
bool AllowsMarriage(CCountry const& country)
{
  return country.GetGovernment() != nullptr && country.GetGovernment()->AllowRoyalMarriage();
}

// A relation value of 190 or more (not truncated: 189.999 falls short).
bool Devoted(CDiplomacyStatus const& status)
{
  return status.GetValue() >= CFixedPoint(190);
}
} // namespace

// ---- alliance, marriage, guarantee, warning

CString CAllianceAction::GetDescription()
{
  CString text;
  if (DiplomatCheck(text))
    return text;
  CCountry* actor = GetActorCountry();
  // The first obstacle met decides the text, so the order of these tests matters. They apply to a
  // cancellation too: a subject breaking its alliance reads SUBJECT, not CANCELALLIANCEDESC.
  if (AtWar(ActorStatus()))
    return Localised("WEWAR");
  if (actor != nullptr && actor->IsSubject())
    return Localised("SUBJECT");
  return Localised(m_bValue ? "OFFERALLIANCEDESC" : "CANCELALLIANCEDESC");
}

CString CAllianceAction::GetRequestDescription()
{
  return Localised(m_bValue ? "ALLIANCENEWDESC" : "BREAKALLIANCENEWDESC", true);
}

CString CRoyalMarriageAction::GetName()
{
  return Localised(m_bValue ? "MARREQTITLE" : "BREAKRMTITLE");
}

// Obstacles are tried in a fixed order and the first one is shown: no diplomat, the actor being a
// subject, war between the pair, the recipient's government, the actor's government, and last the
// recipient being a subject. Breaking a marriage passes through the same tests as proposing one,
// so BREAKRMDESCR appears only when none of them applies.
CString CRoyalMarriageAction::GetDescription()
{
  CString text;
  if (DiplomatCheck(text))
    return text;
  CCountry* actor = GetActorCountry();
  CCountry* recipient = GetRecipientCountry();
  if (actor == nullptr || recipient == nullptr)
    return CString();
  if (actor->IsSubject())
    return Localised("SUBJECT");
  if (AtWar(ActorStatus()))
    return Localised("MARWAR");
  if (!AllowsMarriage(*recipient))
    return Localised("THEY_CANT_GOV_RM");
  if (!AllowsMarriage(*actor))
    return Localised("WE_CANT_GOV_RM");
  if (recipient->IsSubject())
  {
    // Built by hand because Localised can fill only COUNTRY, while this text names the recipient's
    // overlord as LORD.
    CText lord = CCreateText(__FILE__, __LINE__)("MAR_THEY_SUBJ");
    lord.Set("LORD", recipient->GetOverlord().GetName());
    return lord.GetString(CSettings::AccessInstance()->GetTextFormatCondition());
  }
  // Only the breaking text asks for the recipient's name here.
  return m_bValue ? Localised("RMDESCR") : Localised("BREAKRMDESCR", true);
}

CString CRoyalMarriageAction::GetRequestDescription()
{
  return Localised(m_bValue ? "MARNEWDESC" : "BREAKMARNEWDESC", true);
}

CString CGuaranteeAction::GetDescription()
{
  CString text;
  if (DiplomatCheck(text))
    return text;
  CDiplomacyStatus const* status = ActorStatus();
  if (status == nullptr)
    return CString();
  // The actor's own guarantee is tested first. A guarantee that still exists after that test is
  // therefore taken to be the other side's, and swapping the two tests would show THEYGUARANT for
  // both. Either one hides a war between the pair, which is looked at last.
  if (status->IsGuaranting())
    return Localised("HASGUARANT");
  if (status->GetGuarantee() != nullptr)
    return Localised("THEYGUARANT");
  return Localised(AtWar(status) ? "WEWAR" : "GUARANTDESC");
}

CString CGuaranteeAction::GetRequestDescription()
{
  return Localised("GUARANTNEWDESC", true);
}

CString CSendWarningAction::GetDescription()
{
  CString text;
  if (DiplomatCheck(text))
    return text;
  CDiplomacyStatus const* status = ActorStatus();
  if (status == nullptr)
    return CString();
  // The same ladder as for guarantees: the actor's own warning, then one from the other side, then
  // war.
  if (status->IsWarning())
    return Localised("HASWARN");
  if (status->GetWarning() != nullptr)
    return Localised("THEYWARN");
  return Localised(AtWar(status) ? "WEWAR" : "WARNDESC");
}

CString CSendWarningAction::GetRequestDescription()
{
  return Localised("WARNNEWDESC", true);
}

// ---- trade and passage

CString CEmbargoAction::GetDescription()
{
  CString text;
  if (DiplomatCheck(text))
    return text;
  CDiplomacyStatus const* status = ActorStatus();
  // The lesser partner of a union or vassalage gets this text whether it issues or lifts an
  // embargo. Without a status the pair is treated as unbound and the ordinary text follows.
  if (status != nullptr && (status->IsLesserInUnion() || status->IsLesserInVassal()))
    return Localised("EMBARGOSUBJECT");
  return Localised(m_bValue ? "ISSUEEMBARGODESC" : "CANCELEMBARGO");
}

CString CEmbargoAction::GetRequestDescription()
{
  return Localised(m_bValue ? "EMBARGONEWDESC" : "REVOKEEMBARGONEWDESC", true);
}

CString CTradeAgreementAction::GetDescription()
{
  CString text;
  if (DiplomatCheck(text))
    return text;
  // Cancelling is answered before war is looked at, so a war never hides the cancellation text,
  // unlike in the alliance description.
  if (!m_bValue)
    return Localised("CANCELTRADEDESC");
  return Localised(AtWar(ActorStatus()) ? "WEWAR" : "TRADEDESC");
}

CString CTradeAgreementAction::GetRequestDescription()
{
  return Localised(m_bValue ? "TRADENEWDESC" : "CANCELTRADENEWDESC", true);
}

CString CMilitaryAccessAction::GetDescription()
{
  CString text;
  if (DiplomatCheck(text))
    return text;
  CCountry* actor = GetActorCountry();
  CDiplomacyStatus const* status = ActorStatus();
  if (actor == nullptr || status == nullptr)
    return CString();
  // This branch needs access that really exists. Giving up access the actor does not have falls
  // through to the last line and reads like a request for it.
  if (!m_bValue && status->HasMilitaryAccess())
  {
    // Troops in the recipient's own land; land it merely controls does not count.
    for (CUnit const* unit : *actor->GetUnits())
      if (unit->GetLocation() != nullptr && unit->GetLocation()->GetOwner().GetIndex() == m_Recipient.GetIndex())
        return Localised("CANCELMILACCDESC_NOPES_TROOPS");
    return Localised("CANCELMILACCDESC");
  }
  return Localised(AtWar(status) ? "ISATWAR" : "MILACCDESC");
}

CString CMilitaryAccessAction::GetRequestDescription()
{
  return Localised(m_bValue ? "MILACCNEWDESC" : "CANCELMILACCNEWDESC", true);
}

CString COfferMilitaryAccessAction::GetDescription()
{
  CString text;
  if (DiplomatCheck(text))
    return text;
  return Localised(m_bValue ? "OFFERMILACCDESC" : "REVOKEMILACCTITLE");
}

CString COfferMilitaryAccessAction::GetRequestDescription()
{
  return Localised(m_bValue ? "OFFERMILACCNEWDESC" : "REVOKEMILACCNEWDESC", true);
}

CString CMarkedOpenedAction::GetDescription()
{
  // Neither the diplomats nor the pair's status is consulted, so the text is the same in each
  // situation.
  return Localised("MARKETOPEN");
}

CString CMarkedOpenedAction::GetRequestDescription()
{
  return Localised("OPEN_MARKET_DESC");
}

// ---- subjects

CString CVassalAction::GetDescription()
{
  CString text;
  if (DiplomatCheck(text))
    return text;
  CCountry* recipient = GetRecipientCountry();
  CDiplomacyStatus const* status = ActorStatus();
  if (recipient == nullptr || status == nullptr)
    return CString();
  if (!m_bValue)
  {
    // A truce blocks the end of the bond from either side, so it is tested before asking which of
    // the two is the overlord.
    if (status->HasTruce())
      return Localised("CANT_CANCEL_WITH_TRUCE");
    return Localised(status->IsLeadingVassal() ? "CANCELVASSALDESC" : "BREAKVASSALDESC");
  }
  // All four conditions must hold at once: marriage, alliance, a recipient at peace with everyone
  // and a relation of at least 190. With the first three met and a relation of 189 the answer is
  // VASALINVALID, which does not tell which condition failed.
  if (status->HasRoyalMarriage() && status->HasAlliance() && !recipient->IsAtWar() && Devoted(*status))
    return Localised("VASSALDESC");
  return Localised("VASALINVALID");
}

CString CVassalAction::GetRequestDescription()
{
  if (m_bValue)
    return Localised("VASSALNEWDESC", true);
  CDiplomacyStatus const* status = ActorStatus();
  // The overlord releases its vassal and the other side breaks away. A missing status falls to the
  // breaking text.
  return Localised(status != nullptr && status->IsLeadingVassal() ? "VASSALCANCELDESC" : "VASSALBREAKDESC", true);
}

CString CDemandAnnexationAction::GetDescription()
{
  CString text;
  if (DiplomatCheck(text))
    return text;
  CCountry* recipient = GetRecipientCountry();
  CDiplomacyStatus const* status = ActorStatus();
  if (recipient == nullptr || status == nullptr)
    return CString();
  if (status->IsLeadingVassal() && Devoted(*status))
  {
    // The dependency is read here without a test of its own, so this must stay behind
    // IsLeadingVassal(). The wait is 3650 days from the start of the bond and the comparison is
    // strict: a date exactly 3650 days after the start still gives ANNEXINVALID, and a later one
    // gives ANNEXDESC.
    CQRVDate end = status->GetDependency()->GetStartDate();
    end += 3650LL * CQRVDate::nMySecondsInDay;
    return Localised(DiplomacyToday() > end ? "ANNEXDESC" : "ANNEXINVALID");
  }
  // Reached when the actor is not the overlord or the relation is below 190. The recipient's war
  // is mentioned only on this path; an overlord with 190 or more is judged by the waiting time
  // alone.
  return Localised(recipient->IsAtWar() ? "THEYATWAR" : "ANNEXINVALID");
}

CString CDemandAnnexationAction::GetRequestDescription()
{
  return Localised("ANNEXNEWDESC", true);
}

CString CClaimThroneAction::GetDescription()
{
  CString text;
  if (DiplomatCheck(text))
    return text;
  CDiplomacyStatus const* status = ActorStatus();
  // A missing status counts as no marriage, so the claim is refused rather than the text left
  // empty.
  return Localised(status != nullptr && status->HasRoyalMarriage() ? "CLAIMDESC" : "NOCLAIMMARRIAGE");
}

CString CClaimThroneAction::GetRequestDescription()
{
  return Localised("CLAIMNEWDESC", true);
}

// ---- money

namespace
{
// Title and request text both take their sum from here, so they show the same price in the same
// format.
CString Cost(CSendGiftAction const& gift)
{
  return CString(gift.GetPrice(), 1);
}
} // namespace

// The title carries the sum, which Localised cannot fill in, so the text is put together here.
CString CSendGiftAction::GetName()
{
  CText text = CCreateText(__FILE__, __LINE__)("SENDGIFTTITLE");
  text.Set("COST", Cost(*this));
  return text.GetString(CSettings::AccessInstance()->GetTextFormatCondition());
}

CString CSendGiftAction::GetDescription()
{
  CString text;
  if (DiplomatCheck(text))
    return text;
  CCountry* actor = GetActorCountry();
  if (actor == nullptr)
    return CString();
  if (AtWar(ActorStatus()))
    return Localised("WEWAR");
  // A treasury equal to the price is enough: with a price of 50, a treasury of 50 gives
  // SENDGIFTDESC and 49 gives SENDGIFTNOCASH.
  return Localised(actor->GetTreasury() < GetPrice() ? "SENDGIFTNOCASH" : "SENDGIFTDESC");
}

// Needs both COUNTRY and COST, hence no call to Localised.
CString CSendGiftAction::GetRequestDescription()
{
  CText text = CCreateText(__FILE__, __LINE__)("SENDGIFTNEWDESC");
  text.Set("COUNTRY", m_Recipient.GetName());
  text.Set("COST", Cost(*this));
  return text.GetString(CSettings::AccessInstance()->GetTextFormatCondition());
}

CString CInsultAction::GetDescription()
{
  CString text;
  if (DiplomatCheck(text))
    return text;
  return Localised(AtWar(ActorStatus()) ? "WEWAR" : "INSULTDESC");
}

CString CInsultAction::GetRequestDescription()
{
  return Localised("INSULTNEWDESC", true);
}

CString COfferLoan::GetDescription()
{
  // No diplomat is asked for. Only a war between the two countries counts, not one with others.
  return Localised(AtWar(ActorStatus()) ? "OFFER_LOAN_HAS_WAR" : "OFFER_LOAN_DESCR");
}

CString COfferLoan::GetRequestDescription()
{
  // The key itself: the loan dialog words the offer.
  return "OFFER_LOAN_REQ_DESCR";
}

CString CWarSubsidy::GetDescription()
{
  // The same text serves for starting and for stopping the subsidy.
  return Localised("WAR_SUBSIDIESTITLE");
}

CString CWarSubsidy::GetRequestDescription()
{
  // Only stopping the subsidy has a request text; a new subsidy gives an empty string, which
  // callers must be ready for.
  return m_bValue ? CString() : Localised("CANCELWARSUBDESC", true);
}

CString CSellProvince::GetDescription()
{
  return Localised("SELLPROVTITLE");
}

CString CSellProvince::GetRequestDescription()
{
  // The key itself: the sale dialog words the offer.
  return "SELLPROV_REQDESC";
}
