// The texts of the declaration, the peace request and the call to arms. None changes anything.
#include "game/country/country.h"
#include "game/country/monarch.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/relation.h"
#include "game/diplomacy/war.h"
#include "game/diplomacy/waractions.h"

// The checks run from top to bottom and the first that applies gives the whole text, so their
// order decides which refusal is read when several hold. WARDESC is reached only when none does.
CString CDeclareWarAction::GetDescription()
{
  CString text;
  if (DiplomatCheck(text))
    return text;
  CCountry* actor = GetActorCountry();
  CDiplomacyStatus const* status = ActorStatus();
  // Both pointers are used without further tests below, so a missing country or status ends here
  // with an empty text.
  if (actor == nullptr || status == nullptr)
    return CString();
  CMonarch const* ruler = actor->GetCurrentMonarch();
  if (ruler != nullptr && ruler->IsRegent())
    return Localised("NO_WAR_WHEN_REGENCY");
  if (status->HasAlliance())
    return Localised("NO_WAR_ALLIED");
  if (status->IsLeadingUnion() || status->IsLesserInUnion())
    return Localised("NO_WAR_UNION");
  // The comparison is strict: at exactly -2 the check passes, at -3 it refuses.
  if (actor->GetStability() < CFixedPoint(-2))
    return Localised("NO_WAR_CHAOS");
  if (m_Recipient.GetString() == "REB")
    return Localised("NO_REBELS");
  // A subject may still declare on its own overlord, as equal indices pass this check; any other
  // target is refused.
  if (actor->IsSubject() && actor->GetOverlord().GetIndex() != m_Recipient.GetIndex())
    return Localised("NO_WAR_ON_OTHERS_AS_VASSAL");
  return Localised("WARDESC");
}

CString CDeclareWarAction::GetRequestDescription()
{
  CString reason;
  GetStabilityHit(reason, false);
  return Localised("DECWARREQDESC", true) + "\n" + reason;
}

CString CRequestPeaceAction::GetDescription()
{
  CString text;
  if (DiplomatCheck(text))
    return text;
  CCountry* actor = GetActorCountry();
  CCountry* recipient = GetRecipientCountry();
  CDiplomacyStatus const* status = ActorStatus();
  if (actor == nullptr || recipient == nullptr || status == nullptr)
    return CString();
  CWar const* war = status->GetWar();
  // The leader of a side is the head of its list. The lambda reads war unguarded, so it may be
  // called only after the null test that comes first in the condition below.
  auto leads = [war](CCountryTag const& tag) {
    return (!war->GetAttackers().IsEmpty() && war->GetAttackers().GetHeadData().GetIndex() == tag.GetIndex()) ||
           (!war->GetDefenders().IsEmpty() && war->GetDefenders().GetHeadData().GetIndex() == tag.GetIndex());
  };
  // One leader among the two is enough: a leader can settle with a minor participant, but two
  // minor participants cannot settle with each other.
  if (war != nullptr && war->IsActive() && !leads(m_Actor) && !leads(m_Recipient))
    return Localised("NO_SEPARATE_PEACE");
  CCountryTag const overlord = recipient->GetOverlord();
  if (overlord.GetIndex() != 0 && overlord.GetString() != "XXX" && actor->GetRelation(overlord)->GetWar() == war)
    return Localised("LESSER_CANT_PEACE");
  if (war != nullptr && war->IsSuccessionWar())
  {
    CCountryTag const target = war->GetSuccessionTarget();
    if (target.GetIndex() == m_Recipient.GetIndex() || target.GetIndex() == m_Actor.GetIndex())
      return Localised("NO_SUCC_SEPARATE");
  }
  return Localised("DECWARDESC");
}

CString CCallAllyAction::GetDescription()
{
  CString text;
  if (DiplomatCheck(text))
    return text;
  return Localised("CALLDESC");
}

CString CCallAllyAction::GetRequestDescription()
{
  CString text = Localised("CALLNEWDESC", true);
  CCountry* caller = GetActorCountry();
  CDiplomacyStatus const* front = caller != nullptr ? caller->GetRelation(m_Versus) : nullptr;
  CWar const* war = front != nullptr ? front->GetWar() : nullptr;
  // For a call to the defending side, or with no war found, the plain text is complete; only an
  // attacker's call goes on to list the cost of joining.
  if (war == nullptr || !war->IsAttacker(m_Actor))
    return text;
  // What joining the attackers would cost the called country.
  CDeclareWarAction const joining(m_Recipient, m_Versus, false, DiplomacyToday());
  CString lines;
  joining.GetStabilityHit(lines, true);
  if (!lines.IsEmpty())
    text += CString("\n") + lines;
  return text;
}
