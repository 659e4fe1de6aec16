/*
 * Answers questions about one country's standing towards another and records its changes. The
 * direction of a treaty is found by comparing its first or second country with the target, so both
 * ends read the same relation differently. The treaty setters store a pointer, mirror it into a
 * holding bit of the cell and, subsidies apart, raise the changed flag, which HasChanged hands out
 * once. The expiry checks leave the pointers alone: they end relations through the registry, whose
 * OnDisable call resets them.
 */
#include "game/diplomacy/diplomacystatus.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "game/country/country.h"
#include "game/country/friendserial.h"
#include "game/diplomacy/diplomacy.h"
#include "game/diplomacy/relation.h"
#include "game/map/province.h"
#include "game/messages/messagehandler.h"
#include "game/state/gamestate.h"
#include "game/state/qrvidler.h"

CDiplomacyStatus::CDiplomacyStatus(CCountryTag const& target) : m_Target(target)
{
  // Gives the flags and treaty pointers their first values, as the class has no initialisers for
  // them. m_pCell already points to the status's own cell by now.
  Clear();
}

void CDiplomacyStatus::MoveCellTo(SRelationCell* cell)
{
  *cell = *m_pCell;
  // Switched only after the copy: the other way round the new cell would be copied onto itself and
  // the value, the bits and the changed flag would be lost.
  m_pCell = cell;
  SRelationCell::NoteHostileChange();
  FriendSerial::Touch();
}

void CDiplomacyStatus::Clear()
{
  m_pSubsidies = nullptr;
  m_pAlliance = nullptr;
  m_pDependency = nullptr;
  m_pRoyalMarriage = nullptr;
  m_pTradeAgreement = nullptr;
  m_pGuarantee = nullptr;
  m_pWarning = nullptr;
  m_pWar = nullptr;
  m_pOpenMarket = nullptr;
  m_pCell->value = CFixedPoint();
  // All bits fall together with the pointers, flags and claims they mirror, or the drift would
  // still see treaties that are gone.
  m_pCell->holdings = 0;
  SRelationCell::NoteHostileChange();
  m_CasusBellis.RemoveAll();
  m_bPermanentCasusBelli = m_bEmbargoing = m_bMilitaryAccess = m_bFightingWarTogether = false;
  m_DiplomatEnroute = m_LastWar = CQRVDate();
  FriendSerial::Touch();
}

// ---- queries

bool CDiplomacyStatus::HasUnion() const
{
  return m_pDependency != nullptr && m_pDependency->GetToken() == KW_union;
}

bool CDiplomacyStatus::IsLeadingUnion() const
{
  // A dependency's first country leads and its second is the lesser. With 5 leading 8, the status
  // of 5 towards 8 finds 8 second and leads; the status of 8 towards 5 finds 5 first and is the
  // lesser.
  return HasUnion() && m_pDependency->GetSecond().GetIndex() == m_Target.GetIndex();
}

bool CDiplomacyStatus::IsLesserInUnion() const
{
  return HasUnion() && m_pDependency->GetFirst().GetIndex() == m_Target.GetIndex();
}

bool CDiplomacyStatus::IsLeadingVassal() const
{
  return m_pDependency != nullptr && m_pDependency->GetToken() == KW_vassal &&
         m_pDependency->GetSecond().GetIndex() == m_Target.GetIndex();
}

bool CDiplomacyStatus::IsLesserInVassal() const
{
  return m_pDependency != nullptr && m_pDependency->GetToken() == KW_vassal &&
         m_pDependency->GetFirst().GetIndex() == m_Target.GetIndex();
}

bool CDiplomacyStatus::IsGuaranting() const
{
  // The giver stands first, so a guarantee whose first country is not the target was given by the
  // owner. For one from 3 to 7, the status of 3 is guaranting and that of 7 guaranteed; warnings
  // read the same way.
  return m_pGuarantee != nullptr && m_pGuarantee->GetFirst().GetIndex() != m_Target.GetIndex();
}

bool CDiplomacyStatus::IsGuaranteed() const
{
  return m_pGuarantee != nullptr && m_pGuarantee->GetFirst().GetIndex() == m_Target.GetIndex();
}

bool CDiplomacyStatus::IsWarning() const
{
  return m_pWarning != nullptr && m_pWarning->GetFirst().GetIndex() != m_Target.GetIndex();
}

bool CDiplomacyStatus::IsWarned() const
{
  return m_pWarning != nullptr && m_pWarning->GetFirst().GetIndex() == m_Target.GetIndex();
}

bool CDiplomacyStatus::PaySubsidies() const
{
  // Subsidies run from first to second: the owner pays when the target is the second country.
  return m_pSubsidies != nullptr && m_pSubsidies->GetSecond().GetIndex() == m_Target.GetIndex();
}

bool CDiplomacyStatus::RecievesSubsidies() const
{
  return m_pSubsidies != nullptr && m_pSubsidies->GetSecond().GetIndex() != m_Target.GetIndex();
}

bool CDiplomacyStatus::HasFriendlyAgreement() const
{
  return m_pRoyalMarriage != nullptr || m_pTradeAgreement != nullptr || m_pAlliance != nullptr ||
         m_pDependency != nullptr || m_bMilitaryAccess || m_pGuarantee != nullptr || m_pSubsidies != nullptr;
}

bool CDiplomacyStatus::HasHostileAgreement() const
{
  return m_pWar != nullptr || HasCasusBelli() || m_bEmbargoing;
}

bool CDiplomacyStatus::HasTruce() const
{
  // Most pairs never fought: today is read only after a war.
  if (m_pWar != nullptr || !IsLaterThanFirstYear(m_LastWar))
    return false;
  CQRVDate const today = CCountry::GetToday();
  CQRVDate end = m_LastWar;
  end += static_cast<long long>(TRUCE_DAYS) * CQRVDate::nMySecondsInDay;
  // The span is half open, and a last war in the future gives no truce. With a last war on day
  // 1000 the truce holds up to day 2824 and is over on day 2825.
  return !(m_LastWar > today) && today < end;
}

void CDiplomacyStatus::AskPoliticalRedraw()
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  if (state.HasGameStarted() && state.GetGraphicsOwner() != nullptr)
    state.GetGraphicsOwner()->SetNeedsUpdate(256, 0);
}

bool CDiplomacyStatus::HasChanged()
{
  // Reading consumes the flag: a second caller gets false until something changes again.
  bool const changed = m_pCell->changed;
  m_pCell->changed = false;
  if (changed)
    AskPoliticalRedraw();
  return changed;
}

// ---- changes

void CDiplomacyStatus::SetAlliance(CAlliance* alliance)
{
  // Compared before the assignment, after which the two would be equal; setting the same alliance
  // again leaves the friend serial alone.
  if (m_pAlliance != alliance)
    FriendSerial::TouchTowards(m_Target.GetIndex());
  m_pAlliance = alliance;
  Note(SRelationCell::ALLIANCE, alliance != nullptr);
  m_pCell->changed = true;
}

void CDiplomacyStatus::SetRoyalMarriage(CRoyalMarriage* marriage)
{
  m_pRoyalMarriage = marriage;
  Note(SRelationCell::ROYAL_MARRIAGE, marriage != nullptr);
  m_pCell->changed = true;
}

void CDiplomacyStatus::SetTradeAgreement(CTradeAgreement* agreement)
{
  m_pTradeAgreement = agreement;
  Note(SRelationCell::TRADE_AGREEMENT, agreement != nullptr);
  m_pCell->changed = true;
}

void CDiplomacyStatus::SetGuarantee(CGuarantee* guarantee)
{
  m_pGuarantee = guarantee;
  Note(SRelationCell::GUARANTEE, guarantee != nullptr);
  m_pCell->changed = true;
}

void CDiplomacyStatus::SetWarning(CWarning* warning)
{
  m_pWarning = warning;
  Note(SRelationCell::WARNING, warning != nullptr);
  m_pCell->changed = true;
}

void CDiplomacyStatus::SetDependency(CDependency* dependency)
{
  if (m_pDependency != dependency)
    FriendSerial::TouchTowards(m_Target.GetIndex());
  m_pDependency = dependency;
  Note(SRelationCell::DEPENDENCY, dependency != nullptr);
  m_pCell->changed = true;
}

void CDiplomacyStatus::SetOpenMarket(COpenMarket* market)
{
  m_pOpenMarket = market;
  Note(SRelationCell::OPEN_MARKET, market != nullptr);
  m_pCell->changed = true;
}

void CDiplomacyStatus::SetWar(CWar* war)
{
  m_pWar = war;
  Note(SRelationCell::WAR, war != nullptr);
  m_pCell->changed = true;
}

void CDiplomacyStatus::SetSubsidies(CSubsidies* subsidies)
{
  m_pSubsidies = subsidies;
  // The changed flag is not raised, so a change of subsidies alone does not make HasChanged report
  // or ask for a redraw.
  Note(SRelationCell::SUBSIDIES, subsidies != nullptr);
}

void CDiplomacyStatus::SetValue(CFixedPoint value)
{
  m_pCell->SetValue(value);
}

void CDiplomacyStatus::SetPermanentCasusBelli(bool permanent)
{
  m_bPermanentCasusBelli = permanent;
  Note(SRelationCell::PERMANENT_CASUS_BELLI, permanent);
  m_pCell->changed = true;
}

void CDiplomacyStatus::SetEmbargoing(bool embargoing)
{
  m_bEmbargoing = embargoing;
  Note(SRelationCell::EMBARGO, embargoing);
  m_pCell->changed = true;
  AskPoliticalRedraw();
}

void CDiplomacyStatus::SetMilitaryAccess(bool access)
{
  if (m_bMilitaryAccess != access)
    FriendSerial::TouchTowards(m_Target.GetIndex());
  m_bMilitaryAccess = access;
  Note(SRelationCell::MILITARY_ACCESS, access);
  m_pCell->changed = true;
  AskPoliticalRedraw();
}

void CDiplomacyStatus::AddCasusBelli(CCasusBelli* claim)
{
  m_CasusBellis.Append(claim);
  Note(SRelationCell::CASUS_BELLI, true);
  m_pCell->changed = true;
}

void CDiplomacyStatus::RemoveCasusBelli(CCasusBelli* claim)
{
  m_CasusBellis.Remove(claim);
  // Follows the list, not the single claim: with two claims the bit stays until both are gone. The
  // permanent claim has a bit of its own.
  Note(SRelationCell::CASUS_BELLI, !m_CasusBellis.IsEmpty());
  m_pCell->changed = true;
}

void CDiplomacyStatus::UseCasusBelli()
{
  m_pCell->changed = true;
  // Spent claims leave the registry too, or a saved game would bring them back.
  CList<CCasusBelli*> const spent = m_CasusBellis;
  // Emptied before the claims are ended, and walked from the copy, because EndRelation disables
  // each claim and OnDisable comes back to this list.
  m_CasusBellis.RemoveAll();
  Note(SRelationCell::CASUS_BELLI, false);
  CDiplomacy& registry = CCurrentGameState::AccessInstance().GetDiplomacy();
  for (CCasusBelli* claim : spent)
    registry.EndRelation(claim);
}

// ---- expiry

void CDiplomacyStatus::CheckExpirations()
{
  CDiplomacy& registry = CCurrentGameState::AccessInstance().GetDiplomacy();
  // Ending a claim takes it out of m_CasusBellis, so the walk needs a copy.
  CList<CCasusBelli*> const claims = m_CasusBellis;
  for (CCasusBelli* claim : claims)
    if (claim->CanExpire())
      registry.EndRelation(claim);

  if (m_pSubsidies != nullptr)
  {
    CCountry const* receiver = FindCountryOf(m_pSubsidies->GetSecond());
    // Either side's check may end the payment: it lapses when its time is up, when the receiver is
    // gone or at peace, or when the two fight each other.
    if (m_pSubsidies->CanExpire() || receiver == nullptr || !receiver->IsAtWar() || m_pWar != nullptr)
      registry.EndRelation(m_pSubsidies);
  }
  // Tested from the receiving side only, as is the guarantee below, so just one of the pair's two
  // statuses ends it.
  if (IsWarned() && m_pWarning->CanExpire())
    registry.EndRelation(m_pWarning);
  if (IsGuaranteed() && m_pGuarantee->CanExpire())
    registry.EndRelation(m_pGuarantee);
  if (m_pAlliance != nullptr && m_pAlliance->CanExpire())
  {
    // The owner is the alliance's country that is not the target.
    CCountryTag const owner =
        m_pAlliance->GetFirst().GetIndex() == m_Target.GetIndex() ? m_pAlliance->GetSecond() : m_pAlliance->GetFirst();
    // The owner is worked out before this line because the alliance may be freed here. The other
    // side's check then finds no alliance, so the player is told once.
    registry.EndRelation(m_pAlliance);
    TellAllianceEnded(owner);
  }
}

void CDiplomacyStatus::CheckUnionExpirations()
{
  if (m_pDependency != nullptr && m_pDependency->CanExpire())
    CCurrentGameState::AccessInstance().GetDiplomacy().EndRelation(m_pDependency);
}

void CDiplomacyStatus::TellAllianceEnded(CCountryTag const& owner) const
{
  CCountryTag const player = CCurrentGameState::AccessInstance().GetPlayer();
  CCountry* local = player.IsCountry() ? FindCountryOf(player) : nullptr;
  CCountry* ownerCountry = FindCountryOf(owner);
  CCountry* targetCountry = FindCountryOf(m_Target);
  if (local == nullptr || ownerCountry == nullptr || targetCountry == nullptr)
    return;
  char const* type = nullptr;
  CProvince const* province = nullptr;
  // Each partner is shown the other's capital. Anyone else sees the owner's, and only when the
  // player has discovered that province; otherwise no message is sent.
  if (player.GetIndex() == owner.GetIndex())
  {
    type = "MILALLWEBAN";
    province = targetCountry->GetCapitalLocation();
  }
  else if (player.GetIndex() == m_Target.GetIndex())
  {
    type = "MILALLBAN";
    province = ownerCountry->GetCapitalLocation();
  }
  else
  {
    province = ownerCountry->GetCapitalLocation();
    if (province == nullptr || !province->IsDiscoveredBy(player))
      return;
    type = "MILALLBANOTHER";
  }
  CMessageHandler* handler = CMessageHandler::AccessInstance();
  CList<CMessageValue> values = local->GetStandardMessageList();
  values.Append(CMessageValue("ACTOR", ownerCountry->GetName()));
  values.Append(CMessageValue("RECIPIENT", targetCountry->GetName()));
  values.Append(CMessageValue("MESSENGER", CMessageHandler::GetLocalizedTitle("MESSAGE_HEAD_CHAN")));
  handler->DoMessage(CMessage(handler->GetMessageType(type), values, owner, province, m_Target), handler,
                     &CMessageHandler::ZoomToProvince);
}

// ---- persistence

void CDiplomacyStatus::WriteMembers(CWriter& writer)
{
  writer.Write(KW_value, m_pCell->value);
  if (m_bEmbargoing)
    writer.WriteTokenValue(KW_trade_refusal, KW_yes);
  if (m_bMilitaryAccess)
    writer.WriteTokenValue(KW_military_access, KW_yes);
  if (IsLaterThanFirstYear(m_DiplomatEnroute))
    writer.Write(KW_last_send_diplomat, m_DiplomatEnroute);
  if (IsLaterThanFirstYear(m_LastWar))
    writer.Write(KW_last_war, m_LastWar);
}

void CDiplomacyStatus::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_value:
  {
    CFixedPoint value;
    reader.Read(value);
    // Goes through SetValue so that a saved value is held to the limits as well: 350 becomes 200.
    SetValue(value);
    return;
  }
  case KW_trade_refusal:
    // Loading sets the member and its bit directly, without the changed flag or the redraw that
    // SetEmbargoing would bring.
    m_bEmbargoing = ReadYes(reader);
    Note(SRelationCell::EMBARGO, m_bEmbargoing);
    return;
  case KW_military_access:
    m_bMilitaryAccess = ReadYes(reader);
    FriendSerial::TouchTowards(m_Target.GetIndex());
    Note(SRelationCell::MILITARY_ACCESS, m_bMilitaryAccess);
    return;
  case KW_last_send_diplomat: reader.Read(m_DiplomatEnroute); return;
  case KW_last_war: reader.Read(m_LastWar); return;
  default: reader.SkipToken(); return;
  }
}
