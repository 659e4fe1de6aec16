/*
 * Decides when one country may make another its vassal, annex it or claim its throne, and carries
 * out the outcome. The checks and the scores only read the pair's status; Execute is what changes
 * the game. Execute branches on m_nType, so an offered vassalage or a demanded annexation has no
 * effect until it runs as ACCEPTED or DECLINED, while ending a vassalage or claiming a throne
 * needs no answer. Without a status between the two countries each Execute returns before changing
 * anything.
 */
#include "game/diplomacy/subjectactions.h"

#include <algorithm>

#include "engine/foundation/keywords.h"
#include "game/country/country.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/diplomacy.h"
#include "game/diplomacy/diplomaticrules.h"
#include "game/state/gamestate.h"
#include "game/diplomacy/relation.h"

namespace
{
constexpr int DEVOTED = 190;  // the relation value a vassalisation or an annexation needs

// Looked up on each call rather than kept, so it is the registry of whichever game state is
// current.
CDiplomacy& Registry()
{
  return CCurrentGameState::AccessInstance().GetDiplomacy();
}
} // namespace

// ---- vassalage

int CVassalAction::GetToken() const
{
  return KW_vassalaction;
}

// An ending with no status to read also falls back to BREAKVASSAL.
CString CVassalAction::GetTag() const
{
  if (m_bValue)
    return "VASSAL";
  CDiplomacyStatus const* status = ActorStatus();
  return status != nullptr && status->IsLeadingVassal() ? "CANCELVASSAL" : "BREAKVASSAL";
}

// An offer needs a free recipient at peace, a marriage, an alliance and a relation value of at
// least DEVOTED: 190 will do, 189 will not. Ending needs no goodwill, only that the actor is on
// either side of the vassalage and no truce runs.
bool CVassalAction::IsValid()
{
  CDiplomacyStatus const* status = ActorStatus();
  CCountry* recipient = GetRecipientCountry();
  if (status == nullptr)
    return false;
  if (m_bValue)
    return !recipient->IsSubject() && status->HasRoyalMarriage() && status->HasAlliance() && !recipient->IsAtWar() &&
           ValueOf(m_Actor, m_Recipient) >= DEVOTED;
  return !status->HasTruce() && (status->IsLeadingVassal() || status->IsLesserInVassal());
}

bool CVassalAction::IsSelecable()
{
  CDiplomacyStatus const* status = ActorStatus();
  CCountry* recipient = GetRecipientCountry();
  if (status == nullptr || !CDiplomaticAction::IsSelecable())
    return false;
  // A truce bars the ending only; an offer goes on to the tests below.
  if (!m_bValue && status->HasTruce())
    return false;
  if (m_bValue && recipient->IsSubject())
    return false;
  if (status->HasRoyalMarriage() && status->HasAlliance() && !recipient->IsAtWar() &&
      ValueOf(m_Actor, m_Recipient) >= DEVOTED)
    return true;
  return !m_bValue && (status->IsLeadingVassal() || status->IsLesserInVassal());
}

// The score is a plain sum and is not clamped, so it can fall below 0 or pass 100. War between the
// two, an existing dependency or an actor owning less than the recipient gives 0 at once.
int CVassalAction::GetAIAcceptance()
{
  CCountry* actor = GetActorCountry();
  CCountry* recipient = GetRecipientCountry();
  CDiplomacyStatus const* status = ActorStatus();
  if (status == nullptr || AtWarWithEachOther() || status->HasDependency())
    return 0;
  int const own = OwnedCount(*actor);
  int const theirs = OwnedCount(*recipient);
  if (own < theirs)
    return 0;
  // The size term cannot be negative after the test above. With skill 4 and 30 owned against 9
  // this is 20 + 21 / 4 = 25; a neighbour makes it 45, a distance of 100 takes 2 and the
  // recipient's own size 9, leaving 34.
  int n = 5 * DiplomaticSkill(*actor) + (own - theirs) / 4;
  n += recipient->IsNeighbour(m_Actor) ? 20 : -10;
  n -= recipient->GetDiplomaticDistance(m_Actor).GetTruncated() / 40;
  n -= theirs;
  if (actor->IsAI())
    n += 50;
  // A stable recipient resists and a stable actor attracts: stability 3 against the actor's 1
  // comes to -15 + 5 = -10.
  n -= 5 * recipient->GetStability().GetTruncated();
  n += 5 * actor->GetStability().GetTruncated();
  return n;
}

void CVassalAction::Execute()
{
  CCountry* actor = GetActorCountry();
  CDiplomacyStatus* status = ActorStatus();
  if (status == nullptr)
    return;
  // The ending is tested before m_nType, so it takes effect whatever the type is.
  if (!m_bValue)
  {
    actor->AddPrestige(Thousandths(-20));
    TellAudiences("WEVASALLBREAK", "VASALLBREAK", "VASALLBREAKOTHER");
    // Tested before the dependency is ended below. A vassal breaking free pays stability, badboy
    // and 100 of relation on top of the 50 that either side pays for an ending.
    if (actor->GetOverlord() == m_Recipient && m_Recipient.IsCountry())
    {
      // The vassal breaks free.
      actor->DecreaseStability(CFixedPoint(3));
      actor->ChangeRelation(m_Recipient, CFixedPoint(-100));
      actor->AddBadboy(CFixedPoint(2));
    }
    actor->ChangeRelation(m_Recipient, CFixedPoint(-50));
    // Ended as every other relation is, so that nothing is left behind.
    Registry().EndRelation(status->GetDependency());
    RefreshBoth();
  }
  else if (m_nType == ACCEPTED)
  {
    actor->AddPrestige(Thousandths(20));
    auto* vassalage = new CVassal();
    vassalage->Init(m_Actor, m_Recipient, m_Date);
    // The registry is handed the raw pointer and nothing here deletes it.
    Registry().AddActive(vassalage);
    vassalage->OnEnable();
    RefreshBoth();
    // The new vassal's bonds with third countries end.
    CCurrentGameState const& state = CCurrentGameState::AccessInstance();
    // Starts at 1, as index 0 is not visited, and passes over empty slots. The overlord is skipped
    // too, so its own alliance with the new vassal is not ended here.
    for (int index = 1; index < state.GetMaxNumberOfCountries(); ++index)
    {
      CCountry* other = state.GetCountryAt(index);
      if (other == nullptr || other->GetTag() == m_Actor || other->GetTag() == m_Recipient)
        continue;
      if (CDiplomacyStatus* bond = other->GetRelation(m_Recipient))
      {
        Registry().EndRelation(bond->GetAlliance());
        Registry().EndRelation(bond->GetWarning());
        Registry().EndRelation(bond->GetGuarantee());
      }
    }
    TellAudiences("VASALLACCEPT", "VASALLWEACCEPT", "VASALLACCEPTOTHER");
  }
  else if (m_nType == DECLINED)
  {
    actor->ChangeRelation(m_Recipient, CFixedPoint(-30));
    TellAudiences("VASALLREJECT", "VASALLWEREJECT", "VASALLREJECTOTHER");
  }
  AskRefresh();
}

// ---- annexation demand

int CDemandAnnexationAction::GetToken() const
{
  return KW_annexationaction;
}

bool CDemandAnnexationAction::IsValid()
{
  CDiplomacyStatus const* status = ActorStatus();
  return status != nullptr && status->IsLeadingVassal();
}

bool CDemandAnnexationAction::IsSelecable()
{
  CCountry* actor = GetActorCountry();
  CCountry* recipient = GetRecipientCountry();
  CDiplomacyStatus const* status = ActorStatus();
  if (status == nullptr || !CDiplomaticAction::IsSelecable())
    return false;
  if (recipient->IsSubject() && recipient->GetOverlord() != m_Actor)
    return false;
  // IsLeadingVassal must hold before the start date is read below, because the dependency is used
  // there without a null test.
  if (recipient->IsAtWar() || !SameReligionGroup(*actor, *recipient) || !status->IsLeadingVassal() ||
      ValueOf(m_Actor, m_Recipient) < DEVOTED)
    return false;
  CQRVDate end = status->GetDependency()->GetStartDate();
  // The vassalage must be more than 3650 days old; on the exact end date the demand is still
  // barred. The long long factor keeps the product from being computed in int.
  end += 3650LL * CQRVDate::nMySecondsInDay;
  return DiplomacyToday() > end;
}

// Unclamped like the vassal score, but with a hard floor on goodwill: below DEVOTED the answer is
// 0 whatever the other terms say.
int CDemandAnnexationAction::GetAIAcceptance()
{
  CCountry* actor = GetActorCountry();
  CCountry* recipient = GetRecipientCountry();
  CDiplomacyStatus const* status = ActorStatus();
  if (status == nullptr || AtWarWithEachOther() || ValueOf(m_Actor, m_Recipient) < DEVOTED)
    return 0;
  CFixedPoint const s = recipient->GetStability();
  // The weaker the stability, the higher the base: 5 from 0 up, 10 from -1, 15 from -2 and 25
  // below that. A value of -1.5 fails the -1 test and gets 15.
  int n = 25;
  if (s >= CFixedPoint(0))
    n = 5;
  else if (s >= CFixedPoint(-1))
    n = 10;
  else if (s >= CFixedPoint(-2))
    n = 15;
  n -= actor->GetBadboy().GetTruncated();
  if (CDependency const* dependency = status->GetDependency())
  {
    int const months = DiplomacyToday().GetTotalMonths() - dependency->GetStartDate().GetTotalMonths();
    // Each full 24 months adds a point, starting from -10 and capped at +10: 120 months give -5,
    // 240 give 0 and 480 or more give 10.
    n += std::min(months / 24 - 10, 10);
  }
  // Only a recipient owning more than the actor counts here: 7 against 5 costs 50, while a smaller
  // one costs nothing.
  n -= 25 * std::max(0, OwnedCount(*recipient) - OwnedCount(*actor));
  n += 3 * DiplomaticSkill(*actor);
  return n;
}

void CDemandAnnexationAction::Execute()
{
  CCountry* actor = GetActorCountry();
  if (ActorStatus() == nullptr)
    return;
  if (m_nType == ACCEPTED)
  {
    actor->AddPrestige(Thousandths(50));
    TellAudiences("ANNEXACCEPT", "WEANNEXACCEPT", "ANNEXACCEPTOTHER");
    // Called after the messages, so they go out before the recipient is annexed.
    actor->Annex(m_Recipient);
  }
  else if (m_nType == DECLINED)
  {
    TellAudiences("ANNEXREJECT", "ANNEXREJECTWE", "ANNEXREJECTOTHER");
    // A refusal sours relations only when the actor is not computer controlled.
    if (!IsComputerControlled(m_Actor))
      actor->ChangeRelation(m_Recipient, CFixedPoint(-50));
  }
  AskRefresh();
}

// ---- throne claim

int CClaimThroneAction::GetToken() const
{
  return KW_claimaction;
}

bool CClaimThroneAction::IsValid()
{
  CDiplomacyStatus const* status = ActorStatus();
  return status != nullptr && status->HasRoyalMarriage();
}

bool CClaimThroneAction::IsSelecable()
{
  return CDiplomaticAction::IsSelecable() && IsValid();
}

// Acts on the REQUEST itself; run with another type it does nothing.
void CClaimThroneAction::Execute()
{
  CCountry* actor = GetActorCountry();
  if (ActorStatus() == nullptr || m_nType != REQUEST)
    return;
  CCurrentGameState const& state = CCurrentGameState::AccessInstance();
  // Each country the actor shares a royal marriage with takes offence, the recipient included if
  // it is one of them. Three such marriages mean three separate changes of -25.
  for (int index = 1; index < state.GetMaxNumberOfCountries(); ++index)
    if (CCountry* other = state.GetCountryAt(index))
      if (CDiplomacyStatus const* bond = actor->GetRelation(other->GetTag()); bond != nullptr && bond->HasRoyalMarriage())
        actor->ChangeRelation(other->GetTag(), CFixedPoint(-25));
  actor->AddCasusBelli(m_Recipient);
  actor->AddBadboy(CFixedPoint(1));
  actor->AddPrestige(Thousandths(20));
  TellAudiences("WECLAIM", "CLAIMTOUS", "CLAIMTOOTH");
  AskRefresh();
}
