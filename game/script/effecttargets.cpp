/*
 * Runs a block of child effects on scopes other than the given one, and describes it there. A
 * helper gathers candidate countries or provinces by value; the limit is tested on a scope copy
 * holding the candidate, and the children run on that copy. The any_ classes pass a visitor to one
 * of two loops that serve both execution and description. The random_ classes go through Pick,
 * which rebuilds the candidate list, draws from the given scope's generator and places the chosen
 * entry.
 */
#include "game/script/effecttargets.h"

#include "game/script/effectdesc.h"

#include "engine/foundation/keywords.h"
#include "game/script/scriptreading.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/script/scriptworld.h"
#include "game/state/gamestate.h"

namespace
{
// Every country of the game by index, the null country at 0 included.
CList<CCountryTag> AllCountries()
{
  CList<CCountryTag> countries;
  CCountryDataBase const* database = CCountryDataBase::AccessInstance();
  int const count = CCurrentGameState::AccessInstance().GetMaxNumberOfCountries();
  for (int index = 0; index < count; ++index)
    countries.Append(database->IDToTag(index));
  return countries;
}

// A scope without a country gives an empty list, so the callers then visit nothing.
CList<CCountryTag> NeighbourCountries(CEventScope const& scope)
{
  CCountry* country = CTrigger::GetScopeCountry(scope);
  return country == nullptr ? CList<CCountryTag>() : CList<CCountryTag>(country->GetNeighbours());
}

// Returned by value, so the loops walk a list of their own even when the block changes who owns a
// province on the way.
CList<int> OwnedProvinces(CEventScope const& scope)
{
  CCountry* country = CTrigger::GetScopeCountry(scope);
  return country == nullptr ? CList<int>() : country->GetOwnedProvinces();
}

CList<int> OwnedNeighbours(int32_t province)
{
  CList<int> owned;
  for (int neighbour : CScriptWorld::GetNeighbours(province))
    if (CScriptWorld::GetOwner(neighbour).IsCountry())
      owned.Append(neighbour);
  return owned;
}

// Unowned land the owner of the province knows of: where a colony could go.
CList<int> EmptyNeighbours(int32_t province)
{
  CCountryTag const owner = CScriptWorld::GetOwner(province);
  CList<int> empty;
  for (int neighbour : CScriptWorld::GetNeighbours(province))
    if (CScriptWorld::IsLand(neighbour) && !CScriptWorld::GetOwner(neighbour).IsCountry() &&
        CScriptWorld::IsDiscovered(neighbour, owner))
      empty.Append(neighbour);
  return empty;
}
}

// ---- the scope switch ----

CContextEffect::CContextEffect(CToken const& key) : m_Target(key)
{
}

// The block runs on a local copy, so a country or province it sets there is gone when the effect
// returns.
void CContextEffect::Execute(CEventScope& scope)
{
  CEventScope switched = m_Target.GetScope(scope);
  // The qualified call runs the children; a plain Execute would be this override again and recurse
  // without end.
  if (switched.IsValid())
    CEffect::Execute(switched);
}

namespace
{
CString SwitchHeader(CEventScope const& switched)
{
  CCountryTag const& country = switched.GetCountry();
  return switched.IsValid() && country.IsCountry() ? EffectCountryHeader(country) : CString();
}
}

// Resolves the target anew, so on a target that draws, a call here moves the given scope's
// generator and may name another country than a later GetCompleteDesc.
CString CContextEffect::GetDesc(CEventScope& scope)
{
  return SwitchHeader(m_Target.GetScope(scope));
}

CString CContextEffect::GetCompleteDesc(CEventScope& scope)
{
  // Resolved once, as the execution does: the block is described even on a scope that is not
  // valid, but its header only names a country the target found.
  CEventScope switched = m_Target.GetScope(scope);
  CString block;
  for (CEffect* child : *this)
    block += child->GetCompleteDesc(switched);
  return block.IsEmpty() ? CString() : SwitchHeader(switched) + block;
}

// ---- multiple targets ----

void CMultipleTargetEffect::ReadMember(CReader& reader, int token)
{
  if (token != KW_limit)
  {
    CEffect::ReadMember(reader, token);
    return;
  }
  // Works through its lifetime alone, so it is constructed before the depth check and lives until
  // the limit is read.
  CScriptBlockDepth depth;
  if (SkipScriptBlockTooDeep(reader, "Effects"))
    return;
  if (IsScriptBlockValue(reader))
    m_Limit.Read(reader);
}

// Each country of the list but the scope's own that passes the limit, written in turn into one
// copy of the scope.
template <class Visit>
void CMultipleTargetEffect::ForEachCountry(CEventScope& scope, CList<CCountryTag> const& countries, Visit visit)
{
  int const own = scope.GetCountry().GetIndex();
  CEventScope candidate(scope);
  for (CCountryTag const& country : countries)
  {
    candidate.SetCountry(country);
    // The limit is tested before the own country is dropped, so its evaluation touches the shared
    // copy for that country too. With own index 5 and the list 4, 5, 6, the limit runs three times
    // and visit at most twice, for 4 and 6.
    if (Passes(candidate) && country.GetIndex() != own)
      visit(candidate);
  }
}

// Each province of the list that passes the limit: written into one shared copy, or into a
// fresh copy of the scope for each.
template <class Visit>
void CMultipleTargetEffect::ForEachProvince(CEventScope& scope, CList<int> const& provinces, bool freshCopies,
                                            Visit visit)
{
  CEventScope shared(scope);
  for (int province : provinces)
  {
    // Copied from the given scope on each turn: with freshCopies, provinces 10 and 11 start from
    // the same generator state; with the shared copy, 11 goes on where 10 stopped.
    CEventScope fresh(scope);
    CEventScope& candidate = freshCopies ? fresh : shared;
    candidate.SetProvince(province);
    if (Passes(candidate))
      visit(candidate);
  }
}

CString CMultipleTargetEffect::DescribeCountries(CEventScope& scope, CList<CCountryTag> const& countries)
{
  CString text;
  ForEachCountry(scope, countries, [&](CEventScope& candidate) {
    text += EffectCountryHeader(candidate.GetCountry()) + CEffect::GetCompleteDesc(candidate);
  });
  return text;
}

CString CMultipleTargetEffect::DescribeProvinces(CEventScope& scope, CList<int> const& provinces, bool freshCopies)
{
  CString text;
  ForEachProvince(scope, provinces, freshCopies,
                  [&](CEventScope& candidate) { text += CEffect::GetCompleteDesc(candidate); });
  return text;
}

void CAnyCountryEffect::Execute(CEventScope& scope)
{
  ForEachCountry(scope, AllCountries(), [this](CEventScope& candidate) { CEffect::Execute(candidate); });
}

CString CAnyCountryEffect::GetCompleteDesc(CEventScope& scope)
{
  return DescribeCountries(scope, AllCountries());
}

void CAnyNeighborCountryEffect::Execute(CEventScope& scope)
{
  ForEachCountry(scope, NeighbourCountries(scope), [this](CEventScope& candidate) { CEffect::Execute(candidate); });
}

CString CAnyNeighborCountryEffect::GetCompleteDesc(CEventScope& scope)
{
  return DescribeCountries(scope, NeighbourCountries(scope));
}

void CAnyNeighborProvinceEffect::Execute(CEventScope& scope)
{
  ForEachProvince(scope, OwnedNeighbours(scope.GetProvince()), false,
                  [this](CEventScope& candidate) { CEffect::Execute(candidate); });
}

CString CAnyNeighborProvinceEffect::GetCompleteDesc(CEventScope& scope)
{
  return DescribeProvinces(scope, OwnedNeighbours(scope.GetProvince()), false);
}

void CAnyOwnedEffect::Execute(CEventScope& scope)
{
  ForEachProvince(scope, OwnedProvinces(scope), true, [this](CEventScope& candidate) { CEffect::Execute(candidate); });
}

CString CAnyOwnedEffect::GetCompleteDesc(CEventScope& scope)
{
  return DescribeProvinces(scope, OwnedProvinces(scope), true);
}

template <class Kind>
template <class Range>
void TRandomTargetEffect<Kind>::Collect(CEventScope& scope, Range const& candidates)
{
  // Cleared first: the effect object is reused, and entries from an earlier run would otherwise
  // stay in the draw.
  m_Candidates.RemoveAll();
  CEventScope candidate(scope);
  for (Kind const& entry : candidates)
  {
    Place(candidate, entry);
    // Skips is given the original scope. The candidate scope already holds the entry's country, so
    // comparing against that would exclude every country.
    if (Passes(candidate) && !Skips(scope, entry))
      m_Candidates.Append(entry);
  }
}

template <class Kind>
bool TRandomTargetEffect<Kind>::Pick(CEventScope& scope, CEventScope& chosen)
{
  BuildList(scope);
  if (m_Candidates.IsEmpty())
    return false;
  // The list is not empty here, so the modulo has a divisor. With three candidates and a drawn 7,
  // 7 % 3 = 1 picks the second entry.
  int const pick = scope.GetRandom().GetInteger() % m_Candidates.GetSize();
  // Copied after the draw, so the block goes on from the advanced generator instead of drawing the
  // pick's number again.
  chosen = scope;
  int position = 0;
  for (Kind const& entry : m_Candidates)
    if (position++ == pick)
    {
      Place(chosen, entry);
      break;
    }
  return true;
}

template <class Kind>
void TRandomTargetEffect<Kind>::Execute(CEventScope& scope)
{
  CEventScope chosen;
  if (Pick(scope, chosen))
    CEffect::Execute(chosen);
}

// Describing draws just as executing does: on the same scope, a description followed by an
// execution may name one candidate and run another.
template <class Kind>
CString TRandomTargetEffect<Kind>::GetCompleteDesc(CEventScope& scope)
{
  CEventScope chosen;
  return Pick(scope, chosen) ? CEffect::GetCompleteDesc(chosen) : CString();
}

// The member templates are defined in this source file, so a new Kind needs its own instantiation
// here to link.
template class TRandomTargetEffect<CCountryTag>;
template class TRandomTargetEffect<int>;

void CRandomCountryEffect::BuildList(CEventScope& scope)
{
  Collect(scope, AllCountries());
}

void CRandomOwnedEffect::BuildList(CEventScope& scope)
{
  Collect(scope, OwnedProvinces(scope));
}

void CRandomNeighborProvinceEffect::BuildList(CEventScope& scope)
{
  Collect(scope, OwnedNeighbours(scope.GetProvince()));
}

void CRandomEmptyNeighborProvinceEffect::BuildList(CEventScope& scope)
{
  Collect(scope, EmptyNeighbours(scope.GetProvince()));
}

void CRandomCenterOfTradeEffect::BuildList(CEventScope& scope)
{
  Collect(scope, CScriptWorld::GetCentersOfTrade());
}
