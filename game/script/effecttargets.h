#pragma once
// Effects that run their block in other scopes.
//
// CContextEffect, the scope switch: a key that names a country, a province or a target word
// (CEventTarget), with a block. It runs the block on the scope its target gives, a copy of the
// given one; a target that resolves to nothing runs nothing. Draws inside the block move only
// the copy's generator ("ally" and "local_enemy" themselves draw one number from the given
// scope's).
//
// CMultipleTargetEffect, the base of the nine kinds that run their block for many candidates
// (the "any_" kinds, once for each that passes the limit) or for one (the "random_" kinds, one
// drawn from those that pass). A candidate is written into a copy of the scope, replacing its
// country or its province; the copy keeps the given scope's outermost scope, so `this` still
// names where the effect tree began. The limit is the block's "limit" condition, empty (true
// for every candidate) when there is none.
//
//   any_country        every country by index from 0 (the null country included), own skipped
//   any_neighbor_country  the country's neighbours in list order, own skipped
//   any_neighbor_province the province's owned neighbours in adjacency order
//   any_owned          the country's owned provinces in list order
//   random_country     as any_country
//   random_owned       as any_owned
//   random_neighbor_province        as any_neighbor_province
//   random_empty_neighbor_province  unowned land neighbours the province's owner has discovered
//   random_center_of_trade          the provinces of the centres of trade
//
// Generators: "any_owned" runs every province on a fresh copy of the given scope, so the block
// draws the same numbers for each; the other "any_" kinds reuse one copy, so draws go on from
// one candidate to the next. Neither moves the given scope's generator. A "random_" kind with
// candidates draws one number from the given scope's generator (the pick is that number modulo
// the count, from the head) and runs the block on a copy made after the draw; without
// candidates it does nothing and draws nothing.

#include "engine/foundation/list.h"
#include "game/country/countrytag.h"
#include "game/script/effect.h"
#include "game/script/eventscope.h"
#include "game/script/eventtarget.h"
#include "game/script/trigger.h"

class CContextEffect : public CEffect
{
public:
  explicit CContextEffect(CToken const& key);
  void Execute(CEventScope& scope) override;
  // The header "(<country>): " when the target resolves to a scope with a country; else empty.
  CString GetDesc(CEventScope& scope) override;
  // The header and the block described on the target, resolved once (so a target that draws,
  // "ally" or "local_enemy", names the country the execution picks); nothing when the block
  // says nothing.
  CString GetCompleteDesc(CEventScope& scope) override;
  CEventTarget const& GetTarget() const { return m_Target; }

private:
  CEventTarget m_Target;
};

class CMultipleTargetEffect : public CEffect
{
public:
  // "limit" reads into the limit; every other key is a child effect.
  void ReadMember(CReader& reader, int token) override;
  CAndTrigger const& GetLimit() const { return m_Limit; }

protected:
  bool Passes(CEventScope& candidate) const { return m_Limit.Evaluate(candidate); }
  template <class Visit>
  void ForEachCountry(CEventScope& scope, CList<CCountryTag> const& countries, Visit visit);
  template <class Visit>
  void ForEachProvince(CEventScope& scope, CList<int> const& provinces, bool freshCopies, Visit visit);
  CString DescribeCountries(CEventScope& scope, CList<CCountryTag> const& countries);
  CString DescribeProvinces(CEventScope& scope, CList<int> const& provinces, bool freshCopies);

private:
  CAndTrigger m_Limit;
};

// ---- the "any_" kinds ----

// The country kinds describe each match as "(<country>): " and the block, the header even
// when the block says nothing; the province kinds describe the blocks without a header.
class CAnyCountryEffect : public CMultipleTargetEffect
{
public:
  void Execute(CEventScope& scope) override;
  CString GetCompleteDesc(CEventScope& scope) override;
};

class CAnyNeighborCountryEffect : public CMultipleTargetEffect
{
public:
  void Execute(CEventScope& scope) override;
  CString GetCompleteDesc(CEventScope& scope) override;
};

class CAnyNeighborProvinceEffect : public CMultipleTargetEffect
{
public:
  void Execute(CEventScope& scope) override;
  CString GetCompleteDesc(CEventScope& scope) override;
};

class CAnyOwnedEffect : public CMultipleTargetEffect
{
public:
  void Execute(CEventScope& scope) override;
  CString GetCompleteDesc(CEventScope& scope) override;
};

// ---- the "random_" kinds ----

// One candidate of the list drawn from the scope's generator, written into a copy of the
// scope made after the draw; the block runs there. Kind is a country tag or a province id.
template <class Kind>
class TRandomTargetEffect : public CMultipleTargetEffect
{
public:
  // Empties the candidate list and refills it with the candidates that pass the limit.
  virtual void BuildList(CEventScope& scope) = 0;
  void Execute(CEventScope& scope) override;
  // The block described on the candidate the execution would pick (one draw, none without
  // candidates).
  CString GetCompleteDesc(CEventScope& scope) override;
  CList<Kind> const& GetCandidates() const { return m_Candidates; }

protected:
  // Writes a candidate into a scope.
  virtual void Place(CEventScope& scope, Kind const& candidate) const = 0;
  // A candidate the kind never picks in that scope.
  virtual bool Skips(CEventScope const&, Kind const&) const { return false; }
  // Appends the candidates of the list that pass the limit on a copy of the scope.
  template <class Range>
  void Collect(CEventScope& scope, Range const& candidates);
  // Builds the list and draws one candidate into `chosen` (a copy made after the draw); false,
  // with nothing drawn, when there is none.
  bool Pick(CEventScope& scope, CEventScope& chosen);

  CList<Kind> m_Candidates;
};

class CRandomCountryEffect : public TRandomTargetEffect<CCountryTag>
{
public:
  void BuildList(CEventScope& scope) override;

protected:
  void Place(CEventScope& scope, CCountryTag const& candidate) const override { scope.SetCountry(candidate); }
  // The scope's own country.
  bool Skips(CEventScope const& scope, CCountryTag const& candidate) const override
  {
    return candidate.GetIndex() == scope.GetCountry().GetIndex();
  }
};

class CRandomProvinceEffect : public TRandomTargetEffect<int>
{
protected:
  void Place(CEventScope& scope, int const& candidate) const override { scope.SetProvince(candidate); }
};

class CRandomOwnedEffect : public CRandomProvinceEffect
{
public:
  void BuildList(CEventScope& scope) override;
};

class CRandomNeighborProvinceEffect : public CRandomProvinceEffect
{
public:
  void BuildList(CEventScope& scope) override;
};

class CRandomEmptyNeighborProvinceEffect : public CRandomProvinceEffect
{
public:
  void BuildList(CEventScope& scope) override;
};

class CRandomCenterOfTradeEffect : public CRandomProvinceEffect
{
public:
  void BuildList(CEventScope& scope) override;
};
