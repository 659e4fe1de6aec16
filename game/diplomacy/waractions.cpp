#include "game/diplomacy/waractions.h"

#include <cstring>

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/monarch.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/relation.h"
#include "game/state/gamestate.h"
#include "game/state/qrvidler.h"

// ---- declaration

int CDeclareWarAction::GetToken() const
{
  return KW_declarewar;
}

namespace
{
// Neither at war with each other nor allied; the actor's status towards the recipient given.
bool MayDeclareWith(CDiplomacyStatus const* status)
{
  return status != nullptr && status->GetWar() == nullptr && !status->HasAlliance();
}
} // namespace

bool CDeclareWarAction::IsValid()
{
  return MayDeclareWith(ActorStatus());
}

bool CDeclareWarAction::IsSelecable()
{
  // The foreign minister asks this of every country it weighs as a target: the actor's status
  // is found once.
  CCountry* actor = GetActorCountry();
  CDiplomacyStatus const* status = ActorStatus();
  if (status == nullptr || !CDiplomaticAction::IsSelecable() || HasDiplomatEnroute() || !MayDeclareWith(status))
    return false;
  if (status->IsLeadingUnion() || status->IsLesserInUnion())
    return false;
  // The letters end in their NUL within their four bytes.
  if (actor->GetStability() < CFixedPoint(-2) || std::memcmp(m_Recipient.GetTag(), "REB", 4) == 0)
    return false;
  if ((actor->GetCurrentMonarch() != nullptr && actor->GetCurrentMonarch()->IsRegent()) || actor->IsLesserInUnion())
    return false;
  return !actor->IsSubject() || actor->GetOverlord() == m_Recipient;
}

// ---- call to arms

int CCallAllyAction::GetToken() const
{
  return KW_callaction;
}

void CCallAllyAction::WriteMembers(CWriter& writer)
{
  CDiplomaticAction::WriteMembers(writer);
  writer.Write(KW_versus, CString(m_Versus.GetTag()));
}

void CCallAllyAction::ReadMember(CReader& reader, int token)
{
  if (token != KW_versus)
  {
    CDiplomaticAction::ReadMember(reader, token);
    return;
  }
  CString letters;
  reader.Read(letters);
  m_Versus = CCountryDataBase::AccessInstance()->GetTag(letters);
}

bool CCallAllyAction::HasSameTerms(CDiplomaticAction const& other) const
{
  return CDiplomaticAction::HasSameTerms(other) && m_Versus == static_cast<CCallAllyAction const&>(other).m_Versus;
}

bool CCallAllyAction::IsValid()
{
  CCountry* actor = GetActorCountry();
  CCountry* recipient = GetRecipientCountry();
  CCountry* versus = m_Versus.GetIndex() > 0 ? FindCountryOf(m_Versus) : nullptr;
  if (actor == nullptr || recipient == nullptr || versus == nullptr || versus == actor || versus == recipient)
    return false;
  CDiplomacyStatus const* recipientVersus = recipient->GetRelation(m_Versus);
  CDiplomacyStatus const* actorVersus = actor->GetRelation(m_Versus);
  if (recipientVersus == nullptr || actorVersus == nullptr)
    return false;
  // A recipient on either side of the war is at war with one of the two.
  return recipientVersus->GetWar() == nullptr && actorVersus->GetWar() != nullptr && !AtWarWithEachOther();
}
