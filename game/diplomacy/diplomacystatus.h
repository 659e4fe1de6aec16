#pragma once
// CDiplomacyStatus is the standing of one country (the owner, the country that holds it)
// towards one other country (the target). Every country holds one per country of the country
// database, by the target's index (CCountry::GetRelation), so each ordered pair has its own:
// the owner's opinion of the target, its embargo, its military access, its casus belli and the
// treaties binding the two. Treaties are CRelation objects that the status points to and never
// owns; the registry (CDiplomacy) lists them and their OnEnable / OnDisable set the pointers.
//
// Countries are compared by index. Every query is a field read or a pointer test; only the
// casus belli list is walked.
//
// The value, the changed flag and one bit per treaty, claim and flag the monthly drift tests
// live in the status's cell (relationrow.h): its own until the owning country binds it into
// its row, the row's cell from then on.

#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/list.h"
#include "engine/foundation/persistent.h"
#include "game/country/countrytag.h"
#include "game/country/friendserial.h"
#include "game/diplomacy/relationrow.h"
#include "game/state/qrvdate.h"

class CAlliance;
class CCasusBelli;
class CDependency;
class CGuarantee;
class COpenMarket;
class CRoyalMarriage;
class CSubsidies;
class CTradeAgreement;
class CWar;
class CWarning;

class CDiplomacyStatus : public CPersistent
{
public:
  static constexpr int MAX_VALUE = SRelationCell::MAX_VALUE;  // the relation value stays within -200 .. 200
  static constexpr int TRUCE_DAYS = 1825;

  // A cleared status towards the target, not changed.
  explicit CDiplomacyStatus(CCountryTag const& target);
  ~CDiplomacyStatus() override = default;
  CDiplomacyStatus(CDiplomacyStatus const&) = delete;
  CDiplomacyStatus& operator=(CDiplomacyStatus const&) = delete;

  // "value" with three decimals (always), "trade_refusal" and "military_access" when set, the
  // diplomat's and the last war's dates when later than the first year. Relations come back
  // through the registry, the war through the wars.
  void WriteMembers(CWriter& writer) override;
  // Unknown keys are skipped.
  void ReadMember(CReader& reader, int token) override;

  // Every pointer null, value 0, no casus belli, every flag false, both dates the default;
  // the target and the changed flag stay. Touches neither the registry nor the relations.
  void Clear();

  // ---- queries
  CCountryTag const& GetTarget() const { return m_Target; }
  void SetTarget(CCountryTag const& target) { m_Target = target; }
  CFixedPoint GetValue() const { return m_pCell->value; }
  // The value, the changed flag and the holding bits, as the drift reads them.
  SRelationCell const& GetCell() const { return *m_pCell; }
  CWar* GetWar() const { return m_pWar; }
  CQRVDate const& GetLastWar() const { return m_LastWar; }
  CQRVDate const& GetGetlastEnroute() const { return m_DiplomatEnroute; }
  CList<CCasusBelli*> const& GetCasusBellis() const { return m_CasusBellis; }
  CAlliance* GetAlliance() const { return m_pAlliance; }
  CRoyalMarriage* GetRoyalMarriage() const { return m_pRoyalMarriage; }
  CTradeAgreement* GetTradeAgreement() const { return m_pTradeAgreement; }
  CGuarantee* GetGuarantee() const { return m_pGuarantee; }
  CWarning* GetWarning() const { return m_pWarning; }
  CDependency* GetDependency() const { return m_pDependency; }
  CSubsidies* GetSubsidies() const { return m_pSubsidies; }
  COpenMarket* GetOpenMarket() const { return m_pOpenMarket; }

  bool HasAlliance() const { return m_pAlliance != nullptr; }
  bool HasRoyalMarriage() const { return m_pRoyalMarriage != nullptr; }
  bool HasTradeAgreement() const { return m_pTradeAgreement != nullptr; }
  bool HasOpenMarket() const { return m_pOpenMarket != nullptr; }
  bool HasSubsidies() const { return m_pSubsidies != nullptr; }
  bool HasDependency() const { return m_pDependency != nullptr; }
  bool HasPermanentCasusBelli() const { return m_bPermanentCasusBelli; }
  bool IsEmbargoing() const { return m_bEmbargoing; }
  bool HasMilitaryAccess() const { return m_bMilitaryAccess; }
  bool IsFightingWarTogether() const { return m_bFightingWarTogether; }
  // The permanent claim or at least one timed one.
  bool HasCasusBelli() const { return m_bPermanentCasusBelli || !m_CasusBellis.IsEmpty(); }

  // A personal union / a vassalage between the pair; leading: the target is the lesser.
  bool HasUnion() const;
  bool IsLeadingUnion() const;
  bool IsLesserInUnion() const;
  bool IsLeadingVassal() const;
  bool IsLesserInVassal() const;
  // The owner guarantees / is guaranteed by the target; the same for warnings and subsidies.
  bool IsGuaranting() const;
  bool IsGuaranteed() const;
  bool IsWarning() const;
  bool IsWarned() const;
  bool PaySubsidies() const;
  bool RecievesSubsidies() const;

  // Royal marriage, trade agreement, alliance, union or vassalage either way, the owner's
  // military access, a guarantee or subsidies either way.
  bool HasFriendlyAgreement() const;
  // A war between the pair, a casus belli of the owner, or its embargo.
  bool HasHostileAgreement() const;
  // Not at war, and today lies in [last war, last war + 1825 days); never with the default date.
  bool HasTruce() const;
  // The changed flag, which it clears; once the game has started a change also asks the
  // interface to redraw the political map.
  bool HasChanged();

  // ---- changes
  void SetAlliance(CAlliance* alliance);
  void SetRoyalMarriage(CRoyalMarriage* marriage);
  void SetTradeAgreement(CTradeAgreement* agreement);
  void SetGuarantee(CGuarantee* guarantee);
  void SetWarning(CWarning* warning);
  void SetDependency(CDependency* dependency);
  void SetOpenMarket(COpenMarket* market);
  void SetWar(CWar* war);
  void SetSubsidies(CSubsidies* subsidies);
  // Clamped to -200 .. 200.
  void SetValue(CFixedPoint value);
  void SetPermanentCasusBelli(bool permanent);
  void SetEmbargoing(bool embargoing);
  void SetMilitaryAccess(bool access);
  void SetFightingWarTogether(bool together)
  {
    if (m_bFightingWarTogether != together)
      FriendSerial::TouchTowards(m_Target.GetIndex());
    m_bFightingWarTogether = together;
  }
  void SetLastWar(CQRVDate const& date) { m_LastWar = date; }
  void SendDiplomat(CQRVDate const& arrival) { m_DiplomatEnroute = arrival; }
  void SetChanged() { m_pCell->changed = true; }
  // Spends every timed casus belli: each leaves the registry and is discarded. The permanent
  // claim stays.
  void UseCasusBelli();
  // The relations' own list maintenance (CCasusBelli::OnEnable / OnDisable).
  void AddCasusBelli(CCasusBelli* claim);
  void RemoveCasusBelli(CCasusBelli* claim);

  // The owner's monthly check: expired casus belli, subsidies that lapsed or whose receiver
  // made peace, a warning or guarantee past its time (from the warned or guaranteed side), an
  // alliance whose first country's opinion fell below 0 (with the local player told).
  void CheckExpirations();
  // The daily check: a union past its end date ends (while rulers are historical).
  void CheckUnionExpirations();

  // The cell's content moves to the given cell, which the status reads and writes from then
  // on (CRelationRow::Bind); the cell outlives the status's use of it.
  void MoveCellTo(SRelationCell* cell);

private:
  void TellAllianceEnded(CCountryTag const& owner) const;
  static void AskPoliticalRedraw();
  // The cell's bit follows the member just set.
  void Note(uint16_t holding, bool holds) { m_pCell->Mark(holding, holds); }

  CCountryTag m_Target;
  SRelationCell m_OwnCell;             // the cell until the owner binds the status into its row
  SRelationCell* m_pCell = &m_OwnCell; // value, changed flag and holding bits; never null
  bool m_bPermanentCasusBelli;
  bool m_bEmbargoing;
  bool m_bMilitaryAccess;
  bool m_bFightingWarTogether;
  CRoyalMarriage* m_pRoyalMarriage;
  CDependency* m_pDependency;
  CWar* m_pWar;
  CGuarantee* m_pGuarantee;
  CTradeAgreement* m_pTradeAgreement;
  COpenMarket* m_pOpenMarket;
  CSubsidies* m_pSubsidies;
  CAlliance* m_pAlliance;
  CWarning* m_pWarning;
  CList<CCasusBelli*> m_CasusBellis;   // timed claims on the target, in order of enabling
  CQRVDate m_DiplomatEnroute;          // arrival of the diplomat last sent to the target
  CQRVDate m_LastWar;                  // last day the two were found at war
};
