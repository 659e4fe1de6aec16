/*
 * Implements the life of a treaty or claim: creation from a keyword, saving and loading, entry
 * into the countries' statuses, expiry and release. Statuses are looked up from the two country
 * tags whenever they are needed, and OnEnable and OnDisable mirror each other in filling and
 * clearing them. Most kinds share Attach for this, while a casus belli is added to its holder's
 * status alone. CanExpire just answers a question; ending the relation is left to the caller.
 */
#include "game/diplomacy/relation.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/state/gameplaysettings.h"
#include "game/state/gamestate.h"
#include "game/state/qrvidler.h"

bool ReadYes(CReader& reader)
{
  // Compared before SkipToken moves the reader on. Any value other than the keyword gives false
  // and is still consumed, so reading continues at the next statement.
  bool const yes = reader.GetValue().Match(KW_yes);
  reader.SkipToken();
  return yes;
}

// The end date, cancel marker, listing flag and holder count are left as they were.
void CRelation::Init(CCountryTag const& first, CCountryTag const& second, CQRVDate const& date)
{
  m_First = first;
  m_Second = second;
  m_StartDate = date;
}

// Nothing is cached, so the result follows the tags as they are at the call. The tags must
// therefore not change between OnEnable and OnDisable: the old statuses would keep a pointer to a
// relation that may since have been freed.
CDiplomacyStatus* CRelation::StatusOf(CCountryTag const& owner, CCountryTag const& target)
{
  CCountry* country = FindCountryOf(owner);
  return country != nullptr ? country->GetRelation(target) : nullptr;
}

CDiplomacyStatus* CRelation::Forward() const
{
  return StatusOf(m_First, m_Second);
}

CDiplomacyStatus* CRelation::Backward() const
{
  return StatusOf(m_Second, m_First);
}

void CRelation::MarkChanged() const
{
  for (CDiplomacyStatus* status : {Forward(), Backward()})
    if (status != nullptr)
      status->SetChanged();
}

void CRelation::Unhold(CRelation* relation)
{
  if (relation == nullptr)
    return;
  // The count stops at zero; a negative one would fail the test in Discard and the relation would
  // not be freed there.
  if (relation->m_nHolders > 0)
    --relation->m_nHolders;
  // With two history entries on an unlisted union, the first Unhold takes the count from 2 to 1
  // and the union stays; the second takes it to 0 and deletes it. The caller must not use the
  // pointer afterwards.
  Discard(relation);
}

void CRelation::Discard(CRelation* relation)
{
  if (relation != nullptr && !relation->m_bListed && relation->m_nHolders == 0)
    delete relation;
}

namespace
{
// Decides both whether a union's end date is saved and whether it can end the union, so the two
// stay in step.
bool HistoricalRulers()
{
  return CCurrentGameState::AccessInstance().GetGamePlaySettings().GetValue(CGamePlaySettings::MONARCH) == 1;
}

CCountryTag ReadCountry(CReader& reader)
{
  CString letters;
  reader.Read(letters);
  return CCountryDataBase::AccessInstance()->GetTag(letters);
}

CQRVDate ReadDateText(CReader& reader)
{
  CString text;
  reader.Read(text);
  CQRVDate date;
  date.SetFromString(text);
  return date;
}

// Today later than the start date plus a number of days.
bool PastDays(CQRVDate const& start, int days)
{
  // The end day itself still counts as running. With 365 days, a relation started on day 100 ends
  // on day 465 and this turns true on day 466. The product is formed in long long, so a large
  // number of days does not overflow an int.
  CQRVDate end = start;
  end += static_cast<long long>(days) * CQRVDate::nMySecondsInDay;
  return CCountry::GetToday() > end;
}
} // namespace

void CRelation::WriteMembers(CWriter& writer)
{
  writer.Write(KW_first, CString(m_First.GetTag()));
  writer.Write(KW_second, CString(m_Second.GetTag()));
  if (GetToken() == KW_union && HistoricalRulers())
    writer.Write(KW_end_date, m_EndDate.GetQrvString());
  // The marker takes the place of the start date, so a relation saved with it reads back with the
  // start date at its default.
  if (m_bCancelMarker)
    writer.WriteTokenValue(KW_cancel, KW_yes);
  else
    writer.Write(KW_start_date, m_StartDate.GetQrvString());
}

void CRelation::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_first: m_First = ReadCountry(reader); return;
  case KW_second: m_Second = ReadCountry(reader); return;
  case KW_start_date: m_StartDate = ReadDateText(reader); return;
  case KW_end_date: m_EndDate = ReadDateText(reader); return;
  case KW_cancel: m_bCancelMarker = ReadYes(reader); return;
  // Subclasses with members of their own pass unknown keywords here, and what is unknown here too
  // goes on to the base class.
  default: CPersistent::ReadMember(reader, token); return;
  }
}

// The new relation is neither listed nor held, so it belongs to the caller until it is listed,
// held or given to Discard. Its countries and dates still have to be read or set.
CRelation* CRelation::Create(int token)
{
  switch (token)
  {
  case KW_alliance: return new CAlliance();
  case KW_guarantee: return new CGuarantee();
  case KW_royal_marriage: return new CRoyalMarriage();
  case KW_union: return new CUnion();
  case KW_vassal: return new CVassal();
  case KW_casus_belli: return new CCasusBelli();
  case KW_trade_agreement: return new CTradeAgreement();
  case KW_warning: return new CWarning();
  case KW_subsidies: return new CSubsidies();
  case KW_open_market: return new COpenMarket();
  default: return nullptr;
  }
}

// ---- the kinds

namespace
{
// Stores the relation in one pointer of both statuses of the pair, or takes it out. Taking out
// clears only a pointer to this relation, so a second relation of the kind between the pair
// (two open markets, one made by each side) keeps its pointer.
template <class R>
void Attach(CDiplomacyStatus* forward, CDiplomacyStatus* backward, R* relation, R* (CDiplomacyStatus::*get)() const,
            void (CDiplomacyStatus::*set)(R*), bool enable)
{
  // Enabling overwrites whatever the pointer held. If market X is enabled and then market Y for
  // the same pair, both statuses point to Y; disabling X finds Y there and changes nothing, while
  // disabling Y clears both.
  for (CDiplomacyStatus* status : {forward, backward})
  {
    if (status == nullptr)
      continue;
    if (enable)
      (status->*set)(relation);
    else if ((status->*get)() == relation)
      (status->*set)(nullptr);
  }
}

void RedrawWhenStarted()
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  // Relations enabled before the game has started, or with no graphics owner, ask for no redraw.
  if (state.HasGameStarted() && state.GetGraphicsOwner() != nullptr)
    state.GetGraphicsOwner()->SetNeedsUpdate(256, 0);
}

} // namespace

// These keywords must agree with the cases in CRelation::Create, or a saved relation would be read
// back as another kind or not at all.
int CAlliance::GetToken() const { return KW_alliance; }
int CRoyalMarriage::GetToken() const { return KW_royal_marriage; }
int CTradeAgreement::GetToken() const { return KW_trade_agreement; }
int CGuarantee::GetToken() const { return KW_guarantee; }
int CWarning::GetToken() const { return KW_warning; }
int CSubsidies::GetToken() const { return KW_subsidies; }
int CCasusBelli::GetToken() const { return KW_casus_belli; }
int COpenMarket::GetToken() const { return KW_open_market; }
int CVassal::GetToken() const { return KW_vassal; }
int CUnion::GetToken() const { return KW_union; }

bool CAlliance::CanExpire() const
{
  // The first country's opinion of the second decides; a vassalage or union binds the pair.
  CDiplomacyStatus const* status = Forward();
  // With no status to judge by, the alliance is kept.
  if (status == nullptr || status->HasDependency())
    return false;
  // Strictly below: an opinion equal to the default value does not end the alliance.
  return status->GetValue() < CFixedPoint();
}

void CAlliance::OnEnable()
{
  Attach(Forward(), Backward(), this, &CDiplomacyStatus::GetAlliance, &CDiplomacyStatus::SetAlliance, true);
  MarkChanged();
  RedrawWhenStarted();
}

void CAlliance::OnDisable()
{
  Attach(Forward(), Backward(), this, &CDiplomacyStatus::GetAlliance, &CDiplomacyStatus::SetAlliance, false);
  MarkChanged();
  RedrawWhenStarted();
}

void CRoyalMarriage::OnEnable()
{
  Attach(Forward(), Backward(), this, &CDiplomacyStatus::GetRoyalMarriage, &CDiplomacyStatus::SetRoyalMarriage, true);
  MarkChanged();
}

void CRoyalMarriage::OnDisable()
{
  Attach(Forward(), Backward(), this, &CDiplomacyStatus::GetRoyalMarriage, &CDiplomacyStatus::SetRoyalMarriage, false);
  MarkChanged();
}

void CTradeAgreement::OnEnable()
{
  Attach(Forward(), Backward(), this, &CDiplomacyStatus::GetTradeAgreement, &CDiplomacyStatus::SetTradeAgreement,
         true);
  MarkChanged();
  RedrawWhenStarted();
}

void CTradeAgreement::OnDisable()
{
  Attach(Forward(), Backward(), this, &CDiplomacyStatus::GetTradeAgreement, &CDiplomacyStatus::SetTradeAgreement,
         false);
  MarkChanged();
  RedrawWhenStarted();
}

bool CGuarantee::CanExpire() const
{
  return PastDays(GetStartDate(), GUARANTEE_DAYS);
}

void CGuarantee::OnEnable()
{
  Attach(Forward(), Backward(), this, &CDiplomacyStatus::GetGuarantee, &CDiplomacyStatus::SetGuarantee, true);
  MarkChanged();
}

void CGuarantee::OnDisable()
{
  Attach(Forward(), Backward(), this, &CDiplomacyStatus::GetGuarantee, &CDiplomacyStatus::SetGuarantee, false);
  MarkChanged();
}

bool CWarning::CanExpire() const
{
  return PastDays(GetStartDate(), GUARANTEE_DAYS);
}

void CWarning::OnEnable()
{
  Attach(Forward(), Backward(), this, &CDiplomacyStatus::GetWarning, &CDiplomacyStatus::SetWarning, true);
  MarkChanged();
}

void CWarning::OnDisable()
{
  Attach(Forward(), Backward(), this, &CDiplomacyStatus::GetWarning, &CDiplomacyStatus::SetWarning, false);
  MarkChanged();
}

// Counted in calendar months, not days: with a duration of 3, subsidies started on 1 March run
// through 1 June and can expire from 2 June.
bool CSubsidies::CanExpire() const
{
  CQRVDate end = GetStartDate();
  end.AddMonths(m_nDuration);
  return CCountry::GetToday() > end;
}

// Subsidies change nothing the diplomacy screen shows.
void CSubsidies::OnEnable()
{
  Attach(Forward(), Backward(), this, &CDiplomacyStatus::GetSubsidies, &CDiplomacyStatus::SetSubsidies, true);
}

void CSubsidies::OnDisable()
{
  Attach(Forward(), Backward(), this, &CDiplomacyStatus::GetSubsidies, &CDiplomacyStatus::SetSubsidies, false);
}

void CSubsidies::WriteMembers(CWriter& writer)
{
  // The common members come first, then the two that ReadMember below picks out before passing the
  // rest to the base class.
  CRelation::WriteMembers(writer);
  writer.Write(KW_amount, m_nAmount);
  writer.Write(KW_duration, m_nDuration);
}

void CSubsidies::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_amount: reader.Read(m_nAmount); return;
  case KW_duration: reader.Read(m_nDuration); return;
  default: CRelation::ReadMember(reader, token); return;
  }
}

bool CCasusBelli::CanExpire() const
{
  return PastDays(GetStartDate(), CASUS_BELLI_DAYS);
}

// Attach is not used, since the claim is added and removed by itself instead of filling a pointer
// in both statuses. The target's status is not touched, and no changed flag is set here.
void CCasusBelli::OnEnable()
{
  if (CDiplomacyStatus* status = Forward())
    status->AddCasusBelli(this);
}

void CCasusBelli::OnDisable()
{
  if (CDiplomacyStatus* status = Forward())
    status->RemoveCasusBelli(this);
}

void COpenMarket::OnEnable()
{
  Attach(Forward(), Backward(), this, &CDiplomacyStatus::GetOpenMarket, &CDiplomacyStatus::SetOpenMarket, true);
  MarkChanged();
}

void COpenMarket::OnDisable()
{
  Attach(Forward(), Backward(), this, &CDiplomacyStatus::GetOpenMarket, &CDiplomacyStatus::SetOpenMarket, false);
  MarkChanged();
}

namespace
{
// Called after Attach, so the countries update against statuses that already show the dependency
// made or ended. A country that is not found is passed over.
void UpdateSubjects(CCountryTag const& first, CCountryTag const& second)
{
  for (CCountryTag const* tag : {&first, &second})
    if (CCountry* country = FindCountryOf(*tag))
      country->UpdateSubjectStatus();
}
} // namespace

// Vassalages and unions share this code and the same status pointer, so enabling one for a pair
// replaces the other there.
void CDependency::OnEnable()
{
  Attach(Forward(), Backward(), this, &CDiplomacyStatus::GetDependency, &CDiplomacyStatus::SetDependency, true);
  MarkChanged();
  UpdateSubjects(GetFirst(), GetSecond());
}

void CDependency::OnDisable()
{
  Attach(Forward(), Backward(), this, &CDiplomacyStatus::GetDependency, &CDiplomacyStatus::SetDependency, false);
  MarkChanged();
  UpdateSubjects(GetFirst(), GetSecond());
}

// A union without an end date (the default date) has none to reach.
bool CUnion::CanExpire() const
{
  // Unlike the kinds limited by a number of days, a union can end on the end date itself, not the
  // day after.
  return HistoricalRulers() && IsLaterThanFirstYear(GetEndDate()) && CCountry::GetToday() >= GetEndDate();
}
