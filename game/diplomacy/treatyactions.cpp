/*
 * Decides whether an alliance, royal marriage, guarantee or warning may be made or broken, how
 * willing a computer recipient is, and what follows. IsSelecable() and IsValid() are the gates;
 * Execute() does not ask them again but branches on m_nType and m_bValue, changing relations and
 * prestige and sending the messages. Alliances and marriages come into being only in the ACCEPTED
 * pass, while breaking them, guaranteeing and warning act in the REQUEST pass. New treaties are
 * handed to the game's CDiplomacy registry, which also ends them.
 */
#include "game/diplomacy/treatyactions.h"

#include <algorithm>

#include "engine/foundation/keywords.h"
#include "game/country/country.h"
#include "game/diplomacy/diplomacy.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/diplomaticrules.h"
#include "game/diplomacy/relation.h"
#include "game/map/province.h"
#include "game/rules/government.h"
#include "game/state/gamestate.h"
#include "game/state/qrvai.h"

namespace
{
CDiplomacy& Registry()
{
  return CCurrentGameState::AccessInstance().GetDiplomacy();
}

// A subject may not ally, nor be allied but by its own overlord.
bool AllianceSidesFree(CCountry const& actor, CCountry const& recipient)
{
  // The actor's own subjection rules it out even towards its overlord, so an overlord may propose
  // to its subject but not the reverse.
  if (actor.IsSubject())
    return false;
  return !recipient.IsSubject() || recipient.GetOverlord() == actor.GetTag();
}

// The two countries of an alliance and the recipient's relation with the actor (null when
// either country is missing).
struct SRecipientsView
{
  CCountry* actor;
  CCountry* recipient;
  CDiplomacyStatus const* status;
};
// Only indexes above 0 are looked up. A non-null status means that both countries were found, so
// callers test the status alone before using the other two.
SRecipientsView RecipientsView(CCountryTag const& actorTag, CCountryTag const& recipientTag)
{
  CCountry* actor = actorTag.GetIndex() > 0 ? FindCountryOf(actorTag) : nullptr;
  CCountry* recipient = recipientTag.GetIndex() > 0 ? FindCountryOf(recipientTag) : nullptr;
  CDiplomacyStatus const* status = recipient != nullptr && actor != nullptr ? recipient->GetRelation(actorTag) : nullptr;
  return {actor, recipient, status};
}
} // namespace

// ---- alliance

int CAllianceAction::GetToken() const
{
  return KW_allianceaction;
}

bool CAllianceAction::IsValid()
{
  CCountry* actor = GetActorCountry();
  CCountry* recipient = GetRecipientCountry();
  CDiplomacyStatus const* status = ActorStatus();
  // The status is tested first, so that *actor and *recipient are not reached without one. The
  // subject and war tests bind the breaking form as well.
  if (status == nullptr || !AllianceSidesFree(*actor, *recipient) || AtWarWithEachOther())
    return false;
  if (m_bValue)
    return !status->HasAlliance();
  // Breaking asks for more than making: neither side may be in any war, even one against a third
  // country.
  return status->HasAlliance() && !actor->IsAtWar() && !recipient->IsAtWar();
}

bool CAllianceAction::IsSelecable()
{
  CDiplomacyStatus const* status = ActorStatus();
  if (status == nullptr || !CDiplomaticAction::IsSelecable() || HasDiplomatEnroute())
    return false;
  // An alliance that goes with a union cannot be broken from here.
  if (!m_bValue && status->HasUnion())
    return false;
  return IsValid();
}

int CAllianceAction::GetAIAcceptance()
{
  return AcceptanceOf(m_Actor, m_Recipient);
}

// The order of the steps matters, since a division cuts only what was gathered before it. Between
// neighbours, opinion 40 gives 240 / 12 = 20; the same religion makes it 35, a marriage 45, an
// actor at war 22, the same government 42. The result is not clamped and may fall below 0.
int CAllianceAction::AcceptanceOf(CCountryTag const& actorTag, CCountryTag const& recipientTag)
{
  auto const [actor, recipient, status] = RecipientsView(actorTag, recipientTag);
  if (status == nullptr)
    return 0;
  int n = status->GetValue().GetTruncated() + 200;
  // Opinion -101 gives 99 and ends here with 0, whatever the bonds; -100 gives 100 and goes on
  // with 8.
  if (n <= 99)
    return 0;
  n /= 12;
  if (SameReligionGroup(*recipient, *actor))
    n += SameReligion(*recipient, *actor) ? 15 : 10;
  else
    n -= 10;
  // Without a shared border, a computer actor from another continent gets 0 at once. Any other
  // actor is cut down instead: 35 becomes 17 across continents, and 17 / 20 = 0 if there is no
  // common neighbour either.
  if (!recipient->IsNeighbour(actorTag))
  {
    bool const apart = CapitalsOnDifferentContinents(*recipient, *actor);
    if (actor->IsAI())
    {
      if (apart)
        return 0;
    }
    else
    {
      if (apart)
        n /= 2;
      if (!HasCommonNeighbour(*recipient, *actor))
        n /= 20;
    }
  }
  if (status->HasRoyalMarriage())
    n += 10;
  if (actor->IsAtWar())
    n /= 2;
  if (SameGovernment(*recipient, *actor))
    n += 20;
  if (status->IsLesserInVassal())
    n += 999;
  if (status->HasUnion())
    n += 999;
  if (status->HasPermanentCasusBelli())
    n -= 20;
  // A recipient without provinces divides by one.
  int const divisor = std::clamp(OwnedCount(*recipient), 1, 10);
  // Larger recipients mind distance less: 60 costs 20 with 3 provinces, but 6 with 10 or more.
  n -= recipient->GetDiplomaticDistance(actorTag).GetTruncated() / divisor;
  // Each ally of either side costs 20 unless its own relation with that side holds a dependency.
  // An ally whose country or relation is not found costs 20 too.
  for (CCountry* side : {recipient, actor})
    for (CCountryTag const& ally : side->GetAllies())
    {
      CCountry const* country = ally.GetIndex() > 0 ? ally.GetCountry() : nullptr;
      CDiplomacyStatus const* bond = country != nullptr ? country->GetRelation(side->GetTag()) : nullptr;
      if (bond == nullptr || bond->GetDependency() == nullptr)
        n -= 20;
    }
  // Two computer countries that fear the same neighbours draw together.
  CCountryList const* theirs = CQRVAI::ThreatsOf(*recipient);
  // Either list may be null, which means no bonus; two shared threats add 50.
  CCountryList const* ours = CQRVAI::ThreatsOf(*actor);
  if (theirs != nullptr && ours != nullptr)
    for (CCountryTag const& threat : *theirs)
      if (ours->Contains(threat))
        n += 25;
  return n;
}

// Has to keep step with AcceptanceOf: a bonus added there needs its best case here, or the bound
// could fall below the real value. Opinion 40 with two threats and no bonds gives 20 + 35 + 50 =
// 105, without checking whether the actor shares the threats.
int CAllianceAction::GetAIAcceptanceBound(CCountryTag const& actorTag, CCountryTag const& recipientTag)
{
  auto const [actor, recipient, status] = RecipientsView(actorTag, recipientTag);
  if (status == nullptr)
    return 0;
  int n = status->GetValue().GetTruncated() + 200;
  if (n <= 99)
    return 0;
  // Each term of GetAIAcceptance at its best: the faith, the marriage, the government, the bonds
  // and every threat of theirs shared. The rest (distance, allies, claims) only takes away, and
  // its halvings leave a count no higher than this bound, which stays above 0.
  n = n / 12 + 15 + 20;
  if (status->HasRoyalMarriage())
    n += 10;
  if (status->IsLesserInVassal())
    n += 999;
  if (status->HasUnion())
    n += 999;
  CCountryList const* theirs = CQRVAI::ThreatsOf(*recipient);
  if (theirs != nullptr && CQRVAI::ThreatsOf(*actor) != nullptr)
    n += 25 * theirs->GetSize();
  return n;
}

// A proposal still in REQUEST matches no branch and only reaches the AskRefresh() at the end.
void CAllianceAction::Execute()
{
  CCountry* actor = GetActorCountry();
  CDiplomacyStatus* status = ActorStatus();
  if (actor == nullptr || status == nullptr)
    return;
  if (m_bValue && m_nType == ACCEPTED)
  {
    // Init() gives the treaty its two sides and the action's date before it is enabled and
    // registered; no pointer to it is kept here.
    auto* alliance = new CAlliance();
    alliance->Init(m_Actor, m_Recipient, m_Date);
    alliance->OnEnable();
    Registry().AddActive(alliance);
    actor->AddPrestige(Thousandths(10));
    actor->ChangeRelation(m_Recipient, CFixedPoint(15));
    TellAudiences("MILALLACCEPT", "MILALLWEACCEPT", "MILLALLINVACCEPTOTHER");
    RefreshBoth();
  }
  else if (m_bValue && m_nType == DECLINED)
  {
    actor->ChangeRelation(m_Recipient, CFixedPoint(-5));
    TellAudiences("MILALLREJECT", "MILALLWEREJECT", "MILLALLJOINREJECTOTHER");
  }
  else if (!m_bValue && m_nType == REQUEST)
  {
    Registry().EndRelation(status->GetAlliance());
    // The break is felt both ways but unequally: -50 on the recipient's side here, -30 on the
    // actor's below.
    GetRecipientCountry()->ChangeRelation(m_Actor, CFixedPoint(-50));
    actor->AddPrestige(Thousandths(-10));
    TellAudiences("MILALLWEBAN", "MILALLBAN", "MILALLBANOTHER");
    actor->ChangeRelation(m_Recipient, CFixedPoint(-30));
    RefreshBoth();
  }
  AskRefresh();
}

// ---- royal marriage

int CRoyalMarriageAction::GetToken() const
{
  return KW_royal_marriage;
}

bool CRoyalMarriageAction::IsValid()
{
  CDiplomacyStatus const* status = RecipientStatus();
  // One comparison serves both forms: proposing needs that no marriage exists, breaking needs that
  // one does.
  return status != nullptr && status->HasRoyalMarriage() != m_bValue;
}

bool CRoyalMarriageAction::IsSelecable()
{
  CCountry* actor = GetActorCountry();
  CCountry* recipient = GetRecipientCountry();
  if (actor == nullptr || recipient == nullptr || !CDiplomaticAction::IsSelecable())
    return false;
  // A country without a government counts like one whose government forbids royal marriages.
  if (actor->GetGovernment() == nullptr || recipient->GetGovernment() == nullptr ||
      !actor->GetGovernment()->AllowRoyalMarriage() || !recipient->GetGovernment()->AllowRoyalMarriage())
    return false;
  // Whether the pair is already married is not asked here; that is left to IsValid().
  return SameReligionGroup(*actor, *recipient) && !HasDiplomatEnroute() && !actor->IsSubject() &&
         !recipient->IsSubject() && !AtWarWithEachOther();
}

int CRoyalMarriageAction::GetAIAcceptance()
{
  CCountry* actor = GetActorCountry();
  CCountry* recipient = GetRecipientCountry();
  CDiplomacyStatus const* status = RecipientStatus();
  // Returns the same floor as the clamp at the end, so the range holds without a relation too.
  if (status == nullptr)
    return 1;
  // A value of 40 gives 240 / 4 = 60. Without a casus belli it is 70, with a smaller actor 80,
  // with a shared culture group 100; distance 50 takes 5 and three marriages between the two
  // countries take 3, leaving 92.
  int n = (ValueOf(m_Recipient, m_Actor) + 200) / 4;
  if (!status->HasCasusBelli())
    n += 10;
  if (OwnedCount(*actor) < OwnedCount(*recipient))
    n += 10;
  if (actor->IsAtWar())
    n -= 5;
  n += SameCultureGroup(*actor, *recipient) ? 20 : -5;
  if (SameReligion(*actor, *recipient))
    n += 5;
  if (recipient->IsNeighbour(m_Actor))
    n += 5;
  n -= recipient->GetDiplomaticDistance(m_Actor).GetTruncated() / 10;
  n -= actor->GetNumOfRoyalMarriages() + recipient->GetNumOfRoyalMarriages();
  CCurrentGameState const& state = CCurrentGameState::AccessInstance();
  CProvince const* capital = actor->GetCapitalLocation();
  // The index test keeps an unset recipient from matching an unset emperor. The bonus needs the
  // emperor as recipient and an actor whose capital lies in the empire.
  if (state.GetEmperor() == m_Recipient && m_Recipient.GetIndex() > 0 && capital != nullptr && capital->IsInEmpire())
    n += 10;
  return std::clamp(n, 1, MAX_AI_ACCEPTANCE);
}

void CRoyalMarriageAction::Execute()
{
  CCountry* actor = GetActorCountry();
  CDiplomacyStatus* status = RecipientStatus();
  if (actor == nullptr || status == nullptr)
    return;
  if (m_nType == ACCEPTED && m_bValue)
  {
    auto* marriage = new CRoyalMarriage();
    marriage->Init(m_Actor, m_Recipient, m_Date);
    marriage->OnEnable();
    Registry().AddActive(marriage);
    actor->ChangeRelation(m_Recipient, CFixedPoint(25));
    actor->AddPrestige(Thousandths(10));
    RefreshBoth();
    TellAudiences("ROYMARACCEPT", "ROYMARWEACCEPT", "ROYMARACCEPTOTHER");
  }
  else if (m_nType == DECLINED && m_bValue)
  {
    actor->ChangeRelation(m_Recipient, CFixedPoint(-10));
    // A refusal costs the actor five times the prestige that an acceptance brings.
    actor->AddPrestige(Thousandths(-50));
    TellAudiences("ROYMARREJECT", "ROYMARWEREJECT", "ROYMARREJECTOTHER");
  }
  else if (m_nType == REQUEST && !m_bValue)
  {
    actor->AddPrestige(Thousandths(-10));
    // Breaking a marriage also costs a step of stability, which breaking an alliance does not.
    actor->DecreaseStability(CFixedPoint(1));
    Registry().EndRelation(status->GetRoyalMarriage());
    actor->ChangeRelation(m_Recipient, CFixedPoint(-30));
    RefreshBoth();
    TellAudiences("ROYMARWEBREAK", "ROYMAROTHERBREAKUS", "ROYMAROTHERBREAK");
  }
}

// ---- guarantee and warning

namespace
{
// No relation of the kind between the pair, whichever way it points.
template <class Get>
bool NoneEitherWay(CDiplomacyStatus const* forward, CDiplomacyStatus const* backward, Get get)
{
  // A missing record on either side gives false, so a pair without relations counts as not free
  // rather than as free.
  return forward != nullptr && backward != nullptr && get(*forward) == nullptr && get(*backward) == nullptr;
}
} // namespace

int CGuaranteeAction::GetToken() const
{
  return KW_guaranteeaction;
}

// A guarantee already given by the recipient blocks the actor's as much as one of its own would.
bool CGuaranteeAction::IsValid()
{
  return !AtWarWithEachOther() &&
         NoneEitherWay(ActorStatus(), RecipientStatus(), [](CDiplomacyStatus const& s) { return s.GetGuarantee(); });
}

bool CGuaranteeAction::IsSelecable()
{
  return CDiplomaticAction::IsSelecable() && IsValid();
}

void CGuaranteeAction::Execute()
{
  // No answer is awaited, so the REQUEST pass does all the work and other types are ignored. An
  // existing guarantee is not looked for here; IsValid() has to be asked beforehand.
  if (m_nType != REQUEST || ActorStatus() == nullptr)
    return;
  auto* guarantee = new CGuarantee();
  guarantee->Init(m_Actor, m_Recipient, m_Date);
  Registry().AddActive(guarantee);
  guarantee->OnEnable();
  TellAudiences("WEGUARAT", "GUARATOUS", "GUARATOOTHER");
}

int CSendWarningAction::GetToken() const
{
  return KW_warningaction;
}

bool CSendWarningAction::IsValid()
{
  // Looks at warnings alone, so a guarantee between the two does not stand in the way.
  return !AtWarWithEachOther() &&
         NoneEitherWay(ActorStatus(), RecipientStatus(), [](CDiplomacyStatus const& s) { return s.GetWarning(); });
}

bool CSendWarningAction::IsSelecable()
{
  return CDiplomaticAction::IsSelecable() && IsValid();
}

void CSendWarningAction::Execute()
{
  // Acts under the same conditions as the guarantee: at once on REQUEST, with IsValid() left to
  // the caller.
  if (m_nType != REQUEST || ActorStatus() == nullptr)
    return;
  auto* warning = new CWarning();
  warning->Init(m_Actor, m_Recipient, m_Date);
  Registry().AddActive(warning);
  warning->OnEnable();
  TellAudiences("WEWARN", "WARNTOUS", "WARNTOOTHER");
}
